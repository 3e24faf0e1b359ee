// Failure state of an element, softening of strength with plastic strain, and degradation of
// the moduli with total strain.
#include <algorithm>
#include <cmath>

#include "kernel/blocks/stress_update.h"

using namespace stress;

double Volumetric_Part(const double t[6]) {
    return t[XX] + t[YY] + t[ZZ];
}

// Each stored shear component stands for two entries of the symmetric tensor, hence the factor 2:
// a lone xy strain of 0.001 gives sqrt(2) x 0.001, about 0.00141.
double Deviatoric_Norm(const double t[6]) {
    const double m = Volumetric_Part(t) / 3.0;
    const double a = t[XX] - m, b = t[YY] - m, c = t[ZZ] - m;
    return std::sqrt(a * a + b * b + c * c + 2.0 * (t[XY] * t[XY] + t[YZ] * t[YZ] + t[XZ] * t[XZ]));
}

void Failure_State_From_Counters(int model, const FailCounters& counters, int iterNow, int& state,
                                 int& failIter) {
    if (model <= 1) return;
    // A tie counts as shear: 3 shear and 3 tension failures give state 2. A new failure also takes
    // a state of 4 or 8 back to 1 or 2.
    if (counters.shear > 0 || counters.tension > 0) {
        state = counters.shear < counters.tension ? 1 : 2;
        // A negative failIter means no failure so far, so the cycle of the first failure is kept
        // through later ones.
        if (failIter < 0) failIter = iterNow;
    } else if (state == 1) {
        state = 4;
    } else if (state == 2) {
        state = 8;
    }
}

namespace {
// Poisson's ratio and Young's modulus from K and G.
void Renew_Elastic_Constants(StrengthSet& s) {
    // K = 5, G = 3 give nu = 9 / 36 = 0.25 and E = 7.5. When K has dropped below 2G/3 the ratio
    // would be negative; the clamp holds it at 0, and E, formed from the clamped value, becomes
    // 2G.
    s.poisson = std::clamp((3.0 * s.bulk - 2.0 * s.shear) / (6.0 * s.bulk + 2.0 * s.shear), 0.0, 1.0);
    s.young = 2.0 * s.shear * (1.0 + s.poisson);
}

// Inside [begin, end] of the strain measure e the modulus falls linearly from its initial value
// to residual x initial, never rising; a window of no width drops it to the residual at once.
void Degrade_In_Window(double e, double begin, double end, double residual, double initial, double& modulus) {
    // Outside the window the modulus keeps the value it has; a NaN strain also ends here.
    if (!(begin <= e && e <= end)) return;
    const double least = residual * initial;
    if (end > begin) {
        const double linear = initial - (initial - least) * (e - begin) / (end - begin);
        // The minimum with the current modulus makes the loss permanent when e falls back. With
        // initial 10, residual 0.2 and a window of 0.01 to 0.03, e = 0.02 gives 10 - 8 x 0.5 = 6.
        modulus = std::max(least, std::min(modulus, linear));
    } else {
        modulus = least;
    }
}
}  // namespace

void Soften_Strength_Law(int model, const double plasticStrain[6], const double modelStateMean[6],
                         double criticalTension, double criticalShear, bool softenKG, StrengthSet& s) {
    switch (model) {
        case 4:
        case 11: {
            const double ev = Volumetric_Part(plasticStrain);
            const double ed = Deviatoric_Norm(plasticStrain);
            // Only extension lowers the tension strength: ev = 0.004 against a critical 0.01
            // leaves 60% of tension0, and from 0.01 on nothing is left.
            if (ev > 0.0)
                s.tension = std::max(0.0, std::min(s.tension, (1.0 - ev / criticalTension) * s.tension0));
            if (ed > 0.0)
                s.cohesion = std::max(0.0, std::min(s.cohesion, (1.0 - ed / criticalShear) * s.cohesion0));
            // The moduli follow the same lines but stop at a hundredth of their initial values, so
            // the division by 6K + 2G in Renew_Elastic_Constants keeps a nonzero divisor.
            if (softenKG) {
                if (ev > 0.0)
                    s.bulk =
                        std::max(s.bulk0 / 100.0, std::min(s.bulk, (1.0 - ev / criticalTension) * s.bulk0));
                if (ed > 0.0)
                    s.shear =
                        std::max(s.shear0 / 100.0, std::min(s.shear, (1.0 - ed / criticalShear) * s.shear0));
                Renew_Elastic_Constants(s);
            }
            break;
        }
        // In the models below, an entry of the state mean is the lost fraction: 0.3 leaves 70%.
        // The strength is formed anew from its initial value, so it rises again if the mean falls.
        case 14:
        case 15:
            s.cohesion = (1.0 - modelStateMean[1]) * s.cohesion0;
            break;
        case 16:
        case 17:
        case 18:
            s.tension = (1.0 - modelStateMean[1]) * s.tension0;
            break;
        case 21:
            s.cohesion = (1.0 - modelStateMean[0]) * s.cohesion0;
            break;
        default:
            break;
    }
}

// The volumetric strain drives K and the deviatoric norm drives G, each through its own window, so
// one can degrade while the other stays whole.
void Degrade_Moduli_Law(const double strain[6], const DegradeWindow& w, StrengthSet& s) {
    const double ev = Volumetric_Part(strain);
    const double ed = Deviatoric_Norm(strain);
    Degrade_In_Window(ev, w.volBegin, w.volEnd, w.bulkResidual, s.bulk0, s.bulk);
    Degrade_In_Window(ed, w.devBegin, w.devEnd, w.shearResidual, s.shear0, s.shear);
    Renew_Elastic_Constants(s);
}
