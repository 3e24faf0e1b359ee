// Turns of one thread and of a team, taken in alternation so that both meet the same moments of
// a shared machine. Interference only ever slows a turn, so beside the sums (the mean over every
// turn) the least turn of each kind shows the code with the least of its neighbours.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <string>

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
