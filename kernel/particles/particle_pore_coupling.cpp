// Particles in pore-seepage elements (coupling mode 1): each particle shares its volume to the
// nodes of the seepage element that holds it, by inverse distances to the element's faces; the
// nodes' porosity and permeability follow, and the fluid of the element drags the particle.
// The shares are found in parallel per particle and summed into the nodes in particle order, so
// the sums do not depend on the thread count. In mode 2 particle i is seepage node i: the node
// follows the particle, takes its porosity and permeability from the particle's volume, and the
// pore pressure of every element at the node pushes the particle out of that corner with the
// corner's share (angle or solid angle) of its cross-section.
#include "kernel/particles/particle_pore_coupling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"

namespace {

// What one particle hands from the parallel loop to the serial sum. Elem stays null when no
// element holds the particle, and the sum then skips it; Weight follows the element's local vertex
// index, as Nodes does.
struct Share {
    const BlockElement* Elem = nullptr;
    double Weight[Max_Elem_Vertex] = {};
};

// Inside means that the direction from c to each face centroid has a positive component along that
// face's normal, so the normals must point outward and the faces must be flat and convex. A centre
// lying in a face plane gives zero and fails here; On_A_Face picks that case up.
bool Contains(const BlockElement* e, const double c[3]) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        double d[3] = {face.Centroid()[0] - c[0], face.Centroid()[1] - c[1], face.Centroid()[2] - c[2]};
        if (!(Dot3(d, d) > 0.0)) return false;
        Normalize3(d);
        if (!(Dot3(d, face.Normal()) > 0.0)) return false;
    }
    return true;
}

// Second chance for a centre that lies on the boundary, where Contains says no: it must be within
// Contact_Detect_Tol of a face plane, and its projection must fall within that face, not just on
// the plane extended past it.
bool On_A_Face(const BlockElement* e, const double c[3]) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        if (Point_Plane_Distance(c, face.Centroid(), face.Normal()) > Contact_Detect_Tol) continue;
        double q[3];
        Project_Point_To_Plane(c, face.Centroid(), &face.Frame()[0][0], q);
        if (Elem_Face_Contains_Projection(e, f, q)) return true;
    }
    return false;
}

const BlockElement* Containing_Element(const double c[3]) {
    const CellGrid& g = BlockCellGrid;
    if (g.Cells.empty()) return nullptr;
    int32_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        const int32_t n = g.CellNum[a];
        if (n <= 0) return nullptr;
        // A grid that is flat along an axis (extent below 1e-6) has no usable cell size there, so
        // index 0 is taken without asking CellGrid_Index.
        const int32_t i = std::fabs(g.MaxCoord[a] - g.MinCoord[a]) < 1e-6 ? 0 : CellGrid_Index(g, a, c[a]);
        lo[a] = Contact_Search_Method == 1 ? i - 1 : i;
        hi[a] = Contact_Search_Method == 1 ? i + 1 : i;
        // Clamping both ends sends a centre beyond the grid to the border cells instead of out of
        // the array. With n = 10 and i = 12 under search method 1, the range 11 to 13 becomes 9 to
        // 9; with i = 0, the range -1 to 1 becomes 0 to 1.
        lo[a] = std::clamp(lo[a], 0, n - 1);
        hi[a] = std::clamp(hi[a], 0, n - 1);
    }
    for (int32_t ix = lo[0]; ix <= hi[0]; ++ix)
        for (int32_t iy = lo[1]; iy <= hi[1]; ++iy)
            for (int32_t iz = lo[2]; iz <= hi[2]; ++iz)
                for (const BlockElement* e : g.Cells[ix][iy][iz].Elems) {
                    if (e->IfUsed != 1 || e->Model == 0) continue;
                    // The first hit wins. A centre on a face shared by two elements therefore
                    // gives its volume to one of them, not twice, and which one depends on the
                    // order of the cells and of their lists.
                    if (Contains(e, c) || On_A_Face(e, c)) return e;
                }
    return nullptr;
}

// Node weights of c in e from its faces, each face weighted by its inverse distance.
void Node_Weights(const BlockElement* e, const double c[3], double out[Max_Elem_Vertex]) {
    for (int32_t k = 0; k < Max_Elem_Vertex; ++k) out[k] = 0.0;
    std::vector<double> w(static_cast<std::size_t>(e->TotalFace));
    double sum = 0.0;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        // The floor of 1e-10 keeps a centre on a face from dividing by zero; that face then takes
        // nearly the whole weight. In a square cell with the centre at distances 0.25, 0.75, 0.5
        // and 0.5 from the edges, the weights are 4, 1.33, 2 and 2, so the nearest edge gets 4 /
        // 9.33 = 0.43.
        w[f] = 1.0 / std::max(Point_Plane_Distance(c, face.Centroid(), face.Normal()), 1e-10);
        sum += w[f];
    }
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        double fw[4] = {0, 0, 0, 0};
        if (face.NodeCount == 3)
            Triangle_Area_Coords(e->Nodes[face.Nodes[0]]->Coord(), e->Nodes[face.Nodes[1]]->Coord(),
                                 e->Nodes[face.Nodes[2]]->Coord(), c, fw);
        else if (face.NodeCount == 4)
            Elem_QuadFace_Weights(e, f, c, fw);
        else if (face.NodeCount == 2)
            Elem_EdgeFace_Weights(e, f, c, fw);
        // Dividing by sum makes the face weights add up to 1, so the node weights add up to 1 too
        // as long as each face's fw does. That is what lets the particle's volume be shared out
        // without loss.
        for (int32_t k = 0; k < face.NodeCount; ++k) out[face.Nodes[k]] += fw[k] * w[f] / sum;
    }
}

double Volume(const Ball& b) {
    const double r = b.Rad;
    return b.Type == 1 ? Pi * r * r : 4.0 / 3.0 * Pi * r * r * r;
}

// The particle pass of mode 1: each particle's element, node weights and drag, then its volume
// shares summed into S and its weights into W (by node id - 1).
void PoreCouple_Drag_And_Share(std::vector<double>& S, std::vector<double>& W) {
    const long count = static_cast<long>(Balls.size());
    // One slot per particle, so the workers write to separate places without locks, and the
    // summation afterwards can run in a fixed order.
    std::vector<Share> shares(static_cast<std::size_t>(count));
    const bool first = If_First_Cal == 1;
    // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
    // the caller (no exception may leave the region).
    kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        // An OpenMP loop cannot be left early, so after a failure the remaining iterations are
        // passed over instead.
        if (failure.Failed()) continue;
        try {
            Ball& b = Balls[static_cast<std::size_t>(i)];
            const BlockElement* e = Containing_Element(b.Centroid);
            if (!e) continue;
            Share& s = shares[static_cast<std::size_t>(i)];
            // Stored before the drag is worked out, because the later continue for a first step or
            // still fluid must not drop the particle's volume from the porosity.
            s.Elem = e;
            Node_Weights(e, b.Centroid, s.Weight);
            double rho = 0.0, u[3] = {0, 0, 0};
            for (int32_t k = 0; k < e->TotalVertex; ++k) {
                const NodePoreData* p = e->Nodes[k]->PoreData;
                if (!p) continue;
                rho += s.Weight[k] * p->FDensity;
                // Density is gathered from each node that has pore data, velocity only from the
                // saturated ones. The weights are not rescaled, so a partly saturated element
                // gives a lower u and a weaker drag.
                if (p->Sat >= 1.0) {
                    u[0] += s.Weight[k] * p->FXVel;
                    u[1] += s.Weight[k] * p->FYVel;
                    u[2] += s.Weight[k] * p->FZVel;
                }
            }
            const double speed = std::sqrt(Dot3(u, u));
            // The first calculation only sets up porosity and permeability. The speed test also
            // guards the division by speed below.
            if (first || !(speed > 0.0)) continue;
            // The area facing the flow: for a disc its diameter times unit thickness, for a sphere
            // its great circle.
            const double area = b.Type == 1 ? 2.0 * b.Rad : Pi * b.Rad * b.Rad;
            const double F = rho * 0.5 * speed * speed * area * Par_PoreSp_Couple_Par[4];
            // The parallel motion update takes InternalForce away from the loads, so subtracting
            // here pushes the particle along the flow. With rho = 1000, speed 2, area 0.03 and a
            // factor of 0.5, F is 30.
            for (int a = 0; a < 3; ++a) b.InternalForce[a] -= F * u[a] / speed;
        } catch (...) {
            failure.Capture();
        }
    }
    // Must come before the summation, so that an incomplete set of shares does not reach the
    // nodes.
    failure.Rethrow();
    // The shares into the nodes, in particle order.
    for (long i = 0; i < count; ++i) {
        const Share& s = shares[static_cast<std::size_t>(i)];
        if (!s.Elem) continue;
        const double vp = Volume(Balls[static_cast<std::size_t>(i)]);
        for (int32_t k = 0; k < s.Elem->TotalVertex; ++k) {
            const int32_t id = s.Elem->Nodes[k]->Id;
            // Ids count from 1 while S and W count from 0; an id outside the arrays is left out.
            if (id < 1 || static_cast<std::size_t>(id) > S.size()) continue;
            S[static_cast<std::size_t>(id - 1)] += s.Weight[k] * vp;
            W[static_cast<std::size_t>(id - 1)] += s.Weight[k];
        }
    }
}

// The node pass of mode 1: porosity and permeability of the nodes of the coupled groups from the
// shares S and W.
void PoreCouple_Node_Porosity(const std::vector<double>& S, const std::vector<double>& W) {
    const bool first = If_First_Cal == 1;
    const int32_t groupLo = static_cast<int32_t>(Par_PoreSp_Couple_Par[5]);
    const int32_t groupHi = static_cast<int32_t>(Par_PoreSp_Couple_Par[6]);
    // The first particle decides between 2-D and 3-D for the whole node pass, so discs and spheres
    // are not expected together.
    const bool discs = !Balls.empty() && Balls[0].Type == 1;
    const long nodes = static_cast<long>(Node_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Medium_Items))
    for (long i = 0; i < nodes; ++i) {
        BlockNode* n = Node_Vector[static_cast<std::size_t>(i)];
        NodePoreData* p = n->PoreData;
        // A node without volume would divide by zero below; it keeps its earlier porosity and
        // permeability.
        if (!p || !(n->NodeVolume > 0.0)) continue;
        bool inGroup = false;
        // One adjoining element in the group range is enough to couple the node.
        for (const NodeElemRef& r : n->NeighborElems)
            if (r.Elem && r.Elem->Group >= groupLo && r.Elem->Group <= groupHi) {
                inGroup = true;
                break;
            }
        if (!inGroup) continue;
        // S was filled by node id - 1 and is read here by position, so Node_Vector[i] must carry
        // the id i + 1. With a node volume of 1, S = 0.4 gives 0.6, while S = 1.2 gives -0.2 and
        // is raised to the lower bound, which must not exceed 1.
        const double porosity =
            std::clamp(1.0 - S[static_cast<std::size_t>(i)] / n->NodeVolume, Par_PoreSp_Couple_Par[3], 1.0);
        // The summed weights act as the number of particles around the node, cut to a whole number
        // and at least 1, so that a node without particles does not divide by zero.
        const double m = std::max(1.0, std::trunc(W[static_cast<std::size_t>(i)]));
        const double pore = porosity * n->NodeVolume / m;
        // Pore size as the side of a square or cube holding one particle's part of the pore
        // volume. For discs with porosity 0.6, volume 1 and W = 2.7, m is 2, pore is 0.3 and d is
        // about 0.55.
        const double d = discs ? std::sqrt(pore) : std::cbrt(pore);
        const double k = std::clamp(Par_PoreSp_Couple_Par[0] * d * d * porosity / Par_PoreSp_Couple_Par[1],
                                    0.0, Par_PoreSp_Couple_Par[2]);
        p->KCoeff1 = p->KCoeff2 = p->KCoeff3 = k;
        if (first) p->Porosity0 = porosity;
        p->Porosity = porosity;
    }
}

void Mode_One() {
    // Zeroed on each call, since the shares describe the present positions and must not pile up
    // over the steps.
    std::vector<double> S(Node_Vector.size(), 0.0), W(Node_Vector.size(), 0.0);
    PoreCouple_Drag_And_Share(S, W);
    PoreCouple_Node_Porosity(S, W);
}

// Edge neighbours of each corner, by element type (local indices).
constexpr int32_t Tri_Corners[3][2] = {{1, 2}, {2, 0}, {0, 1}};
constexpr int32_t Quad_Corners[4][2] = {{1, 3}, {2, 0}, {3, 1}, {0, 2}};
// Nodes 0 to 2 and 3 to 5 are the two triangles, with k joined to k + 3. The order within a row
// does not matter, as angles and mean are symmetric in it, but the element's node numbering must
// match.
constexpr int32_t Wedge_Corners[6][3] = {{1, 2, 3}, {0, 2, 4}, {0, 1, 5}, {0, 4, 5}, {1, 3, 5}, {2, 3, 4}};
constexpr int32_t Hex_Corners[8][3] = {{1, 3, 4}, {0, 2, 5}, {1, 3, 6}, {0, 2, 7},
                                       {0, 5, 7}, {1, 4, 6}, {2, 5, 7}, {3, 4, 6}};

// Keep in step with the switch in Corner_Share: Mode_Two stops on a type refused here, whereas
// Corner_Share would just leave out its pressure.
bool Has_Corner_Table(int32_t type) {
    return type == ElemType_Triangle || type == ElemType_Quad || type == ElemType_Wedge ||
           type == ElemType_Hex;
}

double Angle_Between(const double a[3], const double b[3]) {
    // The arguments must be unit vectors. Rounding can carry their product slightly past 1, where
    // acos would give NaN, hence the clamp.
    return std::acos(std::clamp(Dot3(a, b), -1.0, 1.0));
}

void Unit_From(const double* from, const double* to, double out[3]) {
    for (int a = 0; a < 3; ++a) out[a] = to[a] - from[a];
    Normalize3(out);
}

// The push direction g (unit, from the neighbours' mean towards the corner) and the corner's
// share of the full angle (2-D: angle / 2 pi; 3-D: solid angle / 4 pi).
bool Corner_Share(const BlockElement* e, int32_t L, double g[3], double* share) {
    // Guards the table lookups; on a false return g and share are not set and must not be used.
    if (L < 0 || L >= e->TotalVertex) return false;
    const int32_t* nb = nullptr;
    int32_t count = 0;
    switch (e->ElemType) {
        case ElemType_Triangle:
            nb = Tri_Corners[L];
            count = 2;
            break;
        case ElemType_Quad:
            nb = Quad_Corners[L];
            count = 2;
            break;
        case ElemType_Wedge:
            nb = Wedge_Corners[L];
            count = 3;
            break;
        case ElemType_Hex:
            nb = Hex_Corners[L];
            count = 3;
            break;
        default:
            return false;
    }
    const double* x = e->Nodes[L]->Coord();
    double t[3][3], mean[3] = {0, 0, 0};
    for (int32_t k = 0; k < count; ++k) {
        const double* y = e->Nodes[nb[k]]->Coord();
        Unit_From(x, y, t[k]);
        for (int a = 0; a < 3; ++a) mean[a] += y[a] / count;
    }
    // For a square's corner at (1, 1) with neighbours (0, 1) and (1, 0), the mean is (0.5, 0.5), g
    // is (0.707, 0.707) and the share is a right angle over the full turn, 0.25.
    Unit_From(mean, x, g);
    if (count == 2) {
        *share = Angle_Between(t[0], t[1]) / (2.0 * Pi);
    } else {
        *share = Corner_Solid_Angle(Angle_Between(t[0], t[1]), Angle_Between(t[1], t[2]),
                                    Angle_Between(t[2], t[0])) /
                 (4.0 * Pi);
    }
    return true;
}

// Called once the nodes have taken the particles' positions. The element loop must finish before
// the node loop, which reads the new volumes; each loop writes only to its own element or node.
void Renew_Geometry() {
    const long elems = static_cast<long>(Elem_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(elems), kelmor::Team_Medium_Items))
    for (long i = 0; i < elems; ++i) {
        BlockElement* e = Elem_Vector[static_cast<std::size_t>(i)];
        if (e->IfUsed != 1 || e->Model == 0) continue;
        Elem_Renew_Centroid_And_Faces(e);
        Elem_Cal_Face_NodeArea(e);
        e->Volume = std::fabs(Elem_Signed_Volume(e, false));
    }
    // Node volumes: each element's reference shares scaled to its current volume, gathered per
    // node in its element order.
    const long nodes = static_cast<long>(Node_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Medium_Items))
    for (long i = 0; i < nodes; ++i) {
        BlockNode* n = Node_Vector[static_cast<std::size_t>(i)];
        double v = 0.0;
        for (const NodeElemRef& r : n->NeighborElems) {
            const BlockElement* e = r.Elem;
            if (!e || e->IfUsed != 1 || e->Model == 0 || !(e->Volume0 > 0.0)) continue;
            // A node share of 0.25 in an element that grew from volume 1.0 to 1.2 becomes 0.30.
            v += e->NodeWeight[r.LocalIndex] * e->Volume / e->Volume0;
        }
        n->NodeVolume = v;
    }
}

int Mode_Two() {
    const std::size_t count = Balls.size();
    // Particle i and node i are paired by index throughout. Both checks come before the nodes are
    // moved, so a refused call leaves positions and pore data as they were.
    if (count != Node_Vector.size()) {
        Kernel_MessageBox(
            "Error! When mode 2 of particle pore seepage coupling approach is adopted, particles and nodes "
            "of "
            "seepage elements should be with same coordinates!");
        Stop_Cal = 1;
        return -1;
    }
    for (const BlockElement* e : Elem_Vector)
        if (e->IfUsed == 1 && e->Model != 0 && !Has_Corner_Table(e->ElemType)) {
            Kernel_MessageBox(
                "Error! Mode 2 of particle pore seepage coupling supports triangle, quadrilateral, wedge and "
                "hexahedron seepage elements only!");
            Stop_Cal = 1;
            return -1;
        }
    const long n = static_cast<long>(count);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    for (long i = 0; i < n; ++i)
        for (int a = 0; a < 3; ++a)
            Node_Vector[static_cast<std::size_t>(i)]->Coord()[a] =
                Balls[static_cast<std::size_t>(i)].Centroid[a];
    // Without large displacements the node volumes are not renewed here, although the coordinates
    // have just changed.
    if (Large_Displace == 1) Renew_Geometry();
    const bool first = If_First_Cal == 1;
    const double* par = Par_PoreSp_Couple_Par;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    for (long i = 0; i < n; ++i) {
        BlockNode* node = Node_Vector[static_cast<std::size_t>(i)];
        Ball& b = Balls[static_cast<std::size_t>(i)];
        NodePoreData* p = node->PoreData;
        if (!p || !(node->NodeVolume > 0.0)) continue;
        // One particle belongs to one node, so its volume is taken off directly and the pore is
        // not divided by a particle count as in mode 1. A disc of radius 0.5 at a node of volume 1
        // leaves about 0.215.
        const double porosity = std::clamp(1.0 - Volume(b) / node->NodeVolume, par[3], 1.0);
        const double pore = node->NodeVolume * porosity;
        const double d = b.Type == 1 ? std::sqrt(pore) : std::cbrt(pore);
        p->Porosity = porosity;
        p->KCoeff1 = p->KCoeff2 = p->KCoeff3 = std::clamp(par[0] * d * d * porosity / par[1], 0.0, par[2]);
        // The first calculation records the reference porosity and applies no pressure.
        if (first) {
            p->Porosity0 = porosity;
            continue;
        }
        const double area = b.Type == 1 ? 2.0 * b.Rad : Pi * b.Rad * b.Rad;
        for (const NodeElemRef& r : node->NeighborElems) {
            const BlockElement* e = r.Elem;
            if (!e || e->TotalVertex <= 0) continue;
            double pressure = 0.0;
            for (int32_t k = 0; k < e->TotalVertex; ++k) pressure += e->Nodes[k]->PoreP();
            // The plain mean over the element's vertices stands for the pressure in the whole
            // element.
            pressure /= e->TotalVertex;
            double g[3], share;
            if (!Corner_Share(e, r.LocalIndex, g, &share)) continue;
            // Subtracted for the same reason as the drag, so a positive pressure drives the
            // particle along g, out of the element. Four equal squares around a node at one
            // pressure cancel out; a pressure difference or a free edge leaves a net push.
            for (int a = 0; a < 3; ++a) b.InternalForce[a] -= share * area * pressure * g[a];
        }
    }
    return 0;
}

}  // namespace

// L'Huilier's formula for the solid angle between three edges, from the angles between them in
// radians. Three right angles give s = 3 pi / 4, q = 0.1716 and pi / 2, an eighth of the sphere. A
// flat corner has q = 0, which rounding can turn negative, so it is held at 0 before the root.
double Corner_Solid_Angle(double a1, double a2, double a3) {
    const double s = (a1 + a2 + a3) / 2.0;
    const double q =
        std::tan(s / 2) * std::tan((s - a1) / 2) * std::tan((s - a2) / 2) * std::tan((s - a3) / 2);
    return 4.0 * std::atan(std::sqrt(std::max(q, 0.0)));
}

extern "C" {

// Runs the node-following mode whatever Par_PoreSp_Couple_Option says, and does not return early
// for an empty particle list as Ball_PoreSeepage_Couple does.
int PoreCouple_By_Node() {
    if (Config_PoreSeepage != 1) return 0;
    return Mode_Two();
}

// Gives 0 when the coupling is off, there are no particles, or the option is neither 1 nor 2; -1
// comes from a mode 2 refusal.
int Ball_PoreSeepage_Couple() {
    if (Config_PoreSeepage != 1 || Balls.empty()) return 0;
    if (Par_PoreSp_Couple_Option == 1) {
        Mode_One();
    } else if (Par_PoreSp_Couple_Option == 2) {
        return Mode_Two();
    }
    return 0;
}

}  // extern "C"

namespace {
// The result is dropped here; a refusal in mode 2 still reaches the solver through Stop_Cal.
void Hook_Couple() {
    Ball_PoreSeepage_Couple();
}
}  // namespace

KELMOR_MODULE(particle_pore_coupling) {
    modules.SetHook<kelmor::Hook::Ball_PoreSeepage_Couple>(&Hook_Couple);
}
