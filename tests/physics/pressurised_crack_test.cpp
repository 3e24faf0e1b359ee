// A straight crack of length 2a between elastic blocks in plane strain, filled by the fracture
// network at pressure p with the solid interaction on: the crack opens into Sneddon's ellipse,
// largest opening 4 (1 - nu^2) p a / E at the centre. Half the body is modelled (the symmetry
// line x = 0 on rollers), 10 a wide and 20 a high, its far sides held; the mesh is 0.05 a near
// the crack and grows geometrically outwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/velocity_fixity.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/seepage/frac_seepage.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_staging.h"
#include "kernel/setup/model_assignment.h"
#include "kernel/setup/setup_fixture.h"
#include "kernel/solver/solve_drivers.h"

namespace {

// Coordinates 0 .. length: steps of h up to fine, then steps growing by ratio, the last
// stretched or shrunk to end at length.
std::vector<double> Graded(double h, double fine, double length, double ratio) {
    std::vector<double> x{0.0};
    while (x.back() < fine - 1e-9) x.push_back(x.back() + h);
    double step = h;
    while (x.back() < length - 1e-9) {
        step *= ratio;
        x.push_back(x.back() + step > length - 0.5 * step ? length : x.back() + step);
    }
    return x;
}

class PressurisedCrack : public SetupKernel {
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

TEST_F(PressurisedCrack, OpensAsTheEllipseOfTheElasticPlane) {
    const double a = 1.0, E = 1e10, nu = 0.25, p = 1e6, W = 10.0 * a, h = 0.05 * a;
    // 20 elements along the half-length, 4 more beyond the tip before the grading starts.
    const std::vector<double> xs = Graded(h, 1.2 * a, W, 1.15);
    const std::vector<double> up = Graded(h, 0.2 * a, W, 1.15);
    std::vector<double> ys;
    for (std::size_t k = up.size(); k-- > 1;) ys.push_back(-up[k]);
    ys.insert(ys.end(), up.begin(), up.end());
    StagedMesh mesh;
    const int nx = static_cast<int>(xs.size()), ny = static_cast<int>(ys.size());
    auto id = [&](int i, int j) { return 1 + i + nx * j; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            StagedNode n;
            n.Id = id(i, j);
            n.Coord[0] = xs[i];
            n.Coord[1] = ys[j];
            mesh.Nodes.push_back(n);
        }
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            StagedElement e;
            e.Id = static_cast<int32_t>(mesh.Elements.size()) + 1;
            e.Type = ElemType_Quad;
            e.NodeCount = 4;
            const int32_t c[4] = {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
            std::copy(c, c + 4, e.NodeIds);
            mesh.Elements.push_back(e);
        }
    Commit_Staged_Mesh(mesh, {Report_Entry_Of_Type(ElemType_Quad)});

    // The crack: the faces on y = 0 between x = 0 and a, cut into an interface without strength.
    joint_face_5(-a, a, -1e-3 * h, 1e-3 * h, -1.0, 1.0);
    Update_Mesh_After_Joint_Cutting();
    model_1(1);
    prop_1(2500.0, E, nu, 1e20, 1e20, 45.0, 0.0, 1);
    jmodel(Interface_BrittleMC);
    jprop(JointMaterial{E / h, E / h, 0.0, 0.0, 0.0});

    const double tol = 1e-6 * h;
    fix("x", 0.0, "x", -tol, tol);
    for (const char* d : {"x", "y"}) {
        fix(d, 0.0, "x", W - tol, W + tol);
        fix(d, 0.0, "y", -W - tol, -W + tol);
        fix(d, 0.0, "y", W - tol, W + tol);
    }
    ASSERT_EQ(SetGlobalValue("Gravity 0 0 0"), 0);
    ASSERT_EQ(SetGlobalValue("Para_Threads_Num 2"), 0);  // kind to a loaded machine

    // The network on the crack faces, filled and held at p.
    ASSERT_EQ(SetGlobalValue("Config_FracSeepage 1"), 0);
    ASSERT_EQ(SetGlobalValue("FracSeepage_Cal 1"), 0);
    ASSERT_EQ(SetGlobalValue("FS_Solid_Interaction 1"), 0);
    ASSERT_EQ(FracSeepageMeshGenFromBlock(2), 0);
    const FracSeepageModel& net = Frac_Model();
    ASSERT_EQ(net.Elems.size(), 20u);
    const double w0 = 1e-5, grad[3] = {0.0, 0.0, 0.0};
    ASSERT_EQ(FracSeepageSetPropByGroup(1000.0, 1e8, 1e-12, w0, 1, 1), 0);
    ASSERT_EQ(FracSeepageInitalConditionByGroup("sat", 1.0, grad, 1, 1), 0);
    ASSERT_EQ(FracSeepageApplyConditionByGroup("pp", p, grad, 1, 1), 0);
    for (const FracSeepageElem& e : net.Elems) {
        ASSERT_GE(e.RelaElemFaceID1, 0);
        ASSERT_GE(e.RelaElemFaceID2, 0);  // both sides of the crack are bound
    }

    UnBalance_Ratio = 1e-6;
    Exit_Iter = 400000;
    testing::internal::CaptureStdout();
    EXPECT_EQ(solve(), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_LT(Solid_Unbal_Ratio, UnBalance_Ratio) << "after " << Iter_Now << " cycles";

    // Opening along the crack: the upper face's node minus the lower face's at the same x.
    const double expected = 4.0 * (1.0 - nu * nu) * p * a / E;
    ASSERT_NEAR(expected, 3.75e-4, 1e-12);
    double largest = 0.0, atHalf = 0.0;
    for (const BlockNode* upper : Node_Vector) {
        if (std::fabs(upper->Coord0[1]) > tol) continue;
        for (const BlockNode* lower : Node_Vector) {
            if (lower == upper || std::fabs(lower->Coord0[1]) > tol ||
                std::fabs(lower->Coord0[0] - upper->Coord0[0]) > tol)
                continue;
            const double opening = std::fabs(upper->Displace()[1] - lower->Displace()[1]);
            largest = std::fmax(largest, opening);
            if (std::fabs(upper->Coord0[0] - 0.5 * a) < tol) atHalf = opening;
        }
    }
    EXPECT_NEAR(largest, expected, 0.15 * expected);
    EXPECT_NEAR(atHalf, expected * std::sqrt(0.75), 0.15 * expected * std::sqrt(0.75));
    // The network's aperture follows the faces: the growth of the element at the centre is the
    // opening there.
    const FracSeepageElem* centre = &net.Elems[0];
    for (const FracSeepageElem& e : net.Elems)
        if (e.Centroid[0] < centre->Centroid[0]) centre = &e;
    EXPECT_NEAR(centre->CWidth - w0, expected, 0.15 * expected);
}

}  // namespace
