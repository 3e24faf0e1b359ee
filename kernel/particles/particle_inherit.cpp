/*
 * Carries the motion of block elements over to the balls that stand in them. The blocks are first
 * put back into their initial shape, because balls are looked up by their initial centres; then a
 * parallel loop finds the element, blends its nodal values and moves the ball. Contacts are
 * brought up to date after the balls have moved, and the elements are switched off last.
 */
#include "kernel/particles/particle_inherit.h"

#include <algorithm>
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pp_detection.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/particles/pp_laws.h"
#include "kernel/setup/model_assignment.h"

namespace {

// Size of the weight array in Node_Weights; the particle loop skips an element with more faces
// before calling it.
constexpr int32_t Max_Faces = 16;

// Distance of p from the plane of face f.
double Face_Distance(const ElemFace& face, const double p[3]) {
    // Uses the stored face centroid and the third frame row as the normal, so the element geometry
    // must have been renewed.
    const double d[3] = {p[0] - face.Centroid()[0], p[1] - face.Centroid()[1], p[2] - face.Centroid()[2]};
    return std::fabs(Dot3(d, face.Frame()[2]));
}

bool Live(const BlockElement* e) {
    return e && e->IfUsed == 1 && e->Model != 0;
}

bool Contains(const BlockElement* e, const double p[3]) {
    if (Elem_Contains_Point(e, p)) return true;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        // Also accepts a point on a face or just beyond it. The 1e-4 is an absolute length and
        // does not scale with the element.
        if (Face_Distance(e->Faces[f], p) < 1e-4 && Elem_Face_Contains_Projection(e, f, p)) return true;
    }
    return false;
}

// The first live element of the range that holds p, in block-grid cell order.
const BlockElement* Locate(const double p[3], int32_t lo, int32_t hi) {
    const CellGrid& g = BlockCellGrid;
    if (g.Cells.empty()) return nullptr;
    int32_t from[3], to[3];
    for (int a = 0; a < 3; ++a) {
        const int32_t n = g.CellNum[a];
        const int32_t k = CellGrid_Index(g, a, p[a]);
        // With a reach of 1 up to 27 cells are searched, otherwise the one cell that holds p.
        const int32_t reach = Contact_Search_Method == 1 ? 1 : 0;
        from[a] = std::max(std::min(k - reach, n - 1), 0);
        to[a] = std::min(k + reach, n - 1);
    }
    // The first match wins, so a ball on a face shared by two elements goes to the one met first
    // in this order.
    for (int32_t x = from[0]; x <= to[0]; ++x)
        for (int32_t y = from[1]; y <= to[1]; ++y)
            for (int32_t z = from[2]; z <= to[2]; ++z)
                for (const BlockElement* e : g.Cells[x][y][z].Elems)
                    if (Live(e) && e->Group >= lo && e->Group <= hi && Contains(e, p)) return e;
    return nullptr;
}

// Node weights of p: the face weights 1 / distance, normalised, times each face's own
// interpolation of p.
void Node_Weights(const BlockElement* e, const double p[3], double* N) {
    for (int32_t k = 0; k < e->TotalVertex; ++k) N[k] = 0.0;
    double w[Max_Faces];
    double sum = 0.0;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        // The floor avoids a division by zero for a point on a face. That face then weighs 1e10,
        // against 2 for one at distance 0.5, and its own interpolation practically decides.
        w[f] = 1.0 / std::max(Face_Distance(e->Faces[f], p), 1e-10);
        sum += w[f];
    }
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        double share[4] = {0, 0, 0, 0};
        if (face.NodeCount == 3) {
            Triangle_Area_Coords(e->Nodes[face.Nodes[0]]->Coord0, e->Nodes[face.Nodes[1]]->Coord0,
                                 e->Nodes[face.Nodes[2]]->Coord0, p, share);
        } else if (face.NodeCount == 4) {
            Elem_QuadFace_Weights(e, f, p, share);
        } else if (face.NodeCount == 2) {
            Elem_EdgeFace_Weights(e, f, p, share);
        }
        // A node gathers a part from each face it belongs to; the test k < 4 keeps the index
        // inside share.
        for (int32_t k = 0; k < face.NodeCount && k < 4; ++k) N[face.Nodes[k]] += w[f] / sum * share[k];
    }
}

}  // namespace

extern "C" {

int Ball_Inherit_Info_From_Block(int32_t groupL, int32_t groupU, int32_t delFlag) {
    Forget_PP_Pairs();
    // Only coordinates are put back. Velocity and Displace of the nodes are not written here,
    // since the particle loop reads them.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Live(e)) continue;
        for (int32_t k = 0; k < e->TotalVertex; ++k)
            for (int a = 0; a < 3; ++a) e->Nodes[k]->Coord()[a] = e->Nodes[k]->Coord0[a];
    }
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Live(e)) continue;
        Elem_Renew_Geometry(e);
    }
    Cal_Min_Max_Block_Length();
    // Must follow the reset of the nodes: Locate searches this grid, and cells filled from the
    // deformed shape would not fit the initial centres.
    ResetElemCellKernel();
    const int64_t n = static_cast<int64_t>(Balls.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    for (int64_t i = 0; i < n; ++i) {
        Ball& b = Balls[i];
        const BlockElement* e = Locate(b.Cold().Centroid0, groupL, groupU);
        // A ball without an element keeps its motion, position and bonds.
        if (!e || e->TotalFace > Max_Faces) continue;
        double N[Max_Elem_Vertex];
        Node_Weights(e, b.Cold().Centroid0, N);
        double v[3] = {0, 0, 0}, d[3] = {0, 0, 0};
        for (int32_t k = 0; k < e->TotalVertex; ++k)
            for (int a = 0; a < 3; ++a) {
                v[a] += N[k] * e->Nodes[k]->Velocity()[a];
                d[a] += N[k] * e->Nodes[k]->Displace()[a];
            }
        for (int a = 0; a < 3; ++a) {
            b.Velocity[a] = v[a];
            b.Displace[a] = d[a];
            // Displace is replaced, but the centre moves on from where it is, so a second call
            // with the same nodal values shifts the ball by d again.
            b.Centroid[a] += d[a];
        }
        // Either strength at zero is enough to release the contacts in this ball's list. With
        // IfIniContact 0 they no longer count as bonds in the cluster search or the group cuts.
        if (std::fabs(e->Cohesion) < 1e-12 || std::fabs(e->Tension) < 1e-12)
            for (PPContact& c : b.PP()) {
                Renew_PP_Law_Values();
                c.FailType = 1;
                c.IfIniContact = 0;
                c.Cohesion = 0.0;
                c.Tension = 0.0;
            }
    }
    if (Particle_Cal_Type != 3 && Particle_Cal_Type != 4) {
        // After the loop, because the contacts have to be judged by the moved centres.
        DEM_Remove_Separated_PP_Contact();
        DEM_Add_New_PP_Contact();
    }
    // Last, since Live refuses elements with Model 0: switched off earlier, they could not be
    // found by Locate.
    if (delFlag == 1) model_2(groupL, groupU, 0);
    return 0;
}

}  // extern "C"
