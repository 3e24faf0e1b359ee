// Ubiquitous-joint return of one joint set, worked in the joint's own frame.
#include <algorithm>
#include <cmath>

#include "kernel/blocks/stress_update.h"

using namespace stress;

// Corrects stress in place, tension positive. An elastic result leaves stress, setState and
// counters untouched.
YieldMode Ubiquitous_Joint_Return(const UbiJointParams& joint, int mode, double bulk, double shear,
                                  int& setState, double stress[6], FailCounters& counters) {
    const double tanPhi = std::tan(joint.frictionDeg * kDegToRad);
    double cj = joint.cohesion;
    // Tension is capped at the apex of the shear line, where the shear strength reaches zero.
    double tj = std::min(joint.tension, cj / tanPhi);
    // Tests the state left by earlier calls, so the first failure still meets full strength.
    if (mode == kUbJointBrittle && setState != 0) cj = tj = 0.0;

    double local[6];
    Rotate_Stress_To_Frame(joint.frame, stress, local);
    const double sn = local[ZZ];
    const double tau = std::sqrt(local[YZ] * local[YZ] + local[XZ] * local[XZ]);
    const double fs = tau - (cj - sn * tanPhi);
    const double ft = sn - tj;
    if (!(fs > 0.0) && !(ft > 0.0)) return YieldMode::Elastic;

    const double a1 = bulk + 4.0 * shear / 3.0;
    const double a2 = bulk - 2.0 * shear / 3.0;
    // Splits the corner between both surfaces: h >= 0 returns to the shear line, otherwise to the
    // tension limit.
    const double h = tau - (cj - tanPhi * tj) - (std::sqrt(tanPhi * tanPhi + 1.0) - tanPhi) * (sn - tj);
    YieldMode result;
    if (h >= 0.0) {
        // Lands exactly on the line. With bulk 4, shear 3, tanPhi 1, cj 2, sn 0 and tau 16, lambda
        // is 14 / 14 = 1; sn becomes -8 and tau 10 = 2 + 8.
        const double lambda = fs / (a1 * tanPhi * tanPhi + 2.0 * shear);
        local[XX] -= lambda * a2 * tanPhi;
        local[YY] -= lambda * a2 * tanPhi;
        local[ZZ] = sn - lambda * a1 * tanPhi;
        const double tauNew = tau - 2.0 * shear * lambda;
        // One factor for both components keeps the shear direction.
        const double scale = tau > 0.0 ? tauNew / tau : 0.0;
        local[YZ] *= scale;
        local[XZ] *= scale;
        ++counters.shear;
        if (setState == 0) setState = 2;
        result = YieldMode::Shear;
    } else {
        const double drop = (sn - tj) * a2 / a1;
        local[XX] -= drop;
        local[YY] -= drop;
        local[ZZ] = tj;
        ++counters.tension;
        // Only the first failure is recorded: 1 for tension, 2 for shear.
        if (setState == 0) setState = 1;
        result = YieldMode::Tension;
    }
    Rotate_Stress_From_Frame(joint.frame, local, stress);
    return result;
}
