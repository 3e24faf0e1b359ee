/*
 * Checks the setters that give elements density, elastic and strength values, and the conversions
 * between Young, Poisson, bulk and shear. Most tests take a row of four unit cubes, write through
 * one or more setters, then read the values back from the elements and from the nodes, where the
 * elements' mass, stiffness and weight are summed. Because nodes are shared, a second write has to
 * replace an element's old share, and elements without a model must be passed over. Selection is
 * tested by writing a density not used before and collecting the elements that carry it.
 */
#include "kernel/setup/block_materials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "assignment_fixture.h"
#include "kernel/core/settings.h"
#include "kernel/setup/model_assignment.h"

namespace {

// Textbook relations of isotropic elasticity: Lame's lambda and mu from E and nu, and
// K = lambda + 2 mu / 3.
struct Moduli {
    double young, poisson;
};

TEST(ElasticModuli, AgreeWithTheLameForms) {
    // Poisson 0 makes lambda vanish, 0.49 comes close to the pole at 0.5, and -0.2 makes lambda
    // negative. The modulus tolerances scale with E, as the moduli do.
    const Moduli cases[] = {{1.0, 0.25}, {200e9, 0.3}, {3.3e9, 0.0}, {70e9, 0.33}, {1e6, 0.49}, {5e10, -0.2}};
    for (const Moduli& c : cases) {
        const double E = c.young, nu = c.poisson;
        const double lambda = E * nu / ((1.0 + nu) * (1.0 - 2.0 * nu));
        const double mu = E / (2.0 * (1.0 + nu));
        const double K = Bulk_From_Young(E, nu), G = Shear_From_Young(E, nu);
        EXPECT_NEAR(G, mu, 1e-14 * E) << E << " " << nu;
        EXPECT_NEAR(K, lambda + 2.0 * mu / 3.0, 1e-12 * E) << E << " " << nu;
        // And back: E = mu (3 lambda + 2 mu) / (lambda + mu), nu = lambda / (2 (lambda + mu)).
        EXPECT_NEAR(Young_From_Bulk_Shear(K, G), E, 1e-12 * E);
        EXPECT_NEAR(Poisson_From_Bulk_Shear(K, G), nu, 1e-12);
    }
    EXPECT_DOUBLE_EQ(Shear_From_Young(1.0, 0.25), 0.4);
    // K = E / (3 (1 - 2 nu)) = 1 / (3 * 0.5).
    EXPECT_DOUBLE_EQ(Bulk_From_Young(1.0, 0.25), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(Bulk_From_Young(3.0, 0.0), 1.0);
}

class BlockMaterialTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        elems = Unit_Row(4);
        // Setters skip an element whose Model is 0, so each cube needs a model before one is
        // called. The centroids lie at x = 0.5, 1.5, 2.5 and 3.5 and the groups run from 1 to 4.
        for (BlockElement* e : elems) e->Model = 1;
    }
    // Exact comparison works because the density is stored as given. The result holds positions
    // from 0 while groups count from 1, so group 3 shows up as 2.
    std::set<int> With_Density(double density) const {
        std::set<int> found;
        for (size_t k = 0; k < elems.size(); ++k)
            if (elems[k]->Density == density) found.insert(static_cast<int>(k));
        return found;
    }
    std::vector<BlockElement*> elems;
};

TEST_F(BlockMaterialTest, HeightIsTheSmallestNodeToOppositeFaceDistance) {
    EXPECT_NEAR(Elem_Critical_Height(elems[0]), 1.0, 1e-12);
    mesh.reset();
    mesh.emplace();
    mesh->Node(0, 0, 0);
    mesh->Node(2, 0, 0);
    mesh->Node(0, 2, 0);
    mesh->Node(0, 0, 2);
    BlockElement* tet = mesh->Element(ElemType_Tet, {1, 2, 3, 4});
    mesh->Finish();
    // The origin lies 2 / sqrt(3) from the face x + y + z = 2; the others 2 from the axis planes.
    EXPECT_NEAR(Elem_Critical_Height(tet), 2.0 / std::sqrt(3.0), 1e-12);
}

TEST_F(BlockMaterialTest, WriteStoresTheBlockAndLumpsMassStiffnessAndWeight) {
    prop_2(2500.0, 30e9, 0.25, 1e6, 2e5, 35.0, 5.0, 1, 4);
    const BlockElement* e = elems[0];
    EXPECT_EQ(e->Density, 2500.0);
    EXPECT_EQ(e->Young, 30e9);
    EXPECT_EQ(e->Poisson, 0.25);
    EXPECT_EQ(e->Cohesion, 1e6);
    EXPECT_EQ(e->MatCold().Cohesion0, 1e6);
    EXPECT_EQ(e->Tension, 2e5);
    EXPECT_EQ(e->MatCold().Tension0, 2e5);
    EXPECT_EQ(e->FrictionAngle, 35.0);
    EXPECT_EQ(e->MatCold().FrictionAngle0, 35.0);
    EXPECT_EQ(e->DilationAngle, 5.0);
    EXPECT_EQ(e->MatCold().DilationAngle0, 5.0);
    EXPECT_NEAR(e->Bulk, 20e9, 1e-3);
    EXPECT_NEAR(e->Shear, 12e9, 1e-3);
    EXPECT_EQ(e->MatCold().Bulk0, e->Bulk);
    EXPECT_EQ(e->MatCold().Shear0, e->Shear);
    // Unit cubes: share 1/8 per node, height 1; an end node has one cube, a shared node two.
    const double stiffness = 12e9 * 4.0 / 3.0 + 20e9;
    const BlockNode* end = mesh->node(1);
    const BlockNode* shared = mesh->node(5);
    EXPECT_NEAR(end->Mass(), 2500.0 / 8.0, 1e-9);
    EXPECT_NEAR(shared->Mass(), 2500.0 / 4.0, 1e-9);
    EXPECT_NEAR(end->VMass(), stiffness / 8.0, 1e-3);
    EXPECT_NEAR(shared->VMass(), stiffness / 4.0, 1e-3);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(shared->GravityForce()[j], Gravity[j] * 2500.0 / 4.0, 1e-9);
}

TEST_F(BlockMaterialTest, AssigningTwiceOrReplacingLeavesTheSumsOfOneAssignment) {
    prop_2(2500.0, 30e9, 0.25, 1e6, 2e5, 35.0, 5.0, 1, 4);
    std::vector<double> mass, stiff, weight;
    for (BlockNode* n : Node_Vector) {
        mass.push_back(n->Mass());
        stiff.push_back(n->VMass());
        weight.push_back(n->GravityForce()[1]);
    }
    prop_2(2500.0, 30e9, 0.25, 1e6, 2e5, 35.0, 5.0, 1, 4);
    // Nodes keep sums only, so an element's old share must come off with its old values before the
    // new one is added; the comparison below is relative because such steps round.
    prop_1(1800.0, 5e9, 0.3, 0, 0, 20, 0, 2);  // replaced and put back
    prop_1(2500.0, 30e9, 0.25, 1e6, 2e5, 35.0, 5.0, 2);
    for (size_t k = 0; k < Node_Vector.size(); ++k) {
        EXPECT_NEAR(Node_Vector[k]->Mass(), mass[k], 1e-9 * mass[k]);
        EXPECT_NEAR(Node_Vector[k]->VMass(), stiff[k], 1e-9 * stiff[k]);
        EXPECT_NEAR(Node_Vector[k]->GravityForce()[1], weight[k], 1e-9 * std::fabs(weight[k]));
    }
}

struct PropCase {
    std::string name;
    std::function<void(double density)> assign;
    std::set<int> expected;
};

TEST_F(BlockMaterialTest, EachSetterSelectsItsModelledElements) {
    const double x[2] = {0.5, 2.5}, y[2] = {0, 1}, z[2] = {0, 1};
    const double anyPressure[2] = {-1e9, 1e9}, highPressure[2] = {1e3, 1e9};
    // The ends of a range count as inside: the box from x = 0.5 to 1.5 takes the centroids at
    // both. The cylinder axis runs along z through x = 0, y = 0.5, so the cubes lie 0.5, 1.5, 2.5
    // and 3.5 from it and radii 1 to 2 take only the second. Radii given in reverse still work,
    // 3.5 to 9 taking the last cube, while a reversed box or group range takes nothing.
    const PropCase cases[] = {
        {"one group", [](double d) { prop_1(d, 1e9, 0.2, 0, 0, 30, 0, 3); }, {2}},
        {"group range", [](double d) { prop_2(d, 1e9, 0.2, 0, 0, 30, 0, 2, 4); }, {1, 2, 3}},
        {"reversed group range", [](double d) { prop_2(d, 1e9, 0.2, 0, 0, 30, 0, 4, 2); }, {}},
        {"box, centroids on its faces",
         [](double d) { prop_3(d, 1e9, 0.2, 0, 0, 30, 0, 0.5, 1.5, 0.5, 0.5, 0.5, 0.5); },
         {0, 1}},
        {"box with x0 above x1",
         [](double d) { prop_3(d, 1e9, 0.2, 0, 0, 30, 0, 1.5, 0.5, 0, 1, 0, 1); },
         {}},
        {"hollow cylinder",
         [](double d) { prop_4(d, 1e9, 0.2, 0, 0, 30, 0, 0, 0.5, 0, 0, 0.5, 1, 1.0, 2.0); },
         {1}},
        {"cylinder with rad1 above rad2",
         [](double d) { prop_4(d, 1e9, 0.2, 0, 0, 30, 0, 0, 0.5, 0, 0, 0.5, 1, 9.0, 3.5); },
         {3}},
        {"box and groups", [&](double d) { prop_5(d, 1e9, 0.2, 0, 0, 30, 0, x, y, z, 2.0, 4.0); }, {1, 2}},
        {"pore pressure", [&](double d) { prop_6(d, 1e9, 0.2, 0, 0, 30, 0, 1, 2, anyPressure); }, {0, 1}},
        {"pore pressure out of range",
         [&](double d) { prop_6(d, 1e9, 0.2, 0, 0, 30, 0, 1, 4, highPressure); },
         {}},
    };
    double density = 1000.0;
    for (const PropCase& c : cases) {
        // A fresh density per case, 1001, 1002 and so on, keeps elements written by an earlier
        // case out of the set.
        density += 1.0;
        c.assign(density);
        EXPECT_EQ(With_Density(density), c.expected) << c.name;
    }
}

TEST_F(BlockMaterialTest, PorePressureMeanSelects) {
    // Cube 4 (nodes 13..20) at 2e3 on every node, the rest 0.
    for (int id = 13; id <= 20; ++id) mesh->node(id)->PoreP() = 2e3;
    // Cube 3 shares nodes 13 to 16, so its mean is 1e3 and falls short of the range, while cube 4
    // has 2e3.
    const double range[2] = {1.5e3, 2.5e3};
    EXPECT_EQ(prop_6(1234.0, 1e9, 0.2, 0, 0, 30, 0, 1, 4, range), 0);
    EXPECT_EQ(With_Density(1234.0), (std::set<int>{3}));
}

TEST_F(BlockMaterialTest, NullElementsAreSkipped) {
    prop_2(2000.0, 1e9, 0.2, 0, 0, 30, 0, 1, 4);
    // Cleared only after the first write, so the element has values whose survival can be checked.
    elems[1]->Model = 0;
    const double mass = mesh->node(9)->Mass();  // x = 2, cubes 2 and 3
    prop_2(2100.0, 1e9, 0.2, 0, 0, 30, 0, 1, 4);
    prop_1(2100.0, 1e9, 0.2, 0, 0, 30, 0, 2);
    prop_3(2100.0, 1e9, 0.2, 0, 0, 30, 0, 0, 4, 0, 1, 0, 1);
    Prop_K_G(1e9, 1e9, 2);
    EXPECT_EQ(elems[1]->Density, 2000.0);
    EXPECT_NE(elems[1]->Bulk, 1e9);
    // Only cube 3 gained density, and 100 / 8 = 12.5 of that reaches this node.
    EXPECT_NEAR(mesh->node(9)->Mass(), mass + 100.0 / 8.0, 1e-9);
}

TEST_F(BlockMaterialTest, ExcavatedWeightStaysOffNodesWhenANeighbourIsReassigned) {
    prop_2(2000.0, 1e9, 0.2, 0, 0, 30, 0, 1, 4);
    model_3(2, 0);
    const double weight = mesh->node(9)->GravityForce()[1];  // shared by cubes 2 (excavated) and 3
    EXPECT_NEAR(weight, Gravity[1] * 2000.0 / 8.0, 1e-9);
    // Rewriting cube 3 must exchange its share alone and not bring back the weight of the
    // excavated cube 2.
    prop_1(2000.0, 1e9, 0.2, 0, 0, 30, 0, 3);
    EXPECT_NEAR(mesh->node(9)->GravityForce()[1], weight, 1e-9);
    model_3(2, 1);
    EXPECT_NEAR(mesh->node(9)->GravityForce()[1], Gravity[1] * 2000.0 / 4.0, 1e-9);
}

TEST_F(BlockMaterialTest, FirstWriteAfterImportRemovesNothing) {
    // The mesh set-up left the block at -1.0: a negative density contributes nothing to remove.
    ASSERT_EQ(elems[0]->Density, -1.0);
    prop_1(2000.0, 1e9, 0.2, 0, 0, 30, 0, 1);
    EXPECT_NEAR(mesh->node(1)->Mass(), 2000.0 / 8.0, 1e-9);
    EXPECT_GT(mesh->node(1)->VMass(), 0.0);
}

TEST_F(BlockMaterialTest, SaturationNeedsPoreSeepage) {
    prop_2(2000.0, 1e9, 0.2, 0, 0, 30, 0, 1, 4);
    Config_PoreSeepage = 0;
    EXPECT_EQ(prop_bySat(2200.0, 1e9, 0.2, 0, 0, 30, 0, 1, 4), -1);
    EXPECT_EQ(Message_Texts(),
              std::vector<std::string>{
                  "Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first."});
    EXPECT_TRUE(With_Density(2200.0).empty());
}

TEST_F(BlockMaterialTest, SaturationSelectsFullySaturatedElements) {
    Config_PoreSeepage = 1;
    for (BlockNode* n : Node_Vector) {
        n->PoreData = new NodePoreData();
        n->PoreData->Sat = n->Coord()[0] <= 2.0 ? 1.5 : 0.999;  // clamped to 1 on the first two cubes
    }
    // The third cube has four nodes at 1 and four at 0.999, a mean of 0.9995, so one face below
    // saturation is enough to leave it out.
    EXPECT_EQ(prop_bySat(2200.0, 1e9, 0.2, 0, 0, 30, 0, 1, 4), 0);
    EXPECT_EQ(With_Density(2200.0), (std::set<int>{0, 1}));
}

TEST_F(BlockMaterialTest, BulkAndShearSetTheElasticPairAndStiffnessOnly) {
    prop_2(2000.0, 1e9, 0.2, 0, 0, 30, 0, 1, 4);
    const double mass = mesh->node(1)->Mass(), weight = mesh->node(1)->GravityForce()[1];
    Prop_K_G(5e9, 3e9, 1);
    const BlockElement* e = elems[0];
    EXPECT_EQ(e->Bulk, 5e9);
    EXPECT_EQ(e->MatCold().Bulk0, 5e9);
    EXPECT_EQ(e->Shear, 3e9);
    EXPECT_EQ(e->MatCold().Shear0, 3e9);
    EXPECT_NEAR(e->Young, 9.0 * 5e9 * 3e9 / (3.0 * 5e9 + 3e9), 1e-3);
    EXPECT_NEAR(e->Poisson, (3.0 * 5e9 - 2.0 * 3e9) / (2.0 * (3.0 * 5e9 + 3e9)), 1e-15);
    EXPECT_NEAR(mesh->node(1)->VMass(), (3e9 * 4.0 / 3.0 + 5e9) / 8.0, 1e-3);
    EXPECT_EQ(mesh->node(1)->Mass(), mass);
    EXPECT_EQ(mesh->node(1)->GravityForce()[1], weight);

    // With a negative bulk modulus the value is still stored, but Young and Poisson keep what they
    // had.
    Prop_K_G(-1.0, 3e9, 2);
    EXPECT_EQ(elems[1]->Young, 1e9);
    EXPECT_EQ(elems[1]->Poisson, 0.2);
    EXPECT_EQ(elems[1]->Bulk, -1.0);
}

}  // namespace
