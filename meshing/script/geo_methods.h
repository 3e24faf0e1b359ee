// The `geo` object's methods in registration order.
#pragma once

#include <cstddef>

#include "scripthost/registration.h"

extern const CFuncInfo kGeoMethods[];
extern const std::size_t kGeoMethodCount;
