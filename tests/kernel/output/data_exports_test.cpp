/*
 * Checks the binary snapshot of material values, the point-in-polygon test and the SecondaryBlast
 * data file. The snapshot tests flatten the global element and spring lists into one vector, write
 * the file, disturb the model and read the file back, so both a restored and an untouched model
 * are judged by comparing vectors. The fixture has to build the mesh, the joints and the springs
 * before a test can do this. The blast test sets a monitor history by hand and compares the
 * exported lines as text.
 */
#include "kernel/output/data_exports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/output/monitors.h"
#include "kernel/output/output_fixture.h"
#include "kernel/setup/mesh_generators.h"

namespace {

namespace fs = std::filesystem;

// Every material value of the model, in snapshot order.
std::vector<double> Material_Values() {
    std::vector<double> v;
    // Each element gives 20 doubles, the 160 bytes per element that the round-trip test expects in
    // the file.
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        for (double x : {e->Young,
                         e->Poisson,
                         e->Density,
                         e->Cohesion,
                         e->FrictionAngle,
                         e->DilationAngle,
                         e->Tension,
                         e->Bulk,
                         e->Shear,
                         e->MatCold().Tension0,
                         e->MatCold().Cohesion0,
                         e->MatCold().FrictionAngle0,
                         e->MatCold().DilationAngle0,
                         e->MatCold().Bulk0,
                         e->MatCold().Shear0,
                         e->RayleighDampK,
                         e->RayleighDampM,
                         e->MatCold().KCoeff[0],
                         e->MatCold().KCoeff[1],
                         e->MatCold().KCoeff[2]})
            v.push_back(x);
    // Inactive springs are listed here too, while the file size in the round-trip test counts the
    // active ones only.
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next)
        for (double x : {s->Kn, s->Ks, s->Friction, s->Cohesion, s->Tension}) v.push_back(x);
    return v;
}

// Changes the first and the last value listed for an element and for a spring, so a read that
// misses either end of a record leaves a difference.
void Scramble(double by) {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        e->Young += by;
        e->Cohesion += by;
        e->MatCold().KCoeff[2] += by;
    }
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        s->Kn += by;
        s->Tension += by;
    }
}

class MaterialSnapshot : public OutputKernel {
protected:
    MaterialSnapshot() {
        bindLanguage = tovrix::LANG_CHINESE;
    }  // the texts checked here are the Chinese ones
    void SetUp() override {
        OutputKernel::SetUp();
        ASSERT_EQ(GenBrick3DKernel(2, 1, 1, 2, 1, 1, 1), 0);
        Elastic_Material();
        joint_face_5(-1e100, 1e100, -1e100, 1e100, -1e100, 1e100);
        Update_Mesh_After_Joint_Cutting();
        int k = 0;
        // 0.1 and 0.2 have no exact binary form, so a copy passed through single precision would
        // fail the bitwise comparison.
        for (BlockElement* e = Elem_List.first; e; e = e->Next) e->MatCold().KCoeff[1] = 0.1 * ++k;
        // The counter runs on from the elements: with two of them the first Kn is 1e9 + 3. As each
        // spring differs, records restored in the wrong order show up.
        for (ContactSpring* s = Spring_List.first; s; s = s->Next) s->Kn = 1e9 + ++k;
        path = (folder / "snapshot.bin").string();
    }
    std::string path;
};

TEST_F(MaterialSnapshot, RoundTripRestoresEveryValueBitForBit) {
    ASSERT_GT(Total_Spring_Num, 0);
    const std::vector<double> before = Material_Values();
    ASSERT_EQ(MaterialSnapshot_Write(path.c_str()), 0);
    int springs = 0;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) springs += s->Active == 1;
    // Two elements of 20 doubles and 5 doubles per active spring, with no header: 4 active springs
    // would give 320 + 160 = 480 bytes.
    EXPECT_EQ(fs::file_size(path), 160u * 2 + 40u * springs);
    Scramble(0.5);
    // Without this check a read that did nothing could still pass the comparison below.
    ASSERT_NE(Material_Values(), before);
    ASSERT_EQ(MaterialSnapshot_Read(path.c_str()), 0);
    const std::vector<double> after = Material_Values();
    ASSERT_EQ(after.size(), before.size());
    // Bytes are compared because == on doubles takes 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(after.data(), before.data(), before.size() * sizeof(double)), 0);
    EXPECT_NE(
        Messages().find("The material properties file with name \"" + path + "\" is opened successfully."),
        std::string::npos);
}

TEST_F(MaterialSnapshot, AFileOfAnotherModelOrCutShortIsRefusedAndChangesNothing) {
    ASSERT_EQ(MaterialSnapshot_Write(path.c_str()), 0);
    Scramble(0.25);
    // The file still holds the values from before Scramble, so a read that copied some records
    // before it noticed the short length would differ from these.
    const std::vector<double> kept = Material_Values();
    // Cut by one byte, and one inactive spring more than the file was written for.
    fs::resize_file(path, fs::file_size(path) - 1);
    EXPECT_EQ(MaterialSnapshot_Read(path.c_str()), -1);
    EXPECT_EQ(Material_Values(), kept);
    ASSERT_EQ(MaterialSnapshot_Write(path.c_str()), 0);
    // With one active spring fewer the model needs 40 bytes less than the file holds, so a file
    // that is too long must be refused as well.
    Spring_List.first->Active = 0;
    EXPECT_EQ(MaterialSnapshot_Read(path.c_str()), -1);
    Spring_List.first->Active = 1;
    EXPECT_EQ(Material_Values(), kept);
    EXPECT_EQ(Messages().find("opened successfully"), std::string::npos);
    EXPECT_EQ(MaterialSnapshot_Read((folder / "missing.bin").string().c_str()), -1);
    EXPECT_NE(Messages().find("Error. Couldn't find the file with name"), std::string::npos);
}

// The point (1.5, 1.5) lies in the notch of the L, inside its convex hull but outside the polygon.
// From (0.5, 1) a ray towards +x meets the vertex (1, 1) and runs along an edge, yet the point has
// to come out as inside.
TEST(PointInPolygon, ConcavePolygonByCrossings) {
    // An L: (0,0) (3,0) (3,1) (1,1) (1,3) (0,3).
    const double xs[] = {0, 3, 3, 1, 1, 0}, ys[] = {0, 0, 1, 1, 3, 3};
    struct Case {
        double x, y;
        bool inside;
    };
    for (const Case& c :
         {Case{0.5, 0.5, true}, Case{2.5, 0.5, true}, Case{0.5, 2.5, true}, Case{2, 2, false},
          Case{1.5, 1.5, false}, Case{3.5, 0.5, false}, Case{-0.1, 1, false},
          // On an edge or a vertex: inside; a ray through a vertex counts once.
          Case{1, 2, true}, Case{3, 1, true}, Case{2, 1, true}, Case{-1, 1, false}, Case{0.5, 1, true}})
        EXPECT_EQ(Point_In_Polygon_2D(xs, ys, 6, c.x, c.y), c.inside) << c.x << ", " << c.y;
    // Two vertices enclose no area, so the answer is false although the point lies on the segment
    // between them.
    EXPECT_FALSE(Point_In_Polygon_2D(xs, ys, 2, 0.5, 0.0));
}

class SecondaryBlast : public OutputKernel {
protected:
    SecondaryBlast() { bindLanguage = tovrix::LANG_CHINESE; }  // the texts checked here are the Chinese ones
};

TEST_F(SecondaryBlast, KeywordsAndTheFileLayout) {
    One_Hex();
    EXPECT_EQ(OutPutForSpecialApp("SecondaryBlast"), 0);  // no blank: nothing
    EXPECT_FALSE(fs::exists(folder / "Result" / "SecondaryBlastData.dat"));
    EXPECT_EQ(OutPutForSpecialApp("Other x"), -1);
    EXPECT_NE(Messages().find("不存在 Other 这样的特殊应用输出关键词!"), std::string::npos);
    ASSERT_EQ(monitor("block", "xdis", 0, 0, 0), 0);
    // Setting the samples directly gives known rows without running a solve.
    MonitorTable[0].History = {1.0, 2.0};
    ASSERT_EQ(OutPutForSpecialApp("SecondaryBlast anything"), 0);
    const auto lines = Lines(Read(folder / "Result" / "SecondaryBlastData.dat"));
    // Four group lines, one line with the counts (1 monitor, 2 samples) and one line per sample
    // make seven.
    ASSERT_EQ(lines.size(), 7u);
    // No springs in groups 1 to 4: four lines of zeros, then the monitor count and history.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i], "0.0000000000e+00\t0.0000000000e+00\t0.0000000000e+00\t0.0000000000e+00");
    EXPECT_EQ(lines[4], "1\t2");
    EXPECT_EQ(lines[5], "1.0000000000e+00\t");
    EXPECT_EQ(lines[6], "2.0000000000e+00\t");
}

}  // namespace
