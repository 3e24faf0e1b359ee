// The fields of the pore-seepage and heat node records (record_fields.h), one table a record:
// each field named once, with its accessor and what it takes part in (its dump block and place
// there, the value by name for reading and writing, the monitor keyword, the published value).
// A row reads and writes through the node that holds the record. The tables hold accessors, not
// storage: the records and the passes over them stay as they are. The state dump, the values by
// name, the monitors and the result publication walk the tables.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "kernel/blocks/block_node.h"
#include "kernel/core/record_fields.h"
#include "kernel/core/value_names.h"

using PoreNodeField = RecordField<NodePoreData, BlockNode>;
using HeatNodeField = RecordField<NodeHeatData, BlockNode>;

namespace node_fields {

template <class>
struct Member_Of;
template <class R, class T>
struct Member_Of<T R::*> {
    using Record = R;
    using Type = T;
};

template <auto M>
void* Member_At(typename Member_Of<decltype(M)>::Record& r) {
    return &(r.*M);
}

template <class R>
using Getter = double (*)(const BlockNode&, const R&);
template <class R>
using Setter = void (*)(BlockNode&, R&, double);

// A row of member M (a double or a one-byte flag): its uses, its place in its dump block
// (Field_Dump or Field_Working), its monitor keyword and its published component.
template <auto M>
constexpr RecordField<typename Member_Of<decltype(M)>::Record, BlockNode> Member(
    const char* name, uint16_t uses, int8_t place = 0, const char* watch = nullptr,
    Getter<typename Member_Of<decltype(M)>::Record> get = nullptr,
    Setter<typename Member_Of<decltype(M)>::Record> set = nullptr,
    Getter<typename Member_Of<decltype(M)>::Record> watched = nullptr) {
    using R = typename Member_Of<decltype(M)>::Record;
    using T = typename Member_Of<decltype(M)>::Type;
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, uint8_t> || std::is_same_v<T, double[6]>);
    RecordField<R, BlockNode> f{name, 1, FieldKind::F64, uses, &Member_At<M>};
    if constexpr (std::is_same_v<T, uint8_t>) f.kind = FieldKind::U8;
    if constexpr (std::is_same_v<T, double[6]>) f.width = 6;
    f.place = place;
    if (watch) f.monitor = FieldMonitor::Named, f.monitorStem = watch;
    f.get = get, f.set = set, f.watched = watched;
    return f;
}

// A value by name formed from others (no member of its own).
template <class R>
constexpr RecordField<R, BlockNode> Derived(const char* name, uint16_t uses, Getter<R> get,
                                            Setter<R> set = nullptr, const char* watch = nullptr) {
    RecordField<R, BlockNode> f{name, 1, FieldKind::F64, uses, nullptr};
    if (watch) f.monitor = FieldMonitor::Named, f.monitorStem = watch;
    f.get = get, f.set = set;
    return f;
}

// A row's published variable and component, and its place among the monitor keys.
template <class R>
constexpr RecordField<R, BlockNode> Published_As(RecordField<R, BlockNode> f, FieldPublished v, int32_t c,
                                                 int8_t monitorPlace = 0) {
    f.published = v, f.publishedComponent = c, f.monitorPlace = monitorPlace;
    return f;
}

// The rows of one dump block (Field_Dump or Field_Working) in their places.
template <class R>
std::vector<const RecordField<R, BlockNode>*> Dump_Order(std::span<const RecordField<R, BlockNode>> table,
                                                         uint16_t block) {
    std::vector<const RecordField<R, BlockNode>*> order;
    for (const auto& f : table)
        if (f.uses & block) order.push_back(&f);
    std::vector<const RecordField<R, BlockNode>*> placed(order.size(), nullptr);
    for (const auto* f : order) placed[static_cast<std::size_t>(f->place - 1)] = f;
    return placed;
}

template <class R>
const RecordField<R, BlockNode>* Find(std::span<const RecordField<R, BlockNode>> table,
                                      std::string_view name) {
    for (const auto& f : table)
        if ((f.Gets() || f.Sets()) && name == f.name) return &f;
    return nullptr;
}

// The names a reader takes (every named field) or a writer takes, in table order.
template <class R>
std::vector<std::string_view> Names(std::span<const RecordField<R, BlockNode>> table, bool set) {
    std::vector<std::string_view> names;
    for (const auto& f : table)
        if (set ? f.Sets() : f.Gets()) names.emplace_back(f.name);
    return names;
}

template <class R>
std::vector<ValueNameInfo> Listed_Names(std::span<const RecordField<R, BlockNode>> table) {
    std::vector<ValueNameInfo> names;
    for (const auto& f : table)
        if (f.Gets()) names.push_back({f.name, f.width, f.Sets()});
    return names;
}

// The monitor keywords of a table in their places.
template <class R>
std::vector<std::string_view> Monitor_Words(std::span<const RecordField<R, BlockNode>> table) {
    std::vector<const RecordField<R, BlockNode>*> rows;
    for (const auto& f : table)
        if (f.monitor == FieldMonitor::Named) rows.push_back(&f);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto* a, const auto* b) { return a->monitorPlace < b->monitorPlace; });
    std::vector<std::string_view> words;
    for (const auto* f : rows) words.emplace_back(f->monitorStem);
    return words;
}

// The monitor's value of `keyword` from the node's record, or from a record of defaults where
// it has none; false for a keyword the table does not watch.
template <class R>
bool Watch(std::span<const RecordField<R, BlockNode>> table, const BlockNode& n, const R* record,
           std::string_view keyword, double& v) {
    for (const auto& f : table) {
        if (f.monitor != FieldMonitor::Named || keyword != f.monitorStem) continue;
        static const R defaults;
        v = f.Watched(n, record ? *record : defaults);
        return true;
    }
    return false;
}

// The published value of a row at a node: 0 for a member of a record the node does not have, a
// value formed from others from a record of defaults.
template <class R>
double Published_Value(const RecordField<R, BlockNode>& f, const BlockNode& n, const R* record) {
    static const R defaults;
    if (record) return f.Watched(n, *record);
    return f.at ? 0.0 : f.Watched(n, defaults);
}

}  // namespace node_fields

// The two tables, in the order of their value names (the pore-seepage and heat modules define
// them beside their values by name).
std::span<const PoreNodeField> Pore_Node_Fields();
std::span<const HeatNodeField> Heat_Node_Fields();

// The rows of a dump block (Field_Dump or Field_Working) of the pore and heat records, in their
// places.
const std::vector<const PoreNodeField*>& Pore_Dump_Fields(uint16_t block);
const std::vector<const HeatNodeField*>& Heat_Dump_Fields(uint16_t block);

// A node monitor's value of a pore or heat keyword ("satruation", "temperature", ...) from the
// node's record, or from a record of defaults where the node has none; false for another keyword.
bool Pore_Node_Watch(const BlockNode& n, std::string_view keyword, double& v);
bool Heat_Node_Watch(const BlockNode& n, std::string_view keyword, double& v);
// The monitor keywords of the pore and heat records, in their order.
const std::vector<std::string_view>& Pore_Monitor_Words();
const std::vector<std::string_view>& Heat_Monitor_Words();
