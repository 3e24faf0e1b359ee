// The large-displacement geometry renewal from gathered coordinates gives, bit for bit, what the
// renewal through the node pointers and the sub-cells' stored face tables gave (kept below as
// the reference), on randomly deformed elements of every type, mirrored ones included, and
// flattened ones; the faces whose geometry waits give it when read after the nodes moved on,
// written, or read by many threads at once.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/subcell_geometry.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/mesh_builder.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Reference: the renewal as the element pass did it before, on Coord through the node pointers.
namespace ref {

const double* X(const BlockElement* e, int32_t local) {
    return e->Nodes[local]->Coord();
}
void Sub3(const double* a, const double* b, double* out) {
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}
void Unit_Diff(const double* a, const double* b, double* out) {
    Sub3(a, b, out);
    Normalize3(out);
}

void Face_Centroid(const BlockElement* e, ElemFace& face) {
    double s[3] = {0.0, 0.0, 0.0};
    for (int32_t k = 0; k < face.NodeCount; ++k) {
        const double* x = X(e, face.Nodes[k]);
        s[0] += x[0];
        s[1] += x[1];
        s[2] += x[2];
    }
    for (int j = 0; j < 3; ++j) face.Mut().Centroid[j] = s[j] / face.NodeCount;
}

void Face_Frame(const BlockElement* e, ElemFace& face) {
    const double* xa = X(e, face.Nodes[0]);
    const double* xb = X(e, face.Nodes[1]);
    double t1[3], t2[3], n[3];
    Unit_Diff(xb, xa, t1);
    if (e->Is2D()) {
        double u[3], w[3], p[3];
        Unit_Diff(X(e, 0), X(e, 1), u);
        Unit_Diff(X(e, 1), X(e, 2), w);
        Cross3(u, w, p);
        Normalize3(p);
        Cross3(t1, p, n);
        Normalize3(n);
        for (int j = 0; j < 3; ++j) t2[j] = p[j];
    } else {
        const double* xc = X(e, face.Nodes[2]);
        double v[3];
        Unit_Diff(xc, xb, v);
        Cross3(t1, v, n);
        Normalize3(n);
        Cross3(n, t1, t2);
        Normalize3(t2);
    }
    for (int j = 0; j < 3; ++j) {
        face.Mut().Frame[0][j] = t1[j];
        face.Mut().Frame[1][j] = t2[j];
        face.Mut().Frame[2][j] = n[j];
    }
    double d[3];
    Unit_Diff(xb, e->Centroid, d);
    if (Dot3(d, n) < 0.0) {
        for (auto& row : face.Mut().Frame)
            for (double& v : row) v = -v;
        for (int32_t i = 0, j = face.NodeCount - 1; i < j; ++i, --j) {
            std::swap(face.Nodes[i], face.Nodes[j]);
            std::swap(face.Mut().NodeArea[i], face.Mut().NodeArea[j]);
        }
    }
}

double Volume(const BlockElement* e) {
    double volume = 0.0;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        if (e->Is2D()) {
            double u[3], v[3], w[3];
            Sub3(X(e, face.Nodes[0]), e->Centroid, u);
            Sub3(X(e, face.Nodes[1]), e->Centroid, v);
            Cross3(u, v, w);
            volume += std::sqrt(Dot3(w, w)) / 2.0;
            continue;
        }
        const int32_t n = face.NodeCount;
        double toCentre[3];
        Sub3(e->Centroid, face.Centroid(), toCentre);
        for (int32_t k = 0; k < n; ++k) {
            double u[3], v[3];
            Sub3(X(e, face.Nodes[k]), face.Centroid(), u);
            Sub3(X(e, face.Nodes[(k + 1) % n]), face.Centroid(), v);
            volume += Tet_Volume_From_Vectors(u, v, toCentre);
        }
    }
    return volume;
}

void Face_Node_Areas(const BlockElement* e, ElemFace& face) {
    if (e->Is2D()) {
        const double length = Distance3(X(e, face.Nodes[1]), X(e, face.Nodes[0]));
        face.Mut().NodeArea[0] = face.Mut().NodeArea[1] = length / 2.0;
        face.Mut().Area = length;
        return;
    }
    const int32_t n = face.NodeCount;
    double a[Max_Face_Node], sum = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        double u[3], v[3], w[3];
        Sub3(X(e, face.Nodes[k]), face.Centroid(), u);
        Sub3(X(e, face.Nodes[(k + 1) % n]), face.Centroid(), v);
        Cross3(u, v, w);
        a[k] = std::sqrt(Dot3(w, w)) / 2.0;
        sum += a[k];
    }
    double area = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        face.Mut().NodeArea[k] = (a[(k + n - 1) % n] + a[k]) / 3.0 + sum / (3.0 * n);
        area += face.NodeArea()[k];
    }
    face.Mut().Area = area;
}

void Renew_Element(BlockElement* e) {
    double s[3] = {0.0, 0.0, 0.0};
    for (int32_t i = 0; i < e->TotalVertex; ++i)
        for (int j = 0; j < 3; ++j) s[j] += X(e, i)[j];
    for (int j = 0; j < 3; ++j) e->Centroid[j] = s[j] / e->TotalVertex;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        Face_Centroid(e, e->Faces[f]);
        Face_Frame(e, e->Faces[f]);
    }
    const double v = Volume(e);
    for (int32_t i = 0; i < e->TotalVertex; ++i) e->NodeWeight[i] = v / e->TotalVertex;
    e->Volume = v;
    for (int32_t f = 0; f < e->TotalFace; ++f) Face_Node_Areas(e, e->Faces[f]);
}

// The sub-cell face tables as the set-up stored them, found again on Coord0.
using FaceTable = std::vector<std::array<int32_t, 4>>;
FaceTable Tet_Face_Table(const BlockElement* e, const ElemSubCell& cell) {
    FaceTable t(4);
    for (int d = 0; d < 4; ++d) {
        const int32_t a = cell.Nodes[d], b = cell.Nodes[(d + 1) % 4], c = cell.Nodes[(d + 2) % 4],
                      o = cell.Nodes[(d + 3) % 4];
        const double* xa = e->Nodes[a]->Coord0;
        const double* xb = e->Nodes[b]->Coord0;
        const double* xc = e->Nodes[c]->Coord0;
        const double* xo = e->Nodes[o]->Coord0;
        double ab[3], bc[3], r[3], bo[3];
        Sub3(xa, xb, ab);
        Sub3(xb, xc, bc);
        Cross3(ab, bc, r);
        Sub3(xb, xo, bo);
        t[d] = Dot3(r, bo) < 0.0 ? std::array<int32_t, 4>{c, b, a, o} : std::array<int32_t, 4>{a, b, c, o};
    }
    return t;
}
FaceTable Tri_Face_Table(const BlockElement* e, const ElemSubCell& cell) {
    FaceTable t(3);
    for (int l = 0; l < 3; ++l) {
        const int32_t a = cell.Nodes[l], b = cell.Nodes[(l + 1) % 3], o = cell.Nodes[(l + 2) % 3];
        double A[3], B[3];
        Sub3(e->Nodes[a]->Coord0, e->Nodes[b]->Coord0, A);
        Sub3(e->Nodes[b]->Coord0, e->Nodes[o]->Coord0, B);
        Normalize3(A);
        Normalize3(B);
        double m[3], en[3];
        Cross3(A, B, m);
        Normalize3(m);
        Cross3(A, m, en);
        Normalize3(en);
        t[l] = Dot3(en, B) < 0.0 ? std::array<int32_t, 4>{b, a, o, 0} : std::array<int32_t, 4>{a, b, o, 0};
    }
    return t;
}

void Face_Edge_And_Normal(const BlockElement* e, const std::array<int32_t, 4>& fn, double ab[3],
                          double n[3]) {
    double bc[3];
    Sub3(X(e, fn[0]), X(e, fn[1]), ab);
    Sub3(X(e, fn[1]), X(e, fn[2]), bc);
    Cross3(ab, bc, n);
}
void Renew_Tet(const BlockElement* e, SubCellGeom& cell, const FaceTable& t) {
    for (int f = 0; f < 3; ++f) {
        double ab[3], n[3];
        Face_Edge_And_Normal(e, t[f], ab, n);
        if (f == 0) {
            double bd[3];
            Sub3(X(e, t[f][1]), X(e, t[f][3]), bd);
            cell.Volume = std::fabs(Dot3(n, bd)) / 6.0;
        }
        for (int i = 0; i < 3; ++i) cell.FaceVector[f][i] = n[i] / 2.0;
    }
}
void Renew_Tri(const BlockElement* e, SubCellGeom& cell, const FaceTable& t) {
    for (int f = 0; f < 3; ++f) {
        double ab[3], n[3];
        Face_Edge_And_Normal(e, t[f], ab, n);
        const double nLen = std::sqrt(Dot3(n, n));
        const double abLen = std::sqrt(Dot3(ab, ab));
        if (f == 0) cell.Volume = nLen / 2.0;
        double un[3] = {n[0] / nLen, n[1] / nLen, n[2] / nLen};
        double uab[3] = {ab[0] / abLen, ab[1] / abLen, ab[2] / abLen};
        double w[3];
        Cross3(un, uab, w);
        Normalize3(w);
        for (int i = 0; i < 3; ++i) cell.FaceVector[f][i] = abLen * w[i];
    }
}

}  // namespace ref

// ---------------------------------------------------------------------------------------------

// Every value the renewal writes, as bits: doubles and face orders side by side.
std::vector<uint64_t> Geometry_Bits(const BlockElement* e) {
    std::vector<uint64_t> bits;
    const auto put = [&](const double* v, int n) {
        for (int i = 0; i < n; ++i) {
            uint64_t b;
            std::memcpy(&b, &v[i], sizeof b);
            bits.push_back(b);
        }
    };
    put(e->Centroid, 3);
    put(&e->Volume, 1);
    put(e->NodeWeight, e->TotalVertex);
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        for (int32_t k = 0; k < face.NodeCount; ++k) bits.push_back(static_cast<uint64_t>(face.Nodes[k]));
        put(face.Centroid(), 3);
        put(face.NodeArea(), face.NodeCount);
        const double area = face.Area();
        put(&area, 1);
        put(&face.Frame()[0][0], 9);
    }
    return bits;
}

std::vector<uint64_t> SubCell_Bits(const BlockElement* e) {
    std::vector<uint64_t> bits;
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        const SubCellGeom& cell = SubCell_Geoms(e)[s];
        for (const double* v : {&cell.FaceVector[0][0], &cell.Volume})
            for (int i = 0; i < (v == &cell.Volume ? 1 : 9); ++i) {
                uint64_t b;
                std::memcpy(&b, &v[i], sizeof b);
                bits.push_back(b);
            }
    }
    return bits;
}

struct Shape {
    const char* name;
    int32_t type;
    std::vector<std::array<double, 3>> nodes;
};

std::vector<Shape> Shapes() {
    const std::array<double, 3> c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                        {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    return {
        {"hexahedron", ElemType_Hex, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}},
        {"tetrahedron", ElemType_Tet, {c[0], c[1], c[3], c[4]}},
        {"wedge", ElemType_Wedge, {c[0], c[1], c[2], c[4], c[5], c[6]}},
        {"pyramid", ElemType_Pyramid, {c[0], c[1], c[2], c[3], {0.5, 0.5, 1.0}}},
        {"triangle", ElemType_Triangle, {c[0], c[1], c[2]}},
        {"quadrilateral", ElemType_Quad, {c[0], c[1], c[2], c[3]}},
    };
}

// Coord = a random large motion of Coord0: a rotation by up to pi (about z for planar types),
// a stretch of up to 1.6 and shears, node jitter of up to 0.3, and with mirror, x -> -x.
void Deform(BlockElement* e, std::mt19937_64& rng, bool planar, bool mirror) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    double axis[3] = {planar ? 0.0 : u(rng), planar ? 0.0 : u(rng), planar ? 1.0 : u(rng) + 2.0};
    Normalize3(axis);
    const double angle = 3.14159 * u(rng), c = std::cos(angle), s = std::sin(angle);
    double R[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double cross = i == j ? 0.0 : (((j - i + 3) % 3 == 1) ? -1.0 : 1.0) * axis[3 - i - j];
            R[i][j] = (i == j ? c : 0.0) + (1.0 - c) * axis[i] * axis[j] + s * cross;
        }
    double F[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            F[i][j] = R[i][j] * (1.0 + 0.6 * std::fabs(u(rng)) * (j == 0)) + 0.2 * u(rng);
    if (planar) F[0][2] = F[1][2] = F[2][0] = F[2][1] = 0.0, F[2][2] = 1.0;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        BlockNode* n = e->Nodes[i];
        double p[3];
        for (int a = 0; a < 3; ++a)
            p[a] = F[a][0] * n->Coord0[0] + F[a][1] * n->Coord0[1] + F[a][2] * n->Coord0[2] + 0.3 * u(rng);
        if (planar) p[2] = n->Coord0[2];
        if (mirror) p[0] = -p[0];
        for (int a = 0; a < 3; ++a) n->Coord()[a] = p[a];
    }
}

class LargeDisplaceGeometry : public ::testing::Test {
protected:
    void SetUp() override { ResetSettingsToLoad(); }
    void TearDown() override { ResetSettingsToLoad(); }
};

TEST_F(LargeDisplaceGeometry, RenewalFromGatheredCoordinatesEqualsThePointerRenewalBitForBit) {
    std::mt19937_64 rng(2026);
    std::uniform_real_distribution<double> jitter(-0.12, 0.12);
    int flipped[2] = {0, 0}, kept[2] = {0, 0}, reversedFaces = 0;
    for (const Shape& shape : Shapes()) {
        for (int sample = 0; sample < 12; ++sample) {
            SCOPED_TRACE(std::string(shape.name) + " sample " + std::to_string(sample));
            testmesh::MeshBuilder m;
            const bool planar = Elem_Type_Is_2D(shape.type);
            for (const auto& p : shape.nodes)
                m.Node(p[0] + jitter(rng), p[1] + jitter(rng), planar ? 0.0 : p[2] + jitter(rng));
            std::vector<int32_t> ids;
            for (std::size_t i = 0; i < shape.nodes.size(); ++i) ids.push_back(static_cast<int32_t>(i + 1));
            // Odd samples list the nodes mirrored: the builder restores the kernel order of a
            // hexahedron; planar elements stay clockwise, so their sub-cells turn the other way.
            if (sample % 2 == 1 && shape.type == ElemType_Hex) ids = {1, 4, 3, 2, 5, 8, 7, 6};
            if (sample % 2 == 1 && planar) std::reverse(ids.begin(), ids.end());
            BlockElement* e = m.Element(shape.type, ids, !planar);
            m.Finish();
            const int dim = planar ? 2 : 3;

            // The stored face order is the set-up's table.
            std::vector<ref::FaceTable> tables;
            for (int32_t s = 0; s < e->TotalSubCell; ++s) {
                const ElemSubCell& cell = e->SubCells[s];
                tables.push_back(planar ? ref::Tri_Face_Table(e, cell) : ref::Tet_Face_Table(e, cell));
                for (int f = 0; f <= dim; ++f) {
                    const SubCellFaceNodes fn = SubCell_Face_Nodes(cell, dim, f);
                    for (int k = 0; k < 4; ++k)
                        EXPECT_EQ(fn[k], tables.back()[f][k]) << "cell " << s << " face " << f;
                    ((cell.FaceFlips >> f) & 1 ? flipped : kept)[planar] += 1;
                }
            }

            // Successive renewals, so that faces reversed by one renewal carry their order on.
            for (int round = 0; round < 4; ++round) {
                Deform(e, rng, planar, round == 3);
                std::vector<int32_t> order;
                for (int32_t f = 0; f < e->TotalFace; ++f)
                    order.insert(order.end(), e->Faces[f].Nodes, e->Faces[f].Nodes + Max_Face_Node);

                ref::Renew_Element(e);
                for (int32_t s = 0; s < e->TotalSubCell; ++s)
                    (planar ? ref::Renew_Tri : ref::Renew_Tet)(e, SubCell_Geoms_Mut(e)[s], tables[s]);
                const std::vector<uint64_t> expected = Geometry_Bits(e), expectedCells = SubCell_Bits(e);
                for (int32_t f = 0; f < e->TotalFace; ++f)
                    reversedFaces += !std::equal(e->Faces[f].Nodes, e->Faces[f].Nodes + Max_Face_Node,
                                                 order.begin() + f * Max_Face_Node);

                // Back to the face order before the renewal, then the renewal of the pass. In odd
                // rounds a renewal on other coordinates comes first, and nobody reads its faces;
                // in some samples a face carries a spring and is renewed whole.
                if (sample % 3 == 2) e->Faces[1].IfFree = 1;
                ElemCoords x;
                if (round % 2 == 1) {
                    Elem_Gather_Coords(e, x);
                    for (int32_t i = 0; i < e->TotalVertex; ++i) x.x[i][1] += 0.5 * (i + 1);
                    Elem_Renew_Geometry_From(e, x);
                }
                for (int32_t f = 0; f < e->TotalFace; ++f)
                    std::copy_n(order.begin() + f * Max_Face_Node, Max_Face_Node, e->Faces[f].Nodes);
                Elem_Gather_Coords(e, x);
                Elem_Renew_Geometry_From(e, x);
                Renew_SubCells_From(e, x);
                EXPECT_EQ(SubCell_Bits(e), expectedCells) << "round " << round;
                if (!planar) {
                    // The force pass's way: the renewal above kept the coordinates and the
                    // sub-cells wait; read after the nodes moved on, they renew from the kept ones.
                    for (int32_t s = 0; s < e->TotalSubCell; ++s)
                        for (double& v : SubCell_Geoms_Mut(e)[s].FaceVector[0]) v = 0.0;
                    Mark_SubCell_Geoms_Waiting(e);
                    std::vector<double> z;
                    for (int32_t i = 0; i < e->TotalVertex; ++i) {
                        z.push_back(e->Nodes[i]->Coord()[2]);
                        e->Nodes[i]->Coord()[2] += 1.0;
                    }
                    EXPECT_EQ(SubCell_Bits(e), expectedCells) << "round " << round;
                    EXPECT_EQ(SubCell_Geom_Bits(e) & SubCell_Geom_Waits, 0);
                    for (int32_t i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->Coord()[2] = z[i];
                }

                // The one-sub-cell renewal through the node pointers agrees too.
                for (int32_t s = 0; s < e->TotalSubCell; ++s)
                    (planar ? Renew_SubCell_Geometry_Tri : Renew_SubCell_Geometry_Tet)(e, s);
                EXPECT_EQ(SubCell_Bits(e), expectedCells) << "round " << round;

                // The nodes move on before the faces are read: what they read is still the
                // geometry of the renewal.
                for (int32_t i = 0; i < e->TotalVertex; ++i)
                    for (int a = 0; a < 3; ++a) e->Nodes[i]->Coord()[a] += 0.25 * (a + 1);
                EXPECT_EQ(Geometry_Bits(e), expected) << "round " << round;
                e->Faces[1].IfFree = 0;
            }
        }
    }
    // Both face orders of tetrahedral sub-cells came up, and renewals reversed faces. The set-up
    // stores every triangle edge reversed (its in-plane normal test, (A x (A x B)) . B < 0, holds
    // for any edge directions A, B), clockwise triangles included.
    EXPECT_GT(flipped[0], 0);
    EXPECT_GT(kept[0], 0);
    EXPECT_GT(flipped[1], 0);
    EXPECT_EQ(kept[1], 0);
    EXPECT_GT(reversedFaces, 0);
}

// The renewal with the reference's face order and values, read after the nodes moved on by shift.
std::vector<uint64_t> Renew_As_Reference(BlockElement* e, double shift) {
    std::vector<int32_t> order;
    for (int32_t f = 0; f < e->TotalFace; ++f)
        order.insert(order.end(), e->Faces[f].Nodes, e->Faces[f].Nodes + Max_Face_Node);
    ref::Renew_Element(e);
    const std::vector<uint64_t> expected = Geometry_Bits(e);
    for (int32_t f = 0; f < e->TotalFace; ++f)
        std::copy_n(order.begin() + f * Max_Face_Node, Max_Face_Node, e->Faces[f].Nodes);
    Elem_Renew_Geometry(e);
    for (int32_t i = 0; i < e->TotalVertex; ++i)
        for (int a = 0; a < 3; ++a) e->Nodes[i]->Coord()[a] += shift;
    return expected;
}

// Flattened to a thickness t, or turned inside out (t < 0), the top and bottom faces come so
// near the centroid's plane that the normalised test decides their turning; the renewal still
// gives the reference's bits, and renewals on the way back turn the faces again.
TEST_F(LargeDisplaceGeometry, FlattenedElementsTurnTheirFacesAsTheReferenceDoes) {
    for (const int32_t type : {ElemType_Hex, ElemType_Wedge}) {
        for (const double t : {1e-9, -1e-9, 1e-7, -1e-7, 1e-5, -0.5, 1.0}) {
            SCOPED_TRACE("type " + std::to_string(type) + " thickness " + std::to_string(t));
            testmesh::MeshBuilder m;
            const Shape shape = Shapes()[type == ElemType_Hex ? 0 : 2];
            for (const auto& p : shape.nodes) m.Node(p[0], p[1], p[2]);
            std::vector<int32_t> ids;
            for (std::size_t i = 0; i < shape.nodes.size(); ++i) ids.push_back(static_cast<int32_t>(i + 1));
            BlockElement* e = m.Element(type, ids);
            m.Finish();
            for (int32_t i = 0; i < e->TotalVertex; ++i) {
                BlockNode* n = e->Nodes[i];
                n->Coord()[2] = n->Coord0[2] * t + 1e-3 * n->Coord0[0];
            }
            for (const double shift : {0.0, 3.0, -3.0}) {
                const std::vector<uint64_t> expected = Renew_As_Reference(e, shift);
                EXPECT_EQ(Geometry_Bits(e), expected) << "shift " << shift;
            }
            for (int32_t i = 0; i < e->TotalVertex; ++i) {
                BlockNode* n = e->Nodes[i];
                for (int a = 0; a < 3; ++a) n->Coord()[a] = n->Coord0[a];
            }
            const std::vector<uint64_t> expected = Renew_As_Reference(e, -1.0);
            EXPECT_EQ(Geometry_Bits(e), expected);
        }
    }
}

// A waiting face renews once, whichever of many threads reads it first, and writers (a spring
// set on the face, the whole-model renewal) start from the renewed geometry.
// A face that a writer gave its own record before the first renewal, beside faces with none: the
// renewal gives the others theirs, and what they read after the nodes moved on is the geometry of
// the renewal, not the set-up's formation on Coord0.
TEST_F(LargeDisplaceGeometry, FacesWithoutARecordBesideOneWithOneKeepTheRenewalsGeometry) {
    for (const int32_t type : {ElemType_Hex, ElemType_Wedge, ElemType_Tet}) {
        SCOPED_TRACE("type " + std::to_string(type));
        testmesh::MeshBuilder m;
        const Shape shape = Shapes()[type == ElemType_Hex ? 0 : type == ElemType_Tet ? 1 : 2];
        for (const auto& p : shape.nodes) m.Node(p[0], p[1], p[2]);
        std::vector<int32_t> ids;
        for (std::size_t i = 0; i < shape.nodes.size(); ++i) ids.push_back(static_cast<int32_t>(i + 1));
        BlockElement* e = m.Element(type, ids);
        m.Finish();
        std::mt19937_64 rng(type);
        Deform(e, rng, false, false);
        ContactSpring spring;
        e->Faces[0].Set_Spring(0, &spring);
        e->Faces[0].Set_Spring(0, nullptr);
        ASSERT_TRUE(e->Faces[0].Has_Cold());
        ASSERT_FALSE(e->Faces[1].Has_Cold());

        std::vector<int32_t> order;
        for (int32_t f = 0; f < e->TotalFace; ++f)
            order.insert(order.end(), e->Faces[f].Nodes, e->Faces[f].Nodes + Max_Face_Node);
        std::vector<std::array<double, 3>> coords;
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            coords.push_back({e->Nodes[i]->Coord()[0], e->Nodes[i]->Coord()[1], e->Nodes[i]->Coord()[2]});
        Elem_Renew_Geometry(e);
        for (int32_t f = 0; f < e->TotalFace; ++f) EXPECT_TRUE(e->Faces[f].Has_Cold()) << "face " << f;
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            for (int a = 0; a < 3; ++a) e->Nodes[i]->Coord()[a] += 0.5;
        const std::vector<uint64_t> read = Geometry_Bits(e);

        for (int32_t i = 0; i < e->TotalVertex; ++i)
            for (int a = 0; a < 3; ++a) e->Nodes[i]->Coord()[a] = coords[static_cast<std::size_t>(i)][a];
        for (int32_t f = 0; f < e->TotalFace; ++f)
            std::copy_n(order.begin() + f * Max_Face_Node, Max_Face_Node, e->Faces[f].Nodes);
        ref::Renew_Element(e);
        EXPECT_EQ(read, Geometry_Bits(e));
    }
}

TEST_F(LargeDisplaceGeometry, WaitingFacesRenewOnceForThreadsAndBeforeWriters) {
    testmesh::MeshBuilder m;
    const Shape shape = Shapes()[0];
    for (const auto& p : shape.nodes) m.Node(p[0], p[1], p[2]);
    BlockElement* e = m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    m.Finish();
    std::mt19937_64 rng(72);
    for (int round = 0; round < 8; ++round) {
        Deform(e, rng, false, round % 2 == 1);
        const std::vector<uint64_t> expected = Renew_As_Reference(e, 0.5);
        for (int32_t f = 0; f < e->TotalFace; ++f) EXPECT_TRUE(Face_Renewal_Waits(e->Faces[f]));
        std::vector<std::vector<uint64_t>> seen(64);
#pragma omp parallel for num_threads(8) schedule(static, 1)
        for (int k = 0; k < 64; ++k) seen[static_cast<std::size_t>(k)] = Geometry_Bits(e);
        for (const auto& bits : seen) EXPECT_EQ(bits, expected) << "round " << round;
        for (int32_t f = 0; f < e->TotalFace; ++f) EXPECT_FALSE(Face_Renewal_Waits(e->Faces[f]));
    }

    ContactSpring spring;
    Deform(e, rng, false, false);
    const std::vector<uint64_t> expected = Renew_As_Reference(e, 0.5);
    e->Faces[2].Set_Spring(0, &spring);
    EXPECT_EQ(e->Faces[2].Springs()[0], &spring);
    EXPECT_EQ(Geometry_Bits(e), expected);
    e->Faces[2].Set_Spring(0, nullptr);

    // The whole-model renewal on the current coordinates replaces the waiting values.
    Deform(e, rng, false, false);
    Elem_Renew_Geometry(e);
    std::vector<double> frames;
    Renew_All_Element_Centroid_And_Faces();
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        EXPECT_FALSE(Face_Renewal_Waits(e->Faces[f]));
        frames.insert(frames.end(), &e->Faces[f].Frame()[0][0], &e->Faces[f].Frame()[0][0] + 9);
    }
    std::vector<double> again;
    Renew_All_Element_Centroid_And_Faces();
    for (int32_t f = 0; f < e->TotalFace; ++f)
        again.insert(again.end(), &e->Faces[f].Frame()[0][0], &e->Faces[f].Frame()[0][0] + 9);
    EXPECT_EQ(frames, again);
}

}  // namespace
