/*
 * Draws one model view with fixed-function OpenGL. The camera is a stored volume that fitting,
 * panning, zooming and resizing change; SetOrtho turns it into the projection matrix. DrawFrame
 * calls RenderScene, which clears, leaves room for the legend, draws the triad and stacks rotation
 * and centre offsets on the model-view matrix; OnDrawGL then draws the buffers, mesh lines, legend
 * and title. OnCreateGL has to run first with the context current, because drawing uses the
 * textures, font lists and sprite program it makes. Functions that switch to the projection matrix
 * return to model-view mode, which the others count on.
 */
#include "runtime/display/model_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/display/bitmap_font.h"
#include "runtime/display/colour_maps.h"
#include "runtime/display/gl_api.h"
#include "runtime/display/gl_extensions.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"

namespace {

struct Light {
    float ambient[4], diffuse[4], position[4];
};
// The fourth position component is 0, which OpenGL takes as a direction: both lights act from
// infinitely far away, so where the scene lies does not change its shading.
const Light kLights[2] = {{{0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}, {-1, 5, 1, 0}},
                          {{0.05f, 0.05f, 0.05f, 1}, {0.4f, 0.4f, 0.4f, 1}, {10, -10, 10, 0}}};

// The triad arrow along +z: 12-sided shaft, cone and base disc, 48 triangles.
struct Arrow {
    // Twelve sides of twelve vertices each (6 shaft, 3 cone, 3 disc) give 144. DrawTriad passes
    // the same number to glDrawArrays, so a change to the sides or to the put calls has to change
    // the arrays and that call together.
    float v[144 * 3];
    float n[144 * 3];
    Arrow() {
        int at = 0;
        auto put = [&](float x, float y, float z, float nx, float ny, float nz) {
            v[3 * at] = x;
            v[3 * at + 1] = y;
            v[3 * at + 2] = z;
            n[3 * at] = nx;
            n[3 * at + 1] = ny;
            n[3 * at + 2] = nz;
            ++at;
        };
        const float pi = 3.14159265f;
        for (int i = 0; i < 12; ++i) {
            const float a0 = 2 * pi * i / 12, a1 = 2 * pi * (i + 1) / 12;
            const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
            // Lengths are in the triad's projection, where the shorter side of the view spans 1:
            // the tip at 0.125 is an eighth of that side from the origin.
            const float r = 0.007f, R = 0.01f;
            put(r * c0, r * s0, 0, c0, s0, 0);  // shaft
            put(r * c1, r * s1, 0, c1, s1, 0);
            put(r * c1, r * s1, 0.075f, c1, s1, 0);
            put(r * c0, r * s0, 0, c0, s0, 0);
            put(r * c1, r * s1, 0.075f, c1, s1, 0);
            put(r * c0, r * s0, 0.075f, c0, s0, 0);
            put(R * c0, R * s0, 0.075f, c0, s0, 0.2f);  // cone
            put(R * c1, R * s1, 0.075f, c1, s1, 0.2f);
            put(0, 0, 0.125f, 0, 0, 1);
            put(0, 0, 0.075f, 0, 0, -1);  // base disc
            put(R * c1, R * s1, 0.075f, 0, 0, -1);
            put(R * c0, R * s0, 0.075f, 0, 0, -1);
        }
    }
};
// Built on first use and kept until the program ends, so the array pointers DrawTriad hands to
// OpenGL stay valid.
const Arrow& TheArrow() {
    static const Arrow arrow;
    return arrow;
}

// The built-in logo: a rounded slate panel with the program's name, 138 x 64 pixels, bottom row
// first, each pixel red, green, blue, alpha from the low byte up.
std::vector<std::uint32_t> BuiltInLogo() {
    const int w = CModelRenderer::kBuiltInLogoWidth, h = 64;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0);
    auto rgba = [](unsigned r, unsigned g, unsigned b, unsigned a) { return r | g << 8 | b << 16 | a << 24; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rounded corners of radius 10 inside a 4-pixel margin.
            const int cx = std::clamp(x, 14, w - 15), cy = std::clamp(y, 14, h - 15);
            // The distance is taken to the nearest point of an inner rectangle, so it is non-zero
            // only outside that rectangle. Pixel (5, 5) clamps to (14, 14), giving 81 + 81 = 162 >
            // 100, and stays transparent; (4, 30) gives exactly 100 and is painted.
            const int ddx = x - cx, ddy = y - cy;
            if (ddx * ddx + ddy * ddy > 100) continue;
            // The panel brightens upwards, as y counts from the bottom: integer division gives 60
            // at y = 0 and 99 at y = 63.
            const unsigned shade = 60 + static_cast<unsigned>(40 * y / h);
            px[static_cast<std::size_t>(y) * w + x] = rgba(shade / 2, shade * 2 / 3, shade, 200);
        }
    const char* name = "TOVRIX";
    const int scale = 3, advance = 6 * scale, len = 6;
    // The gap after the last letter is left out of the width, so the name is centred by its ink:
    // (138 - (6 * 18 - 3)) / 2 = 16.
    const int x0 = (w - (len * advance - scale)) / 2, top = (h - kGlyphRows * scale) / 2;
    for (int k = 0; k < len; ++k) {
        const std::uint8_t* rows = GlyphRows(name[k]);
        for (int r = 0; r < kGlyphRows; ++r)
            for (int c = 0; c < 5; ++c) {
                // Bit 0x10 is the leftmost of five columns, so the mask moves right as c grows.
                if (!(rows[r] & (0x10 >> c))) continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) {
                        const int x = x0 + k * advance + c * scale + sx;
                        // Glyph rows run from the top down while the image is stored bottom row
                        // first, hence the flip.
                        const int y = h - 1 - (top + r * scale + sy);
                        px[static_cast<std::size_t>(y) * w + x] = rgba(240, 200, 80, 255);
                    }
            }
    }
    return px;
}

// Leaves the table's texture bound. The minifying filter has to be set: OpenGL's default expects
// mipmaps, and without them the texture would be incomplete and not applied. Nearest sampling also
// keeps neighbouring entries from blending into colours the table does not hold.
void Upload1D(unsigned tex, const CColorTable& table) {
    glBindTexture(GL_TEXTURE_1D, tex);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, table.entries, 0, GL_RGB, GL_UNSIGNED_BYTE, table.rgb);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// A flat overlay drawn in -1..1 window coordinates: while it lives lighting and the depth test
// are off and the projection and model-view matrices are identities; all come back after.
class Overlay {
public:
    // The enable flags are read before anything is switched off, so the destructor can restore
    // what the caller had. Each overlay takes one extra level of the projection stack, and OpenGL
    // guarantees only two in all, so overlays should not be nested; the legend's ends before the
    // title's begins.
    Overlay() : lighting_(glIsEnabled(GL_LIGHTING)), depth_(glIsEnabled(GL_DEPTH_TEST)) {
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
    }
    // Model-view is popped last so that it is the current matrix mode afterwards, whichever mode
    // was current before.
    ~Overlay() {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        if (depth_) glEnable(GL_DEPTH_TEST);
        if (lighting_) glEnable(GL_LIGHTING);
    }
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

private:
    const bool lighting_, depth_;
};

}  // namespace

CModelRenderer::CModelRenderer() {
    m_oBall = CBallController(0.8f);
    // With no logos given this still builds the strip, so the built-in logo shows even if no
    // caller adds another.
    UpdateLogos(0, nullptr);
}

// Works in two steps: the valid logos are copied into m_vLogos, then the whole strip is laid out
// anew. The caller's pixel arrays, 64 rows of m_iWidth each, are needed only during the call.
int CModelRenderer::UpdateLogos(int count, const CLogoData* logos) {
    for (int k = 0; k < count && logos; ++k) {
        const CLogoData& logo = logos[k];
        if (logo.m_iWidth <= 0 || !logo.m_pPixels) continue;
        m_vLogos.emplace_back(
            logo.m_iWidth, std::vector<std::uint32_t>(logo.m_pPixels, logo.m_pPixels + 64 * logo.m_iWidth));
    }
    static const std::vector<std::uint32_t> builtIn = BuiltInLogo();
    // The strip is rebuilt from the built-in logo and all logos, so a second call loses none.
    int width = kBuiltInLogoWidth;
    for (const auto& logo : m_vLogos) width += logo.first;
    m_iLogoWidth = width;
    m_vLogoPixels.assign(static_cast<std::size_t>(width) * 64, 0);
    for (int r = 0; r < 64; ++r) {
        // The strip is stored row by row, so each row takes its slice from every logo in turn.
        // With one extra logo 50 wide, a row is 188 pixels and the extra slice starts at 138.
        std::uint32_t* row = &m_vLogoPixels[static_cast<std::size_t>(r) * width];
        std::copy_n(&builtIn[static_cast<std::size_t>(r) * kBuiltInLogoWidth], kBuiltInLogoWidth, row);
        int at = kBuiltInLogoWidth;
        for (const auto& logo : m_vLogos) {
            std::copy_n(&logo.second[static_cast<std::size_t>(r) * logo.first], logo.first, row + at);
            at += logo.first;
        }
    }
    return 0;
}

// Needs the context current, because SetBackColor sets the clear colour at once. The legend
// colours go into the document, not into this renderer.
void CModelRenderer::ApplySettings(CKorvanDoc& doc, const CModelViewSettings& settings) {
    SetBackColor(settings.m_crBack);
    // Turns 0x00BBGGRR into bytes in blue, green, red order: 0x00FF8000 becomes 255, 128, 0. The
    // drawing code therefore reads these arrays as [2], [1], [0].
    auto bgr = [](std::uint8_t* out, std::uint32_t colour) {
        out[0] = static_cast<std::uint8_t>(colour >> 16 & 0xFF);
        out[1] = static_cast<std::uint8_t>(colour >> 8 & 0xFF);
        out[2] = static_cast<std::uint8_t>(colour & 0xFF);
    };
    bgr(m_clrTitle, settings.m_crFont);
    m_clrTitle[3] = 255;
    CLegendSetting& legend = doc.m_oDisplay.m_oLegend;
    bgr(legend.m_clrBack, settings.m_crLegendBack);
    // The setting holds a 0 to 255 opacity times 100, so the default 17850 gives 178; the clamp
    // keeps other values within a byte.
    legend.m_clrBack[3] = static_cast<std::uint8_t>(std::clamp(settings.m_iLegendAlpha / 100, 0, 255));
    bgr(legend.m_clrFrame, settings.m_crLegendFont);
    bgr(legend.m_clrFont, settings.m_crLegendFont);
    m_iMeshFrmType = settings.m_iMeshFrmType;
}

void CModelRenderer::SetOrtho() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (m_dSceneRight < 1) {
        // The scene keeps its aspect in the part of the view left of the legend, centred
        // vertically: normalised x from -1 to m_dSceneRight.
        const double s = (m_dSceneRight + 1) / 2;
        // Maps normalised x from -1..1 to -1..m_dSceneRight, and scales y alike to keep the
        // aspect. For 0.6, s is 0.8: -1 stays at -0.8 - 0.2 = -1, and 1 lands at 0.8 - 0.2 = 0.6.
        // Both calls come before glOrtho so that they act on its result.
        glTranslated(s - 1, 0, 0);
        glScaled(s, s, 1);
    }
    glOrtho(m_dLeft, m_dRight, m_dBottom, m_dTop, m_dNear, m_dFar);
    glMatrixMode(GL_MODELVIEW);
}

// RenderScene and DrawLegend both take the edge from here, which keeps the scene and the box from
// overlapping.
double CModelRenderer::LegendLeft(CKorvanDoc& doc) const {
    const std::vector<std::string>& labels = doc.m_oDisplay.m_oLegend.m_saLabels;
    if (doc.DispState().m_iShowMode != 1 || labels.empty()) return 1.0;
    std::size_t chars = 0;
    for (const std::string& l : labels) chars = std::max(chars, l.size());
    const double width = m_nWidth > 0 ? m_nWidth : 1;
    // Right margin, bar, two gaps and the widest label, at most half the view.
    const double text = 2.0 * (static_cast<double>(chars) * kGlyphAdvance + 4) / width;
    // A label width of 0.2 gives 0.98 - 0.06 - 0.2 = 0.72. A width of 1 would give -0.08 and is
    // held at 0, the middle of the view.
    return std::max(0.0, kLegendRight - 3 * kLegendGap - text);
}

// Reads the projection from OpenGL, so the context has to be current and SetOrtho's matrix loaded.
// That matrix includes the shrinking for the legend, so the scene keeps up with the mouse in the
// narrowed part too.
void CModelRenderer::Pan(int dx, int dy) {
    if (m_nWidth <= 0 || m_nHeight <= 0) return;
    // Unproject two window points at depth 0 under the projection alone (the model-view base
    // level is the identity): their difference is the eye-space distance of the move.
    double projection[16], identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLint viewport[4] = {0, 0, m_nWidth, m_nHeight};
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    double ax, ay, az, bx, by, bz;
    // The y's are swapped between the two points because mouse y grows downwards and window y
    // upwards: a move down raises the volume, and the scene sinks on the screen.
    gluUnProject(0, dy, 0, identity, projection, viewport, &ax, &ay, &az);
    gluUnProject(dx, 0, 0, identity, projection, viewport, &bx, &by, &bz);
    m_dLeft += ax - bx;
    m_dRight += ax - bx;
    m_dBottom += ay - by;
    m_dTop += ay - by;
    SetOrtho();
}

// The volume is taken as given, without CorrectAspect. The push and pop keep the caller's
// model-view matrix, and need model-view mode to be current on entry.
void CModelRenderer::SetVolume(double left, double right, double bottom, double top) {
    m_dLeft = left;
    m_dRight = right;
    m_dBottom = bottom;
    m_dTop = top;
    glPushMatrix();
    SetOrtho();
    glPopMatrix();
}

void CModelRenderer::Zoom(int delta, bool shift, bool ctrl) {
    // A notch away from the user (+120) grows the volume by 2^(1/3.6): the scene shrinks on the
    // screen, about the centre of the view.
    double s = -static_cast<double>(static_cast<std::int16_t>(delta)) / 120 / 3.6;
    if (shift) s /= 16;
    if (ctrl) s /= 4;
    // Both half extents are divided by the same factor, so the aspect is unchanged and
    // CorrectAspect is not needed.
    const double f = std::pow(2.0, s);
    const double cx = (m_dLeft + m_dRight) / 2, hw = (m_dRight - m_dLeft) / 2 / f;
    const double cy = (m_dTop + m_dBottom) / 2, hh = (m_dTop - m_dBottom) / 2 / f;
    m_dLeft = cx - hw;
    m_dRight = cx + hw;
    m_dTop = cy + hh;
    m_dBottom = cy - hh;
    glPushMatrix();
    SetOrtho();
    glPopMatrix();
}

// Run once per context, before any drawing; it also resets the model-view matrix to the identity.
void CModelRenderer::OnCreateGL() {
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than the default less lets mesh lines at the same depth as the faces
    // drawn before them pass the test.
    glDepthFunc(GL_LEQUAL);
    glClearColor(m_afBack[0], m_afBack[1], m_afBack[2], 1);
    const float ambient[4] = {0.8f, 0.8f, 0.8f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int k = 0; k < 2; ++k) {
        const GLenum light = GL_LIGHT1 + static_cast<GLenum>(k);
        glLightfv(light, GL_AMBIENT, kLights[k].ambient);
        glLightfv(light, GL_DIFFUSE, kLights[k].diffuse);
        // OpenGL transforms a light position by the model-view matrix in force at this call. It is
        // the identity here, so the lights stay fixed to the viewer while the model turns.
        glLightfv(light, GL_POSITION, kLights[k].position);
        glEnable(light);
    }
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    // The first name is for the index colours that segments use, the other five for the selectable
    // colour maps.
    GLuint tex[6];
    glGenTextures(6, tex);
    m_uIndexTex = tex[0];
    Upload1D(m_uIndexTex, GetIndexColors());
    for (int k = 0; k < 5; ++k) {
        m_auColorMapTex[k] = tex[k + 1];
        Upload1D(m_auColorMapTex[k], GetColorMap(k));
    }
    m_nFontBase = CreateFontLists();
    // A program of 0 means there is no sprite shader; it is passed on to DrawPointSprites as it
    // is.
    m_uProgram = LoadGlExtensions() ? CreateSpriteProgram() : 0;
}

// Red is in the low byte here, unlike the blue-first arrays that ApplySettings fills. Calls
// OpenGL, so the context has to be current.
void CModelRenderer::SetBackColor(std::uint32_t colour) {
    m_afBack[0] = static_cast<float>(colour & 0xFF) / 255.0f;
    m_afBack[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    m_afBack[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    glClearColor(m_afBack[0], m_afBack[1], m_afBack[2], 1);
}

// Widens the volume in one direction until its width over height equals m_dAspect; neither side is
// made smaller. A 2 x 2 volume in a view of aspect 2 has e = 2 and becomes 4 x 2; at aspect 0.5, e
// is 0.5 and it becomes 2 x 4. Width and height must not be zero, which ResetSceneBox sees to.
void CModelRenderer::CorrectAspect() {
    const double e = m_dAspect / ((m_dRight - m_dLeft) / (m_dTop - m_dBottom));
    if (e < 1) {
        m_dTop /= e;
        m_dBottom /= e;
    } else {
        m_dLeft *= e;
        m_dRight *= e;
    }
}

void CModelRenderer::OnSizeGL(int cx, int cy) {
    m_nWidth = cx;
    m_nHeight = cy;
    m_oBall.ClientAreaResize({0, 0, cx, cy});
    glViewport(0, 0, cx, cy);
    // A view of zero size keeps the last aspect, which avoids dividing by zero and gives
    // CorrectAspect a usable value.
    if (cx > 0 && cy > 0) m_dAspect = static_cast<double>(cx) / cy;
    CorrectAspect();
    m_dNear = -m_dDepth;
    m_dFar = m_dDepth;
    SetOrtho();
}

// Coordinates are model coordinates. The centre is kept apart from the half extents, because
// RenderScene moves the model by it and the camera works relative to it.
void CModelRenderer::SetSceneBox(double xmin, double xmax, double ymin, double ymax, double zmin,
                                 double zmax) {
    m_vCenter[0] = (xmin + xmax) / 2;
    m_vCenter[1] = (ymin + ymax) / 2;
    m_vCenter[2] = (zmin + zmax) / 2;
    const double half[6] = {xmax - m_vCenter[0], xmin - m_vCenter[0], ymax - m_vCenter[1],
                            ymin - m_vCenter[1], zmax - m_vCenter[2], zmin - m_vCenter[2]};
    std::copy(half, half + 6, m_adBoxHalf);
    // The box centre becomes the rotation centre: an offset left by an earlier move of the
    // rotation centre would shift the fitted box out of the view.
    m_oBall.CenterOffset() = {0, 0, 0};
    ResetSceneBox();
}

void CModelRenderer::ResetSceneBox() {
    // The box as the view sees it: its offsets along the eye axes under the view's rotation (the
    // stored offsets themselves without a turn), so that the fit frames the whole box whichever
    // way the view looks.
    d3math::matrix4 m;
    m_oBall.GetRotationMatrix(m);
    double h[6];
    // For each eye axis, takes every model axis at whichever end of the box reaches furthest,
    // which gives the bounds of the turned box without visiting its eight corners. The matrix is
    // stored by columns, hence 4 * c + r. A square of half extent 1 turned by 45 degrees about z
    // gets 0.707 + 0.707 = 1.414 in x and y.
    for (int r = 0; r < 3; ++r) {
        double up = 0, down = 0;
        for (int c = 0; c < 3; ++c) {
            const double a = m.m[4 * c + r], high = m_adBoxHalf[2 * c], low = m_adBoxHalf[2 * c + 1];
            up += a >= 0 ? a * high : a * low;
            down += a >= 0 ? a * low : a * high;
        }
        h[2 * r] = up;
        h[2 * r + 1] = down;
    }
    // An exact zero would leave a flat box with no width or height for CorrectAspect to divide by.
    // With a half width of 1, a half height of 1e-30 and aspect 1, e is 1e-30 and the height grows
    // to match the width.
    auto nz = [](double v, double sign) { return v == 0 ? sign * 1e-30 : v; };
    m_dRight = nz(h[0], 1);
    m_dLeft = nz(h[1], -1);
    m_dTop = nz(h[2], 1);
    m_dBottom = nz(h[3], -1);
    m_dNear = nz(h[4], 1);
    m_dFar = nz(h[5], -1);
    // No corner of a box lies further from its centre than about 1.73 times the largest half
    // extent, so three times that keeps the box inside the depth range at any rotation. The
    // unturned extents are used, so the range does not depend on the view.
    m_dDepth = 3 * std::max({m_adBoxHalf[0], m_adBoxHalf[2], m_adBoxHalf[4]});
    // A box of no extent on every axis still gets a depth range.
    if (!(m_dDepth > 0)) m_dDepth = 1.0;
    ApplyProjection();
}

// The near and far set by the fit are replaced by a range symmetric about 0, so both sides of the
// rotation centre are kept.
void CModelRenderer::ApplyProjection() {
    CorrectAspect();
    m_dNear = -m_dDepth;
    m_dFar = m_dDepth;
    SetOrtho();
}

// Moves the rotation centre without moving the picture. The coordinates are relative to m_vCenter,
// as is the stored offset.
void CModelRenderer::SetRotationCenter(double x, double y, double z) {
    d3math::vector3& c = m_oBall.CenterOffset();
    // Has to be taken before the assignment below, since c refers to the stored offset itself.
    const double d[3] = {x - c.x, y - c.y, z - c.z};
    d3math::matrix4 m;
    m_oBall.GetRotationMatrix(m);
    c = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    // The new centre shifts the scene by minus the turned difference, so the volume shifts by the
    // same amount. Unturned, a centre moved by 2 in x lowers left and right by 2. The z part is
    // ignored: in an orthographic view it changes depth, not position.
    const double ux = m.m[0] * d[0] + m.m[4] * d[1] + m.m[8] * d[2];
    const double uy = m.m[1] * d[0] + m.m[5] * d[1] + m.m[9] * d[2];
    m_dLeft -= ux;
    m_dRight -= ux;
    m_dBottom -= uy;
    m_dTop -= uy;
    SetOrtho();
}

void CModelRenderer::OnUpdate(CKorvanDoc& doc, int hint) {
    const CDisplayRecords& d = doc.m_oDisplay;
    if (hint == 1) {
        SetSceneBox(d.m_vModelMin[0], d.m_vModelMax[0], d.m_vModelMin[1], d.m_vModelMax[1], d.m_vModelMin[2],
                    d.m_vModelMax[2]);
        m_oBall.CenterOffset() = {static_cast<float>(d.m_vModelCentre[0] - m_vCenter[0]),
                                  static_cast<float>(d.m_vModelCentre[1] - m_vCenter[1]),
                                  static_cast<float>(d.m_vModelCentre[2] - m_vCenter[2])};
    } else if (hint == 17) {
        // The document's bounds are in model coordinates, so m_vCenter is subtracted to get the
        // offset SetRotationCenter expects.
        SetRotationCenter((d.m_vSceneMin[0] + d.m_vSceneMax[0]) / 2 - m_vCenter[0],
                          (d.m_vSceneMin[1] + d.m_vSceneMax[1]) / 2 - m_vCenter[1],
                          (d.m_vSceneMin[2] + d.m_vSceneMax[2]) / 2 - m_vCenter[2]);
    } else if (hint == 18) {
        SetRotationCenter(d.m_vModelCentre[0] - m_vCenter[0], d.m_vModelCentre[1] - m_vCenter[1],
                          d.m_vModelCentre[2] - m_vCenter[2]);
    }
}

// Draws at the current raster position. OpenGL latches the colour when glRasterPos is called, so
// callers have to set the colour before the position.
void CModelRenderer::DrawText(const std::string& text) {
    if (!m_nFontBase || text.empty()) return;
    glPushAttrib(GL_LIST_BIT);
    // The first list belongs to character 32, so subtracting 32 lets the bytes serve directly as
    // list numbers: 'A' (65) calls m_nFontBase + 33. The attribute push restores the previous list
    // base.
    glListBase(m_nFontBase - 32);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}

void CModelRenderer::DrawTriad() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // At least 1, so that the arrows, 0.125 long, are not clipped when the scene is tiny.
    const double dd = std::max(m_dDepth, 1.0);
    // The origin sits 0.12 from the left and bottom edges, and the shorter side spans 1, so the
    // triad keeps its proportions: aspect 2 gives x from -0.12 to 1.88 and y from -0.12 to 0.88.
    if (m_dAspect > 1)
        glOrtho(-0.12, m_dAspect - 0.12, -0.12, 0.88, -dd, dd);
    else
        glOrtho(-0.12, 0.88, -0.12, 1 / m_dAspect - 0.12, -dd, dd);
    // The rotation goes on the projection matrix, so normals are not turned by it and each arrow
    // keeps its shading as the view turns.
    m_oBall.ApplyRotation();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPolygonMode(GL_FRONT, GL_FILL);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // An enabled colour array would override the glColor of each arrow.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_TEXTURE_1D);
    glEnable(GL_COLOR_MATERIAL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, TheArrow().v);
    glNormalPointer(GL_FLOAT, 0, TheArrow().n);
    auto arrow = [&](float r, float g, float b, const char* label) {
        glColor3f(r, g, b);
        glDrawArrays(GL_TRIANGLES, 0, 144);
        glRasterPos3d(0, 0, 0.12);
        DrawText(label);
    };
    arrow(0, 0, 1, "Z");
    // The turns accumulate: the first takes the arrow's +z to +x, the second, in the already
    // turned frame, takes it to +y.
    glRotated(90, 0, 1, 0);
    arrow(1, 0, 0, "X");
    glRotated(90, -1, 0, 0);
    arrow(0, 1, 0, "Y");
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void CModelRenderer::RenderScene(CKorvanDoc& doc) {
    // The view has no alpha to show: the frame stays opaque (alpha 1 from the clear) whatever
    // the colours' alpha, as in a framebuffer without alpha, in a window and offscreen alike.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // While a legend is drawn the scene stays clear of it.
    const double legend = LegendLeft(doc);
    const double sceneRight = legend < 1 ? legend - kLegendGap : 1.0;
    // The projection is reloaded only when the legend's edge has moved, for example when a longer
    // label appears or the show mode changes.
    if (sceneRight != m_dSceneRight) {
        m_dSceneRight = sceneRight;
        SetOrtho();
    }
    DrawTriad();
    glPushMatrix();
    m_oBall.ApplyRotation();
    const d3math::vector3& c = m_oBall.CenterOffset();
    // The calls apply to a vertex in reverse order: first minus the box centre, then minus the
    // rotation offset, then the rotation. The turn is therefore about the chosen centre.
    glTranslated(-c.x, -c.y, -c.z);
    glPushMatrix();
    glTranslated(-m_vCenter[0], -m_vCenter[1], -m_vCenter[2]);
    OnDrawGL(doc);
    glPopMatrix();
    glPopMatrix();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

unsigned CModelRenderer::DrawFrame(CKorvanDoc& doc) {
    RenderScene(doc);
    GLenum first = GL_NO_ERROR;
    // Drain every pending error; report each kind once, never as a box while painting.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (first == GL_NO_ERROR) first = e;
        if (m_setReportedErrors.insert(e).second) {
            char text[256];
            std::snprintf(text, sizeof text, "CGLOrthoView:\n\tError occurred in OnDraw function: %s\n",
                          reinterpret_cast<const char*>(gluErrorString(e)));
            doc.OutputText(text);
            // A GL error is a fault of the program: the terminal shows it too.
            std::fputs(text, stderr);
        }
    }
    return first;
}

void CModelRenderer::OnDrawGL(CKorvanDoc& doc) {
    CDisplayRecords& d = doc.m_oDisplay;
    const int mode = doc.DispState().m_iShowMode;
    d.m_oFacePrims.ClearSmooth();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    const int map = d.m_iColorMap;
    auto drawSegments = [&]() {
        if (d.m_oSegPrims.m_nVertCount <= 0) return;
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_1D);
        glColor3f(1, 1, 1);
        glBindTexture(GL_TEXTURE_1D, m_uIndexTex);
        d.m_oSegPrims.DrawUnlit();
        // Segments take their colours from the index texture, so the selected map is bound again
        // for the result primitives that follow.
        if (map >= 0 && map < 5) glBindTexture(GL_TEXTURE_1D, m_auColorMapTex[map]);
    };
    // Sets up model colours, per vertex in mode 0 or one for all in mode 1. False for another mode
    // means the model primitives are not drawn.
    auto modelState = [&]() -> bool {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_1D);
        glEnable(GL_COLOR_MATERIAL);
        if (d.m_iModelColorMode == 0) {
            glEnableClientState(GL_COLOR_ARRAY);
        } else if (d.m_iModelColorMode == 1) {
            glDisableClientState(GL_COLOR_ARRAY);
            const std::uint32_t c = d.m_crModelColor;
            glColor3ub(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        } else {
            return false;
        }
        return true;
    };
    // Result values are texture coordinates into the colour map. White leaves the map's colours
    // unscaled under OpenGL's default texture mode, apart from the lighting.
    auto resultState = [&]() -> bool {
        if (map < 0 || map >= 5) return false;
        glDisableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_1D);
        glColor3f(1, 1, 1);
        glBindTexture(GL_TEXTURE_1D, m_auColorMapTex[map]);
        return true;
    };
    const int transparency = d.m_iTransparency;
    if (transparency == 0 || transparency == 1) {
        if (transparency == 1) {
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            // Destination alpha is held at 1 by the colour mask, so this adds light whatever the
            // drawing order: 0.4 at alpha 0.5 over 0.3 gives 0.2 + 0.3 = 0.5.
            glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
        }
        if (mode == 0 && modelState()) {
            d.m_oFacePrims.DrawFaces();
            d.m_oBarPrims.DrawUnlit();
            drawSegments();
            DrawPointSprites(d.m_oParticlePrims, m_uProgram, false);
        } else if (mode == 1 && resultState()) {
            d.m_oFacePrims.DrawFaces();
            d.m_oBarPrims.DrawUnlit();
            drawSegments();
            DrawPointSprites(d.m_oParticlePrims, m_uProgram, true);
        }
        glDisable(GL_BLEND);
    } else if (transparency == 2) {
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);
        // Back faces go first and front faces over them, because this blend depends on order and
        // depth writes are off.
        glCullFace(GL_FRONT);
        if ((mode == 0 && modelState()) || (mode == 1 && resultState())) {
            d.m_oFacePrims.DrawFaces();
            glCullFace(GL_BACK);
            d.m_oFacePrims.DrawFaces();
            d.m_oBarPrims.DrawUnlit();
            drawSegments();
            if (mode == 1) DrawPointSprites(d.m_oParticlePrims, m_uProgram, true);
        }
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_POINT_SPRITE);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // Depth writes have to be on again before the next frame, since glClear leaves the depth
    // buffer alone while they are masked.
    if (transparency == 1 || transparency == 2) glDepthMask(GL_TRUE);
    if (doc.DispState().m_bShowFrame && (d.m_iFrameColorMode == 0 || d.m_iFrameColorMode == 1)) {
        CPrimitiveBuffer& lines = m_iMeshFrmType == 0 ? d.m_oFramePrims : d.m_oFacePrims;
        glDepthFunc(GL_LEQUAL);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_1D);
        // Per-vertex colours need a colour array in the chosen buffer; without one the single
        // frame colour is used.
        if (d.m_iFrameColorMode == 0 && lines.m_pColors) {
            glEnableClientState(GL_COLOR_ARRAY);
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            const std::uint32_t c = d.m_crFrameColor;
            glColor3ub(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
        lines.m_bSmooth = 0;
        // Lines are drawn in their plain colour. Lighting is switched on again for the polygons
        // below.
        glDisable(GL_LIGHTING);
        lines.DrawLines();
        glEnable(GL_LIGHTING);
    }
    glDisable(GL_TEXTURE_1D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (d.m_oDrawPolygonPrims.m_nVertCount > 0) d.m_oDrawPolygonPrims.DrawFaces();
    if (d.m_oDrawLinePrims.m_nVertCount > 0) d.m_oDrawLinePrims.DrawUnlit();
    if (d.m_oDrawPointPrims.m_nVertCount > 0) {
        glPointSize(d.m_pDrawPoints->m_fPointSize);
        d.m_oDrawPointPrims.DrawPoints();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (mode == 1) {
        // DrawLegend binds no texture of its own, so its bar shows the one bound here.
        if (map >= 0 && map < 5) glBindTexture(GL_TEXTURE_1D, m_auColorMapTex[map]);
        DrawLegend(doc);
    }
    DrawTitle(doc);
}

void CModelRenderer::DrawLegend(CKorvanDoc& doc) {
    const CLegendSetting& legend = doc.m_oDisplay.m_oLegend;
    const int labels = static_cast<int>(legend.m_saLabels.size());
    if (labels == 0) return;
    const Overlay overlay;
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // With 4 labels h is 0.4 and the labels stand at -0.6, -0.2, 0.2 and 0.6, so the first and
    // last meet the ends of the bar, which runs from -1 + h to 1 - h.
    const double h = 2.0 / (1 + labels);
    glDisable(GL_TEXTURE_1D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The box is as wide as its widest label needs, from the right margin inwards.
    const double left = LegendLeft(doc), bar = left + kLegendGap, text = left + 3 * kLegendGap;
    // The top label stands inside the frame too.
    GLint vp[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, vp);
    const double top = 1 - h + std::max(0.05, 2.0 * (kGlyphRows * kGlyphScale + 4) / std::max(1, vp[3]));
    auto box = [&]() {
        glBegin(GL_QUADS);
        glVertex2d(left, -1 + h - 0.05);
        glVertex2d(kLegendRight, -1 + h - 0.05);
        glVertex2d(kLegendRight, top);
        glVertex2d(left, top);
        glEnd();
    };
    glColor4ub(legend.m_clrBack[2], legend.m_clrBack[1], legend.m_clrBack[0], legend.m_clrBack[3]);
    box();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4ub(legend.m_clrFrame[2], legend.m_clrFrame[1], legend.m_clrFrame[0], legend.m_clrFrame[3]);
    box();
    glEnable(GL_TEXTURE_1D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The texture is multiplied by the current colour by default, so white is needed to keep the
    // frame colour from tinting the bar.
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord1d(0);
    glVertex2d(bar, -1 + h);
    glVertex2d(bar + kLegendGap, -1 + h);
    glTexCoord1d(1);
    glVertex2d(bar + kLegendGap, 1 - h);
    glVertex2d(bar, 1 - h);
    glEnd();
    glDisable(GL_TEXTURE_1D);
    glColor4ub(legend.m_clrFont[2], legend.m_clrFont[1], legend.m_clrFont[0], legend.m_clrFont[3]);
    for (int j = 0; j < labels; ++j) {
        glRasterPos2d(text, -1 + h + j * h);
        DrawText(legend.m_saLabels[static_cast<std::size_t>(j)]);
    }
}

void CModelRenderer::DrawTitle(CKorvanDoc& doc) {
    GLint vp[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, vp);
    const double w = vp[2] > 0 ? vp[2] : 1, h = vp[3] > 0 ? vp[3] : 1;
    const Overlay overlay;
    glDisable(GL_TEXTURE_1D);
    glColor4d(m_clrTitle[2] / 255.0, m_clrTitle[1] / 255.0, m_clrTitle[0] / 255.0, m_clrTitle[3] / 255.0);
    // The text starts right of the logo strip, 20 pixels below the top: 40 / h is 20 pixels, as
    // the view's height spans 2. In a view narrower than the strip this position is clipped and no
    // title appears.
    glRasterPos2d(-1 + 2.0 * m_iLogoWidth / w, 1 - 40 / h);
    const int mode = doc.DispState().m_iShowMode;
    if (mode == 0)
        DrawText("Model");
    else if (mode == 1)
        DrawText(doc.m_oDisplay.m_strTitle);
    // glDrawPixels reads 64 full rows, and both members are public, so the size is checked before
    // the pointer is handed over.
    if (m_iLogoWidth > 0 && m_vLogoPixels.size() >= static_cast<std::size_t>(m_iLogoWidth) * 64) {
        // The strip is drawn upwards from its lower left corner, so 128 / h, or 64 pixels, below
        // the top puts its top row at the edge of the view. A view less than 64 pixels high clips
        // the position and shows no logo.
        glRasterPos2d(-1, 1 - 128 / h);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawPixels(m_iLogoWidth, 64, GL_RGBA, GL_UNSIGNED_BYTE, m_vLogoPixels.data());
        glDisable(GL_BLEND);
    }
}
