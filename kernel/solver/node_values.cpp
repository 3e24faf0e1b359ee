// Node values by name.
#include <string_view>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/value_names.h"
#include "kernel/core/value_ranges.h"
#include "kernel/solver/model_values.h"

using namespace values;

namespace {

using N = BlockNode;
using NodeEntry = Entry<N>;
constexpr RangeKind S = RangeKind::Single;
constexpr RangeKind F = RangeKind::Fixed;

// Builds a getter without captures, so the expression can use only n, the 1-based component c and
// globals. The cast to void keeps rows that ignore c free of unused-parameter warnings. The 0 it
// returns becomes the result of GetNodeValue.
#define VALUE(expr)                                 \
    [](const N& n, int32_t c, double* out) -> int { \
        (void)c;                                    \
        *out = (expr);                              \
        return 0;                                   \
    }
// The target must be something assignable on the node itself. As c is 1-based, array rows subtract
// 1: component 3 of Velocity lands in element 2.
#define STORE(target)               \
    [](N& n, int32_t c, double v) { \
        (void)c;                    \
        target = v;                 \
    }
// Used for the per-axis switches. Their getters turn the stored flag back into exactly 1 or 0, so
// a value read need not equal the number that was set.
#define SET_FLAG(target)            \
    [](N& n, int32_t c, double v) { \
        (void)c;                    \
        target = Flag_Of(v);        \
    }

// The strain and stress averages, formed first when pending; a store stays until the next forming.
const NodeAverages& Avg(const N& n) {
    return Node_Averages(&n);
}
NodeAverages& Avg_Store(N& n) {
    // Setters go through this separate accessor because the averages are not plain fields of the
    // node: the reference it returns is what the STORE rows assign into.
    return Node_Averages_For_Store(&n);
}

// Under large displacements the elements' geometry follows the current coordinates, which the
// cycle renews before it reads them: a node moved between runs renews its live elements now, so
// that what the next run forms first from the faces (the step's heights, the contact search)
// stands on where the node is.
void Store_Coord(N& n, int32_t c, double v) {
    // The coordinate has to be in place before the elements are renewed, since their geometry is
    // formed from it. Coord0 and Displace are left alone, so moving a node this way does not show
    // up as displacement.
    n.Coord()[c - 1] = v;
    // With small displacements nothing beyond the coordinate changes.
    if (!Large_Displace) return;
    // A node's position enters the geometry of each element around it, so all live neighbours are
    // renewed; empty references, dead elements and elements without a node list are passed over.
    // One component is stored per call, so moving a node along three axes renews its neighbours
    // three times.
    for (const NodeElemRef& ref : n.NeighborElems)
        if (BlockElement* e = ref.Elem; e && e->IfUsed == 1 && e->Nodes) Elem_Renew_Geometry(e);
}

// Gives the component limit of the neighbour rows. It is the node's own count and not the length
// of NeighborElems, which is why those rows check the list length again: with a list of 6,
// component 7 reads -1.
int32_t Neighbor_Count(const N& n) {
    return n.NeighborElemCount();
}

// Each row holds the name, the component rule with its fixed count, an optional counting function,
// the getter and the setter. A null setter makes the value read-only, because SetNodeValue refuses
// such a name. Magnitudes, principal values and the plastic and stress measures are worked out on
// each read, so they follow a stored Velocity or Stress at once. UserDefNodeValue and
// ModelStateMean share one array: the first covers elements 0 to 5, the second 6 to 11, so
// ModelStateMean component 1 reads element 6. ResultantForce reads and writes UnbalancedForce.
const NodeEntry Node_Table[] = {
    {"Mass", S, 0, nullptr, VALUE(n.Mass()), STORE(n.Mass())},
    {"VMass", S, 0, nullptr, VALUE(n.VMass()), STORE(n.VMass())},
    {"Coord0", F, 3, nullptr, VALUE(n.Coord0[c - 1]), STORE(n.Coord0[c - 1])},
    {"Coord", F, 3, nullptr, VALUE(n.Coord()[c - 1]), Store_Coord},
    {"Displace", F, 3, nullptr, VALUE(n.Displace()[c - 1]), STORE(n.Displace()[c - 1])},
    {"DeltDisp", F, 3, nullptr, VALUE(n.DeltDisp()[c - 1]), STORE(n.DeltDisp()[c - 1])},
    {"Velocity", F, 3, nullptr, VALUE(n.Velocity()[c - 1]), STORE(n.Velocity()[c - 1])},
    {"Acceleration", F, 3, nullptr, VALUE(n.Acceleration()[c - 1]), STORE(n.Acceleration()[c - 1])},
    {"InternalForce", F, 3, nullptr, VALUE(n.InternalForce()[c - 1]), STORE(n.InternalForce()[c - 1])},
    {"InternalForceShow", F, 3, nullptr, VALUE(n.InternalForceShow()[c - 1]),
     STORE(n.InternalForceShow()[c - 1])},
    {"ResultantForce", F, 3, nullptr, VALUE(n.UnbalancedForce()[c - 1]), STORE(n.UnbalancedForce()[c - 1])},
    {"GravityForce", F, 3, nullptr, VALUE(n.GravityForce()[c - 1]), STORE(n.GravityForce()[c - 1])},
    {"AppliedForce", F, 3, nullptr, VALUE(n.AppliedForce()[c - 1]), STORE(n.AppliedForce()[c - 1])},
    {"IfApplyForce", F, 3, nullptr, VALUE(n.IfApplyForce()[c - 1] ? 1.0 : 0.0),
     SET_FLAG(n.IfApplyForce()[c - 1])},
    {"IfFixVel", F, 3, nullptr, VALUE(n.IfFixVel()[c - 1] ? 1.0 : 0.0), SET_FLAG(n.IfFixVel()[c - 1])},
    {"FixedVel", F, 3, nullptr, VALUE(n.FixedVel()[c - 1]), STORE(n.FixedVel()[c - 1])},
    {"MagDis", S, 0, nullptr, VALUE(Length3(n.Displace())), nullptr},
    {"MagVel", S, 0, nullptr, VALUE(Length3(n.Velocity())), nullptr},
    {"MagAcc", S, 0, nullptr, VALUE(Length3(n.Acceleration())), nullptr},
    {"MagInternalForce", S, 0, nullptr, VALUE(Length3(n.InternalForce())), nullptr},
    {"MagResultantForce", S, 0, nullptr, VALUE(Length3(n.UnbalancedForce())), nullptr},
    {"MagInternalForceShow", S, 0, nullptr, VALUE(Length3(n.InternalForceShow())), nullptr},
    {"LocalDamp", S, 0, nullptr, VALUE(n.LocalDamp()), STORE(n.LocalDamp())},
    {"Strain", F, 6, nullptr, VALUE(Avg(n).Strain[c - 1]), STORE(Avg_Store(n).Strain[c - 1])},
    {"Stress", F, 6, nullptr, VALUE(Avg(n).Stress[c - 1]), STORE(Avg_Store(n).Stress[c - 1])},
    {"PlasticStrain", F, 6, nullptr, VALUE(Avg(n).PlasticStrain[c - 1]),
     STORE(Avg_Store(n).PlasticStrain[c - 1])},
    {"DeltStrain", F, 6, nullptr, VALUE(Avg(n).DeltStrain[c - 1]), STORE(Avg_Store(n).DeltStrain[c - 1])},
    {"PrincipalStrain", F, 3, nullptr, VALUE(Principal_Value(Avg(n).Strain, c)), nullptr},
    {"PrincipalStress", F, 3, nullptr, VALUE(Principal_Value(Avg(n).Stress, c)), nullptr},
    {"PrinDirStrain", F, 9, nullptr, VALUE(Principal_Direction(Avg(n).Strain, c)), nullptr},
    {"PrinDirStress", F, 9, nullptr, VALUE(Principal_Direction(Avg(n).Stress, c)), nullptr},
    {"BulkPlasticStrain", S, 0, nullptr, VALUE(Bulk_Plastic_Strain(Avg(n).PlasticStrain)), nullptr},
    {"ShearPlasticStrain", S, 0, nullptr, VALUE(Shear_Plastic_Strain(Avg(n).PlasticStrain)), nullptr},
    {"MisesStress", S, 0, nullptr, VALUE(Mises_Stress(Avg(n).Stress)), nullptr},
    {"MeanStress", S, 0, nullptr, VALUE(Mean_Stress(Avg(n).Stress)), nullptr},
    {"PoreP", S, 0, nullptr, VALUE(n.PoreP()), STORE(n.PoreP())},
    {"NodeVolume", S, 0, nullptr, VALUE(n.NodeVolume), nullptr},
    {"Temp0", S, 0, nullptr, VALUE(n.Temp0), STORE(n.Temp0)},
    {"NeiElemSum", S, 0, nullptr, VALUE(static_cast<double>(n.NeighborElemCount())), nullptr},
    // The adjacency list may be shorter than the count: an entry past its end holds no element.
    {"NeiElemID", RangeKind::CountedSpaced, 0, Neighbor_Count,
     VALUE(static_cast<std::size_t>(c - 1) < n.NeighborElems.size() && n.NeighborElems[c - 1].Elem
               ? static_cast<double>(n.NeighborElems[c - 1].Elem->Id)
               : -1.0),
     nullptr},
    {"NeiElemLocalID", RangeKind::CountedSpaced, 0, Neighbor_Count,
     VALUE(static_cast<std::size_t>(c - 1) < n.NeighborElems.size()
               ? static_cast<double>(n.NeighborElems[c - 1].LocalIndex + 1)
               : -1.0),
     nullptr},
    {"UserDefNodeValue", F, 6, nullptr, VALUE(Avg(n).UserDefNodeValue[c - 1]),
     STORE(Avg_Store(n).UserDefNodeValue[c - 1])},
    {"ModelStateMean", F, 6, nullptr, VALUE(Avg(n).UserDefNodeValue[6 + c - 1]), nullptr},
};

#undef VALUE
#undef STORE
#undef SET_FLAG

// Built from the table on the first lookup and kept for the rest of the run, so the getter and the
// setter search the same index.
const NameIndex<N>& Node_Index() {
    static const NameIndex<N> index(Node_Table);
    return index;
}

// English names the number given and the count; the Chinese text is the one it always was.
constexpr tovrix::TextPair Node_Range_Text = {
    "Error! The node number %lld is larger than the number of nodes (%zu) or smaller than 1!  Please check!",
    "错误! 当前节点号超出了节点总数或小于1!  请检查!"};

// A flag or code takes any number (stored truncated or as nonzero); every other value must be
// finite, since a NaN or an infinity would spread through the cycle. Shows the refusal.
bool Value_Usable(const char* name, double v) {
    // The comparison is by text, since equal names need not share an address. A new flag row in
    // the table must be added here too, or it falls under the finite check.
    for (const char* flag : {"IfApplyForce", "IfFixVel"})
        if (std::string_view(name) == flag) return true;
    return Check_Value_Range(ValueRange::Finite, name, v);
}

}  // namespace

extern "C" {

// Checks run in the order item, name, component, output pointer, and the first failure ends the
// call. The component can only be checked once the node is known, because the neighbour rows take
// their limit from the node.
int GetNodeValue(int64_t node, const char* name, int32_t comp, double* out) {
    std::size_t i = 0;
    if (!Take_Item_Index(node, Node_Vector.size(), Node_Range_Text, &i)) return -1;
    const NodeEntry* e = Node_Index().Find(name);
    if (!e) {
        Refuse_Name(Kernel_Tr("There is no node value named %s to get! Please check!",
                              "不包含%s这样的节点信息供输出!请检查!"),
                    name, Node_Index(), false);
        return -1;
    }
    const BlockNode& n = *Node_Vector[i];
    if (!Component_In_Range(*e, n, comp)) return -1;
    // Tested last, so a null pointer still lets a wrong name or component be reported first; it
    // gives -1 without a message of its own.
    if (!out) return -1;
    return e->get(n, comp, out);
}

int SetNodeValue(int64_t node, const char* name, int32_t comp, double value) {
    std::size_t i = 0;
    if (!Take_Item_Index(node, Node_Vector.size(), Node_Range_Text, &i)) return -1;
    const NodeEntry* e = Node_Index().Find(name);
    // A read-only name such as MagVel is refused here exactly like an unknown one, although
    // GetNodeValue accepts it.
    if (!e || !e->set) {
        Refuse_Name(Kernel_Tr("There is no node value named %s to set! Please check!",
                              "不包含%s这样的节点信息供设置!请检查!"),
                    name, Node_Index(), true);
        return -1;
    }
    BlockNode& n = *Node_Vector[i];
    if (!Component_In_Range(*e, n, comp)) return -1;
    // The table's own spelling of the name is passed on. This stands before the store, so a
    // refused value leaves the node, and for Coord the neighbouring elements, untouched.
    if (!Value_Usable(e->name, value)) return -1;
    e->set(n, comp, value);
    return 0;
}

}  // extern "C"

// Taken from the same table as the lookups, so the published names are the accepted ones.
std::vector<ValueNameInfo> Node_Value_Names() {
    return Names_Of(Node_Table);
}
