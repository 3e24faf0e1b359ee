// The mesh store's readers and writers on a table of fixtures: files made here by gmsh and
// python3-meshio (Gmsh 2, FLAC3D, ABAQUS, STL text and binary) and by hand (ANSYS list, GiD,
// Patran, Midas, LS-DYNA with LF and CRLF, the particle file, node numbers with gaps and out of
// order) give meshio's or the fixture's counts, volume and groups; cut and corrupted copies of
// every fixture are refused or read as a consistent store, never a crash; the writers' files
// read back as the store that wrote them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/mesh/mesh_store.h"
#include "meshing_fixture.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"

using namespace GeoMesh;

namespace {

struct P3 {
    double x, y, z;
};

P3 At(const CMeshing& m, int i) {
    const MeshNode& n = m.m_vNodes[static_cast<std::size_t>(i)];
    return {n.x, n.y, n.z};
}

double Tet(P3 a, P3 b, P3 c, P3 d) {
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z},
                 w[3] = {d.x - a.x, d.y - a.y, d.z - a.z};
    return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
            u[2] * (v[0] * w[1] - v[1] * w[0])) /
           6.0;
}

double Triangle(P3 a, P3 b, P3 c) {
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// Volume of solids (tetrahedra, and hexahedra, wedges and pyramids as tetrahedra of their
// corners) plus the area of triangles and quadrilaterals, each taken absolute.
double Measure(const CMeshing& m) {
    double sum = 0;
    for (const MeshElem& e : m.m_vElems) {
        auto p = [&](int k) { return At(m, e.nodes[static_cast<std::size_t>(k)]); };
        switch (e.type) {
            case ELEM_TET:
                sum += std::fabs(Tet(p(0), p(1), p(2), p(3)));
                break;
            case ELEM_HEX: {
                static const int kSplit[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                                 {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
                for (const auto& t : kSplit) sum += std::fabs(Tet(p(t[0]), p(t[1]), p(t[2]), p(t[3])));
                break;
            }
            case ELEM_WEDGE:
                sum += std::fabs(Tet(p(0), p(1), p(2), p(3))) + std::fabs(Tet(p(1), p(2), p(3), p(4))) +
                       std::fabs(Tet(p(2), p(3), p(4), p(5)));
                break;
            case ELEM_PYRAMID:
                sum += std::fabs(Tet(p(0), p(1), p(2), p(4))) + std::fabs(Tet(p(0), p(2), p(3), p(4)));
                break;
            case ELEM_TRIANGLE:
                sum += Triangle(p(0), p(1), p(2));
                break;
            case ELEM_QUAD:
                sum += Triangle(p(0), p(1), p(2)) + Triangle(p(0), p(2), p(3));
                break;
            default:
                break;
        }
    }
    return sum;
}

// Every element refers to existing nodes with its type's node count and to a named group.
void ExpectConsistent(const CMeshing& m) {
    for (const MeshElem& e : m.m_vElems) {
        ASSERT_GE(e.type, 1);
        ASSERT_LE(e.type, 10);
        ASSERT_EQ(e.nodes.size(), static_cast<std::size_t>(ElemNodeCount(e.type)));
        for (int n : e.nodes) {
            ASSERT_GE(n, 0);
            ASSERT_LT(static_cast<std::size_t>(n), m.m_vNodes.size());
        }
        ASSERT_LT(e.group, m.m_vGroupNames.size());
    }
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ToCrlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string Run(const std::string& command) {
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, got);
    pclose(p);
    return out;
}

class MeshReaders : public MeshingHostTest {
protected:
    void SetUp() override {
        MeshingHostTest::SetUp();
        UseMeshStore(false);
        m.IfMeshShowAuto = false;
        MakeTempDir("mesh_readers", true);
    }
    void Fresh() {
        m = CMeshing();
        m.m_pCommon = &common;
        m.IfMeshShowAuto = false;
        host.messages.clear();
        output.clear();
    }
    std::vector<std::string> GroupsOfElements() const {
        std::vector<std::string> g;
        for (const MeshElem& e : m.m_vElems) {
            const std::string& name = m.m_vGroupNames[e.group];
            if (g.empty() || g.back() != name) g.push_back(name);
        }
        return g;
    }
    CMeshing& m = mesh;
};

// A fixture: a file, its reader type, and what the store must hold after reading it.
struct Fixture {
    std::string file;
    int type;
    bool flatAbaqus;
    std::size_t nodes, elems;
    double measure;
    std::vector<std::string> groups;  // the groups of the elements in store order, runs merged
};

// The fixtures that gmsh and meshio make: a box of 1 x 2 x 3 meshed by gmsh with its tetrahedra
// in physical volume 5 and its boundary triangles in physical surface 7, written again by meshio
// as FLAC3D, ABAQUS and STL; the counts and measures are meshio's readings of each file.
std::vector<Fixture> MadeFixtures() {
    Write("box.geo",
          "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 2, 3};\n"
          "Physical Volume(5) = {1};\nPhysical Surface(7) = {1, 2, 3, 4, 5, 6};\n"
          "Mesh.CharacteristicLengthMax = 0.7;\n");
    if (Run("gmsh box.geo -3 -format msh2 -o box.msh > gmsh.log 2>&1; echo $?") != "0\n") return {};
    Write("make.py",
          "import meshio, numpy as np\n"
          "def measure(m):\n"
          "    s = 0.0\n"
          "    for b in m.cells:\n"
          "        p = m.points[b.data]\n"
          "        if b.type == 'tetra':\n"
          "            u, v, w = p[:,1]-p[:,0], p[:,2]-p[:,0], p[:,3]-p[:,0]\n"
          "            s += float(np.sum(np.abs(np.einsum('ij,ij->i', u, np.cross(v, w))) / 6.0))\n"
          "        elif b.type == 'triangle':\n"
          "            u, v = p[:,1]-p[:,0], p[:,2]-p[:,0]\n"
          "            s += float(np.sum(0.5 * np.linalg.norm(np.cross(u, v), axis=1)))\n"
          "    return s\n"
          "def cells(m, t):\n"
          "    return sum(len(b.data) for b in m.cells if b.type == t)\n"
          "g = meshio.read('box.msh', file_format='gmsh')\n"
          "tets = np.concatenate([b.data for b in g.cells if b.type == 'tetra'])\n"
          "tris = np.concatenate([b.data for b in g.cells if b.type == 'triangle'])\n"
          "meshio.Mesh(g.points, [('tetra', tets)]).write('box.f3grid')\n"
          "meshio.Mesh(g.points, [('tetra', tets)]).write('box.inp')\n"
          "meshio.Mesh(g.points, [('triangle', tris)]).write('box.stl', binary=False)\n"
          "meshio.Mesh(g.points, [('triangle', tris)]).write('boxb.stl', binary=True)\n"
          "print('msh', len(g.points), cells(g, 'tetra') + cells(g, 'triangle'), repr(measure(g)))\n"
          "for f in ['box.f3grid', 'box.inp']:\n"
          "    r = meshio.read(f)\n"
          "    print(f, len(r.points), cells(r, 'tetra'), repr(measure(r)))\n"
          "for f in ['box.stl', 'boxb.stl']:\n"
          "    r = meshio.read(f)\n"
          "    print(f, 3 * cells(r, 'triangle'), cells(r, 'triangle'), repr(measure(r)))\n");
    std::istringstream out(Run("/usr/bin/python3 make.py 2>&1"));
    std::vector<Fixture> table;
    std::string name;
    std::size_t nodes, elems;
    double measure;
    while (out >> name >> nodes >> elems >> measure) {
        if (name == "msh") table.push_back({"box.msh", 6, false, nodes, elems, measure, {"7", "5"}});
        if (name == "box.f3grid") table.push_back({name, 3, false, nodes, elems, measure, {"Group1"}});
        if (name == "box.inp") table.push_back({name, 5, true, nodes, elems, measure, {"1"}});
        if (name == "box.stl") table.push_back({name, 8, false, nodes, elems, measure, {"STL"}});
        if (name == "boxb.stl") table.push_back({name, 8, false, nodes, elems, measure, {"STL"}});
    }
    return table;
}

// Hand fixtures: two unit cubes side by side in x (volume 2), or shapes of known measure, with
// node numbers that have gaps and stand out of order.
const char* kCubeCoords[12] = {"0 0 0", "1 0 0", "1 1 0", "0 1 0", "0 0 1", "1 0 1",
                               "1 1 1", "0 1 1", "2 0 0", "2 1 0", "2 0 1", "2 1 1"};

std::vector<Fixture> HandFixtures() {
    std::vector<Fixture> table;
    // Node k (0-based) carries the number 100 - 7 k: gaps of 7, written in reverse order.
    auto number = [](int k) { return 100 - 7 * k; };
    std::string ansys = "12 3\n";
    for (int k = 11; k >= 0; --k) ansys += std::to_string(number(k)) + " " + kCubeCoords[k] + "\n";
    auto n = [&](int k) { return std::to_string(number(k)); };
    ansys += "1 " + n(0) + " " + n(1) + " " + n(2) + " " + n(3) + " " + n(4) + " " + n(5) + " " + n(6) + " " +
             n(7) + " 3\n";
    // The second cube as a wedge (1 0 0, 2 0 0, 2 1 0 / top) and a tetrahedron of volume 1/6.
    ansys += "2 " + n(1) + " " + n(8) + " " + n(9) + " " + n(9) + " " + n(5) + " " + n(10) + " " + n(11) +
             " " + n(11) + " 4\n";
    ansys += "3 " + n(1) + " " + n(9) + " " + n(2) + " " + n(5) + " " + n(5) + " " + n(5) + " " + n(5) + " " +
             n(5) + " 4\n";
    Write("cubes.dat", ansys);
    table.push_back({"cubes.dat", 2, false, 12, 3, 1 + 0.5 + 1.0 / 6, {"3", "4"}});

    // GiD: header, nodes as eight integers and x y z, a hexahedron block of two cubes, a
    // further block of one sphere and one bar-free triangle block.
    std::string gid = "0 5 0 12 2\n";
    for (int k = 0; k < 12; ++k) gid += n(k) + " 0 0 0 0 0 0 0\n" + kCubeCoords[k] + "\n";
    gid += "0\n";
    gid += "1 0 0 0 0 0 2 0\n" + n(0) + " " + n(1) + " " + n(2) + " " + n(3) + " " + n(4) + " " + n(5) + " " +
           n(6) + " " + n(7) + "\n";
    gid += "2 0 0 0 0 0 2 0\n" + n(1) + " " + n(8) + " " + n(9) + " " + n(2) + " " + n(5) + " " + n(10) +
           " " + n(11) + " " + n(6) + "\n";
    gid += "0\n0 9 0 0 1\n0\n3 0 0 0 0 0 8 0\n" + n(6) + "\n0.25\n";
    gid += "0\n0 2 0 0 1\n0\n4 0 0 0 0 0 9 0\n" + n(0) + " " + n(1) + " " + n(3) + "\n";
    Write("cubes.gid", gid);
    table.push_back({"cubes.gid", 4, false, 12, 4, 2.5, {"2", "8", "9"}});

    // Patran: two hexahedra, the second in the named component 1.
    auto card = [](int type, int id, int iv, int kc, int n1 = 0, int n2 = 0) {
        char line[128];
        std::snprintf(line, sizeof line, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", type, id, iv, kc, n1, n2, 0, 0, 0);
        return std::string(line);
    };
    std::string patran = card(25, 0, 0, 1) + "title\n" + card(26, 0, 0, 1, 12, 2) + "summary\n";
    for (int k = 11; k >= 0; --k) {
        double c[3];
        std::sscanf(kCubeCoords[k], "%lf %lf %lf", c, c + 1, c + 2);
        char line[128];
        std::snprintf(line, sizeof line, "%16.9E%16.9E%16.9E\n", c[0], c[1], c[2]);
        patran += card(1, number(k), 0, 2) + line + "1G       6       0       0  000000\n";
    }
    const std::string zeros =
        "       0       0       1       0 0.000000000E+00 0.000000000E+00 0.000000000E+00\n";
    auto col = [&](std::initializer_list<int> ks) {
        std::string s;
        char f[16];
        for (int k : ks) {
            std::snprintf(f, sizeof f, "%8d", number(k));
            s += f;
        }
        return s + "\n";
    };
    patran += card(2, 11, 8, 2) + "       8" + zeros + col({0, 1, 2, 3, 4, 5, 6, 7});
    patran += card(2, 12, 8, 2) + "       8" + zeros + col({1, 8, 9, 2, 5, 10, 11, 6});
    patran += card(21, 1, 2, 1) + "rock\n       7      12       0       0\n" + card(99, 0, 0, 1);
    Write("cubes.out", patran);
    table.push_back({"cubes.out", 1, false, 12, 2, 2, {"Group1", "1"}});

    // Midas: nodes and elements with comma fields; a QUAD word is passed over.
    std::string midas = "$$ nodes\n";
    for (int k = 11; k >= 0; --k) {
        double c[3];
        std::sscanf(kCubeCoords[k], "%lf %lf %lf", c, c + 1, c + 2);
        char line[128];
        std::snprintf(line, sizeof line, "NODE   , %d, %g, %g, %g, 1, , ,\n", number(k), c[0], c[1], c[2]);
        midas += line;
    }
    midas += "HEXA   , 1, 2, " + n(0) + ", " + n(1) + ", " + n(2) + ", " + n(3) + ", " + n(4) + ", " + n(5) +
             ", " + n(6) + ", " + n(7) + ", 0\n";
    midas += "PRISM  , 2, 6, " + n(1) + ", " + n(8) + ", " + n(9) + ", " + n(5) + ", " + n(10) + ", " +
             n(11) + ", 0\n";
    midas += "QUAD   , 3, 6, 1, 2, 3, 4\n";
    midas += "TRIA   , 4, 6, " + n(1) + ", " + n(8) + ", " + n(9) + ", 0\n";
    Write("cubes.fpn", midas);
    table.push_back({"cubes.fpn", 7, false, 12, 3, 1.5 + 0.5, {"2", "6"}});

    // LS-DYNA: a comment before "*KEYWORD", node lines whose last field is z, a hexahedron, a
    // degenerate wedge, a shell triangle; LF and CRLF copies.
    std::string dyna = "$ made by hand\n*KEYWORD\n*NODE\n$ nid,x,y,z\n";
    for (int k = 11; k >= 0; --k) {
        double c[3];
        std::sscanf(kCubeCoords[k], "%lf %lf %lf", c, c + 1, c + 2);
        char line[128];
        std::snprintf(line, sizeof line, "%d,%g,%g,%g\n", number(k), c[0], c[1], c[2]);
        dyna += line;
    }
    dyna += "*ELEMENT_SOLID\n1,3," + n(0) + "," + n(1) + "," + n(2) + "," + n(3) + "," + n(4) + "," + n(5) +
            "," + n(6) + "," + n(7) + "\n";
    // Wedge with triangles (1 0 0, 2 0 0, 1 0 1) and (1 1 0, 2 1 0, 1 1 1).
    dyna += "2,3," + n(1) + "," + n(8) + "," + n(9) + "," + n(2) + "," + n(5) + "," + n(5) + "," + n(6) +
            "," + n(6) + "\n";
    dyna += "*ELEMENT_SHELL\n3,4," + n(1) + "," + n(8) + "," + n(9) + "," + n(9) + "\n*END\n";
    Write("cubes.k", dyna);
    Write("cubes_crlf.k", ToCrlf(dyna));
    table.push_back({"cubes.k", 10, false, 12, 3, 1 + 0.5 + 0.5, {"3", "4"}});
    table.push_back({"cubes_crlf.k", 10, false, 12, 3, 1 + 0.5 + 0.5, {"3", "4"}});

    // Particle file: two discs and a sphere.
    Write("balls.dat",
          "Total Ball No 3\nNumber\tType\tGroup\tModel\tRad\tXcoord\tYcoord\tZcoord\n"
          "1 1 3 1 0.5 0 0 0\n2 1 3 1 0.5 1 0 0\n3 2 4 1 0.25 0 0 1\n");
    table.push_back({"balls.dat", 9, false, 3, 3, 0, {"3", "4"}});
    return table;
}

void ReadFixture(CMeshing& m, const Fixture& f, int& result) {
    m.IfContainPart = !f.flatAbaqus;
    result = m.ImportGrid(f.type, f.file.c_str());
}

TEST_F(MeshReaders, FixturesGiveTheirCountsMeasuresAndGroups) {
    std::vector<Fixture> table = MadeFixtures();
    ASSERT_EQ(table.size(), 5u) << Read("gmsh.log");
    for (const Fixture& f : HandFixtures()) table.push_back(f);
    for (const Fixture& f : table) {
        SCOPED_TRACE(f.file);
        Fresh();
        int result = 0;
        ReadFixture(m, f, result);
        ASSERT_EQ(result, 0) << (host.messages.empty() ? "" : host.messages[0]);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(m.m_vNodes.size(), f.nodes);
        EXPECT_EQ(m.m_vElems.size(), f.elems);
        EXPECT_NEAR(Measure(m), f.measure, 1e-12 * std::max(1.0, f.measure));
        EXPECT_EQ(GroupsOfElements(), f.groups);
        ExpectConsistent(m);
        // A second read appends a second copy into the same groups.
        const std::size_t groups = m.m_vGroupNames.size();
        ReadFixture(m, f, result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(m.m_vElems.size(), 2 * f.elems);
        EXPECT_EQ(m.m_vGroupNames.size(), groups);
        ExpectConsistent(m);
    }
}

// The start of the last token that is not blank: a cut before it loses data.
std::size_t LastTokenStart(const std::string& s) {
    std::size_t end = s.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    std::size_t start = end;
    while (start > 0 && !std::isspace(static_cast<unsigned char>(s[start - 1]))) --start;
    return start;
}

TEST_F(MeshReaders, CutAndCorruptedCopiesAreRefusedOrConsistent) {
    std::vector<Fixture> table = MadeFixtures();
    ASSERT_EQ(table.size(), 5u) << Read("gmsh.log");
    for (const Fixture& f : HandFixtures()) table.push_back(f);
    for (const Fixture& f : table) {
        SCOPED_TRACE(f.file);
        const std::string whole = Read(f.file);
        // Formats with counts or an end mark refuse every copy cut before their last token (or,
        // cut before their first section, read it as empty).
        const bool counted = f.type == 2 || f.type == 6 || f.type == 8 || f.type == 9;
        const std::size_t last = f.file == "boxb.stl" ? whole.size() : LastTokenStart(whole);
        const std::size_t step = std::max<std::size_t>(1, whole.size() / 97);
        for (std::size_t cut = 0; cut < whole.size(); cut += step) {
            Write("cut", whole.substr(0, cut));
            Fresh();
            int result = 0;
            ReadFixture(m, Fixture{"cut", f.type, f.flatAbaqus, 0, 0, 0, {}}, result);
            if (result != 0) {
                EXPECT_TRUE(m.m_vNodes.empty() && m.m_vElems.empty()) << cut;
                EXPECT_EQ(host.messages.size(), 1u) << cut;
            } else {
                EXPECT_LE(m.m_vElems.size(), f.elems) << cut;
                EXPECT_FALSE(counted && cut < last && !m.m_vNodes.empty()) << "cut at " << cut << " was read";
            }
            ExpectConsistent(m);
        }
        // One byte replaced at a time: by a letter, by a digit, by a NUL and by 0xFF.
        const char kBytes[] = {'Q', '9', '\0', '\xff', '-'};
        for (std::size_t at = 0; at < whole.size(); at += std::max<std::size_t>(1, whole.size() / 61)) {
            for (char b : kBytes) {
                std::string bad = whole;
                bad[at] = b;
                Write("bad", bad);
                Fresh();
                int result = 0;
                ReadFixture(m, Fixture{"bad", f.type, f.flatAbaqus, 0, 0, 0, {}}, result);
                if (result != 0) {
                    EXPECT_TRUE(m.m_vNodes.empty() && m.m_vElems.empty());
                }
                ExpectConsistent(m);
            }
        }
    }
    // Header counts far beyond the file are refused before anything is reserved.
    const std::pair<int, std::string> huge[] = {
        {2, "2000000000 2000000000\n1 0 0 0\n"},
        {4, "0 5 0 2000000000 2000000000\n"},
        {6, "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n2000000000\n1 0 0 0\n"},
        {9, "Total Ball No 2000000000\n"},
        {8, std::string(80, 's') + std::string("\xff\xff\xff\x7f", 4) + std::string(50, '\0')},
    };
    for (const auto& [type, text] : huge) {
        SCOPED_TRACE(type);
        Write("huge", text);
        Fresh();
        EXPECT_EQ(m.ImportGrid(type, "huge"), -1);
        EXPECT_TRUE(m.m_vNodes.empty());
    }
}

TEST_F(MeshReaders, PartEdgeCases) {
    // FLAC3D: the B8 order, a group list ending at a repeated number, a quoted group name.
    Write("z.f3grid",
          "* comment line\n"
          "G 1 0 0 0\nG 2 1 0 0\nG 3 0 1 0\nG 4 0 0 1\nG 5 1 1 0\nG 6 1 0 1\nG 7 0 1 1\nG 8 1 1 1\n"
          "Z B8 1 1 2 3 4 5 6 7 8\nZ T4 2 1 2 3 4\nZ T4 3 1 2 3 4\n"
          "ZGROUP \"soft rock\"\n1 2 2 3\n");
    ASSERT_EQ(m.ImportGrid(3, "z.f3grid"), 0);
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{2, 0, 1, 4, 5, 3, 6, 7}));
    EXPECT_EQ(m.m_vGroupNames, (std::vector<std::string>{"Group1", "\"soft"}));
    EXPECT_EQ(m.m_vElems[1].group, 1u);
    EXPECT_EQ(m.m_vElems[2].group, 0u);  // zone 3 keeps group index 0
    Write("bad.f3grid", "G 1 0 0 0\nZ X9 1 1\n");
    Fresh();
    EXPECT_EQ(m.ImportGrid(3, "bad.f3grid"), -1);
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"Error! Element type \"X9\" in Flac3D is invalid.\n"}));

    // GiD: an invalid code in the first and in a further block.
    Fresh();
    Write("bad1.gid", "0 7 0 1 1\n1 0 0 0 0 0 0 0\n0 0 0\n0\n1 0 0 0 0 0 1 0\n1\n");
    EXPECT_EQ(m.ImportGrid(4, "bad1.gid"), -1);
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"Error! Element type with id 7 in GiD is invalid.\n"}));
    Fresh();
    Write("bad2.gid", "0 9 0 1 1\n1 0 0 0 0 0 0 0\n0 0 0\n0\n1 0 0 0 0 0 1 0\n1\n0.5\n0\n0 12 0 0 1\n0\n");
    EXPECT_EQ(m.ImportGrid(4, "bad2.gid"), -1);
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"Error! Element type with id 12 in GiD format is invalid.\n"}));

    // ABAQUS: parts and instances; without "*Part," under IfContainPart 1 a line says so.
    Fresh();
    Write("parts.inp",
          "*Heading\n*Part, name=P\n*Node\n1, 0, 0, 0\n2, 1, 0, 0\n3, 0, 1, 0\n4, 0, 0, 1\n"
          "*Element, type=C3D4\n1, 1, 2, 3, 4\n*End Part\n*Assembly, name=A\n"
          "*Instance, name=P-1, part=P\n0, 0, 0\n*End Instance\n"
          "*Instance, name=P-2, part=P\n10, 0, 0\n*End Instance\n"
          "*Instance, name=P-3, part=P\n0, 0, 0\n0, 0, 0, 0, 0, 1, 90\n*End Instance\n*End Assembly\n");
    ASSERT_EQ(m.ImportGrid(5, "parts.inp"), 0) << (host.messages.empty() ? "" : host.messages[0]);
    ASSERT_EQ(m.m_vNodes.size(), 12u);
    ASSERT_EQ(m.m_vElems.size(), 3u);
    EXPECT_EQ(m.m_vNodes[5].x, 11);
    EXPECT_EQ(m.m_vElems[1].nodes, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(m.m_vElems[1].group, m.m_vElems[0].group);
    EXPECT_NEAR(m.m_vNodes[9].y, 1, 1e-15);  // node 2 (1, 0, 0) turned by 90 degrees about z
    EXPECT_NEAR(m.m_vNodes[9].x, 0, 1e-15);
    Fresh();
    Write("flat.inp", "*NODE\n1, 0, 0\n2, 1, 0\n3, 0, 1\n*ELEMENT, TYPE=CPS3\n1, 1, 2, 3\n");
    EXPECT_EQ(m.ImportGrid(5, "flat.inp"), -1);  // nothing read
    EXPECT_TRUE(m.m_vElems.empty());
    EXPECT_NE(output.find("holds no \"*Part,\" keyword"), std::string::npos) << output;
    m.IfContainPart = false;
    EXPECT_EQ(m.ImportGrid(5, "flat.inp"), 0);
    EXPECT_EQ(m.m_vElems.size(), 1u);
    EXPECT_EQ(m.m_vNodes[2].z, 0);
    host.messages.clear();
    Write("type.inp", "*NODE\n1, 0, 0\n*ELEMENT, ELSET=E1, TYPE=C3D8\n1, 1, 1, 1, 1, 1, 1, 1, 1\n");
    EXPECT_EQ(m.ImportGrid(5, "type.inp"), -1);
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{
                  "When importing from ABAQUS, element type \"E1\" is invalid, please check!\n"}));

    // LS-DYNA: "nid,x,y,z" keeps z; shapes the table has no place for are refused.
    Fresh();
    Write("z.k", "*KEYWORD\r*NODE\r5,1.0,2.0,3.0\r*END\r");
    EXPECT_EQ(m.ImportGrid(10, "z.k"), 0);
    ASSERT_EQ(m.m_vNodes.size(), 1u);
    EXPECT_EQ(m.m_vNodes[0].z, 3);
    Write("shape.k", "*KEYWORD\n*NODE\n1,0,0,0\n2,1,0,0\n*ELEMENT_SHELL\n1,1,1,2\n");
    EXPECT_EQ(m.ImportGrid(10, "shape.k"), -1);
    EXPECT_EQ(host.messages.back(), "Unsupported shape found while importing LSDyna mesh: elem = 1\n");
    Write("none.k", "$ no keyword line\n*NODE\n");
    EXPECT_EQ(m.ImportGrid(10, "none.k"), -1);
    EXPECT_EQ(host.messages.back(), "LSDyna grid file format error.");
    Write("node.k", "*KEYWORD\n*NODE\n1,0,0,0\n*ELEMENT_SOLID\n1,2,1,2,3,9\n");
    EXPECT_EQ(m.ImportGrid(10, "node.k"), -1);
    EXPECT_EQ(host.messages.back(), "Element node id error in LSDyna Mesh. elem = 1\n");
    std::vector<std::string> pieces;
    CMeshing::SplitString("a,,b,", ",", pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b"}));

    // STL: a text file whose vertex count is not a multiple of three keeps the extra vertices as
    // nodes; a binary file of 12 facets gives 36 nodes; a binary count of 0 is refused.
    Fresh();
    Write("odd.stl",
          "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
          "endloop\nendfacet\nvertex 5 5 5\nendsolid x\n");
    EXPECT_EQ(m.ImportGrid(8, "odd.stl"), 0);
    EXPECT_EQ(m.m_vNodes.size(), 4u);
    EXPECT_EQ(m.m_vElems.size(), 1u);
    std::string binary(80, ' ');
    binary += std::string("\x0c\0\0\0", 4);
    for (int k = 0; k < 12; ++k) {
        float f[12] = {
            0, 0, 1, 0, 0, static_cast<float>(k), 1, 0, static_cast<float>(k), 0, 1, static_cast<float>(k)};
        binary.append(reinterpret_cast<const char*>(f), sizeof f);
        binary += std::string(2, '\0');
    }
    Write("b.stl", binary);
    Fresh();
    EXPECT_EQ(m.ImportGrid(8, "b.stl"), 0);
    EXPECT_EQ(m.m_vNodes.size(), 36u);
    EXPECT_EQ(m.m_vNodes[35].z, 11);
    binary[80] = 0;
    Write("b0.stl", binary);
    EXPECT_EQ(m.ImportGrid(8, "b0.stl"), -1);
    EXPECT_EQ(host.messages.back(), "Error! No triangles in STL file.");

    // The particle file: type 1 a disc, 2 a sphere, with its radius and group.
    Fresh();
    Write(
        "p.dat",
        "Total Ball No 2\nNumber Type Group Model Rad X Y Z\r\n1 1 3 1 0.5 0 0 0\r\n2 2 3 1 0.25 1 2 3\r\n");
    EXPECT_EQ(m.ImportGrid(9, "p.dat"), 0);
    ASSERT_EQ(m.m_vElems.size(), 2u);
    EXPECT_EQ(m.m_vElems[0].type, ELEM_PARTICLE_2D);
    EXPECT_EQ(m.m_vElems[1].type, ELEM_PARTICLE_3D);
    EXPECT_EQ(m.m_vElems[0].radius, 0.5);
    EXPECT_EQ(m.m_vGroupNames, (std::vector<std::string>{"3"}));
}

TEST_F(MeshReaders, ExportThenImportGivesTheStoreBack) {
    // Every writable type in numeric groups, plus a named group and a particle.
    for (const Fixture& f : HandFixtures())
        if (f.type == 2 || f.type == 4 || f.type == 10) {
            int result = 0;
            ReadFixture(m, f, result);
            ASSERT_EQ(result, 0);
        }
    m.m_vNodes.push_back({0.5, 0.5, 0.5, {}});
    MeshElem bar;
    bar.type = ELEM_BAR;
    bar.nodes = {0, static_cast<int>(m.m_vNodes.size()) - 1};
    bar.group = m.GroupIndex("12");
    m.m_vElems.push_back(bar);
    MeshElem ball;
    ball.type = ELEM_PARTICLE_3D;
    ball.nodes = {1};
    ball.radius = 0.125;
    ball.group = m.GroupIndex("Rock");
    m.m_vElems.push_back(ball);
    const CMeshing before = m;
    ASSERT_EQ(m.ExportGrid(1, "out.dat"), 0);
    EXPECT_NE(output.find("Element file with AnsysKelmor format is exported successfully.\n"),
              std::string::npos);
    ASSERT_EQ(m.ExportGrid(2, "out.par"), 0);
    EXPECT_NE(output.find("Particle file with sabulo format is exported successfully.\n"), std::string::npos);
    EXPECT_EQ(m.ExportGrid(3, "none.dat"), -1);
    EXPECT_NE(access("none.dat", F_OK), 0);

    Fresh();
    ASSERT_EQ(m.ImportGrid(2, "out.dat"), 0) << (host.messages.empty() ? "" : host.messages[0]);
    ASSERT_EQ(m.m_vNodes.size(), before.m_vNodes.size());
    for (std::size_t i = 0; i < m.m_vNodes.size(); ++i) {
        EXPECT_NEAR(m.m_vNodes[i].x, before.m_vNodes[i].x, 1e-10);
        EXPECT_NEAR(m.m_vNodes[i].y, before.m_vNodes[i].y, 1e-10);
        EXPECT_NEAR(m.m_vNodes[i].z, before.m_vNodes[i].z, 1e-10);
    }
    std::size_t j = 0;
    for (const MeshElem& e : before.m_vElems) {
        if (e.type < ELEM_BAR) continue;
        ASSERT_LT(j, m.m_vElems.size());
        const MeshElem& r = m.m_vElems[j++];
        EXPECT_EQ(r.type, e.type);
        EXPECT_EQ(r.nodes, e.nodes);
        EXPECT_EQ(m.m_vGroupNames[r.group], before.m_vGroupNames[e.group]);
    }
    EXPECT_EQ(j, m.m_vElems.size());
    // "Rock" at index of its own would take index + 1; that number is free or another is used.
    ASSERT_EQ(m.ImportGrid(9, "out.par"), 0);
    const MeshElem& back = m.m_vElems.back();
    EXPECT_EQ(back.type, ELEM_PARTICLE_3D);
    EXPECT_EQ(back.radius, 0.125);
    for (const std::string& g : before.m_vGroupNames)
        if (g != "Rock") {
            EXPECT_NE(m.m_vGroupNames[back.group], g);
        }

    // A file that cannot be created: the open-failure text and -1.
    host.messages.clear();
    EXPECT_EQ(m.ExportGridToAnsysKelmor("no/such/dir/x.dat"), -1);
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"Couldn't open file \"no/such/dir/x.dat\", please check!\n"}));
}

TEST_F(MeshReaders, GroupNumbersOfTheExportNeverCollide) {
    // "Rock" at index 0 would be 1, which the numeric group "1" holds; index 4 lies beyond the
    // names and would be 5, which "5" holds.
    m.m_vGroupNames = {"Rock", "1", "5"};
    m.m_vNodes = {{0, 0, 0, {}}, {1, 0, 0, {}}, {0, 1, 0, {}}};
    for (std::uint64_t g : {0u, 1u, 2u, 4u}) {
        MeshElem e;
        e.type = ELEM_TRIANGLE;
        e.nodes = {0, 1, 2};
        e.group = g;
        m.m_vElems.push_back(e);
    }
    ASSERT_EQ(m.ExportGridToAnsysKelmor("g.dat"), 0);
    std::istringstream in(Read("g.dat"));
    std::string line;
    std::vector<int> groups;
    for (int i = 0; std::getline(in, line); ++i) {
        if (i < 4) continue;
        int v[10];
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d %d %d %d %d %d %d %d", v, v + 1, v + 2, v + 3, v + 4,
                              v + 5, v + 6, v + 7, v + 8, v + 9),
                  10);
        groups.push_back(v[9]);
        EXPECT_EQ(line.substr(line.find('\t') + 1, 13), "1\t2\t3\t3\t0\t0\t0");
    }
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[1], 1);
    EXPECT_EQ(groups[2], 5);
    EXPECT_NE(groups[0], 1);
    EXPECT_NE(groups[0], 5);
    EXPECT_NE(groups[3], groups[0]);
    EXPECT_NE(groups[3], 1);
    EXPECT_NE(groups[3], 5);
}

}  // namespace
