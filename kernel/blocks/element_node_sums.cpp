#include "kernel/blocks/element_node_sums.h"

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

void Reset_Element_Node_Sums_To_Load() {
    Slot_Forces = std::vector<double>{};
    Slot_Given_Flags = std::vector<uint8_t>{};
    Element_Gather.Clear();
}

}  // namespace

ElementForceSlots Element_Force_Slots(long count) {
    const std::size_t n = static_cast<std::size_t>(count);
    if (Slot_Given_Flags.size() < n) {
        Slot_Forces.resize(n * static_cast<std::size_t>(Element_Slot_Doubles));
        Slot_Given_Flags.resize(n);
    }
    return {Slot_Forces.data(), Slot_Given_Flags.data()};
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
            for (int32_t a = 0; a < e->TotalVertex; ++a)
                Element_Gather.Add(e->Nodes[a], i * Max_Elem_Vertex + a, 0);
        }
        Element_Gather.End_Build(key);
    }
    const uint8_t* given = slots.Given;
    const double* forces = slots.Forces;
    Element_Gather.Gather(
        true,
        [given](const kelmor::Node_Gather::Entry& e) {
            return (given[e.Slot / Max_Elem_Vertex] & Slot_Given) != 0;
        },
        [forces](const kelmor::Node_Gather::Entry& e, double sum[3]) {
            const double* f = forces + 3 * e.Slot;
            sum[0] += f[0];
            sum[1] += f[1];
            sum[2] += f[2];
        });
}

KELMOR_MODULE(element_node_sums) {
    modules.AddLoadReset("element node sums", &Reset_Element_Node_Sums_To_Load);
}
