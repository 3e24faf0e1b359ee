// Fluid transfer across an interface: two unit cubes stacked and jointed, the lower one under
// 1e5 Pa, the upper one at 0, flow inside the blocks by Darcy and across the joint by contact
// transfer (2 s at the step of TimeStepCorrect(1), some hundred times the slowest time constant). The
// pressures even out to their mean while the total fluid content, the sum over the nodes of Sat n V, stays
// constant to 1e-9 relative. The same stack conducting heat evens its temperatures and keeps its heat
// content.
#include <cmath>

#include "binding_engine.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/mesh_import.h"

namespace {

double Fluid_Content() {
    double sum = 0.0;
    for (const BlockNode* n : Node_Vector)
        if (n->PoreData && n->NeighborElemCount() > 0)
            sum += n->PoreData->Sat * n->PoreData->Porosity * n->NodeVolume;
    return sum;
}

class PoreContactTransfer : public BindingTest {};

TEST_F(PoreContactTransfer, PressuresEvenOutAndTheFluidContentStays) {
    ASSERT_TRUE(engine.Run(
        "dyna.Set('Config_PoreSeepage 1'); dyna.Set('PoreSeepage_Cal 1');"
        "dyna.Set('Mechanic_Cal 0'); dyna.Set('Gravity 0 0 0');"
        // An open joint: ten times the blocks' conductance over an element length.
        "dyna.Set('If_Contact_Transf_PP 1 10');" +
        kJointedStackScript +
        "kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);"
        "kelmor.SetIModel('linear'); kelmor.SetIMat(1e9, 1e9, 30, 1e5, 1e5);"
        "poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-8, 1e-8, 1e-8], 1, -1, 2, -1, 2, -1, 3);"
        // The lower block: p = Kf (Sat - 1).
        "poresp.InitConditionByCoordAndGroup('pp', 1e5, [0], -1, 2, -1, 2, -1, 3, 1, 1, false);"
        "poresp.InitConditionByCoordAndGroup('sat', 1 + 1e5 / 2e9, [0], -1, 2, -1, 2, -1, 3, 1, 1, false);"
        "dyna.TimeStepCorrect(1);"));
    ASSERT_GT(Total_Spring_Num, 0);
    ASSERT_EQ(Contact_Transf_PP_Coeff, 10.0);
    ASSERT_GT(Time_Step, 1e-4);  // 2 s in some thousand passes
    RenewElemNodeSpringVectors();
    int joined = 0;
    for (const ContactSpring* s : Spring_Vector) joined += s->Active == 1 && s->InContact == 1;
    ASSERT_GT(joined, 0) << "the joint's springs are in contact";
    const double before = Fluid_Content();
    ASSERT_TRUE(
        engine.Run("for (var k = 0; k < Math.ceil(2 / dyna.GetValue('Time_Step')); ++k) poresp.Solver();"));
    const double after = Fluid_Content();
    EXPECT_NEAR(after, before, 1e-9 * before);
    // The mean of the two blocks' pressures, 5e4 Pa, everywhere within 1 %.
    for (const BlockNode* n : Node_Vector) EXPECT_NEAR(n->PoreP(), 5e4, 500.0) << n->Coord()[2];
}

// A column of ten elements (h = 0.1, height H = 1, section A = 0.01 m^2, or 0.1 m wide in the
// plane) between 1e5 Pa at its top and 0 at its base, K 1e-8, real water, at the kernel's step;
// cut or not at mid-height by a joint of coefficient C. The joint conducts C K / h per area, so
// the column carries K dp A / (H + h / C): nearly the uncut column's flow for an open joint (C 100),
// that of one more element for C = 1, of twice the height for C = 0.1.
TEST_F(PoreContactTransfer, CutColumnCarriesTheFlowOfItsJoint) {
    struct Case {
        bool threeD, cut;
        double C;
    };
    for (const Case& k :
         {Case{true, false, 1}, Case{true, true, 100}, Case{true, true, 1}, Case{true, true, 0.1},
          Case{false, false, 1}, Case{false, true, 100}, Case{false, true, 1}}) {
        const std::string up = k.threeD ? "2" : "1";
        std::string script =
            "dyna.Clear(); dyna.Set('Config_PoreSeepage 1'); dyna.Set('PoreSeepage_Cal 1');"
            "dyna.Set('Mechanic_Cal 0'); dyna.Set('Gravity 0 0 0');"
            "dyna.Set('If_Contact_Transf_PP 1 " +
            std::to_string(k.C) + "');" +
            (k.threeD ? "kelmor.GenBrick3D(0.1, 0.1, 1, 1, 1, 10, 1);"
                      : "kelmor.GenBrick2D(0.1, 1, 1, 10, 1);");
        if (k.cut)
            script += k.threeD ? "kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 0.5, 2);"
                               : "kelmor.SetGroupByCoord(2, -1, 2, 0.5, 2, -1, 1);";
        if (k.cut) script += "kelmor.CrtIFaceByGroup(1, 2); kelmor.UpdateIFaceMesh();";
        script +=
            "kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);"
            "kelmor.SetIModel('linear'); kelmor.SetIMat(1e9, 1e9, 30, 1e5, 1e5);"
            "poresp.SetPropByCoord(1000, 2.2e9, 1, 0.3, [1e-8, 1e-8, 1e-8], 1, -1, 2, -1, 2, -1, 2);";
        const char* axis = k.threeD ? "-1, 2, -1, 2, " : "-1, 2, ";
        script += std::string("poresp.ApplyConditionByCoord('pp', 1e5, [0, 0, 0], ") + axis +
                  (k.threeD ? "0.99, 1.01, false);" : "0.99, 1.01, -1, 1, false);");
        script += std::string("poresp.ApplyConditionByCoord('pp', 0, [0, 0, 0], ") + axis +
                  (k.threeD ? "-0.01, 0.01, false);" : "-0.01, 0.01, -1, 1, false);");
        script += "dyna.TimeStepCorrect(); dyna.Solve(Math.ceil(0.12 / dyna.GetValue('Time_Step')));";
        ASSERT_TRUE(engine.Run(script));
        const int vertical = k.threeD ? 2 : 1;
        double out = 0.0;
        for (const BlockNode* n : Node_Vector)
            if (n->PoreData && n->Coord()[vertical] < 1e-9) out -= n->PoreData->Discharge / 1000.0;
        const double A = k.threeD ? 0.01 : 0.1, h = 0.1;
        const double expected = 1e-8 * 1e5 * A / (1.0 + (k.cut ? h / k.C : 0.0));
        EXPECT_NEAR(out, expected, 0.01 * expected)
            << (k.threeD ? "3-D" : "2-D") << (k.cut ? " cut, C = " : " uncut") << (k.cut ? k.C : 0.0);
        for (const BlockNode* n : Node_Vector)
            EXPECT_TRUE(n->PoreP() >= -1e-9 && n->PoreP() <= 1e5 * (1 + 1e-9)) << n->PoreP();
    }
}

double Heat_Content() {
    double sum = 0.0;
    for (const BlockNode* n : Node_Vector)
        if (n->HeatData && n->NeighborElemCount() > 0)
            sum += n->HeatData->Density * n->HeatData->SpeciHeat * n->NodeVolume * n->HeatData->Temp;
    return sum;
}

// The same stack conducting heat: the lower cube at 100, the upper at 0, conduction inside the
// cubes and across the joint (coefficient 10): both come to 50 while the heat content stays.
TEST_F(PoreContactTransfer, TemperaturesEvenOutAcrossTheJointAndTheHeatStays) {
    ASSERT_TRUE(
        engine.Run("dyna.Set('Config_Heat 1'); dyna.Set('Heat_Cal 1'); dyna.Set('Mechanic_Cal 0');" +
                   kJointedStackScript +
                   "kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);"
                   "kelmor.SetIModel('linear'); kelmor.SetIMat(1e9, 1e9, 30, 1e5, 1e5);"
                   "dyna.Set('If_Contact_Transf_Heat 1 10');"
                   "heatcd.SetPropByGroup(1, 100, 1, 1, 0, 1); heatcd.SetPropByGroup(1, 0, 1, 1, 0, 2);"
                   "dyna.Set('Time_Step 0.01');"));
    RenewElemNodeSpringVectors();
    const double before = Heat_Content();
    ASSERT_GT(before, 0.0);
    ASSERT_TRUE(engine.Run("for (var k = 0; k < 1000; ++k) heatcd.Solver();"));
    EXPECT_NEAR(Heat_Content(), before, 1e-9 * before);
    for (const BlockNode* n : Node_Vector) EXPECT_NEAR(n->HeatData->Temp, 50.0, 0.5) << n->Coord()[2];
    ASSERT_TRUE(engine.Run("dyna.Set('Config_Heat 0'); dyna.Set('Heat_Cal 0');"));
}

}  // namespace
