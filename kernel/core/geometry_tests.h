// Triangle, face, segment and cylinder tests, area and bilinear coordinates, sign classification
// against a plane and the element-kind index. Same conventions as vector_math.h: plain double
// arrays, no state, no allocation, no tests for degenerate input (non-numbers result, and every
// comparison with a NaN is false).
// A face is three or four points stored one after another (F0, F1, F2, F3); `kind` (3 or 4) says how
// many are used. A plane record is a, b, c, d of a*x + b*y + c*z + d = 0.
#pragma once

#include <cmath>

#include "kernel/core/vector_math.h"

// S_abc = |(b - a) x (c - a)| / 2, stored in out and returned.
inline double Triangle_Area(const double* a, const double* b, const double* c, double* out) {
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    double w[3];
    Cross3(u, v, w);
    *out = 0.5 * std::sqrt(Dot3(w, w));
    return *out;
}

// Area coordinates normalised by their sum: non-negative and summing to 1 for any p.
inline void Triangle_Area_Coords(const double* a, const double* b, const double* c, const double* p,
                                 double* out) {
    double sa, sb, sc;
    Triangle_Area(b, c, p, &sa);
    Triangle_Area(c, a, p, &sb);
    Triangle_Area(a, b, p, &sc);
    const double sum = sa + sb + sc;
    out[0] = sa / sum;
    out[1] = sb / sum;
    out[2] = sc / sum;
}

// Area coordinates divided by S_abc (returned); they sum to 1 only for p in the triangle.
inline double Triangle_Area_Coords_ByArea(const double* a, const double* b, const double* c, const double* p,
                                          double* out) {
    double s, sa, sb, sc;
    Triangle_Area(a, b, c, &s);
    Triangle_Area(b, c, p, &sa);
    Triangle_Area(c, a, p, &sb);
    Triangle_Area(a, b, p, &sc);
    out[0] = sa / s;
    out[1] = sb / s;
    out[2] = sc / s;
    return s;
}

// out = ((c - b) x (d - b)) . ((a - b) x (c - b)).
inline void Triangle_Orientation_Product(const double* a, const double* b, const double* c, const double* d,
                                         double* out) {
    const double cb[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    const double db[3] = {d[0] - b[0], d[1] - b[1], d[2] - b[2]};
    const double ab[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    double u[3], v[3];
    Cross3(cb, db, u);
    Cross3(ab, cb, v);
    *out = Dot3(u, v);
}

namespace geometry_detail {
// The vertex products of p at a, b and c: positive strictly inside the vertex's angle, zero on the
// lines of its two edges, negative outside.
inline void Triangle_Vertex_Products(const double* a, const double* b, const double* c, const double* p,
                                     double* pa, double* pb, double* pc) {
    Triangle_Orientation_Product(b, a, p, c, pa);
    Triangle_Orientation_Product(c, b, p, a, pb);
    Triangle_Orientation_Product(a, c, p, b, pc);
}
}  // namespace geometry_detail

inline bool Is_Point_In_Triangle(const double* a, const double* b, const double* c, const double* p) {
    double pa, pb, pc;
    geometry_detail::Triangle_Vertex_Products(a, b, c, p, &pa, &pb, &pc);
    return pa >= 0.0 && pb >= 0.0 && pc >= 0.0;
}

// 1 strictly inside, 2 on an edge, 3 at a vertex, 0 otherwise (outside, or on an edge's line
// beyond the edge).
inline int Point_Triangle_Location(const double* a, const double* b, const double* c, const double* p) {
    double pa, pb, pc;
    geometry_detail::Triangle_Vertex_Products(a, b, c, p, &pa, &pb, &pc);
    const int positive = (pa > 0.0) + (pb > 0.0) + (pc > 0.0);
    const int zero = (pa == 0.0) + (pb == 0.0) + (pc == 0.0);
    if (positive == 3) return 1;
    if (positive == 1 && zero == 2) return 2;
    if (zero == 3) return 3;
    return 0;
}

// Bilinear shape values of (x, y) in an axis-parallel rectangle; corners = x1, y1, ..., x4, y4.
inline void Rect_Shape_Functions(double x, double y, const double* corners, double* N1, double* N2,
                                 double* N3, double* N4) {
    const double xc = (corners[0] + corners[2] + corners[4] + corners[6]) / 4.0;
    const double yc = (corners[1] + corners[3] + corners[5] + corners[7]) / 4.0;
    const double w = 2.0 * std::fabs(corners[0] - xc);
    const double h = 2.0 * std::fabs(corners[1] - yc);
    const double xi = 2.0 * (x - xc) / w, eta = 2.0 * (y - yc) / h;
    double* const N[4] = {N1, N2, N3, N4};
    for (int i = 0; i < 4; ++i) {
        const double xii = 2.0 * (corners[2 * i] - xc) / w;
        const double etai = 2.0 * (corners[2 * i + 1] - yc) / h;
        *N[i] = (1.0 + xi * xii) * (1.0 + eta * etai) / 4.0;
    }
}

// Local coordinates (xi, eta) of a 2-D point in the quadrilateral x1, y1, ..., x4, y4, whose
// corners map to (-1, -1), (1, -1), (1, 1), (-1, 1). (0, 0) when no root lies in the element.
void Bilinear_Local_Coords(double x, double y, const double* corners, double* xi, double* eta);

// Bilinear weights of p for the four-node face F0..F3 (12 doubles), in the first two frame axes.
void Quad_Inverse_Bilinear(const double* face, const double* frame, const double* p, double* weights);

// True when p lies on the face within tol (distance strictly below tol). Writes the face frame
// (normal away from r) and the distance in every case, and the 3 or 4 weights when true.
bool Is_Point_On_Face(int kind, const double* face, const double* r, const double* p, double tol,
                      double* frame, double* weights, double* distance);

// True when the segment a-b crosses (crossing kind 1) or touches the face with one end (2) or both
// (3). endWeights (2) are the weights of a and b in the reported point; faceWeights (4) its face
// weights (the fourth is 0 for a triangle).
bool Segment_Face_Intersect(const double* a, const double* b, int kind, const double* face, const double* r,
                            double tol, double* frame, double* endWeights, double* faceWeights,
                            double* distance, int* crossingKind);

// True when the 2-D segments p1-p2 and q1-q2 cross strictly inside both; x gets the crossing point,
// wp and wq the weights of each segment's two ends in it.
bool Segment_Intersect_2D(const double* p1, const double* p2, const double* q1, const double* q2, double* x,
                          double* wp, double* wq);

// True when p lies in the hollow cylinder around the axis segment 1-2 with inner radius min(r1, r2)
// and outer radius r2, ends and both surfaces included. A zero-length axis accepts every point.
bool Is_Point_In_Cylinder(double x1, double y1, double z1, double x2, double y2, double z2, double r1,
                          double r2, double px, double py, double pz);

// Per point f = a*x + b*y + c*z + d; |f| < tol stores value 0 and sign 0, else f and +1/-1.
void Classify_Points_By_Plane(const double* plane, int count, const double* const* points, double* values,
                              int* signs, double tol);

// The point where a linear function with the end values f1, f2 vanishes.
inline void Interpolate_Zero_Crossing(const double* p1, double f1, const double* p2, double f2, double* out) {
    const double t = std::fabs(f1) / (std::fabs(f1) + std::fabs(f2));
    for (int k = 0; k < 3; ++k) out[k] = p1[k] + (p2[k] - p1[k]) * t;
}

// 2 all > 0, else 1 all >= 0, else -2 all < 0, else -1 all <= 0, else 0 (an empty set gives 2).
inline int Classify_Sign_Set(int count, const int* signs) {
    bool allPos = true, allNonNeg = true, allNeg = true, allNonPos = true;
    for (int i = 0; i < count; ++i) {
        allPos = allPos && signs[i] > 0;
        allNonNeg = allNonNeg && signs[i] >= 0;
        allNeg = allNeg && signs[i] < 0;
        allNonPos = allNonPos && signs[i] <= 0;
    }
    if (allPos) return 2;
    if (allNonNeg) return 1;
    if (allNeg) return -2;
    if (allNonPos) return -1;
    return 0;
}

// 1 all >= 0, else -1 all <= 0, else 0 (an empty set gives 1).
inline int Classify_Sign_Set_Weak(int count, const int* signs) {
    bool allNonNeg = true, allNonPos = true;
    for (int i = 0; i < count; ++i) {
        allNonNeg = allNonNeg && signs[i] >= 0;
        allNonPos = allNonPos && signs[i] <= 0;
    }
    if (allNonNeg) return 1;
    if (allNonPos) return -1;
    return 0;
}

// Place of an element kind in the order hexahedron, wedge, tetrahedron, quadrilateral, triangle;
// the pyramid is 9, other codes -1.
inline int Host_Elem_Type_Index(int elementTypeCode) {
    switch (elementTypeCode) {
        case 8:
            return 0;
        case 7:
            return 1;
        case 5:
            return 2;
        case 4:
            return 3;
        case 3:
            return 4;
        case 6:
            return 9;
        default:
            return -1;
    }
}
