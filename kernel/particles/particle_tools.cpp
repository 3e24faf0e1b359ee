/*
 * Adds single particles to the store and its cell grid, applies a frictional contact law to
 * particle pairs, and resizes particles until they touch their nearest neighbour. The contact
 * calls pass through Apply, which takes the relative motion of the pair, lets the law renew the
 * force kept in the contact record and books it on the first particle only. The grid links the
 * other two tasks: adding a particle files its index in a cell, and the resizing searches those
 * cells.
 */
#include "kernel/particles/particle_tools.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/contacts/cell_grid.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_forces.h"
#include "platform/numbers.h"

namespace {

// Maps lower to cell 0 and upper to cell cells - 1, cutting off the fraction: with 0 to 10 and 11
// cells, x = 3.7 falls in cell 3. An axis shorter than 1e-6 gives 0, which avoids dividing by
// almost nothing.
int32_t Index(double x, double lower, double upper, int32_t cells) {
    return std::fabs(upper - lower) >= 1e-6
               ? static_cast<int32_t>((x - lower) / (upper - lower) * (cells - 1))
               : 0;
}

void Relative(const Ball& p, const Ball& q, double du[3], double dv[3]) {
    for (int a = 0; a < 3; ++a) {
        du[a] = p.DeltDisp[a] - q.DeltDisp[a];
        dv[a] = p.Velocity[a] - q.Velocity[a];
    }
}

// The neighbour's InternalForce is not changed here; it gets its share only when its own contact
// record is processed.
void Apply(int32_t p, int32_t k) {
    Ball& b = Balls[p];
    double du[3], dv[3], F[3];
    Relative(b, Balls[b.PP()[k].NeighbourID], du, dv);
    DEM_PP_Law_Frictional(p, k, du, dv, F);
    for (int a = 0; a < 3; ++a) b.InternalForce[a] -= F[a];
}

}  // namespace

extern "C" {

int Ball_Add_One(double centre[3], int32_t group, int32_t type, double rad, const double upper[3],
                 const double lower[3], const int32_t cells[3]) {
    const CellGrid& g = ParticleCellGrid;
    // Changes the caller's array too, as centre is passed by pointer.
    if (type == 1) centre[2] = 0.0;
    int32_t c[3];
    for (int a = 0; a < 3; ++a) {
        if (cells[a] != g.CellNum[a] || static_cast<int32_t>(g.Cells.size()) < 1) {
            Kernel_MessageBox("Error! The cell counts given do not match the particle cell grid.");
            return -1;
        }
        c[a] = Index(centre[a], lower[a], upper[a], cells[a]);
        // A flat axis maps every centre to its one cell.
        const bool flat = !(std::fabs(upper[a] - lower[a]) >= 1e-6);
        // The index alone would not catch a centre just below lower, because the cast cuts towards
        // zero: -0.5 becomes cell 0.
        if ((!flat && (centre[a] < lower[a] || centre[a] > upper[a])) || c[a] < 0 || c[a] >= cells[a]) {
            Kernel_MessageBox(
                tovrix::FormatC("Error! The particle centre (%g, %g, %g) lies outside the cell grid box.",
                                centre[0], centre[1], centre[2]));
            return -1;
        }
    }
    // Reached only after all three axes have passed, so a refused particle leaves the store and
    // grid unchanged. The id filed in the cell is the particle's index in Balls.
    Balls.push_back(Ball_Make(centre, rad, type, group));
    const std::size_t n = Balls.size();
    ParticleCellGrid.Cells[c[0]][c[1]][c[2]].ParticleIds.push_back(static_cast<int32_t>(n - 1));
    if (n % 1000 == 0) {
        Message_Buffer += tovrix::FormatC(
            Kernel_Tr("Particle %d is created!\r\n", "第 %d 个颗粒创建完毕!\r\n"), static_cast<int>(n));
        Flush_Message_To_Host();
    }
    return 0;
}

void DEM_PP_Law_Frictional(int32_t p, int32_t k, const double du[3], const double dv[3], double F[3]) {
    Ball& b = Balls[p];
    PPContact& con = b.PP()[k];
    const Ball& q = Balls[con.NeighbourID];
    // The two stiffnesses act as springs in series, scaled by 0.1: two values of 1e6 give 5e4.
    const double kn = 0.1 / (1.0 / q.Kn + 1.0 / b.Kn);
    const double kt = 0.1 / (1.0 / q.Kt + 1.0 / b.Kt);
    const double c = (q.ViscDamp + b.ViscDamp) * 0.5;
    const double* M = con.LocalCoordSystem;
    double u[3], f[3], w[3];
    Mat3_Mul_Vec(M, du, u);
    Mat3_Mul_Vec(M, con.GlobalForce, f);
    Mat3_Mul_Vec(M, dv, w);
    // The shear force builds on the one stored by the previous call, so calling the law twice for
    // one step counts the displacement twice.
    f[0] = f[0] - u[0] * kt - c * kt * w[0];
    f[1] = f[1] - u[1] * kt - c * kt * w[1];
    if (If_Particle_NForce_Incremental == 1)
        f[2] = f[2] - u[2] * kn - c * kn * w[2];
    else
        f[2] = -(Distance3(b.Centroid, q.Centroid) - b.Rad - q.Rad) * kn - c * kn * w[2];
    con.FailType = 0;
    // Positive f[2] is compression. A pair in tension carries no force at all, shear included.
    if (f[2] < 0.0) {
        f[0] = f[1] = f[2] = 0.0;
        con.FailType = 1;
        b.FailType = 1;
    } else {
        const double s = std::sqrt(f[0] * f[0] + f[1] * f[1]);
        // FrictionAngle is used directly as a coefficient, with no tangent taken. A mean of 0.5
        // and f[2] = 100 cap the shear at 50, so (60, 80) is scaled to (30, 40).
        const double limit = (b.FrictionAngle + q.FrictionAngle) * 0.5 * f[2];
        if (s > limit) {
            f[0] *= limit / s;
            f[1] *= limit / s;
            con.FailType = 2;
            b.FailType = 1;
        }
        if (limit == 0.0) f[0] = f[1] = 0.0;
    }
    Mat3T_Mul_Vec(M, f, F);
    for (int a = 0; a < 3; ++a) con.GlobalForce[a] = F[a];
}

int DEM_Cal_PP_Contact_Frictional(int32_t p) {
    Forget_PP_Pairs();
    Ball& b = Balls[p];
    const int32_t n = static_cast<int32_t>(b.PP().size());
    for (int32_t k = 0; k < n; ++k)
        if (Ball_Is_Live(b) && Ball_Is_Live(Balls[b.PP()[k].NeighbourID])) Apply(p, k);
    // Counts the whole contact list, including pairs skipped because one side is not live.
    return n;
}

void DEM_Cal_PP_Contact_Frictional_One(int32_t p, int32_t k) {
    Forget_PP_Pairs();
    const Ball& b = Balls[p];
    const Ball& q = Balls[b.PP()[k].NeighbourID];
    // Unlike the loop over all contacts, this applies the law only to pairs that overlap now.
    if (Distance3(b.Centroid, q.Centroid) - b.Rad - q.Rad < 0.0 && Ball_Is_Live(b) && Ball_Is_Live(q))
        Apply(p, k);
}

void Ball_Expand_Radius_To_Neighbour(double* total) {
    // Must come before any radius changes, since pending stress and strain are formed from the
    // radii.
    Settle_Particle_Stress();
    *total = 0.0;
    const CellGrid& g = ParticleCellGrid;
    if (g.Cells.empty()) return;
    std::vector<uint8_t> done(Balls.size(), 0);
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        Ball& b = Balls[i];
        if (!Ball_Is_Live(b) || done[i]) continue;
        int32_t lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            const int32_t c = Particle_Cell_Index(g, a, b.Centroid[a]);
            // The search reaches two cells to each side, clipped to the grid, so a neighbour
            // further away is not found.
            lo[a] = std::max(c - 2, 0);
            hi[a] = std::min(c + 2, g.CellNum[a] - 1);
        }
        double best = 1e20;
        int32_t nearest = -1;
        for (int32_t x = lo[0]; x <= hi[0]; ++x)
            for (int32_t y = lo[1]; y <= hi[1]; ++y)
                for (int32_t z = lo[2]; z <= hi[2]; ++z)
                    for (const int32_t u : g.Cells[x][y][z].ParticleIds) {
                        if (u == static_cast<int32_t>(i) || !Ball_Is_Live(Balls[u])) continue;
                        // Distance from this centre to the other's surface, which is the radius
                        // that makes them touch: centres 3 apart and a neighbour of radius 1 give
                        // 2.
                        const double gap = Distance3(b.Centroid, Balls[u].Centroid) - Balls[u].Rad;
                        if (gap < best) {
                            best = gap;
                            nearest = u;
                        }
                    }
        // A gap of zero or less means this centre lies on or inside a neighbour, so no radius
        // would fit.
        if (nearest < 0 || !(best > 0.0)) continue;
        b.Rad = best;
        // Marking both keeps the neighbour from being resized later, which would break the contact
        // just made. The total adds the full new size of the resized particle only.
        done[nearest] = done[i] = 1;
        if (b.Type == 1) *total += Pi * best * best;
        if (b.Type == 2) *total += 4.0 / 3.0 * Pi * best * best * best;
    }
}

}  // extern "C"
