// PCMM triangle mechanics on one triangle: the boundary-integral gradient, the one-third nodal
// forces, and the model updates against their closed forms.
#include "kernel/particles/pcmm_models.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pcmm_elements.h"

namespace {

class PcmmTriangle : public ::testing::Test {
protected:
    // The triangle (0, 0), (1, 0), (0, 1) owned by particle 0, moduli K and G, model `code`.
    void SetUp() override {
        Kelmor_ResetToLoadState();
        Particle_Cal_Type = 2;
        const double pts[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        for (const auto& p : pts) {
            Ball b = Ball_Make(p, 0.1, 1, 1);
            b.Cold().BulkModulus = 2.0;
            b.Cold().ShearModulus = 1.5;
            b.Cold().Density = 1.0;
            Balls.push_back(b);
        }
        PCMMElement e;
        e.NeighbourID1 = 1;
        e.NeighbourID2 = 2;
        e.Area = 0.5;
        Balls[0].Cold().PcmmElements.push_back(e);
    }
    void TearDown() override { Kelmor_ResetToLoadState(); }
    void Run(double slots[9]) {
        uint8_t off = 0;
        Ball_PCMM_Cal_Element_Force(0, slots, off);
    }
};

TEST_F(PcmmTriangle, GradientAndOneThirdNodalForces) {
    const double d = 1e-3;
    Balls[1].DeltDisp[0] = d;
    double slots[9];
    Run(slots);
    const PCMMElement& e = Balls[0].Cold().PcmmElements[0];
    const double want[6] = {d, 0, 0, 0, 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(e.Strain[k], want[k], 1e-15) << k;
    const double s = (2.0 + 4.0 * 1.5 / 3.0) * d;
    EXPECT_NEAR(e.Stress[0], s, 1e-15);
    EXPECT_NEAR(slots[0], -s / 6.0, 1e-15);
    EXPECT_NEAR(slots[3], s / 6.0, 1e-15);
    EXPECT_NEAR(slots[6], 0.0, 1e-15);
    // Rigid translation: no strain, no stress change.
    for (Ball& b : Balls) b.DeltDisp[0] = b.DeltDisp[1] = 0.25;
    Run(slots);
    EXPECT_NEAR(Balls[0].Cold().PcmmElements[0].Stress[0], s, 1e-15);
    EXPECT_EQ(Balls[0].FailType, 0);
}

TEST_F(PcmmTriangle, ModelUpdatesOfOneStep) {
    struct Case {
        int32_t code;
        double K, G;
        double dEps[6];
        double want[6];
    };
    const Case cases[] = {
        {1, 1, 1, {1, 0, 0, 0, 0, 0}, {7.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 0, 0, 0}},
        {1, 1, 1, {0, 0, 0, 0.5, 0, 0}, {0, 0, 0, 1.0, 0, 0}},
        // Fluid: a tensile mean stress loses its normal entries, the shear stays.
        {6, 1, 1, {1e-3, 0, 0, 1e-3, 0, 0}, {0, 0, 0, 2e-3, 0, 0}},
        // An unknown code writes nothing.
        {42, 1, 1, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Balls[0].Cold().BulkModulus = c.K;
        Balls[0].Cold().ShearModulus = c.G;
        double sOld[6] = {0, 0, 0, 0, 0, 0}, eOld[6] = {0, 0, 0, 0, 0, 0}, sNew[6] = {0, 0, 0, 0, 0, 0},
               eNew[6] = {0, 0, 0, 0, 0, 0};
        const double G[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        int shear = 0, tension = 0;
        uint8_t off = 0;
        PcmmModelCall m;
        m.a = 0, m.b = 1, m.c = 2;
        m.e = &Balls[0].Cold().PcmmElements[0];
        m.dEps = c.dEps;
        m.G = G;
        m.sOld = sOld, m.sNew = sNew, m.eOld = eOld, m.eNew = eNew;
        m.ShearFailCount = &shear, m.TensionFailCount = &tension;
        m.A = 0.5;
        m.switchOff = &off;
        PCMM_Model_Update(c.code, m);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(sNew[k], c.want[k], 1e-12) << c.code << " " << k;
        EXPECT_EQ(tension, c.code == 6 ? 1 : 0);
    }
}

TEST_F(PcmmTriangle, DruckerPragerConesOfTheOptions) {
    const double phi = 3.141592653589793 / 6.0;
    struct Case {
        int option;
        double q, k;
    };
    const Case cases[] = {
        {1, 2.0 * std::sqrt(3.0) / 7.0, 6.0 / 7.0}, {3, 2.0 * std::sqrt(3.0) / 5.0, 6.0 / 5.0}, {2, 0, 0}};
    for (const Case& c : cases) {
        DP_Model_Option = c.option;
        double q = 0, k = 0;
        PCMM_DP_Cone(phi, 1.0, q, k);
        if (c.option != 2) {
            EXPECT_NEAR(q, c.q, 1e-12);
            EXPECT_NEAR(k, c.k, 1e-12);
        }
        EXPECT_NEAR(k / q, std::sqrt(3.0), 1e-12) << c.option;
    }
}

}  // namespace
