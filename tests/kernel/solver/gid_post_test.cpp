/*
 * Tests the writer of the GiD post-processing files by running it on small models and reading its
 * text back. Parse_Mesh and Parse_Results turn the two files into block lists and check the layout
 * as they go, so a malformed line fails the test that asked for it. The GiDPost fixture builds
 * block meshes; GiDPostModules adds particles, a face, a bar, a fracture network and a link
 * through global lists that it must empty again. Direct tests follow one order: export the mesh,
 * which records the counts used for numbering, create the result file, then append results. Other
 * tests let the solve steps do the writing.
 */
#include "kernel/solver/gid_post.h"

#include <gtest/gtest.h>

#include <map>

#include "kernel/blocks/nodal_averages.h"
#include "kernel/output/output_fixture.h"
#include "kernel/output/periodic_output.h"
#include "kernel/solver/solve_drivers.h"
#include "platform/numbers.h"

namespace {

// A small reader of the post mesh and results layouts.
struct MeshBlock {
    std::string name, type;
    // Nodes per element as the header states it; Parse_Mesh uses it to check the length of every
    // element row.
    int nnode = 0;
    // The node number is kept as a double beside its coordinates, so users cast it before
    // indexing.
    std::vector<std::vector<double>> coords;  // number x y z
    std::vector<std::vector<int>> elements;   // number, nodes..., group
};

// Works as a small state machine: a MESH header opens a block, a section keyword selects how the
// following rows are read, and an end line deselects it. The checks are EXPECTs, so parsing goes
// on after a bad line and reports further ones too.
std::vector<MeshBlock> Parse_Mesh(const std::vector<std::string>& lines) {
    std::vector<MeshBlock> blocks;
    enum { None, Coords, Elems } state = None;
    for (const std::string& line : lines) {
        // Skips comment lines wherever they stand, including the column heading that follows
        // "Coordinates".
        if (line.rfind("#", 0) == 0) continue;
        if (line.rfind("MESH ", 0) == 0) {
            MeshBlock b;
            char name[32], type[32];
            // The widths leave one byte of each 32-byte buffer for the terminator. All three
            // conversions must succeed, so a header with a missing type or node count is reported
            // with its text.
            EXPECT_EQ(std::sscanf(line.c_str(), "MESH \"%31[^\"]\" dimension 3 ElemType %31s Nnode %d", name,
                                  type, &b.nnode),
                      3)
                << line;
            b.name = name, b.type = type;
            blocks.push_back(b);
            // A new block starts outside any section, so a data row directly under a header counts
            // as a failure.
            state = None;
        } else if (line == "Coordinates")
            state = Coords;
        else if (line == "end coordinates" || line == "end elements")
            state = None;
        else if (line == "Elements")
            state = Elems;
        else {
            std::stringstream s(line);
            if (state == Coords) {
                std::vector<double> c(4);
                s >> c[0] >> c[1] >> c[2] >> c[3];
                EXPECT_TRUE(bool(s)) << line;
                blocks.back().coords.push_back(c);
            } else if (state == Elems) {
                std::vector<int> e;
                // Rows are read as integers, and surrounding blanks do not matter. Sphere rows
                // carry a radius such as 0.1, which is why the particle test compares raw text
                // instead of coming through here.
                for (int v; s >> v;) e.push_back(v);
                // The two extra entries are the element number and the group: a Hex8 row must hold
                // 8 + 2 = 10 integers.
                EXPECT_EQ(int(e.size()), blocks.back().nnode + 2) << line;
                blocks.back().elements.push_back(e);
            } else {
                ADD_FAILURE() << "line outside a section: " << line;
            }
        }
    }
    return blocks;
}

// One "Result" section: its header fields and the rows between "Values" and "End Values".
struct ResultBlock {
    std::string name, analysis, type;
    long step = 0;
    std::vector<std::vector<double>> rows;  // node number, components
};

// Returns the blocks; the first line must be the file header.
std::vector<ResultBlock> Parse_Results(const std::vector<std::string>& lines) {
    std::vector<ResultBlock> blocks;
    // The at() call throws on an empty file, so a missing header ends the test instead of reading
    // past the end.
    EXPECT_EQ(lines.at(0), "GiD Post Results File 1.0");
    bool inValues = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        if (line.rfind("Result ", 0) == 0) {
            ResultBlock b;
            char name[64], analysis[32], type[16], where[16];
            // Five conversions are expected. Text after the location word, such as the quoted
            // "location1", is not looked at here; NodeValuesAndClampedSaturation checks it in the
            // raw text.
            EXPECT_EQ(std::sscanf(line.c_str(), "Result \"%63[^\"]\" \"%31[^\"]\" %ld %15s %15s", name,
                                  analysis, &b.step, type, where),
                      5)
                << line;
            EXPECT_STREQ(where, "OnNodes");
            b.name = name, b.analysis = analysis, b.type = type;
            blocks.push_back(b);
            // The increment consumes the "Values" line, so the loop does not meet it again as a
            // data row.
            EXPECT_EQ(lines.at(++i), "Values");
            inValues = true;
        } else if (line == "End Values") {
            inValues = false;
        } else {
            // A number row before "Values" or after "End Values" is an error, even if it has the
            // right length.
            EXPECT_TRUE(inValues) << line;
            std::stringstream s(line);
            std::vector<double> row;
            for (double v; s >> v;) row.push_back(v);
            // Expected row length including the node number: 1 + 1 for a scalar, 1 + 3 for a
            // vector, and 1 + 6 for the remaining type, the symmetric tensors.
            const size_t want = blocks.back().type == "Scalar" ? 2 : blocks.back().type == "Vector" ? 4 : 7;
            EXPECT_EQ(row.size(), want) << line;
            blocks.back().rows.push_back(row);
        }
    }
    // Catches a file whose last block was not closed by "End Values".
    EXPECT_FALSE(inValues);
    return blocks;
}

// The order is part of the check: the blocks of each output step must come in exactly this
// sequence. The tests index it with k % 18, so a new name means changing those numbers as well.
const std::vector<std::string> Result_Names = {"Disp",
                                               "Vel",
                                               "Acc",
                                               "Stress",
                                               "Strain",
                                               "RotaDis",
                                               "RotaVel",
                                               "Bulk_Plastic_Strain",
                                               "Shear_Plastic_Strain",
                                               "FailureType",
                                               "Temperature",
                                               "FPressure",
                                               "FVel",
                                               "FSat",
                                               "FracWidth",
                                               "Force",
                                               "Moment",
                                               "UserResult"};

// Fixture for meshes made of blocks only. Its readers open the files afresh at every call, so they
// show what is on disk at that moment.
class GiDPost : public OutputKernel {
protected:
    // Hexahedron, wedge, hexahedron in a row along x.
    void Hex_Wedge_Hex() {
        // With z innermost and x outermost, the 4 x 2 x 2 = 16 nodes are numbered in the order
        // that the id formula below relies on; swapping the loops would break the connectivity.
        for (int x = 0; x <= 3; ++x)
            for (int y = 0; y <= 1; ++y)
                for (int z = 0; z <= 1; ++z) mesh.Node(x, y, z);
        // Grid position to 1-based node number: (2, 1, 0) gives 1 + 8 + 2 + 0 = 11.
        auto id = [](int x, int y, int z) { return 1 + 4 * x + 2 * y + z; };
        mesh.Element(ElemType_Hex, {id(0, 0, 0), id(1, 0, 0), id(1, 1, 0), id(0, 1, 0), id(0, 0, 1),
                                    id(1, 0, 1), id(1, 1, 1), id(0, 1, 1)});
        // The wedge fills only the half of its cell next to the first hexahedron. It shares a
        // whole face with that one but only the edge at x = 2, y = 0 with the last.
        mesh.Element(ElemType_Wedge,
                     {id(1, 0, 0), id(2, 0, 0), id(1, 1, 0), id(1, 0, 1), id(2, 0, 1), id(1, 1, 1)});
        mesh.Element(ElemType_Hex, {id(2, 0, 0), id(3, 0, 0), id(3, 1, 0), id(2, 1, 0), id(2, 0, 1),
                                    id(3, 0, 1), id(3, 1, 1), id(2, 1, 1)});
        mesh.Finish();
        Elastic_Material();
    }
    std::vector<MeshBlock> Mesh() const {
        return Parse_Mesh(Lines(Read(folder / "Result" / "Dyna_To_GiD.post.msh")));
    }
    std::vector<ResultBlock> Results() const {
        return Parse_Results(Lines(Read(folder / "Result" / "Dyna_To_GiD.post.res")));
    }
};

// The order hexahedron, wedge, hexahedron gives three blocks, not two: equal types are grouped
// only while they follow each other, and a name such as "Hex8" may therefore appear twice.
TEST_F(GiDPost, EachRunOfOneElementTypeIsAMeshBlock) {
    Hex_Wedge_Hex();
    ASSERT_EQ(ExportGiDPostMesh(), 0);
    const auto text = Lines(Read(folder / "Result" / "Dyna_To_GiD.post.msh"));
    EXPECT_EQ(text.at(0), "#mesh of a table");
    EXPECT_EQ(text.at(1), "# color 127 127 0");
    EXPECT_EQ(text.at(2), "MESH \"Hex8\" dimension 3 ElemType Hexahedra Nnode 8");
    const auto blocks = Mesh();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].name, "Hex8");
    EXPECT_EQ(blocks[1].name, "Wed6");
    EXPECT_EQ(blocks[1].type, "Prism");
    EXPECT_EQ(blocks[2].name, "Hex8");
    // All node coordinates stand in the first block; later blocks refer to them by number and have
    // no rows of their own.
    EXPECT_EQ(blocks[0].coords.size(), size_t(Total_Node_Num));
    EXPECT_TRUE(blocks[1].coords.empty());
    EXPECT_TRUE(blocks[2].coords.empty());
    // Element lines: id, the node ids in element order, the group.
    const BlockElement* e = Elem_List.first;
    // The list pointer advances once per block, which works because each of the three blocks holds
    // exactly one element in list order.
    for (const MeshBlock& b : blocks) {
        ASSERT_EQ(b.elements.size(), 1u);
        const std::vector<int>& row = b.elements[0];
        EXPECT_EQ(row[0], e->Id);
        for (int i = 0; i < e->TotalVertex; ++i) EXPECT_EQ(row[size_t(i) + 1], e->Nodes[i]->Id);
        EXPECT_EQ(row.back(), e->Group);
        e = e->Next;
    }
    // Node numbers are 1-based, hence the - 1. Exact comparison is possible because the
    // coordinates are small whole numbers that survive the trip through text.
    for (const auto& c : blocks[0].coords) {
        const BlockNode* n = Node_Vector.at(size_t(c[0]) - 1);
        EXPECT_EQ(c[1], n->Coord()[0]);
        EXPECT_EQ(c[2], n->Coord()[1]);
        EXPECT_EQ(c[3], n->Coord()[2]);
    }
}

TEST_F(GiDPost, SolvesAppendEighteenBlocksPerOutputStep) {
    Hex_Wedge_Hex();
    Mechanic_Cal = 0;
    GiD_Out = 1;
    // With an interval of 10, a solve of 25 steps writes at 10 and 20 and once more at its end,
    // 25, though that is no multiple.
    Output_Interval = 10;
    ASSERT_EQ(step(25), 0);
    EXPECT_EQ(Mesh().size(), 3u);
    const auto blocks = Results();
    ASSERT_EQ(blocks.size(), 3 * Result_Names.size());
    const long steps[] = {10, 20, 25};
    for (size_t k = 0; k < blocks.size(); ++k) {
        const ResultBlock& b = blocks[k];
        // Block k belongs to name k % 18 and output k / 18: k = 20 is the third name, "Acc", of
        // the second output, step 20.
        EXPECT_EQ(b.name, Result_Names[k % 18]);
        EXPECT_EQ(b.analysis, "Dyna");
        EXPECT_EQ(b.step, steps[k / 18]);
        // Block nodes carry every result they have; heat, pore data and the results of
        // particles, bars, faces and links carry no lines here.
        const bool nodeResult = !(b.name == "RotaDis" || b.name == "RotaVel" || b.name == "FailureType" ||
                                  b.name == "Temperature" || b.name == "FVel" || b.name == "FSat" ||
                                  b.name == "FracWidth" || b.name == "Force" || b.name == "Moment");
        // A result without data still gets its header and an empty value section, so the block
        // count stays at 18 per output.
        EXPECT_EQ(b.rows.size(), nodeResult ? size_t(Total_Node_Num) : 0u) << b.name;
    }
}

// Output may be turned on between two solves. The second solve must then produce the mesh and the
// header itself, since the first one left no files.
TEST_F(GiDPost, SwitchedOnAfterAFirstSolveWritesTheMeshAndHeaderFirst) {
    Hex_Wedge_Hex();
    Mechanic_Cal = 0;
    Output_Interval = 10;
    ASSERT_EQ(step(10), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "Result" / "Dyna_To_GiD.post.msh"));
    GiD_Out = 1;
    ASSERT_EQ(step(20), 0);
    EXPECT_EQ(Mesh().size(), 3u);
    EXPECT_EQ(Lines(Read(folder / "Result" / "Dyna_To_GiD.post.res")).at(0), "GiD Post Results File 1.0");
    const auto blocks = Results();
    ASSERT_EQ(blocks.size(), 2 * Result_Names.size());
    // Step numbers continue over solves: 10 steps are done already, so the next 20 report at 20
    // and 30.
    EXPECT_EQ(blocks.front().step, 20);
    EXPECT_EQ(blocks.back().step, 30);
}

TEST_F(GiDPost, NodeValuesAndClampedSaturation) {
    Hex_Wedge_Hex();
    Mark_Nodes();
    // Pore seepage must be on for the block nodes to give FVel rows; the last check of this test
    // counts one for each node.
    Config_PoreSeepage = 1;
    Node_List.first->PoreData = new NodePoreData;
    // One value above 1 and one below 0 exercise both ends of the clamp: 1.3 is written as 1 and
    // -0.2 as 0.
    Node_List.first->PoreData->Sat = 1.3;
    Node_List.first->Next->PoreData = new NodePoreData;
    Node_List.first->Next->PoreData->Sat = -0.2;
    // The append call takes the step number for its headers from this counter, so 42 must appear
    // in the text below.
    Iter_Now = 42;
    ASSERT_EQ(CreateGiDPostResultFile(), 0);
    AppendGiDPostResults();
    const std::string text = Read(folder / "Result" / "Dyna_To_GiD.post.res");
    // Raw text is compared because the parser drops the location name and would accept other
    // spacing.
    EXPECT_NE(text.find("\nResult \"Disp\" \"Dyna\" 42 Vector OnNodes \"location1\"\nValues\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n1 1.0000000000000\n2 0.0000000000000\n"), std::string::npos) << "FSat clamped";
    std::map<std::string, ResultBlock> byName;
    // A later block of the same name would replace an earlier one; a single append gives each name
    // once.
    for (const ResultBlock& b : Parse_Results(Lines(text))) byName[b.name] = b;
    for (const auto& row : byName["Stress"].rows) {
        const BlockNode* n = Node_Vector.at(size_t(row[0]) - 1);
        // Compared with the averages computed now for the same node, within a tolerance that
        // covers rounding in the text.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(row[size_t(i) + 1], Node_Averages(n).Stress[i], 1e-9);
    }
    for (const auto& row : byName["Disp"].rows) {
        const BlockNode* n = Node_Vector.at(size_t(row[0]) - 1);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(row[size_t(i) + 1], n->Displace()[i], 1e-12);
    }
    EXPECT_EQ(byName["FVel"].rows.size(), size_t(Total_Node_Num));
}

TEST_F(GiDPost, MissingResultFolderIsMadeAgainAndAnUnmakeableOneReported) {
    Hex_Wedge_Hex();
    // The export has to create the folder itself; with a writer that only opens the file this
    // would fail.
    std::filesystem::remove_all(folder / "Result");
    EXPECT_EQ(ExportGiDPostMesh(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "Result" / "Dyna_To_GiD.post.msh"));
    // A file where the folder belongs: every writer reports, none is fatal.
    std::filesystem::remove_all(folder / "Result");
    // An ordinary file with the folder's name makes creating the folder impossible and so forces
    // the failure path.
    std::FILE* blocker = std::fopen((folder / "Result").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    EXPECT_EQ(ExportGiDPostMesh(), -1);
    EXPECT_EQ(CreateGiDPostResultFile(), -1);
    // This call returns no status, so the check is that it comes back at all when there is nothing
    // to write to.
    AppendGiDPostResults();
    EXPECT_NE(Messages().find("Dyna_To_GiD.post.msh\" cannot be opened"), std::string::npos) << Messages();
    // The writers must leave the obstacle as it is, not replace it by a folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Result"));
    std::filesystem::remove(folder / "Result");
}

}  // namespace

#include "kernel/bars/bar_records.h"
#include "kernel/bars/links.h"
#include "kernel/particles/ball.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/seepage/frac_seepage.h"

namespace {

// One of every other source on the unit hexahedron (8 nodes, 1 element): two particles, a
// triangle face (3 vertices), a bar of three nodes, a fracture network of three nodes in two
// line elements, and a link between block nodes 2 and 7.
class GiDPostModules : public GiDPost {
protected:
    // Fills the global lists with values that differ from source to source, so a row taken from
    // the wrong record or component shows up in the tests.
    void SetUp() override {
        GiDPost::SetUp();
        One_Hex();
        for (int i = 0; i < 2; ++i) {
            // Centres (0.5, 0.5, 1.2) and (1.5, 0.5, 1.2) with radii 0.1 and 0.2; the last
            // argument of Ball_Make, 4, comes back as the group in the mesh file.
            const double c[3] = {0.5 + i, 0.5, 1.2};
            Ball b = Ball_Make(c, 0.1 * (i + 1), 2, 4);
            b.Displace[2] = -0.01 * (i + 1);
            b.RotaVel[1] = 3.0 + i;
            b.Cold().Stress[3] = 50.0 * (i + 1);
            b.FailType = i + 1;
            Balls.push_back(b);
        }
        RigidFace_Add_Face(Rigid_Face_Set, 2, 5, {Vec3{0, 0, 2}, Vec3{1, 0, 2}, Vec3{1, 1, 2}});
        // One velocity per vertex, in step with the three corners of the face just added.
        Rigid_Face_Set.Faces[0].VertexVelocity.assign(3, Vec3{0, 0, -0.5});
        BarElement bar;
        bar.TotalSeg = 2;
        bar.TotalNode = 3;
        // A bar with n segments has n + 1 nodes; the counts and both arrays are set by hand and
        // have to agree.
        bar.Nodes.resize(3);
        bar.Segments.resize(2);
        for (int k = 0; k < 3; ++k) {
            bar.Nodes[k].Coord[0] = 0.5 * k;
            bar.Nodes[k].Displace[0] = 0.001 * k;
            bar.Nodes[k].GroutFailType = k == 2 ? 1 : 0;
        }
        for (int k = 0; k < 2; ++k) {
            // Segment values 100 and 200 differ so that the value at the shared middle node, 150,
            // can only come from averaging.
            bar.Segments[k].SegForce[2] = 100.0 * (k + 1);
            bar.Segments[k].GlobalMoment[0] = -10.0 * (k + 1);
        }
        BarList.push_back(bar);
        // The count is kept apart from the list and must be set along with it.
        BarCount = 1;
        FracSeepageModel& m = Frac_Model();
        m.Nodes.resize(3);
        for (int k = 0; k < 3; ++k) {
            m.Nodes[k].Coord[1] = k;
            m.Nodes[k].FracP = 1e3 * (k + 1);
            // The first saturation lies above 1 to show that network nodes are clamped like pore
            // nodes.
            m.Nodes[k].Sat = k == 0 ? 1.5 : 0.5;
        }
        m.Elems.resize(2);
        // Node indices are 0-based within the network; on export they are shifted behind all
        // earlier nodes, so 0 becomes 17.
        m.Elems[0].NodeID = {0, 1};
        m.Elems[0].CWidth = 1e-4;
        m.Elems[1].NodeID = {1, 2};
        m.Elems[1].CWidth = 3e-4;
        m.Config_FracSeepage = 1;
        LinkElement link;
        // Also 0-based: 1 and 6 stand for block nodes 2 and 7.
        link.Node1 = 1;
        link.Node2 = 6;
        link.Group = 9;
        link.FailType = 1;
        link.LinkForce[0] = 42.0;
        Link_Model.Links.push_back(link);
    }
    // These lists are global and outlive the fixture, so what stays in them would be exported by
    // the next test too. They are emptied before the base class takes its own state down.
    void TearDown() override {
        Balls.clear();
        RigidFace_Clear_All();
        BarList.clear();
        BarCount = 0;
        Frac_Model().ClearNetwork();
        Link_Clear();
        GiDPost::TearDown();
    }
    // Keeps the last block of each name, which is enough for tests that append one step per
    // created file.
    std::map<std::string, ResultBlock> ResultsByName() const {
        std::map<std::string, ResultBlock> byName;
        for (const ResultBlock& b : Results()) byName[b.name] = b;
        return byName;
    }
    // Rows by node number with the number itself removed, so component i is at index i. A node
    // with two rows in a block keeps only the last; tests that count or order such rows use the
    // block directly.
    static std::map<int, std::vector<double>> Rows(const ResultBlock& b) {
        std::map<int, std::vector<double>> rows;
        for (const auto& r : b.rows) rows[int(r[0])] = std::vector<double>(r.begin() + 1, r.end());
        return rows;
    }
};

// Numbers run on from the 8 block nodes and 1 element: particles take nodes 9 to 10, the face 11
// to 13, the bar 14 to 16 and the network 17 to 19, while the elements go from 2 to 9.
TEST_F(GiDPostModules, MeshBlocksNumberEverySourceAfterTheBlocks) {
    ASSERT_EQ(ExportGiDPostMesh(), 0);
    const std::string text = Read(folder / "Result" / "Dyna_To_GiD.post.msh");
    // Particles: nodes 9, 10 at their centres, elements 2, 3 with radius and group.
    EXPECT_NE(
        text.find("MESH \"Sph1\" dimension 3 ElemType Sphere Nnode 1\nCoordinates\n"
                  "# node number coordinate_x coordinate_y coordinate_z\n9 0.5 0.5 1.2\n10 1.5 0.5 1.2\n"
                  "end coordinates\nElements\n 2 9 0.1 4 \n 3 10 0.2 4 \nend elements\n"),
        std::string::npos)
        << text;
    // The face: vertices 11 to 13, element 4 of group 5.
    EXPECT_NE(text.find("MESH \"Tri3\" dimension 3 ElemType Triangle Nnode 3\nCoordinates\n"
                        "# node number coordinate_x coordinate_y coordinate_z\n11 0 0 2\n12 1 0 2\n13 1 1 2\n"
                        "end coordinates\nElements\n4 11 12 13 5\nend elements\n"),
              std::string::npos);
    // The bar: nodes 14 to 16, segments 5 and 6 with the bar's position as material.
    EXPECT_NE(
        text.find("14 0 0 0\n15 0.5 0 0\n16 1 0 0\nend coordinates\nElements\n 5 14 15 1 \n 6 15 16 1 \n"
                  "end elements\n"),
        std::string::npos);
    // The network: nodes 17 to 19, elements 7 and 8; the link, element 9 over block nodes 2 and 7.
    EXPECT_NE(text.find("17 0 0 0\n18 0 1 0\n19 0 2 0\nend coordinates\nElements\n7 17 18 1\n8 18 19 1\n"
                        "end elements\n"),
              std::string::npos);
    // The link reuses block nodes, so its block has no coordinate section and adds no node
    // numbers.
    EXPECT_NE(
        text.find("MESH \"Lin2\" dimension 3 ElemType Line Nnode 2\nElements\n 9 2 7 9 \nend elements\n"),
        std::string::npos);
    // The export stores these counts for the result writer, which needs them to number bar and
    // network nodes.
    EXPECT_EQ(GiD_Post_Writer.RigidFaceVertexCount, 3);
    EXPECT_EQ(GiD_Post_Writer.BarNodeCount, 3);
}

TEST_F(GiDPostModules, ResultRowsOfEverySourceCarryTheirValues) {
    ASSERT_EQ(ExportGiDPostMesh(), 0);
    ASSERT_EQ(CreateGiDPostResultFile(), 0);
    AppendGiDPostResults();
    auto r = ResultsByName();
    ASSERT_EQ(r.size(), 18u);
    const auto disp = Rows(r["Disp"]);
    // Block nodes, particles, face vertices and bar nodes have displacements, 16 rows in all; the
    // network nodes have none.
    EXPECT_EQ(disp.size(), 8u + 2 + 3 + 3);
    EXPECT_NEAR(disp.at(10)[2], -0.02, 1e-13);           // particle 2
    EXPECT_NEAR(disp.at(16)[0], 0.002, 1e-13);           // bar node 3
    EXPECT_NEAR(Rows(r["Vel"]).at(12)[2], -0.5, 1e-13);  // face vertex 2
    EXPECT_NEAR(Rows(r["RotaVel"]).at(9)[1], 3.0, 1e-13);
    EXPECT_NEAR(Rows(r["Stress"]).at(10)[3], 100.0, 1e-13);
    // Three rows fewer than for displacement, as bar nodes carry no acceleration.
    EXPECT_EQ(Rows(r["Acc"]).size(), 8u + 2 + 3);
    // Failure types: particles, the grout of bar nodes, the link at both of its nodes.
    const ResultBlock& failure = r["FailureType"];
    ASSERT_EQ(failure.rows.size(), 2u + 3 + 2);
    EXPECT_EQ(failure.rows[1], (std::vector<double>{10, 2}));
    EXPECT_EQ(failure.rows[4], (std::vector<double>{16, 1}));
    // The link's rows come last and repeat block node numbers, so the file order is checked here
    // rather than a map.
    EXPECT_EQ(failure.rows[5], (std::vector<double>{2, 1}));
    EXPECT_EQ(failure.rows[6], (std::vector<double>{7, 1}));
    // Bar forces and moments by the end rule; the link's force at both nodes.
    const ResultBlock& force = r["Force"];
    ASSERT_EQ(force.rows.size(), 3u + 2);
    // An end node takes the value of its single segment and the middle node the mean of both: 100,
    // (100 + 200) / 2 = 150, 200.
    EXPECT_NEAR(force.rows[0][3], 100.0, 1e-13);
    EXPECT_NEAR(force.rows[1][3], 150.0, 1e-13);
    EXPECT_NEAR(force.rows[2][3], 200.0, 1e-13);
    EXPECT_EQ(force.rows[3][0], 2);
    EXPECT_NEAR(force.rows[4][1], 42.0, 1e-13);
    const auto moment = Rows(r["Moment"]);
    EXPECT_NEAR(moment.at(15)[0], -15.0, 1e-13);
    EXPECT_NEAR(moment.at(16)[0], -20.0, 1e-13);
    // Network nodes: pressure, clamped saturation, the mean aperture of their elements.
    EXPECT_NEAR(Rows(r["FPressure"]).at(19)[0], 3e3, 1e-10);
    EXPECT_NEAR(Rows(r["FSat"]).at(17)[0], 1.0, 1e-13);
    const auto width = Rows(r["FracWidth"]);
    ASSERT_EQ(width.size(), 3u);
    EXPECT_NEAR(width.at(17)[0], 1e-4, 1e-13);
    // Node 18 belongs to both elements: (1e-4 + 3e-4) / 2 = 2e-4. The end nodes keep the aperture
    // of their one element.
    EXPECT_NEAR(width.at(18)[0], 2e-4, 1e-13);
    EXPECT_NEAR(width.at(19)[0], 3e-4, 1e-13);
    EXPECT_EQ(Rows(r["FVel"]).size(), 3u);  // no pore seepage: the network's rows only
    // With the network switched off its nodes carry no rows.
    Frac_Model().Config_FracSeepage = 0;
    ASSERT_EQ(CreateGiDPostResultFile(), 0);
    AppendGiDPostResults();
    EXPECT_TRUE(ResultsByName()["FracWidth"].rows.empty());
}

// Results are numbered with the counts of the last mesh write: a face added after it shifts
// nothing until the next export.
TEST_F(GiDPostModules, ResultsFollowTheCountsOfTheLastMeshWrite) {
    ASSERT_EQ(ExportGiDPostMesh(), 0);
    // The live list now holds six vertices, while the last export recorded three.
    RigidFace_Add_Face(Rigid_Face_Set, 2, 5, {Vec3{0, 0, 3}, Vec3{1, 0, 3}, Vec3{1, 1, 3}});
    ASSERT_EQ(CreateGiDPostResultFile(), 0);
    AppendGiDPostResults();
    auto moment = Rows(ResultsByName()["Moment"]);
    // The map is sorted, so its first key is the lowest bar node: 8 + 2 + 3 + 1 = 14.
    EXPECT_EQ(moment.begin()->first, 14);  // bar nodes after the 3 recorded vertices
    ASSERT_EQ(ExportGiDPostMesh(), 0);
    ASSERT_EQ(CreateGiDPostResultFile(), 0);
    AppendGiDPostResults();
    moment = Rows(ResultsByName()["Moment"]);
    // After the new export all six vertices count: 8 + 2 + 6 + 1 = 17.
    EXPECT_EQ(moment.begin()->first, 17);
}

// A network element of five nodes: the message box for each such element, written under Lin2.
TEST_F(GiDPostModules, AFiveNodeNetworkElementIsReportedAndWrittenAsALine) {
    // Repeated indices are enough here, since only the number of nodes in the element matters.
    Frac_Model().Elems[1].NodeID = {0, 1, 2, 0, 1};
    // The odd element is reported by message only; the export still returns 0 and writes the row
    // with all its five nodes.
    ASSERT_EQ(ExportGiDPostMesh(), 0);
    const std::string text = Read(folder / "Result" / "Dyna_To_GiD.post.msh");
    EXPECT_NE(text.find("Elements\n7 17 18 1\n8 17 18 19 17 18 1\nend elements\n"), std::string::npos);
    EXPECT_NE(Messages().find("Fracture seepage element type error!"), std::string::npos) << Messages();
}

}  // namespace
