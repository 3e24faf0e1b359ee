// Bar creation, set-up, properties, values by name, the four mesh imports with their refusals,
// and the bar block of the state dump.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "../core/kernel_fixture.h"
#include "../core/listed_values.h"
#include "kernel/bars/bar_contact.h"
#include "kernel/bars/bar_penalty.h"
#include "kernel/bars/bars.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/value_lists.h"
#include "kernel/output/monitors.h"
#include "kernel/output/region_monitors.h"
#include "kernel/setup/mesh_generators.h"
#include "kernel/solver/state_files.h"

namespace {

namespace fs = std::filesystem;
constexpr double kPi = 3.141592653589793;
const int32_t kAllIds[2] = {1, 1000000};

class BarKernel : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        host.ClearRecords();
        dir_ = fs::path(::testing::TempDir()) / ("bars_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        FreshKernel::TearDown();
    }
    std::string Messages() const {
        std::string all;
        for (const auto& m : host.Messages()) all += m.text + "|";
        return all;
    }
    std::string File(const std::string& name, const std::string& text) const {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    static int Bolt(double x0, double x1, int n, const char* type = "blot") {
        const double a[3] = {x0, 0, 0}, b[3] = {x1, 0, 0};
        return AnchorCreatByTwoCoords(type, a, b, n);
    }
    fs::path dir_;
};

TEST_F(BarKernel, CreationPlacesNodesFramesAndRefusesBadWords) {
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, 10};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 5), 0);
    const BarElement& bar = BarList[0];
    EXPECT_EQ(bar.BarID, 1);
    ASSERT_EQ(bar.Nodes.size(), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(bar.Nodes[k].Coord[2], 2.0 * k);
    for (const BarSegment& s : bar.Segments) {
        EXPECT_DOUBLE_EQ(s.Length, 2.0);
        EXPECT_DOUBLE_EQ(s.LocalDir[8], -1.0);
        EXPECT_EQ(s.Width[0], -1.0);
    }
    host.ClearRecords();
    EXPECT_EQ(AnchorCreatByTwoCoords("Blot", a, b, 5), -1);
    EXPECT_NE(Messages().find("now it is Blot"), std::string::npos) << Messages();
    EXPECT_EQ(AnchorCreatByTwoCoords("blot", a, b, 0), -1);
    EXPECT_NE(Messages().find("now it is 0"), std::string::npos);
    EXPECT_EQ(AnchorCreatByTwoCoords("blot", a, a, 2), -1);  // zero length
    const double o[3] = {1, 1, 1}, dir[3] = {0, 0, 2}, zero[3] = {0, 0, 0};
    EXPECT_EQ(AnchorCreatByDir("pile", o, zero, 3, 2), -1);
    EXPECT_EQ(BarList.size(), 1u);
    ASSERT_EQ(AnchorCreatByDir("pile", o, dir, 3, 3), 0);
    EXPECT_DOUBLE_EQ(BarList[1].LastCoord[2], 4.0);
    EXPECT_EQ(BarCount, 2);
    EXPECT_EQ(BarCountBefore, 1);
    // Clear-all, then a new bar is bar 1 again.
    If_Cal_Bar = 1;
    delete_all_dynamic_memory();
    EXPECT_TRUE(BarList.empty());
    EXPECT_EQ(If_Cal_Bar, 0);
    ASSERT_EQ(Bolt(0, 1, 1), 0);
    EXPECT_EQ(BarList[0].BarID, 1);
    EXPECT_EQ(BarList[0].Nodes[1].Coord[0], 1.0);
}

TEST_F(BarKernel, PropertiesGiveStiffnessMassAndSections) {
    ASSERT_EQ(Bolt(0, 1, 1, "cable"), 0);
    const double cable[11] = {std::sqrt(4 / kPi), 1, 2.6, 0.3, 0, 0, 0, 0, 0, 0, 0};
    const int32_t segs[2] = {1, 1};
    ASSERT_EQ(Anchor_Prop_Set(cable, kAllIds, segs), 0);
    const BarSegment& s = BarList[0].Segments[0];
    EXPECT_NEAR(s.SectionArea, 1.0, 1e-14);
    EXPECT_NEAR(s.Stiffness[0], 0.001, 1e-15);
    EXPECT_NEAR(s.Stiffness[1], 0.001, 1e-15);
    EXPECT_NEAR(s.Stiffness[2], 2.6, 1e-14);
    // Twice the same properties: the node masses stay those of the first time.
    const double bolt[11] = {0.1, 7800, 2e11, 0.3, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(Bolt(0, 2, 2), 0);
    const int32_t two[2] = {2, 2}, all[2] = {1, 2};
    ASSERT_EQ(Anchor_Prop_Set(bolt, two, all), 0);
    const double m = BarList[1].Nodes[1].Mass;
    ASSERT_EQ(Anchor_Prop_Set(bolt, two, all), 0);
    EXPECT_DOUBLE_EQ(BarList[1].Nodes[1].Mass, m);
    EXPECT_NEAR(BarList[1].Segments[0].SectionArea, 0.00785398163397448, 1e-15);
    EXPECT_NEAR(m, 7800 * 0.00785398163397448 * 1.0, 1e-9);
    // A negative ninth value is refused with its position and changes nothing.
    double bad[11] = {0.2, 1, 1, 0.3, 0, 0, 0, 0, -1, 0, 0};
    host.ClearRecords();
    EXPECT_EQ(Anchor_Prop_Set(bad, kAllIds, all), -1);
    EXPECT_NE(Messages().find("value 9 should be greater than or equal to 0"), std::string::npos)
        << Messages();
    EXPECT_NEAR(BarList[1].Segments[0].SectionArea, 0.00785398163397448, 1e-15);
    // A square pile section of side t: torsion constant 0.1415 t^4; a grout term above the
    // axial stiffness sets the virtual mass.
    ASSERT_EQ(Bolt(0, 1, 1, "pile"), 0);
    const int32_t three[2] = {3, 3};
    ASSERT_EQ(Anchor_Set_Length_Width(0.5, 0.5, three, segs), 0);
    EXPECT_NEAR(BarList[2].Segments[0].MomIneArea[2], 0.1415 * std::pow(0.5, 4), 1e-4 * std::pow(0.5, 4));
    EXPECT_EQ(Anchor_Set_Length_Width(0.5, 0.0, three, segs), -1);
    const double grouted[11] = {0.02, 7800, 1e3, 0.3, 0, 0, 0, 0, 1e9, 0, 0};
    ASSERT_EQ(Anchor_Prop_Set(grouted, two, all), 0);
    const BarSegment& g = BarList[1].Segments[0];
    EXPECT_NEAR(g.VMass, 2 * kPi * 0.01 * 1.0 * 1e9, 1e-3);
    // Group, type and model setters.
    EXPECT_EQ(Set_Anchor_Model("elastic", 1, 3), -1);
    EXPECT_NE(Messages().find("now it is elastic"), std::string::npos);
    EXPECT_EQ(Set_Anchor_Model("failure", 2, 3), 0);
    EXPECT_EQ(BarList[0].Model, 1);
    EXPECT_EQ(BarList[2].Model, 2);
    EXPECT_EQ(Set_Anchor_Group(4, 1, 2), 0);
    EXPECT_EQ(Set_Anchor_Type(5, 4, 4), 0);
    EXPECT_EQ(BarList[1].Type, 5);
    EXPECT_EQ(Anchor_Bind_LangDaoProp(0, 1, 3), -1);  // no source defined
}

TEST_F(BarKernel, FixitiesAndLoadsSelectAndAccumulate) {
    ASSERT_EQ(Bolt(0, 2, 2), 0);
    const uint8_t all[3] = {1, 1, 1}, xz[3] = {1, 0, 1};
    const double v[3] = {0, 0, 0};
    const int32_t ids[2] = {1, 1}, first[2] = {1, 1}, beyond[2] = {3, 9};
    Anchor_fix_by_id(all, v, ids, first);
    Anchor_fix_by_id(xz, v, ids, first);
    EXPECT_EQ(BarList[0].Nodes[0].IfFixVel[1], 0);
    EXPECT_EQ(BarList[0].Nodes[0].IfFixVel[2], 1);
    const double f[3] = {0, 0, -10};
    Anchor_apply_force(f, ids, beyond);
    Anchor_apply_force(f, ids, beyond);
    EXPECT_EQ(BarList[0].Nodes[2].AppliedForce[2], -20);
    EXPECT_EQ(BarList[0].Nodes[2].IfApplyForce[0], 1);
    // A box whose bounds touch the node selects it.
    const double x[2] = {1, 1}, yz[2] = {0, 0};
    Anchor_apply_force(f, x, yz, yz);
    EXPECT_EQ(BarList[0].Nodes[1].AppliedForce[2], -10);
    // Gravity replaces: before any property the weight is 0.
    const double g[3] = {0, 0, -9.8};
    Anchor_Gravity(g);
    for (const BarNode& n : BarList[0].Nodes) EXPECT_EQ(n.AppliedForce[2], 0.0);
}

TEST_F(BarKernel, ValuesByNameCheckBarItemComponentAndName) {
    ASSERT_EQ(Bolt(0, 2, 2), 0);
    double out = 0;
    EXPECT_EQ(GetBarValue(1, "FirstCoord", 4, &out), -1);
    EXPECT_NE(Messages().find("The ID of FirstCoord can only be 1 to 3, now it is 4!"), std::string::npos);
    EXPECT_EQ(GetBarValue(1, "Model", 4, &out), 0);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(SetBarValue(1, "BarID", 1, 5), -1);
    EXPECT_NE(Messages().find("There is no bar value named BarID to set"), std::string::npos);
    EXPECT_EQ(GetBarValue(2, "Model", 1, &out), -1);
    EXPECT_EQ(GetBarSegValue(1, 3, "Length", 1, &out), -1);
    EXPECT_NE(Messages().find(
                  "The bar segment number is larger than the number of bar segments or smaller than 1!"),
              std::string::npos);
    EXPECT_EQ(GetBarSegValue(1, 1, "Width", 3, &out), -1);
    EXPECT_NE(Messages().find("The ID of Width can only be 1 to 2"), std::string::npos);
    EXPECT_EQ(SetBarSegValue(1, 1, "Mass", 1, 1), -1);
    EXPECT_NE(Messages().find("There is no bar segment value named Mass to set"), std::string::npos);
    // "GlobalForce" written at component 2 replaces the whole segment force.
    EXPECT_EQ(SetBarSegValue(1, 1, "GlobalForce", 2, 7), 0);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(GetBarSegValue(1, 1, "GlobalForce", c, &out), 0);
        EXPECT_NEAR(out, c == 2 ? 7 : 0, 1e-12);
    }
    EXPECT_EQ(SetBarNodalValue(1, 3, "IfFixVel", 2, 5), 0);
    EXPECT_EQ(BarList[0].Nodes[2].IfFixVel[1], 1);
    EXPECT_EQ(SetBarNodalValue(1, 3, "RelaElemID", 1, 0), 0);
    EXPECT_EQ(GetBarNodalValue(1, 3, "RelaElemID", 1, &out), 0);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(GetBarNodalValue(1, 4, "Coord", 1, &out), -1);
    EXPECT_NE(
        Messages().find("The bar node number is larger than the number of bar nodes or smaller than 1!"),
        std::string::npos);
    EXPECT_EQ(GetBarNodalValue(1, 3, "Spin", 1, &out), -1);
    EXPECT_NE(Messages().find("There is no bar node value named Spin to get"), std::string::npos);
}

TEST_F(BarKernel, ImportsLinkSharedNodesAndRefuseBrokenFiles) {
    // ANSYS: 3 nodes, 2 elements 1-2 and 2-3.
    const std::string ansys =
        File("a.dat", "3 2\n1 0 0 0\n2 1 0 0\n3 2 0 0\n1 1 2 0 0 0 0 0 0 4\n2 2 3 0 0 0 0 0 0 5\n");
    ASSERT_EQ(AnchorImport("ansys", "CABLE", ansys.c_str()), 0);
    ASSERT_EQ(BarList.size(), 2u);
    EXPECT_EQ(BarList[1].Group, 5);
    EXPECT_EQ(BarList[0].Type, Bar_Cable);
    ASSERT_EQ(BarList[0].Nodes[1].JunctionNodes.size(), 1u);
    EXPECT_EQ(BarList[0].Nodes[1].JunctionNodes[0].Bar, 1);
    EXPECT_EQ(BarList[0].Nodes[1].JunctionNodes[0].Node, 0);
    EXPECT_TRUE(BarList[0].Nodes[0].JunctionNodes.empty());
    EXPECT_NE(host.Output().find("2 bar elements are generated.\r\n\r\n"), std::string::npos)
        << host.Output();
    // Both coincident nodes hold the two half segment masses.
    const double p[11] = {0.1, 1000, 1e9, 0.3, 0, 0, 0, 0, 0, 0, 0};
    const int32_t segs[2] = {1, 1};
    ASSERT_EQ(Anchor_Prop_Set(p, kAllIds, segs), 0);
    const double half = 1000 * kPi * 0.01 / 4 * 1.0 / 2;
    EXPECT_NEAR(BarList[0].Nodes[1].Mass, 2 * half, 1e-12);
    EXPECT_NEAR(BarList[1].Nodes[0].Mass, 2 * half, 1e-12);
    EXPECT_NEAR(BarList[0].Nodes[0].Mass, half, 1e-12);
    // The same file again adds two more, linked among themselves only.
    ASSERT_EQ(AnchorImport("ANSYS", "blot", ansys.c_str()), 0);
    ASSERT_EQ(BarList.size(), 4u);
    EXPECT_EQ(BarList[2].Nodes[1].JunctionNodes[0].Bar, 3);
    EXPECT_EQ(BarList[0].Nodes[1].JunctionNodes.size(), 1u);
    // Junction references stay valid while the list grows.
    for (int k = 0; k < 20; ++k) ASSERT_EQ(Bolt(5, 6, 1), 0);
    EXPECT_EQ(BarList[0].Nodes[1].JunctionNodes[0].Bar, 1);

    // GiD: the type code must be 1; three bars meeting at node 2 each get two junctions.
    const std::string gid =
        File("g.msh",
             "0 1 0 4 3\n1 0 0 0 0 0 0 0\n0 0 0\n2 0 0 0 0 0 0 0\n1 0 0\n3 0 0 0 0 0 0 0\n2 0 0\n"
             "4 0 0 0 0 0 0 0\n1 1 0\n0\n1 0 0 0 0 0 7 0\n1 2\n2 0 0 0 0 0 7 0\n2 3\n"
             "3 0 0 0 0 0 8 0\n2 4\n");
    const std::size_t before = BarList.size();
    ASSERT_EQ(AnchorImport("GID", "pile", gid.c_str()), 0);
    ASSERT_EQ(BarList.size(), before + 3);
    EXPECT_EQ(BarList[before + 2].Group, 8);
    EXPECT_EQ(BarList[before].Nodes[1].JunctionNodes.size(), 2u);
    EXPECT_EQ(BarList[before + 2].Nodes[0].JunctionNodes.size(), 2u);
    const std::string gidTri = File("t.msh", "0 2 0 3 1\n");
    EXPECT_EQ(AnchorImport("gid", "pile", gidTri.c_str()), -1);
    EXPECT_NE(Messages().find("Type mismatch occurs when importing bar elements from GiD!"),
              std::string::npos);

    // Midas: tokens, only NODE and LINE records count.
    const std::string midas = File("m.fpn",
                                   "$ comment\nNODE , 1 , 0. , 0. , 0.\nNODE , 2 , 0. , 0. , 3.\nX 1 2\n"
                                   "LINE , 9 , 6 , 1 , 2\n");
    const std::size_t m0 = BarList.size();
    ASSERT_EQ(AnchorImport("midas", "blot", midas.c_str()), 0);
    ASSERT_EQ(BarList.size(), m0 + 1);
    EXPECT_EQ(BarList[m0].Group, 6);
    EXPECT_EQ(BarList[m0].LastCoord[2], 3.0);
    // A line that names a node defined only after it is refused whole.
    const std::string later =
        File("l.fpn", "NODE , 1 , 0. , 0. , 0.\nLINE , 9 , 6 , 1 , 2\nNODE , 2 , 0. , 0. , 3.\n");
    host.ClearRecords();
    EXPECT_EQ(AnchorImport("midas", "blot", later.c_str()), -1);
    EXPECT_EQ(BarList.size(), m0 + 1);
    EXPECT_NE(Messages().find("names a node that it does not define"), std::string::npos) << Messages();
    const std::string nodesOnly = File("n.fpn", "NODE , 1 , 0. , 0. , 0.\n");
    host.ClearRecords();
    ASSERT_EQ(AnchorImport("midas", "blot", nodesOnly.c_str()), 0);
    EXPECT_EQ(BarList.size(), m0 + 1);
    EXPECT_NE(host.Output().find("0 bar elements are generated."), std::string::npos);

    // Patran: fixed columns, "\r" stripped; a triangle is a type mismatch that adds nothing.
    auto card = [](int type, std::initializer_list<int> fields) {
        char buf[128];
        std::string s = (std::snprintf(buf, sizeof buf, "%2d", type), buf);
        for (int f : fields) s += (std::snprintf(buf, sizeof buf, "%8d", f), buf);
        return s + "\r\n";
    };
    auto reals = [](double x, double y, double z) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%16.9E%16.9E%16.9E\r\n", x, y, z);
        return std::string(buf);
    };
    auto ints = [](int a, int b) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%8d%8d\r\n", a, b);
        return std::string(buf);
    };
    std::string pat = card(25, {0, 0, 1}) + "title\r\n" + card(26, {0, 0, 1, 3, 2}) + "date\r\n";
    for (int n = 1; n <= 3; ++n) pat += card(1, {n, 0, 2}) + reals(n, 0, 0) + "skip\r\n";
    std::string good = pat + card(2, {1, 2, 2}) + ints(2, 0) + ints(1, 2) + card(2, {2, 2, 2}) + ints(2, 0) +
                       ints(2, 3) + card(99, {});
    const std::string patran = File("p.out", good);
    const std::size_t p0 = BarList.size();
    ASSERT_EQ(AnchorImport("Patran", "blot", patran.c_str()), 0);
    ASSERT_EQ(BarList.size(), p0 + 2);
    EXPECT_EQ(BarList[p0 + 1].LastCoord[0], 3.0);
    EXPECT_EQ(BarList[p0].Nodes[1].JunctionNodes.size(), 1u);
    const std::string tri = File("q.out", pat + card(2, {1, 2, 2}) + ints(2, 0) + ints(1, 2) +
                                              card(2, {2, 3, 2}) + ints(3, 0) + ints(1, 2) + card(99, {}));
    host.ClearRecords();
    EXPECT_EQ(AnchorImport("patran", "blot", tri.c_str()), -1);
    EXPECT_NE(Messages().find("Nshape = 3, TotalVertices = 3"), std::string::npos) << Messages();
    EXPECT_EQ(BarList.size(), p0 + 2);

    // Broken files of every reader are refused and add nothing.
    const std::size_t n0 = BarList.size();
    for (const auto& [format, text] : std::initializer_list<std::pair<const char*, std::string>>{
             {"ansys", "3 2\n1 0 0 0\n2 1 0 0\n"},
             {"ansys", "2 1\n1 0 0 0\n2 1 0 0\n1 1 7 0 0 0 0 0 0 1\n"},  // node 7 not defined
             {"ansys", "2 1\n1 0 0 0\n2 0 0 0\n1 1 2 0 0 0 0 0 0 1\n"},  // zero length
             {"ansys", "-5 99999999999\n"},
             {"gid", "0 1 0 2 1\n1 0 0 0 0 0 0 0\n0 0 x\n"},
             {"midas", "NODE , 1 , 0. , 0. , 0.\nLINE , 1 , 1 , 1 , 2\n"},
             {"midas", "LINE , 1 , 1 , 1"},
             {"patran", good.substr(0, good.size() / 2)},
             {"patran", ""}}) {
        const std::string path = File("bad", text);
        EXPECT_EQ(AnchorImport(format, "blot", path.c_str()), -1) << format << ": " << text;
        EXPECT_EQ(BarList.size(), n0) << format;
    }
    EXPECT_EQ(AnchorImport("abaqus", "blot", ansys.c_str()), -1);
    EXPECT_NE(Messages().find("Now the import type is abaqus"), std::string::npos);
    EXPECT_EQ(AnchorImport("ansys", "bolt", ansys.c_str()), -1);
    host.ClearRecords();
    EXPECT_EQ(AnchorImport("ansys", "blot", (dir_ / "none.dat").c_str()), -1);
    EXPECT_NE(Messages().find("Couldn't open file"), std::string::npos);
    EXPECT_EQ(BarList.size(), n0);
}

// A grouted bolt in a 4 x 1 x 1 block: saved, run on, restored and run again gives the same
// numbers as the run straight on.
TEST_F(BarKernel, StateDumpRestoresTheBarsExactly) {
    omp_set_num_threads(1);
    ASSERT_EQ(GenBrick3DKernel(4, 1, 1, 4, 1, 1, 1), 0);
    for (BlockElement* e : Elem_Vector) e->Model = 1;
    const double a[3] = {0.3, 0.5, 0.5}, b[3] = {3.3, 0.5, 0.5};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 12), 0);
    ASSERT_EQ(AnchorCreatByTwoCoords("pile", a, b, 3), 0);
    const double p[11] = {0.025, 7800, 2e11, 0.3, 1e15, 1e15, 0, 0, 1e9, 0.8, 0};
    const int32_t segs[2] = {1, 100};
    ASSERT_EQ(Anchor_Prop_Set(p, kAllIds, segs), 0);
    const double f[3] = {-1e5, 1e3, 0};
    const int32_t ids[2] = {1, 2}, head[2] = {1, 1};
    Anchor_apply_force(f, ids, head);
    If_Cal_Bar = 1;
    auto run = [](int n) {
        for (int c = 0; c < n; ++c) Bar_Cal_Step();
    };
    run(40);
    const std::string path = (dir_ / "state.sav").string();
    ASSERT_EQ(save(path.c_str()), 0);
    run(30);
    const BarElement straight = BarList[0], pile = BarList[1];
    ASSERT_EQ(restore(path.c_str()), 0);
    run(30);
    // The pile turned, and its rotation comes back with the state.
    double turned = 0.0;
    for (const BarNode& n : pile.Nodes) turned = std::max(turned, std::fabs(n.RotaDisp[2]));
    EXPECT_GT(turned, 0.0);
    for (std::size_t k = 0; k < pile.Nodes.size(); ++k)
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(BarList[1].Nodes[k].RotaDisp[j], pile.Nodes[k].RotaDisp[j]) << k;
            EXPECT_EQ(BarList[1].Nodes[k].RotaVel[j], pile.Nodes[k].RotaVel[j]) << k;
        }
    for (std::size_t k = 0; k < straight.Nodes.size(); ++k)
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(BarList[0].Nodes[k].Coord[j], straight.Nodes[k].Coord[j]);
            EXPECT_EQ(BarList[0].Nodes[k].GrLocalForce[j], straight.Nodes[k].GrLocalForce[j]);
        }
    for (std::size_t k = 0; k < straight.Segments.size(); ++k)
        EXPECT_EQ(BarList[0].Segments[k].LocalForce[2], straight.Segments[k].LocalForce[2]);
    // A file cut inside the bar block is refused.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 16);
    EXPECT_EQ(restore(path.c_str()), -1);
}

}  // namespace

namespace {

// Bar monitors read the nearest bar node's "a_" values; force keys read the unbalanced force of
// the last motion update; bar regions weigh their nodes by segment length.
TEST_F(BarKernel, MonitorsAndRegionsReadTheBarNodes) {
    ASSERT_EQ(Bolt(0, 2, 2), 0);
    ASSERT_EQ(Bolt(0, 3, 1), 0);
    const double p[11] = {0.02, 7800, 2e11, 0.3, 0, 0, 0, 0, 0, 0.5, 0};
    const int32_t segs[2] = {1, 2};
    ASSERT_EQ(Anchor_Prop_Set(p, kAllIds, segs), 0);
    const double f[3] = {0, 100, 0};
    const int32_t ids[2] = {1, 1}, last[2] = {3, 3};
    Anchor_apply_force(f, ids, last);
    ASSERT_EQ(monitor("bar", "a_yforce", 2.1, 0, 0), 0);
    ASSERT_EQ(monitor("bar", "a_ydis", 2.1, 0, 0), 0);
    EXPECT_EQ(monitor("bar", "a_spin", 0, 0, 0), -1);
    If_Cal_Bar = 1;
    Bar_Cal_Step();
    EXPECT_EQ(Monitor_Current_Value(MonitorTable[0]), BarList[0].Nodes[2].UnbalancedForce[1]);
    EXPECT_NE(Monitor_Current_Value(MonitorTable[0]), 0.0);
    EXPECT_EQ(Monitor_Current_Value(MonitorTable[1]), BarList[0].Nodes[2].Displace[1]);
    // A box over the first bar's nodes: lengths 1, 1, 1 (the last node takes the last segment).
    for (BarNode& n : BarList[0].Nodes) n.Displace[0] = n.Coord0[0];
    const double box[6] = {-0.5, 2.5, -0.5, 0.5, -0.5, 0.5};
    ASSERT_EQ(SetHistReginInfo("bar", "a_xdis", 1, 1, 1, box), 0);
    // The second bar's first node (x 0) is in the box too and weighs its segment, 3.
    for (BarNode& n : BarList[1].Nodes) n.Displace[0] = 0.0;
    const double mean = (1 * 0 + 1 * 1 + 1 * 2 + 3 * 0) / 6.0;
    EXPECT_NEAR(HistRegion_Value(HistRegionTable.size() - 1), mean, 1e-12);
}

}  // namespace

namespace {

// The penalty passes outside the step: a bar node inside a unit cube leaves through its nearest
// face with EA/h times the depth; every push is matched by the opposite push on the bar.
TEST_F(BarKernel, PenaltyPassesPushOutThroughTheNearestExposedFace) {
    ASSERT_EQ(GenBrick3DKernel(1, 1, 1, 1, 1, 1, 1), 0);
    for (BlockElement* e : Elem_Vector) {
        e->Model = 1;
        e->Young = 1e9;
    }
    const double a[3] = {0.5, 0.5, 0.9}, b[3] = {0.5, 0.5, 1.4}, c[3] = {3, 3, 3}, d[3] = {4, 3, 3};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 1), 0);
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", c, d, 1), 0);  // outside: nothing
    Bar_Node_Block_Penalty();
    EXPECT_NEAR(BarList[0].Nodes[0].InternalForce[2], -1.0 * 1e9 / 1.0 * 0.1, 1e-3);
    EXPECT_NEAR(BarList[0].Nodes[0].InternalForce[0], 0.0, 1e-6);
    EXPECT_EQ(BarList[0].Nodes[1].InternalForce[2], 0.0);
    EXPECT_EQ(BarList[1].Nodes[0].InternalForce[2], 0.0);
    double block = 0.0;
    for (BlockNode* n : Node_Vector) block += n->InternalForce()[2];
    EXPECT_NEAR(block, 1e8, 1e-3);
    // The segment pass: whatever it pushes, bar and block forces cancel.
    Bar_Couple_Type = 2;
    Bar_CellMapping();
    Block_Bar_Segment_Penalty();
    double sum = 0.0;
    for (BlockNode* n : Node_Vector) sum += n->InternalForce()[2];
    for (BarElement& bar : BarList)
        for (BarNode& n : bar.Nodes) sum += n.InternalForce[2];
    EXPECT_NEAR(sum, 0.0, 1e-6);
}

}  // namespace

namespace {

// Under coupling type 2 a block node beside a segment gets the same push whichever search
// method lists the segment (method 2 lists it in many cells; the node meets it once), and a
// node beyond the segment's end gets none.
TEST_F(BarKernel, NodeContactMeetsEachSegmentOncePerCycle) {
    ASSERT_EQ(GenBrick3DKernel(1, 1, 1, 1, 1, 1, 1), 0);
    for (BlockElement* e : Elem_Vector) {
        e->Model = 1;
        e->Young = 1e9;
    }
    // Under the bottom face (z = 0), 0.4 below it: inside the contact radius 0.5 of its nodes.
    const double a[3] = {-1, 0, -0.4}, b[3] = {0.5, 0, -0.4};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 5), 0);  // no segment end under the node
    Bar_Couple_Type = 2;
    double force[2];
    for (int method : {1, 2}) {
        Contact_Search_Method = method;
        for (BlockNode* n : Node_Vector)
            n->InternalForce()[0] = n->InternalForce()[1] = n->InternalForce()[2] = 0.0;
        Bar_CellMapping();
        Bar_Block_Contact_Prepare();
        force[method - 1] = Node_Vector[0]->InternalForce()[2];  // the node at the origin
        EXPECT_EQ(Node_Vector[1]->InternalForce()[2], 0.0) << "node at x = 1, beyond the segment's end";
    }
    // The push: (t + h - delta) k with h = sqrt(0.25), k = 0.25 E / h, delta = 0.4.
    const double expected = -(0.001 + 0.5 - 0.4) * 0.25 * 1e9 / 0.5;
    EXPECT_NEAR(force[0], expected, 1e-6 * std::fabs(expected));
    EXPECT_NEAR(force[1], force[0], 1e-6 * std::fabs(expected));
}

}  // namespace

namespace {

// The exposed-node tables of the type-2 preparation come out the same on one thread and on a team
// (the pass runs on the workers above a few thousand elements; every write is a flag or a maximum).
TEST_F(BarKernel, ContactNodeTablesDoNotDependOnTheThreadCount) {
    ASSERT_EQ(GenBrick3DKernel(20, 20, 12, 20, 20, 12, 1), 0);
    ASSERT_GT(Elem_Vector.size(), 4096u);
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
        Elem_Vector[i]->Model = 1;
        Elem_Vector[i]->Young = 1e9 * (1.0 + 0.001 * static_cast<double>(i % 97));
    }
    const double a[3] = {-1, 5, -0.4}, b[3] = {21, 5, -0.4};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 22), 0);
    Bar_Couple_Type = 2;
    Bar_CellMapping();
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    Bar_Block_Contact_Prepare();
    const std::vector<uint8_t> flag = ContactNodeFlag;
    const std::vector<double> length = ContactNodeLength, stiffness = ContactNodeStiffness;
    omp_set_num_threads(8);
    Bar_Block_Contact_Prepare();
    omp_set_num_threads(threads);
    EXPECT_EQ(ContactNodeFlag, flag);
    EXPECT_EQ(ContactNodeLength, length);
    EXPECT_EQ(ContactNodeStiffness, stiffness);
    std::size_t exposed = 0;
    for (uint8_t f : flag) exposed += f;
    // The nodes of the outer surface of a 20 x 20 x 12 box of unit cubes.
    EXPECT_EQ(exposed, 21u * 21u * 13u - 19u * 19u * 11u);
}

// The bar, segment and node vocabularies of the script reference are the ones the bar values take.
TEST_F(BarKernel, TheListedNamesAreTheOnesTheBarValuesTake) {
    ASSERT_EQ(Bolt(0, 2, 2), 0);
    Expect_Names_Match_Access(
        Bar_Value_Names(), [](const char* n, double* v) { return GetBarValue(1, n, 1, v); },
        [](const char* n, double v) { return SetBarValue(1, n, 1, v); });
    Expect_Names_Match_Access(
        BarSeg_Value_Names(), [](const char* n, double* v) { return GetBarSegValue(1, 1, n, 1, v); },
        [](const char* n, double v) { return SetBarSegValue(1, 1, n, 1, v); },
        // unset properties of a new segment read 0 (or -1), which no calculation can use
        {"SectionArea", "Density", "Young", "Width"});
    // RelaElemID reads -1 for a node in no element, which it does not take as a write.
    Expect_Names_Match_Access(
        BarNode_Value_Names(), [](const char* n, double* v) { return GetBarNodalValue(1, 1, n, 1, v); },
        [](const char* n, double v) { return SetBarNodalValue(1, 1, n, 1, v); }, {"RelaElemID"});
}

}  // namespace

namespace {

// The two element re-bindings of a bar node: the step's form searches only nodes whose grout
// failed or that have no host, and a node it finds nothing for loses its host; the one-thread
// form searches every node without pre-tension and keeps the old host where it finds none.
TEST_F(BarKernel, RebindingFormsChooseTheirNodesAndKeepOrDropTheHost) {
    ASSERT_EQ(GenBrick3DKernel(2, 1, 1, 2, 1, 1, 1), 0);
    for (BlockElement* e : Elem_Vector) e->Model = 1;
    ASSERT_EQ(Bolt(0.5, 3.5, 3), 0);  // nodes at x 0.5 and 1.5 inside, 2.5 and 3.5 outside
    BarElement& bar = BarList[0];
    const int32_t h0 = bar.Nodes[0].RelaElem, h1 = bar.Nodes[1].RelaElem;
    ASSERT_GE(h0, 1);
    ASSERT_GE(h1, 1);
    ASSERT_NE(h0, h1);
    ASSERT_EQ(bar.Nodes[2].RelaElem, -1);
    struct Case {
        const char* form;
        void (*rebind)();
        int32_t intactNode, failedOutside;
    };
    const Case cases[] = {
        {"step", &Bar_Rebind_Elements, h1, -1},
        {"one thread", &Bar_Rebind_Elements_Serial, h0, h0},
    };
    for (const Case& c : cases) {
        // Node 0: intact grout bound to the wrong element; node 1: pre-tensioned, bound to the
        // wrong element; node 2: failed grout outside every element with a stale host.
        bar.Nodes[0].RelaElem = h1;
        bar.Nodes[0].GroutFailType = 0;
        bar.Nodes[1].RelaElem = h0;
        bar.Nodes[1].PreTension = 1e3;
        bar.Nodes[2].RelaElem = h0;
        bar.Nodes[2].GroutFailType = 1;
        c.rebind();
        EXPECT_EQ(bar.Nodes[0].RelaElem, c.intactNode) << c.form;
        EXPECT_EQ(bar.Nodes[1].RelaElem, h0) << c.form;
        EXPECT_EQ(bar.Nodes[2].RelaElem, c.failedOutside) << c.form;
    }
}

}  // namespace
