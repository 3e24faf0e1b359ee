// The fixed orders of the ordered sums. The values are chosen so that another order of addition
// gives another result: 1e16 + 1 rounds back to 1e16, so 1 survives only when added after the
// two large values have cancelled.
#include "kernel/core/ordered_sums.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/core/team_size.h"

namespace {

constexpr double Big = 1e16;

TEST(OrderedSums, NodeGatherAddsEachNodesGivenSlotsInSlotOrderFromItsValue) {
    BlockNode &a = *BlockNode_New(), &b = *BlockNode_New(), &quiet = *BlockNode_New();
    a.InternalForce()[0] = 0.5;
    quiet.InternalForce()[1] = -0.0;
    // One double per slot in axis 0; slot 3 is not given this pass.
    const std::vector<double> values = {Big, -Big, 1.0, 1e300, 2.0};
    const std::vector<bool> given = {true, true, true, false, true};
    kelmor::Node_Gather gather;
    ASSERT_FALSE(gather.Built(7));
    gather.Begin_Build();
    gather.Add(&a, 0, 0);
    gather.Add(&b, 0, 0);
    gather.Add(&a, 1, 0);
    gather.Add(&a, 2, 0);
    gather.Add(&b, 4, 0);
    gather.Add(&quiet, 3, 0);
    gather.End_Build(7);
    ASSERT_TRUE(gather.Built(7));
    EXPECT_FALSE(gather.Built(8));
    for (bool parallel : {false, true}) {
        a.InternalForce()[0] = 0.5;
        b.InternalForce()[0] = 0.0;
        gather.Gather(
            parallel,
            [&](const kelmor::Node_Gather::Entry& e) { return given[static_cast<std::size_t>(e.Slot)]; },
            [&](const kelmor::Node_Gather::Entry& e, double sum[3]) {
                sum[0] += values[static_cast<std::size_t>(e.Slot)];
            });
        EXPECT_EQ(a.InternalForce()[0], ((0.5 + Big) - Big) + 1.0) << parallel;  // 1, not 1.5
        EXPECT_EQ(b.InternalForce()[0], Big + 2.0) << parallel;
        EXPECT_TRUE(std::signbit(quiet.InternalForce()[1])) << "a node with nothing given is not written";
    }
    for (BlockNode* n : {&a, &b, &quiet}) BlockNode_Delete(n);
}

// An entry is one word: it still hands the reader slots far past any model and every part below 128.
TEST(OrderedSums, GatherEntriesKeepLargeSlotsAndParts) {
    BlockNode& a = *BlockNode_New();
    const int64_t far = (int64_t{1} << 55) + 3;
    kelmor::Node_Gather gather;
    gather.Begin_Build();
    gather.Add(&a, far, 127);
    gather.Add(&a, 0, 0);
    gather.Add(&a, 7, 5);
    gather.End_Build(1);
    std::vector<std::pair<int64_t, int32_t>> seen;
    gather.Gather(
        false, [](const kelmor::Node_Gather::Entry&) { return true; },
        [&](const kelmor::Node_Gather::Entry& e, double sum[3]) {
            seen.emplace_back(e.Slot, static_cast<int32_t>(e.Part));
            sum[0] += 1.0;
        });
    EXPECT_EQ(seen, (std::vector<std::pair<int64_t, int32_t>>{{far, 127}, {0, 0}, {7, 5}}));
    EXPECT_EQ(a.InternalForce()[0], 3.0);
    BlockNode_Delete(&a);
}

TEST(OrderedSums, NodeAddsApplyTheLogsInThreadOrderWhateverTheOrderTheyCameIn) {
    BlockNode& n = *BlockNode_New();
    kelmor::Ordered_Node_Adds adds;
    adds.Begin(2);
    const double big[3] = {Big, 0.0, 0.0}, minusBig[3] = {-Big, 0.0, 0.0}, one[3] = {1.0, 0.0, 0.0};
    adds.Add(1, &n, big);
    adds.Add(1, &n, minusBig);
    adds.Add(0, &n, 1.0, one);
    adds.Apply();
    EXPECT_EQ(n.InternalForce()[0], 0.0);  // 1 first, lost to 1e16; in arrival order it would be 1
    adds.Begin(2);                         // the logs start empty again
    adds.Add(0, &n, -2.0, one);
    adds.Apply();
    EXPECT_EQ(n.InternalForce()[0], -2.0);
    BlockNode_Delete(&n);
}

// An item whose copy runs out of memory while the switch is on, as a log's growth can.
bool Copies_Fail = false;
struct Costly {
    int Value = 0;
    explicit Costly(int v) : Value(v) {}
    Costly(const Costly& o) : Value(o.Value) {
        if (Copies_Fail && o.Value < 0) throw std::bad_alloc();
    }
    Costly& operator=(const Costly&) = default;
};

TEST(OrderedSums, ALogThatRunsOutOfMemoryInATeamFailsAfterTheRegionWithNothingVisited) {
    kelmor::Thread_Logs<Costly> logs;
    logs.Begin(2);
    Copies_Fail = true;
    // Thread 1's second item fails; the region ends normally (an exception there would end the
    // process).
#pragma omp parallel num_threads(2)
    {
        const int t = omp_get_thread_num();
        if (omp_get_num_threads() == 2) {
            logs.Push(t, Costly(10 * t + 1));
            logs.Push(t, Costly(t == 1 ? -1 : 2));
        } else {
            logs.Push(0, Costly(1));
            logs.Push(1, Costly(-1));
        }
    }
    Copies_Fail = false;
    int visited = 0;
    EXPECT_THROW(logs.For_Each([&](const Costly&) { ++visited; }), std::bad_alloc);
    EXPECT_EQ(visited, 0);
    // The next pass starts clean.
    logs.Begin(2);
    logs.Push(1, Costly(-1));
    logs.Push(0, Costly(5));
    std::vector<int> order;
    logs.For_Each([&](const Costly& c) { order.push_back(c.Value); });
    EXPECT_EQ(order, (std::vector<int>{5, -1}));
}

TEST(OrderedSums, StaticSumsAddEachThreadsPartialInThreadOrder) {
    // Four threads, two items each: partials 1e16 + 1 = 1e16, then -1e16, 1, 0.
    const std::vector<double> items = {Big, 1.0, -Big, 0.0, 1.0, 0.0, 0.0, 0.0};
    const auto body = [&](long i, double* partial) {
        partial[0] += items[static_cast<std::size_t>(i)];
        partial[1] += 1.0;
    };
    const int threads = omp_get_max_threads();
    omp_set_num_threads(4);
    double sums[2] = {0.0, 0.0};
    kelmor::Ordered_Static_Sums(8, true, sums, body);
    int team = 0;
#pragma omp parallel
    if (omp_get_thread_num() == 0) team = omp_get_num_threads();
    if (team == 4) {
        EXPECT_EQ(sums[0], 1.0);
    }
    EXPECT_EQ(sums[1], 8.0);
    double serial[2] = {0.5, 0.0};
    kelmor::Ordered_Static_Sums(8, false, serial, body);
    EXPECT_EQ(serial[0], 0.5 + (((((Big + 1.0) - Big) + 0.0) + 1.0)));  // left to right, then added
    omp_set_num_threads(threads);
}

// Below the team threshold the static parts of the whole team run on the calling thread, one
// after another: the same bits as the team gives once the threshold is crossed.
TEST(OrderedSums, BelowTheThresholdTheCallerRunsTheTeamsPartsForTheSameBits) {
    const int threads = omp_get_max_threads();
    omp_set_num_threads(4);
    // Parts of 16: 1 in the first, 1e16 - 1e16 in the second. In one part the 1 would be lost.
    std::vector<double> items(64, 0.0);
    items[0] = 1.0;
    items[16] = Big;
    items[17] = -Big;
    bool nested = false;
    const auto body = [&](long i, double* partial) {
        if (omp_in_parallel()) nested = true;
        partial[0] += items[static_cast<std::size_t>(i)];
    };
    double alone[1] = {0.0};
    kelmor::Ordered_Static_Sums(64, true, alone, body);
    EXPECT_FALSE(nested);  // 64 items: no team
    EXPECT_EQ(alone[0], 1.0);
    kelmor::Team_Threshold_Divisor = 1000000;
    double team[1] = {0.0};
    kelmor::Ordered_Static_Sums(64, true, team, body);
    kelmor::Team_Threshold_Divisor = 1;
    int size = 0;
#pragma omp parallel
    if (omp_get_thread_num() == 0) size = omp_get_num_threads();
    if (size == 4) {
        EXPECT_TRUE(nested);
        EXPECT_EQ(std::memcmp(alone, team, sizeof alone), 0);
    }
    omp_set_num_threads(threads);
}

// A loop's team follows its items: none below two threads' worth, then the whole team.
TEST(OrderedSums, TheTeamSizeFollowsTheWork) {
    const int threads = omp_get_max_threads();
    omp_set_num_threads(8);
    EXPECT_EQ(kelmor::Team_Size(2 * kelmor::Team_Medium_Items - 1, kelmor::Team_Medium_Items), 1);
    EXPECT_EQ(kelmor::Team_Size(2 * kelmor::Team_Medium_Items, kelmor::Team_Medium_Items), 8);
    EXPECT_EQ(kelmor::Team_Size(100 * kelmor::Team_Medium_Items, kelmor::Team_Medium_Items), 8);
    omp_set_num_threads(1);
    EXPECT_EQ(kelmor::Team_Size(100 * kelmor::Team_Medium_Items, kelmor::Team_Medium_Items), 1);
    omp_set_num_threads(threads);
}

// Loops of different sizes, one after another as in a cycle, run on the same threads: a team
// smaller than the last would retire the pool's other threads and the next larger one start new.
TEST(OrderedSums, LoopsOfDifferentSizesKeepTheirThreads) {
    const int threads = omp_get_max_threads();
    omp_set_num_threads(8);
    std::mutex lock;
    std::set<pid_t> seen;
    const long counts[] = {3 * kelmor::Team_Medium_Items, 100 * kelmor::Team_Medium_Items,
                           2 * kelmor::Team_Medium_Items, 9 * kelmor::Team_Medium_Items};
    for (int round = 0; round < 20; ++round)
        for (const long count : counts) {
#pragma omp parallel num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
            {
                const std::lock_guard<std::mutex> hold(lock);
                seen.insert(static_cast<pid_t>(syscall(SYS_gettid)));
            }
        }
    EXPECT_LE(seen.size(), 8u);
    omp_set_num_threads(threads);
}

}  // namespace
