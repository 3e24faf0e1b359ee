#include "kernel/contacts/contact_search.h"

#include <gtest/gtest.h>

#include <set>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_laws.h"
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

// Under large displacement a contact that the search makes starts from the geometry, whatever the
// spring held before: no shear, and the normal force of its penetration kn max(0, -gap), gap the
// distance of its node from the target face along that face's normal (open > 0). The laws then
// never push across an open gap. In small displacement the record is taken as it stands.
TEST_F(Search, UnderLargeDisplacementAContactStartsFromThePenetration) {
    const uint8_t savedLarge = Large_Displace;
    ContactSpring* s = nullptr;
    for (ContactSpring* c : Spring_Vector)
        if (c->InContact == 1) s = c;
    ASSERT_NE(s, nullptr);
    const BlockElement* target = s->TargetElem;
    const ElemFace& tf = target->Faces[s->TargetFace];
    const double* R = &tf.Frame()[0][0];
    const double* n = R + 6;
    double start[3];
    for (int k = 0; k < 3; ++k) start[k] = s->Node->Coord()[k];
    const double kn = s->Kn = 1e9;
    s->Ks = 1e9;
    s->Friction = 0.5;
    struct Case {
        uint8_t large;
        double gap;     // where the node is put, along the target face's normal
        double normal;  // the normal force (local, compression > 0) the contact starts with
    };
    const double tol = Contact_Detect_Tol;
    for (const Case& c : {Case{1, 0.5 * tol, 0.0}, Case{1, -0.2 * tol, kn * 0.2 * tol}, Case{1, 0.0, 0.0}}) {
        Large_Displace = c.large;
        s->InContact = 0;
        s->Force[0] = 1e5;  // a stale force and history from an earlier contact
        s->Force[1] = -2e5;
        s->Force[2] = 3e5;
        s->ShearDisp1 = s->ShearDisp2 = s->NormalDisp = 0.3;
        for (int k = 0; k < 3; ++k) {
            s->Node->Coord()[k] = start[k] + c.gap * n[k];
            s->Node->DeltDisp()[k] = 0.0;
        }
        for (int32_t j = 0; j < tf.NodeCount; ++j)
            for (int k = 0; k < 3; ++k) target->Nodes[tf.Nodes[j]]->DeltDisp()[k] = 0.0;
        RenewSpringTarget(s);
        ASSERT_EQ(s->InContact, 1) << "gap " << c.gap;
        ASSERT_EQ(s->TargetElem, target);
        double local[3];
        Mat3_Mul_Vec(R, s->Force, local);
        EXPECT_NEAR(local[0], 0.0, 1e-6) << "gap " << c.gap;
        EXPECT_NEAR(local[1], 0.0, 1e-6) << "gap " << c.gap;
        EXPECT_NEAR(local[2], c.normal, 1e-6 * kn * tol) << "gap " << c.gap;
        EXPECT_EQ(s->ShearDisp1, 0.0);
        EXPECT_NEAR(s->NormalDisp, c.gap, 1e-12);
        // Closing by a fifth of the tolerance: a contact still open takes no force, one already
        // closed takes kn more per unit closure.
        const double du[3] = {0.0, 0.0, -0.2 * tol};
        double F[3];
        Spring_Law_BrittleMC(s, R, du, F);
        Mat3_Mul_Vec(R, F, local);
        const double closed = c.gap - 0.2 * tol;
        EXPECT_NEAR(local[2], kn * std::max(0.0, -closed), 1e-6 * kn * tol) << "gap " << c.gap;
    }
    // Small displacement: the node is not moved by the cycle, and the record stays as it was.
    Large_Displace = 0;
    for (int k = 0; k < 3; ++k) s->Node->Coord()[k] = start[k];
    s->InContact = 0;
    s->Force[2] = 3e5;
    RenewSpringTarget(s);
    ASSERT_EQ(s->InContact, 1);
    EXPECT_EQ(s->Force[2], 3e5);
    Large_Displace = savedLarge;
}

}  // namespace
