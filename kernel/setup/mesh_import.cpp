/*
 * Turns committed node and element lists into a linked, numbered and oriented model, and keeps the
 * tables derived from them. InitElementInformation runs the steps in a fixed order: nodes are
 * linked to elements, orientation and node numbers are settled, and then faces, groups and
 * neighbours are worked out from the result. The linked lists are the source, while the pointer
 * vectors, the face table and the group list are copies that go stale when the lists change and
 * have to be rebuilt. The clear steps empty what points at elements once these are freed.
 */
#include "kernel/setup/mesh_import.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unordered_map>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/result_folder.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/output/output_files.h"
#include "kernel/setup/mesh_readers.h"
#include "kernel/setup/mesh_staging.h"
#include "platform/numbers.h"

// One entry per distinct face, holding its sorted node ids and, at equal positions in two lists,
// the elements that have it and their local face numbers.
std::deque<FaceTableEntry> FaceTable;
// Copies of the node coordinates taken when the table was built, with node id n at index n - 1.
std::vector<std::array<double, 3>> FaceTable_Node_Coords;
// Group numbers less one, ascending and without duplicates; 0 is present once the list has been
// built.
std::vector<int32_t> GroupList;
// The node total as it stood during the last InitElementInformation.
int32_t InitNodeCount = 0;
// Set to 1 by the generators around their commit; InitElementInformation then keeps each element's
// listed node order.
uint8_t Keep_Listed_Node_Order = 0;
uint8_t MeshFromFlac3D = 0;

namespace {

void Setup_Reset_To_Load() {
    Release_Face_Table();
    GroupList.clear();
    InitNodeCount = 0;
    MeshFromFlac3D = 0;
}

// Clear-all frees the elements; nothing may keep referring to them, nor to where they came from
// (the wedge order of a FLAC3D export follows the file the model was read from).
void Clear_Element_References() {
    CellGrid_Release();
    Release_Face_Table();
    MeshFromFlac3D = 0;
}

// Face matching by exact node ids: one candidate list of entry indices per smallest node id.
void Match_Faces(std::deque<FaceTableEntry>& table) {
    table.clear();
    // One slot more than the node count, because ids normally start at 1; a larger id makes the
    // list grow further down.
    std::vector<std::vector<int32_t>> candidates(static_cast<std::size_t>(std::max(Total_Node_Num, 0)) + 1);
    std::vector<int32_t> ids;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            ElemFace& face = e->Faces[f];
            // Old links are dropped before any face is skipped, so a face that finds no partner
            // ends with null and -1.
            face.NeighborElem = nullptr;
            face.NeighborFace = -1;
            ids.clear();
            bool bound = true;
            for (int32_t j = 0; j < face.NodeCount && bound; ++j) {
                const BlockNode* n = e->Nodes[face.Nodes[j]];
                bound = n != nullptr;
                if (bound) ids.push_back(n->Id);
            }
            // A face with an unlinked node gets no table entry and no neighbour.
            if (!bound || ids.empty()) continue;
            // Sorting makes the comparison independent of where each element starts and which way
            // it goes round: 7, 3, 9, 5 and 5, 9, 3, 7 both become 3, 5, 7, 9, filed under key 3.
            std::sort(ids.begin(), ids.end());
            const int32_t key = ids.front();
            if (key < 0) continue;
            if (static_cast<std::size_t>(key) >= candidates.size())
                candidates.resize(static_cast<std::size_t>(key) + 1);
            bool matched = false;
            for (int32_t index : candidates[static_cast<std::size_t>(key)]) {
                FaceTableEntry& entry = table[static_cast<std::size_t>(index)];
                if (entry.NodeIds == ids) {
                    entry.Elems.push_back(e);
                    entry.FaceIndices.push_back(f);
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
            // The index is taken before the entry is added, when the table size is still the
            // position the new entry will get.
            candidates[static_cast<std::size_t>(key)].push_back(static_cast<int32_t>(table.size()));
            FaceTableEntry& entry = table.emplace_back();
            entry.Elems.push_back(e);
            entry.FaceIndices.push_back(f);
            for (int32_t id : ids) entry.NodeIds.push_back(id);
        }
    }
    for (FaceTableEntry& entry : table) {
        // Neighbour links join the first two elements of an entry. Further elements on the same
        // face are listed in the entry but get no link, and a face with one element is on the
        // outside of the mesh.
        if (entry.Elems.size() < 2) continue;
        BlockElement* e0 = entry.Elems[0];
        BlockElement* e1 = entry.Elems[1];
        const int32_t f0 = entry.FaceIndices[0];
        const int32_t f1 = entry.FaceIndices[1];
        e0->Faces[f0].NeighborElem = e1;
        e0->Faces[f0].NeighborFace = f1;
        e1->Faces[f1].NeighborElem = e0;
        e1->Faces[f1].NeighborFace = f0;
    }
}

// Inverted elements from a reader or the host get the kernel's orientation; the elements of a
// generator keep their listed order, a mirror image of the kernel's taking its faces and sub-cells
// through the mirror (Elem_Set_Handedness).
void Orient_Elements(bool keepOrder) {
    // Needs the node pointers, so it has to follow Link_All_Element_Nodes. An element with an
    // unlinked node is left as listed, with Mirrored at 0.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        e->Mirrored = 0;
        bool bound = true;
        for (int32_t i = 0; i < e->TotalVertex && bound; ++i) bound = e->Nodes[i] != nullptr;
        if (!bound) continue;
        if (keepOrder)
            Elem_Set_Handedness(e);
        else
            Elem_Correct_Inverted(e);
    }
}

}  // namespace

KELMOR_MODULE(setup) {
    modules.AddLoadReset("setup", &Setup_Reset_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::ElementReferences, &Clear_Element_References);
}

// True tells the caller to stop; the user has then already been told why.
bool Refuse_When_Elements_Exist() {
    if (Total_Block_Num <= 0) return false;
    Kernel_MessageBox(
        "Block elements have been created already. Please create a new project or clear the block "
        "information "
        "first.");
    return true;
}

// Swapping with an empty temporary gives the memory back, which clear() on a vector would not do.
void Release_Face_Table() {
    std::deque<FaceTableEntry>().swap(FaceTable);
    std::vector<std::array<double, 3>>().swap(FaceTable_Node_Coords);
}

extern "C" {

int import_grid(int32_t fileType, const char* path) {
    if (Refuse_When_Elements_Exist()) return -1;
    if (fileType < 1 || fileType > 7) {
        Kernel_MessageBox(
            Kernel_Tr("This kind of mesh file cannot be imported!", "不支持该类型网格文件的导入!"));
        return -1;
    }
    if (!Import_Mesh_File(fileType, path)) return -1;
    if (!ResultsPublished) Publish_Committed_Mesh();
    return 0;
}

void InitElementInformation() {
    Message_Buffer += Kernel_Text(Msg_Element_Init_Start);
    Flush_Message_To_Host();

    if (!Result_Dir_Created) {
        Make_Result_Dir();
        Result_Dir_Created = 1;
    }

    // Index 0 stays null, since element ids start at 1. The total may be lower than the number of
    // live elements in the list, so the loop can enlarge the vector.
    Elem_Id_Vector.assign(static_cast<std::size_t>(std::max(Total_Block_Num, 0)) + 1, nullptr);
    int32_t k = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        // Live elements are numbered without gaps in list order: live, unused, live gives 1 and 2,
        // and the unused one keeps its former id.
        e->Id = ++k;
        if (static_cast<std::size_t>(k) >= Elem_Id_Vector.size())
            Elem_Id_Vector.resize(static_cast<std::size_t>(k) + 1, nullptr);
        Elem_Id_Vector[static_cast<std::size_t>(k)] = e;
        Clear_SubCell_Stiff_Matrices(e);
    }

    Link_All_Element_Nodes();
    Orient_Elements(Keep_Listed_Node_Order == 1);
    // Comes after linking, which finds nodes by the ids stored in the elements. Later steps read
    // ids through the node pointers and so see the numbers this call leaves.
    Renumber_All_Nodes();
    Init_All_Element_Face_Table();
    Cal_All_Element_Face_NodeArea();
    Init_All_Element_Face_Frames();
    Reset_All_Element_Material();
    Cal_Min_Max_Block_Length();
    // The grid of an earlier model refers to freed elements: its cells go, box and counts stay.
    CellGrid_Release();
    if (Contact_Search_Method == 1)
        MapElemToCellByCentroid();
    else if (Contact_Search_Method == 2)
        MapElemToCellByBox();
    // Faces are matched by node id, so the table is built after the nodes have their numbers.
    Build_Face_Table();
    Cal_All_Element_Volume_And_NodeWeight();
    Init_All_Node_State();
    Init_All_Element_SubCells();
    InitNodeCount = Total_Node_Num;
    RenewElemNodeSpringVectors();
    Renew_Group_List();
    // Compares its entries with the counts made by Link_All_Element_Nodes, so that call must have
    // run earlier.
    Build_Node_Neighbour_Table();

    Message_Buffer += Kernel_Text(Msg_Element_Init_Done);
    Flush_Message_To_Host();
}

// Call it after adding to, removing from or reordering one of the lists. The vectors take every
// record in list order, elements not in use included. Negative totals are raised to 0, as the cast
// would otherwise ask for a huge reservation.
void RenewElemNodeSpringVectors() {
    Settle_Nodal_Averages();  // from the vectors as they were
    // The records and their ids stay: what refers to them by id from other modules stays valid.
    Elem_Vector.clear();
    Node_Vector.clear();
    Spring_Vector.clear();
    Elem_Vector.reserve(static_cast<std::size_t>(std::max(Total_Block_Num, 0)));
    Node_Vector.reserve(static_cast<std::size_t>(std::max(Total_Node_Num, 0)));
    Spring_Vector.reserve(static_cast<std::size_t>(std::max(Total_Spring_Num, 0)));
    for (BlockElement* e = Elem_List.first; e; e = e->Next) Elem_Vector.push_back(e);
    for (BlockNode* n = Node_List.first; n; n = n->Next) Node_Vector.push_back(n);
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) Spring_Vector.push_back(s);
}

// Renews the neighbour links stored in the elements' faces and discards the table used to find
// them; FaceTable is not touched.
void FindFaceNeighbours() {
    std::deque<FaceTableEntry> table;
    Match_Faces(table);
}

void Build_Face_Table() {
    Match_Faces(FaceTable);
    int32_t maxId = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) maxId = std::max(maxId, n->Id);
    // Sized by the largest id and not by the node count, so ids with gaps still fit; an id that no
    // node has keeps zeros. Without nodes the array is empty.
    FaceTable_Node_Coords.assign(static_cast<std::size_t>(maxId), {0.0, 0.0, 0.0});
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->Id >= 1)
            std::copy_n(n->Coord(), 3, FaceTable_Node_Coords[static_cast<std::size_t>(n->Id - 1)].data());
}

void Link_All_Element_Nodes() {
    Settle_Nodal_Averages();  // node adjacency is renewed below
    // Node ids index an array; ids far beyond the node count (a sparse numbering) go through a map.
    int64_t maxId = 0;
    int64_t count = 0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        n->NeighborElemCount() = 0;
        maxId = std::max<int64_t>(maxId, n->Id);
        ++count;
    }
    // With 1000 nodes the array is used up to id 3024, and an id of 50000 switches to the map. The
    // fixed margin keeps small meshes on the array, and the limit bounds its memory by the node
    // count.
    const bool dense = maxId <= 2 * count + 1024;
    std::vector<BlockNode*> byId;
    std::unordered_map<int32_t, BlockNode*> byIdSparse;
    if (dense) byId.assign(static_cast<std::size_t>(maxId) + 1, nullptr);
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        // Nodes with negative ids cannot be found by an element. If two nodes share an id, the
        // later one in the list is used.
        if (n->Id < 0) continue;
        if (dense)
            byId[static_cast<std::size_t>(n->Id)] = n;
        else
            byIdSparse[n->Id] = n;
    }
    auto find = [&](int32_t id) -> BlockNode* {
        if (id < 0) return nullptr;
        if (dense)
            return static_cast<std::size_t>(id) < byId.size() ? byId[static_cast<std::size_t>(id)] : nullptr;
        auto it = byIdSparse.find(id);
        return it == byIdSparse.end() ? nullptr : it->second;
    };
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        double c[3] = {0.0, 0.0, 0.0};
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = find(e->NodeIds[i]);
            // An id without a node leaves a null pointer, which face matching and orientation test
            // for.
            e->Nodes[i] = n;
            if (!n) continue;
            // Counted once per corner, so an element that lists a node twice adds two, as the
            // neighbour table does.
            n->NeighborElemCount() += 1;
            // The centroid is the mean of the corners taken from Coord0, not from Coord().
            for (int a = 0; a < 3; ++a) c[a] += n->Coord0[a] / e->TotalVertex;
        }
        for (int a = 0; a < 3; ++a) e->Centroid[a] = c[a];
    }
}

void Renew_Group_List() {
    GroupList.assign(1, 0);
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        // The lowest group has no number below it; it is never the largest either.
        if (e->IfUsed != 1 || e->Model == 0 || e->Group == std::numeric_limits<int32_t>::min()) continue;
        // Groups 3, 1, 3 give 2 and then 0, which is already there, then 2 again, so the sorted
        // list is 0, 2. The leading 0 stays even when no element is in group 1.
        const int32_t g = e->Group - 1;
        if (std::find(GroupList.begin(), GroupList.end(), g) == GroupList.end()) GroupList.push_back(g);
    }
    std::sort(GroupList.begin(), GroupList.end());
}

// Gives each node its elements together with the corner number it has in each. Returns -1 at the
// first node whose number of entries differs from the count made while linking, after showing a
// message.
int Build_Node_Neighbour_Table() {
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        n->NeighborElems.clear();
        n->NeighborElems.reserve(static_cast<std::size_t>(std::max(n->NeighborElemCount(), 0)));
    }
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!e->Nodes) continue;
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            if (e->Nodes[i]) e->Nodes[i]->NeighborElems.push_back({e, i});
    }
    for (const BlockNode* n = Node_List.first; n; n = n->Next) {
        if (static_cast<std::size_t>(n->NeighborElemCount()) != n->NeighborElems.size()) {
            Kernel_MessageBox(tovrix::FormatC(
                "Error. The neighbour block number of node %d dismatches with the neighbour table size!",
                n->Id));
            return -1;
        }
    }
    return 0;
}

}  // extern "C"

namespace {

// True when the vector holds exactly the list's records in the list's order. The loop catches a
// longer list or a differing record, the last test a shorter list; two empty ones match.
template <class T>
bool VectorHoldsList(const std::vector<T*>& vector, T* first) {
    std::size_t i = 0;
    for (T* item = first; item; item = item->Next, ++i)
        if (i == vector.size() || vector[i] != item) return false;
    return i == vector.size();
}

}  // namespace

// Writes the outer faces of one group: a header with both totals, the points, then the faces. It
// relies on the neighbour links of the last face matching.
int Write_Group_Boundary_File(int32_t group) {
    struct Boundary_Face {
        const BlockElement* elem;
        int32_t face;
    };
    std::vector<Boundary_Face> faces;
    int32_t points = 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Group != group) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const BlockElement* n = e->Faces[f].NeighborElem;
            // A face between two elements of the group is inside it; one without a neighbour or
            // next to another group is on the boundary.
            if (n && n->Group == group) continue;
            faces.push_back({e, f});
            // Points are counted per face, so corners shared by faces are written several times: a
            // single hexahedron gives 6 faces and 24 points. The totals are needed first because
            // they head the file.
            points += e->Faces[f].NodeCount;
        }
    }
    OutputFile out("Boundary.dat", "w");
    if (!out) {
        Kernel_MessageBox("Couldn't open file \"Boundary.dat\", please check!\n");
        return -1;
    }
    std::FILE* file = out.get();
    Out(file, "%d\t%d\n", points, static_cast<int>(faces.size()));
    int32_t p = 1;
    for (const Boundary_Face& b : faces) {
        const ElemFace& face = b.elem->Faces[b.face];
        for (int32_t k = 0; k < face.NodeCount; ++k, ++p) {
            const double* c = b.elem->Nodes[face.Nodes[k]]->Coord();
            Out(file, "%d\t%15.10e\t%15.10e\t%15.10e\n", p, c[0], c[1], c[2]);
        }
    }
    // The second pass repeats the face order of the first, so counting from 1 again gives each
    // face the numbers its points were written with.
    p = 1;
    int32_t j = 1;
    for (const Boundary_Face& b : faces) {
        const int32_t n = b.elem->Faces[b.face].NodeCount;
        // A face record has four node columns; a triangle repeats its last point to fill them, so
        // points 5 to 7 are written as 5, 6, 7, 7. An edge of two points has zeros there.
        if (n == 2)
            Out(file, "%d\t%d\t%d\t 0 0 0 0 0 0 %d\t\n", j, p, p + 1, group);
        else if (n == 3)
            Out(file, "%d\t%d\t%d\t%d\t%d\t 0 0 0 0 %d\t\n", j, p, p + 1, p + 2, p + 2, group);
        else if (n == 4)
            Out(file, "%d\t%d\t%d\t%d\t%d\t 0 0 0 0 %d\t\n", j, p, p + 1, p + 2, p + 3, group);
        ++j;
        p += n;
    }
    return out.Close() == 0 ? 0 : -1;
}

void Free_Block_Model() {
    using kelmor::ClearSlot;
    // The clear-all's steps for the block model, in its order; what refers to the freed elements
    // (the contact cells, the face table, spring and air-blast boundaries, transfer faces) is
    // emptied with them. The interface flags go with the springs.
    const kelmor::ModuleRegistry& modules = kelmor::Kernel_Modules();
    // Slots run in the order listed, and one without a registered step is passed over.
    // ElementReferences leads to Clear_Element_References above.
    for (ClearSlot slot :
         {ClearSlot::Nodes, ClearSlot::Springs, ClearSlot::Elements, ClearSlot::ElementReferences,
          ClearSlot::TimeHistoryLoads, ClearSlot::SpringBounds, ClearSlot::ShockWaveBounds,
          ClearSlot::TransferFaces, ClearSlot::ModelCounts, ClearSlot::EdgeSprings, ClearSlot::ElemIdVector,
          ClearSlot::FreeFieldColumns, ClearSlot::TimeHistoryCounts, ClearSlot::PointerVectors,
          ClearSlot::MessageAndStop, ClearSlot::Monitors})
        if (const auto step = modules.ClearStep(slot)) step();
}

// Compares pointers along all three lists, so its cost grows with the model. When it is false,
// RenewElemNodeSpringVectors brings the vectors back in step.
bool Elem_Node_Spring_Vectors_Current() {
    return VectorHoldsList(Elem_Vector, Elem_List.first) && VectorHoldsList(Node_Vector, Node_List.first) &&
           VectorHoldsList(Spring_Vector, Spring_List.first);
}
