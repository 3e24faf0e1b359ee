// Teams on a busy machine: the free cores read from the run queue cap the team sizes; the sums
// keep the parts of the whole thread count, so a smaller team gives the same bits.
#include "kernel/core/free_cores.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "kernel/core/ordered_sums.h"
#include "kernel/core/team_size.h"

namespace {

// Team_Free_Threads and the thread count as a test sets them, restored when it goes.
struct Free_Threads_For_Test {
    const int Saved_Threads = omp_get_max_threads();
    Free_Threads_For_Test(int threads, int free) {
        omp_set_num_threads(threads);
        kelmor::Team_Free_Threads = free;
    }
    ~Free_Threads_For_Test() {
        kelmor::Team_Free_Threads = kelmor::Team_Unlimited;
        kelmor::Team_Threshold_Divisor = 1;
        omp_set_num_threads(Saved_Threads);
    }
};

TEST(FreeCores, OtherRunningThreadsAreTheRunQueueLessTheProcesssOwn) {
    const struct {
        const char* text;
        int own, others;
    } cases[] = {
        {"0.50 0.40 0.30 1/300 4242\n", 1, 0},    // only the reading thread runs
        {"21.0 19.5 12.1 19/352 3812\n", 4, 15},  // fifteen busy loops beside four of ours
        {"3.00 2.00 1.00 2/200 77\n", 5, 0},      // read a moment apart: never below none
        {"1.00 2.00 3.00 4/2", 1, 3},             // no newline
        {"", 1, -1},
        {"1.00 2.00 3.00 running\n", 1, -1},
        {"1.00 2.00\n", 1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(kelmor::Other_Running(c.text, c.own), c.others) << c.text;
}

TEST(FreeCores, TheTeamTakesTheCoresLeftAndAtLeastOne) {
    const struct {
        int cores;
        double others;
        int team;
    } cases[] = {{15, 0.0, 15}, {15, 15.0, 1}, {15, 40.0, 1}, {15, 7.0, 8},
                 {15, 7.4, 8},  {15, 7.6, 7},  {1, 0.0, 1},   {8, 6.5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(kelmor::Free_Team(c.cores, c.others), c.team) << c.cores << " " << c.others;
}

TEST(FreeCores, TeamSizesStayWithinTheFreeCoresAndTheThreadCount) {
    const long many = 100 * kelmor::Team_Medium_Items;
    {
        Free_Threads_For_Test set(8, 3);
        EXPECT_EQ(kelmor::Team_Most(), 3);
        EXPECT_EQ(kelmor::Team_Size(many, kelmor::Team_Medium_Items), 3);
        EXPECT_EQ(kelmor::Team_Size(2 * kelmor::Team_Medium_Items, kelmor::Team_Medium_Items), 3);
        kelmor::Team_Free_Threads = 1;
        EXPECT_FALSE(kelmor::Team_Pays(many, kelmor::Team_Medium_Items));
    }
    {
        Free_Threads_For_Test set(4, 12);  // more free cores than threads: the thread count holds
        EXPECT_EQ(kelmor::Team_Most(), 4);
        EXPECT_EQ(kelmor::Team_Size(many, kelmor::Team_Medium_Items), 4);
    }
}

// Four parts of 16 items: the 1 of the first part survives only when each part is summed on its
// own and the partials are added in part order.
TEST(FreeCores, OrderedSumsOnFewerThreadsThanPartsGiveTheBitsOfTheWholeTeam) {
    std::vector<double> items(64, 0.0);
    items[0] = 1.0;
    items[16] = 1e16;
    items[17] = -1e16;
    items[40] = 0.1;
    items[63] = 0.2;
    std::atomic<int> widest{0};
    const auto body = [&](long i, double* partial) {
        int team = omp_get_num_threads();
        for (int seen = widest.load(); team > seen && !widest.compare_exchange_weak(seen, team);) {
        }
        partial[0] += items[static_cast<std::size_t>(i)];
        partial[1] += static_cast<double>(i);
    };
    double whole[2] = {0.0, 0.0};
    {
        Free_Threads_For_Test set(4, kelmor::Team_Unlimited);
        kelmor::Team_Threshold_Divisor = 1000000;
        kelmor::Ordered_Static_Sums(64, true, whole, body);
    }
    EXPECT_EQ(whole[0], ((1.0 + ((1e16 - 1e16))) + 0.1) + 0.2);
    for (int free : {1, 2, 3}) {
        SCOPED_TRACE(free);
        Free_Threads_For_Test set(4, free);
        kelmor::Team_Threshold_Divisor = 1000000;
        widest = 0;
        double sums[2] = {0.0, 0.0};
        kelmor::Ordered_Static_Sums(64, true, sums, body);
        EXPECT_LE(widest.load(), free);
        EXPECT_EQ(std::memcmp(sums, whole, sizeof sums), 0);
    }
}

// On this machine the read gives a team of 1 to the processor count, and no read at all when
// the thread count is 1; a reset lifts the cap.
TEST(FreeCores, AReadOfTheMachineGivesATeamWithinItsCores) {
    if (!kelmor::Free_Cores_Followed()) GTEST_SKIP() << "TOVRIX_FIXED_THREADS is set";
    {
        Free_Threads_For_Test set(4, kelmor::Team_Unlimited);
        kelmor::Reset_Free_Cores();
        kelmor::Follow_Free_Cores();
        EXPECT_GE(kelmor::Team_Free_Threads.load(), 1);
        EXPECT_LE(kelmor::Team_Free_Threads.load(), omp_get_num_procs());
        kelmor::Reset_Free_Cores();
        EXPECT_EQ(kelmor::Team_Free_Threads.load(), kelmor::Team_Unlimited);
    }
    {
        Free_Threads_For_Test set(1, 3);
        kelmor::Follow_Free_Cores();
        EXPECT_EQ(kelmor::Team_Free_Threads.load(), kelmor::Team_Unlimited);
    }
}

// A cycle inside a run keeps the run's cap when it ends; the end of the run lifts it.
TEST(FreeCores, TheCapHoldsUntilTheOutermostSpanEnds) {
    if (!kelmor::Free_Cores_Followed()) GTEST_SKIP() << "TOVRIX_FIXED_THREADS is set";
    Free_Threads_For_Test set(4, kelmor::Team_Unlimited);
    kelmor::Reset_Free_Cores();
    {
        const kelmor::Free_Cores_Span run;
        EXPECT_LE(kelmor::Team_Free_Threads.load(), omp_get_num_procs());
        { const kelmor::Free_Cores_Span cycle; }
        EXPECT_LE(kelmor::Team_Free_Threads.load(), omp_get_num_procs());
    }
    EXPECT_EQ(kelmor::Team_Free_Threads.load(), kelmor::Team_Unlimited);
}

}  // namespace
