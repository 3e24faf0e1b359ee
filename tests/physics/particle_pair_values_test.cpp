// The law values a contact keeps (series stiffness, mean friction, a bond's own values) follow
// every change of the particles' values and of the contact's own: after each setter the next pass
// feels the new spring (normal force Kn_i Kn_j / (Kn_i + Kn_j) x overlap, or the bond's own Kn x
// overlap), the new sliding limit (mean tangent x normal force) or the new bond strength.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kernel/particles/particle_conditions.h"
#include "kernel/particles/particle_contact_props.h"
#include "kernel/particles/pp_detection.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/particles/pp_laws.h"
#include "particle_fixture.h"

namespace {

constexpr double R = 0.01, Delta = 1e-5, Kn0 = 1e6;

// Two heavy spheres on the x axis overlapping by Delta with an ordinary contact, 0 sliding along
// y; BrittleMC without cohesion: a Coulomb slider on a linear spring.
void Sliding_Pair() {
    partfix::Reset();
    partfix::Add(2, R, 0, 0, 0);
    partfix::Add(2, R, 2 * R - Delta, 0, 0);
    // Heavy enough that the forces leave the velocities alone.
    partfix::Material(2.5e12, 1e8, 0.25, 0.0, 0.0, 30.0, 0.0, 0.0);
    Ball_Set_Stiff(Kn0, Kn0, 1, 1);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    If_Particle_NForce_Incremental = 0;
    Time_Step = 1e-7;
    for (Ball& b : Balls) b.PPList().clear();
    DEM_Add_New_PP_Contact();
    Balls[0].Velocity[1] = 10.0;
}

double Series(double a, double b) {
    return a * b / (a + b);
}

// Normal and shear force of particle 0's record, local axes.
void Record_Forces(double& normal, double& shear) {
    Settle_PP_Records();
    const PPContact& c = Balls[0].PP()[0];
    double f[3];
    for (int a = 0; a < 3; ++a)
        f[a] = c.LocalCoordSystem[3 * a] * c.GlobalForce[0] +
               c.LocalCoordSystem[3 * a + 1] * c.GlobalForce[1] +
               c.LocalCoordSystem[3 * a + 2] * c.GlobalForce[2];
    normal = f[2];
    shear = std::hypot(f[0], f[1]);
}

TEST(ParticlePairValues, EveryChangeOfStiffnessOrFrictionReachesTheNextPass) {
    const double tan30 = std::tan(30.0 * partfix::Pi / 180.0);
    const double tan10 = std::tan(10.0 * partfix::Pi / 180.0);
    const double pi = partfix::Pi;
    const double kE = pi * R * 1e8;  // pi r^2 E / r
    struct Case {
        const char* name;
        std::function<void()> change;
        double kn0, kn1;  // the particles' normal stiffness after the change
        double tanPhi;    // the pair's mean friction after the change; 0: the shear is not checked
    };
    const Case cases[] = {
        {"one particle's Kn by name", [] { SetParticleValue(2, "Kn", 1, 3e6); }, Kn0, 3e6, 0.0},
        {"every particle's Kn", [] { Ball_Set_Single_Prop("Kn", 4e6, 1, 1); }, 4e6, 4e6, 0.0},
        {"the stiffness condition", [] { Ball_Set_Stiff(5e6, 5e6, 1, 1); }, 5e6, 5e6, 0.0},
        {"Young through the material", [] { partfix::Material(2.5e12, 2e8, 0.25, 0.0, 0.0, 30.0, 0.0, 0.0); },
         pi * R * 2e8, pi * R * 2e8, 0.0},
        // A friction set by name derives the particle's stiffness from its Young's modulus again.
        {"one particle's friction by name", [] { SetParticleValue(2, "FrictionAngle", 1, 10.0); }, Kn0, kE,
         0.5 * (tan30 + tan10)},
        {"every particle's friction", [] { Ball_Set_Single_Prop("FrictionAngle", 10.0, 1, 1); }, kE, kE,
         tan10},
    };
    for (const Case& c : cases) {
        Sliding_Pair();
        // Enough cycles at the first values that the pair slides and keeps its values.
        partfix::Cycle(10);
        double normal, shear;
        Record_Forces(normal, shear);
        ASSERT_NEAR(normal, Series(Kn0, Kn0) * Delta, 1e-3 * Kn0 * Delta) << c.name;
        ASSERT_NEAR(shear, tan30 * normal, 1e-9 * normal) << c.name;
        c.change();
        ASSERT_EQ(Balls[0].Kn, c.kn0) << c.name;
        ASSERT_EQ(Balls[1].Kn, c.kn1) << c.name;
        const double overlap = -partfix::Gap(0, 1);
        partfix::Cycle(1);
        Record_Forces(normal, shear);
        const double fn = Series(c.kn0, c.kn1) * overlap;
        EXPECT_NEAR(normal, fn, 1e-9 * fn) << c.name;
        // A smaller friction caps the shear at once; a stiffer spring lets it stick a while.
        if (c.tanPhi > 0.0) {
            EXPECT_NEAR(shear, c.tanPhi * normal, 1e-9 * normal) << c.name;
        }
    }
}

// Two heavy spheres bonded touching (initial contacts whose own values the creation takes from
// the particles), then drawn apart by gap and pulled together by the bond's spring; BrittleMC.
void Stretched_Bond(double gap) {
    partfix::Reset();
    partfix::Add(2, R, 0, 0, 0);
    partfix::Add(2, R, 2 * R, 0, 0);
    partfix::Material(2.5e12, 1e8, 0.25, 1e9, 1e9, 30.0, 0.0, 0.0);
    Ball_Set_Stiff(Kn0, Kn0, 1, 1);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    If_Particle_NForce_Incremental = 0;
    Time_Step = 1e-7;
    DEM_Find_Initial_PP_Contact();
    Balls[1].Centroid[0] = Balls[1].Cold().Centroid0[0] = 2 * R + gap;
}

TEST(ParticlePairValues, EveryChangeOfABondReachesTheNextPass) {
    const double gap = 1e-5;
    const double A = partfix::Pi * R * R;
    struct Case {
        const char* name;
        std::function<void()> change;
        double kn;    // the bond's normal stiffness after the change; 0: as made
        bool breaks;  // the bond fails in tension on the next pass
    };
    const Case cases[] = {
        {"own Kn of both records",
         [] {
             SetPPContactValue(1, 1, "Kn", 1, 3e6);
             SetPPContactValue(2, 1, "Kn", 1, 3e6);
         },
         3e6, false},
        {"own tension and cohesion of both records",
         [] {
             for (int p : {1, 2}) {
                 SetPPContactValue(p, 1, "Tension", 1, 1.0);
                 SetPPContactValue(p, 1, "Cohesion", 1, 1.0);
             }
         },
         0.0, true},
        {"bond values by group", [A] { Ball_Set_Interface_Prop_ByGroup(4e6 / A, 4e6 / A, -1, -1, -1, 1, 1); },
         4e6, false},
        {"bond strengths by group", [] { Ball_Set_Interface_Prop_ByGroup(-1, -1, 1.0, 1.0, -1, 1, 1); }, 0.0,
         true},
    };
    for (const Case& c : cases) {
        Stretched_Bond(gap);
        ASSERT_EQ(Balls[0].PP().size(), 1u) << c.name;
        ASSERT_EQ(Balls[0].PP()[0].IfIniContact, 1) << c.name;
        // The spring pulls the two together by the gap (total mode: Kn x (distance at creation - distance)).
        double before = partfix::Gap(0, 1);
        partfix::Cycle(1);
        double normal, shear;
        Record_Forces(normal, shear);
        const double made = Balls[0].PP()[0].Kn;
        ASSERT_GT(made, 0.0) << c.name;
        ASSERT_NEAR(normal, -made * before, 1e-9 * made * gap) << c.name;
        ASSERT_EQ(Balls[0].PP()[0].FailType, 0) << c.name;
        c.change();
        before = partfix::Gap(0, 1);
        partfix::Cycle(1);
        Record_Forces(normal, shear);
        const PPContact& rec = Balls[0].PP()[0];
        if (c.breaks) {
            EXPECT_EQ(rec.FailType, 1) << c.name;
            EXPECT_EQ(normal, 0.0) << c.name;
        } else {
            EXPECT_EQ(rec.FailType, 0) << c.name;
            const double kn = c.kn > 0.0 ? c.kn : made;
            EXPECT_NEAR(normal, -kn * before, 1e-9 * kn * gap) << c.name;
        }
    }
}

// The renewal stamps come round after 65,535 renewals: a record made at a stamp that comes up
// again still makes its values anew.
TEST(ParticlePairValues, RenewalsComingRoundStillRemakeTheValues) {
    Sliding_Pair();
    partfix::Cycle(1);
    const uint16_t made = Balls[0].PP()[0].LawStamp;
    ASSERT_EQ(made, PP_Law_Stamp);
    Balls[0].Kn = Balls[1].Kn = 3e6;
    do {
        Renew_PP_Law_Values();
        Settle_PP_Law_Values();
    } while (PP_Law_Stamp != made);
    const double overlap = -partfix::Gap(0, 1);
    partfix::Cycle(1);
    double normal, shear;
    Record_Forces(normal, shear);
    EXPECT_NEAR(normal, 1.5e6 * overlap, 1e-9 * 1.5e6 * overlap);
}

}  // namespace

// The local contact dashpot: a critically damped pair (zeta 1) of mean mass m on springs Kt and
// Kn resists each local velocity by 2 sqrt(m K) v, the tangential ones by Kt and the normal one
// by Kn; with the identity frame its normal part is the plain dashpot's.
TEST(ParticlePairValues, LocalDashpotDampsAllThreeLocalComponents) {
    partfix::Reset();
    partfix::Add(2, R, 0, 0, 0);
    partfix::Add(2, R, 2 * R, 0, 0);
    partfix::Material(2500, 1e8, 0.25, 0.0, 0.0, 30.0, 0.0, 0.0);
    If_Virtural_Mass = 0;
    Balls[1].Mass *= 3.0;  // the pair's mean differs from either's own
    const double m = 0.5 * (Balls[0].Mass + Balls[1].Mass), Kt = 4e5, Kn = 1e6;
    ASSERT_GT(m, 0.0);
    const double v[3] = {1.0, -2.0, 3.0};
    double F[3] = {10.0, 20.0, 30.0};
    DEM_Cal_Contact_Damp_Local(Balls.data(), 0, 1, F, v, Kt, Kn, 1.0);
    EXPECT_NEAR(F[0], 10.0 - 2.0 * std::sqrt(m * Kt) * 1.0, 1e-9);
    EXPECT_NEAR(F[1], 20.0 + 2.0 * std::sqrt(m * Kt) * 2.0, 1e-9);
    EXPECT_NEAR(F[2], 30.0 - 2.0 * std::sqrt(m * Kn) * 3.0, 1e-9);
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double plain[3] = {0, 0, 0}, local[3] = {0, 0, 0};
    const double vn[3] = {0, 0, 3.0};
    DEM_Cal_Contact_Damp(Balls.data(), 0, 1, plain, vn, Kt, Kn, 0.3, I);
    DEM_Cal_Contact_Damp_Local(Balls.data(), 0, 1, local, vn, Kt, Kn, 0.3);
    EXPECT_NEAR(local[2], plain[2], 1e-12 * std::fabs(plain[2]));
    // Against something that is no particle (j < 0) particle 0's own mass.
    double own[3] = {0, 0, 0};
    DEM_Cal_Contact_Damp_Local(Balls.data(), 0, -1, own, vn, Kt, Kn, 1.0);
    EXPECT_NEAR(own[2], -2.0 * std::sqrt(Balls[0].Mass * Kn) * 3.0, 1e-9);
}
