// Random joint and line generators: statistical sets of two-dimensional joint traces across a
// rectangle and of line segments in a box, written to text files in the current folder (a
// coordinate list and the same segments as an ANSYS list mesh of two-node elements). They draw
// from random_value_generator and the kernel generator, touch no model record and run on the
// engine thread.
#pragma once

#include <cstdint>

extern "C" {
// Trace lines stepped from the origin by the spacing law, perpendicular to the angle law's
// direction, cut by the rectangle; each line broken into joints and rock bridges by the trace
// and gap laws. Files "RandomJoints2D.dat" and "Joints2DDynaType.dat". 0 when written; -1 with
// a message when a walk would not end (a spacing of 0 or less, a trace and gap that do not
// advance, traces that never leave the rectangle), a drawn value is not finite, or a file
// cannot be written; nothing is written on a refusal.
int GenerateJoints2D(const double x[2], const double y[2], const char* traceLaw, const double traceV[2],
                     const char* gapLaw, const double gapV[2], const char* angleLaw, const double angleV[2],
                     const char* spaceLaw, const double spaceV[2], const double origin[2]);
// total segments of random length and direction in the box; files "RandomLines.dat" and
// "LinesDynaType.dat". 0 when written; -1 with a message for a negative total, a non-finite
// value or a file that cannot be written.
int GenerateRandomLines(int32_t total, const double x[2], const double y[2], const double z[2],
                        const char* lengthLaw, double lengthP1, double lengthP2, const char* angleLaw,
                        double angleP1, double angleP2);
}
