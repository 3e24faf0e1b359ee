// Shared pieces of the condition commands: direction letters, values with a gradient, the
// region tests (each command states whether its bounds are inclusive, strict or half-open and
// which coordinates it tests), the loadable-face test and text output helpers. Pure functions
// over the block records; nothing here keeps state.
#pragma once

#include <cstdint>
#include <string>

struct BlockElement;
struct ElemFace;

namespace conditions {

// Components named by a text of the letters x, y, z (a repeated letter acts once). False, with
// the outputs untouched, when another character occurs or the text is null.
bool Parse_Direction(const char* text, bool components[3]);
// The message box of a direction text with a letter other than x, y, z.
void Show_Direction_Refusal();

// v_i = V_i + G_i1 X_x + G_i2 X_y + G_i3 X_z; G row-major, X absolute.
inline void Value_With_Gradient(const double V[3], const double G[9], const double X[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = V[i] + G[3 * i] * X[0] + G[3 * i + 1] * X[1] + G[3 * i + 2] * X[2];
}

// lo <= p <= up on every axis (bounds as given, not sorted).
inline bool In_Box_Inclusive(const double p[3], const double lo[3], const double up[3]) {
    return lo[0] <= p[0] && p[0] <= up[0] && lo[1] <= p[1] && p[1] <= up[1] && lo[2] <= p[2] && p[2] <= up[2];
}
// lo <= p < up on every axis.
inline bool In_Box_Half_Open(const double p[3], const double lo[3], const double up[3]) {
    return lo[0] <= p[0] && p[0] < up[0] && lo[1] <= p[1] && p[1] < up[1] && lo[2] <= p[2] && p[2] < up[2];
}
// lo < p < up on every axis.
inline bool In_Box_Strict(const double p[3], const double lo[3], const double up[3]) {
    return lo[0] < p[0] && p[0] < up[0] && lo[1] < p[1] && p[1] < up[1] && lo[2] < p[2] && p[2] < up[2];
}
// |(p - origin) . normal| < tol, normal as given (not normalised).
inline bool Near_Plane_Strict(const double p[3], const double normal[3], const double origin[3], double tol) {
    const double d =
        (p[0] - origin[0]) * normal[0] + (p[1] - origin[1]) * normal[1] + (p[2] - origin[2]) * normal[2];
    return (d < 0 ? -d : d) < tol;
}
// r1 <= |p - centre| <= r2.
bool In_Sphere_Shell(const double p[3], const double centre[3], double r1, double r2);
// The hollow cylinder test of the kernel (axis ends inclusive, min(r1, r2) <= d <= r2).
bool In_Cylinder(const double p1[3], const double p2[3], double r1, double r2, const double p[3]);

// A face with neither a neighbour element nor a neighbour face index.
bool Face_Is_Free(const ElemFace& face);
// A face with both a neighbour element and a neighbour face index.
bool Face_Has_Neighbour(const ElemFace& face);
// A free face whose first node carries no contact spring or one that is not linked to a target
// (no working interface on it): the faces of the spring and air-blast boundaries.
bool Face_Is_Free_Unjoined(const ElemFace& face);

// The loadable-face test: a face of a live element with a model whose first spring slot is
// empty and that has no neighbour or a model-0 neighbour, or whose first spring is unlinked,
// a pre-existing joint, or linked to a model-0 element.
bool Face_Is_Loadable(const BlockElement* elem, int32_t face);

// Appends text and "\r\n" to the kernel's message buffer and flushes it to the host.
void Report_Progress(const std::string& text);

}  // namespace conditions
