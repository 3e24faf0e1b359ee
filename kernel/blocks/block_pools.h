// The stable pools behind element and node records (internal to the blocks module).
#pragma once

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/record_pool.h"

RecordPool<BlockElement, 512>& Element_Pool();
RecordPool<BlockNode, 1024>& Node_Pool();
// Motion records held by live node records (for tests).
std::size_t Node_Motion_Records_Live();
