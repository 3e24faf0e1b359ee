/*
 * Runs the node update on very small meshes and compares velocities, displacements, forces and the
 * unbalance ratio with values worked out by hand. The kernel keeps its settings, node lists, step
 * and stop flags in globals, so a test resets the settings first, then builds and finishes a mesh,
 * and only then writes node fields. Forces go in through the applied and internal force arrays,
 * one call advances one cycle, and the results are read back from the nodes and globals. Further
 * tests cover free-field force sharing, switching an element's model, the node bounding box and
 * whole runs with virtual mass.
 */
#include "kernel/blocks/node_motion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/gravity.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/message_table.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/mesh_builder.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/model_assignment.h"
#include "kernel/solver/solve_drivers.h"
#include "tovrix/host_services.h"
#include "tovrix/kernel_common.h"

namespace {

using testmesh::MeshBuilder;

// One tetrahedron; nodes 1..3 are held (velocity fixed at 0), node 4 is free unless a test
// frees others. Masses, damping and forces are set by each test.
class NodeMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToLoad();
        // The load value is 1, as VirtualMassRun asserts. Left on, the update would use VMass and
        // Virtural_Step in place of the masses and Time_Step set here.
        If_Virtural_Mass = 0;
        // Divergence sets these two globals and they outlive a test, so they start from their
        // running values here.
        Stop_Cal = 0;
        Cal_Converge_State = 1;
        Time_Step = 1e-3;
        mesh.Node(0, 0, 0);
        mesh.Node(1, 0, 0);
        mesh.Node(0, 1, 0);
        mesh.Node(0, 0, 1);
        elem = mesh.Element(ElemType_Tet, {1, 2, 3, 4});
        mesh.Finish();
        for (int id = 1; id <= 3; ++id)
            for (int j = 0; j < 3; ++j) mesh.node(id)->IfFixVel()[j] = 1;
        for (BlockNode* n : Node_Vector) {
            // With mass 2 and no damping the expected accelerations are simply half the net force.
            // Tests that need damping set it themselves.
            n->Mass() = 2.0;
            n->LocalDamp() = 0.0;
        }
        freeNode = mesh.node(4);
    }

    MeshBuilder mesh;
    BlockElement* elem = nullptr;
    BlockNode* freeNode = nullptr;
};

TEST_F(NodeMotionTest, FreeNodeUnderConstantForceAcceleratesAsFOverM) {
    const double F[3] = {3.0, -1.0, 0.5};
    const double m = freeNode->Mass();
    const double dt = Time_Step;
    // Set once before the loop: the applied force persists from cycle to cycle, unlike the
    // internal force, which is cleared as it is used.
    for (int j = 0; j < 3; ++j) freeNode->AppliedForce()[j] = F[j];
    const int steps = 50;
    for (int s = 1; s <= steps; ++s) {
        Cal_Node_Movement();
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(freeNode->Acceleration()[j], F[j] / m, 1e-12);
            EXPECT_NEAR(freeNode->Velocity()[j], F[j] / m * s * dt, 1e-12);
        }
    }
    // Velocity first, then position: x_n = a dt^2 n (n + 1) / 2, which tends to a t^2 / 2.
    const double t = steps * dt;
    for (int j = 0; j < 3; ++j) {
        const double a = F[j] / m;
        EXPECT_NEAR(freeNode->Displace()[j], a * dt * dt * steps * (steps + 1) / 2.0, 1e-12);
        // The exact sum exceeds a t^2 / 2 by a t dt / 2. On x, a = 1.5 and t = 0.05 give 1.9125e-3
        // against 1.875e-3, a gap of 3.75e-5 within the allowed 7.5e-5.
        EXPECT_NEAR(freeNode->Displace()[j], a * t * t / 2.0, std::fabs(a) * t * dt);
        EXPECT_NEAR(freeNode->DeltDisp()[j], freeNode->Velocity()[j] * dt, 1e-15);
        EXPECT_EQ(freeNode->Coord()[j], freeNode->Coord0[j]);  // small-displacement mode keeps Coord
        EXPECT_EQ(freeNode->UnbalancedForce()[j], F[j]);
    }
}

TEST_F(NodeMotionTest, LargeDisplacementMovesCoordinatesAndForcesAreConsumed) {
    Large_Displace = 1;
    freeNode->AppliedForce()[0] = 1.0;
    freeNode->InternalForce()[0] = 0.25;
    Cal_Node_Movement();
    // The internal force is cleared once used, so that the next cycle's element forces are summed
    // from zero. The value is kept in InternalForceShow for output.
    EXPECT_EQ(freeNode->InternalForce()[0], 0.0);
    EXPECT_EQ(freeNode->InternalForceShow()[0], 0.25);
    // Internal force counts against the applied one: 1.0 - 0.25 = 0.75.
    EXPECT_NEAR(freeNode->UnbalancedForce()[0], 0.75, 1e-15);
    EXPECT_NEAR(freeNode->Coord()[0], freeNode->Coord0[0] + freeNode->Displace()[0], 1e-15);
    // Without real movement the coordinate check above would also pass for a node that never
    // moved.
    EXPECT_GT(freeNode->Displace()[0], 0.0);
}

// The damping force has size alpha |U| and points against the velocity held before the update.
// With U = 4, m = 2 and alpha = 0.8 the acceleration is 2 at rest, 0.4 when moving with the force
// and 3.6 when moving against it.
TEST_F(NodeMotionTest, LocalDampingOpposesTheCurrentMotion) {
    const double alpha = 0.8, U = 4.0, m = freeNode->Mass(), dt = Time_Step;
    freeNode->LocalDamp() = alpha;
    struct Case {
        double v0, force, accel;
    };
    const Case cases[] = {
        {0.0, U, U / m},  // at rest: no damping force
        {0.0, -U, -U / m},
        {1.0, U, (1.0 - alpha) * U / m},   // moving with the force
        {-1.0, U, (1.0 + alpha) * U / m},  // moving against it
        {1.0, -U, -(1.0 + alpha) * U / m},
        {-1.0, -U, -(1.0 - alpha) * U / m},
    };
    for (const Case& c : cases) {
        // Written anew for each case, since the previous cycle has already changed the velocity
        // whose sign decides the damping.
        freeNode->Velocity()[0] = c.v0;
        freeNode->AppliedForce()[0] = c.force;
        Cal_Node_Movement();
        EXPECT_NEAR(freeNode->Acceleration()[0], c.accel, 1e-12) << "v0 " << c.v0 << " F " << c.force;
        EXPECT_NEAR(freeNode->Velocity()[0], c.v0 + c.accel * dt, 1e-12);
    }
}

// On a held axis the velocity is prescribed and the force plays no part in the motion: -0.5 over a
// step of 1e-3 moves the node by -5e-4. The internal force must still be cleared there, or it
// would pile up over the cycles.
TEST_F(NodeMotionTest, FixedAxisMovesAtItsVelocityWhateverTheForce) {
    freeNode->IfFixVel()[1] = 1;
    freeNode->FixedVel()[1] = -0.5;
    freeNode->AppliedForce()[1] = 1e6;
    freeNode->InternalForce()[1] = 7.0;
    Cal_Node_Movement();
    EXPECT_EQ(freeNode->Velocity()[1], -0.5);
    EXPECT_EQ(freeNode->DeltDisp()[1], -0.5 * Time_Step);
    EXPECT_EQ(freeNode->Displace()[1], -0.5 * Time_Step);
    EXPECT_EQ(freeNode->InternalForce()[1], 0.0);
    // Only the reaction enters the ratio: no free axis is loaded, so N = 0.
    EXPECT_EQ(Solid_Unbal_Ratio, 0.0);
}

// Free axes add their net force to the numerator and their applied force to the denominator, while
// held axes add their reaction to the denominator alone. Here that is 4 / 8 = 0.5, which neither
// stops the run nor changes the convergence state.
TEST_F(NodeMotionTest, UnbalanceRatioIsSumOfUnbalancedOverSumOfLoads) {
    // Free node: F = (3, 0, 0), internal (1, 2, 0): |U| sum = 2 + 2, |F| sum = 3.
    freeNode->AppliedForce()[0] = 3.0;
    freeNode->InternalForce()[0] = 1.0;
    freeNode->InternalForce()[1] = 2.0;
    // Held node: its reaction 5 joins the loads.
    mesh.node(2)->InternalForce()[2] = -5.0;
    // The y axis has no applied load, so its internal 2 appears in the numerator only.
    Cal_Node_Movement();
    EXPECT_NEAR(Solid_Unbal_Ratio, (2.0 + 2.0) / (3.0 + 5.0), 1e-15);
    EXPECT_EQ(Stop_Cal, 0);
    EXPECT_EQ(Cal_Converge_State, 1);
}

TEST_F(NodeMotionTest, UnloadedModelAtRestHasRatioZeroAndTinyLoadsUseTheNodeCount) {
    Cal_Node_Movement();
    EXPECT_EQ(Solid_Unbal_Ratio, 0.0);
    EXPECT_EQ(Stop_Cal, 0);
    // Loads below 1e-6 in sum: the denominator becomes the node count.
    freeNode->InternalForce()[0] = 2.0;
    Cal_Node_Movement();
    // An internal force on a free axis is not a load, so the load sum is still 0 and a plain
    // quotient would divide by zero. With four nodes the ratio is 2 / 4 = 0.5.
    EXPECT_NEAR(Solid_Unbal_Ratio, 2.0 / Total_Node_Num, 1e-15);
}

// Two ways to diverge: a ratio that is not a number and one above 1e30. A NaN fails every ordered
// comparison, so a check against the limit alone would let it through.
TEST_F(NodeMotionTest, DivergenceStopsTheRun) {
    freeNode->AppliedForce()[0] = std::numeric_limits<double>::quiet_NaN();
    Cal_Node_Movement();
    EXPECT_TRUE(std::isnan(Solid_Unbal_Ratio));
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Cal_Converge_State, -1);

    // The first half left both flags in their diverged state, so they are put back to show that
    // the second half sets them by itself.
    Stop_Cal = 0;
    Cal_Converge_State = 1;
    freeNode->AppliedForce()[0] = 1.0;
    // The load sum is 1, so the ratio comes out at about 1e31, above the limit of 1e30.
    freeNode->InternalForce()[0] = 1e31 + 1.0;
    Cal_Node_Movement();
    EXPECT_GT(Solid_Unbal_Ratio, 1e30);
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Cal_Converge_State, -1);
}

TEST(NodeMotionDivergence, MessageIsShownOnceInTheHostLanguage) {
    Kelmor_ResetToLoadState();
    RecordingHost host;
    IKernelCommon common;
    IKernelIndividual individual;
    common.m_pHost = &host;
    common.m_iLanguage = tovrix::LANG_CHINESE;
    InitKelmor(nullptr, nullptr, nullptr, &common, &individual);
    // Drops whatever start-up reported, so that the count below covers the divergence message
    // alone.
    host.messages.clear();
    {
        MeshBuilder mesh;
        // The comparisons turn into 0 or 1, giving the origin and the unit points on x, y and z.
        for (int i = 0; i < 4; ++i) mesh.Node(i == 1, i == 2, i == 3);
        mesh.Element(ElemType_Tet, {1, 2, 3, 4});
        mesh.Finish();
        for (BlockNode* n : Node_Vector) n->Mass() = 1.0;
        Cal_Converge_State = 1;
        // All four nodes carry the infinite load, yet one message is expected, not one per node.
        // Both sums become infinite, and infinity over infinity is NaN.
        for (BlockNode* n : Node_Vector) n->AppliedForce()[0] = std::numeric_limits<double>::infinity();
        Cal_Node_Movement();
        EXPECT_EQ(Stop_Cal, 1);
        EXPECT_EQ(Cal_Converge_State, -1);
    }
    ASSERT_EQ(host.messages.size(), 1u);
    // The second column holds the text for the language set above.
    EXPECT_EQ(host.messages[0], MessageTable[31][1]);
    // The kernel was handed the addresses of local objects, so its state is put back before they
    // go out of scope.
    Kelmor_ResetToLoadState();
}

// A node that is rigid or has no attached element is skipped whole: it gains no velocity, and its
// internal force is not consumed either. The 0.5 left over from the rigid case serves again as the
// check for the orphan case.
TEST_F(NodeMotionTest, RigidAndOrphanNodesAreLeftAlone) {
    freeNode->IfRigid() = 1;
    freeNode->AppliedForce()[0] = 1.0;
    freeNode->InternalForce()[0] = 0.5;
    Cal_Node_Movement();
    EXPECT_EQ(freeNode->Velocity()[0], 0.0);
    EXPECT_EQ(freeNode->InternalForce()[0], 0.5);
    freeNode->IfRigid() = 0;
    freeNode->NeighborElemCount() = 0;
    Cal_Node_Movement();
    EXPECT_EQ(freeNode->Velocity()[0], 0.0);
    EXPECT_EQ(freeNode->InternalForce()[0], 0.5);
}

// VMass replaces the mass and Virtural_Step the time step: 4 / 10 = 0.4, times 0.5 = 0.2, times
// 0.5 again = 0.1. With the real mass of 2 the acceleration would have been 2.
TEST_F(NodeMotionTest, VirtualMassUsesStiffnessSumAndVirtualStep) {
    If_Virtural_Mass = 1;
    Virtural_Step = 0.5;
    freeNode->VMass() = 10.0;
    freeNode->AppliedForce()[2] = 4.0;
    Cal_Node_Movement();
    EXPECT_NEAR(freeNode->Acceleration()[2], 0.4, 1e-15);
    EXPECT_NEAR(freeNode->Velocity()[2], 0.2, 1e-15);
    EXPECT_NEAR(freeNode->DeltDisp()[2], 0.1, 1e-15);
}

// The ratio of the cycle just done steers the step: a ratio of 1 halves it from 1e-3 to 0.5e-3,
// and a ratio of 0 doubles it back.
TEST_F(NodeMotionTest, AutomaticCreepStepHalvesOrDoubles) {
    Auto_Creep_Time = 1;
    freeNode->AppliedForce()[0] = 1.0;  // first cycle: ratio 1
    Cal_Node_Movement();
    EXPECT_DOUBLE_EQ(Time_Step, 0.5e-3);
    freeNode->AppliedForce()[0] = 0.0;  // at rest afterwards only if nothing is loaded
    freeNode->Velocity()[0] = 0.0;
    Cal_Node_Movement();
    EXPECT_DOUBLE_EQ(Time_Step, 1e-3);
}

// Halving never takes the step to zero (from which doubling could not bring it back) and
// doubling never to infinity.
TEST_F(NodeMotionTest, AutomaticCreepStepStaysPositiveAndFinite) {
    Auto_Creep_Time = 1;
    freeNode->AppliedForce()[0] = 1.0;  // ratio 1 in every cycle
    // From 1e-3 a double stays normal for about 1012 halvings, so 1200 cycles are enough to run
    // into the lower bound.
    for (int i = 0; i < 1200; ++i) Cal_Node_Movement();
    EXPECT_GT(Time_Step, 0.0);
    EXPECT_TRUE(std::isnormal(Time_Step));
    const double least = Time_Step;
    Cal_Node_Movement();
    // Exact equality shows that the step rests at its floor and no longer shrinks, though the
    // ratio still asks for halving.
    EXPECT_EQ(Time_Step, least);

    freeNode->AppliedForce()[0] = 0.0;
    // Climbing from the smallest normal double to overflow takes about 2046 doublings, so 3000
    // cycles reach the upper bound.
    for (int i = 0; i < 3000; ++i) {
        // A velocity left from the loaded cycles, multiplied by a step near 1e300, would throw the
        // node far away, so the motion is cleared before each cycle.
        freeNode->Velocity()[0] = 0.0;
        freeNode->Displace()[0] = 0.0;
        Cal_Node_Movement();
    }
    EXPECT_TRUE(std::isfinite(Time_Step));
    // Shows that the step really climbed close to the largest double, about 1.8e308, and was not
    // held back early.
    EXPECT_GT(Time_Step, 1e300);
    EXPECT_EQ(Stop_Cal, 0);
}

TEST(FreeFieldColumn, TiedNodesReceiveTheMeanForce) {
    ResetSettingsToLoad();
    MeshBuilder mesh;
    const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& p : c) mesh.Node(p[0], p[1], p[2]);
    BlockElement* hex = mesh.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    mesh.Finish();
    // Gives each node and axis its own value, i + 10 j, so that a mix-up of nodes or axes would
    // change the means.
    auto setForces = [&] {
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 3; ++j) hex->Nodes[i]->InternalForce()[j] = i + 10.0 * j;
    };
    setForces();
    // With false, a node is tied to the one above it, i with i + 4. Nodes 1 and 5 carry 1 and 5 on
    // x, and both end at 3.
    FreeField_Column_Equalize_Forces(hex, false);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_DOUBLE_EQ(hex->Nodes[i]->InternalForce()[j], (i + (i + 4)) / 2.0 + 10.0 * j);
            EXPECT_DOUBLE_EQ(hex->Nodes[i + 4]->InternalForce()[j], hex->Nodes[i]->InternalForce()[j]);
        }
    // The first call has overwritten the forces with means, so they are written afresh for the
    // second grouping.
    setForces();
    FreeField_Column_Equalize_Forces(hex, true);
    // With true, the four nodes sharing a y coordinate are tied: (0 + 1 + 4 + 5) / 4 = 2.5 at y =
    // 0 and (2 + 3 + 6 + 7) / 4 = 4.5 at y = 1. The 20 added below is the offset of the z axis.
    for (int i : {0, 1, 4, 5}) EXPECT_DOUBLE_EQ(hex->Nodes[i]->InternalForce()[0], 2.5);
    for (int i : {2, 3, 6, 7}) EXPECT_DOUBLE_EQ(hex->Nodes[i]->InternalForce()[2], 4.5 + 20.0);
}

TEST(ElementModelSwitch, ActivationAndDeactivationMoveSharesAndGravity) {
    ResetSettingsToLoad();
    MeshBuilder mesh;
    const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& p : c) mesh.Node(p[0], p[1], p[2]);
    BlockElement* hex = mesh.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    mesh.Finish();
    hex->Density = 2000.0;
    // An element without a model must have no share in its nodes, so the counts and volumes are
    // cleared to match before activation adds to them.
    hex->Model = 0;
    for (BlockNode* n : Node_Vector) {
        n->NeighborElemCount() = 0;
        n->NodeVolume = 0.0;
    }
    Gravity[0] = 0.0;
    Gravity[1] = 0.0;
    Gravity[2] = -10.0;

    // From no model to a model, each of the eight nodes gains one element, an eighth of the unit
    // volume and the weight that goes with it: -10 * 2000 * 0.125 = -2500.
    Elem_Add_Mass_And_Gravity_To_Nodes(1, hex);
    EXPECT_EQ(hex->Model, 1);
    for (BlockNode* n : Node_Vector) {
        EXPECT_EQ(n->NeighborElemCount(), 1);
        EXPECT_NEAR(n->NodeVolume, 0.125, 1e-12);
        EXPECT_NEAR(n->GravityForce()[2], -10.0 * 2000.0 * 0.125, 1e-9);
    }
    Elem_Add_Mass_And_Gravity_To_Nodes(3, hex);  // model to model: only the code
    EXPECT_EQ(hex->Model, 3);
    EXPECT_EQ(Node_Vector[0]->NeighborElemCount(), 1);

    // Leaves stress, sub-cell stress, a failure mark and node motion behind, so that deactivation
    // has something to clear.
    hex->Stress[0] = 5.0;
    hex->SubCells[3].Stress[1] = 2.0;
    hex->FailIter = 7;
    for (BlockNode* n : Node_Vector) {
        n->Velocity()[0] = 1.0;
        n->AppliedForce()[1] = 3.0;
    }
    // This was the nodes' last active element, so besides giving back the shares the switch clears
    // their velocity and applied force.
    Elem_Add_Mass_And_Gravity_To_Nodes(0, hex);
    EXPECT_EQ(hex->Model, 0);
    EXPECT_EQ(hex->Stress[0], 0.0);
    EXPECT_EQ(hex->SubCells[3].Stress[1], 0.0);
    EXPECT_EQ(hex->FailIter, -1);
    for (BlockNode* n : Node_Vector) {
        EXPECT_EQ(n->NeighborElemCount(), 0);
        EXPECT_NEAR(n->NodeVolume, 0.0, 1e-15);
        EXPECT_NEAR(n->GravityForce()[2], 0.0, 1e-9);
        EXPECT_EQ(n->Velocity()[0], 0.0);
        EXPECT_EQ(n->AppliedForce()[1], 0.0);
    }
    // An element that is not in use ignores the request, and its model stays 0.
    hex->IfUsed = 0;
    Elem_Add_Mass_And_Gravity_To_Nodes(1, hex);
    EXPECT_EQ(hex->Model, 0);
}

TEST(NodeBoundingBox, CornersWidenedByScaleTimesDiagonal) {
    ResetSettingsToLoad();
    MeshBuilder mesh;
    mesh.Node(0, 0, 0);
    mesh.Node(3, 0, 0);
    mesh.Node(0, 4, 0);
    mesh.Node(0, 0, 0.5);
    mesh.Element(ElemType_Tet, {1, 2, 3, 4});
    mesh.Finish();
    Bounding_Box.On = 0;
    // With the box off, the call still returns 0 but must leave the stored corners untouched.
    const double before = Bounding_Box.Node_Bound_Box_Min[0];
    EXPECT_EQ(Set_Node_Bounding_Box(), 0);
    EXPECT_EQ(Bounding_Box.Node_Bound_Box_Min[0], before);
    Bounding_Box.On = 1;
    Bounding_Box.Bounding_Box_Scale = 2.0;
    EXPECT_EQ(Set_Node_Bounding_Box(), 0);
    // The diagonal of the 3 x 4 x 0.5 extent is about 5.025, so each side moves out by about
    // 10.05. The y maximum becomes about 14.05.
    const double h = 2.0 * std::sqrt(9.0 + 16.0 + 0.25);
    EXPECT_NEAR(Bounding_Box.Node_Bound_Box_Min[0], -h, 1e-12);
    EXPECT_NEAR(Bounding_Box.Node_Bound_Box_Max[1], 4.0 + h, 1e-12);
    EXPECT_NEAR(Bounding_Box.Node_Bound_Box_Max[2], 0.5 + h, 1e-12);
}

// A free elastic block under gravity with virtual mass on (its load value): the run set-up
// functions give the nodes their stiffness sums, and every cycle stays finite.
class VirtualMassRun : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        // Captures and discards what binding prints, to keep it out of the test output.
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        // Comes after binding, so the run starts from the load values, virtual mass included.
        ResetSettingsToLoad();
        folder = std::filesystem::temp_directory_path() / "node_motion_virtual_mass_run";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Work_Path = folder.string();
    }
    void TearDown() override {
        FreshKernel::TearDown();
        ResetSettingsToLoad();
        std::filesystem::remove_all(folder);
    }

    // Two stacked unit hexahedra with a model, an elastic material and gravity; the material
    // through the set-up function (which builds the stiffness sums) or written directly.
    void TwoBlocksUnderGravity(bool throughSetup) {
        mesh = std::make_unique<MeshBuilder>();
        for (int k = 0; k <= 2; ++k) {
            mesh->Node(0, 0, k);
            mesh->Node(1, 0, k);
            mesh->Node(1, 1, k);
            mesh->Node(0, 1, k);
        }
        mesh->Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
        mesh->Element(ElemType_Hex, {5, 6, 7, 8, 9, 10, 11, 12});
        mesh->Finish();
        if (throughSetup) {
            model_1(1);
            // The ranges -1..2, -1..2 and -1..3 enclose both blocks, so both get the material.
            prop_3(2500.0, 1e9, 0.25, 1e6, 1e6, 30.0, 0.0, -1, 2, -1, 2, -1, 3);
        } else {
            MeshBuilder::Elastic(1e9, 0.25, 2500.0);
            // Repeats the strength values passed to prop_3, leaving the stiffness sums as the
            // difference between the two set-ups.
            for (BlockElement* e = Elem_List.first; e; e = e->Next) {
                e->Cohesion = e->Tension = 1e6;
                e->FrictionAngle = 30.0;
                e->DilationAngle = 0.0;
            }
        }
        Gravity[2] = -9.81;
        Apply_Gravity();
        Config_PoreSeepage = PoreSeepage_Cal = 0;
    }

    // Three cycles of a free run; every cycle finite, every node falling. The z displacements.
    std::vector<double> FallThreeCycles() {
        for (int c = 1; c <= 3; ++c) {
            SCOPED_TRACE(c);
            // Steps one cycle at a time, so a value that stops being finite is caught in the cycle
            // where it first appears.
            EXPECT_EQ(step(1), 0);
            EXPECT_TRUE(std::isfinite(Solid_Unbal_Ratio));
            EXPECT_NE(Cal_Converge_State, -1);
            EXPECT_EQ(Stop_Cal, 0);
            for (BlockNode* n : Node_Vector)
                for (int j = 0; j < 3; ++j) EXPECT_TRUE(std::isfinite(n->Velocity()[j])) << "node " << n->Id;
        }
        // A divergence would have sent the host a message, so an empty list confirms the flags
        // checked above.
        EXPECT_TRUE(host.Messages().empty());
        // Collected in Node_Vector order, which lets two runs on the same mesh be compared index
        // by index.
        std::vector<double> dz;
        for (BlockNode* n : Node_Vector) {
            EXPECT_LT(n->Displace()[2], 0.0) << "node " << n->Id;
            dz.push_back(n->Displace()[2]);
        }
        return dz;
    }

    std::unique_ptr<MeshBuilder> mesh;
    std::filesystem::path folder;
};

TEST_F(VirtualMassRun, FreeBlocksFallAlikeWithBuiltOrUnbuiltStiffnessSums) {
    ASSERT_EQ(If_Virtural_Mass, 1);
    TwoBlocksUnderGravity(true);
    for (BlockNode* n : Node_Vector) EXPECT_GT(n->VMass(), 0.0) << "node " << n->Id;
    const std::vector<double> built = FallThreeCycles();
    // Destroys the first mesh before the next is built. The assignment in TwoBlocksUnderGravity
    // would otherwise construct the new builder while the old one still existed.
    mesh.reset();
    ResetSettingsToLoad();
    // The cycle count and the clock are zeroed by hand so that both runs start from the same
    // point.
    Iter_Now = 0;
    Time_Now = 0.0;

    // Moduli written straight into the elements leave every stiffness sum at 0; the node
    // update takes the elements' shares instead of dividing by it.
    TwoBlocksUnderGravity(false);
    // Must hold for the comparison to mean anything: with a sum above 0 the second run would take
    // the same path as the first.
    for (BlockNode* n : Node_Vector) ASSERT_EQ(n->VMass(), 0.0);
    const std::vector<double> unbuilt = FallThreeCycles();
    ASSERT_EQ(unbuilt.size(), built.size());
    for (std::size_t i = 0; i < built.size(); ++i)
        EXPECT_NEAR(unbuilt[i], built[i], 1e-12 * std::fabs(built[i]));
}

TEST_F(NodeMotionTest, NodeWithoutMassIsNotAccelerated) {
    // The element has no model, so the node has no stiffness to fall back on.
    for (const uint8_t virtualMass : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(int(virtualMass));
        If_Virtural_Mass = virtualMass;
        // Both masses are zero, so whichever one the mode selects, dividing 4.0 by it would give
        // an infinite acceleration.
        freeNode->VMass() = freeNode->Mass() = 0.0;
        freeNode->Velocity()[2] = 0.0;
        freeNode->AppliedForce()[2] = 4.0;
        Cal_Node_Movement();
        EXPECT_EQ(freeNode->Acceleration()[2], 0.0);
        EXPECT_EQ(freeNode->Velocity()[2], 0.0);
        // The load of 4 is wholly unbalanced, so the ratio is 4 / 4 = 1, finite and well below the
        // divergence limit.
        EXPECT_DOUBLE_EQ(Solid_Unbal_Ratio, 1.0);  // its force stays unbalanced
        EXPECT_EQ(Stop_Cal, 0);
    }
}

}  // namespace
