/*
 * Holds the solver's global settings and the table that ties each text keyword to the variables
 * behind it. A text of a keyword and its values goes through SetGlobalValue, which finds the table
 * entry, converts the values into a temporary array, lets the entry ignore or refuse them, and
 * only then writes them and runs the entry's follow-up step. The load and clear-all resets walk
 * the same table but write stored units directly, without checks or follow-up steps, so the reset
 * functions renew derived values themselves. The table is built on first use, because the load
 * reset already needs it during static initialization.
 */
#include "kernel/core/settings_table.h"

#include <omp.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"
#include "kernel/core/physical_constants.h"
#include "kernel/core/result_folder.h"
#include "kernel/core/team_memory.h"
#include "kernel/core/value_ranges.h"
#include "kernel/core/vector_math.h"
#include "platform/numbers.h"

// Every setting is set to its load value by ResetSettingsToLoad when the library loads.
uint8_t Mechanic_Cal, If_Virtural_Mass, If_Rep_Mat_When_Rest, Large_Displace, Auto_Cal_TimeStep,
    If_Allow_UDF_Kernel;
// Whole-number settings are int32_t and switches uint8_t because StoreRaw writes through an
// untyped pointer chosen by kind. The value constructors take typed references, so binding a
// variable of another type does not compile.
int32_t Output_Interval, Exit_Iter, Monitor_Iter, Para_Threads_Num, OpenMP_SubBlock_No;
double UnBalance_Ratio, Virtural_Step, TimeStep_AutoCorrectRatio;

uint8_t Patran_Out, Msr_Out, Flac3D_Out, Tecplot_Out, GiD_Out, SaveFile_Out, Bar_Out, UnBalRFile_Out,
    HistFile_Out, Auto_Put_Data_To_Host;
// Both belong to the HostLink owner, so Reset_Global_Settings leaves them as they are.
int32_t Config_Crack_Show, Crack_Color;

uint8_t Creep_Cal, Creep_G_Inherit, Auto_Creep_Time, Elem_Plastic_Cal_Creep, If_Cal_Rayleigh,
    If_Elem_Soften_K_G, If_SMRM_Plastic_Cal, If_SMRM_Joint_Brittle, If_Use_Indi_Deto_Vel;
// Elem_Kill_Group_From and Elem_Kill_Group_To have no keyword of their own: they are values 4 and
// 5 of Elem_Kill_Option, after the two limits.
int32_t If_Bulk_Nolinear, Solid_Cal_Mode, DP_Model_Option, UbJoint_Mode_Option, RDamp_Input_Option,
    Elem_Kill_Option, Elem_Kill_Group_From, Elem_Kill_Group_To;
double HourGlass_Damp_Factor, Strain_Ratio_Pram[2], Block_Soften_Value[2], Residual_Coeff, Gravity[3],
    Elem_Kill_Limit1, Elem_Kill_Limit2, Indi_Deto_Vel;
KGDegradSetting K_G_Degrad_With_Strain;
BoundingBoxSetting Bounding_Box;
int32_t Elem_Out_Kill;
// Values 2 to 7 of the keyword Elem_Out_Kill, whose load values alternate -100 and 100. Value 1 is
// Elem_Out_Kill itself and value 8 is Elem_Out_Inside. Particle_Out_Box is laid out the same way
// under Particle_Out_Kill.
double Elem_Out_Box[6];
int32_t Elem_Out_Inside;
uint8_t Elem_Out_Stop_Cal;
int32_t Elem_Out_Stop_Group_From;
int32_t Elem_Out_Stop_Group_To;
double Elem_Out_Stop_Par;
// Not a keyword value, so no table walk reaches it. ResetSettingsToLoad zeroes it by hand together
// with its flag and the two particle counterparts; Reset_Global_Settings does not touch them.
double Out_Range_Mass;
uint8_t Out_Range_Mass_Reached;
int32_t Particle_Out_Kill;
double Particle_Out_Box[6];
int32_t Particle_Out_Inside;
uint8_t Particle_Out_Stop_Cal;
int32_t Particle_Out_Stop_Group_From;
int32_t Particle_Out_Stop_Group_To;
double Particle_Out_Stop_Par;
double ParticleOutMass;
uint8_t ParticleOutStopPending;

uint8_t If_Renew_Contact, If_ContTol_Auto_C, If_Cal_EE_Contact, If_Find_Contact_OBT, If_Find_Contact_BDG,
    If_InterF_Soften_Kn_Kt, If_Contact_Use_FaceMat, If_Stiff_Use_Set_Value, Contact_Cal_Quantity,
    If_Opti_Cell_Length, If_Renew_Bound_Box, If_Cal_BlkEdge_RdfaceEdge_Contact, If_ContFrac_Reduced_Mat,
    If_ContRiF_Cal_ViscDamp, If_Contact_Use_GlobMat, If_Auto_Create_Contact[2], SimpleFSI;
int32_t Renew_Interval, Contact_Search_Method, Target_Block_Array_Size, Block_Rdface_Contact_Scheme,
    If_Kn_Nolinear, GlobMat_Model;
// GlobMat_TanFriction holds a tangent, although its keyword takes and reports degrees.
// SimpleFSI_Dir has no keyword: RenewSimpleFsiDir derives it from the two points, so a change to a
// point that bypasses SetGlobalValue must call that function as well.
double Contact_Detect_Tol, Shrunken_Ratio, Indep_CharL, Max_Cell_Length, Min_Cell_Length, Kn_Nolinear_Par,
    Interface_Soften_Value[2], ContFrac_Reduced_Ratio[3], ContRiF_ViscDamp_Coeff, GlobMat_Kn, GlobMat_Kt,
    GlobMat_Tension, GlobMat_Cohesion, GlobMat_TanFriction, SimpleFSI_PointA[3], SimpleFSI_PointB[3],
    SimpleFSI_Dir[3];
RateStateFrictionSetting IntF_RSFP;

uint8_t If_Rota_Fix_Vel, If_Rota_Use_Nodal_Coord, If_Local_Apply;
// Local_Apply_Dir is scaled to unit length after each set, so a query gives back the scaled
// numbers: after setting 0 3 4 it reads 0, 0.6 and 0.8.
double Local_Apply_Dir[3], XYZ_Range[6];

uint8_t Config_PoreSeepage, Config_JSSDM, PoreSeepage_Cal, PoreSP_Bound_To_Solid, If_Biot_Cal,
    If_Renew_Porosity, If_Flow_Bound_Sat, Config_Heat, Heat_Cal, If_Langmuir_Cal, If_Cal_AbsorbErosion,
    If_Contact_Transf_PP, If_Contact_Transf_Heat;
int32_t Seepage_Mode, Liquid_Seepage_Law;
// AbsorbErosion_Par[0] is value 2 of its keyword, because the switch comes first. The validator's
// v[2] and v[3] are therefore AbsorbErosion_Par[1] and AbsorbErosion_Par[2].
double Flow_Bound_Height_Limit, SeepElem_Kill_Disp, AbsorbErosion_Par[7], Contact_Transf_PP_Coeff,
    Contact_Transf_Heat_Coeff;

uint8_t If_Cal_Bar, If_Cal_Link, Bar_Kill_Option;
int32_t Bar_Couple_Type;
double Bar_Kill_Strain[2], BlastPAttenRatio;

uint8_t If_Cal_Particle, If_Particle_Cal_Rolling, If_Particle_NForce_Incremental,
    If_Particle_Cal_Torsion_Spring, If_PPContact_Stiff_From_Continuum, If_Search_PBContact_Adavance,
    If_Set_Par_ZeroVel_Each_Step, If_PPContact_Stiff_From_Elem, If_Cal_FEM_DEM_Evolvement,
    If_Allow_Block_To_Particles, If_B_To_P_Use_Input_Stiff, If_Particle_Consider_Rolling_Friction,
    Arti_Visc_Damp;
int32_t Particle_Renew_Interval, Particle_Cal_Type, Par_PoreSp_Couple_Option, Block_To_Particles_Num,
    Block_To_Particles_Seed;
double FlyPar_Target_Tol, PCMM_Elem_Tol, PP_FracEnergy[2], Par_PoreSp_Couple_Par[7], B_To_P_Input_Stiff[2],
    Rolling_Friction_Coeff, Arti_Visc_Damp_Par[2];

// These three and Elem_Split_Num are not in the keyword table. ResetSettingsToLoad and
// Reset_Global_Settings each write them by hand, so another variable of this kind needs a line in
// both.
uint8_t If_Quiet_Bound, If_Relink_Cut_Faces, If_Flac3D_Imported;
int32_t Elem_Split_Num;
// Set here only by ResetSettingsToLoad, and left alone by Reset_Global_Settings. They can be read
// through the read-only keys of GetGlobalValue but not set by keyword.
double Min_Block_Length, Max_Block_Length;

uint8_t SplitSwitch;
int32_t SplitLimit;
double SplitAngle;

RigidFaceSettings RigidFace_Settings;

namespace kelmor_settings {
namespace {

// ---- Value constructors: target, load value (stored units), preset of the Temp rule ----
SettingValue Sw(uint8_t& t, double load) {
    // The preset is 0, so a switch that is left out of the text is turned off: "Mechanic_Cal"
    // followed by just a blank stores 0. The last two numbers are the load and the clear-all
    // value, equal until ResetTo changes the latter.
    return {ValueKind::Switch, ReadRule::Temp, &t, 0.0, load, load};
}
SettingValue Int(int32_t& t, double load) {
    // Under the Direct rule a value missing at the end of the text keeps what the variable holds
    // now. When it is the first value of its keyword, SetGlobalValue refuses the text instead.
    return {ValueKind::Int, ReadRule::Direct, &t, 0.0, load, load};
}
SettingValue IntT(int32_t& t, double load, double preset = 0.0) {
    // The preset stands in for a missing value and is independent of the load value. Crack_Color
    // loads as 1, but the keyword with only a blank after it stores 0. Where 0 is outside the
    // validator's range, a missing value is refused, unless a fitting preset is given here.
    return {ValueKind::Int, ReadRule::Temp, &t, preset, load, load};
}
SettingValue Real(double& t, double load) {
    return {ValueKind::Real, ReadRule::Direct, &t, 0.0, load, load};
}
SettingValue RealT(double& t, double load, double preset = 0.0) {
    return {ValueKind::Real, ReadRule::Temp, &t, preset, load, load};
}
SettingValue AngleT(double& tangent, double loadTangent) {
    // The load value is already a tangent, while the preset is in degrees like the text. The 1.0
    // given for GlobMat_TanFriction thus means 45 degrees and is written by StoreRaw as it is; the
    // preset 0.0 goes through Store, and tan(0) is 0.
    return {ValueKind::TangentOfDegrees, ReadRule::Temp, &tangent, 0.0, loadTangent, loadTangent};
}
// The same value with a clear-all value that differs from its load value.
SettingValue ResetTo(SettingValue v, double reset) {
    // v is a copy, so the constructor call can be wrapped in place. Virtural_Step, for example,
    // starts at 0.5 when the library loads and goes to 0.6 on a clear-all.
    v.resetValue = reset;
    return v;
}

// ---- Tests ----
bool InRange(double v, double lo, double hi) {
    // Both ends belong to the range. A NaN is outside it, since every comparison with it is false.
    return v >= lo && v <= hi;
}
std::string WithInt(const char* format, double v) {
    // The cast is needed because a %d in the format expects an int, while validators get all
    // values as double. It loses nothing for whole-number settings, which were converted from an
    // int32_t.
    return tovrix::FormatC(format, static_cast<int>(v));
}

// ---- Setter hooks ----
// v / |v|; a zero vector stays zero rather than turning into non-numbers.
void NormaliseOrZero(double* v) {
    // The length is taken before any component is overwritten, because the loop divides in place.
    // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) v[i] = len > 0.0 ? v[i] / len : 0.0;
}
void RenewSimpleFsiDir() {
    // The direction points from B to A: with A at (0, 0, 2) and B at the origin it is (0, 0, 1).
    // Equal points, as after loading, give the zero vector. It runs after every SimpleFSI text and
    // in ResetSettingsToLoad, which writes the points without follow-up steps.
    for (int i = 0; i < 3; ++i) SimpleFSI_Dir[i] = SimpleFSI_PointA[i] - SimpleFSI_PointB[i];
    NormaliseOrZero(SimpleFSI_Dir);
}
void RenewGasConst() {
    // SK_MolMass is given in grams per mole, so the load value 36 becomes 0.036 kg/mol before it
    // divides. The validator of SK_MolMass keeps the divisor above 0. A reset that rewrites the
    // molar mass must call this afterwards, or the gas constant still belongs to the old mass.
    ShockWave_Settings.SK_GasConst =
        Explosion_Gas_Constant / (ShockWave_Settings.SK_MolMass / Grams_Per_Kilogram);
}
void ResizeServoWindow() {
    // Entries that fit the new length are kept and added ones start at 0: going from 100 to 150
    // keeps 100 values and adds 50 zeros, going to 20 drops the tail. The resets use assign
    // instead, which clears the whole window.
    FracSeepage_Settings.Servo.VolumeHistory.resize(static_cast<size_t>(FracSeepage_Settings.Servo.Interval),
                                                    0.0);
}

using O = SettingsOwner;
using Q = QueryRange;

// The order inside .values is a contract: texts are read in it, validators index v by it from 0,
// and GetGlobalValue counts the same order from 1. Putting a new value in the middle of an entry
// shifts the indices in its validator and the meaning of existing scripts. The owner decides which
// reset restores an entry's clear-all values.
std::vector<SettingEntry> BuildTable() {
    // These references only shorten the names. The addresses taken from their members are those of
    // the global objects, so the table stays valid after this function returns.
    FracSeepageSettings& fs = FracSeepage_Settings;
    ShockWaveSettings& sk = ShockWave_Settings;
    KGDegradSetting& kg = K_G_Degrad_With_Strain;
    RateStateFrictionSetting& rs = IntF_RSFP;
    // Solver control and time.
    std::vector<SettingEntry> t = {
        {.keyword = "Mechanic_Cal", .values = {Sw(Mechanic_Cal, 1)}, .owner = O::SettingsReset},
        {.keyword = "If_Virtural_Mass", .values = {Sw(If_Virtural_Mass, 1)}, .owner = O::SettingsReset},
        {.keyword = "If_Rep_Mat_When_Rest", .values = {Sw(If_Rep_Mat_When_Rest, 1)}, .owner = O::Kept},
        {.keyword = "Stop_Cal", .values = {Sw(Stop_Cal, 0)}, .owner = O::ClearAll},
        {.keyword = "Large_Displace", .values = {Sw(Large_Displace, 0)}, .owner = O::SettingsReset},
        {.keyword = "Auto_Cal_TimeStep", .values = {Sw(Auto_Cal_TimeStep, 0)}, .owner = O::SettingsReset},
        {.keyword = "If_Allow_UDF_Kernel", .values = {Sw(If_Allow_UDF_Kernel, 0)}, .owner = O::SettingsReset},
        {.keyword = "Output_Interval",
         .values = {Int(Output_Interval, 5000)},
         .owner = O::SettingsReset,
         .validate = [](const double* v) -> std::string {
             // Any non-empty text that a validator returns is shown by SetGlobalValue, which then
             // stops before storing. The value is Direct, so a missing number is refused earlier
             // and does not come here as 0.
             return v[0] >= 1 ? ""
                              : Kernel_Tr("Error. \"Output_Interval\" should be larger than 0.",
                                          "错误。\"Output_Interval\"应大于0。");
         }},
        {.keyword = "Iter_Now", .values = {Int(Iter_Now, 0)}, .owner = O::SettingsReset},
        {.keyword = "Exit_Iter",
         .values = {Int(Exit_Iter, 200000000)},
         .owner = O::SettingsReset,
         .validate =
             [](const double* v) { return Value_Range_Refusal(ValueRange::NonNegative, "Exit_Iter", v[0]); }},
        {.keyword = "Monitor_Iter",
         .alias = "Moniter_Iter",
         .values = {Int(Monitor_Iter, 10)},
         .owner = O::SettingsReset,
         .validate = [](const double* v) -> std::string {
             // The alias Moniter_Iter leads to this same entry, so both spellings share the
             // variable, the check and the message.
             return v[0] >= 1 ? ""
                              : Kernel_Tr("Error. \"Monitor_Iter\" should be larger than 0.",
                                          "错误。\"Monitor_Iter\"应大于0。");
         }},
        {.keyword = "UnBalance_Ratio",
         .values = {Real(UnBalance_Ratio, 1e-5)},
         .owner = O::SettingsReset,
         .validate =
             [](const double* v) {
                 return Value_Range_Refusal(ValueRange::Positive, "UnBalance_Ratio", v[0]);
             }},
        {.keyword = "Time_Step",
         .values = {Real(Time_Step, 1e-4)},
         .owner = O::SettingsReset,
         .validate =
             [](const double* v) { return Value_Range_Refusal(ValueRange::Positive, "Time_Step", v[0]); }},
        {.keyword = "Virtural_Step",
         .values = {ResetTo(Real(Virtural_Step, 0.5), 0.6)},
         .owner = O::SettingsReset},
        {.keyword = "Time_Now", .values = {Real(Time_Now, 0)}, .owner = O::SettingsReset},
        {.keyword = "TimeStep_AutoCorrectRatio",
         .values = {RealT(TimeStep_AutoCorrectRatio, 1.0)},
         .owner = O::Kept,
         .ignore = [](const double* v) { return !(v[0] > 0); }},
        {.keyword = "Para_Threads_Num",
         .values = {IntT(Para_Threads_Num, 2)},
         .owner = O::Kept,
         // A team far beyond any machine only exhausts memory when the next parallel loop starts.
         // A count of 0 or less is refused rather than ignored, so that a script does not run on
         // believing it set a thread count it did not get.
         .validate = [](const double* v) -> std::string {
             // This also catches a keyword with no number after it, because the preset 0 then
             // stands in for the count. The thread count is applied by the follow-up step only, so
             // StoreRaw alone changes the variable without calling Set_Team_Threads.
             if (!(v[0] > 0)) return Value_Range_Refusal(ValueRange::Positive, "Para_Threads_Num", v[0]);
             return v[0] <= 4096
                        ? ""
                        : WithInt(
                              Kernel_Tr(
                                  "Error. \"Para_Threads_Num\" should not be larger than 4096, now it is %d.",
                                  "错误。\"Para_Threads_Num\"不应大于4096，现在为%d。"),
                              v[0]);
         },
         .afterStore = [] { kelmor::Set_Team_Threads(Para_Threads_Num); }},
        {.keyword = "OpenMP_SubBlock_No",
         .values = {IntT(OpenMP_SubBlock_No, 1)},
         .owner = O::SettingsReset,
         .validate = [](const double* v) -> std::string {
             // The load value 1 is the smallest accepted one. A missing number becomes the preset
             // 0 and is refused.
             return v[0] >= 1 ? ""
                              : Kernel_Tr("Error. \"OpenMP_SubBlock_No\" should be larger than 0.",
                                          "错误。\"OpenMP_SubBlock_No\"应大于0。");
         }},
    };
    // Result output.
    std::vector<SettingEntry> output = {
        {.keyword = "Patran_Out", .values = {Sw(Patran_Out, 0)}, .owner = O::SettingsReset},
        {.keyword = "Msr_Out", .values = {Sw(Msr_Out, 0)}, .owner = O::Kept},
        {.keyword = "Flac3D_Out", .values = {Sw(Flac3D_Out, 0)}, .owner = O::SettingsReset},
        {.keyword = "Tecplot_Out", .values = {Sw(Tecplot_Out, 0)}, .owner = O::SettingsReset},
        {.keyword = "GiD_Out", .values = {Sw(GiD_Out, 0)}, .owner = O::SettingsReset},
        {.keyword = "SaveFile_Out", .values = {Sw(SaveFile_Out, 0)}, .owner = O::Kept},
        {.keyword = "Bar_Out", .values = {Sw(Bar_Out, 0)}, .owner = O::SettingsReset},
        {.keyword = "UnBalRFile_Out", .values = {Sw(UnBalRFile_Out, 1)}, .owner = O::Kept},
        {.keyword = "HistFile_Out", .values = {Sw(HistFile_Out, 1)}, .owner = O::Kept},
        {.keyword = "Auto_Put_Data_To_Host", .values = {Sw(Auto_Put_Data_To_Host, 1)}, .owner = O::HostLink},
        {.keyword = "Config_Crack_Show", .values = {IntT(Config_Crack_Show, 0)}, .owner = O::HostLink},
        {.keyword = "Crack_Color",
         .values = {IntT(Crack_Color, 1)},
         .owner = O::HostLink,
         .validate = [](const double* v) -> std::string {
             // 0 is allowed, so leaving the number out is accepted and stores the preset 0, not
             // the load value 1.
             return InRange(v[0], 0, 8) ? ""
                                        : Kernel_Tr("The value of Crack_Color can only be 0 to 8",
                                                    "Crack_Color 的值只能为0-8之间");
         }},
    };
    // Block elements and constitutive models.
    std::vector<SettingEntry> blocks = {
        {.keyword = "Creep_Cal", .values = {Sw(Creep_Cal, 0)}, .owner = O::SettingsReset},
        {.keyword = "Creep_G_Inherit",
         .values = {ResetTo(Sw(Creep_G_Inherit, 0), 1)},
         .owner = O::SettingsReset},
        {.keyword = "Auto_Creep_Time", .values = {Sw(Auto_Creep_Time, 0)}, .owner = O::SettingsReset},
        {.keyword = "Elem_Plastic_Cal_Creep", .values = {Sw(Elem_Plastic_Cal_Creep, 0)}, .owner = O::Kept},
        {.keyword = "If_Cal_Rayleigh", .values = {Sw(If_Cal_Rayleigh, 0)}, .owner = O::SettingsReset},
        {.keyword = "If_Elem_Soften_K_G", .values = {Sw(If_Elem_Soften_K_G, 0)}, .owner = O::Kept},
        {.keyword = "If_SMRM_Plastic_Cal", .values = {Sw(If_SMRM_Plastic_Cal, 0)}, .owner = O::Kept},
        {.keyword = "If_SMRM_Joint_Brittle", .values = {Sw(If_SMRM_Joint_Brittle, 0)}, .owner = O::Kept},
        {.keyword = "If_Bulk_Nolinear", .values = {Int(If_Bulk_Nolinear, 0)}, .owner = O::Kept},
        {.keyword = "HourGlass_Damp_Factor", .values = {Real(HourGlass_Damp_Factor, 0.15)}, .owner = O::Kept},
        {.keyword = "Strain_Ratio_Pram",
         .values = {Real(Strain_Ratio_Pram[0], 0), Real(Strain_Ratio_Pram[1], 0)},
         .owner = O::Kept},
        {.keyword = "Block_Soften_Value",
         .values = {Real(Block_Soften_Value[0], 0.01), Real(Block_Soften_Value[1], 0.03)},
         .owner = O::Kept},
        {.keyword = "Solid_Cal_Mode",
         .values = {IntT(Solid_Cal_Mode, 1, 1)},
         .owner = O::SettingsReset,
         .validate = [](const double* v) -> std::string {
             // The preset is 1 here, so the keyword with no number passes this test and selects
             // mode 1. With the usual preset 0 it would be refused, as happens for DP_Model_Option
             // below.
             return InRange(v[0], 1, 2)
                        ? ""
                        : WithInt(
                              Kernel_Tr(
                                  "The stress mode of the solid elements can only be 1 or 2, now it is %d",
                                  "固体单元的应力计算模式只能为1及2，现在为%d"),
                              v[0]);
         }},
        {.keyword = "DP_Model_Option",
         .values = {IntT(DP_Model_Option, 1)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // Codes 1 to 3 pass. A missing code arrives as 0 and gets this message.
             return InRange(v[0], 1, 3)
                        ? ""
                        : Kernel_Tr("The code of DP_Model_Option can only be 1, 2 or 3, please check",
                                    "DP_Model_Option的代号只能为1、2、3，请检查");
         }},
        {.keyword = "UbJoint_Mode_Option",
         .values = {IntT(UbJoint_Mode_Option, 1)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             return InRange(v[0], 1, 2)
                        ? ""
                        : WithInt(
                              Kernel_Tr(
                                  "The ubiquitous joint model can only be 1 (brittle) or 2 (ideal "
                                  "elasto-plastic), now it is %d, please check!",
                                  "遍布节理的模型号只能为1（脆断）及2（理想弹塑性），现在的值为%d，请检查!"),
                              v[0]);
         }},
        {.keyword = "RDamp_Input_Option",
         .values = {IntT(RDamp_Input_Option, 1)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             return InRange(v[0], 1, 2)
                        ? ""
                        : WithInt(
                              Kernel_Tr("The Rayleigh damping input mode can only be 1 (stiffness-mass "
                                        "damping) or 2 (critical damping ratio - dominant frequency), now it "
                                        "is %d, please check!",
                                        "Rayleigh阻尼的输入模式只能为1（刚度-质量阻尼模式）及2（临界阻尼比-"
                                        "显著频率模式），现在的值为%d，请检查!"),
                              v[0]);
         }},
        {.keyword = "Residual_Coeff",
         .values = {RealT(Residual_Coeff, 0.01)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // The comparison is strict, so neither 0 nor a missing value, which becomes the
             // preset 0, can be stored.
             return v[0] > 0 ? ""
                             : Kernel_Tr("\"Residual_Coeff\" should be larger than 0.0",
                                         "\"Residual_Coeff\"应大于0.0");
         }},
        {.keyword = "Gravity",
         .values = {Real(Gravity[0], 0), Real(Gravity[1], -9.8), Real(Gravity[2], 0)},
         .owner = O::SettingsReset,
         .complete = true},
        {.keyword = "Elem_Kill_Option",
         .values = {Int(Elem_Kill_Option, 0), Real(Elem_Kill_Limit1, 0.03), Real(Elem_Kill_Limit2, 0.01),
                    Int(Elem_Kill_Group_From, 1), Int(Elem_Kill_Group_To, 1)},
         .owner = O::Kept},
        {.keyword = "K_G_Degrad_With_Strain",
         .values = {Sw(kg.On, 0), Real(kg.K_G_Degrad_VolStrain_Begin, 0),
                    Real(kg.K_G_Degrad_VolStrain_End, 0.01), Real(kg.K_G_Degrad_K_Residual_Ratio, 0.2),
                    Real(kg.K_G_Degrad_DevStrain_Begin, 0), Real(kg.K_G_Degrad_DevStrain_End, 0.01),
                    Real(kg.K_G_Degrad_G_Residual_Ratio, 0.2), Int(kg.K_G_Degrad_Group_From, 1),
                    Int(kg.K_G_Degrad_Group_To, 1)},
         .owner = O::Kept,
         .query = Q::LastOthers},
        {.keyword = "If_Use_Indi_Deto_Vel",
         .values = {Sw(If_Use_Indi_Deto_Vel, 0), RealT(Indi_Deto_Vel, 5000)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // The velocity is checked whether the switch is on or off. "If_Use_Indi_Deto_Vel 0"
             // alone is refused, since the missing velocity becomes 0; "If_Use_Indi_Deto_Vel 0
             // 5000" is accepted.
             return v[1] > 0 ? ""
                             : Kernel_Tr(
                                   "The independent detonation velocity should be greater than 0, please "
                                   "check the setting!",
                                   "独立爆速应该大于0，请检查设置!");
         }},
        {.keyword = "Bounding_Box",
         .values = {Sw(Bounding_Box.On, 1), RealT(Bounding_Box.Bounding_Box_Scale, 5.0)},
         .owner = O::SettingsReset,
         .validate = [](const double* v) -> std::string {
             // A scale of 0 passes. It is also what a text with the switch alone stores, because
             // the scale's preset is 0 and not its load value 5.0.
             return v[1] >= 0 ? ""
                              : Kernel_Tr("When setting bounding box, scale should be larger than 0.",
                                          "设置包围盒时，比例应大于0。");
         }},
        {.keyword = "Elem_Out_Kill",
         .values = {IntT(Elem_Out_Kill, 0), Real(Elem_Out_Box[0], -100), Real(Elem_Out_Box[1], 100),
                    Real(Elem_Out_Box[2], -100), Real(Elem_Out_Box[3], 100), Real(Elem_Out_Box[4], -100),
                    Real(Elem_Out_Box[5], 100), Int(Elem_Out_Inside, 0)},
         .owner = O::Kept},
        {.keyword = "Elem_Out_Stop_Cal",
         .values = {Sw(Elem_Out_Stop_Cal, 0), Int(Elem_Out_Stop_Group_From, 0),
                    Int(Elem_Out_Stop_Group_To, 0), Real(Elem_Out_Stop_Par, 0)},
         .owner = O::Kept},
    };
    // Contacts, interfaces and fracture.
    std::vector<SettingEntry> contacts = {
        {.keyword = "If_Renew_Contact", .values = {Sw(If_Renew_Contact, 0)}, .owner = O::SettingsReset},
        {.keyword = "If_ContTol_Auto_C", .values = {Sw(If_ContTol_Auto_C, 0)}, .owner = O::Kept},
        {.keyword = "If_Cal_EE_Contact", .values = {Sw(If_Cal_EE_Contact, 0)}, .owner = O::SettingsReset},
        {.keyword = "If_Find_Contact_OBT", .values = {Sw(If_Find_Contact_OBT, 0)}, .owner = O::Kept},
        {.keyword = "If_Find_Contact_BDG", .values = {Sw(If_Find_Contact_BDG, 0)}, .owner = O::Kept},
        {.keyword = "If_InterF_Soften_Kn_Kt", .values = {Sw(If_InterF_Soften_Kn_Kt, 0)}, .owner = O::Kept},
        {.keyword = "If_Contact_Use_FaceMat", .values = {Sw(If_Contact_Use_FaceMat, 0)}, .owner = O::Kept},
        {.keyword = "If_Stiff_Use_Set_Value", .values = {Sw(If_Stiff_Use_Set_Value, 0)}, .owner = O::Kept},
        {.keyword = "Contact_Cal_Quantity", .values = {Sw(Contact_Cal_Quantity, 0)}, .owner = O::Kept},
        {.keyword = "If_Opti_Cell_Length", .values = {Sw(If_Opti_Cell_Length, 1)}, .owner = O::Kept},
        {.keyword = "If_Renew_Bound_Box", .values = {Sw(If_Renew_Bound_Box, 1)}, .owner = O::SettingsReset},
        {.keyword = "If_Cal_BlkEdge_RdfaceEdge_Contact",
         .values = {Sw(If_Cal_BlkEdge_RdfaceEdge_Contact, 1)},
         .owner = O::Kept},
        {.keyword = "Renew_Interval",
         .values = {Int(Renew_Interval, 100)},
         .owner = O::SettingsReset,
         .validate = [](const double* v) -> std::string {
             return v[0] >= 1 ? ""
                              : Kernel_Tr("Error. \"Renew_Interval\" should be larger than 0.",
                                          "错误。\"Renew_Interval\"应大于0。");
         }},
        {.keyword = "Contact_Search_Method", .values = {Int(Contact_Search_Method, 1)}, .owner = O::Kept},
        {.keyword = "SplitSwitch", .values = {Sw(SplitSwitch, 0)}, .owner = O::Kept},
        {.keyword = "SplitLimit",
         .values = {Int(SplitLimit, 0)},
         .owner = O::SettingsReset,
         .validate = [](const double* v) -> std::string {
             // Unlike the intervals, 0 is a legal limit and is also the load value.
             return v[0] >= 0 ? ""
                              : Kernel_Tr("Error. \"SplitLimit\" should be 0 or larger.",
                                          "错误。\"SplitLimit\"应不小于0。");
         }},
        {.keyword = "SplitAngle",
         .values = {Real(SplitAngle, 90)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // Both 0 and 180 are accepted. The value is kept in degrees, as a plain Real, with no
             // conversion to a tangent or to radians.
             return v[0] >= 0.0 && v[0] <= 180.0
                        ? ""
                        : Kernel_Tr("Error. \"SplitAngle\" should be from 0 to 180 degrees.",
                                    "错误。\"SplitAngle\"应在0到180度之间。");
         }},
        {.keyword = "Contact_Detect_Tol",
         .values = {Real(Contact_Detect_Tol, 0.001)},
         .owner = O::SettingsReset,
         .validate =
             [](const double* v) {
                 return Value_Range_Refusal(ValueRange::NonNegative, "Contact_Detect_Tol", v[0]);
             }},
        {.keyword = "Shrunken_Ratio",
         .values = {ResetTo(Real(Shrunken_Ratio, 0.01), 0.05)},
         .owner = O::SettingsReset},
        {.keyword = "Indep_CharL", .values = {Real(Indep_CharL, 1.0)}, .owner = O::Kept},
        {.keyword = "Max_Cell_Length",
         .values = {RealT(Max_Cell_Length, 0)},
         .owner = O::ClearAll,
         .validate = [](const double* v) -> std::string {
             // The load value 0 would not pass this test. It gets into the variable only through
             // StoreRaw, which does no checking, so code that reads the variable can meet a 0 that
             // no script could have set.
             return v[0] > 0 ? ""
                             : Kernel_Tr(" \"Max_Cell_Length\"  should be larger than 0.",
                                         " \"Max_Cell_Length\"  应大于0。");
         }},
        {.keyword = "Min_Cell_Length",
         .values = {RealT(Min_Cell_Length, 1e20)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // The load value 1e20 passes this test, so the default can be set again by text.
             // Leaving the number out gives 0 and is refused.
             return v[0] > 0 ? ""
                             : Kernel_Tr(" \"Min_Cell_Length\"  should be larger than 0.",
                                         " \"Min_Cell_Length\"  应大于0。");
         }},
        {.keyword = "Target_Block_Array_Size",
         .values = {IntT(Target_Block_Array_Size, 8)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             return v[0] >= 1 ? ""
                              : Kernel_Tr(" \"Target_Block_Array_Size\"  should be larger than 0.",
                                          " \"Target_Block_Array_Size\"  应大于0。");
         }},
        {.keyword = "Block_Rdface_Contact_Scheme",
         .values = {IntT(Block_Rdface_Contact_Scheme, 1)},
         .owner = O::SettingsReset,
         .validate = [](const double* v) -> std::string {
             return InRange(v[0], 1, 3)
                        ? ""
                        : Kernel_Tr(
                              "Error. The type of \"Block_Rdface_Contact_Scheme\" could only be 1, 2 or 3.",
                              "错误。\"Block_Rdface_Contact_Scheme\"的类型只能为1、2或3。");
         }},
        {.keyword = "Rdface_NormalDir_Option",
         .values = {IntT(RigidFace_Settings.Rdface_NormalDir_Option, 0),
                    RealT(RigidFace_Settings.Rdface_NormalDir_Vector[0], 0),
                    RealT(RigidFace_Settings.Rdface_NormalDir_Vector[1], 0),
                    RealT(RigidFace_Settings.Rdface_NormalDir_Vector[2], 1)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // Only the option is tested. The three vector components take 0 when the text leaves
             // them out, so a text that gives just the option replaces the loaded vector (0, 0, 1)
             // with (0, 0, 0).
             return InRange(v[0], 0, 3)
                        ? ""
                        : Kernel_Tr(
                              "Error. The type of \"Rdface_NormalDir_Option\" could only be 0, 1, 2 or 3.",
                              "错误。\"Rdface_NormalDir_Option\"的类型只能为0、1、2或3。");
         }},
        {.keyword = "If_Kn_Nolinear",
         .values = {Int(If_Kn_Nolinear, 0), Real(Kn_Nolinear_Par, 0.1)},
         .owner = O::Kept},
        {.keyword = "Interface_Soften_Value",
         .values = {RealT(Interface_Soften_Value[0], 0.01), RealT(Interface_Soften_Value[1], 0.03)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // Both strains must be given: "Interface_Soften_Value 0.02" alone fails because the
             // second one becomes the preset 0. Nothing is stored then, not even the first.
             return v[0] > 0 && v[1] > 0
                        ? ""
                        : Kernel_Tr(
                              "Error! Tensile and shear fracture critical strain for interface and "
                              "particle contact link should be larger than 0.",
                              "错误! 界面及颗粒接触连接的拉伸与剪切断裂临界应变应大于0。");
         }},
        {.keyword = "IntF_RSFP",
         .values = {RealT(rs.IntF_RSFP_a, 0.01), RealT(rs.IntF_RSFP_b, 0.013), RealT(rs.IntF_RSFP_V0, 0.75),
                    RealT(rs.IntF_RSFP_mu0, 1e-5), RealT(rs.IntF_RSFP_Dc, 3e-6),
                    RealT(rs.IntF_RSFP_Sita0, 0)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // The tests run in the order of the values, so the message names the first parameter
             // that fails. The first five have preset 0 and must be above 0, which makes them
             // mandatory in every IntF_RSFP text.
             if (!(v[0] > 0))
                 return Kernel_Tr("\"IntF_RSFP\" \"a\" should be larger than 0.0.",
                                  "\"IntF_RSFP\"的\"a\"应大于0.0。");
             if (!(v[1] > 0))
                 return Kernel_Tr("\"IntF_RSFP\" \"b\" should be larger than 0.0.",
                                  "\"IntF_RSFP\"的\"b\"应大于0.0。");
             if (!(v[2] > 0))
                 return Kernel_Tr("\"IntF_RSFP\" \"V0\" should be larger than 0.0.",
                                  "\"IntF_RSFP\"的\"V0\"应大于0.0。");
             if (!(v[3] > 0))
                 return Kernel_Tr("\"IntF_RSFP\" \"mu0\" should be larger than 0.0.",
                                  "\"IntF_RSFP\"的\"mu0\"应大于0.0。");
             if (!(v[4] > 0))
                 return Kernel_Tr("\"IntF_RSFP\" \"Dc\" should be larger than 0.0.",
                                  "\"IntF_RSFP\"的\"Dc\"应大于0.0。");
             // 0 is allowed here, so this last value may be left out. A text with five numbers
             // stores 0 for it, even if another number was set before.
             if (!(v[5] >= 0))
                 return Kernel_Tr("\"IntF_RSFP\" \"Sita0\" should be larger than or equal to 0.0.",
                                  "\"IntF_RSFP\"的\"Sita0\"应大于或等于0.0。");
             return "";
         }},
        {.keyword = "If_ContFrac_Reduced_Mat",
         .values = {Sw(If_ContFrac_Reduced_Mat, 0), Real(ContFrac_Reduced_Ratio[0], 1),
                    Real(ContFrac_Reduced_Ratio[1], 1), Real(ContFrac_Reduced_Ratio[2], 1)},
         .owner = O::Kept},
        {.keyword = "If_ContRiF_Cal_ViscDamp",
         .values = {Sw(If_ContRiF_Cal_ViscDamp, 0), Real(ContRiF_ViscDamp_Coeff, 0)},
         .owner = O::Kept},
        {.keyword = "If_Contact_Use_GlobMat",
         .values = {Sw(If_Contact_Use_GlobMat, 0), IntT(GlobMat_Model, 1), RealT(GlobMat_Kn, 1e10),
                    RealT(GlobMat_Kt, 1e10), RealT(GlobMat_Tension, 0), RealT(GlobMat_Cohesion, 0),
                    AngleT(GlobMat_TanFriction, 1.0)},
         .owner = O::Kept},
        {.keyword = "If_Auto_Create_Contact",
         .values = {Sw(If_Auto_Create_Contact[0], 0), Sw(If_Auto_Create_Contact[1], 0)},
         .owner = O::Kept},
        {.keyword = "SimpleFSI",
         .values = {Sw(SimpleFSI, 0), RealT(SimpleFSI_PointA[0], 0), RealT(SimpleFSI_PointA[1], 0),
                    RealT(SimpleFSI_PointA[2], 0), RealT(SimpleFSI_PointB[0], 0),
                    RealT(SimpleFSI_PointB[1], 0), RealT(SimpleFSI_PointB[2], 0)},
         .owner = O::Kept,
         .afterStore = RenewSimpleFsiDir},
    };
    // Boundary conditions.
    std::vector<SettingEntry> conditions = {
        {.keyword = "If_Rota_Fix_Vel", .values = {Sw(If_Rota_Fix_Vel, 1)}, .owner = O::Kept},
        {.keyword = "If_Rota_Use_Nodal_Coord", .values = {Sw(If_Rota_Use_Nodal_Coord, 0)}, .owner = O::Kept},
        {.keyword = "If_Local_Apply",
         .values = {Sw(If_Local_Apply, 0), Real(Local_Apply_Dir[0], 0), Real(Local_Apply_Dir[1], 0),
                    Real(Local_Apply_Dir[2], 1)},
         .owner = O::Kept,
         .afterStore = [] { NormaliseOrZero(Local_Apply_Dir); }},
        {.keyword = "XYZ_Range",
         .values = {Real(XYZ_Range[0], -1e20), Real(XYZ_Range[1], 1e20), Real(XYZ_Range[2], -1e20),
                    Real(XYZ_Range[3], 1e20), Real(XYZ_Range[4], -1e20), Real(XYZ_Range[5], 1e20)},
         .owner = O::Kept},
    };
    // Pore seepage and heat.
    std::vector<SettingEntry> seepage = {
        {.keyword = "Config_PoreSeepage",
         .values = {Sw(Config_PoreSeepage, 0)},
         .owner = O::SettingsReset,
         .afterStore = [] { kelmor::Call_Hook<kelmor::Hook::PoreSeepage_Config_Changed>(); }},
        {.keyword = "Config_JSSDM", .values = {Sw(Config_JSSDM, 0)}, .owner = O::Kept},
        {.keyword = "PoreSeepage_Cal", .values = {Sw(PoreSeepage_Cal, 0)}, .owner = O::SettingsReset},
        {.keyword = "PoreSP_Bound_To_Solid", .values = {Sw(PoreSP_Bound_To_Solid, 0)}, .owner = O::Kept},
        {.keyword = "If_Biot_Cal", .values = {Sw(If_Biot_Cal, 0)}, .owner = O::Kept},
        {.keyword = "If_Renew_Porosity", .values = {Sw(If_Renew_Porosity, 0)}, .owner = O::Kept},
        {.keyword = "If_Flow_Bound_Sat", .values = {Sw(If_Flow_Bound_Sat, 0)}, .owner = O::Kept},
        {.keyword = "Config_Heat",
         .values = {Sw(Config_Heat, 0)},
         .owner = O::Kept,
         .afterStore = [] { kelmor::Call_Hook<kelmor::Hook::Heat_Config_Changed>(); }},
        {.keyword = "Heat_Cal", .values = {Sw(Heat_Cal, 0)}, .owner = O::Kept},
        {.keyword = "If_Langmuir_Cal", .values = {Sw(If_Langmuir_Cal, 1)}, .owner = O::Kept},
        {.keyword = "Flow_Bound_Height_Limit",
         .values = {Real(Flow_Bound_Height_Limit, -1.0)},
         .owner = O::Kept},
        {.keyword = "SeepElem_Kill_Disp", .values = {Real(SeepElem_Kill_Disp, 1e20)}, .owner = O::Kept},
        {.keyword = "Seepage_Mode",
         .values = {IntT(Seepage_Mode, 1)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // Once stored, the mode is also copied into FracSeepage_Settings.FS_Seepage_Mode by
             // the follow-up step. Code that writes Seepage_Mode in another way has to make that
             // copy itself.
             return InRange(v[0], 1, 4)
                        ? ""
                        : Kernel_Tr(
                              "The \"Seepage_Mode\" should only be 1(transient compressible liquid), "
                              "2(transient compressible gas), 3(liquid steady flow)，4(slurry "
                              "diffusion).",
                              "\"Seepage_"
                              "Mode\"只能为1（瞬态可压缩液体）、2（瞬态可压缩气体）、3（液体稳态流）、4（浆液"
                              "扩散）。");
         },
         .afterStore = [] { FracSeepage_Settings.FS_Seepage_Mode = Seepage_Mode; }},
        {.keyword = "Liquid_Seepage_Law",
         .values = {IntT(Liquid_Seepage_Law, 1)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // A missing number arrives as the preset 0 and is refused, so the law has to be named
             // each time.
             return InRange(v[0], 1, 2)
                        ? ""
                        : Kernel_Tr(
                              "The \"Liquid_Seepage_Law\" should only be 1(Newtonian law) or 2(Bingham Law).",
                              "\"Liquid_Seepage_Law\"只能为1（牛顿流体定律）或2（宾汉流体定律）。");
         }},
        {.keyword = "If_Cal_AbsorbErosion",
         .values = {Sw(If_Cal_AbsorbErosion, 0), Real(AbsorbErosion_Par[0], 1), Real(AbsorbErosion_Par[1], 0),
                    Real(AbsorbErosion_Par[2], 0), Real(AbsorbErosion_Par[3], 0),
                    Real(AbsorbErosion_Par[4], 0), Real(AbsorbErosion_Par[5], -1e7),
                    Real(AbsorbErosion_Par[6], 1e7)},
         .owner = O::Kept,
         // With the switch on, the capacity c1 and the time constant c2 divide.
         .validate = [](const double* v) -> std::string {
             // v[2] and v[3] load as 0 and follow the Direct rule, so right after loading
             // "If_Cal_AbsorbErosion 1" is refused, while "If_Cal_AbsorbErosion 1 1 0.5 10"
             // passes. From then on the switch alone is enough, because the missing values are
             // filled with the stored 0.5 and 10 before this test.
             return v[0] == 0.0 || (v[2] > 0.0 && v[3] > 0.0)
                        ? ""
                        : "The \"If_Cal_AbsorbErosion\" needs c1 and c2 above 0 while it is on.";
         }},
        {.keyword = "If_Contact_Transf_PP",
         .values = {Sw(If_Contact_Transf_PP, 0), Real(Contact_Transf_PP_Coeff, 1.0)},
         .owner = O::Kept,
         .query = Q::FirstValue},
        {.keyword = "If_Contact_Transf_Heat",
         .values = {Sw(If_Contact_Transf_Heat, 0), Real(Contact_Transf_Heat_Coeff, 10.0)},
         .owner = O::Kept},
    };
    // Fracture seepage.
    std::vector<SettingEntry> fracture = {
        {.keyword = "Config_FracSeepage", .values = {Sw(fs.Config_FracSeepage, 0)}, .owner = O::FracSeepage},
        {.keyword = "FracSeepage_Cal", .values = {Sw(fs.FracSeepage_Cal, 0)}, .owner = O::FracSeepage},
        {.keyword = "FS_Solid_Interaction",
         .values = {Sw(fs.FS_Solid_Interaction, 0)},
         .owner = O::FracSeepage},
        {.keyword = "FS_PoreS_Interaction",
         .values = {Sw(fs.FS_PoreS_Interaction, 0)},
         .owner = O::FracSeepage},
        {.keyword = "FS_Frac_Start_Cal", .values = {Sw(fs.FS_Frac_Start_Cal, 0)}, .owner = O::FracSeepage},
        {.keyword = "FS_Cal_Incremental", .values = {Sw(fs.FS_Cal_Incremental, 1)}, .owner = O::FracSeepage},
        {.keyword = "FS_MaxWid", .values = {Real(fs.FS_MaxWid, 1e20)}, .owner = O::FracSeepage},
        {.keyword = "FS_MinWid", .values = {Real(fs.FS_MinWid, 1e-20)}, .owner = O::FracSeepage},
        {.keyword = "FS_Gas_Index", .values = {Real(fs.FS_Gas_Index, 1.0)}, .owner = O::FracSeepage},
        {.keyword = "FS_CirInject_Width",
         .values = {RealT(fs.FS_CirInject_Width, 0)},
         .owner = O::FracSeepage},
        {.keyword = "FS_Servo_PQ",
         .values = {Sw(fs.Servo.IfOn, 0), RealT(fs.Servo.MaxValue, 0), RealT(fs.Servo.Step, 0),
                    RealT(fs.Servo.Target, 0), RealT(fs.Servo.CutOff, 0), IntT(fs.Servo.Interval, 100, 100)},
         .owner = O::FracSeepage,
         .validate = [](const double* v) -> std::string {
             // The interval sizes VolumeHistory in ResizeServoWindow, so a negative number must
             // not get that far: cast to size_t it would ask for an enormous window. Leaving the
             // interval out is fine, because its preset is 100. The upper limit keeps the window
             // at 8 MB of doubles.
             if (!(v[5] >= 1))
                 return Kernel_Tr(
                     "When setting \"FS_Servo_PQ\", statistical interval should be larger than 0.",
                     "设置\"FS_Servo_PQ\"时，统计间隔应大于0。");
             // The window holds one value per cycle of the interval.
             return v[5] <= 1000000 ? ""
                                    : Kernel_Tr(
                                          "When setting \"FS_Servo_PQ\", statistical interval should not be "
                                          "larger than 1000000.",
                                          "设置\"FS_Servo_PQ\"时，统计间隔不应大于1000000。");
         },
         .afterStore = ResizeServoWindow},
    };
    // Bars and links.
    std::vector<SettingEntry> bars = {
        {.keyword = "If_Cal_Bar", .values = {Sw(If_Cal_Bar, 0)}, .owner = O::ClearAll},
        {.keyword = "If_Cal_Link", .values = {Sw(If_Cal_Link, 1)}, .owner = O::Kept},
        {.keyword = "Bar_Couple_Type",
         .values = {IntT(Bar_Couple_Type, 1)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // Storing a coupling type also sets If_Cal_Bar to 1. Between this keyword and
             // "If_Cal_Bar 0" the later text wins, so a script that wants the type set but the
             // bars off must give If_Cal_Bar last. A refused type does not touch the switch.
             return InRange(v[0], 1, 2)
                        ? ""
                        : WithInt(Kernel_Tr("The coupling of bars with blocks or particles can only be 1 or "
                                            "2, now it is %d",
                                            "杆件与块体或颗粒的耦合方式只能为1或2，现在的值为%d"),
                                  v[0]);
         },
         .afterStore = [] { If_Cal_Bar = 1; }},
        {.keyword = "Bar_Kill_Option",
         .values = {Sw(Bar_Kill_Option, 0), RealT(Bar_Kill_Strain[0], 0.05), RealT(Bar_Kill_Strain[1], 0.05)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // Both limits are tested even with the switch off. 0 passes, so a text with only the
             // switch stores 0 for both limits and the loaded 0.05 is lost.
             return v[1] >= 0 && v[2] >= 0
                        ? ""
                        : Kernel_Tr("Bar kill option, the strain limit should be larger than 0.",
                                    "杆件删除选项中，应变限值应大于0。");
         }},
        {.keyword = "BlastPAttenRatio",
         .values = {RealT(BlastPAttenRatio, 1.25)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // The exponent is printed with %f as a double, so WithInt, which would cut off its
             // decimals, is not used.
             return v[0] > 0
                        ? ""
                        : tovrix::FormatC(
                              Kernel_Tr("The pressure decay exponent of the bar explosive model must be "
                                        "greater than 0, now it is %f, please check!",
                                        "杆件爆源模型的爆炸压力衰减指数必须大于0，现在的值为%f，请检查!"),
                              v[0]);
         }},
    };
    // Particles.
    std::vector<SettingEntry> particles = {
        {.keyword = "If_Cal_Particle", .values = {Sw(If_Cal_Particle, 1)}, .owner = O::Kept},
        {.keyword = "If_Particle_Cal_Rolling", .values = {Sw(If_Particle_Cal_Rolling, 1)}, .owner = O::Kept},
        {.keyword = "If_Particle_NForce_Incremental",
         .values = {Sw(If_Particle_NForce_Incremental, 1)},
         .owner = O::Kept},
        {.keyword = "If_Particle_Cal_Torsion_Spring",
         .values = {Sw(If_Particle_Cal_Torsion_Spring, 1)},
         .owner = O::Kept},
        {.keyword = "If_PPContact_Stiff_From_Continuum",
         .values = {Sw(If_PPContact_Stiff_From_Continuum, 1)},
         .owner = O::Kept},
        {.keyword = "If_Search_PBContact_Adavance",
         .values = {Sw(If_Search_PBContact_Adavance, 1)},
         .owner = O::Kept},
        {.keyword = "If_Set_Par_ZeroVel_Each_Step",
         .values = {Sw(If_Set_Par_ZeroVel_Each_Step, 0)},
         .owner = O::Kept},
        {.keyword = "If_PPContact_Stiff_From_Elem",
         .values = {Sw(If_PPContact_Stiff_From_Elem, 0)},
         .owner = O::Kept},
        {.keyword = "If_Cal_FEM_DEM_Evolvement",
         .values = {Sw(If_Cal_FEM_DEM_Evolvement, 0)},
         .owner = O::Kept},
        {.keyword = "Particle_Renew_Interval",
         .values = {Int(Particle_Renew_Interval, 10)},
         .owner = O::SettingsReset,
         .validate = [](const double* v) -> std::string {
             // The value is Direct and stands first in its entry, so a text without a number has
             // already been refused. This test meets only numbers that were written out, such as 0
             // or -5.
             return v[0] >= 1 ? ""
                              : Kernel_Tr("Error. \"Particle_Renew_Interval\" should be larger than 0.",
                                          "错误。\"Particle_Renew_Interval\"应大于0。");
         }},
        {.keyword = "FlyPar_Target_Tol", .values = {Real(FlyPar_Target_Tol, 1)}, .owner = O::SettingsReset},
        {.keyword = "Particle_Cal_Type",
         .values = {Int(Particle_Cal_Type, 1)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // Types 1 to 4 pass. The value is Direct, so leaving it out does not fall back to
             // type 1: the text is refused and the present type stays.
             return InRange(v[0], 1, 4)
                        ? ""
                        : WithInt(
                              Kernel_Tr("Error! The particle type can only be 1 (plain particles), 2 (PCMM "
                                        "particles), 3 (PFLY model) or 4 (MPM model), now it is %d!",
                                        "错误! 颗粒类型号只能为1(普通颗粒流)、2（PCMM颗粒）、3（PFLY模型）"
                                        "、4（MPM模型），现在为%d!"),
                              v[0]);
         }},
        {.keyword = "PCMM_Elem_Tol",
         .values = {Real(PCMM_Elem_Tol, 0.001)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // A tolerance of exactly 0 is accepted.
             return v[0] >= 0
                        ? ""
                        : tovrix::FormatC(Kernel_Tr("Error! The creation and deletion tolerance of the PCMM "
                                                    "elements should be greater than 0, now it is %f!",
                                                    "错误! PCMM单元的创建及删除容差应该大于0，现在为%f!"),
                                          v[0]);
         }},
        {.keyword = "PP_FracEnergy",
         .values = {Real(PP_FracEnergy[0], 110), Real(PP_FracEnergy[1], 1100)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // With a single number, as in "PP_FracEnergy 200", the second energy is filled with
             // its current value. The test then covers the pair that will be in force, and only
             // the first one is written.
             return v[0] >= 0 && v[1] >= 0
                        ? ""
                        : Kernel_Tr(
                              "The global tensile or shear fracture energy of the particle bonds should be "
                              "greater than or equal to 0, please check",
                              "颗粒接触键的全局拉伸断裂能或剪切断裂能应该大于等于0，请检查");
         }},
        {.keyword = "Par_PoreSp_Couple_Option",
         .values = {Int(Par_PoreSp_Couple_Option, 0), RealT(Par_PoreSp_Couple_Par[0], 1),
                    RealT(Par_PoreSp_Couple_Par[1], 0.001), RealT(Par_PoreSp_Couple_Par[2], 0.01),
                    RealT(Par_PoreSp_Couple_Par[3], 1e-6), RealT(Par_PoreSp_Couple_Par[4], 1),
                    Real(Par_PoreSp_Couple_Par[5], 1), Real(Par_PoreSp_Couple_Par[6], 1)},
         .owner = O::SettingsReset,
         .validate = [](const double* v) -> std::string {
             // Values 1 to 5 have preset 0, so a text must give all five of them after the option,
             // even when the option is 0. The last two are Direct, are not tested, and keep their
             // current numbers when left out.
             for (int i = 1; i <= 5; ++i)
                 if (!(v[i] > 0))
                     return Kernel_Tr(
                         "The parameters supported for particle and pore seepage coupling should be "
                         "larger than "
                         "0.0!",
                         "颗粒与孔隙渗流耦合的参数应大于0.0!");
             return "";
         }},
        {.keyword = "If_Allow_Block_To_Particles",
         .values = {Sw(If_Allow_Block_To_Particles, 0), Int(Block_To_Particles_Num, 1),
                    IntT(Block_To_Particles_Seed, 0)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // The seed is Temp: a text that leaves it out puts it back to 0, so a fixed seed must
             // be repeated whenever the switch or the number is set again.
             if (v[2] < 0)
                 return WithInt(
                     Kernel_Tr("Error! The seed of the packing of particles made from a block "
                               "should be 0 (from the clock) or above, now it is %d, please check!",
                               "错误! 块体产生颗粒的随机种子应为0（取自时钟）或正数，现在的值为%d，请检查!"),
                     v[2]);
             // The number is Direct: "If_Allow_Block_To_Particles 1" turns the switch on, keeps
             // the number set before, and this test sees that stored number.
             return v[1] >= 1
                        ? ""
                        : WithInt(Kernel_Tr("Error! The number of particles made from a block should be "
                                            "greater than or equal to 1, now it is %d, please check!",
                                            "错误! 块体产生颗粒的数量应该大于等于1，现在的值为%d，请检查!"),
                                  v[1]);
         }},
        {.keyword = "If_B_To_P_Use_Input_Stiff",
         .values = {Sw(If_B_To_P_Use_Input_Stiff, 0), Real(B_To_P_Input_Stiff[0], 5e10),
                    Real(B_To_P_Input_Stiff[1], 5e10)},
         .owner = O::Kept},
        {.keyword = "If_Particle_Consider_Rolling_Friction",
         .values = {Sw(If_Particle_Consider_Rolling_Friction, 0), Real(Rolling_Friction_Coeff, 0)},
         .owner = O::Kept},
        {.keyword = "Arti_Visc_Damp",
         .values = {Sw(Arti_Visc_Damp, 0), RealT(Arti_Visc_Damp_Par[0], 0), RealT(Arti_Visc_Damp_Par[1], 0)},
         .owner = O::Kept},
        {.keyword = "Particle_Out_Kill",
         .values = {IntT(Particle_Out_Kill, 0), Real(Particle_Out_Box[0], -100),
                    Real(Particle_Out_Box[1], 100), Real(Particle_Out_Box[2], -100),
                    Real(Particle_Out_Box[3], 100), Real(Particle_Out_Box[4], -100),
                    Real(Particle_Out_Box[5], 100), Int(Particle_Out_Inside, 0)},
         .owner = O::Kept},
        {.keyword = "Particle_Out_Stop_Cal",
         .values = {Sw(Particle_Out_Stop_Cal, 0), Int(Particle_Out_Stop_Group_From, 0),
                    Int(Particle_Out_Stop_Group_To, 0), Real(Particle_Out_Stop_Par, 0)},
         .owner = O::Kept},
    };
    // Material-point method.
    std::vector<SettingEntry> mpm = {
        {.keyword = "MPM_Cal_Mode", .values = {IntT(MPM_Settings.CalMode, 1)}, .owner = O::Kept},
        {.keyword = "MPM_Fluid_Tension",
         .values = {RealT(MPM_Settings.FluidTension, 1000)},
         .owner = O::Kept,
         .validate = [](const double* v) -> std::string {
             // 0 is accepted, and it is also what the keyword stores when its number is missing,
             // instead of the load value 1000.
             return v[0] >= 0
                        ? ""
                        : Kernel_Tr("The value of \"MPM_Fluid_Tension\" should be equal or larger than 0.0.",
                                    "\"MPM_Fluid_Tension\"的值应大于或等于0.0。");
         }},
    };
    // Explosion-gas solver.
    std::vector<SettingEntry> gas = {
        {.keyword = "SK_IfCal", .values = {Sw(sk.SK_IfCal, 1)}, .owner = O::ShockWave},
        {.keyword = "SK_IfSolidCouple", .values = {Sw(sk.SK_IfSolidCouple, 1)}, .owner = O::ShockWave},
        {.keyword = "SK_IfRenewSolid", .values = {Sw(sk.SK_IfRenewSolid, 0)}, .owner = O::ShockWave},
        {.keyword = "SK_SolidRenewInterval",
         .values = {IntT(sk.SK_SolidRenewInterval, 100)},
         .owner = O::ShockWave,
         .validate = [](const double* v) -> std::string {
             // The preset is 0, so a missing interval is refused and does not return to the loaded
             // 100.
             return v[0] >= 1 ? ""
                              : Kernel_Tr("Error. \"SK_SolidRenewInterval\" should be larger than 0.",
                                          "错误。\"SK_SolidRenewInterval\"应大于0。");
         }},
        {.keyword = "SK_Gama",
         .values = {RealT(sk.SK_Gama, 4.0 / 3.0)},
         .owner = O::ShockWave,
         .validate = [](const double* v) -> std::string {
             // The energy p / (gama - 1) needs gama above 1.
             return std::isfinite(v[0]) && v[0] > 1.0
                        ? ""
                        : Value_Refusal_Text("SK_Gama", Kernel_Tr("larger than 1", "大于1"), v[0]);
         }},
        {.keyword = "SK_BkGrdDens",
         .values = {RealT(sk.SK_BkGrdDens, 1.03)},
         .owner = O::ShockWave,
         .validate = [](const double* v) -> std::string {
             return Value_Range_Refusal(ValueRange::Positive, "SK_BkGrdDens", v[0]);
         }},
        {.keyword = "SK_BkGrdPres",
         .values = {RealT(sk.SK_BkGrdPres, 101000)},
         .owner = O::ShockWave,
         .validate = [](const double* v) -> std::string {
             // A background pressure of 0 is in range, while the density above must be positive.
             // Leaving the pressure out therefore stores 0, whereas leaving the density out is
             // refused.
             return Value_Range_Refusal(ValueRange::NonNegative, "SK_BkGrdPres", v[0]);
         }},
        {.keyword = "SK_ActGama", .values = {RealT(sk.SK_ActGama, 1.4)}, .owner = O::ShockWave},
        {.keyword = "SK_GamaMode",
         .values = {IntT(sk.SK_GamaMode, 1, 1)},
         .owner = O::ShockWave,
         .validate = [](const double* v) -> std::string {
             // The preset is 1, so the keyword without a number selects mode 1. SK_GasModel below
             // has preset 0 and refuses the same form.
             return InRange(v[0], 1, 3)
                        ? ""
                        : Kernel_Tr("The gama mode could only be 1 2, or 3.", "gama模式只能为1、2或3。");
         }},
        {.keyword = "SK_GasModel",
         .values = {IntT(sk.SK_GasModel, 1)},
         .owner = O::ShockWave,
         .validate = [](const double* v) -> std::string {
             return InRange(v[0], 1, 2)
                        ? ""
                        : Kernel_Tr("The shock wave model could only be 1 or 2.", "冲击波模型只能为1或2。");
         }},
        {.keyword = "SK_ActT",
         .values = {RealT(sk.SK_ActT, 502)},
         .owner = O::ShockWave,
         .validate = [](const double* v) -> std::string {
             // The strict test refuses a missing number as well, since that arrives as 0.
             return v[0] > 0 ? ""
                             : Kernel_Tr("Error. The active temperature should be larger than 0.0.",
                                         "错误。活化温度应大于0.0。");
         }},
        {.keyword = "SK_HeatQ",
         .values = {RealT(sk.SK_HeatQ, 519600)},
         .owner = O::ShockWave,
         .validate = [](const double* v) -> std::string {
             return v[0] > 0 ? ""
                             : Kernel_Tr("Error. The heat output per unit mass should be larger than 0.0.",
                                         "错误。单位质量放热量应大于0.0。");
         }},
        {.keyword = "SK_MolMass",
         .values = {RealT(sk.SK_MolMass, 36)},
         .owner = O::ShockWave,
         .validate = [](const double* v) -> std::string {
             // This test protects the division in RenewGasConst, which runs right after the value
             // is stored. Relaxing it to allow 0 would let a division by zero into SK_GasConst.
             return v[0] > 0 ? ""
                             : Kernel_Tr("Error. The mol mass should be larger than 0.0.",
                                         "错误。摩尔质量应大于0.0。");
         },
         .afterStore = RenewGasConst},
    };
    // Appends the groups behind the solver-control entries, in this order, which is also the order
    // in which FindSetting searches. A new group has to be added to this list: otherwise its
    // entries are built and dropped, and its keywords are unknown. The entries are moved, so the
    // group vectors hold only emptied ones afterwards.
    for (auto* group :
         {&output, &blocks, &contacts, &conditions, &seepage, &fracture, &bars, &particles, &mpm, &gas})
        for (SettingEntry& e : *group) t.push_back(std::move(e));
    return t;
}

// Load or clear-all values that are not keyword values.
void ResetBoundingBoxCorners() {
    // The corners start so far out that any ordinary coordinate lies inside. They are no keyword
    // values, so both the load reset and the clear-all call this after their walk over the table.
    for (int i = 0; i < 3; ++i) {
        Bounding_Box.Node_Bound_Box_Min[i] = -1e50;
        Bounding_Box.Node_Bound_Box_Max[i] = 1e50;
    }
}

void ResetOwned(SettingsOwner owner) {
    // Uses StoreRaw because resetValue is in stored units: Store would take the tangent of a
    // tangent. Neither validate nor afterStore runs, so the caller has to renew whatever is
    // derived from the restored values.
    for (const SettingEntry& e : GlobalValueKeyTable())
        if (e.owner == owner)
            for (const SettingValue& v : e.values) v.StoreRaw(v.resetValue);
}

}  // namespace

// Gives the value in the units of the text, the inverse of Store: a stored tangent of 1.0 reads as
// atan(1) / Pi * 180 = 45. SetGlobalValue also uses it to fill Direct values that the text leaves
// out.
double SettingValue::Read() const {
    switch (kind) {
        case ValueKind::Switch:
            return *static_cast<const uint8_t*>(target);
        case ValueKind::Int:
            return *static_cast<const int32_t*>(target);
        case ValueKind::Real:
            return *static_cast<const double*>(target);
        case ValueKind::TangentOfDegrees:
            return std::atan(*static_cast<const double*>(target)) / Pi * 180.0;
    }
    // Reached only if kind holds none of the four enumerators above.
    return 0.0;
}

// Takes the units of the text, so 45 degrees is stored as tan(45 / 180 * Pi), about 1. The method
// is const because it changes the variable behind target and not the table entry, which lets the
// constant table be used for writing.
void SettingValue::Store(double v) const {
    if (kind == ValueKind::TangentOfDegrees) v = std::tan(v / 180.0 * Pi);
    StoreRaw(v);
}

// Takes stored units and does no checking. Any number other than 0 turns a switch into 1, so
// "Mechanic_Cal 5" reads back as 1. An integer setting needs a value in the int32_t range, because
// converting a double outside it is undefined; the texts keep to this by being read as int32_t.
void SettingValue::StoreRaw(double v) const {
    switch (kind) {
        case ValueKind::Switch:
            *static_cast<uint8_t*>(target) = v != 0.0 ? 1 : 0;
            break;
        case ValueKind::Int:
            *static_cast<int32_t*>(target) = static_cast<int32_t>(v);
            break;
        case ValueKind::Real:
        // Both kinds write the double unchanged. The conversion from degrees belongs to Store
        // alone, so the resets can pass a tangent.
        case ValueKind::TangentOfDegrees:
            *static_cast<double*>(target) = v;
            break;
    }
}

const std::vector<SettingEntry>& GlobalValueKeyTable() {
    // A local static is built at the first call, whichever code makes it. g_settingsLoaded relies
    // on this during static initialization. The table never changes afterwards, so pointers and
    // views into it stay valid.
    static const std::vector<SettingEntry> table = BuildTable();
    return table;
}

const SettingEntry* FindSetting(const std::string& keyword) {
    // A linear search with an exact, case-sensitive match on keyword or alias. Most entries have
    // no alias, hence the null test before the comparison. The caller gets a pointer into the
    // static table, or null for an unknown name, and must not free it.
    for (const SettingEntry& e : GlobalValueKeyTable())
        if (keyword == e.keyword || (e.alias && keyword == e.alias)) return &e;
    return nullptr;
}

}  // namespace kelmor_settings

using namespace kelmor_settings;

namespace {
bool IsBlank(char c) {
    // The range from tab to carriage return covers tab, newline, vertical tab, form feed and
    // return. These and the space are the same six characters that SetGlobalValue lists in its
    // find_first_not_of calls; the two must stay alike, or the end of a number and the rest of the
    // text are judged differently.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// An integer value (a switch too) takes a whole number in the 32-bit range: "2.5", "1e20" or
// "3000000000" is none, and its refusal says so.
bool Whole_Value(const SettingValue& slot) {
    // Selects the wording of a refusal, so that a whole-number setting names the permitted range
    // and a real one does not.
    return slot.kind == ValueKind::Switch || slot.kind == ValueKind::Int;
}

std::string Whole_Values_Text(const std::string& keyword, const std::string& text) {
    return tovrix::FormatC(
        Kernel_Tr("The values of the global setting %s must be whole numbers from %d to %d "
                  "separated by blanks, now it is: %s",
                  "全局变量%s的值必需是以空格分隔的%d至%d之间的整数，现在为：%s"),
        keyword.c_str(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
        text.c_str());
}

}  // namespace

// Returns 0 when the text was stored or deliberately ignored and -1 after a refusal, which has
// then shown a message. All values are read and tested before the first is written, so a refused
// text leaves every setting as it was.
int SetGlobalValue(std::string text) {
    // Runs before the text is looked at, so even a refused setting brings the result folder into
    // being. Reset_Global_Settings clears the flag, and the next text then calls Make_Result_Dir
    // again.
    if (!Result_Dir_Created) {
        Make_Result_Dir();
        Result_Dir_Created = 1;
    }
    // Only a space ends the keyword; a tab does not. A text without any space is refused here,
    // while a keyword followed by just a space goes on and may take its preset.
    size_t blank = text.find(' ');
    if (blank == std::string::npos) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("A global setting must hold the two parts \"keyword\" and \"value\", now it is: %s",
                      "全局变量设置必需包含\"变量\"及\"值\"两个部分，现在为：%s"),
            text.c_str()));
        return -1;
    }
    std::string keyword = text.substr(0, blank);
    // A view into text, which is this function's own copy and outlives it. pos below counts from
    // the start of this view, not from the start of text.
    std::string_view values = std::string_view(text).substr(blank + 1);
    const SettingEntry* entry = FindSetting(keyword);
    if (!entry) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("There is no Set keyword %s, please check!",
                                                    "没有%s这样的Set变量，请检查!"),
                                          keyword.c_str()) +
                          Accepted_Setting_Keywords(keyword));
        return -1;
    }

    // Read as the formatted input does: stop at the first value that does not convert.
    const size_t n = entry->values.size();
    // Ends up with all n values in text units, also when the text gave fewer, so ignore and
    // validate may index any value of the entry. store marks the ones to be written at the end.
    std::vector<double> v(n);
    std::vector<char> store(n);
    size_t pos = 0;
    bool reading = true;
    for (size_t i = 0; i < n; ++i) {
        const SettingValue& slot = entry->values[i];
        if (reading) {
            if (slot.kind == ValueKind::Switch || slot.kind == ValueKind::Int) {
                int32_t x = 0;
                // The first conversion that fails ends the reading for good. The slots after it
                // skip this block and are filled at the foot of the loop.
                reading = tovrix::ScanInt32(values, pos, x);
                v[i] = x;
            } else {
                reading = tovrix::ScanDouble(values, pos, v[i]);
            }
            // The last number must end at a blank or at the end of the text ("1e20" is no
            // integer, "-9.81abc" no number; an integer followed by ".5" and a real to read the
            // ".5" is formatted input), and a real must be finite.
            const bool glued = reading && i + 1 == n && pos < values.size() && !IsBlank(values[pos]);
            // Whole-number slots hold a converted int32_t, which is finite anyway, so only real
            // slots need the test.
            const bool finite =
                slot.kind == ValueKind::Switch || slot.kind == ValueKind::Int || std::isfinite(v[i]);
            if (glued || !finite) {
                Kernel_MessageBox(
                    Whole_Value(slot)
                        ? Whole_Values_Text(keyword, text)
                        : tovrix::FormatC(
                              Kernel_Tr("The values of the global setting %s must be finite numbers "
                                        "separated by blanks, now it is: %s",
                                        "全局变量%s的值必需是以空格分隔的数字，现在为：%s"),
                              keyword.c_str(), text.c_str()));
                return -1;
            }
            if (reading) {
                store[i] = true;
                // Text after the last value (a word, a value too many) refuses the whole text.
                const size_t rest =
                    i + 1 == n ? values.find_first_not_of(" \t\n\v\f\r", pos) : std::string_view::npos;
                // "Time_Step 0.001 0.002" comes here with n = 1 and the surplus "0.002". Blanks
                // alone after the last number leave rest at npos and are accepted.
                if (rest != std::string_view::npos) {
                    std::string surplus(values.substr(rest));
                    while (!surplus.empty() && IsBlank(surplus.back())) surplus.pop_back();
                    Kernel_MessageBox(tovrix::FormatC(
                        Kernel_Tr("Error. \"%s\" takes %d value(s); the text goes on after them: %s. Nothing "
                                  "was changed.",
                                  "错误。\"%s\"只需%d个值，其后还有多余的内容：%s。未做任何修改。"),
                        keyword.c_str(), static_cast<int>(n), surplus.c_str()));
                    return -1;
                }
                continue;
            }
            // A value that is there but does not read refuses the text: nothing is stored.
            if (values.find_first_not_of(" \t\n\v\f\r", pos) != std::string_view::npos) {
                // In "Gravity 0 x 0" the second conversion fails with "x" still to come, so the
                // whole text is refused although the first number was read. When only blanks are
                // left, the value counts as missing and the rules below decide.
                Kernel_MessageBox(
                    Whole_Value(slot)
                        ? Whole_Values_Text(keyword, text)
                        : tovrix::FormatC(
                              Kernel_Tr("The values of the global setting %s must be numbers separated "
                                        "by blanks, now it is: %s",
                                        "全局变量%s的值必需是以空格分隔的数字，现在为：%s"),
                              keyword.c_str(), text.c_str()));
                return -1;
            }
            // A keyword and blanks, with no value at all: refused unless the keyword's first value
            // takes its preset when it is missing.
            if (i == 0 && slot.rule != ReadRule::Temp) {
                // "Output_Interval" with just a blank after it stops here, because its value is
                // Direct. "Solid_Cal_Mode" in the same form passes, because its value is Temp with
                // preset 1.
                Kernel_MessageBox(tovrix::FormatC(
                    Kernel_Tr(
                        "A global setting must hold the two parts \"keyword\" and \"value\", now it is: %s",
                        "全局变量设置必需包含\"变量\"及\"值\"两个部分，现在为：%s"),
                    text.c_str()));
                return -1;
            }
            // Some values given, but not all that the keyword needs.
            if (entry->complete && i > 0) {
                // Gravity has this mark: "Gravity 0 0" is refused and does not mix two new
                // components with the old third one. The entry's first value needs no test here,
                // since a Direct one has been refused just above.
                Kernel_MessageBox(tovrix::FormatC(
                    Kernel_Tr("Error. \"%s\" needs %d values, now: %s", "错误。\"%s\"需要%d个值，现在为：%s"),
                    keyword.c_str(), static_cast<int>(n), text.c_str()));
                return -1;
            }
        }
        // Missing Temp values are written with their preset; missing Direct values are only read,
        // for the benefit of the validator, and stay unwritten. "K_G_Degrad_With_Strain 1 0 0.02"
        // thus stores three values and leaves the other six alone.
        store[i] = slot.rule == ReadRule::Temp;
        v[i] = store[i] ? slot.preset : slot.Read();
    }

    // Comes before validate and counts as success: a TimeStep_AutoCorrectRatio of 0 or below, or a
    // missing one, returns 0 with no message and the old ratio in place.
    if (entry->ignore && entry->ignore(v.data())) return 0;
    if (entry->validate) {
        // The validator sees the values in text units, with the gaps already filled, so it judges
        // the combination that would be in force and not just the numbers typed.
        std::string refusal = entry->validate(v.data());
        if (!refusal.empty()) {
            Kernel_MessageBox(refusal);
            return -1;
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (store[i]) entry->values[i].Store(v[i]);
    // Must follow the loop above, since the follow-up steps read the variables just written:
    // RenewGasConst takes the new molar mass and ResizeServoWindow the new interval.
    if (entry->afterStore) entry->afterStore();
    return 0;
}

void Reset_Settings_Owned_By(SettingsOwner owner) {
    // Has to come first, because the derived values below are computed from the restored ones. The
    // interval is back at 100 when the window is filled, and the molar mass at 36 when the gas
    // constant is renewed. Other owners have nothing derived here and need only this walk.
    ResetOwned(owner);
    if (owner == SettingsOwner::FracSeepage) {
        // FS_Seepage_Mode has no entry in the table, so the walk above cannot restore it.
        FracSeepage_Settings.FS_Seepage_Mode = 1;
        // The window always has as many entries as the interval.
        FracSeepage_Settings.Servo.VolumeHistory.assign(
            static_cast<size_t>(FracSeepage_Settings.Servo.Interval), 0.0);
    } else if (owner == SettingsOwner::ShockWave) {
        // StoreRaw does not run the follow-up step of SK_MolMass, so it is called by hand.
        RenewGasConst();
    }
}

void Reset_Global_Settings() {
    // Restores only the entries owned by SettingsReset, Iter_Now and Time_Now among them. Entries
    // with another owner, such as Para_Threads_Num (Kept) or Stop_Cal (ClearAll), are passed over
    // by this walk.
    ResetOwned(SettingsOwner::SettingsReset);
    ResetBoundingBoxCorners();
    Pore_Unbal_Ratio = 0.0;
    // At this point Config_PoreSeepage is already back at 0, written without its own change hook.
    kelmor::Call_Hook<kelmor::Hook::PoreSeepage_Clear_All>();
    Heat_Unbal_Ratio = 0.0;
    If_Quiet_Bound = 0;
    If_Relink_Cut_Faces = 1;
    Elem_Split_Num = 0;
    If_Flac3D_Imported = 0;
    If_First_Cal = 1;
    // The next SetGlobalValue call makes the result folder again.
    Result_Dir_Created = 0;
    Empty_Monitor_Point_List();
    Empty_Creep_Mat_Table();
    Empty_Rotate_Condition_List();
}

void ResetSettingsToLoad() {
    // Goes over every entry whatever its owner and uses loadValue, where the clear-all uses
    // resetValue. Shrunken_Ratio is 0.01 after this function and 0.05 after a clear-all.
    for (const SettingEntry& e : GlobalValueKeyTable())
        for (const SettingValue& v : e.values) v.StoreRaw(v.loadValue);
    ResetBoundingBoxCorners();
    Out_Range_Mass = ParticleOutMass = 0.0;
    Out_Range_Mass_Reached = ParticleOutStopPending = 0;
    // Has to follow the walk, which has just written both points; the same holds for RenewGasConst
    // below and the molar mass.
    RenewSimpleFsiDir();
    FracSeepage_Settings.FS_Seepage_Mode = 1;
    // The 100 repeats the load value of the interval in the FS_Servo_PQ entry. The two must be
    // changed together, or the window and the interval disagree until the next FS_Servo_PQ text.
    FracSeepage_Settings.Servo.VolumeHistory.assign(100, 0.0);
    RenewGasConst();
    If_Quiet_Bound = 0;
    If_Relink_Cut_Faces = 1;
    Elem_Split_Num = 0;
    If_Flac3D_Imported = 0;
    // The pair starts inverted, with the minimum above the maximum, so an ordinary positive length
    // lies below the one and above the other.
    Min_Block_Length = 1e20;
    Max_Block_Length = 0.0;
}

namespace {
// The comma expression runs the reset for its effect and yields true for the constant. Variables
// of one source file are initialized in order of definition, so the settings defined at the top
// are ready when this line writes to them. Moving it above them would let a later initializer
// overwrite the load values.
const bool g_settingsLoaded = (ResetSettingsToLoad(), true);
}

// The fracture-seepage module's clear step restores the settings it owns (the gas module
// restores its own).
KELMOR_MODULE(settings) {
    // The same function that g_settingsLoaded has run once is registered here as well, so it must
    // remain repeatable: it assigns fixed values and adds nothing to what is there.
    modules.AddLoadReset("settings", &ResetSettingsToLoad);
    modules.SetClearStep(kelmor::ClearSlot::GlobalSettings, &Reset_Global_Settings);
}

std::string Accepted_Setting_Keywords(std::string_view given) {
    // The views point at the keyword and alias strings of the static table, so nothing is copied
    // and they stay valid during the call below.
    std::vector<std::string_view> names;
    for (const kelmor_settings::SettingEntry& e : kelmor_settings::GlobalValueKeyTable()) {
        // A string_view must not be built from a null pointer, hence the tests. Aliases are
        // offered next to the keywords because FindSetting accepts both.
        if (e.keyword) names.emplace_back(e.keyword);
        if (e.alias) names.emplace_back(e.alias);
    }
    return Accepted_Names(names, given);
}
