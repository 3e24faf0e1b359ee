// Detonation and gas pressures of one element through the element force pass, against the
// closed forms of the equations of state: the Landau pressure rho D^2 / (2 (gamma1 + 1)) of a
// fully burnt charge at its initial volume, the JWL pressure of TNT at relative volumes 1 and
// 2, the adiabatic air pressure after a 10 % compression, the pressures of the current volume in
// small and large displacement, the arrival of the front at d / D + t_b, and the switch-off of a
// burnt-out charge.
#include <gtest/gtest.h>

#include <cmath>

#include "block_mesh.h"
#include "kernel/setup/material_tables.h"

namespace {

class ExplosivePressure : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToLoad();
        Reset_Material_Tables_To_Load();
        physmesh::Use_Test_Threads();
        Iter_Now = 0;
        Time_Now = 0.0;
        Fresh_Element();
    }
    // The unit cube of Mohr-Coulomb rock, undeformed.
    void Fresh_Element() {
        mesh.reset();
        mesh = physmesh::Box(1, 1, 1, 1.0);
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 1000, Model_MC);
        e = Elem_Vector.at(0);
        e->Cohesion = e->MatCold().Cohesion0 = 1e6;
        e->FrictionAngle = e->MatCold().FrictionAngle0 = 30;
        e->Tension = e->MatCold().Tension0 = 1e6;
    }
    void TearDown() override {
        mesh.reset();
        Reset_Material_Tables_To_Load();
        ResetSettingsToLoad();
        Time_Now = 0.0;
    }
    // Mean stress of the element after one force pass at time t (from zero stress when fresh).
    double Mean_Stress_At(double t, bool fresh = false) {
        if (fresh)
            for (double& s : e->Stress) s = 0.0;
        Time_Now = t;
        Cal_Block_Force();
        return (e->Stress[0] + e->Stress[1] + e->Stress[2]) / 3.0;
    }
    // Every node moved by the same factor towards the origin: relative volume scale^3.
    void Scale_Nodes(double scale) {
        for (BlockNode* n : Node_Vector)
            for (int i = 0; i < 3; ++i) n->DeltDisp()[i] = (scale - 1.0) * n->Coord0[i];
    }
    std::unique_ptr<testmesh::MeshBuilder> mesh;
    BlockElement* e = nullptr;
};

const double kOrigin[3] = {0.0, 0.0, 0.0};

TEST_F(ExplosivePressure, FullyBurntLandauChargeCarriesItsInitialPressure) {
    // rho = 1000, D = 4000, gamma1 = 3: A = rho D^2 / 8 = 2.000 GPa (V = V0 lies below V_k).
    Set_LangDao_Blast_Source(1, 1000, 4000, 4e6, 3.0, 1.4, 1e12, kOrigin, 1, 0.0, 1.0);
    e->Model = Model_Landau;
    Set_Elem_Cold(e, &ElemCold::LandauMatNo, 1);
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Solid_Cal_Mode = mode;
        EXPECT_NEAR(Mean_Stress_At(0.01), -2.0e9, 2e9 * 1e-9);
        EXPECT_EQ(e->Stress[3], 0.0);
    }
    // The Chapman-Jouguet pressure caps it.
    LandauSource_Table[1].PCJ = 1.5e9;
    EXPECT_NEAR(Mean_Stress_At(0.01), -1.5e9, 1.0);
}

TEST_F(ExplosivePressure, JWLOfTNTAtRelativeVolumesOneAndTwo) {
    // A = 371.2 GPa, B = 3.231 GPa, R1 = 4.15, R2 = 0.95, omega = 0.30, E0 = 7 GJ/m^3.
    Set_JWL_Blast_Source(1, 1630, 7e9, 3.712e11, 3.231e9, 4.15, 0.95, 0.30, 1e12, 6930, kOrigin, 1, 0.0, 1.0);
    e->Model = Model_JWL;
    Set_Elem_Cold(e, &ElemCold::JWLMatNo, 1);
    Solid_Cal_Mode = 2;
    EXPECT_NEAR(-Mean_Stress_At(0.01), 8.38e9, 8.38e9 * 0.005);
    Scale_Nodes(std::cbrt(2.0));
    Large_Displace = 1;
    for (BlockNode* n : Node_Vector)
        for (int i = 0; i < 3; ++i) n->Coord()[i] = n->Coord0[i] + n->DeltDisp()[i];
    EXPECT_NEAR(e->Volume0, 1.0, 1e-12);
    EXPECT_NEAR(-Mean_Stress_At(0.01), 1.55e9, 1.55e9 * 0.005);
    EXPECT_NEAR(e->Volume, 2.0, 1e-9);
}

TEST_F(ExplosivePressure, AirCompressedTenPercent) {
    Set_Air_State_Prop(1, 1.29, 1e5, 1.4);
    e->Model = Model_Air;
    Set_Elem_Cold(e, &ElemCold::AirMatNo, 1);
    Solid_Cal_Mode = 2;
    EXPECT_NEAR(-Mean_Stress_At(0.0), 1e5, 1e-6);
    Large_Displace = 1;
    for (BlockNode* n : Node_Vector) n->Coord()[2] = 0.9 * n->Coord0[2];
    EXPECT_NEAR(-Mean_Stress_At(0.0), 1.1589 * 1e5, 1e5 * 1e-4);
}

// The unit cube stretched along one axis (its small-strain and exact volumes agree) carries the
// pressure of its current volume in both displacement modes and both stress-point modes.
TEST_F(ExplosivePressure, GasPressuresFollowTheCurrentVolumeInBothDisplacementModes) {
    Set_JWL_Blast_Source(1, 1630, 7e9, 3.712e11, 3.231e9, 4.15, 0.95, 0.30, 1e12, 6930, kOrigin, 1, 0.0, 1.0);
    Set_LangDao_Blast_Source(1, 1000, 4000, 4e6, 3.0, 1.4, 1e12, kOrigin, 1, 0.0, 1.0);
    Set_Air_State_Prop(1, 1.29, 1e5, 1.4);
    const auto jwl = [](double v) {
        const double A = 3.712e11, B = 3.231e9, R1 = 4.15, R2 = 0.95, w = 0.30, E0 = 7e9;
        return A * (1 - w / (R1 * v)) * std::exp(-R1 * v) + B * (1 - w / (R2 * v)) * std::exp(-R2 * v) +
               w * E0 / v;
    };
    // Landau with rho 1000, D 4000, gamma1 3: A (V0 / V)^3 with A = 2 GPa below V_k = 1.154 V0.
    struct Case {
        int32_t model;
        int axis;
        double v, pressure;
    };
    const Case cases[] = {{Model_JWL, 0, 2.0, jwl(2.0)},
                          {Model_JWL, 1, 0.8, jwl(0.8)},
                          {Model_Landau, 2, 0.9, 2e9 / (0.9 * 0.9 * 0.9)},
                          {Model_Air, 2, 0.9, 1e5 * std::pow(1 / 0.9, 1.4)},
                          {Model_Air, 0, 1.5, 1e5 * std::pow(1 / 1.5, 1.4)}};
    for (const Case& c : cases)
        for (const uint8_t large : {0, 1})
            for (const int mode : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "model " << c.model << " axis " << c.axis << " v " << c.v
                                                << " Large_Displace " << int(large) << " mode " << mode);
                Large_Displace = large;
                Solid_Cal_Mode = mode;
                Fresh_Element();
                e->Model = c.model;
                Set_Elem_Cold(e, &ElemCold::JWLMatNo, 1);
                Set_Elem_Cold(e, &ElemCold::LandauMatNo, 1);
                Set_Elem_Cold(e, &ElemCold::AirMatNo, 1);
                for (BlockNode* n : Node_Vector)
                    for (int i = 0; i < 3; ++i) {
                        n->DeltDisp()[i] = i == c.axis ? (c.v - 1.0) * n->Coord0[i] : 0.0;
                        n->Coord()[i] = n->Coord0[i] + (large ? n->DeltDisp()[i] : 0.0);
                    }
                EXPECT_NEAR(-Mean_Stress_At(0.01, true), c.pressure, c.pressure * 1e-9);
                if (large) EXPECT_NEAR(e->Volume, c.v, 1e-9);
            }
}

TEST_F(ExplosivePressure, FrontArrivesAtDistanceOverSpeedAfterTheBeginTime) {
    const double D = 4000, tb = 2e-3;
    const double fire[3] = {10.5, 0.5, 0.5};  // 10 m from the centroid
    Set_LangDao_Blast_Source(1, 1000, D, 4e6, 3.0, 1.4, 1e12, fire, 1, tb, 1.0);
    e->Model = Model_Landau;
    Set_Elem_Cold(e, &ElemCold::LandauMatNo, 1);
    Solid_Cal_Mode = 2;
    const double arrival = 10.0 / D + tb;
    EXPECT_EQ(Mean_Stress_At(arrival * (1 - 1e-9)), 0.0);  // rock, and undeformed
    EXPECT_LT(Mean_Stress_At(arrival * (1 + 1e-6)), 0.0);
    // The individual detonation velocity moves the arrival.
    If_Use_Indi_Deto_Vel = 1;
    Indi_Deto_Vel = 2000;
    EXPECT_EQ(Mean_Stress_At(10.0 / 2000 + tb - 1e-7, true), 0.0);
    EXPECT_LT(Mean_Stress_At(10.0 / 2000 + tb + 1e-6, true), 0.0);
}

TEST_F(ExplosivePressure, GasLeakageDecaysFromTheArrival) {
    Set_LangDao_Blast_Source(1, 1000, 4000, 4e6, 3.0, 1.4, 1e12, kOrigin, 1, 0.0, 1.0);
    ASSERT_EQ(Set_LangDao_Leakage_Mat(0.01, 2.0, 1, 1), 0);
    e->Model = Model_Landau;
    Set_Elem_Cold(e, &ElemCold::LandauMatNo, 1);
    Solid_Cal_Mode = 2;
    const double ta = std::sqrt(0.75) / 4000;
    const double t = 0.01 + ta;
    EXPECT_NEAR(-Mean_Stress_At(t), 2e9 * std::exp(-1.0), 2e9 * 1e-9);
}

TEST_F(ExplosivePressure, BurntOutChargeIsSwitchedOff) {
    Set_JWL_Blast_Source(1, 1630, 7e9, 3.712e11, 3.231e9, 4.15, 0.95, 0.30, 1e12, 6930, kOrigin, 1, 0.0,
                         1e-3);
    e->Model = Model_JWL;
    Set_Elem_Cold(e, &ElemCold::JWLMatNo, 1);
    for (BlockNode* n : Node_Vector) n->Velocity()[0] = 1.0;
    EXPECT_LT(Mean_Stress_At(0.5e-3), 0.0);
    EXPECT_EQ(e->Model, Model_JWL);
    Mean_Stress_At(1.5e-3);
    EXPECT_EQ(e->Model, Model_None);
    EXPECT_EQ(e->State, 0);
    EXPECT_EQ(e->FailIter, -1);
    for (double s : e->Stress) EXPECT_EQ(s, 0.0);
    for (BlockNode* n : Node_Vector) {
        EXPECT_EQ(n->Velocity()[0], 0.0);
        EXPECT_EQ(n->NeighborElemCount(), 0);
        EXPECT_NEAR(n->NodeVolume, 0.0, 1e-12);
    }
}

}  // namespace
