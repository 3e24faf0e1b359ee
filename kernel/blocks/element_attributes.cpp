#include "kernel/blocks/element_attributes.h"

#include <algorithm>

#include "kernel/blocks/block_element.h"

void CopyElementAttributes(const BlockElement* s, BlockElement* t) {
    t->Model = s->Model;
    t->State = s->State;
    t->FailIter = s->FailIter;
    t->IfRigid = s->IfRigid;
    t->IfQuietBound = s->IfQuietBound;
    t->Group = s->Group;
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
    t->Tension0 = s->Tension0;
    t->Cohesion0 = s->Cohesion0;
    t->FrictionAngle0 = s->FrictionAngle0;
    t->DilationAngle0 = s->DilationAngle0;
    t->Bulk0 = s->Bulk0;
    t->Shear0 = s->Shear0;
    t->RayleighDampK = s->RayleighDampK;
    t->RayleighDampM = s->RayleighDampM;
    std::copy_n(s->KCoeff, 3, t->KCoeff);
    t->UbiJointMatNos = s->UbiJointMatNos;
    t->JointSetStates = s->JointSetStates;
    t->TransIsoMatNo = s->TransIsoMatNo;
    t->CreepMatNo = s->CreepMatNo;
    t->JWLMatNo = s->JWLMatNo;
    t->LandauMatNo = s->LandauMatNo;
    t->AirMatNo = s->AirMatNo;
    t->JCMatNo = s->JCMatNo;
    t->MGMatNo = s->MGMatNo;
    t->JH2MatNo = s->JH2MatNo;
    t->TCKUSMatNo = s->TCKUSMatNo;
    t->HJCMatNo = s->HJCMatNo;
    t->MRMatNo = s->MRMatNo;
    t->SatRockMatNo = s->SatRockMatNo;
    std::copy_n(s->Strain, 6, t->Strain);
    std::copy_n(s->Stress, 6, t->Stress);
    std::copy_n(s->PlasticStrain, 6, t->PlasticStrain);
    std::copy_n(s->ModelStateMean, 6, t->ModelStateMean);
    std::copy_n(s->UserDefElemValue, 6, t->UserDefElemValue);
}
