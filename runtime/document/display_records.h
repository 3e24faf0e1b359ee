// Display records of the model document: the primitive buffers that the display part fills and
// the views draw, the particle point buffer, the legend, the group colour table, the boxes and
// the display settings. The document creates them with itself (CKorvanDoc::m_oDisplay) and frees
// them with itself; they are written and read on the GUI thread only (the drawing sets carry
// their own locks). GL objects (font lists, programs, textures) belong to each view's context
// and are never kept here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/document/drawing_sets.h"

// OpenGL primitive types used by the buffers.
enum : std::uint32_t {
    PRIM_POINTS = 0,
    PRIM_LINES = 1,
    PRIM_TRIANGLES = 4,
    PRIM_QUADS = 7,
    PRIM_POLYGON = 9,
};

// One display buffer: flat arrays of positions, normals, colours and one texture coordinate per
// vertex, drawn with one glDrawArrays per pass. It owns its four arrays.
class CPrimitiveBuffer {
public:
    std::uint32_t m_nPrimType = 0;
    std::uint32_t m_nFirst = 0;
    std::int32_t m_nVertFloats = 0;
    std::int32_t m_nColorBytes = 0;
    std::int32_t m_nColorComps = 0;
    std::int32_t m_nVertCount = 0;
    std::int32_t m_nPrimCount = 0;
    std::int32_t m_nVertPerPrim = 3;
    std::uint32_t m_nColorSets = 1;
    std::uint32_t m_iColorSet = 0;
    float* m_pNormals = nullptr;
    float* m_pVertices = nullptr;
    std::uint8_t* m_pColors = nullptr;
    float* m_pTexCoords = nullptr;
    std::uint32_t m_nExtra1 = 0;
    std::uint32_t m_nExtra2 = 0;
    std::int32_t m_iValueSrc = -1;
    double m_dValMin = 0;
    double m_dValMax = 0;
    std::uint32_t m_bSmooth = 1;
    std::uint32_t m_nTexComps = 0;

    CPrimitiveBuffer() = default;
    ~CPrimitiveBuffer() { Free(); }
    CPrimitiveBuffer(const CPrimitiveBuffer&) = delete;
    CPrimitiveBuffer& operator=(const CPrimitiveBuffer&) = delete;

    // Releases the arrays and zeroes the counts; type, colour layout, range and smooth flag stay.
    void Free();
    // Sizes the buffer for nPrims primitives of type nType (frees first). 0 done, 1 out of memory
    // (the buffer is then empty). A type other than 0, 1, 4, 7, 9 gives no vertices.
    int Allocate(int nPrims, int nType, int nTexComps, int nExtra1, int nExtra2, int nColorComps);
    // One flat normal per primitive from its first three vertices, copied to its other vertices.
    void ComputeFlatNormals();
    void ClearSmooth() { m_bSmooth = 0; }
    // Keeps the first nPrims primitives (never more than allocated); counts follow.
    void Truncate(int nPrims);

    // Draw routines (runtime/display, with a compatibility context current).
    void DrawFaces();
    void DrawLines();
    void DrawUnlit();
    void DrawPoints();
};

// The particle buffer, drawn as shaded point sprites. It owns its arrays.
class CPointSpriteBuffer {
public:
    int m_nCount = 0;
    std::unique_ptr<float[]> m_pPositions;    // 3 per point
    std::unique_ptr<float[]> m_pSizes;        // 1 per point: radius of the disc in model units
    std::unique_ptr<std::uint8_t[]> m_pRGB;   // 3 per point
    std::unique_ptr<float[]> m_pValues;       // 1 per point: the contour value of a result build
    std::unique_ptr<std::uint8_t[]> m_pRGBA;  // 4 per point: the contour colour of a result build
    unsigned m_uProgram = 0;                  // of the view drawing it; 0 fixed function

    // Sizes the buffer for n points; false (and empty) when memory runs out.
    bool Allocate(int n);
};

// The legend of the shown quantity.
class CLegendSetting {
public:
    std::uint8_t m_clrBack[4] = {0, 0, 0, 255};  // blue, green, red, alpha
    std::uint8_t m_clrFrame[4] = {255, 255, 255, 255};
    std::uint8_t m_clrFont[4] = {255, 255, 255, 255};
    int m_nIntervals = 10;
    int m_iFontPoints = 90;  // tenths of a point
    std::vector<std::string> m_saLabels;
    std::uint8_t m_bShow = 1;
    float m_fAlpha = 0.8f;

    // n + 1 labels from min by steps of (max - min) / n, added up in double, printed "%.4g".
    void SetRange(double min, double max, int n);
};

// Stores a colour in the system's four-byte layout: blue, green, red, alpha.
inline void SetRgbQuad(std::uint8_t* quad, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::uint8_t alpha) {
    quad[0] = blue;
    quad[1] = green;
    quad[2] = red;
    quad[3] = alpha;
}

// The 40 default group colours, each blue, green, red, reserved; group i takes entry i mod 40.
extern const std::uint8_t st_aColors[40][4];

inline constexpr double kFloatMax = 3.4028234663852886e38;

// Display state of the document (values after construction).
struct CDisplayRecords {
    CPrimitiveBuffer m_oFacePrims;
    CPrimitiveBuffer m_oFramePrims;
    CPrimitiveBuffer m_oBarPrims;
    CPrimitiveBuffer m_oSegPrims;
    CPrimitiveBuffer m_oCutPrims;
    CPrimitiveBuffer m_oDrawLinePrims;
    CPrimitiveBuffer m_oDrawPolygonPrims;
    CPrimitiveBuffer m_oDrawPointPrims;
    CPointSpriteBuffer m_oParticlePrims;
    CLegendSetting m_oLegend;

    std::unique_ptr<CDrawLineSet> m_pDrawLines = std::make_unique<CDrawLineSet>();
    std::unique_ptr<CDrawPolygonSet> m_pDrawPolygons = std::make_unique<CDrawPolygonSet>();
    std::unique_ptr<CDrawPointSet> m_pDrawPoints = std::make_unique<CDrawPointSet>();
    bool m_bAutoZoom = true;

    // Group colours, 4 bytes per group: blue, green, red, alpha.
    std::vector<std::uint8_t> m_pGroupColors;

    int m_iTransparency = 0;
    int m_iModelColorMode = 0;
    std::uint32_t m_crModelColor = 0xC0C0C0;
    int m_iFrameColorMode = 1;
    std::uint32_t m_crFrameColor = 0xFFFFFF;
    bool m_bShowSelection = true;
    std::uint8_t m_bShowFractures = 0;
    bool m_bUsedOnly = true;
    int m_iColorMap = 1;  // 0 to 4, 5 none
    double m_dLastDispScale = 0;
    bool m_bUserRange = false;
    bool m_bFixRange = false;

    double m_vModelMin[3] = {kFloatMax, kFloatMax, kFloatMax};
    double m_vModelMax[3] = {-kFloatMax, -kFloatMax, -kFloatMax};
    double m_vModelCentre[3] = {0, 0, 0};
    double m_vSceneMin[3] = {kFloatMax, kFloatMax, kFloatMax};
    double m_vSceneMax[3] = {-kFloatMax, -kFloatMax, -kFloatMax};

    std::string m_strTitle;  // the title line of the model view
    // Name of the component a result build last drew: named in the title of a step without it.
    std::string m_strShownItemName;
};

// The display part of a document: builders and views, supplied by the display library and set by
// the shell. Every call runs on the GUI thread (the console's main thread).
class IDocDisplayPart {
public:
    virtual ~IDocDisplayPart() = default;
    virtual void OnModelChanged() = 0;
    virtual void GenResultPrims(bool fromFile) = 0;
    virtual void GenDrawLines() = 0;
    virtual void RedrawModel() = 0;
    virtual void FitView() = 0;
    virtual void UpdateAllViews(int hint) = 0;
    // The model primitives (with the result stream's shown step when one is open).
    virtual void GenPrim(bool regenerate) { (void)regenerate; }
};
