#include "kernel/setup/ansys_list_mesh.h"

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/output/output_files.h"
#include "kernel/output/result_stream.h"

namespace {

bool Exported(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0;
}

// The eight node slots of an element: each shape in the degenerate form that reads back as
// the same element (planar shapes pad with 0, solids repeat their last node). False for a
// type the list cannot hold.
bool Slots(const BlockElement* e, int32_t out[8]) {
    const int32_t* id = e->NodeIds;
    static constexpr int kForm[9][8] = {
        {},
        {},
        {},
        {0, 1, 2, 2, -1, -1, -1, -1},  // triangle
        {0, 1, 2, 3, -1, -1, -1, -1},  // quadrilateral
        {0, 1, 2, 3, 3, 3, 3, 3},      // tetrahedron
        {0, 1, 2, 3, 4, 4, 4, 4},      // pyramid
        {0, 1, 2, 3, 4, 5, 5, 5},      // wedge
        {0, 1, 2, 3, 4, 5, 6, 7},      // hexahedron
    };
    if (e->ElemType < 3 || e->ElemType > 8) return false;
    for (int k = 0; k < 8; ++k) {
        const int slot = kForm[e->ElemType][k];
        out[k] = slot < 0 ? 0 : id[slot];
    }
    return true;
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
    int32_t slots[8];
    for (const BlockNode* n = Node_List.first; n; n = n->Next) nodes += n->NeighborElemCount != 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) elements += Exported(e) && Slots(e, slots);
    Out(f, "%d\t%d\n", nodes, elements);
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->NeighborElemCount != 0)
            Out(f, "%d\t%15.10e\t%15.10e\t%15.10e\n", n->Id, n->Coord[0], n->Coord[1], n->Coord[2]);
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (Exported(e) && Slots(e, slots))
            Out(f, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", e->Id, slots[0], slots[1], slots[2], slots[3],
                slots[4], slots[5], slots[6], slots[7], e->Group);
    return out.Close();
}
