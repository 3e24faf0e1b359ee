// A result stream's shown step on the model's faces: the shown variable as texture coordinates
// over its range, the shape displaced by the display scale, byte variables signed, a stored
// range kept, and the contour drawn by the offscreen view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "runtime/display/offscreen_view.h"
#include "runtime/document/binary_io.h"
#include "tests/runtime/display/display_fixture.h"

using namespace displaytest;

namespace {

// Two unit hexahedra along x (nodes x 0, 1, 2). Variables: Ux, Uy, Uz and T per node (doubles),
// S one byte per element. Frame f: Ux = f, T = node x, S = 0xFF for element 0 and 1 for element 1.
// With contact states (one list per frame): clone flag 1, the states after the elements.
std::string Stream(DemV::ZOzi& model, int frames,
                   const std::vector<std::vector<std::uint8_t>>* states = nullptr) {
    const std::vector<std::pair<std::uint8_t, std::string>> vars = {
        {0, "fUx"}, {0, "fUy"}, {0, "fUz"}, {0, "fT"}, {1, "cS"}};
    const std::uint32_t perElem = 8, elemBytes = 4 * 8 * 8 + 1;
    const std::uint64_t elems = model.m_aElems.size();
    UniRst::bin::Writer w;
    std::uint64_t header = 8 + 8 + 16 + 4 + 8 + 4 + 4 + 4 + 20;
    for (const auto& v : vars) header += 3 + v.second.size();
    w.U64(header);
    w.U64(static_cast<std::uint64_t>(frames));
    w.Bytes("ZoziRslt", 8);
    w.Bytes("    1.03", 8);
    w.U32(8);
    w.U64(elems);
    w.U32(perElem);
    w.U32(static_cast<std::uint32_t>(vars.size()));
    w.U32(elemBytes);
    const std::size_t contacts = states ? states->front().size() : 0;
    w.U64(elems * (elemBytes + 4) + 24 + (states ? 16 + contacts : 0));
    w.U32(states ? 1 : 0);
    w.U64(contacts);
    for (const auto& [count, name] : vars) {
        w.U8(count);
        w.I16(static_cast<std::int16_t>(name.size()));
        w.Bytes(name.data(), name.size());
    }
    for (int f = 0; f < frames; ++f) {
        w.U32(0);
        w.U64(static_cast<std::uint64_t>(f) * 10);
        w.F64(f * 0.5);
        w.U32(0);
        for (std::uint64_t e = 0; e < elems; ++e) {
            DemV::CVirtualElem* elem = model.m_aElems[e];
            w.U32(8);
            for (int var = 0; var < 4; ++var)
                for (int k = 0; k < 8; ++k) {
                    const double x = model.m_aNodes[elem->GetNode(k)].x;
                    w.F64(var == 0 ? f : var == 3 ? x : 0.0);
                }
            w.U8(e == 0 ? 0xFF : 1);
        }
        if (states) {
            w.U64(0);
            w.U64(0);
            for (std::uint8_t b : (*states)[static_cast<std::size_t>(f)]) w.U8(b);
        }
    }
    std::FILE* file = std::tmpfile();
    w.Flush(file);
    std::string bytes(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

float Limit(double t) {
    return std::clamp(static_cast<float>(t), 0.00001f, 0.9999f);
}

class StreamDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        AddHexBlock(dd.model(), 2, 1, 1, [](int, int, int) { return 0; });
        m_path = (std::filesystem::temp_directory_path() /
                  ("tovrix_stream_" + std::to_string(::getpid()) + ".msr"))
                     .string();
        std::ofstream(m_path, std::ios::binary) << Stream(dd.model(), 2);
        dd.doc.m_fnMessageBox = [](const std::string& text, const std::string&, int) {
            ADD_FAILURE() << text;
            return 0;
        };
        ASSERT_EQ(dd.doc.ImportDynamicResult(m_path.c_str()), 0);
        dd.display.OnModelChanged();
        CDispDocState& s = dd.doc.DispState();
        s.m_iResultSource = 0;
        s.m_iShowMode = 1;
        s.m_iShownVar = 3;  // T
        s.m_nShownStep = 0;
    }
    void TearDown() override { std::filesystem::remove(m_path); }
    // Each face vertex's texture coordinate against the rule for its (undisplaced) position; a
    // negative rule skips the vertex.
    template <class Rule>
    void ExpectTexCoords(Rule rule, double shift = 0) {
        const CPrimitiveBuffer& f = dd.d().m_oFacePrims;
        ASSERT_GT(f.m_nVertCount, 0);
        ASSERT_NE(f.m_pTexCoords, nullptr);
        for (int v = 0; v < f.m_nVertCount; ++v) {
            const double x = f.m_pVertices[3 * v] - shift;
            if (rule(x) < 0) continue;
            EXPECT_NEAR(f.m_pTexCoords[v], rule(x), 1e-6) << "vertex " << v << " at x " << x;
        }
    }
    DisplayDoc dd;
    std::string m_path;
};

TEST_F(StreamDisplay, TheShownVariableBecomesTextureCoordinatesOverItsRange) {
    dd.doc.GenPrim(true);
    // T = x over 0 ... 2; face centres of the quadrilaterals carry the mean value.
    ExpectTexCoords([](double x) { return Limit(x / 2); });
    EXPECT_EQ(dd.d().m_oFacePrims.m_dValMin, 0);
    EXPECT_EQ(dd.d().m_oFacePrims.m_dValMax, 2);
    EXPECT_EQ(dd.d().m_strTitle, "T, Step: 0");
    EXPECT_EQ(dd.model().m_aMsrVarRanges[3].m_dShowMax, 2);
    // The model without contours: the range keeps its start, the extremes of 8-byte values.
    dd.doc.DispState().m_iShowMode = 0;
    dd.doc.GenPrim(true);
    EXPECT_EQ(dd.d().m_oFacePrims.m_dValMin, std::numeric_limits<double>::max());
    EXPECT_EQ(dd.d().m_oFacePrims.m_dValMax, -std::numeric_limits<double>::max());
}

TEST_F(StreamDisplay, TheDisplayScaleDisplacesTheFacesByTheStepsDisplacement) {
    dd.doc.DispState().m_nShownStep = 1;
    dd.doc.DispState().m_dDispScale = 2;
    dd.doc.GenPrim(false);
    // Ux = 1 at every node, times 2.
    ExpectTexCoords([](double x) { return Limit(x / 2); }, 2.0);
    const CPrimitiveBuffer& f = dd.d().m_oFacePrims;
    float lo = 1e9f, hi = -1e9f;
    for (int v = 0; v < f.m_nVertCount; ++v) {
        lo = std::min(lo, f.m_pVertices[3 * v]);
        hi = std::max(hi, f.m_pVertices[3 * v]);
    }
    EXPECT_FLOAT_EQ(lo, 2);
    EXPECT_FLOAT_EQ(hi, 4);
    // Back to scale 0: the undisplaced shape.
    dd.doc.DispState().m_dDispScale = 0;
    dd.doc.GenPrim(false);
    ExpectTexCoords([](double x) { return Limit(x / 2); });
}

TEST_F(StreamDisplay, AByteVariableIsSignedAndAStoredRangeIsKept) {
    dd.doc.DispState().m_iShownVar = 4;  // S: 0xFF is -1 on element 0, 1 on element 1
    dd.doc.GenPrim(true);
    ExpectTexCoords([](double x) { return x < 1 ? Limit(0) : x > 1 ? Limit(1) : -1.0; });
    EXPECT_EQ(dd.d().m_oFacePrims.m_dValMin, -1);
    // Without taking the step's range the stored one (-1 ... 3) applies.
    DemV::CColorRange& range = dd.model().m_aMsrVarRanges[4];
    range = {-1, 1, -1, 3, 0.25};
    dd.display.GenDynResultPrim(false, false);
    ExpectTexCoords([](double x) { return x < 1 ? Limit(0) : x > 1 ? Limit(0.5) : -1.0; });
    EXPECT_EQ(range.m_dShowMax, 3);
}

// Only the outer faces of the shown elements are built: the face the two share is not, each
// quadrilateral gives four triangles around its centre, and the wire frame its four edges.
TEST_F(StreamDisplay, OnlyTheOuterFacesOfShownElementsAreBuilt) {
    dd.display.GenDynResultPrim(true, true);
    const CPrimitiveBuffer& f = dd.d().m_oFacePrims;
    EXPECT_EQ(f.m_nPrimCount, 10 * 4);
    EXPECT_EQ(f.m_nVertCount, 10 * 4 * 3);
    for (int v = 0; v < f.m_nVertCount; ++v) {
        const float* p = f.m_pVertices + 3 * v;
        EXPECT_FALSE(p[0] == 1 && p[1] == 0.5f && p[2] == 0.5f) << "the shared face's centre, vertex " << v;
    }
    EXPECT_GE(dd.d().m_oFramePrims.m_nPrimCount, 10 * 4);
    // The group hidden: nothing is built.
    dd.model().m_aGroups[0].m_bShow = 0;
    dd.display.OnModelChanged();
    dd.display.GenDynResultPrim(true, true);
    EXPECT_EQ(dd.d().m_oFacePrims.m_nPrimCount, 0);
}

TEST_F(StreamDisplay, TheOffscreenViewDrawsTheContour) {
    COffscreenModelView view(dd.display);
    if (!view.Create(320, 240)) GTEST_SKIP() << "no EGL: " << view.GetLastError();
    dd.display.OnModelChanged();
    dd.doc.GenPrim(true);
    view.Render();
    const std::vector<unsigned char> rgb = view.ReadRgb();
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 320 + x) * 3;
        return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    // The block spans the part of the view left of the legend: near its left end (low T) and its
    // right end (high T) it is drawn in the colour map's two ends, and the legend box does not
    // cover it (background between the block and the box).
    const auto back = std::array<int, 3>{0, 0, 0};
    int end = 8;
    while (end + 1 < 320 && at(end + 1, 120) != back) ++end;
    ASSERT_LT(end, 300) << "the block reaches the legend";
    int gap = end + 1;
    while (gap < 320 && at(gap, 120) == back) ++gap;
    EXPECT_GT(gap, end + 1) << "no background between the block and the legend";
    const auto left = at(8, 120), right = at(end - 4, 120);
    EXPECT_NE(left, right);
    EXPECT_NE(left, back);
    EXPECT_NE(right, back);
    EXPECT_GT(left[2], left[0]) << "the low end of the map is blue";
    EXPECT_GT(right[0], right[2]) << "the high end of the map is red";
}

// Fractures of a stream with contact states: the faces of a broken contact between the two
// hexahedra (inner faces, never drawn otherwise) are drawn in the steps where its state is not 0,
// while their group is shown, also when only the section is shown.
TEST(StreamFractures, TheFacesOfABrokenContactShowInItsSteps) {
    DisplayDoc dd;
    AddHexBlock(dd.model(), 2, 1, 1, [](int, int, int) { return 0; });
    DemV::ZOzi& model = dd.model();
    // The face of each hexahedron that lies on x = 1.
    auto faceAtOne = [&](std::uint32_t e) {
        DemV::CVirtualElem* elem = model.m_aElems[e];
        for (unsigned f = 0; f < elem->GetFaceCount(); ++f) {
            const int* fn = elem->GetFaceNodes(static_cast<int>(f));
            bool all = true;
            for (unsigned k = 0; k < elem->GetFaceNodeCount(static_cast<int>(f)); ++k)
                all = all && model.m_aNodes[elem->GetNode(fn[k])].x == 1;
            if (all) return static_cast<std::uint8_t>(f);
        }
        return std::uint8_t(255);
    };
    auto* contact = new DemV::CSimpleContact;
    contact->m_nElem1 = 0;
    contact->m_nElem2 = 1;
    contact->m_nFace1 = faceAtOne(0);
    contact->m_nFace2 = faceAtOne(1);
    ASSERT_LT(contact->m_nFace1, 8);
    model.m_aContacts.push_back(contact);
    const std::vector<std::vector<std::uint8_t>> states = {{0}, {1}};
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tovrix_cracks_" + std::to_string(::getpid()) + ".msr"))
            .string();
    std::ofstream(path, std::ios::binary) << Stream(model, 2, &states);
    ASSERT_EQ(dd.doc.ImportDynamicResult(path.c_str()), 0);
    dd.display.OnModelChanged();
    CDispDocState& s = dd.doc.DispState();
    s.m_iResultSource = 0;
    s.m_iShowMode = 0;
    s.m_dDispScale = 0;
    dd.d().m_bShowFractures = 1;
    // Triangles with a vertex at the centre of the x = 1 face.
    auto atInnerFace = [&] {
        const CPrimitiveBuffer& f = dd.d().m_oFacePrims;
        int n = 0;
        for (int v = 0; v < f.m_nVertCount; ++v)
            if (f.m_pVertices[3 * v] == 1 && f.m_pVertices[3 * v + 1] == 0.5f &&
                f.m_pVertices[3 * v + 2] == 0.5f)
                ++n;
        return n;
    };
    struct Case {
        std::int64_t step;
        bool fractures, groupShown;
        std::uint8_t section;
        int centres;  // one fan of four triangles per side
    } cases[] = {
        {0, true, true, 0, 0},  {1, true, true, 0, 8}, {1, false, true, 0, 0},
        {1, true, false, 0, 0}, {1, true, true, 3, 8}, {0, true, true, 3, 0},
    };
    for (const Case& c : cases) {
        s.m_nShownStep = c.step;
        dd.d().m_bShowFractures = c.fractures ? 1 : 0;
        model.m_aGroups[0].m_bShow = c.groupShown ? 1 : 0;
        // A profile on the plane x = 0.5: no element face but the broken contact's.
        model.m_pAux->m_cSection = c.section;
        const double point[3] = {0.5, 0.5, 0.5}, normal[3] = {-1, 0, 0};
        std::copy(point, point + 3, model.m_pAux->m_ptSection);
        std::copy(normal, normal + 3, model.m_pAux->m_vSectionNormal);
        dd.doc.GenPrim(true);
        EXPECT_EQ(atInnerFace(), c.centres) << "step " << c.step << " fractures " << c.fractures << " shown "
                                            << c.groupShown << " section " << int(c.section);
    }
    std::filesystem::remove(path);
}

}  // namespace
