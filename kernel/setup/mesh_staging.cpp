/*
 * Checks a staged mesh and turns it into linked node and element records, all or nothing.
 * Validation has to come first, because the commit copies types and node numbers without testing
 * them. The commit builds the records unlinked, puts them in place of the old node list, reports
 * the totals and initialises the elements; publishing to the host is a separate, later step. When
 * memory runs out in either, the new records are removed and the exception is passed on, with
 * Init_Count_Before_Commit carrying the old node count from the commit to the publication.
 */
#include "kernel/setup/mesh_staging.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_set>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/setup/mesh_import.h"
#include "platform/numbers.h"

int Report_Entry_Of_Type(int32_t typeCode) {
    switch (typeCode) {
        case ElemType_Triangle:
            return Msg_Total_Triangles;
        case ElemType_Quad:
            return Msg_Total_Quads;
        case ElemType_Tet:
            return Msg_Total_Tets;
        case ElemType_Wedge:
            return Msg_Total_Wedges;
        case ElemType_Pyramid:
            return Msg_Total_Pyramids;
        case ElemType_Hex:
            return Msg_Total_Hexes;
        default:
            return -1;
    }
}

namespace {

// A line of zero or less means that no line is known and gives an empty string, so callers can
// append the result unconditionally.
std::string At_Line(int32_t line) {
    return line > 0 ? tovrix::FormatC(" (line %d)", line) : std::string();
}

}  // namespace

// Stops at the first fault; reason is written only on failure. Nodes go first because the elements
// are checked against the id set built from them. Node numbers may have gaps and come in any order
// (5, 900, 17 passes). A node repeated within one element is accepted too: 4, 7, 9, 9 passes for a
// shape of four nodes.
bool Validate_Staged_Mesh(const StagedMesh& mesh, std::string& reason) {
    std::unordered_set<int32_t> ids;
    ids.reserve(mesh.Nodes.size() * 2);
    for (const StagedNode& n : mesh.Nodes) {
        if (n.Id <= 0) {
            reason = tovrix::FormatC("node number %d is not positive", n.Id) + At_Line(n.Line);
            return false;
        }
        if (!std::isfinite(n.Coord[0]) || !std::isfinite(n.Coord[1]) || !std::isfinite(n.Coord[2])) {
            reason =
                tovrix::FormatC("a coordinate of node %d is not a finite number", n.Id) + At_Line(n.Line);
            return false;
        }
        if (!ids.insert(n.Id).second) {
            reason = tovrix::FormatC("node number %d is given twice", n.Id) + At_Line(n.Line);
            return false;
        }
    }
    std::unordered_set<int32_t> elemIds;
    elemIds.reserve(mesh.Elements.size() * 2);
    for (const StagedElement& e : mesh.Elements) {
        if (!elemIds.insert(e.Id).second) {
            reason = tovrix::FormatC("element number %d is given twice", e.Id) + At_Line(e.Line);
            return false;
        }
        const ElementTypeInfo* info = Element_Type_Info(e.Type);
        if (!info) {
            reason = tovrix::FormatC("element %d has no element shape of the kernel", e.Id);
            return false;
        }
        // Ties the count to the shape before NodeIds is read up to it, here and again in the
        // commit's copy loop.
        if (e.NodeCount != info->TotalVertex) {
            reason = tovrix::FormatC("element %d has %d nodes where its shape has %d", e.Id, e.NodeCount,
                                     info->TotalVertex);
            return false;
        }
        for (int32_t i = 0; i < e.NodeCount; ++i) {
            if (!ids.count(e.NodeIds[i])) {
                reason = tovrix::FormatC("element %d refers to node %d, which the file does not define", e.Id,
                                         e.NodeIds[i]);
                return false;
            }
        }
    }
    return true;
}

namespace {

// Back to the block model as it was before a commit that ran out of memory: the new records
// go, the nodes held before come back, and the tables built from the lists are built again
// from them (no elements: small).
void Undo_Commit(const RecordList<BlockNode>& heldNodes, int32_t heldCount, int32_t heldInitCount) {
    // The held nodes must not be in Node_List at this point, or they would be freed with the new
    // ones; the commit detached them earlier, and they are linked back only after this call.
    Free_All_Elements_And_Nodes();
    Node_List = heldNodes;
    Total_Node_Num = heldCount;
    InitNodeCount = heldInitCount;
    try {
        CellGrid_Release();
        // FaceTable refers to the elements just freed, so it has to be rebuilt before anything
        // reads it again.
        Build_Face_Table();
        RenewElemNodeSpringVectors();
        Renew_Group_List();
        for (BlockNode* n = Node_List.first; n; n = n->Next) n->NeighborElems.clear();
    } catch (const std::bad_alloc&) {
        // The tables stay empty; the records are whole.
    }
}

// The node count before the last commit's mesh was initialised, for an undo by publication.
int32_t Init_Count_Before_Commit = 0;

}  // namespace

void Publish_Committed_Mesh() {
    try {
        kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    } catch (const std::bad_alloc&) {
        // The held nodes were freed when the commit succeeded, so there is nothing to put back:
        // the undo leaves an empty model and restores only the earlier InitNodeCount.
        Undo_Commit({}, 0, Init_Count_Before_Commit);
        try {
            kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();  // the host's copy emptied again
        } catch (const std::bad_alloc&) {
        }
        // A second failure inside the inner try is swallowed, so what is rethrown here is the
        // first exception.
        throw;
    }
}

void Commit_Staged_Mesh(const StagedMesh& mesh, const std::vector<int>& reportEntries) {
    // Every record is made before any is linked: memory running out here changes nothing.
    std::vector<BlockNode*> nodes;
    std::vector<BlockElement*> elements;
    try {
        // With the room reserved up front, push_back cannot throw between making a record and
        // storing its pointer, so the handler below finds every record made.
        nodes.reserve(mesh.Nodes.size());
        elements.reserve(mesh.Elements.size());
        for (const StagedNode& s : mesh.Nodes) {
            BlockNode* n = BlockNode_New();
            nodes.push_back(n);
            n->Id = s.Id;
            for (int a = 0; a < 3; ++a) n->Coord0[a] = n->Coord()[a] = s.Coord[a];
        }
        for (const StagedElement& s : mesh.Elements) {
            BlockElement* e = BlockElement_New();
            elements.push_back(e);
            BlockElement_Set_Type_Counts(e, s.Type);
            e->Id = s.Id;
            e->IfUsed = 1;
            e->Model = 1;
            e->Group = s.Group;
            for (int32_t i = 0; i < s.NodeCount; ++i) e->NodeIds[i] = s.NodeIds[i];
        }
    } catch (const std::bad_alloc&) {
        for (BlockElement* e : elements) BlockElement_Delete(e);
        for (BlockNode* n : nodes) BlockNode_Delete(n);
        throw;
    }

    // Nodes left without elements by earlier work would be renumbered into the new mesh: they
    // are set aside, and freed once the new mesh stands.
    const RecordList<BlockNode> heldNodes = Node_List;
    const int32_t heldCount = Total_Node_Num, heldInitCount = InitNodeCount;
    // Kept outside the function because initialisation overwrites InitNodeCount and the local copy
    // is gone by the time the mesh is published.
    Init_Count_Before_Commit = heldInitCount;
    Node_List = {};
    for (BlockNode* n : nodes) Node_List_Append(n);
    Total_Node_Num = static_cast<int32_t>(mesh.Nodes.size());
    for (BlockElement* e : elements) Elem_List_Append(e);
    Total_Block_Num = static_cast<int32_t>(mesh.Elements.size());

    // From here the records are linked, so a failure is undone through the lists and no longer
    // through the two vectors.
    try {
        Message_Buffer +=
            tovrix::FormatC(Kernel_Text(Msg_Total_Nodes_Elements), Total_Node_Num, Total_Block_Num);
        Message_Buffer += "\r\n";
        for (int entry : reportEntries) {
            // One pass over the elements for each entry, and a shape that does not occur is still
            // reported, as 0. With the list for type 3, a mesh of 4 tets and 10 hexes gives 4, 0,
            // 0, 10.
            int count = 0;
            for (const StagedElement& s : mesh.Elements)
                if (Report_Entry_Of_Type(s.Type) == entry) ++count;
            Message_Buffer += tovrix::FormatC(Kernel_Text(entry), count);
            Message_Buffer += "\r\n";
        }
        Flush_Message_To_Host();
        InitElementInformation();
    } catch (const std::bad_alloc&) {
        Message_Buffer.clear();
        Undo_Commit(heldNodes, heldCount, heldInitCount);
        throw;
    }
    // Initialisation has succeeded, so the commit's undo can no longer need these nodes. Next is
    // read before the delete because it is stored in the record being freed.
    for (BlockNode* n = heldNodes.first; n;) {
        BlockNode* next = n->Next;
        BlockNode_Delete(n);
        n = next;
    }
}
