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

// The eight node slots of an element in the element list's degenerate form; false for a type
// the list cannot hold.
bool Slots(const BlockElement* e, int64_t out[8]) {
    static constexpr tovrix::ListShape kShape[9] = {
        tovrix::ListShape::None,     tovrix::ListShape::None,  tovrix::ListShape::None,
        tovrix::ListShape::Triangle, tovrix::ListShape::Quad,  tovrix::ListShape::Tet,
        tovrix::ListShape::Pyramid,  tovrix::ListShape::Wedge, tovrix::ListShape::Hex};
    if (e->ElemType < 3 || e->ElemType > 8) return false;
    int64_t ids[8] = {};
    for (int k = 0; k < e->TotalVertex && k < 8; ++k) ids[k] = e->NodeIds[k];
    return tovrix::ElementListSlots(kShape[e->ElemType], ids, out);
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
    for (const BlockNode* n = Node_List.first; n; n = n->Next) nodes += n->NeighborElemCount != 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) elements += Exported(e) && Slots(e, slots);
    std::fputs(tovrix::ElementListHeader(nodes, elements).c_str(), f);
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->NeighborElemCount != 0)
            std::fputs(tovrix::ElementListNode(n->Id, n->Coord[0], n->Coord[1], n->Coord[2]).c_str(), f);
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (Exported(e) && Slots(e, slots))
            std::fputs(tovrix::ElementListRow(e->Id, slots, e->Group).c_str(), f);
    return out.Close();
}
