// Constitutive laws of the block elements: the isotropic elastic steps, the Mohr-Coulomb,
// strain-rate Mohr-Coulomb, Drucker-Prager and ubiquitous-joint returns, failure counting,
// softening, moduli degradation, hourglass damping, principal stresses and frame rotations.
//
// Each law is a plain function of its inputs and of the history it is handed; none of them
// allocates, locks or reads process-wide state, so they run on any OpenMP worker and are
// tested alone. The element-level entry points that fill these inputs from a BlockElement
// and the current settings are declared in element_forces.h.
//
// Tensors are six doubles xx, yy, zz, xy, yz, xz; tension and extension positive; shear
// strains are tensor components. A displacement-gradient increment L is nine doubles,
// row-major, L[3a+b] = d(du_a)/dx_b.
#pragma once

#include <algorithm>
#include <cmath>

namespace stress {
inline constexpr int XX = 0, YY = 1, ZZ = 2, XY = 3, YZ = 4, XZ = 5;
inline constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}  // namespace stress

// Failures met at the stress points of one element in one cycle.
struct FailCounters {
    int shear = 0;
    int tension = 0;
};

// Outcome of one plastic return.
enum class YieldMode : int { Elastic = 0, Tension = 1, Shear = 2 };

// ---- elastic steps ----------------------------------------------------------------------

// Bulk modulus of the elastic steps: K, or K / max(1 + ev, 0.001) when the nonlinear bulk
// switch is 1 and the volumetric strain ev of the given strain is negative.
inline double Effective_Bulk_Modulus(double bulk, const double strain[6], int bulkNonlinear) {
    if (bulkNonlinear != 1) return bulk;
    const double ev = strain[stress::XX] + strain[stress::YY] + strain[stress::ZZ];
    if (ev < 0.0) return bulk / std::max(1.0 + ev, 0.001);
    return bulk;
}

// x, which the compiler may not contract with its neighbours into fused multiply-adds; compilers
// without the barrier (clang, which builds the fuzz targets) form x as they would anyway.
#if defined(__has_builtin)
#if __has_builtin(__builtin_assoc_barrier)
#define KELMOR_ASSOC_BARRIER(x) __builtin_assoc_barrier(x)
#endif
#endif
#ifndef KELMOR_ASSOC_BARRIER
#define KELMOR_ASSOC_BARRIER(x) (x)
#endif

// A product of the elastic step P(x): as the calling build contracts it into fused multiply-adds
// (Contract), or kept apart as the laws' out-of-line step, built for the baseline instruction
// set, forms it.
#define KELMOR_STEP_PRODUCT(x) (Contract ? (x) : KELMOR_ASSOC_BARRIER(x))

// Stress increment d of the incremental Hooke step with the rotation terms of the spins of L on
// the stress s before the step, for moduli already formed: G2 = 2G, lambda = K - 2G/3. T is a
// double, or four lanes of four stress points (each lane rounds as the double would). !Spin
// leaves the rotation terms out: for a symmetric L (the objective form's) they add zeros.
template <typename T, bool Contract = true, bool Spin = true>
[[gnu::always_inline]] inline void Hooke_Rotation_Increment(const T L[9], const T de[6], const T s[6],
                                                            const T& lambda, const T& G2, T d[6]) {
    using namespace stress;
#define P KELMOR_STEP_PRODUCT
    const T dev = de[XX] + de[YY] + de[ZZ];

    d[XX] = P(G2 * de[XX]) + P(lambda * dev);
    d[YY] = P(G2 * de[YY]) + P(lambda * dev);
    d[ZZ] = P(G2 * de[ZZ]) + P(lambda * dev);
    d[XY] = P(G2 * de[XY]);
    d[YZ] = P(G2 * de[YZ]);
    d[XZ] = P(G2 * de[XZ]);
    if constexpr (!Spin) return;

    // Rotation of the stress before the step by the spin increments.
    const T wxy = 0.5 * (L[1] - L[3]);
    const T wxz = 0.5 * (L[2] - L[6]);
    const T wyz = 0.5 * (L[5] - L[7]);
    const T sxx = s[XX], syy = s[YY], szz = s[ZZ];
    const T sxy = s[XY], syz = s[YZ], sxz = s[XZ];
    d[XX] += P(2.0 * (P(wxy * sxy) + P(wxz * sxz)));
    d[YY] += P(2.0 * (P(wyz * syz) - P(wxy * sxy)));
    d[ZZ] -= P(2.0 * (P(wxz * sxz) + P(wyz * syz)));
    d[XY] += P(wxy * (syy - sxx)) + P(wxz * syz) + P(wyz * sxz);
    d[YZ] += P(wyz * (szz - syy)) - P(wxy * sxz) - P(wxz * sxy);
    d[XZ] += P(wxz * (szz - sxx)) + P(wxy * syz) - P(wyz * sxy);
#undef P
}

// The incremental Hooke step (see Hooke_Rotation_Increment): writes the stress increment to
// dsig; strain += de; stress += dsig. Inline: it is the inner step of every sub-cell of the
// element force pass.
template <bool Contract = true, bool Spin = true>
[[gnu::always_inline]] inline void Hooke_Rotation_Step(const double L[9], const double de[6], double dsig[6],
                                                       double strain[6], double stress[6], double lambda,
                                                       double G2) {
    double d[6];
    Hooke_Rotation_Increment<double, Contract, Spin>(L, de, stress, lambda, G2, d);
#pragma GCC unroll 6
    for (int i = 0; i < 6; ++i) {
        dsig[i] = d[i];
        strain[i] += KELMOR_STEP_PRODUCT(de[i]);
        stress[i] += d[i];
    }
}

// The same step with the moduli of K (see Effective_Bulk_Modulus) and G.
[[gnu::always_inline]] inline void Elastic_Increment_Law(const double L[9], const double de[6],
                                                         double dsig[6], double strain[6], double stress[6],
                                                         double bulk, double shear, int bulkNonlinear) {
    const double K = Effective_Bulk_Modulus(bulk, strain, bulkNonlinear);
    const double G2 = 2.0 * shear;
    Hooke_Rotation_Step(L, de, dsig, strain, stress, K - G2 / 3.0, G2);
}

// A stress turned by the rotation Q (row-major): Q S Q^T, the upper triangle of (Q S) Q^T in 45
// products. T is a double or four lanes; no product is fused into a sum, so that every build and
// every lane rounds alike.
template <typename T>
[[gnu::always_inline]] inline void Turn_Stress_By(const T Q[9], T stress[6]) {
    using namespace stress;
#define B KELMOR_ASSOC_BARRIER
    const T S[9] = {stress[XX], stress[XY], stress[XZ], stress[XY], stress[YY],
                    stress[YZ], stress[XZ], stress[YZ], stress[ZZ]};
    T QS[9];
#pragma GCC unroll 3
    for (int a = 0; a < 3; ++a)
#pragma GCC unroll 3
        for (int b = 0; b < 3; ++b)
            QS[3 * a + b] = B(Q[3 * a] * S[b]) + B(Q[3 * a + 1] * S[3 + b]) + B(Q[3 * a + 2] * S[6 + b]);
    // Component i of the stress is row rows[i] of Q S times row cols[i] of Q.
    constexpr int rows[6] = {0, 1, 2, 0, 1, 0}, cols[6] = {0, 1, 2, 1, 2, 2};
#pragma GCC unroll 6
    for (int i = 0; i < 6; ++i) {
        const int a = rows[i], b = cols[i];
        stress[i] =
            B(QS[3 * a] * Q[3 * b]) + B(QS[3 * a + 1] * Q[3 * b + 1]) + B(QS[3 * a + 2] * Q[3 * b + 2]);
    }
#undef B
}

// Turn_Stress_By for one stress.
[[gnu::always_inline]] inline void Turn_Stress(const double Q[9], double stress[6]) {
    Turn_Stress_By<double>(Q, stress);
}

// The terms of the objective form of the incremental step under large displacements (the
// half-step rotation of Hughes and Winget) for L, the gradient of the displacement increment over
// the current coordinates. Over the configuration halfway through the increment the gradient is
// M = L (I - L / 2)^-1 (exact for a gradient constant over the stress point), formed by the
// adjugate of I - L / 2 over its determinant det. sym receives the symmetric part of M (xx, yy,
// zz, xy, yz, xz). The rotation of the increment is the Cayley transform Q = (I - H)^-1 (I + H) of
// H = W / 2, W the skew part of M: of angle 2 atan|h| about the axial vector h of H; `half`
// receives its half, the transform I + 2 (G + G^2) / (1 + |g|^2) of g = h / (1 + sqrt(1 + |h|^2)),
// orthogonal to rounding, with half * half = Q. T is a double or four lanes (root(x, out) takes
// square roots lane by lane), rounding alike (Turn_Stress_By); a lane whose determinant fails
// Objective_Det_Ok holds no usable terms.
template <typename T, typename Root>
[[gnu::always_inline]] inline void Objective_Terms(const T L[9], Root root, T sym[6], T half[9], T& det) {
#define B KELMOR_ASSOC_BARRIER
    T A[9];
#pragma GCC unroll 9
    for (int i = 0; i < 9; ++i) A[i] = B(-0.5 * L[i]);
    A[0] += 1.0, A[4] += 1.0, A[8] += 1.0;
    const T adj[9] = {
        B(A[4] * A[8]) - B(A[5] * A[7]), B(A[2] * A[7]) - B(A[1] * A[8]), B(A[1] * A[5]) - B(A[2] * A[4]),
        B(A[5] * A[6]) - B(A[3] * A[8]), B(A[0] * A[8]) - B(A[2] * A[6]), B(A[2] * A[3]) - B(A[0] * A[5]),
        B(A[3] * A[7]) - B(A[4] * A[6]), B(A[1] * A[6]) - B(A[0] * A[7]), B(A[0] * A[4]) - B(A[1] * A[3])};
    det = B(A[0] * adj[0]) + B(A[1] * adj[3]) + B(A[2] * adj[6]);
    const T rdet = 1.0 / det;
    T M[9];
#pragma GCC unroll 3
    for (int a = 0; a < 3; ++a)
#pragma GCC unroll 3
        for (int b = 0; b < 3; ++b)
            M[3 * a + b] = B(
                (B(L[3 * a] * adj[b]) + B(L[3 * a + 1] * adj[3 + b]) + B(L[3 * a + 2] * adj[6 + b])) * rdet);
    sym[0] = M[0], sym[1] = M[4], sym[2] = M[8];
    sym[3] = B(0.5 * (M[1] + M[3])), sym[4] = B(0.5 * (M[5] + M[7])), sym[5] = B(0.5 * (M[2] + M[6]));
    // h = (x, y, z) for H's entries xy, xz, yz; then g.
    T x = B(0.25 * (M[1] - M[3])), y = B(0.25 * (M[2] - M[6])), z = B(0.25 * (M[5] - M[7]));
    T r;
    root(1.0 + (B(x * x) + B(y * y) + B(z * z)), r);
    const T shrink = 1.0 / (1.0 + r);
    x = B(x * shrink), y = B(y * shrink), z = B(z * shrink);
    const T xx = B(x * x), yy = B(y * y), zz = B(z * z);
    const T k = 2.0 / (1.0 + (xx + yy + zz));
    const T yz = B(y * z), xz = B(x * z), xy = B(x * y);
    half[0] = 1.0 - B(k * (xx + yy)), half[4] = 1.0 - B(k * (xx + zz)), half[8] = 1.0 - B(k * (yy + zz));
    half[1] = B(k * (x - yz)), half[3] = B(k * (-x - yz));
    half[2] = B(k * (y + xz)), half[6] = B(k * (xz - y));
    half[5] = B(k * (z - xy)), half[7] = B(k * (-z - xy));
#undef B
}

// Whether a determinant of Objective_Terms admits its terms.
[[gnu::always_inline]] inline bool Objective_Det_Ok(double det) {
    return std::fabs(det) > 1e-12 && std::isfinite(det);
}

// The objective form for one stress point, before its law: the stress is turned by `half` of
// Objective_Terms and L becomes the symmetric part of M, whose strain is that of the halfway
// configuration and whose spins are zero, so that the law adds its increment in the halfway
// configuration and its own first-order rotation terms add nothing (the Hooke step may leave
// them out); Turn_Stress(half, ...) after the law turns the result the rest of the way. A rigid
// rotation of the nodes then gives zero strain and turns the stress exactly by Q, keeping its
// invariants. False, with L and the stress as they were and `half` the identity, when I - L / 2
// is singular.
[[gnu::always_inline]] inline bool Objective_Turn(double L[9], double stress[6], double half[9]) {
    double sym[6], det;
    Objective_Terms<double>(
        L, [](double v, double& out) { out = std::sqrt(v); }, sym, half, det);
    if (!Objective_Det_Ok(det)) {
#pragma GCC unroll 9
        for (int i = 0; i < 9; ++i) half[i] = i % 4 == 0 ? 1.0 : 0.0;
        return false;
    }
    Turn_Stress_By<double>(half, stress);
    L[0] = sym[0], L[4] = sym[1], L[8] = sym[2];
    L[1] = L[3] = sym[3], L[5] = L[7] = sym[4], L[2] = L[6] = sym[5];
    return true;
}

// Secant step: strain += de; stress = Hooke(strain). dsig receives the change of stress.
void Elastic_Secant_Law(const double de[6], double dsig[6], double strain[6], double stress[6], double bulk,
                        double shear, int bulkNonlinear);

// ---- principal stresses and frames -------------------------------------------------------

// Principal values (min, mid, max) and the matching unit directions, direction i in
// dirs[3i..3i+2]. A NaN component (tested in single precision) returns at once and leaves
// both outputs as the caller set them.
void Cal_Principal_Stress(const double tensor[6], double values[3], double dirs[9]);

// The values alone and the directions alone of Cal_Principal_Stress, bit for bit the same as its
// outputs (the values skip the eigenvector work). Same NaN rule; only the values print a QL failure.
void Cal_Principal_Values(const double tensor[6], double values[3]);
void Cal_Principal_Directions(const double tensor[6], double dirs[9]);

// Tensor sum_i values[i] e_i e_i^T, the inverse of Cal_Principal_Stress.
void Stress_From_Principal(const double values[3], const double dirs[9], double tensor[6]);

// S' = R S R^T and S = R^T S' R for a row-major frame R whose rows are the local axes.
void Rotate_Stress_To_Frame(const double frame[9], const double tensor[6], double out[6]);
void Rotate_Stress_From_Frame(const double frame[9], const double tensor[6], double out[6]);

// ---- plastic returns ---------------------------------------------------------------------

// Plastic strain of a stress drop (before - after) under isotropic elasticity E, nu, G.
void Plastic_Strain_From_Stress_Drop(const double before[6], const double after[6], double young,
                                     double poisson, double shear, double dep[6]);

// Mohr-Coulomb with tension cut-off. a1 = K + 4G/3 and a2 = K - 2G/3 (or the creep step's
// values); angles in degrees. The tension used is min(T, c / tan(phi)).
struct MohrCoulombParams {
    double a1;
    double a2;
    double cohesion;
    double frictionDeg;
    double dilationDeg;
    double tension;
};
inline MohrCoulombParams Mohr_Coulomb_Params(double bulk, double shear, double cohesion, double frictionDeg,
                                             double dilationDeg, double tension) {
    return {bulk + 4.0 * shear / 3.0, bulk - 2.0 * shear / 3.0, cohesion, frictionDeg, dilationDeg, tension};
}
// Returns the stress of a failing point to the yield surface in principal space and adds one
// to the matching counter; an elastic point is left untouched.
YieldMode Mohr_Coulomb_Return(const MohrCoulombParams& p, double stress[6], FailCounters& counters);

// The terms of the return's elastic check for p: nPhi, the cohesion term 2 c sqrt(nPhi) and the
// tension used.
struct MohrCoulombCheck {
    double nPhi;
    double cohesionTerm;
    double tension;
};
MohrCoulombCheck Mohr_Coulomb_Check_Terms(const MohrCoulombParams& p);

// The first test of the return's elastic check: the principal values of the stress t lie within
// mean +- r, and the point is elastic with the check's margin when both bounds clear both yield
// lines. T is a double (the check itself) or four lanes of four points, each lane rounding as the
// double does (no product fused into a sum); root(x, out) takes square roots lane by lane.
// Writes the terms the rest of the check reads; Mohr_Coulomb_Clears gives the test.
template <typename T>
struct MohrCoulombBound {
    T mean, dx, dy, dz, j2, fsMargin, ftMargin, r;
};
#define KELMOR_APART(x) KELMOR_ASSOC_BARRIER(x)
template <typename T, typename Root>
[[gnu::always_inline]] inline void Mohr_Coulomb_Bound(const T t[6], const MohrCoulombCheck& c, Root root,
                                                      MohrCoulombBound<T>& b) {
    using namespace stress;
#define A KELMOR_APART
    b.mean = (t[XX] + t[YY] + t[ZZ]) / 3.0;
    b.dx = t[XX] - b.mean, b.dy = t[YY] - b.mean, b.dz = t[ZZ] - b.mean;
    const T shear2 = A(t[XY] * t[XY]) + A(t[YZ] * t[YZ]) + A(t[XZ] * t[XZ]);
    b.j2 = A(0.5 * (A(b.dx * b.dx) + A(b.dy * b.dy) + A(b.dz * b.dz))) + shear2;
    T frob;
    root(A(t[XX] * t[XX]) + A(t[YY] * t[YY]) + A(t[ZZ] * t[ZZ]) + A(2.0 * shear2), frob);
    constexpr double margin = 1e-4;
    b.fsMargin = margin * (A((1.0 + c.nPhi) * frob) + std::fabs(c.cohesionTerm));
    b.ftMargin = -margin * (frob + std::fabs(c.tension));
    T rootJ2;
    root(b.j2 / 3.0, rootJ2);
    b.r = A(2.0 * rootJ2);
#undef A
}
// Whether the principal bounds lo and hi clear both yield lines: a bool, or a mask of lanes.
template <typename T, typename Mask>
[[gnu::always_inline]] inline void Mohr_Coulomb_Clears(const T& lo, const T& hi, const MohrCoulombCheck& c,
                                                       const MohrCoulombBound<T>& b, Mask& clears) {
    const T fs = lo - KELMOR_APART(hi * c.nPhi) + c.cohesionTerm;
    const T ft = hi - c.tension;
    if constexpr (sizeof(T) == sizeof(double))
        clears = fs >= b.fsMargin && ft <= b.ftMargin;
    else
        clears = (fs >= b.fsMargin) & (ft <= b.ftMargin);
}

// Strength of the strain-rate Mohr-Coulomb law for one step: rate de/dt, tension factor
// (1 + rate_v)^mt for a positive volumetric rate (else 0), cohesion factor (1 + r)^mc with r
// the deviatoric rate norm. Gives c' = c kc and T' = min(T kt, c' / tan(phi)).
void Strain_Rate_Strength(const double de[6], double dt, double mt, double mc, double cohesion,
                          double tension, double frictionDeg, double* cohesionOut, double* tensionOut);

// Drucker-Prager with tension cut-off, fit by option (1 outer, 2 equal area, else inner).
struct DruckerPragerParams {
    double bulk;
    double shear;
    double cohesion;
    double frictionDeg;
    double dilationDeg;
    double tension;
    int option;
};
struct DruckerPragerFit {
    double qPhi;
    double kPhi;
    double qPsi;
};
DruckerPragerFit Drucker_Prager_Fit(int option, double cohesion, double frictionDeg, double dilationDeg);
YieldMode Drucker_Prager_Return(const DruckerPragerParams& p, double stress[6], FailCounters& counters);

// One ubiquitous-joint set: strengths in its own frame (rows: two in-plane axes, normal).
struct UbiJointParams {
    double cohesion;
    double tension;
    double frictionDeg;
    const double* frame;  // 9 doubles
};
inline constexpr int kUbJointBrittle = 1;
inline constexpr int kUbJointIdeal = 2;
// Returns the stress against one joint set; setState (0 intact, 1 tension, 2 shear) records
// the first failure. In brittle mode a failed set keeps only its friction.
YieldMode Ubiquitous_Joint_Return(const UbiJointParams& joint, int mode, double bulk, double shear,
                                  int& setState, double stress[6], FailCounters& counters);

// ---- failure state, softening, degradation -------------------------------------------------

// Element failure state after its stress points: only models above 1 take part. A failing
// cycle gives 1 (tension count above shear count) or 2 and sets failIter once; a quiet cycle
// turns 1 into 4 and 2 into 8.
void Failure_State_From_Counters(int model, const FailCounters& counters, int iterNow, int& state,
                                 int& failIter);

// The strength and moduli set that softening and degradation change in place.
struct StrengthSet {
    double tension, cohesion, bulk, shear, poisson, young;
    double tension0, cohesion0, bulk0, shear0;
};

// Softening of strength (and moduli when softenKG) with the plastic strain, by model code;
// criticalTension and criticalShear are the two critical plastic strains.
void Soften_Strength_Law(int model, const double plasticStrain[6], const double modelStateMean[6],
                         double criticalTension, double criticalShear, bool softenKG, StrengthSet& s);

// Windows of the moduli degradation with total strain.
struct DegradeWindow {
    double volBegin, volEnd, bulkResidual;
    double devBegin, devEnd, shearResidual;
};
void Degrade_Moduli_Law(const double strain[6], const DegradeWindow& w, StrengthSet& s);

// Volumetric part and deviatoric norm sqrt(sum (e_aa - ev/3)^2 + 2 sum e_ab^2) of a tensor.
double Volumetric_Part(const double t[6]);
double Deviatoric_Norm(const double t[6]);

// ---- hourglass damping -------------------------------------------------------------------

// C = 0.25 factor rho V^(2/3) sqrt(lambda / rho), lambda the Lame constant of E, nu.
double Hourglass_Coefficient(double young, double poisson, double density, double volume, double factor);

// Adds the hourglass forces of a quadrilateral (type 4) or hexahedron (type 8) with node
// velocities vel to force (same sign as the stress forces); other types get nothing.
void Hourglass_Force_Law(int elemType, const double (*vel)[3], double coeff, double (*force)[3]);

#undef KELMOR_STEP_PRODUCT
#undef KELMOR_APART
