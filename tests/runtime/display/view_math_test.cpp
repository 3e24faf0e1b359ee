// Quaternions, matrices and the trackball.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/ball_controller.h"
#include "runtime/display/offscreen_view.h"
#include "tests/runtime/display/display_fixture.h"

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

// Rotation matrices by hand: q = (w, x, y, z), s = 2 / |q|^2, components in column order.
TEST(ViewMath, RotationMatricesOfKnownQuaternions) {
    const double h = std::sqrt(0.5);
    struct Case {
        D3dmath::quaternion q;
        double m[9];  // components 0, 1, 2, 4, 5, 6, 8, 9, 10
    } cases[] = {
        {{1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{0, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},          // s = 0
        {{h, h, 0, 0}, {1, 0, 0, 0, 0, -1, 0, 1, 0}},         // 90 degrees about x
        {{h, 0, h, 0}, {0, 0, 1, 0, 1, 0, -1, 0, 0}},         // about y
        {{h, 0, 0, h}, {0, -1, 0, 1, 0, 0, 0, 0, 1}},         // about z
        {{0, 1, 0, 0}, {1, 0, 0, 0, -1, 0, 0, 0, -1}},        // half turn about x
        {{2, 0, 0, 2}, {0, -1, 0, 1, 0, 0, 0, 0, 1}},         // not unit: s = 2 / 8
        {{0.5, 0.5, 0.5, 0.5}, {0, 0, 1, 1, 0, 0, 0, 1, 0}},  // 120 degrees about (1, 1, 1)
    };
    const int at[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (const Case& c : cases) {
        const D3dmath::matrix4 m = c.q.ToMatrix();
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(m.m[at[i]], c.m[i], 1e-12) << "q (" << c.q.w << ", " << c.q.x() << ", " << c.q.y()
                                                   << ", " << c.q.z() << ") component " << at[i];
        for (int i : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(m.m[i], 0);
        EXPECT_EQ(m.m[15], 1);
        // The unit classes: the same matrix from s = 2 once normalised.
        if (c.q.NormSquared() > 0) {
            const D3dmath::matrix4 u = D3dmath::unitquaternion(c.q).ToMatrix();
            for (int i = 0; i < 9; ++i) EXPECT_NEAR(u.m[at[i]], c.m[i], 1e-12);
            const d3math::matrix4 f =
                d3math::unitquaternion(
                    d3math::quaternion(static_cast<float>(c.q.w), static_cast<float>(c.q.x()),
                                       static_cast<float>(c.q.y()), static_cast<float>(c.q.z())))
                    .ToMatrix();
            for (int i = 0; i < 9; ++i) EXPECT_NEAR(f.m[at[i]], c.m[i], 1e-6);
        }
    }
}

TEST(ViewMath, ProductsInversesAndAxisAngles) {
    // Hamilton products of the basis: ij = k, jk = i, ki = j, ji = -k, ii = -1.
    struct Product {
        D3dmath::quaternion a, b, ab;
    } products[] = {
        {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},  {{0, 0, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}},
        {{0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}},  {{0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, -1}},
        {{0, 1, 0, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}}, {{1, 2, 3, 4}, {5, 6, 7, 8}, {-60, 12, 30, 24}},
    };
    for (const Product& p : products) {
        const D3dmath::quaternion r = D3dmath::quaternion::Multiply(p.a, p.b);
        EXPECT_DOUBLE_EQ(r.w, p.ab.w);
        EXPECT_DOUBLE_EQ(r.x(), p.ab.x());
        EXPECT_DOUBLE_EQ(r.y(), p.ab.y());
        EXPECT_DOUBLE_EQ(r.z(), p.ab.z());
        D3dmath::quaternion inPlace = p.a;
        inPlace *= p.b;  // b on the right
        EXPECT_DOUBLE_EQ(inPlace.w, p.ab.w);
        EXPECT_DOUBLE_EQ(inPlace.z(), p.ab.z());
    }
    // Inverse (w, -v) / |q|^2; a / b then b gives a back.
    const d3math::quaternion inv = d3math::quaternion(1, 1, 1, 1).Inverse();
    EXPECT_FLOAT_EQ(inv.w, 0.25f);
    EXPECT_FLOAT_EQ(inv.x(), -0.25f);
    const d3math::quaternion a(1, 2, 3, 4), b(0.5f, -1, 0, 2);
    const d3math::quaternion back = d3math::quaternion::Multiply(d3math::quaternion::Divide(a, b), b);
    EXPECT_NEAR(back.w, 1, 1e-5);
    EXPECT_NEAR(back.z(), 4, 1e-5);
    d3math::quaternion n(0, 3, 0, 4);
    EXPECT_FLOAT_EQ(n.Normalize(), 5);
    EXPECT_FLOAT_EQ(n.z(), 0.8f);
    // Angle and axis: w = cos(a / 2), v = sin(a / 2) times the normalised axis.
    struct Turn {
        double angle;
        D3dmath::vector3 axis;
        double w, x, y, z;
    } turns[] = {
        {M_PI, {3, 0, 0}, 0, 1, 0, 0},
        {M_PI / 3, {0, -2, 0}, std::cos(M_PI / 6), 0, -0.5, 0},
        {2 * M_PI / 3, {1, 1, 1}, 0.5, 0.5, 0.5, 0.5},
        {0, {0, 0, 1}, 1, 0, 0, 0},
    };
    for (const Turn& t : turns) {
        const D3dmath::unitquaternion q(t.angle, t.axis);
        EXPECT_NEAR(q.w, t.w, 1e-12);
        EXPECT_NEAR(q.x(), t.x, 1e-12);
        EXPECT_NEAR(q.y(), t.y, 1e-12);
        EXPECT_NEAR(q.z(), t.z, 1e-12);
    }
    // Vectors: cross products of the axes, length, normalising, the matrix product in column order.
    const D3dmath::vector3 c = D3dmath::vector3::Cross({1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(c.z, 1);
    const D3dmath::vector3 c2 = D3dmath::vector3::Cross({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(c2.x, -3);
    EXPECT_EQ(c2.y, 6);
    EXPECT_EQ(c2.z, -3);
    EXPECT_EQ(D3dmath::vector3::Dot({1, 2, 3}, {4, 5, 6}), 32);
    d3math::vector3 v(0, 3, 4);
    EXPECT_FLOAT_EQ(v.Normalize(), 5);
    EXPECT_FLOAT_EQ(v.y, 0.6f);
    EXPECT_FLOAT_EQ((-v).z, -0.8f);
    // A (row 0, column 1) = 2 and B (row 1, column 0) = 3: (A B)(0, 0) = 2 * 3 + 1 * 1.
    D3dmath::matrix4 A{}, B{};
    for (int i = 0; i < 4; ++i) A(i, i) = B(i, i) = 1;
    A(0, 1) = 2;
    B(1, 0) = 3;
    const D3dmath::matrix4 AB = D3dmath::matrix4::Multiply(A, B);
    EXPECT_EQ(AB(0, 0), 7);
    EXPECT_EQ(AB(0, 1), 2);
    EXPECT_EQ(AB(1, 0), 3);
    EXPECT_EQ(AB.m[1], 3);  // element (row 1, column 0) at component 1
    const double components[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const D3dmath::matrix4 C = D3dmath::matrix4::FromComponents(components);
    EXPECT_EQ(C(1, 2), 10);  // column 2, row 1: component 9
    EXPECT_EQ(C(3, 0), 4);
}

// The ball of radius 0.8 over a 200 x 100 window: normalised positions and ball points.
TEST(Trackball, NormalisedPositionsAndBallPointsByHand) {
    CBallController ball;
    ball = CBallController(0.8f);
    ball.ClientAreaResize({0, 0, 200, 100});
    struct Case {
        int px, py;
        float x, y, z;
    } cases[] = {
        {100, 50, 0, 0, 0.8f},                         // centre: on the sphere, z = r
        {150, 50, 0.5f, 0, std::sqrt(0.64f - 0.25f)},  // d2 = 0.25 < r2 / 2 = 0.32: sphere
        {160, 50, 0.6f, 0, 0.64f / 1.2f},              // d2 = 0.36: the sheet, r2 / (2 d)
        {0, 0, -1, 1, 0.64f / (2 * std::sqrt(2.0f))},  // top-left corner
        {200, 100, 1, -1, 0.64f / (2 * std::sqrt(2.0f))},
    };
    for (const Case& c : cases) {
        ball.MouseDown({c.px, c.py});
        EXPECT_FLOAT_EQ(ball.m_fLastX, c.x) << c.px << ", " << c.py;
        EXPECT_FLOAT_EQ(ball.m_fLastY, c.y) << c.px << ", " << c.py;
        EXPECT_NEAR(ball.BallPoint(c.x, c.y).z, c.z, 1e-6) << c.px << ", " << c.py;
        ball.MouseUp();
        EXPECT_EQ(ball.m_fLastX, 0);
    }
}

// Known drags over a 200 x 200 window (r = 0.8): the turn between two ball points is
// 2 asin(|a - b| / 2r) about b x a, and as an OpenGL matrix it carries a onto b.
TEST(Trackball, KnownDragsGiveTheirRotation) {
    struct Drag {
        int x0, y0, x1, y1;
        int constraint;
        double ax, ay, az;  // unit axis of the conjugate turn (the quaternion's vector part)
    } drags[] = {
        {100, 100, 140, 100, 0, 0, -1, 0},  // to the right: about -y in the quaternion
        {100, 100, 100, 60, 0, 1, 0, 0},    // up: about +x
        {100, 100, 60, 100, 0, 0, 1, 0},    // to the left
        {100, 100, 130, 70, 0, 1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0},
    };
    for (const Drag& d : drags) {
        CBallController ball(0.8f);
        ball.ClientAreaResize({0, 0, 200, 200});
        ball.SetConstraint(d.constraint);
        ball.MouseDown({d.x0, d.y0});
        ball.MouseMove({d.x1, d.y1});
        const float nx0 = (2.0f * d.x0 - 200) / 200, ny0 = (200 - 2.0f * d.y0) / 200;
        const float nx1 = (2.0f * d.x1 - 200) / 200, ny1 = (200 - 2.0f * d.y1) / 200;
        const d3math::vector3 a = ball.BallPoint(nx0, ny0), b = ball.BallPoint(nx1, ny1);
        const double t = (a - b).Length() / (2 * 0.8);
        const double theta = 2 * std::asin(t);
        const d3math::unitquaternion& q = ball.GetRotation();
        EXPECT_NEAR(q.w, std::cos(theta / 2), 1e-6);
        EXPECT_NEAR(q.x(), std::sin(theta / 2) * d.ax, 1e-6);
        EXPECT_NEAR(q.y(), std::sin(theta / 2) * d.ay, 1e-6);
        EXPECT_NEAR(q.z(), std::sin(theta / 2) * d.az, 1e-6);
        // The OpenGL matrix turns the direction of a toward that of b.
        d3math::matrix4 m;
        ball.GetRotationMatrix(m);
        const d3math::vector3 an = a.Normalized(), bn = b.Normalized();
        const double rx = m.m[0] * an.x + m.m[4] * an.y + m.m[8] * an.z;
        const double ry = m.m[1] * an.x + m.m[5] * an.y + m.m[9] * an.z;
        const double rz = m.m[2] * an.x + m.m[6] * an.y + m.m[10] * an.z;
        const double rotatedAngle = std::acos(std::min(1.0, rx * bn.x + ry * bn.y + rz * bn.z));
        const double before = std::acos(std::min(1.0f, d3math::vector3::Dot(an, bn)));
        EXPECT_LT(rotatedAngle, 2e-3) << "the matrix carries a onto b (angle between them " << before << ")";
    }
}

TEST(Trackball, ConstrainedDragsTurnAboutTheirAxis) {
    // The constraint of a ball point to an axis: its projection on the plane across the axis,
    // toward the viewer, unit length; a point on the axis gives a fixed perpendicular.
    CBallController ball(0.8f);
    struct Case {
        d3math::vector3 p, axis, out;
    } cases[] = {
        {{0.3f, 0.4f, 0.5f}, {1, 0, 0}, {0, 0.4f / std::sqrt(0.41f), 0.5f / std::sqrt(0.41f)}},
        {{0.3f, 0.4f, -0.5f}, {1, 0, 0}, {0, -0.4f / std::sqrt(0.41f), 0.5f / std::sqrt(0.41f)}},
        {{2, 0, 0}, {1, 0, 0}, {0, 1, 0}},  // on the axis: (-a.y, a.x, 0) normalised
        {{0, 0, 3}, {0, 0, 1}, {1, 0, 0}},  // on the z axis: (1, 0, 0)
    };
    for (const Case& c : cases) {
        const d3math::vector3 r = ball.Constrain(c.p, c.axis);
        EXPECT_NEAR(r.x, c.out.x, 1e-6);
        EXPECT_NEAR(r.y, c.out.y, 1e-6);
        EXPECT_NEAR(r.z, c.out.z, 1e-6);
    }
    // Ctrl (camera axes, axis 0): a diagonal drag turns about the screen's x axis only.
    ball.ClientAreaResize({0, 0, 200, 200});
    ball.SetConstraint(1);
    ball.MouseDown({100, 100});
    ball.MouseMove({130, 70});
    EXPECT_LT(ball.GetRotation().w, 1.0f);
    EXPECT_NEAR(ball.GetRotation().y(), 0, 1e-6);
    EXPECT_NEAR(ball.GetRotation().z(), 0, 1e-6);
    ball.MouseUp();

    // 90 degrees about z, then a Shift drag turns about the model's x axis, which now lies along
    // the screen's y axis (the body axes are taken at the end of the first drag).
    CBallController body(0.8f);
    body.ClientAreaResize({0, 0, 200, 200});
    body.SetRotation(d3math::unitquaternion(float(M_PI / 2), d3math::vector3(0, 0, 1)));
    body.MouseDown({100, 100});
    body.MouseUp();
    EXPECT_NEAR(std::fabs(body.m_avBodyAxes[0].y), 1, 1e-6);
    const d3math::unitquaternion before = body.GetRotation();
    body.SetConstraint(2);
    body.MouseDown({100, 100});
    d3math::quaternion delta;
    body.MouseMoveDelta({150, 100}, delta);  // the delta only: the rotation stays
    EXPECT_FLOAT_EQ(body.GetRotation().w, before.w);
    EXPECT_NEAR(delta.x(), 0, 1e-6);
    EXPECT_NEAR(delta.z(), 0, 1e-6);
    EXPECT_GT(std::fabs(delta.y()), 0.1);
    body.MouseMove({200, 100});
    EXPECT_NE(body.GetRotation().w, before.w);
}

// The camera by hand: a 2 x 1 x 1 box in a 400 x 200 view fills it; a wheel notch away from
// the user grows the volume by 2^(1/3.6) about its centre; a pan moves the volume against the
// mouse (two window points unprojected); a box corner projects to the window corner.
TEST(Camera, FitZoomPanAndProjectionByHand) {
    displaytest::DisplayDoc dd;
    displaytest::AddHexBlock(dd.model(), 2, 1, 1, [](int, int, int) { return 0; });
    COffscreenModelView view(dd.display);
    if (!view.Create(400, 200)) GTEST_SKIP() << "no EGL: " << view.GetLastError();
    dd.display.OnModelChanged();
    CModelRenderer& r = view.Renderer();
    double l, rt, b, t;
    r.GetVolume(l, rt, b, t);
    EXPECT_DOUBLE_EQ(l, -1);
    EXPECT_DOUBLE_EQ(rt, 1);
    EXPECT_DOUBLE_EQ(b, -0.5);
    EXPECT_DOUBLE_EQ(t, 0.5);
    view.WithContext([&] {
        // Projection and unprojection of the box corners (model-view: the box centre at 0).
        double mv[16], pr[16];
        GLint vp[4];
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        r.Ball().ApplyRotation();
        glTranslated(-r.Center()[0], -r.Center()[1], -r.Center()[2]);
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glPopMatrix();
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        struct Corner {
            double x, y, z, wx, wy;
        } corners[] = {{0, 0, 0, 0, 0}, {2, 1, 1, 400, 200}, {1, 0.5, 0.5, 200, 100}, {2, 0, 1, 400, 0}};
        // Window coordinates of an object point: viewport mapping of P MV x (w = 1 in ortho).
        auto project = [&](const double x[3], double& wx, double& wy) {
            double e[4], n[4];
            for (int r = 0; r < 4; ++r)
                e[r] = mv[r] * x[0] + mv[4 + r] * x[1] + mv[8 + r] * x[2] + mv[12 + r];
            for (int r = 0; r < 4; ++r)
                n[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
            wx = vp[0] + (n[0] / n[3] + 1) / 2 * vp[2];
            wy = vp[1] + (n[1] / n[3] + 1) / 2 * vp[3];
        };
        for (const Corner& c : corners) {
            const double x[3] = {c.x, c.y, c.z};
            double wx, wy;
            project(x, wx, wy);
            EXPECT_NEAR(wx, c.wx, 1e-9) << c.x << ", " << c.y << ", " << c.z;
            EXPECT_NEAR(wy, c.wy, 1e-9) << c.x << ", " << c.y << ", " << c.z;
        }

        struct Wheel {
            int delta;
            bool shift, ctrl;
            double factor;
        } wheels[] = {
            {120, false, false, std::pow(2.0, 1 / 3.6)},
            {-120, false, false, std::pow(2.0, -1 / 3.6)},
            {240, false, false, std::pow(2.0, 2 / 3.6)},
            {240, true, false, std::pow(2.0, 2 / 57.6)},
            {240, true, true, std::pow(2.0, 2 / 230.4)},
            {240, false, true, std::pow(2.0, 2 / 14.4)},
            {-65536 + 120, false, false, std::pow(2.0, 1 / 3.6)},  // the low 16 bits, signed
        };
        for (const Wheel& w : wheels) {
            r.SetVolume(-1, 3, -0.5, 1.5);  // centre (1, 0.5), half extents 2 and 1
            r.Zoom(w.delta, w.shift, w.ctrl);
            r.GetVolume(l, rt, b, t);
            EXPECT_NEAR((l + rt) / 2, 1, 1e-12) << w.delta;
            EXPECT_NEAR((b + t) / 2, 0.5, 1e-12) << w.delta;
            EXPECT_NEAR((rt - l) / 2, 2 * w.factor, 1e-12) << w.delta << " " << w.shift << w.ctrl;
            EXPECT_NEAR((t - b) / 2, 1 * w.factor, 1e-12) << w.delta;
        }

        // Pan by (dx, dy) pixels: 4 units over 400 pixels, the volume moves by -dx and +dy units
        // of 0.01 (the scene follows the mouse, window y down).
        struct Move {
            int dx, dy;
        } moves[] = {{40, 0}, {0, 20}, {-10, -30}};
        for (const Move& m : moves) {
            r.SetVolume(-2, 2, -1, 1);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(-2, 2, -1, 1, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            r.Pan(m.dx, m.dy);
            r.GetVolume(l, rt, b, t);
            EXPECT_NEAR(l, -2 - 0.01 * m.dx, 1e-9) << m.dx << ", " << m.dy;
            EXPECT_NEAR(rt, 2 - 0.01 * m.dx, 1e-9);
            EXPECT_NEAR(b, -1 + 0.01 * m.dy, 1e-9) << m.dx << ", " << m.dy;
            EXPECT_NEAR(t, 1 + 0.01 * m.dy, 1e-9);
        }
    });
}

}  // namespace
