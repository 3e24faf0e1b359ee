// The gas grid coupled to blocks and particles: a closed block in a uniform gas gets a closed set
// of pressure forces (sum zero, virial 3 p V); a piston block at the end of a rigid chamber gains
// the impulse of the chamber pressure on its face; a stream reflected from a block face reaches
// the wall pressure and shock speed of the exact Riemann solution; particles take the pressure of
// the cells next to them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "block_mesh.h"
#include "exact_riemann.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_files.h"
#include "kernel/particles/particle_props.h"
#include "kernel/solver/model_values.h"
#include "kernel/solver/solve_drivers.h"
#include "kernel/solver/state_files.h"

namespace {

using gasexact::ExactRiemann;
using gasexact::Primitive;

constexpr double Pi = 3.141592653589793;

class GasCoupling : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        ResetSettingsToLoad();
        ShockWave_Reset();
        physmesh::Use_Test_Threads();
        If_Virtural_Mass = 0;
        Gravity[0] = Gravity[1] = Gravity[2] = 0.0;
    }
    void TearDown() override {
        ShockWave_Reset();
        ResetSettingsToLoad();
        FreshKernel::TearDown();
    }
    static void Grid(int32_t dim, const double lengths[3], const int32_t counts[3], const double origin[3]) {
        ASSERT_EQ(GenerateGrid(dim, lengths, counts, origin), 0);
    }
    // Every gas cell at rest at pressure p and density rho; velocity u along x.
    static void Uniform(double p, double rho, double u = 0.0) {
        const double v[3] = {u, 0.0, 0.0}, all[2] = {-1e9, 1e9};
        InitCondByCoord(p, rho, v, all, all, all);
        for (GasCell& c : ShockWave.Cells) c.PresOld = c.Pressure;
    }
    static int Solid_Count() {
        int n = 0;
        for (const GasCell& c : ShockWave.Cells) n += c.Solid == 1;
        return n;
    }
    static void Clear_Node_Forces() {
        for (BlockNode* n : Node_Vector)
            n->InternalForce()[0] = n->InternalForce()[1] = n->InternalForce()[2] = 0.0;
    }
};

// A unit cube with five cells of gas at 1e5 Pa on every side: the solid cells are exactly those
// inside it, each of its 24 face vertices is linked, the node forces sum to zero and
// sum F_i . x_i = p (closed integral of x . n dA) = 3 p V.
TEST_F(GasCoupling, UniformGasLoadsAClosedBlockWithAClosedSetOfForces) {
    auto mesh = physmesh::Box(1, 1, 1, 1.0);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    ResetElemCellKernel();
    const double lengths[3] = {2.0, 2.0, 2.0}, origin[3] = {-0.45, -0.45, -0.45};
    const int32_t counts[3] = {20, 20, 20};
    Grid(3, lengths, counts, origin);
    const double p = 1e5;
    Uniform(p, 1.2);
    ASSERT_EQ(InheritSolidFromSolidElem(), 0);
    EXPECT_EQ(Solid_Count(), 1000);
    for (const GasCell& c : ShockWave.Cells) {
        const bool inside = c.Coord[0] > 0 && c.Coord[0] < 1 && c.Coord[1] > 0 && c.Coord[1] < 1 &&
                            c.Coord[2] > 0 && c.Coord[2] < 1;
        ASSERT_EQ(c.Solid, inside ? 1 : 0);
        if (inside) {
            EXPECT_EQ(c.GasType, -1.0);
        }
    }
    ShockWave_Renew_Solid_Coupling(ShockWave);
    ASSERT_EQ(ShockWave.BlockLinks.size(), 24u);
    for (const BlockGasLink& l : ShockWave.BlockLinks) EXPECT_EQ(ShockWave.Cells[l.CellIndex].Solid, 0);

    Clear_Node_Forces();
    ShockWave_Couple_Solids(ShockWave);
    double sum[3] = {0, 0, 0}, virial = 0.0;
    for (const BlockNode* n : Node_Vector)
        for (int a = 0; a < 3; ++a) {
            sum[a] += n->InternalForce()[a];
            virial += n->InternalForce()[a] * n->Coord()[a];
        }
    const double area = 1.0, volume = 1.0;
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(sum[a], 0.0, 1e-9 * p * area) << "axis " << a;
    EXPECT_NEAR(virial, 3.0 * p * volume, 1e-6 * 3.0 * p * volume);

    // A killed element (its model gone) neither covers cells nor takes the pressure of its links.
    const int32_t model = Elem_Vector[0]->Model;
    Elem_Vector[0]->Model = 0;
    Clear_Node_Forces();
    ShockWave_Couple_Solids(ShockWave);
    for (const BlockNode* n : Node_Vector)
        for (int a = 0; a < 3; ++a) EXPECT_EQ(n->InternalForce()[a], 0.0);
    const double centre[3] = {0.5, 0.5, 0.5};
    const int64_t inner = GetNodeId(centre) - 1;
    ShockWave_Renew_Solid(ShockWave);
    EXPECT_EQ(Solid_Count(), 0);
    EXPECT_EQ(ShockWave.Cells[inner].Pressure, ShockWave_Settings.SK_BkGrdPres);
    Elem_Vector[0]->Model = model;
    ResetElemCellKernel();
    ShockWave_Renew_Solid(ShockWave);
    ASSERT_EQ(Solid_Count(), 1000);

    // Faces that only see solid cells in front get no link: the cube buried in solids.
    const double all[2] = {-9, 9};
    SetSolidByByCoord(1, all, all, all);
    ShockWave_Renew_Solid_Coupling(ShockWave);
    EXPECT_TRUE(ShockWave.BlockLinks.empty());
    // Uncovering by the periodic re-marking: the cells outside the cube become background gas
    // at rest, keeping their gas type; those inside stay solid.
    ShockWave_Renew_Solid(ShockWave);
    EXPECT_EQ(Solid_Count(), 1000);
    const GasCell& freed = ShockWave.Cells[0];
    EXPECT_EQ(freed.Solid, 0);
    EXPECT_EQ(freed.Pressure, ShockWave_Settings.SK_BkGrdPres);
    EXPECT_EQ(freed.Density, ShockWave_Settings.SK_BkGrdDens);
    EXPECT_EQ(freed.Velocity[0], 0.0);
    EXPECT_EQ(freed.GasType, -1.0);
}

// The same in 2-D: a unit square in gas at 1e5 Pa gets eight edge-vertex links, forces summing
// to zero and sum F_i . x_i = p (closed integral of x . n dl) = 2 p A.
TEST_F(GasCoupling, UniformGasLoadsAClosedPlanarBlockWithAClosedSetOfForces) {
    testmesh::MeshBuilder mesh;
    mesh.Node(0, 0);
    mesh.Node(1, 0);
    mesh.Node(1, 1);
    mesh.Node(0, 1);
    mesh.Element(4, {1, 2, 3, 4});
    mesh.Finish();
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    ResetElemCellKernel();
    const double lengths[3] = {2.0, 2.0, 0.0}, origin[3] = {-0.45, -0.45, 0.0};
    const int32_t counts[3] = {20, 20, 0};
    Grid(2, lengths, counts, origin);
    const double p = 1e5;
    Uniform(p, 1.2);
    ASSERT_EQ(InheritSolidFromSolidElem(), 0);
    EXPECT_EQ(Solid_Count(), 100);
    ShockWave_Renew_Solid_Coupling(ShockWave);
    ASSERT_EQ(ShockWave.BlockLinks.size(), 8u);
    Clear_Node_Forces();
    ShockWave_Couple_Solids(ShockWave);
    double sum[3] = {0, 0, 0}, virial = 0.0;
    for (const BlockNode* n : Node_Vector)
        for (int a = 0; a < 3; ++a) {
            sum[a] += n->InternalForce()[a];
            virial += n->InternalForce()[a] * n->Coord()[a];
        }
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(sum[a], 0.0, 1e-9 * p) << "axis " << a;
    EXPECT_NEAR(virial, 2.0 * p, 1e-6 * 2.0 * p);
}

// A rigid chamber of gas at 1e6 Pa closed at x = 0 by a free block of 250 kg: in the coupled
// cycle (block forces, node motion, gas step with the coupling last) each cycle's force on the
// piston is the pressure in front of it times its area, and the block's momentum is the
// impulse of that force, p A t, to 1 %.
TEST_F(GasCoupling, ChamberPressurePushesABlockPiston) {
    auto mesh = physmesh::Box(1, 1, 1, 0.5);
    const double blockDensity = 2000.0, A = 0.25;
    testmesh::MeshBuilder::Elastic(1e9, 0.25, blockDensity);
    for (BlockNode* n : Node_Vector) n->LocalDamp() = 0.0;
    ResetElemCellKernel();
    // Chamber x in [-1, 0], block x in [0, 0.5]; the grid spans both, walls on every edge.
    const double lengths[3] = {1.5, 0.5, 0.5}, origin[3] = {-0.95, 0.05, 0.05};
    const int32_t counts[3] = {15, 5, 5};
    Grid(3, lengths, counts, origin);
    SetBoundCondition(1, 1, 1, 1, 1, 1);
    ShockWave_Settings.SK_Gama = 1.4;
    const double p0 = 1e6;
    Uniform(p0, 10.0);
    ASSERT_EQ(InheritSolidFromSolidElem(), 0);
    EXPECT_EQ(Solid_Count(), 5 * 5 * 5);
    ShockWave_Renew_Solid_Coupling(ShockWave);
    ASSERT_EQ(ShockWave.BlockLinks.size(), 4u);  // the piston face's vertices only

    Time_Step = 1e-6;
    const int cycles = 1000;
    double impulse = 0.0;
    Clear_Node_Forces();
    for (int i = 0; i < cycles; ++i) {
        Cal_Block_Force();
        Cal_Node_Movement();
        ShockWave_Solver(ShockWave);
        ++Iter_Now;
        double force = 0.0;
        for (const BlockNode* n : Node_Vector) force += n->InternalForce()[0];
        // Mean pressure of the gas cells in front of the piston.
        double front = 0.0;
        int count = 0;
        for (const GasCell& c : ShockWave.Cells)
            if (c.Coord[0] < 0 && c.Coord[0] > -0.1) {
                front += c.Pressure;
                ++count;
            }
        front /= count;
        ASSERT_NEAR(-force, front * A, 0.01 * front * A) << "cycle " << i;
        // The force of this cycle moves the block in the next one.
        if (i < cycles - 1) impulse += -force * Time_Step;
    }
    EXPECT_NEAR(impulse, p0 * A * (cycles - 1) * Time_Step, 0.01 * impulse);
    double momentum[3] = {0, 0, 0};
    for (const BlockNode* n : Node_Vector)
        for (int a = 0; a < 3; ++a) momentum[a] += n->Mass() * n->Velocity()[a];
    EXPECT_NEAR(momentum[0], impulse, 0.01 * impulse);
    EXPECT_NEAR(momentum[1], 0.0, 1e-9 * impulse);
    EXPECT_NEAR(momentum[2], 0.0, 1e-9 * impulse);
    EXPECT_GT(momentum[0], 0.0) << "the block moves away from the gas";
}

// A stream at +100 m/s against the face of a block at x = 1: the cells the block covers reflect
// it like a wall, the gas at the face reaches the exact wall pressure (the Riemann problem of
// the stream and its mirror image), the reflected shock runs at the exact speed, and the force
// on the face is that pressure times its area.
TEST_F(GasCoupling, ShockReflectsFromABlockFace) {
    const double gama = 4.0 / 3.0;
    const Primitive stream{1.03, 100.0, 101000.0};
    ExactRiemann exact{stream, {stream.rho, -100.0, stream.p}, gama};
    exact.Solve();
    const double wallPressure = exact.pStar;
    const double shockSpeed = -exact.ShockSpeed(stream, -1);  // away from the face
    EXPECT_NEAR(wallPressure, 144733.0, 0.0005 * 144733.0);

    const int n = 400, blockCells = 8;
    const double h = 1.0 / n;
    auto mesh = physmesh::Box(1, 1, 1, blockCells * h);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    for (BlockNode* node : Node_Vector) node->Coord()[0] = node->Coord0[0] += 1.0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) Elem_Renew_Centroid_And_Faces(e);
    ResetElemCellKernel();
    const double lengths[3] = {(n + blockCells) * h, blockCells * h, blockCells * h};
    // Two cells of 4 h across the block's 8 h.
    const double origin[3] = {0.5 * h, 2.0 * h, 2.0 * h};
    const int32_t counts[3] = {n + blockCells, 2, 2};
    Grid(3, lengths, counts, origin);
    ShockWave_Settings.SK_Gama = gama;
    Uniform(stream.p, stream.rho, stream.u);
    ASSERT_EQ(InheritSolidFromSolidElem(), 0);
    EXPECT_EQ(Solid_Count(), blockCells * 2 * 2);
    ShockWave_Renew_Solid_Coupling(ShockWave);
    ASSERT_FALSE(ShockWave.BlockLinks.empty());

    ShockWave.TimeStep = 1e-6;
    for (int i = 0; i < 1000; ++i) ShockWave_Step(ShockWave);
    // Row j = k = 0 along x.
    double plateau = 0.0, front = -1.0;
    int plateauCells = 0;
    const double mid = 0.5 * (stream.p + wallPressure);
    for (int i = n - 1; i >= 0; --i) {
        const GasCell& cell = ShockWave.Cells[i];
        const double x = 1.0 - cell.Coord[0];
        if (x > 0.05 && x < 0.25) {
            plateau += cell.Pressure;
            ++plateauCells;
        }
        if (front < 0 && cell.Pressure < mid) {
            const GasCell& before = ShockWave.Cells[i + 1];
            front = (1.0 - before.Coord[0]) + h * (before.Pressure - mid) / (before.Pressure - cell.Pressure);
        }
    }
    plateau /= plateauCells;
    EXPECT_NEAR(plateau, wallPressure, 0.005 * wallPressure);
    EXPECT_NEAR(front, shockSpeed * 1e-3, 0.01 * shockSpeed * 1e-3);

    Clear_Node_Forces();
    ShockWave_Couple_Solids(ShockWave);
    double force = 0.0;
    for (const BlockNode* node : Node_Vector) force += node->InternalForce()[0];
    const double area = blockCells * h * blockCells * h;
    // Along the face's outward normal (-x) in the internal force sum: a push along +x.
    EXPECT_NEAR(-force, wallPressure * area, 0.01 * wallPressure * area);
}

// Particles: the one-sided case by hand (one cell at +x presses 4 pi r^2 p along +x, two
// opposite cells cancel), then the links a sphere finds on a grid whose centres are exact in
// binary: the cells next to the cells strictly inside it; a uniform gas gives no net force, and
// the gas on the +x side alone gives (a / m) p (1 + 4 / sqrt 2) along +x from its 18 links.
TEST_F(GasCoupling, ParticlesTakeThePressureOfTheirLinkedCells) {
    const double lengths[3] = {1.0, 1.0, 1.0}, origin[3] = {0.0, 0.0, 0.0};
    const int32_t counts[3] = {8, 8, 8};
    Grid(3, lengths, counts, origin);  // centres k / 8
    Uniform(1e5, 1.0);
    const double centre[3] = {0.5, 0.5, 0.5};
    Ball_SingleCreat(1, 2, 0.1, centre);
    ASSERT_EQ(Balls.size(), 1u);
    Ball& b = Balls[0];
    auto cell = [](int i, int j, int k) { return static_cast<int32_t>(ShockWave.Index(i, j, k)); };
    const double expected = 12566.370614359173;
    using Links = std::vector<ParticleGasLink>;
    ShockWave.ParticleLinks.assign(1, Links{{0, cell(5, 4, 4)}});
    b.InternalForce[0] = b.InternalForce[1] = b.InternalForce[2] = 0.0;
    ShockWave_Couple_Solids(ShockWave);
    EXPECT_NEAR(b.InternalForce[0], expected, 1e-9 * expected);
    EXPECT_EQ(b.InternalForce[1], 0.0);
    ShockWave.ParticleLinks.assign(1, Links{{0, cell(5, 4, 4)}, {0, cell(3, 4, 4)}});
    b.InternalForce[0] = 0.0;
    ShockWave_Couple_Solids(ShockWave);
    EXPECT_NEAR(b.InternalForce[0], 0.0, 1e-9 * expected);

    // Radius 0.126: the centre cell and its six face neighbours (at 0.125) lie strictly inside;
    // a radius of exactly 0.125 would leave the neighbours out (and mark them solid: no links).
    b.Rad = 0.126;
    DEM_Cell_Mapping();
    ASSERT_EQ(InheritSolidFromSolidElem(), 0);
    EXPECT_EQ(Solid_Count(), 7);
    ShockWave_Renew_Solid_Coupling(ShockWave);
    ASSERT_EQ(ShockWave.ParticleLinks.size(), 1u);
    EXPECT_EQ(ShockWave.ParticleLinks[0].size(), 18u);  // 6 two cells out, 12 on the diagonals
    b.InternalForce[0] = b.InternalForce[1] = b.InternalForce[2] = 0.0;
    ShockWave_Couple_Solids(ShockWave);
    const double a = 4.0 * Pi * b.Rad * b.Rad, p = 1e5;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.InternalForce[k], 0.0, 1e-9 * a * p) << k;
    for (GasCell& c : ShockWave.Cells)
        if (c.Solid == 0 && c.Coord[0] < 0.5 + 1e-9) c.Pressure = 0.0;
    b.InternalForce[0] = b.InternalForce[1] = b.InternalForce[2] = 0.0;
    ShockWave_Couple_Solids(ShockWave);
    EXPECT_NEAR(b.InternalForce[0], a / 18.0 * p * (1.0 + 4.0 / std::sqrt(2.0)), 1e-9 * a * p);
    EXPECT_NEAR(b.InternalForce[1], 0.0, 1e-9 * a * p);
    EXPECT_NEAR(b.InternalForce[2], 0.0, 1e-9 * a * p);

    // A particle switched off, or made after the last rebuild, gets nothing.
    b.Model = 0;
    b.InternalForce[0] = 0.0;
    ShockWave_Couple_Solids(ShockWave);
    EXPECT_EQ(b.InternalForce[0], 0.0);
    b.Model = 1;
    const double other[3] = {0.2, 0.2, 0.2};
    Ball_SingleCreat(1, 2, 0.1, other);
    Balls[1].InternalForce[0] = 0.0;
    ShockWave_Couple_Solids(ShockWave);
    EXPECT_EQ(Balls[1].InternalForce[0], 0.0);
}

// Two spheres in gas at rest at p, each centred on a cell: the pressure on a closed surface sums
// to zero. The second one alone is then read back from a particle file, which replaces the store
// (it is now particle 0): the next cycle links it to its own cells, so it still gets no net force
// rather than the pull of the first one's cells (4 pi r^2 p along -x).
TEST_F(GasCoupling, AReplacedParticleStoreIsLinkedAgainBeforeTheNextCycle) {
    Work_Path = ::testing::TempDir();
    const double lengths[3] = {1.0, 0.5, 0.5}, origin[3] = {0.03125, 0.03125, 0.03125};
    const int32_t counts[3] = {16, 8, 8};
    Grid(3, lengths, counts, origin);  // centres (k + 0.5) / 16
    SetBoundCondition(1, 1, 1, 1, 1, 1);
    const double p = 1e5, r = 0.07;  // the six face neighbours of the centre cell lie inside
    Uniform(p, 1.2);
    const double first[3] = {0.28125, 0.28125, 0.28125}, second[3] = {0.71875, 0.28125, 0.28125};
    Ball_SingleCreat(1, 2, r, first);
    Ball_SingleCreat(1, 2, r, second);
    ASSERT_EQ(Balls.size(), 2u);
    // Held particles of some material: only the gas force is looked at.
    const auto hold = [] {
        for (Ball& b : Balls) {
            b.Mass = 1.0;
            b.Kn = b.Kt = 1e6;
            b.LocalDamp = 0.0;
            b.IfFixVel[0] = b.IfFixVel[1] = b.IfFixVel[2] = 1;
        }
        DEM_Cell_Mapping();
    };
    hold();
    ASSERT_EQ(InheritSolidFromSolidElem(), 0);
    ASSERT_EQ(Solid_Count(), 14);
    Time_Step = 1e-7;
    Auto_Cal_TimeStep = 0;
    const double a = 4.0 * Pi * r * r;
    testing::internal::CaptureStdout();
    ASSERT_EQ(step(1), 0);
    for (const Ball& b : Balls)
        for (int k = 0; k < 3; ++k) ASSERT_NEAR(b.InternalForce[k], 0.0, 1e-9 * a * p) << k;

    const std::string path = ::testing::TempDir() + "gas_second_ball.dat";
    const double x[2] = {0.5, 1.0}, yz[2] = {0.0, 1.0};
    Ball_Export_Particles(x, yz, yz, path.c_str());
    ASSERT_EQ(BallImportFromFile(path.c_str(), 1), 0);
    ASSERT_EQ(Balls.size(), 1u);
    ASSERT_EQ(Balls[0].Centroid[0], second[0]);
    hold();
    ASSERT_EQ(step(1), 0);
    testing::internal::GetCapturedStdout();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Balls[0].InternalForce[k], 0.0, 1e-9 * a * p) << k;
    ASSERT_EQ(ShockWave.ParticleLinks.size(), 1u);
    EXPECT_EQ(ShockWave.ParticleLinks[0].size(), 18u);
    for (const ParticleGasLink& l : ShockWave.ParticleLinks[0])
        EXPECT_LT(Distance3(ShockWave.Cells[static_cast<std::size_t>(l.CellIndex)].Coord, second), 2.0 * r);
    std::remove(path.c_str());
}

// A blast drives three spheres that move about a cell width between a save and the end, and a
// fourth made after the links were built. A restore in the same run (which replaces the particle
// store with the file's), then the same cycles, gives the particles and the gas bit for bit as
// the run that was saved and went on.
TEST_F(GasCoupling, ParticlesInABlastContinueAfterARestoreAsIfNeverSaved) {
    Work_Path = ::testing::TempDir();
    const double lengths[3] = {0.75, 0.375, 0.375}, origin[3] = {0.015625, 0.015625, 0.015625};
    const int32_t counts[3] = {24, 12, 12};
    Grid(3, lengths, counts, origin);
    SetBoundCondition(1, 1, 1, 1, 1, 1);
    Uniform(1e5, 1.2);
    const double rest[3] = {0, 0, 0}, blast[3] = {0.1, 0.1875, 0.1875};
    InitCondBySphere(5e6, 10.0, rest, blast, 0.08);
    for (double x : {0.3, 0.4, 0.5}) {
        const double c[3] = {x, 0.18, 0.19};
        Ball_SingleCreat(1, 2, 0.035, c);
    }
    Ball_Set_Prop(2500.0, 1e8, 0.25, 1e20, 1e20, 30.0, 0.0, 0.0, -1000000, 1000000);
    for (Ball& b : Balls) b.Velocity[0] = 100.0;
    DEM_Cell_Mapping();
    ASSERT_EQ(InheritSolidFromSolidElem(), 0);
    Time_Step = 1e-5;
    Auto_Cal_TimeStep = 0;
    const auto snapshot = [] {
        std::vector<double> v;
        for (const Ball& b : Balls)
            for (int a = 0; a < 3; ++a) v.insert(v.end(), {b.Centroid[a], b.Velocity[a], b.InternalForce[a]});
        for (const GasCell& c : ShockWave.Cells) v.insert(v.end(), {c.Pressure, c.Density, double(c.Solid)});
        return v;
    };
    const std::string path = ::testing::TempDir() + "gas_particles.sav";
    testing::internal::CaptureStdout();
    ASSERT_EQ(step(10), 0);
    // One more made after the links were built: it has none, after the restore as well.
    const double late[3] = {0.6, 0.18, 0.19};
    Ball_SingleCreat(2, 2, 0.035, late);
    Ball_Set_Prop(2500.0, 1e8, 0.25, 1e20, 1e20, 30.0, 0.0, 0.0, 2, 2);
    DEM_Cell_Mapping();
    ASSERT_EQ(step(15), 0);
    const std::vector<double> start = snapshot();
    ASSERT_EQ(save(path.c_str()), 0);
    ASSERT_EQ(step(30), 0);
    const std::vector<double> straight = snapshot();
    ASSERT_EQ(restore(path.c_str()), 0) << State_File_Error();
    ASSERT_EQ(snapshot(), start);
    ASSERT_EQ(step(30), 0);
    testing::internal::GetCapturedStdout();
    std::remove(path.c_str());
    EXPECT_GT(Balls[0].Centroid[0] - 0.3, 0.03) << "the spheres move about a cell";
    const std::vector<double> again = snapshot();
    ASSERT_EQ(again.size(), straight.size());
    for (std::size_t i = 0; i < again.size(); ++i) ASSERT_EQ(again[i], straight[i]) << i;
}

// The kernel's own cycles with a block beside a ball of gas at 1e7 Pa: the run preparation links
// the block, the gas step comes last in every cycle, the blast pushes the block away (+x) and the
// progress line carries the gas residual.
TEST_F(GasCoupling, CoupledRunPushesTheBlockAwayFromTheBlast) {
    Work_Path = ::testing::TempDir();
    auto mesh = physmesh::Box(1, 1, 1, 0.2);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    for (BlockElement* e : Elem_Vector) {
        e->Cohesion = e->Tension = 1e9;
        e->FrictionAngle = 30.0;
        e->DilationAngle = 0.0;
    }
    ResetElemCellKernel();
    const double lengths[3] = {1.0, 0.6, 0.6}, origin[3] = {-0.575, -0.175, -0.175};
    const int32_t counts[3] = {20, 12, 12};
    Grid(3, lengths, counts, origin);
    SetBoundCondition(0, 0, 0, 0, 0, 0);
    Uniform(1e5, 1.2);
    const double rest[3] = {0, 0, 0}, centre[3] = {-0.3, 0.1, 0.1};
    InitCondBySphere(1e7, 10.0, rest, centre, 0.15);
    ASSERT_EQ(InheritSolidFromSolidElem(), 0);
    ASSERT_EQ(Solid_Count(), 4 * 4 * 4);
    Time_Step = 1e-6;
    Auto_Cal_TimeStep = 0;
    testing::internal::CaptureStdout();
    const int result = step(400);
    const std::string printed = testing::internal::GetCapturedStdout() + host.Output();
    ASSERT_EQ(result, 0) << printed;
    ASSERT_FALSE(ShockWave.BlockLinks.empty()) << "the run preparation links the block";
    double momentum[3] = {0, 0, 0};
    for (const BlockNode* n : Node_Vector)
        for (int a = 0; a < 3; ++a) momentum[a] += n->Mass() * n->Velocity()[a];
    EXPECT_GT(momentum[0], 0.0);
    EXPECT_LT(std::fabs(momentum[1]), 0.1 * momentum[0]);
    EXPECT_LT(std::fabs(momentum[2]), 0.1 * momentum[0]);
    EXPECT_NE(printed.find("UnbalRatio of shock wave = "), std::string::npos);
    EXPECT_NE(Cal_Converge_State, -1);
}

// A held cube of side 0.2 in gas at rest at p, run by the kernel's cycles with the grid set up
// in three orders: before the first cycle, after five cycles without gas, and before the first
// cycle with the gas switched on only after five. In each the face x = 0 carries p A along +x
// (the internal force the motion subtracts), the six faces sum to zero, and the gas stays at rest.
enum class GasOrder { GridFirst, CyclesFirst, SwitchedOnLater };

class GasLateSetUp : public GasCoupling, public testing::WithParamInterface<GasOrder> {};

TEST_P(GasLateSetUp, TheGridPressesOnTheBlockAsOneSetUpBeforeTheFirstCycle) {
    Work_Path = ::testing::TempDir();
    const GasOrder order = GetParam();
    auto mesh = physmesh::Box(1, 1, 1, 0.2);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    for (BlockElement* e : Elem_Vector) {
        e->Cohesion = e->Tension = 1e9;
        e->FrictionAngle = 30.0;
        e->DilationAngle = 0.0;
    }
    for (int64_t n = 1; n <= static_cast<int64_t>(Node_Vector.size()); ++n)
        for (int32_t c = 1; c <= 3; ++c) ASSERT_EQ(SetNodeValue(n, "IfFixVel", c, 1.0), 0);
    ResetElemCellKernel();
    Time_Step = 1e-6;
    Auto_Cal_TimeStep = 0;
    testing::internal::CaptureStdout();
    int result = 0;
    if (order == GasOrder::CyclesFirst) result |= step(5);
    if (order == GasOrder::SwitchedOnLater) ShockWave_Settings.SK_IfCal = 0;
    const double lengths[3] = {0.4, 0.4, 0.4}, origin[3] = {-0.09, -0.09, -0.09};
    const int32_t counts[3] = {20, 20, 20};
    result |= GenerateGrid(3, lengths, counts, origin);
    SetBoundCondition(1, 1, 1, 1, 1, 1);
    const double p = 1e5, A = 0.2 * 0.2;
    Uniform(p, 1.2);
    result |= InheritSolidFromSolidElem();
    if (order == GasOrder::SwitchedOnLater) {
        result |= step(5);
        ShockWave_Settings.SK_IfCal = 1;
    }
    result |= step(3);
    const std::string printed = testing::internal::GetCapturedStdout() + host.Output();
    ASSERT_EQ(result, 0) << printed;
    double face = 0.0, sum[3] = {0, 0, 0};
    for (const BlockNode* n : Node_Vector) {
        if (std::fabs(n->Coord()[0]) < 1e-12) face += n->InternalForce()[0];
        for (int a = 0; a < 3; ++a) sum[a] += n->InternalForce()[a];
    }
    EXPECT_NEAR(face, -p * A, 1e-9 * p * A);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(sum[a], 0.0, 1e-9 * p * A) << "axis " << a;
    for (const GasCell& c : ShockWave.Cells)
        if (c.Solid == 0) ASSERT_EQ(c.Pressure, p);
}

std::string Order_Name(const testing::TestParamInfo<GasOrder>& info) {
    static const char* const names[] = {"GridFirst", "CyclesFirst", "SwitchedOnLater"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Orders, GasLateSetUp,
                         testing::Values(GasOrder::GridFirst, GasOrder::CyclesFirst,
                                         GasOrder::SwitchedOnLater),
                         Order_Name);

// A step far above the gas's CFL limit: the gas residual stops being a number, the divergence
// text is shown once and the run stops after that cycle.
TEST_F(GasCoupling, AForcedLargeStepStopsTheRunWithTheDivergenceText) {
    Work_Path = ::testing::TempDir();
    const double lengths[3] = {1.0, 1.0, 0.0}, origin[3] = {0.025, 0.025, 0.0};
    const int32_t counts[3] = {20, 20, 0};
    Grid(2, lengths, counts, origin);
    Uniform(1e5, 1.2);
    const double rest[3] = {0, 0, 0}, centre[3] = {0.5, 0.5, 0.0};
    InitCondBySphere(1e7, 10.0, rest, centre, 0.15);
    Time_Step = 1e-3;
    Auto_Cal_TimeStep = 0;
    host.ClearRecords();
    testing::internal::CaptureStdout();
    step(1000);
    testing::internal::GetCapturedStdout();
    EXPECT_LT(Iter_Now, 1000);
    EXPECT_EQ(Cal_Converge_State, -1);
    EXPECT_FALSE(std::isfinite(ShockWave.UnbalRatio) && ShockWave.UnbalRatio <= 1e30);
    const auto boxes = host.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Out of convergence. Please check time step, material property, et al.\r\n");
    EXPECT_EQ(host.Output().find("hold no gas"), std::string::npos) << "every cell has gas";
}

// A grid whose cells were never given a state is empty: the first cycle diverges, and the run
// says which cells hold no gas and how to give them a state.
TEST_F(GasCoupling, AGridWithoutAnInitialStateNamesItsEmptyCells) {
    Work_Path = ::testing::TempDir();
    const double lengths[3] = {1.0, 1.0, 0.0}, origin[3] = {0.05, 0.05, 0.0};
    const int32_t counts[3] = {10, 10, 0};
    Grid(2, lengths, counts, origin);
    const double corner[2] = {-1, 0.1};
    ASSERT_EQ(SetSolidByByCoord(1, corner, corner, corner), 0);  // cell 1 solid, not empty
    Time_Step = 1e-6;
    Auto_Cal_TimeStep = 0;
    host.ClearRecords();
    testing::internal::CaptureStdout();
    step(5);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Cal_Converge_State, -1);
    EXPECT_EQ(Iter_Now, 1);
    EXPECT_NE(host.Output().find("Error. 99 gas cells hold no gas (density 0), the first of them cell 2 at "
                                 "(0.15, 0.05, 0); give every gas cell its initial state (InitCondByCoord or "
                                 "another InitCondBy function) before the run."),
              std::string::npos)
        << host.Output();
    ASSERT_EQ(host.Messages().size(), 1u);
}

}  // namespace
