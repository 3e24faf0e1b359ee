// Large-displacement mode renews the geometry from the current coordinates: a block turned
// rigidly through a right angle keeps only the second-order strain of its steps, and a bar
// stretched by 30% carries the stress of its logarithmic strain over its current cross-section.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "block_mesh.h"

namespace {

constexpr double kE = 1e9, kNu = 0.25, kPi = 3.14159265358979323846;
constexpr double kLambda = kE * kNu / ((1 + kNu) * (1 - 2 * kNu)), kG = kE / (2 * (1 + kNu));

class LargeDisplacement : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToLoad();
        physmesh::Use_Test_Threads();
    }
    void TearDown() override { ResetSettingsToLoad(); }
};

// Moves every node to place(Coord0) in one step: DeltDisp is the move, Coord the new position.
template <class Place>
void Move_Nodes(Place&& place) {
    for (BlockNode* n : Node_Vector) {
        double p[3];
        place(n->Coord0, p);
        for (int a = 0; a < 3; ++a) {
            n->DeltDisp()[a] = p[a] - n->Coord()[a];
            n->Coord()[a] = p[a];
        }
    }
}

double Max_Abs_Stress() {
    double m = 0.0;
    for (BlockElement* e : Elem_Vector) {
        for (double s : e->Stress) m = std::max(m, std::fabs(s));
        for (int32_t c = 0; c < e->TotalSubCell; ++c)
            for (double s : e->SubCells[c].Stress) m = std::max(m, std::fabs(s));
    }
    return m;
}

// A rigid rotation by theta in n steps: the pass forms each step's gradient over the halfway
// configuration, on which a rigid increment's is skew, so the block stays unstressed to round-off
// (taken on the step's end configuration, the plane of rotation would strain by
// n (1 - cos(theta / n)) ~ theta^2 / (2 n), a stress of (2 lambda + 4 G / 3) times that, about 1e-3 E
// here). Without the renewal the block keeps its reference geometry and the turn strains it by
// order 1.
TEST_F(LargeDisplacement, RigidRotationThroughARightAngleLeavesTheBlockUnstressed) {
    const int steps = 2000;
    const double theta = kPi / 2, dTheta = theta / steps;
    const double eps0 = steps * (1.0 - std::cos(dTheta)), expected = (2.0 * kLambda + 4.0 * kG / 3.0) * eps0;
    for (bool tets : {false, true}) {
        for (int large : {1, 0}) {
            SCOPED_TRACE(std::string(tets ? "tetrahedra" : "hexahedra") + (large ? " large" : " small"));
            auto mesh = physmesh::Box(2, 2, 2, 1.0, tets);
            testmesh::MeshBuilder::Elastic(kE, kNu, 2500);
            Large_Displace = large;
            for (int k = 1; k <= steps; ++k) {
                const double c = std::cos(k * dTheta), s = std::sin(k * dTheta);
                // About the axis (1, 1, 1) / sqrt 3 through the block's centre.
                Move_Nodes([&](const double* x0, double* p) {
                    const double r[3] = {x0[0] - 1.0, x0[1] - 1.0, x0[2] - 1.0};
                    const double a = 1.0 / std::sqrt(3.0), ar = a * (r[0] + r[1] + r[2]);
                    const double axr[3] = {a * (r[2] - r[1]), a * (r[0] - r[2]), a * (r[1] - r[0])};
                    for (int i = 0; i < 3; ++i) p[i] = 1.0 + c * r[i] + s * axr[i] + (1.0 - c) * a * ar;
                });
                Cal_Block_Force();
            }
            if (large) {
                EXPECT_LT(Max_Abs_Stress(), 1e-9 * expected);
            } else {
                EXPECT_GT(Max_Abs_Stress(), 0.1 * kE);
            }
        }
    }
    EXPECT_LT(expected, 1e-3 * kE);
}

// Uniaxial stretch to lambda = 1.3 with the lateral contraction lambda^-nu that keeps the lateral
// stress zero for Hooke's law on logarithmic strains: sigma_xx = E ln(lambda), and the end face
// of current area lambda^(-2 nu) A0 carries sigma_xx times that area. The steps' end-point rule
// misses ln(lambda) by (lambda - 1)^2 / (2 n lambda) ~ 1e-4 of it at n = 1000. The end nodes'
// internal forces point along +x, as the traction on the end face.
TEST_F(LargeDisplacement, StretchedBarCarriesItsStressOverTheCurrentSection) {
    const int steps = 1000;
    const double stretch = 1.3, length = 4.0;
    for (bool tets : {false, true}) {
        for (int large : {1, 0}) {
            SCOPED_TRACE(std::string(tets ? "tetrahedra" : "hexahedra") + (large ? " large" : " small"));
            auto mesh = physmesh::Box(4, 1, 1, 1.0, tets);
            testmesh::MeshBuilder::Elastic(kE, kNu, 2500);
            Large_Displace = large;
            double lateral = 1.0;
            for (int k = 1; k <= steps; ++k) {
                const double l = 1.0 + (stretch - 1.0) * k / steps;
                lateral = std::pow(l, -kNu);
                Move_Nodes([&](const double* x0, double* p) {
                    p[0] = l * x0[0];
                    p[1] = lateral * x0[1];
                    p[2] = lateral * x0[2];
                });
                if (k == steps) {
                    for (BlockNode* n : Node_Vector)
                        for (double& f : n->InternalForce()) f = 0.0;
                }
                Cal_Block_Force();
            }
            double endForce = 0.0;
            for (BlockNode* n : Node_Vector) {
                if (n->Coord0[0] == length) endForce += n->InternalForce()[0];
            }
            const double expected = kE * std::log(stretch), area = lateral * lateral;
            for (BlockElement* e : Elem_Vector) {
                if (large) {
                    EXPECT_NEAR(e->Stress[0], expected, 3e-4 * expected);
                    EXPECT_NEAR(e->Stress[1], 0.0, 3e-4 * expected);
                } else {
                    EXPECT_GT(std::fabs(e->Stress[0] - expected), 0.05 * expected);
                }
            }
            if (large) {
                EXPECT_NEAR(endForce, expected * area, 3e-4 * expected * area);
            }
        }
    }
}

}  // namespace
