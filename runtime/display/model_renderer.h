// The drawing of one model view into whatever compatibility context and framebuffer is current:
// orthographic camera fitted to a scene box, trackball, axis triad, lights and colour-map
// textures, the document's buffers, legend and title line. One renderer per view; it owns the GL
// objects of that view's context (font lists, colour-map textures, sprite program), made in
// OnCreateGL and gone with the context. GUI thread (or the offscreen view's thread) only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/ball_controller.h"

class CKorvanDoc;
struct CLogoData;

// The view settings of the user profile's "ModelView" section (colours 0x00BBGGRR).
struct CModelViewSettings {
    std::uint32_t m_crBack = 0;
    std::uint32_t m_crFont = 0xFFFFFF;
    std::uint32_t m_crLegendBack = 0;
    std::uint32_t m_crLegendFont = 0xFFFFFF;
    int m_iLegendAlpha = 17850;  // opacity times 100
    int m_iMeshFrmType = 0;
};

class CModelRenderer {
public:
    CModelRenderer();

    // With the context current: depth test, lights, textures, font, sprite program.
    void OnCreateGL();
    void OnSizeGL(int cx, int cy);
    void SetSceneBox(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
    void ResetSceneBox();
    void ApplyProjection();
    void SetRotationCenter(double x, double y, double z);
    // The document's hints: 1 the model box changed, 17 / 18 rotate about the scene / model centre.
    void OnUpdate(CKorvanDoc& doc, int hint);
    // One frame: clear, triad, scene, legend, title. No buffer swap.
    void RenderScene(CKorvanDoc& doc);
    // RenderScene, then the GL error check: each kind of error is printed once and cleared, and
    // later frames are drawn. Returns the error of this frame (0 none).
    unsigned DrawFrame(CKorvanDoc& doc);
    // Background from the "ModelView" profile colour (0x00BBGGRR).
    void SetBackColor(std::uint32_t colour);
    // The profile's colours: background, title, the document's legend; the mesh-line style.
    void ApplySettings(CKorvanDoc& doc, const CModelViewSettings& settings);
    // The logo strip: the built-in logo followed by every logo given so far, in order (a later
    // call appends to the earlier ones). Logos without pixels or of no width are skipped. 0.
    int UpdateLogos(int count, const CLogoData* logos);

    // Mouse navigation. Pan by a mouse move of (dx, dy) pixels (y down): the scene follows the
    // mouse. Zoom by a wheel delta about the view's centre: the volume scales by
    // 2^(delta / 120 / 3.6), so a notch away from the user zooms out, Shift dividing the exponent
    // by 16, Ctrl by 4.
    void Pan(int dx, int dy);
    void Zoom(int delta, bool shift, bool ctrl);

    CBallController& Ball() { return m_oBall; }
    const double* Center() const { return m_vCenter; }
    double Depth() const { return m_dDepth; }
    // Half extents of the scene box from its centre: +x, -x, +y, -y, +z, -z.
    const double* BoxHalf() const { return m_adBoxHalf; }
    void GetVolume(double& left, double& right, double& bottom, double& top) const {
        left = m_dLeft;
        right = m_dRight;
        bottom = m_dBottom;
        top = m_dTop;
    }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // A new view volume, the projection reapplied (context current; the model-view mode stays).
    void SetVolume(double left, double right, double bottom, double top);

    std::uint8_t m_clrTitle[4] = {255, 255, 255, 255};  // blue, green, red, alpha
    static constexpr int kBuiltInLogoWidth = 138;
    // The logo strip: 64 rows of m_iLogoWidth RGBA pixels, bottom row first.
    int m_iLogoWidth = 0;
    std::vector<std::uint32_t> m_vLogoPixels;
    // The plug-in logos of the strip, each 64 rows of its width.
    std::vector<std::pair<int, std::vector<std::uint32_t>>> m_vLogos;
    int m_iMeshFrmType = 0;

private:
    void DrawTriad();
    void OnDrawGL(CKorvanDoc& doc);
    void DrawLegend(CKorvanDoc& doc);
    // Left edge of the legend box in normalised x; 1 while no legend is drawn.
    double LegendLeft(CKorvanDoc& doc) const;
    void DrawTitle(CKorvanDoc& doc);
    void DrawText(const std::string& text);
    void CorrectAspect();
    // The projection of the stored volume and depth range (the model-view mode left current).
    void SetOrtho();

    CBallController m_oBall;
    double m_vCenter[3] = {0, 0, 0};
    double m_adBoxHalf[6] = {1, -1, 1, -1, 1, -1};
    double m_dDepth = 1.0;
    double m_dLeft = -1, m_dRight = 1, m_dBottom = -1, m_dTop = 1, m_dNear = -1, m_dFar = 1;
    double m_dAspect = 1.0;
    // Right edge of the scene's part of the view in normalised x (1: the whole view).
    double m_dSceneRight = 1.0;
    static constexpr double kLegendRight = 0.98, kLegendGap = 0.02;
    int m_nWidth = 0, m_nHeight = 0;
    float m_afBack[3] = {0, 0, 0};
    unsigned m_nFontBase = 0;
    unsigned m_uIndexTex = 0;
    unsigned m_auColorMapTex[5] = {};
    unsigned m_uProgram = 0;
    std::set<unsigned> m_setReportedErrors;
};
