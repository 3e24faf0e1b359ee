// Critical time step of single elements against the P-wave transit time over the element's
// smallest height, with the height and the wave speed taken from geometry and elasticity.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"
#include "kernel/solver/time_step.h"

namespace {

constexpr double Young = 3e10, Poisson = 0.2, Density = 2600.0;

// Textbook P-wave speed: sqrt(E (1 - nu) / ((1 + nu) (1 - 2 nu) rho)).
double PWaveSpeed() {
    return std::sqrt(Young * (1 - Poisson) / ((1 + Poisson) * (1 - 2 * Poisson) * Density));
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

TEST_F(CriticalTimeStep, UnitCubeIsTheTransitTimeOverOneEdge) {
    testmesh::MeshBuilder m;
    const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& p : x) m.Node(p[0], p[1], p[2]);
    m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    m.Finish();
    testmesh::MeshBuilder::Elastic(Young, Poisson, Density);
    for (double c : {1.0, 0.3}) {
        SCOPED_TRACE(c);
        ASSERT_EQ(Cal_TimeStep(c), 0);
        const double expected = 0.9 * 1.0 / PWaveSpeed() * c;  // h = edge length 1
        EXPECT_NEAR(Time_Step, expected, 1e-12 * expected);
    }
}

TEST_F(CriticalTimeStep, RegularTetrahedronOfUnitEdgeUsesItsHeight) {
    testmesh::MeshBuilder m;
    m.Node(0, 0, 0);
    m.Node(1, 0, 0);
    m.Node(0.5, std::sqrt(3.0) / 2.0, 0);
    m.Node(0.5, std::sqrt(3.0) / 6.0, std::sqrt(2.0 / 3.0));
    m.Element(ElemType_Tet, {1, 2, 3, 4});
    m.Finish();
    testmesh::MeshBuilder::Elastic(Young, Poisson, Density);
    ASSERT_EQ(Cal_TimeStep(0.8), 0);
    const double height = std::sqrt(2.0 / 3.0);  // vertex to opposite face of a regular tetrahedron
    const double expected = 0.9 * height / PWaveSpeed() * 0.8;
    EXPECT_NEAR(Time_Step, expected, 1e-12 * expected);
}

TEST_F(CriticalTimeStep, TwoCubesTheSofterOneDoesNotGovern) {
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
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    EXPECT_NEAR(Time_Step, 0.9 / PWaveSpeed(), 1e-12 / PWaveSpeed());
}
