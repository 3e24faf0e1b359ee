// Simple hydraulic fracturing: the conditions table and its refusals, which springs take fluid,
// the pressure and flow loadings against their formulas, and the step's registration.
#include "kernel/conditions/simple_hydro_frac.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../contacts/joint_model.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/modules.h"
#include "kernel/core/vector_math.h"

namespace {

const double Origin[3] = {0.0, 0.0, 0.0};

// Two unit cubes stacked along z with an interface at z = 1: four springs on each side.
class HydroFrac : public JointModel {
protected:
    // Set in the constructor because the test framework runs it before SetUp, so the base set-up
    // already finds the language chosen.
    HydroFrac() { bindLanguage = tovrix::LANG_CHINESE; }  // the texts checked here are the Chinese ones
    void SetUp() override {
        JointModel::SetUp();
        Stacked_Pair(2, JointMaterial{1e10, 1e10, 30.0, 1e5, 1e5});
        for (ContactSpring* s = Spring_List.first; s; s = s->Next) springs.push_back(s);
        // The expected volumes and counts below are built on these eight springs, so a different
        // mesh stops the test here.
        ASSERT_EQ(springs.size(), 8u);
        host.ClearRecords();
    }
    std::string Last_Message() const {
        const auto messages = host.Messages();
        return messages.empty() ? std::string() : messages.back().text;
    }
    // Flags the springs as real joints, one of the two states in which the step treats a spring as
    // a crack; the other is a complete break, shown by CrackIter.
    void Mark_Joints() {
        for (ContactSpring* s : springs) s->RealJointFlag = 1;
    }
    // The force that the step put on the spring's node, which carries only this spring.
    static void Expect_Face_Force(const ContactSpring* s, double force) {
        const double* n = s->Elem->Faces[s->Face].Normal();
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(s->Node->InternalForce()[j], force * n[j], 1e-9 * (1 + force));
    }
    // Adds magnitudes, because the opposite forces on the two faces of the interface would cancel
    // in a signed sum. Zero therefore means that no node is loaded.
    static double Node_Force_Sum() {
        double sum = 0.0;
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            for (double f : n->InternalForce()) sum += std::fabs(f);
        return sum;
    }

    std::vector<ContactSpring*> springs;
};

TEST_F(HydroFrac, TableGrowsSwitchedOffAndASecondCallReplacesKeepingVolumeAndRadius) {
    const double c[3] = {1.0, 2.0, 3.0};
    ASSERT_EQ(SetSimpleHydrFracPramSuper(3, 2, 4.0, 5.0, c, 1), 0);
    ASSERT_EQ(SimpleHydrFrac_List.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(SimpleHydrFrac_List[i].bIfCal, 0);
        EXPECT_EQ(SimpleHydrFrac_List[i].iBoundType, 1);
        EXPECT_EQ(SimpleHydrFrac_List[i].fBoundV1, 0.0);
    }
    // The reference stays usable through the calls below: they name numbers 3 and 2, which are
    // within the size already reached, so the table does not grow.
    SimpleHydrFrac& r = SimpleHydrFrac_List[2];
    EXPECT_EQ(r.iBoundType, 2);
    EXPECT_EQ(r.fBoundV1, 4.0);
    EXPECT_EQ(r.fBoundV2, 5.0);
    EXPECT_EQ(r.fCentZ, 3.0);
    EXPECT_EQ(r.bIfCal, 1);

    // Neither field is an argument of SetSimpleHydrFracPramSuper, so both must survive the second
    // call for the same number.
    r.InjectedVolume = 7.0;
    r.HoleRadius = 0.5;
    ASSERT_EQ(SetSimpleHydrFracPramSuper(3, 1, 8.0, 9.0, Origin, 0), 0);
    EXPECT_EQ(SimpleHydrFrac_List.size(), 3u);
    EXPECT_EQ(r.iBoundType, 1);
    EXPECT_EQ(r.fBoundV1, 8.0);
    EXPECT_EQ(r.bIfCal, 0);
    EXPECT_EQ(r.InjectedVolume, 7.0);
    EXPECT_EQ(r.HoleRadius, 0.5);

    // This setter takes no type and stores type 1. The pressure 10 lands in fBoundV1, the decay 3
    // in fBoundV2 and the radius 0.25 in HoleRadius.
    ASSERT_EQ(SetSimpleHydrFracPram(2, 10.0, c, 0.25, 3.0, 1), 0);
    const SimpleHydrFrac& p = SimpleHydrFrac_List[1];
    EXPECT_EQ(p.iBoundType, 1);
    EXPECT_EQ(p.fBoundV1, 10.0);
    EXPECT_EQ(p.fBoundV2, 3.0);
    EXPECT_EQ(p.HoleRadius, 0.25);
    EXPECT_EQ(p.fCentY, 2.0);
}

TEST_F(HydroFrac, RefusalsShowTheirMessageInOrderAndChangeNothing) {
    ASSERT_EQ(SetSimpleHydrFracPramSuper(1, 1, 4.0, 5.0, Origin, 1), 0);
    const std::string id = "简单水力压裂的参数设置中，ID号应该大于等于1，请检查!";
    const std::string type = "简单水力压裂的边界加载类型只能为1（压力加载）及2（流量加载），请检查!";
    const std::string values = "简单水力压裂的参数值fBoundV1、fBoundV2应该大于0，请检查!";
    const std::string pressure = "简单水力压裂的注入压力、孔半径、压力衰减系数应该大于0，请检查!";
    const std::string big =
        "Hydraulic fracturing condition IDNo 2147483647 is larger than 1000000, please check!";
    struct Case {
        std::function<int()> call;
        std::string message;
    };
    // NaN fails every ordered comparison, so it is refused only by a check that demands a value
    // above 0, not by one that looks for a value of 0 or less.
    const double nan = std::nan("");
    // Several cases break more than one rule, which fixes the order of the checks: number, then
    // type, then values. The first has a wrong number, type and values and must report the number;
    // number 4 with type 3 and a zero value must report the type.
    const std::vector<Case> cases = {
        {[] { return SetSimpleHydrFracPramSuper(0, 3, 0.0, 0.0, Origin, 1); }, id},
        {[] { return SetSimpleHydrFracPramSuper(-2, 1, 1.0, 1.0, Origin, 1); }, id},
        {[] { return SetSimpleHydrFracPramSuper(2147483647, 1, 1.0, 1.0, Origin, 1); }, big},
        {[] { return SetSimpleHydrFracPram(1000001, 1.0, Origin, 1.0, 1.0, 1); },
         "Hydraulic fracturing condition IDNo 1000001 is larger than 1000000, please check!"},
        {[] { return SetSimpleHydrFracPramSuper(4, 3, 0.0, 1.0, Origin, 1); }, type},
        {[] { return SetSimpleHydrFracPramSuper(4, 0, 1.0, 1.0, Origin, 1); }, type},
        {[] { return SetSimpleHydrFracPramSuper(4, 2, 0.0, 1.0, Origin, 1); }, values},
        {[] { return SetSimpleHydrFracPramSuper(4, 1, 1.0, -1.0, Origin, 1); }, values},
        {[=] { return SetSimpleHydrFracPramSuper(1, 1, nan, 1.0, Origin, 1); }, values},
        {[] { return SetSimpleHydrFracPram(0, 0.0, Origin, 1.0, 1.0, 1); }, id},
        {[] { return SetSimpleHydrFracPram(4, 0.0, Origin, 1.0, 1.0, 1); }, pressure},
        {[] { return SetSimpleHydrFracPram(4, 1.0, Origin, 0.0, 1.0, 1); }, pressure},
        {[] { return SetSimpleHydrFracPram(1, 1.0, Origin, 1.0, -2.0, 1); }, pressure},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        host.ClearRecords();
        EXPECT_EQ(cases[i].call(), -1) << i;
        EXPECT_EQ(Last_Message(), cases[i].message) << i;
        // The size stays 1 even for refused calls with number 4, so the checks come before the
        // table grows. The cases that use number 1 must leave the values 4 and 5 in place.
        ASSERT_EQ(SimpleHydrFrac_List.size(), 1u) << i;
        EXPECT_EQ(SimpleHydrFrac_List[0].fBoundV1, 4.0) << i;
        EXPECT_EQ(SimpleHydrFrac_List[0].fBoundV2, 5.0) << i;
    }
}

TEST_F(HydroFrac, IntactSpringsTakeNoFluid) {
    // The hole radius 10 covers the whole interface, so distance cannot be what keeps the fluid
    // out; only the intact state of the springs can.
    ASSERT_EQ(SetSimpleHydrFracPram(1, 1e6, Origin, 10.0, 1.0, 1), 0);
    CalSimpleHydrFracBound();
    EXPECT_EQ(Node_Force_Sum(), 0.0);
    for (const ContactSpring* s : springs) EXPECT_GT(s->Cohesion, 0.0);
}

TEST_F(HydroFrac, PressureFallsOffBeyondTheHoleAndEveryCrackLosesItsStrength) {
    Mark_Joints();
    // This spring counts as a crack through CrackIter alone, so both ways of being a crack are
    // loaded in one run.
    springs[0]->RealJointFlag = 0;
    springs[0]->CrackIter = 12;  // broken completely: a crack as well
    // Pressure reaches zero at 0.5 + 1000 / 1500 = 1.167 from the injection point. On each face
    // the four nodes lie at 0, 1, 1 and 1.414, which gives 1000, 250, 250 and 0.
    const double p0 = 1000.0, radius = 0.5, decay = 1500.0;
    const double injection[3] = {0.0, 0.0, 1.0};
    ASSERT_EQ(SetSimpleHydrFracPram(1, p0, injection, radius, decay, 1), 0);
    CalSimpleHydrFracBound();
    int full = 0, none = 0;
    for (const ContactSpring* s : springs) {
        const double d = Distance3(s->Node->Coord(), injection);
        const double p = std::max(p0 - std::max(d - radius, 0.0) * decay, 0.0);
        full += p == p0;
        none += p == 0.0;
        Expect_Face_Force(s, p * *s->NodeArea);
        // Strength is lost at the far corner too, where the pressure is zero: being a crack is
        // enough.
        EXPECT_EQ(s->Cohesion, 0.0);
        EXPECT_EQ(s->Tension, 0.0);
    }
    EXPECT_EQ(full, 2);  // the springs at the injection point on both faces
    EXPECT_EQ(none, 2);  // the far corner, beyond radius + p0 / decay
}

TEST_F(HydroFrac, SpringsOutsideTheRangeBoxAreLeftAlone) {
    Mark_Joints();
    XYZ_Range[1] = 0.5;  // x up to 0.5
    // The largest distance from the origin to the interface is 1.73, well within the radius 10, so
    // each spring inside the box gets the full 1000 and the box alone makes the difference.
    ASSERT_EQ(SetSimpleHydrFracPram(1, 1000.0, Origin, 10.0, 1.0, 1), 0);
    CalSimpleHydrFracBound();
    for (const ContactSpring* s : springs) {
        const bool inside = s->Node->Coord()[0] <= 0.5;
        Expect_Face_Force(s, inside ? 1000.0 * *s->NodeArea : 0.0);
        // Outside the box a crack also keeps its cohesion.
        EXPECT_EQ(s->Cohesion == 0.0, inside);
    }
}

TEST_F(HydroFrac, FlowLoadingPressesWithTheUnfilledShareOfTheInjectedVolume) {
    Mark_Joints();
    const double rate = 1.0, scale = 5e5;
    ASSERT_EQ(SetSimpleHydrFracPramSuper(1, 2, rate, scale, Origin, 1), 0);
    CalSimpleHydrFracBound();
    // Closed cracks count 1e-6 of opening each.
    const double injected = Time_Step * rate;
    EXPECT_DOUBLE_EQ(SimpleHydrFrac_List[0].InjectedVolume, injected);
    // Each spring stands for 0.25 of the unit face, and the factor 0.5 keeps the two sides from
    // counting the same crack twice: 8 * 0.5 * 0.25 * 1e-6 = 1e-6.
    const double crack = 8 * 0.5 * 0.25 * 1e-6;
    const double p = (injected - crack) / injected * scale;
    for (const ContactSpring* s : springs) Expect_Face_Force(s, p * *s->NodeArea);

    // Cracks that hold more than was injected take no pressure.
    for (ContactSpring* s : springs) s->NormalDisp = 0.01;
    // Clears the forces of the first step so that the sum below shows the second one alone.
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        for (double& f : n->InternalForce()) f = 0.0;
    CalSimpleHydrFracBound();
    // Injection goes on counting even in a step that applies no pressure.
    EXPECT_DOUBLE_EQ(SimpleHydrFrac_List[0].InjectedVolume, 2 * injected);
    EXPECT_EQ(Node_Force_Sum(), 0.0);
}

TEST_F(HydroFrac, FlowLoadsOnlyFacesWhoseSpringsAreAllCracksButCountsEveryCrack) {
    Mark_Joints();
    // The upper block's face lifted out of the box: its springs neither count nor load it.
    for (ContactSpring* s : springs)
        if (s->Elem->Group == 2) s->Node->Coord()[2] = 1.001;
    // The upper z limit lies between the lower face at 1 and the lifted nodes at 1.001.
    XYZ_Range[5] = 1.0005;
    const double rate = 1.0, scale = 1e5;
    ASSERT_EQ(SetSimpleHydrFracPramSuper(1, 2, rate, scale, Origin, 1), 0);
    // The four lower springs hold 4 * 0.5 * 0.25 * 1.5e-4 = 7.5e-5, all eight would hold 1.5e-4.
    // Counting the upper springs as well would therefore leave no pressure at all.
    const double opening = 1.5e-4;  // eight springs would hold more than one step injects
    for (ContactSpring* s : springs) s->NormalDisp = opening;
    CalSimpleHydrFracBound();
    const double injected = Time_Step * rate;
    const double p = (injected - 4 * 0.5 * 0.25 * opening) / injected * scale;
    for (const ContactSpring* s : springs) Expect_Face_Force(s, s->Elem->Group == 1 ? p * *s->NodeArea : 0.0);

    // One spring of the lower face outside too: that face is no longer loaded.
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        for (double& f : n->InternalForce()) f = 0.0;
    // Moves just one spring out. The other three still count but hold only 5.6e-5 against twice
    // the injected volume, so the zero force comes from the rule that a face needs all its
    // springs, not from a full crack.
    for (ContactSpring* s : springs)
        if (s->Elem->Group == 1) {
            s->Node->Coord()[2] = 1.001;
            break;
        }
    CalSimpleHydrFracBound();
    EXPECT_EQ(Node_Force_Sum(), 0.0);
}

TEST_F(HydroFrac, SwitchedOffConditionActsNotAndInjectsNothing) {
    Mark_Joints();
    // One condition of each type is switched off, so both the flow and the pressure branch must
    // respect the switch, and the marked cracks keep their cohesion.
    ASSERT_EQ(SetSimpleHydrFracPramSuper(1, 2, 1.0, 1e5, Origin, 0), 0);
    ASSERT_EQ(SetSimpleHydrFracPramSuper(2, 1, 1e3, 1.0, Origin, 0), 0);
    CalSimpleHydrFracBound();
    EXPECT_EQ(SimpleHydrFrac_List[0].InjectedVolume, 0.0);
    EXPECT_EQ(Node_Force_Sum(), 0.0);
    for (const ContactSpring* s : springs) EXPECT_GT(s->Cohesion, 0.0);
}

TEST_F(HydroFrac, StepRunsWhileConditionsExistAndClearAllReleasesThem) {
    const kelmor::CycleEntry& slot = kelmor::Kernel_Modules().CycleStep(kelmor::CycleSlot::SimpleHydroFrac);
    EXPECT_EQ(slot.step, &CalSimpleHydrFracBound);
    // Stops the test here if no predicate is registered, since the next line calls it.
    ASSERT_NE(slot.when, nullptr);
    // The predicate follows the table: false while it is empty, true once a condition is set, and
    // false again after everything is cleared.
    EXPECT_FALSE(slot.when());
    ASSERT_EQ(SetSimpleHydrFracPramSuper(2, 1, 1.0, 1.0, Origin, 1), 0);
    EXPECT_TRUE(slot.when());
    delete_all_dynamic_memory();
    EXPECT_TRUE(SimpleHydrFrac_List.empty());
    EXPECT_FALSE(slot.when());
}

}  // namespace
