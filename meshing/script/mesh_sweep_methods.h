// The `mesh` sweep, transform and copy methods, registered after the others.
#pragma once

#include <cstddef>

#include "scripthost/registration.h"

extern const CFuncInfo kMeshSweepMethods[];
extern const std::size_t kMeshSweepMethodCount;
