// Fracture seepage against the parallel-plate law and the diffusion equation: a saturated slot
// of aperture w between two held pressures carries q = w^3 dp / (12 mu L) per metre with a linear
// pressure; a pressure step at one end spreads as p0 erfc(x / 2 sqrt(c t)) with c = K w^2 / 12 mu;
// a Bingham slot flows with Buckingham's ratio 1 - 1.5 e + 0.5 e^3 (e = 2 tau / (w |G|)); a
// vertical fracture under gravity settles to p = rho g depth; a closed network keeps its fluid.
#include "kernel/seepage/frac_seepage.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "block_mesh.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/solver/time_step.h"

namespace {

const double kNoGrad[3] = {0.0, 0.0, 0.0};

class FracNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        physmesh::Use_Test_Threads();
        ASSERT_EQ(SetGlobalValue("Config_FracSeepage 1"), 0);
        ASSERT_EQ(SetGlobalValue("FracSeepage_Cal 1"), 0);
        Gravity[0] = Gravity[1] = Gravity[2] = 0.0;
    }
    void TearDown() override { Kelmor_ResetToLoadState(); }

    // n line elements from a to b, group 1.
    static void Line(int n, const double a[3], const double b[3]) {
        std::vector<FracSeepageNode> nodes(static_cast<std::size_t>(n + 1));
        for (int i = 0; i <= n; ++i)
            for (int k = 0; k < 3; ++k) nodes[i].Coord[k] = a[k] + (b[k] - a[k]) * i / n;
        std::vector<FracSeepageElem> elems(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) elems[i].NodeID = {i, i + 1};
        Frac_Replace_Grid(std::move(nodes), std::move(elems));
    }
    // Water of viscosity mu in an aperture w, saturated.
    static void Water(double w, double mu, double bulk = 1e8) {
        ASSERT_EQ(FracSeepageSetPropByGroup(1000.0, bulk, w * w / (12.0 * mu), w, 1, 1), 0);
        ASSERT_EQ(FracSeepageInitalConditionByGroup("sat", 1.0, kNoGrad, 1, 1), 0);
    }
    static void Hold(int node, double p) {
        ASSERT_EQ(SetFracSeepageNodeValue(node + 1, "IfFixPP", 0, 1.0), 0);
        ASSERT_EQ(SetFracSeepageNodeValue(node + 1, "FixedPP", 0, p), 0);
        ASSERT_EQ(SetFracSeepageNodeValue(node + 1, "FracP", 0, p), 0);
    }
    // An L x W strip of nx x ny quadrilaterals (or each split into two triangles), group 1;
    // node (i, j) is number i + (nx + 1) j.
    static void Strip(int nx, int ny, double L, double W, bool triangles = false) {
        std::vector<FracSeepageNode> nodes;
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                FracSeepageNode n;
                n.Coord[0] = L * i / nx;
                n.Coord[1] = W * j / ny;
                nodes.push_back(n);
            }
        std::vector<FracSeepageElem> elems;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const int n0 = i + (nx + 1) * j, n1 = n0 + 1, n2 = n1 + nx + 1, n3 = n0 + nx + 1;
                FracSeepageElem e;
                if (triangles) {
                    e.NodeID = {n0, n1, n2};
                    elems.push_back(e);
                    e.NodeID = {n0, n2, n3};
                } else {
                    e.NodeID = {n0, n1, n2, n3};
                }
                elems.push_back(e);
            }
        Frac_Replace_Grid(std::move(nodes), std::move(elems));
    }
    static void Run(int steps, double dt) {
        Time_Step = dt;
        for (int i = 0; i < steps; ++i) Frac_Model().CalStep();
    }
};

TEST_F(FracNetwork, ParallelPlateFlowFollowsTheCubicLaw) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const double w = 1e-4, mu = 1e-3, dp = 1e5, L = 1.0;
    Line(10, a, b);
    Water(w, mu);
    Hold(0, dp);
    Hold(10, 0.0);
    // c = K k = 83.3 m^2/s: the slot settles within some 0.02 s.
    Run(6000, 0.8 * 0.25 * 0.01 / (1e8 * w * w / (12 * mu)));
    const double q = w * w * w * dp / (12.0 * mu * L);
    EXPECT_NEAR(q, 8.333e-6, 1e-9);
    const FracSeepageModel& m = Frac_Model();
    for (int i = 0; i <= 10; ++i)
        EXPECT_NEAR(m.Nodes[i].FracP, dp * (1.0 - i / 10.0), 0.005 * dp) << "node " << i;
    EXPECT_NEAR(m.Nodes[0].Discharge, q, 0.005 * q);
    EXPECT_NEAR(m.Nodes[10].Discharge, -q, 0.005 * q);
    for (int e = 0; e < 10; ++e) EXPECT_NEAR(m.Elems[e].FVelocity[0] * w, q, 0.005 * q) << "element " << e;
}

// The same slot as a surface: one quadrilateral, a strip of quadrilaterals and of triangles, W
// wide, carry q = w^3 dp W / (12 mu L) from the held edge x = 0 to the held edge x = L.
TEST_F(FracNetwork, SurfaceSlotsCarryTheCubicLawFlow) {
    struct Case {
        int nx, ny;
        double L, W;
        bool triangles;
    };
    const double w = 1e-4, mu = 1e-3, dp = 1e5, bulk = 1e8;
    for (const Case& k : {Case{1, 1, 1.0, 1.0, false}, Case{10, 2, 1.0, 0.4, false},
                          Case{8, 3, 2.0, 0.6, true}, Case{5, 5, 0.5, 1.5, false}}) {
        Strip(k.nx, k.ny, k.L, k.W, k.triangles);
        Water(w, mu, bulk);
        for (int j = 0; j <= k.ny; ++j) {
            Hold(j * (k.nx + 1), dp);
            Hold(j * (k.nx + 1) + k.nx, 0.0);
        }
        ASSERT_EQ(Cal_TimeStep(1.0), 0);
        const double c = bulk * w * w / (12.0 * mu);
        const int steps = static_cast<int>(3.0 * k.L * k.L / c / Time_Step) + 10;
        Run(steps, Time_Step);
        const double q = w * w * w * dp * k.W / (12.0 * mu * k.L);
        double in = 0.0, out = 0.0;
        const FracSeepageModel& m = Frac_Model();
        for (int j = 0; j <= k.ny; ++j) {
            in += m.Nodes[j * (k.nx + 1)].Discharge;
            out -= m.Nodes[j * (k.nx + 1) + k.nx].Discharge;
        }
        const char* kind = k.triangles ? "triangles" : "quadrilaterals";
        EXPECT_NEAR(in, q, 0.01 * q) << k.nx << " x " << k.ny << " " << kind;
        EXPECT_NEAR(out, q, 0.01 * q) << k.nx << " x " << k.ny << " " << kind;
        for (const FracSeepageElem& e : m.Elems)
            EXPECT_NEAR(e.FVelocity[0] * w * k.W, q, 0.01 * q) << k.nx << " x " << k.ny << " " << kind;
    }
}

// A strip of quadrilaterals at p0, both ends drained at t = 0, at the kernel's own step: the
// mid-pressure follows the series p0 4/pi sum (-1)^m / (2m + 1) exp(-(2m + 1)^2 pi^2 c t / L^2).
TEST_F(FracNetwork, DrainedStripFollowsTheDiffusionSeries) {
    const double L = 2.0, W = 0.2, w = 1e-4, mu = 1e-3, bulk = 1e8, p0 = 1e5;
    const int nx = 40;
    for (bool triangles : {false, true}) {
        Strip(nx, 2, L, W, triangles);
        Water(w, mu, bulk);
        const double all[2] = {-10, 10};
        ASSERT_EQ(FracSeepageInitialConditionByCoord("pp", p0, kNoGrad, all, all, all), 0);
        ASSERT_EQ(FracSeepageInitalConditionByGroup("sat", 1.0 + p0 / bulk, kNoGrad, 1, 1), 0);
        for (int j = 0; j <= 2; ++j) {
            Hold(j * (nx + 1), 0.0);
            Hold(j * (nx + 1) + nx, 0.0);
        }
        ASSERT_EQ(Cal_TimeStep(1.0), 0);
        const double c = bulk * w * w / (12.0 * mu), dt = Time_Step;
        double t = 0.0;
        for (double T : {0.02, 0.05, 0.1, 0.2, 0.4}) {
            while (c * t / (L * L) < T) {
                Frac_Model().CalStep();
                t += dt;
            }
            double exact = 0.0;
            for (int m = 0; m < 100; ++m) {
                const double k = 2 * m + 1;
                exact +=
                    4.0 / M_PI * (m % 2 ? -1.0 : 1.0) / k * std::exp(-k * k * M_PI * M_PI * c * t / (L * L));
            }
            for (int j = 0; j <= 2; ++j)
                EXPECT_NEAR(Frac_Model().Nodes[j * (nx + 1) + nx / 2].FracP / p0, exact, 0.02)
                    << "T = " << T << (triangles ? " triangles" : " quadrilaterals");
        }
    }
}

TEST_F(FracNetwork, PressureStepDiffusesAsTheErrorFunction) {
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    const double w = 1e-5, mu = 1e-3, bulk = 1e8, p0 = 1e5;
    const double c = bulk * w * w / (12.0 * mu);
    ASSERT_NEAR(c, 0.8333, 1e-4);
    Line(200, a, b);
    Water(w, mu, bulk);
    Hold(0, p0);
    const double dt = 5e-4, t = 0.5;
    Run(static_cast<int>(t / dt + 0.5), dt);
    const FracSeepageModel& m = Frac_Model();
    for (int i = 0; i <= 60; i += 4) {
        const double x = m.Nodes[i].Coord[0];
        const double expected = p0 * std::erfc(x / (2.0 * std::sqrt(c * t)));
        EXPECT_NEAR(m.Nodes[i].FracP, expected, 0.02 * p0) << "x = " << x;
    }
}

TEST_F(FracNetwork, BinghamSlotFlowsWithBuckinghamsRatio) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const double w = 1e-3, tau = 10.0, mu = 1e-3;
    Line(1, a, b);
    Water(w, mu);
    ASSERT_EQ(FracSeepageSetSinglePropByGroup("Strength", tau, 1, 1), 0);
    struct Case {
        double gradient, ratio;
    };
    // e = 2 tau / (w G): 1 at 2e4 Pa/m, 0.5 at 4e4, 0.2 at 1e5.
    for (const Case& k : {Case{1e4, 0.0}, Case{2e4, 0.0}, Case{4e4, 0.3125}, Case{1e5, 0.704}}) {
        const double e = 2.0 * tau / (w * k.gradient);
        if (e < 1.0) {
            EXPECT_NEAR(1.0 - 1.5 * e + 0.5 * e * e * e, k.ratio, 1e-12);
        }
        double v[2];
        for (int law : {1, 2}) {
            Liquid_Seepage_Law = law;
            Frac_Model().Nodes[0].FracP = k.gradient;
            Frac_Model().Nodes[1].FracP = 0.0;
            ASSERT_EQ(API_FracSP_CalElemDischargeByDarcyLaw(), 0);
            v[law - 1] = Frac_Model().Elems[0].FVelocity[0];
            for (FracSeepageNode& n : Frac_Model().Nodes) n.Discharge = n.FVelocity[0] = 0.0;
        }
        EXPECT_NEAR(v[0], w * w / (12.0 * mu) * k.gradient, 1e-12);
        EXPECT_NEAR(v[1] / v[0], k.ratio, 0.005 * std::max(k.ratio, 1e-9)) << "G = " << k.gradient;
    }
    Liquid_Seepage_Law = 1;
}

TEST_F(FracNetwork, VerticalFractureSettlesHydrostatic) {
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, -10};
    Line(10, a, b);
    Water(1e-4, 1e-3);
    Gravity[2] = -9.81;
    Seepage_Mode = 3;
    Frac_Model().FS_Seepage_Mode = 3;
    Hold(0, 0.0);
    Run(1, 1e-3);
    const FracSeepageModel& m = Frac_Model();
    EXPECT_LT(m.SeepageError, 1e-10);
    for (int i = 0; i <= 10; ++i) {
        const double expected = 1000.0 * 9.81 * i;
        EXPECT_NEAR(m.Nodes[i].FracP, expected, 0.005 * expected + 1e-6) << "depth " << i;
    }
    // No flow: below a millionth of the velocity that the weight alone would drive.
    const double scale = 1e-4 * 1e-4 / 12e-3 * 1000.0 * 9.81;
    for (const FracSeepageElem& e : m.Elems) EXPECT_NEAR(e.FVelocity[2], 0.0, 1e-6 * scale);
}

TEST_F(FracNetwork, ClosedNetworkKeepsItsFluid) {
    // A 4 x 3 grid of quadrilaterals and a triangle fan beside it, all free, with a pressure ramp.
    std::vector<FracSeepageNode> nodes;
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 4; ++i) {
            FracSeepageNode n;
            n.Coord[0] = 0.5 * i;
            n.Coord[1] = 0.4 * j;
            nodes.push_back(n);
        }
    std::vector<FracSeepageElem> elems;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            FracSeepageElem e;
            const int n0 = i + 5 * j;
            if ((i + j) % 3 == 0) {
                e.NodeID = {n0, n0 + 1, n0 + 6};
                FracSeepageElem t;
                t.NodeID = {n0, n0 + 6, n0 + 5};
                elems.push_back(t);
            } else {
                e.NodeID = {n0, n0 + 1, n0 + 6, n0 + 5};
            }
            elems.push_back(e);
        }
    Frac_Replace_Grid(std::move(nodes), std::move(elems));
    Water(1e-4, 1e-3);
    const double grad[3] = {2e4, -1e4, 0.0};
    const double all[2] = {-10, 10};
    ASSERT_EQ(FracSeepageInitialConditionByCoord("pp", 1e5, grad, all, all, all), 0);
    double before = 0.0;
    for (const FracSeepageNode& n : Frac_Model().Nodes) before += n.FluidContent;
    ASSERT_GT(before, 0.0);
    Run(300, 1e-5);
    double after = 0.0, spread = 0.0;
    for (const FracSeepageNode& n : Frac_Model().Nodes) {
        after += n.FluidContent;
        spread += std::fabs(n.FracP - Frac_Model().Nodes[0].FracP);
    }
    EXPECT_NEAR(after, before, 1e-9 * before);
    EXPECT_GT(spread, 0.0);
}

TEST_F(FracNetwork, TwoCracksJoinedByAPipeCarryOneSteadyFlow) {
    // Crack A along x held at 1e5 at its far end, crack B along y held at 0; they cross at the
    // origin without a shared node, so only the pipe joins them.
    std::vector<FracSeepageNode> nodes(6);
    const double at[6][3] = {{-3, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 3, 0}};
    for (int i = 0; i < 6; ++i) std::copy_n(at[i], 3, nodes[i].Coord);
    std::vector<FracSeepageElem> elems(4);
    elems[0].NodeID = {0, 1};
    elems[1].NodeID = {1, 2};
    elems[2].NodeID = {3, 4};
    elems[3].NodeID = {4, 5};
    Frac_Replace_Grid(std::move(nodes), std::move(elems));
    ASSERT_EQ(FracSeepageElemConnection(), 0);
    ASSERT_EQ(Frac_Model().Pipes.size(), 1u);
    Water(1e-4, 1e-3);
    Hold(0, 1e5);
    Hold(5, 0.0);
    Run(20000, 1e-3);
    const FracSeepageModel& m = Frac_Model();
    const double in = m.Nodes[0].Discharge, out = -m.Nodes[5].Discharge;
    EXPECT_GT(in, 1e-8);
    EXPECT_NEAR(out, in, 1e-6 * in);
    EXPECT_GT(m.Nodes[1].FracP, m.Nodes[3].FracP);
}

// A plane of triangles whose nodes are shared by six elements each: on eight threads the node
// sums of the discharge pass come out bit for bit as on one.
TEST_F(FracNetwork, EightThreadsGiveTheBitsOfOne) {
    auto run = [](int threads) {
        omp_set_num_threads(threads);
        const int n = 40;
        std::vector<FracSeepageNode> nodes(static_cast<std::size_t>((n + 1) * (n + 1)));
        auto id = [n](int i, int j) { return i + (n + 1) * j; };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                nodes[id(i, j)].Coord[0] = 0.01 * i;
                nodes[id(i, j)].Coord[1] = 0.01 * j;
            }
        std::vector<FracSeepageElem> elems;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                FracSeepageElem a, b;
                a.NodeID = {id(i, j), id(i + 1, j), id(i + 1, j + 1)};
                b.NodeID = {id(i, j), id(i + 1, j + 1), id(i, j + 1)};
                elems.push_back(a);
                elems.push_back(b);
            }
        Frac_Replace_Grid(std::move(nodes), std::move(elems));
        Water(1e-4, 1e-3);
        for (int j = 0; j <= n; ++j) {
            Hold(id(0, j), 1e5 * (1.0 + 0.3 * std::sin(0.7 * j)));
            Hold(id(n, j), 0.0);
        }
        Run(300, 0.25 * 1e-4 / (2.0 * 1e8 * 1e-8 / 12e-3));
        std::vector<double> state;
        for (const FracSeepageNode& node : Frac_Model().Nodes) {
            state.push_back(node.FracP);
            state.push_back(node.Discharge);
            state.push_back(node.FVelocity[0]);
        }
        return state;
    };
    const std::vector<double> one = run(1), eight = run(8);
    ASSERT_EQ(one.size(), eight.size());
    for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(one[i], eight[i]) << "value " << i;
    double moved = 0.0;
    for (std::size_t i = 0; i < one.size(); i += 3) moved = std::max(moved, one[i]);
    EXPECT_GT(moved, 0.0);
    omp_set_num_threads(2);
}

}  // namespace
