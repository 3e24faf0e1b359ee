/*
 * Checks that monitors bind to the right target and read the right quantity: single nodes and
 * springs, whole-model values, selected nodes, and box, sphere or group regions. The tests build a
 * row of unit hexahedra, ask for monitors, and then look at the kernel's global tables
 * MonitorTable and HistRegionTable, so a size asserted late in a test counts the accepted calls
 * before it. A refusal is recognised by the return value -1 and by the last message box the host
 * recorded. Expected values come from node, element and spring fields written by hand; no solve is
 * run. The spring tests link their own springs into the global lists and unlink them before the
 * kernel goes down.
 */
#include "kernel/output/monitors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/modules.h"
#include "kernel/core/state_dump.h"
#include "kernel/output/global_monitors.h"
#include "kernel/output/output_fixture.h"
#include "kernel/output/region_monitors.h"
#include "kernel/solver/state_files.h"
#include "runtime/model/selections.h"

namespace {

class Monitors : public OutputKernel {
protected:
    Monitors() { bindLanguage = tovrix::LANG_CHINESE; }  // the texts checked here are the Chinese ones
    // Gives an empty text when no box was recorded, so a search in it fails the expectation
    // instead of reading from an empty list.
    std::string Last_Box() const {
        const auto m = host.Messages();
        return m.empty() ? std::string() : m.back().text;
    }
    // n unit hexahedra in a row along x: 4 (n + 1) nodes.
    void Hex_Row(int n) {
        // The ids run fastest in z, then y, then x, and start at 1, so each x layer takes four
        // consecutive ids: layer x = 1 holds 5 to 8. The id formula below depends on this nesting.
        for (int x = 0; x <= n; ++x)
            for (int y = 0; y <= 1; ++y)
                for (int z = 0; z <= 1; ++z) mesh.Node(x, y, z);
        // For example id(1, 1, 1) = 1 + 4 + 2 + 1 = 8.
        auto id = [](int x, int y, int z) { return 1 + 4 * x + 2 * y + z; };
        // Neighbours name the same four ids on their common layer and so share these nodes: n = 2
        // gives 12 nodes, not 16. Each element goes round its z = 0 face and then round its z = 1
        // face in the same order.
        for (int x = 0; x < n; ++x)
            mesh.Element(ElemType_Hex, {id(x, 0, 0), id(x + 1, 0, 0), id(x + 1, 1, 0), id(x, 1, 0),
                                        id(x, 0, 1), id(x + 1, 0, 1), id(x + 1, 1, 1), id(x, 1, 1)});
        mesh.Finish();
        // Elastic_Material walks Elem_List, so the elements have to be in place before it runs.
        Elastic_Material();
    }
};

TEST_F(Monitors, NearestNodeBinding) {
    Hex_Row(2);
    ASSERT_EQ(monitor("block", "xdis", 1.0, 1.0, 1.0), 0);
    // The point is node (1, 1, 1) itself, id 8.
    EXPECT_EQ(MonitorTable.back().Node, mesh.node(1 + 4 + 2 + 1));
    ASSERT_EQ(monitor("block", "ydis", 0.5, 0.0, 0.0), 0);  // equidistant from nodes 1 and 5: the first
    EXPECT_EQ(MonitorTable.back().Node, mesh.node(1));
    // Nodes whose elements are all removed are not candidates.
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e != Elem_List.first) e->IfUsed = 0;
    // Only the first hexahedron with ids 1 to 8 is still in use. Node 9 lies exactly at (2, 0, 0)
    // but is passed over, and node 5 at (1, 0, 0) is the nearest one left.
    ASSERT_EQ(monitor("block", "zdis", 2.0, 0.0, 0.0), 0);
    EXPECT_EQ(MonitorTable.back().Node, mesh.node(5));
    EXPECT_EQ(MonitorTable.size(), 3u);
}

TEST_F(Monitors, RefusalsLeaveTheTableAndSayWhy) {
    Hex_Row(1);
    // For type block1 the numbers x and y are an element number and a local node number counted
    // from 1, not a position. In the one-element mesh 7 names no element, and 9 is past the eight
    // nodes of a hexahedron.
    struct Case {
        const char *type, *quantity;
        double x, y, z;
        const char* message;
        // Whether the refusal also raises Stop_Cal. A wrong type, an unknown quantity word and a
        // missing bar, particle or face mesh do; an option that is off, a bad number, a point too
        // far away and missing springs do not.
        bool stop;
    } cases[] = {
        {"Block", "xdis", 0, 0, 0, "Monitor type error!", true},
        {"block", "xdisp", 0, 0, 0, "块体监测点的监测内容出现问题，写成了xdisp!!!", true},
        {"block", "satruation", 0, 0, 0, "流体开关Config_PoreSeepage未打开!不能对satruation进行监测!", false},
        {"block", "temperature", 0, 0, 0, "温度开关Config_Heat未打开!不能对temperature进行监测!", false},
        {"block", "xdis", 1e7, 0, 0, "No block node lies within 1e6 of the monitor point", false},
        {"block1", "xdis", 7, 1, 0, "Monitor block1 中要监测的单元号不存在", false},
        {"block1", "xdis", 1, 9, 0, "Monitor block1 中单元节点局部号超过了单元的最大节点数或小于1，请检查",
         false},
        {"gvalue", "gv_nothing", 0, 0, 0, "全局物理量监测点出现问题，写成了gv_nothing!!!", true},
        {"spring", "sp_ndis", 0, 0, 0, "The model has no joint springs", false},
        {"bar", "a_xdis", 0, 0, 0, "没有杆件单元的节点，不能进行相关的监测设置", true},
        {"particle", "pa_xdis", 0, 0, 0, "没有颗粒流的节点，不能进行相关的监测设置", true},
        {"rdface", "rg_xDis", 0, 0, 0, "没有刚性面的网格及节点，不能进行相关的监测设置", true},
    };
    for (const Case& c : cases) {
        // Both resets keep the rows apart: a Stop_Cal raised by one row would spoil the next row
        // that expects 0, and Last_Box must speak of this call alone.
        Stop_Cal = 0;
        host.ClearRecords();
        EXPECT_EQ(monitor(c.type, c.quantity, c.x, c.y, c.z), -1) << c.type << " " << c.quantity;
        EXPECT_NE(Last_Box().find(c.message), std::string::npos) << Last_Box();
        EXPECT_EQ(Stop_Cal, c.stop ? 1 : 0) << c.type << " " << c.quantity;
    }
    EXPECT_TRUE(MonitorTable.empty());
    EXPECT_EQ(monitor("block", std::string(80, 'x').c_str(), 0, 0, 0), -1);
    // The quantity word refused in the table above is accepted as soon as its option is on.
    Config_PoreSeepage = 1;
    EXPECT_EQ(monitor("block", "satruation", 0, 0, 0), 0);
    EXPECT_EQ(monitor("block1", "xdis", 1, 8, 0), 0);
    // The local number 8 counts from 1, so it is index 7 of Nodes.
    EXPECT_EQ(MonitorTable.back().Node, Elem_List.first->Nodes[7]);
    EXPECT_EQ(monitor("gvalue", "gv_block_broken_ratio", 0, 0, 0), 0);
    // The three accepted calls are satruation, block1 and gvalue; the refused ones have left no
    // entry.
    EXPECT_EQ(MonitorTable.size(), 3u);
    // The entries hold node pointers, so they must not outlive a clear-all of the model.
    kelmor::Kernel_Modules().RunClearAll();
    EXPECT_TRUE(MonitorTable.empty());
}

TEST_F(Monitors, NodeValues) {
    Hex_Row(1);
    BlockNode* n = mesh.node(1);
    const double sigma = -3e5;
    // With only the first component set, the principal stresses are sigma, 0 and 0.
    Node_Averages_For_Store(n).Stress[0] = sigma;  // uniaxial
    // The expected measure behaves like the von Mises stress: for one component it is
    // sqrt((sigma^2 + sigma^2) / 2) = 3e5, and for equal components it vanishes, as checked
    // further down.
    EXPECT_NEAR(Block_Get_Monitor_Value("average_shear_stress", n), std::fabs(sigma),
                1e-9 * std::fabs(sigma));
    // The mean of the three normal stresses: (-3e5 + 0 + 0) / 3 = -1e5.
    EXPECT_DOUBLE_EQ(Block_Get_Monitor_Value("average_normal_stress", n), sigma / 3);
    // Minimum and maximum go by sign, not by size, so the negative sigma is the minimum and 0 the
    // maximum.
    EXPECT_DOUBLE_EQ(Block_Get_Monitor_Value("principal_stress_min", n), sigma);
    EXPECT_DOUBLE_EQ(Block_Get_Monitor_Value("principal_stress_max", n), 0.0);
    Node_Averages_For_Store(n).Stress[1] = Node_Averages_For_Store(n).Stress[2] = sigma;  // hydrostatic
    EXPECT_NEAR(Block_Get_Monitor_Value("average_shear_stress", n), 0.0, 1e-9);
    n->GravityForce()[0] = -12.5;
    EXPECT_EQ(Block_Get_Monitor_Value("ext_xforce", n), -12.5);
    n->Velocity()[0] = 3, n->Velocity()[1] = 4;
    // sqrt(9 + 16) = 5 has no rounding error, so an exact comparison is enough.
    EXPECT_EQ(Block_Get_Monitor_Value("magvel", n), 5.0);
    Config_PoreSeepage = 1;
    // Assigning the switch directly leaves it to the test to attach the pore data; the fluid mass
    // test sets the switch through SetGlobalValue and finds the data in place.
    n->PoreData = new NodePoreData;
    n->PoreData->Sat = 1.3;
    // A saturation above 1 is read as 1.
    EXPECT_EQ(Block_Get_Monitor_Value("satruation", n), 1.0);
    n->PoreData->KCoeff1 = n->PoreData->KCoeff2 = n->PoreData->KCoeff3 = 0.0;
    // With all three coefficients at 0 the value is 0, although Sat still holds 1.3.
    EXPECT_EQ(Block_Get_Monitor_Value("satruation", n), 0.0);
    host.ClearRecords();
    // An unknown word also reads 0, so only the message tells it from a true zero.
    EXPECT_EQ(Block_Get_Monitor_Value("nothing", n), 0.0);
    EXPECT_NE(Last_Box().find("没有 nothing 这样的监测信息编号!"), std::string::npos);
}

TEST_F(Monitors, GlobalValues) {
    // Without elements a ratio is 0, not a number that is not one.
    EXPECT_EQ(Global_Get_Monitor_Value("gv_block_broken_ratio"), 0.0);
    // Four elements, so that one failed element makes a ratio of 0.25.
    Hex_Row(4);
    BlockElement* e = Elem_List.first;
    e->FailIter = 12;
    e->Next->IfUsed = 0;  // removed: still in the denominator
    e->Next->FailIter = 3;
    // The removed element has failed too but is not counted as broken: 1 / 4. Counting it above
    // and below the line would give 0.5, leaving it out of both 1 / 3.
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_block_broken_ratio"), 0.25);
    e->Cohesion = 0.0;  // all cohesion lost: damage 1
    // Damage 1 times the volume of this one element; the other elements still have their full
    // cohesion and add nothing.
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_block_equiv_frac_volume"), e->Volume);
    EXPECT_DOUBLE_EQ(Global_Get_Monitor_Value("gv_block_crack_ratio"), 0.25);
    // Uniaxial stress: strain energy 0.5 V sigma^2 / E.
    const double sigma = 2e6;
    // With a single stress component Poisson's ratio drops out of the energy, which leaves the
    // simple formula.
    e->Stress[2] = sigma;
    EXPECT_NEAR(Global_Get_Monitor_Value("gv_block_strain_energy"),
                0.5 * e->Volume * sigma * sigma / e->Young, 1e-9 * sigma * sigma / e->Young);
    Solid_Unbal_Ratio = 0.125;
    EXPECT_EQ(Global_Get_Monitor_Value("gv_solid_unbal"), 0.125);
    If_Virtural_Mass = 0;  // real masses
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->Velocity()[1] = 2.0;
    // Nodes without neighbour elements are left out of the expected mass.
    double mass = 0.0;
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (!n->NeighborElems.empty()) mass += n->Mass();
    // All nodes move at speed 2, so the energy is half the total mass times 4.
    EXPECT_NEAR(Global_Get_Monitor_Value("gv_block_kinetic_energy"), 0.5 * mass * 4.0, 1e-9 * mass);
}

TEST_F(Monitors, PoreFluidMassAddsTheAbsorbedFluidUnderAbsorptionOptionOne) {
    Hex_Row(2);
    EXPECT_EQ(Global_Get_Monitor_Value("gv_fluid_total_mass"), 0.0);  // no pore seepage
    // Set through SetGlobalValue, because the loop below needs the pore data of every node.
    ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
    double pores = 0.0, volume = 0.0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        ASSERT_NE(n->PoreData, nullptr);
        n->PoreData->Sat = 1.5;  // counted as 1
        n->PoreData->Porosity = 0.2;
        n->PoreData->FDensity = 1000.0;
        n->PoreData->SatDurTime = 0.01;  // absorbed volume
        // Density times node volume times porosity, with the saturation held at 1; without that
        // limit the expected mass would be 1.5 times as large.
        pores += 1000.0 * n->NodeVolume * 0.2;
        volume += n->NodeVolume;
    }
    EXPECT_GT(volume, 0.0);
    EXPECT_NEAR(Global_Get_Monitor_Value("gv_fluid_total_mass"), pores, 1e-9 * pores);
    // This volume does not include the porosity: fully saturated nodes count with their whole node
    // volume.
    EXPECT_NEAR(Global_Get_Monitor_Value("gv_fluid_saturation_volume"), volume, 1e-12);
    If_Cal_AbsorbErosion = 1;
    AbsorbErosion_Par[0] = 1.0;
    // The absorbed amount is already a volume per node, so it is scaled neither by node volume nor
    // by porosity: 1000 * 0.01 * 12 = 120.
    const double absorbed = 1000.0 * 0.01 * 12;  // twelve nodes
    EXPECT_NEAR(Global_Get_Monitor_Value("gv_fluid_total_mass"), pores + absorbed, 1e-9 * pores);
    AbsorbErosion_Par[0] = 2.0;  // other options keep no absorbed volume
    EXPECT_NEAR(Global_Get_Monitor_Value("gv_fluid_total_mass"), pores, 1e-9 * pores);
}

TEST_F(Monitors, SelectionMonitorsTakeDistinctNodesUpToTwenty) {
    Hex_Row(6);  // 28 nodes
    // Six elements with eight corners give 48 entries for 28 nodes, so the nodes of inner layers
    // come up twice.
    std::vector<CNodePos> entries;
    for (uint32_t e = 0; e < 6; ++e)
        for (int8_t k = 0; k < 8; ++k) entries.push_back(CNodePos(e, k));
    entries.push_back(CNodePos(99, 0));  // not an element: skipped
    EXPECT_EQ(Monitor_By_Selection_Set("block", "xdis", CSelections::SEL_FACES, entries), -1);
    EXPECT_NE(Last_Box().find("Only NODE selection type"), std::string::npos);
    EXPECT_EQ(Monitor_By_Selection_Set("node", "xdis", CSelections::SEL_NODES, entries), -1);
    EXPECT_TRUE(MonitorTable.empty());
    // This -1 is no refusal of the whole call: twenty monitors are made and the message tells of
    // the limit. The type word is kept as given, although the monitors are bound to nodes.
    EXPECT_EQ(Monitor_By_Selection_Set("spring", "xdis", CSelections::SEL_NODES, entries), -1);
    EXPECT_NE(Last_Box().find("Only 20 global nodes"), std::string::npos);
    ASSERT_EQ(MonitorTable.size(), 20u);
    EXPECT_EQ(MonitorTable[0].TypeName, "spring");
    // Compares every pair, since a repeated entry must not take up a second place among the
    // twenty.
    for (size_t i = 1; i < 20; ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_NE(MonitorTable[i].Node, MonitorTable[j].Node);
    // Without entries even an unknown quantity word gives 0.
    EXPECT_EQ(Monitor_By_Selection_Set("block", "nothing", CSelections::SEL_NODES, {}), 0);
    EXPECT_EQ(Monitor_By_Selection("block", "xdis"), -1) << "no selection service";
}

TEST_F(Monitors, RegionValues) {
    Hex_Row(2);
    // With the x displacement equal to the x coordinate, a sum can be counted by layers of four
    // nodes worth 0, 1 and 2 each.
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->Displace()[0] = n->Coord0[0];
    const double box[6] = {1, 0, -1, 2, -1, 2};  // x from 1 down to 0: stored ascending, faces inside
    // After the coordinate type come the value type, 1 for an average and 2 for a sum, and the
    // region type, 1 for a box, 2 for a sphere and 3 for groups.
    ASSERT_EQ(SetHistReginInfo("block", "xdis", 1, 2, 1, box), 0);
    EXPECT_EQ(HistRegionTable[0].Values[0], 0.0);
    EXPECT_EQ(HistRegionTable[0].Values[1], 1.0);
    EXPECT_DOUBLE_EQ(HistRegion_Value(0), 4.0);  // four nodes at x = 1, four at x = 0
    // The radius comes first, then the centre: radius 1 around the origin.
    const double sphere[6] = {1.0, 0, 0, 0};     // nodes at distance 1 are outside
    ASSERT_EQ(SetHistReginInfo("block", "xdis", 1, 1, 2, sphere), 0);
    EXPECT_EQ(HistRegion_Value(1), 0.0);  // only node 1 inside, whose xdis is 0
    const double empty[6] = {10, 11, 10, 11, 10, 11};
    ASSERT_EQ(SetHistReginInfo("block", "xdis", 1, 1, 1, empty), 0);
    // The result has to be 0 and not the quotient 0 / 0.
    EXPECT_EQ(HistRegion_Value(2), 0.0);  // an average over no node
    Elem_List.first->Group = 2;
    Elem_List.first->Next->Group = 3;
    const double groups[6] = {3.9, 2.7};
    ASSERT_EQ(SetHistReginInfo("block", "xdis", 1, 2, 3, groups), 0);
    // The bounds run from high to low and have fractions, yet both groups are taken in. The layer
    // x = 1 belongs to both elements and counts once: 0 + 4 + 8 = 12.
    EXPECT_DOUBLE_EQ(HistRegion_Value(3), 4 * 0.0 + 4 * 1.0 + 4 * 2.0);

    struct Case {
        const char *type, *quantity;
        // Coordinate, value and region type, in the order of the call.
        int c, v, r;
        const char* message;
    } refusals[] = {
        {"node", "xdis", 1, 1, 1, "Only type \"block\", \"spring\""},
        {"block", "xdisp", 1, 1, 1, "块体监测点的监测内容出现问题，写成了xdisp!!!"},
        {"bar", "a_xdis", 1, 1, 1, "没有杆件单元的节点，不能进行相关的监测设置"},
        {"block", "xdis", 3, 1, 1, "\"nCoordType\" should only be 1"},
        {"block", "xdis", 1, 0, 1, "\"nValueType\" should only be 1"},
        {"block", "xdis", 1, 1, 4, "\"nRegionType\" should only be 1"},
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(SetHistReginInfo(c.type, c.quantity, c.c, c.v, c.r, box), -1);
        EXPECT_NE(Last_Box().find(c.message), std::string::npos) << Last_Box();
    }
    // Only the four accepted regions are there; no refusal has added one.
    EXPECT_EQ(HistRegionTable.size(), 4u);
    kelmor::Kernel_Modules().RunClearAll();
    EXPECT_TRUE(HistRegionTable.empty());
}

}  // namespace

namespace {

// Two springs on the x = 1 face of a unit hexahedron, owned by the test.
class SpringMonitors : public Monitors {
protected:
    void SetUp() override {
        Monitors::SetUp();
        Hex_Row(1);
        BlockElement* e = Elem_List.first;
        // The other face centroids of the unit cube lie at x = 0 or 0.5, so the bound 0.99 picks
        // one face and leaves room for rounding.
        for (int f = 0; f < e->TotalFace; ++f)
            if (e->Faces[f].Centroid()[0] > 0.99) face = f;
        ASSERT_GE(face, 0);
        // Without this mark spring1 refuses the face as not being a joint.
        e->Faces[face].IfFree = 1;
        // The kernel reaches a spring by several ways: the slots of its face, the linked list, and
        // Spring_Vector with the total number. All of them have to agree, so the spring with Id k
        // + 1 takes slot k, list place k and vector index k.
        for (int k = 0; k < 2; ++k) {
            ContactSpring* s = &springs[k];
            s->Active = 1;
            s->Id = k + 1;
            s->Elem = e;
            s->Face = face;
            // The face stores local node indices, so the way to the node goes through the
            // element's Nodes.
            s->Node = e->Nodes[e->Faces[face].Nodes[k]];
            e->Faces[face].Mut().Springs[k] = s;
            s->Prev = k ? &springs[0] : nullptr;
            s->Next = k ? nullptr : &springs[1];
            Spring_Vector.push_back(s);
        }
        Spring_List.first = &springs[0];
        Spring_List.last = &springs[1];
        Total_Spring_Num = 2;
    }
    // The springs are members of the test object. Every list and face slot lets go of them before
    // the base class takes the kernel down, so that it meets no pointer to memory it does not own.
    void TearDown() override {
        BlockElement* e = Elem_List.first;
        for (int k = 0; k < Max_Face_Node; ++k) e->Faces[face].Mut().Springs[k] = nullptr;
        Spring_List = {};
        Spring_Vector.clear();
        Total_Spring_Num = 0;
        Monitors::TearDown();
    }
    ContactSpring springs[2];
    int face = -1;
};

TEST_F(SpringMonitors, NearestSpringPointAndLocalSpringNumbers) {
    // The spring point lies between its node and the face centroid by the shrink ratio.
    const ContactSpring& second = springs[1];
    double p[3];
    // With a ratio of 0.1, for example, a node at (1, 0, 0) and a centroid at (1, 0.5, 0.5) would
    // give the point (1, 0.05, 0.05).
    for (int i = 0; i < 3; ++i)
        p[i] = (1 - Shrunken_Ratio) * second.Node->Coord()[i] +
               Shrunken_Ratio * second.Elem->Faces[face].Centroid()[i];
    ASSERT_EQ(monitor("spring", "sp_ndis", p[0], p[1], p[2]), 0);
    EXPECT_EQ(MonitorTable.back().Target, 2);
    springs[1].Active = 0;  // inactive springs are not candidates
    ASSERT_EQ(monitor("spring", "sp_shearD", p[0], p[1], p[2]), 0);
    // The point has not changed, but spring 1 is the only candidate left.
    EXPECT_EQ(MonitorTable.back().Target, 1);

    // Element numbers count from 1, local face and spring numbers from 0, so local number 1 is the
    // spring with Id 2.
    EXPECT_EQ(monitor("spring1", "sp_ndis", 1, face, 1), 0);
    EXPECT_EQ(MonitorTable.back().Target, 2);
    EXPECT_EQ(monitor("spring1", "sp_ndis", 1, face, 3), -1);  // no spring at local number 3
    EXPECT_NE(Last_Box().find("中的局部弹簧号3不存在"), std::string::npos) << Last_Box();
    // A hexahedron has the local faces 0 to 5.
    EXPECT_EQ(monitor("spring1", "sp_ndis", 1, 6, 0), -1);
    EXPECT_NE(Last_Box().find("块体1的局部面号6不存在"), std::string::npos) << Last_Box();
    // Any face other than the one the setup marked as free will do.
    const int other = face == 0 ? 1 : 0;
    EXPECT_EQ(monitor("spring1", "sp_ndis", 1, other, 0), -1);
    EXPECT_NE(Last_Box().find("未切割，不是节理!"), std::string::npos) << Last_Box();
    EXPECT_EQ(monitor("spring", "ndis", p[0], p[1], p[2]), -1);
    EXPECT_NE(Last_Box().find("节理弹簧监测点出现问题，写成了ndis!!!"), std::string::npos);
    // Two spring monitors and one spring1 monitor were accepted.
    EXPECT_EQ(MonitorTable.size(), 3u);
    // Ids out of range read -1; an unknown keyword shows its message.
    EXPECT_EQ(Spring_Get_Monitor_Value(3, "sp_ndis"), -1.0);
    EXPECT_EQ(Spring_Get_Monitor_Value(1, "sp_none"), 0.0);
    EXPECT_NE(Last_Box().find("没有 sp_none 这样的spring监测信息编号!"), std::string::npos);
}

}  // namespace

namespace {

// Restoring a state dump forgets the recorded values of every monitor; the monitors stay.
TEST_F(Monitors, RestoreEmptiesTheirHistories) {
    Hex_Row(1);
    ASSERT_EQ(monitor("block", "xdis", 1.0, 1.0, 1.0), 0);
    const std::string path = (std::filesystem::path(Work_Path) / "Result" / "monitors.sav").string();
    ASSERT_EQ(save(path.c_str()), 0);
    MonitorTable[0].History = {1.0, 2.0, 3.0};
    ASSERT_EQ(restore(path.c_str()), 0);
    ASSERT_EQ(MonitorTable.size(), 1u);
    EXPECT_TRUE(MonitorTable[0].History.empty());
}

}  // namespace
