#include <gtest/gtest.h>

#include "kernel/core/state.h"

TEST(KernelState, LoadValues) {
    ResetCoreStateToLoad();
    EXPECT_EQ(Total_Block_Num, 0);
    EXPECT_EQ(Iter_Now, 0);
    EXPECT_DOUBLE_EQ(Time_Step, 1e-4);
    EXPECT_DOUBLE_EQ(Particle_Unbal_Ratio, 1.0);
    EXPECT_EQ(HostOutputMode, 0);
    EXPECT_EQ(Version, 2019040300001LL);
}
