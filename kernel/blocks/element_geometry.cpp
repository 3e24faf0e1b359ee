#include "kernel/blocks/element_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/subcell_geometry.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/lanes.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/target_clones.h"
#include "kernel/core/vector_math.h"

// The AVX2 builds of the renewal keep every product and sum apart, as the baseline build does:
// no fused multiply-adds, so both give the bits of the scalar operations.
#pragma GCC optimize("fp-contract=off")
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

enum class Coords { Reference, Current };

inline const double* X(const BlockElement* e, int32_t local, Coords c) {
    const BlockNode* n = e->Nodes[local];
    return c == Coords::Reference ? n->Coord0 : n->Coord();
}

// Pairs of local nodes whose exchange mirrors the element, per type 3..8.
constexpr int32_t Mirror_Pairs[6][2][2] = {
    {{1, 2}, {-1, -1}},  // triangle
    {{1, 3}, {-1, -1}},  // quadrilateral
    {{1, 2}, {-1, -1}},  // tetrahedron
    {{1, 3}, {-1, -1}},  // pyramid: base reversed, apex kept
    {{1, 2}, {4, 5}},    // wedge
    {{1, 3}, {5, 7}},    // hexahedron
};

inline int32_t Mirror_Partner(int32_t type, int32_t i) {
    if (type < ElemType_Triangle || type > ElemType_Hex) return i;
    for (const auto& pair : Mirror_Pairs[type - ElemType_Triangle]) {
        if (pair[0] == i) return pair[1];
        if (pair[1] == i) return pair[0];
    }
    return i;
}

inline void Sub3(const double* a, const double* b, double* out) {
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline void Unit_Diff(const double* a, const double* b, double* out) {
    Sub3(a, b, out);
    Normalize3(out);
}

void Set_Face_Table(BlockElement* e, const int32_t (*table)[Max_Face_Node], const ElementTypeInfo& info) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        ElemFace& face = e->Faces[f];
        // A formed centroid, area and frame stay as they are.
        if (face.RefGeom) face.Mut();
        face.RefGeom &= Face_Cold_Shared;
        face.NodeCount = info.FaceNodeCount[f];
        for (int32_t k = 0; k < Max_Face_Node; ++k)
            face.Nodes[k] = k < face.NodeCount ? Elem_Mirror_Map(e, table[f][k]) : 0;
        if (face.Has_Cold()) {
            FaceCold& g = face.Mut();
            for (int32_t k = 0; k < Max_Face_Node; ++k) {
                g.NodeArea[k] = 0.0;
                g.Springs[k] = nullptr;
            }
            g.FracSeepElemNo = -1;
        }
        face.IfFree = 0;
        face.IfBroken = 0;
    }
}

void Set_Element_Centroid(BlockElement* e, Coords c) {
    double s[3] = {0.0, 0.0, 0.0};
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const double* x = X(e, i, c);
        s[0] += x[0];
        s[1] += x[1];
        s[2] += x[2];
    }
    for (int j = 0; j < 3; ++j) e->Centroid[j] = s[j] / e->TotalVertex;
}

void Face_Centroid_On(const BlockElement* e, const ElemFace& face, Coords c, double out[3]) {
    double s[3] = {0.0, 0.0, 0.0};
    for (int32_t k = 0; k < face.NodeCount; ++k) {
        const double* x = X(e, face.Nodes[k], c);
        s[0] += x[0];
        s[1] += x[1];
        s[2] += x[2];
    }
    for (int j = 0; j < 3; ++j) out[j] = s[j] / face.NodeCount;
}

void Set_Face_Centroid(const BlockElement* e, const ElemFace& face, FaceCold& g, Coords c) {
    Face_Centroid_On(e, face, c, g.Centroid);
}

void Face_Centroid_Now(const BlockElement* e, const ElemFace& face, double out[3]) {
    if (face.Has_Cold()) {
        for (int j = 0; j < 3; ++j) out[j] = face.Centroid()[j];
    } else if (face.RefGeom & Face_Ref_Areas) {
        Face_Centroid_On(e, face, Coords::Reference, out);
    } else {
        out[0] = out[1] = out[2] = 0.0;
    }
}

// The first axis t1 and the normal n of a 3-D face from its first three nodes.
inline void Face_Normal_3D(const double* xa, const double* xb, const double* xc, double t1[3], double n[3]) {
    Unit_Diff(xb, xa, t1);
    double v[3];
    Unit_Diff(xc, xb, v);
    Cross3(t1, v, n);
    Normalize3(n);
}

// Builds the face frame from its first nodes; with orient, reverses a face whose normal
// points towards the element centroid (frame negated, node order and shares reversed).
bool Build_Face_Frame(const BlockElement* e, ElemFace& face, FaceCold& g, Coords c, bool orient) {
    const double* xa = X(e, face.Nodes[0], c);
    const double* xb = X(e, face.Nodes[1], c);
    double t1[3], t2[3], n[3];
    Unit_Diff(xb, xa, t1);
    if (e->Is2D()) {
        double u[3], w[3], p[3];
        const int32_t n0 = Elem_Mirror_Map(e, 0), n1 = Elem_Mirror_Map(e, 1), n2 = Elem_Mirror_Map(e, 2);
        Unit_Diff(X(e, n0, c), X(e, n1, c), u);
        Unit_Diff(X(e, n1, c), X(e, n2, c), w);
        Cross3(u, w, p);
        Normalize3(p);
        Cross3(t1, p, n);
        Normalize3(n);
        for (int j = 0; j < 3; ++j) t2[j] = p[j];
    } else {
        Face_Normal_3D(xa, xb, X(e, face.Nodes[2], c), t1, n);
        Cross3(n, t1, t2);
        Normalize3(t2);
    }
    for (int j = 0; j < 3; ++j) {
        g.Frame[0][j] = t1[j];
        g.Frame[1][j] = t2[j];
        g.Frame[2][j] = n[j];
    }
    double d[3];
    Unit_Diff(xb, e->Centroid, d);
    const bool inward = Dot3(d, n) < 0.0;
    if (!orient || !inward) return inward;
    for (auto& row : g.Frame)
        for (double& v : row) v = -v;
    for (int32_t i = 0, j = face.NodeCount - 1; i < j; ++i, --j) {
        std::swap(face.Nodes[i], face.Nodes[j]);
        std::swap(g.NodeArea[i], g.NodeArea[j]);
    }
    return true;
}

// Triangle fan of a 3-D face about its centroid: a_k = area of (F, X_k, X_k+1).
void Face_Node_Areas_3D(const BlockElement* e, const ElemFace& face, FaceCold& g, Coords c) {
    const int32_t n = face.NodeCount;
    double a[Max_Face_Node];
    double sum = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        double u[3], v[3], w[3];
        Sub3(X(e, face.Nodes[k], c), g.Centroid, u);
        Sub3(X(e, face.Nodes[(k + 1) % n], c), g.Centroid, v);
        Cross3(u, v, w);
        a[k] = std::sqrt(Dot3(w, w)) / 2.0;
        sum += a[k];
    }
    double area = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        g.NodeArea[k] = (a[(k + n - 1) % n] + a[k]) / 3.0 + sum / (3.0 * n);
        area += g.NodeArea[k];
    }
    g.Area = area;
}

// Centroid, node shares and area of the set-up on c (Cal_All_Element_Face_NodeArea).
void Face_Areas_On(const BlockElement* e, const ElemFace& face, FaceCold& g, Coords c) {
    Set_Face_Centroid(e, face, g, c);
    if (e->Is2D()) {
        const double half = Distance3(X(e, face.Nodes[1], c), g.Centroid);
        g.NodeArea[0] = g.NodeArea[1] = half;
        g.Area = 2.0 * half;
    } else {
        Face_Node_Areas_3D(e, face, g, c);
    }
}

// Volume of an element from its face fans about the face and element centroids.
// weights, when given, receive the weighted node shares of the mesh set-up.
double Element_Volume(const BlockElement* e, Coords c, double* weights) {
    double volume = 0.0;
    if (e->Is2D()) {
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            double u[3], v[3], w[3];
            Sub3(X(e, face.Nodes[0], c), e->Centroid, u);
            Sub3(X(e, face.Nodes[1], c), e->Centroid, v);
            Cross3(u, v, w);
            volume += std::sqrt(Dot3(w, w)) / 2.0;
        }
        if (weights)
            for (int32_t i = 0; i < e->TotalVertex; ++i) weights[i] = volume / e->TotalVertex;
        return volume;
    }
    double centreShare = 0.0;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        const int32_t n = face.NodeCount;
        double faceShare = 0.0;
        double toCentre[3], fc[3];
        Face_Centroid_Now(e, face, fc);
        Sub3(e->Centroid, fc, toCentre);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t i0 = face.Nodes[k];
            const int32_t i1 = face.Nodes[(k + 1) % n];
            double u[3], v[3];
            Sub3(X(e, i0, c), fc, u);
            Sub3(X(e, i1, c), fc, v);
            const double tet = Tet_Volume_From_Vectors(u, v, toCentre);
            volume += tet;
            if (weights) {
                weights[i0] += tet / 4.0;
                weights[i1] += tet / 4.0;
            }
            faceShare += tet / 4.0;
            centreShare += tet / 4.0;
        }
        if (weights)
            for (int32_t k = 0; k < n; ++k) weights[face.Nodes[k]] += faceShare / n;
    }
    if (weights)
        for (int32_t i = 0; i < e->TotalVertex; ++i) weights[i] += centreShare / e->TotalVertex;
    return volume;
}

template <class Fn>
void For_Live_Elements(Fn&& fn) {
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1) fn(e);
}

// Node pair lengths of every live element with a model, on Coord.
template <class Fn>
void For_Model_Element_Node_Pairs(Fn&& fn) {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Model == 0) continue;
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            for (int32_t j = i + 1; j < e->TotalVertex; ++j)
                fn(Distance3(e->Nodes[i]->Coord(), e->Nodes[j]->Coord()));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Face tables, centroids, areas and frames

void Init_All_Element_Face_Table() {
    For_Live_Elements([](BlockElement* e) {
        const ElementTypeInfo* info = Element_Type_Info(e->ElemType);
        if (info) Set_Face_Table(e, info->FaceNodes, *info);
    });
}

void Elem_Init_Face_Table(BlockElement* e) {
    e->Mirrored = 0;  // a new element takes the kernel's order
    const ElementTypeInfo* info = Element_Type_Info(e->ElemType);
    if (info) Set_Face_Table(e, info->NewFaceNodes, *info);
}

void Cal_All_Element_Face_NodeArea() {
    For_Live_Elements([](BlockElement* e) {
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            ElemFace& face = e->Faces[f];
            face.IfQuietBound[0] = face.IfQuietBound[1] = face.IfQuietBound[2] = 0;
            // A face without a record forms these when read.
            if (face.Has_Cold())
                Face_Areas_On(e, face, face.Mut(), Coords::Reference);
            else
                face.RefGeom |= Face_Ref_Areas;
        }
    });
}

void Elem_Cal_Face_NodeArea(BlockElement* e) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        FaceCold& g = e->Faces[f].Mut();
        const ElemFace& face = e->Faces[f];
        if (e->Is2D()) {
            const double length =
                Distance3(X(e, face.Nodes[1], Coords::Current), X(e, face.Nodes[0], Coords::Current));
            g.NodeArea[0] = g.NodeArea[1] = length / 2.0;
            g.Area = length;
        } else {
            Face_Node_Areas_3D(e, face, g, Coords::Current);
        }
    }
}

void Init_All_Element_Face_Frames() {
    For_Live_Elements([](BlockElement* e) {
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            ElemFace& face = e->Faces[f];
            if (face.Has_Cold()) {
                Build_Face_Frame(e, face, face.Mut(), Coords::Reference, true);
                continue;
            }
            // Without a record the frame is formed when read, unless the face turns round.
            FaceCold probe;
            if (Build_Face_Frame(e, face, probe, Coords::Reference, false))
                Build_Face_Frame(e, face, face.Mut(), Coords::Reference, true);
            else
                face.RefGeom |= Face_Ref_Frame;
        }
    });
}

void Form_All_Face_Records() {
    For_Live_Elements([](BlockElement* e) { Elem_Form_Face_Records(e); });
}

void Elem_Renew_Centroid_And_Faces(BlockElement* e) {
    Elem_Form_Face_Records(e);
    Set_Element_Centroid(e, Coords::Current);
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        FaceCold& g = e->Faces[f].Mut();
        Set_Face_Centroid(e, e->Faces[f], g, Coords::Current);
        Build_Face_Frame(e, e->Faces[f], g, Coords::Current, true);
    }
}

void Renew_All_Element_Centroid_And_Faces() {
    For_Live_Elements([](BlockElement* e) {
        Elem_Form_Face_Records(e);
        Set_Element_Centroid(e, Coords::Current);
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            FaceCold& g = e->Faces[f].Mut();
            Set_Face_Centroid(e, e->Faces[f], g, Coords::Current);
            Build_Face_Frame(e, e->Faces[f], g, Coords::Current, false);
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Volumes and node shares

void Cal_All_Element_Volume_And_NodeWeight() {
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->NeighborElemCount() != 0) n->NodeVolume = 0.0;
    For_Live_Elements([](BlockElement* e) {
        for (int32_t i = 0; i < e->TotalVertex; ++i) e->NodeWeight[i] = 0.0;
        const double v = Element_Volume(e, Coords::Reference, e->NodeWeight);
        e->Volume = e->Volume0 = v;
        for (int32_t i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->NodeVolume += e->NodeWeight[i];
    });
}

void Elem_Cal_Volume_And_NodeWeight(BlockElement* e) {
    const double v = Element_Volume(e, Coords::Current, nullptr);
    for (int32_t i = 0; i < e->TotalVertex; ++i) e->NodeWeight[i] = v / e->TotalVertex;
    e->Volume = v;
}

// ---------------------------------------------------------------------------------------------
// Large-displacement renewal from gathered coordinates
//
// The same operations as Set_Face_Centroid, Build_Face_Frame, Element_Volume and
// Face_Node_Areas_3D (or their planar branches) on Coords::Current, in lanes: a 3-vector takes
// lanes 0-2 of a Lanes4, and a face's fan takes one lane per face node. Every lane rounds as the
// scalar operation does and the sums keep their order, so the values are the same to the bit.

namespace {

using namespace geometry_lanes;

// The face centroid, the mean of its N nodes in face order (in reverse order when reversed).
template <int N>
[[gnu::always_inline]] inline Lanes4 Face_Centroid(const ElemFace& face, const double (*x)[4],
                                                   bool reversed = false) {
    Lanes4 s = {0.0, 0.0, 0.0, 0.0};
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) s += Row(x[face.Nodes[reversed ? N - 1 - k : k]]);
    return s / Splat(N);
}

inline void Store_Centroid(FaceCold& g, Lanes4 fc) {
    for (int j = 0; j < 3; ++j) g.Centroid[j] = fc[j];
}

// The face centroid stored and returned.
template <int N>
[[gnu::always_inline]] inline Lanes4 Set_Face_Centroid(const ElemFace& face, FaceCold& g,
                                                       const double (*x)[4]) {
    const Lanes4 fc = Face_Centroid<N>(face, x);
    Store_Centroid(g, fc);
    return fc;
}

// The face frame rows t1, t2, n, all negated when n points into the element (towards its
// centroid from the face node xb); true then, and the caller reverses the face's nodes.
[[gnu::always_inline]] inline bool Set_Face_Frame(FaceCold& g, Lanes4 centroid, Lanes4 xb, Lanes4 t1,
                                                  Lanes4 t2, Lanes4 n) {
    const bool inward = Dot3_Lanes(Normalized(xb - centroid), n) < 0.0;
    const Lanes4 r0 = inward ? -t1 : t1, r1 = inward ? -t2 : t2, r2 = inward ? -n : n;
    for (int j = 0; j < 3; ++j) {
        g.Frame[0][j] = r0[j];
        g.Frame[1][j] = r1[j];
        g.Frame[2][j] = r2[j];
    }
    return inward;
}

// A face's fan in lanes: lane k holds node k less the face centroid (u) and the next node's (v);
// a triangle's fourth lane repeats its first node and is never read.
struct FaceFan {
    Lanes4 ux, uy, uz, vx, vy, vz;
};

template <int N>
[[gnu::always_inline]] inline Lanes4 Fan_Next(Lanes4 v) {
    if constexpr (N == 4)
        return __builtin_shufflevector(v, v, 1, 2, 3, 0);
    else
        return __builtin_shufflevector(v, v, 1, 2, 0, 3);
}
// The face node before each lane's (lane 3 of a triangle keeps its own).
template <int N>
[[gnu::always_inline]] inline Lanes4 Fan_Prev(Lanes4 v) {
    if constexpr (N == 4)
        return __builtin_shufflevector(v, v, 3, 0, 1, 2);
    else
        return __builtin_shufflevector(v, v, 2, 0, 1, 3);
}

template <int N>
[[gnu::always_inline]] inline FaceFan Face_Fan(Lanes4 r0, Lanes4 r1, Lanes4 r2, Lanes4 r3, Lanes4 fc) {
    // The node rows transposed into one lane per node.
    Transpose4(r0, r1, r2, r3);
    FaceFan f;
    f.ux = r0;
    f.uy = r1;
    f.uz = r2;
    f.ux -= Splat(fc[0]), f.uy -= Splat(fc[1]), f.uz -= Splat(fc[2]);
    f.vx = Fan_Next<N>(f.ux), f.vy = Fan_Next<N>(f.uy), f.vz = Fan_Next<N>(f.uz);
    return f;
}
// The fan of the face's nodes in face order.
template <int N>
[[gnu::always_inline]] inline FaceFan Face_Fan(const ElemFace& face, const double (*x)[4], Lanes4 fc) {
    const Lanes4 r0 = Row(x[face.Nodes[0]]);
    return Face_Fan<N>(r0, Row(x[face.Nodes[1]]), Row(x[face.Nodes[2]]),
                       N == 4 ? Row(x[face.Nodes[N - 1]]) : r0, fc);
}

// Node shares a_k = |u x v| / 2 spread as in Face_Node_Areas_3D, and the area.
template <int N>
[[gnu::always_inline]] inline void Set_Fan_Areas(const FaceFan& f, FaceCold& g) {
    const Lanes4 wx = f.uy * f.vz - f.uz * f.vy, wy = f.uz * f.vx - f.ux * f.vz,
                 wz = f.ux * f.vy - f.uy * f.vx;
    Lanes4 a = wx * wx + wy * wy + wz * wz;
    for (int k = 0; k < N; ++k) a[k] = std::sqrt(a[k]);
    a = a / Splat(2.0);
    double sum = 0.0;
    for (int k = 0; k < N; ++k) sum += a[k];
    const Lanes4 share = (Fan_Prev<N>(a) + a) / Splat(3.0) + Splat(sum / (3.0 * N));
    double area = 0.0;
    for (int k = 0; k < N; ++k) {
        g.NodeArea[k] = share[k];
        area += share[k];
    }
    g.Area = area;
}

// Adds the fan's tetrahedra |u . (v x c)| / 6 to volume in node order, c the element centroid
// less the face centroid.
template <int N>
[[gnu::always_inline]] inline void Add_Fan_Volume(const FaceFan& f, Lanes4 c, double& volume) {
    const Lanes4 cx = Splat(c[0]), cy = Splat(c[1]), cz = Splat(c[2]);
    const Lanes4 qx = f.vy * cz - f.vz * cy, qy = f.vz * cx - f.vx * cz, qz = f.vx * cy - f.vy * cx;
    const Lanes4 tet = Abs(f.ux * qx + f.uy * qy + f.uz * qz) / Splat(6.0);
    for (int k = 0; k < N; ++k) volume += tet[k];
}

// The frame rows of a 3-D face from its first nodes a, b, c.
struct FaceFrameRows {
    Lanes4 t1, t2, n;
};
[[gnu::always_inline]] inline FaceFrameRows Face_Frame_Rows(Lanes4 xa, Lanes4 xb, Lanes4 xc) {
    FaceFrameRows r;
    r.t1 = Normalized(xb - xa);
    r.n = Normalized(Cross3_Lanes(r.t1, Normalized(xc - xb)));
    r.t2 = Normalized(Cross3_Lanes(r.n, r.t1));
    return r;
}

// Whether the normal of the face with first nodes a, b, c points towards the element centroid:
// the sign of unit(xb - centroid) . n for the n of Face_Frame_Rows. Unnormalised, the sign is the
// same wherever the cosine of the angle times the sine of the angle at b exceeds 1e-6, far above
// the rounding of either form; nearer the plane, at extreme scales or with non-finite values
// the normalised test itself decides.
[[gnu::always_inline]] inline bool Face_Points_Inward(Lanes4 centroid, Lanes4 xa, Lanes4 xb, Lanes4 xc) {
    const Lanes4 t = xb - xa, v = xc - xb, d = xb - centroid;
    const double s = Dot3_Lanes(d, Cross3_Lanes(t, v));
    const double bound = 1e-12 * (Dot3_Lanes(d, d) * Dot3_Lanes(t, t) * Dot3_Lanes(v, v));
    if (bound > 1e-290 && s * s > bound) return s < 0.0;
    return Dot3_Lanes(Normalized(d), Face_Frame_Rows(xa, xb, xc).n) < 0.0;
}

// The face's centroid, frame, node area shares and area: for one whose geometry waits, from the
// coordinates of the renewal that left it waiting. Its centroid is the mean in the order before
// the turn.
template <int N>
[[gnu::always_inline]] inline void Renew_Waiting_Face_3D(const ElemFace& face, FaceCold& g,
                                                         const double (*x)[4], bool turned) {
    const Lanes4 fc = Face_Centroid<N>(face, x, turned);
    Store_Centroid(g, fc);
    // The frame of the order before the turn, negated.
    const int a = turned ? N - 1 : 0, b = turned ? N - 2 : 1, c = turned ? N - 3 : 2;
    const FaceFrameRows r =
        Face_Frame_Rows(Row(x[face.Nodes[a]]), Row(x[face.Nodes[b]]), Row(x[face.Nodes[c]]));
    const Lanes4 r0 = turned ? -r.t1 : r.t1, r1 = turned ? -r.t2 : r.t2, r2 = turned ? -r.n : r.n;
    for (int j = 0; j < 3; ++j) {
        g.Frame[0][j] = r0[j];
        g.Frame[1][j] = r1[j];
        g.Frame[2][j] = r2[j];
    }
    Set_Fan_Areas<N>(Face_Fan<N>(face, x, fc), g);
}

// Stored only when they change, so that the cycle leaves the face array's lines clean.
inline void Set_Renew_Bits(ElemFace& face, uint8_t bits) {
    const uint8_t now = face.RefGeom;
    const uint8_t next =
        static_cast<uint8_t>((now & static_cast<uint8_t>(~(Face_Renew_Waits | Face_Renew_Turned))) | bits);
    if (next != now) __atomic_store_n(&face.RefGeom, next, __ATOMIC_RELAXED);
}

// A face that springs or a quiet boundary read every cycle is renewed whole at once.
inline bool Face_Renewed_At_Once(const ElemFace& face) {
    return face.IfFree || face.IfQuietBound[0] || face.IfQuietBound[1] || face.IfQuietBound[2];
}

template <int N>
[[gnu::always_inline]] inline void Renew_Face_3D(Lanes4 centroid, ElemFace& face, const double (*x)[4],
                                                 double& volume) {
    // The record as it stands, made when absent (a face waits only with one): a waiting face's
    // geometry is renewed here, or it waits again and the record is left alone until read.
    FaceCold* const g = face.Has_Cold() ? &face.Record() : &face.Mut();
    const Lanes4 fc = Face_Centroid<N>(face, x);
    const Lanes4 xa = Row(x[face.Nodes[0]]), xb = Row(x[face.Nodes[1]]), xc = Row(x[face.Nodes[2]]);
    const Lanes4 xd = N == 4 ? Row(x[face.Nodes[N - 1]]) : xa;
    const bool whole = Face_Renewed_At_Once(face);
    bool inward;
    if (whole) {
        Store_Centroid(*g, fc);
        const FaceFrameRows r = Face_Frame_Rows(xa, xb, xc);
        inward = Set_Face_Frame(*g, centroid, xb, r.t1, r.t2, r.n);
    } else {
        inward = Face_Points_Inward(centroid, xa, xb, xc);
    }
    if (inward)
        for (int i = 0, j = N - 1; i < j; ++i, --j) std::swap(face.Nodes[i], face.Nodes[j]);

    // The rows as loaded, in the reversed order when the face turned.
    const FaceFan fan = !inward  ? Face_Fan<N>(xa, xb, xc, xd, fc)
                        : N == 4 ? Face_Fan<N>(xd, xc, xb, xa, fc)
                                 : Face_Fan<N>(xc, xb, xa, xc, fc);
    if (whole) {
        Set_Fan_Areas<N>(fan, *g);
        Set_Renew_Bits(face, 0);
    } else {
        Set_Renew_Bits(face, static_cast<uint8_t>(Face_Renew_Waits | (inward ? Face_Renew_Turned : 0)));
    }
    Add_Fan_Volume<N>(fan, centroid - fc, volume);
}

// A 2-D face (an edge), in the element's plane of unit normal p.
[[gnu::always_inline]] inline void Renew_Face_2D(Lanes4 centroid, Lanes4 p, ElemFace& face,
                                                 const double (*x)[4], double& volume) {
    FaceCold& g = face.Mut();
    Set_Face_Centroid<2>(face, g, x);

    const Lanes4 xa = Row(x[face.Nodes[0]]), xb = Row(x[face.Nodes[1]]);
    const Lanes4 t1 = Normalized(xb - xa);
    const Lanes4 n = Normalized(Cross3_Lanes(t1, p));
    const bool inward = Set_Face_Frame(g, centroid, xb, t1, p, n);
    if (inward) std::swap(face.Nodes[0], face.Nodes[1]);

    const Lanes4 x0 = Row(x[face.Nodes[0]]), x1 = Row(x[face.Nodes[1]]);
    const double length = std::sqrt(Dot3_Lanes(x1 - x0, x1 - x0));
    g.NodeArea[0] = g.NodeArea[1] = length / 2.0;
    g.Area = length;
    const Lanes4 w = Cross3_Lanes(x0 - centroid, x1 - centroid);
    volume += std::sqrt(Dot3_Lanes(w, w)) / 2.0;
}

}  // namespace

void Face_Centroid_Peek(const ElemFace& face, double out[3]) {
    Face_Centroid_Now(face.Owner(), face, out);
}

void Face_Plane_Peek(const ElemFace& face, double centroid[3], double normal[3]) {
    if (face.Has_Cold() || !face.RefGeom) {
        const FaceCold& g = face.Cold();
        for (int j = 0; j < 3; ++j) {
            centroid[j] = g.Centroid[j];
            normal[j] = g.Frame[2][j];
        }
        return;
    }
    const BlockElement* e = face.Owner();
    if (face.RefGeom & Face_Ref_Areas)
        Face_Centroid_On(e, face, Coords::Reference, centroid);
    else
        centroid[0] = centroid[1] = centroid[2] = 0.0;
    if ((face.RefGeom & Face_Ref_Frame) && !e->Is2D()) {
        double t1[3];  // the frame's normal alone, as Build_Face_Frame forms it
        Face_Normal_3D(X(e, face.Nodes[0], Coords::Reference), X(e, face.Nodes[1], Coords::Reference),
                       X(e, face.Nodes[2], Coords::Reference), t1, normal);
    } else if (face.RefGeom & Face_Ref_Frame) {
        FaceCold frame;
        Build_Face_Frame(e, const_cast<ElemFace&>(face), frame, Coords::Reference, false);
        for (int j = 0; j < 3; ++j) normal[j] = frame.Frame[2][j];
    } else {
        normal[0] = normal[1] = normal[2] = 0.0;
    }
}

void Face_Formed_Values(const ElemFace& face, FaceCold& out) {
    const BlockElement* e = face.Owner();
    if (face.RefGeom & Face_Ref_Areas) Face_Areas_On(e, face, out, Coords::Reference);
    if (face.RefGeom & Face_Ref_Frame)
        Build_Face_Frame(e, const_cast<ElemFace&>(face), out, Coords::Reference, false);
}

ElemRenewal& Elem_Renewal(BlockElement* e) {
    if (!e->Renewal) {
        const std::size_t size =
            sizeof(double[3]) * static_cast<std::size_t>(e->TotalVertex) + sizeof(int32_t);
        void* block =
            ::operator new (std::max(size, sizeof(ElemRenewal)), std::align_val_t{alignof(ElemRenewal)});
        e->Renewal = ::new (block) ElemRenewal();
        *e->Renewal->Busy(e->TotalVertex) = 0;
    }
    return *e->Renewal;
}

void Free_Elem_Renewal(BlockElement* e) {
    if (!e->Renewal) return;
    ::operator delete (static_cast<void*>(e->Renewal), std::align_val_t{alignof(ElemRenewal)});
    e->Renewal = nullptr;
}

KELMOR_AVX2_CLONES void Face_Renew_Pending(const ElemFace& waiting) {
    ElemFace& face = const_cast<ElemFace&>(waiting);
    const BlockElement* e = face.Owner();
    ElemRenewal& r = *e->Renewal;
    r.Lock(e->TotalVertex);
    // Another thread may have renewed it meanwhile.
    const uint8_t bits = __atomic_load_n(&face.RefGeom, __ATOMIC_RELAXED);
    if (bits & Face_Renew_Waits) {
        const bool turned = bits & Face_Renew_Turned;
        ElemCoords x;
        r.Kept_Coords(e->TotalVertex, x);
        if (face.NodeCount == 4)
            Renew_Waiting_Face_3D<4>(face, face.Record(), x.x, turned);
        else
            Renew_Waiting_Face_3D<3>(face, face.Record(), x.x, turned);
        __atomic_fetch_and(&face.RefGeom, static_cast<uint8_t>(~(Face_Renew_Waits | Face_Renew_Turned)),
                           __ATOMIC_RELEASE);
    }
    r.Unlock(e->TotalVertex);
}

void Elem_Gather_Coords(const BlockElement* e, ElemCoords& coords) {
    BlockNode* const* nodes = e->Nodes;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const double* c = nodes[i]->Coord();
        double* row = coords.x[i];
        row[0] = c[0];
        row[1] = c[1];
        row[2] = c[2];
        row[3] = 0.0;
    }
}

void Elem_Renew_Geometry(BlockElement* e) {
    ElemCoords x;
    Elem_Gather_Coords(e, x);
    Elem_Renew_Geometry_From(e, x);
}

KELMOR_AVX2_CLONES void Elem_Renew_Geometry_From(BlockElement* e, const ElemCoords& coords) {
    const double(*x)[4] = coords.x;
    const int32_t nv = e->TotalVertex;
    if (e->TotalFace > 0 && !e->Faces[0].Has_Cold()) Elem_Form_Face_Records(e);
    Lanes4 s = {0.0, 0.0, 0.0, 0.0};
    for (int32_t i = 0; i < nv; ++i) s += Row(x[i]);
    const Lanes4 centroid = s / Splat(nv);
    for (int j = 0; j < 3; ++j) e->Centroid[j] = centroid[j];

    double volume = 0.0;
    if (e->Is2D()) {
        const int32_t n0 = Elem_Mirror_Map(e, 0), n1 = Elem_Mirror_Map(e, 1), n2 = Elem_Mirror_Map(e, 2);
        const Lanes4 p = Normalized(
            Cross3_Lanes(Normalized(Row(x[n0]) - Row(x[n1])), Normalized(Row(x[n1]) - Row(x[n2]))));
        for (int32_t f = 0; f < e->TotalFace; ++f) Renew_Face_2D(centroid, p, e->Faces[f], x, volume);
    } else {
        // The coordinates that the waiting faces renew from.
        double(*kept)[3] = Elem_Renewal(e).Rows();
        for (int32_t i = 0; i < nv; ++i) std::memcpy(kept[i], x[i], sizeof kept[i]);
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            ElemFace& face = e->Faces[f];
            if (face.NodeCount == 4)
                Renew_Face_3D<4>(centroid, face, x, volume);
            else
                Renew_Face_3D<3>(centroid, face, x, volume);
        }
    }
    for (int32_t i = 0; i < nv; ++i) e->NodeWeight[i] = volume / nv;
    e->Volume = volume;
}

// ---------------------------------------------------------------------------------------------
// Sub-cells

void Elem_Init_SubCells_Tet(BlockElement* e, const int32_t (*table)[4]) {
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        ElemSubCell& cell = e->SubCells[s];
        SubCellGeom& geom = e->SubCellGeoms[s];
        int32_t row[4];
        for (int k = 0; k < 4; ++k) row[k] = Elem_Mirror_Map(e, table[s][k]);
        for (int k = 0; k < 4; ++k) cell.Nodes[k] = static_cast<uint8_t>(row[k]);
        cell.FaceFlips = 0;
        for (int d = 0; d < 4; ++d) {
            const int32_t a = row[d], b = row[(d + 1) % 4], c = row[(d + 2) % 4], o = row[(d + 3) % 4];
            const double* xa = X(e, a, Coords::Reference);
            const double* xb = X(e, b, Coords::Reference);
            const double* xc = X(e, c, Coords::Reference);
            const double* xo = X(e, o, Coords::Reference);
            double ab[3], bc[3], r[3], bo[3];
            Sub3(xa, xb, ab);
            Sub3(xb, xc, bc);
            Cross3(ab, bc, r);
            Sub3(xb, xo, bo);
            if (d == 0) geom.Volume = geom.Volume0 = std::fabs(Dot3(r, bo)) / 6.0;
            // r is twice the face area along the normal; outward points away from o, else the
            // face's vertices are taken as c, b, a.
            const double sign = Dot3(r, bo) < 0.0 ? -1.0 : 1.0;
            if (sign < 0.0) cell.FaceFlips |= static_cast<uint8_t>(1u << d);
            if (d < 3)
                for (int j = 0; j < 3; ++j) geom.FaceVector[d][j] = sign * r[j] / 2.0;
        }
        for (int k = 0; k < 6; ++k) cell.Strain[k] = cell.Stress[k] = 0.0;
    }
    __atomic_store_n(&e->SubCellGeomBits, 0, __ATOMIC_RELEASE);
    Mark_SubCell_Geom_Ref(e);
    Clear_SubCell_States(e);
    Clear_SubCell_Stiff_Matrices(e);
}

void Elem_Init_SubCells_Tri(BlockElement* e, const int32_t (*table)[4]) {
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        ElemSubCell& cell = e->SubCells[s];
        SubCellGeom& geom = e->SubCellGeoms[s];
        int32_t row[3];
        for (int k = 0; k < 3; ++k) row[k] = Elem_Mirror_Map(e, table[s][k]);
        for (int k = 0; k < 3; ++k) cell.Nodes[k] = static_cast<uint8_t>(row[k]);
        cell.Nodes[3] = 0;
        cell.FaceFlips = 0;
        for (int l = 0; l < 3; ++l) {
            const int32_t a = row[l], b = row[(l + 1) % 3], o = row[(l + 2) % 3];
            const double* xa = X(e, a, Coords::Reference);
            const double* xb = X(e, b, Coords::Reference);
            const double* xo = X(e, o, Coords::Reference);
            double A[3], B[3];
            Sub3(xa, xb, A);
            Sub3(xb, xo, B);
            const double length = std::sqrt(Dot3(A, A));
            if (l == 0) {
                double w[3];
                Cross3(A, B, w);
                geom.Volume = geom.Volume0 = std::sqrt(Dot3(w, w)) / 2.0;
            }
            Normalize3(A);
            Normalize3(B);
            double m[3], en[3];
            Cross3(A, B, m);
            Normalize3(m);
            Cross3(A, m, en);
            Normalize3(en);
            // An edge whose normal points towards o is taken as b, a.
            if (Dot3(en, B) < 0.0) {
                cell.FaceFlips |= static_cast<uint8_t>(1u << l);
                for (double& x : en) x = -x;
            }
            for (int j = 0; j < 3; ++j) geom.FaceVector[l][j] = length * en[j];
        }
        // The edge vectors and area once more by the renewal's own operations, so that a renewal
        // from coordinates that have not moved (a restore in small displacement) gives the bits
        // of the set-up.
        ElemCoords reference;
        for (int k = 0; k < 3; ++k) {
            const double* p = X(e, row[k], Coords::Reference);
            double* r = reference.x[row[k]];
            r[0] = p[0], r[1] = p[1], r[2] = p[2], r[3] = 0.0;
        }
        Renew_SubCell_Tri_From(cell, geom, reference.x);
        geom.Volume0 = geom.Volume;
        for (int k = 0; k < 6; ++k) cell.Strain[k] = cell.Stress[k] = 0.0;
    }
    __atomic_store_n(&e->SubCellGeomBits, 0, __ATOMIC_RELEASE);
    Clear_SubCell_States(e);
    Clear_SubCell_Stiff_Matrices(e);
}

void Init_All_Element_SubCells() {
    For_Live_Elements([](BlockElement* e) {
        const ElementTypeInfo* info = Element_Type_Info(e->ElemType);
        if (!info) return;
        if (e->Is2D())
            Elem_Init_SubCells_Tri(e, info->SubCellNodes);
        else
            Elem_Init_SubCells_Tet(e, info->SubCellNodes);
    });
}

// ---------------------------------------------------------------------------------------------
// Numbering and model-wide lengths

void Renumber_All_Nodes() {
    ++Block_Arrays_Generation;
    Total_Node_Num = 0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->Id = ++Total_Node_Num;
    For_Live_Elements([](BlockElement* e) {
        for (int32_t i = 0; i < e->TotalVertex; ++i) e->NodeIds[i] = e->Nodes[i]->Id;
    });
}

void Cal_Min_Max_Block_Length() {
    const bool cells = If_Opti_Cell_Length == 1;
    For_Model_Element_Node_Pairs([cells](double d) {
        if (d < Min_Block_Length) Min_Block_Length = d;
        if (d > Max_Block_Length) Max_Block_Length = d;
        if (cells) {
            if (d < Min_Cell_Length) Min_Cell_Length = d;
            if (d > Max_Cell_Length) Max_Cell_Length = d;
        }
    });
}

void Opti_Cell_Length_From_Elements() {
    if (If_Opti_Cell_Length != 1) return;
    For_Model_Element_Node_Pairs([](double d) {
        if (d < Min_Cell_Length) Min_Cell_Length = d;
        if (d > Max_Cell_Length) Max_Cell_Length = d;
    });
}

void Limit_Contact_Tol_By_Spring_Gap() {
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1 || !s->Node || !s->Elem) continue;
        const double gap = Shrunken_Ratio * Distance3(s->Node->Coord(), s->Elem->Faces[s->Face].Centroid());
        if (Contact_Detect_Tol > 0.9 * gap) Contact_Detect_Tol = 0.9 * gap;
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool Elem_Contains_Point(const BlockElement* e, const double p[3]) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        double v[3];
        Unit_Diff(e->Faces[f].Centroid(), p, v);
        if (!(Dot3(v, e->Faces[f].Frame()[2]) > 0.0)) return false;
    }
    return true;
}

bool Elem_Face_Contains_Projection(const BlockElement* e, int32_t f, const double p[3]) {
    const ElemFace& face = e->Faces[f];
    if (e->Is2D()) {
        const double* xa = X(e, face.Nodes[0], Coords::Current);
        const double* xb = X(e, face.Nodes[1], Coords::Current);
        double ab[3], ap[3];
        Sub3(xb, xa, ab);
        Sub3(p, xa, ap);
        const double t = Dot3(ap, ab) / Dot3(ab, ab);
        return t >= 0.0 && t <= 1.0;
    }
    const int32_t n = face.NodeCount;
    double u[Max_Face_Node][3];
    for (int32_t k = 0; k < n; ++k) Unit_Diff(X(e, face.Nodes[k], Coords::Current), p, u[k]);
    double c[Max_Face_Node][3];
    for (int32_t k = 0; k < n; ++k) Cross3(u[k], u[(k + 1) % n], c[k]);
    for (int32_t k = 0; k < n; ++k)
        if (Dot3(c[k], c[(k + 1) % n]) < 0.0) return false;
    return true;
}

bool Elem_Find_Contact_Face(const BlockElement* e, const double p[3], const ContactSpring* s,
                            int32_t* outFace) {
    double best = 1e10;
    bool found = false;
    int32_t inside = 0;
    const double* ownCentroid = s->Elem->Centroid;
    const double* ownNormal = s->Elem->Faces[s->Face].Frame()[2];
    for (int32_t j = 0; j < e->TotalFace; ++j) {
        const ElemFace& face = e->Faces[j];
        const double* n = face.Frame()[2];
        double v[3];
        Unit_Diff(face.Centroid(), p, v);
        if (Dot3(v, n) > 0.0) ++inside;
        if (face.IfFree != 1) continue;
        const double d = Point_Plane_Distance(p, face.Centroid(), n);
        double w[3];
        Unit_Diff(ownCentroid, face.Centroid(), w);
        const double side = Dot3(w, n);
        const double facing = Dot3(ownNormal, n);
        if (best > d && side > 0.0 && facing < -0.01) {
            *outFace = j;
            found = true;
            best = d;
        }
    }
    return inside == e->TotalFace && found;
}

void Elem_QuadFace_Weights(const BlockElement* e, int32_t f, const double p[3], double out[4]) {
    const ElemFace& face = e->Faces[f];
    int32_t k = 0;
    double nearest = 1e20;
    for (int32_t i = 0; i < 4; ++i) {
        const double d = Distance3(X(e, face.Nodes[i], Coords::Current), p);
        if (d < nearest) {
            nearest = d;
            k = i;
        }
    }
    const int32_t k1 = (k + 1) % 4, k2 = (k + 2) % 4, k3 = (k + 3) % 4;
    double w[3];
    Triangle_Area_Coords(X(e, face.Nodes[k], Coords::Current), X(e, face.Nodes[k1], Coords::Current),
                         X(e, face.Nodes[k3], Coords::Current), p, w);
    out[k] = w[0];
    out[k1] = w[1];
    out[k3] = w[2];
    out[k2] = 0.0;
}

void Elem_QuadFace_Weights_To_Spring(const BlockElement* e, int32_t f, ContactSpring* s, const double p[3]) {
    Elem_QuadFace_Weights(e, f, p, s->Weights);
}

void Elem_EdgeFace_Weights(const BlockElement* e, int32_t f, const double p[3], double out[2]) {
    const ElemFace& face = e->Faces[f];
    double d[3];
    Sub3(p, X(e, face.Nodes[0], Coords::Current), d);
    const double t = std::fabs(Dot3(face.Frame()[0], d)) / face.Area();
    out[1] = t;
    out[0] = 1.0 - t;
}

void Elem_EdgeFace_Weights_To_Spring(const BlockElement* e, int32_t f, ContactSpring* s, const double p[3]) {
    const ElemFace& face = e->Faces[f];
    const double* x0 = X(e, face.Nodes[0], Coords::Current);
    const double* x1 = X(e, face.Nodes[1], Coords::Current);
    double q[3];
    Project_Point_To_Plane(p, x0, &face.Frame()[0][0], q);
    const double d0 = Distance3(q, x0);
    const double d1 = Distance3(q, x1);
    s->Weights[0] = d1 / (d0 + d1);
    s->Weights[1] = d0 / (d0 + d1);
}

// ---------------------------------------------------------------------------------------------
// Orientation

namespace {

// Faces of each 3-D type turning counter-clockwise seen from outside for the kernel node order.
// These are the set-up face tables except the pyramid base, which that table lists inward.
constexpr int32_t Oriented_Faces_Pyramid[5][4] = {{3, 2, 1, 0}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};

}  // namespace

double Elem_Signed_Volume(const BlockElement* e, bool reference) {
    const Coords c = reference ? Coords::Reference : Coords::Current;
    const ElementTypeInfo* info = Element_Type_Info(e->ElemType);
    if (!info) return 0.0;
    if (Elem_Type_Is_2D(e->ElemType)) {
        double area = 0.0;
        for (int32_t i = 0; i < info->TotalVertex; ++i) {
            const double* a = X(e, i, c);
            const double* b = X(e, (i + 1) % info->TotalVertex, c);
            area += a[0] * b[1] - b[0] * a[1];
        }
        return area / 2.0;
    }
    double centre[3] = {0.0, 0.0, 0.0};
    for (int32_t i = 0; i < info->TotalVertex; ++i)
        for (int j = 0; j < 3; ++j) centre[j] += X(e, i, c)[j] / info->TotalVertex;
    const bool pyramid = e->ElemType == ElemType_Pyramid;
    double volume = 0.0;
    for (int32_t f = 0; f < info->TotalFace; ++f) {
        const int32_t* nodes = pyramid ? Oriented_Faces_Pyramid[f] : info->FaceNodes[f];
        const int32_t n = info->FaceNodeCount[f];
        double fc[3] = {0.0, 0.0, 0.0};
        for (int32_t k = 0; k < n; ++k)
            for (int j = 0; j < 3; ++j) fc[j] += X(e, nodes[k], c)[j] / n;
        double toFace[3];
        Sub3(fc, centre, toFace);
        for (int32_t k = 0; k < n; ++k) {
            double u[3], v[3], w[3];
            Sub3(X(e, nodes[k], c), centre, u);
            Sub3(X(e, nodes[(k + 1) % n], c), centre, v);
            Cross3(u, v, w);
            volume += Dot3(toFace, w) / 6.0;
        }
    }
    return volume;
}

bool Elem_Correct_Inverted(BlockElement* e) {
    if (e->ElemType < ElemType_Triangle || e->ElemType > ElemType_Hex) return false;
    if (!(Elem_Signed_Volume(e, true) < 0.0)) return false;
    for (const auto& pair : Mirror_Pairs[e->ElemType - ElemType_Triangle]) {
        if (pair[0] < 0) continue;
        std::swap(e->Nodes[pair[0]], e->Nodes[pair[1]]);
        std::swap(e->NodeIds[pair[0]], e->NodeIds[pair[1]]);
    }
    return true;
}

void Elem_Set_Handedness(BlockElement* e) {
    e->Mirrored =
        e->ElemType >= ElemType_Triangle && e->ElemType <= ElemType_Hex && Elem_Signed_Volume(e, true) < 0.0
            ? 1
            : 0;
}

int32_t Elem_Mirror_Map(const BlockElement* e, int32_t i) {
    return e->Mirrored ? Mirror_Partner(e->ElemType, i) : i;
}

int32_t Elem_Listed_Face(const BlockElement* e, int32_t f) {
    if (!e->Mirrored || f < 0 || f >= e->TotalFace) return f;
    const ElementTypeInfo* info = Element_Type_Info(e->ElemType);
    if (!info) return f;
    // The table row with the node set of internal face f.
    const int32_t n = info->FaceNodeCount[f];
    for (int32_t g = 0; g < info->TotalFace; ++g) {
        if (info->FaceNodeCount[g] != n) continue;
        bool same = true;
        for (int32_t k = 0; k < n && same; ++k) {
            const int32_t node = Mirror_Partner(e->ElemType, info->FaceNodes[f][k]);
            same = std::find(info->FaceNodes[g], info->FaceNodes[g] + n, node) != info->FaceNodes[g] + n;
        }
        if (same) return g;
    }
    return f;
}
