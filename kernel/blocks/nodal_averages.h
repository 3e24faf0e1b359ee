// Averages of element strains and stresses onto the nodes.
//
// The element force pass only marks the averages pending; they are formed from the element values
// of that moment when something first reads them (Node_Averages), at most once per pass. Code that
// changes element strains, stresses, plastic strains, user or model-state values, element use or
// model, node adjacency or the node and element vectors calls Settle_Nodal_Averages first, so that
// a later read sees the values of the end of the pass.
//
// Storage: one NodeAverages per node slot (BlockNode::AverageSlot) in a dense store, allocated when
// the averages are first formed or stored into; a reference into it holds until the store grows (a
// store into a node made since, or a forming after new nodes).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/blocks/block_node.h"

struct BlockElement;

struct NodeAverages {
    double Strain[6];
    double Stress[6];
    double DeltStrain[6];
    double PlasticStrain[6];
    double UserDefNodeValue[12];  // six user values, then the six model-state means
};
static_assert(sizeof(NodeAverages) == 288);

namespace nodal_averages_detail {
extern NodeAverages* Store;
extern std::size_t Store_Size;
extern bool Pending;
extern const NodeAverages Zero;
NodeAverages& Grow_For(uint32_t slot);
}  // namespace nodal_averages_detail

// Forms the averages now when they are pending. Engine thread, outside a team.
void Settle_Nodal_Averages();
inline bool Nodal_Averages_Pending() {
    return nodal_averages_detail::Pending;
}
// The averages of the end of the element pass are formed at the first read.
void Mark_Nodal_Averages_Pending();
// Forgets pending averages that nobody read: the element pass that calls it replaces them.
void Drop_Pending_Nodal_Averages();
// Number of times the averages were formed since the program started (for tests).
uint64_t Nodal_Average_Formations();

// A node's averages, formed first when pending (on the engine thread). A node without storage yet
// reads zeros. Passes that read them on a team call Settle_Nodal_Averages before their loop.
inline const NodeAverages& Node_Averages(const BlockNode* n);
// The same to store into: forms pending averages first, so that the stored value stays until the
// next formation. Engine thread.
NodeAverages& Node_Averages_For_Store(BlockNode* n);

// Reads of some nodes' averages without forming the store, for a reader that visits the nodes a
// block at a time: Prepare_Node_Average_Reads (engine thread, outside a team) readies them, and
// until the element values next change any thread may call Read_Node_Averages, which gives the
// values that Node_Averages would give (the same bits): gathered from the node's elements while
// the averages are pending, else copied. Where no gather serves (few elements, nodes outside
// Node_Vector) the preparation forms the store.
void Prepare_Node_Average_Reads();
void Read_Node_Averages(const BlockNode* n, NodeAverages& out);

// Sets every node's Strain, Stress, PlasticStrain, DeltStrain and UserDefNodeValue to the sum
// over its live elements with a model of the element values divided by NeighborElemCount, now.
// Above Nodal_Average_Parallel_Min elements each node gathers its sum from its elements in
// element order on the workers; below it, the elements add into their nodes on one thread.
void Renew_Nodal_Strain_Stress();

// The same with the per-element inputs found by the caller: the sum over Elem_Vector of
// Nodal_Element_Key(position, element) and each element's Nodal_Element_Share, in storage from
// Nodal_Share_Buffer (kept between cycles). Any element change after those were found must go
// through Renew_Nodal_Strain_Stress instead.
uint8_t* Nodal_Share_Buffer(std::ptrdiff_t elemCount);
uint64_t Nodal_Element_Key(std::ptrdiff_t position, const BlockElement* elem);
uint8_t Nodal_Element_Share(const BlockElement* elem);
void Renew_Nodal_Strain_Stress_From(uint64_t elementKeySum, const uint8_t* shares);
inline constexpr long Nodal_Average_Parallel_Min = 512;

// A record made afresh from its pool: its strain increment and user values read zero.
void Node_Average_Slot_Clear_Fresh(uint32_t slot);
// Slots in use, and bytes held by the store (for tests and benchmarks).
std::size_t Node_Average_Slots_Live();
std::size_t Nodal_Average_Store_Bytes();

// On: the element pass forms the averages at once instead of marking them (the reference of the
// tests). Off by default.
void Nodal_Averages_Eager_For_Test(bool on);

inline const NodeAverages& Node_Averages(const BlockNode* n) {
    using namespace nodal_averages_detail;
    if (Pending) Settle_Nodal_Averages();
    return n->AverageSlot < Store_Size ? Store[n->AverageSlot] : Zero;
}
