// Mesh export writers: each format written from a model of one hexahedron, wedge, tetrahedron
// and pyramid reads back through our reader with the same nodes, shapes and groups; the
// layouts' particular rows, the dispatchers and the group export.
#include "kernel/setup/mesh_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/bars/bar_records.h"
#include "kernel/bars/bars.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/state.h"
#include "kernel/setup/ansys_list_mesh.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/mesh_readers.h"
#include "kernel/setup/setup_fixture.h"

namespace {

class MeshExport : public SetupKernel {
protected:
    MeshExport() { bindLanguage = tovrix::LANG_CHINESE; }  // the texts checked here are the Chinese ones
    void SetUp() override {
        SetupKernel::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        const std::string text =
            "19 4\n"
            "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n"
            "9 2 0 0\n10 3 0 0\n11 2 1 0\n12 2 0 1\n13 3 0 1\n14 2 1 1\n"
            "15 4 0 0\n16 5 0 0\n17 4 1 0\n18 4 0 1\n"
            "19 6.5 0.5 1\n"
            "1 1 2 3 4 5 6 7 8 1\n2 9 10 11 12 13 14 14 14 2\n3 15 16 17 18 18 18 18 18 3\n"
            "4 1 2 3 4 19 19 19 19 5\n";
        ASSERT_EQ(import_grid(2, Write("model.dat", text).c_str()), 0);
        for (BlockElement* e = Elem_List.first; e; e = e->Next) e->Model = 1;
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        SetupKernel::TearDown();
    }
    static std::string Read(const std::string& name) {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The file parsed by our reader of the type.
    static StagedMesh Parse(int32_t type, const std::string& name) {
        StagedMesh mesh;
        std::string reason;
        EXPECT_TRUE(Parse_Mesh_Text(type, Read(name), mesh, reason)) << name << ": " << reason;
        return mesh;
    }
    // Every model element of an exported shape is in the staged mesh with the same corners (to
    // the written precision; a wedge from outside a FLAC3D file comes back with both triangles
    // turned, so the corners are compared as a set), shape and, when the format has groups, group.
    static void Expect_Same_Model(const StagedMesh& mesh, double tol, bool groups, bool pyramids) {
        auto coordOf = [&](int32_t id) -> const double* {
            for (const StagedNode& n : mesh.Nodes)
                if (n.Id == id) return n.Coord;
            return nullptr;
        };
        std::size_t expected = 0;
        for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
            if (e->ElemType == ElemType_Pyramid && !pyramids) continue;
            ++expected;
            const StagedElement* match = nullptr;
            for (const StagedElement& s : mesh.Elements) {
                if (s.Type != e->ElemType || s.NodeCount != e->TotalVertex) continue;
                bool all = true;
                for (int32_t k = 0; k < e->TotalVertex && all; ++k) {
                    bool found = false;
                    for (int32_t m = 0; m < s.NodeCount && !found; ++m) {
                        const double* c = coordOf(s.NodeIds[m]);
                        found = c && std::fabs(c[0] - e->Nodes[k]->Coord()[0]) <= tol &&
                                std::fabs(c[1] - e->Nodes[k]->Coord()[1]) <= tol &&
                                std::fabs(c[2] - e->Nodes[k]->Coord()[2]) <= tol;
                    }
                    all = found;
                }
                if (all) match = &s;
            }
            ASSERT_NE(match, nullptr) << "element " << e->Id;
            if (groups) {
                EXPECT_EQ(match->Group, e->Group) << "element " << e->Id;
            }
        }
        EXPECT_EQ(mesh.Elements.size(), expected);
    }
    std::filesystem::path previous_;
};

TEST_F(MeshExport, EachFormatReadsBackWithTheSameNodesShapesAndGroups) {
    export_grid1(1, "patran.out");
    export_grid1(2, "grid.flac3d");
    export_grid1(4, "list.dat");
    export_grid1(5, "mesh.post.msh");
    // The GiD post mesh is the post-processing writer's layout, which no mesh reader reads.
    EXPECT_NE(Read("mesh.post.msh").find("MESH \""), std::string::npos);
    Expect_Same_Model(Parse(1, "patran.out"), 1e-7, false, false);  // the neutral file has no pyramids
    Expect_Same_Model(Parse(3, "grid.flac3d"), 1e-6, true, true);
    Expect_Same_Model(Parse(2, "list.dat"), 1e-9, true, true);
}

TEST_F(MeshExport, HexahedronZoneAndGroupRowsOfTheFlac3dGrid) {
    export_grid1(2, "grid.flac3d");
    const std::string text = Read("grid.flac3d");
    EXPECT_EQ(text.rfind("* FLAC3D grid produced by FLAC3D\n* GRIDPOINTS\nG 1 ", 0), 0u);
    EXPECT_NE(text.find("\nZ B8 1 2 3 1 6 4 5 7 8\n"), std::string::npos);
    EXPECT_NE(text.find("\nZ P5 4 1 2 4 19 3\n"), std::string::npos);
    EXPECT_NE(text.find("\n* GROUPS\nZGROUP 1\n1\nZGROUP 2\n2\n"), std::string::npos);
}

// A model read from a FLAC3D file writes its wedges in the file's order; once the clear-all has
// freed it, a model read from another format writes them as one never read from FLAC3D does.
TEST_F(MeshExport, ClearAllForgetsThatTheModelCameFromFlac3d) {
    export_grid1(2, "fresh.flac3d");
    const std::string fresh = Read("fresh.flac3d");
    const std::size_t wedge = fresh.find("\nZ W6 2 ");
    ASSERT_NE(wedge, std::string::npos);
    const std::string row = fresh.substr(wedge, fresh.find('\n', wedge + 1) - wedge);
    auto solids = [] {
        for (BlockElement* e = Elem_List.first; e; e = e->Next) e->Model = 1;
    };
    delete_all_dynamic_memory();
    ASSERT_EQ(import_grid(3, "fresh.flac3d"), 0);
    solids();
    export_grid1(2, "flac.flac3d");
    const std::string flac = Read("flac.flac3d");
    EXPECT_NE(flac.find("\nZ W6 2 "), std::string::npos);
    EXPECT_EQ(flac.find(row), std::string::npos) << "a FLAC3D model keeps the file's order";
    delete_all_dynamic_memory();
    ASSERT_EQ(import_grid(2, "model.dat"), 0);
    solids();
    export_grid1(2, "again.flac3d");
    EXPECT_NE(Read("again.flac3d").find(row), std::string::npos) << Read("again.flac3d");
}

TEST_F(MeshExport, CommandFileWritesPlasticMaterialLinesOnlyForNonElasticModels) {
    Elem_List.first->Model = 3;  // Mohr-Coulomb
    export_grid1(3, "ansys.dat");
    const std::string text = Read("ansys.dat");
    EXPECT_EQ(text.rfind("/PREP7\net,1,solid45\net,2,solid92\net,3,plane42\nN,1,", 0), 0u);
    const std::size_t first = text.find("tb,DP,1\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("mat,1\nmat,1\ntype,1\nEN,1,1,2,3,4,5,6,7,8\n"), std::string::npos);
    EXPECT_EQ(text.find("tb,DP,2\n"), std::string::npos);  // the elastic wedge
    EXPECT_NE(text.find("type,1\nEN,2,9,10,11,11,12,13,14,14\n"), std::string::npos);
}

TEST_F(MeshExport, NullModelElementsAndTheirOwnNodesAreLeftOut) {
    BlockElement* tet = Elem_List.first->Next->Next;
    tet->Model = 0;
    for (int32_t k = 0; k < tet->TotalVertex; ++k) tet->Nodes[k]->NeighborElemCount() = 0;
    export_grid1(4, "list.dat");
    const std::string text = Read("list.dat");
    EXPECT_EQ(text.rfind("15\t3\n", 0), 0u);
    const StagedMesh mesh = Parse(2, "list.dat");
    EXPECT_EQ(mesh.Nodes.size(), 15u);
    EXPECT_EQ(mesh.Elements.size(), 3u);
}

TEST_F(MeshExport, PatranFixityCardsCarryTheFlagsAndValues) {
    BlockNode* n = Node_List.first;
    n->IfFixVel()[0] = n->IfFixVel()[2] = 1;
    n->FixedVel()[0] = 0.5;
    n->FixedVel()[2] = -0.25;
    export_grid1(1, "patran.out");
    const std::string text = Read("patran.out");
    EXPECT_NE(text.find("\n 8       1       1       3       0       0       0       0       0\n"
                        "       0101111\n"
                        "  5.00000000E-01 -2.50000000E-01  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n99       0       0       1       0       0       0       0       0\n"),
              std::string::npos);
}

// The bar nodes follow the block nodes, one two-node element per segment after the block
// elements, and a fixed bar node is written with its own number.
TEST_F(MeshExport, PatranCarriesTheBarNodesAndSegments) {
    const double first[3] = {10, 0, 0}, last[3] = {12, 0, 0};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", first, last, 2), 0);
    ASSERT_EQ(BarList.size(), 1u);
    ASSERT_EQ(BarList[0].Nodes.size(), 3u);
    BarList[0].Nodes[2].IfFixVel[1] = 1;
    BarList[0].Nodes[2].FixedVel[1] = 0.75;
    export_grid1(1, "patran.out");
    const std::string text = Read("patran.out");
    // 19 block nodes and 3 bar nodes; 3 block elements (the pyramid has no Patran shape) and 2 bars.
    EXPECT_NE(text.find("\n26       0       0       1      22       5       0       0      -1\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n 1      22       0       2       0       0       0       0       0\n"
                        "  1.20000000E+01  0.00000000E+00  0.00000000E+00\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n 2       4       2       2       0       0       0       0       0\n"
                        "       2       0       0       0  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                        "      20      21\n"
                        " 2       5       2       2       0       0       0       0       0\n"
                        "       2       0       0       0  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                        "      21      22\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n 8      22       1       3       0       0       0       0       0\n"
                        "       0010111\n"
                        "  7.50000000E-01  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"),
              std::string::npos);
}

TEST_F(MeshExport, DispatcherNamesResultFilesByStepAndRefusesOtherTypes) {
    std::filesystem::create_directories("Result");
    Iter_Now = 1200;
    export_grid(4);
    EXPECT_TRUE(std::filesystem::exists("Result/ZOZI_1200.dat"));
    export_grid(2);
    EXPECT_TRUE(std::filesystem::exists("Result/Grid_1200.FLAC3D"));
    export_grid(6);
    export_grid1(0, "nothing.dat");
    EXPECT_FALSE(std::filesystem::exists("nothing.dat"));
    const auto messages = host.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "No such grid format for export");
}

TEST_F(MeshExport, AFileThatCannotBeCreatedIsReported) {
    EXPECT_EQ(Grid_To_Flac3D("no/such/folder/grid.flac3d"), -1);
    EXPECT_EQ(Grid_To_Patran("no/such/folder/test.out"), -1);
    EXPECT_NE(host.Output().find("no/such/folder/grid.flac3d"), std::string::npos);
}

TEST_F(MeshExport, GroupExportRenumbersTheNodesOfTheListedGroups) {
    ASSERT_EQ(print_block_grid_by_group({2, 5}), 0);
    const std::string name = "Gird_Export_By_Group_AnsysKelmor_Type.dat";
    const StagedMesh mesh = Parse(2, name);
    ASSERT_EQ(mesh.Nodes.size(), 11u);  // the wedge's six and the pyramid's five
    for (std::size_t i = 0; i < mesh.Nodes.size(); ++i)
        EXPECT_EQ(mesh.Nodes[i].Id, static_cast<int32_t>(i + 1));
    ASSERT_EQ(mesh.Elements.size(), 2u);
    EXPECT_EQ(mesh.Elements[0].Type, ElemType_Wedge);
    EXPECT_EQ(mesh.Elements[1].Type, ElemType_Pyramid);
    EXPECT_EQ(mesh.Elements[1].Group, 5);
    EXPECT_NE(host.Output().find("Gird_Export_By_Group_AnsysKelmor_Type.dat的网格文件。"), std::string::npos);
}

}  // namespace
