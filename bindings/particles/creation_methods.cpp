// Particle creation: random packing in a box, lattices in a box or a cylinder, single
// particles, lines and circles.
#include <string>

#include "bindings/kit/finite_arguments.h"
#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_creation.h"

using namespace bkit;

namespace sabulo {

namespace {

// Centres, radii, sizes and regions that are no finite number would put particles at NaN, or of
// infinite size, into the store: the call is refused before anything is made.
bool Finite_Box(const double x[2], const double y[2], const double z[2]) {
    // x and x + 1 point at one number each, so a bad bound is reported under its own name, x0 or
    // x1. The && chain stops at the first bound refused, and the ones after it are not looked at.
    return Finite("x0", x) && Finite("x1", x + 1) && Finite("y0", y) && Finite("y1", y + 1) &&
           Finite("z0", z) && Finite("z1", z + 1);
}

// Same check for regions that arrive as three lists instead of six numbers. first is the argument
// position of x[2], and y[2] and z[2] must follow it directly: CreateByCoord passes 6 and covers 6
// to 8, AdvCreateByCoord passes 7 and covers 7 to 9.
bool Finite_Lists(const Call& call, int first, const double x[2], const double y[2], const double z[2]) {
    return FiniteList(call, first, "x[2]", x, 2) && FiniteList(call, first + 1, "y[2]", y, 2) &&
           FiniteList(call, first + 2, "z[2]", z, 2);
}

// GroupNo and type, the first two arguments of every generator after the packing count.
Arg Group_Arg(int i, int32_t& out) {
    // The Arg only ties a position and a name to the target. out is filled later, when the Call
    // reads the list, so the variable behind it must still be alive then.
    return Int(i, "GroupNo", out);
}
Arg Type_Arg(int i, int32_t& out) {
    return Int(i, "type", out);
}

// "Failed to run sabulo.Name.", the name taken from the usage line "Usage: sabulo.Name(...".
std::string Failed_Text(const char* usage) {
    // The usage text must contain "sabulo.": without it find gives npos and substr throws
    // std::out_of_range. With "Usage: sabulo.CrossCreateByCoord(<..." from is 7 and to is 32, so
    // the 25 characters "sabulo.CrossCreateByCoord" are cut out.
    const std::string u = usage;
    const std::size_t from = u.find("sabulo."), to = u.find('(');
    return "Failed to run " + u.substr(from, to - from) + ".\r\n";
}

using LatticeFn = int (*)(int32_t, int32_t, double, const double*, const double*, const double*);
using CylinderFn = int (*)(int32_t, int32_t, double, const double*, const double*, double, double);

// Shared body of the two box lattices, which differ in the kernel function passed as create. The
// arguments are GroupNo, type, rad and then six separate bounds from position 3 on. radText is a
// parameter because the two callers word that message differently, by one full stop.
JsValueRef Box_Lattice(JsValueRef* argv, unsigned short argc, const char* usage, const char* radText,
                       LatticeFn create) {
    // Enter comes before the count check, and both come before any argument is read. A nullptr
    // result reaches the script as undefined, on refusal and on success alike.
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({9}, usage)) return nullptr;
    int32_t group, type;
    double rad, x[2], y[2], z[2];
    // The order of this chain matters: rad and the bounds are uninitialised until Read and
    // Read_Box have succeeded, and the short circuit keeps the Finite checks from looking at them
    // before that.
    if (!call.Read({Group_Arg(0, group), Type_Arg(1, type), NumT(2, radText, rad)}) ||
        !Read_Box(call, 3, x, y, z) || !Finite("rad", &rad) || !Finite_Box(x, y, z))
        return nullptr;
    // The text is built from the usage line before Refused is entered, so the cut in Failed_Text
    // runs on successful calls too. The result of Refused is dropped because nothing follows that
    // depends on it.
    bkit::Refused(create(group, type, rad, x, y, z), Failed_Text(usage));
    return nullptr;
}

// Shared body of the two cylinder lattices. It needs seven arguments, not nine, because each end
// of the axis is one list of three numbers at positions 3 and 4, followed by the two radii as
// plain numbers.
JsValueRef Cylinder_Lattice(JsValueRef* argv, unsigned short argc, const char* usage, CylinderFn create) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({7}, usage)) return nullptr;
    int32_t group, type;
    double rad, e1[3], e2[3], r1, r2;
    // The positions given to FiniteList must match those of the List entries above them, 3 and 4,
    // since both refer to the same script arguments. Finite takes no position, as it reports by
    // name alone.
    if (!call.Read(
            {Group_Arg(0, group), Type_Arg(1, type), NumT(2, "invalid rad argument.\r\n", rad),
             List(3, "invalid point1[3] argument.\n", e1, 3), List(4, "invalid point2[3] argument.\n", e2, 3),
             NumT(5, "invalid fRad1 argument.\r\n", r1), NumT(6, "invalid fRad2 argument.\r\n", r2)}) ||
        !Finite("rad", &rad) || !FiniteList(call, 3, "point1[3]", e1, 3) ||
        !FiniteList(call, 4, "point2[3]", e2, 3) || !Finite("fRad1", &r1) || !Finite("fRad2", &r2))
        return nullptr;
    // The argument order here is fixed by CylinderFn: both ends come before both radii, so
    // swapping r1 and r2 would still compile but tie each radius to the other end.
    bkit::Refused(create(group, type, rad, e1, e2, r1, r2), Failed_Text(usage));
    return nullptr;
}

}  // namespace

// Takes nine arguments like the box lattices but lays them out differently, so it cannot go
// through Box_Lattice: TotalNo comes first and moves GroupNo and type to 1 and 2, a radius range
// replaces the single radius, and the region is three lists of two numbers.
BKIT_HANDLER(CreateByCoord) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({9},
                                     "Usage: sabulo.CreateByCoord(<TotalNo, GroupNo, type, radmin, radmax, "
                                     "embed, x[2],y[2],z[2]>);\r\n"))
        return nullptr;
    int32_t total, group, type;
    double radmin, radmax, embed, x[2], y[2], z[2];
    if (!call.Read({Int(0, "TotalNo", total), Group_Arg(1, group), Type_Arg(2, type),
                    Num(3, "radmin", radmin), Num(4, "radmax", radmax), Num(5, "embed", embed),
                    List(6, "invalid x[2] argument.\n", x, 2), List(7, "invalid y[2] argument.\n", y, 2),
                    List(8, "invalid z[2] argument.\n", z, 2)}) ||
        !Finite("radmin", &radmin) || !Finite("radmax", &radmax) || !Finite("embed", &embed) ||
        !Finite_Lists(call, 6, x, y, z))
        return nullptr;
    // Finiteness is all that is checked about the values here. Whether the count, the radius range
    // and the box fit together is left to the result of Ball_Creat, which Refused receives with
    // the text to report.
    bkit::Refused(Ball_Creat(total, group, type, radmin, radmax, embed, x, y, z),
                  "Failed to run sabulo.CreateByCoord.\r\n");
    return nullptr;
}

// The first six arguments are those of CreateByCoord. The region then takes four positions instead
// of three, two end points and two radii, which makes ten.
BKIT_HANDLER(CreateByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({10},
                    "Usage: sabulo.CreateByCylinder(<TotalNo, GroupNo, type, radmin, radmax, "
                    "embed, end1[3], end2[3], fRad1, fRad2>);\r\n"))
        return nullptr;
    int32_t total, group, type;
    double radmin, radmax, embed, e1[3], e2[3], r1, r2;
    // All ten values are read before the first finiteness check, so an argument of the wrong kind
    // is reported ahead of a NaN or an infinity that stands earlier in the call.
    if (!call.Read(
            {Int(0, "TotalNo", total), Group_Arg(1, group), Type_Arg(2, type), Num(3, "radmin", radmin),
             Num(4, "radmax", radmax), Num(5, "embed", embed),
             List(6, "invalid point1[3] argument.\n", e1, 3), List(7, "invalid point2[3] argument.\n", e2, 3),
             NumT(8, "invalid fRad1 argument.\r\n", r1), NumT(9, "invalid fRad2 argument.\r\n", r2)}) ||
        !Finite("radmin", &radmin) || !Finite("radmax", &radmax) || !Finite("embed", &embed) ||
        !FiniteList(call, 6, "point1[3]", e1, 3) || !FiniteList(call, 7, "point2[3]", e2, 3) ||
        !Finite("fRad1", &r1) || !Finite("fRad2", &r2))
        return nullptr;
    bkit::Refused(Ball_Creat_Cylinder(total, group, type, radmin, radmax, embed, e1, e2, r1, r2),
                  "Failed to run sabulo.CreateByCylinder.\r\n");
    return nullptr;
}

// Here the radii are described by a named law with two parameters in place of radmin and radmax.
// The extra argument moves embed to 6 and the three lists to 7, 8 and 9, which is why Finite_Lists
// starts at 7.
BKIT_HANDLER(AdvCreateByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({10},
                    "Usage: sabulo.AdvCreateByCoord(<TotalNo, GroupNo, type, RandomName, pra1, "
                    "pra2, embed, x[2], y[2], z[2]>);\r\n"))
        return nullptr;
    int32_t total, group, type;
    std::string law;
    double p1, p2, embed, x[2], y[2], z[2];
    if (!call.Read({Int(0, "TotalNo", total), Group_Arg(1, group), Type_Arg(2, type),
                    Str(3, "Invalid random_name argument.\r\n", law),
                    NumT(4, "invalid pra1 argument.\r\n", p1), NumT(5, "invalid pra2 argument.\r\n", p2),
                    NumT(6, "invalid embed argument.\r\n", embed), List(7, "invalid x[2] argument.\n", x, 2),
                    List(8, "invalid y[2] argument.\n", y, 2), List(9, "invalid z[2] argument.\n", z, 2)}) ||
        !Finite("pra1", &p1) || !Finite("pra2", &p2) || !Finite("embed", &embed) ||
        !Finite_Lists(call, 7, x, y, z))
        return nullptr;
    // The law name is passed on as the script wrote it, with no comparison against known names in
    // this handler. The pointer from c_str() is valid only while law lives, which covers this
    // call.
    bkit::Refused(Ball_Creat_Super(total, group, type, law.c_str(), p1, p2, embed, x, y, z),
                  "Failed to run sabulo.AdvCreateByCoord.\r\n");
    return nullptr;
}

// The usage line is more than help text: Box_Lattice takes the name in the failure message from
// it, so a renamed method needs the new name here as well.
BKIT_HANDLER(RegularCreateByCoord) {
    return Box_Lattice(
        argv, argc, "Usage: sabulo.RegularCreateByCoord(<GroupNo, type, rad, x0, x1, y0, y1, z0, z1>);\r\n",
        "invalid rad argument\r\n", &Ball_RegularCreat);
}

BKIT_HANDLER(CrossCreateByCoord) {
    return Box_Lattice(argv, argc,
                       "Usage: sabulo.CrossCreateByCoord(<GroupNo, type, rad, x0, x1, y0, y1, z0, z1>);\r\n",
                       "invalid rad argument.\r\n", &Ball_CrossCreat);
}

// The kernel function must have the exact signature of CylinderFn, because it is called through
// that pointer type.
BKIT_HANDLER(RegularCreateByCylinder) {
    return Cylinder_Lattice(
        argv, argc,
        "Usage: sabulo.RegularCreateByCylinder(<GroupNo, type, rad, end1[3], end2[3], fRad1, fRad2>);\r\n",
        &Ball_RegularCreat_Cylinder);
}

BKIT_HANDLER(CrossCreateByCylinder) {
    return Cylinder_Lattice(
        argv, argc,
        "Usage: sabulo.CrossCreateByCylinder(<GroupNo, type, rad, end1[3], end2[3], fRad1, fRad2>);\r\n",
        &Ball_CrossCreat_Cylinder);
}

// The centre arrives as three separate numbers but the kernel takes it as one array, so each is
// read straight into its element of c and checked there under its script name.
BKIT_HANDLER(SingleCreate) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: sabulo.SingleCreate(<GroupNo, type, rad, cx, cy, cz>);\r\n"))
        return nullptr;
    int32_t group, type;
    double rad, c[3];
    if (!call.Read({Group_Arg(0, group), Type_Arg(1, type), NumT(2, "invalid rad argument.\r\n", rad),
                    NumT(3, "invalid center0 argument\r\n", c[0]),
                    NumT(4, "invalid center1 argument\r\n", c[1]),
                    NumT(5, "invalid center2 argument\r\n", c[2])}) ||
        !Finite("rad", &rad) || !Finite("cx", &c[0]) || !Finite("cy", &c[1]) || !Finite("cz", &c[2]))
        return nullptr;
    bkit::Refused(Ball_SingleCreat(group, type, rad, c), "Failed to run sabulo.SingleCreate.\r\n");
    return nullptr;
}

// Takes a particle count and the two ends of the line, but no radius. The six coordinates are
// separate arguments 3 to 8, gathered into two arrays of three for the kernel.
BKIT_HANDLER(LineCreate) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9}, "Usage: sabulo.LineCreate(<GroupNo, type, TotalP, x1, y1, z1, x2, y2, z2>);\r\n"))
        return nullptr;
    int32_t group, type, total;
    double p1[3], p2[3];
    if (!call.Read({Group_Arg(0, group), Type_Arg(1, type), Int(2, "TotalP", total), Num(3, "x1", p1[0]),
                    Num(4, "y1", p1[1]), Num(5, "z1", p1[2]), Num(6, "x2", p2[0]), Num(7, "y2", p2[1]),
                    Num(8, "z2", p2[2])}) ||
        !Finite("x1", &p1[0]) || !Finite("y1", &p1[1]) || !Finite("z1", &p1[2]) || !Finite("x2", &p2[0]) ||
        !Finite("y2", &p2[1]) || !Finite("z2", &p2[2]))
        return nullptr;
    bkit::Refused(Ball_LineCreat(group, type, total, p1, p2), "Failed to run sabulo.LineCreate.\r\n");
    return nullptr;
}

// Two sizes are involved and must not be mixed up: rad at position 2 and CircleRad at position 6.
// The count sits between them at 3, and the kernel call keeps the order of the script arguments.
BKIT_HANDLER(CircleCreate) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({7},
                                     "Usage: sabulo.CircleCreate(<GroupNo, type, rad, TotalNo, origin[3], "
                                     "Normal[3], CircleRad >);\r\n"))
        return nullptr;
    int32_t group, type, total;
    double rad, origin[3], normal[3], circleRad;
    if (!call.Read({Group_Arg(0, group), Type_Arg(1, type), NumT(2, "invalid rad argument.\r\n", rad),
                    Int(3, "TotalNo", total), List(4, "invalid origin[3] argument.\n", origin, 3),
                    List(5, "invalid normal[3] argument.\n", normal, 3),
                    NumT(6, "invalid CircleRad argument.\r\n", circleRad)}) ||
        !Finite("rad", &rad) || !FiniteList(call, 4, "origin[3]", origin, 3) ||
        !FiniteList(call, 5, "Normal[3]", normal, 3) || !Finite("CircleRad", &circleRad))
        return nullptr;
    bkit::Refused(Ball_CircleCreat(group, type, rad, total, origin, normal, circleRad),
                  "Failed to run sabulo.CircleCreate.\r\n");
    return nullptr;
}

}  // namespace sabulo
