/*
 * Advances the Burgers creep stress of one stress point by a time step and chooses the length of
 * the next step. The registered update gathers the moduli, applies the element's switches and
 * calls the law, which rewrites strain, stress and Kelvin strain in place and leaves two effective
 * moduli in the stress point. Separately, the elements' least critical step can cap the halving
 * and doubling.
 */
#include "kernel/blocks/burgers_creep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/critical_step.h"
#include "kernel/blocks/law_table.h"
#include "kernel/blocks/material_records.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {
// The floor of the creep step as a share of its upper bound, and absolute without one.
constexpr double kFloorShare = 1e-6;
}  // namespace

void Burgers_Creep_Law(const BurgersModuli& m, double bulk, double dt, const double de[6], double strain[6],
                       double stress[6], double kelvin[6], double& a1, double& a2) {
    const double A = 1.0 + m.KelvinG * dt / (2.0 * m.KelvinV);
    const double B = 1.0 - m.KelvinG * dt / (2.0 * m.KelvinV);
    const double flow = dt / 4.0 * (1.0 / (A * m.KelvinV) + 1.0 / m.MaxwellV);
    // Central differences over the step give dev = X sNew - Y S + Z kelvin, solved below for sNew.
    // At dt = 0, Z is 0 and X = Y = 1/(2 G_M), so sNew = S + 2 G_M dev, the elastic step with
    // tensor shear strains.
    const double X = 1.0 / (2.0 * m.MaxwellG) + flow;
    const double Y = 1.0 / (2.0 * m.MaxwellG) - flow;
    const double Z = B / A - 1.0;
    const double mean = (stress[0] + stress[1] + stress[2]) / 3.0;
    const double deMean = (de[0] + de[1] + de[2]) / 3.0;
    const double meanNew = mean + bulk * (de[0] + de[1] + de[2]);
    for (int i = 0; i < 6; ++i) {
        const bool normal = i < 3;
        const double S = normal ? stress[i] - mean : stress[i];
        const double dev = normal ? de[i] - deMean : de[i];
        const double sNew = (dev + Y * S - Z * kelvin[i]) / X;
        // sNew has to be formed from the old Kelvin strain before this line overwrites it.
        kelvin[i] = (B * kelvin[i] + dt / (4.0 * m.KelvinV) * (sNew + S)) / A;
        stress[i] = normal ? sNew + meanNew : sNew;
        strain[i] += de[i];
    }
    a1 = bulk + (2.0 / 3.0) / X;
    a2 = bulk - (1.0 / 3.0) / X;
}

double Creep_Time_Step_Next(double step, double unbalanceRatio, double upperBound) {
    const bool bounded = upperBound > 0.0 && std::isfinite(upperBound);
    const double floor = bounded ? upperBound * kFloorShare : std::numeric_limits<double>::min();
    const double ceiling = bounded ? upperBound : std::numeric_limits<double>::max();
    // With step 0.001, ratio 0.05 and bound 0.0015, the doubled 0.002 is cut to 0.0015. A ratio of
    // exactly 0.1 still doubles.
    const double next = unbalanceRatio > 0.1 ? step * 0.5 : step * 2.0;
    return std::clamp(next, floor, ceiling);
}

double Creep_Time_Step_Bound() {
    double least = 0.0;
    for (const BlockElement* e : Elem_Vector) {
        if (e->IfUsed != 1 || e->Model == 0) continue;
        const double step = Elem_Critical_Step(e);
        // A least of 0 means none found yet, so steps not above 0 are passed over.
        if (step > 0.0 && (least == 0.0 || step < least)) least = step;
    }
    return least;
}

namespace {

void Burgers_Creep_Update(StressPoint& p) {
    BlockElement* e = p.Elem;
    const CreepMat* mat = Table_Entry(CreepMat_Table, Elem_Cold(e).CreepMatNo);
    const double bulk = Effective_Bulk_Modulus(e->Bulk, p.Strain, If_Bulk_Nolinear);
    if (!mat) {
        // Unbound (the pre-check refuses such a run): elastic, with the element's moduli.
        Elastic_Stress_Increment(p.L, p.DeltStrain, p.DeltStress, p.Strain, p.Stress, e);
        p.CreepA1 = e->Bulk + 4.0 * e->Shear / 3.0;
        p.CreepA2 = e->Bulk - 2.0 * e->Shear / 3.0;
        return;
    }
    BurgersModuli m{mat->MaxwellV, mat->MaxwellG, mat->KelvinV, mat->KelvinG};
    if (Creep_G_Inherit == 1) m.MaxwellG = m.KelvinG = e->Shear;
    // The huge viscosity makes the Maxwell flow term vanish until the element's State is 1 or 2;
    // the Kelvin part goes on creeping.
    if (Elem_Plastic_Cal_Creep == 1 && e->State != 1 && e->State != 2) m.MaxwellV = 1e100;
    Burgers_Creep_Law(m, bulk, Time_Step, p.DeltStrain, p.Strain, p.Stress, p.ModelState, p.CreepA1,
                      p.CreepA2);
}

}  // namespace

KELMOR_MODULE(burgers_creep) {
    Register_Constitutive_Law_Slot(Model_Burger, &Burgers_Creep_Update);
}
