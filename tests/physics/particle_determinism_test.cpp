// A bonded packing under gravity on a fixed floor: the contact lists and the motion are the same
// on 1 and 8 threads, and a state dump restored and cycled on equals the run straight on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "kernel/core/state_dump.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/solver/state_files.h"
#include "particle_fixture.h"

namespace {

// A sphere packing over a fixed layer; gravity pulls it down so contacts are made and broken.
std::vector<Ball> Packing() {
    partfix::Reset();
    Gravity[1] = -9.8;
    Time_Step = 5e-5;
    const double x[2] = {0, 0.4}, y[2] = {0, 0.3}, z[2] = {0, 0.4};
    Ball_Creat(700, 1, 2, 0.01, 0.015, 0.001, x, y, z);
    for (Ball& b : Balls)
        if (b.Centroid[1] < 0.05) b.Group = 2;
    partfix::Material(2500.0, 1e7, 0.25, 1e4, 1e4, 30.0, 0.2, 0.05);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    Ball_Apply_Fix("xyz", 0.0, 2, 2);
    // Particles move towards and away from each other.
    for (std::size_t i = 0; i < Balls.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (Balls[i].Group == 1) Balls[i].Velocity[c] = 0.3 * std::sin(1.7 * i + 2.3 * c);
    return Balls;
}

void Expect_Same(const std::vector<Ball>& a, const std::vector<Ball>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].PP().size(), b[i].PP().size()) << "particle " << i;
        for (std::size_t k = 0; k < a[i].PP().size(); ++k) {
            ASSERT_EQ(a[i].PP()[k].NeighbourID, b[i].PP()[k].NeighbourID);
            ASSERT_EQ(a[i].PP()[k].FailType, b[i].PP()[k].FailType);
            for (int c = 0; c < 3; ++c) ASSERT_EQ(a[i].PP()[k].GlobalForce[c], b[i].PP()[k].GlobalForce[c]);
        }
        for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(a[i].Centroid[c], b[i].Centroid[c]) << "particle " << i;
            ASSERT_EQ(a[i].Velocity[c], b[i].Velocity[c]);
            ASSERT_EQ(a[i].RotaVel[c], b[i].RotaVel[c]);
        }
    }
}

TEST(ParticleThreads, ContactListsAndMotionDoNotDependOnTheThreadCount) {
    const std::vector<Ball> start = Packing();
    ASSERT_GT(start.size(), 200u);
    omp_set_num_threads(1);
    partfix::Cycle(100);
    Settle_PP_Records();
    const std::vector<Ball> one = Balls;
    // The renewal cycles found new contacts.
    int found = 0;
    for (const Ball& b : one)
        for (const PPContact& c : b.PP()) found += c.IfIniContact == 0 ? 1 : 0;
    EXPECT_GT(found, 0);
    Balls = start;
    ++Particle_Store_Epoch;  // a replaced store
    Iter_Now = 0;
    MaxMoveSinceSearch = 0.0;
    omp_set_num_threads(8);
    partfix::Cycle(100);
    Settle_PP_Records();
    Expect_Same(one, Balls);
    omp_set_num_threads(2);
}

TEST(ParticleStateDump, RestoreThenCyclesEqualsCyclesStraightOn) {
    Packing();
    omp_set_num_threads(1);
    partfix::Cycle(205);
    const std::string path = (std::filesystem::temp_directory_path() / "particle_dump_test.sav").string();
    ASSERT_EQ(save(path.c_str()), 0);
    partfix::Cycle(300);
    Settle_PP_Records();
    const std::vector<Ball> straight = Balls;
    const int32_t iter = Iter_Now;
    Balls.clear();
    ASSERT_EQ(restore(path.c_str()), 0);
    EXPECT_EQ(Iter_Now, 205);
    partfix::Cycle(300);
    EXPECT_EQ(Iter_Now, iter);
    Settle_PP_Records();
    Expect_Same(straight, Balls);
    // A cut copy is refused and leaves the store as it was.
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size - 7);
    const std::vector<Ball> before = Balls;
    EXPECT_EQ(restore(path.c_str()), -1);
    Expect_Same(before, Balls);
    std::filesystem::remove(path);
    omp_set_num_threads(2);
}

}  // namespace
