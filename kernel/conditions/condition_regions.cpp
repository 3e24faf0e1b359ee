/*
 * Answers the yes-or-no questions by which condition commands choose points and faces, and sends
 * their texts to the host. The face tests build on each other and read neighbour links and the
 * first spring slot, without changing the model.
 */
#include "kernel/conditions/condition_regions.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/state.h"

namespace conditions {

bool Parse_Direction(const char* text, bool components[3]) {
    if (!text) return false;
    // Letters are collected locally first, so a bad character late in the text cannot leave a
    // half-written result. An empty text succeeds with no component named.
    bool named[3] = {false, false, false};
    for (const char* c = text; *c; ++c) {
        switch (*c) {
            case 'x':
                named[0] = true;
                break;
            case 'y':
                named[1] = true;
                break;
            case 'z':
                named[2] = true;
                break;
            default:
                return false;
        }
    }
    for (int k = 0; k < 3; ++k) components[k] = named[k];
    return true;
}

void Show_Direction_Refusal() {
    Kernel_MessageBox("Only \"x\", \"y\", \"z\" or their combination is allowed.");
}

bool In_Sphere_Shell(const double p[3], const double centre[3], double r1, double r2) {
    const double d = Distance3(p, centre);
    return r1 <= d && d <= r2;
}

bool In_Cylinder(const double p1[3], const double p2[3], double r1, double r2, const double p[3]) {
    return Is_Point_In_Cylinder(p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], r1, r2, p[0], p[1], p[2]);
}

bool Face_Is_Free(const ElemFace& face) {
    // Both links must be unset. A face with just one of them set is neither free nor counted as
    // having a neighbour.
    return face.NeighborElem == nullptr && face.NeighborFace == -1;
}

bool Face_Has_Neighbour(const ElemFace& face) {
    return face.NeighborElem != nullptr && face.NeighborFace != -1;
}

bool Face_Is_Free_Unjoined(const ElemFace& face) {
    return Face_Is_Free(face) && (!face.Springs()[0] || face.Springs()[0]->InContact != 1);
}
bool Face_Is_Loadable(const BlockElement* elem, int32_t f) {
    // The caller must pass a non-null element and a valid face number, since neither is checked.
    if (elem->IfUsed != 1 || elem->Model == 0) return false;
    const ElemFace& face = elem->Faces[f];
    const ContactSpring* spring = face.Springs()[0];
    // Once a spring exists, the neighbour links no longer matter and the spring alone decides.
    if (!spring) return Face_Is_Free(face) || (face.NeighborElem && face.NeighborElem->Model == 0);
    if (spring->InContact != 1 || spring->RealJointFlag == 1) return true;
    // A working link that is not a real joint blocks loading unless its target is missing or has
    // model 0.
    return !spring->TargetElem || spring->TargetElem->Model == 0;
}

void Report_Progress(const std::string& text) {
    Message_Buffer += text;
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
}

}  // namespace conditions
