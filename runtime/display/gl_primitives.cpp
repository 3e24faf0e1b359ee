// The draw routines of the primitive buffers (client-side arrays, compatibility context).
#include "runtime/display/gl_api.h"
#include "runtime/document/display_records.h"

namespace {

// Sets array pointers but enables no client state, which is left to the callers. Colour sets lie
// back to back: with 300 bytes per set, set 2 starts at byte 600. Without colours or texture
// components the matching pointer stays as it was.
void SetPointers(const CPrimitiveBuffer& b, bool normals) {
    glVertexPointer(3, GL_FLOAT, 0, b.m_pVertices);
    if (normals) glNormalPointer(GL_FLOAT, 0, b.m_pNormals);
    if (b.m_nTexComps) glTexCoordPointer(static_cast<GLint>(b.m_nTexComps), GL_FLOAT, 0, b.m_pTexCoords);
    if (b.m_pColors)
        glColorPointer(b.m_nColorComps, GL_UNSIGNED_BYTE, 0,
                       b.m_pColors + static_cast<std::size_t>(b.m_iColorSet) * b.m_nColorBytes);
}

// True only when both switches are on, so the draw routines save the two separately in order to
// restore a mixed state.
bool SmoothState() {
    return glIsEnabled(GL_LINE_SMOOTH) && glIsEnabled(GL_BLEND);
}

void SetSmooth(bool smooth) {
    if (smooth) {
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_BLEND);
    }
}

void Restore(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

}  // namespace

void CPrimitiveBuffer::DrawFaces() {
    if (m_nPrimCount == 0 || !m_pVertices) return;
    SetPointers(*this, true);
    // Set on every call, since the smooth pass below and DrawLines leave the mode at GL_LINE.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDrawArrays(m_nPrimType, static_cast<GLint>(m_nFirst), m_nVertCount);
    const bool blend = glIsEnabled(GL_BLEND), lineSmooth = glIsEnabled(GL_LINE_SMOOTH);
    const bool changed = SmoothState() != (m_bSmooth != 0);
    if (changed) SetSmooth(m_bSmooth != 0);
    // A smooth buffer is drawn twice: the filled faces first, then the same primitives as
    // antialiased outlines 1.125 wide that soften the edges.
    if (m_bSmooth) {
        GLfloat width = 1;
        glGetFloatv(GL_LINE_WIDTH, &width);
        glLineWidth(1.125f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDrawArrays(m_nPrimType, static_cast<GLint>(m_nFirst), m_nVertCount);
        // Any polygon offset the caller set for lines ends with this draw and has to be set again
        // for the next one.
        glPolygonOffset(0, 0);
        glDisable(GL_POLYGON_OFFSET_LINE);
        glLineWidth(width);
    }
    if (changed) {
        Restore(GL_BLEND, blend);
        Restore(GL_LINE_SMOOTH, lineSmooth);
    }
}

// Draws the primitives as outlines. The line width is set even for a buffer without vertices and
// is not restored, so later drawing inherits 1.25 or 1.
void CPrimitiveBuffer::DrawLines() {
    const bool blend = glIsEnabled(GL_BLEND), lineSmooth = glIsEnabled(GL_LINE_SMOOTH);
    const bool changed = SmoothState() != (m_bSmooth != 0);
    if (changed) SetSmooth(m_bSmooth != 0);
    glLineWidth(m_bSmooth ? 1.25f : 1.0f);
    if (m_pVertices) {
        SetPointers(*this, true);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDrawArrays(m_nPrimType, static_cast<GLint>(m_nFirst), m_nVertCount);
        glPolygonOffset(0, 0);
        glDisable(GL_POLYGON_OFFSET_LINE);
        glLineWidth(m_bSmooth ? 1.25f : 1.0f);
    }
    if (changed) {
        Restore(GL_BLEND, blend);
        Restore(GL_LINE_SMOOTH, lineSmooth);
    }
}

// Draws in the plain array colours, so normals are not needed. On return lighting is on, whatever
// it was before, and the normal array stays disabled.
void CPrimitiveBuffer::DrawUnlit() {
    if (m_nPrimCount == 0 || !m_pVertices) return;
    SetPointers(*this, false);
    glDisableClientState(GL_NORMAL_ARRAY);
    GLfloat width = 1;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glLineWidth(1);
    glDisable(GL_LIGHTING);
    glDrawArrays(m_nPrimType, static_cast<GLint>(m_nFirst), m_nVertCount);
    glEnable(GL_LIGHTING);
    glLineWidth(width);
}

// The client state is switched before the vertex check, so an empty buffer changes it too.
void CPrimitiveBuffer::DrawPoints() {
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    if (!m_pVertices) return;
    SetPointers(*this, false);
    // With the depth test off the points cover whatever is already drawn and write no depth
    // themselves.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDrawArrays(GL_POINTS, 0, m_nVertCount);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}
