/*
 * Checks the table that maps a model code to its constitutive law. Lookups by code are compared
 * with a hand-written list of names and with the full listing, so the two ways into the table must
 * agree. Unknown codes must still yield a usable law that changes nothing, and bad registrations
 * must end the process.
 */
#include "kernel/blocks/law_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "kernel/blocks/block_element.h"

namespace {

// Serves only as a valid function address for the registration calls in the death test.
void Leave_Stress(StressPoint&) {}

TEST(LawTable, OneNamedLawPerModelCode) {
    struct Case {
        int32_t code;
        const char* name;
    };
    const Case cases[] = {
        {Model_None, "none"},
        {Model_Linear, "linear"},
        {Model_DP, "DP"},
        {Model_MC, "MC"},
        {Model_SoftenMC, "SoftenMC"},
        {Model_Burger, "burger"},
        {Model_FEP, "FEP"},
        {Model_Joint, "Joint"},
        {Model_TransIso, "TransIso"},
        {Model_Landau, "Landau"},
        {Model_JWL, "JWL"},
        {Model_SRSoftenMC, "SRSoftenMC"},
        {Model_Air, "Air"},
        {Model_TransJoint, "TransJoint"},
        {Model_HJC, "HJC"},
        {Model_JH2, "JH2"},
        {Model_TCK, "TCK"},
        {Model_KUS, "KUS"},
        {Model_Young, "Young"},
        {Model_MR, "MR"},
        {Model_SJRock, "SJRock"},
        {Model_SatRock, "SatRock"},
        {Model_Custom, "Custom"},
    };
    // A law added to the table without a row here stops the test at this point.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(Constitutive_Law_Count));
    std::set<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const ConstitutiveLaw& law = Constitutive_Law(c.code);
        EXPECT_EQ(law.Code, c.code);
        // Fatal on null, since building the std::string for the set below from a null pointer is
        // undefined.
        ASSERT_NE(law.Name, nullptr);
        EXPECT_STREQ(law.Name, c.name);
        names.insert(law.Name);
    }
    // The set drops repeats, so two laws sharing a name would make it smaller than the list.
    EXPECT_EQ(names.size(), std::size(cases));
    // The listing holds the same laws in code order, the user law last.
    const ConstitutiveLaw* all = Constitutive_Laws();
    for (int32_t i = 0; i < Model_Code_Count; ++i) EXPECT_EQ(all[i].Code, i);
    EXPECT_EQ(all[Constitutive_Law_Count - 1].Code, Model_Custom);
}

TEST(LawTable, UnknownCodeLeavesTheStress) {
    // -1 and Model_Code_Count lie just outside the dense range 0 to Model_Code_Count - 1.
    for (int32_t code : {-1, Model_Code_Count, 1023, 1025}) {
        SCOPED_TRACE(code);
        const ConstitutiveLaw& law = Constitutive_Law(code);
        EXPECT_EQ(law.Name, nullptr);
        BlockElement e;
        e.Model = code;
        double L[9] = {1e-3, 0, 0, 0, 0, 0, 0, 0, 0}, de[6] = {1e-3, 0, 0, 0, 0, 0}, dsig[6] = {};
        double plastic[6] = {};
        FailCounters n;
        // A nonzero start shows both a cleared stress and one changed by the 1e-3 strain
        // increment.
        for (double& s : e.Stress) s = 7.0;
        StressPoint p = Stress_Point_Of(&e, -1, L, de, dsig, plastic, n);
        EXPECT_TRUE(Update_Stress_Point(law, p));
        for (double s : e.Stress) EXPECT_EQ(s, 7.0);
        for (double s : e.Strain) EXPECT_EQ(s, 0.0);
    }
}

TEST(LawTableDeathTest, SecondRegistrationOfOneCodeAborts) {
    // The statement runs in a child process, so its registrations leave this process's table
    // unchanged.
    EXPECT_DEATH(
        {
            Register_Constitutive_Law_Slot(Model_HJC, &Leave_Stress);
            Register_Constitutive_Law_Slot(Model_HJC, &Leave_Stress);
        },
        "registered twice");
    EXPECT_DEATH(Register_Constitutive_Law_Slot(Model_Code_Count, &Leave_Stress), "no constitutive law");
}

// Every law that leaves its update to a module has that module's update in its slot.
TEST(LawTable, EveryModuleLawHasItsSlot) {
    for (int32_t code :
         {Model_Burger, Model_FEP, Model_TransIso, Model_Landau, Model_JWL, Model_Air, Model_TransJoint,
          Model_HJC, Model_JH2, Model_TCK, Model_KUS, Model_Young, Model_MR, Model_SJRock, Model_SatRock})
        EXPECT_NE(Constitutive_Law(code).Slot, nullptr) << code;
}

}  // namespace
