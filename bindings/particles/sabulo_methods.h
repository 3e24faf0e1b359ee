// The handlers of the `sabulo` object, one per script method, registered by sabulo_object.cpp
// in the object's method order. Each runs the kit's frame (run-control test, count, arguments
// in order with their texts) and makes one particle call of the kernel.
#pragma once

#include "bindings/kit/binding_kit.h"

namespace sabulo {

// Files, blocks and creation.
BKIT_HANDLER(Import);
BKIT_HANDLER(CreateFromBlock);
BKIT_HANDLER(Export);
BKIT_HANDLER(CreateByCoord);
BKIT_HANDLER(RegularCreateByCoord);
BKIT_HANDLER(RegularCreateByCylinder);
BKIT_HANDLER(CrossCreateByCoord);
BKIT_HANDLER(CrossCreateByCylinder);
BKIT_HANDLER(SingleCreate);
BKIT_HANDLER(LineCreate);
BKIT_HANDLER(CircleCreate);
// Models and materials.
BKIT_HANDLER(SetModel);
BKIT_HANDLER(SetModelByCoord);
BKIT_HANDLER(SetMatByCoord);
BKIT_HANDLER(SetMat);
BKIT_HANDLER(RandomizeMat);
BKIT_HANDLER(SetICMat);
BKIT_HANDLER(SetICMatByCoord);
BKIT_HANDLER(SetICMatByLine);
BKIT_HANDLER(SetICMatByPlane);
BKIT_HANDLER(SetICMatByTable);
// Initial state and loads.
BKIT_HANDLER(InitCondByGroup);
BKIT_HANDLER(InitState);
BKIT_HANDLER(ApplyGravity);
BKIT_HANDLER(ApplyForce);
BKIT_HANDLER(ApplyMoment);
// Velocity fixing and freeing.
BKIT_HANDLER(FixVByGroup);
BKIT_HANDLER(FixVByCoord);
BKIT_HANDLER(FreeVByGroup);
BKIT_HANDLER(FreeVByCoord);
// Values.
BKIT_HANDLER(GetParticleID);
BKIT_HANDLER(GetParticleValue);
BKIT_HANDLER(SetParticleValue);
BKIT_HANDLER(GetPPContactValue);
// Solver phases.
BKIT_HANDLER(Solver);
BKIT_HANDLER(CellMapping);
BKIT_HANDLER(PostProcess);
BKIT_HANDLER(CalMovement);
BKIT_HANDLER(DetectContactAll);
BKIT_HANDLER(DetectPPContact);
BKIT_HANDLER(CalPPContact);
BKIT_HANDLER(CalRotaSpring);
// Queries.
BKIT_HANDLER(GetParStatiStress);
BKIT_HANDLER(SearchParInCell);
BKIT_HANDLER(GetParIdInCell);

}  // namespace sabulo
