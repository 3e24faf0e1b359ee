#include "kernel/particles/pp_forces.h"

#include <algorithm>
#include <cmath>

#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pp_laws.h"

namespace {

double Particle_Step() {
    return If_Virtural_Mass == 1 ? Virtural_Step : Time_Step;
}

// Forces of particle i's contacts in list order; with rolling, the rotation terms and moments.
void Contact_Forces_Of(Ball* balls, int32_t i, bool rolling, double t) {
    Ball& bi = balls[i];
    if (!Ball_Is_Live(bi)) return;
    const int32_t count = static_cast<int32_t>(bi.PPContacts.size());
    for (int32_t k = 0; k < count; ++k) {
        const PPContact& c = bi.PPContacts[k];
        const Ball& bj = balls[c.NeighbourID];
        if (!Ball_Is_Live(bj)) continue;
        const PPLawFn law = Pair_Law(std::min(bi.Model, bj.Model));
        if (!law) continue;
        const double* n = c.LocalCoordSystem + 6;
        double dU[3], dV[3], F[3];
        for (int a = 0; a < 3; ++a) {
            dU[a] = bi.DeltDisp[a] - bj.DeltDisp[a];
            dV[a] = bi.Velocity[a] - bj.Velocity[a];
        }
        if (rolling) {
            double wi[3], wj[3];
            Cross3(bi.RotaVel, n, wi);
            Cross3(bj.RotaVel, n, wj);
            for (int a = 0; a < 3; ++a) dU[a] -= t * (bi.Rad * wi[a] + bj.Rad * wj[a]);
        }
        law(balls, i, k, dU, dV, F);
        for (int a = 0; a < 3; ++a) bi.InternalForce[a] -= F[a];
        if (!rolling) continue;
        double m[3];
        Contact_Rolling_Moment(c.LocalCoordSystem, F, c.GlobalForce, bi.Rad, m);
        for (int a = 0; a < 3; ++a) bi.Moment[a] -= m[a];
    }
}

void Force_Pass(bool rolling) {
    const int32_t count = static_cast<int32_t>(Balls.size());
    if (count == 0) return;
    Ball* balls = Balls.data();
    const double t = Particle_Step();
#pragma omp parallel for schedule(static) if (count > Particle_Parallel_Min)
    for (int32_t i = 0; i < count; ++i) Contact_Forces_Of(balls, i, rolling, t);
    Kernel_Flush_Queued_Messages();
}

double Series(double a, double b) {
    return 1.0 / (1.0 / a + 1.0 / b);
}

}  // namespace

extern "C" {

void DEM_Cal_PP_Contact() {
    Force_Pass(false);
}

void DEM_Cal_PP_Contact_Rolling() {
    Force_Pass(true);
}

void DEM_PP_Law_RotaSpring(Ball* balls, int32_t i, int32_t k, const double dTheta[3], double M[3]) {
    Ball& bi = balls[i];
    PPContact& c = bi.PPContacts[k];
    const Ball& bj = balls[c.NeighbourID];
    const double r = 0.5 * (bi.Rad + bj.Rad);
    const double A = bi.Type == 2 ? Pi * r * r : 2.0 * r;
    const double Kn = Series(bi.Kn, bj.Kn);
    const double Kt = Series(bi.Kt, bj.Kt);
    const double I = 0.5 * (bi.In_I + bj.In_I);
    double f[3], d[3], m[3];
    Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalForce, f);
    Mat3_Mul_Vec(c.LocalCoordSystem, dTheta, d);
    Mat3_Mul_Vec(c.LocalCoordSystem, c.RotaSpringMoment, m);
    m[0] -= d[0] * I * Kn / A;
    m[1] -= d[1] * I * Kn / A;
    m[2] -= d[2] * 2.0 * I * Kt / A;
    Mat3T_Mul_Vec(c.LocalCoordSystem, m, M);
    for (int a = 0; a < 3; ++a) c.RotaSpringMoment[a] = M[a];
    // The pair's code decides whether the spring can break, as it decides the force law.
    if (std::min(bi.Model, bj.Model) <= 1) return;
    const double T = 0.5 * (bi.Tension + bj.Tension);
    const double C = 0.5 * (bi.Cohesion + bj.Cohesion);
    const double sigma = std::sqrt(m[1] * m[1] + m[0] * m[0]) / I * r - f[2] / A;
    const double tau = std::fabs(m[2]) / (2.0 * I) * r + std::sqrt(f[1] * f[1] + f[0] * f[0]) / A;
    if (sigma > T || tau > C) {
        c.RotaSpringFailType = 1;
        M[0] = M[1] = M[2] = 0.0;
    }
}

void DEM_Cal_Rotation_Spring() {
    const int32_t count = static_cast<int32_t>(Balls.size());
    if (count == 0) return;
    Ball* balls = Balls.data();
    const double t = Particle_Step();
#pragma omp parallel for schedule(static) if (count > Particle_Parallel_Min)
    for (int32_t i = 0; i < count; ++i) {
        Ball& bi = balls[i];
        const int32_t n = static_cast<int32_t>(bi.PPContacts.size());
        for (int32_t k = 0; k < n; ++k) {
            PPContact& c = bi.PPContacts[k];
            if (c.IfIniContact != 1 || c.RotaSpringFailType != 0) {
                c.RotaSpringMoment[0] = c.RotaSpringMoment[1] = c.RotaSpringMoment[2] = 0.0;
                continue;
            }
            const Ball& bj = balls[c.NeighbourID];
            if (!Ball_Is_Live(bi) || !Ball_Is_Live(bj)) continue;
            double dTheta[3], M[3];
            for (int a = 0; a < 3; ++a) dTheta[a] = -(bi.RotaVel[a] - bj.RotaVel[a]) * t;
            DEM_PP_Law_RotaSpring(balls, i, k, dTheta, M);
            for (int a = 0; a < 3; ++a) bi.Moment[a] -= M[a];
        }
    }
}

}  // extern "C"
