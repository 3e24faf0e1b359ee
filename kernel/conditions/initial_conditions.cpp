/*
 * Writes starting values into nodes, elements and springs, and resets stresses or failure records.
 * The box, group and selection entry points share one path: the type string becomes an InitType,
 * Before_Rebase runs ahead of the first write, then Init_Node or Init_Element_Stress evaluates the
 * linear field at each target. Stress types end in Finish_Stress, which reads the sub-cells and so
 * must follow the last element. Node types need no such closing step. The Clear_Stress overloads
 * and Initial_Block_State work apart from this path and differ in what they keep.
 */
#include "kernel/conditions/initial_conditions.h"

#include <cstring>
#include <unordered_set>
#include <utility>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/subcell_geometry.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "platform/numbers.h"

using conditions::Value_With_Gradient;

namespace {

// None stands for an unrecognised string; the entry points return on it before they write to a
// node or element.
enum class InitType { Velocity, Displace, PorePressure, Stress, ShearStress, None };

// The comparison is exact and case-sensitive, so "Stress" gives None.
InitType Match_Type(const char* type) {
    const char* t = type ? type : "";
    if (std::strcmp(t, "velocity") == 0) return InitType::Velocity;
    if (std::strcmp(t, "displace") == 0) return InitType::Displace;
    if (std::strcmp(t, "fpp") == 0) return InitType::PorePressure;
    if (std::strcmp(t, "stress") == 0) return InitType::Stress;
    if (std::strcmp(t, "tstress") == 0) return InitType::ShearStress;
    return InitType::None;
}

void Refuse_Type(const char* type) {
    Stop_Cal = 1;
    Kernel_MessageBox(
        tovrix::FormatC("Error. Only \"velocity\", \"displace\",\"fpp\", \"stress\" and \"tstress\" are "
                        "allowed to initialize. Now the type is \"%s\"\n",
                        type ? type : ""));
}

// Match_Type is silent, while this also raises Stop_Cal and shows the message, so it is called
// once per request and not once per element.
InitType Take_Type(const char* type) {
    const InitType t = Match_Type(type);
    if (t == InitType::None) Refuse_Type(type);
    return t;
}

bool Is_Node_Type(InitType t) {
    return t == InitType::Velocity || t == InitType::Displace || t == InitType::PorePressure;
}

// G is borrowed from the caller and must stay valid until the last target is written.
struct Initial {
    InitType type;
    double V[3];
    const double* G;
};

// A node type at the evaluation point X (read before any rebase).
// A large-displacement displacement rebases Coord0, from which faces without a record form
// their set-up geometry: they take a record first.
void Before_Rebase(const Initial& init) {
    // Must run before the first Init_Node of a request: that call moves Coord0 node by node, and a
    // face record formed midway would mix old and new reference coordinates.
    if (init.type == InitType::Displace && Large_Displace == 1) {
        Form_All_Face_Records();
        Note_Reference_Coords_Edited();
    }
}

void Init_Node(const Initial& init, BlockNode* n, const double* X) {
    double at[3] = {X[0], X[1], X[2]};
    double v[3];
    Value_With_Gradient(init.V, init.G, at, v);
    switch (init.type) {
        case InitType::Velocity:
            for (int c = 0; c < 3; ++c) n->Velocity()[c] = v[c];
            break;
        case InitType::PorePressure:
            // Pore pressure takes the first component of the value and drops the other two.
            n->PoreP() = v[0];
            break;
        case InitType::Displace:
            // The old displacement is banked before it is overwritten. With Coord0 10, Displace
            // 0.2 and Coord 10.2, NodeVec5 grows by 0.2, Coord0 becomes 10.2 and Displace then
            // takes the new value. Coord itself is not written.
            if (Large_Displace == 1)
                for (int c = 0; c < 3; ++c) {
                    n->NodeVec5[c] += n->Displace()[c];  // the accumulated displacement of rebases
                    n->Coord0[c] = n->Coord()[c];
                }
            for (int c = 0; c < 3; ++c) n->Displace()[c] = v[c];
            break;
        default:
            break;
    }
}

// Normal (stress) or shear (tstress) components at the element centroid and every sub-cell
// centroid.
void Init_Element_Stress(const Initial& init, BlockElement* e) {
    Settle_Nodal_Averages();  // the averages of before, as the nodes showed them
    // Only three of the six components are written, so "stress" followed by "tstress" on the same
    // elements builds a full stress state.
    const int first = init.type == InitType::Stress ? 0 : 3;
    double v[3];
    Value_With_Gradient(init.V, init.G, e->Centroid, v);
    for (int c = 0; c < 3; ++c) e->Stress[first + c] = v[c];
    const int vertices = e->Is2D() ? 3 : 4;
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        ElemSubCell& cell = e->SubCells[s];
        double centre[3] = {0.0, 0.0, 0.0};
        for (int k = 0; k < vertices; ++k)
            for (int c = 0; c < 3; ++c) centre[c] += e->Nodes[cell.Nodes[k]]->Coord()[c];
        // Each sub-cell gets the field at its own centre, not the element's value. With a slope of
        // 100 along y, a triangle with vertices at y = 0, 0 and 3 has its centre at 1 and gets V +
        // 100.
        for (double& x : centre) x /= vertices;
        Value_With_Gradient(init.V, init.G, centre, v);
        for (int c = 0; c < 3; ++c) cell.Stress[first + c] = v[c];
    }
}

// The own node's area share of a spring on its face.
double Spring_Area_Share(const ContactSpring* s) {
    // The stored share wins when the pointer is set; otherwise the node is looked up on the
    // spring's face. A node that is not on that face gives 0 and hence no traction.
    if (s->NodeArea) return *s->NodeArea;
    const ElemFace& face = s->Elem->Faces[s->Face];
    for (int32_t k = 0; k < face.NodeCount; ++k)
        if (s->Elem->Nodes[face.Nodes[k]] == s->Node) return face.NodeArea()[k];
    return 0.0;
}

// Every active spring takes the traction of its element's first sub-cell stress.
void Springs_From_Stress() {
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        // Springs skipped here keep the force or displacement they had.
        if (s->Active != 1 || !s->Elem || s->Elem->TotalSubCell < 1) continue;
        const double* st = s->Elem->SubCells[0].Stress;
        const double* n = s->Elem->Faces[s->Face].Normal();
        const double a = Spring_Area_Share(s);
        // Only the normal stress components enter. For a = 2, n = (1, 0, 0) and st[0] = -10 the
        // force is (-10, 0, 0).
        const double T[3] = {0.5 * a * n[0] * st[0], 0.5 * a * n[1] * st[1], 0.5 * a * n[2] * st[2]};
        if (Contact_Cal_Quantity != 1) {
            for (int c = 0; c < 3; ++c) s->Force[c] = T[c];
        } else if (s->TargetElem && s->TargetFace >= 0) {
            // In this mode the spring's state is its relative displacement, so the traction is
            // turned into the target face's frame (two tangents, then the normal) and divided by
            // the stiffness. A local normal force of -10 with Kn = 1000 gives NormalDisp = 0.01.
            // Springs without a target face are left as they are.
            double local[3];
            Mat3_Mul_Vec(&s->TargetElem->Faces[s->TargetFace].Frame()[0][0], T, local);
            s->ShearDisp1 = -local[0] / s->Ks;
            s->ShearDisp2 = -local[1] / s->Ks;
            s->NormalDisp = -local[2] / s->Kn;
        }
    }
}

// After stress types: "stress" renews the springs and the nodal averages; "tstress" the
// nodal averages when asked.
void Finish_Stress(InitType type, bool renewAfterShear) {
    // Of the callers only the box version passes true. After "tstress" by group or selection the
    // nodes keep the averages settled before the edit until something renews them.
    if (type == InitType::Stress) {
        Springs_From_Stress();
        Renew_Nodal_Strain_Stress();
    } else if (type == InitType::ShearStress && renewAfterShear) {
        Renew_Nodal_Strain_Stress();
    }
}

// Filter shared by the box, group and clearing functions; initial_by_sel does not apply it.
bool Live_With_Model(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0;
}

// The sub-cells' stresses and the element's own: the one stress point of Solid_Cal_Mode 2 is the
// element's, and in mode 1 the element's is the mean that a read between cycles reports.
void Zero_SubCell_Stress(BlockElement* e) {
    for (int32_t s = 0; s < e->TotalSubCell; ++s)
        for (double& x : e->SubCells[s].Stress) x = 0.0;
    for (double& x : e->Stress) x = 0.0;
}

// A node slot on an interface face may hold no spring, hence the null test. Only Force is cleared
// here; relative displacements are reset by Initial_Block_State.
void Zero_Interface_Spring_Forces(BlockElement* e) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        if (face.IfFree != 1) continue;
        for (int32_t k = 0; k < face.NodeCount; ++k)
            if (face.Springs()[k])
                for (double& x : face.Springs()[k]->Force) x = 0.0;
    }
}

// An initial condition that reaches no node or element says so: nothing was changed.
void Say_If_Nothing(long count) {
    if (count > 0) return;
    Message_Buffer += Kernel_Tr(
        "Warning! No node or element lies in the region of the initial condition: nothing was changed. Set "
        "it after the mesh is made.\r\n",
        "警告! 初始条件的范围内没有节点或单元：未修改任何数据。请在生成网格之后设置。\r\n");
    Flush_Message_To_Host();
}

}  // namespace

void initial(const char* type, double Vx, double Vy, double Vz, const char* /*gradLabel*/,
             const double grad[9], const char* /*regionLabel*/, char /*axis1*/, double low1, double up1,
             char /*axis2*/, double low2, double up2, char /*axis3*/, double low3, double up3) {
    const Initial init{Take_Type(type), {Vx, Vy, Vz}, grad};
    if (init.type == InitType::None) return;
    Before_Rebase(init);
    double lo[3] = {low1, low2, low3}, up[3] = {up1, up2, up3};
    // Swapped bounds are accepted: low 5 and up 2 become the range 2 to 5.
    for (int k = 0; k < 3; ++k)
        if (lo[k] > up[k]) std::swap(lo[k], up[k]);
    long count = 0;
    if (Is_Node_Type(init.type)) {
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            if (n->NeighborElemCount() >= 1 && conditions::In_Box_Inclusive(n->Coord0, lo, up)) {
                const double X[3] = {n->Coord0[0], n->Coord0[1], n->Coord0[2]};
                Init_Node(init, n, X);
                ++count;
            }
        Say_If_Nothing(count);
        return;
    }
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (Live_With_Model(e) && conditions::In_Box_Inclusive(e->Centroid, lo, up)) {
            Init_Element_Stress(init, e);
            ++count;
        }
    Say_If_Nothing(count);
    Finish_Stress(init.type, true);
}

void initial(const char* type, double Vx, double Vy, double Vz, const double grad[9], int groupLow,
             int groupUp) {
    Initial init{InitType::None, {Vx, Vy, Vz}, grad};
    bool tested = false;
    std::unordered_set<const BlockNode*> done;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        // Unlike the box bounds, the group bounds are not sorted, so groupLow 5 with groupUp 2
        // matches no element.
        if (!Live_With_Model(e) || e->Group < groupLow || e->Group > groupUp) continue;
        // The type is examined at the first matching element. With an empty range an unknown type
        // is therefore not refused, and only the warning at the end appears.
        if (!tested) {
            tested = true;
            init.type = Take_Type(type);
            if (init.type == InitType::None) return;
            Before_Rebase(init);
        }
        if (!Is_Node_Type(init.type)) {
            Init_Element_Stress(init, e);
            continue;
        }
        for (int32_t k = 0; k < e->TotalVertex; ++k) {
            BlockNode* n = e->Nodes[k];
            // Neighbouring elements share nodes, and each node may be written only once: under
            // Large_Displace a second visit would add the displacement just set to NodeVec5, so a
            // new 0.5 would be counted as past motion.
            if (!done.insert(n).second) continue;
            const double X[3] = {n->Coord0[0], n->Coord0[1], n->Coord0[2]};
            Init_Node(init, n, X);
        }
    }
    if (tested) Finish_Stress(init.type, false);
    Say_If_Nothing(tested ? 1 : 0);
}

void Clear_Stress(double x1, double y1, double z1, double x2, double y2, double z2, double r1, double r2) {
    const double p1[3] = {x1, y1, z1}, p2[3] = {x2, y2, z2};
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Live_With_Model(e) || !conditions::In_Cylinder(p1, p2, r1, r2, e->Centroid)) continue;
        Zero_SubCell_Stress(e);
        Zero_Interface_Spring_Forces(e);
    }
    // The averages are only marked pending, in contrast to Finish_Stress, which renews them at
    // once.
    Mark_Nodal_Averages_Pending();
}

void Clear_Stress() {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Live_With_Model(e)) continue;
        Zero_SubCell_Stress(e);
        Zero_Interface_Spring_Forces(e);
    }
    Mark_Nodal_Averages_Pending();
}

// Matches one group exactly, where the group version of initial takes a range.
void Clear_Stress(int group) {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Live_With_Model(e) || e->Group != group) continue;
        Zero_SubCell_Stress(e);
        Zero_Interface_Spring_Forces(e);
    }
    Mark_Nodal_Averages_Pending();
}

extern "C" {

int initial_by_sel(const char* type, double Vx, double Vy, double Vz, const double grad[9]) {
    const Initial init{Take_Type(type), {Vx, Vy, Vz}, grad};
    if (init.type == InitType::None) return -1;
    SelectionCopy sel;
    if (!Take_Current_Selection(sel)) return -1;
    if (sel.Type != Selection_Nodes && sel.Type != Selection_Faces && sel.Type != Selection_Elements) {
        Kernel_MessageBox("No such selection type, please check!");
        return -1;
    }
    // Placed after the last refusal, so a call that returns -1 has not touched the face records.
    Before_Rebase(init);
    const bool nodeType = Is_Node_Type(init.type);
    // Decides where the field is read. For a node with Coord0 10 and Coord 10.2, a displacement
    // set on elements uses 10, and the other cases use 10.2.
    const bool atInitial = sel.Type == Selection_Elements && init.type == InitType::Displace;
    std::unordered_set<const BlockNode*> done;
    auto node = [&](BlockNode* n) {
        // Same once-per-node rule as in the group version, since picked faces and elements share
        // nodes.
        if (!done.insert(n).second) return;
        const double* at = atInitial ? n->Coord0 : n->Coord();
        const double X[3] = {at[0], at[1], at[2]};
        Init_Node(init, n, X);
    };
    const std::size_t elemCount = Elem_Vector.size();
    for (const SelectionEntry& entry : sel.Entries) {
        // Entries index the dense Elem_Vector, not the list. One that points past its end, or at a
        // local node or face the element does not have, is skipped without a message, and the
        // result is still 0.
        if (entry.Elem >= elemCount) continue;
        BlockElement* e = Elem_Vector[entry.Elem];
        if (sel.Type == Selection_Nodes && (entry.Local < 0 || entry.Local >= e->TotalVertex)) continue;
        if (sel.Type == Selection_Faces && (entry.Local < 0 || entry.Local >= e->TotalFace)) continue;
        // A picked node or face stands for its whole element here. An element reached through
        // several entries is simply assigned the same stresses again.
        if (!nodeType) {
            Init_Element_Stress(init, e);
            continue;
        }
        if (sel.Type == Selection_Nodes) {
            node(e->Nodes[entry.Local]);
        } else if (sel.Type == Selection_Faces) {
            const ElemFace& face = e->Faces[entry.Local];
            for (int32_t k = 0; k < face.NodeCount; ++k) node(e->Nodes[face.Nodes[k]]);
        } else {
            for (int32_t k = 0; k < e->TotalVertex; ++k) node(e->Nodes[k]);
        }
    }
    Finish_Stress(init.type, false);
    return 0;
}

// Stresses, spring forces and node motion are kept, so the next stage starts from the loaded state
// with a blank failure history.
void Initial_Block_State() {
    Settle_Nodal_Averages();  // plastic strains are cleared below
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        e->State = 0;
        e->FailIter = -1;
        for (double& x : e->PlasticStrain) x = 0.0;
    }
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1) continue;
        s->BrokenTypeNow = 0;
        s->BrokenTypeInit = 0;
        s->BrokenIter = -1;
        s->CrackIter = -1;
        s->ShearDisp1 = 0.0;
        s->ShearDisp2 = 0.0;
        // With Contact_Cal_Quantity 1 the normal traction is held as NormalDisp, as
        // Springs_From_Stress stores it, so clearing it would drop the contact's normal load.
        if (Contact_Cal_Quantity != 1) s->NormalDisp = 0.0;
    }
}

}  // extern "C"
