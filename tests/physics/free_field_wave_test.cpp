// A vertically propagating S wave in an elastic layer on a quiet base, with free-field strips on
// both lateral sides. The base carries the shear traction 2 rho cs v(t) of a half-sine particle
// velocity v(t) = v0 sin(pi t / Td), which with the base dashpot sends exactly v(t) upwards. The
// free surface doubles it: the surface peaks at 2 v0, H / cs after the input peak. The strips are
// the same one-dimensional column as the layer, so a strip node at the surface, and the layer's
// own edge, move with the centre of the layer; once the wave has left through the base both are at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "block_mesh.h"
#include "kernel/conditions/free_field.h"
#include "kernel/conditions/quiet_bounds.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/conditions/time_history_setters.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/solver/time_step.h"

namespace {

constexpr double Pi = 3.141592653589793;

TEST(FreeFieldWave, SurfaceDoublesTheInputAndTheStripFollowsTheLayer) {
    Kelmor_ResetToLoadState();
    physmesh::Use_Test_Threads();
    If_Virtural_Mass = 0;  // real masses: a dynamic run
    const int nx = 6, ny = 20;
    const double h = 1.0, rho = 2000.0, young = 2.5e8, nu = 0.25, v0 = 0.01, Td = 0.05;
    const double G = young / (2.0 * (1.0 + nu));
    const double cs = std::sqrt(G / rho);
    const double H = ny * h, W = nx * h;

    auto mesh = std::make_unique<testmesh::MeshBuilder>();
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) mesh->Node(i * h, j * h);
    auto id = [&](int i, int j) { return 1 + i + (nx + 1) * j; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            mesh->Element(ElemType_Quad, {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
    mesh->Finish();
    testmesh::MeshBuilder::Elastic(young, nu, rho);
    BlockNode* centre = mesh->node(id(nx / 2, ny));
    BlockNode* edge = mesh->node(id(0, ny));  // the layer's own lateral boundary

    ASSERT_EQ(FreeFieldGridGenerate("x", -0.01, 0.01), 0);
    ASSERT_EQ(FreeFieldGridGenerate("x", W - 0.01, W + 0.01), 0);
    ASSERT_EQ(FreeFieldColumns.size(), static_cast<std::size_t>(2 * ny));
    BlockNode* strip = nullptr;  // the outer surface node of the left strip
    for (BlockNode* n : Node_Vector)
        if (std::fabs(n->Coord0[0] + 2.0 * h) < 1e-9 && std::fabs(n->Coord0[1] - H) < 1e-9) strip = n;
    ASSERT_NE(strip, nullptr);

    // Quiet base under the layer and both strips; the input traction on the same faces.
    no_reflection(true, true, true, -3.0 * h, W + 3.0 * h, -0.01, 0.01, -1.0, 1.0);
    const double coeff[3] = {1.0, 0.0, 0.0};
    const double xr[2] = {-3.0 * h, W + 3.0 * h}, yr[2] = {-0.01, 0.01}, zr[2] = {-1.0, 1.0};
    ASSERT_EQ(SetDynamicSinValue("face_force", 0, coeff, 0.0, 2.0 * rho * cs * v0, 2.0 * Td, 0.0, 0.0, Td, xr,
                                 yr, zr),
              0);
    for (BlockNode* n : Node_Vector) n->LocalDamp() = 0.0;
    // Half the critical step: the base dashpots on the lumped base masses need the margin.
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    Time_Step *= 0.5;
    const double dt = Time_Step;
    Iter_Now = 0;
    Time_Now = 0.0;

    const double tPeak = H / cs + Td / 2.0;         // the doubled peak at the surface
    const double tGone = 2.0 * H / cs + Td + 0.05;  // the reflection has left through the base
    double peak = 0.0, tAtPeak = 0.0, worstGap = 0.0, edgeGap = 0.0, residual = 0.0;
    while (Time_Now < tGone + 0.02) {
        Cal_Block_Force();
        CalDynaBoundKernel();
        CalQuietBoundKernel();
        CalFreeFieldBoundKernel();
        Cal_Node_Movement();
        ++Iter_Now;
        Time_Now += dt;
        const double v = centre->Velocity()[0];
        if (v > peak) {
            peak = v;
            tAtPeak = Time_Now;
        }
        worstGap = std::max(worstGap, std::fabs(strip->Velocity()[0] - v));
        edgeGap = std::max(edgeGap, std::fabs(edge->Velocity()[0] - v));
        if (Time_Now > tGone) residual = std::max({residual, std::fabs(v), std::fabs(strip->Velocity()[0])});
    }

    // Doubling within 5 %, at the arrival time within a tenth of the pulse.
    EXPECT_NEAR(peak, 2.0 * v0, 0.05 * 2.0 * v0);
    EXPECT_NEAR(tAtPeak, tPeak, 0.1 * Td);
    // The strip follows the layer's centre within 5 % of the peak, all the way.
    EXPECT_LT(worstGap, 0.05 * 2.0 * v0);
    // The strips give the layer's lateral boundary the traction of the medium beyond it: its
    // edge moves with its centre (a free edge would not).
    EXPECT_LT(edgeGap, 0.05 * 2.0 * v0);
    // Nothing rings after the wave has gone: the base absorbs it, the strips inject nothing.
    EXPECT_LT(residual, 0.05 * 2.0 * v0);

    mesh.reset();
    Kelmor_ResetToLoadState();
}

}  // namespace
