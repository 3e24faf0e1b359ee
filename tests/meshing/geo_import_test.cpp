// The geometry readers: DXF drawings written by python3-ezdxf (arc pieces, circles, closed
// polylines at their elevation, an ellipse meshed by gmsh to its area), STL in text and binary
// form, block-geometry files (shared faces meshed by gmsh to the volume and outer area of the two
// blocks, the stop test after each block), and truncated, corrupted and hostile files refused
// with the store unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/mesh/mesh_store.h"
#include "meshing_fixture.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"
#include "tovrix/run_flags.h"

using namespace GeoMesh;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The tests share one geometry store, reached as `g`. They write an input file, import it, then
// compare the counts, ids and coordinates in the store with the expected ones. Message boxes are
// looked up in `host.messages` and printed text in `output`; both gather over a test, so cases
// that look for a text clear them first.
class GeoImport : public MeshingHostTest {
protected:
    void SetUp() override {
        MeshingHostTest::SetUp();
        UseMeshStore(false);
        MakeTempDir("geo_import", true);
    }

    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before the reader opens it. Binary mode keeps zero bytes and line ends exactly as the test
    // gives them, which the binary STL cases need.
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Runs a python3-ezdxf snippet with `doc` and `msp` made and saves it as `path`.
    static void Dxf(const std::string& path, const std::string& body) {
        // The body stands at the top level of the script, so its lines must start without
        // indentation. The path goes between single quotes unescaped and must not hold a quote
        // itself.
        Write("make.py", "import math, ezdxf\ndoc = ezdxf.new('R2010')\nmsp = doc.modelspace()\n" + body +
                             "\ndoc.saveas('" + path + "')\n");
        // ASSERT_EQ returns without a value, so it needs a void function. It leaves only this
        // helper: the calling test goes on to its own checks with the failure already recorded.
        ASSERT_EQ(std::system("/usr/bin/python3 make.py"), 0) << body;
    }
    // The order is points, lines, line loops, surfaces, surface loops, volumes. One string lets a
    // single comparison show that a refused file added to none of the six lists. A closed cube of
    // quads gives "8,12,6,6,1,1".
    std::string Counts() const {
        return std::to_string(g.m_vPoints.size()) + "," + std::to_string(g.m_vLines.size()) + "," +
               std::to_string(g.m_vLineLoops.size()) + "," + std::to_string(g.m_vSurfaces.size()) + "," +
               std::to_string(g.m_vSurfaceLoops.size()) + "," + std::to_string(g.m_vVolumes.size());
    }
    // Ids start at 1 and the list at 0, so id 1 is the first point. The pointer goes into the
    // vector's own memory, so it must not be kept across an import or a reset.
    const double* P(int id) const { return g.m_vPoints[id - 1].m_dCoord; }
    bool Shown(const std::string& part) const {
        for (const std::string& s : host.messages)
            if (s.find(part) != std::string::npos) return true;
        return false;
    }
    CGeoModel& g = geo;
};

TEST_F(GeoImport, ArcsAreCutIntoPiecesOfUnderOneAndAHalfQuarters) {
    struct Case {
        double a1, a2;
        std::size_t arcs;
    };
    // The counts fit floor(sweep / 135) + 1, with 135 degrees being one and a half quarters. 270
    // gives 2 + 1 = 3, exactly 135 already gives 2, and 134 stays in one piece. 350 to 10 passes
    // through zero degrees and is a sweep of 20.
    const Case cases[] = {{350, 10, 1}, {0, 270, 3}, {0, 135, 2}, {0, 134, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a1) + " to " + std::to_string(c.a2));
        g.ResetToLoadState();
        Dxf("arc.dxf", "msp.add_arc(center=(1, 2, 5), radius=2, start_angle=" + std::to_string(c.a1) +
                           ", end_angle=" + std::to_string(c.a2) + ")");
        ASSERT_EQ(g.ImportDxf("arc.dxf"), 0);
        ASSERT_EQ(g.m_vLines.size(), c.arcs);
        // An arc runs anticlockwise, so an end below its start has passed 360: 10 - 350 = -340
        // becomes 20.
        double sweep = c.a2 - c.a1;
        if (sweep < 0) sweep += 360;
        for (std::size_t i = 0; i < c.arcs; ++i) {
            const CLine& arc = g.m_vLines[i];
            EXPECT_EQ(arc.m_iKind, GEO_CIRCLE_ARC);
            ASSERT_EQ(arc.m_vPointID.size(), 3u);
            // The elevation must reach all three points of the piece, the centre included.
            for (int id : arc.m_vPointID) EXPECT_NEAR(P(id)[2], 5, 1e-12);
            const double* s = P(arc.m_vPointID[0]);
            // The pieces are equal, and each must start where the one before ends. For 0 to 270 in
            // three pieces, the last starts at 0 + 2 * 270 / 3 = 180 degrees.
            const double expected = (c.a1 + i * sweep / c.arcs) * kPi / 180;
            EXPECT_NEAR(s[0], 1 + 2 * std::cos(expected), 1e-9);
            EXPECT_NEAR(s[1], 2 + 2 * std::sin(expected), 1e-9);
            // An arc names its points as start, centre, end, so the middle id is the centre.
            const double* centre = P(arc.m_vPointID[1]);
            EXPECT_NEAR(centre[0], 1, 1e-12);
            EXPECT_NEAR(centre[1], 2, 1e-12);
        }
        // The loop checks only where the pieces start; the end of the last one is compared with
        // the end angle itself.
        const double* end = P(g.m_vLines[c.arcs - 1].m_vPointID[2]);
        EXPECT_NEAR(end[0], 1 + 2 * std::cos(c.a2 * kPi / 180), 1e-9);
        EXPECT_NEAR(end[1], 2 + 2 * std::sin(c.a2 * kPi / 180), 1e-9);
    }
}

TEST_F(GeoImport, CircleGivesFourArcsAndFivePoints) {
    Dxf("circle.dxf", "msp.add_circle(center=(1, -1, 3), radius=0.5)");
    ASSERT_EQ(g.ImportDxf("circle.dxf"), 0);
    // Five points are the centre and four on the rim, so the arcs share their end points instead
    // of each bringing its own.
    EXPECT_EQ(Counts(), "5,4,0,0,0,0");
    for (const CLine& arc : g.m_vLines) EXPECT_EQ(arc.m_iKind, GEO_CIRCLE_ARC);
    EXPECT_NEAR(P(g.m_vLines[0].m_vPointID[0])[0], 1.5, 1e-12);
    // The circle closes by id: the fourth arc ends at the very point where the first starts, not
    // at a second point in the same place. A line loop over the arcs depends on this.
    EXPECT_EQ(g.m_vLines[3].m_vPointID[2], g.m_vLines[0].m_vPointID[0]);
}

TEST_F(GeoImport, PolylinesCloseByTheirFlagBitAndLieAtTheirElevation) {
    struct Case {
        const char* flags;
        std::size_t lines;
    };
    // 128 is the line-type generation bit; 1 closes.
    const Case cases[] = {{"129", 4}, {"1", 4}, {"128", 3}, {"0", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        g.ResetToLoadState();
        // The flags are set after the polyline is made, so they replace whatever the drawing
        // library stored. 129 is 128 + 1: the bit has to be tested by itself, as comparing the
        // whole value with 1 would leave that polyline open.
        Dxf("poly.dxf", std::string("p = msp.add_lwpolyline([(0, 0), (2, 0), (2, 1), (0, 1)], "
                                    "dxfattribs={'elevation': 2.5})\np.dxf.flags = ") +
                            c.flags);
        ASSERT_EQ(g.ImportDxf("poly.dxf"), 0);
        EXPECT_EQ(g.m_vPoints.size(), 4u);
        EXPECT_EQ(g.m_vLines.size(), c.lines);
        // 2.5 has an exact binary form, so the elevation can be compared without a tolerance.
        for (const CPoint& p : g.m_vPoints) EXPECT_EQ(p.m_dCoord[2], 2.5);
        EXPECT_EQ(g.m_vPoints[2].m_dCoord[0], 2);
        EXPECT_EQ(g.m_vPoints[2].m_dCoord[1], 1);
    }
}

TEST_F(GeoImport, LinesMeetAtSharedPointsAndPolylinesComeLast) {
    // The polyline is written before the two LINEs, which shows that the ids follow the reader's
    // order and not the file's. The spline and the point entity add nothing to the counts below.
    Dxf("mix.dxf",
        "msp.add_lwpolyline([(5, 5), (6, 5)])\n"
        "msp.add_line((0, 0, 0), (1, 0, 0))\n"
        "msp.add_line((1, 0, 0), (1, 1, 0))\n"
        "msp.add_spline(fit_points=[(0, 0, 0), (1, 2, 0), (2, 0, 0)])\n"
        "p = msp.add_polyline3d([(0, 0, 1), (1, 0, 2), (1, 1, 3)])\n"
        "msp.add_point((9, 9, 9))\n");
    ASSERT_EQ(g.ImportDxf("mix.dxf"), 0);
    // Two LINEs sharing a point, then the polylines: 3 + 2 + 3 points, 2 + 1 + 2 lines.
    EXPECT_EQ(Counts(), "8,5,0,0,0,0");
    // Point 2 is named by both lines, so the end (1, 0, 0) of the first was reused as the start of
    // the second.
    EXPECT_EQ(g.m_vLines[0].m_vPointID, (IdList{1, 2}));
    EXPECT_EQ(g.m_vLines[1].m_vPointID, (IdList{2, 3}));
    EXPECT_EQ(P(g.m_vLines[2].m_vPointID[0])[0], 5);
    EXPECT_EQ(P(g.m_vLines[4].m_vPointID[1])[2], 3);
}

// Half the length of the cross product of two edges. It holds in any plane and for either corner
// order, and gives 0 when the corners lie on one line.
double TriangleArea(const MeshNode& a, const MeshNode& b, const MeshNode& c) {
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

TEST_F(GeoImport, EllipseClosesAndMeshesToItsArea) {
    // Half-axes 2 and 1, the major axis turned by atan(4 / 3).
    Dxf("ellipse.dxf",
        "msp.add_ellipse(center=(1, 1, 0.5), major_axis=(1.2, 1.6, 0), ratio=0.5, start_param=0, "
        "end_param=2 * math.pi)");
    ASSERT_EQ(g.ImportDxf("ellipse.dxf"), 0);
    ASSERT_EQ(g.m_vLines.size(), 4u);
    EXPECT_EQ(g.m_vPoints.size(), 5u);
    // Cosine and sine of the major axis: (1.2, 1.6) has length 2, giving 0.6 and 0.8. The ratio
    // 0.5 makes the other half-axis 1.
    const double c = 0.6, s = 0.8;
    for (const CPoint& p : g.m_vPoints) {
        const double x = p.m_dCoord[0] - 1, y = p.m_dCoord[1] - 1;
        EXPECT_EQ(p.m_dCoord[2], 0.5);
        // The centre is stored first and would give 0 in the ellipse equation below instead of 1.
        if (p.m_iID == 1) continue;  // the centre
        // Turns the point back into the axes of the ellipse. The major end, offset (1.2, 1.6),
        // becomes u = 0.72 + 1.28 = 2 and v = -0.96 + 0.96 = 0, so u * u / 4 + v * v is 1.
        const double u = x * c + y * s, v = -x * s + y * c;
        EXPECT_NEAR(u * u / 4 + v * v, 1, 1e-12);
    }
    IdList arcs;
    for (const CLine& l : g.m_vLines) {
        EXPECT_EQ(l.m_iKind, GEO_ELLIPSE_ARC);
        arcs.push_back(l.m_iID);
    }
    // The arcs are passed in the order they were stored, so a loop can only be made if the import
    // left them joined end to end.
    const int loop = g.GenLineLoop(arcs);
    ASSERT_GT(loop, 0);
    ASSERT_GT(g.GenPlaneSurface({loop}, 1), 0);
    ASSERT_EQ(mesh.GenMesh(0.03), 0);
    double area = 0;
    // Node numbers in an element index the node list directly, from 0, unlike the ids of the
    // geometry, which start at 1.
    for (const MeshElem& e : mesh.m_vElems)
        if (e.type == ELEM_TRIANGLE)
            area +=
                TriangleArea(mesh.m_vNodes[e.nodes[0]], mesh.m_vNodes[e.nodes[1]], mesh.m_vNodes[e.nodes[2]]);
    // The area is pi times the half-axes 2 and 1. Straight triangle sides cannot follow the curved
    // rim exactly, hence the tolerance of a thousandth, about 0.006.
    EXPECT_NEAR(area, kPi * 2 * 1, 0.001 * kPi * 2);
}

TEST_F(GeoImport, DxfFilesThatYieldNothingOrAskTooMuchAreRefused) {
    // A drawing to append to: every refusal leaves it as it is.
    Dxf("one.dxf", "msp.add_line((0, 0, 0), (1, 0, 0))");
    ASSERT_EQ(g.ImportDxf("one.dxf"), 0);
    const std::string good = Read("one.dxf");
    // The text stops right after group code 90, so each case goes on with the vertex count as its
    // first line.
    const std::string lw = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n";
    // The value of x is the tenth line of this text and the radius the sixteenth. The expected
    // messages name these lines, so adding or removing a pair before them changes the messages
    // too.
    auto arc = [](const char* x, const char* radius) {
        return std::string("0\nSECTION\n2\nENTITIES\n0\nARC\n8\n0\n10\n") + x + "\n20\n0\n30\n0\n40\n" +
               radius + "\n50\n0\n51\n90\n0\nENDSEC\n0\nEOF\n";
    };
    struct Case {
        std::string text;
        const char* message;
    };
    // A file can be refused though it is well formed, as the one with only a TEXT shows. The
    // counts are negative, larger than the vertices that follow, or, at 99999999999, too large for
    // 32 bits. The second cut of the good drawing ends in "EO", which shows that a partial marker
    // does not count. 1e400 is beyond the largest double, so it is refused like an infinity.
    const Case cases[] = {
        {"hello\n", "refused: the file ends before its EOF marker"},
        {"0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\nhi\n0\nENDSEC\n0\nEOF\n", "holds no line"},
        {lw + "2000000000\n70\n1\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n", "refused: the LWPOLYLINE count"},
        {lw + "1073741824\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n", "refused: the LWPOLYLINE count"},
        {lw + "-5\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n", "refused: the LWPOLYLINE count"},
        {"0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n73\n99999999999\n0\nENDSEC\n0\nEOF\n", "SPLINE count"},
        {"0\nSECTION\n2\nENTITIES\n0\nLEADER\n76\n500\n10\n0\n0\nENDSEC\n0\nEOF\n", "LEADER count"},
        {good.substr(0, good.size() / 2), "ends before its EOF marker"},
        {good.substr(0, good.rfind("EOF") + 2), "ends before its EOF marker"},
        // Real values the reader would take as 0 or as the largest double.
        {arc("nan", "1"), "the value of group 10 on line 10 is not a finite number"},
        {arc("0", "-inf"), "the value of group 40 on line 16 is not a finite number"},
        {arc("1e400", "1"), "the value of group 10 on line 10 is not a finite number"},
        {arc("-1,5e999", "1"), "the value of group 10 on line 10 is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Without this, a message left by an earlier case could satisfy the search.
        host.messages.clear();
        Write("bad.dxf", c.text);
        EXPECT_EQ(g.ImportDxf("bad.dxf"), -1);
        EXPECT_TRUE(Shown(c.message)) << (host.messages.empty() ? "" : host.messages[0]);
        // Two points and a line are what the first drawing gave. A refused import neither adds to
        // them nor clears them.
        EXPECT_EQ(Counts(), "2,1,0,0,0,0");
    }
    host.messages.clear();
    EXPECT_EQ(g.ImportDxf("missing.dxf"), -1);
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"Error! DXF file \"missing.dxf\" couldn't be opened."}));
    EXPECT_EQ(g.ImportDxf("."), -1);  // a folder
    // An arc of a huge sweep is skipped instead of cut into endless pieces.
    Write("wide.dxf",
          "0\nSECTION\n2\nENTITIES\n0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n50\n0\n51\n1e300\n"
          "0\nENDSEC\n0\nEOF\n");
    // A skipped entity is not a refusal: the import succeeds, adds nothing, and reports the number
    // skipped in the printed text.
    EXPECT_EQ(g.ImportDxf("wide.dxf"), 0);
    EXPECT_EQ(Counts(), "2,1,0,0,0,0");
    EXPECT_NE(output.find("1 entities of DXF file \"wide.dxf\""), std::string::npos);
    // Start angles far above their end angles: negative sweeps, refused at once (-1e7 degrees
    // hung the import, larger ones overflowed the piece count); an ellipse likewise.
    for (const char* start : {"1e7", "1e30", "1e300"}) {
        SCOPED_TRACE(start);
        // The text of the previous start value would otherwise satisfy the search below.
        output.clear();
        // The ARC takes the start as group 50 and its end, 0, as group 51; the ELLIPSE takes the
        // same start as parameter 41 and 0 as 42. Both have to be skipped, so the expected count
        // is 2.
        Write("back.dxf",
              std::string("0\nSECTION\n2\nENTITIES\n0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n50\n") + start +
                  "\n51\n0\n0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n40\n0.5\n41\n" +
                  start + "\n42\n0\n0\nENDSEC\n0\nEOF\n");
        EXPECT_EQ(g.ImportDxf("back.dxf"), 0);
        EXPECT_EQ(Counts(), "2,1,0,0,0,0");
        EXPECT_NE(output.find("2 entities of DXF file \"back.dxf\""), std::string::npos) << output;
    }
}

TEST_F(GeoImport, CorruptedDxfCopiesNeverCrash) {
    Dxf("all.dxf",
        "msp.add_arc(center=(0, 0, 0), radius=1, start_angle=0, end_angle=200)\n"
        "msp.add_circle(center=(3, 0, 0), radius=1)\n"
        "msp.add_ellipse(center=(0, 4, 0), major_axis=(2, 0, 0), ratio=0.5)\n"
        "msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)], close=True)\n"
        "msp.add_spline(fit_points=[(0, 0, 0), (1, 2, 0), (2, 0, 0)])\n");
    const std::string good = Read("all.dxf");
    ErrorBoxBatch quiet;
    // The first cut is 0, so the empty file is covered too.
    for (std::size_t cut = 0; cut < good.size(); cut += 997) {
        // Starting from an empty store lets the check below demand six zeros after a refusal.
        g.ResetToLoadState();
        Write("cut.dxf", good.substr(0, cut));
        EXPECT_EQ(g.ImportDxf("cut.dxf"), -1) << cut;
        EXPECT_EQ(Counts(), "0,0,0,0,0,0");
    }
    // Digits of counts and coordinates turned into other characters, one place at a time.
    for (std::size_t at = 0; at < good.size(); at += 89) {
        std::string bad = good;
        // 89 leaves a remainder of 1 when divided by 4, so the four characters take turns: place 0
        // gets '9', 89 gets '-', 178 gets '.', and 267 gets a line end, which shifts the pairing
        // of codes and values after it.
        bad[at] = "9-.\n"[at % 4];
        g.ResetToLoadState();
        Write("flip.dxf", bad);
        const int r = g.ImportDxf("flip.dxf");
        // Both results are right, since a changed digit may still leave a readable drawing. Only a
        // refusal says what the store must hold: nothing.
        EXPECT_TRUE(r == 0 || r == -1);
        if (r == -1) {
            EXPECT_EQ(Counts(), "0,0,0,0,0,0");
        }
    }
}

// The twelve facets of the unit cube, outward normals.
std::vector<std::array<float, 12>> CubeFacets() {
    // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order.
    const float v[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Each face lists its corners anticlockwise as seen from outside, and the normals below follow
    // the same order of faces. For {0, 3, 2, 1} the edges (0, 1, 0) and (1, 1, 0) have the cross
    // product (0, 0, -1), the first normal. A change to one table needs the same change in the
    // other.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    std::vector<std::array<float, 12>> out;
    for (int q = 0; q < 6; ++q)
        for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            // Floats 0 to 2 are the normal and 3 to 11 the three corners, the order of a binary
            // STL record, so BinaryStl can write them as they stand. Corner c starts at 3 + 3 * c.
            std::array<float, 12> f;
            for (int k = 0; k < 3; ++k) f[k] = normals[q][k];
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k) f[3 + 3 * c + k] = v[quads[q][tri[c]]][k];
            out.push_back(f);
        }
    return out;
}

// Without normals the facet line is left bare, which is the form the merging test reads. %g writes
// six significant digits, enough for the whole numbers used here.
std::string AsciiStl(const std::vector<std::array<float, 12>>& facets, bool normals = true) {
    std::string s = "solid cube\n";
    char line[160];
    for (const auto& f : facets) {
        if (normals) {
            std::snprintf(line, sizeof line, "  facet normal %g %g %g\n", f[0], f[1], f[2]);
            s += line;
        } else {
            s += "  facet\n";
        }
        s += "    outer loop\n";
        for (int c = 0; c < 3; ++c) {
            std::snprintf(line, sizeof line, "      vertex %g %g %g\n", f[3 + 3 * c], f[4 + 3 * c],
                          f[5 + 3 * c]);
            s += line;
        }
        s += "    endloop\n  endfacet\n";
    }
    return s + "endsolid cube\n";
}

// Writes the low byte first whatever the byte order of the machine: 12 becomes the bytes 12, 0, 0,
// 0.
void PutLe32(std::string& s, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xff);
}

std::string BinaryStl(const std::vector<std::array<float, 12>>& facets, const std::string& header = "") {
    std::string s = header;
    // Pads a short header with spaces and cuts a long one, so the count stands at byte 80 and the
    // first triangle at 84. The tests that cut or patch the bytes rely on these places.
    s.resize(80, ' ');
    PutLe32(s, static_cast<std::uint32_t>(facets.size()));
    for (const auto& f : facets) {
        for (float x : f) {
            std::uint32_t bits;
            // Copies the bits of the float, where a conversion would round its value to a whole
            // number.
            std::memcpy(&bits, &x, 4);
            PutLe32(s, bits);
        }
        // Closes the record at 12 * 4 + 2 = 50 bytes. The length is given because a literal of
        // zero bytes would count as an empty string and append nothing.
        s += std::string(2, '\0');
    }
    return s;
}

TEST_F(GeoImport, ClosedCubeStlHasEulerCharacteristicTwo) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const auto cube = CubeFacets();
    // A binary file whose header starts with the text keyword is still read as binary.
    const Case cases[] = {{"ascii", AsciiStl(cube)}, {"binary", BinaryStl(cube, "solid made by the test")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.ResetToLoadState();
        output.clear();
        Write("cube.stl", c.bytes);
        ASSERT_EQ(g.ImportStl("cube.stl"), 0);
        // Twelve triangles have 36 sides, and each is shared by two of them, so merging has to
        // leave 18 lines. The eight corners are likewise stored once.
        EXPECT_EQ(Counts(), "8,18,12,12,0,0");
        EXPECT_EQ(8 - 18 + 12, 2);
        EXPECT_NE(output.find("12 triangles are imported from stl file.\n"), std::string::npos);
        for (std::size_t s = 0; s < 12; ++s) {
            const CSurface& surface = g.m_vSurfaces[s];
            EXPECT_EQ(surface.m_iGroup, 1);
            // The surfaces keep the order of the file and take their normals from it, with 0 and 1
            // exact in both forms.
            for (int k = 0; k < 3; ++k) EXPECT_EQ(surface.m_dNormal[k], cube[s][k]);
            // Lines corner 1 to 2, 2 to 3 and 1 to 3, in this order.
            const IdList& lines = g.m_vLineLoops[s].m_vLineID;
            ASSERT_EQ(lines.size(), 3u);
            // The third line runs from corner 1, so its first point must be the first corner of
            // the facet, floats 3 to 5.
            const IdList& third = g.m_vLines[lines[2] - 1].m_vPointID;
            const double* a = P(third[0]);
            EXPECT_EQ(a[0], cube[s][3]);
            EXPECT_EQ(a[1], cube[s][4]);
            EXPECT_EQ(a[2], cube[s][5]);
        }
        // Every edge of the closed surface bounds two triangles.
        std::map<int, int> uses;
        for (const CLineLoop& loop : g.m_vLineLoops)
            for (int l : loop.m_vLineID) ++uses[l];
        for (const auto& [line, n] : uses) EXPECT_EQ(n, 2) << line;
    }
}

TEST_F(GeoImport, StlMergingNormalsAndDegenerateTriangles) {
    const auto cube = CubeFacets();
    // The first two facets are the halves of the bottom face. Merged, they share a diagonal: 4
    // points and 5 lines.
    const std::vector<std::array<float, 12>> two(cube.begin(), cube.begin() + 2);
    Write("two.stl", AsciiStl(two, false));
    ASSERT_EQ(g.ImportStl("two.stl"), 0);
    EXPECT_EQ(Counts(), "4,5,2,2,0,0");
    // With no normal in the file the stored one is zero; it is not worked out from the corners.
    for (double n : g.m_vSurfaces[0].m_dNormal) EXPECT_EQ(n, 0);
    g.ResetToLoadState();
    // With merging off each triangle brings its own three points and three lines, so the same file
    // gives 6 and 6.
    g.IfMerge = 0;
    ASSERT_EQ(g.ImportStl("two.stl"), 0);
    EXPECT_EQ(Counts(), "6,6,2,2,0,0");
    // A triangle whose corners merge is skipped without a box; the others come.
    for (int merge : {1, 0}) {
        g.ResetToLoadState();
        g.IfMerge = merge;
        host.messages.clear();
        output.clear();
        auto facets = two;
        // Two of its corners are the same point, (5, 5, 5), so it has no area whether or not
        // points are merged.
        facets.push_back({0, 0, 1, 5, 5, 5, 5, 5, 5, 6, 5, 5});
        Write("flat.stl", BinaryStl(facets));
        ASSERT_EQ(g.ImportStl("flat.stl"), 0);
        EXPECT_EQ(g.m_vSurfaces.size(), 2u);
        // The skipped triangle must not leave points behind either, such as its corner (6, 5, 5).
        EXPECT_EQ(g.m_vPoints.size(), merge ? 4u : 6u);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_NE(output.find("1 degenerate triangles of the stl file are skipped.\n"), std::string::npos);
        EXPECT_NE(output.find("2 triangles are imported from stl file.\n"), std::string::npos);
    }
}

TEST_F(GeoImport, BrokenStlFilesAreRefusedWithTheStoreUnchanged) {
    const auto cube = CubeFacets();
    const std::string ascii = AsciiStl(cube), binary = BinaryStl(cube);
    std::string huge = binary;
    huge[80] = huge[81] = huge[82] = huge[83] = static_cast<char>(0xff);
    std::string nan = binary;
    const float bad = std::nanf("");
    // Triangles take 50 bytes from byte 84, so this is the fourth: 12 bytes of normal, then 4 more
    // reach the y of its first corner. The message counts triangles from 1 and names number 4.
    std::memcpy(&nan[84 + 50 * 3 + 16], &bad, 4);
    struct Case {
        std::string bytes;
        const char* message;
    };
    // The first case is one byte short of a whole triangle, so nothing can be kept. The third text
    // is 8 + 11 = 19 bytes long. Vertex 36 is the last of 12 * 3, counted from 1, while "after
    // facet 0" gives the number of facets already read.
    const Case cases[] = {
        {binary.substr(0, 84 + 49), "ends before its 12 triangles: it holds none"},
        {binary.substr(0, 84).replace(80, 4, std::string(4, '\0')), "Error! No triangles in STL file."},
        {"solid x\nendsolid x\n", "holds no triangle: 19 bytes"},
        {nan, "triangle 4 holds a value that is not a finite number"},
        {ascii.substr(0, ascii.find("vertex", ascii.find("endfacet")) + 20), "the data ends inside a facet"},
        {ascii.substr(0, ascii.rfind("endsolid")), "the data ends before \"endsolid\""},
        {std::string(ascii).replace(ascii.rfind("vertex") + 7, 1, "x"),
         "vertex 36 is not three finite numbers"},
        {std::string(ascii).replace(ascii.find("normal") + 7, 1, "n"), "the normal after facet 0"},
    };
    Write("one.stl", AsciiStl({cube[0]}));
    ASSERT_EQ(g.ImportStl("one.stl"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host.messages.clear();
        Write("bad.stl", c.bytes);
        EXPECT_EQ(g.ImportStl("bad.stl"), -1);
        // A refusal gives exactly one box, not one for each thing that went wrong.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find(c.message), std::string::npos) << host.messages[0];
        EXPECT_EQ(Counts(), "3,3,1,1,0,0");
    }
    host.messages.clear();
    EXPECT_EQ(g.ImportStl("missing.stl"), -1);
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"Error! STL file \"missing.stl\" couldn't be opened."}));
    // Every shorter copy of the text form is refused, and of the binary one every copy that
    // holds no whole triangle.
    ErrorBoxBatch quiet;
    // The text ends in "endsolid", a space, "cube" and a line end, 14 characters. The limit keeps
    // every cut at least 9 short, so the closing keyword is never complete.
    for (std::size_t cut = 0; cut + 8 < ascii.size(); cut += 7) {
        Write("cut.stl", ascii.substr(0, cut));
        ASSERT_EQ(g.ImportStl("cut.stl"), -1) << cut;
    }
    // Below 84 + 50 bytes not even the first triangle is whole. From there on a short file is
    // accepted, as the next test shows.
    for (std::size_t cut = 0; cut < 84 + 50; cut += 7) {
        Write("cut.stl", binary.substr(0, cut));
        ASSERT_EQ(g.ImportStl("cut.stl"), -1) << cut;
    }
    EXPECT_EQ(Counts(), "3,3,1,1,0,0");
}

// A binary STL that ends before its count, or whose count is no count at all, is read to the end
// of its data: the whole triangles are kept, and the shortfall is said.
TEST_F(GeoImport, ShortBinaryStlKeepsTheTrianglesReadSoFar) {
    const auto cube = CubeFacets();
    const std::string binary = BinaryStl(cube);
    std::string huge = binary;
    // All four bytes of the count are set, which reads as 4294967295.
    huge[80] = huge[81] = huge[82] = huge[83] = static_cast<char>(0xff);
    struct Case {
        std::string bytes;
        std::size_t surfaces;
        const char* note;
    };
    // Without its last byte the twelfth triangle is dropped, leaving 11. The 20 bytes after the
    // fifth triangle in the second case are dropped in the same way.
    const Case cases[] = {
        {binary.substr(0, binary.size() - 1), 11,
         "ends before its 12 triangles: the 11 it holds are read.\n"},
        {binary.substr(0, 84 + 50 * 5 + 20), 5, "ends before its 12 triangles: the 5 it holds are read.\n"},
        {huge, 12, "ends before its 4294967295 triangles: the 12 it holds are read.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        g.Clear();
        host.messages.clear();
        output.clear();
        Write("short.stl", c.bytes);
        EXPECT_EQ(g.ImportStl("short.stl"), 0);
        // The shortfall goes to the printed text only; a box would mean a refusal.
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(g.m_vSurfaces.size(), c.surfaces);
        EXPECT_NE(output.find(c.note), std::string::npos) << output;
        EXPECT_NE(output.find(std::to_string(c.surfaces) + " triangles are imported from stl file.\n"),
                  std::string::npos);
    }
}

// Block-geometry text of unit cubes side by side along x, sharing the faces between them.
std::string Blocks(int n, double gap = 0) {
    std::string s = "Block3D written by the test\n" + std::to_string(8 * n) + "\n";
    char line[128];
    for (int b = 0; b < n; ++b)
        for (int k = 0; k < 8; ++k) {
            // Corners 1, 2, 5 and 6 are on the right side. With a gap of 0.5, block 2 spans 2 *
            // 1.5 = 3 to 4. With no gap, neighbouring faces lie in the same place, but each block
            // still writes its own eight points.
            const double x = b * (1 + gap) + ((k == 1 || k == 2 || k == 5 || k == 6) ? 1 : 0);
            // Seventeen significant digits bring a double back unchanged, so equal positions stay
            // equal after reading.
            std::snprintf(line, sizeof line, "%.17g %d %d\n", x,
                          (k == 2 || k == 3 || k == 6 || k == 7) ? 1 : 0, k >= 4 ? 1 : 0);
            s += line;
        }
    s += std::to_string(n) + "\n";
    for (int b = 0; b < n; ++b) {
        // The label, then the numbers of vertices and faces. The vertices name points of the whole
        // file, from 0, while the corners of the faces name places in the block's own list, 0 to
        // 7. That is why the face text is the same for every block.
        s += std::to_string(100 + b) + " 8 6\n";
        for (int k = 0; k < 8; ++k) s += std::to_string(8 * b + k) + " ";
        s += "\n4 0 3 2 1\n4 4 5 6 7\n4 0 1 5 4\n4 1 2 6 5\n4 2 3 7 6\n4 3 0 4 7\n";
    }
    return s;
}

TEST_F(GeoImport, OneBlockIsAClosedVolumeOfItsGroup) {
    Write("one.blk3d_geo", Blocks(1));
    ASSERT_EQ(g.ImportBlock3D("one.blk3d_geo"), 0);
    EXPECT_EQ(Counts(), "8,12,6,6,1,1");
    // The group is the number of the block, from 1, not its label, which is 100 in this file.
    for (const CSurface& s : g.m_vSurfaces) EXPECT_EQ(s.m_iGroup, 1);
    EXPECT_EQ(g.m_vVolumes[0].m_iGroup, 1);
    EXPECT_NE(output.find("1 blocks are imported successfully.\n"), std::string::npos);
    // Its points follow those already in the store, unmerged.
    g.ResetToLoadState();
    // This point lies exactly on the first point of the block, so 1 + 8 = 9 points show that no
    // merging took place.
    g.GenPoint(0, 0, 0, 0.5);
    ASSERT_EQ(g.ImportBlock3D("one.blk3d_geo"), 0);
    EXPECT_EQ(g.m_vPoints.size(), 9u);
    EXPECT_EQ(g.m_vPoints[1].m_dSize, -1.0);
    // The first face is 0 3 2 1, so its first side joins vertices 0 and 3. With one point already
    // stored these have ids 2 and 5.
    EXPECT_EQ(g.m_vLines[0].m_vPointID, (IdList{2, 5}));
}

TEST_F(GeoImport, TwoBlocksShareAFaceAndMeshToTheirVolumeAndOuterArea) {
    // Twelve distinct positions: the second block names the first's right face points.
    std::string text = "Block3D\n12\n";
    char line[64];
    for (int i = 0; i < 12; ++i) {
        // Point 7 is (7 % 3, (7 / 3) % 2, 7 / 6) = (1, 0, 1): x moves fastest, then y, then z.
        std::snprintf(line, sizeof line, "%d %d %d\n", i % 3, (i / 3) % 2, i / 6);
        text += line;
    }
    // Points: x = i % 3, y = (i / 3) % 2, z = i / 6.
    text +=
        "2\n7 8 6\n0 1 4 3 6 7 10 9\n4 0 3 2 1\n4 4 5 6 7\n4 0 1 5 4\n4 1 2 6 5\n4 2 3 7 6\n4 3 0 4 7\n"
        "8 8 6\n1 2 5 4 7 8 11 10\n4 0 3 2 1\n4 4 5 6 7\n4 0 1 5 4\n4 1 2 6 5\n4 2 3 7 6\n4 3 0 4 7\n";
    Write("two.blk3d_geo", text);
    ASSERT_EQ(g.ImportBlock3D("two.blk3d_geo"), 0);
    // Two separate cubes would have 24 lines and 12 faces. The common face is stored once, which
    // takes off 4 lines and 1 face.
    EXPECT_EQ(Counts(), "12,20,11,11,2,2");
    EXPECT_EQ(g.m_vVolumes[1].m_iGroup, 2);
    ASSERT_EQ(mesh.GenMesh(0.4), 0);
    double volume = 0;
    std::map<std::array<int, 3>, int> faces;
    for (const MeshElem& e : mesh.m_vElems) {
        if (e.type != ELEM_TET) continue;
        volume += TetVolume(mesh, e);
        // The four sides of a tetrahedron, each leaving out one of its nodes.
        for (const auto& f : {std::array<int, 3>{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {0, 2, 3}}) {
            std::array<int, 3> key = {e.nodes[f[0]], e.nodes[f[1]], e.nodes[f[2]]};
            // Two neighbours name their common side in different orders; sorting gives both the
            // same key, so the side is counted twice.
            std::sort(key.begin(), key.end());
            ++faces[key];
        }
    }
    EXPECT_NEAR(volume, 2, 1e-9);
    double outer = 0;
    // A side used once lies on the outside. If the blocks did not share their nodes, the face
    // between them would be counted as outer from both, giving 12 instead of 10.
    for (const auto& [key, n] : faces)
        if (n == 1)
            outer += TriangleArea(mesh.m_vNodes[key[0]], mesh.m_vNodes[key[1]], mesh.m_vNodes[key[2]]);
    // The two cubes form a box of 2 by 1 by 1 with the area 2 * (2 + 2 + 1) = 10. Flat faces are
    // meshed exactly, so the tolerance only covers rounding.
    EXPECT_NEAR(outer, 10, 1e-9);
}

TEST_F(GeoImport, BlockFileRefusalsLeaveTheStoreUnchanged) {
    // Ends after the four points, so each case goes on with the block count.
    const std::string head = "Block3D\n4\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n";
    // One block without its label: 4 vertices and 4 faces, the vertex list, then the faces. The
    // cases put the label in front.
    const std::string tet = "4 4\n0 1 2 3\n3 0 2 1\n3 0 1 3\n3 1 2 3\n3 2 0 3\n";
    struct Case {
        std::string text;
        const char* message;
    };
    // The messages count blocks and coordinates from 1 but points, vertices, faces and corners
    // from 0. In the last case the first block is complete and the second is cut, so a block
    // already read must not stay in the store.
    const Case cases[] = {
        {"block3d\n0\n0\n", "Block3D File format error."},
        {"Block3DX\n0\n0\n", "Block3D File format error."},
        {"", "Block3D File format error."},
        {"Block3D\n-1\n", "the point count is negative (-1)"},
        {"Block3D\n1000000\n0 0 0\n", "the data ends before coordinate 1 of point 1"},
        {"Block3D\n1\n0 0 zero\n", "coordinate 3 of point 0 is not a finite number"},
        {"Block3D\n1\n0 0 nan\n0\n", "is not a finite number"},
        {head + "-2\n", "the block count is negative (-2)"},
        {head + "1\n7 -4 4\n", "the vertex count of block 1 is negative (-4)"},
        {head + "1\n7 4 -1\n0 1 2 3\n", "the face count of block 1 is negative (-1)"},
        {head + "1\n7 4 4\n0 1 2 4\n", "vertex 3 of block 1 names point 4, outside 0 to 3"},
        {head + "1\n7 4 4\n0 1 2 -1\n", "names point -1"},
        {head + "1\n7 4 1\n0 1 2 3\n3 0 1 4\n",
         "corner 2 of face 0 of block 1 names vertex 4, outside 0 to 3"},
        {head + "1\n7 4 1\n0 1 2 3\n-3 0 1 2\n", "the corner count of face 0 of block 1 is negative (-3)"},
        {head + "1\n7 4 1\n0 1 2 3\n3 0 1\n", "the data ends before corner 2 of face 0 of block 1"},
        {head + "1\n7 4 1\n0 1 2 3\n3 0 1 2.5\n", "corner 2 of face 0 of block 1 is not an integer"},
        {head + "1\n7.5 4 4\n", "the label of block 1 is not an integer"},
        {head + "2\n7 " + tet + "8 " + tet.substr(0, 20), "the data ends before"},
    };
    Write("good.blk3d_geo", head + "1\n7 " + tet);
    ASSERT_EQ(g.ImportBlock3D("good.blk3d_geo"), 0);
    ASSERT_EQ(Counts(), "4,6,4,4,1,1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host.messages.clear();
        Write("bad.blk3d_geo", c.text);
        EXPECT_EQ(g.ImportBlock3D("bad.blk3d_geo"), -1);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find(c.message), std::string::npos) << host.messages[0];
        EXPECT_EQ(Counts(), "4,6,4,4,1,1");
    }
    host.messages.clear();
    EXPECT_EQ(g.ImportBlock3D("missing.blk3d_geo"), -1);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Error! Fail to open file \"missing.blk3d_geo\"."}));
    // Every copy cut before its last word is refused; the store stays as it was.
    const std::string whole = Blocks(3);
    ErrorBoxBatch quiet;
    // Finds the end of the last word, past the line end. The separator before it bounds the cuts,
    // so every copy lacks at least the last corner number.
    const std::size_t last = whole.find_last_not_of(" \n");
    for (std::size_t cut = 0; cut < whole.find_last_of(" \n", last); cut += 3) {
        Write("cut.blk3d_geo", whole.substr(0, cut));
        ASSERT_EQ(g.ImportBlock3D("cut.blk3d_geo"), -1) << cut;
    }
    EXPECT_EQ(Counts(), "4,6,4,4,1,1");
}

TEST_F(GeoImport, StopTestAfterEachBlock) {
    Write("many.blk3d_geo", Blocks(250, 0.5));
    struct Case {
        int flags;
        const char* printed;
    };
    const Case cases[] = {{tovrix::RUNFLAG_BREAK, ""},
                          {tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP, "Script skipped by user.\n"}};
    for (const Case& c : cases) {
        g.ResetToLoadState();
        output.clear();
        // Raises the flags from inside the import, at the moment it reports 100 blocks, together
        // with a further bit, 4. The handler refers to the current case, so it is taken away after
        // the loop before another import runs.
        onOutput = [&](const std::string& t) {
            if (t == "100 blocks have been created.\n") host.flags = c.flags | 4;
        };
        // A stop is not a refusal: the result is 0 and the blocks made so far stay.
        ASSERT_EQ(g.ImportBlock3D("many.blk3d_geo"), 0);
        EXPECT_EQ(g.m_vVolumes.size(), 100u);
        // All 250 * 8 points are there although only 100 blocks were made, because the points are
        // read before the first block.
        EXPECT_EQ(g.m_vPoints.size(), 2000u);
        // The import takes back the flags it acted on and leaves the other bit as it was.
        EXPECT_EQ(host.flags.load(), 4);
        EXPECT_TRUE(mesh.m_bStop);
        // The pieces are searched as one text, which fixes their order: the progress line, the
        // skip notice if there is one, then the total.
        EXPECT_NE(output.find(std::string("100 blocks have been created.\n") + c.printed +
                              "100 blocks are imported successfully.\n"),
                  std::string::npos)
            << output;
        host.flags = 0;
    }
    // The next import clears the stop flag and reads every block.
    onOutput = nullptr;
    g.ResetToLoadState();
    ASSERT_EQ(g.ImportBlock3D("many.blk3d_geo"), 0);
    EXPECT_EQ(g.m_vVolumes.size(), 250u);
    EXPECT_FALSE(mesh.m_bStop);
}

TEST_F(GeoImport, DispatcherByType) {
    // Types 1, 2 and 3 are the DXF, STL and block readers; 4 belongs to none and is refused with a
    // message naming the three kinds.
    EXPECT_EQ(g.Import(4, "x"), -1);
    EXPECT_EQ(host.messages.back(),
              "Error! Only \".dxf\" ,\".stl\" or  \"blk3d_geo\" file could be imported.");
    // A reader's refusal is the dispatcher's result.
    EXPECT_EQ(g.Import(2, "missing.stl"), -1);
    EXPECT_EQ(host.messages.back(), "Error! STL file \"missing.stl\" couldn't be opened.");
    EXPECT_EQ(g.Import(1, "missing.dxf"), -1);
    EXPECT_EQ(g.Import(3, "missing.blk3d_geo"), -1);
    Write("cube.stl", AsciiStl(CubeFacets()));
    EXPECT_EQ(g.Import(2, "cube.stl"), 0);
    EXPECT_EQ(g.m_vSurfaces.size(), 12u);
}

}  // namespace
