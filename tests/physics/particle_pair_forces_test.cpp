// Particle pairs computed once for both particles: two pressed spheres feel equal and opposite
// forces of the bond spring; a pair whose records differ (own stiffness on one side) or a record
// without its neighbour's keeps its own law per side; an ordinary contact ignores own bond values
// on one side; a bonded lattice with rolling and rotation
// springs gives the same bits on 1 and 8 threads. A pair held once on its lead's record gives the
// same bits as a pass that checks and writes both records of every pair, next to pairs that keep
// their records per side. The particle stress and strain of a step are formed when first read,
// with the values of the end of the step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/particles/particle_monitors.h"
#include "kernel/particles/particle_motion.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_detection.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/rigidfaces/pf_contacts.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "particle_fixture.h"

namespace {

// The normal stiffness of the pair's bond: the record's own, else the particles' in series.
double Bond_Kn() {
    const double own = Balls[0].PP()[0].Kn;
    return own != -1.0 ? own : 1.0 / (1.0 / Balls[0].Kn + 1.0 / Balls[1].Kn);
}

// Two spheres of radius r on the x axis, bonded (initial contacts) touching and then pressed
// together by delta, at rest, without damping; the normal force by the overlap and the bond
// stiffness (a bond is measured from its distance at creation).
void Pressed_Pair(double r, double delta, bool rolling) {
    partfix::Reset();
    partfix::Add(2, r, 0, 0, 0);
    partfix::Add(2, r, 2 * r, 0, 0);
    partfix::Material(2500.0, 1e8, 0.25, 1e6, 1e6, 30.0, 0.0, 0.0);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    If_Particle_NForce_Incremental = 0;
    If_Particle_Cal_Rolling = rolling ? 1 : 0;
    If_Particle_Cal_Torsion_Spring = rolling ? 1 : 0;
    Time_Step = 1e-7;
    DEM_Find_Initial_PP_Contact();
    Balls[1].Centroid[0] = Balls[1].Cold().Centroid0[0] = 2 * r - delta;
}

TEST(ParticlePairForces, PressedSpheresFeelEqualAndOppositeBondForces) {
    const double r = 0.01, delta = 1e-5;
    for (const bool rolling : {false, true}) {
        Pressed_Pair(r, delta, rolling);
        ASSERT_EQ(Balls[0].PP().size(), 1u);
        ASSERT_EQ(Balls[1].PP().size(), 1u);
        const double k = Bond_Kn();
        partfix::Cycle(1);
        const double* f0 = Balls[0].InternalForceShow;
        const double* f1 = Balls[1].InternalForceShow;
        // The overlap pushes 0 towards -x and 1 towards +x: the force on i is minus its sum.
        EXPECT_NEAR(-f0[0], -k * delta, 1e-9 * k * delta) << rolling;
        EXPECT_NEAR(-f1[0], k * delta, 1e-9 * k * delta) << rolling;
        for (int a = 0; a < 3; ++a) EXPECT_EQ(f0[a], -f1[a]) << rolling;
        // The stored elastic forces of the two records mirror each other.
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(Balls[0].PP()[0].GlobalForce[a], -Balls[1].PP()[0].GlobalForce[a]);
    }
    If_Particle_Cal_Rolling = If_Particle_Cal_Torsion_Spring = 0;
}

// A record whose own stiffness differs from its neighbour's, or whose neighbour holds no record of
// the pair, is computed from its own side: each particle feels its own record's spring.
TEST(ParticlePairForces, RecordsThatDifferKeepTheirOwnLaw) {
    const double r = 0.01, delta = 1e-5;
    struct Case {
        const char* name;
        double ownKn0;   // own stiffness of particle 0's record; -1 none
        bool dropOther;  // particle 1 holds no record of the pair
        double expect0;  // force on 0 along -x over k delta
        double expect1;  // force on 1 along +x over k delta
    };
    const Case cases[] = {
        {"mirrored", -1.0, false, 1.0, 1.0},
        {"own stiffness on one side", 3.0, false, 3.0, 1.0},
        {"one-sided record", -1.0, true, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        Pressed_Pair(r, delta, false);
        const double k = Bond_Kn();
        if (c.ownKn0 > 0.0) Balls[0].PP()[0].Kn = c.ownKn0 * k;
        if (c.dropOther) Balls[1].PPList().clear();
        partfix::Cycle(1);
        EXPECT_NEAR(Balls[0].InternalForceShow[0], c.expect0 * k * delta, 1e-9 * k * delta) << c.name;
        EXPECT_NEAR(-Balls[1].InternalForceShow[0], c.expect1 * k * delta, 1e-9 * k * delta) << c.name;
    }
}

// An ordinary (not initial) contact ignores a record's own bond values: with own values on one
// side only, both particles still feel the spring of the particles' values in series, equal and
// opposite, and every cycle gives the same bits as the pair without own values.
TEST(ParticlePairForces, OwnValuesOfAnOrdinaryContactLeaveItsForcesAlone) {
    const double r = 0.01, delta = 1e-5;
    struct Run {
        double force[2][3];
        double stored[3];
        double centre[3];
    };
    auto run = [&](bool own, bool rolling) {
        partfix::Reset();
        partfix::Add(2, r, 0, 0, 0);
        partfix::Add(2, r, 2 * r - delta, 0, 0);
        partfix::Material(2500.0, 1e8, 0.25, 1e6, 1e6, 30.0, 0.0, 0.05);
        Ball_Set_Model(PModel_BrittleMC, 1, 1);
        If_Particle_NForce_Incremental = 0;
        If_Particle_Cal_Rolling = rolling ? 1 : 0;
        Time_Step = 1e-7;
        Balls[0].Velocity[1] = 1e-3;
        Balls[1].RotaVel[2] = 1.0;
        // The creators' initial contacts replaced by an ordinary one.
        for (Ball& b : Balls) b.PPList().clear();
        DEM_Add_New_PP_Contact();
        EXPECT_EQ(Balls[0].PP().size(), 1u);
        EXPECT_EQ(Balls[0].PP()[0].IfIniContact, 0);
        if (own) {
            PPContact& c = Balls[0].PP()[0];
            c.Kn = 7e6;
            c.Kt = 5e6;
            c.Cohesion = 1e9;
            c.Tension = 1e9;
            c.FrictionAngle = 2.0;
            c.EvolveFactor = 0.5;
        }
        partfix::Cycle(5);
        Settle_PP_Records();
        Run out{};
        for (int a = 0; a < 3; ++a) {
            out.force[0][a] = Balls[0].InternalForceShow[a];
            out.force[1][a] = Balls[1].InternalForceShow[a];
            out.stored[a] = Balls[1].PP()[0].GlobalForce[a];
            out.centre[a] = Balls[1].Centroid[a];
        }
        return out;
    };
    for (const bool rolling : {false, true}) {
        const Run plain = run(false, rolling), own = run(true, rolling);
        const double k = 1.0 / (1.0 / Balls[0].Kn + 1.0 / Balls[1].Kn);
        // k delta, less the dashpot and the separation of five cycles (under 1 %).
        EXPECT_NEAR(own.force[1][0], -k * delta, 1e-2 * k * delta) << rolling;
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(own.force[0][a], -own.force[1][a]) << rolling << a;
            EXPECT_EQ(own.force[0][a], plain.force[0][a]) << rolling << a;
            EXPECT_EQ(own.force[1][a], plain.force[1][a]) << rolling << a;
            EXPECT_EQ(own.stored[a], plain.stored[a]) << rolling << a;
            EXPECT_EQ(own.centre[a], plain.centre[a]) << rolling << a;
        }
    }
    If_Particle_Cal_Rolling = 0;
}

// A bonded cubic lattice of spheres with rolling and rotation springs, moving apart and together.
std::vector<Ball> Lattice() {
    partfix::Reset();
    const double r = 0.005, x[2] = {0, 2 * r * 7};
    Ball_RegularCreat(1, 2, r, x, x, x);
    partfix::Material(2500.0, 1e8, 0.25, 1e6, 1e6, 30.0, 0.1, 0.05);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    If_Particle_Cal_Rolling = 1;
    If_Particle_Cal_Torsion_Spring = 1;
    Time_Step = 1e-6;
    for (std::size_t i = 0; i < Balls.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            Balls[i].Velocity[c] = 0.05 * std::sin(0.7 * i + c);
            Balls[i].RotaVel[c] = 5.0 * std::cos(1.3 * i + c);
        }
    return Balls;
}

TEST(ParticlePairForces, RollingLatticeGivesTheSameBitsOnOneAndEightThreads) {
    const std::vector<Ball> start = Lattice();
    ASSERT_GT(start.size(), 256u);  // the passes run on the workers
    omp_set_num_threads(1);
    partfix::Cycle(50);
    const std::vector<Ball> one = Balls;
    Balls = start;
    ++Particle_Store_Epoch;  // a replaced store
    Iter_Now = 0;
    omp_set_num_threads(8);
    partfix::Cycle(50);
    for (std::size_t i = 0; i < one.size(); ++i) {
        for (int a = 0; a < 3; ++a) {
            ASSERT_EQ(one[i].Centroid[a], Balls[i].Centroid[a]) << i;
            ASSERT_EQ(one[i].RotaVel[a], Balls[i].RotaVel[a]) << i;
        }
        ASSERT_EQ(one[i].PP().size(), Balls[i].PP().size()) << i;
        for (std::size_t k = 0; k < one[i].PP().size(); ++k)
            for (int a = 0; a < 3; ++a) {
                ASSERT_EQ(one[i].PP()[k].GlobalForce[a], Balls[i].PP()[k].GlobalForce[a]);
                ASSERT_EQ(one[i].PP()[k].RotaSpringMoment[a], Balls[i].PP()[k].RotaSpringMoment[a]);
            }
    }
    // The springs turned the particles against their neighbours: moments were exchanged.
    double moment = 0.0;
    for (const Ball& b : Balls) moment += std::fabs(b.MomentShow[0]);
    EXPECT_GT(moment, 0.0);
    omp_set_num_threads(2);
    If_Particle_Cal_Rolling = If_Particle_Cal_Torsion_Spring = 0;
}

// The cycle takes the rotation springs within its contact pass (from each pair's lead, a pair held
// once) and those of the particles a face contact loads after the face pass: the moments, spring
// moments and motion are those of the separate passes, with and without a floor under the lattice.
TEST(ParticlePairForces, RollingCycleTakesTheSpringsAsTheSeparatePassesDo) {
    for (const bool floor : {false, true}) {
        const std::vector<Ball> start = Lattice();
        if (floor) {
            // A square under the bottom layer, touching its spheres.
            const double z = -0.005, f[12] = {-1, -1, z, 1, -1, z, 1, 1, z, -1, 1, z};
            ASSERT_EQ(RigidFaceCreate(2, 1, 4, f), 0);
        }
        Particle_Renew_Interval = 0;  // no search: the cycle is the contact, face, spring and motion passes
        for (const int threads : {1, 8}) {
            omp_set_num_threads(threads);
            Balls = start;
            ++Particle_Store_Epoch;
            Iter_Now = 1;
            if (floor) DEM_Find_PF_Contact();
            int faced = 0;
            for (const Ball& b : Balls) faced += b.PFContacts.empty() ? 0 : 1;
            ASSERT_EQ(faced > 0, floor);
            partfix::Cycle(30);
            Settle_PP_Records();
            const std::vector<Ball> cycled = Balls;
            Balls = start;
            ++Particle_Store_Epoch;
            Iter_Now = 1;
            if (floor) DEM_Find_PF_Contact();
            for (int n = 0; n < 30; ++n) {
                DEM_Cal_PP_Contact_Rolling();
                DEM_Cal_PF_Contact();
                DEM_Cal_Rotation_Spring();
                DEM_Cal_Movement_Rotation();
                ++Iter_Now;
            }
            Settle_PP_Records();
            for (std::size_t i = 0; i < start.size(); ++i) {
                for (int a = 0; a < 3; ++a) {
                    ASSERT_EQ(cycled[i].Centroid[a], Balls[i].Centroid[a]) << floor << threads << " " << i;
                    ASSERT_EQ(cycled[i].RotaVel[a], Balls[i].RotaVel[a]) << floor << threads << " " << i;
                    ASSERT_EQ(cycled[i].MomentShow[a], Balls[i].MomentShow[a])
                        << floor << threads << " " << i;
                }
                for (std::size_t k = 0; k < start[i].PP().size(); ++k) {
                    ASSERT_EQ(cycled[i].PP()[k].RotaSpringFailType, Balls[i].PP()[k].RotaSpringFailType);
                    for (int a = 0; a < 3; ++a) {
                        ASSERT_EQ(cycled[i].PP()[k].RotaSpringMoment[a],
                                  Balls[i].PP()[k].RotaSpringMoment[a]);
                        ASSERT_EQ(cycled[i].PP()[k].GlobalForce[a], Balls[i].PP()[k].GlobalForce[a]);
                    }
                }
            }
        }
    }
    omp_set_num_threads(2);
}

TEST(ParticleStressOnRead, FormedOnceWhenReadWithTheValuesOfTheStepsEnd) {
    const double r = 0.01, delta = 1e-5;
    Pressed_Pair(r, delta, false);
    const uint64_t before = Particle_Stress_Formations();
    partfix::Cycle(3);
    EXPECT_TRUE(Particle_Stress_Pending());
    EXPECT_EQ(Particle_Stress_Formations(), before);
    // One contact of force F = k delta along x: sxx = -R F / V0 (compression negative); the pair
    // hardly moves in the few steps.
    const double k = Bond_Kn();
    auto sxx = [&](double R) { return -R * k * delta / (4.0 / 3.0 * partfix::Pi * R * R * R); };
    const double first = Ball_Get_Monitor_Value("pa_sxx", 0);
    EXPECT_NEAR(first, sxx(r), 1e-3 * std::fabs(sxx(r)));
    EXPECT_EQ(Particle_Stress_Formations(), before + 1);
    EXPECT_FALSE(Particle_Stress_Pending());
    EXPECT_EQ(Ball_Get_Monitor_Value("pa_sxx", 1), first);
    EXPECT_EQ(Particle_Stress_Formations(), before + 1);
    // A radius change after a step keeps that step's values for a later read.
    partfix::Cycle(1);
    ASSERT_TRUE(Particle_Stress_Pending());
    ASSERT_EQ(SetParticleValue(1, "Rad", 0, 2 * r), 0);
    double value = 0.0;
    ASSERT_EQ(GetParticleValue(1, "Stress", 1, &value), 0);
    EXPECT_NEAR(value, sxx(r), 1e-3 * std::fabs(sxx(r)));
    // Read by name or as a monitor, the same bits.
    EXPECT_EQ(Ball_Get_Monitor_Value("pa_sxx", 0), value);
}

// Two pressed spheres, bonded or in an ordinary contact, over cycles that hold the pair once: the
// particles feel exactly opposite forces of k delta (k the bond's stiffness, for the ordinary
// contact the particles' stiffnesses in series), and the second particle's record reads as the
// mirror of the first's.
TEST(ParticlePairsHeldOnce, ForcesOppositeAndKDeltaAndTheNeighboursRecordMirrored) {
    const double r = 0.01, delta = 1e-5;
    for (const bool bonded : {true, false})
        for (const bool rolling : {false, true}) {
            Pressed_Pair(r, delta, rolling);
            if (!bonded) {
                for (Ball& b : Balls) b.PPList().clear();
                DEM_Add_New_PP_Contact();
                ASSERT_EQ(Balls[1].PP().size(), 1u);
                ASSERT_EQ(Balls[1].PP()[0].IfIniContact, 0);
            }
            const double k = Bond_Kn();  // the series value for the ordinary contact
            if (!bonded) {
                EXPECT_EQ(k, 1.0 / (1.0 / Balls[0].Kn + 1.0 / Balls[1].Kn));
            }
            partfix::Cycle(6);
            const double* f0 = Balls[0].InternalForceShow;
            const double* f1 = Balls[1].InternalForceShow;
            // Pushed apart from rest, the pair opens by about 5e-5 delta in the six steps.
            EXPECT_NEAR(f1[0], -k * delta, 1e-4 * k * delta) << bonded << rolling;
            for (int a = 0; a < 3; ++a) EXPECT_EQ(f0[a], -f1[a]) << bonded << rolling << a;
            for (int a = 1; a <= 3; ++a) {
                double lead = 0.0, other = 0.0, leadDisp = 0.0, otherDisp = 0.0;
                ASSERT_EQ(GetPPContactValue(1, 1, "GlobalForce", a, &lead), 0);
                ASSERT_EQ(GetPPContactValue(2, 1, "GlobalForce", a, &other), 0);
                ASSERT_EQ(GetPPContactValue(1, 1, "GlobalDisp", a, &leadDisp), 0);
                ASSERT_EQ(GetPPContactValue(2, 1, "GlobalDisp", a, &otherDisp), 0);
                EXPECT_EQ(other, -lead) << bonded << rolling << a;
                EXPECT_EQ(otherDisp, -leadDisp) << bonded << rolling << a;
            }
        }
    If_Particle_Cal_Rolling = If_Particle_Cal_Torsion_Spring = 0;
}

// A bonded lattice that is pulled apart (bonds fail) with a block of ordinary contacts, one bond
// given its own stiffness on one side only and one particle's records dropped: cycles that hold
// the mirrored pairs once give the same bits, particles and both records of every pair, as cycles
// that check and write both records of every pair, on 1 and 8 threads; plain, rolling, and
// rolling with the rotation springs.
TEST(ParticlePairsHeldOnce, SameBitsAsBothRecordsNextToPairsKeptPerSide) {
    auto run = [](bool rolling, bool springs, bool every, int threads) {
        partfix::Reset();
        const double r = 0.005, x[2] = {0, 2 * r * 7};
        Ball_RegularCreat(1, 2, r, x, x, x);
        partfix::Material(2500.0, 1e8, 0.25, 2e3, 2e3, 30.0, 0.1, 0.05);
        Ball_Set_Model(PModel_BrittleMC, 1, 1);
        If_Particle_Cal_Rolling = rolling ? 1 : 0;
        If_Particle_Cal_Torsion_Spring = springs ? 1 : 0;
        Time_Step = 1e-6;
        for (std::size_t i = 0; i < Balls.size(); ++i)
            for (int c = 0; c < 3; ++c) {
                Balls[i].Velocity[c] =
                    0.2 * std::sin(0.7 * i + c) + 0.05 * (Balls[i].Centroid[c] - 0.035) / r;
                Balls[i].RotaVel[c] = 5.0 * std::cos(1.3 * i + c);
            }
        // Particles 100 to 139 lose their bonds on both sides and touch their neighbours by
        // ordinary contacts.
        for (Ball& b : Balls)
            std::erase_if(b.PPList(), [&](const PPContact& c) {
                const bool mine = &b >= &Balls[100] && &b < &Balls[140];
                return mine || (c.NeighbourID >= 100 && c.NeighbourID < 140);
            });
        DEM_Add_New_PP_Contact();
        // Pairs kept per side: own stiffness on one record of the first bond; particle 40's
        // records dropped, so its neighbours' records are one-sided.
        EXPECT_EQ(SetPPContactValue(1, 1, "Kn", 0, 3.0 * Balls[0].Kn), 0);
        Balls[40].PPList().clear();
        omp_set_num_threads(threads);
        for (int n = 0; n < 35; ++n) {
            if (every) Forget_PP_Pairs();
            partfix::Cycle(1);
        }
        Settle_PP_Records();
        omp_set_num_threads(2);
        return Balls;
    };
    const bool modes[3][2] = {{false, false}, {true, false}, {true, true}};  // rolling, springs
    for (const auto& mode : modes) {
        const bool rolling = mode[0], springs = mode[1];
        const std::vector<Ball> both = run(rolling, springs, true, 1);
        int ordinary = 0, failed = 0;
        for (const Ball& b : both)
            for (const PPContact& c : b.PP()) {
                ordinary += c.IfIniContact == 0 ? 1 : 0;
                failed += c.IfIniContact == 1 && c.FailType != 0 ? 1 : 0;
            }
        EXPECT_GT(ordinary, 0) << rolling;
        EXPECT_GT(failed, 0) << rolling;
        for (const int threads : {1, 8}) {
            const std::vector<Ball> once = run(rolling, springs, false, threads);
            ASSERT_EQ(once.size(), both.size());
            for (std::size_t i = 0; i < both.size(); ++i) {
                for (int a = 0; a < 3; ++a) {
                    ASSERT_EQ(once[i].Centroid[a], both[i].Centroid[a]) << rolling << springs << threads << i;
                    ASSERT_EQ(once[i].RotaVel[a], both[i].RotaVel[a]) << rolling << springs << threads << i;
                    ASSERT_EQ(once[i].InternalForceShow[a], both[i].InternalForceShow[a]) << i;
                    ASSERT_EQ(once[i].MomentShow[a], both[i].MomentShow[a]) << i;
                }
                ASSERT_EQ(once[i].PP().size(), both[i].PP().size()) << i;
                for (std::size_t k = 0; k < both[i].PP().size(); ++k) {
                    const PPContact& p = once[i].PP()[k];
                    const PPContact& q = both[i].PP()[k];
                    ASSERT_EQ(p.NeighbourID, q.NeighbourID);
                    ASSERT_EQ(p.FailType, q.FailType) << i << " " << k;
                    ASSERT_EQ(p.InitialFailureIter, q.InitialFailureIter) << i << " " << k;
                    for (int a = 0; a < 3; ++a) {
                        ASSERT_EQ(p.GlobalForce[a], q.GlobalForce[a]) << rolling << threads << i << " " << k;
                        ASSERT_EQ(p.GlobalDisp[a], q.GlobalDisp[a]) << i << " " << k;
                        ASSERT_EQ(p.RotaSpringMoment[a], q.RotaSpringMoment[a]) << i << " " << k;
                    }
                }
            }
        }
        // The bond with its own stiffness on one side stays two records that do not mirror.
        const std::vector<Ball> once = run(rolling, springs, false, 2);
        const PPContact& own = once[0].PP()[0];
        const PPContact* other = nullptr;
        for (const PPContact& c : once[own.NeighbourID].PP())
            if (c.NeighbourID == 0) other = &c;
        ASSERT_NE(other, nullptr);
        bool mirrored = true;
        for (int a = 0; a < 3; ++a) mirrored = mirrored && own.GlobalForce[a] == -other->GlobalForce[a];
        EXPECT_FALSE(mirrored) << rolling;
    }
    If_Particle_Cal_Rolling = If_Particle_Cal_Torsion_Spring = 0;
}

}  // namespace
