// The explosion-gas solver against gas dynamics: Sod's shock tube against the exact Riemann
// solution (in each direction, converging with the cell size), a gas stream reflected from a wall
// against the exact reflected shock, conservation in a closed box, symmetry of a centred blast,
// constant-volume ignition and the CFL step.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "block_mesh.h"
#include "exact_riemann.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/solver/solve_drivers.h"
#include "kernel/solver/state_files.h"
#include "kernel/state_file_check.h"

namespace {

using gasexact::ExactRiemann;
using gasexact::Primitive;

// ---- Fixture: a fresh kernel with the gas solver in its load state ----

class GasDynamics : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        ResetSettingsToLoad();
        ShockWave_Reset();
        physmesh::Use_Test_Threads();
    }
    void TearDown() override {
        ShockWave_Reset();
        ResetSettingsToLoad();
        FreshKernel::TearDown();
    }
    // A grid of counts (nx, ny, nz) over the lengths, dimension 2 when nz is 0.
    void Grid(int32_t nx, int32_t ny, int32_t nz, double lx, double ly, double lz, const double origin[3]) {
        const double lengths[3] = {lx, ly, lz};
        const int32_t counts[3] = {nx, ny, nz};
        ASSERT_EQ(GenerateGrid(nz == 0 ? 2 : 3, lengths, counts, origin), 0);
    }
    // Sets every cell by its centre: density, velocity, pressure (gamma of the settings).
    static void Fill(const std::function<Primitive(const double* x, int axis)>& state, int axis = 0) {
        const double gama = ShockWave_Settings.SK_Gama;
        for (GasCell& c : ShockWave.Cells) {
            const Primitive s = state(c.Coord, axis);
            double v[3] = {0, 0, 0};
            v[axis] = s.u;
            Set_Cell(c, s.rho, v, s.p, gama);
        }
    }
    static void Set_Cell(GasCell& c, double rho, const double v[3], double p, double gama) {
        c.Density = ShockWave.Cons_Of(c, 0) = rho;
        for (int a = 0; a < 3; ++a) {
            c.Velocity[a] = v[a];
            c.Mom[a] = ShockWave.Cons_Of(c, 1 + a) = rho * v[a];
        }
        c.Pressure = c.PresOld = p;
        c.Energy = ShockWave.Cons_Of(c, 4) =
            p / (gama - 1.0) + 0.5 * rho * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
    static void Run(int steps, double dt) {
        ShockWave.TimeStep = dt;
        for (int n = 0; n < steps; ++n) ShockWave_Step(ShockWave);
    }
    static double Sum(int component) {
        double s = 0.0;
        for (const GasCell& c : ShockWave.Cells) s += ShockWave.Cons_Of(c, component);
        return s;
    }
};

// Sod's tube along one axis of an elongated grid: the L1 error of density against the exact
// solution at t = 0.2, and the star state in its plateaus.
struct SodResult {
    double l1 = 0.0;
    std::vector<double> density;  // along the tube axis, first row
    double pStar = 0.0, uStar = 0.0, rhoStarL = 0.0, rhoStarR = 0.0;
};

TEST_F(GasDynamics, SodShockTubeInEveryDirectionConverges) {
    ShockWave_Settings.SK_Gama = 1.4;
    const Primitive left{1.0, 0.0, 1.0}, right{0.125, 0.0, 0.1};
    ExactRiemann exact{left, right, 1.4};
    exact.Solve();
    EXPECT_NEAR(exact.pStar, 0.30313, 1e-5);
    EXPECT_NEAR(exact.uStar, 0.92745, 1e-5);
    EXPECT_NEAR(exact.StarDensity(left), 0.42632, 1e-5);
    EXPECT_NEAR(exact.StarDensity(right), 0.26557, 1e-5);

    // Tube of n cells along `axis` (0, 1, or 2 in 3-D), 4 cells across.
    auto sod = [&](int n, int axis) {
        int32_t counts[3] = {4, 4, axis == 2 ? 4 : 0};
        double lengths[3] = {0.04, 0.04, 0.04};
        counts[axis] = n;
        lengths[axis] = 1.0;
        const double h = 1.0 / n;
        double origin[3] = {0.02 / 4 * 0 + 0.005, 0.005, 0.005};
        origin[axis] = 0.5 * h;
        ShockWave_Reset();
        ShockWave_Settings.SK_Gama = 1.4;
        Grid(counts[0], counts[1], counts[2], lengths[0], lengths[1], lengths[2], origin);
        Fill([&](const double* x, int a) { return x[a] < 0.5 ? left : right; }, axis);
        const int steps = 200 * n / 200;
        Run(steps, 0.2 / steps);
        SodResult r;
        const int64_t stride = axis == 0 ? 1 : (axis == 1 ? 4 : 16);
        for (int i = 0; i < n; ++i) {
            const GasCell& c = ShockWave.Cells[i * stride];
            const double xi = (c.Coord[axis] - 0.5) / 0.2;
            const Primitive e = exact.Sample(xi);
            r.l1 += std::fabs(c.Density - e.rho) * h;
            r.density.push_back(c.Density);
            // Plateaus: between the contact and the shock (x 0.75 .. 0.82), and between the fan and
            // the contact (x 0.55 .. 0.63).
            const double x = c.Coord[axis];
            if (x > 0.6 && x < 0.62) {
                r.pStar = c.Pressure;
                r.uStar = c.Velocity[axis];
                r.rhoStarL = c.Density;
            }
            if (x > 0.77 && x < 0.79) r.rhoStarR = c.Density;
        }
        return r;
    };
    const SodResult x200 = sod(200, 0), x400 = sod(400, 0);
    EXPECT_LT(x200.l1, 6e-3);
    EXPECT_LT(x400.l1, 0.75 * x200.l1);
    EXPECT_NEAR(x400.pStar, exact.pStar, 0.01 * exact.pStar);
    EXPECT_NEAR(x400.uStar, exact.uStar, 0.01 * exact.uStar);
    EXPECT_NEAR(x400.rhoStarL, exact.StarDensity(left), 0.01 * exact.StarDensity(left));
    EXPECT_NEAR(x400.rhoStarR, exact.StarDensity(right), 0.02 * exact.StarDensity(right));
    // Along y, and along z in 3-D (and x in 3-D): the same profile to rounding.
    for (int axis : {1, 2}) {
        const SodResult other = sod(200, axis);
        ASSERT_EQ(other.density.size(), x200.density.size());
        for (std::size_t i = 0; i < other.density.size(); ++i)
            EXPECT_NEAR(other.density[i], x200.density[i], 1e-12) << "axis " << axis << ", cell " << i;
    }
}

// A stream at -100 m/s against a reflecting wall: the gas stops behind a reflected shock whose
// pressure and speed follow from the Riemann problem of the stream and its mirror image.
TEST_F(GasDynamics, StreamReflectedFromAWall) {
    const double gama = 4.0 / 3.0;
    const Primitive stream{1.03, -100.0, 101000.0};
    ExactRiemann exact{{stream.rho, 100.0, stream.p}, stream, gama};
    exact.Solve();
    const double wallPressure = exact.pStar;
    EXPECT_NEAR(wallPressure, 144733.0, 0.0005 * 144733.0);
    EXPECT_NEAR(exact.uStar, 0.0, 1e-9);
    const double shockSpeed = exact.ShockSpeed(stream, +1);  // away from the wall
    EXPECT_NEAR(shockSpeed * 1e-3, 0.3246, 0.001);

    // Cases: the x-min edge reflecting; a column of solid cells inside the grid; that column on
    // the grid edge (open edge code, so only the solid cells reflect).
    struct Case {
        const char* name;
        int solidCells;  // first cells along x made solid
        int32_t edge;    // x-min code
    };
    const int n = 400, solid = 40;
    const double h = 1.0 / n;
    for (const Case& c :
         {Case{"edge wall", 0, 1}, Case{"interior column", solid, 0}, Case{"column on the edge", solid, 1}}) {
        ShockWave_Reset();
        ShockWave_Settings.SK_Gama = gama;
        const double origin[3] = {0.5 * h, 0.5 * h, 0.0};
        // 1 m of gas beyond the solid cells.
        Grid(n + c.solidCells, 2, 0, (n + c.solidCells) * h, 2 * h, 0.0, origin);
        SetBoundCondition(c.edge, 0, 0, 0, 0, 0);
        Fill([&](const double*, int) { return stream; });
        for (GasCell& cell : ShockWave.Cells)
            if (cell.Coord[0] < c.solidCells * h) {
                cell.Solid = 1;
                for (int q = 0; q < Gas_Components; ++q) ShockWave.Cons_Of(cell, q) = 0.0;
                cell.Density = cell.Pressure = 0.0;
            }
        Run(1000, 1e-6);
        const double wall = c.solidCells * h;
        // The wall pressure in the gas at rest behind the shock, and where the pressure crosses
        // the middle between the stream's and the wall's.
        double plateau = 0.0, front = -1.0;
        int plateauCells = 0;
        for (int i = c.solidCells; i < n + c.solidCells; ++i) {
            const GasCell& cell = ShockWave.Cells[i];
            const double x = cell.Coord[0] - wall;
            if (x > 0.05 && x < 0.25) {
                plateau += cell.Pressure;
                ++plateauCells;
            }
            const double mid = 0.5 * (stream.p + wallPressure);
            if (front < 0 && cell.Pressure < mid) {
                const GasCell& before = ShockWave.Cells[i - 1];
                front =
                    before.Coord[0] - wall + h * (before.Pressure - mid) / (before.Pressure - cell.Pressure);
            }
        }
        plateau /= plateauCells;
        EXPECT_NEAR(plateau, wallPressure, 0.005 * wallPressure) << c.name;
        EXPECT_NEAR(front, shockSpeed * 1e-3, 0.01 * shockSpeed * 1e-3) << c.name;
        // The solid cells never moved.
        for (int i = 0; i < c.solidCells; ++i) EXPECT_EQ(ShockWave.Cons[0][i], 0.0) << c.name;
    }
}

// A weak Gaussian pressure pulse at rest in air splits into two halves that run at the sound
// speed c = sqrt(gamma p / rho), each carrying the velocity dp / (rho c) of a simple acoustic wave.
TEST_F(GasDynamics, AWeakPulseRunsAtTheSoundSpeedWithTheAcousticImpedance) {
    const double gama = 1.4, rho0 = 1.2, p0 = 1e5, c = std::sqrt(gama * p0 / rho0);
    const double dp = 1e-3 * p0, sigma = 0.05, x0 = 1.0, h = 0.005;
    const int n = 400;
    const double origin[3] = {0.5 * h, 0.005, 0};
    for (int axis : {0, 1}) {
        SCOPED_TRACE(axis);
        ShockWave_Reset();
        ShockWave_Settings.SK_Gama = gama;
        if (axis == 0)
            Grid(n, 1, 0, n * h, 0.01, 0.0, origin);
        else
            Grid(1, n, 0, 0.01, n * h, 0.0, std::array<double, 3>{0.005, 0.5 * h, 0}.data());
        Fill(
            [&](const double* x, int a) {
                const double g = std::exp(-0.5 * (x[a] - x0) * (x[a] - x0) / (sigma * sigma));
                return Primitive{rho0 + dp * g / (c * c), 0.0, p0 + dp * g};
            },
            axis);
        const double t = 1.5e-3, dt = 0.4 * h / c;
        const int steps = static_cast<int>(std::ceil(t / dt));
        Run(steps, t / steps);
        // Centroid and peak of the pressure excess in each half.
        double mass[2] = {}, moment[2] = {}, peak[2] = {}, peakU[2] = {};
        for (const GasCell& cell : ShockWave.Cells) {
            const double x = cell.Coord[axis], e = cell.Pressure - p0;
            const int side = x > x0 ? 1 : 0;
            mass[side] += e;
            moment[side] += e * x;
            if (e > peak[side]) {
                peak[side] = e;
                peakU[side] = cell.Velocity[axis];
            }
        }
        EXPECT_NEAR(moment[1] / mass[1], x0 + c * t, 0.002 * c * t);
        EXPECT_NEAR(moment[0] / mass[0], x0 - c * t, 0.002 * c * t);
        EXPECT_NEAR(mass[1], 0.5 * dp * sigma * std::sqrt(2.0 * std::acos(-1.0)) / h, 0.005 * mass[1]);
        EXPECT_NEAR(peakU[1], peak[1] / (rho0 * c), 0.01 * peak[1] / (rho0 * c));
        EXPECT_NEAR(peakU[0], -peak[0] / (rho0 * c), 0.01 * peak[0] / (rho0 * c));
    }
}

// A closed box keeps its mass and energy; a gas at rest stays at rest; a centred blast on a
// square grid stays symmetric about the diagonal.
TEST_F(GasDynamics, ClosedBoxConservesAndStaysSymmetric) {
    const double gama = 4.0 / 3.0;
    ShockWave_Settings.SK_Gama = gama;
    struct Case {
        const char* name;
        bool interiorSolid, edgeSolid, threeD;
    };
    for (const Case& c :
         {Case{"plain", false, false, false}, Case{"interior solids", true, false, false},
          Case{"solids on the edge", false, true, false}, Case{"3-D with solids", true, true, true}}) {
        ShockWave_Reset();
        ShockWave_Settings.SK_Gama = gama;
        const double origin[3] = {0.05, 0.05, 0.05};
        if (c.threeD)
            Grid(16, 16, 16, 1.6, 1.6, 1.6, origin);
        else
            Grid(40, 40, 0, 4.0, 4.0, 0.0, origin);
        SetBoundCondition(1, 1, 1, 1, 1, 1);
        Fill([&](const double* x, int) {
            const double r = std::hypot(x[0] - 1.05, x[1] - 1.05);
            return Primitive{r < 0.5 ? 10.0 : 1.0, 0.0, r < 0.5 ? 1e6 : 1e5};
        });
        for (GasCell& cell : ShockWave.Cells) {
            const bool interior =
                c.interiorSolid && std::fabs(cell.Coord[0] - 2.55) < 0.2 && cell.Coord[1] < 2.0;
            const bool edge = c.edgeSolid && cell.Coord[1] < 0.1;
            if (interior || edge) {
                cell.Solid = 1;
                for (int q = 0; q < Gas_Components; ++q) ShockWave.Cons_Of(cell, q) = 0.0;
                cell.Density = cell.Pressure = 0.0;
            }
        }
        const double mass = Sum(0), energy = Sum(4);
        Run(c.threeD ? 500 : 2000, 2e-5);
        EXPECT_NEAR(Sum(0), mass, 1e-12 * mass) << c.name;
        EXPECT_NEAR(Sum(4), energy, 1e-12 * energy) << c.name;
        double moving = 0.0;
        for (const GasCell& cell : ShockWave.Cells) moving = std::max(moving, std::fabs(cell.Velocity[0]));
        EXPECT_GT(moving, 1.0) << c.name << ": the blast should move the gas";
    }

    // At rest: nothing moves.
    ShockWave_Reset();
    ShockWave_Settings.SK_Gama = gama;
    const double origin[3] = {0, 0, 0};
    Grid(20, 20, 0, 1.0, 1.0, 0.0, origin);
    Fill([](const double*, int) { return Primitive{1.03, 0.0, 101000.0}; });
    Run(200, 1e-5);
    for (const GasCell& cell : ShockWave.Cells) {
        EXPECT_LT(std::fabs(cell.Velocity[0]) + std::fabs(cell.Velocity[1]), 1e-9);
        EXPECT_NEAR(cell.Pressure, 101000.0, 1e-6);
        EXPECT_EQ(cell.PresOld, cell.Pressure);
    }

    // A centred blast on a square grid: rho(i, j) = rho(j, i).
    ShockWave_Reset();
    ShockWave_Settings.SK_Gama = gama;
    const int n = 41;
    Grid(n, n, 0, 4.1, 4.1, 0.0, origin);
    SetBoundCondition(1, 1, 1, 1, 1, 1);
    Fill([](const double* x, int) {
        const double r = std::hypot(x[0] - 2.0, x[1] - 2.0);
        return Primitive{r < 0.6 ? 5.0 : 1.0, 0.0, r < 0.6 ? 5e5 : 1e5};
    });
    Run(300, 2e-5);
    double asymmetry = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            asymmetry = std::max(asymmetry, std::fabs(ShockWave.Cells[i + n * j].Density -
                                                      ShockWave.Cells[j + n * i].Density));
    EXPECT_LT(asymmetry, 1e-12);
}

TEST_F(GasDynamics, IgnitionCflStepAndLandauTransition) {
    const double gama = 4.0 / 3.0;
    ShockWave_Settings.SK_Gama = gama;
    ShockWave_Settings.SK_GasModel = 2;
    const double origin[3] = {0, 0, 0};
    for (double p : {2e5, 1e5}) {
        ShockWave_Reset();
        Grid(4, 4, 0, 0.04, 0.04, 0.0, origin);
        SetBoundCondition(1, 1, 1, 1, 1, 1);
        Fill([&](const double*, int) { return Primitive{1.0, 0.0, p}; });
        for (GasCell& c : ShockWave.Cells) c.GasType = 1.0;
        Run(1, 1e-6);
        const double temperature = p / ShockWave_Settings.SK_GasConst;
        for (const GasCell& c : ShockWave.Cells) {
            EXPECT_NEAR(c.Temp, temperature, 1e-9 * temperature);
            if (p > 1.5e5) {
                EXPECT_NEAR(temperature, 865.957, 1e-3);
                EXPECT_NEAR(c.Pressure, 373200.0, 1e-8 * 373200.0);
                EXPECT_EQ(c.GasType, 0.0);
            } else {
                EXPECT_NEAR(temperature, 432.98, 1e-2);
                EXPECT_NEAR(c.Pressure, 1e5, 1e-6);
                EXPECT_EQ(c.GasType, 1.0);
            }
        }
        // Burnt cells never ignite again.
        Run(1, 1e-6);
        if (p > 1.5e5) {
            for (const GasCell& c : ShockWave.Cells) EXPECT_NEAR(c.Pressure, 373200.0, 1e-8 * 373200.0);
        }
    }
    ShockWave_Settings.SK_GasModel = 1;

    // CFL: 0.5 dx / c for a gas at rest.
    ShockWave_Reset();
    Grid(10, 10, 0, 0.1, 0.1, 0.0, origin);
    Fill([](const double*, int) { return Primitive{1.03, 0.0, 101000.0}; });
    ShockWave_Cal_TimeStep(ShockWave);
    EXPECT_NEAR(ShockWave.TimeStep, 0.5 * 0.01 / std::sqrt(gama * 101000.0 / 1.03), 1e-15);
    EXPECT_NEAR(ShockWave.TimeStep, 1.382797e-5, 5e-12);  // the figure to its seven digits
    EXPECT_NEAR(ShockWave.Landau.TransPres, 308709516.26, 1e-2);
}

TEST_F(GasDynamics, SetUpRefusalsChangeNothing) {
    const double origin[3] = {0, 0, 0};
    Grid(5, 2, 0, 10, 4, 0, origin);
    ASSERT_EQ(ShockWave.Cells.size(), 10u);
    EXPECT_EQ(ShockWave.Cells[4].Coord[0], 8.0);
    EXPECT_EQ(ShockWave.Cells[5].Coord[1], 2.0);
    EXPECT_EQ(ShockWave.Faces[0].FaceFlux[0].size(), 12u);
    EXPECT_EQ(ShockWave.Faces[1].FaceFlux[0].size(), 15u);
    const double lengths[3] = {1, 1, 1};
    for (const auto& counts :
         std::vector<std::array<int32_t, 3>>{{0, 1, 1}, {-5, 1, 1}, {65536, 65536, 65536}})
        EXPECT_EQ(GenerateGrid(3, lengths, counts.data(), origin), -1);
    const double zero[3] = {0, 1, 1};
    const int32_t ones[3] = {1, 1, 1};
    EXPECT_EQ(GenerateGrid(3, zero, ones, origin), -1);
    EXPECT_EQ(ShockWave.Cells.size(), 10u);
    EXPECT_EQ(ShockWave.Dim, 2);
    EXPECT_EQ(SetBoundInfowCondition(0, 1, 1, 1, 1, 1, 1, nullptr, 0), -1);
    const double box[4] = {0, 1, 0, 1};
    EXPECT_EQ(SetBoundInfowCondition(1, 1, 1, 1, 1, 1, 2, box, 4), -1);
    EXPECT_TRUE(ShockWave.InflowBounds.empty());
    EXPECT_EQ(SetBoundInfowCondition(3, 1, 1, 1, 1, 1, 1, nullptr, 0), 3);
    EXPECT_EQ(ShockWave.InflowBounds.size(), 3u);
    EXPECT_EQ(ShockWave.InflowBounds[0].On, 0);
    const double pairs[3] = {1e5, 1.4, 1e6};
    EXPECT_EQ(SetGamaData(3, pairs, 3), -1);
    EXPECT_EQ(SetGamaData(4, pairs, 2), -1);
    EXPECT_EQ(ShockWave_Settings.SK_GamaMode, 1);
    const double table[4] = {1e5, 1.4, 1e6, 1.3};
    EXPECT_EQ(SetGamaData(3, table, 4), 0);
    EXPECT_NEAR(ShockWave_Get_Gama(5.5e5), 1.35, 1e-12);
    EXPECT_EQ(ShockWave_Get_Gama(1e4), 1.4);
    EXPECT_EQ(ShockWave_Get_Gama(2e6), 1.3);
    ShockWave_Settings.SK_GamaMode = 1;
}

// A gas grid in the kernel's cycle: save, restore, then N cycles give the state of N cycles
// straight on.
TEST_F(GasDynamics, StateDumpRoundTripContinuesBitForBit) {
    ShockWave_Settings.SK_Gama = 1.4;
    const double origin[3] = {0.005, 0.005, 0};
    Grid(100, 2, 0, 1.0, 0.02, 0.0, origin);
    Fill([](const double* x, int) {
        return x[0] < 0.5 ? Primitive{1.0, 0.0, 1.0} : Primitive{0.125, 0.0, 0.1};
    });
    Time_Step = 1e-3;
    Auto_Cal_TimeStep = 0;
    testing::internal::CaptureStdout();
    ASSERT_EQ(step(20), 0);
    const std::string path = ::testing::TempDir() + "gas_dump.sav";
    ASSERT_EQ(save(path.c_str()), 0);
    ASSERT_EQ(step(30), 0);
    std::vector<double> straight;
    for (const GasCell& c : ShockWave.Cells) straight.push_back(c.Density);
    ASSERT_EQ(restore(path.c_str()), 0);
    ASSERT_EQ(step(30), 0);
    testing::internal::GetCapturedStdout();
    for (std::size_t i = 0; i < straight.size(); ++i) ASSERT_EQ(ShockWave.Cells[i].Density, straight[i]) << i;
    std::remove(path.c_str());
}

// A ball of gas at 1e8 Pa in a closed box of still air, 3-D, run by the kernel's cycles on the
// automatic time step: the step keeps the sum of the three Courant numbers at 1 (TimeFactor 0.5
// times 2), the run stays finite, and the walls keep the mass and the energy to round-off.
TEST_F(GasDynamics, ThreeDimensionalBlastOnTheAutomaticStepStaysBoundedAndConserves) {
    const double origin[3] = {0.0125, 0.0125, 0.0125}, h = 0.025;
    Grid(24, 24, 24, 0.6, 0.6, 0.6, origin);
    SetBoundCondition(1, 1, 1, 1, 1, 1);
    const double gama = ShockWave_Settings.SK_Gama;
    Fill([](const double* x, int) {
        const double r = std::sqrt((x[0] - 0.3) * (x[0] - 0.3) + (x[1] - 0.3) * (x[1] - 0.3) +
                                   (x[2] - 0.3) * (x[2] - 0.3));
        return r < 0.08 ? Primitive{10.0, 0.0, 1e8} : Primitive{1.2, 0.0, 1e5};
    });
    const double mass = Sum(0), energy = Sum(4);
    Auto_Cal_TimeStep = 1;
    testing::internal::CaptureStdout();
    const int result = step(200);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Iter_Now, 200);
    EXPECT_NE(Cal_Converge_State, -1);
    const double fastest = std::sqrt(gama * 1e8 / 10.0);
    EXPECT_LE(Time_Step * 3.0 * fastest / h, 1.0 + 1e-12);
    for (const GasCell& c : ShockWave.Cells) {
        ASSERT_TRUE(std::isfinite(c.Pressure) && c.Pressure > 0.0) << c.Coord[0] << " " << c.Coord[1];
        ASSERT_LT(c.Pressure, 1e8);
    }
    EXPECT_NEAR(Sum(0), mass, 1e-12 * mass);
    EXPECT_NEAR(Sum(4), energy, 1e-12 * energy);
}

// A dense ball at 1e6 Pa in still air, centred on a cell of a closed square (cubic) box, run by
// the kernel's cycles on the automatic step. The step comes from the state at the start, where
// the ball's sound speed is barely above the air's; the shocked air behind the front soon moves
// and sounds faster, so the gas takes several steps within a cycle when its own CFL step asks
// for them. The run stays finite, the walls keep mass and energy to round-off, and the blast
// stays symmetric about the diagonal x = y.
TEST_F(GasDynamics, AWeakBlastOnTheAutomaticStepStaysBoundedConservesAndSymmetric) {
    for (const int dim : {2, 3}) {
        SCOPED_TRACE(dim);
        ShockWave_Reset();
        ShockWave_Settings.SK_Gama = 4.0 / 3.0;
        Iter_Now = 0;
        Time_Now = 0.0;
        const int32_t n = dim == 3 ? 24 : 80;
        const double length = dim == 3 ? 0.6 : 0.4, mid = length / 2, radius = dim == 3 ? 0.08 : 0.05;
        const double origin[3] = {0, 0, 0};
        Grid(n, n, dim == 3 ? n : 0, length, length, dim == 3 ? length : 0.0, origin);
        SetBoundCondition(1, 1, 1, 1, 1, 1);
        Fill([&](const double* x, int) {
            const double dz = dim == 3 ? x[2] - mid : 0.0;
            const double r = std::sqrt((x[0] - mid) * (x[0] - mid) + (x[1] - mid) * (x[1] - mid) + dz * dz);
            return r < radius ? Primitive{10.0, 0.0, 1e6} : Primitive{1.2, 0.0, 1e5};
        });
        const double mass = Sum(0), energy = Sum(4);
        Auto_Cal_TimeStep = 1;
        testing::internal::CaptureStdout();
        const int result = step(200);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(result, 0);
        EXPECT_EQ(Iter_Now, 200);
        EXPECT_NE(Cal_Converge_State, -1);
        double peak = 0.0;
        for (const GasCell& c : ShockWave.Cells) {
            ASSERT_TRUE(std::isfinite(c.Pressure) && c.Pressure > 0.0) << c.Coord[0] << " " << c.Coord[1];
            peak = std::max(peak, c.Pressure);
        }
        EXPECT_LT(peak, 1e6);
        EXPECT_NEAR(Sum(0), mass, 1e-12 * mass);
        EXPECT_NEAR(Sum(4), energy, 1e-12 * energy);
        const int32_t layers = dim == 3 ? n : 1;
        double asymmetry = 0.0;
        for (int32_t k = 0; k < layers; ++k)
            for (int32_t j = 0; j < n; ++j)
                for (int32_t i = 0; i < n; ++i)
                    asymmetry =
                        std::max(asymmetry, std::fabs(ShockWave.Cells[ShockWave.Index(i, j, k)].Pressure -
                                                      ShockWave.Cells[ShockWave.Index(j, i, k)].Pressure));
        EXPECT_LT(asymmetry, 1e-9 * 1e6);
    }
}

// A burnable cloud igniting behind a travelling blast: save early, run on, restore, run on
// again. Cells burnt after the save ignite again after the restore (the file carries the gas
// type and the solid flags), so the second run gives the bits of the first.
TEST_F(GasDynamics, StateDumpKeepsTheBurntCellsAndTheSolidFlags) {
    ShockWave_Settings.SK_Gama = 4.0 / 3.0;
    ShockWave_Settings.SK_GasModel = 2;
    const double origin[3] = {0.005, 0.005, 0};
    Grid(60, 2, 0, 0.6, 0.02, 0.0, origin);
    SetBoundCondition(1, 1, 1, 1, 1, 1);
    Fill([](const double* x, int) {
        return x[0] < 0.1 ? Primitive{1.2, 0.0, 2e7} : Primitive{1.2, 0.0, 1e5};
    });
    for (GasCell& c : ShockWave.Cells) c.GasType = 1.0;
    const double wall[2] = {0.5, 0.52}, all[2] = {-1, 1};
    ASSERT_EQ(SetSolidByByCoord(1, wall, all, all), 0);
    Time_Step = 2e-7;
    Auto_Cal_TimeStep = 0;
    testing::internal::CaptureStdout();
    ASSERT_EQ(step(5), 0);
    const std::string path = ::testing::TempDir() + "gas_burn.sav";
    ASSERT_EQ(save(path.c_str()), 0);
    auto burnt = [] {
        int n = 0;
        for (const GasCell& c : ShockWave.Cells) n += c.GasType == 0.0;
        return n;
    };
    const int burntAtSave = burnt();
    ASSERT_EQ(step(400), 0);
    std::vector<double> straight;
    for (const GasCell& c : ShockWave.Cells) straight.push_back(c.Pressure);
    ASSERT_GT(burnt(), burntAtSave) << "the blast ignites cells after the save";
    // Flags changed after the save come back with it.
    ASSERT_EQ(SetSolidByByCoord(0, wall, all, all), 0);
    ASSERT_EQ(restore(path.c_str()), 0);
    EXPECT_EQ(burnt(), burntAtSave);
    int solid = 0;
    for (const GasCell& c : ShockWave.Cells) solid += c.Solid == 1;
    EXPECT_EQ(solid, 2 * 2);
    ASSERT_EQ(step(400), 0);
    testing::internal::GetCapturedStdout();
    for (std::size_t i = 0; i < straight.size(); ++i)
        ASSERT_EQ(ShockWave.Cells[i].Pressure, straight[i]) << i;

    // A file written before the flags were stored (15 doubles a cell) still restores: the cells'
    // state comes back and the flags stay as they are.
    const uint64_t cells = ShockWave.Cells.size();
    ASSERT_TRUE(state_file_check::Strip_Check(path));
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size - cells * 12);
    for (GasCell& c : ShockWave.Cells) c.GasType = 0.5;
    ASSERT_EQ(restore(path.c_str()), 0);
    for (const GasCell& c : ShockWave.Cells) ASSERT_EQ(c.GasType, 0.5);
    std::remove(path.c_str());
    ShockWave_Settings.SK_GasModel = 1;
}

// A file whose gas block holds another grid's cells does not fit the model: the restore is
// refused with the counts and changes nothing (clock, cells, blocks). A file made before the
// grid was generated holds no gas cells and restores the rest, leaving the grid's state alone.
TEST_F(GasDynamics, ARestoreIntoAnotherGridIsRefusedAndChangesNothing) {
    const double origin[3] = {0.005, 0.005, 0};
    const auto tube = [&](int32_t nx) {
        ShockWave_Reset();
        Grid(nx, 2, 0, 0.01 * nx, 0.02, 0.0, origin);
        SetBoundCondition(1, 1, 1, 1, 1, 1);
        Fill([](const double* x, int) {
            return x[0] < 0.1 ? Primitive{1.2, 0.0, 2e7} : Primitive{1.2, 0.0, 1e5};
        });
    };
    Time_Step = 2e-7;
    Auto_Cal_TimeStep = 0;
    testing::internal::CaptureStdout();
    const std::string path = ::testing::TempDir() + "gas_other_grid.sav";
    tube(60);
    ASSERT_EQ(step(5), 0);
    ASSERT_EQ(save(path.c_str()), 0);
    struct Case {
        const char* name;
        int32_t cells;  // 0: no grid
        const char* reason;
    };
    for (const Case& c : {Case{"a coarser grid", 30, "the file holds 120 gas cells, the gas grid 60"},
                          Case{"a finer grid", 120, "the file holds 120 gas cells, the gas grid 240"},
                          Case{"no grid", 0, "the model is empty"}}) {
        SCOPED_TRACE(c.name);
        if (c.cells > 0) {
            tube(c.cells);
        } else {
            ShockWave_Reset();
        }
        ASSERT_EQ(step(3), 0);
        const int32_t iter = Iter_Now;
        const double time = Time_Now;
        const std::vector<GasCell> before = ShockWave.Cells;
        EXPECT_EQ(restore(path.c_str()), -1);
        EXPECT_NE(std::string(State_File_Error()).find(c.reason), std::string::npos) << State_File_Error();
        EXPECT_NE(std::string(State_File_Error()).find("Nothing was restored"), std::string::npos);
        EXPECT_EQ(Iter_Now, iter);
        EXPECT_EQ(Time_Now, time);
        ASSERT_EQ(ShockWave.Cells.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(ShockWave.Cells[i].Pressure, before[i].Pressure) << i;
            ASSERT_EQ(ShockWave.Cells[i].Density, before[i].Density) << i;
            ASSERT_EQ(ShockWave.Cons[0][i], before[i].Density) << i;
        }
    }

    // The same grid restores and continues as the run that was saved.
    tube(60);
    ASSERT_EQ(restore(path.c_str()), 0);
    EXPECT_EQ(Iter_Now, 5);

    // A file without gas cells into a model with a grid: the grid keeps its state.
    ShockWave_Reset();
    ASSERT_EQ(save(path.c_str()), 0);
    tube(60);
    const std::vector<GasCell> grid = ShockWave.Cells;
    ASSERT_EQ(restore(path.c_str()), 0) << State_File_Error();
    for (std::size_t i = 0; i < grid.size(); ++i)
        ASSERT_EQ(ShockWave.Cells[i].Pressure, grid[i].Pressure) << i;
    testing::internal::GetCapturedStdout();
    std::remove(path.c_str());
}

// A grid that would take more memory than the system has free is refused before anything is
// allocated: the message says so in the language of the run and the old grid stays as it was.
TEST_F(GasDynamics, AGridBeyondTheFreeMemoryIsRefusedAndTheOldOneKept) {
    using MemoryFn = uint64_t (*)();
    const MemoryFn saved = kelmor::Kernel_Modules().GetHook<kelmor::Hook::CellGrid_Available_Memory_MiB>();
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::CellGrid_Available_Memory_MiB>(
        +[]() -> uint64_t { return 64; });
    const double origin[3] = {0, 0, 0};
    Grid(10, 10, 0, 1.0, 1.0, 0.0, origin);
    Fill([](const double* x, int) { return Primitive{1.0 + x[0], 0.0, 1e5}; });
    const std::vector<GasCell> before = ShockWave.Cells;
    const double lengths[3] = {1, 1, 1};
    host.ClearRecords();
    for (const auto& counts : std::vector<std::array<int32_t, 3>>{{1000, 1000, 1}, {200, 200, 200}}) {
        EXPECT_EQ(GenerateGrid(counts[2] == 1 ? 2 : 3, lengths, counts.data(), origin), -1);
        ASSERT_EQ(ShockWave.Cells.size(), before.size());
        EXPECT_EQ(ShockWave.Dim, 2);
        EXPECT_EQ(ShockWave.DivNo[0], 10);
        EXPECT_EQ(ShockWave.Faces[0].FaceFlux[0].size(), 110u);
        for (std::size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(ShockWave.Cells[i].Density, before[i].Density);
            ASSERT_EQ(ShockWave.Cons[0][i], before[i].Density);
        }
    }
    EXPECT_NE(host.Output().find("the grid is not changed. Use fewer cells."), std::string::npos)
        << host.Output();
    // A grid that fits is made.
    const int32_t fits[3] = {100, 100, 1};
    EXPECT_EQ(GenerateGrid(2, lengths, fits, origin), 0);
    EXPECT_EQ(ShockWave.Cells.size(), 10000u);
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::CellGrid_Available_Memory_MiB>(saved);
}

}  // namespace
