// Constitutive models of block elements at the element level: the model codes, the stress
// point that a model update works on, and the entry points that apply the laws of
// stress_update.h to an element's material values and the current settings.
//
// Models of other modules (creep, transverse isotropy, explosives, air, rate-dependent and
// damage models, the statistical rock mass, the user law) fill the slots of their laws in the
// law table (law_table.h); a code whose slot is empty leaves the stress unchanged.
//
// Everything here runs inside the parallel element loop, one element per worker: it writes
// only that element, its sub-cells and the caller's buffers.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/core/settings.h"

// ConstitutiveModelCode: the Model field of a block element.
enum ConstitutiveModelCode : int32_t {
    Model_None = 0,
    Model_Linear = 1,
    Model_DP = 2,
    Model_MC = 3,
    Model_SoftenMC = 4,
    Model_Burger = 5,
    Model_FEP = 6,
    Model_Joint = 7,
    Model_TransIso = 8,
    Model_Landau = 9,
    Model_JWL = 10,
    Model_SRSoftenMC = 11,
    Model_Air = 12,
    Model_TransJoint = 13,
    Model_HJC = 14,
    Model_JH2 = 15,
    Model_TCK = 16,
    Model_KUS = 17,
    Model_Young = 18,
    Model_MR = 19,
    Model_SJRock = 20,
    Model_SatRock = 21,
    Model_Custom = 1024,
};
inline constexpr int32_t Model_Code_Count = 22;  // codes 0..21; 1024 has its own slot

// One stress point handed to a model update: a sub-cell (SubCell >= 0) or the whole element.
struct StressPoint {
    BlockElement* Elem = nullptr;
    int32_t SubCell = -1;
    const double* L = nullptr;           // 9: displacement-increment gradient
    const double* DeltStrain = nullptr;  // 6: strain increment
    double* DeltStress = nullptr;        // 6: stress-increment work vector, zero on entry
    double* Strain = nullptr;            // 6
    double* Stress = nullptr;            // 6
    double* ModelState = nullptr;        // 6: sub-cell ModelState or element ModelStateMean
    double* UserState = nullptr;         // 6: sub-cell UserState or element UserDefElemValue
    double Volume0 = 0.0;
    double Volume = 0.0;
    const double* PlasticStrainIn = nullptr;  // 6: user law input
    FailCounters* Counters = nullptr;
    // Results of the slots.
    double PlasticStrainOut[6] = {};      // user law: plastic strain increment
    int32_t Status = 0;                   // user law: 1 shear failure, 2 tensile failure
    double CreepA1 = 0.0, CreepA2 = 0.0;  // creep step: moduli of its Mohr-Coulomb correction
    bool Handled = false;                 // explosive sources: front arrived, pressure set
};

// A module's update of one stress point, in the slot of its model's law (law_table.h).
// Code 5: the creep step (fills CreepA1/A2; the Mohr-Coulomb correction follows).
// Codes 9, 10: the detonation pressure; leaves Handled false before the front arrives, and the
//   elastic step and Mohr-Coulomb correction follow.
// Code 13: the transversely isotropic step (the Mohr-Coulomb and joint corrections follow).
// Codes 6, 8, 12, 14..21: the whole update. Code 1024: the user law (empty: the library's law).
using ModelUpdateSlot = void (*)(StressPoint& point);

// Ubiquitous-joint material, one record per material number (filled by the model set-up's
// joint property setter; material numbers index the table directly).
struct UbiJointMat {
    double Cohesion = 0.0;
    double Tension = 0.0;
    double Friction = 0.0;    // degrees
    double Frame[3][3] = {};  // rows t1, t2, joint normal
    double Cohesion0 = 0.0;
    double Tension0 = 0.0;
    double Friction0 = 0.0;
};
extern std::vector<UbiJointMat> UbiJointMat_Table;

// ---- element-level laws ----
// Elastic steps with the element's K and G (and the nonlinear bulk switch).
[[gnu::always_inline]] inline void Elastic_Stress_Increment(const double L[9], const double de[6],
                                                            double dsig[6], double strain[6],
                                                            double stress[6], const BlockElement* elem) {
    Elastic_Increment_Law(L, de, dsig, strain, stress, elem->Bulk, elem->Shear, If_Bulk_Nolinear);
}
void Elastic_Stress_From_Total_Strain(const double L[9], const double de[6], double dsig[6], double strain[6],
                                      double stress[6], const BlockElement* elem);
// The elastic step of the model tables: secant while moduli degradation is on and the element
// has never failed, incremental otherwise.
[[gnu::always_inline]] inline void Elastic_Step(const double L[9], const double de[6], double dsig[6],
                                                double strain[6], double stress[6],
                                                const BlockElement* elem) {
    if (K_G_Degrad_With_Strain.On && elem->FailIter < 0)
        Elastic_Stress_From_Total_Strain(L, de, dsig, strain, stress, elem);
    else
        Elastic_Stress_Increment(L, de, dsig, strain, stress, elem);
}

// Plastic corrections; each adds its plastic strain to the element (divided by TotalSubCell
// in sub-cell mode) and counts a failing point once.
void Plastic_Correct_MC(BlockElement* elem, double strain[6], double stress[6], FailCounters& counters);
void Plastic_Correct_MC_Creep(BlockElement* elem, double strain[6], double stress[6], FailCounters& counters,
                              double a1, double a2);
void Plastic_Correct_SRSoftenMC(BlockElement* elem, const double de[6], double dsig[6], double strain[6],
                                double stress[6], FailCounters& counters);
void Plastic_Correct_DP(BlockElement* elem, double strain[6], double stress[6], FailCounters& counters);
// Every joint set of the element in binding order, on the stress left by the previous set.
void UbJoint_Plastic_Correct(BlockElement* elem, double stress[6], FailCounters& counters);

// After the last sub-cell: State and FailIter from the counters; Strain, Stress,
// ModelStateMean and UserDefElemValue as the means of the sub-cells, from the sums that the
// caller gathered in sub-cell order (states false: the element has no sub-cell states, so
// every one is zero, and the state means are zero).
struct SubCellSums {
    double strainStress[12] = {};  // Strain, then Stress
    double states[12] = {};        // ModelState, then UserState
    bool withStates = true;
};
void Renew_Elem_State_From_SubCells(BlockElement* elem, const FailCounters& counters,
                                    const SubCellSums& sums);
void Degrade_K_G_With_Strain(BlockElement* elem);
void Block_Soften_Strength(BlockElement* elem);
// Adds the hourglass forces of a whole quadrilateral or hexahedron to force (one row per node).
void HourGlass_Damp_Force(const BlockElement* elem, double (*force)[3]);

// Sub-cell volume, face areas and normals from the nodes' current coordinates.
void Renew_SubCell_Geometry_Tri(BlockElement* elem, int32_t subCell);
void Renew_SubCell_Geometry_Tet(BlockElement* elem, int32_t subCell);

// After a restore: element Stress and Strain as sub-cell means (sub-cell mode), then the nodal
// averages. Engine thread.
void Renew_Elem_Stress_From_SubCells();
