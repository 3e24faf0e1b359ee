// Grid export and coordinate edits of `kelmor`: the mesh written in five formats, the nodes of
// a group range rotated, moved, scaled or shrunk, and node coordinates perturbed at random.
#include <cmath>
#include <string>

#include "bindings/solver/kelmor_methods.h"
#include "kernel/setup/grid_edits.h"
#include "kernel/setup/mesh_export.h"

using namespace bkit;

namespace kelmor {

namespace {

constexpr const char* kExportUsage = "Usage: kelmor.ExportGrid(FileType[, FileName]);\r\n";
constexpr const char* kExportTypeText = "Invalid FileType argument\r\n";
constexpr const char* kExportTypeRange =
    "Invalid FileType argument, should be 1 to 5, or one of \"patran\", \"flac3d\", \"ansys\", "
    "\"ansyskelmor\" "
    "or \"gid\"\r\n";
// Position plus one is the format number that goes to the kernel: "patran" gives 1 and "gid" gives
// 5. Reordering the names renumbers the formats, and a sixth name also needs the range test, the
// loop bound and the error text in ExportGrid changed.
constexpr const char* kExportNames[] = {"patran", "flac3d", "ansys", "ansyskelmor", "gid"};

}  // namespace

// Takes the format as a number or as a name and reduces both to one code from 1 to 5; the argument
// count then picks the kernel call with or without a file name.
BKIT_HANDLER(ExportGrid) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2}, kExportUsage)) return nullptr;
    int32_t type = 0;
    if (call.TypeOf(0) == JsNumber) {
        double value = 0.0;
        JsNumberToDouble(call.At(0), &value);
        // The fraction is dropped before the range test, so 5.9 counts as 5, while 0.9 becomes 0
        // and is refused.
        const double whole = std::trunc(value);
        // Written as a negated range so that NaN, for which the comparisons are false, is refused
        // too. The test must come before the cast, because converting an out-of-range double to
        // int32_t is undefined.
        if (!(whole >= 1.0 && whole <= 5.0)) return Fail(kExportTypeRange);
        type = static_cast<int32_t>(whole);
    } else {
        std::string name;
        if (!call.Read(Str(0, kExportTypeText, name))) return nullptr;
        // A type of 0 means no match yet, and any other value ends the loop: "ansys" at index 2
        // sets type to 3, and index 3 is not tried.
        for (int k = 0; k < 5 && type == 0; ++k)
            if (EqualsNoCase(name, kExportNames[k])) type = k + 1;
        if (type == 0) return Fail(kExportTypeRange);
    }
    if (call.Size() == 1) {
        export_grid(type);
        return nullptr;
    }
    std::string path;
    if (!call.Read(Str(1, "invalid filename argument\r\n", path))) return nullptr;
    // path is a local string, so the pointer is valid only while the call runs.
    export_grid1(type, path.c_str());
    return nullptr;
}

BKIT_HANDLER(RotateGrid) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5},
                    "Usage: kelmor.RotateGrid(<fRotateAngle, fArrayOrigin[3], fArrayNormal[3], iGroupLow, "
                    "iGroupUp>);\n"))
        return nullptr;
    double angle = 0.0, origin[3] = {}, axis[3] = {};
    int32_t low = 0, up = 0;
    // The three-element lists fill origin and axis in place; any failed read returns before the
    // kernel is called.
    if (!call.Read({Num(0, "fRotateAngle", angle), List(1, "invalid fArrayOrigin[3] argument.\n", origin, 3),
                    List(2, "invalid fArrayNormal[3] argument.\n", axis, 3), Int1(3, "iGroupLow", low),
                    Int1(4, "iGroupUp", up)}))
        return nullptr;
    Blcok_Rotate_Modify_Coord(angle, origin, axis, low, up);
    return nullptr;
}

BKIT_HANDLER(MoveGrid) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.MoveGrid(<fArrayCoord[3], iGroupLow, iGroupUp>);\n"))
        return nullptr;
    double offset[3] = {};
    int32_t low = 0, up = 0;
    if (!call.Read({List(0, "invalid fArrayCoord[3] argument.\n", offset, 3), Int1(1, "iGroupLow", low),
                    Int1(2, "iGroupUp", up)}))
        return nullptr;
    Blcok_Move_Modify_Coord(offset, low, up);
    return nullptr;
}

BKIT_HANDLER(ZoomGrid) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.ZoomGrid(<fZoomValue, fArrayCoord[3],  iGroupLow, iGroupUp>);\n"))
        return nullptr;
    double factor = 0.0, centre[3] = {};
    int32_t low = 0, up = 0;
    // The centre is read before the factor.
    if (!call.Read({List(1, "invalid fArrayCoord[3] argument.\n", centre, 3), Num(0, "fZoomValue", factor),
                    Int1(2, "iGroupLow", low), Int1(3, "iGroupUp", up)}))
        return nullptr;
    // The kernel takes the centre first and the factor second, the reverse of the script's order,
    // where fZoomValue is argument 0.
    Blcok_Zoom_Modify_Coord(centre, factor, low, up);
    return nullptr;
}

BKIT_HANDLER(ShrinkGrid) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.ShrinkGrid(<fCoeff, iGroupLow, iGroupUp>);\n"))
        return nullptr;
    double coefficient = 0.0;
    int32_t low = 0, up = 0;
    if (!call.Read({Num(0, "fCoeff", coefficient), Int1(1, "iGroupLow", low), Int1(2, "iGroupUp", up)}))
        return nullptr;
    Blcok_Shrunken_Modify_Coord(coefficient, low, up);
    return nullptr;
}

BKIT_HANDLER(RandomizeGridByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8},
                    "Usage: kelmor.RandomizeGridByCoord(<strDirectName, fCoeff, x0, x1, y0, y1, z0, z1>);\n"))
        return nullptr;
    std::string directions;
    double coefficient = 0.0, x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0, z0 = 0.0, z1 = 0.0;
    if (!call.Read({Txt(0, "invalid strName argument.\n", directions), Num(1, "fCoeff", coefficient),
                    Num(2, "x0", x0), Num(3, "x1", x1), Num(4, "y0", y0), Num(5, "y1", y1), Num(6, "z0", z0),
                    Num(7, "z1", z1)}))
        return nullptr;
    // The six bounds go on one by one in the script's order: x0, x1, then y0, y1, then z0, z1. All
    // are double, so a swapped pair would still compile.
    random_grid_1(directions.c_str(), coefficient, x0, x1, y0, y1, z0, z1);
    return nullptr;
}

BKIT_HANDLER(RandomizeGridByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: kelmor.RandomizeGridByGroup(<strDirectName, fCoeff, iGroup>);\n"))
        return nullptr;
    std::string directions;
    double coefficient = 0.0;
    int32_t group = 0;
    if (!call.Read({Str(0, "invalid strName argument.\n", directions), Num(1, "fCoeff", coefficient),
                    Int1(2, "iGroup", group)}))
        return nullptr;
    // The group number takes the place of the six bounds of RandomizeGridByCoord; the direction
    // text and the coefficient come first in both.
    random_grid_2(directions.c_str(), coefficient, group);
    return nullptr;
}

}  // namespace kelmor
