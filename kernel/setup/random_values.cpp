/*
 * Draws random numbers by distribution name from the kernel generator, and draws again until a
 * value fits a property that must be positive. The redraw function tests the name before its loop,
 * so an unknown name is refused once and not on each try.
 */
#include "kernel/setup/random_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/core/host_output.h"
#include "kernel/core/random.h"
#include "kernel/core/state.h"
#include "platform/numbers.h"

double random_value_generator(const char* lawName, double p1, double p2) {
    const char* name = lawName ? lawName : "";
    if (std::strcmp(name, "uniform") == 0) {
        const double lo = std::min(p1, p2);
        const double hi = std::max(p1, p2);
        return lo + (hi - lo) * Kernel_Rand_Unit();
    }
    if (std::strcmp(name, "normal") == 0) {
        double sum = 0.0;
        for (int i = 0; i < 12; ++i) sum += Kernel_Rand_Unit();
        // A sum of 6.5 with p1 = 10 and p2 = 2 gives 11.
        return p1 + p2 * (sum - 6.0);
    }
    if (std::strcmp(name, "weibull") == 0) {
        // A draw above 1 would make the logarithm NaN. At exactly 1 a positive shape and scale
        // give infinity, which the redraw loop rejects.
        const double u = std::min(Kernel_Rand_Unit(), 1.0);
        return p2 * std::pow(-std::log(1.0 - u), 1.0 / p1);
    }
    Kernel_MessageBox(
        tovrix::FormatC("Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern. Now "
                        "the type is \"%s\" \n",
                        name));
    Stop_Cal = 1;
    return -1.0;
}

int Random_Positive_Value(const char* lawName, double p1, double p2, double* value) {
    const char* name = lawName ? lawName : "";
    if (std::strcmp(name, "uniform") != 0 && std::strcmp(name, "normal") != 0 &&
        std::strcmp(name, "weibull") != 0) {
        random_value_generator(name, p1, p2);  // shows the refusal, sets Stop_Cal
        return -1;
    }
    for (int tries = 0; tries < Random_Redraw_Limit; ++tries) {
        const double v = random_value_generator(name, p1, p2);
        // NaN fails both comparisons, so it is drawn again as well.
        if (v > 0.0 && v <= 1e40) {
            *value = v;
            return 0;
        }
    }
    Kernel_MessageBox(tovrix::FormatC(
        "Error! The distribution \"%s\" with parameters %g and %g gave no value in (0, 1e40] in %d draws.\n",
        name, p1, p2, Random_Redraw_Limit));
    Stop_Cal = 1;
    return -1;
}
