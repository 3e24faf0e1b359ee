// Teams on a busy machine: the free cores read from the run queue cap the team sizes; the sums
// keep the parts of the whole thread count, so a smaller team gives the same bits.
#include "kernel/core/free_cores.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <omp.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kernel/core/ordered_sums.h"
#include "kernel/core/team_size.h"
#include "kernel/hostlink/host_link.h"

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
    } cases[] = {{15, 0.0, 15}, {15, 15.0, 1}, {15, 40.0, 1}, {15, 7.0, 8}, {15, 7.4, 8}, {15, 7.6, 7},
                 {15, 0.5, 15}, {15, 7.5, 8},  {1, 0.0, 1},   {8, 6.5, 2},  {8, 7.5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(kelmor::Free_Team(c.cores, c.others), c.team) << c.cores << " " << c.others;
}

// A burst that one read of four catches (a window drawn by a software renderer on every core)
// leaves the team as it is; a load that lasts takes it down.
TEST(FreeCores, TheReadsStandForTheirMedianSoThatABurstIsLeftOut) {
    const struct {
        std::vector<double> reads;
        double others;
    } cases[] = {
        {{0, 0, 0, 15}, 0.0},                  // one burst
        {{15, 0, 0, 0}, 0.0},                  // in any slot
        {{0, 15, 15, 0}, 7.5},                 // two reads of four: half of it
        {{15, 15, 16, 15}, 15.0},              // busy loops on every core
        {{7, 8, 7, 9}, 7.5},      {{3}, 3.0},  // the first read of a run
        {{0, 15}, 7.5},           {{0, 15, 1}, 1.0}, {{}, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kelmor::Typical_Others(c.reads.data(), static_cast<int>(c.reads.size())), c.others)
            << ::testing::PrintToString(c.reads);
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

// The process's threads, and how many of them are running or waiting for a core.
struct Process_Threads {
    int All = 0, Running = 0;
};
Process_Threads Count_Process_Threads() {
    Process_Threads count;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return count;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        ++count.All;
        char path[300], buf[512] = {};
        std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", e->d_name);
        if (std::FILE* f = std::fopen(path, "r")) {
            const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
            std::fclose(f);
            buf[n] = '\0';
            const char* close = std::strrchr(buf, ')');
            if (close && close[1] == ' ' && close[2] == 'R') ++count.Running;
        }
    }
    closedir(dir);
    return count;
}

// The commands' thread set back to none, and the free cores to their load state.
struct No_Team_Owner {
    No_Team_Owner() { kelmor::Team_Owner = 0; }
    ~No_Team_Owner() {
        kelmor::Team_Owner = 0;
        kelmor::Reset_Free_Cores();
    }
};

// A command, as the engine's thread runs one, on a thread of its own that then ends.
void Command_On_Another_Thread() {
    std::thread engine([] { Start_Parallel_Team(); });
    engine.join();
}

// Which thread may start a team: any before the first command, then only the one that runs the
// commands; none inside Team_Alone (the host's reset of the kernel).
TEST(TeamOwner, OnlyTheThreadThatRunsTheCommandsStartsATeam) {
    Free_Threads_For_Test set(4, kelmor::Team_Unlimited);
    const No_Team_Owner none;
    const long many = 100 * kelmor::Team_Medium_Items;
    const auto team = [&] { return kelmor::Team_Size(many, kelmor::Team_Medium_Items); };
    EXPECT_EQ(team(), 4) << "before any command";
    {
        const kelmor::Team_Alone alone;
        EXPECT_EQ(team(), 1) << "inside Team_Alone";
        {
            const kelmor::Team_Alone inner;
            EXPECT_EQ(team(), 1);
        }
        EXPECT_EQ(team(), 1) << "an inner Team_Alone ended";
    }
    EXPECT_EQ(team(), 4) << "Team_Alone ended";
    Command_On_Another_Thread();
    EXPECT_EQ(team(), 1) << "another thread ran the commands";
    EXPECT_FALSE(kelmor::Team_Pays(many, kelmor::Team_Medium_Items));
    Start_Parallel_Team();
    kelmor::Reset_Free_Cores();  // the command's read of this busy test machine set aside
    EXPECT_EQ(team(), 4) << "this thread ran a command";
}

// A loop on a thread that does not run the commands (the GUI's, as a document closes) adds no
// threads to the process: libgomp would keep a pool of idle threads for that thread for as long
// as it lives. Its sums keep their bits. The engine's thread lives on meanwhile, as it does in
// the program.
TEST(TeamOwner, ALoopOffTheCommandsThreadStartsNoThreadsAndKeepsItsBits) {
    const No_Team_Owner none;
    const long count = 64 * kelmor::Team_Light_Items;
    const auto sums = [&](std::set<pid_t>& seen, double(&out)[1]) {
        std::mutex lock;
        kelmor::Ordered_Static_Sums(count, true, out, [&](long i, double* partial) {
            if (i % 4096 == 0) {
                const std::lock_guard<std::mutex> hold(lock);
                seen.insert(static_cast<pid_t>(syscall(SYS_gettid)));
            }
            partial[0] += 1.0 / static_cast<double>(i + 1);
        });
    };
    std::atomic<bool> engineDone{false}, guiDone{false};
    std::set<pid_t> engineSeen, guiSeen;
    double whole[1] = {0.0}, gui[1] = {0.0};
    int before = 0, after = 0;
    std::thread engine([&] {
        omp_set_num_threads(4);
        Start_Parallel_Team();
        kelmor::Reset_Free_Cores();  // the command's read of this busy test machine set aside
        sums(engineSeen, whole);
        engineDone = true;
        while (!guiDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!engineDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread other([&] {
        omp_set_num_threads(4);
        before = Count_Process_Threads().All;
        sums(guiSeen, gui);
        after = Count_Process_Threads().All;
        guiDone = true;
    });
    other.join();
    engine.join();
    EXPECT_GT(engineSeen.size(), 1u) << "a team on the commands' thread";
    EXPECT_EQ(guiSeen.size(), 1u);
    EXPECT_LE(after, before);
    EXPECT_EQ(std::memcmp(gui, whole, sizeof gui), 0);
}

// The run queue is read with the team counted as the process's own: after a loop has taken a
// team, from inside a region of it whose threads stay runnable until the read is done (here the
// read waits 20 ms, long past any spin of the runtime); with no team since, outside any region.
TEST(FreeCores, TheRunQueueIsReadWithTheTeamHeldRunnable) {
    Free_Threads_For_Test set(4, kelmor::Team_Unlimited);
    const No_Team_Owner none;
    static int team, running;
    const kelmor::Run_Queue_Reader reader = [](char* buf, std::size_t size) {
        team = omp_in_parallel() ? omp_get_num_threads() : 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        running = Count_Process_Threads().Running;
        std::snprintf(buf, size, "1.00 1.00 1.00 %d/300 4242\n", team + 2);  // two others run
        return true;
    };
    kelmor::Team_Taken = false;
    EXPECT_EQ(kelmor::Other_Running_Now(reader), 2);
    EXPECT_EQ(team, 1) << "no team since the last read";

    kelmor::Team_Size(100 * kelmor::Team_Medium_Items, kelmor::Team_Medium_Items);
    EXPECT_TRUE(kelmor::Team_Taken.load());
    EXPECT_EQ(kelmor::Other_Running_Now(reader), 2);
    EXPECT_EQ(team, 4) << "the read inside a region of the team";
    EXPECT_GE(running, 4) << "the team's threads runnable at the read";
    EXPECT_FALSE(kelmor::Team_Taken.load()) << "the read takes the mark back";

    const kelmor::Run_Queue_Reader unreadable = [](char*, std::size_t) { return false; };
    EXPECT_EQ(kelmor::Other_Running_Now(unreadable), -1);
    kelmor::Team_Taken = true;
    EXPECT_EQ(kelmor::Other_Running_Now(unreadable), -1);
}

}  // namespace
