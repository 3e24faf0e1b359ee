// The values-first principal-stress path and the Mohr-Coulomb return built on it against
// references written here: a cyclic Jacobi eigen solver, and the return derived from its
// definition (a plastic corrector along the flow direction, scaled so that the yield function
// vanishes, with the shear-tension split by the bisector at the corner of the two surfaces).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kernel/blocks/stress_update.h"

namespace {

using namespace stress;

void To_Matrix(const double t[6], double a[3][3]) {
    a[0][0] = t[XX];
    a[1][1] = t[YY];
    a[2][2] = t[ZZ];
    a[0][1] = a[1][0] = t[XY];
    a[1][2] = a[2][1] = t[YZ];
    a[0][2] = a[2][0] = t[XZ];
}

// Ascending eigenvalues of the symmetric tensor and unit eigenvectors (row i belongs to value
// i), by cyclic Jacobi rotations.
void Jacobi_Principal(const double t[6], double values[3], double dirs[9]) {
    double a[3][3], v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    To_Matrix(t, a);
    for (int sweep = 0; sweep < 100; ++sweep) {
        const double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        if (off == 0.0) break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0.0) continue;
                // The rotation in the (p, q) plane that zeroes a[p][q].
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double tn =
                    (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(tn * tn + 1.0), s = tn * c;
                for (int k = 0; k < 3; ++k) {  // columns p and q
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {  // rows p and q
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int i, int j) { return a[i][i] < a[j][j]; });
    for (int i = 0; i < 3; ++i) {
        values[i] = a[order[i]][order[i]];
        for (int k = 0; k < 3; ++k) dirs[3 * i + k] = v[k][order[i]];
    }
}

// sum_i values[i] d_i d_i^T
void From_Principal(const double values[3], const double dirs[9], double t[6]) {
    double a[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) a[r][c] += values[i] * dirs[3 * i + r] * dirs[3 * i + c];
    t[XX] = a[0][0];
    t[YY] = a[1][1];
    t[ZZ] = a[2][2];
    t[XY] = a[0][1];
    t[YZ] = a[1][2];
    t[XZ] = a[0][2];
}

// The Mohr-Coulomb law in principal stresses s (ascending, compression negative): shear yield
// f_s = s_min - N_phi s_max + 2 c sqrt(N_phi) < 0, tension yield f_t = s_max - T > 0, flow
// potentials g_s = s_min - N_psi s_max and g_t = s_max, isotropic elasticity.
struct Law {
    double K, G, c, phiDeg, psiDeg, tension;
    double N(double deg) const {
        const double s = std::sin(deg * kDegToRad);
        return (1.0 + s) / (1.0 - s);
    }
    double T() const { return std::min(tension, c / std::tan(phiDeg * kDegToRad)); }
    double Fs(const double s[3]) const { return s[0] - N(phiDeg) * s[2] + 2.0 * c * std::sqrt(N(phiDeg)); }
    double Ft(const double s[3]) const { return s[2] - T(); }
    // The plastic corrector s - lambda D n with lambda such that f(s - lambda D n) = 0; f is
    // affine in s, so one secant step from s to s - D n is exact.
    template <class F>
    void Correct(const F& f, const double n[3], double s[3]) const {
        const double a1 = K + 4.0 * G / 3.0, a2 = K - 2.0 * G / 3.0;
        double dn[3];
        for (int i = 0; i < 3; ++i) dn[i] = 0.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) dn[i] += (i == j ? a1 : a2) * n[j];
        double moved[3];
        for (int i = 0; i < 3; ++i) moved[i] = s[i] - dn[i];
        const double f0 = f(s), lambda = f0 / (f0 - f(moved));
        for (int i = 0; i < 3; ++i) s[i] -= lambda * dn[i];
    }
    // Shear or tension for a failing point, in the (s_max, s_min) plane: at the corner where the
    // shear line meets the cut-off, the bisector of the angle between the two lines continued
    // beyond the corner splits the points that violate both; those on the side of the shear
    // line's continuation (beyond which only the cut-off is violated) go to tension.
    bool Tension_Side(const double s[3]) const { return Split(s) >= 0.0; }
    // The distance of the point from the bisector, positive on the tension side.
    double Split(const double s[3]) const {
        const double nPhi = N(phiDeg);
        const double corner[2] = {T(), nPhi * T() - 2.0 * c * std::sqrt(nPhi)};
        const double len = std::sqrt(1.0 + nPhi * nPhi);
        const double alongShear[2] = {1.0 / len, nPhi / len}, alongCut[2] = {0.0, -1.0};
        double b[2] = {alongShear[0] + alongCut[0], alongShear[1] + alongCut[1]};
        const double bLen = std::hypot(b[0], b[1]);
        b[0] /= bLen;
        b[1] /= bLen;
        const double r[2] = {s[2] - corner[0], s[0] - corner[1]};
        auto cross = [](const double* u, const double* w) { return u[0] * w[1] - u[1] * w[0]; };
        return cross(alongShear, b) > 0.0 ? cross(r, b) : -cross(r, b);
    }
};

// The reference return: the mode and the returned principal values of the stress t.
YieldMode Reference_Return(const Law& law, const double t[6], double s[3], double dirs[9]) {
    Jacobi_Principal(t, s, dirs);
    if (law.Fs(s) >= 0.0 && law.Ft(s) <= 0.0) return YieldMode::Elastic;
    if (law.Tension_Side(s)) {
        const double n[3] = {0.0, 0.0, 1.0};
        law.Correct([&](const double* x) { return law.Ft(x); }, n, s);
        return YieldMode::Tension;
    }
    const double n[3] = {1.0, 0.0, -law.N(law.psiDeg)};
    law.Correct([&](const double* x) { return law.Fs(x); }, n, s);
    return YieldMode::Shear;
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

// The smallest distance between two of the ascending values.
double Smallest_Gap(const double v[3]) {
    return std::min(v[1] - v[0], v[2] - v[1]);
}

// The solver under test stops once the off-diagonal entries are below 1e-6 of the diagonal
// scale: what it may leave, which bounds the residual of its eigen equations. The values are
// off by at most that much, and by its square over the gap where the gap is larger.
double Solver_Slack(const double t[6]) {
    return 2e-6 * Norm(t);
}
double Value_Slack(const double t[6], const double v[3]) {
    const double delta = Solver_Slack(t), gap = Smallest_Gap(v);
    return 1e-12 * Norm(t) + (gap > delta ? delta * delta / gap : delta);
}

// v and d are principal values and directions of t: the values those of the reference, the
// directions orthonormal eigenvectors, and those of well-separated values the reference's up
// to sign (directions of repeated values are any basis of their plane).
void Expect_Principal(const double t[6], const double v[3], const double d[9], const char* path) {
    double rv[3], rd[9], a[3][3];
    Jacobi_Principal(t, rv, rd);
    To_Matrix(t, a);
    const double norm = Norm(t) + 1e-300, delta = Solver_Slack(t), gap = Smallest_Gap(rv);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[i], rv[i], Value_Slack(t, rv))
            << path << " value " << i << " of " << t[0] << " " << t[3];
        const double* di = d + 3 * i;
        for (int j = 0; j < 3; ++j) {
            const double* dj = d + 3 * j;
            EXPECT_NEAR(di[0] * dj[0] + di[1] * dj[1] + di[2] * dj[2], i == j ? 1.0 : 0.0, 1e-12)
                << path << " directions " << i << " and " << j;
        }
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(a[r][0] * di[0] + a[r][1] * di[1] + a[r][2] * di[2], v[i] * di[r],
                        1e-11 * norm + delta)
                << path << " eigen equation of direction " << i;
        if (gap > 1e-3 * norm) {
            // The angle to the reference is at most delta / gap; |cos| falls short of 1 by its square.
            const double* ri = rd + 3 * i;
            EXPECT_NEAR(std::fabs(di[0] * ri[0] + di[1] * ri[1] + di[2] * ri[2]), 1.0,
                        1e-12 + (delta / gap) * (delta / gap))
                << path << " direction " << i;
        }
    }
}

TEST(PrincipalPaths, ValuesAndDirectionsMatchAJacobiReference) {
    int separated = 0;
    for (const auto& t : Stress_Table()) {
        double v[3] = {}, d[9] = {}, vo[3] = {}, dO[9] = {};
        Cal_Principal_Stress(t.data(), v, d);
        Cal_Principal_Values(t.data(), vo);
        Cal_Principal_Directions(t.data(), dO);
        Expect_Principal(t.data(), v, d, "values and directions");
        Expect_Principal(t.data(), vo, dO, "split");
        separated += Smallest_Gap(v) > 1e-3 * Norm(t.data());
    }
    EXPECT_GT(separated, 500) << "most of the table pins the directions";
}

TEST(PrincipalPaths, JacobiReferenceReproducesKnownTensors) {
    // Eigenvalues 1, 3, 5 (the xy block has 1 and 3), and a tensor rotated from known values.
    double v[3], d[9];
    const double known[6] = {2, 2, 5, 1, 0, 0};
    Jacobi_Principal(known, v, d);
    EXPECT_NEAR(v[0], 1.0, 1e-14);
    EXPECT_NEAR(v[1], 3.0, 1e-14);
    EXPECT_NEAR(v[2], 5.0, 1e-14);
    EXPECT_NEAR(std::fabs(d[8]), 1.0, 1e-14);
    const double rot[9] = {0.36, 0.48, -0.8, -0.8, 0.6, 0.0, 0.48, 0.64, 0.6};
    const double local[6] = {-7e6, 2e6, -3e5, 0, 0, 0};
    double t[6];
    Rotate_Stress_From_Frame(rot, local, t);
    Jacobi_Principal(t, v, d);
    EXPECT_NEAR(v[0], -7e6, 1e-8);
    EXPECT_NEAR(v[1], -3e5, 1e-8);
    EXPECT_NEAR(v[2], 2e6, 1e-8);
}

TEST(PrincipalPaths, MohrCoulombReturnMatchesItsDefinition) {
    struct Case {
        double c, phi, psi, T;
    };
    const Case cases[] = {
        {1e6, 30, 0, 1e5}, {1e6, 30, 10, 5e5}, {3e6, 45, 45, 1e6},
        {1e5, 20, 5, 0},   {0, 35, 0, 0},      {5e6, 10, 2, 1e7},
    };
    const double K = 5e9, G = 3e9;
    int modes[3] = {0, 0, 0};
    for (const Case& c : cases) {
        const Law law{K, G, c.c, c.phi, c.psi, c.T};
        const MohrCoulombParams p = Mohr_Coulomb_Params(K, G, c.c, c.phi, c.psi, c.T);
        // Points just inside and just outside the shear line and the cut-off, in a rotated frame.
        auto table = Stress_Table();
        const double nPhi = law.N(c.phi), T = law.T();
        const double rot[9] = {0.36, 0.48, -0.8, -0.8, 0.6, 0.0, 0.48, 0.64, 0.6};
        for (double rel : {-1e-3, -1e-5, -1e-8, -1e-12, 0.0, 1e-12, 1e-8, 1e-5, 1e-3}) {
            for (double s3 : {-2e6, -1e5, 0.5 * T}) {
                const double s1 = (s3 * nPhi - 2 * c.c * std::sqrt(nPhi)) * (1 + rel);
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
            double s[3], dirs[9], got[6];
            const YieldMode mr = Reference_Return(law, t.data(), s, dirs);
            std::copy(t.begin(), t.end(), got);
            FailCounters counters;
            const YieldMode mg = Mohr_Coulomb_Return(p, got, counters);
            const std::string where = "c=" + std::to_string(c.c) + " phi=" + std::to_string(c.phi) +
                                      " stress xx=" + std::to_string(t[0]) + " xy=" + std::to_string(t[3]);
            EXPECT_EQ(counters.shear, mg == YieldMode::Shear ? 1 : 0) << where;
            EXPECT_EQ(counters.tension, mg == YieldMode::Tension ? 1 : 0) << where;
            ++modes[static_cast<int>(mr)];
            // Within rounding of a yield surface or of the split either outcome is right, and
            // both return to nearly the same stress.
            double trial[3], unused[9];
            Jacobi_Principal(t.data(), trial, unused);
            const double scale = Norm(t.data()) + c.c + T + 1e-300,
                         slack = 10.0 * Value_Slack(t.data(), trial);
            const bool onEdge = std::fabs(law.Fs(trial)) <= 1e-11 * scale + slack ||
                                std::fabs(law.Ft(trial)) <= 1e-11 * scale + slack ||
                                std::fabs(law.Split(trial)) <= 1e-11 * scale + slack;
            if (!onEdge) {
                ASSERT_EQ(mg, mr) << where;
            }
            if (mg == YieldMode::Elastic) {
                for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], t[i]) << where << " elastic: untouched";
                continue;
            }
            // The returned stress has the returned principal values...
            const double tol = (onEdge ? 1e-10 : 1e-12) * scale + slack;
            double sorted[3] = {s[0], s[1], s[2]}, gv[3], gd[9];
            std::sort(sorted, sorted + 3);
            Jacobi_Principal(got, gv, gd);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(gv[i], sorted[i], tol) << where << " value " << i;
            // ...on the principal directions of the trial stress: it commutes with the trial
            // stress up to the residual the solver leaves in the directions it returns along.
            double a[3][3], b[3][3];
            To_Matrix(t.data(), a);
            To_Matrix(got, b);
            const double commutatorTol =
                (1e-12 * Norm(t.data()) + 20.0 * Solver_Slack(t.data())) * (Norm(got) + tol);
            for (int r = 0; r < 3; ++r)
                for (int q = 0; q < 3; ++q) {
                    double ab = 0.0, ba = 0.0;
                    for (int k = 0; k < 3; ++k) {
                        ab += a[r][k] * b[k][q];
                        ba += b[r][k] * a[k][q];
                    }
                    EXPECT_NEAR(ab, ba, commutatorTol) << where << " coaxial " << r << q;
                }
            // Where the trial values are well apart the directions are fixed, and so is the tensor.
            const double gap = Smallest_Gap(trial);
            if (gap > 1e-3 * Norm(t.data())) {
                double ref[6];
                From_Principal(s, dirs, ref);
                const double angle = Solver_Slack(t.data()) / gap;
                for (int i = 0; i < 6; ++i)
                    EXPECT_NEAR(got[i], ref[i], tol + 6.0 * angle * (Norm(got) + Norm(ref)))
                        << where << " component " << i;
            }
        }
    }
    // The table must exercise all three outcomes.
    EXPECT_GT(modes[static_cast<int>(YieldMode::Elastic)], 100);
    EXPECT_GT(modes[static_cast<int>(YieldMode::Tension)], 100);
    EXPECT_GT(modes[static_cast<int>(YieldMode::Shear)], 100);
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
