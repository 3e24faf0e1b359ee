// A triangle pulled along x above its tensile strength cracks across sigma_1: along the median
// perpendicular to it when a cut is allowed (three new nodes, one new element, mass and weight
// kept), along the joint face perpendicular to it when only faces may crack. Under pure
// confining pressure nothing cracks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/gravity.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/element_splitting.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/setup_fixture.h"
#include "kernel/solver/solve_drivers.h"

namespace {

class TriangleCrack : public SetupKernel {
protected:
    // One triangle of group 1 on the three points, elastic, weighing under gravity along -y.
    void Triangle(const std::string& a, const std::string& b, const std::string& c) {
        const std::string text = "3 1\n1 " + a + " 0\n2 " + b + " 0\n3 " + c + " 0\n1 1 2 3 3 0 0 0 0 1\n";
        ASSERT_EQ(import_grid(2, Write("triangle.dat", text).c_str()), 0);
        prop_2(2500, 1e9, 0.25, 1e6, 1e5, 30, 0, 1, 1);
        Gravity[0] = Gravity[2] = 0.0;
        Gravity[1] = -9.8;
        Apply_Gravity();
    }
    // A uniaxial stress sigma along x in the element and its sub-cells.
    static void Pull(double sigma) {
        BlockElement* e = Elem_List.first;
        for (double& s : e->Stress) s = 0.0;
        e->Stress[0] = sigma;
        for (int32_t c = 0; c < e->TotalSubCell; ++c)
            for (int k = 0; k < 6; ++k) e->SubCells[c].Stress[k] = e->Stress[k];
    }
    struct Sums {
        double mass = 0.0, weight = 0.0, stiffness = 0.0;
    };
    // Node sums; the stiffness without the new springs' own normal stiffness.
    static Sums Node_Sums() {
        Sums s;
        for (BlockNode* n = Node_List.first; n; n = n->Next) {
            s.mass += n->Mass();
            s.weight += n->GravityForce()[1];
            s.stiffness += n->VMass();
        }
        for (ContactSpring* sp = Spring_List.first; sp; sp = sp->Next) s.stiffness -= sp->Kn;
        return s;
    }
};

TEST_F(TriangleCrack, TensionAboveStrengthCutsAlongTheMedianAcrossSigmaOne) {
    Triangle("0 0", "2 0", "1 2");
    const Sums before = Node_Sums();
    ASSERT_GT(before.mass, 0.0);
    ASSERT_LT(before.weight, 0.0);
    Pull(2e5);  // above the tension 1e5
    SplitSwitch = 1;
    SplitLimit = 3;
    SplitCrackedElements();
    EXPECT_EQ(Total_Node_Num, 6);
    EXPECT_EQ(Total_Block_Num, 2);
    const Sums after = Node_Sums();
    EXPECT_NEAR(after.mass, before.mass, 1e-12 * before.mass);
    EXPECT_NEAR(after.weight, before.weight, 1e-12 * std::fabs(before.weight));
    EXPECT_NEAR(after.stiffness, before.stiffness, 1e-12 * before.stiffness);
    // The cut is the vertical median x = 1: one half on each side, separate nodes along it.
    BlockElement* T = Elem_List.first;
    BlockElement* S = T->Next;
    ASSERT_NE(S, nullptr);
    EXPECT_LT((T->Centroid[0] - 1.0) * (S->Centroid[0] - 1.0), 0.0);
    EXPECT_NEAR(T->Volume + S->Volume, 2.0, 1e-12);
    int onCut = 0;
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (std::fabs(n->Coord()[0] - 1.0) < 1e-12) ++onCut;
    EXPECT_EQ(onCut, 4);
    for (int i = 0; i < 3; ++i)
        for (int m = 0; m < 3; ++m) EXPECT_NE(T->Nodes[i], S->Nodes[m]);
    // Both halves count the cut; new springs sit on the cut and on the halves of the far edge.
    EXPECT_EQ(Elem_Cold(T).SplitCount, 1);
    EXPECT_EQ(Elem_Cold(S).SplitCount, 1);
    EXPECT_EQ(Total_Spring_Num, 8);
    // Every node's element table names the halves that hold it, once, at their slots.
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        int held = 0;
        for (const BlockElement* e : {T, S})
            for (int i = 0; i < 3; ++i)
                if (e->Nodes[i] == n) ++held;
        ASSERT_EQ(n->NeighborElems.size(), static_cast<std::size_t>(held)) << "node " << n->Id;
        EXPECT_EQ(n->NeighborElemCount(), held) << "node " << n->Id;
        for (const NodeElemRef r : n->NeighborElems) EXPECT_EQ(r.Elem->Nodes[r.LocalIndex], n);
    }
}

// The cycle splits first, before the element forces, while splitting is on; off, it does not.
TEST_F(TriangleCrack, TheCycleSplitsBeforeTheElementForcesWhileSplittingIsOn) {
    Triangle("0 0", "2 0", "1 2");
    Pull(2e5);
    ASSERT_EQ(Stoneva_Solver(nullptr), 0);
    EXPECT_EQ(Total_Block_Num, 1);  // SplitSwitch 0
    Pull(2e5);
    SplitSwitch = 1;
    SplitLimit = 3;
    ASSERT_EQ(Stoneva_Solver(nullptr), 0);
    EXPECT_EQ(Total_Block_Num, 2);
    EXPECT_EQ(Total_Node_Num, 6);
}

TEST_F(TriangleCrack, WithoutCutsTheJointFaceAcrossSigmaOneBecomesBreakable) {
    Triangle("0 0", "1 0", "0 1");
    joint_face_3(1, 1);
    Update_Mesh_After_Joint_Cutting();
    jmodel(Interface_Linear);
    ASSERT_GT(Total_Spring_Num, 0);
    Pull(2e5);
    SplitSwitch = 1;
    SplitLimit = 1;  // faces only
    Iter_Now = 7;
    SplitCrackedElements();
    EXPECT_EQ(Total_Block_Num, 1);
    int opened = 0;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        const bool onFaceX0 = std::fabs(s->Elem->Faces[s->Face].Centroid()[0]) < 1e-12;
        EXPECT_EQ(s->Model, onFaceX0 ? Interface_BrittleMC : Interface_Linear);
        if (onFaceX0) {
            EXPECT_EQ(s->BrokenIter, 7);
            EXPECT_EQ(s->Tension, 1e5);
            ++opened;
        }
    }
    EXPECT_EQ(opened, 2);
}

TEST_F(TriangleCrack, PureConfiningPressureCracksNothing) {
    Triangle("0 0", "2 0", "1 2");
    BlockElement* e = Elem_List.first;
    for (int k = 0; k < 3; ++k) e->Stress[k] = -1e8;  // far beyond the cohesion
    double normal[3];
    EXPECT_FALSE(ElemCrackCriterion(e, normal));
    // A deviatoric stress beyond the Mohr-Coulomb line does crack.
    e->Stress[0] = -1e8;
    e->Stress[1] = -1e6;
    e->Stress[2] = -1e6;
    EXPECT_TRUE(ElemCrackCriterion(e, normal));
}

TEST_F(TriangleCrack, NewSpringCarriesTheWholeFaceTraction) {
    Triangle("0 0", "1 0", "0 1");
    BlockElement* e = Elem_List.first;
    const double stress[6] = {3e5, -1e5, 0, 2e5, 0, 0};
    for (int k = 0; k < 6; ++k) e->Stress[k] = stress[k];
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        ContactSpring s;
        CreateSplitSpring(&s, e, f, 0);
        const double* n = e->Faces[f].Normal();
        const double half = 0.5 * e->Faces[f].NodeArea()[0];
        EXPECT_NEAR(s.Force[0], (stress[0] * n[0] + stress[3] * n[1]) * half, 1e-6);
        EXPECT_NEAR(s.Force[1], (stress[3] * n[0] + stress[1] * n[1]) * half, 1e-6);
        EXPECT_GT(s.Kn, 0.0);
        EXPECT_EQ(s.Active, 1);
    }
}

// Without material numbers the element carries no cold fields; both halves of a cut keep the
// material numbers and joint lists of the cracked element.
TEST_F(TriangleCrack, BothHalvesKeepTheMaterialNumbers) {
    Triangle("0 0", "2 0", "1 2");
    BlockElement* T = Elem_List.first;
    ASSERT_EQ(Stoneva_Solver(nullptr), 0);
    EXPECT_EQ(T->Cold, nullptr);
    Set_Elem_Cold(T, &ElemCold::TransIsoMatNo, 2);
    Set_Elem_Cold(T, &ElemCold::JH2MatNo, 4);
    Ensure_Elem_Cold(T).UbiJointMatNos = {1, 3};
    Ensure_Elem_Cold(T).JointSetStates = {0, 2};
    Pull(2e5);
    SplitSwitch = 1;
    SplitLimit = 3;
    SplitCrackedElements();
    ASSERT_EQ(Total_Block_Num, 2);
    for (const BlockElement* e : {T, T->Next}) {
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->Cold, nullptr);
        EXPECT_EQ(Elem_Cold(e).TransIsoMatNo, 2);
        EXPECT_EQ(Elem_Cold(e).JH2MatNo, 4);
        EXPECT_EQ(Elem_Cold(e).JWLMatNo, -1);
        EXPECT_EQ(Elem_Cold(e).UbiJointMatNos, (std::vector<int32_t>{1, 3}));
        EXPECT_EQ(Elem_Cold(e).JointSetStates, (std::vector<int32_t>{0, 2}));
        EXPECT_EQ(Elem_Cold(e).SplitCount, 1);
    }
    EXPECT_NE(T->Cold, T->Next->Cold);
}

}  // namespace
