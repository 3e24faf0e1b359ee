// Fluid transfer across an interface: two unit cubes stacked and jointed, the lower one under
// 1e5 Pa, the upper one at 0, flow inside the blocks by Darcy and across the joint by contact
// transfer (2 s, some hundred times the slowest time constant). The pressures even out to their
// mean while the total fluid content, the sum over the nodes of Sat n V, stays constant to 1e-9
// relative. The same stack conducting heat evens its temperatures and keeps its heat content.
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
        if (n->PoreData && n->NeighborElemCount > 0)
            sum += n->PoreData->Sat * n->PoreData->Porosity * n->NodeVolume;
    return sum;
}

class PoreContactTransfer : public BindingTest {};

TEST_F(PoreContactTransfer, PressuresEvenOutAndTheFluidContentStays) {
    ASSERT_TRUE(engine.Run(
        "dyna.Set('Config_PoreSeepage 1'); dyna.Set('PoreSeepage_Cal 1');"
        "dyna.Set('Mechanic_Cal 0'); dyna.Set('Gravity 0 0 0');"
        // The transfer's mass flow carries no density (the node pass divides by it): a
        // coefficient of 1000 makes it a water flow on Darcy's scale.
        "dyna.Set('If_Contact_Transf_PP 1 1000');" +
        kJointedStackScript +
        "kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);"
        "kelmor.SetIModel('linear'); kelmor.SetIMat(1e9, 1e9, 30, 1e5, 1e5);"
        "poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-8, 1e-8, 1e-8], 1, -1, 2, -1, 2, -1, 3);"
        // The lower block: p = Kf (Sat - 1).
        "poresp.InitConditionByCoordAndGroup('pp', 1e5, [0], -1, 2, -1, 2, -1, 3, 1, 1, false);"
        "poresp.InitConditionByCoordAndGroup('sat', 1 + 1e5 / 2e9, [0], -1, 2, -1, 2, -1, 3, 1, 1, false);"
        "dyna.Set('Time_Step 1e-3');"));
    ASSERT_GT(Total_Spring_Num, 0);
    ASSERT_EQ(Contact_Transf_PP_Coeff, 1000.0);
    RenewElemNodeSpringVectors();
    int joined = 0;
    for (const ContactSpring* s : Spring_Vector) joined += s->Active == 1 && s->InContact == 1;
    ASSERT_GT(joined, 0) << "the joint's springs are in contact";
    const double before = Fluid_Content();
    ASSERT_TRUE(engine.Run("for (var k = 0; k < 2000; ++k) poresp.Solver();"));
    const double after = Fluid_Content();
    EXPECT_NEAR(after, before, 1e-9 * before);
    // The mean of the two blocks' pressures, 5e4 Pa, everywhere within 1 %.
    for (const BlockNode* n : Node_Vector) EXPECT_NEAR(n->PoreP, 5e4, 500.0) << n->Coord[2];
}

double Heat_Content() {
    double sum = 0.0;
    for (const BlockNode* n : Node_Vector)
        if (n->HeatData && n->NeighborElemCount > 0)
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
    for (const BlockNode* n : Node_Vector) EXPECT_NEAR(n->HeatData->Temp, 50.0, 0.5) << n->Coord[2];
    ASSERT_TRUE(engine.Run("dyna.Set('Config_Heat 0'); dyna.Set('Heat_Cal 0');"));
}

}  // namespace
