// Bars with particles:
//  - contact (coupling type 2): a sphere (r 0.05, density 2500, g 9.81) dropped onto a pile held
//    at both ends comes to rest on it, the end reactions summing to its weight m g within 1 %; the
//    push of one overlap is (tol + r - distance) Kn under either search method (once per cycle);
//  - grout (coupling type 1): nodes bind to the particle whose reach holds them at set-up (reach
//    radius + tolerance), a particle moved by d pulls on the node with k A d (A = pi d_bar l,
//    l the node's bond length), a pre-tension loads the particle, failed nodes are re-bound,
//    and a replaced store re-binds all;
//  - with a sphere falling onto a pile and a bolt grouted to moving particles, save, restore,
//    then cycles equal the cycles straight on (one thread, tolerance 0).
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/bars/bar_contact.h"
#include "kernel/bars/bars.h"
#include "kernel/core/state_dump.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/solver/state_files.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

constexpr double Kn = 1e6;

class BarParticle : public ::testing::Test {
protected:
    void SetUp() override {
        partfix::Reset();
        If_Cal_Bar = 1;
    }
    void TearDown() override { partfix::Reset(); }

    static int Sphere(double r, double x, double y, double z, double localDamp) {
        const int i = partfix::Add(2, r, x, y, z);
        partfix::Material(2500.0, 1e8, 0.25, 0, 0, 30.0, localDamp, 0.0);
        Ball_Set_Single_Prop("Kn", Kn, 1, 1);
        Ball_Set_Single_Prop("Kt", Kn, 1, 1);
        return i;
    }
    // A pile or bolt from a to b in n segments, diameter d, with grout stiffness kg.
    static void Bar(const char* type, const double a[3], const double b[3], int n, double d, double kg) {
        ASSERT_EQ(AnchorCreatByTwoCoords(type, a, b, n), 0);
        const double v[11] = {d, 2500, 3e10, 0.2, 1e15, 1e15, 0, 0, kg, 0.8, 0};
        const int32_t ids[2] = {1, 1}, segs[2] = {1, n};
        ASSERT_EQ(Anchor_Prop_Set(v, ids, segs), 0);
    }
    static void Fix_Node(int32_t node) {
        const uint8_t f[3] = {1, 1, 1};
        const double zero[3] = {0, 0, 0};
        const int32_t ids[2] = {1, 1}, nodes[2] = {node, node};
        Anchor_fix_by_id(f, zero, ids, nodes);
        Anchor_fix_rotate(f, zero, ids, nodes);
    }
};

TEST_F(BarParticle, DroppedSphereRestsOnAFixedPileWithItsWeight) {
    Time_Step = 1e-5;
    Gravity[2] = -9.81;
    Bar_Couple_Type = 2;
    Large_Displace = 1;
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    Bar("pile", a, b, 4, 0.1, 0.0);
    Fix_Node(1);
    Fix_Node(5);
    Bar_CellMapping();
    const double r = 0.05;
    const int i = Sphere(r, 0.4, 0.0, r + Contact_Detect_Tol + 0.01, 0.8);
    partfix::Cycle(20000);
    const double W = 4.0 / 3.0 * Pi * r * r * r * 2500.0 * 9.81;
    ASSERT_NEAR(W, 12.8413, 1e-4);
    EXPECT_NEAR(Balls[i].Velocity[2], 0.0, 1e-6);
    // The reactions of this state: the segment and contact passes, the fixed end nodes' sums.
    for (BarNode& n : BarList[0].Nodes) n.InternalForce[0] = n.InternalForce[1] = n.InternalForce[2] = 0.0;
    Bar_Segment_Forces();
    Bar_Particle_Contact();
    const BarElement& bar = BarList[0];
    const double reaction = bar.Nodes[0].InternalForce[2] + bar.Nodes[4].InternalForce[2];
    EXPECT_NEAR(reaction, W, 0.01 * W);
    // The particle hangs a contact radius above the bent axis, lowered by W / Kn.
    const double axis = 0.5 * (bar.Nodes[1].Coord[2] + bar.Nodes[2].Coord[2]);
    EXPECT_NEAR(Balls[i].Centroid[2] - axis, r + Contact_Detect_Tol - W / Kn, 0.05 * W / Kn);
    // A sphere beside the pile beyond its end gets nothing.
    Balls[i].Centroid[0] = 1.2;
    Balls[i].InternalForce[2] = 0.0;
    Bar_Particle_Contact();
    EXPECT_EQ(Balls[i].InternalForce[2], 0.0);
}

TEST_F(BarParticle, OneOverlapPushesOnceUnderEitherSearchMethod) {
    Bar_Couple_Type = 2;
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    Bar("blot", a, b, 8, 0.02, 0.0);
    const double r = 0.05, gap = r + Contact_Detect_Tol - 0.004;
    const int i = Sphere(r, 0.43, 0.0, gap, 0.0);
    for (int method : {1, 2}) {
        Contact_Search_Method = method;
        Min_Cell_Length = 0.01;  // small cells: under method 2 the segment is listed in many
        Bar_CellMapping();
        Balls[i].InternalForce[2] = 0.0;
        for (BarNode& n : BarList[0].Nodes) n.InternalForce[2] = 0.0;
        Bar_Particle_Contact();
        const double f = 0.004 * Kn;
        EXPECT_NEAR(Balls[i].InternalForce[2], -f, 1e-9 * f) << method;
        double sum = 0.0;
        for (const BarNode& n : BarList[0].Nodes) sum += n.InternalForce[2];
        EXPECT_NEAR(sum, f, 1e-9 * f) << method;
        // Segment 3 (0.375 .. 0.5) shares it by the foot's distances.
        EXPECT_NEAR(BarList[0].Nodes[3].InternalForce[2], f * (0.5 - 0.43) / 0.125, 1e-9 * f) << method;
    }
}

TEST_F(BarParticle, GroutBindsNodesToParticlesAndPullsThem) {
    Bar_Couple_Type = 1;
    const double r = 0.1;
    Sphere(r, 0.0, 0.0, 0.0, 0.0);
    Sphere(r, 0.5, 0.0, r + 0.0009, 0.0);  // within reach of node 2
    Sphere(r, 1.0, 0.0, r + 0.0011, 0.0);  // just beyond node 3
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const double kg = 1e9, d = 0.025;
    Bar("blot", a, b, 2, d, kg);
    // Properties do not bind; creation did.
    ASSERT_EQ(BarList[0].Nodes.size(), 3u);
    EXPECT_EQ(BarList[0].Nodes[0].BoundParticle, 0);
    EXPECT_EQ(BarList[0].Nodes[1].BoundParticle, 1);
    EXPECT_EQ(BarList[0].Nodes[2].BoundParticle, -1);
    // Particle 2 moves along the bar by u: the grout pulls it back by k A u.
    const double u = 1e-5;
    Balls[1].DeltDisp[0] = u;
    Bar_Particle_Grout();
    const double k = kg * Pi * d * 0.5;  // node 2 stands for half of each segment
    EXPECT_NEAR(Balls[1].InternalForce[0], k * u, 1e-9 * k * u);
    EXPECT_NEAR(BarList[0].Nodes[1].InternalForce[0], -k * u, 1e-9 * k * u);
    EXPECT_EQ(Balls[0].InternalForce[0], 0.0);
    // A pre-tension T of node 2: its particle takes T along the bar axis (last towards first).
    Balls[1].InternalForce[0] = 0.0;
    BarList[0].Nodes[1].PreTension = 5e3;
    Bar_Apply_PreTension();
    EXPECT_NEAR(Balls[1].InternalForce[0], -5e3, 1e-9 * 5e3);
    BarList[0].Nodes[1].PreTension = 0.0;
    // A failed node looks again and finds nothing once its particle has left.
    BarList[0].Nodes[0].GroutFailType = 1;
    Balls[0].Centroid[1] = 5.0;
    DEM_Cell_Mapping();
    Bar_Rebind_Particles();
    EXPECT_EQ(BarList[0].Nodes[0].BoundParticle, -1);
    EXPECT_EQ(BarList[0].Nodes[1].BoundParticle, 1);  // intact: kept
    // Every node looks again (the variant), and the third particle now reaches node 3.
    Balls[2].Centroid[2] = r;
    DEM_Cell_Mapping();
    Bar_Rebind_Particles_All();
    EXPECT_EQ(BarList[0].Nodes[2].BoundParticle, 2);
    // A replaced store: the bindings are searched again in it.
    std::vector<Ball> kept = Balls;
    Balls.clear();
    ++Particle_Store_Epoch;
    Balls.push_back(kept[2]);
    DEM_Cell_Mapping();
    Balls[0].InternalForce[0] = 0.0;
    Bar_Particle_Grout();
    EXPECT_EQ(BarList[0].Nodes[1].BoundParticle, -1);
    EXPECT_EQ(BarList[0].Nodes[2].BoundParticle, 0);
}

TEST_F(BarParticle, RestoreThenCyclesEqualsCyclesStraightOn) {
    for (int type : {2, 1}) {
        partfix::Reset(1);
        If_Cal_Bar = 1;
        Time_Step = 1e-5;
        Gravity[2] = -9.81;
        Large_Displace = 1;
        Renew_Interval = 1;
        Bar_Couple_Type = type;
        const double r = 0.05;
        if (type == 1) {  // particles on the nodes first: the set-up binds them
            Sphere(r, 0.0, 0.0, 0.0, 0.1);
            Sphere(r, 0.5, 0.0, 0.0, 0.1);
            Sphere(r, 1.0, 0.0, 0.0, 0.1);
        } else {
            Sphere(r, 0.4, 0.0, r + Contact_Detect_Tol + 0.0005, 0.1);
            Balls[0].Velocity[2] = -0.5;  // on the pile from cycle 100
        }
        const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
        Bar(type == 1 ? "blot" : "pile", a, b, type == 1 ? 2 : 4, 0.1, 1e7);
        Fix_Node(1);
        if (type == 2) {
            Fix_Node(5);
            Bar_CellMapping();
        } else {
            Balls[2].Velocity[0] = 0.2;  // the far particle pulls the bolt along
        }
        partfix::Cycle(150);
        const std::string path =
            (std::filesystem::temp_directory_path() / "bar_particle_dump_test.sav").string();
        ASSERT_EQ(save(path.c_str()), 0) << type;
        partfix::Cycle(200);
        const std::vector<Ball> balls = Balls;
        const std::vector<BarNode> nodes = BarList[0].Nodes;
        ASSERT_EQ(restore(path.c_str()), 0) << type;
        partfix::Cycle(200);
        for (std::size_t k = 0; k < balls.size(); ++k)
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(Balls[k].Centroid[c], balls[k].Centroid[c]) << type;
                EXPECT_EQ(Balls[k].Velocity[c], balls[k].Velocity[c]) << type;
            }
        // The bars and particles act on each other across the saved state.
        if (type == 2) {
            EXPECT_LT(Balls[0].InternalForceShow[2], 0.0);  // pushed up
        }
        if (type == 1) {
            EXPECT_NE(BarList[0].Nodes[2].GrLocalForce[2], 0.0);
        }
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            EXPECT_EQ(BarList[0].Nodes[k].BoundParticle, nodes[k].BoundParticle) << type;
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(BarList[0].Nodes[k].Coord[c], nodes[k].Coord[c]) << type;
                EXPECT_EQ(BarList[0].Nodes[k].GrLocalForce[c], nodes[k].GrLocalForce[c]) << type;
            }
        }
        std::filesystem::remove(path);
    }
}

}  // namespace
