// Heat set-up: properties by box or group, conditions and initial temperatures by box, hollow
// cylinder and plane, and single node values by name. Every function first requires
// Config_Heat; nodes are reached through the live elements only.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_fields.h"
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

// The gate of every set-up function and of the single-value access. Only the value 1 counts as on.
bool Configured() {
    if (Config_Heat == 1) return true;
    Kernel_MessageBox(Kernel_Tr(Config_Text));
    return false;
}

// Both conditions are needed: an element in use but with Model 0 is skipped by every set-up loop,
// and its nodes are reached only if a live element shares them.
bool Live(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0;
}

// A face on the free surface of the live model.
bool Surface_Face(const ElemFace& face) {
    // A face is free when it has neither a neighbour face nor a neighbour element, or when the
    // neighbour element has Model 0. A boundary condition can thus be put on a face next to such
    // an element, although that face does have a neighbour.
    return (face.NeighborFace == -1 && !face.NeighborElem) ||
           (face.NeighborElem && face.NeighborElem->Model == 0);
}

// A node paired with the area that one face assigns to it. The area is used only for "flux"; the
// other types need just the node.
struct HeatTarget {
    BlockNode* node;
    double area;
};

// Collects nodes face by face, so a node comes back once for every face that carries it and
// entries repeat. With boundary set, the region is tested on the centroid of a free face and all
// its nodes are taken, even those lying outside the region. Without it, each node is tested by its
// own coordinates on every face, inner ones included.
std::vector<HeatTarget> Targets(const PoreRegion& r, bool boundary) {
    std::vector<HeatTarget> out;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Live(e)) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (boundary && (!Surface_Face(face) || !r.Inside(face.Centroid()))) continue;
            for (int32_t j = 0; j < face.NodeCount; ++j) {
                BlockNode* n = e->Nodes[face.Nodes[j]];
                // Nodes without a heat record are left out here, which lets Apply and Initial
                // dereference HeatData without a test.
                if (!n->HeatData || (!boundary && !r.Inside(n->Coord()))) continue;
                out.push_back({n, face.NodeArea()[j]});
            }
        }
    }
    return out;
}

// The base value v holds at the coordinate origin, not at the region's edge. With v = 20, a
// gradient of -0.03 in z and a node at z = -100 the result is 20 + 3 = 23. Here grad must point to
// three numbers; a uniform value needs three zeros.
double With_Gradient(double v, const double* grad, const double* x) {
    return v + grad[0] * x[0] + grad[1] * x[1] + grad[2] * x[2];
}

// Sets one kind of condition on all targets. An empty selection returns quietly before the type is
// looked at, so a wrong type is reported only when the region holds nodes. The type is checked
// once before the loop, hence no node is changed on refusal.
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
        // The held temperature is the node's own Temp, so the flag and the value are set together.
        // Repeated entries do no harm, because the value depends on the node's coordinates alone.
        if (t == "temp") {
            h.IfFixTemp = 1;
            h.Temp = value;
        } else if (t == "temp0") {
            x.node->Temp0 = value;
        } else if (t == "flux") {
            // Added, not assigned, because each face of a node brings its own share: a flux of 10
            // on four faces with 0.25 each sums to 10. For the same reason a second call adds to
            // the first and does not replace it.
            h.FluxBound += value * x.area;
        } else {
            // Assigned, so the repeated entries of a node write the same number and the area plays
            // no part.
            h.SourceBound = value;
        }
    }
}

// Sets the starting temperature only: unlike "temp" in Apply it does not fix the node, and Temp0
// keeps its value. The refusal text comes from the caller because the wording differs between
// regions. As in Apply, an empty selection ends the call before the type is checked.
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

// Each argument is a pair, lower end first, and nothing here sorts it. The kind is left at the
// default of PoreRegion, whereas Cylinder and Plane set theirs.
PoreRegion Box(const double* x, const double* y, const double* z) {
    PoreRegion r;
    r.lo[0] = x[0], r.up[0] = x[1], r.lo[1] = y[0], r.up[1] = y[1], r.lo[2] = z[0], r.up[2] = z[1];
    return r;
}

// For this kind lo and up are not bounds but the two points (x0, y0, z0) and (x1, y1, z1), so they
// need not be in ascending order; r1 and r2 are passed on as given.
PoreRegion Cylinder(double x0, double y0, double z0, double x1, double y1, double z1, double r1, double r2) {
    PoreRegion r;
    r.kind = PoreRegion::Cylinder;
    r.lo[0] = x0, r.lo[1] = y0, r.lo[2] = z0, r.up[0] = x1, r.up[1] = y1, r.up[2] = z1;
    r.r1 = r1, r.r2 = r2;
    return r;
}

// Reuses the same fields once more: lo carries the normal and up the origin. Swapping them would
// compile without complaint, and the normal is not scaled to unit length here.
PoreRegion Plane(const double* normal, const double* origin) {
    PoreRegion r;
    r.kind = PoreRegion::Plane;
    for (int i = 0; i < 3; ++i) r.lo[i] = normal[i], r.up[i] = origin[i];
    return r;
}

// A heat value a calculation can use: a density and a specific heat above 0, a conductivity not
// below 0, a finite number for every other value. Shows the refusal otherwise.
bool Heat_Value_Usable(const std::string& s, double v) {
    // Density and specific heat multiply into the node's heat capacity, so a zero in either would
    // leave no capacity to divide by. A conductivity of zero is allowed and simply conducts
    // nothing. The names must match the field names exactly; any other name falls to the finite
    // check.
    if (s == "Density" || s == "SpeciHeat") return Check_Value_Range(ValueRange::Positive, s.c_str(), v);
    if (s == "HeatTransC") return Check_Value_Range(ValueRange::NonNegative, s.c_str(), v);
    return Check_Value_Range(ValueRange::Finite, s.c_str(), v);
}

// The chain stops at the first value that fails, so one message appears even if several are bad.
// Both Temperature_prop functions call it before their loops, which means a refused set changes no
// node.
bool Heat_Props_Usable(double density, double temp, double k, double c, double beta) {
    return Heat_Value_Usable("Density", density) && Heat_Value_Usable("Temp", temp) &&
           Heat_Value_Usable("HeatTransC", k) && Heat_Value_Usable("SpeciHeat", c) &&
           Heat_Value_Usable("BulkExpC", beta);
}

// Temp and Temp0 start equal, so a node begins with no difference between them. A
// fixed-temperature flag, flux or source already on the node stays.
void Set_Props(NodeHeatData& h, BlockNode* n, double density, double temp, double k, double c, double beta) {
    n->Temp0 = temp;
    h.Temp = temp;
    h.HeatTransC = k;
    h.SpeciHeat = c;
    h.BulkExpC = beta;
    h.Density = density;
}

// The callers use HeatData without testing it, so they depend on this lookup returning a node that
// has the record, or nullptr.
BlockNode* Checked_Node(int node) {
    if (!Configured()) return nullptr;
    return Node_With_Record(node, &BlockNode::HeatData);
}

}  // namespace

void Temperature_prop(double density, double temp, double heatTransC, double speciHeat, double bulkExpC,
                      const double* xRange, const double* yRange, const double* zRange) {
    if (!Configured() || !Heat_Props_Usable(density, temp, heatTransC, speciHeat, bulkExpC)) return;
    // Regroups the three axis ranges into two corners: ranges {0, 1}, {2, 3}, {4, 5} become lo =
    // {0, 2, 4} and up = {1, 3, 5}.
    const double lo[3] = {xRange[0], yRange[0], zRange[0]}, up[3] = {xRange[1], yRange[1], zRange[1]};
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Live(e)) continue;
        // Walks vertices and not faces, as no area is needed. A node shared by several elements is
        // written more than once with the same values.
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
        // A node on the border of two groups belongs to both, so when each group gets its own
        // properties the later call decides that node's values.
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
    // The box is the one region with two refusal texts; they differ by a single space, and the
    // boundary flag picks between them.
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

using node_fields::Derived;
using node_fields::Member;
using node_fields::Published_As;
using R = NodeHeatData;
using P = FieldPublished;
constexpr uint16_t GetSet = Field_Get | Field_Set, Model = Field_Setup;

// The value names in the order of the accepted-names lists, then the members without a name.
// Dump rows give their places in the node block and the working values.
constexpr HeatNodeField kHeatFields[] = {
    Published_As(Member<&R::Temp>("Temp", Field_Dump | GetSet, 1, "temperature"), P::Heat, 0),
    Derived<R>(
        "Temp0", GetSet, [](const BlockNode& n, const R&) { return n.Temp0; },
        [](BlockNode& n, R&, double v) { n.Temp0 = v; }),
    Member<&R::IfFixTemp>("IfFixTemp", Model | GetSet),
    Member<&R::HeatTransC>("HeatTransC", Model | GetSet),
    Member<&R::SpeciHeat>("SpeciHeat", Model | GetSet),
    Member<&R::BulkExpC>("BulkExpC", Model | GetSet),
    Member<&R::Density>("Density", Model | GetSet),
    Published_As(Member<&R::HXVel>("HXVel", Field_Dump | GetSet, 2, "heat_xvel"), P::Heat, 1),
    Published_As(Member<&R::HYVel>("HYVel", Field_Dump | GetSet, 3, "heat_yvel"), P::Heat, 2),
    Published_As(Member<&R::HZVel>("HZVel", Field_Dump | GetSet, 4, "heat_zvel"), P::Heat, 3),
    Published_As(Derived<R>(
                     "HMagVel", Field_Get,
                     [](const BlockNode&, const R& h) {
                         // Computed at each read from the three components, so it cannot fall out
                         // of step with them: 3, 4 and 12 give 13. With Field_Get alone and no
                         // setter it can be read but not written.
                         return std::sqrt(h.HXVel * h.HXVel + h.HYVel * h.HYVel + h.HZVel * h.HZVel);
                     },
                     nullptr, "heat_magvel"),
                 P::Heat, 4),
    Member<&R::FluxBound>("FluxBound", Model | GetSet),
    Member<&R::SourceBound>("SourceBound", Model | GetSet),
    Member<&R::Discharge>("Discharge", Field_Working | GetSet, 1),
    Member<&R::ThermStrain>("ThermStrain", Field_Working, 2),
    Member<&R::ThermStrainOld>("ThermStrainOld", Field_Working, 3),
};

// Returns a format with one %s for the name, so it must be passed through FormatC before being
// shown.
const char* Heat_Unknown(bool set) {
    return set ? Kernel_Tr("There is no heat conduction node value named %s to set! Please check!",
                           "不包含%s这样的热传导节点信息供设置!请检查!")
               : Kernel_Tr("There is no heat conduction node value named %s to get! Please check!",
                           "不包含%s这样的热传导节点信息供输出!请检查!");
}

// The node a read or write of `name` reaches after the number and vocabulary checks, with the
// field named; nullptr when one refused (its text shown).
BlockNode* Heat_Node_For(int node, const char* name, bool set, const HeatNodeField*& field) {
    BlockNode* n = Checked_Node(node);
    if (!n) return nullptr;
    // A null name gives a null field and is refused like an unknown one, shown as an empty name.
    // The field is tested before Sets or Gets is called on it. A known name that does not allow
    // the requested direction, such as a write to HMagVel, gets the same refusal.
    const HeatNodeField* f = name ? node_fields::Find(Heat_Node_Fields(), name) : nullptr;
    if (!f || !(set ? f->Sets() : f->Gets())) {
        Kernel_MessageBox(tovrix::FormatC(Heat_Unknown(set), name ? name : "") +
                          Accepted_Names(node_fields::Names(Heat_Node_Fields(), set), name ? name : ""));
        return nullptr;
    }
    // Written only on success, together with the returned node, so a non-null node guarantees a
    // usable field.
    field = f;
    return n;
}

}  // namespace

extern "C" {

int SetThermalNodeValue(int node, const char* name, double value) {
    const HeatNodeField* f = nullptr;
    BlockNode* n = Heat_Node_For(node, name, true, f);
    if (!n) return -1;
    // The fixity flag (a one-byte member) takes any number.
    const bool flag = f->kind == FieldKind::U8;
    // The check goes by name, so Density and SpeciHeat are held to the same limits here as in
    // Temperature_prop. It comes before Assign, and a refused value leaves the node as it was.
    if (!flag && !Heat_Value_Usable(name, value)) return -1;
    f->Assign(*n, *n->HeatData, value);
    return 0;
}

// Unlike the fracture readers, a null value pointer is accepted: the node and name are still
// checked and 0 is returned, which lets a caller test whether a value can be read.
int GetThermalNodeValue(int node, const char* name, double* value) {
    const HeatNodeField* f = nullptr;
    const BlockNode* n = Heat_Node_For(node, name, false, f);
    if (!n) return -1;
    const double v = f->Value(*n, *n->HeatData);
    if (value) *value = v;
    return 0;
}

}  // extern "C"

std::vector<ValueNameInfo> Heat_Value_Names() {
    return node_fields::Listed_Names(Heat_Node_Fields());
}

// The span views an array that lives as long as the program, so callers may keep it and pointers
// to its entries.
std::span<const HeatNodeField> Heat_Node_Fields() {
    return kHeatFields;
}

// Both lists are built on the first call, whichever block is asked for, and then kept, so the
// returned reference stays valid. Anything other than exactly Field_Working gets the state list.
const std::vector<const HeatNodeField*>& Heat_Dump_Fields(uint16_t block) {
    static const std::vector<const HeatNodeField*> state =
        node_fields::Dump_Order(Heat_Node_Fields(), Field_Dump);
    static const std::vector<const HeatNodeField*> working =
        node_fields::Dump_Order(Heat_Node_Fields(), Field_Working);
    return block == Field_Working ? working : state;
}

bool Heat_Node_Watch(const BlockNode& n, std::string_view keyword, double& v) {
    return node_fields::Watch(Heat_Node_Fields(), n, n.HeatData, keyword, v);
}

// Built once from the field table and returned by reference, so repeated calls cost nothing and
// the reference may be kept.
const std::vector<std::string_view>& Heat_Monitor_Words() {
    static const std::vector<std::string_view> words = node_fields::Monitor_Words(Heat_Node_Fields());
    return words;
}
