// The folder of this run's Result files under the work folder: "Result", or "Result-2",
// "Result-3", ... when another run (another process) holds that one. The folder is chosen,
// made and locked (an advisory lock on the folder itself) where the run makes its Result folder,
// and stays this run's for the life of the process; the choice of another folder is told once in the output.
#pragma once

#include <string>

// The folder this run took under Work_Path, "<Work_Path>/Result" before it took one. Makes
// nothing.
std::string Result_Dir();

// Makes this run's Result folder under Work_Path (choosing and locking it the first time) and
// returns it, as Result_Dir() then does.
std::string Make_Result_Dir();

// The folder for a writer: made first when missing (Make_Result_Dir).
std::string Result_Dir_For_Writing();
