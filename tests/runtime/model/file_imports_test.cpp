// The runtime model's file imports: ANSYS qdat and element list, Patran neutral, GiD text mesh,
// particle file and the Gmsh group rules, with their shape and group rules and refusals that
// leave the model as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_capture.h"
#include "runtime/model/model.h"

using namespace DemV;

namespace {

// Gives each test a scratch directory of its own. The name joins the process number and the test
// name, so tests run in parallel processes do not overwrite each other's input, and the directory
// goes away with everything in it afterwards.
class FileImports : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("tovrix-imports-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (m_dir / name).string();
        // Binary mode keeps line ends and byte order marks exactly as given. The stream is a
        // temporary, so the text is flushed and closed at the end of this statement, before an
        // importer opens the path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A model of one tetrahedron in group "old": a refused import must leave it so.
    static void Seed(ZOzi& m) {
        m.m_aNodes.assign({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        auto* t = new CElemTet4;
        for (int i = 0; i < 4; ++i) t->GetNode(i) = static_cast<unsigned>(i);
        t->m_iGroup = 0;
        m.m_aElems.push_back(t);
        CGroupSet g;
        g.m_strName = "old";
        m.m_aGroups.push_back(g);
    }
    static void ExpectSeed(const ZOzi& m, const std::string& what) {
        // A failed ASSERT leaves only this helper, not the calling test. It is needed before the
        // indexing below, which would otherwise read an empty list.
        ASSERT_EQ(m.m_aElems.size(), 1u) << what;
        EXPECT_EQ(m.m_aElems[0]->GetType(), 1) << what;
        ASSERT_EQ(m.m_aGroups.size(), 1u) << what;
        EXPECT_EQ(m.m_aGroups[0].m_strName, "old") << what;
        EXPECT_EQ(m.m_aNodes.size(), 4u) << what;
    }
    static std::vector<unsigned> Nodes(CVirtualElem* e) {
        std::vector<unsigned> n;
        for (unsigned i = 0; i < e->GetNodeCount(); ++i) n.push_back(e->GetNode(static_cast<int>(i)));
        return n;
    }
    std::filesystem::path m_dir;
};

// With the defaults the numbers are 10, 20, 30 and so on, which differ from the indices and so
// exercise the number table. Row i = 4 reads "50 4.5 1 0": number 10 + 10 * 4, x = 4.5, y = 4 % 3
// and z = 0.
std::string QdatNodes(int count, long long first = 10, long long step = 10) {
    std::string t;
    for (int i = 0; i < count; ++i)
        t += std::to_string(first + step * i) + " " + std::to_string(i) + ".5 " + std::to_string(i % 3) +
             " 0\n";
    return t;
}

}  // namespace

TEST_F(FileImports, QdatShapesGroupsAndNodeNumbers) {
    HostCapture host;
    ZOzi m;
    // Node numbers 10..80 (and 10^15 for the last one) reach indices 0..7 through the table.
    std::string nodes = QdatNodes(7) + "1000000000000000 9 9 9\n";
    // An element row is its number, a 0, the element name, eight corners and the group. The shape
    // follows from the name and the distinct corners: 10 20 30 30 40 40 40 40 has four under name
    // 185 and is a tetrahedron, while four under name 181 make a quadrilateral. Shell rows fill
    // the last four corners with zeros, which do not count as nodes.
    const std::string path = Write("m.qdat", "ANSYS-QARN 1.1\n8 5\n" + nodes +
                                                 "1 0 185 10 20 30 30 40 40 40 40 30\n"
                                                 "2 0 181 50 60 70 70 0 0 0 0 10\n"
                                                 "3 0 185 10 20 30 40 50 50 50 50 30\n"
                                                 "4 0 185 10 20 30 40 50 60 70 1000000000000000 7\n"
                                                 "5 0 181 10 20 30 40 0 0 0 0 7\n");
    ASSERT_EQ(m.ImportAnsysQdat(path.c_str()), 0);
    // The pyramid (five corners) is reported and skipped; the next element takes its place.
    EXPECT_NE(
        HostCapture::Text().find("Unsupported shape found while importing Ansys mesh: elem = 3, name = 185, "
                                 "TotalVertices = 5\n"),
        std::string::npos);
    ASSERT_EQ(m.m_aElems.size(), 4u);
    EXPECT_EQ(m.m_aElems[0]->GetType(), 1);
    EXPECT_EQ(Nodes(m.m_aElems[0]), (std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_EQ(m.m_aElems[1]->GetType(), 3);
    EXPECT_EQ(Nodes(m.m_aElems[1]), (std::vector<unsigned>{4, 5, 6}));
    EXPECT_EQ(m.m_aElems[2]->GetType(), 0);
    EXPECT_EQ(m.m_aElems[2]->GetNode(7), 7u);
    EXPECT_EQ(m.m_aElems[3]->GetType(), 4);
    // Groups in order of first appearance: 30, 10, 7.
    ASSERT_EQ(m.m_aGroups.size(), 3u);
    EXPECT_EQ(m.m_aGroups[0].m_iId, 30);
    EXPECT_EQ(m.m_aGroups[1].m_strName, "10");
    EXPECT_EQ(m.m_aGroups[2].m_iMat, -1);
    // m_iGroup is an index into the group records, not the number in the file: group 10 appeared
    // second, so its element holds 1.
    EXPECT_EQ(static_cast<CElem*>(m.m_aElems[1])->m_iGroup, 1);
    EXPECT_EQ(static_cast<CElem*>(m.m_aElems[3])->m_iGroup, 2);
    // The totals cover the four elements that were kept; the skipped pyramid adds nothing to them.
    EXPECT_EQ(m.m_nElemNodes, 4 + 3 + 8 + 4);
    EXPECT_EQ(m.m_nMinElemNodes, 3);
    EXPECT_EQ(m.m_nMaxElemNodes, 8);
    ASSERT_NE(m.m_pAux, nullptr);
    EXPECT_EQ(m.m_pAux->m_aNodeElems.size(), 8u);
}

TEST_F(FileImports, RefusedFilesLeaveTheModelAsItWas) {
    HostCapture host;
    const std::string hex = "1 0 185 10 20 30 40 50 60 70 80 1\n";
    // A complete, valid body that the cases damage in one place each. Dropping its last six
    // characters removes " 80 1" and the line end, so the element row lacks its eighth corner and
    // its group.
    const std::string body = "8 1\n" + QdatNodes(8) + hex;
    struct Case {
        const char* what;
        const char* ext;
        std::string text;
        int kind;  // 0 qdat, 1 ANSYS list, 2 Patran, 3 GiD
        // The readers answer 1 when they give up on a shape they do not support, and 402 when the
        // text cannot be read or yields no element. A skipped pyramid is not an error in itself,
        // but as the single element it leaves an empty mesh and so gives 402.
        int result;
    } cases[] = {
        {"qdat version 1.2", "qdat", "ANSYS-QARN 1.2\n" + body, 0, 402},
        {"qdat without its header", "qdat", body, 0, 402},
        {"qdat cut inside an element", "qdat", "ANSYS-QARN 1.1\n" + body.substr(0, body.size() - 6), 0, 402},
        {"qdat node number not a number", "qdat", "ANSYS-QARN 1.1\n8 1\n" + QdatNodes(7) + "x 1 1 1\n" + hex,
         0, 402},
        {"qdat negative node number", "qdat", "ANSYS-QARN 1.1\n8 1\n" + QdatNodes(7) + "-5 1 1 1\n" + hex, 0,
         402},
        {"qdat node the file does not define", "qdat",
         "ANSYS-QARN 1.1\n8 1\n" + QdatNodes(8) + "1 0 185 10 20 30 40 50 60 70 99 1\n", 0, 402},
        {"qdat shell of two corners", "qdat",
         "ANSYS-QARN 1.1\n8 1\n" + QdatNodes(8) + "1 0 181 10 20 20 20 0 0 0 0 1\n", 0, 1},
        {"qdat only a skipped pyramid", "qdat",
         "ANSYS-QARN 1.1\n8 1\n" + QdatNodes(8) + "1 0 185 10 20 30 40 50 50 50 50 1\n", 0, 402},
        {"qdat counts beyond the file", "qdat", "ANSYS-QARN 1.1\n800000000 1\n" + QdatNodes(8) + hex, 0, 402},
        {"list triangle", "dat", "8 1\n" + QdatNodes(8) + "1 50 60 70 70 0 0 0 0 1\n", 1, 1},
        {"list row cut short", "dat", "8 1\n" + QdatNodes(8) + "1 10 20 30\n", 1, 402},
        {"list without elements", "dat", "8 0\n" + QdatNodes(8), 1, 402},
        {"GiD comment between element lines", "msh",
         "MESH \"a\" dimension 3 ElemType Tetrahedra Nnode 4\nCoordinates\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 "
         "1\n"
         "end coordinates\nElements\n1 1 2 3 4\n# note\n2 1 2 3 4\nend elements\n",
         3, 402},
        {"GiD without end coordinates", "msh",
         "MESH \"a\" dimension 3 ElemType Tetrahedra Nnode 4\nCoordinates\n1 0 0 0\nElements\n1 1 1 1 1\nend "
         "elements\n",
         3, 402},
        {"GiD node number not a number", "msh",
         "MESH \"a\" dimension 3 ElemType Tetrahedra Nnode 4\nCoordinates\n1 0 0 0\nend "
         "coordinates\nElements\n"
         "1 1 1 x 1\nend elements\n",
         3, 402},
        {"GiD node the file does not define", "msh",
         "MESH \"a\" dimension 3 ElemType Tetrahedra Nnode 4\nCoordinates\n1 0 0 0\nend "
         "coordinates\nElements\n"
         "1 1 1 2 1\nend elements\n",
         3, 402},
        {"GiD file that ends inside the elements", "msh",
         "MESH \"a\" dimension 3 ElemType Tetrahedra Nnode 4\nCoordinates\n1 0 0 0\nend "
         "coordinates\nElements\n"
         "1 1 1 1 1\n",
         3, 402},
        {"GiD without a block", "msh", "nothing here\n", 3, 402},
    };
    for (const Case& c : cases) {
        ZOzi m;
        // Each case starts from a freshly seeded model, so damage done by one refusal cannot hide
        // in or spread to the next.
        Seed(m);
        const std::string path = Write(std::string("bad.") + c.ext, c.text);
        // No case expects -1, so a result that was never assigned cannot pass.
        int result = -1;
        switch (c.kind) {
            case 0:
                result = m.ImportAnsysQdat(path.c_str());
                break;
            case 1:
                result = m.ImportAnsysMesh(path.c_str());
                break;
            case 2:
                result = m.ImportPatranMesh(path.c_str(), 1);
                break;
            default:
                result = m.ImportGidMesh(path.c_str());
        }
        EXPECT_EQ(result, c.result) << c.what;
        ExpectSeed(m, c.what);
    }
    // One model goes through all three failing calls, so the single check at the end covers them
    // together. A null path is refused like a missing mesh, with 402, whereas the particle reader
    // answers 1.
    ZOzi m;
    Seed(m);
    EXPECT_EQ(m.ImportAnsysQdat((m_dir / "missing.qdat").c_str()), 402);
    EXPECT_EQ(m.ImportAnsysMesh(nullptr), 402);
    EXPECT_EQ(m.ImportParFile((m_dir / "missing.par").c_str()), 1);
    ExpectSeed(m, "missing files");
}

TEST_F(FileImports, AnsysListShapesFromZerosAndRepeats) {
    HostCapture host;
    ZOzi m;
    // These rows have no element name, so zeros and repeats alone decide. Corners 5 6 7 8 followed
    // by zeros are a quadrilateral, but the same corners with 8 repeated are a tetrahedron; 1 2 3
    // 4 5 6 6 6 has six distinct corners and is a wedge. Numbering starts at 1 here, so node
    // number 5 is index 4.
    const std::string path = Write("m.dat", "8 4\r\n" + QdatNodes(8, 1, 1) +
                                                "12 5 6 7 8 0 0 0 0 3\r\n"
                                                "13 5 6 7 8 8 8 8 8 3\r\n"
                                                "14 1 2 3 4 5 6 6 6 4\r\n"
                                                "15 1 2 3 4 5 6 7 8 3\r\n");
    ASSERT_EQ(m.ImportAnsysMesh(path.c_str()), 0);
    ASSERT_EQ(m.m_aElems.size(), 4u);
    EXPECT_EQ(m.m_aElems[0]->GetType(), 4);  // quadrilateral
    EXPECT_EQ(Nodes(m.m_aElems[0]), (std::vector<unsigned>{4, 5, 6, 7}));
    EXPECT_EQ(m.m_aElems[1]->GetType(), 1);  // tetrahedron
    EXPECT_EQ(m.m_aElems[2]->GetType(), 2);  // wedge
    EXPECT_EQ(m.m_aElems[2]->GetNodeCount(), 6u);
    EXPECT_EQ(m.m_aElems[3]->GetType(), 0);
    ASSERT_EQ(m.m_aGroups.size(), 2u);
    EXPECT_EQ(m.m_aGroups[0].m_strName, "3");
    EXPECT_EQ(static_cast<CElem*>(m.m_aElems[2])->m_iGroup, 1);

    // Three distinct corners followed by zeros are refused by this reader with result 1, although
    // the qdat reader accepts a triangle. The model stays empty.
    ZOzi t;
    const std::string tri = Write("tri.dat", "8 1\n" + QdatNodes(8, 1, 1) + "1 5 6 7 7 0 0 0 0 1\n");
    EXPECT_EQ(t.ImportAnsysMesh(tri.c_str()), 1);
    EXPECT_NE(HostCapture::Text().find(
                  "Unsupported shape found while importing Ansys mesh: elem = 1, TotalVertices = 3\n"),
              std::string::npos);
    EXPECT_TRUE(t.m_aElems.empty());
}

TEST_F(FileImports, PatranShapesAndTheOneGroup) {
    HostCapture host;
    // Two hexahedra written by our own exporter, read back into group 4.
    ZOzi src;
    // Twelve nodes in three layers of four, x varying fastest: node 7 lies at (1, 1, 1).
    for (int i = 0; i < 12; ++i) src.m_aNodes.push_back({double(i % 2), double((i / 2) % 2), double(i / 4)});
    // Because x varies fastest, going round a layer takes the order 0, 1, 3, 2. The two elements
    // share nodes 4 to 7, the middle layer.
    const unsigned h[2][8] = {{0, 1, 3, 2, 4, 5, 7, 6}, {4, 5, 7, 6, 8, 9, 11, 10}};
    for (const auto& n : h) {
        auto* e = new CElemHex8;
        std::copy(n, n + 8, e->m_nNode);
        e->m_iGroup = 0;
        src.m_aElems.push_back(e);
    }
    const std::string path = (m_dir / "two.pat").string();
    ASSERT_EQ(src.ExportPatranMesh(path.c_str()), 0);
    ZOzi m;
    ASSERT_EQ(m.ImportPatranMesh(path.c_str(), 4), 0);
    ASSERT_EQ(m.m_aGroups.size(), 1u);
    EXPECT_EQ(m.m_aGroups[0].m_iId, 4);
    EXPECT_EQ(m.m_aGroups[0].m_strName, "4");
    ASSERT_EQ(m.m_aElems.size(), 2u);
    // Nodes are not merged on reading: two elements of eight corners give 16 nodes where the
    // source had 12. Indices therefore differ from the source, and the loop below compares
    // coordinates instead.
    ASSERT_EQ(m.m_aNodes.size(), 16u);  // one copy per element vertex
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(static_cast<CElem*>(m.m_aElems[e])->m_iGroup, 0);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(m.m_aNodes[m.m_aElems[e]->GetNode(k)], src.m_aNodes[h[e][k]]) << e << " " << k;
    }

    // The same file with the second element's shape or node count changed.
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finds the header card of element 2 by its fixed-width columns. The match begins at the line
    // end before the card, so the shape code 8 is its last character, at offset 18. A change to
    // the exporter's column widths would make this search fail.
    const std::size_t at = text.find("\n 2       2       8");
    ASSERT_NE(at, std::string::npos);
    std::string shape2 = text, count6 = text;
    shape2.replace(at + 18, 1, "2");
    // Start of the next card, whose first field is eight columns wide and holds the node count;
    // its digit is at offset 7.
    const std::size_t card = text.find('\n', at + 1) + 1;
    count6.replace(card + 7, 1, "6");
    ZOzi a, b;
    EXPECT_EQ(a.ImportPatranMesh(Write("bar.pat", shape2).c_str(), 1), 1);
    EXPECT_NE(
        HostCapture::Text().find("Unsupported shape found while importing Ansys mesh: elem = 2, shape = 2\n"),
        std::string::npos);
    // A shape that is not supported gives 1, and a node count that does not fit the shape gives 2.
    // Neither leaves elements behind.
    EXPECT_EQ(b.ImportPatranMesh(Write("six.pat", count6).c_str(), 1), 2);
    EXPECT_TRUE(a.m_aElems.empty());
    EXPECT_TRUE(b.m_aElems.empty());
}

TEST_F(FileImports, GidBlocksMaterialsAndKeywordCase) {
    HostCapture host;
    ZOzi m;
    // An element row may end with a material number after its nodes. For a triangle, "1 1 2 3" has
    // none, while "2 2 4 3 3" is element 2 on nodes 2, 4 and 3 with material 3. The second block's
    // coordinate section is empty, so its element refers to nodes defined in the first block.
    const std::string path = Write("m.msh",
                                   "# written by hand\n"
                                   "MESH \"one\" dimension 3 ElemType Triangle Nnode 3\n"
                                   "COORDINATES\n"
                                   "# numbers\n"
                                   "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 1 1 0\n"
                                   "END COORDINATES\n"
                                   "ELEMENTS\n"
                                   "1 1 2 3\n"
                                   "2 2 4 3 3\n"
                                   "end elements\n"
                                   "MESH \"two\" dimension 3 ElemType Quadrilateral Nnode 4\n"
                                   "Coordinates\n"
                                   "end coordinates\n"
                                   "Elements\n"
                                   "3 1 2 4 3 1\n"
                                   "End Elements\n");
    ASSERT_EQ(m.ImportGidMesh(path.c_str()), 0);
    ASSERT_EQ(m.m_aElems.size(), 3u);
    EXPECT_EQ(m.m_aElems[0]->GetType(), 3);
    EXPECT_EQ(m.m_aElems[2]->GetType(), 4);
    // The group index is the material number itself, with 0 for elements that name none. The
    // highest material is 3, so there are four records, and the gap at 2 keeps a record with an
    // empty name so that the index of material 3 stays right.
    ASSERT_EQ(m.m_aGroups.size(), 4u);
    EXPECT_EQ(m.m_aGroups[0].m_strName, "Default Mat");
    EXPECT_EQ(m.m_aGroups[1].m_strName, "Mat 1");
    EXPECT_EQ(m.m_aGroups[2].m_strName, "");  // no element names material 2
    EXPECT_EQ(m.m_aGroups[3].m_strName, "Mat 3");
    EXPECT_EQ(m.m_aGroups[3].m_iId, 3);
    EXPECT_EQ(static_cast<CElem*>(m.m_aElems[0])->m_iGroup, 0);
    EXPECT_EQ(static_cast<CElem*>(m.m_aElems[1])->m_iGroup, 3);
    EXPECT_EQ(Nodes(m.m_aElems[2]), (std::vector<unsigned>{0, 1, 3, 2}));
    // The node figure counts element corners, 3 + 3 + 4 = 10, not the four nodes listed.
    EXPECT_NE(HostCapture::Text().find("3 elements, 10 nodes readin.\n"), std::string::npos);

    // An unknown type word ends reading; the earlier blocks are kept.
    ZOzi p;
    const std::string later =
        Write("later.msh",
              "MESH \"a\" dimension 3 ElemType Tetrahedra Nnode 4\nCoordinates\n1 0 0 0\n2 1 0 0\n"
              "3 0 1 0\n4 0 0 1\nend coordinates\nElements\n1 1 2 3 4\nend elements\n"
              "MESH \"b\" dimension 3 ElemType Sphere Nnode 1\nCoordinates\nend coordinates\n"
              "Elements\n2 1\nend elements\n");
    ASSERT_EQ(p.ImportGidMesh(later.c_str()), 0);
    EXPECT_EQ(p.m_aElems.size(), 1u);
}

TEST_F(FileImports, ParticleFilePacksEightToAnElement) {
    HostCapture host;
    // Builds a particle file with one row per group entry, numbered from 1. At row index wrongAt
    // the number is one too high: index 2 gets 4 instead of 3.
    auto file = [](const std::vector<int>& groups, int wrongAt = -1) {
        std::string t =
            "Total Ball No " + std::to_string(groups.size()) + "\nNumber Type Group Model Rad X Y Z\n";
        for (std::size_t i = 0; i < groups.size(); ++i)
            t += std::to_string(static_cast<int>(i) == wrongAt ? i + 2 : i + 1) + " 1 " +
                 std::to_string(groups[i]) + " 1 0.5 " + std::to_string(i) + " 0 0\n";
        return t;
    };
    ZOzi m;
    Seed(m);
    ASSERT_EQ(m.ImportParFile(Write("p.par", file({5, 2, 5})).c_str()), 0);
    // The three particles are packed into one element, and the seeded tetrahedron is gone. The
    // group table, unlike the element list, is extended and not replaced.
    ASSERT_EQ(m.m_aElems.size(), 1u);
    EXPECT_EQ(m.m_aElems[0]->GetType(), 13);
    auto* par = static_cast<CElemPar*>(m.m_aElems[0]);
    EXPECT_EQ(par->GetNodeCount(), 3u);
    // Groups 5 and 2 are appended after the model's group "old".
    ASSERT_EQ(m.m_aGroups.size(), 3u);
    EXPECT_EQ(m.m_aGroups[1].m_strName, "5");
    EXPECT_EQ(m.m_aGroups[2].m_strName, "2");
    // Each particle carries its own group index. File groups 5, 2, 5 became records 1, 2 and 1,
    // because record 0 is the group the model already had.
    EXPECT_EQ(par->GetNodeGrpNo(0), 1);
    EXPECT_EQ(par->GetNodeGrpNo(1), 2);
    EXPECT_EQ(par->GetNodeGrpNo(2), 1);
    EXPECT_EQ(par->GetRadius(2), 0.5);
    EXPECT_EQ(m.m_aNodes[2].x, 2.0);
    EXPECT_NE(HostCapture::Text().find("3 elements, 3 nodes readin.\n"), std::string::npos);
    ASSERT_NE(m.m_pAux, nullptr);
    EXPECT_TRUE(m.m_pAux->m_aFaces.empty());
    EXPECT_EQ(m.m_pAux->m_aElemShow.size(), 1u);

    ZOzi s;
    ASSERT_EQ(s.ImportParFile(Write("16.par", file(std::vector<int>(16, 1))).c_str()), 0);
    ASSERT_EQ(s.m_aElems.size(), 2u);  // two of eight; no element is made for no particle
    EXPECT_EQ(s.m_aElems[1]->GetType(), 12);

    // Refusals: a number out of sequence among the first eight (quiet) or among the rest (a
    // message box), and a first line of another kind (the output window).
    struct Case {
        std::string text;
        bool box;
        bool window;
    } cases[] = {{file({1, 1, 1, 1, 1, 1, 1, 1, 1}, 2), false, false},
                 {file({1, 1, 1, 1, 1, 1, 1, 1, 1}, 8), true, false},
                 {"Total Balls 3\n", false, true},
                 {file({1, 1, 1}).substr(0, 60), true, false}};
    for (const Case& c : cases) {
        ZOzi r;
        Seed(r);
        // The captured text is kept between cases, and the check below compares the whole text, so
        // it has to start empty.
        HostCapture::Text().clear();
        // The message box text is looked for on the error stream. The capture is opened and closed
        // in each case, so one box cannot be counted for another file.
        testing::internal::CaptureStderr();
        EXPECT_EQ(r.ImportParFile(Write("bad.par", c.text).c_str()), 1) << c.text;
        const std::string box = testing::internal::GetCapturedStderr();
        EXPECT_EQ(box.find("Unknown format.") != std::string::npos, c.box) << c.text;
        EXPECT_EQ(HostCapture::Text() == "Unknown format.", c.window) << c.text;
        ExpectSeed(r, c.text);
    }
}

// A file saved with a UTF-8 byte order mark and CRLF line ends reads as the plain file: the same
// elements and nodes from each reader.
TEST_F(FileImports, ByteOrderMarkAndCrlfReadAsThePlainFile) {
    HostCapture host;
    // Puts the three mark bytes in front and a carriage return before each line feed; the other
    // characters stay as they are.
    auto marked = [](const std::string& text) {
        std::string out = "\xEF\xBB\xBF";
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    };
    struct Case {
        const char* what;
        std::string text;
        // Each reader is a lambda without captures, which converts to this plain function pointer,
        // so one loop can drive three different importers.
        int (*read)(ZOzi&, const char*);
    } cases[] = {
        {"element list", "4 1\n" + QdatNodes(4, 1, 1) + "1 1 2 3 4 4 4 4 4 1\n",
         [](ZOzi& m, const char* p) { return m.ImportAnsysMesh(p); }},
        {"particle file",
         "Total Ball No 2\nNumber Type Group Model Rad X Y Z\n1 1 1 1 0.5 0 0 0\n2 1 1 1 0.5 1 0 0\n",
         [](ZOzi& m, const char* p) { return m.ImportParFile(p); }},
        {"gmsh",
         "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n"
         "$EndNodes\n$Elements\n1\n1 4 2 1 1 1 2 3 4\n$EndElements\n",
         [](ZOzi& m, const char* p) { return m.ImportGmsh3D(p); }},
    };
    for (const Case& c : cases) {
        ZOzi plain, copy;
        ASSERT_EQ(c.read(plain, Write("plain.txt", c.text).c_str()), 0) << c.what;
        ASSERT_EQ(c.read(copy, Write("marked.txt", marked(c.text)).c_str()), 0) << c.what;
        // Without this, two models that were both left empty would agree and the comparison would
        // pass.
        ASSERT_FALSE(plain.m_aElems.empty()) << c.what;
        EXPECT_EQ(copy.m_aElems.size(), plain.m_aElems.size()) << c.what;
        EXPECT_EQ(copy.m_aNodes.size(), plain.m_aNodes.size()) << c.what;
        // The size expectations above do not stop the test, so the loop is bounded by both lists
        // to keep the indexing in range.
        for (std::size_t i = 0; i < plain.m_aNodes.size() && i < copy.m_aNodes.size(); ++i)
            EXPECT_EQ(copy.m_aNodes[i].x, plain.m_aNodes[i].x) << c.what << " node " << i;
    }
}

// Gmsh groups: by physical names in ascending tag order, or by first appearance; tags without
// a name (sparse tags, tag 0) append a record named by the number instead of indexing past the
// table.
TEST_F(FileImports, GmshGroupsByNamesOrFirstAppearance) {
    HostCapture host;
    const std::string head = "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n";
    const std::string nodes = "$Nodes\n4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n$EndNodes\n";
    // Each row is a four-node tetrahedron (Gmsh type 4) with two tags, the first being the
    // physical tag. For tag 5 the first row reads "1 4 2 5 1 1 2 3 4". The elements all use the
    // same four nodes, since only their groups are compared.
    auto elements = [](const std::vector<int>& tags) {
        std::string t = "$Elements\n" + std::to_string(tags.size()) + "\n";
        for (std::size_t i = 0; i < tags.size(); ++i)
            t += std::to_string(i + 1) + " 4 2 " + std::to_string(tags[i]) + " 1 1 2 3 4\n";
        return t + "$EndElements\n";
    };
    // Writes the names in the order given, so a case can list tag 2 before tag 1 and show that the
    // records still come out in ascending tag order.
    auto names = [](const std::vector<std::pair<int, const char*>>& list) {
        std::string t = "$PhysicalNames\n" + std::to_string(list.size()) + "\n";
        for (const auto& [tag, name] : list) t += "3 " + std::to_string(tag) + " \"" + name + "\"\n";
        return t + "$EndPhysicalNames\n";
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> groups;  // names in record order
        std::vector<int> ids;
        // Expected record index per element, not its tag. In the case of unnamed tags, tag 1 has
        // the name "a" and takes record 0; element tags 3, 1, 0 then append "3" as record 1 and
        // "0" as record 2, which gives {1, 0, 2}.
        std::vector<int> elementGroups;
    } cases[] = {
        {"first appearance", head + nodes + elements({5, 2, 5}), {"5", "2"}, {5, 2}, {0, 1, 0}},
        {"named, ascending tags",
         head + names({{2, "soil"}, {1, "rock"}}) + nodes + elements({2, 1}),
         {"rock", "soil"},
         {1, 2},
         {1, 0}},
        {"sparse named tags 1 and 5",
         head + names({{5, "b"}, {1, "a"}}) + nodes + elements({5, 1, 5}),
         {"a", "b"},
         {1, 5},
         {1, 0, 1}},
        {"unnamed tags appended",
         head + names({{1, "a"}}) + nodes + elements({3, 1, 0}),
         {"a", "3", "0"},
         {1, 3, 0},
         {1, 0, 2}},
        {"repeated tag keeps its first name",
         head + names({{1, "a"}, {1, "z"}}) + nodes + elements({1}),
         {"a"},
         {1},
         {0}},
    };
    for (const Case& c : cases) {
        ZOzi m;
        ASSERT_EQ(m.ImportGmshMix(Write("g.msh", c.text).c_str()), 0) << c.what;
        // Stops before the indexing below if the record count is off.
        ASSERT_EQ(m.m_aGroups.size(), c.groups.size()) << c.what;
        for (std::size_t g = 0; g < c.groups.size(); ++g) {
            EXPECT_EQ(m.m_aGroups[g].m_strName, c.groups[g]) << c.what;
            EXPECT_EQ(m.m_aGroups[g].m_iId, c.ids[g]) << c.what;
        }
        ASSERT_EQ(m.m_aElems.size(), c.elementGroups.size()) << c.what;
        for (std::size_t e = 0; e < c.elementGroups.size(); ++e)
            EXPECT_EQ(static_cast<CElem*>(m.m_aElems[e])->m_iGroup, c.elementGroups[e]) << c.what << " " << e;
    }
}

// A model text of two stacked unit hexahedra, two materials and two stages; `second` is its
// second line, `tail` replaces the end from the elements on.
std::string ModelText(const std::string& second = "2.00", const std::string& elements = "") {
    std::string t = "GiD Interface for QARN\n" + second +
                    "\nProblem type line\nanything\n"
                    "IfLarge 1\nUnused 7\nGravityX 0 GravityY 0 GravityZ -9.81\n"
                    "2\n"
                    "MATNAME rock one\nEX 1 3e10\nNUXY 1 0.25\nDENS 1 2600\nXYZ 1 5\nDILAT 1 10\nENDMAT\n"
                    "MATNAME soil\nCOH 1 2e4\nFRICA 1 25\nTENS 1 1e3\nENDMAT\n"
                    "12 2 0\n";
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 4; ++j) {
            // The four corners of a layer go round the square: (0,0), (1,0), (1,1), (0,1). Node
            // numbers are 4k + j + 1, so k = 1, j = 2 is node 7 at (1, 1, 1), the line that a
            // refusal case searches for. Changing this numbering breaks that search.
            const int x = j == 1 || j == 2, y = j >= 2;
            t += std::to_string(4 * k + j + 1) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                 std::to_string(k) + "\n";
        }
    // By default the second row is numbered 3 where 2 is due. This is reported but does not stop
    // the reading, and the element still takes the second place. The columns are number, shape
    // code, group and eight nodes.
    t += elements.empty() ? "1 0 1 1 2 3 4 5 6 7 8\n3 0 2 5 6 7 8 9 10 11 12\n" : elements;
    // Two stages, each with its control values and then three counted lists. A constraint row is a
    // node, three flags, three velocities and a value; a force row is a node and three components;
    // a pressure row is an element, a face and a value. The second stage repeats the first one's
    // force and has no pressures.
    t += "2\n"
         "LargeDisp 1\nMaxSteps 5000\nThird 7\nMaxTime 1.5\nCtrl 0.7\nSub 258\n"
         "Constraints 3\n1 1 1 1 0.5 0 0 0\n2 1 1 1 9 9 9 0\n5 0 0 1 0 0 0 3\n"
         "1\n9 0 0 -1000\n"
         "3\n1 3 2e5\n9 1 1e5\n1 7 1e5\n"
         "LargeDisp 0\nMaxSteps 100\nThird 1\nMaxTime 2\nCtrl 0.8\nSub 1\n"
         "Constraints 1\n12 1 0 0 0 0 0 0\n"
         "1\n9 0 0 -1000\n"
         "0\n";
    return t;
}

TEST_F(FileImports, ModelTextReadsMaterialsStagesAndSets) {
    HostCapture host;
    ZOzi m;
    // A set already in the model has to survive the import; it also shifts the numbering, so the
    // first set read is "Constrain 2" at index 1.
    CConstrainSet earlier;
    earlier.m_strName = "kept";
    m.m_aConstrainSets.push_back(earlier);
    bool flag = false;
    testing::internal::CaptureStdout();
    ASSERT_EQ(m.ImportModelText(Write("m.txt", ModelText()).c_str(), flag), 0);
    // The whole output is compared, so the misnumbered second element must be the one thing
    // reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error importing Gid mesh: elem num not equal; elem = 2, shape = 0\n");
    EXPECT_TRUE(flag);
    EXPECT_EQ(m.m_dGravity[2], -9.81);
    ASSERT_EQ(m.m_aNodes.size(), 12u);
    ASSERT_EQ(m.m_aElems.size(), 2u);
    EXPECT_EQ(m.m_aElems[1]->GetType(), CElemHex8().GetType());
    // Record 0 is the added "default" entry, so material numbers from 1 serve directly as indices
    // for groups and materials.
    EXPECT_EQ(static_cast<CElem*>(m.m_aElems[1])->m_iGroup, 2);
    EXPECT_EQ(Nodes(m.m_aElems[1]), (std::vector<unsigned>{4, 5, 6, 7, 8, 9, 10, 11}));
    ASSERT_NE(m.m_pAux, nullptr);
    // Node index 4 belongs to the middle layer and is used by both hexahedra.
    EXPECT_EQ(m.m_pAux->m_aNodeElems[4].size(), 2u);

    ASSERT_EQ(m.m_aGroups.size(), 3u);
    EXPECT_EQ(m.m_aGroups[0].m_strName, "default");
    EXPECT_EQ(m.m_aGroups[0].m_iMat, 0);
    EXPECT_EQ(m.m_aGroups[1].m_strName, " rock one");  // the rest of the line, its blank included
    EXPECT_EQ(m.m_aGroups[2].m_iId, 2);
    EXPECT_EQ(m.m_aGroups[2].m_iMat, 2);
    ASSERT_EQ(m.m_aMatInfo.size(), 3u);
    EXPECT_EQ(m.m_aMatInfo[0].m_strName, "default");
    EXPECT_EQ(m.m_aMatInfo[2].m_strName, " soil");
    ASSERT_EQ(m.m_aMats.size(), 3u);
    EXPECT_EQ(m.m_aMats[1].m_dE, 3e10);
    EXPECT_EQ(m.m_aMats[1].m_dNu, 0.25);
    EXPECT_EQ(m.m_aMats[1].m_dDensity, 2600);
    EXPECT_EQ(m.m_aMats[1].m_dExtraValue, 10);
    EXPECT_EQ(m.m_aMats[2].m_dCohesion, 2e4);
    EXPECT_EQ(m.m_aMats[2].m_dFriction, 25);
    EXPECT_EQ(m.m_aMats[2].m_dTension, 1e3);
    // The soil block has no EX line, so the value from the constructor must remain and must not be
    // taken over from the material before it.
    EXPECT_EQ(m.m_aMats[2].m_dE, CBulkMaterial().m_dE);
    for (const CBulkMaterial& b : m.m_aMats) EXPECT_EQ(b.m_dDampM + b.m_dDampK, 0.0);

    ASSERT_EQ(m.m_aStages.size(), 2u);
    const CCalcCtrl& c = m.m_aStages[0].m_oCtrl;
    EXPECT_EQ(c.m_bOpt2, 1);
    EXPECT_EQ(c.m_nMaxSteps, 5000u);
    EXPECT_EQ(c.m_dRatio, 7.0);
    EXPECT_EQ(c.m_dMaxTime, 1.5);
    EXPECT_EQ(c.m_dCtrlValue, 0.7);
    EXPECT_EQ(c.m_cSubKind, 2);  // the low byte of 258
    EXPECT_EQ(m.m_aStages[1].m_oCtrl.m_bOpt2, 0);

    // Constraint lines of one stage join by their flags (the first line's velocities), numbered
    // after the model's sets; each set excludes the other stage.
    using Entries = std::vector<CNodePos>;
    auto entries = [](const CSelections& s) { return Entries(s.begin(), s.end()); };
    ASSERT_EQ(m.m_aConstrainSets.size(), 4u);
    const CConstrainSet& all = m.m_aConstrainSets[1];
    EXPECT_EQ(all.m_strName, "Constrain 2");
    EXPECT_EQ(all.m_dVel[0], 0.5);
    EXPECT_EQ(all.m_bFixed[2], 1);
    EXPECT_EQ(all.m_oSel.m_eType, CSelections::SEL_NODES);
    // A node is selected as an element and a local corner. Constraint nodes 1 and 2 are corners 0
    // and 1 of element 0. Both rows have the same three flags and so share one set, and the second
    // row's velocities of 9 are not used.
    EXPECT_EQ(entries(all.m_oSel), (Entries{{0, 0}, {0, 1}}));
    // The list names the stages where the set does not act: read in stage 0, it holds 1.
    EXPECT_EQ(all.m_aStages, std::vector<std::int32_t>{1});
    EXPECT_EQ(m.m_aConstrainSets[2].m_strName, "Constrain 3");
    EXPECT_EQ(m.m_aConstrainSets[2].m_nValue, 3u);
    // Node 5 is index 4, shared by both elements, so a single constraint row yields two entries:
    // corner 4 of element 0 and corner 0 of element 1.
    EXPECT_EQ(entries(m.m_aConstrainSets[2].m_oSel), (Entries{{0, 4}, {1, 0}}));
    EXPECT_EQ(m.m_aConstrainSets[3].m_strName, "Constrain 4");
    EXPECT_EQ(m.m_aConstrainSets[3].m_aStages, std::vector<std::int32_t>{0});
    // Node 12 is index 11, the last corner of the upper element alone, hence one entry.
    EXPECT_EQ(entries(m.m_aConstrainSets[3].m_oSel), (Entries{{1, 7}}));

    // The same force in two stages makes two sets.
    ASSERT_EQ(m.m_aForceSets.size(), 2u);
    // Force sets and pressure sets are numbered separately from the constraint sets, each from 1
    // because the model had none.
    EXPECT_EQ(m.m_aForceSets[0].m_strName, "Force 1");
    EXPECT_EQ(m.m_aForceSets[1].m_strName, "Force 2");
    EXPECT_EQ(m.m_aForceSets[1].m_dValue[2], -1000);
    EXPECT_EQ(m.m_aForceSets[1].m_bPressure, 0);
    EXPECT_EQ(m.m_aForceSets[0].m_aStages, std::vector<std::int32_t>{1});
    // Node 9 is index 8, corner 4 of the upper element.
    EXPECT_EQ(entries(m.m_aForceSets[0].m_oSel), (Entries{{1, 4}}));

    // GiD face 3 of a hexahedron is local face 4; a missing element and face 7 are skipped.
    ASSERT_EQ(m.m_aPressureSets.size(), 1u);
    const CLoadSet& p = m.m_aPressureSets[0];
    EXPECT_EQ(p.m_strName, "Pressure 1");
    // The pressure goes into the first component, and the flag below tells such a set from a force
    // set, which uses all three.
    EXPECT_EQ(p.m_dValue[0], 2e5);
    EXPECT_EQ(p.m_bPressure, 1);
    EXPECT_EQ(p.m_oSel.m_eType, CSelections::SEL_FACES);
    EXPECT_EQ(entries(p.m_oSel), (Entries{{0, 4}}));
}

TEST_F(FileImports, ModelTextRefusalsLeaveTheModel) {
    HostCapture host;
    const std::string good = ModelText();
    struct Case {
        const char* what;
        std::string text;
        int result;
    };
    // Wrong opening lines give 1 and damage further on gives 402. The cuts are found by searching
    // for text: stopping at "FRICA" leaves the soil block without its ENDMAT, and stopping before
    // node 7 leaves six of the twelve announced nodes. A word in place of an element number is
    // refused, although a wrong number in the same place is merely reported. The second element
    // rows are numbered 2 here, so that no case depends on that report.
    const std::vector<Case> cases = {
        {"second line 2.0", ModelText("2.0"), 1},
        {"another first line", "GiD Interface\n2.00\n", 1},
        {"cut inside a material", good.substr(0, good.find("FRICA")), 402},
        {"cut inside the nodes", good.substr(0, good.find("\n7 1 1 1")), 402},
        {"cut inside the stages", good.substr(0, good.find("Constraints 1")), 402},
        {"a node number no line defines",
         ModelText("2.00", "1 0 1 1 2 3 4 5 6 7 99\n2 0 2 5 6 7 8 9 10 11 12\n"), 402},
        {"a group beyond the materials",
         ModelText("2.00", "1 0 3 1 2 3 4 5 6 7 8\n2 0 2 5 6 7 8 9 10 11 12\n"), 402},
        {"shape code 3", ModelText("2.00", "1 3 1 1 2 3 4 5 6 7 8\n2 0 2 5 6 7 8 9 10 11 12\n"), 402},
        {"a word for an element number",
         ModelText("2.00", "x 0 1 1 2 3 4 5 6 7 8\n2 0 2 5 6 7 8 9 10 11 12\n"), 402},
        {"an element count beyond the text",
         std::string(good).replace(good.find("12 2 0"), 6, "12 99999999999 0"), 402},
    };
    for (const Case& c : cases) {
        ZOzi m;
        // The seed has no stages or constraint sets, so the empty checks below show that nothing
        // read before the fault was kept.
        Seed(m);
        bool flag = false;
        EXPECT_EQ(m.ImportModelText(Write("m.txt", c.text).c_str(), flag), c.result) << c.what;
        ExpectSeed(m, c.what);
        EXPECT_TRUE(m.m_aStages.empty()) << c.what;
        EXPECT_TRUE(m.m_aConstrainSets.empty()) << c.what;
        // The flag is an output too and must stay untouched when the text is refused.
        EXPECT_FALSE(flag) << c.what;
    }
    ZOzi m;
    bool flag = false;
    EXPECT_EQ(m.ImportModelText((m_dir / "none.txt").string().c_str(), flag), 1);
}

// Any one byte of the model text replaced by a digit, a letter or a line end is read or refused
// with the model left as it was; no table is indexed by what the file says.
TEST_F(FileImports, ModelTextWithAnyByteChangedIsReadOrRefused) {
    HostCapture host;
    const std::string good = ModelText();
    // Some of the changed texts draw a message about element numbers, so the output is collected
    // for the whole run instead of being printed thousands of times.
    testing::internal::CaptureStdout();
    for (std::size_t at = 0; at < good.size(); ++at)
        for (char c : {'9', 'x', '\n'}) {
            // Each variant starts from the unchanged text, so exactly one position differs and a
            // failure can be traced by its offset. Writing the character that already stood there
            // simply gives the good text again.
            std::string text = good;
            text[at] = c;
            ZOzi m;
            Seed(m);
            bool flag = false;
            const int result = m.ImportModelText(Write("m.txt", text).c_str(), flag);
            ASSERT_TRUE(result == 0 || result == 1 || result == 402) << at << " " << result;
            // A refused text must leave the seed behind; an accepted one has replaced it, so only
            // the ranges below can be checked.
            if (result != 0) {
                ExpectSeed(m, std::to_string(at));
                continue;
            }
            // A changed digit can give a different but readable model. Whatever was accepted, each
            // corner must still index an existing node.
            for (CVirtualElem* e : m.m_aElems)
                for (unsigned k = 0; k < e->GetNodeCount(); ++k)
                    ASSERT_LT(e->GetNode(static_cast<int>(k)), m.m_aNodes.size());
            // Constraint entries point back into the element list, so a changed node number must
            // not leave one that refers past its end.
            for (const CConstrainSet& s : m.m_aConstrainSets)
                for (const CNodePos& p : s.m_oSel) ASSERT_LT(p.m_uElem, m.m_aElems.size());
        }
    // Ends the capture begun before the loops; the collected text is not needed.
    testing::internal::GetCapturedStdout();
}
