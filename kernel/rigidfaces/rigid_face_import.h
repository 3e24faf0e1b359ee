// Rigid-face import from mesh files: an ANSYS element list (type 1) or a GiD mesh (type 2).
// Element slots address nodes by their 1-based position in the file. Engine thread only.
#pragma once

#include <cstdint>
#include <string>

struct RigidFaceSet;

// Readers: 0 done (faces appended, cells rebuilt, count reported), -1 refused (message shown,
// nothing appended).
int RigidFace_Import_Ansys(RigidFaceSet& set, const std::string& path);
int RigidFace_Import_GiD(RigidFaceSet& set, const std::string& path);

extern "C" {
// 0 done (the host model shows the new faces), -1 refused or failed.
int32_t RigidFaceImport(int32_t type, const char* path);
}
