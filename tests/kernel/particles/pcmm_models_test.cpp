// PCMM triangle mechanics on one triangle: the boundary-integral gradient, the one-third nodal
// forces, and the model updates against their closed forms.
#include "kernel/particles/pcmm_models.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/material_records.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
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
        // The corners are pushed in order, so the index in Balls is the corner number; the element
        // names the other two by these zero-based indices.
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
    // The nine slots hold x, y, z for the owner, then for NeighbourID1, then for NeighbourID2, so
    // 0, 3 and 6 are the x forces.
    void Run(double slots[9]) {
        uint8_t off = 0;
        Ball_PCMM_Cal_Element_Force(0, slots, off);
    }
};

TEST_F(PcmmTriangle, GradientAndOneThirdNodalForces) {
    const double d = 1e-3;
    // Moving only the corner at (1, 0) along x by d gives a strain xx of d / 1 = 1e-3 and no other
    // component.
    Balls[1].DeltDisp[0] = d;
    double slots[9];
    Run(slots);
    const PCMMElement& e = Balls[0].Cold().PcmmElements[0];
    const double want[6] = {d, 0, 0, 0, 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(e.Strain[k], want[k], 1e-15) << k;
    // This is (K + 4 G / 3) d = (2 + 2) 1e-3 = 4e-3. The force over the whole triangle is area
    // times stress, s / 2, and a third of it gives s / 6 = 6.67e-4. The owner and corner 1 get it
    // with opposite signs, corner 2 nothing, so the forces sum to zero.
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
    // With K = G = 1 a unit strain xx gives a mean stress of 1 and a deviator of 2 (1 - 1/3) =
    // 4/3, hence 7/3 along x and 1 - 2/3 = 1/3 across. Shear entries are tensor components, so 0.5
    // gives 2 G 0.5 = 1.
    const Case cases[] = {
        {1, 1, 1, {1, 0, 0, 0, 0, 0}, {7.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 0, 0, 0}},
        {1, 1, 1, {0, 0, 0, 0.5, 0, 0}, {0, 0, 0, 1.0, 0, 0}},
        // Fluid: a tensile mean stress loses its normal entries, the shear stays.
        {6, 1, 1, {1e-3, 0, 0, 1e-3, 0, 0}, {0, 0, 0, 2e-3, 0, 0}},
        // An unknown code writes nothing.
        {42, 1, 1, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // PcmmModelCall is given no moduli here, so the update takes them from the owner particle,
        // m.a.
        Balls[0].Cold().BulkModulus = c.K;
        Balls[0].Cold().ShearModulus = c.G;
        double sOld[6] = {0, 0, 0, 0, 0, 0}, eOld[6] = {0, 0, 0, 0, 0, 0}, sNew[6] = {0, 0, 0, 0, 0, 0},
               eNew[6] = {0, 0, 0, 0, 0, 0};
        // This G is the 3 by 3 array handed over as m.G, not the shear modulus c.G. The strain
        // reaches the update separately, through dEps.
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
    // With sin phi = 0.5 and c = 1, q is 6 sin phi / (sqrt(3) (3 + sin phi)) for option 1 and has
    // 3 - sin phi below for option 3, which gives the wider cone. The zeros of option 2 are not
    // expected values, as it is checked by its ratio alone.
    const Case cases[] = {
        {1, 2.0 * std::sqrt(3.0) / 7.0, 6.0 / 7.0}, {3, 2.0 * std::sqrt(3.0) / 5.0, 6.0 / 5.0}, {2, 0, 0}};
    for (const Case& c : cases) {
        // PCMM_DP_Cone reads the option from this global, so it must be set before each call.
        DP_Model_Option = c.option;
        double q = 0, k = 0;
        PCMM_DP_Cone(phi, 1.0, q, k);
        if (c.option != 2) {
            EXPECT_NEAR(q, c.q, 1e-12);
            EXPECT_NEAR(k, c.k, 1e-12);
        }
        // The options differ in size but share the apex: k / q is c / tan(phi) = sqrt(3).
        EXPECT_NEAR(k / q, std::sqrt(3.0), 1e-12) << c.option;
    }
}

// Model 7: the Johnson-Cook deviator returns radially onto the yield surface (J2: the plastic
// strain increment is (q - Y) / 3G), the Mie-Grueneisen pressure follows the Hugoniot form in
// compression and is held at -A in tension; the pressure goes to GVar[0], the energy to GVar[2].
TEST_F(PcmmTriangle, JohnsonCookReturnAndMieGrueneisenPressure) {
    // G must equal the shear modulus that SetUp gives particle 0, since the expected values below
    // are built from it.
    const double Y = 1e-3, G = 1.5, rho0 = 2.0, c0 = 3.0, s1 = 1.5, gamma0 = 2.0, a = 0.5;
    JCMat_Table.assign(2, JCMat{});
    JCMat_Table[1].A = Y, JCMat_Table[1].n = 1.0, JCMat_Table[1].m = 1.0;
    JCMat_Table[1].Tb = 298.0, JCMat_Table[1].Tm = 1000.0;  // homologous temperature 0
    MGMat_Table.assign(2, MGMat{});
    MGMat_Table[1].Density = rho0, MGMat_Table[1].C = c0, MGMat_Table[1].Lamuda = s1;
    MGMat_Table[1].Gama = gamma0, MGMat_Table[1].a = a;
    Balls[0].Cold().JCMatNo = 1;
    Balls[0].Cold().MGMatNo = 1;
    Time_Step = 1e-6;
    struct Case {
        double gxy;  // shear strain increment (tensor component)
        double mu;   // compression Area / A - 1
        bool yields;
        double p;
    };
    const double mu = 0.01;
    // The leading term is 2 * 9 * 0.01 = 0.18. As gamma0 = 2 cancels the linear term, the bracket
    // is 0.999975, and dividing by 0.995 squared gives about 0.1818.
    const double hugoniot = rho0 * c0 * c0 * mu * (1.0 + (1.0 - gamma0 / 2.0) * mu - a / 2.0 * mu * mu) /
                            ((1.0 - (s1 - 1.0) * mu) * (1.0 - (s1 - 1.0) * mu));
    // A shear of 1e-3 gives a trial of 3e-3 and q = 5.2e-3, above Y = 1e-3, so it yields; 1e-4
    // gives q = 5.2e-4 and stays elastic. In the last case the pressure is cut to -1e-3.
    const Case cases[] = {
        {1e-3, 0.0, true, 0.0}, {1e-4, 0.0, false, 0.0}, {0.0, mu, false, hugoniot}, {0.0, -mu, false, -Y}};
    for (const Case& c : cases) {
        PCMMElement& e = Balls[0].Cold().PcmmElements[0];
        // GVar carries pressure, energy and plastic strain from step to step, so each case must
        // start from zero.
        for (double& v : e.GVar) v = 0.0;
        const double dEps[6] = {0, 0, 0, c.gxy, 0, 0};
        double sOld[6] = {}, eOld[6] = {}, sNew[6] = {}, eNew[6] = {};
        const double grad[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        int shear = 0, tension = 0;
        uint8_t off = 0;
        PcmmModelCall m;
        m.a = 0, m.b = 1, m.c = 2;
        m.e = &e;
        m.dEps = dEps;
        m.G = grad;
        m.sOld = sOld, m.sNew = sNew, m.eOld = eOld, m.eNew = eNew;
        m.ShearFailCount = &shear, m.TensionFailCount = &tension;
        // The compression comes from the current area, not from dEps, whose normal entries stay
        // zero: mu = 0.01 means A = 0.5 / 1.01 = 0.495.
        m.A = e.Area / (1.0 + c.mu);
        m.switchOff = &off;
        PCMM_Model_Update(7, m);
        const double trial = 2.0 * G * c.gxy, q = std::sqrt(3.0) * trial;
        EXPECT_EQ(shear, c.yields ? 1 : 0) << c.gxy;
        // After yielding the shear stress is 1e-3 / sqrt(3) = 5.77e-4, and the plastic strain is
        // (5.2e-3 - 1e-3) / 4.5 = 9.3e-4.
        EXPECT_NEAR(sNew[3], c.yields ? Y / std::sqrt(3.0) : trial, 1e-15) << c.gxy;
        EXPECT_NEAR(e.GVar[3], c.yields ? (q - Y) / (3.0 * G) : 0.0, 1e-15) << c.gxy;
        EXPECT_NEAR(e.GVar[0], c.p, 1e-12 * std::max(1.0, std::fabs(c.p))) << c.mu;
        // The energy uses the returned stress, not the trial one: 5.77e-4 * 1e-3 = 5.77e-7 in the
        // first case.
        EXPECT_NEAR(e.GVar[2], sNew[3] * c.gxy, 1e-18) << c.gxy;
        EXPECT_NEAR(eNew[3], c.gxy, 1e-18);
    }
}

}  // namespace
