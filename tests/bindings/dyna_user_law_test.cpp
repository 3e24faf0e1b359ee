// The user-law library commands: argument checks, loading and freeing the test library, its
// user values and its two command entries.
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/core/user_law.h"

namespace {

const std::string Law = std::string(TOVRIX_USERLAW_DIR) + "/userlaw_elastic.so";

class DynaUserLaw : public BindingTest {
protected:
    void TearDown() override { engine.Run("dyna.FreeUDF();"); }
    std::string Value(const std::string& expression) { return engine.ValueOf(expression); }
    void Load() {
        ASSERT_TRUE(engine.Run("dyna.LoadUDF('" + Law + "');"));
        ASSERT_TRUE(UserLaw_Loaded());
        engine.m_host.messages.clear();
    }
};

TEST_F(DynaUserLaw, ArgumentChecks) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    for (const Case& c : {
             Case{"dyna.LoadUDF()", "Usage: dyna.LoadUDF(dllName);\r\n"},
             Case{"dyna.LoadUDF(5)", "Invalid strModelName argument.\r\n"},
             Case{"dyna.FreeUDF('a', 'b')", "Usage: dyna.FreeUDF(<[dllName]>);\r\n"},
             Case{"dyna.FreeUDF(1)", "Invalid strModelName argument.\r\n"},
             Case{"dyna.SetUDFValue()", "Usage: dyna.SetUDFValue(<afValue[]>);\r\n"},
             Case{"dyna.RunUDFCmd('a', 1)", "Usage: dyna.RunUDFCmd(<cmdName>);\r\n"},
             Case{"dyna.RunUDFCmd(5)", "Invalid cmdName argument.\r\n"},
             Case{"dyna.RunUDFCmdAdv()", "Usage: dyna.RunUDFCmdAdv( <cmdName [,aPara[]]>);\r\n"},
             Case{"dyna.RunUDFCmdAdv('a', [1], 2)", "Usage: dyna.RunUDFCmdAdv( <cmdName [,aPara[]]>);\r\n"},
             Case{"dyna.RunUDFCmdAdv(5, Symbol())", "Invalid cmdName argument.\r\n"},
             // Without a library the commands fail after the kernel's message box.
             Case{"dyna.RunUDFCmd('kernel 0')", "Fail to run dyna.RunUDFCmd(<cmdName>);\r\n"},
             Case{"dyna.RunUDFCmdAdv('sum')", "Fail to run dyna.RunUDFCmdAdv( <cmdName [,aPara[]]>);\r\n"},
         })
        EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    EXPECT_EQ(engine.m_host.messages.size(), 2u);
    EXPECT_FALSE(UserLaw_Loaded());
}

TEST_F(DynaUserLaw, CommandsReachTheLoadedLibrary) {
    Load();
    EXPECT_EQ(Value("dyna.RunUDFCmdAdv('sum', [1, 2.5, [3]])"), "6.5");
    EXPECT_EQ(Value("dyna.RunUDFCmdAdv('sum')"), "0");
    EXPECT_EQ(Value("dyna.RunUDFCmdAdv('sum', [])"), "0");
    EXPECT_EQ(engine.ErrorOf("dyna.RunUDFCmd('kernel 0')"), "<none>");
    EXPECT_EQ(engine.ErrorOf("dyna.RunUDFCmd('fail')"), "Fail to run dyna.RunUDFCmd(<cmdName>);\r\n");
    EXPECT_EQ(engine.ErrorOf("dyna.RunUDFCmdAdv('fail', [4])"),
              "Fail to run dyna.RunUDFCmdAdv( <cmdName [,aPara[]]>);\r\n");
}

TEST_F(DynaUserLaw, UserValuesAreTheListRead) {
    ASSERT_TRUE(engine.Run("dyna.SetUDFValue([1, 2.5, 3]);"));
    EXPECT_EQ(User_Values, (std::vector<double>{1, 2.5, 3}));
    ASSERT_TRUE(engine.Run("dyna.SetUDFValue([]);"));
    EXPECT_EQ(User_Values, std::vector<double>{0});
    ASSERT_TRUE(engine.Run("dyna.SetUDFValue('4,x,5e-1');"));
    EXPECT_EQ(User_Values, (std::vector<double>{4, 0, 0.5}));
}

TEST_F(DynaUserLaw, FreeAcceptsOnlyTheLibraryName) {
    Load();
    // A second load, from another path, keeps the first library.
    ASSERT_TRUE(engine.Run("dyna.LoadUDF('/nowhere/other.so');"));
    EXPECT_TRUE(UserLaw_Loaded());
    EXPECT_EQ(Value("dyna.RunUDFCmdAdv('sum', [2])"), "2");
    // The loaded file's own name is not one of the accepted names.
    ASSERT_FALSE(engine.Run("dyna.FreeUDF('userlaw_elastic.so');"));
    EXPECT_TRUE(UserLaw_Loaded());
    EXPECT_EQ(engine.m_host.messages.size(), 1u);
    ASSERT_TRUE(engine.Run("dyna.FreeUDF();"));
    EXPECT_FALSE(UserLaw_Loaded());
    Load();
    ASSERT_TRUE(engine.Run("dyna.FreeUDF('customMODEL');"));
    EXPECT_FALSE(UserLaw_Loaded());
}

}  // namespace
