// The selection step shared by the selection-based mesh operations: kinds, skipped entries, the
// sweeps' base types and node positions, and the generation numbers that refuse a selection made
// on a runtime model out of step with the store.
#include "meshing/mesh/mesh_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing_fixture.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"

using namespace GeoMesh;

namespace {

class MeshSelectionTest : public MeshingHostTest {
protected:
    void SetUp() override {
        MeshingHostTest::SetUp();
        UseMeshStore(true);
    }
    void Select(CSelections::ESelType kind, const std::vector<CNodePos>& entries) {
        CSelections sel(kind);
        for (const CNodePos& p : entries) sel.push_back(p);
        doc.m_aSelections.Add(sel);
        doc.m_iCurSel = static_cast<int>(doc.m_aSelections.size() - 1);
    }
    // Two quadrilaterals (elements 0, 1; nodes 0..5), a bar (2) and a hexahedron (3).
    void MixedStore() {
        const double o2[2] = {0, 0}, p1[3] = {0, 0, 5}, p2[3] = {1, 0, 5}, o3[3] = {0, 0, 2};
        m.GenBrick2D("q", 2, 1, 2, 1, o2);
        m.GenBar("b", p1, p2, 1);
        m.GenBrick3D("h", 1, 1, 1, 1, 1, 1, o3);
    }
    CMeshing& m = mesh;
};

TEST_F(MeshSelectionTest, EveryKindNamesWholeElementsInAscendingOrder) {
    MixedStore();
    ASSERT_EQ(m.m_vElems.size(), 4u);
    struct Case {
        CSelections::ESelType kind;
        unsigned flags;
        std::vector<CNodePos> entries;
        std::vector<int> elems;
    };
    const std::vector<Case> cases = {
        {CSelections::SEL_NODES, 0, {{3, 2}, {1, 0}, {1, 3}, {4, 0}}, {1, 3}},  // 4 is beyond the store
        {CSelections::SEL_FACES, 0, {{2, 0}, {0, 1}}, {0, 2}},
        {CSelections::SEL_ELEMS, 0, {{3, -1}, {0, -1}, {0, -1}}, {0, 3}},
        {CSelections::SEL_ELEMS, kSelectBaseTypes, {{3, -1}, {2, -1}, {0, -1}}, {0, 2}},
        {CSelections::SEL_ELEMS, kSelectBaseTypes, {{3, -1}, {0xFFFFFFFFu, -1}}, {}},
    };
    for (const Case& c : cases) {
        Select(c.kind, c.entries);
        MeshSelection s;
        EXPECT_EQ(m.SelectElements(s, c.flags), kSelected);
        EXPECT_EQ(s.elems, c.elems);
        EXPECT_TRUE(s.nodes.empty());
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MeshSelectionTest, NodePositionsFollowAscendingNodeNumbers) {
    MixedStore();
    Select(CSelections::SEL_ELEMS, {{1, -1}, {2, -1}});
    MeshSelection s;
    ASSERT_EQ(m.SelectElements(s, kSelectBaseTypes | kSelectNodes), kSelected);
    std::vector<int> expected;
    for (int n : m.m_vElems[1].nodes) expected.push_back(n);
    for (int n : m.m_vElems[2].nodes) expected.push_back(n);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(s.nodes, expected);
    ASSERT_EQ(s.local.size(), m.m_vNodes.size());
    for (std::size_t n = 0; n < s.local.size(); ++n) {
        const auto it = std::find(s.nodes.begin(), s.nodes.end(), static_cast<int>(n));
        EXPECT_EQ(s.local[n], it == s.nodes.end() ? -1 : static_cast<int>(it - s.nodes.begin()));
    }
}

TEST_F(MeshSelectionTest, OtherKindsAreRefusedAndAnEmptyStoreIsNotRead) {
    Select(CSelections::SEL_INTERFACES, {{0, -1}});
    MeshSelection s;
    EXPECT_EQ(m.SelectElements(s), kSelectEmptyStore);
    EXPECT_TRUE(host.messages.empty());
    MixedStore();
    EXPECT_EQ(m.SelectElements(s), kSelectRefused);
    EXPECT_EQ(host.messages, std::vector<std::string>{"No such selection type, please check!"});
}

TEST_F(MeshSelectionTest, ASelectionOnAModelOutOfStepIsRefused) {
    MixedStore();
    Select(CSelections::SEL_ELEMS, {{0, -1}});
    MeshSelection s;
    EXPECT_EQ(m.SelectElements(s), kSelected);
    // A store change that is not written into the model.
    m.IfMeshShowAuto = false;
    const double p1[3] = {0, 0, 9}, p2[3] = {0, 1, 9};
    m.GenBar("late", p1, p2, 1);
    EXPECT_EQ(m.SelectElements(s), kSelectRefused);
    EXPECT_TRUE(s.elems.empty());
    EXPECT_EQ(m.SetGroup("g"), -1);
    EXPECT_EQ(m.m_vElems[0].group, 0u);
    const std::string unwritten = kSelectionStoreUnwritten.english, rebuilt = kSelectionModelRebuilt.english;
    EXPECT_EQ(host.messages, std::vector<std::string>(2, unwritten));
    // An empty selection names nothing and passes.
    Select(CSelections::SEL_ELEMS, {});
    EXPECT_EQ(m.SelectElements(s), kSelected);
    // Either transfer brings the two in step again.
    Select(CSelections::SEL_ELEMS, {{0, -1}});
    m.SetMeshToHost();
    EXPECT_EQ(m.SelectElements(s), kSelected);
    EXPECT_EQ(s.elems, std::vector<int>{0});
    doc.m_dem.ReleaseElements();  // the model rebuilt by another writer
    EXPECT_EQ(m.SelectElements(s), kSelectRefused);
    EXPECT_EQ(host.messages.back(), rebuilt);
    m.GenBar("later", p1, p2, 1);  // and a store change besides
    EXPECT_EQ(m.SelectElements(s), kSelectRefused);
    EXPECT_EQ(host.messages.back(), kSelectionBothChanged.english);
    m.SetMeshToHost();
    m.m_vElems.pop_back();  // a change without a new number still differs in its counts
    EXPECT_EQ(m.SelectElements(s), kSelectRefused);
    EXPECT_EQ(host.messages.back(), unwritten);
    m.m_vElems.clear();
    m.m_vNodes.clear();
    m.IfMeshShowAuto = true;
    MixedStore();
    m.IfMeshShowAuto = false;
    output.clear();
    EXPECT_EQ(m.GetMesh(), 0);
    EXPECT_EQ(output, "");  // nothing unwritten was dropped
    EXPECT_EQ(m.SelectElements(s), kSelected);
    EXPECT_EQ(host.messages.size(), 5u);
}

// The refusal's advice works: setting the flag and merging writes the store, taking the model's
// mesh reads it (and says what unwritten changes it drops); either way the selection passes.
TEST_F(MeshSelectionTest, FollowingTheRefusalBringsStoreAndModelInStep) {
    MixedStore();
    Select(CSelections::SEL_ELEMS, {{0, -1}, {3, -1}});
    m.IfMeshShowAuto = false;
    const double o2[2] = {5, 5};
    m.GenBrick2D("late", 1, 1, 1, 1, o2);
    MeshSelection s;
    ASSERT_EQ(m.SelectElements(s), kSelectRefused);
    m.IfMeshShowAuto = true;
    EXPECT_EQ(m.SelectElements(s), kSelectRefused);  // the flag alone writes nothing
    ASSERT_EQ(m.MergeMesh(), 0);
    EXPECT_EQ(doc.m_dem.m_aElems.size(), 5u);
    EXPECT_EQ(m.SelectElements(s), kSelected);
    EXPECT_EQ(s.elems, (std::vector<int>{0, 3}));

    m.IfMeshShowAuto = false;
    m.GenBrick2D("later", 1, 1, 1, 1, o2);
    ASSERT_EQ(m.SelectElements(s), kSelectRefused);
    output.clear();
    ASSERT_EQ(m.GetMesh(), 0);
    EXPECT_EQ(output,
              "Warning! The mesh store held changes never written into the model (20 nodes, 6 elements); "
              "mesh.GetMesh has replaced them by the model's mesh (20 nodes, 5 elements).\n");
    EXPECT_EQ(m.m_vElems.size(), 5u);
    EXPECT_EQ(m.SelectElements(s), kSelected);
    EXPECT_EQ(s.elems, (std::vector<int>{0, 3}));
}

}  // namespace
