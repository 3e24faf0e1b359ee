// Damping and state commands from scripts: the argument checks in the order of checking, the
// records each selection changes (half-open boxes, closed group ranges taken as given, the
// Rayleigh input option), the stress clearing of elements and of their interface springs, the
// interface rebuild and the initial state.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/state.h"

namespace {

struct Case {
    const char* expression;
    const char* expected;
};

// Scripts build the model and change it, while the helpers also read and write the kernel's own
// lists (Elem_List, Spring_List) directly. That direct access belongs after a script has finished,
// which engine.Run ensures by waiting for it.
class DampingState : public BindingTest {
protected:
    // The cases run in order on one model with no reset between them, so a call that succeeds
    // leaves its effect for the cases after it. A mismatch is recorded with its expression and the
    // remaining cases still run.
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    }
    std::string Value(const std::string& expression) { return engine.ValueOf(expression); }
    // std::stod throws when the text does not start with a number, so a value that comes back as
    // "undefined" ends the test with an exception instead of being compared.
    double Number(const std::string& expression) { return std::stod(Value(expression)); }
    // The ASSERT leaves this helper, not the test that called it: after a failed script the test
    // is marked failed but goes on with its next line.
    void Run(const std::string& script) { ASSERT_TRUE(engine.Run(script)) << script; }

    // Two unit cubes side by side along x: group 1 at x 0..1, group 2 at x 1..2; nodes at x 0, 1, 2.
    void Pair() {
        // Starting with dyna.Clear() lets a test call this once per case and get an unchanged
        // model each time. The box x 1..3 holds the centroid at 1.5 but not the one at 0.5, so the
        // second cube alone becomes group 2.
        Run("dyna.Clear(); kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1); kelmor.SetGroupByCoord(2, 1, 3, -1, 2, "
            "-1, 2);"
            "kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 30, 0);");
    }
    // LocalDamp of the node at (x, 0, 0).
    std::string LocalDamp(double x) {
        // std::to_string writes six decimals, so 1.0 enters the script as "1.000000", the same
        // number there. The result stays text, which lets callers compare it with literals such as
        // "0.8".
        return Value("kelmor.GetNodeValue(kelmor.GetNodeID(" + std::to_string(x) + ", 0, 0), 'LocalDamp')");
    }
    // Takes the centroid x of the element, 0.5 or 1.5. Both coefficients are joined inside the
    // script, so 0.001 and 2 come back as the single text "0.001,2" and one comparison covers the
    // pair.
    std::string Rayleigh(double x) {
        const std::string id = "kelmor.GetElemID(" + std::to_string(x) + ", 0.5, 0.5)";
        return Value("kelmor.GetElemValue(" + id + ", 'RayleighDampK') + ',' + kelmor.GetElemValue(" + id +
                     ", 'RayleighDampM')");
    }

    // Two unit cubes stacked along z (group 1 below, group 2 above), jointed between them, with
    // stresses on every sub-cell and forces on every spring.
    void Jointed_Stack() {
        // The springs exist once the UpdateIFaceMesh call in the stack script has run, so the
        // script has to finish before the loops below can put forces on them.
        Run("dyna.Clear();" + kJointedStackScript +
            "kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 30, 0);"
            "kelmor.SetIMat(1e9, 1e9, 30, 0, 0);");
        // Stress is written at both levels, on the element and on each of its sub-cells, because
        // the clearing test checks the two separately.
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            for (double& x : e->Stress) x = -1e5;
            for (int32_t s = 0; s < e->TotalSubCell; ++s)
                for (double& x : e->SubCells[s].Stress) x = -1e5;
        }
        // The forces become 1, 2 and 3. No component starts at zero, so a component that is left
        // uncleared shows, and the value 3 of the last one is what the initial-state test expects
        // to find again.
        for (ContactSpring* s = Spring_List.first; s; s = s->Next)
            for (int k = 0; k < 3; ++k) s->Force[k] = k + 1.0;
    }
    // Returns the first element of the group in list order, which is the whole group in the
    // jointed stack, where each group has one cube. A group without elements gives nullptr, so
    // callers check before they dereference.
    static BlockElement* Elem_Of_Group(int32_t group) {
        for (BlockElement* e = Elem_List.first; e; e = e->Next)
            if (e->Group == group) return e;
        return nullptr;
    }
    // Whether every sub-cell stress of the element is zero; whether every spring on its faces has
    // a zero force (and it has springs).
    static bool Stress_Cleared(const BlockElement* e) {
        // The element's own Stress is not looked at here; the test that uses this compares it
        // separately.
        for (int32_t s = 0; s < e->TotalSubCell; ++s)
            for (double x : e->SubCells[s].Stress)
                if (x != 0.0) return false;
        return true;
    }
    // Springs are reached through the element's own faces, so the two sides of a joint are judged
    // apart. A face node without a spring has a null entry and is skipped.
    static bool Springs_Cleared(const BlockElement* e) {
        int springs = 0;
        bool zero = true;
        for (int32_t f = 0; f < e->TotalFace; ++f)
            for (int32_t k = 0; k < e->Faces[f].NodeCount; ++k)
                if (const ContactSpring* s = e->Faces[f].Springs()[k]) {
                    ++springs;
                    zero = zero && s->Force[0] == 0.0 && s->Force[1] == 0.0 && s->Force[2] == 0.0;
                }
        // Without this count an element that has no springs would pass as cleared, since the flag
        // starts out true.
        EXPECT_GT(springs, 0);
        return zero;
    }
    // Walks the list itself instead of reading a kernel counter, so springs left linked after a
    // rebuild would be counted.
    static int Spring_Count() {
        int n = 0;
        for (ContactSpring* s = Spring_List.first; s; s = s->Next) ++n;
        return n;
    }
    static int Occurrences(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

// Several calls carry more than one bad argument, and the expected text names the one checked
// first. For example ('a', 'b', 1, ...) must complain of the value and not of x0, which fixes the
// order: argument count, then arguments from left to right.
TEST_F(DampingState, DampingChecksInOrder) {
    Pair();
    // Texts are compared to the last character: the group messages end in a full stop before the
    // line end, the coordinate messages do not. Group numbers must be whole and fit the integer
    // range, so 1.5 and 3e10 are both refused. The one call that succeeds, the last, sets Rayleigh
    // damping and so leaves the local damping checked afterwards alone.
    Expect({
        {"kelmor.SetLocalDamp()", "Usage: kelmor.SetLocalDamp(value);\r\n"},
        {"kelmor.SetLocalDamp(0.1, 2)", "Usage: kelmor.SetLocalDamp(value);\r\n"},
        {"kelmor.SetLocalDamp('0.1')", "invalid local damp value argument\r\n"},
        {"kelmor.SetLocalDampByCoord(0.1, 0, 1, 0, 1, 0)",
         "Usage: kelmor.SetLocalDampByCoord(value, x0, x1, y0, y1, z0, z1);\r\n"},
        {"kelmor.SetLocalDampByCoord('a', 'b', 1, 0, 1, 0, 1)", "invalid local damp value argument\r\n"},
        {"kelmor.SetLocalDampByCoord(0.1, 'b', 'c', 0, 1, 0, 1)", "invalid x0 argument\r\n"},
        {"kelmor.SetLocalDampByCoord(0.1, 0, 'c', 0, 1, 0, 1)", "invalid x1 argument\r\n"},
        {"kelmor.SetLocalDampByCoord(0.1, 0, 1, true, 1, 0, 1)", "invalid y0 argument\r\n"},
        {"kelmor.SetLocalDampByCoord(0.1, 0, 1, 0, null, 0, 1)", "invalid y1 argument\r\n"},
        {"kelmor.SetLocalDampByCoord(0.1, 0, 1, 0, 1, [0], 1)", "invalid z0 argument\r\n"},
        {"kelmor.SetLocalDampByCoord(0.1, 0, 1, 0, 1, 0, '1')", "invalid z1 argument\r\n"},
        {"kelmor.SetLocalDampByGroup(0.1, 1)",
         "Usage: kelmor.SetLocalDampByGroup(value, iGroupLow, iGroupUp);\r\n"},
        {"kelmor.SetLocalDampByGroup('a', 1.5, 2)", "invalid local damp value argument\r\n"},
        {"kelmor.SetLocalDampByGroup(0.1, 1.5, 2)", "invalid iGroupLow argument.\r\n"},
        {"kelmor.SetLocalDampByGroup(0.1, '1', 2)", "invalid iGroupLow argument.\r\n"},
        {"kelmor.SetLocalDampByGroup(0.1, Symbol(), 2)", "invalid iGroupLow argument.\r\n"},
        {"kelmor.SetLocalDampByGroup(0.1, 1, 3e10)", "invalid iGroupUp argument.\r\n"},
        {"kelmor.SetRayleighDamp(1)", "Usage: kelmor.SetRayleighDamp(damp_k, damp_m);\r\n"},
        {"kelmor.SetRayleighDamp('a', 'b')", "invalid local damp k value argument\r\n"},
        {"kelmor.SetRayleighDamp(1, 'b')", "invalid local damp m value argument\r\n"},
        {"kelmor.SetRayleighDampByCoord(1, 2, 0, 1, 0, 1, 0)",
         "Usage: kelmor.SetRayleighDampByCoord(damp_k, damp_m, x0, x1, y0, y1, z0, z1);\r\n"},
        {"kelmor.SetRayleighDampByCoord(undefined, 2, 'x', 1, 0, 1, 0, 1)",
         "invalid local damp k value argument\r\n"},
        {"kelmor.SetRayleighDampByCoord(1, '2', 'x', 1, 0, 1, 0, 1)",
         "invalid local damp m value argument\r\n"},
        {"kelmor.SetRayleighDampByCoord(1, 2, 'x', 1, 0, 1, 0, 1)", "invalid x0 argument\r\n"},
        {"kelmor.SetRayleighDampByCoord(1, 2, 0, 1, 0, 1, 0, 'z')", "invalid z1 argument\r\n"},
        {"kelmor.SetRayleighDampByGroup(1, 2, 1)",
         "Usage: kelmor.SetRayleighDampByGroup(damp_k, damp_m, iGroupLow, iGroupUp);\r\n"},
        {"kelmor.SetRayleighDampByGroup('1', 2, 1.5, 2)", "invalid local damp k value argument\r\n"},
        {"kelmor.SetRayleighDampByGroup(1, false, 1.5, 2)", "invalid local damp m value argument\r\n"},
        {"kelmor.SetRayleighDampByGroup(1, 2, 1.5, 2)", "invalid iGroupLow argument.\r\n"},
        {"kelmor.SetRayleighDampByGroup(1, 2, 1, 2.5)", "invalid iGroupUp argument.\r\n"},
        {"kelmor.SetRayleighDampByGroup(1, 2, 1, 2)", "<none>"},
    });
    // The refused calls changed nothing: local damping is the reset value everywhere.
    for (double x : {0.0, 1.0, 2.0}) EXPECT_EQ(LocalDamp(x), "0.8") << x;
}

// Local damping is a node value. Choosing group 2 therefore also changes the nodes at x = 1, which
// its element shares with group 1, and the expected values are 0.8, 0.2, 0.2.
TEST_F(DampingState, LocalDampSelections) {
    struct Selection {
        const char* script;
        const char* at0;  // LocalDamp of the nodes at x = 0, 1, 2
        const char* at1;
        const char* at2;
    };
    // The second box runs over x 1..2.5, so the nodes at 1 and 2 are taken and the one at 0 keeps
    // the reset value 0.8. Its y and z ranges start at 0, exactly where the nodes that are read
    // lie, which tests the included lower bound on those axes too.
    for (const Selection& c : {
             Selection{"kelmor.SetLocalDamp(0.1)", "0.1", "0.1", "0.1"},
             // Half-open: a node on x0 is taken, a node on x1 is not.
             Selection{"kelmor.SetLocalDampByCoord(0.3, 0, 1, -1, 2, -1, 2)", "0.3", "0.8", "0.8"},
             Selection{"kelmor.SetLocalDampByCoord(0.3, 1, 2.5, 0, 1.5, 0, 1.5)", "0.8", "0.3", "0.3"},
             // Bounds are not sorted: a reversed pair takes nothing.
             Selection{"kelmor.SetLocalDampByCoord(0.3, 2.5, -1, -1, 2, -1, 2)", "0.8", "0.8", "0.8"},
             Selection{"kelmor.SetLocalDampByGroup(0.2, 2, 2)", "0.8", "0.2", "0.2"},
             Selection{"kelmor.SetLocalDampByGroup(0, 1, 2)", "0", "0", "0"},
             Selection{"kelmor.SetLocalDampByGroup(0.2, 2, 1)", "0.8", "0.8", "0.8"},
         }) {
        // A new model per case, because damping set by one case would otherwise still be there
        // when the next expects 0.8 on the nodes it leaves out.
        Pair();
        Run(c.script);
        EXPECT_EQ(LocalDamp(0), c.at0) << c.script;
        EXPECT_EQ(LocalDamp(1), c.at1) << c.script;
        EXPECT_EQ(LocalDamp(2), c.at2) << c.script;
    }
}

// Rayleigh damping is an element value, so a box selects by centroid and no element is affected
// through shared nodes, unlike local damping.
TEST_F(DampingState, RayleighSelections) {
    struct Selection {
        const char* script;
        bool first, second;  // set: the element at x 0..1, the one at x 1..2
    };
    for (const Selection& c : {
             Selection{"kelmor.SetRayleighDamp(0.001, 2)", true, true},
             // Centroids at x 0.5 and 1.5: on x1 excluded, on x0 included.
             Selection{"kelmor.SetRayleighDampByCoord(0.001, 2, 0, 1.5, -1, 2, -1, 2)", true, false},
             Selection{"kelmor.SetRayleighDampByCoord(0.001, 2, 1.5, 3, 0.5, 2, 0.5, 2)", false, true},
             Selection{"kelmor.SetRayleighDampByCoord(0.001, 2, 3, -1, -1, 2, -1, 2)", false, false},
             Selection{"kelmor.SetRayleighDampByGroup(0.001, 2, 2, 2)", false, true},
             Selection{"kelmor.SetRayleighDampByGroup(0.001, 2, 2, 1)", false, false},
         }) {
        Pair();
        // The starting values are read from the fresh model instead of being written into the
        // test, so an element outside the selection is compared with what it really had.
        const std::string first = Rayleigh(0.5), second = Rayleigh(1.5);
        // If the starting pair already equalled the pair being set, a selected and an unselected
        // element could not be told apart.
        ASSERT_NE(first, "0.001,2");
        Run(c.script);
        EXPECT_EQ(Rayleigh(0.5), c.first ? "0.001,2" : first) << c.script;
        EXPECT_EQ(Rayleigh(1.5), c.second ? "0.001,2" : second) << c.script;
    }
}

// With w = 2 pi f, the ratio r and frequency f become K = r / w and M = r w, which give M / (2w) +
// K w / 2 = r at that frequency. For r = 0.05 and f = 10, w is about 62.83, K about 7.96e-4 and M
// about 3.1416.
TEST_F(DampingState, RatioAndFrequencyBecomeTheCoefficientsUnderOption2) {
    const double omega = 2.0 * std::numbers::pi * 10.0;
    for (const char* script :
         {"kelmor.SetRayleighDamp(0.05, 10)", "kelmor.SetRayleighDampByGroup(0.05, 10, 1, 2)",
          "kelmor.SetRayleighDampByCoord(0.05, 10, 0, 2, 0, 1, 0, 1)"}) {
        Pair();
        // The option is read as part of the damping call's meaning, so it has to be set before the
        // script under test runs; the same two numbers would otherwise be taken as the
        // coefficients.
        Run("dyna.Set('RDamp_Input_Option 2');");
        Run(script);
        for (const char* x : {"0.5", "1.5"}) {
            const std::string id = std::string("kelmor.GetElemID(") + x + ", 0.5, 0.5)";
            EXPECT_NEAR(Number("kelmor.GetElemValue(" + id + ", 'RayleighDampK')"), 0.05 / omega, 1e-15)
                << script << " at " << x;
            EXPECT_NEAR(Number("kelmor.GetElemValue(" + id + ", 'RayleighDampM')"), 0.05 * omega, 1e-12)
                << script << " at " << x;
        }
        // The same values read straight from the kernel's elements, without the trip through
        // script text, and for each element in the list instead of those found by position.
        for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
            EXPECT_DOUBLE_EQ(e->RayleighDampK, 0.05 / omega);
            EXPECT_DOUBLE_EQ(e->RayleighDampM, 0.05 * omega);
        }
        // Puts the option back so that the next pass starts with the coefficients taken as given.
        Run("dyna.Set('RDamp_Input_Option 1');");
    }
}

// Line ends are part of the expected text: usage messages here end in "\n", while the group and
// radius messages end in "\r\n". A group that is a Symbol gets a different message from 1.5 or
// '1'. In the last call the point is given as the text '0,0,0' and is accepted.
TEST_F(DampingState, StateCommandChecksInOrder) {
    Pair();
    Expect({
        {"kelmor.UpdateIFaceMesh(1)", "Usage: kelmor.UpdateIFaceMesh();\n"},
        {"kelmor.InitialBlockState(0)", "Usage: kelmor.InitialBlockState();\n"},
        {"kelmor.CalElemStiffMatrix(true)", "Usage: kelmor.CalElemStiffMatrix();\n"},
        {"kelmor.ClearStress(1)", "Usage: kelmor.ClearStress();\n"},
        {"kelmor.ClearStressByGroup()", "Usage: kelmor.ClearStressByGroup(igroup);\n"},
        {"kelmor.ClearStressByGroup(1, 2)", "Usage: kelmor.ClearStressByGroup(igroup);\n"},
        {"kelmor.ClearStressByGroup(Symbol())", "invalid igroup argument.\r\n"},
        {"kelmor.ClearStressByGroup(1.5)", "igroup argument must be integer.\r\n"},
        {"kelmor.ClearStressByGroup('1')", "igroup argument must be integer.\r\n"},
        {"kelmor.ClearStressByCylinder([0,0,0], [0,0,1], 1)",
         "Usage: kelmor.ClearStressByCylinder(point1[3],point2[3],fRad1,fRad2);\n"},
        {"kelmor.ClearStressByCylinder(Symbol(), Symbol(), 'a', 'b')", "invalid point1[3] argument.\n"},
        {"kelmor.ClearStressByCylinder([0,0,0], Symbol(), 'a', 'b')", "invalid point2[3] argument.\n"},
        {"kelmor.ClearStressByCylinder([0,0,0], [0,0,1], 'a', 'b')", "invalid fRad1 argument.\r\n"},
        {"kelmor.ClearStressByCylinder([0,0,0], [0,0,1], 0, 'b')", "invalid fRad2 argument.\r\n"},
        {"kelmor.ClearStressByCylinder('0,0,0', [0,0,1], 0, 1)", "<none>"},
    });
}

// Elements are chosen by centroid, at (0.5, 0.5, 0.5) and (0.5, 0.5, 1.5). The axis from z 1.2 to
// 3 spans the upper one alone, and an inner radius of 0.2 leaves out both, as they lie at distance
// 0 from the axis.
TEST_F(DampingState, ClearStressSelectsElementsAndTheirInterfaceSprings) {
    struct Selection {
        const char* script;
        bool lower, upper;  // cleared: the element of group 1 (z 0..1), of group 2 (z 1..2)
    };
    for (const Selection& c : {
             // The axis through the lower centroid: the upper element and its springs keep theirs.
             Selection{"kelmor.ClearStressByCylinder([0.5, 0.5, 0], [0.5, 0.5, 1], 0, 0.1)", true, false},
             Selection{"kelmor.ClearStressByCylinder([0.5, 0.5, 1.2], [0.5, 0.5, 3], 0, 0.1)", false, true},
             // A hollow cylinder whose inner radius leaves out the centroids on the axis.
             Selection{"kelmor.ClearStressByCylinder([0.5, 0.5, -1], [0.5, 0.5, 3], 0.2, 5)", false, false},
             Selection{"kelmor.ClearStressByGroup(2)", false, true},
             Selection{"kelmor.ClearStressByGroup(3)", false, false},
             Selection{"kelmor.ClearStress()", true, true},
         }) {
        // Stresses and forces are put back for each case, since the case before may have cleared
        // them.
        Jointed_Stack();
        // Each pass builds new elements, so these pointers must be looked up after Jointed_Stack()
        // and not be carried from one case to the next.
        const BlockElement* lower = Elem_Of_Group(1);
        const BlockElement* upper = Elem_Of_Group(2);
        ASSERT_TRUE(lower && upper);
        Run(c.script);
        EXPECT_EQ(Stress_Cleared(lower), c.lower) << c.script;
        // Each side of the joint holds springs of its own, so clearing one cube must leave the
        // forces on the springs of the other in place.
        EXPECT_EQ(Springs_Cleared(lower), c.lower) << c.script;
        EXPECT_EQ(Stress_Cleared(upper), c.upper) << c.script;
        EXPECT_EQ(Springs_Cleared(upper), c.upper) << c.script;
        // The element's own stress goes with its sub-cells' (in Solid_Cal_Mode 2 it is the stress).
        EXPECT_EQ(lower->Stress[2], c.lower ? 0.0 : -1e5) << c.script;
        EXPECT_EQ(upper->Stress[2], c.upper ? 0.0 : -1e5) << c.script;
    }
}

TEST_F(DampingState, InterfaceRebuildWaitsForMarksThenRebuildsEachTime) {
    const std::string initializing = "Initializing interface information";
    // The cubes are grouped but no interface is marked yet, so they still share the four nodes
    // between them.
    Run("kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1); kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);");
    const std::string before = engine.Output();
    Run("kelmor.UpdateIFaceMesh();");
    EXPECT_EQ(engine.Output(), before) << "nothing marked: nothing printed";
    EXPECT_EQ(Spring_Count(), 0);
    EXPECT_EQ(JointMeshUpdated, 0);
    // Three layers of four nodes: 12 while the middle layer is shared.
    EXPECT_EQ(Value("dyna.GetValue('Total_Node_Num')"), "12");

    Run("kelmor.CrtIFaceByGroup(1, 2);");
    // Marked but not rebuilt: the calculation is refused.
    engine.m_host.messages.clear();
    // With a model and material set, the refusal that follows is about the interface mesh alone.
    Run("kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 30, 0);");
    // The raised text has the failed call in front and a line end after it, while the message box
    // checked below shows the bare sentence.
    EXPECT_EQ(engine.ErrorOf("dyna.Solve(1)"),
              "Failed to run dyna.Solve(nSteps);\nError! The interface mesh should be updated before "
              "calculation!\n");
    ASSERT_EQ(engine.m_host.messages.size(), 1u);
    EXPECT_EQ(engine.m_host.messages[0], "Error! The interface mesh should be updated before calculation!");
    EXPECT_EQ(Value("dyna.GetValue('Iter_Now')"), "0");
    const std::string marked = engine.Output();
    Run("kelmor.UpdateIFaceMesh();");
    // Output() grows by appending within a test, so cutting off the length saved before the call
    // leaves what the call itself printed.
    EXPECT_EQ(Occurrences(engine.Output().substr(marked.size()), initializing), 1);
    EXPECT_EQ(JointMeshUpdated, 1);
    const int springs = Spring_Count();
    EXPECT_EQ(springs, 8) << "four face nodes on each side of the joint";
    // The joint gives each side its own copy of the middle layer: 12 + 4 = 16 nodes.
    EXPECT_EQ(Value("dyna.GetValue('Total_Node_Num')"), "16");

    // The second call rebuilds again: the springs are replaced, not doubled, and the nodes keep
    // the damping given them.
    Run("kelmor.SetLocalDamp(0.1);");
    const std::string rebuilt = engine.Output();
    Run("kelmor.UpdateIFaceMesh();");
    EXPECT_EQ(Occurrences(engine.Output().substr(rebuilt.size()), initializing), 1);
    EXPECT_EQ(Spring_Count(), springs);
    EXPECT_EQ(Value("kelmor.GetNodeValue(1, 'LocalDamp')"), "0.1");
}

// Failure marks and a stress are written into the kernel first, so that the command has something
// to reset and something it must keep.
TEST_F(DampingState, InitialBlockStateClearsFailureRecordsAndKeepsStresses) {
    Jointed_Stack();
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        e->State = 8;
        e->FailIter = 12;
        e->PlasticStrain[1] = 1e-3;
        e->Stress[2] = -4e4;
    }
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        s->BrokenTypeNow = 2;
        s->BrokenIter = 7;
        s->ShearDisp1 = 1e-4;
    }
    Run("kelmor.InitialBlockState();");
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        EXPECT_EQ(e->State, 0);
        // The reset value for an iteration record is -1, not 0, so that "never happened" differs
        // from iteration 0.
        EXPECT_EQ(e->FailIter, -1);
        EXPECT_EQ(e->PlasticStrain[1], 0.0);
        EXPECT_EQ(e->Stress[2], -4e4);
    }
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        EXPECT_EQ(s->BrokenTypeNow, 0);
        EXPECT_EQ(s->BrokenIter, -1);
        EXPECT_EQ(s->ShearDisp1, 0.0);
        // The force given by Jointed_Stack(), k + 1 for k = 2, is still there: the command resets
        // the break records and shear displacement but not the load the spring carries.
        EXPECT_EQ(s->Force[2], 3.0);
    }
}

TEST_F(DampingState, StiffnessMatricesForEveryLiveSubCell) {
    Pair();
    // The second element is switched off before the matrices are computed; in the other order it
    // would still be live when the command runs.
    Run("kelmor.SetElemValue(kelmor.GetElemID(1.5, 0.5, 0.5), 'IfUsed', 0); kelmor.CalElemStiffMatrix();");
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int32_t s = 0; s < e->TotalSubCell; ++s) {
            // A sub-cell of an element that is switched off has no matrix and gives a null
            // pointer, so the pointer is checked before any entry is read.
            const double* k = SubCell_Stiff_Matrix(e, s);
            if (e->IfUsed != 1) {
                EXPECT_EQ(k, nullptr);
                continue;
            }
            ASSERT_NE(k, nullptr);
            // In a 12 by 12 matrix stored in one run, diagonal entry i is at 12i + i = 13i, from 0
            // up to 143, the last entry.
            for (int i = 0; i < 12; ++i) EXPECT_GT(k[13 * i], 0.0);  // diagonal of the 12x12 matrix
        }
}

}  // namespace
