// The mesh store: settings, node merging through the search grid, the generators against their
// geometry (counts, radii, angles, signed measures), the point-cloud surface against closed-form
// interpolation values, the surface-grid file, and the transfer to and from the runtime model.
#include "meshing/mesh/mesh_store.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <string>

#include "meshing/geometry/geo_model.h"
#include "meshing/mesh/mesh_measure.h"
#include "meshing/mesh/pyramid.h"
#include "meshing/mesh/surf_mesh.h"
#include "meshing_fixture.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/model/random.h"
#include "runtime/model/surface_grid_file.h"
#include "tovrix/kernel_common.h"

using namespace GeoMesh;

namespace {

constexpr double kPi = 3.141592653589793;

// Each test gets a new fixture, so the store, the runtime model, the collected messages and the
// output text start afresh. The base SetUp must run before the store is switched on.
class MeshStoreTest : public MeshingHostTest {
protected:
    void SetUp() override {
        MeshingHostTest::SetUp();
        UseMeshStore(true);
    }
    // Measures in the xy plane and ignores z, so it suits figures whose axis is parallel to z. The
    // centre defaults to the origin.
    double Radius(int node, double cx = 0, double cy = 0) const {
        const MeshNode& n = m.m_vNodes[node];
        return std::hypot(n.x - cx, n.y - cy);
    }
    std::string TempPath(const std::string& name) const { return ::testing::TempDir() + name; }
    CMeshing& m = mesh;
};

TEST_F(MeshStoreTest, SettingsKeepTheirRangesAndRefusalTexts) {
    double v = 0;
    EXPECT_EQ(m.SetValue("Tol", 0, 1), 0);
    EXPECT_EQ(m.SetValue("Size", 0, 1), 0);
    // Names are case sensitive: "Tol" was accepted above and "tol" is not.
    EXPECT_EQ(m.SetValue("tol", 1, 1), -1);
    // A fractional value for an integer setting is truncated, not rounded: 5.9 is stored as 5,
    // which is in the list of permitted algorithms. The 3 tried next is not in that list and is
    // refused.
    EXPECT_EQ(m.SetValue("MeshType2D", 5.9, 1), 0);
    EXPECT_EQ(m.MeshType2D, 5);
    EXPECT_EQ(m.SetValue("MeshType2D", 3, 1), -1);
    EXPECT_EQ(m.SetValue("MeshType3D", 2, 1), -1);
    EXPECT_EQ(m.SetValue("MassPointSize", 0, 1), -1);
    EXPECT_EQ(m.SetValue("Tol", -1, 1), -1);
    // A switch keeps only on or off. The 7 is accepted, but reading it back gives 1.
    EXPECT_EQ(m.SetValue("IfMerge", 7, 1), 0);
    EXPECT_EQ(m.GetValue("IfMerge", v, 1), 0);
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(m.GetValue("Nope", v, 1), -1);
    const std::vector<std::string> expected = {
        "Error! \"tol\" isn't valid!",
        "2D mesh algorithm could only be (1=MeshAdapt, 2=Automatic, 5=Delaunay, 6=Frontal, 7=bamg, "
        "8=delquad)",
        "3D mesh algorithm (1=Delaunay, 4=Frontal, 5=Frontal Delaunay, 6=Frontal Hex, 7=MMG3D)",
        "Mass point size should be larger than 0.",
        "Error! The value of \"Tol\" should be larger than 0! Now the value is -1.000000",
        "Error! \"Nope\" isn't valid!",
    };
    // Compares the whole list, so it also proves that the accepted calls said nothing and that
    // each refused call added exactly one message, in call order.
    EXPECT_EQ(host.messages, expected);
    EXPECT_EQ(CMeshing::GetElemFaceNodeLocalID(8, 0, 3), -1);
    EXPECT_EQ(CMeshing::GetElemFaceNum(4), -1);
    EXPECT_EQ(CMeshing::GetElemFaceNum(10), 6);
    m.SetTag("a");
    m.SetTag("b");
    // Setting a tag that already exists makes it current again at its old index. The list stays at
    // two names and the current index goes back from 1 to 0.
    m.SetTag("a");
    EXPECT_EQ(m.m_vTagNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m.m_iCurTag, 0u);
}

TEST_F(MeshStoreTest, SetGroupTakesTheCurrentSelection) {
    const double o[2] = {0, 0};
    m.GenBrick2D("base", 2, 1, 2, 1, o);
    // Without a selection the call succeeds but does nothing, and the name "none" is not
    // registered.
    EXPECT_EQ(m.SetGroup("none"), 0);
    EXPECT_EQ(m.m_vGroupNames, std::vector<std::string>{"base"});
    CSelections sel(CSelections::SEL_ELEMS);
    sel.push_back(CNodePos(1, -1));
    sel.push_back(CNodePos(7, -1));  // beyond the mesh: skipped
    doc.m_aSelections.Add(sel);
    doc.m_iCurSel = static_cast<int>(doc.m_aSelections.size() - 1);
    EXPECT_EQ(m.SetGroup("picked"), 0);
    EXPECT_EQ(m.m_vElems[0].group, 0u);
    EXPECT_EQ(m.m_vElems[1].group, 1u);
    EXPECT_EQ(doc.m_dem.m_aGroups.size(), 2u);
    EXPECT_EQ(doc.m_dem.m_aGroups[1].m_strName, "picked");
    // Numbering differs between the two sides. The group at index 1 carries the one-based id 2,
    // while the element's own m_iGroup holds the zero-based index 1.
    EXPECT_EQ(doc.m_dem.m_aGroups[1].m_iId, 2);
    EXPECT_EQ(static_cast<DemV::CElem*>(doc.m_dem.m_aElems[1])->m_iGroup, 1);
    // Changes the kind of the selection that is already current, so only the kind can cause the
    // refusal. The refused call still leaves its name in the group list, as the last check shows.
    doc.m_aSelections.back().m_eType = CSelections::SEL_INTERFACES;
    EXPECT_EQ(m.SetGroup("other"), -1);
    EXPECT_EQ(host.messages, std::vector<std::string>{"No such selection type, please check!"});
    EXPECT_EQ(m.m_vGroupNames.back(), "other");
}

TEST_F(MeshStoreTest, GradedSplitGrowsGeometrically) {
    // With ratio 2 the four parts are 1, 2, 4 and 8 fifteenths of the length, so the division
    // points lie at 1/15, 3/15, 7/15 and 1.
    const double expected[] = {0, 1.0 / 15, 1.0 / 5, 7.0 / 15, 1};
    for (int i = 0; i <= 4; ++i) EXPECT_NEAR(GradedDistance(1, 4, 2, i), expected[i], 1e-15);
    EXPECT_NEAR(GradedDistance(3, 2, 2, 1), 1.0, 1e-15);
    // A ratio this close to 1 must fall back to the even split. The geometric formula would divide
    // two differences near zero and lose most of its digits, whereas the check asks for exactly
    // 0.25.
    EXPECT_EQ(GradedDistance(1, 4, 1 + 1e-13, 1), 0.25);
}

TEST_F(MeshStoreTest, BricksHaveUnitVolumesAndMergeSharedColumns) {
    const double origin[3] = {0, 0, 0};
    m.GenBrick3D("g", 2, 3, 4, 2, 3, 4, origin);
    // Nodes are one more than the divisions along each axis: 3 * 4 * 5 = 60. The sides equal the
    // division counts, so each of the 24 cells is a unit cube.
    ASSERT_EQ(m.m_vNodes.size(), 60u);
    ASSERT_EQ(m.m_vElems.size(), 24u);
    for (int e = 0; e < 24; ++e) EXPECT_NEAR(StoreElemSignedMeasure(e), 1.0, 1e-14);
    EXPECT_NE(output.find("The model own 60 nodes and 24 elements\n"), std::string::npos);
    EXPECT_NE(output.find("The number of each type of element:\t24 hexahedral elements\t\n"),
              std::string::npos);

    for (int merge : {1, 0}) {
        m.Clear();
        m.IfMerge = merge;
        const double o1[2] = {0, 0}, o2[2] = {2, 0};
        m.GenBrick2D("a", 2, 2, 2, 2, o1);
        m.GenBrick2D("a", 2, 2, 2, 2, o2);
        // Each patch has 3 * 3 = 9 nodes, and the two touch along the column x = 2. Merging shares
        // its three nodes, 18 - 3 = 15; with merging off both copies stay.
        EXPECT_EQ(m.m_vNodes.size(), merge ? 15u : 18u);
        for (int e = 0; e < 8; ++e) EXPECT_NEAR(StoreElemSignedMeasure(e), 1.0, 1e-14);
    }
}

TEST_F(MeshStoreTest, AnnulusAndHollowCylinderArePositiveAndExact) {
    // The area of the 64-gon annulus between radii 1 and 2: 3 * 32 sin(pi / 32).
    const double area = 96 * std::sin(kPi / 32);
    EXPECT_NEAR(area, 9.409645471637818, 1e-14);
    double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, deg[2] = {0, 360};
    ASSERT_EQ(m.GenCircle("g", 1, 2, 1, 64, centre, normal, deg), 0);
    // Two rings of 64 nodes. The rays at 0 and 360 degrees are the same and share their nodes; an
    // unclosed ring would give 2 * 65 = 130.
    ASSERT_EQ(m.m_vNodes.size(), 128u);
    for (int i = 0; i < 128; ++i) {
        const double r = Radius(i);
        EXPECT_TRUE(std::fabs(r - 1) < 1e-12 || std::fabs(r - 2) < 1e-12) << i;
    }
    double sum = 0;
    for (int e = 0; e < 64; ++e) {
        const double a = StoreElemSignedMeasure(e);
        EXPECT_GT(a, 0);
        sum += a;
    }
    EXPECT_NEAR(sum, area, 1e-12 * area);

    m.Clear();
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 1};
    double deg2[2] = {0, 360};
    ASSERT_EQ(m.GenCylinder("g", 1, 2, p1, p2, 1, 64, 1, deg2), 0);
    // Two layers of 128 nodes, each with the inner ring first (0 to 63) and then the outer ring
    // (64 to 127). A node in the second layer is therefore its lower neighbour plus 128, which
    // explains the node list checked at the end. As the height is 1, the volume equals the annulus
    // area.
    ASSERT_EQ(m.m_vNodes.size(), 256u);
    ASSERT_EQ(m.m_vElems.size(), 64u);
    sum = 0;
    for (int e = 0; e < 64; ++e) {
        const double v = StoreElemSignedMeasure(e);
        EXPECT_GT(v, 0);
        sum += v;
    }
    EXPECT_NEAR(sum, area, 1e-12 * area);
    // The first hexahedron runs inner, outer, outer next, inner next.
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{0, 64, 65, 1, 128, 192, 193, 129}));
}

TEST_F(MeshStoreTest, DiscsSectorsAndSolidCylindersKeepOneSign) {
    // The cases cover a full ring, a full disc without a hole, a ring with its angles given
    // backwards, a half disc whose normal points down and isn't of unit length, and a partial ring
    // about an oblique normal. Orientation must follow the normal in all of them, not the order of
    // the angles.
    struct Case {
        double radIn, deg1, deg2;
        double normal[3];
    } cases[] = {
        {1, 0, 360, {0, 0, 1}},  {0, 0, 360, {0, 0, 1}},    {1, 360, 0, {0, 0, 1}},
        {0, 0, 180, {0, 0, -2}}, {0.5, -90, 45, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        m.Clear();
        double centre[3] = {1, 2, 3}, n[3] = {c.normal[0], c.normal[1], c.normal[2]},
               deg[2] = {c.deg1, c.deg2};
        ASSERT_EQ(m.GenCircle("g", c.radIn, 2, 3, 8, centre, n, deg), 0);
        for (std::size_t e = 0; e < m.m_vElems.size(); ++e) {
            double3 p[4];
            for (std::size_t k = 0; k < m.m_vElems[e].nodes.size(); ++k) {
                const MeshNode& q = m.m_vNodes[m.m_vElems[e].nodes[k]];
                p[k] = {q.x, q.y, q.z};
            }
            const double3 a = ElemAreaVector(m.m_vElems[e].type, p);
            // Only the sign of the dot product matters, so the normal needs no scaling to unit
            // length. A negative value would mean that the element is wound against the requested
            // normal.
            EXPECT_GT(a.x * n[0] + a.y * n[1] + a.z * n[2], 0)
                << c.radIn << " " << c.deg1 << " element " << e;
        }
        m.Clear();
        // The normal is reused as the far end of the axis, so the cylinder's height is the length
        // of that vector.
        const double p1[3] = {0, 0, 0}, p2[3] = {c.normal[0], c.normal[1], c.normal[2]};
        double deg2[2] = {c.deg1, c.deg2};
        ASSERT_EQ(m.GenCylinder("g", c.radIn, 2, p1, p2, 2, 8, 2, deg2), 0);
        for (std::size_t e = 0; e < m.m_vElems.size(); ++e)
            EXPECT_GT(StoreElemSignedMeasure(static_cast<int>(e)), 0) << c.radIn << " element " << e;
    }
    m.Clear();
    double centre[3] = {0, 0, 0}, n[3] = {0, 0, 1}, deg[2] = {0, 360};
    // A ring of no width and a disc of no radius are refused, and so is the cylinder below whose
    // end points coincide and give no axis. None of these may leave nodes or a group name behind.
    EXPECT_EQ(m.GenCircle("g", 2, 2, 1, 4, centre, n, deg), -1);
    EXPECT_EQ(m.GenCircle("g", 0, 0, 1, 4, centre, n, deg), -1);
    EXPECT_TRUE(m.m_vNodes.empty());
    const double p[3] = {1, 1, 1};
    double d2[2] = {0, 360};
    EXPECT_EQ(m.GenCylinder("g", 0, 1, p, p, 1, 4, 1, d2), -1);
    EXPECT_TRUE(m.m_vGroupNames.empty());
}

TEST_F(MeshStoreTest, MappedShapesFollowTheirCornersAndRefuseZeroLengths) {
    const double3 square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.GenQuad("g", square, 1, 1, 1, 1);
    // Corners are given round the square, but nodes are numbered row by row. The third corner (1,
    // 1) is therefore node 3 and the fourth is node 2, and the element lists them as 0, 1, 3, 2 to
    // keep going round.
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{0, 1, 3, 2}));
    m.Clear();
    const double3 tri[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    m.GenTri("g", tri, 1, 2, 1, 1);
    // Two rows of two nodes and the single apex make 5. The strip at the base is a quadrilateral,
    // and the strip that ends in the apex is a triangle.
    EXPECT_EQ(m.m_vNodes.size(), 5u);
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(m.m_vElems[1].nodes, (std::vector<int>{2, 3, 4}));
    m.Clear();
    // Corners given upside down still give positive hexahedra.
    const double3 cube[8] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
                             {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.GenHex("g", cube, 2, 2, 2, 2, 1, 1);
    for (int e = 0; e < 8; ++e) EXPECT_GT(StoreElemSignedMeasure(e), 0);
    m.Clear();
    // The first two corners coincide, so one side has no length. The call must fail before it
    // stores a node or registers the group.
    const double3 flat[4] = {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(m.GenQuad("g", flat, 2, 2, 1, 1), -1);
    EXPECT_TRUE(m.m_vNodes.empty());
    EXPECT_TRUE(m.m_vGroupNames.empty());
}

TEST_F(MeshStoreTest, QuarterAnnulusLoopLiesOnRadiiAndAngles) {
    CGeoModel& geo = GeoModel();
    geo.ResetToLoadState();
    const int o = geo.GenPoint(0, 0, 0, 1), a1 = geo.GenPoint(1, 0, 0, 1), a2 = geo.GenPoint(2, 0, 0, 1),
              b1 = geo.GenPoint(0, 1, 0, 1), b2 = geo.GenPoint(0, 2, 0, 1);
    // The curves are made head to tail, a1 to b1, b1 to b2, b2 to a2 and a2 to a1, so that they
    // close. The middle argument of each arc is its centre.
    const int inner = geo.GenArc(a1, o, b1), right = geo.GenLine(b1, b2), outer = geo.GenArc(b2, o, a2),
              bottom = geo.GenLine(a2, a1);
    const int loop = geo.GenLineLoop({inner, right, outer, bottom});
    ASSERT_GE(loop, 1);
    ASSERT_EQ(m.GenParaMesh2D("g", loop, 8, 4, 1, 1, {1, 1, 1, 1}), 0);
    ASSERT_EQ(m.m_vNodes.size(), 45u);
    for (std::size_t i = 0; i < m.m_vNodes.size(); ++i) {
        const double r = Radius(static_cast<int>(i));
        // Four divisions between radii 1 and 2 put each node at a multiple of 0.25, and eight
        // divisions of 90 degrees put it at a multiple of 11.25 degrees. Rounding to the nearest
        // multiple checks this without relying on the node order.
        EXPECT_NEAR(std::round(r * 4) / 4, r, 1e-12);
        const double deg = std::atan2(m.m_vNodes[i].y, m.m_vNodes[i].x) * 180 / kPi;
        EXPECT_NEAR(std::round(deg / 11.25) * 11.25, deg, 1e-12);
    }
    // Both lists still add up to four, the number of curves in the loop, so a check of the sum
    // alone would let them through. Both calls must fail.
    EXPECT_EQ(m.GenParaMesh2D("g", loop, 8, 4, 1, 1, {2, 1, 2, -1}), -1);
    EXPECT_EQ(m.GenParaMesh2D("g", loop, 1, 4, 1, 1, {2, 1, 1, 0}), -1);
}

TEST_F(MeshStoreTest, SearchGridMergesWithinTolAndStaysBounded) {
    m.Tol = 1e-3;
    const double o[3] = {0, 0, 0};
    m.GenBrick3D("g", 1, 1, 1, 1, 1, 1, o);
    // Node 1 is the corner (1, 0, 0). A probe slightly less than Tol away finds it, and one a full
    // Tol away does not.
    EXPECT_EQ(m.CheckCommonNode(1 - 0.999e-3, 0, 0), 1);
    EXPECT_EQ(m.CheckCommonNode(1 - 1e-3, 0, 0), -1);
    EXPECT_EQ(m.CheckCommonNode(5, 5, 5), -1);
    // One bar ten thousand times longer than the grid spacing: the cells stay about one per node.
    m.Clear();
    m.Tol = 1e-6;
    const double origin[2] = {0, 0};
    m.GenBrick2D("g", 1, 1, 100, 100, origin);
    const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
    m.GenBar("b", a, b, 1);
    // The leading 1LL makes the product 64-bit, so a grid that grew out of bounds would fail the
    // next check instead of overflowing.
    const long long cells = 1LL * m.m_iCells[0] * m.m_iCells[1] * m.m_iCells[2];
    EXPECT_LE(cells, 2 * static_cast<long long>(m.m_vNodes.size()));
    std::size_t largest = 0;
    for (const auto& bucket : m.m_vBuckets) largest = std::max(largest, bucket.size());
    // The square fills only a hundredth of the box along x, so its nodes crowd into few cells. The
    // limit allows for that but rules out a search that scans most of the 10201 nodes.
    EXPECT_LE(largest, 300u);
    EXPECT_EQ(m.CheckCommonNode(0.5, 0.5, 0), 50 * 101 + 50);
    EXPECT_EQ(m.CheckCommonNode(100, 0, 0), static_cast<int>(m.m_vNodes.size() - 1));
    m.Clear();
    EXPECT_EQ(m.CheckCommonNode(0, 0, 0), -1);
}

TEST_F(MeshStoreTest, ParticlesOnCirclesLinesAndAtRandom) {
    const double centre[3] = {0, 0, 0}, normal[3] = {1, 0, 0};
    m.GenCircularParticle(3, "g", 4, 0.1, 1, centre, normal);
    EXPECT_NEAR(m.m_vNodes[0].x, 0, 1e-15);
    EXPECT_NEAR(m.m_vNodes[0].y, 0, 1e-15);
    EXPECT_NEAR(m.m_vNodes[0].z, -1, 1e-15);
    for (const MeshNode& n : m.m_vNodes) EXPECT_NEAR(n.x, 0, 1e-15);
    m.Clear();
    const double p1[3] = {1, 2, 3}, p2[3] = {4, 5, 6};
    m.GenParticleLine(2, "g", 1, 0.1, p1, p2);
    // With a single particle there is no spacing to compute, and dividing by the count less one
    // would divide by zero. The particle stands exactly on the first point.
    ASSERT_EQ(m.m_vNodes.size(), 1u);
    EXPECT_EQ(m.m_vNodes[0].x, 1);
    EXPECT_EQ(m.m_vElems[0].type, ELEM_PARTICLE_2D);
    m.Clear();
    const double xr[2] = {0, 1}, yr[2] = {0, 1}, zr[2] = {0, 1};
    // A spread of 0 makes each radius exactly the mean, so the radii can be compared without a
    // tolerance.
    m.GenRandomParticleByCoord(200, 3, "g", "normal", 0.5, 0, xr, yr, zr);
    ASSERT_EQ(m.m_vElems.size(), 200u);
    for (const MeshElem& e : m.m_vElems) EXPECT_EQ(e.radius, 0.5);
    for (const MeshNode& n : m.m_vNodes)
        for (double c : {n.x, n.y, n.z}) {
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 1);
            // Coordinates come from a random number with steps of 1/32767 over the range, so each
            // one times 32767 must be whole.
            EXPECT_NEAR(c * 32767, std::round(c * 32767), 1e-9);
        }
    // Patterns that can never give a positive radius, and unknown names, are refused at once.
    const struct {
        const char* pattern;
        double p1, p2;
    } bad[] = {
        {"uniform", 0, -1}, {"normal", -1, 0.1}, {"weibull", 2, 0}, {"weibull", 0, 1}, {"Uniform", 1, 2}};
    for (const auto& b : bad) {
        m.Clear();
        EXPECT_EQ(m.GenRandomParticleByCoord(10, 3, "g", b.pattern, b.p1, b.p2, xr, yr, zr), -1) << b.pattern;
        EXPECT_TRUE(m.m_vElems.empty());
    }
    const double lo[2] = {0, 1};
    EXPECT_EQ(m.GenRegularParticleByCoord(3, "g", 0, lo, lo, lo), -1);
    const double zero[3] = {0, 0, 0};
    EXPECT_EQ(m.GenCircularParticle(3, "g", 4, 0.1, 1, centre, zero), -1);
}

// A host whose run-control word takes the break bit at the n-th poll.
class BreakingHost : public RecordingHost {
public:
    std::atomic<int>* RunFlags() override {
        // The bits are added with fetch_or, so others in the word survive. They are raised once,
        // at the poll whose number equals breakAt, and not again later.
        if (++polls == breakAt) flags.fetch_or(tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP);
        return &flags;
    }
    int polls = 0;
    int breakAt = 1000;
};

TEST_F(MeshStoreTest, BreakStopsRandomParticlesAndLeavesAUsableModel) {
    BreakingHost breaking;
    std::string text;
    breaking.onOutput = [&](const std::string& t) { text += t; };
    // The local host replaces the fixture's and is destroyed when the test ends, so the pointer
    // has to be put back on the last line. The checks in between are EXPECT, not ASSERT, because
    // an early return would skip that line.
    common.m_pHost = &breaking;
    const double xr[2] = {0, 1}, yr[2] = {0, 1}, zr[2] = {0, 1};
    // Being stopped is not an error: the call returns 0, and the 1000 particles made so far stay
    // in the store and reach the runtime model.
    EXPECT_EQ(m.GenRandomParticleByCoord(10000000, 3, "g", "uniform", 0.01, 0.02, xr, yr, zr), 0);
    EXPECT_EQ(m.m_vElems.size(), 1000u);
    EXPECT_TRUE(m.m_bStop);
    EXPECT_NE(text.find("Script skipped by user.\n"), std::string::npos);
    EXPECT_EQ(doc.m_dem.m_aElems.size(), 1000u);
    EXPECT_EQ(doc.m_dem.m_aElems[999]->GetType(), 6);
    common.m_pHost = &host;
}

TEST_F(MeshStoreTest, OversizedCountsAreRefusedBeforeAnythingIsMade) {
    const double o[3] = {0, 0, 0};
    EXPECT_EQ(m.GenBrick3D("g", 1, 1, 1, 100000, 100000, 100000, o), -1);
    // The element count here is 4e18, which fits a signed 64-bit integer but no 32-bit index. The
    // particle request below would need more than 1e26, beyond 64 bits as well, so its size can't
    // be found by plain integer multiplication.
    EXPECT_EQ(m.GenBrick2D("g", 1, 1, 2000000000, 2000000000, o), -1);
    const double xr[2] = {0, 1};
    EXPECT_EQ(m.GenRegularParticleByCoord(3, "g", 1e-9, xr, xr, xr), -1);
    EXPECT_TRUE(m.m_vNodes.empty());
    EXPECT_TRUE(m.m_vGroupNames.empty());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages[0].find("more than 32-bit indices or the memory"), std::string::npos);
}

TEST_F(MeshStoreTest, WedgeAndPyramidTravelToTheRuntimeModelAndBack) {
    // Seven nodes are enough for both elements, because the wedge and the pyramid share nodes 2 to
    // 5. The y values are squares, so a node that came back in the wrong place would show.
    for (int i = 0; i < 7; ++i) {
        MeshNode& n = m.m_vNodes.emplace_back();
        n.x = i;
        n.y = i * i;
        n.z = 1;
    }
    m.m_vGroupNames = {"w", "p"};
    m.SetTag("first");
    m.AddElem(ELEM_WEDGE, 0, {0, 1, 2, 3, 4, 5});
    m.SetTag("second");
    m.AddElem(ELEM_PYRAMID, 1, {2, 3, 4, 5, 6});
    // The runtime model already holds "second" at another index: tags go by name.
    doc.m_dem.AddTag("zero");
    doc.m_dem.AddTag("second");
    output.clear();
    ASSERT_EQ(m.SetMeshToHost(), 0);
    EXPECT_EQ(
        output,
        "The model own 7 nodes and 2 elements\nThe number of each type of element:\t1 wedge elements\t1 "
        "pyramid elements\t\n");
    DemV::ZOzi& model = doc.m_dem;
    ASSERT_EQ(model.m_aElems.size(), 2u);
    EXPECT_NE(dynamic_cast<DemV::CElemWedge6*>(model.m_aElems[0]), nullptr);
    auto* pyr = dynamic_cast<DemV::CUdePyra5*>(model.m_aElems[1]);
    ASSERT_NE(pyr, nullptr);
    EXPECT_EQ(model.GetTagInfo(pyr->m_iTag).m_strName, "second");
    EXPECT_EQ(model.GetTagInfo(model.m_aElems[0]->m_iTag).m_strName, "first");
    EXPECT_EQ(pyr->GetFaceVertexCount(0), 4u);
    EXPECT_EQ(pyr->GetFaceVertexCount(3), 3u);
    // Local node 4 is the apex: face 0 is the four-sided base, and edge 6 is one of those that
    // rise from it.
    EXPECT_EQ(pyr->GetEdgeNode(6, 1), 4);
    EXPECT_STREQ(DemV::CUdePyra5::m_strTypeString, "Pyr5    ");
    std::unique_ptr<DemV::CVirtualElem> made(DemV::CVirtualElem::Create(20));
    ASSERT_NE(dynamic_cast<DemV::CUdePyra5*>(made.get()), nullptr);
    EXPECT_EQ(made->GetNode()[4], 0u);

    // Keeps the store as it was before GetMesh replaces its contents, so the node lists can be
    // compared after the round trip.
    CMeshing before = m;
    // Puts "second" at index 0 here while the model holds it at index 1. Copying tag numbers
    // unchanged would mislabel the elements; only matching by name gives the results below.
    m.m_vTagNames = {"second", "other"};
    ASSERT_EQ(m.GetMesh(), 0);
    ASSERT_EQ(m.m_vElems.size(), 2u);
    EXPECT_EQ(m.m_vElems[0].type, ELEM_WEDGE);
    EXPECT_EQ(m.m_vElems[1].type, ELEM_PYRAMID);
    EXPECT_EQ(m.m_vElems[1].nodes, before.m_vElems[1].nodes);
    EXPECT_EQ(m.m_vElems[0].group, 0u);
    EXPECT_EQ(m.m_vElems[1].group, 1u);
    EXPECT_EQ(m.m_vTagNames[m.m_vElems[1].tag], "second");
    EXPECT_EQ(m.m_vTagNames[m.m_vElems[0].tag], "first");
    EXPECT_EQ(m.m_vNodes[6].y, 36);

    // A runtime element without a group, and a failed download that changes nothing.
    static_cast<DemV::CElem*>(model.m_aElems[0])->m_iGroup = -1;
    model.m_aElems.Add(new DemV::CElemSeg2());  // a crack segment: the store has no such element
    host.messages.clear();
    const std::size_t tags = m.m_vTagNames.size();
    EXPECT_EQ(m.GetMesh(), -1);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Solid element type error."});
    EXPECT_EQ(m.m_vElems.size(), 2u);
    // The model's element has lost its group by now, so a download that wrote part of its result
    // before failing would show here as a changed group.
    EXPECT_EQ(m.m_vElems[0].group, 0u);
    EXPECT_EQ(m.m_vTagNames.size(), tags);
    // The segment was created with new in this test, so it is deleted while back() still refers to
    // it, and only then is the pointer removed.
    delete model.m_aElems.back();
    model.m_aElems.pop_back();
    m.IfMeshShowAuto = false;
    ASSERT_EQ(m.GetMesh(), 0);
    // A missing group is -1 in the model and kNoGroup in the store. The upload that follows must
    // turn it back into -1.
    EXPECT_EQ(m.m_vElems[0].group, kNoGroup);
    m.IfMeshShowAuto = true;
    ASSERT_EQ(m.SetMeshToHost(), 0);
    EXPECT_EQ(model.m_aElems[0]->GetGroupNo(), -1);
}

TEST_F(MeshStoreTest, EmptyDownloadAndMassPointsFollowTheirRules) {
    EXPECT_EQ(m.GetMesh(), -1);
    EXPECT_EQ(host.messages.back(), "There are no valid element in Tovrix platform for downloading.");
    m.m_vNodes.resize(2);
    m.AddElem(ELEM_MASS_POINT, 0, {0});
    m.AddElem(ELEM_MASS_POINT, 0, {1});
    m.m_vGroupNames = {"g"};
    ASSERT_EQ(m.SetMeshToHost(), 0);
    auto* par = dynamic_cast<DemV::CElemPar1*>(doc.m_dem.m_aElems[1]);
    ASSERT_NE(par, nullptr);
    EXPECT_EQ(par->m_dRadius[0], m.MassPointSize);
    // A hexahedron with only two nodes makes the whole upload fail. The model keeps the two
    // elements it had, so the store is checked before the model is replaced.
    m.AddElem(ELEM_HEX, 0, {0, 1});
    EXPECT_EQ(m.SetMeshToHost(), -1);
    EXPECT_EQ(doc.m_dem.m_aElems.size(), 2u);
}

TEST_F(MeshStoreTest, PointCloudSurfaceInterpolatesByDistanceAndKriging) {
    const std::string cloud = TempPath("mesh_cloud.txt");
    {
        std::ofstream f(cloud);
        // The heights are x + y at the corners of the unit square. The last line has no line
        // break, so the reader must still take a point that ends with the file.
        f << "0 0 0\n1 0 1\n0 1 1\n1 1 2";
    }
    ASSERT_EQ(m.GenSurfMesh("s", cloud, 2, 2, 1, 1, false, ""), 0);
    ASSERT_EQ(m.m_vNodes.size(), 9u);
    // Weights are one over the squared distance. Node 1 at (0.5, 0) has weights 4, 4, 0.8 and 0.8
    // for heights 0, 1, 1 and 2, which gives 6.4 / 9.6 = 2/3. The centre node is equally far from
    // all four points and gets their mean, 1.
    EXPECT_NEAR(m.m_vNodes[1].z, 2.0 / 3, 1e-12);
    EXPECT_NEAR(m.m_vNodes[3].z, 2.0 / 3, 1e-12);
    EXPECT_NEAR(m.m_vNodes[4].z, 1.0, 1e-12);
    EXPECT_EQ(m.m_vElems.size(), 4u);
    // The local window on the grid of the data points: each node keeps its own height; the two
    // triangles of the cell share the diagonal from node 0 to node 3.
    m.Clear();
    ASSERT_EQ(m.GenSurfMesh("s", cloud, 1, 1, 2, 2, false, ""), 0);
    const double heights[4] = {0, 1, 1, 2};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(m.m_vNodes[k].z, heights[k], 1e-9);
    ASSERT_EQ(m.m_vElems.size(), 2u);
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(m.m_vElems[1].nodes, (std::vector<int>{3, 2, 0}));

    // Kriging passes through its data points, whatever the unit of height.
    const std::string scattered = TempPath("mesh_scattered.txt");
    const double pts[][3] = {{0, 0, 3}, {1, 0, 5}, {2, 0, 4}, {0, 1, 7}, {1, 1, 2},
                             {2, 1, 6}, {0, 2, 1}, {1, 2, 8}, {2, 2, 5}, {0.5, 1.5, 9}};
    for (double unit : {1.0, 1000.0}) {
        {
            std::ofstream f(scattered);
            for (const auto& p : pts) f << p[0] << " " << p[1] << " " << p[2] * unit << "\n";
        }
        m.Clear();
        m.IfMerge = false;
        ASSERT_EQ(m.GenSurfMesh("k", scattered, 4, 4, 1, 3, false, ""), 0);
        for (const auto& p : pts) {
            // The lattice has a spacing of 0.5 and five nodes to a row, so the point (x, y) is
            // node 2y * 5 + 2x. The tenth point, (0.5, 1.5), is checked after the loop as node 3 *
            // 5 + 1 = 16.
            if (p[0] == 0.5) continue;
            const int i = static_cast<int>(p[0] * 2), j = static_cast<int>(p[1] * 2);
            // The tolerance grows with the unit, so the same relative accuracy is asked of heights
            // a thousand times larger.
            EXPECT_NEAR(m.m_vNodes[j * 5 + i].z, p[2] * unit, 1e-9 * unit) << p[0] << "," << p[1];
        }
        EXPECT_NEAR(m.m_vNodes[3 * 5 + 1].z, 9 * unit, 1e-9 * unit);
    }
    m.IfMerge = true;
    // Refusals: no extent, a flat cloud for kriging, an unknown method, an unwritable grid file.
    const std::string line = TempPath("mesh_line.txt");
    {
        std::ofstream f(line);
        f << "0 0 0\n1 0 1\n";
    }
    host.messages.clear();
    const std::size_t nodes = m.m_vNodes.size();
    EXPECT_EQ(m.GenSurfMesh("s", line, 2, 2, 1, 1, false, ""), -1);
    EXPECT_EQ(m.GenSurfMesh("s", cloud, 2, 2, 1, 4, false, ""), -1);
    EXPECT_EQ(m.GenSurfMesh("s", TempPath("missing.txt"), 2, 2, 1, 1, false, ""), -1);
    EXPECT_EQ(m.m_vNodes.size(), nodes);
    // Each refusal gives one message. This is an ASSERT because the next line reads the second
    // entry.
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[1], "Interpolating method error.");
    EXPECT_EQ(m.GenSurfMesh("s", cloud, 1, 1, 2, 1, true, "/nonexistent-dir/grid.txt"), -1);
    EXPECT_NE(host.messages.back().find("couldn't be written"), std::string::npos);
}

TEST_F(MeshStoreTest, SurfaceGridFileIsTheSameUnderAnyLocale) {
    const std::string cloud = TempPath("mesh_cloud2.txt");
    {
        std::ofstream f(cloud);
        f << "0 0 0.5\n3 0 1.25\n0 2 1\n3 2 2\n";
    }
    const std::string c = TempPath("grid_c.txt"), de = TempPath("grid_de.txt");
    ASSERT_EQ(m.GenSurfMesh("s", cloud, 3, 2, 1, 1, true, c), 0);
    const char* had = std::setlocale(LC_ALL, nullptr);
    // The text is copied because setlocale returns a pointer to storage that a later call may
    // overwrite, and the name is needed again to restore the locale.
    const std::string saved = had ? had : "C";
    // A failed setlocale leaves the locale as it was, so skipping here has nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    m.Clear();
    const int result = m.GenSurfMesh("s", cloud, 3, 2, 1, 1, true, de);
    SurfaceGrid gc, gd;
    // Both files are read while the German locale is active, so the reader too must take a point
    // as the decimal sign, whichever locale the file was written under.
    const SurfaceGridRead rc = Read_Surface_Grid_File(c, false, gc),
                          rd = Read_Surface_Grid_File(de, false, gd);
    // The locale belongs to the whole process. It is restored before the first ASSERT, since a
    // failure there returns at once and would leave the decimal comma to later tests.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(result, 0);
    ASSERT_EQ(rc, SurfaceGridRead::Done);
    ASSERT_EQ(rd, SurfaceGridRead::Done);
    std::ifstream fc(c), fd(de);
    const std::string tc((std::istreambuf_iterator<char>(fc)), {}),
        td((std::istreambuf_iterator<char>(fd)), {});
    EXPECT_EQ(tc, td);
    EXPECT_EQ(tc.substr(0, 9), "QarnGrid\n");
    // Three by two cells give 4 by 3 nodes, and extents of 3 and 2 give a spacing of 1 both ways.
    // The 12 points checked below follow from the same counts.
    EXPECT_NE(tc.find("4\t3\t1.0000000000e+00\t1.0000000000e+00\n"), std::string::npos);
    ASSERT_TRUE(gc.Complete());
    EXPECT_EQ(gc.nx, 4);
    EXPECT_EQ(gd.points.size(), 12u);
    for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(gc.points[k].z, gd.points[k].z);
}

}  // namespace
