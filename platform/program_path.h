// Where the running program lives: the shells find their plug-ins in that folder.
#pragma once

#include <string>

namespace tovrix {

// Absolute folder of the running executable, without a trailing '/'; empty if unknown.
std::string ProgramFolder();

}  // namespace tovrix
