// The handlers of the `kelmor` object, by theme.
#pragma once

#include "bindings/kit/binding_kit.h"

namespace kelmor {

// Grid commands.
BKIT_HANDLER(GenBrick2D);
BKIT_HANDLER(GenBrick3D);
BKIT_HANDLER(GenCircle);
BKIT_HANDLER(GenCylinder);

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

}  // namespace kelmor
