// The quiet-boundary methods of kelmor: counts, argument checks in their order with their
// exact texts, and what each method hands to the kernel (all three face axes, bounds and
// list arguments in their places), read back through the face and node values.
#include <string>
#include <vector>

#include "binding_engine.h"

namespace {

class QuietBoundMethods : public BindingTest {
protected:
    // Faces with all three flags, or -1 when a face has only some of them.
    std::string Quiet_Faces() {
        return engine.ValueOf(
            "(function () { var n = 0; for (var e = 1; e <= 2; ++e) for (var f = 1; f <= 6; ++f) {"
            " var a = 0; for (var k = 1; k <= 3; ++k) a += kelmor.GetElemFaceValue(e, f, 'IfNoReflection', "
            "k);"
            " if (a == 3) ++n; else if (a != 0) return -1; } return n; })()");
    }
    // Nodes with all three IfApplyForce flags.
    std::string Loaded_Nodes() {
        return engine.ValueOf(
            "(function () { var n = 0; for (var i = 1; i <= 12; ++i) {"
            " var a = 0; for (var k = 1; k <= 3; ++k) a += kelmor.GetNodeValue(i, 'IfApplyForce', k);"
            " if (a == 3) ++n; } return n; })()");
    }
};

TEST_F(QuietBoundMethods, CountsAndArgumentsAreCheckedInOrder) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    const char* const coordUsage = "Usage: kelmor.SetQuietBoundByCoord(xL, xU, yL, yU, zL, zU);\n";
    const char* const cylinderUsage =
        "Usage: kelmor.SetQuietBoundByCylinder(point1[3],point2[3],fRad1,fRad2);\n";
    const char* const planeUsage = "Usage: kelmor.SetQuietBoundByPlane(n[3],origin[3],tol);\n";
    const std::vector<Case> cases = {
        {"kelmor.SetQuietBoundByCoord(0, 1, 0, 1, 0)", coordUsage},
        {"kelmor.SetQuietBoundByCoord(0, 1, 0, 1, 0, 1, 2)", coordUsage},
        {"kelmor.SetQuietBoundByCoord('0', 'a', 0, 1, 0, 1)", "invalid xL argument\r\n"},
        {"kelmor.SetQuietBoundByCoord(0, '1', 'a', 1, 0, 1)", "invalid xU argument\r\n"},
        {"kelmor.SetQuietBoundByCoord(0, 1, true, 1, 0, 1)", "invalid yL argument\r\n"},
        {"kelmor.SetQuietBoundByCoord(0, 1, 0, null, 0, 1)", "invalid yU argument\r\n"},
        {"kelmor.SetQuietBoundByCoord(0, 1, 0, 1, [0], 1)", "invalid zL argument\r\n"},
        {"kelmor.SetQuietBoundByCoord(0, 1, 0, 1, 0, undefined)", "invalid zU argument\r\n"},
        {"kelmor.SetQuietBoundByCylinder([0, 0, 0], [1, 0, 0], 1)", cylinderUsage},
        {"kelmor.SetQuietBoundByCylinder([0, 0, 0], [1, 0, 0], 1, 2, 3)", cylinderUsage},
        {"kelmor.SetQuietBoundByCylinder(Symbol(), Symbol(), 'a', 'b')", "invalid point1[3] argument.\n"},
        {"kelmor.SetQuietBoundByCylinder([0, 0, 0], Symbol(), 'a', 'b')", "invalid point2[3] argument.\n"},
        {"kelmor.SetQuietBoundByCylinder([0, 0, 0], [1, 0, 0], '1', 'b')", "invalid fRad1 argument.\r\n"},
        {"kelmor.SetQuietBoundByCylinder([0, 0, 0], [1, 0, 0], 1, false)", "invalid fRad2 argument.\r\n"},
        {"kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0])", planeUsage},
        {"kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], 1, 2)", planeUsage},
        // The normal is refused with the origin's text and the origin with the normal's.
        {"kelmor.SetQuietBoundByPlane(Symbol(), Symbol(), 'a')", "invalid origin[3] argument.\n"},
        {"kelmor.SetQuietBoundByPlane([0, 0, 1], Symbol(), 'a')", "invalid normal[3] argument.\n"},
        {"kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], '1')", "invalid tol argument\r\n"},
        {"kelmor.SetQuietBoundBySel(1)", "Usage: kelmor.SetQuietBoundBySel();\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    EXPECT_TRUE(engine.m_host.messages.empty()) << "no refusal reaches the kernel";
}

TEST_F(QuietBoundMethods, RefusedCallsChangeNothing) {
    ASSERT_TRUE(engine.Run("kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);"));
    for (const char* call : {"kelmor.SetQuietBoundByCoord(3, -1, 2, -1, 2, '-1')",
                             "kelmor.SetQuietBoundByCylinder([-1, 0.5, 0.5], [3, 0.5, 0.5], 0, 'r')",
                             "kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], [1])"})
        EXPECT_NE(engine.ErrorOf(call), "<none>") << call;
    EXPECT_EQ(Quiet_Faces(), "0");
    EXPECT_EQ(Loaded_Nodes(), "0");
}

// Two unit cubes along x: x in [0, 2], y and z in [0, 1].
TEST_F(QuietBoundMethods, EachMethodReachesItsFacesWithAllThreeAxes) {
    struct Case {
        const char* call;
        const char* faces;
        const char* nodes;
    };
    for (const Case& c : {
             // Pairs reversed; the first cube's lateral faces lie just inside x < 0.5 + 1e-9.
             Case{"kelmor.SetQuietBoundByCoord(0.5 + 1e-9, -0.5, 2, -1, 2, -1)", "5", "4"},
             // Strict: the faces at x = 0.5 lie on the bound.
             Case{"kelmor.SetQuietBoundByCoord(-0.5, 0.5, -1, 2, -1, 2)", "1", "4"},
             // Distance from the line y = z = 0.5 within [0.45, 0.5]: the y and z faces.
             Case{"kelmor.SetQuietBoundByCylinder([-1, 0.5, 0.5], '3,0.5,0.5', 0.45, 0.5)", "8", "0"},
             Case{"kelmor.SetQuietBoundByCylinder([-1, 0.5, 0.5], [3, 0.5, 0.5], 0.5, 0.45)", "0", "0"},
             // |2 z| < 1: the faces and nodes at z = 0.
             Case{"kelmor.SetQuietBoundByPlane([0, 0, 2], [0, 0, 0], 1)", "2", "6"},
             Case{"kelmor.SetQuietBoundByPlane([1, 0, 0], [2, 0, 0], 0.1)", "1", "4"},
         }) {
        ASSERT_TRUE(engine.Run("dyna.Clear(); kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);"));
        EXPECT_EQ(engine.ErrorOf(c.call), "<none>") << c.call;
        EXPECT_EQ(Quiet_Faces(), c.faces) << c.call;
        EXPECT_EQ(Loaded_Nodes(), c.nodes) << c.call;
    }
    EXPECT_TRUE(engine.m_host.messages.empty());
}

TEST_F(QuietBoundMethods, SelectionWithoutAFaceSetIsRefused) {
    ASSERT_TRUE(engine.Run("kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);"));
    EXPECT_NE(engine.ErrorOf("kelmor.SetQuietBoundBySel()"), "<none>");
    // The engine's document has no current set, or one of nodes or elements.
    ASSERT_EQ(engine.m_host.messages.size(), 1u);
    const std::string& m = engine.m_host.messages[0];
    EXPECT_TRUE(m == "There is no current selection set, please check!" ||
                m == "Only face type is allowed for non-reflection boundaries, please check!")
        << m;
    EXPECT_EQ(Quiet_Faces(), "0");
    EXPECT_EQ(Loaded_Nodes(), "0");
}

}  // namespace
