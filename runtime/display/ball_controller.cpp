/*
 * Turns mouse drags over a virtual ball into a rotation. A mouse point is scaled to the client
 * area, lifted onto the ball, optionally forced onto a circle about an axis, and compared with the
 * previous point; MouseMove multiplies the resulting quaternion into m_qCurrent, while
 * MouseMoveDelta hands it to the caller. ClientAreaResize must come before the first mouse call,
 * since Reset leaves the divisors m_fWidth and m_fHeight at zero.
 */
#include "runtime/display/ball_controller.h"

#include <algorithm>

#include "runtime/display/gl_api.h"

namespace {
const d3math::vector3 kCameraAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
}

CBallController::CBallController() {
    Reset();
}

CBallController::CBallController(float radius) {
    // Reset sets the radius to 0.6, so the argument is stored after it.
    Reset();
    m_vCenterOffset = {0, 0, 0};
    m_fRadius = std::clamp(radius, 0.1f, 1.0f);
}

CBallController& CBallController::operator=(const CBallController& other) {
    if (this == &other) return *this;
    Reset();
    m_qCurrent = other.m_qCurrent;
    m_fRadius = other.m_fRadius;
    m_fWidth = other.m_fWidth;
    m_fHeight = other.m_fHeight;
    return *this;
}

void CBallController::Reset() {
    m_fWidth = m_fHeight = 0;
    m_qCurrent = d3math::unitquaternion();
    m_bDragging = false;
    m_fLastX = m_fLastY = 0;
    m_fRadius = 0.6f;
    m_iConstraint = 0;
    m_iAxis = 0;
    for (int i = 0; i < 3; ++i) m_avCameraAxes[i] = m_avBodyAxes[i] = kCameraAxes[i];
    m_mRotation.SetIdentity();
}

CBallController& CBallController::ClientAreaResize(const Rect& rect) {
    m_fWidth = static_cast<float>(rect.right - rect.left);
    m_fHeight = static_cast<float>(rect.bottom - rect.top);
    return *this;
}

void CBallController::Normalised(Point p, float& x, float& y) const {
    // In a client area 400 wide, x 0, 200 and 400 give -1, 0 and 1; y is turned round so that up
    // is positive.
    x = (2.0f * static_cast<float>(p.x) - m_fWidth) / m_fWidth;
    y = (m_fHeight - 2.0f * static_cast<float>(p.y)) / m_fHeight;
}

d3math::vector3 CBallController::BallPoint(float x, float y) const {
    const float r2 = m_fRadius * m_fRadius;
    const float d2 = x * x + y * y;
    // A sphere near the centre and a hyperbola outside it, so points off the ball still get a
    // depth. They join without a step: for radius 0.6 the switch is at d2 = 0.18, where both give
    // about 0.424.
    const float z = (r2 / 2 > d2) ? std::sqrt(r2 - d2) : r2 / (2 * std::sqrt(d2));
    return {x, y, z};
}

d3math::vector3 CBallController::Constrain(const d3math::vector3& p, const d3math::vector3& a) const {
    d3math::vector3 q = p - a * d3math::vector3::Dot(a, p);
    if (d3math::vector3::Dot(q, q) > 0) {
        if (q.z < 0) q = -q;
        return q / q.Length();
    }
    // The point lies on the axis, so a fixed perpendicular is taken; for (0, 0, 1) this formula
    // would give a zero vector.
    if (a.z != 1) return d3math::vector3(-a.y, a.x, 0).Normalized();
    return {1, 0, 0};
}

d3math::unitquaternion CBallController::RotationBetween(const d3math::vector3& a,
                                                        const d3math::vector3& b) const {
    d3math::vector3 axis = d3math::vector3::Cross(b, a);
    axis.ReplaceIfZero({1, 0, 0});
    // Half the chord over the radius is the sine of half the angle. The clamp keeps asin in its
    // domain: a chord beyond the diameter gives half a turn.
    const float t = std::clamp((a - b).Length() / (2 * m_fRadius), -1.0f, 1.0f);
    return d3math::unitquaternion(2 * std::asin(t), axis);
}

bool CBallController::DragRotation(Point point, d3math::unitquaternion& d) {
    if (!m_bDragging) return false;
    float x, y;
    Normalised(point, x, y);
    d3math::vector3 c = BallPoint(x, y);
    d3math::vector3 l = BallPoint(m_fLastX, m_fLastY);
    if (m_iConstraint == 1 || m_iConstraint == 2) {
        const d3math::vector3& axis = (m_iConstraint == 1 ? m_avCameraAxes : m_avBodyAxes)[m_iAxis];
        c = Constrain(c, axis);
        l = Constrain(l, axis);
    }
    d = RotationBetween(l, c);
    m_fLastX = x;
    m_fLastY = y;
    return true;
}

void CBallController::MouseDown(Point point) {
    Normalised(point, m_fLastX, m_fLastY);
    m_bDragging = true;
}

void CBallController::MouseMove(Point point) {
    d3math::unitquaternion d;
    if (DragRotation(point, d)) m_qCurrent *= d;
}

void CBallController::MouseMoveDelta(Point point, d3math::quaternion& out) {
    d3math::unitquaternion d;
    if (DragRotation(point, d)) {
        out.w = d.w;
        out.v = d.v;
    }
}

void CBallController::MouseUp() {
    m_bDragging = false;
    m_fLastX = m_fLastY = 0;
    // The body axes follow the rotation at release, so they stay fixed during a drag constrained
    // to one of them.
    m_mRotation = m_qCurrent.ToMatrix();
    for (int i = 0; i < 3; ++i)
        m_avBodyAxes[i] = {m_mRotation.m[4 * i], m_mRotation.m[4 * i + 1], m_mRotation.m[4 * i + 2]};
}

void CBallController::ApplyRotation() const {
    const d3math::matrix4 m = m_qCurrent.ToMatrix();
    glMultMatrixf(m.m);
}
