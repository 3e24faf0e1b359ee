// The handlers of the `sabulo` object, one per script method, registered by sabulo_object.cpp
// in the object's method order. Each runs the kit's frame (run-control test, count, arguments
// in order with their texts) and makes one particle call of the kernel.
#pragma once

#include "bindings/kit/binding_kit.h"

namespace sabulo {

// The two refusal texts of a direction word.
inline constexpr const char kDirGroupText[] =
    "Invalid strDirection argument, you can select from x, y, z, xy, xz, yz, xyz;\r\n";
inline constexpr const char kDirText[] = "Invalid strDirection argument.\r\n";

// The six box numbers x0, x1, y0, y1, z0, z1 from `first` on, each with "invalid NAME argument\r\n".
inline bool Read_Box(const bkit::Call& call, int first, double x[2], double y[2], double z[2]) {
    return call.Read({bkit::Num(first, "x0", x[0]), bkit::Num(first + 1, "x1", x[1]),
                      bkit::Num(first + 2, "y0", y[0]), bkit::Num(first + 3, "y1", y[1]),
                      bkit::Num(first + 4, "z0", z[0]), bkit::Num(first + 5, "z1", z[1])});
}

// Files, blocks and creation.
BKIT_HANDLER(Import);
BKIT_HANDLER(CreateFromBlock);
BKIT_HANDLER(Export);
BKIT_HANDLER(GenElemFromParticle);
BKIT_HANDLER(CreateByCoord);
BKIT_HANDLER(CreateByCylinder);
BKIT_HANDLER(AdvCreateByCoord);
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
// Groups.
BKIT_HANDLER(SetGroupByCoord);
BKIT_HANDLER(SetGroupByLine);
BKIT_HANDLER(SetGroupByPlane);
BKIT_HANDLER(SetGroupByCylinder);
BKIT_HANDLER(SetGroupByTable);
BKIT_HANDLER(SetGroupByCircle);
BKIT_HANDLER(SetGroupByID);
BKIT_HANDLER(RandomizeGroup);
// Transforms.
BKIT_HANDLER(RotaByGroup);
BKIT_HANDLER(RotaByCoord);
BKIT_HANDLER(MoveByCoord);
BKIT_HANDLER(MoveByGroup);
BKIT_HANDLER(ZoomByCoord);
BKIT_HANDLER(ZoomByGroup);
BKIT_HANDLER(ExportGradationCurveByGroup);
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
BKIT_HANDLER(FixV);
BKIT_HANDLER(FixVByPlane);
BKIT_HANDLER(FixVByCylinder);
BKIT_HANDLER(FixRotaV);
BKIT_HANDLER(AdvFixV);
BKIT_HANDLER(AdvFixVByCoord);
BKIT_HANDLER(AdvFixVByPlane);
BKIT_HANDLER(AdvFixVByCylinder);
BKIT_HANDLER(FreeV);
BKIT_HANDLER(FreeVByPlane);
BKIT_HANDLER(FreeVByCylinder);
BKIT_HANDLER(FreeRotaV);
BKIT_HANDLER(ApplyFaceForce);
BKIT_HANDLER(ApplyQuietBoundByCoord);
BKIT_HANDLER(ApplyDynaCondSinByCoord);
BKIT_HANDLER(ApplyDynaCondLineByCoord);
BKIT_HANDLER(ApplyDynaCondFileByCoord);
BKIT_HANDLER(InheritInfoFromBlock);
// Values.
BKIT_HANDLER(GetParticleID);
BKIT_HANDLER(GetParticleValue);
BKIT_HANDLER(SetParticleValue);
BKIT_HANDLER(GetPPContactValue);
BKIT_HANDLER(SetPPContactValue);
BKIT_HANDLER(GetPFaceContactValue);
BKIT_HANDLER(SetPFaceContactValue);
BKIT_HANDLER(GetPBlockContactValue);
BKIT_HANDLER(SetPBlockContactValue);
// Solver phases.
BKIT_HANDLER(Solver);
BKIT_HANDLER(CellMapping);
BKIT_HANDLER(PostProcess);
BKIT_HANDLER(CalMovement);
BKIT_HANDLER(DetectContactAll);
BKIT_HANDLER(DetectPPContact);
BKIT_HANDLER(DetectPBContact);
BKIT_HANDLER(CalPPContact);
BKIT_HANDLER(DetectPFContact);
BKIT_HANDLER(CalPFContact);
BKIT_HANDLER(CalPBContact);
BKIT_HANDLER(CalRotaSpring);
BKIT_HANDLER(CalQuietBound);
BKIT_HANDLER(CalDynaBound);
// Queries.
BKIT_HANDLER(GetParStatiStress);
BKIT_HANDLER(SearchParInCell);
BKIT_HANDLER(GetParIdInCell);
// Explosive sources and dynamic materials.
BKIT_HANDLER(SetJWLSource);
BKIT_HANDLER(SetJWLGasLeakMat);
BKIT_HANDLER(BindJWLSource);
BKIT_HANDLER(SetLandauSource);
BKIT_HANDLER(SetLandauGasLeakMat);
BKIT_HANDLER(BindLandauSource);
BKIT_HANDLER(SetAirMat);
BKIT_HANDLER(BindAirMat);
BKIT_HANDLER(SetJCMat);
BKIT_HANDLER(BindJCMat);
BKIT_HANDLER(SetMGMat);
BKIT_HANDLER(BindMGMat);
BKIT_HANDLER(SetJH2Mat);
BKIT_HANDLER(BindJH2Mat);
BKIT_HANDLER(SetHJCMat);
BKIT_HANDLER(BindHJCMat);
BKIT_HANDLER(SetTCKUSMat);
BKIT_HANDLER(BindTCKUSMat);

}  // namespace sabulo
