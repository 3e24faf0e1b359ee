// The material points' term of the critical time step and their virtual masses. The grid's cells
// carry the points' laws: on a grid of spacing h the step is h / c, c = sqrt((K + 4 G / 3) / rho)
// the law's P-wave speed (K and G of mpm.SetKGVByGroup, else of Young and Poisson), the step of
// an odd-even mode with omega^2 = 4 c^2 / h^2. The grid's cell stress (one gradient per cell, or
// one per point over the cell's corners) is softer than that mode: on regular grids of 2 x 2 and
// 2 x 2 x 2 points a cell the largest stable step is 1.7 h / c. A point's viscosity eta adds the
// dashpot 4 eta / 3 times the same wave number squared, and the node's local damping alpha counts
// every force 1 + alpha times, as at a block node.
#include <cmath>

#include "kernel/blocks/node_step_sums.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mpm/mpm_solver.h"
#include "kernel/particles/ball.h"

namespace {

bool Points_On() {
    return If_Cal_Particle == 1 && Particle_Cal_Type == 4 && !MPM.Cells.empty() && MPM.CellLength > 0.0;
}

}  // namespace

bool MPM_Point_Rates(const Ball& b, double& omega2, double& dashpot, double& alpha) {
    const BallCold& c = b.Cold();
    const double E = b.Young, nu = b.Poisson;
    double K = c.BulkModulus, G = c.ShearModulus;
    if (!(K >= 0.0)) K = E / (3.0 * (1.0 - 2.0 * nu));
    if (!(G >= 0.0)) G = E / (2.0 * (1.0 + nu));
    if (c.PcmmModel == MPM_Fluid) G = 0.0;
    const double rho = c.Density;
    const double modulus = K + 4.0 * G / 3.0;
    if (!(rho > 0.0) || !(modulus > 0.0) || !std::isfinite(modulus / rho)) return false;
    const double h = MPM.CellLength;
    const double wave2 = 4.0 / (h * h);  // the odd-even mode's wave number squared
    omega2 = modulus / rho * wave2;
    const double eta = c.Viscosity;
    dashpot = eta > 0.0 && std::isfinite(eta) ? 4.0 / 3.0 * eta / rho * wave2 : 0.0;
    const double a = std::fabs(b.LocalDamp);
    alpha = std::isfinite(a) ? a : 0.0;
    return true;
}

double MPM_Stable_Step(double step) {
    if (!Points_On()) return step;
    for (const Ball& b : Balls) {
        if (!Ball_Is_Live(b)) continue;
        double omega2 = 0.0, dashpot = 0.0, alpha = 0.0;
        if (!MPM_Point_Rates(b, omega2, dashpot, alpha)) continue;
        // Per unit mass: stiffness omega^2, dashpot and the mass over 1 + alpha.
        const double t = Damped_Node_Step(1.0 / (1.0 + alpha), omega2, dashpot);
        if (t < step) step = t;
    }
    return step;
}

double MPM_Virtual_Mass(const Ball& b, double dt) {
    double omega2 = 0.0, dashpot = 0.0, alpha = 0.0;
    if (!MPM_Point_Rates(b, omega2, dashpot, alpha) || !(b.Mass > 0.0)) return b.VMass;
    const double need = (1.0 + alpha) * Damped_Node_Mass(dt, omega2 * b.Mass, dashpot * b.Mass);
    return std::isfinite(need) && need > b.VMass ? need : b.VMass;
}

namespace {

// With virtual masses the points move by Virtural_Step on the masses of MPM_Virtual_Mass; the
// term bounds Time_Step as the particles' does.
double MPM_Time_Step_Term(double step) {
    return MPM_Stable_Step(step);
}

}  // namespace

KELMOR_MODULE(mpm_time_step) {
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::MaterialPoints, &MPM_Time_Step_Term);
}
