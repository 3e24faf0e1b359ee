/*
 * Checks the kernel's settings through their text interface: SetGlobalValue takes a keyword and
 * its values in one string, and GetGlobalValue reads one value back by keyword and index. One
 * table of rows holds the expected load value, reset value, accepted text and refused text of each
 * keyword, and the general tests walk it; the later tests cover parsing, derived values and index
 * ranges case by case. The settings are process-wide globals, so the fixture puts them back to
 * their load state around each test and swaps in a recording host whose message list shows what
 * was refused.
 */
#include "kernel/core/settings.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "kernel/core/settings_table.h"
#include "tovrix/kernel_common.h"

namespace {

// Who restores a keyword at clear-all: R settings reset, C clear-all's own steps, F fracture
// seepage, H host link, S gas solver, K nothing.
struct Row {
    // A row drives several tests at once, so its fields must agree. The keyword is joined to valid
    // or bad with one blank to form the text given to SetGlobalValue.
    const char* keyword;
    char owner;
    // The length matters as well as the values: it sets how many indexes the load test reads.
    // If_Contact_Transf_PP lists one value although its text carries two, because every index of
    // that keyword reads the switch.
    std::vector<double> load;   // every readable value, index 1 first
    // Empty means that the reset value equals the load value. Only rows with owner R fill it,
    // which lets the test of the other owners compare with load alone.
    std::vector<double> clear;  // after clear-all when it differs from load
    const char* valid;          // values that are accepted
    // Written out separately because a stored value can differ from the text. If_Local_Apply takes
    // 1 3 0 4 and reads back 1, 0.6, 0, 0.8: the direction (3, 0, 4) is divided by its length 5.
    std::vector<double> back;   // what they read back as
    // Null when the row has no refusal to check, and RefusedValueShowsItsTextAndChangesNothing
    // then skips it. When it is set, message must be set too, since the shown text is compared
    // with it.
    const char* bad = nullptr;  // values that are refused
    const char* message = nullptr;
};

// The load value of limits that start out wide open, such as both ends of XYZ_Range, so that
// ordinary coordinates fall inside until a keyword narrows them.
const double kNoLimit = 1e20;

// Every keyword with its load value, clear-all owner, an accepted and a refused setting,
// as the keyword descriptions give them.
const std::vector<Row>& Rows() {
    // Built once on first use and shared by the tests, so the returned reference stays valid and
    // nothing may alter a row. A new keyword needs a row here and a new total in
    // VocabularyHas161KeywordsFor160Settings. Choose an accepted value that differs from the load
    // value, or the reset tests cannot tell a restored setting from an untouched one.
    static const std::vector<Row> rows = {
        // Solver control and time.
        {"Mechanic_Cal", 'R', {1}, {}, "0", {0}},
        {"If_Virtural_Mass", 'R', {1}, {}, "0", {0}},
        {"If_Rep_Mat_When_Rest", 'K', {1}, {}, "0", {0}},
        {"Stop_Cal", 'C', {0}, {}, "1", {1}},
        {"Large_Displace", 'R', {0}, {}, "1", {1}},
        {"Auto_Cal_TimeStep", 'R', {0}, {}, "1", {1}},
        {"If_Allow_UDF_Kernel", 'R', {0}, {}, "1", {1}},
        {"Output_Interval", 'R', {5000}, {}, "250", {250}, "0", "错误。\"Output_Interval\"应大于0。"},
        {"Iter_Now", 'R', {0}, {}, "77", {77}},
        {"Exit_Iter",
         'R',
         {200000000},
         {},
         "1000",
         {1000},
         "-5",
         "错误! Exit_Iter应不小于0；现在为-5。未做任何修改。\r\n"},
        {"Monitor_Iter", 'R', {10}, {}, "30", {30}, "0", "错误。\"Monitor_Iter\"应大于0。"},
        {"Moniter_Iter", 'R', {10}, {}, "30", {30}, "-3", "错误。\"Monitor_Iter\"应大于0。"},
        {"UnBalance_Ratio",
         'R',
         {1e-5},
         {},
         "1e-6",
         {1e-6},
         "0",
         "错误! UnBalance_Ratio应大于0；现在为0。未做任何修改。\r\n"},
        {"Time_Step",
         'R',
         {1e-4},
         {},
         "1e-5",
         {1e-5},
         "0",
         "错误! Time_Step应大于0；现在为0。未做任何修改。\r\n"},
        {"Virtural_Step", 'R', {0.5}, {0.6}, "0.7", {0.7}},
        {"Time_Now", 'R', {0}, {}, "2.5", {2.5}},
        {"TimeStep_AutoCorrectRatio", 'K', {1.0}, {}, "0.8", {0.8}},
        {"Para_Threads_Num",
         'K',
         {2},
         {},
         "3",
         {3},
         "0",
         "错误! Para_Threads_Num应大于0；现在为0。未做任何修改。\r\n"},
        {"OpenMP_SubBlock_No", 'R', {1}, {}, "4", {4}, "0", "错误。\"OpenMP_SubBlock_No\"应大于0。"},
        // Result output.
        {"Patran_Out", 'R', {0}, {}, "1", {1}},
        {"Msr_Out", 'K', {0}, {}, "1", {1}},
        {"Flac3D_Out", 'R', {0}, {}, "1", {1}},
        {"Tecplot_Out", 'R', {0}, {}, "1", {1}},
        {"GiD_Out", 'R', {0}, {}, "1", {1}},
        {"SaveFile_Out", 'K', {0}, {}, "1", {1}},
        {"Bar_Out", 'R', {0}, {}, "1", {1}},
        {"UnBalRFile_Out", 'K', {1}, {}, "0", {0}},
        {"HistFile_Out", 'K', {1}, {}, "0", {0}},
        {"Auto_Put_Data_To_Host", 'H', {1}, {}, "0", {0}},
        {"Config_Crack_Show", 'H', {0}, {}, "2", {2}},
        {"Crack_Color", 'H', {1}, {}, "5", {5}, "9", "Crack_Color 的值只能为0-8之间"},
        // Block elements and constitutive models.
        {"Creep_Cal", 'R', {0}, {}, "1", {1}},
        {"Creep_G_Inherit", 'R', {0}, {1}, "1", {1}},
        {"Auto_Creep_Time", 'R', {0}, {}, "1", {1}},
        {"Elem_Plastic_Cal_Creep", 'K', {0}, {}, "1", {1}},
        {"If_Cal_Rayleigh", 'R', {0}, {}, "1", {1}},
        {"If_Elem_Soften_K_G", 'K', {0}, {}, "1", {1}},
        {"If_SMRM_Plastic_Cal", 'K', {0}, {}, "1", {1}},
        {"If_SMRM_Joint_Brittle", 'K', {0}, {}, "1", {1}},
        {"If_Bulk_Nolinear", 'K', {0}, {}, "1", {1}},
        {"HourGlass_Damp_Factor", 'K', {0.15}, {}, "0.1", {0.1}},
        {"Strain_Ratio_Pram", 'K', {0, 0}, {}, "0.5 0.25", {0.5, 0.25}},
        {"Block_Soften_Value", 'K', {0.01, 0.03}, {}, "0.02 0.04", {0.02, 0.04}},
        {"Solid_Cal_Mode", 'R', {1}, {}, "2", {2}, "3", "固体单元的应力计算模式只能为1及2，现在为3"},
        {"DP_Model_Option", 'K', {1}, {}, "3", {3}, "4", "DP_Model_Option的代号只能为1、2、3，请检查"},
        {"UbJoint_Mode_Option",
         'K',
         {1},
         {},
         "2",
         {2},
         "0",
         "遍布节理的模型号只能为1（脆断）及2（理想弹塑性），现在的值为0，请检查!"},
        {"RDamp_Input_Option",
         'K',
         {1},
         {},
         "2",
         {2},
         "3",
         "Rayleigh阻尼的输入模式只能为1（刚度-质量阻尼模式）及2（临界阻尼比-"
         "显著频率模式），现在的值为3，请检查!"},
        {"Residual_Coeff", 'K', {0.01}, {}, "0.05", {0.05}, "0", "\"Residual_Coeff\"应大于0.0"},
        {"Gravity", 'R', {0, -9.8, 0}, {}, "1 2 3", {1, 2, 3}},
        {"Elem_Kill_Option", 'K', {0, 0.03, 0.01, 1, 1}, {}, "2 0.05 0.02 3 4", {2, 0.05, 0.02, 3, 4}},
        {"K_G_Degrad_With_Strain",
         'K',
         {0, 0, 0.01, 0.2, 0, 0.01, 0.2, 1, 1},
         {},
         "1 0.001 0.02 0.3 0.002 0.03 0.4 2 5",
         {1, 0.001, 0.02, 0.3, 0.002, 0.03, 0.4, 2, 5}},
        {"If_Use_Indi_Deto_Vel",
         'K',
         {0, 5000},
         {},
         "1 4500",
         {1, 4500},
         "1",
         "独立爆速应该大于0，请检查设置!"},
        {"Bounding_Box", 'R', {1, 5.0}, {}, "0 3", {0, 3}, "1 -1", "设置包围盒时，比例应大于0。"},
        {"Elem_Out_Kill",
         'K',
         {0, -100, 100, -100, 100, -100, 100, 0},
         {},
         "1 -5 5 -6 6 -7 7 1",
         {1, -5, 5, -6, 6, -7, 7, 1}},
        {"Elem_Out_Stop_Cal", 'K', {0, 0, 0, 0}, {}, "1 2 3 1000", {1, 2, 3, 1000}},
        // Contacts, interfaces and fracture.
        {"If_Renew_Contact", 'R', {0}, {}, "1", {1}},
        {"If_ContTol_Auto_C", 'K', {0}, {}, "1", {1}},
        {"If_Cal_EE_Contact", 'R', {0}, {}, "1", {1}},
        {"If_Find_Contact_OBT", 'K', {0}, {}, "1", {1}},
        {"If_Find_Contact_BDG", 'K', {0}, {}, "1", {1}},
        {"If_InterF_Soften_Kn_Kt", 'K', {0}, {}, "1", {1}},
        {"If_Contact_Use_FaceMat", 'K', {0}, {}, "1", {1}},
        {"If_Stiff_Use_Set_Value", 'K', {0}, {}, "1", {1}},
        {"Contact_Cal_Quantity", 'K', {0}, {}, "1", {1}},
        {"If_Opti_Cell_Length", 'K', {1}, {}, "0", {0}},
        {"If_Renew_Bound_Box", 'R', {1}, {}, "0", {0}},
        {"If_Cal_BlkEdge_RdfaceEdge_Contact", 'K', {1}, {}, "0", {0}},
        {"Renew_Interval", 'R', {100}, {}, "50", {50}, "0", "错误。\"Renew_Interval\"应大于0。"},
        {"Contact_Search_Method", 'K', {1}, {}, "2", {2}},
        {"SplitSwitch", 'K', {0}, {}, "1", {1}},
        {"SplitLimit", 'R', {0}, {}, "3", {3}, "-1", "错误。\"SplitLimit\"应不小于0。"},
        {"SplitAngle", 'K', {90}, {}, "45", {45}, "180.5", "错误。\"SplitAngle\"应在0到180度之间。"},
        {"Contact_Detect_Tol",
         'R',
         {0.001},
         {},
         "0.002",
         {0.002},
         "-1",
         "错误! Contact_Detect_Tol应不小于0；现在为-1。未做任何修改。\r\n"},
        {"Shrunken_Ratio", 'R', {0.01}, {0.05}, "0.02", {0.02}},
        {"Indep_CharL", 'K', {1.0}, {}, "2", {2}},
        {"Max_Cell_Length", 'C', {0}, {}, "5", {5}, "0", " \"Max_Cell_Length\"  应大于0。"},
        {"Min_Cell_Length", 'K', {kNoLimit}, {}, "0.5", {0.5}, "-1", " \"Min_Cell_Length\"  应大于0。"},
        {"Target_Block_Array_Size", 'K', {8}, {}, "16", {16}, "0", " \"Target_Block_Array_Size\"  应大于0。"},
        {"Block_Rdface_Contact_Scheme",
         'R',
         {1},
         {},
         "3",
         {3},
         "4",
         "错误。\"Block_Rdface_Contact_Scheme\"的类型只能为1、2或3。"},
        {"Rdface_NormalDir_Option",
         'K',
         {0, 0, 0, 1},
         {},
         "1 0 1 0",
         {1, 0, 1, 0},
         "4 1 1 1",
         "错误。\"Rdface_NormalDir_Option\"的类型只能为0、1、2或3。"},
        {"If_Kn_Nolinear", 'K', {0, 0.1}, {}, "1 0.2", {1, 0.2}},
        {"Interface_Soften_Value",
         'K',
         {0.01, 0.03},
         {},
         "0.02 0.05",
         {0.02, 0.05},
         "0.02",
         "错误! 界面及颗粒接触连接的拉伸与剪切断裂临界应变应大于0。"},
        {"IntF_RSFP",
         'K',
         {0.01, 0.013, 0.75, 1e-5, 3e-6, 0},
         {},
         "0.02 0.03 0.5 2e-5 4e-6 0.1",
         {0.02, 0.03, 0.5, 2e-5, 4e-6, 0.1},
         "0.02 0.03 0.5 2e-5 4e-6 -1",
         "\"IntF_RSFP\"的\"Sita0\"应大于或等于0.0。"},
        {"If_ContFrac_Reduced_Mat", 'K', {0, 1, 1, 1}, {}, "1 0.5 0.6 0.7", {1, 0.5, 0.6, 0.7}},
        {"If_ContRiF_Cal_ViscDamp", 'K', {0, 0}, {}, "1 0.3", {1, 0.3}},
        {"If_Contact_Use_GlobMat",
         'K',
         {0, 1, 1e10, 1e10, 0, 0, 45},
         {},
         "1 2 2e9 3e9 1e6 2e6 30",
         {1, 2, 2e9, 3e9, 1e6, 2e6, 30}},
        {"If_Auto_Create_Contact", 'K', {0, 0}, {}, "1 1", {1, 1}},
        {"SimpleFSI", 'K', {0, 0, 0, 0, 0, 0, 0}, {}, "1 0 0 10 0 0 0", {1, 0, 0, 10, 0, 0, 0}},
        // Boundary conditions.
        {"If_Rota_Fix_Vel", 'K', {1}, {}, "0", {0}},
        {"If_Rota_Use_Nodal_Coord", 'K', {0}, {}, "1", {1}},
        {"If_Local_Apply", 'K', {0, 0, 0, 1}, {}, "1 3 0 4", {1, 0.6, 0, 0.8}},
        {"XYZ_Range",
         'K',
         {-kNoLimit, kNoLimit, -kNoLimit, kNoLimit, -kNoLimit, kNoLimit},
         {},
         "-1 1 -2 2 -3 3",
         {-1, 1, -2, 2, -3, 3}},
        // Pore seepage and heat.
        {"Config_PoreSeepage", 'R', {0}, {}, "1", {1}},
        {"Config_JSSDM", 'K', {0}, {}, "1", {1}},
        {"PoreSeepage_Cal", 'R', {0}, {}, "1", {1}},
        {"PoreSP_Bound_To_Solid", 'K', {0}, {}, "1", {1}},
        {"If_Biot_Cal", 'K', {0}, {}, "1", {1}},
        {"If_Renew_Porosity", 'K', {0}, {}, "1", {1}},
        {"If_Flow_Bound_Sat", 'K', {0}, {}, "1", {1}},
        {"Config_Heat", 'K', {0}, {}, "1", {1}},
        {"Heat_Cal", 'K', {0}, {}, "1", {1}},
        {"If_Langmuir_Cal", 'K', {1}, {}, "0", {0}},
        {"Flow_Bound_Height_Limit", 'K', {-1.0}, {}, "5", {5}},
        {"SeepElem_Kill_Disp", 'K', {kNoLimit}, {}, "0.5", {0.5}},
        {"Seepage_Mode",
         'K',
         {1},
         {},
         "3",
         {3},
         "5",
         "\"Seepage_Mode\"只能为1（瞬态可压缩液体）、2（瞬态可压缩气体）、3（液体稳态流）、4（浆液扩散）。"},
        {"Liquid_Seepage_Law",
         'K',
         {1},
         {},
         "2",
         {2},
         "3",
         "\"Liquid_Seepage_Law\"只能为1（牛顿流体定律）或2（宾汉流体定律）。"},
        {"If_Cal_AbsorbErosion",
         'K',
         {0, 1, 0, 0, 0, 0, -1e7, 1e7},
         {},
         "1 2 3 4 5 6 -7 8",
         {1, 2, 3, 4, 5, 6, -7, 8}},
        {"If_Contact_Transf_PP", 'K', {0}, {}, "1 2.5", {1}},
        {"If_Contact_Transf_Heat", 'K', {0, 10.0}, {}, "1 20", {1, 20}},
        // Fracture seepage.
        {"Config_FracSeepage", 'F', {0}, {}, "1", {1}},
        {"FracSeepage_Cal", 'F', {0}, {}, "1", {1}},
        {"FS_Solid_Interaction", 'F', {0}, {}, "1", {1}},
        {"FS_PoreS_Interaction", 'F', {0}, {}, "1", {1}},
        {"FS_Frac_Start_Cal", 'F', {0}, {}, "1", {1}},
        {"FS_Cal_Incremental", 'F', {1}, {}, "0", {0}},
        {"FS_MaxWid", 'F', {1e20}, {}, "0.01", {0.01}},
        {"FS_MinWid", 'F', {1e-20}, {}, "1e-6", {1e-6}},
        {"FS_Gas_Index", 'F', {1.0}, {}, "1.5", {1.5}},
        {"FS_CirInject_Width", 'F', {0}, {}, "0.002", {0.002}},
        {"FS_Servo_PQ",
         'F',
         {0, 0, 0, 0, 0, 100},
         {},
         "1 1 2 3 4 50",
         {1, 1, 2, 3, 4, 50},
         "1 1 2 3 4 0",
         "设置\"FS_Servo_PQ\"时，统计间隔应大于0。"},
        // Bars and links.
        {"If_Cal_Bar", 'C', {0}, {}, "1", {1}},
        {"If_Cal_Link", 'K', {1}, {}, "0", {0}},
        {"Bar_Couple_Type", 'K', {1}, {}, "2", {2}, "3", "杆件与块体或颗粒的耦合方式只能为1或2，现在的值为3"},
        {"Bar_Kill_Option",
         'K',
         {0, 0.05, 0.05},
         {},
         "1 0.1 0.2",
         {1, 0.1, 0.2},
         "1 -0.1 0.1",
         "杆件删除选项中，应变限值应大于0。"},
        {"BlastPAttenRatio",
         'K',
         {1.25},
         {},
         "1.5",
         {1.5},
         "-1",
         "杆件爆源模型的爆炸压力衰减指数必须大于0，现在的值为-1.000000，请检查!"},
        // Particles.
        {"If_Cal_Particle", 'K', {1}, {}, "0", {0}},
        {"If_Particle_Cal_Rolling", 'K', {1}, {}, "0", {0}},
        {"If_Particle_NForce_Incremental", 'K', {1}, {}, "0", {0}},
        {"If_Particle_Cal_Torsion_Spring", 'K', {1}, {}, "0", {0}},
        {"If_PPContact_Stiff_From_Continuum", 'K', {1}, {}, "0", {0}},
        {"If_Search_PBContact_Adavance", 'K', {1}, {}, "0", {0}},
        {"If_Set_Par_ZeroVel_Each_Step", 'K', {0}, {}, "1", {1}},
        {"If_PPContact_Stiff_From_Elem", 'K', {0}, {}, "1", {1}},
        {"If_Cal_FEM_DEM_Evolvement", 'K', {0}, {}, "1", {1}},
        {"Particle_Renew_Interval",
         'R',
         {10},
         {},
         "20",
         {20},
         "0",
         "错误。\"Particle_Renew_Interval\"应大于0。"},
        {"FlyPar_Target_Tol", 'R', {1}, {}, "2", {2}},
        {"Particle_Cal_Type",
         'K',
         {1},
         {},
         "2",
         {2},
         "5",
         "错误! 颗粒类型号只能为1(普通颗粒流)、2（PCMM颗粒）、3（PFLY模型）、4（MPM模型），现在为5!"},
        {"PCMM_Elem_Tol",
         'K',
         {0.001},
         {},
         "0.01",
         {0.01},
         "-0.5",
         "错误! PCMM单元的创建及删除容差应该大于0，现在为-0.500000!"},
        {"PP_FracEnergy",
         'K',
         {110, 1100},
         {},
         "120 1200",
         {120, 1200},
         "-1 5",
         "颗粒接触键的全局拉伸断裂能或剪切断裂能应该大于等于0，请检查"},
        {"Par_PoreSp_Couple_Option",
         'R',
         {0, 1, 0.001, 0.01, 1e-6, 1, 1, 1},
         {},
         "1 2 0.002 0.02 2e-6 2 3 4",
         {1, 2, 0.002, 0.02, 2e-6, 2, 3, 4},
         "1 2 0 0.02 2e-6 2 3 4",
         "颗粒与孔隙渗流耦合的参数应大于0.0!"},
        {"If_Allow_Block_To_Particles",
         'K',
         {0, 1, 0},
         {},
         "1 4 17",
         {1, 4, 17},
         "1 0",
         "错误! 块体产生颗粒的数量应该大于等于1，现在的值为0，请检查!"},
        {"If_B_To_P_Use_Input_Stiff", 'K', {0, 5e10, 5e10}, {}, "1 1e9 2e9", {1, 1e9, 2e9}},
        {"If_Particle_Consider_Rolling_Friction", 'K', {0, 0}, {}, "1 0.1", {1, 0.1}},
        {"Arti_Visc_Damp", 'K', {0, 0, 0}, {}, "1 0.1 0.2", {1, 0.1, 0.2}},
        {"Particle_Out_Kill",
         'K',
         {0, -100, 100, -100, 100, -100, 100, 0},
         {},
         "1 -5 5 -6 6 -7 7 1",
         {1, -5, 5, -6, 6, -7, 7, 1}},
        {"Particle_Out_Stop_Cal", 'K', {0, 0, 0, 0}, {}, "1 2 3 1000", {1, 2, 3, 1000}},
        // Material-point method.
        {"MPM_Cal_Mode", 'K', {1}, {}, "2", {2}},
        {"MPM_Fluid_Tension",
         'K',
         {1000},
         {},
         "500",
         {500},
         "-1",
         "\"MPM_Fluid_Tension\"的值应大于或等于0.0。"},
        // Explosion-gas solver.
        {"SK_IfCal", 'S', {1}, {}, "0", {0}},
        {"SK_IfSolidCouple", 'S', {1}, {}, "0", {0}},
        {"SK_IfRenewSolid", 'S', {0}, {}, "1", {1}},
        {"SK_SolidRenewInterval",
         'S',
         {100},
         {},
         "50",
         {50},
         "0",
         "错误。\"SK_SolidRenewInterval\"应大于0。"},
        {"SK_Gama", 'S', {4.0 / 3.0}, {}, "1.2", {1.2}},
        {"SK_BkGrdDens", 'S', {1.03}, {}, "1.2", {1.2}},
        {"SK_BkGrdPres", 'S', {101000}, {}, "1e5", {1e5}},
        {"SK_ActGama", 'S', {1.4}, {}, "1.3", {1.3}},
        {"SK_GamaMode", 'S', {1}, {}, "3", {3}, "4", "gama模式只能为1、2或3。"},
        {"SK_GasModel", 'S', {1}, {}, "2", {2}, "3", "冲击波模型只能为1或2。"},
        {"SK_ActT", 'S', {502}, {}, "600", {600}, "0", "错误。活化温度应大于0.0。"},
        {"SK_HeatQ", 'S', {519600}, {}, "5e5", {5e5}, "-1", "错误。单位质量放热量应大于0.0。"},
        {"SK_MolMass", 'S', {36}, {}, "29", {29}, "0", "错误。摩尔质量应大于0.0。"},
    };
    return rows;
}

// Points the kernel's global host pointers at members of the fixture, so messages land in
// host_.messages instead of reaching a user. What it replaces is saved in SetUp and put back in
// TearDown, because other tests in the same program share these globals.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        savedCommon_ = Host_Common;
        savedMode_ = HostOutputMode;
        common_.m_pHost = &host_;
        common_.m_iLanguage = tovrix::LANG_CHINESE;  // the refusals checked here are the Chinese texts
        Host_Common = &common_;
        savedServices_ = Host_Services;
        Host_Services = &host_;
        HostOutputMode = 1;
        // The OpenMP thread count belongs to the whole process and Para_Threads_Num changes it, so
        // it is read before any setting is touched and handed back in TearDown.
        savedThreads_ = omp_get_max_threads();
        ResetSettingsToLoad();
        Result_Dir_Created = 1;  // no "Result" folder from these tests unless one asks for it
    }
    void TearDown() override {
        // The reset runs while the recording host is still installed. The host pointers must be
        // put back before the fixture is destroyed, since they point at its members common_ and
        // host_ and would otherwise dangle.
        ResetSettingsToLoad();
        omp_set_num_threads(savedThreads_);
        Host_Common = savedCommon_;
        Host_Services = savedServices_;
        HostOutputMode = savedMode_;
    }

    // The unlikely start value makes a query that fails without writing its output visible in the
    // caller's comparison too, not only in the result code. EXPECT lets the test go on to the
    // remaining keywords.
    static double Get(const std::string& key, int index = 1) {
        double v = -12345.0;
        EXPECT_EQ(GetGlobalValue(key, index, &v), 0) << key << " " << index;
        return v;
    }
    // Query indexes count from 1, so index i lands in element i - 1.
    static std::vector<double> GetAll(const std::string& key, size_t n) {
        std::vector<double> v;
        for (size_t i = 1; i <= n; ++i) v.push_back(Get(key, static_cast<int>(i)));
        return v;
    }
    static void ExpectValues(const std::string& what, const std::vector<double>& actual,
                             const std::vector<double>& expected) {
        // Guards the loop below against reading past the shorter vector. ASSERT leaves only this
        // helper, so the calling test goes on with its next row.
        ASSERT_EQ(actual.size(), expected.size()) << what;
        // The tolerance grows with the expected size but never drops below 1e-12: for 5e10 it is
        // 0.05, for 0.6 it is 1e-12. This leaves room for values that are converted on the way in
        // and out, such as an angle kept as a tangent.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-12 * std::max(1.0, std::fabs(expected[i])))
                << what << " value " << i + 1;
    }
    // Sets every keyword to its accepted value.
    void SetAllValid() {
        // Rows are applied in table order without a reset between them, so rows that touch the
        // same variable must agree. Monitor_Iter and Moniter_Iter both write Monitor_Iter and
        // therefore both use 30; Bar_Couple_Type 2 turns on If_Cal_Bar, whose own row also ends at
        // 1.
        for (const Row& r : Rows())
            ASSERT_EQ(SetGlobalValue(std::string(r.keyword) + " " + r.valid), 0) << r.keyword;
    }

    RecordingHost host_;
    IKernelCommon common_;
    IKernelCommon* savedCommon_ = nullptr;
    tovrix::IHostServices* savedServices_ = nullptr;
    int savedMode_ = 0;
    int savedThreads_ = 1;
};

TEST_F(Settings, VocabularyHas161KeywordsFor160Settings) {
    std::vector<std::string> names;
    for (const Row& r : Rows()) names.push_back(r.keyword);
    // std::unique only finds equal neighbours, so the names are sorted first; it returns end()
    // exactly when no name occurs twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.size(), 161u);
    // The two spellings are one setting, which is why 161 keywords make 160 settings. A value set
    // through this spelling is read from the variable and through the other keyword.
    ASSERT_EQ(SetGlobalValue("Moniter_Iter 42"), 0);
    EXPECT_EQ(Monitor_Iter, 42);
    EXPECT_EQ(Get("Monitor_Iter"), 42);
}

// Relies on SetUp having just restored the load state. The empty message list shows that reading
// by a valid keyword and index raises no box.
TEST_F(Settings, LoadValuesOfEveryKeyword) {
    for (const Row& r : Rows()) ExpectValues(r.keyword, GetAll(r.keyword, r.load.size()), r.load);
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(Settings, EveryKeywordSetsAndReadsBack) {
    // Each keyword is read back straight after it is set, before a later row can change it as a
    // side effect.
    for (const Row& r : Rows()) {
        ASSERT_EQ(SetGlobalValue(std::string(r.keyword) + " " + r.valid), 0) << r.keyword;
        ExpectValues(r.keyword, GetAll(r.keyword, r.back.size()), r.back);
    }
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(Settings, RefusedValueShowsItsTextAndChangesNothing) {
    // Starting from the accepted values instead of the load values shows that a refusal keeps the
    // current setting. Time_Step, for instance, must still read 1e-5 after 0 is refused, not its
    // load value 1e-4.
    SetAllValid();
    for (const Row& r : Rows()) {
        if (!r.bad) continue;
        host_.messages.clear();
        EXPECT_EQ(SetGlobalValue(std::string(r.keyword) + " " + r.bad), -1) << r.keyword;
        // Exactly one box per refusal; the assertion also protects the access to messages[0]
        // below.
        ASSERT_EQ(host_.messages.size(), 1u) << r.keyword;
        EXPECT_EQ(host_.messages[0], r.message) << r.keyword;
        ExpectValues(r.keyword, GetAll(r.keyword, r.back.size()), r.back);
    }
}

TEST_F(Settings, SettingsResetRestoresItsOwnSettingsOnly) {
    SetAllValid();
    Reset_Global_Settings();
    for (const Row& r : Rows()) {
        // Settings of other owners keep the accepted value. An R setting takes its clear value
        // when the row has one, else its load value: Virtural_Step goes from 0.7 to 0.6, Time_Step
        // from 1e-5 to 1e-4, and Para_Threads_Num, owner K, stays at 3.
        const std::vector<double>& expected = r.owner != 'R' ? r.back : r.clear.empty() ? r.load : r.clear;
        ExpectValues(r.keyword, GetAll(r.keyword, expected.size()), expected);
    }
}

TEST_F(Settings, ClearAllReturnsEverySettingToItsClearAllValue) {
    SetAllValid();
    // The settings reset and the four owner resets together restore everything except the K rows,
    // which must still hold their accepted values afterwards.
    Reset_Global_Settings();
    Reset_Settings_Owned_By(SettingsOwner::ClearAll);
    Reset_Settings_Owned_By(SettingsOwner::FracSeepage);
    Reset_Settings_Owned_By(SettingsOwner::HostLink);
    Reset_Settings_Owned_By(SettingsOwner::ShockWave);
    for (const Row& r : Rows()) {
        const std::vector<double>& expected = r.owner == 'K' ? r.back : r.clear.empty() ? r.load : r.clear;
        ExpectValues(r.keyword, GetAll(r.keyword, expected.size()), expected);
    }
    // No keyword reads this constant, so the table cannot cover it. The reset has to derive it
    // again from the restored molar mass: 36 gives 8.3145 / 0.036, about 230.96, where the
    // accepted value 29 had left about 286.71.
    EXPECT_DOUBLE_EQ(ShockWave_Settings.SK_GasConst, 8.3145 / (36.0 / 1000.0));
    // Seepage_Mode has set this copy to 3. The fracture seepage reset returns the copy to 1 while
    // the keyword's own value, owner K, stays at 3.
    EXPECT_EQ(FracSeepage_Settings.FS_Seepage_Mode, 1);
    // The servo window always matches the restored interval.
    EXPECT_EQ(FracSeepage_Settings.Servo.VolumeHistory, std::vector<double>(100, 0.0));
}

TEST_F(Settings, EachOwnerRestoresOnlyItsSettings) {
    // Owner R is left out because Reset_Global_Settings restores it and has its own test above.
    const std::pair<SettingsOwner, char> owners[] = {{SettingsOwner::ClearAll, 'C'},
                                                     {SettingsOwner::FracSeepage, 'F'},
                                                     {SettingsOwner::HostLink, 'H'},
                                                     {SettingsOwner::ShockWave, 'S'}};
    for (auto [owner, code] : owners) {
        // Sets everything again for each owner, undoing the previous pass; otherwise settings
        // restored earlier would still hold load values and fail the comparison with back.
        SetAllValid();
        Reset_Settings_Owned_By(owner);
        for (const Row& r : Rows()) {
            // Comparing with load is enough here, as no row of these four owners has a separate
            // clear value.
            const std::vector<double>& expected = r.owner == code ? r.load : r.back;
            ExpectValues(r.keyword, GetAll(r.keyword, expected.size()), expected);
        }
    }
}

TEST_F(Settings, LoadAndClearAllValuesDiffer) {
    EXPECT_EQ(Get("Virtural_Step"), 0.5);
    EXPECT_EQ(Get("Shrunken_Ratio"), 0.01);
    // The accepted value of Creep_G_Inherit equals its clear value, so the tests that begin with
    // SetAllValid see 1 either way. Starting from the load value 0 makes the change to 1 visible.
    EXPECT_EQ(Get("Creep_G_Inherit"), 0);
    ASSERT_EQ(SetGlobalValue("Para_Threads_Num 3"), 0);
    ASSERT_EQ(SetGlobalValue("Particle_Cal_Type 4"), 0);
    Reset_Global_Settings();
    EXPECT_EQ(Get("Virtural_Step"), 0.6);
    EXPECT_EQ(Get("Shrunken_Ratio"), 0.05);
    EXPECT_EQ(Get("Creep_G_Inherit"), 1);
    EXPECT_EQ(Get("Para_Threads_Num"), 3);
    EXPECT_EQ(Get("Particle_Cal_Type"), 4);
    // This reset reaches further than Reset_Global_Settings: it also brings back K settings, so
    // the thread count returns from 3 to 2.
    ResetSettingsToLoad();
    EXPECT_EQ(Get("Virtural_Step"), 0.5);
    EXPECT_EQ(Get("Para_Threads_Num"), 2);
}

TEST_F(Settings, SettingsResetRestoresRunStateAndBoundingBox) {
    // These variables have no row in the table, so each is given a value other than its reset
    // value by direct assignment before the reset runs.
    If_First_Cal = 0;
    Result_Dir_Created = 1;
    Pore_Unbal_Ratio = Heat_Unbal_Ratio = 0.5;
    Bounding_Box.Node_Bound_Box_Min[1] = 3;
    Bounding_Box.Node_Bound_Box_Max[2] = 4;
    If_Quiet_Bound = 1;
    If_Relink_Cut_Faces = 0;
    Elem_Split_Num = 7;
    If_Flac3D_Imported = 1;
    Min_Block_Length = 0.5;
    Reset_Global_Settings();
    EXPECT_EQ(If_First_Cal, 1);
    EXPECT_EQ(Result_Dir_Created, 0);
    EXPECT_EQ(Pore_Unbal_Ratio, 0.0);
    EXPECT_EQ(Heat_Unbal_Ratio, 0.0);
    // One component of each corner stands for the box. The minimum returns to -1e50 and the
    // maximum to 1e50, so the restored box leaves out no coordinate of ordinary size.
    EXPECT_EQ(Bounding_Box.Node_Bound_Box_Min[1], -1e50);
    EXPECT_EQ(Bounding_Box.Node_Bound_Box_Max[2], 1e50);
    EXPECT_EQ(If_Quiet_Bound, 0);
    EXPECT_EQ(If_Relink_Cut_Faces, 1);
    EXPECT_EQ(Elem_Split_Num, 0);
    EXPECT_EQ(If_Flac3D_Imported, 0);
    EXPECT_EQ(Min_Block_Length, 0.5);  // a running extreme since the load, not a reset value
}

TEST_F(Settings, KeywordAndValueSplitAtTheFirstBlank) {
    // Only a space ends the keyword. With a tab, the whole of Time_Step\t1e-5 counts as one word
    // without a value, and a leading space makes the keyword empty, which is why that message
    // names nothing. Keywords are case-sensitive, so time_step is unknown.
    struct Case {
        const char* text;
        int result;
        const char* message;  // null: no message
    } cases[] = {
        {"Time_Step", -1, "全局变量设置必需包含\"变量\"及\"值\"两个部分，现在为：Time_Step"},
        {"Time_Step\t1e-5", -1, "全局变量设置必需包含\"变量\"及\"值\"两个部分，现在为：Time_Step\t1e-5"},
        {"time_step 1e-5", -1, "没有time_step这样的Set变量，请检查!"},
        {" Time_Step 1e-5", -1, "没有这样的Set变量，请检查!"},
        {"Time_Step ", -1, "全局变量设置必需包含\"变量\"及\"值\"两个部分，现在为：Time_Step "},
        {"Time_Step  \t ", -1, "全局变量设置必需包含\"变量\"及\"值\"两个部分，现在为：Time_Step  \t "},
        {"Time_Step abc", -1, "全局变量Time_Step的值必需是以空格分隔的数字，现在为：Time_Step abc"},
    };
    for (const Case& c : cases) {
        host_.messages.clear();
        EXPECT_EQ(SetGlobalValue(c.text), c.result) << c.text;
        if (c.message) {
            ASSERT_EQ(host_.messages.size(), 1u) << c.text;
            // An unknown keyword's message lists the nearest keywords on its next line.
            EXPECT_EQ(host_.messages[0].substr(0, host_.messages[0].find('\n')), c.message);
        } else {
            EXPECT_TRUE(host_.messages.empty()) << c.text;
        }
        // Checked after each refusal: the load value must survive the whole table, including the
        // cases that name no known keyword.
        EXPECT_EQ(Time_Step, 1e-4) << c.text;
    }
    ASSERT_EQ(SetGlobalValue("Time_Step 1e-5"), 0);
    EXPECT_EQ(Time_Step, 1e-5);
}

TEST_F(Settings, ValuesAreReadLikeFormattedInput) {
    struct Case {
        const char* text;
        uint8_t mechanics;
    } switches[] = {{"Mechanic_Cal 2", 1}, {"Mechanic_Cal -1", 1}};
    for (const Case& c : switches) {
        // A value that the keyword itself never stores, so the 1 found afterwards must come from
        // the call.
        Mechanic_Cal = 7;
        ASSERT_EQ(SetGlobalValue(c.text), 0) << c.text;
        EXPECT_EQ(Mechanic_Cal, c.mechanics) << c.text;
        EXPECT_EQ(Get("Mechanic_Cal"), c.mechanics) << c.text;
    }
    // One rule for every switch: any integer other than 0 stores 1. A keyword that takes 1 takes
    // 5 and -3 alike, as 1; one that refuses 1 refuses them too.
    int seen = 0;
    // Walks the kernel's own keyword table instead of a list kept here, so a switch added to the
    // kernel is checked without a change to this test.
    for (const kelmor_settings::SettingEntry& e : kelmor_settings::GlobalValueKeyTable()) {
        // Keywords with several values are skipped even if one of them is a switch, because the
        // texts built below carry a single value.
        if (e.values.size() != 1 || e.values[0].kind != kelmor_settings::ValueKind::Switch) continue;
        ++seen;
        const std::string key = e.keyword;
        const double before = Get(key);
        host_.messages.clear();
        // The result for 1 is the yardstick, whether accepted or refused; the loop then asks that
        // 5 and -3 give the same result and leave the same stored value.
        const int one = SetGlobalValue(key + " 1");
        const double stored = Get(key);
        for (const char* other : {" 5", " -3"}) {
            // Goes back to the starting value before each try. Without this a call that stored
            // nothing would pass, because the 1 from the call before would still be there.
            SetGlobalValue(key + " " + (before != 0 ? "1" : "0"));
            EXPECT_EQ(SetGlobalValue(key + other), one) << key << other;
            EXPECT_EQ(Get(key), stored) << key << other;
        }
        // Restores the starting value, so that one switch does not affect the following ones or
        // the checks after the loop.
        SetGlobalValue(key + (before != 0 ? " 1" : " 0"));
    }
    // Without a single switch in the table the loop would check nothing and still pass.
    EXPECT_GT(seen, 0);
    ASSERT_EQ(SetGlobalValue("Msr_Out 2"), 0);
    EXPECT_EQ(Get("Msr_Out"), 1);
    ASSERT_EQ(SetGlobalValue("Large_Displace 5"), 0);
    EXPECT_EQ(Get("Large_Displace"), 1);
    ASSERT_EQ(SetGlobalValue("Msr_Out 0"), 0);
    ASSERT_EQ(SetGlobalValue("Large_Displace 0"), 0);
    // Direct values: a missing one leaves it and every later one (gravity takes all three).
    ASSERT_EQ(SetGlobalValue("Elem_Kill_Option 2"), 0);
    // Only the first value was given, so the other four keep their load values 0.03, 0.01, 1 and
    // 1.
    ExpectValues("Elem_Kill_Option", GetAll("Elem_Kill_Option", 5), {2, 0.03, 0.01, 1, 1});
    // Blanks and tabs before a value are skipped, and after the last one; any other text after it
    // (a word, a value too many) refuses the whole text.
    ASSERT_EQ(SetGlobalValue("Gravity  \t-1\t-2 -3 \t"), 0);
    ExpectValues("Gravity", GetAll("Gravity", 3), {-1, -2, -3});
    // Each text begins with values that would be accepted alone. Gravity still reads -1, -2, -3
    // afterwards, so the good leading values of the first two texts were not stored.
    for (const char* text :
         {"Gravity 1 2 3 junk", "Gravity 1 2 3 4", "Time_Step 1e-5 junk", "Exit_Iter 10 20 30"}) {
        EXPECT_EQ(SetGlobalValue(text), -1) << text;
        ExpectValues("Gravity", GetAll("Gravity", 3), {-1, -2, -3});
    }
    // An integer conversion stops at the decimal point, the next value starts there.
    ASSERT_EQ(SetGlobalValue("If_Kn_Nolinear 1.5"), 0);
    ExpectValues("If_Kn_Nolinear", GetAll("If_Kn_Nolinear", 2), {1, 0.5});
    // Temporary values: a missing one stores its preset.
    ASSERT_EQ(SetGlobalValue("Solid_Cal_Mode 2"), 0);
    ASSERT_EQ(SetGlobalValue("Solid_Cal_Mode "), 0);
    EXPECT_EQ(Solid_Cal_Mode, 1);
    // The presets are not the load values: the fourth value loads as 1 but becomes 0 when it is
    // missing. In the same way the second value of Bounding_Box drops from 5 to 0 and both limits
    // of Bar_Kill_Option from 0.05 to 0.
    ASSERT_EQ(SetGlobalValue("Rdface_NormalDir_Option 1"), 0);
    ExpectValues("Rdface_NormalDir_Option", GetAll("Rdface_NormalDir_Option", 4), {1, 0, 0, 0});
    ASSERT_EQ(SetGlobalValue("Bounding_Box 1"), 0);
    ExpectValues("Bounding_Box", GetAll("Bounding_Box", 2), {1, 0});
    ASSERT_EQ(SetGlobalValue("Bar_Kill_Option 1"), 0);
    ExpectValues("Bar_Kill_Option", GetAll("Bar_Kill_Option", 3), {1, 0, 0});
    ASSERT_EQ(SetGlobalValue("Crack_Color "), 0);
    EXPECT_EQ(Crack_Color, 0);
}

// A value that is there but does not read (a comma, a word, an integer past 32 bits) refuses the
// whole text: nothing is stored, whatever the reading rule of the values.
TEST_F(Settings, ValuesThatDoNotReadRefuseTheText) {
    // The kept values are the load values. The cases share one fixture without a reset between
    // them, which works because none of them may change anything.
    struct Case {
        const char* text;
        const char* key;
        std::vector<double> kept;
    } cases[] = {
        {"Gravity 0, 0, -9.81", "Gravity", {0, -9.8, 0}},
        {"Gravity 5,6,7", "Gravity", {0, -9.8, 0}},
        {"Gravity 1 2 x", "Gravity", {0, -9.8, 0}},
        {"Mechanic_Cal x", "Mechanic_Cal", {1}},
        {"Solid_Cal_Mode two", "Solid_Cal_Mode", {1}},
        {"Exit_Iter 99999999999", "Exit_Iter", {200000000}},
        {"Monitor_Iter 3000000000", "Monitor_Iter", {10}},
        {"Output_Interval 2.5", "Output_Interval", {5000}},
        {"Elem_Kill_Option 2 0.5 ; 1", "Elem_Kill_Option", {0, 0.03, 0.01, 1, 1}},
        // Non-numbers: an exponent on an integer, NaN and infinity, letters glued to a number.
        {"Exit_Iter 1e20", "Exit_Iter", {200000000}},
        {"Mechanic_Cal 0.9", "Mechanic_Cal", {1}},
        {"Gravity nan 0 0", "Gravity", {0, -9.8, 0}},
        {"Gravity 0 0 -9.81abc", "Gravity", {0, -9.8, 0}},
        {"Gravity 0 inf 0", "Gravity", {0, -9.8, 0}},
        {"Time_Step nan", "Time_Step", {1e-4}},
        {"Time_Step inf", "Time_Step", {1e-4}},
        {"Time_Step -inf", "Time_Step", {1e-4}},
        {"UnBalance_Ratio nan", "UnBalance_Ratio", {1e-5}},
    };
    for (const Case& c : cases) {
        host_.messages.clear();
        const std::vector<double> before = GetAll(c.key, c.kept.size());
        // Confirms the starting point first, so a setting changed by an earlier case is reported
        // at the next case that uses its keyword.
        ExpectValues(c.text, before, c.kept);
        EXPECT_EQ(SetGlobalValue(c.text), -1) << c.text;
        ASSERT_EQ(host_.messages.size(), 1u) << c.text;
        // An integer keyword's refusal asks for whole numbers in the 32-bit range.
        const std::string key(c.key);
        // Selects the wording of the expected message. A case added for another keyword that takes
        // a single integer must be listed here as well; Elem_Kill_Option takes decimals too and
        // gets the general wording.
        const bool whole = key == "Mechanic_Cal" || key == "Solid_Cal_Mode" || key == "Exit_Iter" ||
                           key == "Monitor_Iter" || key == "Output_Interval";
        EXPECT_EQ(host_.messages[0],
                  "全局变量" + key +
                      (whole ? "的值必需是以空格分隔的-2147483648至2147483647之间的整数，现在为："
                             : "的值必需是以空格分隔的数字，现在为：") +
                      c.text);
        ExpectValues(c.text, GetAll(c.key, c.kept.size()), before);
    }
}

TEST_F(Settings, RefusalsOfPartialKeywordsChangeNothing) {
    // In most of these texts a good value stands before the one that fails, which shows that all
    // values are tested before any is stored. After Bar_Kill_Option 1 0.1 -1 neither the 1 nor the
    // 0.1 may be found in the settings.
    struct Case {
        const char* text;
        const char* key;
        size_t count;
        const char* message;
    } cases[] = {
        {"If_Use_Indi_Deto_Vel 1", "If_Use_Indi_Deto_Vel", 2, "独立爆速应该大于0，请检查设置!"},
        {"Interface_Soften_Value 0.5", "Interface_Soften_Value", 2,
         "错误! 界面及颗粒接触连接的拉伸与剪切断裂临界应变应大于0。"},
        {"FS_Servo_PQ 1 5 6 7 8 0", "FS_Servo_PQ", 6, "设置\"FS_Servo_PQ\"时，统计间隔应大于0。"},
        {"Particle_Cal_Type 5", "Particle_Cal_Type", 1,
         "错误! 颗粒类型号只能为1(普通颗粒流)、2（PCMM颗粒）、3（PFLY模型）、4（MPM模型），现在为5!"},
        {"If_Allow_Block_To_Particles 1 0", "If_Allow_Block_To_Particles", 3,
         "错误! 块体产生颗粒的数量应该大于等于1，现在的值为0，请检查!"},
        {"If_Allow_Block_To_Particles 1 4 -3", "If_Allow_Block_To_Particles", 3,
         "错误! 块体产生颗粒的随机种子应为0（取自时钟）或正数，现在的值为-3，请检查!"},
        {"Bar_Kill_Option 1 0.1 -1", "Bar_Kill_Option", 3, "杆件删除选项中，应变限值应大于0。"},
        {"Gravity 0 0", "Gravity", 3, "错误。\"Gravity\"需要3个值，现在为：Gravity 0 0"},
        {"Time_Step -1", "Time_Step", 1, "错误! Time_Step应大于0；现在为-1。未做任何修改。\r\n"},
        {"Exit_Iter 10 20 30", "Exit_Iter", 1,
         "错误。\"Exit_Iter\"只需1个值，其后还有多余的内容：20 30。未做任何修改。"},
        {"Residual_Coeff nan", "Residual_Coeff", 1,
         "全局变量Residual_Coeff的值必需是以空格分隔的数字，现在为：Residual_Coeff nan"},
    };
    for (const Case& c : cases) {
        // The state before the call is the reference, so a case needs no expected values of its
        // own; count tells how many indexes to compare.
        std::vector<double> before = GetAll(c.key, c.count);
        host_.messages.clear();
        EXPECT_EQ(SetGlobalValue(c.text), -1) << c.text;
        ASSERT_EQ(host_.messages.size(), 1u) << c.text;
        EXPECT_EQ(host_.messages[0], c.message);
        ExpectValues(c.text, GetAll(c.key, c.count), before);
    }
    // The servo window is resized to the interval when FS_Servo_PQ is accepted. The refused text
    // gave the interval 0, so the window must still have its 100 entries.
    EXPECT_EQ(FracSeepage_Settings.Servo.VolumeHistory.size(), 100u);
}

TEST_F(Settings, RateStateFrictionTestsInOrder) {
    // The sixth value is -1 in five of the cases but is reported only in the last, once the five
    // before it pass: the first failing value in order decides the message. In 1 1 1 1 the fifth
    // value is missing and is refused as if it were 0.
    struct Case {
        const char* values;
        const char* message;
    } cases[] = {
        {"0 0 0 0 0 -1", "\"IntF_RSFP\"的\"a\"应大于0.0。"},
        {"1 0 0 0 0 -1", "\"IntF_RSFP\"的\"b\"应大于0.0。"},
        {"1 1 0 0 0 -1", "\"IntF_RSFP\"的\"V0\"应大于0.0。"},
        {"1 1 1 0 0 -1", "\"IntF_RSFP\"的\"mu0\"应大于0.0。"},
        {"1 1 1 1", "\"IntF_RSFP\"的\"Dc\"应大于0.0。"},
        {"1 1 1 1 1 -1", "\"IntF_RSFP\"的\"Sita0\"应大于或等于0.0。"},
    };
    for (const Case& c : cases) {
        host_.messages.clear();
        EXPECT_EQ(SetGlobalValue(std::string("IntF_RSFP ") + c.values), -1);
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0], c.message);
    }
    // Cases that stopped at a later value had already passed the earlier ones, yet the load values
    // are all still there.
    ExpectValues("IntF_RSFP", GetAll("IntF_RSFP", 6), {0.01, 0.013, 0.75, 1e-5, 3e-6, 0});
    // Five values: Sita0 counts as 0, which passes.
    ASSERT_EQ(SetGlobalValue("IntF_RSFP 1 2 3 4 5"), 0);
    // The values are distinct so that a swap would show: the third goes to V0 and the fourth to
    // mu0.
    EXPECT_EQ(IntF_RSFP.IntF_RSFP_V0, 3);
    EXPECT_EQ(IntF_RSFP.IntF_RSFP_mu0, 4);
    EXPECT_EQ(IntF_RSFP.IntF_RSFP_Sita0, 0);
}

TEST_F(Settings, SilentlyIgnoredValues) {
    // For this keyword zero, a negative number and a missing value all report success and leave
    // the ratio at 1.0, so the result 0 does not prove that a value was stored.
    for (const char* text :
         {"TimeStep_AutoCorrectRatio 0", "TimeStep_AutoCorrectRatio -2", "TimeStep_AutoCorrectRatio "}) {
        EXPECT_EQ(SetGlobalValue(text), 0) << text;
    }
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(TimeStep_AutoCorrectRatio, 1.0);
    // A keyword without a value whose missing value has no preset is refused, not ignored.
    const int32_t exitIter = Exit_Iter;
    // The text has a blank after the keyword, so it splits properly, but nothing except blanks or
    // a tab follows. Compare Solid_Cal_Mode, which stores a preset in that case.
    for (const char* text : {"Exit_Iter  ", "Exit_Iter \t"}) {
        host_.messages.clear();
        EXPECT_EQ(SetGlobalValue(text), -1) << text;
        EXPECT_EQ(host_.messages.size(), 1u) << text;
    }
    EXPECT_EQ(Exit_Iter, exitIter);
    // A thread count below 1 is refused with its text, not ignored.
    for (const char* text : {"Para_Threads_Num 0", "Para_Threads_Num -4", "Para_Threads_Num "}) {
        host_.messages.clear();
        EXPECT_EQ(SetGlobalValue(text), -1) << text;
        EXPECT_EQ(host_.messages.size(), 1u) << text;
    }
    EXPECT_EQ(Para_Threads_Num, 2);
}

TEST_F(Settings, ThreadCountTakesEffect) {
    ASSERT_EQ(SetGlobalValue("Para_Threads_Num 3"), 0);
    // The setting reaches the OpenMP runtime at once, not only the kernel's variable. TearDown
    // gives the runtime its earlier count back.
    EXPECT_EQ(omp_get_max_threads(), 3);
}

TEST_F(Settings, DerivedSettings) {
    // If_Cal_Bar is 0 after loading, so the 1 can only come from setting the coupling type.
    ASSERT_EQ(SetGlobalValue("Bar_Couple_Type 2"), 0);
    EXPECT_EQ(If_Cal_Bar, 1);

    ASSERT_EQ(SetGlobalValue("SK_MolMass 29"), 0);
    // The molar mass is given in grams, so 29 becomes 0.029 kg and the constant 8.3145 / 0.029,
    // about 286.71.
    EXPECT_DOUBLE_EQ(ShockWave_Settings.SK_GasConst, 8.3145 / 0.029);
    // A keyword with one value ignores the index, so index 2 reads the same 29.
    EXPECT_EQ(Get("SK_MolMass", 2), 29);

    // The angle is given in degrees and kept as its tangent: 30 is stored as 1/sqrt(3), about
    // 0.577, and the query turns it back into 30. The small tolerances allow for rounding in both
    // conversions.
    ASSERT_EQ(SetGlobalValue("If_Contact_Use_GlobMat 1 1 1e9 1e9 0 0 30"), 0);
    EXPECT_NEAR(GlobMat_TanFriction, 1.0 / std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(Get("If_Contact_Use_GlobMat", 7), 30.0, 1e-12);

    // One keyword writes two variables: its own and the copy held by the fracture seepage
    // settings.
    ASSERT_EQ(SetGlobalValue("Seepage_Mode 3"), 0);
    EXPECT_EQ(FracSeepage_Settings.FS_Seepage_Mode, 3);
    Reset_Settings_Owned_By(SettingsOwner::FracSeepage);
    EXPECT_EQ(Seepage_Mode, 3);  // the two copies differ until the keyword is set again
    EXPECT_EQ(FracSeepage_Settings.FS_Seepage_Mode, 1);

    ASSERT_EQ(SetGlobalValue("FS_Servo_PQ 1 1 2 3 4 50"), 0);
    // The window holds one zeroed entry per step of the interval, so setting the interval to 50
    // replaces the 100 entries present after loading.
    EXPECT_EQ(FracSeepage_Settings.Servo.VolumeHistory, std::vector<double>(50, 0.0));

    // After the switch come point A (1, 2, 2) and point B (1, 2, -2). The direction is A minus B
    // divided by its length: (0, 0, 4) / 4 gives (0, 0, 1).
    ASSERT_EQ(SetGlobalValue("SimpleFSI 1 1 2 2 1 2 -2"), 0);
    EXPECT_EQ(SimpleFSI_Dir[0], 0.0);
    EXPECT_EQ(SimpleFSI_Dir[1], 0.0);
    EXPECT_EQ(SimpleFSI_Dir[2], 1.0);
    ASSERT_EQ(SetGlobalValue("SimpleFSI 0 1 1 1 1 1 1"), 0);  // A equal to B: no direction
    // With equal points the length is 0; the direction must be zero, neither the one left from the
    // previous call nor the NaN that a division by 0 would give.
    for (double d : SimpleFSI_Dir) EXPECT_EQ(d, 0.0);

    // The same rule for a zero vector given directly: it stays zero and is not divided by its
    // length.
    ASSERT_EQ(SetGlobalValue("If_Local_Apply 0 0 0 0"), 0);
    for (double d : Local_Apply_Dir) EXPECT_EQ(d, 0.0);

    ASSERT_EQ(SetGlobalValue("If_Contact_Transf_PP 1 2.5"), 0);
    EXPECT_EQ(Contact_Transf_PP_Coeff, 2.5);
    // The second value is stored in Contact_Transf_PP_Coeff but cannot be queried: index 2, like
    // any other tried here, returns the switch.
    EXPECT_EQ(Get("If_Contact_Transf_PP", 2), 1);
    EXPECT_EQ(Get("If_Contact_Transf_PP", -3), 1);
}

TEST_F(Settings, FirstCallCreatesTheResultFolderEvenWhenRefused) {
    namespace fs = std::filesystem;
    // The Result folder is made in the current directory, so the test moves into a directory of
    // its own, named after the process id, and remembers where it came from.
    fs::path old = fs::current_path();
    fs::path dir = fs::temp_directory_path() / ("tovrix_settings_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    // Undoes the 1 set in SetUp, so the next SetGlobalValue call makes the folder. The keyword is
    // unknown on purpose: the folder appears although the call returns -1.
    Result_Dir_Created = 0;
    EXPECT_EQ(SetGlobalValue("NoSuchKeyword 1"), -1);
    EXPECT_TRUE(fs::is_directory(dir / "Result"));
    EXPECT_EQ(Result_Dir_Created, 1);
    // Leaves the directory before deleting it; otherwise the process would go on with a working
    // directory that no longer exists and later relative paths would fail.
    fs::current_path(old);
    fs::remove_all(dir);
}

TEST_F(Settings, QueryRangesOfMultiValueKeys) {
    // Key and the number of values its index may select.
    const std::pair<const char*, int> ranged[] = {
        {"Gravity", 3},
        {"Rdface_NormalDir_Option", 4},
        {"Elem_Kill_Option", 5},
        {"If_Kn_Nolinear", 2},
        {"Interface_Soften_Value", 2},
        {"Block_Soften_Value", 2},
        {"XYZ_Range", 6},
        {"If_Use_Indi_Deto_Vel", 2},
        {"Bounding_Box", 2},
        {"SimpleFSI", 7},
        {"If_Contact_Transf_Heat", 2},
        {"Strain_Ratio_Pram", 2},
        {"FS_Servo_PQ", 6},
        {"If_Local_Apply", 4},
        {"If_Cal_AbsorbErosion", 8},
        {"If_ContFrac_Reduced_Mat", 4},
        {"If_ContRiF_Cal_ViscDamp", 2},
        {"If_Contact_Use_GlobMat", 7},
        {"Elem_Out_Kill", 8},
        {"Elem_Out_Stop_Cal", 4},
        {"If_Auto_Create_Contact", 2},
        {"Bar_Kill_Option", 3},
        {"Par_PoreSp_Couple_Option", 8},
        {"If_Allow_Block_To_Particles", 3},
        {"Arti_Visc_Damp", 3},
        {"Particle_Out_Kill", 8},
        {"Particle_Out_Stop_Cal", 4},
        {"If_B_To_P_Use_Input_Stiff", 3},
        {"If_Particle_Consider_Rolling_Friction", 2},
        {"PP_FracEnergy", 2},
        {"IntF_RSFP", 6},
    };
    for (auto [key, n] : ranged) {
        // Tries the values just outside the range on both sides: for Gravity with 3 values these
        // are 0, -1 and 4. The value 99 shows that a refused query leaves the output alone.
        for (int index : {0, -1, n + 1}) {
            host_.messages.clear();
            double out = 99.0;
            EXPECT_EQ(GetGlobalValue(key, index, &out), -1) << key << " " << index;
            EXPECT_EQ(out, 99.0);
            ASSERT_EQ(host_.messages.size(), 1u);
            EXPECT_EQ(host_.messages[0], std::string("错误! ") + key + "对应的ID号只能为1至" +
                                             std::to_string(n) + "，现在为" + std::to_string(index) + "!");
        }
        // The last allowed index must still be accepted, which pins the upper end of the range
        // from the other side.
        Get(key, n);
    }
    EXPECT_EQ(Get("Elem_Out_Kill", 8), Elem_Out_Inside);
    // This key has nine values, and an index outside 1 to 8 returns the ninth instead of an error.
    // The eighth and the ninth both load as 1, so the ninth is set to 6 to tell them apart.
    K_G_Degrad_With_Strain.K_G_Degrad_Group_To = 6;
    for (int index : {9, 0, 100, -2}) EXPECT_EQ(Get("K_G_Degrad_With_Strain", index), 6);
    EXPECT_EQ(Get("K_G_Degrad_With_Strain", 8), 1);
    // Time_Step has one value, so zero and negative indexes are as good as 1.
    for (int index : {0, -7, 1, 5}) EXPECT_EQ(Get("Time_Step", index), 1e-4);
}

TEST_F(Settings, UnknownQueryKeyIsRefused) {
    // Two of the keys differ from real ones only in case, which shows that queries are
    // case-sensitive like the setting call; the empty key is refused the same way and gives a
    // message that names nothing.
    for (const char* key : {"NoSuchKey", "time_step", "Total_block_num", ""}) {
        host_.messages.clear();
        double out = 7.0;
        EXPECT_EQ(GetGlobalValue(key, 1, &out), -1);
        EXPECT_EQ(out, 7.0);
        ASSERT_EQ(host_.messages.size(), 1u);
        // The nearest keywords follow on the next line.
        EXPECT_EQ(host_.messages[0].substr(0, host_.messages[0].find('\n')),
                  std::string("没有") + key + "这样的全局参量供输出! 请检查!");
    }
}

TEST_F(Settings, ReadOnlyKeys) {
    // These counters have no keyword to set them, so the test writes the variables directly. The
    // three numbers differ, so a query that returned the wrong counter would show; the index plays
    // no part.
    Total_Block_Num = 3;
    Total_Node_Num = 8;
    Total_Spring_Num = 12;
    EXPECT_EQ(Get("Total_Block_Num", 0), 3);
    EXPECT_EQ(Get("Total_Node_Num", 5), 8);
    EXPECT_EQ(Get("Total_Spring_Num"), 12);
    // Set back by hand, so the made-up counts do not stay in the globals of an otherwise empty
    // model.
    Total_Block_Num = Total_Node_Num = Total_Spring_Num = 0;
    // Start values of a running minimum and maximum: the first block length compared with 1e20 and
    // 0 replaces both.
    EXPECT_EQ(Get("Min_Block_Length"), 1e20);
    EXPECT_EQ(Get("Max_Block_Length"), 0);
    EXPECT_EQ(Get("Version"), 2019040300001.0);
    // Queries return a double, and this whole number is below 2^53, so it survives the conversion
    // exactly and can be cast back without loss.
    EXPECT_EQ(static_cast<long long>(Get("Version")), 2019040300001LL);
    // Counts of modules that hold no records yet.
    for (const char* key : {"Total_Bar_Num", "Total_FS_ElemNum", "Total_FS_NodeNum", "Total_Particle_Num",
                            "Total_RigidFace_Num", "Total_TranFace_Num", "Total_Link_Num"})
        EXPECT_EQ(Get(key, 3), 0) << key;
    EXPECT_TRUE(host_.messages.empty());
}

}  // namespace
