// History files of a solve: every Monitor_Iter cycles one row of all monitor values to
// "MonitorInfo.dat" and one row of the unbalance ratios to "UnbalRatio.dat", and every 100
// cycles the progress line in the output window. The solve drivers open and close the files;
// these writers only write into the handles they are given.
#pragma once

#include <cstdio>
#include <string>

// The explosion-gas unbalance ratio is the gas module's hook Gas_Unbal_Ratio.

extern "C" {

void WriteMonitorRecords(std::FILE* file);
void WriteUnbalRatioRecord(std::FILE* file);
void PrintSolveProgress();
// Writes a monitor row and a region row on request, appending to the files of the last run.
// 0, or -1 when a file cannot be opened (after its message).
int Dyna_OutputMonitorData();

}  // extern "C"

// Columns named by the last header row of "MonitorInfo.dat"; -1 before the first.
extern int History_Header_Columns;

// The history files are about to be written from their start (opened with "w"): each names its
// columns at its next write. The second form does so only for a file that is missing or empty.
void History_Files_Opened_Anew();
void History_Files_Anew_If_Empty(const std::string& monitorPath, const std::string& regionPath);

// Rows written on request (Dyna_OutputMonitorData) before the first solve of a model start that
// model's history files, as the first solve would; the first solve then goes on in them. Emptying
// the monitor table (a clear, a reset) forgets it.
// Removes every monitor and forgets the header of the history files (settings reset and
// clear-all).
void Empty_Monitor_Point_List();

bool History_Files_Begun();
void History_Files_Forget_Begun();
