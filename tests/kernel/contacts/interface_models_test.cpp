/*
 * Checks how interface laws, stiffness and strength reach the contact springs between two unit
 * cubes. The fixture joints every face, so the shared face gives bound springs and the outer faces
 * give free ones, and most checks compare one spring of a kind with a hand-computed value. Setters
 * change springs in place, so successive calls in a test build on each other. Refused input raises
 * Stop_Cal and leaves a message, and tests that make several calls lower the flag in between.
 */
#include "kernel/contacts/interface_models.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/contacts/contact_laws.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/document_selection.h"

namespace {

class InterfaceModels : public JointModel {
protected:
    InterfaceModels() { bindLanguage = tovrix::LANG_CHINESE; }  // the texts checked here are the Chinese ones
    void SetUp() override {
        JointModel::SetUp();
        Jointed_Side_Pair();
    }
    static ContactSpring* Bound() {
        for (ContactSpring* s = Spring_List.first; s; s = s->Next)
            if (s->InContact == 1) return s;
        return nullptr;
    }
    static ContactSpring* Free() {
        for (ContactSpring* s = Spring_List.first; s; s = s->Next)
            if (s->InContact == 0) return s;
        return nullptr;
    }
};

TEST_F(InterfaceModels, StiffnessSumReplacesTheOldShare) {
    ContactSpring* s = Bound();
    ASSERT_NE(s, nullptr);
    const double share = *s->NodeArea;  // 0.25 on a unit face
    const double before = s->Node->VMass();
    jprop(JointMaterial{1e9, 5e8, 30.0, 1e6, 5e5});
    // For a unit face this is 1e9 * 0.25 * 0.5 = 1.25e8.
    EXPECT_DOUBLE_EQ(s->Kn, 1e9 * share * 0.5);
    const double once = s->Node->VMass() - before;
    jprop(JointMaterial{2e9, 5e8, 30.0, 1e6, 5e5});
    EXPECT_DOUBLE_EQ(s->Kn, 2e9 * share * 0.5);
    // If the first share stayed in the sum, the growth would be three times the first one instead
    // of two. Since kt is unchanged, exact doubling also shows that the share follows kn here.
    EXPECT_NEAR(s->Node->VMass() - before, 2.0 * once, 1e-6 * once);
}

TEST_F(InterfaceModels, StrengthOnlyOnBoundSprings) {
    jprop(JointMaterial{1e9, 1e9, 30.0, 1e6, 5e5});
    ContactSpring* b = Bound();
    ContactSpring* f = Free();
    EXPECT_EQ(b->Cohesion, 1e6);
    EXPECT_EQ(b->CohesionInit, 1e6);
    EXPECT_EQ(b->Tension, 5e5);
    EXPECT_EQ(f->Cohesion, 0.0);
    EXPECT_EQ(f->TensionInit, 0.0);
    // Friction, unlike cohesion and tension, is stored on free springs too, as the tangent of the
    // angle.
    EXPECT_DOUBLE_EQ(f->Friction, std::tan(3.141592653589793 / 6.0));
}

TEST_F(InterfaceModels, PairRulesChooseInterfacesAndFreeSprings) {
    jmodel_interface(-1, -1, 3);  // between different groups: the bound springs only
    int idealBound = 0, idealFree = 0;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Model != 3) continue;
        (s->InContact == 1 ? idealBound : idealFree) += 1;
    }
    // One shared face with four nodes, counted from both cubes.
    EXPECT_EQ(idealBound, 8);
    EXPECT_EQ(idealFree, 0);
    jmodel_interface(0, 0, 4);  // same group: no interface here, every free spring
    // The interface joins groups 1 and 2, so the same-group rule passes it by and it keeps model 3
    // from the call before.
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) EXPECT_EQ(s->Model, s->InContact == 1 ? 3 : 4);
    jmodel_interface(2, -1, 5);  // every interface touching group 2; free springs are not chosen
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) EXPECT_EQ(s->Model, s->InContact == 1 ? 5 : 4);
}

TEST_F(InterfaceModels, ReductionHalvesTheStoredTangentAndRefusesOtherNames) {
    jprop(JointMaterial{1e9, 1e9, 30.0, 1e6, 5e5});
    // The box encloses both cubes, so it excludes no spring.
    const double xr[2] = {-1, 3}, yr[2] = {-1, 2}, zr[2] = {-1, 2};
    Jprop_Reduction("friction", 0.5, xr, yr, zr);
    // tan 30° = 0.57735 is halved to 0.28868, whose angle is 16.102°; halving the angle itself
    // would give 15°.
    EXPECT_NEAR(std::atan(Bound()->Friction) * 180.0 / 3.141592653589793, 16.102, 1e-3);
    Jprop_Reduction("Kn", 0.5, xr, yr, zr);
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Last_Message(),
              "Error. When reducing interface properties, only \"kn\", \"kt\", \"friction\", \"cohesion\", "
              "\"tension\" are allowed. Now, the type is \"Kn\".\n");
    // The refused name leaves the stiffness from jprop in place, 1.25e8.
    EXPECT_DOUBLE_EQ(Bound()->Kn, 1e9 * 0.25 * 0.5);
}

TEST_F(InterfaceModels, StrengthFromTheElementsTakesTheWeakerSide) {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) e->FrictionAngle = e->Group == 1 ? 30.0 : 40.0;
    Jprop_Cal_Self_Coeff(2.0);
    // The smaller angle, 30°, wins whichever cube owns the spring, and the factor multiplies its
    // tangent: 2 * 0.57735 = 1.1547.
    EXPECT_DOUBLE_EQ(Bound()->Friction, 2.0 * std::tan(3.141592653589793 / 6.0));
}

TEST_F(InterfaceModels, StiffnessFromTheThinnestElement) {
    JStiff_Cal_Self(1.0);
    ContactSpring* s = Bound();
    // With Young 1e9 and Poisson 0.25 the bulk modulus is 6.667e8, so Kn is 6.667e8 * 0.25 / 1 *
    // 0.5 = 8.33e7.
    EXPECT_NEAR(s->Kn, s->Elem->Bulk * *s->NodeArea / 1.0 * 0.5, 1e-6 * s->Kn);  // unit cubes: h = 1
}

TEST_F(InterfaceModels, HydroSupportNumberMustNameADefinedMaterial) {
    // Material numbers count from 1 while the vector counts from 0: 3 is past the end, 2 exists
    // but is not defined, and 1 is the entry at index 0.
    HydroSupportMat.assign(2, HydroSupportMaterial{});
    HydroSupportMat[0].Defined = 1;
    Joint_Hydro_Support_Prop_Attach(3, -1, -1);
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Last_Message(), "输入的液压支架参数材料号大于液压支架全局参数的最大材料号，请检查!");
    Stop_Cal = 0;
    Joint_Hydro_Support_Prop_Attach(2, -1, -1);
    EXPECT_EQ(Last_Message(), "现在的液压支架序号为2,该序号的参数没有进行初始化，请检查!");
    Stop_Cal = 0;
    Joint_Hydro_Support_Prop_Attach(1, -1, -1);
    EXPECT_EQ(Stop_Cal, 0);
    EXPECT_EQ(Bound()->HydroSupport, 1);
    HydroSupportMat.clear();
}

TEST_F(InterfaceModels, FaceSelectionRequired) {
    testmesh::TestSelection::Set(Selection_Elements, {});
    EXPECT_EQ(jprop_bysel(JointMaterial{1, 1, 1, 1, 1}, 1, 1), -1);
    testmesh::TestSelection::Unbind();
}

TEST_F(InterfaceModels, RandomFactorRefusesUnknownName) {
    random_jprop("young", 0.5, 2.0);
    EXPECT_EQ(Stop_Cal, 1);
}

TEST_F(InterfaceModels, RandomValueReportsAnUnknownDistributionBeforeAnUnknownName) {
    ContactSpring* s = Bound();
    ASSERT_TRUE(s);
    // The values are saved before the loop because each refused call must leave them exactly as
    // they were.
    const double kn = s->Kn, cohesion = s->Cohesion;
    struct Case {
        const char *name, *law, *message;
    };
    // The first case is wrong in both name and distribution, and its message shows which is tested
    // first.
    const Case cases[] = {
        {"young", "gauss",
         "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern. Now the type is "
         "\"gauss\" \n"},
        {"young", "uniform",
         "Error. When randomizing interface properties, only \"kn\", \"kt\", \"friction\", \"cohesion\", "
         "\"tension\", \"gft\", \"gfs\" are allowed. Now, the type is \"young\".\n"},
        {"cohesion", "gauss",
         "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern. Now the type is "
         "\"gauss\" \n"},
    };
    for (const Case& c : cases) {
        // Without this reset the flag raised by one case would satisfy the check in the next.
        Stop_Cal = 0;
        random_jprop_super(c.name, c.law, 1.0, 2.0, 1, 2);
        EXPECT_EQ(Last_Message(), c.message) << c.name << " " << c.law;
        EXPECT_EQ(Stop_Cal, 1);
        EXPECT_EQ(s->Kn, kn);
        EXPECT_EQ(s->Cohesion, cohesion);
    }
}

}  // namespace

// From inside the first cube along +x: the start step takes the face whose first edge runs along
// x (y = 0 face of cube 1, ending at (1,0,0)); the next step continues from that node along the
// same edge direction into cube 2 (its y = 0 face); a third step that finds no edge falls back
// to sampling the line, lands in cube 1 again and, the face having no partner, ends the walk.
TEST_F(InterfaceModels, CoordDistFitWalksAlongTheFaceEdges) {
    jprop(JointMaterial{1e9, 1e9, 30.0, 1e6, 5e5});
    // The end point lies beyond the model, which stops at x = 2.
    const double S[3] = {0.5, 0.5, 0.5}, E[3] = {2.5, 0.5, 0.5};
    // Only kn and kt differ from the base material, so Kn tells whether the walk reached a spring.
    jprop_2CoordDistFit(JointMaterial{7e9, 7e9, 30.0, 1e6, 5e5}, S, E);
    int walked = 0;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1) continue;
        const double* c = s->Elem->Faces[s->Face].Centroid();
        // This picks the two y = 0 faces, with centroids (0.5, 0, 0.5) and (1.5, 0, 0.5).
        const bool onWalk = std::fabs(c[1]) < 1e-9 && std::fabs(c[2] - 0.5) < 1e-9;
        EXPECT_DOUBLE_EQ(s->Kn, (onWalk ? 7e9 : 1e9) * *s->NodeArea * 0.5)
            << "face centroid " << c[0] << " " << c[1] << " " << c[2];
        walked += onWalk;
    }
    EXPECT_EQ(walked, 8);  // two faces of four nodes
}
