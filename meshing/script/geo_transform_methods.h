// The `geo` sweep, glue, copy, move, rotate and mirror methods, registered after the others.
#pragma once

#include <cstddef>

#include "scripthost/registration.h"

extern const CFuncInfo kGeoTransformMethods[];
extern const std::size_t kGeoTransformMethodCount;
