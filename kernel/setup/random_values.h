// Random values by distribution name, drawn from the kernel generator (kernel/core/random.h).
// Runs on the caller's thread; the generator is not reseeded here.
#pragma once

extern "C" {

// "uniform" (between the smaller and the larger parameter), "normal" (mean p1, standard
// deviation p2, twelve draws summed less 6) or "weibull" (shape p1, scale p2). Names are
// compared exactly. Another name shows the error box, sets Stop_Cal and gives -1.
double random_value_generator(const char* lawName, double p1, double p2);

}  // extern "C"

// The draw-again loop of the randomised properties: draws until 0 < value <= 1e40 and returns
// 0 with the value, or -1 when the name is refused (the generator's message) or when
// Random_Redraw_Limit draws in a row fall outside, as for a distribution that cannot give
// such a value (a message box, Stop_Cal set).
int Random_Positive_Value(const char* lawName, double p1, double p2, double* value);

inline constexpr int Random_Redraw_Limit = 100000;
