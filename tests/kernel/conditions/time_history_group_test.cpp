// Time-history loads on the surface of a group range: the range as given, the direction filter
// and its tolerance, the box, loadable faces only, node targets once in node-vector order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/conditions/time_history_setters.h"

namespace {

using testmesh::MeshBuilder;

const double CoeffZ[3] = {0, 0, 1};
const double AllBox[6] = {-10, 10, -10, 10, -10, 10};
const double NoDir[5] = {0, 0, 0, 0, 0};

// Four unit hexahedra, 2 along x and 2 along z, glued: group 1 below z = 1, group 2 above.
class GroupLoads : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        testmesh::Hex_Grid(mesh, 2, 1, 2);
        testmesh::Finish_Elastic(mesh);
        for (BlockElement* e : Elem_Vector) e->Group = e->Centroid[2] < 1.0 ? 1 : 2;
        host.ClearRecords();
    }
    int Faces(int low, int up, const double box[6], const double dir[5]) {
        const int grp[2] = {low, up};
        const int before = DynaFaceBoundCount;
        EXPECT_EQ(
            SetDynamicLineValueByGroupCoordDirection("face_force", 0, CoeffZ, 0, 1, 1, 1, grp, box, dir), 0);
        EXPECT_EQ(DynaFaceBoundCount, before + 1);
        return DynaFaceBounds.back().FaceCount;
    }
    const DynaBound& Nodes(const char* name, int low, int up, const double box[6], const double dir[5]) {
        const int grp[2] = {low, up};
        EXPECT_EQ(SetDynamicSinValueByGroupCoordDirection(name, 1, CoeffZ, 0, 1, 1, 0, 0, 1, grp, box, dir),
                  0);
        return std::string(name) == "velocity" ? DynaVelBounds.back() : DynaForceBounds.back();
    }

    MeshBuilder mesh;
};

TEST_F(GroupLoads, FacesFollowTheRangeTheDirectionAndItsTolerance) {
    struct Case {
        const char* what;
        int low, up;
        double dir[5];
        int faces;
    };
    const Case cases[] = {
        {"every loadable face of both groups", 1, 2, {0, 0, 0, 0, 0}, 16},
        {"switch off whatever the rest holds", 1, 2, {1e-21, 0, 0, 1, 0}, 16},
        {"group 2: glued faces to group 1 and inside the group are left out", 2, 2, {0}, 8},
        {"the range is not sorted", 2, 1, {0}, 0},
        {"tops only", 1, 2, {1, 0, 0, 1, 0.01}, 2},
        {"bottoms only", 1, 2, {-1, 0, 0, -1, 0.01}, 2},
        {"+x sides of both groups", 1, 2, {1, 1, 0, 0, 0.01}, 2},
        {"a short direction within the tolerance", 1, 2, {1, 0, 0, 0.995, 0.01}, 2},
        {"a short direction beyond the tolerance", 1, 2, {1, 0, 0, 0.995, 0.004}, 0},
        {"a long direction keeps faces near 60 degrees, not the tops", 1, 2, {1, 0, 0, 2, 0.01}, 0},
        {"a wide tolerance keeps the tops and the sides", 2, 2, {1, 0, 0, 1, 1.0}, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(Faces(c.low, c.up, AllBox, c.dir), c.faces) << c.what;
}

TEST_F(GroupLoads, FaceBoxTestsTheCentroidAndFacesKeepElementVectorOrder) {
    const double left[6] = {0, 1, -10, 10, -10, 10};  // centroids with x <= 1
    EXPECT_EQ(Faces(2, 2, left, NoDir), 4);           // top, -x, -y, +y of the left top element
    const DynaFaceBound& r = DynaFaceBounds.back();
    for (int k = 0; k < r.FaceCount; ++k) EXPECT_EQ(r.Elems[k], r.Elems[0]);
    // A box that is not sorted selects nothing, and the record is still appended.
    const double reversed[6] = {10, -10, -10, 10, -10, 10};
    EXPECT_EQ(Faces(1, 2, reversed, NoDir), 0);
    EXPECT_EQ(DynaFaceBoundCount, 2);
}

TEST_F(GroupLoads, FacesTowardsAnUnmodelledElementAreLoadableOnTheLiveSideOnly) {
    for (BlockElement* e : Elem_Vector)
        if (e->Group == 1) e->Model = 0;
    const double down[5] = {1, 0, 0, -1, 0.01};
    EXPECT_EQ(Faces(2, 2, AllBox, down), 2);  // the faces on the model-0 layer
    EXPECT_EQ(Faces(1, 1, AllBox, NoDir), 0);
}

TEST_F(GroupLoads, NodesOfChosenFacesStandOnceInNodeVectorOrder) {
    const double up[5] = {1, 0, 0, 1, 0.01};
    const DynaBound& top = Nodes("velocity", 1, 2, AllBox, up);
    ASSERT_EQ(top.NodeCount, 6);  // the 3 x 2 nodes of the top, shared corners once
    for (int k = 0; k < top.NodeCount; ++k) {
        EXPECT_DOUBLE_EQ(top.Nodes[k]->Coord()[2], 2.0);
        if (k > 0) {
            EXPECT_LT(top.Nodes[k - 1]->Id, top.Nodes[k]->Id);
        }
    }
    EXPECT_EQ(top.if_set, 1);
    // The box is tested node by node: a chosen face may give only some of its nodes.
    const double left[6] = {-1, 0.5, -10, 10, -10, 10};
    EXPECT_EQ(Nodes("force", 1, 2, left, up).NodeCount, 2);
    // Without the direction filter every node on a loadable face of group 1 counts.
    EXPECT_EQ(Nodes("force", 1, 1, AllBox, NoDir).NodeCount, 12);
    EXPECT_EQ(DynaForceBounds.back().if_set, 0);
}

TEST_F(GroupLoads, ARecordActsLikeEveryOtherForceRecord) {
    const double up[5] = {1, 0, 0, 1, 0.01};
    const int grp[2] = {2, 2};
    ASSERT_EQ(SetDynamicLineValueByGroupCoordDirection("force", 0, CoeffZ, 0, 2, 1, 4, grp, AllBox, up), 0);
    Time_Now = 0.5;  // value 3
    CalDynaBoundKernel();
    for (BlockNode* n : Node_Vector)
        EXPECT_DOUBLE_EQ(-n->InternalForce()[2], n->Coord()[2] == 2.0 ? 3.0 : 0.0);
    EXPECT_NE(host.Output().find("开始线段型动态边界条件的设置!\r\n完成本次动态边界条件的设置!\r\n"),
              std::string::npos);
}

// A missing file refuses with -1 and no finishing text; a name that is none of the three appends
// nothing but ends as a done setting does, with its finishing text and 0.
TEST_F(GroupLoads, RefusalsAppendNothing) {
    const int grp[2] = {1, 2};
    EXPECT_EQ(
        SetDynamicSinValueByGroupCoordDirection("Velocity", 0, CoeffZ, 0, 1, 1, 0, 0, 1, grp, AllBox, NoDir),
        0);
    const std::size_t named = host.Output().find("完成本次动态边界条件的设置!");
    EXPECT_NE(named, std::string::npos);
    const std::string missing =
        (std::filesystem::temp_directory_path() / "tovrix_no_such_history.txt").string();
    EXPECT_EQ(
        SetDynamicFileValueByGroupCoordDirection("force", 0, CoeffZ, missing.c_str(), grp, AllBox, NoDir),
        -1);
    const auto messages = host.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text,
              "动态边界条件施加标记只能有velocity、force、face_force等3个，现在的值为Velocity，请检查!");
    EXPECT_EQ(messages[1].text, "无法打开文件" + missing + "，请检查文件是否存在，或文件名是否正确!\n");
    EXPECT_EQ(DynaVelBounds.size() + DynaForceBounds.size() + DynaFaceBounds.size(), 0u);
    EXPECT_EQ(host.Output().find("完成本次动态边界条件的设置!", named + 1), std::string::npos);
}

TEST_F(GroupLoads, FileRecordTakesTheGroupFacesAndItsSamples) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tovrix_group_history_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << "2\n0 0\n1 10\n";
    const int grp[2] = {1, 2};
    const double up[5] = {1, 0, 0, 1, 0.01};
    ASSERT_EQ(SetDynamicFileValueByGroupCoordDirection("face_force", 1, CoeffZ, path.string().c_str(), grp,
                                                       AllBox, up),
              0);
    std::filesystem::remove(path);
    ASSERT_EQ(DynaFaceBoundCount, 1);
    EXPECT_EQ(DynaFaceBounds[0].FaceCount, 2);
    EXPECT_EQ(DynaFaceBounds[0].SampleCount, 2);
    EXPECT_EQ(DynaFaceBounds[0].IsFile, 1);
}

}  // namespace
