// The finite-volume step of the gas: minmod slopes of the conserved variables, face states, the
// mirror at solid walls, grid edges and inflow faces, the HLL flux in each face's frame and two
// Heun stages, then the renewal of the output fields and, under SK_GasModel 2, ignition. Every
// pass is a static OpenMP loop whose iterations write only their own cells or faces.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/core/lanes.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/target_clones.h"
#include "kernel/core/team_size.h"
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

// Runs body(j, k, first) over every row of cells along x (first: the index of cell (0, j, k));
// rows are spread over threads.
template <class Body>
void For_Rows(const ShockWaveSolver& s, Body body) {
    const int32_t nx = s.DivNo[0], ny = s.DivNo[1], nz = s.Layers();
    const int64_t rows = int64_t(ny) * nz;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(rows * nx), kelmor::Team_Light_Items))
    for (int64_t r = 0; r < rows; ++r) {
        const int32_t j = static_cast<int32_t>(r % ny), k = static_cast<int32_t>(r / ny);
        body(j, k, r * nx);
    }
}

// The grid's axes, taken once per pass.
struct Axes {
    Axis a[3];
    explicit Axes(const ShockWaveSolver& s) : a{Axis_Of(s, 0), Axis_Of(s, 1), Axis_Of(s, 2)} {}
};

// Distance between the low and the high face of a cell in the face numbering of direction d.
int64_t Face_Step(const Axis& a) {
    return a.d == 0 ? 1 : (a.d == 1 ? a.n[0] : int64_t(a.n[0]) * a.n[1]);
}

// The solid flags of the step: 0 gas, 1 solid, 2 any other flag.
void Mark_Solids(ShockWaveSolver& s) {
    s.SolidMark.resize(s.Cells.size());
    For_Rows(s, [&](int32_t, int32_t, int64_t first) {
        for (int64_t c = first; c < first + s.DivNo[0]; ++c) {
            const int32_t flag = s.Cells[static_cast<std::size_t>(c)].Solid;
            s.SolidMark[static_cast<std::size_t>(c)] = flag == 0 ? 0 : (flag == 1 ? 1 : 2);
        }
    });
}

// Row buffer of one thread: which cells of a row take a limited slope along one direction.
thread_local std::vector<uint8_t> Slope_Row;

template <int Dims>
void Slopes(ShockWaveSolver& s) {
    const Axes axes(s);
    const int8_t* solid = s.SolidMark.data();
    const int32_t nx = s.DivNo[0];
    For_Rows(s, [&](int32_t j, int32_t k, int64_t first) {
        Slope_Row.resize(static_cast<std::size_t>(nx));
        uint8_t* limited = Slope_Row.data();
        for (int d = 0; d < Dims; ++d) {
            const Axis& a = axes.a[d];
            const int64_t st = a.stride;
            // Next to a solid cell, or on the grid edge: first order (a zero slope, also for a
            // cell whose neighbour has just become solid). Along the row the cross index is fixed.
            const int32_t cross = d == 1 ? j : k;
            const bool rowInterior = d == 0 || (cross >= 1 && cross <= a.n[d] - 2);
            for (int32_t i = 0; i < nx; ++i) {
                const int64_t c = first + i;
                const bool interior = d == 0 ? (i >= 1 && i <= nx - 2) : rowInterior;
                limited[i] = interior && solid[c - st] == 0 && solid[c] == 0 && solid[c + st] == 0;
            }
            for (int q = 0; q < Gas_Components; ++q) {
                const double* u = s.Cons[q].data() + first;
                double* slope = s.Slope(d)[q].data() + first;
                for (int32_t i = 0; i < nx; ++i)
                    slope[i] = limited[i] ? MinMod(u[i + st] - u[i], u[i] - u[i - st]) : 0.0;
            }
        }
    });
}

// Face states of direction d: the high face of every cell gets its left state, the low face
// its right state.
void Face_States(ShockWaveSolver& s, int d) {
    const Axis a = Axis_Of(s, d);
    const int64_t step = Face_Step(a);
    GasFaces& f = s.Faces[d];
    const int32_t nx = s.DivNo[0];
    For_Rows(s, [&](int32_t j, int32_t k, int64_t first) {
        const int64_t low0 = a.Face(0, j, k);
        for (int q = 0; q < Gas_Components; ++q) {
            const double* u = s.Cons[q].data() + first;
            const double* slope = s.Slope(d)[q].data() + first;
            double* left = f.FaceLeft[q].data() + low0 + step;
            double* right = f.FaceRight[q].data() + low0;
            for (int32_t i = 0; i < nx; ++i) {
                left[i] = u[i] + 0.5 * slope[i];
                right[i] = u[i] - 0.5 * slope[i];
            }
        }
    });
}

// Every face of direction d between a solid cell (flag 1) and a gas cell (flag 0), on the grid
// edge too, shows the gas its mirror image.
void ShockWave_Mirror_Solid(ShockWaveSolver& s, int d) {
    const Axis a = Axis_Of(s, d);
    const int64_t step = Face_Step(a);
    GasFaces& f = s.Faces[d];
    const int32_t nx = s.DivNo[0];
    const int n = Normal_Of[d];
    const int8_t* solid = s.SolidMark.data();
    For_Rows(s, [&](int32_t j, int32_t k, int64_t first) {
        for (int32_t i = 0; i < nx; ++i) {
            const int64_t c = first + i;
            if (solid[c] != 1) continue;
            const int32_t idx[3] = {i, j, k};
            const int64_t low = a.Face(i, j, k);
            if (idx[d] > 0 && solid[c - a.stride] == 0) {
                for (int q = 0; q < Gas_Components; ++q) f.FaceRight[q][low] = f.FaceLeft[q][low];
                f.FaceRight[n][low] = -f.FaceLeft[n][low];
            }
            if (idx[d] < a.n[d] - 1 && solid[c + a.stride] == 0) {
                const int64_t high = low + step;
                for (int q = 0; q < Gas_Components; ++q) f.FaceLeft[q][high] = f.FaceRight[q][high];
                f.FaceLeft[n][high] = -f.FaceRight[n][high];
            }
        }
    });
}

// Each row of faces across direction d, the other two axes' indices set in idx; in parallel on
// large grids.
template <class Row>
void For_Cross_Rows(const Axis& a, int d, Row&& row) {
    const int u = d == 0 ? 1 : 0, v = d == 2 ? 1 : 2;  // the two other axes
    const int64_t count = int64_t(a.n[u]) * a.n[v];
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Light_Items))
    for (int64_t r = 0; r < count; ++r) {
        int32_t idx[3];
        idx[u] = static_cast<int32_t>(r % a.n[u]);
        idx[v] = static_cast<int32_t>(r / a.n[u]);
        row(idx);
    }
}

// The outer side of the edge faces: a copy of the inner side, mirrored on a reflecting side.
template <int Dims>
void ShockWave_Apply_BoundCond(ShockWaveSolver& s) {
    for (int d = 0; d < Dims; ++d) {
        const Axis a = Axis_Of(s, d);
        GasFaces& f = s.Faces[d];
        const int n = Normal_Of[d];
        For_Cross_Rows(a, d, [&](int32_t idx[3]) {
            idx[d] = 0;
            const int64_t low = a.Face(idx[0], idx[1], idx[2]);
            idx[d] = a.n[d];
            const int64_t high = a.Face(idx[0], idx[1], idx[2]);
            for (int q = 0; q < Gas_Components; ++q) {
                f.FaceLeft[q][low] = f.FaceRight[q][low];
                f.FaceRight[q][high] = f.FaceLeft[q][high];
            }
            if (s.BoundCond[2 * d] == 1) f.FaceLeft[n][low] = -f.FaceRight[n][low];
            if (s.BoundCond[2 * d + 1] == 1) f.FaceRight[n][high] = -f.FaceLeft[n][high];
        });
    }
}

bool Inflow_Region_Contains(int32_t type, const double x[3], const std::vector<double>& p) {
    switch (type) {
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

template <int Dims>
void ShockWave_Apply_Inflow(ShockWaveSolver& s) {
    for (const InflowBound& b : s.InflowBounds) {
        if (b.On != 1 || b.Side < 1 || b.Side > 2 * Dims) continue;
        const int d = (b.Side - 1) / 2;
        const bool high = (b.Side - 1) % 2 == 1;
        const double gama = ShockWave_Get_Gama(b.Pressure);
        double state[Gas_Components] = {};
        state[0] = b.Density;
        state[4] = b.Pressure / (gama - 1.0) + 0.5 * b.Density * b.Speed * b.Speed;
        state[Normal_Of[d]] = (high ? -1.0 : 1.0) * b.Density * b.Speed;
        const Axis a = Axis_Of(s, d);
        GasFaces& f = s.Faces[d];
        For_Cross_Rows(a, d, [&](int32_t idx[3]) {
            idx[d] = high ? a.n[d] - 1 : 0;
            if (!Inflow_Region_Contains(b.RegionType, s.Cells[s.Index(idx[0], idx[1], idx[2])].Coord,
                                        b.RegionPara))
                return;
            if (high) ++idx[d];
            const int64_t face = a.Face(idx[0], idx[1], idx[2]);
            for (int q = 0; q < Gas_Components; ++q) (high ? f.FaceRight : f.FaceLeft)[q][face] = state[q];
        });
    }
}

// Euler flux and wave speeds of a face-frame state; nothing for a state without density.
[[gnu::always_inline]] inline void Gas_Euler_Flux(const double st[5], double gama, double flux[5],
                                                  double& slow, double& fast) {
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

// The HLL flux of a face-frame state pair (see Gas_HLL_Flux), inlined into the flux pass.
[[gnu::always_inline]] inline void HLL(const double left[5], const double right[5], double gama,
                                       double flux[5]) {
    double fl[5] = {}, fr[5] = {};
    double lSlow = 0.0, lFast = 0.0, rSlow = 0.0, rFast = 0.0;
    Gas_Euler_Flux(left, gama, fl, lSlow, lFast);
    Gas_Euler_Flux(right, gama, fr, rSlow, rFast);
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

// The AVX2 build of the face lanes keeps every product and sum apart, as the baseline build
// does: no fused multiply-adds, so both give the bits of the scalar operations.
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off")

// Gas_Euler_Flux on four face-frame states, one per lane: the same operations lane by lane, and
// nothing (zeros) in a lane without density.
[[gnu::always_inline]] inline void Euler_Flux_Lanes(const Lanes4 st[5], const Lanes4& gama, Lanes4 flux[5],
                                                    Lanes4& slow, Lanes4& fast) {
    const Lanes4 zero = {0.0, 0.0, 0.0, 0.0};
    const Lanes4 rho = st[0];
    const auto has = (rho > 0.0) | (rho < 0.0);  // std::fabs(rho) > 0.0
    const Lanes4 un = st[1] / rho, ut1 = st[2] / rho, ut2 = st[3] / rho;
    const Lanes4 p = (gama - 1.0) * (st[4] - 0.5 * rho * (un * un + ut1 * ut1 + ut2 * ut2));
    const Lanes4 f[5] = {st[1], st[1] * un + p, st[2] * un, st[3] * un, (st[4] + p) * un};
#pragma GCC unroll 5
    for (int q = 0; q < 5; ++q) flux[q] = has ? f[q] : zero;
    const Lanes4 c2 = gama * p / rho;
    Lanes4 c;
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) c[j] = std::sqrt(c2[j]);
    slow = has ? un - c : zero;
    fast = has ? un + c : zero;
}

// HLL on four face-frame state pairs, one per lane.
[[gnu::always_inline]] inline void HLL_Lanes(const Lanes4 left[5], const Lanes4 right[5], const Lanes4& gama,
                                             Lanes4 flux[5]) {
    const Lanes4 zero = {0.0, 0.0, 0.0, 0.0};
    Lanes4 fl[5], fr[5], lSlow, lFast, rSlow, rFast;
    Euler_Flux_Lanes(left, gama, fl, lSlow, lFast);
    Euler_Flux_Lanes(right, gama, fr, rSlow, rFast);
    Lanes4 sr = lFast < rFast ? rFast : lFast;  // std::max
    sr = sr > 0.0 ? sr : zero;
    Lanes4 sl = rSlow < lSlow ? rSlow : lSlow;  // std::min
    sl = sl < 0.0 ? sl : zero;
    const Lanes4 neg = -sl, reach = sr < neg ? neg : sr, width = sr - sl;
    const auto flows = (reach > 0.0) & ((width > 0.0) | (width < 0.0));
#pragma GCC unroll 5
    for (int q = 0; q < 5; ++q) {
        const Lanes4 value = (sr * fl[q] - sl * fr[q] + sl * sr * (right[q] - left[q])) / (sr - sl);
        flux[q] = flows ? value : zero;
    }
}

// The values at four faces, one per lane.
[[gnu::always_inline]] inline void Gather_Lanes(const double* v, const int64_t face[4], Lanes4& out) {
    const double t[4] = {v[face[0]], v[face[1]], v[face[2]], v[face[3]]};
    std::memcpy(&out, t, sizeof out);
}

// The faces of one row along direction d of a flux pass.
struct FluxRow {
    const double* left[5];  // face-frame components
    const double* right[5];
    double* flux[Gas_Components];
    int comp[5];
    int64_t step, stride;
    int32_t count;  // cells along the row
    bool planar, oneGama;
    double gama0;
    const int8_t* solid;
    const GasCell* cells;
};

// The row's faces four at a time; a short last batch repeats its last face in the spare lanes,
// which store nothing.
KELMOR_AVX2_CLONES void Flux_Row(const FluxRow& w, int64_t face0, int64_t cell0) {
    const int32_t n = w.count;
    for (int32_t m = 0; m <= n; m += 4) {
        const int lanes = std::min<int32_t>(4, n + 1 - m);
        int64_t face[4];
        bool skip[4];
        Lanes4 gama = {w.gama0, w.gama0, w.gama0, w.gama0};
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            const int32_t mj = m + std::min(j, lanes - 1);
            face[j] = face0 + mj * w.step;
            const int64_t hiCell = cell0 + mj * w.stride, loCell = hiCell - w.stride;
            const bool lo = mj > 0, hi = mj < n;
            skip[j] = lo && hi && w.solid[loCell] == 1 && w.solid[hiCell] == 1;
            if (!w.oneGama && !skip[j]) {
                const double pressure = lo && hi
                                            ? std::max(w.cells[loCell].Pressure, w.cells[hiCell].Pressure)
                                            : w.cells[lo ? loCell : hiCell].Pressure;
                gama[j] = ShockWave_Get_Gama(pressure);
            }
        }
        Lanes4 left[5], right[5], flux[5];
#pragma GCC unroll 5
        for (int q = 0; q < 5; ++q) {
            Gather_Lanes(w.left[q], face, left[q]);
            Gather_Lanes(w.right[q], face, right[q]);
        }
        // A planar state has no momentum across the plane.
        if (w.planar) left[3] = right[3] = Lanes4{0.0, 0.0, 0.0, 0.0};
        HLL_Lanes(left, right, gama, flux);
        for (int j = 0; j < lanes; ++j) {
            if (skip[j]) {
                for (int q = 0; q < Gas_Components; ++q) w.flux[q][face[j]] = 0.0;
                continue;
            }
            for (int q = 0; q < 5; ++q) w.flux[w.comp[q]][face[j]] = flux[q][j];
            if (w.planar) w.flux[3][face[j]] = 0.0;
            w.flux[5][face[j]] = 0.0;  // the gas type stays with its cell
        }
    }
}

#pragma GCC pop_options

template <int Dims>
void ShockWave_Cal_Flux(ShockWaveSolver& s) {
    // With one gamma for every pressure the pressures need not be read.
    const int32_t mode = s.Settings.SK_GamaMode;
    for (int d = 0; d < Dims; ++d) {
        const Axis a = Axis_Of(s, d);
        GasFaces& f = s.Faces[d];
        FluxRow w;
        const int comp[5] = {0, Normal_Of[d], Tan1_Of[d], Tan2_Of[d], 4};
        for (int q = 0; q < 5; ++q) {
            w.comp[q] = comp[q];
            w.left[q] = f.FaceLeft[comp[q]].data();
            w.right[q] = f.FaceRight[comp[q]].data();
        }
        for (int q = 0; q < Gas_Components; ++q) w.flux[q] = f.FaceFlux[q].data();
        w.step = Face_Step(a);
        w.stride = a.stride;
        w.count = a.n[d];
        w.planar = Dims != 3;
        w.oneGama = mode != 2 && mode != 3;
        w.gama0 = s.Settings.SK_Gama;
        w.solid = s.SolidMark.data();
        w.cells = s.Cells.data();
        const int u = d == 0 ? 1 : 0, v = d == 2 ? 1 : 2;
        const int64_t rows = int64_t(a.n[u]) * a.n[v];
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(rows * (a.n[d] + 1)), kelmor::Team_Light_Items))
        for (int64_t r = 0; r < rows; ++r) {
            int32_t idx[3];
            idx[u] = static_cast<int32_t>(r % a.n[u]);
            idx[v] = static_cast<int32_t>(r / a.n[u]);
            idx[d] = 0;
            Flux_Row(w, a.Face(idx[0], idx[1], idx[2]), s.Index(idx[0], idx[1], idx[2]));
        }
    }
}

// The limited slopes, then along x, y (and z) the face states and the mirror at solid walls.
template <int Dims>
void ShockWave_Reconstruct(ShockWaveSolver& s) {
    Slopes<Dims>(s);
    for (int d = 0; d < Dims; ++d) {
        Face_States(s, d);
        ShockWave_Mirror_Solid(s, d);
    }
}

void ShockWave_Reconstruct_2D(ShockWaveSolver& s) {
    ShockWave_Reconstruct<2>(s);
}
void ShockWave_Reconstruct_3D(ShockWaveSolver& s) {
    ShockWave_Reconstruct<3>(s);
}
void ShockWave_Apply_BoundCond_2D(ShockWaveSolver& s) {
    ShockWave_Apply_BoundCond<2>(s);
}
void ShockWave_Apply_BoundCond_3D(ShockWaveSolver& s) {
    ShockWave_Apply_BoundCond<3>(s);
}
int ShockWave_Apply_Inflow_2D(ShockWaveSolver& s) {
    ShockWave_Apply_Inflow<2>(s);
    return 0;
}
int ShockWave_Apply_Inflow_3D(ShockWaveSolver& s) {
    ShockWave_Apply_Inflow<3>(s);
    return 0;
}
void ShockWave_Cal_Flux_2D(ShockWaveSolver& s) {
    ShockWave_Cal_Flux<2>(s);
}
void ShockWave_Cal_Flux_3D(ShockWaveSolver& s) {
    ShockWave_Cal_Flux<3>(s);
}

// The face passes of a stage: states, edges, inflow, then the fluxes.
void Face_Work_2D(ShockWaveSolver& s) {
    ShockWave_Reconstruct_2D(s);
    ShockWave_Apply_BoundCond_2D(s);
    ShockWave_Apply_Inflow_2D(s);
    ShockWave_Cal_Flux_2D(s);
}
void Face_Work_3D(ShockWaveSolver& s) {
    ShockWave_Reconstruct_3D(s);
    ShockWave_Apply_BoundCond_3D(s);
    ShockWave_Apply_Inflow_3D(s);
    ShockWave_Cal_Flux_3D(s);
}

// The residuals of the cells of row (j, k), component q, from the face fluxes into r; the
// divisions four cells at a time in the AVX2 build (each rounds as the scalar one does).
KELMOR_AVX2_CLONES void Row_Residual(const ShockWaveSolver& s, const Axes& axes, int dims, int32_t j,
                                     int32_t k, int q, double* r) {
    const int32_t nx = s.DivNo[0];
    for (int32_t i = 0; i < nx; ++i) r[i] = 0.0;
    for (int d = 0; d < dims; ++d) {
        const Axis& a = axes.a[d];
        const double* flux = s.Faces[d].FaceFlux[q].data() + a.Face(0, j, k);
        const int64_t step = Face_Step(a);
        const double h = s.DeltL[d];
#pragma omp simd
        for (int32_t i = 0; i < nx; ++i) r[i] -= (flux[i + step] - flux[i]) / h;
    }
}

// Row buffer of one thread for the residuals.
thread_local std::vector<double> Row_Buffer;

// Each row's residual of each conserved quantity q, handed to update(q, first, r) with the
// row's first cell.
template <int Dims, class Update>
void For_Row_Residuals(ShockWaveSolver& s, const Axes& axes, Update&& update) {
    const int32_t nx = s.DivNo[0];
    For_Rows(s, [&](int32_t j, int32_t k, int64_t first) {
        Row_Buffer.resize(static_cast<std::size_t>(nx));
        double* r = Row_Buffer.data();
        for (int q = 0; q < 5; ++q) {
            Row_Residual(s, axes, Dims, j, k, q, r);
            update(q, first, r);
        }
    });
}

// The first Heun stage: Cons from the start of the step by dt times the residual, which is kept.
template <int Dims>
void ShockWave_Advance_First(ShockWaveSolver& s, const Axes& axes, double dt) {
    const int32_t nx = s.DivNo[0];
    const int8_t* solid = s.SolidMark.data();
    For_Row_Residuals<Dims>(s, axes, [&](int q, int64_t first, const double* r) {
        double* u = s.Cons[q].data() + first;
        double* old = s.ConsOld[q].data() + first;
        double* resid = s.Resid[q].data() + first;
        for (int32_t i = 0; i < nx; ++i) {
            old[i] = u[i];
            if (solid[first + i] != 0) continue;
            resid[i] = r[i];
            u[i] += dt * r[i];
        }
    });
}

// The second stage: the start of the step by dt times the mean of the two residuals.
template <int Dims>
void ShockWave_Advance_Second(ShockWaveSolver& s, const Axes& axes, double dt) {
    const int32_t nx = s.DivNo[0];
    const int8_t* solid = s.SolidMark.data();
    For_Row_Residuals<Dims>(s, axes, [&](int q, int64_t first, const double* r) {
        double* u = s.Cons[q].data() + first;
        const double* old = s.ConsOld[q].data() + first;
        const double* resid = s.Resid[q].data() + first;
        for (int32_t i = 0; i < nx; ++i)
            if (solid[first + i] == 0) u[i] = old[i] + 0.5 * dt * (r[i] + resid[i]);
    });
}

void ShockWave_Advance_First_2D(ShockWaveSolver& s, const Axes& axes, double dt) {
    ShockWave_Advance_First<2>(s, axes, dt);
}
void ShockWave_Advance_First_3D(ShockWaveSolver& s, const Axes& axes, double dt) {
    ShockWave_Advance_First<3>(s, axes, dt);
}
void ShockWave_Advance_Second_2D(ShockWaveSolver& s, const Axes& axes, double dt) {
    ShockWave_Advance_Second<2>(s, axes, dt);
}
void ShockWave_Advance_Second_3D(ShockWaveSolver& s, const Axes& axes, double dt) {
    ShockWave_Advance_Second<3>(s, axes, dt);
}

template <int Dims>
void ShockWave_Renew_State(ShockWaveSolver& s) {
    constexpr bool planar = Dims != 3;
    For_Rows(s, [&](int32_t, int32_t, int64_t first) {
        for (int64_t i = first; i < first + s.DivNo[0]; ++i) {
            const std::size_t n = static_cast<std::size_t>(i);
            GasCell& c = s.Cells[n];
            c.Density = s.Cons[0][n];
            c.Mom[0] = s.Cons[1][n];
            c.Mom[1] = s.Cons[2][n];
            c.Mom[2] = planar ? 0.0 : s.Cons[3][n];
            c.Energy = s.Cons[4][n];
            if (c.Solid == 0) {
                for (int a = 0; a < 3; ++a) c.Velocity[a] = c.Mom[a] / c.Density;
                if (planar) c.Velocity[2] = 0.0;
                c.PresOld = c.Pressure;
                const double v2 = c.Velocity[0] * c.Velocity[0] + c.Velocity[1] * c.Velocity[1] +
                                  c.Velocity[2] * c.Velocity[2];
                c.Pressure = (ShockWave_Get_Gama(c.PresOld) - 1.0) * (c.Energy - 0.5 * c.Density * v2);
            } else {
                c.GasDens = s.Cons[5][n];
                c.Temp = 0.0;
                c.GasType = -1.0;
                c.Velocity[0] = c.Velocity[1] = c.Velocity[2] = 0.0;
                c.Pressure = 0.0;
            }
        }
    });
}

void ShockWave_Renew_State_2D(ShockWaveSolver& s) {
    ShockWave_Renew_State<2>(s);
}
void ShockWave_Renew_State_3D(ShockWaveSolver& s) {
    ShockWave_Renew_State<3>(s);
}

// Ignition reads only the cells' own fields: one body for both grids.
void ShockWave_Ignite(ShockWaveSolver& s) {
    const ShockWaveSettings& sk = s.Settings;
    For_Rows(s, [&](int32_t, int32_t, int64_t first) {
        for (int64_t i = first; i < first + s.DivNo[0]; ++i) {
            const std::size_t n = static_cast<std::size_t>(i);
            GasCell& c = s.Cells[n];
            if (c.Solid != 0 || !(c.Density > 0.0)) continue;
            c.Temp = c.Pressure / c.Density / sk.SK_GasConst;
            if (!(c.Temp > sk.SK_ActT && c.GasType > 0.0)) continue;
            c.GasType = 0.0;
            const double gama = ShockWave_Get_Gama(c.Pressure);
            const double v2 =
                c.Velocity[0] * c.Velocity[0] + c.Velocity[1] * c.Velocity[1] + c.Velocity[2] * c.Velocity[2];
            const double kinetic = 0.5 * c.Density * v2;
            c.Energy = c.Density * sk.SK_HeatQ + (c.Pressure / (gama - 1.0) + kinetic);
            c.Pressure = (c.Energy - kinetic) * (gama - 1.0);
            s.Cons[4][n] = c.Energy;
            s.Cons[5][n] = 0.0;
        }
    });
}

void ShockWave_Ignite_2D(ShockWaveSolver& s) {
    ShockWave_Ignite(s);
}
void ShockWave_Ignite_3D(ShockWaveSolver& s) {
    ShockWave_Ignite(s);
}

}  // namespace

double MinMod(double a, double b) {
    const double product = a * b;
    if (!(product > 0.0)) return 0.0;
    return a > 0.0 ? std::min(a, b) : std::max(a, b);
}

void Gas_HLL_Flux(const double left[5], const double right[5], double gama, double flux[5]) {
    HLL(left, right, gama, flux);
}

int ShockWave_Step_2D(ShockWaveSolver& s) {
    if (s.Cells.empty()) return 0;
    const double dt = s.TimeStep;
    const Axes axes(s);
    Mark_Solids(s);
    Face_Work_2D(s);
    ShockWave_Advance_First_2D(s, axes, dt);
    Face_Work_2D(s);
    ShockWave_Advance_Second_2D(s, axes, dt);
    ShockWave_Renew_State_2D(s);
    if (s.Settings.SK_GasModel == 2) ShockWave_Ignite_2D(s);
    return 0;
}

int ShockWave_Step_3D(ShockWaveSolver& s) {
    if (s.Cells.empty()) return 0;
    const double dt = s.TimeStep;
    const Axes axes(s);
    Mark_Solids(s);
    Face_Work_3D(s);
    ShockWave_Advance_First_3D(s, axes, dt);
    Face_Work_3D(s);
    ShockWave_Advance_Second_3D(s, axes, dt);
    ShockWave_Renew_State_3D(s);
    if (s.Settings.SK_GasModel == 2) ShockWave_Ignite_3D(s);
    return 0;
}

int ShockWave_Step(ShockWaveSolver& s) {
    return s.Dim == 3 ? ShockWave_Step_3D(s) : ShockWave_Step_2D(s);
}
