// Heat set-up: properties by box or group, conditions and initial temperatures by box, hollow
// cylinder and plane, and single node values by name. Every function first requires
// Config_Heat; nodes are reached through the live elements only.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/value_ranges.h"
#include "kernel/seepage/heat_conduction.h"
#include "kernel/seepage/pore_regions.h"
#include "platform/numbers.h"

namespace {

constexpr tovrix::TextPair Config_Text = {"The heat conduction switch Config_Heat is off!",
                                          "热传导开关Config_Heat未打开!"};

bool Configured() {
    if (Config_Heat == 1) return true;
    Kernel_MessageBox(Kernel_Tr(Config_Text));
    return false;
}

bool Live(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0;
}

// A face on the free surface of the live model.
bool Surface_Face(const ElemFace& face) {
    return (face.NeighborFace == -1 && !face.NeighborElem) ||
           (face.NeighborElem && face.NeighborElem->Model == 0);
}

struct HeatTarget {
    BlockNode* node;
    double area;
};

std::vector<HeatTarget> Targets(const PoreRegion& r, bool boundary) {
    std::vector<HeatTarget> out;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Live(e)) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (boundary && (!Surface_Face(face) || !r.Inside(face.Centroid()))) continue;
            for (int32_t j = 0; j < face.NodeCount; ++j) {
                BlockNode* n = e->Nodes[face.Nodes[j]];
                if (!n->HeatData || (!boundary && !r.Inside(n->Coord()))) continue;
                out.push_back({n, face.NodeArea()[j]});
            }
        }
    }
    return out;
}

double With_Gradient(double v, const double* grad, const double* x) {
    return v + grad[0] * x[0] + grad[1] * x[1] + grad[2] * x[2];
}

void Apply(const char* type, double v, const PoreRegion& r, const double* grad, bool boundary) {
    if (!Configured()) return;
    const std::vector<HeatTarget> targets = Targets(r, boundary);
    if (targets.empty()) return;
    const std::string t = type ? type : "";
    if (t != "temp" && t != "temp0" && t != "flux" && t != "source") {
        Kernel_MessageBox(tovrix::FormatC(
            "Only \"temp\", \"temp0\", \"flux\" and \"source\" could be fixed. Now the type is\"%s\"\n",
            t.c_str()));
        return;
    }
    for (const HeatTarget& x : targets) {
        NodeHeatData& h = *x.node->HeatData;
        const double value = With_Gradient(v, grad, x.node->Coord());
        if (t == "temp") {
            h.IfFixTemp = 1;
            h.Temp = value;
        } else if (t == "temp0") {
            x.node->Temp0 = value;
        } else if (t == "flux") {
            h.FluxBound += value * x.area;
        } else {
            h.SourceBound = value;
        }
    }
}

void Initial(const char* type, double v, const PoreRegion& r, const double* grad, bool boundary,
             const char* refusal) {
    if (!Configured()) return;
    const std::vector<HeatTarget> targets = Targets(r, boundary);
    if (targets.empty()) return;
    if (!type || std::strcmp(type, "temp") != 0) {
        Kernel_MessageBox(tovrix::FormatC(refusal, type ? type : ""));
        return;
    }
    for (const HeatTarget& x : targets) x.node->HeatData->Temp = With_Gradient(v, grad, x.node->Coord());
}

constexpr const char* Initial_Text = "Only \"temp\" could be initialized. Now the type is\"%s\"\n";
constexpr const char* Initial_Box_Text = "Only \"temp\"could be initialized. Now the type is\"%s\"\n";

PoreRegion Box(const double* x, const double* y, const double* z) {
    PoreRegion r;
    r.lo[0] = x[0], r.up[0] = x[1], r.lo[1] = y[0], r.up[1] = y[1], r.lo[2] = z[0], r.up[2] = z[1];
    return r;
}

PoreRegion Cylinder(double x0, double y0, double z0, double x1, double y1, double z1, double r1, double r2) {
    PoreRegion r;
    r.kind = PoreRegion::Cylinder;
    r.lo[0] = x0, r.lo[1] = y0, r.lo[2] = z0, r.up[0] = x1, r.up[1] = y1, r.up[2] = z1;
    r.r1 = r1, r.r2 = r2;
    return r;
}

PoreRegion Plane(const double* normal, const double* origin) {
    PoreRegion r;
    r.kind = PoreRegion::Plane;
    for (int i = 0; i < 3; ++i) r.lo[i] = normal[i], r.up[i] = origin[i];
    return r;
}

// A heat value a calculation can use: a density and a specific heat above 0, a conductivity not
// below 0, a finite number for every other value. Shows the refusal otherwise.
bool Heat_Value_Usable(const std::string& s, double v) {
    if (s == "Density" || s == "SpeciHeat") return Check_Value_Range(ValueRange::Positive, s.c_str(), v);
    if (s == "HeatTransC") return Check_Value_Range(ValueRange::NonNegative, s.c_str(), v);
    return Check_Value_Range(ValueRange::Finite, s.c_str(), v);
}

bool Heat_Props_Usable(double density, double temp, double k, double c, double beta) {
    return Heat_Value_Usable("Density", density) && Heat_Value_Usable("Temp", temp) &&
           Heat_Value_Usable("HeatTransC", k) && Heat_Value_Usable("SpeciHeat", c) &&
           Heat_Value_Usable("BulkExpC", beta);
}

void Set_Props(NodeHeatData& h, BlockNode* n, double density, double temp, double k, double c, double beta) {
    n->Temp0 = temp;
    h.Temp = temp;
    h.HeatTransC = k;
    h.SpeciHeat = c;
    h.BulkExpC = beta;
    h.Density = density;
}

BlockNode* Checked_Node(int node) {
    if (!Configured()) return nullptr;
    return Node_With_Record(node, &BlockNode::HeatData);
}

}  // namespace

void Temperature_prop(double density, double temp, double heatTransC, double speciHeat, double bulkExpC,
                      const double* xRange, const double* yRange, const double* zRange) {
    if (!Configured() || !Heat_Props_Usable(density, temp, heatTransC, speciHeat, bulkExpC)) return;
    const double lo[3] = {xRange[0], yRange[0], zRange[0]}, up[3] = {xRange[1], yRange[1], zRange[1]};
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Live(e)) continue;
        for (int32_t v = 0; v < e->TotalVertex; ++v) {
            BlockNode* n = e->Nodes[v];
            if (n->HeatData && conditions::In_Box_Inclusive(n->Coord(), lo, up))
                Set_Props(*n->HeatData, n, density, temp, heatTransC, speciHeat, bulkExpC);
        }
    }
}

void Temperature_prop(double density, double temp, double heatTransC, double speciHeat, double bulkExpC,
                      int group) {
    if (!Configured() || !Heat_Props_Usable(density, temp, heatTransC, speciHeat, bulkExpC)) return;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Live(e) || e->Group != group) continue;
        for (int32_t v = 0; v < e->TotalVertex; ++v)
            if (BlockNode* n = e->Nodes[v]; n->HeatData)
                Set_Props(*n->HeatData, n, density, temp, heatTransC, speciHeat, bulkExpC);
    }
}

void Temperature_Apply(const char* type, double v, const double* xRange, const double* yRange,
                       const double* zRange, const double* grad, bool boundary) {
    Apply(type, v, Box(xRange, yRange, zRange), grad, boundary);
}

void Temperature_Apply(const char* type, double v, double x0, double y0, double z0, double x1, double y1,
                       double z1, double r1, double r2, const double* grad, bool boundary) {
    Apply(type, v, Cylinder(x0, y0, z0, x1, y1, z1, r1, r2), grad, boundary);
}

void Temperature_Apply(const char* type, double v, const double* normal, const double* origin,
                       const double* grad, bool boundary) {
    Apply(type, v, Plane(normal, origin), grad, boundary);
}

void Temperature_Initial(const char* type, double v, const double* xRange, const double* yRange,
                         const double* zRange, const double* grad, bool boundary) {
    Initial(type, v, Box(xRange, yRange, zRange), grad, boundary, boundary ? Initial_Text : Initial_Box_Text);
}

void Temperature_Initial(const char* type, double v, double x0, double y0, double z0, double x1, double y1,
                         double z1, double r1, double r2, const double* grad, bool boundary) {
    Initial(type, v, Cylinder(x0, y0, z0, x1, y1, z1, r1, r2), grad, boundary, Initial_Text);
}

void Temperature_Initial(const char* type, double v, const double* normal, const double* origin,
                         const double* grad, bool boundary) {
    Initial(type, v, Plane(normal, origin), grad, boundary, Initial_Text);
}

namespace {

// The heat node vocabulary; the reader and the writer pass it first.
const values::Listed kHeatValues[] = {
    {"Temp", 1, true},        {"Temp0", 1, true},     {"IfFixTemp", 1, true}, {"HeatTransC", 1, true},
    {"SpeciHeat", 1, true},   {"BulkExpC", 1, true},  {"Density", 1, true},   {"HXVel", 1, true},
    {"HYVel", 1, true},       {"HZVel", 1, true},     {"HMagVel", 1, false},  {"FluxBound", 1, true},
    {"SourceBound", 1, true}, {"Discharge", 1, true},
};

const char* Heat_Unknown(bool set) {
    return set ? Kernel_Tr("There is no heat conduction node value named %s to set! Please check!",
                           "不包含%s这样的热传导节点信息供设置!请检查!")
               : Kernel_Tr("There is no heat conduction node value named %s to get! Please check!",
                           "不包含%s这样的热传导节点信息供输出!请检查!");
}

// The node a read or write of `name` reaches after the number and vocabulary checks; nullptr
// when one refused (its text shown).
BlockNode* Heat_Node_For(int node, const char* name, bool set) {
    BlockNode* n = Checked_Node(node);
    if (!n) return nullptr;
    if (!(set ? values::Sets(kHeatValues, name) : values::Gets(kHeatValues, name))) {
        values::Refuse_Unlisted(kHeatValues, Heat_Unknown(set), name, set);
        return nullptr;
    }
    return n;
}

// The stored double named s; the flag and the speed are not among them.
double* Heat_Field(BlockNode& n, NodeHeatData& h, const std::string& s) {
    if (s == "Temp") return &h.Temp;
    if (s == "Temp0") return &n.Temp0;
    if (s == "HeatTransC") return &h.HeatTransC;
    if (s == "SpeciHeat") return &h.SpeciHeat;
    if (s == "BulkExpC") return &h.BulkExpC;
    if (s == "Density") return &h.Density;
    if (s == "HXVel") return &h.HXVel;
    if (s == "HYVel") return &h.HYVel;
    if (s == "HZVel") return &h.HZVel;
    if (s == "FluxBound") return &h.FluxBound;
    if (s == "SourceBound") return &h.SourceBound;
    if (s == "Discharge") return &h.Discharge;
    return nullptr;
}

int Refuse_Heat_Name(const std::string& s, bool set) {
    Kernel_MessageBox(tovrix::FormatC(Heat_Unknown(set), s.c_str()) +
                      (set ? Accepted_Names_Of({"Temp", "Temp0", "IfFixTemp", "HeatTransC", "SpeciHeat",
                                                "BulkExpC", "Density", "HXVel", "HYVel", "HZVel", "FluxBound",
                                                "SourceBound", "Discharge"},
                                               s)
                           : Accepted_Names_Of({"Temp", "Temp0", "IfFixTemp", "HeatTransC", "SpeciHeat",
                                                "BulkExpC", "Density", "HXVel", "HYVel", "HZVel", "HMagVel",
                                                "FluxBound", "SourceBound", "Discharge"},
                                               s)));
    return -1;
}

}  // namespace

extern "C" {

int SetThermalNodeValue(int node, const char* name, double value) {
    BlockNode* n = Heat_Node_For(node, name, true);
    if (!n) return -1;
    NodeHeatData& h = *n->HeatData;
    const std::string s = name ? name : "";
    if (double* f = Heat_Field(*n, h, s)) {
        if (!Heat_Value_Usable(s, value)) return -1;
        *f = value;
    } else if (s == "IfFixTemp")
        h.IfFixTemp = value != 0.0 ? 1 : 0;
    else
        return Refuse_Heat_Name(s, true);
    return 0;
}

int GetThermalNodeValue(int node, const char* name, double* value) {
    BlockNode* n = Heat_Node_For(node, name, false);
    if (!n) return -1;
    NodeHeatData& h = *n->HeatData;
    const std::string s = name ? name : "";
    double v = 0.0;
    if (const double* f = Heat_Field(*n, h, s))
        v = *f;
    else if (s == "IfFixTemp")
        v = h.IfFixTemp ? 1.0 : 0.0;
    else if (s == "HMagVel")
        v = std::sqrt(h.HXVel * h.HXVel + h.HYVel * h.HYVel + h.HZVel * h.HZVel);
    else
        return Refuse_Heat_Name(s, false);
    if (value) *value = v;
    return 0;
}

}  // extern "C"

std::vector<ValueNameInfo> Heat_Value_Names() {
    return values::Listed_Names(kHeatValues);
}
