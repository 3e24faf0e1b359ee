// An elastic column of height H = 4 on a fixed base: a fine mesh (cells of 0.5) below z = 2 and
// a coarse one (cells of 1) above it, their nodes not matching, tied by transfer faces. With
// Poisson's ratio 0 every layer is in uniaxial stress rho g (H - z), and the top settles by
// rho g H^2 / (2 E) as the continuum does; the ties' penalty compliance and the load spread
// over non-matching nodes stay within 3 %.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/conditions/gravity.h"
#include "kernel/contacts/transfer_faces.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/setup_fixture.h"

namespace {

// Nodes and hexahedra of an nx x nx x nz box of cells h from height z0, in the ANSYS list rows.
struct BoxText {
    std::string nodes, elems;
    int nodeCount = 0, elemCount = 0;
    void Box(int n, int nz, double h, double z0, int group) {
        const int first = nodeCount + 1;
        auto id = [&](int i, int j, int k) { return first + i + (n + 1) * (j + (n + 1) * k); };
        for (int k = 0; k <= nz; ++k)
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i)
                    nodes += std::to_string(++nodeCount) + " " + std::to_string(i * h) + " " +
                             std::to_string(j * h) + " " + std::to_string(z0 + k * h) + "\n";
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    elems += std::to_string(++elemCount);
                    for (int c :
                         {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k), id(i, j, k + 1),
                          id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)})
                        elems += " " + std::to_string(c);
                    elems += " " + std::to_string(group) + "\n";
                }
    }
};

// The worker count for one test, put back when it ends.
struct ThreadsForTest {
    explicit ThreadsForTest(int n) : saved(omp_get_max_threads()) { omp_set_num_threads(n); }
    ~ThreadsForTest() { omp_set_num_threads(saved); }
    int saved;
};

using TransferColumn = SetupKernel;

TEST_F(TransferColumn, CoarseOnFineSettlesAsTheContinuum) {
    const ThreadsForTest two(2);
    const double rho = 2000, g = 9.81, young = 1e8, H = 4.0;
    BoxText text;
    text.Box(2, 4, 0.5, 0.0, 1);  // fine, 0 <= z <= 2
    text.Box(1, 2, 1.0, 2.0, 2);  // coarse, 2 <= z <= 4
    const std::string mesh = std::to_string(text.nodeCount) + " " + std::to_string(text.elemCount) + "\n" +
                             text.nodes + text.elems;
    ASSERT_EQ(import_grid(2, Write("column.dat", mesh).c_str()), 0);
    prop_2(rho, young, 0.0, 1e10, 1e10, 30, 0, 1, 2);
    Gravity[0] = Gravity[1] = 0.0;
    Gravity[2] = -g;
    Apply_Gravity();

    ASSERT_EQ(API_TRFF_CrtTransFace(1, 2), 0);
    API_TRFF_SetTransMat(2e9, 2e9, 30, 1e10, 1e10, 0, 1, 2);
    int tied = 0;
    for (const TransFace& t : TransFaceSet.Faces) tied += t.TargetElem >= 0;
    ASSERT_GT(tied, 0);

    If_Virtural_Mass = 0;
    Time_Step = 1e-4;
    BlockNode* top = nullptr;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        n->IfFixVel()[0] = n->IfFixVel()[1] = 1;
        if (n->Coord0[2] < 1e-9) n->IfFixVel()[2] = 1;
        n->LocalDamp() = 0.8;
        if (n->Coord0[2] > H - 1e-9) top = n;
    }
    ASSERT_NE(top, nullptr);
    int k = 0;
    do {
        Cal_Block_Force();
        TRFF_CalculateAllKernel(TransFaceSet);
        Cal_Node_Movement();
        ++Iter_Now;
    } while (++k < 100 || (Solid_Unbal_Ratio > 1e-8 && k < 200000));
    ASSERT_LT(Solid_Unbal_Ratio, 1e-6) << "cycles " << k;
    const double expected = rho * g * H * H / (2.0 * young);
    EXPECT_NEAR(-top->Displace()[2], expected, 0.03 * expected) << "cycles " << k;
}

}  // namespace
