// Quaternions, matrices and the trackball.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/ball_controller.h"

namespace {

TEST(ViewMath, QuaternionMatricesProductsAndInverses) {
    EXPECT_EQ(D3dmath::quaternion().ToMatrix().m[0], 1.0);  // zero quaternion: identity
    const double s = std::sqrt(0.5);
    const D3dmath::unitquaternion q(D3dmath::quaternion(s, 0, 0, s));
    const D3dmath::matrix4 m = q.ToMatrix();
    EXPECT_NEAR(m.m[1], -1.0, 1e-15);
    EXPECT_NEAR(m.m[4], 1.0, 1e-15);
    const D3dmath::quaternion inv = D3dmath::quaternion(2, 0, 0, 0).Inverse();
    EXPECT_DOUBLE_EQ(inv.w, 0.5);
    D3dmath::quaternion r(1, 2, 3, 4);
    r.Rotate(D3dmath::quaternion(1, 2, 3, 4));
    EXPECT_NEAR(r.w, 1.0, 1e-15);
    EXPECT_NEAR(r.x(), 0.0, 1e-15);
    const D3dmath::quaternion ij = D3dmath::quaternion::Multiply({0, 1, 0, 0}, {0, 0, 1, 0});
    EXPECT_EQ(ij.w, 0);
    EXPECT_EQ(ij.z(), 1);
    const d3math::unitquaternion half(float(M_PI / 2), d3math::vector3(0, 0, 2));
    EXPECT_NEAR(half.w, std::cos(M_PI / 4), 1e-6);
    EXPECT_NEAR(half.z(), std::sin(M_PI / 4), 1e-6);
    d3math::vector3 small(1e-7f, 0, 0);
    small.ReplaceIfZero({5, 5, 5});
    EXPECT_EQ(small.x, 1e-7f);
    d3math::vector3 tiny(9e-8f, -9e-8f, 0);
    tiny.ReplaceIfZero({5, 5, 5});
    EXPECT_EQ(tiny.x, 5);
}

TEST(Trackball, BallPointsRadiusClampAndDrags) {
    CBallController ball;
    ball = CBallController(0.8f);
    EXPECT_FLOAT_EQ(ball.GetRadius(), 0.8f);
    EXPECT_FLOAT_EQ(ball.BallPoint(0, 0).z, 0.8f);
    EXPECT_NEAR(ball.BallPoint(0.6f, 0).z, 0.64 / 1.2, 1e-6);
    EXPECT_FLOAT_EQ(CBallController(0.05f).GetRadius(), 0.1f);
    EXPECT_FLOAT_EQ(CBallController(2).GetRadius(), 1.0f);

    ball.ClientAreaResize({0, 0, 200, 200});
    ball.MouseMove({150, 100});  // no drag: nothing
    EXPECT_FLOAT_EQ(ball.GetRotation().w, 1.0f);
    ball.MouseDown({100, 100});
    ball.MouseMove({100, 100});  // same point: no turn
    EXPECT_FLOAT_EQ(ball.GetRotation().w, 1.0f);
    ball.MouseMove({140, 100});  // to the right: about the eye-space y axis
    const d3math::unitquaternion& q = ball.GetRotation();
    EXPECT_LT(q.w, 1.0f);
    EXPECT_NEAR(q.x(), 0.0f, 1e-6);
    EXPECT_NEAR(q.z(), 0.0f, 1e-6);
    // The side under the cursor moves right: the model's z axis (toward the viewer) gains +x.
    d3math::matrix4 m;
    ball.GetRotationMatrix(m);
    const float zOfFront = m.m[8];
    EXPECT_GT(zOfFront, 0.0f);
    ball.MouseUp();
    EXPECT_FALSE(ball.m_bDragging);
    EXPECT_FLOAT_EQ(ball.m_avBodyAxes[0].x, m.m[0]);
}

}  // namespace
