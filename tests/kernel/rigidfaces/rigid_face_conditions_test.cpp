// Rigid-face rotation, radial-velocity and servo conditions, the "rg_" monitor values and their
// monitors, the text commands and the post file over saved states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kernel/core/clear_all.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/output/monitors.h"
#include "kernel/output/output_fixture.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"
#include "kernel/rigidfaces/rigid_face_text.h"
#include "kernel/solver/state_files.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// The helpers work on the global Rigid_Face_Set, which the condition calls without a set argument
// also change, so a face added here is one that those conditions drive.
class RigidFaceConditions : public OutputKernel {
protected:
    RigidFaceConditions() {
        bindLanguage = tovrix::LANG_CHINESE;
    }  // the texts checked here are the Chinese ones
    static RigidFaceSet& Set() { return Rigid_Face_Set; }
    static RigidFace& Face(std::size_t i) { return Rigid_Face_Set.Faces.at(i); }
    static void Add(int32_t type, std::vector<Vec3> v, int32_t group = 1) {
        RigidFace_Add_Face(Rigid_Face_Set, type, group, v);
    }
    // Type 2 takes a polygon, here four vertices in the plane z = 0; the two-vertex segments in
    // the tests below are added as type 1.
    static void Unit_Square(int32_t group = 1) {
        Add(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, group);
    }
    // Creates local system 1 at the origin with its normal along global z, so local z values equal
    // global ones. The ASSERT leaves only this helper on failure; the calling test runs on.
    static void Local_System_1() {
        double origin[3] = {0, 0, 0}, n[3] = {0, 0, 1}, t[3] = {1, 0, 0};
        ASSERT_EQ(Creat_LocalCoordSystem(1, origin, n, t), 0);
    }
    // Gives an empty string when no box was shown, so a search for a message then fails as an
    // ordinary expectation instead of calling back() on an empty list.
    std::string Last_Box() const {
        const auto m = host.Messages();
        return m.empty() ? std::string() : m.back().text;
    }
    // Runs the command lines of text through RigidFace_Text_Command, one command each.
    std::vector<int> Commands(const std::string& text, int count) {
        // The text is written and closed before it is opened for reading. All commands then share
        // one FILE*, so each call starts where the one before stopped reading, and results[i]
        // belongs to the i-th command.
        const std::string path = (folder / "commands.txt").string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        f = std::fopen(path.c_str(), "r");
        std::vector<int> results;
        for (int i = 0; i < count; ++i) results.push_back(RigidFace_Text_Command(Rigid_Face_Set, f));
        std::fclose(f);
        return results;
    }
    // Still serves both as a zero velocity and, in the refusal cases, as an axis without a
    // direction.
    static constexpr double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1}, Still[3] = {0, 0, 0};
};

TEST_F(RigidFaceConditions, RotationSetUpGrowsTheListAndConvertsTurns) {
    const double g[3] = {0.5, 0, 0}, axis[3] = {0, 0, 2};
    // Identifiers count from 1, so setting number 3 on an empty list makes three slots and fills
    // the last. The speed is given in turns: 0.25 x 2 pi = 0.5 pi. The axis (0, 0, 2) is stored
    // with unit length.
    ASSERT_EQ(RigidFaceApplyRotateCondition(3, O, axis, 0.25, 1.5, g, 4, 2), 0);
    EXPECT_EQ(Set().HasMotion, 1);
    ASSERT_EQ(Set().RotateConditions.size(), 3u);
    for (int i = 0; i < 2; ++i) {  // defaults
        EXPECT_EQ(Set().RotateConditions[i].GroupLow, -1);
        EXPECT_EQ(Set().RotateConditions[i].RotaVel, 0.0);
    }
    const RotateCondition& rc = Set().RotateConditions[2];
    EXPECT_NEAR(rc.RotaVel, 0.5 * Pi, 1e-15);
    EXPECT_EQ(rc.Normal[2], 1.0);
    EXPECT_EQ(rc.AxialVel, 1.5);
    EXPECT_EQ(rc.GlobVel[0], 0.5);
    EXPECT_EQ(rc.GroupLow, 4);  // in the order passed
    EXPECT_EQ(rc.GroupUp, 2);
    // A lower identifier keeps the list's length.
    ASSERT_EQ(RigidFaceApplyRotateCondition(1, O, Z, 1.0, 0.0, Still, 1, 1), 0);
    EXPECT_EQ(Set().RotateConditions.size(), 3u);
    delete_all_dynamic_memory();
    EXPECT_TRUE(Set().RotateConditions.empty());
}

TEST_F(RigidFaceConditions, SetUpRefusalsChangeNothing) {
    Local_System_1();
    // One valid condition and one local system exist beforehand, so the servo rows can pass the
    // earlier checks, and a refused call that added or altered something would show against the
    // single condition.
    ASSERT_EQ(RigidFaceApplyRotateCondition(1, O, Z, 1.0, 0.0, Still, 1, 1), 0);
    const double range[2] = {-1, 1};
    struct Case {
        const char* what;
        std::function<int32_t()> call;
        const char* message;
    };
    // Each servo row is valid up to the check it aims at. The mass row also carries the bad
    // identifiers 9 and 9, and the system row the bad condition 9, so the message received shows
    // which check came first.
    const Case cases[] = {
        {"rotation id 0", [] { return RigidFaceApplyRotateCondition(0, O, Z, 1, 0, Still, 1, 1); },
         "刚性面转动条件设置的序号应该不小于1，现在为0，请检查!"},
        {"rotation id too high",
         [] { return RigidFaceApplyRotateCondition(100001, O, Z, 1, 0, Still, 1, 1); },
         "above the highest id 100000"},
        {"rotation zero axis", [] { return RigidFaceApplyRotateCondition(2, O, Still, 1, 0, Still, 1, 1); },
         "finite non-zero vector"},
        {"radial zero axis", [] { return RigidFaceApplyRadialVelocity(1, 1, O, Still, 1, 1, 1); },
         "finite non-zero vector"},
        {"radial id too high", [] { return RigidFaceApplyRadialVelocity(100001, 2, O, Z, 1, 1, 1); },
         "above the highest id 100000"},
        {"servo lower case", [&] { return RigidFaceApplyServoCondition(1, "axialforce", 1, 1, range, 1, 1); },
         "刚性面伺服设置，伺服类型只有AxialForce，现在为axialforce，请检查!"},
        // The quantity is checked first, then the mass, the local system, the condition.
        {"servo mass", [&] { return RigidFaceApplyServoCondition(1, "AxialForce", 1, 0, range, 9, 9); },
         "刚性面伺服设置中的等效质量设置，等效质量应该大于0.0，请检查!"},
        {"servo system", [&] { return RigidFaceApplyServoCondition(1, "AxialForce", 1, 1, range, 2, 9); },
         "刚性面伺服设置中的局部坐标系ID设置，ID号小于1或者超过已经设置的局部坐标系最大ID号，请检查!"},
        {"servo condition", [&] { return RigidFaceApplyServoCondition(1, "AxialForce", 1, 1, range, 1, 2); },
         "刚性面伺服设置中的转动施加ID号设置，ID号小于1或者超过已经设置的最大ID号，请检查!"},
    };
    for (const Case& c : cases) {
        // Clearing the records first ensures that the box read below comes from this call and not
        // from the previous row.
        host.ClearRecords();
        EXPECT_EQ(c.call(), -1) << c.what;
        EXPECT_NE(Last_Box().find(c.message), std::string::npos) << c.what << ": " << Last_Box();
        EXPECT_EQ(Set().RotateConditions.size(), 1u) << c.what;
        EXPECT_TRUE(Set().RadialConditions.empty()) << c.what;
        EXPECT_EQ(Set().RotateConditions[0].IfServo, 0) << c.what;
    }
    // The sphere mode reads no axis.
    EXPECT_EQ(RigidFaceApplyRadialVelocity(2, 2, O, Still, 1, 1, 1), 0);
    // Identifier 2 on an empty list leaves slot 0 as a default with Kind -1, the mark of a radial
    // condition that has not been set.
    ASSERT_EQ(Set().RadialConditions.size(), 2u);
    EXPECT_EQ(Set().RadialConditions[0].Kind, -1);
    EXPECT_EQ(Set().RadialConditions[1].Kind, 2);
}

// A face whose Model is 0 is left to its own velocities; a default slot drives group -1 only.
TEST_F(RigidFaceConditions, RotationSkipsNullFacesAndDefaultSlots) {
    Unit_Square(1);
    Unit_Square(2);
    Face(1).Model = 0;
    Face(1).VertexVelocity[0] = {0, 0, 3};
    If_Virtural_Mass = 0;
    Time_Step = 0.1;
    const double g[3] = {1, 0, 0};
    // Both faces lie in groups 1 to 2, so only Model = 0 keeps the second one out. Slots 1 and 2
    // are defaults with zero speeds; if they acted on these groups they would compete with the
    // velocity (1, 0, 0) of slot 3.
    ASSERT_EQ(RigidFaceApplyRotateCondition(3, O, Z, 0.0, 0.0, g, 1, 2), 0);
    RigidFace_Servo_Control(Set(), Time_Step);
    for (const Vec3& v : Face(0).VertexVelocity) EXPECT_EQ(v, (Vec3{1, 0, 0}));
    EXPECT_EQ(Face(1).VertexVelocity[0], (Vec3{0, 0, 3}));
    // The axis point travels with the global velocity too: 1 x 0.1 = 0.1 after one step.
    EXPECT_NEAR(Set().RotateConditions[2].Origin[0], 0.1, 1e-15);
}

// Without contact the servo raises the axial speed by target / mass * dt a step, up to its
// bound, and the faces travel with the axis.
TEST_F(RigidFaceConditions, ServoWithoutContactAcceleratesToItsBound) {
    Unit_Square();
    Local_System_1();
    If_Virtural_Mass = 0;
    Time_Step = 0.5;
    // The axis points down, so a positive axial speed lowers z.
    const double down[3] = {0, 0, -1};
    ASSERT_EQ(RigidFaceApplyRotateCondition(1, O, down, 0.0, 0.0, Still, 1, 1), 0);
    const double range[2] = {-1e3, 12.0};
    ASSERT_EQ(RigidFaceApplyServoCondition(1, "AxialForce", 100.0, 10.0, range, 1, 1), 0);
    // Each step adds 100 / 10 x 0.5 = 5: 5, then 10, then 15 cut to the upper bound 12, where it
    // stays.
    const double expected[] = {5.0, 10.0, 12.0, 12.0};
    double z = 0.0;
    for (double w : expected) {
        ASSERT_EQ(API_RigidFace_Solver(), 0);
        EXPECT_NEAR(Set().RotateConditions[0].AxialVel, w, 1e-12);
        // The speed just raised already moves the axis in the same step, so z runs -2.5, -7.5,
        // -13.5, -19.5. Using the speed of the step before would give 0 after the first.
        z -= w * 0.5;
        EXPECT_NEAR(Set().RotateConditions[0].Origin[2], z, 1e-12);
        for (const Vec3& v : Face(0).Vertices) EXPECT_NEAR(v[2], z, 1e-12);
    }
    EXPECT_NEAR(RigidFace_Get_Monitor_Value(Set(), 1, 1, 1, "rg_zDis"), z, 1e-12);
    EXPECT_NEAR(RigidFace_Get_Monitor_Value(Set(), 1, 1, 1, "rg_zLocalDis"), z, 1e-12);
}

TEST_F(RigidFaceConditions, MonitorValuesOfDisplacementAndKeys) {
    Add(1, {{0, 0, 0}, {1, 0, 0}}, 3);
    Add(1, {{0, 0, 0}, {1, 0, 0}}, 9);
    Face(0).Model = 0;  // displacements count whatever the model
    Face(0).VertexDisplacement = {{0, 0, 0.2}, {0, 0, 0.4}};
    Face(1).VertexDisplacement = {{5, 5, 5}, {5, 5, 5}};
    // Groups 1 to 4 take in the face of group 3 but not that of group 9, whose displacement of 5
    // would spoil the mean (0.2 + 0.4) / 2 = 0.3.
    EXPECT_NEAR(RigidFace_Get_Monitor_Value(Set(), 1, 4, 0, "rg_zDis"), 0.3, 1e-15);
    EXPECT_NEAR(RigidFace_Get_Monitor_Value(Set(), 1, 4, 0, "rg_magDis"), 0.3, 1e-15);
    // A range that holds no face gives 0, with no mean taken over zero vertices.
    EXPECT_EQ(RigidFace_Get_Monitor_Value(Set(), 20, 30, 0, "rg_xDis"), 0.0);  // no face
    // No contact: every force and moment is 0.
    for (const char* key : {"rg_bzForce", "rg_bmagForce", "rg_pzForce", "rg_bxMoment", "rg_pzLocalMoment"})
        EXPECT_EQ(RigidFace_Get_Monitor_Value(Set(), 1, 10, 1, key), 0.0) << key;
    // Reset so that the 1 found below must come from the unknown key. Keys are case-sensitive:
    // "rg_zforce" is refused with -1 and a request to stop, where "rg_zForce" differs by one
    // letter.
    Stop_Cal = 0;
    EXPECT_EQ(RigidFace_Get_Monitor_Value(Set(), 1, 10, 0, "rg_zforce"), -1.0);
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_NE(Last_Box().find("没有rg_zforce这样的刚性面监测内容，请检查!"), std::string::npos);
    // Kind 1 marks a key that needs a local system, 0 or more a known key, -1 an unknown one. The
    // four local keys are the three with "Local" in their names and rg_bxMoment, since moments
    // need a system even without that word.
    int locals = 0, known = 0;
    for (const char* key : {"rg_bxForce", "rg_bmagForce", "rg_bzLocalForce", "rg_bxMoment",
                            "rg_pyLocalMoment", "rg_pmagForce", "rg_magDis", "rg_yLocalDis", "rg_xDis"}) {
        const int kind = RigidFace_Monitor_Key_Kind(key);
        known += kind >= 0;
        locals += kind == 1;
    }
    EXPECT_EQ(known, 9);
    EXPECT_EQ(locals, 4);
    EXPECT_EQ(RigidFace_Monitor_Key_Kind("rg_"), -1);
}

TEST_F(RigidFaceConditions, MonitorSetUpOfRigidFaces) {
    Add(1, {{0, 0, 0}, {1, 0, 0}}, 3);
    Face(0).VertexDisplacement = {{0, 0, 0.2}, {0, 0, 0.4}};
    struct Case {
        const char* key;
        double z;
        const char* message;
    };
    // For a local key the last number is the identifier of the local system. With one system
    // defined, 0 is too low and 2 too high; the first row fails on its key alone.
    const Case refused[] = {
        {"rg_zdis", 0, "刚性面的监测内容出现了问题，写成了rg_zdis!!!\n"},
        {"rg_bzLocalForce", 0,
         "刚性面监测局部坐标下的信息，输入的局部坐标系序id号小于1或超过最大的局部坐标系id号，请检查!"},
        {"rg_bxMoment", 2, "刚性面监测局部坐标下的信息"},
    };
    Local_System_1();
    for (const Case& c : refused) {
        Stop_Cal = 0;
        EXPECT_EQ(monitor("rdface", c.key, 1, 5, c.z), -1) << c.key;
        EXPECT_NE(Last_Box().find(c.message), std::string::npos) << c.key << ": " << Last_Box();
        EXPECT_EQ(Stop_Cal, 1);
    }
    // A refused monitor leaves no entry behind, so the two accepted next are entries 0 and 1.
    EXPECT_TRUE(MonitorTable.empty());
    // The bounds 5 and 2 are stored in rising order, unlike those of a rotation condition, which
    // stay as passed. Without the swap the range would miss group 3 and the value would not be
    // 0.3.
    ASSERT_EQ(monitor("rdface", "rg_zDis", 5, 2, 0), 0);
    ASSERT_EQ(monitor("rdface", "rg_bzLocalForce", 2, 5, 1), 0);
    ASSERT_EQ(MonitorTable.size(), 2u);
    EXPECT_EQ(MonitorTable[0].FirstGroup, 2);
    EXPECT_EQ(MonitorTable[0].LastGroup, 5);
    EXPECT_NEAR(Monitor_Current_Value(MonitorTable[0]), 0.3, 1e-15);
    EXPECT_EQ(Monitor_Current_Value(MonitorTable[1]), 0.0);
}

TEST_F(RigidFaceConditions, TextCommandsCreateAndSetFaces) {
    const std::string text =
        "Creat 3D group 2 no 4 coord 0 0 0 1 0 0 1 1 0 0 1 0\n"
        "Creat 2D no 3\n"
        "Model 2 group 1 1\n"
        "Model 0 group 3 1\n"
        "ApplyVelocity 1 0 0 group 3 1\n"
        "Prop 1e9 1e9 0 0 30 group 2 2\n"
        "ApplyRotate origin 0 0 0 normal 0 0 2 rotate_velocity 1 axial_velocity 0 global_vel 0 0 0 group 2\n"
        "ApplyRotate origin 0 0 0 normal 0 0 0 rotate_velocity 1 axial_velocity 0 global_vel 0 0 0 group 2\n"
        "Prop 1 1 1 1 1 groups 2 2\n"
        "Model 1 coord x 0 1 y 0 1 z 0 0\n"
        "Turn 1\n";
    // The codes are 0 for a command carried out, -1 for one refused and 1 for an unknown command
    // word. They line up with the commands only if a refused one, such as "Creat 2D no 3", leaves
    // nothing of its line for the next call.
    const std::vector<int> results = Commands(text, 11);
    const std::vector<int> expected = {0, -1, -1, 0, 0, 0, 0, -1, -1, 0, 1};
    EXPECT_EQ(results, expected);
    ASSERT_EQ(Set().Faces.size(), 1u);
    EXPECT_EQ(Face(0).Group, 2);
    EXPECT_NEAR(Face(0).Extent, 1.0, 1e-15);
    // "Model 0 group 3 1" reaches group 2, so Model takes its bounds in either order, while
    // ApplyVelocity with the same bounds matches no group.
    EXPECT_EQ(Face(0).Model, 1);  // switched off by "Model 0", on again by the box
    EXPECT_EQ(Set().HasMotion, 1);
    for (const Vec3& v : Face(0).VertexVelocity) EXPECT_EQ(v, (Vec3{0, 0, 0}));  // range 3..1 is empty
    EXPECT_EQ(Face(0).Kn, 1e9);
    // The angle is kept as typed, in degrees; the face does not store its tangent.
    EXPECT_EQ(Face(0).FrictionAngle, 30.0);  // the refused Prop changed nothing
    // The second ApplyRotate has a zero normal and adds no condition. The first gives one turn,
    // stored as 2 pi, and a single group number that becomes both bounds.
    ASSERT_EQ(Set().RotateConditions.size(), 1u);
    EXPECT_NEAR(Set().RotateConditions[0].RotaVel, 2 * Pi, 1e-15);
    EXPECT_EQ(Set().RotateConditions[0].Normal[2], 1.0);
    EXPECT_EQ(Set().RotateConditions[0].GroupLow, 2);
    EXPECT_EQ(Set().RotateConditions[0].GroupUp, 2);
    const std::string out = Messages();
    EXPECT_NE(out.find("创建一个刚性面完毕!"), std::string::npos);
    EXPECT_NE(out.find("RigidFace command Creat failed."), std::string::npos);
    EXPECT_NE(out.find("二维刚性面节点数no必须为2，三维刚性面节点数no应该大于等于3，现在的值为3"),
              std::string::npos);
    EXPECT_NE(out.find("RigidFace的模型编号只有：0-空模型，1-实模型 两类，现在的编号为2!"),
              std::string::npos);
    EXPECT_NE(out.find("RigidFace材料性质施加范围词只有2个，为group、coord,现在为groups!"),
              std::string::npos);
    EXPECT_NE(out.find("没有Turn这样的RigidFace命令!"), std::string::npos);
}

// The post file over three saved states: header, one row a state, the model put back.
// The same commands' closing lines in the default language.
class RigidFaceCommandsInEnglish : public RigidFaceConditions {
protected:
    // The base constructor has already chosen Chinese; this body runs after it, so English is in
    // force when the test starts.
    RigidFaceCommandsInEnglish() { bindLanguage = tovrix::LANG_ENGLISH; }
};

TEST_F(RigidFaceCommandsInEnglish, SayWhatTheyDidInEnglish) {
    const std::string text =
        "Creat 3D group 2 no 4 coord 0 0 0 1 0 0 1 1 0 0 1 0\n"
        "Prop 1e9 1e9 0 0 30 group 2 2\n"
        "Model 1 group 2 2\n";
    EXPECT_EQ(Commands(text, 3), (std::vector<int>{0, 0, 0}));
    const std::string out = Messages();
    for (const char* line : {"A rigid face is created!", "The rigid face material parameters are applied!",
                             "The rigid face model is applied!"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    // These characters occur in the Chinese messages, so their absence shows that no line was left
    // in the other language.
    EXPECT_EQ(out.find("刚性面"), std::string::npos);
}

TEST_F(RigidFaceConditions, PostFileWalksSavedStatesAndKeepsTheModel) {
    Unit_Square(2);
    // Saves 100.sav, 200.sav and 300.sav with times 0.1, 0.2 and 0.3, the names that the post
    // command below builds from its start, interval and count.
    for (int step : {100, 200, 300}) {
        Iter_Now = step;
        Time_Now = step * 1e-3;
        const std::string path = (folder / "Result" / (std::to_string(step) + ".sav")).string();
        ASSERT_EQ(save(path.c_str()), 0);
    }
    // The live model is now made different from each saved state. If the post command did not put
    // it back, Iter_Now would stay at 300 and the vertex at z = 0.
    Iter_Now = 7;
    Face(0).Vertices[0] = {0, 0, 0.5};
    Monitor_Iter = 3;
    const std::vector<int> results =
        Commands("PostPrintInfo 100 100 3 group 5 2\nPostPrintInfo 100 100 -1 group 1 1\n", 2);
    EXPECT_EQ(results, (std::vector<int>{0, -1}));
    const std::vector<std::string> lines = Lines(Read(folder / "PostInfoForRigidFace.dat"));
    // One header and three rows. The refused second command, with count -1, has run by now and has
    // not emptied the file.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "iter\ttime_now\tBallContactNormalForce\tBallContactShearForce\tBlockContactNormalForce\t"
              "BlockContactShearForce");
    char row[200];
    // lines[2] is the second state: iteration 200, time 200 x 1e-3 = 0.2, and four zero forces
    // because nothing touches the face. The row ends with a tab, which the comparison includes.
    std::snprintf(row, sizeof row, "%10d\t%15.6e\t%15.10e\t%15.10e\t%15.10e\t%15.10e\t", 200, 0.2, 0.0, 0.0,
                  0.0, 0.0);
    EXPECT_EQ(lines[2], row);
    EXPECT_EQ(Iter_Now, 7);
    EXPECT_EQ(Face(0).Vertices[0][2], 0.5);
    EXPECT_EQ(Monitor_Iter, 3);
    EXPECT_NE(Messages().find("刚性面信息打印完毕!"), std::string::npos);
    // A missing state ends the file at the states read and reports the failure.
    EXPECT_EQ(RigidFace_Post_Info(Set(), 100, 100, 4, 1, 1), -1);
    // Four states would need 400.sav, which was not saved. The header and the rows of the three
    // readable states remain, again four lines, although the call returns -1.
    EXPECT_EQ(Lines(Read(folder / "PostInfoForRigidFace.dat")).size(), 4u);
}

}  // namespace
