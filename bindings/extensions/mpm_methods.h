// Method tables of the `mpm` and `pcmm` objects of the fasmor plug-in.
#pragma once

#include <cstddef>

#include "scripthost/registration.h"

extern const CFuncInfo kMpmMethods[];
extern const std::size_t kMpmMethodCount;
extern const CFuncInfo kPcmmMethods[];
extern const std::size_t kPcmmMethodCount;
