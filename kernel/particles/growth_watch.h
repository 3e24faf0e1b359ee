// The growth test of particles and material points: a central difference on a step above its
// stable one blows up in its odd-even mode, where a point's velocity increment turns round every
// cycle and grows, long before its speed or the unbalance ratio looks wrong. Each point keeps its last
// increment, the length of its present run of such cycles and the size its increment had when the run began;
// a run of Growth_Cycles cycles in which the increment grew Growth_Factor times, above a floor of the point's
// motion that a sound run does not reach by flutter, is a divergence. A stable step damps that mode or keeps
// it at its size, and physical motion changes its increments smoothly, so a sound run never makes such a run.
// Made by the motion passes, indexed by the point's position; not part of the state (a restore starts every
// run anew).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class GrowthWatch {
public:
    static constexpr int32_t Growth_Cycles = 6;
    static constexpr double Growth_Factor = 16.0;

    // Sized for count points before a pass; points already watched keep their runs.
    void Prepare(std::size_t count) {
        if (runs_.size() != count) runs_.resize(count);
    }
    void Reset() { runs_.clear(); }

    // The increment of point i this cycle: true when point i diverges. Increments up to floor
    // (round-off, the flutter of local damping at rest) start no run.
    bool Observe(std::size_t i, const double next[3], double floor) {
        Run& r = runs_[i];
        const double* last = r.Last;
        const double before = std::sqrt(last[0] * last[0] + last[1] * last[1] + last[2] * last[2]);
        const double now = std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2]);
        const double turn = last[0] * next[0] + last[1] * next[1] + last[2] * next[2];
        for (int a = 0; a < 3; ++a) r.Last[a] = next[a];
        // Turned round (by more than 120 degrees) and grown.
        if (!(now > before) || !(turn < -0.5 * before * now) || !(now > floor)) {
            r.Cycles = 0;
            return false;
        }
        if (r.Cycles == 0) r.Start = before;
        ++r.Cycles;
        return r.Cycles >= Growth_Cycles && now >= Growth_Factor * r.Start;
    }

private:
    struct Run {
        double Last[3] = {0.0, 0.0, 0.0};
        int32_t Cycles = 0;
        double Start = 0.0;
    };
    std::vector<Run> runs_;
};
