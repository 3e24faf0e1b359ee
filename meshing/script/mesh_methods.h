// The `mesh` object's methods in registration order, and the file dialog its GenSurfMesh asks
// for a point-cloud file (without a GUI every dialog answers cancelled).
#pragma once

#include <cstddef>
#include <string>

#include "scripthost/registration.h"

extern const CFuncInfo kMeshMethods[];
extern const std::size_t kMeshMethodCount;

// Open dialog for existing files: default extension and filter; false when cancelled.
using MeshFileDialogFn = bool (*)(const char* extension, const char* filter, std::string& path);
extern "C" __attribute__((visibility("default"))) void Retiva_SetFileDialog(MeshFileDialogFn dialog);
bool AskMeshOpenFile(const char* extension, const char* filter, std::string& path);
