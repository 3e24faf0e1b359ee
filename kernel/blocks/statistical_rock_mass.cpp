/*
 * Computes the stress of rock cut by joint sets and keeps the per-element records this needs. The
 * setter copies joint and material values into a record and derives its constants, which must
 * happen before the first update of that element. Each update then builds a compliance from the
 * rock and the state of its sets, inverts it for the stress increment, derives the strength
 * figures from the new stress and may finish with plastic returns. The module registration at the
 * end connects the update, two queries and the table reset to the rest of the kernel.
 */
#include "kernel/blocks/statistical_rock_mass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/law_table.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

// A resize or clear invalidates pointers handed out by Record_Of, so neither may happen while
// updates run.
std::vector<StaRockJointMat> StaRockJointMat_Table;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

// Gauss-Jordan inverse of a 6x6 matrix with row pivoting on the largest magnitude of the pivot
// column; false for a zero pivot.
bool Invert6(double a[6][6], double inv[6][6]) {
    // inv starts as the identity and receives the same row operations as a; once a is reduced to
    // the identity, inv holds the inverse. The input matrix is destroyed on the way.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) inv[i][j] = i == j ? 1.0 : 0.0;
    for (int c = 0; c < 6; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 6; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (a[pivot][c] == 0.0) return false;
        // Swapping two array rows exchanges all six entries, in both matrices alike.
        std::swap(a[c], a[pivot]);
        std::swap(inv[c], inv[pivot]);
        const double d = 1.0 / a[c][c];
        for (int j = 0; j < 6; ++j) {
            a[c][j] *= d;
            inv[c][j] *= d;
        }
        for (int r = 0; r < 6; ++r) {
            if (r == c || a[r][c] == 0.0) continue;
            const double f = a[r][c];
            for (int j = 0; j < 6; ++j) {
                a[r][j] -= f * a[c][j];
                inv[r][j] -= f * inv[c][j];
            }
        }
    }
    return true;
}

// Adds rho times the flat-crack compliance of a set with normal n and factors A, B.
void Add_Crack_Compliance(double C[6][6], const double n[3], double A, double B, double rho) {
    // The upper triangle is written in the order xx, yy, zz, xy, yz, xz. For n = (0, 0, 1) just zz
    // = A + B and yz = xz = A remain: the crack adds compliance across its plane and in shear
    // along it, none within the plane.
    const double x = n[0], y = n[1], z = n[2];
    const double x2 = x * x, y2 = y * y, z2 = z * z;
    double d[6][6] = {};
    d[0][0] = B * x2 * x2 + A * x2;
    d[1][1] = B * y2 * y2 + A * y2;
    d[2][2] = B * z2 * z2 + A * z2;
    d[0][1] = B * x2 * y2;
    d[0][2] = B * x2 * z2;
    d[1][2] = B * y2 * z2;
    d[0][3] = (2 * B * x2 + A) * x * y;
    d[0][4] = 2 * B * x2 * y * z;
    d[0][5] = (2 * B * x2 + A) * x * z;
    d[1][3] = (2 * B * y2 + A) * x * y;
    d[1][4] = (2 * B * y2 + A) * y * z;
    d[1][5] = 2 * B * y2 * x * z;
    d[2][3] = 2 * B * z2 * x * y;
    d[2][4] = (2 * B * z2 + A) * y * z;
    d[2][5] = (2 * B * z2 + A) * x * z;
    d[3][3] = A * (x2 + y2) + 4 * B * x2 * y2;
    d[4][4] = A * (y2 + z2) + 4 * B * y2 * z2;
    d[5][5] = A * (x2 + z2) + 4 * B * x2 * z2;
    d[3][4] = (4 * B * y2 + A) * x * z;
    d[3][5] = (4 * B * x2 + A) * y * z;
    d[4][5] = (4 * B * z2 + A) * x * y;
    for (int i = 0; i < 6; ++i)
        for (int j = i; j < 6; ++j) {
            C[i][j] += rho * d[i][j];
            // Mirrors the entry below the diagonal, keeping C symmetric.
            if (j != i) C[j][i] += rho * d[i][j];
        }
}

// Normal stress n.s.n and shear magnitude of the traction of stress s on the plane of normal n.
void Plane_Stresses(const double s[6], const double n[3], double& sigmaN, double& tau) {
    const double t[3] = {s[0] * n[0] + s[3] * n[1] + s[5] * n[2], s[3] * n[0] + s[1] * n[1] + s[4] * n[2],
                         s[5] * n[0] + s[4] * n[1] + s[2] * n[2]};
    sigmaN = Dot3(t, n);
    // Rounding can push the difference slightly below zero when the traction is almost purely
    // normal; fabs keeps the root real.
    tau = std::sqrt(std::fabs(Dot3(t, t) - sigmaN * sigmaN));
}

// In mode 1 the stress points of an element share its plastic strain, so each adds its part
// divided by the sub-cell count; in mode 2 the whole strain is added, and in other modes none.
void Add_Plastic_Strain(const StaRockJointMat& r, const double before[6], const double after[6],
                        double plasticStrain[6], double subCells) {
    double divisor;
    if (Solid_Cal_Mode == 1)
        divisor = subCells;
    else if (Solid_Cal_Mode == 2)
        divisor = 1.0;
    else
        return;
    double dep[6];
    Plastic_Strain_From_Stress_Drop(before, after, r.YoungModulus, r.PoissonRatio, r.Rock[1], dep);
    for (int i = 0; i < 6; ++i) plasticStrain[i] += dep[i] / divisor;
}

void StaRock_Plastic_Correct_Rock(const StaRockJointMat& r, double stress[6], double plasticStrain[6],
                                  FailCounters& counters, double subCells) {
    // The return changes stress in place, so the copy is needed to measure the stress drop.
    double before[6];
    std::copy(stress, stress + 6, before);
    // Rock holds tension at 4 and dilation at 5, while the parameter function takes dilation
    // first; hence the index order 5, 4.
    const MohrCoulombParams p =
        Mohr_Coulomb_Params(r.Rock[0], r.Rock[1], r.Rock[2], r.Rock[3], r.Rock[5], r.Rock[4]);
    if (Mohr_Coulomb_Return(p, stress, counters) != YieldMode::Elastic)
        Add_Plastic_Strain(r, before, stress, plasticStrain, subCells);
}

// Takes the sets in turn, each starting from the stress the one before left, so the order of the
// sets influences the result. Unlike the rock correction, it adds nothing to the plastic strain.
void StaRock_Plastic_Correct_Joints(const StaRockJointMat& r, double stress[6], FailCounters& counters,
                                    double modelState[6]) {
    const double K = r.Rock[0], G = r.Rock[1];
    // M and L are the normal and lateral stress changes per unit of strain along the joint normal.
    const double M = K + 4.0 * G / 3.0, L = K - 2.0 * G / 3.0;
    for (int j = 0; j < r.JointCount; ++j) {
        double cj = r.SetCohesion[j];
        const double tf = std::tan(r.SetFriction[j] * kDeg);
        // The tension limit may not pass the apex of the friction line: at 30 degrees cj / tf is
        // 1.73 cj and the limit stays cj, at 60 degrees it drops to 0.58 cj.
        double tc = std::min(cj, cj / tf);
        // modelState[0] is shared by the sets of the point, so one failed set strips cohesion and
        // tension from all of them, including those later in this same loop. Friction remains.
        if (If_SMRM_Joint_Brittle == 1 && modelState[0] > 1e-12) cj = tc = 0.0;
        double local[6];
        Rotate_Stress_To_Frame(&r.JointFrame[j][0][0], stress, local);
        // The frame's third row is the normal, so local[2] is the normal stress and local[4] and
        // local[5] are the shears on the plane; local[3] lies within the plane and stays
        // unchanged.
        const double sigmaN = local[2];
        const double tau = std::sqrt(local[4] * local[4] + local[5] * local[5]);
        const double fs = tau - (cj - sigmaN * tf), ft = sigmaN - tc;
        if (!(fs > 0.0) && !(ft > 0.0)) continue;
        // A line from the corner (tc, cj - tf tc) separates shear from tension failure. For tf =
        // 0.75 its slope is 1.25 - 0.75 = 0.5: a point 4 past the corner in normal stress and 1
        // above it in shear counts as tension.
        if (tau - (cj - tf * tc) - (std::sqrt(tf * tf + 1.0) - tf) * (sigmaN - tc) >= 0.0) {
            ++counters.shear;
            if (std::fabs(modelState[0]) < 1e-12) modelState[0] = 2.0;
            // The flow uses the friction slope for dilation too. The step lowers tau by 2G lambda
            // and the normal stress by lambda M tf, which together bring fs to exactly zero.
            const double lambda = fs / (M * tf * tf + 2.0 * G);
            local[0] -= lambda * L * tf;
            local[1] -= lambda * L * tf;
            local[2] = sigmaN - lambda * M * tf;
            // Scaling both shears by one factor keeps the direction of slip; the test avoids
            // dividing by a zero tau.
            const double scale = tau > 0.0 ? (tau - 2.0 * G * lambda) / tau : 0.0;
            local[4] *= scale;
            local[5] *= scale;
        } else {
            ++counters.tension;
            if (std::fabs(modelState[0]) < 1e-12) modelState[0] = 1.0;
            // The normal stress goes back to tc, the lateral stresses follow in the elastic ratio
            // L / M, and the shears are kept.
            local[0] -= (sigmaN - tc) * L / M;
            local[1] -= (sigmaN - tc) * L / M;
            local[2] = tc;
        }
        Rotate_Stress_From_Frame(&r.JointFrame[j][0][0], local, stress);
    }
}

}  // namespace

void StaRock_Clear_Records() {
    // Swapping with an empty vector releases the memory as well, which clear() alone would not
    // promise.
    std::vector<StaRockJointMat>().swap(StaRockJointMat_Table);
}

int StaRock_Set_Joint_Sets(StaRockJointMat& r, const double* sets, int32_t count) {
    // The check comes before any write, so a refused count leaves the record whole. With fewer
    // than three sets, the entries past count keep their earlier values.
    if (count < 1 || count > 3) {
        Kernel_MessageBox("Joint number in statistical rock mass model should onldy be 1-3.");
        return -1;
    }
    r.JointCount = count;
    for (int j = 0; j < count; ++j) {
        const double* v = sets + 6 * j;
        r.JointOrient[j][0] = v[0];
        r.JointOrient[j][1] = v[1];
        r.JointSize[j][0] = v[2];
        r.JointSize[j][1] = v[3];
        r.JointStrength[j][0] = v[4];
        r.JointStrength[j][1] = v[5];
    }
    return 0;
}

int StaRock_Set_Rock_Param(StaRockJointMat& r, double bulk, double shear, double cohesion, double friction,
                           double tension, double dilation) {
    const double rock[6] = {bulk, shear, cohesion, friction, tension, dilation};
    std::copy(rock, rock + 6, r.Rock);
    return 0;
}

// Needs the rock values and joint sets in place. All three sets are derived, also those past
// JointCount, but the update loops stop at JointCount.
int StaRock_Derive_Constants(StaRockJointMat& r) {
    const double K = r.Rock[0], G = r.Rock[1], c = r.Rock[2], phi = r.Rock[3];
    const double E = 9.0 * K * G / (3.0 * K + G), nu = (3.0 * K - 2.0 * G) / (6.0 * K + 2.0 * G);
    r.YoungModulus = E;
    r.PoissonRatio = nu;
    r.ComplianceIso[0] = 1.0 / E;
    r.ComplianceIso[1] = -nu / E;
    r.ComplianceIso[2] = (1.0 + nu) / (2.0 * E);
    r.CrackCompliance = 16.0 * (1.0 - nu * nu) / (kPi * E);
    // The angle is that of the Mohr-Coulomb failure plane: a friction angle of 30 degrees gives 60
    // degrees and Ucs = 2c x 1.732 = 3.46c.
    r.HalfAngle = (45.0 + phi / 2.0) * kDeg;
    r.Ucs = 2.0 * c * std::tan(r.HalfAngle);
    r.UcsSmall = 0.012 * r.Ucs;
    for (int j = 0; j < 3; ++j) {
        const double a = r.JointOrient[j][0] * kDeg, b = r.JointOrient[j][1] * kDeg;
        // A dip angle of 0 gives the vertical normal (0, 0, 1).
        double n[3] = {-std::sin(a) * std::sin(b), std::cos(a) * std::sin(b), std::cos(b)};
        Make_Local_Frame(n, &r.JointFrame[j][0][0]);
        std::copy(n, n + 3, r.SetNormal[j]);
        r.SetDensity[j] = r.JointSize[j][0];
        r.SetRadius[j] = r.JointSize[j][1];
        r.SetCohesion[j] = r.JointStrength[j][0];
        r.SetFriction[j] = r.JointStrength[j][1];
    }
    // Caps the tension at the apex c / tan(phi), 1.73c at 30 degrees. This overwrites the input,
    // so StaRock_Get_Param(r, 5) returns the capped value. Zero friction has no apex and is left
    // out.
    if (phi != 0.0) r.Rock[4] = std::min(r.Rock[4], c * std::cos(phi * kDeg) / std::sin(phi * kDeg));
    return 0;
}

int StaRock_Stress_Update(StaRockJointMat& r, const double de[6], double strain[6], double stress[6],
                          double plasticStrain[6], FailCounters& counters, double subCells,
                          double modelState[6]) {
    for (int i = 0; i < 6; ++i) strain[i] += de[i];
    const double nu = r.PoissonRatio;
    // The compliance maps stress to engineering strain (shear 2 eps_ab): its isotropic shear
    // entry is 1 / G = 2 (1 + nu) / E, and the crack terms carry a factor 2 per shear index, so
    // that C stays symmetric; the tensor shear increments are doubled before the inverse.
    double C[6][6] = {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) C[i][j] = i == j ? r.ComplianceIso[0] : r.ComplianceIso[1];
        // ComplianceIso[2] is (1 + nu) / (2E), so four of them make 1 / G: with E = 7.5 and nu =
        // 0.25, 4 x 0.0833 = 1/3 for G = 3.
        C[i + 3][i + 3] = 4.0 * r.ComplianceIso[2];
    }
    for (int j = 0; j < r.JointCount; ++j) {
        double sigmaN, tau;
        // The state of each set comes from the stress before the step, which makes the step
        // explicit: no iteration follows if a set opens or closes during it.
        Plane_Stresses(stress, r.SetNormal[j], sigmaN, tau);
        r.SetNormalStress[j] = sigmaN;
        r.SetNormalStress2[j] = sigmaN * sigmaN;
        double open, slide;
        if (sigmaN > 0.0) {
            open = 1.0;
            slide = 1.0;
        } else {
            open = 0.0;
            // With the floor, a closed set without stress or cohesion counts as fully sliding
            // (tauS = 0, slide = 1); without it, 0 >= 0 would count it as stuck.
            tau = std::max(tau, 1e-4);
            const double tauS = std::tan(r.SetFriction[j] * kDeg) * std::fabs(sigmaN) + r.SetCohesion[j];
            r.LastJointShearStrength = tauS;
            // The share of the shear stress that friction and cohesion cannot carry: tau = 4
            // against tauS = 1 gives 0.75.
            slide = tauS >= tau ? 0.0 : (tau - tauS) / tau;
        }
        r.SetShearStress[j] = tau;
        r.SetShearStress2[j] = tau * tau;
        // A + B equals open, so a closed set adds no compliance along its normal. With nu = 0.25
        // an open set has A = 1.143 and B = -0.143; a stuck one has both at 0 and leaves C
        // unchanged.
        const double A = 2.0 * slide * slide / (2.0 - nu), B = open - A;
        r.LastSlideFraction = slide;
        r.LastOpen = open;
        r.SetOpen[j] = open;
        r.SetShearCompliance[j] = A;
        Add_Crack_Compliance(C, r.SetNormal[j], A, B, r.CrackCompliance * r.SetDensity[j] * r.SetRadius[j]);
    }
    double work[6][6], inv[6][6];
    // Invert6 overwrites its input, and C is still needed for the directional moduli below.
    std::copy(&C[0][0], &C[0][0] + 36, &work[0][0]);
    // On this exit the strain and the per-set states have already advanced, while the stress and
    // the strength figures stay as they were.
    if (!Invert6(work, inv)) return -1;
    const double gamma[6] = {de[0], de[1], de[2], 2.0 * de[3], 2.0 * de[4], 2.0 * de[5]};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) stress[i] += inv[i][j] * gamma[j];

    for (int d = 0; d < 3; ++d) {
        // 1 / C[d][d] is the stiffness along axis d with the other stresses held constant, here in
        // units of 1e9.
        double m = 1.0 / C[d][d] / 1e9;
        // The two rating branches meet at m = 10, where both give 55. The limits of 1 and 100 on m
        // keep the rating between 15 and 100.
        if (m > 10.0) {
            m = std::min(m, 100.0);
            r.Rating[d] = (m + 100.0) / 2.0;
        } else {
            m = std::max(m, 1.0);
            r.Rating[d] = 40.0 * std::log10(m) + 15.0;
        }
        r.DirModulus[d] = m;
    }

    double principal[3];
    Cal_Principal_Values(stress, principal);
    // Tension is positive, so smin is the strongest compression. These are the values after the
    // elastic step and before any plastic correction.
    const double smin = principal[0], smax = principal[2];
    const double tanH = std::tan(r.HalfAngle), N = tanH * tanH;

    // In uniaxial compression at the intact strength, smin = -Ucs and smax = 0, so the excess
    // equals Ucs and pr is exp(-1), about 0.37.
    const double excess = N * smax - smin;
    const double pr = std::exp(-excess * excess / (r.Ucs * r.Ucs));
    double survival = 1.0, length = 0.0;
    for (int j = 0; j < r.JointCount; ++j) {
        const double open = r.SetOpen[j], A = r.SetShearCompliance[j], radius = r.SetRadius[j];
        // The normal stress counts just for open sets and the shear stress by its sliding part;
        // the 0.1 keeps the divisor above zero for a stuck set. Higher stress makes D smaller and
        // so lowers the survival factor.
        const double D = r.UcsSmall * r.UcsSmall * kPi / 4.0 /
                         (r.SetNormalStress2[j] * open + A * r.SetShearStress2[j] + 0.1);
        r.SetSizeTerm[j] = D;
        const double m = r.SetDensity[j] / (kPi * radius * radius + 0.001) * 0.5;
        survival *= std::pow(1.0 - std::exp(-(D / radius + 0.01)), m);
        // 2.72 is just above e, so the logarithm exceeds 1 and the length is never below the
        // radius.
        length = m > 2.72 ? std::log(m) * radius : radius;
    }
    r.FailureProbability = std::clamp(1.0 - pr * survival, 0.0, 1.0);

    double v = r.Ucs - N * smax;
    const double w = std::fabs(smin - smax);
    double Q = v;
    for (int j = 0; j < r.JointCount; ++j) {
        // The ratio is the squared sine of the angle between the set normal and the smin
        // direction: smin = -10, smax = -2 and a normal stress of -8 give 0.25, hence 30 degrees.
        double rr = smin - r.SetNormalStress[j];
        rr = w < 0.01 ? rr * 100.0 : rr / (smin - smax);
        // The normal stress dates from before the step and the principal values from after it, so
        // the ratio can leave 0 to 1; the limits here keep the roots and asin within their
        // domains.
        const double x = std::sqrt(std::max(rr, 0.01));
        const double y = std::sqrt(rr >= 0.99999 ? 0.01 : 1.0 - rr);
        // The constant lies just below pi / 2, so the tangent of beta - f stays finite even for
        // zero friction.
        const double beta = std::fabs(x) >= 0.9999999999 ? 1.570782185 : std::asin(x);
        const double f = r.SetFriction[j] * kDeg;
        // A plane inclined no more than its friction angle (within 0.01 rad) cannot slide, so it
        // takes the intact rock's strength and slope.
        if (beta - f < 0.01) {
            r.SetPlaneStrength[j] = v;
            r.SetPlaneSlope[j] = N;
        } else {
            const double g = x / y, tf = std::tan(f);
            r.SetPlaneSlope[j] = g / std::tan(beta - f);
            // Near g = tf the division is replaced by one by 0.01, which bounds the result.
            const double shape = std::fabs(g - tf) < 0.01 ? (g * g + 1.0) * 100.0 : (g * g + 1.0) / (g - tf);
            r.SetPlaneStrength[j] =
                shape * (std::sqrt(kPi / ((2.0 / (2.0 - nu)) * std::max(length, 1e-5))) * r.UcsSmall / 2.0 +
                         r.SetCohesion[j]);
        }
        r.SetStrengthLine[j] = r.SetPlaneStrength[j] - smax * r.SetPlaneSlope[j];
    }
    if (r.JointCount > 0) {
        const int last = r.JointCount - 1;
        v = std::min(v, r.SetStrengthLine[last]);
        Q = std::min(r.Ucs, r.SetPlaneStrength[last]);
    }
    // Compression is positive in this figure: above zero, the largest compression exceeds the
    // strength.
    r.StrengthExcess = -smin - v;
    const double u = (-smin - Q) / N;
    r.LateralFigure = smax + u;
    r.RatioFigure = w < 0.01 ? (-smin - u) / 0.01 : (-smin - u) / (smax - smin);
    // Failed is latched: later updates with a negative excess do not clear it.
    if (r.StrengthExcess > 0.0) r.Failed = 1;

    // The corrections come last, so the figures above describe the elastic trial stress. The
    // joints follow the rock and start from its corrected stress.
    if (If_SMRM_Plastic_Cal == 1) {
        StaRock_Plastic_Correct_Rock(r, stress, plasticStrain, counters, subCells);
        StaRock_Plastic_Correct_Joints(r, stress, counters, modelState);
    }
    return 0;
}

double StaRock_Get_Param(const StaRockJointMat& r, int index) {
    if (index >= 1 && index <= 5) return r.Rock[index - 1];
    if (index >= 6 && index <= 23) {
        // Six values per set follow one another: index 14 gives set 1 and k = 2, the density of
        // the second set.
        const int set = (index - 6) / 6, k = (index - 6) % 6;
        const double values[6] = {r.JointOrient[set][0], r.JointOrient[set][1],   r.JointSize[set][0],
                                  r.JointSize[set][1],   r.JointStrength[set][0], r.JointStrength[set][1]};
        return values[k];
    }
    switch (index) {
        case 24:
            return r.JointCount;
        case 25:
            return r.LastSlideFraction;
        case 26:
            return r.LastOpen;
        case 27:
        case 28:
        case 29:
            return r.DirModulus[index - 27];
        case 30:
        case 31:
        case 32:
            return r.Rating[index - 30];
        case 33:
            return r.FailureProbability;
        case 34:
            return r.StrengthExcess;
        case 35:
            return r.LateralFigure;
        case 36:
            return r.RatioFigure;
        case 37:
            return r.HalfAngle;
        case 38:
            return r.Ucs;
        case 39:
            return r.UcsSmall;
        default:
            return 0.0;
    }
}

extern "C" int SetStaRockJointProperty_Vey(const double* sets, int32_t count, int32_t groupLow,
                                           int32_t groupUp) {
    if (Elem_Vector.empty()) return 0;
    // Growing the table keeps existing records and adds default ones, whose JointCount of -1 marks
    // them as not filled.
    if (StaRockJointMat_Table.size() != Elem_Vector.size()) StaRockJointMat_Table.resize(Elem_Vector.size());
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
        const BlockElement* e = Elem_Vector[i];
        if (e->IfUsed != 1 || e->Group < groupLow || e->Group > groupUp) continue;
        StaRockJointMat& r = StaRockJointMat_Table[i];
        if (StaRock_Set_Joint_Sets(r, sets, count) != 0) return -1;
        // Negative initial values mark a material not yet assigned. The constants must not be
        // derived from them, so the call ends here with the joint sets of this record already
        // stored.
        if (e->MatCold().Bulk0 < 0.0 || e->MatCold().Shear0 < 0.0 || e->MatCold().Cohesion0 < 0.0 ||
            e->MatCold().FrictionAngle0 < 0.0 || e->MatCold().Tension0 < 0.0) {
            Kernel_MessageBox(
                "Basic mechanical parameters of elements should be defined before setting jonit properties.");
            return -1;
        }
        StaRock_Set_Rock_Param(r, e->MatCold().Bulk0, e->MatCold().Shear0, e->MatCold().Cohesion0,
                               e->MatCold().FrictionAngle0, e->MatCold().Tension0,
                               e->MatCold().DilationAngle0);
        StaRock_Derive_Constants(r);
    }
    return 0;
}

namespace {

// Ids start at 1. The subtraction is done in 64 bits so that the smallest Id cannot overflow, and
// an Id past the table, such as when it is empty, gives null.
StaRockJointMat* Record_Of(const BlockElement* e) {
    const int64_t k = static_cast<int64_t>(e->Id) - 1;
    return k >= 0 && static_cast<std::size_t>(k) < StaRockJointMat_Table.size() ? &StaRockJointMat_Table[k]
                                                                                : nullptr;
}

void StaRock_Update(StressPoint& p) {
    StaRockJointMat* r = Record_Of(p.Elem);
    // Without a record the point is skipped: neither its strain nor its stress changes.
    if (!r) return;
    StaRock_Stress_Update(*r, p.DeltStrain, p.Strain, p.Stress, p.Elem->PlasticStrain, *p.Counters,
                          p.Elem->TotalSubCell, p.ModelState);
}

bool Joint_Record_Set(int32_t elemId) {
    const int64_t k = static_cast<int64_t>(elemId) - 1;
    // The size alone is not enough: elements outside the setter's group range also have a record,
    // still with the default count of -1.
    return k >= 0 && static_cast<std::size_t>(k) < StaRockJointMat_Table.size() &&
           StaRockJointMat_Table[k].JointCount != -1;
}

// index is the position in Elem_Vector, from 0, while the record is found through that element's
// Id. On false, out is not written.
bool Element_Param(std::size_t index, int32_t c, double* out) {
    if (index >= Elem_Vector.size()) return false;
    const StaRockJointMat* r = Record_Of(Elem_Vector[index]);
    if (!r) return false;
    *out = StaRock_Get_Param(*r, c);
    return true;
}

}  // namespace

// Binds the law to its model slot, so updates arrive through StaRock_Update, and has the load
// reset empty the table; afterwards the joint setter must run again before the law has any effect.
KELMOR_MODULE(statistical_rock_mass) {
    Register_Constitutive_Law_Slot(Model_SJRock, &StaRock_Update);
    modules.SetHook<kelmor::Hook::StaRock_Joint_Record_Set>(&Joint_Record_Set);
    modules.SetHook<kelmor::Hook::StaRock_Element_Param>(&Element_Param);
    modules.AddLoadReset("statistical rock mass", &StaRock_Clear_Records);
}
