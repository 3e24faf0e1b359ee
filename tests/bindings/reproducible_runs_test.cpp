// Runs are reproducible: a jointed Mohr-Coulomb block solved statically from a script gives the
// same cycle count and the same bits in every node displacement on every run with the same number
// of threads, and agrees with the one-thread run to round-off. The block's two halves are continua
// (elements share nodes) joined by an interface across the middle plane, so that the element pass,
// the contact pass, the damping and the unbalance ratio all sum into shared nodes.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/state.h"

namespace {

// 10 x 10 x 8 unit hexahedra, the upper half group 2 across an interface, sides and base
// fixed by the automatic fixity; weak enough that the lower part yields under gravity.
const std::string kModelScript =
    "kelmor.GenBrick3D(10, 10, 8, 10, 10, 8, 1); kelmor.SetGroupByCoord(2, -1, 11, -1, 11, 4, 9);"
    "kelmor.CrtIFaceByGroup(1, 2); kelmor.UpdateIFaceMesh();"
    "kelmor.SetModel('MC'); kelmor.SetMat(2000, 5e7, 0.25, 1e4, 1e4, 20, 0);"
    "kelmor.SetIModel('brittleMC'); kelmor.SetIMat(1e9, 1e9, 25, 1e4, 1e4);"
    "kelmor.FixVAuto(); dyna.Set('Gravity 0 0 -9.8'); kelmor.ApplyGravity();"
    "dyna.Set('UnBalance_Ratio 1e-4'); dyna.Set('Exit_Iter 20000');";

struct Run_Result {
    long cycles = 0;
    std::vector<double> displace;  // three per node, in Node_Vector order
    long plastic = 0;              // elements that yielded
    long pressed = 0;              // springs in contact with a normal force
};

class ReproducibleRuns : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        savedThreads = engine.ValueOf("dyna.GetValue('Para_Threads_Num')");
    }
    void TearDown() override {
        ASSERT_TRUE(engine.Run("dyna.Set('Para_Threads_Num " + savedThreads + "');"));
    }

    Run_Result Solve(int threads) {
        Run_Result r;
        EXPECT_TRUE(engine.Run("dyna.Clear();" + kModelScript + "dyna.Set('Para_Threads_Num " +
                               std::to_string(threads) + "'); dyna.Solve();"));
        EXPECT_EQ(engine.ValueOf("dyna.GetValue('Para_Threads_Num')"), std::to_string(threads));
        r.cycles = static_cast<long>(Iter_Now);
        for (const BlockNode* n : Node_Vector)
            r.displace.insert(r.displace.end(), n->Displace(), n->Displace() + 3);
        for (const BlockElement* e : Elem_Vector) r.plastic += e->State != 0 || e->FailIter >= 0;
        for (const ContactSpring* s : Spring_Vector) r.pressed += s->InContact == 1 && s->Force[2] != 0.0;
        return r;
    }

    std::string savedThreads;
};

TEST_F(ReproducibleRuns, ThreeSolvesOnFourOrEightThreadsGiveTheSameCyclesAndBits) {
    for (int threads : {4, 8}) {
        const Run_Result first = Solve(threads);
        ASSERT_GT(first.cycles, 50);
        ASSERT_GT(first.plastic, 0) << "the model should yield somewhere";
        ASSERT_GT(first.pressed, 0) << "the interface should carry force";
        for (int run = 2; run <= 3; ++run) {
            const Run_Result again = Solve(threads);
            EXPECT_EQ(again.cycles, first.cycles) << threads << " threads, run " << run;
            ASSERT_EQ(again.displace.size(), first.displace.size());
            long differing = 0;
            for (std::size_t k = 0; k < first.displace.size(); ++k)
                differing +=
                    std::bit_cast<uint64_t>(again.displace[k]) != std::bit_cast<uint64_t>(first.displace[k]);
            EXPECT_EQ(differing, 0) << threads << " threads, run " << run
                                    << ": displacement components differing in some bit";
        }
    }
}

TEST_F(ReproducibleRuns, OneAndFourThreadsAgreeToRoundOff) {
    const Run_Result one = Solve(1);
    const Run_Result four = Solve(4);
    ASSERT_EQ(one.displace.size(), four.displace.size());
    double largest = 0.0, worst = 0.0;
    for (std::size_t k = 0; k < one.displace.size(); ++k) {
        largest = std::max(largest, std::fabs(one.displace[k]));
        worst = std::max(worst, std::fabs(one.displace[k] - four.displace[k]));
    }
    ASSERT_GT(largest, 0.0);
    // Sums in another order differ in the last bits; a static solve damps them to well below
    // the displacements, which its stopping ratio of 1e-4 leaves uncertain by about that much.
    EXPECT_LT(worst, 1e-3 * largest);
    EXPECT_NEAR(static_cast<double>(four.cycles), static_cast<double>(one.cycles), 0.05 * one.cycles + 5);
}

}  // namespace
