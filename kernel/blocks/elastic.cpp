// Isotropic elastic steps of one stress point.
#include <algorithm>

#include "kernel/blocks/stress_update.h"

using namespace stress;

// The stress is rebuilt from the total strain, not added to, so whatever stress held before
// survives only in dsig.
void Elastic_Secant_Law(const double de[6], double dsig[6], double strain[6], double stress[6], double bulk,
                        double shear, int bulkNonlinear) {
    for (int i = 0; i < 6; ++i) strain[i] += de[i];
    const double K = Effective_Bulk_Modulus(bulk, strain, bulkNonlinear);
    const double G2 = 2.0 * shear;
    const double lambda = K - G2 / 3.0;
    const double ev = strain[XX] + strain[YY] + strain[ZZ];
    for (int i = 0; i < 6; ++i) {
        const double s = i < 3 ? G2 * strain[i] + lambda * ev : G2 * strain[i];
        // Must come before the overwrite below, as dsig is the new stress less the old.
        dsig[i] = s - stress[i];
        stress[i] = s;
    }
}
