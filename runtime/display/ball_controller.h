// The trackball of an OpenGL view: mouse drags over a virtual ball become accumulated rotations,
// optionally about one camera or body axis. Each view owns one; GUI thread only.
#pragma once

#include "runtime/display/view_math.h"

class CBallController {
public:
    struct Point {
        int x = 0, y = 0;
    };
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    CBallController();
    explicit CBallController(float radius);  // radius clamped to [0.1, 1]
    CBallController(const CBallController& other) { *this = other; }
    // Resets, then copies rotation, radius and client size; the centre offset stays.
    CBallController& operator=(const CBallController& other);
    virtual ~CBallController() = default;

    void Reset();
    CBallController& ClientAreaResize(const Rect& rect);
    void SetConstraint(int set) { m_iConstraint = set; }
    void MouseDown(Point point);
    void MouseMove(Point point);
    void MouseMoveDelta(Point point, d3math::quaternion& out);
    void MouseUp();
    // glMultMatrixf of the current rotation (GL context current).
    void ApplyRotation() const;
    void GetRotationMatrix(d3math::matrix4& out) const { out = m_qCurrent.ToMatrix(); }
    void SetRotation(const d3math::quaternion& q) {
        m_qCurrent.w = q.w;
        m_qCurrent.v = q.v;
    }
    const d3math::unitquaternion& GetRotation() const { return m_qCurrent; }
    d3math::vector3& CenterOffset() { return m_vCenterOffset; }
    float GetRadius() const { return m_fRadius; }

    // Exposed for the view and the tests.
    d3math::vector3 BallPoint(float x, float y) const;
    d3math::vector3 Constrain(const d3math::vector3& p, const d3math::vector3& axis) const;
    d3math::unitquaternion RotationBetween(const d3math::vector3& from, const d3math::vector3& to) const;

    d3math::vector3 m_vCenterOffset;
    d3math::matrix4 m_mRotation;
    d3math::unitquaternion m_qCurrent;
    float m_fRadius = 0.6f;
    float m_fWidth = 0, m_fHeight = 0;
    float m_fLastX = 0, m_fLastY = 0;
    bool m_bDragging = false;
    int m_iConstraint = 0;
    int m_iAxis = 0;
    d3math::vector3 m_avCameraAxes[3];
    d3math::vector3 m_avBodyAxes[3];

private:
    void Normalised(Point p, float& x, float& y) const;
    bool DragRotation(Point point, d3math::unitquaternion& d);
};
