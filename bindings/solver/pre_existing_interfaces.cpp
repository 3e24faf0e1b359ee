// Pre-existing interfaces: marks interface springs as pre-existing joints, or clears the mark,
// by group pair, segment, friction angle, box, plane, face direction or hollow cylinder.
#include <string>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/contacts/interface_models.h"

using namespace bkit;

namespace kelmor {

namespace {

// iFlag (argument 0): any value other than 0 sets the mark.
bool ReadFlag(const Call& call, uint8_t& flag) {
    int32_t value;
    if (!call.Read(Int1(0, "iFlag", value))) return false;
    flag = value != 0 ? 1 : 0;
    return true;
}

// Numbers from argument 1 on, named in order; the first that is not a number raises its text
// and the kernel is not called (a text written to the output pane alone would let a script run
// past the refusal as if the marks had been set).
template <std::size_t N>
bool ReadNumbers(const Call& call, const char* const (&names)[N], double (&out)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (!call.Read(Num(static_cast<int>(i) + 1, names[i], out[i]))) return false;
    return true;
}
}  // namespace

BKIT_HANDLER(SetPreIFaceByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.SetPreIFaceByGroup( <iFlag, iGroup, jGroup>);\n"))
        return nullptr;
    uint8_t flag;
    int32_t g1, g2;
    if (!ReadFlag(call, flag) || !call.Read({Int1(1, "iGroup", g1), Int1(2, "jGroup", g2)})) return nullptr;
    RealJoint(flag, g1, g2);
    return nullptr;
}

BKIT_HANDLER(SetPreIFaceByLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: kelmor.SetPreIFaceByLine( <iFlag, fX0, fY0, fZ0, fX1, fY1, fZ1, fTol>);\n"))
        return nullptr;
    uint8_t flag;
    double v[7];
    if (!ReadFlag(call, flag) || !ReadNumbers(call, {"fX0", "fY0", "fZ0", "fX1", "fY1", "fZ1", "fTol"}, v))
        return nullptr;
    RealJoint_2CoordDist(flag, v, v + 3, v[6]);
    return nullptr;
}

BKIT_HANDLER(SetPreIFaceByFriction) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: kelmor.SetPreIFaceByFriction( <iFlag, fFricLow, fFricUp>);\n"))
        return nullptr;
    uint8_t flag;
    double v[2];
    if (!ReadFlag(call, flag) || !ReadNumbers(call, {"fFricLow", "fFricUp"}, v)) return nullptr;
    RealJoint(flag, v[0], v[1]);
    return nullptr;
}

BKIT_HANDLER(SetPreIFaceByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: kelmor.SetPreIFaceByCoord( <iFlag, x1, x2, y1, y2, z1, z2>);\n"))
        return nullptr;
    uint8_t flag;
    double v[6];
    if (!ReadFlag(call, flag) || !ReadNumbers(call, {"x1", "x2", "y1", "y2", "z1", "z2"}, v)) return nullptr;
    RealJoint(flag, v, v + 2, v + 4);
    return nullptr;
}

BKIT_HANDLER(SetPreIFaceByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: kelmor.SetPreIFaceByPlane( <iFlag, fCx, fCy, fCz, fNx, fNy, fNz, fTol>);\n"))
        return nullptr;
    uint8_t flag;
    double v[7];
    if (!ReadFlag(call, flag) || !ReadNumbers(call, {"fCx", "fCy", "fCz", "fNx", "fNy", "fNz", "fTol"}, v) ||
        !CheckNonZeroVector("(fNx, fNy, fNz)", v + 3))
        return nullptr;
    RealJoint(flag, v + 3, v, v[6]);
    return nullptr;
}

BKIT_HANDLER(SetPreIFaceByDirection) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5}, "Usage: kelmor.SetPreIFaceByDirection( <iFlag, fNx, fNy, fNz, fTol>);\n"))
        return nullptr;
    uint8_t flag;
    double v[4];
    if (!ReadFlag(call, flag) || !ReadNumbers(call, {"fNx", "fNy", "fNz", "fTol"}, v)) return nullptr;
    RealJoint(flag, v, v[3]);
    return nullptr;
}

BKIT_HANDLER(SetPreIFaceByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: kelmor.SetPreIFaceByCylinder( <iFlag, x0, y0, z0, x1, y1, z1, fRad1, fRad2>);\n"))
        return nullptr;
    uint8_t flag;
    double v[8];
    if (!ReadFlag(call, flag) ||
        !call.Read({Num(1, "x0", v[0]), Num(2, "y0", v[1]), Num(3, "z0", v[2]), Num(4, "x1", v[3]),
                    Num(5, "y1", v[4]), Num(6, "z1", v[5]), Num(7, "fRad1", v[6]), Num(8, "fRad2", v[7])}) ||
        !CheckCylinderAxis(v, v + 3))
        return nullptr;
    RealJoint(flag, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    return nullptr;
}

}  // namespace kelmor
