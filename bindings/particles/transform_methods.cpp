// Rotation, translation and radius scaling of particles by group range or box, and the grading
// curve of the fragments of a group range.
#include "bindings/kit/finite_arguments.h"
#include "bindings/kit/physical_values.h"
#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_grading.h"
#include "kernel/particles/particle_transforms.h"

using namespace bkit;

namespace sabulo {

namespace {

// An angle, axis, offset or ratio that is no finite number would move the particles to NaN: the
// call is refused with nothing moved. (The selection boxes may be unbounded.)
bool Read_Rotation(const Call& call, double& angle, double origin[3], double normal[3]) {
    // Each list takes one argument slot, so angle, origin and normal fill slots 0 to 2 and the
    // selection starts at slot 3. The finite checks follow the reads in the same && chain, so they
    // look only at values that were really filled in.
    return call.Read({NumT(0, "invalid RotaAngle argument\r\n", angle),
                      List(1, "invalid origin[3] argument.\n", origin, 3),
                      List(2, "invalid Normal[3] argument.\n", normal, 3)}) &&
           Finite("RotaAngle", &angle) && FiniteList(call, 1, "origin[3]", origin, 3) &&
           FiniteList(call, 2, "Normal[3]", normal, 3);
}

// The shift comes as three separate numbers, not as a list, yet it also ends at slot 2. That is
// why the box starts at slot 3 both here and in the rotation. Finite takes the address of the
// number, hence shift + 1 and shift + 2.
bool Read_Shift(const Call& call, double shift[3]) {
    return call.Read({Num(0, "ICx", shift[0]), Num(1, "ICy", shift[1]), Num(2, "ICz", shift[2])}) &&
           Finite("ICx", shift) && Finite("ICy", shift + 1) && Finite("ICz", shift + 2);
}

// A ratio of 0 or below would give radii of 0 or below.
bool Read_Zoom_Ratio(const Call& call, double& out) {
    // The sign check alone would let infinity through, since it is greater than 0; the finite
    // check before it stops that. A ratio of 0.5 passes both, while 0 and -1 are turned down by
    // the second.
    return call.Read(NumT(0, "invalid ZoomRatio argument\r\n", out)) && Finite("ZoomRatio", &out) &&
           CheckPhysical({{Physical::Positive, "ZoomRatio", out}});
}

}  // namespace

BKIT_HANDLER(RotaByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5},
                    "Usage: sabulo.RotaByGroup(<RotaAngle, origin[3], Normal[3], groupL, groupU >);\r\n"))
        return nullptr;
    // These stay uninitialised on purpose of the reads below: a failed read returns before the
    // kernel call, so no unset value is passed on.
    double angle, origin[3], normal[3];
    int32_t lo, hi;
    // The five arguments are angle, origin, normal and the two group bounds, which leaves slots 3
    // and 4 for the range.
    if (!Read_Rotation(call, angle, origin, normal) ||
        !call.Read({Int(3, "GroupL", lo), Int(4, "GroupU", hi)}))
        return nullptr;
    // Two integers pick the overload that selects by group range; three pairs of doubles, as in
    // RotaByCoord, pick the one that selects by box. The types of lo and hi therefore decide which
    // selection is used.
    Ball_Rotate_Modify_Coord(angle, origin, normal, lo, hi);
    return nullptr;
}

BKIT_HANDLER(RotaByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: sabulo.RotaByCoord(<RotaAngle, origin[3], Normal[3], x0, x1, y0, y1, "
                    "z0, z1>);\r\n"))
        return nullptr;
    double angle, origin[3], normal[3], x[2], y[2], z[2];
    // Read_Box takes six arguments from slot 3 on, which with the three before them makes the 9
    // that Count asks for.
    if (!Read_Rotation(call, angle, origin, normal) || !Read_Box(call, 3, x, y, z)) return nullptr;
    Ball_Rotate_Modify_Coord(angle, origin, normal, x, y, z);
    return nullptr;
}

BKIT_HANDLER(MoveByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9}, "Usage: sabulo.MoveByCoord(<ICx, ICy, ICz, x0, x1, y0, y1, z0, z1>);\r\n"))
        return nullptr;
    double shift[3], x[2], y[2], z[2];
    // Both reads must succeed before anything moves, so a bad box bound leaves the particles where
    // they were.
    if (!Read_Shift(call, shift) || !Read_Box(call, 3, x, y, z)) return nullptr;
    Ball_Move_Modify_Coord(shift, x, y, z);
    return nullptr;
}

BKIT_HANDLER(MoveByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({5}, "Usage: sabulo.MoveByGroup(<ICx, ICy, ICz, groupL, groupU >);\r\n"))
        return nullptr;
    double shift[3];
    int32_t lo, hi;
    if (!Read_Shift(call, shift) || !call.Read({Int(3, "groupL", lo), Int(4, "groupU", hi)})) return nullptr;
    Ball_Move_Modify_Coord(shift, lo, hi);
    return nullptr;
}

BKIT_HANDLER(ZoomByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: sabulo.ZoomByCoord(<ZoomRatio, x0, x1, y0, y1, z0, z1>);\r\n"))
        return nullptr;
    double ratio, x[2], y[2], z[2];
    // The ratio fills only slot 0, so here the box starts at slot 1: 1 + 6 gives the count of 7.
    if (!Read_Zoom_Ratio(call, ratio) || !Read_Box(call, 1, x, y, z)) return nullptr;
    Ball_Zoom_Modify_Coord(ratio, x, y, z);
    return nullptr;
}

BKIT_HANDLER(ZoomByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: sabulo.ZoomByGroup( <ZoomRatio, groupL, groupU >);\r\n"))
        return nullptr;
    double ratio;
    int32_t lo, hi;
    // The ratio is checked before the group bounds are read, so a call with both wrong is stopped
    // at the ratio.
    if (!Read_Zoom_Ratio(call, ratio) || !call.Read({Int(1, "groupL", lo), Int(2, "groupU", hi)}))
        return nullptr;
    Ball_Zoom_Modify_Coord(ratio, lo, hi);
    return nullptr;
}

BKIT_HANDLER(ExportGradationCurveByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: sabulo.ExportGradationCurveByGroup(grouplow,GroupUp);\n"))
        return nullptr;
    int32_t lo, hi;
    if (!call.Read({Int(0, "grouplow", lo), Int(1, "GroupUp", hi)})) return nullptr;
    // The kernel's status goes to Refused together with the text to report. What Refused returns
    // is not used, because the handler yields undefined in either case.
    bkit::Refused(Export_Ball_Distribution_Curve(lo, hi),
                  "Failed to run sabulo.ExportGradationCurveByGroup.\r\n");
    return nullptr;
}

}  // namespace sabulo
