// The kernel draws from the project's one generator (runtime/model/random.h).
#pragma once

#include "runtime/model/random.h"
