/*
 * Exercises the checks that refuse a run whose model is not ready: elements, springs, particles
 * and bars with unset values, or with a material model that lacks its record. The fixture binds
 * the kernel in Chinese and builds a two-element mesh, and a test then spoils one thing, calls a
 * check and compares its return value, the one message shown and often Stop_Cal. These are
 * process-wide globals, so messages and Stop_Cal are cleared between rounds wherever an earlier
 * refusal could satisfy a later expectation. The last test goes through step() to show that a
 * refusal comes before the first cycle.
 */
#include "kernel/blocks/pre_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/material_records.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/user_law.h"
#include "kernel/mesh_builder.h"
#include "kernel/solver/solve_drivers.h"

namespace {

// Tests write globals such as If_Cal_Rayleigh, Mechanic_Cal and If_Cal_EE_Contact and do not put
// them back themselves; restoring is left to this fixture. The saved hook is a member initialised
// at construction, so it is read before a test body can replace it.
class PreCheck : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        // Swallows whatever Bind prints. The capture has to be ended by GetCapturedStdout before
        // another one starts, because gtest allows a single stdout capture at a time.
        testing::internal::CaptureStdout();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        testing::internal::GetCapturedStdout();
        ResetSettingsToLoad();
        // Cleared last, so that nothing recorded during set-up counts as a message of the test;
        // Shown expects at most one.
        host.ClearRecords();
    }
    void TearDown() override {
        kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::StaRock_Joint_Record_Set>(staRockRecordSet);
        FreshKernel::TearDown();
        ResetSettingsToLoad();
    }

    // The statistical rock-mass module's hook, put back after a test replaced it.
    const kelmor::HookFn<kelmor::Hook::StaRock_Joint_Record_Set> staRockRecordSet =
        kelmor::Kernel_Modules().GetHook<kelmor::Hook::StaRock_Joint_Record_Set>();

    // Two linear elastic elements, ids 1 and 2, in group 3 (a wedge split in two tetrahedra).
    void TwoElements(int32_t type = ElemType_Tet) {
        // Nodes are numbered from 1 in the order they are added, and the element lists use those
        // numbers. The two tetrahedra share face 2-3-4 and the two triangles share edge 2-3. The
        // second triangle is listed 2, 4, 3 so that it winds counterclockwise like the first.
        if (type == ElemType_Tet) {
            mesh.Node(0, 0, 0);
            mesh.Node(1, 0, 0);
            mesh.Node(0, 1, 0);
            mesh.Node(0, 0, 1);
            mesh.Node(1, 1, 1);
            first = mesh.Element(ElemType_Tet, {1, 2, 3, 4});
            second = mesh.Element(ElemType_Tet, {2, 3, 4, 5});
        } else {
            mesh.Node(0, 0);
            mesh.Node(1, 0);
            mesh.Node(0, 1);
            mesh.Node(1, 1);
            first = mesh.Element(ElemType_Triangle, {1, 2, 3});
            second = mesh.Element(ElemType_Triangle, {2, 4, 3});
        }
        mesh.Finish();
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
        // Strengths and group are filled here by hand. The checks also read Bulk and Shear, which
        // this loop does not set, so they must already hold usable values from the calls before
        // it. Group 3 is the number the expected messages quote.
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            e->Cohesion = 1e6;
            e->Tension = 1e5;
            e->FrictionAngle = 30.0;
            e->DilationAngle = 0.0;
            e->Group = 3;
        }
    }

    // The one message box shown, "" when none.
    std::string Shown() const {
        // A second message is reported with EXPECT because ASSERT cannot be used in a function
        // that returns a value; the test then goes on with the first text.
        const auto messages = host.Messages();
        if (messages.empty()) return "";
        EXPECT_EQ(messages.size(), 1u);
        return messages[0].text;
    }

    testmesh::MeshBuilder mesh;
    // Null until TwoElements runs. Both elements are also reached through Elem_List, so a change
    // made through these pointers is what the checks see.
    BlockElement* first = nullptr;
    BlockElement* second = nullptr;
};

}  // namespace

TEST_F(PreCheck, ACompleteModelPassesAndNothingChanges) {
    TwoElements();
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
    EXPECT_EQ(Stop_Cal, 0);
    EXPECT_EQ(Shown(), "");
}

TEST_F(PreCheck, UnsetMaterialNamesGroupAndElement) {
    TwoElements();
    // One field at a time goes negative on element 2 while element 1 stays complete, so each field
    // must be refused by itself and the message must name element 2. The old value is put back at
    // the end of the round, otherwise a later field could be refused because of an earlier one.
    for (double BlockElement::*field :
         {&BlockElement::Young, &BlockElement::Poisson, &BlockElement::Tension, &BlockElement::Cohesion,
          &BlockElement::FrictionAngle, &BlockElement::DilationAngle, &BlockElement::Density,
          &BlockElement::Bulk, &BlockElement::Shear}) {
        host.ClearRecords();
        // The refusal of the previous round left this at 1; without the reset the check on
        // Stop_Cal below would prove nothing.
        Stop_Cal = 0;
        const double kept = second->*field;
        second->*field = -1.0;
        EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
        EXPECT_EQ(Shown(), "error!\n  3 组 2 号 单元 材料错误或没有进行材料性质赋值!\n");
        EXPECT_EQ(Stop_Cal, 1);
        second->*field = kept;
    }
}

TEST_F(PreCheck, ElementsThatAreNotLiveOrWithMechanicsOffAreNotExamined) {
    TwoElements();
    Reset_All_Element_Material();
    first->IfUsed = 0;
    second->IfUsed = 0;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
    second->IfUsed = 1;
    Mechanic_Cal = 0;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
    // The materials have been unset since the top of the test, so this refusal shows that the two
    // passes above came from IfUsed and Mechanic_Cal and not from usable values.
    Mechanic_Cal = 1;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
}

TEST_F(PreCheck, RayleighCoefficientsOnlyWhenRayleighDampingIsOn) {
    TwoElements();
    first->RayleighDampK = -1.0;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
    If_Cal_Rayleigh = 1;
    // The text follows the language held here at the time of the call: the next test sets English
    // after the same Chinese bind and gets the English message.
    common.m_iLanguage = tovrix::LANG_CHINESE;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
    EXPECT_EQ(Shown(), "error!\n  3 组 1 号 单元 开启了瑞利阻尼计算，但刚度阻尼或质量阻尼未赋值!\n");
}

// The mesh set-up leaves the Rayleigh coefficients not set: Rayleigh damping switched on is
// refused, in the host's language, until a damping condition sets both on every live element;
// the check alone (for the safety-factor trials) refuses the same.
TEST_F(PreCheck, RayleighDampingWithoutCoefficientsIsRefused) {
    TwoElements();
    Reset_All_Element_Material();
    EXPECT_EQ(first->RayleighDampK, Rayleigh_Not_Set);
    EXPECT_EQ(second->RayleighDampM, Rayleigh_Not_Set);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    // Zero is an accepted value for the strengths and angles; only a negative one counts as not
    // set. The elastic call leaves the Rayleigh coefficients unset, which the refusals below
    // depend on.
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        e->Cohesion = e->Tension = e->FrictionAngle = e->DilationAngle = 0.0;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
    EXPECT_EQ(PreCheck_Rayleigh_Coefficients(), 0);
    If_Cal_Rayleigh = 1;
    common.m_iLanguage = tovrix::LANG_ENGLISH;  // this suite binds in Chinese; the English text first
    const std::string english =
        "error!\n  Group 3 element 1: Rayleigh damping is switched on (If_Cal_Rayleigh 1), but its stiffness "
        "or "
        "mass damping coefficient is not set!\n";
    // Takes the check as a function pointer so that the full check and the Rayleigh-only check
    // meet identical expectations. Clearing inside the lambda makes each call independent of the
    // one before.
    const auto refused = [&](int (*check)(), const std::string& text) {
        host.ClearRecords();
        Stop_Cal = 0;
        EXPECT_EQ(check(), -1);
        EXPECT_EQ(Stop_Cal, 1);
        EXPECT_EQ(Shown(), text);
    };
    refused(&Check_Model_Parameters_Before_Cal, english);
    refused(&PreCheck_Rayleigh_Coefficients, english);
    // One coefficient set, then both on the first element only: the second is named.
    first->RayleighDampK = 1e-3;
    refused(&Check_Model_Parameters_Before_Cal, english);
    // Zero counts as set, so element 1 is now complete and the search moves on to element 2.
    first->RayleighDampM = 0.0;
    // find returns the first "Rayleigh", which directly follows "element 1: ", so only the prefix
    // is replaced and the rest of the sentence is reused.
    const std::string secondText = "error!\n  Group 3 element 2: " + english.substr(english.find("Rayleigh"));
    refused(&Check_Model_Parameters_Before_Cal, secondText);
    refused(&PreCheck_Rayleigh_Coefficients, secondText);
    second->RayleighDampK = second->RayleighDampM = 0.0;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
    EXPECT_EQ(PreCheck_Rayleigh_Coefficients(), 0);
}

TEST_F(PreCheck, ModelsWithoutTheirMaterialRecord) {
    TwoElements();
    // Each row names the one record number to take away and the text expected for it. Model 6 has
    // two rows because it needs both the JC and the MG record; models 16 and 17 share the TCKUS
    // record and its message.
    const struct {
        int32_t model;
        int32_t ElemCold::*number;
        const char* message;
    } cases[] = {
        {5, &ElemCold::CreepMatNo, "error! 3 组 2 号 单元开启了蠕变计算，但单元蠕变材料参数未关联! \n"},
        {6, &ElemCold::JCMatNo, "error! 3 组 2 号 单元开启了流体弹塑性计算，但流体弹塑性材料参数未关联! \n"},
        {6, &ElemCold::MGMatNo, "error! 3 组 2 号 单元开启了流体弹塑性计算，但流体弹塑性材料参数未关联! \n"},
        {8, &ElemCold::TransIsoMatNo,
         "error! 3 组 2 号 单元开启了横观各向同性模型计算，但横观各向同性材料参数未关联! \n"},
        {9, &ElemCold::LandauMatNo, "error! 3 组 2 号 单元开启了朗道爆源模型计算，但朗道参数未关联! \n"},
        {10, &ElemCold::JWLMatNo, "error! 3 组 2 号 单元开启了JWL爆源模型计算，但JWL参数未关联! \n"},
        {14, &ElemCold::HJCMatNo, "error! 3 组 2 号 单元开启了HJC模型计算，但HJC参数未关联! \n"},
        {15, &ElemCold::JH2MatNo, "error! 3 组 2 号 单元开启了JH2模型计算，但JH2参数未关联! \n"},
        {16, &ElemCold::TCKUSMatNo, "error! 3 组 2 号 单元开启了TCK 或 KUS模型计算，但TCKUS参数未关联! \n"},
        {17, &ElemCold::TCKUSMatNo, "error! 3 组 2 号 单元开启了TCK 或 KUS模型计算，但TCKUS参数未关联! \n"},
        {19, &ElemCold::MRMatNo, "error! 3 组 2 号 单元开启了MR模型计算，但MR参数未关联! \n"},
        {12, &ElemCold::AirMatNo, "error! 3 组 2 号 单元开启了空气模型计算，但空气参数未关联! \n"},
    };
    // Entry 1 of every table defined (the tables are the process's: put back at the end).
    const auto creep = CreepMat_Table;
    const auto jc = JCMat_Table;
    const auto mg = MGMat_Table;
    const auto trans = TransIsoMat_Table;
    const auto landau = LandauSource_Table;
    const auto jwl = JWLSource_Table;
    const auto hjc = HJCMat_Table;
    const auto jh2 = JH2Mat_Table;
    const auto tckus = TCKUSMat_Table;
    const auto mr = MRMat_Table;
    const auto air = AirMat_Table;
    // Size 2 makes number 1 a defined entry and leaves 9999 far past the end, which gives the loop
    // one valid and one undefined number for every table.
    CreepMat_Table.resize(2);
    CreepMat_Table[1] = {1e9, 1e8, 1e9, 1e8};  // a zeroed creep record is refused as unfit
    JCMat_Table.resize(2);
    MGMat_Table.resize(2);
    TransIsoMat_Table.resize(2);
    LandauSource_Table.resize(2);
    JWLSource_Table.resize(2);
    HJCMat_Table.resize(2);
    JH2Mat_Table.resize(2);
    TCKUSMat_Table.resize(2);
    MRMat_Table.resize(2);
    AirMat_Table.resize(2);
    // Each round binds all records first, which also repairs the 9999 left by the previous row. It
    // then expects a pass, a refusal for -1 and a refusal for 9999. Only element 2 changes, so
    // every message names it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // Every record bound: passes.
        for (auto number :
             {&ElemCold::CreepMatNo, &ElemCold::JCMatNo, &ElemCold::MGMatNo, &ElemCold::TransIsoMatNo,
              &ElemCold::LandauMatNo, &ElemCold::JWLMatNo, &ElemCold::HJCMatNo, &ElemCold::JH2MatNo,
              &ElemCold::TCKUSMatNo, &ElemCold::MRMatNo, &ElemCold::AirMatNo})
            Set_Elem_Cold(second, number, 1);
        second->Model = c.model;
        host.ClearRecords();
        EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
        Set_Elem_Cold(second, c.number, -1);
        EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
        EXPECT_EQ(Shown(), c.message);
        // A number that names no defined entry is no record either.
        Set_Elem_Cold(second, c.number, 9999);
        host.ClearRecords();
        EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
        EXPECT_EQ(Shown(), c.message);
    }
    // The loop above uses only EXPECT, so a failed row still reaches this restore. An ASSERT there
    // would return early and leave the enlarged tables to later tests.
    CreepMat_Table = creep;
    JCMat_Table = jc;
    MGMat_Table = mg;
    TransIsoMat_Table = trans;
    LandauSource_Table = landau;
    JWLSource_Table = jwl;
    HJCMat_Table = hjc;
    JH2Mat_Table = jh2;
    TCKUSMat_Table = tckus;
    MRMat_Table = mr;
    AirMat_Table = air;
    // Models without a record of their own are not checked here.
    for (int32_t model : {7, 13, 18, 21}) {
        // Element 2 still carries AirMatNo 9999 from the last row, so a pass also shows that these
        // models do not look at the air record.
        second->Model = model;
        host.ClearRecords();
        EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0) << model;
    }
    // The user-defined model needs its library.
    ASSERT_FALSE(UserLaw_Loaded());
    // The assertion before this ends the test if a library is loaded, since the refusal expected
    // here holds only without one.
    second->Model = 1024;
    host.ClearRecords();
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
    EXPECT_EQ(Shown(), "error! 3 组 2 号 单元开启了用户自定义模型(1024)，但CustomModel.dll未成功导入! \n");
}

TEST_F(PreCheck, MaterialMessageComesBeforeTheModelRecordMessage) {
    TwoElements();
    second->Model = 5;  // creep without its record
    // Element 2 now has two faults. Shown accepts a single message, so the check must stop at the
    // material fault and never report the missing creep record.
    second->Density = -1.0;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
    EXPECT_EQ(Shown(), "error!\n  3 组 2 号 单元 材料错误或没有进行材料性质赋值!\n");
}

TEST_F(PreCheck, StatisticalRockMassNeedsTheElementsJointRecord) {
    TwoElements();
    second->Model = 20;
    const std::string message = "error! 3 组 2 号 单元开启了统计岩体力学计算模型，但未设置相应的参数! \n";
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);  // no records at all
    EXPECT_EQ(Shown(), message);
    // The hook is asked by element id: it answers true for 2 alone, the id of the only element
    // with model 20. The fixture puts the original hook back in TearDown.
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::StaRock_Joint_Record_Set>(
        [](int32_t id) { return id == 2; });
    host.ClearRecords();
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::StaRock_Joint_Record_Set>(
        [](int32_t) { return false; });  // record with JointCount -1
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
}

TEST_F(PreCheck, EdgeContactsOnATwoDimensionalModelRefusedWithoutStop) {
    TwoElements(ElemType_Triangle);
    If_Cal_EE_Contact = 1;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
    EXPECT_EQ(Shown(),
              "错误!\n本模型是个二维模型，却开启了半棱-目标棱接触，请用dyna.Set(\"If_Cal_EE_Contact "
              "0\")关闭该设置!!\n");
    // Unlike the element refusals, this one returns -1 without raising Stop_Cal.
    EXPECT_EQ(Stop_Cal, 0);

    // The element checks come first.
    host.ClearRecords();
    first->Young = -1.0;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), -1);
    EXPECT_EQ(Shown(), "error!\n  3 组 1 号 单元 材料错误或没有进行材料性质赋值!\n");
}

TEST_F(PreCheck, EdgeContactsOnAThreeDimensionalModelPass) {
    TwoElements();
    If_Cal_EE_Contact = 1;
    EXPECT_EQ(Check_Model_Parameters_Before_Cal(), 0);
}

TEST_F(PreCheck, SpringRules) {
    // Five stiffness and strength values of a spring, all of which must be non-negative. The last
    // two arguments of the check are the model and the hydraulic record number; -1 is fine for
    // model 1 but refused for model 20.
    const double good[5] = {1e9, 1e9, 0.5, 1e5, 1e4};
    EXPECT_EQ(PreCheck_Active_Spring(7, good, 1, -1), 0);
    EXPECT_EQ(PreCheck_Active_Spring(7, good, 20, 2), 0);
    for (int i = 0; i < 5; ++i) {
        double values[5] = {1e9, 1e9, 0.5, 1e5, 1e4};
        values[i] = -1.0;
        host.ClearRecords();
        EXPECT_EQ(PreCheck_Active_Spring(7, values, 1, -1), -1);
        EXPECT_EQ(Shown(), "error!\n 7 号弹簧材料错误或没有进行材料性质赋值!\n");
    }
    host.ClearRecords();
    Stop_Cal = 0;
    EXPECT_EQ(PreCheck_Active_Spring(7, good, 20, -1), -1);
    EXPECT_EQ(Shown(), "error!\n 7 号弹簧开启了液压支架模型的计算，但液压参数未关联!\n");
    EXPECT_EQ(Stop_Cal, 1);

    host.ClearRecords();
    Stop_Cal = 0;
    // This separate check takes only the model and the record number. Record 0 is valid, its
    // refusal text is English even under the Chinese bind, and it leaves Stop_Cal alone.
    EXPECT_EQ(PreCheck_Spring_HydroSupport(1, -1), 0);
    EXPECT_EQ(PreCheck_Spring_HydroSupport(20, 0), 0);
    EXPECT_EQ(PreCheck_Spring_HydroSupport(20, -1), -1);
    EXPECT_EQ(Shown(),
              "Error! The constitutive model of interface is \"HydroSupport\", but the interface has not "
              "related to "
              "the global hydraulic prop no. Please check.");
    EXPECT_EQ(Stop_Cal, 0);
}

TEST_F(PreCheck, ParticleRulesNameGroupAndPosition) {
    // Positions in the array of eight record numbers handed to PreCheck_Particle. The order must
    // match the order in which that function reads them, or a row would clear the wrong record.
    enum { FluidEP1, FluidEP2, Air, JWL, Landau, JH2, TCKUS, HJC };
    // Particle model numbers are not the element ones: JWL is 8 here and 10 for elements, and 12
    // is JH2 here but air for elements.
    const struct {
        int32_t model;
        int slot;
        const char* message;
    } cases[] = {
        {7, FluidEP1, "error! 2 组 5 号 颗粒开启了流体弹塑性计算，但流体弹塑性材料参数未关联! \n"},
        {7, FluidEP2, "error! 2 组 5 号 颗粒开启了流体弹塑性计算，但流体弹塑性材料参数未关联! \n"},
        {8, JWL, "error! 2 组 5 号 颗粒开启了JWL爆源模型计算，但JWL材料参数未关联! \n"},
        {9, Air, "error! 2 组 5 号 颗粒开启了空气模型计算，但空气材料参数未关联! \n"},
        {10, Landau, "error! 2 组 5 号 颗粒开启了朗道爆源模型计算，但朗道参数未关联! \n"},
        {11, HJC, "error! 2 组 5 号 颗粒开启了HJC模型计算，但HJC参数未关联! \n"},
        {12, JH2, "error! 2 组 5 号 颗粒开启了JH2模型计算，但JH2参数未关联! \n"},
        {13, TCKUS, "error! 2 组 5 号 颗粒开启了TCK（KUS）模型计算，但TCK（KUS）参数未关联! \n"},
        {14, TCKUS, "error! 2 组 5 号 颗粒开启了TCK（KUS）模型计算，但TCK（KUS）参数未关联! \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // Zero is a bound record; only the -1 written below makes one missing.
        int32_t numbers[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        host.ClearRecords();
        EXPECT_EQ(PreCheck_Particle(2, 5, c.model, numbers), 0);
        numbers[c.slot] = -1;
        Stop_Cal = 0;
        EXPECT_EQ(PreCheck_Particle(2, 5, c.model, numbers), -1);
        EXPECT_EQ(Shown(), c.message);
        EXPECT_EQ(Stop_Cal, 1);
    }
    const int32_t none[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // Models without a record pass with every number at -1. That includes 1024, which the element
    // check refuses when no library is loaded.
    for (int32_t model : {1, 2, 15, 1024}) EXPECT_EQ(PreCheck_Particle(1, 1, model, none), 0) << model;
}

TEST_F(PreCheck, BarRules) {
    EXPECT_EQ(PreCheck_Bar(3, 3, -1), 0);
    EXPECT_EQ(PreCheck_Bar(3, 4, 0), 0);
    for (int32_t type : {4, 5}) {
        host.ClearRecords();
        EXPECT_EQ(PreCheck_Bar(3, type, -1), -1);
        EXPECT_EQ(Shown(), "error! 3 号 杆件 开启了杆件朗道爆源模型，但参数未关联! \n");
    }
    // SectionArea, Density, Young, Poisson, Tension, Compression, GrCohesion, GrFrictionAngle,
    // GrStiffness, LocalDamp, StiffDamp.
    const double good[11] = {1e-3, 7800, 2e11, 0.3, 1e6, 1e6, 1e5, 30, 1e8, 0.8, 0.0};
    EXPECT_EQ(PreCheck_Bar_Segment(3, 2, good), 0);
    // Pins which zeros are allowed. Section area (index 0) and Poisson's ratio (index 3) are
    // refused at zero, while tension (4) and friction angle (7) pass at zero. Tension at -1.0,
    // grout stiffness (8) at -1.0 and stiffness damping (10) at -0.1 are refused.
    const struct {
        int index;
        double value;
        int result;
    } cases[] = {{3, 0.0, -1},  {0, 0.0, -1},   {8, -1.0, -1}, {4, 0.0, 0},
                 {4, -1.0, -1}, {10, -0.1, -1}, {7, 0.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " = " << c.value);
        double p[11];
        // A fresh copy for each case, so exactly one value differs from the accepted set.
        std::copy(good, good + 11, p);
        p[c.index] = c.value;
        host.ClearRecords();
        EXPECT_EQ(PreCheck_Bar_Segment(3, 2, p), c.result);
        EXPECT_EQ(
            Shown(),
            c.result ? "error! 3 号 杆件 2 段 单元 的基本材料参数小于0，请检查材料参数设置是否正确! \n" : "");
    }
}

TEST_F(PreCheck, ARefusedRunStartsNoCycle) {
    const auto folder = std::filesystem::temp_directory_path() / "pre_check_test_run";
    std::filesystem::create_directories(folder);
    Work_Path = folder.string();
    TwoElements();
    Set_Elem_Cold(second, &ElemCold::CreepMatNo, -1);
    second->Model = 5;
    // Ten cycles are requested, but the missing creep record makes step return -1 with Iter_Now
    // still 0.
    EXPECT_EQ(step(10), -1);
    EXPECT_EQ(Iter_Now, 0);
    EXPECT_EQ(Shown(), "error! 3 组 2 号 单元开启了蠕变计算，但单元蠕变材料参数未关联! \n");
    EXPECT_EQ(host.Output(), "");  // no start line
    // Reached even when an expectation above fails, because EXPECT does not leave the test.
    std::filesystem::remove_all(folder);
}
