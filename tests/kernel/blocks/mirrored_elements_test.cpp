// An element listed in the mirror image of the kernel's node order keeps that order; its faces and
// sub-cells then take the same nodes in the same order as those of the element in the kernel's
// order, so every frame, area, volume and sub-cell is the same, and its face numbers follow the
// face table on its own order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/element_types.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

namespace {

using testmesh::MeshBuilder;

// What the set-up made of one element, by node ids.
struct Made {
    std::vector<std::vector<int32_t>> faces;  // node ids of each face, in face order
    std::vector<std::vector<double>> frames;  // 9 doubles per face
    std::vector<double> areas;
    std::vector<std::vector<int32_t>> subCells;  // node ids of each sub-cell
    std::vector<double> subCellVolumes;
    double volume = 0.0;
    std::vector<std::pair<int32_t, double>> weights;  // (node id, share), by node id
    // The same after a renewal of the geometry on the current coordinates (large displacement).
    std::vector<std::vector<int32_t>> renewedFaces;
    std::vector<std::vector<double>> renewedFrames;
};

void Record_Faces(const BlockElement* e, std::vector<std::vector<int32_t>>& faces,
                  std::vector<std::vector<double>>& frames) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        std::vector<int32_t> nodes;
        for (int32_t k = 0; k < face.NodeCount; ++k) nodes.push_back(e->Nodes[face.Nodes[k]]->Id);
        faces.push_back(nodes);
        std::vector<double> frame;
        for (const auto& row : face.Frame())
            for (double v : row) frame.push_back(v);
        frames.push_back(frame);
    }
}

Made Set_Up(const std::vector<std::array<double, 3>>& at, int32_t type, const std::vector<int32_t>& ids,
            bool keep) {
    MeshBuilder m;
    for (const auto& p : at) m.Node(p[0], p[1], p[2]);
    BlockElement* e = m.Element(type, ids, !keep);
    if (keep) Elem_Set_Handedness(e);
    m.Finish();
    Made out;
    Record_Faces(e, out.faces, out.frames);
    for (int32_t f = 0; f < e->TotalFace; ++f) out.areas.push_back(e->Faces[f].Area());
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        std::vector<int32_t> nodes;
        for (int k = 0; k < (e->Is2D() ? 3 : 4); ++k) nodes.push_back(e->Nodes[e->SubCells[s].Nodes[k]]->Id);
        out.subCells.push_back(nodes);
        out.subCellVolumes.push_back(SubCell_Geoms(e)[s].Volume);
    }
    out.volume = e->Volume0;
    for (int32_t i = 0; i < e->TotalVertex; ++i) out.weights.push_back({e->Nodes[i]->Id, e->NodeWeight[i]});
    std::sort(out.weights.begin(), out.weights.end());
    Elem_Renew_Geometry(e);
    Record_Faces(e, out.renewedFaces, out.renewedFrames);
    return out;
}

struct MirrorCase {
    const char* name;
    int32_t type;
    std::vector<std::array<double, 3>> at;
    std::vector<int32_t> kernelOrder;  // node ids in the kernel's order
    std::vector<int32_t> mirrored;     // the same element in the mirror image
};

void PrintTo(const MirrorCase& c, std::ostream* os) {
    *os << c.name;
}

class MirroredElements : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(MirroredElements, GiveTheFacesAndSubCellsOfTheKernelsOrder) {
    const MirrorCase& c = GetParam();
    const Made kernel = Set_Up(c.at, c.type, c.kernelOrder, false);
    // The builder mirrors an inverted element: the kernel's order stays, the mirror image is
    // turned into it.
    EXPECT_EQ(Set_Up(c.at, c.type, c.mirrored, false).faces, kernel.faces);
    const Made kept = Set_Up(c.at, c.type, c.mirrored, true);
    EXPECT_EQ(kept.faces, kernel.faces);
    EXPECT_EQ(kept.subCells, kernel.subCells);
    for (std::size_t f = 0; f < kernel.frames.size(); ++f) {
        EXPECT_EQ(std::memcmp(kept.frames[f].data(), kernel.frames[f].data(), 9 * sizeof(double)), 0)
            << "face " << f;
        EXPECT_EQ(kept.areas[f], kernel.areas[f]) << "face " << f;
    }
    EXPECT_EQ(kept.subCellVolumes, kernel.subCellVolumes);
    EXPECT_EQ(kept.renewedFaces, kernel.renewedFaces);
    for (std::size_t f = 0; f < kernel.renewedFrames.size(); ++f)
        EXPECT_EQ(
            std::memcmp(kept.renewedFrames[f].data(), kernel.renewedFrames[f].data(), 9 * sizeof(double)), 0)
            << "renewed face " << f;
    // The element's centroid sums its nodes in another order: the volume and shares within rounding.
    EXPECT_NEAR(kept.volume, kernel.volume, 1e-14 * kernel.volume);
    ASSERT_EQ(kept.weights.size(), kernel.weights.size());
    for (std::size_t i = 0; i < kernel.weights.size(); ++i) {
        EXPECT_EQ(kept.weights[i].first, kernel.weights[i].first);
        EXPECT_NEAR(kept.weights[i].second, kernel.weights[i].second, 1e-14 * kernel.volume);
    }
}

// The face numbers of the kept order are those of the face table on its local nodes.
TEST_P(MirroredElements, NumberTheFacesByTheTableOnTheirOwnOrder) {
    const MirrorCase& c = GetParam();
    MeshBuilder m;
    for (const auto& p : c.at) m.Node(p[0], p[1], p[2]);
    BlockElement* e = m.Element(c.type, c.mirrored, false);
    Elem_Set_Handedness(e);
    m.Finish();
    ASSERT_EQ(e->Mirrored, 1);
    const ElementTypeInfo* info = Element_Type_Info(c.type);
    std::vector<int32_t> seen;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const int32_t listed = Elem_Listed_Face(e, f);
        EXPECT_EQ(Elem_Listed_Face(e, listed), f) << "the map is its own inverse";
        std::vector<int32_t> own(e->Faces[f].Nodes, e->Faces[f].Nodes + e->Faces[f].NodeCount);
        std::vector<int32_t> row(info->FaceNodes[listed],
                                 info->FaceNodes[listed] + info->FaceNodeCount[listed]);
        std::sort(own.begin(), own.end());
        std::sort(row.begin(), row.end());
        EXPECT_EQ(own, row) << "internal face " << f << " listed as " << listed;
        seen.push_back(listed);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

// Corners moved off the unit shapes, so that the quadrilateral faces are warped and no two
// triples of a face give the same normal.
INSTANTIATE_TEST_SUITE_P(
    Types, MirroredElements,
    ::testing::Values(
        MirrorCase{
            "Triangle", ElemType_Triangle, {{0, 0, 0}, {1.1, 0.1, 0}, {0.2, 0.9, 0}}, {1, 2, 3}, {1, 3, 2}},
        MirrorCase{"Quadrilateral",
                   ElemType_Quad,
                   {{0, 0, 0}, {1.1, 0.1, 0}, {1.0, 0.9, 0}, {-0.1, 1.2, 0}},
                   {1, 2, 3, 4},
                   {1, 4, 3, 2}},
        MirrorCase{
            "Wedge",
            ElemType_Wedge,
            {{0, 0, 0}, {1.1, 0.1, 0.05}, {0.1, 0.9, -0.1}, {0.05, 0, 1}, {1, 0.1, 1.2}, {0, 1.1, 0.9}},
            {1, 2, 3, 4, 5, 6},
            {1, 3, 2, 4, 6, 5}},
        MirrorCase{"Hexahedron",
                   ElemType_Hex,
                   {{0, 0, 0},
                    {1.1, 0.1, 0.05},
                    {1.0, 0.9, -0.1},
                    {-0.1, 1.2, 0.1},
                    {0.05, 0, 1},
                    {1, 0.1, 1.2},
                    {1.1, 1.05, 0.9},
                    {0, 0.95, 1.1}},
                   {1, 2, 3, 4, 5, 6, 7, 8},
                   {1, 4, 3, 2, 5, 8, 7, 6}}),
    [](const ::testing::TestParamInfo<MirrorCase>& info) { return std::string(info.param.name); });

}  // namespace
