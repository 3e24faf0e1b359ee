#include "kernel/core/modules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using kelmor::ClearSlot;
using kelmor::CycleSlot;
using kelmor::ModuleRegistry;

namespace {

std::string g_trace;

template <char C>
void Mark() {
    g_trace += C;
}
template <bool B>
bool Is() {
    return B;
}
template <int R>
int Check() {
    g_trace += char('0' + R + 1);
    return R;
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    ModuleRegistry modules;
};

}  // namespace

TEST_F(Registry, ClearAllRunsFilledSlotsInSlotOrderWhateverTheRegistrationOrder) {
    modules.SetClearStep(ClearSlot::GasSolver, &Mark<'z'>);
    modules.SetClearStep(ClearSlot::Nodes, &Mark<'a'>);
    modules.SetClearStep(ClearSlot::GlobalSettings, &Mark<'s'>);
    modules.SetClearStep(ClearSlot::HostLink, &Mark<'h'>);
    modules.SetClearStep(ClearSlot::ModelCounts, &Mark<'m'>);
    modules.RunClearAll();
    EXPECT_EQ(g_trace, "amshz");
    EXPECT_EQ(modules.ClearStep(ClearSlot::Bars), nullptr);
}

TEST_F(Registry, CycleOrderMechanicsGroupAndConditions) {
    modules.SetCycleStep(CycleSlot::Gas, &Mark<'g'>);
    modules.SetCycleStep(CycleSlot::NodeMotion, &Mark<'n'>);
    modules.SetCycleStep(CycleSlot::UserKernel, &Mark<'u'>);
    modules.SetCycleStep(CycleSlot::QuietBounds, &Mark<'q'>);
    modules.SetCycleStep(CycleSlot::FreeFieldBounds, &Mark<'f'>);
    modules.SetCycleStep(CycleSlot::RayleighDamping, &Mark<'r'>);
    modules.SetCycleStep(CycleSlot::ElementForces, &Mark<'e'>);
    modules.SetCycleStep(CycleSlot::Bars, &Mark<'b'>);
    modules.SetCycleStep(CycleSlot::PoreSeepage, &Mark<'p'>, &Is<false>);
    modules.SetCycleStep(CycleSlot::Heat, &Mark<'t'>, &Is<true>);
    const struct {
        bool mechanics, superCal;
        const char* trace;
    } cases[] = {{true, false, "ueqfrnbtg"}, {true, true, "uernbtg"}, {false, false, "ubtg"}};
    for (const auto& c : cases) {
        g_trace.clear();
        modules.RunCycle(c.mechanics, c.superCal);
        EXPECT_EQ(g_trace, c.trace) << c.mechanics << c.superCal;
    }
    // A single phase runs without its condition; an empty slot reports false.
    g_trace.clear();
    EXPECT_TRUE(modules.RunCycleStep(CycleSlot::PoreSeepage));
    EXPECT_FALSE(modules.RunCycleStep(CycleSlot::Links));
    EXPECT_EQ(g_trace, "p");
}

TEST_F(Registry, PreChecksStopAtTheFirstRefusal) {
    modules.SetPreCheck(kelmor::PreCheckSlot::Bars, &Check<0>);
    modules.SetPreCheck(kelmor::PreCheckSlot::Elements, &Check<0>);
    EXPECT_EQ(modules.RunPreChecks(), 0);
    EXPECT_EQ(g_trace, "11");
    g_trace.clear();
    modules.SetPreCheck(kelmor::PreCheckSlot::Springs, &Check<-1>);
    EXPECT_EQ(modules.RunPreChecks(), -1);
    EXPECT_EQ(g_trace, "10");  // elements passed, springs refused, bars never ran
}

TEST_F(Registry, TimeStepTermsOnlyLowerTheStep) {
    EXPECT_EQ(modules.RunTimeStepTerms(1e20), 1e20);
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::BlockElements,
                            [](double dt) { return std::fmin(dt, 2e-3) * 0.9; });
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Bars, [](double) { return 1.0; });  // larger: ignored
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Creep,
                            [](double) { return std::numeric_limits<double>::quiet_NaN(); });
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Gas, [](double dt) { return std::fmin(dt, 1e-3); });
    EXPECT_DOUBLE_EQ(modules.RunTimeStepTerms(1e20), 1e-3);
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Particles, [](double) { return 5e-4; });
    EXPECT_DOUBLE_EQ(modules.RunTimeStepTerms(1e20), 5e-4);
}

TEST_F(Registry, LoadResetsRunInRegistrationOrder) {
    modules.AddLoadReset("b", &Mark<'b'>);
    modules.AddLoadReset("a", &Mark<'a'>);
    modules.RunLoadResets();
    EXPECT_EQ(g_trace, "ba");
    EXPECT_EQ(modules.LoadResetCount(), 2u);
}

TEST_F(Registry, FillingASlotTwiceAborts) {
    modules.SetClearStep(ClearSlot::Bars, &Mark<'a'>);
    EXPECT_DEATH(modules.SetClearStep(ClearSlot::Bars, &Mark<'b'>), "registered twice");
    modules.SetCycleStep(CycleSlot::Bars, &Mark<'a'>);
    EXPECT_DEATH(modules.SetCycleStep(CycleSlot::Bars, &Mark<'b'>), "registered twice");
}

TEST(KernelModules, CoreAndHostLinkHaveTheirClearSteps) {
    const ModuleRegistry& modules = kelmor::Kernel_Modules();
    for (ClearSlot slot : {ClearSlot::ModelCounts, ClearSlot::ElemIdVector, ClearSlot::PointerVectors,
                           ClearSlot::MessageAndStop, ClearSlot::HostLink})
        EXPECT_NE(modules.ClearStep(slot), nullptr) << static_cast<int>(slot);
}
