// Terzaghi's consolidation through the Biot node pass: a 1 m layer on a fixed base, laterally
// confined, drained at its top and closed at its base, loaded at once by p0 on its top. With
// alpha 1, Biot modulus M and constrained modulus E: the load is first carried by the pore
// pressure M / (M + E) p0; then c_v = K / (1 / M + 1 / E) and at the time factor T = c_v t / H^2
// the degree of consolidation U and the base pressure follow Terzaghi's series.
#include <gtest/gtest.h>

#include <cmath>

#include "block_mesh.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/seepage/pore_seepage.h"

namespace {

struct Terzaghi {
    double U, base;  // degree of consolidation, base pressure over the initial one
};

Terzaghi Series(double T) {
    Terzaghi r{1.0, 0.0};
    for (int m = 0; m < 50; ++m) {
        const double M = (2 * m + 1) * M_PI / 2, decay = std::exp(-M * M * T);
        r.U -= 2.0 / (M * M) * decay;
        r.base += 2.0 / M * std::sin(M) * decay;
    }
    return r;
}

TEST(BiotConsolidation, LayerFollowsTerzaghi) {
    Kelmor_ResetToLoadState();
    omp_set_num_threads(1);  // ten elements: the cycles cost less than a team's barriers
    ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
    ASSERT_EQ(SetGlobalValue("PoreSeepage_Cal 1"), 0);
    ASSERT_EQ(SetGlobalValue("If_Biot_Cal 1"), 0);
    ASSERT_EQ(SetGlobalValue("Gravity 0 0 0"), 0);
    If_Virtural_Mass = 0;
    const double H = 1.0, h = 0.1, p0 = 1e5, Eoed = 1e7, nu = 0.25, K = 1e-9;
    const double young = Eoed * (1 + nu) * (1 - 2 * nu) / (1 - nu);
    auto mesh = physmesh::Box(1, 1, 10, h);
    // A heavy skeleton: its waves cross the layer in milliseconds, far below the consolidation
    // time, and allow a step of a quarter of the pore pass's critical one.
    testmesh::MeshBuilder::Elastic(young, nu, 2e6);
    const double k3[3] = {K, K, K};
    Fluid_prop(1000.0, 2e9, 1.0, 0.5, k3, 1.0, -1, 2, -1, 2, -1, 2);  // BiotM = FBulk / n = 4e9
    const double M = 4e9, cv = K / (1.0 / M + 1.0 / Eoed);
    ASSERT_NEAR(cv, 9.975e-3, 1e-6);
    const double all[2] = {-1, 2}, top[2] = {H - 1e-6, H + 1e-6}, grad[3] = {0, 0, 0};
    Fluid_Apply("pp", 0.0, all, all, top, grad, false);
    for (BlockNode* n : Node_Vector) {
        n->IfFixVel[0] = n->IfFixVel[1] = 1;
        if (n->Coord0[2] < 1e-9) n->IfFixVel[2] = 1;
        if (n->Coord0[2] > H - 1e-9) n->AppliedForce[2] = -p0 * h * h / 4.0;
    }
    Time_Step = 0.25 * h * h / (2.0 * K * M);
    auto cycle = [] {
        physmesh::Cycle();
        PoreSeepage_Cal_Step();
    };
    auto basePressure = [] {
        double p = 0.0;
        int count = 0;
        for (const BlockNode* n : Node_Vector)
            if (n->Coord0[2] < 1e-9) p += n->PoreP, ++count;
        return p / count;
    };
    // Excess pressure over the layer by the trapezoid rule on the nodes of one vertical line.
    auto meanPressure = [&] {
        double sum = 0.0;
        for (const BlockNode* n : Node_Vector)
            if (n->Coord0[0] == 0.0 && n->Coord0[1] == 0.0) {
                const bool end = n->Coord0[2] < 1e-9 || n->Coord0[2] > H - 1e-9;
                sum += (end ? 0.5 : 1.0) * n->PoreP * h / H;
            }
        return sum;
    };
    // Undrained loading: the skeleton settles within a few wave transits and rings about its
    // rest; the base pressure is averaged over 0.2 to 0.5 s, before the drainage has reached the
    // base (at T = 5e-3 the drained zone is about 2 sqrt(T) H = 0.14 m deep).
    double t = 0.0, sum = 0.0;
    int samples = 0;
    while (t < 0.5) {
        cycle();
        t += Time_Step;
        if (t >= 0.2) sum += basePressure(), ++samples;
    }
    const double initial = M / (M + Eoed) * p0;
    EXPECT_NEAR(sum / samples, initial, 0.01 * initial);
    EXPECT_NEAR(M / (M + Eoed), 0.9975, 1e-4);
    const double expectedU[2] = {0.504, 0.764}, expectedBase[2] = {0.772, 0.371};
    for (int stage = 0; stage < 2; ++stage) {
        const double T = stage == 0 ? 0.2 : 0.5;
        while (cv * t / (H * H) < T) {
            cycle();
            t += Time_Step;
        }
        const Terzaghi exact = Series(cv * t / (H * H));
        EXPECT_NEAR(exact.U, expectedU[stage], 0.005);
        EXPECT_NEAR(exact.base, expectedBase[stage], 0.005);
        EXPECT_NEAR(1.0 - meanPressure() / initial, exact.U, 0.05 * exact.U) << "T = " << T;
        EXPECT_NEAR(basePressure() / initial, exact.base, 0.05 * exact.base) << "T = " << T;
    }
    mesh.reset();
    Kelmor_ResetToLoadState();
}

}  // namespace
