// The fields of the pore-seepage and heat node records, one table a record: each field named
// once, with its width, its accessor and what it takes part in (its block of the state dump and
// its place there, the value by name for reading and writing, the monitor keyword). The tables
// hold accessors, not storage: the records and the passes over them stay as they are. The state
// dump, the values by name and the monitors walk the tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "kernel/blocks/block_node.h"
#include "kernel/core/value_names.h"

// What a field is to a restart. Every member of a record has a field with one of these, so that
// a member added to the record and left out of its table is seen (the table tests walk the
// record's bytes).
enum class NodeFieldRole : uint8_t {
    State,    // in the node block of the state dump, at its place
    Working,  // in the working-values block of the state dump, at its place
    Model,    // a property or condition that the model's script sets, not held in a state file
    Renewed,  // formed by a pass or a restore before anything reads it
    Derived,  // a value by name formed from other fields (no member of its own)
};

enum NodeFieldUse : uint8_t {
    Node_Field_Get = 1,  // read by name
    Node_Field_Set = 2,  // written by name
};

template <class Record>
struct NodeField {
    const char* name;  // the value name; a member without one carries its member name
    int32_t width;     // components by name
    NodeFieldRole role;
    int8_t place;       // 1-based place in its dump block (State, Working), else 0
    uint8_t use;        // Node_Field_Get | Node_Field_Set
    const char* watch;  // the monitor keyword, or null
    // The member (null for a derived value) and its size in bytes.
    void* (*at)(Record&);
    uint32_t bytes;
    double (*get)(const BlockNode&, const Record&);
    void (*set)(BlockNode&, Record&, double);
    // The monitor's value where it is not the value by name.
    double (*watched)(const BlockNode&, const Record&);

    bool Gets() const { return (use & Node_Field_Get) != 0; }
    bool Sets() const { return (use & Node_Field_Set) != 0; }
    // The dumped double of a State or Working field.
    double& Double(Record& r) const { return *static_cast<double*>(at(r)); }
    const double& Double(const Record& r) const { return Double(const_cast<Record&>(r)); }
};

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
template <auto M>
double Read_Member(const BlockNode&, const typename Member_Of<decltype(M)>::Record& r) {
    return r.*M;
}
template <auto M>
void Write_Member(BlockNode&, typename Member_Of<decltype(M)>::Record& r, double v) {
    r.*M = v;
}

// A field of member M; get and set default to the member itself where the field takes part in
// reading or writing by name.
template <auto M>
constexpr NodeField<typename Member_Of<decltype(M)>::Record> Member(
    const char* name, NodeFieldRole role, int8_t place, uint8_t use, const char* watch = nullptr,
    double (*get)(const BlockNode&, const typename Member_Of<decltype(M)>::Record&) = nullptr,
    void (*set)(BlockNode&, typename Member_Of<decltype(M)>::Record&, double) = nullptr,
    double (*watched)(const BlockNode&, const typename Member_Of<decltype(M)>::Record&) = nullptr) {
    using R = typename Member_Of<decltype(M)>::Record;
    using T = typename Member_Of<decltype(M)>::Type;
    if constexpr (std::is_same_v<T, double>) {
        if (!get && (use & Node_Field_Get)) get = &Read_Member<M>;
        if (!set && (use & Node_Field_Set)) set = &Write_Member<M>;
    }
    return NodeField<R>{name, 1, role, place, use, watch, &Member_At<M>, sizeof(T), get, set, watched};
}

// A value by name formed from others.
template <class R>
constexpr NodeField<R> Derived(const char* name, uint8_t use, double (*get)(const BlockNode&, const R&),
                               void (*set)(BlockNode&, R&, double) = nullptr, const char* watch = nullptr,
                               double (*watched)(const BlockNode&, const R&) = nullptr) {
    return NodeField<R>{name, 1, NodeFieldRole::Derived, 0, use, watch, nullptr, 0, get, set, watched};
}

// The fields of one dump block in their places.
template <class R>
std::vector<const NodeField<R>*> Dump_Order(std::span<const NodeField<R>> table, NodeFieldRole block) {
    std::vector<const NodeField<R>*> order;
    for (const NodeField<R>& f : table)
        if (f.role == block) order.push_back(&f);
    std::vector<const NodeField<R>*> placed(order.size(), nullptr);
    for (const NodeField<R>* f : order) placed[static_cast<std::size_t>(f->place - 1)] = f;
    return placed;
}

template <class R>
const NodeField<R>* Find(std::span<const NodeField<R>> table, std::string_view name) {
    for (const NodeField<R>& f : table)
        if ((f.Gets() || f.Sets()) && name == f.name) return &f;
    return nullptr;
}

// The names a reader takes (every named field) or a writer takes, in table order.
template <class R>
std::vector<std::string_view> Names(std::span<const NodeField<R>> table, bool set) {
    std::vector<std::string_view> names;
    for (const NodeField<R>& f : table)
        if (set ? f.Sets() : f.Gets()) names.emplace_back(f.name);
    return names;
}

template <class R>
std::vector<ValueNameInfo> Listed_Names(std::span<const NodeField<R>> table) {
    std::vector<ValueNameInfo> names;
    for (const NodeField<R>& f : table)
        if (f.Gets()) names.push_back({f.name, f.width, f.Sets()});
    return names;
}

// The dump blocks of the one table of record R, each in its places.
template <class R>
const std::vector<const NodeField<R>*>& Dump_Fields(std::span<const NodeField<R>> table,
                                                    NodeFieldRole block) {
    static const std::vector<const NodeField<R>*> state = Dump_Order(table, NodeFieldRole::State);
    static const std::vector<const NodeField<R>*> working = Dump_Order(table, NodeFieldRole::Working);
    return block == NodeFieldRole::Working ? working : state;
}

// The monitor's value of `keyword` from the node's record, or from a record of defaults where
// it has none; false for a keyword the table does not watch.
template <class R>
bool Watch(std::span<const NodeField<R>> table, const BlockNode& n, const R* record, std::string_view keyword,
           double& v) {
    for (const NodeField<R>& f : table) {
        if (!f.watch || keyword != f.watch) continue;
        static const R defaults;
        const R& r = record ? *record : defaults;
        v = f.watched ? f.watched(n, r) : f.get(n, r);
        return true;
    }
    return false;
}

}  // namespace node_fields

using PoreNodeField = NodeField<NodePoreData>;
using HeatNodeField = NodeField<NodeHeatData>;

// The two tables, in the order of their value names (the pore-seepage and heat modules define
// them beside their values by name).
std::span<const PoreNodeField> Pore_Node_Fields();
std::span<const HeatNodeField> Heat_Node_Fields();

// The fields of a dump block of the pore and heat records, in their places.
const std::vector<const PoreNodeField*>& Pore_Dump_Fields(NodeFieldRole block);
const std::vector<const HeatNodeField*>& Heat_Dump_Fields(NodeFieldRole block);

// A node monitor's value of a pore or heat keyword ("satruation", "temperature", ...) from the
// node's record, or from a record of defaults where the node has none; false for another keyword.
bool Pore_Node_Watch(const BlockNode& n, std::string_view keyword, double& v);
bool Heat_Node_Watch(const BlockNode& n, std::string_view keyword, double& v);
