/*
 * Checks the tables that hold material records by number, from definition through binding to
 * clearing. A definition call writes one record at the index equal to its number, growing the
 * table when needed, and an attach call then stores that number in the cold data of the elements
 * in a range of groups. Tests therefore define before they bind, because a binder refuses a number
 * outside its table. Refusals show as a message, with a return of -1 from the calls that return a
 * status. The tables are global and outlive a single call, so several tests also check which
 * contents must stay untouched.
 */
#include "kernel/setup/material_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assignment_fixture.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/contacts/contact_laws.h"
#include "kernel/contacts/hydro_support_table.h"
#include "kernel/core/clear_all.h"

namespace {

const char kBelowOne[] = "Mat number should not less than 1";
// The text carries the refused value itself: 100001 is Max_Mat_Number + 1, so a change of the
// limit changes both numbers here.
const char kAboveMax[] = "Error! Mat number should not be larger than 100000. Now the value is 100001.";
// Binders give this one text for both ends of the range, 0 as well as one past the last entry.
const char kOutOfTable[] = "Mat number should not less than 1 or larger than the maximal mat number";

class MaterialTableTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        elems = Unit_Row(3);  // groups 1, 2, 3
        // The clear-all keeps this table, so joints left from an earlier test would break the
        // emptiness check in RefusedDefinitionsChangeNothing.
        UbiJointMat_Table.clear();
    }
    std::vector<BlockElement*> elems;
};

TEST_F(MaterialTableTest, DefinitionGrowsTheTableWithDefaultRecords) {
    // Number 3 in an empty table gives four records, 0 to 3. Record 0 is only filler, as a
    // definition with number 0 is refused.
    Set_Creep_Prop(3, 1e10, 2e9, 5e9, 1e9);
    ASSERT_EQ(CreepMat_Table.size(), 4u);
    for (int k : {0, 1, 2}) {
        EXPECT_EQ(CreepMat_Table[k].MaxwellV, 0.0);
        EXPECT_EQ(CreepMat_Table[k].KelvinG, 0.0);
    }
    EXPECT_EQ(CreepMat_Table[3].MaxwellV, 1e10);
    EXPECT_EQ(CreepMat_Table[3].MaxwellG, 2e9);
    EXPECT_EQ(CreepMat_Table[3].KelvinV, 5e9);
    EXPECT_EQ(CreepMat_Table[3].KelvinG, 1e9);
    Set_Creep_Prop(1, 7, 7, 7, 7);  // never shrinks
    EXPECT_EQ(CreepMat_Table.size(), 4u);
}

TEST_F(MaterialTableTest, RefusedDefinitionsChangeNothing) {
    // One accepted definition comes first, so the refused number 0 below can be seen to leave both
    // the size of 3 and the density alone.
    Set_Air_State_Prop(2, 1.29, 1e5, 1.4);
    // Zeros are enough here because the calls fail on the number or on the count: JH2 takes 17
    // values and gets 16, SatRock takes 25 and gets 17, while MR gets its right count of 11 with
    // number -4.
    const double jh2[17] = {};
    Set_Air_State_Prop(0, 9, 9, 9);
    Set_JH2_Prop(1, jh2, 16);
    EXPECT_EQ(Set_MR_Prop(-4, jh2, 11), -1);
    EXPECT_EQ(Set_SatRock_Prop(1, jh2, 17), -1);
    // A normal of (0, 0, 0) has no direction to build a frame from, so the joint is refused
    // although its number is valid.
    Set_Block_Joint_Prop(1, 30, 1e5, 1e4, 0, 0, 0);
    Set_Creep_Prop(Max_Mat_Number + 1, 1, 1, 1, 1);
    EXPECT_EQ(AirMat_Table.size(), 3u);
    EXPECT_EQ(AirMat_Table[2].Density, 1.29);
    EXPECT_TRUE(JH2Mat_Table.empty());
    EXPECT_TRUE(MRMat_Table.empty());
    EXPECT_TRUE(SatRockMat_Table.empty());
    EXPECT_TRUE(UbiJointMat_Table.empty());
    EXPECT_TRUE(CreepMat_Table.empty());
    const std::vector<std::string> texts = Message_Texts();
    // Six refused calls leave one message each, in call order: index 0 is the air state with
    // number 0, index 2 the MR call with -4 and index 5 the creep call above the limit.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], kBelowOne);
    EXPECT_EQ(texts[2], kBelowOne);
    EXPECT_EQ(texts[5], kAboveMax);
}

// The hydraulic-support sets take the same upper bound and text; a number below 1 is set 1.
TEST_F(MaterialTableTest, HydroSupportSetsRefuseANumberAboveTheLargest) {
    HydroSupportMat.clear();
    Set_Hydro_Support_Pram(Max_Mat_Number + 1, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(HydroSupportMat.empty());
    const std::vector<std::string> texts = Message_Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], kAboveMax);
    // Set 1 lands at index 0, unlike the material tables, where number n sits at index n.
    Set_Hydro_Support_Pram(0, 2, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(HydroSupportMat.size(), 1u);
    EXPECT_EQ(HydroSupportMat[0].K0, 2.0);
    HydroSupportMat.clear();
}

TEST_F(MaterialTableTest, JH2StoresItsInputsAndDerivesTheModuli) {
    double v[17];
    // Distinct values make a swapped pair of fields show up. The first two are replaced so that
    // the moduli can be worked out by hand.
    for (int k = 0; k < 17; ++k) v[k] = 10.0 + k;
    v[0] = 1.0;   // E
    v[1] = 0.25;  // nu
    Set_JH2_Prop(2, v, 17);
    ASSERT_EQ(JH2Mat_Table.size(), 3u);
    const JH2Mat& r = JH2Mat_Table[2];
    // G = E / (2(1 + nu)) = 1 / 2.5 = 0.4 and K1 = E / (3(1 - 2 nu)) = 1 / 1.5. Both are compared
    // exactly, so even a rounding difference from a reordered formula fails.
    EXPECT_EQ(r.G, 0.4);
    EXPECT_EQ(r.K1, 0.6666666666666666);
    // The list follows the order of the input array. G and K1 are absent because they are derived,
    // not passed.
    const double stored[] = {r.E, r.Mu, r.K2, r.K3, r.SgmHel, r.PreHel, r.A,    r.N,   r.B,
                             r.M, r.C,  r.T,  r.D1, r.D2,     r.Beta,   r.SMax, r.Eps0};
    for (int k = 0; k < 17; ++k) EXPECT_EQ(stored[k], v[k]) << k;
    EXPECT_EQ(r.Reserved, 0.0);
}

TEST_F(MaterialTableTest, ArrayDefinitionsKeepTheirOrder) {
    double v[25];
    // Each value equals its position counted from 1, so an expectation such as G = 7 says that G
    // is the seventh input.
    for (int k = 0; k < 25; ++k) v[k] = k + 1.0;
    Set_HJC_Prop(1, v, 18);
    EXPECT_EQ(Set_MR_Prop(1, v, 11), 0);
    EXPECT_EQ(Set_SatRock_Prop(1, v, 25), 0);
    EXPECT_EQ(HJCMat_Table[1].ComS, 1.0);
    EXPECT_EQ(HJCMat_Table[1].G, 7.0);
    EXPECT_EQ(HJCMat_Table[1].T, 18.0);
    EXPECT_EQ(MRMat_Table[1].C10, 1.0);
    EXPECT_EQ(MRMat_Table[1].D, 10.0);
    EXPECT_EQ(MRMat_Table[1].StrainRatioCoeff, 11.0);
    EXPECT_EQ(SatRockMat_Table[1].Gs, 1.0);
    EXPECT_EQ(SatRockMat_Table[1].Poisson, 8.0);
    EXPECT_EQ(SatRockMat_Table[1].CriPlaStrain, 25.0);
}

TEST_F(MaterialTableTest, PlaneMaterialsBuildAnOrthonormalFrameFromTheNormal) {
    // The last three arguments are the plane normal, given here at length 2 and below at length
    // sqrt(2). The third frame row is that normal scaled to length 1: (0, 0, 1) and (0.7071,
    // 0.7071, 0).
    Set_Block_TransIso_Prop(1, 10e9, 0.2, 5e9, 0.3, 0, 0, 2);
    Set_Block_Joint_Prop(1, 30.0, 1e5, 2e4, 1, 1, 0);
    const TransIsoMat& t = TransIsoMat_Table[1];
    EXPECT_EQ(t.E1, 10e9);
    EXPECT_EQ(t.E2, 5e9);
    EXPECT_EQ(t.Mu1, 0.2);
    EXPECT_EQ(t.Mu2, 0.3);
    EXPECT_NEAR(t.Frame[2][2], 1.0, 1e-15);
    const UbiJointMat& j = UbiJointMat_Table[1];
    EXPECT_EQ(j.Cohesion, 1e5);
    // Cohesion, tension and friction are each stored twice, and a definition must fill both
    // members of the pair with the same value.
    EXPECT_EQ(j.Cohesion0, 1e5);
    EXPECT_EQ(j.Tension, 2e4);
    EXPECT_EQ(j.Tension0, 2e4);
    EXPECT_EQ(j.Friction, 30.0);
    EXPECT_EQ(j.Friction0, 30.0);
    EXPECT_NEAR(j.Frame[2][0], std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(j.Frame[2][1], std::sqrt(0.5), 1e-15);
    // The normal fixes only the third row; the other two may lie at any angle in the plane. The
    // test therefore asks just for unit rows at right angles, not for particular components.
    for (const double(*f)[3] : {t.Frame, j.Frame})
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                const double dot = f[a][0] * f[b][0] + f[a][1] * f[b][1] + f[a][2] * f[b][2];
                EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-14);
            }
}

TEST_F(MaterialTableTest, BindingNeedsAnExistingEntryAndTakesLiveElementsOfTheRange) {
    // Defining number 3 makes 1 to 3 bindable, which is why 4 and 0 are refused next.
    Set_Mie_Grueisen_Prop(3, 7800, 4500, 1.49, 2.17, 0.46);
    elems[0]->Model = 0;  // bound whatever the model
    elems[1]->IfUsed = 0;
    Block_Mie_Grueisen_Prop_Attach(4, 1, 3);
    Block_Mie_Grueisen_Prop_Attach(0, 1, 3);
    // -1 marks an element with no material bound, so a refused binding must leave it in place.
    for (BlockElement* e : elems) EXPECT_EQ(Elem_Cold(e).MGMatNo, -1);
    EXPECT_EQ(Message_Texts(), (std::vector<std::string>{kOutOfTable, kOutOfTable}));
    Block_Mie_Grueisen_Prop_Attach(2, 1, 3);  // never defined but inside the table
    EXPECT_EQ(Elem_Cold(elems[0]).MGMatNo, 2);
    EXPECT_EQ(Elem_Cold(elems[1]).MGMatNo, -1);
    EXPECT_EQ(Elem_Cold(elems[2]).MGMatNo, 2);
    // Both ends of the group range are included: 3 to 3 rebinds the third element alone and
    // replaces its earlier 2.
    Block_Mie_Grueisen_Prop_Attach(3, 3, 3);
    EXPECT_EQ(Elem_Cold(elems[0]).MGMatNo, 2);
    EXPECT_EQ(Elem_Cold(elems[2]).MGMatNo, 3);
}

TEST_F(MaterialTableTest, EveryBinderWritesItsOwnNumber) {
    double v[25] = {};
    Set_Creep_Prop(1, 1, 1, 1, 1);
    Set_Block_TransIso_Prop(1, 1, 0, 1, 0, 0, 0, 1);
    Set_Air_State_Prop(1, 1, 1, 1);
    Set_Johnson_Cook_Prop(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    Set_Mie_Grueisen_Prop(1, 1, 1, 1, 1, 1);
    Set_JH2_Prop(1, v, 17);
    Set_HJC_Prop(1, v, 18);
    Set_TCK_KUS_Prop(1, 1, 1, 1, 1, 1);
    Set_MR_Prop(1, v, 11);
    Set_SatRock_Prop(1, v, 25);
    Creep_Prop_Attach(1, 2, 2);
    Block_TransIso_Prop_Attach(1, 2, 2);
    Block_Air_State_Prop_Attach(1, 2, 2);
    Block_Johnson_Cook_Prop_Attach(1, 2, 2);
    Block_Mie_Grueisen_Prop_Attach(1, 2, 2);
    Block_JH2_Prop_Attach(1, 2, 2);
    Block_HJC_Prop_Attach(1, 2, 2);
    Block_TCK_KUS_Prop_Attach(1, 2, 2);
    EXPECT_EQ(Block_MR_Prop_Attach(1, 2, 2), 0);
    EXPECT_EQ(Block_SatRock_Prop_Attach(1, 2, 2), 0);
    // Number 2 is past the end of the table. The refusal must also keep the 1 bound just before,
    // which the loop below reads back.
    EXPECT_EQ(Block_SatRock_Prop_Attach(2, 2, 2), -1);
    const BlockElement* e = elems[1];
    // A binder that wrote into another material's field would leave its own at -1 and fail here.
    for (int32_t n :
         {Elem_Cold(e).CreepMatNo, Elem_Cold(e).TransIsoMatNo, Elem_Cold(e).AirMatNo, Elem_Cold(e).JCMatNo,
          Elem_Cold(e).MGMatNo, Elem_Cold(e).JH2MatNo, Elem_Cold(e).HJCMatNo, Elem_Cold(e).TCKUSMatNo,
          Elem_Cold(e).MRMatNo, Elem_Cold(e).SatRockMatNo})
        EXPECT_EQ(n, 1);
    EXPECT_EQ(Elem_Cold(elems[0]).AirMatNo, -1);
    EXPECT_EQ(elems[0]->Model, 0);  // binding never sets the model
}

TEST_F(MaterialTableTest, UbiquitousJointsAppendInBindingOrder) {
    Set_Block_Joint_Prop(1, 30, 1e5, 1e4, 0, 1, 0);
    Set_Block_Joint_Prop(2, 25, 5e4, 0, 1, 0, 0);
    // Joints differ from the other materials in that a binding appends instead of replacing,
    // repeats included. Element 1 is bound to 2, then 1, then 1 again, and gets one zero state per
    // joint, so the two lists stay equally long.
    EXPECT_EQ(Block_Joint_Prop_Attach(2, 1, 1), 0);
    EXPECT_EQ(Block_Joint_Prop_Attach(1, 1, 2), 0);
    EXPECT_EQ(Block_Joint_Prop_Attach(1, 1, 1), 0);
    EXPECT_EQ(Block_Joint_Prop_Attach(3, 1, 1), -1);
    EXPECT_EQ(Elem_Cold(elems[0]).UbiJointMatNos, (std::vector<int32_t>{2, 1, 1}));
    EXPECT_EQ(Elem_Cold(elems[0]).JointSetStates, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(Elem_Cold(elems[1]).UbiJointMatNos, (std::vector<int32_t>{1}));
    EXPECT_TRUE(Elem_Cold(elems[2]).UbiJointMatNos.empty());
}

TEST_F(MaterialTableTest, ClearAllEmptiesOnlyItsTables) {
    double v[25] = {};
    Set_Creep_Prop(1, 1, 1, 1, 1);
    Set_JH2_Prop(1, v, 17);
    Set_HJC_Prop(1, v, 18);
    Set_TCK_KUS_Prop(1, 1, 1, 1, 1, 1);
    Set_MR_Prop(1, v, 11);
    Set_Air_State_Prop(1, 1, 1, 1);
    Set_Johnson_Cook_Prop(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    Set_Mie_Grueisen_Prop(1, 1, 1, 1, 1, 1);
    Set_SatRock_Prop(1, v, 25);
    Set_Block_TransIso_Prop(1, 1, 0, 1, 0, 0, 0, 1);
    Set_Block_Joint_Prop(1, 30, 1, 1, 0, 0, 1);
    // The fixture's mesh is let go before the clear-all runs, and the element pointers in elems
    // are not used after this point.
    mesh.reset();
    delete_all_dynamic_memory();
    EXPECT_TRUE(CreepMat_Table.empty());
    EXPECT_TRUE(JH2Mat_Table.empty());
    EXPECT_TRUE(HJCMat_Table.empty());
    EXPECT_TRUE(TCKUSMat_Table.empty());
    EXPECT_TRUE(MRMat_Table.empty());
    // These six tables survive the clear-all with two records each, the filler at 0 and the
    // defined number 1.
    EXPECT_EQ(AirMat_Table.size(), 2u);
    EXPECT_EQ(JCMat_Table.size(), 2u);
    EXPECT_EQ(MGMat_Table.size(), 2u);
    EXPECT_EQ(SatRockMat_Table.size(), 2u);
    EXPECT_EQ(TransIsoMat_Table.size(), 2u);
    EXPECT_EQ(UbiJointMat_Table.size(), 2u);
}

// A source without ignition points keeps its points and burn window (the message says why) but
// takes the scalar values; the leakage stays through redefinitions.
TEST_F(MaterialTableTest, SourcesReplaceTheirPointsAndKeepTheirLeakage) {
    // Points are flat x, y, z triples, so five + 9 further down starts at the fourth point.
    const double five[15] = {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0};
    Set_JWL_Blast_Source(3, 1630, 7e9, 1, 2, 3, 4, 0.3, 2e10, 6930, five, 5, 1e-3, 2e-3);
    ASSERT_EQ(JWLSource_Table.size(), 4u);
    // Skipped sources get a characteristic time and index of 1 rather than 0, since a time of 0 is
    // refused as a leakage parameter.
    for (int k : {1, 2}) {
        EXPECT_EQ(JWLSource_Table[k].CharTime, 1.0);
        EXPECT_EQ(JWLSource_Table[k].CharIndex, 1.0);
        EXPECT_EQ(JWLSource_Table[k].IfLeak, 0);
    }
    // The range here counts sources, not element groups: 3 to 3 switches on the leakage of source
    // 3 only.
    EXPECT_EQ(Set_JWL_Leakage_Mat(0.5, 3.0, 3, 3), 0);
    Set_JWL_Blast_Source(3, 1, 2, 3, 4, 5, 6, 7, 8, 9, five + 9, 2, 0.5, 0.7);
    // The reference stays usable across the next definition because number 3 already exists. A
    // definition that grows the table could move the records.
    const JWLSource& s = JWLSource_Table[3];
    EXPECT_EQ(s.FirePos, (std::vector<double>{4, 0, 0, 5, 0, 0}));
    EXPECT_EQ(s.D, 9);
    EXPECT_EQ(s.LastTime, 0.7);
    EXPECT_EQ(s.IfLeak, 1);
    EXPECT_EQ(s.CharIndex, 3.0);
    EXPECT_TRUE(Message_Texts().empty());
    // With no points given, the burn times 9 and 9 are dropped along with them, while density and
    // D take their new values.
    Set_JWL_Blast_Source(3, 11, 2, 3, 4, 5, 6, 7, 8, 19, nullptr, 0, 9, 9);
    EXPECT_EQ(s.Density, 11);
    EXPECT_EQ(s.D, 19);
    EXPECT_EQ(s.FirePos.size(), 6u);
    EXPECT_EQ(s.BeginTime, 0.5);
    const std::vector<std::string> texts = Message_Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Fire position does not correctly been set.");
    // Negative leakage parameters are refused and change nothing.
    EXPECT_EQ(Set_LangDao_Leakage_Mat(-1.0, 1.0, 1, 3), -1);
    EXPECT_EQ(Set_JWL_Leakage_Mat(1.0, -1.0, 1, 3), -1);
    // A characteristic time of 0 gives the leak factor exp(-(0/0)^n) at the arrival: refused.
    EXPECT_EQ(Set_JWL_Leakage_Mat(0.0, 1.0, 1, 3), -1);
    EXPECT_EQ(Set_LangDao_Leakage_Mat(0.0, 1.0, 1, 3), -1);
    // A NaN compares false with everything, so a plain test for a negative value would let it
    // through.
    EXPECT_EQ(Set_JWL_Leakage_Mat(1.0, std::nan(""), 1, 3), -1);  // the factor would be no number
    // Source 1 lies inside the range of all the refused calls above and must still have its
    // leakage off.
    EXPECT_EQ(JWLSource_Table[1].IfLeak, 0);
    // Bindings: number 4 beyond the table and 0 are refused.
    Block_JWL_Blast_Prop_Attach(4, 1, 3);
    Block_JWL_Blast_Prop_Attach(0, 1, 3);
    EXPECT_EQ(Elem_Cold(elems[0]).JWLMatNo, -1);
    Block_JWL_Blast_Prop_Attach(2, 1, 3);
    EXPECT_EQ(Elem_Cold(elems[2]).JWLMatNo, 2);
    mesh.reset();
    delete_all_dynamic_memory();
    EXPECT_TRUE(JWLSource_Table.empty());
}

}  // namespace
