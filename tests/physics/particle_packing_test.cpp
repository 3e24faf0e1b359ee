// Packing and lattices. Random packing leaves no pair closer than r_i + r_j - embed; equal
// discs thrown into a box until 20000 throws in a row fail cover between 0.45 and the
// random-sequential-addition limit 0.547 of it. In the staggered sphere lattice every interior
// sphere touches twelve neighbours at 2r.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/particle_files.h"
#include "kernel/particles/particle_queries.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_generators.h"
#include "kernel/setup/model_assignment.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

TEST(ParticlePacking, NoPairCloserThanTheAllowedEmbedding) {
    partfix::Reset();
    const double x[2] = {0, 0.3}, y[2] = {0, 0.3}, z[2] = {0, 0.3};
    const double embed = 0.002;
    ASSERT_EQ(Ball_Creat(600, 3, 2, 0.01, 0.02, embed, x, y, z), 0);
    ASSERT_GT(Balls.size(), 100u);
    double closest = 1e9;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        EXPECT_EQ(Balls[i].Group, 3);
        EXPECT_GE(Balls[i].Rad, 0.01);
        EXPECT_LE(Balls[i].Rad, 0.02);
        for (std::size_t j = i + 1; j < Balls.size(); ++j)
            closest = std::min(closest, Distance3(Balls[i].Centroid, Balls[j].Centroid) - Balls[i].Rad -
                                            Balls[j].Rad + embed);
    }
    EXPECT_GE(closest, 0.0);
}

TEST(ParticlePacking, EqualDiscsStopBelowTheJammingLimit) {
    partfix::Reset();
    const double r = 0.01;
    const double x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {0, 0};
    ASSERT_EQ(Ball_Creat(100000, 1, 1, r, r, 0.0, x, y, z), 0);
    const double coverage = Balls.size() * Pi * r * r;
    EXPECT_GT(coverage, 0.45);
    EXPECT_LT(coverage, 0.547);
    for (const Ball& b : Balls) ASSERT_EQ(b.Centroid[2], 0.0);
    // Touching discs were joined by initial contacts, and only those.
    for (std::size_t i = 0; i < Balls.size(); ++i)
        for (const PPContact& c : Balls[i].PP()) {
            ASSERT_LE(Distance3(Balls[i].Centroid, Balls[c.NeighbourID].Centroid),
                      2 * r + Contact_Detect_Tol);
            ASSERT_EQ(c.IfIniContact, 1);
        }
}

TEST(ParticlePacking, CreatorsRefuseImpossibleArgumentsBeforePlacing) {
    partfix::Reset();
    const double x[2] = {0, 1}, c[3] = {0, 0, 0};
    EXPECT_EQ(Ball_Creat(10, 1, 1, 0.0, 0.1, 0.0, x, x, x), -1);
    EXPECT_EQ(Ball_Creat(10, 1, 1, 0.2, 0.1, 0.0, x, x, x), -1);
    EXPECT_EQ(Ball_SingleCreat(1, 2, -1.0, c), -1);
    EXPECT_EQ(Ball_SingleCreat(1, 3, 1.0, c), -1);
    EXPECT_EQ(Ball_CircleCreat(1, 1, 0.1, 0, c, c, 1.0), 0);  // a circle of no particles: none made
    EXPECT_EQ(Ball_LineCreat(1, 1, 5, c, c), -1);
    EXPECT_TRUE(Balls.empty());
}

TEST(ParticleLattice, StaggeredSpheresTouchTwelveNeighbours) {
    partfix::Reset();
    const double r = 0.5;
    const double x[2] = {0, 4}, y[2] = {0, 4}, z[2] = {0, 4};
    ASSERT_EQ(Ball_CrossCreat(1, 2, r, x, y, z), 0);
    // Layers of 5 x 5 and 4 x 4 spheres, sqrt(2) r apart: 6 layers in 4 m.
    ASSERT_EQ(Balls.size(), 3u * 25u + 3u * 16u);
    int interior = 0;
    for (const Ball& b : Balls) {
        const double* c = b.Centroid;
        if (c[0] < 1.0 || c[0] > 3.0 || c[1] < 1.0 || c[1] > 3.0 || c[2] < 1.0 || c[2] > 2.9) continue;
        ++interior;
        int touching = 0;
        for (const Ball& o : Balls) {
            if (&o == &b) continue;
            const double d = Distance3(c, o.Centroid);
            EXPECT_GE(d, 2 * r - 1e-12);
            if (std::fabs(d - 2 * r) <= 1e-12) ++touching;
        }
        EXPECT_EQ(touching, 12);
        EXPECT_EQ(b.PP().size(), 12u);
    }
    EXPECT_GT(interior, 0);
}

TEST(ParticleLattice, RegularDiscsLineAndCircle) {
    partfix::Reset();
    const double x[2] = {0, 10}, y[2] = {0, 9.9}, z[2] = {5, 7};
    ASSERT_EQ(Ball_RegularCreat(1, 1, 1.0, x, y, z), 0);
    EXPECT_EQ(Balls.size(), 6u * 5u);
    EXPECT_EQ(Balls.back().Centroid[0], 10.0);
    EXPECT_EQ(Balls.back().Centroid[2], 0.0);
    partfix::Reset();
    const double p1[3] = {0, 0, 0}, p2[3] = {4, 0, 0};
    ASSERT_EQ(Ball_LineCreat(1, 2, 1, p1, p2), 0);
    ASSERT_EQ(Balls.size(), 2u);
    EXPECT_EQ(Balls[0].Rad, 2.0);
    EXPECT_EQ(Balls[1].Centroid[0], 4.0);
    partfix::Reset();
    const double o[3] = {1, 2, 3}, n[3] = {1, 0, 0};
    ASSERT_EQ(Ball_CircleCreat(1, 2, 0.1, 8, o, n, 2.0), 0);
    ASSERT_EQ(Balls.size(), 8u);
    for (const Ball& b : Balls) {
        EXPECT_NEAR(b.Centroid[0], 1.0, 1e-12);
        EXPECT_NEAR(Distance3(b.Centroid, o), 2.0, 1e-12);
    }
}

TEST(ParticleTolerance, RadiusLowersTheContactTolerance) {
    partfix::Reset();
    If_ContTol_Auto_C = 1;
    Contact_Detect_Tol = 0.001;
    const double x[2] = {0, 1};
    ASSERT_EQ(Ball_CrossCreat(1, 1, 1.0, x, x, x), 0);
    EXPECT_EQ(Contact_Detect_Tol, 0.001);
    ASSERT_EQ(Ball_CrossCreat(1, 1, 0.05, x, x, x), 0);
    EXPECT_DOUBLE_EQ(Contact_Detect_Tol, 0.0005);
}

}  // namespace

namespace {

using partfix::Pi;

// A unit cube of 2 x 2 x 2 blocks made into particles by volume: each block of volume 1/8 gives
// a sphere of the same volume at its centroid, r = (3 V / 4 pi)^(1/3); the whole cube as one
// block gives r = 0.6203505 (sphere volume 1). The blocks are switched off.
TEST(ParticlesFromBlocks, SpheresOfEqualVolumeAtTheCentroids) {
    partfix::Reset();
    ASSERT_EQ(GenBrick3DKernel(1, 1, 1, 1, 1, 1, 4), 0);
    model_1(1);
    prop_2(2000, 1e8, 0.25, 0, 0, 30, 0, -100, 100);
    ASSERT_EQ(BallCreatFromBlockByGroup(1, 4, 4), 0);
    ASSERT_EQ(Balls.size(), 1u);
    EXPECT_NEAR(Balls[0].Rad, 0.6203505, 1e-7);
    EXPECT_NEAR(Balls[0].Rad, std::cbrt(3.0 / (4.0 * Pi)), 1e-15);
    EXPECT_NEAR(Balls[0].Centroid[2], 0.5, 1e-12);
    EXPECT_EQ(Balls[0].Group, 4);
    EXPECT_EQ(Balls[0].Type, 2);
    EXPECT_NEAR(Balls[0].Mass, 2000.0, 1e-9);
    EXPECT_EQ(Elem_List.first->Model, 0);
    EXPECT_EQ(BallCreatFromBlockByGroup(3, 4, 4), -1);
    partfix::Reset();
    ASSERT_EQ(GenBrick3DKernel(1, 1, 1, 2, 2, 2, 1), 0);
    model_1(1);
    prop_2(2000, 1e8, 0.25, 0, 0, 30, 0, -100, 100);
    ASSERT_EQ(BallCreatFromBlockByGroup(1, 1, 1), 0);
    ASSERT_EQ(Balls.size(), 8u);
    for (const Ball& b : Balls) EXPECT_NEAR(b.Rad, std::cbrt(3.0 / 8.0 / (4.0 * Pi)), 1e-12);
    // Neighbouring centroids 0.5 apart, radii 0.31: the spheres overlap and were bonded.
    EXPECT_EQ(Balls[0].PP().size(), 3u);
}

}  // namespace

namespace {

// A square lattice of discs (spacing 2R) carrying compressive contact forces F along x only:
// each row of height 2R transmits F, so sxx = -F / (2R) per unit thickness (tension positive)
// and syy = sxy = 0, read on measuring circles of ten spacings and more (centred off the lattice
// points, so that the boundary does not run through whole rows of centres).
TEST(ParticleStatisticStress, SquareLatticeUnderUniaxialContactForces) {
    partfix::Reset();
    const double R = 0.01, F = 100.0;
    const double x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {0, 0};
    ASSERT_EQ(Ball_RegularCreat(1, 1, R, x, y, z), 0);
    for (Ball& b : Balls)
        for (PPContact& c : b.PP()) {
            const double* n = c.LocalCoordSystem + 6;
            const bool alongX = std::fabs(n[0]) > 0.9;
            for (int k = 0; k < 3; ++k) c.GlobalForce[k] = alongX ? F * n[k] : 0.0;
        }
    const double centre[3] = {0.511, 0.503, 0}, empty[3] = {5, 5, 0};
    double s[6];
    for (const double radius : {0.21, 0.25, 0.3, 0.41}) {
        ASSERT_EQ(GetStatisticStress(centre, radius, s), 0);
        EXPECT_NEAR(s[0] / (-F / (2 * R)), 1.0, 0.05) << radius;
        EXPECT_NEAR(s[1], 0.0, 1e-9 * F / R);
        EXPECT_NEAR(s[3], 0.0, 0.02 * F / R);
    }
    ASSERT_EQ(GetStatisticStress(empty, 0.1, s), 0);
    for (double v : s) EXPECT_EQ(v, 0.0);
}

}  // namespace
