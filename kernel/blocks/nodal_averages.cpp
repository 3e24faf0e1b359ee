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
// kept between cycles and freed at the load reset.
struct NodeAdjacency {
    uint64_t key = 0;
    std::ptrdiff_t elemCount = 0, nodeCount = 0;
    bool built = false;
    bool usable = false;  // every node of every live element is in Node_Vector
    std::vector<int64_t> start;
    std::vector<int64_t> elems;
};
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
    adj.usable = true;
    std::unordered_map<const BlockNode*, int64_t> position;
    position.reserve(static_cast<std::size_t>(nodeCount));
    for (std::ptrdiff_t j = 0; j < nodeCount; ++j) position.emplace(nodes[j], j);
    std::vector<int64_t> nodeOf;
    adj.start.assign(static_cast<std::size_t>(nodeCount) + 1, 0);
    for (std::ptrdiff_t i = 0; i < elemCount && adj.usable; ++i) {
        const BlockElement* e = elems[i];
        if (e->IfUsed != 1) continue;
        for (int32_t a = 0; a < e->TotalVertex; ++a) {
            const auto it = position.find(e->Nodes[a]);
            if (it == position.end()) {
                adj.usable = false;
                break;
            }
            nodeOf.push_back(it->second);
            ++adj.start[static_cast<std::size_t>(it->second) + 1];
        }
    }
    if (!adj.usable) {
        adj.start.clear();
        adj.elems.clear();
        return;
    }
    for (std::size_t j = 0; j < static_cast<std::size_t>(nodeCount); ++j) adj.start[j + 1] += adj.start[j];
    adj.elems.assign(nodeOf.size(), 0);
    std::vector<int64_t> fill(adj.start.begin(), adj.start.end() - 1);
    std::size_t k = 0;
    for (std::ptrdiff_t i = 0; i < elemCount; ++i) {
        const BlockElement* e = elems[i];
        if (e->IfUsed != 1) continue;
        for (int32_t a = 0; a < e->TotalVertex; ++a)
            adj.elems[static_cast<std::size_t>(fill[static_cast<std::size_t>(nodeOf[k++])]++)] = i;
    }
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
                                    const uint8_t* shares, const int64_t* first, const int64_t* last) {
    Sum6 strain, stress, delt, plastic, user, modelState;
    if (n->NeighborElemCount() > 0) {
        const double share = 1.0 / static_cast<double>(n->NeighborElemCount());
        uint8_t given = 0;
        for (const int64_t* k = first; k != last; ++k) {
            const uint8_t what = shares[*k];
            if (what == Share_None) continue;
            given |= what;
            const BlockElement* e = elems[*k];
            strain.Add(e->Strain, share);
            stress.Add(e->Stress, share);
            delt.Add(e->DeltStrain, share);
        }
        if (given & (Share_Plastic | Share_User | Share_ModelState))
            for (const int64_t* k = first; k != last; ++k) {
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
    Adjacency = NodeAdjacency{};
    Share_Buffer = std::vector<uint8_t>{};
    nodal_averages_detail::Pending = false;
    Eager_For_Test = false;
}

// A formation starts: the store holds every slot, nothing is pending any more.
void Begin_Formation() {
    if (Slots().next > nodal_averages_detail::Store_Size) nodal_averages_detail::Grow_For(Slots().next - 1);
    nodal_averages_detail::Pending = false;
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
inline void Prefetch_Gather_Elements(const BlockElement* const* elems, const int64_t* first,
                                     const int64_t* last) {
    for (const int64_t* k = first; k != last; ++k) {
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
    if (!Adjacency.usable) return false;
    const int64_t* start = Adjacency.start.data();
    const int64_t* adjacent = Adjacency.elems.data();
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

void Renew_Nodal_Strain_Stress() {
    Begin_Formation();
    const BlockElement* const* elems = Elem_Vector.data();
    const std::ptrdiff_t elemCount = static_cast<std::ptrdiff_t>(Elem_Vector.size());
    if (elemCount > Nodal_Average_Parallel_Min) {
        uint8_t* shares = Nodal_Share_Buffer(elemCount);
        uint64_t keySum = 0;
#pragma omp parallel for schedule(static) reduction(+ : keySum) num_threads(kelmor::Team_Size(static_cast<long>(elemCount), kelmor::Team_Medium_Items))
        for (std::ptrdiff_t i = 0; i < elemCount; ++i) {
            keySum += Element_Key(i, elems[i]);
            shares[i] = Element_Share(elems[i]);
        }
        if (Gather_All_Nodes(keySum, shares)) return;
    }
    Form_By_Elements();
}

void Settle_Nodal_Averages() {
    if (nodal_averages_detail::Pending) Renew_Nodal_Strain_Stress();
}

void Mark_Nodal_Averages_Pending() {
    if (Eager_For_Test)
        Renew_Nodal_Strain_Stress();
    else
        nodal_averages_detail::Pending = true;
}

void Drop_Pending_Nodal_Averages() {
    nodal_averages_detail::Pending = false;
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
