/*
 * Moves nodes of an existing mesh, either by one map over a group range (turn, shift, zoom,
 * shrink) or by random offsets, and then rebuilds what depends on the coordinates. The map edits
 * hand a placement rule to Transform_Range, which also clears the nodes' motion and releases the
 * springs on or bound to the edited elements. The random edits shift nodes through Perturb, which
 * leaves displacement and velocity alone. Both routes end in Refresh_Geometry, and arguments are
 * checked before any node moves.
 */
#include "kernel/setup/grid_edits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/subcell_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_search.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/random.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

namespace {

// Stops at the first value that is NaN or infinite, so a bad call shows one message; the callers
// then return with the mesh untouched.
bool All_Finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) {
            Kernel_MessageBox("Error! The arguments of the grid edit should be finite numbers.");
            return false;
        }
    return true;
}

// The geometry that depends on the coordinates, in the order the edits need it.
void Refresh_Geometry() {
    Renew_All_Element_Centroid_And_Faces();
    Cal_All_Element_Face_NodeArea();
    Cal_All_Element_Volume_And_NodeWeight();
    Cal_Min_Max_Block_Length();
    ResetElemCellKernel();
    SearchSpringPotentialElems();
    // Sub-cell geometry is renewed here only in this solid mode, and only for live elements with a
    // model. Pyramids take neither branch, so they fall under the note after the loop.
    if (Solid_Cal_Mode == 1)
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            if (e->IfUsed != 1 || e->Model == Model_None) continue;
            if (e->ElemType == ElemType_Triangle || e->ElemType == ElemType_Quad) {
                for (int32_t s = 0; s < e->TotalSubCell; ++s) Renew_SubCell_Geometry_Tri(e, s);
            } else if (e->ElemType != ElemType_Pyramid) {
                for (int32_t s = 0; s < e->TotalSubCell; ++s) Renew_SubCell_Geometry_Tet(e, s);
            }
        }
    // The coordinates moved: the elements whose sub-cells were not renewed lose the Ref bit.
    Note_Reference_Coords_Edited();
    // The mesh is handed over again only while no results are published; after that
    // Transform_Range records its moves in NodeVec5.
    if (!ResultsPublished) kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
}

// The spring loses its force state and, unless a hydraulic support, its contact.
void Release_Spring(ContactSpring* s) {
    if (s->Model != Interface_HydroSupport) s->InContact = 0;
    for (int i = 0; i < 3; ++i) s->Force[i] = s->RefRelDisp[i] = 0.0;
    s->ShearDisp1 = s->ShearDisp2 = s->NormalDisp = 0.0;
}

// Covers the springs on the element's own faces; a face node's slot may be null and is then
// skipped.
void Release_Element_Springs(BlockElement* e) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        ElemFace& face = e->Faces[f];
        for (int32_t j = 0; j < face.NodeCount; ++j)
            if (ContactSpring* s = face.Springs()[j]) Release_Spring(s);
    }
}

// Springs of other elements bound to an edited element: their weights belong to the face before
// the edit, so they are released too.
void Release_Springs_Bound_To_Range(int32_t groupLow, int32_t groupUp) {
    // Needed besides Release_Element_Springs because these springs sit on faces of elements that
    // may lie outside the range and are reached only through the global list. Those already out of
    // contact are passed over.
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        const BlockElement* t = s->TargetElem;
        if (s->InContact == 1 && t && t->IfUsed == 1 && t->Group >= groupLow && t->Group <= groupUp)
            Release_Spring(s);
    }
}

// Walks the live elements of the group range; each node not yet visited gets its new position
// from place(element, node, out), and carry(node, newCoord, out) gives what NodeVec5 takes
// when results were published.
template <class Place, class Carry>
void Transform_Range(int32_t groupLow, int32_t groupUp, Place place, Carry carry) {
    // Node numbers index the visited flags and may have gaps, so the array is sized by the highest
    // number, not by the node count: a highest Id of 7 gives 8 flags.
    int32_t maxId = 0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) maxId = std::max(maxId, n->Id);
    std::vector<uint8_t> visited(static_cast<std::size_t>(maxId) + 1, 0);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Group < groupLow || e->Group > groupUp) continue;
        // Centroids are renewed only in Refresh_Geometry, after the walk, so each element is
        // placed from its centroid before the edit even if a neighbour has already moved some of
        // its nodes.
        const double centroid[3] = {e->Centroid[0], e->Centroid[1], e->Centroid[2]};
        for (int32_t a = 0; a < e->TotalVertex; ++a) {
            BlockNode* n = e->Nodes[a];
            // A node shared by several elements is placed once, by the first of them in list
            // order. Without the flag, a shift of 1 would move a node shared by eight elements by
            // 8.
            if (n->Id < 0 || n->Id > maxId || visited[static_cast<std::size_t>(n->Id)]) continue;
            double next[3];
            place(centroid, n, next);
            // Has to come before the loop below, since carry reads the Coord0 and Displace that
            // the loop overwrites.
            if (ResultsPublished) {
                double c[3];
                carry(n, next, c);
                for (int i = 0; i < 3; ++i) n->NodeVec5[i] += c[i];
            }
            for (int i = 0; i < 3; ++i) {
                // Current and reference coordinates both take the new position and the motion is
                // zeroed, so the edited node starts again undeformed.
                n->Coord()[i] = n->Coord0[i] = next[i];
                n->Displace()[i] = n->DeltDisp()[i] = n->Velocity()[i] = 0.0;
            }
            visited[static_cast<std::size_t>(n->Id)] = 1;
        }
        Release_Element_Springs(e);
    }
    // The springs are released before the refresh, because the refresh searches for potential
    // contact elements again.
    Release_Springs_Bound_To_Range(groupLow, groupUp);
    Refresh_Geometry();
}

// New Coord + Displace - Coord0, per axis.
void Carry_Total(const BlockNode* n, const double next[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = next[i] + n->Displace()[i] - n->Coord0[i];
}

// The letters of a direction name as axes; false (message shown) for a letter other than x, y
// and z or a repeated one.
bool Direction_Axes(const char* name, std::vector<int>& axes) {
    axes.clear();
    if (!name) name = "";
    for (const char* p = name; *p; ++p) {
        // Axes keep the order of the letters, so "zx" gives 2, 0. An unknown letter becomes -1,
        // which is refused and never stored; the list therefore holds at most three different axes
        // from 0 to 2.
        const int axis = *p == 'x' ? 0 : *p == 'y' ? 1 : *p == 'z' ? 2 : -1;
        bool repeated = false;
        for (int a : axes) repeated = repeated || a == axis;
        if (axis < 0 || repeated) {
            Kernel_MessageBox(
                std::string("Error! The direction name of the random grid should be made of the "
                            "letters x, y and z, each at most once. Now it is \"") +
                name + "\".");
            return false;
        }
        axes.push_back(axis);
    }
    return true;
}

double Draw_Offset(double amplitude) {
    // Maps the generator's 0 to Kernel_Rand_Max evenly onto -amplitude to +amplitude. A draw at
    // three quarters of the maximum with amplitude 0.2 gives (0.75 - 0.5) * 2 * 0.2 = 0.1.
    return (static_cast<double>(Kernel_Rand()) / Kernel_Rand_Max - 0.5) * 2.0 * amplitude;
}

// Shifting both coordinate sets by the same amount keeps their difference, so the edit adds no
// deformation.
void Perturb(BlockNode* n, int axis, double t) {
    n->Coord0[axis] += t;
    n->Coord()[axis] += t;
}

// The two-letter mode on one element: 2-D elements move each node (accepted by inside) along
// both axes; 3-D elements move the nodes of their first face across the third axis and the
// matching nodes of the other faces across it by the same offsets. A base node without a
// partner moves alone.
template <class Inside>
void Perturb_Columns(BlockElement* e, const std::vector<int>& axes, double amplitude, Inside inside) {
    if (e->Is2D()) {
        for (int32_t a = 0; a < e->TotalVertex; ++a) {
            BlockNode* n = e->Nodes[a];
            if (!inside(n)) continue;
            for (int axis : axes) Perturb(n, axis, Draw_Offset(amplitude));
        }
        return;
    }
    // The axis numbers sum to 3, so the one not named is the remainder: "xz" gives 3 - 0 - 2 = 1.
    // This relies on exactly two different axes, which the callers ensure.
    const int third = 3 - axes[0] - axes[1];
    const ElemFace* base = nullptr;
    std::vector<std::vector<BlockNode*>> partners;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        // Keeps faces whose unit normal lies within about 0.8 degrees of the third axis, in either
        // direction, so both ends of a prismatic element pass.
        if (std::fabs(face.Normal()[third]) <= 0.9999) continue;
        // The first such face becomes the base and gets one partner list per node; later ones only
        // supply partners.
        if (!base) {
            base = &face;
            partners.assign(static_cast<std::size_t>(face.NodeCount), {});
            continue;
        }
        for (int32_t j = 0; j < face.NodeCount; ++j) {
            BlockNode* n = e->Nodes[face.Nodes[j]];
            for (int32_t b = 0; b < base->NodeCount; ++b) {
                const BlockNode* m = e->Nodes[base->Nodes[b]];
                // Nodes belong to one column when their reference positions agree within 1e-4, in
                // model length units, on both in-plane axes. The break puts a node in one column
                // of this face pass at most, so it is not shifted twice for it.
                if (std::fabs(m->Coord0[axes[0]] - n->Coord0[axes[0]]) <= 1e-4 &&
                    std::fabs(m->Coord0[axes[1]] - n->Coord0[axes[1]]) <= 1e-4) {
                    partners[static_cast<std::size_t>(b)].push_back(n);
                    break;
                }
            }
        }
    }
    // An element with no face across the third axis has no columns to move and stays as it is.
    if (!base) return;
    for (int32_t b = 0; b < base->NodeCount; ++b) {
        BlockNode* n = e->Nodes[base->Nodes[b]];
        // The test on the base node decides for the whole column, before that node is shifted;
        // partners follow without a test of their own.
        if (!inside(n)) continue;
        for (int axis : axes) {
            // One draw per axis is shared by the column, so its nodes stay lined up along the
            // third axis.
            const double t = Draw_Offset(amplitude);
            Perturb(n, axis, t);
            for (BlockNode* p : partners[static_cast<std::size_t>(b)]) Perturb(p, axis, t);
        }
    }
}

}  // namespace

extern "C" {

void Blcok_Rotate_Modify_Coord(double angle, const double origin[3], const double axis[3], int32_t groupLow,
                               int32_t groupUp) {
    if (!All_Finite({angle, origin[0], origin[1], origin[2], axis[0], axis[1], axis[2]})) return;
    const double theta = angle / 180.0 * Pi;
    // A zero axis vector has no direction to turn about. The points then keep their place, but the
    // walk still clears motion and releases springs.
    const bool turns = theta != 0.0 && Dot3(axis, axis) > 0.0;
    Transform_Range(
        groupLow, groupUp,
        [&](const double*, const BlockNode* n, double out[3]) {
            double p[3] = {n->Coord()[0] - origin[0], n->Coord()[1] - origin[1], n->Coord()[2] - origin[2]};
            // Starts as the unrotated offset from the origin, which is the result when there is no
            // turn.
            double r[3] = {p[0], p[1], p[2]};
            if (turns) Rotate_Point_About_Axis(theta, axis[0], axis[1], axis[2], p, r);
            for (int i = 0; i < 3; ++i) out[i] = r[i] + origin[i];
        },
        &Carry_Total);
}

void Blcok_Move_Modify_Coord(const double offset[3], int32_t groupLow, int32_t groupUp) {
    if (!All_Finite({offset[0], offset[1], offset[2]})) return;
    Transform_Range(
        groupLow, groupUp,
        [&](const double*, const BlockNode* n, double out[3]) {
            for (int i = 0; i < 3; ++i) out[i] = n->Coord()[i] + offset[i];
        },
        [&](const BlockNode* n, const double*, double out[3]) {
            for (int i = 0; i < 3; ++i) out[i] = n->Displace()[i] + offset[i];
        });
}

void Blcok_Zoom_Modify_Coord(const double centre[3], double factor, int32_t groupLow, int32_t groupUp) {
    if (!All_Finite({centre[0], centre[1], centre[2], factor})) return;
    Transform_Range(
        groupLow, groupUp,
        [&](const double*, const BlockNode* n, double out[3]) {
            // A factor of 1 keeps the size and 0 brings every node to the centre. With centre 1
            // and factor 2, a coordinate of 3 goes to 1 + 2 * 2 = 5.
            for (int i = 0; i < 3; ++i) out[i] = centre[i] + factor * (n->Coord()[i] - centre[i]);
        },
        &Carry_Total);
}

void Blcok_Shrunken_Modify_Coord(double coefficient, int32_t groupLow, int32_t groupUp) {
    if (!All_Finite({coefficient})) return;
    Transform_Range(
        groupLow, groupUp,
        [&](const double* c, const BlockNode* n, double out[3]) {
            // The coefficient is the fraction taken off the distance to the element's own
            // centroid: with 0.1, a centroid at 5 and a node at 6, the node goes to 5.9.
            for (int i = 0; i < 3; ++i) out[i] = c[i] + (1.0 - coefficient) * (n->Coord()[i] - c[i]);
        },
        &Carry_Total);
}

void random_grid_1(const char* directions, double amplitude, double x0, double x1, double y0, double y1,
                   double z0, double z1) {
    std::vector<int> axes;
    // The short circuit keeps the direction name unread when a number is not finite, so at most
    // one message appears.
    if (!All_Finite({amplitude, x0, x1, y0, y1, z0, z1}) || !Direction_Axes(directions, axes)) return;
    Kernel_Srand_From_Clock();
    auto inside = [&](const BlockNode* n) {
        // The box is tested on the reference coordinates, with its limits included, so
        // displacement does not affect the choice.
        const double* p = n->Coord0;
        return p[0] >= x0 && p[0] <= x1 && p[1] >= y0 && p[1] <= y1 && p[2] >= z0 && p[2] <= z1;
    };
    // With three axes the nodes move independently, so a plain walk of the node list is enough;
    // two axes need the elements, whose faces define the columns.
    if (axes.size() == 3) {
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            if (inside(n))
                for (int axis : axes) Perturb(n, axis, Draw_Offset(amplitude));
    } else if (axes.size() == 2) {
        for (BlockElement* e = Elem_List.first; e; e = e->Next)
            if (e->IfUsed == 1) Perturb_Columns(e, axes, amplitude, inside);
    }
    Refresh_Geometry();
}

void random_grid_2(const char* directions, double amplitude, int32_t group) {
    std::vector<int> axes;
    if (!All_Finite({amplitude}) || !Direction_Axes(directions, axes)) return;
    Kernel_Srand_From_Clock();
    // The group alone selects here, so Perturb_Columns gets a test that accepts every node.
    auto any = [](const BlockNode*) { return true; };
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Group != group) continue;
        if (axes.size() == 3) {
            for (int32_t a = 0; a < e->TotalVertex; ++a)
                for (int axis : axes) Perturb(e->Nodes[a], axis, Draw_Offset(amplitude));
        } else if (axes.size() == 2) {
            Perturb_Columns(e, axes, amplitude, any);
        }
    }
    // Runs once after all the offsets, as the derived geometry has to see the final coordinates.
    Refresh_Geometry();
}

}  // extern "C"
