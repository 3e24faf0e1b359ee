// The explosion-gas solver: one process-wide ShockWaveSolver with its structured grid of gas
// cells, face work arrays, grid-edge codes, inflow records and explosive record. It is built at
// load, returned to its empty state by clear-all (ShockWave_Reset) and advanced by the
// finite-volume step (Heun stages over minmod-limited faces and HLL fluxes). Cells are values in
// one array in grid order, cell (i, j, k) at index i + nx (j + ny k); nothing points into it.
// The solver holds its SK_ settings (Settings); the kernel's settings table reaches them through
// ShockWave_Settings (kernel/core/module_settings.h), a name of the same block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/core/module_settings.h"

// Conserved vector: 0 density, 1-3 momentum, 4 total energy per volume, 5 gas-type density.
inline constexpr int Gas_Components = 6;

struct GasCell {
    double Coord[3] = {};
    double Density = 0.0;
    double Mom[3] = {};
    double Energy = 0.0;
    double GasDens = 0.0;
    double Velocity[3] = {};
    double Pressure = 0.0;
    double Temp = 0.0;
    double PresOld = 0.0;
    int32_t Solid = 0;     // 0 gas, 1 solid
    double GasType = 0.0;  // 1 burnable cloud, 0 inert or burnt, -1 solid
};

struct InflowBound {
    int32_t On = 0;
    int32_t Side = 1;  // 1 x-min, 2 x-max, 3 y-min, 4 y-max, 5 z-min, 6 z-max
    double Density = 0.0;
    double Speed = 0.0;  // along the inward normal
    double Pressure = 0.0;
    int32_t RegionType = 1;  // 1 the whole side, 2 a box, 3 a sphere
    std::vector<double> RegionPara;
};

// The explosive behind the Landau gamma model, with the gamma table of the multi-gamma model.
struct LandauGas {
    double Dens = 1630.0;
    double DetVel = 6930.0;
    double Heat = 4.5e6;
    double Gama1 = 3.0;
    double Gama2 = 4.0 / 3.0;
    double TransPres = 0.0;                        // derived by LandauGas_Init, also at load
    std::vector<std::array<double, 2>> GamaTable;  // (pressure, gamma), in the given order
};

// One vertex of an exposed element face and the gas cell in front of it. ElemIndex is the
// position in Elem_Vector at the last rebuild; ElemId tells whether it still holds that element.
struct BlockGasLink {
    int32_t ElemIndex = 0;
    int32_t FaceIndex = 0;
    int32_t VertexIndex = 0;
    int32_t CellIndex = 0;
    int32_t ElemId = 0;
};

// One gas cell that presses on one particle.
struct ParticleGasLink {
    int32_t ParticleIndex = 0;
    int32_t CellIndex = 0;
};

// Face arrays of one direction: flux and the low- and high-side states, one array per component.
struct GasFaces {
    std::array<std::vector<double>, Gas_Components> FaceFlux, FaceLeft, FaceRight;
};

// One column of the gas history file.
struct GasHistItem {
    int64_t CellNo = 0;  // 1-based
    int64_t Comp = 0;
    std::string Name = "dens";
    bool Announced = false;  // a header line has named it
};

// One dense array per component, one entry per cell.
using GasCellArrays = std::array<std::vector<double>, Gas_Components>;

struct ShockWaveSolver {
    std::vector<GasCell> Cells;  // the output fields of each cell
    // What the step works on, apart from the output fields: the conserved vector, its value at
    // the start of the step, the first stage's residual and the limited differences along x, y
    // and z; and the cells' solid flags for the step (0 gas, 1 solid, 2 any other flag).
    GasCellArrays Cons, ConsOld, Resid;
    GasCellArrays SlopeX, SlopeY, SlopeZ;
    std::vector<int8_t> SolidMark;
    std::vector<BlockGasLink> BlockLinks;                     // by element, face, vertex
    std::vector<std::vector<ParticleGasLink>> ParticleLinks;  // one list per particle
    std::array<GasFaces, 3> Faces;                            // x, y, z (z empty in 2-D)
    // The keyword settings, set by the kernel's settings table (no initialisers: the table
    // stores their load values before this object's construction may run).
    ShockWaveSettings Settings;
    // Settings without keywords.
    double TimeStep = 1e-6;
    double TimeNow = 0.0;
    int32_t IterNow = 0;
    int32_t OutputStep = 100;
    int32_t HistStep = 10;
    int32_t ParaNo = 8;
    double TimeFactor = 0.5;
    uint8_t IsAutoTime = 1;
    uint8_t IsAutoData = 1;
    int32_t BoundCond[6] = {};  // 1 reflecting wall, other values open (zero gradient)
    std::vector<InflowBound> InflowBounds;
    int32_t Dim = 2;
    double Length[3] = {};
    int32_t DivNo[3] = {};
    double DeltL[3] = {};
    // The history file; a reset restores the name and makes the next row start a new file.
    std::string HistFileName = "wave_HistData.txt";
    bool HistFirstWrite = true;
    double UnbalRatio = 1.0;
    // True once the links are built for the current grid and solids; a grid or solid marking
    // made after the run preparation has them built before the next coupled step.
    bool LinksBuilt = false;
    // The particle store's epoch when the links were built: a replaced store (other particles
    // at the same positions of the array) has its links found again before the next coupled step.
    uint64_t LinksEpoch = 0;
    LandauGas Landau;
    std::vector<GasHistItem> HistItems;  // only grows; a reset keeps it

    int32_t Layers() const { return Dim == 3 ? DivNo[2] : 1; }
    // The limited differences along direction d (0 x, 1 y, 2 z).
    GasCellArrays& Slope(int d) { return d == 0 ? SlopeX : (d == 1 ? SlopeY : SlopeZ); }
    // Component q of the conserved vector of a cell of Cells.
    double& Cons_Of(const GasCell& c, int q) { return Cons[q][static_cast<std::size_t>(&c - Cells.data())]; }
    int64_t Index(int32_t i, int32_t j, int32_t k) const {
        return i + int64_t(DivNo[0]) * (j + int64_t(DivNo[1]) * k);
    }
};

extern ShockWaveSolver ShockWave;

// The gas part of clear-all: no cells, links or inflow records, grid geometry 0, settings at
// their defaults; the gamma table stays.
int ShockWave_Reset();
void ShockWave_Default_Settings(ShockWaveSolver& s);
int LandauGas_Init(LandauGas& g, double dens, double detVel, double heat, double gama1, double gama2);
// The default explosive (density 1630, detonation velocity 6930, heat 4.5e6, gammas 3 and 4/3).
int LandauGas_Default(LandauGas& g);

// Cells and the working arrays resized together to n cells; added cells are cleared.
void ShockWave_Resize_Cells(ShockWaveSolver& s, std::size_t n);

// Ratio of specific heats at pressure p by SK_GamaMode (1 constant, 2 Landau, 3 table).
double ShockWave_Get_Gama(double p);
// Mode 1, 2 (five explosive values) or 3 (pressure, gamma pairs). 0, or -1 refused (message).
int ShockWave_Set_Gama_Data(int32_t mode, const std::vector<double>& values);

// True when the name is the word, compared without regard to case.
bool Gas_Name_Is(const std::string& name, const char* word);

// Named values of a stand-alone run: 0, -1 for a name outside the table, -2 for no value.
int ShockWave_Get_Para(const std::string& name, std::vector<double>& out);
int ShockWave_Set_Para(const std::string& name, const std::vector<double>& values);

// Reshapes the grid in place (kept cells keep their state). 0, or -1 for counts below 1, lengths
// not above 0 or a grid beyond the cell cap (message; nothing changes).
int ShockWave_Generate_Grid(ShockWaveSolver& s, int32_t dim, const double length[3], const int32_t count[3],
                            const double origin[3]);
int ShockWave_Set_Inflow(ShockWaveSolver& s, int32_t id, int32_t on, int32_t side, double density,
                         double speed, double pressure, int32_t regionType, const std::vector<double>& para);

// One explicit step of TimeStep on a 2-D or a 3-D grid. 0.
int ShockWave_Step_2D(ShockWaveSolver& s);
int ShockWave_Step_3D(ShockWaveSolver& s);
// ShockWave_Step_3D when Dim is 3, else ShockWave_Step_2D.
int ShockWave_Step(ShockWaveSolver& s);
// TimeStep = TimeFactor times the smallest dx / (|u| + c) of the gas cells, two thirds of that in
// 3-D (IsAutoTime 1 only).
int ShockWave_Cal_TimeStep(ShockWaveSolver& s);
// UnbalRatio = sum |p - PresOld| / sum p over the gas cells; -1 with the divergence message and
// the kernel's stop state when it is not a finite value in [0, 1e30].
int ShockWave_Cal_UnbalRatio(ShockWaveSolver& s);
// The coupled step of the kernel's cycle: the step by the kernel's time step (on the automatic
// time step in as many equal parts, at most 64, as the gas's current CFL step asks for), then the
// residual.
int ShockWave_Solver(ShockWaveSolver& s);
// The gas run on its own clock (no exported function reaches it): one iteration by the CFL
// step with the coupling forces and the residual, advancing IterNow and TimeNow and writing a
// history row every HistStep iterations (-1 after "Failed to obatin hist data."); runs to a
// time (at least one iteration) or for a count, polling the kernel's stop after each pass and
// publishing results every OutputStep iterations and at the end while IsAutoData. HistStep and
// OutputStep below 1 switch their periodic action off.
int ShockWave_Iterate(ShockWaveSolver& s);
int ShockWave_Run_To_Time(ShockWaveSolver& s, double endTime);
int ShockWave_Run_Steps(ShockWaveSolver& s, int32_t count);

// Cell i made solid: no pressure, density, velocity or conserved state, gas type -1.
void ShockWave_Mark_Solid(ShockWaveSolver& s, std::size_t i);
// Cell i made background gas at rest (density SK_BkGrdDens, pressure SK_BkGrdPres); its solid
// flag becomes 0, its gas type and PresOld stay.
void ShockWave_Make_Background(ShockWaveSolver& s, std::size_t i);

// Coupling to blocks and particles. Inherit marks every cell whose centre an element or a
// particle covers (never clears a mark) and renews the host groups; Renew re-marks every cell,
// returning uncovered solid cells to background gas; Renew_Solid_Coupling rebuilds the links;
// Couple_Solids adds the linked cells' pressure to the block nodes' and particles' internal
// force sums. Each returns 0.
int ShockWave_Inherit_Solid(ShockWaveSolver& s);
int ShockWave_Renew_Solid(ShockWaveSolver& s);
int ShockWave_Renew_Solid_Coupling(ShockWaveSolver& s);
int ShockWave_Couple_Solids(ShockWaveSolver& s);

// Pieces of the step, exposed for tests: the limiter and the HLL flux of a face-frame state
// (density, normal momentum, two tangential momenta, energy); planar states have m_t2 = 0.
double MinMod(double a, double b);
void Gas_HLL_Flux(const double left[5], const double right[5], double gama, double flux[5]);
