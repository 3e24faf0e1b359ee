// The mesh store's mesher runs and its readers: the unit box meshed and read back equals what
// python3-meshio reads from the mesh file, solids mesh to their analytic volumes, a failed run
// leaves the store unchanged and never reads a stale file, and the readers map node numbers
// through a table, refuse bad records with the store unchanged and share groups by name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/mesh/mesh_store.h"
#include "meshing_fixture.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"

using namespace GeoMesh;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Runs the mesher and the file readers on the fixture's own store. Files are named without a
// folder, so the mesher's QARN files, the hand-written inputs and the Python script all have to
// meet in the current directory.
class GmshMesh : public MeshingHostTest {
protected:
    void SetUp() override {
        MeshingHostTest::SetUp();
        UseMeshStore(false);
        MakeTempDir("gmsh_mesh", true);
    }
    // Compares whole strings, so a trailing newline counts: some expected messages end in one and
    // others, such as the refusal of a dimension, do not.
    bool Shown(const std::string& text) const {
        for (const std::string& s : host.messages)
            if (s == text) return true;
        return false;
    }
    // Adds up tetrahedra only and skips every other element type. An inverted tetrahedron could
    // hide in the sum, which is why the meshing tests also check the sign of each one.
    double Volume() const {
        double v = 0;
        for (const MeshElem& e : m.m_vElems)
            if (e.type == ELEM_TET) v += TetVolume(m, e);
        return v;
    }
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before the next line reads it. An existing file is replaced, and binary mode
    // keeps the newlines as written.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A reference to the fixture's store: assigning a new CMeshing to it empties that same object
    // and does not rebind the name.
    CMeshing& m = mesh;
};

TEST_F(GmshMesh, UnitBoxEqualsWhatMeshioReads) {
    ASSERT_GT(GeoModel().GenBrickV(0, 0, 0, 1, 1, 1, -1, -1), 0);
    ASSERT_EQ(m.GenMesh(0.3), 0);
    EXPECT_NE(output.find("Gmsh generates mesh successfully.\n"), std::string::npos);
    // Prints the point count, the points, the tetrahedron count and the node numbers in the order
    // the fscanf calls below consume them. Seventeen significant digits bring a double back
    // unchanged through text, which is what allows the exact comparisons of x, y and z.
    Write("read.py",
          "import meshio\n"
          "m = meshio.read('QARN.msh', file_format='gmsh')\n"
          "print(len(m.points))\n"
          "for p in m.points: print('%.17g %.17g %.17g' % tuple(p))\n"
          "t = [c for b in m.cells if b.type == 'tetra' for c in b.data]\n"
          "print(len(t))\n"
          "for c in t: print(' '.join(str(int(i)) for i in c))\n");
    std::FILE* p = popen("/usr/bin/python3 read.py", "r");
    ASSERT_NE(p, nullptr);
    std::size_t points = 0, tets = 0;
    ASSERT_EQ(std::fscanf(p, "%zu", &points), 1);
    // Has to stop the test on a mismatch: the loop reads one line per stored node, so a different
    // count would shift every later read.
    ASSERT_EQ(points, m.m_vNodes.size());
    for (const MeshNode& n : m.m_vNodes) {
        double x, y, z;
        ASSERT_EQ(std::fscanf(p, "%lf %lf %lf", &x, &y, &z), 3);
        EXPECT_EQ(x, n.x);
        EXPECT_EQ(y, n.y);
        EXPECT_EQ(z, n.z);
    }
    ASSERT_EQ(std::fscanf(p, "%zu", &tets), 1);
    // Pointers into m_vElems stay valid here because nothing is added to the store before they are
    // last used.
    std::vector<const MeshElem*> mine;
    for (const MeshElem& e : m.m_vElems) {
        EXPECT_EQ(e.type, ELEM_TET);
        if (e.type == ELEM_TET) mine.push_back(&e);
    }
    ASSERT_EQ(tets, mine.size());
    for (const MeshElem* e : mine) {
        int a[4];
        ASSERT_EQ(std::fscanf(p, "%d %d %d %d", a, a + 1, a + 2, a + 3), 4);
        // meshio numbers nodes from zero by their position in its point list, as the store does,
        // so the indices must agree directly, including their order within the element.
        EXPECT_EQ(e->nodes, (std::vector<int>{a[0], a[1], a[2], a[3]}));
        EXPECT_GT(TetVolume(m, *e), 0);
    }
    pclose(p);
    EXPECT_NEAR(Volume(), 1.0, 1e-9);
    // Guards against a mesh that fills the box but ignores the requested size, since a handful of
    // tetrahedra would already give a volume of 1.
    EXPECT_GT(tets, 20u);
}

TEST_F(GmshMesh, SolidsMeshToTheirVolumes) {
    struct Case {
        const char* name;
        int (*make)(CGeoModel&);
        double volume;
    };
    // Volumes worked out by hand: the hollow cylinder has height 2 and radii 0.5 and 1, so pi * (1
    // - 0.25) * 2 = 1.5 pi; the ellipsoid has half axes 1, 2 and 3, so 4/3 * pi * 6 = 8 pi. The
    // lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        {"ball", [](CGeoModel& g) { return g.GenBallV(0, 0, 0, 1, -1, -1); }, 4 * kPi / 3},
        {"hollow cylinder", [](CGeoModel& g) { return g.GenCylinderV(0, 0, 0, 0, 0, 2, 0.5, 1, -1, -1, -1); },
         1.5 * kPi},
        {"ellipsoid", [](CGeoModel& g) { return g.GenEllipSoidV(0, 0, 0, 1, 2, 3, 0.1, 1, 0, 0, 0); },
         8 * kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the store and the geometry start afresh for each solid; otherwise the volume of an
        // earlier one could be counted with the next.
        m = CMeshing();
        GeoModel().ResetToLoadState();
        ASSERT_GT(c.make(GeoModel()), 0);
        ASSERT_EQ(m.GenMesh(0.1), 0);
        // Flat faces cut corners off a curved surface, so the match is only to one percent, about
        // 0.042 for the ball's 4.19.
        EXPECT_NEAR(Volume(), c.volume, 0.01 * c.volume);
        for (const MeshElem& e : m.m_vElems)
            if (e.type == ELEM_TET) ASSERT_GT(TetVolume(m, e), 0);
    }
}

TEST_F(GmshMesh, FailedRunLeavesTheStoreAndNeverReadsAStaleFile) {
    ASSERT_GT(GeoModel().GenBrickV(0, 0, 0, 1, 1, 1, -1, -1), 0);
    const double origin[3] = {5, 5, 5};
    // Gives the store some content of its own, so that "unchanged" is tested against more than an
    // empty mesh.
    ASSERT_EQ(m.GenBrick3D("old", 1, 1, 1, 1, 1, 1, origin), 0);
    const std::size_t nodes = m.m_vNodes.size(), elems = m.m_vElems.size();
    // A stale mesh file of an earlier run, with one tetrahedron.
    Write("QARN.msh",
          "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n$EndNodes\n"
          "$Elements\n1\n1 4 2 1 1 1 2 3 4\n$EndElements\n");
    m.MeshType2D = 8;
    // The run is expected to fail with the 2D mesh type set just above, while the stale file still
    // offers a readable mesh under the name the run would read.
    EXPECT_EQ(m.GenMesh(0.3), -1);
    EXPECT_TRUE(Shown("Error! Gmsh generates mesh unsuccessfully.\n"));
    EXPECT_EQ(output.find("Gmsh generates mesh successfully.\n"), std::string::npos);
    // Reading the stale file would have added its four nodes and one tetrahedron to these counts.
    EXPECT_EQ(m.m_vNodes.size(), nodes);
    EXPECT_EQ(m.m_vElems.size(), elems);
    // The file may be gone altogether: the stream then fails to open, the text is empty and the
    // check below still holds.
    std::ifstream left("QARN.msh");
    const std::string rest((std::istreambuf_iterator<char>(left)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rest.find("1 4 2 1 1 1 2 3 4"), std::string::npos) << "the stale file was kept";
}

// Another run in the same folder holds QARN.geo (a lock of another open file, as another process
// takes it): this run meshes through QARN-2.geo and QARN-2.msh and says so; the other run's
// script stays as it was. Once the lock is gone the next run takes QARN again.
TEST_F(GmshMesh, ScriptHeldByAnotherRunTakesTheNextName) {
    Write("QARN.geo", "// the other run's script\n");
    const int other = ::open("QARN.geo", O_RDWR);
    ASSERT_GE(other, 0);
    // flock ties the lock to this open file description, so a separate open of QARN.geo conflicts
    // with it even inside the same process. It lasts until the descriptor is closed below.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ASSERT_GT(GeoModel().GenBrickV(0, 0, 0, 1, 1, 1, -1, -1), 0);
    ASSERT_EQ(m.GenMesh(0.4), 0);
    EXPECT_NEAR(Volume(), 1.0, 1e-9);
    EXPECT_NE(output.find("The files QARN.geo and QARN.msh are being used by another run; this run meshes "
                          "through QARN-2.geo and QARN-2.msh.\n"),
              std::string::npos);
    // The lock is advisory and does not stop this read, so the script can be compared while it is
    // still held.
    std::ifstream script("QARN.geo");
    const std::string kept((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "// the other run's script\n");
    struct stat st;
    EXPECT_EQ(stat("QARN-2.msh", &st), 0);
    // Nothing may appear under the held base name, not even the mesh file, which itself carries no
    // lock.
    EXPECT_NE(stat("QARN.msh", &st), 0);
    ::close(other);

    // The geometry still holds the box, but the store and the captured output are emptied: the
    // volume of 1 must come from this second run, and the first run's notice would spoil the
    // search for its absence.
    m = CMeshing();
    output.clear();
    ASSERT_EQ(m.GenMesh(0.4), 0);
    EXPECT_NEAR(Volume(), 1.0, 1e-9);
    EXPECT_EQ(output.find("being used by another run"), std::string::npos);
    EXPECT_EQ(stat("QARN.msh", &st), 0);
}

// A blank would split an unquoted command argument and a double quote would end a quoted one or a
// string in the script, so the name has to reach both files character for character.
TEST_F(GmshMesh, BaseNameWithBlankAndQuote) {
    ASSERT_GT(GeoModel().GenBrickV(0, 0, 0, 1, 1, 1, -1, -1), 0);
    m.Size = 0.4;
    ASSERT_EQ(m.GenMeshByGmsh(3, "", "a b\"c"), 0);
    struct stat st;
    EXPECT_EQ(stat("a b\"c.geo", &st), 0);
    EXPECT_EQ(stat("a b\"c.msh", &st), 0);
    EXPECT_NEAR(Volume(), 1.0, 1e-9);
    // The first argument is the dimension; 21 is outside 1 to 3 and must be refused with a
    // message.
    EXPECT_EQ(m.GenMeshByGmsh(21, "", "x"), -1);
    EXPECT_TRUE(Shown("Error! Could only mesh 1D, 2D and 3D!"));
}

// Header of the ASCII form of mesh format 2.2 with 8-byte reals. It is a plain pointer, so the
// uses below wrap it in std::string before adding text with +.
const char* kHead = "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n";

TEST_F(GmshMesh, GmshReaderMapsNumbersAndRefusesBadRecords) {
    // Nodes numbered with gaps and out of order; two physical groups.
    Write("gaps.msh", std::string(kHead) +
                          "$Nodes\n4\n30 0 0 1\n10 0 0 0\n40 1 0 0\n20 0 1 0\n$EndNodes\n"
                          "$Elements\n2\n1 4 2 5 1 10 40 20 30\n2 2 2 12 3 10 40 20\n$EndElements\n");
    // Number 6 selects the Gmsh reader.
    ASSERT_EQ(m.ImportGrid(6, "gaps.msh"), 0);
    ASSERT_EQ(m.m_vElems.size(), 2u);
    // Nodes are stored in file order, so 30, 10, 40 and 20 become 0, 1, 2 and 3, and the element's
    // 10 40 20 30 turns into 1, 2, 3, 0. Subtracting one from each number would point outside the
    // store.
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_NEAR(TetVolume(m, m.m_vElems[0]), 1.0 / 6, 1e-15);
    // The first tag of each record, 5 and 12, names its group.
    EXPECT_EQ(m.m_vGroupNames, (std::vector<std::string>{"5", "12"}));
    // A second copy appends after the first, in the same groups.
    ASSERT_EQ(m.ImportGridFromGmsh("gaps.msh"), 0);
    ASSERT_EQ(m.m_vNodes.size(), 8u);
    // The second copy's nodes begin at index 4, so each index of the first tetrahedron is raised
    // by 4.
    EXPECT_EQ(m.m_vElems[2].nodes, (std::vector<int>{5, 6, 7, 4}));
    EXPECT_EQ(m.m_vElems[3].group, m.m_vElems[1].group);
    EXPECT_EQ(m.m_vGroupNames.size(), 2u);

    // A null message means that the wording is left open; the refusal must still give exactly one
    // message.
    struct Bad {
        const char* body;
        const char* message;
    };
    // In order: a pyramid (type 7), an element using an undefined node, node number 1 given twice,
    // a node section that ends early, and an element count of 2 with a single record.
    const Bad bad[] = {
        {"$Nodes\n5\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 1 1 0\n5 0 0 1\n$EndNodes\n$Elements\n1\n1 7 2 1 1 1 2 4 3 "
         "5\n$EndElements\n",
         "When importing from Gmsh, Only \"MASSPOINT\", \"BAR\", \"TRI\", \"QUAD\", \"TET\", \"WEDGE\", "
         "\"HEX\" are "
         "allowed!"},
        {"$Nodes\n3\n1 0 0 0\n2 1 0 0\n3 0 1 0\n$EndNodes\n$Elements\n1\n1 2 2 1 1 1 2 9\n$EndElements\n",
         "Error! Node 9 of element 1 in the Gmsh file is not defined.\n"},
        {"$Nodes\n2\n1 0 0 0\n1 1 0 0\n$EndNodes\n$Elements\n0\n$EndElements\n", nullptr},
        {"$Nodes\n3\n1 0 0 0\n2 1 0 0\n", nullptr},
        {"$Nodes\n3\n1 0 0 0\n2 1 0 0\n3 0 1 0\n$EndNodes\n$Elements\n2\n1 2 2 1 1 1 2 3\n$EndElements\n",
         nullptr},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.body);
        host.messages.clear();
        Write("bad.msh", std::string(kHead) + b.body);
        EXPECT_EQ(m.ImportGridFromGmsh("bad.msh"), -1);
        ASSERT_EQ(host.messages.size(), 1u);
        if (b.message) EXPECT_EQ(host.messages[0], b.message);
        // These are the totals of the two good copies, so nodes read before a fault was found must
        // not stay behind.
        EXPECT_EQ(m.m_vNodes.size(), 8u);
        EXPECT_EQ(m.m_vElems.size(), 4u);
        EXPECT_EQ(m.m_vGroupNames.size(), 2u);
    }
    host.messages.clear();
    EXPECT_EQ(m.ImportGrid(6, "missing.msh"), -1);
    EXPECT_TRUE(Shown("Couldn't open file \"missing.msh\", please check!\n"));
    // Numbers 0 and 11 select no reader: they succeed without reading, and the node count at the
    // end of the test confirms that nothing was added.
    EXPECT_EQ(m.ImportGrid(0, "gaps.msh"), 0);
    EXPECT_EQ(m.ImportGrid(11, "gaps.msh"), 0);
    host.messages.clear();
    // The Gmsh file read as a GiD file is refused by the GiD reader.
    EXPECT_EQ(m.ImportGrid(4, "gaps.msh"), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    // rfind from position 0 is a starts-with test, which leaves the rest of the reason open.
    EXPECT_EQ(host.messages[0].rfind("Error! The GiD file \"gaps.msh\" cannot be read: ", 0), 0u);
    EXPECT_EQ(m.m_vNodes.size(), 8u);
}

TEST_F(GmshMesh, AnsysListShapesByNodePattern) {
    // Nodes 10, 20, 30, 40 out of order; a bar, a triangle and a tetrahedron in groups 2 and 7.
    Write("list.dat",
          "4 3\n30 0 1 0\n10 0 0 0\n40 0 0 1\n20 1 0 0\n"
          "1 10 30 0 0 0 0 0 0 2\n"
          "2 10 20 30 30 0 0 0 0 7\n"
          "3 10 20 30 40 40 40 40 40 7\n");
    // An element line holds its number, eight node places and the group. The pattern of zeros and
    // repeats gives the shape: two nodes and zeros are a bar, a third node repeated once a
    // triangle, a fourth repeated to the end a tetrahedron.
    ASSERT_EQ(m.ImportGrid(2, "list.dat"), 0);
    ASSERT_EQ(m.m_vElems.size(), 3u);
    EXPECT_EQ(m.m_vElems[0].type, ELEM_BAR);
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{1, 0}));
    EXPECT_EQ(m.m_vElems[1].type, ELEM_TRIANGLE);
    // File order makes 30, 10, 40, 20 the indices 0 to 3, so nodes 10, 20, 30 read as 1, 3, 0.
    EXPECT_EQ(m.m_vElems[1].nodes, (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(m.m_vElems[2].type, ELEM_TET);
    EXPECT_NEAR(TetVolume(m, m.m_vElems[2]), 1.0 / 6, 1e-15);
    EXPECT_EQ(m.m_vGroupNames, (std::vector<std::string>{"2", "7"}));
    // The first entry has three nodes without the repeated third and so matches no shape; the
    // second uses an undefined node; the third promises two elements and holds one.
    const std::pair<const char*, const char*> bad[] = {
        {"3 1\n1 0 0 0\n2 1 0 0\n3 0 1 0\n5 1 2 3 0 0 0 0 0 7\n",
         "Error! Element type in ANSYS is invalid.\n"},
        {"2 1\n1 0 0 0\n2 1 0 0\n5 1 9 0 0 0 0 0 0 7\n",
         "Error! Node 9 of element 5 in the ANSYS file is not defined.\n"},
        {"2 2\n1 0 0 0\n2 1 0 0\n5 1 2 0 0 0 0 0 0 7\n", nullptr},
    };
    for (const auto& [body, message] : bad) {
        SCOPED_TRACE(body);
        host.messages.clear();
        Write("bad.dat", body);
        EXPECT_EQ(m.ImportGridFromAnsys("bad.dat"), -1);
        ASSERT_EQ(host.messages.size(), 1u);
        if (message) EXPECT_EQ(host.messages[0], message);
        EXPECT_EQ(m.m_vNodes.size(), 4u);
        EXPECT_EQ(m.m_vElems.size(), 3u);
    }
}

// One packet header: the type in two columns, then eight numbers in eight columns each. The
// readers work by column, so values must fit their width. kc is the number of data lines that
// follow, except on the closing 99 card.
std::string PatranCard(int type, int id, int iv, int kc, int n1 = 0, int n2 = 0) {
    char line[128];
    std::snprintf(line, sizeof line, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", type, id, iv, kc, n1, n2, 0, 0, 0);
    return line;
}

TEST_F(GmshMesh, PatranPacketsThroughTheNumberTable) {
    // A unit cube's corners numbered 80, 70, ... 10 and a hexahedron and a tetrahedron on them.
    const double cube[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::string t = PatranCard(25, 0, 0, 1) + "title\n" + PatranCard(26, 0, 0, 1, 8, 2) + "summary\n";
    char line[128];
    for (int i = 0; i < 8; ++i) {
        // Corner i gets number 80 - 10 * i, so the numbers fall while the store's indices rise,
        // and only a lookup table can connect them.
        t += PatranCard(1, 80 - 10 * i, 0, 2);
        std::snprintf(line, sizeof line, "%16.9E%16.9E%16.9E\n", cube[i][0], cube[i][1], cube[i][2]);
        t += line;
        t += "1G       6       0       0  000000\n";
    }
    const std::string zeros =
        "       0       0       1       0 0.000000000E+00 0.000000000E+00 0.000000000E+00\n";
    // The third header field gives the shape, 8 for the hexahedron and 5 for the tetrahedron. The
    // first data line starts with the node count and the second lists the nodes.
    t += PatranCard(2, 1, 8, 2) + "       8" + zeros +
         "      80      70      60      50      40      30      20      10\n";
    t += PatranCard(2, 2, 5, 2) + "       4" + zeros + "      80      70      50      40\n";
    t += PatranCard(99, 0, 0, 1);
    Write("cube.out", t);
    ASSERT_EQ(m.ImportGrid(1, "cube.out"), 0) << (host.messages.empty() ? "" : host.messages[0]);
    ASSERT_EQ(m.m_vElems.size(), 2u);
    EXPECT_EQ(m.m_vElems[0].type, ELEM_HEX);
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(m.m_vElems[1].type, ELEM_TET);
    // Numbers 80, 70, 50 and 40 are corners 0, 1, 3 and 4, the origin and one step along each
    // axis, which gives 1/6.
    EXPECT_NEAR(TetVolume(m, m.m_vElems[1]), 1.0 / 6, 1e-12);
    EXPECT_EQ(m.m_vGroupNames, (std::vector<std::string>{"Group1"}));
    // An unknown node number refuses the file with the store unchanged.
    std::string bad = t;
    // Only the tetrahedron's line ends in 40, as the hexahedron's goes on after it. The
    // replacement has the same nine characters, so the columns stay in place.
    bad.replace(bad.rfind("      40\n"), 9, "      99\n");
    Write("bad.out", bad);
    host.messages.clear();
    EXPECT_EQ(m.ImportGridFromPatran("bad.out"), -1);
    EXPECT_TRUE(Shown("Error! Node 99 of element 2 in the Patran file is not defined.\n"));
    EXPECT_EQ(m.m_vElems.size(), 2u);
    EXPECT_EQ(m.m_vNodes.size(), 8u);
}

}  // namespace
