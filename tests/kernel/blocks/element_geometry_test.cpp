/*
 * Checks the geometry kernel for block elements on meshes small enough to work out by hand, mostly
 * a unit cube and elements cut from its corners. A test adds nodes and elements through
 * MeshBuilder, usually calls Finish, and then reads faces, volumes, weights and sub-cells from the
 * elements or from the global lists. Later tests move nodes, swap node orders or overwrite global
 * settings to tell the whole-model routines from the one-element ones. Because lists and settings
 * are global, the fixtures reset the settings before each test, and a model that follows another
 * in the same test gets its own scope.
 */
#include "kernel/blocks/element_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/mesh_builder.h"

namespace {

using testmesh::MeshBuilder;

// An absolute tolerance, which works because the lengths, areas and volumes compared here are of
// order one; a much larger mesh would need it scaled.
constexpr double Tol = 1e-12;

// Unit cube corners: 1..8 are (0,0,0) (1,0,0) (1,1,0) (0,1,0) and the same at z = 1; 9 is the centre.
void Cube_Nodes(MeshBuilder& m) {
    const double c[9][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},      {0, 0, 1},
                            {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0.5, 0.5, 0.5}};
    for (const auto& p : c) m.Node(p[0], p[1], p[2]);
}

// Two unit cubes stacked along z: the lower on the cube nodes, the upper on four more at z = 2.
void Stacked_Cubes(MeshBuilder& m, BlockElement** lower, BlockElement** upper) {
    Cube_Nodes(m);
    // k = 0..3 gives (0,0,2), (1,0,2), (1,1,2), (0,1,2), the same turn as the lower corners. These
    // become nodes 10 to 13, since the centre node has already taken 9.
    for (int k = 0; k < 4; ++k) m.Node(k == 1 || k == 2 ? 1.0 : 0.0, k >= 2 ? 1.0 : 0.0, 2.0);
    *lower = m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    *upper = m.Element(ElemType_Hex, {5, 6, 7, 8, 10, 11, 12, 13});
    m.Finish();
}

// One test parameter: a set of elements of a single type that together fill the cube or square
// exactly once, so that their volumes have to add up to 1.
struct Split {
    std::string name;
    int32_t type;
    std::vector<std::vector<int32_t>> elems;  // 1-based node ids, any orientation
};

// Ways of filling the unit cube (or the unit square, z = 0) with one element type.
std::vector<Split> Cube_Splits() {
    // The mirrored and clockwise entries list the same solids with the opposite turn, so they pass
    // only if creation puts the order right. The six pyramids share the centre as apex, each 1/3 *
    // 1 * 0.5 = 1/6; the six tetrahedra share the diagonal from 1 to 7 and are also 1/6 each.
    return {
        {"hex", ElemType_Hex, {{1, 2, 3, 4, 5, 6, 7, 8}}},
        {"hex_mirrored", ElemType_Hex, {{1, 4, 3, 2, 5, 8, 7, 6}}},
        {"wedges", ElemType_Wedge, {{1, 2, 3, 5, 6, 7}, {1, 3, 4, 5, 7, 8}}},
        {"wedges_mirrored", ElemType_Wedge, {{1, 3, 2, 5, 7, 6}, {1, 4, 3, 5, 8, 7}}},
        {"pyramids",
         ElemType_Pyramid,
         {{1, 2, 3, 4, 9},
          {5, 6, 7, 8, 9},
          {1, 2, 6, 5, 9},
          {2, 3, 7, 6, 9},
          {3, 4, 8, 7, 9},
          {4, 1, 5, 8, 9}}},
        {"tets",
         ElemType_Tet,
         {{1, 2, 3, 7}, {1, 3, 4, 7}, {1, 4, 8, 7}, {1, 8, 5, 7}, {1, 5, 6, 7}, {1, 6, 2, 7}}},
        {"quad", ElemType_Quad, {{1, 2, 3, 4}}},
        {"quad_clockwise", ElemType_Quad, {{1, 4, 3, 2}}},
        {"triangles", ElemType_Triangle, {{1, 2, 3}, {1, 4, 3}}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Split.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Split& s, std::ostream* os) {
    *os << s.name;
}

class CubeSplitTest : public ::testing::TestWithParam<Split> {
protected:
    void SetUp() override { ResetSettingsToLoad(); }
};

double Dot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Rows of the frame are the axes, and row 2 is the one the tests use as the face normal. Unit
// length matters because areas are multiplied by that normal later on.
void Expect_Orthonormal(const double f[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(Dot(f[i], f[j]), i == j ? 1.0 : 0.0, 1e-12);
}

// Holds every split to the same integral identities instead of tabulated values, so a new element
// type or split needs only an entry in Cube_Splits.
TEST_P(CubeSplitTest, VolumesNormalsCentroidsAndShares) {
    const Split& split = GetParam();
    MeshBuilder m;
    Cube_Nodes(m);
    for (const auto& ids : split.elems) m.Element(split.type, ids);
    m.Finish();

    double total = 0.0;
    for (BlockElement* e : Elem_Vector) {
        SCOPED_TRACE("element " + std::to_string(e->Id));
        EXPECT_GT(Elem_Signed_Volume(e, true), 0.0);
        EXPECT_NEAR(Elem_Signed_Volume(e, true), e->Volume, Tol);
        // Exact equality is meant: nothing has moved yet, so the reference volume and the current
        // volume must be the same number.
        EXPECT_EQ(e->Volume0, e->Volume);
        total += e->Volume;

        // The element centroid is the plain mean of the vertices, not the centre of mass. For the
        // pyramid 1 2 3 4 9 the mean height is 0.5 / 5 = 0.1, while its centre of mass lies at
        // 0.125.
        double mean[3] = {0, 0, 0};
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            for (int j = 0; j < 3; ++j) mean[j] += e->Nodes[i]->Coord0[j] / e->TotalVertex;
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(e->Centroid[j], mean[j], Tol);

        // Closed surface: sum of A n vanishes; divergence theorem gives the volume back.
        double closure[3] = {0, 0, 0};
        double divergence = 0.0;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            const double* n = face.Frame()[2];
            Expect_Orthonormal(face.Frame());
            double out[3];
            for (int j = 0; j < 3; ++j) out[j] = face.Centroid()[j] - e->Centroid[j];
            EXPECT_GT(Dot(out, n), 0.0) << "face " << f << " points inward";
            // Each node must lie in the plane through the face centroid, which catches a normal
            // that has unit length but is tilted.
            for (int32_t k = 0; k < face.NodeCount; ++k) {
                double r[3];
                for (int j = 0; j < 3; ++j) r[j] = e->Nodes[face.Nodes[k]]->Coord0[j] - face.Centroid()[j];
                EXPECT_NEAR(Dot(r, n), 0.0, Tol) << "normal not normal to face " << f;
            }
            double shares = 0.0;
            for (int32_t k = 0; k < face.NodeCount; ++k) shares += face.NodeArea()[k];
            EXPECT_NEAR(shares, face.Area(), Tol);
            for (int j = 0; j < 3; ++j) closure[j] += face.Area() * n[j];
            // Distances are measured from the element centroid and not from the origin. That gives
            // the same sum, because the closure above makes any constant shift cancel.
            divergence += face.Area() * Dot(out, n);
        }
        for (double c : closure) EXPECT_NEAR(c, 0.0, Tol);
        // The divergence of the position vector equals the dimension, hence the divisor. Cube: 6
        // faces * 1 * 0.5 = 3, and 3 / 3 = 1. Square: 4 edges * 1 * 0.5 = 2, and 2 / 2 = 1.
        EXPECT_NEAR(divergence / (e->Is2D() ? 2.0 : 3.0), e->Volume, Tol);

        double weights = 0.0;
        for (int32_t i = 0; i < e->TotalVertex; ++i) weights += e->NodeWeight[i];
        EXPECT_NEAR(weights, e->Volume, Tol);

        // Each decomposition fills the element once; every sub-cell face vector, the one a
        // tetrahedron derives for its face 3 too, points outward with the face's area as length,
        // and the opposite vertex is the one the face table names.
        double cells = 0.0;
        const int dim = e->Is2D() ? 2 : 3;
        for (int32_t s = 0; s < e->TotalSubCell; ++s) {
            const ElemSubCell& cell = e->SubCells[s];
            const SubCellGeom& geom = SubCell_Geoms(e)[s];
            EXPECT_GT(geom.Volume, 0.0);
            cells += geom.Volume;
            // A simplex has dim + 1 faces: four triangles for a tetrahedron, three edges for a
            // triangle.
            for (int f = 0; f <= dim; ++f) {
                const SubCellFaceNodes faceNodes = SubCell_Face_Nodes(cell, dim, f);
                // The first dim entries are the face's own nodes and entry dim is the vertex
                // opposite. For a tetrahedron faces 0, 1, 2, 3 are opposite cell nodes 3, 0, 1, 2;
                // for a triangle edges 0, 1, 2 are opposite 2, 0, 1.
                EXPECT_EQ(faceNodes[dim], cell.Nodes[(f + dim) % (dim + 1)]);
                const double* opposite = e->Nodes[faceNodes[dim]]->Coord0;
                const double* p0 = e->Nodes[faceNodes[0]]->Coord0;
                const double* p1 = e->Nodes[faceNodes[1]]->Coord0;
                double v[3], out[3], a[3], b[3], n[3];
                Face_Vector(geom, dim, f, v);
                for (int j = 0; j < 3; ++j) out[j] = p0[j] - opposite[j];
                EXPECT_GT(Dot(out, v), 0.0) << "sub-cell " << s << " face " << f;
                double area;
                for (int j = 0; j < 3; ++j) a[j] = p1[j] - p0[j];
                if (dim == 3) {
                    const double* p2 = e->Nodes[faceNodes[2]]->Coord0;
                    for (int j = 0; j < 3; ++j) b[j] = p2[j] - p0[j];
                    // Half the length of this cross product of two edges is the triangle's area.
                    // Its sign is not used, since the direction of v has been checked against the
                    // opposite vertex.
                    n[0] = a[1] * b[2] - a[2] * b[1], n[1] = a[2] * b[0] - a[0] * b[2],
                    n[2] = a[0] * b[1] - a[1] * b[0];
                    area = std::sqrt(Dot(n, n)) / 2.0;
                } else {
                    // In two dimensions the face is an edge, and its length stands for the area.
                    area = std::sqrt(Dot(a, a));
                }
                EXPECT_NEAR(std::sqrt(Dot(v, v)), area, Tol) << "sub-cell " << s << " face " << f;
            }
        }
        // An element may carry several overlapping decompositions, and each covers it once, so the
        // sub-cell volumes add up to SubCellSets times the element volume.
        EXPECT_NEAR(cells, e->SubCellSets * e->Volume, Tol);

        // The one-element renewal on the same coordinates agrees, with equal node shares.
        const double before = e->Volume;
        Elem_Renew_Centroid_And_Faces(e);
        Elem_Cal_Volume_And_NodeWeight(e);
        EXPECT_NEAR(e->Volume, before, Tol);
        // The weights left by Finish were only required to sum to the volume; the one-element
        // routine splits it evenly. A pyramid of 1/6 gives each of its five nodes 1/30, whether
        // apex or base.
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            EXPECT_NEAR(e->NodeWeight[i], before / e->TotalVertex, Tol);
    }
    EXPECT_NEAR(total, 1.0, Tol);
    // The sum runs over all nodes, including those no element uses, such as node 9 in the
    // hexahedron split, so these have to contribute nothing. The one-element calls above must not
    // have added their weights a second time either.
    double nodeVolume = 0.0;
    for (BlockNode* n : Node_Vector) nodeVolume += n->NodeVolume;
    EXPECT_NEAR(nodeVolume, 1.0, Tol);
}

// The generator turns the name into part of the test name, so each Split needs a unique name made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Splits, CubeSplitTest, ::testing::ValuesIn(Cube_Splits()),
                         [](const auto& info) { return info.param.name; });

class ElementGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettingsToLoad(); }
};

// Expected values are local positions in the element, counted from 0, not node ids. The size check
// is fatal because the loop indexes both lists, but it leaves only this helper and the calling
// test carries on.
void Expect_Face_Nodes(const ElemFace& face, std::vector<int32_t> expected) {
    ASSERT_EQ(face.NodeCount, static_cast<int32_t>(expected.size()));
    for (int32_t k = 0; k < face.NodeCount; ++k) EXPECT_EQ(face.Nodes[k], expected[k]) << "position " << k;
}

TEST_F(ElementGeometryTest, UnitCubeAndSquareKeepTheirFacesAndShareEqually) {
    {
        MeshBuilder m;
        Cube_Nodes(m);
        BlockElement* hex = m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
        m.Finish();
        const ElementTypeInfo* info = Element_Type_Info(ElemType_Hex);
        // The element is already right-handed and its table faces point outward, so the set-up has
        // no reason to reverse any of them.
        for (int32_t f = 0; f < 6; ++f)
            Expect_Face_Nodes(hex->Faces[f], {info->FaceNodes[f][0], info->FaceNodes[f][1],
                                              info->FaceNodes[f][2], info->FaceNodes[f][3]});
        EXPECT_NEAR(hex->Volume, 1.0, Tol);
        for (int32_t i = 0; i < 8; ++i) EXPECT_NEAR(hex->NodeWeight[i], 0.125, Tol);
        for (int32_t f = 0; f < 6; ++f) {
            EXPECT_NEAR(hex->Faces[f].Area(), 1.0, Tol);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(hex->Faces[f].NodeArea()[k], 0.25, Tol);
        }
    }
    {
        // The scope has destroyed the first builder by now, and node ids count from 1 again for
        // the new model.
        MeshBuilder m;
        Cube_Nodes(m);
        BlockElement* quad = m.Element(ElemType_Quad, {1, 2, 3, 4});
        m.Finish();
        EXPECT_NEAR(quad->Volume, 1.0, Tol);
        for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(quad->NodeWeight[i], 0.25, Tol);
        for (int32_t f = 0; f < 4; ++f) {
            EXPECT_NEAR(quad->Faces[f].Area(), 1.0, Tol);
            // An edge of length 1 is shared by two nodes, half each, where a cube face gave a
            // quarter to each of four.
            EXPECT_NEAR(quad->Faces[f].NodeArea()[0], 0.5, Tol);
        }
    }
}

TEST_F(ElementGeometryTest, PyramidBaseSeenCounterClockwiseFromApexIsReversed) {
    MeshBuilder m;
    Cube_Nodes(m);
    BlockElement* p = m.Element(ElemType_Pyramid, {1, 2, 3, 4, 9});
    m.Finish();
    // Seen from the apex at z = 0.5 the base order 0, 1, 2, 3 turns counter-clockwise, which gives
    // a normal of +z into the pyramid. Reversing it gives -z, as checked at the end, while the
    // sides already point outward and stay as they are.
    Expect_Face_Nodes(p->Faces[0], {3, 2, 1, 0});
    Expect_Face_Nodes(p->Faces[1], {0, 1, 4});
    Expect_Face_Nodes(p->Faces[2], {1, 2, 4});
    Expect_Face_Nodes(p->Faces[3], {2, 3, 4});
    Expect_Face_Nodes(p->Faces[4], {3, 0, 4});
    EXPECT_NEAR(p->Faces[0].Frame()[2][2], -1.0, Tol);
}

TEST_F(ElementGeometryTest, InwardFacesAreReversedWithTheirSharesAndRenewalKeepsTheOrder) {
    MeshBuilder m;
    // A mirrored, distorted hexahedron: every face of the table points inward.
    const double c[8][3] = {{0, 0, 0}, {0, 1.5, 0}, {1.2, 1.3, 0}, {1, 0, 0},
                            {0, 0, 1}, {0, 1, 1.1}, {1, 1, 1.4},   {1.1, 0, 1}};
    for (const auto& p : c) m.Node(p[0], p[1], p[2]);
    // With correction off, the builder keeps the left-handed node order. Otherwise creation would
    // mirror the element and no face would need reversing.
    BlockElement* e = m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8}, /*correct=*/false);
    m.Finish();
    const ElementTypeInfo* info = Element_Type_Info(ElemType_Hex);
    // Shares are filed by face and local node, not by position, so they can be compared even if a
    // later step orders the face differently.
    std::vector<std::vector<double>> shareOfNode(6, std::vector<double>(8, 0.0));
    for (int32_t f = 0; f < 6; ++f) {
        const ElemFace& face = e->Faces[f];
        // Position k holds table entry 3 - k, a full reversal: 0, 1, 2, 3 becomes 3, 2, 1, 0.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(face.Nodes[k], info->FaceNodes[f][3 - k]) << "face " << f;
        for (int k = 0; k < 4; ++k) shareOfNode[f][face.Nodes[k]] = face.NodeArea()[k];
    }
    // The shares computed afresh on the reversed order belong to the same nodes.
    Cal_All_Element_Face_NodeArea();
    for (int32_t f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(e->Faces[f].NodeArea()[k], shareOfNode[f][e->Faces[f].Nodes[k]], Tol);

    // A one percent stretch along z alters the geometry without turning any face over, so the
    // renewal must keep the reversed order and not flip it back.
    for (BlockNode* n : Node_Vector) n->Coord()[2] *= 1.01;
    Renew_All_Element_Centroid_And_Faces();
    for (int32_t f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(e->Faces[f].Nodes[k], info->FaceNodes[f][3 - k]);
    for (int32_t f = 0; f < 6; ++f) {
        double out[3];
        for (int j = 0; j < 3; ++j) out[j] = e->Faces[f].Centroid()[j] - e->Centroid[j];
        EXPECT_GT(Dot(out, e->Faces[f].Frame()[2]), 0.0);
    }
}

TEST_F(ElementGeometryTest, InvertedElementsAreMirroredAtCreation) {
    MeshBuilder m;
    Cube_Nodes(m);
    // Edges to 3 and 2 have the cross product (1,1,0) x (1,0,0) = (0,0,-1), which points away from
    // node 5, so the signed volume is -1/6. Exchanging the second and third nodes makes it +1/6.
    BlockElement* tet = m.Element(ElemType_Tet, {1, 3, 2, 5});
    EXPECT_EQ(tet->NodeIds[1], 2);
    EXPECT_EQ(tet->NodeIds[2], 3);
    BlockElement* ok = m.Element(ElemType_Tet, {1, 2, 3, 5});
    EXPECT_EQ(ok->NodeIds[1], 2);
    // For a hexahedron the second and fourth node of both the bottom and the top ring change
    // places. That reverses the turn and keeps each top node above its bottom node.
    BlockElement* hex = m.Element(ElemType_Hex, {1, 4, 3, 2, 5, 8, 7, 6});
    EXPECT_EQ(hex->NodeIds[1], 2);
    EXPECT_EQ(hex->NodeIds[3], 4);
    EXPECT_EQ(hex->NodeIds[5], 6);
    EXPECT_EQ(hex->NodeIds[7], 8);
    for (BlockElement* e : {tet, ok, hex}) {
        EXPECT_GT(Elem_Signed_Volume(e, true), 0.0);
        // Ids and node pointers are parallel arrays, so a swap in one has to be made in the other.
        EXPECT_EQ(e->Nodes[1]->Id, e->NodeIds[1]);
    }
}

TEST_F(ElementGeometryTest, NewHexahedronGetsTheSingleElementFaceOrder) {
    MeshBuilder m;
    Cube_Nodes(m);
    BlockElement* e = m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    // Called in place of Finish, this fills the faces from NewFaceNodes, a table separate from the
    // FaceNodes one that the whole-model set-up follows.
    Elem_Init_Face_Table(e);
    const ElementTypeInfo* info = Element_Type_Info(ElemType_Hex);
    for (int32_t f = 0; f < 6; ++f) {
        Expect_Face_Nodes(e->Faces[f], {info->NewFaceNodes[f][0], info->NewFaceNodes[f][1],
                                        info->NewFaceNodes[f][2], info->NewFaceNodes[f][3]});
        EXPECT_EQ(e->Faces[f].FracSeepElemNo(), -1);
        EXPECT_EQ(e->Faces[f].IfFree, 0);
    }
    // Local nodes 1, 0, 3, 2 run clockwise seen from above, so this bottom face already has an
    // outward normal of -z.
    Expect_Face_Nodes(e->Faces[0], {1, 0, 3, 2});
    // The single-element trio on current coordinates orients and measures it.
    Elem_Renew_Centroid_And_Faces(e);
    Elem_Cal_Volume_And_NodeWeight(e);
    Elem_Cal_Face_NodeArea(e);
    EXPECT_NEAR(e->Volume, 1.0, Tol);
    EXPECT_NEAR(e->Faces[0].Frame()[2][2], -1.0, Tol);
    EXPECT_NEAR(e->Faces[0].Area(), 1.0, Tol);
}

TEST_F(ElementGeometryTest, TriangleSubCellEdgesAreStoredReversedWithOutwardNormals) {
    MeshBuilder m;
    Cube_Nodes(m);
    BlockElement* e = m.Element(ElemType_Triangle, {1, 2, 3});
    m.Finish();
    const ElemSubCell& cell = e->SubCells[0];
    const SubCellFaceNodes faceNodes[3] = {SubCell_Face_Nodes(cell, 2, 0), SubCell_Face_Nodes(cell, 2, 1),
                                           SubCell_Face_Nodes(cell, 2, 2)};
    // Edge 0 joins cell nodes 0 and 1 but is stored as 1, 0, followed by the opposite vertex 2.
    // The other two edges follow the same pattern.
    EXPECT_EQ(faceNodes[0][0], 1);
    EXPECT_EQ(faceNodes[0][1], 0);
    EXPECT_EQ(faceNodes[0][2], 2);
    EXPECT_EQ(faceNodes[1][0], 2);
    EXPECT_EQ(faceNodes[1][1], 1);
    EXPECT_EQ(faceNodes[2][0], 0);
    EXPECT_EQ(faceNodes[2][1], 2);
    const SubCellGeom& geom = SubCell_Geoms(e)[0];
    EXPECT_NEAR(geom.FaceVector[0][1], -1.0, Tol);  // edge on y = 0, length 1
    EXPECT_NEAR(geom.FaceVector[1][0], 1.0, Tol);   // edge on x = 1
    // Face vectors are not unit normals; their length is the edge length. Here sqrt 2 times (-1,
    // 1) / sqrt 2 gives (-1, 1), and the three vectors add up to zero.
    EXPECT_NEAR(geom.FaceVector[2][0], -1.0, Tol);  // the diagonal, length sqrt 2
    EXPECT_NEAR(geom.FaceVector[2][1], 1.0, Tol);
    EXPECT_NEAR(geom.Volume, 0.5, Tol);
}

TEST_F(ElementGeometryTest, PointAndProjectionQueries) {
    MeshBuilder m;
    Cube_Nodes(m);
    BlockElement* hex = m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    m.Finish();
    const double centre[3] = {0.5, 0.5, 0.5};
    const double onFace[3] = {0.5, 0.5, 1.0};
    const double outside[3] = {1.5, 0.5, 0.5};
    EXPECT_TRUE(Elem_Contains_Point(hex, centre));
    // The containment test is strict: a point lying exactly on a face does not count as inside.
    EXPECT_FALSE(Elem_Contains_Point(hex, onFace));
    EXPECT_FALSE(Elem_Contains_Point(hex, outside));

    const double above[3] = {0.3, 0.6, 2.0};
    const double beside[3] = {1.3, 0.6, 2.0};
    // Only the position along the face matters, so a point one unit above the top is accepted.
    EXPECT_TRUE(Elem_Face_Contains_Projection(hex, 1, above));  // top face
    EXPECT_FALSE(Elem_Face_Contains_Projection(hex, 1, beside));

    // Weights on a four-node face: 1 at a node, bilinear-like in between.
    const ElemFace& top = hex->Faces[1];
    double w[4];
    const double* corner = hex->Nodes[top.Nodes[2]]->Coord();
    Elem_QuadFace_Weights(hex, 1, corner, w);
    // Weights follow the order of the face's node list, so the corner taken from position 2 gets
    // its 1 at index 2.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(w[k], k == 2 ? 1.0 : 0.0, Tol);
    const double point[3] = {0.25, 0.2, 1.0};
    Elem_QuadFace_Weights(hex, 1, point, w);
    double sum = 0.0, rebuilt[3] = {0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        sum += w[k];
        for (int j = 0; j < 3; ++j) rebuilt[j] += w[k] * hex->Nodes[top.Nodes[k]]->Coord()[j];
    }
    // The weights must sum to one and reproduce the point itself. Together these mean that any
    // field linear over the face is interpolated exactly.
    EXPECT_NEAR(sum, 1.0, Tol);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(rebuilt[j], point[j], Tol);
}

TEST_F(ElementGeometryTest, EdgeFaceProjectionAndWeights) {
    MeshBuilder m;
    Cube_Nodes(m);
    BlockElement* q = m.Element(ElemType_Quad, {1, 2, 3, 4});
    m.Finish();
    // Face 0 is the edge from (0,0) to (1,0).
    const double atStart[3] = {0.0, -0.3, 0.0};
    const double atEnd[3] = {1.0, 0.4, 0.0};
    const double past[3] = {1.01, 0.0, 0.0};
    // The ends of the edge count as on it, unlike the strict point test, and the offsets of -0.3
    // and 0.4 across the edge play no part.
    EXPECT_TRUE(Elem_Face_Contains_Projection(q, 0, atStart));
    EXPECT_TRUE(Elem_Face_Contains_Projection(q, 0, atEnd));
    EXPECT_FALSE(Elem_Face_Contains_Projection(q, 0, past));

    const int32_t first = q->Faces[0].Nodes[0];
    const double* x0 = q->Nodes[first]->Coord();
    // Either end may be stored first, so the point is placed a quarter of the way from whichever
    // node that is: x = 0.25 from 0, or 0.75 from 1. The nearer node then has weight 1 - 0.25 =
    // 0.75 in both cases.
    const double p[3] = {x0[0] == 0.0 ? 0.25 : 0.75, -0.2, 0.0};
    double w[2];
    Elem_EdgeFace_Weights(q, 0, p, w);
    EXPECT_NEAR(w[0], 0.75, Tol);
    EXPECT_NEAR(w[1], 0.25, Tol);
    ContactSpring s;
    Elem_EdgeFace_Weights_To_Spring(q, 0, &s, p);
    EXPECT_NEAR(s.Weights[0], 0.75, Tol);
    EXPECT_NEAR(s.Weights[1], 0.25, Tol);
}

TEST_F(ElementGeometryTest, ContactFaceOfASpringPoint) {
    MeshBuilder m;
    BlockElement *lower, *upper;
    Stacked_Cubes(m, &lower, &upper);
    // Upper's bottom face (0) and lower's top face (1) carry springs.
    lower->Faces[1].IfFree = 1;
    upper->Faces[0].IfFree = 1;
    ContactSpring s;
    // The spring belongs to the lower cube's top face, and the search is for the face of the upper
    // cube that it meets. The point at z = 1.001 is just inside the upper cube.
    s.Elem = lower;
    s.Face = 1;
    const double p[3] = {0.4, 0.4, 1.001};
    int32_t face = -1;
    EXPECT_TRUE(Elem_Find_Contact_Face(upper, p, &s, &face));
    EXPECT_EQ(face, 0);
    // A face without springs is never chosen; a point outside answers false.
    upper->Faces[0].IfFree = 0;
    face = -1;
    EXPECT_FALSE(Elem_Find_Contact_Face(upper, p, &s, &face));
    // A failed search leaves the caller's face number untouched.
    EXPECT_EQ(face, -1);
    upper->Faces[0].IfFree = 1;
    const double below[3] = {0.4, 0.4, 0.999};
    EXPECT_FALSE(Elem_Find_Contact_Face(upper, below, &s, &face));
}

// Faces of the unit cube (set-up table): 0 z = 0, 1 z = 1, 2 x = 1, 3 x = 0, 4 y = 0, 5 y = 1.
TEST_F(ElementGeometryTest, ContactFaceFiltersByFacingSideAndDistance) {
    MeshBuilder m;
    BlockElement *cube, *own;
    Stacked_Cubes(m, &cube, &own);
    ContactSpring s;
    s.Elem = own;
    s.Face = 0;
    // One search on the lower cube. The normal and centroid of the spring's own face and element
    // are written in directly, so each condition can be tried by itself.
    struct Case {
        const char* name;
        double p[3];
        double ownNormal[3];
        double ownCentroid[3];
        uint8_t topFree;
        bool found;
        int32_t face;
    };
    // a and b complete normals with z parts of -0.01 and -0.0101 to unit length, one on each side
    // of the facing limit; h gives a normal tilted equally towards x and z.
    const double a = std::sqrt(1.0 - 1e-4);
    const double b = std::sqrt(1.0 - 0.0101 * 0.0101);
    const double h = std::sqrt(0.5);
    // A candidate must be free, have a normal whose dot product with the own normal is below
    // -0.01, and have the own centroid outside its plane. In row two x = 0 does face the normal,
    // but the centroid is on its inner side. The tilted normal leaves faces 1 and 2: from the
    // centre both are 0.5 away and the earlier wins, while from x = 0.7 face 2 is nearer, 0.3
    // against 0.5.
    const Case cases[] = {
        {"facing the top", {0.5, 0.5, 0.9}, {0, 0, -1}, {0.5, 0.5, 1.5}, 1, true, 1},
        {"normals at -0.01 do not face", {0.5, 0.5, 0.9}, {a, 0, -0.01}, {0.5, 0.5, 1.5}, 1, false, -1},
        {"normals just below -0.01 do", {0.5, 0.5, 0.9}, {b, 0, -0.0101}, {0.5, 0.5, 1.5}, 1, true, 1},
        {"own centroid inside the top plane", {0.5, 0.5, 0.9}, {0, 0, -1}, {0.5, 0.5, 0.8}, 1, false, -1},
        {"equal distances keep the earlier face", {0.5, 0.5, 0.5}, {-h, 0, -h}, {2, 0.5, 2}, 1, true, 1},
        {"the later face if the earlier is not free", {0.5, 0.5, 0.5}, {-h, 0, -h}, {2, 0.5, 2}, 0, true, 2},
        {"the nearer of two faces", {0.7, 0.5, 0.5}, {-h, 0, -h}, {2, 0.5, 2}, 1, true, 2},
        {"a point outside", {0.5, 0.5, 1.1}, {0, 0, -1}, {0.5, 0.5, 1.5}, 1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags, normal and centroid carry over from the previous case, so all of them are set
        // again each time.
        for (int32_t f = 0; f < 6; ++f) cube->Faces[f].IfFree = 1;
        cube->Faces[1].IfFree = c.topFree;
        for (int j = 0; j < 3; ++j) {
            own->Faces[0].Mut().Frame[2][j] = c.ownNormal[j];
            own->Centroid[j] = c.ownCentroid[j];
        }
        int32_t face = -1;
        EXPECT_EQ(Elem_Find_Contact_Face(cube, c.p, &s, &face), c.found);
        if (c.found) {
            EXPECT_EQ(face, c.face);
        }
    }
}

TEST_F(ElementGeometryTest, OneElementRenewalReorientsFacesAndLeavesModelSums) {
    MeshBuilder m;
    Cube_Nodes(m);
    BlockElement* e = m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    m.Finish();
    // Marks each face so the test can tell which routine clears the flag: the one-element calls
    // must keep it, the whole-model area pass must not.
    for (int32_t f = 0; f < 6; ++f) e->Faces[f].IfQuietBound[1] = 1;
    const double nodeVolume = e->Nodes[0]->NodeVolume;

    // Mirrored in x on the current coordinates, every face of the set-up order now points inward.
    for (BlockNode* n : Node_Vector) n->Coord()[0] = -2.0 * n->Coord()[0];
    // The whole-model renewal recomputes normals but keeps the node order, so after mirroring they
    // point inward. Reorienting is left to the one-element renewal below.
    Renew_All_Element_Centroid_And_Faces();
    for (int32_t f = 0; f < 6; ++f) {
        double out[3];
        for (int j = 0; j < 3; ++j) out[j] = e->Faces[f].Centroid()[j] - e->Centroid[j];
        EXPECT_LT(Dot(out, e->Faces[f].Frame()[2]), 0.0) << "face " << f;
    }

    const ElementTypeInfo* info = Element_Type_Info(ElemType_Hex);
    Elem_Renew_Centroid_And_Faces(e);
    Elem_Cal_Volume_And_NodeWeight(e);
    Elem_Cal_Face_NodeArea(e);
    for (int32_t f = 0; f < 6; ++f) {
        const ElemFace& face = e->Faces[f];
        for (int k = 0; k < 4; ++k) EXPECT_EQ(face.Nodes[k], info->FaceNodes[f][3 - k]) << "face " << f;
        double out[3];
        for (int j = 0; j < 3; ++j) out[j] = face.Centroid()[j] - e->Centroid[j];
        EXPECT_GT(Dot(out, face.Frame()[2]), 0.0) << "face " << f;
        Expect_Orthonormal(face.Frame());
        // The cube is now 2 long in x, so the z faces (0, 1) and y faces (4, 5) measure 2 * 1 = 2,
        // while the x faces (2, 3) stay at 1.
        EXPECT_NEAR(face.Area(), f < 2 ? 2.0 : (f < 4 ? 1.0 : 2.0), Tol) << "face " << f;
        EXPECT_EQ(face.IfQuietBound[1], 1);
    }
    // The volume comes out positive although the element is mirrored. Volume0 keeps the reference
    // value of 1, and each of the eight nodes gets 2 / 8 = 0.25.
    EXPECT_NEAR(e->Volume, 2.0, Tol);
    EXPECT_NEAR(e->Volume0, 1.0, Tol);
    for (int32_t i = 0; i < 8; ++i) EXPECT_NEAR(e->NodeWeight[i], 0.25, Tol);
    // Node totals belong to the whole model; a one-element update must not change them, or the
    // element would be counted twice.
    EXPECT_EQ(e->Nodes[0]->NodeVolume, nodeVolume);

    // The whole-model areas on the reference coordinates clear the quiet-boundary flags.
    Cal_All_Element_Face_NodeArea();
    for (int32_t f = 0; f < 6; ++f) EXPECT_EQ(e->Faces[f].IfQuietBound[1], 0);
}

TEST_F(ElementGeometryTest, CellLengthsFollowBlockLengthsOnlyWhenOptimised) {
    MeshBuilder m;
    Cube_Nodes(m);
    m.Node(5, 0, 0);
    m.Element(ElemType_Tet, {1, 2, 3, 5});
    // Its edge from x = 1 to x = 5 is 4 long and would show up in the maximum if this element were
    // measured.
    BlockElement* far = m.Element(ElemType_Tet, {2, 10, 3, 6});
    m.Finish();
    MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    far->Model = 0;  // elements without a model are not measured
    struct Case {
        uint8_t optimise;
        double cellMin, cellMax;
    };
    // The measured tetrahedron has edges from 1 to sqrt 3. With optimisation on, the cell range
    // starting at 0.5 is only widened: the minimum stays at 0.5 and the maximum rises to sqrt 3.
    // With it off, both stay at 0.5.
    for (const Case& c : {Case{0, 0.5, 0.5}, Case{1, 0.5, std::sqrt(3.0)}}) {
        SCOPED_TRACE(static_cast<int>(c.optimise));
        If_Opti_Cell_Length = c.optimise;
        Min_Block_Length = 1e20;
        Max_Block_Length = 0.0;
        Min_Cell_Length = Max_Cell_Length = 0.5;
        Cal_Min_Max_Block_Length();
        EXPECT_NEAR(Min_Block_Length, 1.0, Tol);
        EXPECT_NEAR(Max_Block_Length, std::sqrt(3.0), Tol);
        EXPECT_NEAR(Min_Cell_Length, c.cellMin, Tol);
        EXPECT_NEAR(Max_Cell_Length, c.cellMax, Tol);
        // Starting with the minimum above the maximum makes both limits move, 2 to 1 and 0.5 to
        // sqrt 3, when optimisation is on.
        Min_Cell_Length = 2.0;
        Max_Cell_Length = 0.5;
        Opti_Cell_Length_From_Elements();
        EXPECT_NEAR(Min_Cell_Length, c.optimise ? 1.0 : 2.0, Tol);
        EXPECT_NEAR(Max_Cell_Length, c.optimise ? std::sqrt(3.0) : 0.5, Tol);
    }
}

TEST_F(ElementGeometryTest, BlockLengthsKeepExtremesAcrossModels) {
    // Seeded once for both models, since the routine only lowers the minimum and raises the
    // maximum. The seeds are chosen so that any real edge replaces them.
    Min_Block_Length = 1e20;
    Max_Block_Length = 0.0;
    {
        MeshBuilder m;
        Cube_Nodes(m);
        m.Element(ElemType_Tet, {1, 2, 3, 5});
        m.Finish();
        MeshBuilder::Elastic(1e9, 0.25, 2000.0);
        Cal_Min_Max_Block_Length();
        EXPECT_NEAR(Min_Block_Length, 1.0, Tol);
        EXPECT_NEAR(Max_Block_Length, std::sqrt(3.0), Tol);
    }
    {
        MeshBuilder m;
        m.Node(0, 0, 0);
        m.Node(3, 0, 0);
        m.Node(0, 3, 0);
        m.Node(0, 0, 3);
        m.Element(ElemType_Tet, {1, 2, 3, 4});
        m.Finish();
        MeshBuilder::Elastic(1e9, 0.25, 2000.0);
        Cal_Min_Max_Block_Length();
        // The second tetrahedron's edges are 3 and 3 * sqrt 2, so the minimum of 1 can only come
        // from the first model.
        EXPECT_NEAR(Min_Block_Length, 1.0, Tol);
        EXPECT_NEAR(Max_Block_Length, 3.0 * std::sqrt(2.0), Tol);
    }
}

TEST_F(ElementGeometryTest, SpringGapOnlyLowersTheContactTolerance) {
    MeshBuilder m;
    Cube_Nodes(m);
    BlockElement* hex = m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    m.Finish();
    Contact_Detect_Tol = 0.001;
    Shrunken_Ratio = 0.01;
    Limit_Contact_Tol_By_Spring_Gap();  // no spring
    EXPECT_EQ(Contact_Detect_Tol, 0.001);

    ContactSpring s;
    s.Active = 1;
    s.Elem = hex;
    s.Face = 1;  // top face, centroid (0.5, 0.5, 1)
    s.Node = hex->Nodes[hex->Faces[1].Nodes[0]];
    // The global list is about to point at a local spring, so the old list is kept and put back
    // before that spring goes out of scope.
    const RecordList<ContactSpring> saved = Spring_List;
    Spring_List.first = Spring_List.last = &s;
    Contact_Detect_Tol = 1.0;
    Limit_Contact_Tol_By_Spring_Gap();
    // The node is a corner of the top face, sqrt(0.5 * 0.5 + 0.5 * 0.5) = sqrt 0.5 from its
    // centroid. Shrunk by 0.01 and reduced to nine tenths, that is about 0.00636, below the
    // starting 1.0.
    EXPECT_NEAR(Contact_Detect_Tol, 0.9 * 0.01 * std::sqrt(0.5), Tol);
    Contact_Detect_Tol = 1e-5;
    Limit_Contact_Tol_By_Spring_Gap();
    // 1e-5 is already below the limit of about 0.00636, so it stays exactly as it was.
    EXPECT_EQ(Contact_Detect_Tol, 1e-5);
    s.Active = 0;
    Contact_Detect_Tol = 1.0;
    Limit_Contact_Tol_By_Spring_Gap();
    // An inactive spring sets no limit, even though it is still in the list.
    EXPECT_EQ(Contact_Detect_Tol, 1.0);
    Spring_List = saved;
}

}  // namespace
