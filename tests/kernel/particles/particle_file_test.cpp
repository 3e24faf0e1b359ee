// The Sabulo particle file and the GiD particle mesh: written particles read back by an
// independent reader here give the same particles; cut and corrupted copies are refused and
// leave the store as it was.
#include "runtime/model/particle_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_files.h"

namespace {

namespace fs = std::filesystem;

// Writes particle files into a folder of its own, reads them back and compares the result with the
// global store Balls. The import looks a file up by its bare name, so Work_Path must point at the
// folder first, which SetUp does after the reset. Format 1 is the particle file and format 2 the
// GiD mesh. The refusal tests keep a known number of balls in the store, so that even a partly
// accepted file would show in its size.
class ParticleFile : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        dir = fs::temp_directory_path() / ("tovrix_particle_file_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Work_Path = dir.string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Reads the bytes unchanged, so the cut positions further down count real file characters. A
    // missing file gives an empty string.
    std::string Text(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    fs::path dir;
};

TEST_F(ParticleFile, WrittenParticlesReadBackByAnIndependentReader) {
    const double c1[3] = {0.5, -1.25, 3e-3}, c2[3] = {1e4, 2, 0};
    Ball_SingleCreat(7, 2, 0.125, c1);
    Ball_SingleCreat(3, 1, 2.5e-4, c2);
    Balls[1].Model = 0;
    // Used for all three axes, this range takes in every ball.
    const double all[2] = {-1e20, 1e20};
    Ball_Export_Particles(all, all, all, "out.dat");
    const std::string text = Text("out.dat");
    // The inner find gives the end of line one and the outer the end of line two; the + 1 keeps
    // that newline in the compared text.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "Total Ball No 2\nNumber\tType\tGroup\tModel\tRad\tXcoord\tYcoord\tZcoord\n");
    std::istringstream in(text);
    std::string w1, w2, w3, header;
    int count = 0;
    in >> w1 >> w2 >> w3 >> count;
    // Steps over the eight column names so that the next token is the first record's number.
    for (int k = 0; k < 8; ++k) in >> header;
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        int number, type, group, model;
        double rad, x, y, z;
        in >> number >> type >> group >> model >> rad >> x >> y >> z;
        ASSERT_TRUE(in);
        EXPECT_EQ(number, i + 1);
        EXPECT_EQ(type, Balls[i].Type);
        EXPECT_EQ(group, Balls[i].Group);
        EXPECT_EQ(model, Balls[i].Model);
        // The bound is relative because the file holds a limited number of digits: for the radius
        // 2.5e-4 it allows 2.5e-10.
        EXPECT_NEAR(rad, Balls[i].Rad, 1e-6 * Balls[i].Rad);
        EXPECT_NEAR(x, Balls[i].Centroid[0], 1e-6 * std::fabs(Balls[i].Centroid[0]) + 1e-300);
        EXPECT_NEAR(y, Balls[i].Centroid[1], 1e-6 * std::fabs(Balls[i].Centroid[1]));
    }
    // The kernel's import reproduces them, with the centres as reference centres.
    Balls.clear();
    ASSERT_EQ(BallImportFromFile("out.dat", 1), 0);
    ASSERT_EQ(Balls.size(), 2u);
    EXPECT_EQ(Balls[0].Group, 7);
    EXPECT_EQ(Balls[1].Model, 0);
    EXPECT_NEAR(Balls[0].Centroid[2], 3e-3, 1e-9);
    // Compared exactly, as both values must come from the same number read.
    EXPECT_EQ(Balls[0].Cold().Centroid0[1], Balls[0].Centroid[1]);
}

TEST_F(ParticleFile, RecordsSplitOverLinesAndCarriageReturnsRead) {
    // Line ends do not delimit records; eight values do. The first record takes 1 2 4 1 0.5 1 2 3,
    // so its z is the 3 on the third data line, and the second begins at the 2 after that line's
    // break.
    Write("split.dat",
          "Total Ball No 2\r\nNumber Type Group Model Rad X Y Z\r\n1 2\r\n 4 1 0.5 1\n2 3\n2 1 1 5 0.25 0 0 "
          "0\r\n");
    ASSERT_EQ(BallImportFromFile("split.dat", 1), 0);
    ASSERT_EQ(Balls.size(), 2u);
    EXPECT_EQ(Balls[0].Group, 4);
    EXPECT_EQ(Balls[0].Centroid[2], 3.0);
    EXPECT_EQ(Balls[1].Model, 5);
    EXPECT_EQ(Balls[1].Rad, 0.25);
}

TEST_F(ParticleFile, CutAndCorruptedCopiesLeaveTheStore) {
    const double c[3] = {0, 0, 0};
    Ball_SingleCreat(1, 2, 0.5, c);
    Ball_SingleCreat(1, 2, 0.5, c);
    const double all[2] = {-1e20, 1e20};
    Ball_Export_Particles(all, all, all, "good.dat");
    const std::string good = Text("good.dat");
    // The store now holds one ball and the good file two, so a count of 1 after a refusal means
    // nothing was added or replaced.
    Balls.resize(1);
    // Most cases change only the count line and keep the two good records, so the refusal must
    // come from the count itself. A count of 2147483647 has to fail although the records after it
    // are valid.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut in the last record", good.substr(0, good.size() - 40)},
        {"cut after the header", good.substr(0, good.find('\n', good.find('\n') + 1) + 1)},
        {"count beyond the file", "Total Ball No 2147483647\n" + good.substr(good.find('\n') + 1)},
        {"negative count", "Total Ball No -3\n" + good.substr(good.find('\n') + 1)},
        {"count not a number", "Total Ball No x\n"},
        {"a real where an integer goes",
         "Total Ball No 1\nNumber Type Group Model Rad X Y Z\n1 2.5 1 1 1 0 0 0\n"},
        {"junk in a coordinate", "Total Ball No 1\nNumber Type Group Model Rad X Y Z\n1 2 1 1 1 0 zz 0\n"},
        {"empty", ""},
    };
    for (const Case& k : cases) {
        Write("bad.dat", k.text);
        EXPECT_EQ(BallImportFromFile("bad.dat", 1), -1) << k.what;
        EXPECT_EQ(Balls.size(), 1u) << k.what;
        // Cleared each time so that a stop raised by one refusal does not carry into the next
        // case.
        Stop_Cal = 0;
    }
    EXPECT_EQ(BallImportFromFile("no_such_file.dat", 1), -1);
    // The file itself is good; only the format number 3 is unknown.
    EXPECT_EQ(BallImportFromFile("good.dat", 3), -1);
    EXPECT_EQ(Balls.size(), 1u);
}

// Two circles (type 10): header, centres, a separator, then group and radius records.
const char* const kGiD =
    "1 10 1 2 1\n"
    "0 0 0 0 0 0 0 0  1.0 2.0 0.0\n"
    "0 0 0 0 0 0 0 0  3.0 4.0 0.0\n"
    "0\n"
    "0 0 0 0 0 0 5 0  0  0.5  0 0 0\n"
    "0 0 0 0 0 0 -2 0 0  0.25 0 0 0\n";

TEST_F(ParticleFile, GiDCirclesAndCutCopies) {
    Write("mesh.msh", kGiD);
    ASSERT_EQ(BallImportFromFile("mesh.msh", 2), 0);
    ASSERT_EQ(Balls.size(), 2u);
    EXPECT_EQ(Balls[0].Type, 1);
    // The group is the seventh value of its record and the radius the tenth. The mesh type 10 in
    // the header becomes particle type 1.
    EXPECT_EQ(Balls[0].Group, 5);
    EXPECT_EQ(Balls[1].Group, 1);  // below 1 becomes 1
    EXPECT_EQ(Balls[1].Rad, 0.25);
    EXPECT_EQ(Balls[1].Centroid[1], 4.0);
    const std::string text = kGiD;
    // The text has 133 characters, so the cuts run from 0 to 126. The last one ends right after
    // the radius 0.25 and lacks only three zeros, yet it must be refused too.
    for (std::size_t cut = 0; cut + 1 < text.size(); cut += 7) {
        Write("cut.msh", text.substr(0, cut));
        EXPECT_EQ(BallImportFromFile("cut.msh", 2), -1) << cut;
        // These are still the two balls of the complete mesh loaded above.
        EXPECT_EQ(Balls.size(), 2u);
        Stop_Cal = 0;
    }
}

}  // namespace
