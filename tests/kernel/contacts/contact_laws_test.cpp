/*
 * Feeds single displacement increments to the contact laws and checks the force, the failure state
 * and the history they leave on the spring. The table rows give a law code, an optional set-up, an
 * increment and the expected outcome, and one TEST_P body sends each row through Spring_Force_Law.
 * The TEST_F cases use the same fixture but call one function directly, or put their own springs
 * into the kernel list, to reach global switches and repeated calls. Opening is positive in the
 * normal displacement, while compression is positive in the normal force.
 */
#include "kernel/contacts/contact_laws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {

// Identity frame: local (s1, s2, n) = global (x, y, z). Area share 2 gives the strength area 1;
// Kn = Ks = 100, friction 0.5, cohesion and tension 1.
struct LawCase {
    // Becomes the suffix of the test name through the lambda that closes the table, so it must be
    // unique and hold only letters, digits and underscores.
    std::string name;
    int32_t model;
    // Applied on top of the fixture's values, just before the law runs; null keeps them as they
    // are.
    std::function<void(ContactSpring&)> setup;
    double du[3];
    double force[3];  // expected local force
    int32_t state;    // expected BrokenTypeNow
    // Extra checks on the spring's history after the call; null where force and state are enough.
    std::function<void(const ContactSpring&)> check;
};

class ContactLaws : public FreshKernel, public ::testing::WithParamInterface<LawCase> {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Indep_CharL = 1.0;
        s.NodeArea = &area;
        s.Elem = &own;
        s.TargetElem = &target;
        s.Active = 1;
        // With strength area 1 the tension limit of 1 is reached at an opening of 1 / 100 = 0.01,
        // and the shear limit is 1 + 0.5 x normal force. The increments in the table are chosen
        // around these two limits.
        s.Kn = s.Ks = 100.0;
        s.Friction = 0.5;
        s.Cohesion = s.CohesionInit = 1.0;
        s.Tension = s.TensionInit = 1.0;
        // -1 means not failed and not cracked; a law replaces it with the cycle number.
        s.BrokenIter = s.CrackIter = -1;
        // The cycle that the checks expect in BrokenIter and CrackIter. It has to be above 0,
        // because a failure in cycle 0 gets no crack stamp.
        Iter_Now = 7;
    }
    double area = 2.0;
    BlockElement own, target;
    ContactSpring s;
    const double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

TEST_P(ContactLaws, ForceStateAndHistory) {
    const LawCase& c = GetParam();
    s.Model = c.model;
    if (c.setup) c.setup(s);
    double out[3];
    Spring_Force_Law(&s, s.Model, R, c.du, out);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.force[k], 1e-9) << "component " << k;
    EXPECT_EQ(s.BrokenTypeNow, c.state);
    if (c.check) c.check(s);
}

// For a first failure in the current cycle: both strengths are gone and the failure carries the
// cycle number 7.
auto Strength_Lost = [](const ContactSpring& s) {
    EXPECT_EQ(s.Cohesion, 0.0);
    EXPECT_EQ(s.Tension, 0.0);
    EXPECT_EQ(s.BrokenIter, 7);
};
// Leaves BrokenIter out, so it also fits the ideal law, which reports state 1 while it keeps its
// strength.
auto Strength_Kept = [](const ContactSpring& s) {
    EXPECT_EQ(s.Cohesion, 1.0);
    EXPECT_EQ(s.Tension, 1.0);
};

// The elastic trial force is -100 x du in each component; state 0 is intact, 1 failed in tension,
// 2 failed in shear. Example for the brittle law: {0.05, 0, -0.01} gives normal force 1 and trial
// shear 5, above the limit 1 + 0.5 x 1 = 1.5. The failing step still returns 1.5, with cohesion
// counted, and the strength is zeroed for the steps after it. Law 10 differs in that it returns
// the full shear of 5.
INSTANTIATE_TEST_SUITE_P(
    Laws, ContactLaws,
    ::testing::Values(
        LawCase{"LinearIsElastic",
                1,
                nullptr,
                {0.01, 0.0, -0.02},
                {-1.0, 0.0, 2.0},
                0,
                [](const ContactSpring& s) {
                    // The history adds up the increments with their sign, so a closing contact has
                    // a negative NormalDisp.
                    EXPECT_DOUBLE_EQ(s.ShearDisp1, 0.01);
                    EXPECT_DOUBLE_EQ(s.NormalDisp, -0.02);
                    EXPECT_EQ(s.BrokenIter, -1);
                }},
        LawCase{"BrittleAtTensionLimitHolds", 2, nullptr, {0, 0, 0.01}, {0, 0, -1.0}, 0, Strength_Kept},
        LawCase{"BrittleBeyondTensionSeparates", 2, nullptr, {0, 0, 0.0101}, {0, 0, 0}, 1, Strength_Lost},
        LawCase{"BrittleShearOntoCoulomb", 2, nullptr, {0.05, 0, -0.01}, {-1.5, 0, 1.0}, 2, Strength_Lost},
        LawCase{"BrittleAtShearLimitHolds", 2, nullptr, {0.015, 0, -0.01}, {-1.5, 0, 1.0}, 0, Strength_Kept},
        LawCase{"BrittleNoCohesionZeroNormalZeroesShear",
                2,
                [](ContactSpring& s) { s.Cohesion = 0.0; },
                {0.01, 0, 0},
                {0, 0, 0},
                2,
                nullptr},
        LawCase{"BrittleFailedIsFrictional",
                2,
                [](ContactSpring& s) {
                    // A spring that failed in cycle 3 has friction alone: the normal force is 2,
                    // so the trial shear of 5 is cut to 0.5 x 2 = 1.
                    s.Cohesion = s.Tension = 0.0;
                    s.BrokenIter = 3;
                    s.CrackIter = 3;
                },
                {0.05, 0, -0.02},
                {-1.0, 0, 2.0},
                2,
                nullptr},
        LawCase{
            "IdealHoldsTensionAndKeepsStrength", 3, nullptr, {0, 0, 0.02}, {0, 0, -1.0}, 1, Strength_Kept},
        LawCase{"IdealLosesStrengthPastCriticalOpening",
                3,
                nullptr,
                {0, 0, 0.03},
                {0, 0, -1.0},
                1,
                [](const ContactSpring& s) { EXPECT_EQ(s.Tension, 0.0); }},
        LawCase{"SsmcSoftensTensionLinearly",
                4,
                nullptr,
                {0, 0, 0.015},
                {0, 0, -1.0},
                1,
                [](const ContactSpring& s) {
                    // This step's force is still capped at the old tension of 1; the softened 0.5
                    // is what remains on the spring for later steps.
                    EXPECT_DOUBLE_EQ(s.Tension, 0.5);  // u = (0.015 - 0.01) / 1, 1 - u / 0.01
                    // While some tension remains no crack cycle is stamped, although the state is
                    // already 1.
                    EXPECT_EQ(s.CrackIter, -1);
                }},
        LawCase{"SsdmIntegrityJumpsAtOnset",
                5,
                [](ContactSpring& s) {
                    s.Jssdm = std::make_unique<JssdmState>();
                    // Ultimate equal to onset leaves no softening range, so integrity must drop
                    // from 1 to 0 at once. Onset strain 0.0001 over the reference length 0.01 is
                    // an opening of 1e-6: the 2e-6 of this row lies past it, the 5e-7 of the next
                    // row below it.
                    s.Jssdm->NormalUltimate = s.Jssdm->NormalOnset;
                },
                {0, 0, 2e-6},
                {0, 0, 0},
                1,
                [](const ContactSpring& s) {
                    EXPECT_EQ(s.Jssdm->NormalIntegrity, 0.0);
                    EXPECT_EQ(s.Tension, 0.0);
                }},
        LawCase{"SsdmBelowOnsetIsElastic",
                5,
                [](ContactSpring& s) { s.Jssdm = std::make_unique<JssdmState>(); },
                {0, 0, 5e-7},
                {0, 0, -5e-5},
                0,
                [](const ContactSpring& s) { EXPECT_EQ(s.Jssdm->NormalIntegrity, 1.0); }},
        LawCase{"SrbmcWithoutRateIsBrittle", 6, nullptr, {0, 0, 0.0101}, {0, 0, 0}, 1, Strength_Lost},
        LawCase{"EpsfmFailsFromPlasticTrace",
                7,
                [](ContactSpring& s) {
                    // An opening of 0.01 only reaches the tension limit, which the brittle law
                    // holds, so the failure here has to come from the plastic strain of the two
                    // elements.
                    s.Elem->PlasticStrain[0] = 0.02;
                    s.TargetElem->PlasticStrain[0] = 0.02;
                },
                {0, 0, 0.01},
                {0, 0, -1.0},
                1,
                [](const ContactSpring& s) {
                    EXPECT_EQ(s.BrokenIter, 7);
                    EXPECT_EQ(s.CrackIter, 7);
                    EXPECT_EQ(s.BrokenTypeInit, 1);
                    EXPECT_EQ(s.Tension, 0.0);
                }},
        LawCase{"FracESoftensByEnergy",
                8,
                [](ContactSpring& s) { s.FracEnergyI = 0.01; },
                {0, 0, 0.015},
                {0, 0, -1.0},
                1,
                [](const ContactSpring& s) {
                    // 1 - 0.005 / 0.02 = 0.75. The 0.02 is 2 x 0.01 / 1, the opening at which a
                    // straight fall from tension 1 has used up the energy 0.01.
                    EXPECT_DOUBLE_EQ(s.Tension, 0.75);  // wt = 0.02, u = 0.005
                }},
        LawCase{"EtsfmFailsFromNormalStrain",
                9,
                [](ContactSpring& s) {
                    // The increment is zero, so the strain along the contact normal in the two
                    // elements is the sole cause of failure.
                    s.Elem->Strain[2] = 0.03;
                    s.TargetElem->Strain[2] = 0.01;
                },
                {0, 0, 0},
                {0, 0, 0},
                1,
                [](const ContactSpring& s) { EXPECT_EQ(s.CrackIter, 7); }},
        LawCase{"IndiFsKeepsElasticShearWhenItFails",
                10,
                nullptr,
                {0.05, 0, -0.01},
                {-5.0, 0, 1.0},
                2,
                Strength_Lost},
        LawCase{"RsfmIntactIsBrittle", 11, nullptr, {0, 0, 0.0101}, {0, 0, 0}, 1, Strength_Lost},
        LawCase{"RsfmStateEvolvesWithoutSliding",
                11,
                [](ContactSpring& s) {
                    // An earlier failure moves this law off the brittle branch that the row above
                    // takes.
                    s.BrokenIter = 2;
                    IntF_RSFP.IntF_RSFP_mu0 = 0.75;
                    IntF_RSFP.IntF_RSFP_V0 = 1e-5;
                },
                {0, 0, -0.01},
                {0, 0, 1.0},
                0,
                [](const ContactSpring& s) {
                    // Read after the law has run, so the expected values follow the time step in
                    // force.
                    const double dt = Virtural_Step;  // virtual mass on at load
                    EXPECT_DOUBLE_EQ(s.UdmP[2], dt);  // d theta / dt = 1 at V = 0
                    // UdmP[0] is the friction coefficient that follows from the state in UdmP[2].
                    // 0.013 and 3e-6 are not set by this case, so they rest on the parameters'
                    // starting values.
                    EXPECT_NEAR(s.UdmP[0], 0.75 + 0.013 * std::log(dt * 1e-5 / 3e-6), 1e-12);
                }},
        LawCase{"UnknownCodeGivesNothing",
                99,
                nullptr,
                {0.1, 0.1, 0.1},
                {0, 0, 0},
                0,
                [](const ContactSpring& s) { EXPECT_EQ(s.NormalDisp, 0.0); }}),
    [](const ::testing::TestParamInfo<LawCase>& info) { return info.param.name; });

// The divisor is held at 0.001 so that the stiffness stays finite at full closure: 100 / 0.001^2 =
// 1e8, and closing by 1e-9 gives a force of 0.1. With no closure the stiffness is plain Kn and the
// same increment gives 1e-7.
TEST_F(ContactLaws, ClosureStiffeningReachesItsFloor) {
    If_Kn_Nolinear = 1;
    Kn_Nolinear_Par = 0.1;
    s.Model = 1;
    s.NormalDisp = -0.1;  // at the closure d0: kn = Kn / 0.001^2
    const double du[3] = {0, 0, -1e-9};
    double out[3];
    Spring_Law_Linear(&s, R, du, out);
    EXPECT_NEAR(out[2], 1e6 * 100.0 * 1e-9, 1e-12);
    s.NormalDisp = 0.0;
    // Force builds up from call to call, so the first result is cleared to let the second call
    // show one increment alone.
    for (double& f : s.Force) f = 0.0;
    Spring_Law_Linear(&s, R, du, out);
    EXPECT_NEAR(out[2], 100.0 * 1e-9, 1e-15);
}

// The normal force is taken from the total closure, (0.01 + 0.01) x 100 = 2. Adding to the stored
// force would give 50 + 1 = 51.
TEST_F(ContactLaws, TotalNormalDisplacementReplacesIncrementalForce) {
    Contact_Cal_Quantity = 1;
    s.Force[2] = 50.0;
    s.NormalDisp = -0.01;
    const double du[3] = {0, 0, -0.01};
    double out[3];
    Spring_Law_Linear(&s, R, du, out);
    EXPECT_DOUBLE_EQ(out[2], 100.0 * 0.02);
}

TEST_F(ContactLaws, FailureInCycleZeroNeverStampsCrack) {
    Iter_Now = 0;
    const double du[3] = {0, 0, 0.02};
    double out[3];
    Spring_Law_BrittleMC(&s, R, du, out);
    EXPECT_EQ(s.BrokenIter, 0);
    EXPECT_EQ(s.CrackIter, -1);
    // A later cycle does not make up for the stamp: the spring failed in cycle 0 and stays without
    // a crack cycle.
    Iter_Now = 5;
    Spring_Law_BrittleMC(&s, R, du, out);
    EXPECT_EQ(s.CrackIter, -1);  // needs BrokenIter > 0
}

// The three ratios multiply Kn, Ks and friction in the step that stamps the crack: 100 to 50, 100
// to 25, 0.5 to 0.05. The second call finds the crack already stamped and must leave Kn at 50, not
// halve it again to 25.
TEST_F(ContactLaws, CrackReducesMaterialOnce) {
    If_ContFrac_Reduced_Mat = 1;
    ContFrac_Reduced_Ratio[0] = 0.5;
    ContFrac_Reduced_Ratio[1] = 0.25;
    ContFrac_Reduced_Ratio[2] = 0.1;
    const double du[3] = {0, 0, 0.02};
    double out[3];
    Spring_Law_BrittleMC(&s, R, du, out);
    EXPECT_EQ(s.CrackIter, 7);
    EXPECT_DOUBLE_EQ(s.Kn, 50.0);
    EXPECT_DOUBLE_EQ(s.Ks, 25.0);
    EXPECT_DOUBLE_EQ(s.Friction, 0.05);
    Spring_Law_BrittleMC(&s, R, du, out);
    EXPECT_DOUBLE_EQ(s.Kn, 50.0);
}

TEST_F(ContactLaws, HydroSupportPushesWithPrePressureAndTakesNoTension) {
    HydroSupportMat.assign(1, HydroSupportMaterial{});
    HydroSupportMaterial& m = HydroSupportMat[0];
    m.K0 = 10.0;
    m.G0 = 5.0;
    m.P1 = 1.0;
    m.P2 = 2.0;
    m.P3 = 3.0;
    m.PreP = 4.0;  // above P3: no normal stiffness
    m.Defined = 1;
    // The number counts from 1, so 1 selects entry 0 of the table.
    s.HydroSupport = 1;
    const double rest[3] = {0, 0, 0};
    double out[3];
    Spring_Law_HydroSupport(&s, R, rest, out);
    // The area here is the strength area 1, not the node area 2, which would give 8.
    EXPECT_DOUBLE_EQ(out[2], 4.0);  // PreP x A along the normal
    // m refers to the table entry itself, so the next call sees the change. Without pre-pressure
    // an opening of 0.5 would pull, and that tension is cut to zero both in the result and in the
    // stored force.
    m.PreP = 0.0;
    const double open[3] = {0, 0, 0.5};
    Spring_Law_HydroSupport(&s, R, open, out);
    EXPECT_DOUBLE_EQ(out[2], 0.0);
    EXPECT_GE(s.Force[2], 0.0);
    // The table is global, so it is emptied to keep this material out of later tests.
    HydroSupportMat.clear();
}

TEST_F(ContactLaws, CustomWithoutLibraryStopsAndGivesNoForce) {
    const double du[3] = {0.1, 0, 0};
    // Starts at 1 so that a zero afterwards proves the law wrote it.
    double out[3] = {1, 1, 1};
    Spring_Law_Custom(&s, R, du, out);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(s.ShearDisp1, 0.1);  // the increment is kept
    Spring_Law_Report_Missing_User_Law();
    EXPECT_EQ(Stop_Cal, 1);
}

// Plays the part of a loaded user law and writes recognisable values to its outputs, so that the
// test can follow each one back to the spring. The type depends on the failed flag, which shows
// what the caller passed in.
bool Test_User_Law(int32_t, const double du[3], double acc[3], const bool* failed, const double* area,
                   const double*, double force[3], int32_t* type, bool* lost, double state[6]) {
    for (int k = 0; k < 3; ++k) force[k] = -1e3 * du[k] * *area;
    acc[0] = 42.0;
    *type = *failed ? 3 : 2;
    *lost = true;
    state[5] = 7.0;
    return true;
}

TEST_F(ContactLaws, CustomLawGetsLocalIncrementAndGivesForceAndState) {
    // The slot is global, so the function it held is kept and put back straight after the call.
    const UserInterfaceLawFn loadedLaw = Replace_Interface_Law_Slot_For_Test(&Test_User_Law);
    s.BrokenIter = -1;
    const double du[3] = {0.001, 0, 0.002};
    double out[3];
    Spring_Law_Custom(&s, R, du, out);
    Replace_Interface_Law_Slot_For_Test(loadedLaw);
    // -1e3 x 0.001 x area gives -1, so the law receives the strength area 1 and not the node area
    // 2.
    EXPECT_DOUBLE_EQ(out[0], -1.0);
    EXPECT_DOUBLE_EQ(out[2], -2.0);
    // The user law's value replaces the accumulated displacement; it is not added to the
    // increment.
    EXPECT_EQ(s.ShearDisp1, 42.0);
    // 2 and not 3, because BrokenIter was -1 and the law was told that the spring had not failed.
    EXPECT_EQ(s.BrokenTypeNow, 2);
    EXPECT_EQ(s.BrokenIter, 7);
    EXPECT_EQ(s.CrackIter, 7);  // strength lost after a failure in a cycle above 0
    EXPECT_EQ(s.Tension, 0.0);
    EXPECT_EQ(s.UdmP[5], 7.0);
}

// The limits are multiplied by 1 + a (p / K)^n, with p and K from the spring's own element. Each
// call scales the current values, so the factors pile up and every expectation depends on the
// calls before it; keep their order.
TEST_F(ContactLaws, ConfinementScalesSsdmStrainLimitsOfChosenSprings) {
    // Own elements: compressed (p / K = 3e-3) and pulled; targets in groups 2 and 1.
    BlockElement pressed, pulled, other, same;
    // Stress is negative in compression: -3e6 on each axis is a pressure of 3e6, and 3e6 / 1e9 =
    // 3e-3.
    pressed.Stress[0] = pressed.Stress[1] = pressed.Stress[2] = -3e6;
    pulled.Stress[0] = pulled.Stress[1] = pulled.Stress[2] = 3e6;
    pressed.Bulk = pulled.Bulk = 1e9;
    pressed.Group = pulled.Group = same.Group = 1;
    other.Group = 2;
    BlockNode& node = *BlockNode_New();
    node.Coord()[0] = node.Coord()[1] = node.Coord()[2] = 0.5;
    auto make = [&](BlockElement* elem, BlockElement* target) {
        ContactSpring* p = ContactSpring_New();
        p->Active = 1;
        p->Elem = elem;
        p->Node = &node;
        p->TargetElem = target;
        p->InContact = target ? 1 : 0;
        p->Jssdm = std::make_unique<JssdmState>();
        // The scaling takes no spring argument, so the springs have to be in the kernel's list to
        // be found.
        Spring_List_Append(p);
        return p;
    };
    ContactSpring* across = make(&pressed, &other);
    ContactSpring* inside = make(&pressed, &same);
    ContactSpring* loose = make(&pressed, nullptr);
    ContactSpring* tense = make(&pulled, &other);
    ContactSpring* bare = make(&pressed, &other);
    // Has no strain limits to scale; it is in the list so that the scaling has to pass over a
    // spring without this state.
    bare->Jssdm.reset();
    const double factor = 1.0 + 2.0 * std::sqrt(3e-3);  // a = 2, n = 0.5
    auto onsetScale = [](const ContactSpring* p) { return p->Jssdm->NormalOnset / 0.0001; };
    // Groups are given as (2, 1) while the spring has its own element in 1 and its target in 2, so
    // the pair matches in either order.
    Scale_Ssdm_Strains_By_Confinement(2.0, 0.5, 2, 1);
    EXPECT_NEAR(onsetScale(across), factor, 1e-12);
    EXPECT_NEAR(across->Jssdm->NormalUltimate, 0.01 * factor, 1e-14);
    EXPECT_NEAR(across->Jssdm->ShearOnset, 0.0001 * factor, 1e-16);
    EXPECT_NEAR(across->Jssdm->ShearUltimate, 0.01 * factor, 1e-14);
    EXPECT_EQ(onsetScale(inside), 1.0);             // pair (1, 1) not asked for
    EXPECT_NEAR(onsetScale(loose), factor, 1e-12);  // out of contact: always chosen
    EXPECT_EQ(onsetScale(tense), 1.0);              // (-3e-3)^0.5 has no real value
    EXPECT_EQ(across->Jssdm->RefLength, 0.01);
    Scale_Ssdm_Strains_By_Confinement(2.0, 0.5, 0, 0);  // one group: inside only (and loose)
    EXPECT_NEAR(onsetScale(inside), factor, 1e-12);
    EXPECT_NEAR(onsetScale(across), factor, 1e-12);
    // The shared node lies at 0.5 on each axis: inside 0 to 1, outside 0.6 to 1.
    const double in[2] = {0.0, 1.0}, out[2] = {0.6, 1.0};
    Scale_Ssdm_Strains_By_Confinement(2.0, 0.5, in, in, out);  // node outside the z range
    EXPECT_NEAR(onsetScale(across), factor, 1e-12);
    Scale_Ssdm_Strains_By_Confinement(2.0, 0.5, in, in, in);
    EXPECT_NEAR(onsetScale(across), factor * factor, 1e-12);
    // Chosen by both group calls and by the last range call, hence three factors; the range that
    // missed the node left it out too.
    EXPECT_NEAR(onsetScale(loose), factor * factor * factor, 1e-12);
    EXPECT_EQ(onsetScale(tense), 1.0);
    Scale_Ssdm_Strains_By_Confinement(2.0, 1.0, in, in, in);  // tension lowers the limits
    // With n = 1 a negative ratio has a real value: 1 + 2 x (-3e-3) = 0.994.
    EXPECT_NEAR(onsetScale(tense), 1.0 - 2.0 * 3e-3, 1e-12);
    // 1 + 1000 x (-3e-3) = -2 would turn the strain limits negative, so they stay at 0.994 of the
    // default.
    Scale_Ssdm_Strains_By_Confinement(1e3, 1.0, in, in, in);  // a factor below 0 is refused
    EXPECT_NEAR(onsetScale(tense), 1.0 - 2.0 * 3e-3, 1e-12);
    BlockNode_Delete(&node);
}

}  // namespace
