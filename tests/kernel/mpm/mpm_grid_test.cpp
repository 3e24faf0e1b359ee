// The background grid, the assignment of particles to cells, the shape functions, the exports
// and the refusals of the material point method.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../core/kernel_fixture.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/settings_table.h"
#include "kernel/core/state.h"
#include "kernel/core/user_law.h"
#include "kernel/mpm/mpm_solver.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_props.h"
#include "kernel/particles/particle_step.h"
#include "kernel/particles/pcmm_setters.h"
#include "kernel/setup/material_tables.h"

namespace {

// Fixture of the grid tests: each test starts on a fresh kernel bound to the host, so grid and
// particles are global state built inside the test itself. Several tests also read the texts the
// kernel sent through host.Messages().
class MPMGrid : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
    }
    // Appends one particle and returns a reference into Balls. A later Add may move the storage,
    // so a test must finish with the reference before it adds the next particle, or reserve room
    // first.
    Ball& Add(double x, double y, double z, int group = 1) {
        const double c[3] = {x, y, z};
        Balls.push_back(Ball_Make(c, 0.1, 1, group));
        Ball& b = Balls.back();
        // The height is written again after Ball_Make, so a test that asks for 77.0 has it
        // whatever Ball_Make does with the third coordinate.
        b.Centroid[2] = z;
        b.Mass = b.VMass = 1.0;
        b.Cold().Density = 1.0;
        b.LocalDamp = 0.0;
        return b;
    }
};

TEST_F(MPMGrid, NumberingCornersAndNodeCells) {
    const double m[3] = {0, 0, 0};
    const int32_t d3[3] = {2, 3, 4};
    ASSERT_EQ(MPM_Build_Grid(MPM, 3, 0.5, m, d3), 0);
    EXPECT_EQ(MPM.Nodes.size(), 3u * 4u * 5u);
    EXPECT_EQ(MPM.Cells.size(), 24u);
    // Cells are numbered x fastest, index = i + nx * (j + ny * k). With 2 x 3 x 4 cells, cell (1,
    // 1, 1) is 1 + 2 * 4 = 9.
    const MPMGridCell& c = MPM.Cells[1 + 2 * (1 + 3 * 1)];  // cell (1, 1, 1)
    // Nodes use the same numbering with one more per direction, so the strides are 3 and 4. The
    // corners go round the lower face and then round the upper one: 16, 17, 20, 19, then 28, 29,
    // 32, 31.
    const int32_t expected[8] = {1 + 3 * (1 + 4 * 1), 2 + 3 * (1 + 4 * 1), 2 + 3 * (2 + 4 * 1),
                                 1 + 3 * (2 + 4 * 1), 1 + 3 * (1 + 4 * 2), 2 + 3 * (1 + 4 * 2),
                                 2 + 3 * (2 + 4 * 2), 1 + 3 * (2 + 4 * 2)};
    for (int q = 0; q < 8; ++q) EXPECT_EQ(c.Nodes[q], expected[q]);
    // In a 3D grid Size is the volume of the cell, 0.5 cubed.
    EXPECT_DOUBLE_EQ(c.Size, 0.125);
    EXPECT_EQ(MPM.Nodes[expected[0]].CellCount, 8);  // interior node
    EXPECT_EQ(MPM.Nodes[0].CellCount, 1);            // grid corner
    EXPECT_DOUBLE_EQ(MPM.MaxCoord[2], 2.0);
    const int32_t d2[3] = {1, 1, 0};
    // A second build replaces the first grid, so 60 nodes become 4. A plane grid takes a z
    // division of 0, which the 3D type would refuse.
    ASSERT_EQ(MPM_Build_Grid(MPM, 2, 1.0, m, d2), 0);
    ASSERT_EQ(MPM.Nodes.size(), 4u);
    // With a single cell, each corner node knows one cell, and LocalIndex[0] gives the node's
    // place among that cell's corners.
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(MPM.Nodes[MPM.Cells[0].Nodes[q]].CellCount, 1);
        EXPECT_EQ(MPM.Nodes[MPM.Cells[0].Nodes[q]].LocalIndex[0], q);
    }
    EXPECT_EQ(MPM.MaxCoord[2], 0.0);
}

TEST_F(MPMGrid, BuildRefusesBadArgumentsAndHugeGrids) {
    const double m[3] = {0, 0, 0};
    const int32_t ok[3] = {2, 2, 2};
    // A valid grid of 8 cells comes first, so that each refusal below can be seen to leave it
    // alone.
    ASSERT_EQ(MPM_Build_Grid(MPM, 3, 1.0, m, ok), 0);
    struct Case {
        int32_t type;
        double length;
        int32_t div[3];
    };
    // In order: an unknown grid type, a zero and a negative cell length, a zero division in 3D, a
    // cell count of 1e15 that no 32-bit index can hold, and a negative division in a plane grid.
    const Case bad[] = {{4, 1.0, {2, 2, 2}},
                        {3, 0.0, {2, 2, 2}},
                        {3, -1.0, {2, 2, 2}},
                        {3, 1.0, {2, 0, 2}},
                        {3, 1.0, {100000, 100000, 100000}},
                        {2, 1.0, {-5, 2, 0}}};
    for (const Case& c : bad) {
        EXPECT_EQ(MPM_Build_Grid(MPM, c.type, c.length, m, c.div), -1);
        EXPECT_EQ(MPM.Cells.size(), 8u);  // the previous grid stays
    }
    // The export keeps the previous grid for another type and returns 0.
    const int32_t div[3] = {1, 1, 1};
    EXPECT_EQ(MPM_Set_Background_Grid(4, 1.0, m, div), 0);
    EXPECT_EQ(MPM.Cells.size(), 8u);
}

TEST_F(MPMGrid, AssignmentBoundsModelZeroAndNonFiniteCentres) {
    const double m[3] = {0, 0, 0};
    const int32_t d[3] = {4, 4, 0};
    ASSERT_EQ(MPM_Build_Grid(MPM, 2, 1.0, m, d), 0);
    Add(0.0, 0.0, 0);     // on MinCoord: first cell
    // The upper bound is exclusive: 4.0 / 1.0 gives column 4, while the columns run from 0 to 3.
    Add(4.0, 1.5, 0);     // on MaxCoord: outside
    Add(1.5, 1.5, 77.0);  // any height in a plane grid
    Add(2.5, 2.5, 0).Model = 0;
    Add(std::numeric_limits<double>::quiet_NaN(), 1.0, 0);
    Add(3.5, 3.5, 0);
    // The call returns 0 even with the NaN centre among the particles. That refusal shows in
    // Stop_Cal and Cal_Converge_State, so a caller can't rely on the return value alone.
    ASSERT_EQ(MPM_Map_Particle_To_Grid(MPM), 0);
    // Of six particles, the one on the upper bound, the one with Model 0 and the NaN one get no
    // cell. The others fall in cells 0, 5 and 15.
    ASSERT_EQ(MPM.ActiveCells.size(), 3u);
    EXPECT_EQ(MPM.ActiveCells[0], 0);
    EXPECT_EQ(MPM.ActiveCells[1], 1 + 4 * 1);
    EXPECT_EQ(MPM.ActiveCells[2], 3 + 4 * 3);
    // CellParticles holds indices into Balls, listed by active cell. Its second entry is 2, not 1,
    // because ball 1 lies outside the grid.
    EXPECT_EQ(MPM.CellParticles[1], 2);
    EXPECT_EQ(Stop_Cal, 1);  // the NaN centre is refused as a divergence
    EXPECT_EQ(Cal_Converge_State, -1);
    MPM_Clear_Grid(MPM);
    // After clearing, no cell may keep a slot from the last assignment, or the next one would take
    // it for active.
    for (const MPMGridCell& c : MPM.Cells) EXPECT_EQ(c.ActiveSlot, -1);
}

TEST_F(MPMGrid, ShapeFunctionsSumToOneAndInterpolateCorners) {
    const double points[][3] = {{-1, -1, -1}, {0, 0, 0}, {0.3, -0.7, 0.9}, {1, 1, 1}};
    for (const auto& p : points) {
        double N4[4], N8[8];
        // The quadrilateral functions read just the first two coordinates, so the 3D point can be
        // passed as it is.
        MPM_Shape_Quad4(p, N4);
        MPM_Shape_Hex8(p, N8);
        double s4 = 0, s8 = 0;
        for (double v : N4) s4 += v;
        for (double v : N8) s8 += v;
        EXPECT_NEAR(s4, 1.0, 1e-15);
        EXPECT_NEAR(s8, 1.0, 1e-15);
    }
    double N[8];
    const double centre[3] = {0, 0, 0};
    MPM_Shape_Hex8(centre, N);
    for (double v : N) EXPECT_DOUBLE_EQ(v, 0.125);
    const double corner6[3] = {1, 1, 1};
    MPM_Shape_Hex8(corner6, N);
    // Corner 6 is the one at (1, 1, 1), in line with the corner order of the grid cells. There its
    // own function is 1.
    EXPECT_DOUBLE_EQ(N[6], 1.0);
    // Derivatives: the sum over the corners is zero, and an ignored coordinate does not matter.
    double d[24], e[8], f[8];
    const double p[3] = {0.2, -0.4, 0.6}, q[3] = {0.9, -0.4, 0.6};
    // The derivatives come as three blocks of eight, one block per direction: d[8 * k + i] belongs
    // to direction k and corner i. Since the functions sum to 1 everywhere, each block must sum to
    // 0.
    MPM_Shape_Hex8_Deriv(p, d);
    for (int k = 0; k < 3; ++k) {
        double sum = 0;
        for (int i = 0; i < 8; ++i) sum += d[8 * k + i];
        EXPECT_NEAR(sum, 0.0, 1e-15);
    }
    // The points p and q differ in the first coordinate only. A function linear in xi has a xi
    // derivative free of xi, so the results agree exactly.
    MPM_Shape_Hex8_dXi(p, e);
    MPM_Shape_Hex8_dXi(q, f);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(e[i], f[i]);
}

TEST_F(MPMGrid, ModelModuliAndFailureExports) {
    Add(0, 0, 0, 1);
    Add(0, 0, 0, 3);
    MPM_Set_Model(3, 5, 2);  // empty range
    EXPECT_EQ(Balls[0].Cold().PcmmModel, 1);
    MPM_Set_Model(1024, 3, 3);
    EXPECT_EQ(Balls[1].Cold().PcmmModel, 1024);
    // Negative bulk modulus and viscosity are stored as given, while a shear modulus of 0 ends as
    // 0.001. Group 3 lies outside the range 1 to 1 and keeps its bulk modulus of -1.
    MPM_Set_KGV_Mat(-5, 0, -2, 1, 1);
    EXPECT_EQ(Balls[0].Cold().BulkModulus, -5);
    EXPECT_EQ(Balls[0].Cold().ShearModulus, 0.001);
    EXPECT_EQ(Balls[0].Cold().Viscosity, -2);
    EXPECT_EQ(Balls[1].Cold().BulkModulus, -1.0);

    // Type 1 takes two parameters. The reversed group range 10 to 5 is stored as given, not
    // refused.
    EXPECT_EQ(MPM_Set_Failure_Condition(1, {0.1, 0.2}, 10, 5), 0);
    EXPECT_EQ(MPM.FailGroupLow, 10);
    // Both refused calls must leave type, parameters and groups of the accepted call in place.
    // They fail for different reasons, a wrong parameter count and an unknown type, and each sends
    // its own message.
    EXPECT_EQ(MPM_Set_Failure_Condition(1, {0.1, 0.2, 0.3}, 1, 2), -1);
    EXPECT_EQ(MPM_Set_Failure_Condition(7, {}, 1, 2), -1);
    EXPECT_EQ(MPM.FailCondType, 1);
    EXPECT_EQ(MPM.FailParams.size(), 2u);
    EXPECT_EQ(MPM.FailGroupUp, 5);
    const auto texts = host.Messages();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2].text,
              "Error. Failure condition type and the number of failure parameters dismatch.");
    EXPECT_EQ(texts.back().text, "Failure condition type error.");
    // Type 0 is accepted with parameters but drops them, so the list ends empty.
    EXPECT_EQ(MPM_Set_Failure_Condition(0, {4, 5}, 1, 2), 0);
    EXPECT_TRUE(MPM.FailParams.empty());
}

TEST_F(MPMGrid, PreCheckNamesTheGroupOfAnUnboundMaterialPoint) {
    Particle_Cal_Type = 4;
    Ball& b = Add(0.5, 0.5, 0, 7);
    b.Kn = b.Kt = 1.0;
    b.Cold().PcmmModel = MPM_JWL;
    // Without a background grid the points cannot move: refused first, naming the command.
    EXPECT_EQ(Particle_Pre_Check(), -1);
    ASSERT_FALSE(host.Messages().empty());
    EXPECT_NE(host.Messages().back().text.find("mpm.SetBackGrid"), std::string::npos);
    const double m[3] = {0, 0, 0};
    const int32_t d[3] = {4, 4, 0};
    ASSERT_EQ(MPM_Build_Grid(MPM, 2, 1.0, m, d), 0);
    // With the grid in place the check gets as far as the material, and now refuses because the
    // JWL point of group 7 has no blast source attached.
    EXPECT_EQ(Particle_Pre_Check(), -1);
    EXPECT_NE(host.Messages().back().text.find("group 7"), std::string::npos);
    const double fire[3] = {0, 0, 0};
    // Source 1 has to be defined before it can be attached. The Landau call below shows the other
    // case: no source, a result of -1 and an unchanged LandauMatNo.
    Set_JWL_Blast_Source(1, 1600, 7e9, 3e11, 3e9, 4, 1, 0.3, 2e10, 7000, fire, 1, 0, 1);
    ASSERT_EQ(Ball_JWL_Blast_Prop_Attach(1, 7, 7), 0);
    EXPECT_EQ(Particle_Pre_Check(), 0);
    EXPECT_EQ(Ball_LangDao_Blast_Prop_Attach(1, 7, 7), -1);  // no Landau source yet
    EXPECT_EQ(Balls[0].Cold().LandauMatNo, -1);
}

TEST_F(MPMGrid, UnboundTableOrMissingUserLawDoNotRunTheLaw) {
    const double m[3] = {0, 0, 0};
    const int32_t d[3] = {4, 4, 0};
    ASSERT_EQ(MPM_Build_Grid(MPM, 2, 1.0, m, d), 0);
    MPM.Settings.CalMode = 2;
    Ball& a = Add(1.5, 1.5, 0);
    a.Cold().PcmmModel = MPM_JC;  // no Johnson-Cook entry: no law, no crash
    a.Velocity[0] = 1.0;
    Ball& c = Add(2.5, 2.5, 0);
    c.Cold().PcmmModel = MPM_Custom;
    Ball& e = Add(2.6, 2.6, 0);
    e.Cold().PcmmModel = MPM_Custom;
    // The test depends on no user law being loaded; otherwise the two custom particles would run
    // it and no message would appear.
    ASSERT_FALSE(UserLaw_Loaded());
    API_MPMSolver();
    EXPECT_EQ(Stop_Cal, 1);
    // Two particles ask for the missing law, yet the text may appear once only.
    int shown = 0;
    for (const auto& t : host.Messages()) shown += t.text == Kernel_Tr(UserLaw_Not_Loaded_Text);
    EXPECT_EQ(shown, 1);  // once after the pass
    for (double s : Balls[0].Cold().Stress) EXPECT_EQ(s, 0.0);
}

TEST_F(MPMGrid, ModeThreeCellTakesTheFirstParticlesModelAndAveragedModuli) {
    const double m[3] = {0, 0, 0};
    const int32_t d[3] = {4, 4, 0};
    ASSERT_EQ(MPM_Build_Grid(MPM, 2, 1.0, m, d), 0);
    MPM.Settings.CalMode = 3;
    Time_Step = 1e-3;
    for (int k = 0; k < 2; ++k) {
        // The particles sit at x = 1.25 and 1.75, so both share cell (1, 1), which is index 5.
        Ball& b = Add(1.25 + 0.5 * k, 1.5, 0);
        b.Young = 1e6;
        b.Poisson = 0.25;
        b.Cold().PcmmModel = k == 0 ? MPM_Linear : MPM_MC;
        b.Velocity[0] = k == 0 ? -1.0 : 1.0;  // stretches the cell in x
    }
    API_MPMSolver();
    EXPECT_EQ(MPM.Cells[1 + 4 * 1].Model, MPM_Linear);
    EXPECT_GT(Balls[0].Cold().Stress[0], 0.0);
    // Exact equality is meant here: in this mode both particles carry the one result of their
    // cell, although their own models differ.
    EXPECT_EQ(Balls[0].Cold().Stress[0], Balls[1].Cold().Stress[0]);
    EXPECT_EQ(Balls[0].Cold().Strain[0], Balls[1].Cold().Strain[0]);
}

// A fixed component moves for the stress pass at the prescribed velocity of the particles that
// fix it (mass-weighted, free particles of the cell aside; exactly 0 when held at rest), and the
// node motion then holds it.
TEST_F(MPMGrid, FixedComponentCarriesThePrescribedVelocityIntoTheStressPass) {
    const double m[3] = {0, 0, 0};
    const int32_t d[3] = {4, 4, 0};
    ASSERT_EQ(MPM_Build_Grid(MPM, 2, 1.0, m, d), 0);
    Time_Step = 1e-3;
    If_Virtural_Mass = 0;
    Add(1.3, 1.4, 0);  // 0, cell (1, 1): x fixed at 0.2
    Add(1.6, 1.7, 0);  // 1, cell (1, 1): x fixed at 0.5, three times the mass
    Add(1.5, 1.5, 0);  // 2, cell (1, 1), free
    Add(2.5, 2.5, 0);  // 3, cell (2, 2): y held at rest
    Add(2.5, 2.6, 0);  // 4, cell (2, 2), free
    Balls[0].IfFixVel[0] = Balls[1].IfFixVel[0] = 1;
    Balls[0].FixedVel[0] = 0.2;
    Balls[1].FixedVel[0] = 0.5;
    Balls[1].Mass = Balls[1].VMass = 3.0;
    Balls[2].Velocity[0] = -4.0;
    Balls[2].Velocity[1] = 1.0;
    Balls[3].IfFixVel[1] = 1;
    // This velocity must not reach the nodes: a fixed component follows FixedVel, not the
    // particle's current velocity.
    Balls[3].Velocity[1] = -7.0;
    Balls[4].Velocity[1] = 3.0;
    // The order matters: the transfer works on the active cells that the mapping has just filled,
    // and the node update works on the sums of the transfer.
    MPM_Map_Particle_To_Grid(MPM);
    MPM_Transfer_To_Grid(MPM);
    const MPMGridCell& first = MPM.Cells[1 + 4 * 1];
    for (int q = 0; q < 4; ++q) {
        const MPMGridNode& n = MPM.Nodes[static_cast<std::size_t>(first.Nodes[q])];
        ASSERT_EQ(n.IfFixVel[0], 1);
        double N[4], mass = 0.0, momentum = 0.0;
        for (const Ball* b : {&Balls[0], &Balls[1]}) {
            // Cell (1, 1) spans 1 to 2 in both directions, so x = 1.3 maps to -0.4 and y = 1.4 to
            // -0.2. At its lowest corner the weights are 0.42 and 0.12, which gives (0.42 * 0.2 +
            // 3 * 0.12 * 0.5) / (0.42 + 0.36) = 0.338.
            const double xi[2] = {2.0 * (b->Centroid[0] - 1.0) - 1.0, 2.0 * (b->Centroid[1] - 1.0) - 1.0};
            MPM_Shape_Quad4(xi, N);
            mass += b->Mass * N[q];
            momentum += b->Mass * N[q] * b->FixedVel[0];
        }
        EXPECT_NEAR(n.Velocity[0], momentum / mass, 1e-15) << q;
        // A weighted mean of 0.2 and 0.5 lies strictly between them. Any share of the free
        // particle, which moves at -4, would show as a different value.
        EXPECT_GT(n.Velocity[0], 0.2) << q;
        EXPECT_LT(n.Velocity[0], 0.5) << q;
        EXPECT_DOUBLE_EQ(n.DeltDisp[0], n.Velocity[0] * Time_Step) << q;
    }
    // Cells (1, 1) and (2, 2) share the node at (2, 2). There x is fixed by the first cell's
    // particles and y by the second's, so each component must be handled on its own.
    const MPMGridCell& second = MPM.Cells[2 + 4 * 2];
    for (int q = 0; q < 4; ++q) {
        const MPMGridNode& n = MPM.Nodes[static_cast<std::size_t>(second.Nodes[q])];
        ASSERT_EQ(n.IfFixVel[1], 1);
        EXPECT_EQ(n.Velocity[1], 0.0) << q;
        // The comparison above also accepts -0.0, which a product such as -7 * 0 would give. The
        // sign bit tells the two apart.
        EXPECT_FALSE(std::signbit(n.Velocity[1])) << q;
        EXPECT_EQ(n.DeltDisp[1], 0.0) << q;
    }
    MPM_Update_Grid_Nodes(MPM);
    for (const MPMGridCell* c : {&first, &second})
        for (int q = 0; q < 4; ++q) {
            const MPMGridNode& n = MPM.Nodes[static_cast<std::size_t>(c->Nodes[q])];
            // Each cell is checked only in the direction its particles fix: x in the first, y in
            // the second.
            const int axis = c == &first ? 0 : 1;
            EXPECT_EQ(n.Velocity[axis], 0.0);
            EXPECT_EQ(n.DeltDisp[axis], 0.0);
        }
    MPM_Clear_Grid(MPM);
}

TEST_F(MPMGrid, FluidCapAndSettingsRefusal) {
    // A negative cap is refused and the former value of 1000 stays, while 0 is a valid cap.
    EXPECT_NE(SetGlobalValue("MPM_Fluid_Tension -1"), 0);
    EXPECT_EQ(MPM.Settings.FluidTension, 1000.0);
    ASSERT_EQ(SetGlobalValue("MPM_Fluid_Tension 0"), 0);
    ASSERT_EQ(SetGlobalValue("MPM_Cal_Mode 2"), 0);
    EXPECT_EQ(MPM.Settings.CalMode, 2);
    const double m[3] = {0, 0, 0};
    const int32_t d[3] = {4, 4, 0};
    ASSERT_EQ(MPM_Build_Grid(MPM, 2, 1.0, m, d), 0);
    Time_Step = 1e-3;
    Balls.reserve(Balls.size() + 2);  // the references below stay valid
    Ball& b = Add(1.5, 1.5, 0);
    b.Cold().PcmmModel = MPM_Fluid;
    b.Cold().BulkModulus = 1e6;
    b.Cold().ShearModulus = 1e5;
    b.Cold().Viscosity = 0;
    Ball& c = Add(1.6, 1.5, 0);
    // The copy takes over everything, position included, so x is set again afterwards. The
    // velocities also have to follow the copy, or both particles would move alike.
    c = b;
    c.Centroid[0] = 1.6;
    b.Velocity[0] = -1.0;
    c.Velocity[0] = 1.0;
    API_MPMSolver();
    // The particles move apart and stretch the cell. With a tension cap of 0 the normal stresses
    // must end at exactly 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Balls[0].Cold().Stress[i], 0.0);
}

TEST_F(MPMGrid, PcmmSettersByGroupBoxAndCalculationType) {
    Add(0.5, 0.5, 0, 1);
    Add(5.0, 5.0, 0, 2);
    Ball_PSEM_Set_Model(3, 1, 1);
    EXPECT_EQ(Balls[0].Cold().PcmmModel, 3);
    EXPECT_EQ(Balls[1].Cold().PcmmModel, 1);
    const double x[2] = {4, 6}, y[2] = {4, 6}, z[2] = {-1, 1};
    // The box form picks particles by position: the one at (5, 5, 0) lies inside, the one at (0.5,
    // 0.5, 0) does not.
    Ball_PSEM_Set_Model(15, x, y, z);
    EXPECT_EQ(Balls[1].Cold().PcmmModel, 15);
    Particle_Cal_Type = 1;
    // Under calculation type 1 the setter changes nothing and returns 0. Under type 2 it returns
    // 2, matching the two particles in groups 1 to 2.
    EXPECT_EQ(Ball_PSEM_Set_Prop(1e9, 0, 2, 1, 2), 0);
    EXPECT_EQ(Balls[0].Cold().BulkModulus, -1.0);
    Particle_Cal_Type = 2;
    EXPECT_EQ(Ball_PSEM_Set_Prop(1e9, 0, 2, 1, 2), 2);
    EXPECT_EQ(Balls[0].Cold().ShearModulus, 0.001);
    EXPECT_EQ(Ball_PSEM_Apply_No_Reflection(x, y, z), 0);
}

}  // namespace

namespace {

// The node sums are gathered per node in cell order: the same model on one and on three threads
// ends at the same bits.
std::vector<double> Run_Block(int threads) {
    // Both runs use the same global kernel state, so each has to start from a reset; particles
    // left from the first run would spoil the comparison.
    Kelmor_ResetToLoadState();
    omp_set_num_threads(threads);
    If_Virtural_Mass = 0;
    Time_Step = 1e-4;
    const double h = 0.1;
    for (int k = 0; k < 10; ++k)
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i) {
                // Centres are half a cell apart, from 0.025 to 0.475, which puts two per direction
                // and so eight particles in each occupied cell.
                const double c[3] = {(i + 0.5) * h / 2, (j + 0.5) * h / 2, (k + 0.5) * h / 2};
                Ball b = Ball_Make(c, 0.03, 2, 1);
                b.Mass = b.VMass = 2.5;
                b.Cold().Density = 2500;
                b.Young = 1e8;
                b.Poisson = 0.3;
                // Both moduli follow from Young and Poisson: 3 * (1 - 2 * 0.3) = 1.2 for the bulk
                // modulus and 2 * (1 + 0.3) = 2.6 for the shear modulus.
                b.Cold().BulkModulus = 1e8 / 1.2;
                b.Cold().ShearModulus = 1e8 / 2.6;
                b.LocalDamp = 0.2;
                // Velocities differ from particle to particle, so a changed order of summation can
                // show up in the last bits.
                b.Velocity[0] = 0.1 * std::sin(0.3 * i + 0.7 * j + 1.1 * k);
                // Gravity is a force here, mass times acceleration.
                b.Gravity[2] = -9.81 * b.Mass;
                Balls.push_back(b);
            }
    // The grid runs from -0.1 to 0.6, which leaves one empty layer of cells around the block for
    // the particles to move into.
    const double corner[3] = {-h, -h, -h};
    const int32_t div[3] = {7, 7, 7};
    MPM_Build_Grid(MPM, 3, h, corner, div);
    std::vector<double> out;
    // The modes follow one another without a reset, so the result carries 60 steps and a
    // difference in an early mode stays visible at the end.
    for (int mode = 1; mode <= 3; ++mode) {
        MPM.Settings.CalMode = mode;
        for (int s = 0; s < 20; ++s) API_MPMSolver();
    }
    for (const Ball& b : Balls)
        for (int a = 0; a < 3; ++a) out.push_back(b.Centroid[a]), out.push_back(b.Cold().Stress[a]);
    return out;
}

TEST(MPMSums, PositionsAndStressesDoNotDependOnTheThreadCount) {
    const std::vector<double> one = Run_Block(1), three = Run_Block(3);
    ASSERT_EQ(one.size(), three.size());
    // The values are compared exactly, since a tolerance would hide a summation order that depends
    // on the threads. A NaN would fail too, as it never equals itself.
    for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(one[i], three[i]) << i;
    // This test has no fixture, so it puts the kernel back itself.
    Kelmor_ResetToLoadState();
}

}  // namespace
