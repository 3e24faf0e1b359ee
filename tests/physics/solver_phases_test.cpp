// A block resting on a fixed block across a joint, settling under gravity: the calculation
// stepped phase by phase (element forces, boundaries, contacts, damping, node motion) moves
// every node exactly as the whole cycle does, bit for bit on one thread.
#include <gtest/gtest.h>
#include <omp.h>

#include <vector>

#include "kernel/conditions/gravity.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/core/clear_all.h"
#include "kernel/solver/solve_drivers.h"

namespace {

class SolverPhases : public JointModel {
protected:
    // The stacked pair under gravity with the lower block fixed, after `cycles` steps of
    // `advance`; the node displacements in list order.
    std::vector<double> Settle(int cycles, void (*advance)()) {
        delete_all_dynamic_memory();
        Iter_Now = 0;
        Time_Now = 0.0;
        Stacked_Pair(2, JointMaterial{1e10, 1e10, 30.0, 1e5, 1e5});
        Fix(Group_Nodes(1));
        Gravity[2] = -9.8;
        Apply_Gravity();
        for (int i = 0; i < cycles; ++i) advance();
        std::vector<double> disp;
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            disp.insert(disp.end(), n->Displace(), n->Displace() + 3);
        return disp;
    }
};

void Whole_Cycle() {
    Dyna_Solver();
}

// The script's own cycle: each phase once, then the clock as the driver advances it.
void Phase_By_Phase() {
    double ratio = 0.0;
    Stoneva_CalBlockForce();
    Stoneva_CalDynaBound();
    Stoneva_CalShockWaveBound();
    Stoneva_CalSpringBound();
    Stoneva_CalContactForce();
    Stoneva_CalQuietBound();
    Stoneva_CalFreeFieldBound();
    Stoneva_CalRayleighDamp();
    Stoneva_CalNodeMovement(&ratio);
    Iter_Now += 1;
    Time_Now += Time_Step;
}

void One_Pass() {
    double ratio = 0.0;
    Stoneva_Solver(&ratio);
    Iter_Now += 1;
    Time_Now += Time_Step;
}

TEST_F(SolverPhases, SteppingByPhasesMovesNodesAsTheWholeCycle) {
    omp_set_num_threads(1);
    const int cycles = 300;
    const std::vector<double> whole = Settle(cycles, &Whole_Cycle);
    const std::vector<double> phases = Settle(cycles, &Phase_By_Phase);
    const std::vector<double> pass = Settle(cycles, &One_Pass);
    ASSERT_EQ(whole.size(), 48u);  // sixteen nodes: the joint keeps each side its own
    // The upper block has settled onto the joint: its weight 2000 * 9.8 compresses the joint
    // spring and the blocks, so it moved down.
    double lowest = 0.0;
    for (std::size_t i = 2; i < whole.size(); i += 3) lowest = std::min(lowest, whole[i]);
    EXPECT_LT(lowest, 0.0);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(phases[i], whole[i]) << "component " << i;
        EXPECT_EQ(pass[i], whole[i]) << "component " << i;
    }
}

}  // namespace
