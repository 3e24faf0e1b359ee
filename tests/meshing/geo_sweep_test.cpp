// Copies, moves, sweeps and gluing of the geometry store: entity counts of the sweeps, positions
// of the transforms, the angle and plane refusals, and volumes and areas of the built geometry
// meshed by the outside mesher and read back with python3-meshio, against analytic values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "meshing/geometry/geo_model.h"
#include "meshing/gmsh/gmsh_bridge.h"
#include "meshing_fixture.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"

using namespace GeoMesh;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Every reference of one entity to another recorded on both sides, dense IDs.
void ExpectInvariants(CGeoModel& m) {
    for (int level = 0; level < kLevelCount; ++level)
        for (int i = 0; i < m.Count(level); ++i) {
            ASSERT_EQ(m.Entity(level, i).m_iID, i + 1);
            for (int of = 0; of < kLevelCount; ++of) {
                if (of == level) continue;
                for (int id : *m.List(level, i, of)) {
                    ASSERT_GE(id, 1);
                    ASSERT_LE(id, m.Count(of));
                    const IdList& back = *m.List(of, id - 1, level);
                    ASSERT_NE(std::find(back.begin(), back.end(), i + 1), back.end())
                        << "level " << level << " entity " << i + 1 << " not listed by " << of << "/" << id;
                }
            }
        }
}

// Every loop a closed chain of its curves' end points.
void ExpectClosedLoops(CGeoModel& m) {
    for (const CLineLoop& loop : m.m_vLineLoops) {
        // The chain holds signed line IDs: a negative one means that the line is walked from its
        // last point to its first.
        const std::vector<int> chain = gmshbridge::OrientedChain(m, loop.m_iID);
        ASSERT_EQ(chain.size(), loop.m_vLineID.size()) << "loop " << loop.m_iID;
        // For a line with points {2, 1, 5}, ID d starts at 2 and ends at 5, and -d goes the other
        // way round. The middle entry, an arc's centre, is not an end.
        auto start = [&](int d) {
            const IdList& p = m.m_vLines[std::abs(d) - 1].m_vPointID;
            return d > 0 ? p.front() : p.back();
        };
        auto end = [&](int d) {
            const IdList& p = m.m_vLines[std::abs(d) - 1].m_vPointID;
            return d > 0 ? p.back() : p.front();
        };
        // Closes the ring: the last line must end where the first one starts. A chain of full
        // length that stayed open would pass the size check above.
        EXPECT_EQ(end(chain.back()), start(chain.front())) << "loop " << loop.m_iID << " open";
    }
}

// Numbers of points, lines, line loops, surfaces, surface loops and volumes, in that order. Taken
// together they let a test compare the yield of a sweep in one step, and a refusal must leave them
// unchanged.
struct Counts {
    int p, l, ll, s, sl, v;
    bool operator==(const Counts& o) const {
        return p == o.p && l == o.l && ll == o.ll && s == o.s && sl == o.sl && v == o.v;
    }
};

// Lets GoogleTest print a failed comparison as six numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << c.p << "/" << c.l << "/" << c.ll << "/" << c.s << "/" << c.sl << "/" << c.v;
}

Counts CountsOf(CGeoModel& m) {
    return {m.Count(LV_POINT),   m.Count(LV_LINE),        m.Count(LV_LINELOOP),
            m.Count(LV_SURFACE), m.Count(LV_SURFACELOOP), m.Count(LV_VOLUME)};
}

// Store after minus store before is what the operation made.
Counts operator-(const Counts& a, const Counts& b) {
    return {a.p - b.p, a.l - b.l, a.ll - b.ll, a.s - b.s, a.sl - b.sl, a.v - b.v};
}

// Measures of a mesh file: total tetrahedron volume, total triangle area, and the number of nodes
// on the segment (ax, ay)-(bx, by) of the plane z = 0 that triangles of both physical groups 1 and
// 2 use, against the number of nodes there.
struct Measures {
    double volume = 0, area = 0;
    int sharedNodes = 0, segmentNodes = 0;
};

// Writes a Python script beside the mesh, runs it on the mesh file and reads four numbers from its
// standard output. Tetrahedra add the absolute triple product over 6, so their orientation does
// not matter; triangles add half the length of a cross product.
Measures Measure(const std::string& msh, const double seg[4] = nullptr) {
    const std::string script = msh + ".py";
    std::FILE* f = std::fopen(script.c_str(), "w");
    // The script passes through a printf format, so the percent signs meant for Python are
    // doubled. A node counts as on the segment when its cross product with the direction is below
    // 1e-9 and its parameter lies between 0 and 1, both widened by 1e-9.
    std::fprintf(
        f,
        "import sys, numpy as np, meshio\n"
        "m = meshio.read(sys.argv[1]); P = m.points\n"
        "vol = 0.0; area = 0.0; users = {}\n"
        "seg = [float(v) for v in sys.argv[2:6]]\n"
        "for i, c in enumerate(m.cells):\n"
        "    q = P[c.data]\n"
        "    if c.type == 'tetra':\n"
        "        vol += abs(np.einsum('ij,ij->i', q[:,1]-q[:,0], np.cross(q[:,2]-q[:,0], "
        "q[:,3]-q[:,0]))).sum() / 6\n"
        "    if c.type == 'triangle':\n"
        "        area += np.linalg.norm(np.cross(q[:,1]-q[:,0], q[:,2]-q[:,0]), axis=1).sum() / 2\n"
        "        tags = m.cell_data['gmsh:physical'][i]\n"
        "        for tri, t in zip(c.data, tags):\n"
        "            for n in tri: users.setdefault(int(n), set()).add(int(t))\n"
        "a = np.array(seg[0:2]); b = np.array(seg[2:4]); d = b - a\n"
        "on = 0; shared = 0\n"
        "for n, groups in users.items():\n"
        "    x = P[n][0:2] - a; t = x.dot(d) / d.dot(d)\n"
        "    if abs(x[0]*d[1]-x[1]*d[0]) < 1e-9 and -1e-9 <= t <= 1 + 1e-9 and abs(P[n][2]) < 1e-9:\n"
        "        on += 1; shared += (1 in groups and 2 in groups)\n"
        "print('%%.15g %%.15g %%d %%d' %% (vol, area, shared, on))\n");
    // Closing flushes the text; Python started earlier could read half a script.
    std::fclose(f);
    std::string cmd = "/usr/bin/python3 '" + script + "' '" + msh + "'";
    // Without a segment the script gets (0, 0)-(1, 1): it divides by the squared length, so the
    // default must not be a single point.
    for (int k = 0; k < 4; ++k) cmd += " " + std::to_string(seg ? seg[k] : (k < 2 ? 0.0 : 1.0));
    Measures r;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        // Fewer than four numbers mean that the script gave no full result; -1 is a volume that no
        // mesh has, so a volume check then fails instead of comparing a leftover value.
        if (std::fscanf(p, "%lf %lf %d %d", &r.volume, &r.area, &r.sharedNodes, &r.segmentNodes) != 4)
            r.volume = -1;
        pclose(p);
    }
    return r;
}

// Fixture of the sweep tests. Geometry is built in the store `m`, Mesh sends it through the mesher
// into the temporary directory, and Measure gives back numbers to hold against the analytic
// values.
class GeoSweep : public MeshingHostTest {
protected:
    void SetUp() override {
        MeshingHostTest::SetUp();
        MakeTempDir("geo_sweep", false);
    }
    // A quadrilateral plane surface on four corners.
    int Quad(const std::array<std::array<double, 3>, 4>& c, int group = 1) {
        // Corners are taken in order round the quadrilateral, and (k + 1) % 4 joins the last one
        // back to the first. With merging on, a corner that is already stored is reused.
        int p[4], l[4];
        for (int k = 0; k < 4; ++k) p[k] = m.GenPoint(c[k][0], c[k][1], c[k][2], -1);
        for (int k = 0; k < 4; ++k) l[k] = m.GenLine(p[k], p[(k + 1) % 4]);
        return m.GenPlaneSurface({m.GenLineLoop({l[0], l[1], l[2], l[3]})}, group);
    }
    // Meshes the whole store in `dim` dimensions at size h.
    Measures Mesh(double h, int dim, const double seg[4] = nullptr) {
        gmshbridge::ScriptOptions o;
        o.fallbackSize = h;
        const std::string base = dir + "/QARN";
        EXPECT_EQ(gmshbridge::MeshGeometry(m, "", base, {dim}, o, nullptr), gmshbridge::Outcome::Succeeded)
            << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
        return Measure(base + ".msh", seg);
    }
    // True when the exact text is among the messages shown, wherever it stands, so further
    // messages do no harm.
    bool Shown(const std::string& text) const {
        return std::find(host.messages.begin(), host.messages.end(), text) != host.messages.end();
    }
    CGeoModel& m = geo;
};

TEST_F(GeoSweep, RevolvedRectangleClosesIntoACylinder) {
    const int s = Quad({{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}});
    const Counts before = CountsOf(m);
    // Four steps of 90 degrees close the turn. The side on the axis sweeps no surface, so a step
    // has three sides; the fourth step lands on the source, which leaves 2 x 3 new points and
    // three new caps.
    ASSERT_EQ(m.RotateSurfacesWithGroup({s}, 0, 0, 0, 0, 0, 1, 90, 4, 0, 3), 1);
    const Counts made = CountsOf(m) - before;
    EXPECT_EQ(made.v, 4);
    EXPECT_EQ(made.sl, 4);
    EXPECT_EQ(made.s, 15);  // 12 side surfaces and 3 new caps
    EXPECT_EQ(made.p, 6);   // only the two corners off the axis are turned
    // The source is the first bottom cap and the last top cap.
    const IdList& first = m.m_vSurfaceLoops[0].m_vSurfaceID;
    const IdList& last = m.m_vSurfaceLoops[3].m_vSurfaceID;
    // A shell ends with its bottom cap and then its top cap, so the caps are read from the end,
    // whatever the number of side surfaces.
    EXPECT_EQ(first[first.size() - 2], s);
    EXPECT_EQ(last.back(), s);
    for (const CVolume& v : m.m_vVolumes) EXPECT_EQ(v.m_iGroup, 3);
    ExpectInvariants(m);
    ExpectClosedLoops(m);
    // Radius 1 and height 1 give pi; flat mesh faces cut the curve short, hence the 0.2 per cent.
    EXPECT_NEAR(Mesh(0.07, 3).volume, kPi, 0.002 * kPi);
}

TEST_F(GeoSweep, RevolutionVolumesFollowPappus) {
    struct Case {
        double x0, angle;
        int steps;
        double volume;
    };
    // Volume is area times the path of the centroid. The unit square has area 1 and turns 360
    // degrees in both cases: a centroid at 0.5 gives 2 pi x 0.5 = pi, one at 1.5 gives 3 pi.
    for (const Case& c : {Case{0, 120, 3, kPi}, Case{1, 90, 4, 2 * kPi * 1.5}}) {
        m.ResetToLoadState();
        const int s = Quad({{{c.x0, 0, 0}, {c.x0 + 1, 0, 0}, {c.x0 + 1, 0, 1}, {c.x0, 0, 1}}});
        ASSERT_EQ(m.RotateSurfaces({s}, 0, 0, 0, 0, 0, 1, c.angle, c.steps, 0), 1);
        EXPECT_EQ(m.Count(LV_VOLUME), c.steps);
        ExpectClosedLoops(m);
        EXPECT_NEAR(Mesh(0.07, 3).volume, c.volume, 0.002 * c.volume) << c.x0;
    }
}

TEST_F(GeoSweep, PlateWithHoleExtrudesIntoTwoLayers) {
    const int outer = m.GenRect(0, 0, 0, 4, 4, 0, 0.2);
    const int hole = m.GenCircle(2, 2, 0, 0.5, 0.2);
    ASSERT_GT(outer, 0);
    ASSERT_GT(hole, 0);
    const int s = m.GenPlaneSurface({outer, hole}, 1);
    ASSERT_EQ(m.ExtrudeSurfacesWithGroup({s}, 0, 0, 0.5, 2, 0, 2), 1);
    ASSERT_EQ(m.Count(LV_VOLUME), 2);
    // The top cap of the lower step is the bottom cap of the upper one.
    const IdList& a = m.m_vSurfaceLoops[0].m_vSurfaceID;
    const IdList& b = m.m_vSurfaceLoops[1].m_vSurfaceID;
    EXPECT_EQ(a.back(), b[b.size() - 2]);
    EXPECT_EQ(a[a.size() - 2], s);
    EXPECT_EQ(m.m_vSurfaces[a.back() - 1].m_vLineLoopID.size(), 2u);
    ExpectInvariants(m);
    ExpectClosedLoops(m);
    // Two layers of 0.5 make a height of 1, so the volume equals the area: 16 less pi x 0.25.
    EXPECT_NEAR(Mesh(0.1, 3).volume, 16 - kPi / 4, 0.002 * (16 - kPi / 4));
}

TEST_F(GeoSweep, ExtrusionCountsAsTheRulesGiveThem) {
    struct Case {
        const char* name;
        int kind;  // 1 line, 2 loop, 3 surface
        unsigned char merge;
        int nsize;
        Counts made;
    };
    // With merging, a step of one line adds two points, two sides and the moved line: 2 x 3 = 6
    // lines. Without it, each side surface gets four lines of its own: 2 x 4 = 8, and 2 x 4 x 4 =
    // 32 for the square loop. The surface adds four sides, a top, a shell and a volume.
    const Case cases[] = {
        {"line", 1, 1, 2, {4, 6, 2, 2, 0, 0}},    {"line without merging", 1, 0, 2, {4, 8, 2, 2, 0, 0}},
        {"loop", 2, 1, 2, {8, 16, 8, 8, 0, 0}},   {"loop without merging", 2, 0, 2, {16, 32, 8, 8, 0, 0}},
        {"surface", 3, 1, 1, {4, 8, 5, 5, 1, 1}},
    };
    for (const Case& c : cases) {
        m.ResetToLoadState();
        const int p1 = m.GenPoint(0, 0, 0, -1), p2 = m.GenPoint(1, 0, 0, -1);
        int id = m.GenLine(p1, p2);
        if (c.kind > 1) {
            const int p3 = m.GenPoint(1, 1, 0, -1), p4 = m.GenPoint(0, 1, 0, -1);
            const int l2 = m.GenLine(p2, p3), l3 = m.GenLine(p3, p4), l4 = m.GenLine(p4, p1);
            id = m.GenLineLoop({id, l2, l3, l4});
            if (c.kind == 3) id = m.GenPlaneSurface({id}, 1);
        }
        // Set after the source is built, so the source is the same in both modes and the counts
        // differ by the sweep alone.
        m.IfMerge = c.merge;
        const Counts before = CountsOf(m);
        int rc = 0;
        if (c.kind == 1) rc = m.ExtrudeLines({id}, 0, 0, 1, c.nsize, 0.5, 5);
        if (c.kind == 2) rc = m.ExtrudeLineLoops({id}, 0, 0, 1, c.nsize, 0.5, 5);
        if (c.kind == 3) rc = m.ExtrudeSurfacesWithGroup({id}, 0, 0, 1, c.nsize, 0.5, 5);
        EXPECT_EQ(rc, 1) << c.name;
        EXPECT_EQ(CountsOf(m) - before, c.made) << c.name;
        // Starts behind the source surface, whose group is 1 and not 5.
        for (int k = before.s; k < m.Count(LV_SURFACE); ++k) {
            EXPECT_EQ(m.m_vSurfaces[k].m_iGroup, 5) << c.name;
            EXPECT_EQ(m.m_vSurfaces[k].m_iSurfType, 1) << c.name;
        }
        ExpectInvariants(m);
    }
    // Points refuse one step, lines accept it.
    m.ResetToLoadState();
    m.GenPoint(0, 0, 0, -1);
    EXPECT_EQ(m.ExtrudePoints({1}, 0, 0, 1, 1, 0.5), -1);
    EXPECT_TRUE(Shown("Error! nsize 1 or fsize 0.500000 may be uncorrect!"));
    EXPECT_EQ(m.ExtrudePoints({1}, 0, 0, 1, 3, 0.5), 1);
    EXPECT_EQ(CountsOf(m), (Counts{4, 3, 0, 0, 0, 0}));
}

TEST_F(GeoSweep, TransformPositions) {
    struct Case {
        const char* name;
        std::array<double, 3> source;
        std::function<int(CGeoModel&)> call;
        std::vector<std::array<double, 3>> expected;
    };
    // Expected positions by hand: the swapped axis points down, so +90 degrees turns (1, 0, 0) to
    // (0, -1, 0). The origin's coordinate sum is one short of the plane, so its image moves by 2/3
    // along each coordinate. A copy by nothing merges into its source.
    const Case cases[] = {
        {"rotate-copy 90 x 3",
         {1, 0, 0},
         [](CGeoModel& g) { return g.RotateCopyEntities(LV_POINT, {1}, 0, 0, 0, 0, 0, 1, 90, 3); },
         {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}},
        {"axis swapped",
         {1, 0, 0},
         [](CGeoModel& g) { return g.RotateCopyEntities(LV_POINT, {1}, 0, 0, 1, 0, 0, 0, 90, 1); },
         {{0, -1, 0}}},
        {"mirror in z = 0",
         {1, 2, 3},
         [](CGeoModel& g) { return g.MirrorCopyEntities(LV_POINT, {1}, 0, 0, 0, 1, 0, 0, 0, 1, 0); },
         {{1, 2, -3}}},
        {"mirror in x + y + z = 1",
         {0, 0, 0},
         [](CGeoModel& g) { return g.MirrorCopyEntities(LV_POINT, {1}, 1, 0, 0, 0, 1, 0, 0, 0, 1); },
         {{2.0 / 3, 2.0 / 3, 2.0 / 3}}},
        {"copy 3 steps",
         {0, 0, 0},
         [](CGeoModel& g) { return g.CopyEntities(LV_POINT, {1}, 1, 0, 0, 3); },
         {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
        {"copy by nothing",
         {0, 0, 0},
         [](CGeoModel& g) { return g.CopyEntities(LV_POINT, {1}, 0, 0, 0, 2); },
         {}},
    };
    for (const Case& c : cases) {
        m.ResetToLoadState();
        m.GenPoint(c.source[0], c.source[1], c.source[2], 0.25);
        EXPECT_EQ(c.call(m), 1) << c.name;
        ASSERT_EQ(m.m_vPoints.size(), c.expected.size() + 1) << c.name;
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            const double* q = m.m_vPoints[k + 1].m_dCoord;
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(q[a], c.expected[k][a], 1e-15) << c.name << " copy " << k;
            EXPECT_EQ(m.m_vPoints[k + 1].m_dSize, 0.25);
        }
    }
}

TEST_F(GeoSweep, CopiesShareChildrenAndRestoreMerging) {
    // Two lines sharing a point, copied together: the shared point is copied once.
    m.GenPoint(0, 0, 0, -1), m.GenPoint(1, 0, 0, -1), m.GenPoint(1, 1, 0, -1);
    m.GenLine(1, 2), m.GenLine(2, 3);
    m.IfMerge = 0;
    // Three points and two lines are copied, not four points, although merging is off.
    EXPECT_EQ(m.CopyEntities(LV_LINE, {1, 2}, 0, 0, 1, 1), 1);
    EXPECT_EQ(CountsOf(m), (Counts{6, 4, 0, 0, 0, 0}));
    EXPECT_EQ(m.IfMerge, 0);
    // A whole box copied against itself reuses every entity.
    m.ResetToLoadState();
    ASSERT_EQ(m.GenBrickV(0, 0, 0, 1, 1, 1, 0.5, 1), 1);
    const Counts box = CountsOf(m);
    EXPECT_EQ(m.CopyEntities(LV_VOLUME, {1}, 0, 0, 0, 1), 1);
    EXPECT_EQ(CountsOf(m), box);
    // A copy by one unit along z shares the top face.
    EXPECT_EQ(m.CopyEntities(LV_VOLUME, {1}, 0, 0, 1, 1), 1);
    // The step equals the height of the box. A box has 8/12/6/6/1/1 entities, and its bottom face
    // with 4 points, 4 lines, a loop and a surface is there already, so 4/8/5/5/1/1 are new.
    EXPECT_EQ(CountsOf(m) - box, (Counts{4, 8, 5, 5, 1, 1}));
    ExpectInvariants(m);
    // Refused copies leave IfMerge as it was.
    struct Refusal {
        const char* text;
        std::function<int(CGeoModel&)> call;
    };
    const Refusal refusals[] = {
        {"Error! Some Volumes you want to Copy don't creat, the number of these Volumes is 2!",
         [](CGeoModel& g) {
             // The store holds volumes 1 and 2 at this point, so 7 and 9 are the two missing ones.
             return g.CopyEntities(LV_VOLUME, {1, 7, 9}, 1, 0, 0, 1);
         }},
        {"Error! nsize 0  may be uncorrect!",
         [](CGeoModel& g) { return g.CopyEntities(LV_POINT, {1}, 1, 0, 0, 0); }},
        {"Error! The same points exist!",
         [](CGeoModel& g) {
             return g.CopyEntities(LV_POINT, {1, 1}, 1, 0, 0, 1);
         }},
        {"Error! The total rotating angle (fAngle * nsize) should be less than 360, now the value is "
         "360.000000 !",
         [](CGeoModel& g) { return g.RotateCopyEntities(LV_POINT, {1}, 0, 0, 0, 0, 0, 1, 90, 4); }},
        {"Error! The distance between two points of rotating axis is less than 0.000001!",
         [](CGeoModel& g) { return g.RotateCopyEntities(LV_POINT, {1}, 0, 0, 0, 5e-7, 0, 0, 30, 1); }},
        {"Error! The distance between two points of Mirror Plane is less than 0.000001!",
         [](CGeoModel& g) { return g.MirrorCopyEntities(LV_POINT, {1}, 0, 0, 0, 0, 0, 0, 1, 0, 0); }},
        {"Error! The three points of Mirror Plane are on one straight line!",
         [](CGeoModel& g) { return g.MirrorCopyEntities(LV_POINT, {1}, 0, 0, 0, 1, 1, 1, 2, 2, 2); }},
        {"Error! Some points are attached to upper entities and can't be moved",
         [](CGeoModel& g) { return g.MoveEntities(LV_POINT, {1}, 1, 0, 0); }},
        {"Error! Some Surfaces are attached to upper entities and can't be moved",
         [](CGeoModel& g) { return g.MirrorMoveEntities(LV_SURFACE, {1}, 0, 0, 0, 1, 0, 0, 0, 1, 0); }},
    };
    for (const Refusal& r : refusals) {
        // Zero is not the load value, so a refusal that left merging switched on or reset it would
        // be seen.
        m.IfMerge = 0;
        host.messages.clear();
        const Counts now = CountsOf(m);
        EXPECT_EQ(r.call(m), -1) << r.text;
        EXPECT_EQ(m.IfMerge, 0) << r.text;
        EXPECT_TRUE(Shown(r.text)) << r.text << " / " << (host.messages.empty() ? "" : host.messages[0]);
        EXPECT_EQ(CountsOf(m), now);
    }
    // A moved volume carries its points once; a double mirror move gives them back.
    m.IfMerge = 1;
    auto top = [&]() {
        double z = -1e9;
        for (int p : m.m_vVolumes[1].m_vPointID) z = std::max(z, m.m_vPoints[p - 1].m_dCoord[2]);
        return z;
    };
    EXPECT_EQ(m.MoveEntities(LV_VOLUME, {2}, 0, 0, 1), 1);
    EXPECT_DOUBLE_EQ(top(), 3.0);
    // Mirroring twice in the same tilted plane gives the start back, up to rounding.
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(m.MirrorMoveEntities(LV_VOLUME, {1, 2}, 0, 0, 0, 1, 0, 0, 0, 1, 0.3), 1);
    EXPECT_NEAR(top(), 3.0, 1e-14);
}

TEST_F(GeoSweep, AngleRulesOfRevolutionAndRotateCopy) {
    m.GenPoint(1, 0, 0, -1);
    struct Case {
        double angle;
        int nsize;
        int revolve, rotateCopy;
        const char* text;
    };
    // Columns are angle, steps and the results of revolving and of copying. A full turn, 90 x 4 =
    // 360, is fine for a revolution, which closes on its source, but not for copies, whose last
    // one would fall on it. A step of -200 is refused by the revolution and taken by the copy.
    // With zero steps the revolution returns 1 and the copy -1.
    const Case cases[] = {
        {90, 4, 1, -1, nullptr},
        {119.9, 3, 1, 1, nullptr},
        {180, 1, -1, -1, "Error! The rotating angle should be less than 180, now the value is 180.000000 !"},
        {-200, 1, -1, 1,
         "Error! The rotating angle should be greater than -180, now the value is -200.000000 !"},
        {120, 4, -1, -1,
         "Error! The total rotating angle (fAngle * nsize) can not be larger than 360, now the value is "
         "480.000000 !"},
        {30, 0, 1, -1, nullptr},
        {30, -2, -1, -1, "Error! nsize -2  may be uncorrect!"},
    };
    for (const Case& c : cases) {
        m.ResetToLoadState();
        m.GenPoint(1, 0, 0, -1);
        host.messages.clear();
        EXPECT_EQ(m.RotatePoints({1}, 0, 0, 0, 0, 0, 1, c.angle, c.nsize, 0.1), c.revolve) << c.angle;
        if (c.text) EXPECT_TRUE(Shown(c.text)) << c.text;
        m.ResetToLoadState();
        m.GenPoint(1, 0, 0, -1);
        EXPECT_EQ(m.RotateCopyEntities(LV_POINT, {1}, 0, 0, 0, 0, 0, 1, c.angle, c.nsize), c.rotateCopy)
            << c.angle;
    }
    // A full turn of a point closes its circle on the point itself.
    m.ResetToLoadState();
    m.GenPoint(1, 0, 0, -1);
    ASSERT_EQ(m.RotatePoints({1}, 0, 0, 0, 0, 0, 1, 90, 4, 0.1), 1);
    // The source, the centre and three turned points; the fourth arc ends on ID 1 instead of on a
    // new point, and its middle entry, 5, is the centre.
    EXPECT_EQ(CountsOf(m), (Counts{5, 4, 0, 0, 0, 0}));
    EXPECT_EQ(m.m_vLines[3].m_vPointID, (IdList{4, 5, 1}));
    // A zero axis is refused whatever IfMerge; without merging an axis shorter than Tol serves.
    m.IfMerge = 0;
    EXPECT_EQ(m.RotatePoints({1}, 0, 0, 0, 0, 0, 0, 90, 1, 0.1), -1);
    // The axis is 5e-7 long, below Tol = 1e-6, but it still has a direction, and (1, 0, 0) turns
    // to (0, 1, 0) about it.
    EXPECT_EQ(m.RotatePoints({1}, 0, 0, 0, 0, 0, 5e-7, 90, 1, 0.1), 1);
    EXPECT_NEAR(m.m_vPoints.back().m_dCoord[0], 0.0, 1e-12);
    EXPECT_NEAR(m.m_vPoints.back().m_dCoord[1], 1.0, 1e-12);
}

TEST_F(GeoSweep, CreatorRefusalsShowOneBoxAndOneCountLine) {
    // A line with one end on the axis turned without merging: the side loop of every step ends on
    // two coincident points and is refused, then its surface.
    m.IfMerge = 0;
    m.GenPoint(0, 0, 0, -1), m.GenPoint(1, 0, 0, -1);
    m.GenLine(1, 2);
    // The sweep returns 1 although its surfaces were refused: the first refusal shows a message,
    // and the later ones are summed up in one line of output.
    EXPECT_EQ(m.RotateLines({1}, 0, 0, 0, 0, 0, 1, 30, 3, 0.5, 1), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Error2! The input lines could not form a loop!");
    EXPECT_NE(output.find("further error messages of this operation were not shown."), std::string::npos);
}

TEST_F(GeoSweep, SweepsThatCannotBeMadeAreRefusedBeforeMakingAnything) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const char* step = "Error! The extruding step";
    const char* axis = "Error! The coordinates of the rotating axis should be finite numbers!";
    const char* angle = "Error! The rotating angle should not be 0!";
    // Two thousand million steps at four entities each: the product is beyond a 32-bit int, so the
    // estimate printed here needs a wider type.
    const char* budget = "Error! 2000000000 steps of 1 entities could make 8000000000 new entities";
    struct Case {
        const char* name;
        std::function<int(CGeoModel&)> sweep;
        const char* text;
    };
    const Case cases[] = {
        {"points, zero step", [](CGeoModel& g) { return g.ExtrudePoints({1}, 0, 0, 0, 3, 0.5); }, step},
        {"points, step within Tol", [](CGeoModel& g) { return g.ExtrudePoints({1}, 0, 5e-7, 0, 3, 0.5); },
         step},
        {"points, NaN step", [&](CGeoModel& g) { return g.ExtrudePoints({1}, nan, 0, 1, 3, 0.5); }, step},
        {"lines, zero step", [](CGeoModel& g) { return g.ExtrudeLines({1}, 0, 0, 0, 3, 0.5, 1); }, step},
        {"loops, infinite step", [&](CGeoModel& g) { return g.ExtrudeLineLoops({1}, 0, 0, inf, 1, 0.5, 1); },
         step},
        {"surfaces, zero step", [](CGeoModel& g) { return g.ExtrudeSurfaces({1}, 0, 0, 0, 2, 0.5); }, step},
        {"grouped surfaces, NaN step",
         [&](CGeoModel& g) { return g.ExtrudeSurfacesWithGroup({1}, 0, nan, 0, 2, 0.5, 4); }, step},
        {"points, zero angle", [](CGeoModel& g) { return g.RotatePoints({1}, 0, 0, -1, 0, 0, 1, 0, 4, 0.5); },
         angle},
        {"lines, zero angle",
         [](CGeoModel& g) { return g.RotateLines({1}, 0, 0, -1, 0, 0, 1, 0, 4, 0.5, 1); }, angle},
        {"surfaces, NaN axis",
         [&](CGeoModel& g) { return g.RotateSurfaces({1}, 0, 0, -1, nan, 0, 1, 30, 2, 0.5); }, axis},
        {"loops, infinite axis",
         [&](CGeoModel& g) { return g.RotateLineLoops({1}, inf, 0, -1, 0, 0, 1, 30, 2, 0.5, 1); }, axis},
        // Steps that would make side surfaces of no area or volumes of no thickness.
        {"a line along itself", [](CGeoModel& g) { return g.ExtrudeLines({1}, -3, 0, 0, 2, 0.5, 1); },
         "Error! The extruding step lies along line 1: its side surfaces would have no area!"},
        {"a loop along its side", [](CGeoModel& g) { return g.ExtrudeLineLoops({1}, 0, 2, 0, 2, 0.5, 1); },
         "Error! The extruding step lies along line 2: its side surfaces would have no area!"},
        {"a surface in its plane",
         [](CGeoModel& g) { return g.ExtrudeSurfacesWithGroup({1}, 1, 1, 0, 2, 0.5, 3); },
         "Error! The extruding step lies in the plane of surface 1: its volumes would have no thickness!"},
        {"a surface about its normal",
         [](CGeoModel& g) { return g.RotateSurfaces({1}, 1.5, 0.5, -1, 1.5, 0.5, 2, 30, 2, 0.5); },
         "Error! Surface 1 lies in a plane square to the rotating axis: its volumes would have no "
         "thickness!"},
        // Step counts that no store can hold end at once instead of running out of memory.
        {"points, too many steps",
         [](CGeoModel& g) { return g.ExtrudePoints({1}, 0, 0, 1, 2000000000, 0.5); }, budget},
        {"lines, too many steps",
         [](CGeoModel& g) { return g.RotateLines({1}, 0, 0, -1, 0, 0, 1, 1e-7, 2000000000, 0.5, 1); },
         budget},
        {"surfaces, too many steps",
         [](CGeoModel& g) { return g.ExtrudeSurfaces({1}, 0, 0, 1, 2000000000, 0.5); }, budget},
        {"copies, too many",
         [](CGeoModel& g) { return g.CopyEntities(LV_SURFACE, {1}, 0, 0, 1, 2000000000); }, budget},
    };
    for (const Case& c : cases) {
        m.ResetToLoadState();
        ASSERT_EQ(m.GenRectS(1, 0, 0, 2, 1, 0, 0.5, 1), 1);
        host.messages.clear();
        const Counts before = CountsOf(m);
        EXPECT_EQ(c.sweep(m), -1) << c.name;
        EXPECT_EQ(CountsOf(m), before) << c.name;
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.messages[0].rfind(c.text, 0), 0u) << c.name << ": " << host.messages[0];
    }
}

TEST_F(GeoSweep, TransformsByNoFiniteNumberAreRefusedAndMoveNothing) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        const char* name;
        std::function<int(CGeoModel&)> transform;
    };
    const Case cases[] = {
        {"copy", [&](CGeoModel& g) { return g.CopyEntities(LV_VOLUME, {1}, nan, 0, 0, 1); }},
        {"move", [&](CGeoModel& g) { return g.MoveEntities(LV_VOLUME, {1}, 0, inf, 0); }},
        {"move a point", [&](CGeoModel& g) { return g.MoveEntities(LV_POINT, {9}, 0, 0, -inf); }},
        {"rotate copy, angle",
         [&](CGeoModel& g) { return g.RotateCopyEntities(LV_VOLUME, {1}, 0, 0, 0, 0, 0, 1, -inf, 1); }},
        {"rotate copy, axis",
         [&](CGeoModel& g) { return g.RotateCopyEntities(LV_VOLUME, {1}, 0, 0, 0, inf, 0, 1, 30, 1); }},
        {"rotate move, angle",
         [&](CGeoModel& g) { return g.RotateMoveEntities(LV_VOLUME, {1}, 0, 0, 0, 0, 0, 1, -inf); }},
        {"rotate move a point, axis",
         [&](CGeoModel& g) { return g.RotateMoveEntities(LV_POINT, {9}, 0, 0, 0, 0, inf, 1, 30); }},
    };
    for (const Case& c : cases) {
        m.ResetToLoadState();
        ASSERT_EQ(m.GenBrickV(0, 0, 0, 1, 1, 1, 0.5, 1), 1);
        // The brick owns points 1 to 8, so this free one is 9. A corner of the brick is attached
        // to lines, and moving it would be refused for that reason alone.
        ASSERT_EQ(m.GenPoint(5, 0, 0, -1), 9);
        host.messages.clear();
        const Counts before = CountsOf(m);
        EXPECT_EQ(c.transform(m), -1) << c.name;
        EXPECT_EQ(CountsOf(m), before) << c.name;
        // A move changes no counts, so the coordinates themselves have to be looked at.
        for (const CPoint& p : m.m_vPoints)
            for (double v : p.m_dCoord) EXPECT_TRUE(std::isfinite(v)) << c.name;
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{
                      "Error! The offsets, angles and axis points of a transform should be finite numbers!"})
            << c.name;
    }
}

TEST_F(GeoSweep, GluedRectanglesMeshConformingly) {
    // The small rectangle stands on the middle third of the big one's top side, y = 2 from x = 1
    // to 2. Groups 1 and 2 are the ones that the measuring script looks for.
    const int big = m.GenRectS(0, 0, 0, 3, 2, 0, 0.25, 1);
    const int small = m.GenRectS(1, 2, 0, 2, 3, 0, 0.25, 2);
    const int smallBottom = m.m_vLineLoops[m.m_vSurfaces[small - 1].m_vLineLoopID[0] - 1].m_vLineID[0];
    EXPECT_EQ(m.GlueSurfaces(small, big), 1);
    const CLineLoop& loop = m.m_vLineLoops[m.m_vSurfaces[big - 1].m_vLineLoopID[0] - 1];
    // The top side is cut into 0 to 1, 1 to 2 and 2 to 3, so the loop has 3 + 3 = 6 lines, and the
    // middle piece is the small rectangle's own bottom line.
    EXPECT_EQ(loop.m_vLineID.size(), 6u);
    EXPECT_TRUE(std::find(loop.m_vLineID.begin(), loop.m_vLineID.end(), smallBottom) != loop.m_vLineID.end());
    EXPECT_EQ(m.m_vLineLoops[m.m_vSurfaces[small - 1].m_vLineLoopID[0] - 1].m_vLineID.size(), 4u);
    ExpectInvariants(m);
    ExpectClosedLoops(m);
    // Gluing again finds only pairs that share their ends: nothing changes.
    const Counts glued = CountsOf(m);
    EXPECT_EQ(m.GlueSurfaces(big, small), 1);
    EXPECT_EQ(CountsOf(m), glued);
    const double seg[4] = {1, 2, 2, 2};
    const Measures r = Mesh(0.25, 2, seg);
    // Straight outlines are filled exactly, 3 x 2 + 1 = 7, hence the tight tolerance.
    EXPECT_NEAR(r.area, 7, 1e-9);
    // At least one node lies between the two ends, and the nodes on the seam are used by triangles
    // of both groups; two separate sets of nodes there would make the counts differ.
    EXPECT_GE(r.segmentNodes, 3);
    EXPECT_EQ(r.sharedNodes, r.segmentNodes);
}

TEST_F(GeoSweep, GlueComparesContainmentWithTol) {
    struct Case {
        double long2[2], short1[2], short2[2];
        bool glued;
    };
    const Case cases[] = {
        {{3, 0}, {1, 0}, {2, 0}, true},
        {{3, 3}, {1, 1}, {2, 2}, true},   // the exact sum misses by one unit in the last place
        {{3, 0}, {2, 0}, {4, 0}, false},  // reaches beyond the end
        {{3, 0}, {0, 0}, {2, 0}, false},  // shares an end
    };
    for (const Case& c : cases) {
        m.ResetToLoadState();
        // Builds a triangle on the segment a-b with its third corner set off from the middle by
        // (off, -off). Offsets of 1 and -1 put the two triangles on opposite sides, so the bases
        // are the sides that can be glued.
        auto tri = [&](const double a[2], const double b[2], double off) {
            const int p = m.GenPoint(a[0], a[1], 0, -1), q = m.GenPoint(b[0], b[1], 0, -1);
            const int r = m.GenPoint((a[0] + b[0]) / 2 + off, (a[1] + b[1]) / 2 - off, 0, -1);
            return m.GenPlaneSurface({m.GenLineLoop({m.GenLine(p, q), m.GenLine(q, r), m.GenLine(r, p)})}, 1);
        };
        const double origin[2] = {0, 0};
        const int s1 = tri(origin, c.long2, 1), s2 = tri(c.short1, c.short2, -1);
        const int lines = m.Count(LV_LINE);
        EXPECT_EQ(m.GlueSurfaces(s1, s2), 1);
        // GlueSurfaces returns 1 with or without a match, so the line count tells: a glued long
        // line is replaced by three pieces, of which two are new.
        EXPECT_EQ(m.Count(LV_LINE) > lines, c.glued) << c.long2[1] << " " << c.short1[0];
        ExpectInvariants(m);
        ExpectClosedLoops(m);
    }
    EXPECT_EQ(m.GlueSurfaces(1, 1), -1);
    EXPECT_TRUE(Shown("Error! Can't glue two surfaces with same ID  1!"));
    EXPECT_EQ(m.GlueSurfaces(1, 9), -1);
    EXPECT_TRUE(Shown("Error! Surface doesn't exist, the ID is 1 and 9"));
}

TEST_F(GeoSweep, GluingToABoxEdgeKeepsTheBoxClosed) {
    ASSERT_EQ(m.GenBrickV(0, 0, 0, 1, 1, 1, 0.25, 1), 1);
    int top = 0;
    // The face whose points all lie at z = 1 is the top; it is looked up rather than taken from
    // the order of the brick's faces.
    for (const CSurface& s : m.m_vSurfaces) {
        bool up = true;
        for (int p : s.m_vPointID) up = up && m.m_vPoints[p - 1].m_dCoord[2] == 1;
        if (up) top = s.m_iID;
    }
    ASSERT_GT(top, 0);
    // The flange touches the middle half of a box edge, x from 0.25 to 0.75 at y = z = 1. That
    // edge belongs to a side face too, whose loop must take the same cut, or the shell would come
    // apart there.
    const int flange = m.GenRectS(0.25, 1, 1, 0.75, 1.5, 1, 0.25, 2);
    EXPECT_EQ(m.GlueSurfaces(flange, top), 1);
    ExpectInvariants(m);
    ExpectClosedLoops(m);
    EXPECT_NEAR(Mesh(0.2, 3).volume, 1, 1e-9);
}

TEST_F(GeoSweep, GluedBoxesShareTheSmallFace) {
    ASSERT_EQ(m.GenBrickV(0, 0, 0, 2, 2, 1, 0.5, 1), 1);
    // A unit cube stands on the middle of the big box's top face, away from its edges, so the
    // contact is a hole in that face filled by the cube's bottom.
    ASSERT_EQ(m.GenBrickV(0.5, 0.5, 1, 1.5, 1.5, 2, 0.5, 2), 2);
    EXPECT_EQ(m.GlueVolumes(1, 2), 1);
    int inner = 0;
    for (const CSurface& s : m.m_vSurfaces) inner += s.m_vLineLoopID.size() == 2;
    // A single surface has two loops: the top face with the cube's outline cut into it. The shells
    // then have just the cube's bottom in common.
    EXPECT_EQ(inner, 1);
    const IdList& shell = m.m_vSurfaceLoops[0].m_vSurfaceID;
    int shared = 0;
    for (int s : m.m_vSurfaceLoops[1].m_vSurfaceID)
        shared += std::find(shell.begin(), shell.end(), s) != shell.end();
    EXPECT_EQ(shared, 1);
    ExpectInvariants(m);
    EXPECT_NEAR(Mesh(0.25, 3).volume, 5, 1e-9);
    // Boxes apart have no coplanar faces.
    m.ResetToLoadState();
    m.GenBrickV(0, 0, 0, 1, 1, 1, 0.5, 1);
    m.GenBrickV(2, 2, 2, 3, 3, 3, 0.5, 1);
    EXPECT_EQ(m.GlueVolumes(1, 2), -1);
    EXPECT_TRUE(Shown("Error! Volumes 1 and 2 have no coplanar surfaces to glue!"));
}

TEST_F(GeoSweep, RevolvedLinesAndLoopsByTheirAxisCases) {
    // A line with one end on the axis: three-sided steps, the axis end serving as arc centre.
    m.GenPoint(0, 0, 0, -1), m.GenPoint(1, 0, 0, -1);
    m.GenLine(1, 2);
    // Each step adds one point, one arc and one turned line: 2 + 2 points, 1 + 4 lines. The arcs
    // read start, centre, end, so the middle 1 is the line's own end on the axis.
    ASSERT_EQ(m.RotateLines({1}, 0, 0, 0, 0, 0, 1, 90, 2, 0, 3), 1);
    EXPECT_EQ(CountsOf(m), (Counts{4, 5, 2, 2, 0, 0}));
    EXPECT_EQ(m.m_vLines[2].m_vPointID, (IdList{2, 1, 3}));
    EXPECT_EQ(m.m_vLines[4].m_vPointID, (IdList{3, 1, 4}));
    for (const CSurface& s : m.m_vSurfaces) EXPECT_EQ(s.m_iSurfType, 2);
    // Both ends on the axis.
    m.ResetToLoadState();
    m.GenPoint(0, 0, 0, -1), m.GenPoint(0, 0, 1, -1);
    m.GenLine(1, 2);
    EXPECT_EQ(m.RotateLines({1}, 0, 0, 0, 0, 0, 1, 90, 2, 0, 3), -1);
    EXPECT_TRUE(Shown("Error! Two points of line are on the Rotating axis."));
    // A rectangle loop with a side on the axis: three side surfaces per step, none for that side.
    m.ResetToLoadState();
    const int s = Quad({{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}});
    ASSERT_EQ(m.RotateLineLoops({1}, 0, 0, 0, 0, 0, 1, 90, 2, 0, 4), 1);
    // The one surface made before has ID 1, so s is also the number to take off.
    EXPECT_EQ(m.Count(LV_SURFACE) - s, 6);
    ExpectInvariants(m);
    ExpectClosedLoops(m);
    // A half disc: an arc with both ends on the axis stops the loop revolution.
    m.ResetToLoadState();
    const int a = m.GenPoint(0, 0, -1, -1), c = m.GenPoint(0, 0, 0, -1), b = m.GenPoint(0, 0, 1, -1);
    m.GenPoint(1, 0, 0, -1);
    // Each quarter arc has one end on the axis and the other at point 4, so the revolution can go
    // on. The single arc made below, from a to b, has both ends there and stops it.
    const int arc1 = m.GenArc(a, c, 4), arc2 = m.GenArc(4, c, b), axis = m.GenLine(b, a);
    const int loop = m.GenLineLoop({axis, arc1, arc2});
    host.messages.clear();
    EXPECT_EQ(m.RotateLineLoops({loop}, 0, 0, 0, 0, 0, 1, 90, 1, 0, 1), 1);  // no curve has both ends on it
    const int half = m.GenArc(a, c, b);
    m.IfMerge = 0;
    const int disc = m.GenLineLoop({axis, half});
    m.IfMerge = 1;
    EXPECT_EQ(m.RotateLineLoops({disc}, 0, 0, 0, 0, 0, 1, 90, 1, 0, 1), -1);
    EXPECT_TRUE(Shown("Error! The startpoint and endpoint are on the rotating axis!"));
    // An extruded circle arc: its three points, one arc, two side lines, a loop, a ruled surface.
    m.ResetToLoadState();
    m.GenPoint(1, 0, 0, -1), m.GenPoint(0, 0, 0, -1), m.GenPoint(0, 1, 0, -1);
    m.GenArc(1, 2, 3);
    ASSERT_EQ(m.ExtrudeLines({1}, 0, 0, 1, 1, 0, 2), 1);
    // The arc's centre is moved along with its ends, which makes three new points; one moved arc
    // and two sides join the source line.
    EXPECT_EQ(CountsOf(m), (Counts{6, 4, 1, 1, 0, 0}));
    EXPECT_EQ(m.m_vSurfaces[0].m_iSurfType, 2);
}

}  // namespace
