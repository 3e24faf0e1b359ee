// The mode-2 stress pass of the material point method: a uniform increment gradient gives every
// particle that strain increment and its elastic stress, and each cell's corner forces balance, and the
// strains and corner forces are, bit for bit, those of the shape-function formulas taken particle by particle
// in cell order, on square and on cubic grids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../core/kernel_fixture.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mpm/mpm_solver.h"
#include "kernel/particles/ball.h"

namespace {

class MPMStressMode2 : public FreshKernel, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        If_Virtural_Mass = 0;
        Time_Step = 1e-4;
    }
    bool Hex() const { return GetParam() == 3; }
    int Dims() const { return Hex() ? 3 : 2; }
    int Corners() const { return Hex() ? 8 : 4; }

    // A few particles at irregular places in each cell of a 3 x 2 (x 2) grid of cell length h.
    void Build() {
        const double corner[3] = {0.0, 0.0, Hex() ? 0.0 : -0.5}, h = kH;
        const int32_t div[3] = {3, 2, Hex() ? 2 : 0};
        ASSERT_EQ(MPM_Build_Grid(MPM, GetParam(), h, corner, div), 0);
        int k = 0;
        for (int cz = 0; cz < (Hex() ? 2 : 1); ++cz)
            for (int cy = 0; cy < 2; ++cy)
                for (int cx = 0; cx < 3; ++cx)
                    for (int q = 0; q < 3; ++q, ++k) {
                        const double c[3] = {(cx + 0.5 + 0.4 * std::sin(1.3 * k)) * h,
                                             (cy + 0.5 + 0.4 * std::sin(2.1 * k + 1.0)) * h,
                                             Hex() ? (cz + 0.5 + 0.4 * std::cos(0.7 * k)) * h : 0.0};
                        Ball b = Ball_Make(c, 0.01, 2, 1);
                        b.Centroid[2] = c[2];
                        b.Mass = b.VMass = 1.0 + 0.3 * std::sin(k);
                        b.Cold().Density = 2500;
                        b.Young = 1e8;
                        b.Poisson = 0.25;
                        b.Cold().BulkModulus = 1e8 / 1.5;
                        b.Cold().ShearModulus = 4e7;
                        Balls.push_back(b);
                    }
        MPM.Settings.CalMode = 2;
        ASSERT_EQ(MPM_Map_Particle_To_Grid(MPM), 0);
    }
    // The natural-coordinate derivatives of the corners at a particle, by x, y, z.
    void Derivatives(const MPMGridCell& c, const Ball& b, double dN[24]) const {
        const double* c0 = MPM.Nodes[static_cast<std::size_t>(c.Nodes[0])].Coord;
        double xi[3];
        for (int k = 0; k < 3; ++k) xi[k] = 2.0 * (b.Centroid[k] - c0[k]) / kH - 1.0;
        std::fill(dN, dN + 24, 0.0);
        if (Hex())
            MPM_Shape_Hex8_Deriv(xi, dN);
        else
            MPM_Shape_Quad4_Deriv(xi, dN);
        for (int k = 0; k < 24; ++k) dN[k] /= kH / 2.0;
    }

    static constexpr double kH = 0.5;
};

bool Same_Bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_P(MPMStressMode2, UniformGradientGivesItsStrainAndBalancedCornerForces) {
    Build();
    const double G[3][3] = {{1e-5, 2e-6, -3e-6}, {4e-6, -2e-5, 1e-6}, {-1e-6, 5e-6, 3e-6}};
    for (MPMGridNode& n : MPM.Nodes)
        for (int i = 0; i < 3; ++i) {
            n.DeltDisp[i] = 0.0;
            for (int j = 0; j < Dims() && i < Dims(); ++j) n.DeltDisp[i] += G[i][j] * n.Coord[j];
        }
    ASSERT_EQ(MPM_Update_Stress(MPM), 0);
    // Strain increments: xx, yy, zz, then the shear pairs (xy, yz, xz) as halves of the sums.
    const double eps[6] = {G[0][0],
                           G[1][1],
                           Hex() ? G[2][2] : 0.0,
                           (G[0][1] + G[1][0]) / 2,
                           Hex() ? (G[1][2] + G[2][1]) / 2 : 0.0,
                           Hex() ? (G[0][2] + G[2][0]) / 2 : 0.0};
    // Hooke's law from rest: lambda tr(eps) + 2 G eps, shear stresses 2 G times the half sums.
    const double K = 1e8 / 1.5, Gs = 4e7, lambda = K - 2.0 * Gs / 3.0, trace = eps[0] + eps[1] + eps[2];
    for (const Ball& b : Balls)
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(b.Cold().Strain[i], eps[i], 1e-18) << "component " << i;
            const double stress = (i < 3 ? lambda * trace : 0.0) + 2.0 * Gs * eps[i];
            EXPECT_NEAR(b.Cold().Stress[i], stress, 1e-9 * 2.0 * Gs * 2e-5) << "component " << i;
        }
    // A cell's stresses are internal: its corner forces sum to zero.
    for (std::size_t a = 0; a < MPM.ActiveCells.size(); ++a) {
        const double* f = MPM.ForceSlots.data() + 24 * a;
        for (int i = 0; i < 3; ++i) {
            double sum = 0.0, size = 0.0;
            for (int k = 0; k < Corners(); ++k) {
                sum += f[3 * k + i];
                size += std::fabs(f[3 * k + i]);
            }
            EXPECT_NEAR(sum, 0.0, 1e-12 * size) << "cell " << a << " axis " << i;
        }
    }
}

TEST_P(MPMStressMode2, StrainsAndCornerForcesAreThoseOfTheFormulasInCellOrder) {
    Build();
    for (MPMGridNode& n : MPM.Nodes)
        for (int i = 0; i < 3; ++i)
            n.DeltDisp[i] =
                1e-5 * std::sin(1.0 + 3.1 * n.Coord[0] + 1.7 * n.Coord[1] * (i + 1) + 0.9 * n.Coord[2]);
    ASSERT_EQ(MPM_Update_Stress(MPM), 0);
    const int corners = Corners(), dims = Dims();
    const double volume = Hex() ? kH * kH * kH : kH * kH;
    for (std::size_t a = 0; a < MPM.ActiveCells.size(); ++a) {
        const MPMGridCell& c = MPM.Cells[static_cast<std::size_t>(MPM.ActiveCells[a])];
        double total = 0.0;
        for (int32_t p = MPM.ParticleStart[a]; p < MPM.ParticleStart[a + 1]; ++p)
            total += Balls[static_cast<std::size_t>(MPM.CellParticles[static_cast<std::size_t>(p)])].Mass;
        double force[24] = {};
        for (int32_t p = MPM.ParticleStart[a]; p < MPM.ParticleStart[a + 1]; ++p) {
            const Ball& b = Balls[static_cast<std::size_t>(MPM.CellParticles[static_cast<std::size_t>(p)])];
            double dN[24], L[9] = {};
            Derivatives(c, b, dN);
            for (int k = 0; k < corners; ++k) {
                const double* du = MPM.Nodes[static_cast<std::size_t>(c.Nodes[k])].DeltDisp;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < dims; ++j) L[3 * i + j] += dN[j * corners + k] * du[i];
            }
            // From a zero strain the elastic law's strain is the increment itself.
            const double de[6] = {L[0], L[4], L[8], (L[1] + L[3]) / 2, (L[5] + L[7]) / 2, (L[2] + L[6]) / 2};
            for (int i = 0; i < 6; ++i)
                EXPECT_TRUE(Same_Bits(b.Cold().Strain[i], de[i]))
                    << "particle " << MPM.CellParticles[static_cast<std::size_t>(p)] << " component " << i;
            const double w = b.Mass / total * volume;
            double S[6];
            for (int i = 0; i < 6; ++i) S[i] = b.Cold().Stress[i] + 0.0;  // no viscous part
            const double T[3][3] = {{S[0], S[3], S[5]}, {S[3], S[1], S[4]}, {S[5], S[4], S[2]}};
            for (int k = 0; k < corners; ++k)
                for (int i = 0; i < 3; ++i) {
                    double sum = 0.0;
                    for (int j = 0; j < dims; ++j) sum += T[i][j] * dN[j * corners + k];
                    force[3 * k + i] += w * sum;
                }
        }
        for (int k = 0; k < 3 * corners; ++k)
            EXPECT_TRUE(Same_Bits(MPM.ForceSlots[24 * a + static_cast<std::size_t>(k)], force[k]))
                << "cell " << a << " entry " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, MPMStressMode2, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 3 ? std::string("Cubes") : std::string("Squares");
                         });

}  // namespace
