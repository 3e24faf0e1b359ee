// Element force pass and the per-element drivers.
#include "kernel/blocks/element_forces.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/element_node_sums.h"
#include "kernel/blocks/law_table.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/subcell_geometry.h"
#include "kernel/core/host_output.h"
#include "kernel/core/lanes.h"
#include "kernel/core/modules.h"
#include "kernel/core/physical_constants.h"
#include "kernel/core/prefetch.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/target_clones.h"
#include "kernel/core/team_parts.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"

std::mutex Out_Range_Lock;
bool Biot_Coupling_Done = false;

void Reset_Element_Force_State_To_Load() {
    Biot_Coupling_Done = false;
    UbiJointMat_Table.clear();
}

namespace {

// Where the element that the calling thread works on in a team's pass puts its node forces
// (TeamForceTargets, element_node_sums.h): the forces on its own part's nodes straight into them,
// or into Kept when its chunk keeps them for after the loop; those on border nodes into its
// border slots. Null outside a team's pass.
struct Team_Element_Target {
    double* Border = nullptr;  // its border vertices' slots, in vertex order
    double* Kept = nullptr;    // its own vertices' forces at 3 a, or null
    unsigned Own = 0, Border_Mask = 0;
};
thread_local Team_Element_Target* Pass_Team = nullptr;
thread_local uint8_t* Pass_Force_Given = nullptr;

// The value as computed, not fused with an addition that follows (slots hold rounded products).
[[gnu::always_inline]] inline void Keep_Rounded(double& v) {
#if defined(__x86_64__) || defined(__i386__)
    asm("" : "+x"(v));
#else
    asm("" : "+r"(v));
#endif
}

// Element forces on a team: each product rounded as the slot that the gather adds would hold it.
// Out of line, so that the one-thread code of the callers stays as it is.
template <int Stride>
[[gnu::noinline]] void Add_Forces_On_Team(const Team_Element_Target& t, double factor, int32_t nv,
                                          const double (*force)[Stride], NodeMotion* const* motion) {
    double* border = t.Border;
    for (int32_t a = 0; a < nv; ++a) {
        double f0 = force[a][0] * factor, f1 = force[a][1] * factor, f2 = force[a][2] * factor;
        const unsigned bit = 1u << a;
        if (t.Own & bit) {
            if (double* kept = t.Kept) {
                kept[3 * a] = f0;
                kept[3 * a + 1] = f1;
                kept[3 * a + 2] = f2;
            } else {
                Keep_Rounded(f0);
                Keep_Rounded(f1);
                Keep_Rounded(f2);
                double* target = motion[a]->InternalForce;
                target[0] += f0;
                target[1] += f1;
                target[2] += f2;
            }
        } else if (t.Border_Mask & bit) {
            border[0] = f0;
            border[1] = f1;
            border[2] = f2;
            border += 3;
        }
    }
}

inline void Zero6(double* t) {
    for (int i = 0; i < 6; ++i) t[i] = 0.0;
}

inline void Strain_From_Gradient(const double L[9], double de[6]) {
    de[0] = L[0];
    de[1] = L[4];
    de[2] = L[8];
    de[3] = 0.5 * (L[1] + L[3]);
    de[4] = 0.5 * (L[5] + L[7]);
    de[5] = 0.5 * (L[6] + L[2]);
}

// Traction of stress s on unit normal n.
inline void Traction(const double s[6], const double n[3], double t[3]) {
    t[0] = s[0] * n[0] + s[3] * n[1] + s[5] * n[2];
    t[1] = s[3] * n[0] + s[1] * n[1] + s[4] * n[2];
    t[2] = s[5] * n[0] + s[4] * n[1] + s[2] * n[2];
}

// Adds the element's node forces into its nodes' motion records (kept from the gather), or, in a
// team's pass, where its Team_Element_Target says.
template <int Stride>
[[gnu::always_inline]] inline void Add_Forces_To_Nodes(BlockElement* e, const double (*force)[Stride],
                                                       NodeMotion* const* motion) {
    const double factor = e->ForceFactor;
    const int32_t nv = e->TotalVertex;
    if (const Team_Element_Target* team = Pass_Team) {
        Add_Forces_On_Team(*team, factor, nv, force, motion);
        *Pass_Force_Given |= Slot_Given;
        return;
    }
    // Components 0-1 in two lanes, each rounding as its scalar sum would.
    for (int32_t a = 0; a < nv; ++a) {
        double* target = motion[a]->InternalForce;
        Lanes2 t, f;
        std::memcpy(&t, target, sizeof t);
        std::memcpy(&f, force[a], sizeof f);
        t += f * factor;
        std::memcpy(target, &t, sizeof t);
        target[2] += force[a][2] * factor;
    }
}

// Pore-pressure terms of the element's nodes, gathered once per element: the node's pore
// pressure and, while seepage is on, its Biot coefficient and adsorption term, so that each
// sub-cell takes means over its vertices from local arrays.
struct NodePoreTerms {
    double pore[Max_Elem_Vertex];
    double biot[Max_Elem_Vertex];
    double langmuir[Max_Elem_Vertex];
};

// The seepage terms of the nodes, after their pore pressures.
void Gather_Seepage_Terms(const BlockElement* e, NodePoreTerms& t) {
    const bool withLangmuir = If_Langmuir_Cal && Seepage_Mode == 2;
    for (int32_t a = 0; a < e->TotalVertex; ++a) {
        const BlockNode* node = e->Nodes[a];
        const NodePoreData* d = node->PoreData;
        t.biot[a] = d ? d->BiotC : 1.0;
        t.langmuir[a] = withLangmuir && d ? d->LGaa * 2.0 * e->Density * Adsorption_Gas_Constant *
                                                Adsorption_Reference_Temperature * (1.0 - 2.0 * e->Poisson) *
                                                std::log(1.0 + d->LGbb * node->PoreP()) / 0.07335384615384616
                                          : 0.0;
    }
}

// Pore pressure of a sub-cell: mean pore pressure, times the mean Biot coefficient and plus the
// mean adsorption term when seepage is on.
template <int Vertices>
double SubCell_Pore_Pressure(const ElemSubCell& cell, const NodePoreTerms& t) {
    double pore = 0.0;
    for (int v = 0; v < Vertices; ++v) pore += t.pore[cell.Nodes[v]];
    pore /= Vertices;
    if (!Config_PoreSeepage) return pore;
    double biot = 0.0, langmuir = 0.0;
    for (int v = 0; v < Vertices; ++v) {
        biot += t.biot[cell.Nodes[v]];
        langmuir += t.langmuir[cell.Nodes[v]];
    }
    return pore * (biot / Vertices) + langmuir / Vertices;
}

// Vertex of a sub-cell opposite to its face f, by the order in which the sub-cell set-up builds
// the faces (SubCell_Face_Nodes(cell, Dim, f)[Dim] is the same vertex).
template <int Dim>
constexpr int Opposite_Vertex(int f) {
    return (f + Dim) % (Dim + 1);
}

// In the vector code below a vector takes lanes x, y, z of a Lanes4; the fourth lane is left to
// whatever the arithmetic gives and never read.

// Displacement-gradient increment of a sub-cell from its vertices' increments du (row-major
// L[3a+b] = d(du_a)/dx_b): minus the sum over faces of du(opposite) A_f n_f / (Dim V), by the
// closure of the face vectors (the sum of a face's node values is minus the value at the vertex
// opposite to it). A tetrahedron's face 3, whose vector is minus the sum of the others', enters as
// the increments of faces 0-2 taken relative to its opposite vertex.
template <int Dim>
[[gnu::always_inline]] inline void SubCell_Gradient(const ElemSubCell& cell, const SubCellGeom& geom,
                                                    const double (*du)[4], double L[9]) {
    const double gradScale = -1.0 / (Dim * geom.Volume);
    if constexpr (Dim == 3) {
        // Rows of L, each the sum of the face vectors times one component of the relative
        // increment. Each face vector is read as four doubles; the fourth belongs to the next
        // field (a face vector or the volume) and its lane is never read.
        static_assert(offsetof(SubCellGeom, FaceVector) + sizeof(geom.FaceVector) + sizeof(double) <=
                      sizeof(SubCellGeom));
        const double* d3 = du[cell.Nodes[Opposite_Vertex<3>(3)]];
        Lanes4 r0 = {0.0, 0.0, 0.0, 0.0}, r1 = r0, r2 = r0;
#pragma GCC unroll 3
        for (int f = 0; f < 3; ++f) {
            Lanes4 m;
            std::memcpy(&m, geom.FaceVector[f], sizeof m);
            const double* d = du[cell.Nodes[Opposite_Vertex<3>(f)]];
            r0 += (d[0] - d3[0]) * m;
            r1 += (d[1] - d3[1]) * m;
            r2 += (d[2] - d3[2]) * m;
        }
        r0 *= gradScale;
        r1 *= gradScale;
        r2 *= gradScale;
        L[0] = r0[0], L[1] = r0[1], L[2] = r0[2];
        L[3] = r1[0], L[4] = r1[1], L[5] = r1[2];
        L[6] = r2[0], L[7] = r2[1], L[8] = r2[2];
    } else {
        for (int i = 0; i < 9; ++i) L[i] = 0.0;
#pragma GCC unroll 3
        for (int f = 0; f < 3; ++f) {
            const double* d = du[cell.Nodes[Opposite_Vertex<2>(f)]];
            const double* nf = geom.FaceVector[f];
            const double ws0 = gradScale * d[0], ws1 = gradScale * d[1], ws2 = gradScale * d[2];
            for (int b = 0; b < 3; ++b) {
                L[b] += ws0 * nf[b];
                L[3 + b] += ws1 * nf[b];
                L[6 + b] += ws2 * nf[b];
            }
        }
    }
}

// The element's strain increment: the mean of its sub-cells' (zero without sub-cells).
[[gnu::always_inline]] inline void Store_Mean_Strain_Increment(BlockElement* e, const Lanes4& sum03,
                                                               const Lanes2& sum45, int32_t cells) {
    const Lanes4 mean03 = cells > 0 ? sum03 / static_cast<double>(cells) : Lanes4{0.0, 0.0, 0.0, 0.0};
    const Lanes2 mean45 = cells > 0 ? sum45 / static_cast<double>(cells) : Lanes2{0.0, 0.0};
    std::memcpy(e->DeltStrain, &mean03, sizeof mean03);
    std::memcpy(e->DeltStrain + 4, &mean45, sizeof mean45);
}

// Sums over the sub-cells, in sub-cell order and four lanes at a time, of the twelve contiguous
// doubles at the given offset of each of the element's records.
template <typename Record>
[[gnu::always_inline]] inline void Sum_SubCell_Pairs(const Record* records, int32_t count, std::size_t offset,
                                                     double* out) {
    Lanes4 a = {0.0, 0.0, 0.0, 0.0}, b = a, c = a;
    for (int32_t s = 0; s < count; ++s) {
        const char* p = reinterpret_cast<const char*>(&records[s]) + offset;
        Lanes4 x, y, z;
        std::memcpy(&x, p, sizeof x);
        std::memcpy(&y, p + sizeof x, sizeof y);
        std::memcpy(&z, p + 2 * sizeof x, sizeof z);
        a += x;
        b += y;
        c += z;
    }
    std::memcpy(out, &a, sizeof a);
    std::memcpy(out + 4, &b, sizeof b);
    std::memcpy(out + 8, &c, sizeof c);
}

// Sums of the sub-cells' Strain and Stress, and of their ModelState and UserState when
// sums.withStates and the element has them (absent states sum to the zeros sums.states holds).
[[gnu::always_inline]] inline void Sum_SubCells(const BlockElement* e, SubCellSums& sums) {
    static_assert(offsetof(ElemSubCell, Stress) == offsetof(ElemSubCell, Strain) + 6 * sizeof(double));
    struct StateRecord {
        double states[SubCell_State_Doubles];
    };
    Sum_SubCell_Pairs(e->SubCells, e->TotalSubCell, offsetof(ElemSubCell, Strain), sums.strainStress);
    if (sums.withStates && e->SubCellStates)
        Sum_SubCell_Pairs(reinterpret_cast<const StateRecord*>(e->SubCellStates), e->TotalSubCell, 0,
                          sums.states);
}

// Adds a sub-cell's node forces of the stress s (pore pressure taken off) to force: each node
// of a face receives its share of the face's traction; by the same closure, the sum of the
// shares of the faces through a vertex is minus the share of the face opposite it. A
// tetrahedron's face 3 gives minus the sum of the others' tractions.
template <int Dim>
[[gnu::always_inline]] inline void SubCell_Spread_Forces(const ElemSubCell& cell, const SubCellGeom& geom,
                                                         const double s[6], double scale,
                                                         double (*force)[4]) {
    if constexpr (Dim == 3) {
        // The traction on a face vector from the stress columns (symmetric), one register per
        // column; the fourth lane of the node forces is never read.
        const Lanes4 c0 = Lanes4{s[0], s[3], s[5], s[5]} * scale;
        const Lanes4 c1 = Lanes4{s[3], s[1], s[4], s[4]} * scale;
        const Lanes4 c2 = Lanes4{s[5], s[4], s[2], s[2]} * scale;
        Lanes4 sum = {0.0, 0.0, 0.0, 0.0};
#pragma GCC unroll 3
        for (int f = 0; f < 3; ++f) {
            const double* nf = geom.FaceVector[f];
            double* target = force[cell.Nodes[Opposite_Vertex<3>(f)]];
            const Lanes4 traction = c0 * nf[0] + c1 * nf[1] + c2 * nf[2];
            Lanes4 t;
            std::memcpy(&t, target, sizeof t);
            t -= traction;
            std::memcpy(target, &t, sizeof t);
            sum += traction;
        }
        double* target = force[cell.Nodes[Opposite_Vertex<3>(3)]];
        Lanes4 t;
        std::memcpy(&t, target, sizeof t);
        t += sum;
        std::memcpy(target, &t, sizeof t);
    } else {
#pragma GCC unroll 3
        for (int f = 0; f < 3; ++f) {
            const double* nf = geom.FaceVector[f];
            const double n0 = nf[0] * scale, n1 = nf[1] * scale, n2 = nf[2] * scale;
            double* target = force[cell.Nodes[Opposite_Vertex<2>(f)]];
            target[0] -= s[0] * n0 + s[3] * n1 + s[5] * n2;
            target[1] -= s[3] * n0 + s[1] * n1 + s[4] * n2;
            target[2] -= s[5] * n0 + s[4] * n1 + s[2] * n2;
        }
    }
}

// The Mohr-Coulomb return's parameters of the element, as its correction forms them.
inline MohrCoulombParams Elem_Mohr_Coulomb_Params(const BlockElement* e) {
    return Mohr_Coulomb_Params(e->Bulk, e->Shear, e->Cohesion, e->FrictionAngle, e->DilationAngle,
                               e->Tension);
}

// A sub-cell's stress less its bulk modulus times the mean thermal volumetric strain increment of
// its vertices' nodes.
template <int Vertices>
[[gnu::always_inline]] inline void SubCell_Heat_Step(const BlockElement* e, ElemSubCell& cell) {
    double dv = 0.0;
    for (int v = 0; v < Vertices; ++v)
        if (const NodeHeatData* h = e->Nodes[cell.Nodes[v]]->HeatData)
            dv += h->ThermStrain - h->ThermStrainOld;
    dv /= Vertices;
    for (int i = 0; i < 3; ++i) cell.Stress[i] -= e->Bulk * dv;
}

// ---- four tetrahedra at a time ----
// A batch puts one tetrahedron in each lane of a Lanes4 and runs, lane by lane, the scalar
// operations of the one-sub-cell code above in the same order and of the same shape, so that
// each lane's results (and the compiler's fused multiply-adds) are those of the scalar code.
// The rows of records and node increments become columns by 4 x 4 transposes.

// The element-wide terms of a tetrahedral pass.
struct TetPassTerms {
    double G2, G2third, lambda0, forceScale;
    bool bulkNonlinear, heat, withPore;
    MohrCoulombCheck mc;  // the Mohr-Coulomb laws' check
    bool largeDisplace;   // the objective form (Objective_Turn), lane by lane; never with heat
};

// Square roots, lane by lane.
[[gnu::always_inline]] inline void Root(double x, double& out) {
    out = std::sqrt(x);
}
[[gnu::always_inline]] inline void Root(const Lanes4& x, Lanes4& out) {
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) out[j] = std::sqrt(x[j]);
}

// Sub-cells first .. first + lanes - 1 (lanes 1-4; the spare lanes repeat the last one and store
// nothing) through the incremental elastic step (contracted as in the calling build, or as the
// laws' out-of-line step when !Contract), the Mohr-Coulomb correction when MC, and their node
// forces, each in sub-cell order where the sub-cells share a sum. Under large displacements
// false, with nothing changed, when a lane's objective form fails (the one-sub-cell code then
// takes these sub-cells).
template <bool Contract, bool MC>
[[gnu::always_inline]] inline bool Tet_Batch(BlockElement* e, int32_t first, int lanes, const double (*du)[4],
                                             double (*force)[4], const TetPassTerms& k,
                                             const NodePoreTerms& poreTerms, const SubCellGeom* geoms,
                                             Lanes4& deltSum03, Lanes2& deltSum45, FailCounters& counters) {
    static_assert(offsetof(SubCellGeom, FaceVector) + sizeof(SubCellGeom::FaceVector) + sizeof(double) <=
                  sizeof(SubCellGeom));
    static_assert(offsetof(ElemSubCell, Stress) == offsetof(ElemSubCell, Strain) + 6 * sizeof(double));
    ElemSubCell* cells[4];
    const SubCellGeom* geom[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        cells[j] = &e->SubCells[first + std::min(j, lanes - 1)];
        geom[j] = &geoms[first + std::min(j, lanes - 1)];
    }
    if (k.heat)
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
            if (j < lanes) SubCell_Heat_Step<4>(e, *cells[j]);

    // Face vectors 0-2 by component; the fourth column of face 2 is the volume.
    Lanes4 F[3][4];
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const double* p[4] = {geom[0]->FaceVector[f], geom[1]->FaceVector[f], geom[2]->FaceVector[f],
                              geom[3]->FaceVector[f]};
        Load_Columns(p, F[f]);
    }
    const Lanes4 gradScale = -1.0 / (3.0 * F[2][3]);

    // Node increments of vertex v by component.
    Lanes4 D[4][4];
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v) {
        const double* p[4] = {du[cells[0]->Nodes[v]], du[cells[1]->Nodes[v]], du[cells[2]->Nodes[v]],
                              du[cells[3]->Nodes[v]]};
        Load_Columns(p, D[v]);
    }

    // SubCell_Gradient and Strain_From_Gradient.
    Lanes4 L[9];
#pragma GCC unroll 9
    for (int i = 0; i < 9; ++i) L[i] = Lanes4{0.0, 0.0, 0.0, 0.0};
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const Lanes4* d = D[Opposite_Vertex<3>(f)];
        const Lanes4* d3 = D[Opposite_Vertex<3>(3)];
#pragma GCC unroll 3
        for (int a = 0; a < 3; ++a) {
            const Lanes4 x = d[a] - d3[a];
#pragma GCC unroll 3
            for (int b = 0; b < 3; ++b) L[3 * a + b] += x * F[f][b];
        }
    }
// The scalar code reads L from lanes of a product, so that no use of it fuses with it; GCC does
// not fuse these either (the bit-for-bit test against the scalar kernel holds it to that).
#pragma GCC unroll 9
    for (int i = 0; i < 9; ++i) L[i] = L[i] * gradScale;

    // Strain and stress by component: X[0] strain 0-3, X[1] strain 4-5 and stress 0-1, X[2]
    // stress 2-5.
    Lanes4 X[3][4];
    auto loadX = [&]() {
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) {
            const double* p[4] = {cells[0]->Strain + 4 * i, cells[1]->Strain + 4 * i,
                                  cells[2]->Strain + 4 * i, cells[3]->Strain + 4 * i};
            Load_Columns(p, X[i]);
        }
    };
    // Objective_Turn lane by lane; the rest of the turn follows the law.
    Lanes4 half[9];
    if (k.largeDisplace) {
        loadX();
        Lanes4 sym[6], det;
        Objective_Terms<Lanes4>(
            L, [](const Lanes4& x, Lanes4& out) { Root(x, out); }, sym, half, det);
        bool ok = true;
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) ok = ok && Objective_Det_Ok(det[j]);
        if (!ok) return false;
        Lanes4 s[6] = {X[1][2], X[1][3], X[2][0], X[2][1], X[2][2], X[2][3]};
        Turn_Stress_By<Lanes4>(half, s);
        X[1][2] = s[0], X[1][3] = s[1], X[2][0] = s[2], X[2][1] = s[3], X[2][2] = s[4], X[2][3] = s[5];
        L[0] = sym[0], L[4] = sym[1], L[8] = sym[2];
        L[1] = L[3] = sym[3], L[5] = L[7] = sym[4], L[2] = L[6] = sym[5];
    }
    const Lanes4 de[6] = {L[0], L[4], L[8], 0.5 * (L[1] + L[3]), 0.5 * (L[5] + L[7]), 0.5 * (L[6] + L[2])};
    {
        Lanes4 r[4] = {de[0], de[1], de[2], de[3]};
        Transpose4(r[0], r[1], r[2], r[3]);
        const Lanes4 p = __builtin_shufflevector(de[4], de[5], 0, 4, 1, 5);
        const Lanes4 q = __builtin_shufflevector(de[4], de[5], 2, 6, 3, 7);
        Lanes2 h[4];
        std::memcpy(&h[0], &p, sizeof p);
        std::memcpy(&h[2], &q, sizeof q);
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            if (j < lanes) {
                deltSum03 += r[j];
                deltSum45 += h[j];
            }
        }
    }

    if (!k.largeDisplace) loadX();
    Lanes4 lambda = {k.lambda0, k.lambda0, k.lambda0, k.lambda0};
    if (k.bulkNonlinear)
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
            lambda[j] = Effective_Bulk_Modulus(e->Bulk, cells[j]->Strain, 1) - k.G2third;
    {
        const Lanes4 s[6] = {X[1][2], X[1][3], X[2][0], X[2][1], X[2][2], X[2][3]};
        Lanes4 d[6];
        // Under large displacements L is symmetric and the rotation terms add zeros; a second copy
        // of the step without them would change how the build contracts the small-displacement one.
        const Lanes4 G2 = {k.G2, k.G2, k.G2, k.G2};
        Hooke_Rotation_Increment<Lanes4, Contract>(L, de, s, lambda, G2, d);
        Lanes4* strain[6] = {&X[0][0], &X[0][1], &X[0][2], &X[0][3], &X[1][0], &X[1][1]};
#pragma GCC unroll 6
        for (int i = 0; i < 6; ++i) {
            if constexpr (Contract)
                *strain[i] += de[i];
            else
                *strain[i] += KELMOR_ASSOC_BARRIER(de[i]);
        }
        X[1][2] = s[0] + d[0];
        X[1][3] = s[1] + d[1];
        X[2][0] = s[2] + d[2];
        X[2][1] = s[3] + d[3];
        X[2][2] = s[4] + d[4];
        X[2][3] = s[5] + d[5];
    }
    // The lanes whose stress clears the first test of the Mohr-Coulomb return's elastic check:
    // the return would leave them as they are.
    decltype(Lanes4{} < Lanes4{}) clear = {0, 0, 0, 0};
    if constexpr (MC) {
        const Lanes4 s[6] = {X[1][2], X[1][3], X[2][0], X[2][1], X[2][2], X[2][3]};
        MohrCoulombBound<Lanes4> b;
        Mohr_Coulomb_Bound(
            s, k.mc, [](const Lanes4& x, Lanes4& out) { Root(x, out); }, b);
        Mohr_Coulomb_Clears(b.mean - b.r, b.mean + b.r, k.mc, b, clear);
    }
    // The rest of the objective turn, after the law (after the Mohr-Coulomb correction when MC).
    auto turnRest = [&]() {
        Lanes4 s[6] = {X[1][2], X[1][3], X[2][0], X[2][1], X[2][2], X[2][3]};
        Turn_Stress_By<Lanes4>(half, s);
        X[1][2] = s[0], X[1][3] = s[1], X[2][0] = s[2], X[2][1] = s[3], X[2][2] = s[4], X[2][3] = s[5];
    };
    if (!MC && k.largeDisplace) turnRest();
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        Lanes4 R[4] = {X[i][0], X[i][1], X[i][2], X[i][3]};
        Transpose4(R[0], R[1], R[2], R[3]);
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
            if (j < lanes) std::memcpy(cells[j]->Strain + 4 * i, &R[j], sizeof R[j]);
    }
    bool corrected = false;
    if constexpr (MC) {
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
            if (j < lanes && !clear[j]) {
                Plastic_Correct_MC(e, cells[j]->Strain, cells[j]->Stress, counters);
                corrected = true;
            }
    }
    if (corrected) {
#pragma GCC unroll 2
        for (int i = 1; i < 3; ++i) {
            const double* p[4] = {cells[0]->Strain + 4 * i, cells[1]->Strain + 4 * i,
                                  cells[2]->Strain + 4 * i, cells[3]->Strain + 4 * i};
            Load_Columns(p, X[i]);
        }
    }
    if (MC && k.largeDisplace) {
        turnRest();
#pragma GCC unroll 2
        for (int i = 1; i < 3; ++i) {
            Lanes4 R[4] = {X[i][0], X[i][1], X[i][2], X[i][3]};
            Transpose4(R[0], R[1], R[2], R[3]);
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j)
                if (j < lanes) std::memcpy(cells[j]->Strain + 4 * i, &R[j], sizeof R[j]);
        }
    }

    // SubCell_Spread_Forces.
    Lanes4 st[6] = {X[1][2], X[1][3], X[2][0], X[2][1], X[2][2], X[2][3]};
    if (k.withPore) {
        Lanes4 pore;
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) pore[j] = SubCell_Pore_Pressure<4>(*cells[j], poreTerms);
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) st[i] -= pore;
    }
    Lanes4 sc[6];
#pragma GCC unroll 6
    for (int i = 0; i < 6; ++i) sc[i] = st[i] * k.forceScale;
    Lanes4 T[4][4];
    Lanes4 sum[3] = {{0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}};
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const Lanes4* n = F[f];
        T[f][0] = sc[0] * n[0] + sc[3] * n[1] + sc[5] * n[2];
        T[f][1] = sc[3] * n[0] + sc[1] * n[1] + sc[4] * n[2];
        T[f][2] = sc[5] * n[0] + sc[4] * n[1] + sc[2] * n[2];
#pragma GCC unroll 3
        for (int c = 0; c < 3; ++c) sum[c] += T[f][c];
    }
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c) T[3][c] = sum[c];
#pragma GCC unroll 4
    for (int f = 0; f < 4; ++f) {
        T[f][3] = T[f][2];
        Transpose4(T[f][0], T[f][1], T[f][2], T[f][3]);
    }
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        if (j >= lanes) break;
#pragma GCC unroll 3
        for (int f = 0; f < 3; ++f) {
            double* target = force[cells[j]->Nodes[Opposite_Vertex<3>(f)]];
            Lanes4 t;
            std::memcpy(&t, target, sizeof t);
            t -= T[f][j];
            std::memcpy(target, &t, sizeof t);
        }
        double* target = force[cells[j]->Nodes[Opposite_Vertex<3>(3)]];
        Lanes4 t;
        std::memcpy(&t, target, sizeof t);
        t += T[3][j];
        std::memcpy(target, &t, sizeof t);
    }
    return true;
}

// Sub-cell driver: Dim 2 walks triangles (3 edges of 2 nodes), Dim 3 tetrahedra (4 faces of 3).
// Elastic: the element's model is the linear one and its step the incremental one (see
// Takes_Inline_Elastic_Step), taken inline without the stress-point record; it reads the
// sub-cells' model and user states only where a law or a restore has set them. The per-sub-cell
// loops have fixed trip counts and are unrolled; the settings the loop tests are read once, and
// the strain increment is summed locally and the sub-cell sums after the loop, so that the
// stores into the element do not force the compiler to reload the sub-cell's geometry.
template <int Dim, bool Elastic>
[[gnu::always_inline]] inline void Elem_Force_SubCells(BlockElement* e, const SubCellGeom* geom) {
    constexpr int kVertices = Dim + 1;

    const int32_t nv = e->TotalVertex;
    // Each node's increment with its pore pressure as the fourth lane (never read as an increment).
    static_assert(offsetof(NodeMotion, PoreP) == offsetof(NodeMotion, DeltDisp) + 3 * sizeof(double));
    alignas(32) double du[Max_Elem_Vertex][4];
    alignas(32) double force[Max_Elem_Vertex][4];
    NodeMotion* motion[Max_Elem_Vertex];
    NodePoreTerms poreTerms;
    bool anyPore = false;
    for (int32_t a = 0; a < nv; ++a) {
        motion[a] = &e->Nodes[a]->Motion();
        Lanes4 d;
        std::memcpy(&d, motion[a]->DeltDisp, sizeof d);
        std::memcpy(du[a], &d, sizeof d);
        const Lanes4 zero = {0.0, 0.0, 0.0, 0.0};
        std::memcpy(force[a], &zero, sizeof zero);
        poreTerms.pore[a] = d[3];
        anyPore = anyPore || d[3] != 0.0;
    }
    // With seepage off and no node pore pressure, every sub-cell's pore pressure is exactly zero
    // (a zero subtracted from the stress changes nothing).
    const bool withPore = Config_PoreSeepage || anyPore;
    if (Config_PoreSeepage) Gather_Seepage_Terms(e, poreTerms);

    double plasticAtEntry[6];
    const ConstitutiveLaw* law = nullptr;
    if constexpr (!Elastic) {
        law = &Constitutive_Law(e->Model);
        std::copy(e->PlasticStrain, e->PlasticStrain + 6, plasticAtEntry);
    }
    // Sum of the sub-cells' strain increments, components 0-3 and 4-5.
    Lanes4 deltSum03 = {0.0, 0.0, 0.0, 0.0};
    Lanes2 deltSum45 = {0.0, 0.0};
    FailCounters counters;
    SubCellSums sums;
    sums.withStates = !Elastic || Has_SubCell_States(e);

    const bool heat = Config_Heat;
    // Under large displacements each sub-cell's stress turns with it (Objective_Turn).
    const bool largeDisplace = Large_Displace != 0;
    const int32_t cells = e->TotalSubCell;
    const double forceScale = 1.0 / e->SubCellSets / Dim;
    // The incremental elastic step's moduli, formed once (the values of the model tables' step).
    const bool bulkNonlinear = If_Bulk_Nolinear == 1;
    const double G2 = 2.0 * e->Shear, G2third = G2 / 3.0, lambda0 = e->Bulk - G2third;
    // The Mohr-Coulomb laws whose update is the incremental elastic step and the Mohr-Coulomb
    // correction alone (see the law table), taken without the stress-point record; their elastic
    // step is formed as the laws' out-of-line one.
    bool inlineMC = false;
    MohrCoulombCheck mcCheck = {};
    if constexpr (!Elastic) {
        inlineMC = (e->Model == Model_MC || e->Model == Model_SoftenMC) &&
                   !(K_G_Degrad_With_Strain.On && e->FailIter < 0);
        if (inlineMC) mcCheck = Mohr_Coulomb_Check_Terms(Elem_Mohr_Coulomb_Params(e));
    }
    // Tetrahedra four at a time while three or more are left (a batch costs about as much as
    // three single sub-cells); the rest, and every sub-cell of other laws, one at a time. Under
    // large displacements the one-sub-cell code turns the stress before the heat step, which a
    // batch takes first: with heat on they go one at a time.
    int32_t single = 0;
    if constexpr (Dim == 3) {
        if ((Elastic || inlineMC) && cells >= 3 && !(largeDisplace && heat)) {
            const TetPassTerms terms{G2,   G2third,  lambda0, forceScale,   bulkNonlinear,
                                     heat, withPore, mcCheck, largeDisplace};
            // With the objective turn a batch is cheaper than two single sub-cells.
            const int32_t least = largeDisplace ? 2 : 3;
            for (; cells - single >= least; single += 4) {
                const int lanes = std::min<int32_t>(4, cells - single);
                bool batched;
                if constexpr (Elastic)
                    batched = Tet_Batch<true, false>(e, single, lanes, du, force, terms, poreTerms, geom,
                                                     deltSum03, deltSum45, counters);
                else
                    batched = Tet_Batch<false, true>(e, single, lanes, du, force, terms, poreTerms, geom,
                                                     deltSum03, deltSum45, counters);
                if (!batched) break;
            }
            single = std::min(single, cells);
        }
    }
    for (int32_t s = single; s < cells; ++s) {
        ElemSubCell& cell = e->SubCells[s];
        double L[9];
        SubCell_Gradient<Dim>(cell, geom[s], du, L);
        double half[9];
        if (largeDisplace) Objective_Turn(L, cell.Stress, half);
        double de[6], dsig[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        Strain_From_Gradient(L, de);
        deltSum03 += Lanes4{de[0], de[1], de[2], de[3]};
        deltSum45 += Lanes2{de[4], de[5]};

        if (heat) SubCell_Heat_Step<kVertices>(e, cell);

        if constexpr (Elastic) {
            const double lambda =
                bulkNonlinear ? Effective_Bulk_Modulus(e->Bulk, cell.Strain, 1) - G2third : lambda0;
            Hooke_Rotation_Step(L, de, dsig, cell.Strain, cell.Stress, lambda, G2);
        } else if (inlineMC) {
            const double lambda =
                bulkNonlinear ? Effective_Bulk_Modulus(e->Bulk, cell.Strain, 1) - G2third : lambda0;
            Hooke_Rotation_Step<false>(L, de, dsig, cell.Strain, cell.Stress, lambda, G2);
            // The return leaves a point that clears its elastic check's first test as it is.
            MohrCoulombBound<double> b;
            Mohr_Coulomb_Bound(
                cell.Stress, mcCheck, [](double x, double& out) { Root(x, out); }, b);
            bool clear;
            Mohr_Coulomb_Clears(b.mean - b.r, b.mean + b.r, mcCheck, b, clear);
            if (!clear) Plastic_Correct_MC(e, cell.Strain, cell.Stress, counters);
        } else {
            StressPoint p = Stress_Point_Of(e, s, L, de, dsig, plasticAtEntry, counters, &geom[s]);
            if (!Update_Stress_Point(*law, p)) {
                Store_Mean_Strain_Increment(e, deltSum03, deltSum45, cells);
                return;
            }
        }

        if (largeDisplace) Turn_Stress(half, cell.Stress);
        const double pore = withPore ? SubCell_Pore_Pressure<kVertices>(cell, poreTerms) : 0.0;
        const double st[6] = {cell.Stress[0] - pore, cell.Stress[1] - pore, cell.Stress[2] - pore,
                              cell.Stress[3],        cell.Stress[4],        cell.Stress[5]};
        SubCell_Spread_Forces<Dim>(cell, geom[s], st, forceScale, force);
    }
    Store_Mean_Strain_Increment(e, deltSum03, deltSum45, cells);

    Sum_SubCells(e, sums);
    Renew_Elem_State_From_SubCells(e, counters, sums);
    if (K_G_Degrad_With_Strain.On) Degrade_K_G_With_Strain(e);
    Block_Soften_Strength(e);
    Add_Forces_To_Nodes(e, force, motion);
}

// The linear model's step is the incremental one unless moduli degradation is on and the
// element has never failed (then the secant step of the model tables).
inline bool Takes_Inline_Elastic_Step(const BlockElement* elem) {
    return elem->Model == Model_Linear && !(K_G_Degrad_With_Strain.On && elem->FailIter < 0);
}

}  // namespace

void Elem_Force_SubCell_2D(BlockElement* elem) {
    const SubCellGeom* geom = SubCell_Geoms(elem);
    if (Takes_Inline_Elastic_Step(elem))
        Elem_Force_SubCells<2, true>(elem, geom);
    else
        Elem_Force_SubCells<2, false>(elem, geom);
}
namespace {
// The tetrahedral sub-cell loops, in both builds; GCC's straight-line vectoriser is left out of
// them, as its shuffles cost more than the scalar code they replace.
#define TOVRIX_HOT_LOOP KELMOR_AVX2_CLONES __attribute__((optimize("no-tree-slp-vectorize")))
TOVRIX_HOT_LOOP void Elem_Force_Tets_Elastic(BlockElement* elem, const SubCellGeom* geom) {
    Elem_Force_SubCells<3, true>(elem, geom);
}
TOVRIX_HOT_LOOP void Elem_Force_Tets(BlockElement* elem, const SubCellGeom* geom) {
    Elem_Force_SubCells<3, false>(elem, geom);
}
#undef TOVRIX_HOT_LOOP

// The tetrahedral pass over the geometry formed here in place of read: by the renewal from the
// coordinates x (the current ones, large displacement) or, without them, by the set-up's
// formation from the nodes' Coord0 where the element's geometry is that to the bit
// (SubCell_Geom_Ref). Otherwise over the element's geometry.
void Elem_Force_Tets_Over(BlockElement* elem, const ElemCoords* x) {
    FormedSubCellGeoms formed;
    const SubCellGeom* geom = formed.g;
    if (elem->TotalSubCell > Max_Elem_SubCell) {
        geom = SubCell_Geoms(elem);
    } else if (x) {
        Form_SubCell_Geoms(elem, x->x, formed.g);
    } else if ((SubCell_Geom_Bits(elem) & SubCell_Geom_Ref) && !Reference_Coords_Edited()) {
        ElemCoords reference;
        Gather_Reference_Coords(elem, reference);
        Form_SubCell_Geoms_Setup(elem, reference.x, formed.g);
    } else {
        geom = SubCell_Geoms(elem);
    }
    if (Takes_Inline_Elastic_Step(elem))
        Elem_Force_Tets_Elastic(elem, geom);
    else
        Elem_Force_Tets(elem, geom);
}
}  // namespace

void Elem_Force_SubCell_3D(BlockElement* elem) {
    Elem_Force_Tets_Over(elem, nullptr);
}

void Elem_Force_Whole(BlockElement* e) {
    const int32_t nv = e->TotalVertex;
    double du[Max_Elem_Vertex][3];
    double force[Max_Elem_Vertex][3] = {};
    NodeMotion* motion[Max_Elem_Vertex];
    for (int32_t a = 0; a < nv; ++a) {
        motion[a] = &e->Nodes[a]->Motion();
        for (int i = 0; i < 3; ++i) du[a][i] = motion[a]->DeltDisp[i];
    }
    FailCounters counters;

    double L[9] = {};
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        const int32_t m = face.NodeCount;
        double sum[3] = {0.0, 0.0, 0.0};
        for (int32_t j = 0; j < m; ++j)
            for (int a = 0; a < 3; ++a) sum[a] += du[face.Nodes[j]][a];
        const double w = face.Area() / (m * e->Volume);
        const double* nf = face.Frame()[2];
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) L[3 * a + b] += w * sum[a] * nf[b];
    }
    // Under large displacements the element's stress turns with it (Objective_Turn).
    double half[9] = {};
    if (Large_Displace) Objective_Turn(L, e->Stress, half);
    double de[6], dsig[6] = {};
    Strain_From_Gradient(L, de);
    std::copy(de, de + 6, e->DeltStrain);

    // The thermal strain and the pore pressure act on the element as on its sub-cells, with
    // means over all its vertices.
    if (Config_Heat) {
        double dv = 0.0;
        for (int32_t a = 0; a < nv; ++a)
            if (const NodeHeatData* h = e->Nodes[a]->HeatData) dv += h->ThermStrain - h->ThermStrainOld;
        dv /= nv;
        for (int i = 0; i < 3; ++i) e->Stress[i] -= e->Bulk * dv;
    }

    StressPoint p = Stress_Point_Of(e, -1, L, de, dsig, e->PlasticStrain, counters);
    if (!Update_Stress_Point(Constitutive_Law(e->Model), p)) return;
    if (Large_Displace) Turn_Stress(half, e->Stress);

    NodePoreTerms poreTerms;
    bool anyPore = false;
    for (int32_t a = 0; a < nv; ++a) {
        poreTerms.pore[a] = motion[a]->PoreP;
        anyPore = anyPore || poreTerms.pore[a] != 0.0;
    }
    double st[6];
    std::copy(e->Stress, e->Stress + 6, st);
    if (Config_PoreSeepage || anyPore) {
        if (Config_PoreSeepage) Gather_Seepage_Terms(e, poreTerms);
        double pore = 0.0;
        for (int32_t a = 0; a < nv; ++a) pore += poreTerms.pore[a];
        pore /= nv;
        if (Config_PoreSeepage) {
            double biot = 0.0, langmuir = 0.0;
            for (int32_t a = 0; a < nv; ++a) {
                biot += poreTerms.biot[a];
                langmuir += poreTerms.langmuir[a];
            }
            pore = pore * (biot / nv) + langmuir / nv;
        }
        for (int i = 0; i < 3; ++i) st[i] -= pore;
    }

    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        double t[3];
        Traction(st, face.Frame()[2], t);
        const double w = face.Area() / face.NodeCount;
        for (int32_t j = 0; j < face.NodeCount; ++j)
            for (int a = 0; a < 3; ++a) force[face.Nodes[j]][a] += t[a] * w;
    }

    int state = e->State, failIter = e->FailIter;
    Failure_State_From_Counters(e->Model, counters, Iter_Now, state, failIter);
    e->State = state;
    e->FailIter = failIter;
    if (K_G_Degrad_With_Strain.On) Degrade_K_G_With_Strain(e);
    Block_Soften_Strength(e);
    HourGlass_Damp_Force(e, force);
    Add_Forces_To_Nodes(e, force, motion);
}

namespace {
void Zero_Element_Strain_Stress(BlockElement* e) {
    Zero6(e->Strain);
    Zero6(e->Stress);
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        Zero6(e->SubCells[s].Strain);
        Zero6(e->SubCells[s].Stress);
    }
}
}  // namespace

namespace {
void Count_Out_Of_Range_Mass(const BlockElement* e) {
    Out_Range_Mass += e->Density * e->Volume;
    if (Out_Range_Mass > Elem_Out_Stop_Par) Out_Range_Mass_Reached = 1;
}

// The masses of the elements that a team's pass found out of range, in element order.
void Count_Out_Of_Range_Masses(BlockElement* const* elems, long count, const uint8_t* given) {
    for (long i = 0; i < count; ++i)
        if (given[i] & Slot_Out_Of_Range) Count_Out_Of_Range_Mass(elems[i]);
}
}  // namespace

void Elem_Check_Out_Of_Range(BlockElement* e) {
    const double* box = Elem_Out_Box;
    const double* c = e->Centroid;
    const bool outside =
        c[0] < box[0] || c[0] > box[1] || c[1] < box[2] || c[1] > box[3] || c[2] < box[4] || c[2] > box[5];
    const bool hit = Elem_Out_Inside == 0 ? outside : !outside;
    if (hit) {
        if (Elem_Out_Kill == 1) e->Model = Model_None;
        if (Elem_Out_Stop_Cal && e->Group >= Elem_Out_Stop_Group_From && e->Group <= Elem_Out_Stop_Group_To) {
            // A team's pass counts the masses after its loop, in element order.
            if (uint8_t* given = Pass_Force_Given) {
                *given |= Slot_Out_Of_Range;
            } else {
                std::lock_guard<std::mutex> lock(Out_Range_Lock);
                Count_Out_Of_Range_Mass(e);
            }
        }
    }
    if (e->Model != Model_None) return;
    Zero_Element_Strain_Stress(e);
    const auto clearSpring = kelmor::Kernel_Modules().GetHook<kelmor::Hook::Spring_Clear_Force_State>();
    if (!clearSpring) return;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        ElemFace& face = e->Faces[f];
        if (!face.IfFree) continue;
        for (int32_t j = 0; j < face.NodeCount; ++j)
            if (face.Springs()[j]) clearSpring(face.Springs()[j]);
    }
}

void Elem_Force_Step(BlockElement* e) {
    if (!e || e->IfUsed != 1 || e->IfRigid) return;
    if (e->Model == Model_None) {
        Zero_Element_Strain_Stress(e);
        return;
    }
    if (Large_Displace) {
        // The element's and its sub-cells' geometry from its node coordinates, gathered once. The
        // tetrahedral pass forms its sub-cells' from them; their records wait for a reader.
        ElemCoords x;
        Elem_Gather_Coords(e, x);
        Elem_Renew_Geometry_From(e, x);
        if (Solid_Cal_Mode == 1 && e->ElemType > 4) {
            Elem_Force_Tets_Over(e, &x);
            Mark_SubCell_Geoms_Waiting(e);
            if (Elem_Out_Kill > 0) Elem_Check_Out_Of_Range(e);
            return;
        }
        if (Solid_Cal_Mode == 1) Renew_SubCells_From(e, x);
    }
    if (Solid_Cal_Mode == 1) {
        if (e->ElemType > 4)
            Elem_Force_SubCell_3D(e);
        else
            Elem_Force_SubCell_2D(e);
    } else if (Solid_Cal_Mode == 2) {
        Elem_Force_Whole(e);
    }
    if (Elem_Out_Kill > 0) Elem_Check_Out_Of_Range(e);
}

namespace {

// Loads for the element force pass a few elements ahead, in stages, so that an element's record,
// its sub-cells and its nodes are in cache when its turn comes; each stage reads only what the
// one before it fetched. Distances in elements, largest first.
constexpr long Ahead_Record = 6, Ahead_Arrays = 3, Ahead_Nodes = 1;
constexpr int Hot_Record_Lines = 7;  // the fields the pass reads every cycle

kelmor::Team_Parts Element_Parts;
constexpr long Element_Chunk = 64;

// A team's pass, per static part: where the next chunk of the part's owner must start for its
// forces to go straight into the part's own nodes (the owner's chunks so far followed each other
// from the part's start). Written by the owner only.
struct alignas(64) Part_Cursor {
    long Value = 0;
};
std::vector<Part_Cursor> Direct_Next;

// The static part (kelmor::Static_Part of count items in `parts`) that holds item i.
inline long Part_Of(long i, long count, int parts) {
    const long chunk = count / parts, extra = count % parts;
    const long big = extra * (chunk + 1);
    return i < big ? i / (chunk + 1) : extra + (i - big) / chunk;
}

inline void Prefetch_Element_Record(const BlockElement* e) {
    if (!e) return;
    const char* p = reinterpret_cast<const char*>(e);
    for (int l = 0; l < Hot_Record_Lines; ++l) Prefetch(p + 64 * l);
}

// The node pointers, and the sub-cells when the pass integrates over them (sub-cell mode).
inline void Prefetch_Element_Arrays(const BlockElement* e, bool subCells) {
    if (!e) return;
    if (const BlockNode* const* nodes = e->Nodes) Prefetch(nodes);
    if (const ElemSubCell* cells = subCells ? e->SubCells : nullptr) {
        const char* p = reinterpret_cast<const char*>(cells);
        const long end = static_cast<long>(e->TotalSubCell) * static_cast<long>(sizeof(ElemSubCell));
        for (long l = 0; l < end; l += 64) Prefetch(p + l);
    }
}

// The nodes' first motion line, and the coordinates that the pass forms the sub-cells' geometry
// from: the current ones (large displacement) or the reference ones (where the element's
// geometry is theirs).
inline void Prefetch_Element_Nodes(const BlockElement* e, bool subCells) {
    if (!e) return;
    const BlockNode* const* nodes = e->Nodes;
    if (!nodes) return;
    const bool current = subCells && Large_Displace;
    const bool reference =
        subCells && !current && (SubCell_Geom_Bits(e) & SubCell_Geom_Ref) && !Reference_Coords_Edited();
    for (int32_t a = 0; a < e->TotalVertex; ++a)
        if (const BlockNode* n = nodes[a]) {
            Prefetch(&n->Motion());  // the increment and pore pressure share the first line
            if (current) Prefetch(n->Motion().Coord);
            if (reference) Prefetch(n->Coord0);
        }
}

}  // namespace

void Cal_Block_Force() {
    if (Out_Range_Mass < 1e-20) Out_Range_Mass_Reached = 0;
    Settle_SubCell_Geom_Ref();

    const long count = static_cast<long>(Elem_Vector.size());
    BlockElement* const* elems = Elem_Vector.data();
    // Averages of the last pass that nobody read: this pass replaces them.
    Drop_Pending_Nodal_Averages();
    const bool subCellMode = Solid_Cal_Mode == 1;
    // A team adds the forces on each part's own nodes in element order on the part's owner, and
    // keeps the others for after the loop (element_node_sums.h): the sums do not depend on which
    // thread took which element. They are those of one thread adding in element order, so a team
    // of one (the free cores leave no more) adds straight, without the plan.
    const bool parallel = count > Elem_Force_Parallel_Min;
    const int threads = parallel ? kelmor::Team_Size(count, kelmor::Team_Heavy_Items) : 1;
    const bool team = threads > 1;
    const TeamForceTargets targets = team ? Begin_Team_Element_Forces(Element_Chunk) : TeamForceTargets{};
    const int parts = targets.Parts;
    if (team && Direct_Next.size() < static_cast<std::size_t>(parts))
        Direct_Next.resize(static_cast<std::size_t>(parts));
    // The elements [begin, end), a chunk of one part; on a team, by thread `thread`, which owns
    // the parts [firstPart, lastPart).
    const auto range = [&](long begin, long end, Team_Element_Target& target, int thread, long firstPart,
                           long lastPart) {
        double* kept = nullptr;
        if (team) {
            const long p = Part_Of(begin, count, parts);
            long& next = Direct_Next[static_cast<std::size_t>(p)].Value;
            if (p >= firstPart && p < lastPart && begin == next)
                next = end;
            else
                kept = Team_Chunk_Forces(thread, begin, end);
        }
        for (long i = begin; i < end; ++i) {
            if (i + Ahead_Record < count) Prefetch_Element_Record(elems[i + Ahead_Record]);
            if (i + Ahead_Arrays < count) Prefetch_Element_Arrays(elems[i + Ahead_Arrays], subCellMode);
            if (i + Ahead_Nodes < count) Prefetch_Element_Nodes(elems[i + Ahead_Nodes], subCellMode);
            BlockElement* e = elems[i];
            if (team) {
                target.Own = targets.Own[i];
                target.Border_Mask = targets.Border[i];
                target.Border = targets.BorderForces + 3 * static_cast<long>(targets.BorderStart[i]);
                target.Kept = kept ? kept + (i - begin) * targets.Stride : nullptr;
                Pass_Force_Given = targets.Given + i;
                *Pass_Force_Given = 0;
            }
            Elem_Force_Step(e);
        }
    };
    // A team shares the loop out by static parts, each thread's own first, in chunks: each keeps
    // mostly to its own elements and nodes, and none waits for a slower one (kelmor::Team_Parts).
    const uint64_t walk = Element_Parts.Begin_Walk(static_cast<std::size_t>(omp_get_max_threads()));
#pragma omp parallel num_threads(threads)
    {
        Team_Element_Target target;
        if (team) {
            const int thread = omp_get_thread_num();
            long first, last;
            kelmor::Static_Part(parts, omp_get_num_threads(), thread, &first, &last);
            for (long p = first; p < last; ++p) {
                long begin, end;
                kelmor::Static_Part(count, parts, static_cast<int>(p), &begin, &end);
                Direct_Next[static_cast<std::size_t>(p)].Value = begin;
            }
            Pass_Team = &target;
            Element_Parts.Share(count, parts, walk, Element_Chunk,
                                [&](long from, long to) { range(from, to, target, thread, first, last); });
        } else {
            Element_Parts.Share(count, walk, Element_Chunk,
                                [&](long from, long to) { range(from, to, target, 0, 0, 0); });
        }
        Pass_Team = nullptr;
        Pass_Force_Given = nullptr;
    }
    if (team) End_Team_Element_Forces(targets);
    if (team && Elem_Out_Stop_Cal) Count_Out_Of_Range_Masses(elems, count, targets.Given);
    Kernel_Flush_Queued_Messages();

    const kelmor::ModuleRegistry& modules = kelmor::Kernel_Modules();
    const auto removeBurnt = modules.GetHook<kelmor::Hook::Remove_Burnt_Explosive_Elems>();
    const auto killFailed = modules.GetHook<kelmor::Hook::KillFailedElements>();
    if (removeBurnt) removeBurnt();
    if (killFailed && Elem_Kill_Option > 0) killFailed();
    if (Out_Range_Mass_Reached) {
        Out_Range_Stop = 1;
        Out_Range_Mass = 0.0;
    }
    // The nodal averages of this pass are formed when first read.
    Mark_Nodal_Averages_Pending();
}

void Renew_Elem_Stress_From_SubCells() {
    if (Solid_Cal_Mode == 1) {
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            if (e->IfUsed != 1 || e->TotalSubCell <= 0) continue;
            double strain[6] = {}, stress[6] = {};
            for (int32_t s = 0; s < e->TotalSubCell; ++s)
                for (int i = 0; i < 6; ++i) {
                    strain[i] += e->SubCells[s].Strain[i];
                    stress[i] += e->SubCells[s].Stress[i];
                }
            for (int i = 0; i < 6; ++i) {
                e->Strain[i] = strain[i] / e->TotalSubCell;
                e->Stress[i] = stress[i] / e->TotalSubCell;
            }
        }
    }
    Mark_Nodal_Averages_Pending();
}

void PoreSeepage_Init_Biot_Coupling() {
    if (!Config_PoreSeepage || !If_Biot_Cal || Biot_Coupling_Done) return;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Model == Model_None) continue;
        const int32_t nv = e->TotalVertex;
        double mb = 0.0;
        bool complete = true;
        for (int32_t a = 0; a < nv; ++a) {
            if (!e->Nodes[a]->PoreData)
                complete = false;
            else
                mb += e->Nodes[a]->PoreData->BiotM;
        }
        if (!complete || nv == 0) continue;
        mb /= nv;
        const double m = e->Bulk + 4.0 * e->Shear / 3.0;
        if (!(mb > m)) continue;

        double h = HUGE_VAL;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            for (int32_t a = 0; a < nv; ++a) {
                const uint8_t* begin = face.Nodes;
                if (std::find(begin, begin + face.NodeCount, a) != begin + face.NodeCount) continue;
                h = std::min(h, Point_Plane_Distance(e->Nodes[a]->Coord(), face.Centroid(), face.Frame()[2]));
            }
        }
        for (int32_t a = 0; a < nv; ++a) e->Nodes[a]->VMass() += (mb - m) / (h * h) * e->NodeWeight[a];
    }
    Biot_Coupling_Done = true;
}

extern "C" int Stoneva_CalEachElemForce(int id) {
    if (id < 1 || static_cast<size_t>(id) > Elem_Vector.size()) return -1;
    Elem_Force_Step(Elem_Vector[id - 1]);
    return 0;
}

KELMOR_MODULE(element_forces) {
    modules.AddLoadReset("element forces", &Reset_Element_Force_State_To_Load);
    modules.SetCycleStep(kelmor::CycleSlot::ElementForces, &Cal_Block_Force);
}
