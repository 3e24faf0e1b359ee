/*
 * Implements script methods that merge, delete, regroup, extract, split and refine the mesh held
 * by MeshStore. Each handler checks for a break, tests the argument count, fills in defaults for
 * omitted arguments and makes one call on the store. The regrouping methods also need a file,
 * which FileArgument takes from the script or asks the user for. What counts as failure differs by
 * method: some turn a negative result into an exception, while others hand the store's number to
 * the script unchanged.
 */
#include "meshing/script/mesh_edit_methods.h"

#include <string>
#include <vector>

#include "meshing/mesh/mesh_store.h"
#include "meshing/script/mesh_methods.h"
#include "platform/ascii_case.h"

using GeoMesh::MeshStore;
using mkit::Call;
using mkit::Fail;
using mkit::IntResult;

namespace meshedit {

namespace {

// The optional file name at `i`: the dialog answers a missing or empty one; false when cancelled
// (or the argument was refused).
bool FileArgument(const Call& call, int i, const char* text, const char* extension, const char* filter,
                  std::string& path, bool& refused) {
    refused = false;
    // A present argument that is not a string is refused here with an exception and never reaches
    // the dialog.
    if (call.Size() > i && !call.RawStr(i, text, path)) {
        refused = true;
        return false;
    }
    if (!path.empty()) return true;
    // A dialog that is accepted without a name counts as cancelled. Cancelling raises nothing, so
    // the handler returns undefined and the script carries on.
    return AskMeshOpenFile(extension, filter, path) && !path.empty();
}

const char kBmpFilter[] = "BMP File (*.bmp)|*.bmp|All Files (*.*)|*.*||";
const char kImageFail[] = "Fail to run \"mesh.SetGroupByImage();\".\n";

}  // namespace

MKIT_HANDLER(Merge) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: mesh.Merge();\n")) return nullptr;
    return IntResult(MeshStore().MergeMesh());
}

// The optional word picks an element type, and leaving it out means the same as "all", kind 0.
MKIT_HANDLER(Delete) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: mesh.Delete(<[sType]>);\n")) return nullptr;
    int kind = 0;
    if (call.Size() == 1) {
        std::string word;
        if (!call.Str(0, "invalid sType argument.\n", word)) return nullptr;
        // The position of a word is the kind number passed to DeleteMesh: "par" is 1, "tri" is 3
        // and "hex" is 8. Reordering the list would delete other elements than the script named.
        static const char* const kWords[] = {"all", "par",  "bar",   "tri", "quad",
                                             "tet", "pyra", "wedge", "hex"};
        // Replaces the default 0 before the search; otherwise a misspelled word would be taken for
        // "all" and delete everything.
        kind = -1;
        for (int k = 0; k < 9; ++k)
            if (tovrix::EqualNoCase(word, kWords[k])) kind = k;
        if (kind < 0) return Fail("The input element type error.\n");
    }
    return IntResult(MeshStore().DeleteMesh(kind));
}

MKIT_HANDLER(SetGroupByStratum) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: mesh.SetGroupByStratum(<[strFileName]]>);\n"))
        return nullptr;
    std::string file;
    bool refused;
    if (!FileArgument(call, 0, "invalid strFileName argument\r\n", "txt",
                      "Text File (*.txt)|*.txt|All Files (*.*)|*.*||", file, refused))
        return nullptr;
    const int result = MeshStore().ResetGroupByStratum(file.c_str());
    // Only a negative result is a failure; 0 is returned to the script as an ordinary number.
    return result < 0 ? Fail("Fail to run \"mesh.SetGroupByStratum();\".\n") : IntResult(result);
}

MKIT_HANDLER(SetGroupByImage) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1, 2}, "Usage: mesh.SetGroupByImage(<[ iDivNo [, sName]]>);\n"))
        return nullptr;
    // Used when iDivNo is omitted. To name a file the script must also give iDivNo, since the file
    // is the second argument.
    int bands = 100;
    if (call.Size() >= 1) {
        if (!call.Int(0, "iDivNo", bands)) return nullptr;
        if (bands < 1) return Fail("The \"iDivNo\" should be larger than zero.\n");
    }
    std::string file;
    bool refused;
    if (!FileArgument(call, 1, "invalid filename argument\r\n", "bmp", kBmpFilter, file, refused))
        return nullptr;
    const int result = MeshStore().Reset2DElemByImage(bands, file.c_str());
    return result < 0 ? Fail(kImageFail) : IntResult(result);
}

MKIT_HANDLER(SetGroupByImage2) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2}, "Usage: mesh.SetGroupByImage2(< afRGBT[4] [, sName]>);\n"))
        return nullptr;
    std::vector<double> values;
    if (!call.AllFields(0, "invalid afRGBT[4] argument.\n", values)) return nullptr;
    // An empty list is refused too: empty text still yields one field, and 1 is not a multiple of
    // 4. At least one color is therefore present from here on.
    if (values.size() % 4 != 0) return Fail("Error! Each color doesn't contain 4 component.");
    std::vector<GeoMesh::double4> targets(values.size() / 4);
    for (std::size_t k = 0; k < targets.size(); ++k)
        targets[k] = {values[4 * k], values[4 * k + 1], values[4 * k + 2], values[4 * k + 3]};
    std::string file;
    bool refused;
    if (!FileArgument(call, 1, "invalid filename argument\r\n", "bmp", kBmpFilter, file, refused))
        return nullptr;
    const int result = MeshStore().Reset2DElemByImage2(targets, file.c_str());
    return result < 0 ? Fail(kImageFail) : IntResult(result);
}

MKIT_HANDLER(Extract) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1, 2}, "Usage: mesh.Extract( <[EraseFlag [, sGroup]]> );\n"))
        return nullptr;
    // Erasing is the default, so a script that wants to keep the source must pass 0.
    int erase = 1;
    if (call.Size() >= 1) {
        if (!call.Int(0, "EraseFlag", erase)) return nullptr;
        if (erase != 0 && erase != 1) return Fail("EraseFlag could only be 0 or 1.\r\n");
    }
    std::string group;
    if (call.Size() == 2 && !call.RawStr(1, "Invalid sGroup argument\r\n", group)) return nullptr;
    // Whether a group was given is passed separately from its name, so an empty sGroup string
    // remains distinct from an omitted one.
    return IntResult(MeshStore().ExtractMesh(erase == 1, call.Size() == 2, group));
}

MKIT_HANDLER(Split) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: mesh.Split( <[iType]> );\n")) return nullptr;
    int type = 1;
    if (call.Size() == 1 && !call.Int(0, "iType", type)) return nullptr;
    // `type` is passed on without a range test, and so is the store's result, even when negative.
    return IntResult(MeshStore().SplitMesh(type));
}

MKIT_HANDLER(Refine) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: mesh.Refine( <[sType]> );\n")) return nullptr;
    // "2d" maps to 1, which is also the default, and "3d" to 2. Any other word is refused before
    // the mesh is touched.
    int type = 1;
    if (call.Size() == 1) {
        std::string word;
        if (!call.RawStr(0, "Invalid sType argument\r\n", word)) return nullptr;
        if (tovrix::EqualNoCase(word, "2d"))
            type = 1;
        else if (tovrix::EqualNoCase(word, "3d"))
            type = 2;
        else
            return Fail("\"sType\" for creating surf mesh could only be \"2d\" or \"3d\". \r\n");
    }
    const int result = MeshStore().RefineMesh(type);
    // Only -1 is treated as failure here; any other value, negative ones included, goes back to
    // the script.
    return result == -1 ? Fail("Failed to refine element.\r\n") : IntResult(result);
}

}  // namespace meshedit
