// Material values and bond parameters of particles: derived values, the bond values carried into
// bonded contacts and their mirror records, contact parameters by region, random draws and the
// material-number binders.
#include "kernel/particles/particle_props.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../core/listed_values.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/settings.h"
#include "kernel/core/value_lists.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_contact_props.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/setup/material_tables.h"

namespace {

constexpr double Pi = 3.141592653589793;

// Two touching discs (or spheres) of radii 0.01 (group 3) and 0.02 (group 5), bonded.
void Pair(int type) {
    // Each call starts from a cleared store, so index 0 is the 0.01 particle and index 1 the 0.02
    // one, also when a test calls Pair again inside a loop.
    Kelmor_ResetToLoadState();
    const double a[3] = {0, 0, 0}, b[3] = {0.03, 0, 0};
    Ball_SingleCreat(3, type, 0.01, a);
    // The centres lie 0.03 apart, exactly the sum of the radii, so the two touch without overlap.
    // Creating the second particle already records the contact on both sides, which the next two
    // checks rely on.
    Ball_SingleCreat(5, type, 0.02, b);
    ASSERT_EQ(Balls[0].PP().size(), 1u);
    ASSERT_EQ(Balls[1].PP().size(), 1u);
}

TEST(ParticleProps, MaterialDerivesMassStiffnessAndBonds) {
    Pair(1);
    // Gravity must be set before Ball_Set_Prop: the particles already exist, and it is that call
    // which turns the global acceleration into a force of mass times Gravity on each of them.
    Gravity[0] = 0;
    Gravity[1] = -10;
    Gravity[2] = 0;
    Ball_Set_Prop(2000, 1e8, 0.25, 1e5, 2e5, 45, 0.7, 0.1, 3, 5);
    const Ball& b = Balls[0];
    EXPECT_DOUBLE_EQ(b.Mass, Pi * 1e-4 * 2000);
    EXPECT_DOUBLE_EQ(b.Kn, 2e8);  // a disc: 2E whatever its radius
    // Kt is Kn / (2 (1 + nu)); with nu = 0.25 that is 2e8 / 2.5 = 8e7.
    EXPECT_DOUBLE_EQ(b.Kt, 2e8 / 2.5);
    EXPECT_DOUBLE_EQ(b.Gravity[1], -10 * b.Mass);
    // The angle is passed in degrees but held as its tangent, so 45 is stored as 1.
    EXPECT_DOUBLE_EQ(b.FrictionAngle, std::tan(Pi / 4));
    EXPECT_DOUBLE_EQ(b.InertiaFactor, 0.5e-4);
    // Bond stiffness from the continuum: E A / d with A = 2 r (r the smaller radius), d = 0.03.
    for (const Ball& p : Balls) {
        const PPContact& c = p.PP()[0];
        EXPECT_DOUBLE_EQ(c.Kn, 1e8 * 0.02 / 0.03);
        EXPECT_DOUBLE_EQ(c.Tension, 1e5);
        EXPECT_DOUBLE_EQ(c.Cohesion, 2e5);
    }
    // A named value re-derives the particle and writes only its own bond values, both records.
    Ball_Set_Interface_Prop_ByGroup(-1, -1, 7e5, -1, -1, 3, 5);
    // Only group 3 gets 4e5 while group 5 keeps 2e5, and the bond takes the mean, 3e5. The tension
    // of 7e5 was written to the contact alone and the particles still hold 1e5, so refreshing all
    // the bond values here would lose it.
    ASSERT_EQ(Ball_Set_Single_Prop("Cohesion", 4e5, 3, 3), 0);
    for (const Ball& p : Balls) {
        EXPECT_DOUBLE_EQ(p.PP()[0].Cohesion, 3e5);
        EXPECT_DOUBLE_EQ(p.PP()[0].Tension, 7e5);
    }
    If_PPContact_Stiff_From_Continuum = 0;  // the particles' springs in series
    // The given Kn stays as it is and is not derived again from the Young's modulus. The contact
    // then becomes 1 / (1 / 2e8 + 1 / 1e9) = 1.667e8, and its tension is again left alone.
    ASSERT_EQ(Ball_Set_Single_Prop("Kn", 1e9, 5, 5), 0);
    EXPECT_DOUBLE_EQ(Balls[1].Kn, 1e9);
    EXPECT_DOUBLE_EQ(Balls[1].Mass, Pi * 4e-4 * 2000);
    EXPECT_DOUBLE_EQ(Balls[0].PP()[0].Kn, 1.0 / (1.0 / 2e8 + 1.0 / 1e9));
    EXPECT_DOUBLE_EQ(Balls[0].PP()[0].Tension, 7e5);
    // An unknown name changes nothing; over an empty range it is not looked at.
    EXPECT_EQ(Ball_Set_Single_Prop("density", 1.0, 3, 5), -1);
    EXPECT_EQ(Ball_Set_Single_Prop("density", 1.0, 8, 9), 0);
    EXPECT_DOUBLE_EQ(Balls[0].Cold().Density, 2000);
}

TEST(ParticleContactProps, GroupPairsAndTheContactArea) {
    for (const int type : {1, 2}) {
        Pair(type);
        // The groups are given as 5 and 3, the reverse of the creation order. Both stiffnesses are
        // per unit area and get multiplied by the contact area, whereas the cohesion is stored as
        // passed.
        Ball_Set_Interface_Prop_ByGroup(1e9, 2e9, -1, 5e4, 30, 5, 3);
        // The area comes from the smaller radius, 0.01: a disc pair has 0.02, so Kn = 2e7, and a
        // sphere pair has 3.14e-4, so Kn = 3.14e5.
        const double A = type == 2 ? Pi * 1e-4 : 2 * 0.01;
        for (const Ball& p : Balls) {
            const PPContact& c = p.PP()[0];
            EXPECT_DOUBLE_EQ(c.Kn, 1e9 * A);
            EXPECT_DOUBLE_EQ(c.Kt, 2e9 * A);
            EXPECT_EQ(c.Tension, -1.0);  // negative: left alone
            EXPECT_EQ(c.Cohesion, 5e4);
            EXPECT_DOUBLE_EQ(c.FrictionAngle, std::tan(Pi / 6));
        }
    }
    // The two numbers are a pair in either order, not a range: 4 and 5 do not pick up the 3-5
    // contact, nor do 3 and 3. A pair of -1 selects it without naming its groups, while 0 and 0
    // are taken as group numbers that match nothing here.
    struct Case {
        double i, j;
        bool selected;
    } cases[] = {{3, 5, true}, {5, 3, true}, {0, 0, false}, {-1, -1, true}, {3, 3, false}, {4, 5, false}};
    for (const Case& k : cases) {
        // The pair is rebuilt for each case, as a tension of 9 left by an earlier selected case
        // would look like a hit.
        Pair(1);
        Ball_Set_Interface_Prop_ByGroup(-1, -1, 9, -1, -1, k.i, k.j);
        EXPECT_EQ(Balls[0].PP()[0].Tension == 9, k.selected) << k.i << " " << k.j;
        EXPECT_EQ(Balls[1].PP()[0].Tension == 9, k.selected) << k.i << " " << k.j;
    }
}

TEST(ParticleContactProps, BoxSegmentPlaneAndTable) {
    Pair(1);
    // The centre midpoint is (0.015, 0, 0).
    const double in[2] = {0.015, 0.02}, out[2] = {0.016, 0.02}, all[2] = {-1, 1};
    // The box is tested against the midpoint of the centres, not the touching point at x = 0.01,
    // which lies outside both boxes. This one starts at 0.016 and misses; the next starts at
    // exactly 0.015 and hits, so the bound is inclusive. Each later step writes a new tension, so
    // a value left by the step before cannot pass.
    Ball_Set_Interface_Prop_ByCoord(-1, -1, 1, -1, -1, out, all, all);
    EXPECT_EQ(Balls[0].PP()[0].Tension, -1.0);
    Ball_Set_Interface_Prop_ByCoord(-1, -1, 1, -1, -1, in, all, all);
    EXPECT_EQ(Balls[1].PP()[0].Tension, 1.0);
    const double p[3] = {0.02, -1, 0}, q[3] = {0.02, 1, 0}, thru[3] = {0.0, -1, 0}, thru2[3] = {0.0, 1, 0};
    Ball_Set_Interface_Prop_ByLine(-1, -1, 2, -1, -1, thru, thru2);  // through a centre: not crossed
    EXPECT_EQ(Balls[0].PP()[0].Tension, 1.0);
    // The segment at x = 0.02 cuts the line between the centres at 0 and 0.03 strictly inside, so
    // the contact is selected.
    Ball_Set_Interface_Prop_ByLine(-1, -1, 2, -1, -1, p, q);
    EXPECT_EQ(Balls[0].PP()[0].Tension, 2.0);
    const double n[3] = {3, 0, 0}, o[3] = {0.02, 5, 0}, far[3] = {1, 0, 0};
    // The normal need not have unit length. Along it the centres are at 3 (0 - 1) = -3 and 3 (0.03
    // - 1) = -2.91 from this plane, both on one side. For the point at x = 0.02 they are at -0.06
    // and 0.03, on opposite sides, and its y of 5 plays no part.
    Ball_Set_Interface_Prop_ByPlane(-1, -1, 3, -1, -1, n, far);
    EXPECT_EQ(Balls[1].PP()[0].Tension, 2.0);
    Ball_Set_Interface_Prop_ByPlane(-1, -1, 3, -1, -1, n, o);
    EXPECT_EQ(Balls[1].PP()[0].Tension, 3.0);
    // Four corners of three coordinates each. The square spans x from 0.01 to 0.02, so it holds
    // the midpoint but neither centre.
    const double square[12] = {0.01, -0.01, 0, 0.02, -0.01, 0, 0.02, 0.01, 0, 0.01, 0.01, 0};
    ASSERT_EQ(Creat_Table(1, "square", 4, square), 0);
    EXPECT_EQ(Ball_Set_Interface_Prop_ByTable(-1, -1, 4, -1, -1, "no such table"), -1);
    EXPECT_EQ(Ball_Set_Interface_Prop_ByTable(-1, -1, 4, -1, -1, "square"), 0);
    EXPECT_EQ(Balls[0].PP()[0].Tension, 4.0);
    EXPECT_EQ(Balls[1].PP()[0].Tension, 4.0);
}

TEST(ParticleProps, RandomDrawsCheckTheirLawFirst) {
    Pair(2);
    // The material comes first so that the redrawn density has a complete particle to re-derive;
    // the mass must follow each new density.
    Ball_Set_Prop(2000, 1e8, 0.25, 0, 0, 30, 0.7, 0.1, 3, 5);
    EXPECT_EQ(Ball_Random_Prop("density", "uniform", 1000, 3000, 3, 5), 0);
    for (const Ball& b : Balls) {
        EXPECT_GE(b.Cold().Density, 1000);
        EXPECT_LE(b.Cold().Density, 3000);
        EXPECT_DOUBLE_EQ(b.Mass, 4.0 / 3.0 * Pi * b.Rad * b.Rad * b.Rad * b.Cold().Density);
    }
    const double density = Balls[0].Cold().Density;
    // The names here are case-sensitive: the draw above took the lower-case one.
    EXPECT_EQ(Ball_Random_Prop("Density", "uniform", 1, 2, 3, 5), -1);
    EXPECT_EQ(Ball_Random_Prop("density", "gauss", 1, 2, 3, 5), -1);
    // A law that never gives a positive value is refused after its bounded redraws.
    EXPECT_EQ(Ball_Random_Prop("density", "uniform", -2, -1, 3, 5), -1);
    EXPECT_EQ(Balls[0].Cold().Density, density);
    Stop_Cal = 0;
}

TEST(ParticleProps, BindersTestTheNumberAgainstTheirTable) {
    Pair(1);
    // The table is still empty, so even number 1 is refused. With three entries the highest valid
    // number is 2, and 3 is refused as well.
    EXPECT_EQ(Ball_Johnson_Cook_Prop_Attach(1, 3, 5), -1);
    JCMat_Table.resize(3);
    EXPECT_EQ(Ball_Johnson_Cook_Prop_Attach(3, 3, 5), -1);
    EXPECT_EQ(Ball_Johnson_Cook_Prop_Attach(2, 5, 5), 0);
    EXPECT_EQ(Balls[0].Cold().JCMatNo, -1);
    EXPECT_EQ(Balls[1].Cold().JCMatNo, 2);
    // Each binder looks at its own table: the three Johnson-Cook entries do not make number 0
    // valid here.
    EXPECT_EQ(Ball_HJC_Prop_Attach(0, 3, 5), -1);
}

TEST(ParticleProps, ContactValuesWrittenByNameAndComponent) {
    Pair(1);
    // Particle, contact and component numbers start at 1, so this reaches Balls[0].PP()[0]. The
    // angle is converted to its tangent on writing and back to degrees on reading.
    EXPECT_EQ(SetPPContactValue(1, 1, "FrictionAngle", 1, 30.0), 0);
    double v = 0.0;
    ASSERT_EQ(GetPPContactValue(1, 1, "FrictionAngle", 1, &v), 0);
    EXPECT_NEAR(v, 30.0, 1e-12);
    EXPECT_DOUBLE_EQ(Balls[0].PP()[0].FrictionAngle, std::tan(Pi / 6));
    EXPECT_EQ(SetPPContactValue(1, 1, "GlobalForce", 2, -4.5), 0);
    EXPECT_EQ(Balls[0].PP()[0].GlobalForce[1], -4.5);
    // InitialFailureIter is an integer, so the fraction is cut off rather than rounded: 7.9
    // becomes 7.
    EXPECT_EQ(SetPPContactValue(2, 1, "InitialFailureIter", 1, 7.9), 0);
    EXPECT_EQ(Balls[1].PP()[0].InitialFailureIter, 7);
    // Refusals change nothing: a component out of range, a read-only or unknown name, a contact
    // number out of range.
    const PPContact before = Balls[0].PP()[0];
    EXPECT_EQ(SetPPContactValue(1, 1, "GlobalForce", 4, 1.0), -1);
    EXPECT_EQ(SetPPContactValue(1, 1, "NeighbourID", 1, 1.0), -1);
    EXPECT_EQ(SetPPContactValue(1, 2, "Kn", 1, 1.0), -1);
    EXPECT_EQ(SetPPContactValue(3, 1, "Kn", 1, 1.0), -1);
    EXPECT_EQ(Balls[0].PP()[0].Kn, before.Kn);
    EXPECT_EQ(Balls[0].PP()[0].GlobalForce[0], before.GlobalForce[0]);
    // The frame has nine components, numbered 1 to 9: 10 is refused and 9 reads the last entry,
    // index 8. Component 0 is refused too.
    EXPECT_EQ(GetPPContactValue(1, 1, "LocalCoordSystem", 10, &v), -1);
    ASSERT_EQ(GetPPContactValue(1, 1, "LocalCoordSystem", 9, &v), 0);
    EXPECT_EQ(v, Balls[0].PP()[0].LocalCoordSystem[8]);
    EXPECT_EQ(GetPPContactValue(1, 1, "GlobalDisp", 0, &v), -1);
}

TEST(ParticleProps, ExplosiveSourcesBindToTheirOwnFields) {
    Pair(1);
    const double fire[3] = {0, 0, 0};
    // Writing source 2 into the empty table grows it to three entries, which makes 2 the last
    // number that can be bound.
    Set_JWL_Blast_Source(2, 1630, 7e9, 3.7e11, 3.2e9, 4.2, 0.95, 0.3, 2.1e10, 6930, fire, 1, 0, 1);
    ASSERT_EQ(JWLSource_Table.size(), 3u);
    EXPECT_EQ(Ball_JWL_Blast_Prop_Attach(3, 3, 5), -1);  // beyond the table: nothing changes
    EXPECT_EQ(Balls[0].Cold().JWLMatNo, -1);
    EXPECT_EQ(Ball_JWL_Blast_Prop_Attach(2, 3, 3), 0);
    EXPECT_EQ(Balls[0].Cold().JWLMatNo, 2);
    EXPECT_EQ(Balls[1].Cold().JWLMatNo, -1);
    EXPECT_EQ(Balls[0].Cold().LandauMatNo, -1);
    // Number 1 lies within the JWL table, yet it is refused until the LangDao source of that
    // number has been set.
    EXPECT_EQ(Ball_LangDao_Blast_Prop_Attach(1, 3, 5), -1);
    Set_LangDao_Blast_Source(1, 1630, 6930, 4.2e6, 3.0, 1.3, 2.1e10, fire, 1, 0, 1);
    EXPECT_EQ(Ball_LangDao_Blast_Prop_Attach(1, 5, 5), 0);
    EXPECT_EQ(Balls[1].Cold().LandauMatNo, 1);
    EXPECT_EQ(Balls[1].Cold().JWLMatNo, -1);
}

// The particle and contact vocabularies of the script reference are the ones the values take; a
// face and a block contact record of their own stand for contacts with a face and a block.
TEST(ParticleProps, TheListedNamesAreTheOnesTheParticleValuesTake) {
    Pair(2);
    Ball_Set_Prop(2000, 1e8, 0.25, 1e5, 2e5, 45, 0.7, 0.1, 3, 5);
    Expect_Names_Match_Access(
        Particle_Value_Names(), [](const char* n, double* v) { return GetParticleValue(1, n, 1, v); },
        [](const char* n, double v) { return SetParticleValue(1, n, 1, v); });
    Expect_Names_Match_Access(
        PPContact_Value_Names(), [](const char* n, double* v) { return GetPPContactValue(1, 1, n, 1, v); },
        [](const char* n, double v) { return SetPPContactValue(1, 1, n, 1, v); });
    // Pair makes no face contact, so a blank record is added to give contact number 1 something to
    // read and write; the block record below serves the same end.
    Balls[0].PFContacts.emplace_back();
    Expect_Names_Match_Access(
        PFContact_Value_Names(), [](const char* n, double* v) { return GetPFaceContactValue(1, 1, n, 1, v); },
        [](const char* n, double v) { return SetPFaceContactValue(1, 1, n, 1, v); });
    Balls[0].PBContacts.emplace_back();
    Expect_Names_Match_Access(
        PBContact_Value_Names(),
        [](const char* n, double* v) { return GetPBlockContactValue(1, 1, n, 1, v); },
        [](const char* n, double v) { return SetPBlockContactValue(1, 1, n, 1, v); });
}

}  // namespace
