// Quiet boundaries: the faces and nodes each region reaches (strict box, hollow cylinder,
// unnormalised plane), flag replacement, the reaction transfer and its free-field exclusion,
// the selection variant, and the dashpot forces of the cycle step.
#include "kernel/conditions/quiet_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/core/settings.h"
#include "kernel/solver/solve_drivers.h"

namespace {

using testmesh::MeshBuilder;
using testmesh::TestSelection;

class QuietBounds : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        host.ClearRecords();
    }
    void TearDown() override {
        TestSelection::Unbind();
        FreshKernel::TearDown();
    }
    // Two unit cubes along x: x in [0, 2], y and z in [0, 1]; 12 faces, 12 nodes. A fresh
    // model on every call.
    void Two_Cubes() {
        mesh.reset();
        mesh = std::make_unique<MeshBuilder>();
        testmesh::Hex_Grid(*mesh, 2, 1, 1);
        testmesh::Finish_Elastic(*mesh);
    }
    static int Flagged_Faces() {
        int count = 0;
        for (const BlockElement* e : Elem_Vector)
            for (int32_t f = 0; f < e->TotalFace; ++f) {
                const uint8_t* q = e->Faces[f].IfQuietBound;
                if (q[0] || q[1] || q[2]) ++count;
            }
        return count;
    }
    static int Loaded_Nodes() {
        int count = 0;
        for (const BlockNode* n : Node_Vector)
            if (n->IfApplyForce()[0] && n->IfApplyForce()[1] && n->IfApplyForce()[2]) ++count;
        return count;
    }
    std::string Last_Message() const {
        const auto m = host.Messages();
        return m.empty() ? std::string() : m.back().text;
    }
    std::unique_ptr<MeshBuilder> mesh;
};

TEST_F(QuietBounds, RegionsReachTheFacesAndNodesOfTheirTests) {
    struct Case {
        const char* name;
        std::function<void()> set;
        int faces;
        int nodes;
    };
    const double n2[3] = {0, 0, 2}, nz[3] = {0, 0, 1}, o[3] = {0, 0, 0};
    const double eps = 1e-9;
    const std::vector<Case> cases = {
        // Box, strict: the lateral faces of the first cube have centroids at x = 0.5.
        {"box up to x = 0.5", [] { no_reflection(true, true, true, -0.5, 0.5, -1, 2, -1, 2); }, 1, 4},
        {"box past x = 0.5", [&] { no_reflection(true, true, true, -0.5, 0.5 + eps, -1, 2, -1, 2); }, 5, 4},
        {"box reversed", [&] { no_reflection(true, true, true, 0.5 + eps, -0.5, 2, -1, 2, -1); }, 5, 4},
        // Every face and node at y = 0 or 1 lies on a bound: the x and z faces only, no node.
        {"box on y bounds", [] { no_reflection(true, true, true, -1, 3, 0, 1, -1, 2); }, 8, 0},
        {"box around all", [] { no_reflection(true, true, true, 3, -1, 2, -1, 2, -1); }, 12, 12},
        // Cylinder about the line y = z = 0.5: x faces at distance 0, y and z faces at 0.5,
        // nodes at sqrt(0.5).
        {"solid cylinder r 0.5", [] { no_reflection(true, true, true, -1, .5, .5, 3, .5, .5, 0, 0.5); }, 12,
         0},
        {"solid cylinder r 0.4", [] { no_reflection(true, true, true, -1, .5, .5, 3, .5, .5, 0, 0.4); }, 4,
         0},
        {"r1 > r2 keeps d = r2", [] { no_reflection(true, true, true, -1, .5, .5, 3, .5, .5, 0.6, 0.5); }, 8,
         0},
        {"hollow cylinder", [] { no_reflection(true, true, true, -1, .5, .5, 3, .5, .5, 0.6, 1.0); }, 0, 12},
        // End planes inclusive: x = 0 and both faces at x = 1, the first cube's lateral faces.
        {"cylinder ends", [] { no_reflection(true, true, true, 0, .5, .5, 1, .5, .5, 0, 0.5); }, 7, 0},
        // Plane |(p - o) . n| < tol with n as given.
        {"plane n (0,0,2) tol 1", [&] { no_reflection(true, true, true, n2, o, 1.0); }, 2, 6},
        {"plane n (0,0,1) tol 1", [&] { no_reflection(true, true, true, nz, o, 1.0); }, 10, 6},
        {"plane at tol distance", [&] { no_reflection(true, true, true, nz, o, 0.5); }, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Two_Cubes();
        c.set();
        EXPECT_EQ(Flagged_Faces(), c.faces);
        EXPECT_EQ(Loaded_Nodes(), c.nodes);
        EXPECT_EQ(If_Quiet_Bound, c.faces > 0 ? 1 : 0);
        If_Quiet_Bound = 0;
    }
    EXPECT_TRUE(host.Messages().empty()) << "an empty region reports nothing";
}

TEST_F(QuietBounds, LaterCallReplacesTheFlagsAndZeroFlagsLeaveThem) {
    Two_Cubes();
    no_reflection(true, false, false, -0.5, 0.5, -1, 2, -1, 2);
    const ElemFace* face = nullptr;
    for (int32_t f = 0; f < Elem_Vector[0]->TotalFace; ++f)
        if (Elem_Vector[0]->Faces[f].IfQuietBound[0] == 1) face = &Elem_Vector[0]->Faces[f];
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(face->Centroid()[0], 0.0, 1e-12);
    no_reflection(false, false, true, -0.5, 0.5, -1, 2, -1, 2);
    EXPECT_EQ(face->IfQuietBound[0], 0);
    EXPECT_EQ(face->IfQuietBound[1], 0);
    EXPECT_EQ(face->IfQuietBound[2], 1);
    no_reflection(false, false, false, -0.5, 0.5, -1, 2, -1, 2);
    EXPECT_EQ(face->IfQuietBound[2], 1);
    EXPECT_EQ(Flagged_Faces(), 1);
}

TEST_F(QuietBounds, ZeroFlagsStillTransferTheReactionsButNotOnFreeFieldNodes) {
    Two_Cubes();
    BlockElement* freeField = Elem_Vector[1];
    freeField->IfQuietBound = 1;  // the free-field flag of an element
    for (BlockNode* n : Node_Vector)
        for (int c = 0; c < 3; ++c) {
            n->InternalForceShow()[c] = 10.0 * (c + 1) + n->Id;
            n->GravityForce()[c] = -2.0 * (c + 1);
            n->AppliedForce()[c] = 7.0;
        }
    // x in (0.5, 3): the nodes at x = 1 (shared) and x = 2 (free-field element only).
    no_reflection(false, false, false, 0.5, 3, -1, 2, -1, 2);
    EXPECT_EQ(If_Quiet_Bound, 0);
    EXPECT_EQ(Flagged_Faces(), 0);
    for (const BlockNode* n : Node_Vector) {
        SCOPED_TRACE("node " + std::to_string(n->Id));
        const double x = n->Coord()[0];
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(n->IfApplyForce()[c], x > 0.5 ? 1 : 0);
            // The shared nodes take the transfer from the first cube; the others keep 7.
            const double expected = x == 1.0 ? n->InternalForceShow()[c] - n->GravityForce()[c] : 7.0;
            EXPECT_EQ(n->AppliedForce()[c], expected);
        }
        // The node's out-of-balance force against the last internal force is now zero.
        if (x == 1.0) {
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(n->AppliedForce()[c] + n->GravityForce()[c] - n->InternalForceShow()[c], 0.0);
        }
    }
    // The free-field element's faces in the box are flagged like any other.
    no_reflection(true, true, true, 1.5 - 1e-9, 3, -1, 2, -1, 2);
    EXPECT_EQ(Flagged_Faces(), 5);
    EXPECT_EQ(If_Quiet_Bound, 1);
}

TEST_F(QuietBounds, SelectionTakesOnlyFaceSetsAndOnlyTheFaceNodes) {
    Two_Cubes();
    TestSelection::Set(Selection_Elements, {{0, 0}});
    EXPECT_EQ(no_reflection_by_sel(true, true, true), -1);
    EXPECT_EQ(Last_Message(), "Only face type is allowed for non-reflection boundaries, please check!");
    TestSelection::Set(Selection_Nodes, {{0, 0}});
    EXPECT_EQ(no_reflection_by_sel(true, true, true), -1);
    EXPECT_EQ(host.Messages().size(), 2u);
    TestSelection::Present() = false;
    EXPECT_EQ(no_reflection_by_sel(true, true, true), -1);
    EXPECT_EQ(Last_Message(), "There is no current selection set, please check!");
    TestSelection::Set(Selection_Faces, {});
    EXPECT_EQ(no_reflection_by_sel(true, true, true), 0);
    EXPECT_EQ(Flagged_Faces(), 0);
    EXPECT_EQ(Loaded_Nodes(), 0);
    EXPECT_EQ(If_Quiet_Bound, 0);

    // Entries beyond the element vector or the face table are skipped; a dead element is not.
    TestSelection::Set(Selection_Faces, {{99, 0}, {0, 6}, {0, -1}, {0, 2}, {1, 3}});
    Elem_Vector[1]->IfUsed = 0;
    EXPECT_EQ(no_reflection_by_sel(false, true, false), 0);
    EXPECT_EQ(Flagged_Faces(), 2);
    EXPECT_EQ(Elem_Vector[0]->Faces[2].IfQuietBound[1], 1);
    EXPECT_EQ(Elem_Vector[1]->Faces[3].IfQuietBound[1], 1);
    EXPECT_EQ(If_Quiet_Bound, 1);
    std::set<const BlockNode*> faceNodes;
    for (int i : {0, 1}) {
        const BlockElement* e = Elem_Vector[i];
        const ElemFace& face = e->Faces[i == 0 ? 2 : 3];
        for (int32_t k = 0; k < face.NodeCount; ++k) faceNodes.insert(e->Nodes[face.Nodes[k]]);
    }
    for (const BlockNode* n : Node_Vector)
        EXPECT_EQ(n->IfApplyForce()[0], faceNodes.count(n) ? 1 : 0) << "node " << n->Id;
    EXPECT_EQ(host.Messages().size(), 3u);
}

TEST_F(QuietBounds, ZeroFlagsOfASelectionChangeNothing) {
    Two_Cubes();
    TestSelection::Set(Selection_Faces, {{0, 0}, {1, 1}});
    EXPECT_EQ(no_reflection_by_sel(false, false, false), 0);
    EXPECT_EQ(Flagged_Faces(), 0);
    EXPECT_EQ(Loaded_Nodes(), 0);
    EXPECT_EQ(If_Quiet_Bound, 0);
}

// Cycle step: F = R^T f with f = (rho cs u1 A, rho cs u2 A, rho cp u3 A) for the flagged axes,
// u = R v; the node update subtracts it, so it opposes the velocity.
class QuietStep : public QuietBounds {
protected:
    const double rho = 2000.0;
    double Cs(const BlockElement* e) const { return std::sqrt(e->Shear / e->Density); }
    double Cp(const BlockElement* e) const {
        return std::sqrt((e->Bulk + 4.0 * e->Shear / 3.0) / e->Density);
    }
    static double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
    // The x = 0 face of the first cube.
    static int Face_At_X0(const BlockElement* e) {
        for (int32_t f = 0; f < e->TotalFace; ++f)
            if (std::fabs(e->Faces[f].Centroid()[0]) < 1e-12) return f;
        return -1;
    }
    void Set_Velocities() {
        for (BlockNode* n : Node_Vector) {
            n->Velocity()[0] = 0.3 + 0.01 * n->Id;
            n->Velocity()[1] = -0.2;
            n->Velocity()[2] = 0.1 * n->Id;
            for (double& f : n->InternalForce()) f = 0.0;
        }
    }
};

TEST_F(QuietStep, EachFlaggedAxisCarriesItsOwnImpedance) {
    struct Case {
        bool t1, t2, normal;
    };
    for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true},
                          Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.t1) + std::to_string(c.t2) + std::to_string(c.normal));
        Two_Cubes();
        no_reflection(c.t1, c.t2, c.normal, -0.5, 0.5, -1, 2, -1, 2);
        Set_Velocities();
        ASSERT_EQ(Stoneva_CalQuietBound(), 0);
        const BlockElement* e = Elem_Vector[0];
        const int f = Face_At_X0(e);
        ASSERT_GE(f, 0);
        const ElemFace& face = e->Faces[f];
        EXPECT_NEAR(face.Frame()[2][0], -1.0, 1e-12) << "outward normal of the x = 0 face";
        std::set<const BlockNode*> onFace;
        for (int32_t k = 0; k < face.NodeCount; ++k) {
            const BlockNode* n = e->Nodes[face.Nodes[k]];
            onFace.insert(n);
            const double A = face.NodeArea()[k];
            EXPECT_NEAR(A, 0.25, 1e-12);
            const double expected[3] = {
                c.t1 ? rho * Cs(e) * Dot(face.Frame()[0], n->Velocity()) * A : 0.0,
                c.t2 ? rho * Cs(e) * Dot(face.Frame()[1], n->Velocity()) * A : 0.0,
                c.normal ? rho * Cp(e) * Dot(face.Frame()[2], n->Velocity()) * A : 0.0};
            for (int a = 0; a < 3; ++a) {
                const double tol = 1e-12 * rho * Cp(e);
                EXPECT_NEAR(Dot(face.Frame()[a], n->InternalForce()), expected[a], tol) << "axis " << a;
            }
            // Against the velocity: the force removed from the node does negative work.
            EXPECT_GE(Dot(n->InternalForce(), n->Velocity()), 0.0);
        }
        for (const BlockNode* n : Node_Vector) {
            if (onFace.count(n)) continue;
            for (int j = 0; j < 3; ++j) EXPECT_EQ(n->InternalForce()[j], 0.0) << "node " << n->Id;
        }
    }
}

TEST_F(QuietStep, SharedFaceNodesSumEveryFaceWithItsElementsMaterial) {
    Two_Cubes();
    BlockElement* second = Elem_Vector[1];
    second->Density = 500.0;  // the material as it is at the step, changed after set-up
    second->Bulk = 4e9;
    const double px[3] = {1, 0, 0}, o[3] = {1, 0, 0};
    no_reflection(false, false, true, px, o, 0.1);  // both faces at x = 1
    EXPECT_EQ(Flagged_Faces(), 2);
    for (BlockNode* n : Node_Vector) {
        n->Velocity()[0] = 0.2;
        n->Velocity()[1] = n->Velocity()[2] = 0.05;
    }
    CalQuietBoundKernel();
    const double zp = rho * Cp(Elem_Vector[0]) + 500.0 * Cp(second);
    for (const BlockNode* n : Node_Vector) {
        SCOPED_TRACE("node " + std::to_string(n->Id));
        const bool shared = n->Coord()[0] == 1.0;
        EXPECT_NEAR(n->InternalForce()[0], shared ? zp * 0.2 * 0.25 : 0.0, 1e-9 * zp);
        EXPECT_NEAR(n->InternalForce()[1], 0.0, 1e-9 * zp);
        EXPECT_NEAR(n->InternalForce()[2], 0.0, 1e-9 * zp);
    }
}

TEST_F(QuietStep, SwitchOffOrDeadElementsGiveNoForce) {
    Two_Cubes();
    no_reflection(true, true, true, -1, 3, -1, 2, -1, 2);
    Set_Velocities();
    If_Quiet_Bound = 0;  // as after the settings reset, with the faces still flagged
    CalQuietBoundKernel();
    Stoneva_CalQuietBound();
    for (const BlockNode* n : Node_Vector)
        for (double f : n->InternalForce()) EXPECT_EQ(f, 0.0);

    If_Quiet_Bound = 1;
    for (BlockElement* e : Elem_Vector) e->IfUsed = 0;
    CalQuietBoundKernel();
    for (const BlockNode* n : Node_Vector)
        for (double f : n->InternalForce()) EXPECT_EQ(f, 0.0);

    // A massless element gets no dashpot rather than a non-number.
    for (BlockElement* e : Elem_Vector) {
        e->IfUsed = 1;
        e->Density = 0.0;
    }
    CalQuietBoundKernel();
    for (const BlockNode* n : Node_Vector)
        for (double f : n->InternalForce()) EXPECT_EQ(f, 0.0);
}

}  // namespace
