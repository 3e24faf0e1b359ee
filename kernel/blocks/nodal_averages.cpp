#include "kernel/blocks/nodal_averages.h"

#include <omp.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/core/lanes.h"
#include "kernel/core/mix64.h"
#include "kernel/core/modules.h"
#include "kernel/core/prefetch.h"
#include "kernel/core/state.h"
#include "kernel/core/target_clones.h"
#include "kernel/core/team_parts.h"
#include "kernel/core/team_size.h"

namespace nodal_averages_detail {
NodeAverages* Store = nullptr;
std::size_t Store_Size = 0;
bool Pending = false;
const NodeAverages Zero{};
}  // namespace nodal_averages_detail

namespace {

using nodal_averages_detail::Store;

// Node slots: the next never taken, the given back (taken again last first), and the count in use.
struct SlotTable {
    uint32_t next = 0;
    std::size_t live = 0;
    std::vector<uint32_t> free;
};
// Never destroyed: node records held by other statics give their slots back at exit.
SlotTable& Slots() {
    static SlotTable* table = new SlotTable;
    return *table;
}
std::vector<NodeAverages>& Store_Vector() {
    static std::vector<NodeAverages>* store = new std::vector<NodeAverages>;
    return *store;
}

uint64_t Formations = 0;
bool Eager_For_Test = false;
// Prepare_Node_Average_Reads found the averages pending and the adjacency usable: reads gather
// from Share_Buffer and Adjacency until the next pass or formation.
bool Reads_Gather = false;

// target[k] += values[k] * scale for the six components.
inline void Add6(double* target, const double* values, double scale) {
#pragma GCC unroll 6
    for (int k = 0; k < 6; ++k) target[k] += values[k] * scale;
}

inline bool Any_Nonzero(const double* v) {
    return v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0 || v[3] != 0.0 || v[4] != 0.0 || v[5] != 0.0;
}

// What each element gives its nodes, found once per element before the nodes gather.
enum ElemShare : uint8_t {
    Share_None = 0,  // unused or without a model
    Share_Base = 1,  // strain, stress and strain increment
    Share_Plastic = 2,
    Share_User = 4,
    Share_ModelState = 8,
};

inline uint8_t Element_Share(const BlockElement* e) {
    if (e->IfUsed != 1 || e->Model == Model_None) return Share_None;
    uint8_t share = Share_Base;
    if (e->Model > Model_Linear && Any_Nonzero(e->PlasticStrain)) share |= Share_Plastic;
    if (Any_Nonzero(e->UserDefElemValue)) share |= Share_User;
    if (Any_Nonzero(e->ModelStateMean)) share |= Share_ModelState;
    return share;
}

// One element's share in its nodes, by its Element_Share. A group of six values that are all zero
// is skipped: adding a zero share leaves the node value as it is.
void Add_Element_To_Nodes(const BlockElement* e, uint8_t what) {
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const BlockNode* n = e->Nodes[i];
        if (n->NeighborElemCount() <= 0) continue;
        NodeAverages& a = Store[n->AverageSlot];
        const double share = 1.0 / static_cast<double>(n->NeighborElemCount());
        Add6(a.Strain, e->Strain, share);
        Add6(a.Stress, e->Stress, share);
        Add6(a.DeltStrain, e->DeltStrain, share);
        if (what & Share_Plastic) Add6(a.PlasticStrain, e->PlasticStrain, share);
        if (what & Share_User) Add6(a.UserDefNodeValue, e->UserDefElemValue, share);
        if (what & Share_ModelState) Add6(a.UserDefNodeValue + 6, e->ModelStateMean, share);
    }
}

// Elements of each node by position in Node_Vector, in Elem_Vector order, so that a team of
// threads can sum each node's averages without atomics and in the same order as one thread.
// Built when the key of the two vectors and the elements' node pointers changes; the memory is
// kept between cycles and freed at the load reset. 32-bit positions: a model with more element
// corners than they count is not usable (its averages are formed element by element).
struct NodeAdjacency {
    uint64_t key = 0;
    std::ptrdiff_t elemCount = 0, nodeCount = 0;
    bool built = false;
    bool usable = false;             // every node of every live element is in Node_Vector
    std::vector<uint32_t> start;     // node j's elements: elems[start[j] .. start[j + 1])
    std::vector<uint32_t> elems;     // positions in Elem_Vector
    std::vector<uint32_t> position;  // per average slot: the node's position, No_Position if none
};
constexpr uint32_t No_Position = UINT32_MAX;
NodeAdjacency Adjacency;
std::vector<uint8_t> Share_Buffer;  // ElemShare of each element of Elem_Vector, renewed every call

// Order-independent key of the node vector, the element vector and every live element's nodes:
// the mixed counts, plus one term per element (Element_Key) and one per node.
uint64_t Element_Key(std::ptrdiff_t position, const BlockElement* e) {
    uint64_t h = Mix64(static_cast<uint64_t>(position) ^ Mix64(reinterpret_cast<uintptr_t>(e)));
    if (e->IfUsed != 1) return h;
    // Each node pointer goes through one invertible multiply-and-shift step, the whole through Mix.
    for (int32_t a = 0; a < e->TotalVertex; ++a) {
        h = (h ^ reinterpret_cast<uintptr_t>(e->Nodes[a])) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    return Mix64(h);
}

uint64_t Topology_Key(uint64_t elementKeySum, std::ptrdiff_t elemCount, BlockNode* const* nodes,
                      std::ptrdiff_t nodeCount) {
    uint64_t key =
        (Mix64(static_cast<uint64_t>(elemCount)) ^ Mix64(~static_cast<uint64_t>(nodeCount))) + elementKeySum;
#pragma omp parallel for schedule(static) reduction(+ : key) num_threads(kelmor::Team_Size(static_cast<long>(nodeCount), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t j = 0; j < nodeCount; ++j)
        key += Mix64(Mix64(static_cast<uint64_t>(j) + 0x5bd1e995ull) ^ reinterpret_cast<uintptr_t>(nodes[j]));
    return key;
}

void Build_Adjacency(const BlockElement* const* elems, std::ptrdiff_t elemCount, BlockNode* const* nodes,
                     std::ptrdiff_t nodeCount) {
    NodeAdjacency& adj = Adjacency;
    adj.usable = false;
    adj.start.clear();
    adj.elems.clear();
    adj.position.clear();
    if (static_cast<uint64_t>(elemCount) >= No_Position || static_cast<uint64_t>(nodeCount) >= No_Position)
        return;
    // Each node's position by its slot; the first of a node listed twice, as a search would find.
    uint32_t slots = 0;
    for (std::ptrdiff_t j = 0; j < nodeCount; ++j) slots = std::max(slots, nodes[j]->AverageSlot + 1);
    adj.position.assign(slots, No_Position);
    for (std::ptrdiff_t j = 0; j < nodeCount; ++j) {
        uint32_t& at = adj.position[nodes[j]->AverageSlot];
        if (at == No_Position) at = static_cast<uint32_t>(j);
    }
    const auto positionOf = [&](const BlockNode* n) {
        if (!n || n->AverageSlot >= adj.position.size()) return No_Position;
        const uint32_t j = adj.position[n->AverageSlot];
        return j != No_Position && nodes[j] == n ? j : No_Position;
    };
    // Counts of each node's elements, shifted by one, then their running sums.
    adj.start.assign(static_cast<std::size_t>(nodeCount) + 1, 0);
    uint64_t corners = 0;
    for (std::ptrdiff_t i = 0; i < elemCount; ++i) {
        const BlockElement* e = elems[i];
        if (e->IfUsed != 1) continue;
        for (int32_t a = 0; a < e->TotalVertex; ++a) {
            const uint32_t j = positionOf(e->Nodes[a]);
            if (j == No_Position || ++corners >= No_Position) {
                adj.start.clear();
                adj.position.clear();
                return;
            }
            ++adj.start[static_cast<std::size_t>(j) + 1];
        }
    }
    for (std::size_t j = 0; j < static_cast<std::size_t>(nodeCount); ++j) adj.start[j + 1] += adj.start[j];
    // Each node's elements in element order: start[j] runs as node j's cursor, then moves back.
    adj.elems.assign(static_cast<std::size_t>(corners), 0);
    for (std::ptrdiff_t i = 0; i < elemCount; ++i) {
        const BlockElement* e = elems[i];
        if (e->IfUsed != 1) continue;
        for (int32_t a = 0; a < e->TotalVertex; ++a)
            adj.elems[adj.start[positionOf(e->Nodes[a])]++] = static_cast<uint32_t>(i);
    }
    for (std::size_t j = static_cast<std::size_t>(nodeCount); j > 0; --j) adj.start[j] = adj.start[j - 1];
    adj.start[0] = 0;
    adj.usable = true;
}

// The adjacency of the vectors as they are, built when their key changed. False when it is not
// usable (nothing may gather then).
bool Current_Adjacency(uint64_t elementKeySum) {
    BlockNode* const* nodes = Node_Vector.data();
    const std::ptrdiff_t nodeCount = static_cast<std::ptrdiff_t>(Node_Vector.size());
    const BlockElement* const* elems = Elem_Vector.data();
    const std::ptrdiff_t elemCount = static_cast<std::ptrdiff_t>(Elem_Vector.size());
    const uint64_t key = Topology_Key(elementKeySum, elemCount, nodes, nodeCount);
    if (!Adjacency.built || Adjacency.key != key || Adjacency.elemCount != elemCount ||
        Adjacency.nodeCount != nodeCount) {
        Build_Adjacency(elems, elemCount, nodes, nodeCount);
        Adjacency.key = key;
        Adjacency.elemCount = elemCount;
        Adjacency.nodeCount = nodeCount;
        Adjacency.built = true;
    }
    return Adjacency.usable;
}

// Six doubles in three registers of two lanes (the baseline instruction set has them).
struct Sum6 {
    Lanes2 v[3] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
    // sum[k] += values[k] * share, lane by lane.
    void Add(const double* values, double share) {
        for (int i = 0; i < 3; ++i) {
            Lanes2 x;
            std::memcpy(&x, values + 2 * i, sizeof x);
            v[i] += x * share;
        }
    }
    void Store(double* out) const { std::memcpy(out, v, sizeof v); }
};

inline void Store_If_Changed(double* target, const double* values, int count) {
    uint64_t diff = 0;
    for (int k = 0; k < count; ++k)
        diff |= std::bit_cast<uint64_t>(target[k]) ^ std::bit_cast<uint64_t>(values[k]);
    if (diff != 0) std::memcpy(target, values, sizeof(double) * static_cast<std::size_t>(count));
}

// One node's averages summed from its elements, written over the node's old values. The
// plastic, user and model-state groups take a second walk over the elements, only where some
// element gives them.
KELMOR_AVX2_CLONES void Gather_Node(const BlockNode* n, NodeAverages& out, const BlockElement* const* elems,
                                    const uint8_t* shares, const uint32_t* first, const uint32_t* last) {
    Sum6 strain, stress, delt, plastic, user, modelState;
    if (n->NeighborElemCount() > 0) {
        const double share = 1.0 / static_cast<double>(n->NeighborElemCount());
        uint8_t given = 0;
        for (const uint32_t* k = first; k != last; ++k) {
            const uint8_t what = shares[*k];
            if (what == Share_None) continue;
            given |= what;
            const BlockElement* e = elems[*k];
            strain.Add(e->Strain, share);
            stress.Add(e->Stress, share);
            delt.Add(e->DeltStrain, share);
        }
        if (given & (Share_Plastic | Share_User | Share_ModelState))
            for (const uint32_t* k = first; k != last; ++k) {
                const uint8_t what = shares[*k];
                const BlockElement* e = elems[*k];
                if (what & Share_Plastic) plastic.Add(e->PlasticStrain, share);
                if (what & Share_User) user.Add(e->UserDefElemValue, share);
                if (what & Share_ModelState) modelState.Add(e->ModelStateMean, share);
            }
    }
    strain.Store(out.Strain);
    stress.Store(out.Stress);
    delt.Store(out.DeltStrain);
    // The plastic and user groups stay the same for most nodes of most models: stores only where
    // a value changes leave those cache lines clean.
    double values[12];
    plastic.Store(values);
    Store_If_Changed(out.PlasticStrain, values, 6);
    user.Store(values);
    modelState.Store(values + 6);
    Store_If_Changed(out.UserDefNodeValue, values, 12);
}

void Reset_Nodal_Averages_To_Load() {
    Reads_Gather = false;
    Adjacency = NodeAdjacency{};
    Share_Buffer = std::vector<uint8_t>{};
    nodal_averages_detail::Pending = false;
    Eager_For_Test = false;
}

// A formation starts: the store holds every slot, nothing is pending any more.
void Begin_Formation() {
    if (Slots().next > nodal_averages_detail::Store_Size) nodal_averages_detail::Grow_For(Slots().next - 1);
    nodal_averages_detail::Pending = false;
    Reads_Gather = false;
    ++Formations;
}

// Few elements, or nodes outside Node_Vector: clear, then add each element into its nodes, on
// one thread so that each node's sum keeps element order. The nodes of the elements are cleared
// as well as those of Node_Vector, so that a node outside the vector does not add up cycle by cycle.
void Form_By_Elements() {
    BlockNode* const* nodes = Node_Vector.data();
    const std::ptrdiff_t nodeCount = static_cast<std::ptrdiff_t>(Node_Vector.size());
    const BlockElement* const* elems = Elem_Vector.data();
    const std::ptrdiff_t elemCount = static_cast<std::ptrdiff_t>(Elem_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodeCount), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t i = 0; i < nodeCount; ++i) Store[nodes[i]->AverageSlot] = NodeAverages{};
    for (std::ptrdiff_t idx = 0; idx < elemCount; ++idx) {
        const BlockElement* e = elems[idx];
        if (Element_Share(e) == Share_None) continue;
        for (int32_t a = 0; a < e->TotalVertex; ++a) Store[e->Nodes[a]->AverageSlot] = NodeAverages{};
    }
    for (std::ptrdiff_t idx = 0; idx < elemCount; ++idx) {
        const BlockElement* e = elems[idx];
        const uint8_t what = Element_Share(e);
        if (what != Share_None) Add_Element_To_Nodes(e, what);
    }
}

}  // namespace

namespace {

// Loads for the gather a few nodes ahead: the element tensors that the first walk reads, then
// the node's averages that it writes over. Distances in nodes.
constexpr std::ptrdiff_t Ahead_Elements = 4, Ahead_Averages = 2;

kelmor::Team_Parts Node_Parts;
constexpr long Node_Chunk = 128;

// The element tensors of the first walk, Strain to DeltStrain: 192 bytes, at most four lines.
inline void Prefetch_Gather_Elements(const BlockElement* const* elems, const uint32_t* first,
                                     const uint32_t* last) {
    for (const uint32_t* k = first; k != last; ++k) {
        const char* p = reinterpret_cast<const char*>(&elems[*k]->Strain[0]);
        Prefetch(p);
        Prefetch(p + 64);
        Prefetch(p + 128);
        Prefetch(p + 191);
    }
}

// The node's averages, Strain to UserDefNodeValue: five lines.
inline void Prefetch_Averages(const BlockNode* n) {
    const char* p = reinterpret_cast<const char*>(&Store[n->AverageSlot]);
    for (int l = 0; l < 5; ++l) Prefetch(p + 64 * l);
}

// Each node gathers its sums from its elements: no atomics on a team, and on one thread each
// node is written once instead of cleared and added into by every element. False when some
// element's node is not in Node_Vector (nothing is written then).
bool Gather_All_Nodes(uint64_t elementKeySum, const uint8_t* shares) {
    BlockNode* const* nodes = Node_Vector.data();
    const std::ptrdiff_t nodeCount = static_cast<std::ptrdiff_t>(Node_Vector.size());
    const BlockElement* const* elems = Elem_Vector.data();
    if (!Current_Adjacency(elementKeySum)) return false;
    const uint32_t* start = Adjacency.start.data();
    const uint32_t* adjacent = Adjacency.elems.data();
    const auto range = [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        for (std::ptrdiff_t j = begin; j < end; ++j) {
            if (const std::ptrdiff_t a = j + Ahead_Elements; a < nodeCount)
                Prefetch_Gather_Elements(elems, adjacent + start[a], adjacent + start[a + 1]);
            if (j + Ahead_Averages < nodeCount) Prefetch_Averages(nodes[j + Ahead_Averages]);
            const BlockNode* n = nodes[j];
            Gather_Node(n, Store[n->AverageSlot], elems, shares, adjacent + start[j],
                        adjacent + start[j + 1]);
        }
    };
    // Shared out as the element loop is: static parts, each thread's own first, in chunks.
    const uint64_t walk = Node_Parts.Begin_Walk(static_cast<std::size_t>(omp_get_max_threads()));
#pragma omp parallel num_threads(kelmor::Team_Size(static_cast <long>(nodeCount), kelmor::Team_Medium_Items))
    Node_Parts.Share(static_cast<long>(nodeCount), walk, Node_Chunk, range);
    return true;
}

}  // namespace

uint8_t* Nodal_Share_Buffer(std::ptrdiff_t elemCount) {
    Share_Buffer.resize(static_cast<std::size_t>(elemCount));
    return Share_Buffer.data();
}

uint64_t Nodal_Element_Key(std::ptrdiff_t position, const BlockElement* elem) {
    return Element_Key(position, elem);
}

uint8_t Nodal_Element_Share(const BlockElement* elem) {
    return Element_Share(elem);
}

void Renew_Nodal_Strain_Stress_From(uint64_t elementKeySum, const uint8_t* shares) {
    Begin_Formation();
    if (static_cast<std::ptrdiff_t>(Elem_Vector.size()) > Nodal_Average_Parallel_Min &&
        Gather_All_Nodes(elementKeySum, shares))
        return;
    Form_By_Elements();
}

namespace {

// Each element's share into Share_Buffer; returns the sum of the element keys.
uint64_t Find_Element_Shares() {
    const BlockElement* const* elems = Elem_Vector.data();
    const std::ptrdiff_t elemCount = static_cast<std::ptrdiff_t>(Elem_Vector.size());
    uint8_t* shares = Nodal_Share_Buffer(elemCount);
    uint64_t keySum = 0;
#pragma omp parallel for schedule(static) reduction(+ : keySum) num_threads(kelmor::Team_Size(static_cast<long>(elemCount), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t i = 0; i < elemCount; ++i) {
        keySum += Element_Key(i, elems[i]);
        shares[i] = Element_Share(elems[i]);
    }
    return keySum;
}

}  // namespace

void Renew_Nodal_Strain_Stress() {
    Begin_Formation();
    if (static_cast<std::ptrdiff_t>(Elem_Vector.size()) > Nodal_Average_Parallel_Min) {
        const uint64_t keySum = Find_Element_Shares();
        if (Gather_All_Nodes(keySum, Share_Buffer.data())) return;
    }
    Form_By_Elements();
}

void Prepare_Node_Average_Reads() {
    if (!nodal_averages_detail::Pending || Reads_Gather) return;
    if (static_cast<std::ptrdiff_t>(Elem_Vector.size()) > Nodal_Average_Parallel_Min &&
        Current_Adjacency(Find_Element_Shares())) {
        Reads_Gather = true;
        return;
    }
    Settle_Nodal_Averages();
}

void Read_Node_Averages(const BlockNode* n, NodeAverages& out) {
    using namespace nodal_averages_detail;
    if (!(Reads_Gather && Pending)) {
        out = Node_Averages(n);
        return;
    }
    const std::vector<uint32_t>& position = Adjacency.position;
    const uint32_t j = n->AverageSlot < position.size() ? position[n->AverageSlot] : No_Position;
    if (j == No_Position || Node_Vector[j] != n) {
        // A node that no formation writes keeps what it holds.
        out = n->AverageSlot < Store_Size ? Store[n->AverageSlot] : Zero;
        return;
    }
    out = NodeAverages{};
    const uint32_t* adjacent = Adjacency.elems.data();
    Gather_Node(n, out, Elem_Vector.data(), Share_Buffer.data(), adjacent + Adjacency.start[j],
                adjacent + Adjacency.start[j + 1]);
}

void Settle_Nodal_Averages() {
    if (nodal_averages_detail::Pending) Renew_Nodal_Strain_Stress();
}

void Mark_Nodal_Averages_Pending() {
    Reads_Gather = false;
    if (Eager_For_Test)
        Renew_Nodal_Strain_Stress();
    else
        nodal_averages_detail::Pending = true;
}

void Drop_Pending_Nodal_Averages() {
    nodal_averages_detail::Pending = false;
    Reads_Gather = false;
}

uint64_t Nodal_Average_Formations() {
    return Formations;
}

void Nodal_Averages_Eager_For_Test(bool on) {
    Eager_For_Test = on;
}

NodeAverages& Node_Averages_For_Store(BlockNode* n) {
    using namespace nodal_averages_detail;
    if (Pending) Settle_Nodal_Averages();
    return n->AverageSlot < Store_Size ? Store[n->AverageSlot] : Grow_For(n->AverageSlot);
}

NodeAverages& nodal_averages_detail::Grow_For(uint32_t slot) {
    std::vector<NodeAverages>& store = Store_Vector();
    const std::size_t size = std::max<std::size_t>(static_cast<std::size_t>(slot) + 1, Slots().next);
    if (store.size() < size) store.resize(size, NodeAverages{});
    Store = store.data();
    Store_Size = store.size();
    return Store[slot];
}

uint32_t Node_Average_Slot_Take() {
    SlotTable& t = Slots();
    if (!t.free.empty()) {
        ++t.live;
        const uint32_t slot = t.free.back();
        t.free.pop_back();
        return slot;
    }
    // Room for every slot on the free list, so that giving one back never allocates.
    const std::size_t slots = static_cast<std::size_t>(t.next) + 1;
    if (t.free.capacity() < slots) t.free.reserve(std::max(slots, 2 * t.free.capacity()));
    ++t.live;
    return t.next++;
}

void Node_Average_Slot_Give(uint32_t slot) {
    using namespace nodal_averages_detail;
    SlotTable& t = Slots();
    // Every path that frees a record while the averages are pending forms them first; were one
    // to miss it, the averages would not be formed over freed records.
    Pending = false;
    Reads_Gather = false;
    if (--t.live == 0) {
        // No node is left: the store and the slots start afresh.
        t = SlotTable{};
        Store_Vector() = std::vector<NodeAverages>{};
        Store = nullptr;
        Store_Size = 0;
        Pending = false;
        return;
    }
    if (slot < Store_Size) Store[slot] = NodeAverages{};
    t.free.push_back(slot);
}

void Node_Average_Slot_Clear_Fresh(uint32_t slot) {
    using namespace nodal_averages_detail;
    if (slot >= Store_Size) return;
    std::fill_n(Store[slot].DeltStrain, 6, 0.0);
    std::fill_n(Store[slot].UserDefNodeValue, 12, 0.0);
}

std::size_t Node_Average_Slots_Live() {
    return Slots().live;
}

std::size_t Nodal_Average_Store_Bytes() {
    return Store_Vector().capacity() * sizeof(NodeAverages);
}

KELMOR_MODULE(nodal_averages) {
    modules.AddLoadReset("nodal averages", &Reset_Nodal_Averages_To_Load);
}
