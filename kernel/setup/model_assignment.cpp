// Constitutive-model setters and the excavation / re-activation of one element.
#include "kernel/setup/model_assignment.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/random.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/element_selection.h"
#include "kernel/setup/random_values.h"

namespace {

// What an excavation did to the nodes of one element: the gravity force and volume of each
// node before and after, and the density and gravity it used. Node sums are kept by
// additions, and (x - a) + a is not always x in floating point; the record lets the matching
// re-activation give back x itself.
struct NodeSums {
    double gravity[3];
    double volume;
};
struct ExcavationRecord {
    double density = 0.0;
    double gravity[3] = {};
    std::vector<BlockNode*> nodes;
    std::vector<NodeSums> before;
    std::vector<NodeSums> after;
};

std::unordered_map<const BlockElement*, ExcavationRecord> Excavations;

NodeSums Sums_Of(const BlockNode* n) {
    return {{n->GravityForce()[0], n->GravityForce()[1], n->GravityForce()[2]}, n->NodeVolume};
}

bool Same_Sums(const NodeSums& a, const NodeSums& b) {
    return a.gravity[0] == b.gravity[0] && a.gravity[1] == b.gravity[1] && a.gravity[2] == b.gravity[2] &&
           a.volume == b.volume;
}

bool Same_Loading(const ExcavationRecord& r, const BlockElement* e) {
    if (r.density != e->Density || static_cast<int32_t>(r.nodes.size()) != e->TotalVertex) return false;
    for (int j = 0; j < 3; ++j)
        if (r.gravity[j] != Gravity[j]) return false;
    for (int32_t i = 0; i < e->TotalVertex; ++i)
        if (r.nodes[i] != e->Nodes[i]) return false;
    return true;
}

void Excavate(BlockElement* e, int32_t code) {
    ExcavationRecord r;
    r.density = e->Density;
    for (int j = 0; j < 3; ++j) r.gravity[j] = Gravity[j];
    r.nodes.assign(e->Nodes, e->Nodes + e->TotalVertex);
    for (BlockNode* n : r.nodes) r.before.push_back(Sums_Of(n));
    Elem_Add_Mass_And_Gravity_To_Nodes(code, e);
    for (BlockNode* n : r.nodes) r.after.push_back(Sums_Of(n));
    Excavations[e] = std::move(r);
}

void Reactivate(BlockElement* e, int32_t code) {
    auto found = Excavations.find(e);
    // Nodes whose sums are still those the excavation left get back what they had before it;
    // the others keep the plain addition.
    std::vector<char> restore(static_cast<size_t>(e->TotalVertex), 0);
    if (found != Excavations.end() && Same_Loading(found->second, e))
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            restore[i] = Same_Sums(Sums_Of(e->Nodes[i]), found->second.after[i]);
    Elem_Add_Mass_And_Gravity_To_Nodes(code, e);
    if (found == Excavations.end()) return;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        if (!restore[i]) continue;
        BlockNode* n = e->Nodes[i];
        const NodeSums& s = found->second.before[i];
        for (int j = 0; j < 3; ++j) n->GravityForce()[j] = s.gravity[j];
        n->NodeVolume = s.volume;
    }
    Excavations.erase(found);
}

// The model change of Set_Element_Model without the averages; true when the element's share in
// its nodes changed (a model given to or taken from it).
bool Apply_Element_Model(BlockElement* e, int32_t code) {
    const bool share = (code == 0) != (e->Model == 0);
    if (code == 0 && e->Model != 0)
        Excavate(e, code);
    else if (code != 0 && e->Model == 0)
        Reactivate(e, code);
    else
        e->Model = code;
    return share;
}

// Gives the elements the model as Set_Element_Model does, with the averages settled once before
// and formed again once after.
template <class Elements>
void Apply_Models(int32_t code, const Elements& elements) {
    Settle_Nodal_Averages();
    bool share = false;
    for (BlockElement* e : elements)
        if (e->IfUsed == 1) share = Apply_Element_Model(e, code) || share;
    if (share) Mark_Nodal_Averages_Pending();
}

// Visits every live element of the list in order; sel decides.
template <class Select>
void Assign_Model(int32_t code, Select sel) {
    std::vector<BlockElement*> chosen;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && sel(e)) chosen.push_back(e);
    Apply_Models(code, chosen);
}

// The plane test of model_6: at least one node with d >= 0 and one with d <= 0, d the normal
// times the unit direction from the origin to the node; a node at the origin counts on
// neither side.
bool Plane_Cuts_Element(const BlockElement* e, const double* normal, const double* origin) {
    int above = 0, below = 0;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const double* p = e->Nodes[i]->Coord();
        double u[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
        const double len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        if (!(len > 0.0)) continue;
        const double d = (normal[0] * u[0] + normal[1] * u[1] + normal[2] * u[2]) / len;
        if (d >= 0.0) ++above;
        if (d <= 0.0) ++below;
    }
    return above >= 1 && below >= 1;
}

}  // namespace

void Set_Element_Model(BlockElement* e, int32_t code) {
    if (e->IfUsed != 1) return;
    Settle_Nodal_Averages();  // the element's share in its nodes changes
    // A value read before the next cycle follows the model as it is now: the nodes' averages are
    // formed again, with the element's share added or taken away.
    if (Apply_Element_Model(e, code)) Mark_Nodal_Averages_Pending();
}

bool Point_In_Table_Polygon(const char* tableName, std::vector<BlockElement*>& inside) {
    inside.clear();
    const NamedTable* table = Find_Named_Table(tableName ? tableName : "");
    if (!table) return false;
    const auto& pts = table->Points;
    double xmin = 1e20, ymin = 1e20, xmax = -1e20, ymax = -1e20;
    for (const auto& p : pts) {
        xmin = std::min(xmin, p[0]);
        xmax = std::max(xmax, p[0]);
        ymin = std::min(ymin, p[1]);
        ymax = std::max(ymax, p[1]);
    }
    const double diagonal = std::sqrt((xmax - xmin) * (xmax - xmin) + (ymax - ymin) * (ymax - ymin));
    Kernel_Srand_From_Clock();
    const size_t n = pts.size();
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        const double* c = e->Centroid;
        if (!(xmin <= c[0] && c[0] <= xmax && ymin <= c[1] && c[1] <= ymax)) continue;
        // The slope keeps the ray from running systematically through vertices.
        const double slope = random_value_generator("uniform", -100.0, 100.0);
        const double end[2] = {c[0] + 2.0 * diagonal, c[1] + 2.0 * diagonal * slope};
        int crossings = 0;
        for (size_t i = 0; i < n; ++i) {
            double x[2], wa[2], wb[2];
            if (Segment_Intersect_2D(c, end, pts[i].data(), pts[(i + 1) % n].data(), x, wa, wb)) ++crossings;
        }
        if (crossings % 2 == 1) inside.push_back(e);
    }
    return true;
}

void Forget_Excavation_Records() {
    Excavations.clear();
}

extern "C" {

void model_1(int32_t code) {
    Assign_Model(code, [](const BlockElement*) { return true; });
}

void model_2(int32_t groupLow, int32_t groupUp, int32_t code) {
    Assign_Model(code, [=](const BlockElement* e) { return groupLow <= e->Group && e->Group <= groupUp; });
}

void model_3(int32_t group, int32_t code) {
    Assign_Model(code, [=](const BlockElement* e) { return e->Group == group; });
}

int model_4(int32_t code, double x0, double x1, double y0, double y1, double z0, double z1) {
    Assign_Model(code,
                 [=](const BlockElement* e) { return Is_Point_In_Box(e->Centroid, x0, x1, y0, y1, z0, z1); });
    return 0;
}

void model_5(int32_t code, double x0, double y0, double z0, double x1, double y1, double z1, double rad1,
             double rad2) {
    Assign_Model(code, [=](const BlockElement* e) {
        const double* c = e->Centroid;
        return Is_Point_In_Cylinder(x0, y0, z0, x1, y1, z1, rad1, rad2, c[0], c[1], c[2]);
    });
}

void model_6(const double normal[3], const double origin[3], int32_t groupLow, int32_t groupUp,
             int32_t code) {
    Assign_Model(code, [=](const BlockElement* e) {
        return groupLow <= e->Group && e->Group <= groupUp && Plane_Cuts_Element(e, normal, origin);
    });
}

int model_by_Group_Coord(int32_t code, int32_t groupLow, int32_t groupUp, const double xRange[2],
                         const double yRange[2], const double zRange[2]) {
    Assign_Model(code, [=](const BlockElement* e) {
        return groupLow <= e->Group && e->Group <= groupUp &&
               Is_Point_In_Box(e->Centroid, xRange[0], xRange[1], yRange[0], yRange[1], zRange[0], zRange[1]);
    });
    return 0;
}

int model_Table(const char* tableName, int32_t code) {
    std::vector<BlockElement*> inside;
    if (!Point_In_Table_Polygon(tableName, inside)) return -1;
    Apply_Models(code, inside);
    return 0;
}

}  // extern "C"
