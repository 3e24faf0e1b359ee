// The binary result stream read back by the dynamic result reader: streams written by the
// exchange converter and by hand, their refusals, and the stage display of a shown step.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/document/binary_io.h"
#include "runtime/document/korvan_doc.h"

namespace {

using namespace DemV;

// Most tests below write exchange text or hand-built stream bytes into this folder, import them
// through a Doc and compare the result code, the kept messages and the values read back.
// ExchangeText goes through Gre2Msr first, while Stream lays out the binary form directly, so a
// single field can be made wrong. The folder name holds only the process id, so tests in one
// process use the same path one after another, and two live objects would share it. Tests declare
// it before their Doc, so the folder is removed after the document is destroyed.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        path = std::filesystem::temp_directory_path() / ("tovrix-dyn-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string File(const char* name) const { return (path / name).string(); }
};

// Binary mode keeps the "\r\n" of the exchange texts and the zero bytes of the streams as they
// are. An existing file is truncated, which lets the loops below reuse one name for case after
// case.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A document whose model holds a hexahedron (group 0) on nodes 0-7 and a tetrahedron (group 1)
// on nodes 4, 5, 6, 8; messages are kept.
struct Doc : CKorvanDoc {
    std::vector<std::string> m_astrMessages;
    Doc() {
        // The lambda holds this object's address, so a copied or moved Doc would still add its
        // messages to the source object.
        m_fnMessageBox = [this](const std::string& text, const std::string&, int) {
            m_astrMessages.push_back(text);
            return 0;
        };
        // The bottom face comes first and the top face (z = 1) is nodes 4 to 7. The tetrahedron
        // stands on three of those, with its tip at node 8, z = 2. The stage test's plane at 1.5
        // and the contact test's second hexahedron both rely on this order.
        const double corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (const auto& c : corner) m_dem.m_aNodes.push_back({c[0], c[1], c[2]});
        m_dem.m_aNodes.push_back({0.5, 0.5, 2});
        // The elements are held as raw pointers in m_aElems, so a test that takes one out has to
        // delete it itself.
        auto* hex = new CElemHex8;
        for (int i = 0; i < 8; ++i) hex->m_nNode[i] = static_cast<unsigned>(i);
        hex->m_iGroup = 0;
        auto* tet = new CElemTet4;
        const unsigned tetNodes[4] = {4, 5, 6, 8};
        std::copy(tetNodes, tetNodes + 4, tet->m_nNode);
        tet->m_iGroup = 1;
        m_dem.m_aElems.push_back(hex);
        m_dem.m_aElems.push_back(tet);
        // Both m_iGroup values index this array, so it needs at least two entries.
        m_dem.m_aGroups.resize(2);
    }
};

// Node value of variable v at node n in step s of the exchange texts below.
double NodeValue(int s, int v, int n) {
    // Step 2, variable 1, node 8 gives 200 + 10 + 8 + 0.5 = 218.5. With nine nodes no two
    // combinations give the same value, so a mixed-up step, variable or node shows. The half
    // survives the six decimals of std::to_string exactly, so the text loses nothing.
    return 100.0 * s + 10.0 * v + n + 0.5;
}

// The lines end in "\r\n" and the header always declares two variables. The node and step counts
// are written as given, so a caller can ask for a count that does not fit the model.
std::string ExchangeText(int nodes, int steps) {
    std::string t = "Qarn Result Exchange 1.0\r\nVar Number\r\n2\r\n\r\nNode Number\r\n" +
                    std::to_string(nodes) + "\r\nStep Number\r\n" + std::to_string(steps) +
                    "\r\nNodeID Ux Uy\r\n";
    for (int s = 0; s < steps; ++s) {
        t += "Time\r\n" + std::to_string(0.25 * (s + 1)) + "\r\n";
        // Node numbers in the text start at 1 and NodeValue counts from 0, hence n - 1: row 9
        // carries the values of node index 8.
        for (int n = 1; n <= nodes; ++n)
            t += std::to_string(n) + " " + std::to_string(NodeValue(s, 0, n - 1)) + " " +
                 std::to_string(NodeValue(s, 1, n - 1)) + "\r\n";
    }
    return t;
}

// A stream header of our own for the reader's refusals.
struct StreamLayout {
    // Stream copies exactly 8 bytes of each of these, so a replacement must keep that length. The
    // version is padded with blanks on the left.
    std::string magic = "ZoziRslt", version = "    1.03";
    std::uint64_t frames = 1, elems = 2;
    std::uint32_t valueSize = 8, perElem = 8;
    std::uint64_t cloneCount = 0;  // with the clone flag 0
    // Each entry is a value count and a name whose first letter gives the type: 'c' takes one byte
    // per value, others take valueSize. A count of 0 stands for perElem values.
    std::vector<std::pair<std::uint8_t, std::string>> vars = {{0, "fUx"}, {8, "cUsed"}};
};

// Writes the header, the variable table and then the frames, with every element value zero. The
// header length is known only at the end, so it is patched into the first 8 bytes of the finished
// string.
std::string Stream(const StreamLayout& layout) {
    UniRst::bin::Writer w;
    std::uint32_t elemBytes = 0;
    // With the defaults, "fUx" takes 8 * 8 = 64 bytes and "cUsed" 8 * 1 = 8, so an element has 72
    // bytes of values.
    for (const auto& [count, name] : layout.vars)
        elemBytes += (count ? count : layout.perElem) * (name[0] == 'c' ? 1 : layout.valueSize);
    // Holds the place of the header length that the last loop fills in.
    w.U64(0);
    w.U64(layout.frames);
    w.Bytes(layout.magic.data(), 8);
    w.Bytes(layout.version.data(), 8);
    w.U32(layout.valueSize);
    w.U64(layout.elems);
    w.U32(layout.perElem);
    w.U32(static_cast<std::uint32_t>(layout.vars.size()));
    w.U32(elemBytes);
    std::uint64_t headerBytes = 8 + 8 + 16 + 4 + 8 + 4 + 4 + 4;
    if (layout.version == "    1.03") {
        // The frame size: each element has a 4-byte number before its values, and the frame head
        // takes 4 + 8 + 8 + 4 = 24 bytes. The defaults give 2 * (72 + 4) + 24 = 176. Version 1.02
        // has neither this field nor the two after it, 20 bytes in all.
        w.U64(layout.elems * (elemBytes + 4) + 24);
        w.U32(0);
        w.U64(layout.cloneCount);
        headerBytes += 20;
    }
    for (const auto& [count, name] : layout.vars) {
        w.U8(count);
        w.I16(static_cast<std::int16_t>(name.size()));
        w.Bytes(name.data(), name.size());
        // One byte of count and two of name length come before the name. The default table takes 6
        // + 8 = 14 bytes, which makes the whole 1.03 header 56 + 20 + 14 = 90 bytes.
        headerBytes += 3 + name.size();
    }
    for (std::uint64_t f = 0; f < layout.frames; ++f) {
        // The frame's stage equals its index, while the step number is ten times the index and the
        // time half of it. A reader that swaps the fields is therefore caught from frame 1 on.
        w.U32(static_cast<std::uint32_t>(f));
        w.U64(f * 10);
        w.F64(f * 0.5);
        w.U32(0);
        for (std::uint64_t e = 0; e < layout.elems; ++e) {
            w.U32(8);
            w.Zeros(elemBytes);
        }
    }
    // The writer puts its bytes out to a FILE, so they pass through a temporary one. The position
    // after the flush gives the size, and the rewind is needed before reading back. Closing the
    // file also deletes it.
    std::FILE* f = std::tmpfile();
    w.Flush(f);
    std::string bytes(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    // Lowest byte first: a header of 90 bytes becomes 0x5A followed by seven zero bytes.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((headerBytes >> (8 * i)) & 0xFF);
    return bytes;
}

}  // namespace

TEST(DynamicResult, ExchangeTextReplaysStepByStep) {
    TempFolder tmp;
    Doc doc;
    const std::string text = tmp.File("r.txt"), msr = tmp.File("r.msr");
    // Nine nodes match the model of Doc; the next test shows that a text with ten is refused.
    WriteText(text, ExchangeText(9, 3));
    ASSERT_EQ(doc.Gre2Msr(text.c_str(), msr.c_str()), 0);
    ASSERT_EQ(doc.ImportDynamicResult(msr.c_str()), 0);
    EXPECT_TRUE(doc.m_astrMessages.empty());
    const ZOzi& m = doc.m_dem;
    EXPECT_EQ(m.m_nMsrFrames, 3u);
    ASSERT_EQ(m.m_aMsrVarNames, (std::vector<std::string>{"Ux", "Uy"}));
    // "Ux" comes first and takes 8 slots of 8 bytes, even for the tetrahedron, so "Uy" starts at
    // 64.
    EXPECT_EQ(m.m_aMsrVarOffsets[1], 64);
    EXPECT_EQ(std::string(m.m_szMsrVersion, 8), "    1.03");
    for (std::uint64_t s = 0; s < 3; ++s) {
        CMsrFrameHead head;
        ASSERT_TRUE(ReadMsrFrameHead(doc.m_dem, s, head));
        EXPECT_EQ(head.m_nStep, s);
        EXPECT_DOUBLE_EQ(head.m_dTime, 0.25 * (s + 1));
        for (int v = 0; v < 2; ++v) {
            std::vector<double> values;
            std::vector<std::uint32_t> nodes;
            ASSERT_TRUE(ReadMsrVariable(doc.m_dem, s, v, values, nodes));
            // Two elements with 8 slots each. The tetrahedron fills slots 8 to 11 with its four
            // nodes, and the rest of its slots must read as zero.
            ASSERT_EQ(values.size(), 16u);
            EXPECT_EQ(nodes, (std::vector<std::uint32_t>{8, 4}));
            for (int j = 0; j < 8; ++j) EXPECT_DOUBLE_EQ(values[j], NodeValue(int(s), v, j));
            const int tetNodes[4] = {4, 5, 6, 8};
            for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(values[8 + j], NodeValue(int(s), v, tetNodes[j]));
            for (int j = 4; j < 8; ++j) EXPECT_EQ(values[8 + j], 0.0) << "padding of the tetrahedron";
        }
    }
    CMsrFrameHead head;
    // Frames count from 0, so with three of them index 3 is the first one refused.
    EXPECT_FALSE(ReadMsrFrameHead(doc.m_dem, 3, head));
}

TEST(DynamicResult, ExchangeTextsThatBreakTheFormatGive402) {
    TempFolder tmp;
    const std::string good = ExchangeText(9, 2);
    // Changes only the first match, so each pattern must be specific: "\r\n2 " with its blank
    // skips the variable count "2" and hits row 2 of the first step. A pattern that is not found
    // is reported, and then std::string::replace throws.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string text;
        // Tells whether the failure comes before or after the output file is made. Errors up to
        // the node count leave no file; errors from the NodeID line on leave one behind.
        bool streamCreated;
    } cases[] = {
        {"node count one more than the model", ExchangeText(10, 2), false},
        {"wrong first line", replace("Qarn Result Exchange 1.0", "Qarn Result Exchange 1.1"), false},
        {"leading blank of a fixed line", replace("Var Number", " Var Number"), false},
        {"a blank line before the first line", "\r\n" + good, false},
        {"a blank line between the first two lines", replace("Var Number", "\r\nVar Number"), false},
        {"no NodeID", replace("NodeID", "NodeId"), true},
        {"row 3 where 2 is due", replace("\r\n2 ", "\r\n3 "), true},
        {"a blank after Time", replace("Time\r\n", "Time \r\n"), true},
        {"a value that is no number", replace("\r\n4 ", "\r\n4 x"), true},
        {"a step missing", good.substr(0, good.rfind("Time")), true},
    };
    for (const Case& c : cases) {
        const std::string text = tmp.File("bad.txt"), msr = tmp.File("bad.msr");
        // All cases share this name, so a stream left by an earlier case would make the exists
        // check below pass or fail wrongly.
        std::filesystem::remove(msr);
        WriteText(text, c.text);
        Doc doc;
        EXPECT_EQ(doc.Gre2Msr(text.c_str(), msr.c_str()), 402) << c.what;
        EXPECT_EQ(std::filesystem::exists(msr), c.streamCreated) << c.what;
        EXPECT_TRUE(doc.m_astrMessages.empty()) << c.what;
    }
    Doc doc;
    EXPECT_EQ(doc.Gre2Msr(tmp.File("missing.txt").c_str(), tmp.File("x.msr").c_str()), 402);
}

TEST(DynamicResult, StreamsTheReaderRefuses) {
    TempFolder tmp;
    // Starts from a valid default layout and changes one thing, so the refusal can only come from
    // that change.
    auto with = [](auto change) {
        StreamLayout s;
        change(s);
        return Stream(s);
    };
    const char* mismatch = "The result file does not match the model.";
    const char* failed = "Failed to load the result file.";
    // The fixed part of a 1.03 header ends at byte 56 + 20 = 76. The cut to 70 therefore falls
    // inside the clone count and gives 2, while the cut to 80 falls inside the first variable
    // entry and gives 1.
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        std::vector<std::string> messages;
    } cases[] = {
        {"made for 3 elements", with([](StreamLayout& s) { s.elems = 3; }), 2, {mismatch}},
        {"header shorter than 16 bytes", Stream({}).substr(0, 12), 2, {mismatch}},
        {"not a result stream", with([](StreamLayout& s) { s.magic = "ZoziRslX"; }), 3, {failed}},
        {"version 1.04",
         with([](StreamLayout& s) { s.version = "    1.04"; }),
         5,
         {"Wrong dynamic file version.", failed}},
        {"no frame", with([](StreamLayout& s) { s.frames = 0; }), 4, {"The result has 0 step-record."}},
        {"type letter d",
         with([](StreamLayout& s) { s.vars[0].second = "dUx"; }),
         1,
         {"Result file format error. Please check the type-id before the variable name.", failed}},
        {"header cut", Stream({}).substr(0, 70), 2, {mismatch}},
        {"variable table cut", Stream({}).substr(0, 80), 1, {failed}},
        // A clone count is checked against the file before its buffer is made (2^64 - 1 threw a
        // bare length error, 2^33 took 8 GB).
        {"clone count 2^64 - 1", with([](StreamLayout& s) { s.cloneCount = ~0ull; }), 1, {failed}},
        {"clone count 2^33", with([](StreamLayout& s) { s.cloneCount = 1ull << 33; }), 1, {failed}},
    };
    for (const Case& c : cases) {
        const std::string path = tmp.File("bad.msr");
        WriteText(path, c.bytes);
        Doc doc;
        EXPECT_EQ(doc.ImportDynamicResult(path.c_str()), c.result) << c.what;
        // The whole list is compared, so order and number count too: a specific message comes
        // before the general one, and nothing may follow.
        EXPECT_EQ(doc.m_astrMessages, c.messages) << c.what;
        EXPECT_EQ(doc.m_dem.m_pMsrFile, nullptr) << c.what;
    }
    Doc doc;
    // A file that cannot be found gives the same code 1 as a damaged one, but without a message.
    EXPECT_EQ(doc.ImportDynamicResult(tmp.File("missing.msr").c_str()), 1);
    EXPECT_TRUE(doc.m_astrMessages.empty());

    // The Chinese interface shows the same strings in Chinese (the version text is not one).
    const std::string failedZh = "加载结果文件失败。";
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> messages;
    } chinese[] = {
        {"made for 3 elements", with([](StreamLayout& s) { s.elems = 3; }), {"结果文件与模型不匹配。"}},
        {"not a result stream", with([](StreamLayout& s) { s.magic = "ZoziRslX"; }), {failedZh}},
        {"version 1.04",
         with([](StreamLayout& s) { s.version = "    1.04"; }),
         {"Wrong dynamic file version.", failedZh}},
        {"no frame", with([](StreamLayout& s) { s.frames = 0; }), {"结果中没有步记录。"}},
        {"type letter d",
         with([](StreamLayout& s) { s.vars[0].second = "dUx"; }),
         {"结果文件格式错误。请检查变量名前的类型标识。", failedZh}},
    };
    for (const auto& c : chinese) {
        const std::string path = tmp.File("bad.msr");
        WriteText(path, c.bytes);
        Doc zh;
        // The language is a setting of the document, so it is set before the import that produces
        // the messages. Only the texts are compared here, since the loop above checks the codes
        // for the same changes.
        zh.m_oCommon.m_iLanguage = 1;
        zh.MakeCurrent();
        zh.ImportDynamicResult(path.c_str());
        EXPECT_EQ(zh.m_astrMessages, c.messages) << c.what;
    }
}

TEST(DynamicResult, LayoutOfVariablesAndFramesOfBothVersions) {
    TempFolder tmp;
    const std::string path = tmp.File("old.msr");
    StreamLayout layout;
    layout.version = "    1.02";
    layout.frames = 4;
    WriteText(path, Stream(layout));
    Doc doc;
    ASSERT_EQ(doc.ImportDynamicResult(path.c_str()), 0);
    const ZOzi& m = doc.m_dem;
    // "fUx" with count 0 takes 8 doubles, "cUsed" with count 8 takes 8 bytes.
    EXPECT_EQ(m.m_aMsrVarOffsets, (std::vector<std::uint16_t>{0, 64}));
    EXPECT_EQ(m.m_nMsrElemBytes, 72u);
    // Version 1.02 stores no frame size, so the field stays 0 and the position has to be worked
    // out from the element size: frame 3 starts 3 * 176 = 528 bytes after the header.
    EXPECT_EQ(m.m_nMsrFrameSize, 0u);
    EXPECT_EQ(MsrFramePosition(m, 3), m.m_nMsrHeaderLen + 3 * (2 * (72 + 4) + 24));
    CMsrFrameHead head;
    ASSERT_TRUE(ReadMsrFrameHead(doc.m_dem, 3, head));
    EXPECT_EQ(head.m_nStep, 30u);
    EXPECT_EQ(head.m_nStage, 3u);

    // A second stream with another layout uses only its own offsets.
    StreamLayout other;
    other.vars = {{2, "cA"}, {0, "fB"}, {1, "fC"}};
    WriteText(path, Stream(other));
    ASSERT_EQ(doc.ImportDynamicResult(path.c_str()), 0);
    // "A" takes 2 bytes, "B" 8 * 8 = 64 and "C" starts at 66, so offsets need not be multiples of
    // 8. The reference m still names the document's model, which the second import has refilled.
    // Offsets left from the first stream would show here as extra entries.
    EXPECT_EQ(m.m_aMsrVarOffsets, (std::vector<std::uint16_t>{0, 2, 66}));
    EXPECT_EQ(m.m_aMsrVarNames, (std::vector<std::string>{"A", "B", "C"}));
}

// Any cut of a stream is refused or read without reading beyond it.
TEST(DynamicResult, CutStreamsNeverReadBeyondTheirEnd) {
    TempFolder tmp;
    const std::string bytes = Stream({});
    const std::string path = tmp.File("cut.msr");
    // The full stream is 90 + 176 = 266 bytes, and n stops one short of it, so every pass has a
    // cut file.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        WriteText(path, bytes.substr(0, n));
        Doc doc;
        if (doc.ImportDynamicResult(path.c_str()) != 0) continue;
        std::vector<double> values;
        std::vector<std::uint32_t> nodes;
        // Cuts from 258 bytes on lose only "cUsed" bytes of the second element. Variable 0 is then
        // complete, and still the import or this read must refuse it.
        EXPECT_FALSE(ReadMsrVariable(doc.m_dem, 0, 0, values, nodes)) << n;
    }
}

TEST(DynamicResult, StageOfTheShownStepHidesAndShowsGroups) {
    TempFolder tmp;
    const std::string path = tmp.File("stage.msr");
    StreamLayout layout;
    layout.frames = 3;  // frame f carries stage f
    WriteText(path, Stream(layout));
    Doc doc;
    ZOzi& m = doc.m_dem;
    CCalcStage stage;
    // Removes group 1 with a cut plane z <= 1.5 (only the tetrahedron's top node lies above it)
    // and group 0 whole; adds group 0 back in the next stage.
    stage.m_aIdx = {1, 0};
    // The index, flag and data arrays run in parallel. Entry 0 is group 1 with flag 1, which uses
    // the plane in its data; entry 1 is group 0 with flag 0, which ignores its data.
    stage.m_aIdxFlag = {1, 0};
    stage.m_aIdxData = {CStageData{1.5, 0, 0, 2}, CStageData{}};
    m.m_aStages.push_back(stage);
    CCalcStage add;
    // An added group uses its own set of parallel arrays, and each of them needs an entry for it.
    add.m_aMatIdx = {0};
    add.m_aMats.resize(1);
    add.m_aMatFlag = {1};
    add.m_aMatData = {CStageData{10, 0, 0, 1}};
    m.m_aStages.push_back(add);
    ASSERT_EQ(doc.ImportDynamicResult(path.c_str()), 0);

    // Step 0 carries stage 0, whose number indexes m_aStages. Unlike SetDynResult, this call
    // leaves the groups' shown flags as the stage set them, so they can be checked afterwards.
    doc.SetDynResultEx(0, 1, true, false, 0, nullptr);
    EXPECT_EQ(doc.m_oDisp.m_nShownStep, 0);
    EXPECT_EQ(doc.m_oDisp.m_iShownVar, 1);
    EXPECT_EQ(m.m_aGroups[0].m_bShow, 0);
    EXPECT_EQ(m.m_aGroups[1].m_bShow, 0);
    EXPECT_EQ(m.m_pAux->m_aElemFlag[1], 0) << "node 8 lies above the plane";
    EXPECT_TRUE(doc.m_bStageShown);

    // The tetrahedron's nodes now lie at z = 1, 1, 1 and 1.25, all below 1.5. The flag must be
    // worked out again from the current node positions.
    m.m_aNodes[8].z = 1.25;
    doc.SetDynResultEx(0, 1, true, false, 0, nullptr);
    EXPECT_EQ(m.m_pAux->m_aElemFlag[1], 1) << "every node of the tetrahedron passes the plane";

    // Stage 1 adds group 0 back, but the caller's list has it hidden and wins. The next call,
    // without a list, shows the group.
    const std::vector<bool> visible = {false, true};
    doc.SetDynResultEx(1, 0, true, false, 0, &visible);
    EXPECT_EQ(m.m_aGroups[0].m_bShow, 0) << "shown as the caller's visibility says";
    doc.SetDynResultEx(1, 0, true, false, 0, nullptr);
    EXPECT_EQ(m.m_aGroups[0].m_bShow, 1);
    EXPECT_EQ(m.m_pAux->m_aElemFlag[0], 0);

    // Stage 2 does not exist: nothing changes, the stage display flag is set.
    m.m_aGroups[1].m_bShow = 1;
    doc.SetDynResultEx(2, 0, true, false, 0, nullptr);
    EXPECT_EQ(m.m_aGroups[1].m_bShow, 1);
    EXPECT_TRUE(doc.m_bStageShown);
    doc.SetDynResultEx(2, 0, false, false, 0, nullptr);
    EXPECT_FALSE(doc.m_bStageShown);
}

namespace {

// Counts what the document asks of its display part.
struct CountingDisplay : IDocDisplayPart {
    int prims = 0, regenerated = 0, fromQueue = 0, fromFile = 0;
    void OnModelChanged() override {}
    // The argument tells the source apart: true counts as drawn from the file, false as drawn from
    // the queue.
    void GenResultPrims(bool file) override { ++(file ? fromFile : fromQueue); }
    void GenDrawLines() override {}
    void RedrawModel() override {}
    void FitView() override {}
    void UpdateAllViews(int) override {}
    void GenPrim(bool regenerate) override {
        ++prims;
        // Adds 1 for true and 0 for false, so regenerated counts a part of prims.
        regenerated += regenerate;
    }
};

}  // namespace

TEST(DynamicResult, ShowingAResultKeepsTheGroupsOwnShownFlags) {
    TempFolder tmp;
    Doc doc;
    CountingDisplay display;
    doc.SetDisplayPart(&display);
    ZOzi& m = doc.m_dem;
    // Without a stream the model alone is drawn.
    doc.SetDynResult(1, 0, true, true, 1);
    EXPECT_EQ(display.prims, 1);
    EXPECT_EQ(display.regenerated, 1);

    const std::string path = tmp.File("show.msr");
    StreamLayout layout;
    layout.frames = 2;
    WriteText(path, Stream(layout));
    CCalcStage stage;  // stage 0 removes both groups
    stage.m_aIdx = {0, 1};
    stage.m_aIdxFlag = {0, 0};
    stage.m_aIdxData.resize(2);
    m.m_aStages.push_back(stage);
    ASSERT_EQ(doc.ImportDynamicResult(path.c_str()), 0);
    // One group shown and one hidden: code that showed all groups or hid all groups at the end
    // would fail one of the two checks below.
    m.m_aGroups[0].m_bShow = 1;
    m.m_aGroups[1].m_bShow = 0;
    doc.SetDynResult(0, 1, true, false, 1);
    EXPECT_EQ(doc.m_oDisp.m_nShownStep, 0);
    EXPECT_EQ(doc.m_oDisp.m_iShownVar, 1);
    EXPECT_TRUE(doc.m_oDisp.m_bHideExcavated);
    EXPECT_TRUE(doc.m_bStageShown);
    EXPECT_EQ(m.m_aGroups[0].m_bShow, 1) << "put back after the stage was drawn";
    EXPECT_EQ(m.m_aGroups[1].m_bShow, 0);
    doc.SetDynResult(1, 0, false, false, 1);
    EXPECT_FALSE(doc.m_bStageShown);
    EXPECT_FALSE(doc.m_oDisp.m_bHideExcavated);
    EXPECT_EQ(doc.m_oDisp.m_nShownStep, 1);

    // From the result store without a committed step: the model again.
    const int before = display.prims;
    doc.m_oDisp.m_iResultSource = 1;
    doc.SetDynResult(0, 0, false, false, 1);
    EXPECT_EQ(display.prims, before + 1);
    // The sum also covers the earlier calls, so none of the SetDynResult calls in this test may
    // ask for result primitives.
    EXPECT_EQ(display.fromQueue + display.fromFile, 0);
    // The display was declared after the document and is destroyed first, so the document must
    // drop its pointer before that.
    doc.SetDisplayPart(nullptr);
}

TEST(DynamicResult, PendingContactSetsAreAppliedOnce) {
    Doc doc;
    ZOzi& m = doc.m_dem;
    // The tetrahedron gives way to a second hexahedron on the first one's top face (nodes 4 to 7).
    delete m.m_aElems[1];
    m.m_aElems.pop_back();
    // Adds nodes 9 to 12 at (0,0), (1,0), (1,1) and (0,1) with z = 2, in the corner order of the
    // first hexahedron. Node 8 stays in the list though no element uses it now, so the numbering
    // goes on from 9.
    for (int i = 0; i < 4; ++i) m.m_aNodes.push_back({double(i == 1 || i == 2), double(i >= 2), 2});
    auto* top = new CElemHex8;
    const unsigned nodes[8] = {4, 5, 6, 7, 9, 10, 11, 12};
    std::copy(nodes, nodes + 8, top->m_nNode);
    top->m_iGroup = 0;
    m.m_aElems.push_back(top);
    m.m_pAux.reset();                                  // the work area is rebuilt for the new mesh
    EXPECT_EQ(doc.ApplyCloneNodesAndContacts(), 128);  // nothing pending
    CKorvanDoc::CContactSet all;
    all.m_cKind = 0;
    doc.m_aContactSets = {all};
    // The sets are taken up only while this flag is set. The call clears it, which is why the last
    // call returns 128 again although m_aContactSets was not emptied here.
    doc.m_bContactsPending = true;
    EXPECT_EQ(doc.ApplyCloneNodesAndContacts(), 0);
    EXPECT_EQ(m.m_aContacts.size(), 1u);
    // The two hexahedra share one face, and its four nodes 4 to 7 give the four pairs.
    EXPECT_EQ(m.m_aContacts[0]->m_nPairs, 4);
    EXPECT_EQ(doc.ApplyCloneNodesAndContacts(), 128);
}
