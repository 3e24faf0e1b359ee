/*
 * Manages the storage of block elements, from creation in a pool to the release of everything they
 * own. An element has a slot in a chunked material store, one aligned memory block for its
 * sub-cells, nodes and faces, and side records that are allocated when first needed. Setting the
 * type sizes and fills the aligned block, so it has to come before any use of the arrays;
 * initialising by type also numbers the element and enters it in the global list and id table.
 * Freeing relies on the counts the arrays were made with, so old arrays go before new counts are
 * stored. Face records may be formed by several threads at once, which is why their pointers are
 * published atomically.
 */
#include "kernel/blocks/block_element.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "kernel/blocks/block_node.h"
#include "kernel/blocks/block_pools.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/element_node_sums.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/record_links.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"

namespace {

// Rounds n up to a multiple of a: 65 with 64 gives 128, while 64 stays 64.
constexpr std::size_t Align_Up(std::size_t n, std::size_t a) {
    return (n + a - 1) / a * a;
}

// Must run while TotalSubCell and TotalFace still hold the counts of the existing arrays. The side
// arrays go first because they can be released whether or not the block exists.
void Free_Arrays(BlockElement* elem) {
    Clear_SubCell_States(elem);
    Clear_SubCell_Stiff_Matrices(elem);
    Free_Elem_Renewal(elem);
    if (!elem->SubCells) return;  // the array block starts with the sub-cells
    // The objects were built by placement new, so their destructors are called by hand before the
    // raw block is released.
    for (int32_t i = 0; i < elem->TotalSubCell; ++i) elem->SubCells[i].~ElemSubCell();
    for (int32_t i = 0; i < elem->TotalSubCell; ++i) elem->SubCellGeoms[i].~SubCellGeom();
    // The flag marks the face records as parts of one array. Face 0 points to its start, so the
    // array is deleted once through that face, before the faces themselves are destroyed.
    if (elem->TotalFace > 0 && (elem->Faces[0].RefGeom & Face_Cold_Shared)) delete[] elem->Faces[0].ColdRec;
    for (int32_t i = 0; i < elem->TotalFace; ++i) elem->Faces[i].~ElemFace();
    ::operator delete (static_cast<void*>(elem->SubCells), std::align_val_t{64});
    // With SubCells null, a second call returns early, so a type change followed by destruction
    // does not free the block twice.
    elem->SubCells = nullptr;
    elem->SubCellGeoms = nullptr;
    elem->SubCellGeomBits = 0;
    elem->Faces = nullptr;
    elem->NodeWeight = nullptr;
    elem->Nodes = nullptr;
    elem->NodeIds = nullptr;
}

// The cold material store. Made on first use and never freed, so that records destroyed at exit
// (their pools are static) still find it.
struct MaterialStore {
    std::vector<std::unique_ptr<ElemMaterialCold[]>> chunks;
    std::vector<ElemMaterialCold*> table;  // chunks[c].get()
    // Slots given back, reused last in, first out.
    std::vector<uint32_t> free;
    // The lowest slot never handed out since the store last started afresh.
    uint32_t next = 0;
    std::size_t live = 0;
};
MaterialStore& Material_Store() {
    static MaterialStore* store = new MaterialStore();
    return *store;
}

}  // namespace

// The start of the store's chunk table, kept outside it for direct lookup. It is set again
// whenever the table grows and is null when the store is empty.
ElemMaterialCold* const* elem_material_detail::Chunks = nullptr;

uint32_t Elem_Material_Slot_Take() {
    using namespace elem_material_detail;
    MaterialStore& t = Material_Store();
    uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        // True when next is the first slot past the last chunk. With chunks of 1024 slots, next =
        // 1024 and one chunk gives 1 == 1, so a second is added.
        if ((t.next >> Chunk_Bits) == t.chunks.size()) {
            // Room for every slot on the free list, so that giving one back never allocates.
            const std::size_t slots = (t.chunks.size() + 1) << Chunk_Bits;
            if (t.free.capacity() < slots) t.free.reserve(std::max(slots, 2 * t.free.capacity()));
            // Reserving first means the later push_back cannot fail and leave the table shorter
            // than the chunk list.
            t.table.reserve(t.chunks.size() + 1);
            t.chunks.push_back(std::make_unique<ElemMaterialCold[]>(std::size_t{1} << Chunk_Bits));
            t.table.push_back(t.chunks.back().get());
            // The table may have moved while growing. The chunks themselves do not move, so
            // references to cold material stay valid.
            Chunks = t.table.data();
        }
        slot = t.next++;
    }
    ++t.live;
    // A reused slot still holds its last owner's values.
    Elem_Material_Cold(slot) = ElemMaterialCold{};
    return slot;
}

void Elem_Material_Slot_Give(uint32_t slot) {
    MaterialStore& t = Material_Store();
    // Live slots are counted, not those on the free list, so the store is dropped exactly when the
    // last owner gives its slot back.
    if (--t.live == 0) {
        // No element is left: the store starts afresh, and the force slots forget the types.
        t = MaterialStore{};
        Forget_Element_Vertex_Counts();
        elem_material_detail::Chunks = nullptr;
        return;
    }
    t.free.push_back(slot);  // within the capacity kept
}

std::size_t Elem_Material_Slots_Live() {
    return Material_Store().live;
}

const double SubCell_Zero_States[SubCell_State_Doubles] = {};
const ElemCold Elem_Cold_Defaults{};
const FaceCold Face_Cold_Defaults{};

// Leaves each face with a record it can write to. The shared array is used only if no face has a
// record yet: Free_Arrays looks at face 0 alone to decide for the whole element, so shared and
// single records must not be mixed.
void Elem_Form_Face_Records(BlockElement* elem) {
    const int32_t n = elem->TotalFace;
    bool none = true;
    for (int32_t f = 0; f < n && none; ++f) none = !elem->Faces[f].Has_Cold();
    if (!none) {
        for (int32_t f = 0; f < n; ++f) elem->Faces[f].Mut();
        return;
    }
    if (n == 0) return;
    auto* block = new FaceCold[static_cast<std::size_t>(n)];
    for (int32_t f = 0; f < n; ++f) {
        ElemFace& face = elem->Faces[f];
        // Has to come before the flag is set, since the flag makes RefGeom non-zero even for a
        // face with no formed values, which should keep the defaults.
        if (face.RefGeom) Face_Formed_Values(face, block[f]);
        face.RefGeom |= Face_Cold_Shared;
        // The release store comes last, so a thread that acquires the pointer sees the filled
        // record.
        __atomic_store_n(&face.ColdRec, &block[f], __ATOMIC_RELEASE);
    }
}

// Forms the record of a const face on demand. Threads may race here: each fills its own copy, the
// compare-exchange lets one in, and a loser deletes its copy and returns the winner's, which the
// failed exchange has left in expected.
const FaceCold& Face_Form_Cold(const ElemFace& face) {
    auto* fresh = new FaceCold();
    if (face.RefGeom) Face_Formed_Values(face, *fresh);
    FaceCold* expected = nullptr;
    FaceCold** slot = &const_cast<ElemFace&>(face).ColdRec;
    if (__atomic_compare_exchange_n(slot, &expected, fresh, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return *fresh;
    delete fresh;
    return *expected;
}

// Gives the values without attaching a record to the face. The result may refer to scratch, so
// scratch must outlive its use.
const FaceCold& Face_Cold_Values(const ElemFace& face, FaceCold& scratch) {
    if (face.Has_Cold() || !face.RefGeom) return face.Cold();
    scratch = FaceCold{};
    Face_Formed_Values(face, scratch);
    return scratch;
}

// The reference holds until Clear_Elem_Cold deletes the record.
ElemCold& Ensure_Elem_Cold(BlockElement* elem) {
    if (!elem->Cold) elem->Cold = new ElemCold();
    return *elem->Cold;
}

void Clear_Elem_Cold(BlockElement* elem) {
    delete elem->Cold;
    elem->Cold = nullptr;
}

// One zeroed run of SubCell_State_Doubles for each sub-cell, in a single array. TotalSubCell must
// already be set.
double* Ensure_SubCell_States(BlockElement* elem) {
    if (!elem->SubCellStates)
        elem->SubCellStates =
            new double[static_cast<std::size_t>(elem->TotalSubCell) * SubCell_State_Doubles]();
    return elem->SubCellStates;
}

void Clear_SubCell_States(BlockElement* elem) {
    delete[] elem->SubCellStates;
    elem->SubCellStates = nullptr;
}

// Takes ownership of matrix, which must come from new[] because it is released with delete[]. Null
// drops the matrix of sub-cell s, and does not create the table if there is none.
void Set_SubCell_Stiff_Matrix(BlockElement* elem, int32_t s, double* matrix) {
    if (!elem->StiffMatrices) {
        if (!matrix) return;
        // The entries start as null, so deleting the old entry below does nothing the first time.
        elem->StiffMatrices = new double*[static_cast<std::size_t>(elem->TotalSubCell)]();
    }
    delete[] elem->StiffMatrices[s];
    elem->StiffMatrices[s] = matrix;
}

void Clear_SubCell_Stiff_Matrices(BlockElement* elem) {
    if (!elem->StiffMatrices) return;
    for (int32_t i = 0; i < elem->TotalSubCell; ++i) delete[] elem->StiffMatrices[i];
    delete[] elem->StiffMatrices;
    elem->StiffMatrices = nullptr;
}

// The material slot goes last: giving back the final live slot frees the whole store, after which
// MatCold() has nothing to refer to.
BlockElement::~BlockElement() {
    Free_Arrays(this);
    Clear_Elem_Cold(this);
    Elem_Material_Slot_Give(MatSlot);
}

BlockElement* BlockElement_New() {
    return BlockElement_Construct(Element_Pool().Create());
}

void BlockElement_Delete(BlockElement* elem) {
    Element_Pool().Destroy(elem);
}

// Puts the material and working numbers back to their starting values in place. The type, the
// arrays, the stresses and the list links are not touched.
BlockElement* BlockElement_Construct(BlockElement* elem) {
    // The transverse-isotropy and creep numbers and the split count stay as they are.
    if (elem->Cold) {
        // Copying over a default record resets every other cold field while the allocation is
        // kept.
        ElemCold kept;
        kept.TransIsoMatNo = elem->Cold->TransIsoMatNo;
        kept.CreepMatNo = elem->Cold->CreepMatNo;
        kept.SplitCount = elem->Cold->SplitCount;
        *elem->Cold = kept;
    }
    elem->Young = elem->Poisson = elem->Density = elem->Cohesion = 0.0;
    elem->FrictionAngle = elem->DilationAngle = elem->Tension = elem->Bulk = elem->Shear = 0.0;
    elem->MatCold() = ElemMaterialCold{};
    elem->RayleighDampK = elem->RayleighDampM = 0.0;
    elem->ForceFactor = 1.0;
    for (int k = 0; k < 6; ++k) {
        elem->UserDefElemValue[k] = 0.0;
        elem->ModelStateMean[k] = 0.0;
        elem->DeltStrain[k] = 0.0;
    }
    elem->Volume = 0.0;
    elem->Volume0 = 0.0;
    return elem;
}

// An unknown type code returns false before anything is freed, so the element keeps its old
// arrays. A known one discards them with all their contents, even if the type is the same.
bool BlockElement_Set_Type_Counts(BlockElement* elem, int32_t typeCode) {
    const ElementTypeInfo* info = Element_Type_Info(typeCode);
    if (!info) return false;
    Free_Arrays(elem);
    elem->ElemType = typeCode;
    elem->TotalVertex = info->TotalVertex;
    elem->TotalFace = info->TotalFace;
    elem->TotalSubCell = info->TotalSubCell;
    elem->SubCellSets = info->SubCellSets;
    // Remembered until the material store empties, when Elem_Material_Slot_Give has the counts
    // forgotten.
    Note_Element_Vertex_Count(info->TotalVertex);

    // One block, at SubCells: sub-cells, their geometry, node pointers, the owner, faces, node
    // weights, node ids. The node pointers start a cache line (the force pass prefetches them as
    // one line); the geometry, which the pass forms from coordinates, fills the sub-cells' last
    // line and the room before the node pointers.
    const std::size_t nv = static_cast<std::size_t>(info->TotalVertex);
    const std::size_t offGeoms = Align_Up(sizeof(ElemSubCell) * info->TotalSubCell, alignof(SubCellGeom));
    const std::size_t offNodes = Align_Up(offGeoms + sizeof(SubCellGeom) * info->TotalSubCell, 64);
    // With 8-byte pointers, 8 nodes fill exactly 64 bytes, so the owner then starts on the next
    // cache line.
    const std::size_t offOwner = Align_Up(offNodes + sizeof(BlockNode*) * nv, alignof(BlockElement*));
    const std::size_t offFaces = Align_Up(offOwner + sizeof(BlockElement*), alignof(ElemFace));
    const std::size_t offWeight = Align_Up(offFaces + sizeof(ElemFace) * info->TotalFace, alignof(double));
    const std::size_t offIds = Align_Up(offWeight + sizeof(double) * nv, alignof(int32_t));
    const std::size_t total = offIds + sizeof(int32_t) * nv;
    static_assert(alignof(ElemFace) <= 64 && alignof(ElemSubCell) <= 64 && alignof(SubCellGeom) <= 64);

    // The offsets are aligned relative to the block, so the block itself must start on 64 bytes.
    // Free_Arrays passes the same alignment to operator delete.
    auto* block = static_cast<unsigned char*>(::operator new (total, std::align_val_t{64}));
    elem->SubCells = reinterpret_cast<ElemSubCell*>(block);
    for (int32_t i = 0; i < info->TotalSubCell; ++i) ::new (&elem->SubCells[i]) ElemSubCell();
    elem->SubCellGeoms = reinterpret_cast<SubCellGeom*>(block + offGeoms);
    for (int32_t i = 0; i < info->TotalSubCell; ++i) ::new (&elem->SubCellGeoms[i]) SubCellGeom();
    elem->SubCellGeomBits = 0;
    *reinterpret_cast<BlockElement**>(block + offOwner) = elem;
    // Guarantees no padding between the owner pointer and face 0. Stepping back Index faces and
    // then one pointer leads from any face to its element.
    static_assert(sizeof(BlockElement*) % alignof(ElemFace) == 0);
    elem->Faces = reinterpret_cast<ElemFace*>(block + offFaces);
    for (int32_t i = 0; i < info->TotalFace; ++i) {
        ::new (&elem->Faces[i]) ElemFace();
        // Held in 8 bits, so a type can have at most 256 faces.
        elem->Faces[i].Index = static_cast<uint8_t>(i);
    }
    elem->NodeWeight = reinterpret_cast<double*>(block + offWeight);
    elem->Nodes = reinterpret_cast<BlockNode**>(block + offNodes);
    elem->NodeIds = reinterpret_cast<int32_t*>(block + offIds);
    for (std::size_t i = 0; i < nv; ++i) {
        elem->NodeWeight[i] = 0.0;
        // Null until the nodes are linked; the state dump refuses to restore an element still in
        // this condition.
        elem->Nodes[i] = nullptr;
        elem->NodeIds[i] = 0;
    }
    return true;
}

void Elem_List_Append(BlockElement* elem) {
    Record_List_Append(Elem_List, elem);
}

// An unknown type code leaves without using up an id or entering the element anywhere.
void BlockElement_Init_Type(BlockElement* elem, int32_t typeCode, const double point[3]) {
    if (!BlockElement_Set_Type_Counts(elem, typeCode)) return;
    elem->IfUsed = 1;
    elem->Id = ++Total_Block_Num;
    Elem_List_Append(elem);
    // Ids start from 1 when the total starts at 0, so entry 0 stays null. For the fifth element
    // the total becomes 5, the vector has 6 entries, and the element goes in entry 5.
    Elem_Id_Vector.resize(static_cast<std::size_t>(Total_Block_Num) + 1, nullptr);
    Elem_Id_Vector[static_cast<std::size_t>(elem->Id)] = elem;
    // Called last, when the element already has its id, arrays and place in the list.
    kelmor::Call_Hook<kelmor::Hook::BlockCellGrid_Add_Element>(elem, point);
}

// Writes -1.0 to the moduli and strengths, where BlockElement_Construct writes 0.0, and also
// resets the creep and transverse-isotropy numbers and the split count that Construct keeps.
// Elements not in use are passed over.
void Reset_All_Element_Material() {
    Settle_Nodal_Averages();  // element strains and stresses are cleared below
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        e->Young = e->Poisson = e->Density = e->Cohesion = -1.0;
        e->FrictionAngle = e->DilationAngle = e->Tension = e->Bulk = e->Shear = -1.0;
        e->MatCold().Tension0 = e->MatCold().Cohesion0 = e->MatCold().Bulk0 = e->MatCold().Shear0 = -1.0;
        // Damping has its own marker for a value not set.
        e->RayleighDampK = e->RayleighDampM = Rayleigh_Not_Set;
        e->MatCold().KCoeff[0] = e->MatCold().KCoeff[1] = e->MatCold().KCoeff[2] = 0.0;
        Set_Elem_Cold(e, &ElemCold::CreepMatNo, -1);
        Set_Elem_Cold(e, &ElemCold::TransIsoMatNo, -1);
        e->State = 0;
        e->FailIter = -1;
        Set_Elem_Cold(e, &ElemCold::SplitCount, 0);
        e->IfFaceBroken = e->IfRigid = e->IfQuietBound = 0;
        for (int k = 0; k < 6; ++k) e->Strain[k] = e->Stress[k] = e->PlasticStrain[k] = 0.0;
    }
}
