// The handlers of the `kelmor` object, by theme.
#pragma once

#include "bindings/kit/binding_kit.h"
#include "bindings/kit/material_table_args.h"

namespace kelmor {

// The hollow cylinder read by the quiet-boundary and stress-clearing methods: point1[3],
// point2[3], fRad1, fRad2 with their texts. False once a refusal was raised.
struct CylinderPoints {
    // The members have no initial values; use them only after ReadCylinderPoints has returned
    // true.
    double p1[3], p2[3], r1, r2;
};
// Defined in the header, so it must stay inline: several source files include this header, and a
// plain function would be defined once in each and fail to link.
inline bool ReadCylinderPoints(const bkit::Call& call, CylinderPoints& c) {
    // Each point is one array argument, so the cylinder takes arguments 0 to 3, and a method that
    // reads more has to start at 4.
    return call.Read({bkit::List(0, "invalid point1[3] argument.\n", c.p1, 3),
                      bkit::List(1, "invalid point2[3] argument.\n", c.p2, 3),
                      bkit::NumT(2, "invalid fRad1 argument.\r\n", c.r1),
                      bkit::NumT(3, "invalid fRad2 argument.\r\n", c.r2)});
}

// The Bind methods of the numbered material tables.
using bkit::BindTableEntry;

// Grid commands.
BKIT_HANDLER(GenBrick2D);
// Followed by a semicolon the macro declares a handler; followed by a body, as in
// interface_models.cpp, it defines one. The name must be the same in both places. Bodies use the
// argv and argc that the macro supplies.
BKIT_HANDLER(GenBrick3D);
BKIT_HANDLER(GenCircle);
BKIT_HANDLER(GenCylinder);
BKIT_HANDLER(ExportGrid);
BKIT_HANDLER(RotateGrid);
BKIT_HANDLER(MoveGrid);
BKIT_HANDLER(ZoomGrid);
BKIT_HANDLER(ShrinkGrid);
BKIT_HANDLER(RandomizeGridByCoord);
BKIT_HANDLER(RandomizeGridByGroup);

// Groups and rigid elements.
BKIT_HANDLER(SetGroupByCoord);
BKIT_HANDLER(SetGroupByCylinder);
BKIT_HANDLER(SetGroupByID);
BKIT_HANDLER(SetGroupByLength);
BKIT_HANDLER(SetGroupByGroup);
BKIT_HANDLER(SetGroupByPlane);
BKIT_HANDLER(SetGroupByPlaneAndGroup);
BKIT_HANDLER(SetGroupByTable);
BKIT_HANDLER(SetGroupBySel);
BKIT_HANDLER(SetGroupByLine);
BKIT_HANDLER(SetGroupByCircle);
BKIT_HANDLER(SetRigidElemByCoord);
BKIT_HANDLER(SetRigidElemByGroup);
BKIT_HANDLER(UnsetRigidElemByCoord);
BKIT_HANDLER(UnsetRigidElemByGroup);
BKIT_HANDLER(RandomizeGroupByBall);
BKIT_HANDLER(RandomizeGroupByElem);
BKIT_HANDLER(RandomizeGroupByNode);

// Interface creation.
BKIT_HANDLER(CrtBoundIFaceByCoord);
// Takes exactly one group. Like the other interface handlers defined here, it returns null after
// success and after a refusal alike, so the result doesn't tell the two apart.
BKIT_HANDLER(CrtBoundIFaceByGroup);
// Reads its arguments through the same helper as CrtIFaceByPlaneAndGroup, so both refuse a zero
// normal and a tolerance that is not a number.
BKIT_HANDLER(CrtBoundIFaceByPlaneAndGroup);
// Takes the bounds axis by axis, x0, x1, y0, y1, z0, z1, and not as two corner points.
BKIT_HANDLER(CrtIFaceByCoord);
// Takes eight single numbers, point by point and then the radii. It doesn't use
// ReadCylinderPoints, which expects the points as arrays.
BKIT_HANDLER(CrtIFaceByCylinder);
// The vector is one array argument, so three separate numbers are refused by the count.
BKIT_HANDLER(CrtIFaceByDirection);
// Takes two groups as a pair. For one group alone use CrtIFace, which accepts a single number.
BKIT_HANDLER(CrtIFaceByGroup);
// Takes the ends of a range of group numbers, lower first; equal ends do the same as CrtIFace with
// one group.
BKIT_HANDLER(CrtIFaceByGroupRange);
// The points come as two arrays and the tolerance last, three arguments in all.
BKIT_HANDLER(CrtIFaceByLine);
BKIT_HANDLER(CrtIFaceByPlaneAndGroup);
// The argument count sets the scope: none for the whole model, one for a single group, two for a
// pair of groups.
BKIT_HANDLER(CrtIFace);
// Takes no arguments and refuses any; what it marks depends on the face selection at the time of
// the call.
BKIT_HANDLER(CrtIFaceBySel);
BKIT_HANDLER(CrtBoundIFaceBySel);

// Interface materials.
BKIT_HANDLER(SetIMat);
BKIT_HANDLER(SetBoundIMat);
BKIT_HANDLER(SetIMatBySel);
BKIT_HANDLER(SetIMatByCoord);
BKIT_HANDLER(SetIMatByCoordAndDirection);
BKIT_HANDLER(SetIMatByCoordAndPlane);
BKIT_HANDLER(SetIMatByCylinder);
BKIT_HANDLER(SetIMatByDirection);
BKIT_HANDLER(SetIMatByGroupAndPlane);
BKIT_HANDLER(SetIMatByGroupInterface);
BKIT_HANDLER(SetIMatByLine);
BKIT_HANDLER(SetIMatByLineFit1);
BKIT_HANDLER(SetIMatByLineFit2);
BKIT_HANDLER(SetIMatByPlane);

// Interface models.
BKIT_HANDLER(SetIModel);
// The model name comes first and the six bounds follow, seven arguments in all.
BKIT_HANDLER(SetIModelByCoord);
// The two numbers are the ends of a group range. SetIModel with three arguments makes the pair
// call instead, so the two are not interchangeable.
BKIT_HANDLER(SetIModelByGroup);
// Does the same as SetIModel with three arguments, as both end in the pair call of the kernel.
BKIT_HANDLER(SetIModelByGroupInterface);
// Takes name, two point arrays and tolerance; the name may be in any case, as in the other model
// methods.
BKIT_HANDLER(SetIModelByLine);

// Element models.
BKIT_HANDLER(SetModel);
BKIT_HANDLER(SetModelByCoord);
BKIT_HANDLER(SetModelByCylinder);
BKIT_HANDLER(SetModelByPlaneAndGroup);
BKIT_HANDLER(SetModelByGroupAndCoord);
BKIT_HANDLER(SetModelByTable);

// Basic materials.
BKIT_HANDLER(SetKGMat);
BKIT_HANDLER(SetMatByCoord);
BKIT_HANDLER(SetMatByCoordAndGroup);
BKIT_HANDLER(SetMatByStratum);
BKIT_HANDLER(SetMatByPorePAndGroup);
BKIT_HANDLER(SetMatByCylinder);
BKIT_HANDLER(SetMatByGroup);
BKIT_HANDLER(SetMat);
BKIT_HANDLER(SetMatByGroupRange);
BKIT_HANDLER(RandomizeMatByCoord);
BKIT_HANDLER(RandomizeMatByGroup);
BKIT_HANDLER(AdvRandomizeMatByCoord);
BKIT_HANDLER(AdvRandomizeMatByGroup);

// Velocity fixing and reaction force.
BKIT_HANDLER(FreeV);
BKIT_HANDLER(FreeVByCoord);
BKIT_HANDLER(FreeVByCylinder);
BKIT_HANDLER(FreeVByPlane);
BKIT_HANDLER(FixBoundVByCoord);
BKIT_HANDLER(FixVAuto);
BKIT_HANDLER(FixVByCoord);
BKIT_HANDLER(FixV);
BKIT_HANDLER(FixVBySel);
BKIT_HANDLER(FixVByCylinder);
BKIT_HANDLER(FixVByGroupInterface);
BKIT_HANDLER(FixVByPlane);
BKIT_HANDLER(ApplyReactForceByCoord);

// Static and initial conditions.
BKIT_HANDLER(ApplyConditionBySel);
BKIT_HANDLER(ApplyConditionBySphere);
BKIT_HANDLER(ApplyConditionByCoord);
BKIT_HANDLER(ApplyConditionByGroupAndCoord);
BKIT_HANDLER(ApplyConditionByCylinder);
BKIT_HANDLER(ApplyConditionByPlane);
BKIT_HANDLER(ApplyGravity);
BKIT_HANDLER(InitConditionByCoord);
BKIT_HANDLER(InitConditionByGroup);
BKIT_HANDLER(InitConditionBySel);

// Spring boundaries.
BKIT_HANDLER(SetSpringBoundByCoord);
BKIT_HANDLER(SetSpringBoundByPlane);
BKIT_HANDLER(SetSpringBoundBySel);
BKIT_HANDLER(SetSpringBoundState);

// Boundaries and state commands.
BKIT_HANDLER(UpdateIFaceMesh);
BKIT_HANDLER(InitialBlockState);
BKIT_HANDLER(CalElemStiffMatrix);
BKIT_HANDLER(ClearStress);
BKIT_HANDLER(ClearStressByGroup);
BKIT_HANDLER(ClearStressByCylinder);
BKIT_HANDLER(ApplyRotateCondition);
BKIT_HANDLER(SetSimpleHyFracPram);
BKIT_HANDLER(SetFluidLevel);
BKIT_HANDLER(SetQuietBoundByCoord);
BKIT_HANDLER(SetQuietBoundByCylinder);
BKIT_HANDLER(SetQuietBoundByPlane);
BKIT_HANDLER(SetQuietBoundBySel);
BKIT_HANDLER(SetFreeFieldBound);
BKIT_HANDLER(SetFreeFieldBound3DColumn);

// Dynamic loads.
BKIT_HANDLER(ApplyDynaSinVarByCoord);
BKIT_HANDLER(ApplyDynaLineVarByCoord);
BKIT_HANDLER(ApplyDynaVarFromFileByCoord);
BKIT_HANDLER(ApplyDynaSinVarByCylinder);
BKIT_HANDLER(ApplyDynaLineVarByCylinder);
BKIT_HANDLER(ApplyDynaVarFromFileByCylinder);
BKIT_HANDLER(ApplyDynaSinVarByGCD);
BKIT_HANDLER(ApplyDynaLineVarByGCD);
BKIT_HANDLER(ApplyDynaVarFromFileByGCD);
BKIT_HANDLER(ApplyDynaSinVarBySel);
BKIT_HANDLER(ApplyDynaLineVarBySel);
BKIT_HANDLER(ApplyDynaVarFromFileBySel);
BKIT_HANDLER(ApplyShockWaveByCoord);

// Damping.
BKIT_HANDLER(SetLocalDamp);
BKIT_HANDLER(SetLocalDampByCoord);
BKIT_HANDLER(SetLocalDampByGroup);
BKIT_HANDLER(SetRayleighDamp);
BKIT_HANDLER(SetRayleighDampByCoord);
BKIT_HANDLER(SetRayleighDampByGroup);

// Exports.
BKIT_HANDLER(ExportIntInfo);
BKIT_HANDLER(ExportElemDataByGroup);
BKIT_HANDLER(ExportElemDataByCoord);
BKIT_HANDLER(ExportGradationCurveByGroup);
BKIT_HANDLER(ExportGradationCurveByCoord);
BKIT_HANDLER(ExportIntDataByGroupInS);
BKIT_HANDLER(ExportIntDataByPlane);
BKIT_HANDLER(ExportIntDataByTable);
BKIT_HANDLER(ExportResultDataByLine);
BKIT_HANDLER(ExportVolumeInfoExceedMagDisp);

// Ids and values.
BKIT_HANDLER(GetElemID);
BKIT_HANDLER(GetNodeID);
BKIT_HANDLER(GetSpringID);
BKIT_HANDLER(GetFaceID);
BKIT_HANDLER(GetElemValue);
BKIT_HANDLER(GetElemFaceValue);
BKIT_HANDLER(GetNodeValue);
BKIT_HANDLER(GetSpringValue);
BKIT_HANDLER(SetElemValue);
BKIT_HANDLER(SetNodeValue);
BKIT_HANDLER(SetSpringValue);

// Explosive sources and the air material.
BKIT_HANDLER(SetAirMat);
BKIT_HANDLER(SetJWLSource);
BKIT_HANDLER(SetJWLGasLeakMat);
BKIT_HANDLER(SetLandauSource);
BKIT_HANDLER(SetLandauGasLeakMat);
BKIT_HANDLER(BindJWLSource);
BKIT_HANDLER(BindLandauSource);
BKIT_HANDLER(BindAirMat);

// Dynamic and rock material tables.
BKIT_HANDLER(SetCreepMat);
BKIT_HANDLER(SetJCMat);
BKIT_HANDLER(SetMGMat);
BKIT_HANDLER(SetTransIsoMat);
BKIT_HANDLER(SetUbiJointMat);
BKIT_HANDLER(SetJH2Mat);
BKIT_HANDLER(SetHJCMat);
BKIT_HANDLER(SetTCKUSMat);
BKIT_HANDLER(SetMRMat);
BKIT_HANDLER(SetSatRockMat);
BKIT_HANDLER(BindCreepMat);
BKIT_HANDLER(BindJCMat);
BKIT_HANDLER(BindMGMat);
BKIT_HANDLER(BindTransIsoMat);
BKIT_HANDLER(BindUbiJointMat);
BKIT_HANDLER(BindJH2Mat);
BKIT_HANDLER(BindHJCMat);
BKIT_HANDLER(BindTCKUSMat);
BKIT_HANDLER(BindMRMat);
BKIT_HANDLER(BindSatRockMat);
BKIT_HANDLER(SetSJRockMat);
// Interface strength changes.
BKIT_HANDLER(SetIFracEnergyByGroupInterface);
// The tensile energy comes before the shear one in all three energy methods, and the region
// follows. Either may be 0, but not negative.
BKIT_HANDLER(SetIFracEnergyByCoord);
BKIT_HANDLER(SetIFracEnergyByLine);
// The five property names must be written in lower case, here and in the randomising methods;
// another spelling is refused before the kernel is called.
BKIT_HANDLER(SetIMatReductionByCoord);
BKIT_HANDLER(SetIMatReductionByGroupInterface);
// Needs a lower bound above 0 and an upper bound of at least 0, both finite. The same rule holds
// for the box form.
BKIT_HANDLER(RandomizeIMat);
BKIT_HANDLER(RandomizeIMatByCoord);
// Takes a distribution name after the property, which moves the two parameters to arguments 2 and
// 3 and the groups to 4 and 5.
BKIT_HANDLER(AdvRandomizeIMatByGroupInterface);
BKIT_HANDLER(AdvRandomizeIMatByCoord);
// Accepts no argument, a factor, or a factor with two groups; groups can't be given without the
// factor.
BKIT_HANDLER(SetIStiffByElem);
// Has the same argument forms as SetIStiffByElem, but the call without a factor goes to a
// different kernel function than the call with one.
BKIT_HANDLER(SetIStrengthByElem);
// Accepts uniform or weibull in any case, then seven numbers and the two groups.
BKIT_HANDLER(SetISsdmMatByGroupInterface);
BKIT_HANDLER(SetISsdmMatByCoord);
// Stores a set under a number; the two Bind methods below refer to it by that number.
BKIT_HANDLER(SetIHydroSupportMat);
BKIT_HANDLER(BindIHydroSupportMatByGroupInterface);
// Names the set first and then the line, as two point arrays with a tolerance.
BKIT_HANDLER(BindIHydroSupportMatByLine);

// Pre-existing interfaces.
BKIT_HANDLER(SetPreIFaceByGroup);
BKIT_HANDLER(SetPreIFaceByLine);
BKIT_HANDLER(SetPreIFaceByFriction);
BKIT_HANDLER(SetPreIFaceByCoord);
BKIT_HANDLER(SetPreIFaceByPlane);
BKIT_HANDLER(SetPreIFaceByDirection);
BKIT_HANDLER(SetPreIFaceByCylinder);

// Single solver phases and element probes.
BKIT_HANDLER(Solver);
BKIT_HANDLER(CalBlockForce);
BKIT_HANDLER(CalContactForce);
BKIT_HANDLER(CalNodeMovement);
BKIT_HANDLER(CalDynaBound);
BKIT_HANDLER(CalSpringBound);
BKIT_HANDLER(CalRayleighDamp);
BKIT_HANDLER(CalQuietBound);
BKIT_HANDLER(CalFreeFieldBound);
BKIT_HANDLER(CalElemForceByStiffMatrix);
BKIT_HANDLER(CalElemForceByFVM);
BKIT_HANDLER(CalElemForce);
BKIT_HANDLER(RenewNodalSS);
BKIT_HANDLER(SearchElemInCell);
BKIT_HANDLER(GetElemIdInCell);

// Exports.
BKIT_HANDLER(ExportGridByGroup);

}  // namespace kelmor
