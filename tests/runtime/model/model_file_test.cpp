// The model file of the separate calculation program, read back field by field by a reader of
// the test's own: header and format word, materials, nodes, elements, contacts and the stage
// section with its switches, strata and conditions.
#include "runtime/model/model_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "host_capture.h"
#include "runtime/model/model.h"

using namespace DemV;

namespace {

class Bytes {
public:
    explicit Bytes(std::string s) : m_s(std::move(s)) {}
    template <class T>
    T Get() {
        T v{};
        EXPECT_LE(m_at + sizeof(T), m_s.size());
        if (m_at + sizeof(T) <= m_s.size()) std::memcpy(&v, m_s.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return v;
    }
    std::string Text(std::size_t n) {
        const std::string t = m_s.substr(m_at, n);
        m_at += n;
        return t;
    }
    void Skip(std::size_t n) { m_at += n; }
    bool AtEnd() const { return m_at == m_s.size(); }

private:
    std::string m_s;
    std::size_t m_at = 0;
};

void OneTet(ZOzi& m) {
    m.m_aNodes.assign({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    auto* t = new CElemTet4;
    for (int i = 0; i < 4; ++i) t->GetNode(i) = static_cast<unsigned>(i);
    t->m_iGroup = 2;
    m.m_aElems.push_back(t);
}

}  // namespace

TEST(ModelFile, HeaderMaterialsNodesAndAPlainStage) {
    ZOzi m;
    OneTet(m);
    CBulkMaterial mat;
    mat.m_dE = 3.0;
    mat.m_dNu = 0.25;
    m.m_aMats.push_back(mat);
    m.AddStage(100, 1e-4, false);
    std::ostringstream out;
    ASSERT_EQ(m.OutputModelV(out, 2, false), 0);
    Bytes b(out.str());
    EXPECT_EQ(b.Text(4), "RARO");
    EXPECT_EQ(b.Text(8), "    1.00");
    EXPECT_EQ(b.Get<std::int32_t>(), 0);
    EXPECT_EQ(b.Get<std::int32_t>(), 0);
    EXPECT_EQ(b.Get<std::int32_t>(), 2);  // w = 2, d = 0
    EXPECT_EQ(b.Get<std::uint8_t>(), 0);  // no contacts
    EXPECT_EQ(b.Get<std::uint8_t>(), 0);  // no stage of kind 1
    b.Skip(2);
    EXPECT_EQ(b.Get<std::uint16_t>(), 1);  // one bulk material
    EXPECT_EQ(b.Get<std::uint16_t>(), 56);
    EXPECT_DOUBLE_EQ(b.Get<double>(), 3.0 / (3 * 0.5));  // K = E / (3 (1 - 2 nu))
    EXPECT_DOUBLE_EQ(b.Get<double>(), 3.0 / 2.5);        // G = E / (2 (1 + nu))
    b.Skip(5 * 8 + 1 + 1);                               // strengths, extra value, model, damping
    EXPECT_EQ(b.Get<std::uint16_t>(), 0);                // no interface material
    EXPECT_FLOAT_EQ(b.Get<float>(), 50.0f);              // the model parameter as a float
    EXPECT_EQ(b.Get<std::int32_t>(), 4);
    EXPECT_EQ(b.Get<std::int32_t>(), 1);
    b.Skip(3 * 8 * 3);
    EXPECT_EQ(b.Get<double>(), 0.0);
    EXPECT_EQ(b.Get<double>(), 0.0);
    EXPECT_EQ(b.Get<double>(), 1.0);       // node 3, 24 bytes whatever d says
    EXPECT_EQ(b.Get<std::uint8_t>(), 1);   // tetrahedron
    EXPECT_EQ(b.Get<std::uint8_t>(), 1);   // live
    EXPECT_EQ(b.Get<std::uint16_t>(), 2);  // group in w bytes
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(b.Get<std::uint32_t>(), i);
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);  // node groups
    EXPECT_EQ(b.Get<std::int32_t>(), 0);
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);  // contacts
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);  // contact materials
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);  // spring-force groups
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);  // switchable conditions
    EXPECT_EQ(b.Get<std::int32_t>(), 450495349);
    EXPECT_EQ(b.Get<std::uint32_t>(), 1u);  // one stage
    b.Skip(1);
    EXPECT_EQ(b.Get<std::uint16_t>() & 4, 0);  // no condition section
    b.Skip(4 + 5 * 8 + 1 + 8 + 1);
    EXPECT_EQ(b.Get<std::int32_t>(), 32721);
    EXPECT_EQ(b.Get<std::int32_t>(), 853849);
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);  // initial values
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);  // index list
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);  // material list
    EXPECT_TRUE(b.AtEnd());
}

TEST(ModelFile, StageDataBlocksAreThoseOfTheirOwnEntries) {
    ZOzi m;
    OneTet(m);
    m.AddStage(100, 1e-4, false);
    CCalcStage& st = m.m_aStages[0];
    st.m_aIdx = {7, 8};
    st.m_aIdxFlag = {0, 1};
    st.m_aIdxData = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    st.m_aMatIdx = {3, 4};
    st.m_aMats.resize(2);
    st.m_aMatFlag = {0, 1};
    st.m_aMatData = {{-1, -2, -3, -4}, {-5, -6, -7, -8}};
    std::ostringstream out;
    ASSERT_EQ(m.OutputModelV(out, 4, true), 0);
    const std::string s = out.str();
    const std::size_t mark = s.find(std::string("\x59\x07\x0d\x00", 4));  // 853849
    ASSERT_NE(mark, std::string::npos);
    Bytes b(s.substr(mark + 4));
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);  // initial values
    EXPECT_EQ(b.Get<std::uint32_t>(), 2u);
    EXPECT_EQ(b.Get<std::uint16_t>(), 7);
    EXPECT_EQ(b.Get<std::uint8_t>(), 0);  // no block for an unflagged entry
    EXPECT_EQ(b.Get<std::uint16_t>(), 8);
    EXPECT_EQ(b.Get<std::uint8_t>(), 1);
    for (double v : {5.0, 6.0, 7.0, 8.0}) EXPECT_EQ(b.Get<double>(), v);
    EXPECT_EQ(b.Get<std::uint32_t>(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(b.Get<std::uint16_t>(), 3 + i);
        EXPECT_EQ(b.Get<std::uint16_t>(), 48);
        b.Skip(6 * 8 + 1 + 1);  // elastic pair, strengths, model, damping
        EXPECT_EQ(b.Get<std::uint8_t>(), i);
    }
    for (double v : {-5.0, -6.0, -7.0, -8.0}) EXPECT_EQ(b.Get<double>(), v);
    EXPECT_TRUE(b.AtEnd());
}

TEST(ModelFile, ConditionsByStageStrataAndRefusals) {
    HostCapture host;
    ZOzi m;
    OneTet(m);
    m.AddStage(100, 1e-4, false);
    m.AddStage(100, 1e-4, false);
    CAxisCondition axis;
    axis.m_bAxis[0] = axis.m_bAxis[2] = 1;
    axis.m_aStages = {1, -1, 7};  // excluded from stage 1 only
    axis.m_oSel.push_back(CNodePos(0, 2));
    axis.m_cTimeKind = 1;
    m.m_oConds.m_aAxisConds.push_back(axis);
    CCondition node;
    node.m_oSel.push_back(CNodePos(0, 1));
    node.m_oSel.push_back(CNodePos(0, 1));  // the same node twice: multiplicity 2
    node.m_aStages = {0};
    m.m_oConds.m_aNodeConds.push_back(node);
    m.m_aStages[0].m_oStrata.m_cAxis = -3;
    m.m_aStages[0].m_oStrata.m_aStrata.push_back({10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    std::ostringstream out;
    ASSERT_EQ(m.OutputModelV(out, 4, true), 0);
    const std::string s = out.str();
    // Stage 0: stratum lower z -10, upper z 0, the stresses at A those of the lower bound.
    const std::size_t marks = s.find(std::string("\x59\x07\x0d\x00", 4));  // 853849
    ASSERT_NE(marks, std::string::npos);
    Bytes b(s.substr(marks + 4));
    EXPECT_EQ(b.Get<std::uint32_t>(), 1u);
    EXPECT_EQ(b.Get<std::uint8_t>(), 4);
    EXPECT_EQ(b.Get<std::uint32_t>(), 1u);
    double block[18];
    for (double& v : block) v = b.Get<double>();
    EXPECT_EQ(block[2], -10.0);
    EXPECT_EQ(block[5], 0.0);
    EXPECT_EQ(block[6], 1.0);
    EXPECT_EQ(block[12], 7.0);
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);
    EXPECT_EQ(b.Get<std::uint8_t>(), 0);  // no head vector
    EXPECT_EQ(b.Get<std::int32_t>(), 1);  // the axis condition is on in stage 0
    EXPECT_EQ(b.Get<std::uint8_t>(), 0);
    EXPECT_EQ(b.Get<std::uint8_t>(), 0);
    EXPECT_EQ(b.Get<std::uint8_t>(), 1);
    EXPECT_EQ(b.Get<std::uint8_t>(), 5);  // x + 4 z
    b.Skip(3 * 8 + 4);
    EXPECT_EQ(b.Get<std::uint32_t>(), 1u);
    EXPECT_EQ(b.Get<std::uint32_t>(), 0u);
    EXPECT_EQ(b.Get<std::uint8_t>(), 2);
    EXPECT_EQ(b.Get<std::uint8_t>(), 1);  // time kind 1
    EXPECT_EQ(b.Get<std::uint32_t>(), 3u);
    b.Skip(5 * 8);
    EXPECT_EQ(b.Get<double>(), 0.0);
    EXPECT_EQ(b.Get<std::int32_t>(), 0);  // the node condition is off in stage 0
    EXPECT_EQ(b.Get<std::int32_t>(), 0);
    EXPECT_EQ(b.Get<std::int32_t>(), 0);
    // Stage 1: its fixed fields, then the node condition with multiplicity 2 on both entries.
    b.Skip(1 + 2 + 4 + 5 * 8 + 1 + 8 + 1 + 4 + 4 + 4 + 4 + 4);
    EXPECT_EQ(b.Get<std::uint8_t>(), 0);
    EXPECT_EQ(b.Get<std::int32_t>(), 0);  // axis condition excluded
    EXPECT_EQ(b.Get<std::int32_t>(), 1);
    EXPECT_EQ(b.Get<std::uint8_t>(), 1);
    b.Skip(3 * 8);
    EXPECT_EQ(b.Get<std::uint32_t>(), 2u);
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(b.Get<std::uint32_t>(), 0u);
        EXPECT_EQ(b.Get<std::uint8_t>(), 1);
        EXPECT_EQ(b.Get<std::uint16_t>(), 2);
    }

    // A contact material without its contact: the message, result 1.
    ZOzi c;
    OneTet(c);
    c.m_aContMats.resize(2);
    std::ostringstream bad;
    EXPECT_EQ(c.OutputModelV(bad, 4, true), 1);
    EXPECT_EQ(HostCapture::Text(),
              "Error in contact material, contact index(-1) exceeds contact count(0).\r\n"
              "Error in contact material, contact index(-1) exceeds contact count(0).\r\n");
    // A stage index beyond 16 bits is refused instead of cut.
    m.m_aStages[1].m_aIdx = {70000};
    std::ostringstream cut;
    EXPECT_EQ(m.OutputModelV(cut, 4, true), 2);
    EXPECT_EQ(m.OutputModelV(cut, 8, true), 1);
}

namespace {

// A file of the older layout: width 2, one material (K 2, G 1), a tetrahedron on four nodes in
// group 3, a node group, a contact of the element with itself and a spring-force group.
std::string OlderLayout(std::uint8_t type = 1, std::uint32_t lastNode = 3, std::int32_t word = 2) {
    std::string b;
    auto put = [&](const auto& v) { b.append(reinterpret_cast<const char*>(&v), sizeof v); };
    b += "RARO    1.00";
    put(std::int32_t(0));
    put(std::int32_t(0));
    put(word);
    put(std::uint16_t(1));
    put(std::uint16_t(48));
    put(2.0);
    put(1.0);
    for (double v : {2500.0, 1e5, 30.0, 1e4}) put(v);
    put(std::int32_t(0));
    put(std::uint8_t(1));
    put(0.1);
    put(0.2);
    put(std::int32_t(4));
    put(std::int32_t(1));
    for (int i = 0; i < 4; ++i) {
        put(double(i));
        put(0.0);
        put(0.0);
    }
    put(type);
    put(std::uint16_t(3));
    for (std::uint32_t n : {0u, 1u, 2u, lastNode}) put(n);
    put(std::int32_t(1));  // node groups
    put(std::int32_t(2));
    put(std::uint8_t(2));
    for (std::uint8_t local : {0, 1}) {
        put(std::uint32_t(0));
        put(local);
        b.append(3, '\0');
    }
    put(std::int32_t(1));  // contacts
    put(std::uint32_t(0));
    put(std::uint32_t(0));
    put(std::uint8_t(1));
    put(std::uint8_t(2));
    put(std::uint8_t(3));
    put(std::int32_t(1));  // spring-force groups
    put(std::uint8_t(1));
    put(std::uint32_t(0));
    put(std::uint8_t(2));
    b.append(3, '\0');
    put(std::uint32_t(0));
    put(std::int32_t(-1));  // pair 0 on side 1
    b.append(4, '\0');
    put(std::int32_t(0));  // stages
    return b;
}

}  // namespace

TEST(ModelFile, OlderLayoutReadsAndDamageChangesNothing) {
    ZOzi m;
    {
        std::istringstream in(OlderLayout());
        ASSERT_EQ(InputModelV(m, in), 0);
    }
    ASSERT_EQ(m.m_aMats.size(), 1u);
    EXPECT_DOUBLE_EQ(m.m_aMats[0].m_dE, 9.0 * 2 * 1 / 7);  // E = 9KG / (3K + G)
    EXPECT_DOUBLE_EQ(m.m_aMats[0].m_dNu, 4.0 / 14);        // (3K - 2G) / (2 (3K + G))
    EXPECT_EQ(m.m_aMats[0].m_dDampM, 0.2);
    ASSERT_EQ(m.m_aElems.size(), 1u);
    EXPECT_EQ(m.m_aElems[0]->GetType(), 1);
    EXPECT_EQ(static_cast<CElem*>(m.m_aElems[0])->m_iGroup, 3);
    // The counts are those of the elements read (the Patran result header carries them).
    EXPECT_EQ(m.m_nElemNodes, 4);
    EXPECT_EQ(m.m_nMinElemNodes, 4);
    EXPECT_EQ(m.m_nMaxElemNodes, 4);
    EXPECT_EQ(m.m_aNodes[3].x, 3.0);
    ASSERT_EQ(m.m_aNodeGroups.size(), 1u);
    EXPECT_EQ(m.m_nMaxCloneGroup, 2);
    ASSERT_EQ(m.m_aContacts.size(), 1u);
    EXPECT_EQ(m.m_aContacts[0]->m_aPair[0][1], 3);
    ASSERT_EQ(m.m_aSprFGroups.size(), 1u);
    EXPECT_EQ(m.m_aSprFGroups[0].m_aItem[0].m_nSide, 1);
    EXPECT_EQ(m.m_aSprFGroups[0].m_aItem[0].m_nPair, 0);

    // Every cut, another element type, a node beyond the nodes and a count width of 8.
    const std::string good = OlderLayout();
    std::vector<std::string> bad = {OlderLayout(3), OlderLayout(1, 4), OlderLayout(1, 3, 6)};
    for (std::size_t n = 0; n < good.size(); ++n) bad.push_back(good.substr(0, n));
    for (const std::string& b : bad) {
        std::istringstream in(b);
        EXPECT_EQ(InputModelV(m, in), 101) << b.size();
        EXPECT_EQ(m.m_aElems.size(), 1u);
        EXPECT_EQ(m.m_aContacts.size(), 1u);
    }
}
