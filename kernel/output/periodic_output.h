// Periodic result output: the step that the solve drivers run every Output_Interval cycles
// (and once after their loop), its on-request twin, and the text result files it writes in the
// Result folder: the two Patran nodal result files, the C_F node and element state file, the
// Tecplot block file and the bar information file. Every file name carries Iter_Now. Nothing
// is kept between calls; everything runs on the engine thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Hooks of other modules that the output step calls: the state dump writer (Output_Save), the
// publication of the step to the host (Output_Publish, or Output_Defer_Publish for the output
// after a solve's loop) and the gas grid's Tecplot writer (ShockWave_Write_Tecplot). While empty
// the step skips them.

// Set by a solve driver around its output after the loop: the step is noted for the host and
// formed when read (Output_Defer_Publish) rather than at once.
extern bool Output_After_Solve;

// The switch of WriteFailureHistoryFile: 0 at load, and nothing sets it.
extern uint8_t Failure_History_Out;

extern "C" {

void OutputResultAtInterval();
int Dyna_OutputModelResult();

void WritePatranNodeResults();
void WriteNodeResultTables(const char* displacementPath, const char* stressPath);
// One Patran nodal result file: rows of `columns` values each. 0, or -1 when not written.
int Write_Patran_Nodal_Result_File(const char* path, const char* title, const char* subtitle1,
                                   const char* subtitle2, int32_t rows, int32_t a, double b, int32_t c,
                                   int32_t columns, const double* values);
void OutputCFFile();
int WriteCFFile(const char* path);
void OutputTecplotFiles();
int WriteTecplotMeshFile(const char* path);
void WriteBarInfoFile();
// When Failure_History_Out is 1: "block_spring_state_<Iter_Now>.dat" in the Result folder, the
// live elements with a model that have failed (running number, first-failure cycle, centroid)
// and the active springs that have broken (running number, cycle, node coordinates, face-area
// share), each table under its title. No step calls it.
void WriteFailureHistoryFile();
void OutputMsrFrame();

}  // extern "C"

// Bulk and shear measures of a plastic strain: P = xx + yy + zz and
// sqrt((xx - P/3)^2 + (yy - P/3)^2 + (zz - P/3)^2 + 2 (xy^2 + yz^2 + zx^2)).
double Plastic_Bulk_Measure(const double p[6]);
double Plastic_Shear_Measure(const double p[6]);
