/*
 * Checks the rock-mass law with statistical joint sets, from its parameters to the per-element
 * records. The tests on a single material keep one order: rock parameters, joint sets, derived
 * constants, then the stress update, which reads what the earlier steps left in the material. The
 * last test reaches the same law through the setter for a range of element groups, the kernel
 * hooks and the clear step. Settings and the record table are global, which is why the fixture
 * resets them around each test.
 */
#include "kernel/blocks/statistical_rock_mass.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/law_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/mesh_builder.h"

namespace {

class StaRock : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToLoad();
        // Bulk modulus 2, shear modulus 1, cohesion 1, friction angle 30 degrees, tension 0.5 and
        // dilation 0; the small numbers make the derived constants easy to work by hand.
        StaRock_Set_Rock_Param(r, 2.0, 1.0, 1.0, 30.0, 0.5, 0.0);
    }
    void TearDown() override {
        ResetSettingsToLoad();
        StaRock_Clear_Records();
    }
    StaRockJointMat r;
};

TEST_F(StaRock, DerivedConstantsOfKAndG) {
    // Six values describe one set; the first two are dip direction and dip in degrees.
    const double set[6] = {90, 90, 1, 2, 0.1, 30};
    ASSERT_EQ(StaRock_Set_Joint_Sets(r, set, 1), 0);
    StaRock_Derive_Constants(r);
    // E = 9KG / (3K + G) = 18 / 7, and nu = (3K - 2G) / (6K + 2G) = 4 / 14.
    EXPECT_DOUBLE_EQ(r.YoungModulus, 18.0 / 7.0);
    EXPECT_DOUBLE_EQ(r.PoissonRatio, 2.0 / 7.0);
    // The 60 degrees are 45 + 30 / 2, from 2 c tan(45 + phi / 2) with c = 1.
    EXPECT_NEAR(r.Ucs, 2 * std::tan(60 * M_PI / 180), 1e-14);
    EXPECT_NEAR(r.UcsSmall, 0.012 * r.Ucs, 1e-16);
    // The tension is cut at c cot(phi).
    EXPECT_DOUBLE_EQ(r.Rock[4], std::min(0.5, std::cos(M_PI / 6) / std::sin(M_PI / 6)));
    // Dip direction 90, dip 90: normal (-1, 0, 0); dip 0: (0, 0, 1) whatever the direction.
    EXPECT_NEAR(r.SetNormal[0][0], -1.0, 1e-15);
    EXPECT_NEAR(r.SetNormal[0][2], 0.0, 1e-15);
    const double flat[6] = {37, 0, 1, 2, 0.1, 30};
    StaRock_Set_Joint_Sets(r, flat, 1);
    StaRock_Derive_Constants(r);
    EXPECT_NEAR(r.SetNormal[0][2], 1.0, 1e-15);
    // Parameter numbers start at 1. Numbers 0 and 40 give 0.0 instead of an error.
    EXPECT_EQ(StaRock_Get_Param(r, 24), 1.0);
    EXPECT_EQ(StaRock_Get_Param(r, 40), 0.0);
    EXPECT_EQ(StaRock_Get_Param(r, 0), 0.0);
    EXPECT_EQ(StaRock_Get_Param(r, 1), 2.0);
    EXPECT_EQ(StaRock_Get_Param(r, 6), 37.0);
    EXPECT_EQ(StaRock_Get_Param(r, 38), r.Ucs);
}

TEST_F(StaRock, AJointCountOutsideOneToThreeIsRefused) {
    // Room for four sets of six values, so the call with a count of 4 has a full array behind it.
    const double sets[24] = {10, 20, 1, 1, 1, 30};
    ASSERT_EQ(StaRock_Set_Joint_Sets(r, sets, 2), 0);
    for (int count : {0, 4}) {
        EXPECT_EQ(StaRock_Set_Joint_Sets(r, sets, count), -1);
        // A refused call leaves the count and the orientations of the earlier call in place.
        EXPECT_EQ(r.JointCount, 2);
        EXPECT_EQ(r.JointOrient[0][0], 10.0);
    }
}

// A closed, stuck set leaves the isotropic compliance: the increment is Hooke's with 2G for
// the tensor shear strains.
TEST_F(StaRock, ClosedStuckSetGivesTheIsotropicIncrement) {
    // The 10.0 keeps the set stuck under the small stresses used here.
    const double set[6] = {0, 0, 1, 1, 10.0, 30};
    StaRock_Set_Joint_Sets(r, set, 1);
    StaRock_Derive_Constants(r);
    double strain[6] = {}, stress[6] = {-1, -1, -1, 0, 0, 0}, plastic[6] = {}, state[6] = {};
    const double de[6] = {1e-3, -2e-3, 5e-4, 1e-3, -5e-4, 2e-4};
    FailCounters n;
    ASSERT_EQ(StaRock_Stress_Update(r, de, strain, stress, plastic, n, 1.0, state), 0);
    EXPECT_EQ(r.LastOpen, 0.0);
    EXPECT_EQ(r.LastSlideFraction, 0.0);
    // With trace = -5e-4 and K - 2G/3 = 4/3, the first component becomes -1 - 6.67e-4 + 2e-3 =
    // -0.99867.
    const double K = 2.0, G = 1.0, trace = de[0] + de[1] + de[2];
    for (int i = 0; i < 6; ++i) {
        const double expected = (i < 3 ? -1.0 + (K - 2 * G / 3) * trace : 0.0) + 2 * G * de[i];
        EXPECT_NEAR(stress[i], expected, 1e-12) << i;
        EXPECT_EQ(strain[i], de[i]);
    }
}

// An open set (tensile normal stress) has A = 2 / (2 - nu) and B = 1 - A: along its normal the
// compliance grows by rho (A + B) = rho, rho = 16 (1 - nu^2) / (pi E) density radius.
TEST_F(StaRock, OpenSetSoftensAlongItsNormal) {
    // Moduli of realistic size are needed here, because the directional moduli are in units of 1e9
    // and the rating changes its formula at 10.
    StaRock_Set_Rock_Param(r, 2e10, 1e10, 1e6, 30.0, 1e5, 0.0);
    const double set[6] = {0, 0, 2.0, 0.5, 0.0, 30};
    StaRock_Set_Joint_Sets(r, set, 1);
    StaRock_Derive_Constants(r);
    double strain[6] = {}, stress[6] = {0, 0, 1e3, 0, 0, 0}, plastic[6] = {}, state[6] = {};
    // A zero increment is enough: the compliance, the open share and the ratings are still worked
    // out from the current stress.
    const double de[6] = {};
    FailCounters n;
    StaRock_Stress_Update(r, de, strain, stress, plastic, n, 1.0, state);
    const double E = r.YoungModulus, nu = r.PoissonRatio;
    EXPECT_EQ(r.LastOpen, 1.0);
    EXPECT_EQ(r.LastSlideFraction, 1.0);
    EXPECT_DOUBLE_EQ(r.SetShearCompliance[0], 2 / (2 - nu));
    const double rho = 16 * (1 - nu * nu) / (M_PI * E) * 2.0 * 0.5;
    const double mz = 1.0 / (1.0 / E + rho) / 1e9, mx = E / 1e9;
    // These two assertions make sure that both rating formulas are exercised: mz is about 4.53 and
    // gives a rating near 41.2, mx is about 25.7 and gives 62.9.
    ASSERT_LT(mz, 10.0);
    ASSERT_GT(mx, 10.0);
    EXPECT_NEAR(r.DirModulus[2], mz, mz * 1e-12);
    EXPECT_NEAR(r.Rating[2], 40 * std::log10(mz) + 15, 1e-9);
    EXPECT_NEAR(r.DirModulus[0], mx, mx * 1e-12);
    EXPECT_NEAR(r.Rating[0], (mx + 100) / 2, 1e-9);
}

TEST_F(StaRock, SingularComplianceKeepsTheStress) {
    StaRockJointMat zero;
    StaRock_Set_Rock_Param(zero, 2.0, 1.0, 1.0, 30.0, 0.5, 0.0);
    const double set[6] = {0, 0, 1, 1, 1, 30};
    StaRock_Set_Joint_Sets(zero, set, 1);
    StaRock_Derive_Constants(zero);
    // Done after the constants are derived, so that the update meets the zeros and has no
    // compliance to invert.
    zero.ComplianceIso[0] = zero.ComplianceIso[1] = 0.0;
    double strain[6] = {}, stress[6] = {-1, -1, -1, 0, 0, 0}, plastic[6] = {}, state[6] = {};
    const double de[6] = {1e-3, 0, 0, 0, 0, 0};
    FailCounters n;
    EXPECT_EQ(StaRock_Stress_Update(zero, de, strain, stress, plastic, n, 1.0, state), -1);
    EXPECT_EQ(stress[0], -1.0);
    // On failure the strain has already taken the increment; only the stress is held back.
    EXPECT_EQ(strain[0], 1e-3);
}

TEST_F(StaRock, SetterFillsTheRecordsOfTheGroupRange) {
    testmesh::MeshBuilder mesh;
    for (double y : {0.0, 1.0})
        for (double x : {0.0, 1.0, 2.0}) mesh.Node(x, y);
    // Node numbers start at 1 and run along x first, so 1, 2, 5, 4 goes round the left square.
    mesh.Element(ElemType_Quad, {1, 2, 5, 4});
    mesh.Element(ElemType_Quad, {2, 3, 6, 5});
    mesh.Finish();
    const double set[6] = {30, 60, 1, 2, 0, 30};
    // Material values unset: refused after the first element's joint sets are stored.
    Reset_All_Element_Material();
    EXPECT_EQ(SetStaRockJointProperty_Vey(set, 1, -100, 100), -1);
    ASSERT_EQ(StaRockJointMat_Table.size(), 2u);
    EXPECT_EQ(StaRockJointMat_Table[0].JointCount, 1);
    // A count of -1 marks a record that has not been given joint sets.
    EXPECT_EQ(StaRockJointMat_Table[1].JointCount, -1);

    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000, Model_SJRock);
    for (BlockElement* e : Elem_Vector) {
        e->MatCold().Cohesion0 = 1e6, e->MatCold().FrictionAngle0 = 30, e->MatCold().Tension0 = 1e5,
        e->MatCold().DilationAngle0 = 0;
    }
    // Only the second element falls in the group range 2 to 2 used below.
    Elem_Vector[1]->Group = 2;
    EXPECT_EQ(SetStaRockJointProperty_Vey(set, 1, 2, 2), 0);
    EXPECT_EQ(StaRockJointMat_Table[1].JointCount, 1);
    EXPECT_NEAR(StaRockJointMat_Table[1].YoungModulus, 1e9, 1e-3);
    EXPECT_TRUE(kelmor::Call_Hook<kelmor::Hook::StaRock_Joint_Record_Set>(Elem_Vector[1]->Id));
    double v = 0;
    EXPECT_TRUE(kelmor::Call_Hook<kelmor::Hook::StaRock_Element_Param>(std::size_t{1}, 24, &v));
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(SetStaRockJointProperty_Vey(set, 4, 2, 2), -1);  // a count of 4
    // The clear-all of the materials empties the records.
    kelmor::Kernel_Modules().ClearStep(kelmor::ClearSlot::MaterialTables)();
    EXPECT_TRUE(StaRockJointMat_Table.empty());
}

}  // namespace
