#include "kernel/blocks/element_node_sums.h"

#include <atomic>
#include <cstddef>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/core/mix64.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/state.h"

namespace {

std::vector<double> Slot_Forces;
std::vector<uint8_t> Slot_Given_Flags;
kelmor::Node_Gather Element_Gather;
// The largest node count of an element made since no element record was left.
std::atomic<int32_t> Slot_Vertex_Count{0};

void Reset_Element_Node_Sums_To_Load() {
    Slot_Forces = std::vector<double>{};
    Slot_Given_Flags = std::vector<uint8_t>{};
    Element_Gather.Clear();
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
    const uint64_t key = elementKeySum + Mix64(static_cast<uint64_t>(count) ^ 0x45f3a1c2d7b9e601ull);
    if (!Element_Gather.Built(key)) {
        Element_Gather.Begin_Build();
        for (long i = 0; i < count; ++i) {
            const BlockElement* e = elems[i];
            if (e->IfUsed != 1) continue;
            for (int32_t a = 0; a < e->TotalVertex; ++a) Element_Gather.Add(e->Nodes[a], i, a);
        }
        Element_Gather.End_Build(key);
    }
    const uint8_t* given = slots.Given;
    const double* forces = slots.Forces;
    const long stride = slots.Stride;
    Element_Gather.Gather(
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
