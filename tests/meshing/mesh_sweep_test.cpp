// The four sweeps, the transforms and the copies of the selected mesh against their geometry:
// counts, node positions, element volumes and areas from closed formulas, positive orientation,
// numbering, base removal and the refusals that leave the store unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/mesh/mesh_measure.h"
#include "meshing/mesh/mesh_selection.h"
#include "meshing_fixture.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"

using namespace GeoMesh;

namespace {

constexpr double kPi = 3.141592653589793;

// Every test builds a mesh by hand or with a generator, calls SelectAll to write it to the model
// and select it, runs one operation and then checks the store. The selection holds element
// indices, so SelectAll comes after the last Node or Elem call and again after each rebuild of the
// mesh.
class MeshSweepTest : public MeshingHostTest {
protected:
    // The base SetUp connects the host and the document first. Passing true also ties the store to
    // the document's model, which SelectAll needs because it writes the store there.
    void SetUp() override {
        MeshingHostTest::SetUp();
        UseMeshStore(true);
    }
    // Returns the zero-based store index that Elem expects. Numbering restarts at 0 once a test
    // clears m_vNodes, and some tests rely on that by writing node numbers out literally.
    // Coinciding positions are not merged: each call adds a node.
    int Node(double x, double y, double z) {
        MeshNode& n = m.m_vNodes.emplace_back();
        n.x = x;
        n.y = y;
        n.z = z;
        return static_cast<int>(m.m_vNodes.size() - 1);
    }
    // Group 0 must have a name before an element refers to it, so the first call on a store
    // without groups adds one. Clearing only nodes and elements keeps that name, and later calls
    // then add no second one.
    void Elem(int type, std::initializer_list<int> nodes, std::uint64_t group = 0) {
        if (m.m_vGroupNames.empty()) m.m_vGroupNames.push_back("base");
        m.AddElem(type, group, nodes);
    }
    // The store written into the model, then every element (or the listed ones) selected.
    void SelectAll(std::vector<int> elems = {}) {
        // Node and Elem edit the store directly, so the model knows nothing of the new mesh yet.
        // Without this write the sweep would be refused, as the last test of the file shows.
        m.MarkChanged();
        m.SetMeshToHost();
        // An empty list stands for all elements, so this helper cannot make an empty selection on
        // a mesh that has elements.
        if (elems.empty())
            for (std::size_t e = 0; e < m.m_vElems.size(); ++e) elems.push_back(static_cast<int>(e));
        CSelections sel(CSelections::SEL_ELEMS);
        for (int e : elems) sel.push_back(CNodePos(static_cast<std::uint32_t>(e), -1));
        doc.m_aSelections.Add(sel);
        // The new selection is appended and made current. Those of earlier calls stay in the list,
        // but the index no longer points at them.
        doc.m_iCurSel = static_cast<int>(doc.m_aSelections.size() - 1);
    }
    // Covers the half-open range from `from` to `to`. Type and positive orientation are checked
    // per element, so an inverted element cannot hide behind a correct total, and callers that
    // ignore the returned sum still get these checks.
    double Sum(std::size_t from, std::size_t to, int type) const {
        double total = 0;
        for (std::size_t e = from; e < to; ++e) {
            EXPECT_EQ(m.m_vElems[e].type, type) << e;
            const double v = StoreElemSignedMeasure(static_cast<int>(e));
            EXPECT_GT(v, 0) << "element " << e;
            total += v;
        }
        return total;
    }
    // Area of a planar quadrilateral in any plane.
    double QuadArea(int e) const {
        double3 p[4];
        for (int k = 0; k < 4; ++k) {
            const MeshNode& n = m.m_vNodes[m.m_vElems[e].nodes[k]];
            p[k] = {n.x, n.y, n.z};
        }
        // The length of the area vector does not depend on how the face is tilted, but it carries
        // no sign either: this gives the size of a face and says nothing about its orientation.
        const double3 a = ElemAreaVector(ELEM_QUAD, p);
        return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    }
    // A tolerance of 0 demands exact equality. It is used where the expected coordinates can be
    // reached without rounding.
    void Near(int node, double x, double y, double z, double tol) const {
        const MeshNode& n = m.m_vNodes[node];
        EXPECT_NEAR(n.x, x, tol) << node;
        EXPECT_NEAR(n.y, y, tol) << node;
        EXPECT_NEAR(n.z, z, tol) << node;
    }
    // Unit square in z = 0, counter-clockwise from +z, as one quadrilateral.
    void UnitQuad(double z0 = 0, double z1 = 0, double z2 = 0, double z3 = 0) {
        // The four heights lift the corners one by one. Heights 0, 1, 2, 1 still give a plane, z =
        // x + y, while lifting a single corner does not.
        const int a = Node(0, 0, z0), b = Node(1, 0, z1), c = Node(1, 1, z2), d = Node(0, 1, z3);
        Elem(ELEM_QUAD, {a, b, c, d});
    }
    // A second name for the fixture's store, which is itself a reference to the one from
    // MeshStore(). Assigning to m therefore replaces the contents of that shared store.
    CMeshing& m = mesh;
};

TEST_F(MeshSweepTest, ExtrudeStacksLayersAndTurnsInvertedColumnsPositive) {
    const int a = Node(0, 0, 0), b = Node(1, 0, 0);
    Elem(ELEM_BAR, {a, b});
    SelectAll();
    // The vector is the whole extrusion, not the step of one layer: 3 split over 3 layers puts
    // layer L at z = L. Layer L's copies of the bar's two nodes get the numbers 2L and 2L + 1.
    ASSERT_EQ(m.ExtrudeMesh(0, 0, 3, 3, false), 0);
    ASSERT_EQ(m.m_vNodes.size(), 8u);
    ASSERT_EQ(m.m_vElems.size(), 4u);
    for (int L = 1; L <= 3; ++L) {
        Near(2 * L, 0, 0, L, 0);
        Near(2 * L + 1, 1, 0, L, 0);
    }
    // The upper edge is listed backwards so that the outline runs around the face: 0 to 1 below,
    // then 3 to 2 above. The order 0, 1, 2, 3 would make the sides cross.
    EXPECT_EQ(m.m_vElems[1].nodes, (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(m.m_vElems[3].nodes, (std::vector<int>{4, 5, 7, 6}));

    // A fresh store also loses its links to the host, the document and the model, so the three are
    // set again before the next SelectAll.
    m = CMeshing();
    m.m_pCommon = &common;
    m.m_pDoc = &doc;
    m.m_pModel = &doc.m_dem;
    // Two quadrilaterals sharing an edge, extruded downwards: the hexahedra come out inverted in
    // the base's order and are turned positive; shared nodes are copied once per layer.
    UnitQuad();
    const int e = Node(2, 0, 0), f = Node(2, 1, 0);
    Elem(ELEM_QUAD, {1, e, f, 2});
    // This node has number 6 and belongs only to the mass point, which is not extruded. It gets no
    // copies: the 12 new nodes are the 6 quadrilateral nodes times 2 layers.
    const int solidNode = Node(5, 5, 5);
    Elem(ELEM_MASS_POINT, {solidNode});
    SelectAll();
    m.SetTag("first");
    m.SetTag("later");
    ASSERT_EQ(m.ExtrudeMesh(0, 0, -2, 2, true), 0);
    EXPECT_EQ(m.m_vNodes.size(), 7u + 12u);
    ASSERT_EQ(m.m_vElems.size(), 1u + 4u);  // the two bases removed, the mass point kept first
    EXPECT_EQ(m.m_vElems[0].type, ELEM_MASS_POINT);
    // Two unit squares over a height of 2 give the volume 4, spread over four hexahedra. The
    // downward direction must not show in the sign.
    EXPECT_NEAR(Sum(1, 5, ELEM_HEX), 4.0, 1e-14);
    EXPECT_EQ(m.m_vElems[1].tag, 1u);
    EXPECT_EQ(m.m_vElems[1].group, 0u);
    // The base 0, 1, 2, 3 is read the other way round from the same start, giving 0, 3, 2, 1. The
    // first layer's copies start at 7, after the seven existing nodes, so the same order there is
    // 7, 10, 9, 8.
    EXPECT_EQ(m.m_vElems[1].nodes, (std::vector<int>{0, 3, 2, 1, 7, 10, 9, 8}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MeshSweepTest, RotationalSweepsMatchTheirPolygonalVolumes) {
    // A quadrilateral with an edge on the axis, a full turn in 12 steps: 12 wedges.
    UnitQuad();
    // Folds the square up into the plane y = 0: nodes 0 and 3 now lie on the z axis, nodes 1 and 2
    // at radius 1.
    m.m_vNodes[2].y = 0, m.m_vNodes[2].z = 1;
    m.m_vNodes[3].y = 0, m.m_vNodes[3].z = 1;
    SelectAll();
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 1};
    ASSERT_EQ(m.RotaExtrudeMesh(p1, p2, 360, 12, false), 0);
    // Nodes on the axis are not copied. The other two get 11 copies, because the twelfth layer is
    // the base again, so the new numbers run from 4 to 25 and the last wedge may use only 24, 25
    // and base nodes.
    EXPECT_EQ(m.m_vNodes.size(), 4u + 22u);
    ASSERT_EQ(m.m_vElems.size(), 13u);
    // Each wedge has a triangular section of 1/2 sin 30 degrees = 0.25 and height 1, so twelve
    // give 3, less than the cylinder's pi.
    EXPECT_NEAR(Sum(1, 13, ELEM_WEDGE), 3.0, 1e-12);
    // The last layer closes on the base nodes.
    for (int node : m.m_vElems[12].nodes) EXPECT_TRUE(node < 4 || node >= 4 + 20) << node;

    struct Case {
        double angle;
        int steps;
        double expected;
    };
    // A quadrilateral spanning radius 1 to 2, height 1: n sectors of area 3/2 sin(angle/n).
    const std::vector<Case> cases = {{360, 36, 9.377001594014239},
                                     {-90, 3, 4.5 * std::sin(kPi / 6)},
                                     {359.9, 4, 6 * std::sin(359.9 / 4 * kPi / 180)}};
    // For -90 degrees in 3 steps the expected volume is 3 x 3/2 x sin 30 degrees = 2.25, positive
    // although the turn runs backwards. Each round rebuilds the quadrilateral because the sweep
    // removes its base.
    for (const Case& c : cases) {
        m.m_vNodes.clear();
        m.m_vElems.clear();
        const int a = Node(1, 0, 0), b = Node(2, 0, 0), d = Node(2, 0, 1), e = Node(1, 0, 1);
        Elem(ELEM_QUAD, {a, b, d, e});
        SelectAll();
        ASSERT_EQ(m.RotaExtrudeMesh(p1, p2, c.angle, c.steps, true), 0);
        // A turn within m.Tol of 360 degrees closes on the base and needs one layer of nodes
        // fewer: 36 steps make 4 + 4 x 35 = 144 nodes. An open turn of 4 steps makes 4 + 4 x 4 =
        // 20.
        const bool full = std::fabs(std::fabs(c.angle) - 360) < m.Tol;
        EXPECT_EQ(m.m_vNodes.size(), 4u + 4u * (full ? c.steps - 1 : c.steps)) << c.angle;
        EXPECT_NEAR(Sum(0, m.m_vElems.size(), ELEM_HEX), c.expected, 1e-12) << c.angle;
    }

    // A bar turned by 90 degrees in two steps.
    m.m_vNodes.clear();
    m.m_vElems.clear();
    const int a = Node(1, 0, 0), b = Node(2, 0, 0);
    Elem(ELEM_BAR, {a, b});
    SelectAll();
    ASSERT_EQ(m.RotaExtrudeMesh(p1, p2, 90, 2, false), 0);
    ASSERT_EQ(m.m_vNodes.size(), 6u);
    // Layer 2 starts at node 4, so nodes 4 and 5 are the bar's ends after the full 90 degrees, now
    // on the y axis.
    Near(4, 0, 1, 0, 1e-15);
    Near(5, 0, 2, 0, 1e-15);
    EXPECT_EQ(m.m_vElems[1].nodes, (std::vector<int>{0, 1, 3, 2}));
    // Two flat sectors between radius 1 and 2, each 3/2 sin 45 degrees, together about 2.1213.
    EXPECT_NEAR(Sum(1, 3, ELEM_QUAD), 2.1213203435596424, 1e-15);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MeshSweepTest, ElementsTouchingTheAxisBecomeLowerElements) {
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 1};
    // Triangle with one vertex on the axis: pyramids (volume of the 8-gon pyramid); with two,
    // tetrahedra sharing the axis edge; a bar from the axis: triangles.
    const int o = Node(0, 0, 0), a = Node(1, 0, 0), b = Node(1, 0, 1), top = Node(0, 0, 1);
    Elem(ELEM_TRIANGLE, {o, a, b});
    Elem(ELEM_TRIANGLE, {o, a, top});
    Elem(ELEM_BAR, {o, a});
    SelectAll();
    ASSERT_EQ(m.RotaExtrudeMesh(p1, p2, 360, 8, false), 0);
    // The three bases share their nodes. `o` and `top` lie on the axis and stay single, while `a`
    // and `b` get 7 copies each, the eighth layer being the base: 18 nodes in all.
    EXPECT_EQ(m.m_vNodes.size(), 4u + 2u * 7u);
    ASSERT_EQ(m.m_vElems.size(), 3u + 24u);
    double pyramids = 0, tets = 0, triangles = 0;
    // Starts at 3 to skip the bases, which were kept. Anything that is neither pyramid nor
    // tetrahedron is added to `triangles`, so the type check at the end of the loop is what
    // catches a wrong type there.
    for (std::size_t e = 3; e < m.m_vElems.size(); ++e) {
        const double v = StoreElemSignedMeasure(static_cast<int>(e));
        EXPECT_GT(v, 0) << e;
        const int type = m.m_vElems[e].type;
        (type == ELEM_PYRAMID ? pyramids : type == ELEM_TET ? tets : triangles) += v;
        EXPECT_TRUE(type == ELEM_PYRAMID || type == ELEM_TET || type == ELEM_TRIANGLE);
    }
    const double octagon = 4 * std::sin(kPi / 4);               // area of the unit-radius 8-gon
    EXPECT_NEAR(pyramids, octagon * 1.0 - octagon / 3, 1e-13);  // prism minus the cone above o-b
    EXPECT_NEAR(tets, octagon / 3, 1e-13);
    EXPECT_NEAR(triangles, octagon, 1e-13);
}

TEST_F(MeshSweepTest, ExtrusionWithinTheBasePlaneIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        double d[3];
        bool refused;
    };
    // One element that would be flattened is enough to refuse the whole sweep. The vector (1, 2,
    // 0) is no trouble for the bar but lies in the square's plane. The oblique vector leaves that
    // plane by only 1e-3 and must still pass.
    const Case cases[] = {
        {"in the quadrilateral's plane", {1, 2, 0}, true},
        {"along the bar", {-3, 0, 0}, true},
        {"square to both", {0, 0, 2}, false},
        {"oblique", {1, 1, 1e-3}, false},
    };
    for (const Case& c : cases) {
        m.m_vNodes.clear();
        m.m_vElems.clear();
        host.messages.clear();
        UnitQuad();
        const int a = Node(2, 0, 0), b = Node(3, 0, 0);
        Elem(ELEM_BAR, {a, b});
        SelectAll();
        const int result = m.ExtrudeMesh(c.d[0], c.d[1], c.d[2], 2, true);
        if (c.refused) {
            EXPECT_EQ(result, -1) << c.name;
            // Base removal was asked for, yet both bases and all six nodes are still there: a
            // refused sweep neither adds nor removes anything.
            EXPECT_EQ(m.m_vNodes.size(), 6u) << c.name;
            EXPECT_EQ(m.m_vElems.size(), 2u) << c.name;
            ASSERT_EQ(host.messages.size(), 1u) << c.name;
            EXPECT_NE(host.messages[0].find("Error! The extruding vector lies in the plane of element"),
                      std::string::npos)
                << c.name;
            continue;
        }
        // A hexahedron of area x height and a quadrilateral of length x height per layer.
        ASSERT_EQ(result, 0) << c.name;
        ASSERT_EQ(m.m_vElems.size(), 4u) << c.name;
        double volume = 0, area = 0;
        // Sorts the results by type, so the test does not depend on the order in which the two
        // bases are swept.
        for (int e = 0; e < 4; ++e) {
            if (m.m_vElems[e].type == ELEM_HEX) {
                const double v = StoreElemSignedMeasure(e);
                EXPECT_GT(v, 0) << c.name;
                volume += v;
            } else {
                area += QuadArea(e);
            }
        }
        const double len = std::sqrt(c.d[0] * c.d[0] + c.d[1] * c.d[1] + c.d[2] * c.d[2]);
        // The bar has length 1 along x, so only the y and z parts of the vector widen its strip.
        // For (1, 1, 1e-3) the area is about 1.0000005, while the square's volume is just 1e-3.
        const double along = std::sqrt(c.d[1] * c.d[1] + c.d[2] * c.d[2]);
        EXPECT_NEAR(volume, std::fabs(c.d[2]), 1e-12 * len) << c.name;
        EXPECT_NEAR(area, along, 1e-12 * len) << c.name;
    }
}

TEST_F(MeshSweepTest, RotationalSweepRefusalsLeaveTheStoreUnchanged) {
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 1};
    struct Case {
        std::vector<std::vector<double>> corners;
        double angle;
        int steps;
        std::string text;
    };
    // The limit applies to the size of one step: 360 / 2 is exactly 180 and already too much, and
    // -360 in one step is refused with its sign kept in the text. The third case has two opposite
    // corners on the axis, unlike the wedges above, where a whole edge lies on it.
    const std::vector<Case> cases = {
        {{{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}},
         360,
         2,
         "Error! When rotating extrudes, one step should turn by less than 180 degrees, now it turns 180 "
         "degrees."},
        {{{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}},
         -360,
         1,
         "Error! When rotating extrudes, one step should turn by less than 180 degrees, now it turns -360 "
         "degrees."},
        {{{0, 0, 0}, {1, 0, 0.5}, {0, 0, 1}, {-1, 0, 0.5}},
         90,
         3,
         "Error! When rotating extrudes a quadrilateral element, 2 nodes in axis!"},
        {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}},
         90,
         3,
         "Error! When rotating extrudes a quadrilateral element, 1 nodes in axis!"},
        // Square to the axis: every node turns within the face's plane.
        {{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}},
         90,
         3,
         "Error! Element 1 lies in a plane square to the rotating axis: the new elements would have no "
         "volume."},
    };
    // The messages are cleared each round because exactly one is expected per case. Clearing the
    // nodes makes the four corners 0 to 3 again, as the element below assumes.
    for (const Case& c : cases) {
        m.m_vNodes.clear();
        m.m_vElems.clear();
        host.messages.clear();
        for (const auto& p : c.corners) Node(p[0], p[1], p[2]);
        Elem(ELEM_QUAD, {0, 1, 2, 3});
        SelectAll();
        EXPECT_EQ(m.RotaExtrudeMesh(p1, p2, c.angle, c.steps, true), -1);
        EXPECT_EQ(m.m_vNodes.size(), 4u);
        EXPECT_EQ(m.m_vElems.size(), 1u);
        EXPECT_EQ(host.messages, std::vector<std::string>{c.text});
    }
}

TEST_F(MeshSweepTest, ProjectionEndsFlushOnThePlane) {
    UnitQuad(0, 1, 2, 1);  // z = x + y
    SelectAll();
    const double point[3] = {0, 0, 5};
    double normal[3] = {0, 0, 1};
    // Every base node covers its own distance to the plane z = 5 in 4 layers. The distances are 5,
    // 4, 3 and 4, on average 4 over a unit square, which gives the volume checked below. The last
    // layer is nodes 16 to 19.
    ASSERT_EQ(m.ProjExtrudeMesh(point, normal, 4, false), 0);
    ASSERT_EQ(m.m_vNodes.size(), 4u + 16u);
    for (int node = 16; node < 20; ++node) EXPECT_NEAR(m.m_vNodes[node].z, 5.0, 1e-15);
    EXPECT_NEAR(Sum(1, 5, ELEM_HEX), 4.0, 1e-12);

    // Base nodes numbered in order of first appearance; a node on the plane refuses the sweep.
    m.m_vNodes.clear();
    m.m_vElems.clear();
    const int a = Node(0, 0, 0), b = Node(1, 0, 0), c = Node(1, 1, 0), d = Node(0, 1, 0);
    Elem(ELEM_QUAD, {c, d, a, b});
    SelectAll();
    // The normal has length 2, yet the nodes must end at z = -1, so only its direction may count.
    double down[3] = {0, 0, -2};
    const double below[3] = {0, 0, -1};
    ASSERT_EQ(m.ProjExtrudeMesh(below, down, 1, true), 0);
    // The element lists `c` first, so its copy is node 4 and that of `d` is node 5, although `a`
    // and `b` come earlier in the store.
    Near(4, 1, 1, -1, 0);
    Near(5, 0, 1, -1, 0);
    EXPECT_NEAR(Sum(0, 1, ELEM_HEX), 1.0, 1e-15);
    m.m_vNodes.clear();
    m.m_vElems.clear();
    // Only the last corner touches the plane z = -1. Its column would have no height, and that
    // alone refuses the sweep for the whole square.
    UnitQuad(0, 0, 0, -1);
    SelectAll();
    double up[3] = {0, 0, 1};
    EXPECT_EQ(m.ProjExtrudeMesh(below, up, 2, false), -1);
    EXPECT_EQ(m.m_vNodes.size(), 4u);
    EXPECT_EQ(m.m_vElems.size(), 1u);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{
                  "Error! Node lies in the plane, couldn't execute \"ProjExtrude\" operation."});
}

TEST_F(MeshSweepTest, PathSweepFollowsStraightBentAndClosedPaths) {
    // A unit square centred on the path start, square to +x.
    auto base = [this]() {
        m.m_vNodes.clear();
        m.m_vElems.clear();
        const int a = Node(0, -0.5, -0.5), b = Node(0, 0.5, -0.5), c = Node(0, 0.5, 0.5),
                  d = Node(0, -0.5, 0.5);
        Elem(ELEM_QUAD, {a, b, c, d});
        SelectAll();
    };
    base();
    // A path of length 10 with layer size 3 gives 3 layers of 10/3 each: the size asked for is
    // adjusted so that the layers fill the path evenly.
    ASSERT_EQ(m.AdvExtrudeMesh({{0, 0, 0}, {10, 0, 0}}, 3, false, false), 0);
    ASSERT_EQ(m.m_vNodes.size(), 4u + 12u);
    for (int L = 1; L <= 3; ++L)
        for (int l = 0; l < 4; ++l) EXPECT_NEAR(m.m_vNodes[4 * L + l].x, L * 10.0 / 3, 1e-13);
    EXPECT_NEAR(Sum(1, 4, ELEM_HEX), 10.0, 1e-12);

    // L-shaped: the corner layer lies in the mitre plane through (10, 0, 0).
    base();
    ASSERT_EQ(m.AdvExtrudeMesh({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 1, true, false), 0);
    ASSERT_EQ(m.m_vNodes.size(), 4u + 4u * 20u);
    // The path arrives along +x and leaves along +y. The sum of both directions, scaled to length
    // 1, is the normal of the mitre plane.
    const double mitre[3] = {1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0};
    for (int l = 0; l < 4; ++l) {
        // Layer L starts at node 4L, so layer 10 starts at 40 and layer 20, the path's end, at 80.
        const MeshNode& n = m.m_vNodes[4 + 9 * 4 + l];  // layer 10, the end of the first segment
        EXPECT_NEAR((n.x - 10) * mitre[0] + n.y * mitre[1], 0, 1e-9) << l;
        EXPECT_NEAR(std::fabs(n.z), 0.5, 1e-9) << l;
    }
    for (int l = 0; l < 4; ++l) EXPECT_NEAR(m.m_vNodes[4 + 19 * 4 + l].y, 10, 1e-9) << l;
    EXPECT_EQ(m.m_vElems.size(), 20u);
    Sum(0, 20, ELEM_HEX);

    // A closed square path ends on the base nodes (turned first onto the closing mitre plane).
    base();
    ASSERT_EQ(m.AdvExtrudeMesh({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, 2, false, true),
              0);
    ASSERT_EQ(m.m_vElems.size(), 1u + 20u);
    // The path is 40 long, so size 2 makes 20 layers of elements, but only 19 layers of new nodes,
    // since the last one is the base.
    EXPECT_EQ(m.m_vNodes.size(), 4u + 4u * 19u);
    const MeshElem& last = m.m_vElems.back();
    for (int k = 4; k < 8; ++k) EXPECT_LT(last.nodes[k], 4) << k;
    // The path comes back along -y and sets off along +x, which add up to the normal (1, -1, 0).
    // The base nodes themselves have been moved onto that plane, so x and y must be equal there.
    for (int l = 0; l < 4; ++l) {
        const MeshNode& n = m.m_vNodes[l];
        EXPECT_NEAR(n.x * mitre[0] - n.y * mitre[1], 0, 1e-12) << l;  // base on the mitre x = -y
    }
    Sum(1, 21, ELEM_HEX);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MeshSweepTest, PathSweepRefusesPathsWithoutMitreAndTooManyLayers) {
    UnitQuad();
    SelectAll();
    struct Case {
        std::vector<double3> path;
        double size;
        std::string text;
    };
    // Going up and then straight down gives two opposite directions whose sum is zero, leaving no
    // normal for a mitre plane, whether the path overshoots its start or ends on it. The last path
    // would need 1e6 / 1e-6 = 1e12 layers.
    const std::vector<Case> cases = {
        {{{0, 0, 0}, {0, 0, 1}, {0, 0, -1}},
         0.5,
         "Error! The extrude path turns straight back at its point 2, where no mitre plane exists."},
        {{{0, 0, 0}, {0, 0, 1}, {0, 0, 0}},
         0.5,
         "Error! The extrude path turns straight back at its point 2, where no mitre plane exists."},
        {{{0, 0, 0}, {0, 0, 1e6}},
         1e-6,
         "Error! The extrude path would make more than 2147483647 layers, more than 32 bits allow."},
    };
    // The square is built once, before the loop: each case relies on the refusal before it having
    // left the store as it was.
    for (const Case& c : cases) {
        host.messages.clear();
        EXPECT_EQ(m.AdvExtrudeMesh(c.path, c.size, false, true), -1);
        EXPECT_EQ(host.messages, std::vector<std::string>{c.text});
        EXPECT_EQ(m.m_vNodes.size(), 4u);
        EXPECT_EQ(m.m_vElems.size(), 1u);
        Near(2, 1, 1, 0, 0);  // the section turn did not run
    }
}

TEST_F(MeshSweepTest, TransformsScaleTwistAndMoveTheSelectedNodes) {
    const double origin[3] = {0, 0, 0};
    m.GenBrick3D("block", 1, 1, 1, 1, 1, 1, origin);
    m.GenParticleSingle(3, "ball", 0.25, 3, 3, 3);
    SelectAll();
    const double c[3] = {0, 0, 0};
    // Doubling about the origin multiplies the block's volume by 8 and moves the ball from 3 to 6
    // on each axis. The ball's radius is not scaled.
    ASSERT_EQ(m.Zoom(c, 2), 0);
    EXPECT_NEAR(StoreElemSignedMeasure(0), 8.0, 1e-14);
    EXPECT_EQ(m.m_vElems[1].radius, 0.25);
    Near(m.m_vElems[1].nodes[0], 6, 6, 6, 0);

    // Scale 1 to 2 along the column's axis: the frustum of squares, 7/3.
    m.m_vNodes.clear();
    m.m_vElems.clear();
    const double corner[3] = {-0.5, -0.5, 0};
    m.GenBrick3D("column", 1, 1, 1, 1, 1, 4, corner);
    SelectAll();
    const double a1[3] = {0, 0, 0}, a2[3] = {0, 0, 1};
    // The scale grows evenly from 1 at the first axis point to 2 at the second. With end areas 1
    // and 4 and height 1, the volume is (1 + 2 + 4) / 3 = 7/3.
    ASSERT_EQ(m.ZoomAndTorsion(a1, a2, 1, 2, 0, 0), 0);
    EXPECT_NEAR(Sum(0, 4, ELEM_HEX), 7.0 / 3, 1e-12);
    // A twist turns the top by its angle and leaves the bottom.
    ASSERT_EQ(m.ZoomAndTorsion(a1, a2, 1, 1, 0, 90), 0);
    Near(m.m_vElems[0].nodes[0], -0.5, -0.5, 0, 1e-15);
    Near(m.m_vElems[3].nodes[4], 1, -1, 1, 1e-15);

    ASSERT_EQ(m.MoveMesh(1, 0, 0), 0);
    Near(m.m_vElems[0].nodes[0], 0.5, -0.5, 0, 1e-15);
    // The move before took the corner from (-0.5, -0.5) to (0.5, -0.5), and the same quarter turn
    // now takes it to (0.5, 0.5).
    ASSERT_EQ(m.RotaMoveMesh(a1, a2, 90), 0);
    Near(m.m_vElems[0].nodes[0], 0.5, 0.5, 0, 1e-15);
    Sum(0, 4, ELEM_HEX);
}

TEST_F(MeshSweepTest, CopiesShareTheirCommonNodesAndMirrorsArePositive) {
    const double origin[3] = {0, 0, 0};
    m.GenBrick3D("block", 1, 1, 1, 1, 1, 1, origin);
    SelectAll();
    // Here the vector is the step from one copy to the next, not the total as in ExtrudeMesh:
    // three copies of the unit block stand in a row with the original.
    ASSERT_EQ(m.CopyMesh(1, 0, 0, 3), 0);
    EXPECT_EQ(m.m_vNodes.size(), 8u + 3u * 4u);  // each copy shares its face with the one before
    EXPECT_NEAR(Sum(0, 4, ELEM_HEX), 4.0, 1e-14);
    // With merging off, the two copies along y bring all 8 of their nodes, 16 in total, although
    // neighbouring blocks touch. It is switched on again afterwards because the mirror below
    // expects shared nodes.
    m.IfMerge = false;
    SelectAll({0});
    ASSERT_EQ(m.CopyMesh(0, 1, 0, 2), 0);
    EXPECT_EQ(m.m_vNodes.size(), 20u + 16u);
    m.IfMerge = true;

    // Three turned copies of a quadrilateral about the axis keep their area and orientation.
    m.m_vNodes.clear();
    m.m_vElems.clear();
    const int a = Node(1, 0, 0), b = Node(2, 0, 0), c = Node(2, 1, 0), d = Node(1, 1, 0);
    Elem(ELEM_QUAD, {a, b, c, d});
    // Called after nodes were put into the store by hand, here and in the mirror part. The block
    // at the top, made by GenBrick3D alone, is copied without it.
    m.FormNodeArrayForSearch();
    SelectAll();
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 1};
    // The turn stays within the square's own plane, which a rotational sweep refuses, but a copy
    // only needs the turned positions: 90, 180 and 270 degrees plus the original give area 4.
    ASSERT_EQ(m.RotaCopyMesh(p1, p2, 90, 3), 0);
    EXPECT_EQ(m.m_vElems.size(), 4u);
    EXPECT_NEAR(Sum(0, 4, ELEM_QUAD), 4.0, 1e-14);

    // A mirror through the plane x = 0 of a block and a tetrahedron: equal, positive volumes;
    // nodes on the plane are shared.
    m.m_vNodes.clear();
    m.m_vElems.clear();
    m.GenBrick3D("block", 1, 2, 3, 1, 1, 1, origin);
    // `t0` sits on a corner of the block but is a node of its own, and their two mirror images
    // stay separate as well. That is why the count below is 4 new nodes for the block, whose other
    // four lie on the plane, plus 4 for the tetrahedron.
    const int t0 = Node(1, 0, 0), t1 = Node(2, 0, 0), t2 = Node(1, 1, 0), t3 = Node(1, 0, 1);
    Elem(ELEM_TET, {t0, t1, t2, t3});
    m.FormNodeArrayForSearch();
    SelectAll();
    const double q1[3] = {0, 0, 0}, q2[3] = {0, 1, 0}, q3[3] = {0, 0, 1};
    const std::size_t nodes = m.m_vNodes.size();
    ASSERT_EQ(m.MirrorMesh(q1, q2, q3), 0);
    ASSERT_EQ(m.m_vElems.size(), 4u);
    EXPECT_EQ(m.m_vNodes.size(), nodes + 4u + 4u);
    // A reflection reverses the handedness of an element, so the node order has to change for the
    // images to measure positive. Elements 2 and 3 are the images of 0 and 1.
    EXPECT_NEAR(StoreElemSignedMeasure(2), StoreElemSignedMeasure(0), 1e-14);
    EXPECT_NEAR(StoreElemSignedMeasure(3), StoreElemSignedMeasure(1), 1e-14);
    EXPECT_NEAR(StoreElemSignedMeasure(2), 6.0, 1e-14);
    EXPECT_GT(StoreElemSignedMeasure(3), 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MeshSweepTest, ASweepOnAModelOutOfStepIsRefused) {
    UnitQuad();
    SelectAll();
    // With this off, the operation changes only the store. The first sweep removes its base, so
    // element 0 becomes a hexahedron in the store while the model still holds the square.
    m.IfMeshShowAuto = false;
    ASSERT_EQ(m.ExtrudeMesh(0, 0, 1, 1, true), 0);  // the store renumbers; the model does not
    EXPECT_EQ(m.ExtrudeMesh(0, 0, 1, 1, false), -1);
    // Moving would change no numbering, yet it is refused too, since the selection refers to
    // elements of the outdated model. The two refusals account for the two equal messages expected
    // below.
    EXPECT_EQ(m.MoveMesh(1, 0, 0), -1);
    EXPECT_EQ(m.m_vElems.size(), 1u);
    EXPECT_EQ(m.m_vElems[0].type, ELEM_HEX);
    EXPECT_EQ(host.messages, std::vector<std::string>(2, kSelectionStoreUnwritten.english));
}

}  // namespace
