// The mesher bridge: the script's statements (signed loop chains, shifted loop IDs, physical
// groups that never merge, options), and the child run: arguments kept whole, output drained,
// failure on a non-zero status or a signal, a stale mesh file removed, a break request obeyed.
#include "meshing/gmsh/gmsh_bridge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "meshing/geometry/geo_model.h"
#include "meshing_fixture.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"
#include "tovrix/run_flags.h"

using namespace GeoMesh;

namespace {

class GmshBridge : public MeshingHostTest {
protected:
    void SetUp() override {
        MeshingHostTest::SetUp();
        MakeTempDir("gmsh_bridge", false);
    }
    CGeoModel& m = geo;
};

TEST_F(GmshBridge, ScriptStatements) {
    // A triangle whose third line runs against the chain: 1, 2, -3 under loop ID 3 + 1.
    m.GenPoint(0, 0, 0, 0.5), m.GenPoint(1, 0, 0, -1), m.GenPoint(0, 1, 0, -1);
    m.GenLine(1, 2), m.GenLine(2, 3), m.GenLine(1, 3);
    m.AddLineLoop({1, 3, 2});
    m.GenSurface({1}, -1, 2);
    EXPECT_EQ(gmshbridge::OrientedChain(m, 1), (std::vector<int>{1, 2, -3}));
    gmshbridge::ScriptOptions o;
    o.fallbackSize = 0.25;
    const std::string text = gmshbridge::ScriptText(m, o);
    EXPECT_NE(
        text.find("Point (1) = {0.0000000000e+00,0.0000000000e+00,0.0000000000e+00,5.0000000000e-01};\n"),
        std::string::npos);
    EXPECT_NE(
        text.find("Point (2) = {1.0000000000e+00,0.0000000000e+00,0.0000000000e+00,2.5000000000e-01};\n"),
        std::string::npos);
    EXPECT_NE(text.find("Line Loop (4) = {1,2,-3};\n"), std::string::npos);
    EXPECT_NE(text.find("Ruled Surface (1) = {4};\n"), std::string::npos);
    EXPECT_NE(text.find("Physical Surface(1) = {1};\n"), std::string::npos);
    EXPECT_EQ(text.find("Physical Line"), std::string::npos);
    EXPECT_NE(text.find("Mesh.Algorithm = 2;\nMesh.Algorithm3D = 1;\n"), std::string::npos);
    // An ungrouped surface whose ID is another surface's group takes an unused number.
    m.GenPoint(5, 0, 0, -1), m.GenPoint(6, 0, 0, -1), m.GenPoint(5, 1, 0, -1);
    m.GenLine(4, 5), m.GenLine(5, 6), m.GenLine(6, 4);
    m.GenPlaneSurface({m.GenLineLoop({4, 5, 6})}, 1);
    const std::string groups = gmshbridge::ScriptText(m, o);
    EXPECT_NE(groups.find("Physical Surface(3) = {1};\nPhysical Surface(1) = {2};\n"), std::string::npos)
        << groups;
    // Options by request.
    o.algorithm2D = o.algorithm3D = false;
    o.physicalSurfaces = false;
    const std::string bare = gmshbridge::ScriptText(m, o);
    EXPECT_EQ(bare.find("Mesh.Algorithm"), std::string::npos);
    EXPECT_EQ(bare.find("Physical"), std::string::npos);
}

TEST_F(GmshBridge, PhysicalNumbersNeverMeetAcrossDimensions) {
    // A free line 1 and an ungrouped surface 1: the mesh file names both groups "1" unless the
    // surface takes another number.
    m.GenPoint(0, 0, 0, -1), m.GenPoint(1, 0, 0, -1), m.GenPoint(0, 1, 0, -1), m.GenPoint(3, 3, 3, -1);
    m.GenLine(3, 4);
    m.GenLine(1, 2), m.GenLine(2, 3), m.GenLine(3, 1);
    m.GenPlaneSurface({m.GenLineLoop({2, 3, 4})}, -1);
    const std::string text = gmshbridge::ScriptText(m, gmshbridge::ScriptOptions());
    EXPECT_NE(text.find("Physical Line(1) = {1};\nPhysical Surface(2) = {1};\n"), std::string::npos) << text;
}

TEST_F(GmshBridge, RunKeepsArgumentsWholeAndReportsStatus) {
    std::string seen;
    auto collect = [&](const std::string& t) { seen += t; };
    EXPECT_TRUE(gmshbridge::RunProgram("/bin/sh", {"-c", "printf '%s|' \"$0\"", "a b\"c"}, nullptr, collect));
    EXPECT_EQ(seen, "a b\"c|\n");
    EXPECT_FALSE(gmshbridge::RunProgram("/bin/sh", {"-c", "exit 3"}, nullptr, collect));
    EXPECT_FALSE(gmshbridge::RunProgram("/bin/sh", {"-c", "kill -9 $$"}, nullptr, collect));
    EXPECT_FALSE(gmshbridge::RunProgram(dir + "/missing", {}, nullptr, collect));
    // A break request ends a child that would run for a minute.
    std::atomic<int> flags{0};
    std::thread breaker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        flags.fetch_or(tovrix::RUNFLAG_BREAK);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(gmshbridge::RunProgram("/bin/sleep", {"60"}, &flags, collect));
    breaker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(GmshBridge, MeshesABoxUnderAnAwkwardBaseName) {
    ASSERT_EQ(m.GenBrickV(0, 0, 0, 1, 1, 1, 0.5, 1), 1);
    const std::string base = dir + "/a b\"c";
    {
        std::ofstream stale(base + ".msh");
        stale << "stale";
    }
    gmshbridge::ScriptOptions o;
    EXPECT_EQ(gmshbridge::MeshGeometry(m, "", base, {1, 2, 3}, o, nullptr), gmshbridge::Outcome::Succeeded);
    EXPECT_NE(output.find("Gmsh is generating mesh, please wait..................\n"), std::string::npos);
    EXPECT_NE(output.find("Gmsh generates mesh successfully.\n"), std::string::npos);
    std::ifstream mesh(base + ".msh");
    std::string head;
    std::getline(mesh, head);
    EXPECT_EQ(head, "$MeshFormat");
    // A mesher that fails leaves no stale file to read.
    o.meshType2D = 8;
    {
        std::ofstream stale(base + ".msh");
        stale << "stale";
    }
    EXPECT_EQ(gmshbridge::MeshGeometry(m, "/bin/false", base, {3}, o, nullptr), gmshbridge::Outcome::Failed);
    struct stat st;
    EXPECT_NE(stat((base + ".msh").c_str(), &st), 0);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), "Error! Gmsh generates mesh unsuccessfully.\n");
    // A folder that does not exist: the script cannot be written.
    EXPECT_EQ(gmshbridge::MeshGeometry(m, "", dir + "/none/QARN", {3}, o, nullptr),
              gmshbridge::Outcome::ScriptFailed);
}

}  // namespace
