// State commands: interface rebuild, stiffness matrices, initial state and stress clearing.
#include <string>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/blocks/element_matrices.h"
#include "kernel/conditions/initial_conditions.h"
#include "kernel/contacts/interfaces.h"

using namespace bkit;

namespace kelmor {

// The handlers here share one shape: build Call from argv and argc, stop if Enter or the argument
// count is refused, then make a single kernel call. They return nullptr on refusal and on success
// alike, so the return value does not tell the two apart.
BKIT_HANDLER(UpdateIFaceMesh) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: kelmor.UpdateIFaceMesh();\n")) return nullptr;
    Update_Mesh_After_Joint_Cutting();
    return nullptr;
}

BKIT_HANDLER(InitialBlockState) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: kelmor.InitialBlockState();\n")) return nullptr;
    Initial_Block_State();
    return nullptr;
}

BKIT_HANDLER(CalElemStiffMatrix) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: kelmor.CalElemStiffMatrix();\n")) return nullptr;
    Cal_Element_StiffnessMatrix();
    return nullptr;
}

BKIT_HANDLER(ClearStress) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: kelmor.ClearStress();\n")) return nullptr;
    Clear_Stress();
    return nullptr;
}

BKIT_HANDLER(ClearStressByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: kelmor.ClearStressByGroup(igroup);\n")) return nullptr;
    int32_t group;
    if (!call.Read(Int(0, "igroup", group))) return nullptr;
    // One kernel name serves three commands, and the argument list picks the form: nothing in
    // ClearStress, one group number here, eight values for the cylinder. Changing the type of
    // group could therefore change which form is called.
    Clear_Stress(group);
    return nullptr;
}

BKIT_HANDLER(ClearStressByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.ClearStressByCylinder(point1[3],point2[3],fRad1,fRad2);\n"))
        return nullptr;
    CylinderPoints c;
    // The order matters: the axis test reads points that exist only after a successful read, so a
    // failed read must leave first.
    if (!ReadCylinderPoints(call, c) || !CheckCylinderAxis(c.p1, c.p2)) return nullptr;
    Clear_Stress(c.p1[0], c.p1[1], c.p1[2], c.p2[0], c.p2[1], c.p2[2], c.r1, c.r2);
    return nullptr;
}

}  // namespace kelmor
