/*
 * Runs the mesh readers for seven file formats against one small model, both through import_grid
 * and directly through Parse_Mesh_Text. A text builder per format feeds the parameterized tests,
 * which import the intact text with both kinds of line end and then expect truncated or edited
 * copies to be refused without a trace in the model. The later tests pin down rules of single
 * formats, such as group numbering and degenerate rows. Parse_Mesh_Text fills a StagedMesh and a
 * reason and needs no kernel model, while import_grid also changes the global lists, Stop_Cal and
 * the host messages.
 */
#include "kernel/setup/mesh_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/setup_fixture.h"

namespace {

// Every fixture holds the same model: a unit-cube hexahedron on nodes 1..8 of the kernel order
// and a tetrahedron on nodes 1, 2, 4, 5, with the node numbers 10, 20, ..., 80 in the file.
const double Cube[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// The format must take one int and then three doubles, in that order, since the arguments are
// fixed here. Node i gets the number 10 * (i + 1), so file numbers never equal the kernel numbers
// 1 to 8 and a missing renumbering shows up.
std::string Rows(const char* format) {
    std::string out;
    char line[160];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(line, sizeof line, format, 10 * (i + 1), Cube[i][0], Cube[i][1], Cube[i][2]);
        out += line;
    }
    return out;
}

// The tetrahedron fills all eight places by repetition: 10 20 40 40 50 50 50 50 collapses to the
// nodes 10, 20, 40, 50. The last number of an element row is its group.
std::string Ansys() {
    return "8 2\r\n" + Rows("%d\t%.10e\t%.10e\t%.10e\r\n") + "1 10 20 30 40 50 60 70 80 3\r\n" +
           "2 10 20 40 40 50 50 50 50 3\r\n";
}

// In a block header the second number selects the shape (5 for the hexahedron, 4 for the
// tetrahedron), the fourth is the node count and the fifth the element count. The second block
// brings 0 nodes and refers to those of the first. The group is the seventh number of an element
// record.
std::string Gid() {
    std::string t = "0 5 0 8 1\n";
    char line[160];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(line, sizeof line, "%d 0 0 0 0 0 0 0\n%g %g %g\n", 10 * (i + 1), Cube[i][0], Cube[i][1],
                      Cube[i][2]);
        t += line;
    }
    return t + "0\n1 0 0 0 0 0 3 0\n10 20 30 40 50 60 70 80\n0\n0 4 0 0 1\n0\n2 0 0 0 0 0 3 0\n10 20 40 50\n";
}

// The hexahedron's record goes on to a second line after a trailing comma. No group is given as a
// number: the two element blocks become groups 1 and 2 in their order. Keywords are written in
// mixed case on purpose of the match, which ignores case.
std::string Abaqus() {
    return "*Heading\n** two blocks\n*NODE\n" + Rows("%d, %g, %g, %g\n") +
           "*Element, type=C3D8R, elset=a\n1, 10, 20, 30, 40,\n   50, 60, 70, 80\n"
           "*ELEMENT, TYPE=C3D4\n2, 10, 20, 40, 50\n*End Part\n";
}

// The second number of an element row is the group, 3 for both, and the nodes follow it.
std::string Midas() {
    return "* nodes\n" + Rows("NODE , %d, %g, %g, %g\n") +
           "HEXA , 1, 3, 10, 20, 30, 40, 50, 60, 70, 80\nTETRA , 2, 3, 10, 20, 40, 50\n";
}

// The element count of 4 includes a point (type 15) and a line (type 1), which are read past and
// not imported. The group is the first tag, here 3. As the hexahedron is number 2 in the file but
// 1 in the model, this text also shows that elements are renumbered.
std::string Gmsh() {
    return "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$PhysicalNames\n1\n3 3 "
           "\"rock\"\n$EndPhysicalNames\n$Nodes\n8\n" +
           Rows("%d %g %g %g\n") +
           "$EndNodes\n$Elements\n4\n1 15 2 0 1 10\n2 5 2 3 1 10 20 30 40 50 60 70 80\n"
           "3 1 2 0 1 10 20\n4 4 2 3 1 10 20 40 50\n$EndElements\n";
}

// Fixed columns: a type of 2 characters and eight fields of 8, 66 in all. The values are told
// apart by position, so a field must keep its width even when it is 0.
std::string Card(int type, int id, int iv, int kc, int n1 = 0, int n2 = 0) {
    char line[128];
    std::snprintf(line, sizeof line, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", type, id, iv, kc, n1, n2, 0, 0, 0);
    return line;
}

// Card 26 announces 8 nodes and 2 elements. A node or element card has 2 in its kc field for the
// two lines after it. Card 21 opens a component and its iv field counts the values listed, two per
// member: 4 stands for the pairs 8 1 and 9 2, which name elements 1 and 2. The first component
// lists just the pair 5 10, so neither element is in it and both end in group 2.
std::string Patran() {
    std::string t = Card(25, 0, 0, 1) + "P3/PATRAN Neutral File\n" + Card(26, 0, 0, 1, 8, 2) + "summary\n";
    char line[128];
    for (int i = 0; i < 8; ++i) {
        t += Card(1, 10 * (i + 1), 0, 2);
        std::snprintf(line, sizeof line, "%16.9E%16.9E%16.9E\n", Cube[i][0], Cube[i][1], Cube[i][2]);
        t += line;
        t += "1G       6       0       0  000000\n";
    }
    t += Card(2, 1, 8, 2) +
         "       8       0       1       0 0.000000000E+00 0.000000000E+00 0.000000000E+00\n";
    t += "      10      20      30      40      50      60      70      80\n";
    t += Card(2, 2, 5, 2) +
         "       4       0       1       0 0.000000000E+00 0.000000000E+00 0.000000000E+00\n";
    t += "      10      20      40      50\n";
    t += Card(21, 1, 2, 0) + "first component\n       5      10       0       0\n";
    t += Card(21, 2, 4, 0) + "second\n       8       1       9       2\n";
    t += Card(99, 0, 0, 1);
    return t;
}

// The B8 corner order is not the kernel's. Taking the third, first, second, fifth, sixth, fourth,
// seventh and eighth node of the row gives 10, 20, 30, 40, 50, 60, 70, 80. A group name is given a
// number, 1 for rock, while a group written as a number keeps it, as 7 does here.
std::string Flac3d() {
    return "* FLAC3D grid\r\n* GRIDPOINTS\r\n" + Rows("G %d %g %g %g\r\n") +
           "* ZONES\r\nZ B8 1 20 30 10 60 40 50 70 80\r\nZ T4 2 10 20 40 50\r\n* GROUPS\r\nZGROUP "
           "rock\r\n1\r\n"
           "ZGROUP 7\r\n2\r\n";
}

// One format with its expected groups and the ways to break it. The name becomes part of the test
// name, so it may hold only characters that GoogleTest accepts there.
struct FormatCase {
    const char* name;
    int type;
    std::string (*text)();
    int hexGroup;
    int tetGroup;
    // A truncated copy ends inside this element record, after its first word.
    const char* lastRecord;
    // Edits that each break the file: (find, replace).
    std::vector<std::pair<std::string, std::string>> corruptions;
};

// Each find text is replaced at its first occurrence, so it has to be long enough to hit the
// intended place. In the Ansys text "8 2" hits the header, and the edits claim one node or one
// element too many. Other edits name a node that does not exist, spoil a number, add a surplus
// value or, for Gmsh, change the version or the flag after it.
std::vector<FormatCase> Cases() {
    return {
        {"Ansys",
         2,
         &Ansys,
         3,
         3,
         "2 10 20 40 40",
         {{"8 2", "9 2"},
          {"8 2", "8 3"},
          {"2 10 20 40 40 50", "2 10 20 40 40 99"},
          {"1 10 20 30", "1 10 20 x0"},
          {"2 10 20 40 40 50 50 50 50", "2 10 20 40 0 50 50 50 50"},
          {"3\r\n2 10", "3 7\r\n2 10"}}},
        {"Gid",
         4,
         &Gid,
         3,
         3,
         "2 0 0 0 0 0 3 0\n10",
         {{"0 5 0 8 1", "0 5 0 9 1"},
          {"0 4 0 0 1", "0 4 0 0 2"},
          {"10 20 40 50", "10 20 40 99"},
          {"0 5 0 8 1", "0 9 0 8 1"}}},
        {"Abaqus",
         5,
         &Abaqus,
         1,
         2,
         "2, 10, 20",
         {{"2, 10, 20, 40, 50", "2, 10, 20, 40, 99"},
          {"2, 10, 20, 40, 50", "2, 10, 20, 40, 50, 60"},
          {"30, 1, 1, 0", "30, 1, one, 0"}}},
        {"Midas",
         7,
         &Midas,
         3,
         3,
         "TETRA , 2, 3, 10",
         {{"TETRA , 2, 3, 10, 20, 40, 50", "TETRA , 2, 3, 10, 20, 40, 99"},
          {"NODE , 30, 1,", "NODE , 30, x,"}}},
        {"Gmsh",
         6,
         &Gmsh,
         3,
         3,
         "4 4 2 3 1 10",
         {{"$Nodes\n8", "$Nodes\n9"},
          {"$Nodes\n8", "$Nodes\n7"},
          {"$Elements\n4", "$Elements\n5"},
          {"1 10 20 40 50", "1 10 20 40 99"},
          {"2.2 0 8", "4.1 0 8"},
          {"2.2 0 8", "2.2 1 8"}}},
        {"Patran",
         1,
         &Patran,
         2,
         2,
         "      10      20      40",
         {{"       8       2", "       9       2"},
          {"      10      20      40      50", "      10      20      40      99"},
          {"       8       1       9       2", "       8       1       9       3"},
          {"       4       0       1       0", "       6       0       1       0"}}},
        {"Flac3d",
         3,
         &Flac3d,
         1,
         7,
         "Z T4 2 10",
         {{"Z T4 2 10 20 40 50", "Z T4 2 10 20 40 99"},
          {"Z B8", "Z B7"},
          {"ZGROUP 7\r\n2", "ZGROUP 7\r\n3"},
          {"G 30 1", "G 30 1e"}}},
    };
}

class MeshReaders : public SetupKernel, public ::testing::WithParamInterface<FormatCase> {};

void Check_Imported(const FormatCase& c);

// Drops every CR first and then adds one before each LF if asked to. Texts written with either
// line end thus come out uniform, and no line gets two CRs.
std::string Line_Ends(std::string text, bool crlf) {
    std::string out;
    for (char ch : text) {
        if (ch == '\r') continue;
        if (ch == '\n' && crlf) out += '\r';
        out += ch;
    }
    return out;
}

TEST_P(MeshReaders, ImportsTheFixture) {
    const FormatCase& c = GetParam();
    for (bool crlf : {true, false}) {
        SCOPED_TRACE(crlf ? "CR LF" : "LF");
        // Needed in each round: the elements of the first round would make the second import fail.
        // The two flags are reset as well, so that Check_Imported sees what this import did to
        // them.
        delete_all_dynamic_memory();
        Stop_Cal = 0;
        MeshFromFlac3D = 0;
        const std::string path = Write("mesh.txt", Line_Ends(c.text(), crlf));
        ASSERT_EQ(import_grid(c.type, path.c_str()), 0) << Last_Message();
        Check_Imported(c);
    }
}

// A failed ASSERT in here leaves just this helper, and the calling loop goes on with its next
// round.
void Check_Imported(const FormatCase& c) {
    EXPECT_EQ(Stop_Cal, 0);
    EXPECT_EQ(Total_Node_Num, 8);
    EXPECT_EQ(Total_Block_Num, 2);
    ASSERT_EQ(Elem_Vector.size(), 2u);

    const BlockElement* hex = Elem_List.first;
    EXPECT_EQ(hex->ElemType, ElemType_Hex);
    EXPECT_EQ(hex->Id, 1);
    EXPECT_EQ(hex->Model, 1);
    EXPECT_EQ(hex->Group, c.hexGroup);
    for (int i = 0; i < 8; ++i) {
        // The file number 10 * (i + 1) has become i + 1, and the corners are in kernel order
        // whatever order the format uses.
        EXPECT_EQ(hex->NodeIds[i], i + 1) << "node " << i;
        for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(hex->Nodes[i]->Coord0[a], Cube[i][a]) << "node " << i;
    }
    EXPECT_NEAR(hex->Volume0, 1.0, 1e-12);

    const BlockElement* tet = hex->Next;
    EXPECT_EQ(tet->ElemType, ElemType_Tet);
    EXPECT_EQ(tet->Group, c.tetGroup);
    const int tetNodes[4] = {1, 2, 4, 5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tet->NodeIds[i], tetNodes[i]);
    // Three unit edges meet at right angles in node 1, so the volume is 1/2 * 1/3 = 1/6.
    EXPECT_NEAR(tet->Volume0, 1.0 / 6.0, 1e-12);
    // Type 3 is the FLAC3D reader, the one format here that sets this flag.
    EXPECT_EQ(MeshFromFlac3D, c.type == 3 ? 1 : 0);
}

TEST_P(MeshReaders, RefusesTruncatedAndCorruptedCopies) {
    const FormatCase& c = GetParam();
    const std::string text = c.text();
    std::vector<std::string> copies;
    const std::size_t record = text.find(c.lastRecord);
    ASSERT_NE(record, std::string::npos);
    // Cuts right behind the matched words, in the middle of the last element's record. For Ansys
    // the copy ends with "2 10 20 40 40", five numbers into a row of ten.
    copies.push_back(text.substr(0, record + std::string(c.lastRecord).size()));
    copies.push_back(text.substr(0, text.size() / 2));
    for (const auto& [find, replace] : c.corruptions) {
        const std::size_t at = text.find(find);
        ASSERT_NE(at, std::string::npos) << find;
        // Works on a fresh copy of the intact text, so each corruption stands alone.
        copies.push_back(std::string(text).replace(at, find.size(), replace));
    }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE("copy " + std::to_string(i) + ":\n" + copies[i]);
        // Reset for each copy, so that a 1 found below was set by this refusal. The model is not
        // cleared in this loop, because a refused import must leave it empty.
        Stop_Cal = 0;
        host.ClearRecords();
        const std::string path = Write("bad.txt", copies[i]);
        EXPECT_EQ(import_grid(c.type, path.c_str()), -1);
        EXPECT_TRUE(Model_Empty());
        EXPECT_EQ(Stop_Cal, 1);
        EXPECT_EQ(MeshFromFlac3D, 0);
        // An rfind limited to position 0 that returns 0 is a test for a prefix. The reason after
        // it differs from copy to copy and is printed on failure but not compared.
        EXPECT_EQ(Last_Message().rfind("Error! The mesh file \"" + path + "\" was not imported: ", 0), 0u)
            << Last_Message();
    }
    // The intact file still imports afterwards.
    const std::string path = Write("good.txt", text);
    EXPECT_EQ(import_grid(c.type, path.c_str()), 0);
    EXPECT_EQ(Total_Block_Num, 2);
}

// The generator turns the case name into the suffix, so a test reads like
// AllFormats/MeshReaders.ImportsTheFixture/Gmsh.
INSTANTIATE_TEST_SUITE_P(AllFormats, MeshReaders, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             return std::string(info.param.name);
                         });

using MeshReaderRules = SetupKernel;

TEST_F(MeshReaderRules, AnsysDegenerateRowsGiveTheSixShapes) {
    struct Row {
        const char* text;
        int type;
        std::vector<int> nodes;
    };
    // Repeated nodes decide the shape. In 1 2 3 3 4 4 4 4 the base closes to a triangle and the
    // top to one point, a tetrahedron; in 1 2 3 3 4 5 6 6 both ends are triangles, a wedge. The
    // tetrahedron and the wedge each have two accepted spellings that lead to the same node list.
    const Row rows[] = {
        {"1 2 3 3 0 0 0 0", ElemType_Triangle, {1, 2, 3}},
        {"1 2 3 4 0 0 0 0", ElemType_Quad, {1, 2, 3, 4}},
        {"1 2 3 4 4 4 4 4", ElemType_Tet, {1, 2, 3, 4}},
        {"1 2 3 3 4 4 4 4", ElemType_Tet, {1, 2, 3, 4}},
        {"1 2 3 4 5 5 5 5", ElemType_Pyramid, {1, 2, 3, 4, 5}},
        {"1 2 3 4 5 6 6 6", ElemType_Wedge, {1, 2, 3, 4, 5, 6}},
        {"1 2 3 3 4 5 6 6", ElemType_Wedge, {1, 2, 3, 4, 5, 6}},
        {"1 2 3 4 5 6 7 8", ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Row& r : rows) {
        StagedMesh mesh;
        std::string reason;
        // The header announces no nodes and one element. Parsing succeeds all the same, so the
        // node numbers of an Ansys row are not looked up at this stage.
        const std::string text = std::string("0 1\n7 ") + r.text + " 5\n";
        ASSERT_TRUE(Parse_Mesh_Text(2, text, mesh, reason)) << r.text << ": " << reason;
        ASSERT_EQ(mesh.Elements.size(), 1u);
        const StagedElement& e = mesh.Elements[0];
        EXPECT_EQ(e.Type, r.type) << r.text;
        EXPECT_EQ(e.Group, 5);
        // NodeIds is a fixed array of which the first NodeCount places count, so just that part is
        // compared.
        EXPECT_EQ(std::vector<int>(e.NodeIds, e.NodeIds + e.NodeCount), r.nodes) << r.text;
    }
    StagedMesh mesh;
    std::string reason;
    // Three nodes followed by zeros are not a triangle: the fourth place must repeat the third
    // node.
    EXPECT_FALSE(Parse_Mesh_Text(2, "0 1\n7 1 2 3 0 0 0 0 0 5\n", mesh, reason));
}

TEST_F(MeshReaderRules, AbaqusNodeKeywordAndTwoValueLines) {
    StagedMesh mesh;
    std::string reason;
    // A line with two values gives a planar node with z = 0. The lines under the unmatched keyword
    // are skipped without an error, so node 8 does not appear.
    ASSERT_TRUE(Parse_Mesh_Text(5, "*node\n7, 1.5, 2.5\n*Node, nset=all\n8, 1, 2, 3\n", mesh, reason))
        << reason;
    ASSERT_EQ(mesh.Nodes.size(), 1u);  // the keyword with a comma is another word
    EXPECT_EQ(mesh.Nodes[0].Id, 7);
    EXPECT_DOUBLE_EQ(mesh.Nodes[0].Coord[0], 1.5);
    EXPECT_DOUBLE_EQ(mesh.Nodes[0].Coord[1], 2.5);
    EXPECT_DOUBLE_EQ(mesh.Nodes[0].Coord[2], 0.0);
}

TEST_F(MeshReaderRules, AbaqusUnknownTypeKeepsTheBlocksBeforeIt) {
    const std::string text =
        "*Node\n1, 0, 0\n2, 1, 0\n3, 1, 1\n4, 0, 1\n"
        "*Element, type=CPS3\n1, 1, 2, 3\n*Element, type=CPS4R\n2, 1, 2, 3, 4\n"
        "*Element, type=C3D20\n3, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4\n";
    const std::string path = Write("part.inp", text);
    // The unknown type is reported in a message but is no failure: the import returns 0 with the
    // two blocks read before it, which keep their block numbers 1 and 2 as groups.
    EXPECT_EQ(import_grid(5, path.c_str()), 0);
    EXPECT_EQ(Total_Block_Num, 2);
    EXPECT_EQ(Element(0)->Group, 1);
    EXPECT_EQ(Element(1)->Group, 2);
    const auto messages = host.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().text, "There is no element type type=C3D20, please check!");
}

TEST_F(MeshReaderRules, GmshSkipsOtherTypesAndMapsTagZeroToGroupOne) {
    // Type 7 is a pyramid and is passed over, so the second record becomes element 0. Its first
    // tag is 0 and gives group 1, while the third record keeps its tag 9.
    const std::string text =
        "$Nodes\n6\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n5 1 1 0\n6 1 1 1\n$EndNodes\n$Elements\n3\n"
        "1 7 2 4 4 1 2 5 3 4\n2 4 2 0 1 1 2 3 4\n3 4 2 9 1 2 5 3 6\n$EndElements\n";
    const std::string path = Write("mesh.msh", text);
    ASSERT_EQ(import_grid(6, path.c_str()), 0);
    EXPECT_EQ(Total_Block_Num, 2);
    EXPECT_EQ(Element(0)->Group, 1);
    EXPECT_EQ(Element(1)->Group, 9);
    // The report has no line for pyramids at all, not even one with a count of 0.
    EXPECT_EQ(host.Output().find("pyramid"), std::string::npos);
    EXPECT_NE(host.Output().find("Total Nodes: 6,Total Elements: 2\r\nTotal triangular elements: 0\r\n"),
              std::string::npos)
        << host.Output();
}

TEST_F(MeshReaderRules, Flac3dGroupNamesAndRepeatedZoneEndsTheList) {
    std::string text = "G 1 0 0 0\nG 2 1 0 0\nG 3 0 1 0\nG 4 0 0 1\n";
    for (int z = 1; z <= 4; ++z) text += "Z T4 " + std::to_string(z) + " 1 2 3 4\n";
    // Names are numbered in the order they appear and a numeric group does not use up a number, so
    // soil gets 2 although it is the third group. The words after the 7 have no effect on its
    // number.
    text += "ZGROUP rock\n1\nZGROUP 7 SLOT 1\n2\nZGROUP soil\n3 3 4\n";
    StagedMesh mesh;
    std::string reason;
    ASSERT_TRUE(Parse_Mesh_Text(3, text, mesh, reason)) << reason;
    ASSERT_EQ(mesh.Elements.size(), 4u);
    EXPECT_EQ(mesh.Elements[0].Group, 1);
    EXPECT_EQ(mesh.Elements[1].Group, 7);
    EXPECT_EQ(mesh.Elements[2].Group, 2);
    // Group 1 is what an element has when no group list reaches it.
    EXPECT_EQ(mesh.Elements[3].Group, 1);  // after the repeated 3 the list has ended
}

TEST_F(MeshReaderRules, PatranFirstComponentWins) {
    // A group still 1 takes the component's number: element 1 in components 1 and 2 ends in 2,
    // element 2 in components 2 and 3 stays in 2.
    std::string text = Patran();
    // Has to match the end of the text from Patran character by character, because the position
    // found is used for the replacement without a check.
    const std::string components = Card(21, 1, 2, 0) + "first component\n       5      10       0       0\n" +
                                   Card(21, 2, 4, 0) + "second\n       8       1       9       2\n";
    // The new cards keep the rule for the value count: 2 for one pair, 4 for two. Only components
    // 1 and 2 name element 1, and only 2 and 3 name element 2.
    text.replace(text.find(components), components.size(),
                 Card(21, 1, 2, 0) + "a b c\n       8       1\n" + Card(21, 2, 2, 0) +
                     "b\n       8       1       9       2\n" + Card(21, 3, 2, 0) + "c\n       9       2\n");
    StagedMesh mesh;
    std::string reason;
    ASSERT_TRUE(Parse_Mesh_Text(1, text, mesh, reason)) << reason;
    EXPECT_EQ(mesh.Elements[0].Group, 2);
    EXPECT_EQ(mesh.Elements[1].Group, 2);
}

TEST_F(MeshReaderRules, MissingFileSetsTheStopFlag) {
    // Nothing is written under this name, so opening it must fail. The message differs from the
    // one for a file that was read and refused.
    const std::string path = (dir_ / "none.msh").string();
    EXPECT_EQ(import_grid(6, path.c_str()), -1);
    EXPECT_TRUE(Model_Empty());
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Last_Message(), "Couldn't open file \"" + path + "\", please check!\n");
    // A path of 20000 characters has to come back whole in the message, so neither the path nor
    // the text may be cut to a fixed length on the way.
    const std::string longPath(20000, 'a');
    EXPECT_EQ(import_grid(6, longPath.c_str()), -1);
    EXPECT_EQ(Last_Message(), "Couldn't open file \"" + longPath + "\", please check!\n");
}

}  // namespace

namespace {

TEST_F(MeshReaderRules, GidLaterBlocksAndPassedOverHeaders) {
    // A block header with count 0 is passed over; the next header is read.
    const std::string text =
        "0 2 0 4 1\n1 0 0 0 0 0 0 0\n0 0 0\n2 0 0 0 0 0 0 0\n1 0 0\n3 0 0 0 0 0 0 0\n1 1 0\n"
        "4 0 0 0 0 0 0 0\n0 1 0\n0\n1 0 0 0 0 0 2 0\n1 2 3\n0\n0 3 0 0 0\n0\n0 3 0 0 1\n0\n2 0 0 0 0 0 6 "
        "0\n1 2 3 4\n";
    StagedMesh mesh;
    std::string reason;
    ASSERT_TRUE(Parse_Mesh_Text(4, text, mesh, reason)) << reason;
    // The header with count 0 adds no element, and the quadrilateral from the header after it uses
    // the nodes of the first block.
    ASSERT_EQ(mesh.Elements.size(), 2u);
    EXPECT_EQ(mesh.Elements[0].Type, ElemType_Triangle);
    EXPECT_EQ(mesh.Elements[0].Group, 2);
    EXPECT_EQ(mesh.Elements[1].Type, ElemType_Quad);
    EXPECT_EQ(mesh.Elements[1].Group, 6);
}

TEST_F(MeshReaderRules, NodesWithoutElementsAreReplaced) {
    BlockNode* stray = BlockNode_New();
    stray->Id = 1;
    Node_List_Append(stray);
    // The total is kept by hand next to the list, so both must be set for the model to be
    // consistent before the import.
    Total_Node_Num = 1;
    const std::string path = Write("mesh.dat", "3 1\n1 0 0 0\n2 1 0 0\n3 0 1 0\n1 1 2 3 3 0 0 0 0 1\n");
    ASSERT_EQ(import_grid(2, path.c_str()), 0);
    EXPECT_EQ(Total_Node_Num, 3);
    // Walks the list itself and does not rely on the total: a stray node left in it would make the
    // count 4.
    int listed = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) ++listed;
    EXPECT_EQ(listed, 3);
}

}  // namespace

namespace {

// A coordinate that is not a finite number and a node or element number given twice: each format
// refuses the file with the line of the record that holds it, and the model stays as it was.
TEST_F(MeshReaderRules, NonFiniteCoordinatesAndRepeatedNumbersNameTheirLine) {
    // The message must name the line where the record starts, even if the bad value is on a later
    // line of it, as with Gid and Patran coordinates. The record field therefore has to match that
    // line and no earlier one: "30 0 0 0 0 0 0 0\n0 1 0" picks the second node 30 by its
    // coordinates.
    struct Case {
        int type;
        std::string (*text)();
        std::vector<std::pair<std::string, std::string>> edits;
        std::string record;  // starts the line the message names, once the edits are made
        std::string reason;
    };
    // Each card ends in a line break, so a search text made of a card and a coordinate spans two
    // lines. The replacement NaN is padded to the same 16 columns, which leaves the other two
    // coordinates in place.
    const std::string patranNode30 = Card(1, 30, 0, 2), patranNode40 = Card(1, 40, 0, 2);
    // Turning node 40 into a second 30 also leaves the elements pointing to a missing node 40, so
    // the repeated number has to be reported ahead of that. The element cases for Patran and
    // Flac3d have a second edit that removes the group entry for element 2, which the first edit
    // has renumbered to 1.
    const Case cases[] = {
        {2,
         &Ansys,
         {{"30\t1.0000000000e+00", "30\tnan"}},
         "30\tnan",
         "a coordinate of node 30 is not a finite number"},
        {2,
         &Ansys,
         {{"40\t0.0000000000e+00", "30\t0.0000000000e+00"}},
         "30\t0.0000000000e+00\t1",
         "node number 30 is given twice"},
        {2, &Ansys, {{"2 10 20 40 40", "1 10 20 40 40"}}, "1 10 20 40 40", "element number 1 is given twice"},
        {4,
         &Gid,
         {{"30 0 0 0 0 0 0 0\n1 1 0", "30 0 0 0 0 0 0 0\n1 inf 0"}},
         "30 0 0 0 0 0 0 0",
         "a coordinate of node 30 is not a finite number"},
        {4,
         &Gid,
         {{"40 0 0 0 0 0 0 0", "30 0 0 0 0 0 0 0"}},
         "30 0 0 0 0 0 0 0\n0 1 0",
         "node number 30 is given twice"},
        {4,
         &Gid,
         {{"2 0 0 0 0 0 3 0", "1 0 0 0 0 0 3 0"}},
         "1 0 0 0 0 0 3 0\n10 20 40 50",
         "element number 1 is given twice"},
        {5,
         &Abaqus,
         {{"30, 1, 1, 0", "30, 1, nan, 0"}},
         "30, 1, nan",
         "a coordinate of node 30 is not a finite number"},
        {5, &Abaqus, {{"40, 0, 1, 0", "30, 0, 1, 0"}}, "30, 0, 1, 0", "node number 30 is given twice"},
        {5,
         &Abaqus,
         {{"2, 10, 20, 40, 50", "1, 10, 20, 40, 50"}},
         "1, 10, 20, 40, 50",
         "element number 1 is given twice"},
        {7,
         &Midas,
         {{"NODE , 30, 1, 1, 0", "NODE , 30, 1, 1, -inf"}},
         "NODE , 30",
         "a coordinate of node 30 is not a finite number"},
        {7, &Midas, {{"NODE , 40, 0", "NODE , 30, 0"}}, "NODE , 30, 0", "node number 30 is given twice"},
        {7, &Midas, {{"TETRA , 2,", "TETRA , 1,"}}, "TETRA", "element number 1 is given twice"},
        {6,
         &Gmsh,
         {{"30 1 1 0", "30 1 nan 0"}},
         "30 1 nan",
         "a coordinate of node 30 is not a finite number"},
        {6, &Gmsh, {{"40 0 1 0", "30 0 1 0"}}, "30 0 1 0", "node number 30 is given twice"},
        {1,
         &Patran,
         {{patranNode30 + " 1.000000000E+00", patranNode30 + "             NaN"}},
         patranNode30,
         "a coordinate of node 30 is not a finite number"},
        {1,
         &Patran,
         {{patranNode40, patranNode30}},
         patranNode30 + " 0.000000000E+00 1.0",
         "node number 30 is given twice"},
        {1,
         &Patran,
         {{Card(2, 2, 5, 2), Card(2, 1, 5, 2)}, {"       8       1       9       2", "       8       1"}},
         Card(2, 1, 5, 2),
         "element number 1 is given twice"},
        {3,
         &Flac3d,
         {{"G 30 1 1 0", "G 30 1 1 inf"}},
         "G 30",
         "a coordinate of node 30 is not a finite number"},
        {3, &Flac3d, {{"G 40 0 1 0", "G 30 0 1 0"}}, "G 30 0 1 0", "node number 30 is given twice"},
        {3,
         &Flac3d,
         {{"Z T4 2", "Z T4 1"}, {"ZGROUP 7\r\n2", "ZGROUP 7\r\n1"}},
         "Z T4 1",
         "element number 1 is given twice"},
    };
    for (const Case& c : cases) {
        std::string text = c.text();
        for (const auto& [find, replace] : c.edits) {
            const std::size_t at = text.find(find);
            ASSERT_NE(at, std::string::npos) << find;
            // The edits build on one another within a case: the second one searches the text
            // already changed by the first.
            text.replace(at, find.size(), replace);
        }
        SCOPED_TRACE(text);
        const std::size_t record = text.find(c.record);
        ASSERT_NE(record, std::string::npos) << c.record;
        // Lines count from 1, so this is the number of line breaks before the record plus 1. In
        // the first case the header and nodes 10 and 20 come before node 30, which gives 3 + 1 =
        // 4.
        const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(record), '\n');

        // Removes the stray node of the previous case, so that the list holds exactly one node
        // when the next import starts.
        delete_all_dynamic_memory();
        BlockNode* stray = BlockNode_New();  // a node left by earlier work stays where the import is refused
        stray->Id = 1;
        Node_List_Append(stray);
        Total_Node_Num = 1;
        Stop_Cal = 0;
        host.ClearRecords();
        const std::string path = Write("bad.txt", text);
        EXPECT_EQ(import_grid(c.type, path.c_str()), -1);
        // Compares the whole message, so the reason, the line number and the closing sentence all
        // have to agree.
        EXPECT_EQ(Last_Message(), "Error! The mesh file \"" + path + "\" was not imported: " + c.reason +
                                      " (line " + std::to_string(line) + "). The model is unchanged.\n");
        EXPECT_EQ(Stop_Cal, 1);
        EXPECT_EQ(Total_Block_Num, 0);
        EXPECT_EQ(Total_Node_Num, 1);
        // The same node object must still be the only one in the list. An accepted import would
        // have replaced it, so the lists may not be touched until the file has passed all checks.
        EXPECT_EQ(Node_List.first, stray);
        EXPECT_EQ(stray->Next, nullptr);
        EXPECT_EQ(Elem_List.first, nullptr);
    }
}

}  // namespace
