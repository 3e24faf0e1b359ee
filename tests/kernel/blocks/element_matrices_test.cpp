/*
 * Checks element stiffness, mass, strain and stress routines against properties that hold for any
 * correct element, plus a few entries known in closed form. Stiffness matrices are tested for
 * symmetry, for the number of zero eigenvalues, for zero force under rigid motion, and for the
 * energy of a linear displacement field, which must equal volume times energy density. Mass
 * matrices are tested by their entries on simple shapes and by their sums. The helpers build the
 * shapes, rigid modes and linear field, and the matrices are flat and row-major.
 */
#include "kernel/blocks/element_matrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kernel/core/eigen.h"

namespace {

using Matrix = std::vector<double>;

// With these values both Lame constants are 0.4 E = 1.2e10, which makes expected stresses easy to
// work out by hand.
constexpr double kE = 3.0e10, kNu = 0.25;

// Eigenvalues (ascending) of a symmetric flat n x n matrix.
std::vector<double> Eigenvalues(const Matrix& k, int n) {
    // The reduction works in place, so it gets a copy. The QL step then leaves the eigenvalues in
    // b, and a return of 1 means it converged.
    Matrix q = k;
    std::vector<double> b(n), c(n);
    Householder_Tridiagonalize(n, q.data(), b.data(), c.data());
    EXPECT_EQ(Tridiagonal_QL_Eigen(n, b.data(), c.data(), q.data(), 1e-15, 100), 1);
    return b;
}

// Number of eigenvalues of magnitude below 1e-10 times the largest; the others must be positive.
int ZeroEnergyModes(const Matrix& k, int n) {
    const std::vector<double> values = Eigenvalues(k, n);
    // Relies on the ascending order: the last value is the largest.
    const double largest = values.back();
    int zeros = 0;
    for (double v : values) {
        // Zero modes come out as rounding noise of either sign, hence the magnitude and the
        // relative limit. A clearly negative eigenvalue lands in the other branch and fails.
        if (std::fabs(v) < 1e-10 * largest)
            ++zeros;
        else
            EXPECT_GT(v, 0.0);
    }
    return zeros;
}

void ExpectSymmetric(const Matrix& k, int n) {
    double scale = 0;
    for (double v : k) scale = std::max(scale, std::fabs(v));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) EXPECT_NEAR(k[i * n + j], k[j * n + i], 1e-13 * scale);
}

// Computes u.K.u, twice the strain energy. The size comes from u, so k must be u.size() squared.
double QuadraticForm(const Matrix& k, const std::vector<double>& u) {
    const int n = static_cast<int>(u.size());
    double s = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) s += u[i] * k[i * n + j] * u[j];
    return s;
}

// Node displacements u = H x of a linear field and its strain energy density times 2 (e.D.e with
// engineering shear), from the isotropic stress.
struct LinearField {
    // H[a][b] is the derivative of displacement a along coordinate b.
    double H[3][3];
    std::vector<double> At(const double* coords, int nodes) const {
        std::vector<double> u(3 * nodes);
        for (int i = 0; i < nodes; ++i)
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) u[3 * i + a] += H[a][b] * coords[3 * i + b];
        return u;
    }
    double TwiceEnergyDensity() const {
        // Order is xx, yy, zz, xy, yz, zx. Shear is the full sum H01 + H10, so the plain product
        // with stress below counts each shear term once. For kField the strain is {10, -5, 8, 3,
        // 5, 4} * 1e-4 and the result is 1.2e10 * 5.97e-6 = 71640.
        const double e[6] = {H[0][0],           H[1][1],           H[2][2],
                             H[0][1] + H[1][0], H[1][2] + H[2][1], H[2][0] + H[0][2]};
        double s[6];
        Iso_Elastic_Stress_From_Strain(e, kE, kNu, s);
        double w = 0;
        for (int i = 0; i < 6; ++i) w += e[i] * s[i];
        return w;
    }
};

// H is not symmetric, so the field also contains a rotation, which must add no energy.
const LinearField kField = {{{1e-3, 4e-4, -2e-4}, {-1e-4, -5e-4, 3e-4}, {6e-4, 2e-4, 8e-4}}};

// Rigid motions: three translations and three infinitesimal rotations.
std::vector<std::vector<double>> RigidModes(const double* coords, int nodes) {
    std::vector<std::vector<double>> modes;
    for (int a = 0; a < 3; ++a) {
        std::vector<double> u(3 * nodes, 0.0);
        for (int i = 0; i < nodes; ++i) u[3 * i + a] = 1.0;
        modes.push_back(u);
    }
    for (int a = 0; a < 3; ++a) {
        // w is a unit vector along axis a and the displacement is w cross x. For a = 2 that gives
        // (-y, x, 0).
        const double w[3] = {a == 0 ? 1.0 : 0.0, a == 1 ? 1.0 : 0.0, a == 2 ? 1.0 : 0.0};
        std::vector<double> u(3 * nodes);
        for (int i = 0; i < nodes; ++i) {
            const double* x = coords + 3 * i;
            u[3 * i] = w[1] * x[2] - w[2] * x[1];
            u[3 * i + 1] = w[2] * x[0] - w[0] * x[2];
            u[3 * i + 2] = w[0] * x[1] - w[1] * x[0];
        }
        modes.push_back(u);
    }
    return modes;
}

// Each row of K times a rigid motion must vanish, which checks the zero modes themselves and not
// just their number.
void ExpectRigidModesFree(const Matrix& k, const double* coords, int nodes) {
    const int n = 3 * nodes;
    double scale = 0;
    for (double v : k) scale = std::max(scale, std::fabs(v));
    for (const auto& u : RigidModes(coords, nodes))
        for (int i = 0; i < n; ++i) {
            double f = 0;
            for (int j = 0; j < n; ++j) f += k[i * n + j] * u[j];
            EXPECT_NEAR(f, 0.0, 1e-12 * scale);
        }
}

// Hexahedron nodes in the natural order of the element routines, mapped x <- xi, y <- eta, z <- zeta.
const double kNatural[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1},
                               {-1, 1, -1},  {1, 1, -1},  {1, 1, 1},  {-1, 1, 1}};

std::vector<double> BoxHex(double a, double b, double c) {
    std::vector<double> x(24);
    for (int i = 0; i < 8; ++i) {
        // Maps -1..1 to 0..a, so node 0 sits at the origin and node 6 at (a, b, c).
        x[3 * i] = a * (kNatural[i][0] + 1) / 2;
        x[3 * i + 1] = b * (kNatural[i][1] + 1) / 2;
        x[3 * i + 2] = c * (kNatural[i][2] + 1) / 2;
    }
    return x;
}

// A frustum: square 2 x 2 at y = 0, square 1 x 1 at y = 1; planar faces, volume 7/3.
std::vector<double> FrustumHex() {
    std::vector<double> x(24);
    for (int i = 0; i < 8; ++i) {
        // Half the side length, shrinking from 1 to 0.5. At height y the section is (2 - y)
        // squared, and its integral over 0..1 is (8 - 1) / 3.
        const double half = kNatural[i][1] < 0 ? 1.0 : 0.5;
        x[3 * i] = half * kNatural[i][0];
        x[3 * i + 1] = (kNatural[i][1] + 1) / 2;
        x[3 * i + 2] = half * kNatural[i][2];
    }
    return x;
}

}  // namespace

TEST(Tri3Stiffness, DocumentedEntriesAndRowSums) {
    const double P0[3] = {0, 0, 0}, P1[3] = {1, 0, 0}, P2[3] = {0, 1, 0};
    Matrix k(36);
    // The Tri3 and Tet4 routines take Poisson's ratio before Young's modulus, while the Hex8
    // stiffness takes them the other way round. Both are doubles, so a swap still compiles.
    Tri3_Stiffness_Matrix(k.data(), P0, P1, P2, 0.0, 1.0);
    // Area 0.5, node 0 shape gradient (-1, -1) and shear modulus 0.5 give 0.5 * (1 + 0.5) = 0.75,
    // and 0.5 * 0.5 = 0.25 for the x-y coupling.
    EXPECT_DOUBLE_EQ(k[0], 0.75);
    EXPECT_DOUBLE_EQ(k[1], 0.25);
    for (int r = 0; r < 6; ++r) {
        // Even columns are x and odd ones y; their sums are the forces under a unit translation.
        EXPECT_NEAR(k[r * 6 + 0] + k[r * 6 + 2] + k[r * 6 + 4], 0.0, 1e-15);
        EXPECT_NEAR(k[r * 6 + 1] + k[r * 6 + 3] + k[r * 6 + 5], 0.0, 1e-15);
    }
}

TEST(Tri3Stiffness, PlaneStressEnergyAndRigidModes) {
    const double P0[3] = {0.3, -0.2, 0}, P1[3] = {2.1, 0.4, 0}, P2[3] = {0.9, 1.7, 0};
    Matrix k(36);
    Tri3_Stiffness_Matrix(k.data(), P0, P1, P2, kNu, kE);
    ExpectSymmetric(k, 6);
    // Six unknowns less three in-plane strains leave two translations and one rotation.
    EXPECT_EQ(ZeroEnergyModes(k, 6), 3);

    // u = H x in the plane: energy = A e.D.e with the plane-stress D.
    const double H[2][2] = {{1e-3, 4e-4}, {-2e-4, -6e-4}};
    const double* P[3] = {P0, P1, P2};
    std::vector<double> u(6);
    for (int i = 0; i < 3; ++i)
        for (int a = 0; a < 2; ++a) u[2 * i + a] = H[a][0] * P[i][0] + H[a][1] * P[i][1];
    const double ex = H[0][0], ey = H[1][1], gxy = H[0][1] + H[1][0];
    // Here f = 3.2e10 and the shear term f * (1 - nu) / 2 = 1.2e10, the shear modulus. The density
    // is 34400 and the area 1.53.
    const double f = kE / (1 - kNu * kNu);
    const double density = f * (ex * ex + 2 * kNu * ex * ey + ey * ey) + f * (1 - kNu) / 2 * gxy * gxy;
    const double area =
        0.5 * std::fabs((P1[0] - P0[0]) * (P2[1] - P0[1]) - (P1[1] - P0[1]) * (P2[0] - P0[0]));
    EXPECT_NEAR(QuadraticForm(k, u), area * density, 1e-12 * area * density);
}

TEST(Tet4Stiffness, EnergyRigidModesAndRank) {
    const double x[12] = {0.1, 0.0, -0.2, 1.3, 0.2, 0.1, 0.4, 1.1, 0.0, 0.3, 0.4, 0.9};
    Matrix k(144);
    Tet4_Stiffness_Matrix(k.data(), x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], x[11],
                          kNu, kE);
    const double e2[3] = {x[3] - x[0], x[4] - x[1], x[5] - x[2]},
                 e3[3] = {x[6] - x[0], x[7] - x[1], x[8] - x[2]},
                 e4[3] = {x[9] - x[0], x[10] - x[1], x[11] - x[2]};
    const double volume = (e2[0] * (e3[1] * e4[2] - e3[2] * e4[1]) - e2[1] * (e3[0] * e4[2] - e3[2] * e4[0]) +
                           e2[2] * (e3[0] * e4[1] - e3[1] * e4[0])) /
                          6;
    // The matrix carries the sign of the volume, so a negative one would make the eigenvalue and
    // energy checks below fail. Here it is 1.268 / 6.
    ASSERT_GT(volume, 0.0);
    ExpectSymmetric(k, 12);
    EXPECT_EQ(ZeroEnergyModes(k, 12), 6);
    ExpectRigidModesFree(k, x, 4);
    const double want = volume * kField.TwiceEnergyDensity();
    EXPECT_NEAR(QuadraticForm(k, kField.At(x, 4)), want, 1e-11 * want);
}

TEST(Tet4Stiffness, NegativeNodeOrderFlipsSign) {
    const double x[12] = {0.1, 0.0, -0.2, 1.3, 0.2, 0.1, 0.4, 1.1, 0.0, 0.3, 0.4, 0.9};
    Matrix k(144), swapped(144);
    Tet4_Stiffness_Matrix(k.data(), x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], x[11],
                          kNu, kE);
    Tet4_Stiffness_Matrix(swapped.data(), x[3], x[4], x[5], x[0], x[1], x[2], x[6], x[7], x[8], x[9], x[10],
                          x[11], kNu, kE);
    // Maps a degree of freedom to its place after the swap and is its own inverse: k[0] is
    // compared with entry (3, 3) of the swapped matrix.
    auto original = [](int i) { return i < 3 ? i + 3 : (i < 6 ? i - 3 : i); };  // node 1 <-> node 2
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            EXPECT_NEAR(swapped[original(i) * 12 + original(j)], -k[i * 12 + j], 1e-12 * kE)
                << i << ", " << j;
}

TEST(Hex8Stiffness, CubeHasExactlySixZeroEnergyModes) {
    const std::vector<double> x = BoxHex(1, 1, 1);
    Matrix k(576);
    Hex8_Stiffness_Matrix_Gauss2x2x2(x.data(), kE, kNu, k.data());
    ExpectSymmetric(k, 24);
    // Exactly six also rules out hourglass modes: a one-point rule has rank 6 at most and would
    // leave 18 zero modes out of 24.
    EXPECT_EQ(ZeroEnergyModes(k, 24), 6);
    ExpectRigidModesFree(k, x.data(), 8);
}

TEST(Hex8Stiffness, DistortedHexHasExactlySixZeroEnergyModes) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-0.15, 0.15);
    std::vector<double> x = BoxHex(2, 1, 1.5);
    // The seed is fixed, so runs with the same standard library test the same shape. Each
    // coordinate moves by at most 0.15, against a shortest edge of 1.
    for (double& c : x) c += u(gen);
    Matrix k(576);
    Hex8_Stiffness_Matrix_Gauss2x2x2(x.data(), kE, kNu, k.data());
    ExpectSymmetric(k, 24);
    EXPECT_EQ(ZeroEnergyModes(k, 24), 6);
    ExpectRigidModesFree(k, x.data(), 8);
}

TEST(Hex8Stiffness, LinearFieldEnergyIsExact) {
    struct Shape {
        std::vector<double> x;
        double volume;
    };
    // The box has a constant Jacobian and the frustum a varying one. Strain is constant in both,
    // so two Gauss points per direction integrate the energy exactly.
    const Shape shapes[] = {{BoxHex(2, 0.5, 1.5), 1.5}, {FrustumHex(), 7.0 / 3.0}};
    for (const Shape& s : shapes) {
        Matrix k(576);
        Hex8_Stiffness_Matrix_Gauss2x2x2(s.x.data(), kE, kNu, k.data());
        const double want = s.volume * kField.TwiceEnergyDensity();
        EXPECT_NEAR(QuadraticForm(k, kField.At(s.x.data(), 8)), want, 1e-11 * want);
    }
}

TEST(Hex8Mass, BoxEntriesAndTotalMass) {
    const double a = 2, b = 0.5, c = 1.5, rho = 2500;
    const std::vector<double> x = BoxHex(a, b, c);
    Matrix m(576);
    Hex8_Mass_Matrix_Gauss2x2x2(x.data(), rho, m.data());
    const double mass = rho * a * b * c;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            double factor = 1;
            // Along one direction, the integral of two shape functions is L/3 for nodes at the
            // same end and L/6 otherwise, hence 2 or 1 over 6. With mass 3750 a diagonal entry is
            // 3750 * 8 / 216 = 138.9, and opposite corners give 17.4.
            for (int d = 0; d < 3; ++d) factor *= kNatural[i][d] == kNatural[j][d] ? 2 : 1;
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q)
                    EXPECT_NEAR(m[(3 * i + p) * 24 + 3 * j + q], p == q ? mass * factor / 216 : 0.0,
                                1e-10 * mass);
        }

    // Any hexahedron: each direction's block sums to the mass.
    const std::vector<double> f = FrustumHex();
    // m still holds the box result, so the sums below would also fail if the routine added to its
    // output instead of replacing it.
    Hex8_Mass_Matrix_Gauss2x2x2(f.data(), rho, m.data());
    for (int p = 0; p < 3; ++p) {
        double sum = 0;
        // Shape functions add up to 1 at every point, so the sum over all node pairs is the
        // integral of the density.
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) sum += m[(3 * i + p) * 24 + 3 * j + p];
        EXPECT_NEAR(sum, rho * 7.0 / 3.0, 1e-10 * rho);
    }
}

TEST(Quad4Mass, SquareEntriesAndAreaOfGeneralQuad) {
    const double square[8] = {0, 0, 2, 0, 2, 2, 0, 2};
    Matrix m(16);
    Quad4_Mass_Matrix_Gauss2x2(square, m.data());
    // A node with itself gives 4, with an edge neighbour 2 and with the opposite corner 1, each
    // times area / 36.
    const double pattern[16] = {4, 2, 1, 2, 2, 4, 2, 1, 1, 2, 4, 2, 2, 1, 2, 4};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], 4.0 * pattern[i] / 36, 1e-14);

    const double quad[8] = {0, 0, 4, 0.5, 3.5, 3, 0.5, 2};
    Quad4_Mass_Matrix_Gauss2x2(quad, m.data());
    double sum = 0, area = 0;
    for (double v : m) sum += v;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // The shoelace sum gives twice the area, 15.75 here, and is halved in the check. It is
        // positive because the corners run counterclockwise.
        area += quad[2 * i] * quad[2 * j + 1] - quad[2 * j] * quad[2 * i + 1];
    }
    EXPECT_NEAR(sum, area / 2, 1e-13);
}

TEST(Tet4Strain, LinearFieldGivesSymmetricGradient) {
    const double x[12] = {0.1, 0.0, -0.2, 1.3, 0.2, 0.1, 0.4, 1.1, 0.0, 0.3, 0.4, 0.9};
    std::vector<double> u = kField.At(x, 4);
    for (int i = 0; i < 4; ++i) u[3 * i] += 0.7;  // translation adds no strain
    double e[6];
    Tet4_Strain_From_Displacements(x, u.data(), e);
    const auto& H = kField.H;
    // Shear here is half the engineering value, 1.5e-4 for xy where TwiceEnergyDensity uses 3e-4.
    // Iso_Elastic_Stress_From_Strain expects the engineering value, so these shears must be
    // doubled before being passed to it.
    const double want[6] = {
        H[0][0], H[1][1], H[2][2], (H[0][1] + H[1][0]) / 2, (H[1][2] + H[2][1]) / 2, (H[2][0] + H[0][2]) / 2};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(e[i], want[i], 1e-15) << i;
}

TEST(IsoElasticStress, UniaxialStressAndShear) {
    const double sigma = 5e6;
    // Sideways contraction of nu * sigma / E is what leaves the two lateral stresses at zero. The
    // shears are added at once to show that they do not affect the normal stresses.
    const double e[6] = {sigma / kE, -kNu * sigma / kE, -kNu * sigma / kE, 2e-4, -1e-4, 3e-4};
    double s[6];
    Iso_Elastic_Stress_From_Strain(e, kE, kNu, s);
    EXPECT_NEAR(s[0], sigma, 1e-6);
    EXPECT_NEAR(s[1], 0, 1e-6);
    EXPECT_NEAR(s[2], 0, 1e-6);
    const double G = kE / (2 * (1 + kNu));
    // Engineering shear times G with no factor of 2: 1.2e10 * 2e-4 = 2.4e6.
    EXPECT_NEAR(s[3], G * 2e-4, 1e-6);
    EXPECT_NEAR(s[4], -G * 1e-4, 1e-6);
    EXPECT_NEAR(s[5], G * 3e-4, 1e-6);
}
