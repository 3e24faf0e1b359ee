// Patran and GiD files written by the runtime model, read back by our own importers and by the
// line checks below (packet cards, MESH blocks, post blocks of a result stream made by hand).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/document/korvan_doc.h"
#include "runtime/model/model.h"

using namespace DemV;

namespace {

// Exports small hexahedron and tetrahedron models as Patran and GiD files and compares chosen
// lines with exact text, then reads the meshes back through the importers. The tests build their
// models with TwoHexes. Much of the expected numbering rests on vertex copies: Patran and GiD post
// files give each element its own nodes, so vertex k of element e in a model of hexahedra is
// number 8e + k + 1. For results, ResultStream encodes the numbers of StreamValue as a binary
// stream, the document imports it, and the exported text is checked against the same function.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // The process id keeps parallel runs apart and the test name keeps tests apart.
        // current_test_info is null outside a running test, so this object has to be created
        // inside a test body.
        path = std::filesystem::temp_directory_path() /
               ("tovrix-exports-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path);
    }
    // A failed ASSERT returns from the test body, so the folder is removed on that path too.
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string File(const char* name) const { return (path / name).string(); }
};

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Two unit hexahedra stacked in z on 12 shared nodes, optionally a tetrahedron on top.
void TwoHexes(ZOzi& m, bool tet = false) {
    // The index counts x first, then y, then z: node 6 lies at (0, 1, 1) and node 10 at (0, 1, 2).
    for (int i = 0; i < 12; ++i) m.m_aNodes.push_back({double(i % 2), double((i / 2) % 2), double(i / 4)});
    // Vertices go round a face, not in index order, hence 0, 1, 3, 2. Nodes 4 to 7 appear in both
    // rows and form the shared face.
    const unsigned h[2][8] = {{0, 1, 3, 2, 4, 5, 7, 6}, {4, 5, 7, 6, 8, 9, 11, 10}};
    for (const auto& n : h) {
        auto* e = new CElemHex8;
        std::copy(n, n + 8, e->m_nNode);
        e->m_iGroup = 0;
        m.m_aElems.push_back(e);
    }
    if (tet) {
        // This becomes node 12, one unit above node 8, and makes 13 nodes in total.
        m.m_aNodes.push_back({0, 0, 3});
        auto* t = new CElemTet4;
        const unsigned n[4] = {8, 9, 10, 12};
        std::copy(n, n + 4, t->m_nNode);
        t->m_iGroup = 0;
        m.m_aElems.push_back(t);
    }
}

// Header cards (type, id) of a Patran file in order.
std::vector<std::pair<int, int>> Packets(const std::vector<std::string>& lines) {
    std::vector<std::pair<int, int>> cards;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // A header card is a two-character type followed by eight fields of eight characters, 66
        // in all. The length test comes first because std::stoi throws on text that does not start
        // with a number, such as a title line.
        if (l.size() != 2 + 8 * 8) continue;
        const int type = std::stoi(l.substr(0, 2));
        if (type == 1 || type == 2 || type == 7 || type == 8 || type == 25 || type == 26 || type == 99)
            cards.emplace_back(type, std::stoi(l.substr(2, 8)));
    }
    return cards;
}

}  // namespace

TEST(MeshExports, PatranCopiesEveryElementVertex) {
    TempFolder tmp;
    ZOzi m;
    TwoHexes(m);
    const std::string path = tmp.File("two.pat");
    ASSERT_EQ(m.ExportPatranMesh(path.c_str()), 0);
    const std::vector<std::string> lines = Lines(path);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "P3/PATRAN Neutral File from in-house data and results");
    EXPECT_EQ(lines[2], "26       0       0       1      16       2       0       0      -1");
    EXPECT_EQ(lines[3], "14--04      14:28:51         3.0");
    const auto cards = Packets(lines);
    int nodes = 0, elems = 0;
    for (const auto& [type, id] : cards) {
        nodes += type == 1;
        elems += type == 2;
    }
    // Two elements with eight vertices each give 16 node packets, although the model has 12 nodes.
    EXPECT_EQ(nodes, 16);
    EXPECT_EQ(elems, 2);
    EXPECT_EQ(cards.back().first, 99);
    // Node packet: coordinates, then the second card.
    const auto at = std::find(lines.begin(), lines.end(),
                              " 1      16       0       2       0       0       0       0       0");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "  0.00000000E+00  1.00000000E+00  2.00000000E+00");
    EXPECT_EQ(*(at + 2), "1G       6       0       0  000000");
    // Element 2 lists copies 9 to 16.
    const auto e2 = std::find(lines.begin(), lines.end(),
                              " 2       2       8       2       0       0       0       0       0");
    ASSERT_NE(e2, lines.end());
    EXPECT_EQ(*(e2 + 1), "       8       0       0       0  0.00000000E+00  0.00000000E+00  0.00000000E+00");
    EXPECT_EQ(*(e2 + 2), "       9      10      11      12      13      14      15      16");

    // Read back by our Patran reader: 16 node copies at the vertices' places.
    ZOzi back;
    ASSERT_EQ(back.ImportPatranMesh(path.c_str(), 1), 0);
    ASSERT_EQ(back.m_aElems.size(), 2u);
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(back.m_aNodes[back.m_aElems[e]->GetNode(k)], m.m_aNodes[m.m_aElems[e]->GetNode(k)]);
}

TEST(MeshExports, PatranSkipsDeadElementsAndWritesLoads) {
    TempFolder tmp;
    ZOzi m;
    TwoHexes(m, true);
    static_cast<CElem*>(m.m_aElems[1])->m_bLive = 0;  // the middle one
    const std::string path = tmp.File("loads.pat");
    // The arrays have one entry per written vertex copy: eight for the first hexahedron and four
    // for the tetrahedron, with none for the dead element.
    std::vector<real3<double>> forces(12), values(12);
    std::vector<bool3> fixed(12);
    forces[0] = {0, 5, 0};
    fixed[9] = {1, 0, 1};
    values[9] = {0.5, 7, -2};
    ASSERT_EQ(m.ExportPatranMesh(path.c_str(), forces.data(), fixed.data(), values.data()), 0);
    const std::vector<std::string> lines = Lines(path);
    // The node count drops to 12 with the dead element, but the element count stays 3.
    EXPECT_EQ(lines[2].substr(0, 2 + 8 * 5), "26       0       0       1      12       3");
    std::vector<int> elems;
    for (const auto& [type, id] : Packets(lines))
        if (type == 2) elems.push_back(id);
    // Live elements keep their place in the model as id, so the tetrahedron is still 3 and not 2.
    EXPECT_EQ(elems, (std::vector<int>{1, 3}));
    const auto force = std::find(lines.begin(), lines.end(),
                                 " 7       1       1       2       0       0       0       0       0");
    ASSERT_NE(force, lines.end());
    // After the eight-character field come six component flags, 010000. The one set flag is y, so
    // the next card holds a single value, 5.
    EXPECT_EQ(*(force + 1), "       0010000");
    EXPECT_EQ(*(force + 2), "  5.00000000E+00");
    const auto fix = std::find(lines.begin(), lines.end(),
                               " 8      10       1       3       0       0       0       0       0");
    ASSERT_NE(fix, lines.end());
    // The flags are 101111: x and z are fixed, y is free, and the last three are set as well. The
    // value card lists set components only, so the 7 given for y is left out and three zeros
    // follow 0.5 and -2.
    EXPECT_EQ(*(fix + 1), "       0101111");
    EXPECT_EQ(*(fix + 2), "  5.00000000E-01 -2.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00");
    EXPECT_EQ(Packets(lines).back().first, 99);
}

TEST(MeshExports, GidMeshesSwitchBlocksAndReadBack) {
    TempFolder tmp;
    ZOzi m;
    TwoHexes(m, true);
    const std::string shared = tmp.File("shared.msh"), post = tmp.File("post.msh");
    ASSERT_EQ(m.ExportGidMesh(shared.c_str()), 0);
    ASSERT_EQ(m.ExportGidPostMesh(post.c_str()), 0);
    const std::vector<std::string> lines = Lines(shared);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "#mesh of a table");
    EXPECT_EQ(lines[1], "MESH \"board\" dimension 3 ElemType Hexahedra Nnode 8");
    EXPECT_EQ(lines[5], "1 0 0 0");
    const auto tet =
        std::find(lines.begin(), lines.end(), "MESH \"board\" dimension 3 ElemType Tetrahedra Nnode 4");
    ASSERT_NE(tet, lines.end());
    EXPECT_EQ(*(tet - 1), "end elements");
    EXPECT_EQ(*(tet + 1), "Coordinates");
    // The second block has an empty coordinate list because the first block already holds the
    // shared nodes.
    EXPECT_EQ(*(tet + 2), "end coordinates");
    // Element and node numbers run on across blocks and start at 1, so model nodes 8, 9, 10 and 12
    // appear as 9, 10, 11 and 13.
    EXPECT_EQ(*(tet + 4), "3 9 10 11 13");

    ZOzi a, b;
    ASSERT_EQ(a.ImportGidMesh(shared.c_str()), 0);
    ASSERT_EQ(b.ImportGidMesh(post.c_str()), 0);
    EXPECT_EQ(a.m_aNodes.size(), 13u);
    // The post mesh repeats vertices per element: 8 + 8 + 4 = 20. Its elements are therefore
    // compared by position below, while the shared mesh must give back the same indices.
    EXPECT_EQ(b.m_aNodes.size(), 20u);
    ASSERT_EQ(a.m_aElems.size(), 3u);
    ASSERT_EQ(b.m_aElems.size(), 3u);
    for (std::size_t e = 0; e < 3; ++e) {
        EXPECT_EQ(a.m_aElems[e]->GetType(), m.m_aElems[e]->GetType());
        for (unsigned k = 0; k < m.m_aElems[e]->GetNodeCount(); ++k) {
            EXPECT_EQ(a.m_aElems[e]->GetNode(k), m.m_aElems[e]->GetNode(k));
            EXPECT_EQ(b.m_aNodes[b.m_aElems[e]->GetNode(k)], m.m_aNodes[m.m_aElems[e]->GetNode(k)]);
        }
    }
}

namespace {

// Value of variable v at vertex k of element e in frame f of the streams below.
double StreamValue(int f, int e, int v, int k) {
    // The largest value is 1000 + 100 + 70 + 7 + 0.25 = 1177.25. It is exact in a 4-byte float and
    // fits the six significant digits of the Patran format, so neither the narrower stream nor the
    // text loses anything. Vertex and variable can overlap: variable 0 at vertex 5 and variable 1
    // at vertex 0 both give 5.25.
    return 1000.0 * f + 100.0 * e + 5.0 * v + k + 0.25;
}

// A result stream (version 1.03) of 15 real variables over the two hexahedra and two frames;
// variable 1 is stored once per element, every other once per node.
std::string ResultStream(std::uint32_t valueSize) {
    std::string b;
    // Values are appended as raw bytes in the byte order of the machine, without padding between
    // fields.
    auto put = [&](const void* p, std::size_t n) { b.append(static_cast<const char*>(p), n); };
    auto u8 = [&](std::uint8_t v) { put(&v, 1); };
    auto u16 = [&](std::uint16_t v) { put(&v, 2); };
    auto u32 = [&](std::uint32_t v) { put(&v, 4); };
    auto u64 = [&](std::uint64_t v) { put(&v, 8); };
    auto real = [&](double v) {
        if (valueSize == 8) {
            put(&v, 8);
        } else {
            const float f = static_cast<float>(v);
            put(&f, 4);
        }
    };
    // Fourteen variables with eight values and one with a single value make 113 values: 904 bytes
    // as doubles, 452 as floats.
    const std::uint32_t elemBytes = (14 * 8 + 1) * valueSize;
    // Placeholder for the header length, which is filled in once the names have been written.
    u64(0);
    u64(2);
    put("ZoziRslt", 8);
    put("    1.03", 8);
    u32(valueSize);
    u64(2);
    u32(8);
    u32(15);
    u32(elemBytes);
    // Size of one frame: 24 bytes of frame header (4 + 8 + 8 + 4), then for each of the two
    // elements a 4-byte vertex count and its values. With doubles this is 2 * 908 + 24 = 1840. It
    // has to agree with the writing loop below.
    u64(2 * (elemBytes + 4) + 24);
    u32(0);
    u64(0);
    const char* names[15] = {"fUx",  "fUy",  "fUz",  "fSx",  "fSy",   "fSz",   "fTxy", "fTyz",
                             "fTzx", "fSnx", "fSny", "fSnz", "fTnxy", "fTnyz", "fTnzx"};
    for (int v = 0; v < 15; ++v) {
        u8(v == 1 ? 1 : 0);
        // Names carry a 16-bit length in front and no terminating zero.
        u16(static_cast<std::uint16_t>(std::strlen(names[v])));
        put(names[v], std::strlen(names[v]));
    }
    const std::uint64_t header = b.size();
    // Overwrites the first eight bytes in place, so the length of the buffer does not change.
    std::memcpy(b.data(), &header, 8);
    for (int f = 0; f < 2; ++f) {
        u32(0);
        u64(static_cast<std::uint64_t>(f));
        double t = 0.5 * f;
        // The time stays an 8-byte double even when the values are 4-byte reals.
        put(&t, 8);
        u32(0);
        for (int e = 0; e < 2; ++e) {
            u32(8);
            for (int v = 0; v < 15; ++v)
                for (int k = 0; k < (v == 1 ? 1 : 8); ++k) real(StreamValue(f, e, v, k));
        }
    }
    return b;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(MeshExports, GidPostAndPatranResultsOfAResultStream) {
    TempFolder tmp;
    std::string texts[2];
    for (int pass = 0; pass < 2; ++pass) {
        CKorvanDoc doc;
        // The mesh is built before the import and matches the stream, with two elements of eight
        // vertices.
        TwoHexes(doc.m_dem);
        const std::string msr = tmp.File(pass ? "r4.msr" : "r8.msr");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the import opens it.
        std::ofstream(msr, std::ios::binary) << ResultStream(pass ? 4 : 8);
        ASSERT_EQ(doc.ImportDynamicResult(msr.c_str()), 0);
        ZOziAux aux;
        const std::string post = tmp.File(pass ? "r4.res" : "r8.res");
        ASSERT_EQ(doc.m_dem.OutputGidPost(post.c_str(), aux, true, true, true), 0);
        texts[pass] = ReadAll(post);
        // The second pass supplies just its text for the comparison after the loop; the detailed
        // checks run on the stream of doubles.
        if (pass == 1) break;

        // Blocks Disp 0, Strain 0, Stress 0, Disp 1, Strain 1, Stress 1; values by vertex.
        const std::vector<std::string> lines = Lines(post);
        EXPECT_EQ(lines[0], "GiD Post Results File 1.0");
        std::vector<std::string> heads;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("Result ", 0) != 0) continue;
            heads.push_back(lines[i]);
            const int frame = lines[i].find("\" 1 ") != std::string::npos ? 1 : 0;
            // Index of the first stream variable in the block: 0 to 2 for Disp, 3 to 8 for Strain,
            // 9 to 14 for Stress.
            const int first = lines[i].find("Disp") != std::string::npos     ? 0
                              : lines[i].find("Strain") != std::string::npos ? 3
                                                                             : 9;
            const int count = first == 0 ? 3 : 6;
            ASSERT_EQ(lines[i + 1], "Values");
            std::size_t at = i + 2;
            for (int e = 0; e < 2; ++e) {
                for (int k = 0; k < 8; ++k, ++at) {
                    std::istringstream row(lines[at]);
                    int node = 0;
                    row >> node;
                    EXPECT_EQ(node, e * 8 + k + 1);
                    for (int v = first; v < first + count; ++v) {
                        double x = 0;
                        row >> x;
                        // Variable 1 has one value per element, so all eight vertices must repeat
                        // the value stored for k = 0.
                        EXPECT_DOUBLE_EQ(x, StreamValue(frame, e, v, v == 1 ? 0 : k)) << lines[at];
                    }
                }
                // A blank line closes the rows of each element, and the increment steps over it.
                EXPECT_EQ(lines[at++], "");
            }
            EXPECT_EQ(lines[at], "End Values");
        }
        EXPECT_EQ(heads, (std::vector<std::string>{
                             "Result \"Disp\" \"QARN\" 0 Vector OnNodes \"location1\"",
                             "Result \"Strain\" \"QARN\" 0 Matrix OnNodes \"location1\"",
                             "Result \"Stress\" \"QARN\" 0 Matrix OnNodes \"location1\"",
                             "Result \"Disp\" \"QARN\" 1 Vector OnNodes \"location1\"",
                             "Result \"Strain\" \"QARN\" 1 Matrix OnNodes \"location1\"",
                             "Result \"Stress\" \"QARN\" 1 Matrix OnNodes \"location1\"",
                         }));

        // Patran results of frame 1: copy 10 is vertex 1 of the second element.
        const std::string disp = tmp.File("d.dis"), stress = tmp.File("s.els");
        // Number of vertex copies over both elements, set by hand here before the export; it is
        // also the first number on the second line of the displacement file.
        doc.m_dem.m_nElemNodes = 16;
        ASSERT_EQ(doc.m_dem.ExportPatranResults(disp.c_str(), stress.c_str(), 1), 0);
        const std::vector<std::string> d = Lines(disp), s = Lines(stress);
        ASSERT_EQ(d.size(), 4u + 16u);
        EXPECT_EQ(d[0], "special");
        EXPECT_EQ(d[1], "       16        0   0.000000E+00        0        3");
        EXPECT_EQ(d[2], "disp");
        EXPECT_EQ(d[3], "dispxyz");
        char expect[256];
        // The expected values are 1101.25, 1105.25 and 1111.25; the middle one is the per-element
        // variable, taken at k = 0.
        std::snprintf(expect, sizeof expect, "%8d%13.5E%13.5E%13.5E", 10, StreamValue(1, 1, 0, 1),
                      StreamValue(1, 1, 1, 0), StreamValue(1, 1, 2, 1));
        EXPECT_EQ(d[4 + 9], expect);
        ASSERT_EQ(s.size(), 4u + 3u * 16u);
        EXPECT_EQ(s[2], "stress and strain");
        std::snprintf(expect, sizeof expect, "%13.5E%13.5E%13.5E%13.5E%13.5E", StreamValue(1, 1, 14, 1),
                      StreamValue(1, 1, 3, 1), StreamValue(1, 1, 4, 1), StreamValue(1, 1, 5, 1),
                      StreamValue(1, 1, 6, 1));
        // Four heading lines and three lines per copy put copy 10 at index 4 + 3 * 9 = 31. This is
        // its second line, where variable 14 (1171.25) is followed directly by variables 3 to 6,
        // starting with 1116.25.
        EXPECT_EQ(s[4 + 3 * 9 + 1], expect);
        EXPECT_EQ(doc.m_dem.ExportPatranResults(disp.c_str(), stress.c_str(), 2), 1);  // no such frame
    }
    // A stream of 4-byte reals gives the text of the stream of doubles.
    EXPECT_EQ(texts[0], texts[1]);

    // Without an open stream nothing is written.
    ZOzi none;
    TwoHexes(none);
    ZOziAux aux;
    EXPECT_EQ(none.OutputGidPost(tmp.File("none.res").c_str(), aux, true, false, false), 1);
    EXPECT_FALSE(std::filesystem::exists(tmp.File("none.res")));
}
