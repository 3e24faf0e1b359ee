// Prints the kernel's setting keywords and value names in table order, one record a line:
//   @@setting<TAB>keyword<TAB>alias<TAB>kinds<TAB>load values<TAB>clear-all values
// (the lists comma-separated in keyword units; "kept" when clear-all leaves the values as they
// are) and @@value<TAB>vocabulary<TAB>name<TAB>components<TAB>settable (0 components: the item
// decides), @@code<TAB>family<TAB>name<TAB>number (empty for a word without a number). With arguments, prints
// @@monitor<TAB>name<TAB>family<TAB> for each argument: the monitor family that takes it (every module's
// quantities switched on), "model" for a model key of dyna.GetValue, "none" for neither.
#include <cmath>
#include <cstdio>
#include <string>

#include "kernel/bars/bars.h"
#include "kernel/blocks/law_table.h"
#include "kernel/contacts/contact_laws.h"
#include "kernel/core/settings_table.h"
#include "kernel/core/value_lists.h"
#include "kernel/output/monitors.h"
#include "kernel/particles/particle_props.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"
#include "kernel/solver/model_values.h"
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

// The family of a monitor quantity, null when no family takes it.
const char* FamilyOf(const std::string& name) {
    if (Is_Block_Monitor_Keyword(name)) return "block";
    if (Is_Spring_Monitor_Keyword(name)) return "spring";
    if (Is_Bar_Monitor_Keyword(name)) return "bar";
    if (Is_Particle_Monitor_Keyword(name)) return "particle";
    if (Is_FracSeepage_Monitor_Keyword(name)) return "fracture";
    if (Is_Gas_Monitor_Keyword(name)) return "gas";
    if (Is_Global_Monitor_Keyword(name)) return "global";
    if (RigidFace_Monitor_Key_Kind(name) >= 0) return "rigid face";
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        Config_PoreSeepage = 1;  // the pore and heat quantities count as block quantities then
        Config_Heat = 1;
        for (int i = 1; i < argc; ++i) {
            const char* family = FamilyOf(argv[i]);
            double value = 0;
            if (!family && !kelmor_settings::FindSetting(argv[i]) && GetGlobalValue(argv[i], 1, &value) == 0)
                family = "model";
            std::printf("@@monitor\t%s\t%s\t\n", argv[i], family ? family : "none");
        }
        return 0;
    }
    for (const kelmor_settings::SettingEntry& e : kelmor_settings::GlobalValueKeyTable()) {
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
    const struct {
        const char* vocabulary;
        std::vector<ValueNameInfo> names;
    } vocabularies[] = {{"node", Node_Value_Names()},
                        {"element", Elem_Value_Names()},
                        {"face", Face_Value_Names()},
                        {"spring", Spring_Value_Names()},
                        {"particle", Particle_Value_Names()},
                        {"pp-contact", PPContact_Value_Names()},
                        {"pf-contact", PFContact_Value_Names()},
                        {"pb-contact", PBContact_Value_Names()},
                        {"bar", Bar_Value_Names()},
                        {"bar-segment", BarSeg_Value_Names()},
                        {"bar-node", BarNode_Value_Names()},
                        {"link", Link_Value_Names()},
                        {"rigid-face", RigidFace_Value_Names()},
                        {"pore", Pore_Value_Names()},
                        {"heat", Heat_Value_Names()},
                        {"frac-node", FracNode_Value_Names()},
                        {"frac-element", FracElem_Value_Names()},
                        {"transfer-face", TranFace_Value_Names()},
                        {"gas", Gas_Value_Names()}};
    for (const auto& v : vocabularies)
        for (const ValueNameInfo& n : v.names)
            std::printf("@@value\t%s\t%s\t%d\t%d\n", v.vocabulary, n.name, n.components, n.settable ? 1 : 0);
    // The codes scripts pass, from the tables the kernel reads them by.
    const ConstitutiveLaw* laws = Constitutive_Laws();
    for (int32_t k = 0; k < Constitutive_Law_Count; ++k)
        if (laws[k].Name) std::printf("@@code\telement-law\t%s\t%d\n", laws[k].Name, laws[k].Code);
    for (const InterfaceLaw& law : Interface_Law_Table)
        if (law.Name) std::printf("@@code\tinterface-law\t%s\t%d\n", law.Name, law.Code);
    for (const BallModelName& m : Ball_Models())
        std::printf("@@code\tparticle-law\t%s\t%d\n", m.name, m.code);
    int32_t code = 1;
    for (const char* word : Bar_Type_Words()) std::printf("@@code\tbar-type\t%s\t%d\n", word, code++);
    code = 0;
    for (const char* word : Bar_Model_Words()) std::printf("@@code\tbar-model\t%s\t%d\n", word, code++);
    for (const char* kind : Monitor_Kinds()) std::printf("@@code\tmonitor-kind\t%s\t\n", kind);
    return 0;
}
