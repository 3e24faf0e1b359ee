// The finite-volume step of the gas: minmod slopes of the conserved variables, face states, the
// mirror at solid walls, grid edges and inflow faces, the HLL flux in each face's frame and two
// Heun stages, then the renewal of the output fields and, under SK_GasModel 2, ignition. Every
// pass is a static OpenMP loop whose iterations write only their own cells or faces.
#include <omp.h>

#include <algorithm>
#include <cmath>

#include "kernel/core/module_settings.h"
#include "kernel/gas/shock_wave_solver.h"

namespace {

// The face frame of each direction: normal momentum, first and second tangential momentum.
constexpr int Normal_Of[3] = {1, 2, 3};
constexpr int Tan1_Of[3] = {2, 1, 2};
constexpr int Tan2_Of[3] = {3, 3, 1};

// Geometry of one direction of the grid: cell counts, the cell stride and face numbering.
struct Axis {
    int32_t n[3];  // nx, ny, layers
    int d;         // direction
    int64_t stride;
    int64_t Face(int32_t i, int32_t j, int32_t k) const {
        // Face (i, j, k) on the low side of cell (i, j, k); the counts along d are n[d] + 1.
        switch (d) {
            case 0:
                return i + int64_t(n[0] + 1) * (j + int64_t(n[1]) * k);
            case 1:
                return i + int64_t(n[0]) * (j + int64_t(n[1] + 1) * k);
            default:
                return i + int64_t(n[0]) * (j + int64_t(n[1]) * k);
        }
    }
    int64_t FaceCount() const {
        int64_t c = 1;
        for (int a = 0; a < 3; ++a) c *= n[a] + (a == d ? 1 : 0);
        return c;
    }
};

Axis Axis_Of(const ShockWaveSolver& s, int d) {
    Axis a{{s.DivNo[0], s.DivNo[1], s.Layers()}, d, 1};
    a.stride = d == 0 ? 1 : (d == 1 ? s.DivNo[0] : int64_t(s.DivNo[0]) * s.DivNo[1]);
    return a;
}

int Directions(const ShockWaveSolver& s) {
    return s.Dim == 3 ? 3 : 2;
}

// A pass over fewer items than this runs on the calling thread: a team costs more than it saves.
constexpr int64_t Parallel_Threshold = 4096;

// Runs body(i, j, k) over every cell; rows of the outer two indices are spread over threads.
template <class Body>
void For_Cells(const ShockWaveSolver& s, Body body) {
    const int32_t nx = s.DivNo[0], ny = s.DivNo[1], nz = s.Layers();
    const int64_t rows = int64_t(ny) * nz;
#pragma omp parallel for schedule(static) if (rows * nx >= Parallel_Threshold)
    for (int64_t r = 0; r < rows; ++r) {
        const int32_t j = static_cast<int32_t>(r % ny), k = static_cast<int32_t>(r / ny);
        for (int32_t i = 0; i < nx; ++i) body(i, j, k);
    }
}

// The grid's axes, taken once per pass.
struct Axes {
    Axis a[3];
    explicit Axes(const ShockWaveSolver& s) : a{Axis_Of(s, 0), Axis_Of(s, 1), Axis_Of(s, 2)} {}
};

void Slopes(ShockWaveSolver& s) {
    const int dims = Directions(s);
    const Axes axes(s);
    For_Cells(s, [&](int32_t i, int32_t j, int32_t k) {
        const int32_t idx[3] = {i, j, k};
        GasCell& c = s.Cells[s.Index(i, j, k)];
        for (int d = 0; d < dims; ++d) {
            const Axis& a = axes.a[d];
            const bool interior = idx[d] >= 1 && idx[d] <= a.n[d] - 2;
            const GasCell* lo = interior ? &c - a.stride : nullptr;
            const GasCell* hi = interior ? &c + a.stride : nullptr;
            // Next to a solid cell, or on the grid edge: first order (a zero slope, also for a cell
            // whose neighbour has just become solid).
            if (!interior || lo->Solid != 0 || c.Solid != 0 || hi->Solid != 0) {
                std::fill(c.Slope[d], c.Slope[d] + Gas_Components, 0.0);
                continue;
            }
            for (int q = 0; q < Gas_Components; ++q)
                c.Slope[d][q] = Gas_MinMod(hi->Cons[q] - c.Cons[q], c.Cons[q] - lo->Cons[q]);
        }
    });
}

// Face states of direction d: the high face of every cell gets its left state, the low face
// its right state; then the mirror at solid-gas faces.
void Face_States(ShockWaveSolver& s, int d) {
    const Axis a = Axis_Of(s, d);
    GasFaces& f = s.Faces[d];
    For_Cells(s, [&](int32_t i, int32_t j, int32_t k) {
        const GasCell& c = s.Cells[s.Index(i, j, k)];
        int32_t hiIdx[3] = {i, j, k};
        ++hiIdx[d];
        const int64_t low = a.Face(i, j, k), high = a.Face(hiIdx[0], hiIdx[1], hiIdx[2]);
        for (int q = 0; q < Gas_Components; ++q) {
            f.Left[q][high] = c.Cons[q] + 0.5 * c.Slope[d][q];
            f.Right[q][low] = c.Cons[q] - 0.5 * c.Slope[d][q];
        }
    });
    // Every face between a solid cell (flag 1) and a gas cell (flag 0), on the grid edge too,
    // shows the gas its mirror image.
    const int n = Normal_Of[d];
    For_Cells(s, [&](int32_t i, int32_t j, int32_t k) {
        const GasCell& c = s.Cells[s.Index(i, j, k)];
        if (c.Solid != 1) return;
        const int32_t idx[3] = {i, j, k};
        if (idx[d] > 0 && (&c - a.stride)->Solid == 0) {
            const int64_t face = a.Face(i, j, k);
            for (int q = 0; q < Gas_Components; ++q) f.Right[q][face] = f.Left[q][face];
            f.Right[n][face] = -f.Left[n][face];
        }
        if (idx[d] < a.n[d] - 1 && (&c + a.stride)->Solid == 0) {
            int32_t hiIdx[3] = {i, j, k};
            ++hiIdx[d];
            const int64_t face = a.Face(hiIdx[0], hiIdx[1], hiIdx[2]);
            for (int q = 0; q < Gas_Components; ++q) f.Left[q][face] = f.Right[q][face];
            f.Left[n][face] = -f.Right[n][face];
        }
    });
}

// The outer side of the edge faces: a copy of the inner side, mirrored on a reflecting side.
void Edges(ShockWaveSolver& s) {
    for (int d = 0; d < Directions(s); ++d) {
        const Axis a = Axis_Of(s, d);
        GasFaces& f = s.Faces[d];
        const int n = Normal_Of[d];
        const int u = d == 0 ? 1 : 0, v = d == 2 ? 1 : 2;  // the two other axes
        const int64_t count = int64_t(a.n[u]) * a.n[v];
#pragma omp parallel for schedule(static) if (count >= Parallel_Threshold)
        for (int64_t r = 0; r < count; ++r) {
            int32_t idx[3];
            idx[u] = static_cast<int32_t>(r % a.n[u]);
            idx[v] = static_cast<int32_t>(r / a.n[u]);
            idx[d] = 0;
            const int64_t low = a.Face(idx[0], idx[1], idx[2]);
            idx[d] = a.n[d];
            const int64_t high = a.Face(idx[0], idx[1], idx[2]);
            for (int q = 0; q < Gas_Components; ++q) {
                f.Left[q][low] = f.Right[q][low];
                f.Right[q][high] = f.Left[q][high];
            }
            if (s.BoundCond[2 * d] == 1) f.Left[n][low] = -f.Right[n][low];
            if (s.BoundCond[2 * d + 1] == 1) f.Right[n][high] = -f.Left[n][high];
        }
    }
}

bool Region_Contains(const InflowBound& b, const double x[3]) {
    const std::vector<double>& p = b.RegionPara;
    switch (b.RegionType) {
        case 1:
            return true;
        case 2:
            return p.size() >= 6 && p[0] <= x[0] && x[0] <= p[1] && p[2] <= x[1] && x[1] <= p[3] &&
                   p[4] <= x[2] && x[2] <= p[5];
        case 3:
            return p.size() >= 4 && std::sqrt((x[0] - p[0]) * (x[0] - p[0]) + (x[1] - p[1]) * (x[1] - p[1]) +
                                              (x[2] - p[2]) * (x[2] - p[2])) <= p[3];
        default:
            return false;
    }
}

void Inflows(ShockWaveSolver& s) {
    for (const InflowBound& b : s.InflowBounds) {
        if (b.On != 1 || b.Side < 1 || b.Side > 2 * Directions(s)) continue;
        const int d = (b.Side - 1) / 2;
        const bool high = (b.Side - 1) % 2 == 1;
        const double gama = ShockWave_Get_Gama(b.Pressure);
        double state[Gas_Components] = {};
        state[0] = b.Density;
        state[4] = b.Pressure / (gama - 1.0) + 0.5 * b.Density * b.Speed * b.Speed;
        state[Normal_Of[d]] = (high ? -1.0 : 1.0) * b.Density * b.Speed;
        const Axis a = Axis_Of(s, d);
        GasFaces& f = s.Faces[d];
        const int u = d == 0 ? 1 : 0, v = d == 2 ? 1 : 2;
        const int64_t count = int64_t(a.n[u]) * a.n[v];
#pragma omp parallel for schedule(static) if (count >= Parallel_Threshold)
        for (int64_t r = 0; r < count; ++r) {
            int32_t idx[3];
            idx[u] = static_cast<int32_t>(r % a.n[u]);
            idx[v] = static_cast<int32_t>(r / a.n[u]);
            idx[d] = high ? a.n[d] - 1 : 0;
            if (!Region_Contains(b, s.Cells[s.Index(idx[0], idx[1], idx[2])].Coord)) continue;
            if (high) ++idx[d];
            const int64_t face = a.Face(idx[0], idx[1], idx[2]);
            for (int q = 0; q < Gas_Components; ++q) (high ? f.Right : f.Left)[q][face] = state[q];
        }
    }
}

// Euler flux and wave speeds of a face-frame state; nothing for a state without density.
void Euler_Flux(const double st[5], double gama, double flux[5], double& slow, double& fast) {
    const double rho = st[0];
    if (!(std::fabs(rho) > 0.0)) return;
    const double un = st[1] / rho, ut1 = st[2] / rho, ut2 = st[3] / rho;
    const double p = (gama - 1.0) * (st[4] - 0.5 * rho * (un * un + ut1 * ut1 + ut2 * ut2));
    flux[0] = st[1];
    flux[1] = st[1] * un + p;
    flux[2] = st[2] * un;
    flux[3] = st[3] * un;
    flux[4] = (st[4] + p) * un;
    const double c = std::sqrt(gama * p / rho);
    slow = un - c;
    fast = un + c;
}

void Fluxes(ShockWaveSolver& s) {
    const bool planar = s.Dim != 3;
    for (int d = 0; d < Directions(s); ++d) {
        const Axis a = Axis_Of(s, d);
        GasFaces& f = s.Faces[d];
        const int comp[5] = {0, Normal_Of[d], Tan1_Of[d], Tan2_Of[d], 4};
        const int u = d == 0 ? 1 : 0, v = d == 2 ? 1 : 2;
        const int64_t rows = int64_t(a.n[u]) * a.n[v];
#pragma omp parallel for schedule(static) if (rows * (a.n[d] + 1) >= Parallel_Threshold)
        for (int64_t r = 0; r < rows; ++r) {
            int32_t idx[3];
            idx[u] = static_cast<int32_t>(r % a.n[u]);
            idx[v] = static_cast<int32_t>(r / a.n[u]);
            for (int32_t m = 0; m <= a.n[d]; ++m) {
                idx[d] = m;
                const int64_t face = a.Face(idx[0], idx[1], idx[2]);
                const GasCell* lo = m > 0 ? &s.Cells[s.Index(idx[0], idx[1], idx[2]) - a.stride] : nullptr;
                const GasCell* hi = m < a.n[d] ? &s.Cells[s.Index(idx[0], idx[1], idx[2])] : nullptr;
                double pressure;
                if (lo && hi) {
                    if (lo->Solid == 1 && hi->Solid == 1) {
                        for (int q = 0; q < Gas_Components; ++q) f.Flux[q][face] = 0.0;
                        continue;
                    }
                    pressure = std::max(lo->Pressure, hi->Pressure);
                } else {
                    pressure = (lo ? lo : hi)->Pressure;
                }
                double left[5], right[5], flux[5];
                for (int q = 0; q < 5; ++q) {
                    left[q] = f.Left[comp[q]][face];
                    right[q] = f.Right[comp[q]][face];
                }
                // A planar state has no momentum across the plane.
                if (planar) left[3] = right[3] = 0.0;
                Gas_HLL_Flux(left, right, ShockWave_Get_Gama(pressure), flux);
                for (int q = 0; q < 5; ++q) f.Flux[comp[q]][face] = flux[q];
                if (planar) f.Flux[3][face] = 0.0;
                f.Flux[5][face] = 0.0;  // the gas type stays with its cell
            }
        }
    }
}

void Face_Work(ShockWaveSolver& s) {
    Slopes(s);
    for (int d = 0; d < Directions(s); ++d) Face_States(s, d);
    Edges(s);
    Inflows(s);
    Fluxes(s);
}

// The residual of cell (i, j, k) from the face fluxes, components 0-4.
void Residual(const ShockWaveSolver& s, const Axes& axes, int32_t i, int32_t j, int32_t k, double r[5]) {
    std::fill(r, r + 5, 0.0);
    const int32_t idx[3] = {i, j, k};
    for (int d = 0; d < Directions(s); ++d) {
        const Axis& a = axes.a[d];
        int32_t hiIdx[3] = {idx[0], idx[1], idx[2]};
        ++hiIdx[d];
        const int64_t low = a.Face(i, j, k), high = a.Face(hiIdx[0], hiIdx[1], hiIdx[2]);
        for (int q = 0; q < 5; ++q) r[q] -= (s.Faces[d].Flux[q][high] - s.Faces[d].Flux[q][low]) / s.DeltL[d];
    }
}

void Renew_State(ShockWaveSolver& s) {
    const bool planar = s.Dim != 3;
    For_Cells(s, [&](int32_t i, int32_t j, int32_t k) {
        GasCell& c = s.Cells[s.Index(i, j, k)];
        c.Density = c.Cons[0];
        c.Mom[0] = c.Cons[1];
        c.Mom[1] = c.Cons[2];
        c.Mom[2] = planar ? 0.0 : c.Cons[3];
        c.Energy = c.Cons[4];
        if (c.Solid == 0) {
            for (int a = 0; a < 3; ++a) c.Velocity[a] = c.Mom[a] / c.Density;
            if (planar) c.Velocity[2] = 0.0;
            c.PresOld = c.Pressure;
            const double v2 =
                c.Velocity[0] * c.Velocity[0] + c.Velocity[1] * c.Velocity[1] + c.Velocity[2] * c.Velocity[2];
            c.Pressure = (ShockWave_Get_Gama(c.PresOld) - 1.0) * (c.Energy - 0.5 * c.Density * v2);
        } else {
            c.GasDens = c.Cons[5];
            c.Temp = 0.0;
            c.GasType = -1.0;
            c.Velocity[0] = c.Velocity[1] = c.Velocity[2] = 0.0;
            c.Pressure = 0.0;
        }
    });
}

void Ignite(ShockWaveSolver& s) {
    const ShockWaveSettings& sk = s.Settings;
    For_Cells(s, [&](int32_t i, int32_t j, int32_t k) {
        GasCell& c = s.Cells[s.Index(i, j, k)];
        if (c.Solid != 0 || !(c.Density > 0.0)) return;
        c.Temp = c.Pressure / c.Density / sk.SK_GasConst;
        if (!(c.Temp > sk.SK_ActT && c.GasType > 0.0)) return;
        c.GasType = 0.0;
        const double gama = ShockWave_Get_Gama(c.Pressure);
        const double v2 =
            c.Velocity[0] * c.Velocity[0] + c.Velocity[1] * c.Velocity[1] + c.Velocity[2] * c.Velocity[2];
        const double kinetic = 0.5 * c.Density * v2;
        c.Energy = c.Density * sk.SK_HeatQ + (c.Pressure / (gama - 1.0) + kinetic);
        c.Pressure = (c.Energy - kinetic) * (gama - 1.0);
        c.Cons[4] = c.Energy;
        c.Cons[5] = 0.0;
    });
}

}  // namespace

double Gas_MinMod(double a, double b) {
    const double product = a * b;
    if (!(product > 0.0)) return 0.0;
    return a > 0.0 ? std::min(a, b) : std::max(a, b);
}

void Gas_HLL_Flux(const double left[5], const double right[5], double gama, double flux[5]) {
    double fl[5] = {}, fr[5] = {};
    double lSlow = 0.0, lFast = 0.0, rSlow = 0.0, rFast = 0.0;
    Euler_Flux(left, gama, fl, lSlow, lFast);
    Euler_Flux(right, gama, fr, rSlow, rFast);
    double sr = std::max(lFast, rFast);
    if (!(sr > 0.0)) sr = 0.0;
    double sl = std::min(lSlow, rSlow);
    if (!(sl < 0.0)) sl = 0.0;
    if (std::max(sr, -sl) > 0.0 && std::fabs(sr - sl) > 0.0) {
        for (int q = 0; q < 5; ++q)
            flux[q] = (sr * fl[q] - sl * fr[q] + sl * sr * (right[q] - left[q])) / (sr - sl);
    } else {
        for (int q = 0; q < 5; ++q) flux[q] = 0.0;
    }
}

int ShockWave_Step(ShockWaveSolver& s) {
    if (s.Cells.empty()) return 0;
    const double dt = s.TimeStep;
    const Axes axes(s);
    Face_Work(s);
    For_Cells(s, [&](int32_t i, int32_t j, int32_t k) {
        GasCell& c = s.Cells[s.Index(i, j, k)];
        std::copy_n(c.Cons, 5, c.ConsOld);
        if (c.Solid != 0) return;
        double r[5];
        Residual(s, axes, i, j, k, r);
        for (int q = 0; q < 5; ++q) {
            c.Resid[q] = r[q];
            c.Cons[q] += dt * r[q];
        }
    });
    Face_Work(s);
    For_Cells(s, [&](int32_t i, int32_t j, int32_t k) {
        GasCell& c = s.Cells[s.Index(i, j, k)];
        if (c.Solid != 0) return;
        double r[5];
        Residual(s, axes, i, j, k, r);
        for (int q = 0; q < 5; ++q) c.Cons[q] = c.ConsOld[q] + 0.5 * dt * (r[q] + c.Resid[q]);
    });
    Renew_State(s);
    if (s.Settings.SK_GasModel == 2) Ignite(s);
    return 0;
}
