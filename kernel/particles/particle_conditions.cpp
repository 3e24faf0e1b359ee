/*
 * Applies set-up conditions to the particles that a box, cylinder, plane or group range selects,
 * and adds the quiet-boundary forces. Most fix and free entry points turn their figure into a
 * predicate and hand it to one shared loop over Balls, which sets or clears flags for the
 * components of the direction word. API_DEM_Cal_Quiet_Bound does nothing until
 * Ball_Apply_QuietBoundary has marked a particle; the pass then adds to InternalForce.
 */
#include "kernel/particles/particle_conditions.h"

#include <cmath>

#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/settings.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_props.h"
#include "kernel/particles/particle_regions.h"
#include "kernel/particles/pp_laws.h"

namespace {

// Fixes the named components of each selected particle at one value. With a gradient the value is
// worked out once, at the present centre: value 1, gradient (0, 0, 0.5) and a centre at z = 4
// store 3.
template <class Select>
void Fix_Where(const char* word, Select select, double value, const double* grad) {
    // Tested before the loop, so an unusable value or gradient changes no particle.
    if (!Ball_Fix_Value_Usable(value, grad)) return;
    long count = 0;
    for (Ball& b : Balls) {
        if (!select(b)) continue;
        ++count;
        const double* c = b.Centroid;
        const double v = grad ? value + grad[0] * c[0] + grad[1] * c[1] + grad[2] * c[2] : value;
        Ball_For_Components(word, [&](int k) {
            b.IfFixVel[k] = 1;
            b.FixedVel[k] = v;
        });
    }
    Ball_Say_If_None_Fixed(count);
}

template <class Select>
void Free_Where(const char* word, Select select) {
    for (Ball& b : Balls)
        if (select(b)) Ball_For_Components(word, [&](int k) { b.IfFixVel[k] = 0; });
}

// The predicate holds the pointers, not the numbers, so it must not outlive the caller's arrays;
// here it is used up within the call.
auto Box(const double* x, const double* y, const double* z) {
    return [=](const Ball& b) { return Ball_In_Box(b, x, y, z); };
}

auto Cylinder(double x0, double y0, double z0, double x1, double y1, double z1, double r1, double r2) {
    return [=](const Ball& b) {
        const double p1[3] = {x0, y0, z0}, p2[3] = {x1, y1, z1};
        return Ball_In_Cylinder(b, p1, p2, r1, r2);
    };
}

auto Plane(const double* normal, const double* origin, double tol) {
    return [=](const Ball& b) { return Ball_In_Plane(b, normal, origin, tol); };
}

}  // namespace

void Ball_Apply_Fix(const char* word, double value, double x0, double y0, double z0, double x1, double y1,
                    double z1, double r1, double r2) {
    Fix_Where(word, Cylinder(x0, y0, z0, x1, y1, z1, r1, r2), value, nullptr);
}

void Ball_Apply_Fix(const char* word, double value, const double normal[3], const double origin[3],
                    double tol) {
    Fix_Where(word, Plane(normal, origin, tol), value, nullptr);
}

void Ball_Apply_Fix_Super(const char* word, double value, const double grad[3], const double x[2],
                          const double y[2], const double z[2]) {
    Fix_Where(word, Box(x, y, z), value, grad);
}

void Ball_Apply_Fix_Super(const char* word, double value, const double grad[3], double x0, double y0,
                          double z0, double x1, double y1, double z1, double r1, double r2) {
    Fix_Where(word, Cylinder(x0, y0, z0, x1, y1, z1, r1, r2), value, grad);
}

void Ball_Apply_Fix_Super(const char* word, double value, const double grad[3], const double normal[3],
                          const double origin[3], double tol) {
    Fix_Where(word, Plane(normal, origin, tol), value, grad);
}

// An empty box passes without a report, unlike in Fix_Where. A value of 180 is stored as Pi.
void Ball_Apply_Fix_RotaVel(const char* word, double value, const double x[2], const double y[2],
                            const double z[2]) {
    if (!Ball_Fix_Value_Usable(value)) return;
    for (Ball& b : Balls)
        if (Ball_In_Box(b, x, y, z))
            Ball_For_Components(word, [&](int k) {
                b.IfFixRotaVel[k] = 1;
                b.FixedRotaVel[k] = value * Pi / 180.0;
            });
}

void Ball_Apply_Free(const char* word, double x0, double y0, double z0, double x1, double y1, double z1,
                     double r1, double r2) {
    Free_Where(word, Cylinder(x0, y0, z0, x1, y1, z1, r1, r2));
}

void Ball_Apply_Free(const char* word, const double normal[3], const double origin[3], double tol) {
    Free_Where(word, Plane(normal, origin, tol));
}

void Ball_Apply_Free_RotaVel(const char* word, const double x[2], const double y[2], const double z[2]) {
    for (Ball& b : Balls)
        if (Ball_In_Box(b, x, y, z)) Ball_For_Components(word, [&](int k) { b.IfFixRotaVel[k] = 0; });
}

extern "C" {

int Ball_Set_Stiff(double kn, double kt, int32_t groupL, int32_t groupU) {
    for (Ball& b : Balls) {
        if (!Ball_In_Group(b, groupL, groupU)) continue;
        b.Kn = kn;
        b.Kt = kt;
        // Under rolling VMass is the larger of Kn and 2.5 Kt: Kn = 1e6 and Kt = 5e5 give 1.25e6,
        // and 1e6 without rolling.
        b.VMass = b.Kn;
        if (If_Particle_Cal_Rolling == 1 && 2.5 * b.Kt > b.Kn) b.VMass = 2.5 * b.Kt;
    }
    Renew_PP_Law_Values();
    // The count covers the whole of Balls, not just the group range.
    return static_cast<int>(Balls.size());
}

// The load replaces an earlier AppliedForce instead of adding to it. With Rad 0.5 and p = (100, 0,
// 0) a disc gets 100 and a sphere about 78.5.
int Ball_Apply_FaceForce(const double p[3], const double x[2], const double y[2], const double z[2]) {
    for (Ball& b : Balls) {
        if (!Ball_In_Box(b, x, y, z)) continue;
        const double area = b.Type == 1 ? 2.0 * b.Rad : Pi * (2.0 * b.Rad) * (2.0 * b.Rad) / 4.0;
        for (int c = 0; c < 3; ++c) b.AppliedForce[c] = area * p[c];
    }
    return 0;
}

int Ball_Apply_QuietBoundary(const double x[2], const double y[2], const double z[2]) {
    for (Ball& b : Balls)
        if (Ball_In_Box(b, x, y, z)) {
            b.IfNoReflection = 1;
            If_Par_Quiet_Bound = 1;
        }
    return 0;
}

int DEM_Cal_Quiet_Bound() {
    const int64_t n = static_cast<int64_t>(Balls.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    // Each turn writes only its own particle's InternalForce and just reads from the neighbours,
    // so the turns can be shared among threads without locks.
    for (int64_t i = 0; i < n; ++i) {
        Ball& b = Balls[i];
        if (b.IfNoReflection != 1) continue;
        for (const PPContact& c : b.PP()) {
            const Ball& o = Balls[c.NeighbourID];
            if (o.IfNoReflection == 1) continue;
            // The contact's own stiffness when set (an initial contact), the particles' otherwise,
            // as the contact laws take it.
            const double k = c.IfIniContact == 1 && c.Kt != -1.0 ? c.Kt : 1.0 / (1.0 / o.Kt + 1.0 / b.Kt);
            // The particles' own stiffnesses act in series: two of 2e6 give k = 1e6.
            const double damp = std::sqrt(b.Mass * k);
            // The rows of L are the axes of the contact frame: the velocity is projected on them
            // and scaled, then the transpose carries the force back to global axes.
            const double* L = c.LocalCoordSystem;
            double w[3];
            for (int r = 0; r < 3; ++r)
                w[r] = damp * (L[3 * r] * b.Velocity[0] + L[3 * r + 1] * b.Velocity[1] +
                               L[3 * r + 2] * b.Velocity[2]);
            for (int a = 0; a < 3; ++a) b.InternalForce[a] += L[a] * w[0] + L[3 + a] * w[1] + L[6 + a] * w[2];
        }
    }
    return 0;
}

int API_DEM_Cal_Quiet_Bound() {
    if (If_Cal_Particle == 1 && If_Par_Quiet_Bound == 1) DEM_Cal_Quiet_Bound();
    return 0;
}

}  // extern "C"
