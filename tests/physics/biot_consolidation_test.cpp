// Terzaghi's consolidation through the Biot node pass: a 1 m layer on a fixed base, laterally
// confined, drained at its top and closed at its base, loaded at once by p0 on its top. With
// alpha 1, Biot modulus M and constrained modulus E: the load is first carried by the pore
// pressure M / (M + E) p0; then c_v = K / (1 / M + 1 / E) and at the time factor T = c_v t / H^2
// the degree of consolidation U and the base pressure follow Terzaghi's series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "block_mesh.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/seepage/pore_seepage.h"
#include "kernel/solver/time_step.h"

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
        n->IfFixVel()[0] = n->IfFixVel()[1] = 1;
        if (n->Coord0[2] < 1e-9) n->IfFixVel()[2] = 1;
        if (n->Coord0[2] > H - 1e-9) n->AppliedForce()[2] = -p0 * h * h / 4.0;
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
            if (n->Coord0[2] < 1e-9) p += n->PoreP(), ++count;
        return p / count;
    };
    // Excess pressure over the layer by the trapezoid rule on the nodes of one vertical line.
    auto meanPressure = [&] {
        double sum = 0.0;
        for (const BlockNode* n : Node_Vector)
            if (n->Coord0[0] == 0.0 && n->Coord0[1] == 0.0) {
                const bool end = n->Coord0[2] < 1e-9 || n->Coord0[2] > H - 1e-9;
                sum += (end ? 0.5 : 1.0) * n->PoreP() * h / H;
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

// Terzaghi's series for a load raised linearly over the time factor Tr, at T >= Tr from the
// start of the raise: each term e^(-M^2 T) becomes (e^(-M^2 (T - Tr)) - e^(-M^2 T)) / (M^2 Tr).
// p is the pressure over the initial one at the heights z (over H) above the closed base.
struct RampSeries {
    double U, base;
    std::vector<double> p;
};
RampSeries Ramp_Series(double T, double Tr, int points) {
    RampSeries r{1.0, 0.0, std::vector<double>(static_cast<std::size_t>(points + 1), 0.0)};
    for (int m = 0; m < 200; ++m) {
        const double M = (2 * m + 1) * M_PI / 2;
        const double decay = (std::exp(-M * M * (T - Tr)) - std::exp(-M * M * T)) / (M * M * Tr);
        r.U -= 2.0 / (M * M) * decay;
        r.base += 2.0 / M * std::sin(M) * decay;
        for (int i = 0; i <= points; ++i)
            r.p[i] += 2.0 / M * std::sin(M * (1.0 - double(i) / points)) * decay;
    }
    return r;
}

// A layer as above with real water (FBulk 2.2e9, porosity 0.3: BiotM = 7.33e9, 733 times the
// constrained modulus) at the step the kernel chooses, the skeleton locally damped (0.8) and
// the load raised over T = 0.02, twice an element's drainage time h^2 / c_v (a faster load
// lifts the node below the drained top above the load until that element has drained, as any
// mesh of equal-order pressures does). Mass-scaled (densities 1e5 and 1e6): the degree of
// consolidation follows Terzaghi within 0.02 at T = 0.05, 0.2, 0.5 and 1 and no pore pressure
// exceeds the load (by more than 0.5 %, the skeleton's ringing about B p0 = 0.9986 p0). At a real density
// (2000) the layer stays bounded and its pressure smooth, within 0.02 of the series.
class RealWaterLayer : public ::testing::Test {
protected:
    static constexpr double H = 1.0, h = 0.1, p0 = 1e5, Eoed = 1e7, nu = 0.25, K = 1e-9, M = 2.2e9 / 0.3;
    static constexpr double Cv = K / (1.0 / M + 1.0 / Eoed), Ramp = 0.02 * H * H / Cv;
    void SetUp() override {
        Kelmor_ResetToLoadState();
        omp_set_num_threads(1);
        ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
        ASSERT_EQ(SetGlobalValue("PoreSeepage_Cal 1"), 0);
        ASSERT_EQ(SetGlobalValue("If_Biot_Cal 1"), 0);
        ASSERT_EQ(SetGlobalValue("Gravity 0 0 0"), 0);
        If_Virtural_Mass = 0;
    }
    void TearDown() override {
        mesh.reset();
        Kelmor_ResetToLoadState();
    }
    void Build(double density) {
        const double young = Eoed * (1 + nu) * (1 - 2 * nu) / (1 - nu);
        mesh = physmesh::Box(1, 1, 10, h);
        testmesh::MeshBuilder::Elastic(young, nu, density);
        const double k3[3] = {K, K, K};
        Fluid_prop(1000.0, 2.2e9, 1.0, 0.3, k3, 1.0, -1, 2, -1, 2, -1, 2);
        EXPECT_NEAR(Node_Vector[0]->PoreData->BiotM, M, 1e-6 * M);
        const double all[2] = {-1, 2}, top[2] = {H - 1e-6, H + 1e-6}, grad[3] = {0, 0, 0};
        Fluid_Apply("pp", 0.0, all, all, top, grad, false);
        for (BlockNode* n : Node_Vector) {
            n->IfFixVel()[0] = n->IfFixVel()[1] = 1;
            if (n->Coord0[2] < 1e-9) n->IfFixVel()[2] = 1;
            n->LocalDamp() = 0.8;
        }
        EXPECT_EQ(Cal_TimeStep(1.0), 0);
        // The fluid's stiffness, not the skeleton's, sets the step (below the drained one).
        const double G = young / (2 * (1 + nu)), bulk = young / (3 * (1 - 2 * nu));
        EXPECT_LT(Time_Step, 0.9 * h / std::sqrt(3.0 * (bulk + M) / density) * (1 + 1e-9));
        EXPECT_LT(Time_Step, 0.2 * h / std::sqrt((4.0 / 3.0 * G + bulk) / density));
    }
    static void Cycle(double t) {
        const double load = -p0 * h * h / 4.0 * std::min(t / Ramp, 1.0);
        for (BlockNode* n : Node_Vector)
            if (n->Coord0[2] > H - 1e-9) n->AppliedForce()[2] = load;
        physmesh::Cycle();
        PoreSeepage_Cal_Step();
    }
    static double Highest() {
        double p = 0.0;
        for (const BlockNode* n : Node_Vector) p = std::max(p, n->PoreP());
        return p;
    }
    // The pressures of one vertical line of nodes, base first.
    static std::vector<double> Line() {
        std::vector<double> p(11, 0.0);
        for (const BlockNode* n : Node_Vector)
            if (n->Coord0[0] == 0.0 && n->Coord0[1] == 0.0)
                p[static_cast<std::size_t>(std::lround(n->Coord0[2] / h))] = n->PoreP();
        return p;
    }
    std::unique_ptr<testmesh::MeshBuilder> mesh;
};

TEST_F(RealWaterLayer, MassScaledLayersFollowTerzaghiAtTheKernelsStep) {
    const double initial = M / (M + Eoed) * p0;
    for (double density : {1e5, 1e6}) {
        Build(density);
        double t = 0.0, highest = 0.0;
        for (double T : {0.05, 0.2, 0.5, 1.0}) {
            while (Cv * t / (H * H) < T) {
                Cycle(t);
                t += Time_Step;
                highest = std::max(highest, Highest());
            }
            const std::vector<double> p = Line();
            double mean = 0.0;
            for (int i = 0; i <= 10; ++i) mean += (i == 0 || i == 10 ? 0.5 : 1.0) * p[i] * h / H;
            const RampSeries exact = Ramp_Series(Cv * t / (H * H), 0.02, 10);
            EXPECT_NEAR(1.0 - mean / initial, exact.U, 0.02) << "density " << density << ", T = " << T;
            EXPECT_NEAR(p[0] / initial, exact.base, 0.02) << "density " << density << ", T = " << T;
        }
        EXPECT_LE(highest, 1.005 * p0) << "density " << density;
        mesh.reset();
    }
}

TEST_F(RealWaterLayer, RealDensityLayerStaysBoundedAndSmooth) {
    const double initial = M / (M + Eoed) * p0;
    Build(2000.0);
    double t = 0.0, highest = 0.0;
    while (Cv * t / (H * H) < 0.05) {
        Cycle(t);
        t += Time_Step;
        highest = std::max(highest, Highest());
    }
    EXPECT_LE(highest, 1.005 * p0);
    const std::vector<double> p = Line();
    const RampSeries exact = Ramp_Series(Cv * t / (H * H), 0.02, 10);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(p[i] / initial, exact.p[i], 0.02) << "z = " << i * h;
        if (i > 0) EXPECT_LE(p[i], p[i - 1] + 1e-3 * p0) << "z = " << i * h;
    }
}

// Density scaling to a wanted step takes the fluid's stiffness into the scaled densities: the
// kernel's step afterwards is not below the wanted one, and the layer is stable at it.
TEST_F(RealWaterLayer, DensityScalingCarriesTheFluidsStiffness) {
    Build(2000.0);
    const double wanted = 5e-4;
    ASSERT_LT(Time_Step, 0.1 * wanted);
    ASSERT_EQ(ScaleTimeStepForSpecialElem(wanted, 1.0, 1), 0);
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    EXPECT_GE(Time_Step, wanted);
    Time_Step = wanted;
    double t = 0.0, highest = 0.0;
    while (Cv * t / (H * H) < 0.1) {
        Cycle(t);
        t += Time_Step;
        highest = std::max(highest, Highest());
    }
    EXPECT_LE(highest, 1.005 * p0);
    const RampSeries exact = Ramp_Series(Cv * t / (H * H), 0.02, 10);
    EXPECT_NEAR(Line()[0] / (M / (M + Eoed) * p0), exact.base, 0.02);
}

// Skempton's B of an undrained cube (permeability 1e-20) of 4 x 4 x 4 hexahedra under an
// isotropic pressure s raised on three faces, rollers on the other three, at the kernel's step:
// p = B s with B = alpha M / (K + alpha^2 M), K the skeleton's bulk modulus, alpha the Biot
// coefficient and M the Biot modulus of real water, within 1 %; also relaxed under virtual mass.
TEST_F(RealWaterLayer, UndrainedCubeGivesSkemptonsB) {
    struct Case {
        double alpha;
        bool virtualMass;  // relaxed under virtual mass, whose masses must carry the fluid's stiffness
    };
    for (const Case& c : {Case{1.0, false}, Case{0.8, false}, Case{1.0, true}}) {
        const double alpha = c.alpha;
        If_Virtural_Mass = c.virtualMass ? 1 : 0;
        const double young = 3e9, poisson = 0.25, bulk = young / (3.0 * (1.0 - 2.0 * poisson)), s = 1e6;
        const double cell = 0.25;
        mesh = physmesh::Box(4, 4, 4, cell);
        testmesh::MeshBuilder::Elastic(young, poisson, 2500.0);
        const double k3[3] = {1e-20, 1e-20, 1e-20};
        Fluid_prop(1000.0, 2.2e9, 1.0, 0.3, k3, alpha, -1, 2, -1, 2, -1, 2);
        const double biotM = 2.2e9 / ((alpha - 0.3) * (1.0 - alpha) * 2.2e9 / bulk + 0.3);
        ASSERT_NEAR(Node_Vector[0]->PoreData->BiotM, biotM, 1e-6 * biotM);
        const double B = alpha * biotM / (bulk + alpha * alpha * biotM);
        // Each node of a loaded face takes its share of the face: a cell inside, half a cell on
        // an edge, a quarter at a corner.
        std::vector<std::pair<double*, double>> loads;
        for (BlockNode* n : Node_Vector) {
            n->LocalDamp() = 0.8;
            for (int a = 0; a < 3; ++a) {
                if (n->Coord0[a] < 1e-9) n->IfFixVel()[a] = 1;
                if (n->Coord0[a] < 1.0 - 1e-9) continue;
                int inner = 0;
                for (int b = 0; b < 3; ++b)
                    if (b != a && n->Coord0[b] > 1e-9 && n->Coord0[b] < 1.0 - 1e-9) ++inner;
                loads.push_back({&n->AppliedForce()[a], -s * cell * cell *
                                                            (inner == 2   ? 1.0
                                                             : inner == 1 ? 0.5
                                                                          : 0.25)});
            }
        }
        ASSERT_EQ(Cal_TimeStep(1.0), 0);
        const int raise = 2000;
        for (int k = 0; k < 2 * raise; ++k) {
            for (auto& [force, full] : loads) *force = full * std::min(1.0, (k + 1.0) / raise);
            physmesh::Cycle();
            PoreSeepage_Cal_Step();
        }
        for (const BlockNode* n : Node_Vector)
            EXPECT_NEAR(n->PoreP(), B * s, 0.01 * B * s)
                << "alpha " << alpha << (c.virtualMass ? ", virtual mass" : "");
        mesh.reset();
        Kelmor_ResetToLoadState();
        SetUp();
    }
}

}  // namespace
