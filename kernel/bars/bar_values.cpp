// Values of bars, segments and nodes by name: the check order is bar, segment or node,
// component, name; a refusal shows its text and changes nothing. Segments and nodes take the
// named rows of their field tables.
#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "kernel/bars/bar_fields.h"
#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/core/state.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/value_names.h"
#include "kernel/core/value_ranges.h"
#include "kernel/core/vector_math.h"

namespace {

// A segment or node value by name: a named row of the record's table (bar_fields.h), read and
// written through the row unless the row has its own reader or writer below, or a value formed
// from the rows.
template <class Record>
struct Own {
    const char* name;
    int (*get)(const Record& r, int32_t comp, double* out);  // null: the row's
    void (*set)(Record& r, int32_t comp, double value);      // null: the row's
    int32_t width = 0;                                       // a value of no row: its components
    bool settable = false;
    const char* before = nullptr;  // a value of no row: the named row it comes before (null: last)
};

template <class Record>
struct Named {
    const char* name;
    int32_t width;
    bool settable;
    const RecordField<Record>* row;  // null for a value of no row
    const Own<Record>* own;          // null: the row's reader and writer
};

const Own<BarSegment> Segment_Own[] = {
    {"Width", nullptr,
     [](BarSegment& s, int32_t c, double v) {
         s.Width[c - 1] = v;
         if (s.Width[0] > 0.0 && s.Width[1] > 0.0) {
             s.SectionArea = s.Width[0] * s.Width[1];
             Bar_Section_Properties(s);
         }
     }},
    {"LocalForce", nullptr, [](BarSegment& s, int32_t c, double v) { s.SegForce[c - 1] = v; }},
    // Formed from the segment force in the segment's frame.
    {"GlobalForce",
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
     },
     3, true, "LocalForce"},
};

const Own<BarNode> Node_Own[] = {
    {"RelaElemID",
     [](const BarNode& n, int32_t, double* out) {
         *out = Bar_Host_Element(n.RelaElem) ? n.RelaElem : -1;
         return 0;
     },
     [](BarNode& n, int32_t, double v) {
         const int32_t k = values::Trunc_Int32(v);
         if (k < 1 || k > static_cast<int32_t>(Elem_Vector.size())) return;
         n.RelaElem = Elem_Vector[static_cast<std::size_t>(k) - 1]->Id;
     }},
};

// The vocabulary of a record: its named rows in table order, each value of no row before the row
// it names (else after them).
template <class Record, std::size_t N>
std::vector<Named<Record>> Vocabulary(std::span<const RecordField<Record>> table,
                                      const Own<Record> (&own)[N]) {
    std::vector<Named<Record>> names;
    auto own_of = [&](const char* name) -> const Own<Record>* {
        for (const Own<Record>& o : own)
            if (std::strcmp(o.name, name) == 0) return &o;
        return nullptr;
    };
    for (const RecordField<Record>& f : table)
        if (f.uses & Field_Get)
            names.push_back({f.name, f.width, (f.uses & Field_Set) != 0, &f, own_of(f.name)});
    for (const Own<Record>& o : own) {
        bool row = false;
        for (const Named<Record>& n : names) row = row || n.own == &o;
        if (row) continue;
        auto at = names.end();
        if (o.before)
            at = std::find_if(names.begin(), names.end(),
                              [&](const Named<Record>& n) { return std::strcmp(n.name, o.before) == 0; });
        names.insert(at, {o.name, o.width, o.settable, nullptr, &o});
    }
    return names;
}

const std::vector<Named<BarSegment>>& Segment_Names() {
    static const std::vector<Named<BarSegment>> names = Vocabulary(Bar_Segment_Field_Table(), Segment_Own);
    return names;
}

const std::vector<Named<BarNode>>& Node_Names() {
    static const std::vector<Named<BarNode>> names = Vocabulary(Bar_Node_Field_Table(), Node_Own);
    return names;
}

template <class Record>
const Named<Record>* Find_Name(const std::vector<Named<Record>>& names, const char* name) {
    if (!name) return nullptr;
    for (const Named<Record>& n : names)
        if (std::strcmp(n.name, name) == 0) return &n;
    return nullptr;
}

template <class Record>
std::vector<std::string_view> Names_Taken(const std::vector<Named<Record>>& names, bool settable) {
    std::vector<std::string_view> taken;
    for (const Named<Record>& n : names)
        if (!settable || n.settable) taken.emplace_back(n.name);
    return taken;
}

// A value read through its row: integers and flags as doubles, flags as 0 or 1.
template <class Record>
double Row_Value(const RecordField<Record>& f, const Record& r, int32_t c) {
    const double v = f.Read(r, c);
    return f.kind == FieldKind::U8 ? (v != 0.0 ? 1.0 : 0.0) : v;
}

// A value written through its row: integers truncated, flags 1 for any value but 0.
template <class Record>
void Write_Row(const RecordField<Record>& f, Record& r, int32_t c, double v) {
    if (f.kind == FieldKind::I32)
        f.I32(r)[c] = values::Trunc_Int32(v);
    else if (f.kind == FieldKind::U8)
        f.U8(r)[c] = values::Flag_Of(v);
    else
        f.F64(r)[c] = v;
}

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

// Looks up, checks and runs one name; -1 with the name text when it is unknown or not settable.
// The component is checked before the name: a name found here has its range.
template <class Record>
int Access(const std::vector<Named<Record>>& names, Record& item, const char* name, int32_t comp, double* out,
           const double* value, const char* unknown, bool (*usable)(const Named<Record>&, double) = nullptr) {
    const Named<Record>* n = Find_Name(names, name);
    if (n && n->width > 1 && (comp < 1 || comp > n->width)) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to %d, now it is %d!",
                                                    "错误! %s对应的ID号只能为1至%d，现在为%d!"),
                                          n->name, n->width, comp));
        return -1;
    }
    if (!n || (value && !n->settable)) {
        Kernel_MessageBox(tovrix::FormatC(unknown, name ? name : "") +
                          Accepted_Names(Names_Taken(names, value != nullptr), name ? name : ""));
        return -1;
    }
    // A single value takes no component.
    const int32_t c = n->width > 1 ? comp : 1;
    if (value) {
        if (usable && !usable(*n, *value)) return -1;
        if (n->own && n->own->set)
            n->own->set(item, c, *value);
        else
            Write_Row(*n->row, item, c - 1, *value);
        return 0;
    }
    if (n->own && n->own->get) return n->own->get(item, c, out);
    *out = Row_Value(*n->row, item, c - 1);
    return 0;
}

// A segment value a calculation can use: the range of its row, a failure state 0 to 3, and a
// finite number for every other value. Shows the refusal otherwise.
bool Seg_Value_Usable(const Named<BarSegment>& n, double v) {
    if (std::strcmp(n.name, "FailType") == 0)
        return Check_Code_Range(n.name, v, 0, 3,
                                {"0 (intact), 1, 2 or 3 (failed in tension, compression or shear)",
                                 "为0（完好）、1、2或3（拉伸、压缩或剪切破坏）"});
    return Check_Value_Range(n.row ? n.row->range : ValueRange::Finite, n.name, v);
}

bool Node_Value_Usable(const Named<BarNode>& n, double v) {
    return Check_Value_Range(ValueRange::Finite, n.name, v);
}

// The named row of the bar record that reads (or writes) the name; null for none.
const BarField* Bar_Row(const char* name, bool write) {
    if (!name) return nullptr;
    for (const BarField& f : Bar_Field_Table())
        if ((f.uses & (write ? Field_Set : Field_Get)) && std::strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

int Refuse_Bar_Name(const char* format, const char* name, bool write) {
    std::vector<std::string_view> names;
    for (const BarField& f : Bar_Field_Table())
        if (f.uses & (write ? Field_Set : Field_Get)) names.emplace_back(f.name);
    Kernel_MessageBox(tovrix::FormatC(format, name ? name : "") + Accepted_Names(names, name ? name : ""));
    return -1;
}

}  // namespace

extern "C" int GetBarValue(int32_t bar, const char* name, int32_t comp, double* out) {
    BarElement* b = Find_Bar(bar);
    if (!b) return -1;
    const BarField* f = Bar_Row(name, false);
    if (!f)
        return Refuse_Bar_Name(Kernel_Tr("There is no bar value named %s to get! Please check!",
                                         "不包含%s这样的杆件信息供输出!请检查!"),
                               name, false);
    if (f->width > 1 && (comp < 1 || comp > f->width)) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to %d, now it is %d!",
                                                    "错误! %s对应的ID号只能为1至%d，现在为%d!"),
                                          name, f->width, comp));
        return -1;
    }
    *out = f->Read(*b, f->width > 1 ? comp - 1 : 0);
    return 0;
}

extern "C" int SetBarValue(int32_t bar, const char* name, int32_t, double value) {
    Bar_Host_Changed = true;
    BarElement* b = Find_Bar(bar);
    if (!b) return -1;
    const BarField* f = Bar_Row(name, true);
    if (!f)
        return Refuse_Bar_Name(Kernel_Tr("There is no bar value named %s to set! Please check!",
                                         "不包含%s这样的杆件信息供输出!请检查!"),
                               name, true);
    if (std::strcmp(f->name, "Model") == 0 &&
        !Check_Code_Range(name, value, BarModel_None, BarModel_Failure,
                          {"0 (none), 1 (linear) or 2 (failure)", "为0（无）、1（线性）或2（破坏）"}))
        return -1;
    if (!Check_Value_Range(ValueRange::Finite, name, value)) return -1;
    Write_Row(*f, *b, 0, value);
    b->SourceWarned = 0;
    return 0;
}

namespace {

// A segment or node value read or written by name; a missing item has shown its text.
template <class Record>
int Get_Part(const std::vector<Named<Record>>& names, Record* item, const char* name, int32_t comp,
             double* out, const char* unknown) {
    if (!item) return -1;
    return Access(names, *item, name, comp, out, nullptr, unknown);
}

template <class Record>
int Set_Part(const std::vector<Named<Record>>& names, Record* item, const char* name, int32_t comp,
             double value, const char* unknown, bool (*usable)(const Named<Record>&, double)) {
    if (!item) return -1;
    double unused = 0.0;
    return Access(names, *item, name, comp, &unused, &value, unknown, usable);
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
    return Get_Part(Segment_Names(), Find_Bar_Segment(bar, seg), name, comp, out,
                    Kernel_Tr("There is no bar segment value named %s to get! Please check!",
                              "不包含%s这样的杆件单元信息供输出!请检查!"));
}

extern "C" int SetBarSegValue(int32_t bar, int32_t seg, const char* name, int32_t comp, double value) {
    Bar_Host_Changed = true;
    if (Set_Part(Segment_Names(), Find_Bar_Segment(bar, seg), name, comp, value,
                 Kernel_Tr("There is no bar segment value named %s to set! Please check!",
                           "不包含%s这样的杆件单元信息供设置!请检查!"),
                 Seg_Value_Usable) != 0)
        return -1;
    const Named<BarSegment>* n = Find_Name(Segment_Names(), name);
    if (n->row && (n->row->uses & Field_Material)) Bar_Segment_Mass_Stiffness(bar - 1, seg - 1);
    return 0;
}

extern "C" int GetBarNodalValue(int32_t bar, int32_t node, const char* name, int32_t comp, double* out) {
    return Get_Part(Node_Names(), Find_Bar_Node(bar, node), name, comp, out,
                    Kernel_Tr("There is no bar node value named %s to get! Please check!",
                              "不包含%s这样的杆件节点信息供输出!请检查!"));
}

extern "C" int SetBarNodalValue(int32_t bar, int32_t node, const char* name, int32_t comp, double value) {
    Bar_Host_Changed = true;
    return Set_Part(Node_Names(), Find_Bar_Node(bar, node), name, comp, value,
                    Kernel_Tr("There is no bar node value named %s to set! Please check!",
                              "不包含%s这样的杆件节点信息供设置!请检查!"),
                    Node_Value_Usable);
}

std::vector<ValueNameInfo> Bar_Value_Names() {
    std::vector<ValueNameInfo> names;
    for (const BarField& f : Bar_Field_Table())
        if (f.uses & Field_Get) names.push_back({f.name, f.width, (f.uses & Field_Set) != 0});
    return names;
}
namespace {

template <class Record>
std::vector<ValueNameInfo> Infos(const std::vector<Named<Record>>& names) {
    std::vector<ValueNameInfo> infos;
    for (const Named<Record>& n : names) infos.push_back({n.name, n.width, n.settable});
    return infos;
}

}  // namespace

std::vector<ValueNameInfo> BarSeg_Value_Names() {
    return Infos(Segment_Names());
}
std::vector<ValueNameInfo> BarNode_Value_Names() {
    return Infos(Node_Names());
}
