// The host search of the bar set-up (BarHostSearch) against the search on the face records
// (Bar_Find_Host_Element, Bar_Host_Weights): the same host and the same weights to the bit for
// points inside, on shared faces, edges and nodes, on outer faces and outside, in hexahedra and
// tetrahedra, without forming a face record; the kept planes follow a moved node and renewed
// records; and the weights at a node and along an edge are the trilinear ones.
#include "kernel/bars/bar_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../core/kernel_fixture.h"
#include "../mesh_builder.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/mesh_generators.h"

namespace {

struct Point {
    const char* name;
    double x[3];
};

// In a 2 x 2 x 2 box of unit elements from the origin.
const Point Points[] = {
    {"inside", {0.3, 0.4, 0.6}},      {"shared face", {1.0, 0.4, 0.6}},
    {"shared edge", {1.0, 1.0, 0.3}}, {"shared node", {1.0, 1.0, 1.0}},
    {"outer face", {2.0, 0.3, 0.6}},  {"within the tolerance", {2.00005, 0.3, 0.6}},
    {"outside", {2.5, 0.5, 0.5}},     {"box corner", {0.0, 0.0, 0.0}},
};

struct Found {
    int32_t host;
    double ratio[8];
};

bool Any_Face_Record() {
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int32_t f = 0; f < e->TotalFace; ++f)
            if (e->Faces[f].Has_Cold()) return true;
    return false;
}

Found By_Set_Up(const double p[3]) {
    BarHostSearch& search = Bar_Setup_Search();
    BarNode node;
    std::memcpy(node.Coord, p, sizeof node.Coord);
    node.RelaElem = search.Find_Host(p, 1e-4);
    search.Host_Weights(node);
    Found out{node.RelaElem, {}};
    std::memcpy(out.ratio, node.ElemRatio, sizeof out.ratio);
    return out;
}

Found By_Records(const double p[3]) {
    BarNode node;
    std::memcpy(node.Coord, p, sizeof node.Coord);
    node.RelaElem = Bar_Find_Host_Element(p, 1e-4);
    Bar_Host_Weights(node);
    Found out{node.RelaElem, {}};
    std::memcpy(out.ratio, node.ElemRatio, sizeof out.ratio);
    return out;
}

void Expect_Same(const Found& a, const Found& b, const std::string& what) {
    EXPECT_EQ(a.host, b.host) << what;
    EXPECT_EQ(std::memcmp(a.ratio, b.ratio, sizeof a.ratio), 0) << what;
}

// The local index of the host's node at q, or -1.
int Local_Node_At(int32_t host, const double q[3]) {
    const BlockElement* e = Bar_Host_Element(host);
    for (int32_t i = 0; e && i < e->TotalVertex; ++i) {
        const double* c = e->Nodes[i]->Coord0;
        if (c[0] == q[0] && c[1] == q[1] && c[2] == q[2]) return i;
    }
    return -1;
}

class BarHostSearchTest : public FreshKernel, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        Bar_Forget_Host_Search();
    }
    void TearDown() override {
        Bar_Forget_Host_Search();
        FreshKernel::TearDown();
    }

    // The box (tetrahedra or hexahedra) with a model on every element and the block cell grid
    // mapped.
    void Make_Box() {
        if (GetParam()) {
            mesh_ = std::make_unique<testmesh::MeshBuilder>();
            mesh_->Tet_Box(2, 2, 2);
            mesh_->Finish();
            testmesh::MeshBuilder::Elastic(3e10, 0.25, 2500);
            Total_Block_Num = static_cast<int32_t>(Elem_Vector.size());
            ResetElemCellKernel();
        } else {
            ASSERT_EQ(GenBrick3DKernel(2, 2, 2, 2, 2, 2, 1), 0);
            for (BlockElement* e : Elem_Vector) e->Model = 1;
        }
        ASSERT_FALSE(Any_Face_Record());
    }

    std::vector<Found> Set_Up_All() {
        std::vector<Found> out;
        for (const Point& p : Points) out.push_back(By_Set_Up(p.x));
        return out;
    }
    void Expect_Records_Agree(const std::vector<Found>& setUp, const std::string& stage) {
        for (std::size_t k = 0; k < std::size(Points); ++k)
            Expect_Same(setUp[k], By_Records(Points[k].x), stage + ": " + Points[k].name);
    }

    std::unique_ptr<testmesh::MeshBuilder> mesh_;
};

TEST_P(BarHostSearchTest, SetUpFindsTheRecordHostsAndWeightsWithoutFormingRecords) {
    Make_Box();
    const std::vector<Found> first = Set_Up_All();
    EXPECT_FALSE(Any_Face_Record());
    // A second pass takes the kept planes.
    const std::vector<Found> again = Set_Up_All();
    for (std::size_t k = 0; k < std::size(Points); ++k) Expect_Same(first[k], again[k], Points[k].name);
    Expect_Records_Agree(first, "without records");
    // With the records now formed the set-up reads them.
    Expect_Records_Agree(Set_Up_All(), "with records");

    EXPECT_GT(first[0].host, 0);
    EXPECT_EQ(first[4].host, first[5].host);
    EXPECT_GT(first[5].host, 0);
    EXPECT_EQ(first[6].host, -1);
    for (const Found& f : first) {
        double sum = 0.0;
        for (double r : f.ratio) sum += r;
        if (f.host > 0) {
            EXPECT_NEAR(sum, 1.0, 1e-12);
        }
    }
    // At a node of the host its weight is 1; along an edge the two end nodes share it
    // linearly (the trilinear values there).
    const double centre[3] = {1, 1, 1}, low[3] = {1, 1, 0};
    const int at = Local_Node_At(first[3].host, centre);
    ASSERT_GE(at, 0);
    for (int m = 0; m < 8; ++m) EXPECT_NEAR(first[3].ratio[m], m == at ? 1.0 : 0.0, 1e-9) << m;
    const int top = Local_Node_At(first[2].host, centre), bottom = Local_Node_At(first[2].host, low);
    ASSERT_GE(top, 0);
    ASSERT_GE(bottom, 0);
    for (int m = 0; m < 8; ++m)
        EXPECT_NEAR(first[2].ratio[m], m == top ? 0.3 : m == bottom ? 0.7 : 0.0, 1e-9) << m;
    const double origin[3] = {0, 0, 0};
    const int corner = Local_Node_At(first[7].host, origin);
    ASSERT_GE(corner, 0);
    EXPECT_NEAR(first[7].ratio[corner], 1.0, 1e-9);
}

// The kept planes are taken anew when a node of the element moves, and read from the records
// once an element has them.
TEST_P(BarHostSearchTest, KeptPlanesFollowAMovedNodeAndRenewedRecords) {
    Make_Box();
    Set_Up_All();
    BlockNode* centre = nullptr;
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->Coord0[0] == 1 && n->Coord0[1] == 1 && n->Coord0[2] == 1) centre = n;
    ASSERT_NE(centre, nullptr);
    const double moved[3] = {1.2, 1.1, 0.95};
    for (int j = 0; j < 3; ++j) centre->Coord0[j] = centre->Coord()[j] = moved[j];
    const std::vector<Found> afterMove = Set_Up_All();
    EXPECT_FALSE(Any_Face_Record());
    EXPECT_NE(afterMove[3].host, -1);
    Expect_Records_Agree(afterMove, "moved node");

    // Current coordinates moved on and the records renewed from them.
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        for (int j = 0; j < 3; ++j) n->Coord()[j] += 0.01 * (j + 1) * n->Coord0[(j + 1) % 3];
    Renew_All_Element_Centroid_And_Faces();
    Expect_Records_Agree(Set_Up_All(), "renewed records");
}

INSTANTIATE_TEST_SUITE_P(Elements, BarHostSearchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Tetrahedra" : "Hexahedra");
                         });

}  // namespace
