/*
 * Gives block elements their group numbers and rigid flags. Most setters hand a test to
 * Group_Where, which walks the used elements, writes the number and publishes the groups; the
 * others write Group themselves and publish at the end. The two random setters number their groups
 * from GroupList, so that list must be current when they start. The rigid setters share
 * Rigid_Where, which flags the nodes along with the elements. Setters that return int give 0, or
 * -1 when a table or selection cannot be used.
 */
#include "kernel/contacts/groups.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/random.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/model_assignment.h"
#include "platform/numbers.h"

namespace {

// The list is renewed first, since Largest_Group reads it for the next new number.
void Publish_Groups() {
    Renew_Group_List();
    kelmor::Call_Hook<kelmor::Hook::Set_Group_To_Host>();
}

// A group setter that reaches no element says so: nothing was changed.
template <class Select>
int Group_Where(int32_t group, Select select) {
    long count = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && select(e)) {
            e->Group = group;
            ++count;
        }
    if (count == 0) {
        Message_Buffer += Kernel_Tr(
            "Warning! No element lies where the group is set: no element was changed. Make the groups after "
            "the mesh is made or imported.\r\n",
            "警告! 设置组号的范围内没有单元：未修改任何单元。请在生成或导入网格之后设置组号。\r\n");
        Flush_Message_To_Host();
    }
    // Runs even when nothing matched; the caller gets 0 and learns of the empty range through the
    // message alone.
    Publish_Groups();
    return 0;
}

// normal . unit(p - origin); 0 for p at the origin.
double Side(const double* normal, const double* origin, const double* p) {
    // Only the sign matters to the callers, so a normal that is not of unit length also works.
    double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
    const double len = std::sqrt(Dot3(d, d));
    // Written as a negation so that a NaN length ends here too. The NaN result fails each
    // comparison, and the callers decide what that means.
    if (!(len > 0.0)) return std::nan("");
    for (double& x : d) x /= len;
    return Dot3(normal, d);
}

// The bounds belong to the box. A range given from high to low contains nothing.
bool In_Box(const double* c, const double* xr, const double* yr, const double* zr) {
    return xr[0] <= c[0] && c[0] <= xr[1] && yr[0] <= c[1] && c[1] <= yr[1] && zr[0] <= c[2] && c[2] <= zr[1];
}

template <class Select>
void Rigid_Where(uint8_t flag, Select select) {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || !select(e)) continue;
        e->IfRigid = flag;
        for (int32_t i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->IfRigid() = flag;
    }
    // The mesh goes to the host again only before results are published, and then only if joint
    // faces are unmarked or the joint mesh was updated.
    if (ResultsPublished) return;
    if ((JointFacesMarked == 0 || JointMeshUpdated == 1)) kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
}

}  // namespace

// The smallest of the node-to-node distances and the distances from a node to the faces that do
// not hold it. For a triangle with sides 3, 4 and 5 this is 2.4, the height over the longest side.
// Faces holding the node are left out, as their distance would be 0.
double Elem_Characteristic_Length(const BlockElement* e) {
    double len = 1e20;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const double* x = e->Nodes[i]->Coord();
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            bool contains = false;
            for (int32_t k = 0; k < face.NodeCount; ++k)
                if (face.Nodes[k] == i) contains = true;
            if (!contains) len = std::min(len, Point_Plane_Distance(x, face.Centroid(), face.Frame()[2]));
        }
        for (int32_t j = i + 1; j < e->TotalVertex; ++j)
            len = std::min(len, Distance3(x, e->Nodes[j]->Coord()));
    }
    return len;
}

// Returns the last entry of GroupList plus one, which relies on ascending order: 8 for {1, 4, 7},
// and 1 for an empty list.
int32_t Largest_Group() {
    return GroupList.empty() ? 1 : GroupList.back() + 1;
}

// New groups numbered from above the largest one: false, with the message, when `count` of
// them would pass the 32-bit numbers.
bool New_Groups_Fit(int64_t count) {
    // The sum is formed in 64 bits and cannot wrap. The callers start at Largest_Group() + 1, so
    // with 8 and three new groups the numbers are 9 to 11, and 11 is the value tested.
    if (Largest_Group() + count <= std::numeric_limits<int32_t>::max()) return true;
    Kernel_MessageBox("Error! The new group numbers would be larger than 2147483647, please check.");
    return false;
}

extern "C" {

int Group_1(int32_t group, double lo, double up) {
    return Group_Where(group, [&](const BlockElement* e) {
        const double l = Elem_Characteristic_Length(e);
        return lo <= l && l <= up;
    });
}

int Group_2(int32_t group, int32_t lo, int32_t up) {
    // Selects by element Id, not by position in Elem_Vector; both ends are included.
    return Group_Where(group, [&](const BlockElement* e) { return lo <= e->Id && e->Id <= up; });
}

int Group_3(int32_t group, const double xr[2], const double yr[2], const double zr[2]) {
    return Group_Where(group, [&](const BlockElement* e) { return In_Box(e->Centroid, xr, yr, zr); });
}

int Group_4(int32_t group, double normal[3], const double origin[3], int32_t ifAbove) {
    // Scales the caller's array in place.
    Unit3(normal);
    return Group_Where(group, [&](const BlockElement* e) {
        const double s = Side(normal, origin, e->Centroid);
        if (std::isnan(s)) return false;
        // A centroid in the plane counts as above. An ifAbove other than 0 or 1 selects nothing.
        if (ifAbove == 1) return s >= 0.0;
        if (ifAbove == 0) return s < 0.0;
        return false;
    });
}

int Group_5(int32_t group, double x0, double y0, double z0, double x1, double y1, double z1, double r1,
            double r2) {
    return Group_Where(group, [&](const BlockElement* e) {
        return Is_Point_In_Cylinder(x0, y0, z0, x1, y1, z1, r1, r2, e->Centroid[0], e->Centroid[1],
                                    e->Centroid[2]);
    });
}

int Group_By_GroupName(int32_t group, int32_t lo, int32_t up) {
    // Each element is visited once and tested before it is written, so a new number inside lo..up
    // is not picked up a second time.
    return Group_Where(group, [&](const BlockElement* e) { return lo <= e->Group && e->Group <= up; });
}

int Group_By_PlasticStrain(int32_t group, double lo, double up) {
    return Group_Where(group, [&](const BlockElement* e) {
        const double* p = e->PlasticStrain;
        const double m = (p[0] + p[1] + p[2]) / 3.0;
        // Size of the deviatoric plastic strain, the shear terms counted twice for the symmetric
        // tensor. Example: (0.02, -0.01, -0.01) without shear has m = 0 and gives about 0.0245.
        // Equal strain in the three directions gives 0.
        const double v = std::sqrt(Square(p[0] - m) + Square(p[1] - m) + Square(p[2] - m) +
                                   2.0 * p[3] * p[3] + 2.0 * p[4] * p[4] + 2.0 * p[5] * p[5]);
        return lo <= v && v <= up;
    });
}

int Group_7(int32_t group, const double normal[3], const double origin[3], int32_t lo, int32_t up) {
    return Group_Where(group, [&](const BlockElement* e) {
        if (e->Group < lo || e->Group > up) return false;
        bool above = false, below = false;
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            const double s = Side(normal, origin, e->Nodes[i]->Coord());
            if (std::isnan(s)) continue;  // a node at the origin has no side
            // A node in the plane sets both flags, so an element that merely touches the plane is
            // selected too.
            if (s >= 0.0) above = true;
            if (s <= 0.0) below = true;
        }
        return above && below;
    });
}

int Group_6(int32_t group, const char* tableName) {
    std::vector<BlockElement*> inside;
    // Leaves before anything is written, so a refused table changes no group.
    if (!Point_In_Table_Polygon(tableName, inside)) return -1;
    for (BlockElement* e : inside) e->Group = group;
    Publish_Groups();
    return 0;
}

// Selects the elements met by the segment p0-p1. Types above 4 are judged by their centroid, the
// others by whether a face's edge crosses the segment. Each iteration writes only its own element,
// so the parallel loop needs no locks.
int Group_By_Line(int32_t group, const double p0[3], const double p1[3], double tol) {
    const long count = static_cast<long>(Elem_Vector.size());
    const double len = Distance3(p0, p1);
    // A negative tol asks for the default, Min_Block_Length. Only the centroid test uses it.
    const double tol3 = tol < 0.0 ? Min_Block_Length : tol;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long n = 0; n < count; ++n) {
        BlockElement* e = Elem_Vector[static_cast<std::size_t>(n)];
        if (e->IfUsed != 1) continue;
        bool met = false;
        if (e->ElemType > 4) {
            const double* c = e->Centroid;
            // For a point on the segment, the distances to its two ends add up to its length.
            if (std::fabs(Distance3(p0, c) + Distance3(p1, c) - len) < 1e-12) {
                met = true;
            } else if (len > 0.0) {
                double d[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
                for (double& x : d) x /= len;
                const double v[3] = {c[0] - p0[0], c[1] - p0[1], c[2] - p0[2]};
                const double t = Dot3(v, d);
                // F is the foot of the perpendicular from the centroid to the line.
                const double F[3] = {p0[0] + t * d[0], p0[1] + t * d[1], p0[2] + t * d[2]};
                // The foot may overshoot the ends slightly: for a length of 10, a foot 0.004 past
                // p1 gives 0.0008 and passes, one 0.006 past gives 0.0012 and fails.
                if (Distance3(F, c) < tol3 &&
                    std::fabs(Distance3(F, p0) + Distance3(F, p1) - len) / len <= 0.001)
                    met = true;
            }
        } else {
            double sd[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
            Unit3(sd);
            for (int32_t f = 0; f < e->TotalFace && !met; ++f) {
                const ElemFace& face = e->Faces[f];
                if (face.NodeCount < 2) continue;
                // The first two nodes of the face stand for it as one edge.
                const double* A = e->Nodes[face.Nodes[0]]->Coord();
                const double* B = e->Nodes[face.Nodes[1]]->Coord();
                double ab[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
                Unit3(ab);
                // Nearly parallel lines give no usable common normal, so such an edge does not
                // count as crossed.
                if (std::fabs(Dot3(ab, sd)) >= 0.999) continue;
                double nrm[3];
                Cross3(ab, sd, nrm);
                Unit3(nrm);
                const double ap[3] = {A[0] - p0[0], A[1] - p0[1], A[2] - p0[2]};
                // The edge and the segment must lie in one plane, or their crossing in the
                // projection would not be a real one.
                if (std::fabs(Dot3(nrm, ap)) > 1e-12) continue;
                double t2[3];
                Cross3(nrm, ab, t2);
                Unit3(t2);
                // Its first two axes span the common plane, which reduces the crossing to a test
                // in two dimensions.
                const double frame[9] = {ab[0], ab[1], ab[2], t2[0], t2[1], t2[2], nrm[0], nrm[1], nrm[2]};
                double a[3], b[3], q0[3], q1[3], x[3], wa[2], wb[2];
                Mat3_Mul_Vec(frame, A, a);
                Mat3_Mul_Vec(frame, B, b);
                Mat3_Mul_Vec(frame, p0, q0);
                Mat3_Mul_Vec(frame, p1, q1);
                if (Segment_Intersect_2D(a, b, q0, q1, x, wa, wb)) met = true;
            }
        }
        if (met) e->Group = group;
    }
    Publish_Groups();
    return 0;
}

// Selects the elements cut by a disc: the centroid lies within radius of the axis through centre,
// and there are nodes on both sides of the plane. A node in the plane counts as positive only, so
// an element resting on it from the positive side is not taken, unlike in Group_7.
int Group_By_Circle(int32_t group, double radius, const double centre[3], double normal[3]) {
    Unit3(normal);
    const long count = static_cast<long>(Elem_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long n = 0; n < count; ++n) {
        BlockElement* e = Elem_Vector[static_cast<std::size_t>(n)];
        if (e->IfUsed != 1) continue;
        const double v[3] = {e->Centroid[0] - centre[0], e->Centroid[1] - centre[1],
                             e->Centroid[2] - centre[2]};
        const double h = Dot3(v, normal);
        // The part of v along the normal is removed, leaving the distance from the axis.
        const double inPlane[3] = {v[0] - h * normal[0], v[1] - h * normal[1], v[2] - h * normal[2]};
        if (std::sqrt(Dot3(inPlane, inPlane)) > radius) continue;
        bool pos = false, neg = false;
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            const double s = Side(normal, centre, e->Nodes[i]->Coord());
            if (s >= 0.0)
                pos = true;
            else
                neg = true;  // includes a node at the centre, which has no side
        }
        if (pos && neg) e->Group = group;
    }
    Publish_Groups();
    return 0;
}

int Group_By_Sel(int32_t group) {
    SelectionCopy sel;
    if (!Take_Current_Selection(sel)) return -1;
    if (sel.Type != Selection_Nodes && sel.Type != Selection_Faces && sel.Type != Selection_Elements) {
        Kernel_MessageBox("No such selection type, please check!");
        return -1;
    }
    // Entries are positions in Elem_Vector, and those past its end are skipped. Whichever of the
    // three kinds was selected, the element named by the entry gets the number.
    for (const SelectionEntry& entry : sel.Entries)
        if (entry.Elem < Elem_Vector.size()) Elem_Vector[entry.Elem]->Group = group;
    Publish_Groups();
    return 0;
}

void random_block_group_1(int32_t count, const double* fractions, int32_t mainGroup) {
    if (count < 0 || (count > 0 && !fractions)) return;
    std::vector<double> S(static_cast<std::size_t>(count) + 1, 0.0);
    // Running sums turn the fractions into intervals: 0.3 and 0.7 give 0, 0.3 and 1. A draw of 0.2
    // falls into the first group, one of 0.5 into the second.
    for (int32_t i = 1; i <= count; ++i) S[i] = S[i - 1] + fractions[i - 1];
    // A warning, not a refusal: the grouping goes on with the sums as they are.
    if (std::fabs(S[count] - 1.0) > 1e-6)
        Kernel_InfoBox(tovrix::FormatC(
            Kernel_Tr("The percentages of the random groups do not add up to 1; now the sum is %15.6e\n",
                      "随机组的百分含量之和不等于1，现在为%15.6e\n"),
            S[count]));
    if (!New_Groups_Fit(count)) return;
    // Seeded from the clock, so repeated calls spread the groups differently.
    Kernel_Srand_From_Clock();
    const int32_t B = Largest_Group() + 1;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Group != mainGroup) continue;
        const double r = Kernel_Rand() / 32767.0;
        // The first fitting interval wins, so a draw exactly on a border goes to the lower group.
        // If the fractions sum to less than 1, a draw above the sum leaves the element in
        // mainGroup.
        for (int32_t i = 0; i < count; ++i)
            if (S[i] <= r && r <= S[i + 1]) {
                e->Group = B + i;
                break;
            }
    }
    Publish_Groups();
}

// Gathers the elements of mainGroup into clusters around shared nodes. Nodes are taken by rising
// Id, and a node claims its elements only if none of them is taken yet. If node 1 holds elements a
// and b, and node 2 holds b and c, then node 1 claims a and b and node 2 is passed over; c waits
// for a later node and otherwise stays in mainGroup.
void random_block_group_cell_ball(int32_t mainGroup) {
    if (Elem_Vector.empty()) return;
    // One place more than there are nodes, because Ids start at 1 and are used directly as index.
    std::vector<std::vector<std::size_t>> byNode(static_cast<std::size_t>(std::max(Total_Node_Num, 0)) + 1);
    for (std::size_t p = 0; p < Elem_Vector.size(); ++p) {
        const BlockElement* e = Elem_Vector[p];
        if (e->Group != mainGroup) continue;
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            const int32_t id = e->Nodes[i]->Id;
            if (id >= 1 && static_cast<std::size_t>(id) < byNode.size())
                byNode[static_cast<std::size_t>(id)].push_back(p);
        }
    }
    // An upper bound: a node founds at most one group.
    if (!New_Groups_Fit(static_cast<int64_t>(byNode.size()))) return;
    std::vector<uint8_t> marked(Elem_Vector.size(), 0);
    int32_t B = Largest_Group() + 1;
    for (std::size_t id = 1; id < byNode.size(); ++id) {
        const auto& list = byNode[id];
        if (list.empty()) continue;
        bool claimed = false;
        for (std::size_t p : list)
            if (marked[p]) claimed = true;
        if (claimed) continue;
        for (std::size_t p : list) {
            Elem_Vector[p]->Group = B;
            marked[p] = 1;
        }
        // Raised only after a claim, so the new numbers have no gaps.
        ++B;
    }
    Publish_Groups();
}

// Elements made rigid here are passed over by SplitCrackedElements, and edge contacts with them
// are not computed.
void Stiff_Wall_1(int32_t group) {
    Rigid_Where(1, [&](const BlockElement* e) { return e->Group == group; });
}
void UnStiff_Wall_1(int32_t group) {
    Rigid_Where(0, [&](const BlockElement* e) { return e->Group == group; });
}
void Stiff_Wall_2(const double xr[2], const double yr[2], const double zr[2]) {
    Rigid_Where(1, [&](const BlockElement* e) { return In_Box(e->Centroid, xr, yr, zr); });
}
void UnStiff_Wall_2(const double xr[2], const double yr[2], const double zr[2]) {
    Rigid_Where(0, [&](const BlockElement* e) { return In_Box(e->Centroid, xr, yr, zr); });
}

}  // extern "C"
