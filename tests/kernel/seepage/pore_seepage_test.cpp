// Pore seepage in the kernel: the node records follow Config_PoreSeepage, set-up and values
// refuse bad input with their texts and change nothing, the node passes follow their rules, the
// time-table evaluation moves forward only, the element gather gives the same sums on any
// thread count, and a saved state continued gives the run straight on.
#include "kernel/seepage/pore_seepage.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../conditions/condition_mesh.h"
#include "../core/kernel_fixture.h"
#include "../core/listed_values.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/value_lists.h"
#include "kernel/mesh_builder.h"
#include "kernel/seepage/fluid_dyna_bound.h"
#include "kernel/seepage/heat_conduction.h"
#include "kernel/solver/state_files.h"

namespace {

const std::string kConfigText =
    "Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first.";
const double kAll[2] = {-1e9, 1e9};
const double kNoGrad[3] = {0.0, 0.0, 0.0};

class PoreKernel : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        host.ClearRecords();
    }
    // A 2 x 1 x 1 bar of two unit cubes, elastic, with pore seepage (and heat) on.
    void Bar(bool heat = false) {
        ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
        if (heat) {
            ASSERT_EQ(SetGlobalValue("Config_Heat 1"), 0);
        }
        for (int k = 0; k <= 1; ++k)
            for (int j = 0; j <= 1; ++j)
                for (int i = 0; i <= 2; ++i) mesh.Node(i, j, k);
        auto id = [](int i, int j, int k) { return 1 + i + 3 * (j + 2 * k); };
        for (int i = 0; i < 2; ++i)
            mesh.Element(ElemType_Hex, {id(i, 0, 0), id(i + 1, 0, 0), id(i + 1, 1, 0), id(i, 1, 0),
                                        id(i, 0, 1), id(i + 1, 0, 1), id(i + 1, 1, 1), id(i, 1, 1)});
        mesh.Finish();
        testmesh::Link_Face_Neighbours();
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
        const double K[3] = {1e-8, 1e-8, 1e-8};
        Fluid_prop(1000.0, 2e9, 1.0, 0.5, K, 1.0, -1, 3, -1, 2, -1, 2);
    }
    std::string Messages() const {
        std::string all;
        for (const auto& m : host.Messages()) all += m.text + "|";
        return all;
    }
    static double Get(int node, const char* name) {
        double v = -12345.0;
        EXPECT_EQ(GetPoreSeepageNodeValue(node, name, &v), 0) << name;
        return v;
    }
    testmesh::MeshBuilder mesh;
};

TEST_F(PoreKernel, TheSwitchGivesEveryNodeItsRecordAndTakesThemAway) {
    mesh.Node(0, 0, 0);
    mesh.Node(1, 0, 0);
    mesh.Finish();
    for (const BlockNode* n : Node_Vector) EXPECT_EQ(n->PoreData, nullptr);
    ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
    for (const BlockNode* n : Node_Vector) {
        ASSERT_NE(n->PoreData, nullptr);
        const NodePoreData& d = *n->PoreData;
        EXPECT_EQ(d.FDensity, 1000.0);
        EXPECT_EQ(d.FBulk, 2e9);
        EXPECT_EQ(d.Porosity, 0.5);
        EXPECT_EQ(d.KCoeff1, 1e-8);
        EXPECT_EQ(d.BiotM, 2e9);
        EXPECT_EQ(d.LGaa, 0.037255);
        EXPECT_EQ(d.LGSolidDens, 1500.0);
        EXPECT_EQ(d.FDensity0, 0.0);
    }
    Node_Vector[0]->PoreData->Sat = 0.25;
    ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);  // an existing record stays
    EXPECT_EQ(Node_Vector[0]->PoreData->Sat, 0.25);
    ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 0"), 0);
    for (const BlockNode* n : Node_Vector) EXPECT_EQ(n->PoreData, nullptr);
}

// The steady liquid flow of mode 3 divides by each node's reference fluid density: the
// pre-check names the first node without one; the other modes do not need it.
TEST_F(PoreKernel, ModeThreePreCheckNamesANodeWithoutReferenceDensity) {
    Bar();
    const kelmor::ModuleRegistry& modules = kelmor::Kernel_Modules();
    ASSERT_EQ(SetGlobalValue("PoreSeepage_Cal 1"), 0);
    EXPECT_EQ(modules.PreCheck(kelmor::PreCheckSlot::PoreSeepage)(), 0);  // mode 1
    ASSERT_EQ(SetGlobalValue("Seepage_Mode 3"), 0);
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->PoreData->FDensity0 = n->Id == 5 ? 0.0 : 1000.0;
    EXPECT_EQ(modules.PreCheck(kelmor::PreCheckSlot::PoreSeepage)(), -1);
    EXPECT_NE(Messages().find("Error! Node 5 of element 1 has no reference fluid density (FDensity0)"),
              std::string::npos);
    Node_List.first->Next->Next->Next->Next->PoreData->FDensity0 = 1000.0;
    EXPECT_EQ(modules.PreCheck(kelmor::PreCheckSlot::PoreSeepage)(), 0);
}

TEST_F(PoreKernel, KeywordsOutsideTheirRangeAreRefusedAndKept) {
    EXPECT_EQ(SetGlobalValue("Seepage_Mode 5"), -1);
    EXPECT_EQ(Seepage_Mode, 1);
    EXPECT_NE(Messages().find(
                  "\"Seepage_"
                  "Mode\"只能为1（瞬态可压缩液体）、2（瞬态可压缩气体）、3（液体稳态流）、4（浆液扩散）。"),
              std::string::npos)
        << Messages();
    // The absorbance switch needs a positive capacity c1 and time constant c2.
    EXPECT_EQ(SetGlobalValue("If_Cal_AbsorbErosion 1 1 0 5 0.5 0.5 -1 1"), -1);
    EXPECT_EQ(If_Cal_AbsorbErosion, 0);
    EXPECT_EQ(SetGlobalValue("If_Cal_AbsorbErosion 1 1 0.2 5 0.5 0.5 -1 1"), 0);
    EXPECT_EQ(If_Cal_AbsorbErosion, 1);
    EXPECT_EQ(SetGlobalValue("If_Cal_AbsorbErosion 0"), 0);
}

TEST_F(PoreKernel, SetUpWithTheModuleOffShowsTheTextAndChangesNothing) {
    Bar();
    ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 0"), 0);
    host.ClearRecords();
    const double K[3] = {1, 1, 1}, dir[3] = {0, 0, 1};
    Fluid_prop(1, 1, 1, 0.5, K, 1, -1, 3, -1, 2, -1, 2);
    Fluid_Apply("pp", 1, kAll, kAll, kAll, kNoGrad, false);
    Fluid_Initial("pp", 1, kAll, kAll, kAll, kNoGrad, false);
    EXPECT_EQ(Fluid_Bound_Apply("pp", 1, kNoGrad, dir, 0.5), 0);
    double v = 7.0;
    EXPECT_EQ(GetPoreSeepageNodeValue(1, "Sat", &v), -1);
    EXPECT_EQ(v, 7.0);
    EXPECT_EQ(Messages(), kConfigText + "|" + kConfigText + "|" + kConfigText + "|" + kConfigText + "|" +
                              kConfigText + "|");
    double ratio = 3.0;
    EXPECT_EQ(API_PoreSeepageSolver(&ratio), 0);
    EXPECT_EQ(ratio, 3.0);
}

TEST_F(PoreKernel, BiotCoefficientMustLieBetweenThreeNOverTwoPlusNAndOne) {
    Bar();
    const double K[3] = {2e-8, 2e-8, 2e-8};
    struct Case {
        double biot;
        bool taken;
    };
    for (const Case c : {Case{0.6, true}, Case{0.59, false}, Case{1.01, false}, Case{1.0, true}}) {
        host.ClearRecords();
        Fluid_prop(1000.0, 2e9, 0.5, 0.5, K, c.biot, -1, 3, -1, 2, -1, 2);
        EXPECT_EQ(Get(1, "BiotC") == c.biot, c.taken) << c.biot;
        EXPECT_EQ(Messages(),
                  c.taken ? "" : "Error. Biot coefficient should be between in (3n)/(2+n) and 1.|");
    }
    // BiotM = bulk / ((a - n) (1 - a) bulk / Ks + n) with the element's bulk modulus Ks.
    Fluid_prop(1000.0, 2e9, 0.5, 0.5, K, 0.8, -1, 3, -1, 2, -1, 2);
    const double Ks = 1e9 / (3.0 * 0.5);
    EXPECT_DOUBLE_EQ(Get(1, "BiotM"), 2e9 / ((0.8 - 0.5) * 0.2 * 2e9 / Ks + 0.5));
    EXPECT_EQ(Elem_Vector[0]->MatCold().KCoeff[1], 2e-8);
}

TEST_F(PoreKernel, SinglePropertiesByName) {
    Bar();
    const double Ks = 1e9 / 1.5;
    Fluid_prop_single("Porosity", 0.4, 1.0);  // group 0 has no element: nothing changes
    EXPECT_EQ(Get(1, "Porosity"), 0.5);
    Elem_Vector[0]->Group = Elem_Vector[1]->Group = 1;
    Fluid_prop_single("Porosity", 0.4, 1.0);
    EXPECT_EQ(Get(1, "Porosity0"), 0.4);
    EXPECT_DOUBLE_EQ(Get(1, "BiotM"), 2e9 / 0.4);  // with BiotC 1 the skeleton term vanishes
    Fluid_prop_single("BiotCoeff", 0.9, 1.0);
    EXPECT_DOUBLE_EQ(Get(1, "BiotM"), 2e9 / ((0.9 - 0.4) * 0.1 * 2e9 / Ks + 0.4));
    Fluid_prop_single("FBulk", 1e9, -1, 3, -1, 2, -1, 2);
    EXPECT_DOUBLE_EQ(Get(1, "BiotM"), 1e9 / ((0.9 - 0.4) * 0.1 * 1e9 / Ks + 0.4));
    Fluid_prop_single("KCoeff3", 5e-9, -1, 3, -1, 2, -1, 2);
    EXPECT_EQ(Get(1, "KCoeff3"), 5e-9);
    EXPECT_EQ(Elem_Vector[1]->MatCold().KCoeff[2], 5e-9);
    host.ClearRecords();
    Fluid_prop_single("Permeability", 1.0, -1, 3, -1, 2, -1, 2);
    EXPECT_EQ(Messages(), "渗流性质单独施加，没有Permeability这样的材料性质!|");
    EXPECT_EQ(Get(1, "FBulk"), 1e9);
    EXPECT_EQ(Elem_Vector[0]->MatCold().KCoeff[0], 1e-8);
}

// By box and group range an element takes part when its centroid lies in the box and its group
// in the range; all its nodes take the value.
TEST_F(PoreKernel, PropertiesByBoxAndGroupRange) {
    Bar();
    Elem_Vector[0]->Group = 1;
    Elem_Vector[1]->Group = 2;
    const double x[2] = {-1, 1}, wide[2] = {-1, 3}, y[2] = {-1, 2}, z[2] = {-1, 2};
    Fluid_prop_single("Porosity", 0.3, x, y, z, 1, 2);  // element 1 only: its centroid is in the box
    EXPECT_EQ(Get(1, "Porosity0"), 0.3);
    EXPECT_EQ(Get(2, "Porosity0"), 0.3);
    EXPECT_EQ(Get(3, "Porosity0"), 0.5);
    Fluid_prop_single("Porosity", 0.2, wide, y, z, 2, 2);  // element 2 only: by its group
    EXPECT_EQ(Get(1, "Porosity0"), 0.3);
    EXPECT_EQ(Get(2, "Porosity0"), 0.2);
    EXPECT_EQ(Get(3, "Porosity0"), 0.2);
    const double K[3] = {1e-8, 1e-8, 1e-8};
    Fluid_prop(900.0, 2e9, 1.0, 0.5, K, 1.0, wide, y, z, 1, 1);
    EXPECT_EQ(Get(1, "FDensity"), 900.0);
    EXPECT_EQ(Get(3, "FDensity"), 1000.0);
    Fluid_prop(800.0, 2e9, 1.0, 0.5, K, 1.0, 2.0);  // by group alone
    EXPECT_EQ(Get(3, "FDensity"), 800.0);
    EXPECT_EQ(Get(1, "FDensity"), 900.0);
}

TEST_F(PoreKernel, ConditionsByRegionAndOnFacesByDirection) {
    Bar();
    // A negative pressure by region is stored as 0; a wrong type changes nothing.
    Fluid_Apply("pp", -5.0, kAll, kAll, kAll, kNoGrad, false);
    EXPECT_EQ(Get(1, "IfFixPP"), 1.0);
    EXPECT_EQ(Get(1, "FixedPP"), 0.0);
    host.ClearRecords();
    Fluid_Apply("head", 5.0, kAll, kAll, kAll, kNoGrad, false);
    EXPECT_EQ(Messages(), "Only \"pp\", \"flux\" \"source\" could be fixed. Now the type is \"head\"|");
    EXPECT_EQ(Get(1, "FixedPP"), 0.0);
    // An empty region reports nothing, also for a wrong type.
    const double far[2] = {50, 60};
    host.ClearRecords();
    Fluid_Apply("head", 5.0, far, far, far, kNoGrad, false);
    Fluid_Initial("head", 5.0, far, far, far, kNoGrad, false);
    EXPECT_EQ(Messages(), "");
    // Flux by box adds value times area share once per face through which a node is reached: the
    // corner node (0, 0, 0) lies on three faces of one element, a share of 1/4 each.
    Fluid_Apply("flux", 2.0, kAll, kAll, kAll, kNoGrad, false);
    EXPECT_DOUBLE_EQ(Get(1, "FluxBound"), 3 * 2.0 * 0.25);
    EXPECT_EQ(Get(1, "IfFixPP"), 0.0);
    // Initial pressure with a gradient, clamped at 0.
    const double grad[3] = {-10.0, 0.0, 0.0};
    Fluid_Initial("pp", 15.0, kAll, kAll, kAll, grad, false);
    EXPECT_EQ(Node_Vector[0]->PoreP(), 15.0);
    EXPECT_EQ(Node_Vector[1]->PoreP(), 5.0);
    EXPECT_EQ(Node_Vector[2]->PoreP(), 0.0);
    // Faces by direction: a zero direction is refused; (0, 0, 2) with tol 0.99 takes the top.
    double zero[3] = {0.0, 0.0, 0.0};
    host.ClearRecords();
    EXPECT_EQ(Fluid_Bound_Apply("source", 1.0, kNoGrad, zero, 0.99), -1);
    EXPECT_EQ(Messages(), "Error! The direction of the boundary faces must not be zero.|");
    double up[3] = {0.0, 0.0, 2.0};
    EXPECT_EQ(Fluid_Bound_Apply("source", 3.0, kNoGrad, up, 0.99), 0);
    EXPECT_EQ(up[2], 2.0);  // the caller's direction stays as it was
    for (const BlockNode* n : Node_Vector)
        EXPECT_EQ(Get(n->Id, "SourceBound"), n->Coord()[2] == 1.0 ? 3.0 : 0.0);
}

TEST_F(PoreKernel, NodeValuesCheckConfigurationNodeAndNameInThisOrder) {
    Bar();
    host.ClearRecords();
    double v = 9.0;
    EXPECT_EQ(GetPoreSeepageNodeValue(0, "Sat", &v), -1);
    EXPECT_EQ(GetPoreSeepageNodeValue(13, "nothing", &v), -1);
    EXPECT_EQ(GetPoreSeepageNodeValue(1, "nothing", &v), -1);
    EXPECT_EQ(SetPoreSeepageNodeValue(1, "Mass", 1.0), -1);
    EXPECT_EQ(v, 9.0);
    const std::string readable =
        "FDensity, FBulk, Porosity, Porosity0, Sat, KCoeff1, KCoeff2, KCoeff3, BiotM, BiotC, "
        "Discharge, FluxBound, SourceBound, IfFixPP, FixedPP, PoreP, FXVel, FYVel, FZVel, "
        "FMagVel, SatDurTime, LGaa, LGbb, LGSolidDens, LGKlinFactor, Mass, AdsorbDens, "
        "AdsorbMass";
    const std::string settable =
        "FDensity, FBulk, Porosity, Sat, BiotM, BiotC, Discharge, FluxBound, SourceBound, "
        "IfFixPP, FixedPP, PoreP, FXVel, FYVel, FZVel, LGaa, LGbb, LGSolidDens, LGKlinFactor";
    EXPECT_EQ(
        Messages(),
        "错误! 当前节点号超出了节点总数或小于1!  请检查!|错误! 当前节点号超出了节点总数或小于1!  请检查!|"
        "不包含nothing这样的孔隙渗流节点信息供输出!请检查!\n可用的名称：" +
            readable + "|不包含Mass这样的孔隙渗流节点信息供设置!请检查!\n可用的名称：" + settable + "|");
    // Every name the refusals list is one the node takes.
    for (const auto& [list, set] : {std::pair{readable, false}, std::pair{settable, true}}) {
        std::stringstream names(list);
        for (std::string name; std::getline(names, name, ',');) {
            name.erase(0, name.find_first_not_of(' '));
            double value = 0.0;
            ASSERT_EQ(GetPoreSeepageNodeValue(1, name.c_str(), &value), 0) << name;
            if (set) {
                EXPECT_EQ(SetPoreSeepageNodeValue(1, name.c_str(), value), 0) << name;
            }
        }
    }
    ASSERT_EQ(SetPoreSeepageNodeValue(1, "IfFixPP", 0.5), 0);
    EXPECT_EQ(Get(1, "IfFixPP"), 1.0);
    // The saturation is written as given, above 1 as well; a value that is no number is refused.
    ASSERT_EQ(SetPoreSeepageNodeValue(1, "Sat", 1.5), 0);
    EXPECT_EQ(Get(1, "Sat"), 1.5);
    ASSERT_EQ(SetPoreSeepageNodeValue(1, "Sat", 1.0), 0);
    EXPECT_EQ(SetPoreSeepageNodeValue(1, "Sat", std::nan("")), -1);
    EXPECT_EQ(Get(1, "Sat"), 1.0);
    // The fluid mass: n rho V s with V = 1/8 of one cube.
    EXPECT_DOUBLE_EQ(Get(1, "Mass"), 0.5 * 1000.0 * 0.125 * 1.0);
    ASSERT_EQ(SetPoreSeepageNodeValue(1, "Porosity", 0.25), 0);
    EXPECT_EQ(Get(1, "Porosity0"), 0.25);
    // KCoeff reads the stored value in mode 1 and the Klinkenberg-corrected one in mode 2.
    ASSERT_EQ(SetPoreSeepageNodeValue(1, "PoreP", 2e5), 0);
    ASSERT_EQ(SetPoreSeepageNodeValue(1, "LGKlinFactor", 1e5), 0);
    EXPECT_EQ(Get(1, "KCoeff1"), 1e-8);
    ASSERT_EQ(SetGlobalValue("Seepage_Mode 2"), 0);
    EXPECT_DOUBLE_EQ(Get(1, "KCoeff1"), 1e-8 * 1.5);
    ASSERT_EQ(SetGlobalValue("Seepage_Mode 1"), 0);
}

TEST_F(PoreKernel, LiquidNodePassRules) {
    Bar();
    Time_Step = 1e-3;
    BlockNode* fixed0 = Node_Vector[0];
    BlockNode* fixedP = Node_Vector[1];
    BlockNode* dry = Node_Vector[2];
    fixed0->PoreData->Sat = 0.3;
    fixed0->PoreData->IfFixPP = 1;
    fixed0->PoreData->FixedPP = 0.0;
    fixedP->PoreData->Sat = 0.3;
    fixedP->PoreData->IfFixPP = 1;
    fixedP->PoreData->FixedPP = 10.0;
    dry->PoreData->Sat = 0.3;
    dry->PoreP() = 50.0;
    double ratio = -1.0;
    ASSERT_EQ(API_PoreSeepageCalNodeSatAndPresLiquid(&ratio), 0);
    EXPECT_EQ(fixed0->PoreData->Sat, 0.3);
    EXPECT_EQ(fixed0->PoreP(), 0.0);
    EXPECT_EQ(fixedP->PoreData->Sat, 1.0);
    EXPECT_EQ(fixedP->PoreP(), 10.0);
    EXPECT_EQ(dry->PoreP(), 0.0);  // unsaturated and free: no pressure
    EXPECT_EQ(ratio, 0.0);         // no pressure change over a pressure sum of 10
    // The height cap holds a node with a source below h |g| rho.
    ASSERT_EQ(SetGlobalValue("Flow_Bound_Height_Limit 2"), 0);
    BlockNode* fed = Node_Vector[3];
    fed->PoreData->SourceBound = 1.0;
    for (int k = 0; k < 20; ++k) PoreSP_Node_Liquid();
    EXPECT_NEAR(fed->PoreP(), 2.0 * 9.8 * 1000.0, 1e-6);
    EXPECT_EQ(SetGlobalValue("Flow_Bound_Height_Limit -1"), 0);
}

TEST_F(PoreKernel, GasPassKeepsAZeroPressureAtZero) {
    Bar();
    Time_Step = 1e-3;
    ASSERT_EQ(SetGlobalValue("Seepage_Mode 2"), 0);
    Node_Vector[0]->PoreData->Discharge = -5.0;  // gas flows in
    double ratio = -1.0;
    ASSERT_EQ(API_PoreSeepageCalNodePressGas(&ratio), 0);
    EXPECT_EQ(Node_Vector[0]->PoreP(), 0.0);
    EXPECT_GT(Node_Vector[0]->PoreData->FDensity, 1000.0);
    EXPECT_EQ(Node_Vector[0]->PoreData->Discharge, 0.0);
    ASSERT_EQ(SetGlobalValue("Seepage_Mode 1"), 0);
}

TEST_F(PoreKernel, TimeTableFindsItsIntervalForwardOnly) {
    FluidDynaBound b;
    b.TimeTable = {{0, 0}, {10, 100}, {20, 50}};
    double v = -1.0;
    EXPECT_TRUE(Dyna_Bound_Value(b, 2.5, &v));
    EXPECT_EQ(v, 25.0);
    EXPECT_TRUE(Dyna_Bound_Value(b, 15.0, &v));
    EXPECT_EQ(v, 75.0);
    EXPECT_EQ(b.CurRow, 1);
    v = -1.0;
    EXPECT_FALSE(Dyna_Bound_Value(b, 5.0, &v));  // the cursor never moves back
    EXPECT_FALSE(Dyna_Bound_Value(b, 20.0, &v));
    EXPECT_FALSE(Dyna_Bound_Value(b, -1.0, &v));
    EXPECT_EQ(v, -1.0);
    EXPECT_EQ(b.CurRow, 1);
    FluidDynaBound equal;
    equal.TimeTable = {{3, 1}, {3, 2}};
    EXPECT_FALSE(Dyna_Bound_Value(equal, 3.0, &v));
}

TEST_F(PoreKernel, TimeTableCreatorsRefuseAndSelectTheirTargets) {
    Bar();
    const double x[2] = {-1, 3}, y[2] = {-1, 2}, z[2] = {-1, 2};
    host.ClearRecords();
    EXPECT_EQ(Fluid_Dyna_Apply_By_Coord(4, {0, 1}, {0, 1}, kNoGrad, false, x, y, z), -1);
    EXPECT_EQ(Fluid_Dyna_Apply_By_Coord(1, {0, 1, 2}, {0, 1}, kNoGrad, false, x, y, z), -1);
    EXPECT_TRUE(PoreDynaBoundList.empty());
    EXPECT_EQ(Messages(),
              "Only pressure (itype = 1), boundary flux (itype = 2), point source (itype = 3) can be fixed, "
              "now the "
              "type is 4\n|Error! The value column of the time table is shorter than its time column.\n|");
    // Pressure: each of the 12 nodes once. Flux without the boundary flag: every face of both
    // elements (the shared face twice); with it, the 10 free faces.
    ASSERT_EQ(Fluid_Dyna_Apply_By_Coord(1, {0, 1}, {0, 1}, kNoGrad, false, x, y, z), 0);
    EXPECT_EQ(PoreDynaBoundList.back().ElemList.size(), 12u);
    ASSERT_EQ(Fluid_Dyna_Apply_By_Coord(2, {0, 1}, {0, 1}, kNoGrad, false, x, y, z), 0);
    EXPECT_EQ(PoreDynaBoundList.back().ElemList.size(), 12u);
    ASSERT_EQ(Fluid_Dyna_Apply_By_Coord(2, {0, 1}, {0, 1}, kNoGrad, true, x, y, z), 0);
    EXPECT_EQ(PoreDynaBoundList.back().ElemList.size(), 10u);
    // A pressure table with gradient -9800 in z: 0 at z >= 0 after the clamp, applied at once.
    PoreDynaBoundList.clear();
    const double grad[3] = {0.0, 0.0, -9800.0};
    ASSERT_EQ(Fluid_Dyna_Apply_By_Coord(1, {0, 10}, {9800, 9800}, grad, false, x, y, z), 0);
    Time_Now = 1.0;
    ASSERT_EQ(API_PoreSeepageCalDynaBound(), 0);
    for (const BlockNode* n : Node_Vector) {
        EXPECT_EQ(n->PoreP(), n->Coord()[2] == 0.0 ? 9800.0 : 0.0);
        EXPECT_EQ(n->PoreData->IfFixPP, 1);
    }
    // Clear-all empties them with the model they name.
    ASSERT_FALSE(PoreDynaBoundList.empty());
    delete_all_dynamic_memory();
    EXPECT_TRUE(PoreDynaBoundList.empty());
}

// The edge form of the planar Darcy pass on a triangle under a linear pressure gives Darcy's
// velocity -k (grad p - rho g) at its nodes, and the nodes the mass flows of the sub-cell pass.
TEST_F(PoreKernel, TriangleEdgeDarcyGivesDarcysVelocityAndTheSubCellFlows) {
    ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
    mesh.Node(0, 0);
    mesh.Node(2, 0);
    mesh.Node(0.5, 1.5);
    mesh.Element(ElemType_Triangle, {1, 2, 3});
    mesh.Finish();
    testmesh::Link_Face_Neighbours();
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    const double K[3] = {1e-9, 1e-9, 1e-9};
    Fluid_prop(1000.0, 2e9, 1.0, 0.5, K, 1.0, -1, 3, -1, 2, -1, 1);
    const double saved[3] = {Gravity[0], Gravity[1], Gravity[2]};
    Gravity[0] = 0.0;
    Gravity[1] = -9.8;
    Gravity[2] = 0.0;
    const double a[2] = {3e4, -1e4};
    for (BlockNode* n : Node_Vector) n->PoreP() = 2e5 + a[0] * n->Coord()[0] + a[1] * n->Coord()[1];
    auto Gather = [](bool edge) {
        for (BlockNode* n : Node_Vector)
            n->PoreData->Discharge = n->PoreData->FXVel = n->PoreData->FYVel = n->PoreData->FZVel = 0.0;
        if (edge)
            PoreSP_Elem_Darcy_Tri_Edge(Elem_Vector[0]);
        else
            PoreSP_Elem_Darcy();
        std::vector<double> out;
        for (const BlockNode* n : Node_Vector)
            out.insert(out.end(), {n->PoreData->Discharge, n->PoreData->FXVel, n->PoreData->FYVel});
        return out;
    };
    const std::vector<double> edge = Gather(true), cells = Gather(false);
    Gravity[0] = saved[0];
    Gravity[1] = saved[1];
    Gravity[2] = saved[2];
    const double vx = -1e-9 * a[0], vy = -1e-9 * (a[1] + 1000.0 * 9.8);
    double total = 0.0, scale = 0.0;
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_NEAR(edge[3 * j + 1], vx, 1e-12 * std::fabs(vx)) << j;
        EXPECT_NEAR(edge[3 * j + 2], vy, 1e-12 * std::fabs(vy)) << j;
        EXPECT_NEAR(edge[3 * j], cells[3 * j], 1e-12 * std::fabs(cells[3 * j])) << j;
        total += edge[3 * j];
        scale += std::fabs(edge[3 * j]);
    }
    ASSERT_GT(scale, 0.0);
    EXPECT_NEAR(total, 0.0, 1e-12 * scale);  // the element only moves fluid between its nodes
}

// The Darcy pass on one thread and on three gives the same node sums, bit for bit.
TEST_F(PoreKernel, DarcyAndHeatSumsDoNotDependOnTheThreadCount) {
    Bar(true);
    const double all[2] = {-1e9, 1e9};
    Temperature_prop(2000.0, 0.0, 2.0, 1000.0, 0.0, all, all, all);
    for (BlockNode* n : Node_Vector) {
        n->PoreP() = 1e4 * std::sin(1.0 + n->Coord()[0] * 3.1 + n->Coord()[1] * 0.7 + n->Coord()[2] * 1.3);
        n->HeatData->Temp = std::cos(n->Coord()[0] * 2.3 + n->Coord()[2]);
    }
    std::vector<double> sums[2];
    const int saved = omp_get_max_threads();
    for (int pass = 0; pass < 2; ++pass) {
        omp_set_num_threads(pass == 0 ? 1 : 3);
        for (BlockNode* n : Node_Vector) n->PoreData->Discharge = n->HeatData->Discharge = 0.0;
        PoreSP_Elem_Darcy();
        Elem_Heat_Transfer();
        for (const BlockNode* n : Node_Vector) {
            sums[pass].push_back(n->PoreData->Discharge);
            sums[pass].push_back(n->PoreData->FXVel);
            sums[pass].push_back(n->HeatData->Discharge);
            sums[pass].push_back(n->HeatData->HZVel);
            n->PoreData->FXVel = 0.0;
            n->HeatData->HZVel = 0.0;
        }
    }
    omp_set_num_threads(saved);
    EXPECT_EQ(sums[0], sums[1]);
    double total = 0.0;
    for (const BlockNode* n : Node_Vector) total += n->PoreData->Discharge;
    EXPECT_NEAR(total, 0.0, 1e-12);  // what one node gains another loses
}

// With seepage and heat on, a restored state gives back every pore and heat field of the file
// exactly. The file carries neither the averaged increments of the pore node pass nor the
// gathered heat flow, so the continued run follows the run straight on within 5 %, not exactly.
TEST_F(PoreKernel, ASavedStateComesBackExactly) {
    Bar(true);
    ASSERT_EQ(SetGlobalValue("PoreSeepage_Cal 1"), 0);
    ASSERT_EQ(SetGlobalValue("Heat_Cal 1"), 0);
    const double all[2] = {-1e9, 1e9}, left[2] = {-0.1, 0.1};
    Temperature_prop(2000.0, 0.0, 2.0, 1000.0, 0.0, all, all, all);
    Fluid_Apply("pp", 1e5, left, all, all, kNoGrad, false);
    Temperature_Apply("temp", 100.0, left, all, all, kNoGrad, false);
    Time_Step = 1e-3;
    const int saved = omp_get_max_threads();
    omp_set_num_threads(1);
    auto run = [](int n) {
        for (int k = 0; k < n; ++k) {
            PoreSeepage_Cal_Step();
            Thermal_Cal_Step();
        }
    };
    auto state = [] {
        std::vector<double> s;
        for (const BlockNode* n : Node_Vector) {
            s.push_back(n->PoreP());
            s.push_back(n->PoreData->Sat);
            s.push_back(n->PoreData->FXVel);
            s.push_back(n->HeatData->Temp);
            s.push_back(n->HeatData->HXVel);
        }
        return s;
    };
    run(30);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tovrix_pore_" + std::to_string(::getpid()) + ".sav"))
            .string();
    ASSERT_EQ(save(path.c_str()), 0) << Messages();
    const std::vector<double> atSave = state();
    run(40);
    const std::vector<double> straight = state();
    ASSERT_NE(straight, atSave);
    ASSERT_EQ(restore(path.c_str()), 0) << Messages();
    EXPECT_EQ(state(), atSave);
    run(40);
    const std::vector<double> continued = state();
    ASSERT_EQ(continued.size(), straight.size());
    for (std::size_t i = 0; i < straight.size(); ++i)
        EXPECT_NEAR(continued[i], straight[i], 0.05 * std::fabs(straight[i]) + 1e-12) << i;
    std::filesystem::remove(path);
    omp_set_num_threads(saved);
}

// The file carries no switches: a dump saved with pore seepage and heat on does not fit a model
// with either off (nor the other way round), and is refused with the model as it was.
TEST_F(PoreKernel, ADumpOfOtherSwitchesIsRefused) {
    Bar(true);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tovrix_pore_sw_" + std::to_string(::getpid()) + ".sav"))
            .string();
    ASSERT_EQ(save(path.c_str()), 0);
    for (const char* off : {"Config_Heat 0", "Config_PoreSeepage 0"}) {
        ASSERT_EQ(SetGlobalValue(off), 0);
        for (BlockNode* n : Node_Vector) n->Coord()[0] += 0.5;
        host.ClearRecords();
        EXPECT_EQ(restore(path.c_str()), -1) << off;
        EXPECT_NE(Messages().find("与当前模型不符"), std::string::npos) << Messages();
        for (const BlockNode* n : Node_Vector) EXPECT_EQ(n->Coord()[0], n->Coord0[0] + 0.5) << off;
        for (BlockNode* n : Node_Vector) n->Coord()[0] -= 0.5;
    }
    std::filesystem::remove(path);
}

// The pore vocabulary of the script reference is the one the node values take.
TEST_F(PoreKernel, TheListedNamesAreTheOnesTheNodeValuesTake) {
    Bar();
    Expect_Names_Match_Access(
        Pore_Value_Names(), [](const char* n, double* v) { return GetPoreSeepageNodeValue(1, n, v); },
        [](const char* n, double v) { return SetPoreSeepageNodeValue(1, n, v); });
}

}  // namespace
