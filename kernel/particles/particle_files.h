// Particles from files and from block elements, and the particle-file writers. The Sabulo
// particle file is read and written by the shared library routines (runtime/model/particle_file.h);
// the GiD particle mesh is read here. Readers parse into a new store and replace Balls only when
// the whole file was read, so a cut or corrupted file changes nothing. Relative paths are taken
// in the kernel's working folder. Engine thread only.
#pragma once

#include <cstdint>

extern "C" {
// Type 1 a Sabulo particle file, 2 a GiD particle mesh. 0 imported; -1 for another type or a
// file that cannot be read (message box; the store is left as it was).
int BallImportFromFile(const char* path, int32_t type);
// One particle per block element (itype 1, at its centroid, of the same area or volume) or per
// node (itype 2) of the live elements of a group range, which are then switched off. 0, or -1.
int BallCreatFromBlockByGroup(int32_t itype, int32_t groupL, int32_t groupU);
// The particles whose centre lies in the box, or whose group lies in the range, to a file.
void Ball_Export_Particles(const double x[2], const double y[2], const double z[2], const char* path);
void Ball_Export_Particles_By_Group(int32_t groupL, int32_t groupU, const char* path);
// Each disc as a fan of nlow..nhigh triangles about its centre (ring angles shifted by up to x
// of half a spacing), written after the live triangle and quadrilateral blocks to a grid file
// of the block importer's list form; the model does not change. 0, or -1 for counts outside
// 1 <= nlow <= nhigh (message box) or a file that cannot be written.
int Ball_Generete_Element_From_Ball_2D(int32_t nlow, int32_t nhigh, double x, const char* path);
}
