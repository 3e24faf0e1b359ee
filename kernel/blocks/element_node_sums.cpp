#include "kernel/blocks/element_node_sums.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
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
// several parts use sums its slots through Shared_Gather.
std::vector<uint8_t> Private_Vertices;
kelmor::Node_Gather Shared_Gather;
uint64_t Plan_Key = 0;  // the element key and the part count it was built for
bool Plan_Built = false;
// The largest node count of an element made since no element record was left.
std::atomic<int32_t> Slot_Vertex_Count{0};

void Reset_Element_Node_Sums_To_Load() {
    Slot_Forces = std::vector<double>{};
    Slot_Given_Flags = std::vector<uint8_t>{};
    Private_Vertices = std::vector<uint8_t>{};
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
    Shared_Gather.Begin_Build();
    for (long i = 0; i < count; ++i) {
        const BlockElement* e = elems[i];
        if (e->IfUsed != 1) continue;
        uint8_t own = 0;
        for (int32_t a = 0; a < e->TotalVertex; ++a) {
            BlockNode* n = e->Nodes[a];
            if (!n) continue;
            if (partOf[n->AverageSlot] == Several)
                Shared_Gather.Add(n, i, a);
            else
                own = static_cast<uint8_t>(own | (1u << a));
        }
        Private_Vertices[static_cast<std::size_t>(i)] = own;
    }
    partOf = std::vector<int32_t>{};
    Shared_Gather.End_Build(key);
    Plan_Key = key;
    Plan_Built = true;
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

ElementForceSlots Element_Force_Slots(long count) {
    const std::size_t n = static_cast<std::size_t>(count);
    const long stride = 3 * static_cast<long>(Slot_Vertex_Count.load(std::memory_order_relaxed));
    const std::size_t doubles = n * static_cast<std::size_t>(stride);
    if (Slot_Given_Flags.size() < n) Slot_Given_Flags.resize(n);
    if (Slot_Forces.size() < doubles) Slot_Forces.resize(doubles);
    return {Slot_Forces.data(), Slot_Given_Flags.data(), stride};
}

void Gather_Element_Force_Slots(uint64_t elementKeySum, const ElementForceSlots& slots) {
    BlockElement* const* elems = Elem_Vector.data();
    const long count = static_cast<long>(Elem_Vector.size());
    const int parts = omp_get_max_threads();
    const uint64_t key = elementKeySum + Mix64(static_cast<uint64_t>(count) ^ 0x45f3a1c2d7b9e601ull) +
                         Mix64(static_cast<uint64_t>(parts) ^ 0x9c1e5b7a3d2f4068ull);
    if (!Plan_Built || Plan_Key != key) Build_Plan(elems, count, parts, key);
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
    if (parts > 1 && kelmor::Team_Pays(count, kelmor::Team_Light_Items)) {
#pragma omp parallel num_threads(kelmor::Team_Most())
        {
            long first, last;
            kelmor::Static_Part(parts, omp_get_num_threads(), omp_get_thread_num(), &first, &last);
            for (long p = first; p < last; ++p) part(static_cast<int>(p));
        }
    } else {
        for (int p = 0; p < parts; ++p) part(p);
    }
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
