// Prints the kernel's setting keywords in table order, one record a line:
// "@@setting<TAB>keyword<TAB>alias<TAB>kinds<TAB>load values<TAB>clear-all values", the lists
// comma-separated in keyword units; "kept" when clear-all leaves the values as they are.
#include <cmath>
#include <cstdio>
#include <string>

#include "kernel/core/settings_table.h"
#include "platform/numbers.h"

namespace {

using kelmor_settings::SettingValue;
using kelmor_settings::ValueKind;

const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Switch:
            return "switch";
        case ValueKind::Int:
            return "integer";
        case ValueKind::Real:
            return "real";
        case ValueKind::TangentOfDegrees:
            return "angle";
    }
    return "real";
}

// A stored value in keyword units: an angle is kept as its tangent.
std::string Shown(const SettingValue& v, double stored) {
    const double shown =
        v.kind == ValueKind::TangentOfDegrees ? std::atan(stored) * 180.0 / 3.141592653589793 : stored;
    return tovrix::FormatC("%.10g", shown);
}

}  // namespace

int main() {
    for (const kelmor_settings::SettingEntry& e : kelmor_settings::SettingsTable()) {
        std::string kinds, load, reset;
        for (std::size_t k = 0; k < e.values.size(); ++k) {
            const char* sep = k ? "," : "";
            kinds += sep + std::string(KindName(e.values[k].kind));
            load += sep + Shown(e.values[k], e.values[k].loadValue);
            reset += sep + Shown(e.values[k], e.values[k].resetValue);
        }
        if (e.owner == SettingsOwner::Kept) reset = "kept";
        std::printf("@@setting\t%s\t%s\t%s\t%s\t%s\n", e.keyword, e.alias ? e.alias : "", kinds.c_str(),
                    load.c_str(), reset.c_str());
    }
    return 0;
}
