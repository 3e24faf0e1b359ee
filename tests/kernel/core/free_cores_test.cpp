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

// The CPU times of /proc/stat and /proc/self/stat, as the kernel writes them.
TEST(FreeCores, TheTimesAreReadFromTheMachinesAndTheProcesssStat) {
    const char* machine =
        "cpu  4705 150 1120 16250 24 0 37 0 0 0\n"
        "cpu0 1393 45 291 7213 4 0 23 0 0 0\n"
        "intr 114930548 113199788 3 0 5 263 0 4 [...]\n";
    kelmor::Cpu_Times t;
    ASSERT_TRUE(kelmor::Parse_Machine_Times(machine, t));
    EXPECT_EQ(t.User, 4705u);
    EXPECT_EQ(t.Nice, 150u);
    EXPECT_EQ(t.System, 1120u);
    EXPECT_EQ(t.Irq, 0u);
    EXPECT_EQ(t.Softirq, 37u);
    // The line need not come first; a text without it, or cut short, gives nothing.
    EXPECT_TRUE(kelmor::Parse_Machine_Times("page 5741 1808\ncpu  1 2 3 4 5 6 7 8\n", t));
    EXPECT_EQ(t.User, 1u);
    EXPECT_EQ(t.Softirq, 7u);
    EXPECT_FALSE(kelmor::Parse_Machine_Times("cpu0 1 2 3 4 5 6 7\n", t));
    EXPECT_FALSE(kelmor::Parse_Machine_Times("cpu  1 2 3\n", t));
    EXPECT_FALSE(kelmor::Parse_Machine_Times("", t));

    // utime and stime past the name, which may hold spaces and parentheses.
    const char* own =
        "4242 (tovrix (a) b) R 1 4242 4242 34816 4242 4194304 9126 0 0 0 731 52 0 0 20 0 9 0 "
        "77 1000 200 18446744073709551615\n";
    ASSERT_TRUE(kelmor::Parse_Own_Times(own, t));
    EXPECT_EQ(t.Own, 783u);
    EXPECT_FALSE(kelmor::Parse_Own_Times("4242 (cut) R 1 2\n", t));
    EXPECT_FALSE(kelmor::Parse_Own_Times("4242 no name R 1 4242 4242 34816 4242 4194304 1 0 0 0 7 5\n", t));
}

// Of the other programs' busy time, what ran at our priority: niced tasks' time ("nice") is
// counted apart, and the process's own ticks are taken from the rest. Ticks over 100 ms of 15
// CPUs: 150 in all.
TEST(FreeCores, OnlyTheTimeAtTheProcesssPriorityCompetes) {
    auto times = [](unsigned long long user, unsigned long long nice, unsigned long long system,
                    unsigned long long own) {
        kelmor::Cpu_Times t;
        t.User = user;
        t.Nice = nice;
        t.System = system;
        t.Irq = 0;
        t.Softirq = 0;
        t.Own = own;
        return t;
    };
    const kelmor::Cpu_Times start = times(1000, 500, 300, 200);
    const struct {
        const char* what;
        kelmor::Cpu_Times after;
        int nice;
        double share;
    } cases[] = {
        // 8 of our threads on 80 ticks, 15 nice-10 loops on the 70 left.
        {"beside niced loops", times(1080, 570, 300, 280), 0, 0.0},
        // 15 loops at nice 0 on 141 ticks, one of our threads on 9.
        {"beside loops at our nice", times(1141, 500, 300, 209), 0, 1.0},
        // 5 cores of compiling at nice 0 (4 of them user, 1 system), 5 niced loops.
        {"half and half", times(1040, 550, 310, 200), 0, 0.5},
        // Ours niced: the nice-0 tasks come first, and the niced ones share with ours.
        {"the process niced", times(1040, 550, 310, 200), 10, 1.0},
        // Our ticks a little more than all (counted apart): no one else.
        {"our own only", times(1040, 500, 300, 242), 0, 1.0},
        {"idle", times(1000, 500, 300, 200), 0, 1.0},
        {"out of order", times(900, 500, 300, 200), 0, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(kelmor::Competing_Share(start, c.after, c.nice), c.share, 1e-12) << c.what;
    // Our own ticks a little above all, with niced tasks busy: none of the others competes.
    EXPECT_EQ(kelmor::Competing_Share(start, times(1040, 560, 300, 242), 0), 0.0);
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
