// Named tables, local coordinate systems and random values: argument checks in their order and
// what the kernel stores.
#include <string>

#include "binding_engine.h"
#include "kernel/core/named_tables.h"

namespace {

class DynaTables : public BindingTest {};

const char* const kDistribution =
    "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern.\r\n";

TEST_F(DynaTables, ArgumentChecks) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    for (const Case& c : {
             Case{"dyna.CreateTable(1, 't', 1)",
                  "Usage: dyna.CreateTable(IdNo,sTname,TotalCoordNo, mafCoord[][3]);\r\n"},
             Case{"dyna.CreateTable(1.5, 't', 1, [0,0,0])", "IdNo argument must be integer.\r\n"},
             Case{"dyna.CreateTable(Symbol(), 't', 1, [0,0,0])", "invalid IdNo argument.\r\n"},
             // The sign of IdNo is tested before the name is read.
             Case{"dyna.CreateTable(-1, 5, 1, [0,0,0])", "iball argument must be positive.\r\n"},
             Case{"dyna.CreateTable(1, 5, 1, [0,0,0])", "Invalid strModelName argument.\r\n"},
             Case{"dyna.CreateTable(1, 't', '1', [0,0,0])", "TotalCoordNo argument must be integer.\r\n"},
             Case{"dyna.CreateTable(1, 't', -1, [])", "TotalCoordNo argument must not be negative.\r\n"},
             Case{"dyna.CreateTable(1, 't', 2, [0,0,0,1,0])",
                  "fCoord[][3] argument holds fewer than 3 x TotalCoordNo values.\r\n"},
             Case{"dyna.CreateTable(0, 't', 1, [0,0,0])",
                  "Failed to create parameter.\r\nThe IdNo of a Table should be greater than or equal to 1, "
                  "please check!\n"},
             Case{"dyna.CreateLocalCoordSys(1, [0,0,0], [0,0,1])",
                  "Usage: dyna.CreateLocalCoordSys(IdNo,OriginCoord,NormDir, TanDir1);\r\n"},
             Case{"dyna.CreateLocalCoordSys(2.5, [0,0,0], [0,0,1], [1,0,0])",
                  "IdNo argument must be integer.\r\n"},
             Case{"dyna.GenRandomValue('uniform', 0)",
                  "Usage: dyna.GenRandomValue(<sType, fPra1, fPra2>);\r\n"},
             Case{"dyna.GenRandomValue(5, 0, 1)", "Invalid sType argument\r\n"},
             // The name is tested before the parameters are read; case matters.
             Case{"dyna.GenRandomValue('Uniform', 'a', 1)", kDistribution},
             Case{"dyna.GenRandomValue('uniform', 'a', 1)", "invalid fPra1 argument\r\n"},
             Case{"dyna.GenRandomValue('normal', 0, '1')", "invalid fPra2 argument\r\n"},
         })
        EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    EXPECT_TRUE(Named_Tables.empty());
}

TEST_F(DynaTables, TablesAreCreatedAndReplaced) {
    ASSERT_TRUE(engine.Run("dyna.CreateTable(1, 't', 2, [[0,0,0],[1,0,0]]);"));
    ASSERT_EQ(Named_Tables.size(), 1u);
    EXPECT_EQ(Named_Tables[0].Name, "t");
    ASSERT_EQ(Named_Tables[0].Points.size(), 2u);
    EXPECT_EQ(Named_Tables[0].Points[1], (std::array<double, 3>{1, 0, 0}));
    // Only the first TotalCoordNo points are taken; the same number replaces the table.
    ASSERT_TRUE(engine.Run("dyna.CreateTable(1, 'u', 1, [2,3,4, 5,6,7]);"));
    ASSERT_EQ(Named_Tables.size(), 1u);
    EXPECT_EQ(Named_Tables[0].Name, "u");
    ASSERT_EQ(Named_Tables[0].Points.size(), 1u);
    EXPECT_EQ(Named_Tables[0].Points[0], (std::array<double, 3>{2, 3, 4}));
}

TEST_F(DynaTables, LocalSystemsCompleteTheFrame) {
    ASSERT_TRUE(engine.Run("dyna.CreateLocalCoordSys(1, [1,2,3], [0,0,2], [3,0,0]);"));
    const LocalCoordSys* system = Find_Local_Coord_System(1);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Origin[2], 3.0);
    EXPECT_DOUBLE_EQ(system->Tan1[0], 1.0);
    EXPECT_NEAR(system->Tan2[0], 0.0, 1e-12);
    EXPECT_NEAR(system->Tan2[1], 1.0, 1e-12);
    EXPECT_NEAR(system->Tan2[2], 0.0, 1e-12);
    // A pair that is not perpendicular is refused by the kernel's message box, raised.
    EXPECT_EQ(engine.ErrorOf("dyna.CreateLocalCoordSys(7, [0,0,0], [0,0,1], [1,0,0.1])"),
              Raised("Creating a local coordinate system: the normal vector given is not perpendicular to "
                     "tangent vector 1, please check!"));
    EXPECT_EQ(engine.m_host.messages.size(), 1u);
    EXPECT_EQ(Find_Local_Coord_System(7), nullptr);
}

TEST_F(DynaTables, RandomValuesFollowTheirDistribution) {
    // Uniform between the smaller and the larger parameter.
    EXPECT_EQ(engine.ValueOf("(function () { for (var i = 0; i < 500; ++i) { var v = "
                             "dyna.GenRandomValue('uniform', 5, 1); if (!(v >= 1 && v <= 5)) return v; } "
                             "return 'inside'; })()"),
              "inside");
    // A normal distribution without spread gives its mean.
    EXPECT_EQ(engine.ValueOf("dyna.GenRandomValue('normal', 3, 0)"), "3");
    EXPECT_EQ(engine.ValueOf("dyna.GenRandomValue('weibull', 2, 1) >= 0"), "true");
}

}  // namespace
