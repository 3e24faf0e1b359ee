// The block elements that host bar nodes: the search by the block cell grid, the interpolation
// weights of a node over its host's nodes, and the checked lookup of a stored host id.
#pragma once

#include <cstdint>

#include "kernel/bars/bar_records.h"
#include "kernel/blocks/block_element.h"

// The live element with that id, or null (an id beyond the model, a freed or switched-off slot).
BlockElement* Bar_Host_Element(int32_t id);

// Calls visit(element) for the elements of the block-grid cells around p, in cell and list
// order, until it returns true.
template <class Visit>
void Bar_For_Grid_Elements(const double p[3], Visit visit);

// The id of the first live element with a model that contains p, or that has a face within
// faceTol of p whose projection of p lies on the face; -1 when none.
int32_t Bar_Find_Host_Element(const double p[3], double faceTol);

// ElemRatio of a node from its host's faces (inverse face distances times face weights); a node
// without a live host gets nothing. Entries beyond the host's node count are 0 (clearBeyond) or
// kept.
void Bar_Host_Weights(BarNode& node, bool clearBeyond = true);

// A node whose stored host is stale (no live element under the id any more) loses it; the
// first such node of a call shows one message. Returns the count dropped.
int32_t Bar_Drop_Stale_Hosts();

#include "kernel/bars/bar_host_inl.h"
