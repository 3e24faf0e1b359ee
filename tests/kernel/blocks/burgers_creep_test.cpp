/*
 * Checks the Burgers creep step against limits that can be worked out by hand, then the control of
 * the creep time step. The law updates stress and the Kelvin strain in place, so repeated calls on
 * the same arrays march through time. The step control doubles or halves a step within a bound,
 * and that bound comes from the critical steps of the model's elements.
 */
#include "kernel/blocks/burgers_creep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kernel/blocks/critical_step.h"
#include "kernel/blocks/law_table.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

namespace {

// With both viscosities huge and G_M = G the step is the isotropic elastic one.
TEST(BurgersCreep, HugeViscositiesGiveTheElasticStep) {
    const double G = 3e9, K = 5e9;
    // The members are the Maxwell viscosity and shear modulus, then the Kelvin viscosity and shear
    // modulus.
    const BurgersModuli m{1e100, G, 1e100, 1e9};
    double strain[6] = {}, stress[6] = {1e6, 2e6, 3e6, 4e5, 0, 0}, kelvin[6] = {}, a1, a2;
    const double before[6] = {1e6, 2e6, 3e6, 4e5, 0, 0};
    const double de[6] = {1e-4, 0, -2e-4, 3e-5, 1e-5, 0};
    Burgers_Creep_Law(m, K, 1e-3, de, strain, stress, kelvin, a1, a2);
    const double trace = de[0] + de[1] + de[2];
    for (int i = 0; i < 6; ++i) {
        const double dev = i < 3 ? de[i] - trace / 3 : de[i];
        // For i = 0 the trace is -1e-4 and the deviatoric part 1.333e-4, so the stress becomes 1e6
        // + 8e5 - 5e5 = 1.3e6.
        const double expected = before[i] + 2 * G * dev + (i < 3 ? K * trace : 0.0);
        EXPECT_NEAR(stress[i], expected, 1e-6) << i;
        EXPECT_NEAR(kelvin[i], 0.0, 1e-90);
    }
    // The two outputs are the elastic stiffness terms, here 9e9 on the diagonal and 3e9 off it.
    EXPECT_NEAR(a1, K + 4 * G / 3, 1e-3);
    EXPECT_NEAR(a2, K - 2 * G / 3, 1e-3);
}

// Without Maxwell flow a held strain relaxes the stress into the Kelvin strain only until
// s = 2 G_K k: the creep is bounded (here G_M = G_K, so s and k settle at s0 / 2 and s0 / (4 G_K)).
TEST(BurgersCreep, KelvinCreepIsBounded) {
    const BurgersModuli m{1e100, 1e9, 1e10, 1e9};
    double strain[6] = {}, stress[6] = {0, 0, 0, 1e6, 0, 0}, kelvin[6] = {}, a1, a2;
    const double hold[6] = {};
    // The strain increment is zero, so any stress change is relaxation. It settles at 5e5 with a
    // Kelvin strain of 2.5e-4, which satisfies 2 * 1e9 * 2.5e-4 = 5e5.
    for (int i = 0; i < 5000; ++i) Burgers_Creep_Law(m, 1e9, 1.0, hold, strain, stress, kelvin, a1, a2);
    EXPECT_NEAR(stress[3], 0.5e6, 0.5e6 * 1e-6);
    EXPECT_NEAR(kelvin[3], 1e6 / (4 * 1e9), 1e-12);
}

TEST(BurgersCreep, TimeStepHalvesAndDoublesWithinItsBounds) {
    struct Case {
        double step, ratio, bound, expected;
    };
    const Case cases[] = {
        {1.0, 0.5, 10.0, 0.5},   {1.0, 0.05, 10.0, 2.0},  {8.0, 0.05, 10.0, 10.0},  // capped
        {2e-5, 0.5, 10.0, 1e-5}, {1e-5, 0.5, 10.0, 1e-5},                           // floor
        {1.0, 0.05, 0.0, 2.0},                                                      // no bound
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Creep_Time_Step_Next(c.step, c.ratio, c.bound), c.expected)
            << c.step << " " << c.ratio;
    const double huge = std::numeric_limits<double>::max();
    // Doubling the largest double would give infinity, so the step has to stay finite even without
    // a bound; the next line asks that the smallest one does not fall to zero.
    EXPECT_EQ(Creep_Time_Step_Next(huge, 0.0, 0.0), huge);
    EXPECT_GT(Creep_Time_Step_Next(std::numeric_limits<double>::min(), 1.0, 0.0), 0.0);
}

TEST(BurgersCreep, TheBoundIsTheLeastElasticCriticalStep) {
    testmesh::MeshBuilder mesh;
    for (double x : {0.0, 1.0, 2.0, 3.0}) mesh.Node(x, 0, 0);
    for (double x : {0.0, 1.0, 2.0, 3.0}) mesh.Node(x, 1, 0);
    mesh.Element(ElemType_Quad, {1, 2, 6, 5});
    mesh.Element(ElemType_Quad, {2, 3, 7, 6});
    mesh.Element(ElemType_Quad, {3, 4, 8, 7});
    mesh.Finish();
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000, Model_Burger);
    // A larger bulk modulus means faster waves and a shorter critical step, so this element sets
    // the minimum.
    Elem_Vector[1]->Bulk *= 4;  // the stiffest
    Elem_Vector[2]->Model = 0;
    EXPECT_DOUBLE_EQ(Creep_Time_Step_Bound(), Elem_Critical_Step(Elem_Vector[1]));
    for (BlockElement* e : Elem_Vector) e->Model = 0;
    // With no active element the result is 0, which Creep_Time_Step_Next takes as "no bound".
    EXPECT_EQ(Creep_Time_Step_Bound(), 0.0);
}

}  // namespace
