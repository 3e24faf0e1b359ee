// The model document stream read back by our reader: save, open and save again give the same
// bytes; damaged documents are refused and leave the open document as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "runtime/document/korvan_doc.h"
#include "runtime/model/model.h"

namespace {

using namespace DemV;

// Allocates a T, writes the node indices into slots 0, 1, 2 and so on, and puts the raw pointer
// into the model's element list. The result lets a caller set further fields. The number of
// indices is not compared with the shape here, so a caller passes as many as T has nodes.
template <class T>
T* AddElem(ZOzi& model, std::initializer_list<unsigned> nodes, int group) {
    auto* e = new T;
    unsigned k = 0;
    for (unsigned n : nodes) e->GetNode(static_cast<int>(k++)) = n;
    e->m_iGroup = group;
    model.m_aElems.push_back(e);
    return e;
}

CSelections Sel(CSelections::ESelType type, std::initializer_list<CNodePos> entries) {
    CSelections sel(type);
    for (const CNodePos& p : entries) sel.push_back(p);
    return sel;
}

CCondition Condition(const char* name, std::uint8_t kindB) {
    CCondition c;
    c.m_strName = name;
    c.m_oSel = Sel(CSelections::SEL_NODES, {{0, 1}, {1, 2}});
    c.m_dVec[2] = -9.81;
    c.m_bFlagA = 1;
    c.m_cKindB = kindB;
    if (kindB == 1) c.m_aExtra = {1, 2, 3, 4};
    c.m_aStages = {1, 3};
    c.m_cTimeKind = 2;
    c.m_dParam[4] = 0.5;
    c.m_aTable = {{0, 0}, {1, 2.5}};
    c.m_strFunc = "ramp";
    return c;
}

// A document with blocks of every class, interfaces, stages, groups, tags and a work area.
void FillDocument(CKorvanDoc& doc) {
    ZOzi& m = doc.m_dem;
    // Nodes 0 to 13, so 14 is the first index out of range, which the damage test uses. The
    // coordinates are multiples of 0.25 that a double holds exactly, such as z = 42.25 for node
    // 13, so the round trip can compare them with EXPECT_EQ.
    for (int i = 0; i < 14; ++i) m.m_aNodes.push_back({0.5 * i, 1.0 - i, i * i * 0.25});
    AddElem<CElemHex8>(m, {0, 1, 2, 3, 4, 5, 6, 7}, 0);
    AddElem<CElemTet4>(m, {4, 5, 6, 8}, 1)->m_bLive = 0;
    AddElem<CElemWedge6>(m, {0, 1, 2, 8, 9, 10}, 1);
    AddElem<CElemTri3>(m, {10, 11, 12}, 0);
    AddElem<CElemQuad4>(m, {9, 10, 11, 12}, 1);
    AddElem<CElemBar2>(m, {12, 13}, 0);
    AddElem<CElemSeg2>(m, {11, 13}, 0);
    auto* p3 = new CElemPar3;
    for (int i = 0; i < 3; ++i) {
        p3->m_nNode[i] = static_cast<unsigned>(i + 3);
        p3->m_dRadius[i] = 0.1 * (i + 1);
        p3->m_iNodeGrp[i] = i;
    }
    m.m_aElems.push_back(p3);
    auto* pn = new CElemParN(5);
    for (int i = 0; i < 5; ++i) {
        pn->m_nNode[i] = static_cast<unsigned>(i + 8);
        pn->m_dRadius[i] = 0.05 * (i + 1);
        pn->m_iNodeGrp[i] = 1;
    }
    m.m_aElems.push_back(pn);

    for (int g = 0; g < 2; ++g) {
        CGroupSet group;
        group.m_strName = std::to_string(g + 1);
        group.m_iId = g + 1;
        group.m_iMat = g;
        group.m_bShow = static_cast<std::uint8_t>(g);
        group.m_oSel = Sel(CSelections::SEL_ELEMS, {{static_cast<std::uint32_t>(g), -1}});
        m.m_aGroups.push_back(group);
        CMaterialInfo info;
        info.m_strName = "mat " + group.m_strName;
        info.m_bCustomColor = static_cast<std::uint8_t>(g);
        info.m_dwColor = 0x123456;
        info.m_wOpacity = 12750;
        m.m_aMatInfo.push_back(info);
        CBulkMaterial bulk;
        bulk.m_dE = 1e9 * (g + 1);
        bulk.m_iStrengthModel = g;
        bulk.m_bDamping = static_cast<std::uint8_t>(1 - g);
        bulk.m_dDampK = 0.01;
        bulk.m_dDampM = 0.02;
        bulk.m_dExtraValue = 7;
        m.m_aMats.push_back(bulk);
    }

    // withPairs in the damage test finds this record by its bytes from m_nElem1 to m_nPairs, so a
    // change to these numbers needs the same change in its search string.
    auto* contact = new CSimpleContact;
    contact->m_nElem1 = 0;
    contact->m_nFace1 = 1;
    contact->m_nElem2 = 1;
    contact->m_nFace2 = 0;
    contact->m_nPairs = 3;
    contact->m_aPair[0][0] = 4;
    contact->m_aPair[0][1] = 0;
    contact->m_aPair[2][1] = 2;
    m.m_aContacts.push_back(contact);
    CContactMaterial cm;
    cm.m_iContact = 0;
    cm.m_dValue2 = 3.5;
    m.m_aContMats.push_back(cm);
    CNodeGroup ng;
    ng.push_back({0, 4});
    ng.push_back({1, 0});
    m.m_aNodeGroups.push_back(ng);
    CSpringForceGroup sf;
    sf.m_oPos = {0, 4};
    sf.m_nItems = 2;
    sf.m_aItem[1] = {0, 2, 1};
    m.m_aSprFGroups.push_back(sf);
    m.m_nMaxCloneGroup = 1;

    m.m_oConds.m_oHead = Condition("head", 0);
    CAxisCondition axis;
    axis.m_strName = "fix";
    axis.m_bAxis[2] = 1;
    axis.m_dScalar = 2;
    axis.m_aTable = {{0.5, 1}};
    m.m_oConds.m_aAxisConds.push_back(axis);
    m.m_oConds.m_aNodeConds.push_back(Condition("node", 0));
    m.m_oConds.m_aVecConds.push_back(Condition("vec", 1));
    m.m_oConds.m_aKeptConds.push_back(Condition("kept", 0));
    CSelCondition selCond;
    selCond.m_strName = "sel";
    selCond.m_cKind = 2;
    selCond.m_aStages = {2};
    m.m_oConds.m_aSelConds.push_back(selCond);
    CSwitchCondition sw;
    sw.m_cKind = 1;
    sw.m_nValue = -3;
    sw.m_oSel = Sel(CSelections::SEL_FACES, {{2, 3}});
    m.m_oConds.m_aSwitchConds.push_back(sw);

    for (int s = 0; s < 2; ++s) {
        CCalcCtrl ctrl;
        ctrl.m_cKind = static_cast<std::uint8_t>(s);
        ctrl.m_nMaxSteps = 500u + s;
        ctrl.m_aReserved[15] = 9;
        CStatumStressData strata;
        strata.m_aStrata.push_back({});
        strata.m_aStrata[0][13] = -1e5;
        strata.m_cAxis = -3;
        doc.AddStage(s ? "excavate" : "initial", ctrl, strata);
    }
    // Taken once both stages are in place, because a reference into a growing list may dangle
    // after the next insertion.
    CCalcStage& stage = m.m_aStages[1];
    stage.m_aInits.push_back(std::make_unique<CInitSingleVar>(1, 2, 3, 4, 5, 6, 7, 8, 9));
    stage.m_aInits.push_back(std::make_unique<CInitNodeVars>());
    auto sel = std::make_unique<CInitSelVars>();
    sel->m_aEntries.resize(2);
    sel->m_aEntries[1].m_dVec[2][1] = 4;
    sel->m_aEntries[1].m_oPos = {2, 3};
    stage.m_aInits.push_back(std::move(sel));
    stage.m_oConds.m_oHead = Condition("stage head", 1);
    stage.m_aIdx = {1, 0};
    stage.m_aMatIdx = {1};
    stage.m_aMats.resize(1);
    stage.m_aIdxFlag = {1, 0};
    stage.m_aIdxData = {CStageData{0.5, 0, 0, 1}, CStageData{}};
    stage.m_aMatFlag = {1};
    stage.m_aMatData = {CStageData{1, 2, 3, 4}};
    stage.m_aSeqA = {5, 6};
    stage.m_aSeqB = {7};

    m.AddTag("General");
    m.SetTag("cable");
    m.m_aElems[5]->m_iTag = 1;

    m.FindIdenticalNodes(*m.m_pAux);
    m.FindIdenticalFacesByGrp(*m.m_pAux);
    m.m_pAux->m_cSection = 1;
    m.m_pAux->m_ptSection[0] = 0.25;
    m.m_pAux->m_aSectionAngle[0] = 30;
    m.m_pAux->m_aSectionAngle[1] = 45;

    doc.AddInterMaterial("joint", 0, 1, m.m_aMats[1]);
    CKorvanDoc::CContactSet set;
    set.m_strName = "faces";
    set.m_cKind = 3;
    set.m_aFaces = {0, 2};
    doc.m_aContactSets.push_back(set);
    doc.m_bContactsPending = true;
    doc.m_oDisp.m_dDispScale = 25;
    doc.m_oDisp.m_dParticleScale = 0.5;
    doc.m_oDisp.m_nShownStep = 4;
    doc.m_iTransparency = 8;
    doc.m_iColorMode = 1;
    doc.m_bShowFractures = true;
    doc.m_strDocNote = "note";
}

std::string Save(CKorvanDoc& doc) {
    std::ostringstream out;
    doc.SaveDoc(out);
    return out.str();
}

int Load(CKorvanDoc& doc, const std::string& bytes) {
    std::istringstream in(bytes);
    return doc.LoadDoc(in);
}

// Quiet message boxes that remember their last text.
struct QuietDoc : CKorvanDoc {
    std::string m_strLast;
    int m_nMessages = 0;
    QuietDoc() {
        // The lambda holds the address of this object, so a QuietDoc has to stay where it was
        // built; the tests create it as a local and pass it by reference.
        m_fnMessageBox = [this](const std::string& text, const std::string&, int) {
            m_strLast = text;
            ++m_nMessages;
            return 0;
        };
    }
};

// Overwrites four bytes with v, lowest byte first, so 5 becomes 05 00 00 00. The cast to unsigned
// keeps the shift well defined for a negative v. The string must already hold at + 4 bytes.
void PutI32(std::string& bytes, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

}  // namespace

// Equal bytes show that the writer puts out again what the reader took in, but a mistake made
// alike by both would pass. The checks on single members that follow close this gap for a choice
// of fields.
TEST(ModelDocument, SaveOpenSaveGivesTheSameBytes) {
    QuietDoc first;
    FillDocument(first);
    const std::string saved = Save(first);
    QuietDoc second;
    ASSERT_EQ(Load(second, saved), 0) << second.m_strLast;
    EXPECT_EQ(Save(second), saved);
    EXPECT_EQ(second.m_nMessages, 0);

    const ZOzi& m = second.m_dem;
    ASSERT_EQ(m.m_aElems.size(), 9u);
    EXPECT_EQ(m.m_aElems[6]->GetType(), -1);
    EXPECT_EQ(static_cast<CElem*>(m.m_aElems[1])->m_bLive, 0);
    auto* pn = static_cast<CElemParN*>(m.m_aElems[8]);
    EXPECT_EQ(pn->GetNodeCount(), 5u);
    EXPECT_DOUBLE_EQ(pn->m_dRadius[4], 0.25);
    EXPECT_EQ(pn->m_nNode[4], 12u);
    EXPECT_EQ(m.m_aGroups[1].m_strName, "2");
    EXPECT_EQ(m.m_aNodes[13].z, 13 * 13 * 0.25);
    EXPECT_EQ(m.m_aStages.size(), 2u);
    EXPECT_EQ(m.m_aStages[1].m_aInits.size(), 3u);
    EXPECT_EQ(m.m_oConds.m_aVecConds[0].m_aExtra.size(), 4u);
    EXPECT_EQ(second.m_astrStages[1], "excavate");
    EXPECT_EQ(second.m_aContactSets[0].m_aFaces[1], 2u);
    EXPECT_TRUE(second.m_bContactsPending);
    EXPECT_EQ(second.m_oDisp.m_dParticleScale, 0.5);
    EXPECT_EQ(second.m_iTransparency, 8);
    EXPECT_EQ(m.GetTagIndex("cable"), 1);
    // A static member, so there is one value for all documents in the process, first included.
    EXPECT_EQ(CVirtualElem::m_iDefaultTag, 1);
    // The section normal follows from the stored angles.
    const double a = 30 * M_PI / 180, b = 45 * M_PI / 180;
    // FillDocument sets the angles, 30 and 45 degrees, but not the normal, so it has to be worked
    // out during the load: about (0.354, -0.707, 0.612).
    EXPECT_NEAR(m.m_pAux->m_vSectionNormal[0], std::sin(a) * std::cos(b), 1e-15);
    EXPECT_NEAR(m.m_pAux->m_vSectionNormal[1], -std::sin(b), 1e-15);
    EXPECT_NEAR(m.m_pAux->m_vSectionNormal[2], std::cos(a) * std::cos(b), 1e-15);
    EXPECT_EQ(m.m_pAux->m_aElemCut.size(), first.m_dem.m_pAux->m_aHiddenFace.size());
}

TEST(ModelDocument, RecordSizesAreThoseOfTheFormat) {
    ZOzi bare;
    std::ostringstream block;
    bare.WriteStaticData(block);
    // 45 bytes for a model to which nothing was added, and 60 below for a default material. A
    // field that is added, dropped or given another width changes a total and fails here; two
    // fields of equal width that change places do not.
    EXPECT_EQ(block.str().size(), 1u + 16 + 1 + 8 + 1 + 1 + 16 + 1);
    std::ostringstream material;
    CBulkMaterial().Write(material);
    EXPECT_EQ(material.str().size(), 48u + 1 + 1 + 1 + 8 + 1);
}

// Splices two streams: the one with a stage up to its first continuation byte, a 0 in place of
// that byte, then the rest of the model from the stream without a stage. The reader so meets a
// stage record that ends early.
TEST(ModelDocument, StageEndingAtItsFirstContinuationKeepsDefaults) {
    QuietDoc withStage, without;
    CCalcCtrl ctrl;
    // 77 is 0x4d, which with seven zero bytes after it forms the little-endian field that the
    // search for start looks for.
    ctrl.m_nMaxSteps = 77;
    withStage.AddStage("only", ctrl, CStatumStressData{});
    withStage.m_astrStages.clear();  // the two documents differ in the model only
    CCalcStage& stage = withStage.m_dem.m_aStages[0];
    stage.m_aIdx = {5, 6};
    stage.m_aMatIdx = {3};
    stage.m_aMats.resize(1);
    stage.m_oStrata.m_cAxis = 1;
    stage.m_aSeqA = {8};
    const std::string a = Save(withStage);
    const std::string b = Save(without);
    // The stage record starts 15 bytes before its max-steps field; in the stream without the
    // stage the rest of the model begins there. The stage's first continuation byte follows its
    // index list.
    const std::size_t start = a.find(std::string("\x4d\0\0\0\0\0\0\0", 8)) - 15;
    // The index list is stored as its count 2 and then 5 and 6, four bytes each. Adding 12 steps
    // over them to the byte that tells whether the stage record goes on.
    const std::size_t cont = a.find(std::string("\x02\0\0\0\x05\0\0\0\x06\0\0\0", 12)) + 12;
    ASSERT_EQ(a[cont], 1);
    // The four bytes before start hold the number of stages, 1 in a and 0 in b, so the comparison
    // ends ahead of them. Equal bytes up to there mean that start marks the same place in both
    // streams, which the splice relies on.
    ASSERT_EQ(a.substr(0, start - 4), b.substr(0, start - 4));
    QuietDoc doc;
    ASSERT_EQ(Load(doc, a.substr(0, cont) + '\0' + b.substr(start)), 0) << doc.m_strLast;
    ASSERT_EQ(doc.m_dem.m_aStages.size(), 1u);
    const CCalcStage& read = doc.m_dem.m_aStages[0];
    EXPECT_EQ(read.m_oCtrl.m_nMaxSteps, 77u);
    EXPECT_EQ(read.m_aIdx, (std::vector<std::int32_t>{5, 6}));
    // From here on the fields lie behind the continuation byte. The source had m_aMatIdx, m_aMats
    // and m_aSeqA filled and m_cAxis at 1, so the empty lists and the 3 are defaults and not
    // values from the stream.
    EXPECT_TRUE(read.m_aMatIdx.empty());
    EXPECT_TRUE(read.m_aMats.empty());
    EXPECT_TRUE(read.m_aSeqA.empty());
    EXPECT_EQ(read.m_oStrata.m_cAxis, 3);
    EXPECT_TRUE(read.m_aIdxFlag.empty());
}

TEST(ModelDocument, VersionsAndMarkersOfTheDocumentStream) {
    QuietDoc source;
    FillDocument(source);
    source.m_iRunFlags.store(tovrix::RUNFLAG_BREAK);
    source.m_oDisp.m_iShowMode = 1;
    const std::string saved = Save(source);

    // The stream opens with two 32-bit words, the version at byte 0 and a reserved word at byte 4.
    // Versions 0 and 1 are recognised as wrong versions and give 1; version 3, and version 2 with
    // a reserved word of 5, give 402 as no known format.
    struct Case {
        const char* what;
        std::int32_t version, reserved;
        int result;
        const char* message;
    } cases[] = {
        {"version 1", 1, 0, 1, "The file format is of a wrong version and is not supported."},
        {"version 0", 0, 0, 1, "The file format is of a wrong version and is not supported."},
        {"version 3", 3, 0, 402, "Unidentified file format."},
        {"reserved not 0", 2, 5, 402, "Unidentified file format."},
    };
    for (const Case& c : cases) {
        std::string bytes = saved;
        PutI32(bytes, 0, c.version);
        PutI32(bytes, 4, c.reserved);
        QuietDoc doc;
        EXPECT_EQ(Load(doc, bytes), c.result) << c.what;
        EXPECT_EQ(doc.m_strLast, c.message) << c.what;
        EXPECT_TRUE(doc.m_dem.m_aElems.empty()) << c.what;
    }
    QuietDoc empty;
    EXPECT_EQ(Load(empty, std::string("\x02\0", 2)), 1);

    QuietDoc doc;
    ASSERT_EQ(Load(doc, saved), 0);
    EXPECT_EQ(doc.m_iRunFlags.load(), 0) << "the run-control word comes back as 0";
    EXPECT_EQ(doc.m_oDisp.m_iShowMode, 0) << "no result stream is open: the model is shown";

    // The tail marker 0 keeps the open document's particle scale.
    std::string noTail = saved.substr(0, saved.size() - 10) + '\0';
    QuietDoc scaled;
    // Differs from the 0.5 that the source was filled with, so a scale taken from the stream would
    // show.
    scaled.m_oDisp.m_dParticleScale = 3;
    ASSERT_EQ(Load(scaled, noTail), 0);
    EXPECT_EQ(scaled.m_oDisp.m_dParticleScale, 3);
}

TEST(ModelDocument, LegacyContactMarkerGivesOneFullDiscreteSet) {
    QuietDoc source;
    const std::string saved = Save(source);
    // The settings take 4 x 5 + 3 + 4 x 8 + 8 + 8 + 4 + 48 + 48 + 1 = 176 bytes with an empty
    // note; then come the legacy marker, two empty counts and the contact marker.
    const std::size_t records = 176;
    // These two checks pin the offsets before anything is cut: if the settings change their
    // length, the test stops here and not at a load error that is hard to trace.
    ASSERT_EQ(saved[records], 0);
    ASSERT_EQ(saved[records + 9], 1);
    // Builds the legacy form: marker 1, the two four-byte counts as they were, contact marker 0,
    // then the rest. The last offset skips the old contact marker, its four-byte count and one
    // byte more, which do not belong after a contact marker of 0.
    std::string legacy = saved.substr(0, records) + '\x01' + saved.substr(records + 1, 8) + '\0' +
                         saved.substr(records + 9 + 1 + 4 + 1);
    QuietDoc doc;
    ASSERT_EQ(Load(doc, legacy), 0) << doc.m_strLast;
    ASSERT_EQ(doc.m_aContactSets.size(), 1u);
    EXPECT_EQ(doc.m_aContactSets[0].m_strName, "Full-discrete");
    EXPECT_EQ(doc.m_aContactSets[0].m_cKind, 0);
    EXPECT_EQ(doc.m_aContactSets[0].m_iGroupA, 0);
    EXPECT_FALSE(doc.m_bContactsPending);
}

// Damage at a known place: the reader refuses with its message and the open model stays.
TEST(ModelDocument, DamagedModelRecordsAreRefusedAndTheOpenDocumentStays) {
    QuietDoc source;
    FillDocument(source);
    const std::string saved = Save(source);
    QuietDoc open;
    FillDocument(open);
    // FillDocument gives this node x = 0, so source and open now differ. Without that, a refused
    // load that had already replaced the model with source's data could go unnoticed.
    open.m_dem.m_aNodes[0].x = 42;
    const std::string before = Save(open);

    auto withElemNode = [&](std::uint32_t node) {
        // The first element record: type byte 0, group, live byte, then its first node index 0.
        ZOzi& m = source.m_dem;
        const unsigned keep = m.m_aElems[0]->GetNode()[0];
        m.m_aElems[0]->GetNode()[0] = node;
        const std::string bytes = Save(source);
        m.m_aElems[0]->GetNode()[0] = keep;
        return bytes;
    };
    auto withPairs = [&](std::uint8_t pairs) {
        // The pattern is the contact from FillDocument: m_nElem1 0 in four bytes, m_nFace1 1,
        // m_nElem2 1 in four bytes, m_nFace2 0, one more zero byte, and then the pair count 3 at
        // offset 11.
        const std::size_t at =
            saved.find(std::string("\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x03", 12));
        std::string bytes = saved;
        if (at != std::string::npos) bytes[at + 11] = static_cast<char>(pairs);
        return bytes;
    };
    // Node 14 is one past the last. 2^31 is negative as a signed 32-bit number, so a check that
    // only compared a signed index with the node count would let it through.
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"element node beyond the nodes", withElemNode(14), 101},
        {"element node 2^31", withElemNode(0x80000000u), 101},
        {"contact with five pairs", withPairs(5), 101},
        {"cut in the middle", saved.substr(0, saved.size() / 2), 101},
        {"cut before the tail", saved.substr(0, saved.size() - 10), 403},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.bytes, saved) << c.what;
        EXPECT_NE(Load(open, c.bytes), 0) << c.what;
        EXPECT_EQ(Save(open), before) << c.what << ": the open document changed";
    }

    // An element kind nobody knows: "a different product".
    std::string foreign = saved;
    // The pattern is the element count 9 followed by the start of the first record: type byte 0,
    // group 0 in four bytes and live byte 1. The type byte is therefore at hex + 4.
    const std::size_t hex = saved.find(std::string("\x09\0\0\0\x00\x00\x00\x00\x00\x01", 10));
    ASSERT_NE(hex, std::string::npos);
    foreign[hex + 4] = 30;
    EXPECT_EQ(Load(open, foreign), 1);
    EXPECT_EQ(open.m_strLast, "The file format is of a different product.");
    EXPECT_EQ(Save(open), before);
}

// Any one damaged byte: refused with the document unchanged, or read to a model that saves and
// reads back unchanged. Never a crash (run in the sanitizer build too).
TEST(ModelDocument, AnyOneDamagedByteIsRefusedOrReadConsistently) {
    QuietDoc source;
    FillDocument(source);
    const std::string saved = Save(source);
    QuietDoc open;
    const std::string before = Save(open);
    const std::size_t positions = 200;
    int refused = 0, read = 0;
    for (std::size_t k = 0; k < positions; ++k) {
        // Spreads the positions evenly from the first byte, at k = 0, to the last, at k = 199. In
        // a longer stream the bytes between two positions are not tried.
        const std::size_t at = k * (saved.size() - 1) / (positions - 1);
        for (unsigned char value : {0x00, 0xFF, 0x7F}) {
            std::string bytes = saved;
            // The extra 0x01 turns the masks into 0x01, 0xFE and 0x7E. None of them is 0, so the
            // byte really changes each time.
            bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ value ^ 0x01);
            if (Load(open, bytes) == 0) {
                // Flags and modes are stored normalised: a second round trip changes nothing.
                ++read;
                const std::string once = Save(open);
                ASSERT_EQ(Load(open, once), 0) << "byte " << at;
                EXPECT_EQ(Save(open), once) << "byte " << at;
                // Puts the empty document back, because the refused branch compares with before in
                // later rounds.
                ASSERT_EQ(Load(open, before), 0);
            } else {
                ++refused;
                EXPECT_EQ(Save(open), before) << "byte " << at;
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}
