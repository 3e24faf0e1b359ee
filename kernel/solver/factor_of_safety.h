// Factor of safety by strength reduction: two bisection searches for the factor F by which the
// strengths of the model must be divided to bring it to failure. Every trial restores the same
// state dump, divides the element, spring and ubiquitous-joint strengths by its factor, runs
// cycles and is judged stable or failed; the bracket of stable and failed factors is narrowed
// until it is tight. When the restore keeps the current materials (If_Rep_Mat_When_Rest 0),
// every trial divides the element strengths that the search started with. Both write a report
// "Result/安全系数基本信息_<n>.dat" and a dump "Result/Stage-<trial>.sav" per judged trial under Work_Path.
//
// Everything runs on the engine thread; the cycles use the modules' own parallel loops.
#pragma once

#include <cstdint>
#include <functional>

namespace kelmor {

// A search ends after at most this many trials, closed or not.
inline constexpr int Fos_Max_Trials = 60;
// Bracket at the start: no stable and no failed factor yet.
inline constexpr double Fos_Upper_Start = 1e20;

enum class FosTrialEnd { Stable, Failed, Stopped, RestoreFailed };
enum class FosSearchEnd { Converged, Interrupted, RestoreFailed, TrialLimit };

// The bracket of one search and the choice of the next trial factor.
struct FosBracket {
    double lower = 0.0;              // largest factor found stable
    double upper = Fos_Upper_Start;  // smallest factor found failed
    bool stable = false;
    bool failed = false;

    // 1.0 first; upper / 1.5 while only failures exist; lower * 1.5 while only stable trials
    // exist; the midpoint once both exist.
    double NextFactor() const;
    void Record(FosTrialEnd end, double factor);
    double Mid() const { return 0.5 * (lower + upper); }
    // The bounds differ by less than 1 % of their mean.
    bool Closed() const;
};

struct FosSearchResult {
    FosSearchEnd end = FosSearchEnd::Converged;
    FosBracket bracket;
    int trials = 0;  // trials run, the last one included
};

// The bisection loop: runTrial(trial number from 1, factor) runs one trial; afterTrial is told
// the trial number and the bracket after each trial that was not a failed restore. Ends when
// the bracket closes, at a stopped trial or a set Stop_Cal, at a failed restore, or after
// Fos_Max_Trials trials.
FosSearchResult Fos_Bisection(const std::function<FosTrialEnd(int trial, double factor)>& runTrial,
                              const std::function<void(int trial, const FosBracket& bracket)>& afterTrial);

// Divides the strengths of the model by factor: live elements (cohesion and tension by F,
// friction and dilation angles to atan(tan / F), the intact values set to the new ones), the
// active springs (through Fos_Reduce_Spring_Strengths) and the ubiquitous-joint materials
// (first reset to their first-given values).
void Fos_Reduce_Strengths(double factor);

// The contacts module's division of every active spring's cohesion, tensile strength and
// tangent of friction by the factor, with the spring's initial cohesion and tensile strength
// set to the new values: the hook Fos_Reduce_Spring_Strengths (kernel/contacts/fos_springs.cpp).

}  // namespace kelmor

extern "C" {

// Judges a trial by the trend of Solid_Unbal_Ratio over windows of typical_step / 2 cycles
// after the first typical_step cycles, the ratio limit UnBalance_Ratio, the cycle limit
// typical_step + totalstage * (typical_step / 2) and the key point's displacement magnitude
// against displimit. Returns F; -1 when the arguments are refused (message box, nothing
// changed) or when the search was interrupted, stopped at a failed restore or did not close
// within Fos_Max_Trials trials (each reported in the output and the report file).
double Solve_Fos_Dichotomy(int32_t typical_step, int32_t totalstage, double displimit, const double coord[3],
                           const char* save_filename);

// Judges a trial by the key point's displacement magnitude alone: failed when it exceeds
// displimit within TotalStepForLoop cycles, stable otherwise. Results as above.
double Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(int32_t TotalStepForLoop, double displimit,
                                                       const double coord[3], const char* save_filename);

}  // extern "C"
