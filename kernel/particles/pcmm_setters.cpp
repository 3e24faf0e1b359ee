#include "kernel/particles/pcmm_setters.h"

#include "kernel/core/settings.h"
#include "kernel/particles/ball.h"

namespace {

bool In_Box(const Ball& b, const double x[2], const double y[2], const double z[2]) {
    const double* c = b.Centroid;
    return c[0] >= x[0] && c[0] <= x[1] && c[1] >= y[0] && c[1] <= y[1] && c[2] >= z[0] && c[2] <= z[1];
}

}  // namespace

void Ball_PSEM_Set_Model(int32_t code, int32_t groupL, int32_t groupU) {
    for (Ball& b : Balls)
        if (b.Group >= groupL && b.Group <= groupU) b.PcmmModel = code;
}

void Ball_PSEM_Set_Model(int32_t code, const double x[2], const double y[2], const double z[2]) {
    for (Ball& b : Balls)
        if (In_Box(b, x, y, z)) b.PcmmModel = code;
}

int Ball_PSEM_Set_Prop(double K, double G, double V, int32_t groupL, int32_t groupU) {
    if (Particle_Cal_Type != 2) return 0;
    int count = 0;
    for (Ball& b : Balls) {
        if (b.Group < groupL || b.Group > groupU) continue;
        b.BulkModulus = K;
        b.ShearModulus = G < 0.001 ? 0.001 : G;
        b.Viscosity = V;
        ++count;
    }
    return count;
}

int Ball_PSEM_Apply_No_Reflection(const double x[2], const double y[2], const double z[2]) {
    (void)x;
    (void)y;
    (void)z;
    return 0;
}
