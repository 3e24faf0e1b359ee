// Time-table seepage conditions: a pressure, flux or source whose base value follows a
// (time, value) table with linear interpolation, plus a linear gradient in space. The pore
// conditions live in PoreDynaBoundList, in creation order, from their creation until clear-all;
// their targets are chosen once, when they are created.
#pragma once

#include <cstdint>
#include <vector>

struct TimeValueRow {
    double Time = 0.0;
    double Value = 0.0;
};

struct FluidDynaBound {
    int32_t BoundType = 1;  // 1 pressure, 2 boundary flux, 3 point source
    double Grad[3] = {0.0, 0.0, 0.0};
    std::vector<TimeValueRow> TimeTable;
    std::vector<int32_t> ElemList;  // positions in Elem_Vector
    std::vector<int32_t> NodeList;  // local node (types 1, 3) or face (type 2) numbers
    int32_t CurRow = 0;             // row that opened the interval found last; only moves forward
    double ServoValue = 0.0;        // fracture servo only
};

extern std::vector<FluidDynaBound> PoreDynaBoundList;

// The table value at time t: true with *value when a row pair brackets t (from CurRow on, which
// then names that pair); false, CurRow kept, when none does.
bool Dyna_Bound_Value(FluidDynaBound& bound, double t, double* value);

// Pore time-table conditions: 0 created (also with no target), -1 refused (message shown).
// The value column must hold at least as many entries as the time column.
int Fluid_Dyna_Apply_By_Coord(int32_t itype, std::vector<double> times, std::vector<double> values,
                              const double grad[3], bool boundary, const double x[2], const double y[2],
                              const double z[2]);
int Fluid_Dyna_Apply_By_Cylinder(int32_t itype, std::vector<double> times, std::vector<double> values,
                                 const double grad[3], bool boundary, double r1, double r2,
                                 const double p1[3], const double p2[3]);
int Fluid_Dyna_Apply_By_Sphere(int32_t itype, std::vector<double> times, std::vector<double> values,
                               const double grad[3], bool boundary, double r1, double r2,
                               const double centre[3]);
int Fluid_Bound_Dyna_Apply(int32_t itype, std::vector<double> times, std::vector<double> values,
                           const double grad[3], const double dir[3], double tol);
