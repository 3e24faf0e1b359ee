/*
 * Checks how the model setters choose elements and what a switch between null (code 0) and a model
 * does to the mesh. The selection tests write a code to a row of four cubes and read back which
 * ones carry it. The excavation tests null elements and bring them back, comparing the gravity,
 * volume and element count summed at the nodes before and after. They depend on the order of
 * calls, since each switch starts from the state the last one left. Elements and nodes come from
 * the base fixture, and the tests alter them in place.
 */
#include "kernel/setup/model_assignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "assignment_fixture.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/settings.h"
#include "kernel/setup/block_materials.h"

namespace {

// Four unit cubes along x, groups 1..4, centroids (k + 0.5, 0.5, 0.5), all with model 1.
class ModelSelectionTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        elems = Unit_Row(4);
        for (BlockElement* e : elems) e->Model = 1;
    }
    // Returns row indices, not group numbers: index k stands for the cube in group k + 1, so a
    // result of {1, 2} means groups 2 and 3.
    std::set<int> With_Code(int32_t code) const {
        std::set<int> found;
        for (size_t k = 0; k < elems.size(); ++k)
            if (elems[k]->Model == code) found.insert(static_cast<int>(k));
        return found;
    }
    std::vector<BlockElement*> elems;
};

// One row of the selection table. The assign callback runs after the cubes are put back to model
// 1, so expected holds exactly the indices that this one call must change.
struct SelectionCase {
    std::string name;
    std::function<void()> assign;  // gives code 3 to its selection
    std::set<int> expected;
};

// Runs one setter per case and compares the whole set of changed cubes, so a cube selected by
// mistake fails just as a missed one does.
TEST_F(ModelSelectionTest, EachSetterSelectsItsElements) {
    const double normalX[3] = {1, 0, 0};
    const double onSharedFace[3] = {2, 0.5, 0.5};
    const double insideCube2[3] = {2.5, 0.5, 0.5};
    const double x01[2] = {0, 2}, y01[2] = {0, 1}, z01[2] = {0, 1};
    // The position of the code differs between setters: model_2(2, 3, 3) gives code 3 to groups 2
    // to 3, while model_4 and model_5 take the code first. Box faces count as inside, so x from
    // 1.5 to 2.5 takes both centroids on its ends. Reversed group or box limits select nothing,
    // but reversed radii still work: 3.0 and 2.5 take the centroid at distance 2.5. The axis from
    // z = 0.6 to 1 misses all centroids, which lie at z = 0.5. A plane at x = 2 touches the cubes
    // on both sides of that face.
    const SelectionCase cases[] = {
        {"all", [] { model_1(3); }, {0, 1, 2, 3}},
        {"group range", [] { model_2(2, 3, 3); }, {1, 2}},
        {"reversed group range", [] { model_2(3, 2, 3); }, {}},
        {"one group", [] { model_3(4, 3); }, {3}},
        {"box with centroids on its faces", [] { model_4(3, 1.5, 2.5, 0.5, 0.5, 0.5, 0.5); }, {1, 2}},
        {"box with x0 above x1", [] { model_4(3, 2.5, 1.5, 0, 1, 0, 1); }, {}},
        {"box within 1e-12 of a centroid",
         [] { model_4(3, 2.5 - 1e-12, 2.5 + 1e-12, 0.5 - 1e-12, 0.5 + 1e-12, 0.5 - 1e-12, 0.5 + 1e-12); },
         {2}},
        // Axis along z through (0, 0.5): centroid distances 0.5, 1.5, 2.5, 3.5.
        {"hollow cylinder", [] { model_5(3, 0, 0.5, 0, 0, 0.5, 1, 1.0, 2.0); }, {1}},
        {"cylinder with rad1 above rad2", [] { model_5(3, 0, 0.5, 0, 0, 0.5, 1, 3.0, 2.5); }, {2}},
        {"cylinder axis ends", [] { model_5(3, 0, 0.5, 0.6, 0, 0.5, 1, 0.0, 10.0); }, {}},
        {"plane through a shared face", [&] { model_6(normalX, onSharedFace, 1, 4, 3); }, {1, 2}},
        {"plane through a shared face, group range", [&] { model_6(normalX, onSharedFace, 1, 2, 3); }, {1}},
        {"plane inside one element", [&] { model_6(normalX, insideCube2, 1, 4, 3); }, {2}},
        {"groups and box", [&] { model_by_Group_Coord(3, 2, 4, x01, y01, z01); }, {1}},
    };
    for (const SelectionCase& c : cases) {
        // Without this reset the cubes given code 3 by the previous case would be counted again in
        // the next one.
        for (BlockElement* e : elems) e->Model = 1;
        c.assign();
        EXPECT_EQ(With_Code(3), c.expected) << c.name;
    }
}

// An element with IfUsed at 0 keeps its old code even under model_1, which otherwise takes the
// entire row.
TEST_F(ModelSelectionTest, ElementsThatAreNotLiveAreNeverSelected) {
    elems[1]->IfUsed = 0;
    model_1(5);
    EXPECT_EQ(With_Code(5), (std::set<int>{0, 2, 3}));
    EXPECT_EQ(elems[1]->Model, 1);
}

TEST_F(ModelSelectionTest, TablePolygonSelectsCentroidsInsideIt) {
    // Triangle x / 4 + y / 2.5 < 1: centroids at x = 0.5, 1.5, 2.5 inside; 3.5 lies in the
    // bounding rectangle but outside. A square over the first two cubes.
    const double triangle[] = {0, 0, 0, 4, 0, 0, 0, 2.5, 0};
    // Table points are x, y, z triples. For the triangle, the centroid at x = 2.5 gives 2.5 / 4 +
    // 0.5 / 2.5 = 0.825, which is inside, and the one at x = 3.5 gives 1.075, which is outside.
    const double square[] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0};
    ASSERT_EQ(Creat_Table(1, "wedge", 3, triangle), 0);
    ASSERT_EQ(Creat_Table(2, "Square", 4, square), 0);
    for (int repeat = 0; repeat < 5; ++repeat) {  // whatever the ray slopes
        for (BlockElement* e : elems) e->Model = 1;
        EXPECT_EQ(model_Table("wedge", 3), 0);
        EXPECT_EQ(With_Code(3), (std::set<int>{0, 1, 2}));
    }
    EXPECT_EQ(model_Table("Square", 6), 0);
    EXPECT_EQ(With_Code(6), (std::set<int>{0, 1}));
    EXPECT_TRUE(host.Messages().empty());
}

// Table names are matched with their case, so "square" does not find "Square". The call returns -1
// with one message, and the code 0 it was given reaches no cube.
TEST_F(ModelSelectionTest, UnknownTableNameChangesNothing) {
    const double square[] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0};
    ASSERT_EQ(Creat_Table(1, "Square", 4, square), 0);
    EXPECT_EQ(model_Table("square", 0), -1);
    EXPECT_EQ(Message_Texts(),
              std::vector<std::string>{"Table name error. Couldn't find table with the name \"square\". \n"});
    EXPECT_EQ(With_Code(1), (std::set<int>{0, 1, 2, 3}));
}

// Two cubes on an irregular row so that node shares are not binary fractions, with material
// and gravity whose products round.
class ExcavationTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // Four x positions make three elements in groups 1 to 3. Nodes are numbered four to a
        // plane, so 1 to 4 lie at x = 0, 5 to 8 at x = 1.1 and 13 to 16 at x = 3.9.
        elems = Hex_Row({0.0, 1.1, 2.37, 3.9});
        // The three components differ and none is zero, so a share withdrawn along the wrong axis
        // shows up in the node sums.
        Gravity[0] = 0.3;
        Gravity[1] = -9.81;
        Gravity[2] = 0.7;
        for (BlockElement* e : elems) e->Model = 1;
        prop_2(2345.6789, 3.3e9, 0.27, 1e6, 5e5, 33.3, 7.7, 1, 3);
    }

    // A copy of what the elements have added up at one node, taken by value so that it outlives
    // later switches.
    struct Sums {
        double gravity[3];
        double volume;
        int32_t count;
    };
    // The result follows the order of Node_Vector. Callers look a node up at Id - 1, which needs
    // that order to run by Id from 1.
    std::vector<Sums> Node_Sums() const {
        std::vector<Sums> s;
        for (BlockNode* n : Node_Vector)
            s.push_back({{n->GravityForce()[0], n->GravityForce()[1], n->GravityForce()[2]},
                         n->NodeVolume,
                         n->NeighborElemCount()});
        return s;
    }
    // Compares doubles with == and no tolerance, so a difference in the last bit fails. The size
    // check comes first because the loop indexes both lists by the same i.
    static void Expect_Bitwise_Equal(const std::vector<Sums>& a, const std::vector<Sums>& b,
                                     const char* what) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            for (int j = 0; j < 3; ++j) EXPECT_EQ(a[i].gravity[j], b[i].gravity[j]) << what << " node " << i;
            EXPECT_EQ(a[i].volume, b[i].volume) << what << " node " << i;
            EXPECT_EQ(a[i].count, b[i].count) << what << " node " << i;
        }
    }
    std::vector<BlockElement*> elems;
};

// Nulling the middle element must take one from the count of each of its nodes, and also its
// NodeWeight share of the volume and Gravity * Density * NodeWeight of the force. The comparison
// allows for rounding, unlike the round trips below.
TEST_F(ExcavationTest, ExcavationWithdrawsTheElementShareFromItsNodes) {
    const std::vector<Sums> before = Node_Sums();
    BlockElement* e = elems[1];
    model_3(2, 0);
    EXPECT_EQ(e->Model, 0);
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const BlockNode* n = e->Nodes[i];
        const size_t k = static_cast<size_t>(n->Id - 1);
        EXPECT_EQ(n->NeighborElemCount(), before[k].count - 1);
        EXPECT_NEAR(n->NodeVolume, before[k].volume - e->NodeWeight[i], 1e-12);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(n->GravityForce()[j],
                        before[k].gravity[j] - Gravity[j] * e->Density * e->NodeWeight[i],
                        1e-9 * std::fabs(before[k].gravity[1]));
    }
    // The first cube's own nodes are untouched.
    for (int id : {1, 2, 3, 4}) {
        const BlockNode* n = mesh->node(id);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(n->GravityForce()[j], before[id - 1].gravity[j]);
    }
}

// Excavating and reactivating must return the very same bits, because a rounding error left by
// each cycle would otherwise pile up in the node sums.
TEST_F(ExcavationTest, ReactivationGivesBackTheNodeSumsExactly) {
    // Densities chosen so that plain subtraction and addition would not always round back.
    for (double density : {2345.6789, 1000.1, 2718.2818, 1234.5678, 3141.5926, 2650.0001}) {
        for (BlockElement* e : elems) e->Model = 1;
        prop_2(density, 3.3e9, 0.27, 1e6, 5e5, 33.3, 7.7, 1, 3);
        const std::vector<Sums> start = Node_Sums();
        model_3(2, 0);
        // The element comes back with code 4 instead of 1; the restored sums must not depend on
        // which model it returns to.
        model_3(2, 4);
        Expect_Bitwise_Equal(Node_Sums(), start, "single");
        // Nested excavations unwind in reverse order.
        model_3(1, 0);
        model_3(2, 0);
        model_3(3, 0);
        // Neighbours share nodes, so the last element removed has to come back first for each node
        // to step back through the same values.
        model_3(3, 1);
        model_3(2, 1);
        model_3(1, 1);
        Expect_Bitwise_Equal(Node_Sums(), start, "nested");
    }
}

// Node sums move only when an element crosses between null and a model. Nulling a null element
// must not withdraw its share twice, and going from model 1 to 3 must not add it again.
TEST_F(ExcavationTest, RepeatedSwitchesChangeNothingMore) {
    model_3(2, 0);
    const std::vector<Sums> once = Node_Sums();
    model_3(2, 0);
    Expect_Bitwise_Equal(Node_Sums(), once, "nulled twice");
    model_3(2, 1);
    const std::vector<Sums> active = Node_Sums();
    model_3(2, 3);  // model to model: only the code
    Expect_Bitwise_Equal(Node_Sums(), active, "model to model");
    EXPECT_EQ(elems[1]->Model, 3);
}

// Group 1 goes from model 1 to 3 without passing through null, so its history has to survive; only
// a switch to code 0 clears it.
TEST_F(ExcavationTest, ChangingBetweenModelsKeepsStressAndFailureState) {
    BlockElement* e = elems[0];
    e->Stress[0] = -5.0;
    e->State = 2;
    e->FailIter = 17;
    model_3(1, 3);
    EXPECT_EQ(e->Stress[0], -5.0);
    EXPECT_EQ(e->State, 2);
    EXPECT_EQ(e->FailIter, 17);
}

// Velocities are zeroed at all nodes of the excavated element, but an applied force is dropped
// only once no live element is left at the node.
TEST_F(ExcavationTest, ExcavationClearsHistoryAndVelocitiesAndLoadsOfFreedNodes) {
    BlockElement* first = elems[0];
    BlockElement* second = elems[1];
    for (BlockElement* e : {first, second}) {
        e->Stress[1] = -3.0;
        e->Strain[2] = 1e-4;
        e->PlasticStrain[3] = 2e-5;
        e->SubCells[0].Stress[0] = 7.0;
        e->State = 8;
        e->FailIter = 12;
    }
    BlockNode* shared = mesh->node(5);  // x = 1.1: on cubes 1 and 2
    BlockNode* own = mesh->node(1);     // x = 0: cube 1 only
    for (BlockNode* n : {shared, own}) {
        n->Velocity()[0] = 1.0;
        n->AppliedForce()[1] = -100.0;
    }
    // Node 5 still belongs to cube 2 after this call, so its load of -100 stays while node 1 loses
    // its own.
    model_3(1, 0);
    EXPECT_EQ(first->State, 0);
    EXPECT_EQ(first->FailIter, -1);
    EXPECT_EQ(first->Stress[1], 0.0);
    EXPECT_EQ(first->Strain[2], 0.0);
    EXPECT_EQ(first->PlasticStrain[3], 0.0);
    EXPECT_EQ(first->SubCells[0].Stress[0], 0.0);
    EXPECT_EQ(shared->Velocity()[0], 0.0);
    EXPECT_EQ(own->Velocity()[0], 0.0);
    EXPECT_EQ(shared->AppliedForce()[1], -100.0);
    EXPECT_EQ(own->AppliedForce()[1], 0.0);
    EXPECT_EQ(second->Stress[1], -3.0);  // the neighbour keeps its own
    // Cube 2 was the last live element at node 5, so the load goes now.
    model_3(2, 0);
    EXPECT_EQ(shared->AppliedForce()[1], 0.0);
}

TEST_F(ExcavationTest, WithPoreSeepageAnExcavatedElementDrainsItsNodes) {
    Config_PoreSeepage = 1;
    for (BlockNode* n : Node_Vector) {
        n->PoreData = new NodePoreData();
        n->PoreP() = 5e4;
    }
    BlockElement* e = elems[0];
    model_3(1, 0);
    // The excavated face is held at zero pressure. This includes the four nodes shared with cube
    // 2, which is still active.
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        EXPECT_EQ(e->Nodes[i]->PoreData->IfFixPP, 1);
        EXPECT_EQ(e->Nodes[i]->PoreData->FixedPP, 0.0);
        EXPECT_EQ(e->Nodes[i]->PoreP(), 0.0);
    }
    EXPECT_EQ(mesh->node(16)->PoreP(), 5e4);  // far end of the row
    model_3(1, 1);
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        EXPECT_EQ(e->Nodes[i]->PoreData->IfFixPP, 0);
        EXPECT_EQ(e->Nodes[i]->PoreP(), 0.0);  // released, not restored
    }
}

// Exact restoring holds only while the density is unchanged. When it was altered in the null
// state, the share added back must come from the new value of 1000.
TEST_F(ExcavationTest, ReactivationAfterADensityChangeAddsTheNewWeight) {
    BlockElement* e = elems[2];
    model_3(3, 0);
    e->Density = 1000.0;
    // Read while cube 3 is null, so the expected sum is this value plus the whole new share.
    const double before = mesh->node(16)->GravityForce()[1];  // node (3.9, 1, 1) of cube 3 only
    model_3(3, 1);
    int32_t local = -1;
    for (int32_t i = 0; i < e->TotalVertex; ++i)
        if (e->Nodes[i] == mesh->node(16)) local = i;
    // Stops the test if node 16 is not on the element, since local would still be -1 and is used
    // as an index next.
    ASSERT_GE(local, 0);
    EXPECT_NEAR(mesh->node(16)->GravityForce()[1], before + Gravity[1] * 1000.0 * e->NodeWeight[local], 1e-9);
}

}  // namespace
