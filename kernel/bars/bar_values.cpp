// Values of bars, segments and nodes by name: the check order is bar, segment or node,
// component, name; a refusal shows its text and changes nothing.
#include <cstring>

#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/core/state.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/value_names.h"
#include "kernel/core/value_ranges.h"
#include "kernel/core/vector_math.h"

namespace {

using values::Entry;
using values::RangeKind;

// Field readers and writers by member pointer.
template <class T, double T::*F>
int Get1(const T& x, int32_t, double* out) {
    *out = x.*F;
    return 0;
}
template <class T, double T::*F>
void Set1(T& x, int32_t, double v) {
    x.*F = v;
}
template <class T, std::size_t N, double (T::*F)[N]>
int GetN(const T& x, int32_t c, double* out) {
    *out = (x.*F)[c - 1];
    return 0;
}
template <class T, std::size_t N, double (T::*F)[N]>
void SetN(T& x, int32_t c, double v) {
    (x.*F)[c - 1] = v;
}
template <class T, uint8_t (T::*F)[3]>
int GetFlag(const T& x, int32_t c, double* out) {
    *out = (x.*F)[c - 1] ? 1.0 : 0.0;
    return 0;
}
template <class T, uint8_t (T::*F)[3]>
void SetFlag(T& x, int32_t c, double v) {
    (x.*F)[c - 1] = values::Flag_Of(v);
}

#define BAR_F1(T, f) \
    { #f, RangeKind::Single, 0, nullptr, &Get1 < T, &T::f>, &Set1 < T, &T::f> }
#define BAR_F1_RO(T, f) \
    { #f, RangeKind::Single, 0, nullptr, &Get1 < T, &T::f>, nullptr }
#define BAR_FN(T, n, f) \
    { #f, RangeKind::Fixed, n, nullptr, &GetN < T, n, &T::f>, &SetN < T, n, &T::f> }
#define BAR_FN_RO(T, n, f) \
    { #f, RangeKind::Fixed, n, nullptr, &GetN < T, n, &T::f>, nullptr }
#define BAR_FLAG(T, f) \
    { #f, RangeKind::Fixed, 3, nullptr, &GetFlag < T, &T::f>, &SetFlag < T, &T::f> }

// Segments: the context of a segment write is its bar and position, for the derived values.
const Entry<BarSegment> kSegment[] = {
    BAR_F1_RO(BarSegment, Length),
    {"LocalDir", RangeKind::Fixed, 9, nullptr,
     [](const BarSegment& s, int32_t c, double* out) {
         *out = s.LocalDir[c - 1];
         return 0;
     },
     nullptr},
    BAR_FN(BarSegment, 3, Stiffness),
    BAR_F1(BarSegment, SectionArea),
    BAR_F1(BarSegment, Density),
    BAR_F1(BarSegment, Young),
    BAR_F1(BarSegment, Poisson),
    BAR_F1(BarSegment, Tension),
    BAR_F1(BarSegment, Compression),
    BAR_F1(BarSegment, GrCohesion),
    BAR_F1(BarSegment, GrFrictionAngle),
    BAR_F1(BarSegment, GrStiffness),
    BAR_F1(BarSegment, LocalDamp),
    BAR_F1(BarSegment, StiffDamp),
    BAR_FN_RO(BarSegment, 3, MomIneArea),
    BAR_FN_RO(BarSegment, 3, MomIneRota),
    {"Width", RangeKind::Fixed, 2, nullptr, &GetN<BarSegment, 2, &BarSegment::Width>,
     [](BarSegment& s, int32_t c, double v) {
         s.Width[c - 1] = v;
         if (s.Width[0] > 0.0 && s.Width[1] > 0.0) {
             s.SectionArea = s.Width[0] * s.Width[1];
             Bar_Section_Properties(s);
         }
     }},
    BAR_F1_RO(BarSegment, Mass),
    BAR_F1_RO(BarSegment, VMass),
    {"GlobalForce", RangeKind::Fixed, 3, nullptr,
     [](const BarSegment& s, int32_t c, double* out) {
         double g[3];
         Mat3T_Mul_Vec(s.LocalDir, s.SegForce, g);
         *out = g[c - 1];
         return 0;
     },
     [](BarSegment& s, int32_t c, double v) {
         double g[3] = {0, 0, 0};
         g[c - 1] = v;
         Mat3_Mul_Vec(s.LocalDir, g, s.SegForce);
     }},
    {"LocalForce", RangeKind::Fixed, 3, nullptr, &GetN<BarSegment, 3, &BarSegment::LocalForce>,
     &SetN<BarSegment, 3, &BarSegment::SegForce>},
    BAR_FN(BarSegment, 3, GlobalMoment),
    BAR_FN(BarSegment, 3, LocalMoment),
    BAR_FN(BarSegment, 3, PlasticStrain),
    {"FailType", RangeKind::Single, 0, nullptr,
     [](const BarSegment& s, int32_t, double* out) {
         *out = s.FailType;
         return 0;
     },
     [](BarSegment& s, int32_t, double v) { s.FailType = values::Trunc_Int32(v); }},
};

const Entry<BarNode> kNode[] = {
    BAR_F1_RO(BarNode, Mass),
    BAR_F1_RO(BarNode, VMass),
    BAR_FN_RO(BarNode, 3, Coord0),
    BAR_FN_RO(BarNode, 3, Coord),
    BAR_FN(BarNode, 3, Acceleration),
    BAR_FN(BarNode, 3, Velocity),
    BAR_FN(BarNode, 3, DeltDisp),
    BAR_FN(BarNode, 3, Displace),
    BAR_FN(BarNode, 3, InternalForce),
    BAR_FN(BarNode, 3, AppliedForce),
    BAR_FN(BarNode, 3, FixedVel),
    BAR_FN(BarNode, 3, RotaAcc),
    BAR_FN(BarNode, 3, RotaVel),
    BAR_FN(BarNode, 3, DeltRotaDisp),
    BAR_FN(BarNode, 3, RotaDisp),
    BAR_FN(BarNode, 3, InternalMoment),
    BAR_FN(BarNode, 3, FixedRotaVel),
    BAR_FN(BarNode, 3, AppliedMoment),
    BAR_FN(BarNode, 3, GrLocalForce),
    BAR_FLAG(BarNode, IfApplyForce),
    BAR_FLAG(BarNode, IfFixVel),
    BAR_FLAG(BarNode, IfFixRotaVel),
    BAR_FLAG(BarNode, IfApplyMoment),
    BAR_F1(BarNode, PreTension),
    {"RelaElemID", RangeKind::Single, 0, nullptr,
     [](const BarNode& n, int32_t, double* out) {
         *out = Bar_Host_Element(n.RelaElem) ? n.RelaElem : -1;
         return 0;
     },
     [](BarNode& n, int32_t, double v) {
         const int32_t k = values::Trunc_Int32(v);
         if (k < 1 || k > static_cast<int32_t>(Elem_Vector.size())) return;
         n.RelaElem = Elem_Vector[static_cast<std::size_t>(k) - 1]->Id;
     }},
    BAR_FN(BarNode, 8, ElemRatio),
    {"GroutFailType", RangeKind::Single, 0, nullptr,
     [](const BarNode& n, int32_t, double* out) {
         *out = n.GroutFailType;
         return 0;
     },
     [](BarNode& n, int32_t, double v) { n.GroutFailType = values::Trunc_Int32(v); }},
};

const values::NameIndex<BarSegment> kSegmentIndex(kSegment);
const values::NameIndex<BarNode> kNodeIndex(kNode);

BarElement* Find_Bar(int32_t bar) {
    std::size_t i;
    const std::size_t count = BarCount < static_cast<int32_t>(BarList.size()) ? BarCount : BarList.size();
    if (!values::Item_Index(bar, count, &i)) {
        // English names the number given and the count; the Chinese text is the one it always was.
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("Error! The bar number %d is larger than the number of bars (%zu) or "
                                      "smaller than 1! Please check!",
                                      "错误! 当前杆件号超出了杆件总数或当前的杆件号小于1! 请检查!"),
                            bar, count));
        return nullptr;
    }
    return &BarList[i];
}

// Item `number` (from 1) of bar `bar`'s segments or nodes; nullptr after the bar's text or, for
// a number out of range, `outOfRange`.
template <class Item>
Item* Find_Bar_Part(int32_t bar, std::vector<Item> BarElement::*items, int32_t number,
                    const char* outOfRange) {
    BarElement* b = Find_Bar(bar);
    if (!b) return nullptr;
    std::vector<Item>& list = b->*items;
    std::size_t i;
    if (!values::Item_Index(number, list.size(), &i)) {
        Kernel_MessageBox(outOfRange);
        return nullptr;
    }
    return &list[i];
}

// Looks up, checks and runs one entry; -1 with the name text when it is unknown or not settable.
template <class Item>
int Access(const values::NameIndex<Item>& index, Item& item, const char* name, int32_t comp, double* out,
           const double* value, const char* unknown, bool (*usable)(const char*, double) = nullptr) {
    const Entry<Item>* e = index.Find(name);
    // The component is checked before the name: an entry found here has its range.
    if (e && !values::Component_In_Range(*e, item, comp)) return -1;
    if (!e || (value && !e->set)) {
        values::Refuse_Name(unknown, name, index, value != nullptr);
        return -1;
    }
    if (value) {
        if (usable && !usable(e->name, *value)) return -1;
        e->set(item, comp, *value);
        return 0;
    }
    return e->get(item, comp, out);
}

// A segment value a calculation can use: the ranges of the bar properties, a failure state
// 0 to 3, and a finite number for every other value. Shows the refusal otherwise.
bool Seg_Value_Usable(const char* name, double v) {
    const std::string_view n(name);
    struct Ranged {
        const char* name;
        ValueRange range;
    };
    static constexpr Ranged ranged[] = {
        {"SectionArea", ValueRange::Positive},    {"Density", ValueRange::Positive},
        {"Young", ValueRange::Positive},          {"Poisson", ValueRange::Poisson},
        {"Tension", ValueRange::NonNegative},     {"Compression", ValueRange::NonNegative},
        {"GrCohesion", ValueRange::NonNegative},  {"GrFrictionAngle", ValueRange::Angle},
        {"GrStiffness", ValueRange::NonNegative}, {"LocalDamp", ValueRange::Fraction},
        {"StiffDamp", ValueRange::NonNegative},   {"Width", ValueRange::NonNegative},
    };
    for (const Ranged& r : ranged)
        if (n == r.name) return Check_Value_Range(r.range, name, v);
    if (n == "FailType")
        return Check_Code_Range(name, v, 0, 3,
                                {"0 (intact), 1, 2 or 3 (failed in tension, compression or shear)",
                                 "为0（完好）、1、2或3（拉伸、压缩或剪切破坏）"});
    return Check_Value_Range(ValueRange::Finite, name, v);
}

bool Node_Value_Usable(const char* name, double v) {
    return Check_Value_Range(ValueRange::Finite, name, v);
}

// The bar vocabulary; GetBarValue and SetBarValue pass it first.
const values::Listed kBarValues[] = {
    {"FirstCoord", 3, false}, {"LastCoord", 3, false}, {"BarID", 1, false},
    {"Model", 1, true},       {"Type", 1, true},       {"TotalSeg", 1, false},
    {"TotalNode", 1, false},  {"Group", 1, true},      {"LandauMatNo", 1, true},
};

bool Changes_Derived(const char* name) {
    for (const char* n : {"SectionArea", "Density", "Young", "Poisson", "GrStiffness", "Width"})
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

}  // namespace

extern "C" int GetBarValue(int32_t bar, const char* name, int32_t comp, double* out) {
    BarElement* b = Find_Bar(bar);
    if (!b) return -1;
    if (!values::Gets(kBarValues, name)) {
        values::Refuse_Unlisted(kBarValues,
                                Kernel_Tr("There is no bar value named %s to get! Please check!",
                                          "不包含%s这样的杆件信息供输出!请检查!"),
                                name, false);
        return -1;
    }
    const std::string_view n = name ? name : "";
    const double* point = n == "FirstCoord" ? b->FirstCoord : n == "LastCoord" ? b->LastCoord : nullptr;
    if (point) {
        if (comp < 1 || comp > 3) {
            Kernel_MessageBox(
                tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to 3, now it is %d!",
                                          "错误! %s对应的ID号只能为1至3，现在为%d!"),
                                name, comp));
            return -1;
        }
        *out = point[comp - 1];
        return 0;
    }
    const int32_t* field = n == "BarID"         ? &b->BarID
                           : n == "Model"       ? &b->Model
                           : n == "Type"        ? &b->Type
                           : n == "TotalSeg"    ? &b->TotalSeg
                           : n == "TotalNode"   ? &b->TotalNode
                           : n == "Group"       ? &b->Group
                           : n == "LandauMatNo" ? &b->LandauMatNo
                                                : nullptr;
    if (!field) {
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("There is no bar value named %s to get! Please check!",
                                      "不包含%s这样的杆件信息供输出!请检查!"),
                            name ? name : "") +
            Accepted_Names_Of({"Model", "Type", "TotalSeg", "TotalNode", "Group", "LandauMatNo"}, n));
        return -1;
    }
    *out = *field;
    return 0;
}

extern "C" int SetBarValue(int32_t bar, const char* name, int32_t, double value) {
    Bar_Host_Changed = true;
    BarElement* b = Find_Bar(bar);
    if (!b) return -1;
    if (!values::Sets(kBarValues, name)) {
        values::Refuse_Unlisted(kBarValues,
                                Kernel_Tr("There is no bar value named %s to set! Please check!",
                                          "不包含%s这样的杆件信息供输出!请检查!"),
                                name, true);
        return -1;
    }
    const std::string_view n = name ? name : "";
    int32_t* field = n == "Model"         ? &b->Model
                     : n == "Type"        ? &b->Type
                     : n == "LandauMatNo" ? &b->LandauMatNo
                     : n == "Group"       ? &b->Group
                                          : nullptr;
    if (!field) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("There is no bar value named %s to get! Please check!",
                                                    "不包含%s这样的杆件信息供输出!请检查!"),
                                          name ? name : "") +
                          Accepted_Names_Of({"Model", "Type", "LandauMatNo", "Group"}, n));
        return -1;
    }
    if (n == "Model" &&
        !Check_Code_Range(name, value, BarModel_None, BarModel_Failure,
                          {"0 (none), 1 (linear) or 2 (failure)", "为0（无）、1（线性）或2（破坏）"}))
        return -1;
    if (!Check_Value_Range(ValueRange::Finite, name, value)) return -1;
    *field = values::Trunc_Int32(value);
    b->SourceWarned = 0;
    return 0;
}

namespace {

// A segment or node value read or written through its index; a missing item has shown its text.
template <class Item>
int Get_Part(const values::NameIndex<Item>& index, Item* item, const char* name, int32_t comp, double* out,
             const char* unknown) {
    if (!item) return -1;
    return Access(index, *item, name, comp, out, nullptr, unknown);
}

template <class Item>
int Set_Part(const values::NameIndex<Item>& index, Item* item, const char* name, int32_t comp, double value,
             const char* unknown, bool (*usable)(const char*, double)) {
    if (!item) return -1;
    double unused = 0.0;
    return Access(index, *item, name, comp, &unused, &value, unknown, usable);
}

constexpr tovrix::TextPair Segment_Out_Of_Range = {
    "Error! The bar segment number is larger than the number of bar segments or smaller than 1! Please "
    "check!",
    "错误! 当前杆件的单元号超出了杆件单元的总数或当前的杆件单元号小于1! 请检查!"};
constexpr tovrix::TextPair Node_Out_Of_Range = {
    "Error! The bar node number is larger than the number of bar nodes or smaller than 1! Please check!",
    "错误! 当前杆件的节点号超出了杆件节点的总数或当前的杆件节点号小于1! 请检查!"};

BarSegment* Find_Bar_Segment(int32_t bar, int32_t seg) {
    return Find_Bar_Part(bar, &BarElement::Segments, seg, Kernel_Tr(Segment_Out_Of_Range));
}

BarNode* Find_Bar_Node(int32_t bar, int32_t node) {
    return Find_Bar_Part(bar, &BarElement::Nodes, node, Kernel_Tr(Node_Out_Of_Range));
}

}  // namespace

extern "C" int GetBarSegValue(int32_t bar, int32_t seg, const char* name, int32_t comp, double* out) {
    return Get_Part(kSegmentIndex, Find_Bar_Segment(bar, seg), name, comp, out,
                    Kernel_Tr("There is no bar segment value named %s to get! Please check!",
                              "不包含%s这样的杆件单元信息供输出!请检查!"));
}

extern "C" int SetBarSegValue(int32_t bar, int32_t seg, const char* name, int32_t comp, double value) {
    Bar_Host_Changed = true;
    if (Set_Part(kSegmentIndex, Find_Bar_Segment(bar, seg), name, comp, value,
                 Kernel_Tr("There is no bar segment value named %s to set! Please check!",
                           "不包含%s这样的杆件单元信息供设置!请检查!"),
                 Seg_Value_Usable) != 0)
        return -1;
    if (Changes_Derived(name)) Bar_Segment_Mass_Stiffness(bar - 1, seg - 1);
    return 0;
}

extern "C" int GetBarNodalValue(int32_t bar, int32_t node, const char* name, int32_t comp, double* out) {
    return Get_Part(kNodeIndex, Find_Bar_Node(bar, node), name, comp, out,
                    Kernel_Tr("There is no bar node value named %s to get! Please check!",
                              "不包含%s这样的杆件节点信息供输出!请检查!"));
}

extern "C" int SetBarNodalValue(int32_t bar, int32_t node, const char* name, int32_t comp, double value) {
    Bar_Host_Changed = true;
    return Set_Part(kNodeIndex, Find_Bar_Node(bar, node), name, comp, value,
                    Kernel_Tr("There is no bar node value named %s to set! Please check!",
                              "不包含%s这样的杆件节点信息供设置!请检查!"),
                    Node_Value_Usable);
}

std::vector<ValueNameInfo> Bar_Value_Names() {
    return values::Listed_Names(kBarValues);
}
std::vector<ValueNameInfo> BarSeg_Value_Names() {
    return values::Names_Of(kSegment);
}
std::vector<ValueNameInfo> BarNode_Value_Names() {
    return values::Names_Of(kNode);
}
