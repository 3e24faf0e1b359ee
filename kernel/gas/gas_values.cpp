// Gas cell values by name, the nearest cell, the "sw_" monitor and history-region values, and
// the two gas output files: the Tecplot point file and the history file of a stand-alone run.
#include "kernel/gas/gas_values.h"

#include <omp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/state.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/vector_math.h"
#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/output/output_files.h"
#include "kernel/output/region_monitors.h"
#include "platform/numbers.h"

namespace {

// The cell vocabulary (names in any case); the reader and the writer pass it first.
const values::Listed kGasValues[] = {
    {"Coord", 3, false},  {"Velocity", 3, true}, {"Pressure", 1, true}, {"Density", 1, true},
    {"MagVel", 1, false}, {"Energy", 1, false},  {"Temp", 1, true},     {"GasType", 1, true},
    {"Gama", 1, false},   {"Solid", 1, true},
};

// Finds a name in kGasValues whatever its case and returns a pointer into that constant table, so
// it stays valid for the whole run; an unlisted name gives nullptr. The get and set functions look
// here first and then pick the field in a chain of branches, so a name added to the table also
// needs its branch there.
const values::Listed* Gas_Listed(const std::string& name) {
    for (const values::Listed& e : kGasValues)
        if (Gas_Name_Is(name, e.name)) return &e;
    return nullptr;
}

// The texts of the cell-value access go to the output window, each ending its line.
int Say(const std::string& text) {
    Message_Buffer += text;
    if (text.empty() || text.back() != '\n') Message_Buffer += "\n";
    Flush_Message_To_Host();
    // The fixed -1 lets a caller print the text and refuse in a single return statement.
    return -1;
}

// Turns a 1-based cell number into a pointer, or prints an error and returns nullptr. The test for
// numbers below 1 comes first, so the cast to an unsigned size never sees a negative value. With
// no grid every number is refused. The pointer holds until Cells is resized or reset.
GasCell* Cell_Of(int32_t number) {
    if (number < 1 || static_cast<std::size_t>(number) > ShockWave.Cells.size()) {
        Say(
            Kernel_Tr("Error! The shock wave node number is larger than the number of nodes or smaller than "
                      "1! Please check!",
                      "错误! 当前冲击波节点序号超出了节点总数或当前的节点序号小于1! 请检查!"));
        return nullptr;
    }
    return &ShockWave.Cells[number - 1];
}

double Magnitude(const double v[3]) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

int Component_Index(int32_t comp) {
    return comp == 1 ? 0 : (comp == 2 ? 1 : 2);
}

// Rebuilds what follows from density, velocity and pressure: momentum, total energy and components
// 0 to 4 of the conserved copy (density, three momenta, energy). For p = 1e5, gamma 1.4, density
// 1.2 and velocity (100, 0, 0), Energy is 1e5 / 0.4 + 0.6 * 10000 = 256000.
void Renew_Dependent_State(GasCell& c) {
    // Gamma may depend on pressure, so the new pressure has to be in the cell before this call.
    const double gama = ShockWave_Get_Gama(c.Pressure);
    for (int a = 0; a < 3; ++a) c.Mom[a] = c.Density * c.Velocity[a];
    c.Energy = c.Pressure / (gama - 1.0) + c.Density / 2.0 * Dot3(c.Velocity, c.Velocity);
    ShockWave.Cons_Of(c, 0) = c.Density;
    for (int a = 0; a < 3; ++a) ShockWave.Cons_Of(c, 1 + a) = c.Mom[a];
    ShockWave.Cons_Of(c, 4) = c.Energy;
}

}  // namespace

// Checks the cell number, then the name, then the component, and reads the field. A refusal prints
// its reason and returns -1. A null out is accepted, which turns the call into a plain check of
// its arguments.
int ShockWave_Get_Cell_Value(const char* name, int32_t number, int32_t comp, double* out) {
    const GasCell* c = Cell_Of(number);
    if (!c) return -1;
    // A std::string cannot be built from a null pointer, so a null name is read as an empty one.
    const std::string n = name ? name : "";
    if (!Gas_Listed(n))
        return Say(tovrix::FormatC(Kernel_Tr("There is no shock wave value named %s to get! Please check!",
                                             "不包含%s这样的冲击波信息供获取!请检查!"),
                                   n.c_str()) +
                   Accepted_Names(values::Names(kGasValues, false), n));
    if ((n == "Coord" || n == "Velocity") && (comp < 1 || comp > 3))
        return Say(tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to 3, now it is %d!",
                                             "错误! %s对应的ID号只能为1至3，现在为%d!"),
                                   n.c_str(), comp));
    // MagVel and Gama are worked out from the velocity and the pressure at each read, so Gama
    // follows a change of the gamma mode at once. The other names return what the cell stores.
    double v;
    if (Gas_Name_Is(n, "Coord"))
        v = c->Coord[comp == 2 ? 1 : (comp == 3 ? 2 : 0)];
    else if (Gas_Name_Is(n, "Velocity"))
        v = c->Velocity[Component_Index(comp)];
    else if (Gas_Name_Is(n, "Pressure"))
        v = c->Pressure;
    else if (Gas_Name_Is(n, "Density"))
        v = c->Density;
    else if (Gas_Name_Is(n, "MagVel"))
        v = Magnitude(c->Velocity);
    else if (Gas_Name_Is(n, "Energy"))
        v = c->Energy;
    else if (Gas_Name_Is(n, "Temp"))
        v = c->Temp;
    else if (Gas_Name_Is(n, "GasType"))
        v = c->GasType;
    else if (Gas_Name_Is(n, "Gama"))
        v = ShockWave_Get_Gama(c->Pressure);
    else if (Gas_Name_Is(n, "Solid"))
        v = c->Solid;
    else
        return Say(tovrix::FormatC(Kernel_Tr("There is no shock wave value named %s to get! Please check!",
                                             "不包含%s这样的冲击波信息供获取!请检查!"),
                                   n.c_str()) +
                   Accepted_Names_Of({"Coord", "Velocity", "Pressure", "Density", "MagVel", "Energy", "Temp",
                                      "GasType", "Gama", "Solid"},
                                     n));
    // Written on success alone: after a refusal the caller's variable keeps its earlier value,
    // which ShockWave_Write_Hist_Row relies on.
    if (out) *out = v;
    return 0;
}

// Writes one field of one cell and keeps the fields that depend on it in step. Coord, MagVel,
// Energy and Gama can be read but not set: the first belongs to the grid and the others follow
// from the state.
int ShockWave_Set_Cell_Value(const char* name, int32_t number, int32_t comp, double value) {
    GasCell* c = Cell_Of(number);
    if (!c) return -1;
    const std::string n = name ? name : "";
    const values::Listed* listed = Gas_Listed(n);
    if (!listed || !listed->settable)
        return Say(tovrix::FormatC(Kernel_Tr("There is no shock wave value named %s to set! Please check!",
                                             "不包含%s这样的冲击波信息供设置!请检查!"),
                                   n.c_str()) +
                   Accepted_Names(values::Names(kGasValues, true), n));
    if (n == "Velocity" && (comp < 1 || comp > 3))
        return Say(tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to 3, now it is %d!",
                                             "错误! %s对应的ID号只能为1至3，现在为%d!"),
                                   n.c_str(), comp));
    if (Gas_Name_Is(n, "Pressure") || Gas_Name_Is(n, "Density") || Gas_Name_Is(n, "Velocity")) {
        if (Gas_Name_Is(n, "Pressure"))
            c->Pressure = value;
        else if (Gas_Name_Is(n, "Density"))
            c->Density = value;
        else
            c->Velocity[Component_Index(comp)] = value;
        // Without this the energy and the conserved copy would still describe the old state. As it
        // recomputes everything from the current fields, pressure, density and velocity may be set
        // in any order and end in the same state.
        Renew_Dependent_State(*c);
        return 0;
    }
    if (Gas_Name_Is(n, "Temp")) {
        c->Temp = value;
        return 0;
    }
    if (Gas_Name_Is(n, "GasType")) {
        // Kept within 0 to 1: 1.7 is stored as 1, -0.2 and a NaN as 0, and 0.35 as it is. The test
        // value == value is false for a NaN alone. On a solid cell the value is ignored and the
        // call still returns 0.
        if (c->Solid == 0) c->GasType = value > 1.0 ? 1.0 : (value < 0.0 || !(value == value) ? 0.0 : value);
        return 0;
    }
    if (Gas_Name_Is(n, "Solid")) {
        // Only 0 (gas) and 1 (solid) are kept: a cell of any other flag would exchange mass
        // without ever being advanced.
        const int32_t flag =
            std::isfinite(value) && std::fabs(value) < 2e9 ? static_cast<int32_t>(value) : -1;
        // The cast drops the fraction, so 1.5 counts as 1 and 0.9 as 0. NaN, infinities and values
        // too large for the cast have become -1 and are refused here.
        if (flag != 0 && flag != 1)
            return Say(tovrix::FormatC(Kernel_Tr("Error! Solid can only be 0 or 1, now it is %g!",
                                                 "错误! Solid只能为0或1，现在为%g!"),
                                       value));
        if (flag == 1) {
            // Cells is one contiguous array, so the pointer difference gives the 0-based index
            // that the marking function takes.
            ShockWave_Mark_Solid(ShockWave, static_cast<std::size_t>(c - ShockWave.Cells.data()));
        } else {
            // A cell turned back into gas starts with gas type 0; its density, velocity and
            // pressure stay as they were.
            c->Solid = 0;
            c->GasType = 0.0;
        }
        return 0;
    }
    return Say(tovrix::FormatC(Kernel_Tr("There is no shock wave value named %s to set! Please check!",
                                         "不包含%s这样的冲击波信息供设置!请检查!"),
                               n.c_str()) +
               Accepted_Names_Of({"Velocity", "Pressure", "Density", "Temp", "GasType", "Solid"}, n));
}

std::vector<ValueNameInfo> Gas_Value_Names() {
    return values::Listed_Names(kGasValues);
}

namespace {

// The 1-based number of the nearest cell (ties to the lower number; -1 with no cells); with
// stopAtCentre the search ends at a cell whose centre is the point.
int32_t Nearest_Cell(const double point[3], bool stopAtCentre) {
    // Also the search limit: a cell at 1e20 or farther, or at a distance that is NaN, never passes
    // the test below, so such a point gives -1 even on a filled grid.
    double best = 1e20;
    int32_t result = -1;
    const auto& cells = ShockWave.Cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double d = Distance3(point, cells[i].Coord);
        if (d < best) {
            best = d;
            result = static_cast<int32_t>(i + 1);
            // The cell is recorded before the loop ends, so the early exit returns this cell and
            // saves walking the rest of the grid.
            if (stopAtCentre && d < 1e-12) break;
        }
    }
    return result;
}

}  // namespace

int32_t ShockWave_Nearest_Cell(const double point[3]) {
    return Nearest_Cell(point, true);
}

double ShockWave_Get_Monitor_Value(int32_t index, const std::string& key) {
    // The index is 0-based here, so cell number 1 is index 0. An index outside the grid gives the
    // same -2.0 as an unknown key, and no message is printed.
    if (index < 0 || static_cast<std::size_t>(index) >= ShockWave.Cells.size()) return -2.0;
    const GasCell& c = ShockWave.Cells[index];
    if (Gas_Name_Is(key, "sw_pp")) return c.Pressure;
    if (Gas_Name_Is(key, "sw_dens")) return c.Density;
    if (Gas_Name_Is(key, "sw_xvel")) return c.Velocity[0];
    if (Gas_Name_Is(key, "sw_yvel")) return c.Velocity[1];
    if (Gas_Name_Is(key, "sw_zvel")) return c.Velocity[2];
    if (Gas_Name_Is(key, "sw_magvel")) return Magnitude(c.Velocity);
    if (Gas_Name_Is(key, "sw_e")) return c.Energy;
    if (Gas_Name_Is(key, "sw_temp")) return c.Temp;
    if (Gas_Name_Is(key, "sw_gastype")) return c.GasType;
    if (Gas_Name_Is(key, "sw_gama")) return ShockWave_Get_Gama(c.Pressure);
    if (Gas_Name_Is(key, "sw_solid")) return c.Solid;
    return -2.0;
}

double ShockWave_Get_Region_Hist_Value(const HistRegion& r) {
    const auto& cells = ShockWave.Cells;
    // Sums in cell order (the same value on every run).
    double sum = 0.0;
    int64_t count = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const GasCell& c = cells[i];
        // Solid cells are left out first, so the group test below sees flag 0 alone: a range of 0
        // to 0 takes all gas cells, a range of 1 to 5 takes none.
        if (c.Solid != 0) continue;
        // Boxes and spheres by position; a group range by the solid flag, the group of a gas cell.
        const bool inside = r.RegionType == 3 ? static_cast<int32_t>(r.Values[0]) <= c.Solid &&
                                                    c.Solid <= static_cast<int32_t>(r.Values[1])
                                              : HistRegion_Contains(r, c.Coord);
        if (!inside) continue;
        sum += ShockWave_Get_Monitor_Value(static_cast<int32_t>(i), r.Quantity);
        ++count;
    }
    // Two cells of 2 and 4 give 3 as an average and 6 as a sum. A region without cells returns 0.0
    // for both kinds, as the count test prevents a division by zero.
    return r.ValueType == 1 && count > 0 ? sum / static_cast<double>(count) : sum;
}

// Writes one zone in point format. The lines carry no indices, so a reader places each cell by its
// position in the file, and the order of Cells has to agree with the I, J and K counts in the zone
// line. A planar grid leaves out the Z and W columns; the variable list and the row format must
// keep the same number of columns.
int ShockWave_Write_Tecplot(const char* path) {
    const ShockWaveSolver& s = ShockWave;
    OutputFile out(path ? path : "", "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f, "title=\"results\"\n");
    if (s.Dim == 3) {
        Out(f, "variables=\"X\"\t\"Y\"\t\"Z\"\t\"Dens\"\t\"U\"\t\"V\"\t\"W\"\t\"P\"\t\"Solid\"\t\n");
        Out(f, "zone\tI = %d\t J = %d \t K = %d \t F = point\n", s.DivNo[0], s.DivNo[1], s.DivNo[2]);
        for (const GasCell& c : s.Cells)
            Out(f, "%10.10e\t%10.10e\t%10.10e\t%10.10e\t%10.10e\t%10.10e\t%10.10e\t%10.10e\t%10.10e\n",
                c.Coord[0], c.Coord[1], c.Coord[2], c.Density, c.Velocity[0], c.Velocity[1], c.Velocity[2],
                c.Pressure, double(c.Solid));
    } else {
        Out(f, "variables=\"X\"\t\"Y\"\t\"Dens\"\t\"U\"\t\"V\"\t\"P\"\t\"Solid\"\t\n");
        Out(f, "zone\tI = %d\t J = %d \t F = point\n", s.DivNo[0], s.DivNo[1]);
        for (const GasCell& c : s.Cells)
            Out(f, "%10.10e\t%10.10e\t%10.10e\t%10.10e\t%10.10e\t%10.10e\t%10.10e\n", c.Coord[0], c.Coord[1],
                c.Density, c.Velocity[0], c.Velocity[1], c.Pressure, double(c.Solid));
    }
    // Closing decides the result, so a file that opened can still make the call fail.
    return out.Close();
}

int ShockWave_Add_Hist_Item(const char* name, int32_t comp, const double point[3]) {
    double probe = 0.0;
    // Reading cell 1 tests the name and the component before anything is stored. It also means
    // that a grid must exist before an item can be added.
    if (ShockWave_Get_Cell_Value(name, 1, comp, &probe) != 0) return -1;
    // The item keeps the cell number found now, not the point, so a later grid does not move it to
    // another cell. If no cell was found, -1 becomes 0, a number that every later read refuses.
    const int64_t number = std::max<int32_t>(Nearest_Cell(point, false), 0);
    ShockWave.HistItems.push_back({number, comp, name, false});
    return 0;
}

// Adds one line with the iteration, the time and each item's value, after a heading line when
// items are new.
int ShockWave_Write_Hist_Row() {
    const std::string path = Work_File_Path(ShockWave.HistFileName);
    OutputFile out(path, ShockWave.HistFirstWrite ? "w" : "a");
    if (!out) return -1;
    // Cleared once the file is open, so a failed opening leaves the next call to start the file
    // afresh. Later calls append, until ShockWave_Reset sets the flag again.
    ShockWave.HistFirstWrite = false;
    std::FILE* f = out.get();
    bool added = false;
    // A new item changes the columns, so the heading is written again with all items. If two items
    // have been written and a third is added before row 5, a second heading stands above row 5 and
    // the rows from there have three values.
    for (GasHistItem& item : ShockWave.HistItems)
        if (!item.Announced) {
            item.Announced = true;
            added = true;
        }
    if (added) {
        Out(f, "IterNow\tTimeNow\t");
        for (const GasHistItem& item : ShockWave.HistItems) Out(f, "%s\t", item.Name.c_str());
        Out(f, "\n");
    }
    Out(f, "%d\t%15.10e\t", ShockWave.IterNow, ShockWave.TimeNow);
    for (const GasHistItem& item : ShockWave.HistItems) {
        // A refused read leaves 0.0 in place, so the row keeps its number of columns.
        double v = 0.0;
        ShockWave_Get_Cell_Value(item.Name.c_str(), static_cast<int32_t>(item.CellNo),
                                 static_cast<int32_t>(item.Comp), &v);
        Out(f, "%15.10e\t", v);
    }
    Out(f, "\n");
    return out.Close();
}

extern "C" {

int GetVal(const char* name, int32_t number, int32_t comp, double* value) {
    return ShockWave_Get_Cell_Value(name, number, comp, value);
}

int SetVal(const char* name, int32_t number, int32_t comp, double value) {
    return ShockWave_Set_Cell_Value(name, number, comp, value);
}

// A null point returns -1, the same answer as a grid without cells.
int GetNodeId(const double* point) {
    return point ? ShockWave_Nearest_Cell(point) : -1;
}

}  // extern "C"
