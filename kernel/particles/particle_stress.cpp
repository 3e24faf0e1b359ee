#include "kernel/particles/particle_stress.h"

#include <cmath>
#include <cstdint>

#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"

namespace {

constexpr double Pi = 3.141592653589793;

double Measure(int32_t type, double r) {
    return type == 2 ? 4.0 / 3.0 * Pi * r * r * r : Pi * r * r;
}

}  // namespace

extern "C" {

void DEM_Cal_Particle_Stress() {
    const int64_t n = static_cast<int64_t>(Balls.size());
#pragma omp parallel for schedule(static) if (n > Particle_Parallel_Min)
    for (int64_t i = 0; i < n; ++i) {
        Ball& b = Balls[i];
        for (double& s : b.Stress) s = 0.0;
        const double V0 = Measure(b.Type, b.Rad);
        if (!(V0 > 0.0)) continue;
        for (const PPContact& c : b.PPContacts) {
            const double* normal = c.LocalCoordSystem + 6;
            const double* f = c.GlobalForce;
            double M[3][3];
            for (int l = 0; l < 3; ++l)
                for (int m = 0; m < 3; ++m) M[l][m] = -b.Rad * normal[l] * f[m] / V0;
            b.Stress[0] += M[0][0];
            b.Stress[1] += M[1][1];
            b.Stress[2] += M[2][2];
            b.Stress[3] += 0.5 * (M[0][1] + M[1][0]);
            b.Stress[4] += 0.5 * (M[1][2] + M[2][1]);
            b.Stress[5] += 0.5 * (M[0][2] + M[2][0]);
        }
    }
}

void DEM_Cal_Particle_Strain() {
    const int64_t n = static_cast<int64_t>(Balls.size());
#pragma omp parallel for schedule(static) if (n > Particle_Parallel_Min)
    for (int64_t i = 0; i < n; ++i) {
        Ball& b = Balls[i];
        for (double& s : b.Strain) s = 0.0;
        const std::size_t k = b.PPContacts.size();
        const double V0 = Measure(b.Type, b.Rad);
        if (k == 0 || !(V0 > 0.0)) continue;
        double sn = 0.0, ss = 0.0;
        for (const PPContact& c : b.PPContacts) {
            double d[3];
            Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalDisp, d);
            sn += d[2] / static_cast<double>(k);
            ss += std::sqrt(d[0] * d[0] + d[1] * d[1]) / static_cast<double>(k);
        }
        b.Strain[0] = (Measure(b.Type, b.Rad + sn) - V0) / V0;
        b.Strain[1] = ss / b.Rad;
    }
}

}  // extern "C"
