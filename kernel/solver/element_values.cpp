// Element values by name, and the renewal of an element's share in its nodes' mass and
// stiffness after a material change.
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/material_records.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/value_names.h"
#include "kernel/core/value_ranges.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/model_assignment.h"
#include "kernel/solver/model_values.h"

using namespace values;

namespace {

// An element with its 0-based position in Elem_Vector.
struct ElemItem {
    // Setters change the element through this pointer, so a write reaches the model itself and not
    // a copy.
    BlockElement* elem;
    // The StaRock hook identifies the element by this position and not by the pointer.
    std::size_t index;
};

using ElemEntry = Entry<ElemItem>;
// Short names for the table rows. A Fixed row gives its component count in the next column, and
// its components start at 1, hence the c - 1 in the expressions.
constexpr RangeKind S = RangeKind::Single;
constexpr RangeKind F = RangeKind::Fixed;

// Builds a reader without captures: the expression can use only e, c and file-level names. The
// cast of c to void keeps rows without components free of an unused-parameter warning.
#define VALUE(expr)                                           \
    [](const ElemItem& item, int32_t c, double* out) -> int { \
        const BlockElement& e = *item.elem;                   \
        (void)c;                                              \
        *out = (expr);                                        \
        return 0;                                             \
    }
// Stores the value as given, with no other field brought up to date. A value on which nodes,
// subcells or initial strengths depend needs SETTER instead.
#define STORE(target)                         \
    [](ElemItem& item, int32_t c, double v) { \
        BlockElement& e = *item.elem;         \
        (void)c;                              \
        target = v;                           \
    }
// For State, FailureIter and Group, the rows that use it. SetElementValue has let only whole
// 32-bit numbers through by then, so the truncation loses nothing.
#define STORE_INT(target)                     \
    [](ElemItem& item, int32_t c, double v) { \
        BlockElement& e = *item.elem;         \
        (void)c;                              \
        target = Trunc_Int32(v);              \
    }
// A cold field (see Set_Elem_Cold): the default leaves an element without cold fields as it is.
#define STORE_COLD_INT(field)                                       \
    [](ElemItem& item, int32_t c, double v) {                       \
        (void)c;                                                    \
        Set_Elem_Cold(item.elem, &ElemCold::field, Trunc_Int32(v)); \
    }
// Runs several statements as one writer. The body is a single macro argument, so a comma in it
// must stand inside parentheses.
#define SETTER(body)                          \
    [](ElemItem& item, int32_t c, double v) { \
        BlockElement& e = *item.elem;         \
        (void)c;                              \
        body;                                 \
    }

// Upper limit of the NodeID component, which depends on the element: one with 4 vertices has
// components 1 to 4.
int32_t Vertex_Count(const ElemItem& item) {
    return item.elem->TotalVertex;
}

// Entry c of a joint-set list; outside the list nothing is written and the result is 0.
int List_Entry(const std::vector<int32_t>& list, int32_t c, double* out) {
    // Component 1 reads list[0]. The test c >= 1 is needed for component 0, which would pass the
    // size test and read before the list. As the result is 0 either way, a caller that must notice
    // a missing entry has to preset its variable.
    if (c >= 1 && static_cast<std::size_t>(c) <= list.size()) *out = static_cast<double>(list[c - 1]);
    return 0;
}

// Gives the Id of the linked node, or the number stored in the element when the node array or this
// node's pointer is null. Component c counts from 1.
double Node_Id(const BlockElement& e, int32_t c) {
    const BlockNode* n = e.Nodes ? e.Nodes[c - 1] : nullptr;
    return static_cast<double>(n ? n->Id : e.NodeIds[c - 1]);
}

// Always succeeds: -1 in out stands for an element of another model as well as for a hook that
// gives no value. The hook writes to a local variable, so whatever it leaves there on refusal does
// not reach the caller.
int StaRock_Param(const ElemItem& item, int32_t c, double* out) {
    double v = -1.0;
    if (item.elem->Model == Model_SJRock &&
        kelmor::Call_Hook<kelmor::Hook::StaRock_Element_Param>(item.index, c, &v))
        *out = v;
    else
        *out = -1.0;
    return 0;
}

// Young's modulus or Poisson's ratio changed: bulk and shear follow, then the nodes.
void Renew_Moduli(BlockElement& e) {
    // The old moduli must be saved before they are overwritten, because the node update needs them
    // to take out the share the element had.
    const double oldBulk = e.Bulk, oldShear = e.Shear;
    // Young 30 with Poisson 0.25 gives bulk 30 / (3 * 0.5) = 20 and shear 30 / (2 * 1.25) = 12. A
    // ratio of 0.5 would divide by zero here; SetElementValue checks the Poisson range before this
    // runs.
    e.Bulk = e.Young / (3.0 * (1.0 - 2.0 * e.Poisson));
    e.Shear = e.Young / (2.0 * (1.0 + e.Poisson));
    Elem_Update_Node_Mass_Stiffness(&e, e.Density, oldBulk, oldShear);
}

// Subcells carry strains of their own, so the component is written to each of them too, and
// element and subcells agree afterwards. The other five components keep their values.
void Set_Strain(BlockElement& e, int32_t c, double v) {
    e.Strain[c - 1] = v;
    for (int32_t k = 0; k < e.TotalSubCell; ++k) e.SubCells[k].Strain[c - 1] = v;
}

// Same spreading as for strain: one component, in the element and in each of its subcells.
void Set_Stress(BlockElement& e, int32_t c, double v) {
    e.Stress[c - 1] = v;
    for (int32_t k = 0; k < e.TotalSubCell; ++k) e.SubCells[k].Stress[c - 1] = v;
}

// Sets one of the three coefficients in the element and, with pore seepage on, in the pore data of
// its nodes. A node holds one value per direction, so a node shared by several elements keeps the
// one set last.
void Set_KCoeff(BlockElement& e, int32_t c, double v) {
    e.MatCold().KCoeff[c - 1] = v;
    // The element's own value is stored before this return, so it is kept even when seepage is off
    // and the nodes are left alone.
    if (Config_PoreSeepage != 1) return;
    for (int32_t i = 0; i < e.TotalVertex; ++i) {
        NodePoreData* p = e.Nodes[i] ? e.Nodes[i]->PoreData : nullptr;
        if (!p) continue;
        (c == 1 ? p->KCoeff1 : c == 2 ? p->KCoeff2 : p->KCoeff3) = v;
    }
}

// One row per value: name, kind of component range, fixed count, count function, reader, writer. A
// null writer makes the value read-only. Writers of IfUsed and of the strains and stresses call
// Settle_Nodal_Averages before they write, so that call still sees the old values. Writers of
// strengths and angles set the initial value together with the current one, which Damage compares.
// Writers of Density, Bulk and Shear save the old value first, because the node update needs old
// and new.
const ElemEntry Elem_Table[] = {
    {"Model", S, 0, nullptr, VALUE(e.Model), SETTER(Set_Element_Model(&e, Trunc_Int32(v)))},
    {"State", S, 0, nullptr, VALUE(e.State), STORE_INT(e.State)},
    {"FailureIter", S, 0, nullptr, VALUE(e.FailIter), STORE_INT(e.FailIter)},
    {"IfUsed", S, 0, nullptr, VALUE(e.IfUsed ? 1.0 : 0.0),
     SETTER(Settle_Nodal_Averages(); e.IfUsed = Flag_Of(v))},
    {"IfRigid", S, 0, nullptr, VALUE(e.IfRigid ? 1.0 : 0.0), SETTER(e.IfRigid = Flag_Of(v))},
    {"TransIsoMatNo", S, 0, nullptr, VALUE(Elem_Cold(&e).TransIsoMatNo), STORE_COLD_INT(TransIsoMatNo)},
    {"IfQuietBound", S, 0, nullptr, VALUE(e.IfQuietBound ? 1.0 : 0.0), nullptr},
    {"TotalVertex", S, 0, nullptr, VALUE(e.TotalVertex), nullptr},
    {"TotalFace", S, 0, nullptr, VALUE(e.TotalFace), nullptr},
    {"TotalSubCell", S, 0, nullptr, VALUE(e.TotalSubCell), nullptr},
    {"ElemType", S, 0, nullptr, VALUE(e.ElemType), nullptr},
    {"NodeID", RangeKind::Counted, 0, Vertex_Count, VALUE(Node_Id(e, c)), nullptr},
    {"Centroid", F, 3, nullptr, VALUE(e.Centroid[c - 1]), nullptr},
    {"Volume", S, 0, nullptr, VALUE(e.Volume), nullptr},
    {"Volume0", S, 0, nullptr, VALUE(e.Volume0), nullptr},
    {"Group", S, 0, nullptr, VALUE(e.Group), STORE_INT(e.Group)},
    {"Strain", F, 6, nullptr, VALUE(e.Strain[c - 1]), SETTER(Settle_Nodal_Averages(); Set_Strain(e, c, v))},
    {"Stress", F, 6, nullptr, VALUE(e.Stress[c - 1]), SETTER(Settle_Nodal_Averages(); Set_Stress(e, c, v))},
    {"PlasticStrain", F, 6, nullptr, VALUE(e.PlasticStrain[c - 1]),
     SETTER(Settle_Nodal_Averages(); e.PlasticStrain[c - 1] = v)},
    {"DeltStrain", F, 6, nullptr, VALUE(e.DeltStrain[c - 1]),
     SETTER(Settle_Nodal_Averages(); e.DeltStrain[c - 1] = v)},
    {"PrincipalStrain", F, 3, nullptr, VALUE(Principal_Value(e.Strain, c)), nullptr},
    {"PrincipalStress", F, 3, nullptr, VALUE(Principal_Value(e.Stress, c)), nullptr},
    {"PrinDirStrain", F, 9, nullptr, VALUE(Principal_Direction(e.Strain, c)), nullptr},
    {"PrinDirStress", F, 9, nullptr, VALUE(Principal_Direction(e.Stress, c)), nullptr},
    {"BulkPlasticStrain", S, 0, nullptr, VALUE(Bulk_Plastic_Strain(e.PlasticStrain)), nullptr},
    {"ShearPlasticStrain", S, 0, nullptr, VALUE(Shear_Plastic_Strain(e.PlasticStrain)), nullptr},
    {"MisesStress", S, 0, nullptr, VALUE(Mises_Stress(e.Stress)), nullptr},
    {"MeanStress", S, 0, nullptr, VALUE(Mean_Stress(e.Stress)), nullptr},
    {"Young", S, 0, nullptr, VALUE(e.Young), SETTER(e.Young = v; Renew_Moduli(e))},
    {"Poisson", S, 0, nullptr, VALUE(e.Poisson), SETTER(e.Poisson = v; Renew_Moduli(e))},
    {"Density", S, 0, nullptr, VALUE(e.Density),
     SETTER(const double old = e.Density; e.Density = v;
            Elem_Update_Node_Mass_Stiffness(&e, old, e.Bulk, e.Shear))},
    {"Tension", S, 0, nullptr, VALUE(e.Tension), SETTER(e.Tension = e.MatCold().Tension0 = v)},
    {"Cohesion", S, 0, nullptr, VALUE(e.Cohesion), SETTER(e.Cohesion = e.MatCold().Cohesion0 = v)},
    {"FrictionAngle", S, 0, nullptr, VALUE(e.FrictionAngle),
     SETTER(e.FrictionAngle = e.MatCold().FrictionAngle0 = v)},
    {"DilationAngle", S, 0, nullptr, VALUE(e.DilationAngle),
     SETTER(e.DilationAngle = e.MatCold().DilationAngle0 = v)},
    {"Bulk", S, 0, nullptr, VALUE(e.Bulk),
     SETTER(const double old = e.Bulk; e.Bulk = e.MatCold().Bulk0 = v;
            Elem_Update_Node_Mass_Stiffness(&e, e.Density, old, e.Shear))},
    {"Shear", S, 0, nullptr, VALUE(e.Shear),
     SETTER(const double old = e.Shear; e.Shear = e.MatCold().Shear0 = v;
            Elem_Update_Node_Mass_Stiffness(&e, e.Density, e.Bulk, old))},
    {"Tension0", S, 0, nullptr, VALUE(e.MatCold().Tension0), nullptr},
    {"Cohesion0", S, 0, nullptr, VALUE(e.MatCold().Cohesion0), nullptr},
    {"FrictionAngle0", S, 0, nullptr, VALUE(e.MatCold().FrictionAngle0), nullptr},
    {"DilationAngle0", S, 0, nullptr, VALUE(e.MatCold().DilationAngle0), nullptr},
    {"Bulk0", S, 0, nullptr, VALUE(e.MatCold().Bulk0), nullptr},
    {"Shear0", S, 0, nullptr, VALUE(e.MatCold().Shear0), nullptr},
    {"RayleighDampK", S, 0, nullptr, VALUE(e.RayleighDampK), STORE(e.RayleighDampK)},
    {"RayleighDampM", S, 0, nullptr, VALUE(e.RayleighDampM), STORE(e.RayleighDampM)},
    {"KCoeff", F, 3, nullptr, VALUE(e.MatCold().KCoeff[c - 1]), SETTER(Set_KCoeff(e, c, v))},
    {"Damage", F, 3, nullptr,
     VALUE(Strength_Damage(e.Tension, e.MatCold().Tension0, e.Cohesion, e.MatCold().Cohesion0, c)), nullptr},
    {"CreepMatNo", S, 0, nullptr, VALUE(Elem_Cold(&e).CreepMatNo), STORE_COLD_INT(CreepMatNo)},
    {"JWLMatNo", S, 0, nullptr, VALUE(Elem_Cold(&e).JWLMatNo), STORE_COLD_INT(JWLMatNo)},
    {"LandauMatNo", S, 0, nullptr, VALUE(Elem_Cold(&e).LandauMatNo), STORE_COLD_INT(LandauMatNo)},
    {"JCMatNo", S, 0, nullptr, VALUE(Elem_Cold(&e).JCMatNo), STORE_COLD_INT(JCMatNo)},
    {"MGMatNo", S, 0, nullptr, VALUE(Elem_Cold(&e).MGMatNo), STORE_COLD_INT(MGMatNo)},
    {"JH2MatNo", S, 0, nullptr, VALUE(Elem_Cold(&e).JH2MatNo), STORE_COLD_INT(JH2MatNo)},
    {"HJCMatNo", S, 0, nullptr, VALUE(Elem_Cold(&e).HJCMatNo), STORE_COLD_INT(HJCMatNo)},
    {"TCKUSMatNo", S, 0, nullptr, VALUE(Elem_Cold(&e).TCKUSMatNo), STORE_COLD_INT(TCKUSMatNo)},
    {"MRMaterialNo", S, 0, nullptr, VALUE(Elem_Cold(&e).MRMatNo), STORE_COLD_INT(MRMatNo)},
    {"SatRockMatNo", S, 0, nullptr, VALUE(Elem_Cold(&e).SatRockMatNo), STORE_COLD_INT(SatRockMatNo)},
    {"UJMatNo", RangeKind::Quiet, 0, nullptr,
     [](const ElemItem& item, int32_t c,
        double* out) { return List_Entry(Elem_Cold(item.elem).UbiJointMatNos, c, out); },
     nullptr},
    {"JointSetState", RangeKind::Quiet, 0, nullptr,
     [](const ElemItem& item, int32_t c,
        double* out) { return List_Entry(Elem_Cold(item.elem).JointSetStates, c, out); },
     nullptr},
    {"UserDefElementValue", F, 6, nullptr, VALUE(e.UserDefElemValue[c - 1]),
     STORE(e.UserDefElemValue[c - 1])},
    {"ModelStateMean", F, 6, nullptr, VALUE(e.ModelStateMean[c - 1]), nullptr},
    {"StaRockParam", F, 39, nullptr, StaRock_Param, nullptr},
};

#undef VALUE
#undef STORE
#undef STORE_INT
#undef SETTER

// The index is built at the first lookup and shared by later calls. The table is constant, so it
// never has to be rebuilt.
const NameIndex<ElemItem>& Elem_Index() {
    static const NameIndex<ElemItem> index(Elem_Table);
    return index;
}

// English names the number given and the count; the Chinese text is the one it always was.
constexpr tovrix::TextPair Elem_Range_Text = {
    "Error! The element number %lld is larger than the number of elements (%zu) or smaller than 1! Please "
    "check!",
    "错误! 当前单元号超出了单元总数或当前的单元号小于1! 请检查!"};

// Has to list each material-number row that can be set. A name left out would get only the
// finite-number check, and 2.7 would then be stored as 2.
const char* const Mat_No_Names[] = {"TransIsoMatNo", "CreepMatNo",   "JWLMatNo",    "LandauMatNo",
                                    "JCMatNo",       "MGMatNo",      "JH2MatNo",    "HJCMatNo",
                                    "TCKUSMatNo",    "MRMaterialNo", "SatRockMatNo"};

// A whole number that 32 bits hold.
bool Whole_Int32(double v) {
    // Both bounds are exact as doubles: 2147483647 passes and 2147483648 does not. NaN and
    // infinities are refused, and -1.5 fails because it truncates to -1.
    return std::isfinite(v) && std::trunc(v) == v && v >= -2147483648.0 && v <= 2147483647.0;
}

// The value a calculation can use: the ranges of the material setters for the material
// values, a known model code, a material number a definition accepts (or -1, none), each given
// as a whole number, and a finite number for every other value. Shows the refusal and returns false
// otherwise.
bool Elem_Value_Usable(const char* name, double v) {
    // The groups are tried in turn and the first that knows the name decides. A new settable row
    // that needs more than a finite number must be added to one of them.
    const std::string_view n(name);
    struct Ranged {
        const char* name;
        ValueRange range;
    };
    static constexpr Ranged ranged[] = {
        {"Young", ValueRange::Positive},      {"Density", ValueRange::Positive},
        {"Bulk", ValueRange::Positive},       {"Shear", ValueRange::Positive},
        {"Poisson", ValueRange::Poisson},     {"Cohesion", ValueRange::NonNegative},
        {"Tension", ValueRange::NonNegative}, {"FrictionAngle", ValueRange::Angle},
        {"DilationAngle", ValueRange::Angle}, {"KCoeff", ValueRange::NonNegative},
    };
    for (const Ranged& r : ranged)
        if (n == r.name) return Check_Value_Range(r.range, name, v);
    // Whole-number values truncate as they are stored; a code must name a law or a table entry.
    if (n == "Model") {
        // The truncated code alone is not enough: 3.5 truncates to 3, a known code, and is refused
        // only by the whole-number test.
        const int32_t code = Trunc_Int32(v);
        if (Whole_Int32(v) && (code == Model_Custom || (code >= 0 && code < Model_Code_Count))) return true;
        Kernel_MessageBox(Value_Refusal_Text(name,
                                             Kernel_Tr("a model code (0 to 21, or 1024 for a user law)",
                                                       "为模型代号（0至21，或用户自定义模型1024）"),
                                             v));
        return false;
    }
    // A number may be given before its material is defined; the pre-check of a solve refuses
    // one that names no defined entry.
    for (const char* m : Mat_No_Names) {
        if (n != m) continue;
        // 0 is refused here, since the numbers start at 1 and "none" is written as -1.
        const int32_t number = Trunc_Int32(v);
        if (Whole_Int32(v) && (number == -1 || (number >= 1 && number <= Max_Mat_Number))) return true;
        static_assert(Max_Mat_Number == 100000, "the text names the highest number");
        Kernel_MessageBox(Value_Refusal_Text(
            name,
            Kernel_Tr("-1 (none) or a material number from 1 to 100000", "为-1（无）或1至100000的材料号"),
            v));
        return false;
    }
    // Flags take any value; whole numbers of their own (state, group) any that 32 bits hold.
    for (const char* w : {"IfUsed", "IfRigid"})
        if (n == w) return true;
    // Negative numbers are accepted for these three; only fractions and values beyond 32 bits are
    // refused.
    for (const char* w : {"State", "FailureIter", "Group"}) {
        if (n != w) continue;
        if (Whole_Int32(v)) return true;
        Kernel_MessageBox(Value_Refusal_Text(
            name,
            Kernel_Tr("a whole number from -2147483648 to 2147483647", "为-2147483648至2147483647的整数"),
            v));
        return false;
    }
    // Strains, stresses, the Rayleigh damping values and the user-defined values end here: their
    // sign and size are free, but NaN or infinity would spread through the calculation.
    return Check_Value_Range(ValueRange::Finite, name, v);
}

// Smallest distance from a node of the element (current Coord) to the plane of a face that
// does not hold that node; 1e20 when there is none.
double Min_Node_Face_Distance(const BlockElement* e) {
    // In a cube with edge 1 each node lies on three faces and is 1 away from the planes of the
    // other three, so the result is 1. The large start value also keeps the callers' division by L
    // * L away from zero when no pair is found.
    double L = 1e20;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            bool holds = false;
            for (int32_t k = 0; k < face.NodeCount; ++k) holds = holds || face.Nodes[k] == i;
            if (holds) continue;
            // The plane is given by the face's centroid and the third axis of its frame, which
            // serves as the normal.
            const double d = Point_Plane_Distance(e->Nodes[i]->Coord(), face.Centroid(), face.Frame()[2]);
            if (d < L) L = d;
        }
    }
    return L;
}

}  // namespace

// Replaces the element's share in its nodes' sums. The new values must already be in the element
// and the old ones are passed in, an unchanged one as it stands. Each half runs only when its
// density, bulk and shear are all positive, so an element without a usable material before has
// nothing taken out and only adds its new share.
void Elem_Update_Node_Mass_Stiffness(BlockElement* e, double oldDensity, double oldBulk, double oldShear) {
    if (oldDensity > 0.0 && oldBulk > 0.0 && oldShear > 0.0) {
        const double L = Min_Node_Face_Distance(e);
        // Bulk 3 and shear 3 give 3 + 4 = 7; at a distance of 2 that is 7 / 4 = 1.75, of which a
        // node with weight 0.5 carries 0.875.
        const double stiffness = (oldBulk + 4.0 * oldShear / 3.0) / (L * L);
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            // Shares are subtracted and added, never assigned, because the node's sums also hold
            // those of its other elements. With weight 0.5, a density going from 2000 to 2500
            // takes out 1000 here and adds 1250 below.
            n->Mass() -= oldDensity * e->NodeWeight[i];
            n->VMass() -= stiffness * e->NodeWeight[i];
        }
    }
    if (e->Density > 0.0 && e->Bulk > 0.0 && e->Shear > 0.0) {
        // Measured again because the first half may have been skipped. The coordinates do not
        // change in between, so when both halves run the distance is the same and the share of an
        // unchanged stiffness cancels, apart from rounding.
        const double L = Min_Node_Face_Distance(e);
        const double stiffness = (e->Bulk + 4.0 * e->Shear / 3.0) / (L * L);
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            n->Mass() += e->Density * e->NodeWeight[i];
            n->VMass() += stiffness * e->NodeWeight[i];
            // Assigned from the node's whole mass, so it must follow the mass update, and repeated
            // calls do not pile up. With gravity -10 and a mass going from 2 to 3, the component
            // goes from -20 to -30.
            for (int j = 0; j < 3; ++j) n->GravityForce()[j] = Gravity[j] * n->Mass();
        }
    }
}

extern "C" {

// Element numbers count from 1 and become a position in Elem_Vector. The number, the name, the
// component and the out pointer are checked in that order, and -1 is returned at the first that
// fails, before anything is written to out.
int GetElementValue(int64_t element, const char* name, int32_t comp, double* out) {
    std::size_t i = 0;
    if (!Take_Item_Index(element, Elem_Vector.size(), Elem_Range_Text, &i)) return -1;
    const ElemEntry* e = Elem_Index().Find(name);
    if (!e) {
        Refuse_Name(Kernel_Tr("There is no element value named %s to get! Please check!",
                              "不包含%s这样的单元信息供输出!请检查!"),
                    name, Elem_Index(), false);
        return -1;
    }
    const ElemItem item{Elem_Vector[i], i};
    if (!Component_In_Range(*e, item, comp)) return -1;
    if (!out) return -1;
    return e->get(item, comp, out);
}

// All checks come before the write, so a result of -1 means that the element and its nodes are
// unchanged.
int SetElementValue(int64_t element, const char* name, int32_t comp, double value) {
    std::size_t i = 0;
    if (!Take_Item_Index(element, Elem_Vector.size(), Elem_Range_Text, &i)) return -1;
    const ElemEntry* e = Elem_Index().Find(name);
    // A read-only value such as Centroid is found but has no writer, and is refused like an
    // unknown name.
    if (!e || !e->set) {
        Refuse_Name(Kernel_Tr("There is no element value named %s to set! Please check!",
                              "不包含%s这样的单元信息供设置!请检查!"),
                    name, Elem_Index(), true);
        return -1;
    }
    ElemItem item{Elem_Vector[i], i};
    if (!Component_In_Range(*e, item, comp)) return -1;
    // Passes the table's spelling of the name, since the check compares it exactly with its own
    // lists. It must precede the writer, which stores or derives from the value without testing
    // it.
    if (!Elem_Value_Usable(e->name, value)) return -1;
    e->set(item, comp, value);
    return 0;
}

}  // extern "C"

// Built from the table that reading and writing use, so a new row needs no second entry here.
std::vector<ValueNameInfo> Elem_Value_Names() {
    return Names_Of(Elem_Table);
}
