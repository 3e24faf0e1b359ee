// The viscous liquid of seepage mode 3 between two plane walls: a held pressure gradient G drives
// plane Poiseuille flow, u(y) = G y (h - y) / (2 mu), u_max = G h^2 / (8 mu), with the walls'
// nodes held at zero velocity and the viscosity in the first permeability slot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "block_mesh.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/seepage/pore_seepage.h"

namespace {

class ViscousChannel : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        physmesh::Use_Test_Threads();
        ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
        ASSERT_EQ(SetGlobalValue("PoreSeepage_Cal 1"), 0);
        ASSERT_EQ(SetGlobalValue("Seepage_Mode 3"), 0);
        ASSERT_EQ(SetGlobalValue("Gravity 0 0 0"), 0);
    }
    void TearDown() override {
        mesh.reset();
        Kelmor_ResetToLoadState();
    }

    // nx x ny quadrilaterals over length x gap; the inlet at x = 0 holds G length, the outlet 0.
    void Channel(int nx, int ny, double length, double gap, double mu, double G) {
        mesh = std::make_unique<testmesh::MeshBuilder>();
        auto id = [&](int i, int j) { return 1 + i + (nx + 1) * j; };
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) mesh->Node(i * length / nx, j * gap / ny);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                mesh->Element(ElemType_Quad, {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
        mesh->Finish();
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
        const double K[3] = {mu, mu, mu};
        Fluid_prop(1000.0, 2e9, 1.0, 0.5, K, 1.0, -1e9, 1e9, -1e9, 1e9, -1e9, 1e9);
        const double all[2] = {-1e9, 1e9}, grad[3] = {-G, 0.0, 0.0};
        Fluid_Apply("pp", G * length, all, all, all, grad, false);
        for (BlockNode* n : Node_Vector)
            if (n->Coord()[1] < 1e-9 * gap || n->Coord()[1] > (1.0 - 1e-9) * gap)
                for (int a = 0; a < 3; ++a) {
                    n->IfFixVel()[a] = 1;
                    n->FixedVel()[a] = 0.0;
                }
    }
    static void Run(int steps) {
        for (int k = 0; k < steps; ++k) {
            PoreSeepage_Cal_Step();
            ++Iter_Now;
            Time_Now += Time_Step;
        }
    }
    // Nodes of the column nearest x, by height.
    static std::vector<const BlockNode*> Column(double x) {
        double best = 1e300;
        for (const BlockNode* n : Node_Vector) best = std::fmin(best, std::fabs(n->Coord()[0] - x));
        std::vector<const BlockNode*> column;
        for (const BlockNode* n : Node_Vector)
            if (std::fabs(std::fabs(n->Coord()[0] - x) - best) < 1e-12) column.push_back(n);
        return column;
    }
    std::unique_ptr<testmesh::MeshBuilder> mesh;
};

// Gap 0.01 m, mu 1e-3 Pa s, G 1 Pa/m: u_max = 0.0125 m/s; the profile within 5 % of u_max on 20
// cells across the gap. Long cells along the channel keep the inlet's and outlet's fluid density
// nearly constant while the flow develops (about 5 viscous times h^2 / (pi^2 nu)).
TEST_F(ViscousChannel, PressureGradientDrivesPlanePoiseuilleFlow) {
    const double gap = 0.01, mu = 1e-3, G = 1.0, nu = mu / 1000.0;
    const int ny = 20;
    Channel(6, ny, 600.0, gap, mu, G);
    const double dy = gap / ny;
    Time_Step = 0.2 * dy * dy / nu;  // stable below about 0.37 dy^2 / nu
    const double tau = gap * gap / (M_PI * M_PI * nu);
    Run(static_cast<int>(8.0 * tau / Time_Step));
    const double uMax = G * gap * gap / (8.0 * mu);
    ASSERT_NEAR(uMax, 0.0125, 1e-12);
    std::vector<double> before;
    for (const BlockNode* n : Column(300.0)) before.push_back(n->PoreData->FXVel);
    Run(100);
    const std::vector<const BlockNode*> column = Column(300.0);
    ASSERT_EQ(column.size(), static_cast<std::size_t>(ny + 1));
    double peak = 0.0;
    for (std::size_t k = 0; k < column.size(); ++k) {
        const BlockNode* n = column[k];
        const double y = n->Coord()[1], u = n->PoreData->FXVel;
        const double expected = G * y * (gap - y) / (2.0 * mu);
        EXPECT_NEAR(u, expected, 0.05 * uMax) << y;
        EXPECT_NEAR(u, before[k], 1e-3 * uMax) << "still changing at " << y;
        EXPECT_NEAR(n->PoreData->FYVel, 0.0, 0.05 * uMax) << y;
        peak = std::fmax(peak, u);
    }
    EXPECT_NEAR(peak, uMax, 0.05 * uMax);
}

}  // namespace
