/*
 * Builds the monitor key names of a field and computes the value behind each key. Both functions
 * count components in the same order, so a key's index in the list is the k that fetches its
 * value.
 */
#include "kernel/core/record_fields.h"

#include <cmath>

#include "kernel/core/vector_math.h"

std::vector<std::string> Field_Monitor_Keys(FieldMonitor monitor, const char* stem, int32_t width,
                                            const char* prefix) {
    std::vector<std::string> keys;
    // A null pointer must not reach the std::string constructor, so it becomes empty text.
    const std::string p = prefix ? prefix : "", s = stem ? stem : "";
    switch (monitor) {
        case FieldMonitor::None:
            break;
        case FieldMonitor::Axes:
        case FieldMonitor::Magnitude:
        case FieldMonitor::Degrees:
            for (const char* axis : {"x", "y", "z"}) keys.push_back(p + axis + s);
            if (monitor == FieldMonitor::Magnitude) keys.push_back(p + "mag" + s);
            break;
        case FieldMonitor::Tensor:
            for (const char* c : {"xx", "yy", "zz", "xy", "yz", "zx"}) keys.push_back(p + s + c);
            break;
        case FieldMonitor::Numbered:
            // A width of 0 adds no key.
            for (int32_t k = 1; k <= width; ++k) keys.push_back(p + s + std::to_string(k));
            break;
        case FieldMonitor::Local:
            keys = {p + "shear_" + s + "1", p + "shear_" + s + "2", p + "normal_" + s};
            break;
        case FieldMonitor::Named:
            keys = {p + s};
            break;
    }
    return keys;
}

double Field_Monitor_Value(FieldMonitor monitor, const double* v, int32_t width, std::size_t k) {
    // Index 3 of a width-3 field is the magnitude key: v = {3, 4, 0} gives 5.
    if (static_cast<int32_t>(k) >= width) return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return (monitor == FieldMonitor::Degrees ? 180.0 / Pi : 1.0) * v[k];
}
