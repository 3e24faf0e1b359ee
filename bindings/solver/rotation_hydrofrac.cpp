// Rotation conditions and simple hydraulic fracturing.
#include "bindings/solver/kelmor_methods.h"
#include "kernel/conditions/rotation_conditions.h"
#include "kernel/conditions/simple_hydro_frac.h"

using namespace bkit;

namespace kelmor {

// The handler has the same name as the kernel function it ends in. Inside namespace kelmor a plain
// call would find the handler itself, so the leading :: is needed to reach the kernel function.
BKIT_HANDLER(ApplyRotateCondition) {
    Call call(argv, argc);
    // A lower limit, not an exact count: arguments after the eighth are accepted and never read.
    // Each vector counts as one argument, so eight arguments carry 14 numbers.
    if (!call.Enter() ||
        !call.AtLeast(8,
                      "Usage: kelmor.ApplyRotateCondition(IDNo, fOrigin[3], fNormal[3], RotaVel, AxialVel, "
                      "GlobVel[3], GroupLow, GroupUp);\n"))
        return nullptr;
    int32_t id, groupLow, groupUp;
    double origin[3], normal[3], rotaVel, axialVel, globVel[3];
    if (!call.Read({Int(0, "IDNo", id), List(1, "invalid origin[3] argument.\n", origin, 3),
                    List(2, "invalid normal[3] argument.\n", normal, 3), Num(3, "RotaVel", rotaVel),
                    Num(4, "AxialVel", axialVel), List(5, "invalid afFire_Pos[3] argument.\n", globVel, 3),
                    Int(6, "grouplow", groupLow), Int(7, "GroupUp", groupUp)}))
        return nullptr;
    ::ApplyRotateCondition(id, origin, normal, rotaVel, axialVel, globVel, groupLow, groupUp);
    return nullptr;
}

// Unlike the rotation handler this one wants exactly six arguments, the centre being one list of
// three.
BKIT_HANDLER(SetSimpleHyFracPram) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6},
                    "Usage: kelmor.SetSimpleHyFracPram(IDNo,BoundType,fBoundV1,fBoundV2,fCent[3],IfCal);\n"))
        return nullptr;
    int32_t id, type;
    double v1, v2, centre[3];
    bool ifCal;
    if (!call.Read({Int(0, "IDNo", id), Int(1, "BoundType", type), Num(2, "fBoundV1", v1),
                    Num(3, "fBoundV2", v2), List(4, "invalid afFire_Pos[3] argument.\n", centre, 3),
                    Bool(5, "invalid IfCal argument.\r\n", ifCal)}))
        return nullptr;
    // The kernel takes the switch as an integer, so the script's boolean becomes 1 or 0 here.
    SetSimpleHydrFracPramSuper(id, type, v1, v2, centre, ifCal ? 1 : 0);
    return nullptr;
}

}  // namespace kelmor
