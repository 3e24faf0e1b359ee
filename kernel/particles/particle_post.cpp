// The particles' share of the post-processing over saved states: their elastic, gravity and
// kinetic energies, and the row values of the particles a sorted export selects.
#include <cmath>

#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/periodic_output.h"
#include "kernel/output/saved_states.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_forces.h"

namespace {

double Series(double a, double b) {
    return a != 0.0 && b != 0.0 ? 1.0 / (1.0 / a + 1.0 / b) : 0.0;
}

double Half_Over(double force, double stiffness) {
    return stiffness > 0.0 ? 0.5 * force * force / stiffness : 0.0;
}

// Elastic energy of the contacts (each pair appears in both particles' lists, hence the half),
// gravity energy from the displacement, kinetic energy with the real or the virtual mass.
void Particle_Energy_Sums(double sums[3]) {
    Settle_PP_Records();
    sums[0] = sums[1] = sums[2] = 0.0;
    for (const Ball& b : Balls) {
        if (b.Model == 0) continue;
        for (const PPContact& c : b.PP()) {
            if (c.NeighbourID < 0 || static_cast<std::size_t>(c.NeighbourID) >= Balls.size()) continue;
            const Ball& other = Balls[c.NeighbourID];
            if (other.Model == 0) continue;
            double f[3];
            Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalForce, f);
            const bool own = c.IfIniContact == 1 && c.Kn > 0.0 && c.Kt > 0.0;
            const double kn = own ? c.Kn : Series(b.Kn, other.Kn);
            const double kt = own ? c.Kt : Series(b.Kt, other.Kt);
            sums[0] += 0.5 * (Half_Over(f[0], kt) + Half_Over(f[1], kt) + Half_Over(f[2], kn));
        }
        sums[1] +=
            b.Mass * -(b.Displace[0] * Gravity[0] + b.Displace[1] * Gravity[1] + b.Displace[2] * Gravity[2]);
        sums[2] += 0.5 * Dot3(b.Velocity, b.Velocity) * (If_Virtural_Mass ? b.VMass : b.Mass);
    }
}

// Centroid, velocity, displacement, stress, strain, bulk and shear plastic strain (23 values).
void Particle_Sorted_Values(const ParticleSortSelection& sel, std::vector<std::array<double, 23>>& rows) {
    rows.clear();
    Settle_Particle_Stress();
    for (const Ball& b : Balls) {
        if (b.Model == 0) continue;
        const double* x = b.Cold().Centroid0;
        if (sel.byBox) {
            if (!(sel.box[0] <= x[0] && x[0] <= sel.box[1] && sel.box[2] <= x[1] && x[1] <= sel.box[3] &&
                  sel.box[4] <= x[2] && x[2] <= sel.box[5]))
                continue;
        } else if (b.Group < sel.groupLow || b.Group > sel.groupUp) {
            continue;
        }
        std::array<double, 23> r{};
        std::size_t k = 0;
        for (double v : b.Centroid) r[k++] = v;
        for (double v : b.Velocity) r[k++] = v;
        for (double v : b.Displace) r[k++] = v;
        for (double v : b.Cold().Stress) r[k++] = v;
        for (double v : b.Cold().Strain) r[k++] = v;
        // Plastic strain: the strain less the elastic strain of the stress.
        const double E = b.Young, nu = b.Poisson, G = E / (2.0 * (1.0 + nu));
        const double* s = b.Cold().Stress;
        const double elastic[6] = {(s[0] - nu * (s[1] + s[2])) / E,
                                   (s[1] - nu * (s[0] + s[2])) / E,
                                   (s[2] - nu * (s[0] + s[1])) / E,
                                   s[3] / (2.0 * G),
                                   s[4] / (2.0 * G),
                                   s[5] / (2.0 * G)};
        double p[6];
        for (int i = 0; i < 6; ++i) p[i] = b.Cold().Strain[i] - elastic[i];
        r[k++] = Plastic_Bulk_Measure(p);
        r[k++] = Plastic_Shear_Measure(p);
        rows.push_back(r);
    }
}

}  // namespace

KELMOR_MODULE(particle_post) {
    modules.SetHook<kelmor::Hook::Particle_Energy_Sums>(&Particle_Energy_Sums);
    modules.SetHook<kelmor::Hook::Particle_Sorted_Values>(&Particle_Sorted_Values);
}
