// Values of the particle and fracture modules that the monitors read, with their fields set by
// hand: the continuum keys of one particle (state values, the plastic bulk and shear measures
// by calculation type and law), the recent-failure window and damage sums of bonded contacts,
// the fracture-fluid mass and effective radius; and the particle value refusals in both
// languages, which change nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "../core/kernel_fixture.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/output/global_monitors.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_monitors.h"
#include "kernel/particles/particle_props.h"
#include "kernel/seepage/frac_seepage.h"

namespace {

void One_Sphere() {
    const double c[3] = {0, 0, 0};
    Ball_SingleCreat(1, 2, 0.1, c);
}

TEST(ParticleMonitorValues, ContinuumKeysReadTheStateValuesAndThePlasticMeasures) {
    Kelmor_ResetToLoadState();
    One_Sphere();
    Ball& b = Balls[0];
    for (int k = 0; k < 6; ++k) b.Cold().ContHistory[k] = 10.0 + k;
    // Plastic strain (0.003, -0.001, 0.001, 0.002, 0, -0.001): ev = 0.003, and with ev/3 = 0.001
    // es = sqrt(0.002^2 + 0.002^2 + 0 + 2 (0.002^2 + 0.001^2)) = sqrt(1.8e-5).
    const double p[6] = {0.003, -0.001, 0.001, 0.002, 0.0, -0.001};
    for (int k = 0; k < 6; ++k) b.Cold().ContState[k] = p[k];
    b.Cold().Strain[0] = 7.0;
    b.Cold().Strain[1] = 8.0;
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Ball_Get_Monitor_Value("pa_gvar" + std::to_string(k + 1), 0), 10.0 + k) << k;
    EXPECT_EQ(Ball_Get_Monitor_Value("pa_pcmm_pressure", 0), 10.0);
    EXPECT_EQ(Ball_Get_Monitor_Value("pa_pcmm_temperature", 0), 11.0);
    EXPECT_EQ(Ball_Get_Monitor_Value("pa_pcmm_energy", 0), 12.0);
    struct Case {
        int32_t calType, law;
        double bulk, shear;
    };
    const Case cases[] = {
        {1, 3, 7.0, 8.0},                  // plain particles: the first two strain entries
        {2, 3, 0.003, std::sqrt(1.8e-5)},  // continuum particles under a plastic law
        {4, 2, 0.003, std::sqrt(1.8e-5)},  // material points
        {2, 1, 0.0, 0.0},                  // the linear law has no plastic strain
        {3, 3, 0.0, 0.0},                  // fragment flight
    };
    for (const Case& c : cases) {
        Particle_Cal_Type = c.calType;
        b.Cold().PcmmModel = c.law;
        EXPECT_NEAR(Ball_Get_Monitor_Value("pa_bulk_strain", 0), c.bulk, 1e-15) << c.calType << " " << c.law;
        EXPECT_NEAR(Ball_Get_Monitor_Value("pa_shear_strain", 0), c.shear, 1e-15)
            << c.calType << " " << c.law;
    }
    EXPECT_EQ(Stop_Cal, 0);
}

TEST(ParticleMonitorValues, RecentFailuresCountWithinTheMonitorIntervalAndDamagesAddUp) {
    Kelmor_ResetToLoadState();
    One_Sphere();
    Ball& b = Balls[0];
    // Failed at 91 (tension), 90 (shear), 95 (shear), 100 (tension, in the cycle after the row),
    // a contact found during the run that failed at 99, and an intact bond. The row at cycle 100
    // follows the cycles 90 to 99 (a failure is stamped with the Iter_Now of its cycle, the row is
    // read after Iter_Now has moved on): Monitor_Iter 10 there counts 90, 91 and 95, not 100.
    struct Record {
        uint8_t initial;
        int32_t type, iter;
        double damageT, damageS;
    };
    const Record records[] = {{1, 1, 91, 1.0, 0.0},  {1, 2, 90, 0.0, 1.0}, {1, 2, 95, 0.5, 0.5},
                              {1, 1, 100, 0.0, 0.0}, {0, 1, 99, 0.9, 0.9}, {1, 0, -1, 0.2, 0.0}};
    for (const Record& r : records) {
        PPContact c;
        c.IfIniContact = r.initial;
        c.InitialFailureType = r.type;
        c.InitialFailureIter = r.iter;
        c.DamageT = r.damageT;
        c.DamageS = r.damageS;
        b.PPList().push_back(c);
    }
    Monitor_Iter = 10;
    Iter_Now = 100;
    EXPECT_EQ(Global_Get_Monitor_Value("gv_ball_failure_num"), 3.0);
    EXPECT_EQ(Global_Get_Monitor_Value("gv_ball_tensile_failure_num"), 1.0);
    EXPECT_EQ(Global_Get_Monitor_Value("gv_ball_shear_failure_num"), 2.0);
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_ball_tensile_damage"), 1.0 + 0.5 + 0.2);
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_ball_shear_damage"), 1.0 + 0.5);
    // 1 - (1 - s)(1 - t): 1, 1, 0.75 and 0.2.
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_ball_combined_damage"), 1.0 + 1.0 + 0.75 + 0.2);
    // The next row, at 110, counts 100 alone: every failure in exactly one row of the two.
    Iter_Now = 110;
    EXPECT_EQ(Global_Get_Monitor_Value("gv_ball_failure_num"), 1.0);
    EXPECT_EQ(Global_Get_Monitor_Value("gv_ball_tensile_failure_num"), 1.0);
    EXPECT_EQ(Global_Get_Monitor_Value("gv_ball_shear_failure_num"), 0.0);
    // At Monitor_Iter 1 the row at 92 counts the failure of cycle 91 only.
    Monitor_Iter = 1;
    Iter_Now = 92;
    EXPECT_EQ(Global_Get_Monitor_Value("gv_ball_failure_num"), 1.0);
    EXPECT_EQ(Global_Get_Monitor_Value("gv_ball_tensile_failure_num"), 1.0);
    Iter_Now = 91;
    EXPECT_EQ(Global_Get_Monitor_Value("gv_ball_failure_num"), 1.0);
    EXPECT_EQ(Global_Get_Monitor_Value("gv_ball_shear_failure_num"), 1.0);
}

TEST(ParticleMonitorValues, FractureFluidMassAndEffectiveRadius) {
    Kelmor_ResetToLoadState();
    FracSeepageModel& m = Frac_Model();
    // Three nodes on two line elements of apertures 1e-4 and 3e-4: the middle node's aperture is
    // their mean 2e-4.
    const double x[3] = {0.0, 1.0, 3.0}, sat[3] = {0.5, 1.0, 2.0};
    for (int i = 0; i < 3; ++i) {
        FracSeepageNode n;
        n.Coord[0] = x[i];
        n.Coord[1] = 0.5 * x[i];
        n.Sat = sat[i];
        n.FDensity = 1000.0;
        n.NodeVolume = 0.5 + i;
        m.Nodes.push_back(n);
    }
    for (int e = 0; e < 2; ++e) {
        FracSeepageElem el;
        el.NodeID = {e, e + 1};
        el.CWidth = e == 0 ? 1e-4 : 3e-4;
        m.Elems.push_back(el);
        m.Nodes[static_cast<std::size_t>(e)].NeighborElemID.push_back(e);
        m.Nodes[static_cast<std::size_t>(e + 1)].NeighborElemID.push_back(e);
    }
    m.Config_FracSeepage = 0;
    EXPECT_EQ(Global_Get_Monitor_Value("gv_fracsp_total_mass"), 0.0);
    EXPECT_EQ(Global_Get_Monitor_Value("gv_fracsp_eff_rad"), 0.0);
    m.Config_FracSeepage = 1;
    // w A min(s, 1) rho, node by node.
    const double mass = 1e-4 * 0.5 * 0.5 * 1000 + 2e-4 * 1.5 * 1.0 * 1000 + 3e-4 * 2.5 * 1.0 * 1000;
    EXPECT_NEAR(Global_Get_Monitor_Value("gv_fracsp_total_mass"), mass, 1e-15);
    // The saturated nodes (1, 0.5) and (3, 1.5): half the diagonal of their box.
    EXPECT_NEAR(Global_Get_Monitor_Value("gv_fracsp_eff_rad"), 0.5 * std::sqrt(4.0 + 1.0), 1e-15);
    m.Nodes[1].Sat = 0.99;
    EXPECT_EQ(Global_Get_Monitor_Value("gv_fracsp_eff_rad"), 0.0);  // one saturated node
    Kelmor_ResetToLoadState();
}

class ParticleValueRefusals : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind(language_);
        testing::internal::GetCapturedStdout();
        One_Sphere();
        Balls[0].Velocity[0] = 3.0;
        host.ClearRecords();
    }
    // The text of the one message box since the last call.
    std::string Message() {
        const auto messages = host.Messages();
        host.ClearRecords();
        return messages.size() == 1 ? messages[0].text : "(" + std::to_string(messages.size()) + " messages)";
    }
    int language_ = tovrix::LANG_ENGLISH;
};

class ParticleValueRefusalsChinese : public ParticleValueRefusals {
protected:
    void SetUp() override {
        language_ = tovrix::LANG_CHINESE;
        ParticleValueRefusals::SetUp();
    }
};

TEST_F(ParticleValueRefusals, ComponentsOutsideTheVectorAreRefusedAndChangeNothing) {
    testing::internal::CaptureStderr();
    double v = -1.0;
    EXPECT_EQ(GetParticleValue(1, "Velocity", 4, &v), -1);
    EXPECT_EQ(v, -1.0);
    EXPECT_EQ(Message(), "Error! The ID of Velocity can only be 1 to 3, now it is 4!");
    EXPECT_EQ(SetParticleValue(1, "Velocity", 0, 9.0), -1);
    EXPECT_EQ(Message(), "Error! The ID of Velocity can only be 1 to 3, now it is 0!");
    EXPECT_EQ(Balls[0].Velocity[0], 3.0);
    EXPECT_EQ(GetParticleValue(1, "Strain", 7, &v), -1);
    EXPECT_EQ(Message(), "Error! The ID of Strain can only be 1 to 6, now it is 7!");
    EXPECT_EQ(SetParticleValue(1, "IfFixVel", 4, 1.0), -1);
    EXPECT_EQ(Message(), "Error! The ID of IfFixVel can only be 1 to 3, now it is 4!");
    EXPECT_EQ(Balls[0].IfFixVel[0], 0);
    // Accepted: the sixth stress, a scalar with any component.
    EXPECT_EQ(SetParticleValue(1, "Stress", 6, 5.0), 0);
    EXPECT_EQ(Balls[0].Cold().Stress[5], 5.0);
    EXPECT_EQ(GetParticleValue(1, "Rad", 99, &v), 0);
    EXPECT_EQ(v, 0.1);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(ParticleValueRefusals, TypeFrictionAndNamesInEnglish) {
    testing::internal::CaptureStderr();
    const Ball before = Balls[0];
    EXPECT_EQ(SetParticleValue(1, "Type", 0, 3.7), -1);
    EXPECT_EQ(Message(), "Error! The particle Type can only be 1 or 2, now it is 3!");
    EXPECT_EQ(SetParticleValue(1, "FrictionAngle", 1, 90.0), -1);
    EXPECT_EQ(Message(),
              "Error! The particle friction angle must be between 0 and 90 degrees, now it is 90.000000!");
    double v = 0.0;
    EXPECT_EQ(GetParticleValue(1, "velocity", 1, &v), -1);
    EXPECT_EQ(Message(), "Error! There is no particle value \"velocity\" to output. Please check.");
    EXPECT_EQ(SetParticleValue(1, "VMass", 1, 1.0), -1);
    EXPECT_EQ(Message(), "Error! There is no particle value \"VMass\" to set. Please check.");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Balls[0].Type, before.Type);
    EXPECT_EQ(Balls[0].FrictionAngle, before.FrictionAngle);
    EXPECT_EQ(Balls[0].VMass, before.VMass);
}

TEST_F(ParticleValueRefusalsChinese, TypeFrictionAndNamesInChinese) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(SetParticleValue(1, "Type", 0, -2.5), -1);
    EXPECT_EQ(Message(), "错误! 颗粒的Type值只能为1或2，现在为-2!");
    EXPECT_EQ(SetParticleValue(1, "FrictionAngle", 1, -1.0), -1);
    EXPECT_EQ(Message(), "错误! 颗粒的内摩擦角只能为0-90度之间，现在为-1.000000!");
    double v = 0.0;
    EXPECT_EQ(GetParticleValue(1, "Speed", 1, &v), -1);
    EXPECT_EQ(Message(), "不包含Speed这样的颗粒信息供输出!请检查!");
    EXPECT_EQ(SetParticleValue(1, "Speed", 1, 1.0), -1);
    EXPECT_EQ(Message(), "不包含Speed这样的颗粒信息供设置!请检查!");
    testing::internal::GetCapturedStderr();
}

TEST(ParticleMonitorValues, NearestParticleIsTheFirstInStoreOrderAndStopsWithinTheTolerance) {
    Kelmor_ResetToLoadState();
    const double a[3] = {0, 0, 0}, b[3] = {1e-7, 0, 0}, c[3] = {1, 0, 0}, d[3] = {1, 0, 0};
    for (const double* p : {a, b, c, d}) Ball_SingleCreat(1, 2, 0.01, p);
    // Particle 2 sits on the point, but particle 1 is within a squared distance of 1e-12 first.
    EXPECT_EQ(GetParticleIDValue(1e-7, 0, 0), 1);
    // Particles 3 and 4 share their centre: the first of them.
    EXPECT_EQ(GetParticleIDValue(0.9, 0, 0), 3);
    EXPECT_EQ(GetParticleIDValue(0.4, 0, 0), 2);
}

TEST_F(ParticleValueRefusals, ShapeFactorByGroupAndShowByKineticEnergy) {
    // Spheres of groups 2, 3 and 4 (the fixture's sphere is group 1) moving at 1, 2 and 3 m/s.
    for (int g = 2; g <= 4; ++g) {
        const double c[3] = {double(g), 0, 0};
        Ball_SingleCreat(g, 2, 0.1, c);
        Balls.back().Mass = 2.0;
        Balls.back().Velocity[1] = g - 1.0;
    }
    Ball_Set_ShapeFactor_By_Group(0.5, 2, 3);
    EXPECT_EQ(Balls[0].Cold().ShapeFactor, 1.0);
    EXPECT_EQ(Balls[1].Cold().ShapeFactor, 0.5);
    EXPECT_EQ(Balls[2].Cold().ShapeFactor, 0.5);
    EXPECT_EQ(Balls[3].Cold().ShapeFactor, 1.0);
    // Energies 1, 4 and 9 J: the range 3 .. 9 hides groups 3 and 4 but not group 2.
    Ball_Set_Show_By_Value(0, "kinetic_energy", 3.0, 9.0, 2, 4);
    EXPECT_EQ(Balls[1].IfShow, 1);
    EXPECT_EQ(Balls[2].IfShow, 0);
    EXPECT_EQ(Balls[3].IfShow, 0);
    EXPECT_TRUE(host.Messages().empty());
    testing::internal::CaptureStderr();
    Ball_Set_Show_By_Value(1, "kinetic", 0.0, 100.0, 2, 4);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Message(), "Particles shown by value: there is no keyword kinetic! Please check.");
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Balls[2].IfShow, 0);
}

TEST_F(ParticleValueRefusalsChinese, ShowByAnUnknownValueSaysSoOnce) {
    for (int k = 0; k < 3; ++k) {
        const double c[3] = {double(k + 1), 0, 0};
        Ball_SingleCreat(1, 2, 0.1, c);
    }
    testing::internal::CaptureStderr();
    Ball_Set_Show_By_Value(0, "mass", 0.0, 1e9, 1, 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Message(), "颗粒按照某一个量的取值隐藏显示，没有mass这样的关键词! 请检查");
    for (const Ball& b : Balls) EXPECT_EQ(b.IfShow, 1);
}

}  // namespace
