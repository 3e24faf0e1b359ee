// Factor of safety of an infinite cohesionless slope, F = tan(phi) / tan(beta), found by the
// strength-reduction search. The slope is modelled exactly periodic: a thin ring layer whose
// inner face is the rigid base, loaded by a body force of slope angle beta to the base normal
// (tangential g sin(beta), radial g cos(beta) towards the base), in plane strain. Every element
// sits in the same state as a slice of the infinite slope; with associated flow the simple-shear
// limit on the base-parallel plane is tan(phi) (Davis), so the layer slides at F = tan(phi) /
// tan(beta) up to the ring's curvature, of order thickness / radius (2 % here).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "block_mesh.h"
#include "kernel/conditions/damping_settings.h"
#include "kernel/conditions/gravity.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/state_dump.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_generators.h"
#include "kernel/setup/model_assignment.h"
#include "kernel/solver/factor_of_safety.h"
#include "kernel/solver/solve_drivers.h"
#include "kernel/solver/state_files.h"

namespace fs = std::filesystem;

namespace {

class SlopeSafetyFactor : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Quiet();
        Bind();
        ResetSettingsToLoad();
        physmesh::Use_Test_Threads();
        folder = fs::temp_directory_path() / ("tovrix_slope_fos_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Work_Path = folder.string();
    }
    void TearDown() override {
        Loud();
        FreshKernel::TearDown();
        ResetSettingsToLoad();
        fs::remove_all(folder);
    }
    // The kernel's texts are kept off the test output while quiet.
    void Quiet() {
        if (!quiet) testing::internal::CaptureStdout();
        quiet = true;
    }
    void Loud() {
        if (quiet) testing::internal::GetCapturedStdout();
        quiet = false;
    }
    fs::path folder;
    bool quiet = false;
};

TEST_F(SlopeSafetyFactor, CohesionlessInfiniteSlopeSlidesAtTanPhiOverTanBeta) {
    const double phi = 30.0, beta = 20.0, deg = M_PI / 180.0;
    const double expected = std::tan(phi * deg) / std::tan(beta * deg);  // 1.586
    const double rIn = 50.0, thickness = 1.0, g = 10.0;
    // One stress point per element: the five sub-cells of a hexahedron hold beyond the limit
    // under dilatant plastic shear.
    Solid_Cal_Mode = 2;
    ASSERT_EQ(GenCylinderKernel(rIn, rIn + thickness, 1.0, 1, 160, 1, 1), 0);
    model_1(Model_MC);
    prop_1(2000.0, 1e8, 0.4, 0.0, 0.0, phi, phi, 1);
    Local_Damp(0.8);
    Gravity[0] = Gravity[1] = Gravity[2] = 0.0;
    Apply_Gravity();
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        const double x = n->Coord0[0], z = n->Coord0[2], r = std::hypot(x, z);
        n->IfFixVel()[1] = 1;
        if (r < rIn + 1e-6) n->IfFixVel()[0] = n->IfFixVel()[2] = 1;
        const double er[3] = {x / r, 0.0, z / r}, et[3] = {-z / r, 0.0, x / r};
        for (int j = 0; j < 3; ++j)
            n->AppliedForce()[j] =
                n->Mass() * g * (std::sin(beta * deg) * et[j] - std::cos(beta * deg) * er[j]);
    }
    // Initial equilibrium with the full strengths, then the reference state with no displacement.
    UnBalance_Ratio = 1e-6;
    ASSERT_EQ(solve(), 0);
    ASSERT_LT(Solid_Unbal_Ratio, 1e-6);
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        for (double& d : n->Displace()) d = 0.0;
    const std::string reference = (folder / "reference.sav").string();
    ASSERT_EQ(save(reference.c_str()), 0);

    // The key point on the slope surface; sliding means a displacement of 1 cm.
    const double key[3] = {rIn + thickness, 0.0, 0.0};
    const double f = Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(6000, 0.01, key, reference.c_str());
    Loud();
    EXPECT_NEAR(f, expected, 0.05 * expected);
}

// The trials cycle without the run pre-check: Rayleigh damping switched on while the elements'
// coefficients are not set stops the search before its first cycle, with the refusal's text.
TEST_F(SlopeSafetyFactor, RayleighDampingWithoutCoefficientsStopsTheSearch) {
    ASSERT_EQ(GenBrick3DKernel(1.0, 1.0, 1.0, 1, 1, 1, 1), 0);
    model_1(Model_MC);
    prop_1(2000.0, 1e8, 0.25, 0.0, 1e5, 30.0, 0.0, 1);
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->Coord0[2] < 1e-9) n->IfFixVel()[0] = n->IfFixVel()[1] = n->IfFixVel()[2] = 1;
    Gravity[2] = -9.8;
    Apply_Gravity();
    const std::string reference = (folder / "reference.sav").string();
    ASSERT_EQ(save(reference.c_str()), 0);
    If_Cal_Rayleigh = 1;
    host.ClearRecords();
    const int32_t cycles = Iter_Now;
    const double key[3] = {1.0, 1.0, 1.0};
    const double f = Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(100, 0.01, key, reference.c_str());
    Loud();
    EXPECT_EQ(f, -1.0);
    EXPECT_EQ(Stop_Cal, 1);
    for (BlockNode* n = Node_List.first; n; n = n->Next) EXPECT_EQ(n->Displace()[2], 0.0);
    EXPECT_LE(Iter_Now, cycles + 1);  // the search's own count only
    bool named = false;
    for (const auto& m : host.Messages())
        named =
            named || m.text.find("Group 1 element 1: Rayleigh damping is switched on") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
