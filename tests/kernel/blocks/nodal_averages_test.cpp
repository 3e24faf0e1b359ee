// Nodal averages gathered node by node on one thread and on a team, with the per-element inputs
// found by the caller or by the averages themselves, and added element by element when a node
// lies outside Node_Vector: the same values bit for bit, and the averages themselves.
#include "kernel/blocks/nodal_averages.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

namespace {

// Every nodal average field of every node, in Node_Vector order.
std::vector<double> Nodal_Fields() {
    std::vector<double> all;
    for (const BlockNode* n : Node_Vector) {
        all.insert(all.end(), Node_Averages(n).Strain, Node_Averages(n).Strain + 6);
        all.insert(all.end(), Node_Averages(n).Stress, Node_Averages(n).Stress + 6);
        all.insert(all.end(), Node_Averages(n).PlasticStrain, Node_Averages(n).PlasticStrain + 6);
        all.insert(all.end(), Node_Averages(n).DeltStrain, Node_Averages(n).DeltStrain + 6);
        all.insert(all.end(), Node_Averages(n).UserDefNodeValue, Node_Averages(n).UserDefNodeValue + 12);
    }
    return all;
}

bool Same_Bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

std::vector<double> Averages_On(int threads) {
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    Renew_Nodal_Strain_Stress();
    omp_set_num_threads(saved);
    return Nodal_Fields();
}

class NodalAverages : public ::testing::Test {
protected:
    // A box of 12 x 10 x 6 hexahedra (above the serial threshold) with distinct element values,
    // mixed models, one element without a model and one unused element.
    void SetUp() override {
        mesh.Hex_Box(12, 10, 6);
        mesh.Finish();
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0, 1);
        ASSERT_GT(static_cast<long>(Elem_Vector.size()), Nodal_Average_Parallel_Min);
        int index = 0;
        for (BlockElement* e : Elem_Vector) {
            e->Model = index % 3 == 0 ? 3 : 1;
            for (int k = 0; k < 6; ++k) {
                const double x = 0.37 * index + 1.3 * k;
                e->Strain[k] = std::sin(x) * 1e-4;
                e->Stress[k] = std::cos(x) * 1e6 / 3.0;
                e->PlasticStrain[k] = index % 5 == 0 ? std::sin(2.0 * x) * 1e-5 : 0.0;
                e->DeltStrain[k] = std::cos(3.0 * x) * 1e-7;
                e->UserDefElemValue[k] = index % 7 == 0 ? x : 0.0;
                e->ModelStateMean[k] = index % 11 == 0 ? -x : 0.0;
            }
            ++index;
        }
        Elem_Vector[40]->Model = 0;
        Elem_Vector[41]->IfUsed = 0;
    }

    testmesh::MeshBuilder mesh;
};

TEST_F(NodalAverages, TeamGivesTheOneThreadValuesBitForBit) {
    const std::vector<double> one = Averages_On(1);
    EXPECT_TRUE(Same_Bits(Averages_On(4), one));
    EXPECT_TRUE(Same_Bits(Averages_On(3), one));  // the table is reused
}

TEST_F(NodalAverages, AveragesAreSharesOfTheAttachedElementCount) {
    Averages_On(4);
    for (const BlockNode* n : Node_Vector) {
        double stress[6] = {}, plastic[6] = {}, user[12] = {};
        for (const BlockElement* e : Elem_Vector) {
            if (e->IfUsed != 1 || e->Model == 0) continue;
            if (std::find(e->Nodes, e->Nodes + e->TotalVertex, n) == e->Nodes + e->TotalVertex) continue;
            for (int k = 0; k < 6; ++k) {
                stress[k] += e->Stress[k] / n->NeighborElemCount();
                if (e->Model > 1) plastic[k] += e->PlasticStrain[k] / n->NeighborElemCount();
                user[k] += e->UserDefElemValue[k] / n->NeighborElemCount();
                user[6 + k] += e->ModelStateMean[k] / n->NeighborElemCount();
            }
        }
        for (int k = 0; k < 6; ++k) {
            EXPECT_NEAR(Node_Averages(n).Stress[k], stress[k], 1e-12 * 1e6);
            EXPECT_NEAR(Node_Averages(n).PlasticStrain[k], plastic[k], 1e-12 * 1e-5);
            EXPECT_NEAR(Node_Averages(n).UserDefNodeValue[k], user[k], 1e-12 * 100);
            EXPECT_NEAR(Node_Averages(n).UserDefNodeValue[6 + k], user[6 + k], 1e-12 * 100);
        }
    }
}

TEST_F(NodalAverages, TeamFollowsAReorderedOrChangedMesh) {
    Averages_On(4);
    std::swap(Elem_Vector[3], Elem_Vector[500]);
    EXPECT_TRUE(Same_Bits(Averages_On(4), Averages_On(1)));

    // An element moved onto other nodes: its old nodes lose it, its new ones gain it.
    BlockElement* moved = Elem_Vector[10];
    BlockNode* lost = moved->Nodes[0];
    BlockNode* gained = Elem_Vector[300]->Nodes[6];
    moved->Nodes[0] = gained;
    lost->NeighborElemCount() -= 1;
    gained->NeighborElemCount() += 1;
    EXPECT_TRUE(Same_Bits(Averages_On(4), Averages_On(1)));

    // Elements leaving the vector.
    Elem_Vector.resize(Elem_Vector.size() - 13);
    EXPECT_TRUE(Same_Bits(Averages_On(4), Averages_On(1)));
}

// The per-element inputs as the element force loop finds them.
std::vector<double> Averages_From_Loop_Inputs() {
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(Elem_Vector.size());
    uint8_t* shares = Nodal_Share_Buffer(count);
    uint64_t keySum = 0;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        keySum += Nodal_Element_Key(i, Elem_Vector[i]);
        shares[i] = Nodal_Element_Share(Elem_Vector[i]);
    }
    Renew_Nodal_Strain_Stress_From(keySum, shares);
    return Nodal_Fields();
}

TEST_F(NodalAverages, LoopInputsGiveTheSameValuesAndFollowAChangedMesh) {
    EXPECT_TRUE(Same_Bits(Averages_From_Loop_Inputs(), Averages_On(1)));

    BlockElement* moved = Elem_Vector[25];
    BlockNode* lost = moved->Nodes[2];
    BlockNode* gained = Elem_Vector[400]->Nodes[5];
    moved->Nodes[2] = gained;
    lost->NeighborElemCount() -= 1;
    gained->NeighborElemCount() += 1;
    const std::vector<double> fromLoop = Averages_From_Loop_Inputs();
    EXPECT_TRUE(Same_Bits(fromLoop, Averages_On(2)));

    // A model switched off after the inputs were found: the caller must take the full call.
    Elem_Vector[60]->Model = 0;
    EXPECT_FALSE(Same_Bits(Averages_On(1), fromLoop));
}

TEST_F(NodalAverages, NodeOutsideTheVectorTakesTheElementByElementSums) {
    const std::vector<double> gathered = Averages_On(1);
    BlockNode* outside = Node_Vector.back();
    Node_Vector.pop_back();
    for (double& v : Node_Averages_For_Store(outside).Stress)
        v = 12345.0;  // cleared and summed again by the other path
    // One thread adds in element order, as the gather does: the same bits. A team adds
    // atomically in any order: the same values to rounding.
    const std::vector<double> added = Averages_On(1);
    ASSERT_EQ(added.size() + 36, gathered.size());
    EXPECT_TRUE(std::equal(added.begin(), added.end(), gathered.begin(),
                           [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }));
    EXPECT_NE(Node_Averages(outside).Stress[0], 12345.0);
    const std::vector<double> team = Averages_On(3);
    for (std::size_t k = 0; k < team.size(); ++k)
        EXPECT_NEAR(team[k], added[k], 1e-9 * (1.0 + std::fabs(added[k])));
    Node_Vector.push_back(outside);
}

}  // namespace
