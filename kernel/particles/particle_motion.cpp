#include "kernel/particles/particle_motion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"

namespace {

// Local damping opposes the motion before the update; a component at rest is not damped.
double Damped(double force, double alpha, double velocity) {
    if (velocity > 0.0) return force - alpha * std::fabs(force);
    if (velocity < 0.0) return force + alpha * std::fabs(force);
    return force;
}

void Move(bool rotation) {
    const int32_t count = static_cast<int32_t>(Balls.size());
    if (count == 0) return;
    const bool virtualMass = If_Virtural_Mass == 1;
    const double dt = virtualMass ? Virtural_Step : Time_Step;
    const bool zeroVelocity = If_Set_Par_ZeroVel_Each_Step == 1;
    Ball* balls = Balls.data();
    double unbalanced = 0.0;
    double external = 0.0;
    double sums[2] = {};
    kelmor::Ordered_Static_Sums(
        static_cast<long>(count), count > Particle_Parallel_Min, sums, [&](long each, double* part) {
            const int32_t i = static_cast<int32_t>(each);
            Ball& b = balls[i];
            if (!Ball_Is_Live(b)) return;
            const double m = virtualMass ? b.VMass : b.Mass;
            const double alpha = b.LocalDamp;
            const double rotaAlpha = std::clamp(alpha, 0.0, 1.0);
            for (int c = 0; c < 3; ++c) {
                if (b.IfFixVel[c] == 0) {
                    const double load = b.Gravity[c] + b.AppliedForce[c];
                    const double F = load - b.InternalForce[c];
                    part[0] += std::fabs(F);
                    part[1] += std::fabs(load);
                    const double a = Damped(F, alpha, b.Velocity[c]) / m;
                    b.Acceleration[c] = a;
                    if (zeroVelocity) b.Velocity[c] = 0.0;
                    b.Velocity[c] += dt * a;
                } else {
                    b.Velocity[c] = b.FixedVel[c];
                }
                b.DeltDisp[c] = dt * b.Velocity[c];
                b.Displace[c] += b.DeltDisp[c];
                b.Centroid[c] += b.DeltDisp[c];
                if (rotation) {
                    if (b.IfFixRotaVel[c] == 0) {
                        const double M = b.Moment[c] + b.AppliedMoment[c];
                        part[0] += std::fabs(M);
                        part[1] += std::fabs(b.AppliedMoment[c]);
                        const double w = Damped(M, rotaAlpha, b.RotaVel[c]) / m / b.InertiaFactor;
                        b.RotaVel[c] += dt * w;
                    } else {
                        b.RotaVel[c] = b.FixedRotaVel[c];
                    }
                    b.RotaDisp[c] += dt * b.RotaVel[c];
                    b.MomentShow[c] = b.Moment[c];
                    b.Moment[c] = 0.0;
                }
                b.InternalForceShow[c] = b.InternalForce[c];
                b.InternalForce[c] = 0.0;
            }
            b.SearchDisp += std::sqrt(b.DeltDisp[0] * b.DeltDisp[0] + b.DeltDisp[1] * b.DeltDisp[1] +
                                      b.DeltDisp[2] * b.DeltDisp[2]);
        });
    unbalanced += sums[0];
    external += sums[1];
    for (int32_t i = 0; i < count; ++i)
        if (Ball_Is_Live(balls[i]) && balls[i].SearchDisp > Max_Search_Disp)
            Max_Search_Disp = balls[i].SearchDisp;
    const double ratio = external < 1e-6 ? unbalanced / count : unbalanced / external;
    Particle_Unbal_Ratio = ratio;
    if (ratio > 1e30 || ratio < 0.0 || std::isnan(ratio)) {
        Kernel_Report_Divergence();
    }
}

}  // namespace

extern "C" {

void DEM_Cal_Movement() {
    Move(false);
}

void DEM_Cal_Movement_Rotation() {
    Move(true);
}

}  // extern "C"
