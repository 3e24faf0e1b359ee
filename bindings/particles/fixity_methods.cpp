// The slab, plane and cylinder forms of velocity fixing and freeing, the gradient fixity and the
// quiet boundary of particles.
#include <algorithm>
#include <cctype>
#include <string>

#include "bindings/kit/physical_values.h"
#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_conditions.h"
#include "kernel/particles/particle_props.h"

using namespace bkit;

namespace sabulo {

namespace {

// Used for two failures: a RegDir that is not a string, and a string that Slab does not accept.
const std::string kRegDirText = "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";\r\n";
const std::string kGradText = "invalid Grad[3] argument.\n";
const std::string kNormalText = "invalid fNormal[3] argument.\n";

// The slab of RegDir: the chosen axis low..high, the others unbounded. False when RegDir is not
// x, y or z (any case).
bool Slab(const std::string& dir, double low, double high, double x[2], double y[2], double z[2]) {
    // Collecting the three arrays by pointer lets the axis letter serve as an index, so one pair
    // of assignments covers x, y and z.
    double* range[3] = {x, y, z};
    for (double* r : range) {
        // All three axes are opened before RegDir is examined, so the arrays hold defined values
        // even when false is returned. 1e40 fits a double but exceeds the range of a float, so
        // these bounds must stay double.
        r[0] = -1e40;
        r[1] = 1e40;
    }
    // This also refuses an empty string, which must happen before dir[0] is used.
    if (dir.size() != 1) return false;
    // tolower is undefined for negative values other than EOF, and a plain char may be negative
    // for letters outside ASCII. The cast to unsigned char prevents that.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(dir[0])));
    // The letters x, y and z follow one another, so c - 'x' gives 0, 1 or 2. For "Y" with bounds 2
    // and 5 the index is 1: y becomes 2 to 5 while x and z stay open.
    if (c < 'x' || c > 'z') return false;
    range[c - 'x'][0] = low;
    range[c - 'x'][1] = high;
    return true;
}

// x0, y0, z0, x1, y1, z1, fRad1, fRad2 from `first` on.
bool Read_Cylinder(const Call& call, int first, double c[8]) {
    // c holds the first end in 0 to 2, the second end in 3 to 5 and the radii in 6 and 7. The axis
    // check compares the two ends, so it may run only after all eight numbers have been read,
    // which the && ensures.
    return call.Read({Num(first, "x0", c[0]), Num(first + 1, "y0", c[1]), Num(first + 2, "z0", c[2]),
                      Num(first + 3, "x1", c[3]), Num(first + 4, "y1", c[4]), Num(first + 5, "z1", c[5]),
                      NumT(first + 6, "invalid fRad1 argument.\r\n", c[6]),
                      NumT(first + 7, "invalid fRad2 argument.\r\n", c[7])}) &&
           CheckCylinderAxis(c, c + 3);
}

using SlabFixFn = void (*)(const char*, double, const double*, const double*, const double*);
using SlabFreeFn = void (*)(const char*, const double*, const double*, const double*);

// Ball_Apply_Fix has several forms, called in this code with a box, a plane or a cylinder. This
// wrapper settles on the box form and gives it the signature SlabFixFn needs.
void Fix_Box(const char* w, double v, const double* x, const double* y, const double* z) {
    Ball_Apply_Fix(w, v, x, y, z);
}
// Does for Ball_Apply_Free what Fix_Box does for Ball_Apply_Fix, so that Slab_Free can take it as
// a pointer.
void Free_Box(const char* w, const double* x, const double* y, const double* z) {
    Ball_Apply_Free(w, x, y, z);
}

// FixV and FixRotaV: the bounds are put in order.
JsValueRef Slab_Fix(JsValueRef* argv, unsigned short argc, const char* usage, SlabFixFn fix) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({5}, usage)) return nullptr;
    std::string word, reg;
    double value, low, high, x[2], y[2], z[2];
    // The number in each entry is the argument position, so the entries need not follow the order
    // of the call: RegDir is argument 2 but stands before the value, which is argument 1.
    if (!call.Read({Str(0, kDirGroupText, word), Str(2, kRegDirText, reg),
                    NumT(1, "invalid fValue argument;\r\n", value), NumT(3, "invalid fLow argument\r\n", low),
                    NumT(4, "invalid fUp argument\r\n", high)}))
        return nullptr;
    // Must come before Slab, which copies the bounds as they are. A call with 5 and 2 thus fixes
    // the slab from 2 to 5.
    if (low > high) std::swap(low, high);
    // No kernel function has been called by this point, so a wrong axis letter changes no
    // particle.
    if (!Slab(reg, low, high, x, y, z)) return Fail(kRegDirText);
    fix(word.c_str(), value, x, y, z);
    return nullptr;
}

// Counterpart of Slab_Fix for freeing. With no value to read there are four arguments, and RegDir
// moves up to 1 and the bounds to 2 and 3.
JsValueRef Slab_Free(JsValueRef* argv, unsigned short argc, const char* usage, SlabFreeFn freeFn) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, usage)) return nullptr;
    std::string word, reg;
    double low, high, x[2], y[2], z[2];
    if (!call.Read({Str(0, kDirText, word), NumT(2, "invalid fLow argument\r\n", low),
                    NumT(3, "invalid fUp argument\r\n", high), Str(1, kRegDirText, reg)}))
        return nullptr;
    if (!Slab(reg, low, high, x, y, z)) return Fail(kRegDirText);
    // Only the direction word and the region are passed, as there is no velocity to give when
    // freeing.
    freeFn(word.c_str(), x, y, z);
    return nullptr;
}

}  // namespace

// FixV and FixRotaV share all checks and differ in the function that receives the slab: this one
// takes the velocity form through Fix_Box.
BKIT_HANDLER(FixV) {
    return Slab_Fix(argv, argc, "Usage: sabulo.FixV(<strDirection, fValue, RegDir, fLow, fUp >);\r\n",
                    &Fix_Box);
}

// The kernel function for rotation already has the signature of SlabFixFn, so it is passed
// directly without a wrapper.
BKIT_HANDLER(FixRotaV) {
    return Slab_Fix(argv, argc, "Usage: sabulo.FixRotaV(<strDirection, fValue, RegDir, fLow, fUp >);\r\n",
                    &Ball_Apply_Fix_RotaVel);
}

BKIT_HANDLER(FreeV) {
    return Slab_Free(argv, argc, "Usage: sabulo.FreeV(<strDirection, RegDir, fLow, fUp >);\r\n", &Free_Box);
}

BKIT_HANDLER(FreeRotaV) {
    return Slab_Free(argv, argc, "Usage: sabulo.FreeRotaV(<strDirection, RegDir, fLow, fUp >);\r\n",
                     &Ball_Apply_Free_RotaVel);
}

// Adds a gradient of three numbers to the fixed value, which moves RegDir to 3 and the bounds to 4
// and 5. The extra argument is why it does not use Slab_Fix.
BKIT_HANDLER(AdvFixV) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: sabulo.AdvFixV(<strDirection, fValue, Grad[3], RegDir, fLow, fUp >);\r\n"))
        return nullptr;
    std::string word, reg;
    double value, grad[3], low, high, x[2], y[2], z[2];
    if (!call.Read({Str(0, kDirText, word), NumT(1, "invalid fValue argument.\r\n", value),
                    List(2, kGradText, grad, 3), Str(3, kRegDirText, reg),
                    NumT(4, "invalid fLow argument\r\n", low), NumT(5, "invalid fUp argument\r\n", high)}))
        return nullptr;
    if (!Slab(reg, low, high, x, y, z)) return Fail(kRegDirText);
    Ball_Apply_Fix_Super(word.c_str(), value, grad, x, y, z);
    return nullptr;
}

// The region is a full box, read from positions 3 to 8, so there is no axis letter to resolve and
// Slab is not needed. The kernel function is the one AdvFixV uses.
BKIT_HANDLER(AdvFixVByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: sabulo.AdvFixVByCoord(<strDirection, fValue, Grad[3], x0, x1, y0, y1, z0, z1 "
                    ">);\r\n"))
        return nullptr;
    std::string word;
    double value, grad[3], x[2], y[2], z[2];
    if (!call.Read({Str(0, kDirText, word), NumT(1, "invalid fValue argument.\r\n", value),
                    List(2, kGradText, grad, 3)}) ||
        !Read_Box(call, 3, x, y, z))
        return nullptr;
    Ball_Apply_Fix_Super(word.c_str(), value, grad, x, y, z);
    return nullptr;
}

// The region is a plane given by a normal and a point, with fTol as the tolerance. A zero normal
// describes no plane, so it is refused before the kernel is called.
BKIT_HANDLER(FixVByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5},
                    "Usage: sabulo.FixVByPlane(<strDirection, fValue, fNormal[3], fOrigin[3], fTol>);\r\n"))
        return nullptr;
    std::string word;
    double value, normal[3], origin[3], tol;
    if (!call.Read({Str(0, kDirText, word), NumT(1, "invalid fValue argument.\r\n", value),
                    List(2, kNormalText, normal, 3), List(3, "invalid origin[3] argument.\n", origin, 3),
                    NumT(4, "invalid fTol argument.\r\n", tol)}) ||
        !CheckNonZeroVector("fNormal[3]", normal))
        return nullptr;
    // The argument types choose the plane form here: two arrays of three and a number, where the
    // box form takes three arrays.
    Ball_Apply_Fix(word.c_str(), value, normal, origin, tol);
    return nullptr;
}

// FixVByPlane with a gradient inserted at position 2, which shifts the normal, the origin and the
// tolerance to 3, 4 and 5.
BKIT_HANDLER(AdvFixVByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6},
                    "Usage: sabulo.AdvFixVByPlane(<strDirection, fValue, Grad[3], fNormal[3], fOrigin[3], "
                    "fTol>);\r\n"))
        return nullptr;
    std::string word;
    double value, grad[3], normal[3], origin[3], tol;
    if (!call.Read({Str(0, kDirText, word), NumT(1, "invalid fValue argument.\r\n", value),
                    List(2, kGradText, grad, 3), List(3, kNormalText, normal, 3),
                    List(4, "invalid fOrigin[3] argument.\n", origin, 3),
                    NumT(5, "invalid fTol argument.\r\n", tol)}) ||
        !CheckNonZeroVector("fNormal[3]", normal))
        return nullptr;
    Ball_Apply_Fix_Super(word.c_str(), value, grad, normal, origin, tol);
    return nullptr;
}

// Only a minimum of four arguments is required here, where the other handlers of this group demand
// an exact count. Arguments beyond the fourth are not read.
BKIT_HANDLER(FreeVByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(4, "Usage: sabulo.FreeVByPlane(<strDirection, fNormal[3], fOrigin[3], fTol>);\r\n"))
        return nullptr;
    std::string word;
    double normal[3], origin[3], tol;
    if (!call.Read({Str(0, kDirText, word), List(1, kNormalText, normal, 3),
                    List(2, "invalid fOrigin[3] argument.\n", origin, 3),
                    NumT(3, "invalid fTol argument.\r\n", tol)}) ||
        !CheckNonZeroVector("fNormal[3]", normal))
        return nullptr;
    Ball_Apply_Free(word.c_str(), normal, origin, tol);
    return nullptr;
}

// The cylinder takes eight separate numbers from position 2 on, up to 9, which together with the
// direction and the value makes ten arguments.
BKIT_HANDLER(FixVByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({10},
                    "Usage: sabulo.FixVByCylinder(<strDirection, fValue, x0, y0, z0, x1, y1, z1, "
                    "fRad1, fRad2>);\r\n"))
        return nullptr;
    std::string word;
    double value, c[8];
    if (!call.Read({Str(0, kDirText, word), NumT(1, "invalid fValue argument.\r\n", value)}) ||
        !Read_Cylinder(call, 2, c))
        return nullptr;
    // The kernel takes the cylinder as eight single numbers, so c is spread out in its stored
    // order: first end, second end, radii.
    Ball_Apply_Fix(word.c_str(), value, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    return nullptr;
}

// The gradient occupies position 2 as one list, so the cylinder starts at 3 and ends at 10.
BKIT_HANDLER(AdvFixVByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({11},
                    "Usage: sabulo.AdvFixVByCylinder(<strDirection, fValue, Grad[3], x0, y0, z0, "
                    "x1, y1, z1, fRad1, fRad2>);\r\n"))
        return nullptr;
    std::string word;
    double value, grad[3], c[8];
    if (!call.Read({Str(0, kDirText, word), NumT(1, "invalid fValue argument.\r\n", value),
                    List(2, kGradText, grad, 3)}) ||
        !Read_Cylinder(call, 3, c))
        return nullptr;
    Ball_Apply_Fix_Super(word.c_str(), value, grad, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    return nullptr;
}

// Without a value the cylinder starts right after the direction word, at position 1.
BKIT_HANDLER(FreeVByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: sabulo.FreeVByCylinder(<strDirection, x0, y0, z0, x1, y1, z1, fRad1, "
                    "fRad2>);\r\n"))
        return nullptr;
    std::string word;
    double c[8];
    // The direction is read first, and the || keeps Read_Cylinder from running after that has
    // failed.
    if (!call.Read(Str(0, kDirText, word)) || !Read_Cylinder(call, 1, c)) return nullptr;
    Ball_Apply_Free(word.c_str(), c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    return nullptr;
}

BKIT_HANDLER(ApplyQuietBoundByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: sabulo.ApplyQuietBoundByCoord(<x0, x1, y0, y1, z0, z1>);\r\n"))
        return nullptr;
    double x[2], y[2], z[2];
    if (!Read_Box(call, 0, x, y, z)) return nullptr;
    // Here the kernel's result goes through Refused, so a failure can be reported to the script,
    // while the fixing and freeing handlers above take no result from their kernel calls.
    bkit::Refused(Ball_Apply_QuietBoundary(x, y, z), "Failed to run sabulo.ApplyQuietBoundByCoord.\r\n");
    return nullptr;
}

}  // namespace sabulo
