// The cold part of a particle record goes with its record: through copies and moves, every
// operation of the store that inserts, removes or reorders records, growth that moves them,
// switching particles off in the middle of the store and appending behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_props.h"
#include "kernel/particles/particle_step.h"

namespace {

// A record whose hot radius names it and whose cold values all derive from that name.
Ball Named(int k) {
    const double c[3] = {0.1 * k, 0.2 * k, 0.3 * k};
    Ball b = Ball_Make(c, 1.0 + k, 2, 1);
    BallCold& cold = b.Cold();
    cold.Density = 1000.0 + k;
    cold.Stress[3] = -2.0 * k;
    cold.ShapeType = k;
    cold.JWLMatNo = 7 * k;
    cold.PcmmElements.resize(static_cast<std::size_t>(k % 3));
    for (PCMMElement& e : cold.PcmmElements) e.NeighbourID1 = k;
    return b;
}

// The cold values of a record are those of the name its radius carries.
void Expect_Own(const Ball& b, const std::string& where) {
    const int k = static_cast<int>(b.Rad - 1.0);
    const BallCold& c = b.Cold();
    EXPECT_EQ(c.Centroid0[1], 0.2 * k) << where << ", record " << k;
    EXPECT_EQ(c.Density, 1000.0 + k) << where << ", record " << k;
    EXPECT_EQ(c.Stress[3], -2.0 * k) << where << ", record " << k;
    EXPECT_EQ(c.ShapeType, k) << where << ", record " << k;
    EXPECT_EQ(c.JWLMatNo, 7 * k) << where << ", record " << k;
    ASSERT_EQ(c.PcmmElements.size(), static_cast<std::size_t>(k % 3)) << where << ", record " << k;
    for (const PCMMElement& e : c.PcmmElements) EXPECT_EQ(e.NeighbourID1, k) << where;
}

std::vector<Ball> Named_Store(int n) {
    std::vector<Ball> store;
    for (int k = 0; k < n; ++k) store.push_back(Named(k));
    return store;
}

TEST(BallColdPart, StoreOperationsKeepEachRecordsColdValues) {
    using Operation = std::function<void(std::vector<Ball>&)>;
    const std::pair<const char*, Operation> cases[] = {
        {"erase from the middle", [](std::vector<Ball>& s) { s.erase(s.begin() + 3, s.begin() + 6); }},
        {"insert in the middle", [](std::vector<Ball>& s) { s.insert(s.begin() + 4, Named(40)); }},
        {"reverse", [](std::vector<Ball>& s) { std::reverse(s.begin(), s.end()); }},
        {"sort by a hot key",
         [](std::vector<Ball>& s) {
             std::sort(s.begin(), s.end(), [](const Ball& a, const Ball& b) {
                 return static_cast<int>(a.Rad) % 4 < static_cast<int>(b.Rad) % 4 ||
                        (static_cast<int>(a.Rad) % 4 == static_cast<int>(b.Rad) % 4 && a.Rad > b.Rad);
             });
         }},
        {"compaction of the odd records",
         [](std::vector<Ball>& s) {
             s.erase(std::remove_if(s.begin(), s.end(),
                                    [](const Ball& b) { return static_cast<int>(b.Rad) % 2 == 0; }),
                     s.end());
         }},
        {"growth past the capacity",
         [](std::vector<Ball>& s) {
             s.shrink_to_fit();
             for (int k = 20; k < 300; ++k) s.push_back(Named(k));
         }},
        {"emplace and pop",
         [](std::vector<Ball>& s) { s.emplace_back(Named(50)), s.pop_back(), s.pop_back(); }},
        {"swap of two records", [](std::vector<Ball>& s) { std::swap(s[1], s[8]); }},
        {"swap of two stores",
         [](std::vector<Ball>& s) {
             std::vector<Ball> other = Named_Store(5);
             s.swap(other);
         }},
        {"copy of the whole store",
         [](std::vector<Ball>& s) {
             const std::vector<Ball> copy = s;
             s.clear();
             s = copy;
         }},
        {"assignment of single records", [](std::vector<Ball>& s) { s[2] = s[9], s[3] = Named(60); }},
    };
    for (const auto& [name, operation] : cases) {
        std::vector<Ball> store = Named_Store(12);
        operation(store);
        for (const Ball& b : store) Expect_Own(b, name);
    }
}

TEST(BallColdPart, CopiesAreDeepAndARecordMovedFromReadsTheDefaults) {
    Ball a = Named(4);
    Ball copy = a;
    copy.Cold().Density = 5.0;
    copy.Cold().PcmmElements.clear();
    Expect_Own(a, "the original of a copy");

    Ball moved = std::move(a);
    Expect_Own(moved, "the record moved to");
    const Ball& from = a;  // NOLINT(bugprone-use-after-move): a holder moved from is readable
    EXPECT_EQ(from.Cold().Density, BallCold{}.Density);
    EXPECT_TRUE(from.Cold().PcmmElements.empty());
    a.Cold().Density = 3.0;  // and writable again
    EXPECT_EQ(a.Cold().Density, 3.0);
    EXPECT_EQ(moved.Cold().Density, 1004.0);
}

// In the process-wide store: particles switched off in the middle by the out-of-range check and
// a particle appended behind them (which may move every record) leave every other particle's
// cold values in place, and the switched-off ones keep theirs.
TEST(BallColdPart, SwitchingOffInTheMiddleAndAppendingKeepTheColdValues) {
    Kelmor_ResetToLoadState();
    const double r = 0.01, x[2] = {0, 2 * r * 19}, y[2] = {0, 2 * r * 19}, z[2] = {0, 0};
    Ball_RegularCreat(1, 1, r, x, y, z);
    ASSERT_EQ(Balls.size(), 400u);  // above the size at which the check runs on the workers
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        Balls[i].Cold().Density = 2000.0 + static_cast<double>(i);
        Balls[i].Cold().WindwardArea = 1e-4 * static_cast<double>(i);
    }
    // The box takes the middle rows (y from 0.07 to 0.11).
    Particle_Out_Kill = 1;
    Particle_Out_Inside = 1;
    Particle_Out_Stop_Cal = 1;  // counts the mass it switches off, once a particle
    Particle_Out_Stop_Group_From = 1;
    Particle_Out_Stop_Group_To = 1;
    Particle_Out_Stop_Par = 1e30;
    ParticleOutMass = 0.0;
    const double box[6] = {-1, 1, 0.07, 0.11, -1, 1};
    std::copy(box, box + 6, Particle_Out_Box);
    DEM_Check_Out_Of_Range();
    Particle_Out_Kill = 0;
    Particle_Out_Stop_Cal = 0;
    const double c[3] = {1.0, 1.0, 0.0};
    Ball_SingleCreat(2, 1, r, c);
    ASSERT_EQ(Balls.size(), 401u);
    int off = 0;
    for (std::size_t i = 0; i < 400; ++i) {
        const bool middle = Balls[i].Cold().Centroid0[1] > 0.065 && Balls[i].Cold().Centroid0[1] < 0.115;
        EXPECT_EQ(Balls[i].Model == 0, middle) << "particle " << i;
        EXPECT_EQ(Balls[i].Cold().OutOfRangeCounted, middle ? 1 : 0) << "particle " << i;
        off += Balls[i].Model == 0 ? 1 : 0;
        EXPECT_EQ(Balls[i].Cold().Density, 2000.0 + static_cast<double>(i));
        EXPECT_EQ(Balls[i].Cold().WindwardArea, 1e-4 * static_cast<double>(i));
        EXPECT_EQ(Balls[i].Cold().Centroid0[0], Balls[i].Centroid[0]);
    }
    EXPECT_EQ(off, 40);
    EXPECT_EQ(Balls[400].Cold().Centroid0[0], 1.0);
    EXPECT_EQ(Balls[400].Cold().Density, BallCold{}.Density);
    Kelmor_ResetToLoadState();
}

}  // namespace
