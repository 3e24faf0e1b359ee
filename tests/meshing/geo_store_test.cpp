// The geometry store: its two invariants after creation and deletion sequences, the primitive
// solids against their topology (Euler characteristic) and geometry, line intersection and
// automatic surfaces, the dumps, the display chords and the shared math.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_model.h"
#include "meshing_fixture.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"

using namespace GeoMesh;

namespace {

// Dense IDs, every reference recorded on both sides, embedded lists naming live entities.
void ExpectInvariants(CGeoModel& m) {
    for (int level = 0; level < kLevelCount; ++level)
        for (int i = 0; i < m.Count(level); ++i) {
            // The tests index the store's vectors with ID minus one, so a gap or a late
            // renumbering would make them read the wrong entity.
            ASSERT_EQ(m.Entity(level, i).m_iID, i + 1) << "level " << level;
            for (int of = 0; of < kLevelCount; ++of) {
                if (of == level) continue;
                for (int id : *m.List(level, i, of)) {
                    ASSERT_GE(id, 1);
                    ASSERT_LE(id, m.Count(of)) << "level " << level << " entity " << i + 1 << " names " << of;
                    const IdList& back = *m.List(of, id - 1, level);
                    ASSERT_NE(std::find(back.begin(), back.end(), i + 1), back.end())
                        << "level " << level << " entity " << i + 1 << " not listed by " << of << "/" << id;
                }
            }
        }
    for (int level : {LV_POINT, LV_LINE, LV_SURFACE})
        for (const IdList* hard : m.HardLists(level))
            for (int id : *hard) {
                ASSERT_GE(id, 1);
                ASSERT_LE(id, m.Count(level));
            }
}

// Fixture of the store tests: `m` is a short name for the store of the base fixture, `output`
// gathers printed text and `host.messages` the messages shown. Tests clear the last two before a
// step whose text they compare.
class GeoStore : public MeshingHostTest {
protected:
    // The whole dump as one string, used as a fingerprint: equal dumps before and after a call
    // mean that it left the printed entities and links as they were. Text gathered earlier is
    // lost.
    std::string Detail() {
        output.clear();
        m.PrintInfoDetail();
        return output;
    }
    double Dist(int p, const double c[3]) {
        const double* q = m.m_vPoints[p - 1].m_dCoord;
        return std::sqrt((q[0] - c[0]) * (q[0] - c[0]) + (q[1] - c[1]) * (q[1] - c[1]) +
                         (q[2] - c[2]) * (q[2] - c[2]));
    }
    // Points that a curve uses as an end point (not arc centres), curves, surfaces.
    int EulerCharacteristic() {
        // An arc keeps its centre between its two ends in the point list, so front and back alone
        // mark true corners. The ball gives 6 - 12 + 8 = 2, its centre left out.
        std::vector<char> onSurface(m.m_vPoints.size(), 0);
        for (const CLine& l : m.m_vLines)
            onSurface[l.m_vPointID.front() - 1] = onSurface[l.m_vPointID.back() - 1] = 1;
        int v = 0;
        for (char c : onSurface) v += c;
        return v - static_cast<int>(m.m_vLines.size()) + static_cast<int>(m.m_vSurfaces.size());
    }
    CGeoModel& m = geo;
};

// Three mutually square great circles cut the sphere: six crossing points and the centre, 3 x 4 =
// 12 quarter arcs, eight three-sided patches in one shell. Point 1 is the centre, so the radius
// test starts at 2.
TEST_F(GeoStore, BallIsAClosedSphereOfEightOctants) {
    EXPECT_EQ(m.GenBall(0, 0, 0, 1, 0.1, 1), 1);
    EXPECT_EQ(m.m_vPoints.size(), 7u);
    EXPECT_EQ(m.m_vLines.size(), 12u);
    EXPECT_EQ(m.m_vLineLoops.size(), 8u);
    EXPECT_EQ(m.m_vSurfaces.size(), 8u);
    EXPECT_EQ(m.m_vSurfaceLoops.size(), 1u);
    const double centre[3] = {0, 0, 0};
    for (int p = 2; p <= 7; ++p) EXPECT_NEAR(Dist(p, centre), 1.0, 1e-12);
    for (const CSurface& s : m.m_vSurfaces) {
        EXPECT_EQ(s.m_iGroup, 1);
        EXPECT_EQ(s.m_iSurfType, 2);
    }
    for (const CLine& l : m.m_vLines) {
        EXPECT_EQ(l.m_iKind, GEO_CIRCLE_ARC);
        // Two users for an arc mean that no patch has a free edge, so the shell is closed.
        EXPECT_EQ(l.m_vSurfaceID.size(), 2u);
    }
    EXPECT_EQ(EulerCharacteristic(), 2);
    ExpectInvariants(m);
    // With merging a second identical ball creates nothing.
    const std::string before = Detail();
    EXPECT_EQ(m.GenBall(0, 0, 0, 1, 0.1, 1), 1);
    EXPECT_EQ(Detail(), before);
    EXPECT_EQ(m.GenBallV(0, 0, 0, 1, 0.1, 1), 1);
    ExpectInvariants(m);
}

TEST_F(GeoStore, BrickAndCylindersHaveTheirTopology) {
    EXPECT_EQ(m.GenBrick(0, 0, 0, 1, 2, 3, 0.5, 4), 1);
    EXPECT_EQ(m.m_vPoints.size(), 8u);
    EXPECT_EQ(m.m_vLines.size(), 12u);
    EXPECT_EQ(m.m_vLineLoops.size(), 6u);
    EXPECT_EQ(m.m_vSurfaces.size(), 6u);
    EXPECT_EQ(EulerCharacteristic(), 2);
    ExpectInvariants(m);

    m.Clear();
    // Two rims of four points and two centres make 10 points. Each rim has four arcs, four
    // straight lines join the rims, and the six surfaces are four sides and two caps.
    EXPECT_GE(m.GenCylinder(0, 0, 0, 0, 0, 2, 0, 1, 0.1, 0.1, 1), 1);
    EXPECT_EQ(m.m_vPoints.size(), 10u);
    int arcs = 0, straight = 0;
    for (const CLine& l : m.m_vLines) (l.m_iKind == GEO_CIRCLE_ARC ? arcs : straight)++;
    EXPECT_EQ(arcs, 8);
    EXPECT_EQ(straight, 4);
    EXPECT_EQ(m.m_vLineLoops.size(), 6u);
    EXPECT_EQ(m.m_vSurfaces.size(), 6u);
    EXPECT_EQ(EulerCharacteristic(), 2);
    ExpectInvariants(m);

    m.Clear();
    // The tube doubles the rims: 4 x 4 rim points and two shared centres make 18. Eight side
    // patches with one loop and two end rings with two loops give 10 surfaces and 12 loops.
    EXPECT_GE(m.GenCylinder(0, 0, 0, 0, 0, 2, 0.5, 1, 0.05, 0.1, 1), 1);
    EXPECT_EQ(m.m_vPoints.size(), 18u);
    arcs = straight = 0;
    for (const CLine& l : m.m_vLines) (l.m_iKind == GEO_CIRCLE_ARC ? arcs : straight)++;
    EXPECT_EQ(arcs, 16);
    EXPECT_EQ(straight, 8);
    EXPECT_EQ(m.m_vLineLoops.size(), 12u);
    EXPECT_EQ(m.m_vSurfaces.size(), 10u);
    // A ring-shaped surface of genus one: V - E + F - holes = 0, with two ring holes.
    EXPECT_EQ(EulerCharacteristic() - 2, 0);
    // The end rings come first, each with the outer circle as its first loop.
    for (int ring = 0; ring < 2; ++ring) {
        ASSERT_EQ(m.m_vSurfaces[ring].m_vLineLoopID.size(), 2u);
        const int outer = m.m_vSurfaces[ring].m_vLineLoopID[0];
        const double* q = m.m_vPoints[m.m_vLineLoops[outer - 1].m_vPointID[1] - 1].m_dCoord;
        EXPECT_NEAR(std::hypot(q[0], q[1]), 1.0, 1e-12);
    }
    for (int p = 1; p <= 18; ++p) {
        const double r = std::hypot(m.m_vPoints[p - 1].m_dCoord[0], m.m_vPoints[p - 1].m_dCoord[1]);
        EXPECT_TRUE(r < 1e-12 || std::fabs(r - 0.5) < 1e-12 || std::fabs(r - 1) < 1e-12) << r;
        // The size 0.05 belongs to the inner rims alone; the outer rims and the axis centres take
        // 0.1.
        EXPECT_EQ(m.m_vPoints[p - 1].m_dSize, std::fabs(r - 0.5) < 1e-12 ? 0.05 : 0.1);
    }
    ExpectInvariants(m);
    // Coincident axis ends are refused.
    host.messages.clear();
    EXPECT_EQ(m.GenCylinder(1, 1, 1, 1, 1, 1, 0, 1, 0.1, 0.1, 1), -1);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(GeoStore, CircleByDipLiesInItsPlane) {
    // The angles 30 and 60 give the unit normal (sin 60 sin 30, sin 60 cos 30, cos 60) = (0.433,
    // 0.75, 0.5). It is written below to seven digits, hence the tolerance of 1e-7.
    ASSERT_EQ(m.GenCircleByDip(0, 0, 0, 2, 0.1, 30, 60), 1);
    const double n[3] = {0.4330127, 0.75, 0.5}, o[3] = {0, 0, 0};
    for (int p = 2; p <= 5; ++p) {
        const double* c = m.m_vPoints[p - 1].m_dCoord;
        EXPECT_NEAR(Dist(p, o), 2, 1e-7);
        EXPECT_NEAR(c[0] * n[0] + c[1] * n[1] + c[2] * n[2], 0, 1e-7);
    }
    EXPECT_NEAR(m.m_vPoints[1].m_dCoord[0], 0, 1e-7);
    EXPECT_NEAR(m.m_vPoints[1].m_dCoord[1], -1.1094004, 1e-7);
    EXPECT_NEAR(m.m_vPoints[1].m_dCoord[2], 1.6641006, 1e-7);
    // A loop on the same positions but of other curves is not taken for the circle.
    m.Clear();
    // Straight lines through the four rim points of the unit circle, with the centre added after
    // them: a merge that compared positions alone would hand back this loop for the circle.
    std::vector<double4> square = {{1, 0, 0, 1}, {0, 1, 0, 1}, {-1, 0, 0, 1}, {0, -1, 0, 1}};
    ASSERT_EQ(m.GenPloygen(square), 1);
    m.GenPoint(0, 0, 0, 1);
    const int before = static_cast<int>(m.m_vLineLoops.size());
    EXPECT_EQ(m.GenCircle(0, 0, 0, 1, 1), before + 1);
    EXPECT_EQ(m.m_vLines[m.m_vLineLoops.back().m_vLineID[0] - 1].m_iKind, GEO_CIRCLE_ARC);
    EXPECT_EQ(m.GenCircle(0, 0, 0, 1, 1), before + 1);
    ExpectInvariants(m);
}

TEST_F(GeoStore, PointMergeTakesTheFirstCoincidentPointInStoreOrder) {
    // Merging is off while two points are stored 9e-7 apart, nearer than Tol = 1e-6; with it on
    // the second would not be made.
    m.IfMerge = 0;
    EXPECT_EQ(m.GenPoint(0, 0, 0, -1), 1);
    EXPECT_EQ(m.GenPoint(9e-7, 0, 0, -1), 2);
    // The square of this coordinate is beyond the range of a double, yet the point must still be
    // found again at its own position.
    EXPECT_EQ(m.GenPoint(1e300, 0, 0, -1), 3);
    m.IfMerge = 1;
    // Point 2 is nearer to the position, point 1 comes first: point 1.
    EXPECT_EQ(m.GenPoint(8e-7, 0, 0, -1), 1);
    EXPECT_EQ(m.GenPoint(1e300, 0, 0, -1), 3);
    EXPECT_EQ(m.GenPoint(1e-6, 0, 0, -1), 2);  // exactly Tol from point 1: only point 2 is closer
    // A larger tolerance, then a deletion, renew the search: point 1 takes them all.
    m.Tol = 1e-5;
    // The position is 5e-6 from point 1 and 4.1e-6 from point 2, both within the wider tolerance,
    // so store order decides.
    EXPECT_EQ(m.GenPoint(5e-6, 0, 0, -1), 1);
    m.Tol = 1e-6;
    // Point 1 goes and the one at 9e-7 becomes point 1. The origin is 9e-7 from it and merges;
    // -9e-7 is 1.8e-6 away and gets the next free ID, 3.
    EXPECT_EQ(m.Delete(1, {1}, 0), 0);
    EXPECT_EQ(m.GenPoint(9e-7, 0, 0, -1), 1);
    EXPECT_EQ(m.GenPoint(0, 0, 0, -1), 1);
    EXPECT_EQ(m.GenPoint(-9e-7, 0, 0, -1), 3);
}

TEST_F(GeoStore, CurvesMergeOnlyWhenTheyAreTheSameCurve) {
    for (int k = 0; k < 4; ++k) m.GenPoint(k, k * k, 0, -1);
    const int s = m.GenCurvedLine({1, 2, 3}, GEO_SPLINE);
    EXPECT_EQ(m.GenCurvedLine({3, 2, 1}, GEO_SPLINE), s);
    EXPECT_NE(m.GenCurvedLine({2, 1, 3}, GEO_SPLINE), s);
    EXPECT_NE(m.GenCurvedLine({1, 2, 3}, GEO_BSPLINE), s);
    host.messages.clear();
    EXPECT_EQ(m.GenCurvedLine({1, 2, 1}, GEO_SPLINE), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Error! When creating curved line, two points with same ID 1!");
    EXPECT_EQ(m.GenLine(1, 2), m.GenLine(2, 1));
    EXPECT_EQ(m.GenArc(1, 2, 3), m.GenArc(3, 2, 1));
    ExpectInvariants(m);
}

TEST_F(GeoStore, LineIntersectionAndAutomaticSurfacesOfAHash) {
    // Three horizontal and three vertical free lines crossing like a '#'.
    for (int k = 1; k <= 3; ++k) {
        m.GenLineByCoord(0, k, 0, 4, k, 0, -1, -1);
        m.GenLineByCoord(k, 0, 0, k, 4, 0, -1, -1);
    }
    // Nine crossings and twelve free ends make 21 points, and three cuts turn each of the six
    // lines into four pieces, 24 in all.
    ASSERT_EQ(m.LineInt(1e-6), 0);
    EXPECT_EQ(m.m_vPoints.size(), 21u);
    EXPECT_EQ(m.m_vLines.size(), 24u);
    EXPECT_EQ(m.Tol, 1e-6);
    ExpectInvariants(m);
    const int s0 = static_cast<int>(m.m_vSurfaces.size());
    // The nine crossings enclose 2 x 2 cells; the outer pieces have a free end and bound nothing.
    // The store had no surface, so the groups run from 1 to 4.
    EXPECT_EQ(m.GenSurfAuto(10), 0);
    ASSERT_EQ(m.m_vSurfaces.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m.m_vSurfaces[k].m_iGroup, s0 + k + 1);
    ExpectInvariants(m);
    // An arc makes the intersection refuse and change nothing.
    m.GenArcByCoord(std::array<double, 3>{10, 0, 0}.data(), std::array<double, 3>{11, 0, 0}.data(),
                    std::array<double, 3>{11, 1, 0}.data(), -1);
    const std::string before = Detail();
    EXPECT_EQ(m.LineInt(1e-3), -1);
    EXPECT_EQ(Detail(), before);
    EXPECT_EQ(m.Tol, 1e-6);
}

TEST_F(GeoStore, HugeSearchLimitsAndCoordinatesStayBounded) {
    // A top segment count far beyond the 100-step walk ends once a long pass finds nothing.
    m.GenRect(0, 0, 0, 1, 1, 0, 0.1);
    // Takes the loop away and leaves its four lines, so the search has one square to find, with
    // the largest 32-bit int as its limit.
    m.Delete(3, {1}, 0);
    EXPECT_EQ(m.GenSurfAuto(2147483647), 0);
    EXPECT_EQ(m.m_vSurfaces.size(), 1u);
    // A point beyond the float range is drawn at infinity.
    m.GenPoint(1e308, -1e308, 0, -1);
    m.Draw();
    // The largest float is about 3.4e38, so 1e308 turns into infinity with its sign kept.
    const CDrawPoint& far = doc.m_oDisplay.m_pDrawPoints->m_lstItems.back();
    EXPECT_TRUE(std::isinf(far.x) && far.x > 0 && std::isinf(far.y) && far.y < 0);
}

TEST_F(GeoStore, TwoSquaresGiveTwoSurfacesInEitherDrawing) {
    struct P {
        double x, y;
    };
    // Two unit squares side by side share the line BE. The outline ABCDEF is a closed chain as
    // well and must not become a third surface. The drawings differ in the order and direction of
    // their seven lines.
    const P A{0, 0}, B{1, 0}, C{2, 0}, D{2, 1}, E{1, 1}, F{0, 1};
    const std::vector<std::vector<std::pair<P, P>>> drawings = {
        {{A, B}, {B, C}, {C, D}, {D, E}, {E, F}, {F, A}, {B, E}},
        {{A, B}, {B, C}, {F, E}, {E, D}, {A, F}, {B, E}, {C, D}},
    };
    for (const auto& lines : drawings) {
        m.Clear();
        for (const auto& [p, q] : lines) m.GenLineByCoord(p.x, p.y, 0, q.x, q.y, 0, -1, -1);
        m.GenSurfAuto(10);
        EXPECT_EQ(m.m_vSurfaces.size(), 2u);
        ExpectInvariants(m);
    }
}

TEST_F(GeoStore, CreationAndDeletionSequencesKeepTheInvariants) {
    using Step = std::function<void()>;
    const std::vector<std::vector<Step>> sequences = {
        {[&] { m.GenBrickV(0, 0, 0, 1, 1, 1, 0.1, 1); }, [&] { m.Delete(4, {1}, 1); },
         [&] { m.Delete(6, {1}, 0); },
         [&] {
             m.Delete(4, {3, 1}, 1);
         },
         [&] {
             // One list with a repeated ID, a zero and an ID beyond the end: whatever the deletion
             // does with them, links and numbering must hold.
             m.Delete(2, {5, 5, 0, 99}, 1);
         }},
        {[&] { m.GenRectS(0, 0, 0, 1, 1, 0, 0.1, 2); }, [&] { m.GenLineByCoord(5, 5, 0, 6, 6, 0, 1, 1); },
         [&] { m.GenPoint(9, 9, 9, 1); }, [&] { m.Delete(2, {2}, 1); }, [&] { m.Delete(3, {1}, 1); },
         [&] { m.Delete(4, {1}, 1); }},
        {[&] { m.GenBall(0, 0, 0, 1, 0.1, 1); }, [&] { m.GenCircleS(5, 0, 0, 1, 0.1, 3); },
         [&] { m.SetHardPointToFace(1, 9); }, [&] { m.SetHardLineToFace(3, 9); },
         [&] { m.Delete(5, {1}, 1); },
         [&] {
             m.Delete(4, {1, 2, 3}, 1);
         },
         [&] {
             m.Delete(1, {1, 2, 3}, 0);
         }},
        {[&] { m.GenCylinderV(0, 0, 0, 1, 1, 1, 0.3, 1, 0.1, 0.1, 1); },
         [&] { m.GenEllipSoidV(5, 0, 0, 1, 2, 3, 0.1, 1, 10, 20, 30); }, [&] { m.SetHardSurfToVol(3, 2); },
         [&] { m.Delete(6, {2}, 1); }, [&] { m.Delete(6, {1}, 1); }},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        m.Clear();
        for (std::size_t k = 0; k < sequences[s].size(); ++k) {
            sequences[s][k]();
            SCOPED_TRACE("sequence " + std::to_string(s) + " step " + std::to_string(k));
            ExpectInvariants(m);
        }
    }
}

TEST_F(GeoStore, CascadesFollowTheNextHigherKind) {
    // Deleting the only volume with the sub-entity flag empties the store.
    m.GenBrickV(0, 0, 0, 1, 1, 1, 0.1, 1);
    EXPECT_EQ(m.Delete(6, {1}, 1), 0);
    for (int level = 0; level < kLevelCount; ++level) EXPECT_EQ(m.Count(level), 0);
    // Without the flag only the given kind goes; the renumbering follows into the users.
    for (int k = 0; k < 3; ++k) m.GenLineByCoord(k, 0, 0, k, 1, 0, -1, -1);
    EXPECT_EQ(m.Delete(2, {2}, 0), 0);
    ASSERT_EQ(m.m_vLines.size(), 2u);
    EXPECT_EQ(m.m_vPoints[4].m_vLineID, IdList{2});
    EXPECT_EQ(m.m_vPoints.size(), 6u);
    m.GenPoint(7, 7, 7, -1);
    EXPECT_EQ(m.Delete(2, {1}, 1), 0);  // the isolated points go with the cascade
    // Of seven points, the line's own two are gone, and so are the two left behind by the earlier
    // deletion and the free one: two remain.
    EXPECT_EQ(m.m_vPoints.size(), 2u);
    // A point a line uses stays; an embedded point stays as well.
    EXPECT_EQ(m.Delete(1, {1}, 0), 0);
    EXPECT_EQ(m.m_vPoints.size(), 2u);
    ExpectInvariants(m);
}

TEST_F(GeoStore, ARefusedDeletionLeavesTheStoreUnchanged) {
    m.GenRectS(0, 0, 0, 1, 1, 0, 0.1, 1);
    m.GenLineByCoord(5, 5, 0, 6, 6, 0, 1, 1);
    // A surface that names a line without the line listing it: the deletion sees the disagreement.
    m.m_vSurfaces[0].m_vLineID.push_back(5);
    const std::string before = Detail();
    host.messages.clear();
    // The disagreement has to be found before anything is erased, or the dump would differ after
    // the refusal.
    EXPECT_EQ(m.Delete(2, {5}, 1), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Line delete error 1.");
    EXPECT_EQ(Detail(), before);
}

TEST_F(GeoStore, DumpsHaveTheirFormats) {
    output.clear();
    m.PrintInfoBrief();
    m.PrintInfoDetail();
    EXPECT_EQ(output, "");
    m.GenPoint(0, 0, 0, -1);
    m.GenPoint(1, 0.5, 0, -1);
    m.GenLine(1, 2);
    // An empty list prints its label and one tab; a filled one adds a second tab and then its IDs.
    // The entity's own kind is not among its lists.
    EXPECT_EQ(
        Detail(),
        "Point\tID\t1\tType\t1\tCoord\t0.0000000000e+00\t0.0000000000e+00\t0.0000000000e+00\n"
        "\t\tLineID\t\t1\n\t\tLineLoopID\t\n\t\tSurfaceID\t\n\t\tSurfaceLoopID\t\n\t\tVolumeID\t\n"
        "Point\tID\t2\tType\t1\tCoord\t1.0000000000e+00\t5.0000000000e-01\t0.0000000000e+00\n"
        "\t\tLineID\t\t1\n\t\tLineLoopID\t\n\t\tSurfaceID\t\n\t\tSurfaceLoopID\t\n\t\tVolumeID\t\n"
        "Line\tID\t1\tType\t1\n\t\tPointID\t\t1\t2\n\t\tLineLoopID\t\n\t\tSurfaceID\t\n\t\tSurfaceLoopID\t\n"
        "\t\tVolumeID\t\n");
    double v = 0;
    EXPECT_EQ(m.GetValue("IfMerge", &v), 0);
    EXPECT_EQ(v, 1.0);
    host.messages.clear();
    // SetValue takes "Tol" but GetValue does not, and names are matched by case. The three
    // refusals give messages 0 to 2 in the order of the calls.
    EXPECT_EQ(m.GetValue("Tol", &v), -1);
    EXPECT_EQ(m.SetValue("ifmerge", 1), -1);
    EXPECT_EQ(m.SetValue("Tol", -1), -1);
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0], "Error! \"Tol\" isn't valid!");
    EXPECT_EQ(host.messages[2],
              "Error! The value of \"Tol\" should be larger than 0! Now the value is -1.000000");
    EXPECT_EQ(m.Tol, 1e-6);
    EXPECT_EQ(m.SetValue("Tol", 0), 0);  // 0 is taken: no point then merges
    EXPECT_EQ(m.Tol, 0.0);
    m.Tol = 1e-6;
    // A value of 0.5 switches merging on, where a plain conversion to an integer would give 0.
    EXPECT_EQ(m.SetValue("IfMerge", 0.5), 0);
    EXPECT_EQ(m.IfMerge, 1);
}

TEST_F(GeoStore, DrawWritesChordsInTheirColours) {
    m.GenRectS(0, 0, 0, 1, 1, 0, 0.1, 1);
    ASSERT_EQ(m.Draw(), 0);
    auto& lines = doc.m_oDisplay.m_pDrawLines->m_lstItems;
    // Four chords for the boundary and four for the surface's shrunken outline. A corner lies
    // sqrt(0.5) from the centre, the drawn one 0.8 times that, about 0.566.
    ASSERT_EQ(lines.size(), 8u);
    int blue = 0, magenta = 0;
    for (const CDrawLine& l : lines) {
        if (l.r == 0 && l.g == 0 && l.b == 225) {
            ++blue;
        } else if (l.r == 255 && l.g == 0 && l.b == 255) {
            ++magenta;
            for (double d : {std::hypot(l.x0 - 0.5, l.y0 - 0.5), std::hypot(l.x1 - 0.5, l.y1 - 0.5)})
                EXPECT_NEAR(d, 0.8 * std::sqrt(0.5), 1e-6);
        }
    }
    EXPECT_EQ(blue, 4);
    EXPECT_EQ(magenta, 4);
    EXPECT_EQ(doc.m_oDisplay.m_pDrawPoints->m_lstItems.size(), 4u);

    // A quarter circle: ten chords whose ends lie on the circle.
    m.Clear();
    const double s[3] = {2, 0, 0}, c[3] = {0, 0, 0}, e[3] = {0, 2, 0};
    m.GenArcByCoord(s, c, e, -1);
    m.Draw();
    ASSERT_EQ(lines.size(), 10u);
    for (const CDrawLine& l : lines) {
        EXPECT_NEAR(std::hypot(l.x0, l.y0), 2, 1e-6);
        EXPECT_NEAR(std::hypot(l.x1, l.y1), 2, 1e-6);
    }
    // A half circle and an ellipse arc with both ends on its major axis draw finite chords.
    m.Clear();
    const double h[3] = {-2, 0, 0};
    // Start, centre and end lie on one line here, so the three points alone define no plane for
    // the arc.
    m.GenArcByCoord(s, c, h, -1);
    m.GenPoint(0, 0, 0, -1);
    m.GenPoint(3, 0, 0, -1);
    m.GenPoint(-3, 0, 0, -1);
    // The half circle has taken points 1 to 3 and the origin merges into point 2, so the new ends
    // are points 4 and 5; point 4 is passed twice, as the start and on the major axis.
    m.GenElliArc(4, 2, 4, 5);
    m.Draw();
    ASSERT_EQ(lines.size(), 20u);
    for (const CDrawLine& l : lines)
        for (float f : {l.x0, l.y0, l.z0, l.x1, l.y1, l.z1}) EXPECT_TRUE(std::isfinite(f));

    // Pick draws lines 2 to 5 in red over what is there; IfGeoShowAuto 0 leaves the sets alone.
    m.Clear();
    for (int k = 0; k < 6; ++k) m.GenLineByCoord(k, 0, 0, k, 1, 0, -1, -1);
    m.Draw();
    ASSERT_EQ(m.Pick("line", 5, 2), 0);
    int red = 0;
    for (const CDrawLine& l : lines) red += l.r == 225 && l.g == 0 && l.b == 0;
    EXPECT_EQ(red, 4);
    EXPECT_EQ(m.Pick("Line", 1, 1), -1);
    m.IfGeoShowAuto = 0;
    // Ten lines are there, six from the drawing and four from the pick; a redraw would bring the
    // count back to six.
    const std::size_t before = lines.size();
    m.Draw();
    EXPECT_EQ(lines.size(), before);
    m.DrawClear();
    EXPECT_TRUE(lines.empty());
}

TEST(GeoMath, CasesOfTheHelpers) {
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    double r[3];
    // The axis has length 5, so the helper must scale it itself. This one takes radians, the next
    // one degrees.
    RotateAboutAxis(kGeoPi / 2, 0, 0, 5, x, r);
    EXPECT_NEAR(r[0], 0, 1e-15);
    EXPECT_NEAR(r[1], 1, 1e-15);
    // The axis runs from (0, 0, 1) down to the origin, so a turn of 90 degrees sends x to -y.
    RotatePointAboutAxis(x, r, z, o, 90);
    EXPECT_NEAR(r[1], -1, 1e-15);
    double n[3];
    EXPECT_EQ(UnitNormalOfPlane(o, x, y, n), 1.0);
    EXPECT_EQ(n[2], 1.0);
    const double p[3] = {1, 2, 3};
    MirrorPointInPlane(p, r, o, x, y);
    EXPECT_EQ(r[2], -3.0);
    FootOfPerpendicular(p, o, x, r);
    EXPECT_EQ(r[0], 1.0);
    struct Case {
        double b[3], c[3];
        bool collinear;
    };
    const Case cases[] = {{{1, 0, 0}, {2, 0, 0}, true},  {{1, 0, 0}, {-5, 0, 0}, true},
                          {{3, 4, 0}, {6, 8, 0}, true},  {{1, 0, 0}, {1, 1e-9, 0}, true},
                          {{1, 1, 1}, {2, 2, 2}, false}, {{1, 1, 0}, {2, 2, 0}, false},
                          {{1, 0, 0}, {1, 1, 0}, false}, {{0, 0, 0}, {1, 0, 0}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsCollinear(o, c.b, c.c), c.collinear) << c.b[0] << c.b[1] << c.c[0];
}

TEST(GeoSupport, PlaneTestsAndRandomValues) {
    const double a[2] = {0, 0}, b[2] = {1, 1}, c[2] = {0, 1}, d[2] = {1, 0};
    double X[2], F[2], G[2];
    ASSERT_TRUE(IntersectSegments2D(a, b, c, d, X, F, G));
    EXPECT_NEAR(X[0], 0.5, 1e-15);
    EXPECT_NEAR(F[1], 0.5, 1e-15);
    EXPECT_FALSE(IntersectSegments2D(a, b, b, d, X, F, G));  // touching at an end
    EXPECT_TRUE(IsPointInPolygon2D(0.5, 0.5, {0, 1, 1, 0}, {0, 0, 1, 1}));
    EXPECT_FALSE(IsPointInPolygon2D(1.5, 0.5, {0, 1, 1, 0}, {0, 0, 1, 1}));
    // The angle runs up towards a full turn, so straight down is 270 degrees and not -90.
    EXPECT_DOUBLE_EQ(PolarAngle(0, -1), 1.5 * kGeoPi);
    EXPECT_EQ(PolarAngle(0, 0), 0.0);
    GeoMesh::double3 v{1, 2, 3};
    // An index out of range falls back to the first component here; taken modulo 3 it would give
    // 2.
    EXPECT_EQ(v[7], 1.0);
    EXPECT_TRUE(IsAllDigits("0123") && IsAllDigits("") && !IsAllDigits("-1"));
    for (int k = 0; k < 200; ++k) {
        const double u = GetRandomValue("uniform", 5, 2);
        EXPECT_TRUE(u >= 2 && u <= 5);
        EXPECT_TRUE(std::isfinite(GetRandomValue("weibull", 1.5, 2)));
    }
    EXPECT_EQ(GetRandomValue("Uniform", 0, 1), -1.0);
}

}  // namespace
