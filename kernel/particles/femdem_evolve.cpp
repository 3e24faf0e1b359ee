/*
 * Couples a block mesh with particles that stand one to a node, particle i with node i. The
 * stiffness build turns element edges into particle contacts and notes in each contact the
 * elements it came from. The evolution step reads those notes back: as an element loses strength
 * its forces are scaled down and the factor of its contacts rises, after which node forces and
 * blended stresses go to the particles. The calibration is separate and rescales the contact
 * tolerance until the mean contact count meets a target.
 */
#include "kernel/particles/femdem_evolve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_detection.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/particles/pp_laws.h"
#include "platform/numbers.h"

namespace {

// Local vertex pairs of the edges. The first three are those of a triangle, so a triangle uses the
// same table and stops after three.
constexpr int32_t Edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};

// Compares the counts only; the numbering of the nodes is checked once, in the stiffness build.
bool Paired_Counts() {
    return !Balls.empty() && Balls.size() == Node_Vector.size();
}

// a and b are vertex positions within the element, as in f.Nodes, not node numbers.
bool Face_Has(const BlockElement* e, const ElemFace& f, int32_t a, int32_t b) {
    bool hasA = false, hasB = false;
    for (int32_t k = 0; k < f.NodeCount; ++k) {
        hasA = hasA || f.Nodes[k] == a;
        hasB = hasB || f.Nodes[k] == b;
    }
    (void)e;
    return hasA && hasB;
}

// Cross-section of a tetrahedron's edge a b: the two triangles (face centroid, element centroid,
// edge midpoint) of the faces that hold the edge.
double Tet_Edge_Area(const BlockElement* e, int32_t a, int32_t b) {
    const double* A = e->Nodes[a]->Coord();
    const double* B = e->Nodes[b]->Coord();
    const double M[3] = {0.5 * (A[0] + B[0]), 0.5 * (A[1] + B[1]), 0.5 * (A[2] + B[2])};
    double G[3] = {0, 0, 0};
    for (int32_t k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) G[c] += 0.25 * e->Nodes[k]->Coord()[c];
    double w = 0.0;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        // Two of the four faces of a tetrahedron hold a given edge, so two triangles are summed.
        // For the corner tetrahedron with unit legs, a leg gets 2 * 0.051 = 0.102.
        if (!Face_Has(e, face, a, b)) continue;
        double C[3] = {0, 0, 0};
        for (int32_t k = 0; k < face.NodeCount; ++k)
            for (int c = 0; c < 3; ++c) C[c] += e->Nodes[face.Nodes[k]]->Coord()[c] / face.NodeCount;
        double area = 0.0;
        Triangle_Area(C, G, M, &area);
        w += area;
    }
    return w;
}

// Contact of particle i towards j: summed into an existing one or appended.
void Add_Contact(int32_t i, int32_t j, bool bonded, double overlap, double kn, double kt, double w,
                 int32_t elem) {
    Renew_PP_Law_Values();
    Ball& b = Balls[static_cast<std::size_t>(i)];
    for (PPContact& c : b.PP())
        if (c.NeighbourID == j) {
            // Elements that share an edge arrive here one after another, and each adds its part.
            // Frame, bond state and initial overlap stay as the first element set them.
            c.Kn += kn;
            c.Kt += kt;
            c.Rare.Make().ContactArea += w;
            // This is the index in Elem_Vector, not the element's Id; the evolution step uses it
            // to find the element's ForceFactor.
            c.ElemIndices.Make().push_back(elem);
            return;
        }
    PPContact c;
    c.NeighbourID = j;
    c.IfIniContact = bonded ? 1 : 0;
    c.IniOverlap = bonded ? overlap : 0.0;
    c.RotaSpringFailType = 0;
    const Ball& o = Balls[static_cast<std::size_t>(j)];
    // The vector runs from j to i, so the mirrored contact in the list of j starts from the
    // opposite direction.
    double n[3] = {b.Centroid[0] - o.Centroid[0], b.Centroid[1] - o.Centroid[1],
                   b.Centroid[2] - o.Centroid[2]};
    Make_Local_Frame(n, c.LocalCoordSystem);
    c.Kn = kn;
    c.Kt = kt;
    c.Rare.Make().ContactArea = w;
    c.ElemIndices.Make().push_back(elem);
    b.PPList().push_back(std::move(c));
}

// Drops the result for the hook; a failure still shows through Stop_Cal, which is set before each
// return of -1.
void Hook_Stiff() {
    Ball_Cal_PP_Stiff_From_Elem();
}

}  // namespace

extern "C" {

int Ball_Cal_PP_Stiff_From_Elem() {
    Forget_PP_Pairs();
    // The pairing: as many particles as nodes, node i numbered i + 1.
    bool paired = Paired_Counts();
    // The numbering matters because the edges below reach their particles as Id - 1; another
    // numbering would join the wrong particles.
    for (std::size_t i = 0; paired && i < Node_Vector.size(); ++i)
        paired = Node_Vector[i]->Id == static_cast<int32_t>(i + 1);
    if (!paired) {
        Kernel_MessageBox(
            "Error! When block particle evolution approach is adopted, particles and nodes of elements "
            "should be "
            "with same coordinates!");
        Stop_Cal = 1;
        return -1;
    }
    const long count = static_cast<long>(Node_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    // Each round writes particle i from node i alone, so the rounds can run in parallel.
    for (long i = 0; i < count; ++i) {
        const BlockNode* n = Node_Vector[static_cast<std::size_t>(i)];
        Ball& b = Balls[static_cast<std::size_t>(i)];
        b.Mass = n->Mass();
        b.VMass = n->VMass();
        for (int c = 0; c < 3; ++c) {
            b.AppliedForce[c] = n->AppliedForce()[c];
            b.Gravity[c] = n->GravityForce()[c];
            b.FixedVel[c] = n->FixedVel()[c];
            b.IfFixVel[c] = n->IfFixVel()[c];
        }
        // The swap also gives the memory back. The lists must be empty here, since Add_Contact
        // sums into a contact it finds and a repeated build would otherwise double the stiffness.
        std::vector<PPContact>().swap(b.PPList());
    }
    // Kept serial: one element writes to the lists of several particles, and neighbouring elements
    // share them.
    for (std::size_t ei = 0; ei < Elem_Vector.size(); ++ei) {
        const BlockElement* e = Elem_Vector[ei];
        if (e->IfUsed != 1 || e->Model == 0) continue;
        const bool tri = e->ElemType == ElemType_Triangle, tet = e->ElemType == ElemType_Tet;
        if (!tri && !tet) {
            Kernel_MessageBox(
                Kernel_Tr("Particle stiffness from the elements applies only to triangles and tetrahedra; "
                          "please check the element types!",
                          "颗粒刚度从单元中计算，只能适用于三角形、四面体，请检查单元类型!"));
            Stop_Cal = 1;
            return -1;
        }
        // Plane strain constants for triangles, put into the plane stress form below. With Young
        // 100 and Poisson 0.25 they become 106.7 and 0.333; the normal modulus is then 106.7 / (1
        // - 0.111) = 120 and the shear modulus stays 40.
        const double E = tri ? e->Young / (1.0 - e->Poisson * e->Poisson) : e->Young;
        const double nu = tri ? e->Poisson / (1.0 - e->Poisson) : e->Poisson;
        for (int k = 0; k < (tri ? 3 : 6); ++k) {
            const int32_t a = Edges[k][0], bb = Edges[k][1];
            const BlockNode* A = e->Nodes[a];
            const BlockNode* B = e->Nodes[bb];
            const int32_t i = A->Id - 1, j = B->Id - 1;
            const double L = Distance3(A->Coord(), B->Coord());
            // Skips coincident nodes before L becomes a divisor.
            if (!(L > 0.0)) continue;
            const double S = Balls[static_cast<std::size_t>(i)].Rad + Balls[static_cast<std::size_t>(j)].Rad;
            const double lim = 10.0 * Contact_Detect_Tol + S;
            bool bonded = true;
            // With stiffness from the elements on, each edge gets a contact, and an edge longer
            // than the limit is merely unbonded, in Solid_Cal_Mode 1 only. With it off, such an
            // edge gets no contact.
            if (If_PPContact_Stiff_From_Elem == 1) {
                bonded = !(L > lim && Solid_Cal_Mode == 1);
            } else if (L > lim) {
                continue;
            }
            double kn, kt, w;
            if (tri) {
                // The Volume of a triangle is its area, so h is the height over this edge.
                const double h = 2.0 * e->Volume / L;
                // The vertex positions 0, 1 and 2 sum to 3, so this is the third vertex: edge 1-2
                // gives 0.
                const BlockNode* C = e->Nodes[3 - a - bb];
                const double dAC = Distance3(A->Coord(), C->Coord()), dBC = Distance3(B->Coord(), C->Coord());
                const double P = dAC + L + dBC;
                // Reduces to dAC * dBC / (P * L) + 1/3, which favours short edges: an equilateral
                // triangle has 2/3 on each edge, a 3-4-5 triangle 0.889 on the side of 3 and 0.533
                // on the side of 5.
                const double f = (3.0 * dAC * dBC / P) / L / 3.0 + 1.0 / 3.0;
                kn = E / (1.0 - nu * nu) * h / L * 0.5 * f;
                kt = E / (2.0 * (1.0 + nu)) * h / L * 0.5 * f;
                w = h;
            } else {
                // Divided by L twice, so that the stiffness of a scaled model scales with it.
                const double V = e->Volume;
                // With Young 100, Poisson 0.25, V = 3 and L = 2, kn is 120 * 3 / 4 / 3 = 30 and kt
                // is 40 * 3 / 4 / 3 = 10. The factor 1 - 2 nu makes kn grow without bound as
                // Poisson nears 0.5.
                kn = (1.0 - nu) * E / ((1.0 + nu) * (1.0 - 2.0 * nu)) * V / (L * L) / 3.0;
                kt = E / (2.0 * (1.0 + nu)) * V / (L * L) / 3.0;
                w = Tet_Edge_Area(e, a, bb);
            }
            const int32_t elem = static_cast<int32_t>(ei);
            // Both particles list the contact. L - S is positive for a gap: radii 0.4 and 0.5 at
            // distance 1 give 0.1.
            Add_Contact(i, j, bonded, L - S, kn, kt, w, elem);
            Add_Contact(j, i, bonded, L - S, kn, kt, w, elem);
        }
    }
    return 0;
}

void DEM_Calibrate_Contact_Tol(double target) {
    Forget_PP_Pairs();
    // Starting from the target makes the first factor 1, so the first round measures the tolerance
    // as it stands.
    double mean = target;
    for (int k = 1; k <= 1000; ++k) {
        // Without contacts the ratio would divide by zero; 0.1 instead enlarges the tolerance
        // strongly, 60 times for a target of 6.
        if (mean == 0.0) mean = 0.1;
        // Proportional correction: a target of 6 against a mean of 4 widens the tolerance by 1.5.
        Contact_Detect_Tol *= target / mean;
        for (Ball& b : Balls) std::vector<PPContact>().swap(b.PPList());
        DEM_Find_Initial_PP_Contact();
        double contacts = 0.0;
        for (const Ball& b : Balls) contacts += static_cast<double>(b.PP().size());
        mean = contacts / static_cast<double>(Balls.size());
        Message_Buffer =
            tovrix::FormatC(
                Kernel_Tr("Particle contact tolerance, iteration %d: mean neighbours given %3.3e, mean "
                          "neighbours computed %3.3e, current tolerance %3.3e",
                          "颗粒接触容差，第%d迭代，输入平均邻居%3.3e,计算平均邻居%3.3e，当前容差%3.3e"),
                k, target, mean, Contact_Detect_Tol) +
            "\r\n";
        Flush_Message_To_Host();
        // The negated test also ends the loop when the mean is not a number, as with no particles.
        // The contacts of the last round stay in the lists.
        if (!(std::fabs(target - mean) > 0.001)) break;
    }
}

// The order of the steps matters: damage sets the factors that the element forces and contact
// shares use, and both stresses must exist before they are blended. Without paired counts it
// returns 0 and leaves elements and nodes alone.
int DEM_Cal_PB_Contact_Evolve() {
    Forget_PP_Pairs();
    if (!Paired_Counts()) return 0;
    Settle_Nodal_Averages();  // elements are removed below
    // 1. Element damage and removal.
    if (Solid_Cal_Mode == 1) {
        for (BlockElement* e : Elem_Vector) {
            if (e->Model == 0) {
                // An element already removed must not reach the count below again, or its nodes
                // would lose it twice.
                e->ForceFactor = 0.0;
                continue;
            }
            // An element without intact tension or cohesion keeps D = 1 and is removed. Otherwise
            // the remaining ratios multiply: 80% of the cohesion and 50% of the tension leave 0.4,
            // so D is 0.6.
            double D = 1.0;
            if (e->MatCold().Tension0 > 0.0 && e->MatCold().Cohesion0 > 0.0)
                D = std::clamp(
                    1.0 - (e->Cohesion / e->MatCold().Cohesion0) * (e->Tension / e->MatCold().Tension0), 0.0,
                    1.0);
            e->ForceFactor = 1.0 - D;
            if (std::fabs(D - 1.0) < 1e-12) {
                e->Model = 0;
                // The count tells the later steps whether a node still has a live element; at 0
                // its motion is cleared and its force is not passed on.
                for (int32_t k = 0; k < e->TotalVertex; ++k) e->Nodes[k]->NeighborElemCount() -= 1;
            }
        }
    }
    const long nodes = static_cast<long>(Node_Vector.size());
    // Decided once by the node count; it serves the particle loop too, as both counts are equal
    // here.
    const bool parallel = kelmor::Team_Pays(static_cast<long>(nodes), kelmor::Team_Medium_Items);
    // 2. Node kinematics from the particles.
#pragma omp parallel for schedule(static) if (parallel) num_threads(kelmor::Team_Most())
    for (long i = 0; i < nodes; ++i) {
        BlockNode* n = Node_Vector[static_cast<std::size_t>(i)];
        const Ball& b = Balls[static_cast<std::size_t>(i)];
        for (int c = 0; c < 3; ++c) {
            // A node left by its elements stops, but keeps its last coordinates and displacement.
            if (n->NeighborElemCount() < 1) {
                n->Velocity()[c] = n->DeltDisp()[c] = n->Acceleration()[c] = 0.0;
                continue;
            }
            n->Coord()[c] = b.Centroid[c];
            n->Displace()[c] = b.Displace[c];
            n->DeltDisp()[c] = b.DeltDisp[c];
            n->Velocity()[c] = b.Velocity[c];
            n->Acceleration()[c] = b.Acceleration[c];
        }
    }
    // 3. Element forces, scaled by their remaining strength.
    Cal_Block_Force();
    // 4. The contacts' shares of the load.
    const long particles = static_cast<long>(Balls.size());
#pragma omp parallel for schedule(static) if (parallel) num_threads(kelmor::Team_Most())
    for (long i = 0; i < particles; ++i)
        for (PPContact& c : Balls[static_cast<std::size_t>(i)].PP()) {
            // A contact that is not an initial one, or any contact outside Solid_Cal_Mode 1,
            // counts in full.
            if (c.IfIniContact != 1 || Solid_Cal_Mode != 1) {
                c.EvolveFactor = 1.0;
                continue;
            }
            double s = 0.0;
            std::size_t listed = 0;
            for (const int32_t ei : c.Elems()) {
                if (ei < 0 || static_cast<std::size_t>(ei) >= Elem_Vector.size()) continue;
                // Sums the lost strength of the contact's elements: factors 0.4 and 1.0 give (0.6
                // + 0) / 2 = 0.3.
                s += 1.0 - Elem_Vector[static_cast<std::size_t>(ei)]->ForceFactor;
                ++listed;
            }
            // A contact made from no element is all contact.
            c.EvolveFactor = listed == 0 ? 1.0 : std::clamp(s / static_cast<double>(listed), 0.0, 1.0);
        }
    // 5, 6. Node and particle stresses.
    Renew_Nodal_Strain_Stress();
    // Must come before the blend, which reads this stress and overwrites it.
    DEM_Cal_Particle_Stress();
    // 7. Node forces to the particles, stress blending.
#pragma omp parallel for schedule(static) if (parallel) num_threads(kelmor::Team_Most())
    for (long i = 0; i < nodes; ++i) {
        BlockNode* n = Node_Vector[static_cast<std::size_t>(i)];
        Ball& b = Balls[static_cast<std::size_t>(i)];
        for (int c = 0; c < 3; ++c) {
            if (n->NeighborElemCount() > 0) b.InternalForce[c] += n->InternalForce()[c];
            // Cleared once handed over, for nodes without elements too, so that the same force is
            // not added to the particle twice.
            n->InternalForce()[c] = 0.0;
        }
        // A particle without contacts keeps its own stress, and the mean below never divides by
        // zero.
        if (b.PP().empty()) continue;
        double e = 0.0;
        for (const PPContact& c : b.PP()) e += c.EvolveFactor;
        // Contact factors 0.3 and 0.5 give 0.4, so the result is 0.6 of the node stress and 0.4 of
        // the particle stress.
        e = std::clamp(e / static_cast<double>(b.PP().size()), 0.0, 1.0);
        for (int k = 0; k < 6; ++k)
            b.Cold().Stress[k] = (1.0 - e) * Node_Averages(n).Stress[k] + e * b.Cold().Stress[k];
    }
    return 0;
}

}  // extern "C"

KELMOR_MODULE(femdem_evolve) {
    modules.SetHook<kelmor::Hook::Ball_Cal_PP_Stiff_From_Elem>(&Hook_Stiff);
}
