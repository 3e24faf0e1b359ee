#include "kernel/blocks/damping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

namespace {

using testmesh::MeshBuilder;

TEST(RayleighCoefficients, RatioAndFrequencyGiveThatRatioAtThatFrequency) {
    const double xi = 0.05, f = 2.0;
    double K = 0.0, M = 0.0;
    ASSERT_TRUE(Rayleigh_Damp_Coefficients(2, xi, f, &K, &M));
    const double omega = 2.0 * std::numbers::pi * f;
    EXPECT_NEAR(K, xi / omega, 1e-15);
    EXPECT_NEAR(M, xi * omega, 1e-15);
    // Modal damping ratio of Rayleigh damping: alpha / (2 w) + beta w / 2, least at w = sqrt(alpha/beta).
    auto ratio = [&](double w) { return M / (2.0 * w) + K * w / 2.0; };
    EXPECT_NEAR(ratio(omega), xi, 1e-15);
    EXPECT_NEAR(std::sqrt(M / K), omega, 1e-12);
    EXPECT_GT(ratio(0.5 * omega), xi);
    EXPECT_GT(ratio(2.0 * omega), xi);

    ASSERT_TRUE(Rayleigh_Damp_Coefficients(1, 0.3, 0.7, &K, &M));
    EXPECT_EQ(K, 0.3);
    EXPECT_EQ(M, 0.7);
    EXPECT_FALSE(Rayleigh_Damp_Coefficients(3, 1.0, 1.0, &K, &M));
    EXPECT_EQ(K, 0.3);
}

struct Field {
    const char* name;
    int mode;     // Solid_Cal_Mode
    bool planar;  // unit square quadrilateral instead of the unit cube hexahedron
};

void PrintTo(const Field& f, std::ostream* os) {
    *os << f.name;
}

class RayleighDampTest : public ::testing::TestWithParam<Field> {
protected:
    void SetUp() override {
        ResetSettingsToLoad();
        If_Cal_Rayleigh = 1;
        Solid_Cal_Mode = GetParam().mode;
        const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (const auto& p : c) mesh.Node(p[0], p[1], p[2]);
        if (GetParam().planar)
            elem = mesh.Element(ElemType_Quad, {1, 2, 3, 4});
        else
            elem = mesh.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
        mesh.Finish();
        MeshBuilder::Elastic(1e9, 0.25, 2500.0);
        elem->RayleighDampK = 0.0;
        elem->RayleighDampM = 0.0;
        K = elem->Bulk;
        G = elem->Shear;
    }
    // Share of a unit face per node: 1/4 of a square face, 1/2 of a unit edge.
    double Share() const { return GetParam().planar ? 0.5 : 0.25; }

    MeshBuilder mesh;
    BlockElement* elem = nullptr;
    double K = 0.0, G = 0.0;
};

TEST_P(RayleighDampTest, UniformStretchingGivesTheViscousStressOnTheFaces) {
    const double beta = 1e-3, rate = 0.2;
    elem->RayleighDampK = beta;
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        elem->Nodes[i]->Velocity()[0] = rate * elem->Nodes[i]->Coord()[0];
    Cal_Rayleigh_Damp();
    const double sxx = (K + 4.0 * G / 3.0) * beta * rate;
    const double syy = (K - 2.0 * G / 3.0) * beta * rate;
    for (int32_t i = 0; i < elem->TotalVertex; ++i) {
        const BlockNode* n = elem->Nodes[i];
        const double sx = n->Coord()[0] > 0.5 ? 1.0 : -1.0;
        const double sy = n->Coord()[1] > 0.5 ? 1.0 : -1.0;
        EXPECT_NEAR(n->InternalForce()[0], sx * sxx * Share(), 1e-9 * sxx) << "node " << n->Id;
        EXPECT_NEAR(n->InternalForce()[1], sy * syy * Share(), 1e-9 * sxx) << "node " << n->Id;
    }
}

TEST_P(RayleighDampTest, SimpleShearGivesShearTraction) {
    const double beta = 2e-3, g = 0.1;
    elem->RayleighDampK = beta;
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        elem->Nodes[i]->Velocity()[0] = g * elem->Nodes[i]->Coord()[1];
    Cal_Rayleigh_Damp();
    const double sxy = G * beta * g;
    for (int32_t i = 0; i < elem->TotalVertex; ++i) {
        const BlockNode* n = elem->Nodes[i];
        const double sy = n->Coord()[1] > 0.5 ? 1.0 : -1.0;
        const double sx = n->Coord()[0] > 0.5 ? 1.0 : -1.0;
        EXPECT_NEAR(n->InternalForce()[0], sy * sxy * Share(), 1e-9 * sxy);
        EXPECT_NEAR(n->InternalForce()[1], sx * sxy * Share(), 1e-9 * sxy);
        EXPECT_NEAR(n->InternalForce()[2], 0.0, 1e-9 * sxy);
    }
}

TEST_P(RayleighDampTest, RigidTranslationFeelsOnlyTheMassPart) {
    const double alpha = 0.3;
    elem->RayleighDampK = 1e-2;
    elem->RayleighDampM = alpha;
    const double v[3] = {0.5, -0.25, 0.125};
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        for (int j = 0; j < 3; ++j) elem->Nodes[i]->Velocity()[j] = v[j];
    Cal_Rayleigh_Damp();
    const double share = alpha * elem->Density * elem->Volume / elem->TotalVertex;
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(elem->Nodes[i]->InternalForce()[j], share * v[j], 1e-9 * share);
}

// Coefficients left at the reset's mark are no coefficients: a rigid translation of such an
// element feels no force (at -1 the mass part pushed along the motion, feeding energy in).
TEST_P(RayleighDampTest, CoefficientsNotSetAddNothing) {
    Reset_All_Element_Material();
    ASSERT_EQ(elem->RayleighDampM, Rayleigh_Not_Set);
    MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        elem->Nodes[i]->Velocity()[0] = 1.0 + elem->Nodes[i]->Coord()[0];
    for (auto [k, m] : {std::pair{Rayleigh_Not_Set, Rayleigh_Not_Set}, std::pair{1e-2, Rayleigh_Not_Set},
                        std::pair{Rayleigh_Not_Set, 0.3}}) {
        elem->RayleighDampK = k;
        elem->RayleighDampM = m;
        Cal_Rayleigh_Damp();
        for (BlockNode* n : Node_Vector)
            for (double f : n->InternalForce()) EXPECT_EQ(f, 0.0) << "K " << k << ", M " << m;
    }
}

TEST_P(RayleighDampTest, SwitchedOffOrZeroCoefficientsOrNoModelAddNothing) {
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        elem->Nodes[i]->Velocity()[0] = elem->Nodes[i]->Coord()[0];
    Cal_Rayleigh_Damp();  // both coefficients 0
    If_Cal_Rayleigh = 0;
    elem->RayleighDampK = elem->RayleighDampM = 1.0;
    Cal_Rayleigh_Damp();
    If_Cal_Rayleigh = 1;
    elem->Model = 0;
    Cal_Rayleigh_Damp();
    elem->Model = 1;
    elem->IfRigid = 1;
    Cal_Rayleigh_Damp();
    for (BlockNode* n : Node_Vector)
        for (double f : n->InternalForce()) EXPECT_EQ(f, 0.0);
}

TEST_P(RayleighDampTest, NonlinearBulkStiffensUnderFastCompression) {
    If_Bulk_Nolinear = 1;
    const double beta = 1.0, rate = -0.5 / (GetParam().planar ? 2.0 : 3.0);  // beta x trace = -0.5
    elem->RayleighDampK = beta;
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        for (int j = 0; j < (GetParam().planar ? 2 : 3); ++j)
            elem->Nodes[i]->Velocity()[j] = rate * elem->Nodes[i]->Coord()[j];
    Cal_Rayleigh_Damp();
    const double r = -0.5;
    const double sxx = 2.0 * G * beta * rate + (K / 0.5 - 2.0 * G / 3.0) * r;
    const BlockNode* far = elem->Nodes[2];  // (1, 1, 0)
    EXPECT_NEAR(far->InternalForce()[0], sxx * Share(), 1e-9 * std::fabs(sxx));
}

INSTANTIATE_TEST_SUITE_P(Kernels, RayleighDampTest,
                         ::testing::Values(Field{"hex_subcells", 1, false}, Field{"hex_whole", 2, false},
                                           Field{"quad_subcells", 1, true}, Field{"quad_whole", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
