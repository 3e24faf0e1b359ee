// The tetrahedral sub-cell force pass against the one-sub-cell-at-a-time kernel it replaced
// (kept below as the reference, built alike), bit for bit, on random elements of every
// tetrahedral sub-cell count; and a team's pass against one thread's.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/law_table.h"
#include "kernel/core/lanes.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/target_clones.h"
#include "kernel/mesh_builder.h"
#include "kernel/solver/model_values.h"

namespace {

// ---- the reference: the kernel as it was, one sub-cell at a time ----
namespace ref {

// L is row-major, with row i holding the derivatives of displacement component i. The shear
// entries are tensor strains, half the engineering value: L[1] = 0.002 with L[3] = 0 gives de[3] =
// 0.001. Hooke's law below therefore multiplies them by 2G, not G.
inline void Strain_From_Gradient(const double L[9], double de[6]) {
    de[0] = L[0];
    de[1] = L[4];
    de[2] = L[8];
    de[3] = 0.5 * (L[1] + L[3]);
    de[4] = 0.5 * (L[5] + L[7]);
    de[5] = 0.5 * (L[6] + L[2]);
}

// Adds Hooke's increment and the change caused by the rigid spin of the sub-cell, then updates
// strain and stress together. The spin terms use the stress from before the step. The order of the
// additions matters as much as the formula, since the comparison is on bits and floating-point
// sums depend on their order.
[[gnu::always_inline]] inline void Hooke_Rotation_Step(const double L[9], const double de[6], double dsig[6],
                                                       double strain[6], double stress[6], double lambda,
                                                       double G2) {
    using namespace stress;
    const double dev = de[XX] + de[YY] + de[ZZ];
    double d[6];
    d[XX] = G2 * de[XX] + lambda * dev;
    d[YY] = G2 * de[YY] + lambda * dev;
    d[ZZ] = G2 * de[ZZ] + lambda * dev;
    d[XY] = G2 * de[XY];
    d[YZ] = G2 * de[YZ];
    d[XZ] = G2 * de[XZ];
    // The spin is the antisymmetric half of the gradient. Its contributions to xx, yy and zz
    // cancel in the sum, so a rotation leaves the mean stress alone apart from rounding.
    const double wxy = 0.5 * (L[1] - L[3]);
    const double wxz = 0.5 * (L[2] - L[6]);
    const double wyz = 0.5 * (L[5] - L[7]);
    const double sxx = stress[XX], syy = stress[YY], szz = stress[ZZ];
    const double sxy = stress[XY], syz = stress[YZ], sxz = stress[XZ];
    d[XX] += 2.0 * (wxy * sxy + wxz * sxz);
    d[YY] += 2.0 * (wyz * syz - wxy * sxy);
    d[ZZ] -= 2.0 * (wxz * sxz + wyz * syz);
    d[XY] += wxy * (syy - sxx) + wxz * syz + wyz * sxz;
    d[YZ] += wyz * (szz - syy) - wxy * sxz - wxz * sxy;
    d[XZ] += wxz * (szz - sxx) + wxy * syz - wyz * sxy;
#pragma GCC unroll 6
    for (int i = 0; i < 6; ++i) {
        dsig[i] = d[i];
        strain[i] += de[i];
        stress[i] += d[i];
    }
}

// Pore values gathered once per element, indexed by the element's own vertex number. The biot and
// langmuir arrays are filled only with Config_PoreSeepage on and hold nothing meaningful
// otherwise; SubCell_Pore_Pressure returns before it would read them.
struct NodePoreTerms {
    double pore[Max_Elem_Vertex];
    double biot[Max_Elem_Vertex];
    double langmuir[Max_Elem_Vertex];
};

void Gather_Seepage_Terms(const BlockElement* e, NodePoreTerms& t) {
    const bool withLangmuir = If_Langmuir_Cal && Seepage_Mode == 2;
    for (int32_t a = 0; a < e->TotalVertex; ++a) {
        const BlockNode* node = e->Nodes[a];
        const NodePoreData* d = node->PoreData;
        // A node without pore data counts as a Biot coefficient of 1 and adds no Langmuir term.
        t.biot[a] = d ? d->BiotC : 1.0;
        t.langmuir[a] = withLangmuir && d ? d->LGaa * 2.0 * e->Density * Adsorption_Gas_Constant *
                                                Adsorption_Reference_Temperature * (1.0 - 2.0 * e->Poisson) *
                                                std::log(1.0 + d->LGbb * node->PoreP()) / 0.07335384615384616
                                          : 0.0;
    }
}

double SubCell_Pore_Pressure(const ElemSubCell& cell, const NodePoreTerms& t) {
    double pore = 0.0;
    for (int v = 0; v < 4; ++v) pore += t.pore[cell.Nodes[v]];
    pore /= 4;
    if (!Config_PoreSeepage) return pore;
    double biot = 0.0, langmuir = 0.0;
    for (int v = 0; v < 4; ++v) {
        biot += t.biot[cell.Nodes[v]];
        langmuir += t.langmuir[cell.Nodes[v]];
    }
    return pore * (biot / 4) + langmuir / 4;
}

// Maps faces 0, 1, 2, 3 to the local vertices 3, 0, 1, 2. The gradient and the force spreading
// have to use the same mapping, or the forces would no longer match the strains.
constexpr int Opposite_Vertex(int f) {
    return (f + 3) % 4;
}

// Displacement is linear in a tetrahedron, and the gradient of a vertex's shape function is minus
// the opposite face's vector over three times the volume. The four face vectors of a closed cell
// sum to zero, so the vertex opposite face 3 can be taken out by differences and three face
// vectors are enough.
[[gnu::always_inline]] inline void SubCell_Gradient(const ElemSubCell& cell, const SubCellGeom& geom,
                                                    const double (*du)[3], double L[9]) {
    const double gradScale = -1.0 / (3 * geom.Volume);
    const double* d3 = du[cell.Nodes[Opposite_Vertex(3)]];
    Lanes4 r0 = {0.0, 0.0, 0.0, 0.0}, r1 = r0, r2 = r0;
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        Lanes4 m;
        // Four doubles are loaded although a face vector has three components. The fourth lane is
        // carried along and then dropped, as L takes lanes 0 to 2 only.
        std::memcpy(&m, geom.FaceVector[f], sizeof m);
        const double* d = du[cell.Nodes[Opposite_Vertex(f)]];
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
}

// A plain mean over the sub-cells, without volume weights. An element with no sub-cells gets zeros
// instead of a division by zero.
[[gnu::always_inline]] inline void Store_Mean_Strain_Increment(BlockElement* e, const Lanes4& sum03,
                                                               const Lanes2& sum45, int32_t cells) {
    const Lanes4 mean03 = cells > 0 ? sum03 / static_cast<double>(cells) : Lanes4{0.0, 0.0, 0.0, 0.0};
    const Lanes2 mean45 = cells > 0 ? sum45 / static_cast<double>(cells) : Lanes2{0.0, 0.0};
    std::memcpy(e->DeltStrain, &mean03, sizeof mean03);
    std::memcpy(e->DeltStrain + 4, &mean45, sizeof mean45);
}

// Adds up twelve consecutive doubles found at a byte offset in each record, in three groups of
// four lanes. Each lane is summed strictly in record order, which fixes the rounding. The caller
// has to make sure that the twelve doubles really are adjacent in the record.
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

// Each of the first three faces puts minus its traction on the opposite vertex, and the last
// vertex gets the sum of them. If the three tractions along x are 1, 2 and 3, the vertices get -1,
// -2, -3 and +6, so the sub-cell puts no net force on the element.
[[gnu::always_inline]] inline void SubCell_Spread_Forces(const ElemSubCell& cell, const SubCellGeom& geom,
                                                         const double s[6], double scale,
                                                         double (*force)[4]) {
    // The columns of the symmetric tensor. The fourth lane repeats the third and ends in the
    // padding double of each force row, which is never passed on to a node.
    const Lanes4 c0 = Lanes4{s[0], s[3], s[5], s[5]} * scale;
    const Lanes4 c1 = Lanes4{s[3], s[1], s[4], s[4]} * scale;
    const Lanes4 c2 = Lanes4{s[5], s[4], s[2], s[2]} * scale;
    Lanes4 sum = {0.0, 0.0, 0.0, 0.0};
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const double* nf = geom.FaceVector[f];
        double* target = force[cell.Nodes[Opposite_Vertex(f)]];
        const Lanes4 traction = c0 * nf[0] + c1 * nf[1] + c2 * nf[2];
        Lanes4 t;
        std::memcpy(&t, target, sizeof t);
        t -= traction;
        std::memcpy(target, &t, sizeof t);
        sum += traction;
    }
    double* target = force[cell.Nodes[Opposite_Vertex(3)]];
    Lanes4 t;
    std::memcpy(&t, target, sizeof t);
    t += sum;
    std::memcpy(target, &t, sizeof t);
}

// Gathers the nodal values, then takes each sub-cell from gradient to strain, stress and vertex
// forces, and finally renews the element's means and hands the forces to the nodes. Elastic = true
// inlines Hooke's law; false sends each sub-cell through the constitutive law of the element's
// model and counts failures. Forces collect in a local array, so the nodes are written only after
// all sub-cells have succeeded.
template <bool Elastic>
[[gnu::always_inline]] inline void Force_Tets(BlockElement* e) {
    const int32_t nv = e->TotalVertex;
    double du[Max_Elem_Vertex][3];
    alignas(32) double force[Max_Elem_Vertex][4] = {};
    NodePoreTerms poreTerms;
    bool anyPore = false;
    for (int32_t a = 0; a < nv; ++a) {
        const BlockNode* node = e->Nodes[a];
        du[a][0] = node->DeltDisp()[0];
        du[a][1] = node->DeltDisp()[1];
        du[a][2] = node->DeltDisp()[2];
        poreTerms.pore[a] = node->PoreP();
        anyPore = anyPore || node->PoreP() != 0.0;
    }
    // A dry element skips the pore average in every sub-cell. With seepage on it is always needed,
    // because the Langmuir term does not have to vanish with the pressure.
    const bool withPore = Config_PoreSeepage || anyPore;
    if (Config_PoreSeepage) Gather_Seepage_Terms(e, poreTerms);

    double plasticAtEntry[6];
    const ConstitutiveLaw* law = nullptr;
    if constexpr (!Elastic) {
        law = &Constitutive_Law(e->Model);
        // The law updates the element while the loop runs, so the plastic strain is copied first
        // and every sub-cell is given the same starting value.
        std::copy(e->PlasticStrain, e->PlasticStrain + 6, plasticAtEntry);
    }
    Lanes4 deltSum03 = {0.0, 0.0, 0.0, 0.0};
    Lanes2 deltSum45 = {0.0, 0.0};
    FailCounters counters;
    SubCellSums sums;
    // Under a plastic law the states are always summed; an elastic element sums them only if it
    // already has some.
    sums.withStates = !Elastic || Has_SubCell_States(e);

    const bool largeDisplace = Large_Displace;
    const bool heat = Config_Heat;
    const int32_t cells = e->TotalSubCell;
    // The volume in the gradient cancels against the volume of integration, which leaves a third
    // of each face traction per vertex. Dividing by SubCellSets shares the force among the sets:
    // two sets give a factor of 1/6.
    const double forceScale = 1.0 / e->SubCellSets / 3;
    const bool bulkNonlinear = If_Bulk_Nolinear == 1;
    // lambda = K - 2G/3, read before the loop so that the elastic sub-cells of one pass share the
    // same base moduli. For the values used in these tests, G = 4e8 and K = 6.67e8 give lambda =
    // 4e8.
    const double G2 = 2.0 * e->Shear, G2third = G2 / 3.0, lambda0 = e->Bulk - G2third;
    for (int32_t s = 0; s < cells; ++s) {
        ElemSubCell& cell = e->SubCells[s];
        // Has to come before the gradient, which reads the face vectors and the volume of this
        // record.
        if (largeDisplace) Renew_SubCell_Geometry_Tet(e, s);
        double L[9];
        const SubCellGeom& geom = SubCell_Geoms(e)[s];
        SubCell_Gradient(cell, geom, du, L);
        double half[9];
        // The strain below is formed from L as this call leaves it. The array half is set only
        // here and is used again after the stress update, so both places test the same flag.
        if (largeDisplace) Objective_Turn(L, cell.Stress, half);
        double de[6], dsig[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        Strain_From_Gradient(L, de);
        deltSum03 += Lanes4{de[0], de[1], de[2], de[3]};
        deltSum45 += Lanes2{de[4], de[5]};
        // Thermal expansion enters as a pressure change, K times the mean increment of thermal
        // strain. It is applied before the law, which therefore sees it. A node without heat data
        // adds nothing but still counts in the mean: 4e-4 at one vertex of four gives 1e-4, and
        // with K = 6.67e8 each normal stress drops by 6.67e4.
        if (heat) {
            double dv = 0.0;
            for (int v = 0; v < 4; ++v)
                if (const NodeHeatData* h = e->Nodes[cell.Nodes[v]]->HeatData)
                    dv += h->ThermStrain - h->ThermStrainOld;
            dv /= 4;
            for (int i = 0; i < 3; ++i) cell.Stress[i] -= e->Bulk * dv;
        }
        // With the nonlinear bulk option the modulus follows the sub-cell's own strain from before
        // this step; the shear modulus stays that of the element.
        if constexpr (Elastic) {
            const double lambda =
                bulkNonlinear ? Effective_Bulk_Modulus(e->Bulk, cell.Strain, 1) - G2third : lambda0;
            Hooke_Rotation_Step(L, de, dsig, cell.Strain, cell.Stress, lambda, G2);
        } else {
            StressPoint p = Stress_Point_Of(e, s, L, de, dsig, plasticAtEntry, counters);
            // When the law reports failure to update, the pass ends here: the mean strain
            // increment is stored, but the element means, the softening and the nodal forces are
            // skipped.
            if (!Update_Stress_Point(*law, p)) {
                Store_Mean_Strain_Increment(e, deltSum03, deltSum45, cells);
                return;
            }
        }
        if (largeDisplace) Turn_Stress(half, cell.Stress);
        // Compression is negative, so adding a pore pressure means subtracting it from the normal
        // stresses. The result goes into a copy; the sub-cell keeps its stress without the pore
        // part, or the pressure would build up from pass to pass.
        const double pore = withPore ? SubCell_Pore_Pressure(cell, poreTerms) : 0.0;
        const double st[6] = {cell.Stress[0] - pore, cell.Stress[1] - pore, cell.Stress[2] - pore,
                              cell.Stress[3],        cell.Stress[4],        cell.Stress[5]};
        SubCell_Spread_Forces(cell, geom, st, forceScale, force);
    }
    Store_Mean_Strain_Increment(e, deltSum03, deltSum45, cells);
    // Reads twelve doubles from Strain onwards, which relies on Stress following Strain directly
    // in ElemSubCell.
    Sum_SubCell_Pairs(e->SubCells, e->TotalSubCell, offsetof(ElemSubCell, Strain), sums.strainStress);
    // Only gives the flat state array a stride of SubCell_State_Doubles per sub-cell, so that the
    // same summing routine can walk it.
    struct StateRecord {
        double states[SubCell_State_Doubles];
    };
    if (sums.withStates && e->SubCellStates)
        Sum_SubCell_Pairs(reinterpret_cast<const StateRecord*>(e->SubCellStates), e->TotalSubCell, 0,
                          sums.states);
    // The means and the failure state come first, then the degradation and the softening. Both
    // stand outside the loop, so their changes to moduli and strengths first act in the next pass.
    Renew_Elem_State_From_SubCells(e, counters, sums);
    if (K_G_Degrad_With_Strain.On) Degrade_K_G_With_Strain(e);
    Block_Soften_Strength(e);
    const double factor = e->ForceFactor;
    for (int32_t a = 0; a < nv; ++a) {
        double* target = e->Nodes[a]->InternalForce();
        // Added, not assigned, because neighbouring elements share nodes; the caller zeroes the
        // forces before each pass.
        target[0] += force[a][0] * factor;
        target[1] += force[a][1] * factor;
        target[2] += force[a][2] * factor;
    }
}

// Equal bits need equal arithmetic: fusing a multiplication and an addition into one rounding, for
// instance, can change the last digit. The attributes pin down how the loop is built, and noinline
// keeps it a function of its own.
#define REF_HOT_LOOP KELMOR_AVX2_CLONES __attribute__((optimize("no-tree-slp-vectorize"), noinline))
REF_HOT_LOOP void Force_Tets_Elastic(BlockElement* e) {
    Force_Tets<true>(e);
}
REF_HOT_LOOP void Force_Tets_Law(BlockElement* e) {
    Force_Tets<false>(e);
}
#undef REF_HOT_LOOP

void Force_SubCell_3D(BlockElement* e) {
    // A linear element takes the elastic kernel unless strain degradation is on and it has not
    // failed yet (FailIter below 0); then it goes through the law.
    if (e->Model == Model_Linear && !(K_G_Degrad_With_Strain.On && e->FailIter < 0))
        Force_Tets_Elastic(e);
    else
        Force_Tets_Law(e);
}

}  // namespace ref

// ---- random elements ----
struct Case {
    const char* name;
    int32_t model;
    // The flag pore gives the nodes a pressure, while seepage switches on the Biot and Langmuir
    // handling; the first can be set without the second.
    bool large, pore, seepage, heat, bulkNonlinear;
};

constexpr double kE = 1e9, kNu = 0.25, kRho = 2000.0;
constexpr int kTypes[] = {ElemType_Hex, ElemType_Wedge, ElemType_Pyramid, ElemType_Tet};

// Vertices of a unit element of each type.
std::vector<std::vector<double>> Unit_Vertices(int type) {
    switch (type) {
        case ElemType_Hex:
            return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        case ElemType_Wedge:
            return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
        case ElemType_Pyramid:
            return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};
        default:
            return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    }
}

// Settings, thread count and stop flag are global, so each test starts from known values. Tests
// run on one thread by default, and code that raises the count has to put it back.
class SubCellKernel : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToLoad();
        omp_set_num_threads(1);
        Stop_Cal = 0;
        Iter_Now = 5;
        Solid_Cal_Mode = 1;
    }
    void TearDown() override {
        mesh.reset();
        ResetSettingsToLoad();
        Stop_Cal = 0;
    }
    std::unique_ptr<testmesh::MeshBuilder> mesh;
};

// Every value the pass writes, of the elements [from, from + count) and their nodes.
std::vector<double> Outputs(std::size_t from, std::size_t count) {
    std::vector<double> out;
    // Integers and flags are widened to double too, which is exact at these sizes, so one flat
    // array can be compared in a single sweep. Nodes shared by elements appear more than once, in
    // the same places on both sides.
    const auto add = [&](const double* p, int n) { out.insert(out.end(), p, p + n); };
    for (std::size_t i = from; i < from + count; ++i) {
        const BlockElement* e = Elem_Vector[i];
        for (int32_t c = 0; c < e->TotalSubCell; ++c) {
            const ElemSubCell& s = e->SubCells[c];
            const SubCellGeom& g = SubCell_Geoms(e)[c];
            add(&g.FaceVector[0][0], 9);
            add(&g.Volume, 1);
            add(s.Strain, 6);
            add(s.Stress, 6);
            add(SubCell_Model_State(e, c), 6);
            add(SubCell_User_State(e, c), 6);
        }
        for (const double* t :
             {e->Strain, e->Stress, e->PlasticStrain, e->DeltStrain, e->UserDefElemValue, e->ModelStateMean})
            add(t, 6);
        out.push_back(e->State);
        out.push_back(e->FailIter);
        out.push_back(Has_SubCell_States(e));
        for (double v : {e->Cohesion, e->Tension, e->Bulk, e->Shear, e->Young, e->Poisson}) out.push_back(v);
        for (int32_t a = 0; a < e->TotalVertex; ++a) add(e->Nodes[a]->InternalForce(), 3);
    }
    return out;
}

// Two boxes of the same hexahedra with their own nodes; a value edit moves a corner's Coord0 in
// the first. Its sub-cells keep the set-up's geometry, so the pass gives the second box's values
// bit for bit: the corner's element loses the Ref bit and the pass reads its records, the others
// still form theirs from Coord0.
TEST_F(SubCellKernel, ACoord0EditLeavesThePassOnTheSetUpGeometry) {
    mesh = std::make_unique<testmesh::MeshBuilder>();
    mesh->Hex_Box(3, 1, 1);
    mesh->Hex_Box(3, 1, 1);
    mesh->Finish();
    testmesh::MeshBuilder::Elastic(kE, kNu, kRho, Model_Linear);
    const std::size_t half = Elem_Vector.size() / 2, nodes = Node_Vector.size() / 2;
    ASSERT_EQ(half, 3u);
    for (const BlockElement* e : Elem_Vector) EXPECT_TRUE(SubCell_Geom_Bits(e) & SubCell_Geom_Ref);
    std::mt19937_64 r(3);
    std::uniform_real_distribution<double> v(-1.0, 1.0);
    // Node k of the first box and node k + nodes of the second are twins and get the same
    // increment.
    for (std::size_t k = 0; k < nodes; ++k)
        for (int a = 0; a < 3; ++a)
            Node_Vector[k]->DeltDisp()[a] = Node_Vector[k + nodes]->DeltDisp()[a] = 1e-3 * v(r);
    // The first box's node at the origin belongs to its first element alone.
    std::size_t corner = nodes;
    for (std::size_t k = 0; k < nodes; ++k)
        if (Node_Vector[k]->Coord0[0] == 0.0 && Node_Vector[k]->Coord0[1] == 0.0 &&
            Node_Vector[k]->Coord0[2] == 0.0)
            corner = k;
    ASSERT_LT(corner, nodes);
    const double* c0 = Node_Vector[corner]->Coord0;
    // Node numbers start at 1, hence corner + 1. The shifts 0.25 and 0.125 are exact in binary, so
    // the edited coordinate can be tested for equality.
    Stoneva_SetNodeValueFast(static_cast<int32_t>(corner + 1), 17, {c0[0] - 0.25, c0[1], c0[2] + 0.125});
    ASSERT_EQ(Node_Vector[corner]->Coord0[0], -0.25);
    // The second cycle shows that the edited element goes on reading its stored records, and not
    // only in the pass right after the edit.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        for (BlockNode* n : Node_Vector)
            for (double& f : n->InternalForce()) f = 0.0;
        Cal_Block_Force();
        const std::vector<double> edited = Outputs(0, half), untouched = Outputs(half, half);
        ASSERT_EQ(edited.size(), untouched.size());
        // A byte comparison is stricter than ==: it also tells 0.0 from -0.0.
        EXPECT_EQ(std::memcmp(edited.data(), untouched.data(), edited.size() * sizeof(double)), 0);
        for (std::size_t i = 0; i < 2 * half; ++i)
            EXPECT_EQ((SubCell_Geom_Bits(Elem_Vector[i]) & SubCell_Geom_Ref) != 0, i != 0) << "element " << i;
    }
}

// Two identical sets of one element of each tetrahedral type, with their own nodes, jittered
// coordinates, random sub-cell states, node increments, pore pressures and thermal strains; the
// pass on the first set, the reference on the second, three cycles.
TEST_F(SubCellKernel, BatchesGiveTheOneSubCellKernelBitForBit) {
    const Case cases[] = {
        {"elastic", Model_Linear, false, false, false, false, false},
        {"elastic large", Model_Linear, true, false, false, false, false},
        {"elastic pore", Model_Linear, false, true, false, false, false},
        {"elastic seepage heat", Model_Linear, false, true, true, true, false},
        {"elastic bulk nonlinear large", Model_Linear, true, false, false, false, true},
        {"MC", Model_MC, false, false, false, false, false},
        {"MC large pore", Model_MC, true, true, false, false, false},
        {"MC seepage heat bulk nonlinear", Model_MC, false, true, true, true, true},
        {"SoftenMC large heat", Model_SoftenMC, true, false, false, true, false},
        {"DP", Model_DP, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettingsToLoad();
        Solid_Cal_Mode = 1;
        Iter_Now = 5;
        mesh = std::make_unique<testmesh::MeshBuilder>();
        int32_t id = 0;
        for (int set = 0; set < 2; ++set) {
            // Seeded anew for each set, so both get the same jittered coordinates, up to 0.15 of
            // the unit edge.
            std::mt19937_64 shape(777);
            for (int type : kTypes) {
                std::vector<int32_t> ids;
                for (const std::vector<double>& x : Unit_Vertices(type)) {
                    double p[3];
                    for (int i = 0; i < 3; ++i)
                        p[i] = x[i] + 0.15 * std::uniform_real_distribution<double>(-1, 1)(shape);
                    mesh->Node(p[0], p[1], p[2]);
                    ids.push_back(++id);
                }
                mesh->Element(type, ids);
            }
        }
        mesh->Finish();
        testmesh::MeshBuilder::Elastic(kE, kNu, kRho, c.model);
        Large_Displace = c.large;
        Config_Heat = c.heat;
        Config_PoreSeepage = c.seepage;
        If_Langmuir_Cal = c.seepage;
        Seepage_Mode = c.seepage ? 2 : 1;
        If_Bulk_Nolinear = c.bulkNonlinear ? 1 : 0;
        const std::size_t half = Elem_Vector.size() / 2;
        ASSERT_EQ(half, std::size(kTypes));
        // The same random state in both sets.
        for (int set = 0; set < 2; ++set) {
            // Both sets draw from the same seed in the same order. A draw added for one set alone
            // would shift all later values and break the pairing.
            std::mt19937_64 r(99);
            std::uniform_real_distribution<double> v(-1.0, 1.0);
            for (std::size_t i = 0; i < half; ++i) {
                BlockElement* e = Elem_Vector[set * half + i];
                e->Cohesion = e->MatCold().Cohesion0 = 6e5;
                e->Tension = e->MatCold().Tension0 = 2e5;
                e->FrictionAngle = e->MatCold().FrictionAngle0 = 32;
                e->DilationAngle = e->MatCold().DilationAngle0 = 6;
                for (int32_t s = 0; s < e->TotalSubCell; ++s) {
                    // Some sub-cells far past the strength, the others well inside it.
                    const bool far = s % 3 == 0;
                    // Stresses up to 1.5e6 lie well beyond a cohesion of 6e5, so every third
                    // sub-cell is likely to yield. The others stay within 2e4 of a pressure of
                    // 1e5, which mixes elastic and plastic points in one element.
                    for (double& x : e->SubCells[s].Stress) x = far ? 1.5e6 * v(r) : 2e4 * v(r);
                    for (int i = 0; i < 3; ++i) e->SubCells[s].Stress[i] -= far ? 0.0 : 1e5;
                    for (double& x : e->SubCells[s].Strain) x = 2e-3 * v(r) - (c.bulkNonlinear ? 1e-3 : 0.0);
                }
                for (int32_t a = 0; a < e->TotalVertex; ++a) {
                    BlockNode* n = e->Nodes[a];
                    for (int k = 0; k < 3; ++k) {
                        n->DeltDisp()[k] = 1e-3 * v(r);
                        // Only the current coordinates move. Coord0 stays, so geometry formed from
                        // the wrong coordinates would show in the comparison.
                        n->Coord()[k] += c.large ? 0.02 * v(r) : 0.0;
                    }
                    n->PoreP() = c.pore ? 2e5 * (1.0 + v(r)) : 0.0;
                    if (c.seepage) {
                        n->PoreData = new NodePoreData;
                        n->PoreData->BiotC = 0.8 + 0.2 * v(r);
                    }
                    if (c.heat) {
                        n->HeatData = new NodeHeatData;
                        n->HeatData->ThermStrain = 1e-4 * v(r);
                        n->HeatData->ThermStrainOld = 1e-4 * v(r);
                    }
                }
            }
        }
        // Later cycles start from the stresses, states and softened strengths of the earlier ones,
        // so a difference in any stored value carries on into the next forces.
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(cycle);
            for (BlockNode* n : Node_Vector)
                for (double& f : n->InternalForce()) f = 0.0;
            for (std::size_t i = 0; i < half; ++i) {
                // The element step forms the sub-cells' geometry, from the current coordinates
                // (large displacement) or from the reference ones, which the set-up's are to the
                // bit; the reference kernel renews the records in its loop, or reads the set-up's.
                const uint8_t formedFrom = c.large ? SubCell_Geom_Waits : SubCell_Geom_Ref;
                if (!c.large) {
                    EXPECT_TRUE(SubCell_Geom_Bits(Elem_Vector[i]) & formedFrom) << i;
                }
                Elem_Force_Step(Elem_Vector[i]);
                EXPECT_TRUE(SubCell_Geom_Bits(Elem_Vector[i]) & formedFrom) << i;
                ref::Force_SubCell_3D(Elem_Vector[half + i]);
            }
            const std::vector<double> pass = Outputs(0, half), reference = Outputs(half, half);
            ASSERT_EQ(pass.size(), reference.size());
            // The size stands for "no difference". The message below indexes with first, but it is
            // evaluated only when the expectation fails, and then first has been set.
            std::size_t differ = 0, first = pass.size();
            for (std::size_t k = 0; k < pass.size(); ++k)
                if (std::memcmp(&pass[k], &reference[k], sizeof(double)) != 0) {
                    ++differ;
                    first = std::min(first, k);
                }
            EXPECT_EQ(differ, 0u) << "first at " << first << ": " << pass[first] << " vs "
                                  << reference[first];
        }
        // The cases must reach the paths they name.
        int failed = 0;
        // FailIter is -1 until an element first fails. Without this count, a plastic case that
        // stayed elastic throughout would pass without testing the law.
        for (std::size_t i = 0; i < half; ++i) failed += Elem_Vector[i]->FailIter >= 0;
        if (c.model != Model_Linear) {
            EXPECT_GT(failed, 0);
        }
    }
}

// A box of hexahedra above the parallel threshold, every other one Mohr-Coulomb and straining
// past its strength in places: two cycles of the pass on 8 threads give one thread's values and
// node forces bit for bit.
std::vector<double> Box_Outputs(int threads) {
    testmesh::MeshBuilder box;
    box.Hex_Box(8, 6, 6);
    box.Finish();
    testmesh::MeshBuilder::Elastic(kE, kNu, kRho, Model_Linear);
    // Below this limit the runs on one and on eight threads could take the same serial path, and
    // their agreement would prove nothing. The box has 8 * 6 * 6 = 288 elements.
    EXPECT_GT(static_cast<long>(Elem_Vector.size()), Elem_Force_Parallel_Min);
    // The fixed seed gives each call the same input, so the thread count is the only difference
    // between two calls.
    std::mt19937_64 r(5);
    std::uniform_real_distribution<double> v(-1.0, 1.0);
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
        BlockElement* e = Elem_Vector[i];
        if (i % 2) e->Model = Model_MC;
        e->Cohesion = 4e5;
        e->Tension = 1e5;
        e->FrictionAngle = 30;
        for (int32_t s = 0; s < e->TotalSubCell; ++s)
            for (double& x : e->SubCells[s].Stress) x = 1e6 * v(r);
    }
    for (BlockNode* n : Node_Vector)
        for (double& d : n->DeltDisp()) d = 1e-3 * v(r);
    omp_set_num_threads(threads);
    // Elements on different threads share nodes, and a sum of doubles depends on its order. Equal
    // bits therefore require that the contributions to a node are added in an order that does not
    // depend on the team.
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (BlockNode* n : Node_Vector)
            for (double& f : n->InternalForce()) f = 0.0;
        Cal_Block_Force();
    }
    omp_set_num_threads(1);
    // The values are copied out before the local mesh goes out of scope at the end of the
    // function.
    return Outputs(0, Elem_Vector.size());
}

TEST_F(SubCellKernel, EightThreadsGiveOneThreadsPass) {
    const std::vector<double> one = Box_Outputs(1), team = Box_Outputs(8);
    ASSERT_EQ(one.size(), team.size());
    EXPECT_EQ(std::memcmp(one.data(), team.data(), one.size() * sizeof(double)), 0);
}

}  // namespace
