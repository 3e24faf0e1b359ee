// Statistics for a shared machine, whose interference only ever slows a run. Turns of one
// thread and of a team are taken in alternation so that both meet the same moments; beside the
// sums (the mean over every turn) the least turn of each kind shows the code with the least of
// its neighbours, as the least of repeated runs does.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

struct Turn_Sums {
    double Sum = 0.0;
    double Least = std::numeric_limits<double>::infinity();
    void Add(double seconds) {
        Sum += seconds;
        Least = std::min(Least, seconds);
    }
};

// Counters s_per_<item>_cycle_1 and _<team> with the efficiency of the sums, and the same of the
// least turns (suffix _min); perItemCycle turns a turn's seconds into seconds per item-cycle.
inline void Report_Turns(benchmark::State& state, const Turn_Sums& one, const Turn_Sums& team, int teamSize,
                         double perItemCycle, const std::string& item) {
    const double turns = static_cast<double>(state.iterations());
    const std::string prefix = "s_per_" + item + "_cycle_", size = std::to_string(teamSize);
    state.counters[prefix + "1"] = one.Sum / turns * perItemCycle;
    state.counters[prefix + size] = team.Sum / turns * perItemCycle;
    state.counters["efficiency"] = one.Sum / (teamSize * team.Sum);
    state.counters[prefix + "1_min"] = one.Least * perItemCycle;
    state.counters[prefix + size + "_min"] = team.Least * perItemCycle;
    state.counters["efficiency_min"] = one.Least / (teamSize * team.Least);
}

// The "min" statistic of repeated runs (--benchmark_repetitions=N): on a shared machine the least
// time is the one that shows the code rather than its neighbours.
inline benchmark::internal::Benchmark* With_Least(benchmark::internal::Benchmark* b) {
    return b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
