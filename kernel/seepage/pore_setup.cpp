// Pore-seepage set-up: properties, Langmuir values, conditions and initial values by region,
// on free faces by direction and on the document's current selection. Every function first
// requires Config_PoreSeepage; a refused type or name changes nothing.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/seepage/pore_regions.h"
#include "kernel/seepage/pore_seepage.h"
#include "platform/numbers.h"

namespace {

constexpr const char* Config_Text =
    "Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first.";

// Gate that the set-up functions call before anything else, so that with the option off they show
// the message and leave nodes and elements as they are. The test is for exactly 1, not for any
// non-zero value.
bool Configured() {
    if (Config_PoreSeepage == 1) return true;
    Kernel_MessageBox(Config_Text);
    return false;
}

// The element loops by region, group and face direction skip unused elements and those with model
// 0, in line with Bound_Face_Free, which treats a neighbour of model 0 as no neighbour at all.
bool Visited(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0;
}

// A null name compares unequal to everything, so it ends in the callers' unknown-name branch
// instead of reaching strcmp. Only the first argument is guarded; the second must be a real
// string.
bool Same(const char* a, const char* b) {
    return a && std::strcmp(a, b) == 0;
}

// The gradient is taken from the global origin, not from the region, so value is what the field
// has at x = 0. With value 1e5 and grad (0, 0, -1e4), a node at z = 4 gets 6e4 and one at z = 12
// gets -2e4, which the region conditions then raise to 0.
double With_Gradient(double value, const double grad[3], const double x[3]) {
    return value + grad[0] * x[0] + grad[1] * x[1] + grad[2] * x[2];
}

// M = Kf / ((b - n)(1 - b) Kf / Ks + n). With b = 1 the first term drops out and M = Kf / n: 2e9
// and n = 0.25 give 8e9. With b = 0.8, n = 0.2, Kf = 2e9 and Ks = 1e10 the divisor is 0.6 * 0.2 *
// 0.2 + 0.2 = 0.224, so M is about 8.93e9.
double Biot_Modulus(double bulk, double biotC, double porosity, double solidBulk) {
    return bulk / ((biotC - porosity) * (1.0 - biotC) * bulk / solidBulk + porosity);
}

// One node reached through an element: the element, the node and its face area share.
struct Target {
    // Kept beside the node because the property setters also write the element's conductivities
    // and take its Bulk for the Biot modulus. The same node may stand in a list several times,
    // once for each element or face that reached it.
    BlockElement* elem;
    BlockNode* node;
    // Only targets gathered through faces carry a share; the others hold 0, so this must not be
    // used as a factor for them.
    double area;
};

// ---- Properties ----

struct PropRegion {
    // Unlike PoreRegion, this has a kind that selects by group alone. Box is tested against each
    // node, BoxGroup against the element centroid, so the two can take different nodes for the
    // same box.
    enum Kind { Box, Group, BoxGroup } kind = Box;
    double lo[3] = {}, up[3] = {};
    double group = 0.0, groupLow = 0.0, groupHigh = 0.0;
};

// Limits come in pairs by axis (x0, x1, y0, y1, z0, z1), unlike Cylinder_Region, which takes two
// whole points. All are doubles, so a mixed-up order would still compile.
PropRegion Prop_Box(double x0, double x1, double y0, double y1, double z0, double z1) {
    PropRegion r;
    r.lo[0] = x0, r.up[0] = x1, r.lo[1] = y0, r.up[1] = y1, r.lo[2] = z0, r.up[2] = z1;
    return r;
}

PropRegion Prop_Group(double group) {
    PropRegion r;
    r.kind = PropRegion::Group;
    r.group = group;
    return r;
}

// Starts from the plain box and then changes the kind; without that change the group limits would
// be stored but not looked at.
PropRegion Prop_Box_Group(const double x[2], const double y[2], const double z[2], double groupLow,
                          double groupHigh) {
    PropRegion r = Prop_Box(x[0], x[1], y[0], y[1], z[0], z[1]);
    r.kind = PropRegion::BoxGroup;
    r.groupLow = groupLow;
    r.groupHigh = groupHigh;
    return r;
}

// The selected (element, node) pairs of a property setter, in element order.
// A property, condition or initial value that reaches no pore node says so: nothing was changed.
void Say_If_No_Pore_Node() {
    Message_Buffer += Kernel_Tr(
        "Warning! No pore-seepage node lies where the property, condition or initial value is set: no node "
        "was changed. Set it after the mesh is made.\r\n",
        "警告! "
        "设置孔隙渗流性质、条件或初始值的范围内没有渗流节点：未修改任何节点。请在生成网格之后设置。\r\n");
    Flush_Message_To_Host();
}

// Walks the element list, so a node shared by several taken elements is returned once for each of
// them. The setters rely on this to reach every taken element, and for values that depend on the
// element the last one in list order stays on the node.
std::vector<Target> Property_Targets(const PropRegion& r) {
    std::vector<Target> out;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Visited(e)) continue;
        // The group must equal the number given, with no rounding: 2.5 does not take group 2.
        if (r.kind == PropRegion::Group && e->Group != r.group) continue;
        // The whole element is taken or left by its centroid, so nodes outside the box are
        // included when their element's centroid is inside. The group limits are not swapped: a
        // low limit above the high one takes nothing.
        if (r.kind == PropRegion::BoxGroup && (e->Group < r.groupLow || e->Group > r.groupHigh ||
                                               !conditions::In_Box_Inclusive(e->Centroid, r.lo, r.up)))
            continue;
        for (int32_t v = 0; v < e->TotalVertex; ++v) {
            BlockNode* n = e->Nodes[v];
            if (!n->PoreData) continue;
            // Here each node is tested by itself, so an element cut by the box gives only its
            // nodes inside.
            if (r.kind == PropRegion::Box && !conditions::In_Box_Inclusive(n->Coord(), r.lo, r.up)) continue;
            out.push_back({e, n, 0.0});
        }
    }
    return out;
}

void Set_Props(double density, double bulk, double sat, double porosity, const double K[3], double biotC,
               const PropRegion& r) {
    if (!Configured()) return;
    // Each value in the range of its node value, as SetNodeValue holds it (the Biot coefficient
    // in its own range below); nothing is written when one is outside.
    const struct {
        const char* name;
        double value;
    } values[] = {{"FDensity", density}, {"FBulk", bulk},   {"Sat", sat},     {"Porosity", porosity},
                  {"KCoeff1", K[0]},     {"KCoeff2", K[1]}, {"KCoeff3", K[2]}};
    for (const auto& v : values)
        if (!Pore_Value_Usable(v.name, v.value)) return;
    // The lower limit is at least the porosity for porosities from 0 to 1, which keeps b - n in
    // Biot_Modulus from going negative. For n = 0.25 it is 0.75 / 2.25, about 0.333. The test is
    // written as a negated range so that a NaN is refused as well.
    if (!(biotC >= 3.0 * porosity / (2.0 + porosity) && biotC <= 1.0)) {
        Kernel_MessageBox("Error. Biot coefficient should be between in (3n)/(2+n) and 1.");
        return;
    }
    const std::vector<Target> targets = Property_Targets(r);
    if (targets.empty()) Say_If_No_Pore_Node();
    for (const Target& t : targets) {
        NodePoreData& d = *t.node->PoreData;
        // The reference values FDensity0 and Porosity0 are set with the current ones, so the new
        // property also becomes the base state; Set_Single takes Porosity0 for its Biot modulus.
        d.FDensity = d.FDensity0 = density;
        d.FBulk = bulk;
        d.Sat = sat;
        d.Porosity = d.Porosity0 = porosity;
        d.KCoeff1 = K[0];
        d.KCoeff2 = K[1];
        d.KCoeff3 = K[2];
        d.BiotC = biotC;
        // Uses the Bulk of the element through which the node was reached. On a boundary between
        // two materials the node is visited from both sides and keeps the modulus of the later
        // element.
        d.BiotM = Biot_Modulus(bulk, biotC, porosity, t.elem->Bulk);
        // The element gets the conductivities as soon as one of its nodes is taken, even if the
        // box covers only part of it.
        for (int i = 0; i < 3; ++i) t.elem->MatCold().KCoeff[i] = K[i];
    }
}

// The field that a single property name writes; false for an unknown name.
bool Set_Single(const char* name, double value, BlockElement* e, NodePoreData& d) {
    if (Same(name, "FDensity")) {
        d.FDensity = d.FDensity0 = value;
    } else if (Same(name, "FBulk")) {
        d.FBulk = value;
    } else if (Same(name, "Sat")) {
        d.Sat = value;
    } else if (Same(name, "Porosity")) {
        d.Porosity = d.Porosity0 = value;
    } else if (Same(name, "KCoeff1") || Same(name, "KCoeff2") || Same(name, "KCoeff3")) {
        // The character at index 6 is the digit of the name: "KCoeff2" gives '2' - '1' = 1, the
        // second coefficient of both the node and the element.
        const int i = name[6] - '1';
        (i == 0 ? d.KCoeff1 : i == 1 ? d.KCoeff2 : d.KCoeff3) = value;
        e->MatCold().KCoeff[i] = value;
    } else if (Same(name, "BiotCoeff")) {
        d.BiotC = value;
    } else if (Same(name, "LGaa")) {
        d.LGaa = value;
    } else if (Same(name, "LGbb")) {
        d.LGbb = value;
    } else if (Same(name, "LGSolidDens")) {
        d.LGSolidDens = value;
    } else if (Same(name, "LGKlinFactor")) {
        d.LGKlinFactor = value;
    } else {
        return false;
    }
    // Has to follow the assignment above, since FBulk, BiotC and Porosity0 all enter the modulus.
    // It runs for every accepted name, and for those that do not enter it the result simply rests
    // on the values already held.
    d.BiotM = Biot_Modulus(d.FBulk, d.BiotC, d.Porosity0, e->Bulk);
    return true;
}

// Checks run in the order targets, name, value, and the nodes are written only after all three
// pass. An empty region therefore gives the warning even when the name is unknown.
void Set_Single_Prop(const char* name, double value, const PropRegion& r) {
    if (!Configured()) return;
    const std::vector<Target> targets = Property_Targets(r);
    if (targets.empty()) {
        Say_If_No_Pore_Node();
        return;
    }
    // A trial run on a throwaway record finds out whether the name is known, so the list of names
    // lives only in Set_Single.
    NodePoreData probe;
    BlockElement* e = targets.front().elem;
    // The trial still writes to the real first element when the name is a KCoeff, so its three
    // conductivities are saved here and put back below. Without that, a value refused by
    // Pore_Value_Usable would stay in that element.
    double kSaved[3] = {e->MatCold().KCoeff[0], e->MatCold().KCoeff[1], e->MatCold().KCoeff[2]};
    // An unknown name returns before any field is written, so this exit needs no restore.
    if (!Set_Single(name, value, e, probe)) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Pore seepage properties set one by one: there is no material property %s!",
                      "渗流性质单独施加，没有%s这样的材料性质!"),
            name ? name : ""));
        return;
    }
    for (int i = 0; i < 3; ++i) e->MatCold().KCoeff[i] = kSaved[i];
    if (!Pore_Value_Usable(name, value)) return;
    for (const Target& t : targets) Set_Single(name, value, t.elem, *t.node->PoreData);
}

// These four values do not enter the Biot modulus, so nothing has to be recomputed after them.
void Set_Langmuir(double a, double b, double c, double klin, NodePoreData& d) {
    d.LGaa = a;
    d.LGbb = b;
    d.LGSolidDens = c;
    d.LGKlinFactor = klin;
}

// ---- Conditions and initial values ----

// The nodes that a condition by region reaches: through every face of every visited element;
// with boundaryOnly, only boundary faces, tested by centroid (the sphere tests the node).
std::vector<Target> Condition_Targets(const PoreRegion& r, bool boundaryOnly) {
    std::vector<Target> out;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        // Takes applies the group range of a BoxGroup region to the element; the geometric part of
        // the region is tested below on faces or nodes.
        if (!Visited(e) || !r.Takes(e)) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (boundaryOnly && !Bound_Face_Free(face)) continue;
            // The centroid decides once for the whole face, so a boundary face is loaded at all
            // its nodes or at none, and a face that merely touches the region with one edge is not
            // loaded in part.
            const bool faceInside = boundaryOnly && r.kind != PoreRegion::Sphere && r.Inside(face.Centroid());
            for (int32_t j = 0; j < face.NodeCount; ++j) {
                BlockNode* n = e->Nodes[face.Nodes[j]];
                if (!n->PoreData) continue;
                const bool inside =
                    boundaryOnly && r.kind != PoreRegion::Sphere ? faceInside : r.Inside(n->Coord());
                if (inside) out.push_back({e, n, face.NodeArea()[j]});
            }
        }
    }
    return out;
}

// Apply_None stands for a null or unknown type, which Apply_To refuses before it touches a node.
enum ApplyType { Apply_PP, Apply_Flux, Apply_Source, Apply_None };

ApplyType Apply_Type_Of(const char* type) {
    if (Same(type, "pp")) return Apply_PP;
    if (Same(type, "flux")) return Apply_Flux;
    if (Same(type, "source")) return Apply_Source;
    return Apply_None;
}

// Applies a condition to the targets; false (after the message) for a wrong type.
bool Apply_To(const std::vector<Target>& targets, const char* type, double value, const double grad[3]) {
    if (targets.empty()) {
        Say_If_No_Pore_Node();
        return true;
    }
    const ApplyType kind = Apply_Type_Of(type);
    if (kind == Apply_None) {
        Kernel_MessageBox(tovrix::FormatC(
            "Only \"pp\", \"flux\" \"source\" could be fixed. Now the type is \"%s\"", type ? type : ""));
        return false;
    }
    for (const Target& t : targets) {
        NodePoreData& d = *t.node->PoreData;
        const double v = With_Gradient(value, grad, t.node->Coord());
        if (kind == Apply_PP) {
            // Only the flag and the fixed value are set; PoreP itself is not changed here. Flux
            // and source values already on the node stay stored.
            d.IfFixPP = 1;
            d.FixedPP = std::fmax(v, 0.0);
        } else if (kind == Apply_Flux) {
            // The latest condition wins: a flux or a source releases a pressure fixed earlier.
            d.IfFixPP = 0;
            // Adds, because a corner node collects a share from each of its faces: a flux of 2
            // over shares 0.5 and 0.25 gives 1.5. Applying the same condition a second time
            // therefore doubles it.
            d.FluxBound += v * t.area;
        } else {
            d.IfFixPP = 0;
            // Assigns instead of adding, so a node listed several times still gets the value once.
            // The area share plays no part.
            d.SourceBound = v;
        }
    }
    return true;
}

// Writes the state directly and leaves the fixed-pressure flag and the bounds alone. The region
// functions pass clampPressure as true, which raises negative pressures to 0, while the selection
// passes false and keeps them. Repeated targets do no harm, as each visit writes the same value.
void Initial_To(const std::vector<Target>& targets, const char* type, double value, const double grad[3],
                bool clampPressure) {
    if (targets.empty()) {
        Say_If_No_Pore_Node();
        return;
    }
    const bool pp = Same(type, "pp"), sat = Same(type, "sat");
    if (!pp && !sat) {
        Kernel_MessageBox(tovrix::FormatC(
            "Only \"pp\", \"sat\" could be initialized. Now the type is\"%s\"\n", type ? type : ""));
        return;
    }
    for (const Target& t : targets) {
        const double v = With_Gradient(value, grad, t.node->Coord());
        if (pp)
            t.node->PoreP() = clampPressure ? std::fmax(v, 0.0) : v;
        else
            t.node->PoreData->Sat = v;
    }
}

void Apply_Region(const char* type, double value, const PoreRegion& r, const double grad[3],
                  bool boundaryOnly) {
    if (!Configured()) return;
    Apply_To(Condition_Targets(r, boundaryOnly), type, value, grad);
}

void Initial_Region(const char* type, double value, const PoreRegion& r, const double grad[3],
                    bool boundaryOnly) {
    if (!Configured()) return;
    Initial_To(Condition_Targets(r, boundaryOnly), type, value, grad, true);
}

PoreRegion Box_Region(const double x[2], const double y[2], const double z[2]) {
    PoreRegion r;
    r.kind = PoreRegion::Box;
    r.lo[0] = x[0], r.up[0] = x[1];
    r.lo[1] = y[0], r.up[1] = y[1];
    r.lo[2] = z[0], r.up[2] = z[1];
    return r;
}

PoreRegion Box_Group_Region(const double x[2], const double y[2], const double z[2], double lo, double hi) {
    PoreRegion r = Box_Region(x, y, z);
    r.kind = PoreRegion::BoxGroup;
    r.groupLow = lo;
    r.groupHigh = hi;
    return r;
}

PoreRegion Sphere_Region(const double centre[3], double r1, double r2) {
    PoreRegion r;
    r.kind = PoreRegion::Sphere;
    for (int i = 0; i < 3; ++i) r.centre[i] = centre[i];
    r.r1 = r1;
    r.r2 = r2;
    return r;
}

PoreRegion Cylinder_Region(double x0, double y0, double z0, double x1, double y1, double z1, double r1,
                           double r2) {
    PoreRegion r;
    r.kind = PoreRegion::Cylinder;
    r.lo[0] = x0, r.lo[1] = y0, r.lo[2] = z0;
    r.up[0] = x1, r.up[1] = y1, r.up[2] = z1;
    r.r1 = r1;
    r.r2 = r2;
    return r;
}

// For a plane, lo carries the normal and up a point on it, which is the order PoreRegion::Inside
// hands to the plane test.
PoreRegion Plane_Region(const double normal[3], const double origin[3]) {
    PoreRegion r;
    r.kind = PoreRegion::Plane;
    for (int i = 0; i < 3; ++i) r.lo[i] = normal[i], r.up[i] = origin[i];
    return r;
}

// The nodes of the current selection with their face area shares (0 outside face sets).
bool Selection_Targets(std::vector<Target>& out, int32_t& kind) {
    SelectionCopy sel;
    if (!Take_Current_Selection(sel)) return false;
    kind = sel.Type;
    if (kind != Selection_Nodes && kind != Selection_Faces && kind != Selection_Elements) {
        Kernel_MessageBox("No such selection type, please check!");
        return false;
    }
    for (const SelectionEntry& s : sel.Entries) {
        // Entries whose element, node or face index lies outside the present model are skipped one
        // by one, and the rest of the selection is still used.
        if (s.Elem >= Elem_Vector.size()) continue;
        BlockElement* e = Elem_Vector[s.Elem];
        if (kind == Selection_Nodes) {
            if (s.Local < 0 || s.Local >= e->TotalVertex) continue;
            if (e->Nodes[s.Local]->PoreData) out.push_back({e, e->Nodes[s.Local], 0.0});
        } else if (kind == Selection_Faces) {
            // The local index means a face here, but a node in the branch above, so each is
            // checked against its own count. In an element selection it is not read.
            if (s.Local < 0 || s.Local >= e->TotalFace) continue;
            const ElemFace& face = e->Faces[s.Local];
            for (int32_t j = 0; j < face.NodeCount; ++j)
                if (BlockNode* n = e->Nodes[face.Nodes[j]]; n->PoreData)
                    out.push_back({e, n, face.NodeArea()[j]});
        } else {
            for (int32_t v = 0; v < e->TotalVertex; ++v)
                if (e->Nodes[v]->PoreData) out.push_back({e, e->Nodes[v], 0.0});
        }
    }
    return true;
}

}  // namespace

// (0, 3, 4) has length 5 and gives (0, 0.6, 0.8). The negated comparison catches a NaN length, and
// isfinite an infinite one, also when the squares of very large components overflow. On refusal
// out is left unwritten.
bool Unit_Direction(const double dir[3], double out[3]) {
    const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    if (!(len > 0.0) || !std::isfinite(len)) {
        Kernel_MessageBox("Error! The direction of the boundary faces must not be zero.");
        return false;
    }
    for (int i = 0; i < 3; ++i) out[i] = dir[i] / len;
    return true;
}

void Fluid_prop(double density, double bulk, double sat, double porosity, const double K[3], double biotC,
                double x0, double x1, double y0, double y1, double z0, double z1) {
    Set_Props(density, bulk, sat, porosity, K, biotC, Prop_Box(x0, x1, y0, y1, z0, z1));
}

void Fluid_prop(double density, double bulk, double sat, double porosity, const double K[3], double biotC,
                double group) {
    Set_Props(density, bulk, sat, porosity, K, biotC, Prop_Group(group));
}

void Fluid_prop(double density, double bulk, double sat, double porosity, const double K[3], double biotC,
                const double x[2], const double y[2], const double z[2], double groupLow, double groupHigh) {
    Set_Props(density, bulk, sat, porosity, K, biotC, Prop_Box_Group(x, y, z, groupLow, groupHigh));
}

void Fluid_prop_single(const char* name, double value, double x0, double x1, double y0, double y1, double z0,
                       double z1) {
    Set_Single_Prop(name, value, Prop_Box(x0, x1, y0, y1, z0, z1));
}

void Fluid_prop_single(const char* name, double value, double group) {
    Set_Single_Prop(name, value, Prop_Group(group));
}

void Fluid_prop_single(const char* name, double value, const double x[2], const double y[2],
                       const double z[2], double groupLow, double groupHigh) {
    Set_Single_Prop(name, value, Prop_Box_Group(x, y, z, groupLow, groupHigh));
}

void Fluid_GasLangmuirPraApply(double a, double b, double solidDens, double klinFactor, int32_t groupLow,
                               int32_t groupHigh) {
    if (!Configured()) return;
    // The group limits are taken in either order here, unlike those of the property regions.
    const int32_t lo = std::min(groupLow, groupHigh), hi = std::max(groupLow, groupHigh);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Visited(e) || e->Group < lo || e->Group > hi) continue;
        for (int32_t v = 0; v < e->TotalVertex; ++v)
            if (NodePoreData* d = e->Nodes[v]->PoreData) Set_Langmuir(a, b, solidDens, klinFactor, *d);
    }
}

void Fluid_GasLangmuirPraApply(double a, double b, double solidDens, double klinFactor, const double x[2],
                               const double y[2], const double z[2]) {
    if (!Configured()) return;
    const double lo[3] = {x[0], y[0], z[0]}, up[3] = {x[1], y[1], z[1]};
    // Goes through the nodes directly, since no element value is needed, so each node is written
    // once and the Visited test does not apply. Nodes that belong to no element are passed over.
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->PoreData && n->NeighborElemCount() > 0 && conditions::In_Box_Inclusive(n->Coord(), lo, up))
            Set_Langmuir(a, b, solidDens, klinFactor, *n->PoreData);
}

namespace {

void Region_Condition(bool initial, const char* type, double value, const PoreRegion& r, const double grad[3],
                      bool boundaryOnly) {
    if (initial)
        Initial_Region(type, value, r, grad, boundaryOnly);
    else
        Apply_Region(type, value, r, grad, boundaryOnly);
}

}  // namespace

// The overloads differ by the number of arguments and by pointer against double. Array sizes in
// the parameters are not checked by the language, so x, y and z must each point to a low and a
// high value.
void Fluid_Condition(bool initial, const char* type, double value, const double x[2], const double y[2],
                     const double z[2], const double grad[3], bool boundaryOnly) {
    Region_Condition(initial, type, value, Box_Region(x, y, z), grad, boundaryOnly);
}

void Fluid_Condition(bool initial, const char* type, double value, const double x[2], const double y[2],
                     const double z[2], double groupLow, double groupHigh, const double grad[3],
                     bool boundaryOnly) {
    Region_Condition(initial, type, value, Box_Group_Region(x, y, z, groupLow, groupHigh), grad,
                     boundaryOnly);
}

void Fluid_Condition(bool initial, const char* type, double value, const double centre[3], double r1,
                     double r2, const double grad[3], bool boundaryOnly) {
    Region_Condition(initial, type, value, Sphere_Region(centre, r1, r2), grad, boundaryOnly);
}

// The six coordinates are the two end points of the axis, x0 y0 z0 and then x1 y1 z1, not pairs of
// limits by axis.
void Fluid_Condition(bool initial, const char* type, double value, double x0, double y0, double z0, double x1,
                     double y1, double z1, double r1, double r2, const double grad[3], bool boundaryOnly) {
    Region_Condition(initial, type, value, Cylinder_Region(x0, y0, z0, x1, y1, z1, r1, r2), grad,
                     boundaryOnly);
}

void Fluid_Condition(bool initial, const char* type, double value, const double normal[3],
                     const double origin[3], const double grad[3], bool boundaryOnly) {
    Region_Condition(initial, type, value, Plane_Region(normal, origin), grad, boundaryOnly);
}

extern "C" {

int Fluid_Bound_Apply(const char* type, double value, const double grad[3], const double dir[3], double tol) {
    if (!Configured()) return 0;
    double d[3];
    if (!Unit_Direction(dir, d)) return -1;
    std::vector<Target> targets;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Visited(e)) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            const double* n = face.Normal();
            // The comparison is strict. With unit normals, tol = 0.99 takes faces within about 8
            // degrees of the direction, and tol = 0 takes those that point to its side at all.
            if (!Bound_Face_Free(face) || !(n[0] * d[0] + n[1] * d[1] + n[2] * d[2] > tol)) continue;
            for (int32_t j = 0; j < face.NodeCount; ++j)
                if (BlockNode* node = e->Nodes[face.Nodes[j]]; node->PoreData)
                    targets.push_back({e, node, face.NodeArea()[j]});
        }
    }
    return Apply_To(targets, type, value, grad) ? 0 : -1;
}

int Fluid_Apply_By_Selection(const char* type, double value, const double grad[3]) {
    if (!Configured()) return 0;
    // The selection knows "flow" in place of "flux" and "source": what is selected decides below
    // which of the two it becomes.
    const bool pp = Same(type, "pp"), flow = Same(type, "flow");
    if (!pp && !flow) {
        Kernel_MessageBox(tovrix::FormatC(
            "Only \"pp\", \"flow\" could be applied by selection. Now the type is \"%s\"", type ? type : ""));
        return -1;
    }
    std::vector<Target> targets;
    int32_t kind = -1;
    if (!Selection_Targets(targets, kind)) return -1;
    for (const Target& t : targets) {
        NodePoreData& d = *t.node->PoreData;
        const double v = With_Gradient(value, grad, t.node->Coord());
        if (pp) {
            d.IfFixPP = 1;
            d.FixedPP = v;
        } else if (kind == Selection_Faces) {
            d.IfFixPP = 0;
            d.FluxBound += v * t.area;
        } else {
            d.IfFixPP = 0;
            d.SourceBound = v;
        }
    }
    return 0;
}

int Fluid_Initial_By_Selection(const char* type, double value, const double grad[3]) {
    if (!Configured()) return 0;
    // The type is checked before the selection is taken, so a wrong one is refused with -1 even
    // when nothing is selected. Initial_To gives no result to its caller and could not report it.
    if (!Same(type, "pp") && !Same(type, "sat")) {
        Kernel_MessageBox(tovrix::FormatC(
            "Only \"pp\", \"sat\" could be initialized. Now the type is\"%s\"\n", type ? type : ""));
        return -1;
    }
    std::vector<Target> targets;
    int32_t kind = -1;
    if (!Selection_Targets(targets, kind)) return -1;
    Initial_To(targets, type, value, grad, false);
    return 0;
}

}  // extern "C"
