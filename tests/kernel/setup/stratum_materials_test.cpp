#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assignment_fixture.h"
#include "kernel/core/settings.h"
#include "kernel/setup/block_materials.h"

namespace {

namespace fs = std::filesystem;

// Two unit cubes (x 0..1 and 1..2, groups 1 and 2) with a first material, and a folder for the
// stratum files. With Max_Block_Length 1 and nDiv 4 the lattice step is 0.25, so each cube is
// sampled at x, y, z in {0.25, 0.5, 0.75} relative to its corner: 27 points, 9 per z level.
class StratumTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        elems = Unit_Row(2);
        for (BlockElement* e : elems) e->Model = 1;
        prop_2(1000.0, 1e9, 0.1, 1.0, 2.0, 10.0, 1.0, 1, 2);
        Max_Block_Length = 1.0;
        dir = fs::path(::testing::TempDir()) /
              ("stratum_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        host.ClearRecords();
    }
    void TearDown() override {
        fs::remove_all(dir);
        SetupTest::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // A flat surface at height z over x in (-5, 3), y in (-4, 2).
    std::string Flat_Grid(const std::string& name, double z) {
        const std::string h = std::to_string(z);
        return Write(name, "QarnGrid 2 2 4.0 3.0\r\n-1 -1 " + h + "\r\n3 -1 " + h + "\r\n-1 2 " + h +
                               "\r\n3 2 " + h + "\r\n");
    }
    std::string List(const std::vector<std::string>& lines) {
        std::string text = std::to_string(lines.size()) + "\n";
        for (const std::string& l : lines) text += l + "\n";
        return Write("layers.txt", text);
    }

    struct Snapshot {
        std::vector<double> density, young, mass, stiffness;
    };
    Snapshot Take() const {
        Snapshot s;
        for (BlockElement* e : elems) {
            s.density.push_back(e->Density);
            s.young.push_back(e->Young);
        }
        for (BlockNode* n : Node_Vector) {
            s.mass.push_back(n->Mass());
            s.stiffness.push_back(n->VMass());
        }
        return s;
    }
    static void Expect_Same(const Snapshot& a, const Snapshot& b) {
        EXPECT_EQ(a.density, b.density);
        EXPECT_EQ(a.young, b.young);
        EXPECT_EQ(a.mass, b.mass);
        EXPECT_EQ(a.stiffness, b.stiffness);
    }

    std::vector<BlockElement*> elems;
    fs::path dir;
};

TEST_F(StratumTest, StraddlingElementsTakeTheMeansOverTheirSamplePoints) {
    const std::string top = Flat_Grid("top.grd", 0.6), bottom = Flat_Grid("bottom.grd", -10.0);
    const std::string list = List({top + " 3000 9e9 0.3 3e5 3e4 30 6", bottom + " 1500 3e9 0.15 0 0 15 0"});
    ASSERT_EQ(prop_byStratum(list.c_str(), 1, 2, 4), 0);
    EXPECT_TRUE(host.Messages().empty());
    // One z level of three lies above 0.6 (top layer), two below (bottom layer).
    for (const BlockElement* e : elems) {
        EXPECT_NEAR(e->Density, 3000.0 / 3 + 1500.0 * 2 / 3, 1e-9);
        EXPECT_NEAR(e->Young, 9e9 / 3 + 3e9 * 2 / 3, 1e-3);
        EXPECT_NEAR(e->Poisson, 0.3 / 3 + 0.15 * 2 / 3, 1e-12);
        EXPECT_NEAR(e->Cohesion, 1e5, 1e-6);
        EXPECT_NEAR(e->MatCold().Tension0, 1e4, 1e-6);
        EXPECT_NEAR(e->FrictionAngle, 20.0, 1e-12);
        EXPECT_NEAR(e->MatCold().DilationAngle0, 2.0, 1e-12);
        EXPECT_NEAR(e->Bulk, Bulk_From_Young(5e9, 0.2), 1e-3);
        EXPECT_NEAR(e->Shear, Shear_From_Young(5e9, 0.2), 1e-3);
    }
    // The first material's share left the nodes: a shared node holds two quarter-cubes of 2000.
    EXPECT_NEAR(mesh->node(5)->Mass(), 2000.0 / 4.0, 1e-9);
    EXPECT_NEAR(mesh->node(1)->Mass(), 2000.0 / 8.0, 1e-9);
}

TEST_F(StratumTest, LayersAreTakenFromTheTopDown) {
    // Every point lies above the first surface: first layer. A layer only below reaches no point.
    const std::string low = Flat_Grid("low.grd", -5.0), lower = Flat_Grid("lower.grd", -8.0);
    ASSERT_EQ(prop_byStratum(List({low + " 2100 2e9 0.2 0 0 25 0", lower + " 900 1e9 0.2 0 0 5 0"}).c_str(),
                             1, 2, 4),
              0);
    EXPECT_DOUBLE_EQ(elems[0]->Density, 2100.0);
    // A point exactly on a surface belongs to its layer; points below the last one are ignored.
    const std::string exact = Flat_Grid("exact.grd", 0.75);
    ASSERT_EQ(prop_byStratum(List({exact + " 2600 2e9 0.2 0 0 25 0"}).c_str(), 2, 2, 4), 0);
    EXPECT_DOUBLE_EQ(elems[1]->Density, 2600.0);
    EXPECT_DOUBLE_EQ(elems[0]->Density, 2100.0);  // outside the group range
}

TEST_F(StratumTest, ElementsOutsideEveryGridKeepTheirMaterial) {
    // Cells cover x in (-1.5, 0.5) only: the first cube's x = 0.25 column, not the second cube.
    const std::string g = Write("narrow.grd", "QarnGrid 2 2 1 10 -0.5 -5 -9 0.5 -5 -9 -0.5 5 -9 0.5 5 -9");
    const Snapshot before = Take();
    ASSERT_EQ(prop_byStratum(List({g + " 2222 2e9 0.2 0 0 25 0"}).c_str(), 1, 2, 4), 0);
    EXPECT_DOUBLE_EQ(elems[0]->Density, 2222.0);
    EXPECT_EQ(elems[1]->Density, before.density[1]);
    EXPECT_EQ(elems[1]->Young, before.young[1]);
}

// A grid with points missing or with a height that is no number is refused, and no element
// changes (missing heights once counted as 0).
TEST_F(StratumTest, ShortAndNonNumberGridsAreRefused) {
    const std::string b = Flat_Grid("bottom.grd", -10.0);
    const double before = elems[0]->Density;
    const struct {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"short.grd", "QarnGrid 2 2 4 3 -1 -1 0.6", "holds 1 of its 4 points."},
        {"nan.grd", "QarnGrid 2 2 4 3 -1 -1 nan 3 -1 0 -1 2 0 3 2 0", "Point 1 of the file"},
        {"inf.grd", "QarnGrid 2 2 4 3 -1 -1 0 3 -1 0 -1 2 inf 3 2 0", "Point 3 of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        host.ClearRecords();
        const std::string g = Write(c.file, c.text);
        EXPECT_EQ(prop_byStratum(List({g + " 2400 2e9 0.2 0 0 25 0", b + " 1100 1e9 0.2 0 0 5 0"}).c_str(), 1,
                                 2, 4),
                  -1);
        const std::vector<std::string> texts = Message_Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.message), std::string::npos) << texts[0];
        EXPECT_EQ(elems[0]->Density, before);
    }
}

struct Refusal {
    std::string name;
    std::string listText;  // empty: the list file is not written
    std::string message;
    int nDiv = 4;
};

// Moduli near the largest double: the mean over an element's sample points stays the value of its
// samples (no sum that overflows to infinity), and bulk and shear follow from it.
TEST_F(StratumTest, HugeModuliAverageToTheirOwnValue) {
    const std::string top = Flat_Grid("top.grd", 0.6), bottom = Flat_Grid("bottom.grd", -10.0);
    const std::string list = List({top + " 3000 1e308 0.25 0 0 30 0", bottom + " 3000 1e308 0.25 0 0 30 0"});
    ASSERT_EQ(prop_byStratum(list.c_str(), 1, 2, 4), 0);
    EXPECT_TRUE(host.Messages().empty());
    for (const BlockElement* e : elems) {
        // The mean of one value over the sample points is that value, to round-off.
        EXPECT_NEAR(e->Young, 1e308, 1e296);
        EXPECT_NEAR(e->Shear, 1e308 / 2.5, 1e296);
        EXPECT_NEAR(e->Bulk, 1e308 / 1.5, 1e296);
        EXPECT_DOUBLE_EQ(e->Density, 3000.0);
    }
}

TEST_F(StratumTest, BadFilesAreRefusedAndChangeNothing) {
    const std::string ok = Flat_Grid("ok.grd", -10.0);
    const std::string badHeader = Write("bad.grd", "QarnGrid2 2 2 4 3 -1 -1 0 3 -1 0 -1 2 0 3 2 0");
    const std::string badNumbers = Write("nums.grd", "QarnGrid 2 x 4 3");
    const std::string missing = (dir / "missing.grd").string();
    const std::string listPath = (dir / "layers.txt").string();
    const Refusal cases[] = {
        {"missing list", "", "Couldn't open file \"" + listPath + "\", please check!\n"},
        {"no layer count", "layers " + ok + " 1 1 0 0 0 0 0",
         "Layer number error, with the value 0! Please check\n"},
        {"too many layers", "10001", "Layer number error, with the value 10001! Please check\n"},
        {"fewer layers than announced", "2\n" + ok + " 2000 1e9 0.2 0 0 30 0",
         "Error. Density should be larger than 0.0. Now the value is 0.000000\n"},
        {"negative young", "1\n" + ok + " 2000 -1e9 0.2 0 0 30 0",
         "Error. Young should be larger than 0.0. Now the value is -1000000000.000000\n"},
        {"negative poisson", "1\n" + ok + " 2000 1e9 -0.1 0 0 30 0",
         "Error. Poisson should be equal or larger than 0.0. Now the value is -0.100000\n"},
        {"negative dilation", "1\n" + ok + " 2000 1e9 0.1 0 0 30 -2",
         "Error. Dilation should be equal or larger than 0.0. Now the value is -2.000000\n"},
        // Values past the file's own tests that no material has: the ranges every setter applies.
        {"infinite young", "1\n" + ok + " 2000 inf 0.2 0 0 30 0",
         "Error! Young should be larger than 0; now it is inf. Nothing was changed.\r\n"},
        {"infinite density", "1\n" + ok + " inf 1e9 0.2 0 0 30 0",
         "Error! Density should be larger than 0; now it is inf. Nothing was changed.\r\n"},
        {"poisson of one half", "1\n" + ok + " 2000 1e9 0.5 0 0 30 0",
         "Error! Poisson should be between -1 and 0.5 (both excluded); now it is 0.5. Nothing was "
         "changed.\r\n"},
        {"poisson above one half", "2\n" + ok + " 2000 1e9 0.2 0 0 30 0\n" + ok + " 2000 1e9 0.7 0 0 30 0",
         "Error! Poisson should be between -1 and 0.5 (both excluded); now it is 0.7. Nothing was "
         "changed.\r\n"},
        {"infinite cohesion", "1\n" + ok + " 2000 1e9 0.2 inf 0 30 0",
         "Error! Cohesion should be at least 0; now it is inf. Nothing was changed.\r\n"},
        {"friction of 90 degrees", "1\n" + ok + " 2000 1e9 0.2 0 0 90 0",
         "Error! Friction should be at least 0 and below 90 degrees; now it is 90. Nothing was changed.\r\n"},
        {"unreadable value", "1\n" + ok + " 2000 1e9 abc 0 0 30 0", "File format error."},
        // A list cut inside a layer: the values it lacks are not taken as 0.
        {"cut in the young modulus", "1\n" + ok + " 2000 1", "File format error."},
        {"cut before the dilation", "1\n" + ok + " 2000 1e9 0.2 0 0 30 ", "File format error."},
        {"missing grid", "2\n" + ok + " 2000 1e9 0.2 0 0 30 0\n" + missing + " 2000 1e9 0.2 0 0 30 0",
         "Couldn't open file \"" + missing + "\", please check!\n"},
        {"grid without its keyword", "1\n" + badHeader + " 2000 1e9 0.2 0 0 30 0", "File format error."},
        {"grid header unreadable", "1\n" + badNumbers + " 2000 1e9 0.2 0 0 30 0", "File format error."},
        {"sampling division", "1\n" + ok + " 2000 1e9 0.2 0 0 30 0",
         "Error! The sampling division of the stratum model should be 1 to 100. Now the value is 0.\n", 0},
    };
    const Snapshot before = Take();
    for (const Refusal& c : cases) {
        fs::remove(listPath);
        if (!c.listText.empty()) Write("layers.txt", c.listText);
        host.ClearRecords();
        EXPECT_EQ(prop_byStratum(listPath.c_str(), 1, 2, c.nDiv), -1) << c.name;
        EXPECT_EQ(Message_Texts(), std::vector<std::string>{c.message}) << c.name;
        Expect_Same(Take(), before);
    }
}

}  // namespace
