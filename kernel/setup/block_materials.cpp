// Material writers by selection, the bulk-shear setter and the node sums they keep.
#include "kernel/setup/block_materials.h"

#include <algorithm>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/element_selection.h"

namespace {

// Adds sign times the element's mass and stiffness shares to its nodes.
void Add_Node_Shares(BlockElement* e, double density, double stiffness, double sign) {
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        BlockNode* n = e->Nodes[i];
        // A removal (sign -1) cancels an earlier addition only if density, stiffness and
        // NodeWeight are still those of that addition. With a weight of 0.25 and a density of 2000
        // the node's mass moves by 500 either way.
        n->Mass() += sign * (e->NodeWeight[i] * density);
        n->VMass() += sign * (stiffness * e->NodeWeight[i]);
    }
}

void Add_Node_Stiffness(BlockElement* e, double stiffness, double sign) {
    for (int32_t i = 0; i < e->TotalVertex; ++i)
        e->Nodes[i]->VMass() += sign * (stiffness * e->NodeWeight[i]);
}

// Visits the live elements with a model in list order and writes mat where sel accepts.
template <class Select>
void Write_Selected(const BlockMaterial& mat, Select sel) {
    // The selectors read group, centroid and pore values, none of which the material write
    // assigns, so the list order does not change which elements are chosen.
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && e->Model != 0 && sel(e)) Elem_Write_Material(e, mat);
}

double Mean_Pore_Pressure(const BlockElement* e) {
    double mean = 0.0;
    // Dividing inside the loop leaves an element without vertices at 0 instead of dividing by
    // zero. Nodes at 100, 200, 300 and 400 give 25 + 50 + 75 + 100 = 250.
    for (int32_t i = 0; i < e->TotalVertex; ++i) mean += e->Nodes[i]->PoreP() / e->TotalVertex;
    return mean;
}

// Saturated: the mean of the clamped saturations reaches 1, which for values of at most 1
// means every node is at 1 (tested per node, so no rounding of the mean decides it).
bool Elem_Saturated(const BlockElement* e) {
    // Without this test an element with no vertices would pass the loop and count as saturated.
    if (e->TotalVertex <= 0) return false;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const NodePoreData* pd = e->Nodes[i]->PoreData;
        // A node without pore data counts as dry, which alone makes the element unsaturated. A NaN
        // saturation passes through max and min in this argument order and is then refused by the
        // negated comparison below.
        const double sat = pd ? std::min(std::max(pd->Sat, 0.0), 1.0) : 0.0;
        if (!(sat >= 1.0)) return false;
    }
    return true;
}

}  // namespace

void Node_Renew_Gravity_Force(BlockNode* n) {
    // Starts from the full Mass and subtracts on a local copy, so the node's Mass keeps the
    // excavated shares and repeated calls give the same force. A mass of 1500 with one null-model
    // neighbour of weight 0.25 and density 2000 leaves 1000 to be multiplied by Gravity.
    double mass = n->Mass();
    for (const NodeElemRef& ref : n->NeighborElems) {
        const BlockElement* e = ref.Elem;
        if (e && e->IfUsed == 1 && e->Model == 0 && e->Density > 0.0)
            mass -= e->NodeWeight[ref.LocalIndex] * e->Density;
    }
    for (int j = 0; j < 3; ++j) n->GravityForce()[j] = Gravity[j] * mass;
}

void Elem_Write_Material(BlockElement* e, const BlockMaterial& m) {
    // One height serves both the removal and the addition, so the two stiffness shares differ only
    // by the material.
    const double h = Elem_Critical_Height(e);
    // Must run before the assignments below, while the element still holds the values its present
    // shares were built from.
    if (e->Density > 0.0) Add_Node_Shares(e, e->Density, Elem_Stiffness_Per_Volume(e, h), -1.0);
    e->Density = m.density;
    e->Young = m.young;
    e->Poisson = m.poisson;
    e->Cohesion = e->MatCold().Cohesion0 = m.cohesion;
    e->Tension = e->MatCold().Tension0 = m.tension;
    e->FrictionAngle = e->MatCold().FrictionAngle0 = m.friction;
    e->DilationAngle = e->MatCold().DilationAngle0 = m.dilation;
    // The moduli come from the new pair: Young 30 and Poisson 0.25 give a bulk of 30 / 1.5 = 20
    // and a shear of 30 / 2.5 = 12. Poisson has to stay below 0.5, where the bulk denominator
    // reaches zero.
    e->Bulk = e->MatCold().Bulk0 = Bulk_From_Young(m.young, m.poisson);
    e->Shear = e->MatCold().Shear0 = Shear_From_Young(m.young, m.poisson);
    Add_Node_Shares(e, e->Density, Elem_Stiffness_Per_Volume(e, h), 1.0);
    // Comes last because the gravity force is computed from the node masses just updated.
    for (int32_t i = 0; i < e->TotalVertex; ++i) Node_Renew_Gravity_Force(e->Nodes[i]);
}

extern "C" {

void prop_1(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, int32_t group) {
    Write_Selected({density, young, poisson, cohesion, tension, friction, dilation},
                   [=](const BlockElement* e) { return e->Group == group; });
}

void prop_2(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, int32_t groupLow, int32_t groupHigh) {
    // Both limits belong to the range; a low limit above the high one selects nothing.
    Write_Selected({density, young, poisson, cohesion, tension, friction, dilation},
                   [=](const BlockElement* e) { return groupLow <= e->Group && e->Group <= groupHigh; });
}

void prop_3(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, double x0, double x1, double y0, double y1, double z0, double z1) {
    // Only the centroid is tested, so an element that straddles the box boundary is taken or left
    // as a whole.
    Write_Selected(
        {density, young, poisson, cohesion, tension, friction, dilation},
        [=](const BlockElement* e) { return Is_Point_In_Box(e->Centroid, x0, x1, y0, y1, z0, z1); });
}

void prop_4(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, double x0, double y0, double z0, double x1, double y1, double z1, double rad1,
            double rad2) {
    Write_Selected({density, young, poisson, cohesion, tension, friction, dilation},
                   [=](const BlockElement* e) {
                       const double* c = e->Centroid;
                       return Is_Point_In_Cylinder(x0, y0, z0, x1, y1, z1, rad1, rad2, c[0], c[1], c[2]);
                   });
}

void prop_5(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, const double xRange[2], const double yRange[2], const double zRange[2],
            double groupLow, double groupHigh) {
    Write_Selected({density, young, poisson, cohesion, tension, friction, dilation},
                   [=](const BlockElement* e) {
                       // The group is compared as a double because the limits are doubles: limits
                       // of 2.5 and 4 accept groups 3 and 4.
                       const double group = e->Group;
                       return Is_Point_In_Box(e->Centroid, xRange[0], xRange[1], yRange[0], yRange[1],
                                              zRange[0], zRange[1]) &&
                              groupLow <= group && group <= groupHigh;
                   });
}

int prop_6(double density, double young, double poisson, double cohesion, double tension, double friction,
           double dilation, int32_t groupLow, int32_t groupHigh, const double poreRange[2]) {
    Write_Selected({density, young, poisson, cohesion, tension, friction, dilation},
                   [=](const BlockElement* e) {
                       if (e->Group < groupLow || e->Group > groupHigh) return false;
                       // The group test comes first, so the nodal mean is computed only for
                       // elements of the range.
                       const double p = Mean_Pore_Pressure(e);
                       return poreRange[0] <= p && p <= poreRange[1];
                   });
    return 0;
}

int prop_bySat(double density, double young, double poisson, double cohesion, double tension, double friction,
               double dilation, int32_t groupLow, int32_t groupHigh) {
    // Checked before any write, so a return of -1 leaves the elements and node sums unchanged.
    if (Config_PoreSeepage != 1) {
        Kernel_MessageBox("Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first.");
        return -1;
    }
    Write_Selected({density, young, poisson, cohesion, tension, friction, dilation},
                   [=](const BlockElement* e) {
                       return groupLow <= e->Group && e->Group <= groupHigh && Elem_Saturated(e);
                   });
    return 0;
}

void Prop_K_G(double bulk, double shear, int32_t group) {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Model == 0 || e->Group != group) continue;
        const double h = Elem_Critical_Height(e);
        // Takes off the share of the old moduli, so it has to precede the assignments; the
        // matching addition below uses the new ones.
        Add_Node_Stiffness(e, Elem_Stiffness_Per_Volume(e, h), -1.0);
        e->Bulk = e->MatCold().Bulk0 = bulk;
        e->Shear = e->MatCold().Shear0 = shear;
        // With a bulk of 20 and a shear of 12, Young becomes 2160 / 72 = 30 and Poisson 36 / 144 =
        // 0.25. If either modulus is zero or negative, the element keeps its earlier Young and
        // Poisson, and a 0 / 0 from two zero moduli is avoided.
        if (bulk > 0.0 && shear > 0.0) {
            e->Young = Young_From_Bulk_Shear(bulk, shear);
            e->Poisson = Poisson_From_Bulk_Shear(bulk, shear);
        }
        Add_Node_Stiffness(e, Elem_Stiffness_Per_Volume(e, h), 1.0);
    }
}

}  // extern "C"
