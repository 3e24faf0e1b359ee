// Block materials: the writers of the element material block (density, elastic pair,
// strengths and the derived bulk and shear moduli) for a selection of elements, keeping the
// nodal masses, stiffness sums and gravity forces consistent with it. Every write removes the
// element's earlier contribution from its nodes before it adds the new one, so assigning the
// same material twice leaves the node sums as one assignment does.
//
// All run on the engine thread between solves; only the stratum sampling is parallel.
#pragma once

#include <cstdint>

#include "kernel/blocks/critical_step.h"

struct BlockElement;
struct BlockNode;

// Elastic relations of the material block.
inline double Bulk_From_Young(double young, double poisson) {
    return young / (3.0 * (1.0 - 2.0 * poisson));
}
inline double Shear_From_Young(double young, double poisson) {
    return young / (2.0 * (1.0 + poisson));
}
inline double Young_From_Bulk_Shear(double bulk, double shear) {
    return 9.0 * bulk * shear / (3.0 * bulk + shear);
}
inline double Poisson_From_Bulk_Shear(double bulk, double shear) {
    return (3.0 * bulk - 2.0 * shear) / (6.0 * bulk + 2.0 * shear);
}

// One complete material, in argument order.
struct BlockMaterial {
    double density;
    double young;
    double poisson;
    double cohesion;
    double tension;
    double friction;  // degrees
    double dilation;  // degrees
};

// Writes a complete material into the element (current and intact values, K and G from E and
// nu) and moves its mass and stiffness contributions in its nodes from the old values to the
// new ones (the old ones only when its Density was above 0), then renews their gravity force.
void Elem_Write_Material(BlockElement* elem, const BlockMaterial& mat);

// GravityForce = Gravity x the node's Mass without the shares of the null-model elements
// attached to it, so that an excavated element's weight stays off its nodes.
void Node_Renew_Gravity_Force(BlockNode* node);

extern "C" {

// Complete materials (density, young, poisson, cohesion, tension, friction, dilation first) on
// the live elements with a model (Model != 0) of the selection.
void prop_1(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, int32_t group);
void prop_2(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, int32_t groupLow, int32_t groupHigh);
void prop_3(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, double x0, double x1, double y0, double y1, double z0, double z1);
void prop_4(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, double x0, double y0, double z0, double x1, double y1, double z1, double rad1,
            double rad2);
void prop_5(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, const double xRange[2], const double yRange[2], const double zRange[2],
            double groupLow, double groupHigh);
// Group range and mean nodal pore pressure in poreRange. Returns 0.
int prop_6(double density, double young, double poisson, double cohesion, double tension, double friction,
           double dilation, int32_t groupLow, int32_t groupHigh, const double poreRange[2]);
// Group range and saturated elements (every node's saturation, clamped to 0..1, is 1). Returns
// 0, or -1 with a message when pore seepage is not configured.
int prop_bySat(double density, double young, double poisson, double cohesion, double tension, double friction,
               double dilation, int32_t groupLow, int32_t groupHigh);

// Bulk and shear moduli of the modelled elements of a group; Young and Poisson follow when
// both are above 0. Stiffness sums follow, masses and gravity forces do not change.
void Prop_K_G(double bulk, double shear, int32_t group);

// Materials from a stratum list file (layer count, then per layer a surface-grid file name
// and its seven values) on the live elements of the group range, each the mean of the layer
// values at its sample points (lattice step Max_Block_Length / nDiv, nDiv 1 to 100). Returns 0,
// or -1 after a message, with no element changed, when a file is missing or malformed.
int prop_byStratum(const char* path, int32_t groupLow, int32_t groupHigh, int32_t nDiv);

// Random strengths on the live elements of a group, or with Centroid in the box, whatever
// their model. The kernel generator is seeded from the clock in seconds at each call, so two
// calls within one second draw the same sequence.
//
// Uniform factor: the property ("cohesion", "tension", "friction" or "dilation") becomes f
// times its present value, current and intact, with f between rangeLow and 1 with probability
// 1 / (1 + rangeLow rangeUp) and between 1 and rangeUp otherwise. Node sums do not change.
void random_prop_1(const char* property, double rangeLow, double rangeUp, int32_t group);
void random_prop_2(const char* property, double rangeLow, double rangeUp, double x0, double x1, double y0,
                   double y1, double z0, double z1);
// Distribution draw: the property ("density", "young", "poisson" or one of the four above) is
// set to a value of the named distribution in (0, 1e40]. A density draw moves node masses and
// weights, a Young or Poisson draw the stiffness sums. Another property name, or a refused
// distribution, sets Stop_Cal with a message and ends the call.
void random_prop_super_1(const char* property, const char* distribution, double param1, double param2,
                         int32_t group);
void random_prop_super_2(const char* property, const char* distribution, double param1, double param2,
                         const double xRange[2], const double yRange[2], const double zRange[2]);

}  // extern "C"
