// PCMM triangles against their closed forms: the hexagonal patch's neighbours, triangles and
// lumped masses, a patch under a uniform strain increment (the plane-strain elastic stresses and
// equilibrium of the interior), and the adiabatic pressure of an air triangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pcmm_elements.h"
#include "kernel/particles/pcmm_setters.h"
#include "kernel/particles/pcmm_tables.h"
#include "kernel/setup/material_tables.h"
#include "kernel/setup/mesh_import.h"
#include "tovrix/block_element_codes.h"

namespace {

constexpr double K = 1e9, G = 6e8, Rho = 2500.0, R = 0.01;

// A hexagonal patch of touching discs of radius R, `rings` rings about the origin (61 discs for
// 4 rings); returns the ring of each disc.
std::vector<int> Hex_Patch(int rings, int32_t model = 1) {
    Kelmor_ResetToLoadState();
    Particle_Cal_Type = 2;
    Gravity[0] = Gravity[1] = Gravity[2] = 0.0;
    std::vector<int> ring;
    const double d = 2.0 * R;
    for (int j = -rings; j <= rings; ++j)
        for (int i = -rings; i <= rings; ++i) {
            const int k = -i - j;
            const int level = std::max({std::abs(i), std::abs(j), std::abs(k)});
            if (level > rings) continue;
            const double c[3] = {d * (i + 0.5 * j), d * j * std::sqrt(3.0) / 2.0, 0.0};
            Ball b = Ball_Make(c, R, 1, 1);
            b.Cold().Density = Rho;
            b.Cold().BulkModulus = K;
            b.Cold().ShearModulus = G;
            b.Mass = b.VMass = 1.0;
            b.Cold().PcmmModel = model;
            Balls.push_back(b);
            ring.push_back(level);
        }
    Ball_PCMM_Build();
    return ring;
}

TEST(PcmmPatch, InteriorDiscHasSixNeighboursSixTrianglesAndItsLumpedMass) {
    const std::vector<int> ring = Hex_Patch(4);
    ASSERT_EQ(Balls.size(), 61u);
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        if (ring[i] > 3) continue;
        const Ball& b = Balls[i];
        EXPECT_EQ(b.PP().size(), 6u) << i;
        EXPECT_EQ(b.Cold().PcmmElements.size(), 6u) << i;
        EXPECT_NEAR(b.Mass, 2.0 * std::sqrt(3.0) * R * R * Rho, 1e-12 * b.Mass) << i;
        // The P-wave modulus K + 4 G / 3 over h^2, by a third of each of the six triangles.
        EXPECT_NEAR(b.VMass, 2.0 * (K + 4.0 * G / 3.0) / std::sqrt(3.0), 1e-6 * b.VMass) << i;
        for (const PCMMElement& e : b.Cold().PcmmElements) EXPECT_NEAR(e.Area, std::sqrt(3.0) * R * R, 1e-15);
        // Neighbours in increasing angle of their normals.
        for (std::size_t k = 0; k + 1 < b.PP().size(); ++k) {
            const double* n0 = b.PP()[k].LocalCoordSystem + 6;
            const double* n1 = b.PP()[k + 1].LocalCoordSystem + 6;
            auto angle = [](const double* n) {
                const double a = std::atan2(n[1], n[0]);
                return a < -1e-12 ? a + 2.0 * 3.141592653589793 : a;
            };
            EXPECT_LT(angle(n0), angle(n1));
        }
    }
    // A corner disc of the patch: three neighbours, two triangles.
    std::size_t corner = 0;
    for (std::size_t i = 0; i < Balls.size(); ++i)
        if (Balls[i].PP().size() == 3) corner = i;
    EXPECT_EQ(Balls[corner].Cold().PcmmElements.size(), 2u);
}

// New moduli by group recompute the virtual mass (K + 4 G / 3) / h^2 of the triangles; the lumped
// mass stays.
TEST(PcmmPatch, NewModuliRecomputeTheVirtualMass) {
    const std::vector<int> ring = Hex_Patch(2);
    EXPECT_EQ(Ball_PSEM_Set_Prop(4 * K, G, 0.0, 1, 1), static_cast<int>(Balls.size()));
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        if (ring[i] > 1) continue;
        EXPECT_NEAR(Balls[i].VMass, 2.0 * (4.0 * K + 4.0 * G / 3.0) / std::sqrt(3.0), 1e-6 * Balls[i].VMass)
            << i;
        EXPECT_NEAR(Balls[i].Mass, 2.0 * std::sqrt(3.0) * R * R * Rho, 1e-12 * Balls[i].Mass) << i;
    }
    // Under any other calculation type nothing changes.
    Particle_Cal_Type = 1;
    EXPECT_EQ(Ball_PSEM_Set_Prop(K, G, 0.0, 1, 1), 0);
    EXPECT_NEAR(Balls[0].Cold().BulkModulus, 4 * K, 0);
}

TEST(PcmmPatch, UniformStrainGivesThePlaneStrainStressAndInteriorEquilibrium) {
    const std::vector<int> ring = Hex_Patch(4);
    const double eps = 1e-4;
    for (Ball& b : Balls) {
        b.DeltDisp[0] = eps * b.Centroid[0];
        b.DeltDisp[1] = b.DeltDisp[2] = 0.0;
    }
    DEM_PCMM_Cal_Force();
    const double sxx = (K + 4.0 * G / 3.0) * eps, syy = (K - 2.0 * G / 3.0) * eps;
    EXPECT_NEAR(sxx, 1.8e5, 1e-6);
    EXPECT_NEAR(syy, 6.0e4, 1e-6);
    double boundary = 0.0, interior = 0.0;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        for (const PCMMElement& e : b.Cold().PcmmElements) {
            EXPECT_NEAR(e.Stress[0], sxx, 1e-9 * sxx);
            EXPECT_NEAR(e.Stress[1], syy, 1e-9 * sxx);
            EXPECT_NEAR(e.Stress[2], syy, 1e-9 * sxx);
            EXPECT_NEAR(e.Stress[3], 0.0, 1e-9 * sxx);
            EXPECT_NEAR(e.Strain[0], eps, 1e-9 * eps);
        }
        const double f = std::hypot(b.InternalForce[0], b.InternalForce[1]);
        (ring[i] == 4 ? boundary : interior) = std::max(ring[i] == 4 ? boundary : interior, f);
        EXPECT_EQ(b.InternalForce[2], 0.0);
    }
    ASSERT_GT(boundary, 0.0);
    EXPECT_LT(interior, 1e-9 * boundary);
    // The stress of an interior particle is the mean of its triangles'.
    EXPECT_NEAR(Balls[30].Cold().Stress[0], sxx, 1e-9 * sxx);
}

TEST(PcmmPatch, AirTriangleCompressedToNinetyPercentFollowsTheAdiabat) {
    Kelmor_ResetToLoadState();
    Particle_Cal_Type = 2;
    AirMat_Table.resize(2);
    AirMat_Table[1].Density = 1.29;
    AirMat_Table[1].P0 = 1.0e5;
    AirMat_Table[1].Gama = 1.4;
    const double pts[3][3] = {{0, 0, 0}, {2 * R, 0, 0}, {R, std::sqrt(3.0) * R, 0}};
    for (const auto& p : pts) {
        Ball b = Ball_Make(p, R, 1, 1);
        b.Cold().Density = 1.29;
        b.Cold().BulkModulus = 1.4e5;
        b.Cold().ShearModulus = 0.001;
        b.Cold().AirMatNo = 1;
        Balls.push_back(b);
    }
    // Air and explosive particles keep the triangles formed before their model was set.
    Ball_PCMM_Build();
    for (Ball& b : Balls) b.Cold().PcmmModel = 9;
    ASSERT_EQ(Balls[0].Cold().PcmmElements.size(), 1u);
    const double s = std::sqrt(0.9);
    for (Ball& b : Balls)
        for (int k = 0; k < 2; ++k) b.Centroid[k] *= s;
    DEM_PCMM_Cal_Force();
    const double p = 1.0e5 * std::pow(1.0 / 0.9, 1.4);
    for (const Ball& b : Balls) {
        ASSERT_EQ(b.Cold().PcmmElements.size(), 1u);
        EXPECT_NEAR(b.Cold().PcmmElements[0].Stress[0], -p, 1e-6 * p);
        EXPECT_NEAR(b.Cold().PcmmElements[0].Stress[1], -p, 1e-6 * p);
    }
    // Without its table entry the run is refused.
    Balls[1].Cold().AirMatNo = -1;
    EXPECT_EQ(Pcmm_Pre_Check(), -1);
    AirMat_Table.clear();
}

}  // namespace

namespace {

TEST(PcmmPatch, MeshFileOfThePatchImportsAsOneTrianglePerElement) {
    Hex_Patch(2);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pcmm_mesh_export";
    std::filesystem::create_directories(folder);
    Work_Path = folder.string();
    std::size_t elements = 0;
    for (const Ball& b : Balls) elements += b.Cold().PcmmElements.size();
    ASSERT_GT(elements, 0u);
    Ball_Export_PCMM_Mesh();
    const std::string path = (folder / "PSEM_AnsysToZOZI.dat").string();
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, std::to_string(Balls.size()) + "\t" + std::to_string(elements) + "\r");
    in.close();
    ASSERT_EQ(import_grid(2, path.c_str()), 0);
    ASSERT_EQ(Elem_Vector.size(), elements);
    for (const BlockElement* e : Elem_Vector) {
        EXPECT_EQ(e->ElemType, ElemType_Triangle);
        EXPECT_NEAR(e->Volume, std::sqrt(3.0) * R * R, 1e-9);
    }
    std::filesystem::remove_all(folder);
    Kelmor_ResetToLoadState();
}

TEST(PcmmPatch, InformationTableListsTheSelectionAndItsBrokenContacts) {
    Hex_Patch(1);
    Balls[3].PP()[0].InitialFailureType = 2;
    Balls[3].PP()[0].InitialFailureIter = 17;
    const int neighbour = Balls[3].PP()[0].NeighbourID;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "pcmm_info_table.txt";
    Ball_Export_Info_ByGroup(1, 1, path.string().c_str());
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Header, 7 particles, 3 blank lines, 3 star lines, a blank line, header, broken pairs.
    ASSERT_GE(lines.size(), 1u + 7u + 3u + 3u + 1u + 1u);
    for (const std::string& l : lines) EXPECT_EQ(l.back(), '\r');
    EXPECT_EQ(lines[0].rfind("序号\t组号\t半径\t", 0), 0u);
    EXPECT_EQ(lines[11], std::string(92, '*') + "\r");
    const std::size_t broken = neighbour < 3 ? 1u : 0u;
    EXPECT_EQ(lines.size(), 16u + broken);
    std::filesystem::remove(path);
}

}  // namespace

namespace {

TEST(PcmmPatch, SquareLatticeAndSpheresFormNoTriangles) {
    Kelmor_ResetToLoadState();
    Particle_Cal_Type = 2;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const double c[3] = {2 * R * i, 2 * R * j, 0};
            Balls.push_back(Ball_Make(c, R, 1, 1));
        }
    const double s[3] = {1, 1, 1}, t[3] = {1 + 2 * R, 1, 1}, u[3] = {1, 1 + 2 * R, 1};
    for (const double* c : {s, t, u}) Balls.push_back(Ball_Make(c, R, 2, 1));
    Ball_PCMM_Build();
    for (std::size_t i = 0; i < 9; ++i) EXPECT_TRUE(Balls[i].Cold().PcmmElements.empty()) << i;
    EXPECT_EQ(Balls[4].PP().size(), 4u);
    // A sphere keeps only its first neighbour.
    EXPECT_EQ(Balls[9].PP().size(), 1u);
    EXPECT_TRUE(Balls[9].Cold().PcmmElements.empty());
}

TEST(PcmmPatch, JwlEndTakesEffectAfterThePassAndSkipsTheOwnersTriangles) {
    Hex_Patch(1);
    JWLSource_Table.resize(2);
    JWLSource_Table[1].D = 5000;
    JWLSource_Table[1].LastTime = -1.0;  // over from the start
    Balls[0].Cold().PcmmModel = 8;
    Balls[0].Cold().JWLMatNo = 1;
    DEM_PCMM_Cal_Force();
    EXPECT_EQ(Balls[0].Model, 0);
    // The other particles ran their triangles with particle 0 still live in this pass.
    for (std::size_t i = 1; i < Balls.size(); ++i) EXPECT_EQ(Balls[i].Model, 1) << i;
    JWLSource_Table.clear();
}

TEST(PcmmPatch, LargeDisplacementRenewalDropsTrianglesOfAFailedStretchedParticle) {
    Hex_Patch(1);
    Large_Displace = 1;
    std::size_t before = 0;
    for (const Ball& b : Balls) before += b.Cold().PcmmElements.size();
    // The centre fails and its neighbour 1 moves away by more than the tolerance.
    Balls[3].FailType = 1;
    MaxMoveSinceSearch = 0.1 * PCMM_Elem_Tol;  // at the threshold: no renewal
    DEM_PCMM_Cal_Force();
    std::size_t same = 0;
    for (const Ball& b : Balls) same += b.Cold().PcmmElements.size();
    EXPECT_EQ(same, before);
    std::size_t centre = 3;
    for (std::size_t i = 0; i < Balls.size(); ++i)
        if (Balls[i].PP().size() == 6) centre = i;
    Balls[centre].FailType = 1;
    const int32_t away = Balls[centre].PP()[0].NeighbourID;
    Balls[static_cast<std::size_t>(away)].Centroid[0] += 10 * R;
    MaxMoveSinceSearch = 1.0;
    DEM_PCMM_Cal_Force();
    EXPECT_EQ(MaxMoveSinceSearch, 0.0);
    for (const PPContact& c : Balls[centre].PP()) EXPECT_NE(c.NeighbourID, away);
    for (const PCMMElement& e : Balls[centre].Cold().PcmmElements) {
        EXPECT_NE(e.NeighbourID1, away);
        EXPECT_NE(e.NeighbourID2, away);
    }
    Large_Displace = 0;
}

}  // namespace
