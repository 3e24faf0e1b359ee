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
// Per type: the dialog's default extension and filter.
constexpr const char* kTypeFiles[7][2] = {{"out", "Patran File (*.out)|*.out|All Files (*.*)|*.*||"},
                                          {"dat", "ANSYS Qarn File (*.dat)|*.dat|All Files (*.*)|*.*||"},
                                          {"flac3d", "FLAC3D File (*.flac3d)|*.flac3d|All Files (*.*)|*.*||"},
                                          {"msh", "GiD Mesh File (*.msh)|*.msh|All Files (*.*)|*.*||"},
                                          {"inp", "ABAQUS File (*.inp)|*.inp|All Files (*.*)|*.*||"},
                                          {"msh", "Gmsh File (*.msh)|*.msh|All Files (*.*)|*.*||"},
                                          {"fpn", "Midas File (*.fpn)|*.fpn|All Files (*.*)|*.*||"}};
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
    // Without a path the open-file dialog of the type chooses one; a cancelled dialog (a host
    // without dialogs always cancels) imports nothing and raises nothing.
    if (path.empty()) {
        PathChoice choice;
        choice.extension = kTypeFiles[type - 1][0];
        choice.filter = kTypeFiles[type - 1][1];
        if (!AskFilePath(choice, path) || path.empty()) return nullptr;
    }

    const int result = import_grid(type, path.c_str());
    if (result == -1) return FailWithReason("Fail to import grid.\r\n");
    // The kernel's status as a flag, true when it is not 0: an import gives false (a refusal has
    // raised above), as scripts written for the command expect.
    return Boolean(result != 0);
}

}  // namespace
}  // namespace bkit
