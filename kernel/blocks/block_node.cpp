/*
 * Keeps node records in memory-mapped chunks and makes, copies, resets, links and frees them, for
 * one node or the whole model. BlockNode_New takes a pool slot and sets its starting fields,
 * Node_List_Append links it, and the bulk calls walk the lists to reset or release what is linked.
 * Nodal averages live in a separate store and may still be pending, so bulk work first settles
 * them, while the elements exist, or drops them when no node is left to show them.
 */
#include "kernel/blocks/block_node.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>

#include "kernel/blocks/block_pools.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/record_links.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

// The first line holds what the element and contact passes read and add to; whole lines.
static_assert(offsetof(NodeMotion, IfApplyForce) == 64 && sizeof(NodeMotion) == 320);
static_assert(Node_Chunk_Records_Offset % 64 == 0);
// NodeElemList packs an element pointer and a local vertex index into one word. BlockElement is
// aligned to 64 bytes, so the low six bits of its address are zero and can hold the index; a
// larger index would corrupt the pointer.
static_assert(alignof(BlockElement) > NodeElemList::Index_Mask &&
              Max_Elem_Vertex <= NodeElemList::Index_Mask + 1);

// Never shrinks. The new array is allocated before any member changes, so a failed allocation
// leaves the list as it was.
void NodeElemList::reserve(std::size_t n) {
    if (n <= capacity_) return;
    auto* grown = new uintptr_t[n];
    std::copy_n(data_, size_, grown);
    delete[] data_;
    data_ = grown;
    capacity_ = static_cast<uint32_t>(n);
}

void NodeElemList::push_back(const NodeElemRef& r) {
    // Doubling keeps appends cheap on average: the capacity goes 4, 8, 16. The floor of 4 is
    // needed because twice an empty size is still 0.
    if (size_ == capacity_) reserve(std::max<std::size_t>(4, 2 * static_cast<std::size_t>(size_)));
    data_[size_++] = reinterpret_cast<uintptr_t>(r.Elem) | static_cast<uintptr_t>(r.LocalIndex);
}

RecordPool<BlockElement, 512>& Element_Pool() {
    static RecordPool<BlockElement, 512> pool;
    return pool;
}

// Reuses the slot freed last, then takes the next unused slot of the last chunk, and maps a new
// chunk only when that one is full.
BlockNode* NodePool::Create() {
    BlockNode* slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        if (chunks_.empty() || used_ == Node_Chunk_Records) {
            const std::size_t slots = (chunks_.size() + 1) * Node_Chunk_Records;
            // Gives the free list room for each slot of all chunks, the coming one included, so
            // that returning a slot in Destroy or in the handler below never allocates and cannot
            // throw.
            if (free_.capacity() < slots) free_.reserve(std::max(slots, 2 * free_.capacity()));
            // Done before the mapping, so that the later push_back cannot throw and leak the
            // chunk.
            chunks_.reserve(chunks_.size() + 1);
            // Twice the size mapped, then cut to the aligned chunk: nothing beyond it stays held.
            void* p = mmap(nullptr, 2 * Node_Chunk_Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                           -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
            // Rounds up to a multiple of the chunk size. With a size of 0x10000 and a mapping at
            // 0x23000, the chunk starts at 0x30000; 0xD000 bytes are cut before it and 0x3000
            // after it. When the mapping is already aligned, only the second half is cut.
            const std::uintptr_t chunk =
                (at + Node_Chunk_Bytes - 1) & ~(std::uintptr_t{Node_Chunk_Bytes} - 1);
            if (chunk > at) munmap(p, chunk - at);
            if (at + 2 * Node_Chunk_Bytes > chunk + Node_Chunk_Bytes)
                munmap(reinterpret_cast<void*>(chunk + Node_Chunk_Bytes),
                       at + 2 * Node_Chunk_Bytes - chunk - Node_Chunk_Bytes);
            chunks_.push_back(reinterpret_cast<char*>(chunk));
            used_ = 0;
        }
        slot = reinterpret_cast<BlockNode*>(chunks_.back() + Node_Chunk_Records_Offset +
                                            used_ * sizeof(BlockNode));
        ++used_;
    }
    try {
        BlockNode* node = ::new (static_cast<void*>(slot)) BlockNode();
        ::new (static_cast<void*>(&node->Motion())) NodeMotion();
        ++live_;
        return node;
    } catch (...) {
        free_.push_back(slot);  // within the capacity kept
        throw;
    }
}

// Ends the record but keeps its memory mapped for the next Create. The caller must have unlinked
// the node; null is ignored.
void NodePool::Destroy(BlockNode* node) {
    if (!node) return;
    node->~BlockNode();
    free_.push_back(node);  // within the capacity kept
    --live_;
}

void NodePool::DestroyAll() {
    // Sorted so that the loop can tell by binary search which slots were already destroyed;
    // running their destructor again would free their members twice.
    std::sort(free_.begin(), free_.end(), std::less<BlockNode*>());
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        // Only the last chunk can be partly handed out; slots from used_ on were never
        // constructed.
        const std::size_t used = c + 1 == chunks_.size() ? used_ : Node_Chunk_Records;
        for (std::size_t i = 0; i < used; ++i) {
            BlockNode* slot =
                reinterpret_cast<BlockNode*>(chunks_[c] + Node_Chunk_Records_Offset + i * sizeof(BlockNode));
            if (!std::binary_search(free_.begin(), free_.end(), slot, std::less<BlockNode*>()))
                slot->~BlockNode();
        }
        munmap(chunks_[c], Node_Chunk_Bytes);
    }
    chunks_.clear();
    free_.clear();
    used_ = Node_Chunk_Records;
    live_ = 0;
}

NodePool& Node_Pool() {
    static NodePool pool;
    return pool;
}

BlockNode* BlockNode_New() {
    return BlockNode_Construct(Node_Pool().Create());
}

void BlockNode_Delete(BlockNode* node) {
    Node_Pool().Destroy(node);
}

// Does not free PoreData or HeatData but just nulls the pointers, so it suits a node fresh from
// the pool, not one that holds such records.
BlockNode* BlockNode_Construct(BlockNode* node) {
    node->NeighborElems.clear();
    std::fill_n(node->NodeVec5, 3, 0.0);
    Node_Average_Slot_Clear_Fresh(node->AverageSlot);
    node->IfRigid() = 0;
    node->PoreData = nullptr;
    node->HeatData = nullptr;
    node->Prev = nullptr;
    node->Next = nullptr;
    return node;
}

// Leaves t's own links, NeighborElems, IfRigid, NodeVec5, PoreData and HeatData as they are,
// though the neighbour count is copied.
void BlockNode_Copy_State(const BlockNode* s, BlockNode* t) {
    t->Id = s->Id;
    t->Mass() = s->Mass();
    t->VMass() = s->VMass();
    t->LocalDamp() = s->LocalDamp();
    t->PoreP() = s->PoreP();
    t->NodeVolume = s->NodeVolume;
    t->Temp0 = s->Temp0;
    t->NeighborElemCount() = s->NeighborElemCount();
    for (int j = 0; j < 3; ++j) {
        t->Coord0[j] = s->Coord0[j];
        t->Coord()[j] = s->Coord()[j];
        t->Displace()[j] = s->Displace()[j];
        t->DeltDisp()[j] = s->DeltDisp()[j];
        t->Velocity()[j] = s->Velocity()[j];
        t->Acceleration()[j] = s->Acceleration()[j];
        t->InternalForce()[j] = s->InternalForce()[j];
        t->InternalForceShow()[j] = s->InternalForceShow()[j];
        t->UnbalancedForce()[j] = s->UnbalancedForce()[j];
        t->IfApplyForce()[j] = s->IfApplyForce()[j];
        t->AppliedForce()[j] = s->AppliedForce()[j];
        t->GravityForce()[j] = s->GravityForce()[j];
        t->IfFixVel()[j] = s->IfFixVel()[j];
        t->FixedVel()[j] = s->FixedVel()[j];
    }
    Settle_Nodal_Averages();
    // One held slot is enough to go on: if only t has an entry, its old averages must still be
    // overwritten.
    const bool held = s->AverageSlot < nodal_averages_detail::Store_Size ||
                      t->AverageSlot < nodal_averages_detail::Store_Size;
    if (!held) return;  // no store yet: both read zeros
    // Must come before the source is looked up, since growing the store for t could leave an
    // earlier reference to s's entry dangling.
    NodeAverages& to = Node_Averages_For_Store(t);
    const NodeAverages& source = Node_Averages(s);  // the store may have grown
    std::copy_n(source.Strain, 6, to.Strain);
    std::copy_n(source.Stress, 6, to.Stress);
    std::copy_n(source.PlasticStrain, 6, to.PlasticStrain);
    std::copy_n(source.UserDefNodeValue, 12, to.UserDefNodeValue);
}

void Node_List_Append(BlockNode* node) {
    Record_List_Append(Node_List, node);
}

void Node_List_Unlink(BlockNode* node) {
    Record_List_Unlink(Node_List, node);
    node->Prev = node->Next = nullptr;
}

// Returns nodes to the undeformed, unloaded state at Coord0. Id, NodeVolume, NeighborElems and
// UserDefNodeValue are kept.
void Init_All_Node_State() {
    // Settled first, so that no pending formation can later write over the zeros set below.
    Settle_Nodal_Averages();
    const bool averagesHeld = nodal_averages_detail::Store_Size > 0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        n->Mass() = n->VMass() = n->PoreP() = n->Temp0 = 0.0;
        n->LocalDamp() = 0.8;
        for (int j = 0; j < 3; ++j) {
            n->Coord()[j] = n->Coord0[j];
            n->Displace()[j] = n->DeltDisp()[j] = n->Velocity()[j] = n->Acceleration()[j] = 0.0;
            n->InternalForce()[j] = n->InternalForceShow()[j] = n->UnbalancedForce()[j] = n->NodeVec5[j] =
                0.0;
            n->AppliedForce()[j] = n->GravityForce()[j] = n->FixedVel()[j] = 0.0;
            n->IfApplyForce()[j] = n->IfFixVel()[j] = 0;
        }
        // A node without an entry is skipped, so the store does not grow just to hold zeros.
        if (averagesHeld && n->AverageSlot < nodal_averages_detail::Store_Size) {
            NodeAverages& a = Node_Averages_For_Store(n);
            for (int k = 0; k < 6; ++k) a.Strain[k] = a.Stress[k] = a.PlasticStrain[k] = 0.0;
        }
        Fit_Node_Record(n->PoreData, Config_PoreSeepage == 1);
        Fit_Node_Record(n->HeatData, Config_Heat == 1);
    }
}

void Free_All_Nodes() {
    // From the records as they are, for the records that stay (made but never linked); when the
    // list holds every record, the averages go with the nodes unread and are not formed.
    std::size_t listed = 0;
    // With 10 nodes listed and 12 average slots live, two unlinked nodes survive, so the averages
    // are settled for them.
    for (const BlockNode* n = Node_List.first; n; n = n->Next) ++listed;
    if (listed < Node_Average_Slots_Live())
        Settle_Nodal_Averages();
    else
        Drop_Pending_Nodal_Averages();
    for (BlockNode* n = Node_List.first; n;) {
        // Read before the delete, which ends the record holding the link.
        BlockNode* next = n->Next;
        BlockNode_Delete(n);
        n = next;
    }
    Node_List = {};
    Node_Vector.clear();
    Total_Node_Num = 0;
    ++Block_Arrays_Generation;
    // Records made but never linked stay valid; the chunks go only when nothing is left.
    if (Node_Pool().LiveCount() == 0) Node_Pool().DestroyAll();
}

void Free_All_Elements() {
    // Has to precede the loop, because pending averages are formed from the element records about
    // to be freed.
    Settle_Nodal_Averages();  // the nodes keep the averages of these elements
    for (BlockElement* e = Elem_List.first; e;) {
        BlockElement* next = e->Next;
        BlockElement_Delete(e);
        e = next;
    }
    Elem_List = {};
    Elem_Id_Vector.clear();
    Elem_Vector.clear();
    Total_Block_Num = 0;
    ++Block_Arrays_Generation;
    // An element made but never linked is still live and keeps the whole pool in place.
    if (Element_Pool().LiveCount() == 0) Element_Pool().DestroyAll();
}

void Free_All_Elements_And_Nodes() {
    // Dropping here first leaves the settling inside Free_All_Elements nothing to form.
    Drop_Pending_Nodal_Averages();  // nothing is left to show them
    Free_All_Elements();
    Free_All_Nodes();
}

// Unlike the Free_All functions, this destroys the pools whatever is live, so pointers to unlinked
// records die too. The lists dangle until they are reset below, so nothing may walk them in
// between.
void Blocks_Reset_To_Load() {
    Drop_Pending_Nodal_Averages();
    Element_Pool().DestroyAll();
    Node_Pool().DestroyAll();
    Elem_List = {};
    Node_List = {};
    Elem_Id_Vector.clear();
    Elem_Vector.clear();
    Node_Vector.clear();
    Total_Block_Num = 0;
    Total_Node_Num = 0;
    ++Block_Arrays_Generation;
}

namespace {

template <class Record>
BlockNode* Numbered_Node_With(int number, Record* BlockNode::*member) {
    // Numbers start at 1: with 5 nodes, 1 reads entry 0, while 0 and 6 are refused. The lower
    // bound is tested before the cast, which would turn a negative number into a huge one, and
    // both bounds before the entry is read. A node whose record is absent gets the same message
    // and null.
    if (number < 1 || static_cast<std::size_t>(number) > Node_Vector.size() ||
        !(Node_Vector[number - 1]->*member)) {
        Kernel_MessageBox(Kernel_Tr(
            "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!",
            "错误! 当前节点号超出了节点总数或小于1!  请检查!"));
        return nullptr;
    }
    return Node_Vector[number - 1];
}

}  // namespace

BlockNode* Node_With_Record(int number, NodePoreData* BlockNode::*member) {
    return Numbered_Node_With(number, member);
}

BlockNode* Node_With_Record(int number, NodeHeatData* BlockNode::*member) {
    return Numbered_Node_With(number, member);
}
