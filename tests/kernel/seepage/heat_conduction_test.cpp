// Heat conduction in the kernel: set-up and values refuse with their texts while the module is
// off or the input is wrong, conditions reach the nodes their region selects, and the node pass
// renews the thermal strain, counts fixed nodes and stops a run that diverges.
#include "kernel/seepage/heat_conduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../conditions/condition_mesh.h"
#include "../core/kernel_fixture.h"
#include "../core/listed_values.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/value_lists.h"
#include "kernel/mesh_builder.h"

namespace {

const double kAll[2] = {-1e9, 1e9};
const double kNoGrad[3] = {0.0, 0.0, 0.0};

class HeatKernel : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        ASSERT_EQ(SetGlobalValue("Config_Heat 1"), 0);
        // Two unit squares side by side (x 0 to 2), planar.
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 2; ++i) mesh.Node(i, j);
        mesh.Element(ElemType_Quad, {1, 2, 5, 4});
        mesh.Element(ElemType_Quad, {2, 3, 6, 5});
        mesh.Finish();
        testmesh::Link_Face_Neighbours();
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
        host.ClearRecords();
    }
    std::string Messages() const {
        std::string all;
        for (const auto& m : host.Messages()) all += m.text + "|";
        return all;
    }
    static double Get(int node, const char* name) {
        double v = -1.0;
        EXPECT_EQ(GetThermalNodeValue(node, name, &v), 0) << name;
        return v;
    }
    testmesh::MeshBuilder mesh;
};

TEST_F(HeatKernel, WithTheModuleOffEveryFunctionShowsTheTextAndChangesNothing) {
    ASSERT_EQ(SetGlobalValue("Config_Heat 0"), 0);
    Temperature_prop(1, 2, 3, 4, 5, 1);
    Temperature_Apply("temp", 1, kAll, kAll, kAll, kNoGrad, false);
    Temperature_Initial("temp", 1, kAll, kAll, kAll, kNoGrad, false);
    double v = 7.0;
    EXPECT_EQ(GetThermalNodeValue(1, "Temp", &v), -1);
    EXPECT_EQ(SetThermalNodeValue(1, "Temp", 1), -1);
    EXPECT_EQ(v, 7.0);
    std::string expected;
    for (int k = 0; k < 5; ++k) expected += "The heat conduction switch Config_Heat is off!|";
    EXPECT_EQ(Messages(), expected);
    double ratio = 3.0;
    EXPECT_EQ(API_ThermalSolver(&ratio), 0);
    EXPECT_EQ(ratio, 3.0);
}

// A heat run needs the specific heat and the density of every node of a live element: the
// pre-check names the first node without them and passes once they are set.
TEST_F(HeatKernel, PreCheckRefusesNodesWithoutSpecificHeatOrDensity) {
    const kelmor::ModuleRegistry& modules = kelmor::Kernel_Modules();
    ASSERT_NE(modules.PreCheck(kelmor::PreCheckSlot::Heat), nullptr);
    EXPECT_EQ(modules.PreCheck(kelmor::PreCheckSlot::Heat)(), 0);  // the heat calculation is off
    ASSERT_EQ(SetGlobalValue("Heat_Cal 1"), 0);
    EXPECT_EQ(modules.PreCheck(kelmor::PreCheckSlot::Heat)(), -1);
    EXPECT_NE(Messages().find("Error! Node 1 of element 1 has no specific heat or no density"),
              std::string::npos);
    // Density and conduction set on the first square only: node 3 still lacks both.
    const double left[2] = {-0.5, 1.5};
    Temperature_prop(2000, 20, 2, 1000, 3e-5, left, kAll, kAll);
    host.ClearRecords();
    EXPECT_EQ(modules.PreCheck(kelmor::PreCheckSlot::Heat)(), -1);
    EXPECT_NE(Messages().find("Node 3 of element 2"), std::string::npos);
    Temperature_prop(2000, 20, 2, 1000, 3e-5, kAll, kAll, kAll);
    EXPECT_EQ(modules.PreCheck(kelmor::PreCheckSlot::Heat)(), 0);
}

TEST_F(HeatKernel, ValuesByNameAndTheirRefusals) {
    EXPECT_EQ(GetThermalNodeValue(7, "Temp", nullptr), -1);
    EXPECT_EQ(SetThermalNodeValue(1, "HMagVel", 1.0), -1);
    EXPECT_EQ(GetThermalNodeValue(1, "temp", nullptr), -1);
    EXPECT_EQ(
        Messages(),
        "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!|There "
        "is no "
        "heat conduction node value named HMagVel to set! Please check!\nAccepted names: Temp, Temp0, "
        "IfFixTemp, "
        "HeatTransC, SpeciHeat, BulkExpC, Density, HXVel, HYVel, HZVel, FluxBound, SourceBound, "
        "Discharge|There is "
        "no heat conduction node value named temp to get! Please check!\nAccepted names: Temp, Temp0, "
        "IfFixTemp, "
        "HeatTransC, SpeciHeat, BulkExpC, Density, HXVel, HYVel, HZVel, HMagVel, FluxBound, SourceBound, "
        "Discharge|");
    EXPECT_EQ(Get(1, "Density"), -1.0);  // unset
    ASSERT_EQ(SetThermalNodeValue(1, "HXVel", 3.0), 0);
    ASSERT_EQ(SetThermalNodeValue(1, "HYVel", 4.0), 0);
    EXPECT_EQ(Get(1, "HMagVel"), 5.0);
    ASSERT_EQ(SetThermalNodeValue(1, "IfFixTemp", std::nan("")), 0);
    EXPECT_EQ(Get(1, "IfFixTemp"), 1.0);
}

TEST_F(HeatKernel, ConditionsReachTheNodesOfTheirRegion) {
    // Properties by group: a group that no element has selects nothing.
    Temperature_prop(2000, 5, 2, 1000, 1e-5, 3);
    EXPECT_EQ(Get(1, "SpeciHeat"), 0.0);
    Temperature_prop(2000, 5, 2, 1000, 1e-5, 0);
    EXPECT_EQ(Get(1, "SpeciHeat"), 1000.0);
    EXPECT_EQ(Get(1, "Temp0"), 5.0);
    // A wrong type is shown with its own text; an empty region shows nothing.
    Temperature_Apply("Temp", 1, kAll, kAll, kAll, kNoGrad, false);
    const double far[2] = {10, 20};
    Temperature_Apply("Temp", 1, far, far, far, kNoGrad, false);
    Temperature_Initial("heat", 1, kAll, kAll, kAll, kNoGrad, false);
    Temperature_Initial("heat", 1, kAll, kAll, kAll, kNoGrad, true);
    EXPECT_EQ(Messages(),
              "Only \"temp\", \"temp0\", \"flux\" and \"source\" could be fixed. Now the type is\"Temp\"\n|"
              "Only \"temp\"could be initialized. Now the type is\"heat\"\n|"
              "Only \"temp\" could be initialized. Now the type is\"heat\"\n|");
    // Flux on the boundary faces whose centre lies in x <= 0.4: the left edge (length 1), half to
    // each node; the shared face x = 1 is never a boundary face.
    const double left[2] = {-0.5, 0.4};
    Temperature_Apply("flux", 4.0, left, kAll, kAll, kNoGrad, true);
    EXPECT_EQ(Get(1, "FluxBound"), 2.0);
    EXPECT_EQ(Get(4, "FluxBound"), 2.0);
    const double middle[2] = {0.9, 1.1};
    Temperature_Apply("source", 4.0, middle, middle, kAll, kNoGrad, true);
    EXPECT_EQ(Get(2, "SourceBound"), 0.0);
    // A plane with a normal of length 2 selects within 0.0005 of it; a gradient in x.
    const double normal[3] = {2.0, 0.0, 0.0}, origin[3] = {2.0, 0.0, 0.0}, grad[3] = {10.0, 0.0, 0.0};
    Temperature_Apply("temp", 1.0, normal, origin, grad, false);
    EXPECT_EQ(Get(3, "IfFixTemp"), 1.0);
    EXPECT_EQ(Get(3, "Temp"), 21.0);
    EXPECT_EQ(Get(2, "IfFixTemp"), 0.0);
}

TEST_F(HeatKernel, NodePassRenewsTheStrainLeavesFixedNodesOutOfTheRatioAndStopsOnDivergence) {
    Temperature_prop(1000, 0, 1, 100, 1e-4, 0);
    Time_Step = 0.5;
    BlockNode* fixed = Node_Vector[0];
    fixed->HeatData->IfFixTemp = 1;
    fixed->HeatData->Temp = 30.0;
    fixed->HeatData->Discharge = 100.0;  // would heat it
    Node_Vector[1]->HeatData->Discharge = 100.0;
    double ratio = 0.0;
    ASSERT_EQ(API_CalNodeTemperature(&ratio), 0);
    EXPECT_EQ(fixed->HeatData->Temp, 30.0);
    EXPECT_DOUBLE_EQ(fixed->HeatData->ThermStrain, 30.0 * 1e-4);
    // dT = Q dt / c / (V rho): 100 * 0.5 / 100 / (0.5 * 1000) = 1e-3 at the shared node (V two
    // quarters), 2e-3 at the fixed corner (V one quarter).
    EXPECT_DOUBLE_EQ(Node_Vector[1]->HeatData->Temp, 1e-3);
    EXPECT_DOUBLE_EQ(ratio, 1e-3 / 6.0);  // the fixed node does not change, over all six nodes
    EXPECT_EQ(Stop_Cal, 0);
    // A node without specific heat diverges: message, stop, status -1.
    Node_Vector[2]->HeatData->SpeciHeat = 0.0;
    ASSERT_EQ(API_CalNodeTemperature(&ratio), 0);
    EXPECT_TRUE(std::isnan(ratio));
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Cal_Converge_State, -1);
    EXPECT_NE(Messages().find("Out of convergence. Please check time step, material property, et al.\r\n"),
              std::string::npos);
}

// The nodal bound of the heat step is Gershgorin's on the matrix the element pass applies: each
// column of it read back from the pass on a unit temperature at one node, the bound is the least
// 2 C / R over the free nodes (C = SpeciHeat Density NodeVolume, R the absolute row sum); a
// fixed node drops out.
TEST_F(HeatKernel, NodalBoundIsGershgorinOnTheMatrixOfTheElementPass) {
    Temperature_prop(1000, 0, 2, 100, 0, 0);
    const std::size_t n = Node_Vector.size();
    std::vector<double> rows(n, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        for (BlockNode* node : Node_Vector) node->HeatData->Temp = node->HeatData->Discharge = 0.0;
        Node_Vector[j]->HeatData->Temp = 1.0;
        Elem_Heat_Transfer();
        for (std::size_t i = 0; i < n; ++i) rows[i] += std::fabs(Node_Vector[i]->HeatData->Discharge);
    }
    const auto least = [&](std::size_t skip) {
        double step = INFINITY;
        for (std::size_t i = 0; i < n; ++i) {
            if (i == skip) continue;
            const NodeHeatData& h = *Node_Vector[i]->HeatData;
            step = std::fmin(step, 2.0 * h.SpeciHeat * h.Density * Node_Vector[i]->NodeVolume / rows[i]);
        }
        return step;
    };
    const double expected = least(n);
    ASSERT_TRUE(std::isfinite(expected) && expected > 0.0);
    EXPECT_NEAR(Heat_Nodal_Bound_Step(), expected, 1e-12 * expected);
    // The node that gives the bound, fixed, gives none.
    std::size_t worst = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const NodeHeatData& h = *Node_Vector[i]->HeatData;
        if (2.0 * h.SpeciHeat * h.Density * Node_Vector[i]->NodeVolume / rows[i] == expected) worst = i;
    }
    Node_Vector[worst]->HeatData->IfFixTemp = 1;
    EXPECT_NEAR(Heat_Nodal_Bound_Step(), least(worst), 1e-12 * least(worst));
}

// The heat vocabulary of the script reference is the one the node values take.
TEST_F(HeatKernel, TheListedNamesAreTheOnesTheNodeValuesTake) {
    // The unset density (-1) and specific heat (0) of a fresh record are no valid writes.
    Expect_Names_Match_Access(
        Heat_Value_Names(), [](const char* n, double* v) { return GetThermalNodeValue(1, n, v); },
        [](const char* n, double v) { return SetThermalNodeValue(1, n, v); }, {"Density", "SpeciHeat"});
}

}  // namespace
