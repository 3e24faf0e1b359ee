// Blast-hole cavity gas pressure: the two-stage expansion law against its formula, the cavity
// volume from the present node positions, the explosive setter and the per-cycle loads.
#include "kernel/conditions/cavity_pressure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/core/settings.h"

namespace {

using testmesh::MeshBuilder;

// P0 = rho D^2 / 8; Pk = e P0 with e = ((2 rho Q / P0 - 1) / 5)^(3/2), reached at Vk = V0 e^(-1/3);
// gamma 3 above Pk, 4/3 below.
double Expected_Pressure(double rho, double D, double Q, double V0, double V) {
    const double P0 = rho * D * D / 8.0;
    const double e = std::pow((2.0 * rho * Q / P0 - 1.0) / 5.0, 1.5);
    const double Vk = V0 / std::cbrt(e);
    return V <= Vk ? P0 * std::pow(V0 / V, 3) : e * P0 * std::pow(Vk / V, 4.0 / 3.0);
}

TEST(CavityLaw, FollowsTheTwoStageExpansion) {
    const double rho = 1000.0, D = 4000.0, Q = 4e6;
    const double e = std::pow(0.6, 1.5);
    EXPECT_NEAR(e, 0.4648, 5e-5);
    EXPECT_DOUBLE_EQ(BlastHoleCavity_Law(rho, D, Q, 1.0, 1.0), 2e9);
    const double Vk = 1.0 / std::cbrt(e);
    EXPECT_NEAR(BlastHoleCavity_Law(rho, D, Q, 1.0, Vk), 9.3e8, 0.01e8);  // Pk, from both sides
    EXPECT_NEAR(BlastHoleCavity_Law(rho, D, Q, 1.0, Vk * (1 + 1e-12)), e * 2e9, 1e-3 * 2e9);
    for (double V : {0.5, 1.0, 1.2, 1.35, 3.0, 40.0})
        EXPECT_NEAR(BlastHoleCavity_Law(rho, D, Q, 2.0, 2.0 * V), Expected_Pressure(rho, D, Q, 2.0, 2.0 * V),
                    1e-12 * Expected_Pressure(rho, D, Q, 2.0, 2.0 * V))
            << V;
}

class Cavity : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
    }
    // A cavity of every face of the model's first element.
    static BlastHoleCavity& Whole_Element_Cavity(double V0) {
        BlockElement* e = Elem_List.first;
        BlastHoleCavity c;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            c.FaceIds.push_back(f);
            c.Elems.push_back(e);
        }
        c.FaceCount = e->TotalFace;
        c.Volume0 = V0;
        BlastHoleCavities.push_back(c);
        return BlastHoleCavities.back();
    }
    static BlockNode* Node_At(double x, double y, double z) {
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            if (n->Coord0[0] == x && n->Coord0[1] == y && n->Coord0[2] == z) return n;
        return nullptr;
    }

    MeshBuilder mesh;
};

TEST_F(Cavity, VolumeIsTheEnclosedVolumeAtThePresentPositions) {
    testmesh::Hex_Grid(mesh, 1, 1, 1, 2.0, 1.0, 0.5);
    testmesh::Finish_Elastic(mesh);
    const BlastHoleCavity& c = Whole_Element_Cavity(1.0);
    EXPECT_NEAR(BlastHoleCavity_Current_Volume(c), 1.0, 1e-12);
    // Grown by 10 % on every axis through displacements alone (Coord stays at the reference).
    ASSERT_EQ(Large_Displace, 0);
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        for (int j = 0; j < 3; ++j) n->Displace()[j] = 0.1 * n->Coord0[j];
    EXPECT_NEAR(BlastHoleCavity_Current_Volume(c), 1.331, 1e-12);
}

TEST_F(Cavity, PlaneCavityVolumeIsItsArea) {
    testmesh::Quad_Grid(mesh, 1, 1, 3.0);
    testmesh::Finish_Elastic(mesh);
    EXPECT_NEAR(BlastHoleCavity_Current_Volume(Whole_Element_Cavity(9.0)), 9.0, 1e-12);
}

TEST_F(Cavity, SetterArmsOnlyAnExistingCavity) {
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    testmesh::Finish_Elastic(mesh);
    Whole_Element_Cavity(1.0);
    for (int n : {0, 2, -1}) {
        BlastHoleCavity_SetExplosive(1000.0, 4000.0, 4e6, n);
        EXPECT_EQ(BlastHoleCavities[0].Pressure, 0.0) << n;
        EXPECT_EQ(BlastHoleCavities[0].Density, 0.0) << n;
    }
    BlastHoleCavity_SetExplosive(1000.0, 4000.0, 4e6, 1);
    EXPECT_EQ(BlastHoleCavities[0].Pressure, 1e10);
    EXPECT_EQ(BlastHoleCavities[0].DetonationVel, 4000.0);
    EXPECT_EQ(BlastHoleCavities[0].ExplosionHeat, 4e6);
}

TEST_F(Cavity, StepPushesTheFacesAgainstTheirNormalsUntilAmbientPressure) {
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    testmesh::Finish_Elastic(mesh);
    Whole_Element_Cavity(1.0);
    BlastHoleCavity_SetExplosive(1000.0, 4000.0, 4e6, 1);
    CalBlastHoleCavityPressure();
    // At V = V0 the gas holds the detonation pressure; a corner node carries a quarter of three
    // unit faces whose outward normals point away from the cube.
    EXPECT_NEAR(BlastHoleCavities[0].Pressure, 2e9, 1e-12 * 2e9);
    EXPECT_NEAR(BlastHoleCavities[0].Volume, 1.0, 1e-12);
    const BlockNode* corner = Node_At(0, 0, 0);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(corner->InternalForce()[j], -0.25 * 2e9, 1.0);
    const BlockNode* opposite = Node_At(1, 1, 1);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(opposite->InternalForce()[j], 0.25 * 2e9, 1.0);

    for (BlockNode* n = Node_List.first; n; n = n->Next)
        for (int j = 0; j < 3; ++j) {
            n->InternalForce()[j] = 0.0;
            n->Displace()[j] = 0.5 * n->Coord0[j];
        }
    CalBlastHoleCavityPressure();
    const double p = Expected_Pressure(1000.0, 4000.0, 4e6, 1.0, 3.375);
    EXPECT_NEAR(BlastHoleCavities[0].Pressure, p, 1e-9 * p);
    EXPECT_NEAR(BlastHoleCavities[0].Volume, 3.375, 1e-12);
    EXPECT_NEAR(corner->InternalForce()[0], -0.25 * p, 1e-9 * p);

    // Once down to ambient pressure the cavity is left alone.
    BlastHoleCavities[0].Pressure = Cavity_Ambient_Pressure;
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        for (int j = 0; j < 3; ++j) n->InternalForce()[j] = 0.0;
    CalBlastHoleCavityPressure();
    EXPECT_EQ(BlastHoleCavities[0].Pressure, Cavity_Ambient_Pressure);
    EXPECT_NEAR(BlastHoleCavities[0].Volume, 3.375, 1e-12);
    EXPECT_EQ(corner->InternalForce()[0], 0.0);
}

}  // namespace
