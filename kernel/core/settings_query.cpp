// GetGlobalValue: settings by keyword and value index, and the read-only model keys.
#include <cstring>

#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings_table.h"
#include "platform/numbers.h"

using namespace kelmor_settings;

namespace {

// Read-only keys; the index is not used.
bool ReadOnlyValue(const std::string& key, double& out) {
    // The lambdas capture nothing, so they convert to plain function pointers: the static table
    // can be constant while each query still reads the current count.
    struct Key {
        const char* name;
        double (*value)();
    };
    static const Key keys[] = {
        {"Total_Block_Num", [] { return double(Total_Block_Num); }},
        {"Total_Node_Num", [] { return double(Total_Node_Num); }},
        {"Total_Spring_Num", [] { return double(Total_Spring_Num); }},
        {"Min_Block_Length", [] { return Min_Block_Length; }},
        {"Max_Block_Length", [] { return Max_Block_Length; }},
        {"Total_Bar_Num", [] { return double(Bar_Record_Count()); }},
        {"Total_FS_ElemNum", [] { return double(FracSeepage_Elem_Count()); }},
        {"Total_FS_NodeNum", [] { return double(FracSeepage_Node_Count()); }},
        {"Total_Particle_Num", [] { return double(Particle_Record_Count()); }},
        {"Total_RigidFace_Num", [] { return double(RigidFace_Record_Count()); }},
        {"Total_TranFace_Num", [] { return double(TransFace_Record_Count()); }},
        {"Total_Link_Num", [] { return double(kelmor::Call_Hook<kelmor::Hook::Link_Record_Count>()); }},
        {"Version", [] { return double(Version); }},
    };
    for (const Key& k : keys)
        if (key == k.name) {
            out = k.value();
            return true;
        }
    // An unknown key leaves out as it was, and GetGlobalValue then shows its message.
    return false;
}

// Indexed by the entry's value count minus 2: two values use the first text, eight the last. A
// Ranged entry with more than eight values needs more texts here; K_G_Degrad_With_Strain has nine
// but answers as LastOthers.
constexpr tovrix::TextPair kRangeTexts[] = {
    {"Error! The ID of %s can only be 1 to 2, now it is %d!", "错误! %s对应的ID号只能为1至2，现在为%d!"},
    {"Error! The ID of %s can only be 1 to 3, now it is %d!", "错误! %s对应的ID号只能为1至3，现在为%d!"},
    {"Error! The ID of %s can only be 1 to 4, now it is %d!", "错误! %s对应的ID号只能为1至4，现在为%d!"},
    {"Error! The ID of %s can only be 1 to 5, now it is %d!", "错误! %s对应的ID号只能为1至5，现在为%d!"},
    {"Error! The ID of %s can only be 1 to 6, now it is %d!", "错误! %s对应的ID号只能为1至6，现在为%d!"},
    {"Error! The ID of %s can only be 1 to 7, now it is %d!", "错误! %s对应的ID号只能为1至7，现在为%d!"},
    {"Error! The ID of %s can only be 1 to 8, now it is %d!", "错误! %s对应的ID号只能为1至8，现在为%d!"},
};

}  // namespace

// The settings table is asked before the read-only keys. An entry's value comes back through
// SettingValue::Read, so a friction tangent of 1.0 is reported as 45 degrees.
int GetGlobalValue(std::string key, int32_t index, double* out) {
    const SettingEntry* entry = FindSetting(key);
    const int count = entry ? static_cast<int>(entry->values.size()) : 0;
    if (entry && count > 1 && entry->query == QueryRange::Ranged && (index < 1 || index > count)) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr(kRangeTexts[count - 2]), key.c_str(), index));
        return -1;
    }
    double value = 0.0;
    if (entry) {
        int slot = 0;
        if (count > 1 && entry->query == QueryRange::Ranged) slot = index - 1;
        // With nine values, index 3 gives slot 2, while 0, 9 and 12 all give slot 8. A FirstValue
        // entry and a single value stay at slot 0 whatever the index.
        if (entry->query == QueryRange::LastOthers)
            slot = (index >= 1 && index < count) ? index - 1 : count - 1;
        value = entry->values[static_cast<size_t>(slot)].Read();
    } else if (!ReadOnlyValue(key, value)) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("There is no global value named %s to get! Please check!",
                                                    "没有%s这样的全局参量供输出! 请检查!"),
                                          key.c_str()) +
                          Accepted_Setting_Keywords(key));
        return -1;
    }
    // A null out is reported by the return code alone, after the key has been looked up, so a
    // wrong key still shows its message.
    if (!out) return -1;
    *out = value;
    return 0;
}
