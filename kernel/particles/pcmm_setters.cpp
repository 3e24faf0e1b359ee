/*
 * Writes PCMM settings straight into the particles of Balls, picked by an inclusive group range or
 * an inclusive box. Each call scans the whole store once and remembers no selection, so particles
 * added or regrouped later keep their own values. Changing the moduli also renews each particle's
 * virtual mass, while marking edges raises the shared If_PCMM_No_Reflection, which nothing here
 * lowers.
 */
#include "kernel/particles/pcmm_setters.h"

#include "kernel/core/settings.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pcmm_elements.h"

namespace {

bool In_Box(const Ball& b, const double x[2], const double y[2], const double z[2]) {
    const double* c = b.Centroid;
    return c[0] >= x[0] && c[0] <= x[1] && c[1] >= y[0] && c[1] <= y[1] && c[2] >= z[0] && c[2] <= z[1];
}

}  // namespace

void Ball_PSEM_Set_Model(int32_t code, int32_t groupL, int32_t groupU) {
    for (Ball& b : Balls)
        if (b.Group >= groupL && b.Group <= groupU) b.Cold().PcmmModel = code;
}

void Ball_PSEM_Set_Model(int32_t code, const double x[2], const double y[2], const double z[2]) {
    for (Ball& b : Balls)
        if (In_Box(b, x, y, z)) b.Cold().PcmmModel = code;
}

int Ball_PSEM_Set_Prop(double K, double G, double V, int32_t groupL, int32_t groupU) {
    if (Particle_Cal_Type != 2) return 0;
    int count = 0;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        Ball& b = Balls[i];
        if (b.Group < groupL || b.Group > groupU) continue;
        b.Cold().BulkModulus = K;
        // The floor also catches zero and negative input: G = 0 or G = -5 is stored as 0.001.
        b.Cold().ShearModulus = G < 0.001 ? 0.001 : G;
        b.Cold().Viscosity = V;
        // The virtual mass follows the bulk modulus.
        Ball_PCMM_Cal_Mass(static_cast<int32_t>(i));
        ++count;
    }
    return count;
}

int Ball_PSEM_Apply_No_Reflection(const double x[2], const double y[2], const double z[2]) {
    const std::size_t n = Balls.size();
    for (std::size_t i = 0; i < n; ++i)
        for (PCMMElement& e : Balls[i].Cold().PcmmElements) {
            // Edge k joins node k to node (k + 1) % 3: edge 0 is owner to NeighbourID1, edge 1
            // NeighbourID1 to NeighbourID2, edge 2 NeighbourID2 back to the owner.
            const int64_t node[3] = {static_cast<int64_t>(i), e.NeighbourID1, e.NeighbourID2};
            for (int k = 0; k < 3; ++k) {
                const int64_t p = node[k], q = node[(k + 1) % 3];
                // A negative or out-of-range node drops just the edges that touch it; the sign is
                // tested before the cast to an unsigned index.
                if (p < 0 || q < 0 || static_cast<std::size_t>(p) >= n || static_cast<std::size_t>(q) >= n)
                    continue;
                const double* a = Balls[static_cast<std::size_t>(p)].Cold().Centroid0;
                const double* b = Balls[static_cast<std::size_t>(q)].Cold().Centroid0;
                const double m[3] = {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), 0.5 * (a[2] + b[2])};
                if (m[0] >= x[0] && m[0] <= x[1] && m[1] >= y[0] && m[1] <= y[1] && m[2] >= z[0] &&
                    m[2] <= z[1]) {
                    e.QuietEdge[k] = 1;
                    If_PCMM_No_Reflection = 1;
                }
            }
        }
    return 0;
}
