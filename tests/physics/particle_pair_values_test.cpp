// The pair values a contact keeps (series stiffness, mean friction) follow every change of the
// particles' values: after each setter the next pass feels the new spring (normal force
// Kn_i Kn_j / (Kn_i + Kn_j) x overlap) or the new sliding limit (mean tangent x normal force).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kernel/particles/particle_conditions.h"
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
        f[a] = c.LocalCoordSystem[3 * a] * c.GlobalForce[0] + c.LocalCoordSystem[3 * a + 1] * c.GlobalForce[1] +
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
        {"every particle's friction", [] { Ball_Set_Single_Prop("FrictionAngle", 10.0, 1, 1); }, kE, kE, tan10},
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
        if (c.tanPhi > 0.0) EXPECT_NEAR(shear, c.tanPhi * normal, 1e-9 * normal) << c.name;
    }
}

// The renewal stamps come round after 65,535 renewals: a record made at a stamp that comes up
// again still makes its values anew.
TEST(ParticlePairValues, RenewalsComingRoundStillRemakeTheValues) {
    Sliding_Pair();
    partfix::Cycle(1);
    const uint16_t made = Balls[0].PP()[0].PairStamp;
    ASSERT_EQ(made, PP_Pair_Stamp);
    Balls[0].Kn = Balls[1].Kn = 3e6;
    do {
        Renew_PP_Pair_Values();
        Settle_PP_Pair_Values();
    } while (PP_Pair_Stamp != made);
    const double overlap = -partfix::Gap(0, 1);
    partfix::Cycle(1);
    double normal, shear;
    Record_Forces(normal, shear);
    EXPECT_NEAR(normal, 1.5e6 * overlap, 1e-9 * 1.5e6 * overlap);
}

}  // namespace
