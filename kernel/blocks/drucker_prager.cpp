// Drucker-Prager return with tension cut-off and its three fits to the Mohr-Coulomb surface.
#include <algorithm>
#include <cmath>

#include "kernel/blocks/stress_update.h"
#include "kernel/core/vector_math.h"

using namespace stress;

// All three fits keep the cone's apex kPhi / qPhi at cohesion times cot(friction) and differ in
// how wide it opens. Option 1 meets the Mohr-Coulomb surface on its tensile meridian, option 2 has
// the same deviatoric area, and any other value meets the compressive meridian. At 30 degrees qPhi
// is about 0.495, 0.532 and 0.693.
DruckerPragerFit Drucker_Prager_Fit(int option, double cohesion, double frictionDeg, double dilationDeg) {
    const double sp = std::sin(frictionDeg * kDegToRad);
    const double cp = std::cos(frictionDeg * kDegToRad);
    const double ss = std::sin(dilationDeg * kDegToRad);
    const double sqrt3 = std::sqrt(3.0);
    DruckerPragerFit fit;
    if (option == 1) {
        fit.qPhi = 6.0 * sp / (sqrt3 * (3.0 + sp));
        fit.kPhi = 6.0 * cohesion * cp / (sqrt3 * (3.0 + sp));
        fit.qPsi = 6.0 * ss / (sqrt3 * (3.0 + ss));
    } else if (option == 2) {
        const double dPhi = std::sqrt(2.0 * sqrt3 * Pi * (9.0 - sp * sp));
        const double dPsi = std::sqrt(2.0 * sqrt3 * Pi * (9.0 - ss * ss));
        fit.qPhi = 6.0 * sqrt3 * sp / dPhi;
        fit.kPhi = 6.0 * sqrt3 * cohesion * cp / dPhi;
        fit.qPsi = 6.0 * sqrt3 * ss / dPsi;
    } else {
        fit.qPhi = 6.0 * sp / (sqrt3 * (3.0 - sp));
        fit.kPhi = 6.0 * cohesion * cp / (sqrt3 * (3.0 - sp));
        fit.qPsi = 6.0 * ss / (sqrt3 * (3.0 - ss));
    }
    return fit;
}

YieldMode Drucker_Prager_Return(const DruckerPragerParams& p, double stress[6], FailCounters& counters) {
    const DruckerPragerFit fit = Drucker_Prager_Fit(p.option, p.cohesion, p.frictionDeg, p.dilationDeg);
    // The cut-off may not lie beyond the cone's apex, where the shear strength reaches zero.
    const double T = std::min(p.tension, fit.kPhi / fit.qPhi);

    const double sm = (stress[XX] + stress[YY] + stress[ZZ]) / 3.0;
    const double dxx = stress[XX] - sm, dyy = stress[YY] - sm, dzz = stress[ZZ] - sm;
    const double j2 = 0.5 * (dxx * dxx + dyy * dyy + dzz * dzz) + stress[XY] * stress[XY] +
                      stress[YZ] * stress[YZ] + stress[XZ] * stress[XZ];
    const double tau = std::sqrt(j2);
    const double f = tau + fit.qPhi * sm - fit.kPhi;
    // Both tests are strict: a point exactly on the cone goes on, gets lambda 0 and still counts
    // as a shear failure.
    if (f < 0.0 && sm - T < 0.0) return YieldMode::Elastic;

    // h is zero on the line that bisects the corner between cone and cut-off; above it a point
    // returns to the cone, otherwise to the cut-off.
    const double h =
        tau - (fit.kPhi - fit.qPhi * T) - (std::sqrt(1.0 + fit.qPhi * fit.qPhi) - fit.qPhi) * (sm - T);
    if (h > 0.0) {
        // This lambda brings f back to zero. With qPhi 0.5, kPhi 1, qPsi 0, shear 1, tau 2 and sm
        // 0, f and lambda are 1, tauNew is 1 and the deviator halves.
        const double lambda = f / (fit.qPhi * p.bulk * fit.qPsi + p.shear);
        const double tauNew = tau - lambda * p.shear;
        const double smNew = sm - lambda * p.bulk * fit.qPsi;
        // A point without deviator keeps none.
        const double scale = tau > 0.0 ? tauNew / tau : 0.0;
        stress[XX] = smNew + scale * dxx;
        stress[YY] = smNew + scale * dyy;
        stress[ZZ] = smNew + scale * dzz;
        stress[XY] *= scale;
        stress[YZ] *= scale;
        stress[XZ] *= scale;
        ++counters.shear;
        return YieldMode::Shear;
    }
    // Only the mean moves, down to T, so the deviator stays: sm 3 with T 1 shifts each normal
    // stress by -2.
    const double shift = T - sm;
    stress[XX] += shift;
    stress[YY] += shift;
    stress[ZZ] += shift;
    ++counters.tension;
    return YieldMode::Tension;
}
