/*
 * Checks the table that maps an interface code to its named force law. Known codes must return an
 * entry with the matching code, name and function; codes without a law must return a nameless
 * entry that yields zero force. The death tests cover registration, where a law may be put only
 * into a code that has a slot, and only once.
 */
#include <gtest/gtest.h>

#include "kernel/contacts/contact_laws.h"
#include "kernel/contacts/interface_models.h"

namespace {

bool No_User_Law(int32_t, const double*, double*, const bool*, const double*, const double*, double*,
                 int32_t*, bool*, double*) {
    return false;
}

TEST(InterfaceLawTable, OneNamedLawPerInterfaceCode) {
    struct Case {
        int32_t code;
        const char* name;
    };
    const Case cases[] = {
        {Interface_Linear, "linear"},   {Interface_BrittleMC, "brittleMC"},
        {Interface_IdealMC, "idealMC"}, {Interface_SSMC, "SSMC"},
        {Interface_SSDM, "SSDM"},       {Interface_SRBMC, "SRBMC"},
        {Interface_EPSFM, "EPSFM"},     {Interface_FracE, "FracE"},
        {Interface_ETSFM, "ETSFM"},     {Interface_IndiFS, "IndiFS"},
        {Interface_RSFM, "RSFM"},       {Interface_HydroSupport, "HydroSupport"},
        {Interface_Custom, "Custom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const InterfaceLaw& law = Interface_Law(c.code);
        EXPECT_EQ(law.Code, c.code);
        ASSERT_NE(law.Name, nullptr);
        EXPECT_STREQ(law.Name, c.name);
        EXPECT_NE(law.Law, nullptr);
    }
    // Codes without a law give zero force.
    for (int32_t code : {0, 12, 19, 21, 1023, -1}) {
        SCOPED_TRACE(code);
        const InterfaceLaw& law = Interface_Law(code);
        EXPECT_EQ(law.Name, nullptr);
        const double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, du[3] = {1e-3, 0, 0};
        // Starting from 5 shows that the zeros are really written. The spring passed is null, so
        // this path must not read it.
        double out[3] = {5, 5, 5};
        Spring_Force_Law(nullptr, code, R, du, out);
        for (double f : out) EXPECT_EQ(f, 0.0);
    }
}

TEST(InterfaceLawTableDeathTest, SecondRegistrationOfTheUserLawAborts) {
    // The statement runs in a child process, so the registration made there does not fill the slot
    // in the test process itself.
    EXPECT_DEATH(
        {
            Register_Interface_Law_Slot(Interface_Custom, &No_User_Law);
            Register_Interface_Law_Slot(Interface_Custom, &No_User_Law);
        },
        "registered twice");
    EXPECT_DEATH(Register_Interface_Law_Slot(Interface_Linear, &No_User_Law), "has no slot");
}

}  // namespace
