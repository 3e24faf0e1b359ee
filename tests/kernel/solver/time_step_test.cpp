#include "kernel/solver/time_step.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/critical_step.h"
#include "kernel/conditions/quiet_bounds.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"
#include "kernel/setup/material_tables.h"

namespace {

class TimeStep : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        ResetSettingsToLoad();
        host.ClearRecords();
        savedSpringTerm = kelmor::Kernel_Modules().GetHook<kelmor::Hook::TimeStep_Spring_Term>();
    }
    void TearDown() override {
        kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::TimeStep_Spring_Term>(savedSpringTerm);
        FreshKernel::TearDown();
        ResetSettingsToLoad();
    }

    // Unit cube, E 1e9, nu 0.25, density 2500.
    BlockElement* Cube() {
        const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (const auto& p : x) mesh.Node(p[0], p[1], p[2]);
        BlockElement* e = mesh.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
        mesh.Finish();
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
        return e;
    }
    static double CubeElasticStep() { return 1.0 / std::sqrt((4.0 / 3.0 * 4e8 + 1e9 / 1.5) / 2500.0); }
    // The block term of the model as it stands, before its factor 0.9: the lesser of the elements'
    // transit times and the nodal bound (below the transit time for a hexahedron).
    static double BlockStep() {
        EXPECT_EQ(Cal_TimeStep(1.0), 0);
        return Time_Step / 0.9;
    }

    // An active spring on the cube's first node against the cube itself, with normal
    // stiffness kn and shear stiffness ks; Total_Spring_Num counts it.
    static ContactSpring* Spring(BlockElement* e, double kn, double ks) {
        ContactSpring* s = ContactSpring_New();
        s->Active = 1;
        s->Model = 1;
        s->Elem = e;
        s->Face = 0;
        s->Node = e->Nodes[0];
        s->InContact = 1;
        s->TargetElem = e;
        s->TargetFace = 1;
        s->Kn = kn;
        s->Ks = ks;
        Spring_List_Append(s);
        Rebuild_Spring_Vector();
        return s;
    }

    testmesh::MeshBuilder mesh;
    double (*savedSpringTerm)(double) = nullptr;
};

}  // namespace

TEST_F(TimeStep, HeightIsTheSmallestNodeToOppositeFaceDistance) {
    const double s3 = std::sqrt(3.0);
    const struct {
        const char* name;
        int32_t type;
        std::vector<std::array<double, 3>> nodes;
        double h;
    } cases[] = {
        {"unit square", ElemType_Quad, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1.0},
        {"rectangle 2 x 0.5", ElemType_Quad, {{0, 0, 0}, {2, 0, 0}, {2, 0.5, 0}, {0, 0.5, 0}}, 0.5},
        {"right triangle of legs 1", ElemType_Triangle, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, std::sqrt(0.5)},
        {"corner tetrahedron", ElemType_Tet, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1.0 / s3},
        {"wedge of unit legs, height 3",
         ElemType_Wedge,
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 3}, {1, 0, 3}, {0, 1, 3}},
         std::sqrt(0.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testmesh::MeshBuilder m;
        std::vector<int32_t> ids;
        for (const auto& p : c.nodes) ids.push_back(m.Node(p[0], p[1], p[2])->Id);
        BlockElement* e = m.Element(c.type, ids);
        m.Finish();
        EXPECT_NEAR(Elem_Critical_Height(e), c.h, 1e-12);
    }
    BlockElement bare;
    EXPECT_EQ(Elem_Critical_Height(&bare), 1e20);
}

TEST_F(TimeStep, BlockTermWithSafetyFactorsAndCoefficient) {
    Cube();
    const double block = BlockStep();
    EXPECT_LT(block, CubeElasticStep());
    EXPECT_EQ(Cal_TimeStep(0.5), 0);
    EXPECT_NEAR(Time_Step, 0.9 * block * 0.5, 1e-15);

    // Any spring count adds a second factor 0.9, even when the spring term is larger.
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::TimeStep_Spring_Term>(
        [](double) { return 1.0; });
    Total_Spring_Num = 1;
    EXPECT_EQ(Cal_TimeStep(1.0), 0);
    EXPECT_NEAR(Time_Step, 0.81 * block, 1e-15);

    // A smaller spring term governs.
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::TimeStep_Spring_Term>(
        [](double step) { return std::fmin(step, 1e-7); });
    EXPECT_EQ(Cal_TimeStep(1.0), 0);
    EXPECT_NEAR(Time_Step, 0.9e-7, 1e-20);
    Total_Spring_Num = 0;
}

// The unit cube's nodes all carry the same row sum R = m w^2, w = 2 / block (the nodal bound
// governs the cube). The central difference with a dashpot c on the previous step's velocity is
// stable while m >= R dt^2 / 4 + c dt / 2, dt = (sqrt(c^2 + 4 R m) - c) / R; local damping alpha
// acts on every force at the node (1 + alpha) times in the odd-even mode, as a mass m / (1 + alpha).
// In both element modes.
TEST_F(TimeStep, DampingLowersTheNodalBoundByTheDampedCentralDifference) {
    BlockElement* e = Cube();
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Solid_Cal_Mode = mode;
        If_Virtural_Mass = 0;
        If_Quiet_Bound = 0;
        for (BlockElement* x : Elem_Vector)
            for (int32_t f = 0; f < x->TotalFace; ++f)
                for (int a = 0; a < 3; ++a) x->Faces[f].IfQuietBound[a] = 0;
        for (BlockNode* n : Node_Vector) n->LocalDamp() = 0.0;
        const double block = BlockStep();
        const double undamped = Time_Step;
        const double m = 2500.0 / 8.0, w = 2.0 / block, R = m * w * w;
        const auto damped = [&](double mass, double c) {
            return 0.9 * (std::sqrt(c * c + 4.0 * R * mass) - c) / R;
        };
        const double zp = std::sqrt(2500.0 * (e->Bulk + 4.0 * e->Shear / 3.0));
        struct Case {
            const char* name;
            double alpha, beta, massCoeff;
            int rayleigh, virtualMass;
            double expected;
        };
        const double beta = 0.2 * block, massCoeff = 0.3 * w;
        const Case cases[] = {
            {"local damping 0.8 on real masses", 0.8, 0, 0, 0, 0, 0.9 * block / std::sqrt(1.8)},
            {"local damping 0.3 on real masses", 0.3, 0, 0, 0, 0, 0.9 * block / std::sqrt(1.3)},
            {"local damping under virtual masses", 0.8, 0, 0, 0, 1, undamped},
            {"stiffness-proportional Rayleigh", 0, beta, 0, 1, 0, damped(m, beta * R)},
            {"both Rayleigh coefficients", 0, beta, massCoeff, 1, 0, damped(m, beta * R + massCoeff * m)},
            {"Rayleigh and local damping", 0.8, beta, 0, 1, 0, damped(m / 1.8, beta * R)},
            {"Rayleigh coefficients while it is off", 0, beta, massCoeff, 0, 0, undamped},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (BlockNode* n : Node_Vector) n->LocalDamp() = c.alpha;
            e->RayleighDampK = c.beta;
            e->RayleighDampM = c.massCoeff;
            If_Cal_Rayleigh = c.rayleigh;
            If_Virtural_Mass = c.virtualMass;
            ASSERT_EQ(Cal_TimeStep(1.0), 0);
            if (c.expected == undamped)
                EXPECT_EQ(Time_Step, undamped);  // the same bits
            else
                EXPECT_NEAR(Time_Step, c.expected, 1e-12 * c.expected);
        }
        If_Cal_Rayleigh = 0;
        If_Virtural_Mass = 0;
        for (BlockNode* n : Node_Vector) n->LocalDamp() = 0.0;

        // A quiet base: its four nodes carry rho c_p times their quarter of the face (normal and
        // shear flagged, the larger impedance bounds the dashpot).
        no_reflection(true, true, true, -1, 2, -1, 2, -0.1, 0.1);
        ASSERT_EQ(If_Quiet_Bound, 1);
        ASSERT_EQ(Cal_TimeStep(1.0), 0);
        EXPECT_NEAR(Time_Step, damped(m, zp * 0.25), 1e-12 * Time_Step);
        // Only the tangents flagged: rho c_s.
        no_reflection(true, true, false, -1, 2, -1, 2, -0.1, 0.1);
        ASSERT_EQ(Cal_TimeStep(1.0), 0);
        EXPECT_NEAR(Time_Step, damped(m, std::sqrt(2500.0 * e->Shear) * 0.25), 1e-12 * Time_Step);
    }
    Solid_Cal_Mode = 1;
}

TEST_F(TimeStep, ElementsWithoutMaterialGiveNoTerm) {
    BlockElement* e = Cube();
    const struct {
        const char* name;
        double density, bulk, shear;
    } cases[] = {
        {"density 0", 0.0, 1e9, 4e8},
        {"unset material", -1.0, -1.0, -1.0},
        {"unset moduli", 2500.0, -1.0, -1.0},
        {"moduli 0", 2500.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e->Density = c.density;
        e->Bulk = c.bulk;
        e->Shear = c.shear;
        EXPECT_TRUE(std::isnan(Elem_Critical_Step(e)));
    }
}

TEST_F(TimeStep, NoApplicableTermKeepsTheStepAndSaysSo) {
    const struct {
        const char* name;
        void (*setUp)();
    } cases[] = {
        {"empty model", [] {}},
        {"mechanics off", [] { Mechanic_Cal = 0; }},
        {"creep on skips the elastic terms", [] { Creep_Cal = 1; }},
        {"only unset elements",
         [] {
             for (BlockElement* e = Elem_List.first; e; e = e->Next) e->Density = -1.0;
         }},
    };
    bool withCube = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettingsToLoad();
        if (withCube && !Elem_List.first) Cube();
        withCube = true;
        c.setUp();
        host.ClearRecords();
        Time_Step = 2.5e-5;
        EXPECT_EQ(Cal_TimeStep(1.0), -1);
        EXPECT_EQ(Time_Step, 2.5e-5);
        EXPECT_NE(host.Output().find("the time step stays 2.500000e-05"), std::string::npos) << host.Output();
    }
}

TEST_F(TimeStep, RefusesACoefficientOrStepNotAboveZero) {
    Cube();
    for (double c : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        SCOPED_TRACE(c);
        Time_Step = 1e-4;
        EXPECT_EQ(Cal_TimeStep(c), -1);
        EXPECT_EQ(Time_Step, 1e-4);
    }
    // A flat element (all nodes in one plane) has height 0.
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->Coord()[2] = 0.0;
    Renew_All_Element_Centroid_And_Faces();
    host.ClearRecords();
    EXPECT_EQ(Cal_TimeStep(1.0), -1);
    EXPECT_EQ(Time_Step, 1e-4);
    EXPECT_NE(host.Output().find("The critical time step is 0.000000e+00"), std::string::npos)
        << host.Output();
}

TEST_F(TimeStep, PoreSeepageAndHeatTerms) {
    Cube();
    Mechanic_Cal = 0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        n->PoreData = new NodePoreData;  // porosity 0.5, fluid bulk 2e9, permeability 1e-8, Biot M 2e9
        n->HeatData = new NodeHeatData;
        n->HeatData->HeatTransC = 2.0;
        n->HeatData->SpeciHeat = 1000.0;
        n->HeatData->Density = 1500.0;  // the node pass's density, not the element's 2500
    }
    const struct {
        const char* name;
        uint8_t pore, biot, heat;
        double expected;
    } cases[] = {
        {"pore: 0.5 h^2 / (K / (n / Kf))", 1, 0, 0, 0.5 / (1e-8 / (0.5 / 2e9))},
        {"pore with Biot: 0.5 h^2 / (K M)", 1, 1, 0, 0.5 / (1e-8 * 2e9)},
        {"heat: 0.1 h^2 / (lambda / rho / c), rho the heat density", 0, 0, 1, 0.1 / (2.0 / 1500.0 / 1000.0)},
        {"both: the smaller", 1, 0, 1, 0.5 / (1e-8 / (0.5 / 2e9))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Config_PoreSeepage = PoreSeepage_Cal = c.pore;
        If_Biot_Cal = c.biot;
        Config_Heat = Heat_Cal = c.heat;
        EXPECT_EQ(Cal_TimeStep(2.0), 0);
        EXPECT_NEAR(Time_Step, 2.0 * c.expected, 1e-12 * c.expected);
    }
}

TEST_F(TimeStep, ScalingRaisesDensityOrLowersModuliOfTooFastElements) {
    BlockElement* e = Cube();
    mesh.Rebuild_Vectors();
    const double own = CubeElasticStep();  // about 1.6e-3

    // Elements whose own step is at least 1.5 x the wanted one are left alone.
    EXPECT_EQ(ScaleTimeStepForSpecialElem(own / 1.5, 1.0, 1), 0);
    EXPECT_EQ(e->Density, 2500.0);

    double massBefore = 0.0;
    for (BlockNode* n : Node_Vector) massBefore += n->Mass();
    const double target = 2.0 * own;
    EXPECT_EQ(ScaleTimeStepForSpecialElem(target / 1.5, 1.0, 1), 0);
    EXPECT_NEAR(Elem_Critical_Step(e), target, 1e-12 * target);
    double massAfter = 0.0;
    for (BlockNode* n : Node_Vector) massAfter += n->Mass();
    EXPECT_NEAR(massAfter - massBefore, (e->Density - 2500.0) * 1.0, 1e-9 * massAfter);  // unit volume
    EXPECT_NEAR(e->Density, 4.0 * 2500.0, 1e-9);

    const double young = e->Young, bulk0 = e->MatCold().Bulk0;
    EXPECT_EQ(ScaleTimeStepForSpecialElem(target, 2.0 / 1.5, 2), 0);  // T = 4 x own step now
    EXPECT_NEAR(Elem_Critical_Step(e), 2.0 * target, 1e-12 * target);
    EXPECT_NEAR(e->Young / young, 0.25, 1e-12);
    EXPECT_NEAR(e->MatCold().Bulk0 / bulk0, 0.25, 1e-12);
    EXPECT_NEAR(e->Density, 4.0 * 2500.0, 1e-9);  // modulus scaling leaves the density

    const double density = e->Density, shear = e->Shear;
    for (int type : {0, 3, -1}) EXPECT_EQ(ScaleTimeStepForSpecialElem(1.0, 1.0, type), 0);
    EXPECT_EQ(e->Density, density);
    EXPECT_EQ(e->Shear, shear);

    // A target step that is not finite (an infinite factor, or a product past the largest
    // double) scales nothing: it would make the densities infinite and the moduli zero.
    const double mass = Node_Vector[0]->Mass();
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ScaleTimeStepForSpecialElem(double(INFINITY), 1.0, type), -1);
        EXPECT_EQ(ScaleTimeStepForSpecialElem(1e-4, double(INFINITY), type), -1);
        EXPECT_EQ(ScaleTimeStepForSpecialElem(1e300, 1e300, type), -1);
        EXPECT_EQ(e->Density, density);
        EXPECT_EQ(e->Shear, shear);
        EXPECT_EQ(Node_Vector[0]->Mass(), mass);
    }
}

TEST_F(TimeStep, SpringTermOverActiveSpringsAgainstLiveDeformableTargets) {
    BlockElement* e = Cube();
    const double m = e->Nodes[0]->Mass();
    ASSERT_GT(m, 0.0);
    const double k = 1e14;  // sqrt(m / k) lies far below the element term
    const double block = 0.9 * BlockStep(), transit = 0.9 * CubeElasticStep();
    ContactSpring* s = Spring(e, k, 0.5 * k);
    const struct {
        const char* name;
        void (*change)(ContactSpring* s);
        double expected;  // before the second factor 0.9
    } cases[] = {
        {"active spring: sqrt(m / k)", [](ContactSpring*) {}, std::sqrt(m / k)},
        {"inactive", [](ContactSpring* s) { s->Active = 0; }, block},
        // The nodal bound leaves out elements without a model and rigid ones (their nodes do not
        // move by them); the transit time, which does not test them, remains.
        {"target without a model", [](ContactSpring* s) { s->TargetElem->Model = 0; }, transit},
        {"rigid target", [](ContactSpring* s) { s->TargetElem->IfRigid = 1; }, transit},
        {"no target", [](ContactSpring* s) { s->TargetElem = nullptr; }, block},
        {"unset stiffness", [](ContactSpring* s) { s->Kn = -1.0; }, block},
        {"stiffness 0", [](ContactSpring* s) { s->Kn = 0.0; }, block},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s->Active = 1, s->TargetElem = e, s->Kn = k;
        e->Model = 1, e->IfRigid = 0;
        c.change(s);
        ASSERT_EQ(Cal_TimeStep(2.0), 0);
        EXPECT_NEAR(Time_Step, 2.0 * 0.9 * c.expected, 1e-12 * c.expected);
    }
}

TEST_F(TimeStep, CreepTermIsATenthOfTheShortestRelaxationTime) {
    Cube();
    const double block = BlockStep();
    Creep_Cal = 1;
    // Entry 0 keeps the default record (0 / 0): it lowers nothing.
    ASSERT_EQ(Set_Creep_Prop(2, 4e9, 1e9, 3e8, 1e8), 0);  // Maxwell 4 s, Kelvin 3 s
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    EXPECT_NEAR(Time_Step, 0.3, 1e-15);
    ASSERT_EQ(Set_Creep_Prop(1, 2e8, 1e9, 5e9, 1e9), 0);  // Maxwell 0.2 s governs
    ASSERT_EQ(Cal_TimeStep(0.5), 0);
    EXPECT_NEAR(Time_Step, 0.5 * 0.02, 1e-15);

    // Without virtual masses the nodes move by Time_Step: the elastic bound holds under creep too
    // (undamped here; local damping lowers it, see LocalDampingOnRealMasses...).
    ASSERT_EQ(If_Virtural_Mass, 1);
    If_Virtural_Mass = 0;
    for (BlockNode* n : Node_Vector) n->LocalDamp() = 0.0;
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    EXPECT_NEAR(Time_Step, 0.9 * block, 1e-15);
    ASSERT_EQ(Set_Creep_Prop(3, 1e-5 * CubeElasticStep(), 1.0, 1.0, 1.0), 0);  // creep governs again
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    EXPECT_NEAR(Time_Step, 1e-6 * CubeElasticStep(), 1e-12 * CubeElasticStep());
    If_Virtural_Mass = 1;

    Creep_Cal = 0;  // the elastic term again
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    EXPECT_NEAR(Time_Step, 0.9 * block, 1e-15);
}

TEST_F(TimeStep, ScalingRaisesTheNodeMassOrLowersTheStiffnessOfTooStiffSprings) {
    BlockElement* e = Cube();
    BlockNode* node = e->Nodes[0];
    const double m = node->Mass(), k = 1e14;
    ContactSpring* s = Spring(e, k, 0.5 * k);
    const double own = std::sqrt(m / k);

    // A wanted step whose 1.5-fold does not pass the spring's own step leaves it.
    EXPECT_EQ(ScaleTimeStepForSpecialElem(own / 1.5, 1.0, 1), 0);
    EXPECT_EQ(node->Mass(), m);
    EXPECT_EQ(s->Kn, k);

    const double target = 4.0 * own;  // T = 1.5 x dt x safety factor
    EXPECT_EQ(ScaleTimeStepForSpecialElem(target / 3.0, 2.0, 2), 0);
    EXPECT_NEAR(s->Kn, m / (target * target), 1e-12 * s->Kn);
    EXPECT_NEAR(s->Ks / s->Kn, 0.5, 1e-12);
    EXPECT_EQ(node->Mass(), m);
    EXPECT_NEAR(std::sqrt(node->Mass() / s->Kn), target, 1e-12 * target);

    s->Kn = k;
    s->Ks = 0.5 * k;
    EXPECT_EQ(ScaleTimeStepForSpecialElem(target / 1.5, 1.0, 1), 0);
    EXPECT_NEAR(node->Mass(), target * target * k, 1e-12 * node->Mass());
    EXPECT_EQ(s->Kn, k);
    EXPECT_EQ(s->Ks, 0.5 * k);
}
