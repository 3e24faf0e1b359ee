// Particles in pore-seepage elements (mode 1): a 2 x 2 x 2 block of unit hexahedra filled with a
// regular lattice of spheres of total volume Vp has the nodal porosity 1 - Vp / V at every node
// (within 1 %), its node-volume mean exactly, and the permeability of the pore size; mode 2 is
// refused.
#include "kernel/particles/particle_pore_coupling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "block_mesh.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/setup/mesh_import.h"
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
    Par_PoreSp_Couple_Option = 2;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ball_PoreSeepage_Couple(), -1);
    testing::internal::GetCapturedStderr();
    Stop_Cal = 0;
    Config_PoreSeepage = 0;
    Par_PoreSp_Couple_Option = 0;
}

}  // namespace
