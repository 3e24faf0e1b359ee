/*
 * Checks the GiD post mesh and results files by reading them back with two small parsers and
 * comparing them with the model in memory. The fixture builds a row of three elements of mixed
 * type, and the tests then either call the export functions directly or run a solve that writes
 * the files. Parse_Mesh and Parse_Results also check the layout as they go, so a malformed line
 * fails the test that called them. The results file has to be created before results are appended
 * to it.
 */
#include "kernel/output/gid_post.h"

#include <gtest/gtest.h>

#include <map>

#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/solve_drivers.h"
#include "kernel/output/output_fixture.h"
#include "kernel/output/periodic_output.h"
#include "platform/numbers.h"

namespace {

// A small reader of the post mesh and results layouts.
struct MeshBlock {
    std::string name, type;
    // Nodes per element as the MESH line states it; the element rows are checked against it.
    int nnode = 0;
    std::vector<std::vector<double>> coords;  // number x y z
    std::vector<std::vector<int>> elements;   // number, nodes..., group
};

// Walks the lines with a state that tells which section a row belongs to. Rows go to the latest
// block, so a MESH line has to come before any section. A line that is no keyword and lies outside
// a section is reported as a failure.
std::vector<MeshBlock> Parse_Mesh(const std::vector<std::string>& lines) {
    std::vector<MeshBlock> blocks;
    enum { None, Coords, Elems } state = None;
    for (const std::string& line : lines) {
        if (line.rfind("#", 0) == 0) continue;
        if (line.rfind("MESH ", 0) == 0) {
            MeshBlock b;
            char name[32], type[32];
            // The widths of 31 leave room for the closing null in the 32-byte buffers. The result
            // 3 means that name, type and node count were all read.
            EXPECT_EQ(std::sscanf(line.c_str(), "MESH \"%31[^\"]\" dimension 3 ElemType %31s Nnode %d", name,
                                  type, &b.nnode),
                      3)
                << line;
            b.name = name, b.type = type;
            blocks.push_back(b);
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
                // The stream is good only if all four numbers were read, so a short coordinate
                // line fails here.
                EXPECT_TRUE(bool(s)) << line;
                blocks.back().coords.push_back(c);
            } else if (state == Elems) {
                std::vector<int> e;
                for (int v; s >> v;) e.push_back(v);
                // The two extra numbers are the element id in front and the group at the end: 10
                // numbers for a hexahedron, 8 for a wedge.
                EXPECT_EQ(int(e.size()), blocks.back().nnode + 2) << line;
                blocks.back().elements.push_back(e);
            } else {
                ADD_FAILURE() << "line outside a section: " << line;
            }
        }
    }
    return blocks;
}

struct ResultBlock {
    std::string name, analysis, type;
    long step = 0;
    std::vector<std::vector<double>> rows;  // node number, components
};

// Returns the blocks; the first line must be the file header.
std::vector<ResultBlock> Parse_Results(const std::vector<std::string>& lines) {
    std::vector<ResultBlock> blocks;
    // at() throws on an empty file, which fails the test instead of reading past the end.
    EXPECT_EQ(lines.at(0), "GiD Post Results File 1.0");
    bool inValues = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        if (line.rfind("Result ", 0) == 0) {
            ResultBlock b;
            char name[64], analysis[32], type[16], where[16];
            // Five fields are read; what follows the location word, such as "location1", is left
            // unread.
            EXPECT_EQ(std::sscanf(line.c_str(), "Result \"%63[^\"]\" \"%31[^\"]\" %ld %15s %15s", name,
                                  analysis, &b.step, type, where),
                      5)
                << line;
            EXPECT_STREQ(where, "OnNodes");
            b.name = name, b.analysis = analysis, b.type = type;
            blocks.push_back(b);
            // The increment consumes the "Values" line here, so the loop does not take it for a
            // data row.
            EXPECT_EQ(lines.at(++i), "Values");
            inValues = true;
        } else if (line == "End Values") {
            inValues = false;
        } else {
            EXPECT_TRUE(inValues) << line;
            std::stringstream s(line);
            std::vector<double> row;
            for (double v; s >> v;) row.push_back(v);
            // The node number plus the components: 1 for a scalar, 3 for a vector and 6 for any
            // other type, such as the stress.
            const size_t want = blocks.back().type == "Scalar" ? 2 : blocks.back().type == "Vector" ? 4 : 7;
            EXPECT_EQ(row.size(), want) << line;
            blocks.back().rows.push_back(row);
        }
    }
    // Still true here if the last block was never closed by "End Values".
    EXPECT_FALSE(inValues);
    return blocks;
}

// The order is that of the blocks within one output step. The solve test finds a name by its
// position, so a new result has to be added at its place in the file.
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

class GiDPost : public OutputKernel {
protected:
    // Hexahedron, wedge, hexahedron in a row along x.
    void Hex_Wedge_Hex() {
        // z runs fastest, then y, then x, which gives 16 nodes. The id formula below relies on
        // this order and on ids that count up from 1.
        for (int x = 0; x <= 3; ++x)
            for (int y = 0; y <= 1; ++y)
                for (int z = 0; z <= 1; ++z) mesh.Node(x, y, z);
        // For example, id(2, 1, 0) is 1 + 8 + 2 + 0 = 11.
        auto id = [](int x, int y, int z) { return 1 + 4 * x + 2 * y + z; };
        mesh.Element(ElemType_Hex, {id(0, 0, 0), id(1, 0, 0), id(1, 1, 0), id(0, 1, 0), id(0, 0, 1),
                                    id(1, 0, 1), id(1, 1, 1), id(0, 1, 1)});
        // The triangle (1,0), (2,0), (1,1) at z = 0, then the same at z = 1. The wedge shares a
        // whole face with the first hexahedron but only the edge at x = 2, y = 0 with the last.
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

// The two hexahedra are parted by the wedge in the element list, so they come out as two blocks of
// the same name and not as one merged block.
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
    // The first block carries the coordinates of all nodes, and the later blocks refer to them by
    // number.
    EXPECT_EQ(blocks[0].coords.size(), size_t(Total_Node_Num));
    EXPECT_TRUE(blocks[1].coords.empty());
    EXPECT_TRUE(blocks[2].coords.empty());
    // Element lines: id, the node ids in element order, the group.
    const BlockElement* e = Elem_List.first;
    // With one element per block, the element list can be walked in step with the blocks.
    for (const MeshBlock& b : blocks) {
        ASSERT_EQ(b.elements.size(), 1u);
        const std::vector<int>& row = b.elements[0];
        EXPECT_EQ(row[0], e->Id);
        for (int i = 0; i < e->TotalVertex; ++i) EXPECT_EQ(row[size_t(i) + 1], e->Nodes[i]->Id);
        EXPECT_EQ(row.back(), e->Group);
        e = e->Next;
    }
    for (const auto& c : blocks[0].coords) {
        // Node numbers in the file start at 1, the vector index at 0.
        const BlockNode* n = Node_Vector.at(size_t(c[0]) - 1);
        // Exact comparison works because the grid coordinates are whole numbers from 0 to 3, which
        // the text form keeps.
        EXPECT_EQ(c[1], n->Coord[0]);
        EXPECT_EQ(c[2], n->Coord[1]);
        EXPECT_EQ(c[3], n->Coord[2]);
    }
}

TEST_F(GiDPost, SolvesAppendEighteenBlocksPerOutputStep) {
    Hex_Wedge_Hex();
    Mechanic_Cal = 0;
    GiD_Out = 1;
    Output_Interval = 10;
    // With an interval of 10, the 25 cycles give output at 10 and 20 and once more at the end of
    // the solve.
    ASSERT_EQ(step(25), 0);
    // After three outputs the mesh file still holds one copy of the mesh, while the results file
    // has grown at each.
    EXPECT_EQ(Mesh().size(), 3u);
    const auto blocks = Results();
    ASSERT_EQ(blocks.size(), 3 * Result_Names.size());
    const long steps[] = {10, 20, 25};
    for (size_t k = 0; k < blocks.size(); ++k) {
        const ResultBlock& b = blocks[k];
        // Block 37, for example, has 37 % 18 = 1, so it is "Vel", and 37 / 18 = 2, so it belongs
        // to step 25. The 18 is the length of Result_Names, and the two have to change together.
        EXPECT_EQ(b.name, Result_Names[k % 18]);
        EXPECT_EQ(b.analysis, "Dyna");
        EXPECT_EQ(b.step, steps[k / 18]);
        // Block nodes carry every result they have; heat, pore data and the results of
        // particles, bars, faces and links carry no lines here.
        const bool nodeResult = !(b.name == "RotaDis" || b.name == "RotaVel" || b.name == "FailureType" ||
                                  b.name == "Temperature" || b.name == "FVel" || b.name == "FSat" ||
                                  b.name == "FracWidth" || b.name == "Force" || b.name == "Moment");
        // A result without data still has its header and an empty value section, so there are
        // always 18 blocks per step. Nine of them have one row per node.
        EXPECT_EQ(b.rows.size(), nodeResult ? size_t(Total_Node_Num) : 0u) << b.name;
    }
}

TEST_F(GiDPost, NodeValuesAndClampedSaturation) {
    Hex_Wedge_Hex();
    Mark_Nodes();
    Config_PoreSeepage = 1;
    Node_List.first->PoreData = new NodePoreData;
    // One value above 1 and one below 0, so both ends of the clamp are tried: the file has to show
    // 1 and 0.
    Node_List.first->PoreData->Sat = 1.3;
    Node_List.first->Next->PoreData = new NodePoreData;
    Node_List.first->Next->PoreData->Sat = -0.2;
    // No solve runs here; the cycle number set by hand is the step expected in the block header.
    Iter_Now = 42;
    ASSERT_EQ(CreateGiDPostResultFile(), 0);
    AppendGiDPostResults();
    const std::string text = Read(folder / "Result" / "Dyna_To_GiD.post.res");
    EXPECT_NE(text.find("\nResult \"Disp\" \"Dyna\" 42 Vector OnNodes \"location1\"\nValues\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n1 1.0000000000000\n2 0.0000000000000\n"), std::string::npos) << "FSat clamped";
    // One output was appended, so each name occurs once and no block overwrites another in the
    // map.
    std::map<std::string, ResultBlock> byName;
    for (const ResultBlock& b : Parse_Results(Lines(text))) byName[b.name] = b;
    for (const auto& row : byName["Stress"].rows) {
        const BlockNode* n = Node_Vector.at(size_t(row[0]) - 1);
        // The file holds rounded decimal text, so the values are compared within a tolerance.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(row[size_t(i) + 1], Node_Averages(n).Stress[i], 1e-9);
    }
    for (const auto& row : byName["Disp"].rows) {
        const BlockNode* n = Node_Vector.at(size_t(row[0]) - 1);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(row[size_t(i) + 1], n->Displace[i], 1e-12);
    }
    // Only two nodes were given pore data, yet every node has a row. In the solve test above the
    // same block is empty.
    EXPECT_EQ(byName["FVel"].rows.size(), size_t(Total_Node_Num));
}

// The folder is removed after the model is built. Both functions that open a file return -1, and
// the append that follows has to come back without a file to write to.
TEST_F(GiDPost, MissingResultFolderIsReportedNotFatal) {
    Hex_Wedge_Hex();
    std::filesystem::remove_all(folder / "Result");
    EXPECT_EQ(ExportGiDPostMesh(), -1);
    EXPECT_EQ(CreateGiDPostResultFile(), -1);
    AppendGiDPostResults();
    EXPECT_NE(Messages().find("Dyna_To_GiD.post.msh\" cannot be opened"), std::string::npos) << Messages();
    // The exports leave the folder missing and do not make it themselves.
    EXPECT_FALSE(std::filesystem::exists(folder / "Result"));
}

}  // namespace
