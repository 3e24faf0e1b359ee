// Burgers creep and transversely isotropic elasticity against their closed forms: with a stiff
// Kelvin body the held shear relaxes as a Maxwell body, s ~ exp(-G t / eta); with equal moduli
// the transversely isotropic step is the isotropic one; uniaxial stress along the axis of
// symmetry shows the modulus E2 in any orientation of the axis.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/burgers_creep.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/blocks/transverse_isotropy.h"
#include "kernel/core/vector_math.h"

namespace {

TEST(CreepAnisotropy, StiffKelvinBodyRelaxesAsMaxwell) {
    const double G = 1e9, eta = 1e11, K = 2e9, dt = 1.0;  // relaxation time eta / G = 100
    const BurgersModuli m{eta, G, 1e30, 1e9};
    double strain[6] = {}, stress[6] = {}, kelvin[6] = {}, a1, a2;
    const double gamma[6] = {0, 0, 0, 1e-4, 0, 0}, hold[6] = {};
    Burgers_Creep_Law(m, K, dt, gamma, strain, stress, kelvin, a1, a2);
    const double s0 = stress[3];
    EXPECT_NEAR(s0, 2 * G * 1e-4, 2 * G * 1e-4 * 0.01);
    for (int step = 1; step <= 200; ++step) {
        Burgers_Creep_Law(m, K, dt, hold, strain, stress, kelvin, a1, a2);
        if (step % 50 == 0) {
            const double expected = s0 * std::exp(-G * step * dt / eta);
            EXPECT_NEAR(stress[3], expected, 0.02 * expected) << step;
        }
    }
    EXPECT_EQ(stress[0], 0.0);  // no volumetric change: no mean stress
}

TEST(CreepAnisotropy, EqualModuliGiveTheIsotropicStep) {
    const double E = 2e10, nu = 0.3;
    const double G = E / (2 * (1 + nu)), lambda = E * nu / ((1 + nu) * (1 - 2 * nu));
    const TransIsoStiffness c = TransIso_Stiffness(E, nu, E, nu);
    EXPECT_NEAR(c.C11, lambda + 2 * G, (lambda + 2 * G) * 1e-12);
    EXPECT_NEAR(c.C33, lambda + 2 * G, (lambda + 2 * G) * 1e-12);
    EXPECT_NEAR(c.C12, lambda, lambda * 1e-12);
    EXPECT_NEAR(c.C13, lambda, lambda * 1e-12);
    EXPECT_NEAR(c.G12, G, G * 1e-12);
    EXPECT_NEAR(c.G13, G, G * 1e-12);
    // Any frame: the increment of a general strain is Hooke's.
    double n[3] = {1, 2, 3}, frame[9];
    Make_Local_Frame(n, frame);
    const double L[9] = {}, de[6] = {1e-4, -2e-4, 3e-4, 5e-5, -4e-5, 2e-5};
    double dsig[6], strain[6] = {}, stress[6] = {};
    TransIso_Stress_Law(c, frame, L, de, dsig, strain, stress, false);
    const double trace = de[0] + de[1] + de[2];
    for (int i = 0; i < 6; ++i) {
        const double hooke = 2 * G * de[i] + (i < 3 ? lambda * trace : 0.0);
        EXPECT_NEAR(stress[i], hooke, 1e-12 * 2 * G * 3e-4) << i;
        EXPECT_EQ(strain[i], de[i]);
    }
}

TEST(CreepAnisotropy, UniaxialStressAlongTheAxisShowsE2) {
    const double E1 = 4e10, nu1 = 0.25, E2 = 1e10, nu2 = 0.2;
    const TransIsoStiffness c = TransIso_Stiffness(E1, nu1, E2, nu2);
    // In the material frame: free lateral strain under sigma_zz alone.
    EXPECT_NEAR(c.C33 - 2 * c.C13 * c.C13 / (c.C11 + c.C12), E2, E2 * 1e-12);
    // The same through the step in a tilted frame: apply the strain of a uniaxial local stress.
    double n[3] = {0.3, -0.5, 0.8}, frame[9];
    Make_Local_Frame(n, frame);
    const double ezz = 1e-4, exx = -c.C13 * ezz / (c.C11 + c.C12);
    const double local[6] = {exx, exx, ezz, 0, 0, 0};
    double global[6];
    Rotate_Stress_From_Frame(frame, local, global);
    const double L[9] = {};
    double dsig[6], strain[6] = {}, stress[6] = {}, back[6];
    TransIso_Stress_Law(c, frame, L, global, dsig, strain, stress, false);
    Rotate_Stress_To_Frame(frame, stress, back);
    EXPECT_NEAR(back[2] / ezz, E2, E2 * 1e-10);
    for (int i : {0, 1, 3, 4, 5}) EXPECT_NEAR(back[i], 0.0, E2 * ezz * 1e-10) << i;
}

}  // namespace
