/*
 * Supplies the gas module with random draws, small fixed-size vector arithmetic, array fills, the
 * clock and a result publication. The vector helpers keep no state and build on one another: area,
 * distance and normalisation all take their lengths from the same dot product. The random draws
 * share one generator, so each call shifts what later callers get, whatever type they ask for.
 */
#include "kernel/gas/gas_numerics.h"

#include <cmath>
#include <ctime>
#include <random>

#include "kernel/core/modules.h"

namespace {

// A uniform draw k / 32767 with k in 0..32767.
double Unit_Draw() {
    // Unlocked shared state, hence one calling thread; the fixed seed repeats the same sequence in
    // every run.
    static std::minstd_rand engine(1);
    static std::uniform_int_distribution<int> draw(0, 32767);
    return draw(engine) / 32767.0;
}

}  // namespace

double Gas_Random_Value(int32_t type, double a, double b) {
    if (type == 1) {
        const double lo = std::fmin(a, b), hi = std::fmax(a, b);
        return lo + (hi - lo) * Unit_Draw();
    }
    if (type == 2) {
        // Twelve uniforms have mean 6 and variance close to 1, so no scaling is needed; results
        // stay within a ± 6b.
        double sum = 0.0;
        for (int k = 0; k < 12; ++k) sum += Unit_Draw();
        return (sum - 6.0) * b + a;
    }
    if (type == 3) {
        // Kept below 1: u = 1 would make the draw infinite.
        const double u = std::fmin(Unit_Draw(), 32766.0 / 32767.0);
        // Inverts the Weibull distribution function: u = 0 gives 0, and for a = 1 the largest draw
        // is about 10.4 b.
        return std::pow(-std::log(1.0 - u), 1.0 / a) * b;
    }
    return -1.0;
}

double Gas_Triangle_Area(const double p0[3], const double p1[3], const double p2[3]) {
    const double e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    double n[3];
    Gas_Cross3(e1, e2, n);
    // Legs of 3 and 4 at a right angle give a normal of length 12 and area 6.
    return 0.5 * std::sqrt(Gas_Dot3(n, n));
}

double Gas_Distance3(const double a[3], const double b[3]) {
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(Gas_Dot3(d, d));
}

double Gas_Dot3(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Gas_Dot2(const double a[2], const double b[2]) {
    return a[0] * b[0] + a[1] * b[1];
}

void Gas_Cross3(const double a[3], const double b[3], double out[3]) {
    // All components are computed before any is stored, so out may be a or b.
    const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

double Gas_Normalize3(double v[3]) {
    const double length = std::sqrt(Gas_Dot3(v, v));
    for (int k = 0; k < 3; ++k) v[k] /= length;
    return length;
}

void Gas_Fill3(double v[3], double value) {
    for (int k = 0; k < 3; ++k) v[k] = value;
}

void Gas_Fill6(double v[6], double value) {
    for (int k = 0; k < 6; ++k) v[k] = value;
}

void Gas_Fill3i(int32_t v[3], int32_t value) {
    for (int k = 0; k < 3; ++k) v[k] = value;
}

void Gas_Reset4i(int32_t v[4]) {
    for (int k = 0; k < 4; ++k) v[k] = -1;
}

void Gas_Reset2i(int32_t v[2]) {
    v[0] = v[1] = -1;
}

int64_t Gas_Time_Now(int64_t* out) {
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    if (out) *out = now;
    return now;
}

int Gas_Publish_Results() {
    kelmor::Call_Hook<kelmor::Hook::Output_Publish>();
    return 0;
}
