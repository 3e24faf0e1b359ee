// The stable pools behind element and node records (internal to the blocks module).
#pragma once

#include <cstddef>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/record_pool.h"

RecordPool<BlockElement, 512>& Element_Pool();
// Node records and their motion records, in chunks of Node_Chunk_Bytes aligned to their size
// (block_node.h) that are never moved or shrunk. Freed records are reused first. Not
// thread-safe: creation and deletion run on the engine thread.
class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() { DestroyAll(); }

    // A default-constructed record with a zeroed motion record. The free list always has room
    // for every slot, so that Destroy never allocates.
    BlockNode* Create();
    // Destroys a record made by this pool; its slot is reused by a later Create.
    void Destroy(BlockNode* node);
    // Destroys every live record, linked anywhere or not, and frees the chunks.
    void DestroyAll();
    std::size_t LiveCount() const { return live_; }

private:
    std::vector<char*> chunks_;
    std::vector<BlockNode*> free_;
    std::size_t used_ = Node_Chunk_Records;
    std::size_t live_ = 0;
};

NodePool& Node_Pool();
