// A free elastic cube (1 m, no supports, no gravity, no damping) under the air blast of a TNT
// charge above its top face. The face is loaded only while the shock front passes it,
// ta < t < ta + tr + T, and the momentum the cube gains equals the impulse of the face
// pressure (1 + cos theta) p(t) A: element forces are internal, so the momentum is the sum of
// the blast forces alone.
//
// The impulse is integrated here in closed form from the empirical laws of the scaled distance
// Z = R / W^(1/3): peak Pm, arrival ta = 0.34 R^1.4 W^-0.2 / c, duration T = 5e-4 Z^0.72 W^0.4,
// rise tr = min(0.0019 Z^1.3, T / 3); p rises linearly to Pm over tr, then decays as
// Pm (1 - s/T) exp(-alpha s/T). So int p dt = Pm tr / 2 + Pm T (1/alpha - (1 - e^-alpha)/alpha^2).
#include "kernel/conditions/air_blast.h"

#include <gtest/gtest.h>

#include <cmath>

#include "block_mesh.h"
#include "kernel/core/kernel_reset.h"

namespace {

TEST(AirBlastImpulse, FreeCubeGainsTheImpulseOfThePulse) {
    Kelmor_ResetToLoadState();
    physmesh::Use_Test_Threads();
    If_Virtural_Mass = 0;
    const double rho = 2000.0;
    auto mesh = physmesh::Box(1, 1, 1, 1.0);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, rho);
    for (BlockNode* n : Node_Vector) n->LocalDamp() = 0.0;

    // 2 kg at R = 1.5 m from the top centroid, 0.9 m off its normal: cos theta = 0.8.
    const double W = 2.0, c = 340.0, alpha = 1.3, t0 = 2e-4;
    const double R = 1.5, cosTheta = 0.8;
    const double pos[3] = {0.5 + 0.9, 0.5, 1.0 + 1.2};
    const double box[2] = {-0.1, 1.1}, top[2] = {0.9, 1.1};
    ASSERT_EQ(SetShockWaveBound(W, pos, t0, c, alpha, box, box, top), 0);
    ASSERT_EQ(ShockWaveBoundTable.back().ElemIndex.size(), 1u);

    const double Z = R / std::cbrt(W);
    ASSERT_LE(Z, 1.5);
    const double Pm = Z <= 1.0 ? (0.084 / Z + 0.27 / (Z * Z) + 0.7 / (Z * Z * Z)) * 1e6
                               : (0.076 / Z + 0.255 / (Z * Z) + 0.65 / (Z * Z * Z)) * 1e6;
    const double ta = 0.34 * std::pow(R, 1.4) * std::pow(W, -0.2) / c;
    const double T = 5e-4 * std::pow(Z, 0.72) * std::pow(W, 0.4);
    const double tr = std::min(0.0019 * std::pow(Z, 1.3), T / 3.0);
    const double pressureIntegral =
        Pm * tr / 2.0 + Pm * T * (1.0 / alpha - (1.0 - std::exp(-alpha)) / (alpha * alpha));
    const double impulse = (1.0 + cosTheta) * pressureIntegral * 1.0;  // unit face area

    // The step: far below the pulse (tr is about 0.2 ms) and the cube's critical step.
    Time_Step = 5e-7;
    const int cycles = static_cast<int>((t0 + ta + tr + T) / Time_Step) + 400;
    int loadedCycles = 0;
    for (int i = 0; i < cycles; ++i) {
        Time_Now = i * Time_Step;
        Cal_Block_Force();
        double before = 0.0, after = 0.0;
        for (BlockNode* n : Node_Vector) before += n->InternalForce()[2];
        CalShockWaveBoundKernel();
        for (BlockNode* n : Node_Vector) after += n->InternalForce()[2];
        const double blast = after - before;
        const double t = Time_Now - t0;
        const bool window = ta < t && t < ta + tr + T;
        if (window) {
            EXPECT_GT(blast, 0.0) << "t = " << t;
            ++loadedCycles;
        } else {
            EXPECT_EQ(blast, 0.0) << "t = " << t;
        }
        Cal_Node_Movement();
    }
    EXPECT_GT(loadedCycles, 1000);

    double momentum[3] = {0.0, 0.0, 0.0};
    for (BlockNode* n : Node_Vector)
        for (int j = 0; j < 3; ++j) momentum[j] += n->Mass() * n->Velocity()[j];
    // Pushed into the body, against the top's outward normal; only along it.
    EXPECT_NEAR(-momentum[2], impulse, 0.01 * impulse);
    EXPECT_NEAR(momentum[0], 0.0, 1e-9 * impulse);
    EXPECT_NEAR(momentum[1], 0.0, 1e-9 * impulse);
    mesh.reset();
    Kelmor_ResetToLoadState();
}

}  // namespace
