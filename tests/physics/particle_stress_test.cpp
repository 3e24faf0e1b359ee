// Particle stress and strain from the contacts. One compressive contact F along x on a sphere of
// radius R gives sxx = R F / V0 and nothing else; two opposite compressive contacts along any
// unit normal n give the uniaxial tensor 2 R F n n / V0, whose trace and principal value do not
// depend on the direction (the branch vector R n to the contact point). A normal contact
// displacement d on a disc gives the volumetric strain ((R + d)^2 - R^2) / R^2, a shear one s
// the shear strain s / R.
#include "kernel/particles/particle_stress.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/core/vector_math.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

// A sphere (or disc) of radius R with two contacts whose frames have the normal n and -n.
void Pair_Of_Contacts(int type, const double n[3], double F) {
    partfix::Reset();
    partfix::Add(type, 0.5, 0, 0, 0);
    Ball& b = Balls[0];
    b.PPList().resize(2);
    for (int k = 0; k < 2; ++k) {
        PPContact& c = b.PP()[k];
        const double s = k == 0 ? 1.0 : -1.0;
        // rows t1 = (-n_y, n_x, 0), t2 = (0, 0, 1), n: orthonormal for n in the x-y plane
        const double frame[9] = {-s * n[1], s * n[0], 0, 0, 0, 1, s * n[0], s * n[1], s * n[2]};
        for (int a = 0; a < 9; ++a) c.LocalCoordSystem[a] = frame[a];
        for (int a = 0; a < 3; ++a) c.GlobalForce[a] = F * s * n[a];  // pushes the particle inwards
        c.NeighbourID = 0;
    }
}

TEST(ParticleStress, OneContactAlongXGivesOnlyXX) {
    const double n[3] = {1, 0, 0};
    Pair_Of_Contacts(2, n, 3.0);
    Balls[0].PPList().pop_back();
    Balls[0].PP()[0].GlobalForce[0] = -3.0;
    DEM_Cal_Particle_Stress();
    const double V0 = 4.0 / 3.0 * Pi * 0.125;
    EXPECT_NEAR(Balls[0].Cold().Stress[0], 0.5 * 3.0 / V0, 1e-12);
    for (int k = 1; k < 6; ++k) EXPECT_EQ(Balls[0].Cold().Stress[k], 0.0);
}

TEST(ParticleStress, UniaxialTensorRotatesWithItsNormal) {
    for (const double angle : {0.0, 0.3, 0.9272952180016122, 2.0}) {
        const double n[3] = {std::cos(angle), std::sin(angle), 0};
        Pair_Of_Contacts(2, n, 2.0);
        DEM_Cal_Particle_Stress();
        const double V0 = 4.0 / 3.0 * Pi * 0.125, s = -2.0 * 0.5 * 2.0 / V0;  // compression negative
        const double* S = Balls[0].Cold().Stress;
        EXPECT_NEAR(S[0], s * n[0] * n[0], 1e-12) << angle;
        EXPECT_NEAR(S[1], s * n[1] * n[1], 1e-12) << angle;
        EXPECT_NEAR(S[3], s * n[0] * n[1], 1e-12) << angle;
        EXPECT_NEAR(S[0] + S[1] + S[2], s, 1e-12) << angle;
        EXPECT_EQ(S[4], 0.0);
        EXPECT_EQ(S[5], 0.0);
    }
}

TEST(ParticleStrain, NormalAndShearContactDisplacements) {
    const double n[3] = {1, 0, 0};
    Pair_Of_Contacts(1, n, 0.0);
    for (PPContact& c : Balls[0].PP()) {
        double local[3] = {0.03, 0.04, -0.01}, global[3];  // shear 0.05, normal -0.01 in each frame
        Mat3T_Mul_Vec(c.LocalCoordSystem, local, global);
        for (int a = 0; a < 3; ++a) c.GlobalDisp[a] = global[a];
    }
    DEM_Cal_Particle_Strain();
    const double R = 0.5;
    EXPECT_NEAR(Balls[0].Cold().Strain[0], ((R - 0.01) * (R - 0.01) - R * R) / (R * R), 1e-12);
    EXPECT_NEAR(Balls[0].Cold().Strain[1], 0.05 / R, 1e-12);
    for (int k = 2; k < 6; ++k) EXPECT_EQ(Balls[0].Cold().Strain[k], 0.0);
    Balls[0].PPList().clear();
    DEM_Cal_Particle_Stress();
    DEM_Cal_Particle_Strain();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Balls[0].Cold().Stress[k] + Balls[0].Cold().Strain[k], 0.0);
}

// A disc under k equal compressive contacts F spaced evenly round it: the isotropic stress
// -k F / (2 pi R) on both axes (Love's sum), -3 F / (pi R) for six, -2 F / (pi R) for four.
TEST(ParticleStress, EvenlySpacedContactsGiveTheIsotropicStress) {
    const double R = 0.5, F = 7.0;
    for (const int k : {4, 6}) {
        partfix::Reset();
        partfix::Add(1, R, 0, 0, 0);
        Ball& b = Balls[0];
        b.PPList().resize(static_cast<std::size_t>(k));
        for (int j = 0; j < k; ++j) {
            const double a = 2.0 * Pi * j / k + 0.1;
            double n[3] = {std::cos(a), std::sin(a), 0.0};
            PPContact& c = b.PP()[static_cast<std::size_t>(j)];
            Make_Local_Frame(n, c.LocalCoordSystem);
            for (int m = 0; m < 3; ++m) c.GlobalForce[m] = F * n[m];  // along n: pushes inwards
        }
        DEM_Cal_Particle_Stress();
        const double expected = -k * F / (2.0 * Pi * R);
        EXPECT_NEAR(b.Cold().Stress[0], expected, 1e-12 * std::fabs(expected)) << k;
        EXPECT_NEAR(b.Cold().Stress[1], expected, 1e-12 * std::fabs(expected)) << k;
        EXPECT_NEAR(b.Cold().Stress[3], 0.0, 1e-12 * std::fabs(expected)) << k;
    }
}

// The rigid-face contacts count too; the block-face contacts count unless the evolvement is on.
TEST(ParticleStress, FaceContactsCount) {
    partfix::Reset();
    partfix::Add(2, 0.5, 0, 0, 0);
    Ball& b = Balls[0];
    b.PFContacts.resize(1);
    PFContact& c = b.PFContacts[0];
    const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int a = 0; a < 9; ++a) c.LocalCoordSystem[a] = frame[a];
    c.GlobalForce[2] = 3.0;
    DEM_Cal_Particle_Stress();
    const double V0 = 4.0 / 3.0 * Pi * 0.125;
    EXPECT_NEAR(b.Cold().Stress[2], -0.5 * 3.0 / V0, 1e-12);
    c.GlobalDisp[2] = -0.01;
    DEM_Cal_Particle_Strain();
    EXPECT_NEAR(b.Cold().Strain[0], (std::pow(0.49, 3) - 0.125) / 0.125, 1e-12);
}

}  // namespace
