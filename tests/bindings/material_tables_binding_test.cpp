// Explosive sources, gas leakage, air and the dynamic and rock material tables from scripts:
// usage texts, the argument checks in the order of checking, the parameter-list counts, and the
// table entries and element bindings each call leaves in the kernel.
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/statistical_rock_mass.h"
#include "kernel/core/state.h"
#include "kernel/setup/material_tables.h"

namespace {

// Both pointers are borrowed, not copied, so the texts must outlive the check. Literals do; the
// c_str() of a string built inside a row lives until the whole Expect statement ends. A vector of
// such rows kept in a variable would hold dangling pointers.
struct Case {
    const char* expression;
    const char* expected;
};

// The tests read the kernel's global tables and element list directly, so each begins with a
// clear-all, either its own or the one inside Pair().
class MaterialTablesBinding : public BindingTest {
protected:
    // EXPECT_EQ does not stop at a mismatch, so one run reports every failing row, and the
    // streamed expression tells which it was. The rows run in order on one engine, so whatever a
    // row changes is seen by the rows after it.
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with whatever
    // state the script left.
    void Run(const std::string& script) { ASSERT_TRUE(engine.Run(script)) << script; }
    // Two unit cubes, group 1 and group 2, with material values.
    void Pair() {
        // The box is 2 long and cut into 2 cells along x, all in group 1 at first. The range 1 to
        // 3 in x takes in the second cube, and -1 to 2 in y and z encloses the whole section, so x
        // alone separates the groups.
        Run("dyna.Clear(); kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1); kelmor.SetGroupByCoord(2, 1, 3, -1, 2, "
            "-1, 2);"
            "kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e8, 0.25, 1e5, 1e4, 30, 0);");
    }
    // Returns the first match in list order, still owned by the kernel. The callers dereference it
    // unchecked, so Pair() must have run and not been cleared since.
    static BlockElement* InGroup(int group) {
        for (BlockElement* e : Elem_Vector)
            if (e->Group == group) return e;
        return nullptr;
    }
};

// An open call: each use appends the fire positions, the two times and the closing parenthesis.
// The number is fixed at 1, so a second use redefines the same source.
const char kJWL[] = "kelmor.SetJWLSource(1, 1630, 7e9, 3.7e11, 3.2e9, 4.15, 0.95, 0.3, 2e10, 6930, ";

// The steps build on each other: source 1 is defined, redefined and given leakage, and later steps
// read what earlier ones left.
TEST_F(MaterialTablesBinding, ExplosiveSourceArgumentsAndPoints) {
    Run("dyna.Clear();");
    // Rows with two faults fix the order of checking. With [1, 2] and 'x' together the text names
    // fLastTime, so the plain numbers are checked before the points are counted. The text '10' is
    // refused, not converted.
    Expect({
        {"kelmor.SetJWLSource(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, [0, 0, 0], 1)",
         "Usage: kelmor.SetJWLSource(iNumber, fdensity, fE0, fA, fB, fR1, fR2, fOmiga, fP_CJ, fD, "
         "fArrayFirePos[N][3], fBeginTime, fLastTime);\n"},
        {"kelmor.SetJWLSource(1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, [0, 0, 0], 1, 2)",
         "invalid iNumber argument.\r\n"},
        {"kelmor.SetJWLSource(1, 2, 3, 4, 5, 6, 7, 8, 9, '10', [0, 0, 0], 1, 2)", "invalid fD argument\r\n"},
        {"kelmor.SetJWLSource(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, [1, 2], 1, 'x')",
         "invalid fLastTime argument\r\n"},
        {"kelmor.SetJWLSource(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, [1, 2], 1, 2)",
         "Error! The fire position is less than 1 or each position doesn't contain 3 components."},
        {"kelmor.SetJWLSource(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, [], 1, 2)",
         "Error! The fire position is less than 1 or each position doesn't contain 3 components."},
        {"kelmor.SetLandauSource(1, 2, 3, 4, 5, 6, 7, [0, 0], 1, 2)",
         "Error! The fire position is less than 1 or each position doesn't contain 3 components."},
        {"kelmor.SetLandauSource(1, 2, 3, 4, 5, 6, 7, [0, 0, 0], 1)",
         "Usage: kelmor.SetLandauSource(iNumber, fdensity, fD, fQ, fGama1, fGama2, fP_CJ, "
         "fArrayFirePos[N][3], "
         "fBeginTime, fLastTime);\n"},
        {"kelmor.SetJWLGasLeakMat(-1, 0, 1, 3)",
         "Error! Characteristic time in blast source should be larger than zero."},
        {"kelmor.SetJWLGasLeakMat(1, -1, 1, 3)",
         "Error! Characteristic index in blast source should be larger than zero."},
        {"kelmor.SetJWLGasLeakMat(0, 1, 1, 3)",  // 0/0 at the front's arrival
         "Error! Characteristic time in blast source should be larger than zero."},
        {"kelmor.SetLandauGasLeakMat('a', 0, 1, 3)", "invalid fCharTime argument\r\n"},
        {"kelmor.SetLandauGasLeakMat(1, 0, 1.5, 3)", "invalid iIDLow argument.\r\n"},
        {"kelmor.SetAirMat(0, 1.3, 100, 1.4)", "iNumber should be positive.\n"},
        {"kelmor.SetAirMat(1, 0, 100, 1.4)", "fdensity, fP0 or fGama should be positive.\n"},
        {"kelmor.SetAirMat(1, 1.3, 0, 1.4)", "fdensity, fP0 or fGama should be positive.\n"},
        {"kelmor.SetAirMat(1, 1.3, '100', 1.4)", "invalid initial fP0 argument\r\n"},
        {"kelmor.SetAirMat(1, 1.3, 100)", "Usage: kelmor.SetAirMat(<iNumber, fdensity,fP0,fGama>);\n"},
        {"kelmor.BindAirMat(1, 2)", "Usage: kelmor.BindAirMat(iNumber, iGroupLow, iGroupUp);\n"},
        {"kelmor.BindJWLSource(1, 2, 'x')", "invalid iGroupUp argument.\r\n"},
    });
    // Refused calls leave no entry behind, not even those that got as far as the count of fire
    // positions.
    EXPECT_TRUE(JWLSource_Table.empty());
    // Nested, flat and text lists give the same points; a piece that is no number reads 0.
    Run(std::string(kJWL) + "[[0,0,1],[5,0,1]], 1e-3, 2e-3);");
    // The source number is the index, so entry 0 is a filler and one source makes a size of 2. The
    // ASSERT guards the indexing below.
    ASSERT_EQ(JWLSource_Table.size(), 2u);
    EXPECT_EQ(JWLSource_Table[1].FirePos, (std::vector<double>{0, 0, 1, 5, 0, 1}));
    EXPECT_EQ(JWLSource_Table[1].BeginTime, 1e-3);
    EXPECT_EQ(JWLSource_Table[1].LastTime, 2e-3);
    EXPECT_EQ(JWLSource_Table[1].D, 6930);
    // The leakage range 3 to 1 is put in order, and its end beyond the last source is tolerated,
    // so source 1 is still reached.
    Run(std::string(kJWL) + "'0,0,1,5,0,1', 0, 1); kelmor.SetJWLGasLeakMat(0.1, 2, 3, 1);");
    EXPECT_EQ(JWLSource_Table[1].FirePos, (std::vector<double>{0, 0, 1, 5, 0, 1}));
    EXPECT_EQ(JWLSource_Table[1].IfLeak, 1);
    EXPECT_EQ(JWLSource_Table[1].CharIndex, 2.0);
    // A redefinition replaces the points and the window and keeps the leakage.
    Run(std::string(kJWL) + "[1, 2, 'x'], 0, 1);");
    // The piece 'x' counts as a component, so the list passes the check for three and is stored as
    // 0.
    EXPECT_EQ(JWLSource_Table[1].FirePos, (std::vector<double>{1, 2, 0}));
    EXPECT_EQ(JWLSource_Table[1].IfLeak, 1);
    EXPECT_EQ(JWLSource_Table[1].CharTime, 0.1);
    // Source 3 in a table of 2: entries 2 and 3 exist with the default record.
    Run("kelmor.SetLandauSource(3, 1000, 4000, 4e6, 3, 1.4, 1e10, [0, 0, 0], 0, 1);");
    // Numbers 0 to 3 need four entries.
    ASSERT_EQ(LandauSource_Table.size(), 4u);
    EXPECT_EQ(LandauSource_Table[2].CharTime, 1.0);
    EXPECT_EQ(LandauSource_Table[2].IfLeak, 0);
    Run("kelmor.SetLandauGasLeakMat(1, 0, -1, 5);");  // a negative bound names no source
    // Source 3 lies between -1 and 5, so the negative bound voids the whole call instead of being
    // raised to 1. The call still succeeds.
    EXPECT_EQ(LandauSource_Table[3].IfLeak, 0);
    // The bounds 5 and 2 are swapped to 2 and 5, which takes in source 3 and leaves out source 1.
    Run("kelmor.SetLandauGasLeakMat(1, 0, 5, 2);");
    EXPECT_EQ(LandauSource_Table[3].IfLeak, 1);
    EXPECT_EQ(LandauSource_Table[1].IfLeak, 0);
    // The kernel refuses number 0 with its message box, raised.
    EXPECT_EQ(engine.ErrorOf("kelmor.SetLandauSource(0, 1000, 4000, 4e6, 3, 1.4, 1e10, [0, 0, 0], 0, 1)"),
              Raised("Mat number should not less than 1"));
    // The clear-all empties both source tables.
    Run("dyna.Clear();");
    EXPECT_TRUE(JWLSource_Table.empty());
    EXPECT_TRUE(LandauSource_Table.empty());
}

TEST_F(MaterialTablesBinding, BindingsWriteTheGroupRangeOnly) {
    Pair();
    Run(std::string(kJWL) + "[0, 0, 0], 0, 1); kelmor.SetAirMat(2, 1.29, 1e5, 1.4);");
    Run("kelmor.BindJWLSource(1, 2, 2); kelmor.BindAirMat(2, 1, 1);");
    // -1 marks an element with no such material bound.
    EXPECT_EQ(Elem_Cold(InGroup(1)).JWLMatNo, -1);
    EXPECT_EQ(Elem_Cold(InGroup(2)).JWLMatNo, 1);
    EXPECT_EQ(Elem_Cold(InGroup(1)).AirMatNo, 2);
    // Beyond the table or 0: the kernel's message box, raised, nothing bound.
    const std::string beyond =
        Raised("Mat number should not less than 1 or larger than the maximal mat number");
    // Only source 1 exists here, so 2 is the first number past the end. The air material numbered
    // 2 does not help, as each kind has its own table.
    EXPECT_EQ(engine.ErrorOf("kelmor.BindJWLSource(2, 1, 5)"), beyond);
    EXPECT_EQ(engine.ErrorOf("kelmor.BindJWLSource(0, 1, 5)"), beyond);
    // The refused range 1 to 5 covers group 1, so the unchanged -1 shows that the number is
    // checked before an element is written.
    EXPECT_EQ(Elem_Cold(InGroup(1)).JWLMatNo, -1);
    Run("kelmor.SetLandauSource(1, 1000, 4000, 4e6, 3, 1.4, 1e10, [0, 0, 0], 0, 1); "
        "kelmor.BindLandauSource(1, 5, 1);");
    EXPECT_EQ(Elem_Cold(InGroup(1)).LandauMatNo, -1);  // the bounds are not reordered
    // Ubiquitous joints collect in a list: binding number 1 twice gives two entries, where the
    // other bindings here hold a single number.
    Run("kelmor.SetUbiJointMat(1, 30, 1e5, 1e4, [0, 1]); kelmor.BindUbiJointMat(1, 1, 1); "
        "kelmor.BindUbiJointMat(1, 1, 1);");
    EXPECT_EQ(Elem_Cold(InGroup(1)).UbiJointMatNos, (std::vector<int32_t>{1, 1}));
    EXPECT_NEAR(UbiJointMat_Table[1].Frame[2][1], 1.0, 1e-15);
    // The two ranges differ on purpose: creep goes to both groups, the transversely isotropic
    // material to group 2 only.
    Run("kelmor.SetCreepMat(1, 1e12, 1e9, 1e13, 2e9); kelmor.BindCreepMat(1, 1, 2);"
        "kelmor.SetTransIsoMat(1, 1e9, 0.2, 2e9, 0.3, [0, 0, 1]); kelmor.BindTransIsoMat(1, 2, 2);");
    EXPECT_EQ(CreepMat_Table[1].KelvinG, 2e9);
    EXPECT_EQ(Elem_Cold(InGroup(1)).CreepMatNo, 1);
    EXPECT_EQ(Elem_Cold(InGroup(2)).TransIsoMatNo, 1);
    EXPECT_EQ(TransIsoMat_Table[1].E2, 2e9);
}

TEST_F(MaterialTablesBinding, DynamicTablesCheckTheirArguments) {
    Run("dyna.Clear();");
    // The two lists differ only in the seventeenth value, so the length alone decides which one is
    // refused.
    const std::string j16 = "[1,0.25,3,4,5,6,7,8,9,10,11,12,13,14,15,16]";
    const std::string j17 = "[1,0.25,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17]";
    // A zero number is reported even with a list of the wrong length, so the number is checked
    // first. In SetTCKUSMat fKIC is -1 and fSita is 0, and fKIC is named. SetJCMat wants a real
    // boolean at the end, not 1.
    Expect({
        {("kelmor.SetJH2Mat(1, " + j16 + ")").c_str(),
         "Error! The number of JH2 material parameters should be 17."},
        {("kelmor.SetJH2Mat(0, " + j17 + ")").c_str(), "The ID of JH2 Mat should be larger than 0.\n"},
        {"kelmor.SetJH2Mat(1)", "Usage: kelmor.SetJH2Mat(iNumber,afPara[17]);\n"},
        {"kelmor.SetHJCMat(1, [1,2,3])", "Error! The number of HJC material parameters should be 18."},
        {"kelmor.SetHJCMat(0, [1])", "The ID of HJC Mat should be larger than 0.\n"},
        {"kelmor.SetMRMat(1, [1,2,3,4,5,6,7,8,9,10])",
         "Error! The number of MR material parameters should be 11."},
        {"kelmor.SetMRMat(1)", "Usage: kelmor.SetMRMat(iNumber,afPara[11]);\n"},
        {"kelmor.SetSatRockMat(1, [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24])",
         "Error! The number of MR material parameters should be 25."},
        {"kelmor.SetSatRockMat(0, [1])", "The ID of MR Mat should be larger than 0.\n"},
        {"kelmor.SetTCKUSMat(1, 1, 1, 1, 1, 0)",
         "Error. \"fSita\" in TCK or KUS model should be larger than 0.0;\n"},
        {"kelmor.SetTCKUSMat(1, -1, 0, 1, 1, 0)",
         "Error. \"fKIC\" in TCK or KUS model should be larger than 0.0;\n"},
        {"kelmor.SetTCKUSMat(1, 1, 1, 1)",
         "Usage: kelmor.SetTCKUSMat(<iNumber, fKIC, fLimStrRatio, fk, fm, fSita>);\n"},
        {"kelmor.SetJCMat(1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1)", "invalid bIfChangeTemp argument.\r\n"},
        {"kelmor.SetJCMat(1, 1, 2, 3, 4, 5, 6, 7, 8, 9)",
         "Usage: kelmor.SetJCMat(iNumber,fA, fB, fn, fC, fm, fTb, fTm, fHc, fChr, bIfChangeTemp);\n"},
        {"kelmor.SetMGMat(1, 1, 2, 3, 4, 'a')", "invalid fa argument\r\n"},
        {"kelmor.SetTransIsoMat(1, 'a', 0.2, 1, 0.3, [0, 0, 1])",
         "invalid normal Elastic modulus argument\r\n"},
        {"kelmor.SetTransIsoMat(1, 1, 0.2, 1, 'b', [0, 0, 1])",
         "invalid transverse Poisson's ratio argument\r\n"},
        {"kelmor.SetCreepMat(1, 1, 2, 'c', 4)", "invalid kelvin viscosity argument\r\n"},
        {"kelmor.BindJH2Mat(1)", "Usage: kelmor.BindJH2Mat(iNumber, iGroupLow, iGroupUp);\n"},
        {"kelmor.BindSatRockMat(1, 2)", "Usage: kelmor.BindSatRockMat(iNumber, iGroupLow, iGroupUp);\n"},
    });
    EXPECT_TRUE(JH2Mat_Table.empty());
    Run("kelmor.SetJH2Mat(1, " + j17 +
        "); kelmor.SetJCMat(2, 1, 2, 3, 4, 5, 6, 7, 8, 9, true);"
        "kelmor.SetMGMat(1, 8930, 3940, 1.49, 2.02, 0.47); kelmor.SetTCKUSMat(1, 1, 2, 3, 4, 5);");
    ASSERT_EQ(JH2Mat_Table.size(), 2u);
    // The table holds derived moduli. With the first two list values 1 and 0.25, the shear modulus
    // is 1 / (2 * 1.25) = 0.4 and the bulk modulus is 1 / (3 * 0.5) = 0.667.
    EXPECT_DOUBLE_EQ(JH2Mat_Table[1].G, 0.4);
    EXPECT_DOUBLE_EQ(JH2Mat_Table[1].K1, 0.6666666666666666);
    // The value 17 closes the list, so a shift anywhere in the copying order would show here.
    EXPECT_EQ(JH2Mat_Table[1].Eps0, 17);
    EXPECT_EQ(JCMat_Table[2].IfChangeTemp, 1);
    EXPECT_EQ(JCMat_Table[2].Chr, 9);
    EXPECT_EQ(MGMat_Table[1].Lamuda, 1.49);
    EXPECT_EQ(TCKUSMat_Table[1].Sita, 5);
}

TEST_F(MaterialTablesBinding, StatisticalJointSets) {
    Pair();
    // A joint takes six numbers, so six numbers for two joints do not match. Joint number 4 is
    // refused before its one-value list is looked at, while 0 gets a different text, wrapped as a
    // failure of the method.
    Expect({
        {"kelmor.SetSJRockMat(1)",
         "Usage: kelmor.SetSJRockMat(nJointNo, afPara[N][6][,iGroup1 [,iGroup2]>);\n"},
        {"kelmor.SetSJRockMat(4, [1])", "Error! Joint number of rock mass should be 1-3;\n"},
        {"kelmor.SetSJRockMat(2, [30, 60, 1, 2, 0, 30])",
         "Error! Joint number and material number dismatch."},
        {"kelmor.SetSJRockMat(1, [30, 60, 1, 2, 0, 30, 1])",
         "Error! Joint number of rock mass should be 1-3."},
        {"kelmor.SetSJRockMat(1, [30, 60, 1, 2, -1, 30])",
         "Joint density, radius, cohesion, friction anlge should be larger than 0.0"},
        {"kelmor.SetSJRockMat(1, [30, 60, 1, 2, 0, 30], 1.5)", "invalid iGroup argument.\r\n"},
        {"kelmor.SetSJRockMat(0, 'anything')",
         "Failed to run kelmor.SetSJRockMat();\nJoint number in statistical rock mass model should onldy be "
         "1-3.\n"},
    });
    // So far this test has made only refused joint calls, so the listing of 30 and 60 was printed
    // before a refusal.
    EXPECT_EQ(
        engine.Output().find("Joint 1: dip dir: 3.00000e+01\tdip angle:6.00000e+01") != std::string::npos,
        true);
    Run("kelmor.SetSJRockMat(1, [30, 60, 1, 2, 0, 30], 2);");
    // The table has one record per element, found by Id - 1 because element numbers start at 1. It
    // is sized for the whole model even when one group is named, and -1 marks an element without
    // joints.
    ASSERT_EQ(StaRockJointMat_Table.size(), Elem_Vector.size());
    EXPECT_EQ(StaRockJointMat_Table[InGroup(2)->Id - 1].JointCount, 1);
    EXPECT_EQ(StaRockJointMat_Table[InGroup(1)->Id - 1].JointCount, -1);
    // Without a group the call covers every element, so group 1 goes from -1 to 2 joints. Twelve
    // numbers are two sets of six.
    Run("kelmor.SetSJRockMat(2, [30, 60, 1, 2, 0, 30, 90, 90, 1, 1, 0, 20]);");
    EXPECT_EQ(StaRockJointMat_Table[InGroup(1)->Id - 1].JointCount, 2);
    Run("dyna.Clear();");
    EXPECT_TRUE(StaRockJointMat_Table.empty());
}

}  // namespace
