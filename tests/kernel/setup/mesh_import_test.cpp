/*
 * Checks how import_grid turns a mesh file into the kernel's block model: when it refuses, how it
 * numbers, links and groups what it read, and when it pushes the mesh to the host. The tests write
 * a small ANSYS list to disk, import it as type 2 and then read global state such as Elem_List,
 * Node_List, FaceTable and GroupList. That state outlives an import, and import_grid refuses while
 * elements exist, so a test that imports successfully more than once clears the model in between.
 * The fixture swaps the upload hook for a counter, which makes a push visible as a number.
 */
#include "kernel/setup/mesh_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/setup/setup_fixture.h"

namespace {

// Global because Count_Push takes no argument through which it could reach the fixture. SetUp sets
// it back to 0, as the count would otherwise carry over from one test to the next.
int Pushes = 0;
int Count_Push() {
    ++Pushes;
    return 0;
}

// An ANSYS list text of planar elements from node rows "id x y" and element rows
// "id n1 .. n8 group".
std::string Ansys_Text(const std::vector<std::string>& nodes, const std::vector<std::string>& elems) {
    // The header holds the node count and the element count, both taken from the vectors, so it
    // agrees with the rows that follow.
    std::string t = std::to_string(nodes.size()) + " " + std::to_string(elems.size()) + "\n";
    for (const std::string& n : nodes) t += n + "\n";
    for (const std::string& e : elems) t += e + "\n";
    return t;
}

class MeshImport : public SetupKernel {
protected:
    void SetUp() override {
        SetupKernel::SetUp();
        Pushes = 0;
        savedUpload =
            kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Set_Mesh_To_Host>(&Count_Push);
    }
    void TearDown() override {
        // Runs in the reverse order of SetUp: the hook goes back before the base fixture is torn
        // down, so that step no longer sees the counter.
        kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Set_Mesh_To_Host>(savedUpload);
        SetupKernel::TearDown();
    }
    // Returns the result of import_grid unchanged, 0 for an import and -1 for a refusal, so that a
    // test can expect either.
    int Import(const std::vector<std::string>& nodes, const std::vector<std::string>& elems) {
        const std::string path = Write("mesh.dat", Ansys_Text(nodes, elems));
        return import_grid(2, path.c_str());
    }
    // The hook that was installed before the test. The module table is shared by the whole
    // process, so without putting this back the counter would stay in place for later tests.
    kelmor::HookFn<kelmor::Hook::Set_Mesh_To_Host> savedUpload = nullptr;
    // Two unit squares side by side: element 1 on nodes 1 2 5 4, element 2 on 2 3 6 5.
    int Two_Quads(int group1 = 1, int group2 = 1) {
        // A quadrilateral fills four of the eight node places and leaves the other four 0. Both
        // elements run counter-clockwise and share the edge between nodes 2 and 5.
        return Import(
            {"1 0 0 0", "2 1 0 0", "3 2 0 0", "4 0 1 0", "5 1 1 0", "6 2 1 0"},
            {"1 1 2 5 4 0 0 0 0 " + std::to_string(group1), "2 2 3 6 5 0 0 0 0 " + std::to_string(group2)});
    }
};

TEST_F(MeshImport, RefusesWhileElementsExistAndUnlistedTypes) {
    ASSERT_EQ(Two_Quads(), 0);
    EXPECT_EQ(Pushes, 1);
    BlockElement* first = Elem_List.first;
    // The second file holds one node and no element. The refusal must come from the elements
    // already in the model, and the count of pushes must stay at 1.
    const std::string path = Write("again.dat", Ansys_Text({"1 0 0 0"}, {}));
    EXPECT_EQ(import_grid(2, path.c_str()), -1);
    EXPECT_EQ(Last_Message(),
              "Block elements have been created already. Please create a new project or clear the block "
              "information "
              "first.");
    EXPECT_EQ(Elem_List.first, first);
    EXPECT_EQ(Total_Block_Num, 2);
    EXPECT_EQ(Pushes, 1);

    // Clearing first removes the other reason for refusal, so type 8 itself is what gets refused.
    delete_all_dynamic_memory();
    Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
    EXPECT_EQ(import_grid(8, path.c_str()), -1);
    EXPECT_EQ(Last_Message(), "不支持该类型网格文件的导入!");
    EXPECT_EQ(Pushes, 1);
}

TEST_F(MeshImport, PushesOnlyBeforeAResultStepAndNeverOnFailure) {
    // With this flag set the import still succeeds, but the mesh is not sent to the host.
    ResultsPublished = true;
    ASSERT_EQ(Two_Quads(), 0);
    EXPECT_EQ(Pushes, 0);
    delete_all_dynamic_memory();
    EXPECT_EQ(Import({"1 0 0 0"}, {"1 1 2 3 3 0 0 0 0 1"}), -1);  // node 2 and 3 are missing
    EXPECT_EQ(Pushes, 0);
}

// The boundary of a group: the faces of its elements that face no element of the group, their
// points one per face node, then one line element per face.
TEST_F(MeshImport, GroupBoundaryFileListsTheFacesTowardOtherGroups) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The boundary file is read back by a relative name, so the working directory is moved to the
    // fixture's directory for the duration of the test.
    std::filesystem::current_path(dir_);
    auto Read_Text = [](const char* name) {
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    ASSERT_EQ(Two_Quads(1, 2), 0);
    ASSERT_EQ(Write_Group_Boundary_File(1), 0);
    const std::string one = Read_Text("Boundary.dat");
    // Element 1 is alone in group 1, so its 4 edges are all boundary. Points are not merged
    // between faces: 4 edges with 2 points each give 8 points and 4 lines.
    EXPECT_EQ(one.substr(0, one.find('\n') + 1), "8\t4\n");  // the edge toward group 2 as well
    EXPECT_NE(one.find("\n1\t0.0000000000e+00\t0.0000000000e+00\t0.0000000000e+00\n"), std::string::npos);
    EXPECT_NE(one.find("\n1\t1\t2\t 0 0 0 0 0 0 1\t\n2\t3\t4\t 0 0 0 0 0 0 1\t\n"), std::string::npos);
    // The expected tail is 23 characters long, counting tabs and both line breaks. Face 4 uses
    // points 7 and 8, following the rule that face k uses points 2k-1 and 2k.
    EXPECT_EQ(one.substr(one.size() - 23), "\n4\t7\t8\t 0 0 0 0 0 0 1\t\n");
    delete_all_dynamic_memory();
    ASSERT_EQ(Two_Quads(1, 1), 0);
    ASSERT_EQ(Write_Group_Boundary_File(1), 0);
    const std::string both = Read_Text("Boundary.dat");
    // Two quadrilaterals have 8 edges. The shared one counts once for each of them and drops out
    // twice, which leaves 6 lines and 12 points.
    EXPECT_EQ(both.substr(0, both.find('\n') + 1), "12\t6\n");  // the shared edge is inside
    std::filesystem::current_path(previous);
}

TEST_F(MeshImport, FreeingTheBlockModelLeavesAnEmptyModelForTheNextImport) {
    ASSERT_EQ(Two_Quads(), 0);
    Free_Block_Model();
    EXPECT_EQ(Total_Block_Num, 0);
    EXPECT_EQ(Total_Node_Num, 0);
    EXPECT_EQ(Elem_List.first, nullptr);
    EXPECT_EQ(Node_List.first, nullptr);
    EXPECT_TRUE(Elem_Vector.empty());
    EXPECT_TRUE(Node_Vector.empty());
    EXPECT_TRUE(Elem_Id_Vector.empty());
    EXPECT_TRUE(FaceTable.empty());
    // This import can succeed only if the element list was really emptied, since existing elements
    // make import_grid return -1.
    EXPECT_EQ(Two_Quads(), 0);
    EXPECT_EQ(Total_Block_Num, 2);
}

TEST_F(MeshImport, InitialisationNumbersLinksAndReports) {
    ASSERT_EQ(Two_Quads(1, 3), 0);
    EXPECT_EQ(Result_Dir_Created, 1);
    EXPECT_EQ(InitNodeCount, 6);
    // Indexed by element number, with slot 0 kept null, so two elements need three slots.
    // Elem_Vector and Node_Vector have no such empty slot.
    ASSERT_EQ(Elem_Id_Vector.size(), 3u);
    EXPECT_EQ(Elem_Id_Vector[0], nullptr);
    EXPECT_EQ(Elem_Id_Vector[2], Elem_List.first->Next);
    EXPECT_EQ(Node_Vector.size(), 6u);
    // Group numbers are stored less one: groups 1 and 3 of the file become 0 and 2.
    EXPECT_EQ(GroupList, (std::vector<int32_t>{0, 2}));
    const std::string out = host.Output();
    const std::size_t a = out.find("Total Nodes: 6,Total Elements: 2\r\n");
    const std::size_t b = out.find("Initializing element information, please wait........\r\n");
    const std::size_t c = out.find("Element information is initialized successfully.\r\n");
    ASSERT_NE(a, std::string::npos) << out;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(out.find("Total quadrilateral elements: 2\r\nTotal tetrahedral elements: 0\r\n"),
              std::string::npos);

    // Node 2 and 5 are shared.
    for (const BlockNode* n = Node_List.first; n; n = n->Next) {
        const int uses = (n->Id == 2 || n->Id == 5) ? 2 : 1;
        EXPECT_EQ(n->NeighborElemCount(), uses) << n->Id;
        EXPECT_EQ(n->NeighborElems.size(), static_cast<std::size_t>(uses));
    }
    // Each node lists its elements in list order, with its place in each.
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            int found = 0;
            const BlockElement* before = nullptr;
            for (const NodeElemRef& r : e->Nodes[i]->NeighborElems) {
                if (r.Elem == e && r.LocalIndex == i) ++found;
                // Remembers the last other element met ahead of e's own entry. With two elements
                // in the list, that one has to be the direct predecessor of e.
                if (r.Elem != e && found == 0) before = r.Elem;
            }
            EXPECT_EQ(found, 1);
            if (before) EXPECT_EQ(before->Next, e);
        }
}

TEST_F(MeshImport, FaceNeighboursAndFaceTable) {
    ASSERT_EQ(Two_Quads(), 0);
    // Each quadrilateral has 4 edges and the shared edge takes a single entry: 4 + 4 - 1 = 7.
    EXPECT_EQ(FaceTable.size(), 7u);
    BlockElement* e1 = Elem_List.first;
    BlockElement* e2 = e1->Next;
    int linked = 0;
    for (int f = 0; f < 4; ++f) {
        const ElemFace& face = e1->Faces[f];
        if (!face.NeighborElem) {
            EXPECT_EQ(face.NeighborFace, -1);
            continue;
        }
        ++linked;
        EXPECT_EQ(face.NeighborElem, e2);
        // The link has to hold both ways: the face index stored on one side must lead to the face
        // that points back with index f.
        const ElemFace& other = e2->Faces[face.NeighborFace];
        EXPECT_EQ(other.NeighborElem, e1);
        EXPECT_EQ(other.NeighborFace, f);
    }
    EXPECT_EQ(linked, 1);

    // Relinking leaves the table alone.
    const std::size_t entries = FaceTable.size();
    // Just the pointers on the side of e1 are cleared, which is enough to see whether
    // FindFaceNeighbours sets them again without adding table entries.
    for (int f = 0; f < 4; ++f) e1->Faces[f].NeighborElem = nullptr;
    FindFaceNeighbours();
    EXPECT_EQ(FaceTable.size(), entries);
    int relinked = 0;
    for (int f = 0; f < 4; ++f) relinked += e1->Faces[f].NeighborElem == e2;
    EXPECT_EQ(relinked, 1);

    // Clear-all forgets the table and the grid cells that refer to the elements.
    delete_all_dynamic_memory();
    EXPECT_TRUE(FaceTable.empty());
    EXPECT_TRUE(BlockCellGrid.Cells.empty());
}

TEST_F(MeshImport, AFaceOfThreeElementsLinksTheFirstTwo) {
    // Three triangles all use the edge between nodes 1 and 2. A triangle is written by repeating
    // its third node in the fourth place.
    ASSERT_EQ(Import({"1 0 0 0", "2 1 0 0", "3 0 1 0", "4 0.5 -1 0", "5 1 1 0"},
                     {"1 1 2 3 3 0 0 0 0 1", "2 2 1 4 4 0 0 0 0 1", "3 1 2 5 5 0 0 0 0 1"}),
              0);
    BlockElement* e[3] = {Elem_List.first, Elem_List.first->Next, Elem_List.first->Next->Next};
    // Finds the local face on nodes 1 and 2, or -1. A face stores positions within its element, so
    // each is looked up in el->Nodes to get the number. Both directions are accepted because
    // neighbouring elements may run along the edge in opposite senses.
    auto edge12 = [](const BlockElement* el) {
        for (int f = 0; f < el->TotalFace; ++f) {
            const int a = el->Nodes[el->Faces[f].Nodes[0]]->Id, b = el->Nodes[el->Faces[f].Nodes[1]]->Id;
            if ((a == 1 && b == 2) || (a == 2 && b == 1)) return f;
        }
        return -1;
    };
    const int f0 = edge12(e[0]), f1 = edge12(e[1]), f2 = edge12(e[2]);
    ASSERT_GE(f0, 0);
    ASSERT_GE(f1, 0);
    ASSERT_GE(f2, 0);
    EXPECT_EQ(e[0]->Faces[f0].NeighborElem, e[1]);
    EXPECT_EQ(e[1]->Faces[f1].NeighborElem, e[0]);
    EXPECT_EQ(e[2]->Faces[f2].NeighborElem, nullptr);
    EXPECT_EQ(e[2]->Faces[f2].NeighborFace, -1);
    bool found = false;
    for (const FaceTableEntry& entry : FaceTable)
        if (entry.NodeIds == std::vector<int32_t>{1, 2}) {
            found = true;
            // The table entry keeps all three elements, although the neighbour links can pair just
            // two of them.
            EXPECT_EQ(entry.Elems.size(), 3u);
        }
    EXPECT_TRUE(found);
}

TEST_F(MeshImport, SparseAndRepeatedNodeNumbers) {
    // A repeated number is refused rather than leave the earlier node without a use. A sparse
    // numbering binds through the numbers.
    EXPECT_EQ(Import({"1000000 0 0 0", "20 1 0 0", "30 9 9 0", "30 0 1 0"}, {"1 1000000 20 30 30 0 0 0 0 1"}),
              -1);
    EXPECT_NE(Last_Message().find("node number 30 is given twice (line 5)"), std::string::npos)
        << Last_Message();
    EXPECT_TRUE(Model_Empty());
    ASSERT_EQ(Import({"1000000 0 0 0", "20 1 0 0", "30 0 1 0"}, {"1 1000000 20 30 30 0 0 0 0 1"}), 0);
    const BlockElement* e = Elem_List.first;
    // Nodes are renumbered from 1 in file order: 1000000 becomes 1, 20 becomes 2 and 30 becomes 3.
    EXPECT_EQ(e->NodeIds[0], 1);
    EXPECT_EQ(e->NodeIds[1], 2);
    EXPECT_EQ(e->NodeIds[2], 3);
    EXPECT_DOUBLE_EQ(e->Nodes[2]->Coord0[1], 1.0);
    EXPECT_NEAR(e->Volume0, 0.5, 1e-12);
}

TEST_F(MeshImport, InvertedElementsGetTheKernelOrientation) {
    // The order 1 4 3 2 runs clockwise around the unit square, so its signed area as written would
    // be -1.
    ASSERT_EQ(Import({"1 0 0 0", "2 1 0 0", "3 1 1 0", "4 0 1 0"}, {"1 1 4 3 2 0 0 0 0 1"}), 0);
    const BlockElement* e = Elem_List.first;
    EXPECT_NEAR(e->Volume0, 1.0, 1e-12);
    EXPECT_GT(Elem_Signed_Volume(e, true), 0.0);
}

TEST_F(MeshImport, GroupListAndNodeTableCheck) {
    ASSERT_EQ(Import({"1 0 0 0", "2 1 0 0", "3 0 1 0", "4 1 1 0"},
                     {"1 1 2 3 3 0 0 0 0 5", "2 2 4 3 3 0 0 0 0 3", "3 1 2 3 3 0 0 0 0 1"}),
              0);
    // Sorted and less one: the file gives groups 5, 3 and 1 in that order. Taking the first
    // element out with Model 0 then removes entry 4.
    EXPECT_EQ(GroupList, (std::vector<int32_t>{0, 2, 4}));
    Elem_List.first->Model = 0;
    Renew_Group_List();
    EXPECT_EQ(GroupList, (std::vector<int32_t>{0, 2}));

    EXPECT_EQ(Build_Node_Neighbour_Table(), 0);
    // An element that is no longer live still enters the table but not the use counts.
    Elem_List.first->Next->IfUsed = 0;
    Link_All_Element_Nodes();
    // Clears the recorded messages, so that the one checked below comes from the table check.
    host.ClearRecords();
    EXPECT_EQ(Build_Node_Neighbour_Table(), -1);
    // Element 2 lies on nodes 2, 4 and 3. Node 1 is not part of it and still agrees, so node 2 is
    // the first with one more table entry than uses.
    EXPECT_EQ(Last_Message(),
              "Error. The neighbour block number of node 2 dismatches with the neighbour table size!");
    RenewElemNodeSpringVectors();
    EXPECT_EQ(Elem_Vector.size(), 3u);
}

TEST_F(MeshImport, CellMappingFollowsTheSearchMethod) {
    struct Case {
        int method;
        bool mapped;
    };
    for (const Case c : {Case{0, false}, Case{3, false}, Case{1, true}, Case{2, true}}) {
        delete_all_dynamic_memory();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        // Has to be set before the import, because the elements are entered in the grid cells
        // during it.
        Contact_Search_Method = c.method;
        ASSERT_EQ(Two_Quads(), 0);
        std::size_t registered = 0;
        for (auto& row : BlockCellGrid.Cells)
            for (auto& col : row)
                for (auto& cell : col) registered += cell.Elems.size();
        // The sum counts entries and not elements, as an element may lie in several cells. The
        // test therefore asks only whether there are any.
        EXPECT_EQ(registered > 0, c.mapped) << c.method;
    }
}

}  // namespace
