// A unit cube meshed by the gmsh program and imported by the kernel's Gmsh reader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/core/state.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/setup_fixture.h"

// Drives gmsh as a separate process on a small geometry script, imports the mesh it writes, and
// checks the kernel's global model against that file and against plain geometry. Run_Program
// starts the mesher, and Count_Gmsh_File then parses the output on its own, so the expected counts
// do not come from the reader under test. The order matters: the mesh must exist before it is
// counted, and import_grid must succeed before Elem_List and the totals are read.
extern char** environ;

namespace {

// Runs a program from an argument list (no shell); its exit status, or -1 when it did not run.
int Run_Program(const std::vector<std::string>& args) {
    // These pointers refer to the strings inside args, which outlive the spawn call, and the array
    // must end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Node count and tetrahedron count as the file states them, read independently of the kernel.
void Count_Gmsh_File(const std::string& path, int& nodes, int& tets) {
    std::ifstream in(path);
    std::string line;
    // A count of -1 means that its section was not found.
    nodes = tets = -1;
    while (std::getline(in, line)) {
        if (line.rfind("$Nodes", 0) == 0) {
            in >> nodes;
        } else if (line.rfind("$Elements", 0) == 0) {
            int count = 0;
            in >> count;
            // Extraction stops right after the number, so this drops the rest of the count line
            // and the loop starts on the first element row.
            std::getline(in, line);
            tets = 0;
            for (int i = 0; i < count && std::getline(in, line); ++i) {
                std::istringstream row(line);
                int number = 0, type = 0;
                row >> number >> type;
                // Type 4 is the four-node tetrahedron in the MSH format, so points, lines and
                // triangles add nothing.
                tets += type == 4;
            }
        }
    }
}

using GmshImport = SetupKernel;

TEST_F(GmshImport, UnitCubeImportsWithTheCountsGmshWrote) {
    const std::string geo = Write("cube.geo",
                                  "lc = 0.4;\n"
                                  "Point(1) = {0, 0, 0, lc};\n"
                                  "l[] = Extrude {1, 0, 0} { Point{1}; };\n"
                                  "s[] = Extrude {0, 1, 0} { Line{l[1]}; };\n"
                                  "v[] = Extrude {0, 0, 1} { Surface{s[1]}; };\n"
                                  "Physical Volume(4) = {v[1]};\n");
    const std::string msh = (dir_ / "cube.msh").string();
    // Without this, a mesh left by an earlier run could pass for fresh output.
    std::filesystem::remove(msh);
    ASSERT_EQ(Run_Program({"gmsh", "-3", "-format", "msh2", "-o", msh, geo}), 0)
        << "gmsh (Debian package gmsh) must be installed";
    int nodes = 0, tets = 0;
    Count_Gmsh_File(msh, nodes, tets);
    ASSERT_GT(tets, 0);

    ASSERT_EQ(import_grid(6, msh.c_str()), 0) << Last_Message();
    EXPECT_EQ(Total_Node_Num, nodes);
    EXPECT_EQ(Total_Block_Num, tets);
    double volume = 0.0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        EXPECT_EQ(e->ElemType, ElemType_Tet);
        // The group is the number given to the Physical Volume in the script.
        EXPECT_EQ(e->Group, 4);
        EXPECT_GT(e->Volume0, 0.0);
        volume += e->Volume0;
    }
    EXPECT_NEAR(volume, 1.0, 1e-9);
    // Every interior face has a neighbour: the boundary faces are those of the cube's surface.
    double boundaryArea = 0.0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int f = 0; f < e->TotalFace; ++f)
            if (!e->Faces[f].NeighborElem) boundaryArea += e->Faces[f].Area();
    // Six unit faces give 6; an interior face without a neighbour would add its own area and push
    // the sum above that.
    EXPECT_NEAR(boundaryArea, 6.0, 1e-9);
}

}  // namespace
