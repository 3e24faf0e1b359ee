/*
 * Reads single springs through monitor keywords and compares the results with values worked out by
 * hand. The fixture picks one joint spring, turns its target face frame and gives its fields
 * distinct numbers. A case may then alter that spring through its setup before its keywords are
 * read straight from the contacts module's hook. The last test takes the longer path, from a
 * spring id through the monitor service, to show that both paths reach the same record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kernel/contacts/contact_laws.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/core/modules.h"
#include "kernel/output/monitors.h"

namespace {

using Expected = std::vector<std::pair<std::string, double>>;

struct ValueCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits or underscores.
    std::string name;
    // Runs after the fixture's SetUp and changes only what the case needs; null leaves the
    // fixture's spring as it is.
    std::function<void(ContactSpring&)> setup;
    Expected values;
};

// A spring of the upper of two stacked unit cubes, bound to the lower cube's top face. Its area
// share is a quarter of the unit face. The target face frame is replaced by the rotation with
// rows t1 = (2, 2, 1) / 3, t2 = (-2, 1, 2) / 3, n = (1, -2, 2) / 3, and the force (3, 6, 9)
// then has the local components s1 = 9, s2 = 6, n = 3; divided by the spring area 0.125 they
// become 72, 48, 24.
class SpringMonitorValues : public JointModel, public ::testing::WithParamInterface<ValueCase> {
protected:
    void SetUp() override {
        JointModel::SetUp();
        Stacked_Pair(1, JointMaterial{1e10, 1e10, 30.0, 1e5, 1e5});
        // There is no break, so the last matching spring wins. Which one it is does not matter,
        // because the fields read later are overwritten below.
        for (ContactSpring* c : Spring_Vector)
            if (c->Elem == Elem_List.first->Next && c->InContact == 1) s = c;
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->TargetElem, Elem_List.first);
        ASSERT_DOUBLE_EQ(*s->NodeArea, 0.25);
        const double frame[3][3] = {{2, 2, 1}, {-2, 1, 2}, {1, -2, 2}};
        // The integer rows all have length 3, so dividing by 3 makes them unit vectors. None lies
        // along a global axis, so a reader that skipped the rotation would return 3, 6 or 9 in the
        // wrong places.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                s->TargetElem->Faces[s->TargetFace].Mut().Frame[r][c] = frame[r][c] / 3.0;
        s->Model = 1;
        s->Force[0] = 3.0;
        s->Force[1] = 6.0;
        s->Force[2] = 9.0;
        s->NormalDisp = -1e-3;
        s->ShearDisp1 = 2e-4;
        s->ShearDisp2 = -3e-4;
        // A quarter of the tension is left, so the tensile damage is 1 - 0.25 / 1 = 0.75; the
        // cohesion gives 1 - 3 / 4 = 0.25. The two differ so that a swap shows.
        s->Tension = 0.25;
        s->TensionInit = 1.0;
        s->Cohesion = 3.0;
        s->CohesionInit = 4.0;
        // 1 is the smallest step that counts as broken. The crack step 9 must still be reported as
        // 1.0, since sp_crack is a flag and not the step number.
        s->BrokenIter = 1;
        s->CrackIter = 9;
        s->BrokenTypeNow = 3;
        s->BrokenTypeInit = 1;
        // Sizes and signs all differ, so a keyword that reads a neighbouring entry fails.
        const double udm[6] = {1.5, -2.5, 3.5, -4.5, 5.5, -6.5};
        for (int k = 0; k < 6; ++k) s->UdmP[k] = udm[k];
    }
    void TearDown() override {
        // The table is global and filled by the Hydro_Support cases; without this its entries
        // would carry over into later tests.
        HydroSupportMat.clear();
        JointModel::TearDown();
    }
    static double Value(const ContactSpring* spring, const std::string& keyword) {
        // The hook is looked up on each call and called unchecked, so a test must first assert
        // that it is set.
        return kelmor::Kernel_Modules().GetHook<kelmor::Hook::Spring_Monitor_Value>()(spring, keyword);
    }
    ContactSpring* s = nullptr;
};

TEST_P(SpringMonitorValues, KeywordsReportTheSpringRecord) {
    ASSERT_NE(kelmor::Kernel_Modules().GetHook<kelmor::Hook::Spring_Monitor_Value>(), nullptr);
    const ValueCase& c = GetParam();
    // Calling an empty std::function throws, hence the test for the case that has no setup.
    if (c.setup) c.setup(*s);
    // The tolerance is relative above 1 and absolute below it: 7.2e-11 for 72, but 1e-12 for 2e-4.
    for (const auto& [keyword, expected] : c.values)
        EXPECT_NEAR(Value(s, keyword), expected, 1e-12 * std::fmax(1.0, std::fabs(expected))) << keyword;
}

// Captures by value, because the returned setup runs long after the arguments are gone.
// Integrities 0.3 and 0.8 must read as damage 0.7 and 0.2, while the fixture's strengths would
// give 0.75 and 0.25, so the source of the value is visible.
auto Soft_Damage = [](double normal, double shear) {
    return [=](ContactSpring& s) {
        s.Model = 5;
        s.Jssdm = std::make_unique<JssdmState>();
        s.Jssdm->NormalIntegrity = normal;
        s.Jssdm->ShearIntegrity = shear;
    };
};

// The material number is one-based, with -1 for none. The two pre-pressures differ so that an
// index off by one shows: material 2 must give 3 + 7 = 10, where entry 0 would give 103.
auto Hydro_Support = [](int32_t material) {
    return [=](ContactSpring& s) {
        s.Model = 20;
        s.HydroSupport = material;
        HydroSupportMat.assign(2, HydroSupportMaterial{});
        HydroSupportMat[0].PreP = 100.0;
        HydroSupportMat[1].PreP = 7.0;
    };
};

const Expected No_Stress = {{"sp_nstress", 0.0}, {"sp_s1stress", 0.0}, {"sp_s2stress", 0.0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, SpringMonitorValues,
    ::testing::Values(
        ValueCase{"EveryKeywordOfABoundSpring",
                  nullptr,
                  {{"sp_ndis", -1e-3},
                   {"sp_s1dis", 2e-4},
                   {"sp_s2dis", -3e-4},
                   {"sp_nstress", 24.0},
                   {"sp_s1stress", 72.0},
                   {"sp_s2stress", 48.0},
                   {"sp_tensileD", 0.75},
                   {"sp_shearD", 0.25},
                   {"sp_broken", 1.0},
                   {"sp_crack", 1.0},
                   {"sp_BrokenTypeNow", 3.0},
                   {"sp_BrokenTypeInit", 1.0},
                   {"sp_UDM_P1", 1.5},
                   {"sp_UDM_P2", -2.5},
                   {"sp_UDM_P3", 3.5},
                   {"sp_UDM_P4", -4.5},
                   {"sp_UDM_P5", 5.5},
                   {"sp_UDM_P6", -6.5}}},
        // Step 0 is not a failure step; without positive initial strengths the damage is full.
        ValueCase{"NeverOrStepZeroAndNoInitialStrength",
                  [](ContactSpring& s) {
                      s.BrokenIter = 0;
                      s.CrackIter = -1;
                      // One strength is zero and the other negative. The plain formula would
                      // divide by zero for the first and give 1 - 3 / -1 = 4 for the second; both
                      // must read 1.
                      s.TensionInit = 0.0;
                      s.CohesionInit = -1.0;
                  },
                  {{"sp_broken", 0.0}, {"sp_crack", 0.0}, {"sp_tensileD", 1.0}, {"sp_shearD", 1.0}}},
        // The softening-damage model reads its record, not the strengths, and keeps the division.
        ValueCase{"SoftDamageReportsLostIntegrity",
                  Soft_Damage(0.3, 0.8),
                  {{"sp_tensileD", 0.7}, {"sp_shearD", 0.2}, {"sp_nstress", 24.0}, {"sp_s1stress", 72.0}}},
        ValueCase{"SoftDamageWithoutRecordHasNone",
                  [](ContactSpring& s) {
                      // The strengths still stand at 0.75 and 0.25 damage, so the expected zeros
                      // show that a missing record does not fall back to them.
                      s.Model = 5;
                      s.Jssdm.reset();
                  },
                  {{"sp_tensileD", 0.0}, {"sp_shearD", 0.0}}},
        // Material 2 (entry 1) adds its pre-pressure to the undivided normal force.
        ValueCase{"HydroSupportAddsPrePressureUndivided",
                  Hydro_Support(2),
                  {{"sp_nstress", 3.0 + 7.0}, {"sp_s1stress", 9.0}, {"sp_s2stress", 6.0}}},
        ValueCase{"HydroSupportWithoutMaterialAddsNothing",
                  Hydro_Support(-1),
                  {{"sp_nstress", 3.0}, {"sp_s1stress", 9.0}, {"sp_s2stress", 6.0}}},
        ValueCase{"UnboundSpringHasNoStressButItsRecord",
                  [](ContactSpring& s) { s.InContact = 0; },
                  {No_Stress[0], No_Stress[1], No_Stress[2], {"sp_ndis", -1e-3}, {"sp_tensileD", 0.75}}},
        ValueCase{"NoAreaShareGivesNoStress", [](ContactSpring& s) { *s.NodeArea = 0.0; }, No_Stress}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

// The monitor service reads the spring by its id through the contacts module's reader.
TEST_F(SpringMonitorValues, MonitorServiceReadsTheSpringOfTheId) {
    // The search needs no bound because SetUp took s from this same vector.
    size_t at = 0;
    while (Spring_Vector[at] != s) ++at;
    const size_t other = at == 0 ? 1 : 0;
    // Differs from the -1e-3 of s, so reading the wrong spring cannot pass unnoticed.
    Spring_Vector[other]->NormalDisp = 5e-3;
    const int32_t id = static_cast<int32_t>(at + 1);
    EXPECT_NEAR(Spring_Get_Monitor_Value(id, "sp_s1stress"), 72.0, 1e-12 * 72.0);
    EXPECT_NEAR(Spring_Get_Monitor_Value(id, "sp_nstress"), 24.0, 1e-12 * 24.0);
    // Exact comparison works here because the displacement is reported as stored; the stresses
    // above pass through the rotation by thirds and need a tolerance.
    EXPECT_EQ(Spring_Get_Monitor_Value(id, "sp_ndis"), -1e-3);
    EXPECT_EQ(Spring_Get_Monitor_Value(static_cast<int32_t>(other + 1), "sp_ndis"), 5e-3);
}

}  // namespace
