// The flux pass of the gas step: after a step every face of a gas grid carries, bit for bit, the
// HLL flux of its two face-frame states (Gas_HLL_Flux), on rows whose face counts leave one to
// four faces for the last batch of the pass, on one thread and on three.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/core/kernel_fixture.h"
#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"

namespace {

class GasFaceFluxes : public FreshKernel, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
    }
    void TearDown() override {
        omp_set_num_threads(threads_);
        ShockWave_Reset();
        FreshKernel::TearDown();
    }
    int threads_ = omp_get_max_threads();
};

bool Same_Bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_P(GasFaceFluxes, EveryFaceCarriesTheHLLFluxOfItsStates) {
    const bool threeD = GetParam() == 3;
    // Faces per row: 37 and 34 (2-D), 15, 12 and 10 (3-D): last batches of 1, 2, 3, 4 and 2.
    const int32_t counts[3] = {threeD ? 14 : 36, threeD ? 11 : 33, threeD ? 9 : 1};
    const double lengths[3] = {1.0, 0.8, 0.9}, origin[3] = {0.0, 0.0, 0.0};
    const double rest[3] = {0, 0, 0}, moving[3] = {30, -10, 5}, all[2] = {-1, 2}, low[2] = {-1, 0.5};
    const double centre[3] = {0.5, 0.4, threeD ? 0.45 : 0.0};
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        ShockWave_Reset();
        ASSERT_EQ(GenerateGrid(threeD ? 3 : 2, lengths, counts, origin), 0);
        InitCondByCoord(101000.0, 1.03, rest, all, all, all);
        InitCondByCoord(201000.0, 2.03, moving, low, all, all);
        InitCondBySphere(1e7, 10.0, rest, centre, 0.15);
        ShockWave.TimeFactor = 0.1;
        ShockWave_Cal_TimeStep(ShockWave);
        for (int k = 0; k < 5; ++k) ASSERT_EQ(ShockWave_Step(ShockWave), 0);
        // The face frame of each direction: density, normal and tangential momenta, energy.
        const int frame[3][5] = {{0, 1, 2, 3, 4}, {0, 2, 1, 3, 4}, {0, 3, 2, 1, 4}};
        const double gama = ShockWave.Settings.SK_Gama;
        int moved = 0;
        for (int d = 0; d < (threeD ? 3 : 2); ++d) {
            const GasFaces& f = ShockWave.Faces[static_cast<std::size_t>(d)];
            ASSERT_FALSE(f.FaceLeft[0].empty());
            for (std::size_t face = 0; face < f.FaceLeft[0].size(); ++face) {
                double left[5], right[5], flux[5];
                for (int q = 0; q < 5; ++q) {
                    left[q] = f.FaceLeft[frame[d][q]][face];
                    right[q] = f.FaceRight[frame[d][q]][face];
                }
                if (!threeD) left[3] = right[3] = 0.0;
                Gas_HLL_Flux(left, right, gama, flux);
                for (int q = 0; q < 5; ++q) {
                    const double want = !threeD && frame[d][q] == 3 ? 0.0 : flux[q];
                    ASSERT_TRUE(Same_Bits(f.FaceFlux[frame[d][q]][face], want))
                        << "direction " << d << " face " << face << " component " << frame[d][q];
                }
                ASSERT_EQ(f.FaceFlux[5][face], 0.0);
                if (flux[0] != 0.0) ++moved;
            }
        }
        EXPECT_GT(moved, 100);  // the blast and the stream move gas through many faces
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, GasFaceFluxes, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 3 ? std::string("Cubes") : std::string("Squares");
                         });

}  // namespace
