// The kernel's commands read "QarnGrid" surface-grid files through the runtime library's one
// reader of the format.
#pragma once

#include "runtime/model/surface_grid_file.h"
