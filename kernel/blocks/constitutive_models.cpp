// Element-level entry points of the constitutive laws: material values from the element,
// switches from the settings, plastic strain and failure state back into the element.
#include "kernel/blocks/constitutive_models.h"

#include <algorithm>
#include <cstring>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/lanes.h"
#include "kernel/core/settings.h"

// Indexed from 0 by the elements' UbiJointMatNos; a number outside the table makes the joint
// correction pass over that set.
std::vector<UbiJointMat> UbiJointMat_Table;

void Elastic_Stress_From_Total_Strain(const double L[9], const double de[6], double dsig[6], double strain[6],
                                      double stress[6], const BlockElement* elem) {
    Elastic_Secant_Law(de, dsig, strain, stress, elem->Bulk, elem->Shear, If_Bulk_Nolinear);
}

namespace {

// Adds the plastic strain of the stress drop before -> after to the element.
void Add_Plastic_Strain(BlockElement* elem, const double before[6], const double after[6]) {
    // In mode 1 each call brings the stress drop of one sub-cell, so its share is divided by the
    // count and the sum over the sub-cells is their mean: four sub-cells with 0.002 each add
    // 0.0005 four times, 0.002 in all. TotalSubCell must not be 0 there. Mode 2 adds the whole
    // strain, and other modes record none.
    double divisor;
    if (Solid_Cal_Mode == 1)
        divisor = elem->TotalSubCell;
    else if (Solid_Cal_Mode == 2)
        divisor = 1.0;
    else
        return;
    double dep[6];
    Plastic_Strain_From_Stress_Drop(before, after, elem->Young, elem->Poisson, elem->Shear, dep);
    for (int i = 0; i < 6; ++i) elem->PlasticStrain[i] += dep[i] / divisor;
}

void Correct_MC(BlockElement* elem, const MohrCoulombParams& p, double stress[6], FailCounters& counters) {
    // The return rewrites stress in place, so the trial stress is kept first; the plastic strain
    // comes from the difference between the two. An elastic result leaves the element's plastic
    // strain as it was.
    double before[6];
    std::copy(stress, stress + 6, before);
    if (Mohr_Coulomb_Return(p, stress, counters) != YieldMode::Elastic)
        Add_Plastic_Strain(elem, before, stress);
}

// Filled by position, so the order here has to follow the fields of StrengthSet. The last four are
// the reference values, which Store_Strength does not write back.
StrengthSet Strength_Of(const BlockElement* e) {
    return {e->Tension,
            e->Cohesion,
            e->Bulk,
            e->Shear,
            e->Poisson,
            e->Young,
            e->MatCold().Tension0,
            e->MatCold().Cohesion0,
            e->MatCold().Bulk0,
            e->MatCold().Shear0};
}

void Store_Strength(BlockElement* e, const StrengthSet& s) {
    e->Tension = s.tension;
    e->Cohesion = s.cohesion;
    e->Bulk = s.bulk;
    e->Shear = s.shear;
    e->Poisson = s.poisson;
    e->Young = s.young;
}

}  // namespace

void Plastic_Correct_MC(BlockElement* elem, double strain[6], double stress[6], FailCounters& counters) {
    Correct_MC(elem,
               Mohr_Coulomb_Params(elem->Bulk, elem->Shear, elem->Cohesion, elem->FrictionAngle,
                                   elem->DilationAngle, elem->Tension),
               stress, counters);
}

void Plastic_Correct_MC_Creep(BlockElement* elem, double strain[6], double stress[6], FailCounters& counters,
                              double a1, double a2) {
    // The caller's a1 and a2 take the place of the pair that Mohr_Coulomb_Params derives from Bulk
    // and Shear, so the return works with the stiffness of the creep step. The plastic strain is
    // still formed with the element's own Young, Poisson and Shear.
    Correct_MC(elem, {a1, a2, elem->Cohesion, elem->FrictionAngle, elem->DilationAngle, elem->Tension},
               stress, counters);
}

void Plastic_Correct_SRSoftenMC(BlockElement* elem, const double de[6], double dsig[6], double strain[6],
                                double stress[6], FailCounters& counters) {
    // de has to be the increment over this same step length, or the strain rate comes out wrong.
    // The rate-dependent cohesion and tension stay in locals: the element keeps its own values, so
    // the rate effect does not build up from step to step.
    const double dt = If_Virtural_Mass == 1 ? Virtural_Step : Time_Step;
    double cohesion, tension;
    Strain_Rate_Strength(de, dt, Strain_Ratio_Pram[0], Strain_Ratio_Pram[1], elem->Cohesion, elem->Tension,
                         elem->FrictionAngle, &cohesion, &tension);
    Correct_MC(elem,
               Mohr_Coulomb_Params(elem->Bulk, elem->Shear, cohesion, elem->FrictionAngle,
                                   elem->DilationAngle, tension),
               stress, counters);
}

void Plastic_Correct_DP(BlockElement* elem, double strain[6], double stress[6], FailCounters& counters) {
    const DruckerPragerParams p{elem->Bulk,          elem->Shear,   elem->Cohesion, elem->FrictionAngle,
                                elem->DilationAngle, elem->Tension, DP_Model_Option};
    double before[6];
    std::copy(stress, stress + 6, before);
    if (Drucker_Prager_Return(p, stress, counters) != YieldMode::Elastic)
        Add_Plastic_Strain(elem, before, stress);
}

// The joint sets are corrected one after another, each starting from the stress the set before it
// left, so their order can change the result. Only sets that have both a material number and a
// state are visited. No plastic strain is added to the element here.
void UbJoint_Plastic_Correct(BlockElement* elem, double stress[6], FailCounters& counters) {
    const size_t sets =
        std::min(Elem_Cold(elem).UbiJointMatNos.size(), Elem_Cold(elem).JointSetStates.size());
    for (size_t i = 0; i < sets; ++i) {
        const int32_t number = Elem_Cold(elem).UbiJointMatNos[i];
        if (number < 0 || static_cast<size_t>(number) >= UbiJointMat_Table.size()) continue;
        const UbiJointMat& mat = UbiJointMat_Table[number];
        const UbiJointParams joint{mat.Cohesion, mat.Tension, mat.Friction, &mat.Frame[0][0]};
        int state = Elem_Cold(elem).JointSetStates[i];
        Ubiquitous_Joint_Return(joint, UbJoint_Mode_Option, elem->Bulk, elem->Shear, state, stress, counters);
        Ensure_Elem_Cold(elem).JointSetStates[i] = state;
    }
}

void Renew_Elem_State_From_SubCells(BlockElement* elem, const FailCounters& counters,
                                    const SubCellSums& sums) {
    int state = elem->State, failIter = elem->FailIter;
    Failure_State_From_Counters(elem->Model, counters, Iter_Now, state, failIter);
    elem->State = state;
    elem->FailIter = failIter;

    const int32_t n = elem->TotalSubCell;
    // The failure state above is renewed even without sub-cells; the means then keep their old
    // values, as there is nothing to divide by.
    if (n <= 0) return;
    // Means two lanes at a time (each lane rounds as the division of one value would).
    const auto means = [n](const double* sums, double* out) {
        // Pairs 0-1, 2-3 and 4-5 are divided together, and memcpy spares the arrays any alignment
        // demand. A sum of 6 over 4 sub-cells gives 1.5.
        for (int i = 0; i < 6; i += 2) {
            Lanes2 v;
            std::memcpy(&v, sums + i, sizeof v);
            v /= static_cast<double>(n);
            std::memcpy(out + i, &v, sizeof v);
        }
    };
    means(sums.strainStress, elem->Strain);
    means(sums.strainStress + 6, elem->Stress);
    if (sums.withStates) {
        means(sums.states, elem->ModelStateMean);
        means(sums.states + 6, elem->UserDefElemValue);
        return;
    }
    // The means of zero states, stored only where a value differs.
    for (int i = 0; i < 6; ++i) {
        // A NaN also compares unequal to 0.0, so it is cleared too.
        if (elem->ModelStateMean[i] != 0.0) elem->ModelStateMean[i] = 0.0;
        if (elem->UserDefElemValue[i] != 0.0) elem->UserDefElemValue[i] = 0.0;
    }
}

void Degrade_K_G_With_Strain(BlockElement* elem) {
    const KGDegradSetting& k = K_G_Degrad_With_Strain;
    // Both ends of the group range count: with 2 to 5, group 5 is degraded and group 6 is left
    // alone.
    if (elem->Group < k.K_G_Degrad_Group_From || elem->Group > k.K_G_Degrad_Group_To) return;
    const DegradeWindow w{k.K_G_Degrad_VolStrain_Begin,  k.K_G_Degrad_VolStrain_End,
                          k.K_G_Degrad_K_Residual_Ratio, k.K_G_Degrad_DevStrain_Begin,
                          k.K_G_Degrad_DevStrain_End,    k.K_G_Degrad_G_Residual_Ratio};
    StrengthSet s = Strength_Of(elem);
    Degrade_Moduli_Law(elem->Strain, w, s);
    Store_Strength(elem, s);
}

// Works on what the passes before it left in the element: the plastic strain summed by
// Add_Plastic_Strain and the state means from Renew_Elem_State_From_SubCells. Models not listed
// return before anything is written, so their strength stays.
void Block_Soften_Strength(BlockElement* elem) {
    switch (elem->Model) {
        case Model_SoftenMC:
        case Model_SRSoftenMC:
        case Model_HJC:
        case Model_JH2:
        case Model_TCK:
        case Model_KUS:
        case Model_Young:
        case Model_SatRock:
            break;
        default:
            return;
    }
    StrengthSet s = Strength_Of(elem);
    Soften_Strength_Law(elem->Model, elem->PlasticStrain, elem->ModelStateMean, Block_Soften_Value[0],
                        Block_Soften_Value[1], If_Elem_Soften_K_G != 0, s);
    Store_Strength(elem, s);
}

void HourGlass_Damp_Force(const BlockElement* elem, double (*force)[3]) {
    if (elem->ElemType != ElemType_Quad && elem->ElemType != ElemType_Hex) return;
    double vel[Max_Elem_Vertex][3];
    // Only the first TotalVertex rows are filled, and that count must not exceed Max_Elem_Vertex.
    // The result goes to the caller's force array; the nodes are only read.
    for (int32_t a = 0; a < elem->TotalVertex; ++a)
        for (int i = 0; i < 3; ++i) vel[a][i] = elem->Nodes[a]->Velocity()[i];
    const double c =
        Hourglass_Coefficient(elem->Young, elem->Poisson, elem->Density, elem->Volume, HourGlass_Damp_Factor);
    Hourglass_Force_Law(elem->ElemType, vel, c, force);
}
