// Link elements: the spring force EA/l times the relative displacement, the tension break at
// T A, the creators (per boundary face: a quadrilateral's sides and its diagonal twice), values by name with
// their refusals, the stored record at its fixed offsets, the state-dump block and the text commands.
#include "kernel/bars/links.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/kernel_fixture.h"
#include "../core/listed_values.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/vector_math.h"
#include "kernel/solver/state_files.h"
#include "physics/block_mesh.h"

namespace {

class Links : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        mesh_ = physmesh::Box(2, 1, 1, 1.0);
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
        for (BlockElement* e : Elem_Vector) e->Group = 1;
        host.ClearRecords();
    }
    std::string Messages() const {
        std::string all;
        for (const auto& m : host.Messages()) all += m.text + "|";
        return all;
    }
    static LinkElement& L(std::size_t i) { return Link_Model.Links[i]; }
    std::unique_ptr<testmesh::MeshBuilder> mesh_;
};

TEST_F(Links, ForceFollowsTheRelativeDisplacementAndBreaksInTension) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ASSERT_EQ(CreatOneLink(a, b, 1), 0);
    ASSERT_EQ(Link_Model.Links.size(), 1u);
    EXPECT_EQ(L(0).Model, -1);
    EXPECT_DOUBLE_EQ(L(0).Length, 1.0);
    ASSERT_EQ(SetPropForLink(0.01, 1e9, 4e8, 1e5, 1, 1), 0);
    ASSERT_EQ(SetModelForLink(1, 1, 1), 0);
    BlockNode* n1 = Node_Vector[L(0).Node1];
    BlockNode* n2 = Node_Vector[L(0).Node2];
    for (BlockNode* n : Node_Vector) n->DeltDisp()[0] = n->DeltDisp()[1] = n->DeltDisp()[2] = 0.0;
    n1->DeltDisp()[0] = -1e-4;  // stretched by 1e-4
    Link_Model.CalStep();
    EXPECT_NEAR(L(0).LinkForce[0], 1e3, 1e-3 * 1e3);  // pulls node 1 towards node 2
    EXPECT_NEAR(n1->InternalForce()[0], -1e3, 1);
    EXPECT_NEAR(n2->InternalForce()[0], 1e3, 1);
    // Model 2: breaks once the tension passes T A = 1e3, not at it.
    L(0).LinkForce[0] = 0;
    SetModelForLink(2, 1, 1);
    n1->DeltDisp()[0] = -0.5e-4;
    Link_Model.CalStep();
    Link_Model.CalStep();
    EXPECT_EQ(L(0).FailType, 0);
    EXPECT_NEAR(L(0).LinkForce[0], 1e3, 1e-6);
    Link_Model.CalStep();
    EXPECT_EQ(L(0).FailType, 1);
    EXPECT_EQ(L(0).LinkForce[0], 0.0);
    EXPECT_EQ(L(0).Tension, 0.0);
    // Shear modulus 0: axial force only.
    SetPropForLink(0.01, 1e9, 0.0, 1e5, 1, 1);
    SetModelForLink(1, 1, 1);
    n1->DeltDisp()[0] = 0;
    n1->DeltDisp()[1] = 1e-3;
    Link_Model.CalStep();
    EXPECT_EQ(L(0).LinkForce[1], 0.0);
    // The zero-length text when both points find one node, and the call fails.
    const double c[3] = {0.01, 0, 0};
    ASSERT_EQ(CreatOneLink(a, c, 1), -1);
    EXPECT_EQ(Link_Model.Links.size(), 1u);
    EXPECT_NE(host.Output().find("Zero element length, failed to create link element."), std::string::npos);
}

// Enough links for the step to run on a team: its node sums have the bits of the ordered loop
// on one thread, with inactive, breaking and shear-free links, a node outside the model and a
// link with both ends on one node, in small and large displacement, and after links are moved
// to other nodes in place.
TEST_F(Links, TeamStepGivesTheBitsOfTheOrderedLoop) {
    mesh_.reset();
    mesh_ = physmesh::Box(4, 4, 4, 1.0);
    const std::size_t nodes = Node_Vector.size();
    for (std::size_t k = 0; k < nodes; ++k) {
        BlockNode* n = Node_Vector[k];
        for (int j = 0; j < 3; ++j) {
            n->DeltDisp()[j] = 1e-5 * std::sin(0.7 * static_cast<double>(k) + j);
            n->InternalForce()[j] = 10.0 * std::cos(0.3 * static_cast<double>(k) - j);
        }
    }
    constexpr long kLinks = 40000;
    std::vector<LinkElement> links(kLinks);
    for (long k = 0; k < kLinks; ++k) {
        LinkElement& l = links[static_cast<std::size_t>(k)];
        l.Node1 = static_cast<uint64_t>(k) % nodes;
        l.Node2 = (static_cast<uint64_t>(7 * k + 1) + static_cast<uint64_t>(k) / nodes) % nodes;
        l.Model = k % 5 == 0 ? 0 : k % 3 == 0 ? 2 : 1;
        l.Group = 1;
        l.Young = 1e9;
        l.Shear = k % 11 == 0 ? 0.0 : 4e8;
        l.SectionArea = 0.01;
        l.Tension = k % 7 == 0 ? 1e2 : 1e20;
        l.Length = 1.0 + 0.001 * static_cast<double>(k % 13);
        double axis[3] = {1.0, 0.1 * static_cast<double>(k % 5), -0.2};
        Make_Local_Frame(axis, l.LocalDir);
    }
    links[17].Node2 = nodes + 5;
    links[23].Node2 = links[23].Node1;

    std::vector<double> force0;
    for (const BlockNode* n : Node_Vector)
        force0.insert(force0.end(), n->InternalForce(), n->InternalForce() + 3);
    // Two steps from the same start on a number of threads: the node forces, then each link's
    // force, displacement, length and break.
    auto run = [&](int threads) {
        Link_Model.Links = links;
        for (std::size_t k = 0; k < nodes; ++k)
            for (int j = 0; j < 3; ++j)
                Node_Vector[k]->InternalForce()[j] = force0[3 * k + static_cast<std::size_t>(j)];
        omp_set_num_threads(threads);
        Link_Model.CalStep();
        Link_Model.CalStep();
        std::vector<double> out;
        for (const BlockNode* n : Node_Vector)
            out.insert(out.end(), n->InternalForce(), n->InternalForce() + 3);
        for (const LinkElement& l : Link_Model.Links) {
            out.insert(out.end(), l.LinkForce, l.LinkForce + 3);
            out.insert(out.end(), l.LinkDisp, l.LinkDisp + 3);
            out.push_back(l.Length);
            out.push_back(l.FailType);
        }
        return out;
    };
    auto same_bits = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
    };
    const int savedThreads = omp_get_max_threads();
    for (int large : {0, 1}) {
        SCOPED_TRACE(large);
        Large_Displace = large;
        const std::vector<double> ordered = run(1);
        EXPECT_NE(std::memcmp(ordered.data(), force0.data(), force0.size() * sizeof(double)), 0);
        EXPECT_TRUE(same_bits(run(4), ordered));
        EXPECT_TRUE(same_bits(run(3), ordered));
        // Links moved to other nodes: the team's map of nodes to links follows.
        links[100].Node1 = (links[100].Node1 + 3) % nodes;
        links[kLinks - 1].Node2 = (links[kLinks - 1].Node2 + 1) % nodes;
        const std::vector<double> moved = run(1);
        EXPECT_FALSE(same_bits(moved, ordered));
        EXPECT_TRUE(same_bits(run(4), moved));
    }
    omp_set_num_threads(savedThreads);
}

TEST_F(Links, BoundaryCreatorsLinkEveryBoundaryFace) {
    // Two hexahedra side by side, faces not linked as neighbours: every face is a boundary, and
    // each of the 12 quadrilaterals gives 0-1, 1-2, 2-0, 2-3, 3-0, 0-2 in its node positions.
    ASSERT_EQ(CreatLinkFromBlockBoundaryByGroup(1, 1), 0);
    ASSERT_EQ(Link_Model.Links.size(), 2u * 6u * 6u);
    std::size_t k = 0;
    for (const BlockElement* e : Elem_Vector)
        for (int32_t f = 0; f < e->TotalFace; ++f, k += 6) {
            SCOPED_TRACE(k);
            auto id = [&](int32_t p) {
                return static_cast<uint64_t>(e->Nodes[e->Faces[f].Nodes[p]]->Id) - 1;
            };
            const int32_t order[6][2] = {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}, {0, 2}};
            for (int j = 0; j < 6; ++j) {
                const LinkElement& l = L(k + j);
                EXPECT_EQ(l.Node1, id(order[j][0]));
                EXPECT_EQ(l.Node2, id(order[j][1]));
                EXPECT_EQ(l.Group, 1);
                const double* x1 = Node_Vector[l.Node1]->Coord();
                const double* x2 = Node_Vector[l.Node2]->Coord();
                EXPECT_DOUBLE_EQ(l.Length, Distance3(x1, x2));
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(l.LocalDir[6 + c], (x1[c] - x2[c]) / l.Length, 1e-15);
            }
        }
    Link_Clear();
    const double x[2] = {-0.1, 0.1}, yz[2] = {-1, 2};
    ASSERT_EQ(CreatLinkFromBlockBoundaryByCoord(x, yz, yz), 0);  // the face x = 0 only
    EXPECT_EQ(Link_Model.Links.size(), 6u);
    EXPECT_EQ(L(2).Node1, L(5).Node2);  // the diagonal twice, once each way
    EXPECT_EQ(L(2).Node2, L(5).Node1);
    Link_Clear();
    const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0};
    ASSERT_EQ(CreatLinkFromBlockBoundaryByLine(p1, p2, 1e-6), 0);
    EXPECT_EQ(Link_Model.Links.size(), 2u);  // at most one per element
    ASSERT_EQ(CreatLinkFromBlockBoundaryByGroup(5, 9), 0);
    EXPECT_EQ(Link_Model.Links.size(), 2u);
}

TEST_F(Links, ValuesByNameAndTheirRefusals) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 1};
    ASSERT_EQ(CreatOneLink(a, b, 3), 0);
    double v = 0;
    EXPECT_EQ(GetLinkValue(1, "NodeID1", 1, &v), 0);
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(SetLinkValue(1, "NodeID1", 1, 5), 0);
    EXPECT_EQ(L(0).Node1, 4u);
    EXPECT_EQ(SetLinkValue(1, "NodeID2", 1, 99), -1);  // beyond the nodes
    EXPECT_EQ(SetLinkValue(1, "NodeID2", 1, 0), -1);
    EXPECT_EQ(GetLinkValue(2, "Model", 1, &v), -1);
    EXPECT_NE(Messages().find("当前Link单元号超出了单元总数或小于1"), std::string::npos);
    EXPECT_EQ(GetLinkValue(1, "LocalDir", 10, &v), -1);
    EXPECT_NE(Messages().find("LocalDir对应的ID号只能为1至9，现在为10!"), std::string::npos);
    EXPECT_EQ(GetLinkValue(1, "LinkForce", 4, &v), -1);
    EXPECT_EQ(GetLinkValue(1, "Spin", 1, &v), -1);
    EXPECT_NE(Messages().find("不包含Spin这样的Link单元信息供输出"), std::string::npos);
    EXPECT_EQ(SetLinkValue(1, "Spin", 1, 0), -1);
    EXPECT_NE(Messages().find("不包含Spin这样的Link单元信息供设置"), std::string::npos);
    EXPECT_EQ(SetLinkValue(1, "Group", 1, 7.9), 0);
    EXPECT_EQ(GetLinkValue(1, "Group", 1, &v), 0);
    EXPECT_EQ(v, 7.0);
    EXPECT_EQ(GetLinkValue(1, "LocalDir", 9, &v), 0);
    EXPECT_NEAR(v, -1 / std::sqrt(3.0), 1e-12);
}

TEST_F(Links, RecordsKeepTheirOffsetsThroughTheStateDump) {
    LinkElement l;
    l.Node1 = 3;
    l.Node2 = 7;
    l.Group = 2;
    l.Model = 1;
    l.Young = 1e9;
    l.Shear = 4e8;
    l.LinkForce[1] = -5.5;
    l.LinkDisp[2] = 1e-3;
    l.Length = 1.25;
    l.Tension = 3e6;
    l.SectionArea = 0.01;
    l.FailType = 1;
    for (int j = 0; j < 9; ++j) l.LocalDir[j] = j + 0.5;
    unsigned char r[Link_Record_Bytes];
    Link_Record_Write(l, r);
    // An independent reader of the layout.
    auto u64 = [&](std::size_t o) {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | r[o + i];
        return v;
    };
    auto i32 = [&](std::size_t o) { return static_cast<int32_t>(u64(o) & 0xffffffffu); };
    auto f64 = [&](std::size_t o) {
        const uint64_t bits = u64(o);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    };
    EXPECT_EQ(u64(0), 3u);
    EXPECT_EQ(u64(8), 7u);
    EXPECT_EQ(i32(16), 2);
    EXPECT_EQ(i32(20), 1);
    EXPECT_EQ(f64(24), 1e9);
    EXPECT_EQ(f64(32), 4e8);
    EXPECT_EQ(f64(48), -5.5);
    EXPECT_EQ(f64(80), 1e-3);
    EXPECT_EQ(f64(88), 1.25);
    EXPECT_EQ(f64(96), 3e6);
    EXPECT_EQ(f64(104), 0.01);
    EXPECT_EQ(i32(112), 1);
    for (int j = 0; j < 9; ++j) EXPECT_EQ(f64(120 + 8 * j), j + 0.5);
    LinkElement back;
    Link_Record_Read(r, back);
    EXPECT_EQ(back.Node2, 7u);
    EXPECT_EQ(back.LocalDir[8], 8.5);

    // Save, run on, restore, run again: the same forces.
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ASSERT_EQ(CreatOneLink(a, b, 1), 0);
    SetPropForLink(0.01, 1e9, 4e8, 1e20, 1, 1);
    SetModelForLink(1, 1, 1);
    Node_Vector[0]->DeltDisp()[0] = -1e-5;
    Link_Model.CalStep();
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / ("links_state_" + std::to_string(::getpid()) + ".sav"))
            .string();
    ASSERT_EQ(save(path.c_str()), 0);
    Link_Model.CalStep();
    const LinkElement straight = L(0);
    Link_Clear();
    ASSERT_EQ(restore(path.c_str()), 0);
    ASSERT_EQ(Link_Model.Links.size(), 1u);
    Link_Model.CalStep();
    EXPECT_EQ(L(0).LinkForce[0], straight.LinkForce[0]);
    EXPECT_EQ(L(0).LinkDisp[0], straight.LinkDisp[0]);
    // A file cut inside the link block is refused and leaves the links as they were.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 100);
    EXPECT_EQ(restore(path.c_str()), -1);
    EXPECT_EQ(Link_Model.Links.size(), 1u);
    std::filesystem::remove(path);
}

TEST_F(Links, TextCommandsSkipAValueThatFailsItsCheck) {
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "links.cmd").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(
            "SingleCreate group 2 coord1 0 0 0 coord2 1 0 0\n"
            "PropSet 0.01 1e9 4e8 1e5 group 1 3\n"
            "ModelSet 2 group 1 3\n"
            "ModelSet -1 group 1 3\n"
            "CreateFromBlock line coord1 0 0 0 coord2 2 0 0\n"
            "Explode now\n"
            "false\n",
            f);
        std::fclose(f);
    }
    std::FILE* f = std::fopen(path.c_str(), "r");
    for (int k = 0; k < 6; ++k) Link_Command(Link_Model, f);
    Link_Model.ReadCalSwitch(f);
    std::fclose(f);
    ASSERT_EQ(Link_Model.Links.size(), 3u);
    EXPECT_EQ(L(0).Group, 2);
    EXPECT_EQ(L(0).SectionArea, 0.01);
    EXPECT_EQ(L(0).Model, 2);  // the negative model was skipped
    EXPECT_NE(Messages().find("link单元的本构模型应该大于等于0，此时的值为-1"), std::string::npos);
    EXPECT_NE(Messages().find("没有Explode这样的Link命令"), std::string::npos);
    EXPECT_NE(host.Output().find("单独创建一个link单元!\n\r\n"), std::string::npos);
    EXPECT_EQ(If_Cal_Link, 0);
    If_Cal_Link = 1;
    std::filesystem::remove(path);
}

// A creation line uses a value that fails its check as read, after its text: a negative group
// makes its link, a reversed range selects nothing, coincident points make no link of length 0;
// a coord line with fewer ranges leaves the others at [0, 0] (x and y only: the faces at z = 0).
TEST_F(Links, CreationLinesUseAValueThatFailsItsCheckAsRead) {
    const struct {
        const char* line;
        std::size_t links;
        const char* text;  // the complaint shown, or null
    } cases[] = {
        {"CreateFromBlock coord x 0 2 y 0 1\n", 12, nullptr},
        {"CreateFromBlock coord y 0 1 x 0 2\n", 12, nullptr},
        {"CreateFromBlock coord x 0 2\n", 0, nullptr},  // y at [0, 0]: no face centre there
        {"CreateFromBlock coord x 2 0 y 0 1\n", 0, "x方向的下限值大于上限值"},
        {"CreateFromBlock group 3 1\n", 0, "group范围控制时，组号下限大于上限"},
        {"SingleCreate group -2 coord1 0 0 0 coord2 1 0 0\n", 1, "link单元单独创建时，组号应该大于0"},
        {"SingleCreate group 1 coord1 0 0 0 coord2 0 0 0\n", 0, "输入的两个坐标点位置重合"},
    };
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "link_creation.cmd").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Link_Clear();
        host.ClearRecords();
        {
            std::FILE* f = std::fopen(path.c_str(), "w");
            std::fputs(c.line, f);
            std::fclose(f);
        }
        std::FILE* f = std::fopen(path.c_str(), "r");
        Link_Command(Link_Model, f);
        std::fclose(f);
        ASSERT_EQ(Link_Model.Links.size(), c.links) << Messages();
        if (c.links == 1) EXPECT_EQ(L(0).Group, -2);  // the negative group, as read
        if (c.text) {
            EXPECT_NE(Messages().find(c.text), std::string::npos) << Messages();
        } else {
            EXPECT_EQ(Messages(), "");
        }
        for (const LinkElement& l : Link_Model.Links) {
            if (std::string(c.line).find("coord x") == std::string::npos &&
                std::string(c.line).find("coord y") == std::string::npos)
                continue;
            EXPECT_EQ(Node_Vector[l.Node1]->Coord()[2], 0.0);
            EXPECT_EQ(Node_Vector[l.Node2]->Coord()[2], 0.0);
        }
    }
    std::filesystem::remove(path);
}

// A creation line with two of its three keywords ends there: the group not given stays 0, and
// no keyword is complained about.
TEST_F(Links, ASingleCreateLineWithTwoKeywordsMakesItsLinkQuietly) {
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "link_two.cmd").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("SingleCreate coord1 0 0 0 coord2 1 0 0\nModelSet 1 group 0 0\n", f);
        std::fclose(f);
    }
    std::FILE* f = std::fopen(path.c_str(), "r");
    Link_Command(Link_Model, f);
    ASSERT_EQ(Link_Model.Links.size(), 1u) << Messages();
    EXPECT_EQ(L(0).Group, 0);
    EXPECT_EQ(Messages(), "");
    Link_Command(Link_Model, f);  // the next line, whole
    std::fclose(f);
    EXPECT_EQ(L(0).Model, 1);
    std::filesystem::remove(path);
}

// A setting line ends "group lo hi": another range word or a reversed range is refused with its
// text and applies nothing, and the next line is read from its start.
TEST_F(Links, SettingLinesRefuseAnotherRangeWordAndAReversedRange) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ASSERT_EQ(CreatOneLink(a, b, 2), 0);
    L(0).SectionArea = 0.5;
    L(0).Model = 1;
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"PropSet 0.02 1e9 4e8 1e5 box 1 3\n", "link材料性质施加没有 box 这样的范围控制词"},
        {"PropSet 0.02 1e9 4e8 1e5 group 3 1\n", "link材料性质施加，组号下限大于上限"},
        {"ModelSet 3 region 1 3\n", "link本构模型施加没有 region 这样的范围控制词"},
        {"ModelSet 3 group 3 1\n", "link本构模型施加，组号下限大于上限"},
    };
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "link_ranges.cmd").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        host.ClearRecords();
        {
            std::FILE* f = std::fopen(path.c_str(), "w");
            std::fputs(c.line, f);
            std::fputs("ModelSet 1 group 1 3\n", f);
            std::fclose(f);
        }
        std::FILE* f = std::fopen(path.c_str(), "r");
        Link_Command(Link_Model, f);
        EXPECT_NE(Messages().find(c.text), std::string::npos) << Messages();
        EXPECT_EQ(L(0).SectionArea, 0.5);
        EXPECT_EQ(L(0).Model, 1);
        L(0).Model = 0;
        Link_Command(Link_Model, f);  // the next line, whole
        EXPECT_EQ(L(0).Model, 1);
        std::fclose(f);
    }
    std::filesystem::remove(path);
}

// The link vocabulary of the script reference is the one GetLinkValue and SetLinkValue take.
TEST_F(Links, TheListedNamesAreTheOnesTheLinkValuesTake) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ASSERT_EQ(CreatOneLink(a, b, 1), 0);
    Expect_Names_Match_Access(
        Link_Value_Names(), [](const char* n, double* v) { return GetLinkValue(1, n, 1, v); },
        [](const char* n, double v) { return SetLinkValue(1, n, 1, v); },
        // the unset properties of a new link read as no calculation can use them
        {"SectionArea", "Young", "Shear"});
}

}  // namespace
