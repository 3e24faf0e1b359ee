// The values-first principal-stress path and the Mohr-Coulomb return built on it against the
// general Householder + QL eigen path with accumulated vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "kernel/blocks/stress_update.h"
#include "kernel/core/eigen.h"

namespace {

using namespace stress;

// Principal values and directions through the general n x n routines.
void Reference_Principal(const double t[6], double values[3], double dirs[9]) {
    for (int i = 0; i < 6; ++i)
        if (std::isnan(static_cast<float>(t[i]))) return;
    double q[9] = {t[XX], t[XY], t[XZ], t[XY], t[YY], t[YZ], t[XZ], t[YZ], t[ZZ]};
    double b[3], c[3];
    Householder_Tridiagonalize(3, q, b, c);
    Tridiagonal_QL_Eigen(3, b, c, q, 1e-6, 60);
    int order[3] = {0, 1, 2};
    if (b[order[1]] < b[order[0]]) std::swap(order[0], order[1]);
    if (b[order[2]] < b[order[1]]) std::swap(order[1], order[2]);
    if (b[order[1]] < b[order[0]]) std::swap(order[0], order[1]);
    for (int i = 0; i < 3; ++i) {
        values[i] = b[order[i]];
        for (int a = 0; a < 3; ++a) dirs[3 * i + a] = q[3 * a + order[i]];
    }
}

// The Mohr-Coulomb return with directions at every point, on the reference eigen path.
YieldMode Reference_Return(const MohrCoulombParams& p, double stress[6], FailCounters& counters) {
    const double sinPhi = std::sin(p.frictionDeg * kDegToRad);
    const double sinPsi = std::sin(p.dilationDeg * kDegToRad);
    const double nPhi = (1.0 + sinPhi) / (1.0 - sinPhi);
    const double nPsi = (1.0 + sinPsi) / (1.0 - sinPsi);
    const double sqrtNPhi = std::sqrt(nPhi);
    const double c = p.cohesion;
    const double T = std::min(p.tension, c / std::tan(p.frictionDeg * kDegToRad));
    double s[3] = {0.0, 0.0, 0.0}, dirs[9] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    Reference_Principal(stress, s, dirs);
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
    Stress_From_Principal(s, dirs, stress);
    return mode;
}

double Norm(const double t[6]) {
    double m = 0.0;
    for (int i = 0; i < 6; ++i) m = std::max(m, std::fabs(t[i]));
    return m;
}

// Random tensors of several scales plus the degenerate ones (diagonal, repeated values, tiny
// shears, zero) where the eigen solver takes its special branches.
std::vector<std::vector<double>> Stress_Table() {
    std::vector<std::vector<double>> table = {
        {0, 0, 0, 0, 0, 0},          {-3e6, -1e6, -2e6, 0, 0, 0},
        {-5e6, -5e6, -5e6, 0, 0, 0}, {2e6, 2e6, 5e6, 1e6, 0, 0},
        {-1e6, -1e6, -4e6, 0, 0, 0}, {-1e6, -4e6, -4e6, 0, 0, 0},
        {-2e6, -3e6, -1e6, 0, 0, 1}, {1e6, 1e6, 1e6, 1e-3, 0, 0},
        {0, 0, 0, 2e6, 0, 0},        {-1e6, -2e6, -3e6, 0, 5e5, 0},
    };
    std::mt19937_64 rng(20261221);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (double scale : {1.0, 1e5, 1e6, 1e7}) {
        for (int n = 0; n < 250; ++n) {
            std::vector<double> t(6);
            const double mean = -0.5 * scale * (1.0 + u(rng));
            for (int i = 0; i < 3; ++i) t[i] = mean + scale * u(rng);
            for (int i = 3; i < 6; ++i) t[i] = 0.5 * scale * u(rng);
            if (n % 5 == 0) t[3 + n % 3] = 0.0;  // sparse shears
            table.push_back(t);
        }
    }
    return table;
}

TEST(PrincipalPaths, ValuesAndDirectionsMatchTheGeneralEigenPath) {
    for (const auto& t : Stress_Table()) {
        double rv[3] = {}, rd[9] = {}, v[3] = {}, d[9] = {}, vo[3] = {}, dO[9] = {};
        Reference_Principal(t.data(), rv, rd);
        Cal_Principal_Stress(t.data(), v, d);
        Cal_Principal_Values(t.data(), vo);
        Cal_Principal_Directions(t.data(), dO);
        const double tol = 1e-12 * (Norm(t.data()) + 1e-300);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v[i], rv[i], tol) << "value " << i << " of " << t[0] << " " << t[3];
            EXPECT_NEAR(vo[i], rv[i], tol) << "value-only " << i;
        }
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(d[i], rd[i], 1e-12) << "direction entry " << i;
            EXPECT_NEAR(dO[i], rd[i], 1e-12) << "direction-only entry " << i;
        }
    }
}

TEST(PrincipalPaths, MohrCoulombReturnMatchesTheFullEigenPath) {
    struct Law {
        double c, phi, psi, T;
    };
    const Law laws[] = {
        {1e6, 30, 0, 1e5}, {1e6, 30, 10, 5e5}, {3e6, 45, 45, 1e6},
        {1e5, 20, 5, 0},   {0, 35, 0, 0},      {5e6, 10, 2, 1e7},
    };
    const double K = 5e9, G = 3e9;
    int modes[3] = {0, 0, 0};
    for (const Law& law : laws) {
        const MohrCoulombParams p = Mohr_Coulomb_Params(K, G, law.c, law.phi, law.psi, law.T);
        // Points just inside and just outside the shear line and the cut-off, in a rotated frame.
        auto table = Stress_Table();
        const double nPhi = (1 + std::sin(law.phi * kDegToRad)) / (1 - std::sin(law.phi * kDegToRad));
        const double T = std::min(law.T, law.c / std::tan(law.phi * kDegToRad));
        const double rot[9] = {0.36, 0.48, -0.8, -0.8, 0.6, 0.0, 0.48, 0.64, 0.6};
        for (double rel : {-1e-3, -1e-5, -1e-8, -1e-12, 0.0, 1e-12, 1e-8, 1e-5, 1e-3}) {
            for (double s3 : {-2e6, -1e5, 0.5 * T}) {
                const double s1 = (s3 * nPhi - 2 * law.c * std::sqrt(nPhi)) * (1 + rel);
                const double local[6] = {s1, 0.5 * (s1 + s3), s3, 0, 0, 0};
                std::vector<double> t(6);
                Rotate_Stress_From_Frame(rot, local, t.data());
                table.push_back(t);
            }
            const double cut[6] = {T * (1 + rel) + 1e-3 * rel, -1e5, 0.0, 0, 0, 0};
            std::vector<double> t(6);
            Rotate_Stress_From_Frame(rot, cut, t.data());
            table.push_back(t);
        }
        for (const auto& t : table) {
            double ref[6], got[6];
            std::copy(t.begin(), t.end(), ref);
            std::copy(t.begin(), t.end(), got);
            FailCounters nr, ng;
            const YieldMode mr = Reference_Return(p, ref, nr);
            const YieldMode mg = Mohr_Coulomb_Return(p, got, ng);
            ASSERT_EQ(mg, mr) << "law c=" << law.c << " phi=" << law.phi << " stress xx=" << t[0];
            EXPECT_EQ(ng.shear, nr.shear);
            EXPECT_EQ(ng.tension, nr.tension);
            const double tol = 1e-12 * (std::max(Norm(t.data()), Norm(ref)) + 1e-300);
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], ref[i], tol) << "component " << i;
            ++modes[static_cast<int>(mr)];
        }
    }
    // The table must exercise all three outcomes.
    EXPECT_GT(modes[0], 100);
    EXPECT_GT(modes[1], 100);
    EXPECT_GT(modes[2], 100);
}

TEST(PrincipalPaths, NanLeavesTheSplitOutputsAlone) {
    const double t[6] = {1, 2, 3, 0, std::nan(""), 0};
    double v[3] = {-7, -7, -7}, d[9];
    std::fill(d, d + 9, 9.0);
    Cal_Principal_Values(t, v);
    Cal_Principal_Directions(t, d);
    EXPECT_EQ(v[0], -7);
    EXPECT_EQ(v[2], -7);
    EXPECT_EQ(d[4], 9);
}

}  // namespace
