// The folder of this run's Result files under the work folder: "Result", or "Result-2",
// "Result-3", ... when another run (another process) holds that one. The folder is made and
// locked (an advisory lock on the folder itself) at first use for a work folder and stays this
// run's for the life of the process; the choice of another folder is shown once.
#pragma once

#include <string>

// "<Work_Path>/Result" or the numbered folder this run took; made when missing.
std::string Result_Dir();
