/*
 * Checks the calls that scatter material values over elements. The random_prop_1 and random_prop_2
 * calls scale a strength by a drawn factor, while the random_prop_super calls set a drawn value
 * directly. Every test first builds its row with Make, then randomises by group or by box and
 * reads the values back from the elements. Where the result must be exact, the range is narrowed
 * to a single value so that the draw has no freedom. Refusals are seen through Stop_Cal and the
 * recorded messages, which are cleared before each new attempt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "assignment_fixture.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/block_materials.h"

namespace {

// A row of unit cubes: the first half in group 1, the second half in group 2, all with the
// same material (cohesion 1e5, tension 1e4, friction 30, dilation 5, density 2000).
class RandomMaterialTest : public SetupTest {
protected:
    // Groups are split by count / 2, so Make(2) puts one cube in each group. They are set before
    // prop_2, which addresses groups 1 to 2. Clearing Stop_Cal and the records last lets a test
    // count only its own messages.
    void Make(int count) {
        elems = Unit_Row(count);
        for (size_t k = 0; k < elems.size(); ++k) {
            elems[k]->Model = 1;
            elems[k]->Group = k < elems.size() / 2 ? 1 : 2;
        }
        prop_2(2000.0, 1e9, 0.25, 1e5, 1e4, 30.0, 5.0, 1, 2);
        Stop_Cal = 0;
        host.ClearRecords();
    }
    // Keeps element order, so two groups can be compared draw by draw.
    std::vector<double> Cohesions(int group) const {
        std::vector<double> c;
        for (const BlockElement* e : elems)
            if (e->Group == group) c.push_back(e->Cohesion);
        return c;
    }
    std::vector<BlockElement*> elems;
};

// Only group 1 is randomised, and group 2 must stay at exactly 1e5. The allowed error of 0.15 is
// about 4.5 standard deviations, so a correct generator almost never fails here.
TEST_F(RandomMaterialTest, FactorsLieInTheirRangesWithTheStatedOdds) {
    Make(400);
    random_prop_1("cohesion", 0.5, 4.0, 1);
    int below = 0;
    for (const BlockElement* e : elems) {
        if (e->Group != 1) {
            EXPECT_EQ(e->Cohesion, 1e5);
            continue;
        }
        const double f = e->Cohesion / 1e5;
        EXPECT_GE(f, 0.5);
        EXPECT_LE(f, 4.0);
        // The starting value kept in MatCold has to follow the current one.
        EXPECT_EQ(e->MatCold().Cohesion0, e->Cohesion);
        if (f < 1.0) ++below;
    }
    // P(f < 1) = 1 / (1 + 0.5 * 4) = 1/3; 200 draws give a standard deviation of 0.033.
    EXPECT_NEAR(below / 200.0, 1.0 / 3.0, 0.15);
}

// A factor range from 1 to 1 must leave each value unchanged to the last bit, and a strength of
// zero must stay zero.
TEST_F(RandomMaterialTest, UnitRangeAndZeroValuesStay) {
    Make(4);
    elems[0]->Tension = elems[0]->MatCold().Tension0 = 0.0;
    random_prop_1("tension", 1.0, 1.0, 1);
    random_prop_2("friction", 1.0, 1.0, 0, 10, 0, 1, 0, 1);
    EXPECT_EQ(elems[0]->Tension, 0.0);
    EXPECT_EQ(elems[1]->Tension, 1e4);
    for (const BlockElement* e : elems) EXPECT_EQ(e->FrictionAngle, 30.0);
}

// The sequence restarts from the clock in whole seconds, so two calls in the same second give both
// groups of ten the same cohesions.
TEST_F(RandomMaterialTest, CallsWithinOneSecondDrawTheSameSequence) {
    Make(20);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t start = std::time(nullptr);
        // Puts all cohesions back to 1e5, so a further attempt does not begin with values scaled
        // by the last one.
        prop_2(2000.0, 1e9, 0.25, 1e5, 1e4, 30.0, 5.0, 1, 2);
        random_prop_1("cohesion", 0.5, 2.0, 1);
        random_prop_1("cohesion", 0.5, 2.0, 2);
        // Equal readings before and after both calls show that they ran within one second;
        // otherwise the lists may differ and prove nothing.
        if (std::time(nullptr) != start) continue;  // crossed a second: try again
        EXPECT_EQ(Cohesions(1), Cohesions(2));
        return;
    }
    FAIL() << "no two calls within one second";
}

// The name is checked only once an element is selected, and its case matters: "young" for the
// empty group 7 passes silently, while "Cohesion" for group 1 stops the calculation.
TEST_F(RandomMaterialTest, UnknownStrengthIsRefusedBeforeAnyChange) {
    Make(4);
    random_prop_1("young", 0.5, 2.0, 7);  // nothing selected: no message
    EXPECT_TRUE(host.Messages().empty());
    random_prop_1("Cohesion", 0.5, 2.0, 1);
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(
        Message_Texts(),
        std::vector<std::string>{"Error. When randomizing element material properties, only \"cohesion\", "
                                 "\"tension\", \"friction\", and \"dilation\" are allowed. Now, the type is "
                                 "\"Cohesion\".\n"});
    for (const BlockElement* e : elems) EXPECT_EQ(e->Cohesion, 1e5);
}

// A new value must also correct the sums at the element's nodes by the difference. A unit cube
// gives each of its eight nodes one eighth, so raising density from 2000 to 2600 adds 600 / 8 = 75
// to the mass of node 1. Density moves only Mass and the modulus moves only VMass.
TEST_F(RandomMaterialTest, DrawnValuesAreSetAndMoveTheirOwnNodeSums) {
    Make(2);
    BlockNode* n = mesh->node(1);  // first cube only
    const double mass = n->Mass(), stiffness = n->VMass();
    elems[0]->Model = 0;  // the randomisers write null elements too
    random_prop_super_1("density", "uniform", 2600.0, 2600.0, 1);
    EXPECT_EQ(elems[0]->Density, 2600.0);
    EXPECT_NEAR(n->Mass(), mass + 600.0 / 8.0, 1e-9);
    EXPECT_EQ(n->VMass(), stiffness);

    elems[0]->Model = 1;
    const double massNow = n->Mass();
    const double x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {0, 1};
    random_prop_super_2("young", "uniform", 4e9, 4e9, x, y, z);
    EXPECT_EQ(elems[0]->Young, 4e9);
    EXPECT_NEAR(elems[0]->Bulk, Bulk_From_Young(4e9, 0.25), 1e-3);
    EXPECT_NEAR(elems[0]->MatCold().Shear0, Shear_From_Young(4e9, 0.25), 1e-3);
    // With modulus 4e9 and ratio 0.25 the shear modulus is 1.6e9 and the bulk modulus about
    // 2.667e9, so the node gets (2.133e9 + 2.667e9) / 8 = 6e8.
    EXPECT_NEAR(n->VMass(), (Shear_From_Young(4e9, 0.25) * 4.0 / 3.0 + Bulk_From_Young(4e9, 0.25)) / 8.0,
                1e-3);
    EXPECT_EQ(n->Mass(), massNow);

    // A normal law with deviation 0 returns its mean, which makes the drawn value predictable.
    random_prop_super_1("cohesion", "normal", 3e5, 0.0, 1);
    EXPECT_EQ(elems[0]->Cohesion, 3e5);
    EXPECT_EQ(elems[0]->MatCold().Cohesion0, 3e5);
    EXPECT_EQ(elems[1]->Cohesion, 1e5);
}

TEST_F(RandomMaterialTest, RefusedNamesAndImpossibleDistributionsStopTheCall) {
    Make(2);
    const std::vector<std::string> expected = {
        "Error. When randomizing element material properties, only \"density\", \"young\", \"poisson\", "
        "\"cohesion\", \"tension\", \"friction\", and \"dilation\" are allowed. Now, the type is "
        "\"mass\".\n"};
    random_prop_super_1("mass", "uniform", 1.0, 2.0, 1);
    EXPECT_EQ(Message_Texts(), expected);
    EXPECT_EQ(Stop_Cal, 1);
    // The first law fails on its name and the second on its range. Either way there must be a
    // single message and no change to the density.
    for (const char* law : {"Uniform", "uniform"}) {
        Stop_Cal = 0;
        host.ClearRecords();
        random_prop_super_1("density", law, -2.0, -1.0, 1);  // no positive value possible
        EXPECT_EQ(Stop_Cal, 1) << law;
        EXPECT_EQ(host.Messages().size(), 1u) << law;
    }
    EXPECT_EQ(elems[0]->Density, 2000.0);
}

// A draw outside the range of the material setters is drawn again: a Poisson's ratio from a range
// that touches 0.5 never reaches it, an angle scaled past 90 degrees never stays there. A law that
// cannot give a value in range is refused before any element changes.
TEST_F(RandomMaterialTest, DrawsStayInsideTheRangesOfTheSetters) {
    Make(400);
    random_prop_super_1("poisson", "uniform", 0.45, 0.5, 1);
    // Only about five in a million of this range lies below 0.5, so a rare but possible value must
    // still be found by redrawing and not be refused.
    random_prop_super_1("poisson", "uniform", 0.499999, 0.7, 2);
    for (const BlockElement* e : elems) {
        EXPECT_GT(e->Poisson, 0.0);
        EXPECT_LT(e->Poisson, 0.5);
        EXPECT_TRUE(std::isfinite(e->Bulk) && e->Bulk > 0.0);
    }
    random_prop_1("friction", 0.5, 2.9, 1);  // 30 degrees times up to 2.9
    for (const BlockElement* e : elems) {
        EXPECT_GE(e->FrictionAngle, 0.0);
        EXPECT_LT(e->FrictionAngle, 90.0);
    }
    const double before = elems[0]->Poisson;
    Stop_Cal = 0;
    host.ClearRecords();
    // The whole range lies above 0.5, so no redraw can help; the call must stop and leave the old
    // ratio in place.
    random_prop_super_1("poisson", "uniform", 0.6, 0.8, 1);
    EXPECT_EQ(Stop_Cal, 1);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_NE(host.Messages()[0].text.find("poisson"), std::string::npos);
    EXPECT_EQ(elems[0]->Poisson, before);
    Stop_Cal = 0;
    host.ClearRecords();
    // Both the current and the starting angle are set, so they agree before the call. The smallest
    // factor already gives 89.9 * 4 = 359.6 degrees.
    for (BlockElement* e : elems) e->FrictionAngle = e->MatCold().FrictionAngle0 = 89.9;
    random_prop_1("friction", 4.0, 5.0, 1);  // the factors lie above 1: no angle stays below 90
    EXPECT_EQ(elems[0]->FrictionAngle, 89.9);
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(host.Messages().size(), 1u);
}

}  // namespace
