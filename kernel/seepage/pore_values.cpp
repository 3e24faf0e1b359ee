// Pore-seepage values of one node by name: checks in the order configuration, node, name.
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/blocks/block_node.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/value_ranges.h"
#include "kernel/seepage/pore_seepage.h"
#include "platform/numbers.h"

namespace {

double Clamp01(double s) {
    return s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
}

// The node of a 1-based number, or null after the configuration or range message.
BlockNode* Checked_Node(int node) {
    if (Config_PoreSeepage != 1) {
        Kernel_MessageBox("Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first.");
        return nullptr;
    }
    return Node_With_Record(node, &BlockNode::PoreData);
}

double Corrected_K(const BlockNode* n, double k) {
    const NodePoreData& d = *n->PoreData;
    if (Seepage_Mode != 2) return k;
    if (If_Renew_Porosity) {
        const double r = d.Porosity / d.Porosity0;
        k *= r * r * r;
    }
    if (n->PoreP() > 0.0 && d.LGKlinFactor > 0.0) k *= 1.0 + d.LGKlinFactor / n->PoreP();
    return k;
}

// The pore-seepage node vocabulary; the reader and the writer pass it first.
const values::Listed kPoreValues[] = {
    {"FDensity", 1, true},     {"FBulk", 1, true},    {"Porosity", 1, true},    {"Porosity0", 1, false},
    {"Sat", 1, true},          {"KCoeff1", 1, false}, {"KCoeff2", 1, false},    {"KCoeff3", 1, false},
    {"BiotM", 1, true},        {"BiotC", 1, true},    {"Discharge", 1, true},   {"FluxBound", 1, true},
    {"SourceBound", 1, true},  {"IfFixPP", 1, true},  {"FixedPP", 1, true},     {"PoreP", 1, true},
    {"FXVel", 1, true},        {"FYVel", 1, true},    {"FZVel", 1, true},       {"FMagVel", 1, false},
    {"SatDurTime", 1, false},  {"LGaa", 1, true},     {"LGbb", 1, true},        {"LGSolidDens", 1, true},
    {"LGKlinFactor", 1, true}, {"Mass", 1, false},    {"AdsorbDens", 1, false}, {"AdsorbMass", 1, false},
};

bool Read(const BlockNode* n, const std::string& name, double& v) {
    const NodePoreData& d = *n->PoreData;
    const double p = n->PoreP();
    const double adsorb = d.LGbb * d.LGaa * p / (p * d.LGbb + 1.0) * d.LGSolidDens * d.FDensity;
    if (name == "FDensity")
        v = d.FDensity;
    else if (name == "FBulk")
        v = d.FBulk;
    else if (name == "Porosity")
        v = d.Porosity;
    else if (name == "Porosity0")
        v = d.Porosity0;
    else if (name == "Sat")
        v = d.Sat;
    else if (name == "KCoeff1")
        v = Corrected_K(n, d.KCoeff1);
    else if (name == "KCoeff2")
        v = Corrected_K(n, d.KCoeff2);
    else if (name == "KCoeff3")
        v = Corrected_K(n, d.KCoeff3);
    else if (name == "BiotM")
        v = d.BiotM;
    else if (name == "BiotC")
        v = d.BiotC;
    else if (name == "Discharge")
        v = d.Discharge;
    else if (name == "FluxBound")
        v = d.FluxBound;
    else if (name == "SourceBound")
        v = d.SourceBound;
    else if (name == "IfFixPP")
        v = d.IfFixPP ? 1.0 : 0.0;
    else if (name == "FixedPP")
        v = d.FixedPP;
    else if (name == "PoreP")
        v = p;
    else if (name == "FXVel")
        v = d.FXVel;
    else if (name == "FYVel")
        v = d.FYVel;
    else if (name == "FZVel")
        v = d.FZVel;
    else if (name == "FMagVel")
        v = std::sqrt(d.FXVel * d.FXVel + d.FYVel * d.FYVel + d.FZVel * d.FZVel);
    else if (name == "SatDurTime")
        v = d.SatDurTime;
    else if (name == "LGaa")
        v = d.LGaa;
    else if (name == "LGbb")
        v = d.LGbb;
    else if (name == "LGSolidDens")
        v = d.LGSolidDens;
    else if (name == "LGKlinFactor")
        v = d.LGKlinFactor;
    else if (name == "Mass")
        v = d.Porosity * d.FDensity * n->NodeVolume * Clamp01(d.Sat);
    else if (name == "AdsorbDens")
        v = adsorb;
    else if (name == "AdsorbMass")
        v = adsorb * d.Porosity * n->NodeVolume;
    else
        return false;
    return true;
}

bool Write(BlockNode* n, const std::string& name, double v) {
    NodePoreData& d = *n->PoreData;
    if (name == "FDensity")
        d.FDensity = v;
    else if (name == "FBulk")
        d.FBulk = v;
    else if (name == "Porosity")
        d.Porosity = d.Porosity0 = v;
    else if (name == "Sat")
        d.Sat = v;
    else if (name == "BiotM")
        d.BiotM = v;
    else if (name == "BiotC")
        d.BiotC = v;
    else if (name == "Discharge")
        d.Discharge = v;
    else if (name == "FluxBound")
        d.FluxBound = v;
    else if (name == "SourceBound")
        d.SourceBound = v;
    else if (name == "IfFixPP")
        d.IfFixPP = v != 0.0 ? 1 : 0;
    else if (name == "FixedPP")
        d.FixedPP = v;
    else if (name == "PoreP")
        n->PoreP() = v;
    else if (name == "LGaa")
        d.LGaa = v;
    else if (name == "LGbb")
        d.LGbb = v;
    else if (name == "LGSolidDens")
        d.LGSolidDens = v;
    else if (name == "LGKlinFactor")
        d.LGKlinFactor = v;
    else if (name == "FXVel")
        d.FXVel = v;
    else if (name == "FYVel")
        d.FYVel = v;
    else if (name == "FZVel")
        d.FZVel = v;
    else
        return false;
    return true;
}

}  // namespace

// A pore value a calculation can use: a porosity or Biot coefficient between 0 and 1, a fluid
// bulk modulus and Biot modulus above 0, a fluid density not below 0, a finite number for every
// other value (the fixity flag takes any). Shows the refusal otherwise. The saturation is taken
// as given: the passes carry it above 1 under pressure (1 + p / FBulk) and readers clamp it.
bool Pore_Value_Usable(const char* name, double v) {
    const std::string_view n(name ? name : "");
    if (n == "IfFixPP") return true;
    if (n == "Porosity" || n == "BiotC" || n == "BiotCoeff")
        return Check_Value_Range(ValueRange::Fraction, name, v);
    if (n == "FBulk" || n == "BiotM") return Check_Value_Range(ValueRange::Positive, name, v);
    if (n == "FDensity" || n == "KCoeff1" || n == "KCoeff2" || n == "KCoeff3")
        return Check_Value_Range(ValueRange::NonNegative, name, v);
    return Check_Value_Range(ValueRange::Finite, name, v);
}

namespace {

int Refuse_Pore_Name(const char* name, bool set) {
    const char* text = set ? Kernel_Tr("There is no pore seepage node value named %s to set! Please check!",
                                       "不包含%s这样的孔隙渗流节点信息供设置!请检查!")
                           : Kernel_Tr("There is no pore seepage node value named %s to get! Please check!",
                                       "不包含%s这样的孔隙渗流节点信息供输出!请检查!");
    Kernel_MessageBox(tovrix::FormatC(text, name ? name : "") +
                      Accepted_Names(values::Names(kPoreValues, set), name ? name : ""));
    return -1;
}

}  // namespace

extern "C" {

int GetPoreSeepageNodeValue(int node, const char* name, double* out) {
    const BlockNode* n = Checked_Node(node);
    if (!n) return -1;
    double v = 0.0;
    if (!values::Gets(kPoreValues, name) || !Read(n, name, v)) return Refuse_Pore_Name(name, false);
    if (out) *out = v;
    return 0;
}

int SetPoreSeepageNodeValue(int node, const char* name, double value) {
    BlockNode* n = Checked_Node(node);
    if (!n) return -1;
    if (!values::Sets(kPoreValues, name)) return Refuse_Pore_Name(name, true);
    if (!Pore_Value_Usable(name, value)) return -1;
    if (!Write(n, name, value)) return Refuse_Pore_Name(name, true);
    return 0;
}

}  // extern "C"

std::vector<ValueNameInfo> Pore_Value_Names() {
    return values::Listed_Names(kPoreValues);
}
