// Process-wide settings of the kernel: every switch, limit and parameter that a keyword of
// SetGlobalValue writes, one variable per setting, named as its keyword. They hold their load
// values from the library load (ResetSettingsToLoad) until a keyword, a module or the settings
// reset changes them. Written only on the engine thread between steps; workers only read them.
// Switches are one byte holding 0 or 1. The keyword table itself is in settings_table.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/core/module_settings.h"
#include "kernel/core/state.h"

// ---- Solver control and time (Iter_Now, Time_Now, Time_Step and Stop_Cal are in state.h) ----
extern uint8_t Mechanic_Cal;
extern uint8_t If_Virtural_Mass;
extern uint8_t If_Rep_Mat_When_Rest;
extern uint8_t Large_Displace;
extern uint8_t Auto_Cal_TimeStep;
extern uint8_t If_Allow_UDF_Kernel;  // the user-law library's kernel function runs first in a cycle
extern int32_t Output_Interval;
extern int32_t Exit_Iter;
extern int32_t Monitor_Iter;  // also set by the keyword Moniter_Iter
extern double UnBalance_Ratio;
extern double Virtural_Step;
extern double TimeStep_AutoCorrectRatio;
extern int32_t Para_Threads_Num;
extern int32_t OpenMP_SubBlock_No;

// ---- Result output ----
extern uint8_t Patran_Out;
extern uint8_t Msr_Out;
extern uint8_t Flac3D_Out;
extern uint8_t Tecplot_Out;
extern uint8_t GiD_Out;
extern uint8_t SaveFile_Out;
extern uint8_t Bar_Out;
extern uint8_t UnBalRFile_Out;
extern uint8_t HistFile_Out;
extern uint8_t Auto_Put_Data_To_Host;
extern int32_t Config_Crack_Show;
extern int32_t Crack_Color;

// ---- Block elements and constitutive models ----
extern uint8_t Creep_Cal;
extern uint8_t Creep_G_Inherit;
extern uint8_t Auto_Creep_Time;
extern uint8_t Elem_Plastic_Cal_Creep;
extern uint8_t If_Cal_Rayleigh;
extern uint8_t If_Elem_Soften_K_G;
extern uint8_t If_SMRM_Plastic_Cal;
extern uint8_t If_SMRM_Joint_Brittle;
extern int32_t If_Bulk_Nolinear;
extern double HourGlass_Damp_Factor;
extern double Strain_Ratio_Pram[2];
extern double Block_Soften_Value[2];  // volumetric (tension), deviatoric (cohesion) critical plastic strain
extern int32_t Solid_Cal_Mode;        // 1 by sub-cells, 2 whole element
extern int32_t DP_Model_Option;
extern int32_t UbJoint_Mode_Option;
extern int32_t RDamp_Input_Option;
extern double Residual_Coeff;
extern double Gravity[3];
extern int32_t Elem_Kill_Option;  // 0 off, 1 and 2 by a strain measure, 3 by damage
extern double Elem_Kill_Limit1;
extern double Elem_Kill_Limit2;
extern int32_t Elem_Kill_Group_From;
extern int32_t Elem_Kill_Group_To;
extern uint8_t If_Use_Indi_Deto_Vel;
extern double Indi_Deto_Vel;

struct KGDegradSetting {
    uint8_t On;
    double K_G_Degrad_VolStrain_Begin;
    double K_G_Degrad_VolStrain_End;
    double K_G_Degrad_K_Residual_Ratio;
    double K_G_Degrad_DevStrain_Begin;
    double K_G_Degrad_DevStrain_End;
    double K_G_Degrad_G_Residual_Ratio;
    int32_t K_G_Degrad_Group_From;
    int32_t K_G_Degrad_Group_To;
};
extern KGDegradSetting K_G_Degrad_With_Strain;

// The contact cell grid is clipped to the node bounding box widened by the scale; the corners
// are computed before each run by the node motion module.
struct BoundingBoxSetting {
    uint8_t On;
    double Node_Bound_Box_Min[3];
    double Node_Bound_Box_Max[3];
    double Bounding_Box_Scale;
};
extern BoundingBoxSetting Bounding_Box;

// Out-of-range removal and stop of elements (keywords Elem_Out_Kill and Elem_Out_Stop_Cal)
// and of particles (Particle_Out_Kill, Particle_Out_Stop_Cal), with the run state that the
// out-of-range tests write.
extern int32_t Elem_Out_Kill;    // 1: elements hit by the box test drop out
extern double Elem_Out_Box[6];   // xmin, xmax, ymin, ymax, zmin, zmax
extern int32_t Elem_Out_Inside;  // not 0: elements inside the box are hit; 0: elements outside
extern uint8_t Elem_Out_Stop_Cal;
extern int32_t Elem_Out_Stop_Group_From;
extern int32_t Elem_Out_Stop_Group_To;
extern double Elem_Out_Stop_Par;  // mass limit
extern double Out_Range_Mass;     // accumulated mass of the hit elements
extern uint8_t Out_Range_Mass_Reached;
extern int32_t Particle_Out_Kill;  // 1: particles hit by the box test are removed
extern double Particle_Out_Box[6];
extern int32_t Particle_Out_Inside;
extern uint8_t Particle_Out_Stop_Cal;
extern int32_t Particle_Out_Stop_Group_From;
extern int32_t Particle_Out_Stop_Group_To;
extern double Particle_Out_Stop_Par;
extern double ParticleOutMass;  // accumulated mass of the hit particles
extern uint8_t ParticleOutStopPending;

// ---- Contacts, interfaces and fracture ----
extern uint8_t If_Renew_Contact;
extern uint8_t If_ContTol_Auto_C;
extern uint8_t If_Cal_EE_Contact;
extern uint8_t If_Find_Contact_OBT;
extern uint8_t If_Find_Contact_BDG;
extern uint8_t If_InterF_Soften_Kn_Kt;
extern uint8_t If_Contact_Use_FaceMat;
extern uint8_t If_Stiff_Use_Set_Value;
extern uint8_t Contact_Cal_Quantity;
extern uint8_t If_Opti_Cell_Length;
extern uint8_t If_Renew_Bound_Box;
extern uint8_t If_Cal_BlkEdge_RdfaceEdge_Contact;
extern int32_t Renew_Interval;
extern int32_t Contact_Search_Method;  // 1 by element centroid, 2 by element bounding box
extern double Contact_Detect_Tol;
extern double Shrunken_Ratio;
extern double Indep_CharL;
extern double Max_Cell_Length;
extern double Min_Cell_Length;
extern int32_t Target_Block_Array_Size;
extern int32_t Block_Rdface_Contact_Scheme;
extern int32_t If_Kn_Nolinear;
extern double Kn_Nolinear_Par;
extern double Interface_Soften_Value[2];  // tensile, shear critical strain
// Element splitting of 2-D triangles (kernel/contacts/element_splitting.h): on when SplitSwitch
// is 1 and SplitLimit above 0; a triangle may be cut along a median while its SplitCount is below
// SplitLimit - 1; a crack counts as broken when the cosine of the chosen cut is at least
// cos(SplitAngle degrees).
extern uint8_t SplitSwitch;
extern int32_t SplitLimit;  // reset to 0 by the clear-all
extern double SplitAngle;

// Rate-and-state friction of interfaces; the fields are stored in this order.
struct RateStateFrictionSetting {
    double IntF_RSFP_a;
    double IntF_RSFP_b;
    double IntF_RSFP_mu0;
    double IntF_RSFP_V0;
    double IntF_RSFP_Dc;
    double IntF_RSFP_Sita0;
};
extern RateStateFrictionSetting IntF_RSFP;

extern uint8_t If_ContFrac_Reduced_Mat;
extern double ContFrac_Reduced_Ratio[3];
extern uint8_t If_ContRiF_Cal_ViscDamp;
extern double ContRiF_ViscDamp_Coeff;
extern uint8_t If_Contact_Use_GlobMat;
extern int32_t GlobMat_Model;
extern double GlobMat_Kn;
extern double GlobMat_Kt;
extern double GlobMat_Tension;
extern double GlobMat_Cohesion;
extern double GlobMat_TanFriction;         // the keyword gives the angle in degrees
extern uint8_t If_Auto_Create_Contact[2];  // read by the contact-force step, by the edge-contact step
extern uint8_t SimpleFSI;
extern double SimpleFSI_PointA[3];
extern double SimpleFSI_PointB[3];
extern double SimpleFSI_Dir[3];  // (A - B) normalised; zero when A equals B

// ---- Boundary conditions ----
extern uint8_t If_Rota_Fix_Vel;
extern uint8_t If_Rota_Use_Nodal_Coord;
extern uint8_t If_Local_Apply;
extern double Local_Apply_Dir[3];  // unit length, or zero when given as zero
extern double XYZ_Range[6];

// ---- Pore seepage and heat ----
extern uint8_t Config_PoreSeepage;
extern uint8_t Config_JSSDM;
extern uint8_t PoreSeepage_Cal;
extern uint8_t PoreSP_Bound_To_Solid;
extern uint8_t If_Biot_Cal;
extern uint8_t If_Renew_Porosity;
extern uint8_t If_Flow_Bound_Sat;
extern uint8_t Config_Heat;
extern uint8_t Heat_Cal;
extern uint8_t If_Langmuir_Cal;
extern double Flow_Bound_Height_Limit;
extern double SeepElem_Kill_Disp;
extern int32_t Seepage_Mode;  // the pore-seepage mode; the fracture-seepage model keeps a copy
extern int32_t Liquid_Seepage_Law;
extern uint8_t If_Cal_AbsorbErosion;
extern double AbsorbErosion_Par[7];
extern uint8_t If_Contact_Transf_PP;
extern double Contact_Transf_PP_Coeff;
extern uint8_t If_Contact_Transf_Heat;
extern double Contact_Transf_Heat_Coeff;

// ---- Bars and links ----
extern uint8_t If_Cal_Bar;
extern uint8_t If_Cal_Link;  // the link module's step switch
extern int32_t Bar_Couple_Type;
extern uint8_t Bar_Kill_Option;
extern double Bar_Kill_Strain[2];
extern double BlastPAttenRatio;

// ---- Particles ----
extern uint8_t If_Cal_Particle;
extern uint8_t If_Particle_Cal_Rolling;
extern uint8_t If_Particle_NForce_Incremental;
extern uint8_t If_Particle_Cal_Torsion_Spring;
extern uint8_t If_PPContact_Stiff_From_Continuum;
extern uint8_t If_Search_PBContact_Adavance;
extern uint8_t If_Set_Par_ZeroVel_Each_Step;
extern uint8_t If_PPContact_Stiff_From_Elem;
extern uint8_t If_Cal_FEM_DEM_Evolvement;
extern int32_t Particle_Renew_Interval;
extern double FlyPar_Target_Tol;
extern int32_t Particle_Cal_Type;  // 1 particle flow, 2 PCMM, 3 PFLY, 4 MPM
extern double PCMM_Elem_Tol;
extern double PP_FracEnergy[2];  // tensile, shear
extern int32_t Par_PoreSp_Couple_Option;
extern double Par_PoreSp_Couple_Par[7];
extern uint8_t If_Allow_Block_To_Particles;
extern int32_t Block_To_Particles_Num;
// Seed of the packing of several particles a block: 0 seeds from the clock, above 0 each element
// draws from this seed plus its id, so that a run repeats its particles.
extern int32_t Block_To_Particles_Seed;
extern uint8_t If_B_To_P_Use_Input_Stiff;
extern double B_To_P_Input_Stiff[2];
extern uint8_t If_Particle_Consider_Rolling_Friction;
extern double Rolling_Friction_Coeff;
extern uint8_t Arti_Visc_Damp;
extern double Arti_Visc_Damp_Par[2];

// ---- State of other modules that the settings reset restores ----
extern uint8_t If_Quiet_Bound;       // quiet boundaries act
extern uint8_t If_Relink_Cut_Faces;  // load and reset value 1
extern int32_t Elem_Split_Num;
extern uint8_t If_Flac3D_Imported;
// Running extremes of the node-to-node distance within live elements since the load
// (1e20 and 0 until the first element set-up); read-only keys of GetGlobalValue.
extern double Min_Block_Length;
extern double Max_Block_Length;

// ---- Operations ----

// Who restores a setting during the clear-all.
enum class SettingsOwner : uint8_t {
    SettingsReset,  // Reset_Global_Settings
    ClearAll,       // the clear-all's own steps
    FracSeepage,    // the fracture-seepage model's clear step
    HostLink,       // the host-link reset
    ShockWave,      // the gas solver's reset
    Kept,           // nothing: kept across clear-all until the library unloads
};

// Sets one setting from "keyword values...": the keyword, one blank, its values separated by
// blanks. Returns 0 when stored (or silently ignored where the keyword allows), -1 when refused;
// every refusal shows one message box and leaves the keyword's settings as they were.
int SetGlobalValue(std::string text);

// Reads a setting or a read-only key; index is the 1-based value index of multi-value keys.
// Returns 0 with *out written, -1 when refused (one message box, *out untouched).
int GetGlobalValue(std::string key, int32_t index, double* out);

// The settings reset of the clear-all: the reset values of the settings it owns, the run flags
// If_First_Cal and Result_Dir_Created, and the monitor, creep-material and rotation tables.
void Reset_Global_Settings();

// The clear-all steps of other modules restore their settings through this (FracSeepage,
// HostLink, ShockWave, ClearAll for Stop_Cal, If_Cal_Bar and Max_Cell_Length).
void Reset_Settings_Owned_By(SettingsOwner owner);

// Every setting and the derived values back to the load values (at bind and unbind).
void ResetSettingsToLoad();
