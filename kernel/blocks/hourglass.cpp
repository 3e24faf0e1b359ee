// Hourglass damping of whole quadrilaterals and hexahedra.
#include <cmath>

#include "kernel/blocks/stress_update.h"

// Takes Lame's lambda from Young's modulus and Poisson's ratio, which must stay below 0.5, where
// the divisor vanishes. With E = 10, ratio 0.25, density 1, volume 8 and factor 0.1, lambda is 4
// and the result 0.25 * 0.1 * 4 * 2 = 0.2.
double Hourglass_Coefficient(double young, double poisson, double density, double volume, double factor) {
    const double lambda = poisson * young / ((1.0 + poisson) * (1.0 - 2.0 * poisson));
    return 0.25 * factor * density * std::cbrt(volume * volume) * std::sqrt(lambda / density);
}

namespace {
constexpr double kQuadMode[4] = {1, -1, 1, -1};
// Each row sums to zero, so a rigid translation excites no mode, and the rows are mutually
// orthogonal, so the modes do not mix.
constexpr double kHexModes[4][8] = {{1, -1, 1, -1, 1, -1, 1, -1},
                                    {1, 1, -1, -1, -1, -1, 1, 1},
                                    {1, -1, -1, 1, -1, 1, 1, -1},
                                    {-1, 1, -1, 1, 1, -1, 1, -1}};
}  // namespace

// Projects the velocities on each mode and adds the mode back scaled by coeff. Quadrilateral
// velocities 1, -1, 1, -1 give q = 4 and forces of 4 coeff in the same pattern, so they damp only
// when applied against the motion. Other types add nothing.
void Hourglass_Force_Law(int elemType, const double (*vel)[3], double coeff, double (*force)[3]) {
    if (elemType == 4) {
        for (int i = 0; i < 3; ++i) {
            double q = 0.0;
            for (int a = 0; a < 4; ++a) q += kQuadMode[a] * vel[a][i];
            for (int a = 0; a < 4; ++a) force[a][i] += coeff * kQuadMode[a] * q;
        }
    } else if (elemType == 8) {
        for (int i = 0; i < 3; ++i) {
            double q[4] = {0.0, 0.0, 0.0, 0.0};
            for (int k = 0; k < 4; ++k)
                for (int a = 0; a < 8; ++a) q[k] += kHexModes[k][a] * vel[a][i];
            for (int a = 0; a < 8; ++a) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k) sum += kHexModes[k][a] * q[k];
                force[a][i] += coeff * sum;
            }
        }
    }
}
