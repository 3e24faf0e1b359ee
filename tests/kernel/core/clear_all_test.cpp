/*
 * Puts the kernel's global state into the condition a run leaves behind, clears everything and
 * checks what is emptied, what returns to its default and what stays. The model, clock and message
 * text go, while the binding to the host survives. Clearing also has to work on a kernel that
 * holds nothing, and a second clear must change nothing.
 */
#include "kernel/core/clear_all.h"

#include <gtest/gtest.h>

#include <tuple>

#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel_fixture.h"

namespace {

// Everything clear-all promises about the core state.
auto Snapshot() {
    // make_tuple copies the values, so a snapshot keeps its state when the globals change later.
    // Vectors enter by size and lists by their end pointers, so contents are not compared.
    return std::make_tuple(Total_Block_Num, Total_Node_Num, Total_Spring_Num, Elem_List.first, Elem_List.last,
                           Node_List.first, Node_List.last, Spring_List.first, Spring_List.last,
                           Elem_Id_Vector.size(), Elem_Vector.size(), Node_Vector.size(),
                           Spring_Vector.size(), Message_Buffer, Stop_Cal, Host_Bound, HostOutputMode,
                           Host_Common, Iter_Now, Time_Now, Time_Step, If_First_Cal, Result_Dir_Created);
}

// The vectors hold null pointers and the lists are left alone, so the counts claim elements, nodes
// and springs for which no records exist. Clearing therefore has to cope with null entries.
void MakeRunState() {
    // Counts and vectors as a run leaves them (the records themselves belong to the blocks module).
    Total_Block_Num = 3;
    Total_Node_Num = 8;
    Total_Spring_Num = 2;
    Elem_Id_Vector.assign(4, nullptr);
    Elem_Vector.assign(3, nullptr);
    Node_Vector.assign(8, nullptr);
    Spring_Vector.assign(2, nullptr);
    Message_Buffer = "text not flushed";
    Stop_Cal = 1;
    Iter_Now = 250;
    Time_Now = 0.025;
    If_First_Cal = 0;
}

}  // namespace

using ClearAll = FreshKernel;

TEST_F(ClearAll, OnAFreshKernelLeavesEveryCountZero) {
    // Runs without Bind, so clearing must not depend on a host.
    EXPECT_EQ(delete_all_dynamic_memory(), 0);
    EXPECT_EQ(Total_Block_Num, 0);
    EXPECT_EQ(Total_Node_Num, 0);
    EXPECT_EQ(Total_Spring_Num, 0);
    EXPECT_EQ(Elem_List.first, nullptr);
    EXPECT_EQ(Node_List.first, nullptr);
    EXPECT_EQ(Spring_List.first, nullptr);
    EXPECT_TRUE(Elem_Id_Vector.empty());
    EXPECT_TRUE(Elem_Vector.empty());
    EXPECT_TRUE(Node_Vector.empty());
    EXPECT_TRUE(Spring_Vector.empty());
    EXPECT_EQ(Stop_Cal, 0);
}

TEST_F(ClearAll, EmptiesTheModelAndKeepsTheBinding) {
    // Binding comes first so that the checks at the end can tell a kept binding from one that was
    // never made.
    Bind();
    MakeRunState();
    delete_all_dynamic_memory();
    EXPECT_EQ(Total_Block_Num, 0);  // the next element gets id 1 again
    EXPECT_TRUE(Elem_Id_Vector.empty());
    EXPECT_TRUE(Elem_Vector.empty() && Node_Vector.empty() && Spring_Vector.empty());
    EXPECT_TRUE(Message_Buffer.empty());
    EXPECT_EQ(Stop_Cal, 0);
    EXPECT_TRUE(Host_Bound);
    EXPECT_EQ(HostOutputMode, 1);
    EXPECT_EQ(Host_Common, &common);
    EXPECT_EQ(Host_Individual, &individual);
}

TEST_F(ClearAll, TwoClearAllsDoWhatOneDoes) {
    Bind();
    MakeRunState();
    delete_all_dynamic_memory();
    // Taken after the first clear, not before it: the comparison asks whether the second clear
    // alters anything.
    const auto once = Snapshot();
    delete_all_dynamic_memory();
    EXPECT_EQ(Snapshot(), once);
}

TEST_F(ClearAll, ResetsTheHostLinkBookkeeping) {
    ResultsPublished = true;
    // Two separate entries are set, so resetting only the first would be noticed.
    HostRunCount[0] = 12;
    HostRunCount[7] = 3;
    // Set away from its default, because clearing must bring back 8 and not zero.
    ParticlesPerHostElement = 1;
    delete_all_dynamic_memory();
    EXPECT_FALSE(ResultsPublished);
    for (uint64_t count : HostRunCount) EXPECT_EQ(count, 0u);
    EXPECT_EQ(ParticlesPerHostElement, 8u);
}

TEST_F(ClearAll, SettingsResetRestartsTheClockAndTheRunFiles) {
    MakeRunState();
    Result_Dir_Created = 1;
    // Unlike the clock, the step does not go to zero: 0.3 must return to the default 1e-4.
    Time_Step = 0.3;
    delete_all_dynamic_memory();
    EXPECT_EQ(Iter_Now, 0);
    EXPECT_EQ(Time_Now, 0.0);
    EXPECT_EQ(Time_Step, 1e-4);
    EXPECT_EQ(If_First_Cal, 1);
    EXPECT_EQ(Result_Dir_Created, 0);
}
