// The `fracsp` methods of the fasmor plug-in: fracture-seepage grid, properties, conditions,
// values and single passes (frac_seepage_methods.cpp).
#pragma once

#include <cstddef>

#include "scripthost/registration.h"

extern const CFuncInfo kFracSeepageMethods[];
extern const std::size_t kFracSeepageMethodCount;
