// Rigid-face point test, interpolation weights, search cells and the step (motion, radial
// conditions, the export's conditions).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/contacts/cell_grid.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_values.h"
#include "kernel/setup/setup_fixture.h"

namespace {

// Checks the geometry of rigid faces on the one global set: whether a point lies in a face, the
// weights that interpolate it, the cells that list faces near a point, and the motion of the
// vertices. Tests append faces straight to the set and refer to them by index, so the order of the
// Add calls matters. Appending also builds the search cells; after vertices are edited by hand the
// cells must be renewed explicitly. Velocities come from direct writes, group calls or radial
// conditions, and the step functions then turn them into displacement.
class RigidFaceGeometry : public SetupKernel {
protected:
    RigidFaceGeometry() {
        bindLanguage = tovrix::LANG_CHINESE;
    }  // the texts checked here are the Chinese ones
    // Appends directly to the set, which accepts shapes such as a two-vertex polygon, and returns
    // the new face's index, the last one.
    static std::size_t Add(int32_t type, const std::vector<Vec3>& v, int32_t group = 1) {
        RigidFace_Add_Face(Rigid_Face_Set, type, group, v);
        return Rigid_Face_Set.Faces.size() - 1;
    }
    static bool Inside(std::size_t face, double x, double y, double z) {
        const double p[3] = {x, y, z};
        return RigidFace_Point_In_Face(Rigid_Face_Set, face, p);
    }
    static RigidFace& Face(std::size_t i) { return Rigid_Face_Set.Faces.at(i); }
};

TEST_F(RigidFaceGeometry, PointTestOnTriangleQuadAndSegment) {
    const std::size_t tri = Add(2, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    const std::size_t quad = Add(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const std::size_t seg = Add(1, {{0, 0, 0}, {2, 0, 0}});
    struct Case {
        std::size_t face;
        double x, y, z;
        bool inside;
    };
    // Boundaries count as inside: (1, 1) lies on the triangle's slanted edge x + y = 2, while
    // (1.2, 1.2) sums to 2.4 and is out. Polygons reject points off their plane. The segment
    // accepts (2, 0.3) despite the sideways offset, yet rejects points 0.01 beyond either end.
    const Case cases[] = {
        {tri, 0.5, 0.5, 0, true},    {tri, 1.0, 1.0, 0, true},    {tri, 1.2, 1.2, 0, false},
        {tri, 0.5, 0.5, 0.1, false}, {quad, 0.9, 0.1, 0, true},   {quad, 0.5, 0.5, 0, true},
        {quad, 1.0, 0.5, 0, true},   {quad, 1.01, 0.5, 0, false}, {quad, 0.5, 0.5, -0.2, false},
        {seg, 0, 0, 0, true},        {seg, 2, 0.3, 0, true},      {seg, 2.01, 0, 0, false},
        {seg, -0.01, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Inside(c.face, c.x, c.y, c.z), c.inside)
            << c.face << " " << c.x << " " << c.y << " " << c.z;
}

TEST_F(RigidFaceGeometry, WeightsOnFanTrianglesAndSegments) {
    const std::size_t quad = Add(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const std::size_t seg = Add(1, {{0, 0, 0}, {2, 0, 0}});
    double w[3] = {9, 9, 9};
    int32_t pair[2] = {-1, -1};
    // (0.5, 0.1) lies in the first fan triangle (v0, v1, centroid): 0.4, 0.4, 0.2.
    const double p[3] = {0.5, 0.1, 0};
    ASSERT_EQ(RigidFace_Interpolation_Weights(Rigid_Face_Set, p, quad, w, pair), 0);
    // The centroid is at y = 0.5, so a point at y = 0.1 gives it 0.1 / 0.5 = 0.2; x = 0.5 is
    // midway between v0 and v1, which share the remaining 0.8 equally.
    EXPECT_NEAR(w[0], 0.4, 1e-12);
    EXPECT_NEAR(w[1], 0.4, 1e-12);
    EXPECT_NEAR(w[2], 0.2, 1e-12);
    EXPECT_EQ(pair[0], 0);
    EXPECT_EQ(pair[1], 1);
    // The interpolated point is the point itself.
    for (int k = 0; k < 2; ++k) {
        const double* c = Face(quad).Centroid;
        EXPECT_NEAR(w[0] * Face(quad).Vertices[0][k] + w[1] * Face(quad).Vertices[1][k] + w[2] * c[k], p[k],
                    1e-12);
    }
    // On the edge v1-v2: the first qualifying triangle, (v1, v2, centroid).
    const double q[3] = {1.0, 0.5, 0};
    ASSERT_EQ(RigidFace_Interpolation_Weights(Rigid_Face_Set, q, quad, w, pair), 0);
    // The pair names the two polygon vertices that the first two weights belong to; the third
    // weight belongs to the centroid, and is zero here because the point lies on the outer edge.
    EXPECT_EQ(pair[0], 1);
    EXPECT_EQ(pair[1], 2);
    EXPECT_NEAR(w[2], 0.0, 1e-12);
    // Segment: end and middle.
    w[2] = 7.0;
    const double end[3] = {2, 0, 0}, mid[3] = {1, 0, 0};
    ASSERT_EQ(RigidFace_Interpolation_Weights(Rigid_Face_Set, end, seg, w, pair), 0);
    EXPECT_EQ(w[0], 0.0);
    EXPECT_EQ(w[1], 1.0);
    // A segment has only two weights, so the 7.0 planted in the third slot must survive.
    EXPECT_EQ(w[2], 7.0);
    ASSERT_EQ(RigidFace_Interpolation_Weights(Rigid_Face_Set, mid, seg, w, pair), 0);
    EXPECT_EQ(w[0], 0.5);
    EXPECT_EQ(w[1], 0.5);
}

TEST_F(RigidFaceGeometry, MissedFanTriangleShowsMessageAndKeepsOutputs) {
    // A polygon of two vertices (only the set's own append allows it) has no usable triangle.
    const std::size_t two = Add(2, {{0, 0, 0}, {1, 0, 0}});
    // With two vertices no plane is defined, but the frame must still hold finite numbers rather
    // than the result of dividing by zero.
    for (double v : Face(two).LocalCoordSystem) EXPECT_TRUE(std::isfinite(v));
    EXPECT_FALSE(Inside(two, 0.5, 0, 0));
    double w[3] = {9, 9, 9};
    int32_t pair[2] = {-1, -1};
    const double p[3] = {0.5, 0, 0};
    host.ClearRecords();
    // On failure the caller gets -1 and a message, and the weights and vertex pair keep the values
    // they had before the call.
    EXPECT_EQ(RigidFace_Interpolation_Weights(Rigid_Face_Set, p, two, w, pair), -1);
    EXPECT_EQ(Last_Message(), "刚性面三角形插值系数没有找到，请检查!");
    EXPECT_EQ(w[0], 9.0);
    EXPECT_EQ(pair[0], -1);
}

TEST_F(RigidFaceGeometry, NoFacesGiveOneEmptyCell) {
    RigidFace_Renew_Search_Cells(Rigid_Face_Set);
    // Even an empty set keeps one cell, so a lookup at cell 0 stays valid.
    ASSERT_EQ(Rigid_Face_Set.SearchCells.size(), 1u);
    EXPECT_TRUE(Rigid_Face_Set.SearchCells[0].empty());
}

TEST_F(RigidFaceGeometry, CellsFindTheFacesNearAPoint) {
    struct Method {
        int32_t method;
        double minCell;
    };
    for (const Method m : {Method{1, 1e20}, Method{2, 1e20}, Method{2, 0.5}}) {
        // The search settings must be in place before the faces are added, because Add builds the
        // grid from them and nothing renews it afterwards in this loop.
        Rigid_Face_Set.Faces.clear();
        Contact_Search_Method = m.method;
        Min_Cell_Length = m.minCell;
        // Two unit squares far apart in a flat (z = 0) box.
        Add(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        Add(2, {{9, 9, 0}, {10, 9, 0}, {10, 10, 0}, {9, 10, 0}});
        const RigidFaceSet& set = Rigid_Face_Set;
        ASSERT_EQ(set.SearchCells.size(),
                  static_cast<std::size_t>(set.CellCount[0]) * set.CellCount[1] * set.CellCount[2]);
        EXPECT_EQ(set.CellCount[2], 1);
        // A box with no thickness gets one layer, and a coordinate far outside it, such as 123.0,
        // still maps to cell 0.
        EXPECT_EQ(RigidFace_Cell_Coord(set, 2, 123.0), 0);  // flat axis
        if (m.minCell > 1e10) {
            if (m.method == 2) {
                // A minimum cell length of 1e20 dwarfs the box, so method 2 falls back to a single
                // cell that lists both faces.
                EXPECT_EQ(set.CellCount[0] * set.CellCount[1], 1);
                EXPECT_EQ(set.SearchCells[0], (std::vector<int32_t>{0, 1}));
            }
        } else {
            // The box is 10 long in x, and a minimum length of 0.5 leaves room for more than ten
            // cells.
            EXPECT_GT(set.CellCount[0], 10);
        }
        // The finders' rule: a vertex's own cell (method 2) or the 3 x 3 x 3 block around it
        // (method 1) lists the face.
        for (std::size_t f = 0; f < 2; ++f)
            for (const Vec3& v : set.Faces[f].Vertices) {
                // Method 1 relies on the reader to look one cell further each way, whereas method
                // 2 must find the face in the vertex's own cell. The ranges below are clipped to
                // the grid, and z needs no loop because there is one layer.
                const int32_t widen = m.method == 1 ? 1 : 0;
                bool listed = false;
                int32_t c[3];
                for (int a = 0; a < 3; ++a) c[a] = RigidFace_Cell_Coord(set, a, v[a]);
                for (int32_t ix = std::max(c[0] - widen, 0);
                     ix <= std::min(c[0] + widen, set.CellCount[0] - 1); ++ix)
                    for (int32_t iy = std::max(c[1] - widen, 0);
                         iy <= std::min(c[1] + widen, set.CellCount[1] - 1); ++iy)
                        for (int32_t idx : RigidFace_Cell(set, ix, iy, 0))
                            listed = listed || idx == int32_t(f);
                EXPECT_TRUE(listed) << "method " << m.method << " face " << f;
            }
    }
}

TEST_F(RigidFaceGeometry, MaxFaceSpanOnlyGrows) {
    Add(1, {{0, 0, 0}, {3, 4, 0}});
    // The span is the segment's length, sqrt(3² + 4²) = 5. Shortening it to 1 and renewing the
    // cells must not lower the stored value.
    EXPECT_EQ(Rigid_Face_Set.MaxFaceSpan, 5.0);
    Face(0).Vertices[1] = {1, 0, 0};
    RigidFace_Renew_Search_Cells(Rigid_Face_Set);
    EXPECT_EQ(Rigid_Face_Set.MaxFaceSpan, 5.0);
}

TEST_F(RigidFaceGeometry, MotionIntegratesVertexVelocitiesAlsoOfNullFaces) {
    Add(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Face(0).Model = 0;
    for (Vec3& v : Face(0).VertexVelocity) v = {1, 0, 0};
    for (int i = 0; i < 10; ++i) RigidFace_Move_Faces(0.1, Rigid_Face_Set);
    // Ten steps of 0.1 at unit speed add up to 1.0: vertex 2 goes from x = 1 to 2 and the centroid
    // from 0.5 to 1.5, although the model is 0.
    EXPECT_NEAR(Face(0).VertexDisplacement[2][0], 1.0, 1e-12);
    EXPECT_NEAR(Face(0).Vertices[2][0], 2.0, 1e-12);
    EXPECT_NEAR(Face(0).Centroid[0], 1.5, 1e-12);
}

TEST_F(RigidFaceGeometry, ExportStepRunsOnlyWithMotionAndUsesTheVirtualStep) {
    EXPECT_EQ(API_RigidFace_Solver(), 0);  // no faces
    Add(1, {{0, 0, 0}, {1, 0, 0}});
    for (Vec3& v : Face(0).VertexVelocity) v = {1, 0, 0};
    EXPECT_EQ(API_RigidFace_Solver(), 0);
    EXPECT_EQ(Face(0).Vertices[0][0], 0.0);  // HasMotion 0
    // Writing vertex velocities directly does not raise this flag, so the previous call left the
    // face where it was.
    Rigid_Face_Set.HasMotion = 1;
    ASSERT_EQ(If_Virtural_Mass, 1);
    ASSERT_EQ(Virtural_Step, 0.5);
    API_RigidFace_Solver();
    EXPECT_NEAR(Face(0).Vertices[0][0], 0.5, 1e-12);
    // Without virtual mass the step is Time_Step, so the next call adds only 0.01 to the 0.5
    // already travelled.
    If_Virtural_Mass = 0;
    Time_Step = 0.01;
    API_RigidFace_Solver();
    EXPECT_NEAR(Face(0).Vertices[0][0], 0.51, 1e-12);
}

// The cycle step runs while faces exist (it also looks for blocks without springs that a face
// meets) and moves them only while they have a velocity.
TEST_F(RigidFaceGeometry, CycleStepMovesFacesOnlyWhileTheyMove) {
    const kelmor::CycleEntry& step = kelmor::Kernel_Modules().CycleStep(kelmor::CycleSlot::RigidFaces);
    ASSERT_NE(step.step, nullptr);
    ASSERT_NE(step.when, nullptr);
    // With no faces the condition is false; one face, even at rest, makes it true.
    EXPECT_FALSE(step.when());
    Add(1, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(step.when());
    If_Virtural_Mass = 0;
    Time_Step = 0.1;
    kelmor::Kernel_Modules().RunCycleStep(kelmor::CycleSlot::RigidFaces);
    EXPECT_EQ(Face(0).Vertices[1][1], 0.0);  // no velocity yet
    const double v[3] = {0, 1, 0};
    RigidFaceApplyVelocityByGroup(v, 1, 1);
    EXPECT_TRUE(step.when());
    If_Virtural_Mass = 0;
    Time_Step = 0.1;
    kelmor::Kernel_Modules().RunCycleStep(kelmor::CycleSlot::RigidFaces);
    EXPECT_NEAR(Face(0).Vertices[1][1], 0.1, 1e-12);
}

TEST_F(RigidFaceGeometry, RadialConditionsSetVertexVelocities) {
    // Vertices: on the axis, beside it on the positive side, beside it on the negative side.
    Add(1, {{0, 0, 1}, {2, 0, 1}}, 1);
    Add(1, {{0, 3, -1}, {0, 0, -2}}, 2);
    Add(1, {{1, 1, 1}, {0, 0, 5}}, 3);
    Face(2).Model = 0;
    RadialVelocityCondition axis;
    axis.Origin[0] = axis.Origin[1] = axis.Origin[2] = 0.0;
    axis.Direction[2] = 1.0;
    axis.Speed = 2.0;
    axis.GroupLow = 1;
    axis.GroupHigh = 3;
    axis.Kind = 1;
    // The list starts with a default-constructed condition, and the velocities expected below are
    // those of the axis condition alone.
    Rigid_Face_Set.RadialConditions = {RadialVelocityCondition{}, axis};
    RigidFace_Apply_Radial_Conditions(Rigid_Face_Set);
    auto expect = [](const Vec3& v, double x, double y, double z) {
        EXPECT_NEAR(v[0], x, 1e-12);
        EXPECT_NEAR(v[1], y, 1e-12);
        EXPECT_NEAR(v[2], z, 1e-12);
    };
    expect(Face(0).VertexVelocity[0], 0, 0, 0);  // on the axis
    // Only the direction square to the axis counts: (2, 0, 1) gives (1, 0, 0), scaled by the speed
    // 2. The distance from the axis does not change the speed.
    expect(Face(0).VertexVelocity[1], 2, 0, 0);  // away from the axis
    expect(Face(1).VertexVelocity[0], 0, 2, 0);  // below the origin: away from the axis as well
    expect(Face(1).VertexVelocity[1], 0, 0, 0);
    // Its vertex (1, 1, 1) is off the axis and its group 3 is in range, so only the model of 0
    // keeps it at rest.
    expect(Face(2).VertexVelocity[0], 0, 0, 0);  // null face not driven

    // A later point condition over group 2 wins there.
    RadialVelocityCondition point;
    point.Origin[2] = -2.0;
    point.Speed = 1.0;
    point.GroupLow = point.GroupHigh = 2;
    point.Kind = 2;
    // Conditions apply in list order, so a later one overwrites the velocities of an earlier one
    // where their groups overlap.
    Rigid_Face_Set.RadialConditions.push_back(point);
    RigidFace_Apply_Radial_Conditions(Rigid_Face_Set);
    // From the centre (0, 0, -2) to the vertex (0, 3, -1) is (0, 3, 1), of length sqrt(10); at
    // speed 1 the velocity is that unit vector, now with a z part.
    expect(Face(1).VertexVelocity[0], 0, 3 / std::sqrt(10.0), 1 / std::sqrt(10.0));
    expect(Face(1).VertexVelocity[1], 0, 0, 0);  // at the centre point
    // Group 1 is outside the point condition's range, so it keeps the velocity from the axis.
    expect(Face(0).VertexVelocity[1], 2, 0, 0);
}

}  // namespace
