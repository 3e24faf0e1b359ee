// The fasmor plug-in's `mpm` and `pcmm` objects in a running engine: registration order, the
// grid outline in the document's drawing sets, and what the methods hand to the kernel.
#include <string>

#include "binding_engine.h"
#include "kernel/mpm/mpm_solver.h"
#include "kernel/particles/ball.h"

namespace {

// Runs short scripts in a live engine, then reads the kernel's globals, the balls and the
// document's drawing sets directly to see what the calls left there. The fixture only adds a
// reference to those sets, so a test can seed them before a script and inspect them afterwards.
// Within a test the steps build on each other: later checks rely on values stored by earlier
// scripts.
class MpmObjects : public BindingTest {
protected:
    CDisplayRecords& Display() { return engine.m_document.m_oDisplay; }
};

TEST_F(MpmObjects, MethodsArePublishedInRegistrationOrder) {
    // Object.keys lists string keys in insertion order, so the joined text pins the order of
    // registration as well as the names.
    EXPECT_EQ(engine.ValueOf("Object.keys(mpm).join()"),
              "SetBackGrid,DrawBackGrid,SetFailCond,SetModelByGroup,SetKGVByGroup,Solver");
    EXPECT_EQ(engine.ValueOf("Object.keys(pcmm).join()"),
              "SetModelByGroup,SetModelByCoord,SetKGVByGroup,ApplyQuietBoundByCoord");
}

TEST_F(MpmObjects, BackGridLeavesOnlyItsBlueOutline) {
    // One item in each set beforehand, so that the sizes below show the old drawing was cleared
    // and not added to.
    Display().m_pDrawPoints->Add({1, 2, 3, 4, 5, 6});
    Display().m_pDrawPolygons->Add(CDrawPolygon{{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0}});
    Display().m_pDrawLines->Add({0, 0, 0, 9, 9, 9, 1, 1, 1});
    ASSERT_TRUE(engine.Run("mpm.SetBackGrid(3, 0.5, [0,0,0], [10,20,4]);"));
    EXPECT_EQ(Display().m_pDrawPoints->m_lstItems.size(), 0u);
    EXPECT_EQ(Display().m_pDrawPolygons->m_lstItems.size(), 0u);
    ASSERT_EQ(Display().m_pDrawLines->m_lstItems.size(), 12u);
    // The far corner is cell size times divisions: 0.5 * 10 = 5, 0.5 * 20 = 10, 0.5 * 4 = 2.
    float high[3] = {0, 0, 0};
    for (const CDrawLine& l : Display().m_pDrawLines->m_lstItems) {
        EXPECT_EQ(l.r, 0);
        EXPECT_EQ(l.g, 0);
        EXPECT_EQ(l.b, 255);
        high[0] = std::max({high[0], l.x0, l.x1});
        high[1] = std::max({high[1], l.y0, l.y1});
        high[2] = std::max({high[2], l.z0, l.z1});
    }
    EXPECT_FLOAT_EQ(high[0], 5.0f);
    EXPECT_FLOAT_EQ(high[1], 10.0f);
    EXPECT_FLOAT_EQ(high[2], 2.0f);
    EXPECT_EQ(engine.ErrorOf("mpm.DrawBackGrid(0, 0, 256)"),
              "The value of RGB could only be from 0 to 255;\r\n");
    // In two dimensions the z origin of 7 is stored as 0, and the outline shrinks from a box's 12
    // edges to a rectangle's 4.
    ASSERT_TRUE(engine.Run("mpm.SetBackGrid(2, 0.5, [0,0,7], [10,20,0]); mpm.DrawBackGrid(255, 255, 255);"));
    EXPECT_EQ(MPM.NoDiv[2], 0);
    EXPECT_EQ(MPM.MinCoord[2], 0.0);
    ASSERT_EQ(Display().m_pDrawLines->m_lstItems.size(), 4u);
    EXPECT_EQ(Display().m_pDrawLines->m_lstItems.front().g, 255);
}

TEST_F(MpmObjects, ModelsModuliAndFailureConditionReachTheKernel) {
    ASSERT_TRUE(
        engine.Run("sabulo.SingleCreate(1, 1, 0.1, 0.5, 0.5, 0); sabulo.SingleCreate(3, 1, 0.1, 1.5, 0.5, 0);"
                   "mpm.SetModelByGroup('custom', 1, 1); pcmm.SetModelByGroup('mc', 3, 3);"
                   "mpm.SetKGVByGroup(1e9, 0, 5, 1, 3);"
                   "mpm.SetFailCond('PlaStrain', [0.1, 0.2], 5, 2);"));
    ASSERT_EQ(Balls.size(), 2u);
    EXPECT_EQ(Balls[0].Cold().PcmmModel, 1024);
    EXPECT_EQ(Balls[1].Cold().PcmmModel, 3);
    // The shear modulus was passed as 0; the kernel holds 0.001 instead.
    EXPECT_EQ(Balls[1].Cold().ShearModulus, 0.001);
    EXPECT_EQ(Balls[1].Cold().Viscosity, 5.0);
    EXPECT_EQ(MPM.FailCondType, 1);
    // The groups were given as 5, 2 and arrive in ascending order.
    EXPECT_EQ(MPM.FailGroupLow, 2);
    EXPECT_EQ(MPM.FailGroupUp, 5);
    ASSERT_TRUE(engine.Run(
        "mpm.SetFailCond('TotStrain', [0.3, 0.4], 4); pcmm.SetModelByCoord('Young', 1, 2, 0, 1, -1, 1);"));
    // A single group serves as both ends of the range.
    EXPECT_EQ(MPM.FailGroupLow, 4);
    EXPECT_EQ(MPM.FailGroupUp, 4);
    // The box spans x from 1 to 2, which takes in this ball at x = 1.5.
    EXPECT_EQ(Balls[1].Cold().PcmmModel, 15);
    EXPECT_EQ(
        engine.ErrorOf("mpm.SetFailCond('PlaStrain', 0.1)"),
        "Fail to run mpm.SetFailCond().\nError. Failure condition type and the number of failure parameters "
        "dismatch.\n");
    EXPECT_EQ(MPM.FailParams[0], 0.3);  // the refused call changed nothing
    ASSERT_TRUE(engine.Run("mpm.SetFailCond('none');"));
    EXPECT_EQ(MPM.FailCondType, 0);
    EXPECT_EQ(MPM.FailGroupLow, -100000000);
}

}  // namespace
