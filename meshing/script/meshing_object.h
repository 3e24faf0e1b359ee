// The `meshing` object's methods: three fixed demonstration models written straight into the
// runtime model (the mesh store is left alone).
#pragma once

#include <cstddef>

#include "scripthost/registration.h"

extern const CFuncInfo kMeshingMethods[];
extern const std::size_t kMeshingMethodCount;
