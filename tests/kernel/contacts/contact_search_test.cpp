#include "kernel/contacts/contact_search.h"

#include <gtest/gtest.h>

#include <set>

#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/core/vector_math.h"

namespace {

class Search : public JointModel {
protected:
    // A fully jointed 3 x 3 x 3 brick: every element owns its nodes.
    void SetUp() override {
        JointModel::SetUp();
        Brick(3, 3, 3, 3, 3, 3);
        joint_face_groupLU(1, 1);
        Update_Mesh_After_Joint_Cutting();
    }
    static ContactSpring* Unbound() {
        for (ContactSpring* s : Spring_Vector)
            if (s->InContact == 0) return s;
        return nullptr;
    }
};

TEST_F(Search, CandidatesNearestFirstCutToArraySize) {
    Target_Block_Array_Size = 3;
    ContactSpring* s = Unbound();
    ASSERT_NE(s, nullptr);
    SearchPotentialElemsForSpring(s);
    ASSERT_EQ(s->Candidates.size(), 3u);  // no facing joint face outside the brick: no direct target
    double P[3];
    Spring_Point(s, P);
    double last = 0.0;
    for (BlockElement* c : s->Candidates) {
        EXPECT_NE(c, s->Elem);
        const double d = Distance3(P, c->Centroid);
        EXPECT_GE(d, last);
        last = d;
    }
}

TEST_F(Search, OwnGroupExcludedOnRequest) {
    If_Find_Contact_BDG = 1;
    ContactSpring* s = Unbound();
    SearchPotentialElemsForSpring(s);
    EXPECT_TRUE(s->Candidates.empty());  // every element is in group 1
}

TEST_F(Search, MethodTwoListsEachElementOnce) {
    Contact_Search_Method = 2;
    MapElemToCellByBox();
    Target_Block_Array_Size = 100;
    for (ContactSpring* s : Spring_Vector) {
        if (s->InContact != 0) continue;
        SearchPotentialElemsForSpring(s);
        std::set<BlockElement*> seen(s->Candidates.begin(), s->Candidates.end());
        EXPECT_EQ(seen.size(), s->Candidates.size());
    }
}

TEST_F(Search, InteriorSpringRebindsToTheFaceOppositeAfterRelease) {
    ContactSpring* s = nullptr;
    for (ContactSpring* c : Spring_Vector)
        if (c->InContact == 1) s = c;
    ASSERT_NE(s, nullptr);
    BlockElement* target = s->TargetElem;
    const int32_t face = s->TargetFace;
    s->InContact = 0;
    SearchPotentialElemsForSpring(s);
    ASSERT_FALSE(s->Candidates.empty());
    EXPECT_EQ(s->Candidates.back(), target);  // the direct target closes the list
    RenewSpringTarget(s);
    EXPECT_EQ(s->InContact, 1);
    EXPECT_EQ(s->TargetElem, target);
    EXPECT_EQ(s->TargetFace, face);
    double sum = 0.0;
    for (double w : s->Weights) sum += w;
    EXPECT_NEAR(sum, 1.0, 1e-12);
}

}  // namespace
