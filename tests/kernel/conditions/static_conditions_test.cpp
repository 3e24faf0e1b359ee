// Static conditions, reactions: values with gradients, face sharing by area, loadable faces,
// group-and-box faces, the selection variant and the type refusal.
#include "kernel/conditions/static_conditions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/conditions/velocity_fixity.h"
#include "kernel/core/settings.h"

namespace {

using testmesh::MeshBuilder;
using testmesh::TestSelection;

const double Zero9[9] = {};

class StaticConditions : public FreshKernel {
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
    std::string Last_Message() const {
        const auto m = host.Messages();
        return m.empty() ? std::string() : m.back().text;
    }
    MeshBuilder mesh;
};

TEST_F(StaticConditions, HydrostaticNormalPressureOnASideVariesWithDepth) {
    testmesh::Hex_Grid(mesh, 1, 1, 2);  // a column of two cubes, z from 0 to 2
    testmesh::Finish_Elastic(mesh);
    const double p0 = -100.0, k = 10.0;
    const double G[9] = {0, 0, 0, 0, 0, 0, 0, 0, -k};
    apply("face_force", 0, 0, p0, -0.1, 0.1, -1, 2, -1, 3, G, true);  // the faces at x = 0
    // Node (0, 0, 1) lies on both x = 0 faces (centroids z = 0.5 and 1.5), share 1/4 on each;
    // the outward normal is -x, so a compression (negative) pushes along +x.
    const BlockNode* n = mesh.node(5);
    ASSERT_EQ(n->Coord0[2], 1.0);
    EXPECT_NEAR(n->AppliedForce()[0], -(0.25 * (p0 - k * 0.5) + 0.25 * (p0 - k * 1.5)), 1e-12);
    EXPECT_NEAR(n->AppliedForce()[1], 0.0, 1e-12);
    EXPECT_EQ(n->IfApplyForce()[2], 1);
    // The total is the pressure integrated over the side: -(p0 - k) x area 2.
    double total = 0.0;
    for (BlockNode* m : Node_Vector) total += m->AppliedForce()[0];
    EXPECT_NEAR(total, -(p0 - k * 1.0) * 2.0, 1e-10);
}

TEST_F(StaticConditions, VelocityFixesAllComponentsAndForceAccumulates) {
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    BlockNode* loose = mesh.Node(0.5, 0.5, 0.5);
    testmesh::Finish_Elastic(mesh);
    const double G[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};  // vx = 1 + x
    apply("velocity", 1, 0, 0, -1, 2, -1, 2, -1, 2, G, false);
    const BlockNode* n = mesh.node(2);  // at x = 1
    EXPECT_EQ(n->FixedVel()[0], 2.0);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(n->IfFixVel()[c], 1);
    EXPECT_EQ(n->FixedVel()[1], 0.0);
    EXPECT_EQ(loose->IfFixVel()[0], 0) << "a node without elements is skipped";
    apply("force", 0, 0, -3, -1, 2, -1, 2, -1, 2, Zero9, false);
    apply("force", 0, 0, -3, -1, 2, -1, 2, -1, 2, Zero9, false);
    EXPECT_EQ(n->AppliedForce()[2], -6.0);
    EXPECT_EQ(loose->AppliedForce()[2], 0.0);
}

TEST_F(StaticConditions, FaceLoadsOnlyOnLoadableFaces) {
    testmesh::Hex_Grid(mesh, 2, 1, 1);
    testmesh::Finish_Elastic(mesh);
    // The shared face at x = 1 is glued: nothing.
    apply("face_force", 1, 0, 0, 0.9, 1.1, -1, 2, -1, 2, Zero9, false);
    for (BlockNode* n : Node_Vector) EXPECT_EQ(n->AppliedForce()[0], 0.0);
    // Excavate the second element: the face of the first towards it becomes loadable, the
    // faces of the excavated element never are.
    Elem_Vector[1]->Model = 0;
    apply("face_force", 1, 0, 0, 0.9, 1.1, -1, 2, -1, 2, Zero9, false);
    double total = 0.0;
    for (BlockNode* n : Node_Vector) total += n->AppliedForce()[0];
    EXPECT_NEAR(total, 1.0, 1e-12);  // one face of area 1, not two
}

TEST_F(StaticConditions, GroupAndBoxForceCountsEachFaceOfANode) {
    testmesh::Hex_Grid(mesh, 2, 2, 1);
    testmesh::Finish_Elastic(mesh);
    for (BlockElement* e : Elem_Vector) e->Group = 3;
    const double x[2] = {-1, 3}, y[2] = {-1, 3}, z[2] = {1, 1};
    apply_byGrpAndCoord("force", 0, 0, -1, 2, 4, x, y, z, Zero9, false);
    for (BlockNode* n : Node_Vector) {
        if (n->Coord0[2] != 1) {
            EXPECT_EQ(n->AppliedForce()[2], 0.0);
            continue;
        }
        const int onEdges = (n->Coord0[0] == 1 ? 2 : 1) * (n->Coord0[1] == 1 ? 2 : 1);
        EXPECT_EQ(n->AppliedForce()[2], -1.0 * onEdges) << n->Coord0[0] << " " << n->Coord0[1];
    }
    apply_byGrpAndCoord("velocity", 1, 0, 0, 4, 2, x, y, z, Zero9, false);  // group range reversed
    for (BlockNode* n : Node_Vector) EXPECT_EQ(n->IfFixVel()[0], 0);
}

TEST_F(StaticConditions, NormalFaceLoadWithLocalDirections) {
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    testmesh::Finish_Elastic(mesh);
    If_Local_Apply = 1;
    Local_Apply_Dir[0] = 0;
    Local_Apply_Dir[1] = 1;
    Local_Apply_Dir[2] = 0;
    // The top face (n = +z): v_z along n, v_x along t1 = y, v_y along n x t1 = -x.
    apply("face_force", 4, 8, 12, -1, 2, -1, 2, 0.9, 1.1, Zero9, true);
    const BlockNode* n = mesh.node(5);  // (0, 0, 1)
    EXPECT_NEAR(n->AppliedForce()[0], -0.25 * 8, 1e-12);
    EXPECT_NEAR(n->AppliedForce()[1], 0.25 * 4, 1e-12);
    EXPECT_NEAR(n->AppliedForce()[2], 0.25 * 12, 1e-12);
}

TEST_F(StaticConditions, WrongTypeStopsAndAppliesNothing) {
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    testmesh::Finish_Elastic(mesh);
    Stop_Cal = 0;
    apply("Velocity", 1, 0, 0, -1, 2, -1, 2, -1, 2, Zero9, false);
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Last_Message(),
              "Error. Only \"velocity\", \"force\" and \"face_force\" are allowed to apply. Now the type is "
              "\"Velocity\"\n");
    for (BlockNode* n : Node_Vector) EXPECT_EQ(n->IfFixVel()[0], 0);
    TestSelection::Set(Selection_Nodes, {{0, 0}});
    EXPECT_EQ(ApplyBySel("forces", 1, 0, 0, Zero9, false), -1);
    EXPECT_EQ(Node_Vector[0]->AppliedForce()[0], 0.0);
}

TEST_F(StaticConditions, BySelectionEvaluatesAtNodesAndCountsEntries) {
    testmesh::Hex_Grid(mesh, 2, 1, 1);
    testmesh::Finish_Elastic(mesh);
    const double G[9] = {0, 0, 0, 0, 0, 0, 0, 0, 2};  // fz = 1 + 2 z
    TestSelection::Set(Selection_Elements, {{0, 0}, {1, 0}, {5, 0}});
    EXPECT_EQ(ApplyBySel("force", 0, 0, 1, G, false), 0);
    EXPECT_EQ(mesh.node(2)->AppliedForce()[2], 2.0);  // on both elements, z = 0
    EXPECT_EQ(mesh.node(8)->AppliedForce()[2], 6.0);  // x = 1, z = 1: twice 3
    EXPECT_EQ(mesh.node(7)->AppliedForce()[2], 3.0);
    TestSelection::Set(Selection_Nodes, {{0, 0}});
    EXPECT_EQ(ApplyBySel("face_force", 0, 0, 1, G, false), -1);
    EXPECT_EQ(Last_Message(), "Only FACE selection type is valid for static boundary of face_force!");
    // A face selection is loaded even where the face is glued; values at the face nodes.
    int glued = -1;
    for (int f = 0; f < 6; ++f)
        if (Elem_Vector[0]->Faces[f].NeighborElem) glued = f;
    TestSelection::Set(Selection_Faces, {{0, static_cast<int8_t>(glued)}});
    for (BlockNode* n : Node_Vector) n->AppliedForce()[2] = 0.0;
    EXPECT_EQ(ApplyBySel("face_force", 0, 0, 1, G, false), 0);
    EXPECT_NEAR(mesh.node(2)->AppliedForce()[2], 0.25 * 1, 1e-12);
    EXPECT_NEAR(mesh.node(8)->AppliedForce()[2], 0.25 * 3, 1e-12);
    TestSelection::Set(7, {{0, 0}});
    EXPECT_EQ(ApplyBySel("velocity", 0, 0, 1, G, false), -1);
    EXPECT_EQ(Last_Message(), "No such selection type, please check!");
}

TEST_F(StaticConditions, ReactionsReplaceSupportsWithoutUnbalance) {
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    testmesh::Finish_Elastic(mesh);
    If_Virtural_Mass = 0;
    for (BlockNode* n : Node_Vector) n->GravityForce()[2] = -5.0;
    fix("xyz", 0.0, "z", 0, 0);  // the bottom held
    // Constant element forces: the bottom nodes carry the weight of the whole block.
    auto element_forces = [] {
        for (BlockNode* n : Node_Vector) n->InternalForce()[2] = n->Coord0[2] == 0 ? -15.0 : -5.0;
    };
    element_forces();
    Cal_Node_Movement();
    ApplyReactForceByCoordKernel("z", -1, 2, -1, 2, 0, 0);
    for (BlockNode* n : Node_Vector)
        if (n->Coord0[2] == 0) {
            EXPECT_EQ(n->AppliedForce()[2], -15.0 - -5.0);
            EXPECT_EQ(n->IfApplyForce()[2], 1);
            EXPECT_EQ(n->IfApplyForce()[0], 0);
        }
    free("z", "z", 0, 0);
    element_forces();
    Cal_Node_Movement();
    for (BlockNode* n : Node_Vector) {
        EXPECT_EQ(n->Acceleration()[2], 0.0);
        EXPECT_EQ(n->Velocity()[2], 0.0);
    }
    ApplyReactForceByCoordKernel("zq", -1, 2, -1, 2, 0, 0);
    EXPECT_EQ(Last_Message(), "Only \"x\", \"y\", \"z\" or their combination is allowed.");
}

}  // namespace
