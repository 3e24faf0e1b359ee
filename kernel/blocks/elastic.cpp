// Isotropic elastic steps of one stress point.
#include <algorithm>

#include "kernel/blocks/stress_update.h"

using namespace stress;

double Effective_Bulk_Modulus(double bulk, const double strain[6], int bulkNonlinear) {
    if (bulkNonlinear != 1) return bulk;
    const double ev = strain[XX] + strain[YY] + strain[ZZ];
    if (ev < 0.0) return bulk / std::max(1.0 + ev, 0.001);
    return bulk;
}

void Elastic_Increment_Law(const double L[9], const double de[6], double dsig[6], double strain[6],
                           double stress[6], double bulk, double shear, int bulkNonlinear) {
    const double K = Effective_Bulk_Modulus(bulk, strain, bulkNonlinear);
    const double G2 = 2.0 * shear;
    const double lambda = K - G2 / 3.0;
    const double dev = de[XX] + de[YY] + de[ZZ];

    double d[6];
    d[XX] = G2 * de[XX] + lambda * dev;
    d[YY] = G2 * de[YY] + lambda * dev;
    d[ZZ] = G2 * de[ZZ] + lambda * dev;
    d[XY] = G2 * de[XY];
    d[YZ] = G2 * de[YZ];
    d[XZ] = G2 * de[XZ];

    // Rotation of the stress before the step by the spin increments.
    const double wxy = 0.5 * (L[1] - L[3]);
    const double wxz = 0.5 * (L[2] - L[6]);
    const double wyz = 0.5 * (L[5] - L[7]);
    const double sxx = stress[XX], syy = stress[YY], szz = stress[ZZ];
    const double sxy = stress[XY], syz = stress[YZ], sxz = stress[XZ];
    d[XX] += 2.0 * (wxy * sxy + wxz * sxz);
    d[YY] += 2.0 * (wyz * syz - wxy * sxy);
    d[ZZ] -= 2.0 * (wxz * sxz + wyz * syz);
    d[XY] += wxy * (syy - sxx) + wxz * syz + wyz * sxz;
    d[YZ] += wyz * (szz - syy) - wxy * sxz - wxz * sxy;
    d[XZ] += wxz * (szz - sxx) + wxy * syz - wyz * sxy;

    for (int i = 0; i < 6; ++i) {
        dsig[i] = d[i];
        strain[i] += de[i];
        stress[i] += d[i];
    }
}

void Elastic_Secant_Law(const double de[6], double dsig[6], double strain[6], double stress[6], double bulk,
                        double shear, int bulkNonlinear) {
    for (int i = 0; i < 6; ++i) strain[i] += de[i];
    const double K = Effective_Bulk_Modulus(bulk, strain, bulkNonlinear);
    const double G2 = 2.0 * shear;
    const double lambda = K - G2 / 3.0;
    const double ev = strain[XX] + strain[YY] + strain[ZZ];
    for (int i = 0; i < 6; ++i) {
        const double s = i < 3 ? G2 * strain[i] + lambda * ev : G2 * strain[i];
        dsig[i] = s - stress[i];
        stress[i] = s;
    }
}
