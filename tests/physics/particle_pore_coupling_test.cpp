// Particles in pore-seepage elements (mode 1): a 2 x 2 x 2 block of unit hexahedra filled with a
// regular lattice of spheres of total volume Vp has the nodal porosity 1 - Vp / V at every node
// (within 1 %), its node-volume mean exactly, and the permeability of the pore size. Mode 2 (a
// sphere on every node of a 3 x 3 x 3 block of unit cubes under a uniform pore pressure p):
// every interior particle feels no net force (to 1e-9 p A), a block corner's particle the push
// p A (pi/2) / (4 pi) of one cube corner along the outward diagonal, an edge midpoint's two
// corners and a face's four (a square's corner a quarter of p 2R for discs); a cube corner's
// solid angle is pi/2 to 1e-12; the porosity is 1 - Vp / (node volume); mismatched counts and
// tetrahedra are refused.
#include "kernel/particles/particle_pore_coupling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "block_mesh.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/solver/solve_drivers.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

TEST(ParticlePoreCoupling, FilledBlockHasThePorosityOfItsParticles) {
    partfix::Reset();
    auto mesh = physmesh::Box(2, 2, 2, 1.0);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    FindFaceNeighbours();
    Max_Cell_Length = 1.0;
    MapElemToCellByCentroid();
    for (BlockElement* e : Elem_Vector) e->Group = 1;
    for (BlockNode* n : Node_Vector) n->PoreData = new NodePoreData();
    Config_PoreSeepage = 1;
    Par_PoreSp_Couple_Option = 1;
    const double r = 0.05;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 10; ++k) {
                const double c[3] = {0.1 + 0.2 * i, 0.1 + 0.2 * j, 0.1 + 0.2 * k};
                Balls.push_back(Ball_Make(c, r, 2, 1));
            }
    const double Vp = 1000 * 4.0 / 3.0 * Pi * r * r * r, V = 8.0, expected = 1.0 - Vp / V;
    If_First_Cal = 1;
    ASSERT_EQ(Ball_PoreSeepage_Couple(), 0);
    double mean = 0.0;
    for (const BlockNode* n : Node_Vector) {
        EXPECT_NEAR(n->PoreData->Porosity / expected, 1.0, 0.01) << n->Id;
        EXPECT_EQ(n->PoreData->Porosity0, n->PoreData->Porosity);
        mean += n->PoreData->Porosity * n->NodeVolume / V;
        EXPECT_GT(n->PoreData->KCoeff1, 0.0);
        EXPECT_LE(n->PoreData->KCoeff1, Par_PoreSp_Couple_Par[2]);
    }
    EXPECT_NEAR(mean, expected, 1e-12);
    // A later call keeps the first porosity as the reference; no fluid moves, so no drag.
    If_First_Cal = 0;
    ASSERT_EQ(Ball_PoreSeepage_Couple(), 0);
    EXPECT_EQ(Balls[0].InternalForce[0], 0.0);
    Config_PoreSeepage = 0;
    Par_PoreSp_Couple_Option = 0;
}

TEST(ParticlePoreCoupling, CubeCornerSolidAngleIsAnOctant) {
    EXPECT_NEAR(Corner_Solid_Angle(Pi / 2, Pi / 2, Pi / 2), Pi / 2, 1e-12);
    // A regular tetrahedron's corner: acos(23/27).
    const double a = Pi / 3;
    EXPECT_NEAR(Corner_Solid_Angle(a, a, a), std::acos(23.0 / 27.0), 1e-12);
}

class PoreByNode : public ::testing::Test {
protected:
    void Build(bool tets) {
        partfix::Reset();
        mesh_ = physmesh::Box(3, 3, 3, 1.0, tets);
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
        for (BlockElement* e : Elem_Vector) e->Group = 1;
        for (BlockNode* n : Node_Vector) {
            n->PoreData = new NodePoreData();
            n->PoreP() = P;
            Balls.push_back(Ball_Make(n->Coord(), R, 2, 1));
        }
        Config_PoreSeepage = 1;
        Par_PoreSp_Couple_Option = 2;
    }
    void TearDown() override {
        Config_PoreSeepage = 0;
        Par_PoreSp_Couple_Option = 0;
        Stop_Cal = 0;
        mesh_.reset();
        partfix::Reset();
    }
    static constexpr double P = 1e5, R = 0.3;
    std::unique_ptr<testmesh::MeshBuilder> mesh_;
};

TEST_F(PoreByNode, UniformPressureBalancesInsideAndPushesOutAtTheSurface) {
    Build(false);
    If_First_Cal = 1;
    ASSERT_EQ(PoreCouple_By_Node(), 0);
    for (const Ball& b : Balls) EXPECT_EQ(b.InternalForce[0], 0.0);  // the first call pushes nothing
    for (const BlockNode* n : Node_Vector) {
        const double vp = 4.0 / 3.0 * Pi * R * R * R;
        EXPECT_NEAR(n->PoreData->Porosity, std::max(1.0 - vp / n->NodeVolume, 1e-6), 1e-12);
        EXPECT_EQ(n->PoreData->Porosity0, n->PoreData->Porosity);
    }
    If_First_Cal = 0;
    ASSERT_EQ(PoreCouple_By_Node(), 0);
    const double A = Pi * R * R, corner = P * A / 8.0;  // (pi / 2) / (4 pi) of p A per cube corner
    int interior = 0;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const double* x = Node_Vector[i]->Coord();
        double expected[3];
        int inside = 0;
        for (int a = 0; a < 3; ++a) {
            // Net push along an axis: the cube corners on the outer side of the node, each
            // 1/sqrt(3) of its push; none where the node has cubes on both sides.
            const bool low = x[a]<1e-9, high = x[a]> 3.0 - 1e-9;
            int cubes = 1;
            for (int c = 0; c < 3; ++c)
                if (c != a) cubes *= (x[c] < 1e-9 || x[c] > 3.0 - 1e-9) ? 1 : 2;
            expected[a] = low    ? -cubes * corner / std::sqrt(3.0)
                          : high ? cubes * corner / std::sqrt(3.0)
                                 : 0.0;
            inside += !low && !high;
        }
        if (inside == 3) ++interior;
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(-Balls[i].InternalForce[a], expected[a], 1e-9 * P * A) << i << " axis " << a;
    }
    EXPECT_EQ(interior, 8);
    // The nodes follow their particles.
    Balls[5].Centroid[0] += 0.01;
    ASSERT_EQ(PoreCouple_By_Node(), 0);
    EXPECT_EQ(Node_Vector[5]->Coord()[0], Balls[5].Centroid[0]);
}

// The planar rule: 2 x 2 unit squares with a disc on each node; a corner of a square holds a
// quarter of the full angle, so the block corner's disc is pushed by p (2R) / 4 along the
// outward diagonal and the middle disc not at all.
TEST_F(PoreByNode, SquareCornersPushByTheirAngle) {
    partfix::Reset();
    mesh_ = std::make_unique<testmesh::MeshBuilder>();
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) mesh_->Node(i, j);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int a = 1 + i + 3 * j;
            mesh_->Element(ElemType_Quad, {a, a + 1, a + 4, a + 3});
        }
    mesh_->Finish();
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    for (BlockNode* n : Node_Vector) {
        n->PoreData = new NodePoreData();
        n->PoreP() = P;
        Balls.push_back(Ball_Make(n->Coord(), R, 1, 1));
    }
    Config_PoreSeepage = 1;
    Par_PoreSp_Couple_Option = 2;
    If_First_Cal = 0;
    ASSERT_EQ(PoreCouple_By_Node(), 0);
    const double A = 2 * R, corner = P * A / 4;
    for (int a = 0; a < 2; ++a) {
        EXPECT_NEAR(Balls[4].InternalForce[a], 0.0, 1e-9 * P * A);
        EXPECT_NEAR(-Balls[0].InternalForce[a], -corner / std::sqrt(2.0), 1e-9 * P * A);
        EXPECT_NEAR(-Balls[8].InternalForce[a], corner / std::sqrt(2.0), 1e-9 * P * A);
    }
    // An edge midpoint: two corners, their sideways pushes cancelling.
    EXPECT_NEAR(-Balls[1].InternalForce[0], 0.0, 1e-9 * P * A);
    EXPECT_NEAR(-Balls[1].InternalForce[1], -2 * corner / std::sqrt(2.0), 1e-9 * P * A);
}

TEST_F(PoreByNode, MismatchedCountsAndTetrahedraAreRefused) {
    Build(false);
    Balls.pop_back();
    testing::internal::CaptureStderr();
    EXPECT_EQ(PoreCouple_By_Node(), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("same coordinates"), std::string::npos);
    EXPECT_EQ(Stop_Cal, 1);
    mesh_.reset();
    // Tetrahedra: the run preparation refuses the solve and stays before the first solve.
    Build(true);
    partfix::Material(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
    Mechanic_Cal = 0;  // the seepage mesh carries no mechanics
    If_First_Cal = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dyna_BeforeCal_Kernel(), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("hexahedron"), std::string::npos) << said;
    EXPECT_EQ(If_First_Cal, 1);
    for (const Ball& b : Balls) EXPECT_EQ(b.InternalForce[0], 0.0);
}

}  // namespace
