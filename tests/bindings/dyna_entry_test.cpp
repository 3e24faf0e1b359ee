// The run-control test comes first in the user-law, table and monitor commands: a pending break
// raises before the count is looked at, and nothing reaches the kernel.
#include <string>

#include "binding_engine.h"
#include "kernel/core/named_tables.h"
#include "kernel/output/monitors.h"

namespace {

class DynaEntry : public BindingTest {};

TEST_F(DynaEntry, ABreakComesBeforeEveryOtherCheck) {
    for (const char* call :
         {"dyna.LoadUDF()", "dyna.FreeUDF(1, 2)", "dyna.SetUDFValue()", "dyna.RunUDFCmd()",
          "dyna.RunUDFCmdAdv()", "dyna.CreateTable(-1, 't', 0, [])", "dyna.CreateLocalCoordSys()",
          "dyna.GenRandomValue('x', 0, 0)", "dyna.Monitor('gvalue', 'gv_solid_unbal')", "dyna.MonitorBySel()",
          "dyna.RegionMonitor()", "dyna.OutputMonitorData(1)", "dyna.OutputModelResult(1)"}) {
        EXPECT_EQ(engine.ErrorOf("bindingTestSetRunFlags(-2147483648); " + std::string(call)),
                  "Script broken by user.\r\n")
            << call;
        EXPECT_EQ(engine.m_host.flags.load(), 0) << call;
    }
    EXPECT_TRUE(MonitorTable.empty());
    // A skip turns the call into nothing and the script goes on.
    EXPECT_EQ(engine.ValueOf("bindingTestSetRunFlags(-2147483648 | 0x40000000), "
                             "dyna.CreateTable(1, 't', 1, [0, 0, 0]), 'went on'"),
              "went on");
    EXPECT_TRUE(Named_Tables.empty());
}

}  // namespace
