// Element face values by name (read only).
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/core/state.h"
#include "kernel/core/value_names.h"
#include "kernel/solver/model_values.h"

using namespace values;

namespace {

// Ties a face to its element because a face alone cannot give everything: global node ids are
// looked up through the element. Both pointers are borrowed and must outlive the item.
struct FaceItem {
    const BlockElement* elem;
    const ElemFace* face;
};

using FaceEntry = Entry<FaceItem>;
constexpr RangeKind S = RangeKind::Single;
constexpr RangeKind F = RangeKind::Fixed;
constexpr RangeKind C = RangeKind::Counted;

// Wraps an expression in a captureless lambda, which is what lets it sit in a constant table as a
// getter. The void casts quiet warnings in entries that use neither f nor c. The getter does no
// range check, so comp must have been checked before it runs.
#define VALUE(expr)                                           \
    [](const FaceItem& item, int32_t c, double* out) -> int { \
        const ElemFace& f = *item.face;                       \
        (void)f;                                              \
        (void)c;                                              \
        *out = (expr);                                        \
        return 0;                                             \
    }

int32_t Face_Node_Count(const FaceItem& item) {
    return item.face->NodeCount;
}

// Nodes holds zero-based positions in the element's own node list. The id comes from the linked
// node when there is one; an element without node pointers, or with a null slot, answers from its
// stored NodeIds instead.
double Global_Node_Id(const FaceItem& item, int32_t c) {
    const int32_t local = item.face->Nodes[c - 1];
    const BlockElement* e = item.elem;
    const BlockNode* n = e->Nodes ? e->Nodes[local] : nullptr;
    return static_cast<double>(n ? n->Id : e->NodeIds[local]);
}

// Springs are looked up only when IfFree is exactly 1. In other cases, and for an empty slot, the
// answer is -1.
double Spring_Id(const ElemFace& f, int32_t c) {
    const ContactSpring* s = f.IfFree == 1 ? f.Springs()[c - 1] : nullptr;
    return s ? static_cast<double>(s->Id) : -1.0;
}

// Component numbers start at 1, hence c - 1 throughout. LocalCoordSystem is read row by row: c = 6
// gives row 5 / 3 = 1, column 5 % 3 = 2.
const FaceEntry Face_Table[] = {
    {"FaceArea", S, 0, nullptr, VALUE(f.Area()), nullptr},
    {"FaceCenter", F, 3, nullptr, VALUE(f.Centroid()[c - 1]), nullptr},
    {"LocalCoordSystem", F, 9, nullptr, VALUE(f.Frame()[(c - 1) / 3][(c - 1) % 3]), nullptr},
    {"TotalFaceVertex", S, 0, nullptr, VALUE(f.NodeCount), nullptr},
    {"NodeLocalID", C, 0, Face_Node_Count, VALUE(f.Nodes[c - 1] + 1), nullptr},
    {"GlobalNodeID", C, 0, Face_Node_Count, VALUE(Global_Node_Id(item, c)), nullptr},
    {"SpringID", C, 0, Face_Node_Count, VALUE(Spring_Id(f, c)), nullptr},
    {"IfFreeFace", S, 0, nullptr, VALUE(f.IfFree ? 1.0 : 0.0), nullptr},
    {"IfNoReflection", F, 3, nullptr, VALUE(f.IfQuietBound[c - 1] ? 1.0 : 0.0), nullptr},
    {"NeighborBlockID", S, 0, nullptr, VALUE(f.NeighborElem ? f.NeighborElem->Id : -1), nullptr},
    {"NeighborFace", S, 0, nullptr,
     VALUE(f.NeighborElem ? Elem_Listed_Face(f.NeighborElem, f.NeighborFace) : f.NeighborFace), nullptr},
};

#undef VALUE

const NameIndex<FaceItem>& Face_Index() {
    static const NameIndex<FaceItem> index(Face_Table);
    return index;
}

}  // namespace

extern "C" {

// Element, face and name are checked in that order, and the first failure shows its message and
// returns -1.
int GetElementFaceValue(int64_t element, int32_t face, const char* name, int32_t comp, double* out) {
    std::size_t i = 0;
    if (!Item_Index(element, Elem_Vector.size(), &i)) {
        Kernel_MessageBox(
            Kernel_Tr("Error! The element number is larger than the number of elements or smaller than 1!  "
                      "Please check!",
                      "错误! 当前单元号超出了单元总数或小于1!  请检查!"));
        return -1;
    }
    const BlockElement* e = Elem_Vector[i];
    if (face < 1 || face > e->TotalFace) {
        Kernel_MessageBox(
            Kernel_Tr("Error! The face number of the element is larger than the number of its faces or "
                      "smaller than 1!  Please check!",
                      "错误! 当前单元对应的面号超出了该单元面的总数或小于1!  请检查!"));
        return -1;
    }
    const FaceEntry* entry = Face_Index().Find(name);
    if (!entry) {
        Refuse_Name(Kernel_Tr("There is no element face value named %s to get! Please check!",
                              "不包含%s这样的单元面信息供输出!请检查!"),
                    name, Face_Index(), false);
        return -1;
    }
    // Face numbers are those of the element's node list.
    const FaceItem item{e, &e->Faces[Elem_Listed_Face(e, face - 1)]};
    // Must come before the getter, which indexes arrays with comp - 1 unchecked.
    if (!Component_In_Range(*entry, item, comp)) return -1;
    if (!out) return -1;
    return entry->get(item, comp, out);
}

}  // extern "C"

std::vector<ValueNameInfo> Face_Value_Names() {
    return Names_Of(Face_Table);
}
