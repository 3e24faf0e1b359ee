/*
 * Checks the random number source and the distributions built on it. Fixed seeds make the integer
 * sequence repeatable, so the statistical tests give the same outcome on each run. Draw collects
 * many values of one law and reduces them to a mean and variance, which are compared with the
 * analytic ones. The last tests cover unknown names and laws that can never give a positive value,
 * where the calls have to end and set Stop_Cal.
 */
#include "kernel/setup/random_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/random.h"
#include "kernel/core/state.h"
#include "kernel/setup/setup_fixture.h"

namespace {

using RandomValues = SetupKernel;

// Mean and variance cover the finite draws only; infinite ones are counted apart.
struct Moments {
    double mean = 0.0;
    double variance = 0.0;
    int infinite = 0;
};

// Needs at least two finite draws, because the variance divides by their number less one.
Moments Draw(const char* law, double p1, double p2, int n) {
    std::vector<double> v;
    v.reserve(static_cast<std::size_t>(n));
    Moments m;
    for (int i = 0; i < n; ++i) {
        const double x = random_value_generator(law, p1, p2);
        // A single infinite value would turn the mean infinite and the variance into NaN.
        if (std::isinf(x)) {
            ++m.infinite;
            continue;
        }
        v.push_back(x);
    }
    for (double x : v) m.mean += x;
    m.mean /= static_cast<double>(v.size());
    for (double x : v) m.variance += (x - m.mean) * (x - m.mean);
    m.variance /= static_cast<double>(v.size() - 1);
    return m;
}

// With 32768 possible values, 200000 draws hit each end about six times, enough to show that 0 and
// the maximum both occur. Reseeding must replay the first 16 values, while another seed may match
// them in at most three places.
TEST_F(RandomValues, GeneratorRangeAndSeeds) {
    Kernel_Srand(7);
    std::vector<int> first;
    bool low = false, high = false;
    for (int i = 0; i < 200000; ++i) {
        const int r = Kernel_Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, Kernel_Rand_Max);
        low |= r == 0;
        high |= r == Kernel_Rand_Max;
        if (i < 16) first.push_back(r);
    }
    EXPECT_TRUE(low && high);  // both ends are reached
    Kernel_Srand(7);
    for (int r : first) EXPECT_EQ(Kernel_Rand(), r);
    Kernel_Srand(8);
    int same = 0;
    for (int r : first) same += Kernel_Rand() == r;
    EXPECT_LT(same, 4);

    // The load state is seed 1.
    Kernel_Srand(1);
    std::vector<int> seeded;
    for (int i = 0; i < 8; ++i) seeded.push_back(Kernel_Rand());
    // The reset has to restore the seed as well, or a run after it would depend on the draws made
    // before.
    Kelmor_ResetToLoadState();
    for (int r : seeded) EXPECT_EQ(Kernel_Rand(), r);
}

// Moments of 200000 draws within five standard errors of the analytic values.
TEST_F(RandomValues, DistributionsMatchTheirMoments) {
    constexpr int N = 200000;
    Kernel_Srand(12345);

    // The limits are given high first, and the law must accept them in either order.
    const Moments u = Draw("uniform", 5.0, 2.0, N);  // [2, 5]: mean 3.5, variance 9/12
    EXPECT_NEAR(u.mean, 3.5, 5.0 * std::sqrt(0.75 / N));
    // The variance of a sample variance is (m4 - v^2) / N, with m4 = 3^4 / 80 for a width of 3.
    // This gives a standard error of 0.0015 and a tolerance of 0.0075.
    EXPECT_NEAR(u.variance, 0.75, 5.0 * std::sqrt((81.0 / 80.0 - 0.5625) / N));

    const Moments g = Draw("normal", 10.0, 2.0, N);  // mean 10, variance 4
    EXPECT_NEAR(g.mean, 10.0, 5.0 * std::sqrt(4.0 / N));
    EXPECT_NEAR(g.variance, 4.0, 5.0 * std::sqrt(2.0 * 16.0 / N));

    // Weibull shape 2, scale 3: mean 3 G(1.5), variance 9 (G(2) - G(1.5)^2).
    const double mean = 3.0 * std::tgamma(1.5);
    const double variance = 9.0 * (1.0 - std::tgamma(1.5) * std::tgamma(1.5));
    const Moments w = Draw("weibull", 2.0, 3.0, N);
    EXPECT_NEAR(w.mean, mean, 5.0 * std::sqrt(variance / N));
    EXPECT_NEAR(w.variance, variance, 0.05 * variance);
    EXPECT_LT(w.infinite, 30);  // a draw of 32767 (u = 1) gives an infinite value

    for (int i = 0; i < 1000; ++i) {
        const double x = random_value_generator("uniform", 5.0, 2.0);
        ASSERT_GE(x, 2.0);
        ASSERT_LE(x, 5.0);
    }
}

// About one draw in 32768 is infinite, so two million tries would give some 60. The loop stops at
// the first, and its limit only keeps a broken generator from hanging the test.
TEST_F(RandomValues, WeibullDrawOfOneIsInfinite) {
    Kernel_Srand(3);
    bool infinite = false;
    for (int i = 0; i < 2000000 && !infinite; ++i)
        infinite = std::isinf(random_value_generator("weibull", 1.5, 1.0));
    EXPECT_TRUE(infinite);
}

// The returned -1.0 could also be a normal draw, so callers have to look at Stop_Cal to recognise
// a refusal.
TEST_F(RandomValues, UnknownNamesAreRefused) {
    for (const char* name : {"Uniform", "gauss", ""}) {
        Stop_Cal = 0;
        EXPECT_EQ(random_value_generator(name, 0.0, 1.0), -1.0);
        EXPECT_EQ(Stop_Cal, 1);
        EXPECT_EQ(Last_Message(),
                  std::string("Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random "
                              "pattern. Now the type is \"") +
                      name + "\" \n");
    }
}

// Redrawing must not go on for ever: a uniform law from -2 to -1 has no positive value, and a
// normal law with mean -100 and deviation 1 would need a draw 100 deviations out.
TEST_F(RandomValues, PositiveRedrawEndsOnImpossibleDistributions) {
    double v = 0.0;
    EXPECT_EQ(Random_Positive_Value("normal", 1.0, 0.5, &v), 0);
    EXPECT_GT(v, 0.0);
    EXPECT_EQ(Stop_Cal, 0);

    for (auto [p1, p2] : {std::pair{-2.0, -1.0}, std::pair{-100.0, 1.0}}) {
        Stop_Cal = 0;
        host.ClearRecords();
        const char* law = p1 == -2.0 ? "uniform" : "normal";
        EXPECT_EQ(Random_Positive_Value(law, p1, p2, &v), -1);
        EXPECT_EQ(Stop_Cal, 1);
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(Last_Message().rfind(std::string("Error! The distribution \"") + law + "\"", 0), 0u)
            << Last_Message();
    }

    Stop_Cal = 0;
    host.ClearRecords();
    // An unknown name gives one message in all, not a second one about the failed redraws.
    EXPECT_EQ(Random_Positive_Value("poisson", 1.0, 2.0, &v), -1);
    EXPECT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(Stop_Cal, 1);
}

}  // namespace
