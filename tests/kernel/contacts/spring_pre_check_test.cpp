/*
 * Runs the check made before a calculation on two jointed cubes and follows its return code, its
 * last message and Stop_Cal while spring faults are put in and removed. The fixture first gives
 * the elements strengths with which the untouched model passes.
 */
#include <gtest/gtest.h>

#include <string>

#include "kernel/blocks/pre_check.h"
#include "kernel/contacts/joint_model.h"

namespace {

class SpringPreCheck : public JointModel {
protected:
    // The constructor runs before SetUp, so the language is already chosen when the base fixture
    // prepares the kernel.
    SpringPreCheck() { bindLanguage = tovrix::LANG_CHINESE; }  // the texts checked here are the Chinese ones
    void SetUp() override {
        JointModel::SetUp();
        Stacked_Pair(1, JointMaterial{1e10, 1e10, 30.0, 1e5, 1e5});
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            e->Cohesion = 1e6;
            e->Tension = 1e5;
            e->DilationAngle = 0.0;
        }
        ASSERT_NE(Spring_List.first, nullptr);
        // Drops whatever building the model left behind, so later messages and stops come from the
        // check alone.
        host.ClearRecords();
        Stop_Cal = 0;
    }
    std::string Shown() const {
        const auto messages = host.Messages();
        return messages.empty() ? std::string() : messages.back().text;
    }
};

// The spring checks belong to the mechanics checks: with Mechanic_Cal 0 no spring is examined.
TEST_F(SpringPreCheck, SpringsAreExaminedOnlyWithMechanicsOn) {
    // Proves that the model passes as built; each later -1 is then due to the two springs changed
    // below.
    ASSERT_EQ(Check_Model_Parameters_Before_Cal(), 0);
    ContactSpring* active = Spring_List.first;
    active->Active = 1;
    active->Kn = -1.0;
    ContactSpring* inactive = active->Next;
    ASSERT_NE(inactive, nullptr);
    inactive->Active = 0;
    inactive->Model = 20;
    inactive->HydroSupport = -1;

    Mechanic_Cal = 0;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Stop_Cal, 0);

    Mechanic_Cal = 1;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
    EXPECT_EQ(Shown(), "error!\n " + std::to_string(active->Id) + " 号弹簧材料错误或没有进行材料性质赋值!\n");
    EXPECT_EQ(Stop_Cal, 1);

    // The inactive HydroSupport spring alone: refused with the English text, Stop_Cal untouched.
    active->Kn = 1e10;
    // Shown returns the last message, so the earlier error has to go before the next check.
    host.ClearRecords();
    Stop_Cal = 0;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
    EXPECT_EQ(Shown(),
              "Error! The constitutive model of interface is \"HydroSupport\", but the interface has not "
              "related to the global hydraulic prop no. Please check.");
    EXPECT_EQ(Stop_Cal, 0);
    // The HydroSupport fault is still present; only the switch changes, and the check passes
    // again.
    Mechanic_Cal = 0;
    host.ClearRecords();
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
    EXPECT_EQ(Shown(), "");
    Mechanic_Cal = 1;
}

}  // namespace
