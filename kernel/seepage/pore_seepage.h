// Pore seepage on the block nodes: the step of each cycle with its node, Darcy and coupling
// passes, the one-pass exports, the set-up by region and by selection, and the node values by
// name. The state of the fluid is each node's NodePoreData (kernel/blocks/block_node.h) and
// PoreP; the module's own state is PoreUnbalanceRatio, the time-table conditions
// (kernel/seepage/fluid_dyna_bound.h) and the first-gather flag of the Biot pass.
#pragma once

#include <cstdint>

#include "kernel/blocks/block_node.h"
#include "kernel/core/state.h"

// The unbalance ratio of the last node pass: the kernel state's Pore_Unbal_Ratio.
inline double& PoreUnbalanceRatio = Pore_Unbal_Ratio;

struct BlockElement;

// True when a pore value of that name can be used by the calculation; else shows the refusal
// (the ranges of the pore properties) and returns false.
bool Pore_Value_Usable(const char* name, double value);

// One pore-seepage step by Seepage_Mode (the solve drivers call it while Config_PoreSeepage is
// on and block elements exist).
void PoreSeepage_Cal_Step();

// The passes of the step.
void PoreSP_Node_Liquid();
void PoreSP_Node_Liquid_Biot();
void PoreSP_Node_Gas();
void PoreSP_Elem_Darcy();
// The edge form of the planar Darcy pass on one live triangle, which no step calls; it gathers
// the flows of the sub-cell pass on that triangle (plain additions, on the calling thread).
void PoreSP_Elem_Darcy_Tri_Edge(BlockElement* e);
void PoreSP_Contact_Transfer();
void PoreSP_Bound_Pres_To_Solid();
void PoreSP_Absorb_Erosion();
void PoreSP_Dyna_Bound_Pass();
void PoreSP_Visc_Momentum();
void PoreSP_Visc_Stress();
void PoreSP_Visc_Node_Update();

// The least time step under which the explicit contact transfer stays stable at every node it
// reaches (with the Darcy flow at those nodes); NaN when no spring transfers.
double Pore_Contact_Bound_Step();

// The sums over an element's nodes of their storage (1 / BiotM with If_Biot_Cal, else
// Porosity / FBulk) and of the mean of their three mobilities; false when a node has no pore
// record.
bool Pore_Element_Sums(const BlockElement* e, double& storage, double& conductivity);

// The divergence rule of every node pass: message, stop after the cycle, status -1.
void PoreSP_Check_Divergence();

// Gives every node a record with the defaults while Config_PoreSeepage is on, drops them all
// while it is off; existing records stay as they are.
void PoreSeepage_Fit_Node_Records();

// After a restored state: the Biot pass goes on from the restored strains when the saved model
// had gathered them, else its first pass starts from the strains as they are.
void PoreSeepage_After_Restore();

// Reset to load values: ratio 0, no time-table condition, the first-gather flag set.
void PoreSeepage_Reset_To_Load();

// Relative permeability s^2 (3 - 2 s) of a saturation clamped to [0, 1].
inline double Relative_Permeability(double s) {
    s = s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
    return s * s * (3.0 - 2.0 * s);
}

// The saturation a liquid node starts its pass from: a saturated node under pressure p holds
// the fluid that p compressed into its pores, Sat = 1 + p / FBulk, so that an outflow first
// lowers its pressure and desaturates it only once the pressure is gone.
inline double Pressurised_Sat(const NodePoreData& d, double p) {
    if (!(p > 0.0) || !(d.Sat >= 1.0) || !(d.FBulk > 0.0) || d.IfFixPP) return d.Sat;
    const double filled = 1.0 + p / d.FBulk;
    return d.Sat < filled ? filled : d.Sat;
}

extern "C" {
// One-pass exports: each does nothing unless Config_PoreSeepage is on and block elements
// exist, and returns 0; the ratio is written only when its pass ran.
int API_PoreSeepageSolver(double* ratio);
int API_PoreSeepageCalNodeSatAndPresLiquid(double* ratio);
int API_PoreSeepageCalNodeSatAndPresLiquidBiot(double* ratio);
int API_PoreSeepageCalNodePressGas(double* ratio);
int API_PoreSeepageCalElemFlowDarcy();
int API_PoreSeepageCalContactFlowTransfer();
int API_PoreSeepageAddBoundPresToSolid();
int API_PoreSeepageCalAbsorbanceAndErosion();
int API_PoreSeepageCalDynaBound();

// Single values of the 1-based node by name: 0 done, -1 refused (message shown).
int GetPoreSeepageNodeValue(int node, const char* name, double* out);
int SetPoreSeepageNodeValue(int node, const char* name, double value);

// Conditions on the free faces whose unit normal n has n . unit(dir) > tol: 0, or -1 refused.
int Fluid_Bound_Apply(const char* type, double value, const double grad[3], const double dir[3], double tol);
// Conditions and initial values on the document's current selection: 0, or -1 refused.
int Fluid_Apply_By_Selection(const char* type, double value, const double grad[3]);
int Fluid_Initial_By_Selection(const char* type, double value, const double grad[3]);
}

// Properties: box, group, box and group.
void Fluid_prop(double density, double bulk, double sat, double porosity, const double K[3], double biotC,
                double x0, double x1, double y0, double y1, double z0, double z1);
void Fluid_prop(double density, double bulk, double sat, double porosity, const double K[3], double biotC,
                double group);
void Fluid_prop(double density, double bulk, double sat, double porosity, const double K[3], double biotC,
                const double x[2], const double y[2], const double z[2], double groupLow, double groupHigh);
void Fluid_prop_single(const char* name, double value, double x0, double x1, double y0, double y1, double z0,
                       double z1);
void Fluid_prop_single(const char* name, double value, double group);
void Fluid_prop_single(const char* name, double value, const double x[2], const double y[2],
                       const double z[2], double groupLow, double groupHigh);
void Fluid_GasLangmuirPraApply(double a, double b, double solidDens, double klinFactor, int32_t groupLow,
                               int32_t groupHigh);
void Fluid_GasLangmuirPraApply(double a, double b, double solidDens, double klinFactor, const double x[2],
                               const double y[2], const double z[2]);

// Conditions ("pp", "flux", "source") and initial values ("pp", "sat") by region: a box, a box
// and a group range, a sphere shell, a cylinder or a plane. Fluid_Apply and Fluid_Initial take
// the arguments of a Fluid_Condition form after its first.
void Fluid_Condition(bool initial, const char* type, double value, const double x[2], const double y[2],
                     const double z[2], const double grad[3], bool boundaryOnly);
void Fluid_Condition(bool initial, const char* type, double value, const double x[2], const double y[2],
                     const double z[2], double groupLow, double groupHigh, const double grad[3],
                     bool boundaryOnly);
void Fluid_Condition(bool initial, const char* type, double value, const double centre[3], double r1,
                     double r2, const double grad[3], bool boundaryOnly);
void Fluid_Condition(bool initial, const char* type, double value, double x0, double y0, double z0, double x1,
                     double y1, double z1, double r1, double r2, const double grad[3], bool boundaryOnly);
void Fluid_Condition(bool initial, const char* type, double value, const double normal[3],
                     const double origin[3], const double grad[3], bool boundaryOnly);
template <class... Region>
void Fluid_Apply(const char* type, double value, Region... region) {
    Fluid_Condition(false, type, value, region...);
}
template <class... Region>
void Fluid_Initial(const char* type, double value, Region... region) {
    Fluid_Condition(true, type, value, region...);
}
