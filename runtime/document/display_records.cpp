/*
 * Sizes, trims and releases the arrays behind the primitive and point buffers, derives flat
 * normals and formats the legend labels. A primitive buffer is first allocated, then filled by the
 * caller through its public pointers, then optionally truncated and given normals. The counts set
 * on allocation drive the later steps, so they must agree with the arrays. Running out of memory
 * is reported by the return value, not by an exception, and leaves no half-built buffer.
 */
#include "runtime/document/display_records.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

// Runs at the start of Allocate, on its failure path and in the destructor. Nulling the pointers
// makes a repeated call harmless, since delete[] accepts null.
void CPrimitiveBuffer::Free() {
    delete[] m_pVertices;
    delete[] m_pNormals;
    delete[] m_pColors;
    delete[] m_pTexCoords;
    m_pVertices = m_pNormals = m_pTexCoords = nullptr;
    m_pColors = nullptr;
    m_nTexComps = 0;
    m_iValueSrc = -1;
    m_nColorBytes = m_nVertFloats = m_nVertCount = m_nVertPerPrim = m_nPrimCount = 0;
}

// The new arrays are not initialised, so their contents are undefined until the caller fills them.
// A count of zero or less returns 0 with the buffer empty.
int CPrimitiveBuffer::Allocate(int nPrims, int nType, int nTexComps, int nExtra1, int nExtra2,
                               int nColorComps) {
    Free();
    if (nPrims <= 0) return 0;
    std::int64_t perPrim = 0;
    std::int64_t verts = 0;
    switch (nType) {
        case PRIM_POINTS:
            perPrim = 1;
            break;
        case PRIM_LINES:
            perPrim = 2;
            break;
        case PRIM_TRIANGLES:
            perPrim = 3;
            break;
        case PRIM_QUADS:
            perPrim = 4;
            break;
        case PRIM_POLYGON:
            // For a polygon nPrims is the number of its vertices: all of them form one primitive.
            perPrim = nPrims;
            break;
        default:
            perPrim = 0;
            break;
    }
    // The products are formed in 64 bits so that the limit test itself cannot overflow. 178956970
    // quads need 2147483640 floats and pass; one quad more needs 2147483652 and is refused.
    verts = nType == PRIM_POLYGON ? nPrims : perPrim * nPrims;
    // Counts are 32-bit; a size that does not fit is an allocation failure.
    if (verts * 3 > std::numeric_limits<std::int32_t>::max() ||
        verts * nColorComps > std::numeric_limits<std::int32_t>::max())
        return 1;
    const auto floats = static_cast<std::size_t>(verts * 3);
    const auto colorBytes = static_cast<std::size_t>(verts * nColorComps);
    m_pVertices = new (std::nothrow) float[floats];
    m_pNormals = m_pVertices ? new (std::nothrow) float[floats] : nullptr;
    // Each allocation is tried only if the ones before it succeeded. Colours and texture
    // coordinates that were not asked for stay null, which the test below does not count as
    // failure.
    if (m_pNormals && nColorComps) m_pColors = new (std::nothrow) std::uint8_t[colorBytes];
    if (m_pNormals && (m_pColors || !nColorComps) && nTexComps)
        m_pTexCoords = new (std::nothrow) float[static_cast<std::size_t>(verts)];
    if (!m_pVertices || !m_pNormals || (nColorComps && !m_pColors) || (nTexComps && !m_pTexCoords)) {
        Free();
        return 1;
    }
    m_nVertPerPrim = static_cast<std::int32_t>(perPrim);
    m_nVertCount = static_cast<std::int32_t>(verts);
    m_nVertFloats = static_cast<std::int32_t>(floats);
    m_nColorComps = nColorComps;
    m_nColorBytes = static_cast<std::int32_t>(colorBytes);
    m_nTexComps = static_cast<std::uint32_t>(nTexComps);
    m_nExtra1 = static_cast<std::uint32_t>(nExtra1);
    m_nExtra2 = static_cast<std::uint32_t>(nExtra2);
    m_nColorSets = 1;
    m_iColorSet = 0;
    m_nPrimType = static_cast<std::uint32_t>(nType);
    m_nFirst = 0;
    m_nPrimCount = nPrims;
    m_iValueSrc = 0;
    m_dValMin = m_dValMax = 0;
    return 0;
}

// Only the counts shrink; the arrays keep their size. Ten triangles cut to 4 leave 12 vertices and
// 36 floats. A polygon is left alone because its m_nPrimCount counts vertices.
void CPrimitiveBuffer::Truncate(int nPrims) {
    if (nPrims < 0) nPrims = 0;
    if (nPrims >= m_nPrimCount || m_nPrimType == PRIM_POLYGON) return;
    m_nPrimCount = nPrims;
    m_nVertCount = nPrims * m_nVertPerPrim;
    m_nVertFloats = 3 * m_nVertCount;
    m_nColorBytes = m_nVertCount * m_nColorComps;
}

namespace {

// The normal follows the right-hand rule for the order p0, p1, p2: (0,0,0), (1,0,0), (0,1,0) gives
// (0,0,1).
void TriangleNormal(const float* p0, const float* p1, const float* p2, float* n) {
    const float e1[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
    const float e2[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    n[0] = e1[1] * e2[2] - e1[2] * e2[1];
    n[1] = e1[2] * e2[0] - e1[0] * e2[2];
    n[2] = e1[0] * e2[1] - e1[1] * e2[0];
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Coincident or collinear points have no direction; their normal stays zero instead of being
    // divided by zero.
    if (len != 0) {
        n[0] /= len;
        n[1] /= len;
        n[2] /= len;
    }
}

}  // namespace

void CPrimitiveBuffer::ComputeFlatNormals() {
    const int k = m_nVertPerPrim;
    // This also stops a buffer with 0 vertices per primitive, for which the loop below would never
    // advance.
    if (k < 3 || !m_pVertices || !m_pNormals) return;  // points and lines carry no face normal
    // The step is one primitive in floats, 12 for quads, and the same offset serves vertices and
    // normals.
    for (std::int64_t b = 0; b + 3 * k <= m_nVertFloats; b += 3 * k) {
        float* n = m_pNormals + b;
        TriangleNormal(m_pVertices + b, m_pVertices + b + 3, m_pVertices + b + 6, n);
        for (int j = 1; j < k; ++j) {
            n[3 * j] = n[0];
            n[3 * j + 1] = n[1];
            n[3 * j + 2] = n[2];
        }
    }
}

bool CPointSpriteBuffer::Allocate(int n) {
    // The old arrays go before the new ones are requested, so both sets are never held together.
    m_nCount = 0;
    m_pPositions.reset();
    m_pSizes.reset();
    m_pRGB.reset();
    m_pValues.reset();
    m_pRGBA.reset();
    if (n < 0) n = 0;
    const auto count = static_cast<std::size_t>(n);
    m_pPositions.reset(new (std::nothrow) float[3 * count]);
    m_pSizes.reset(new (std::nothrow) float[count]);
    m_pRGB.reset(new (std::nothrow) std::uint8_t[3 * count]);
    m_pValues.reset(new (std::nothrow) float[count]);
    m_pRGBA.reset(new (std::nothrow) std::uint8_t[4 * count]);
    if (!m_pPositions || !m_pSizes || !m_pRGB || !m_pValues || !m_pRGBA) {
        Allocate(0);
        return false;
    }
    // The count is set last, once all five arrays exist, so it never exceeds what they hold.
    m_nCount = n;
    return true;
}

// The range -1 to 1 with n = 4 gives -1, -0.5, 0, 0.5, 1. With n = 0 the single label is max; a
// negative n leaves the list empty.
void CLegendSetting::SetRange(double min, double max, int n) {
    m_saLabels.clear();
    if (n < 0) return;
    const double step = n ? (max - min) / n : 0.0;
    char text[64];
    for (int i = 0; i <= n; ++i) {
        // Each label from the ends, not by adding the step up: the top label is the maximum, and
        // a level that is zero up to rounding reads 0 (not -1.084e-18).
        double v = i == n ? max : min + i * step;
        // The tolerance scales with the step, so very small ranges keep their levels. The two ends
        // are exempt and print as given.
        if (i != 0 && i != n && std::fabs(v) <= 1e-9 * std::fabs(step)) v = 0;
        std::snprintf(text, sizeof text, "%.4g", v);
        m_saLabels.emplace_back(text);
    }
}

// Forty distinct colours, blue, green, red, reserved.
const std::uint8_t st_aColors[40][4] = {
    {0, 0, 255, 0},     {0, 255, 0, 0},     {255, 0, 0, 0},     {0, 255, 255, 0},   {255, 0, 255, 0},
    {255, 255, 0, 0},   {0, 128, 255, 0},   {128, 0, 255, 0},   {0, 255, 128, 0},   {255, 128, 0, 0},
    {128, 255, 0, 0},   {255, 0, 128, 0},   {64, 64, 192, 0},   {64, 192, 64, 0},   {192, 64, 64, 0},
    {64, 192, 192, 0},  {192, 64, 192, 0},  {192, 192, 64, 0},  {0, 0, 160, 0},     {0, 160, 0, 0},
    {160, 0, 0, 0},     {0, 160, 160, 0},   {160, 0, 160, 0},   {160, 160, 0, 0},   {128, 192, 255, 0},
    {128, 255, 192, 0}, {255, 192, 128, 0}, {192, 128, 255, 0}, {255, 128, 192, 0}, {192, 255, 128, 0},
    {96, 96, 96, 0},    {160, 160, 160, 0}, {0, 64, 128, 0},    {0, 128, 64, 0},    {128, 64, 0, 0},
    {64, 0, 128, 0},    {64, 128, 0, 0},    {128, 0, 64, 0},    {32, 96, 224, 0},   {224, 96, 32, 0},
};
