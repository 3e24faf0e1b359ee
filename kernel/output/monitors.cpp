/*
 * Keeps the table of monitors, adds entries to it on request and reads the current value of an
 * entry. A request names a type and a quantity: monitor turns its three numbers into a target (a
 * node, an id, a record index or a group range), checks the quantity against the vocabulary of
 * that type and only then appends. Afterwards the prefix of the quantity alone, through
 * Monitor_Family, decides how the value and the position are found; the type word is just stored.
 * Values of modules such as bars, particles and gas come through hooks, while node values are
 * worked out here. The same word lists serve the checks and the lists of accepted names in the
 * messages.
 */
#include "kernel/output/monitors.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/node_fields.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/value_names.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/global_monitors.h"
#include "platform/numbers.h"
#include "runtime/model/selections.h"

// The position in this table is the index used by Monitor_Last_Value_Hook and the order of the
// columns in the history file. Removing an entry shifts those after it.
std::vector<MonitorPoint> MonitorTable;

namespace {

// Longest type word that monitor looks up; a longer one is refused without a search.
constexpr size_t Max_Word = 79;

// Node quantities that need no switch. Monitor_Words hands out string views into this set, so it
// must stay static and unchanged. A word added here also needs a branch in Node_Value, otherwise
// it passes the check when the monitor is set and fails at each sample.
const std::unordered_set<std::string>& Block_Words() {
    static const std::unordered_set<std::string> words = {"xacc",
                                                          "yacc",
                                                          "zacc",
                                                          "magacc",
                                                          "xvel",
                                                          "yvel",
                                                          "zvel",
                                                          "magvel",
                                                          "xdis",
                                                          "ydis",
                                                          "zdis",
                                                          "magdis",
                                                          "xforce",
                                                          "yforce",
                                                          "zforce",
                                                          "magforce",
                                                          "ext_xforce",
                                                          "ext_yforce",
                                                          "ext_zforce",
                                                          "ext_magforce",
                                                          "sxx",
                                                          "syy",
                                                          "szz",
                                                          "sxy",
                                                          "syz",
                                                          "szx",
                                                          "soxx",
                                                          "soyy",
                                                          "sozz",
                                                          "soxy",
                                                          "soyz",
                                                          "sozx",
                                                          "principal_stress_max",
                                                          "principal_stress_mid",
                                                          "principal_stress_min",
                                                          "principal_strain_max",
                                                          "principal_strain_mid",
                                                          "principal_strain_min",
                                                          "average_normal_stress",
                                                          "average_shear_stress",
                                                          "bulk_plastic_strain",
                                                          "shear_plastic_strain",
                                                          "fpp",
                                                          "UDM_P1",
                                                          "UDM_P2",
                                                          "UDM_P3",
                                                          "UDM_P4",
                                                          "UDM_P5",
                                                          "UDM_P6",
                                                          "General_P1",
                                                          "General_P2",
                                                          "General_P3",
                                                          "General_P4",
                                                          "General_P5",
                                                          "General_P6"};
    return words;
}

bool In(const std::string& w, std::initializer_list<const char*> list) {
    for (const char* s : list)
        if (w == s) return true;
    return false;
}

// Length of a three-component vector; v must point to at least three values.
double Mag(const double* v) {
    return std::sqrt(v[1] * v[1] + v[0] * v[0] + v[2] * v[2]);
}

// Ascending principal values; all 0 when a component is not a number.
void Principal(const double t[6], double out[3]) {
    // One bad component would spoil the whole decomposition, so the six are tested before
    // Cal_Principal_Stress is called. The zeros keep a NaN out of the history.
    for (int i = 0; i < 6; ++i)
        if (std::isnan(t[i])) {
            out[0] = out[1] = out[2] = 0.0;
            return;
        }
    double dirs[9];
    Cal_Principal_Stress(t, out, dirs);
}

// Node value of a keyword; false when the keyword is not one of the node vocabulary.
bool Node_Value(const std::string& k, const BlockNode* n, double& v) {
    // Each branch uses the comma operator: "return v = x, true" stores x in v and then returns
    // true. The tests run from the cheap direct fields to the averaged ones, and v is left for the
    // caller to ignore when the result is false.
    static const char* const axes[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        const std::string a = axes[i];
        if (k == a + "acc") return v = n->Acceleration()[i], true;
        if (k == a + "vel") return v = n->Velocity()[i], true;
        if (k == a + "dis") return v = n->Displace()[i], true;
        if (k == a + "force") return v = n->InternalForceShow()[i], true;
        // The external force is gravity plus the applied force, component by component;
        // ext_magforce below takes the length of that same sum, not the sum of two lengths.
        if (k == "ext_" + a + "force") return v = n->GravityForce()[i] + n->AppliedForce()[i], true;
    }
    if (k == "magacc") return v = Mag(n->Acceleration()), true;
    if (k == "magvel") return v = Mag(n->Velocity()), true;
    if (k == "magdis") return v = Mag(n->Displace()), true;
    if (k == "magforce") return v = Mag(n->InternalForceShow()), true;
    if (k == "ext_magforce") {
        const double e[3] = {n->GravityForce()[0] + n->AppliedForce()[0],
                             n->GravityForce()[1] + n->AppliedForce()[1],
                             n->GravityForce()[2] + n->AppliedForce()[2]};
        return v = Mag(e), true;
    }
    // This order is the index order of the averaged Stress and Strain arrays: normal components 0
    // to 2, shear components 3 to 5. "syz" is thus Stress[4], and "soyz" is Strain[4].
    static const char* const comps[6] = {"xx", "yy", "zz", "xy", "yz", "zx"};
    for (int i = 0; i < 6; ++i) {
        if (k == std::string("s") + comps[i]) return v = Node_Averages(n).Stress[i], true;
        if (k == std::string("so") + comps[i]) return v = Node_Averages(n).Strain[i], true;
    }
    if (k.rfind("principal_", 0) == 0) {
        const bool stress = k.rfind("principal_stress_", 0) == 0,
                   strain = k.rfind("principal_strain_", 0) == 0;
        if (stress || strain) {
            // Both prefixes are 17 characters long, so the rest is the bare ending.
            // "principal_stress_max" leaves "max" and picks index 2, since Principal returns
            // ascending values. An unknown ending gives -1 and falls through to the later tests.
            const std::string end = k.substr(17);
            const int index = end == "min" ? 0 : end == "mid" ? 1 : end == "max" ? 2 : -1;
            if (index >= 0) {
                double p[3];
                Principal(stress ? Node_Averages(n).Stress : Node_Averages(n).Strain, p);
                return v = p[index], true;
            }
        }
    }
    // The averages are formed only for a keyword that reads them.
    if (k == "average_normal_stress") {
        const double* s = Node_Averages(n).Stress;
        // Mean of the three normal stresses: 30, 0 and 0 give 10.
        return v = (s[0] + s[1] + s[2]) / 3.0, true;
    }
    if (k == "average_shear_stress") {
        const double* s = Node_Averages(n).Stress;
        const double p = (s[0] + s[1] + s[2]) / 3.0;
        // This is the von Mises equivalent stress, the square root of 3 times the second
        // deviatoric invariant. For a uniaxial stress of 30, p is 10, the half sum is 0.5 * (100 +
        // 400 + 100) = 300, and the result is sqrt(3) * sqrt(300) = 30.
        v = std::sqrt(3.0) *
            std::sqrt(0.5 * ((s[1] - p) * (s[1] - p) + (s[0] - p) * (s[0] - p) + (s[2] - p) * (s[2] - p)) +
                      s[3] * s[3] + s[4] * s[4] + s[5] * s[5]);
        return true;
    }
    if (k == "bulk_plastic_strain") {
        const double* ps = Node_Averages(n).PlasticStrain;
        // The trace of the plastic strain, which is its volumetric part; the shear measure below
        // removes a third of it from each normal component.
        return v = ps[0] + ps[1] + ps[2], true;
    }
    if (k == "shear_plastic_strain") {
        const double* ps = Node_Averages(n).PlasticStrain;
        const double e = ps[0] + ps[1] + ps[2];
        // Norm of the deviatoric plastic strain. The shear terms count twice because a symmetric
        // tensor holds each of them in two places. Normal strains of 0.02, -0.01 and -0.01 have e
        // = 0 and give sqrt(0.0006), about 0.0245.
        v = std::sqrt((ps[1] - e / 3) * (ps[1] - e / 3) + (ps[0] - e / 3) * (ps[0] - e / 3) +
                      (ps[2] - e / 3) * (ps[2] - e / 3) + 2 * ps[3] * ps[3] + 2 * ps[4] * ps[4] +
                      2 * ps[5] * ps[5]);
        return true;
    }
    if (k == "fpp") return v = n->PoreP(), true;
    // The switch is tested before the module's lookup, so with the switch off these words are
    // unknown here, as they are in Is_Block_Monitor_Keyword.
    if (Config_PoreSeepage && Pore_Node_Watch(*n, k, v)) return true;
    if (Config_Heat && Heat_Node_Watch(*n, k, v)) return true;
    // Both word groups share one array of at least 12 values: UDM_P1 to UDM_P6 read slots 0 to 5
    // and General_P1 to General_P6 read slots 6 to 11.
    for (int i = 0; i < 6; ++i) {
        if (k == "UDM_P" + std::to_string(i + 1)) return v = Node_Averages(n).UserDefNodeValue[i], true;
        if (k == "General_P" + std::to_string(i + 1))
            return v = Node_Averages(n).UserDefNodeValue[6 + i], true;
    }
    return false;
}

// True when at least one neighbouring element is in use. It keeps the nearest-node search from
// settling on a node that belongs to no live element.
bool Has_Live_Element(const BlockNode* n) {
    for (const NodeElemRef& r : n->NeighborElems)
        if (r.Elem && r.Elem->IfUsed == 1) return true;
    return false;
}

// Moves the spring's node towards the centroid of its face by the fraction Shrunken_Ratio. With a
// ratio of 0.1, a node at 0 and a centroid at 10 on one axis, the point lies at 1. The spring must
// have both Node and Elem, which the callers test first.
void Spring_Point(const ContactSpring* s, double p[3]) {
    const double r = Shrunken_Ratio;
    const double* c = s->Node->Coord();
    const double* f = s->Elem->Faces[s->Face].Centroid();
    for (int i = 0; i < 3; ++i) p[i] = (1.0 - r) * c[i] + r * f[i];
}

// The nearest-candidate scan: best distance 1e6, a later candidate must be strictly nearer,
// a distance below 1e-6 ends the scan.
struct Nearest {
    double best = 1e6;
    bool found = false;
    bool done = false;
    bool Offer(const double* point, const double* candidate) {
        // True tells the caller to record this candidate as the nearest so far. On equal distances
        // the earlier one stays, and a distance that is not a number fails the comparison and is
        // passed over.
        const double d = Distance3(point, candidate);
        if (d < best) {
            best = d;
            found = true;
            if (d < 1e-6) done = true;
            return true;
        }
        return false;
    }
};

// Common exit of refused requests: shows the text, sets Stop_Cal if asked to, and returns -1 so
// that callers can return its result directly.
int Refuse(const std::string& text, bool stop) {
    Kernel_MessageBox(text);
    if (stop) Stop_Cal = 1;
    return -1;
}

// Used when Nearest accepted no candidate. Its limit is exclusive, so an item at exactly 1e6 is
// refused too; the calculation is not stopped.
int Refuse_Far(const char* what, double x, double y, double z) {
    return Refuse(
        tovrix::FormatC("No %s lies within 1e6 of the monitor point (%g, %g, %g); the monitor is not added.",
                        what, x, y, z),
        false);
}

// Walks the element list and returns the first live element with this id, or null. The cost grows
// with the model, which suits setting up a monitor but not a loop over cycles.
BlockElement* Live_Element_With_Id(int32_t id) {
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && e->Id == id) return e;
    return nullptr;
}

uint64_t Gas_Cells() {
    return kelmor::Call_Hook<kelmor::Hook::Gas_Cell_Count>();
}

// Last step of adding a monitor, and the only place where the table grows. It checks nothing:
// target and quantity must have passed their tests before. The 0 is the success code of the
// callers.
int Append(const std::string& type, const std::string& quantity, MonitorPoint m) {
    m.TypeName = type;
    m.Quantity = quantity;
    MonitorTable.push_back(std::move(m));
    return 0;
}

int Monitor_Count_Hook() {
    return static_cast<int>(MonitorTable.size());
}

// Gives false, leaving *value untouched, for an index outside the table or a monitor without
// samples, such as after Monitor_Clear_Histories.
bool Monitor_Last_Value_Hook(int index, double* value) {
    if (index < 0 || index >= static_cast<int>(MonitorTable.size())) return false;
    const std::vector<double>& h = MonitorTable[size_t(index)].History;
    if (h.empty()) return false;
    *value = h.back();
    return true;
}

// The type words of the selection monitors: only stored, the monitors are node monitors.
bool Is_Selection_Monitor_Type(const std::string& type) {
    return In(type, {"block", "spring", "fracsp", "bar", "rdface", "particle"});
}

int Refuse_Selection_Monitor_Type() {
    return Refuse(
        "Only type \"block\", \"spring\", \"fracsp\", \"bar\",\"rdface\", \"particle\" is valid for "
        "monitoring by GUI!",
        false);
}

// Picks the entries by the family of their quantity, not by the type word, and leaves the order of
// the others as it was.
void Remove_Global_Monitors() {
    std::erase_if(MonitorTable,
                  [](const MonitorPoint& m) { return Monitor_Family(m.Quantity) == MonitorFamily::Global; });
}

}  // namespace

// Reports a word outside the family's vocabulary together with the accepted names. It sets
// Stop_Cal, unlike the refusals for a point that is too far away. Each text must hold exactly one
// %s, as the quantity is its only argument.
int Refuse_Monitor_Quantity(MonitorFamily family, const std::string& quantity) {
    const char* text = "";
    switch (family) {
        case MonitorFamily::BlockNode:
            text = Kernel_Tr("Wrong quantity of a block monitor point: it is written %s!!!\n",
                             "块体监测点的监测内容出现问题，写成了%s!!!\n");
            break;
        case MonitorFamily::Spring:
            text = Kernel_Tr("Wrong quantity of a joint spring monitor point: it is written %s!!!\n",
                             "节理弹簧监测点出现问题，写成了%s!!!\n");
            break;
        case MonitorFamily::Global:
            text = Kernel_Tr("Wrong quantity of a global monitor: it is written %s!!!\n",
                             "全局物理量监测点出现问题，写成了%s!!!\n");
            break;
        case MonitorFamily::Particle:
            text = Kernel_Tr("Wrong quantity of a particle monitor point: it is written %s!!!\n",
                             "颗粒流监测点出现问题，写成了%s!!!\n");
            break;
        case MonitorFamily::Bar:
            text = Kernel_Tr("Wrong quantity of a bar monitor point: it is written %s!!!\n",
                             "锚杆索监测点出现问题，写成了%s!!!\n");
            break;
        case MonitorFamily::FracSeepage:
            text = Kernel_Tr("Wrong quantity of a fracture seepage monitor point: it is written %s!!!\n",
                             "裂隙渗流监测点出现问题，写成了%s!!!\n");
            break;
        case MonitorFamily::RigidFace:
            text = Kernel_Tr("Wrong quantity of a rigid face monitor: it is written %s!!!\n",
                             "刚性面的监测内容出现了问题，写成了%s!!!\n");
            break;
        case MonitorFamily::Gas:
            text = Kernel_Tr("Wrong quantity of a shock wave monitor point: it is written %s!!!\n",
                             "冲击波监测点出现问题，写成了%s!!!\n");
            break;
    }
    return Refuse(tovrix::FormatC(text, quantity.c_str()) + Accepted_Names(Monitor_Words(family), quantity),
                  true);
}

// The switch tests come first: a pore or heat word that is not in Block_Words would otherwise be
// reported as a wrong quantity, which also sets Stop_Cal. Refused here, it gives the same -1
// without stopping the calculation. 0 means the word can be monitored now.
int Check_Block_Monitor_Keyword(const std::string& q) {
    if (Is_Pore_Monitor_Keyword(q) && !Config_PoreSeepage)
        return Refuse(
            tovrix::FormatC(Kernel_Tr("The fluid switch Config_PoreSeepage is off! %s cannot be monitored!",
                                      "流体开关Config_PoreSeepage未打开!不能对%s进行监测!"),
                            q.c_str()),
            false);
    if (Is_Heat_Monitor_Keyword(q) && !Config_Heat)
        return Refuse(
            tovrix::FormatC(Kernel_Tr("The temperature switch Config_Heat is off! %s cannot be monitored!",
                                      "温度开关Config_Heat未打开!不能对%s进行监测!"),
                            q.c_str()),
            false);
    if (!Is_Block_Monitor_Keyword(q)) return Refuse_Monitor_Quantity(MonitorFamily::BlockNode, q);
    return 0;
}

// Other modules reach the table through these hooks. Restoring a state clears the sampled values
// through Monitor_Clear_Histories but keeps the monitors themselves.
KELMOR_MODULE(monitors) {
    modules.SetClearStep(kelmor::ClearSlot::GlobalValueMonitors, &Remove_Global_Monitors);
    modules.SetHook<kelmor::Hook::Monitor_Count>(&Monitor_Count_Hook);
    modules.SetHook<kelmor::Hook::Monitor_Last_Value>(&Monitor_Last_Value_Hook);
    modules.SetHook<kelmor::Hook::Restore_Clear_Monitor_Values>(&Monitor_Clear_Histories);
}

// Classifies by prefix alone and does not check that the word exists: "sp_ndis" and "sp_xyz" are
// both Spring, and a word without a known prefix, such as "sxx" or a misspelt one, is BlockNode.
// Validity is a matter for the keyword checks. A new prefix must not begin any node quantity.
MonitorFamily Monitor_Family(const std::string& q) {
    auto starts = [&](const char* p) { return q.rfind(p, 0) == 0; };
    if (starts("a_")) return MonitorFamily::Bar;
    if (starts("gv_")) return MonitorFamily::Global;
    if (starts("pa_")) return MonitorFamily::Particle;
    if (starts("sc_")) return MonitorFamily::FracSeepage;
    if (starts("sp_")) return MonitorFamily::Spring;
    if (starts("sw_")) return MonitorFamily::Gas;
    if (starts("rg_")) return MonitorFamily::RigidFace;
    return MonitorFamily::BlockNode;
}

bool Is_Pore_Monitor_Keyword(const std::string& k) {
    const std::vector<std::string_view>& words = Pore_Monitor_Words();
    return std::find(words.begin(), words.end(), k) != words.end();
}

bool Is_Heat_Monitor_Keyword(const std::string& k) {
    const std::vector<std::string_view>& words = Heat_Monitor_Words();
    return std::find(words.begin(), words.end(), k) != words.end();
}

// The answer depends on the current switches: a pore or heat word outside Block_Words is accepted
// only while its switch is on.
bool Is_Block_Monitor_Keyword(const std::string& k) {
    if (Block_Words().count(k)) return true;
    if (Config_PoreSeepage && Is_Pore_Monitor_Keyword(k)) return true;
    return Config_Heat && Is_Heat_Monitor_Keyword(k);
}

// Used both to check a word and to list the accepted names, so a word added here appears in both
// at once. The value itself comes from the Spring_Monitor_Value hook, which must know the word as
// well.
const std::initializer_list<const char*> Spring_Words = {
    "sp_ndis",     "sp_s1dis",  "sp_s2dis",  "sp_nstress", "sp_s1stress",      "sp_s2stress",
    "sp_tensileD", "sp_shearD", "sp_broken", "sp_crack",   "sp_BrokenTypeNow", "sp_BrokenTypeInit",
    "sp_UDM_P1",   "sp_UDM_P2", "sp_UDM_P3", "sp_UDM_P4",  "sp_UDM_P5",        "sp_UDM_P6"};

bool Is_Spring_Monitor_Keyword(const std::string& k) {
    return In(k, Spring_Words);
}

// The vocabulary belongs to the bar module and is asked for at each call; nothing is kept here.
bool Is_Bar_Monitor_Keyword(const std::string& k) {
    for (std::string_view w : kelmor::Call_Hook<kelmor::Hook::Bar_Monitor_Words>())
        if (w == k) return true;
    return false;
}

bool Is_Particle_Monitor_Keyword(const std::string& k) {
    for (std::string_view w : kelmor::Call_Hook<kelmor::Hook::Particle_Monitor_Words>())
        if (w == k) return true;
    return false;
}

// Words are compared letter for letter, so the spelling in this list is the one that input has to
// use.
const std::initializer_list<const char*> FracSeepage_Words = {
    "sc_pp", "sc_satruation", "sc_xvel", "sc_yvel", "sc_zvel", "sc_magvel", "sc_discharge", "sc_width"};

bool Is_FracSeepage_Monitor_Keyword(const std::string& k) {
    return In(k, FracSeepage_Words);
}

const std::initializer_list<const char*> Gas_Words = {"sw_pp",      "sw_dens",   "sw_xvel", "sw_yvel",
                                                      "sw_zvel",    "sw_magvel", "sw_e",    "sw_temp",
                                                      "sw_gastype", "sw_gama",   "sw_solid"};

bool Is_Gas_Monitor_Keyword(const std::string& k) {
    return In(k, Gas_Words);
}

// A null node takes the same path as an unknown word: a message and the value 0. The result alone
// therefore does not tell a failure from a true zero.
double Block_Get_Monitor_Value(const std::string& keyword, const BlockNode* node) {
    double v = 0.0;
    if (node && Node_Value(keyword, node, v)) return v;
    Kernel_MessageBox(
        tovrix::FormatC(
            Kernel_Tr(
                "There is no monitor quantity %s!\nor the switch Config_PoreSeepage or Config_Heat is off!",
                "没有 %s 这样的监测信息编号!\n或Config_PoreSeepage,Config_Heat开关未打开!"),
            keyword.c_str()) +
        Accepted_Names(Monitor_Words(MonitorFamily::BlockNode), keyword));
    return 0.0;
}

double Spring_Get_Monitor_Value(int32_t springId, const std::string& keyword) {
    // An id outside the vector gives -1 without a message, whereas an unknown word gives 0 with
    // one. The range is tested first, so a bad id hides a bad word.
    if (springId < 1 || springId > static_cast<int32_t>(Spring_Vector.size())) return -1.0;
    if (!Is_Spring_Monitor_Keyword(keyword)) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("There is no spring monitor quantity %s!",
                                                    "没有 %s 这样的spring监测信息编号!"),
                                          keyword.c_str()) +
                          Accepted_Names(Monitor_Words(MonitorFamily::Spring), keyword));
        return 0.0;
    }
    // Ids count from 1 and the vector from 0: spring 1 is Spring_Vector[0].
    const ContactSpring* s = Spring_Vector[size_t(springId - 1)];
    return kelmor::Call_Hook<kelmor::Hook::Spring_Monitor_Value>(s, keyword);
}

// Chooses the source by the quantity's prefix. What Target means changes with it: a spring id, a
// record index of a module, or the local system of a rigid face monitor. Because the type word is
// not consulted, "block" and "block1" monitors are read alike.
double Monitor_Current_Value(const MonitorPoint& m) {
    switch (Monitor_Family(m.Quantity)) {
        case MonitorFamily::Global:
            return Global_Get_Monitor_Value(m.Quantity);
        case MonitorFamily::Spring:
            return Spring_Get_Monitor_Value(m.Target, m.Quantity);
        case MonitorFamily::BlockNode:
            return Block_Get_Monitor_Value(m.Quantity, m.Node);
        case MonitorFamily::Gas:
            return kelmor::Call_Hook<kelmor::Hook::Gas_Monitor_Value>(m.Target, m.Quantity);
        case MonitorFamily::RigidFace:
            return kelmor::Call_Hook<kelmor::Hook::RigidFace_Monitor_Value>(m.FirstGroup, m.LastGroup,
                                                                            m.Target, m.Quantity);
        case MonitorFamily::Bar:
            return kelmor::Call_Hook<kelmor::Hook::Bar_Monitor_Value>(m.Target, m.Quantity);
        case MonitorFamily::FracSeepage:
            return kelmor::Call_Hook<kelmor::Hook::FracSeepage_Monitor_Value>(m.Target, m.Quantity);
        case MonitorFamily::Particle:
            return kelmor::Call_Hook<kelmor::Hook::Particle_Monitor_Value>(m.Target, m.Quantity);
        default:
            return 0.0;
    }
}

// Drops the samples but keeps the entries, so columns and indices stay valid and sampling goes on
// with empty histories.
void Monitor_Clear_Histories() {
    for (MonitorPoint& m : MonitorTable) m.History.clear();
}

// The type words that monitor accepts. It has a branch for each of them except "skwave", which is
// what remains at its end, so a new word here needs a branch before that point.
const std::vector<const char*>& Monitor_Kinds() {
    static const std::vector<const char*> kinds = {"block",  "block1",  "bar",    "particle", "fracsp",
                                                   "spring", "spring1", "rdface", "skwave",   "gvalue"};
    return kinds;
}

extern "C" {

// Adds one monitor and returns 0, or -1 with the table unchanged. What x, y and z mean depends on
// the type: a point in space for the nearest-item types, ids and local numbers for "block1" and
// "spring1", a group range and a local system for "rdface", and nothing for "gvalue". Each branch
// fills a local MonitorPoint and appends it last, so a refusal on the way leaves nothing behind.
int monitor(const char* typeText, const char* quantityText, double x, double y, double z) {
    // A null text becomes an empty string, because building a std::string from a null pointer is
    // undefined. An empty type is then refused as unknown.
    const std::string type = typeText ? typeText : "";
    const std::string q = quantityText ? quantityText : "";
    const std::vector<const char*>& types = Monitor_Kinds();
    bool known = type.size() <= Max_Word && std::find_if(types.begin(), types.end(), [&](const char* t) {
                                                return type == t;
                                            }) != types.end();
    if (!known)
        return Refuse(tovrix::FormatC(
                          "Monitor type error! Only support \"block\", \"block1\", \"spring\", \"spring1\", "
                          "\"fracsp\", \"bar\", \"particle\", \"rdface\", \"skwave\", \"gvalue\". Now the "
                          "type name is \"%s \" \n",
                          type.c_str()),
                      true);
    const std::string& word = q;  // a word of 80 characters or more is in no vocabulary
    const double point[3] = {x, y, z};
    MonitorPoint m;

    if (type == "block" || type == "block1") {
        if (Total_Node_Num < 1)
            return Refuse(Kernel_Tr("There are no blocks or nodes; no monitor can be set",
                                    "没有块体及节点，不能进行相关的监测设置"),
                          true);
        if (type == "block") {
            Nearest near;
            // The order of the two tests matters: Offer records a candidate as the nearest as soon
            // as it is called, so a node without a live element must be turned away before it.
            for (BlockNode* n = Node_List.first; n && !near.done; n = n->Next)
                if (Has_Live_Element(n) && near.Offer(point, n->Coord())) m.Node = n;
            if (!near.found) return Refuse_Far("block node", x, y, z);
        } else {
            // For "block1", x is the element id and y the local node number; z is not used. The
            // numbers arrive as doubles and are cut to integers.
            BlockElement* e = Live_Element_With_Id(values::Trunc_Int32(x));
            if (!e)
                return Refuse(Kernel_Tr("The element to monitor in Monitor block1 does not exist",
                                        "Monitor block1 中要监测的单元号不存在"),
                              false);
            const int32_t local = values::Trunc_Int32(y);
            if (local < 1 || local > e->TotalVertex)
                return Refuse(
                    Kernel_Tr("The local node number in Monitor block1 exceeds the node count of the element "
                              "or is below 1, please check",
                              "Monitor block1 中单元节点局部号超过了单元的最大节点数或小于1，请检查"),
                    false);
            // Local node numbers count from 1 in this request, so 1 means Nodes[0]; the range test
            // above keeps the index within the element.
            m.Node = e->Nodes[local - 1];
        }
        if (Check_Block_Monitor_Keyword(q) != 0) return -1;
        return Append(type, q, std::move(m));
    }
    if (type == "spring" || type == "spring1") {
        if (Spring_List.first == nullptr)
            return Refuse("The model has no joint springs; the spring monitor is not added.", false);
        if (type == "spring") {
            Nearest near;
            for (ContactSpring* s = Spring_List.first; s && !near.done; s = s->Next) {
                // Inactive springs are no candidates, and Spring_Point reads both Node and Elem,
                // so a spring lacking either must be skipped before the call.
                if (s->Active != 1 || !s->Node || !s->Elem) continue;
                double p[3];
                Spring_Point(s, p);
                // Target takes the spring's id, not its place in the list, because
                // Spring_Get_Monitor_Value looks springs up by id.
                if (near.Offer(point, p)) m.Target = s->Id;
            }
            if (!near.found) return Refuse_Far("joint spring", x, y, z);
        } else {
            // For "spring1" these are the element id, the local face and the local spring on that
            // face. Face and spring count from 0 here, whereas the local node of "block1" counts
            // from 1.
            const int32_t id = values::Trunc_Int32(x), f = values::Trunc_Int32(y), k = values::Trunc_Int32(z);
            BlockElement* e = Live_Element_With_Id(id);
            if (!e)
                return Refuse(tovrix::FormatC("Monitor spring1: no live element has the id %d.", id), false);
            if (f < 0 || f >= e->TotalFace)
                return Refuse(
                    tovrix::FormatC(Kernel_Tr("Block %d: its local face %d does not exist, please check!",
                                              "块体%d的局部面号%d不存在，请检查!"),
                                    id, f),
                    true);
            const ElemFace& face = e->Faces[f];
            // A face that is not cut carries no joint, so it is turned away before its springs are
            // looked at.
            if (face.IfFree != 1)
                return Refuse(
                    tovrix::FormatC(Kernel_Tr("Block %d: its local face %d is not cut; it is no joint!",
                                              "块体%d的局部面号%d未切割，不是节理!"),
                                    id, f),
                    true);
            // The bounds are tested before the pointer, so Springs()[k] is never read outside the
            // face's NodeCount. With 4 nodes, k may be 0 to 3, and a slot in that range may still
            // be null.
            if (k < 0 || k >= face.NodeCount || !face.Springs()[k])
                return Refuse(
                    tovrix::FormatC(
                        Kernel_Tr(
                            "Block %d, local face %d: its local spring %d does not exist, please check!",
                            "块体%d的局部面号%d中的局部弹簧号%d不存在，请检查!"),
                        id, f, k),
                    true);
            m.Target = face.Springs()[k]->Id;
        }
        if (!Is_Spring_Monitor_Keyword(word)) return Refuse_Monitor_Quantity(MonitorFamily::Spring, q);
        return Append(type, q, std::move(m));
    }
    if (type == "gvalue") {
        // No target is set, since a global value describes the whole model; x, y and z are
        // ignored.
        if (!Is_Global_Monitor_Keyword(word)) return Refuse_Monitor_Quantity(MonitorFamily::Global, q);
        return Append(type, q, std::move(m));
    }
    if (type == "particle") {
        const uint64_t count = Particle_Record_Count();
        if (count == 0)
            return Refuse(Kernel_Tr("There are no particle nodes; no monitor can be set",
                                    "没有颗粒流的节点，不能进行相关的监测设置"),
                          true);
        Nearest near;
        for (uint64_t i = 0; i < count && !near.done; ++i) {
            double c[3];
            // The centre is offered only if the hook delivered one; otherwise c would be read
            // without a value. Target is the record index from 0, unlike the springs, which store
            // an id.
            if (kelmor::Call_Hook<kelmor::Hook::Particle_Centre>(i, c) && near.Offer(point, c))
                m.Target = static_cast<int32_t>(i);
        }
        if (!near.found) return Refuse_Far("particle", x, y, z);
        if (!Is_Particle_Monitor_Keyword(word)) return Refuse_Monitor_Quantity(MonitorFamily::Particle, q);
        return Append(type, q, std::move(m));
    }
    // Bars and fracture-seepage nodes: the nearest node of the module. Rigid faces: a group
    // range and a local system. Gas cells: the nearest.
    if (type == "bar") {
        const uint64_t count = kelmor::Call_Hook<kelmor::Hook::Bar_Node_Record_Count>();
        // Both counts are needed: the search below runs over node records, while the first test
        // makes sure that bars exist at all.
        if (Bar_Record_Count() == 0 || count == 0)
            return Refuse(Kernel_Tr("There are no bar nodes; no monitor can be set",
                                    "没有杆件单元的节点，不能进行相关的监测设置"),
                          true);
        Nearest near;
        for (uint64_t i = 0; i < count && !near.done; ++i) {
            double c[3];
            if (kelmor::Call_Hook<kelmor::Hook::Bar_Node_Coord>(i, c) && near.Offer(point, c))
                m.Target = static_cast<int32_t>(i);
        }
        if (!near.found) return Refuse_Far("bar", x, y, z);
        if (!Is_Bar_Monitor_Keyword(word)) return Refuse_Monitor_Quantity(MonitorFamily::Bar, q);
        return Append(type, q, std::move(m));
    }
    if (type == "fracsp") {
        if (FracSeepage_Node_Count() == 0)
            return Refuse(Kernel_Tr("There is no fracture seepage grid or node; no monitor can be set",
                                    "没有裂隙渗流的网格及节点，不能进行相关的监测设置"),
                          true);
        Nearest near;
        const uint64_t nodes = FracSeepage_Node_Count();
        for (uint64_t i = 0; i < nodes && !near.done; ++i) {
            // Same search as for particles and bars: the hook fills centre and says whether it
            // did, and the index of the nearest node so far stays in Target.
            double centre[3];
            if (kelmor::Call_Hook<kelmor::Hook::FracSeepage_Node_Centre>(i, centre) &&
                near.Offer(point, centre))
                m.Target = static_cast<int32_t>(i);
        }
        if (!near.found) return Refuse_Far("fracture seepage node", x, y, z);
        if (!Is_FracSeepage_Monitor_Keyword(word))
            return Refuse_Monitor_Quantity(MonitorFamily::FracSeepage, q);
        return Append(type, q, std::move(m));
    }
    if (type == "rdface") {
        if (RigidFace_Record_Count() == 0)
            return Refuse(Kernel_Tr("There is no rigid face grid or node; no monitor can be set",
                                    "没有刚性面的网格及节点，不能进行相关的监测设置"),
                          true);
        const int32_t a = values::Trunc_Int32(x), b = values::Trunc_Int32(y);
        // The two group numbers may come in either order: 5 and 2 give the range 2 to 5.
        m.FirstGroup = std::min(a, b);
        m.LastGroup = std::max(a, b);
        m.Target = values::Trunc_Int32(z);
        // A negative kind means an unknown word, and 1 a quantity in local coordinates. Only the
        // latter needs z to name an existing local system, so for other kinds Target is stored
        // unchecked.
        const int kind = kelmor::Call_Hook<kelmor::Hook::RigidFace_Monitor_Key_Kind>(q);
        if (kind < 0) return Refuse_Monitor_Quantity(MonitorFamily::RigidFace, q);
        if (kind == 1 && !Find_Local_Coord_System(m.Target))
            return Refuse(Kernel_Tr("Rigid face monitor in local coordinates: the local coordinate system id "
                                    "given is below 1 or above the largest id, please check!",
                                    "刚性面监测局部坐标下的信息，输入的局部坐标系序id号小于1或超过最大的局部"
                                    "坐标系id号，请检查!"),
                          true);
        return Append(type, q, std::move(m));
    }
    // All the other type words have returned by now, so what is left is "skwave".
    if (Gas_Cells() == 0)
        return Refuse(Kernel_Tr("There are no shock wave nodes; no monitor can be set",
                                "没有冲击波的节点，不能进行相关的监测设置"),
                      true);
    Nearest near;
    const uint64_t cells = Gas_Cells();
    for (uint64_t i = 0; i < cells && !near.done; ++i) {
        double centre[3];
        if (kelmor::Call_Hook<kelmor::Hook::Gas_Cell_Centre>(i, centre) && near.Offer(point, centre))
            m.Target = static_cast<int32_t>(i);
    }
    // The distance is judged before the word, as in the other searches, so a far point with a
    // wrong word is refused without setting Stop_Cal.
    if (!near.found) return Refuse_Far("gas cell", x, y, z);
    if (!Is_Gas_Monitor_Keyword(word)) return Refuse_Monitor_Quantity(MonitorFamily::Gas, q);
    return Append(type, q, std::move(m));
}

// Turns the current selection into element and local node pairs and hands them to
// Monitor_By_Selection_Set. The type is checked before the selection is taken, so a wrong type is
// reported even when there is no selection. A failed Take_Current_Selection ends in -1.
int Monitor_By_Selection(const char* type, const char* quantity) {
    const std::string t = type ? type : "", q = quantity ? quantity : "";
    if (!Is_Selection_Monitor_Type(t)) return Refuse_Selection_Monitor_Type();
    SelectionCopy sel;
    if (!Take_Current_Selection(sel)) return -1;
    std::vector<CNodePos> entries;
    entries.reserve(sel.Entries.size());
    for (const SelectionEntry& e : sel.Entries) entries.emplace_back(e.Elem, e.Local);
    return Monitor_By_Selection_Set(t, q, sel.Type, entries);
}

}  // extern "C"

int Monitor_By_Selection_Set(const std::string& type, const std::string& quantity, int32_t kind,
                             const std::vector<CNodePos>& entries) {
    // Tested again because this function can also be called directly, without passing through
    // Monitor_By_Selection.
    if (!Is_Selection_Monitor_Type(type)) return Refuse_Selection_Monitor_Type();
    if (kind != CSelections::SEL_NODES)
        return Refuse("Only NODE selection type is valid for monitoring element history!", false);
    std::vector<BlockNode*> nodes;
    for (const CNodePos& p : entries) {
        // Entries that no longer fit the model are skipped without a message. Both numbers count
        // from 0 here: an element with 8 vertices accepts local numbers 0 to 7.
        if (p.m_uElem >= Elem_Vector.size()) continue;
        const BlockElement* e = Elem_Vector[p.m_uElem];
        if (p.m_cLocal < 0 || p.m_cLocal >= e->TotalVertex) continue;
        BlockNode* n = e->Nodes[size_t(p.m_cLocal)];
        // Neighbouring elements share nodes, so one node can be selected several times; the search
        // keeps a single monitor for each and preserves the order of selection. Comparing pointers
        // is enough, as shared nodes are the same object.
        if (std::find(nodes.begin(), nodes.end(), n) == nodes.end()) nodes.push_back(n);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        // The limit counts distinct nodes, after the duplicates are gone. With 21 of them the
        // first 20 are already in the table when the last one is refused, so -1 here does not mean
        // that nothing was added.
        if (i >= 20)
            return Refuse("Only 20 global nodes is allowed for monitor for a single selection!", false);
        // A bad quantity fails on the first node, before anything is appended. With no usable node
        // the loop does not run, and the result is 0 without a look at the word.
        if (Check_Block_Monitor_Keyword(quantity) != 0) return -1;
        MonitorPoint m;
        m.Node = nodes[i];
        Append(type, quantity, std::move(m));
    }
    return 0;
}

// Fills p and returns true if the monitor has a place in the model. Global values and rigid face
// ranges have none. For nodes the answer is the stored Coord0, while modules answer through their
// hooks. p should be read only after true.
bool Monitor_Position(const MonitorPoint& m, bool shrunkSprings, double p[3]) {
    switch (Monitor_Family(m.Quantity)) {
        case MonitorFamily::Global:
        case MonitorFamily::RigidFace:
            return false;
        case MonitorFamily::Bar:
            // Target is signed and the hook takes an unsigned index, so a negative value would
            // turn into a huge one; the test must stand before the cast.
            return m.Target >= 0 &&
                   kelmor::Call_Hook<kelmor::Hook::Bar_Node_Coord>(static_cast<uint64_t>(m.Target), p);
        case MonitorFamily::Particle:
            return m.Target >= 0 &&
                   kelmor::Call_Hook<kelmor::Hook::Particle_Centre>(static_cast<uint64_t>(m.Target), p);
        case MonitorFamily::FracSeepage:
            return m.Target >= 0 && kelmor::Call_Hook<kelmor::Hook::FracSeepage_Node_Centre>(
                                        static_cast<uint64_t>(m.Target), p);
        case MonitorFamily::Gas:
            return m.Target >= 0 &&
                   kelmor::Call_Hook<kelmor::Hook::Gas_Cell_Centre>(static_cast<uint64_t>(m.Target), p);
        case MonitorFamily::Spring:
            for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
                // The list is searched by id, and a spring without Node or Elem is passed over
                // since both ways of placing it read through them.
                if (s->Id != m.Target || !s->Node || !s->Elem) continue;
                // True gives the point drawn in towards the face, built from the current
                // coordinates as in the search of monitor. False gives the Coord0 of the spring's
                // node, where springs sharing that node coincide.
                if (shrunkSprings) {
                    Spring_Point(s, p);
                } else {
                    for (int i = 0; i < 3; ++i) p[i] = s->Node->Coord0[i];
                }
                return true;
            }
            return false;
        default:
            if (!m.Node) return false;
            for (int i = 0; i < 3; ++i) p[i] = m.Node->Coord0[i];
            return true;
    }
}

// Lists the accepted words of a family for the messages. The views do not own their text: they
// point into static lists here or into storage of the modules, so that storage has to outlive the
// result.
std::vector<std::string_view> Monitor_Words(MonitorFamily family) {
    std::vector<std::string_view> words;
    const auto add = [&](std::initializer_list<const char*> list) {
        words.insert(words.end(), list.begin(), list.end());
    };
    switch (family) {
        case MonitorFamily::BlockNode:
            // An unordered set has no fixed order, so its words are sorted to give the same list
            // each time. Pore and heat words follow in the order of their own tables, and only
            // while their switch is on, which matches Is_Block_Monitor_Keyword.
            for (const std::string& w : Block_Words()) words.emplace_back(w);
            std::sort(words.begin(), words.end());
            if (Config_PoreSeepage)
                words.insert(words.end(), Pore_Monitor_Words().begin(), Pore_Monitor_Words().end());
            if (Config_Heat)
                words.insert(words.end(), Heat_Monitor_Words().begin(), Heat_Monitor_Words().end());
            break;
        case MonitorFamily::Spring:
            add(Spring_Words);
            break;
        case MonitorFamily::Bar:
            words = kelmor::Call_Hook<kelmor::Hook::Bar_Monitor_Words>();
            break;
        case MonitorFamily::Particle:
            words = kelmor::Call_Hook<kelmor::Hook::Particle_Monitor_Words>();
            break;
        case MonitorFamily::FracSeepage:
            add(FracSeepage_Words);
            break;
        case MonitorFamily::Gas:
            add(Gas_Words);
            break;
        case MonitorFamily::Global:
            words = Global_Monitor_Words();
            break;
        case MonitorFamily::RigidFace:
            words = kelmor::Call_Hook<kelmor::Hook::RigidFace_Monitor_Words>();
            break;
    }
    return words;
}
