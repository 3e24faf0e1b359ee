// Mohr-Coulomb return with tension cut-off, its strain-rate strength, and the plastic strain
// of a stress drop shared by the plastic laws.
#include <algorithm>
#include <cmath>

#include "kernel/blocks/stress_update.h"

using namespace stress;

void Plastic_Strain_From_Stress_Drop(const double before[6], const double after[6], double young,
                                     double poisson, double shear, double dep[6]) {
    double d[6];
    for (int i = 0; i < 6; ++i) d[i] = before[i] - after[i];
    dep[XX] = (d[XX] - poisson * (d[YY] + d[ZZ])) / young;
    dep[YY] = (d[YY] - poisson * (d[XX] + d[ZZ])) / young;
    dep[ZZ] = (d[ZZ] - poisson * (d[XX] + d[YY])) / young;
    dep[XY] = d[XY] / (2.0 * shear);
    dep[YZ] = d[YZ] / (2.0 * shear);
    dep[XZ] = d[XZ] / (2.0 * shear);
}

YieldMode Mohr_Coulomb_Return(const MohrCoulombParams& p, double stress[6], FailCounters& counters) {
    const double sinPhi = std::sin(p.frictionDeg * kDegToRad);
    const double sinPsi = std::sin(p.dilationDeg * kDegToRad);
    const double nPhi = (1.0 + sinPhi) / (1.0 - sinPhi);
    const double nPsi = (1.0 + sinPsi) / (1.0 - sinPsi);
    const double sqrtNPhi = std::sqrt(nPhi);
    const double c = p.cohesion;
    const double T = std::min(p.tension, c / std::tan(p.frictionDeg * kDegToRad));

    // Directions only for a failing point; the yield test needs the values alone.
    double s[3] = {0.0, 0.0, 0.0};
    Cal_Principal_Values(stress, s);

    const double fs = s[0] - s[2] * nPhi + 2.0 * c * sqrtNPhi;
    const double ft = s[2] - T;
    if (fs >= 0.0 && ft <= 0.0) return YieldMode::Elastic;

    const double h =
        s[2] - T + (std::sqrt(1.0 + nPhi * nPhi) + nPhi) * (s[0] - (nPhi * T - 2.0 * c * sqrtNPhi));
    YieldMode mode;
    if (h < 0.0) {
        const double lambda = fs / (p.a1 - p.a2 * nPsi - (p.a2 - p.a1 * nPsi) * nPhi);
        s[0] -= lambda * (p.a1 - p.a2 * nPsi);
        s[1] -= lambda * p.a2 * (1.0 - nPsi);
        s[2] -= lambda * (p.a2 - p.a1 * nPsi);
        ++counters.shear;
        mode = YieldMode::Shear;
    } else {
        const double drop = (s[2] - T) * p.a2 / p.a1;
        s[0] -= drop;
        s[1] -= drop;
        s[2] = T;
        ++counters.tension;
        mode = YieldMode::Tension;
    }
    double dirs[9] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    Cal_Principal_Directions(stress, dirs);
    Stress_From_Principal(s, dirs, stress);
    return mode;
}

void Strain_Rate_Strength(const double de[6], double dt, double mt, double mc, double cohesion,
                          double tension, double frictionDeg, double* cohesionOut, double* tensionOut) {
    double rate[6];
    for (int i = 0; i < 6; ++i) rate[i] = de[i] / dt;
    const double rateV = Volumetric_Part(rate);
    const double rateD = Deviatoric_Norm(rate);
    const double kt = rateV > 0.0 ? std::pow(1.0 + rateV, mt) : 0.0;
    const double kc = std::pow(1.0 + rateD, mc);
    *cohesionOut = cohesion * kc;
    *tensionOut = std::min(tension * kt, *cohesionOut / std::tan(frictionDeg * kDegToRad));
}
