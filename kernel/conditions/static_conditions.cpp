/*
 * Writes fixed velocities and applied forces into block nodes, picked by a region, by an element
 * group with a box, or by the current selection. The entry points that take a type text turn it
 * into a Condition first and leave before touching a node when the type is refused. The apply
 * overloads differ only in the region test they hand to Apply_In_Region, while apply_byGrpAndCoord
 * and ApplyBySel walk elements themselves and end in the same three node writers. Velocities
 * overwrite and forces accumulate, so a repeated call doubles a force but not a velocity.
 * Reactions replace the applied force instead.
 */
#include "kernel/conditions/static_conditions.h"

#include <cstring>
#include <functional>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "platform/numbers.h"

using conditions::Value_With_Gradient;

namespace {

// None must not get past the entry points: Apply_In_Region treats whatever is neither FaceForce
// nor Velocity as a node force.
enum class ConditionType { Velocity, Force, FaceForce, None };

// The type, or None after the refusal (Stop_Cal set, message box).
ConditionType Take_Type(const char* type) {
    // A null type is read as an empty text, so it takes the refusal path below and strcmp never
    // sees a null pointer.
    const char* t = type ? type : "";
    if (std::strcmp(t, "velocity") == 0) return ConditionType::Velocity;
    if (std::strcmp(t, "force") == 0) return ConditionType::Force;
    if (std::strcmp(t, "face_force") == 0) return ConditionType::FaceForce;
    Stop_Cal = 1;
    Kernel_MessageBox(
        tovrix::FormatC("Error. Only \"velocity\", \"force\" and \"face_force\" are allowed to apply. Now "
                        "the type is \"%s\"\n",
                        t));
    return ConditionType::None;
}

// One request as the writers need it. It lives only for the call that builds it, so G can stay a
// borrowed pointer to the caller's gradient array.
struct Condition {
    ConditionType type;
    // The value at the coordinate origin; away from it the gradient term is added, so V alone is
    // the value everywhere only for a zero gradient.
    double V[3];
    const double* G;
    bool ifNormal;
};

// A component of 0 is held at zero, not left free: v = (0, 0, 1) also stops the node along x and
// y.
void Fix_Node_Velocity(BlockNode* n, const double v[3]) {
    for (int c = 0; c < 3; ++c) {
        n->IfFixVel()[c] = 1;
        n->FixedVel()[c] = v[c];
    }
}

// All three flags are raised even when a component of v is 0; the force adds to what earlier
// conditions left on the node.
void Add_Node_Force(BlockNode* n, const double v[3]) {
    for (int c = 0; c < 3; ++c) {
        n->IfApplyForce()[c] = 1;
        n->AppliedForce()[c] += v[c];
    }
}

// The traction v on one face node of area share a.
void Add_Face_Node_Traction(BlockNode* n, const double v[3], double a, const double normal[3],
                            bool ifNormal) {
    // Both the global and the normal form add to the force below, so the flags are raised before
    // the two part.
    for (int c = 0; c < 3; ++c) n->IfApplyForce()[c] = 1;
    if (!ifNormal) {
        for (int c = 0; c < 3; ++c) n->AppliedForce()[c] += v[c] * a;
        return;
    }
    // Only v[2] counts along the normal. With v[2] = -5, a = 2 and normal (0, 0, 1) the node gets
    // -10 along z, a push into the face.
    for (int c = 0; c < 3; ++c) n->AppliedForce()[c] += v[2] * a * normal[c];
    // The x and y values act only while the local direction is switched on; otherwise the normal
    // form ignores them.
    if (If_Local_Apply == 1) {
        double t2[3];
        Cross3(normal, Local_Apply_Dir, t2);
        for (int c = 0; c < 3; ++c) n->AppliedForce()[c] += v[0] * a * Local_Apply_Dir[c] + v[1] * a * t2[c];
    }
}

// A condition that reaches no node or face says so: nothing was changed. Before the mesh that is
// the cause; on a mesh the region missed every face centroid (faces) or every node.
void Say_If_Nothing(long count, bool faces) {
    if (count > 0) return;
    // An empty element list means there is no mesh yet, which explains the miss better than the
    // region does, so it is tested before the other two texts.
    if (!Elem_List.first)
        Message_Buffer += Kernel_Tr(
            "Warning! No node or face lies in the region of the condition: no node was changed. Apply it "
            "after "
            "the mesh is made.\r\n",
            "警告! 边界条件的范围内没有节点或面：未修改任何节点。请在生成网格之后施加。\r\n");
    else if (faces)
        Message_Buffer += Kernel_Tr(
            "Warning! No centroid of a boundary face lies in the region of the condition: no node was "
            "changed.\r\n",
            "警告! 边界条件的范围内没有边界面的形心：未修改任何节点。\r\n");
    else
        Message_Buffer += Kernel_Tr(
            "Warning! No node of a block element lies in the region of the condition: no node was "
            "changed.\r\n",
            "警告! 边界条件的范围内没有块体单元的节点：未修改任何节点。\r\n");
    Flush_Message_To_Host();
}

// Node conditions of the region overloads; "face_force" goes to the loadable faces.
void Apply_In_Region(const Condition& cond, const std::function<bool(const double*)>& inRegion) {
    double v[3];
    long count = 0;
    if (cond.type == ConditionType::FaceForce) {
        for (BlockElement* e = Elem_List.first; e; e = e->Next)
            for (int32_t f = 0; f < e->TotalFace; ++f) {
                // Tested before the region so that a face that cannot carry a load neither
                // receives one nor counts as a hit.
                if (!conditions::Face_Is_Loadable(e, f)) continue;
                const ElemFace& face = e->Faces[f];
                if (!inRegion(face.Centroid())) continue;
                // One value, taken at the centroid, serves the whole face; the nodes differ only
                // in their area share. ApplyBySel evaluates at each node instead, so the two can
                // differ under a gradient.
                Value_With_Gradient(cond.V, cond.G, face.Centroid(), v);
                // face.Nodes holds positions within the element, which e->Nodes turns into the
                // node itself.
                for (int32_t k = 0; k < face.NodeCount; ++k)
                    Add_Face_Node_Traction(e->Nodes[face.Nodes[k]], v, face.NodeArea()[k], face.Normal(),
                                           cond.ifNormal);
                ++count;
            }
        Say_If_Nothing(count, true);
        return;
    }
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        // Nodes that belong to no element are passed over and do not count, so a region holding
        // only such nodes still gives the warning.
        if (n->NeighborElemCount() < 1 || !inRegion(n->Coord())) continue;
        Value_With_Gradient(cond.V, cond.G, n->Coord(), v);
        if (cond.type == ConditionType::Velocity)
            Fix_Node_Velocity(n, v);
        else
            Add_Node_Force(n, v);
        ++count;
    }
    Say_If_Nothing(count, false);
}

}  // namespace

void apply(const char* type, double Vx, double Vy, double Vz, const double centre[3], double r1, double r2,
           const double grad[9], bool ifNormal) {
    const Condition cond{Take_Type(type), {Vx, Vy, Vz}, grad, ifNormal};
    if (cond.type == ConditionType::None) return;
    // The test captures the arguments by reference, which holds because Apply_In_Region calls it
    // only before returning.
    Apply_In_Region(cond, [&](const double* p) { return conditions::In_Sphere_Shell(p, centre, r1, r2); });
}

void apply(const char* type, double Vx, double Vy, double Vz, double x0, double x1, double y0, double y1,
           double z0, double z1, const double grad[9], bool ifNormal) {
    const Condition cond{Take_Type(type), {Vx, Vy, Vz}, grad, ifNormal};
    if (cond.type == ConditionType::None) return;
    // The limits are not sorted: x0 = 5 with x1 = 1 gives a box that holds no point, and the call
    // ends in the warning.
    const double lo[3] = {x0, y0, z0}, up[3] = {x1, y1, z1};
    Apply_In_Region(cond, [&](const double* p) { return conditions::In_Box_Inclusive(p, lo, up); });
}

void apply(const char* type, double Vx, double Vy, double Vz, const double normal[3], const double origin[3],
           const double grad[9], double tolerance, bool ifNormal) {
    const Condition cond{Take_Type(type), {Vx, Vy, Vz}, grad, ifNormal};
    if (cond.type == ConditionType::None) return;
    Apply_In_Region(
        cond, [&](const double* p) { return conditions::Near_Plane_Strict(p, normal, origin, tolerance); });
}

void apply(const char* type, double Vx, double Vy, double Vz, double x1, double y1, double z1, double x2,
           double y2, double z2, double r1, double r2, const double grad[9], bool ifNormal) {
    const Condition cond{Take_Type(type), {Vx, Vy, Vz}, grad, ifNormal};
    if (cond.type == ConditionType::None) return;
    const double p1[3] = {x1, y1, z1}, p2[3] = {x2, y2, z2};
    Apply_In_Region(cond, [&](const double* p) { return conditions::In_Cylinder(p1, p2, r1, r2, p); });
}

extern "C" {

void apply_byGrpAndCoord(const char* type, double Vx, double Vy, double Vz, int groupLow, int groupUp,
                         const double xRange[2], const double yRange[2], const double zRange[2],
                         const double grad[9], bool ifNormal) {
    const Condition cond{Take_Type(type), {Vx, Vy, Vz}, grad, ifNormal};
    if (cond.type == ConditionType::None) return;
    const double lo[3] = {xRange[0], yRange[0], zRange[0]}, up[3] = {xRange[1], yRange[1], zRange[1]};
    double v[3];
    long count = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        // Both group limits are included, so groupLow = groupUp = 3 picks group 3 alone, and a low
        // limit above the upper one picks nothing.
        if (e->Group < groupLow || e->Group > groupUp) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            if (!conditions::Face_Is_Loadable(e, f)) continue;
            const ElemFace& face = e->Faces[f];
            if (!conditions::In_Box_Inclusive(face.Centroid(), lo, up)) continue;
            // Counts faces for all three types, which is why the warning at the end speaks of face
            // centroids even for a velocity.
            ++count;
            Value_With_Gradient(cond.V, cond.G, face.Centroid(), v);
            // A node is written once for each matching face it belongs to. For "force" that adds
            // up: a node on three matching faces with v = 10 ends with 30. For "velocity" the last
            // face visited decides the value.
            for (int32_t k = 0; k < face.NodeCount; ++k) {
                BlockNode* n = e->Nodes[face.Nodes[k]];
                if (cond.type == ConditionType::Velocity)
                    Fix_Node_Velocity(n, v);
                else if (cond.type == ConditionType::Force)
                    Add_Node_Force(n, v);
                else
                    Add_Face_Node_Traction(n, v, face.NodeArea()[k], face.Normal(), cond.ifNormal);
            }
        }
    }
    Say_If_Nothing(count, true);
}

int ApplyBySel(const char* type, double Vx, double Vy, double Vz, const double grad[9], bool ifNormal) {
    const Condition cond{Take_Type(type), {Vx, Vy, Vz}, grad, ifNormal};
    if (cond.type == ConditionType::None) return -1;
    SelectionCopy sel;
    // Nothing has been written to a node yet, so -1 here leaves the model as it was.
    if (!Take_Current_Selection(sel)) return -1;
    const std::size_t elemCount = Elem_Vector.size();
    double v[3];
    if (cond.type == ConditionType::FaceForce) {
        if (sel.Type != Selection_Faces) {
            Kernel_MessageBox("Only FACE selection type is valid for static boundary of face_force!");
            return -1;
        }
        for (const SelectionEntry& entry : sel.Entries) {
            // An entry that points past the end of Elem_Vector is skipped rather than refused; the
            // rest of the selection is still applied and the result stays 0.
            if (entry.Elem >= elemCount) continue;
            BlockElement* e = Elem_Vector[entry.Elem];
            if (entry.Local < 0 || entry.Local >= e->TotalFace) continue;
            const ElemFace& face = e->Faces[entry.Local];
            for (int32_t k = 0; k < face.NodeCount; ++k) {
                BlockNode* n = e->Nodes[face.Nodes[k]];
                // The value is taken at the node, so under a gradient the nodes of one face carry
                // different tractions.
                Value_With_Gradient(cond.V, cond.G, n->Coord(), v);
                Add_Face_Node_Traction(n, v, face.NodeArea()[k], face.Normal(), cond.ifNormal);
            }
        }
        return 0;
    }
    // Checked before the loop because its last branch takes whatever is neither nodes nor faces as
    // whole elements.
    if (sel.Type != Selection_Nodes && sel.Type != Selection_Faces && sel.Type != Selection_Elements) {
        Kernel_MessageBox("No such selection type, please check!");
        return -1;
    }
    // Runs once per visit, not once per node: a node shared by two selected elements gets a
    // "force" twice, while a "velocity" is just written again with the same value.
    auto act = [&](BlockNode* n) {
        Value_With_Gradient(cond.V, cond.G, n->Coord(), v);
        if (cond.type == ConditionType::Velocity)
            Fix_Node_Velocity(n, v);
        else
            Add_Node_Force(n, v);
    };
    for (const SelectionEntry& entry : sel.Entries) {
        if (entry.Elem >= elemCount) continue;
        BlockElement* e = Elem_Vector[entry.Elem];
        // Local is a vertex number for a node selection and a face number for a face selection;
        // for an element selection it is not read. The range test differs accordingly.
        if (sel.Type == Selection_Nodes) {
            if (entry.Local >= 0 && entry.Local < e->TotalVertex) act(e->Nodes[entry.Local]);
        } else if (sel.Type == Selection_Faces) {
            if (entry.Local < 0 || entry.Local >= e->TotalFace) continue;
            const ElemFace& face = e->Faces[entry.Local];
            for (int32_t k = 0; k < face.NodeCount; ++k) act(e->Nodes[face.Nodes[k]]);
        } else {
            for (int32_t k = 0; k < e->TotalVertex; ++k) act(e->Nodes[k]);
        }
    }
    return 0;
}

void ApplyReactForceByCoordKernel(const char* direction, double x0, double x1, double y0, double y1,
                                  double z0, double z1) {
    bool comp[3];
    // The direction is parsed before the loop, so a refused text changes no node.
    if (!conditions::Parse_Direction(direction, comp)) {
        conditions::Show_Direction_Refusal();
        return;
    }
    const double lo[3] = {x0, y0, z0}, up[3] = {x1, y1, z1};
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        if (!conditions::In_Box_Inclusive(n->Coord(), lo, up)) continue;
        for (int c = 0; c < 3; ++c)
            if (comp[c]) {
                n->IfApplyForce()[c] = 1;
                // Assigned, not added: whatever force the named component carried before is
                // dropped, and the other components keep theirs. With InternalForceShow 120 and
                // GravityForce -30 the applied force becomes 150.
                n->AppliedForce()[c] = n->InternalForceShow()[c] - n->GravityForce()[c];
            }
    }
}

}  // extern "C"
