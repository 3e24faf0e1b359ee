/*
 * Fixes and releases the velocity of nodes, axis by axis, by writing the IfFixVel flag and the
 * FixedVel value stored on each node. The fix and free overloads share one path: read the
 * direction letters, build a region test, then let For_Each_Node walk Node_List and apply Fix_Node
 * or Free_Node. The exported functions choose nodes in other ways: through element faces, through
 * the current selection, or in FixAuto from the shape of the model. Input is checked before the
 * first node is written, so a refused call changes nothing.
 */
#include "kernel/conditions/velocity_fixity.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/core/host_output.h"
#include "kernel/core/state.h"

using conditions::Parse_Direction;

namespace {

// Axes not chosen in comp keep their state, so calls for different axes add up. Repeating a call
// on one node has no further effect, which lets the face loops below visit shared nodes many
// times.
inline void Fix_Node(BlockNode* n, const bool comp[3], double value) {
    for (int c = 0; c < 3; ++c)
        if (comp[c]) {
            n->IfFixVel()[c] = 1;
            n->FixedVel()[c] = value;
        }
}

// Clears the flag only. FixedVel and the current velocity stay as they are, unlike the release in
// FixBySel.
inline void Free_Node(BlockNode* n, const bool comp[3]) {
    for (int c = 0; c < 3; ++c)
        if (comp[c]) n->IfFixVel()[c] = 0;
}

// The direction letters, or false after the refusal message.
bool Take_Direction(const char* direction, bool comp[3]) {
    if (Parse_Direction(direction, comp)) return true;
    conditions::Show_Direction_Refusal();
    return false;
}

// Axis index of a region axis text; another text shows the message and gives -1 (nothing is
// changed).
int Region_Axis(const char* regionAxis, const char* refusal) {
    // The null test must come before strcmp. The whole text has to match, so "xy" or "X" is
    // refused.
    if (regionAxis && std::strcmp(regionAxis, "x") == 0) return 0;
    if (regionAxis && std::strcmp(regionAxis, "y") == 0) return 1;
    if (regionAxis && std::strcmp(regionAxis, "z") == 0) return 2;
    Kernel_MessageBox(refusal);
    return -1;
}

// A fixity or release whose region holds no node says so: nothing was changed.
void Say_If_No_Node(long count) {
    if (count > 0) return;
    Message_Buffer += "Warning! No node lies in the region of the velocity fixity: no node was changed.\r\n";
    Flush_Message_To_Host();
}

// The region test runs on each node right before the action, in list order. The action must not
// unlink the node, because Next is read after it.
template <class Test, class Act>
void For_Each_Node(Test inRegion, Act act) {
    long count = 0;
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (inRegion(n)) {
            act(n);
            ++count;
        }
    Say_If_No_Node(count);
}

// Does not refuse anything: a letter other than x or y counts as z.
int Axis_Of_Letter(char letter) {
    return letter == 'x' ? 0 : letter == 'y' ? 1 : 2;
}

constexpr tovrix::TextPair Fix_Axis_Refusal = {
    "The range direction of a displacement fixity can only be the string \"x\", \"y\" or \"z\"!",
    "位移约束的范围控制方向只能为字符串\"x\"、\"y\"、\"z\"!"};
constexpr tovrix::TextPair Free_Axis_Refusal = {
    "The range direction of a displacement release can only be the string \"x\", \"y\" or \"z\"!",
    "位移解除约束的范围控制方向只能为字符串\"x\"、\"y\"、\"z\"!"};

// The nodes a selection entry names: one node of a node set, all nodes of a face or element.
// Entries out of range name nothing.
template <class Act>
bool For_Each_Selected_Node(const SelectionCopy& sel, Act act) {
    // Works on a copy of the selection and does not remove repeats: a node shared by two selected
    // faces is passed to act twice. The action therefore has to give the same result when
    // repeated.
    const std::size_t elemCount = Elem_Vector.size();
    for (const SelectionEntry& entry : sel.Entries) {
        if (entry.Elem >= elemCount) continue;
        BlockElement* e = Elem_Vector[entry.Elem];
        switch (sel.Type) {
            case Selection_Nodes:
                if (entry.Local < 0 || entry.Local >= e->TotalVertex) continue;
                act(e->Nodes[entry.Local]);
                break;
            case Selection_Faces: {
                // For a face set Local is a face number, for a node set a vertex number, so each
                // case checks it against its own limit. For an element set it is not read.
                if (entry.Local < 0 || entry.Local >= e->TotalFace) continue;
                const ElemFace& face = e->Faces[entry.Local];
                for (int32_t k = 0; k < face.NodeCount; ++k) act(e->Nodes[face.Nodes[k]]);
                break;
            }
            case Selection_Elements:
                for (int32_t k = 0; k < e->TotalVertex; ++k) act(e->Nodes[k]);
                break;
            default:
                // FixBySel checks the type beforehand and can therefore ignore the result.
                return false;
        }
    }
    return true;
}

}  // namespace

// The fix and free overloads stand outside the extern "C" block because functions with C linkage
// cannot be overloaded. This one takes three ranges, each with its own axis letter.
void fix(const char* direction, double value, const char* /*regionLabel*/, char axis1, double low1,
         double up1, char axis2, double low2, double up2, char axis3, double low3, double up3) {
    bool comp[3];
    if (!Take_Direction(direction, comp)) return;
    // The ranges may come in any order: axis1 = 'z' with 0 to 5 limits Coord0[2]. If a letter is
    // repeated, as in 'x', 'x', 'y', both x ranges must hold and z is not limited.
    const int axis[3] = {Axis_Of_Letter(axis1), Axis_Of_Letter(axis2), Axis_Of_Letter(axis3)};
    double lo[3] = {low1, low2, low3}, up[3] = {up1, up2, up3};
    // Reversed limits are put in order here, so 10 to 2 works as 2 to 10.
    for (int k = 0; k < 3; ++k)
        if (lo[k] > up[k]) std::swap(lo[k], up[k]);
    For_Each_Node(
        [&](const BlockNode* n) {
            for (int k = 0; k < 3; ++k) {
                // This region is tested on Coord0, while the cylinder, plane and single-axis
                // overloads test Coord().
                const double x = n->Coord0[axis[k]];
                if (!(lo[k] <= x && x <= up[k])) return false;
            }
            return true;
        },
        [&](BlockNode* n) { Fix_Node(n, comp, value); });
}

void fix(const char* direction, double value, double x1, double y1, double z1, double x2, double y2,
         double z2, double r1, double r2) {
    bool comp[3];
    if (!Take_Direction(direction, comp)) return;
    const double p1[3] = {x1, y1, z1}, p2[3] = {x2, y2, z2};
    For_Each_Node([&](const BlockNode* n) { return conditions::In_Cylinder(p1, p2, r1, r2, n->Coord()); },
                  [&](BlockNode* n) { Fix_Node(n, comp, value); });
}

// Picks nodes near the plane through origin with the given normal. The comparison is strict, so a
// node exactly at the tolerance is left out.
void fix(const char* direction, double value, const double normal[3], const double origin[3],
         double tolerance) {
    bool comp[3];
    if (!Take_Direction(direction, comp)) return;
    For_Each_Node(
        [&](const BlockNode* n) {
            return conditions::Near_Plane_Strict(n->Coord(), normal, origin, tolerance);
        },
        [&](BlockNode* n) { Fix_Node(n, comp, value); });
}

void fix(const char* direction, double value, const char* regionAxis, double low, double up) {
    bool comp[3];
    if (!Take_Direction(direction, comp)) return;
    // Direction and axis are both checked before the walk starts, so a wrong text in either leaves
    // the nodes untouched.
    const int axis = Region_Axis(regionAxis, Kernel_Tr(Fix_Axis_Refusal));
    if (axis < 0) return;
    // Both limits are included, but they are not sorted here: low above up matches no node and
    // leads to the warning.
    For_Each_Node([&](const BlockNode* n) { return low <= n->Coord()[axis] && n->Coord()[axis] <= up; },
                  [&](BlockNode* n) { Fix_Node(n, comp, value); });
}

void free(const char* direction, const char* /*regionLabel*/, char /*axis1*/, double low1, double up1,
          char /*axis2*/, double low2, double up2, char /*axis3*/, double low3, double up3) {
    bool comp[3];
    if (!Take_Direction(direction, comp)) return;
    const double lo[3] = {low1, low2, low3}, up[3] = {up1, up2, up3};
    For_Each_Node([&](const BlockNode* n) { return conditions::In_Box_Inclusive(n->Coord0, lo, up); },
                  [&](BlockNode* n) { Free_Node(n, comp); });
}

// Uses the same region test as the cylinder form of fix, so equal arguments release the nodes
// which that call fixed, as long as they have not moved in between.
void free(const char* direction, double x1, double y1, double z1, double x2, double y2, double z2, double r1,
          double r2) {
    bool comp[3];
    if (!Take_Direction(direction, comp)) return;
    const double p1[3] = {x1, y1, z1}, p2[3] = {x2, y2, z2};
    For_Each_Node([&](const BlockNode* n) { return conditions::In_Cylinder(p1, p2, r1, r2, n->Coord()); },
                  [&](BlockNode* n) { Free_Node(n, comp); });
}

void free(const char* direction, const double normal[3], const double origin[3], double tolerance) {
    bool comp[3];
    if (!Take_Direction(direction, comp)) return;
    For_Each_Node(
        [&](const BlockNode* n) {
            return conditions::Near_Plane_Strict(n->Coord(), normal, origin, tolerance);
        },
        [&](BlockNode* n) { Free_Node(n, comp); });
}

void free(const char* direction, const char* regionAxis, double low, double up) {
    bool comp[3];
    if (!Take_Direction(direction, comp)) return;
    const int axis = Region_Axis(regionAxis, Kernel_Tr(Free_Axis_Refusal));
    if (axis < 0) return;
    For_Each_Node([&](const BlockNode* n) { return low <= n->Coord()[axis] && n->Coord()[axis] <= up; },
                  [&](BlockNode* n) { Free_Node(n, comp); });
}

extern "C" {

void fix_by_group(const char* direction, double value, int group1, int group2) {
    bool comp[3];
    if (!Take_Direction(direction, comp)) return;
    long faces = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Model == 0) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            bool chosen;
            // Asked first because NeighborElem is only followed for a face that has a neighbour.
            if (conditions::Face_Has_Neighbour(face))
                chosen = e->Group == group1 && face.NeighborElem->Group == group2;
            else
                chosen = e->Group == group1 && (group2 == group1 || group2 == 0);
            if (!chosen) continue;
            for (int32_t k = 0; k < face.NodeCount; ++k) Fix_Node(e->Nodes[face.Nodes[k]], comp, value);
            ++faces;
        }
    }
    // The count is of faces here, which is enough to tell whether anything was chosen.
    Say_If_No_Node(faces);
}

void fix_doundary(const char* direction, double value, const double xRange[2], const double yRange[2],
                  const double zRange[2]) {
    bool comp[3];
    if (!Take_Direction(direction, comp)) return;
    const double lo[3] = {xRange[0], yRange[0], zRange[0]}, up[3] = {xRange[1], yRange[1], zRange[1]};
    long faces = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Model == 0) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            // The centroid decides for the whole face: once it lies in the box, all nodes of the
            // face are fixed, including those outside the box.
            const ElemFace& face = e->Faces[f];
            if (!conditions::Face_Is_Free(face) || !conditions::In_Box_Inclusive(face.Centroid(), lo, up))
                continue;
            for (int32_t k = 0; k < face.NodeCount; ++k) Fix_Node(e->Nodes[face.Nodes[k]], comp, value);
            ++faces;
        }
    }
    Say_If_No_Node(faces);
}

int FixBySel(int xFlag, int yFlag, int zFlag, double xValue, double yValue, double zValue) {
    SelectionCopy sel;
    if (!Take_Current_Selection(sel)) return -1;
    // An unknown type is refused here, before the walk, so that no node is changed.
    if (sel.Type != Selection_Nodes && sel.Type != Selection_Faces && sel.Type != Selection_Elements) {
        Kernel_MessageBox("No such selection type, please check!");
        return -1;
    }
    const int flag[3] = {xFlag, yFlag, zFlag};
    const double v[3] = {xValue, yValue, zValue};
    For_Each_Selected_Node(sel, [&](BlockNode* n) {
        for (int c = 0; c < 3; ++c) {
            // Each axis has its own flag: 1 fixes it at the value, -1 releases it, and other
            // numbers leave it alone. Flags (1, 0, -1) with values (0, 9, 2) fix x at 0, ignore
            // the 9 and let z go on freely with velocity 2.
            if (flag[c] == 1) {
                n->FixedVel()[c] = v[c];
                n->IfFixVel()[c] = 1;
            } else if (flag[c] == -1) {
                // A release gives the node its starting velocity and also resets FixedVel, so no
                // old value is left behind.
                n->Velocity()[c] = v[c];
                n->IfFixVel()[c] = 0;
                n->FixedVel()[c] = 0.0;
            }
        }
    });
    return 0;
}

// Finds the bottom and the sides of the model by the z part of the face normals and fixes them at
// zero. Marks are gathered in a local array first and nodes are written in the last loop, so a
// return of -1 leaves the model unchanged.
int FixAuto(double tolerance) {
    const std::size_t nodeCount = Node_Vector.size();
    std::vector<uint8_t> mark(nodeCount, 0);  // 0 none, 1 bottom, 2 side, 3 both
    // Turns a node into its place in mark, or -1 if its Id lies outside 1 to nodeCount. The last
    // loop needs Node_Vector to be in Id order, since it reads the marks by position.
    auto slot = [&](const BlockNode* n) -> long long {
        return n->Id >= 1 && static_cast<std::size_t>(n->Id) <= nodeCount ? n->Id - 1 : -1;
    };
    for (BlockElement* e : Elem_Vector) {
        if (e->Model == 0 || e->IfQuietBound == 1) continue;  // free-field column elements
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (!conditions::Face_Is_Free(face)) continue;
            if (face.IfFree == 1) {
                // One spring in contact is enough to treat the face as joined to another block and
                // not as outer boundary. Spring pointers can be null and are tested before use.
                bool linked = false;
                for (int32_t k = 0; k < face.NodeCount; ++k)
                    if (face.Springs()[k] && face.Springs()[k]->InContact == 1) linked = true;
                if (linked) continue;
            }
            const double nz = face.Normal()[2];
            // With tolerance 0.1, a face is bottom for nz <= -0.9 and side for |nz| <= 0.1; a top
            // face with nz = 1 is neither. From 0.5 upwards the two bands meet, and a face with nz
            // = -0.5 is then both.
            const bool bottom = nz <= tolerance - 1.0;
            const bool side = (nz < 0 ? -nz : nz) <= tolerance;
            for (int32_t k = 0; k < face.NodeCount; ++k) {
                const BlockNode* n = e->Nodes[face.Nodes[k]];
                const long long i = slot(n);
                if (bottom) {
                    if (i < 0) {
                        Kernel_MessageBox("Node number mismatch 1.");
                        return -1;
                    }
                    // The marks combine like bits: 2 becomes 3, 0 becomes 1, and 1 or 3 stay. A
                    // node on the lower edge of a side thus ends at 3 in whichever order its faces
                    // come.
                    mark[i] = mark[i] == 2 ? 3 : mark[i] == 0 ? 1 : mark[i];
                }
                if (side) {
                    if (i < 0) {
                        Kernel_MessageBox("Node number mismatch 2.");
                        return -1;
                    }
                    mark[i] = mark[i] == 1 ? 3 : mark[i] == 0 ? 2 : mark[i];
                }
            }
        }
    }
    // Passes marks on to nodes that contact springs tie to a marked node. It repeats because a
    // chain can run against the list order: if B to C is listed before A to B, C gets its mark in
    // the second pass. Each change fills a zero mark, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
            if (s->Active != 1 || s->InContact != 1 || !s->TargetElem || s->TargetFace < 0) continue;
            const long long own = slot(s->Node);
            if (own < 0) {
                Kernel_MessageBox("Node number mismatch 3.");
                return -1;
            }
            if (mark[own] < 1) continue;
            const ElemFace& target = s->TargetElem->Faces[s->TargetFace];
            for (int32_t k = 0; k < target.NodeCount; ++k) {
                // A weight above 0.99 means the spring's node sits practically on this one target
                // node. A node halfway along an edge, with weights of 0.5 and 0.5, passes nothing
                // on.
                if (!(s->Weights[k] > 0.99)) continue;
                const long long i = slot(s->TargetElem->Nodes[target.Nodes[k]]);
                if (i < 0) {
                    Kernel_MessageBox("Node number mismatch 4.");
                    return -1;
                }
                // Only unmarked nodes take a mark, so those found from their own faces keep
                // theirs.
                if (mark[i] == 0) {
                    mark[i] = mark[own];
                    changed = true;
                }
            }
        }
    }
    // Bottom nodes are held in z and can slide in x and y; side nodes are held in x and y and can
    // settle in z. Nodes on both are held in all three.
    const bool bottomAxes[3] = {false, false, true}, sideAxes[3] = {true, true, false},
               allAxes[3] = {true, true, true};
    std::size_t fixed = 0;
    for (std::size_t i = 0; i < nodeCount; ++i) {
        if (mark[i] == 1) Fix_Node(Node_Vector[i], bottomAxes, 0.0);
        if (mark[i] == 2) Fix_Node(Node_Vector[i], sideAxes, 0.0);
        if (mark[i] == 3) Fix_Node(Node_Vector[i], allAxes, 0.0);
        if (mark[i] != 0) ++fixed;
    }
    // Finding nothing gives a warning and still returns 0; -1 is kept for node numbers that do not
    // fit.
    if (fixed == 0) {
        Message_Buffer += Kernel_Tr(
            "Warning! No free bottom or side face lies within the tolerance: no node was fixed.\r\n",
            "警告! 容差内没有自由的底面或侧面: 未约束任何节点。\r\n");
        Flush_Message_To_Host();
        return 0;
    }
    Set_String_To_Host("The bottom and surrounding boundaries are applied successfully!");
    return 0;
}

}  // extern "C"
