// The keyword table behind SetGlobalValue and GetGlobalValue: one entry per keyword with its
// values in keyword order, their reading rules, load and clear-all values, the owner that
// restores them, the test with its refusal text and the hook run after storing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kernel/core/settings.h"

namespace kelmor_settings {

enum class ValueKind : uint8_t {
    Switch,            // read as an integer, stores 1 when not 0
    Int,               // 32-bit integer
    Real,              // double
    TangentOfDegrees,  // given as an angle in degrees, stored as its tangent
};

// Direct: a missing value leaves the setting (and every later one) as it was.
// Temp: the value is read into a temporary with a preset, so a missing value stores the preset.
// A value that is there but does not convert refuses the whole text, under either rule.
enum class ReadRule : uint8_t { Direct, Temp };

// How GetGlobalValue uses the index of a multi-value keyword.
enum class QueryRange : uint8_t {
    Ranged,      // 1 to the value count, else the range text
    FirstValue,  // the first value, whatever the index
    LastOthers,  // 1 to count-1 by index, any other index the last value
};

struct SettingValue {
    ValueKind kind;
    ReadRule rule;
    void* target;
    double preset;      // temporary preset (Temp rule), in keyword units
    double loadValue;   // stored units
    double resetValue;  // value its owner restores at clear-all, stored units

    double Read() const;            // keyword units (a tangent reads back as degrees)
    void Store(double v) const;     // from keyword units
    void StoreRaw(double v) const;  // stored units
};

// The values a keyword is about to store, in keyword order (the current value where a
// Direct value is missing). A test returns the refusal text, or an empty text to accept.
using Validator = std::string (*)(const double* v);
using Ignore = bool (*)(const double* v);  // true: return 0 and store nothing, silently
using Hook = void (*)();                   // after storing

struct SettingEntry {
    const char* keyword = nullptr;
    const char* alias = nullptr;  // a second keyword for the same setting
    std::vector<SettingValue> values;
    SettingsOwner owner = SettingsOwner::Kept;
    Validator validate = nullptr;
    Ignore ignore = nullptr;
    Hook afterStore = nullptr;
    QueryRange query = QueryRange::Ranged;
    // Every value must be given: a text with fewer values is refused instead of leaving the
    // missing ones as they were.
    bool complete = false;
};

const std::vector<SettingEntry>& GlobalValueKeyTable();

// Exact, case-sensitive match of the keyword or its alias; null when none.
const SettingEntry* FindSetting(const std::string& keyword);

}  // namespace kelmor_settings

// The accepted line of the setting keywords (every keyword and alias of the settings table).
std::string Accepted_Setting_Keywords(std::string_view given);
