// The name tables behind the values by name (internal to the value access): one entry per
// value name with its component range, its reader and, when the name may be set, its writer.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "platform/numbers.h"

// One name of a value vocabulary, for the script reference: its component count (0 when the
// item decides it, as for an element's nodes) and whether it may be set. In table order.
struct ValueNameInfo {
    const char* name;
    int32_t components;
    bool settable;
};

namespace values {

enum class RangeKind : uint8_t {
    Single,         // one value; the component is ignored
    Fixed,          // 1..count
    Counted,        // 1..n of the item, n from Entry::limit
    CountedSpaced,  // the same with the node vocabulary's text
    Quiet,          // checked by the reader itself: outside the list writes nothing, no message
};

// Reader: writes *out and returns 0, or returns -1 (with *out written as the name says).
template <class Item>
using Reader = int (*)(const Item& item, int32_t comp, double* out);
// Writer: stores the value (component already checked).
template <class Item>
using Writer = void (*)(Item& item, int32_t comp, double value);

template <class Item>
struct Entry {
    const char* name;
    RangeKind range;
    int32_t count;  // Fixed: the upper bound
    int32_t (*limit)(const Item& item);
    Reader<Item> get;
    Writer<Item> set;  // null: not settable
};

// Name to entry of one table, built once.
template <class Item>
class NameIndex {
public:
    template <std::size_t N>
    explicit NameIndex(const Entry<Item> (&table)[N]) {
        for (const Entry<Item>& e : table) {
            map_.emplace(e.name, &e);
            order_.push_back(&e);
        }
    }
    const Entry<Item>* Find(const char* name) const {
        if (!name) return nullptr;
        const auto it = map_.find(std::string_view(name));
        return it == map_.end() ? nullptr : it->second;
    }

    // The names in table order: every name, or only those that may be set.
    std::vector<std::string_view> Names(bool settable) const {
        std::vector<std::string_view> names;
        for (const Entry<Item>* e : order_)
            if (!settable || e->set) names.emplace_back(e->name);
        return names;
    }

private:
    std::unordered_map<std::string_view, const Entry<Item>*> map_;
    std::vector<const Entry<Item>*> order_;
};

// Shows the range text and returns false when comp lies outside the entry's range.
template <class Item>
bool Component_In_Range(const Entry<Item>& e, const Item& item, int32_t comp) {
    switch (e.range) {
        case RangeKind::Fixed:
            if (comp >= 1 && comp <= e.count) return true;
            Kernel_MessageBox(
                tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to %d, now it is %d!",
                                          "错误! %s对应的ID号只能为1至%d，现在为%d!"),
                                e.name, e.count, comp));
            return false;
        case RangeKind::Counted: {
            const int32_t n = e.limit(item);
            if (comp >= 1 && comp <= n) return true;
            Kernel_MessageBox(
                tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to %d, now it is %d!",
                                          "错误! %s对应的ID号只能为1至%d，现在为%d!"),
                                e.name, n, comp));
            return false;
        }
        case RangeKind::CountedSpaced: {
            const int32_t n = e.limit(item);
            if (comp >= 1 && comp <= n) return true;
            Kernel_MessageBox(
                tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to %d , now it is %d!",
                                          "错误! %s对应的ID号只能为1至%d ，现在为%d!"),
                                e.name, n, comp));
            return false;
        }
        case RangeKind::Single:
        case RangeKind::Quiet:
            break;
    }
    return true;
}

// The vocabulary text with the name as given (a null name reads as empty).
inline void Refuse_Name(const char* format, const char* name) {
    Kernel_MessageBox(tovrix::FormatC(format, name ? name : ""));
}

// The same with the names of the table that may be read (or set) listed.
template <class Item>
void Refuse_Name(const char* format, const char* name, const NameIndex<Item>& index, bool settable) {
    Kernel_MessageBox(tovrix::FormatC(format, name ? name : "") +
                      Accepted_Names(index.Names(settable), name ? name : ""));
}

// 1-based item number to a 0-based position, false when outside 1..size.
inline bool Item_Index(int64_t number, std::size_t size, std::size_t* index) {
    const uint64_t i = static_cast<uint64_t>(number) - 1u;
    if (i >= size) return false;
    *index = static_cast<std::size_t>(i);
    return true;
}

// Item_Index, or false after a message box with rangeText (given the number and the item count).
inline bool Take_Item_Index(int64_t number, std::size_t size, const tovrix::TextPair& rangeText,
                            std::size_t* index) {
    if (Item_Index(number, size, index)) return true;
    Kernel_MessageBox(tovrix::FormatC(Kernel_Tr(rangeText), static_cast<long long>(number), size));
    return false;
}

// Truncation toward zero into 32 bits; not-a-number gives 0 and the ends saturate.
inline int32_t Trunc_Int32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Flag from a value: 0 exactly gives 0, anything else (not-a-number too) 1.
inline uint8_t Flag_Of(double v) {
    return v == 0.0 ? 0 : 1;
}

inline double Length3(const double* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Derived tensor measures shared by nodes and elements.
double Principal_Value(const double* tensor, int32_t comp);      // comp 1..3
double Principal_Direction(const double* tensor, int32_t comp);  // comp 1..9
double Bulk_Plastic_Strain(const double* e);
double Shear_Plastic_Strain(const double* e);
double Mises_Stress(const double* s);
double Mean_Stress(const double* s);
// Damage component 1..3 from current and initial tensile strength and cohesion.
double Strength_Damage(double tension, double tension0, double cohesion, double cohesion0, int32_t comp);

// The names of a table with their component counts and whether they may be set.
template <class Item, std::size_t N>
std::vector<ValueNameInfo> Names_Of(const Entry<Item> (&table)[N]) {
    std::vector<ValueNameInfo> names;
    for (const Entry<Item>& e : table)
        names.push_back({e.name,
                         e.range == RangeKind::Single  ? 1
                         : e.range == RangeKind::Fixed ? e.count
                                                       : 0,
                         e.set != nullptr});
    return names;
}

}  // namespace values
