// Set-up of the gas grid by shapes: burnable clouds, solid cells, initial states and the fire
// zone, each over the cells whose centres lie in a box, sphere, cylinder or x-y polygon. The
// caller's arrays are read only; the polygon test is a deterministic crossing count.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "kernel/conditions/condition_regions.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"
#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/output/data_exports.h"
#include "platform/numbers.h"

namespace {

using Shape = std::function<bool(const double* x)>;

Shape Box(const double* x, const double* y, const double* z) {
    const std::array<double, 3> lo{x[0], y[0], z[0]}, up{x[1], y[1], z[1]};
    return [=](const double* q) { return conditions::In_Box_Inclusive(q, lo.data(), up.data()); };
}

Shape Sphere(const double* centre, double radius) {
    const double c[3] = {centre[0], centre[1], centre[2]};
    return [=](const double* q) {
        return std::sqrt((q[0] - c[0]) * (q[0] - c[0]) + (q[1] - c[1]) * (q[1] - c[1]) +
                         (q[2] - c[2]) * (q[2] - c[2])) <= radius;
    };
}

// Null when the axis points coincide (every cell would pass): refused with a message.
bool Cylinder(const double* p1, const double* p2, double r1, double r2, Shape& shape) {
    if (p1[0] == p2[0] && p1[1] == p2[1] && p1[2] == p2[2]) {
        Set_String_To_Host("Error. The two axis points of the cylinder coincide; no gas cell is set.");
        return false;
    }
    const double a[3] = {p1[0], p1[1], p1[2]}, b[3] = {p2[0], p2[1], p2[2]};
    shape = [=](const double* q) {
        return Is_Point_In_Cylinder(a[0], a[1], a[2], b[0], b[1], b[2], r1, r2, q[0], q[1], q[2]);
    };
    return true;
}

// The x-y crossing count along +x, a centre on an edge counting as inside: the same cells on
// every call (a ray of random slope from a centre on an edge would take it on one call and not
// on the next).
Shape Polygon(const double* xyz, int32_t count) {
    std::vector<double> xs, ys;
    for (int32_t k = 0; xyz && k < count; ++k) {
        xs.push_back(xyz[3 * k]);
        ys.push_back(xyz[3 * k + 1]);
    }
    return [xs, ys](const double* q) {
        return Point_In_Polygon_2D(xs.data(), ys.data(), xs.size(), q[0], q[1]);
    };
}

// Flags other than 0 and 1 are refused: such a cell would pass gas to its neighbours without
// ever being advanced.
bool Known_Solid_Flag(int32_t flag) {
    if (flag == 0 || flag == 1) return true;
    Set_String_To_Host(
        tovrix::FormatC("Error. The solid flag should be 0 or 1, not %d; no gas cell is set.", flag));
    return false;
}

int Gas_Cloud(int32_t flag, const Shape& inside) {
    for (GasCell& c : ShockWave.Cells) {
        if (c.Solid != 0 || !inside(c.Coord)) continue;
        if (flag == 1) c.GasType = 1.0;
        if (flag == 0) c.GasType = 0.0;
    }
    kelmor::Call_Hook<kelmor::Hook::Set_Group_To_Host>();
    return 0;
}

int Solid(int32_t flag, const Shape& inside) {
    if (!Known_Solid_Flag(flag)) return -1;
    ShockWaveSolver& s = ShockWave;
    for (std::size_t i = 0; i < s.Cells.size(); ++i) {
        GasCell& c = s.Cells[i];
        if (!inside(c.Coord)) continue;
        if (flag == 1) {
            ShockWave_Mark_Solid(s, i);
            continue;
        }
        // A solid cell made gas takes the background state (a zero density would give a NaN in
        // the next step).
        if (c.Solid == 1) {
            ShockWave_Make_Background(s, i);
            c.PresOld = c.Pressure;
        }
        c.Solid = 0;
        c.GasType = 0.0;
    }
    s.LinksBuilt = false;  // found again before the next coupled step
    kelmor::Call_Hook<kelmor::Hook::Set_Group_To_Host>();
    return 0;
}

// The polygon form writes solid cells too; the others leave them.
int Initial(double p, double rho, const double* velocity, const Shape& inside, bool solidsToo = false) {
    ShockWaveSolver& s = ShockWave;
    const double v[3] = {velocity[0], velocity[1], s.Dim == 3 ? velocity[2] : 0.0};
    const double gama = ShockWave_Get_Gama(p);
    const double energy = p / (gama - 1.0) + rho / 2.0 * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    int count = 0;
    for (GasCell& c : s.Cells) {
        if ((c.Solid != 0 && !solidsToo) || !inside(c.Coord)) continue;
        c.Pressure = p;
        c.Density = s.Cons_Of(c, 0) = rho;
        for (int a = 0; a < 3; ++a) {
            c.Velocity[a] = v[a];
            c.Mom[a] = s.Cons_Of(c, 1 + a) = rho * v[a];
        }
        c.Energy = s.Cons_Of(c, 4) = energy;
        ++count;
    }
    if (count > 0) {
        double volume = s.DeltL[0] * s.DeltL[1] * count;
        if (s.Dim == 3) volume *= s.DeltL[2];
        Set_String_To_Host(
            tovrix::FormatC("%d elements are selected. The selected volume is %10.10e m^3\n", count, volume));
    }
    return 0;
}

}  // namespace

extern "C" {

int SetGasCloudByByCoord(int32_t flag, const double* x, const double* y, const double* z) {
    return Gas_Cloud(flag, Box(x, y, z));
}
int SetGasCloudBySphere(int32_t flag, const double* centre, double radius) {
    return Gas_Cloud(flag, Sphere(centre, radius));
}
int SetGasCloudByCylinder(int32_t flag, const double* p1, const double* p2, double r1, double r2) {
    Shape shape;
    return Cylinder(p1, p2, r1, r2, shape) ? Gas_Cloud(flag, shape) : -1;
}
int SetGasCloudByPolygon(int32_t flag, const double* xyz, int32_t count) {
    return Gas_Cloud(flag, Polygon(xyz, count));
}

int SetSolidByByCoord(int32_t flag, const double* x, const double* y, const double* z) {
    return Solid(flag, Box(x, y, z));
}
int SetSolidBySphere(int32_t flag, const double* centre, double radius) {
    return Solid(flag, Sphere(centre, radius));
}
int SetSolidByCylinder(int32_t flag, const double* p1, const double* p2, double r1, double r2) {
    Shape shape;
    return Cylinder(p1, p2, r1, r2, shape) ? Solid(flag, shape) : -1;
}
int SetSolidByPolygon(int32_t flag, const double* xyz, int32_t count) {
    return Solid(flag, Polygon(xyz, count));
}

int InitCondByCoord(double p, double rho, const double* velocity, const double* x, const double* y,
                    const double* z) {
    return Initial(p, rho, velocity, Box(x, y, z));
}
int InitCondBySphere(double p, double rho, const double* velocity, const double* centre, double radius) {
    return Initial(p, rho, velocity, Sphere(centre, radius));
}
int InitCondByCylinder(double p, double rho, const double* velocity, const double* p1, const double* p2,
                       double r1, double r2) {
    Shape shape;
    return Cylinder(p1, p2, r1, r2, shape) ? Initial(p, rho, velocity, shape) : -1;
}
int InitCondByPolygon(double p, double rho, const double* velocity, const double* xyz, int32_t count) {
    return Initial(p, rho, velocity, Polygon(xyz, count), true);
}

int SetFirePos(const double* centre, double radius, const double* values) {
    const double rho = values[0], speed = values[1], p = values[2];
    if (!(radius > 0.0) || !(rho > 0.0)) {
        Set_String_To_Host(tovrix::FormatC(
            "Error. The fire zone needs a radius and a density above 0.0 (radius %e, density %e).", radius,
            rho));
        return -1;
    }
    ShockWaveSolver& s = ShockWave;
    const double c[3] = {centre[0], centre[1], s.Dim == 3 ? centre[2] : 0.0};
    const double gama = ShockWave_Get_Gama(p);
    const Shape inside = Sphere(c, radius);
    for (GasCell& cell : s.Cells) {
        if (cell.Solid != 0 || !inside(cell.Coord)) continue;
        cell.Density = rho;
        double v2 = 0.0;
        for (int a = 0; a < 3; ++a) {
            cell.Velocity[a] = a < 2 || s.Dim == 3 ? (cell.Coord[a] - c[a]) * speed / radius : 0.0;
            cell.Mom[a] = rho * cell.Velocity[a];
            v2 += cell.Velocity[a] * cell.Velocity[a];
        }
        cell.Pressure = p;
        cell.GasType = 0.0;
        cell.Energy = p / (gama - 1.0) + rho / 2.0 * v2;
        cell.GasDens = 0.0;
        s.Cons_Of(cell, 0) = rho;
        for (int a = 0; a < 3; ++a) s.Cons_Of(cell, 1 + a) = cell.Mom[a];
        s.Cons_Of(cell, 4) = cell.Energy;
        s.Cons_Of(cell, 5) = 0.0;
        cell.Temp = p / (rho * ShockWave.Settings.SK_GasConst);
    }
    return 0;
}

}  // extern "C"
