// Settings fields of modules that own them: each record is written by keywords of
// SetGlobalValue and read by its module, which will take the record over as part of its own
// object. They live for the whole load of the kernel library.
#pragma once

#include <cstdint>
#include <vector>

// The servo of the fracture-seepage time-table conditions (keyword "FS_Servo_PQ"): it raises or
// lowers their current values so that the measured quantity meets Target.
struct FracSeepageServo {
    uint8_t IfOn;
    double MaxValue;  // upper bound of the controlled value
    double Step;      // change of the controlled value per cycle
    double Target;
    double CutOff;                      // measured value above which the controlled value drops to 0
    int32_t Interval;                   // statistical interval in cycles
    std::vector<double> VolumeHistory;  // stored volume per cycle of the interval: Interval entries
};

// Fracture-seepage model (FracSeepageModel, kernel/seepage/frac_seepage.h), whose keyword part this
// is. Restored by its clear step.
struct FracSeepageSettings {
    int32_t FS_Seepage_Mode;  // copy of Seepage_Mode, written when that keyword is valid
    uint8_t Config_FracSeepage;
    uint8_t FracSeepage_Cal;
    double FS_MaxWid;
    double FS_MinWid;
    uint8_t FS_Cal_Incremental;
    uint8_t FS_Solid_Interaction;
    uint8_t FS_PoreS_Interaction;
    uint8_t FS_Frac_Start_Cal;
    double FS_Gas_Index;
    double FS_CirInject_Width;
    FracSeepageServo Servo;
};
extern FracSeepageSettings& FracSeepage_Settings;  // the model's keyword part

// Rigid-face set (RigidFaceSet); nothing resets these.
struct RigidFaceSettings {
    int32_t Rdface_NormalDir_Option;  // 0 to 3; mode 1 orients normals by the vector
    double Rdface_NormalDir_Vector[3];
};
extern RigidFaceSettings RigidFace_Settings;

// Keyword fields of the gas solver's settings record, held by the solver (ShockWaveSolver::
// Settings, kernel/gas); ShockWave_Settings names that block for the settings table.
struct ShockWaveSettings {
    double SK_Gama;
    uint8_t SK_IfCal;
    uint8_t SK_IfSolidCouple;
    uint8_t SK_IfRenewSolid;
    int32_t SK_SolidRenewInterval;
    double SK_BkGrdDens;
    double SK_BkGrdPres;
    int32_t SK_GasModel;
    double SK_ActT;
    double SK_HeatQ;
    double SK_ActGama;
    double SK_MolMass;   // g/mol
    double SK_GasConst;  // 8.3145 / (SK_MolMass / 1000), J/(kg K)
    int32_t SK_GamaMode;
};
extern ShockWaveSettings& ShockWave_Settings;

// Keyword fields of the material-point solver, held by the solver (MPMSolver::Settings,
// kernel/mpm); MPM_Settings names that block for the settings table. Kept across clear-all.
struct MPMSettings {
    int32_t CalMode = 1;         // keyword MPM_Cal_Mode
    double FluidTension = 1000;  // keyword MPM_Fluid_Tension
};
extern MPMSettings& MPM_Settings;

// Record counts read through the hooks of the same names (kernel/core/modules.h), 0 while the
// owning module is not built (kernel/core/settings_slots.cpp); and the emptying of tables.
uint64_t Bar_Record_Count();         // bar records
uint64_t FracSeepage_Elem_Count();   // fracture-seepage elements
uint64_t FracSeepage_Node_Count();   // fracture-seepage nodes
uint64_t Particle_Record_Count();    // particles
uint64_t RigidFace_Record_Count();   // rigid faces (kernel/rigidfaces)
uint64_t TransFace_Record_Count();   // transfer faces
void Empty_Monitor_Point_List();     // every MonitorPoint removed
void Empty_Creep_Mat_Table();        // the CreepMat table emptied
void Empty_Rotate_Condition_List();  // RotateCondition list emptied, storage released
