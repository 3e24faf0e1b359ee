// Bars against beam and bond theory: an axial bolt (PL/EA), a cantilever pile (Timoshenko tip
// deflection and rotation, base moment), a bar under its own weight, a grouted bolt in a fixed
// host (the shear-lag solution sinh(b(L - x)) / sinh(bL)) and its pull-out at c pi d L.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/bars/bar_contact.h"
#include "kernel/bars/bars.h"
#include "kernel/blocks/block_element.h"
#include "kernel/conditions/condition_mesh.h"
#include "kernel/conditions/gravity.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/material_tables.h"
#include "kernel/setup/mesh_generators.h"
#include "physics/block_mesh.h"

namespace {

constexpr double kPi = 3.141592653589793;

class BarMechanics : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        If_Cal_Bar = 1;
        If_Virtural_Mass = 1;
        Virtural_Step = 0.5;
    }
    void TearDown() override { Kelmor_ResetToLoadState(); }

    // d, density, E, nu, tension, compression, cohesion, friction, grout stiffness, damping
    static void Props(double d, double density, double E, double nu, double grout, double cohesion = 0.0,
                      double damp = 0.8) {
        const double v[11] = {d, density, E, nu, 1e15, 1e15, cohesion, 0.0, grout, damp, 0.0};
        const int32_t ids[2] = {1, 1000}, segs[2] = {1, 100000};
        ASSERT_EQ(Anchor_Prop_Set(v, ids, segs), 0);
    }
    static void Fix(int32_t node, uint8_t x, uint8_t y, uint8_t z) {
        const uint8_t f[3] = {x, y, z};
        const double v[3] = {0, 0, 0};
        const int32_t ids[2] = {1, 1}, nodes[2] = {node, node};
        Anchor_fix_by_id(f, v, ids, nodes);
    }
    static void Force(int32_t node, double fx, double fy, double fz) {
        const double f[3] = {fx, fy, fz};
        const int32_t ids[2] = {1, 1}, nodes[2] = {node, node};
        Anchor_apply_force(f, ids, nodes);
    }
    static void Run(int cycles) {
        for (int c = 0; c < cycles; ++c) {
            Bar_Cal_Step();
            ++Iter_Now;
        }
    }
    static BarElement& Bar() { return BarList[0]; }
};

TEST_F(BarMechanics, AxialBoltStretchesByPLOverEA) {
    const double p0[3] = {0, 0, 0}, p1[3] = {2, 0, 0};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", p0, p1, 10), 0);
    const double d = 0.025, E = 200e9, P = 1e4;
    Props(d, 7800, E, 0.3, 0.0);
    Fix(1, 1, 1, 1);
    Force(11, P, 0, 0);
    Run(3000);
    const double A = kPi * d * d / 4;
    const double delta = P * 2.0 / (E * A);
    EXPECT_NEAR(delta, 2.037e-4, 1e-7);
    EXPECT_NEAR(Bar().Nodes[10].Displace[0], delta, 0.005 * delta);
    // Tension positive in the reported force, in every segment.
    for (const BarSegment& s : Bar().Segments) EXPECT_NEAR(s.LocalForce[2], P, 0.005 * P);
    EXPECT_LT(Bar_Unbal_Ratio, 1e-3);
}

TEST_F(BarMechanics, FailureBoltYieldsAtItsTensileLimit) {
    const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", p0, p1, 4), 0);
    const double d = 0.02, A = kPi * d * d / 4, ft = 400e6;
    const double v[11] = {d, 7800, 200e9, 0.3, ft, 1e15, 0, 0, 0, 0.8, 0};
    const int32_t ids[2] = {1, 1}, segs[2] = {1, 4};
    ASSERT_EQ(Anchor_Prop_Set(v, ids, segs), 0);
    ASSERT_EQ(Set_Anchor_Model("failure", 1, 1), 0);
    Fix(1, 1, 1, 1);
    // Pulled at a constant speed far beyond the elastic limit A ft / k.
    const uint8_t f[3] = {1, 1, 1};
    const double vel[3] = {4e-6, 0, 0};
    const int32_t one[2] = {1, 1}, last[2] = {5, 5};
    Anchor_fix_by_id(f, vel, one, last);
    Run(4000);
    const double limit = A * ft;
    for (const BarSegment& s : Bar().Segments) {
        EXPECT_NEAR(s.LocalForce[2], limit, 1e-6 * limit);
        EXPECT_EQ(s.FailType, 1);
    }
    // The plastic stretch is the imposed stretch less the elastic one.
    const double k = A * 200e9 / 0.25;
    double plastic = 0.0;
    for (const BarSegment& s : Bar().Segments) plastic += s.PlasticStrain[0];
    EXPECT_NEAR(plastic, Bar().Nodes[4].Displace[0] - 4 * limit / k, 1e-3 * plastic);
}

TEST_F(BarMechanics, CantileverPileBendsAsATimoshenkoBeam) {
    const double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 10};
    ASSERT_EQ(AnchorCreatByTwoCoords("pile", p0, p1, 20), 0);
    const double d = 0.5, E = 30e9, nu = 0.2, P = 1e3, L = 10;
    Props(d, 2500, E, nu, 0.0);
    Fix(1, 1, 1, 1);
    const uint8_t f[3] = {1, 1, 1};
    const double zero[3] = {0, 0, 0};
    const int32_t ids[2] = {1, 1}, base[2] = {1, 1};
    Anchor_fix_rotate(f, zero, ids, base);
    Force(21, P, 0, 0);
    Run(60000);
    const double I = kPi * std::pow(d, 4) / 64, A = kPi * d * d / 4, G = E / (2 * (1 + nu));
    const double bending = P * L * L * L / (3 * E * I);
    const double shear = P * L / (G * A);
    const double tip = bending + shear;
    EXPECT_NEAR(bending, 3.62e-3, 1e-5);
    EXPECT_NEAR(Bar().Nodes[20].Displace[0], tip, 0.01 * tip);
    const double rotation = P * L * L / (2 * E * I);
    EXPECT_NEAR(std::fabs(Bar().Nodes[20].RotaDisp[1]), rotation, 0.01 * rotation);
    // The moment at the centre of the base segment: P (L - h/2).
    EXPECT_NEAR(std::fabs(Bar().Segments[0].LocalMoment[1]), 9750.0, 97.5);
    EXPECT_NEAR(Bar().Segments[0].LocalMoment[0], 0.0, 1.0);
}

TEST_F(BarMechanics, HangingBarCarriesItsWeightBelow) {
    // A vertical bar hung at its top: the axial force at height z is rho g A z.
    const double p0[3] = {0, 0, 5}, p1[3] = {0, 0, 0};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", p0, p1, 10), 0);
    const double d = 0.05, rho = 7800, g = 9.8;
    Props(d, rho, 200e9, 0.3, 0.0);
    const double gravity[3] = {0, 0, -g};
    Anchor_Gravity(gravity);
    Fix(1, 1, 1, 1);
    Run(3000);
    const double A = kPi * d * d / 4;
    for (int32_t k = 0; k < 10; ++k) {
        // Lumped masses: segment k carries the weight of the nodes below it.
        const double below = (9 - k) * 0.5 + 0.25;
        const double expected = rho * g * A * below;
        EXPECT_NEAR(Bar().Segments[static_cast<std::size_t>(k)].LocalForce[2], expected,
                    1e-3 * rho * g * A * 5)
            << "segment " << k;
    }
    EXPECT_NEAR(Bar().Segments[0].LocalForce[2], rho * g * A * 4.75, 1e-3 * rho * g * A * 5);
}

// A bar along x at y = z = 0.5 in a 4 x 1 x 1 box of unit hexahedra that never moves.
class GroutedBolt : public BarMechanics {
protected:
    void SetUp() override {
        BarMechanics::SetUp();
        ASSERT_EQ(GenBrick3DKernel(4, 1, 1, 4, 1, 1, 1), 0);
        for (BlockElement* e : Elem_Vector) e->Model = 1;
    }
    void Make_Bolt(double length, int32_t segments, double grout, double cohesion) {
        const double p0[3] = {0.3, 0.5, 0.5}, p1[3] = {0.3 + length, 0.5, 0.5};
        ASSERT_EQ(AnchorCreatByTwoCoords("blot", p0, p1, segments), 0);
        for (const BarNode& n : Bar().Nodes) ASSERT_GE(n.RelaElem, 1);
        Props(0.025, 7800, 200e9, 0.3, grout, cohesion);
    }
};

TEST_F(GroutedBolt, AxialForceDecaysAsTheShearLagSolution) {
    const double L = 3.0, P = 1e5;
    Make_Bolt(L, 30, 1e9, 0.0);
    Force(1, -P, 0, 0);  // pulled out of the head end
    Run(20000);
    const double d = 0.025, A = kPi * d * d / 4, EA = 200e9 * A;
    const double beta = std::sqrt(1e9 * kPi * d / EA);
    ASSERT_NEAR(beta, 0.8944, 1e-4);
    auto N = [&](double x) {
        // Linear interpolation between segment midpoints (0.05, 0.15, ...).
        const double s = x / 0.1 - 0.5;
        const int k = static_cast<int>(s);
        const double t = s - k;
        return (1 - t) * Bar().Segments[static_cast<std::size_t>(k)].LocalForce[2] +
               t * Bar().Segments[static_cast<std::size_t>(k) + 1].LocalForce[2];
    };
    for (double x : {0.5, 1.0, 2.0}) {
        const double expected = std::sinh(beta * (L - x)) / std::sinh(beta * L);
        EXPECT_NEAR(N(x) / P, expected, 0.05 * expected) << "x = " << x;
    }
    EXPECT_NEAR(std::sinh(beta * 2.5) / std::sinh(beta * 3), 0.635, 2e-3);
    const double head = P / (EA * beta * std::tanh(beta * L));
    EXPECT_NEAR(head, 1.150e-3, 2e-6);
    EXPECT_NEAR(-Bar().Nodes[0].Displace[0], head, 0.05 * head);
    // The host nodes take the whole pull: the bond forces sum to P.
    double bond = 0.0;
    for (const BarNode& n : Bar().Nodes) bond += n.GrLocalForce[2];
    EXPECT_NEAR(std::fabs(bond), P, 1e-3 * P);
}

TEST_F(GroutedBolt, PullsOutAtCohesionTimesBondArea) {
    const double L = 2.0, c = 1e6, d = 0.025;
    Make_Bolt(L, 20, 1e9, c);
    ASSERT_EQ(Set_Anchor_Model("failure", 1, 1), 0);
    // Pulled at the head at a constant speed until every node slips.
    const uint8_t f[3] = {1, 0, 0};
    const double vel[3] = {-2e-6, 0, 0};
    const int32_t ids[2] = {1, 1}, head[2] = {1, 1};
    Anchor_fix_by_id(f, vel, ids, head);
    Run(6000);
    double bond = 0.0;
    for (const BarNode& n : Bar().Nodes) {
        bond += n.GrLocalForce[2];
        EXPECT_EQ(n.GroutFailType, 1);
    }
    const double capacity = c * kPi * d * L;
    EXPECT_NEAR(capacity, 157.1e3, 100.0);
    EXPECT_NEAR(std::fabs(bond), capacity, 0.005 * capacity);
    EXPECT_NEAR(Bar().Segments[0].LocalForce[2], capacity, 0.01 * capacity);
}

}  // namespace

// A unit cube dropped onto two fixed piles under its bottom edges (coupling type 2) comes to
// rest on them: the piles' reactions sum to its weight.
TEST_F(BarMechanics, BlockRestsOnTwoPilesWithItsWeight) {
    physmesh::Use_Test_Threads();
    auto mesh = physmesh::Box(1, 1, 1, 1.0);
    testmesh::Link_Face_Neighbours();
    testmesh::MeshBuilder::Elastic(1e8, 0.25, 2000.0);
    Total_Block_Num = static_cast<int32_t>(Elem_Vector.size());
    for (BlockNode* n : Node_Vector) {
        n->Coord()[2] += 0.52;
        n->LocalDamp() = 0.8;
        n->IfFixVel()[0] = n->IfFixVel()[1] = 1;  // a vertical drop: the contact has no friction
    }
    Large_Displace = 1;
    Bar_Couple_Type = 2;
    Gravity[0] = Gravity[1] = 0.0;
    Gravity[2] = -9.8;
    Apply_Gravity();
    for (double x : {0.0, 1.0}) {
        const double a[3] = {x, -1, 0}, b[3] = {x, 2, 0};
        ASSERT_EQ(AnchorCreatByTwoCoords("pile", a, b, 4), 0);
    }
    const double v[11] = {0.1, 2500, 3e10, 0.2, 0, 0, 0, 0, 0, 0.8, 0};
    const int32_t ids[2] = {1, 2}, segs[2] = {1, 4}, nodes[2] = {1, 5};
    ASSERT_EQ(Anchor_Prop_Set(v, ids, segs), 0);
    const uint8_t f[3] = {1, 1, 1};
    const double zero[3] = {0, 0, 0};
    Anchor_fix_by_id(f, zero, ids, nodes);
    Anchor_fix_rotate(f, zero, ids, nodes);
    Bar_CellMapping();
    for (int c = 0; c < 20000; ++c) {
        physmesh::Cycle();
        Bar_Cal_Step();
    }
    // The reactions of this state: one contact pass onto the resting block's nodes.
    for (BarElement& bar : BarList)
        for (BarNode& n : bar.Nodes) n.InternalForce[0] = n.InternalForce[1] = n.InternalForce[2] = 0.0;
    Bar_Block_Contact_Prepare();
    double reaction = 0.0;
    for (BarElement& bar : BarList)
        for (BarNode& n : bar.Nodes) reaction += n.InternalForce[2];
    const double weight = 2000.0 * 1.0 * 9.8;
    EXPECT_NEAR(reaction, weight, 0.01 * weight);
    // It rests on the piles, its bottom a contact radius (0.5) above their axes.
    EXPECT_NEAR(Node_Vector[0]->Coord()[2], 0.5 + Contact_Detect_Tol, 0.01);
}

// A pre-tensioned bolt in a block loads the host nodes with shares that sum to the pre-tension.
TEST_F(GroutedBolt, PreTensionSharesSumToTheForce) {
    Make_Bolt(2.0, 4, 1e9, 0.0);
    const int32_t ids[2] = {1, 1}, head[2] = {1, 1};
    ASSERT_EQ(Anchor_pre_tension(5e4, ids, head), 0);
    for (BlockNode* n : Node_Vector)
        n->InternalForce()[0] = n->InternalForce()[1] = n->InternalForce()[2] = 0.0;
    Bar_Apply_PreTension();
    double sum[3] = {0, 0, 0};
    for (BlockNode* n : Node_Vector)
        for (int j = 0; j < 3; ++j) sum[j] += n->InternalForce()[j];
    // Along the bar axis (from the last node towards the first: -x).
    EXPECT_NEAR(sum[0], -5e4, 1e-9 * 5e4);
    EXPECT_NEAR(sum[1], 0.0, 1e-9 * 5e4);
    EXPECT_NEAR(Bar().Nodes[0].InternalForce[0], 5e4, 1e-9 * 5e4);
}

// A blast hole in a rigid host burns at the Landau level rho D^2 / (2 (gamma1 + 1)) behind a
// front that leaves the ignition point at D.
TEST_F(BarMechanics, BlastHoleBurnsBehindTheDetonationFront) {
    LandauSource source;
    source.Density = 1000;
    source.D = 4000;
    source.Gama1 = 3;
    source.Gama2 = 1.4;
    source.Q = 2e6;  // the change of exponent lies beyond the initial volume
    source.PCJ = 1e12;
    source.BeginTime = 0;
    source.LastTime = 1.0;
    source.FirePos = {0, 0, 0};
    LandauSource_Table.assign(2, LandauSource());
    LandauSource_Table[1] = source;
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0};
    ASSERT_EQ(AnchorCreatByTwoCoords("BlastHole1", a, b, 40), 0);
    Props(0.1, 1000, 1e9, 0.25, 0.0);
    ASSERT_EQ(Anchor_Bind_LangDaoProp(1, 1, 1), 0);
    const double level = 1000.0 * 4000 * 4000 / (2 * (3 + 1));
    EXPECT_NEAR(level, 2.0e9, 1.0);
    const double dt = 1e-6;
    Time_Now = 0.5e-3 + dt;
    Bar_Segment_Forces();
    for (int32_t k = 0; k < 40; ++k) {
        const double mid = 0.05 + 0.1 * k;
        const double p = -Bar().Segments[static_cast<std::size_t>(k)].LocalForce[0];
        if (mid > 2.0 + 4000 * dt)
            EXPECT_EQ(p, 0.0) << "segment at " << mid << " is ahead of the front";
        else if (mid < 2.0 - 0.1)  // crossed by the front for its whole length
            EXPECT_NEAR(p, level, 1e-3 * level) << "segment at " << mid;
        else
            EXPECT_GT(p, 0.0) << "segment at " << mid << " is reached";
    }
    // The ramp over the crossing time l / D: a segment reached half a crossing ago.
    Time_Now = 0.05 / 4000 + 0.5 * 0.1 / 4000;
    Bar_Segment_Forces();
    EXPECT_NEAR(-Bar().Segments[0].LocalForce[0], 0.5 * level, 1e-6 * level);
    // After its burning time the hole is switched off.
    Time_Now = 1.5;
    Bar_Segment_Forces();
    EXPECT_EQ(Bar().Model, 0);
    EXPECT_EQ(Bar().Segments[3].LocalForce[0], 0.0);
    LandauSource_Table.clear();
}

TEST_F(BarMechanics, BlastHoleWithoutSourceAppliesNothing) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ASSERT_EQ(AnchorCreatByTwoCoords("BlastHole2", a, b, 2), 0);
    Props(0.1, 1000, 1e9, 0.25, 0.0);
    Time_Now = 1.0;
    Bar_Segment_Forces();
    Bar_Segment_Forces();
    for (const BarSegment& s : Bar().Segments) EXPECT_EQ(s.LocalForce[0], 0.0);
    EXPECT_EQ(Bar().Model, 1);
    EXPECT_EQ(Bar().SourceWarned, 1);
}
