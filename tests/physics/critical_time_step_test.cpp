// Critical time step of small element models against the stability limit of the explicit
// central-difference scheme, dt = 2 / omega_max, omega_max^2 the largest eigenvalue of M^-1 K with
// the lumped node masses M and the elastic stiffness K of the force pass, assembled here by
// probing the element kernel with unit displacements and solved by Jacobi rotations. The one
// element's transit time h / c_p lies above that limit for a hexahedron and a tetrahedron (their
// dilatation modes are faster), so it cannot be the step; the kernel's step must lie below the
// limit, and not far below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/critical_step.h"
#include "kernel/blocks/element_kernels.h"
#include "kernel/core/eigen.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"
#include "kernel/setup/material_tables.h"
#include "kernel/solver/time_step.h"

namespace {

constexpr double Young = 3e10, Poisson = 0.2, Density = 2600.0;

// Textbook P-wave speed: sqrt(E (1 - nu) / ((1 + nu) (1 - 2 nu) rho)).
double PWaveSpeed() {
    return std::sqrt(Young * (1 - Poisson) / ((1 + Poisson) * (1 - 2 * Poisson) * Density));
}

// 2 / omega_max of the free nodes (every node here is free).
double Stability_Limit() {
    const int n = 3 * static_cast<int>(Node_Vector.size());
    std::vector<double> K(static_cast<size_t>(n) * n, 0.0);
    auto index = [](const BlockNode* node) {
        for (size_t i = 0; i < Node_Vector.size(); ++i)
            if (Node_Vector[i] == node) return static_cast<int>(i);
        return -1;
    };
    for (size_t id = 1; id <= Elem_Vector.size(); ++id) {
        BlockElement* e = Elem_Vector[id - 1];
        for (int32_t j = 0; j < e->TotalVertex; ++j)
            for (int b = 0; b < 3; ++b) {
                double disp[3 * Max_Elem_Vertex] = {};
                disp[3 * j + b] = 1.0;
                for (BlockNode* node : Node_Vector)
                    for (double& f : node->InternalForce()) f = 0.0;
                Stoneva_CalEachElemForceByFVM(static_cast<int>(id), disp);
                const int column = 3 * index(e->Nodes[j]) + b;
                for (int32_t i = 0; i < e->TotalVertex; ++i)
                    for (int a = 0; a < 3; ++a)
                        K[static_cast<size_t>(3 * index(e->Nodes[i]) + a) * n + column] +=
                            e->Nodes[i]->InternalForce()[a];
            }
    }
    for (BlockNode* node : Node_Vector)
        for (double& f : node->InternalForce()) f = 0.0;
    std::vector<double> A(K.size()), V(K.size());
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            A[static_cast<size_t>(r) * n + c] =
                0.5 * (K[static_cast<size_t>(r) * n + c] + K[static_cast<size_t>(c) * n + r]) /
                std::sqrt(Node_Vector[r / 3]->Mass() * Node_Vector[c / 3]->Mass());
    EXPECT_EQ(Sym_Eigen_Jacobi(A.data(), n, V.data(), 1e-12 * std::fabs(A[0]), 100000), 1);
    double largest = 0.0;
    for (int r = 0; r < n; ++r) largest = std::fmax(largest, A[static_cast<size_t>(r) * n + r]);
    return 2.0 / std::sqrt(largest);
}

// The kernel's step over 0.9 x the coefficient, against the limit in both element modes: below
// it (stable) and above half of it; the transit time given (not infinite) lies above the limit.
void Expect_Step_Below_Limit(double transit) {
    for (int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Solid_Cal_Mode = mode;
        const double limit = Stability_Limit();
        if (std::isfinite(transit)) {
            EXPECT_LT(limit, transit);  // h / c_p is not stable
        }
        for (double c : {1.0, 0.3}) {
            ASSERT_EQ(Cal_TimeStep(c), 0);
            const double step = Time_Step / (0.9 * c);
            EXPECT_LE(step, limit);
            EXPECT_GE(step, 0.5 * limit);
        }
    }
    Solid_Cal_Mode = 1;
}

class CriticalTimeStep : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        ResetSettingsToLoad();
    }
    void TearDown() override {
        Free_All_Elements_And_Nodes();
        Kelmor_ResetToLoadState();
        ResetSettingsToLoad();
    }
};

}  // namespace

TEST_F(CriticalTimeStep, UnitCubeStepLiesBelowItsStabilityLimit) {
    testmesh::MeshBuilder m;
    const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& p : x) m.Node(p[0], p[1], p[2]);
    m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    m.Finish();
    testmesh::MeshBuilder::Elastic(Young, Poisson, Density);
    Expect_Step_Below_Limit(1.0 / PWaveSpeed());  // h = edge length 1
}

TEST_F(CriticalTimeStep, RegularTetrahedronStepLiesBelowItsStabilityLimit) {
    testmesh::MeshBuilder m;
    m.Node(0, 0, 0);
    m.Node(1, 0, 0);
    m.Node(0.5, std::sqrt(3.0) / 2.0, 0);
    m.Node(0.5, std::sqrt(3.0) / 6.0, std::sqrt(2.0 / 3.0));
    m.Element(ElemType_Tet, {1, 2, 3, 4});
    m.Finish();
    testmesh::MeshBuilder::Elastic(Young, Poisson, Density);
    const double height = std::sqrt(2.0 / 3.0);  // vertex to opposite face of a regular tetrahedron
    Expect_Step_Below_Limit(height / PWaveSpeed());
}

TEST_F(CriticalTimeStep, TwoCubesOfUnequalStiffnessStayBelowTheirLimit) {
    testmesh::MeshBuilder m;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) m.Node(i, j, k);
    // Node ids: 1 + i + 2 j + 4 k.
    m.Element(ElemType_Hex, {1, 2, 4, 3, 5, 6, 8, 7});
    BlockElement* upper = m.Element(ElemType_Hex, {5, 6, 8, 7, 9, 10, 12, 11});
    m.Finish();
    testmesh::MeshBuilder::Elastic(Young, Poisson, Density);
    upper->Bulk /= 100.0;
    upper->Shear /= 100.0;
    Expect_Step_Below_Limit(1.0 / PWaveSpeed());  // the stiffer cube's transit time
}

TEST_F(CriticalTimeStep, EveryShapeStaysBelowItsStabilityLimit) {
    const struct {
        const char* name;
        int32_t type;
        std::vector<std::array<double, 3>> nodes;
    } cases[] = {
        {"flat brick 2 x 1 x 0.25",
         ElemType_Hex,
         {{0, 0, 0},
          {2, 0, 0},
          {2, 1, 0},
          {0, 1, 0},
          {0, 0, 0.25},
          {2, 0, 0.25},
          {2, 1, 0.25},
          {0, 1, 0.25}}},
        {"skewed hexahedron",
         ElemType_Hex,
         {{0, 0, 0},
          {1, 0, 0},
          {1.3, 1, 0},
          {0.3, 1, 0},
          {0.2, 0.1, 1},
          {1.2, 0.1, 1},
          {1.5, 1.1, 1},
          {0.5, 1.1, 1}}},
        {"wedge of unit legs, height 3",
         ElemType_Wedge,
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 3}, {1, 0, 3}, {0, 1, 3}}},
        {"corner tetrahedron", ElemType_Tet, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"unit square", ElemType_Quad, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {"right triangle", ElemType_Triangle, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Free_All_Elements_And_Nodes();
        Kelmor_ResetToLoadState();
        ResetSettingsToLoad();
        testmesh::MeshBuilder m;
        std::vector<int32_t> ids;
        for (const auto& p : c.nodes) ids.push_back(m.Node(p[0], p[1], p[2])->Id);
        m.Element(c.type, ids);
        m.Finish();
        testmesh::MeshBuilder::Elastic(Young, Poisson, Density);
        Expect_Step_Below_Limit(INFINITY);
    }
}

// The transversely isotropic laws (models 8 and 13) bound the step by their own tensor, turned into
// the global frame: with equal pairs (E1 = E2, nu1 = nu2) it is the isotropic tensor, whose row
// sums the element's Bulk and Shear give, on any axis (within 1e-12); with E2 = 100 E1 the largest
// modulus is at least C33 (within 10 % above it), and the row sums lie far above the isotropic
// ones of E1.
TEST_F(CriticalTimeStep, TransverselyIsotropicLawsStepOnTheirOwnTensor) {
    const std::array<double, 3> axes[] = {{0, 0, 1}, {1, 2, 3}, {-0.3, 0.9, 0.1}};
    for (int32_t law : {Model_TransIso, Model_TransJoint})
        for (const auto& axis : axes)
            for (int32_t mode : {1, 2}) {
                SCOPED_TRACE("law " + std::to_string(law) + " mode " + std::to_string(mode) + " axis " +
                             std::to_string(axis[1]));
                Free_All_Elements_And_Nodes();
                Kelmor_ResetToLoadState();
                ResetSettingsToLoad();
                Solid_Cal_Mode = mode;
                testmesh::MeshBuilder m;
                const double x[8][3] = {{0, 0, 0},     {1, 0, 0},       {1.3, 1, 0},   {0.3, 1, 0},
                                        {0.2, 0.1, 1}, {1.2, 0.1, 1.1}, {1.5, 1.1, 1}, {0.5, 1.1, 1}};
                for (const auto& p : x) m.Node(p[0], p[1], p[2]);
                BlockElement* e = m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
                m.Finish();
                testmesh::MeshBuilder::Elastic(Young, Poisson, Density);
                double iso[8][3];
                for (int32_t i = 0; i < 8; ++i) ASSERT_TRUE(Elem_Stiffness_Row_Sums(e, i, iso[i]));
                const double pWave = Elem_Step_Modulus(e);
                Set_Block_TransIso_Prop(1, Young, Poisson, Young, Poisson, axis[0], axis[1], axis[2]);
                Set_Elem_Cold(e, &ElemCold::TransIsoMatNo, 1);  // as Block_TransIso_Prop_Attach binds it
                e->Model = law;
                for (int32_t i = 0; i < 8; ++i) {
                    double rows[3];
                    ASSERT_TRUE(Elem_Stiffness_Row_Sums(e, i, rows));
                    for (int a = 0; a < 3; ++a) EXPECT_NEAR(rows[a], iso[i][a], 1e-12 * iso[i][a]);
                }
                // A bound of the largest eigenvalue 3K of the isotropic tensor, not below the P-wave modulus.
                const double bulk = Young / (3 * (1 - 2 * Poisson));
                EXPECT_GE(Elem_Step_Modulus(e), pWave);
                EXPECT_GE(Elem_Step_Modulus(e), 3 * bulk * (1 - 1e-12));
                EXPECT_LE(Elem_Step_Modulus(e), 3 * bulk * 1.5);
                // The stiff axis: C33 = E2^2 (nu1 - 1) / (E2 (nu1 - 1) + 2 E1 nu2^2).
                const double E1 = Young / 100.0, E2 = Young, nu = 0.25;
                Set_Block_TransIso_Prop(1, E1, nu, E2, nu, axis[0], axis[1], axis[2]);
                const double c33 = E2 * E2 * (nu - 1) / (E2 * (nu - 1) + 2 * E1 * nu * nu);
                EXPECT_GE(Elem_Step_Modulus(e), c33);
                EXPECT_LE(Elem_Step_Modulus(e), 1.1 * c33);
                double largest = 0.0, isoLargest = 0.0;
                for (int32_t i = 0; i < 8; ++i) {
                    double rows[3];
                    ASSERT_TRUE(Elem_Stiffness_Row_Sums(e, i, rows));
                    for (int a = 0; a < 3; ++a) {
                        largest = std::fmax(largest, rows[a]);
                        isoLargest = std::fmax(isoLargest, iso[i][a]);
                    }
                }
                // The isotropic rows of E1 (a hundredth of those of Young) are far too small: the axis
                // is about 100 times stiffer than the plane.
                EXPECT_GT(largest, 10.0 * isoLargest / 100.0);
            }
}

// The row sums of an isotropic law in sub-cell mode (its tetrahedra taken for all row nodes at
// once) agree with those of the same tensor given in full (equal transversely isotropic pairs, taken
// node by node) on skewed solids of each type, with fixed velocities on some nodes leaving their
// columns out, within 1e-12.
TEST_F(CriticalTimeStep, IsotropicSubCellRowsMatchTheFullTensorWithFixedNodes) {
    struct Solid {
        int32_t Type;
        std::vector<std::array<double, 3>> X;
    };
    const Solid solids[] = {
        {ElemType_Hex,
         {{0, 0, 0},
          {1, 0, 0},
          {1.3, 1, 0},
          {0.3, 1, 0},
          {0.2, 0.1, 1},
          {1.2, 0.1, 1.1},
          {1.5, 1.1, 1},
          {0.5, 1.1, 1}}},
        {ElemType_Wedge, {{0, 0, 0}, {1.1, 0, 0.1}, {0.2, 0.9, 0}, {0.1, 0, 1}, {1, 0.1, 1.2}, {0.3, 1, 1}}},
        {ElemType_Pyramid, {{0, 0, 0}, {1, 0, 0}, {1.2, 1, 0.1}, {0, 1, 0}, {0.4, 0.6, 0.9}}},
        {ElemType_Tet, {{0, 0, 0}, {1, 0.1, 0}, {0.2, 1, 0}, {0.3, 0.2, 1}}},
    };
    for (const Solid& solid : solids)
        for (bool fixed : {false, true}) {
            SCOPED_TRACE("type " + std::to_string(solid.Type) + (fixed ? " fixed" : " free"));
            Free_All_Elements_And_Nodes();
            Kelmor_ResetToLoadState();
            ResetSettingsToLoad();
            Solid_Cal_Mode = 1;
            testmesh::MeshBuilder m;
            std::vector<int32_t> ids;
            for (const auto& p : solid.X) {
                m.Node(p[0], p[1], p[2]);
                ids.push_back(static_cast<int32_t>(ids.size()) + 1);
            }
            BlockElement* e = m.Element(solid.Type, ids);
            m.Finish();
            testmesh::MeshBuilder::Elastic(Young, Poisson, Density);
            if (fixed) {
                e->Nodes[0]->IfFixVel()[0] = e->Nodes[0]->IfFixVel()[2] = 1;
                e->Nodes[e->TotalVertex - 1]->IfFixVel()[1] = 1;
            }
            double iso[8][3];
            for (int32_t i = 0; i < e->TotalVertex; ++i) ASSERT_TRUE(Elem_Stiffness_Row_Sums(e, i, iso[i]));
            Set_Block_TransIso_Prop(1, Young, Poisson, Young, Poisson, 0.3, -0.2, 0.9);
            Set_Elem_Cold(e, &ElemCold::TransIsoMatNo, 1);
            e->Model = Model_TransIso;
            double all[8][3];
            ASSERT_TRUE(Elem_Stiffness_Node_Row_Sums(e, all));
            for (int32_t i = 0; i < e->TotalVertex; ++i)
                for (int a = 0; a < 3; ++a) {
                    EXPECT_GT(iso[i][a], 0.0);
                    EXPECT_NEAR(all[i][a], iso[i][a], 1e-12 * iso[i][a]) << "node " << i << " row " << a;
                }
        }
}

// The memo of element shapes gives the very bits of a fresh formation: on a box of exact unit
// cubes (every element one shape), on the same box scaled by 0.37 (translated cubes whose edges
// differ in their last bits), with one element of other moduli, one of another force factor and
// fixed nodes, walked forwards and backwards with one memo, and after a run of misses.
TEST_F(CriticalTimeStep, RowSumMemoGivesTheBitsOfAFreshFormation) {
    for (const double scale : {1.0, 0.37})
        for (const bool skewed : {false, true}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + (skewed ? " skewed" : ""));
            Free_All_Elements_And_Nodes();
            Kelmor_ResetToLoadState();
            ResetSettingsToLoad();
            Solid_Cal_Mode = 1;
            testmesh::MeshBuilder m;
            m.Hex_Box(4, 3, 3);
            unsigned seed = 7;
            for (BlockNode* n = Node_List.first; n; n = n->Next)
                for (int c = 0; c < 3; ++c) {
                    seed = seed * 1103515245u + 12345u;
                    n->Coord()[c] *= scale;
                    if (skewed && n->Id % 5 == 0) n->Coord()[c] += 0.05 * ((seed >> 16) % 100) / 100.0;
                }
            m.Finish();
            testmesh::MeshBuilder::Elastic(Young, Poisson, Density);
            std::vector<BlockElement*> elems(Elem_Vector.begin(), Elem_Vector.end());
            ASSERT_GE(elems.size(), 36u);
            elems[5]->Shear *= 1.5;
            elems[7]->ForceFactor = 0.5;
            elems[9]->Nodes[0]->IfFixVel()[1] = 1;
            const RowSumMemoPtr memo = Make_Row_Sum_Memo();
            for (int pass = 0; pass < 3; ++pass) {
                if (pass == 1) std::reverse(elems.begin(), elems.end());
                for (const BlockElement* e : elems) {
                    double fresh[Max_Elem_Vertex][3], kept[Max_Elem_Vertex][3];
                    ASSERT_TRUE(Elem_Stiffness_Node_Row_Sums(e, fresh));
                    ASSERT_TRUE(Elem_Stiffness_Node_Row_Sums(e, kept, memo.get()));
                    for (int32_t i = 0; i < e->TotalVertex; ++i)
                        for (int a = 0; a < 3; ++a)
                            ASSERT_EQ(std::memcmp(&fresh[i][a], &kept[i][a], sizeof(double)), 0)
                                << "element " << e->Id << " node " << i << " row " << a;
                }
            }
        }
}
