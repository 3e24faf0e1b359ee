// The line a refusal of a name ends with: the names the command accepts, in the host's language.
// A short vocabulary is listed whole; of a long one (the setting keywords) the names nearest the
// one given, with the count. The vocabularies are their owners' (the settings table's line is
// Accepted_Setting_Keywords, settings_table.h).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// "\nAccepted names: a, b, c" (or the nearest names of a long vocabulary); "" for no names.
std::string Accepted_Names(const std::vector<std::string_view>& names, std::string_view given);

template <class Range>
std::string Accepted_Names_Of(const Range& range, std::string_view given) {
    std::vector<std::string_view> names;
    for (const auto& name : range) names.emplace_back(name);
    return Accepted_Names(names, given);
}

inline std::string Accepted_Names_Of(std::initializer_list<const char*> range, std::string_view given) {
    return Accepted_Names(std::vector<std::string_view>(range.begin(), range.end()), given);
}
