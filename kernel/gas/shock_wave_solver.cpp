/*
 * Holds the one gas solver of the process and runs it in two ways: as a step of the kernel's
 * cycle, or alone through the run functions at the end. Both ways pick a time step, advance the
 * cells, exchange with the solids if asked, and then measure how much the pressures still change.
 * The grid has to be generated first, since it sizes the cell, face and per-cell arrays together
 * and gives the cells their places. Links between cells and solids are tracked by a built flag and
 * the particle store's epoch, and are renewed when either is out of date. The last part registers
 * the callbacks through which the rest of the kernel clears, steps, saves and reads the gas.
 */
#include "kernel/gas/shock_wave_solver.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "kernel/blocks/dump_fields.h"
#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/team_memory.h"
#include "kernel/core/team_size.h"
#include "kernel/gas/gas_exports.h"
#include "kernel/gas/gas_values.h"
#include "kernel/particles/ball.h"
#include "platform/numbers.h"

// The single solver that the callbacks, the exported functions and the gamma lookup use. Functions
// that take a ShockWaveSolver& still read gamma from this object through ShockWave_Get_Gama.
ShockWaveSolver ShockWave;
// constinit makes the compiler insist that the reference is bound before any run-time
// initialisation, so start-up code in other source files can already use it.
constinit ShockWaveSettings& ShockWave_Settings = ShockWave.Settings;

namespace {

// A grid beyond this many cells is refused before anything is allocated.
constexpr int64_t Max_Gas_Cells = int64_t(1) << 28;

// Bytes of a grid of n cells: the cell records, the step's per-cell arrays (six groups of six
// components and the solid marks) and the face arrays (three groups of six per direction).
double Grid_Bytes(int64_t n, int dims) {
    // Works in double, so the product cannot overflow. With six components, a cell takes 721 bytes
    // beyond its GasCell in 3-D (288 + 1 + 432) and 577 in 2-D (288 + 1 + 288).
    const double cells = static_cast<double>(n);
    const double perCell = sizeof(GasCell) + 6.0 * Gas_Components * sizeof(double) + 1.0 +
                           (dims == 3 ? 3.0 : 2.0) * 3.0 * Gas_Components * sizeof(double);
    return cells * perCell;
}

// The memory free for a new grid in MiB, by the kernel's own reading (tests replace it).
uint64_t Free_Memory_MiB() {
    // Without a hook the answer is about 1.8e13 MiB, so no grid is refused for memory.
    const auto read = kelmor::Kernel_Modules().GetHook<kelmor::Hook::CellGrid_Available_Memory_MiB>();
    return read ? read() : std::numeric_limits<uint64_t>::max() / 1048576ULL;
}

// Sizes the face arrays from Dim and DivNo, so both must already hold the new grid. Each direction
// has one more face than cells along its own axis: a 4 by 3 grid has 5 * 3 = 15 faces across x and
// 4 * 4 = 16 across y. In 2-D the third direction is not touched.
void Resize_Faces(ShockWaveSolver& s) {
    const int dims = s.Dim == 3 ? 3 : 2;
    for (int d = 0; d < dims; ++d) {
        int64_t count = 1;
        for (int a = 0; a < dims; ++a) count *= int64_t(s.DivNo[a]) + (a == d ? 1 : 0);
        for (int q = 0; q < Gas_Components; ++q) {
            s.Faces[d].FaceFlux[q].resize(count, 0.0);
            s.Faces[d].FaceLeft[q].resize(count, 0.0);
            s.Faces[d].FaceRight[q].resize(count, 0.0);
        }
    }
}

// ---- Lifecycle ----

// Clear-all: the SK_ settings to their clear-all values, then the solver.
void Gas_Clear_Step() {
    Reset_Settings_Owned_By(SettingsOwner::ShockWave);
    ShockWave_Reset();
}

// The state at load, which the host's reset to the load state also restores: the clear-all
// reset, and no gamma table.
void ShockWave_Construct() {
    ShockWave_Reset();
    ShockWave.Landau.GamaTable.clear();
}

// The gas takes part in a cycle when it is switched on and has a grid; the time step term asks the
// same question, so an idle gas does not limit the kernel's step.
bool Gas_Runs() {
    return ShockWave.Settings.SK_IfCal && !ShockWave.Cells.empty();
}

void Gas_Cycle_Step() {
    // The links name particles and cells by position, so they are found again after the particle
    // store has changed or after a new grid or restored flags have cleared LinksBuilt.
    if (!ShockWave.LinksBuilt || ShockWave.LinksEpoch != Particle_Store_Epoch)
        ShockWave_Renew_Solid_Coupling(ShockWave);
    ShockWave_Solver(ShockWave);
}

// Returns the smaller of the kernel's step and the gas's own. With IsAutoTime off,
// ShockWave_Cal_TimeStep changes nothing and the stored TimeStep is the limit.
double Gas_Time_Step_Term(double step) {
    if (!Gas_Runs()) return step;
    ShockWave_Cal_TimeStep(ShockWave);
    return std::min(step, ShockWave.TimeStep);
}

uint64_t Gas_Cell_Count() {
    return ShockWave.Cells.size();
}

bool Gas_Cell_Centre(uint64_t index, double centre[3]) {
    if (index >= ShockWave.Cells.size()) return false;
    std::copy_n(ShockWave.Cells[index].Coord, 3, centre);
    return true;
}

double Gas_Monitor_Value(int32_t index, const std::string& key) {
    return ShockWave_Get_Monitor_Value(index, key);
}

double Gas_Region_Value(const HistRegion& region) {
    return ShockWave_Get_Region_Hist_Value(region);
}

void Gas_Write_Tecplot(const char* path) {
    ShockWave_Write_Tecplot(path);
}

// The run preparation's link building.
void Gas_Renew_Solid_Coupling() {
    ShockWave_Renew_Solid_Coupling(ShockWave);
}

double Gas_Unbal_Ratio() {
    return ShockWave.UnbalRatio;
}

// Count, then per cell density, momentum, energy, velocity, pressure and the step's conserved
// copy (15 doubles); then per cell the gas type and the solid flag (a double and an int32), which
// files written before them lack. Read back only when the count equals the grid's; a file of
// another grid's cells is refused.
template <class IO, class Cell>
void Cell_Fields(IO& io, Cell& c) {
    io.F64(c.Density);
    io.Vec3(c.Mom);
    io.F64(c.Energy);
    io.Vec3(c.Velocity);
    io.F64(c.Pressure);
    for (int q = 0; q < Gas_Components; ++q) io.F64(ShockWave.Cons_Of(c, q));
}

int Gas_Save(kelmor::StateWriter& out) {
    // Fits an int32, as a grid is limited to 2^28 cells.
    out.I32(static_cast<int32_t>(ShockWave.Cells.size()));
    kelmor::Dump_Out io{out};
    for (const GasCell& c : ShockWave.Cells) Cell_Fields(io, c);
    // The flags follow in a second pass instead of being mixed into the records, so an older file
    // is exactly the first part of a newer one.
    for (const GasCell& c : ShockWave.Cells) {
        out.F64(c.GasType);
        out.I32(c.Solid);
    }
    return 0;
}

// Checks the whole block before it touches a cell, then restores the cells in place; the grid
// itself is not in the block and must already exist.
int Gas_Restore(kelmor::StateReader& in) {
    constexpr uint64_t Cell_Bytes = 15 * 8, Flag_Bytes = 8 + 4;
    const int32_t n = in.I32();
    if (n < 0) return in.Refuse(tovrix::FormatC("the gas cell count %d is negative", n));
    const uint64_t count = static_cast<uint64_t>(n);
    // The remaining length tells the two layouts apart: for 2 cells it is 264 bytes with the flags
    // and 240 without. Any other length is refused.
    const bool flags = in.Remaining() == count * (Cell_Bytes + Flag_Bytes);
    if (!flags && in.Remaining() != count * Cell_Bytes)
        return in.Refuse(tovrix::FormatC("the gas block does not hold %d cells", n));
    // A file made before any grid leaves the grid's state alone; cells of another grid do not fit.
    if (n > 0 && static_cast<std::size_t>(n) != ShockWave.Cells.size())
        return in.Refuse(tovrix::FormatC("the file holds %d gas cells, the gas grid %llu", n,
                                         static_cast<unsigned long long>(ShockWave.Cells.size())));
    // The particles just restored are the same model's, one for one (those made after the links
    // were built still have none): the links still name them.
    if (in.Applying() && ShockWave.LinksEpoch + 1 == Particle_Store_Epoch &&
        ShockWave.ParticleLinks.size() <= Balls.size())
        ShockWave.LinksEpoch = Particle_Store_Epoch;
    if (n == 0 || !in.Applying()) {
        // The block is consumed even when nothing is applied.
        in.Skip(in.Remaining());
        return 0;
    }
    kelmor::Dump_In io{in};
    for (GasCell& c : ShockWave.Cells) Cell_Fields(io, c);
    // An older file ends here, and the cells keep the gas types and solid flags they have.
    if (!flags) return 0;
    bool changed = false;
    for (GasCell& c : ShockWave.Cells) {
        c.GasType = in.F64();
        const int32_t solid = in.I32();
        changed = changed || solid != c.Solid;
        c.Solid = solid;
    }
    // Links to cells whose flag the file changed are found again before the next coupled step.
    if (changed) ShockWave.LinksBuilt = false;
    return 0;
}

}  // namespace

// Sets the run controls alone: the grid, the cells and the SK_ settings stay as they are.
void ShockWave_Default_Settings(ShockWaveSolver& s) {
    s.TimeStep = 1e-6;
    s.TimeNow = 0.0;
    s.IterNow = 0;
    s.OutputStep = 100;
    s.HistStep = 10;
    s.ParaNo = 8;
    s.TimeFactor = 0.5;
    s.IsAutoTime = 1;
    s.IsAutoData = 1;
}

// Keeps the cell records and the per-cell arrays at the same length, which all code that uses one
// index for both depends on. Cells that remain keep their values, and new array entries are 0.
void ShockWave_Resize_Cells(ShockWaveSolver& s, std::size_t n) {
    s.Cells.resize(n);
    for (GasCellArrays* arrays : {&s.Cons, &s.ConsOld, &s.Resid, &s.SlopeX, &s.SlopeY, &s.SlopeZ})
        for (std::vector<double>& a : *arrays) a.resize(n, 0.0);
}

int LandauGas_Init(LandauGas& g, double dens, double detVel, double heat, double gama1, double gama2) {
    g.Dens = dens;
    g.DetVel = detVel;
    g.Heat = heat;
    g.Gama1 = gama1;
    g.Gama2 = gama2;
    // Half of dens * detVel^2 / (gama1 + 1). For the default values this is 1630 * 6930^2 / 8,
    // about 9.79e9.
    const double pm = dens * detVel * detVel * 0.5 / (gama1 + 1.0);
    // Equal gammas would divide by zero, so a large factor takes the place of the quotient. The
    // defaults give (1/3) / (5/3) = 0.2.
    const double f = gama1 != gama2 ? (gama2 - 1.0) / (gama1 - gama2) : 1e10;
    // The pressure at which ShockWave_Get_Gama changes from gama2 to gama1. With the defaults the
    // heat term is about 1.499, so the base is 0.499 * 0.2 = 0.0998; raised to 3 / 2 and
    // multiplied by pm it gives about 3.09e8. The fabs keeps a negative heat difference from
    // making pow return NaN.
    g.TransPres = pm * std::pow(std::fabs((gama1 - 1.0) * heat * dens / pm - 1.0) * f, gama1 / (gama1 - 1.0));
    return 0;
}

int LandauGas_Default(LandauGas& g) {
    return LandauGas_Init(g, 1630.0, 6930.0, 4.5e6, 3.0, 4.0 / 3.0);
}

namespace {
// The default explosive's transition pressure holds from load, before any reset derives it.
[[maybe_unused]] const int Landau_At_Load = LandauGas_Default(ShockWave.Landau);
}  // namespace

// Compares whole words without regard to case: "TEMP" equals "Temp", but "Temperature" does not,
// as both must end together. The casts to unsigned char are needed because tolower is undefined
// for negative char values.
bool Gas_Name_Is(const std::string& name, const char* word) {
    std::size_t i = 0;
    for (; i < name.size() && word[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return i == name.size() && word[i] == 0;
}

// Returns the global solver to a state without a grid. The SK_ settings and the gamma table are
// left alone; Gas_Clear_Step resets the first and ShockWave_Construct empties the second.
int ShockWave_Reset() {
    ShockWaveSolver& s = ShockWave;
    // Swapping with an empty vector gives the memory back at once, whereas clear() would keep the
    // capacity of what may be a very large grid.
    std::vector<GasCell>().swap(s.Cells);
    for (GasCellArrays* arrays : {&s.Cons, &s.ConsOld, &s.Resid, &s.SlopeX, &s.SlopeY, &s.SlopeZ})
        for (std::vector<double>& a : *arrays) std::vector<double>().swap(a);
    std::vector<int8_t>().swap(s.SolidMark);
    std::vector<BlockGasLink>().swap(s.BlockLinks);
    std::vector<std::vector<ParticleGasLink>>().swap(s.ParticleLinks);
    for (GasFaces& f : s.Faces)
        for (int q = 0; q < Gas_Components; ++q) {
            std::vector<double>().swap(f.FaceFlux[q]);
            std::vector<double>().swap(f.FaceLeft[q]);
            std::vector<double>().swap(f.FaceRight[q]);
        }
    s.InflowBounds.clear();
    s.Dim = 2;
    for (int a = 0; a < 3; ++a) {
        s.Length[a] = s.DeltL[a] = 0.0;
        s.DivNo[a] = 0;
    }
    std::fill(s.BoundCond, s.BoundCond + 6, 0);
    ShockWave_Default_Settings(s);
    LandauGas_Default(s.Landau);
    // The ratio starts at 1, so a gas that has not run yet does not look balanced.
    s.UnbalRatio = 1.0;
    s.LinksBuilt = false;
    s.HistFileName = "wave_HistData.txt";
    // The next history row starts its file anew instead of appending to that of the previous run.
    s.HistFirstWrite = true;
    return 0;
}

// Gives gamma for a pressure by the current mode: a constant, one of two values either side of the
// transition pressure, or a table. It only reads shared data, so the parallel loop in
// Current_CFL_Step may call it from many threads, provided nothing changes the gamma data
// meanwhile.
double ShockWave_Get_Gama(double p) {
    const ShockWaveSettings& sk = ShockWave.Settings;
    const LandauGas& g = ShockWave.Landau;
    switch (sk.SK_GamaMode) {
        case 2:
            return p >= g.TransPres ? g.Gama1 : g.Gama2;
        case 3: {
            const auto& t = g.GamaTable;
            const std::size_t n = t.size();
            // Interpolation needs two pairs; a shorter table falls back to the constant.
            if (n < 2) return sk.SK_Gama;
            // Outside the table the nearest end value holds and nothing is extrapolated.
            if (p < t[0][0]) return t[0][1];
            if (p > t[n - 1][0]) return t[n - 1][1];
            // Reads the pairs in ascending order of pressure. With (1e5, 1.4) and (1e6, 1.2), a
            // pressure of 5.5e5 lies halfway and gives 1.3.
            for (std::size_t i = 1; i < n; ++i) {
                const double p0 = t[i - 1][0], p1 = t[i][0];
                if (p0 <= p && p <= p1) {
                    // Two pairs at the same pressure would divide by zero, so their mean is taken.
                    if (std::fabs(p1 - p0) < 1e-20) return (t[i - 1][1] + t[i][1]) * 0.5;
                    return t[i - 1][1] + (t[i][1] - t[i - 1][1]) * (p - p0) / (p1 - p0);
                }
            }
            // Reached when no interval holds the pressure, as with a NaN.
            return t[0][1];
        }
        default:
            return sk.SK_Gama;
    }
}

// Chooses the gamma mode and stores its data. Each mode checks its values before it changes
// anything, so a refused call leaves the former mode and data working. Mode 1 ignores the values
// and uses the SK_Gama already set.
int ShockWave_Set_Gama_Data(int32_t mode, const std::vector<double>& values) {
    switch (mode) {
        case 1:
            ShockWave.Settings.SK_GamaMode = 1;
            return 0;
        case 2:
            if (values.size() < 5) {
                Set_String_To_Host(
                    tovrix::FormatC("Error. The Landau gama needs 5 values (density, detonation velocity, "
                                    "heat, gama1, gama2); "
                                    "%d given.",
                                    static_cast<int>(values.size())));
                return -1;
            }
            ShockWave.Settings.SK_GamaMode = 2;
            LandauGas_Init(ShockWave.Landau, values[0], values[1], values[2], values[3], values[4]);
            return 0;
        case 3: {
            if (values.size() % 2 != 0) {
                Set_String_To_Host(
                    tovrix::FormatC("Error. The multi gama needs pressure and gama pairs; %d values given.",
                                    static_cast<int>(values.size())));
                return -1;
            }
            ShockWave.Settings.SK_GamaMode = 3;
            auto& table = ShockWave.Landau.GamaTable;
            // The new pairs replace the old table and keep the order they are given in. An empty
            // list is even and therefore accepted; it leaves an empty table, for which
            // ShockWave_Get_Gama returns SK_Gama.
            table.clear();
            for (std::size_t i = 0; i + 1 < values.size(); i += 2)
                table.push_back({values[i], values[i + 1]});
            return 0;
        }
        default:
            Set_String_To_Host(
                tovrix::FormatC("Error. The Gama Mode could only be 1 (constant gama), 2 (Landau gama), "
                                "or 3(Multi gama). Now the value is %d",
                                mode));
            return -1;
    }
}

// Reads a run parameter by name into out, as one value, three for the axis vectors or six for the
// boundary codes. An unknown name returns -1 with out already emptied.
int ShockWave_Get_Para(const std::string& name, std::vector<double>& out) {
    ShockWaveSolver& s = ShockWave;
    out.clear();
    auto three = [&](const auto* v) {
        for (int a = 0; a < 3; ++a) out.push_back(v[a]);
    };
    if (Gas_Name_Is(name, "IterNow"))
        out.push_back(s.IterNow);
    else if (Gas_Name_Is(name, "TimeNow"))
        out.push_back(s.TimeNow);
    else if (Gas_Name_Is(name, "TimeStep"))
        out.push_back(s.TimeStep);
    else if (Gas_Name_Is(name, "OutputStep"))
        out.push_back(s.OutputStep);
    else if (Gas_Name_Is(name, "HistStep"))
        out.push_back(s.HistStep);
    else if (Gas_Name_Is(name, "Gama"))
        out.push_back(ShockWave.Settings.SK_Gama);
    else if (Gas_Name_Is(name, "BoundCond"))
        out.assign(s.BoundCond, s.BoundCond + 6);
    else if (Gas_Name_Is(name, "DivNo"))
        three(s.DivNo);
    else if (Gas_Name_Is(name, "Length"))
        three(s.Length);
    else if (Gas_Name_Is(name, "DeltL"))
        three(s.DeltL);
    else if (Gas_Name_Is(name, "TimeFactor"))
        out.push_back(s.TimeFactor);
    else if (Gas_Name_Is(name, "IsAutoTime"))
        out.push_back(s.IsAutoTime);
    else if (Gas_Name_Is(name, "ParaNo"))
        out.push_back(s.ParaNo);
    else if (Gas_Name_Is(name, "IsAutoData"))
        out.push_back(s.IsAutoData);
    else
        return -1;
    return 0;
}

// Sets a single-valued parameter from the first entry; further entries are ignored. Returns -2 for
// an empty list and -1 for a name that cannot be set. The grid values and the boundary codes are
// among the latter, as they have functions of their own.
int ShockWave_Set_Para(const std::string& name, const std::vector<double>& values) {
    if (values.empty()) return -2;
    ShockWaveSolver& s = ShockWave;
    const double v = values[0];
    // Casting a double beyond the int32 range is undefined, so NaN, infinities and such values
    // become 0; others lose their fraction, as 2.9 becomes 2. An interval of 0 switches its
    // periodic output off, since the users of OutputStep and HistStep test for at least 1.
    auto whole = [](double x) {
        return std::isfinite(x) && std::fabs(x) < 2147483647.0 ? static_cast<int32_t>(x) : int32_t(0);
    };
    if (Gas_Name_Is(name, "IterNow"))
        s.IterNow = whole(v);
    else if (Gas_Name_Is(name, "TimeNow"))
        s.TimeNow = v;
    else if (Gas_Name_Is(name, "TimeStep"))
        s.TimeStep = v;
    else if (Gas_Name_Is(name, "OutputStep"))
        s.OutputStep = whole(v);
    else if (Gas_Name_Is(name, "HistStep"))
        s.HistStep = whole(v);
    else if (Gas_Name_Is(name, "Gama"))
        ShockWave.Settings.SK_Gama = v;
    else if (Gas_Name_Is(name, "TimeFactor"))
        s.TimeFactor = v;
    else if (Gas_Name_Is(name, "IsAutoTime"))
        s.IsAutoTime = v != 0.0;
    else if (Gas_Name_Is(name, "IsAutoData"))
        s.IsAutoData = v != 0.0;
    else if (Gas_Name_Is(name, "ParaNo")) {
        const int32_t n = whole(v);
        // A count below 1 is ignored without an error, and the team keeps its size.
        if (n >= 1) {
            s.ParaNo = n;
            kelmor::Set_Team_Threads(n);
        }
    } else {
        return -1;
    }
    return 0;
}

// Replaces the grid in three stages: check all arguments and the memory, resize with a way back,
// then place the cells. A refusal or a failed allocation leaves the old grid usable. Cells are not
// cleared, so a state already held at an index stays there.
int ShockWave_Generate_Grid(ShockWaveSolver& s, int32_t dim, const double length[3], const int32_t count[3],
                            const double origin[3]) {
    // Any dim other than 2 means a 3-D grid.
    const int dims = dim == 2 ? 2 : 3;
    int64_t total = 1;
    for (int a = 0; a < dims; ++a) {
        // Written as !(length > 0.0) so that a NaN is refused too.
        if (count[a] < 1 || !(length[a] > 0.0) || !std::isfinite(length[a])) {
            Set_String_To_Host(
                tovrix::FormatC("Error. The gas grid needs at least 1 cell and a length above 0.0 along "
                                "every axis; axis %d has "
                                "%d cells over %e.",
                                a + 1, count[a], length[a]));
            return -1;
        }
        total *= count[a];
        // Tested after each axis, which also rules out an overflow: the product so far is at most
        // 2^28 and a count is below 2^31, so the next product stays below 2^59.
        if (total > Max_Gas_Cells) {
            Set_String_To_Host(tovrix::FormatC("Error. The gas grid would hold more than %lld cells.",
                                               static_cast<long long>(Max_Gas_Cells)));
            return -1;
        }
    }
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(origin[a])) {
            Set_String_To_Host("Error. The origin of the gas grid should be finite.");
            return -1;
        }
    ShockWaveSolver next;  // the geometry of the new grid, checked before anything changes
    next.Dim = dims;
    for (int a = 0; a < 3; ++a) {
        const bool set = a < dims;
        // On a planar grid the third axis keeps its earlier length, count and spacing.
        next.Length[a] = set ? length[a] : s.Length[a];
        next.DivNo[a] = set ? count[a] : s.DivNo[a];
        next.DeltL[a] = set ? length[a] / count[a] : s.DeltL[a];
    }
    // What the larger grid takes beyond the current one, against the memory the system has free.
    const double more = Grid_Bytes(total, dims) - Grid_Bytes(static_cast<int64_t>(s.Cells.size()), s.Dim);
    // A grid that needs no more than the present one skips the memory check.
    if (more > 0.0) {
        const uint64_t free = Free_Memory_MiB();  // 0: the system did not say
        if (free > 0 && more > static_cast<double>(free) * 1048576.0) {
            Set_String_To_Host(tovrix::FormatC(
                Kernel_Tr(
                    "Error. The gas grid of %lld cells needs %.0f MiB more memory, but %llu MiB are free; "
                    "the grid is not changed. Use fewer cells.",
                    "错误。%lld 个单元的气体网格还需要 %.0f MiB 内存，但只有 %llu MiB "
                    "可用；网格未改变。请减少单元数。"),
                static_cast<long long>(total), more / 1048576.0, static_cast<unsigned long long>(free)));
            return -1;
        }
    }
    // The old sizes are kept for the way back, because the allocations below can fail after some
    // arrays have already grown.
    const std::size_t before = s.Cells.size();
    const int32_t dimBefore = s.Dim;
    double lengthBefore[3], deltBefore[3];
    int32_t divBefore[3];
    std::copy(s.Length, s.Length + 3, lengthBefore);
    std::copy(s.DeltL, s.DeltL + 3, deltBefore);
    std::copy(s.DivNo, s.DivNo + 3, divBefore);
    try {
        ShockWave_Resize_Cells(s, static_cast<std::size_t>(total));
        std::copy(std::begin(next.Length), std::end(next.Length), s.Length);
        std::copy(std::begin(next.DivNo), std::end(next.DivNo), s.DivNo);
        std::copy(std::begin(next.DeltL), std::end(next.DeltL), s.DeltL);
        s.Dim = dims;
        // Comes after Dim and DivNo are set, since the face counts are computed from them.
        Resize_Faces(s);
    } catch (const std::bad_alloc&) {
        // Back to the grid as it was: shrinking allocates nothing and keeps the cells' state.
        ShockWave_Resize_Cells(s, before);
        // The old geometry must be back before Resize_Faces runs again. Face arrays that had
        // become smaller regain their length within the capacity they still hold.
        std::copy(lengthBefore, lengthBefore + 3, s.Length);
        std::copy(divBefore, divBefore + 3, s.DivNo);
        std::copy(deltBefore, deltBefore + 3, s.DeltL);
        s.Dim = dimBefore;
        Resize_Faces(s);
        // Resizing downwards keeps the capacity, so the memory taken by the failed attempt is
        // handed back here.
        s.Cells.shrink_to_fit();
        for (GasCellArrays* arrays : {&s.Cons, &s.ConsOld, &s.Resid, &s.SlopeX, &s.SlopeY, &s.SlopeZ})
            for (std::vector<double>& a : *arrays) a.shrink_to_fit();
        for (GasFaces& f : s.Faces)
            for (int q = 0; q < Gas_Components; ++q) {
                f.FaceFlux[q].shrink_to_fit();
                f.FaceLeft[q].shrink_to_fit();
                f.FaceRight[q].shrink_to_fit();
            }
        Set_String_To_Host(Kernel_Tr("Error. Not enough memory for the gas grid; the grid is not changed.",
                                     "错误。内存不足，无法生成气体网格；网格未改变。"));
        return -1;
    }
    const int32_t nx = s.DivNo[0], ny = s.DivNo[1], nz = s.Layers();
    for (int32_t k = 0; k < nz; ++k)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t i = 0; i < nx; ++i) {
                GasCell& c = s.Cells[s.Index(i, j, k)];
                // The first cell lies on the origin itself, not half a spacing inside: with a
                // length of 1 over 100 cells and origin 0, cell i = 3 is at 0.03. A planar grid
                // has z = 0 whatever the origin says.
                c.Coord[0] = i * s.DeltL[0] + origin[0];
                c.Coord[1] = j * s.DeltL[1] + origin[1];
                c.Coord[2] = dims == 3 ? k * s.DeltL[2] + origin[2] : 0.0;
            }
    // Links name cells by index: those of the old grid are found again on the new one.
    if (!s.BlockLinks.empty() || !s.ParticleLinks.empty())
        ShockWave_Renew_Solid_Coupling(s);
    else
        s.LinksBuilt = false;
    // The host shows the grid while it shows no results yet.
    if (&s == &ShockWave && !s.Cells.empty() && !ResultsPublished)
        kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    return 0;
}

// Stores an inflow record under a 1-based id and returns that id, or -1 if it is refused. Using an
// id again overwrites its record.
int ShockWave_Set_Inflow(ShockWaveSolver& s, int32_t id, int32_t on, int32_t side, double density,
                         double speed, double pressure, int32_t regionType, const std::vector<double>& para) {
    // The id sizes the record list; a box or sphere record too short for the step to read is
    // refused here.
    constexpr int32_t Max_Inflows = 100000;
    if (id < 1 || id > Max_Inflows) {
        Set_String_To_Host(id < 1 ? "Error. Id number should be ≥ 1."
                                  : tovrix::FormatC("Error. Id number should be ≤ %d.", Max_Inflows));
        return -1;
    }
    // A box needs 6 numbers and a sphere 4; the length is not checked for other region types.
    if ((regionType == 2 && para.size() < 6) || (regionType == 3 && para.size() < 4)) {
        Set_String_To_Host(tovrix::FormatC("Error. A %s inflow region needs %d parameters; %d given.",
                                           regionType == 2 ? "box" : "sphere", regionType == 2 ? 6 : 4,
                                           static_cast<int>(para.size())));
        return -1;
    }
    // An id past the end also creates the records in between: id 5 on a list of 2 adds default
    // records 3 and 4. The list is never shortened here.
    if (static_cast<std::size_t>(id) > s.InflowBounds.size()) s.InflowBounds.resize(id);
    InflowBound& b = s.InflowBounds[id - 1];
    b.On = on;
    b.Side = side;
    b.Density = density;
    b.Speed = speed;
    b.Pressure = pressure;
    b.RegionType = regionType;
    b.RegionPara = para;
    return id;
}

// Finds the largest step at which no wave crosses more than TimeFactor of a cell along an axis,
// before the 3-D reduction. With a spacing of 0.01, speed 200 and sound speed 316, a cell allows
// 0.01 / 516 = 1.94e-5, and a factor of 0.5 makes that 9.7e-6.
int ShockWave_Cal_TimeStep(ShockWaveSolver& s) {
    if (!s.IsAutoTime) return 0;
    double best = 1e20;
    for (const GasCell& c : s.Cells) {
        if (c.Solid != 0) continue;
        const double p = c.Pressure, rho = c.Density;
        const double sound = std::sqrt(ShockWave_Get_Gama(p) * p / rho);
        double t = std::min(s.DeltL[0] / (std::fabs(c.Velocity[0]) + sound),
                            s.DeltL[1] / (std::fabs(c.Velocity[1]) + sound));
        if (s.Dim == 3) t = std::min(t, s.DeltL[2] / (std::fabs(c.Velocity[2]) + sound));
        // The argument order matters: std::min(best, t) keeps best when t is NaN, so a cell
        // without gas does not spoil the step.
        best = std::min(best, t);
    }
    // The Courant numbers of the directions add up: a 3-D step takes two thirds of the planar
    // one, so that their sum stays 2 TimeFactor as in 2-D (1.5 times that diverges).
    s.TimeStep = s.Dim == 3 ? best * s.TimeFactor * (2.0 / 3.0) : best * s.TimeFactor;
    return 0;
}

// Stores the sum of the pressure changes over the sum of the pressures of the gas cells: changes
// of 1 and 3 on pressures of 100 and 300 give 4 / 400 = 0.01. A ratio that is NaN, negative or
// above 1e30 is reported as divergence and returns -1.
int ShockWave_Cal_UnbalRatio(ShockWaveSolver& s) {
    // Sums in a fixed order: the same residual on every run with the same thread count.
    double sums[2] = {0.0, 0.0};  // pressures, pressure changes
    kelmor::Ordered_Static_Sums(static_cast<long>(s.Cells.size()), s.Cells.size() >= 4096, sums,
                                [&](long i, double* partial) {
                                    const GasCell& c = s.Cells[static_cast<std::size_t>(i)];
                                    if (c.Solid != 0) return;
                                    partial[0] += c.Pressure;
                                    partial[1] += std::fabs(c.Pressure - c.PresOld);
                                });
    double sum = sums[0];
    const double change = sums[1];
    // With almost no pressure in the grid the number of cells is the divisor, which avoids a
    // division by nearly zero.
    if (sum < 1e-6) sum = static_cast<double>(s.Cells.size());
    s.UnbalRatio = change / sum;
    if (s.UnbalRatio > 1e30 || s.UnbalRatio < 0.0 || std::isnan(s.UnbalRatio)) {
        // Gas cells never given a state (a grid cell is empty until an initial state reaches
        // it) are the usual cause: say which.
        std::size_t empty = 0, first = 0;
        // The post-increment does two jobs: it counts each empty cell and is 0 just once, when the
        // first one is recorded.
        for (std::size_t i = 0; i < s.Cells.size(); ++i)
            if (s.Cells[i].Solid == 0 && s.Cells[i].Density == 0.0 && empty++ == 0) first = i;
        if (empty > 0) {
            const double* x = s.Cells[first].Coord;
            Set_String_To_Host(tovrix::FormatC(
                Kernel_Tr(
                    "Error. %llu gas cells hold no gas (density 0), the first of them cell %llu at (%g, %g, "
                    "%g); give every gas cell its initial state (InitCondByCoord or another InitCondBy "
                    "function) before the run.",
                    "错误。%llu 个气体单元没有气体（密度为 0），其中第一个为单元 %llu，位于 (%g, %g, %g)；"
                    "请在计算前给每个气体单元设置初始状态（InitCondByCoord 或其他 InitCondBy 函数）。"),
                static_cast<unsigned long long>(empty), static_cast<unsigned long long>(first + 1), x[0],
                x[1], x[2]));
        }
        Kernel_Report_Divergence();
        return -1;
    }
    return 0;
}

namespace {

// The CFL step of the current state (as ShockWave_Cal_TimeStep, whatever IsAutoTime says); the
// smallest of the cells' steps, which no order of the team changes.
double Current_CFL_Step(const ShockWaveSolver& s) {
    const long count = static_cast<long>(s.Cells.size());
    // Starts at infinity, so a grid without gas cells sets no limit and ShockWave_Solver takes a
    // single step.
    double best = std::numeric_limits<double>::infinity();
#pragma omp parallel for schedule(static) reduction(min     \
                                                    : best) \
    num_threads(kelmor::Team_Size(count, kelmor::Team_Light_Items))
    for (long i = 0; i < count; ++i) {
        const GasCell& c = s.Cells[static_cast<std::size_t>(i)];
        if (c.Solid != 0) continue;
        const double p = c.Pressure, rho = c.Density;
        const double sound = std::sqrt(ShockWave_Get_Gama(p) * p / rho);
        double t = std::min(s.DeltL[0] / (std::fabs(c.Velocity[0]) + sound),
                            s.DeltL[1] / (std::fabs(c.Velocity[1]) + sound));
        if (s.Dim == 3) t = std::min(t, s.DeltL[2] / (std::fabs(c.Velocity[2]) + sound));
        if (t < best) best = t;  // a cell without a number gives none
    }
    return s.Dim == 3 ? best * s.TimeFactor * (2.0 / 3.0) : best * s.TimeFactor;
}

// Gas steps a cycle takes at most when the cycle's step is above the gas's own.
constexpr int Max_Gas_Substeps = 64;

}  // namespace

// The gas part of one kernel cycle: it covers the kernel's Time_Step in one or more gas steps,
// then renews and couples the solids once and updates the residual. It does not itself advance
// IterNow and TimeNow, which ShockWave_Iterate does for stand-alone runs.
int ShockWave_Solver(ShockWaveSolver& s) {
    const ShockWaveSettings& sk = s.Settings;
    // On the automatic time step the kernel's step came from the state at the start of the
    // solve; the waves of a blast soon run faster. The gas then takes as many equal steps within
    // the cycle as its own CFL step asks for.
    int substeps = 1;
    if (Auto_Cal_TimeStep) {
        const double limit = Current_CFL_Step(s);
        // With Time_Step 1e-6 and a limit of 3e-7, ceil(3.33) gives 4 steps of 2.5e-7. The limit
        // is compared with Time_Step / 64 before the division, so a limit of 0 leads to 64 steps
        // and not to an undefined cast of infinity.
        if (Time_Step > limit)
            substeps = limit > Time_Step / Max_Gas_Substeps ? static_cast<int>(std::ceil(Time_Step / limit))
                                                            : Max_Gas_Substeps;
    }
    s.TimeStep = substeps == 1 ? Time_Step : Time_Step / substeps;
    for (int n = 0; n < substeps; ++n) ShockWave_Step(s);
    // Cycle 0 is left out because 0 is a multiple of every interval. The interval is tested before
    // the remainder is taken, which would otherwise divide by zero.
    if (sk.SK_IfRenewSolid && Iter_Now != 0 && sk.SK_SolidRenewInterval >= 1 &&
        Iter_Now % sk.SK_SolidRenewInterval == 0) {
        ShockWave_Renew_Solid(s);
        // Follows the renewal of the solid cells, since links made before it would name cells by
        // their former flags.
        ShockWave_Renew_Solid_Coupling(s);
    }
    if (sk.SK_IfSolidCouple) ShockWave_Couple_Solids(s);
    ShockWave_Cal_UnbalRatio(s);
    return 0;
}

// One stand-alone iteration, with the gas's own time step and no division into substeps. Returns
// -1 when the history row cannot be written.
int ShockWave_Iterate(ShockWaveSolver& s) {
    ShockWave_Cal_TimeStep(s);
    ShockWave_Step(s);
    if (s.Settings.SK_IfSolidCouple) ShockWave_Couple_Solids(s);
    ShockWave_Cal_UnbalRatio(s);
    // The counters advance before the history row, so a row carries the time its values belong to.
    // With HistStep 10 the rows come at iterations 10, 20 and so on; a HistStep below 1 writes
    // none.
    s.IterNow += 1;
    s.TimeNow += s.TimeStep;
    if (s.HistStep >= 1 && s.IterNow % s.HistStep == 0 && ShockWave_Write_Hist_Row() == -1) {
        Set_String_To_Host("Failed to obatin hist data.");
        return -1;
    }
    return 0;
}

namespace {

// The periodic output after one stand-alone iteration.
void Standalone_Output(const ShockWaveSolver& s) {
    // Switches off both the published results and the progress line.
    if (!s.IsAutoData) return;
    if (s.IterNow != 0 && s.OutputStep >= 1 && s.IterNow % s.OutputStep == 0)
        kelmor::Call_Hook<kelmor::Hook::Publish_Result_Step>(0u, static_cast<uint64_t>(s.IterNow), s.TimeNow);
    // The progress line keeps its own interval of 100 iterations, whatever OutputStep is.
    if (s.IterNow % 100 == 0) {
        Message_Buffer += tovrix::FormatC("wave---->  IterNow:  %d\tTimeNow: %5.5e\n", s.IterNow, s.TimeNow);
        Flush_Message_To_Host();
    }
}

}  // namespace

int ShockWave_Run_To_Time(ShockWaveSolver& s, double endTime) {
    // The test comes after the step, so at least one iteration runs even if endTime has passed.
    // The last step is not shortened: with steps of 1e-6 and an end at 2.5e-6, the run stops at
    // 3e-6.
    do {
        ShockWave_Iterate(s);
        Standalone_Output(s);
    } while (JUDGE_IF_STOP_KERNEL() != 1 && s.TimeNow < endTime);
    if (s.IsAutoData)
        kelmor::Call_Hook<kelmor::Hook::Publish_Result_Step>(0u, static_cast<uint64_t>(s.IterNow), s.TimeNow);
    return 0;
}

// Runs up to count iterations and looks for a stop request after each one, so a stopped run still
// ends on a completed step. A count of 0 or less runs none.
int ShockWave_Run_Steps(ShockWaveSolver& s, int32_t count) {
    for (int32_t n = 0; n < count; ++n) {
        ShockWave_Iterate(s);
        Standalone_Output(s);
        if (JUDGE_IF_STOP_KERNEL() == 1) break;
    }
    // Publishes the final state, which need not fall on a multiple of OutputStep.
    if (s.IsAutoData)
        kelmor::Call_Hook<kelmor::Hook::Publish_Result_Step>(0u, static_cast<uint64_t>(s.IterNow), s.TimeNow);
    return 0;
}

extern "C" {

int GenerateGrid(int32_t dimension, const double* lengths, const int32_t* counts, const double* origin) {
    // A 2-D grid reads two lengths and two counts, any other three; the origin needs three values
    // in either case.
    if (!lengths || !counts || !origin) return -1;
    return ShockWave_Generate_Grid(ShockWave, dimension, lengths, counts, origin);
}

int SetBoundCondition(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax, int32_t zMin, int32_t zMax) {
    // The codes are stored unchecked as low and high side of x, y and z in turn, the order in
    // which ShockWave_Get_Para returns them.
    const int32_t codes[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
    std::copy(codes, codes + 6, ShockWave.BoundCond);
    return 0;
}

int SetBoundInfowCondition(int32_t id, int32_t on, int32_t side, double density, double speed,
                           double pressure, int32_t regionType, const double* para, int32_t count) {
    std::vector<double> values;
    // A null pointer or a count below 1 gives an empty list, which ShockWave_Set_Inflow then
    // refuses for a box or a sphere.
    if (para && count > 0) values.assign(para, para + count);
    return ShockWave_Set_Inflow(ShockWave, id, on, side, density, speed, pressure, regionType, values);
}

int SetGamaData(int32_t mode, const double* values, int32_t count) {
    std::vector<double> list;
    // The values are copied, so the caller's array need not outlive the call. Without values, mode
    // 2 is refused and mode 3 empties the table.
    if (values && count > 0) list.assign(values, values + count);
    return ShockWave_Set_Gama_Data(mode, list);
}

}  // extern "C"

// Connects the gas to the kernel's slots and hooks. Gas_Runs is registered along with the cycle
// step as its condition, while Gas_Time_Step_Term makes that test itself.
KELMOR_MODULE(gas) {
    modules.AddLoadReset("gas", &ShockWave_Construct);
    modules.SetClearStep(kelmor::ClearSlot::GasSolver, &Gas_Clear_Step);
    modules.SetCycleStep(kelmor::CycleSlot::Gas, &Gas_Cycle_Step, &Gas_Runs);
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Gas, &Gas_Time_Step_Term);
    modules.SetDumpBlock(kelmor::DumpSlot::Gas, &Gas_Save, &Gas_Restore);
    modules.SetHook<kelmor::Hook::Gas_Cell_Count>(&Gas_Cell_Count);
    modules.SetHook<kelmor::Hook::Gas_Unbal_Ratio>(&Gas_Unbal_Ratio);
    modules.SetHook<kelmor::Hook::ShockWave_Renew_Solid_Coupling>(&Gas_Renew_Solid_Coupling);
    modules.SetHook<kelmor::Hook::Gas_Cell_Centre>(&Gas_Cell_Centre);
    modules.SetHook<kelmor::Hook::Gas_Monitor_Value>(&Gas_Monitor_Value);
    modules.SetHook<kelmor::Hook::Gas_Region_Value>(&Gas_Region_Value);
    modules.SetHook<kelmor::Hook::ShockWave_Write_Tecplot>(&Gas_Write_Tecplot);
}
