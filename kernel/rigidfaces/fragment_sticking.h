// Flying fragments that reach a rigid face stick to it (filled into the hook
// RigidFace_Stick_Fragment, called from the flight step of kernel/particles). Engine thread or the
// flight step's workers: reads the face set, writes only the fragment.
#pragma once

#include <cstdint>

// Sticks fragment i to the first rigid face within FlyPar_Target_Tol + Rad of its plane whose
// face holds the projected centre. True when it stuck.
bool DEM_PFLY_Stick_To_Rigid_Face(int32_t i);
