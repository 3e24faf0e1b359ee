/*
 * Checks the strength laws on plain values, with no mesh or elements: the failure state from
 * counters, the loss of strength through plastic strain or damage, and the loss of stiffness
 * through total strain. The softening and degradation tests take a StrengthSet from Fresh, let the
 * law change it in place and compare it with hand-worked results. The initial values stored beside
 * the current ones are what the reductions are measured from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/stress_update.h"

namespace {

TEST(FailureState, FromCounters) {
    struct Case {
        const char* name;
        int model, shear, tension, stateBefore, failIterBefore;
        int state, failIter;
    };
    // A tie between the counters goes to shear (2 and 2 give state 2). A state of 1 or 2 turns
    // into 4 or 8 once a pass is quiet, and failIter takes the current iteration, 7, only while it
    // is still -1.
    const Case cases[] = {
        {"linear never fails", 1, 3, 3, 0, -1, 0, -1},     {"two shear two tension", 3, 2, 2, 0, -1, 2, 7},
        {"three tension one shear", 3, 1, 3, 0, -1, 1, 7}, {"first failure kept", 2, 1, 0, 4, 3, 2, 3},
        {"tension then quiet", 3, 0, 0, 1, 3, 4, 3},       {"shear then quiet", 3, 0, 0, 2, 3, 8, 3},
        {"quiet after quiet", 3, 0, 0, 8, 3, 8, 3},        {"never failed stays 0", 4, 0, 0, 0, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int state = c.stateBefore, failIter = c.failIterBefore;
        Failure_State_From_Counters(c.model, FailCounters{c.shear, c.tension}, 7, state, failIter);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(failIter, c.failIter);
    }
}

StrengthSet Fresh() {
    StrengthSet s{};
    s.tension = s.tension0 = 1e6;
    s.cohesion = s.cohesion0 = 2e6;
    s.bulk = s.bulk0 = 5e9;
    s.shear = s.shear0 = 3e9;
    // Consistent with the moduli: (3K - 2G) / (6K + 2G) = 9e9 / 36e9 = 0.25, and 2G (1 + 0.25) =
    // 7.5e9.
    s.poisson = 0.25;
    s.young = 7.5e9;
    return s;
}

TEST(Softening, LowersStrengthLinearlyAndNeverRaisesIt) {
    const double zero[6] = {};
    // ev = 0.005 against 0.01; deviatoric norm sqrt(2/3) * 0.005.
    const double ep[6] = {0.005, 0, 0, 0, 0, 0};
    StrengthSet s = Fresh();
    Soften_Strength_Law(4, ep, zero, 0.01, 0.03, false, s);
    // Tension follows the volumetric part, 1 - 0.005 / 0.01 = 0.5; cohesion follows the deviatoric
    // norm, about 0.00408 / 0.03, which leaves 0.864 of 2e6.
    EXPECT_NEAR(s.tension, 0.5e6, 1e-6);
    const double ed = std::sqrt(2.0 / 3.0) * 0.005;
    EXPECT_NEAR(s.cohesion, (1 - ed / 0.03) * 2e6, 1e-6);
    // The false flag keeps the moduli out of the softening.
    EXPECT_EQ(s.bulk, 5e9);

    // A strength already below the line stays; far beyond the critical strain it is 0.
    StrengthSet low = Fresh();
    low.tension = 1e5;
    Soften_Strength_Law(11, ep, zero, 0.01, 0.03, false, low);
    EXPECT_EQ(low.tension, 1e5);
    const double big[6] = {0.5, 0, 0, 0.5, 0, 0};
    Soften_Strength_Law(11, big, zero, 0.01, 0.03, false, low);
    EXPECT_EQ(low.tension, 0.0);
    EXPECT_EQ(low.cohesion, 0.0);

    // Other models do not soften with plastic strain.
    StrengthSet mc = Fresh();
    Soften_Strength_Law(3, big, zero, 0.01, 0.03, true, mc);
    EXPECT_EQ(mc.tension, 1e6);
    EXPECT_EQ(mc.bulk, 5e9);
}

TEST(Softening, ModuliKeepTheirFloorAndElasticConstantsFollow) {
    const double zero[6] = {};
    const double big[6] = {0.5, 0, 0, 0.5, 0, 0};
    StrengthSet s = Fresh();
    Soften_Strength_Law(4, big, zero, 0.01, 0.03, true, s);
    // The floor is one hundredth of the initial modulus. Both moduli shrink by the same factor, so
    // Poisson's ratio comes out at 0.25 again while Young's modulus drops to 7.5e7.
    EXPECT_DOUBLE_EQ(s.bulk, 5e7);
    EXPECT_DOUBLE_EQ(s.shear, 3e7);
    const double nu = (3 * 5e7 - 2 * 3e7) / (6 * 5e7 + 2 * 3e7);
    EXPECT_DOUBLE_EQ(s.poisson, nu);
    EXPECT_DOUBLE_EQ(s.young, 2 * 3e7 * (1 + nu));
}

TEST(Softening, DamageDrivenModels) {
    // No plastic strain, so a loss can only come from the state values: 14 to 18 use the second
    // one, 0.4, and 21 the first, 0.2.
    const double ep[6] = {};
    const double state[6] = {0.2, 0.4, 0, 0, 0, 0};
    struct Case {
        int model;
        double tension, cohesion;
    };
    const Case cases[] = {{14, 1e6, 0.6 * 2e6}, {15, 1e6, 0.6 * 2e6}, {16, 0.6e6, 2e6},
                          {17, 0.6e6, 2e6},     {18, 0.6e6, 2e6},     {21, 1e6, 0.8 * 2e6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        StrengthSet s = Fresh();
        Soften_Strength_Law(c.model, ep, state, 0.01, 0.03, false, s);
        EXPECT_DOUBLE_EQ(s.tension, c.tension);
        EXPECT_DOUBLE_EQ(s.cohesion, c.cohesion);
    }
}

TEST(DegradeModuli, StrainWindows) {
    const DegradeWindow w{0.0, 0.01, 0.2, 0.0, 0.01, 0.5};
    // ev = 0.005: K halfway between K0 and 0.2 K0; ed = 0 inside the window gives G0 (lin = G0).
    const double strain[6] = {0.005 / 3, 0.005 / 3, 0.005 / 3, 0, 0, 0};
    StrengthSet s = Fresh();
    Degrade_Moduli_Law(strain, w, s);
    // Half of the window at residual 0.2 gives 1 - 0.5 * 0.8 = 0.6.
    EXPECT_NEAR(s.bulk, 0.6 * 5e9, 1.0);
    EXPECT_DOUBLE_EQ(s.shear, 3e9);
    EXPECT_DOUBLE_EQ(s.poisson, (3 * s.bulk - 2 * s.shear) / (6 * s.bulk + 2 * s.shear));

    // Equal window ends: the residual value at exactly that strain.
    const DegradeWindow point{1.0, 1.0, 0.2, 1.0, 1.0, 0.5};
    // These values add up to 1.0 exactly in binary, so the strain hits the single point of the
    // window; the deviatoric norm is about 0.2 and misses it.
    const double at[6] = {0.25, 0.25, 0.5, 0, 0, 0};
    StrengthSet p = Fresh();
    Degrade_Moduli_Law(at, point, p);
    EXPECT_NEAR(p.bulk, 0.2 * 5e9, 1.0);
    EXPECT_DOUBLE_EQ(p.shear, 3e9);

    // Outside the window nothing but the elastic constants is touched.
    const double far[6] = {1, 1, 1, 0, 0, 0};
    StrengthSet q = Fresh();
    Degrade_Moduli_Law(far, w, q);
    // The volumetric strain is 3, beyond the end at 0.01, and the bulk modulus stays at 5e9
    // instead of dropping to the residual 1e9.
    EXPECT_DOUBLE_EQ(q.bulk, 5e9);
}

}  // namespace
