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

namespace {

// Angle terms of the law. The stress points of an element share their angles, so each thread
// keeps the last set it computed.
struct AngleTerms {
    double frictionDeg = std::nan(""), dilationDeg = std::nan("");
    double nPhi = 0.0, nPsi = 0.0, sqrtNPhi = 0.0, tanPhi = 0.0;
};

const AngleTerms& Angle_Terms(double frictionDeg, double dilationDeg) {
    static thread_local AngleTerms last;
    if (frictionDeg != last.frictionDeg || dilationDeg != last.dilationDeg) {
        const double sinPhi = std::sin(frictionDeg * kDegToRad);
        const double sinPsi = std::sin(dilationDeg * kDegToRad);
        last.nPhi = (1.0 + sinPhi) / (1.0 - sinPhi);
        last.nPsi = (1.0 + sinPsi) / (1.0 - sinPsi);
        last.sqrtNPhi = std::sqrt(last.nPhi);
        last.tanPhi = std::tan(frictionDeg * kDegToRad);
        last.frictionDeg = frictionDeg;
        last.dilationDeg = dilationDeg;
    }
    return last;
}

// True when the point is elastic with a margin that covers the error of the QL values (their
// off-diagonal tolerance of 1e-6 moves a value by at most about 1e-5 of the Frobenius norm) and of
// the closed form, so the QL values would give the same answer. False means: decide with QL.
bool Clearly_Elastic(const double t[6], const MohrCoulombCheck& check) {
    MohrCoulombBound<double> b;
    Mohr_Coulomb_Bound(
        t, check, [](double x, double& out) { out = std::sqrt(x); }, b);
    const double mean = b.mean, dx = b.dx, dy = b.dy, dz = b.dz, j2 = b.j2, r = b.r;
    auto clears = [&](double lo, double hi) {
        bool clear;
        Mohr_Coulomb_Clears(lo, hi, check, b, clear);
        return clear;
    };

    // The deviator's values lie within +-r: a point clear of both lines with these bounds is done.
    if (clears(mean - r, mean + r)) return true;
    if (!(j2 > 0.0)) return false;
    const double j3 = dx * (dy * dz - t[YZ] * t[YZ]) - t[XY] * (t[XY] * dz - t[YZ] * t[XZ]) +
                      t[XZ] * (t[XY] * t[YZ] - dy * t[XZ]);
    double c3 = 1.5 * std::sqrt(3.0) * j3 / (j2 * std::sqrt(j2));
    c3 = std::max(-1.0, std::min(1.0, c3));
    // Largest value at angle theta in [0, pi/3], smallest at theta + 2 pi / 3.
    const double cosT = std::cos(std::acos(c3) / 3.0);
    const double sinT = std::sqrt(std::max(0.0, 1.0 - cosT * cosT));
    return clears(mean + r * (-0.5 * cosT - 0.86602540378443864676 * sinT), mean + r * cosT);
}

}  // namespace

YieldMode Mohr_Coulomb_Return(const MohrCoulombParams& p, double stress[6], FailCounters& counters) {
    const AngleTerms& k = Angle_Terms(p.frictionDeg, p.dilationDeg);
    const double nPhi = k.nPhi;
    const double nPsi = k.nPsi;
    const double sqrtNPhi = k.sqrtNPhi;
    const double c = p.cohesion;
    const double T = std::min(p.tension, c / k.tanPhi);
    if (Clearly_Elastic(stress, {nPhi, 2.0 * c * sqrtNPhi, T})) return YieldMode::Elastic;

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

MohrCoulombCheck Mohr_Coulomb_Check_Terms(const MohrCoulombParams& p) {
    const AngleTerms& k = Angle_Terms(p.frictionDeg, p.dilationDeg);
    return {k.nPhi, 2.0 * p.cohesion * k.sqrtNPhi, std::min(p.tension, p.cohesion / k.tanPhi)};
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
