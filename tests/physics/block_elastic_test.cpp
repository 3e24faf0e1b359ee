// Elastic response of single elements under imposed displacement increments: the stress
// equals Hooke's law of the imposed strain, for every stress mode and element shape.
#include <gtest/gtest.h>

#include <cmath>

#include "block_mesh.h"

namespace {

constexpr double kE = 2e10, kNu = 0.3;

class BlockElastic : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToLoad();
        physmesh::Use_Test_Threads();
    }
    void TearDown() override { ResetSettingsToLoad(); }
};

void Hooke(const double eps[6], double out[6]) {
    const double G = kE / (2 * (1 + kNu));
    const double lambda = kE * kNu / ((1 + kNu) * (1 - 2 * kNu));
    const double ev = eps[0] + eps[1] + eps[2];
    for (int i = 0; i < 6; ++i) out[i] = (i < 3 ? lambda * ev : 0.0) + 2 * G * eps[i];
}

TEST_F(BlockElastic, ImposedUniformStrainGivesHookeStress) {
    struct Strain {
        const char* name;
        double eps[6];
    };
    const Strain strains[] = {
        {"uniaxial", {1e-4, 0, 0, 0, 0, 0}},
        {"pure shear xy", {0, 0, 0, 2e-4, 0, 0}},
        {"pure shear yz", {0, 0, 0, 0, -1e-4, 0}},
        {"hydrostatic", {-1e-4, -1e-4, -1e-4, 0, 0, 0}},
        {"general", {3e-5, -2e-5, 1e-5, 4e-5, -3e-5, 2e-5}},
    };
    for (bool tets : {false, true}) {
        for (int mode : {1, 2}) {
            for (const Strain& s : strains) {
                SCOPED_TRACE(std::string(s.name) + (tets ? " tet" : " hex") + " mode " +
                             std::to_string(mode));
                auto mesh = physmesh::Box(1, 1, 1, 2.0, tets);
                testmesh::MeshBuilder::Elastic(kE, kNu, 2500);
                Solid_Cal_Mode = mode;
                // du = eps x (symmetric gradient, no spin), imposed in 4 equal steps.
                const int steps = 4;
                for (BlockNode* n : Node_Vector) {
                    const double* x = n->Coord();
                    const double* e = s.eps;
                    n->DeltDisp()[0] = (e[0] * x[0] + e[3] * x[1] + e[5] * x[2]) / steps;
                    n->DeltDisp()[1] = (e[3] * x[0] + e[1] * x[1] + e[4] * x[2]) / steps;
                    n->DeltDisp()[2] = (e[5] * x[0] + e[4] * x[1] + e[2] * x[2]) / steps;
                }
                for (int k = 0; k < steps; ++k) Cal_Block_Force();
                double expected[6];
                Hooke(s.eps, expected);
                for (BlockElement* e : Elem_Vector) {
                    for (int i = 0; i < 6; ++i) {
                        EXPECT_NEAR(e->Stress[i], expected[i], 1e-9 * kE * 1e-4) << "component " << i;
                        EXPECT_NEAR(e->Strain[i], s.eps[i], 1e-15) << "component " << i;
                    }
                }
            }
        }
    }
}

}  // namespace

namespace {

// Large displacement: a prestressed element turned rigidly through 90 degrees about z in
// small steps carries its stress with it exactly (sigma_xx becomes sigma_yy) and keeps its volume.
TEST_F(BlockElastic, RigidRotationCarriesTheStress) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        auto mesh = physmesh::Box(1, 1, 1, 1.0);
        testmesh::MeshBuilder::Elastic(kE, kNu, 2500);
        Solid_Cal_Mode = mode;
        Large_Displace = 1;
        BlockElement* e = Elem_Vector[0];
        const double s0 = -1e6;
        e->Stress[0] = s0;
        for (int c = 0; c < e->TotalSubCell; ++c) e->SubCells[c].Stress[0] = s0;
        const int steps = 2000;
        const double dTheta = (M_PI / 2) / steps;
        for (int k = 0; k < steps; ++k) {
            // Increment about the cube centre; the pass sees the step's end coordinates, as after
            // the node motion, and forms the gradient over the halfway ones, on which the
            // gradient of a rigid rotation increment is exactly skew (no strain).
            for (BlockNode* n : Node_Vector) {
                const double x = n->Coord()[0] - 0.5, y = n->Coord()[1] - 0.5;
                const double nx = std::cos(dTheta) * x - std::sin(dTheta) * y;
                const double ny = std::sin(dTheta) * x + std::cos(dTheta) * y;
                n->DeltDisp()[0] = nx - x;
                n->DeltDisp()[1] = ny - y;
                n->DeltDisp()[2] = 0.0;
            }
            for (BlockNode* n : Node_Vector)
                for (int i = 0; i < 3; ++i) n->Coord()[i] += n->DeltDisp()[i];
            Cal_Block_Force();
        }
        // The objective update turns the stress exactly: round-off alone over the steps.
        EXPECT_NEAR(e->Stress[1], s0, 1e-8 * std::fabs(s0));
        EXPECT_NEAR(e->Stress[0], 0.0, 1e-8 * std::fabs(s0));
        EXPECT_NEAR(e->Stress[3], 0.0, 1e-8 * std::fabs(s0));
        EXPECT_NEAR(e->Volume, 1.0, 1e-6);
        mesh.reset();
        ResetSettingsToLoad();
    }
}

}  // namespace
