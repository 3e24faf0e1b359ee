// Time-history load records: the file reader and its refusals, the setters' texts and
// refusals, target choice by selection, and the per-cycle rules of the three quantities.
#include "kernel/conditions/time_history_loads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/conditions/time_history_setters.h"
#include "kernel/conditions/velocity_fixity.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/settings.h"

namespace {

using testmesh::MeshBuilder;
using testmesh::TestSelection;

// Used as the x, y and z range alike. The mesh spans 0 to 2 along x and 0 to 1 along y and z, so
// the box takes in all 12 nodes.
const double Box[2] = {-10, 10};
// Scales the time value per component, so only x gets a load. The zeros matter for velocity
// records, where they decide which components are fixed.
const double CoeffX[3] = {1, 0, 0};

// Fixture with two glued unit cubes along x, a scratch directory for sample files and helpers that
// read back what the kernel reported.
class TimeHistory : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        testmesh::Hex_Grid(mesh, 2, 1, 1);
        testmesh::Finish_Elastic(mesh);
        // The process id and the test name keep tests that run in parallel out of each other's
        // files.
        dir = std::filesystem::temp_directory_path() /
              ("tovrix_th_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Comes last, so that texts from binding and meshing cannot satisfy or spoil the checks on
        // messages and output.
        host.ClearRecords();
    }
    void TearDown() override {
        TestSelection::Unbind();
        // TearDown also runs after a failed ASSERT, so the sample files go away in that case too.
        std::filesystem::remove_all(dir);
        FreshKernel::TearDown();
    }
    // Binary mode keeps the bytes as given; a text stream on Windows would turn each \n into \r\n
    // and alter the line ends under test.
    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string Last_Message() const {
        const auto messages = host.Messages();
        return messages.empty() ? std::string() : messages.back().text;
    }
    // Counts the vectors themselves, not the separate DynaVelBoundCount, DynaForceBoundCount and
    // DynaFaceBoundCount, so a test can check that both agree.
    static int Record_Count() {
        return static_cast<int>(DynaVelBounds.size() + DynaForceBounds.size() + DynaFaceBounds.size());
    }

    MeshBuilder mesh;
    std::filesystem::path dir;
};

// One refused file: either content to write or a path that cannot be opened, with the text the
// user must see.
struct BadFileCase {
    const char* name;
    const char* content;     // null: no file is written
    std::size_t pathLength;  // 0: the file's own path; else a path of this many bytes
    const char* message;     // expected part of the message box
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadFileCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeHistoryBadFile : public TimeHistory, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(TimeHistoryBadFile, IsRefusedWithAClearTextAndChangesNothing) {
    const BadFileCase& c = GetParam();
    std::string path = (dir / "missing.txt").string();
    if (c.content) path = Write("history.txt", c.content);
    // The padding alone is as long as the wanted path, so the cut gives exactly pathLength bytes
    // whatever the length of the temporary directory.
    if (c.pathLength) path = (dir.string() + "/" + std::string(c.pathLength, 'a')).substr(0, c.pathLength);
    ASSERT_EQ(SetDynamicFileValue("force", 0, CoeffX, path.c_str(), Box, Box, Box), -1);
    EXPECT_NE(Last_Message().find(c.message), std::string::npos) << Last_Message();
    EXPECT_EQ(Record_Count(), 0);
    EXPECT_EQ(DynaForceBoundCount, 0);
    // The starting text is printed before the file is refused, and the finishing text must not
    // follow it.
    EXPECT_NE(host.Output().find("开始文件型动态边界条件的设置!"), std::string::npos);
    EXPECT_EQ(host.Output().find("完成本次动态边界条件的设置!"), std::string::npos);
}

// Samples are pairs of time and value, and the messages count them from 1. HalfAPairShort declares
// 2 samples but holds three numbers, which make only 1 whole sample. The path of 500 bytes is the
// shortest one refused for its length; the next test covers 499.
INSTANTIATE_TEST_SUITE_P(
    Files, TimeHistoryBadFile,
    ::testing::Values(BadFileCase{"Missing", nullptr, 0, "无法打开文件"},
                      BadFileCase{"ShorterThanDeclared", "3\n0 1\n1 2\n", 0, "声明了3个样本，但只有2个"},
                      BadFileCase{"HalfAPairShort", "2\n0 1\n1\n", 0, "声明了2个样本，但只有1个"},
                      BadFileCase{"TokenNotANumber", "2\n0 1\n1 x\n", 0, "第2个样本含有无法读取的数"},
                      BadFileCase{"CommaSeparated", "2\n0,1\n1,2\n", 0, "第1个样本含有无法读取的数"},
                      BadFileCase{"Empty", "", 0, "第一个数应为样本个数"},
                      BadFileCase{"CountNotANumber", "n 0 1", 0, "第一个数应为样本个数"},
                      BadFileCase{"NegativeCount", "-2\n0 1\n", 0, "第一个数应为样本个数"},
                      BadFileCase{"PathOfFiveHundredBytes", nullptr, 500, "过长"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(TimeHistory, PathJustUnderTheBufferIsTriedAndReportedMissing) {
    // One byte less than the refused length: the path passes the length check and fails only when
    // the file is opened.
    const std::string path = (dir.string() + "/" + std::string(499, 'b')).substr(0, 499);
    ASSERT_EQ(SetDynamicFileValue("force", 0, CoeffX, path.c_str(), Box, Box, Box), -1);
    EXPECT_NE(Last_Message().find("无法打开文件"), std::string::npos);
}

TEST_F(TimeHistory, FileRecordInterpolatesBetweenSamplesAndStopsAtTheLast) {
    // Mixes \r\n, a tab, leading blanks and a last line without a line end; any white space must
    // separate the numbers.
    const std::string path = Write("h.txt", "4\r\n0 0\r\n1 10\r\n2\t30\n  3 30");
    ASSERT_EQ(SetDynamicFileValue("force", 0, CoeffX, path.c_str(), Box, Box, Box), 0);
    ASSERT_EQ(DynaForceBoundCount, 1);
    const DynaBound& r = DynaForceBounds[0];
    EXPECT_EQ(r.IsFile, 1);
    EXPECT_EQ(r.IsSine + r.IsLine, 0);
    EXPECT_EQ(r.fname, path);
    ASSERT_EQ(r.SampleCount, 4);
    // 3 x 2 x 2 grid nodes; the four on the shared face count once.
    EXPECT_EQ(r.NodeCount, 12);
    BlockNode* n = Node_Vector[0];
    // At t = 1.5 the value lies halfway between 10 and 30, so 20. The time of the last sample is
    // already outside: 30 at t = 2.9, but 0 at t = 3.0.
    const struct {
        double t, force;
    } at[] = {{-0.5, 0}, {0.5, 5}, {1.0, 10}, {1.5, 20}, {2.9, 30}, {3.0, 0}, {4.0, 0}};
    for (const auto& a : at) {
        Time_Now = a.t;
        // The load goes into InternalForce with a minus sign. Without this reset the 30 from t =
        // 2.9 would still stand at t = 3.0, where 0 is expected.
        n->InternalForce()[0] = 0.0;
        CalDynaBoundKernel();
        EXPECT_DOUBLE_EQ(-n->InternalForce()[0], a.force) << "t = " << a.t;
    }
    EXPECT_NE(host.Output().find("完成本次动态边界条件的设置!\r\n"), std::string::npos);
}

TEST_F(TimeHistory, FileWithOneSampleNeverActs) {
    // The first sample is also the last, and a record ends at its last sample, so no time is left
    // in which it acts, not even t = 0.
    const std::string path = Write("one.txt", "1\n0 5\n");
    ASSERT_EQ(SetDynamicFileValue("force", 0, CoeffX, path.c_str(), Box, Box, Box), 0);
    Time_Now = 0.0;
    CalDynaBoundKernel();
    for (BlockNode* n : Node_Vector) EXPECT_EQ(n->InternalForce()[0], 0.0);
}

// The name is shown as refused and nothing is appended, but the setter ends as a done one: its
// finishing text and 0.
TEST_F(TimeHistory, UnknownQuantityNameIsRefusedAndAppendsNothing) {
    // Names are compared with case, so the capital V is enough for a refusal.
    EXPECT_EQ(SetDynamicLineValue("Velocity", 0, CoeffX, 0, 0, 1, 1, Box, Box, Box), 0);
    EXPECT_EQ(Last_Message(),
              "动态边界条件施加标记只能有velocity、force、face_force等3个，现在的值为Velocity，请检查!");
    EXPECT_EQ(Record_Count(), 0);
    EXPECT_NE(host.Output().find("完成本次动态边界条件的设置!"), std::string::npos);
}

TEST_F(TimeHistory, EmptyBoxStillAppendsANumberedRecord) {
    // Lies wholly outside the mesh.
    const double none[2] = {100, 101};
    EXPECT_EQ(SetDynamicSinValue("velocity", 1, CoeffX, 0, 1, 1, 0, 0, 1, none, none, none), 0);
    ASSERT_EQ(DynaVelBoundCount, 1);
    EXPECT_EQ(DynaVelBounds[0].NodeCount, 0);
    EXPECT_EQ(DynaVelBounds[0].if_set, 1);
    // It says that it acts on nothing, as a face load on no face does.
    const std::string warning = "警告! 动态边界条件的范围内没有节点或面：该条件不作用于任何对象。\r\n";
    EXPECT_NE(host.Output().find(warning), std::string::npos) << host.Output();
    // Clears the first warning, so that the next search can only find one printed by the face
    // load.
    host.ClearRecords();
    EXPECT_EQ(SetDynamicLineValue("face_force", 1, CoeffX, 0, 1, 1, 1, none, none, none), 0);
    ASSERT_EQ(DynaFaceBoundCount, 1);
    EXPECT_EQ(DynaFaceBounds[0].FaceCount, 0);
    EXPECT_NE(host.Output().find(warning), std::string::npos) << host.Output();
    host.ClearRecords();
    EXPECT_EQ(SetDynamicLineValue("face_force", 1, CoeffX, 0, 1, 1, 1, Box, Box, Box), 0);
    // Index 1, because the face record without faces was appended before and keeps its place.
    EXPECT_GT(DynaFaceBounds[1].FaceCount, 0);
    EXPECT_EQ(host.Output().find("警告!"), std::string::npos) << host.Output();
}

TEST_F(TimeHistory, VelocityDrivesOnlyItsComponentsUnlessAllAreSet) {
    BlockNode* n = Node_Vector[0];
    n->FixedVel()[1] = 0.25;  // left by an earlier fix
    // The four numbers are start time, start value, end time and end value: a constant 2 from t =
    // 0 to t = 1. With if_set 0 only components with a nonzero coefficient are fixed, here x.
    ASSERT_EQ(SetDynamicLineValue("velocity", 0, CoeffX, 0, 2, 1, 2, Box, Box, Box), 0);
    Time_Now = 0.5;
    CalDynaBoundKernel();
    EXPECT_EQ(n->IfFixVel()[0], 1);
    EXPECT_EQ(n->IfFixVel()[1], 0);
    EXPECT_EQ(n->IfFixVel()[2], 0);
    EXPECT_DOUBLE_EQ(n->FixedVel()[0], 2.0);

    // Must empty the record vectors and reset the counter as well.
    delete_all_dynamic_memory();
    EXPECT_EQ(Record_Count(), 0);
    EXPECT_EQ(DynaVelBoundCount, 0);
}

TEST_F(TimeHistory, VelocityWithIfSetFixesAllAndKeepsStoredValues) {
    BlockNode* n = Node_Vector[0];
    n->FixedVel()[1] = 0.25;
    // With if_set 1 all three components are fixed, but a zero coefficient leaves the stored
    // velocity alone: y holds its earlier 0.25 and is not set to 0.
    ASSERT_EQ(SetDynamicLineValue("velocity", 1, CoeffX, 0, 2, 1, 2, Box, Box, Box), 0);
    Time_Now = 0.5;
    CalDynaBoundKernel();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(n->IfFixVel()[c], 1);
    EXPECT_DOUBLE_EQ(n->FixedVel()[0], 2.0);
    EXPECT_DOUBLE_EQ(n->FixedVel()[1], 0.25);
    Time_Now = 1.0;  // the line's end: released, all three
    CalDynaBoundKernel();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(n->IfFixVel()[c], 0);
}

TEST_F(TimeHistory, LaterActiveRecordWinsOverAnEndedOne) {
    fix("x", 0.0, "x", -10, 10);
    // Records act in the order they were set. This one ends at t = 1 and the next at t = 2, so at
    // t = 1.5 the release comes first and the second record can fix x again.
    ASSERT_EQ(SetDynamicLineValue("velocity", 0, CoeffX, 0, 1, 1, 1, Box, Box, Box), 0);
    ASSERT_EQ(SetDynamicLineValue("velocity", 0, CoeffX, 0, 3, 2, 3, Box, Box, Box), 0);
    BlockNode* n = Node_Vector[0];
    Time_Now = 0.5;
    CalDynaBoundKernel();
    EXPECT_DOUBLE_EQ(n->FixedVel()[0], 3.0);  // the later record wins
    Time_Now = 1.5;                           // the first has ended and releases, then the second fixes again
    CalDynaBoundKernel();
    EXPECT_EQ(n->IfFixVel()[0], 1);
}

TEST_F(TimeHistory, EndedLaterRecordFreesWhatFixAndAnEarlierRecordFixed) {
    fix("x", 0.0, "x", -10, 10);
    // The reverse order of the test above: the longer record comes first. At t = 1.5 it fixes x,
    // then the ended shorter one releases it, so the node is free although a record is still
    // active.
    ASSERT_EQ(SetDynamicLineValue("velocity", 0, CoeffX, 0, 3, 2, 3, Box, Box, Box), 0);
    ASSERT_EQ(SetDynamicLineValue("velocity", 0, CoeffX, 0, 1, 1, 1, Box, Box, Box), 0);
    BlockNode* n = Node_Vector[0];
    Time_Now = 1.5;
    CalDynaBoundKernel();
    EXPECT_EQ(n->IfFixVel()[0], 0);
    Time_Now = 5.0;
    // Stands for a fixity set after both records have ended; it does not outlive the next call of
    // CalDynaBoundKernel while an ended record remains.
    n->IfFixVel()[0] = 1;
    CalDynaBoundKernel();
    EXPECT_EQ(n->IfFixVel()[0], 0) << "the release repeats in every later cycle";
}

TEST_F(TimeHistory, NormalFaceTractionOnTheBoundaryFollowsEachFaceNormal) {
    // With the flag at 1 the third coefficient acts along each face's outward normal. The value 3
    // gives a traction of 3 x -2 = -6, and a node takes 1/4 of it from each unit face, 1.5
    // inwards.
    const double coeff[3] = {0, 0, -2.0};  // pressure 2 x value, into the model
    ASSERT_EQ(SetDynamicLineValue("face_force", 1, coeff, 0, 3, 1, 3, Box, Box, Box), 0);
    // Two hexahedra: ten boundary faces; the shared face is glued and not loaded.
    ASSERT_EQ(DynaFaceBounds[0].FaceCount, 10);
    Time_Now = 0.0;
    CalDynaBoundKernel();
    double sum[3] = {0, 0, 0};
    // Nodal loads are the negated internal forces. Equal pressure on opposite sides must cancel,
    // so a wrong normal or a missed face shows up here.
    for (BlockNode* n : Node_Vector)
        for (int c = 0; c < 3; ++c) sum[c] -= n->InternalForce()[c];
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(sum[c], 0.0, 1e-12);  // a closed surface
    // Corner (0,0,0): three faces of area share 1/4, normals -x, -y, -z: force 6/4 inwards.
    BlockNode* corner = mesh.node(1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(-corner->InternalForce()[c], 1.5, 1e-12);
    // Middle node (1,0,0): two y faces and two z faces share it; x faces do not.
    BlockNode* middle = mesh.node(2);
    EXPECT_NEAR(-middle->InternalForce()[0], 0.0, 1e-12);
    // Both y faces at this node have the normal -y, so their inward shares add up: 2 x 1.5 = 3.
    EXPECT_NEAR(-middle->InternalForce()[1], 3.0, 1e-12);
}

TEST_F(TimeHistory, LocalDirectionsAddInPlaneTractions) {
    If_Local_Apply = 1;
    // Lies in the plane of the top faces, so the first coefficient gives pure shear and the normal
    // component stays 0.
    Local_Apply_Dir[0] = 1.0;
    Local_Apply_Dir[1] = Local_Apply_Dir[2] = 0.0;
    const double coeff[3] = {1.0, 0.0, 0.0};
    // The z range has no thickness, and its ends belong to it, so faces exactly at z = 1 are taken
    // and the sides and the bottom are not.
    const double x[2] = {-1, 3}, y[2] = {-1, 2}, z[2] = {1, 1};  // the top faces (normal +z)
    ASSERT_EQ(SetDynamicLineValue("face_force", 1, coeff, 0, 4, 1, 4, x, y, z), 0);
    ASSERT_EQ(DynaFaceBounds[0].FaceCount, 2);
    Time_Now = 0.0;
    CalDynaBoundKernel();
    // Top corner (0,0,1): one face, share 1/4, traction 4 along d = x.
    BlockNode* n = mesh.node(7);
    EXPECT_NEAR(-n->InternalForce()[0], 1.0, 1e-12);
    EXPECT_NEAR(-n->InternalForce()[2], 0.0, 1e-12);
}

TEST_F(TimeHistory, NodeSelectionTakesEachNodeOnceAndFaceSelectionKeepsRepeats) {
    // Node 2 of element 0 is node 1 of element 1 (both at (1, 0, 0)).
    TestSelection::Set(Selection_Nodes, {{0, 1}, {1, 0}, {0, 0}, {7, 0}, {0, 9}});
    ASSERT_EQ(SetDynamicSinValueBySel("force", 0, CoeffX, 0, 1, 1, 0, 0, 1), 0);
    ASSERT_EQ(DynaForceBounds[0].NodeCount, 2);
    EXPECT_EQ(DynaForceBounds[0].Nodes[0], mesh.node(2));
    EXPECT_EQ(DynaForceBounds[0].Nodes[1], mesh.node(1));

    // The glued face (element 0, the face towards element 1) is loaded when selected.
    int glued = -1;
    // The mesh has only two elements, so exactly one face of element 0 has a neighbour.
    for (int f = 0; f < Elem_Vector[0]->TotalFace; ++f)
        if (Elem_Vector[0]->Faces[f].NeighborElem) glued = f;
    ASSERT_GE(glued, 0);
    TestSelection::Set(Selection_Faces,
                       {{0, static_cast<int8_t>(glued)}, {0, static_cast<int8_t>(glued)}, {0, 6}});
    // The repeated face is kept twice, while face 6 is dropped because a hexahedron has faces 0 to
    // 5.
    ASSERT_EQ(SetDynamicLineValueBySel("face_force", 0, CoeffX, 0, 1, 1, 1), 0);
    EXPECT_EQ(DynaFaceBounds[0].FaceCount, 2);
}

TEST_F(TimeHistory, SelectionOfTheWrongTypeOrNoneIsRefused) {
    TestSelection::Set(Selection_Faces, {{0, 0}});
    EXPECT_EQ(SetDynamicLineValueBySel("velocity", 0, CoeffX, 0, 1, 1, 1), -1);
    EXPECT_EQ(Last_Message(), "Only NODE selection type is valid for dynamic boundary of velocity!");
    EXPECT_EQ(SetDynamicLineValueBySel("force", 0, CoeffX, 0, 1, 1, 1), -1);
    EXPECT_EQ(Last_Message(), "Only NODE selection type is valid for dynamic boundary of force!");
    TestSelection::Set(Selection_Elements, {{0, 0}});
    EXPECT_EQ(SetDynamicLineValueBySel("face_force", 0, CoeffX, 0, 1, 1, 1), -1);
    EXPECT_EQ(Last_Message(), "Only FACE selection type is valid for dynamic boundary of face_force!");
    // Tests the case of no selection at all, which has its own message, apart from a selection of
    // the wrong type.
    TestSelection::Present() = false;
    EXPECT_EQ(SetDynamicLineValueBySel("force", 0, CoeffX, 0, 1, 1, 1), -1);
    EXPECT_EQ(Last_Message(), "There is no current selection set, please check!");
    EXPECT_EQ(Record_Count(), 0);
    EXPECT_EQ(host.Output().find("完成本次动态边界条件的设置!"), std::string::npos);
}

TEST_F(TimeHistory, SineEdgesOfItsWindow) {
    // Amplitude 2, phase pi / 2 and a window from t = 1 to t = 2. The window includes its start
    // and excludes its finish, like the line and file records.
    ASSERT_EQ(
        SetDynamicSinValue("force", 0, CoeffX, 0.0, 2.0, 0.1, 3.141592653589793 / 2, 1.0, 2.0, Box, Box, Box),
        0);
    BlockNode* n = Node_Vector[0];
    Time_Now = 1.0;  // begin: amp x sin(phase) = amp
    CalDynaBoundKernel();
    EXPECT_DOUBLE_EQ(-n->InternalForce()[0], 2.0);
    // Removes the load of the first call; otherwise the check for 0 at the finish would see the
    // old 2.
    n->InternalForce()[0] = 0.0;
    Time_Now = 2.0;  // finish: already inactive
    CalDynaBoundKernel();
    EXPECT_EQ(n->InternalForce()[0], 0.0);
}

}  // namespace
