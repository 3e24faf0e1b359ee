// Spring boundaries and the air-blast load.
#include "kernel/conditions/spring_bounds.h"

#include <algorithm>
#include <string>

#include "bindings/kit/finite_arguments.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/conditions/air_blast.h"

using namespace bkit;

namespace kelmor {

namespace {

// The stiffness type (argument 0), then the three unit stiffnesses (arguments 1 to 3).
bool ReadTypeAndStiffness(const Call& call, int32_t& type, double k[3]) {
    // Shared by the three handlers that set spring boundaries, so arguments 0 to 3 mean the same
    // in each. The type is tested before the stiffnesses are read, so a bad type is the error
    // reported when both are wrong.
    if (!call.Read(Int(0, "itype", type))) return false;
    if (type != 1 && type != 2) {
        Fail("Stiffness type should only be 1 (global mode) or 2 (local mode). \r\n");
        return false;
    }
    if (!call.Read({Num(1, "fk1", k[0]), Num(2, "fk2", k[1]), Num(3, "fk3", k[2])})) return false;
    // A stiffness that is no finite number makes every node it holds diverge at the first cycle.
    if (!Finite("fk1", k) || !Finite("fk2", k + 1) || !Finite("fk3", k + 2)) return false;
    // Zero is allowed, so an axis can be left without stiffness. The finite tests must stay ahead
    // of this one: a NaN compares false with 0.0 and would pass here.
    if (k[0] < 0.0 || k[1] < 0.0 || k[2] < 0.0) {
        Fail("Unit stiffness for spring boundary should be ≥ 0.0. \r\n");
        return false;
    }
    return true;
}

// Each bound pair in ascending order.
void SortPairs(double x[2], double y[2], double z[2]) {
    // The arrays arrive as pointers, so the swap changes the caller's own values. A pair given as
    // 5, 2 becomes 2, 5; equal bounds stay as they are.
    for (double* pair : {x, y, z})
        if (pair[0] > pair[1]) std::swap(pair[0], pair[1]);
}

// A number that must be larger than 0.0, refused with "\"NAME\" should be larger than 0.0. \r\n".
bool ReadPositive(const Call& call, int index, const char* name, double& value) {
    if (!call.Read(Num(index, name, value))) return false;
    // Written as a test for success so that a NaN, which compares false, falls through to the
    // refusal along with zero and negative values.
    if (value > 0.0) return true;
    Fail("\"" + std::string(name) + "\" should be larger than 0.0. \r\n");
    return false;
}

}  // namespace

BKIT_HANDLER(SetSpringBoundByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({10},
                    "Usage: kelmor.SetSpringBoundByCoord(<iType, fk1, fk2, fk3, fx1, fx2, fy1, fy2, fz1, "
                    "fz2>);\n"))
        return nullptr;
    int32_t type;
    double k[3], x[2], y[2], z[2];
    if (!ReadTypeAndStiffness(call, type, k) ||
        !call.Read({Num(4, "fx1", x[0]), Num(5, "fx2", x[1]), Num(6, "fy1", y[0]), Num(7, "fy2", y[1]),
                    Num(8, "fz1", z[0]), Num(9, "fz2", z[1])}))
        return nullptr;
    // Scripts may give the two bounds of an axis in either order; the kernel gets the lower one
    // first. Sorting waits until all six numbers have been read.
    SortPairs(x, y, z);
    ApplySpringBoundByCoord(type, k, x, y, z);
    return nullptr;
}

BKIT_HANDLER(SetSpringBoundByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({11},
                    "Usage: kelmor.SetSpringBoundByPlane(<iType, fk1, fk2, fk3, fox, foy, foz, "
                    "fnx, fny, fnz, ftol>);\n"))
        return nullptr;
    int32_t type;
    double k[3], origin[3], normal[3], tol;
    if (!ReadTypeAndStiffness(call, type, k) ||
        !call.Read({Num(4, "fox", origin[0]), Num(5, "foy", origin[1]), Num(6, "foz", origin[2]),
                    Num(7, "fnx", normal[0]), Num(8, "fny", normal[1]), Num(9, "fnz", normal[2])}))
        return nullptr;
    // Only an exactly zero vector is refused, since it gives the plane no direction. The normal is
    // not scaled here: (0, 0, 2) goes to the kernel as it is.
    if (normal[0] == 0.0 && normal[1] == 0.0 && normal[2] == 0.0)
        return Fail("Error. All components of unit normal vector are qual zero. \r\n");
    // The tolerance is read last, so a zero normal is reported before a bad ftol.
    if (!call.Read(Num(10, "ftol", tol))) return nullptr;
    ApplySpringBoundByPlane(type, k, origin, normal, tol);
    return nullptr;
}

// Takes no region arguments; apart from that the type and stiffness rules are those of the box and
// plane forms.
BKIT_HANDLER(SetSpringBoundBySel) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: kelmor.SetSpringBoundBySel(<iType, fk1, fk2, fk3>);\n"))
        return nullptr;
    int32_t type;
    double k[3];
    if (!ReadTypeAndStiffness(call, type, k)) return nullptr;
    ApplySpringBoundBySel(type, k);
    return nullptr;
}

BKIT_HANDLER(SetSpringBoundState) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.SetSpringBoundState(<iState, iIDLow, iIDUp>);\n"))
        return nullptr;
    int32_t state, low, up;
    if (!call.Read(Int(0, "iState", state))) return nullptr;
    // The state is settled before the ids are read, so a wrong state is reported first.
    if (state != 0 && state != 1) return Fail("\"iState\" should only be 0 or 1. \r\n");
    if (!call.Read({Int(1, "iIDLow", low), Int(2, "iIDUp", up)})) return nullptr;
    // Ids given as 20, 5 reach the kernel as 5, 20; two equal ids pass unchanged.
    if (low > up) std::swap(low, up);
    SetSpringBoundStateKernel(state, low, up);
    return nullptr;
}

BKIT_HANDLER(ApplyShockWaveByCoord) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({11},
                                     "Usage: kelmor.ApplyShockWaveByCoord(<fTNTMass, afPos[3], fDetoTime, "
                                     "fSoundVel, fExpIndex, fx1, fx2, fy1, fy2, fz1, fz2>);\r\n"))
        return nullptr;
    double mass, pos[3], detoTime, soundVel, expIndex, x[2], y[2], z[2];
    // The chain stops at the first refusal, so errors come in argument order and the kernel sees
    // nothing until all eleven have been read. Mass, sound velocity and exponent must be above
    // zero, while the detonation time may be zero or negative. The position is one list argument,
    // which is why the box starts at index 5.
    if (!ReadPositive(call, 0, "fTNTMass", mass) ||
        !call.Read({List(1, "invalid afPos[3] argument.\n", pos, 3), Num(2, "fDetoTime", detoTime)}) ||
        !ReadPositive(call, 3, "fSoundVel", soundVel) || !ReadPositive(call, 4, "fExpIndex", expIndex) ||
        !call.Read({Num(5, "fx0", x[0]), Num(6, "fx1", x[1]), Num(7, "fy0", y[0]), Num(8, "fy1", y[1]),
                    Num(9, "fz0", z[0]), Num(10, "fz1", z[1])}))
        return nullptr;
    // Same ordering of the box as in SetSpringBoundByCoord, done before the load is set.
    SortPairs(x, y, z);
    SetShockWaveBound(mass, pos, detoTime, soundVel, expIndex, x, y, z);
    return nullptr;
}

}  // namespace kelmor
