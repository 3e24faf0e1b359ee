// The free-field methods: argument checks in their order and usage lines, the kernel's own
// refusals seen by the script as no exception, and the strips and columns the calls build.
#include <string>
#include <vector>

#include "binding_engine.h"

namespace {

struct Case {
    const char* expression;
    const char* expected;
};

class FreeFieldBinding : public BindingTest {
protected:
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    }
    std::string Blocks() { return engine.ValueOf("dyna.GetValue('Total_Block_Num')"); }
};

TEST_F(FreeFieldBinding, ArgumentChecksInOrder) {
    Expect({
        {"kelmor.SetFreeFieldBound()", "Usage: kelmor.SetFreeFieldBound(DirName,fLow, fUp);\n"},
        {"kelmor.SetFreeFieldBound('x', 0)", "Usage: kelmor.SetFreeFieldBound(DirName,fLow, fUp);\n"},
        {"kelmor.SetFreeFieldBound('x', 0, 1, 2)", "Usage: kelmor.SetFreeFieldBound(DirName,fLow, fUp);\n"},
        {"kelmor.SetFreeFieldBound(1, 'a', 'b')", "Invalid DirName argument.\r\n"},
        {"kelmor.SetFreeFieldBound(['x'], 0, 1)", "Invalid DirName argument.\r\n"},
        {"kelmor.SetFreeFieldBound('x', '0', 'b')", "invalid fLow argument\r\n"},
        {"kelmor.SetFreeFieldBound('x', 0, true)", "invalid fUp argument\r\n"},
        {"kelmor.SetFreeFieldBound3DColumn(1)", "Usage: kelmor.SetFreeFieldBound3DColumn();\n"},
        // Refusals of the kernel are its message boxes, raised as the call's error.
        {"kelmor.SetFreeFieldBound('X', 0, 1)",
         "Set free field condition, the direction string could only be: x, y, z \r\n"},
        {"kelmor.SetFreeFieldBound('x', 1, 0)",
         "Set free field condition, the input low limit is greater than the top limit\r\n"},
        {"kelmor.SetFreeFieldBound3DColumn()", "<none>"},
    });
}

TEST_F(FreeFieldBinding, StripsAndColumnsJoinTheModel) {
    ASSERT_TRUE(
        engine.Run("kelmor.GenBrick3D(2, 2, 3, 2, 2, 3, 1); kelmor.SetModel('linear');"
                   "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);"));
    ASSERT_EQ(Blocks(), "12");
    engine.m_host.messages.clear();
    ASSERT_FALSE(engine.Run("kelmor.SetFreeFieldBound('X', -0.01, 0.01);"));
    ASSERT_EQ(engine.m_host.messages.size(), 1u);
    EXPECT_EQ(engine.m_host.messages[0],
              "Set free field condition, the direction string could only be: x, y, z ");
    EXPECT_EQ(Blocks(), "12");
    ASSERT_TRUE(engine.Run("kelmor.SetFreeFieldBound('x', -0.01, 0.01);"));
    EXPECT_EQ(Blocks(), "18");  // one strip element per face of the x = 0 plane
    EXPECT_NE(engine.Output().find("This free field condition applied successfully."), std::string::npos);
    ASSERT_TRUE(
        engine.Run("kelmor.SetFreeFieldBound('y', -0.01, 0.01); kelmor.SetFreeFieldBound3DColumn();"));
    EXPECT_EQ(Blocks(), "27");  // six more strip elements, one column per element layer
}

}  // namespace
