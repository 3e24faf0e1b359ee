#include "kernel/blocks/element_node_sums.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/core/mix64.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/prefetch.h"
#include "kernel/core/state.h"
#include "kernel/core/team_parts.h"
#include "kernel/core/team_size.h"

namespace {

std::vector<double> Slot_Forces;
std::vector<uint8_t> Slot_Given_Flags;
// The gather's plan for the elements' key: Elem_Vector in one static part per thread; a node that
// the elements of one part alone use takes their slots in that part's walk, in element order (bit
// a of Private_Vertices[i] when element i's node a is such a node); a node that the elements of
// several parts use sums its slots through Shared_Gather (bit a of Border_Vertices[i]; in the
// element force pass its slot is the next of Border_Forces from Border_Start[i], in vertex order).
std::vector<uint8_t> Private_Vertices;
std::vector<uint8_t> Border_Vertices;
std::vector<uint32_t> Border_Start;
std::vector<double> Border_Forces;
kelmor::Node_Gather Shared_Gather;
uint64_t Plan_Key = 0;  // the element key and the part count it was built for
bool Plan_Built = false;
// The largest node count of an element made since no element record was left.
std::atomic<int32_t> Slot_Vertex_Count{0};

// A thread's chunk buffer in the element force pass: the chunks it took whose own-node forces it
// keeps (elements [From, To) from Forces + Offset), and a scratch area for when it cannot grow.
struct Chunk_Record {
    long From, To, Offset;
    int Pool;
};
struct alignas(64) Chunk_Pool {
    std::vector<double> Forces;
    std::vector<Chunk_Record> Chunks;
    std::vector<double> Scratch;
    long Used = 0;
    bool Failed = false;
};
std::vector<Chunk_Pool> Chunk_Pools;
long Chunk_Stride = 0;
std::vector<Chunk_Record> Chunk_Order;  // all pools' chunks by From, after the pass

void Reset_Element_Node_Sums_To_Load() {
    Slot_Forces = std::vector<double>{};
    Slot_Given_Flags = std::vector<uint8_t>{};
    Private_Vertices = std::vector<uint8_t>{};
    Border_Vertices = std::vector<uint8_t>{};
    Border_Start = std::vector<uint32_t>{};
    Border_Forces = std::vector<double>{};
    Chunk_Pools = std::vector<Chunk_Pool>{};
    Chunk_Order = std::vector<Chunk_Record>{};
    Shared_Gather.Clear();
    Plan_Built = false;
}

static_assert(Max_Elem_Vertex <= 8, "a byte of private vertices per element");

// Distances in elements of the gather's loads ahead.
constexpr long Ahead_Record = 12, Ahead_Pointers = 6, Ahead_Nodes = 3;

void Build_Plan(BlockElement* const* elems, long count, int parts, uint64_t key) {
    Plan_Built = false;
    // The part that uses each node, by its average slot (dense over the live nodes).
    constexpr int32_t Unused = -1, Several = -2;
    uint32_t slots = 0;
    for (long i = 0; i < count; ++i) {
        const BlockElement* e = elems[i];
        if (e->IfUsed != 1) continue;
        for (int32_t a = 0; a < e->TotalVertex; ++a)
            if (const BlockNode* n = e->Nodes[a]) slots = std::max(slots, n->AverageSlot + 1);
    }
    std::vector<int32_t> partOf(slots, Unused);
    for (int p = 0; p < parts; ++p) {
        long begin, end;
        kelmor::Static_Part(count, parts, p, &begin, &end);
        for (long i = begin; i < end; ++i) {
            const BlockElement* e = elems[i];
            if (e->IfUsed != 1) continue;
            for (int32_t a = 0; a < e->TotalVertex; ++a) {
                const BlockNode* n = e->Nodes[a];
                if (!n) continue;
                int32_t& q = partOf[n->AverageSlot];
                if (q == Unused)
                    q = p;
                else if (q != p)
                    q = Several;
            }
        }
    }
    Private_Vertices.assign(static_cast<std::size_t>(count), 0);
    Border_Vertices.assign(static_cast<std::size_t>(count), 0);
    Border_Start.resize(static_cast<std::size_t>(count));
    // Below 2^32 border vertices: a model of 2^29 elements would not fit in memory.
    uint32_t borderSlots = 0;
    Shared_Gather.Begin_Build();
    for (long i = 0; i < count; ++i) {
        Border_Start[static_cast<std::size_t>(i)] = borderSlots;
        const BlockElement* e = elems[i];
        if (e->IfUsed != 1) continue;
        uint8_t own = 0, border = 0;
        for (int32_t a = 0; a < e->TotalVertex; ++a) {
            BlockNode* n = e->Nodes[a];
            if (!n) continue;
            if (partOf[n->AverageSlot] == Several) {
                Shared_Gather.Add(n, i, a);
                border = static_cast<uint8_t>(border | (1u << a));
                ++borderSlots;
            } else {
                own = static_cast<uint8_t>(own | (1u << a));
            }
        }
        Private_Vertices[static_cast<std::size_t>(i)] = own;
        Border_Vertices[static_cast<std::size_t>(i)] = border;
    }
    if (Border_Forces.size() < 3 * static_cast<std::size_t>(borderSlots))
        Border_Forces.resize(3 * static_cast<std::size_t>(borderSlots));
    partOf = std::vector<int32_t>{};
    Shared_Gather.End_Build(key);
    Plan_Key = key;
    Plan_Built = true;
}

// part(p) for each of the gather's `parts` static parts, the parts shared out over a team when
// `items` pay for one (each part walks only its own nodes).
template <class Part>
void Run_Parts(int parts, long items, const Part& part) {
    if (parts > 1 && kelmor::Team_Pays(items, kelmor::Team_Light_Items)) {
#pragma omp parallel num_threads(kelmor::Team_Most())
        {
            long first, last;
            kelmor::Static_Part(parts, omp_get_num_threads(), omp_get_thread_num(), &first, &last);
            for (long p = first; p < last; ++p) part(static_cast<int>(p));
        }
    } else {
        for (int p = 0; p < parts; ++p) part(p);
    }
}

}  // namespace

void Note_Element_Vertex_Count(int32_t vertices) {
    int32_t seen = Slot_Vertex_Count.load(std::memory_order_relaxed);
    while (seen < vertices &&
           !Slot_Vertex_Count.compare_exchange_weak(seen, vertices, std::memory_order_relaxed)) {
    }
}

void Forget_Element_Vertex_Counts() {
    Slot_Vertex_Count.store(0, std::memory_order_relaxed);
}

static ElementForceSlots Element_Given_Slots(long count) {
    const std::size_t n = static_cast<std::size_t>(count);
    const long stride = 3 * static_cast<long>(Slot_Vertex_Count.load(std::memory_order_relaxed));
    if (Slot_Given_Flags.size() < n) Slot_Given_Flags.resize(n);
    return {nullptr, Slot_Given_Flags.data(), stride};
}

ElementForceSlots Element_Force_Slots(long count) {
    const std::size_t n = static_cast<std::size_t>(count);
    const long stride = 3 * static_cast<long>(Slot_Vertex_Count.load(std::memory_order_relaxed));
    const std::size_t doubles = n * static_cast<std::size_t>(stride);
    if (Slot_Given_Flags.size() < n) Slot_Given_Flags.resize(n);
    if (Slot_Forces.size() < doubles) Slot_Forces.resize(doubles);
    return {Slot_Forces.data(), Slot_Given_Flags.data(), stride};
}

namespace {

// The plan for Elem_Vector with the given key sum, on `parts` parts: made again when its key
// changed.
void Renew_Plan(uint64_t elementKeySum, int parts) {
    BlockElement* const* elems = Elem_Vector.data();
    const long count = static_cast<long>(Elem_Vector.size());
    const uint64_t key = elementKeySum + Mix64(static_cast<uint64_t>(count) ^ 0x45f3a1c2d7b9e601ull) +
                         Mix64(static_cast<uint64_t>(parts) ^ 0x9c1e5b7a3d2f4068ull);
    if (!Plan_Built || Plan_Key != key) Build_Plan(elems, count, parts, key);
}

// The sum over Elem_Vector of Nodal_Element_Key, on the workers.
uint64_t Element_Key_Sum() {
    BlockElement* const* elems = Elem_Vector.data();
    const long count = static_cast<long>(Elem_Vector.size());
    constexpr long Ahead = 8;
    uint64_t key = 0;
#pragma omp parallel for schedule(static) reduction(+ : key) num_threads(kelmor::Team_Size(count, kelmor::Team_Light_Items))
    for (long i = 0; i < count; ++i) {
        // The record, then its node pointers, a few elements ahead.
        if (i + 2 * Ahead < count) Prefetch(&elems[i + 2 * Ahead]->Nodes);
        if (i + Ahead < count) Prefetch(elems[i + Ahead]->Nodes);
        key += Nodal_Element_Key(i, elems[i]);
    }
    return key;
}

// The set bits of a vertex mask (below 256) without a call: the baseline instruction set has no
// population count, and the compiler's own is a library call.
inline unsigned Vertex_Bits(unsigned mask) {
    mask -= (mask >> 1) & 0x55u;
    mask = (mask & 0x33u) + ((mask >> 2) & 0x33u);
    return (mask + (mask >> 4)) & 0x0fu;
}

// The border slots of elements given in the pass into their nodes, each in element order.
void Gather_Border_Slots(const uint8_t* given) {
    const uint8_t* border = Border_Vertices.data();
    const uint32_t* start = Border_Start.data();
    const double* forces = Border_Forces.data();
    Shared_Gather.Gather(
        true, [given](const kelmor::Node_Gather::Entry& e) { return (given[e.Slot] & Slot_Given) != 0; },
        [border, start, forces](const kelmor::Node_Gather::Entry& e, double sum[3]) {
            const unsigned below = border[e.Slot] & ((1u << e.Part) - 1u);
            const double* f = forces + 3 * (static_cast<long>(start[e.Slot]) + Vertex_Bits(below));
            sum[0] += f[0];
            sum[1] += f[1];
            sum[2] += f[2];
        });
}

}  // namespace

TeamForceTargets Begin_Team_Element_Forces(long chunk) {
    const long count = static_cast<long>(Elem_Vector.size());
    const int parts = omp_get_max_threads();
    Renew_Plan(Element_Key_Sum(), parts);
    const ElementForceSlots slots = Element_Given_Slots(count);
    Chunk_Stride = slots.Stride;
    if (Chunk_Pools.size() < static_cast<std::size_t>(parts))
        Chunk_Pools.resize(static_cast<std::size_t>(parts));
    for (Chunk_Pool& pool : Chunk_Pools) {
        pool.Chunks.clear();
        pool.Used = 0;
        pool.Failed = false;
        const std::size_t scratch = static_cast<std::size_t>(chunk * Chunk_Stride);
        if (pool.Scratch.size() < scratch) pool.Scratch.resize(scratch);
    }
    TeamForceTargets t;
    t.Own = Private_Vertices.data();
    t.Border = Border_Vertices.data();
    t.BorderStart = Border_Start.data();
    t.BorderForces = Border_Forces.data();
    t.Given = slots.Given;
    t.Count = count;
    t.Parts = parts;
    t.Stride = Chunk_Stride;
    return t;
}

double* Team_Chunk_Forces(int thread, long from, long to) {
    Chunk_Pool& pool = Chunk_Pools[static_cast<std::size_t>(thread)];
    const long need = (to - from) * Chunk_Stride;
    if (pool.Failed) return pool.Scratch.data();
    try {
        if (static_cast<long>(pool.Forces.size()) < pool.Used + need)
            pool.Forces.resize(static_cast<std::size_t>(
                std::max(pool.Used + need, 2 * static_cast<long>(pool.Forces.size()))));
        pool.Chunks.push_back({from, to, pool.Used, thread});
    } catch (const std::bad_alloc&) {
        pool.Failed = true;
        return pool.Scratch.data();
    }
    double* out = pool.Forces.data() + pool.Used;
    pool.Used += need;
    return out;
}

void End_Team_Element_Forces(const TeamForceTargets& targets) {
    Chunk_Order.clear();
    for (const Chunk_Pool& pool : Chunk_Pools) {
        if (pool.Failed) throw std::bad_alloc();
        Chunk_Order.insert(Chunk_Order.end(), pool.Chunks.begin(), pool.Chunks.end());
    }
    std::sort(Chunk_Order.begin(), Chunk_Order.end(),
              [](const Chunk_Record& a, const Chunk_Record& b) { return a.From < b.From; });
    BlockElement* const* elems = Elem_Vector.data();
    const long count = targets.Count;
    const int parts = targets.Parts;
    const uint8_t* given = targets.Given;
    const uint8_t* own = targets.Own;
    const long stride = targets.Stride;
    const Chunk_Record* chunks = Chunk_Order.data();
    const long chunkCount = static_cast<long>(Chunk_Order.size());
    long kept = 0;  // elements in the chunk buffers
    for (long c = 0; c < chunkCount; ++c) kept += chunks[c].To - chunks[c].From;
    // The kept chunks of part p in element order, into the part's own nodes (no other part adds
    // to them); the part's elements before them added theirs in the pass.
    const auto part = [&](int p) {
        long begin, end;
        kelmor::Static_Part(count, parts, p, &begin, &end);
        const Chunk_Record* c =
            std::lower_bound(chunks, chunks + chunkCount, begin,
                             [](const Chunk_Record& r, long from) { return r.From < from; });
        for (; c != chunks + chunkCount && c->From < end; ++c) {
            const double* f = Chunk_Pools[static_cast<std::size_t>(c->Pool)].Forces.data() + c->Offset;
            for (long i = c->From; i < c->To; ++i, f += stride) {
                unsigned mask = own[i];
                if (mask == 0 || (given[i] & Slot_Given) == 0) continue;
                BlockNode* const* nodes = elems[i]->Nodes;
                for (; mask != 0; mask &= mask - 1) {
                    const int a = __builtin_ctz(mask);
                    double* t = nodes[a]->InternalForce();
                    t[0] += f[3 * a];
                    t[1] += f[3 * a + 1];
                    t[2] += f[3 * a + 2];
                }
            }
        }
    };
    if (chunkCount > 0) Run_Parts(parts, kept, part);
    Gather_Border_Slots(given);
}

void Gather_Element_Force_Slots(uint64_t elementKeySum, const ElementForceSlots& slots) {
    BlockElement* const* elems = Elem_Vector.data();
    const long count = static_cast<long>(Elem_Vector.size());
    const int parts = omp_get_max_threads();
    Renew_Plan(elementKeySum, parts);
    const uint8_t* given = slots.Given;
    const double* forces = slots.Forces;
    const long stride = slots.Stride;
    const uint8_t* own = Private_Vertices.data();
    // The nodes of one part, walked in element order: no other part adds to them.
    const auto part = [&](int p) {
        long begin, end;
        kelmor::Static_Part(count, parts, p, &begin, &end);
        for (long i = begin; i < end; ++i) {
            // The record's node pointers, then the nodes, loaded a few elements ahead.
            if (i + Ahead_Record < end) Prefetch(&elems[i + Ahead_Record]->Nodes);
            if (i + Ahead_Pointers < end) Prefetch(elems[i + Ahead_Pointers]->Nodes);
            if (i + Ahead_Nodes < end) {
                const BlockElement* e = elems[i + Ahead_Nodes];
                for (unsigned m = own[i + Ahead_Nodes]; m != 0; m &= m - 1)
                    Prefetch(&e->Nodes[__builtin_ctz(m)]->Motion());
            }
            unsigned mask = own[i];
            if (mask == 0 || (given[i] & Slot_Given) == 0) continue;
            BlockNode* const* nodes = elems[i]->Nodes;
            const double* f = forces + stride * i;
            for (; mask != 0; mask &= mask - 1) {
                const int a = __builtin_ctz(mask);
                double* t = nodes[a]->InternalForce();
                t[0] += f[3 * a];
                t[1] += f[3 * a + 1];
                t[2] += f[3 * a + 2];
            }
        }
    };
    Run_Parts(parts, count, part);
    Shared_Gather.Gather(
        true, [given](const kelmor::Node_Gather::Entry& e) { return (given[e.Slot] & Slot_Given) != 0; },
        [forces, stride](const kelmor::Node_Gather::Entry& e, double sum[3]) {
            const double* f = forces + stride * e.Slot + 3 * e.Part;
            sum[0] += f[0];
            sum[1] += f[1];
            sum[2] += f[2];
        });
}

KELMOR_MODULE(element_node_sums) {
    modules.AddLoadReset("element node sums", &Reset_Element_Node_Sums_To_Load);
}
