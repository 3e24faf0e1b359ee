// Material points on a background grid against closed-form answers: free fall, a column
// settling under its own weight and the first mode of a bar fixed at one end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/mpm/mpm_solver.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "physics/particle_fixture.h"

namespace {

using partfix::Pi;

// A block of 2 x 2 material points per cell whose discs fill the cells' areas: nx by ny cells of
// size h from (x0, y0), group `group`.
void Fill_Cells(double h, int nx, int ny, double x0, double y0, int group) {
    const double r = h / (2.0 * std::sqrt(Pi));
    for (int j = 0; j < 2 * ny; ++j)
        for (int i = 0; i < 2 * nx; ++i)
            partfix::Add(1, r, x0 + (i + 0.5) * h / 2, y0 + (j + 0.5) * h / 2, 0, group);
}

void Elastic(double density, double young, double poisson, double damp) {
    partfix::Material(density, young, poisson, 0, 0, 0, damp, 0);
    const double K = young / (3 * (1 - 2 * poisson)), G = young / (2 * (1 + poisson));
    MPM_Set_KGV_Mat(K, G, 0, -1000000, 1000000);
}

void Grid_2D(double h, int nx, int ny, double x0, double y0) {
    const double corner[3] = {x0, y0, 0};
    const int32_t div[3] = {nx, ny, 0};
    ASSERT_EQ(MPM_Set_Background_Grid(2, h, corner, div), 0);
    ASSERT_EQ(MPM.Cells.size(), static_cast<std::size_t>(nx * ny));
}

// Fixes the support points (group 2) in x and y.
void Fix_Support() {
    for (Ball& b : Balls)
        if (b.Group == 2) b.IfFixVel[0] = b.IfFixVel[1] = 1;
}

class MPMMotion : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        partfix::Reset();
        Particle_Cal_Type = 4;
        MPM.Settings.CalMode = GetParam();
    }
};

// Free fall: v = -g n dt and y = -g dt^2 n (n + 1) / 2 after n steps, the same in every mode.
TEST_P(MPMMotion, FreeFallFollowsTheSemiImplicitUpdate) {
    Time_Step = 1e-4;
    Fill_Cells(1.0, 2, 2, 40, 40, 1);
    Elastic(1000, 1e6, 0.25, 0.0);
    const double g[3] = {0, -9.81, 0};
    Ball_Apply_Gravity(g);
    Grid_2D(1.0, 100, 100, 0, 0);
    std::vector<double> y0;
    for (const Ball& b : Balls) y0.push_back(b.Centroid[1]);
    const int n = 1000;
    for (int k = 0; k < n; ++k) API_MPMSolver();
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        EXPECT_NEAR(Balls[i].Velocity[1], -0.981, 0.981 * 1e-9);
        EXPECT_NEAR(Balls[i].Centroid[1] - y0[i], -0.04909905, 0.04909905 * 1e-9);
        EXPECT_NEAR(Balls[i].Cold().Stress[1], 0.0, 1e-6);
    }
    EXPECT_NEAR(Time_Now, n * 1e-4, 1e-12);  // each step counts as a cycle of the clock
    EXPECT_EQ(Iter_Now, n);
}

// With local damping 0.8 a falling body is damped from its second step on: each later step
// adds 0.2 g dt of velocity.
TEST_P(MPMMotion, LocalDampingOpposesTheMotionOnly) {
    Time_Step = 1e-4;
    Fill_Cells(1.0, 1, 1, 40, 40, 1);
    Elastic(1000, 1e6, 0.25, 0.8);
    const double g[3] = {0, -9.81, 0};
    Ball_Apply_Gravity(g);
    Grid_2D(1.0, 100, 100, 0, 0);
    API_MPMSolver();
    EXPECT_NEAR(Balls[0].Velocity[1], -9.81 * 1e-4, 1e-15);
    for (int k = 0; k < 5; ++k) {
        const double before = Balls[0].Velocity[1];
        API_MPMSolver();
        EXPECT_NEAR(Balls[0].Velocity[1] - before, -0.2 * 9.81 * 1e-4, 1e-15);
    }
}

// A 10 m column on a fixed support settles to sigma_yy = -rho g depth and a top settlement of
// rho g H^2 / (2 E).
TEST_P(MPMMotion, ColumnSettlesUnderItsOwnWeight) {
    const double h = 0.5, H = 10.0, rho = 2000, E = 1e8, g = 9.81;
    Time_Step = 1e-3;
    Fill_Cells(h, 1, 20, 0, 0, 1);
    Fill_Cells(h, 1, 1, 0, -h, 2);
    Elastic(rho, E, 0.0, 0.8);
    const double gv[3] = {0, -g, 0};
    Ball_Apply_Gravity(gv);
    Fix_Support();
    Grid_2D(h, 3, 24, -h, -2 * h);
    int steps = 0;
    do {
        API_MPMSolver();
        ++steps;
    } while (Particle_Unbal_Ratio >= 1e-5 && steps < 200000);
    ASSERT_LT(Particle_Unbal_Ratio, 1e-5);
    const double base = rho * g * H;
    for (const Ball& b : Balls) {
        if (b.Group != 1) continue;
        const double depth = H - (b.Centroid[1] - b.Displace[1]);
        EXPECT_NEAR(b.Cold().Stress[1], -rho * g * depth, 0.02 * base) << "y " << b.Centroid[1];
    }
    const double settlement = rho * g * H * H / (2 * E);
    for (const Ball& b : Balls) {
        if (b.Group == 1 && b.Centroid[1] > H - h / 2) {
            EXPECT_NEAR(-b.Displace[1], settlement, 0.02 * settlement);
        }
    }
}

// In the cycle the particle step loads the material points with their rigid-face contacts before
// the grid moves them: a body set down on a floor comes to rest on it, the floor carrying its
// weight (free fall would have taken it g t^2 / 2 = 4.9 cm down in the 0.1 s).
TEST_P(MPMMotion, BodyInTheCycleRestsOnARigidFace) {
    const double h = 0.1, r = h / (2.0 * std::sqrt(Pi)), g = 9.81;
    Time_Step = 1e-5;
    RigidFace_Add_Face(Rigid_Face_Set, 1, 1, {{5, 0, 0}, {-5, 0, 0}});  // normal +y
    Fill_Cells(h, 2, 1, -h, r - h / 4, 1);                              // the lower row touches y = 0
    Elastic(2500, 1e7, 0.25, 0.8);
    Ball_Set_Single_Prop("Kn", 1e7, 1, 1);
    Ball_Set_Single_Prop("Kt", 1e7, 1, 1);
    const double gv[3] = {0, -g, 0};
    Ball_Apply_Gravity(gv);
    Grid_2D(h, 20, 20, -1, -1);
    double weight = 0.0;
    int touching = 0;
    for (const Ball& b : Balls) {
        weight += b.Mass * g;
        touching += !b.PFContacts.empty();
    }
    ASSERT_EQ(touching, 4);  // found at creation
    partfix::Cycle(10000);
    double carried = 0.0;
    for (const Ball& b : Balls) {
        EXPECT_GT(b.Displace[1], -2e-3) << "y " << b.Centroid[1];
        for (const PFContact& c : b.PFContacts) carried += c.GlobalForce[1];
    }
    EXPECT_NEAR(carried, weight, 0.02 * weight);
}

INSTANTIATE_TEST_SUITE_P(Modes, MPMMotion, ::testing::Values(1, 2, 3));

// The first mode of a bar fixed at its base, from v = 0.1 sin(pi y / 2L): period 4L/c, free-end
// amplitude v0 / omega, and energy kept.
TEST(MPMBar, VibratesInItsFirstMode) {
    partfix::Reset();
    Particle_Cal_Type = 4;
    MPM.Settings.CalMode = 2;
    const double L = 25.0, E = 100.0, rho = 1.0, c = std::sqrt(E / rho), v0 = 0.1;
    Time_Step = 0.01;
    Fill_Cells(1.0, 1, 25, 0, 0, 1);
    Fill_Cells(1.0, 1, 1, 0, -1, 2);
    Elastic(rho, E, 0.0, 0.0);
    Fix_Support();
    for (Ball& b : Balls)
        if (b.Group == 1) b.Velocity[1] = v0 * std::sin(Pi * b.Centroid[1] / (2 * L));
    Grid_2D(1.0, 3, 29, -1, -2);
    auto energy = [&] {
        double e = 0.0;
        for (const Ball& b : Balls) {
            if (b.Group != 1) continue;
            const double area = Pi * b.Rad * b.Rad;
            e += 0.5 * b.Mass * b.Velocity[1] * b.Velocity[1] +
                 0.5 * b.Cold().Stress[1] * b.Cold().Strain[1] * area;
        }
        return e;
    };
    const double e0 = energy();
    int top = 0;
    for (std::size_t i = 0; i < Balls.size(); ++i)
        if (Balls[i].Centroid[1] > Balls[top].Centroid[1]) top = static_cast<int>(i);
    const double period = 4 * L / c;
    std::vector<double> crossings;
    double peak = 0.0, last = 0.0;
    const int steps = static_cast<int>(5 * period / Time_Step + 0.5);
    for (int k = 1; k <= steps; ++k) {
        API_MPMSolver();
        const double u = Balls[top].Displace[1];
        peak = std::max(peak, std::fabs(u));
        if (k > 1 && (last > 0) != (u > 0)) crossings.push_back((k - 1 + last / (last - u)) * Time_Step);
        last = u;
    }
    ASSERT_GE(crossings.size(), 9u);
    const double measured = 2.0 * (crossings[8] - crossings[0]) / 8.0;
    EXPECT_NEAR(measured, period, 0.01 * period);
    const double amplitude = v0 / (2 * Pi / period) * std::sin(Pi * Balls[top].Cold().Centroid0[1] / (2 * L));
    EXPECT_NEAR(peak, amplitude, 0.02 * amplitude);
    EXPECT_GT(energy(), 0.98 * e0);
}

}  // namespace
