// The `trff` object of the fasmor plug-in: its method table, registered in fasmor_object.cpp.
#pragma once

#include <cstddef>

#include "scripthost/registration.h"

extern const CFuncInfo kTrffMethods[];
extern const std::size_t kTrffMethodCount;
