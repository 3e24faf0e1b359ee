// The published objects: method names in registration order, the banners, the kernel bound once.
#include <string>

#include "binding_engine.h"

namespace {

TEST(Registration, MethodsArePublishedInRegistrationOrder) {
    BindingEngine& engine = BindingEngine::Get();
    EXPECT_EQ(
        engine.ValueOf("Object.keys(dyna).join()"),
        "ImportGrid,LoadUDF,FreeUDF,SetUDFValue,RunUDFCmd,RunUDFCmdAdv,TimeStepCorrect,Solve,DynaCycle,"
        "SuperCal,SolveFos,SolveFosByCriDisp,Set,GetValue,CreateTable,CreateLocalCoordSys,Clear,Save,Restore,"
        "Monitor,MonitorBySel,RegionMonitor,GenRandomValue,BeforeCal,Solver,OutputMonitorData,"
        "OutputModelResult,ScaleTimeStep");
    EXPECT_EQ(
        engine.ValueOf("Object.keys(kelmor).join()"),
        "ImportGrid,GenBrick2D,GenBrick3D,GenCircle,GenCylinder,"
        "SetGroupByCoord,SetGroupByCylinder,SetGroupByID,SetGroupByLength,SetGroupByGroup,SetGroupByPlane,"
        "SetGroupByPlaneAndGroup,SetGroupByTable,SetGroupBySel,SetGroupByLine,SetGroupByCircle,"
        "SetRigidElemByCoord,SetRigidElemByGroup,UnsetRigidElemByCoord,UnsetRigidElemByGroup,"
        "RandomizeGroupByElem,RandomizeGroupByNode,CrtBoundIFaceByCoord,CrtBoundIFaceByGroup,"
        "CrtBoundIFaceByPlaneAndGroup,CrtIFaceByCoord,CrtIFaceByCylinder,CrtIFaceByDirection,CrtIFaceByGroup,"
        "CrtIFaceByGroupRange,CrtIFaceByLine,CrtIFaceByPlaneAndGroup,CrtIFace,CrtIFaceBySel,"
        "CrtBoundIFaceBySel,SetIMat,SetBoundIMat,SetIMatBySel,SetIMatByCoord,SetIMatByCoordAndDirection,"
        "SetIMatByCoordAndPlane,SetIMatByCylinder,SetIMatByDirection,SetIMatByGroupAndPlane,"
        "SetIMatByGroupInterface,SetIMatByLine,SetIMatByLineFit1,SetIMatByLineFit2,SetIMatByPlane,SetIModel,"
        "SetIModelByCoord,SetIModelByGroup,SetIModelByGroupInterface,SetIModelByLine,"
        "SetKGMat,SetMatByCoord,SetMatByCoordAndGroup,SetMatByStratum,SetMatByPorePAndGroup,SetMatByCylinder,"
        "SetMatByGroup,SetMat,SetMatByGroupRange,SetModel,SetModelByCoord,SetModelByCylinder,"
        "SetModelByPlaneAndGroup,SetModelByTable,SetModelByGroupAndCoord,RandomizeMatByCoord,"
        "RandomizeMatByGroup,AdvRandomizeMatByCoord,AdvRandomizeMatByGroup,"
        "FreeV,FreeVByCoord,FreeVByCylinder,FreeVByPlane,FixBoundVByCoord,FixVAuto,FixVByCoord,FixV,"
        "FixVBySel,FixVByCylinder,FixVByGroupInterface,FixVByPlane,ApplyConditionBySel,"
        "ApplyConditionBySphere,ApplyConditionByCoord,ApplyConditionByGroupAndCoord,ApplyConditionByCylinder,"
        "ApplyConditionByPlane,ApplyGravity,ApplyReactForceByCoord,InitConditionByCoord,InitConditionByGroup,"
        "InitConditionBySel,SetSpringBoundByCoord,SetSpringBoundByPlane,SetSpringBoundBySel,"
        "SetSpringBoundState,UpdateIFaceMesh,InitialBlockState,CalElemStiffMatrix,ClearStress,"
        "ApplyRotateCondition,ClearStressByGroup,ClearStressByCylinder,SetSimpleHyFracPram,SetFluidLevel,"
        "ApplyDynaSinVarByCoord,ApplyDynaLineVarByCoord,ApplyDynaVarFromFileByCoord,"
        "ApplyDynaSinVarByCylinder,ApplyDynaLineVarByCylinder,ApplyDynaVarFromFileByCylinder,"
        "ApplyDynaSinVarByGCD,ApplyDynaLineVarByGCD,ApplyDynaVarFromFileByGCD,ApplyDynaSinVarBySel,"
        "ApplyDynaLineVarBySel,ApplyDynaVarFromFileBySel,SetQuietBoundByCoord,SetQuietBoundByCylinder,"
        "SetQuietBoundByPlane,SetQuietBoundBySel,SetFreeFieldBound,SetFreeFieldBound3DColumn,SetLocalDamp,"
        "SetLocalDampByCoord,SetLocalDampByGroup,SetRayleighDamp,SetRayleighDampByCoord,"
        "SetRayleighDampByGroup,GetElemID,GetNodeID,GetSpringID,GetFaceID,GetElemValue,GetElemFaceValue,"
        "GetNodeValue,GetSpringValue,SetElemValue,SetNodeValue,SetSpringValue,ApplyShockWaveByCoord");
    EXPECT_EQ(
        engine.ValueOf("Object.keys(sabulo).join()"),
        "Import,CreateFromBlock,CreateByCoord,RegularCreateByCoord,RegularCreateByCylinder,"
        "CrossCreateByCoord,"
        "CrossCreateByCylinder,SingleCreate,LineCreate,CircleCreate,SetModel,SetModelByCoord,SetMatByCoord,"
        "SetMat,RandomizeMat,SetICMat,SetICMatByCoord,SetICMatByLine,SetICMatByPlane,SetICMatByTable,"
        "InitCondByGroup,InitState,FixVByGroup,FixVByCoord,FreeVByGroup,FreeVByCoord,ApplyGravity,"
        "ApplyForce,ApplyMoment,Export,GetParticleID,GetParticleValue,SetParticleValue,GetPPContactValue,"
        "Solver,"
        "CellMapping,PostProcess,CalMovement,DetectContactAll,DetectPPContact,CalPPContact,CalRotaSpring,"
        "GetParStatiStress,SearchParInCell,GetParIdInCell");
}

TEST(Registration, EachBindingPrintsOneBannerLine) {
    const std::string out = BindingEngine::Get().m_loadOutput;
    for (const char* banner : {"********  Common lib loaded successfully.  ********\r\n",
                               "********  Stoneva basic module loaded successfully.  ********\r\n",
                               "********  Sabulo basic module loaded successfully.  ********\r\n"}) {
        const auto first = out.find(banner);
        ASSERT_NE(first, std::string::npos) << banner;
        EXPECT_EQ(out.find(banner, first + 1), std::string::npos) << banner;
    }
}

}  // namespace
