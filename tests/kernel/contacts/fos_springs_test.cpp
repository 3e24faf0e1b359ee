/*
 * Checks on two jointed cubes that each strength reduction divides the cohesion, tension and
 * friction tangent of an active bound spring, along with its initial cohesion and tension, while a
 * bound spring switched off keeps its values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/contacts/joint_model.h"
#include "kernel/solver/factor_of_safety.h"

namespace {

class FosSprings : public JointModel {
protected:
    void SetUp() override {
        JointModel::SetUp();
        Jointed_Side_Pair();
        jprop(JointMaterial{1e9, 1e9, 30.0, 1e6, 5e5});
    }
    // The count drops only at bound springs, because the && stops at a failed InContact test, so
    // Bound(1) is the second bound spring; the result is null when the list runs out.
    static ContactSpring* Bound(int skip = 0) {
        for (ContactSpring* s = Spring_List.first; s; s = s->Next)
            if (s->InContact == 1 && skip-- == 0) return s;
        return nullptr;
    }
};

TEST_F(FosSprings, ActiveSpringStrengthsDivideByTheFactor) {
    ContactSpring* active = Bound(0);
    ContactSpring* idle = Bound(1);
    ASSERT_NE(active, nullptr);
    ASSERT_NE(idle, nullptr);
    idle->Active = 0;
    const double tan30 = std::tan(3.141592653589793 / 6.0);
    kelmor::Fos_Reduce_Strengths(2.0);
    EXPECT_DOUBLE_EQ(active->Cohesion, 5e5);
    EXPECT_DOUBLE_EQ(active->CohesionInit, 5e5);
    EXPECT_DOUBLE_EQ(active->Tension, 2.5e5);
    EXPECT_DOUBLE_EQ(active->TensionInit, 2.5e5);
    EXPECT_DOUBLE_EQ(active->Friction, tan30 / 2.0);  // the tangent, not the angle, is divided
    EXPECT_DOUBLE_EQ(idle->Cohesion, 1e6);
    EXPECT_DOUBLE_EQ(idle->Friction, tan30);
    // A second trial divides the reduced values again.
    kelmor::Fos_Reduce_Strengths(2.0);
    EXPECT_DOUBLE_EQ(active->Cohesion, 2.5e5);
    EXPECT_DOUBLE_EQ(active->TensionInit, 1.25e5);
}

}  // namespace
