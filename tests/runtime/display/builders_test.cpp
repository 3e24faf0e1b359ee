// The CPU builders: wire frame, model faces and section cuts, scaling, script drawings and result
// contours, from memory and from the result file pair.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "runtime/display/colour_maps.h"
#include "runtime/document/result_server.h"
#include "tests/runtime/display/display_fixture.h"

using namespace displaytest;

namespace {

// Half the length of the cross product of two edges. The nine floats are three corners of x, y and
// z; the arithmetic is done in double, so the error comes from the stored floats.
double TriangleArea(const float* v) {
    const double a[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
    const double b[3] = {v[6] - v[0], v[7] - v[1], v[8] - v[2]};
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// Relies on an unindexed buffer in which each triangle has its own three vertices, hence the step
// of nine floats.
double BufferArea(const CPrimitiveBuffer& b) {
    double area = 0;
    for (int t = 0; t < b.m_nPrimCount; ++t) area += TriangleArea(b.m_pVertices + 9 * t);
    return area;
}

// Changes the section settings only; the buffers stay as they are until the caller runs GenPrim.
// The tests use mode 0 for no section, 1 for the cut-away drawing and 3 for the profile.
void SetSection(DemV::ZOzi& model, int mode, std::array<double, 3> point, std::array<double, 3> normal) {
    model.m_pAux->m_cSection = static_cast<std::int8_t>(mode);
    for (int k = 0; k < 3; ++k) {
        model.m_pAux->m_ptSection[k] = point[k];
        model.m_pAux->m_vSectionNormal[k] = normal[k];
    }
}

// Lines are counted per face, so an edge where two faces of one element meet is drawn twice. One
// hexahedron has 6 faces of 4 edges, 24 lines. Two in one group lose the face between them on both
// sides, 48 - 8 = 40, while two groups keep it and give 48. The tetrahedron below has 4 faces of 3
// edges, 12 lines.
TEST(WireFrame, LinesCountEveryFaceEdgeNotSharedWithinAGroup) {
    struct Case {
        const char* what;
        int blocks;
        bool twoGroups;
        int lines;
    };
    for (const Case c : {Case{"one hexahedron", 1, false, 24}, Case{"two of one group", 2, false, 40},
                         Case{"two of two groups", 2, true, 48}}) {
        DisplayDoc dd;
        AddHexBlock(dd.model(), c.blocks, 1, 1, [&](int i, int, int) { return c.twoGroups ? i : 0; });
        dd.display.OnModelChanged();
        EXPECT_EQ(dd.d().m_oFramePrims.m_nPrimCount, c.lines) << c.what;
        EXPECT_EQ(dd.d().m_oFramePrims.m_nVertCount, 2 * c.lines) << c.what;
    }
    DisplayDoc tet;
    for (auto p : {std::array<double, 3>{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}})
        tet.model().m_aNodes.Add({p[0], p[1], p[2]});
    AddElem<DemV::CElemTet4>(tet.model(), {0, 1, 2, 3}, 0);
    AddGroups(tet.model(), 1);
    tet.display.OnModelChanged();
    EXPECT_EQ(tet.d().m_oFramePrims.m_nPrimCount, 12);
}

TEST(WireFrame, ModelBoxCentreAndFirstSectionPointHiddenGroupsStillShown) {
    DisplayDoc dd;
    AddHexBlock(dd.model(), 2, 1, 1, [](int i, int, int) { return i; });
    dd.model().m_aGroups[1].m_bShow = 0;
    dd.display.OnModelChanged();
    // Hiding a group affects its faces but not the frame or the box: both blocks still give their
    // 24 lines, and x still runs from 0 to 2 with its centre at 1.
    EXPECT_EQ(dd.d().m_oFramePrims.m_nPrimCount, 48);
    EXPECT_DOUBLE_EQ(dd.d().m_vModelMax[0], 2.0);
    EXPECT_DOUBLE_EQ(dd.d().m_vModelCentre[0], 1.0);
    EXPECT_DOUBLE_EQ(dd.model().m_pAux->m_ptSection[0], 1.0);
    // The hidden group has no faces: one hexahedron's six outer faces, four triangles each.
    EXPECT_EQ(dd.d().m_oFacePrims.m_nPrimCount, 24);
    // A second build after the model moved leaves the section point where it was.
    for (auto& n : dd.model().m_aNodes) n.x += 10;
    dd.display.OnModelChanged();
    // The block now spans x from 10 to 12, so a point taken from the new centre would be 11.
    // Keeping 1 protects a section that has already been placed.
    EXPECT_DOUBLE_EQ(dd.model().m_pAux->m_ptSection[0], 1.0);
}

TEST(ModelPrims, GroupColoursGoToTheFacesAsRedGreenBlueAlpha) {
    DisplayDoc dd;
    AddHexBlock(dd.model(), 2, 1, 1, [](int i, int, int) { return i; });
    dd.display.OnModelChanged();
    const CPrimitiveBuffer& f = dd.d().m_oFacePrims;
    // Two blocks of 6 faces with 4 triangles each. The faces where the blocks touch are both
    // present because the groups differ.
    ASSERT_EQ(f.m_nPrimCount, 48);
    // Fans of four triangles per face, faces in element order: the first face belongs to group 0.
    EXPECT_EQ(f.m_pColors[0], st_aColors[0][2]);
    // The colour table is indexed in the opposite order to the buffer: entry 2 goes to red, 1 to
    // green and 0 to blue. Swapping them would exchange red and blue on screen.
    EXPECT_EQ(f.m_pColors[1], st_aColors[0][1]);
    EXPECT_EQ(f.m_pColors[2], st_aColors[0][0]);
    EXPECT_EQ(f.m_pColors[3], 0x33);
    // Colours take four bytes per vertex, so this is the last vertex, which belongs to the second
    // block and thus to group 1.
    const std::uint8_t* last = f.m_pColors + 4 * (f.m_nVertCount - 1);
    EXPECT_EQ(last[0], st_aColors[1][2]);
    EXPECT_EQ(last[2], st_aColors[1][0]);
    EXPECT_DOUBLE_EQ(dd.d().m_vSceneMax[0], 2.0);
    EXPECT_DOUBLE_EQ(dd.d().m_vSceneMin[2], 0.0);
    // Outward faces are lit from outside: the bottom face (z = 0) faces down.
    EXPECT_FLOAT_EQ(f.m_pNormals[2], -1.0f);
}

TEST(SectionCut, UnitCubeByTheDiagonalPlaneGivesAHexagonOfArea3Root3Over4) {
    // The cut points of the cube's edges and their order, in double precision.
    DemV::CElemHex8 hex;
    // The corners must be listed in the node order of CElemHex8, because GetEdgeNode returns
    // indices into this array.
    const double corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const double q[3] = {0.5, 0.5, 0.5};
    const double n[3] = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
    std::vector<std::array<double, 3>> pts;
    for (unsigned e = 0; e < hex.GetEdgeCount(); ++e) {
        const double* a = corner[hex.GetEdgeNode(static_cast<int>(e), 0)];
        const double* b = corner[hex.GetEdgeNode(static_cast<int>(e), 1)];
        // The plane is x + y + z = 1.5. Corner sums are 0, 1, 2 or 3, so no corner lies on it, and
        // the edges that cross run from sum 1 to sum 2. There are six of them.
        const double sa = a[0] + a[1] + a[2] - 1.5, sb = b[0] + b[1] + b[2] - 1.5;
        if ((sa >= 0) == (sb >= 0)) continue;
        const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        double x[3], t;
        // The direction d is the full edge vector and is not normalised. The return value 1 means
        // one crossing point, which is written to x.
        ASSERT_EQ(IntersectEdgePlane(a, d, q, n, x, t, 1e-10), 1);
        pts.push_back({x[0], x[1], x[2]});
    }
    ASSERT_EQ(pts.size(), 6u);
    bool many = true;
    // The points arrive in edge order, which is not the order around the polygon. The result is a
    // list of indices into pts, and pts itself stays unsorted.
    const std::vector<int> order = OrderSectionPolygon(pts, n, many);
    ASSERT_EQ(order.size(), 6u);
    EXPECT_FALSE(many);
    double area = 0;
    for (std::size_t j = 0; j < order.size(); ++j) {
        const auto& a = pts[order[j]];
        const auto& b = pts[order[(j + 1) % order.size()]];
        // Sums the triangles from the origin to each side of the polygon, projected on the normal.
        // The origin need not lie in the plane, since its share cancels around a closed outline.
        // The hexagon has sides of length sqrt(2)/2, which gives 3 * sqrt(3) / 4, about 1.299.
        const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        area += 0.5 * (c[0] * n[0] + c[1] * n[1] + c[2] * n[2]);  // positive: turns about n
    }
    EXPECT_NEAR(area, 3 * std::sqrt(3.0) / 4, 1e-12);

    // The same cut through the builder, profile mode: the section only, a fan of six triangles.
    DisplayDoc dd;
    AddHexBlock(dd.model(), 1, 1, 1, [](int, int, int) { return 0; });
    dd.display.OnModelChanged();
    SetSection(dd.model(), 3, {0.5, 0.5, 0.5}, {n[0], n[1], n[2]});
    dd.display.GenPrim(true);
    EXPECT_EQ(dd.d().m_oFacePrims.m_nPrimCount, 6);
    // The tolerance is wider than above because the buffer holds its vertices as floats.
    EXPECT_NEAR(BufferArea(dd.d().m_oFacePrims), 3 * std::sqrt(3.0) / 4, 1e-6);
    EXPECT_EQ(dd.display.GetPolyErrors(), 0);
}

TEST(SectionCut, TetrahedronThroughThreeEdgesGivesOneTriangleAndProfileModeNoOrdinaryFace) {
    DisplayDoc dd;
    for (auto p : {std::array<double, 3>{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}})
        dd.model().m_aNodes.Add({p[0], p[1], p[2]});
    AddElem<DemV::CElemTet4>(dd.model(), {0, 1, 2, 3}, 0);
    AddGroups(dd.model(), 1);
    // An uncut hexahedron beside it, on the kept side.
    AddHexBlock(
        dd.model(), 1, 1, 1, [](int, int, int) { return 0; }, 5, 0, -3);
    dd.display.OnModelChanged();
    // The tetrahedron's four faces take one triangle each, the hexahedron's six faces four each.
    EXPECT_EQ(dd.d().m_oFacePrims.m_nPrimCount, 4 + 24);
    SetSection(dd.model(), 3, {0, 0, 0.5}, {0, 0, 1});
    dd.display.GenPrim(true);
    ASSERT_EQ(dd.d().m_oFacePrims.m_nPrimCount, 1);
    // At z = 0.5 the section is a right triangle with two legs of 0.5, so its area is 0.125. The
    // hexahedron lies wholly below the plane and adds nothing in profile mode.
    EXPECT_NEAR(BufferArea(dd.d().m_oFacePrims), 0.125, 1e-7);
    // Mode 1: the hexahedron's faces come back beside the clipped tetrahedron and its section.
    SetSection(dd.model(), 1, {0, 0, 0.5}, {0, 0, 1});
    dd.display.GenPrim(true);
    // The 24 are the uncut hexahedron and the 1 is the section, so a larger count proves that
    // clipped faces of the tetrahedron are drawn too.
    EXPECT_GT(dd.d().m_oFacePrims.m_nPrimCount, 24 + 1);
}

TEST(SectionCut, ThreeCollinearCutPointsBuildNoSection) {
    const double n[3] = {0, 0, 1};
    bool many = false;
    // Points on one line enclose no area, so an empty order tells the caller to draw no section.
    EXPECT_TRUE(OrderSectionPolygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, n, many).empty());
    // Four points of a square in scrambled order come back in turn order.
    const std::vector<std::array<double, 3>> square = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<int> order = OrderSectionPolygon(square, n, many);
    ASSERT_EQ(order.size(), 4u);
    double area = 0;
    for (std::size_t j = 0; j < 4; ++j) {
        const auto& a = square[order[j]];
        const auto& b = square[order[(j + 1) % 4]];
        // The shoelace sum depends on the order: the points as listed above cross over and give 0,
        // while a proper turn about +z gives +1 and the reverse turn -1.
        area += 0.5 * (a[0] * b[1] - a[1] * b[0]);
    }
    EXPECT_DOUBLE_EQ(area, 1.0);
}

// The block spans 1 to 2 on each axis. Scaling by 2 must start from the unscaled model each time,
// so the largest coordinate is 4 after both calls; accumulated scaling would give 8. Faces, frame
// and model box must agree.
TEST(ScalePrims, RepeatedScalingDoesNotAccumulate) {
    DisplayDoc dd;
    AddHexBlock(
        dd.model(), 1, 1, 1, [](int, int, int) { return 0; }, 1, 1, 1);
    dd.display.OnModelChanged();
    dd.display.ScalePrims(2);
    dd.display.ScalePrims(2);
    float maxFace = 0, maxFrame = 0;
    for (int i = 0; i < dd.d().m_oFacePrims.m_nVertFloats; ++i)
        maxFace = std::max(maxFace, dd.d().m_oFacePrims.m_pVertices[i]);
    for (int i = 0; i < dd.d().m_oFramePrims.m_nVertFloats; ++i)
        maxFrame = std::max(maxFrame, dd.d().m_oFramePrims.m_pVertices[i]);
    EXPECT_FLOAT_EQ(maxFace, 4.0f);
    EXPECT_FLOAT_EQ(maxFrame, 4.0f);
    EXPECT_DOUBLE_EQ(dd.d().m_vModelMax[0], 4.0);
}

TEST(Particles, ParticleModelHasNoLinesAndABoxWithTheRadius) {
    DisplayDoc dd;
    dd.model().m_aNodes.Add({0, 0, 0});
    dd.model().m_aNodes.Add({3, 0, 0});
    auto* par = new DemV::CElemPar2;
    par->m_nNode[0] = 0;
    par->m_nNode[1] = 1;
    par->m_dRadius[0] = par->m_dRadius[1] = 0.5;
    par->m_iNodeGrp[0] = par->m_iNodeGrp[1] = 0;
    dd.model().m_aElems.Add(par);
    AddGroups(dd.model(), 1);
    dd.display.OnModelChanged();
    EXPECT_EQ(dd.d().m_oFramePrims.m_nPrimCount, 0);
    // The box covers the spheres and not just their centres: centres at 0 and 3 with radius 0.5
    // give -0.5 to 3.5.
    EXPECT_DOUBLE_EQ(dd.d().m_vModelMin[0], -0.5);
    EXPECT_DOUBLE_EQ(dd.d().m_vModelMax[0], 3.5);
    ASSERT_EQ(dd.d().m_oParticlePrims.m_nCount, 2);
    EXPECT_FLOAT_EQ(dd.d().m_oParticlePrims.m_pSizes[1], 0.5f);
    // Positions are packed as x, y, z, so index 3 is the x of the second particle.
    EXPECT_FLOAT_EQ(dd.d().m_oParticlePrims.m_pPositions[3], 3.0f);
}

TEST(Particles, ACutAwayDrawingKeepsTheParticlesOnTheKeptSideOfAnElementItCuts) {
    // One element of four particles at x = 0, 1, 2, 3 (a particle element holds up to eight), and
    // the plane x = 1.5: the element has particles on both sides.
    DisplayDoc dd;
    auto* par = new DemV::CElemPar4;
    for (unsigned k = 0; k < 4; ++k) {
        dd.model().m_aNodes.Add({static_cast<double>(k), 0, 0});
        par->m_nNode[k] = k;
        par->m_dRadius[k] = 0.25;
        par->m_iNodeGrp[k] = 0;
    }
    dd.model().m_aElems.Add(par);
    AddGroups(dd.model(), 1);
    dd.display.OnModelChanged();
    ASSERT_EQ(dd.d().m_oParticlePrims.m_nCount, 4);
    // Collects the x of each particle in buffer order, so the comparisons below check the order as
    // well as the selection.
    auto xs = [&] {
        std::vector<float> x;
        for (int i = 0; i < dd.d().m_oParticlePrims.m_nCount; ++i)
            x.push_back(dd.d().m_oParticlePrims.m_pPositions[3 * i]);
        return x;
    };
    // Kept: the side against the normal.
    SetSection(dd.model(), 1, {1.5, 0, 0}, {1, 0, 0});
    dd.display.GenPrim(true);
    EXPECT_EQ(xs(), (std::vector<float>{0, 1}));
    SetSection(dd.model(), 1, {1.5, 0, 0}, {-1, 0, 0});
    // Only the normal is reversed here, and the kept half changes with it.
    dd.display.GenPrim(true);
    EXPECT_EQ(xs(), (std::vector<float>{2, 3}));
    // A plane through a particle's centre puts it on the cut-away side, as a node of a block.
    SetSection(dd.model(), 1, {2, 0, 0}, {1, 0, 0});
    dd.display.GenPrim(true);
    EXPECT_EQ(xs(), (std::vector<float>{0, 1}));
    // A profile shows section polygons only: no particle.
    SetSection(dd.model(), 3, {1.5, 0, 0}, {1, 0, 0});
    dd.display.GenPrim(true);
    EXPECT_EQ(dd.d().m_oParticlePrims.m_nCount, 0);
    // Without a section every particle is back.
    SetSection(dd.model(), 0, {1.5, 0, 0}, {1, 0, 0});
    dd.display.GenPrim(true);
    EXPECT_EQ(xs(), (std::vector<float>{0, 1, 2, 3}));
}

TEST(DrawingPrims, LinesPolygonsAndPointsRebuildOncePerChange) {
    DisplayDoc dd;
    CDisplayRecords& d = dd.d();
    // A line record holds two end points and then red, green and blue.
    d.m_pDrawLines->Add({0, 0, 0, 1, 0, 0, 255, 0, 0});
    d.m_pDrawLines->Add({0, 0, 0, 0, 1, 0, 0, 255, 0});
    CDrawPolygon five;
    for (int j = 0; j < 5; ++j) {
        // 1.2566 is about a fifth of a full turn in radians, which makes a regular pentagon.
        five.m_vVertices.push_back(std::cos(j * 1.2566f));
        five.m_vVertices.push_back(std::sin(j * 1.2566f));
        five.m_vVertices.push_back(0);
    }
    // Colours are packed with red in the lowest byte: 0x203040 has red 0x40, green 0x30 and blue
    // 0x20. With a single entry, that colour serves all five vertices.
    five.m_vColors = {0x203040};
    CDrawPolygon four;
    four.m_vVertices = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    four.m_vColors = {0x0000FF, 0x00FF00};
    d.m_pDrawPolygons->Add(five);
    d.m_pDrawPolygons->Add(four);
    dd.doc.GenDrawLines();
    EXPECT_EQ(d.m_oDrawLinePrims.m_nVertCount, 4);
    // Three bytes per vertex here: vertex 2 starts the second line, and offset 1 is its green.
    EXPECT_EQ(d.m_oDrawLinePrims.m_pColors[3 * 2 + 1], 255);
    // A polygon of n corners becomes n - 2 triangles: 3 for the pentagon and 2 for the square. The
    // pentagon comes first and fills vertices 0 to 8.
    ASSERT_EQ(d.m_oDrawPolygonPrims.m_nPrimCount, 5);
    for (int v = 0; v < 9; ++v) {
        EXPECT_EQ(d.m_oDrawPolygonPrims.m_pColors[3 * v], 0x40);
        EXPECT_EQ(d.m_oDrawPolygonPrims.m_pColors[3 * v + 2], 0x20);
    }
    // The square: vertex 0 the first colour, the others the second.
    const std::uint8_t* c = d.m_oDrawPolygonPrims.m_pColors + 3 * 9;
    EXPECT_EQ(c[0], 255);
    EXPECT_EQ(c[3 + 1], 255);
    EXPECT_EQ(c[6 + 1], 255);
    EXPECT_FALSE(d.m_pDrawLines->m_bDirty);
    // No change: nothing is rebuilt.
    float* before = d.m_oDrawLinePrims.m_pVertices;
    dd.doc.GenDrawLines();
    EXPECT_EQ(d.m_oDrawLinePrims.m_pVertices, before);
    // A single point widens the box in x only; a cleared set empties its buffer.
    DisplayDoc p;
    p.d().m_pDrawPoints->Add({2, 3, 4, 1, 2, 3});
    p.doc.GenDrawLines();
    // With one point at x = 2 the box would have no width, so x is widened by 1 to each side and
    // becomes 1 to 3. In y it stays flat at 3.
    EXPECT_DOUBLE_EQ(p.d().m_vSceneMin[0], 1.0);
    EXPECT_DOUBLE_EQ(p.d().m_vSceneMax[0], 3.0);
    EXPECT_DOUBLE_EQ(p.d().m_vSceneMin[1], 3.0);
    EXPECT_DOUBLE_EQ(p.d().m_vSceneMax[1], 3.0);
    d.m_pDrawLines->Clear();
    // Clearing counts as a change, so this call does not take the early way out and the old lines
    // vanish from the buffer.
    dd.doc.GenDrawLines();
    EXPECT_EQ(d.m_oDrawLinePrims.m_nVertCount, 0);
    EXPECT_DOUBLE_EQ(d.m_vModelMax[0], 1.0);
}

// A bar of ten elements along x with the nodal field u = x committed as a result step.
using NodeField = UniRst::TVar<1, 2, double, 331, 1>;

// Puts eleven nodes at x = 1, 1.5 and so on up to 6, joined by ten bars. Since the field equals x,
// the expected value at a vertex can be read from its position.
struct BarModel : DisplayDoc {
    explicit BarModel(const std::string& path) {
        // Files of an earlier run under the same name would otherwise mix their steps with the new
        // ones, so both are removed before the document gets its path.
        std::filesystem::remove(path + ".uvr");
        std::filesystem::remove(path + ".uvi");
        doc.SetPathName(path + ".qvx");
        for (int i = 0; i <= 10; ++i) model().m_aNodes.Add({0.5 * i + 1, 0, 0});
        for (unsigned i = 0; i < 10; ++i) AddElem<DemV::CElemBar2>(model(), {i, i + 1}, 0);
        AddGroups(model(), 1);
        display.OnModelChanged();
        NodeField::SetNames("Field", {"u"});
    }
    // Writes one step whose values do not depend on the step number; only its time does, at 0.25
    // per step. Committing a further step moves the earlier one out of memory, which the tests use
    // to force a read from the file.
    void Commit(std::int64_t step) {
        UniRst::CVarSet& work = *doc.m_pResultSvr->GetWorkSet();
        // Allocated on the first commit only, since a second allocation would add another item to
        // the set.
        if (work.GetSize() == 0) work.AllocElemVar(NodeField(), UniRst::CVarSet::VarOrdinary);
        for (unsigned e = 0; e < 10; ++e) {
            auto* rec = static_cast<NodeField*>(work.GetRecord(0, e));
            // An element record carries one value per end, so neighbouring elements both store the
            // value of the node they share.
            rec->Value(0, 0) = model().m_aNodes[e].x;
            rec->Value(0, 1) = model().m_aNodes[e + 1].x;
        }
        work.CommitBuffer(0, static_cast<std::uint64_t>(step), 0.25 * step);
    }
};

TEST(ResultPrims, NodalFieldOnABarGivesNormalisedTextureCoordinates) {
    BarModel bar((std::filesystem::temp_directory_path() / "tovrix_draw_bar").string());
    bar.Commit(1);
    CDispDocState& s = bar.doc.DispState();
    s.m_iShowMode = 1;
    s.m_iShownVar = 0;
    s.m_nShownStep = bar.doc.m_pResultSvr->GetNewestStep();
    bar.display.GenPrimRst(true);
    const CPrimitiveBuffer& b = bar.d().m_oBarPrims;
    ASSERT_EQ(b.m_nPrimCount, 10);
    for (int v = 0; v < b.m_nVertCount; ++v) {
        const double x = b.m_pVertices[3 * v];
        // The range 1 to 6 maps to 0 to 1 and is held slightly inside the ends: x = 3.5 gives 0.5,
        // x = 1 gives 0.00001 and x = 6 gives 0.9999.
        const double expected = std::clamp((x - 1.0) / 5.0, 0.00001, 0.9999);
        EXPECT_NEAR(b.m_pTexCoords[v], expected, 1e-6) << v;
    }
    EXPECT_DOUBLE_EQ(bar.d().m_oFacePrims.m_dValMin, 1.0);
    EXPECT_DOUBLE_EQ(bar.d().m_oFacePrims.m_dValMax, 6.0);
    // Ten equal bands need eleven labels, running from the minimum to the maximum.
    EXPECT_EQ(bar.d().m_oLegend.m_saLabels.size(), 11u);
    EXPECT_EQ(bar.d().m_oLegend.m_saLabels.front(), "1");
    EXPECT_EQ(bar.d().m_oLegend.m_saLabels.back(), "6");
    EXPECT_EQ(bar.d().m_strTitle, "u, Step: 1, Time: 0.25");
}

TEST(ResultPrims, AStepReadBackFromTheFileBuildsTheSameBuffersAsFromMemory) {
    BarModel bar((std::filesystem::temp_directory_path() / "tovrix_draw_uvr").string());
    bar.Commit(0);
    bar.Commit(1);  // the same values; only step 1 stays in memory
    CDispDocState& s = bar.doc.DispState();
    s.m_iShowMode = 1;
    s.m_iShownVar = 0;
    s.m_nShownStep = 1;
    bar.display.GenPrimRst(true);
    const CPrimitiveBuffer& b = bar.d().m_oBarPrims;
    // The three copies are needed because b refers to the live buffer, which the change of step
    // fills again.
    std::vector<float> memVerts(b.m_pVertices, b.m_pVertices + b.m_nVertFloats);
    std::vector<float> memTex(b.m_pTexCoords, b.m_pTexCoords + b.m_nVertCount);
    std::vector<std::uint8_t> memColours(b.m_pColors, b.m_pColors + b.m_nColorBytes);
    // Choosing the step rebuilds the drawing by itself; no GenPrimRst call follows. Step 0 holds
    // the same values as step 1, so buffers built from the file must match exactly.
    ASSERT_EQ(bar.doc.m_pResultSvr->SetCurDrawingStep(0), 0);
    ASSERT_EQ(b.m_nPrimCount, 10);
    EXPECT_EQ(std::vector<float>(b.m_pVertices, b.m_pVertices + b.m_nVertFloats), memVerts);
    EXPECT_EQ(std::vector<float>(b.m_pTexCoords, b.m_pTexCoords + b.m_nVertCount), memTex);
    EXPECT_EQ(std::vector<std::uint8_t>(b.m_pColors, b.m_pColors + b.m_nColorBytes), memColours);
    EXPECT_EQ(bar.d().m_strTitle, "u, Step: 0, Time: 0");
}

TEST(ResultPrims, LockedRangeHoldsAcrossStepsWhileTheSeenExtremesWiden) {
    BarModel bar((std::filesystem::temp_directory_path() / "tovrix_draw_lock").string());
    bar.Commit(0);
    UniRst::CUniResultSvr& server = *bar.doc.m_pResultSvr;
    CDispDocState& s = bar.doc.DispState();
    s.m_iShowMode = 1;
    s.m_nShownStep = 0;
    // A confirmed and locked range of 2 to 4 is narrower than the data, which runs from 1 to 6, so
    // values fall outside it at both ends.
    server.m_vRangeMin[0][0] = 2;
    server.m_vRangeMax[0][0] = 4;
    server.m_vRangeScale[0][0] = 0.5;
    server.m_vRangeLock[0][0] = 1;
    server.m_vRangeUser[0][0] = 1;
    bar.display.GenPrimRst(true);
    EXPECT_DOUBLE_EQ(bar.d().m_oFacePrims.m_dValMin, 2.0);
    EXPECT_DOUBLE_EQ(bar.d().m_oFacePrims.m_dValMax, 4.0);
    // (1 - 2) / 2 is -0.5 and (6 - 2) / 2 is 2, so both are clamped to the ends of the scale.
    // Vertex 19 is the last of the 20.
    EXPECT_FLOAT_EQ(bar.d().m_oBarPrims.m_pTexCoords[0], 0.00001f);  // x = 1 below the range
    EXPECT_FLOAT_EQ(bar.d().m_oBarPrims.m_pTexCoords[19], 0.9999f);  // x = 6 above it
    EXPECT_DOUBLE_EQ(server.m_vDataMax[0][0], 6.0);                  // the seen maximum widened from 0
    // Unlocked: a confirmed range serves one build only.
    server.m_vRangeLock[0][0] = 0;
    bar.display.GenPrimRst(false);
    // The first unlocked build uses up the confirmation by clearing the flag. The next one takes
    // its range from the data again, so the minimum returns to 1.
    EXPECT_EQ(server.m_vRangeUser[0][0], 0);
    bar.display.GenPrimRst(false);
    EXPECT_DOUBLE_EQ(bar.d().m_oFacePrims.m_dValMin, 1.0);
}

TEST(ResultPrims, AStoredStepUnderALockedRangeLeavesTheSeenExtremesAsTheyWere) {
    BarModel bar((std::filesystem::temp_directory_path() / "tovrix_draw_seen").string());
    bar.Commit(0);
    bar.Commit(1);  // step 0 now lives in the file only
    UniRst::CUniResultSvr& server = *bar.doc.m_pResultSvr;
    CDispDocState& s = bar.doc.DispState();
    s.m_iShowMode = 1;
    s.m_iShownVar = 0;
    s.m_nShownStep = 1;
    server.m_vRangeMin[0][0] = 2;
    server.m_vRangeMax[0][0] = 4;
    server.m_vRangeScale[0][0] = 0.5;
    server.m_vRangeLock[0][0] = 1;
    server.m_vRangeUser[0][0] = 1;
    // Set inside the data range of 1 to 6 on purpose: if the stored step touched these extremes,
    // they would widen and the checks would show it.
    server.m_vDataMin[0][0] = 3;
    server.m_vDataMax[0][0] = 5;
    ASSERT_EQ(server.SetCurDrawingStep(0), 0);
    EXPECT_DOUBLE_EQ(bar.d().m_oFacePrims.m_dValMin, 2.0);
    EXPECT_DOUBLE_EQ(bar.d().m_oFacePrims.m_dValMax, 4.0);
    EXPECT_DOUBLE_EQ(server.m_vDataMin[0][0], 3.0) << "the stored step leaves the seen extremes";
    EXPECT_DOUBLE_EQ(server.m_vDataMax[0][0], 5.0);
    // The step in memory widens them to its values, 1 to 6.
    ASSERT_EQ(server.SetCurDrawingStep(1), 0);
    EXPECT_DOUBLE_EQ(server.m_vDataMin[0][0], 1.0);
    EXPECT_DOUBLE_EQ(server.m_vDataMax[0][0], 6.0);
}

TEST(ResultPrims, AStepWithoutTheShownItemDrawsNothingForItAndSaysSo) {
    BarModel bar((std::filesystem::temp_directory_path() / "tovrix_draw_missing").string());
    bar.Commit(0);  // one column: "u"
    using Later = UniRst::TVar<1, 1, double, 332, 1>;
    Later::SetNames("Later", {"w"});
    UniRst::CVarSet& work = *bar.doc.m_pResultSvr->GetWorkSet();
    // Added after step 0 was committed, so the two steps have different sets of items: step 0 has
    // one column and step 1 has two.
    work.AllocElemVar(Later(), UniRst::CVarSet::VarOrdinary);
    bar.Commit(1);  // two columns: "u", "w"
    UniRst::CUniResultSvr& server = *bar.doc.m_pResultSvr;
    CDispDocState& s = bar.doc.DispState();
    s.m_iShowMode = 1;
    s.m_iShownVar = 1;
    s.m_nShownStep = 1;
    bar.display.GenPrimRst(true);
    EXPECT_EQ(bar.d().m_oBarPrims.m_nPrimCount, 10);
    EXPECT_EQ(bar.d().m_strTitle, "w, Step: 1, Time: 0.25");
    // Step 0 has no column 1: nothing is drawn for "w", and the title says so; "u" is not shown
    // in its place.
    ASSERT_EQ(server.SetCurDrawingStep(0), 0);
    // The choice survives a step that lacks the item. That is why going back to step 1 shows "w"
    // again without a new selection.
    EXPECT_EQ(s.m_iShownVar, 1);
    EXPECT_EQ(bar.d().m_oBarPrims.m_nPrimCount, 0);
    EXPECT_EQ(bar.d().m_oBarPrims.m_nVertCount, 0);
    // The legend is emptied together with the bars; otherwise the labels of step 1 would stand
    // beside an empty drawing.
    EXPECT_TRUE(bar.d().m_oLegend.m_saLabels.empty());
    EXPECT_EQ(bar.d().m_strTitle, "w not in this step, Step: 0, Time: 0");
    // Back on step 1 the item is shown again.
    ASSERT_EQ(server.SetCurDrawingStep(1), 0);
    EXPECT_EQ(bar.d().m_oBarPrims.m_nPrimCount, 10);
    EXPECT_EQ(bar.d().m_strTitle, "w, Step: 1, Time: 0.25");
}

// Four particles of one element with used bytes 1 to 4 and one value per element, 5.
struct ParticleModel : DisplayDoc {
    using Value = UniRst::TVar<1, 1, double, 333, 1>;
    using Used = UniRst::TVar<1, 8, unsigned char, 334, 1>;
    // Prepares the document but commits nothing. The value is allocated first and the used flags
    // second, and Commit relies on that order when it asks for records 0 and 1.
    explicit ParticleModel(const std::string& path) {
        std::filesystem::remove(path + ".uvr");
        std::filesystem::remove(path + ".uvi");
        doc.SetPathName(path + ".qvx");
        auto* par = new DemV::CElemPar4;
        for (unsigned k = 0; k < 4; ++k) {
            model().m_aNodes.Add({2.0 * k, 0, 0});
            par->m_nNode[k] = k;
            par->m_dRadius[k] = 0.5;
            par->m_iNodeGrp[k] = 0;
        }
        model().m_aElems.Add(par);
        AddGroups(model(), 1);
        display.OnModelChanged();
        Value::SetNames("Value", {"v"});
        Used::SetNames("Used", {"used"});
        UniRst::CVarSet& work = *doc.m_pResultSvr->GetWorkSet();
        work.AllocElemVar(Value(), UniRst::CVarSet::VarOrdinary);
        work.AllocElemVar(Used(), UniRst::CVarSet::VarUsedFlag);
    }
    void Commit(std::int64_t step) {
        UniRst::CVarSet& work = *doc.m_pResultSvr->GetWorkSet();
        static_cast<Value*>(work.GetRecord(0, 0))->Value(0, 0) = 5.0;
        // The record has eight flags but the element has four particles, so the flags are 1, 2, 3,
        // 4 and then four zeros.
        for (int k = 0; k < 8; ++k)
            static_cast<Used*>(work.GetRecord(1, 0))->Value(0, k) =
                static_cast<unsigned char>(k < 4 ? k + 1 : 0);
        work.CommitBuffer(0, static_cast<std::uint64_t>(step), 0.5 * step);
    }
};

TEST(Particles, UsedBytesThreeAndFourAreInfiniteInMemoryAndTheStoredValueReadBack) {
    ParticleModel pm((std::filesystem::temp_directory_path() / "tovrix_draw_particles").string());
    pm.Commit(0);
    pm.Commit(1);
    CDispDocState& s = pm.doc.DispState();
    s.m_iShowMode = 1;
    s.m_iShownVar = 0;
    s.m_nShownStep = 1;
    pm.display.GenPrimRst(true);
    const CPointSpriteBuffer& p = pm.d().m_oParticlePrims;
    ASSERT_EQ(p.m_nCount, 4);
    EXPECT_EQ(p.m_pValues[0], 5.0);
    EXPECT_EQ(p.m_pValues[1], 5.0);
    // Infinity marks particles that have no place on the scale: flag 3 gives the negative and flag
    // 4 the positive one. The stored 5 is not shown for them while the step is in memory.
    EXPECT_EQ(p.m_pValues[2], -std::numeric_limits<float>::infinity());
    EXPECT_EQ(p.m_pValues[3], std::numeric_limits<float>::infinity());
    // Read back from the file every used particle shows the stored value.
    ASSERT_EQ(pm.doc.m_pResultSvr->SetCurDrawingStep(0), 0);
    ASSERT_EQ(p.m_nCount, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(p.m_pValues[k], 5.0) << k;
    // One value everywhere sits at the start of the scale: the first entry of the chosen map.
    for (int map : {0, 2, 1}) {
        pm.doc.m_oDisp.m_iRenderMode = map;
        // The new map takes effect in two steps: the settings are applied first, then the buffers
        // are built again from the step read back from the file.
        pm.doc.ApplyDisplaySettings();
        pm.display.GenPrimUvr(false);
        const CColorTable table = GetColorMap(map);
        // With 5 as both minimum and maximum there is no span to divide by. The particle must
        // still get a defined colour, the first entry of the table.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(p.m_pRGBA[c], table.rgb[c]) << map;
    }
}

TEST(ColourMaps, TablesHoldTheirRampsAndBands) {
    const CColorTable rounded = GetColorMap(1);
    ASSERT_EQ(rounded.entries, 1024);
    // The table is flat with three bytes per entry, so an index is 3 * entry + channel. Here it is
    // the green of entry 128, and in the next check the blue of entry 384.
    EXPECT_EQ(rounded.rgb[3 * 128 + 1], 192);
    EXPECT_EQ(rounded.rgb[3 * (256 + 128) + 2], 191);
    const CColorTable banded = GetColorMap(2);
    EXPECT_EQ(banded.rgb[3 * 4 + 1], 255);
    EXPECT_EQ(banded.rgb[3 * 4 + 2], 255);
    EXPECT_EQ(banded.rgb[3 * 15 + 1], 63);
    EXPECT_EQ(GetColorMap(4).rgb[0], 15);
    EXPECT_EQ(GetColorMap(4).rgb[3 * 15], 255);
    // An unknown map number yields a table with no entries, which a caller can test for.
    EXPECT_EQ(GetColorMap(5).entries, 0);
    EXPECT_EQ(GetIndexColors().rgb[3 * 3], 255);
}

}  // namespace

namespace {

TEST(ResultPrims, ATruncatedOrCorruptedResultFileIsRefusedAndTheShownBuffersStay) {
    // Case 0 shortens the file and case 1 overwrites part of a header. Each has its own file name,
    // so the damage of one cannot reach the other.
    for (int cut : {0, 1}) {
        const std::string base =
            (std::filesystem::temp_directory_path() / ("tovrix_draw_cut" + std::to_string(cut))).string();
        BarModel bar(base);
        bar.Commit(0);
        bar.Commit(1);
        CDispDocState& s = bar.doc.DispState();
        s.m_iShowMode = 1;
        s.m_nShownStep = 1;
        bar.display.GenPrimRst(true);
        // Copied before the file is damaged, as the reference for what must still be on display
        // afterwards.
        const std::vector<float> shown(bar.d().m_oBarPrims.m_pTexCoords,
                                       bar.d().m_oBarPrims.m_pTexCoords + bar.d().m_oBarPrims.m_nVertCount);
        const std::string uvr = base + ".uvr.unsaved";  // the pair of the unsaved document
        const auto size = std::filesystem::file_size(uvr);
        if (cut == 0) {
            std::filesystem::resize_file(uvr, size / 3);  // step 0's values are cut off
        } else {
            // The mode "r+b" overwrites bytes in place and keeps the length, so only the header
            // content is wrong in this case.
            std::FILE* f = std::fopen(uvr.c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            std::fseek(f, 40, SEEK_SET);  // inside step 0's header
            const unsigned char junk[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F,
                                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
            std::fwrite(junk, 1, sizeof junk, f);
            std::fclose(f);
        }
        bar.doc.m_pResultSvr->SetCurDrawingStep(0);
        // Ten bars of two vertices each. A refused step must be detected before the shown buffers
        // are changed, or the drawing would be lost along with the step.
        ASSERT_EQ(bar.d().m_oBarPrims.m_nVertCount, 20) << cut;
        EXPECT_EQ(std::vector<float>(bar.d().m_oBarPrims.m_pTexCoords, bar.d().m_oBarPrims.m_pTexCoords + 20),
                  shown)
            << cut;
    }
}

}  // namespace
