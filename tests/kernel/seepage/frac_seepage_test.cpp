// The fracture-seepage network in the kernel: topology of small grids, the list-text reader's
// slot patterns and refusals (a refused file leaves the network as it was), the writer read back
// byte for byte, a Gmsh file, the grid laid on block faces, values by name and the keyword record
// with its clear-all defaults.
#include "kernel/seepage/frac_seepage.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../conditions/condition_mesh.h"
#include "../core/kernel_fixture.h"
#include "../core/listed_values.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/value_lists.h"
#include "kernel/mesh_builder.h"
#include "kernel/seepage/pore_seepage.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/solver/state_files.h"

namespace {

std::string Temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("tovrix_frac_" + name)).string();
}

// Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of the
// statement, so the file is complete before an import opens it.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Returns the whole file unconverted, which the byte-for-byte comparison needs. A file that cannot
// be opened gives an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test starts with fracture seepage switched on; FracSeepageElemConnection, for one, returns
// -1 without it. A failed ASSERT in SetUp keeps the test body from running.
class FracKernel : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        ASSERT_EQ(SetGlobalValue("Config_FracSeepage 1"), 0);
    }
};

// m refers to the one global model, so it follows the keyword and the clear-all without being
// fetched again. The last number of FS_Servo_PQ is the interval and also the length of the volume
// history.
TEST_F(FracKernel, FreshModelHasItsLoadValues) {
    const FracSeepageModel& m = Frac_Model();
    EXPECT_TRUE(m.Nodes.empty());
    EXPECT_EQ(m.FS_Seepage_Mode, 1);
    EXPECT_EQ(m.FS_Cal_Incremental, 1);
    EXPECT_EQ(m.SeepageError, 1.0);
    const FracSeepageElem e;
    EXPECT_EQ(e.CWidth, 0.0);
    EXPECT_EQ(e.KCoeff, 1e-12);
    EXPECT_EQ(e.DynaVisc, -1.0);
    ASSERT_EQ(SetGlobalValue("FS_Servo_PQ 1 1 1 1 1 50"), 0);
    EXPECT_EQ(m.Servo.VolumeHistory.size(), 50u);
    // An interval of 0 is refused and the earlier 50 stays. The clear-all then brings back 100 for
    // both interval and history, and switches off the configuration that SetUp had turned on.
    EXPECT_NE(SetGlobalValue("FS_Servo_PQ 1 1 1 1 1 0"), 0);
    EXPECT_EQ(m.Servo.Interval, 50);
    delete_all_dynamic_memory();
    EXPECT_EQ(m.Servo.Interval, 100);
    EXPECT_EQ(m.Servo.VolumeHistory.size(), 100u);
    EXPECT_EQ(m.Config_FracSeepage, 0);
}

// The unit square is cut along the diagonal from node 1 to node 3. Each triangle of area 0.5 gives
// a third to each corner: node 2 lies in one triangle and gets 0.5 / 3, node 1 lies in both and
// gets 1 / 3.
TEST_F(FracKernel, TopologyOfTwoTrianglesAndAQuadrilateral) {
    const std::string path = Temp("tri.dat");
    Write(path, "4 2\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n1 1 2 3 3 0 0 0 0 1\n2 1 3 4 4 0 0 0 0 2\n");
    ASSERT_EQ(FracSeepageMeshImport(1, path.c_str()), 0);
    const FracSeepageModel& m = Frac_Model();
    ASSERT_EQ(m.Elems.size(), 2u);
    EXPECT_NEAR(m.Elems[0].Volume, 0.5, 1e-15);
    EXPECT_NEAR(m.Nodes[1].NodeVolume, 0.5 / 3, 1e-15);
    EXPECT_NEAR(m.Nodes[0].NodeVolume, 1.0 / 3, 1e-15);
    EXPECT_EQ(m.Elems[1].Group, 2);
    // The two triangles share an edge and so count as one crack, although their groups differ.
    EXPECT_EQ(m.IndiCracks.size(), 1u);
    EXPECT_EQ(m.Elems[0].FaceNeiID[2].size(), 1u);  // across the diagonal 3 -> 1

    Write(path, "4 1\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n1 1 2 3 4 0 0 0 0 1\n");
    ASSERT_EQ(FracSeepageMeshImport(1, path.c_str()), 0);
    const FracSeepageElem& q = m.Elems[0];
    // Outward unit normals in edge order 1-2, 2-3, 3-4, 4-1: down, right, up, left.
    const double normals[4][3] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(q.EdgeNormal[k][i], normals[k][i], 1e-12) << k;
    EXPECT_NEAR(q.Volume, 1.0, 1e-15);
    ASSERT_EQ(q.SubTriangles.size(), 4u);
    // The third edge of the first sub-triangle lies on the diagonal through node 1. Pointing away
    // from node 2, its normal is (-1, 1) / sqrt(2).
    EXPECT_NEAR(q.SubTriangles[0].Normal[2][0], -1 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(q.SubTriangles[0].Normal[2][1], 1 / std::sqrt(2.0), 1e-12);
    // A second import replaces the network: node volumes are not doubled.
    ASSERT_EQ(FracSeepageMeshImport(1, path.c_str()), 0);
    // One quadrilateral of area 1 gives a quarter to each node. Had the second import added to the
    // first, this would read 0.5 and the node would list two elements.
    EXPECT_NEAR(m.Nodes[0].NodeVolume, 0.25, 1e-15);
    EXPECT_EQ(m.Nodes[0].NeighborElemID.size(), 1u);
    std::remove(path.c_str());
}

// The starting network has 3 nodes and 1 element. None of the refused files declares 3 nodes, so a
// network replaced or emptied by one of them shows in the node count.
TEST_F(FracKernel, RefusedFilesLeaveTheNetwork) {
    const std::string path = Temp("bad.dat");
    Write(path, "3 1\n1 0 0 0\n2 1 0 0\n3 2 0 0\n1 1 2 0 0 0 0 0 0 1\n");
    ASSERT_EQ(FracSeepageMeshImport(1, path.c_str()), 0);
    struct Case {
        int type;
        const char* text;
    };
    const Case cases[] = {
        {1, "2 1\n1 0 0 0\n2 1 0 0\n1 1 2 3 4 5 6 7 8 1\n"},  // eight slots
        {1, "2 1\n1 0 0 0\n2 1 0 0\n1 1 5 0 0 0 0 0 0 1\n"},  // node beyond the count
        {1, "2 5\n1 0 0 0\n2 1 0 0\n1 1 2 0 0 0 0 0 0 1\n"},  // truncated
        {1, "2000000000 1\n1 0 0 0\n"},                       // count beyond the file
        {2, "0 4 0 2 1\n1 0 0 0 0 0 0 0 0 0 0\n"},            // GiD type 4
        // Files that read to nothing: an empty one of each type, and counts of 0.
        {1, ""},
        {2, ""},
        {3, ""},
        {1, "0 0\n"},
        {3, "$Nodes\n0\n$EndNodes\n$Elements\n0\n$EndElements\n"},
        {3,
         "$Nodes\n4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n$EndNodes\n$Elements\n1\n1 4 2 1 1 1 2 3 4\n"
         "$EndElements\n"},  // tetrahedron
        {3, "$Nodes\n2\n1 0 0 0\n2 1 0 0\n$EndNodes\n$Elements\n1\n1 1 2 1 1 1 9\n$EndElements\n"},
        {3, "$Nodes\n2\n1 0 0 0\n2 1 0"},
    };
    // Every case overwrites the same file and runs against the network left by the one before, so
    // a single refusal that altered it would make the later checks fail as well.
    for (const Case& c : cases) {
        Write(path, c.text);
        EXPECT_EQ(FracSeepageMeshImport(c.type, path.c_str()), -1) << c.text;
        EXPECT_EQ(Frac_Model().Nodes.size(), 3u) << c.text;
        EXPECT_EQ(Frac_Model().Elems.size(), 1u) << c.text;
    }
    // Unknown type numbers are refused in both directions: 4 for the import and 2 for the export.
    EXPECT_EQ(FracSeepageMeshImport(4, path.c_str()), -1);
    EXPECT_EQ(FracSeepageExportGrid(path.c_str(), 2), -1);
    std::remove(path.c_str());
}

// The hand-written file differs in layout from what the writer makes, so it is not compared. Its
// import is exported, read back and exported again, and those two exports must agree in every
// byte.
TEST_F(FracKernel, ExportReadsBackByteForByte) {
    const std::string a = Temp("a.dat"), b = Temp("b.dat");
    Write(a,
          "5 3\n1 0 0 0\n2 1.25 0 0\n3 1 1 0.5\n4 0 1 0\n5 3 0.1 0.2\n1 1 2 0 0 0 0 0 0 4\n"
          "2 1 2 3 3 0 0 0 0 2\n3 1 2 3 4 0 0 0 0 3\n");
    ASSERT_EQ(FracSeepageMeshImport(1, a.c_str()), 0);
    const FracSeepageModel& m = Frac_Model();
    // One element each of 2, 3 and 4 nodes. The three slot patterns must survive the round trip,
    // for instance a triangle must not come back as a quadrilateral with a doubled node.
    EXPECT_EQ(m.Elems[0].NodeID.size(), 2u);
    EXPECT_EQ(m.Elems[1].NodeID.size(), 3u);
    EXPECT_EQ(m.Elems[2].NodeID.size(), 4u);
    ASSERT_EQ(FracSeepageExportGrid(b.c_str(), 1), 0);
    const std::string first = Read(b);
    // Coordinates are written with ten decimals in exponent form and separated by tabs.
    EXPECT_NE(first.find("2\t1.2500000000e+00\t"), std::string::npos);
    ASSERT_EQ(FracSeepageMeshImport(1, b.c_str()), 0);
    ASSERT_EQ(FracSeepageExportGrid(b.c_str(), 1), 0);
    EXPECT_EQ(Read(b), first);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

TEST_F(FracKernel, GmshSquareImportsItsElements) {
    const std::string geo = Temp("square.geo"), msh = Temp("square.msh");
    Write(geo,
          "Point(1)={0,0,0,0.5};Point(2)={1,0,0,0.5};Point(3)={1,1,0,0.5};Point(4)={0,1,0,0.5};\n"
          "Line(1)={1,2};Line(2)={2,3};Line(3)={3,4};Line(4)={4,1};Curve Loop(1)={1,2,3,4};\n"
          "Plane Surface(1)={1};Physical Surface(7)={1};\n");
    // Removes a mesh left by an earlier run, so the one read below can only come from this gmsh
    // call.
    std::filesystem::remove(msh);
    const std::string command = "gmsh -2 -format msh2 -o " + msh + " " + geo + " > /dev/null 2>&1";
    // A nonzero status also covers a machine where gmsh is not installed; the test is then skipped
    // instead of failing.
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "gmsh did not run";
    const std::string text = Read(msh);
    const std::size_t at = text.find("$Elements");
    ASSERT_NE(at, std::string::npos);
    // "$Elements" has 9 characters, so an offset of 10 steps over the line break as well and lands
    // on the element count.
    const int written = std::stoi(text.substr(at + 10));
    ASSERT_EQ(FracSeepageMeshImport(3, msh.c_str()), 0);
    // With a physical surface defined, gmsh saves only the elements of physical groups. The
    // boundary lines are therefore absent, and the first element already carries group 7.
    EXPECT_EQ(static_cast<int>(Frac_Model().Elems.size()), written);
    EXPECT_EQ(Frac_Model().Elems[0].Group, 7);
    std::remove(geo.c_str());
    std::remove(msh.c_str());
}

// Two cubes side by side have 12 faces, one of them common, which leaves 11 elements on the 3 x 2
// x 2 = 12 nodes.
TEST_F(FracKernel, TwoHexahedraGiveElevenFaceElements) {
    testmesh::MeshBuilder mesh;
    for (int k = 0; k <= 1; ++k)
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 2; ++i) mesh.Node(i, j, k);
    // Mirrors the loop above, where i runs fastest and numbers start at 1: id(2, 1, 1) = 1 + 2 + 3
    // * (1 + 2) = 12, the last node.
    auto id = [](int i, int j, int k) { return 1 + i + 3 * (j + 2 * k); };
    for (int i = 0; i < 2; ++i) {
        BlockElement* e =
            mesh.Element(ElemType_Hex, {id(i, 0, 0), id(i + 1, 0, 0), id(i + 1, 1, 0), id(i, 1, 0),
                                        id(i, 0, 1), id(i + 1, 0, 1), id(i + 1, 1, 1), id(i, 1, 1)});
        // The cubes get groups 3 and 2, so that the group taken by the shared face can be told: it
        // is 2.
        e->Group = 3 - i;
    }
    mesh.Finish();
    Build_Face_Table();
    // An unknown mode is refused first, and the call with mode 1 still produces the full grid
    // after it.
    ASSERT_EQ(FracSeepageMeshGenFromBlock(3), -1);
    ASSERT_EQ(FracSeepageMeshGenFromBlock(1), 0);
    const FracSeepageModel& m = Frac_Model();
    ASSERT_EQ(m.Elems.size(), 11u);
    EXPECT_EQ(m.Nodes.size(), 12u);
    int shared = 0;
    for (std::size_t e = 0; e < m.Elems.size(); ++e) {
        double v;
        ASSERT_EQ(GetFracSeepageElemValue(static_cast<int>(e + 1), "RelaElemID2", 0, &v), 0);
        // RelaElemID2 reads negative on an outer face, which has a block on one side only. What
        // remains is the shared face at x = 1, and it also carries the order of its four nodes as
        // seen from the second block.
        if (v < 0) continue;
        ++shared;
        EXPECT_EQ(m.Elems[e].Group, 2);
        EXPECT_NEAR(m.Elems[e].Centroid[0], 1.0, 1e-12);
        EXPECT_EQ(m.Elems[e].RelaFace2NodeOrder.size(), 4u);
    }
    EXPECT_EQ(shared, 1);
    // No joint face: the grid, its block node positions and the face links stay as they were.
    const std::vector<std::vector<double>> coords = m.BlockNodeCoords;
    std::vector<int32_t> links;
    // The links are gathered in element and face order, so comparing the two vectors compares them
    // face by face.
    for (const BlockElement* e : Elem_Vector)
        for (int32_t f = 0; f < e->TotalFace; ++f) links.push_back(e->Faces[f].FracSeepElemNo());
    ASSERT_EQ(FracSeepageMeshGenFromBlock(2), 0);
    EXPECT_EQ(m.Elems.size(), 11u);
    EXPECT_EQ(m.Nodes.size(), 12u);
    EXPECT_EQ(m.BlockNodeCoords, coords);
    std::vector<int32_t> after;
    for (const BlockElement* e : Elem_Vector)
        for (int32_t f = 0; f < e->TotalFace; ++f) after.push_back(e->Faces[f].FracSeepElemNo());
    EXPECT_EQ(after, links);
}

// Two segments of length 1 in a row along x: node 2 is common to both, while nodes 1 and 3 belong
// to one element each.
TEST_F(FracKernel, ValuesByNameRefuseWithoutChange) {
    const std::string path = Temp("v.dat");
    Write(path, "3 2\n1 0 0 0\n2 1 0 0\n3 2 0 0\n1 1 2 0 0 0 0 0 0 1\n2 2 3 0 0 0 0 0 0 1\n");
    ASSERT_EQ(FracSeepageMeshImport(1, path.c_str()), 0);
    double v = 0.0;
    // An aperture without a viscosity keeps the permeability (and says so).
    ASSERT_EQ(SetFracSeepageElemValue(1, "CWidthIni", 0, 1e-3), 0);
    EXPECT_EQ(Frac_Model().Elems[0].KCoeff, 1e-12);
    EXPECT_EQ(Frac_Model().Elems[0].CWidth, 1e-3);
    // The aperture is written again once a viscosity is in place, and the permeability then
    // follows as w^2 / (12 mu) = 1e-6 / 12e-3, about 8.33e-5.
    ASSERT_EQ(SetFracSeepageElemValue(1, "DynaVisc", 0, 1e-3), 0);
    ASSERT_EQ(SetFracSeepageElemValue(1, "CWidthIni", 0, 1e-3), 0);
    ASSERT_EQ(GetFracSeepageElemValue(1, "KCoeff", 0, &v), 0);
    EXPECT_NEAR(v, 1e-6 / 12e-3, 1e-15);
    // The saturation is stored directly as 1.3, and the read by name caps it at 1.
    Frac_Model().Nodes[0].Sat = 1.3;
    ASSERT_EQ(GetFracSeepageNodeValue(1, "Sat", 0, &v), 0);
    EXPECT_EQ(v, 1.0);
    // List entries count from 1: the second neighbour of node 2 is element 2, and a third does not
    // exist.
    ASSERT_EQ(GetFracSeepageNodeValue(2, "NeighborElemID", 2, &v), 0);
    EXPECT_EQ(v, 2.0);
    EXPECT_EQ(GetFracSeepageNodeValue(2, "NeighborElemID", 3, &v), -1);
    EXPECT_EQ(GetFracSeepageNodeValue(1, "UserDefNodeValue", 7, &v), -1);
    EXPECT_EQ(SetFracSeepageNodeValue(1, "UserDefNodeValue", 7, 1.0), -1);
    EXPECT_EQ(GetFracSeepageNodeValue(4, "FracP", 0, &v), -1);
    EXPECT_EQ(SetFracSeepageNodeValue(1, "Bogus", 0, 1.0), -1);
    // Taking an element out of use fixes the pressure at its nodes, and putting it back releases
    // them. Node 1 is checked because element 1 is the only one it belongs to.
    ASSERT_EQ(SetFracSeepageElemValue(1, "IfUsed", 0, 0.0), 0);
    EXPECT_TRUE(Frac_Model().Nodes[0].IfFixPP);
    ASSERT_EQ(SetFracSeepageElemValue(1, "IfUsed", 0, 1.0), 0);
    EXPECT_FALSE(Frac_Model().Nodes[0].IfFixPP);
    EXPECT_EQ(FracSeepageGetNodeID(1.0, 0.0, 0.0), 2);
    // The point is equally far from nodes 1 and 2, and the lower number is returned.
    EXPECT_EQ(FracSeepageGetNodeID(0.5, 0.0, 0.0), 1);
    EXPECT_EQ(FracSeepageGetElemID(1.4, 0.0, 0.0), 2);
    // A "sat" of 1 in mode 1 fills the fracture volume, aperture times node volume.
    const double grad[3] = {0, 0, 0};
    ASSERT_EQ(FracSeepageInitalConditionByGroup("sat", 1.0, grad, 1, 1), 0);
    // Node 1 holds half of a segment of length 1, so its node volume is 0.5 and its content 5e-4.
    EXPECT_NEAR(Frac_Model().Nodes[0].FluidContent, 1e-3 * 0.5, 1e-15);
    // "temp" is refused only where the selection finds something: groups 5 to 6 are empty, so the
    // same name returns 0 there and -1 for group 1.
    EXPECT_EQ(FracSeepageApplyConditionByGroup("temp", 1.0, grad, 5, 6), 0);
    EXPECT_EQ(FracSeepageApplyConditionByGroup("temp", 1.0, grad, 1, 1), -1);
    const double all[2] = {-9, 9};
    EXPECT_EQ(FracSeepageApplyConditionByCoord("temp", 1.0, grad, all, all, all), -1);
    // A negative pressure is accepted, but the value stored as fixed is 0.
    EXPECT_EQ(FracSeepageApplyConditionByCoord("pp", -5.0, grad, all, all, all), 0);
    EXPECT_EQ(Frac_Model().Nodes[2].FixedPP, 0.0);
    std::remove(path.c_str());
}

// The first two segments are the diagonals of a square of side 2 and cross at (1,1). The parallel
// pair runs 0.001 apart without meeting, so closeness alone must not produce a pipe.
TEST_F(FracKernel, CrossingLinesOfTwoCracksGetOnePipe) {
    const std::string path = Temp("x.dat");
    // An X of two segments, a parallel pair apart from it and a segment sharing a node.
    Write(path,
          "10 5\n1 0 0 0\n2 2 2 0\n3 0 2 0\n4 2 0 0\n5 10 0 0\n6 12 0 0\n7 10 0.001 0\n8 12 0.001 0\n"
          "9 20 0 0\n10 21 1 0\n"
          "1 1 2 0 0 0 0 0 0 1\n2 3 4 0 0 0 0 0 0 1\n3 5 6 0 0 0 0 0 0 1\n4 7 8 0 0 0 0 0 0 1\n"
          "5 9 10 0 0 0 0 0 0 1\n");
    ASSERT_EQ(FracSeepageMeshImport(1, path.c_str()), 0);
    // Both contact search methods have to find the same single pipe.
    for (int method : {1, 2}) {
        Contact_Search_Method = method;
        Min_Cell_Length = 0.5;
        ASSERT_EQ(FracSeepageElemConnection(), 0);
        // A second call rebuilds: still one pipe.
        ASSERT_EQ(FracSeepageElemConnection(), 0);
        const FracSeepageModel& m = Frac_Model();
        ASSERT_EQ(m.Pipes.size(), 1u) << "method " << method;
        EXPECT_EQ(m.Pipes[0].Width, 1.0);
        // A quarter of the two crack lengths together: each is 2 sqrt(2), so the pipe is sqrt(2)
        // long.
        EXPECT_NEAR(m.Pipes[0].Length, 0.25 * 2 * 2 * std::sqrt(2.0), 1e-12);
        EXPECT_EQ(m.Elems[0].PipeID.size(), 1u);
        EXPECT_TRUE(m.Elems[2].PipeID.empty());
    }
    // With the configuration switched off, the connection call is refused.
    ASSERT_EQ(SetGlobalValue("Config_FracSeepage 0"), 0);
    EXPECT_EQ(FracSeepageElemConnection(), -1);
    std::remove(path.c_str());
}

// Compares a straight run of 20 + 30 steps with one that is saved after 20, restored and run for
// 30 again. The results must be equal to the last bit, not just close.
TEST_F(FracKernel, ASavedStateComesBackExactly) {
    const std::string grid = Temp("s.dat");
    Write(grid,
          "4 3\n1 0 0 0\n2 1 0 0\n3 2 0 0\n4 3 0 0\n1 1 2 0 0 0 0 0 0 1\n2 2 3 0 0 0 0 0 0 1\n"
          "3 3 4 0 0 0 0 0 0 1\n");
    ASSERT_EQ(FracSeepageMeshImport(1, grid.c_str()), 0);
    ASSERT_EQ(SetGlobalValue("FracSeepage_Cal 1"), 0);
    const double g[3] = {0, 0, 0};
    // The permeability is written out as w^2 / (12 mu) for the aperture 1e-5 passed next to it:
    // (1e-5)^2 = 1e-10.
    ASSERT_EQ(FracSeepageSetPropByGroup(1000, 1e8, 1e-10 / 12e-3, 1e-5, 1, 1), 0);
    ASSERT_EQ(FracSeepageInitalConditionByGroup("sat", 1, g, 1, 1), 0);
    const double x[2] = {-0.1, 0.1}, all[2] = {-9, 9};
    // The narrow x range holds node 1 alone, so pressure at one end drives flow along the chain
    // and the state keeps changing.
    ASSERT_EQ(FracSeepageApplyConditionByCoord("pp", 1e5, g, x, all, all), 0);
    Time_Step = 0.1;
    const int saved = omp_get_max_threads();
    // Floating-point sums depend on the order of the additions. One thread makes that order
    // repeatable, which the exact comparisons need; the previous thread count is put back at the
    // end.
    omp_set_num_threads(1);
    auto run = [](int n) {
        for (int k = 0; k < n; ++k) API_FracSP_Solver();
    };
    // Collects pressure, saturation, content and discharge node by node, then the first velocity
    // component of each element, in a fixed order so that two snapshots compare directly.
    auto state = [] {
        std::vector<double> s;
        for (const FracSeepageNode& n : Frac_Model().Nodes) {
            s.push_back(n.FracP);
            s.push_back(n.Sat);
            s.push_back(n.FluidContent);
            s.push_back(n.Discharge);
        }
        for (const FracSeepageElem& e : Frac_Model().Elems) s.push_back(e.FVelocity[0]);
        return s;
    };
    run(20);
    // The process number in the name keeps runs in separate processes from writing the same save
    // file.
    const std::string path = Temp(std::to_string(::getpid()) + ".sav");
    ASSERT_EQ(save(path.c_str()), 0);
    const std::vector<double> atSave = state();
    run(30);
    const std::vector<double> straight = state();
    // If the state had stood still after saving, the checks below would pass without restore doing
    // anything.
    ASSERT_NE(straight, atSave);
    ASSERT_EQ(restore(path.c_str()), 0);
    EXPECT_EQ(state(), atSave);
    run(30);
    // This goes further than the check right after the restore: a quantity that is missing from
    // state() but steers the solver would, if not saved, make the two runs drift apart.
    EXPECT_EQ(state(), straight);
    omp_set_num_threads(saved);
    std::remove(path.c_str());
    std::remove(grid.c_str());
}

TEST_F(FracKernel, LugeonSectionsListOneElementPerCrossedPlane) {
    // A vertical hole of two line elements (group 9) through two horizontal triangle planes.
    const std::string path = Temp("lu.dat");
    Write(path,
          "9 4\n1 -1 -1 1\n2 1 -1 1\n3 0 1 1\n4 -1 -1 2\n5 1 -1 2\n6 0 1 2\n7 0 0 0\n8 0 0 1.5\n"
          "9 0 0 3\n1 1 2 3 3 0 0 0 0 1\n2 4 5 6 6 0 0 0 0 2\n3 7 8 0 0 0 0 0 0 9\n"
          "4 8 9 0 0 0 0 0 0 9\n");
    ASSERT_EQ(FracSeepageMeshImport(1, path.c_str()), 0);
    // Groups 20 to 30 hold no elements. The call succeeds and leaves no sections.
    ASSERT_EQ(FracSeepageSetLvRongPara(0.05, 0.0, 3.0, 1.0, 20, 30), 0);
    EXPECT_TRUE(Frac_Model().LvRongSections.empty());
    ASSERT_EQ(FracSeepageSetLvRongPara(0.05, 0.0, 3.0, 1.0, 9, 9), 0);
    // The call is repeated on purpose: the sections are rebuilt, not appended, so the count stays
    // at 3, the number of nodes on the hole.
    ASSERT_EQ(FracSeepageSetLvRongPara(0.05, 0.0, 3.0, 1.0, 9, 9), 0);
    const FracSeepageModel& m = Frac_Model();
    ASSERT_EQ(m.LvRongSections.size(), 3u);
    for (const LvRongSection& s : m.LvRongSections) {
        EXPECT_EQ(s.ElemList, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(s.Length, 3.0);
    }
    // With the length cut from 3.0 to 1.5, the first section still meets the plane at z = 1 but no
    // longer the one at z = 2.
    ASSERT_EQ(FracSeepageSetLvRongPara(0.05, 0.0, 1.5, 1.0, 9, 9), 0);
    EXPECT_EQ(m.LvRongSections[0].ElemList, (std::vector<int32_t>{0}));
    // Dry planes of aperture 1e-3: t = w, A = 1e-3, B = 1e-6 over one element.
    Frac_Model().Elems[0].CWidth = 1e-3;
    ASSERT_EQ(Frac_Model().CalLvRongValues(), 0);
    // In numbers, 0.0098 / 0.012 is 0.8167, times 1e-3 / 1.5 gives 5.444e-4 per second, and times
    // the 86400 seconds of a day about 47.04. Only the first plane has been given an aperture, and
    // the current section length of 1.5 enters here.
    const double Q = 1e-6 * 1000.0 * 9.8 / 0.012 * (1e-3 / 1.5) * 86400.0;
    double v;
    ASSERT_EQ(GetFracSeepageNodeValue(7, "UserDefNodeValue", 2, &v), 0);
    EXPECT_NEAR(v, Q, 1e-12 * Q);
    ASSERT_EQ(GetFracSeepageNodeValue(7, "UserDefNodeValue", 1, &v), 0);
    // The logarithm takes the section length 1.5 and the 0.05 passed as first argument: ln(19.8)
    // is about 2.986, so the value comes to roughly 3001. Rebuilding the sections with another
    // length changes both results.
    EXPECT_NEAR(v, Q / (std::log(0.66 * 1.5 / 0.05) * 0.00525), 1e-9 * v);
    EXPECT_EQ(FracSeepage_Monitor_Value(0, "sc_width"), 1e-3);
    EXPECT_EQ(FracSeepage_Monitor_Value(0, "sc_Pp"), 0.0);
    std::remove(path.c_str());
}

TEST_F(FracKernel, JetTablesBoreHolesAndSources) {
    const std::string path = Temp("jet.dat");
    Write(path, "3 2\n1 0 0 0\n2 1 0 0\n3 2 0 0\n1 1 2 0 0 0 0 0 0 1\n2 2 3 0 0 0 0 0 0 1\n");
    ASSERT_EQ(FracSeepageMeshImport(1, path.c_str()), 0);
    FracSeepageModel& m = Frac_Model();
    // The return value is the number of the new property, counted from 1, and it is what the
    // binding call takes. Number 3 is refused below because two exist.
    ASSERT_EQ(FracSeepageSetJetProp(10.0, {{0, 0.001}, {5, 0.01}, {20, 0.1}}, {}, {}), 1);
    ASSERT_EQ(FracSeepageSetJetProp(1e9, {}, {}, {}), 2);
    EXPECT_EQ(FracSeepageBindJetProp(3, -1, 9, -1, 1, -1, 1), -1);
    ASSERT_EQ(FracSeepageBindJetProp(2, -0.5, 0.5, -1, 1, -1, 1), 0);
    // The second binding covers the same box and replaces the first, so node 1 ends with property
    // 1. Node 2 at x = 1 lies outside the box and keeps -1.
    ASSERT_EQ(FracSeepageBindJetProp(1, -0.5, 0.5, -1, 1, -1, 1), 0);
    EXPECT_EQ(m.Nodes[0].JetPropID, 1);
    EXPECT_EQ(m.Nodes[1].JetPropID, -1);
    // The viscosity by age e = ElemCharTime - 10: the last row below e; none below 0 or at 0.
    struct Case {
        double charTime, visc;
    };
    // With 10 subtracted, the ages are 2, 6, 30, 0 and -1. Age 6 lies past the row at 5 and takes
    // 0.01; ages 0 and -1 find no row, so the viscosity stays 7.
    for (const Case& c : {Case{12, 0.001}, Case{16, 0.01}, Case{40, 0.1}, Case{10, 7.0}, Case{9, 7.0}}) {
        FracSeepageElem& e = m.Elems[1];
        // Reset in every round, because the previous one may have left a table value here; a 7
        // afterwards then means that no row was applied.
        e.DynaVisc = 7.0;
        e.CWidth = e.CWidthIni = 0.001;
        // Upstream node 3 at pressure: its stamp becomes the element's.
        m.Nodes[2].FracP = 1.0;
        m.Nodes[2].CharTime = c.charTime;
        m.Nodes[2].FluidContent = 1.0;
        m.Nodes[2].CharTimeVolume = -c.charTime;
        Time_Now = 3.0;
        ASSERT_EQ(API_FracSP_CalJetConvection(), 0);
        EXPECT_EQ(e.ElemCharTime, c.charTime);
        EXPECT_EQ(e.DynaVisc, c.visc) << c.charTime;
        if (c.visc == 0.01) {
            // The permeability is recomputed with the new viscosity: w^2 / (12 mu) = 1e-6 / (12 *
            // 0.01).
            EXPECT_NEAR(e.KCoeff, 1e-6 / 0.12, 1e-15);
        }
        EXPECT_EQ(m.Nodes[0].CharTime, 3.0);  // a source takes the time now
    }
    // Bore hole 3 on an empty list makes entries 0 to 3; type 1 after one step of 1 s.
    ASSERT_EQ(FracSeepageSetJetBoreHoleProp(3, 1, 1, 1.0, 0.1, 1e9, 0.0, 1e-4), 0);
    ASSERT_EQ(m.JetBoreHoleProps.size(), 4u);
    // The entries created to fill the gap below number 3 hold default values, as entry 0 shows.
    EXPECT_EQ(m.JetBoreHoleProps[0].Para1, 2.1e9);
    EXPECT_EQ(FracSeepageSetJetBoreHoleProp(-1, 1, 1, 1.0, 0.1, 1e9, 0.0, 1e-4), -1);
    // An index this large is refused instead of growing the list to reach it.
    EXPECT_EQ(FracSeepageSetJetBoreHoleProp(2000000000, 1, 1, 1.0, 0.1, 1e9, 0.0, 1e-4), -1);
    const double a[3] = {2, 0, -1}, b[3] = {2, 0, 1};
    EXPECT_EQ(FracSeepageAttachJetBoreHolePropByCylinder(4, a, b, 0, 0.1), -1);
    // The axis passes through node 3 at (2,0,0). NodeList stores zero-based positions, hence 2,
    // while the bore hole itself is addressed by its own list position, 3.
    ASSERT_EQ(FracSeepageAttachJetBoreHolePropByCylinder(3, a, b, 0, 0.1), 0);
    ASSERT_EQ(m.JetBoreHoleProps[3].NodeList, (std::vector<int32_t>{2}));
    // Clears what the convection steps left behind, so the stored volume comes from the injection
    // of this one step.
    for (FracSeepageNode& n : m.Nodes) n.Discharge = 0.0;
    Time_Step = 1.0;
    ASSERT_EQ(m.CalJetBoreHoles(), 0);
    EXPECT_NEAR(m.JetBoreHoleProps[3].StoredVolume, 1e-4, 1e-18);
    // A hole of diameter 0.1 and length 1 has the volume pi / 400. Putting 1e-4 into it at a
    // stiffness of 1e9 raises the pressure to about 1.273e7, and the hole then holds its node at
    // that pressure.
    EXPECT_NEAR(m.Nodes[2].FracP, 1e-4 / (M_PI / 400.0) * 1e9, 1e-6 * 1.2732e7);
    EXPECT_TRUE(m.Nodes[2].IfFixPP);
    // The same hole is written again with 0 as its second argument, which switches it off; the
    // next bore-hole step releases the node.
    ASSERT_EQ(FracSeepageSetJetBoreHoleProp(3, 0, 1, 1.0, 0.1, 1e9, 0.0, 1e-4), 0);
    ASSERT_EQ(m.CalJetBoreHoles(), 0);
    EXPECT_FALSE(m.Nodes[2].IfFixPP);
    // A new grid drops the jets bound to the old one.
    ASSERT_EQ(FracSeepageMeshImport(1, path.c_str()), 0);
    EXPECT_TRUE(m.JetProps.empty());
    EXPECT_TRUE(m.JetBoreHoleProps.empty());
    std::remove(path.c_str());
}

// The pore fluid has density 1100 and the fracture fluid 1000. Because they differ, a conversion
// with the wrong one would upset the balance checked at the end.
TEST_F(FracKernel, PoreExchangeMovesTheSameFluidOutOfOneSideAndIntoTheOther) {
    ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
    testmesh::MeshBuilder mesh;
    for (int k = 0; k <= 1; ++k)
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 2; ++i) mesh.Node(i, j, k);
    auto id = [](int i, int j, int k) { return 1 + i + 3 * (j + 2 * k); };
    for (int i = 0; i < 2; ++i)
        mesh.Element(ElemType_Hex, {id(i, 0, 0), id(i + 1, 0, 0), id(i + 1, 1, 0), id(i, 1, 0), id(i, 0, 1),
                                    id(i + 1, 0, 1), id(i + 1, 1, 1), id(i, 1, 1)})
            ->Group = 1;
    mesh.Finish();
    testmesh::Link_Face_Neighbours();
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    // The loop further down goes through PoreData of the block nodes, so their pore records have
    // to exist by then.
    PoreSeepage_Fit_Node_Records();
    const double K[3] = {1e-8, 1e-8, 1e-8};
    Fluid_prop(1100.0, 2e9, 1.0, 0.3, K, 1.0, -1, 3, -1, 2, -1, 2);
    Build_Face_Table();
    ASSERT_EQ(FracSeepageMeshGenFromBlock(1), 0);
    FracSeepageModel& m = Frac_Model();
    ASSERT_EQ(m.Elems.size(), 11u);
    ASSERT_EQ(FracSeepageSetPropByGroup(1000, 1e8, 1e-9, 1e-4, 1, 1), 0);
    const double g[3] = {0, 0, 0};
    ASSERT_EQ(FracSeepageInitalConditionByGroup("sat", 1, g, 1, 1), 0);
    // Fracture pressures run from 2e5 to 2.2e5 along x and pore pressures from 0 to 5e4 along y.
    // The fracture is higher at every node, so the direction of the exchange is known beforehand.
    for (FracSeepageNode& n : m.Nodes) n.FracP = 2e5 + 1e4 * n.Coord[0];
    for (BlockNode* n : Node_Vector) {
        n->PoreP() = 5e4 * n->Coord()[1];
        n->PoreData->Discharge = 0.0;
    }
    // Both sides start at zero discharge, so the sums below contain nothing but this one exchange.
    for (FracSeepageNode& n : m.Nodes) n.Discharge = 0.0;
    ASSERT_EQ(API_FracSP_CalPoreSeepageInteraction(), 0);
    double fracture = 0.0, pore = 0.0, moved = 0.0;
    // The sum of absolute values sets the scale for the tolerance. It must be positive, or a step
    // that moved nothing would satisfy the balance as 0 = 0.
    for (const FracSeepageNode& n : m.Nodes) fracture += n.Discharge, moved += std::fabs(n.Discharge);
    for (const BlockNode* n : Node_Vector) pore += n->PoreData->Discharge;
    ASSERT_GT(moved, 0.0);
    // Fracture outflow (a volume) times the pore density is what the pore side takes in (a mass).
    EXPECT_NEAR(fracture * 1100.0, -pore, 1e-9 * moved * 1100.0);
    EXPECT_GT(fracture, 0.0);  // the fracture at the higher pressure loses fluid: an outflow is positive
}

// The fracture node and element vocabularies of the script reference are the ones the values
// take: two triangles meeting across the first one's third edge.
TEST_F(FracKernel, TheListedNamesAreTheOnesTheFractureValuesTake) {
    const std::string path = Temp("names.dat");
    Write(path, "4 2\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n1 1 2 3 3 0 0 0 0 1\n2 1 3 4 4 0 0 0 0 2\n");
    ASSERT_EQ(FracSeepageMeshImport(1, path.c_str()), 0);
    // JetPropID reads 0 with no jet property, which it does not take as a write.
    Expect_Names_Match_Access(
        FracNode_Value_Names(), [](const char* n, double* v) { return GetFracSeepageNodeValue(1, n, 1, v); },
        [](const char* n, double v) { return SetFracSeepageNodeValue(1, n, 1, v); }, {"JetPropID"});
    // Element 1 is a triangle with a neighbour across its third edge alone. Edges 1 and 2 border
    // no other element and a fourth edge does not exist, so these three names have nothing to read
    // and are listed as exceptions.
    Expect_Names_Match_Access(
        FracElem_Value_Names(), [](const char* n, double* v) { return GetFracSeepageElemValue(1, n, 1, v); },
        [](const char* n, double v) { return SetFracSeepageElemValue(1, n, 1, v); }, {},
        {"Face1NeiID", "Face2NeiID", "Face4NeiID"});
    std::filesystem::remove(path);
}

}  // namespace
