// The `rdface` object of the fasmor plug-in: rigid faces from scripts (creation, import, model
// and contact properties, velocity, rotation, radial, belt and servo conditions, face values and
// the rigid-face step). Registered in fasmor_object.cpp from this table.
#pragma once

#include <cstddef>

#include "scripthost/registration.h"

extern const CFuncInfo kRdfaceMethods[];
extern const std::size_t kRdfaceMethodCount;
