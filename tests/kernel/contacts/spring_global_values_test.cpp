// The springs' global monitor terms and spring region values on two stacked cubes jointed
// between them: eight springs of equal area share (0.25), four on each cube, all in contact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/contacts/joint_model.h"
#include "kernel/output/global_monitors.h"
#include "kernel/output/region_monitors.h"

namespace {

class SpringGlobalValues : public JointModel {
protected:
    void SetUp() override {
        JointModel::SetUp();
        Stacked_Pair(1, JointMaterial{1e10, 1e10, 30.0, 1e5, 1e5});
        for (ContactSpring* s = Spring_List.first; s; s = s->Next) springs.push_back(s);
        ASSERT_EQ(springs.size(), 8u);
        for (ContactSpring* s : springs) {
            ASSERT_EQ(s->InContact, 1);
            ASSERT_DOUBLE_EQ(*s->NodeArea, 0.25);
        }
    }
    void TearDown() override {
        Empty_Hist_Region_List();
        JointModel::TearDown();
    }
    static void Break(ContactSpring* s, double tensionShare, double cohesionShare) {
        s->BrokenIter = 3;
        s->BrokenTypeNow = 1;
        s->Tension = tensionShare * s->TensionInit;
        s->Cohesion = cohesionShare * s->CohesionInit;
    }
    // The value of a new spring region of the quantity.
    static double Region(const char* quantity, int32_t valueType, int32_t regionType, std::vector<double> v) {
        v.resize(6, 0.0);
        EXPECT_EQ(SetHistReginInfo("spring", quantity, 1, valueType, regionType, v.data()), 0);
        return Spring_HistRegion_Value(HistRegionTable.size() - 1);
    }
    std::vector<ContactSpring*> springs;
};

TEST_F(SpringGlobalValues, IntactJointHasNoBrokenOrDamagedShare) {
    for (const char* k : {"gv_spring_broken_ratio", "gv_spring_crack_ratio", "gv_spring_strong_damage_ratio",
                          "gv_spring_weak_damage_ratio", "gv_spring_equiv_crack_ratio", "gv_sbr_now"})
        EXPECT_EQ(Global_Get_Monitor_Value(k), 0.0) << k;
}

TEST_F(SpringGlobalValues, SpringsOfExplosiveElementsBreakWithoutCountingAsRockBreakage) {
    for (ContactSpring* s : springs) {
        Break(s, 0.0, 0.0);
        s->CrackIter = 4;
    }
    Elem_List.first->Next->Model = 9;  // the upper cube becomes a Landau explosive
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_spring_broken_ratio"), 0.5);
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_spring_crack_ratio"), 0.5);
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_sbr_now"), 1.0);
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_spring_equiv_crack_ratio"), 1.0);
}

TEST_F(SpringGlobalValues, DamageSharesCountBrokenSpringsByTheirRemainingStrength) {
    Break(springs[0], 0.5, 1.0);  // damage 0.5: weakly damaged
    Break(springs[1], 0.0, 1.0);  // damage 1: strongly damaged
    springs[2]->Tension = 0.0;    // damaged but never broken: not counted
    springs[3]->Active = 0;       // an inactive spring keeps its area in the denominator
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_spring_strong_damage_ratio"), 1.0 / 8.0);
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_spring_weak_damage_ratio"), 2.0 / 8.0);
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_spring_equiv_crack_ratio"), 1.5 / 8.0);
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_spring_broken_ratio"), 2.0 / 8.0);
    // Without initial strengths a broken spring counts as fully damaged.
    springs[0]->TensionInit = 0.0;
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_spring_strong_damage_ratio"), 2.0 / 8.0);
}

TEST_F(SpringGlobalValues, ContactStrainEnergyIsThatOfTheSpringForcesInTheTargetFrame) {
    for (ContactSpring* s : springs) s->Force[0] = s->Force[1] = s->Force[2] = 0.0;
    ContactSpring* s = springs[0];
    const ElemFace& target = s->TargetElem->Faces[s->TargetFace];
    // 3 along the target face's normal and 4 along its first tangent.
    for (int k = 0; k < 3; ++k) s->Force[k] = 3.0 * target.Frame()[2][k] + 4.0 * target.Frame()[0][k];
    EXPECT_NEAR(Global_Get_Monitor_Value("gv_contact_strain_energy"), 0.5 * 9.0 / s->Kn + 0.5 * 16.0 / s->Ks,
                1e-12 * (9.0 / s->Kn + 16.0 / s->Ks));
    s->InContact = 0;  // no longer linked: no energy
    EXPECT_EQ(Global_Get_Monitor_Value("gv_contact_strain_energy"), 0.0);
}

TEST_F(SpringGlobalValues, RegionsSelectSpringsByPositionAndGroupPair) {
    Break(springs[0], 0.5, 1.0);
    Break(springs[5], 0.0, 1.0);
    // Box around the joint plane: every spring; the area-weighted mean of the tensile damage.
    EXPECT_DOUBLE_EQ(Region("sp_tensileD", 1, 1, {-1, 2, -1, 2, 0.5, 1.5}), 1.5 / 8.0);
    EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 1, {-1, 2, -1, 2, 0.5, 1.5}), 2.0);
    EXPECT_EQ(Region("sp_broken", 2, 1, {-1, 2, -1, 2, 1.5, 2.5}), 0.0);  // above the joint
    // A sphere around one spring's node holds the two springs there, one per side; a sphere
    // whose radius reaches the next node exactly leaves that node out.
    const double* at = springs[5]->Node->Coord0;
    double there = 0.0;
    for (const ContactSpring* c : springs)
        if (c->Node->Coord0[0] == at[0] && c->Node->Coord0[1] == at[1] && c->Node->Coord0[2] == at[2])
            there += 1.0 - c->Tension / c->TensionInit;
    EXPECT_DOUBLE_EQ(Region("sp_tensileD", 2, 2, {1.0, at[0], at[1], at[2]}), there);
    // Groups: between 1 and 2 every spring; (1, 1) and (0, 0) none, both sides differ.
    EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 3, {2, 1}), 2.0);
    EXPECT_EQ(Region("sp_broken", 2, 3, {1, 1}), 0.0);
    EXPECT_EQ(Region("sp_broken", 2, 3, {0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 3, {-1, -1}), 2.0);
    // (g, -1): every spring touching g, the pair given in either order.
    for (const double g : {1.0, 2.0}) {
        EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 3, {g, -1}), 2.0) << g;
        EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 3, {-1, g}), 2.0) << g;
    }
    EXPECT_EQ(Region("sp_broken", 2, 3, {3, -1}), 0.0);
    // A spring out of contact counts by its own group: (g, g) or (g, 0), and always for (0, 0).
    springs[0]->InContact = 0;
    const int32_t own = springs[0]->Elem->Group;
    EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 3, {static_cast<double>(own), static_cast<double>(own)}), 1.0);
    EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 3, {static_cast<double>(own), 0}), 1.0);
    EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 3, {0, static_cast<double>(own)}), 1.0);
    EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 3, {static_cast<double>(own), -1}),
                     1.0);  // springs[5] in contact
    EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 3, {0, 0}), 1.0);
    // An element without a model drops its springs.
    springs[5]->Elem->Model = 0;
    EXPECT_DOUBLE_EQ(Region("sp_broken", 2, 1, {-1, 2, -1, 2, 0.5, 1.5}),
                     springs[0]->Elem != springs[5]->Elem ? 1.0 : 0.0);
}

}  // namespace
