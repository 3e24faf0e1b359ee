// A water table from a polyline (planar model) and from a surface grid (solid model) against
// hydrostatics: below the level the pore pressure is rho g depth, so it grows by rho g per unit
// of depth; above the level the nodes keep their pressure. Read back through the node values.
#include "kernel/conditions/fluid_level.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/conditions/condition_mesh.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/solver/model_values.h"

namespace {

using testmesh::MeshBuilder;

constexpr double Rho = 1000.0, G = 9.81;

class HydrostaticLevel : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        file = std::filesystem::temp_directory_path() /
               ("tovrix_level_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        std::filesystem::remove(file);
        Kelmor_ResetToLoadState();
    }
    void Write(const std::string& text) { std::ofstream(file) << text; }
    // The pore pressure as the value service gives it.
    static double Pore_Pressure(const BlockNode* n) {
        double p = 0.0;
        EXPECT_EQ(GetNodeValue(n->Id, "PoreP", 1, &p), 0);
        return p;
    }

    MeshBuilder mesh;
    std::filesystem::path file;
};

TEST_F(HydrostaticLevel, SlopedPolylineOverAPlaneColumn) {
    // 4 x 10 cells of 0.5 m: x 0 to 2, y 0 to 5; the level rises from 3 m at x 0 to 4 m at x 2.
    testmesh::Quad_Grid(mesh, 4, 10, 0.5);
    testmesh::Finish_Elastic(mesh);
    for (BlockElement* e : Elem_Vector) e->Group = 1;
    const double before = 123.0;
    for (BlockNode* n : Node_Vector) n->PoreP() = before;
    Write("2\n0 3\n2 4\n");
    ASSERT_EQ(SetFluidLevel(file.string().c_str(), Rho, G, 1, 1), 0);
    int below = 0;
    for (const BlockNode* n : Node_Vector) {
        const double x = n->Coord()[0], y = n->Coord()[1];
        const double level = 3.0 + 0.5 * x;
        const double depth = level - y;
        if (depth > 1e-9) {
            ++below;
            EXPECT_NEAR(Pore_Pressure(n), Rho * G * depth, 1e-9 * Rho * G) << x << ", " << y;
        } else {
            EXPECT_EQ(Pore_Pressure(n), before) << x << ", " << y;
        }
    }
    // Per column x 0, 0.5, 1, 1.5, 2: the nodes up to y 2.5, 3, 3, 3.5, 3.5 (at x 1 the node at
    // y 3.5 stands on the level and keeps its value).
    EXPECT_EQ(below, 6 + 7 + 7 + 8 + 8);
    // The gradient: one cell down adds rho g h.
    for (const BlockNode* n : Node_Vector)
        for (const BlockNode* m : Node_Vector)
            if (m->Coord()[0] == n->Coord()[0] && m->Coord()[1] == n->Coord()[1] - 0.5 &&
                n->Coord()[1] < 3.0) {
                EXPECT_NEAR(Pore_Pressure(m) - Pore_Pressure(n), Rho * G * 0.5, 1e-9 * Rho * G);
            }
}

TEST_F(HydrostaticLevel, FlatSurfaceGridOverASolidColumn) {
    // 2 x 2 x 6 cells of 0.5 m: z 0 to 3; a level at 2.2 m over the whole plan.
    testmesh::Hex_Grid(mesh, 2, 2, 6, 0.5, 0.5, 0.5);
    testmesh::Finish_Elastic(mesh);
    for (BlockElement* e : Elem_Vector) e->Group = 1;
    Write("QarnGrid\n2\t2\t1.0\t1.0\n0 0 2.2\n1 0 2.2\n0 1 2.2\n1 1 2.2\n");
    ASSERT_EQ(SetFluidLevel(file.string().c_str(), Rho, G, 1, 1), 0);
    for (const BlockNode* n : Node_Vector) {
        const double z = n->Coord()[2];
        EXPECT_NEAR(Pore_Pressure(n), z < 2.2 ? Rho * G * (2.2 - z) : 0.0, 1e-9 * Rho * G) << z;
    }
}

}  // namespace
