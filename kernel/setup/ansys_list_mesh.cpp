/*
 * Writes the live mesh to a text file in two passes over the node and element lists: the first
 * counts the records for the header line, the second prints them. The same tests, Exported and
 * Slots among them, stand in both passes, so the header's counts agree with the lines that follow.
 * The writer is also reachable through a module hook.
 */
#include "kernel/setup/ansys_list_mesh.h"

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/output/output_files.h"
#include "kernel/output/result_stream.h"
#include "runtime/model/element_list_file.h"

namespace {

bool Exported(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0;
}

// The eight node slots of an element; a slot beyond its vertices numbers 0.
bool Slots(const BlockElement* e, int64_t out[8]) {
    return List_Slots(
        e, [e](int k) -> int64_t { return k < e->TotalVertex ? e->NodeIds[k] : 0; }, out);
}

}  // namespace

KELMOR_MODULE(ansys_list_mesh) {
    modules.SetHook<kelmor::Hook::Grid_To_AnsysZOZI>(&Grid_To_AnsysZOZI);
}

extern "C" int Grid_To_AnsysZOZI(const char* path) {
    OutputFile out(path ? path : "", "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    int32_t nodes = 0, elements = 0;
    int64_t slots[8];
    for (const BlockNode* n = Node_List.first; n; n = n->Next) nodes += n->NeighborElemCount() != 0;
    // Slots runs here only for its verdict, so a type without a list shape is not counted; the
    // numbers it fills in go unused.
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) elements += Exported(e) && Slots(e, slots);
    std::fputs(tovrix::ElementListHeader(nodes, elements).c_str(), f);
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->NeighborElemCount() != 0)
            std::fputs(tovrix::ElementListNode(n->Id, n->Coord()[0], n->Coord()[1], n->Coord()[2]).c_str(),
                       f);
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (Exported(e) && Slots(e, slots))
            std::fputs(tovrix::ElementListRow(e->Id, slots, e->Group).c_str(), f);
    return out.Close();
}
