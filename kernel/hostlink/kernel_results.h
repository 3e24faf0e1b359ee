// The kernel's result variables: one record class per published category, instantiated from
// UniRst::TVar, and the host-link buffers that result publication fills. A buffer pointer is
// the first record of a buffer owned by the host's current result set; the kernel never frees
// it. Reset_Host_Link_State forgets every pointer and allocation flag.
#pragma once

#include <cstdint>

#include "runtime/document/result_var.h"

namespace kelmor {

using DisplaceVar = UniRst::TVar<3, 8, double, 1, 1>;
using VelocityVar = UniRst::TVar<3, 8, double, 2, 1>;
using AccelerationVar = UniRst::TVar<3, 8, double, 3, 1>;
using MagValueVar = UniRst::TVar<3, 8, double, 4, 1>;
using PrincipalStressVar = UniRst::TVar<3, 8, double, 5, 1>;
using RDispShowVar = UniRst::TVar<3, 8, double, 6, 1>;
using StressVar = UniRst::TVar<6, 8, double, 1, 1>;
using StrainVar = UniRst::TVar<6, 8, double, 2, 1>;
using JFailureVar = UniRst::TVar<6, 8, double, 3, 1>;
using AverStressVar = UniRst::TVar<2, 8, double, 1, 1>;
using PlasticStrainVar = UniRst::TVar<2, 8, double, 2, 1>;
using FailureVar = UniRst::TVar<4, 1, double, 1, 1>;
using PoreSeepageVar = UniRst::TVar<7, 8, double, 1, 1>;
using FracSeepageVar = UniRst::TVar<7, 8, double, 2, 1>;
using HeatVar = UniRst::TVar<5, 8, double, 1, 1>;
using ParInfoVar = UniRst::TVar<5, 8, double, 2, 1>;
using SkSaveVar = UniRst::TVar<9, 8, double, 1, 1>;
using BarVar = UniRst::TVar<8, 2, double, 1, 1>;
using UnivPropVar = UniRst::TVar<1, 8, double, 1, 1>;
using AvailabilityVar = UniRst::TVar<1, 8, char, 1, 1>;

// Names every class above (category and component names). Idempotent; call before the first
// prototype is made.
void Name_Kernel_Result_Vars();

// Replaces the single component name of "UnivProp" (at most 99 bytes are kept).
void Set_UnivProp_Label(const char* label);
const char* UnivProp_Label();

// Host buffers, null until their filler allocated them.
struct HostResultBuffers {
    DisplaceVar* Displace = nullptr;
    VelocityVar* Velocity = nullptr;
    AccelerationVar* Acceleration = nullptr;
    MagValueVar* MagValue = nullptr;
    StressVar* Stress = nullptr;
    StrainVar* Strain = nullptr;
    PrincipalStressVar* PrincipalStress = nullptr;
    AverStressVar* AverStress = nullptr;
    PlasticStrainVar* PlasticStrain = nullptr;
    FailureVar* Failure = nullptr;
    JFailureVar* JFailure = nullptr;
    PoreSeepageVar* PoreSeepage = nullptr;
    HeatVar* Heat = nullptr;
    FracSeepageVar* FracSeepage = nullptr;
    BarVar* Bar = nullptr;
    ParInfoVar* ParInfo = nullptr;
    SkSaveVar* SkSave = nullptr;
    AvailabilityVar* Availability = nullptr;
    RDispShowVar* RDispShow = nullptr;
    UnivPropVar* UnivProp = nullptr;
    // Records in each buffer (the host element count at allocation); rows at or past it are
    // never written.
    uint64_t Rows = 0;
    uint64_t AvailabilityRows = 0;
    uint64_t RDispShowRows = 0;
    uint64_t UnivPropRows = 0;
};

// One flag per filler: it has allocated its variables.
struct HostResultFlags {
    bool Block = false;
    bool PoreSeepage = false;
    bool Heat = false;
    bool FracSeepage = false;
    bool Bar = false;
    bool Particle = false;
    bool ShockWave = false;
    bool Availability = false;
    bool RDispShow = false;
    bool UnivProp = false;
};

extern HostResultBuffers Host_Result_Buffers;
extern HostResultFlags Host_Result_Flags;

// Forgets every buffer pointer and allocation flag (the variables stay in the host's set).
void Reset_Host_Result_Buffers();

}  // namespace kelmor
