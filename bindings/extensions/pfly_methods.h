// Method table of the `pfly` object of the fasmor plug-in (fragment flight).
#pragma once

#include <cstddef>

#include "scripthost/registration.h"

extern const CFuncInfo kPflyMethods[];
extern const std::size_t kPflyMethodCount;
