// Heat conduction against the heat equation and thermoelasticity: a surface held at 100 over a
// long bar at 0 gives T = 100 erfc(x / 2 sqrt(kappa t)), kappa = k / (rho c); a bar between 100
// and 0 carries the steady flux k dT / L; a block heated by dT takes the volumetric thermal
// strain beta dT, which a block fixed on all faces carries as the stress -K beta dT and a free
// block as the linear strain beta dT / 3.
#include "kernel/seepage/heat_conduction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "block_mesh.h"
#include "kernel/core/kernel_reset.h"

namespace {

class HeatBar : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        physmesh::Use_Test_Threads();
        ASSERT_EQ(SetGlobalValue("Config_Heat 1"), 0);
        ASSERT_EQ(SetGlobalValue("Heat_Cal 1"), 0);
    }
    void TearDown() override {
        mesh.reset();
        Kelmor_ResetToLoadState();
    }
    void Bar(int n, double h, double density, double k, double c, double beta = 0.0) {
        mesh = physmesh::Box(n, 1, 1, h);
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
        const double all[2] = {-1e9, 1e9};
        Temperature_prop(density, 0.0, k, c, beta, all, all, all);
    }
    static void Hold(double t, double x0, double x1) {
        const double x[2] = {x0, x1}, all[2] = {-1e9, 1e9}, grad[3] = {0.0, 0.0, 0.0};
        Temperature_Apply("temp", t, x, all, all, grad, false);
    }
    static void Run(int steps) {
        for (int k = 0; k < steps; ++k) {
            Thermal_Cal_Step();
            Time_Now += Time_Step;
        }
    }
    static double Value(const BlockNode* n, const char* name) {
        double v = 0.0;
        EXPECT_EQ(GetThermalNodeValue(n->Id, name, &v), 0);
        return v;
    }
    std::unique_ptr<testmesh::MeshBuilder> mesh;
};

// k 2, rho 2000, c 1000 (kappa 1e-6 m^2/s): 47.95 at 0.01 m after 100 s and 72.37 after 400 s,
// within 2 %; 0.1 m of bar in 1 mm cells, a tenth of the critical step.
TEST_F(HeatBar, SurfaceHeldAtAHundredSpreadsAsTheErrorFunction) {
    const double h = 1e-3, kappa = 2.0 / (2000.0 * 1000.0);
    Bar(100, h, 2000.0, 2.0, 1000.0);
    Hold(100.0, -1e-6, 1e-6);
    Time_Step = 0.1 * h * h / (2.0 * kappa);
    const double expected[2] = {47.95, 72.37};
    for (int stage = 0; stage < 2; ++stage) {
        Run(static_cast<int>(std::lround((stage == 0 ? 100.0 : 300.0) / Time_Step)));
        const double t = stage == 0 ? 100.0 : 400.0;
        ASSERT_NEAR(Time_Now, t, 1e-6);
        EXPECT_NEAR(100.0 * std::erfc(0.01 / (2.0 * std::sqrt(kappa * t))), expected[stage], 0.01);
        for (const BlockNode* n : Node_Vector) {
            if (std::fabs(n->Coord()[0] - 0.01) < 1e-9) {
                EXPECT_NEAR(Value(n, "Temp"), expected[stage], 0.02 * expected[stage]) << t;
            }
        }
    }
}

// 1 m between 100 and 0 with k 2: the flux k dT / L = 200 along x at every node, within 0.5 %.
TEST_F(HeatBar, SteadyConductionCarriesTheFourierFlux) {
    const double h = 0.1, kappa = 2.0;
    Bar(10, h, 1.0, 2.0, 1.0);
    Hold(100.0, -1e-6, 1e-6);
    Hold(0.0, 1.0 - 1e-6, 1.0 + 1e-6);
    Time_Step = 0.1 * h * h / kappa;
    Run(6000);  // 3 s, six times L^2 / kappa
    for (const BlockNode* n : Node_Vector) {
        EXPECT_NEAR(Value(n, "Temp"), 100.0 * (1.0 - n->Coord()[0]), 0.5) << n->Coord()[0];
        EXPECT_NEAR(Value(n, "HXVel"), 200.0, 1.0) << n->Coord()[0];
        EXPECT_NEAR(Value(n, "HMagVel"), 200.0, 1.0);
    }
}

// A unit cube (K 10 GPa, beta 3e-5) heated by 10: beta dT = 3e-4.
class ThermalStrain : public HeatBar {
protected:
    void Cube(bool fixed) {
        mesh = physmesh::Box(1, 1, 1, 1.0);
        // K = E / (3 (1 - 2 nu)) = 10 GPa with nu 0.25.
        testmesh::MeshBuilder::Elastic(1.5e10, 0.25, 2500.0);
        const double all[2] = {-1e9, 1e9};
        Temperature_prop(2500.0, 0.0, 1.0, 1000.0, 3e-5, all, all, all);
        for (BlockNode* n : Node_Vector) {
            ASSERT_EQ(SetThermalNodeValue(n->Id, "Temp", 10.0), 0);
            if (fixed) n->IfFixVel()[0] = n->IfFixVel()[1] = n->IfFixVel()[2] = 1;
        }
        If_Virtural_Mass = 0;
        Time_Step = 1e-5;
    }
    static void Cycles(int count) {
        for (int k = 0; k < count; ++k) {
            Cal_Node_Temperature();  // renews the thermal strain and its previous value
            physmesh::Cycle();
        }
    }
};

TEST_F(ThermalStrain, RestrainedBlockCarriesMinusKBetaDeltaT) {
    Cube(true);
    Cycles(20);
    const BlockElement* e = Elem_Vector.at(0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e->Stress[i], -1e10 * 3e-5 * 10.0, 0.01 * 3e6) << i;
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(e->Stress[i], 0.0, 1e-6 * 3e6) << i;
}

TEST_F(ThermalStrain, FreeBlockExpandsByBetaDeltaTOverThree) {
    Cube(false);
    Cycles(20000);
    const BlockNode* origin = nullptr;
    const BlockNode* far = nullptr;
    for (const BlockNode* n : Node_Vector) {
        if (n->Coord0[0] + n->Coord0[1] + n->Coord0[2] < 1e-9) origin = n;
        if (n->Coord0[0] + n->Coord0[1] + n->Coord0[2] > 3.0 - 1e-9) far = n;
    }
    ASSERT_TRUE(origin && far);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(far->Displace()[i] - origin->Displace()[i], 1e-4, 0.01 * 1e-4) << i;
    const BlockElement* e = Elem_Vector.at(0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e->Stress[i], 0.0, 0.01 * 3e6) << i;
}

}  // namespace
