// Pore-seepage values of one node by name: checks in the order configuration, node, name.
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_fields.h"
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

using node_fields::Derived;
using node_fields::Member;
using node_fields::Published_As;
using R = NodePoreData;
using P = FieldPublished;
constexpr uint16_t Get = Field_Get, GetSet = Field_Get | Field_Set;
constexpr uint16_t Dump = Field_Dump, Model = Field_Setup;

double Adsorb_Dens(const BlockNode& n, const R& d) {
    const double p = n.PoreP();
    return d.LGbb * d.LGaa * p / (p * d.LGbb + 1.0) * d.LGSolidDens * d.FDensity;
}

double Magnitude(const BlockNode&, const R& d) {
    return std::sqrt(d.FXVel * d.FXVel + d.FYVel * d.FYVel + d.FZVel * d.FZVel);
}

// The value names in the order of the accepted-names lists, then the members without a name.
// Dump rows give their places in the node block, monitor rows theirs among the keywords.
constexpr PoreNodeField kPoreFields[] = {
    Published_As(Member<&R::FDensity>("FDensity", Dump | GetSet, 8, "fdensity"), P::None, 0, 8),
    Member<&R::FBulk>("FBulk", Model | GetSet),
    Published_As(Member<&R::Porosity>("Porosity", Dump | GetSet, 12, "porosity", nullptr,
                                      [](BlockNode&, R& d, double v) { d.Porosity = d.Porosity0 = v; }),
                 P::PoreSeepage, 6, 2),
    Member<&R::Porosity0>("Porosity0", Model | Get),
    Published_As(Member<&R::Sat>("Sat", Dump | GetSet, 1, "satruation", nullptr, nullptr,
                                 [](const BlockNode&, const R& d) {
                                     return (d.KCoeff1 == 0.0 && d.KCoeff2 == 0.0 && d.KCoeff3 == 0.0)
                                                ? 0.0
                                                : Clamp01(d.Sat);
                                 }),
                 P::PoreSeepage, 1, 1),
    Member<&R::KCoeff1>("KCoeff1", Dump | Get, 9, nullptr,
                        [](const BlockNode& n, const R& d) { return Corrected_K(&n, d.KCoeff1); }),
    Member<&R::KCoeff2>("KCoeff2", Dump | Get, 10, nullptr,
                        [](const BlockNode& n, const R& d) { return Corrected_K(&n, d.KCoeff2); }),
    Member<&R::KCoeff3>("KCoeff3", Dump | Get, 11, nullptr,
                        [](const BlockNode& n, const R& d) { return Corrected_K(&n, d.KCoeff3); }),
    Member<&R::BiotM>("BiotM", Model | GetSet),
    Member<&R::BiotC>("BiotC", Model | GetSet),
    Published_As(Member<&R::Discharge>("Discharge", Dump | GetSet, 7, "discharge"), P::None, 0, 7),
    Member<&R::FluxBound>("FluxBound", Model | GetSet),
    Member<&R::SourceBound>("SourceBound", Model | GetSet),
    Member<&R::IfFixPP>("IfFixPP", Model | GetSet),
    Member<&R::FixedPP>("FixedPP", Model | GetSet),
    Published_As(Derived<R>(
                     "PoreP", GetSet, [](const BlockNode& n, const R&) { return n.PoreP(); },
                     [](BlockNode& n, R&, double v) { n.PoreP() = v; }),
                 P::PoreSeepage, 0),
    Published_As(Member<&R::FXVel>("FXVel", Dump | GetSet, 2, "fxvel"), P::PoreSeepage, 2, 3),
    Published_As(Member<&R::FYVel>("FYVel", Dump | GetSet, 3, "fyvel"), P::PoreSeepage, 3, 4),
    Published_As(Member<&R::FZVel>("FZVel", Dump | GetSet, 4, "fzvel"), P::PoreSeepage, 4, 5),
    Published_As(Derived<R>("FMagVel", Get, &Magnitude, nullptr, "magfvel"), P::PoreSeepage, 5, 6),
    Member<&R::SatDurTime>("SatDurTime", Dump | Get, 13),
    Member<&R::LGaa>("LGaa", Model | GetSet),
    Member<&R::LGbb>("LGbb", Model | GetSet),
    Member<&R::LGSolidDens>("LGSolidDens", Model | GetSet),
    Member<&R::LGKlinFactor>("LGKlinFactor", Model | GetSet),
    Derived<R>("Mass", Get,
               [](const BlockNode& n, const R& d) {
                   return d.Porosity * d.FDensity * n.NodeVolume * Clamp01(d.Sat);
               }),
    Derived<R>("AdsorbDens", Get, &Adsorb_Dens),
    Derived<R>("AdsorbMass", Get,
               [](const BlockNode& n, const R& d) { return Adsorb_Dens(n, d) * d.Porosity * n.NodeVolume; }),
    Member<&R::VolStrain>("VolStrain", Dump, 5),
    Member<&R::VolStrainLast>("VolStrainLast", Dump, 6),
    Member<&R::DeltaPoreP>("DeltaPoreP", Field_Working, 1),
    Member<&R::DeltaSat>("DeltaSat", Field_Working, 2),
    // The restore renews the fluid's share of the virtual masses.
    Member<&R::FluidVMass>("FluidVMass", Field_Scratch),
    Member<&R::FDensity0>("FDensity0", Model),
    // The viscous pass forms it from the nodal stresses; only the outputs read it.
    Member<&R::FStress>("FStress", Field_Scratch),
};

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
                      Accepted_Names(node_fields::Names(Pore_Node_Fields(), set), name ? name : ""));
    return -1;
}

// The field of a value name for reading or writing; null for another name.
const PoreNodeField* Named(const char* name, bool set) {
    const PoreNodeField* f = name ? node_fields::Find(Pore_Node_Fields(), name) : nullptr;
    return f && (set ? f->Sets() : f->Gets()) ? f : nullptr;
}

}  // namespace

extern "C" {

int GetPoreSeepageNodeValue(int node, const char* name, double* out) {
    const BlockNode* n = Checked_Node(node);
    if (!n) return -1;
    const PoreNodeField* f = Named(name, false);
    if (!f) return Refuse_Pore_Name(name, false);
    const double v = f->Value(*n, *n->PoreData);
    if (out) *out = v;
    return 0;
}

int SetPoreSeepageNodeValue(int node, const char* name, double value) {
    BlockNode* n = Checked_Node(node);
    if (!n) return -1;
    const PoreNodeField* f = Named(name, true);
    if (!f) return Refuse_Pore_Name(name, true);
    if (!Pore_Value_Usable(name, value)) return -1;
    f->Assign(*n, *n->PoreData, value);
    return 0;
}

}  // extern "C"

std::vector<ValueNameInfo> Pore_Value_Names() {
    return node_fields::Listed_Names(Pore_Node_Fields());
}

std::span<const PoreNodeField> Pore_Node_Fields() {
    return kPoreFields;
}

const std::vector<const PoreNodeField*>& Pore_Dump_Fields(uint16_t block) {
    static const std::vector<const PoreNodeField*> state =
        node_fields::Dump_Order(Pore_Node_Fields(), Field_Dump);
    static const std::vector<const PoreNodeField*> working =
        node_fields::Dump_Order(Pore_Node_Fields(), Field_Working);
    return block == Field_Working ? working : state;
}

bool Pore_Node_Watch(const BlockNode& n, std::string_view keyword, double& v) {
    return node_fields::Watch(Pore_Node_Fields(), n, n.PoreData, keyword, v);
}

const std::vector<std::string_view>& Pore_Monitor_Words() {
    static const std::vector<std::string_view> words = node_fields::Monitor_Words(Pore_Node_Fields());
    return words;
}
