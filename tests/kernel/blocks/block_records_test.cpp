/*
 * Checks the bookkeeping of mesh records: the element type table, the element and node stores, the
 * global lists and id vectors, and the resets that empty them. Most tests build a small model with
 * MeshBuilder, write marker values into fields, run one reset, copy or renumber call, and compare
 * what changed with what had to stay. The model lives in globals such as Node_List, Elem_List and
 * Total_Block_Num, so records left behind by one test would be seen by the next. For that reason
 * the tests on store size compare live counts with a value taken at their start instead of with
 * zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/block_pools.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/element_types.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

namespace {

using testmesh::MeshBuilder;

// Holds the type table to hand-written counts. Where a row has two sets, its sub-cells divide
// evenly between them: the eight-node type has 10 cells in 2 sets, so 5 per set, and the six-node
// type has 6, so 3 per set.
TEST(ElementTypeTable, CountsAndTablesOfEveryType) {
    struct Row {
        int32_t code, nodes, faces, cells;
        double sets;
    };
    const Row rows[] = {{3, 3, 3, 1, 1.0}, {4, 4, 4, 4, 2.0}, {5, 4, 4, 1, 1.0},
                        {6, 5, 5, 4, 2.0}, {7, 6, 5, 6, 2.0}, {8, 8, 6, 10, 2.0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        const ElementTypeInfo* info = Element_Type_Info(r.code);
        // An ASSERT, because the lines below read through the pointer; a null entry has to end the
        // test here.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->TotalVertex, r.nodes);
        EXPECT_EQ(info->TotalFace, r.faces);
        EXPECT_EQ(info->TotalSubCell, r.cells);
        EXPECT_EQ(info->SubCellSets, r.sets);
        // Every node lies on some face, and each sub-cell has distinct vertices.
        std::set<int32_t> onFaces;
        for (int32_t f = 0; f < info->TotalFace; ++f)
            for (int32_t k = 0; k < info->FaceNodeCount[f]; ++k) {
                // With indices kept below the node count, a set of exactly that many distinct
                // values can only be the full range of local nodes.
                EXPECT_LT(info->FaceNodes[f][k], r.nodes);
                onFaces.insert(info->FaceNodes[f][k]);
            }
        EXPECT_EQ(static_cast<int32_t>(onFaces.size()), r.nodes);
        for (int32_t s = 0; s < info->TotalSubCell; ++s) {
            // The set drops duplicates, so a sub-cell that named one vertex twice would come out
            // smaller than SubCellVertexCount.
            std::set<int32_t> v(info->SubCellNodes[s], info->SubCellNodes[s] + info->SubCellVertexCount);
            EXPECT_EQ(static_cast<int32_t>(v.size()), info->SubCellVertexCount);
        }
    }
    // The codes next to the known range of 3 to 8 have to give null, which is how callers
    // recognise an unknown type.
    EXPECT_EQ(Element_Type_Info(2), nullptr);
    EXPECT_EQ(Element_Type_Info(9), nullptr);
}

// Resets the settings before a test and does nothing after it. A test may therefore leave switches
// such as Config_PoreSeepage on, and a new test should not count on what an earlier one set.
class BlockRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettingsToLoad(); }
};

TEST_F(BlockRecordsTest, ConstructedElementDefaults) {
    BlockElement* e = BlockElement_New();
    // The fields are dirtied first, so the checks show that constructing overwrites a used record
    // and does not merely leave fresh defaults in place.
    e->Young = 5.0;
    Set_Elem_Cold(e, &ElemCold::JH2MatNo, 3);
    e->ForceFactor = 0.5;
    BlockElement_Construct(e);
    EXPECT_EQ(e->Young, 0.0);
    EXPECT_EQ(e->RayleighDampM, 0.0);
    EXPECT_EQ(e->MatCold().KCoeff[2], 0.0);
    // Material numbers use -1 for "none", because 0 is a possible table index; a default of 0
    // would select a record.
    for (int32_t no :
         {Elem_Cold(e).JWLMatNo, Elem_Cold(e).LandauMatNo, Elem_Cold(e).AirMatNo, Elem_Cold(e).JCMatNo,
          Elem_Cold(e).MGMatNo, Elem_Cold(e).JH2MatNo, Elem_Cold(e).TCKUSMatNo, Elem_Cold(e).HJCMatNo,
          Elem_Cold(e).MRMatNo, Elem_Cold(e).SatRockMatNo})
        EXPECT_EQ(no, -1);
    EXPECT_EQ(e->ForceFactor, 1.0);
    EXPECT_TRUE(Elem_Cold(e).UbiJointMatNos.empty());
    BlockElement_Delete(e);
}

// The cold material part lives apart from the record: an entry keeps its values while many
// more elements are made (its store grows by chunks that never move), a reused entry starts at
// the defaults, and the store is empty once the last element is gone.
TEST_F(BlockRecordsTest, ColdMaterialEntriesStayPutAndStartAtTheDefaults) {
    // Elements made elsewhere may still hold entries, so the later counts are taken relative to
    // this one.
    const std::size_t before = Elem_Material_Slots_Live();
    BlockElement* first = BlockElement_New();
    // This reference is held across 10000 further creations. It would dangle if the store moved
    // its entries as it grew, which is why the address is compared as well as the values.
    ElemMaterialCold& kept = first->MatCold();
    kept.Cohesion0 = 2e6;
    kept.KCoeff[1] = 3e-9;
    std::vector<BlockElement*> more;
    for (int i = 0; i < 10000; ++i) {
        more.push_back(BlockElement_New());
        more.back()->MatCold().Shear0 = i;
    }
    EXPECT_EQ(&first->MatCold(), &kept);
    EXPECT_EQ(kept.Cohesion0, 2e6);
    EXPECT_EQ(kept.KCoeff[1], 3e-9);
    EXPECT_EQ(more[9999]->MatCold().Shear0, 9999.0);
    // The 10000 elements of the loop plus the first one make 10001 entries, one per element.
    EXPECT_EQ(Elem_Material_Slots_Live(), before + 10001);
    // Distinct slot numbers show that no two live elements share an entry, and the count of 0
    // below shows that the first element's slot was not handed out again.
    std::set<uint32_t> slots;
    for (const BlockElement* e : more) slots.insert(e->MatSlot);
    EXPECT_EQ(slots.size(), more.size());
    EXPECT_EQ(slots.count(first->MatSlot), 0u);

    // The deleted element had Shear0 = 5, so if its entry is taken again without being reset, the
    // new element would read 5 instead of 0.
    BlockElement_Delete(more[5]);
    more[5] = BlockElement_New();
    EXPECT_EQ(more[5]->MatCold().Shear0, 0.0);
    // Constructing a live element also resets its cold entry, including the Cohesion0 and
    // KCoeff[1] values written at the start of the test.
    first->MatCold().Tension0 = 1.0;
    BlockElement_Construct(first);
    EXPECT_EQ(first->MatCold().Tension0, 0.0);
    EXPECT_EQ(first->MatCold().Cohesion0, 0.0);
    EXPECT_EQ(first->MatCold().KCoeff[1], 0.0);
    // The vector holds the replacement at index 5, so no element is deleted twice here.
    for (BlockElement* e : more) BlockElement_Delete(e);
    BlockElement_Delete(first);
    EXPECT_EQ(Elem_Material_Slots_Live(), before);
}

// A node's element list keeps each element with its local index, in the order given, for every
// local index an element type has; clearing keeps the room.
TEST_F(BlockRecordsTest, NodeElementListKeepsElementsAndLocalIndices) {
    MeshBuilder m;
    // The bits of i give the corner: i = 3 is (1, 1, 0) and i = 4 is (0, 0, 1). Counting this way
    // does not walk round a face, hence the order 1, 2, 4, 3 in the element below.
    for (int i = 0; i < 8; ++i) m.Node(i & 1, (i >> 1) & 1, i >> 2);
    std::vector<BlockElement*> elems;
    for (int i = 0; i < 3; ++i) elems.push_back(m.Element(ElemType_Hex, {1, 2, 4, 3, 5, 6, 8, 7}, false));
    NodeElemList list;
    EXPECT_TRUE(list.empty());
    // Cycling through three elements makes neighbouring entries differ in both parts, so a
    // mixed-up pair would show.
    for (int32_t a = 0; a < Max_Elem_Vertex; ++a) list.push_back({elems[a % 3], a});
    // A null element is stored like any other entry and keeps its index; it also takes the list
    // one past Max_Elem_Vertex, so that number is no upper limit on the size.
    list.push_back({nullptr, 2});
    ASSERT_EQ(list.size(), static_cast<std::size_t>(Max_Elem_Vertex) + 1);
    int32_t a = 0;
    for (const NodeElemRef& r : list) {
        if (a < Max_Elem_Vertex) {
            EXPECT_EQ(r.Elem, elems[a % 3]);
            EXPECT_EQ(r.LocalIndex, a);
        }
        ++a;
    }
    EXPECT_EQ(list[static_cast<std::size_t>(Max_Elem_Vertex)].Elem, nullptr);
    EXPECT_EQ(list[static_cast<std::size_t>(Max_Elem_Vertex)].LocalIndex, 2);
    list.clear();
    EXPECT_TRUE(list.empty());
    // After clearing, the next entry has to land at index 0 with its own values, not those that
    // stood there before.
    list.push_back({elems[1], 7});
    EXPECT_EQ(list[0].Elem, elems[1]);
    EXPECT_EQ(list[0].LocalIndex, 7);
}

// BlockElement_Init_Type does more than fill in counts: it numbers the element, links it at the
// end of Elem_List and enters it in Elem_Id_Vector.
TEST_F(BlockRecordsTest, InitTypeAddsTheElementToTheModel) {
    MeshBuilder m;
    for (int i = 0; i < 5; ++i) m.Node(i, i * i, 0.5 * i);
    BlockElement* first = m.Element(ElemType_Tet, {1, 2, 3, 4}, false);
    BlockElement* second = m.Element(ElemType_Tet, {2, 3, 4, 5}, false);
    EXPECT_EQ(Total_Block_Num, 2);

    BlockElement* p = BlockElement_New();
    const double point[3] = {0, 0, 0};
    BlockElement_Init_Type(p, ElemType_Pyramid, point);
    EXPECT_EQ(p->Id, 3);
    EXPECT_EQ(p->IfUsed, 1);
    EXPECT_EQ(p->TotalVertex, 5);
    EXPECT_EQ(p->TotalFace, 5);
    EXPECT_EQ(p->TotalSubCell, 4);
    EXPECT_EQ(p->SubCellSets, 2.0);
    // The vector is indexed by Id, and ids start at 1, so three elements need four places and
    // place 0 stays null. An ASSERT guards the indexing that follows.
    ASSERT_EQ(Elem_Id_Vector.size(), 4u);
    EXPECT_EQ(Elem_Id_Vector[0], nullptr);
    EXPECT_EQ(Elem_Id_Vector[1], first);
    EXPECT_EQ(Elem_Id_Vector[3], p);
    EXPECT_EQ(Elem_List.last, p);
    EXPECT_EQ(p->Prev, second);
    EXPECT_EQ(second->Next, p);

    // An unknown type changes nothing.
    BlockElement* bad = BlockElement_New();
    BlockElement_Init_Type(bad, 9, point);
    EXPECT_EQ(Total_Block_Num, 3);
    EXPECT_EQ(bad->IfUsed, 0);
    EXPECT_EQ(Elem_List.last, p);
    BlockElement_Delete(bad);
}

TEST_F(BlockRecordsTest, RecordsKeepTheirAddressesWhileTheModelGrows) {
    MeshBuilder m;
    BlockNode* firstNode = m.Node(0, 0, 0);
    const double x0 = firstNode->Coord0[0];
    // Raw pointers to the node and its motion record are kept while 4999 more nodes are made;
    // other code holds such pointers too, for example the element's Nodes array.
    const NodeMotion* firstMotion = &firstNode->Motion();
    for (int i = 1; i < 5000; ++i) m.Node(i, 0, 0);
    EXPECT_EQ(Node_List.first, firstNode);
    EXPECT_EQ(firstNode->Coord0[0], x0);
    EXPECT_EQ(&firstNode->Motion(), firstMotion);
    EXPECT_EQ(firstNode->Coord()[0], x0);
    // Over several chunks: every motion record on its own lines, apart from the node records.
    std::set<std::uintptr_t> lines;
    int count = 0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        ++count;
        const auto motion = reinterpret_cast<std::uintptr_t>(&n->Motion());
        EXPECT_EQ(motion % 64, 0u);
        // Collects the 64-byte lines that a motion record covers, then the lines holding the first
        // and last byte of the node record.
        for (std::uintptr_t l = 0; l < sizeof(NodeMotion); l += 64) lines.insert(motion + l);
        lines.insert(reinterpret_cast<std::uintptr_t>(n) & ~std::uintptr_t{63});
        lines.insert((reinterpret_cast<std::uintptr_t>(n) + sizeof(BlockNode) - 1) & ~std::uintptr_t{63});
        // A value particular to the node goes into several motion fields. It is read back only in
        // a second pass after the last write, so records that overlapped would have overwritten
        // one another by then.
        n->Velocity()[2] = n->FixedVel()[0] = n->Coord0[0];
        n->NeighborElemCount() = n->Id;
    }
    EXPECT_EQ(count, 5000);
    // The total is reached only if no line is counted twice: sizeof(NodeMotion) / 64 lines plus 2
    // for the node record, per node. One line shared between two records would make the set
    // smaller.
    EXPECT_EQ(lines.size(), 5000u * (sizeof(NodeMotion) / 64 + 2));
    for (const BlockNode* n = Node_List.first; n; n = n->Next) {
        EXPECT_EQ(n->Coord()[0], n->Coord0[0]);
        EXPECT_EQ(n->Velocity()[2], n->Coord0[0]);
        EXPECT_EQ(n->FixedVel()[0], n->Coord0[0]);
        EXPECT_EQ(n->NeighborElemCount(), n->Id);
    }
}

// For the strengths and moduli -1 means "not assigned yet", which differs from a real value of 0.
// The reset is selective: the two initial angles and JH2MatNo survive, while CreepMatNo returns to
// -1.
TEST_F(BlockRecordsTest, MaterialResetMarksUnsetButKeepsInitialAngles) {
    MeshBuilder m;
    // The comparisons yield 0 or 1, which gives the origin and the unit point on each axis: a unit
    // tetrahedron.
    for (int i = 0; i < 4; ++i) m.Node(i == 1, i == 2, i == 3);
    BlockElement* e = m.Element(ElemType_Tet, {1, 2, 3, 4});
    e->MatCold().FrictionAngle0 = 30.0;
    e->MatCold().DilationAngle0 = 5.0;
    Set_Elem_Cold(e, &ElemCold::JH2MatNo, 2);
    Set_Elem_Cold(e, &ElemCold::CreepMatNo, 4);
    e->Stress[3] = 9.0;
    e->IfRigid = 1;
    Reset_All_Element_Material();
    for (double v : {e->Young, e->Poisson, e->Density, e->Cohesion, e->FrictionAngle, e->DilationAngle,
                     e->Tension, e->Bulk, e->Shear, e->MatCold().Tension0, e->MatCold().Cohesion0,
                     e->MatCold().Bulk0, e->MatCold().Shear0, e->RayleighDampK, e->RayleighDampM})
        EXPECT_EQ(v, -1.0);
    EXPECT_EQ(e->MatCold().KCoeff[0], 0.0);
    EXPECT_EQ(e->MatCold().FrictionAngle0, 30.0);
    EXPECT_EQ(e->MatCold().DilationAngle0, 5.0);
    EXPECT_EQ(Elem_Cold(e).JH2MatNo, 2);
    EXPECT_EQ(Elem_Cold(e).CreepMatNo, -1);
    EXPECT_EQ(e->FailIter, -1);
    EXPECT_EQ(e->Stress[3], 0.0);
    EXPECT_EQ(e->IfRigid, 0);
}

TEST_F(BlockRecordsTest, NodeStateResetKeepsOrDropsSeepageAndHeatData) {
    MeshBuilder m;
    for (int i = 0; i < 4; ++i) m.Node(i == 1, i == 2, i == 3);
    m.Element(ElemType_Tet, {1, 2, 3, 4});
    // The switches are set before Finish, since the checks right after it expect the nodes to have
    // their pore and heat data already.
    Config_PoreSeepage = 1;
    Config_Heat = 1;
    m.Finish();
    BlockNode* n = Node_List.first;
    ASSERT_NE(n->PoreData, nullptr);
    EXPECT_EQ(n->PoreData->Porosity, 0.5);
    EXPECT_EQ(n->PoreData->Sat, 0.0);
    EXPECT_EQ(n->PoreData->BiotM, 2e9);
    ASSERT_NE(n->HeatData, nullptr);
    EXPECT_EQ(n->HeatData->Density, -1.0);
    EXPECT_EQ(n->LocalDamp(), 0.8);

    n->PoreData->Sat = 0.7;
    n->Velocity()[1] = 3.0;
    n->Coord()[0] = 42.0;
    Node_Averages_For_Store(n).DeltStrain[2] = 1.5;
    // With the switches still on, the reset keeps the pore record and its Sat, zeroes the velocity
    // and moves Coord back to Coord0. DeltStrain also survives, unlike the Strain and Stress
    // averages checked in the next test.
    Init_All_Node_State();
    EXPECT_EQ(n->PoreData->Sat, 0.7);
    EXPECT_EQ(n->Velocity()[1], 0.0);
    EXPECT_EQ(n->Coord()[0], n->Coord0[0]);
    EXPECT_EQ(Node_Averages(n).DeltStrain[2], 1.5);

    // The same call now drops the data, because it goes by the switches as they stand when it
    // runs. Pointers to PoreData or HeatData must not be held across it.
    Config_PoreSeepage = 0;
    Config_Heat = 0;
    Init_All_Node_State();
    EXPECT_EQ(n->PoreData, nullptr);
    EXPECT_EQ(n->HeatData, nullptr);
}

TEST_F(BlockRecordsTest, NodeConstructAndStateResetTouchOnlyTheirFields) {
    MeshBuilder m;
    for (int i = 0; i < 4; ++i) m.Node(i == 1, i == 2, i == 3);
    m.Element(ElemType_Tet, {1, 2, 3, 4});
    m.Finish();
    BlockNode* n = Node_List.first;
    // The accessors return references, so they can be assigned to; Temp0 is a plain field of the
    // node.
    n->Mass() = n->VMass() = n->PoreP() = n->Temp0 = 2.0;
    n->LocalDamp() = 0.1;
    n->NodeVolume = 3.0;
    Node_Averages_For_Store(n).UserDefNodeValue[5] = 4.0;
    n->IfRigid() = 1;
    // Taken after Finish, so that the later comparison is against the count of the finished model.
    const int32_t count = n->NeighborElemCount();
    for (double* v :
         {n->Displace(), n->DeltDisp(), n->Acceleration(), n->InternalForce(), n->InternalForceShow(),
          n->UnbalancedForce(), n->NodeVec5, n->AppliedForce(), n->GravityForce(), n->FixedVel()})
        v[2] = 1.0;
    n->IfApplyForce()[1] = n->IfFixVel()[1] = 1;
    Node_Averages_For_Store(n).Strain[4] = Node_Averages_For_Store(n).Stress[4] =
        Node_Averages_For_Store(n).PlasticStrain[4] = 1.0;
    Init_All_Node_State();
    EXPECT_EQ(n->Mass(), 0.0);
    EXPECT_EQ(n->VMass(), 0.0);
    EXPECT_EQ(n->PoreP(), 0.0);
    EXPECT_EQ(n->Temp0, 0.0);
    EXPECT_EQ(n->LocalDamp(), 0.8);
    for (const double* v :
         {n->Displace(), n->DeltDisp(), n->Acceleration(), n->InternalForce(), n->InternalForceShow(),
          n->UnbalancedForce(), n->NodeVec5, n->AppliedForce(), n->GravityForce(), n->FixedVel()})
        EXPECT_EQ(v[2], 0.0);
    EXPECT_EQ(n->IfApplyForce()[1], 0);
    EXPECT_EQ(n->IfFixVel()[1], 0);
    // The three entries were set to 1.0, so one of them left over would make the sum nonzero.
    EXPECT_EQ(Node_Averages(n).Strain[4] + Node_Averages(n).Stress[4] + Node_Averages(n).PlasticStrain[4],
              0.0);
    // These belong to the mesh or to the user and not to the solution state, so a state reset has
    // to leave them as they were.
    EXPECT_EQ(n->NodeVolume, 3.0);
    EXPECT_EQ(Node_Averages(n).UserDefNodeValue[5], 4.0);
    EXPECT_EQ(n->NeighborElemCount(), count);
    EXPECT_EQ(n->IfRigid(), 1);

    // Constructing goes further than the state reset: it also empties the adjacency list and
    // clears the user values, DeltStrain and IfRigid. Id stays, so whoever makes a node remains in
    // charge of its number.
    BlockNode* fresh = BlockNode_New();
    fresh->NeighborElems.push_back({nullptr, 1});
    fresh->NodeVec5[1] = Node_Averages_For_Store(fresh).UserDefNodeValue[11] =
        Node_Averages_For_Store(fresh).DeltStrain[5] = 1.0;
    fresh->IfRigid() = 1;
    fresh->Id = 9;
    BlockNode_Construct(fresh);
    EXPECT_TRUE(fresh->NeighborElems.empty());
    EXPECT_EQ(fresh->NodeVec5[1], 0.0);
    EXPECT_EQ(Node_Averages(fresh).UserDefNodeValue[11], 0.0);
    EXPECT_EQ(Node_Averages(fresh).DeltStrain[5], 0.0);
    EXPECT_EQ(fresh->IfRigid(), 0);
    EXPECT_EQ(fresh->PoreData, nullptr);
    EXPECT_EQ(fresh->Next, nullptr);
    EXPECT_EQ(fresh->Id, 9);  // the creator's
    BlockNode_Delete(fresh);
}

// Each node record has its own motion record, made zeroed with it and freed with it; records
// made one after another sit next to each other, and a clear frees every record.
TEST_F(BlockRecordsTest, MotionRecordsComeAndGoWithTheirNodes) {
    const std::size_t elsewhere = Node_Pool().LiveCount();  // records no list holds
    MeshBuilder m;
    for (int i = 0; i < 8; ++i) m.Node(i & 1, (i >> 1) & 1, i >> 2);
    m.Element(ElemType_Hex, {1, 2, 4, 3, 5, 6, 8, 7});
    m.Finish();
    ASSERT_EQ(Node_Vector.size(), 8u);
    EXPECT_EQ(Node_Pool().LiveCount(), elsewhere + 8);
    std::set<const NodeMotion*> records;
    for (const BlockNode* n : Node_Vector) {
        records.insert(&n->Motion());
        EXPECT_EQ(n->Coord(), n->Motion().Coord);
        EXPECT_EQ(n->Coord()[0], n->Coord0[0]);
        // Density can be checked only when the pool was empty at the start; otherwise a node might
        // fill a gap left by a freed one. Node 5 should then lie 4 records after node 1.
        if (elsewhere == 0) {
            EXPECT_EQ(&n->Motion() - &Node_Vector[0]->Motion(), n->Id - 1);  // dense in creation order
        }
    }
    EXPECT_EQ(records.size(), 8u);

    BlockNode* a = BlockNode_New();
    BlockNode* b = BlockNode_New();
    EXPECT_EQ(Node_Pool().LiveCount(), elsewhere + 10);
    // Nonzero values go in before the delete, so a record handed out again without being zeroed
    // would show them.
    a->Velocity()[1] = a->Mass() = a->InternalForce()[2] = 5.0;
    a->NeighborElemCount() = 3;
    a->IfFixVel()[0] = a->IfRigid() = 1;
    EXPECT_EQ(a->Motion().Velocity[1], 5.0);
    BlockNode_Delete(a);
    EXPECT_EQ(Node_Pool().LiveCount(), elsewhere + 9);
    BlockNode* again = BlockNode_New();  // the record taken again reads zero
    const NodeMotion fresh;
    EXPECT_EQ(again->Velocity()[1], fresh.Velocity[1]);
    EXPECT_EQ(again->Mass(), 0.0);
    EXPECT_EQ(again->InternalForce()[2], 0.0);
    EXPECT_EQ(again->NeighborElemCount(), 0);
    EXPECT_EQ(again->IfFixVel()[0], 0);
    EXPECT_EQ(again->IfRigid(), 0);
    // Both spare nodes were never linked, so they are deleted by hand; that brings the count back
    // to the 8 nodes of the model before the list-wide free is tried.
    BlockNode_Delete(again);
    BlockNode_Delete(b);

    EXPECT_EQ(Node_Pool().LiveCount(), elsewhere + 8);
    Free_All_Elements_And_Nodes();
    EXPECT_EQ(Node_Pool().LiveCount(), elsewhere);
    Node_List_Append(BlockNode_New());  // a reset frees linked records too
    BlockNode_New();                    // and records no list holds
    EXPECT_EQ(Node_Pool().LiveCount(), elsewhere + 2);
    Blocks_Reset_To_Load();
    EXPECT_EQ(Node_Pool().LiveCount(), elsewhere);
}

// The copy is selective. Id, mass, velocity, fixity flags and user values go across, while
// NodeVec5, DeltStrain, IfRigid and the adjacency list of the target stay at their defaults, so
// the copy is not attached to the source's elements.
TEST_F(BlockRecordsTest, CopyStateCopiesMotionButNotAdjacencyOrData) {
    BlockNode* a = BlockNode_New();
    BlockNode* b = BlockNode_New();
    a->Id = 7;
    a->Mass() = 2.0;
    a->Velocity()[2] = 1.5;
    a->IfFixVel()[0] = 1;
    Node_Averages_For_Store(a).UserDefNodeValue[11] = 4.0;
    a->NodeVec5[0] = 9.0;
    Node_Averages_For_Store(a).DeltStrain[0] = 3.0;
    a->IfRigid() = 1;
    a->NeighborElems.push_back({nullptr, 2});
    BlockNode_Copy_State(a, b);
    EXPECT_EQ(b->Id, 7);
    EXPECT_EQ(b->Mass(), 2.0);
    EXPECT_EQ(b->Velocity()[2], 1.5);
    EXPECT_EQ(b->IfFixVel()[0], 1);
    EXPECT_EQ(Node_Averages(b).UserDefNodeValue[11], 4.0);
    EXPECT_EQ(b->NodeVec5[0], 0.0);
    EXPECT_EQ(Node_Averages(b).DeltStrain[0], 0.0);
    EXPECT_EQ(b->IfRigid(), 0);
    EXPECT_TRUE(b->NeighborElems.empty());
    BlockNode_Delete(a);
    BlockNode_Delete(b);
}

TEST_F(BlockRecordsTest, RenumberingFollowsListOrder) {
    MeshBuilder m;
    // Nodes 4 and 5 share the point (0, 0, 1), and only node 4 belongs to the element; numbering
    // goes by list position and not by place or use.
    for (int i = 0; i < 5; ++i) m.Node(i == 1, i == 2, i == 3 || i == 4);
    BlockElement* e = m.Element(ElemType_Tet, {2, 3, 4, 1}, false);
    // Ids become 101 to 105, so the renumbering has real work to do in bringing them back to 1 to
    // 5.
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->Id += 100;
    Renumber_All_Nodes();
    EXPECT_EQ(Total_Node_Num, 5);
    EXPECT_EQ(Node_List.first->Id, 1);
    EXPECT_EQ(Node_List.last->Id, 5);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(e->NodeIds[i], e->Nodes[i]->Id);
    // The element's first corner is the second node of the list, so its id is 2 again.
    EXPECT_EQ(e->NodeIds[0], 2);
}

TEST_F(BlockRecordsTest, NodalAveragesDivideByTheAttachedElementCount) {
    MeshBuilder m;
    // Two tetrahedra sharing the face of nodes 1, 2, 3.
    m.Node(0, 0, 0);
    m.Node(1, 0, 0);
    m.Node(0, 1, 0);
    m.Node(0, 0, 1);
    m.Node(0, 0, -1);
    BlockElement* a = m.Element(ElemType_Tet, {1, 2, 3, 4});
    BlockElement* b = m.Element(ElemType_Tet, {1, 2, 3, 5});
    m.Finish();
    // The last argument is the model code given to the elements; 1 is the linear model that the
    // plastic strain check below relies on.
    MeshBuilder::Elastic(1e9, 0.25, 2000.0, 1);
    for (int k = 0; k < 6; ++k) {
        a->Stress[k] = 2.0 * (k + 1);
        b->Stress[k] = 4.0 * (k + 1);
        a->PlasticStrain[k] = b->PlasticStrain[k] = 1.0;
        a->ModelStateMean[k] = 6.0;
    }
    Renew_Nodal_Strain_Stress();
    const BlockNode* shared = m.node(1);
    const BlockNode* onlyA = m.node(4);
    for (int k = 0; k < 6; ++k) {
        // Node 1 belongs to both elements and gets (2 + 4) / 2 = 3 times k + 1, while node 4
        // belongs to a alone and keeps 2 times k + 1.
        EXPECT_DOUBLE_EQ(Node_Averages(shared).Stress[k], 3.0 * (k + 1));
        EXPECT_DOUBLE_EQ(Node_Averages(onlyA).Stress[k], 2.0 * (k + 1));
        EXPECT_EQ(Node_Averages(shared).PlasticStrain[k], 0.0);  // linear elements carry no plastic strain
        // The six ModelStateMean values land in user slots 6 to 11. Only a was given 6, so the
        // shared node reads 6 / 2 = 3.
        EXPECT_DOUBLE_EQ(Node_Averages(shared).UserDefNodeValue[6 + k], 3.0);
    }
    // A model-0 neighbour still counts in the divisor; plastic strain with a plastic model.
    b->Model = 0;
    a->Model = 3;
    Renew_Nodal_Strain_Stress();
    // Only a adds its stress of 2, but the divisor is still 2, which gives 1. Its plastic strain
    // of 1 becomes 0.5 in the same way, and node 5, attached to b alone, gets 0.
    EXPECT_DOUBLE_EQ(Node_Averages(shared).Stress[0], 1.0);
    EXPECT_DOUBLE_EQ(Node_Averages(shared).PlasticStrain[0], 0.5);
    EXPECT_EQ(Node_Averages(m.node(5)).Stress[0], 0.0);
}

TEST_F(BlockRecordsTest, ClearAllAndLoadResetFreeEveryRecord) {
    // The first round clears through delete_all_dynamic_memory, the second through the load reset,
    // and both must end in the same empty state. The second round also shows that a new model can
    // be built, with ids from 1, after the first clearing.
    for (int round = 0; round < 2; ++round) {
        MeshBuilder m;
        for (int i = 0; i < 4; ++i) m.Node(i == 1, i == 2, i == 3);
        m.Element(ElemType_Tet, {1, 2, 3, 4});
        Config_PoreSeepage = 1;
        m.Finish();
        if (round == 0) {
            delete_all_dynamic_memory();
        } else {
            BlockNode_New();  // made but never linked: the load reset frees it too
            Kelmor_ResetToLoadState();
        }
        EXPECT_EQ(Elem_List.first, nullptr);
        EXPECT_EQ(Node_List.first, nullptr);
        EXPECT_EQ(Total_Block_Num, 0);
        EXPECT_EQ(Total_Node_Num, 0);
        EXPECT_TRUE(Elem_Id_Vector.empty());
        EXPECT_TRUE(Node_Vector.empty());
    }
}

}  // namespace
