// The time-history load methods and the fluid level from scripts: argument counts and usage
// lines, the text of every argument in reading order, booleans and lists as the kit reads
// them, and what reaches the kernel's tables.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "binding_engine.h"
#include "bindings/kit/binding_kit.h"
#include "kernel/conditions/time_history_loads.h"

namespace {

namespace fs = std::filesystem;

// One argument: a valid value, a value of the wrong kind and the text that refuses it.
struct Argument {
    // All three are script source pasted into the call as it stands, so a script string carries
    // its own quotes: "'force'" passes a string and "5" passes a number.
    std::string valid, bad, text;
};

// One row per script method. The place of an entry in args is its place in the script call, so the
// index k in the tests is also the argument number.
struct Method {
    std::string name;
    std::vector<Argument> args;
    bool orMore;  // further arguments are ignored
    // Compared character for character, including the line end, which is \n for some methods and
    // \r\n for others. Copy it exactly when a row changes.
    std::string usage;
};

const std::string kName = "Invalid name argument.\r\n";
// The first argument is refused with one of two texts depending on the method, which is why Head
// takes the text as a parameter.
const std::string kModelName = "Invalid strModelName argument.\r\n";

// The three arguments that open each method's list. The bad if_set is the number 1, so a truthy
// number does not pass for a boolean. The bad list is a Symbol, because numbers, texts and nested
// lists are all accepted as lists, as BooleansListsAndGroupRangesAsRead shows.
std::vector<Argument> Head(const std::string& nameText) {
    return {{"'force'", "5", nameText},
            {"false", "1", "invalid if_set argument.\r\n"},
            {"[0, 0, 1]", "Symbol()", "invalid afFire_Pos[3] argument.\n"}};
}
std::vector<Argument> Sine() {
    std::vector<Argument> a;
    // The bad value '1' is a numeric text, so the test fails if the binding starts to convert
    // strings to numbers.
    for (const char* n : {"fKesai", "fAmp", "fCycle", "fIniPhase", "fBegTime", "fFinTime"})
        a.push_back({"1", "'1'", "invalid " + std::string(n) + " argument\r\n"});
    return a;
}
std::vector<Argument> Line() {
    std::vector<Argument> a;
    // Here the bad value is true, which a script would otherwise convert to 1. Together with the
    // quoted '1' in Sine it covers two tempting conversions.
    for (const char* n : {"fT0", "fV0", "fT1", "fV1"})
        a.push_back({"1", "true", "invalid " + std::string(n) + " argument\r\n"});
    return a;
}
std::vector<Argument> File() {
    // The valid name is a placeholder: ValidCall looks for exactly this text, quotes included, and
    // puts the full path in its place. Change both together.
    return {{"'history.txt'", "7", "Invalid fname argument.\r\n"}};
}
std::vector<Argument> Box() {
    // From -9 to 9 encloses the whole 1 x 1 x 2 brick that SetUp builds, so a valid call selects
    // every node.
    return {{"[-9, 9]", "Symbol()", "invalid x[2] argument.\n"},
            {"[-9, 9]", "Symbol()", "invalid y[2] argument.\n"},
            {"[-9, 9]", "Symbol()", "invalid z[2] argument.\n"}};
}
// The refusal texts speak of origin and normal where the usage lines say fEnd1 and fEnd2. The
// valid axis runs through the middle of the brick from z = -1 to z = 3, and radii 0 to 9 take in
// all of it.
std::vector<Argument> Cylinder() {
    return {{"[0.5, 0.5, -1]", "Symbol()", "invalid origin[3] argument.\n"},
            {"[0.5, 0.5, 3]", "Symbol()", "invalid normal[3] argument.\n"},
            {"0", "'0'", "invalid fRad1 argument\r\n"},
            {"9", "null", "invalid fRad2 argument\r\n"}};
}
std::vector<Argument> Group() {
    // Groups 1 to 2 cover both elements of the test brick, and five zeros in fDir leave the faces
    // unfiltered.
    return {{"[1, 2]", "Symbol()", "invalid nGrp[2] argument.\n"},
            {"[-9, 9, -9, 9, -9, 9]", "Symbol()", "invalid fCoord[6] argument.\n"},
            {"[0, 0, 0, 0, 0]", "Symbol()", "invalid fDir[5] argument.\n"}};
}
// Appends the parts in the order given, so that order must match the order of the arguments in the
// script call.
std::vector<Argument> Join(std::initializer_list<std::vector<Argument>> parts) {
    std::vector<Argument> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const std::vector<Method>& Methods() {
    // Built once on the first call and returned by reference, so the tests can hold references to
    // its rows while they loop.
    static const std::vector<Method> methods = {
        {"ApplyDynaSinVarByCoord", Join({Head(kName), Sine(), Box()}), false,
         "Usage: kelmor.ApplyDynaSinVarByCoord(name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,fBegTime,"
         "fFinTime,x[2],y[2],z[2]);\n"},
        {"ApplyDynaLineVarByCoord", Join({Head(kName), Line(), Box()}), false,
         "Usage: kelmor.ApplyDynaLineVarByCoord(name,if_set,coeff[3],fT0,fV0, fT1,fV1,x[2],y[2],z[2]);\n"},
        {"ApplyDynaVarFromFileByCoord", Join({Head(kName), File(), Box()}), false,
         "Usage: kelmor.ApplyDynaVarFromFileByCoord(name,if_set,coeff[3],fname,x[2],y[2],z[2]);\n"},
        {"ApplyDynaSinVarByCylinder", Join({Head(kModelName), Sine(), Cylinder()}), true,
         "Usage: kelmor.ApplyDynaSinVarByCylinder(name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,fBegTime,"
         "fFinTime,fEnd1[3],fEnd2[3],fRad1,fRad2);\r\n"},
        {"ApplyDynaLineVarByCylinder", Join({Head(kModelName), Line(), Cylinder()}), true,
         "Usage: kelmor.ApplyDynaLineVarByCylinder(name,if_set,coeff[3],fT0,fV0,fT1,fV1,fEnd1[3],fEnd2[3],"
         "fRad1,fRad2);\r\n"},
        {"ApplyDynaVarFromFileByCylinder", Join({Head(kName), File(), Cylinder()}), true,
         "Usage: kelmor.ApplyDynaVarFromFileByCylinder(name,if_set,coeff[3],fname,fEnd1[3],fEnd2[3],fRad1,"
         "fRad2);\r\n"},
        {"ApplyDynaSinVarByGCD", Join({Head(kModelName), Sine(), Group()}), true,
         "Usage: kelmor.ApplyDynaSinVarByGCD(name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,fBegTime,"
         "fFinTime, nGrp[2], fCoord[6], fDir[5]);\r\n"},
        {"ApplyDynaLineVarByGCD", Join({Head(kModelName), Line(), Group()}), true,
         "Usage: kelmor.ApplyDynaLineVarByGCD(name,if_set,coeff[3],fT0,fV0,fT1,fV1,nGrp[2], fCoord[6], "
         "fDir[5]);\r\n"},
        {"ApplyDynaVarFromFileByGCD", Join({Head(kName), File(), Group()}), false,
         "Usage: kelmor.ApplyDynaVarFromFileByGCD(name,if_set,coeff[3],fname,nGrp[2], fCoord[6], "
         "fDir[5]);\r\n"},
        {"ApplyDynaSinVarBySel", Join({Head(kName), Sine()}), false,
         "Usage: kelmor.ApplyDynaSinVarBySel(<name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,fBegTime,"
         "fFinTime>);\n"},
        {"ApplyDynaLineVarBySel", Join({Head(kName), Line()}), false,
         "Usage: kelmor.ApplyDynaLineVarBySel( <name, if_set, coeff[3], fT0, fV0, fT1, fV1> );\n"},
        {"ApplyDynaVarFromFileBySel", Join({Head(kName), File()}), false,
         "Usage: kelmor.ApplyDynaVarFromFileBySel( <name,if_set,coeff[3],fname> );\n"},
    };
    return methods;
}

std::string Call(const std::string& method, const std::vector<std::string>& args) {
    std::string text = "kelmor." + method + "(";
    // The separator goes before each argument but the first: Call("F", {"1", "'a'"}) gives
    // kelmor.F(1, 'a'), and an empty list gives kelmor.F(). No semicolon is added, so the result
    // can also stand inside a larger expression.
    for (std::size_t k = 0; k < args.size(); ++k) text += (k ? ", " : "") + args[k];
    return text + ")";
}

// Returns a new list each time, so a test can replace, drop or add an argument without touching
// the shared table.
std::vector<std::string> Valid(const Method& m) {
    std::vector<std::string> v;
    for (const Argument& a : m.args) v.push_back(a.valid);
    return v;
}

class DynamicLoads : public BindingTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the steps below already run scripts in its engine.
        BindingTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("tovrix_dynaload_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // A count of 3, then three pairs of time and value; the record made from it must report 3
        // samples. The temporary stream closes at the end of the statement, so the file is
        // complete before a script opens it.
        std::ofstream(dir / "history.txt") << "3\n0 0\n1 1\n2 0\n";
        // Two unit cubes stacked in z with 2 x 2 x 3 = 12 nodes. The upper cube, found by its
        // centre at z = 1.5, moves to group 2 while the lower one stays in group 1; the node and
        // face counts in the tests rest on this.
        ASSERT_TRUE(
            engine.Run("kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1); kelmor.SetModel('linear');"
                       "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);"
                       "kelmor.SetElemValue(kelmor.GetElemID(0.5, 0.5, 1.5), 'Group', 2);"));
        // Drops whatever the set-up reported, so a message found later comes from the test itself.
        engine.m_host.messages.clear();
    }
    // Removes the whole directory, including the extra files that single tests write into it.
    void TearDown() override { fs::remove_all(dir); }
    static std::size_t Records() {
        // The sum over the three kernel tables. Tests use it to show that a refused call left no
        // record in any of them, whichever quantity it named.
        return DynaVelBounds.size() + DynaForceBounds.size() + DynaFaceBounds.size();
    }
    // A valid call with the history file named by its full path.
    std::string ValidCall(const Method& m, std::vector<std::string> args) const {
        // args is taken by value, so the path is put into a copy and the caller's list keeps the
        // placeholder.
        for (std::string& a : args)
            if (a == "'history.txt'") a = "'" + (dir / "history.txt").string() + "'";
        return Call(m.name, args);
    }
    std::string Last_Message() const {
        // Calling back() on an empty vector is undefined, so an empty list gives a marker that
        // shows up plainly in a failed comparison.
        return engine.m_host.messages.empty() ? "<none>" : engine.m_host.messages.back();
    }

    fs::path dir;
};

TEST_F(DynamicLoads, EveryArgumentIsRefusedWithItsTextInReadingOrder) {
    for (const Method& m : Methods()) {
        const std::vector<std::string> valid = Valid(m);
        for (std::size_t k = 0; k < m.args.size(); ++k) {
            // Starts again from the valid list in each round, so exactly one argument is wrong.
            // Getting the text of argument k then also shows that the other arguments did not
            // raise an error before it.
            std::vector<std::string> args = valid;
            args[k] = m.args[k].bad;
            EXPECT_EQ(engine.ErrorOf(Call(m.name, args)), m.args[k].text) << m.name << " argument " << k;
        }
        // Every argument wrong: the first one read speaks.
        std::vector<std::string> bad;
        // With everything wrong, only a method that reads its first argument before the rest can
        // answer with args[0].text.
        for (const Argument& a : m.args) bad.push_back(a.bad);
        EXPECT_EQ(engine.ErrorOf(Call(m.name, bad)), m.args[0].text) << m.name;
    }
    // Compares with zero rather than with an earlier count, so this test relies on the three
    // tables being empty when it starts.
    EXPECT_EQ(Records(), 0u);
}

TEST_F(DynamicLoads, CountsGiveTheUsageLineOrIgnoreFurtherArguments) {
    for (const Method& m : Methods()) {
        std::vector<std::string> args = Valid(m);
        // One argument too few is the nearest miss. The remaining arguments are valid, so the
        // usage line can only come from the count.
        args.pop_back();
        EXPECT_EQ(engine.ErrorOf(Call(m.name, args)), m.usage) << m.name << " short";
        EXPECT_EQ(engine.ErrorOf(Call(m.name, {})), m.usage) << m.name << " empty";
        args = Valid(m);
        args.push_back("'extra'");
        const std::size_t before = Records();
        // The rows that ignore further arguments are cylinder and group forms, none of which needs
        // a selection, so the call goes through to the kernel and adds its one record.
        if (m.orMore) {
            EXPECT_EQ(engine.ErrorOf(ValidCall(m, args)), "<none>") << m.name;
            EXPECT_EQ(Records(), before + 1) << m.name;
        } else {
            // The arguments before the extra one are valid and the history file exists, so the
            // refusal is due to the count alone.
            EXPECT_EQ(engine.ErrorOf(ValidCall(m, args)), m.usage) << m.name << " long";
            EXPECT_EQ(Records(), before) << m.name;
        }
    }
}

TEST_F(DynamicLoads, EachMethodAppendsOneRecordToItsQuantitysTable) {
    for (const Method& m : Methods()) {
        if (m.name.find("BySel") != std::string::npos) continue;  // needs a document selection
        // The quotes belong to the text, so the letters start at index 1. Index 1 is 'v' for
        // velocity alone, and index 2 is 'o' for force and 'a' for face_force; the three checks
        // below pick the expected table by these letters.
        for (const char* quantity : {"'velocity'", "'force'", "'face_force'"}) {
            std::vector<std::string> args = Valid(m);
            args[0] = quantity;
            // Sizes are taken before each call because the tables keep growing through the loops.
            // Checking all three also catches a record that lands in the wrong table.
            const std::size_t vel = DynaVelBounds.size(), force = DynaForceBounds.size(),
                              face = DynaFaceBounds.size();
            EXPECT_EQ(engine.ErrorOf(ValidCall(m, args)), "<none>") << m.name << quantity;
            EXPECT_EQ(DynaVelBounds.size() - vel, quantity[1] == 'v' ? 1u : 0u) << m.name << quantity;
            EXPECT_EQ(DynaForceBounds.size() - force, quantity[2] == 'o' ? 1u : 0u) << m.name << quantity;
            EXPECT_EQ(DynaFaceBounds.size() - face, quantity[2] == 'a' ? 1u : 0u) << m.name << quantity;
        }
    }
    // The time forms: the sine, the line in its stored order, the file's samples.
    ASSERT_TRUE(engine.Run(Call("ApplyDynaSinVarByCoord", {"'force'", "false", "[1,0,0]", "0.1", "2", "3",
                                                           "0.5", "4", "5", "[0,1]", "[0,1]", "[0,2]"})));
    // The reference is read in full before the next call appends to the same table.
    const DynaBound& s = DynaForceBounds.back();
    EXPECT_EQ(s.IsSine, 1);
    // All six numbers differ, so two swapped fields would show.
    EXPECT_EQ(std::vector<double>({s.fKesai, s.fAmp, s.fCycle, s.fIniPhase, s.fBegTime, s.fFinTime}),
              std::vector<double>({0.1, 2, 3, 0.5, 4, 5}));
    // The box [0,1] x [0,1] x [0,2] fits the brick exactly: 2 x 2 x 3 nodes, those on the limits
    // included.
    EXPECT_EQ(s.NodeCount, 12);
    ASSERT_TRUE(engine.Run(Call("ApplyDynaLineVarByCoord", {"'force'", "false", "[1,0,0]", "1", "2", "3", "4",
                                                            "[0,1]", "[0,1]", "[0,2]"})));
    const DynaBound& l = DynaForceBounds.back();
    EXPECT_EQ(std::vector<double>({l.fT0, l.fV0, l.fT1, l.fV1}), std::vector<double>({1, 2, 3, 4}));
    // The newest face record is still the one from the loop above, whose last call was
    // ApplyDynaVarFromFileByGCD with 'face_force'; its file holds 3 samples. Reordering Methods()
    // can break this line.
    EXPECT_EQ(DynaFaceBounds.back().SampleCount, 3);
}

TEST_F(DynamicLoads, BooleansListsAndGroupRangesAsRead) {
    struct Case {
        const char* call;
        double coeff[3];
        int ifSet, nodes;
    };
    // Missing parts of a list become 0 and surplus parts are dropped: 1 gives (1, 0, 0), [[2], [3,
    // 4, 5]] is flattened to (2, 3, 4), and the unreadable first part of 'a,2' gives (0, 2, 0).
    // The same filling turns a z range of 0 into 0 to 0, which leaves the 4 bottom nodes, and a
    // group range of 2 into 2 to 0, which matches nothing.
    const Case cases[] = {
        {"ApplyDynaLineVarByCoord('velocity', true, '0,0,1', 0, 1, 1, 1, [0,1], [0,1], [0,2])",
         {0, 0, 1},
         1,
         12},
        {"ApplyDynaLineVarByCoord('velocity', false, 1, 0, 1, 1, 1, [0,1], [0,1], [0,2])", {1, 0, 0}, 0, 12},
        {"ApplyDynaLineVarByCoord('velocity', false, [[2], [3, 4, 5]], 0, 1, 1, 1, [1,0], [0,1], [0,2])",
         {2, 3, 4},
         0,
         0},  // a box that is not sorted holds nothing
        {"ApplyDynaLineVarByCoord('velocity', false, 'a,2', 0, 1, 1, 1, [0,1], [0,1], 0)", {0, 2, 0}, 0, 4},
        // nGrp read as atoi reads: 1.9 is 1; "2,1" is passed as read and selects nothing.
        {"ApplyDynaLineVarByGCD('velocity', false, [0,0,1], 0, 1, 1, 1, '1.9,2.9', [-9,9,-9,9,-9,9], [0])",
         {0, 0, 1},
         0,
         12},
        {"ApplyDynaLineVarByGCD('velocity', false, [0,0,1], 0, 1, 1, 1, [2, 1], [-9,9,-9,9,-9,9], [0])",
         {0, 0, 1},
         0,
         0},
        {"ApplyDynaLineVarByGCD('velocity', false, [0,0,1], 0, 1, 1, 1, [2], [-9,9,-9,9,-9,9], [0])",
         {0, 0, 1},
         0,
         0},
        {"ApplyDynaLineVarByGCD('velocity', false, [0,0,1], 0, 1, 1, 1, 2, [-9,9,-9,9,-9,9], [0])",
         {0, 0, 1},
         0,
         0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(engine.ErrorOf(std::string("kelmor.") + c.call), "<none>") << c.call;
        const DynaBound& r = DynaVelBounds.back();
        // Copying both arrays into vectors compares their elements; the bare arrays would be
        // compared by address.
        EXPECT_EQ(std::vector<double>(r.coeff, r.coeff + 3), std::vector<double>(c.coeff, c.coeff + 3))
            << c.call;
        EXPECT_EQ(r.if_set, c.ifSet) << c.call;
        EXPECT_EQ(r.NodeCount, c.nodes) << c.call;
    }
}

TEST_F(DynamicLoads, DirectionFilterOfTheGroupForm) {
    struct Case {
        const char* dir;
        int faces;
    };
    // Two cubes have 12 faces, 2 of them glued together, which leaves 10 without a filter. With
    // the first part set to 1, the next three act as a direction: (0, 0, 1) finds the top, (0, 0,
    // -1) the bottom, (1, 0, 0) one side of each cube, and (0, 0, 2) nothing, so the vector must
    // have unit length. The second row gives the list as text.
    for (const Case& c : {Case{"[0,0,0,0,0]", 10}, Case{"'1,0,0,1,0.01'", 1}, Case{"[1,0,0,-1,0.01]", 1},
                          Case{"[1,1,0,0,0.01]", 2}, Case{"[1,0,0,2,0.01]", 0}}) {
        ASSERT_TRUE(
            engine.Run(std::string("kelmor.ApplyDynaLineVarByGCD('face_force', true, [0,0,1], 0, 1, 1, "
                                   "1, [1, 2], [-9,9,-9,9,-9,9], ") +
                       c.dir + ");"));
        EXPECT_EQ(DynaFaceBounds.back().FaceCount, c.faces) << c.dir;
    }
    // Range 2 to 2 takes the upper cube alone: 6 faces less the glued one. The short list [0] is
    // filled with zeros and so sets no filter.
    ASSERT_TRUE(
        engine.Run("kelmor.ApplyDynaSinVarByGCD('face_force', true, [0,0,1], 0, 1, 1, 0, 0, 1, [2, 2], "
                   "[-9,9,-9,9,-9,9], [0]);"));
    EXPECT_EQ(DynaFaceBounds.back().FaceCount, 5);  // the glued face between the groups is left out
}

TEST_F(DynamicLoads, KernelRefusalsShowTheirMessageAndAddNoRecord) {
    struct Case {
        const char* what;
        std::string call;
        std::string message;
    };
    // This file is not created anywhere, so opening it must fail.
    const std::string missing = (dir / "none.txt").string();
    // The kernel's message contains the path, which is known only at run time; the case rows
    // therefore hold std::string and not const char*.
    const std::string notOpened =
        "The file " + missing +
        " cannot be opened; please check that the file exists and that its name is right!\n";
    // The quantity name is matched with regard to case, so 'Velocity' is refused and quoted back
    // as it was given.
    const Case cases[] = {
        {"capital V",
         "kelmor.ApplyDynaLineVarByCoord('Velocity', false, [1,0,0], 0, 1, 1, 1, [0,1], [0,1], [0,2])",
         "The dynamic boundary condition can only be one of the 3 kinds velocity, force, face_force; now it "
         "is "
         "Velocity, please check!"},
        {"capital V, group form",
         "kelmor.ApplyDynaSinVarByGCD('Velocity', false, [1,0,0], 0, 1, 1, 0, 0, 1, [1,2], [-9,9,-9,9,-9,9], "
         "[0])",
         "The dynamic boundary condition can only be one of the 3 kinds velocity, force, face_force; now it "
         "is "
         "Velocity, please check!"},
        {"missing file by box",
         "kelmor.ApplyDynaVarFromFileByCoord('force', false, [1,0,0], '" + missing +
             "', [0,1], [0,1], [0,2])",
         notOpened},
        {"missing file by cylinder",
         "kelmor.ApplyDynaVarFromFileByCylinder('force', false, [1,0,0], '" + missing +
             "', [0,0,0], [0,0,1], 0, 1)",
         notOpened},
        {"missing file by group",
         "kelmor.ApplyDynaVarFromFileByGCD('Velocity', false, [1,0,0], '" + missing + "', [1,2], [0], [0])",
         notOpened},  // the file is opened before the name is compared
        {"missing file by selection",
         "kelmor.ApplyDynaVarFromFileBySel('force', false, [1,0,0], '" + missing + "')", notOpened},
        {"no selection", "kelmor.ApplyDynaSinVarBySel('force', false, [1,0,0], 0, 1, 1, 0, 0, 1)",
         "There is no current selection set, please check!"},
        {"no selection, line", "kelmor.ApplyDynaLineVarBySel('velocity', false, [1,0,0], 0, 1, 1, 1)",
         "There is no current selection set, please check!"},
    };
    // Marks the end of the output so far, so the search for the closing text below skips whatever
    // the set-up printed.
    const std::size_t start = engine.Output().size();
    for (const Case& c : cases) {
        // Cleared for each case; otherwise Last_Message could return the text of the previous case
        // and hide a missing report.
        engine.m_host.messages.clear();
        EXPECT_EQ(engine.ErrorOf(c.call), Raised(c.message)) << c.what;
        EXPECT_EQ(Last_Message(), c.message) << c.what;
    }
    EXPECT_EQ(Records(), 0u);
    // Only the two name refusals end with the closing text, as a done setting does.
    const std::string closing = "The dynamic boundary condition is set!";
    // Two hits and then none prove a count of exactly two. Each search starts one character past
    // the last hit, so the same hit is not found twice.
    const std::size_t first = engine.Output().find(closing, start);
    ASSERT_NE(first, std::string::npos);
    const std::size_t second = engine.Output().find(closing, first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(engine.Output().find(closing, second + 1), std::string::npos);
}

// Needs neither engine nor model, so it is a plain test without the fixture.
TEST(GroupRangeReading, PiecesAreReadAsAtoiReadsThem) {
    struct Case {
        const char* text;
        int32_t low, up;
    };
    // Reading stops at the first character that does not fit: " 1.9" gives 1, "+3e5" gives 3 and
    // "0x10" gives 0. A blank after the sign, as in "- 4", leaves no number and gives 0. A missing
    // piece is 0, a third piece is ignored, and values beyond 32 bits are held at the limits.
    for (const Case& c :
         {Case{"1,2", 1, 2}, Case{" 1.9, -2.9", 1, -2}, Case{"+3e5,x", 3, 0}, Case{"7", 7, 0}, Case{"", 0, 0},
          Case{"1,2,3", 1, 2}, Case{"99999999999,-99999999999", 2147483647, -2147483648},
          Case{"- 4,0x10", 0, 0}}) {
        // No case expects -1, so a slot that the function leaves unwritten shows up.
        int32_t grp[2] = {-1, -1};
        bkit::ReadFixedIntList(c.text, grp, 2);
        EXPECT_EQ(grp[0], c.low) << c.text;
        EXPECT_EQ(grp[1], c.up) << c.text;
    }
}

// Derives from DynamicLoads to reuse its brick, temporary directory and message helpers.
class FluidLevelBinding : public DynamicLoads {
protected:
    // Every kernel refusal of this method raises the same text; the actual cause is found only in
    // the host's message list.
    const std::string kFailed = "Error to run script \"kelmor.SetFluidLevel(<>)\".\r\n";
};

TEST_F(FluidLevelBinding, ArgumentChecksInTheirOrder) {
    // Rows with two wrong arguments fix the order: a density of 0 with gravity 'x' reports
    // gravity, so both types are checked before either range, and a density of 0 with group 'x'
    // reports the density, so ranges come before groups. The NaN row needs a test that NaN fails;
    // a plain "<= 0" comparison would let it through.
    const struct {
        const char* call;
        const char* text;
    } cases[] = {
        {"kelmor.SetFluidLevel('a', 1, 1, 1)",
         "Usage: kelmor.SetFluidLevel(<strFileName, fDensity, fGravity, GrpLow, GrpUp>);\r\n"},
        {"kelmor.SetFluidLevel('a', 1, 1, 1, 2, 3)",
         "Usage: kelmor.SetFluidLevel(<strFileName, fDensity, fGravity, GrpLow, GrpUp>);\r\n"},
        {"kelmor.SetFluidLevel(5, 'x', 'x', 'x', 'x')", "Invalid msValueName argument\r\n"},
        {"kelmor.SetFluidLevel('a', '1', 1, 1, 2)", "invalid fDensity argument\r\n"},
        {"kelmor.SetFluidLevel('a', 0, 'x', 1, 2)", "invalid fGravity argument\r\n"},
        {"kelmor.SetFluidLevel('a', 0, 1, 'x', 2)", "\"fDensity\" should be larger than 0.0.\r\n"},
        {"kelmor.SetFluidLevel('a', NaN, 1, 1, 2)", "\"fDensity\" should be larger than 0.0.\r\n"},
        {"kelmor.SetFluidLevel('a', 1, -9.8, 'x', 2)", "\"fGravity\" should be larger than 0.0.\r\n"},
        {"kelmor.SetFluidLevel('a', 1, 1, 1.5, 2)", "GrpLow argument must be integer.\r\n"},
        {"kelmor.SetFluidLevel('a', 1, 1, 1, '2')", "GrpUp argument must be integer.\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine.ErrorOf(c.call), c.text) << c.call;
    // Kernel refusals leave a message, as the next test shows, so an empty list means that none of
    // these calls got that far.
    EXPECT_TRUE(engine.m_host.messages.empty());
}

TEST_F(FluidLevelBinding, KernelRefusalsRaiseTheFailureText) {
    const std::string missing = (dir / "none.grd").string();
    EXPECT_EQ(engine.ErrorOf("kelmor.SetFluidLevel('" + missing + "', 1000, 10, 1, 2)"), kFailed);
    EXPECT_EQ(Last_Message(), "Error! Fail to open file \"" + missing + "\".");
    // This file can be opened but its content is not a valid grid, which separates the format
    // refusal from the one for a missing file.
    std::ofstream(dir / "bad.grd") << "Grid\n2 2\n1 1\n";
    EXPECT_EQ(engine.ErrorOf("kelmor.SetFluidLevel('" + (dir / "bad.grd").string() + "', 1000, 10, 1, 2)"),
              kFailed);
    EXPECT_EQ(Last_Message(), "QarnGrid File format error.");
    // A planar model: a polyline that cannot be opened is refused too.
    ASSERT_TRUE(engine.Run("dyna.Clear(); kelmor.GenBrick2D(4, 2, 4, 2, 1); kelmor.SetModel('linear');"));
    EXPECT_EQ(engine.ErrorOf("kelmor.SetFluidLevel('" + missing + "', 1000, 10, 1, 2)"), kFailed);
    // The count matches the content, but a single point is not enough for a level line.
    std::ofstream(dir / "one.txt") << "1\n0 5\n";
    EXPECT_EQ(engine.ErrorOf("kelmor.SetFluidLevel('" + (dir / "one.txt").string() + "', 1000, 10, 1, 2)"),
              kFailed);
}

TEST_F(FluidLevelBinding, GroupsArePassedInAscendingOrder) {
    // Eight unit squares in a planar model. The lower right one, found by its centre (3.5, 0.5),
    // goes to group 5 and the rest stay in group 1.
    ASSERT_TRUE(
        engine.Run("dyna.Clear(); kelmor.GenBrick2D(4, 2, 4, 2, 1); kelmor.SetModel('linear');"
                   "kelmor.SetElemValue(kelmor.GetElemID(3.5, 0.5, 0), 'Group', 5);"));
    // Two points at height 10, from x = -1 to x = 9, so the level is flat and reaches past both
    // ends of the 4 m wide model.
    std::ofstream(dir / "level.txt") << "2\n-1 10\n9 10\n";
    const std::string file = (dir / "level.txt").string();
    // This corner node belongs to the group 5 element alone, and the left corner below to a group
    // 1 element alone, so each pressure shows whether its group was selected.
    const std::string right = "kelmor.GetNodeValue(kelmor.GetNodeID(4, 0, 0), 'PoreP')";
    const std::string left = "kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 0), 'PoreP')";
    // The groups are given as 5, 2 on purpose. Passed on unsorted they would form an empty range
    // and the right corner would stay without pressure.
    ASSERT_EQ(engine.ErrorOf("kelmor.SetFluidLevel('" + file + "', 1000, 10, 5, 2)"), "<none>");
    // Density times gravity times depth: 1000 x 10 x 10 = 100000.
    EXPECT_EQ(engine.ValueOf(right), "100000");  // 10 m below the level
    EXPECT_EQ(engine.ValueOf(left), "0");        // group 1 lies outside 2 to 5
    // Equal limits select a single group, so the left corner now gets the same pressure.
    ASSERT_EQ(engine.ErrorOf("kelmor.SetFluidLevel('" + file + "', 1000, 10, 1, 1)"), "<none>");
    EXPECT_EQ(engine.ValueOf(left), "100000");
}

}  // namespace
