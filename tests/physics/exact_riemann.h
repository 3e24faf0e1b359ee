// The exact solution of the Riemann problem of an ideal gas (Toro, chapter 4): the star pressure
// and velocity by Newton iteration on the pressure function, and the state at x / t.
#pragma once

#include <algorithm>
#include <cmath>

namespace gasexact {

// Keeps the two gas states and the star values between two stages of work. Solve sums F over both
// sides to find pStar and uStar; StarDensity, ShockSpeed and Sample then read them, so Solve must
// run first, and again after L, R or gama changes. Density and pressure must be positive and gama
// above 1, since the formulas divide by them and by gama - 1.
struct Primitive {
    double rho, u, p;
};

struct ExactRiemann {
    Primitive L, R;
    double gama;
    double pStar = 0.0, uStar = 0.0;

    double SoundSpeed(const Primitive& s) const { return std::sqrt(gama * s.p / s.rho); }
    // Pressure function f_K(p) and its derivative.
    void F(double p, const Primitive& s, double& f, double& df) const {
        const double c = SoundSpeed(s);
        // Shock branch; at p = s.p both branches give f = 0 and df = 1 / (rho c), so Newton sees
        // no jump in slope.
        if (p > s.p) {
            const double A = 2.0 / ((gama + 1.0) * s.rho), B = (gama - 1.0) / (gama + 1.0) * s.p;
            const double q = std::sqrt(A / (p + B));
            f = (p - s.p) * q;
            df = q * (1.0 - 0.5 * (p - s.p) / (p + B));
        } else {
            const double r = p / s.p;
            f = 2.0 * c / (gama - 1.0) * (std::pow(r, (gama - 1.0) / (2.0 * gama)) - 1.0);
            df = 1.0 / (s.rho * c) * std::pow(r, -(gama + 1.0) / (2.0 * gama));
        }
    }
    void Solve() {
        double p = 0.5 * (L.p + R.p);
        for (int it = 0; it < 100; ++it) {
            double fl, dfl, fr, dfr;
            F(p, L, fl, dfl);
            F(p, R, fr, dfr);
            // The floor keeps p positive, because a negative ratio under std::pow would give NaN.
            const double next = std::max(1e-12, p - (fl + fr + R.u - L.u) / (dfl + dfr));
            if (std::fabs(next - p) < 1e-15 * p) {
                p = next;
                break;
            }
            p = next;
        }
        pStar = p;
        // F is evaluated again because the loop's values belong to the previous iterate.
        double fl, dfl, fr, dfr;
        F(p, L, fl, dfl);
        F(p, R, fr, dfr);
        uStar = 0.5 * (L.u + R.u) + 0.5 * (fr - fl);
    }
    double StarDensity(const Primitive& s) const {
        const double g = (gama - 1.0) / (gama + 1.0), r = pStar / s.p;
        // Across a shock with gama 1.4, g = 1/6, so r = 10 gives a density ratio of 3.81; the
        // limit is 1 / g = 6.
        return pStar > s.p ? s.rho * (r + g) / (g * r + 1.0) : s.rho * std::pow(r, 1.0 / gama);
    }
    // Speed of the shock on the side (right: +1, left: -1) when that wave is a shock.
    double ShockSpeed(const Primitive& s, int side) const {
        const double c = SoundSpeed(s);
        return s.u +
               side * c * std::sqrt((gama + 1.0) / (2.0 * gama) * pStar / s.p + (gama - 1.0) / (2.0 * gama));
    }
    // The state at x / t = xi.
    Primitive Sample(double xi) const {
        const double g1 = (gama - 1.0) / (gama + 1.0);
        // The contact at uStar splits the sides: velocity and pressure match across it, while
        // density may jump.
        if (xi <= uStar) {
            const double c = SoundSpeed(L);
            if (pStar > L.p) return xi < ShockSpeed(L, -1) ? L : Primitive{StarDensity(L), uStar, pStar};
            const double cStar = c * std::pow(pStar / L.p, (gama - 1.0) / (2.0 * gama));
            if (xi < L.u - c) return L;
            if (xi > uStar - cStar) return {StarDensity(L), uStar, pStar};
            // Inside the fan; at its head, xi = L.u - c, this gives u = L.u and cf = c, joining
            // the undisturbed state continuously.
            const double u = 2.0 / (gama + 1.0) * (c + (gama - 1.0) / 2.0 * L.u + xi);
            const double cf = 2.0 / (gama + 1.0) * (c + (gama - 1.0) / 2.0 * (L.u - xi));
            (void)g1;
            return {L.rho * std::pow(cf / c, 2.0 / (gama - 1.0)), u,
                    L.p * std::pow(cf / c, 2.0 * gama / (gama - 1.0))};
        }
        const double c = SoundSpeed(R);
        if (pStar > R.p) return xi > ShockSpeed(R, +1) ? R : Primitive{StarDensity(R), uStar, pStar};
        const double cStar = c * std::pow(pStar / R.p, (gama - 1.0) / (2.0 * gama));
        if (xi > R.u + c) return R;
        if (xi < uStar + cStar) return {StarDensity(R), uStar, pStar};
        // Mirror of the left fan, with the sign of c reversed and the head at R.u + c.
        const double u = 2.0 / (gama + 1.0) * (-c + (gama - 1.0) / 2.0 * R.u + xi);
        const double cf = 2.0 / (gama + 1.0) * (c - (gama - 1.0) / 2.0 * (R.u - xi));
        return {R.rho * std::pow(cf / c, 2.0 / (gama - 1.0)), u,
                R.p * std::pow(cf / c, 2.0 * gama / (gama - 1.0))};
    }
};

}  // namespace gasexact
