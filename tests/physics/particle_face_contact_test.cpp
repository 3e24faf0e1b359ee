// Particles on rigid faces, against mechanics:
//  - a sphere (r 0.05, density 2500) resting on a horizontal face under g 9.81 loads it with
//    its weight m g = 12.8413 N;
//  - a sphere dropped on a face without damping (linear normal spring k) leaves it at its impact
//    speed after the contact time pi sqrt(m / k);
//  - on a face inclined at 30 degrees (gravity turned instead of the face) a sphere rolls at
//    5/7 g sin 30, a disc at 2/3 g sin 30, and a particle that may not roll slides at
//    g (sin 30 - cos 30 tan 20) on friction 20 degrees;
//  - a particle set down on a belt face moving at 1 m/s with friction 30 degrees reaches the belt
//    speed after v / (g tan 30) = 0.17656 s, having slipped v^2 / (2 g tan 30) = 0.08828 m.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/core/state_dump.h"
#include "kernel/rigidfaces/pf_contacts.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"
#include "kernel/rigidfaces/rigid_face_values.h"
#include "kernel/solver/state_files.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

constexpr double Kn = 1e6;

// A large horizontal face through the origin (a polygon, or a segment along x in 2-D models).
void Floor(int type) {
    if (type == 2) {
        RigidFace_Add_Face(Rigid_Face_Set, 2, 1, {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}});
    } else {
        RigidFace_Add_Face(Rigid_Face_Set, 1, 1, {{5, 0, 0}, {-5, 0, 0}});  // normal +y
    }
}

// One particle of radius r at height h above the floor (z for a sphere, y for a disc).
int Particle(int type, double r, double h, int model, double friction, double localDamp) {
    const int i = type == 2 ? partfix::Add(2, r, 0, 0, h) : partfix::Add(1, r, 0, h, 0);
    partfix::Material(2500.0, 1e8, 0.25, 0, 0, friction, localDamp, 0.0);
    Ball_Set_Single_Prop("Kn", Kn, 1, 1);
    Ball_Set_Single_Prop("Kt", Kn, 1, 1);
    Ball_Set_Model(model, 1, 1);
    return i;
}

class ParticleOnFace : public ::testing::Test {
protected:
    void SetUp() override { partfix::Reset(); }
    void TearDown() override { partfix::Reset(); }
};

TEST_F(ParticleOnFace, RestingSphereLoadsTheFaceWithItsWeight) {
    Time_Step = 1e-5;
    Gravity[2] = -9.81;
    Floor(2);
    const int i = Particle(2, 0.05, 0.05, PModel_Linear, 30.0, 0.8);
    ASSERT_EQ(Balls[i].PFContacts.size(), 1u);  // found at creation
    EXPECT_EQ(Balls[i].PFContacts[0].ContactType, 1);
    partfix::Cycle(4000);
    const double m = 4.0 / 3.0 * Pi * std::pow(0.05, 3) * 2500.0, W = m * 9.81;
    ASSERT_NEAR(W, 12.8413, 1e-4);
    EXPECT_NEAR(RigidFace_Get_Monitor_Value(Rigid_Face_Set, 1, 1, 0, "rg_pmagForce"), W, 0.005 * W);
    EXPECT_NEAR(RigidFace_Get_Monitor_Value(Rigid_Face_Set, 1, 1, 0, "rg_pzForce"), W, 0.005 * W);
    // Resting on the elastic contact: the overlap is W / k.
    EXPECT_NEAR(0.05 - Balls[i].Centroid[2], W / Kn, 0.01 * W / Kn);
}

TEST_F(ParticleOnFace, DroppedSphereReboundsAtItsImpactSpeed) {
    const double m = 4.0 / 3.0 * Pi * std::pow(0.05, 3) * 2500.0;
    const double T = Pi * std::sqrt(m / Kn);
    Time_Step = T / 200.0;
    If_Particle_NForce_Incremental = 0;  // the force from the gap: none before the touch
    Floor(2);
    const int i = Particle(2, 0.05, 0.0505, PModel_BrittleMC, 0.0, 0.0);
    ASSERT_EQ(Balls[i].PFContacts.size(), 1u);
    const double v0 = 1.0;
    Balls[i].Velocity[2] = -v0;
    int touching = 0;
    bool touched = false;
    for (int k = 0; k < 2000; ++k) {
        partfix::Cycle();
        if (Balls[i].Centroid[2] < 0.05) {
            touched = true;
            ++touching;
        } else if (touched) {
            break;
        }
    }
    ASSERT_TRUE(touched);
    EXPECT_NEAR(Balls[i].Velocity[2], v0, 0.01 * v0);
    EXPECT_NEAR(touching * Time_Step, T, 0.02 * T);
}

// A sphere thrown at the floor from 5 mm, beyond the detection tolerance, so that its contact
// is an ordinary one found on a renewal cycle. Against the spring-dashpot answer of the
// particle's mass m, the contact's Kn and damping ratio z (the face does not move):
// w = sqrt(Kn / m), wd = w sqrt(1 - z^2), contact time pi / wd, deepest overlap
// v0 / w exp(-z acos(z) / sqrt(1 - z^2)), restitution exp(-pi z / sqrt(1 - z^2)).
struct Bounce {
    double contactTime = 0.0;
    double lowest = 1e300;  // lowest centre height
    double restitution = 0.0;
    bool ordinaryContact = false;
};

Bounce Drop_On_Floor(int model, double viscDamp, double v0, double dt) {
    Time_Step = dt;
    Floor(2);
    const int i = Particle(2, 0.05, 0.055, model, 0.0, 0.0);
    Ball_Set_Single_Prop("ViscDamp", viscDamp, 1, 1);
    EXPECT_TRUE(Balls[i].PFContacts.empty());
    Balls[i].Velocity[2] = -v0;
    Bounce r;
    bool touched = false;
    int touching = 0;
    for (int k = 0; k < 200000; ++k) {
        partfix::Cycle();
        const double z = Balls[i].Centroid[2];
        r.lowest = std::min(r.lowest, z);
        if (z < 0.05) {
            if (!touched)
                r.ordinaryContact =
                    Balls[i].PFContacts.size() == 1 && Balls[i].PFContacts[0].IfIniContact == 0;
            touched = true;
            ++touching;
        } else if (touched) {
            break;
        }
    }
    r.contactTime = touching * dt;
    r.restitution = Balls[i].Velocity[2] / v0;
    return r;
}

struct DropCase {
    int incremental;  // If_Particle_NForce_Incremental
    int model;
    double z;  // damping ratio of the face contact (the particle's ViscDamp)
};

class DroppedSphere : public ParticleOnFace, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppedSphere, BouncesAsASpringDashpotFromTheTouch) {
    const DropCase c = GetParam();
    If_Particle_NForce_Incremental = static_cast<uint8_t>(c.incremental);
    const double r = 0.05, m = 4.0 / 3.0 * Pi * r * r * r * 2500.0, w = std::sqrt(Kn / m);
    const double wd = w * std::sqrt(1.0 - c.z * c.z), v0 = 1.0;
    const Bounce b = Drop_On_Floor(c.model, c.z, v0, Pi / w / 10000.0);
    EXPECT_TRUE(b.ordinaryContact);
    const double deepest = v0 / w * std::exp(-c.z * std::acos(c.z) / std::sqrt(1.0 - c.z * c.z));
    // The turn-back point: the sphere touches, then turns back at the deepest overlap.
    EXPECT_NEAR(b.lowest, r - deepest, 1e-6 * r);
    EXPECT_NEAR(b.contactTime / (Pi / wd), 1.0, 0.01);
    EXPECT_NEAR(b.restitution / std::exp(-Pi * c.z / std::sqrt(1.0 - c.z * c.z)), 1.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    BothNormalForceModes, DroppedSphere,
    ::testing::Values(DropCase{1, PModel_BrittleMC, 0.0}, DropCase{1, PModel_BrittleMC, 0.1},
                      DropCase{0, PModel_BrittleMC, 0.0}, DropCase{0, PModel_BrittleMC, 0.1},
                      DropCase{1, PModel_Linear, 0.0}, DropCase{1, PModel_Linear, 0.1},
                      DropCase{1, PModel_IdealMC, 0.1}, DropCase{0, PModel_IdealMC, 0.1}));

// The face contact's restitution is that of a pair of spheres whose contact has the same
// damping ratio: a pair of equal spheres (Kn in series, reduced mass m / 2) with ViscDamp z
// has the ratio sqrt(2) z.
TEST_F(ParticleOnFace, RestitutionOfTheFaceIsThatOfThePairOfTheSameDampingRatio) {
    const double z = 0.1, r = 0.05, m = 4.0 / 3.0 * Pi * r * r * r * 2500.0, v0 = 1.0;
    double pair[2], face[2];
    for (int mode = 0; mode <= 1; ++mode) {
        partfix::Reset();
        If_Particle_NForce_Incremental = static_cast<uint8_t>(mode);
        const double w = std::sqrt(Kn / m);
        face[mode] = Drop_On_Floor(PModel_BrittleMC, z, v0, Pi / w / 1000.0).restitution;
        partfix::Reset();
        If_Particle_NForce_Incremental = static_cast<uint8_t>(mode);
        Time_Step = Pi / w / 1000.0;
        partfix::Add(2, r, -0.0525, 0.0, 0.0);
        partfix::Add(2, r, 0.0525, 0.0, 0.0);
        partfix::Material(2500.0, 1e8, 0.25, 0, 0, 0, 0.0, z / std::sqrt(2.0));
        Ball_Set_Single_Prop("Kn", 2.0 * Kn, 1, 1);
        Ball_Set_Model(PModel_BrittleMC, 1, 1);
        ASSERT_TRUE(Balls[0].PP().empty());
        Balls[0].Velocity[0] = v0 / 2.0;
        Balls[1].Velocity[0] = -v0 / 2.0;
        bool touched = false;
        for (int k = 0; k < 200000; ++k) {
            partfix::Cycle();
            if (partfix::Gap(0, 1) < 0.0)
                touched = true;
            else if (touched)
                break;
        }
        ASSERT_TRUE(touched);
        pair[mode] = (Balls[1].Velocity[0] - Balls[0].Velocity[0]) / v0;
        EXPECT_NEAR(face[mode] / pair[mode], 1.0, 0.01) << "normal force mode " << mode;
    }
}

// A sphere let fall from 3 mm under gravity, settled by its contact damping alone, rests on the
// face at the overlap m g / Kn in both modes (no force and no dashpot across the gap).
TEST_F(ParticleOnFace, DampedSphereComesToRestOnTheFace) {
    const double r = 0.05, m = 4.0 / 3.0 * Pi * r * r * r * 2500.0, g = 9.81;
    for (int mode = 0; mode <= 1; ++mode) {
        partfix::Reset();
        If_Particle_NForce_Incremental = static_cast<uint8_t>(mode);
        Time_Step = 1e-5;
        Gravity[2] = -g;
        Floor(2);
        const int i = Particle(2, r, r + 0.003, PModel_BrittleMC, 30.0, 0.0);
        Ball_Set_Single_Prop("ViscDamp", 0.7, 1, 1);
        ASSERT_TRUE(Balls[i].PFContacts.empty());
        partfix::Cycle(20000);
        EXPECT_NEAR(r - Balls[i].Centroid[2], m * g / Kn, 0.005 * m * g / Kn) << "mode " << mode;
        EXPECT_NEAR(Balls[i].Velocity[2], 0.0, 1e-6) << "mode " << mode;
    }
}

// A sphere falling past the edge of a small square face (half width 0.1, its contact points
// shrunk towards the centre by Shrunken_Ratio) meets it as an edge contact: in the incremental
// mode it feels nothing until its surface reaches the edge, then it is thrown back up.
TEST_F(ParticleOnFace, EdgeContactStartsAtTheTouchOfTheEdge) {
    const double r = 0.05, s = 0.1 * (1.0 - Shrunken_Ratio), x = 0.12, v0 = 1.0;
    Time_Step = 1e-6;
    RigidFace_Add_Face(Rigid_Face_Set, 2, 1,
                       {{-0.1, -0.1, 0}, {0.1, -0.1, 0}, {0.1, 0.1, 0}, {-0.1, 0.1, 0}});
    const int i = partfix::Add(2, r, x, 0, 0.06);
    partfix::Material(2500.0, 1e8, 0.25, 0, 0, 0.0, 0.0, 0.0);
    Ball_Set_Single_Prop("Kn", Kn, 1, 1);
    Ball_Set_Single_Prop("Kt", Kn, 1, 1);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    Balls[i].Velocity[2] = -v0;
    bool found = false, touched = false;
    for (int k = 0; k < 200000 && Balls[i].Velocity[2] < 0.0; ++k) {
        partfix::Cycle();
        const double* c = Balls[i].Centroid;
        const double d = std::hypot(c[0] - s, c[2]);
        found = found || !Balls[i].PFContacts.empty();
        if (d > r) {
            ASSERT_FALSE(touched) << "the edge is passed";
            ASSERT_EQ(Balls[i].Velocity[2], -v0) << "a force before the touch at distance " << d;
        } else {
            touched = true;
        }
    }
    ASSERT_TRUE(found);
    ASSERT_EQ(Balls[i].PFContacts.size(), 1u);
    EXPECT_EQ(Balls[i].PFContacts[0].ContactType, 3);
    EXPECT_TRUE(touched);
    EXPECT_GE(Balls[i].Velocity[2], 0.0);  // turned back by the edge
}

struct InclineCase {
    int type;         // 2 sphere on a polygon, 1 disc on a segment
    bool rolling;     // rotation on: the particle may roll
    int model;        // linear (no sliding limit) or brittle Mohr-Coulomb
    double friction;  // degrees
    double expected;  // acceleration along the incline
};

class ParticleOnIncline : public ParticleOnFace, public ::testing::WithParamInterface<InclineCase> {};

TEST_P(ParticleOnIncline, AccelerationDownTheIncline) {
    const InclineCase c = GetParam();
    const double g = 9.8, th = 30.0 * Pi / 180.0;
    If_Particle_Cal_Rolling = c.rolling ? 1 : 0;
    Time_Step = 5e-5;
    // Gravity turned by 30 degrees against the floor's normal.
    const int down = c.type == 2 ? 2 : 1;
    Gravity[0] = g * std::sin(th);
    Gravity[down] = -g * std::cos(th);
    Floor(c.type);
    const int i = Particle(c.type, 0.05, 0.05, c.model, c.friction, 0.0);
    ASSERT_EQ(Balls[i].PFContacts.size(), 1u);
    partfix::Cycle(1000);
    const double v1 = Balls[i].Velocity[0];
    const int n = 8000;
    partfix::Cycle(n);
    const double measured = (Balls[i].Velocity[0] - v1) / (n * Time_Step);
    EXPECT_NEAR(measured, c.expected, 0.01 * c.expected);
    EXPECT_EQ(Balls[i].PFContacts.size(), 1u);  // still on the face
}

INSTANTIATE_TEST_SUITE_P(RollingAndSliding, ParticleOnIncline,
                         ::testing::Values(InclineCase{2, true, PModel_Linear, 30.0, 5.0 / 7.0 * 9.8 * 0.5},
                                           InclineCase{1, true, PModel_Linear, 30.0, 2.0 / 3.0 * 9.8 * 0.5},
                                           InclineCase{2, false, PModel_BrittleMC, 20.0,
                                                       9.8 * (0.5 - std::cos(Pi / 6.0) *
                                                                        std::tan(20.0 * Pi / 180.0))}));

TEST_F(ParticleOnFace, ParticleOnABeltComesToItsSpeed) {
    const double g = 9.81, v = 1.0, mu = std::tan(30.0 * Pi / 180.0);
    If_Particle_Cal_Rolling = 0;
    Time_Step = 2e-5;
    Gravity[2] = -g;
    Floor(2);
    ASSERT_EQ(RigidFaceSetBeltVelocity(v, 0, 0, 1, 1), 0);
    const int i = Particle(2, 0.05, 0.05, PModel_BrittleMC, 30.0, 0.0);
    // Settled on the face first, the belt seen only from then on.
    Rigid_Face_Set.HasBelt = 0;
    for (int k = 0; k < 2000; ++k) {
        partfix::Cycle();
        Balls[i].Velocity[2] *= 0.9;
    }
    Balls[i].Velocity[0] = Balls[i].Velocity[1] = 0.0;
    const double x0 = Balls[i].Centroid[0];
    Rigid_Face_Set.HasBelt = 1;
    double t = 0.0;
    int k = 0;
    for (; k < 20000 && Balls[i].Velocity[0] < v * (1.0 - 1e-3); ++k) partfix::Cycle();
    t = k * Time_Step;
    const double expected = v / (g * mu);
    EXPECT_NEAR(t, expected, 0.02 * expected);
    EXPECT_NEAR(expected, 0.17656, 1e-5);
    const double slip = v * t - (Balls[i].Centroid[0] - x0);
    EXPECT_NEAR(slip, v * v / (2.0 * g * mu), 0.02 * 0.08828);
}

// The face contacts go into the state dump: restored and cycled on, a sliding sphere on a face
// comes out bit for bit as cycled straight on.
TEST_F(ParticleOnFace, StateDumpCarriesTheFaceContacts) {
    omp_set_num_threads(1);
    Time_Step = 1e-5;
    Gravity[0] = 3.0;
    Gravity[2] = -9.81;
    Floor(2);
    const int i = Particle(2, 0.05, 0.05, PModel_BrittleMC, 20.0, 0.0);
    partfix::Cycle(300);
    ASSERT_EQ(Balls[i].PFContacts.size(), 1u);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pf_dump_" + std::to_string(::getpid()) + ".sav"))
            .string();
    ASSERT_EQ(save(path.c_str()), 0);
    partfix::Cycle(300);
    const Ball straight = Balls[i];
    Balls[i].PFContacts.clear();
    ASSERT_EQ(restore(path.c_str()), 0);
    ASSERT_EQ(Balls[i].PFContacts.size(), 1u);
    partfix::Cycle(300);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(Balls[i].Centroid[c], straight.Centroid[c]);
        EXPECT_EQ(Balls[i].PFContacts[0].GlobalForce[c], straight.PFContacts[0].GlobalForce[c]);
        EXPECT_EQ(Balls[i].PFContacts[0].GlobalDisp[c], straight.PFContacts[0].GlobalDisp[c]);
    }
    EXPECT_NE(straight.PFContacts[0].GlobalDisp[0], 0.0);  // it slid
    std::filesystem::remove(path);
    omp_set_num_threads(2);
}

}  // namespace
