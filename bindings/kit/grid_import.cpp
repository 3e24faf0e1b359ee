// ImportGrid(FileType[, FilePath]): the one grid import command of both kernel objects.
#include <cmath>

#include "bindings/kit/binding_kit.h"
#include "kernel/setup/mesh_import.h"

namespace bkit {

namespace {

constexpr const char* kUsage = "Usage: kelmor.ImportGrid(FileType[, FilePath]);\r\n";
constexpr const char* kTypeText = "Invalid FileType argument\r\n";
constexpr const char* kTypeRange =
    "Invalid FileType argument, should be 1-7, or one of \"patran\", \"ansys\", \"flac3d\", \"gid\", "
    "\"ABAQUS\", "
    "\"Midas\" or \"Gmsh\"\r\n";
constexpr const char* kTypeNames[] = {"patran", "ansys", "flac3d", "gid", "ABAQUS", "Gmsh", "Midas"};

JsValueRef Import(const char* usage, JsValueRef* arguments, unsigned short argumentCount);

}  // namespace

JsValueRef ImportGrid(JsValueRef, bool, JsValueRef* arguments, unsigned short argumentCount, void*) {
    return Import(kUsage, arguments, argumentCount);
}

JsValueRef DynaImportGrid(JsValueRef, bool, JsValueRef* arguments, unsigned short argumentCount, void*) {
    return Import("Usage: dyna.ImportGrid(FileType[, FilePath]);\r\n", arguments, argumentCount);
}

namespace {

JsValueRef Import(const char* usage, JsValueRef* arguments, unsigned short argumentCount) {
    Call call(arguments, argumentCount);
    if (!call.Enter() || !call.AtLeast(1, usage)) return nullptr;

    int type = 0;
    if (call.TypeOf(0) == JsNumber) {
        double value = 0.0;
        JsNumberToDouble(call.At(0), &value);
        const double whole = std::trunc(value);
        if (!(whole >= 1.0 && whole <= 7.0)) return Fail(kTypeRange);
        type = static_cast<int>(whole);
    } else {
        std::string name;
        if (!call.Read(Str(0, kTypeText, name))) return nullptr;
        for (int k = 0; k < 7 && type == 0; ++k)
            if (EqualsNoCase(name, kTypeNames[k])) type = k + 1;
        if (type == 0) return Fail(kTypeRange);
    }

    std::string path;
    if (call.Size() == 2 && !call.Read(Str(1, "invalid filename argument\r\n", path))) return nullptr;
    // Without a path the open-file dialog chooses one; a host without dialogs answers cancel,
    // and a cancelled dialog imports nothing and raises nothing.
    if (path.empty()) return nullptr;

    const int result = import_grid(type, path.c_str());
    if (result == -1) return Fail("Fail to import grid.\r\n");
    // True when the mesh was imported (the kernel's 0), so that callers can test the result.
    return Boolean(result == 0);
}

}  // namespace
}  // namespace bkit
