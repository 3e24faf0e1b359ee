// Nodal averages formed at the first read after the element pass: the values the pass would have
// formed at its end, bit for bit on one thread and on a team, whatever changes the elements before
// the read; stored node values stay until the next pass; a run that reads none forms none and
// holds no storage for them.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/conditions/initial_conditions.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/model_assignment.h"
#include "kernel/solver/model_values.h"
#include "kernel/solver/solve_drivers.h"
#include "physics/block_mesh.h"

namespace {

class LazyAverages : public ::testing::Test {
protected:
    void TearDown() override {
        Nodal_Averages_Eager_For_Test(false);
        mesh.reset();
        ResetSettingsToLoad();
        omp_set_num_threads(saved);
    }

    // A box of nx x ny x nz hexahedra, a third of them Mohr-Coulomb and weak enough to yield,
    // under a smooth displacement-increment field, made afresh.
    void Build(int nx, int ny, int nz) {
        mesh.reset();
        ResetSettingsToLoad();
        Solid_Cal_Mode = 1;
        If_Virtural_Mass = 0;
        Time_Step = 1e-5;
        Stop_Cal = 0;
        Iter_Now = 0;
        mesh = physmesh::Box(nx, ny, nz, 1.0);
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0, Model_Linear);
        for (std::size_t i = 0; i < Elem_Vector.size(); i += 3) {
            BlockElement* e = Elem_Vector[i];
            e->Model = Model_MC;
            e->Cohesion = e->MatCold().Cohesion0 = 3e4;
            e->FrictionAngle = e->MatCold().FrictionAngle0 = 30;
            e->Tension = e->MatCold().Tension0 = 2e4;
        }
        for (BlockNode* n : Node_Vector) {
            const double* x = n->Coord();
            n->DeltDisp()[0] = 2e-4 * std::sin(0.7 * x[1] + 0.3 * x[2]);
            n->DeltDisp()[1] = 1e-4 * std::cos(0.5 * x[0]);
            n->DeltDisp()[2] = -1.5e-4 * std::sin(0.4 * x[0] + 0.6 * x[1]);
        }
        Total_Block_Num = static_cast<int32_t>(Elem_Vector.size());
    }

    // Every average of every node, in Node_Vector order, read through the accessor.
    static std::vector<double> Read_All() {
        std::vector<double> all;
        for (const BlockNode* n : Node_Vector) {
            const double* v = reinterpret_cast<const double*>(&Node_Averages(n));
            all.insert(all.end(), v, v + sizeof(NodeAverages) / sizeof(double));
        }
        return all;
    }

    // Three full cycles on `threads`, the change, then every average: formed at the end of the
    // element pass (eager) or at the first read.
    std::vector<double> Run(int nx, int ny, int nz, int threads, bool eager,
                            const std::function<void()>& change = {}) {
        Build(nx, ny, nz);
        omp_set_num_threads(threads);
        Nodal_Averages_Eager_For_Test(eager);
        for (int c = 0; c < 3; ++c) Dyna_Solver();
        if (change) change();
        std::vector<double> all = Read_All();
        Nodal_Averages_Eager_For_Test(false);
        return all;
    }

    static bool Same_Bits(const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
    }

    std::unique_ptr<testmesh::MeshBuilder> mesh;
    int saved = omp_get_max_threads();
};

// Above and below the size from which the nodes gather their sums on the team.
TEST_F(LazyAverages, ReadAfterTheCycleGivesTheEagerValuesOnOneThreadAndATeam) {
    for (const int nx : {12, 3}) {
        SCOPED_TRACE(nx);
        const std::vector<double> eager = Run(nx, 8, 6, 1, true);
        double largest = 0.0;
        bool plastic = false;
        for (std::size_t i = 0; i < eager.size(); ++i) {
            largest = std::max(largest, std::fabs(eager[i]));
            plastic = plastic || (i % 36 >= 18 && i % 36 < 24 && eager[i] != 0.0);
        }
        ASSERT_GT(largest, 0.0);
        EXPECT_TRUE(plastic);  // the plastic group is averaged too
        EXPECT_TRUE(Same_Bits(Run(nx, 8, 6, 1, false), eager));
        EXPECT_TRUE(Same_Bits(Run(nx, 8, 6, 4, false), eager));
        EXPECT_TRUE(Same_Bits(Run(nx, 8, 6, 3, true), eager));
    }
}

// What changes the elements between the pass and the first read: the nodes show the end of the
// pass. The last column says whether a forming after the change differs (that the case tests).
TEST_F(LazyAverages, ChangesAfterThePassDoNotReachTheNodesBeforeTheNextPass) {
    const std::function<void()> changes[] = {
        [] { SetElementValue(7, "Stress", 3, 5e7); },
        [] { SetElementValue(7, "PlasticStrain", 1, 0.25); },
        [] { SetElementValue(9, "IfUsed", 1, 0.0); },
        [] { Initial_Block_State(); },
    };
    for (const auto& change : changes) {
        const std::vector<double> eager = Run(12, 8, 6, 1, true, change);
        EXPECT_TRUE(Same_Bits(Run(12, 8, 6, 1, false, change), eager));
        EXPECT_TRUE(Same_Bits(Run(12, 8, 6, 4, false, change), eager));
        Renew_Nodal_Strain_Stress();
        EXPECT_FALSE(Same_Bits(Read_All(), eager));
    }
}

// A model given to or taken from an element changes the nodes' shares: a read before the next
// pass follows the model as it is now, the averages formed anew, eager or lazy, on a team too.
TEST_F(LazyAverages, AModelChangeReachesTheNodesAtOnce) {
    const auto change = [] { Set_Element_Model(Elem_Vector[11], 0); };
    const std::vector<double> eager = Run(12, 8, 6, 1, true, change);
    Renew_Nodal_Strain_Stress();
    EXPECT_TRUE(Same_Bits(Read_All(), eager));
    EXPECT_TRUE(Same_Bits(Run(12, 8, 6, 1, false, change), eager));
    EXPECT_TRUE(Same_Bits(Run(12, 8, 6, 4, false, change), eager));
    EXPECT_FALSE(Same_Bits(Run(12, 8, 6, 1, true), eager));  // the change is seen
}

TEST_F(LazyAverages, AStoredNodeValueStaysUntilTheNextPass) {
    Build(12, 8, 6);
    Dyna_Solver();
    ASSERT_EQ(SetNodeValue(20, "Stress", 2, 7.5), 0);
    ASSERT_EQ(SetNodeValue(20, "UserDefNodeValue", 1, -2.0), 0);
    double v = 0.0;
    for (int read = 0; read < 2; ++read) {
        ASSERT_EQ(GetNodeValue(20, "Stress", 2, &v), 0);
        EXPECT_EQ(v, 7.5);
        ASSERT_EQ(GetNodeValue(20, "UserDefNodeValue", 1, &v), 0);
        EXPECT_EQ(v, -2.0);
    }
    SetElementValue(1, "Stress", 1, 1e6);  // settles nothing: nothing is pending
    ASSERT_EQ(GetNodeValue(20, "Stress", 2, &v), 0);
    EXPECT_EQ(v, 7.5);
    Dyna_Solver();
    ASSERT_EQ(GetNodeValue(20, "Stress", 2, &v), 0);
    EXPECT_NE(v, 7.5);
    ASSERT_EQ(GetNodeValue(20, "UserDefNodeValue", 1, &v), 0);
    EXPECT_EQ(v, 0.0);
}

TEST_F(LazyAverages, ARunThatReadsNoneFormsNoneAndHoldsNoStore) {
    Build(12, 8, 6);
    const uint64_t before = Nodal_Average_Formations();
    const std::size_t held = Nodal_Average_Store_Bytes();  // zero unless records of elsewhere live
    for (int c = 0; c < 5; ++c) Dyna_Solver();
    EXPECT_EQ(Nodal_Average_Formations(), before);
    EXPECT_EQ(Nodal_Average_Store_Bytes(), held);
    EXPECT_TRUE(Nodal_Averages_Pending());

    // Reads form once per pass, on the first read.
    double v = 0.0;
    GetNodeValue(5, "Stress", 1, &v);
    GetNodeValue(6, "MisesStress", 0, &v);
    EXPECT_EQ(Nodal_Average_Formations(), before + 1);
    EXPECT_GE(Nodal_Average_Store_Bytes(), Node_Vector.size() * sizeof(NodeAverages));
    Dyna_Solver();
    Dyna_Solver();
    GetNodeValue(5, "Stress", 1, &v);
    GetNodeValue(5, "Strain", 1, &v);
    EXPECT_EQ(Nodal_Average_Formations(), before + 2);
}

// Reads of single nodes while the averages are pending gather them as a formation would, bit for
// bit, without forming the store; a change of the elements after them ends the gathering reads.
TEST_F(LazyAverages, NodeReadsGiveTheFormedValuesWithoutFormingTheStore) {
    for (const int threads : {1, 4}) {
        for (const int nx : {12, 3}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << nx);
            const std::vector<double> eager = Run(nx, 8, 6, threads, true);
            Build(nx, 8, 6);
            omp_set_num_threads(threads);
            for (int c = 0; c < 3; ++c) Dyna_Solver();
            const bool gathers = Elem_Vector.size() > static_cast<std::size_t>(Nodal_Average_Parallel_Min);
            const uint64_t before = Nodal_Average_Formations();
            const std::size_t held = Nodal_Average_Store_Bytes();
            std::vector<double> read;
            for (int pass = 0; pass < 2; ++pass) {  // a second preparation in the same pass changes nothing
                Prepare_Node_Average_Reads();
                read.clear();
                for (const BlockNode* n : Node_Vector) {
                    NodeAverages a;
                    Read_Node_Averages(n, a);
                    const double* v = reinterpret_cast<const double*>(&a);
                    read.insert(read.end(), v, v + sizeof(NodeAverages) / sizeof(double));
                }
                EXPECT_TRUE(Same_Bits(read, eager));
            }
            EXPECT_EQ(Nodal_Average_Formations(), before + (gathers ? 0 : 1));
            if (gathers) {
                EXPECT_EQ(Nodal_Average_Store_Bytes(), held);
                EXPECT_TRUE(Nodal_Averages_Pending());
            }
            // The store formed later holds the same values; a change then reads through the store.
            EXPECT_TRUE(Same_Bits(Read_All(), eager));
            ASSERT_EQ(SetElementValue(7, "Stress", 3, 5e7), 0);
            Renew_Nodal_Strain_Stress();
            Prepare_Node_Average_Reads();
            NodeAverages a;
            Read_Node_Averages(Elem_Vector[6]->Nodes[0], a);
            EXPECT_EQ(std::memcmp(&a, &Node_Averages(Elem_Vector[6]->Nodes[0]), sizeof a), 0);
        }
    }
}

// Every record holds a slot; new nodes read zeros, and the store goes with the last node.
TEST_F(LazyAverages, NodesComeAndGoWithTheirSlots) {
    mesh.reset();
    const std::size_t elsewhere = Node_Average_Slots_Live();  // records no list holds
    Build(3, 3, 3);
    EXPECT_EQ(Node_Average_Slots_Live(), elsewhere + Node_Vector.size());
    Dyna_Solver();
    Renew_Nodal_Strain_Stress();
    BlockNode* extra = BlockNode_New();
    EXPECT_EQ(Node_Average_Slots_Live(), elsewhere + Node_Vector.size() + 1);
    for (double v : Node_Averages(extra).Stress) EXPECT_EQ(v, 0.0);
    Node_Averages_For_Store(extra).Stress[0] = 3.0;
    BlockNode_Delete(extra);
    BlockNode* again = BlockNode_New();  // the slot taken again reads zero
    EXPECT_EQ(Node_Averages(again).Stress[0], 0.0);
    BlockNode_Delete(again);
    mesh.reset();
    EXPECT_EQ(Node_Average_Slots_Live(), elsewhere);
    if (elsewhere == 0) {
        EXPECT_EQ(Nodal_Average_Store_Bytes(), 0u);
    }
}

// A node that elements use but Node_Vector lacks is cleared before each forming, not added to.
TEST_F(LazyAverages, ANodeOutsideTheNodeVectorDoesNotAddUpFormingByForming) {
    Build(3, 3, 3);
    Dyna_Solver();
    BlockNode* outside = Node_Vector[21];
    ASSERT_GT(outside->NeighborElemCount(), 1);
    Renew_Nodal_Strain_Stress();
    const NodeAverages once = Node_Averages(outside);
    ASSERT_NE(once.Stress[0], 0.0);
    Node_Vector.erase(Node_Vector.begin() + 21);
    for (int forming = 0; forming < 2; ++forming) {
        Renew_Nodal_Strain_Stress();
        EXPECT_EQ(std::memcmp(&Node_Averages(outside), &once, sizeof once), 0);
    }
}

}  // namespace
