// Divergence of the seepage node passes by their values. The pass's own ratio (change sum over
// value sum) stays of order 1 while an explicit step too large for the model makes the values
// grow without bound; a pass therefore also stops the run when
// - a value is no longer finite;
// - the largest pressure has grown by Seepage_Growth_Limit over the run's reference (the
//   pressures at the run's first pass, the prescribed ones, the fluid's bulk modulus);
// - the pressure increments have reversed their sign from pass to pass (their products summed
//   over the nodes below 0) for at least Seepage_Alternation_Passes passes in a row, growing in
//   at least three quarters of them and by Seepage_Alternation_Growth over their least size:
//   the mode of an explicit step beyond its stable one. A stable step damps such a mode, and a
//   flow that raises the pressures (an injection) does not reverse its increments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr double Seepage_Growth_Limit = 1e6;
constexpr int Seepage_Alternation_Passes = 50;
constexpr double Seepage_Alternation_Growth = 1e2;  // of the increments' root-mean-square

// The extent of a node pass's values after it ran.
struct Seepage_Extent {
    double largest = 0.0;  // largest |pressure|
    double fixed = 0.0;    // largest |prescribed pressure|
    double scale = 0.0;    // the fluid's own pressure scale (its bulk modulus; 0 for a gas)
    bool finite = true;    // every value of the pass is a finite number
};

// What one pass kind keeps of a run to judge its values.
struct Seepage_Growth {
    uint64_t run = 0;
    double reference = 0.0;
    std::vector<double> last;       // pressures after the pass before
    std::vector<double> increment;  // their increments in the pass before
    double energy = 0.0;            // sum of the squared increments of the pass before
    double streakStart = 0.0;       // the least energy of the passes of the alternation
    int streak = 0;                 // passes of alternating increments in a row
    int grown = 0;                  // those of them whose energy grew
};

// Takes the pressures after a pass (count values, value(i) the i-th; count 0 leaves the
// alternation rule out) into the growth record and returns true when the run diverged by one
// of the rules above.
bool Seepage_Grown(Seepage_Growth& growth, const Seepage_Extent& extent, std::size_t count,
                   double (*value)(std::size_t, const void*), const void* data);
