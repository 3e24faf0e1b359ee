// The value vocabularies of the modules whose readers pick a field by a chain of names: each
// vocabulary is a list that its reader and writer pass first, so that the list holds every name
// the vocabulary takes (and the script reference is printed from it).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/value_names.h"
#include "platform/numbers.h"

namespace values {

// components: 1 for a single value, the count of a fixed list, 0 when the item decides.
struct Listed {
    const char* name;
    int32_t components;
    bool settable;
};

template <std::size_t N>
const Listed* Find_Listed(const Listed (&list)[N], const char* name) {
    if (!name) return nullptr;
    for (const Listed& e : list)
        if (std::strcmp(e.name, name) == 0) return &e;
    return nullptr;
}

// Whether the list takes the name for reading, or for writing.
template <std::size_t N>
bool Gets(const Listed (&list)[N], const char* name) {
    return Find_Listed(list, name) != nullptr;
}
template <std::size_t N>
bool Sets(const Listed (&list)[N], const char* name) {
    const Listed* e = Find_Listed(list, name);
    return e && e->settable;
}

// The names a reader takes (all of the list) or a writer takes (the settable ones), for the
// accepted-names line of a refusal.
template <std::size_t N>
std::vector<std::string_view> Names(const Listed (&list)[N], bool settableOnly) {
    std::vector<std::string_view> names;
    for (const Listed& e : list)
        if (e.settable || !settableOnly) names.emplace_back(e.name);
    return names;
}

// Refuses a name the list does not take (format: the text in the host's language, one %s for the
// name), listing the names it takes for reading, or for writing.
template <std::size_t N>
void Refuse_Unlisted(const Listed (&list)[N], const char* format, const char* name, bool write) {
    Kernel_MessageBox(tovrix::FormatC(format, name ? name : "") +
                      Accepted_Names(Names(list, write), name ? name : ""));
}

template <std::size_t N>
std::vector<ValueNameInfo> Listed_Names(const Listed (&list)[N]) {
    std::vector<ValueNameInfo> names;
    for (const Listed& e : list) names.push_back({e.name, e.components, e.settable});
    return names;
}

}  // namespace values

// The vocabularies of the modules, in the order of each module's table.
std::vector<ValueNameInfo> Particle_Value_Names();
std::vector<ValueNameInfo> PPContact_Value_Names();
std::vector<ValueNameInfo> PFContact_Value_Names();
std::vector<ValueNameInfo> PBContact_Value_Names();
std::vector<ValueNameInfo> Bar_Value_Names();
std::vector<ValueNameInfo> BarSeg_Value_Names();
std::vector<ValueNameInfo> BarNode_Value_Names();
std::vector<ValueNameInfo> Link_Value_Names();
std::vector<ValueNameInfo> RigidFace_Value_Names();
std::vector<ValueNameInfo> Pore_Value_Names();
std::vector<ValueNameInfo> Heat_Value_Names();
std::vector<ValueNameInfo> FracNode_Value_Names();
std::vector<ValueNameInfo> FracElem_Value_Names();
std::vector<ValueNameInfo> TranFace_Value_Names();
std::vector<ValueNameInfo> Gas_Value_Names();
