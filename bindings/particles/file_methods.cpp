// Particles from files and blocks, and the particle-file export.
#include <cmath>
#include <string>

#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_files.h"

using namespace bkit;

namespace sabulo {

namespace {

// Shared by the number and the name branch of File_Type, so a wrong number and an unknown name
// give the same message.
constexpr char kTypeRangeText[] =
    "Invalid FileType argument, should be 1-2, or one of \"Sabulo\", \"GiD\"\r\n";

// The file type as a number (truncated, 1 or 2) or as the name "Sabulo" or "GiD" in any case.
bool File_Type(const Call& call, int32_t& type) {
    // The kind of the value is asked first because it decides how to read it. Whatever is not a
    // JavaScript number goes on to the string branch below.
    if (call.TypeOf(0) == JsNumber) {
        double v = 0.0;
        if (!call.Read(NumT(0, "Invalid FileType argument\r\n", v))) return false;
        // Cutting off the fraction makes 1.9 count as 1 and 2.5 as 2, while 0.9 becomes 0 and is
        // refused.
        const double t = std::trunc(v);
        // Written as a negated match so that NaN, which equals nothing, is refused too. The cast
        // below needs this check first, since converting a double outside the int32_t range is
        // undefined.
        if (!(t == 1.0 || t == 2.0)) return Fail(kTypeRangeText), false;
        type = static_cast<int32_t>(t);
        return true;
    }
    std::string name;
    if (!call.Read(Str(0, "Invalid FileType argument\r\n", name))) return false;
    // Both branches end in the same codes: 1 for Sabulo, 2 for GiD. The spelling "Gid" below still
    // matches "GiD" because case is ignored.
    if (EqualsNoCase(name, "Sabulo"))
        type = 1;
    else if (EqualsNoCase(name, "Gid"))
        type = 2;
    else
        return Fail(kTypeRangeText), false;
    return true;
}

}  // namespace

// Without a path the host's file dialog asks for the file; a cancelled dialog imports nothing
// and returns undefined. The result is true when the import succeeded.
BKIT_HANDLER(Import) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2}, "Usage: sabulo.Import(<FileType[, FilePath]>);\r\n"))
        return nullptr;
    int32_t type = 0;
    std::string path;
    if (!File_Type(call, type) ||
        (call.Size() == 2 && !call.Read(Str(1, "invalid filename argument\r\n", path))))
        return nullptr;
    // An empty string given as the path is treated like a missing one and opens the dialog as
    // well.
    if (path.empty()) {
        PathChoice choice;
        // The filter is a row of description and pattern pairs divided by bars and closed by two
        // bars. Pattern and default extension must both follow the file type, or the dialog would
        // offer files of the other format.
        choice.filter = type == 1 ? "Sabulo File (*.dat)|*.dat|All Files (*.*)|*.*||"
                                  : "GiD Mesh File (*.msh)|*.msh|All Files (*.*)|*.*||";
        choice.extension = type == 1 ? "dat" : "msh";
        if (!AskFilePath(choice, path) || path.empty()) return nullptr;
    }
    // True once the file is read; a refused file raises the kernel's reason.
    if (BallImportFromFile(path.c_str(), type) != 0)
        return Refused(-1, "Failed to run sabulo.Import.\r\n"), nullptr;
    return Boolean(true);
}

// GroupL and GroupU bound a range of groups and are passed on in the order given. Each argument
// has two messages, the second built by MustBeIntegerText for its name.
BKIT_HANDLER(CreateFromBlock) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: sabulo.CreateFromBlock(<itype, GroupL, GroupU>);\r\n"))
        return nullptr;
    int32_t itype, low, high;
    if (!call.Read({IntT(0, "invalid itype argument.", MustBeIntegerText("itype"), itype),
                    IntT(1, "invalid GroupL argument.", MustBeIntegerText("GroupL"), low),
                    IntT(2, "invalid GroupU argument.", MustBeIntegerText("GroupU"), high)}))
        return nullptr;
    bkit::Refused(BallCreatFromBlockByGroup(itype, low, high), "Failed to run sabulo.CreateFromBlock.\r\n");
    return nullptr;
}

BKIT_HANDLER(GenElemFromParticle) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: sabulo.GenElemFromParticle(<edgelow, edgeup, randomCoeff, filename>);\r\n"))
        return nullptr;
    int32_t low, high;
    double coeff;
    std::string file;
    if (!call.Read({Int(0, "edgelow", low), Int(1, "edgeup", high),
                    NumT(2, "invalid randomCoeff  argument\r\n", coeff),
                    Str(3, "Invalid strModelName argument.\r\n", file)}))
        return nullptr;
    // file must outlive this call, as the kernel receives only a pointer to its characters.
    bkit::Refused(Ball_Generete_Element_From_Ball_2D(low, high, coeff, file.c_str()),
                  "Failed to run sabulo.GenElemFromParticle.\r\n");
    return nullptr;
}

// The number of arguments chooses the form: 1 exports everything, 3 a range of groups, 7 a box.
// The file name is the last argument in each, at position 0, 2 or 6.
BKIT_HANDLER(Export) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 3, 7}, "Usage: sabulo.Export(<FileName>);\r\n")) return nullptr;
    const std::string fileText = "Invalid filename argument.\r\n";
    std::string file;
    if (call.Size() == 1) {
        if (!call.Read(Str(0, fileText, file))) return nullptr;
        // One range wide enough to stand for no limit serves all three axes, which lets the full
        // export use the same kernel function as the box form.
        const double all[2] = {-1e20, 1e20};
        Ball_Export_Particles(all, all, all, file.c_str());
    } else if (call.Size() == 3) {
        int32_t low, high;
        if (!call.Read({Int(0, "groupL", low), Int(1, "groupU", high), Str(2, fileText, file)}))
            return nullptr;
        Ball_Export_Particles_By_Group(low, high, file.c_str());
    } else {
        double x[2], y[2], z[2];
        // Read_Box takes the six bounds from positions 0 to 5, so the file name follows at 6.
        if (!Read_Box(call, 0, x, y, z) || !call.Read(Str(6, fileText, file))) return nullptr;
        Ball_Export_Particles(x, y, z, file.c_str());
    }
    return nullptr;
}

}  // namespace sabulo
