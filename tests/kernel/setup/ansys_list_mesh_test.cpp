/*
 * Builds a tetrahedron and a hexahedron, has Grid_To_AnsysZOZI write them to a text file and
 * compares its lines: the node and element counts, one row per node, then one row per element
 * still in use. A path whose folder does not exist must give -1 and a message.
 */
#include "kernel/setup/ansys_list_mesh.h"

#include <gtest/gtest.h>

#include "kernel/output/output_fixture.h"

namespace {

using AnsysListMesh = OutputKernel;

TEST_F(AnsysListMesh, SolidsRepeatTheirLastNodeAndRemovedElementsAreLeftOut) {
    Tet_And_Hex();
    Elem_List.first->Next->Group = 3;
    const std::string path = (folder / "list.dat").string();
    ASSERT_EQ(Grid_To_AnsysZOZI(path.c_str()), 0);
    std::vector<std::string> lines = Lines(Read(path));
    ASSERT_EQ(lines.size(), 1u + 12u + 2u);
    EXPECT_EQ(lines[0], "12\t2");
    EXPECT_EQ(lines[5], "5\t2.0000000000e+00\t0.0000000000e+00\t0.0000000000e+00");
    EXPECT_EQ(lines[13].rfind("1\t1\t2\t3\t4\t4\t4\t4\t4\t", 0), 0u) << lines[13];
    // Element number, eight node numbers, then the group, which is 3 because it was set above.
    EXPECT_EQ(lines[14], "2\t5\t6\t7\t8\t9\t10\t11\t12\t3");

    Elem_List.first->IfUsed = 0;  // a removed element has no row; the counts line follows
    ASSERT_EQ(Grid_To_AnsysZOZI(path.c_str()), 0);
    lines = Lines(Read(path));
    ASSERT_EQ(lines.size(), 1u + 12u + 1u);
    EXPECT_EQ(lines[0], "12\t1");
    EXPECT_EQ(lines[13], "2\t5\t6\t7\t8\t9\t10\t11\t12\t3");
}

TEST_F(AnsysListMesh, UnwritablePathFailsWithItsMessage) {
    One_Hex();
    const std::string path = (folder / "missing" / "list.dat").string();
    EXPECT_EQ(Grid_To_AnsysZOZI(path.c_str()), -1);
    EXPECT_NE(Messages().find("cannot be opened"), std::string::npos) << Messages();
}

}  // namespace
