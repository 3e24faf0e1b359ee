// Result publication: fills the host's current result set from the kernel's records, row by
// row in the host element order of the mesh upload, and commits one step. Engine thread only;
// the row loops run on OpenMP workers, each writing its own rows.
#pragma once

#include <cstdint>

#include "kernel/hostlink/kernel_results.h"

struct BlockNode;
struct ContactSpring;

// Publishes one step under stage, step and time. 0 in every case.
int Set_ResultData_To_Host(uint32_t stage, uint64_t step, double time);
// The same with stage 0, the current cycle Iter_Now (widened with its sign) and Time_Now.
extern "C" int Set_ResultData_To_Host();

// The step at the end of a solve. The model's first step is published at once (the short form);
// after it, stage 0, Iter_Now and Time_Now are noted when the short form would publish, and the
// step is formed and committed only when Publish_Pending_Result_Step runs (before a command
// reads or changes the model, at the end of a script command, and as the next solve begins).
// A clear-all forgets a noted step with the results (Drop_Pending_Result_Step).
void Defer_Result_Step_To_Host();
void Drop_Pending_Result_Step();
bool Result_Step_Pending();
extern "C" {
// Forms and commits the noted step, if any, from the records as they are. 0.
int Publish_Pending_Result_Step();
}

// Fillers; each allocates its variables at its first call after a reset. 0.
int Fill_Block_Results();
int Fill_PoreSeepage_Results();
int Fill_Heat_Results();
int Fill_Bar_Results();
int Fill_FracSeepage_Results();
int Fill_Particle_Results();
int Fill_ShockWave_Results();
int Fill_Availability_Results();
int Fill_RDispShow_Results();

namespace kelmor {
// The universal plot variable of the host set, allocated at its first use after a reset while
// the kernel is bound; null otherwise. Host_Result_Buffers.UnivPropRows holds its record count.
UnivPropVar* Host_UnivProp_Buffer();
// To be called before the kernel writes into the host set's buffers: the host's snapshot of the
// last step shows them, and is dropped until the next commit (the step stays in the file pair).
void Begin_Host_Result_Update();
// Brings every record of the host set's buffers into memory (rows of a step published in blocks
// are read back from the pair) without dropping the snapshot of the last step.
void Load_Host_Result_Rows();
// Commits a plot step named label: the used flags and display displacements are filled, then
// stage 0, Iter_Now and Time_Now; sets ResultsPublished.
void Commit_Plot_Step(const char* label);
}  // namespace kelmor

// Node values by name: "satruation", "magf_vel", "Mag_Heat_Vel"; 0 for any other name.
double Get_Node_Result_Value(const char* name, const BlockNode* node);
// Spring values by code: 6 contact flag, 25 initial and 26 current failure type, 22 to 24
// damage measures; 0 for other codes.
double Get_Joint_Result_Value(int code, const ContactSpring* spring);
