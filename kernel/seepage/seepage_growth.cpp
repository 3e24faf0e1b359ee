#include "kernel/seepage/seepage_growth.h"

#include <algorithm>

#include "kernel/core/divergence.h"
#include "kernel/core/ordered_sums.h"

namespace {

// The alternation rule on this pass's pressures; the record keeps them for the next pass.
bool Alternating_Growth(Seepage_Growth& g, std::size_t count, double (*value)(std::size_t, const void*),
                        const void* data) {
    if (g.last.size() != count) {
        g.last.assign(count, 0.0);
        for (std::size_t i = 0; i < count; ++i) g.last[i] = value(i, data);
        g.increment.assign(count, 0.0);
        g.energy = 0.0;
        g.streak = 0;
        return false;
    }
    // Sums in a fixed order: the same bits on any thread count.
    double sums[2] = {0.0, 0.0};
    kelmor::Ordered_Static_Sums(static_cast<long>(count), true, sums, [&](long each, double* part) {
        const std::size_t i = static_cast<std::size_t>(each);
        const double p = value(i, data);
        const double d = p - g.last[i];
        part[0] += d * g.increment[i];
        part[1] += d * d;
        g.last[i] = p;
        g.increment[i] = d;
    });
    const double reversal = sums[0], energy = sums[1];
    if (reversal < 0.0 && g.energy > 0.0) {
        if (g.streak == 0) g.grown = 0;
        if (g.streak == 0 || g.energy < g.streakStart) g.streakStart = g.energy;
        ++g.streak;
        if (energy > g.energy) ++g.grown;
    } else {
        g.streak = 0;
    }
    g.energy = energy;
    // A growing mode grows in most of its passes (in all while it is linear); one jump (a new
    // condition) after a long alternation that was dying out, or a lasting oscillation of the
    // skeleton that the pore pressure follows, does not.
    const double growth = Seepage_Alternation_Growth * Seepage_Alternation_Growth;
    return g.streak >= Seepage_Alternation_Passes && 4 * g.grown >= 3 * g.streak &&
           energy > growth * g.streakStart;
}

}  // namespace

bool Seepage_Grown(Seepage_Growth& growth, const Seepage_Extent& extent, std::size_t count,
                   double (*value)(std::size_t, const void*), const void* data) {
    if (!extent.finite) return true;
    const uint64_t run = Kernel_Run_Serial();
    if (growth.run != run) {
        growth.run = run;
        growth.reference = extent.largest;
        growth.last.clear();
    }
    growth.reference = std::max({growth.reference, extent.fixed, extent.scale});
    const bool alternating = Alternating_Growth(growth, count, value, data);
    return alternating ||
           (growth.reference > 0.0 && extent.largest > Seepage_Growth_Limit * growth.reference);
}
