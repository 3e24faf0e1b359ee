// Post-processing over the state dumps of a run ("<Work_Path>/Result/<step>.sav", written every
// Output_Interval steps while SaveFile_Out is on): each export loads the states of an arithmetic
// series of steps in turn and writes one table in the working folder: system energies, elements
// and springs beyond a displacement, monitor values, and sorted or averaged node, spring and
// particle values. A state file that cannot be loaded stops the export with a message; the model
// as it was before the call is put back at the end. Engine thread, between calculations.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/output/saved_states.h"

extern "C" {

// 0 when the table is complete; -1 when nothing or only part of it could be written.
int Creat_Export_System_Energy_File(int32_t initial_step, int32_t interval, int32_t number);
int Creat_Export_Volume_Exceed_MagDisp(int32_t initial_step, int32_t interval, int32_t number,
                                       double magvalue);
int Creat_Monitor_File_Post(int32_t initial_step, int32_t interval, int32_t number);

int PrintSortResultRangeXYZ(const char* exportType, bool average, int32_t initial_step, int32_t interval_step,
                            int32_t number, const double x[2], const double y[2], const double z[2]);
int PrintSortResultRangeGroup(const char* exportType, bool average, int32_t initial_step,
                              int32_t interval_step, int32_t number, int32_t groupLow, int32_t groupUp);

}  // extern "C"

// The seven energy sums of the current model: block elastic, block gravity, block kinetic, joint
// elastic, particle elastic, particle gravity, particle kinetic.
std::array<double, 7> System_Energy_Sums();
