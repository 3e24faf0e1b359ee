#include "kernel/particles/particle_motion.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/growth_watch.h"
#include "kernel/particles/particle_step.h"
#include "platform/numbers.h"

namespace {

bool Divergence_Said = false;

struct alignas(64) Thread_Max {
    double Value = 0.0;
};
std::vector<Thread_Max> Travel_Max;

GrowthWatch Growth;

// The contacts' energy balance. The work that the contact forces do on the particles, paired as
// the central difference pairs them (a cycle's force on the mean of the displacement increments
// before and after it), is at most the elastic energy that the contacts held at the start: a
// contact gives back what it stored, while friction, dashpots and breakage only take. On a step
// above a contact's stable one a collision gives back more than it took and throws the particle
// out; the work then passes the stored energy by more than Energy_Gain_Limit times the energy
// that went through the particles (each particle's |contact work| and |work of its loads| added
// up, with the stored and kinetic energy at each run's start). The balance runs on over the runs
// of one particle store, each run adding what its contacts held and its particles carried at its
// start (a script may change either between runs). Counted only in runs where every partner of a
// contact is a particle or a still rigid face: blocks, bars, gas, moving faces and the other
// particle modes do work that is not counted here.
struct EnergyBalance {
    bool Started = false;  // in this run
    bool Counted = false;  // this run
    uint64_t Epoch = 0;
    std::size_t Count = 0;
    double Stored = 0.0;  // elastic energy of the contacts at the runs' starts
    double Work = 0.0;    // work of the contact forces on the particles
    double Flow = 0.0;    // energy through the particles
};
EnergyBalance Energy;
constexpr double Energy_Gain_Limit = 0.25;

double Pair_Energy(const Ball* balls, int32_t count) {
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const Ball& b = balls[i];
        if (!Ball_Is_Live(b)) continue;
        for (const PPContact& c : b.PP()) {
            // A pair once, from its lower-numbered particle.
            if (c.NeighbourID <= i) continue;
            const double* n = c.LocalCoordSystem + 6;
            const double* F = c.GlobalForce;
            const double fn = F[0] * n[0] + F[1] * n[1] + F[2] * n[2];
            const double fs = F[0] * F[0] + F[1] * F[1] + F[2] * F[2] - fn * fn;
            if (c.LawKn > 0.0) sum += 0.5 * fn * fn / c.LawKn;
            if (c.LawKt > 0.0 && fs > 0.0) sum += 0.5 * fs / c.LawKt;
        }
    }
    return sum;
}

void Start_Energy(const Ball* balls, int32_t count, bool virtualMass, bool zeroVelocity) {
    if (Energy.Epoch != Particle_Store_Epoch || Energy.Count != static_cast<std::size_t>(count)) {
        Energy = EnergyBalance{};
        Energy.Epoch = Particle_Store_Epoch;
        Energy.Count = static_cast<std::size_t>(count);
    }
    Energy.Started = true;
    const double faces = kelmor::Call_Hook<kelmor::Hook::RigidFace_Particle_Energy>();
    Energy.Counted = Particle_Cal_Type == 1 && !zeroVelocity && If_Cal_Bar != 1 &&
                     If_Cal_FEM_DEM_Evolvement != 1 && Elem_Vector.empty() &&
                     kelmor::Call_Hook<kelmor::Hook::Gas_Cell_Count>() == 0 && faces >= 0.0;
    if (!Energy.Counted) return;
    const double stored = Pair_Energy(balls, count) + faces;
    double kinetic = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const Ball& b = balls[i];
        if (!Ball_Is_Live(b)) continue;
        const double m = virtualMass ? b.VMass : b.Mass;
        const double inertia = m * b.InertiaFactor;
        for (int c = 0; c < 3; ++c) {
            kinetic += 0.5 * m * b.Velocity[c] * b.Velocity[c];
            if (inertia > 0.0) kinetic += 0.5 * inertia * b.RotaVel[c] * b.RotaVel[c];
        }
    }
    Energy.Stored += stored;
    Energy.Flow += stored + kinetic;
}

// Stops the solve as diverged; the first time in a solve it says so, naming the particles'
// stable step when the step in use is above it.
void Diverged(bool virtualMass, double dt) {
    if (Divergence_Said) {
        Stop_Cal = 1;
        Cal_Converge_State = -1;
        return;
    }
    Divergence_Said = true;
    std::string text;
    const double stable = Particle_Stable_Step(HUGE_VAL, virtualMass);
    if (std::isfinite(stable) && dt > stable)
        text = tovrix::FormatC(
            Kernel_Tr(
                "The particle step of %e s is above the stable one, %e s (0.9 sqrt(m / Kn) of the "
                "lightest and stiffest particle, lowered for its rotation with rolling and for its "
                "viscous damping, and 0.9 times what the contacts of each particle allow together): "
                "set %s to it or below, or let dyna.Set(\"Auto_Cal_TimeStep 1\") choose it.\r\n",
                "颗粒时步 %e 秒大于稳定时步 %e 秒（最轻最硬颗粒的 0.9 sqrt(m / Kn)，考虑滚动时按其转动、"
                "有粘性阻尼时按其阻尼降低，并取各颗粒全部接触共同允许时步的 0.9 倍）：请将 %s "
                "设为不大于该值，或用 dyna.Set(\"Auto_Cal_TimeStep 1\") 自动计算。\r\n"),
            dt, stable, virtualMass ? "Virtural_Step" : "Time_Step");
    Kernel_Report_Divergence(text);
}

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
    double sums[6] = {};
    // Each thread's largest search travel (a maximum is the same in any order).
    const int threads = omp_get_max_threads();
    if (Travel_Max.size() < static_cast<std::size_t>(threads))
        Travel_Max.resize(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) Travel_Max[static_cast<std::size_t>(t)].Value = MaxMoveSinceSearch;
    Growth.Prepare(static_cast<std::size_t>(count));
    if (!Energy.Started) Start_Energy(balls, count, virtualMass, zeroVelocity);
    kelmor::Ordered_Static_Sums(
        static_cast<long>(count), count > Particle_Parallel_Min, sums, [&](long each, double* part) {
            const int32_t i = static_cast<int32_t>(each);
            Ball& b = balls[i];
            if (!Ball_Is_Live(b)) return;
            const double m = virtualMass ? b.VMass : b.Mass;
            const double alpha = b.LocalDamp;
            const double rotaAlpha = std::clamp(alpha, 0.0, 1.0);
            double next[3] = {0.0, 0.0, 0.0};
            // Twice the work of the contact forces and of the loads.
            double work = 0.0;
            double loads = 0.0;
            for (int c = 0; c < 3; ++c) {
                const double before = b.DeltDisp[c];
                const double inner = b.InternalForce[c];
                double load = 0.0;
                if (b.IfFixVel[c] == 0) {
                    load = b.Gravity[c] + b.AppliedForce[c];
                    const double F = load - inner;
                    part[0] += std::fabs(F);
                    part[1] += std::fabs(load);
                    const double a = Damped(F, alpha, b.Velocity[c]) / m;
                    next[c] = a;
                    b.Acceleration[c] = a;
                    if (zeroVelocity) b.Velocity[c] = 0.0;
                    b.Velocity[c] += dt * a;
                } else {
                    b.Velocity[c] = b.FixedVel[c];
                }
                const double move = dt * b.Velocity[c];
                b.DeltDisp[c] = move;
                b.Displace[c] += move;
                b.Centroid[c] += move;
                work -= inner * (before + move);
                loads += load * (before + move);
                if (rotation) {
                    const double spin = b.RotaVel[c];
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
                    const double turn = dt * (spin + b.RotaVel[c]);
                    work += b.Moment[c] * turn;
                    loads += b.AppliedMoment[c] * turn;
                    b.MomentShow[c] = b.Moment[c];
                    b.Moment[c] = 0.0;
                }
                b.InternalForceShow[c] = inner;
                b.InternalForce[c] = 0.0;
            }
            part[4] += 0.5 * work;
            part[5] += 0.5 * (std::fabs(work) + std::fabs(loads));
            const double step = std::sqrt(b.DeltDisp[0] * b.DeltDisp[0] + b.DeltDisp[1] * b.DeltDisp[1] +
                                          b.DeltDisp[2] * b.DeltDisp[2]);
            b.SearchDisp += step;
            const int t = std::min(omp_get_thread_num(), threads - 1);
            double& most = Travel_Max[static_cast<std::size_t>(t)].Value;
            if (b.SearchDisp > most) most = b.SearchDisp;
            const bool driven = b.IfFixVel[0] != 0 || b.IfFixVel[1] != 0 || b.IfFixVel[2] != 0;
            if (!driven && step > b.Rad) part[2] += 1.0;
            // A particle whose motion is no longer a number has blown up whatever the ratio says.
            if (!std::isfinite(step) || !std::isfinite(b.RotaVel[0] + b.RotaVel[1] + b.RotaVel[2]))
                part[3] += 1.0;
            // So has one whose acceleration turns round and grows cycle after cycle.
            // Counted from a turn that moves the particle a thousandth of its radius.
            if (Growth.Observe(static_cast<std::size_t>(i), next, 1e-3 * b.Rad / (dt * dt))) part[3] += 1.0;
        });
    unbalanced += sums[0];
    external += sums[1];
    for (int t = 0; t < threads; ++t)
        if (Travel_Max[static_cast<std::size_t>(t)].Value > MaxMoveSinceSearch)
            MaxMoveSinceSearch = Travel_Max[static_cast<std::size_t>(t)].Value;
    const double ratio = external < 1e-6 ? unbalanced / count : unbalanced / external;
    Particle_Unbal_Ratio = ratio;
    bool gained = false;
    if (Energy.Counted) {
        Energy.Work += sums[4];
        Energy.Flow += sums[5];
        gained = Energy.Work - Energy.Stored > Energy_Gain_Limit * Energy.Flow;
    }
    if (ratio > 1e30 || ratio < 0.0 || std::isnan(ratio) || sums[3] > 0.0 || gained)
        Diverged(virtualMass, dt);
    else if (sums[2] > 0.0 && dt > Particle_Stable_Step(HUGE_VAL, virtualMass))
        Diverged(virtualMass, dt);
}

}  // namespace

void Particle_Divergence_Reset() {
    Divergence_Said = false;
    Growth.Reset();
    Energy.Started = false;
}

extern "C" {

void DEM_Cal_Movement() {
    Move(false);
}

void DEM_Cal_Movement_Rotation() {
    Move(true);
}

int DEM_Cal_Movement_Serial() {
    const bool virtualMass = If_Virtural_Mass == 1;
    const double dt = virtualMass ? Virtural_Step : Time_Step;
    double unbalanced = 0.0;
    double external = 0.0;
    for (Ball& b : Balls) {
        if (!Ball_Is_Live(b)) continue;
        // The force is divided by the (virtual) mass, as in the parallel update (a force over the
        // density is no acceleration); the damping is that of the parallel update too.
        const double m = virtualMass ? b.VMass : b.Mass;
        for (int c = 0; c < 3; ++c) {
            if (b.IfFixVel[c] == 0) {
                // The gathered force drives the axis with its own sign; the loads only weigh the ratio.
                const double F = b.InternalForce[c];
                unbalanced += std::fabs(F);
                external += std::fabs(b.Gravity[c] + b.AppliedForce[c]);
                b.Acceleration[c] = Damped(F, b.LocalDamp, b.Velocity[c]) / m;
                b.Velocity[c] += dt * b.Acceleration[c];
            } else {
                b.Velocity[c] = b.FixedVel[c];
            }
            const double move = dt * b.Velocity[c];
            b.DeltDisp[c] = move;
            b.Displace[c] += move;
            b.Centroid[c] += move;
            b.InternalForce[c] = 0.0;
        }
        b.SearchDisp += std::sqrt(b.DeltDisp[0] * b.DeltDisp[0] + b.DeltDisp[1] * b.DeltDisp[1] +
                                  b.DeltDisp[2] * b.DeltDisp[2]);
        if (b.SearchDisp > MaxMoveSinceSearch) MaxMoveSinceSearch = b.SearchDisp;
    }
    if (external < 1e-6) external = 1e-6;
    const double ratio = unbalanced / external;
    Particle_Unbal_Ratio = ratio;
    if (ratio > 1e30 || ratio < 0.0 || std::isnan(ratio)) {
        Kernel_Report_Divergence();
        return tovrix::ID_OK;
    }
    return 0;
}

}  // extern "C"
