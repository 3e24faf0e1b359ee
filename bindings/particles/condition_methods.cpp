// Initial state, gravity, loads and velocity fixity of particles.
#include <algorithm>
#include <string>

#include "bindings/kit/finite_arguments.h"
#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_conditions.h"
#include "kernel/particles/particle_dyna_conditions.h"
#include "kernel/particles/particle_inherit.h"
#include "kernel/particles/particle_props.h"

using namespace bkit;

namespace sabulo {

namespace {

using BoxLoadFn = void (*)(const double*, const double*, const double*, const double*);

// Whole handler of the loads that act on a coordinate box. Argument 0 is the three-component value
// and arguments 1 to 6 are the box limits, which makes the count of 7. The kernel call comes in as
// apply, which returns nothing, so a kernel function with a status needs a wrapper that deals with
// it.
JsValueRef Box_Load(JsValueRef* argv, unsigned short argc, const char* usage, BoxLoadFn apply) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({7}, usage)) return nullptr;
    double v[3], x[2], y[2], z[2];
    if (!call.Read(List(0, "invalid fValue[3] argument.\n", v, 3)) || !Read_Box(call, 1, x, y, z))
        return nullptr;
    // The four arrays live on this stack frame, so the pointers are good only for the length of
    // the call.
    apply(v, x, y, z);
    return nullptr;
}

// Fits Ball_Apply_Force to BoxLoadFn: the status it returns goes to Refused here, because Box_Load
// has no result to look at.
void Apply_Force(const double* f, const double* x, const double* y, const double* z) {
    bkit::Refused(Ball_Apply_Force(f, x, y, z), "The sabulo call was refused.\r\n");
}

// Same adapter as Apply_Force, for the face load.
void Apply_Face_Force(const double* p, const double* x, const double* y, const double* z) {
    bkit::Refused(Ball_Apply_FaceForce(p, x, y, z), "The sabulo call was refused.\r\n");
}

}  // namespace

// The type text is not compared with a list of names here; it goes to the kernel as written, and
// the kernel's status decides whether the failure text is due.
BKIT_HANDLER(InitCondByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: sabulo.InitCondByGroup(<sIniType, fValue[3], groupL, groupU >);\r\n"))
        return nullptr;
    std::string type;
    double v[3];
    int32_t low, high;
    if (!call.Read({Str(0, "Invalid sIniType argument.\r\n", type),
                    List(1, "invalid fValue[3] argument.\n", v, 3), Int(2, "groupL", low),
                    Int(3, "groupU", high)}))
        return nullptr;
    bkit::Refused(Ball_Initial(type.c_str(), v, low, high), "Failed to run sabulo.InitCondByGroup.\r\n");
    return nullptr;
}

// The argument count chooses the range: none takes the wide default, one takes a single group, two
// take a lower and an upper bound.
BKIT_HANDLER(InitState) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1, 2}, "Usage: sabulo.InitState(< [ groupL [, groupU] ]);\r\n"))
        return nullptr;
    // These bounds stand only when no argument is given; both other forms overwrite them.
    int32_t low = -100000000, high = 100000000;
    if (call.Size() == 1) {
        if (!call.Read(Int(0, "group", low))) return nullptr;
        // A single group is a range whose ends are equal: InitState(4) runs on 4 to 4.
        high = low;
    } else if (call.Size() == 2 && !call.Read({Int(0, "groupL", low), Int(1, "groupU", high)})) {
        return nullptr;
    }
    bkit::Refused(Ball_Init_State(low, high), "Failed to run sabulo.InitState.\r\n");
    return nullptr;
}

// All three components are read before any is tested for being finite, and the kernel is called
// only when all pass, so gravity is never set from part of the vector.
BKIT_HANDLER(ApplyGravity) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: sabulo.ApplyGravity(gx, gy, gz);\r\n")) return nullptr;
    double g[3];
    // Finite tests one value by default, so each component is passed by its own address and the
    // text can name gx, gy or gz. The order of the || chain matters: g has no values until Read
    // has succeeded.
    if (!call.Read({Num(0, "gx", g[0]), Num(1, "gy", g[1]), Num(2, "gz", g[2])}) || !Finite("gx", g) ||
        !Finite("gy", g + 1) || !Finite("gz", g + 2))
        return nullptr;
    bkit::Refused(Ball_Apply_Gravity(g), "Failed to run sabulo.ApplyGravity.\r\n");
    return nullptr;
}

// Goes through the Apply_Force wrapper so that the kernel's status is looked at.
BKIT_HANDLER(ApplyForce) {
    return Box_Load(argv, argc, "Usage: sabulo.ApplyForce(<fValue[3], x0, x1, y0, y1, z0, z1 >);\r\n",
                    &Apply_Force);
}

// The kernel function is passed directly, without a wrapper, because it already has the signature
// of BoxLoadFn.
BKIT_HANDLER(ApplyMoment) {
    return Box_Load(argv, argc, "Usage: sabulo.ApplyMoment(<fValue[3], x0, x1, y0, y1, z0, z1 >);\r\n",
                    &Ball_Apply_Moment);
}

// Uses its wrapper for the same reason as ApplyForce; the value and box arguments are laid out
// alike.
BKIT_HANDLER(ApplyFaceForce) {
    return Box_Load(argv, argc, "Usage: sabulo.ApplyFaceForce(<fValue[3], x0, x1, y0, y1, z0, z1>);\r\n",
                    &Apply_Face_Force);
}

// Fixes velocity over a range of groups. The direction text is passed on as written.
BKIT_HANDLER(FixVByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: sabulo.FixVByGroup(<strDirection, fValue, iGrpL, iGrpU >);\r\n"))
        return nullptr;
    std::string dir;
    double value;
    int32_t a, b;
    if (!call.Read({Str(0, kDirGroupText, dir), NumT(1, "invalid fValue argument;\r\n", value),
                    Int(2, "iGrpL", a), Int(3, "iGrpU", b)}))
        return nullptr;
    // The bounds may come in either order: groups 5 and 2 are passed as 2 to 5. The two integers
    // also select the group overload of Ball_Apply_Fix; FixVByCoord calls the one that takes a
    // box.
    Ball_Apply_Fix(dir.c_str(), value, std::min(a, b), std::max(a, b));
    return nullptr;
}

// Counterpart of FixVByGroup without the value, so the group bounds move up to arguments 1 and 2.
BKIT_HANDLER(FreeVByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: sabulo.FreeVByGroup(<strDirection, iGrpL, iGrpU >);\r\n"))
        return nullptr;
    std::string dir;
    int32_t a, b;
    if (!call.Read({Str(0, kDirGroupText, dir), Int(1, "iGrpL", a), Int(2, "iGrpU", b)})) return nullptr;
    // Bounds are sorted as in FixVByGroup, so a pair given to one selects the same groups when
    // given to the other.
    Ball_Apply_Free(dir.c_str(), std::min(a, b), std::max(a, b));
    return nullptr;
}

// The direction and value take arguments 0 and 1, so the six box limits start at 2 and the count
// is 8.
BKIT_HANDLER(FixVByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: sabulo.FixVByCoord(<strDirection, fValue, x0, x1, y0, y1, z0, z1 >);\r\n"))
        return nullptr;
    std::string dir;
    double value, x[2], y[2], z[2];
    if (!call.Read({Str(0, kDirText, dir), NumT(1, "invalid fValue argument.\r\n", value)}) ||
        !Read_Box(call, 2, x, y, z))
        return nullptr;
    // The three arrays pick the box overload of Ball_Apply_Fix.
    Ball_Apply_Fix(dir.c_str(), value, x, y, z);
    return nullptr;
}

// With no value argument the box starts at 1, which gives a count of 7. The start index passed to
// Read_Box must follow any change to the arguments before it.
BKIT_HANDLER(FreeVByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: sabulo.FreeVByCoord(<strDirection, x0, x1, y0, y1, z0, z1 >);\r\n"))
        return nullptr;
    std::string dir;
    double x[2], y[2], z[2];
    if (!call.Read(Str(0, kDirText, dir)) || !Read_Box(call, 1, x, y, z)) return nullptr;
    Ball_Apply_Free(dir.c_str(), x, y, z);
    return nullptr;
}

namespace {

// name and coeff[3], the first two arguments of the dynamic conditions.
bool Read_Name_Coeff(const Call& call, std::string& name, double coeff[3]) {
    return call.Read(
        {Str(0, "Invalid name argument.\r\n", name), List(1, "invalid coeff[3] argument.\n", coeff, 3)});
}

// The box as three lists of two from `first` on.
bool Read_Box_Lists(const Call& call, int first, double x[2], double y[2], double z[2]) {
    // Each axis is one list argument, so the box fills three positions from first on, where
    // Read_Box in the coordinate handlers above covers six.
    return call.Read({List(first, "invalid x[2] argument.\n", x, 2),
                      List(first + 1, "invalid y[2] argument.\n", y, 2),
                      List(first + 2, "invalid z[2] argument.\n", z, 2)});
}

}  // namespace

// The third argument is optional and is read only when three were given; asking for it in a call
// of two would reach past the arguments.
BKIT_HANDLER(InheritInfoFromBlock) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2, 3}, "Usage: sabulo.InheritInfoFromBlock(<groupL, groupU [, iDelFlag]>);\r\n"))
        return nullptr;
    // Starting flag at 1 makes a call without iDelFlag behave like one that passes 1.
    int32_t low, high, flag = 1;
    if (!call.Read({IntT(0, "invalid groupL argument.", "groupL argument must be integer.\r\n", low),
                    IntT(1, "invalid groupU argument.", "groupU argument must be integer.\r\n", high)}) ||
        (call.Size() == 3 &&
         !call.Read(IntT(2, "invalid iDelFlag argument.", "iDelFlag argument must be integer.\r\n", flag))))
        return nullptr;
    // The flag is reduced to 0 or 1 before the kernel sees it: 0 stays 0, while 2 or -3 becomes 1.
    bkit::Refused(Ball_Inherit_Info_From_Block(low, high, flag == 0 ? 0 : 1),
                  "Failed to run sabulo.InheritInfoFromBlock.\r\n");
    return nullptr;
}

// Arguments 0 and 1 are name and coeff, 2 to 7 the six wave numbers, 8 to 10 the box lists: 11 in
// all. They are read in that order, so the first bad group is the one reported.
BKIT_HANDLER(ApplyDynaCondSinByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({11},
                    "Usage: sabulo.ApplyDynaCondSinByCoord(name, coeff[3], fKesai, fAmp, fCycle, "
                    "fIniPhase, fBegTime, fFinTime, x[2], y[2], z[2]);\r\n"))
        return nullptr;
    std::string name;
    double coeff[3], kesai, amp, cycle, phase, beg, fin, x[2], y[2], z[2];
    if (!Read_Name_Coeff(call, name, coeff) ||
        !call.Read({Num(2, "fKesai", kesai), Num(3, "fAmp", amp), Num(4, "fCycle", cycle),
                    Num(5, "fIniPhase", phase), Num(6, "fBegTime", beg), Num(7, "fFinTime", fin)}) ||
        !Read_Box_Lists(call, 8, x, y, z))
        return nullptr;
    bkit::Refused(
        Ball_Apply_Dynamic_Sin_Coord(name.c_str(), coeff, kesai, amp, cycle, phase, beg, fin, x, y, z),
        "Failed to run sabulo.ApplyDynaCondSinByCoord.\r\n");
    return nullptr;
}

// Same frame as the sine form with four numbers in the middle, the two time and value pairs at 2
// to 5, so the box lists start at 6 and the count is 9.
BKIT_HANDLER(ApplyDynaCondLineByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: sabulo.ApplyDynaCondLineByCoord(name, coeff[3], fT0, fV0, fT1, fV1, "
                    "x[2], y[2], z[2]);\r\n"))
        return nullptr;
    std::string name;
    double coeff[3], t0, v0, t1, v1, x[2], y[2], z[2];
    if (!Read_Name_Coeff(call, name, coeff) ||
        !call.Read({Num(2, "fT0", t0), Num(3, "fV0", v0), Num(4, "fT1", t1), Num(5, "fV1", v1)}) ||
        !Read_Box_Lists(call, 6, x, y, z))
        return nullptr;
    bkit::Refused(Ball_Apply_Dynamic_Line_Coord(name.c_str(), coeff, t0, v0, t1, v1, x, y, z),
                  "Failed to run sabulo.ApplyDynaCondLineByCoord.\r\n");
    return nullptr;
}

// Here a file name at argument 2 replaces the numbers, and the box lists start at 3.
BKIT_HANDLER(ApplyDynaCondFileByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6},
                    "Usage: sabulo.ApplyDynaCondFileByCoord(name, coeff[3], fname, x[2], y[2],z[2]);\r\n"))
        return nullptr;
    std::string name, file;
    double coeff[3], x[2], y[2], z[2];
    if (!Read_Name_Coeff(call, name, coeff) || !call.Read(Str(2, "Invalid name argument.\r\n", file)) ||
        !Read_Box_Lists(call, 3, x, y, z))
        return nullptr;
    // The file is not opened or checked in this handler; its name goes to the kernel, and a
    // failure there can show only through the returned status.
    bkit::Refused(Ball_Apply_Dynamic_File_Coord(name.c_str(), coeff, file.c_str(), x, y, z),
                  "Failed to run sabulo.ApplyDynaCondFileByCoord.\r\n");
    return nullptr;
}

}  // namespace sabulo
