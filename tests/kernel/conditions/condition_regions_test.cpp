// One table of region cases for every condition command: inclusive, strict and half-open
// bounds, sorted and unsorted pairs, axis letters, and initial (Coord0) against current
// (Coord) coordinates. The model is two unit hexahedra side by side along x (nodes x in
// {0, 1, 2}, y and z in {0, 1}; element centroids x = 0.5 and 1.5).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "condition_mesh.h"
#include "kernel/conditions/damping_settings.h"
#include "kernel/conditions/initial_conditions.h"
#include "kernel/conditions/static_conditions.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/conditions/time_history_setters.h"
#include "kernel/conditions/velocity_fixity.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"

namespace {

using testmesh::MeshBuilder;

// What a case reads back to tell the chosen items.
enum class Read {
    // The readings ending in X, and Applied, look at component 0, so the cases that use them fix,
    // free, load or set motion along x.
    FixedX,
    FreedX,
    Applied,
    Damp,
    VelocityX,
    // The two Last... readings take the newest entry of DynaForceBounds or DynaFaceBounds, which
    // is the one the case's own command appended.
    LastForceRecord,
    LastFaceRecordNodes,
    RayleighElem
};

// One row of the table: move the current coordinates, run one command, then compare what was
// chosen with a predicate. A non-zero shift makes Coord and Coord0 differ, so the result shows
// which of the two the command reads.
struct RegionCase {
    const char* name;
    double shift[3];  // added to Coord (the current coordinates) before the command
    Read read;
    std::function<void()> run;
    std::function<bool(double x, double y, double z)> expected;  // on Coord0 (nodes) or the centroid
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RegionCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.name;
}

// Nine zeros for the gradient argument: the value given to a chosen node then does not vary with
// its position, and the test can compare it exactly with 1.0 or 7.0.
const double Zero9[9] = {};
const double Unit[3] = {1, 0, 0};

// Predicate for the cases where the region takes in the whole mesh; None below is its counterpart
// for empty regions and refused calls.
bool Any(double, double, double) {
    return true;
}
bool None(double, double, double) {
    return false;
}

// Builds the table. The predicates compare coordinates with == because the mesh coordinates are
// small integers (centroids are halves), which a double holds exactly.
std::vector<RegionCase> Region_Cases() {
    return {
        // fix by box: Coord0, inclusive, pairs sorted, axis letters honoured.
        {"FixBoxInclusiveOnCoord0",
         {5, 0, 0},
         Read::FixedX,
         [] { fix("x", 1.0, "range", 'x', 0, 1, 'y', 0, 1, 'z', 0, 1); },
         [](double x, double, double) { return x <= 1; }},
        {"FixBoxSortsReversedPair",
         {0, 0, 0},
         Read::FixedX,
         [] { fix("x", 1.0, "range", 'x', 1, 0, 'y', 1, 0, 'z', 0, 1); },
         [](double x, double, double) { return x <= 1; }},
        {"FixBoxHonoursAxisLetters",
         {0, 0, 0},
         Read::FixedX,
         [] { fix("x", 1.0, "range", 'y', 0, 1, 'x', 1, 2, 'w', 0, 1); },
         [](double x, double, double) { return x >= 1; }},
        // free by box: Coord0, ranges x, y, z whatever the letters, pairs not sorted.
        {"FreeBoxIgnoresLetters",
         {5, 5, 5},
         Read::FreedX,
         [] { free("x", "range", 'z', 0, 0, 'z', 0, 1, 'z', 0, 1); },
         [](double x, double, double) { return x == 0; }},
        {"FreeBoxReversedPairFreesNothing",
         {0, 0, 0},
         Read::FreedX,
         [] { free("x", "range", 'x', 1, 0, 'y', 0, 1, 'z', 0, 1); },
         None},
        // coordinate range: Coord, inclusive, not sorted; another axis text is refused and
        // changes nothing.
        {"FixRangeInclusive",
         {0, 0, 0},
         Read::FixedX,
         [] { fix("x", 1.0, "x", 1, 2); },
         [](double x, double, double) { return x >= 1; }},
        {"FixRangeOnCurrentCoords",
         {0.5, 0, 0},
         Read::FixedX,
         [] { fix("x", 1.0, "x", 1, 2); },
         [](double x, double, double) { return x == 1; }},
        {"FixRangeOtherAxisFixesNothing", {0, 0, 0}, Read::FixedX, [] { fix("x", 1.0, "w", 2, 2); }, None},
        {"FreeRangeOtherAxisFreesNothing", {0, 0, 0}, Read::FreedX, [] { free("x", "w", 0, 2); }, None},
        {"FixRangeAlongZ",
         {0, 0, 0},
         Read::FixedX,
         [] { fix("x", 1.0, "z", 1, 1); },
         [](double, double, double z) { return z == 1; }},
        {"FreeRangeReversedFreesNothing", {0, 0, 0}, Read::FreedX, [] { free("x", "x", 2, 1); }, None},
        // plane: Coord, strict, normal not normalised.
        {"FixPlaneStrictAtTolerance",
         {0, 0, 0},
         Read::FixedX,
         [] {
             // The plane is x = 1. Nodes at x = 0 and x = 2 lie at distance exactly 1, equal to
             // the tolerance, and the strict comparison leaves them out.
             const double o[3] = {1, 0, 0};
             fix("x", 1.0, Unit, o, 1.0);
         },
         [](double x, double, double) { return x == 1; }},
        {"FixPlaneJustAboveTolerance",
         {0, 0, 0},
         Read::FixedX,
         [] {
             // The same plane with a tolerance slightly above 1: the distance 1 of the nodes at x
             // = 0 and x = 2 is now below it, so the whole mesh is fixed.
             const double o[3] = {1, 0, 0};
             fix("x", 1.0, Unit, o, 1.0 + 1e-9);
         },
         Any},
        {"FixPlaneLongNormalHalvesTolerance",
         {0, 0, 0},
         Read::FixedX,
         [] {
             // With a normal of length 2 the measured distance is |2 (x - 1)|, which is 2 at x = 0
             // and x = 2. That exceeds a tolerance which would accept these nodes with a unit
             // normal.
             const double n[3] = {2, 0, 0}, o[3] = {1, 0, 0};
             fix("x", 1.0, n, o, 1.0 + 1e-9);
         },
         [](double x, double, double) { return x == 1; }},
        {"FreePlaneOnCurrentCoords",
         {1, 0, 0},
         Read::FreedX,
         [] {
             // The shift of 1 brings the nodes that started at x = 0 onto the plane x = 1. Had
             // Coord0 been read, the nodes that started at x = 1 would be freed instead.
             const double o[3] = {1, 0, 0};
             free("x", Unit, o, 1e-9);
         },
         [](double x, double, double) { return x == 0; }},
        {"FixPlaneZeroToleranceChoosesNothing",
         {0, 0, 0},
         Read::FixedX,
         [] {
             // Nodes on the plane have distance 0, and 0 < 0 is false, so a zero tolerance does
             // not even choose the nodes lying in the plane.
             const double o[3] = {1, 0, 0};
             fix("x", 1.0, Unit, o, 0.0);
         },
         None},
        // cylinder: Coord, ends and both radii inclusive.
        {"FixCylinderSolidEndsInclusive",
         {0, 0, 0},
         Read::FixedX,
         [] { fix("x", 1.0, 0, 0, 0, 2, 0, 0, 0, 1); },
         [](double, double y, double z) { return y + z <= 1; }},
        {"FixCylinderShortAxis",
         {0, 0, 0},
         Read::FixedX,
         [] { fix("x", 1.0, 0, 0, 0, 1, 0, 0, 0, 1); },
         [](double x, double y, double z) { return x <= 1 && y + z <= 1; }},
        {"FixCylinderThinTube",
         {0, 0, 0},
         Read::FixedX,
         [] { fix("x", 1.0, 0, 0, 0, 2, 0, 0, 1, 1); },
         [](double, double y, double z) { return y + z == 1; }},
        {"FixCylinderInnerAboveOuter",
         {0, 0, 0},
         Read::FixedX,
         [] { fix("x", 1.0, 0, 0, 0, 2, 0, 0, 5, 1); },
         [](double, double y, double z) { return y + z == 1; }},
        {"FreeCylinderOnCurrentCoords",
         {0, 1, 0},
         Read::FreedX,
         [] { free("x", 0, 0, 0, 2, 0, 0, 0, 1); },
         [](double, double y, double z) { return y == 0 && z == 0; }},
        // free boundary faces by centroid, inclusive; the inner face is not free.
        {"FixBoundaryFacesByCentroid",
         {0, 0, 0},
         Read::FixedX,
         [] {
             // The face y = 0 of the first hexahedron has its centroid at (0.5, 0, 0.5) and is
             // inside; that of the second, at x = 1.5, is not. The four nodes of the chosen face
             // are fixed, including the two at x = 1 that the second element shares.
             const double x[2] = {0, 1}, y[2] = {0, 0}, z[2] = {0, 1};
             fix_doundary("x", 1.0, x, y, z);
         },
         [](double x, double y, double) { return x <= 1 && y == 0; }},
        {"FixBoundaryInnerFaceNotChosen",
         {0, 0, 0},
         Read::FixedX,
         [] {
             // The box is the single point (1, 0.5, 0.5), the centroid of the face between the two
             // hexahedra. The bounds are inclusive, so it is the missing free side, not the
             // position, that keeps this face out.
             const double x[2] = {1, 1}, y[2] = {0.5, 0.5}, z[2] = {0.5, 0.5};
             fix_doundary("x", 1.0, x, y, z);
         },
         None},
        // static conditions: Coord, inclusive, sphere shell inclusive.
        {"ApplyBoxOnCurrentCoords",
         {0.5, 0, 0},
         Read::Applied,
         [] { apply("force", 1, 0, 0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, Zero9, false); },
         [](double x, double, double) { return x == 0; }},
        {"ApplyBoxUnsortedChoosesNothing",
         {0, 0, 0},
         Read::Applied,
         [] { apply("force", 1, 0, 0, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0, Zero9, false); },
         None},
        {"ApplySphereShellInclusive",
         {0, 0, 0},
         Read::Applied,
         [] {
             // Inner and outer radius are both 1, a shell without thickness. It holds the nodes at
             // distance exactly 1 from the origin: (1, 0, 0), (0, 1, 0) and (0, 0, 1).
             const double c[3] = {0, 0, 0};
             apply("force", 1, 0, 0, c, 1.0, 1.0, Zero9, false);
         },
         [](double x, double y, double z) { return x + y + z == 1; }},
        {"ApplyPlaneStrict",
         {0, 0, 0},
         Read::Applied,
         [] {
             // This overload takes the normal before the point on the plane. The nodes at z = 1
             // are at distance 1, equal to the tolerance, and stay out.
             const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
             apply("force", 1, 0, 0, n, o, Zero9, 1.0, false);
         },
         [](double, double, double z) { return z == 0; }},
        {"ApplyCylinderInclusive",
         {0, 0, 0},
         Read::Applied,
         [] { apply("force", 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, Zero9, false); },
         [](double x, double y, double) { return x == 0 && y == 0; }},
        // damping: half-open boxes on Coord (nodes) and the element centroid.
        {"LocalDampHalfOpenUpperExcluded",
         {0, 0, 0},
         Read::Damp,
         [] { Local_Damp(0.3, 0, 1, 0, 2, 0, 2); },
         [](double x, double, double) { return x == 0; }},
        {"LocalDampHalfOpenLowerIncluded",
         {0, 0, 0},
         Read::Damp,
         [] { Local_Damp(0.3, 1, 1.5, 0, 2, 0, 2); },
         [](double x, double, double) { return x == 1; }},
        {"LocalDampOnCurrentCoords",
         {1, 0, 0},
         Read::Damp,
         [] { Local_Damp(0.3, 1, 1.5, 0, 2, 0, 2); },
         [](double x, double, double) { return x == 0; }},
        {"RayleighHalfOpenByCentroid",
         {0, 0, 0},
         Read::RayleighElem,
         [] { Rayleigh_Damp(0.01, 0.02, 0.5, 1.5, 0, 1, 0, 1); },
         [](double x, double, double) { return x == 0.5; }},
        // initial conditions by box: Coord0, pairs sorted.
        {"InitialBoxOnCoord0Sorted",
         {5, 5, 5},
         Read::VelocityX,
         [] { initial("velocity", 7, 0, 0, "grad", Zero9, "range", 'x', 1, 0, 'y', 0, 1, 'z', 0, 1); },
         [](double x, double, double) { return x <= 1; }},
        // time-history loads: nodes by Coord, faces by centroid (loadable only), inclusive, unsorted.
        {"TimeHistoryBoxOnCurrentCoords",
         {0.5, 0, 0},
         Read::LastForceRecord,
         [] {
             // The shift puts the nodes at x = 0.5, 1.5 and 2.5. Only 1.5 is within [1, 2], so the
             // nodes that started at x = 1 are recorded.
             const double c[3] = {1, 0, 0}, x[2] = {1, 2}, y[2] = {0, 1}, z[2] = {0, 1};
             SetDynamicLineValue("force", 0, c, 0, 0, 1, 1, x, y, z);
         },
         [](double x, double, double) { return x == 1; }},
        {"TimeHistoryBoxUnsortedEmpty",
         {0, 0, 0},
         Read::LastForceRecord,
         [] {
             // The x pair is reversed, and no coordinate is both at least 2 and at most 0. The
             // command still appends a record, which the test requires, but its node list is
             // empty.
             const double c[3] = {1, 0, 0}, x[2] = {2, 0}, y[2] = {0, 1}, z[2] = {0, 1};
             SetDynamicLineValue("force", 0, c, 0, 0, 1, 1, x, y, z);
         },
         None},
        {"TimeHistoryCylinderInclusive",
         {0, 0, 0},
         Read::LastForceRecord,
         [] {
             // The axis runs along x through the whole mesh. Nodes with y + z = 1 are exactly one
             // unit from it; those on the axis and those at (1, 1), at distance 1.41, are not
             // recorded.
             const double c[3] = {1, 0, 0}, e1[3] = {0, 0, 0}, e2[3] = {2, 0, 0};
             SetDynamicSinValueByCylinder("force", 0, c, 0, 1, 1, 0, 0, 1, e1, e2, 1, 1);
         },
         [](double, double y, double z) { return y + z == 1; }},
        {"TimeHistoryFacesLoadableOnly",
         {0, 0, 0},
         Read::LastFaceRecordNodes,
         [] {
             // The x range picks out the shared face at x = 1, whose centroid is well inside the
             // box. It has an element on both sides and is not loadable, so the record that is
             // appended names no face nodes.
             const double c[3] = {0, 0, 1}, x[2] = {1, 1}, y[2] = {0, 1}, z[2] = {0, 1};
             SetDynamicLineValue("face_force", 1, c, 0, 0, 1, 1, x, y, z);
         },
         None},
        {"TimeHistoryFacesByCentroid",
         {0, 0, 0},
         Read::LastFaceRecordNodes,
         [] {
             // The end face of the second hexahedron has its centroid at (2, 0.5, 0.5). The side
             // faces of that element have theirs at x = 1.5 and are missed, so exactly the four
             // nodes at x = 2 are listed.
             const double c[3] = {0, 0, 1}, x[2] = {2, 2}, y[2] = {0, 1}, z[2] = {0, 1};
             SetDynamicLineValue("face_force", 1, c, 0, 0, 1, 1, x, y, z);
         },
         [](double x, double, double) { return x == 2; }},
    };
}

// Runs each row on a new two-element mesh. Nodes, elements and load records live in kernel
// globals, so the reset on both sides of a case keeps one row's fixity or records from reaching
// the next.
class RegionTable : public ::testing::TestWithParam<RegionCase> {
protected:
    void SetUp() override {
        // The reset comes first, because the grid built next is put into the global containers
        // that the test walks.
        Kelmor_ResetToLoadState();
        testmesh::Hex_Grid(mesh, 2, 1, 1);
        testmesh::Finish_Elastic(mesh);
    }
    void TearDown() override { Kelmor_ResetToLoadState(); }
    MeshBuilder mesh;
};

TEST_P(RegionTable, ChoosesExactlyTheExpectedItems) {
    const RegionCase& c = GetParam();
    // Only Coord is moved. Coord0 and the centroids keep their values, which is why the cases that
    // choose by centroid use a zero shift.
    for (BlockNode* n : Node_Vector)
        for (int j = 0; j < 3; ++j) n->Coord()[j] = n->Coord0[j] + c.shift[j];
    // Nodes start fixed for the free cases; otherwise a node the command skipped would read the
    // same as one it had freed.
    if (c.read == Read::FreedX)
        for (BlockNode* n : Node_Vector) n->IfFixVel()[0] = 1;
    // The output of the command is captured and thrown away, since refused cases may print
    // messages. Both captures end before the first check, so that failure reports are not
    // swallowed with it.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    c.run();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();

    // Damping per element is checked on elements and their centroids, and the node comparison
    // further down would mean nothing for it, hence the early return.
    if (c.read == Read::RayleighElem) {
        for (BlockElement* e : Elem_Vector)
            EXPECT_EQ(e->RayleighDampK == 0.01, c.expected(e->Centroid[0], e->Centroid[1], e->Centroid[2]))
                << "element at x " << e->Centroid[0];
        return;
    }
    std::set<const BlockNode*> listed;
    if (c.read == Read::LastForceRecord) {
        // An empty choice must still leave a record. The assertion also protects back(), which is
        // undefined on an empty vector.
        ASSERT_FALSE(DynaForceBounds.empty());
        listed.insert(DynaForceBounds.back().Nodes.begin(), DynaForceBounds.back().Nodes.end());
        EXPECT_EQ(static_cast<std::size_t>(DynaForceBounds.back().NodeCount),
                  DynaForceBounds.back().Nodes.size());
    }
    if (c.read == Read::LastFaceRecordNodes) {
        ASSERT_FALSE(DynaFaceBounds.empty());
        const DynaFaceBound& r = DynaFaceBounds.back();
        // A face stores positions within its element, so each has to go through the element's own
        // node table to reach the node. The set absorbs nodes named by more than one face.
        for (int i = 0; i < r.FaceCount; ++i) {
            const ElemFace& face = r.Elems[i]->Faces[r.FaceIds[i]];
            for (int k = 0; k < face.NodeCount; ++k) listed.insert(r.Elems[i]->Nodes[face.Nodes[k]]);
        }
    }
    for (BlockNode* n : Node_Vector) {
        bool chosen = false;
        switch (c.read) {
            case Read::FixedX:
                // Flag and value are both required: 1.0 is the velocity that every fix case in the
                // table passes.
                chosen = n->IfFixVel()[0] == 1 && n->FixedVel()[0] == 1.0;
                break;
            case Read::FreedX:
                chosen = n->IfFixVel()[0] == 0;
                break;
            case Read::Applied:
                chosen = n->IfApplyForce()[0] == 1 && n->AppliedForce()[0] == 1.0;
                break;
            case Read::Damp:
                // 0.3 is the coefficient the damping cases pass, and it differs from the 0.8 that
                // an untouched node holds.
                chosen = n->LocalDamp() == 0.3;
                break;
            case Read::VelocityX:
                chosen = n->Velocity()[0] == 7.0;
                break;
            // Both record readings end here, using the set filled above.
            default:
                chosen = listed.count(n) == 1;
                break;
        }
        // The predicate gets the initial position even when the case has moved the node. Comparing
        // every node, chosen or not, catches extra choices as well as missing ones.
        EXPECT_EQ(chosen, c.expected(n->Coord0[0], n->Coord0[1], n->Coord0[2]))
            << "node " << n->Id << " at (" << n->Coord0[0] << ", " << n->Coord0[1] << ", " << n->Coord0[2]
            << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, RegionTable, ::testing::ValuesIn(Region_Cases()),
                         [](const ::testing::TestParamInfo<RegionCase>& info) {
                             // The row name becomes part of the test name, so it must be unique in
                             // the table and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
