/*
 * Pins the values the kernel globals hold at load, then checks that Kelmor_ResetToLoadState brings
 * a bound and changed kernel back to them and that another host can be bound afterwards. A
 * separate test without the fixture checks how the component accessors turn a code into an
 * address.
 */
#include "kernel/core/state.h"

#include <gtest/gtest.h>

#include "kernel_fixture.h"

using KernelState = FreshKernel;

TEST_F(KernelState, LoadValues) {
    EXPECT_EQ(Total_Block_Num, 0);
    EXPECT_EQ(Iter_Now, 0);
    EXPECT_DOUBLE_EQ(Time_Now, 0.0);
    EXPECT_DOUBLE_EQ(Time_Step, 1e-4);
    EXPECT_DOUBLE_EQ(Particle_Unbal_Ratio, 1.0);
    EXPECT_DOUBLE_EQ(FracSeepage_Unbal_Ratio, 1.0);
    EXPECT_EQ(If_First_Cal, 1);
    EXPECT_EQ(HostOutputMode, 0);
    EXPECT_FALSE(Host_Bound);
    EXPECT_EQ(Host_Common, nullptr);
    EXPECT_EQ(Version, 2019040300001LL);
}

TEST_F(KernelState, ResetToLoadStateForgetsBindingAndRunState) {
    Bind();
    // These values differ from the load values, so a field that the reset missed would show, such
    // as a Time_Step left at 0.5 instead of 1e-4.
    Time_Step = 0.5;
    Iter_Now = 42;
    Stop_Cal = 1;
    Message_Buffer = "pending";
    Kelmor_ResetToLoadState();
    EXPECT_FALSE(Host_Bound);
    EXPECT_EQ(HostOutputMode, 0);
    EXPECT_EQ(Host_Common, nullptr);
    EXPECT_EQ(Host_Individual, nullptr);
    EXPECT_EQ(Host_Services, nullptr);
    EXPECT_EQ(Host_Run_Flags, nullptr);
    EXPECT_DOUBLE_EQ(Time_Step, 1e-4);
    EXPECT_EQ(Iter_Now, 0);
    EXPECT_EQ(Stop_Cal, 0);
    EXPECT_TRUE(Message_Buffer.empty());

    // The next document binds afresh and sees the banner again.
    tovrix::ConsoleHost next;
    IKernelCommon nextCommon;
    nextCommon.m_pHost = &next;
    InitKelmor(nullptr, nullptr, nullptr, &nextCommon, nullptr);
    EXPECT_EQ(Host_Common, &nextCommon);
    EXPECT_NE(next.Output().find("CPU core number: "), std::string::npos);
    // The first and last match coincide, so the second bind added no further banner to the old
    // host.
    EXPECT_EQ(host.Output().find("CPU core number: "), host.Output().rfind("CPU core number: "));
}

TEST(ComponentAccessors, CodesSelectComponentsAndOthersTheFirst) {
    double point[3] = {10, 11, 12};
    double tensor[6] = {20, 21, 22, 23, 24, 25};
    int32_t triple[3] = {30, 31, 32};
    struct Case {
        int code;
        double point, tensor;
        int32_t triple;
    };
    // Codes 3 and 5 still select tensor entries (23 and 25) but fall back to the first entry of
    // the three-component arrays; 6, -1 and 1000 fall back in all three.
    const Case cases[] = {{0, 10, 20, 30}, {1, 11, 21, 31}, {2, 12, 22, 32},  {3, 10, 23, 30},
                          {5, 10, 25, 30}, {6, 10, 20, 30}, {-1, 10, 20, 30}, {1000, 10, 20, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(*Point_Component(point, c.code), c.point);
        EXPECT_EQ(*Tensor6_Component(tensor, c.code), c.tensor);
        EXPECT_EQ(*Int3_Component(triple, c.code), c.triple);
    }
    *Point_Component(point, 2) = 5;  // the address is writable in place
    EXPECT_EQ(point[2], 5);
}
