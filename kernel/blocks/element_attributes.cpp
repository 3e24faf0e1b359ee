/*
 * Carries the material, failure state and element-level strain and stress of one element record
 * over to another field by field, so that whatever the list leaves out keeps the target's own
 * value.
 */
#include "kernel/blocks/element_attributes.h"

#include <algorithm>

#include "kernel/blocks/block_element.h"

// Both pointers must be non-null. A new attribute of the element has to be added here by hand to
// be carried over.
void CopyElementAttributes(const BlockElement* s, BlockElement* t) {
    t->Model = s->Model;
    t->State = s->State;
    // FailIter goes with Model because the force pass chooses its elastic step from both: a
    // negative value means that the element has never failed.
    t->FailIter = s->FailIter;
    t->IfRigid = s->IfRigid;
    t->IfQuietBound = s->IfQuietBound;
    t->Group = s->Group;
    // Add_Forces_To_Nodes multiplies the element's node forces by this factor.
    t->ForceFactor = s->ForceFactor;
    t->Young = s->Young;
    t->Poisson = s->Poisson;
    t->Density = s->Density;
    t->Cohesion = s->Cohesion;
    t->FrictionAngle = s->FrictionAngle;
    t->DilationAngle = s->DilationAngle;
    t->Tension = s->Tension;
    t->Bulk = s->Bulk;
    t->Shear = s->Shear;
    t->MatCold().Tension0 = s->MatCold().Tension0;
    t->MatCold().Cohesion0 = s->MatCold().Cohesion0;
    t->MatCold().FrictionAngle0 = s->MatCold().FrictionAngle0;
    t->MatCold().DilationAngle0 = s->MatCold().DilationAngle0;
    t->MatCold().Bulk0 = s->MatCold().Bulk0;
    t->MatCold().Shear0 = s->MatCold().Shear0;
    t->RayleighDampK = s->RayleighDampK;
    t->RayleighDampM = s->RayleighDampM;
    std::copy_n(s->MatCold().KCoeff, 3, t->MatCold().KCoeff);
    Set_Elem_Cold(t, &ElemCold::UbiJointMatNos, Elem_Cold(s).UbiJointMatNos);
    Set_Elem_Cold(t, &ElemCold::JointSetStates, Elem_Cold(s).JointSetStates);
    Set_Elem_Cold(t, &ElemCold::TransIsoMatNo, Elem_Cold(s).TransIsoMatNo);
    Set_Elem_Cold(t, &ElemCold::CreepMatNo, Elem_Cold(s).CreepMatNo);
    Set_Elem_Cold(t, &ElemCold::JWLMatNo, Elem_Cold(s).JWLMatNo);
    Set_Elem_Cold(t, &ElemCold::LandauMatNo, Elem_Cold(s).LandauMatNo);
    Set_Elem_Cold(t, &ElemCold::AirMatNo, Elem_Cold(s).AirMatNo);
    Set_Elem_Cold(t, &ElemCold::JCMatNo, Elem_Cold(s).JCMatNo);
    Set_Elem_Cold(t, &ElemCold::MGMatNo, Elem_Cold(s).MGMatNo);
    Set_Elem_Cold(t, &ElemCold::JH2MatNo, Elem_Cold(s).JH2MatNo);
    Set_Elem_Cold(t, &ElemCold::TCKUSMatNo, Elem_Cold(s).TCKUSMatNo);
    Set_Elem_Cold(t, &ElemCold::HJCMatNo, Elem_Cold(s).HJCMatNo);
    Set_Elem_Cold(t, &ElemCold::MRMatNo, Elem_Cold(s).MRMatNo);
    Set_Elem_Cold(t, &ElemCold::SatRockMatNo, Elem_Cold(s).SatRockMatNo);
    std::copy_n(s->Strain, 6, t->Strain);
    // These are element-level values; the sub-cells' own strain and stress are not touched. In
    // Solid_Cal_Mode 1 Renew_Elem_Stress_From_SubCells replaces both with the sub-cell means.
    std::copy_n(s->Stress, 6, t->Stress);
    std::copy_n(s->PlasticStrain, 6, t->PlasticStrain);
    std::copy_n(s->ModelStateMean, 6, t->ModelStateMean);
    std::copy_n(s->UserDefElemValue, 6, t->UserDefElemValue);
}
