// The seepage passes' growth rules on sequences of node pressures: a value that is no longer
// finite, a millionfold growth over the run's reference, and alternating increments that grow
// (the mode of an explicit step above its stable one) stop a run; a decaying alternation, an
// injection that raises every pressure, and one jump after a decaying alternation do not.
#include "kernel/seepage/seepage_growth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "kernel/core/divergence.h"

namespace {

double Value_Of(std::size_t i, const void* data) {
    return (*static_cast<const std::vector<double>*>(data))[i];
}

// Feeds passes 0 .. passes - 1 of pressures(pass, node) over four nodes; the first pass that
// the rules call diverged, or -1.
int First_Diverged(int passes, const std::function<double(int, int)>& pressure, double scale = 0.0) {
    Kernel_Forget_Divergence();  // a new run
    Seepage_Growth growth;
    std::vector<double> p(4);
    for (int k = 0; k < passes; ++k) {
        Seepage_Extent e;
        for (int i = 0; i < 4; ++i) {
            p[static_cast<std::size_t>(i)] = pressure(k, i);
            e.finite = e.finite && std::isfinite(p[static_cast<std::size_t>(i)]);
            e.largest = std::fmax(e.largest, std::fabs(p[static_cast<std::size_t>(i)]));
        }
        e.scale = scale;
        if (Seepage_Grown(growth, e, p.size(), &Value_Of, &p)) return k;
    }
    return -1;
}

double Checker(int i) {
    return i % 2 ? 1.0 : -1.0;
}

TEST(SeepageGrowth, StopsOnGrowingModesOnly) {
    const double p0 = 1e5;
    const struct {
        const char* name;
        int passes;
        std::function<double(int, int)> pressure;
        double scale;
        int lowest, highest;  // the pass that stops the run lies in this range; -1, -1: none
    } cases[] = {
        // A checkerboard growing by 1.1 a pass about p0: its increments alternate and grow; the
        // energy passes 1e4 times its least after log(1e2) / log(1.1) = 48 passes, the streak
        // needs 50.
        {"growing alternation", 200, [&](int k, int i) { return p0 + std::pow(-1.1, k) * Checker(i); }, 0.0,
         50, 52},
        // The same decaying by 0.9 a pass (a stable step's oscillating mode).
        {"decaying alternation", 400, [&](int k, int i) { return p0 + 1e3 * std::pow(-0.9, k) * Checker(i); },
         0.0, -1, -1},
        // An injection that raises the pressures, faster where it enters (no reversal), to 40 p0.
        {"injection", 400, [&](int k, int i) { return p0 * (1.0 + 0.1 * k / (1 + i)); }, 0.0, -1, -1},
        // A decaying alternation for 100 passes, then every pressure 1e6 Pa higher at once (a new
        // condition): the jump's increments still reverse the last ones, and grow a trillionfold,
        // but in one pass only.
        {"jump after a decaying alternation", 300,
         [&](int k, int i) { return k < 100 ? p0 + std::pow(-0.95, k) * Checker(i) : p0 + 1e6; }, 0.0, -1,
         -1},
        // An oscillation that sets in from rest (1e-3, 1e-2, 0.1, then 1 Pa) and keeps its size
        // (a pressure that follows a vibrating skeleton), beating by 1 %: it grows in about half
        // of its passes, and 1e5 times above its first ones in energy, but is no growing mode.
        {"lasting oscillation from rest", 400,
         [&](int k, int i) {
             return p0 + std::fmin(1e-3 * std::pow(10.0, k), 1.0) * (1.0 + 0.01 * std::sin(0.7 * k)) *
                             (k % 2 ? 1.0 : -1.0) * Checker(i);
         },
         0.0, -1, -1},
        // Smooth growth a millionfold over the first pass's largest pressure (scale 0, as a gas).
        {"millionfold over the start", 400, [&](int k, int) { return p0 * std::pow(1.1, k); }, 0.0, 145, 145},
        // With a bulk modulus of 2e9 as the scale, a millionfold is 2e15 Pa.
        {"millionfold over the bulk modulus", 400, [&](int k, int) { return p0 * std::pow(1.1, k); }, 2e9,
         249, 249},
        // A pressure that is no longer a number stops at once.
        {"not a number", 10, [&](int k, int i) { return k == 3 && i == 2 ? NAN : p0; }, 0.0, 3, 3},
        {"infinite", 10, [&](int k, int i) { return k == 5 && i == 0 ? INFINITY : p0; }, 0.0, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int k = First_Diverged(c.passes, c.pressure, c.scale);
        EXPECT_GE(k, c.lowest);
        EXPECT_LE(k, c.highest);
    }
}

// The reference is the run's: after a new run preparation the pressures of its first pass set it.
TEST(SeepageGrowth, EachRunTakesItsOwnReference) {
    Seepage_Growth growth;
    std::vector<double> p(4, 1.0);
    Seepage_Extent e;
    e.largest = 1.0;
    Kernel_Forget_Divergence();
    EXPECT_FALSE(Seepage_Grown(growth, e, p.size(), &Value_Of, &p));
    p.assign(4, 1e7);
    e.largest = 1e7;
    EXPECT_TRUE(Seepage_Grown(growth, e, p.size(), &Value_Of, &p)) << "10 million times the run's start";
    Kernel_Forget_Divergence();
    EXPECT_FALSE(Seepage_Grown(growth, e, p.size(), &Value_Of, &p)) << "a new run starts from 1e7";
}

}  // namespace
