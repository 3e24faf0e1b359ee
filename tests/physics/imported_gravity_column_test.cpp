// An elastic column read from a Gmsh file and set up only through the model set-up functions
// (model, material, fixity, gravity), solved to equilibrium under its own weight. With the bottom
// fixed and the sides on rollers the column is in uniaxial strain:
//   sigma_zz = -rho g (H - z),  sigma_xx = sigma_yy = nu / (1 - nu) sigma_zz,
//   top settlement rho g H^2 / (2 M),  M = E (1 - nu) / ((1 + nu) (1 - 2 nu)).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/gravity.h"
#include "kernel/conditions/velocity_fixity.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/model_assignment.h"
#include "kernel/setup/setup_fixture.h"
#include "kernel/solver/solve_drivers.h"

namespace {

constexpr double Rho = 2000.0, G = 9.8, E = 1e8, Nu = 0.25;
constexpr int Layers = 10;
constexpr double H = 10.0;  // one metre per layer, one metre wide

// A Gmsh format 2 text of a 1 x 1 x H column: Layers hexahedra (type 5), or each cell split into
// five tetrahedra (type 4), all with physical group 1.
std::string Column_Gmsh(bool tets) {
    auto id = [](int i, int j, int k) { return 1 + i + 2 * j + 4 * k; };
    std::ostringstream nodes, elems;
    int count = 0;
    for (int k = 0; k <= Layers; ++k)
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 1; ++i)
                nodes << id(i, j, k) << ' ' << i << ' ' << j << ' ' << k * H / Layers << '\n';
    auto element = [&](int type, std::vector<int> ns) {
        elems << ++count << ' ' << type << " 2 1 1";
        for (int n : ns) elems << ' ' << n;
        elems << '\n';
    };
    for (int k = 0; k < Layers; ++k) {
        const int c[8] = {id(0, 0, k),     id(1, 0, k),     id(1, 1, k),     id(0, 1, k),
                          id(0, 0, k + 1), id(1, 0, k + 1), id(1, 1, k + 1), id(0, 1, k + 1)};
        if (!tets) {
            element(5, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
        } else if (k % 2 == 0) {
            element(4, {c[0], c[1], c[3], c[4]});
            element(4, {c[1], c[2], c[3], c[6]});
            element(4, {c[1], c[4], c[5], c[6]});
            element(4, {c[3], c[4], c[6], c[7]});
            element(4, {c[1], c[3], c[4], c[6]});
        } else {
            element(4, {c[0], c[1], c[2], c[5]});
            element(4, {c[0], c[2], c[3], c[7]});
            element(4, {c[0], c[4], c[5], c[7]});
            element(4, {c[2], c[5], c[6], c[7]});
            element(4, {c[0], c[2], c[5], c[7]});
        }
    }
    std::ostringstream out;
    out << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n"
        << 4 * (Layers + 1) << '\n'
        << nodes.str() << "$EndNodes\n$Elements\n"
        << count << '\n'
        << elems.str() << "$EndElements\n";
    return out.str();
}

class ImportedGravityColumn : public SetupKernel, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SetupKernel::SetUp();
        ResetSettingsToLoad();
        Work_Path = dir_.string();
    }
    void TearDown() override {
        SetupKernel::TearDown();
        ResetSettingsToLoad();
    }
};

TEST_P(ImportedGravityColumn, ReachesTheOverburdenStressAndSettlement) {
    const bool tets = GetParam();
    const std::string path = Write("column.msh", Column_Gmsh(tets));
    ASSERT_EQ(import_grid(6, path.c_str()), 0) << Last_Message();
    ASSERT_EQ(Total_Block_Num, tets ? 5 * Layers : Layers);

    model_1(1);
    prop_1(Rho, E, Nu, 1e9, 1e9, 40.0, 0.0, 1);
    const double tol = 1e-6;
    fix("z", 0.0, "z", -tol, tol);
    fix("x", 0.0, "x", -tol, tol);
    fix("x", 0.0, "x", 1 - tol, 1 + tol);
    fix("y", 0.0, "y", -tol, tol);
    fix("y", 0.0, "y", 1 - tol, 1 + tol);
    ASSERT_EQ(SetGlobalValue("Gravity 0 0 -9.8"), 0);
    Apply_Gravity();
    UnBalance_Ratio = 1e-7;
    Exit_Iter = 200000;

    testing::internal::CaptureStdout();
    EXPECT_EQ(solve(), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_LT(Solid_Unbal_Ratio, UnBalance_Ratio) << "after " << Iter_Now << " cycles";
    EXPECT_NE(Cal_Converge_State, -1);

    // Each layer's volume-weighted mean stress against the overburden at the layer's mid-depth
    // (the hexahedron's own stress; the tetrahedra of a layer share its load unevenly, since the
    // lumped node weights of the five-tetrahedron split differ). The lateral stresses against the
    // uniaxial-strain ratio. 1 % of the value.
    const double dz = H / Layers;
    std::vector<double> volume(Layers, 0.0), szzSum(Layers, 0.0), sxxSum(Layers, 0.0), syySum(Layers, 0.0);
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        const int layer = static_cast<int>(std::floor(e->Centroid[2] / dz));
        ASSERT_TRUE(layer >= 0 && layer < Layers);
        volume[layer] += e->Volume;
        szzSum[layer] += e->Stress[2] * e->Volume;
        sxxSum[layer] += e->Stress[0] * e->Volume;
        syySum[layer] += e->Stress[1] * e->Volume;
    }
    for (int k = 0; k < Layers; ++k) {
        SCOPED_TRACE("layer " + std::to_string(k));
        const double szz = -Rho * G * (H - (k + 0.5) * dz);
        const double sxx = Nu / (1 - Nu) * szz;
        EXPECT_NEAR(szzSum[k] / volume[k], szz, 0.01 * std::fabs(szz));
        EXPECT_NEAR(sxxSum[k] / volume[k], sxx, 0.01 * std::fabs(sxx));
        EXPECT_NEAR(syySum[k] / volume[k], sxx, 0.01 * std::fabs(sxx));
    }

    const double M = E * (1 - Nu) / ((1 + Nu) * (1 - 2 * Nu));
    const double settlement = Rho * G * H * H / (2 * M);
    int top = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->Coord0[2] > H - tol) {
            ++top;
            EXPECT_NEAR(-n->Displace()[2], settlement, 0.01 * settlement) << "node " << n->Id;
        }
    EXPECT_EQ(top, 4);
}

INSTANTIATE_TEST_SUITE_P(Elements, ImportedGravityColumn, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? std::string("Tetrahedra") : std::string("Hexahedra");
                         });

}  // namespace
