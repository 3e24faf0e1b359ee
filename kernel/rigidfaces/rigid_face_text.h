// The text form of the rigid-face interface: one command read from an open text file (words
// and numbers separated by white space, words of any length), and the post file of the contact
// forces on a group of faces over a series of saved states. Engine thread, between calculations.
#pragma once

#include <cstdint>
#include <cstdio>

struct RigidFaceSet;

// Reads and runs one command: 0 done, -1 the command was refused (its message shown, a failure
// line reported in place of the done message), 1 unknown command word.
int RigidFace_Text_Command(RigidFaceSet& set, std::FILE* file);

// Writes "PostInfoForRigidFace.dat" in the working folder: per state of the series
// first + i * interval (i < count) the particle and block normal and shear force sums on the
// faces of groups low .. high. The model of the call is put back afterwards. 0 done, -1 when a
// state or the file could not be read or written (message shown).
int RigidFace_Post_Info(RigidFaceSet& set, int32_t first, int32_t interval, int32_t count, int32_t low,
                        int32_t high);
