// Cold face records: made at first use, formed from the nodes when the set-up's geometry is read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/critical_step.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/core/settings.h"
#include "kernel/mesh_builder.h"

namespace {

using testmesh::MeshBuilder;

class FaceRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettingsToLoad(); }
};

// A skewed hexahedron and a tetrahedron on its top face; with eager, every face has its record
// before the set-up, which then writes the geometry into it.
std::vector<BlockElement*> Skewed_Mesh(MeshBuilder& m, bool eager) {
    const double c[9][3] = {{0, 0, 0},   {1.1, 0.1, 0},   {1.2, 1.0, 0.1}, {-0.1, 0.9, 0}, {0.1, 0, 1.05},
                            {1, 0.2, 1}, {1.1, 1.1, 1.2}, {0, 1, 0.9},     {0.6, 0.4, 1.9}};
    for (const auto& p : c) m.Node(p[0], p[1], p[2]);
    std::vector<BlockElement*> elems = {m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8}),
                                        m.Element(ElemType_Tet, {5, 6, 7, 9})};
    if (eager)
        for (BlockElement* e : elems)
            for (int32_t f = 0; f < e->TotalFace; ++f) e->Faces[f].Mut();
    m.Finish();
    return elems;
}

std::vector<unsigned char> Geometry_Bytes(const std::vector<BlockElement*>& elems) {
    std::vector<unsigned char> bytes;
    for (const BlockElement* e : elems)
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            const FaceCold& g = face.Cold();
            const auto* p = reinterpret_cast<const unsigned char*>(&g);
            bytes.insert(bytes.end(), p, p + offsetof(FaceCold, Springs));
            bytes.insert(bytes.end(), face.Nodes, face.Nodes + Max_Face_Node);
        }
    return bytes;
}

TEST_F(FaceRecordsTest, FormedGeometryHasTheBitsTheSetUpWritesIntoRecords) {
    std::vector<unsigned char> formed, written;
    {
        MeshBuilder m;
        const auto elems = Skewed_Mesh(m, false);
        for (const BlockElement* e : elems)
            for (int32_t f = 0; f < e->TotalFace; ++f) EXPECT_FALSE(e->Faces[f].Has_Cold());
        // The volume comes from the faces' centroids without making records.
        EXPECT_GT(elems[0]->Volume, 0.0);
        EXPECT_FALSE(elems[0]->Faces[0].Has_Cold());
        formed = Geometry_Bytes(elems);
        EXPECT_TRUE(elems[0]->Faces[0].Has_Cold());
    }
    {
        MeshBuilder m;
        written = Geometry_Bytes(Skewed_Mesh(m, true));
    }
    ASSERT_EQ(formed.size(), written.size());
    EXPECT_EQ(std::memcmp(formed.data(), written.data(), formed.size()), 0);
}

TEST_F(FaceRecordsTest, CriticalHeightReadsTheFacesWithoutMakingRecords) {
    // Setting a material reads every element's critical height: a large mesh must not get a
    // record for each face from it.
    double lazy[2], eager[2];
    {
        MeshBuilder m;
        const auto elems = Skewed_Mesh(m, false);
        for (int k = 0; k < 2; ++k) lazy[k] = Elem_Critical_Height(elems[k]);
        for (const BlockElement* e : elems)
            for (int32_t f = 0; f < e->TotalFace; ++f) EXPECT_FALSE(e->Faces[f].Has_Cold());
    }
    {
        MeshBuilder m;
        const auto elems = Skewed_Mesh(m, true);
        for (int k = 0; k < 2; ++k) eager[k] = Elem_Critical_Height(elems[k]);
    }
    // The tetrahedron is about one unit high.
    EXPECT_GT(lazy[1], 0.5);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(lazy[k], eager[k]) << k;
}

TEST_F(FaceRecordsTest, UnitCubeFacesFormedOnReadAndSpringsMakeRecordsOnlyWhenSet) {
    MeshBuilder m;
    const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& p : c) m.Node(p[0], p[1], p[2]);
    BlockElement* e = m.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    m.Finish();
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        ElemFace& face = e->Faces[f];
        face.Set_Spring(0, nullptr);
        face.Set_Frac_Seep_Elem_No(-1);
        EXPECT_FALSE(face.Has_Cold());
        const double* n = face.Normal();
        const double* x = face.Centroid();
        // Outward unit normal along one axis, the centroid half a unit out from the cube centre.
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[j] - 0.5, 0.5 * n[j], 1e-15);
        EXPECT_NEAR(std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]), 1.0, 1e-15);
        EXPECT_NEAR(face.Area(), 1.0, 1e-15);
        for (int32_t k = 0; k < face.NodeCount; ++k) EXPECT_NEAR(face.NodeArea()[k], 0.25, 1e-15);
        EXPECT_TRUE(face.Has_Cold());
    }
    ContactSpring s;
    ElemFace& face = e->Faces[2];
    face.Set_Spring(1, &s);
    EXPECT_EQ(face.Springs()[1], &s);
    EXPECT_EQ(face.Springs()[0], nullptr);
    EXPECT_EQ(face.FracSeepElemNo(), -1);
}

TEST_F(FaceRecordsTest, ParallelReadersShareOneFormedRecord) {
    MeshBuilder m;
    const auto elems = Skewed_Mesh(m, false);
    const ElemFace& face = elems[1]->Faces[3];
    std::vector<const FaceCold*> seen(64, nullptr);
#pragma omp parallel for num_threads(4)
    for (int i = 0; i < 64; ++i) seen[static_cast<std::size_t>(i)] = &face.Cold();
    for (const FaceCold* p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace
