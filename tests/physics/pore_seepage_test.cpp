// Pore seepage against Darcy's law and the diffusion equation: a steady column between two
// fixed pressures carries the Darcy velocity K dp / L with a linear pressure; a column under
// gravity over a closed base, drained at its top, comes to hydrostatic rest; a pressure step at
// the end of a long column on a rigid skeleton spreads as p0 erfc(x / 2 sqrt(c t)) with the
// consolidation coefficient c = K FBulk / n; a source time table that injects a volume Q into
// a closed saturated block raises its pressure by FBulk Q / (n V).
#include "kernel/seepage/pore_seepage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "block_mesh.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/seepage/fluid_dyna_bound.h"
#include "kernel/solver/time_step.h"

namespace {

class PoreColumn : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        physmesh::Use_Test_Threads();
        ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
        ASSERT_EQ(SetGlobalValue("PoreSeepage_Cal 1"), 0);
        ASSERT_EQ(SetGlobalValue("Gravity 0 0 0"), 0);
    }
    void TearDown() override {
        mesh.reset();
        Kelmor_ResetToLoadState();
    }
    // A column of n cells of size h along x (or along y), elastic, saturated.
    void Column(int n, double h, double K, double porosity = 0.5, bool alongY = false) {
        mesh = alongY ? physmesh::Box(1, n, 1, h) : physmesh::Box(n, 1, 1, h);
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
        const double k[3] = {K, K, K};
        Fluid_prop(1000.0, 2e9, 1.0, porosity, k, 1.0, -1e9, 1e9, -1e9, 1e9, -1e9, 1e9);
    }
    static void Fix_Pressure(double p, double x0, double x1, int axis = 0) {
        double r[3][2] = {{-1e9, 1e9}, {-1e9, 1e9}, {-1e9, 1e9}};
        r[axis][0] = x0;
        r[axis][1] = x1;
        const double grad[3] = {0.0, 0.0, 0.0};
        Fluid_Apply("pp", p, r[0], r[1], r[2], grad, false);
    }
    static void Run(int steps) {
        for (int k = 0; k < steps; ++k) {
            PoreSeepage_Cal_Step();
            ++Iter_Now;
            Time_Now += Time_Step;
        }
    }
    static double Value(const BlockNode* n, const char* name) {
        double v = 0.0;
        EXPECT_EQ(GetPoreSeepageNodeValue(n->Id, name, &v), 0);
        return v;
    }
    std::unique_ptr<testmesh::MeshBuilder> mesh;
};

// 10 m, K 1e-8, 1e5 and 0 Pa at the ends: v = K dp / L = 1e-4 m/s, p linear; within 0.5 %.
TEST_F(PoreColumn, SteadyDarcyFlowIsLinearWithTheDarcyVelocity) {
    Column(10, 1.0, 1e-8);
    Fix_Pressure(1e5, -0.01, 0.01);
    Fix_Pressure(0.0, 9.99, 10.01);
    Time_Step = 1e-3;  // the critical step is h^2 n / (2 K FBulk) = 0.0125 s
    Run(4000);
    for (const BlockNode* n : Node_Vector) {
        EXPECT_NEAR(n->PoreP(), 1e5 * (1.0 - n->Coord()[0] / 10.0), 5e-3 * 1e5) << n->Coord()[0];
        EXPECT_NEAR(Value(n, "FXVel"), 1e-4, 5e-3 * 1e-4) << n->Coord()[0];
        EXPECT_NEAR(Value(n, "FYVel"), 0.0, 1e-9);
    }
}

// 10 m high column, gravity -9.8 along y, drained top, closed base: p = rho g depth
// (98 000 Pa at the base) and no flow, within 0.5 %.
TEST_F(PoreColumn, DrainedColumnUnderGravityComesToHydrostaticRest) {
    ASSERT_EQ(SetGlobalValue("Gravity 0 -9.8 0"), 0);
    Column(10, 1.0, 1e-8, 0.5, true);
    Fix_Pressure(0.0, 9.99, 10.01, 1);
    Time_Step = 1e-3;
    Run(10000);
    for (const BlockNode* n : Node_Vector) {
        EXPECT_NEAR(n->PoreP(), 1000.0 * 9.8 * (10.0 - n->Coord()[1]), 5e-3 * 98000.0) << n->Coord()[1];
        EXPECT_NEAR(Value(n, "FYVel"), 0.0, 5e-3 * 1e-8 * 9800.0) << n->Coord()[1];
    }
}

// K 1e-10, FBulk 2e9, n 0.5: c = 0.4 m^2/s; p / p0 = erfc(x / 2 sqrt(c t)) = 0.5762 at 0.5 m
// and 0.2636 at 1 m after 1 s, within 2 %; the step is a tenth of h^2 / (2 c).
TEST_F(PoreColumn, PressureStepDiffusesAsTheErrorFunction) {
    const double h = 0.05, c = 1e-10 * 2e9 / 0.5;
    Column(120, h, 1e-10);
    Fix_Pressure(1e5, -0.001, 0.001);
    Time_Step = 0.1 * h * h / (2.0 * c);
    const int steps = static_cast<int>(std::lround(1.0 / Time_Step));
    Run(steps);
    ASSERT_NEAR(Time_Now, 1.0, 1e-9);
    for (const BlockNode* n : Node_Vector) {
        const double x = n->Coord()[0];
        if (std::fabs(x - 0.5) > 1e-9 && std::fabs(x - 1.0) > 1e-9) continue;
        const double expected = std::erfc(x / (2.0 * std::sqrt(c * Time_Now)));
        EXPECT_NEAR(expected, x < 0.75 ? 0.5762 : 0.2636, 1e-4);
        EXPECT_NEAR(n->PoreP() / 1e5, expected, 0.02 * expected) << x;
    }
}

// A saturated column (Sat 1) under an initial 1e5 Pa, drained at x = 0 and closed at x = L = 2:
// its pressure falls as p0 4/pi sum sin(M x / L) / (2m + 1) exp(-M^2 T), M = (2m + 1) pi / 2,
// T = c t / L^2, c = K FBulk / n, within 2 % of p0 at T = 0.05, 0.2 and 0.5, at the kernel's
// step. The nodes keep their pressure while they drain: none loses it by desaturating.
TEST_F(PoreColumn, PressurisedColumnDrainsAsTheDiffusionSeries) {
    const double h = 0.05, L = 2.0, K = 1e-10, p0 = 1e5, c = K * 2e9 / 0.5;
    ASSERT_EQ(SetGlobalValue("Mechanic_Cal 0"), 0);
    Column(40, h, K);
    const double all[2] = {-1e9, 1e9}, grad[3] = {0.0, 0.0, 0.0};
    Fluid_Initial("pp", p0, all, all, all, grad, false);
    Fix_Pressure(0.0, -0.001, 0.001);
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    EXPECT_LT(Time_Step, 0.5 * h * h / c * (1 + 1e-9));
    for (double T : {0.05, 0.2, 0.5}) {
        while (c * Time_Now / (L * L) < T) Run(1);
        for (const BlockNode* n : Node_Vector) {
            const double x = n->Coord()[0];
            double exact = 0.0;
            for (int m = 0; m < 200; ++m) {
                const double M = (2 * m + 1) * M_PI / 2;
                exact += 4.0 / M_PI / (2 * m + 1) * std::sin(M * x / L) *
                         std::exp(-M * M * c * Time_Now / (L * L));
            }
            EXPECT_NEAR(n->PoreP() / p0, exact, 0.02) << "x = " << x << ", T = " << T;
            if (x > 0.01) EXPECT_GE(Value(n, "Sat"), 1.0) << "x = " << x << ", T = " << T;
        }
    }
}

// A closed saturated 1 x 0.5 x 0.5 m block (V 0.25, n 0.5) takes Q = 1e-4 m^3 through a source
// table of 1e-4 m^3/s at one corner, acting for 0 <= t < 1 s; once the pressure has evened out,
// p = FBulk Q / (n V) = 1.6e6 Pa within 1 %.
TEST_F(PoreColumn, SourceTableRaisesTheClosedBlockPressure) {
    Column(2, 0.5, 1e-9);
    const double grad[3] = {0.0, 0.0, 0.0}, x[2] = {-0.01, 0.01};
    ASSERT_EQ(Fluid_Dyna_Apply_By_Coord(3, {0.0, 1.0}, {1e-4, 1e-4}, grad, false, x, x, x), 0);
    ASSERT_EQ(PoreDynaBoundList.size(), 1u);
    EXPECT_EQ(PoreDynaBoundList[0].ElemList.size(), 1u);  // the corner node, once
    Time_Step = 1e-4;
    Run(10000);  // 1 s of injection
    Run(20000);  // evening out
    double lo = 1e300, hi = 0.0;
    for (const BlockNode* n : Node_Vector) {
        lo = std::fmin(lo, n->PoreP());
        hi = std::fmax(hi, n->PoreP());
    }
    EXPECT_NEAR(lo, 1.6e6, 0.01 * 1.6e6);
    EXPECT_NEAR(hi, 1.6e6, 0.01 * 1.6e6);
}

}  // namespace
