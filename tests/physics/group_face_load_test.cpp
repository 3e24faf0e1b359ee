// A time-history pressure on the top of a free elastic block, chosen by group range and face
// direction: the block's momentum equals the impulse of the pressure over the top area, while
// the element forces only redistribute it inside the block.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>

#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/conditions/condition_mesh.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/conditions/time_history_setters.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"

namespace {

using testmesh::MeshBuilder;

TEST(GroupFaceLoad, RampPressureOnTheTopGivesTheMomentumOfItsImpulse) {
    const int threads = omp_get_max_threads();
    omp_set_num_threads(2);
    Kelmor_ResetToLoadState();
    testing::internal::CaptureStdout();
    {
        // 2 x 2 x 2 cells of 0.5 m: a 1 m cube of 2000 kg/m3.
        const double density = 2000.0;
        MeshBuilder mesh;
        testmesh::Hex_Grid(mesh, 2, 2, 2, 0.5, 0.5, 0.5);
        testmesh::Finish_Elastic(mesh, density);
        for (BlockElement* e : Elem_Vector) e->Group = 1;
        If_Virtural_Mass = 0;
        double mass = 0.0;
        for (BlockNode* n : Node_Vector) {
            n->LocalDamp() = 0.0;
            mass += n->Mass();
        }
        ASSERT_NEAR(mass, density * 1.0, 1e-9);

        // p(t) from P0 at T0 to P1 at T1, pushing on the faces whose normal is +z: coeff[2] = -1
        // along the outward normal.
        const double T0 = 2e-4, P0 = 1e5, T1 = 1.2e-3, P1 = 3e5, dt = 1e-5;
        const double coeff[3] = {0, 0, -1}, box[6] = {-9, 9, -9, 9, -9, 9}, up[5] = {1, 0, 0, 1, 0.01};
        const int groups[2] = {1, 1};
        ASSERT_EQ(
            SetDynamicLineValueByGroupCoordDirection("face_force", 1, coeff, T0, P0, T1, P1, groups, box, up),
            0);
        ASSERT_EQ(DynaFaceBounds[0].FaceCount, 4);

        Time_Step = dt;
        Time_Now = 0.0;
        for (int i = 0; i < 150; ++i) {  // to t = 1.5e-3, past the ramp
            Cal_Block_Force();
            CalDynaBoundKernel();
            Cal_Node_Movement();
            Time_Now = (i + 1) * dt;
        }
        double momentum[3] = {0, 0, 0};
        for (BlockNode* n : Node_Vector)
            for (int c = 0; c < 3; ++c) momentum[c] += n->Mass() * n->Velocity()[c];
        // Impulse over the 1 m2 top; the cycles take a left sum of the linear ramp, off by at
        // most |P1 - P0| dt / 2 plus one step's value at each end.
        const double area = 1.0, impulse = 0.5 * (P0 + P1) * (T1 - T0) * area;
        const double tolerance = (std::fabs(P1 - P0) / 2 + std::max(P0, P1)) * dt * area;
        EXPECT_NEAR(momentum[2], -impulse, tolerance);
        EXPECT_NEAR(momentum[0], 0.0, 1e-9 * impulse);
        EXPECT_NEAR(momentum[1], 0.0, 1e-9 * impulse);
    }
    testing::internal::GetCapturedStdout();
    Kelmor_ResetToLoadState();
    omp_set_num_threads(threads);
}

}  // namespace
