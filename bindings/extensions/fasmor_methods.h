// Handlers of the fasmor plug-in's objects, one per script method, in the namespace of their
// object; registered in fasmor_object.cpp.
#pragma once

#include "bindings/kit/binding_kit.h"

namespace poresp {
// Declares the script handlers for two objects, poresp and heatcd, so that the code registering
// them can refer to functions defined elsewhere. BKIT_HANDLER gives them all one common signature,
// which lets them be listed in a method table. A definition must use the same macro inside the
// same namespace, or the declared function stays undefined when linking.
BKIT_HANDLER(SetPropByCoord);
BKIT_HANDLER(SetPropByGroup);
BKIT_HANDLER(SetPropByCoordAndGroup);
BKIT_HANDLER(SetSinglePropByCoord);
BKIT_HANDLER(SetSinglePropByGroup);
BKIT_HANDLER(SetSinglePropByCoordAndGroup);
BKIT_HANDLER(SetLangmuirPropByCoord);
BKIT_HANDLER(SetLangmuirPropByGroup);
BKIT_HANDLER(ApplyConditionBySphere);
BKIT_HANDLER(ApplyConditionByCoord);
BKIT_HANDLER(ApplyConditionByCoordAndGroup);
BKIT_HANDLER(ApplyConditionBySel);
BKIT_HANDLER(ApplyBoundCondition);
BKIT_HANDLER(ApplyDynaConditionByCoord);
BKIT_HANDLER(ApplyDynaBoundCondition);
BKIT_HANDLER(ApplyDynaConditionByCylinder);
BKIT_HANDLER(ApplyDynaConditionBySphere);
BKIT_HANDLER(ApplyConditionByPlane);
BKIT_HANDLER(ApplyConditionByCylinder);
BKIT_HANDLER(InitConditionBySphere);
BKIT_HANDLER(InitConditionByCoord);
BKIT_HANDLER(InitConditionByCoordAndGroup);
BKIT_HANDLER(InitConditionByPlane);
BKIT_HANDLER(InitConditionByCylinder);
BKIT_HANDLER(InitConditionBySel);
BKIT_HANDLER(SetNodeValue);
BKIT_HANDLER(GetNodeValue);
BKIT_HANDLER(Solver);
BKIT_HANDLER(CalNodeSatAndPresLiquid);
BKIT_HANDLER(CalNodeSatAndPresLiquidBiot);
BKIT_HANDLER(CalNodePressGas);
BKIT_HANDLER(CalElemFlowDarcy);
BKIT_HANDLER(CalContactFlowTransfer);
BKIT_HANDLER(AddBoundPresToSolid);
BKIT_HANDLER(CalAbsorbanceAndErosion);
BKIT_HANDLER(CalDynaBound);
}  // namespace poresp

namespace heatcd {
// Several names repeat those in poresp, among them SetPropByCoord, SetNodeValue and Solver. Only
// the namespace separates them, so a table entry must take its handler from the right one; a
// mix-up would compile because the signatures agree.
BKIT_HANDLER(ApplyConditionByCoord);
BKIT_HANDLER(ApplyConditionByCylinder);
BKIT_HANDLER(ApplyConditionByPlane);
BKIT_HANDLER(SetNodeValue);
BKIT_HANDLER(GetNodeValue);
BKIT_HANDLER(SetPropByCoord);
BKIT_HANDLER(SetPropByGroup);
BKIT_HANDLER(InitConditionByCoord);
BKIT_HANDLER(InitConditionByCylinder);
BKIT_HANDLER(InitConditionByPlane);
BKIT_HANDLER(Solver);
BKIT_HANDLER(CalNodeTemperature);
BKIT_HANDLER(CalElemHeatTransfer);
BKIT_HANDLER(CalContactHeatTransfer);
}  // namespace heatcd
