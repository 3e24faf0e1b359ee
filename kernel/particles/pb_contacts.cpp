/*
 * Finds, keeps up and loads the contacts between particles and block elements, held as face, node
 * and edge records in each particle. A find first renews the records, dropping those out of reach,
 * then searches the block cells for new ones. The force step turns relative motion into a force
 * per record, subtracts it from the particle's InternalForce and gathers the node shares in
 * PB_Adds. Records name elements and nodes by id, so a change of Block_Arrays_Generation empties
 * them all before they are used again.
 */
#include "kernel/particles/pb_contacts.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/femdem_evolve.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_laws.h"
#include "kernel/particles/wall_contacts.h"

namespace {

// The value of Block_Arrays_Generation that the stored records belong to; their ids cannot be
// relied on under another one.
uint64_t Known_Generation = 0;
// Shared by the face, node and edge passes, which run one after another, each with its own Begin
// and Apply.
kelmor::Ordered_Node_Adds PB_Adds;

bool Parallel(std::size_t count) {
    return kelmor::Team_Pays(static_cast<long>(count), kelmor::Team_Medium_Items);
}

// A neighbour with Model 0 counts as absent, so the face it covers is open to contact.
bool Outer_Face(const ElemFace& f) {
    return f.NeighborElem == nullptr || f.NeighborElem->Model == 0;
}

// Hands out the rows of the frame as nine consecutive values, the form the laws take as L;
// component 2 in that frame is the normal one.
const double* Face_Frame(const ElemFace& f) {
    return &f.Frame()[0][0];
}

const double* Face_Node_Coord(const BlockElement* e, const ElemFace& f, int32_t k) {
    return e->Nodes[f.Nodes[k]]->Coord();
}

// Block cells around particle b (Algorithms of the cell range); false when it is skipped.
bool Cell_Range(const Ball& b, int32_t lo[3], int32_t hi[3]) {
    const CellGrid& g = BlockCellGrid;
    if (g.Cells.empty()) return false;
    for (int a = 0; a < 3; ++a) {
        const int32_t n = g.CellNum[a];
        if (n <= 0) return false;
        const double range = g.MaxCoord[a] - g.MinCoord[a];
        const bool flat = std::fabs(range) < 1e-6;
        // Method 1 takes the centre's cell and one on each side whatever the radius. Otherwise the
        // range covers the particle's box widened by twice the tolerance: centre 5.0, Rad 0.5 and
        // tolerance 0.1 give 4.3 to 5.7.
        if (Contact_Search_Method == 1) {
            const int32_t i = flat ? 0 : CellGrid_Index(g, a, b.Centroid[a]);
            lo[a] = i - 1;
            hi[a] = i + 1;
        } else if (flat) {
            lo[a] = hi[a] = 0;
            continue;
        } else {
            const double w = 2.0 * (Particle_Cal_Type == 2 ? PCMM_Elem_Tol : Contact_Detect_Tol);
            lo[a] = CellGrid_Index(g, a, b.Centroid[a] - b.Rad - w);
            hi[a] = CellGrid_Index(g, a, b.Centroid[a] + b.Rad + w);
        }
        // One cell outside the grid is clipped to the border; anything further out gives no range.
        // With 5 cells, -1 to 1 becomes 0 to 1 and 4 to 5 becomes 4 to 4, while a low end of -2
        // returns false.
        if (lo[a] < -1 || lo[a] >= n || hi[a] > n || hi[a] < 0) return false;
        if (lo[a] == -1) lo[a] = 0;
        if (hi[a] == n) hi[a] = n - 1;
    }
    return static_cast<int32_t>(g.Cells.size()) >= g.CellNum[0];
}

// Calls visit(element) for every element listed in the particle's cells, in cell order.
template <class Visit>
void For_Cell_Elements(const Ball& b, Visit&& visit) {
    // An element listed in several of these cells is visited once for each listing, so a visitor
    // has to check what the particle already holds before it adds a record.
    int32_t lo[3], hi[3];
    if (!Cell_Range(b, lo, hi)) return;
    const GridCellRows& cells = BlockCellGrid.Cells;
    for (int32_t ix = lo[0]; ix <= hi[0]; ++ix)
        for (int32_t iy = lo[1]; iy <= hi[1]; ++iy)
            for (int32_t iz = lo[2]; iz <= hi[2]; ++iz)
                for (BlockElement* e : cells[ix][iy][iz].Elems) visit(e);
}

// Asks by element, not by face: one face contact is enough to close the element to further
// searches.
bool Holds_Face(const Ball& b, int32_t elemId) {
    for (const PBContact& c : b.PBContacts)
        if (c.NeighbourID == elemId) return true;
    return false;
}

bool Holds_Node(const Ball& b, int32_t nodeId) {
    for (const PBNContact& c : b.PBNContacts)
        if (c.Node == nodeId) return true;
    return false;
}

bool Holds_Edge_Node(const Ball& b, int32_t nodeId) {
    for (const PBEContact& c : b.PBEContacts)
        if (c.NodeA == nodeId || c.NodeB == nodeId) return true;
    return false;
}

// Projection q of c onto face f within reach and inside the face.
bool Face_Foot(const BlockElement* e, int32_t f, const double c[3], double reach, double q[3]) {
    // q is written only after the distance test is passed, so callers may read it only when the
    // result is true.
    const ElemFace& face = e->Faces[f];
    if (Point_Plane_Distance(c, face.Centroid(), face.Normal()) > reach) return false;
    Project_Point_To_Plane(c, face.Centroid(), Face_Frame(face), q);
    return Elem_Face_Contains_Projection(e, f, q);
}

void Face_Weights(const BlockElement* e, int32_t f, const double q[3], double w[4]) {
    const ElemFace& face = e->Faces[f];
    // Slots that the face's shape does not fill stay 0, as does the whole set for a node count
    // other than 2, 3 or 4.
    w[0] = w[1] = w[2] = w[3] = 0.0;
    if (face.NodeCount == 3)
        Triangle_Area_Coords(Face_Node_Coord(e, face, 0), Face_Node_Coord(e, face, 1),
                             Face_Node_Coord(e, face, 2), q, w);
    else if (face.NodeCount == 4)
        Elem_QuadFace_Weights(e, f, q, w);
    else if (face.NodeCount == 2)
        Elem_EdgeFace_Weights(e, f, q, w);
}

void Search_Faces(Ball& b, bool bonded) {
    if (!Ball_Is_Live(b)) return;
    const double reach = Contact_Detect_Tol + b.Rad;
    For_Cell_Elements(b, [&](BlockElement* e) {
        if (e->Model == 0 || Holds_Face(b, e->Id)) return;
        // The first outer face that fits wins and the return ends this element's visit, so at a
        // corner between two faces the face order decides.
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            if (!Outer_Face(e->Faces[f])) continue;
            double q[3];
            if (!Face_Foot(e, f, b.Centroid, reach, q)) continue;
            PBContact c;
            c.NeighbourID = e->Id;
            c.NeighbourFaceID = f;
            c.IfIniContact = bonded ? 1 : 0;
            // The overlap present at the search is taken as the unloaded state: Rad 1.0 at
            // distance 0.9 stores 0.1, and Face_Law then sees 1.0 - 0.9 - 0.1 = 0. A particle that
            // does not reach the face stores 0.
            if (b.FromBlock)
                c.RestOverlap = std::fmax(
                    0.0,
                    b.Rad - Point_Plane_Distance(b.Centroid, e->Faces[f].Centroid(), e->Faces[f].Normal()));
            Face_Weights(e, f, q, c.WeightValue);
            b.PBContacts.push_back(c);
            return;
        }
    });
}

// The frame is built on the direction from the node to the centre, which turns as the particle
// moves past; Renew_Node therefore builds it again.
void Node_Frame(const Ball& b, const BlockNode* n, double L[9]) {
    double d[3] = {b.Centroid[0] - n->Coord()[0], b.Centroid[1] - n->Coord()[1],
                   b.Centroid[2] - n->Coord()[2]};
    if (!(Dot3(d, d) > 0.0)) d[2] = 1.0;  // a node at the centre: any frame will do
    Make_Local_Frame(d, L);
}

void Search_Nodes(Ball& b) {
    if (!Ball_Is_Live(b)) return;
    const double reach = Contact_Detect_Tol + b.Rad;
    For_Cell_Elements(b, [&](BlockElement* e) {
        if (e->Model == 0 || Holds_Face(b, e->Id)) return;
        // Set by a node that the particle already holds: the nodes after it in the element's order
        // are then passed over. Nodes added in this loop do not set it, so one element can give
        // several contacts in one visit.
        bool found = false;
        for (int32_t k = 0; k < e->TotalVertex; ++k) {
            BlockNode* n = e->Nodes[k];
            if (Holds_Node(b, n->Id)) {
                found = true;
                continue;
            }
            if (found || Distance3(b.Centroid, n->Coord()) > reach) continue;
            PBNContact c;
            c.Node = n->Id;
            Node_Frame(b, n, c.LocalCoordSystem);
            b.PBNContacts.push_back(c);
        }
    });
}

// Frame of the edge A B seen from c (rows s b, s e, s m) and the foot's distances.
struct EdgeFoot {
    bool Ok = false;
    double Dist = 0, dA = 0, dB = 0, L = 0;
    double Frame[9] = {};
};

// e runs from B to A and g from A to c, both made unit vectors; bb is square to both. m = bb x e
// works out as g less its part along e, which is the direction from the edge line to c. Ok stays
// false for an edge without length, for c at A and for c on the edge line, where that direction
// does not exist.
EdgeFoot Edge_Foot(const double A[3], const double B[3], const double c[3]) {
    EdgeFoot r;
    double e[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
    double g[3] = {c[0] - A[0], c[1] - A[1], c[2] - A[2]};
    r.L = std::sqrt(Dot3(e, e));
    if (!(r.L > 0.0) || !(Dot3(g, g) > 0.0)) return r;
    Normalize3(e);
    Normalize3(g);
    double bb[3], m[3];
    Cross3(e, g, bb);
    if (!(Dot3(bb, bb) > 0.0)) return r;  // c on the edge line
    Normalize3(bb);
    Cross3(bb, e, m);
    Normalize3(m);
    const double s = Dot3(g, m) < 0.0 ? -1.0 : 1.0;
    for (int k = 0; k < 3; ++k) {
        r.Frame[k] = s * bb[k];
        r.Frame[3 + k] = s * e[k];
        r.Frame[6 + k] = s * m[k];
    }
    r.Dist = Point_Plane_Distance(c, A, r.Frame + 6);
    double q[3];
    // c lies in the plane of e and m, so its foot on the plane through A square to m falls on the
    // edge line itself. dA and dB are measured from that foot.
    Project_Point_To_Plane(c, A, r.Frame, q);
    r.dA = Distance3(q, A);
    r.dB = Distance3(q, B);
    r.Ok = r.dA + r.dB > 0.0;
    return r;
}

void Search_Edges(Ball& b) {
    if (!Ball_Is_Live(b)) return;
    const double reach = Contact_Detect_Tol + b.Rad;
    For_Cell_Elements(b, [&](BlockElement* e) {
        if (e->Model == 0 || Holds_Face(b, e->Id)) return;
        // One held node or edge end among the element's vertices rules out the whole element. This
        // also keeps an edge shared by two elements from being recorded twice.
        for (int32_t k = 0; k < e->TotalVertex; ++k)
            if (Holds_Node(b, e->Nodes[k]->Id) || Holds_Edge_Node(b, e->Nodes[k]->Id)) return;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (!Outer_Face(face)) continue;
            for (int32_t k = 0; k < face.NodeCount; ++k) {
                const BlockNode* A = e->Nodes[face.Nodes[k]];
                const BlockNode* B = e->Nodes[face.Nodes[(k + 1) % face.NodeCount]];
                const EdgeFoot ef = Edge_Foot(A->Coord(), B->Coord(), b.Centroid);
                // dA + dB equals L only for a foot between the ends. On an edge of length 2, a
                // foot 0.5 inside A gives 0.5 + 1.5 = 2 and passes; a foot 0.5 beyond A gives 0.5
                // + 2.5 = 3, half of L too much, and is passed over.
                if (!ef.Ok || ef.Dist > reach || std::fabs(ef.dA + ef.dB - ef.L) / ef.L > 0.001) continue;
                PBEContact c;
                c.NodeA = A->Id;
                c.NodeB = B->Id;
                for (int j = 0; j < 9; ++j) c.LocalCoordSystem[j] = ef.Frame[j];
                // Each end is weighted by the foot's distance from the other end: 0.5 from A and
                // 1.5 from B give 0.75 and 0.25, which sum to 1.
                c.WeightValue[0] = ef.dB / (ef.dA + ef.dB);
                c.WeightValue[1] = ef.dA / (ef.dA + ef.dB);
                b.PBEContacts.push_back(c);
                return;
            }
        }
    });
}

WallMaterial Face_Material(const Ball& b, const BlockElement* e);

// Renewals; each returns false for a record to remove.
bool Renew_Face(const Ball& b, PBContact& c) {
    const BlockElement* e = PB_Element(c.NeighbourID);
    if (!Ball_Is_Live(b) || !e || e->Model == 0) return false;
    if (c.NeighbourFaceID < 0 || c.NeighbourFaceID >= e->TotalFace) return false;
    double q[3];
    if (c.FailType <= 0) {
        // An intact bond holds to its face; any other contact ends once the particle is out of
        // reach of the face or past its edges (its weights stay those of the search).
        const WallMaterial m = Face_Material(b, e);
        if (c.IfIniContact == 1 && c.InitialFailureType == 0 && Bond_Has_Strength(m.Cohesion, m.Tension))
            return true;
        return Face_Foot(e, c.NeighbourFaceID, b.Centroid, Contact_Detect_Tol + b.Rad, q);
    }
    // Once failed, a contact can slide along its face, so its weights follow the foot at each
    // renewal.
    if (!Face_Foot(e, c.NeighbourFaceID, b.Centroid, Contact_Detect_Tol + b.Rad, q)) return false;
    Face_Weights(e, c.NeighbourFaceID, q, c.WeightValue);
    return true;
}

bool Renew_Node(const Ball& b, PBNContact& c) {
    // The particle's model is not tested: a switched-off particle keeps its node and edge
    // contacts while they are in reach (the force passes skip it).
    const BlockNode* n = PB_Node(c.Node);
    // A node that no element uses any more ends the contact, wherever the particle is.
    if (!n || n->NeighborElemCount() == 0) return false;
    if (Contact_Detect_Tol + b.Rad < Distance3(b.Centroid, n->Coord())) return false;
    Node_Frame(b, n, c.LocalCoordSystem);
    return true;
}

bool Renew_Edge(const Ball& b, PBEContact& c) {
    const BlockNode* A = PB_Node(c.NodeA);
    const BlockNode* B = PB_Node(c.NodeB);
    if (!A || !B) return false;
    // The tests use the frame left by the last search or renewal; only a record that passes them
    // gets a new one.
    const double* n = c.LocalCoordSystem + 6;
    const double d = Point_Plane_Distance(b.Centroid, A->Coord(), n);
    double q[3];
    Project_Point_To_Plane(b.Centroid, A->Coord(), c.LocalCoordSystem, q);
    const double dA = Distance3(q, A->Coord()), dB = Distance3(q, B->Coord()),
                 L = Distance3(A->Coord(), B->Coord());
    // Both limits are wider than in Search_Edges, with twice the tolerance on the reach and 0.002
    // against 0.001, so a contact found right at the limit is not dropped by the next renewal. The
    // negated comparisons also remove a record whose edge has no length, where the division gives
    // no finite number.
    if (!(d <= 2.0 * Contact_Detect_Tol + b.Rad) || !(std::fabs(dA + dB - L) / L <= 0.002)) return false;
    const EdgeFoot ef = Edge_Foot(A->Coord(), B->Coord(), b.Centroid);
    if (!ef.Ok) return false;
    for (int j = 0; j < 9; ++j) c.LocalCoordSystem[j] = ef.Frame[j];
    c.WeightValue[0] = ef.dB / (ef.dA + ef.dB);
    c.WeightValue[1] = ef.dA / (ef.dA + ef.dB);
    return true;
}

template <class T, class Keep>
void Renew_List(std::vector<T>& list, Keep&& keep) {
    // Closes the gaps in place and keeps the order of the survivors. keep may change the record it
    // is given, and does so before that record is copied down.
    std::size_t out = 0;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (keep(list[k])) {
            if (out != k) list[out] = list[k];
            ++out;
        }
    list.resize(out);
}

// body(particle) on every particle; an exception of a worker (memory running out in a search)
// ends the loop and goes on to the caller after the region, the records made so far kept.
template <class Body>
void For_Particles(Body&& body) {
    // A body may write only to the particle it is given, since other threads work on the other
    // particles at the same time.
    const long count = static_cast<long>(Balls.size());
    Ball* balls = Balls.data();
    kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) if (Parallel(Balls.size())) num_threads(kelmor::Team_Most())
    for (long i = 0; i < count; ++i) {
        failure.Guard([&] { body(balls[i]); });
    }
    failure.Rethrow();
}

// Force laws ---------------------------------------------------------------------------------

double Step_Length() {
    // The rolling term has to use the same step that the displacement increments belong to, which
    // is the virtual one when virtual mass is on.
    return If_Virtural_Mass == 1 ? Virtural_Step : Time_Step;
}

// The particle's values are filled in first, then the element's strengths, then the global set, so
// a later source overrides an earlier one. The particle's FrictionAngle goes in as the tangent
// itself, while the element's is an angle in degrees: 45 becomes tan(Pi / 4) = 1. Kn and Kt stay
// the particle's unless the global set is in use.
WallMaterial Face_Material(const Ball& b, const BlockElement* e) {
    WallMaterial m{b.Kn, b.Kt, b.Cohesion, b.Tension, b.FrictionAngle};
    if (If_Contact_Use_FaceMat == 1) {
        m.Cohesion = e->MatCold().Cohesion0;
        m.Tension = e->MatCold().Tension0;
        m.TanFriction = std::tan(e->FrictionAngle / 180.0 * Pi);
    }
    if (If_Contact_Use_GlobMat == 1)
        Global_Contact_Material(m.Kn, m.Kt, m.Cohesion, m.Tension, m.TanFriction);
    return m;
}

// Face law on contact c of particle i against face f of e: the force on the particle, damping
// included, into F.
void Face_Law(Ball* balls, int32_t i, PBContact& c, const BlockElement* e, WallLaw law, const double dU[3],
              const double dV[3], double F[3]) {
    Ball& b = balls[i];
    const ElemFace& face = e->Faces[c.NeighbourFaceID];
    const double* L = Face_Frame(face);
    const WallMaterial m = Face_Material(b, e);
    const bool bonded = c.IfIniContact == 1 && Bond_Has_Strength(m.Cohesion, m.Tension);
    for (int a = 0; a < 3; ++a) c.GlobalDisp[a] += dU[a];
    double du[3], f[3];
    Contact_Frame_Step(L, dU, c.GlobalForce, m.Kt, du, f);
    const double d = Point_Plane_Distance(b.Centroid, face.Centroid(), face.Normal());
    // Measured from the rest state: Rad 1.0, distance 0.95 and RestOverlap 0.02 leave 0.03. A
    // value below 0 is a gap.
    const double overlap = b.Rad - d - c.RestOverlap;
    if (If_Particle_NForce_Incremental == 0)
        f[2] = Total_Normal_Force(overlap, m.Kn, bonded);
    else
        f[2] = Incremental_Normal_Force(f[2], du[2], overlap, m.Kn, bonded);
    // Nor shear while apart on the linear law, which has no strength rule to take it to 0.
    if (law == WallLaw::Linear && !bonded && !(overlap > 0.0)) f[0] = f[1] = 0.0;
    // The strength rule is given f with the new normal force already in it, so it has to follow
    // both branches above.
    if (law != WallLaw::Linear) Wall_Contact_Strength(b, law, m, Wall_Failure_Of(c), true, f);
    // The dashpot acts while the particle touches the face or on an intact bonded contact.
    const bool intact = bonded && c.FailType == 0 && c.InitialFailureType == 0;
    Contact_Frame_Close(balls, i, -1, L, f, dV, m.Kt, m.Kn, b.ViscDamp, intact || overlap > 0.0,
                        c.GlobalForce, F);
}

void DEM_PB_Law_Linear(Ball* balls, int32_t i, PBContact& c, const BlockElement* e, const double dU[3],
                       const double dV[3], double F[3]) {
    Face_Law(balls, i, c, e, WallLaw::Linear, dU, dV, F);
}

void DEM_PB_Law_BrittleMC(Ball* balls, int32_t i, PBContact& c, const BlockElement* e, const double dU[3],
                          const double dV[3], double F[3]) {
    Face_Law(balls, i, c, e, WallLaw::Brittle, dU, dV, F);
}

void DEM_PB_Law_IdealMC(Ball* balls, int32_t i, PBContact& c, const BlockElement* e, const double dU[3],
                        const double dV[3], double F[3]) {
    Face_Law(balls, i, c, e, WallLaw::Ideal, dU, dV, F);
}

// Node and edge law: frictional only, in frame L; gap is the centre's distance from the node or
// the edge (node contacts take the total normal force from it when not incremental; edge
// contacts are always incremental).
void Point_Law(Ball* balls, int32_t i, double L[9], double global[3], bool node, double gap,
               const double dU[3], const double dV[3], double F[3]) {
    Ball& b = balls[i];
    double du[3], f[3];
    Contact_Frame_Step(L, dU, global, b.Kt, du, f);
    // The total form depends on the present gap only: Rad 1.0, gap 0.9 and Kn 1000 give 100. The
    // incremental form carries on from the normal force of the step before.
    if (node && If_Particle_NForce_Incremental == 0)
        f[2] = (b.Rad - gap) * b.Kn;
    else
        f[2] = Incremental_Normal_Force(f[2], du[2], b.Rad - gap, b.Kn, false);
    // A node or edge cannot pull: a negative normal force clears the shear with it.
    if (f[2] < 0.0) {
        f[0] = f[1] = f[2] = 0.0;
    } else {
        // FrictionAngle serves as the tangent here. A normal force of 100 with 0.5 allows 50; a
        // shear of 60 and 80 has length 100, so it is scaled by 0.5 to 30 and 40 and keeps its
        // direction.
        const double limit = f[2] * b.FrictionAngle;
        const double S = std::sqrt(f[0] * f[0] + f[1] * f[1]);
        if (S > limit) {
            const double scale = S > 0.0 ? limit / S : 0.0;
            f[0] *= scale;
            f[1] *= scale;
        }
        if (limit == 0.0) f[0] = f[1] = 0.0;
    }
    Contact_Frame_Close(balls, i, -1, L, f, dV, b.Kt, b.Kn, b.ViscDamp, gap < b.Rad, global, F);
}

void DEM_PBN_Law(Ball* balls, int32_t i, PBNContact& c, double gap, const double dU[3], const double dV[3],
                 double F[3]) {
    Point_Law(balls, i, c.LocalCoordSystem, c.GlobalForce, true, gap, dU, dV, F);
}

void DEM_PBE_Law(Ball* balls, int32_t i, PBEContact& c, double gap, const double dU[3], const double dV[3],
                 double F[3]) {
    Point_Law(balls, i, c.LocalCoordSystem, c.GlobalForce, false, gap, dU, dV, F);
}

// One force pass over the contact list `list` of every live particle: body(balls, i, contact, t)
// on thread t, the node loads gathered in PB_Adds and applied after the pass. A switched-off
// particle does not move, so its node and edge contacts are skipped too: they would push the
// blocks from a particle that no force moves.
template <class Record, class Body>
void Contact_Pass(std::vector<Record> Ball::*list, Body&& body) {
    const long count = static_cast<long>(Balls.size());
    Ball* balls = Balls.data();
    const bool parallel = Parallel(Balls.size());
    // Has to come before the loop, with as many slots as threads may call Add; a serial pass needs
    // one.
    PB_Adds.Begin(parallel ? omp_get_max_threads() : 1);
#pragma omp parallel for schedule(static) if (parallel) num_threads(kelmor::Team_Most())
    for (long li = 0; li < count; ++li) {
        const int32_t i = static_cast<int32_t>(li);
        Ball& b = balls[i];
        if (!Ball_Is_Live(b) || (b.*list).empty()) continue;
        const int t = omp_get_thread_num();
        // The body may write to its particle directly, as one thread handles it. A node can be
        // loaded by particles on several threads, so its share has to go through PB_Adds.
        for (Record& c : b.*list) body(balls, i, c, t);
    }
    PB_Adds.Apply();
}

void Face_Pass(bool rolling) {
    const double dt = Step_Length();
    Contact_Pass(&Ball::PBContacts, [rolling, dt](Ball* balls, int32_t i, PBContact& c, int t) {
        Ball& b = balls[i];
        const BlockElement* e = PB_Element(c.NeighbourID);
        // The element is looked up anew in each pass, so a record whose element has gone or been
        // switched off gives no force until a renewal removes it.
        if (!e || e->Model == 0 || c.NeighbourFaceID < 0 || c.NeighbourFaceID >= e->TotalFace) return;
        const ElemFace& face = e->Faces[c.NeighbourFaceID];
        double bu[3] = {0, 0, 0}, bv[3] = {0, 0, 0};
        // The face's motion at the foot is the weighted sum of its nodes' motion: with weights of
        // 1/3 each and a single node moving by 0.3, it is 0.1.
        for (int32_t l = 0; l < face.NodeCount; ++l) {
            const BlockNode* n = e->Nodes[face.Nodes[l]];
            for (int a = 0; a < 3; ++a) {
                bu[a] += c.WeightValue[l] * n->DeltDisp()[a];
                bv[a] += c.WeightValue[l] * n->Velocity()[a];
            }
        }
        double dU[3], dV[3];
        for (int a = 0; a < 3; ++a) {
            dU[a] = b.DeltDisp[a] - bu[a];
            dV[a] = b.Velocity[a] - bv[a];
        }
        if (rolling) {
            // Adds the movement of the particle's surface point, which lies Rad from the centre
            // against the normal. With RotaVel (0, 0, 2), normal (0, 1, 0), Rad 0.5 and dt 0.01, w
            // is (-2, 0, 0) and dU gains 0.01 along x.
            double w[3];
            Cross3(b.RotaVel, face.Normal(), w);
            for (int a = 0; a < 3; ++a) dU[a] -= b.Rad * dt * w[a];
        }
        WallLaw law;
        // A model without a law gives no force, and the record stays as it was.
        if (!Wall_Law_Of(If_Contact_Use_GlobMat == 1 ? GlobMat_Model : b.Model, law)) return;
        double F[3];
        if (law == WallLaw::Linear)
            DEM_PB_Law_Linear(balls, i, c, e, dU, dV, F);
        else if (law == WallLaw::Brittle)
            DEM_PB_Law_BrittleMC(balls, i, c, e, dU, dV, F);
        else
            DEM_PB_Law_IdealMC(balls, i, c, e, dU, dV, F);
        // The particle subtracts F, and the face nodes are handed it in shares, by the same
        // weights that averaged their motion.
        for (int a = 0; a < 3; ++a) b.InternalForce[a] -= F[a];
        for (int32_t l = 0; l < face.NodeCount; ++l)
            PB_Adds.Add(t, e->Nodes[face.Nodes[l]], c.WeightValue[l], F);
        if (rolling) {
            double m[3];
            // Has to follow the law, which has just brought both F and the stored GlobalForce up
            // to date.
            Contact_Rolling_Moment(Face_Frame(face), F, c.GlobalForce, b.Rad, m);
            for (int a = 0; a < 3; ++a) b.Moment[a] -= m[a];
        }
    });
}

void DEM_Cal_PB_Face_Contact() {
    Face_Pass(false);
}

void DEM_Cal_PB_Face_Contact_Rolling() {
    Face_Pass(true);
}

void DEM_Cal_PBN_Contact() {
    Contact_Pass(&Ball::PBNContacts, [](Ball* balls, int32_t i, PBNContact& c, int t) {
        Ball& b = balls[i];
        BlockNode* n = PB_Node(c.Node);
        if (!n || n->NeighborElemCount() == 0) return;
        double dU[3], dV[3], F[3];
        for (int a = 0; a < 3; ++a) {
            dU[a] = b.DeltDisp[a] - n->DeltDisp()[a];
            dV[a] = b.Velocity[a] - n->Velocity()[a];
        }
        DEM_PBN_Law(balls, i, c, Distance3(b.Centroid, n->Coord()), dU, dV, F);
        for (int a = 0; a < 3; ++a) b.InternalForce[a] -= F[a];
        PB_Adds.Add(t, n, F);
    });
}

// Distance of c from the segment A B as it is now (the weights stay as the renewal left them).
double Segment_Distance(const double A[3], const double B[3], const double c[3]) {
    const double e[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double g[3] = {c[0] - A[0], c[1] - A[1], c[2] - A[2]};
    const double ee = Dot3(e, e);
    // Clamped so that the nearest point stays on the segment. For A (0, 0, 0), B (2, 0, 0) and c
    // (3, 1, 0), t is 1.5 before and 1 after, and the distance is that to B, about 1.41. A segment
    // without length gives the distance to A.
    const double t = ee > 0.0 ? std::clamp(Dot3(g, e) / ee, 0.0, 1.0) : 0.0;
    const double p[3] = {A[0] + t * e[0], A[1] + t * e[1], A[2] + t * e[2]};
    return Distance3(c, p);
}

void DEM_Cal_PBE_Contact() {
    Contact_Pass(&Ball::PBEContacts, [](Ball* balls, int32_t i, PBEContact& c, int t) {
        Ball& b = balls[i];
        BlockNode* A = PB_Node(c.NodeA);
        BlockNode* B = PB_Node(c.NodeB);
        if (!A || !B || A->NeighborElemCount() == 0 || B->NeighborElemCount() == 0) return;
        const double wa = c.WeightValue[0], wb = c.WeightValue[1];
        double dU[3], dV[3], F[3];
        for (int a = 0; a < 3; ++a) {
            dU[a] = b.DeltDisp[a] - (wa * A->DeltDisp()[a] + wb * B->DeltDisp()[a]);
            dV[a] = b.Velocity[a] - (wa * A->Velocity()[a] + wb * B->Velocity()[a]);
        }
        DEM_PBE_Law(balls, i, c, Segment_Distance(A->Coord(), B->Coord(), b.Centroid), dU, dV, F);
        for (int a = 0; a < 3; ++a) b.InternalForce[a] -= F[a];
        // The weights that averaged the motion of A and B also split the force between them.
        PB_Adds.Add(t, A, wa, F);
        PB_Adds.Add(t, B, wb, F);
    });
}

void Cal_Passes(bool rolling) {
    if (Balls.empty() || Mechanic_Cal != 1) return;
    // Comes before a pass reads any record, since the stored ids may belong to block arrays that
    // have been replaced.
    PB_Check_Generation();
    if (rolling)
        DEM_Cal_PB_Face_Contact_Rolling();
    else
        DEM_Cal_PB_Face_Contact();
    if (If_Search_PBContact_Adavance != 1) return;
    DEM_Cal_PBN_Contact();
    // The type of the first particle stands for the whole set, here as in Search; edge records are
    // neither searched for nor loaded otherwise.
    if (Balls[0].Type == 2) DEM_Cal_PBE_Contact();
}

void DEM_Search_PB_Face_Contact(bool bonded) {
    For_Particles([bonded](Ball& b) { Search_Faces(b, bonded); });
}

void DEM_Search_PBN_Contact() {
    For_Particles([](Ball& b) { Search_Nodes(b); });
}

void DEM_Search_PBE_Contact() {
    For_Particles([](Ball& b) { Search_Edges(b); });
}

void Search(bool bonded) {
    if (Elem_Vector.empty() || Mechanic_Cal != 1) return;
    // Faces come first, then nodes, then edges. The node search skips an element that already has
    // a face contact and the edge search one that has either, so in another order one touch could
    // be recorded, and loaded, more than once.
    DEM_Search_PB_Face_Contact(bonded);
    if (If_Search_PBContact_Adavance != 1) return;
    DEM_Search_PBN_Contact();
    if (!Balls.empty() && Balls[0].Type == 2) DEM_Search_PBE_Contact();
}

void DEM_Renew_PB_Face_Contact() {
    For_Particles([](Ball& b) { Renew_List(b.PBContacts, [&b](PBContact& c) { return Renew_Face(b, c); }); });
}

void DEM_Renew_PBN_Contact() {
    For_Particles(
        [](Ball& b) { Renew_List(b.PBNContacts, [&b](PBNContact& c) { return Renew_Node(b, c); }); });
}

void DEM_Renew_PBE_Contact() {
    For_Particles(
        [](Ball& b) { Renew_List(b.PBEContacts, [&b](PBEContact& c) { return Renew_Edge(b, c); }); });
}

}  // namespace

BlockElement* PB_Element(int32_t id) {
    // Here the id is the index itself, while in PB_Node the index is id - 1: with 10 entries the
    // highest id is 9 here and 10 there. The last check turns away a slot that holds a different
    // element.
    if (id <= 0 || static_cast<std::size_t>(id) >= Elem_Id_Vector.size()) return nullptr;
    BlockElement* e = Elem_Id_Vector[static_cast<std::size_t>(id)];
    return e && e->Id == id ? e : nullptr;
}

BlockNode* PB_Node(int32_t id) {
    if (id <= 0 || static_cast<std::size_t>(id) > Node_Vector.size()) return nullptr;
    BlockNode* n = Node_Vector[static_cast<std::size_t>(id - 1)];
    return n && n->Id == id ? n : nullptr;
}

bool PB_Face_Frame(const PBContact& c, double L[9]) {
    const BlockElement* e = PB_Element(c.NeighbourID);
    // On false L is left untouched, so the caller must test the result before reading it.
    if (!e || c.NeighbourFaceID < 0 || c.NeighbourFaceID >= e->TotalFace) return false;
    const double* F = Face_Frame(e->Faces[c.NeighbourFaceID]);
    for (int k = 0; k < 9; ++k) L[k] = F[k];
    return true;
}

void PB_Check_Generation() {
    if (Known_Generation == Block_Arrays_Generation) return;
    // Called before any record is cleared; keep that order. All three lists go together, as each
    // refers to the block arrays by id.
    Settle_Particle_Stress();
    for (Ball& b : Balls) {
        b.PBContacts.clear();
        b.PBNContacts.clear();
        b.PBEContacts.clear();
    }
    Known_Generation = Block_Arrays_Generation;
}

void PB_Mark_Current() {
    // Takes over the present generation without clearing, so the next PB_Check_Generation keeps
    // the records. The caller has to be sure that their ids fit the present arrays.
    Known_Generation = Block_Arrays_Generation;
}

void PB_Search_Blocks_Made_Since() {
    if (Balls.empty() || Known_Generation == Block_Arrays_Generation) return;
    // This search records the new generation through PB_Check_Generation, so a second call finds
    // nothing to do.
    DEM_Find_PB_Contact_Initial();
}

extern "C" {

void DEM_Find_PB_Contact() {
    if (Balls.empty() || Total_Block_Num <= 0) return;
    Settle_Particle_Stress();
    // Renewal has to come before the search. A particle that has gone round a corner from one face
    // of an element to another loses its old record first; with that record still held,
    // Search_Faces would skip the element and the new face would be missed.
    DEM_Renew_PB_Contact();
    DEM_Search_PB_Contact();
}

void DEM_Find_PB_Contact_Initial() {
    Settle_Particle_Stress();
    PB_Check_Generation();
    // New face records are marked as initial contacts, which lets them act as bonds where the
    // material has strength. Elements already in contact are skipped, so existing records keep
    // their own mark.
    Search(true);
}

void DEM_Renew_PB_Contact() {
    PB_Check_Generation();
    DEM_Renew_PB_Face_Contact();
    DEM_Renew_PBN_Contact();
    DEM_Renew_PBE_Contact();
}

void DEM_Search_PB_Contact() {
    PB_Check_Generation();
    Search(false);
}

void DEM_Cal_PB_Contact() {
    Cal_Passes(false);
}

void DEM_Cal_PB_Contact_Rolling() {
    Cal_Passes(true);
}

void DEM_PB_Contact_Step() {
    Settle_Particle_Stress();
    // This path replaces the usual passes altogether and is chosen before the test for elements,
    // so it is called even when Elem_Vector is empty.
    if (If_Cal_FEM_DEM_Evolvement == 1) {
        DEM_Cal_PB_Contact_Evolve();
        return;
    }
    if (Elem_Vector.empty()) return;
    if (If_Particle_Cal_Rolling == 1)
        DEM_Cal_PB_Contact_Rolling();
    else
        DEM_Cal_PB_Contact();
}

// Returns 0 whether or not particles are being calculated, so the result does not tell if a search
// took place.
int API_DEM_Find_PB_Contact() {
    if (If_Cal_Particle == 1) DEM_Find_PB_Contact();
    return 0;
}

int API_DEM_Cal_PB_Contact() {
    if (If_Cal_Particle == 1) DEM_PB_Contact_Step();
    return 0;
}

}  // extern "C"
