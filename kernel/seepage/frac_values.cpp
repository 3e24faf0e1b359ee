// Fracture-seepage node and element values by name, and the nearest node and element of a point.
// Every refusal shows its message and changes nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/value_lists.h"
#include "kernel/seepage/frac_seepage.h"
#include "platform/numbers.h"

namespace {

// Shared by Node_Index, Elem_Index and both nearest-point searches, so a switched-off model is
// refused in the same words whether the caller holds an id or a point.
constexpr tovrix::TextPair Switch_Off = {"The fracture seepage switch Config_FracSeepage is off!",
                                         "裂隙渗流开关Config_FracSeepage未打开!"};

// The fracture-seepage node and element vocabularies; the readers and writers pass them first.
const values::Listed kFracNodeValues[] = {
    {"Coord", 3, false},           {"FVelocity", 3, false},      {"Discharge", 1, false},
    {"FluxBound", 1, true},        {"SourceBound", 1, true},     {"IfFixPP", 1, true},
    {"FixedPP", 1, true},          {"FracP", 1, true},           {"Sat", 1, true},
    {"FDensity", 1, false},        {"CharTime", 1, true},        {"JetPropID", 1, true},
    {"NodeVolume", 1, false},      {"NeighborElemID", 0, false}, {"TotalNeighborElem", 1, false},
    {"UserDefNodeValue", 6, true},
};
// The number is how many components a value has; 0 marks a list whose length differs from item to
// item, which List_Item checks at run time. The last field says whether the value can be written,
// and it must agree with the branches of SetFracSeepageElemValue: a name marked true without a
// branch there ends in Unknown. KCoeff and CWidth are read-only, while KCoeffIni and CWidthIni are
// the writable ones.
const values::Listed kFracElemValues[] = {
    {"IfUsed", 1, true},           {"Group", 1, true},        {"NodeID", 0, false},
    {"TotalVertex", 1, false},     {"FDensity", 1, true},     {"FBulk", 1, true},
    {"DynaVisc", 1, true},         {"KCoeff", 1, false},      {"KCoeffIni", 1, true},
    {"CWidth", 1, false},          {"CWidthIni", 1, true},    {"Strength", 1, true},
    {"Centroid", 3, false},        {"FVelocity", 3, false},   {"Volume", 1, false},
    {"RelaElemID1", 1, false},     {"RelaElemID2", 1, false}, {"RelaElemFaceID1", 1, false},
    {"RelaElemFaceID2", 1, false}, {"IndiCrackID", 1, false}, {"PipeSum", 1, false},
    {"Face1NeiSum", 1, false},     {"Face2NeiSum", 1, false}, {"Face3NeiSum", 1, false},
    {"Face4NeiSum", 1, false},     {"Face1NeiID", 0, false},  {"Face2NeiID", 0, false},
    {"Face3NeiID", 0, false},      {"Face4NeiID", 0, false},  {"UserDefElemValue", 6, true},
};

// Exact, case-sensitive match. Both pointers must be non-null, which is why the four named-value
// entry points turn away a null name before anything is compared.
bool Is(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

// Turns the 1-based id of the caller into a 0-based index into Nodes. The index is written only on
// success, so callers may leave theirs uninitialised as long as they stop on false. The switch is
// tested before the range, so an off switch is what gets reported even when the id is bad too.
bool Node_Index(int id, std::size_t& index) {
    FracSeepageModel& m = Frac_Model();
    if (!m.Config_FracSeepage) {
        Kernel_MessageBox(Kernel_Tr(Switch_Off));
        return false;
    }
    // The test for id < 1 has to come first: a negative id cast to std::size_t would become a huge
    // number, and the comparison with size() is meant for positive ids alone.
    if (id < 1 || static_cast<std::size_t>(id) > m.Nodes.size()) {
        Kernel_MessageBox(Kernel_Tr(
            "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!",
            "错误! 当前节点号超出了节点总数或小于1!  请检查!"));
        return false;
    }
    index = static_cast<std::size_t>(id - 1);
    return true;
}

// The same contract as Node_Index, but against Elems: id 1 gives index 0, id equal to Elems.size()
// gives the last element, and index stays unwritten on refusal.
bool Elem_Index(int id, std::size_t& index) {
    FracSeepageModel& m = Frac_Model();
    if (!m.Config_FracSeepage) {
        Kernel_MessageBox(Kernel_Tr(Switch_Off));
        return false;
    }
    if (id < 1 || static_cast<std::size_t>(id) > m.Elems.size()) {
        Kernel_MessageBox(
            Kernel_Tr("Error! The element number is larger than the number of elements or smaller than 1!  "
                      "Please check!",
                      "错误! 当前单元号超出了单元总数或小于1!  请检查!"));
        return false;
    }
    index = static_cast<std::size_t>(id - 1);
    return true;
}

// Guards the subscript c - 1 into arrays of three, so it must pass before Coord, FVelocity or
// Centroid is indexed. The component counts from 1: 1, 2 and 3 reach subscripts 0, 1 and 2, and 0
// is refused.
bool Component3(const char* name, int c) {
    if (c >= 1 && c <= 3) return true;
    Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to 3, now it is %d!",
                                                "错误! %s对应的ID号只能为1至3，现在为%d!"),
                                      name, c));
    return false;
}

// The six-slot counterpart of Component3, used for reading and writing the user-defined values of
// nodes and elements.
bool Component6(const char* name, int c) {
    if (c >= 1 && c <= 6) return true;
    Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to 6, now it is %d!",
                                                "错误! %s对应的ID号只能为1至6，现在为%d!"),
                                      name, c));
    return false;
}

// Reads entry c (from 1) of a list of stored 0-based ids and hands it out as a 1-based id. With
// list {4, 9}, c = 2 reads the stored 9 and gives 10.0, which the named-value functions accept as
// an id; c = 3 is refused. An empty list refuses every c. On refusal *out keeps its value.
bool List_Item(const char* name, const std::vector<int32_t>& list, int c, double* out) {
    if (c < 1 || static_cast<std::size_t>(c) > list.size()) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to %d, now it is %d!",
                                                    "错误! %s对应的ID号只能为1至%d，现在为%d!"),
                                          name, static_cast<int>(list.size()), c));
        return false;
    }
    *out = list[static_cast<std::size_t>(c - 1)] + 1.0;
    return true;
}

// The last else of each named-value reader and writer. It is reached when a name has passed the
// vocabulary table but matches no branch, so a table entry added without its branch gives a
// message and not a silent zero. The constant -1 lets callers return the call directly.
int Unknown(const char* format, const char* name, std::initializer_list<const char*> accepted) {
    Kernel_MessageBox(tovrix::FormatC(format, name) + Accepted_Names_Of(accepted, name ? name : ""));
    return -1;
}

// The fracture volume of the node: mean aperture times its share of the element sizes.
double Fracture_Volume(const FracSeepageNode& n) {
    return Frac_Model().Node_Width(n) * n.NodeVolume;
}

// The element's density on its nodes; in mode 2 their stored gas mass follows.
void Copy_Density_To_Nodes(FracSeepageElem& e) {
    FracSeepageModel& m = Frac_Model();
    // NodeID holds 0-based indices, so they go into Nodes without a shift. A node shared by
    // several elements keeps the density of the element copied last, since nothing is averaged
    // here.
    for (int32_t id : e.NodeID) {
        FracSeepageNode& n = m.Nodes[static_cast<std::size_t>(id)];
        n.FDensity = e.FDensity;
        // The stored mass is aperture times density times the node's share of the element size.
        // With CWidthIni 0.001, FDensity 2 and NodeVolume 0.5 it becomes 0.001. It uses this
        // element's own CWidthIni, unlike Fracture_Volume, which takes the node's width from the
        // model.
        if (m.FS_Seepage_Mode == 2) n.FluidContent = e.CWidthIni * e.FDensity * n.NodeVolume;
    }
}

}  // namespace

namespace {
// Linear search that returns the 1-based number of the item closest to p; point maps an item to
// its three coordinates. The lambda must take the item by reference, because q points into the
// item itself. The callers refuse an empty container first, since the starting id of 1 would
// otherwise be returned for an item that does not exist.
template <class Items, class Point>
int Nearest(const Items& items, Point point, const double p[3]) {
    int id = 1;
    // Distances are compared squared, which keeps their order and spares a root. The start value
    // therefore stands for a distance of 1e10; if no item is nearer than that, the result stays 1.
    double best = 1e20;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const double* q = point(items[k]);
        const double d =
            (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) + (q[2] - p[2]) * (q[2] - p[2]);
        // The strict comparison keeps the lowest number on a tie: of two items at the same
        // distance the first one wins.
        if (d < best) {
            best = d;
            id = static_cast<int>(k + 1);
        }
        // A squared distance below 1e-12 means closer than 1e-6 in length units, taken as a hit.
        // The search then stops, so a later item that is closer still is not looked at.
        if (d < 1e-12) break;
    }
    return id;
}
}  // namespace

// A node set full in mode 1 stores its fracture volume, not NodeVolume (an area or length): the pressure
// pass reads stored fluid against the fracture volume, and NodeVolume would start it at a huge pressure.
void Frac_Set_Node_Sat(FracSeepageNode& n, double sat) {
    // The saturation is stored as given, also outside 0 to 1; GetFracSeepageNodeValue limits it
    // when reading. Below 1, or in a mode other than 1, FluidContent is left as it was.
    n.Sat = sat;
    if (sat >= 1.0 && Frac_Model().FS_Seepage_Mode == 1) n.FluidContent = Fracture_Volume(n);
}

extern "C" {

// Reads one value of the 1-based node. A null name or value pointer gives -1 before any message.
// The result is gathered in v and copied to *value at the very end, so every refusal on the way
// leaves the caller's variable untouched. The component c matters for vectors, lists and
// user-defined values and is ignored for the rest.
int GetFracSeepageNodeValue(int id, const char* name, int c, double* value) {
    std::size_t i;
    if (!name || !value || !Node_Index(id, i)) return -1;
    const FracSeepageNode& n = Frac_Model().Nodes[i];
    // The vocabulary table decides first whether the name may be read. The comma expression in the
    // return shows the refusal and then yields -1, whatever Refuse_Unlisted itself gives back.
    if (!values::Gets(kFracNodeValues, name))
        return values::Refuse_Unlisted(
                   kFracNodeValues,
                   Kernel_Tr("There is no fracture seepage node value named %s to get! Please check!",
                             "不包含%s这样的裂隙渗流节点信息供输出!请检查!"),
                   name, false),
               -1;
    double v = 0.0;
    if (Is(name, "Coord") || Is(name, "FVelocity")) {
        if (!Component3(name, c)) return -1;
        // The component is already checked, so c - 1 lies in 0 to 2 for whichever of the two
        // arrays is picked.
        v = (Is(name, "Coord") ? n.Coord : n.FVelocity)[c - 1];
    } else if (Is(name, "Discharge")) {
        v = n.Discharge;
    } else if (Is(name, "FluxBound")) {
        v = n.FluxBound;
    } else if (Is(name, "SourceBound")) {
        v = n.SourceBound;
    } else if (Is(name, "IfFixPP")) {
        v = n.IfFixPP ? 1.0 : 0.0;
    } else if (Is(name, "FixedPP")) {
        v = n.FixedPP;
    } else if (Is(name, "FracP")) {
        v = n.FracP;
    } else if (Is(name, "Sat")) {
        // The stored saturation may lie outside the range: after a write of 1.2 this reads 1.0, so
        // a write and a read need not give the same number back.
        v = std::clamp(n.Sat, 0.0, 1.0);
    } else if (Is(name, "FDensity")) {
        v = n.FDensity;
    } else if (Is(name, "CharTime")) {
        v = n.CharTime;
    } else if (Is(name, "JetPropID")) {
        v = n.JetPropID;
    } else if (Is(name, "NodeVolume")) {
        v = n.NodeVolume;
    } else if (Is(name, "NeighborElemID")) {
        if (!List_Item(name, n.NeighborElemID, c, &v)) return -1;
    } else if (Is(name, "TotalNeighborElem")) {
        v = static_cast<double>(n.NeighborElemID.size());
    } else if (Is(name, "UserDefNodeValue")) {
        if (!Component6(name, c)) return -1;
        v = n.UserDefNodeValue[c - 1];
    } else {
        return Unknown(Kernel_Tr("There is no fracture seepage node value named %s to get! Please check!",
                                 "不包含%s这样的裂隙渗流节点信息供输出!请检查!"),
                       name,
                       {"Coord", "FVelocity", "Discharge", "FluxBound", "SourceBound", "IfFixPP", "FixedPP",
                        "FracP", "Sat", "FDensity", "CharTime", "JetPropID", "NodeVolume", "NeighborElemID",
                        "TotalNeighborElem", "UserDefNodeValue"});
    }
    *value = v;
    return 0;
}

// Writes one value of the 1-based node. Checks run in the order name pointer, switch, id,
// vocabulary, then component or range, and the node is changed only after the checks that apply to
// the name.
int SetFracSeepageNodeValue(int id, const char* name, int c, double value) {
    std::size_t i;
    if (!name || !Node_Index(id, i)) return -1;
    FracSeepageNode& n = Frac_Model().Nodes[i];
    if (!values::Sets(kFracNodeValues, name))
        return values::Refuse_Unlisted(
                   kFracNodeValues,
                   Kernel_Tr("There is no fracture seepage node value named %s to set! Please check!",
                             "不包含%s这样的裂隙渗流节点信息供设置!请检查!"),
                   name, true),
               -1;
    if (Is(name, "FluxBound")) {
        n.FluxBound = value;
    } else if (Is(name, "SourceBound")) {
        n.SourceBound = value;
    } else if (Is(name, "IfFixPP")) {
        // Any number other than zero fixes the pressure. FixedPP and FracP are separate values and
        // are not touched by the flag.
        n.IfFixPP = value != 0.0;
    } else if (Is(name, "FixedPP")) {
        n.FixedPP = value;
    } else if (Is(name, "FracP")) {
        n.FracP = value;
    } else if (Is(name, "Sat")) {
        // Goes through the shared function and not a plain assignment, because a full node in mode
        // 1 must have its FluidContent set along with its saturation.
        Frac_Set_Node_Sat(n, value);
    } else if (Is(name, "CharTime")) {
        n.CharTime = value;
    } else if (Is(name, "JetPropID")) {
        // The fraction is dropped before the range test, so 2.9 selects 2 and 0.5 becomes 0 and is
        // refused. The test is written as a negated "in range" so that NaN, for which every
        // comparison is false, is refused as well. The id is stored 1-based, as given.
        const double id = std::trunc(value);
        if (!(id >= 1 && id <= static_cast<double>(Frac_Model().JetProps.size()))) {
            // The cast to int is made only for finite values below 2e9 in size, since converting a
            // number that int cannot hold is undefined; others are shown as -1.
            Kernel_MessageBox(tovrix::FormatC(
                "JetPropID %d is invalid, smaller than 1 or larger than the maximum ID number.",
                std::isfinite(value) && std::fabs(value) < 2e9 ? static_cast<int>(value) : -1));
            return -1;
        }
        n.JetPropID = static_cast<int32_t>(id);
    } else if (Is(name, "UserDefNodeValue")) {
        if (!Component6(name, c)) return -1;
        n.UserDefNodeValue[c - 1] = value;
    } else {
        return Unknown(Kernel_Tr("There is no fracture seepage node value named %s to set! Please check!",
                                 "不包含%s这样的裂隙渗流节点信息供设置!请检查!"),
                       name,
                       {"FluxBound", "SourceBound", "IfFixPP", "FixedPP", "FracP", "Sat", "CharTime",
                        "JetPropID", "UserDefNodeValue"});
    }
    return 0;
}

// The element counterpart of GetFracSeepageNodeValue, with the same rules: -1 on refusal, *value
// written only on success, c ignored for single values.
int GetFracSeepageElemValue(int id, const char* name, int c, double* value) {
    std::size_t i;
    if (!name || !value || !Elem_Index(id, i)) return -1;
    const FracSeepageElem& e = Frac_Model().Elems[i];
    if (!values::Gets(kFracElemValues, name))
        return values::Refuse_Unlisted(
                   kFracElemValues,
                   Kernel_Tr("There is no fracture seepage element value named %s to get! Please check!",
                             "不包含%s这样的裂隙渗流单元信息供输出!请检查!"),
                   name, false),
               -1;
    double v = 0.0;
    // Gives the Id of the block element a reference leads to, or -1 when it leads to none, so a
    // missing side reads as -1 and not as an error.
    auto Rela = [](const BlockElemRef& r) {
        const BlockElement* b = FracSeepageModel::Block_Of(r);
        return b ? static_cast<double>(b->Id) : -1.0;
    };
    if (Is(name, "IfUsed")) {
        v = e.IfUsed ? 1.0 : 0.0;
    } else if (Is(name, "Group")) {
        v = e.Group;
    } else if (Is(name, "NodeID")) {
        if (!List_Item(name, e.NodeID, c, &v)) return -1;
    } else if (Is(name, "TotalVertex")) {
        v = static_cast<double>(e.NodeID.size());
    } else if (Is(name, "FDensity")) {
        v = e.FDensity;
    } else if (Is(name, "FBulk")) {
        v = e.FBulk;
    } else if (Is(name, "DynaVisc")) {
        v = e.DynaVisc;
    } else if (Is(name, "KCoeff")) {
        v = e.KCoeff;
    } else if (Is(name, "KCoeffIni")) {
        v = e.KCoeffIni;
    } else if (Is(name, "CWidth")) {
        v = e.CWidth;
    } else if (Is(name, "CWidthIni")) {
        v = e.CWidthIni;
    } else if (Is(name, "Strength")) {
        v = e.Strength;
    } else if (Is(name, "Centroid") || Is(name, "FVelocity")) {
        if (!Component3(name, c)) return -1;
        v = (Is(name, "Centroid") ? e.Centroid : e.FVelocity)[c - 1];
    } else if (Is(name, "Volume")) {
        v = e.Volume;
    } else if (Is(name, "RelaElemID1")) {
        v = Rela(e.RelaElem1);
    } else if (Is(name, "RelaElemID2")) {
        v = Rela(e.RelaElem2);
    } else if (Is(name, "RelaElemFaceID1")) {
        v = e.RelaElemFaceID1;
    } else if (Is(name, "RelaElemFaceID2")) {
        // Without a second block element the stored face number has no meaning, so -1 is returned,
        // in line with RelaElemID2.
        v = e.RelaElem2.Elem ? e.RelaElemFaceID2 : -1;
    } else if (Is(name, "IndiCrackID")) {
        // Stored from 0 and shown from 1: a stored 4 reads as 5.
        v = e.IndiCrackID + 1.0;
    } else if (Is(name, "PipeSum")) {
        v = static_cast<double>(e.PipeID.size());
    } else if (std::strlen(name) == 11 && std::strncmp(name, "Face", 4) == 0 && name[4] >= '1' &&
               name[4] <= '4' && Is(name + 5, "NeiSum")) {
        // The digit picks the face: for Face3NeiSum, '3' - '1' gives index 2. The condition has
        // already limited it to '1' to '4', so the index stays within 0 to 3.
        v = static_cast<double>(e.FaceNeiID[name[4] - '1'].size());
    } else if (std::strlen(name) == 10 && std::strncmp(name, "Face", 4) == 0 && name[4] >= '1' &&
               name[4] <= '4' && Is(name + 5, "NeiID")) {
        // The same digit rule as for the sums, with c choosing the neighbour in that face's list;
        // the matching sum is the largest c allowed.
        if (!List_Item(name, e.FaceNeiID[name[4] - '1'], c, &v)) return -1;
    } else if (Is(name, "UserDefElemValue")) {
        if (!Component6(name, c)) return -1;
        v = e.UserDefElemValue[c - 1];
    } else {
        return Unknown(Kernel_Tr("There is no fracture seepage element value named %s to get! Please check!",
                                 "不包含%s这样的裂隙渗流单元信息供输出!请检查!"),
                       name,
                       {"IfUsed",      "Group",           "NodeID",          "TotalVertex",     "FDensity",
                        "FBulk",       "DynaVisc",        "KCoeff",          "KCoeffIni",       "CWidth",
                        "CWidthIni",   "Strength",        "Centroid",        "FVelocity",       "Volume",
                        "RelaElemID1", "RelaElemID2",     "RelaElemFaceID1", "RelaElemFaceID2", "IndiCrackID",
                        "PipeSum",     "UserDefElemValue"});
    }
    *value = v;
    return 0;
}

// Writes one value of the 1-based element. Several names carry others along: IfUsed changes the
// nodes' pressure condition, FDensity and CWidthIni refresh the nodes, and DynaVisc and KCoeffIni
// recompute each other.
int SetFracSeepageElemValue(int id, const char* name, int c, double value) {
    std::size_t i;
    if (!name || !Elem_Index(id, i)) return -1;
    FracSeepageModel& m = Frac_Model();
    FracSeepageElem& e = m.Elems[i];
    if (!values::Sets(kFracElemValues, name))
        return values::Refuse_Unlisted(
                   kFracElemValues,
                   Kernel_Tr("There is no fracture seepage element value named %s to set! Please check!",
                             "不包含%s这样的裂隙渗流单元信息供设置!请检查!"),
                   name, true),
               -1;
    if (Is(name, "IfUsed")) {
        const bool used = value != 0.0;
        // The nodes are touched only when the state really changes. Writing the present state
        // again leaves a pressure condition set on the nodes in the meantime as it is.
        if (e.IfUsed != used)
            for (int32_t id2 : e.NodeID) {
                FracSeepageNode& n = m.Nodes[static_cast<std::size_t>(id2)];
                // Switching an element off fixes its nodes at zero pressure; switching it on
                // releases them but leaves FixedPP and FracP at their present values. This
                // replaces whatever condition the nodes had before.
                n.IfFixPP = !used;
                if (!used) n.FixedPP = n.FracP = 0.0;
            }
        e.IfUsed = used;
    } else if (Is(name, "Group")) {
        e.Group = static_cast<int32_t>(value);
    } else if (Is(name, "FDensity")) {
        e.FDensity = value;
        // Must follow the assignment, because the copy reads e.FDensity.
        Copy_Density_To_Nodes(e);
    } else if (Is(name, "FBulk")) {
        e.FBulk = value;
    } else if (Is(name, "DynaVisc")) {
        e.DynaVisc = value;
        // The coefficient is the squared aperture over 12 times the new value: an aperture of
        // 0.001 and a value of 0.001 give 1e-6 / 0.012, about 8.33e-5. The current coefficient is
        // reset together with the initial one.
        e.KCoeffIni = e.KCoeff = e.CWidthIni * e.CWidthIni / (12.0 * value);
    } else if (Is(name, "KCoeffIni")) {
        e.KCoeff = e.KCoeffIni = value;
        // The inverse of the DynaVisc branch, keeping the same relation with the aperture held:
        // writing about 8.33e-5 at aperture 0.001 gives 0.001 back.
        e.DynaVisc = e.CWidthIni * e.CWidthIni / (12.0 * value);
    } else if (Is(name, "CWidthIni")) {
        bool warned = false;
        Frac_Set_Aperture(e, value, warned);
        // Runs after the aperture call because in mode 2 the nodes' FluidContent is formed from
        // e.CWidthIni.
        Copy_Density_To_Nodes(e);
    } else if (Is(name, "Strength")) {
        e.Strength = value;
    } else if (Is(name, "UserDefElemValue")) {
        if (!Component6(name, c)) return -1;
        e.UserDefElemValue[c - 1] = value;
    } else {
        return Unknown(Kernel_Tr("There is no fracture seepage element value named %s to set! Please check!",
                                 "不包含%s这样的裂隙渗流单元信息供设置!请检查!"),
                       name,
                       {"IfUsed", "Group", "FDensity", "FBulk", "DynaVisc", "KCoeffIni", "CWidthIni",
                        "Strength", "UserDefElemValue"});
    }
    return 0;
}

// Returns the 1-based number of the nearest node, ready for use as the id of the node functions,
// or -1 when the switch is off or there are no nodes. The comma in each refusal shows the message
// first and then returns -1.
int FracSeepageGetNodeID(double x, double y, double z) {
    const FracSeepageModel& m = Frac_Model();
    if (!m.Config_FracSeepage) return Kernel_MessageBox(Kernel_Tr(Switch_Off)), -1;
    if (m.Nodes.empty()) return Kernel_MessageBox("Error. There is no fracture seepage node."), -1;
    const double p[3] = {x, y, z};
    return Nearest(
        m.Nodes, [](const FracSeepageNode& n) { return n.Coord; }, p);
}

// Nearest is judged by the centroid, so for large or uneven elements the answer can differ from
// the element that holds the point. Elements with IfUsed off take part as well.
int FracSeepageGetElemID(double x, double y, double z) {
    const FracSeepageModel& m = Frac_Model();
    if (!m.Config_FracSeepage) return Kernel_MessageBox(Kernel_Tr(Switch_Off)), -1;
    if (m.Elems.empty()) return Kernel_MessageBox("Error. There is no fracture seepage element."), -1;
    const double p[3] = {x, y, z};
    return Nearest(
        m.Elems, [](const FracSeepageElem& e) { return e.Centroid; }, p);
}

}  // extern "C"

// Built from the table the reader and writer check against, so the published names and the
// accepted ones come from one place.
std::vector<ValueNameInfo> FracNode_Value_Names() {
    return values::Listed_Names(kFracNodeValues);
}
std::vector<ValueNameInfo> FracElem_Value_Names() {
    return values::Listed_Names(kFracElemValues);
}
