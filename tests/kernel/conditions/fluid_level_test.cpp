// The water table: the polyline of planar models and the surface grid of solid ones, the group
// and model filter, the saturation under pore seepage, and the refusals that change nothing.
#include "kernel/conditions/fluid_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/core/settings.h"

namespace {

using testmesh::MeshBuilder;

// Together they give 10000 of pressure for each metre below the level, which makes the expected
// values easy to follow.
constexpr double Rho = 1000.0, G = 10.0;
// The pressures expected from a level are positive, so a negative marker cannot be mistaken for
// one that was written.
constexpr double Untouched = -7.0;

// Writes each level or grid file to a scratch directory, builds a planar or solid model, and reads
// the pore pressures back from the nodes.
class FluidLevel : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        // Process id and test name together keep tests that run in parallel from sharing, or
        // removing, each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("tovrix_fluid_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        FreshKernel::TearDown();
    }
    // 12 x 2 quadrilaterals of 10 m: x 0 to 120, y 0 to 20; group 1 left of x 60, 2 right.
    void Planar(MeshBuilder& m) {
        testmesh::Quad_Grid(m, 12, 2, 10.0);
        Finish(m);
    }
    void Planar() { Planar(mesh); }
    // 8 x 1 x 1 hexahedra of 0.5 x 1 x 1: x 0 to 4.
    void Solid(MeshBuilder& m) {
        testmesh::Hex_Grid(m, 8, 1, 1, 0.5, 1.0, 1.0);
        Finish(m);
    }
    void Solid() { Solid(mesh); }
    void Finish(MeshBuilder& m) {
        testmesh::Finish_Elastic(m);
        // Groups follow the element centroid. The solid model ends at x = 4, so its elements are
        // all in group 1.
        for (BlockElement* e : Elem_Vector) e->Group = e->Centroid[0] < 60.0 ? 1 : 2;
        // The marker goes in after the mesh is finished, and the records are cleared last, so that
        // later checks see only what SetFluidLevel does.
        for (BlockNode* n : Node_Vector) n->PoreP() = Untouched;
        host.ClearRecords();
    }
    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = (dir / name).string();
        // Binary mode keeps the CR LF of the line-end case as written. The temporary stream closes
        // at the end of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::vector<double> Pressures() const {
        std::vector<double> p;
        for (BlockNode* n : Node_Vector) p.push_back(n->PoreP());
        return p;
    }
    std::string Messages() const {
        std::string all;
        // The bar ends each message, so an exact comparison also shows that there was just one.
        for (const auto& m : host.Messages()) all += m.text + "|";
        return all;
    }
    // Finds a node by exact coordinates. When there is none it records a failure and returns the
    // first node, so that callers can still dereference the result.
    BlockNode* At(double x, double y, double z = 0.0) const {
        for (BlockNode* n : Node_Vector)
            if (n->Coord()[0] == x && n->Coord()[1] == y && n->Coord()[2] == z) return n;
        ADD_FAILURE() << "no node at " << x << ", " << y << ", " << z;
        return Node_Vector[0];
    }

    MeshBuilder mesh;
    std::filesystem::path dir;
};

TEST_F(FluidLevel, PolylineGivesTheHydrostaticPressureBelowTheLevelOnly) {
    Planar();
    // The file holds a point count and then x and level pairs; here the level rises from 10 at x =
    // 0 to 20 at x = 100.
    ASSERT_EQ(SetFluidLevel(Write("level.txt", "2\n0 10\n100 20\n").c_str(), Rho, G, 1, 2), 0);
    for (BlockNode* n : Node_Vector) {
        const double x = n->Coord()[0], y = n->Coord()[1];
        const double level = 10.0 + 0.1 * x;
        // The end of the last segment, x = 100, still counts as covered, while a node must be
        // strictly below the level to be set.
        const bool below = x <= 100.0 && level > y;
        EXPECT_DOUBLE_EQ(n->PoreP(), below ? (level - y) * Rho * G : Untouched) << x << ", " << y;
    }
    // At x = 50 the level is 15, so the bottom node has 15 m of water above it and the top one, at
    // y = 20, is dry.
    EXPECT_DOUBLE_EQ(At(50, 0)->PoreP(), 15 * Rho * G);
    EXPECT_EQ(At(50, 20)->PoreP(), Untouched);
    EXPECT_EQ(At(0, 10)->PoreP(), Untouched) << "a node exactly at the level";
    EXPECT_EQ(At(120, 0)->PoreP(), Untouched) << "right of every segment";
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(FluidLevel, PolylineSegmentRules) {
    struct Case {
        const char* what;
        const char* file;
        double x, y, pressure;  // at the node (x, y); Untouched: kept
    };
    // In the vertical step, x = 50 ends a segment at level 10, where the node at y = 10 is not
    // below the water, and starts one at level 30, which gives it 20 m. In the last case the level
    // at x = 90 is halfway between 5 and 25, so 15, and leaves 5 m above y = 10.
    const Case cases[] = {
        {"decreasing x holds no node", "2\n100 20\n0 10\n", 50, 0, Untouched},
        {"a vertical step: the shared end point is set by a later segment", "4 0 10 50 10 50 30 120 30", 50,
         10, 20 * Rho * G},
        {"a vertical step: left of it the low level", "4 0 10 50 10 50 30 120 30", 40, 0, 10 * Rho * G},
        {"blanks, tabs and CR LF line ends", "3\r\n0\t5\r\n60  5\r\n120 25\r\n", 90, 10, 5 * Rho * G},
    };
    Planar();
    for (const Case& c : cases) {
        // The marker is restored for each case, or a pressure from the previous polyline could
        // pass for a result of this one.
        for (BlockNode* n : Node_Vector) n->PoreP() = Untouched;
        ASSERT_EQ(SetFluidLevel(Write("p.txt", c.file).c_str(), Rho, G, 1, 2), 0) << c.what;
        EXPECT_NEAR(At(c.x, c.y)->PoreP(), c.pressure, 1e-9) << c.what;
    }
}

TEST_F(FluidLevel, OnlyLiveModelledElementsOfTheGroupRangeSetTheirNodes) {
    Planar();
    for (BlockElement* e : Elem_Vector)
        if (e->Centroid[0] < 10.0) e->Model = 0;  // the first column has no model
    // A flat level of 100 from x = -1 to 200 lies above and across the whole mesh, so the element
    // filter alone decides which nodes are set.
    ASSERT_EQ(SetFluidLevel(Write("flat.txt", "2 -1 100 200 100").c_str(), Rho, G, 1, 1), 0);
    for (BlockNode* n : Node_Vector) {
        const double x = n->Coord()[0];
        const bool set = x >= 10.0 && x <= 60.0;  // x 60 is shared with group 2, x 10 with the model-0 column
        EXPECT_EQ(n->PoreP(), set ? (100.0 - n->Coord()[1]) * Rho * G : Untouched) << x;
    }
}

TEST_F(FluidLevel, SaturationIsWrittenOnlyUnderPoreSeepage) {
    Planar();
    const std::string file = Write("level.txt", "2\n0 10\n100 20\n");
    for (const uint8_t seepage : {0, 1}) {
        Config_PoreSeepage = seepage;
        for (BlockNode* n : Node_Vector) {
            // Each pass starts from new seepage records with a saturation of 0.3, so the second
            // pass does not depend on what the first wrote.
            delete n->PoreData;
            n->PoreData = new NodePoreData;
            n->PoreData->Sat = 0.3;
        }
        ASSERT_EQ(SetFluidLevel(file.c_str(), Rho, G, 1, 2), 0);
        // The node below the level gets 1.01, and only with seepage on; the dry node at y = 20
        // keeps 0.3 in both passes.
        EXPECT_DOUBLE_EQ(At(50, 0)->PoreData->Sat, seepage ? 1.01 : 0.3);
        EXPECT_DOUBLE_EQ(At(50, 20)->PoreData->Sat, 0.3);
    }
    // A node without seepage data is still given its pressure.
    delete At(50, 10)->PoreData;
    At(50, 10)->PoreData = nullptr;
    // Gravity is doubled so that the new pressure, 5 m times 20000, differs from the one left by
    // the earlier passes and proves that this call wrote it.
    ASSERT_EQ(SetFluidLevel(file.c_str(), Rho, 2 * G, 1, 2), 0);
    EXPECT_DOUBLE_EQ(At(50, 10)->PoreP(), 5 * Rho * 2 * G);
}

TEST_F(FluidLevel, SurfaceGridLevelByInverseDistanceWithinItsReach) {
    Solid();
    // Corners (3, 0) 2, (4, 0) 4, (3, 1) 6, (4, 1) 8; the rest of the first line is passed over.
    const std::string grid = Write("g.grd", "QarnGrid 9 9 9\n2 2\n1 1\n3 0 2\n4 0 4\n3 1 6\n4 1 8\n");
    // After the word come the point counts, the spacings and then the points, with x running
    // fastest.
    ASSERT_EQ(SetFluidLevel(grid.c_str(), Rho, G, 1, 2), 0) << Messages();
    EXPECT_NEAR(At(3, 0)->PoreP(), 2 * Rho * G, 1e-6);  // on a grid point: that point's height
    // The surface is at 8 above (4, 1) and the node is at z = 1, which leaves 7 m.
    EXPECT_NEAR(At(4, 1, 1)->PoreP(), 7 * Rho * G, 1e-6);
    // The node is 0.5 from the two points at y = 0 and sqrt(0.5² + 1²) = sqrt(1.25) from the two
    // at y = 1. Each height is weighted by one over its distance.
    const double a = 1 / 0.5, b = 1 / std::sqrt(1.25);
    const double mid = (2 * a + 4 * a + 6 * b + 8 * b) / (2 * a + 2 * b);
    EXPECT_NEAR(At(3.5, 0)->PoreP(), mid * Rho * G, 1e-9);
    // 2.5 spacings before the first column: the edge cell; 3 spacings: not set.
    EXPECT_GT(At(0.5, 0)->PoreP(), 0.0);
    EXPECT_EQ(At(0, 0)->PoreP(), Untouched);
    EXPECT_EQ(At(0, 1, 1)->PoreP(), Untouched);
}

TEST_F(FluidLevel, NoElementsIsDoneWithoutOpeningTheFile) {
    EXPECT_EQ(SetFluidLevel((dir / "none.txt").string().c_str(), Rho, G, 1, 2), 0);
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(FluidLevel, UnusableFilesAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        bool planar;
        const char* content;  // null: no file
        const char* message;  // expected part of the message, empty: none
    };
    const Case cases[] = {
        {"polyline not found", true, nullptr, "Error! Fail to open file \""},
        {"polyline of one point", true, "1\n0 10\n", ""},
        {"polyline without a count", true, "", ""},
        {"polyline shorter than its count", true, "3\n0 10\n100 20\n", "holds 2 of its 3 points"},
        {"polyline with a word", true, "2\n0 10\n100 x\n", "holds 1 of its 2 points"},
        {"grid not found", false, nullptr, "Error! Fail to open file \""},
        {"grid without its word", false, "QarnGrids\n2 2\n1 1\n3 0 2\n4 0 4\n3 1 6\n4 1 8\n",
         "QarnGrid File format error."},
        {"grid of one column", false, "QarnGrid\n1 2\n1 1\n3 0 2\n3 1 6\n", "QarnGrid File format error."},
        {"grid with points missing", false, "QarnGrid\n2 2\n1 1\n3 0 2\n4 0 4\n3 1 6\n",
         "QarnGrid File format error."},
        {"grid with a bad header", false, "QarnGrid\n2 two\n1 1\n", "QarnGrid File format error."},
    };
    for (const Case& c : cases) {
        MeshBuilder model;
        c.planar ? Planar(model) : Solid(model);
        const std::string path = c.content ? Write("bad.txt", c.content) : (dir / "missing.txt").string();
        // A snapshot of the pressures, compared after the call, shows that a bad file is rejected
        // before any node is written.
        const std::vector<double> before = Pressures();
        EXPECT_EQ(SetFluidLevel(path.c_str(), Rho, G, 1, 2), -1) << c.what;
        EXPECT_EQ(Pressures(), before) << c.what;
        const std::string messages = Messages();
        // For a missing file the whole text is compared, path included. Where a part is given,
        // only that part is looked for, and an empty string demands a refusal without any message.
        if (!c.content)
            EXPECT_EQ(messages, "Error! Fail to open file \"" + path + "\".|") << c.what;
        else if (*c.message)
            EXPECT_NE(messages.find(c.message), std::string::npos) << c.what << ": " << messages;
        else
            EXPECT_EQ(messages, "") << c.what;
    }
}

}  // namespace
