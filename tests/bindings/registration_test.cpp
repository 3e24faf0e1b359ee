// The published objects: method names in registration order, the banners, the kernel bound once.
#include <string>
#include <utility>

#include "binding_engine.h"

namespace {

// The keys are joined and compared as one text, so a method that is missing, added, renamed or
// moved fails the test. Names count exactly as spelled, since scripts look them up by that text.
// The checks are EXPECTs, so a mismatch in one object does not hide those in the others.
TEST(Registration, MethodsArePublishedInRegistrationOrder) {
    BindingEngine& engine = BindingEngine::Get();
    EXPECT_EQ(
        engine.ValueOf("Object.keys(dyna).join()"),
        "ImportGrid,LoadUDF,FreeUDF,SetUDFValue,RunUDFCmd,RunUDFCmdAdv,TimeStepCorrect,Solve,DynaCycle,"
        "SuperCal,SolveFos,SolveFosByCriDisp,Set,GetValue,CreateTable,CreateLocalCoordSys,Clear,GetMesh,"
        "PutMesh,PutGroup,Save,Restore,Monitor,MonitorBySel,RegionMonitor,ExportSystemEnergy,Plot,Print,"
        "ExportMoitorFilePost,ExportSortedDataByCoord,ExportSortedDataByGroup,GenRandomValue,"
        "GenRandomLines,GenRandomJoints2D,BeforeCal,Solver,OutputMonitorData,OutputModelResult,"
        "DrawMonitorPos,ResetGroupName,PutStep,ScaleTimeStep,BuildMsrFromSavedStates");
    // Adjacent string literals are glued together with nothing between them, so each piece but the
    // last needs its trailing comma. Without the one after ZoomGrid, for instance, the expected
    // text would contain ZoomGridSetGroupByCoord and no longer match. New names go in at the place
    // of their registration, not at the end: the list is neither sorted nor grouped strictly by
    // prefix.
    EXPECT_EQ(engine.ValueOf("Object.keys(kelmor).join()"),
              "ImportGrid,ExportGrid,GenBrick2D,GenBrick3D,GenCircle,GenCylinder,RotateGrid,MoveGrid,"
              "ShrinkGrid,ZoomGrid,SetGroupByCoord,SetGroupByCylinder,SetGroupByID,SetGroupByLength,"
              "SetGroupByGroup,SetGroupByPlane,SetGroupByPlaneAndGroup,SetGroupByTable,SetGroupBySel,"
              "SetGroupByLine,SetGroupByCircle,SetRigidElemByCoord,SetRigidElemByGroup,UnsetRigidElemByCoord,"
              "UnsetRigidElemByGroup,RandomizeGroupByBall,RandomizeGroupByElem,RandomizeGroupByNode,"
              "RandomizeGridByCoord,RandomizeGridByGroup,CrtBoundIFaceByCoord,CrtBoundIFaceByGroup,"
              "CrtBoundIFaceByPlaneAndGroup,CrtIFaceByCoord,CrtIFaceByCylinder,CrtIFaceByDirection,"
              "CrtIFaceByGroup,CrtIFaceByGroupRange,CrtIFaceByLine,CrtIFaceByPlaneAndGroup,CrtIFace,"
              "CrtIFaceBySel,CrtBoundIFaceBySel,SetIFracEnergyByGroupInterface,SetIFracEnergyByCoord,"
              "SetIFracEnergyByLine,SetIHydroSupportMat,SetIMat,SetBoundIMat,SetIMatBySel,SetIMatByCoord,"
              "SetIMatByCoordAndDirection,SetIMatByCoordAndPlane,SetIMatByCylinder,SetIMatByDirection,"
              "SetIMatByGroupAndPlane,SetIMatByGroupInterface,SetIMatByLine,SetIMatByLineFit1,"
              "SetIMatByLineFit2,SetIMatByPlane,SetIMatReductionByCoord,SetIMatReductionByGroupInterface,"
              "SetISsdmMatByCoord,SetISsdmMatByGroupInterface,SetIModel,SetIModelByCoord,SetIModelByGroup,"
              "SetIModelByGroupInterface,SetIModelByLine,SetIStiffByElem,SetIStrengthByElem,"
              "AdvRandomizeIMatByCoord,AdvRandomizeIMatByGroupInterface,BindIHydroSupportMatByGroupInterface,"
              "BindIHydroSupportMatByLine,RandomizeIMat,RandomizeIMatByCoord,SetPreIFaceByGroup,"
              "SetPreIFaceByLine,SetPreIFaceByFriction,SetPreIFaceByCoord,SetPreIFaceByPlane,"
              "SetPreIFaceByDirection,SetPreIFaceByCylinder,SetAirMat,SetCreepMat,SetJCMat,SetJWLSource,"
              "SetJWLGasLeakMat,SetKGMat,SetLandauSource,SetLandauGasLeakMat,SetMatByCoord,"
              "SetMatByCoordAndGroup,SetMatByStratum,SetMatByPorePAndGroup,SetMatByCylinder,SetMatByGroup,"
              "SetMat,SetMatByGroupRange,SetMGMat,SetModel,SetModelByCoord,SetModelByCylinder,"
              "SetModelByPlaneAndGroup,SetModelByTable,SetModelByGroupAndCoord,SetTransIsoMat,SetUbiJointMat,"
              "SetJH2Mat,SetHJCMat,SetTCKUSMat,SetMRMat,SetSatRockMat,BindCreepMat,BindJCMat,BindJWLSource,"
              "BindLandauSource,BindMGMat,BindTransIsoMat,BindUbiJointMat,BindAirMat,BindJH2Mat,BindHJCMat,"
              "BindTCKUSMat,BindMRMat,BindSatRockMat,SetSJRockMat,RandomizeMatByCoord,RandomizeMatByGroup,"
              "AdvRandomizeMatByCoord,AdvRandomizeMatByGroup,FreeV,FreeVByCoord,FreeVByCylinder,FreeVByPlane,"
              "FixBoundVByCoord,FixVAuto,FixVByCoord,FixV,FixVBySel,FixVByCylinder,FixVByGroupInterface,"
              "FixVByPlane,ApplyConditionBySel,ApplyConditionBySphere,ApplyConditionByCoord,"
              "ApplyConditionByGroupAndCoord,ApplyConditionByCylinder,ApplyConditionByPlane,ApplyGravity,"
              "ApplyReactForceByCoord,InitConditionByCoord,InitConditionByGroup,InitConditionBySel,"
              "SetSpringBoundByCoord,SetSpringBoundByPlane,SetSpringBoundBySel,SetSpringBoundState,"
              "UpdateIFaceMesh,InitialBlockState,CalElemStiffMatrix,ClearStress,ApplyRotateCondition,"
              "ClearStressByGroup,ClearStressByCylinder,SetSimpleHyFracPram,SetFluidLevel,"
              "ApplyDynaSinVarByCoord,ApplyDynaLineVarByCoord,ApplyDynaVarFromFileByCoord,"
              "ApplyDynaSinVarByCylinder,ApplyDynaLineVarByCylinder,ApplyDynaVarFromFileByCylinder,"
              "ApplyDynaSinVarByGCD,ApplyDynaLineVarByGCD,ApplyDynaVarFromFileByGCD,ApplyDynaSinVarBySel,"
              "ApplyDynaLineVarBySel,ApplyDynaVarFromFileBySel,SetQuietBoundByCoord,SetQuietBoundByCylinder,"
              "SetQuietBoundByPlane,SetQuietBoundBySel,SetFreeFieldBound,SetFreeFieldBound3DColumn,"
              "SetLocalDamp,SetLocalDampByCoord,SetLocalDampByGroup,SetRayleighDamp,SetRayleighDampByCoord,"
              "SetRayleighDampByGroup,ExportGridByGroup,ExportIntInfo,ExportElemDataByGroup,"
              "ExportElemDataByCoord,ExportGradationCurveByGroup,ExportGradationCurveByCoord,"
              "ExportIntDataByGroupInS,ExportIntDataByPlane,ExportIntDataByTable,ExportResultDataByLine,"
              "ExportVolumeInfoExceedMagDisp,GetElemID,GetNodeID,GetSpringID,GetFaceID,GetElemValue,"
              "GetElemFaceValue,GetNodeValue,GetSpringValue,SetElemValue,SetNodeValue,SetSpringValue,Solver,"
              "CalBlockForce,CalContactForce,CalNodeMovement,CalDynaBound,CalSpringBound,CalRayleighDamp,"
              "CalQuietBound,CalFreeFieldBound,CalElemForceByStiffMatrix,CalElemForceByFVM,CalElemForce,"
              "RenewNodalSS,SearchElemInCell,ApplyShockWaveByCoord,GetElemIdInCell");
    // Many names are shared with kelmor, but the order is this object's own. Here the Bind method
    // of a material follows its Set method directly, as in SetAirMat,BindAirMat, while kelmor
    // lists a run of Set methods and then the Bind ones. A stretch of one list therefore can't be
    // copied into the other.
    EXPECT_EQ(
        engine.ValueOf("Object.keys(sabulo).join()"),
        "Import,CreateFromBlock,CreateByCoord,CreateByCylinder,AdvCreateByCoord,RegularCreateByCoord,"
        "RegularCreateByCylinder,CrossCreateByCoord,CrossCreateByCylinder,SingleCreate,LineCreate,"
        "CircleCreate,SetModel,SetModelByCoord,SetMatByCoord,SetMat,RandomizeMat,SetICMat,"
        "SetICMatByCoord,SetICMatByLine,SetICMatByPlane,SetICMatByTable,SetGroupByCoord,SetGroupByLine,"
        "SetGroupByPlane,SetGroupByCylinder,SetGroupByTable,SetGroupByCircle,SetGroupByID,"
        "RandomizeGroup,InitCondByGroup,InitState,FixV,FixVByGroup,FixVByCoord,FixVByPlane,"
        "FixVByCylinder,FixRotaV,AdvFixV,AdvFixVByCoord,AdvFixVByPlane,AdvFixVByCylinder,FreeV,"
        "FreeVByGroup,FreeVByCoord,FreeVByPlane,FreeVByCylinder,FreeRotaV,ApplyGravity,ApplyForce,"
        "ApplyFaceForce,ApplyMoment,ApplyDynaCondSinByCoord,ApplyDynaCondLineByCoord,"
        "ApplyDynaCondFileByCoord,ApplyQuietBoundByCoord,GenElemFromParticle,Export,RotaByGroup,"
        "RotaByCoord,MoveByCoord,MoveByGroup,ZoomByCoord,ZoomByGroup,ExportGradationCurveByGroup,"
        "InheritInfoFromBlock,GetParticleID,GetParticleValue,SetParticleValue,GetPPContactValue,"
        "SetPPContactValue,GetPFaceContactValue,SetPFaceContactValue,GetPBlockContactValue,"
        "SetPBlockContactValue,"
        "Solver,CellMapping,PostProcess,CalMovement,DetectContactAll,DetectPPContact,DetectPBContact,"
        "DetectPFContact,"
        "CalPPContact,CalPBContact,CalPFContact,"
        "CalRotaSpring,CalQuietBound,CalDynaBound,GetParStatiStress,SearchParInCell,"
        "GetParIdInCell,SetJWLSource,SetJWLGasLeakMat,BindJWLSource,SetLandauSource,SetLandauGasLeakMat,"
        "BindLandauSource,SetAirMat,BindAirMat,SetJCMat,BindJCMat,SetMGMat,BindMGMat,SetJH2Mat,"
        "BindJH2Mat,SetHJCMat,BindHJCMat,SetTCKUSMat,BindTCKUSMat");
    // Names such as GenBrick3D and Import exist on other objects as well. Each object is asked for
    // its own keys, so a method registered on the wrong one fails in both lists.
    EXPECT_EQ(engine.ValueOf("Object.keys(mesh).join()"),
              "GetValue,SetValue,Clear,GenMesh,GenMeshByGmsh,GenParRandomByCoord,GenParRegularByCoord,"
              "GenParSingle,GenParLine,GenParCircle,GenBar,GenBrick2D,GenBrick3D,GenQuad,GenTri,"
              "GenParaMesh2D,GenHex,GenCircle,GenCylinder,GenSurfMesh,Export,Import,Extrude,AdvExtrude,"
              "RotaExtrude,ProjExtrude,Extract,Refine,Move,RotaMove,Copy,RotaCopy,Mirror,Merge,Split,"
              "Delete,Zoom,ZoomAndTorsion,SetGroup,SetGroupByImage,SetGroupByImage2,SetGroupByStratum,"
              "SetTag,GetMesh");
    // The whole geo list is checked with the geo object's own tests; Import stands in its place.
    EXPECT_NE(engine.ValueOf("Object.keys(geo).join()").find(",GenSurfAuto,Import,Clear,"),
              std::string::npos);
    // An object apart from mesh, with names in lower case throughout. Property names are
    // case-sensitive, so they must stay that way for scripts to find them.
    EXPECT_EQ(engine.ValueOf("Object.keys(meshing).join()"), "addpar,addmesh,addbar");
    EXPECT_EQ(
        engine.ValueOf("Object.keys(pfly).join()"),
        "SetShapePara,SetFlyPara,CrtPeneTarget,CrtGlueTarget,GenFragments,FragShapeCorrect,CalChargeRatio,"
        "CalShellMass,ExportPeneTargetInfo,ExportGroundTargetInfo,ExportGroundStatiInfo");
}

// Banners are checked in text kept from loading, not by loading again. The test therefore does not
// depend on what other tests have printed since.
TEST(Registration, EachBindingPrintsOneBannerLine) {
    const std::string out = BindingEngine::Get().m_loadOutput;
    // The \r\n belongs to the text looked for, so a banner with a different line ending counts as
    // absent. The order in which the three appear is not checked, only that each is there once.
    for (const char* banner : {"********  Common lib loaded successfully.  ********\r\n",
                               "********  Stoneva basic module loaded successfully.  ********\r\n",
                               "********  Sabulo basic module loaded successfully.  ********\r\n"}) {
        const auto first = out.find(banner);
        // This has to be an ASSERT. With a missing banner, first would be npos, and npos + 1 wraps
        // round to 0: the search below would start at the beginning, find nothing again and pass.
        // Stopping here also leaves the banners after it unchecked.
        ASSERT_NE(first, std::string::npos) << banner;
        // The second search starts one character after the first hit, because starting at the hit
        // itself would find the same banner again. Finding nothing from there on proves that it
        // was printed exactly once.
        EXPECT_EQ(out.find(banner, first + 1), std::string::npos) << banner;
    }
}

}  // namespace

namespace {

// Covers the objects scripts use for results, documents, views, selection and drawing. Besides the
// method lists it checks plain global names that carry no methods, and one property that
// Object.keys does not show.
TEST(Registration, RuntimeObjectsArePublishedInRegistrationOrder) {
    BindingEngine& engine = BindingEngine::Get();
    // Each pair is an object's name and its joined keys. SetColor and setcolor on draw are two
    // separate keys, differing only in case. Words such as import and new are reserved in
    // JavaScript but allowed as property names. AutoZoom is missing from draw's list although draw
    // owns it, because its accessor is not enumerable; making it enumerable would break this list.
    const std::pair<const char*, const char*> objects[] = {
        {"result", "import,dump,clear,GetStepNum,ShowStep"},
        {"doc", "ReadPar,ImpGmsh3D,CalcDone,ClearResult"},
        {"view",
         "SetActive,SetBkColor,Pan,Zoom,ZoomAll,Rotate,RotateR,Cut,Section,SaveJpeg,SaveTiff,BeginRec,"
         "RecFrame,EndRec"},
        {"vwctrl", "Update"},
        {"sel", "ref,dump,restore,box,cyl,sphere,pick,set,ren,chn,name,size,resize,new,add,sub,inter,group"},
        {"draw", "Set,Get,clear,SetColor,setcolor,point,line3d,polygon,commit"},
    };
    // The name is turned into a std::string first because two C strings cannot be joined with +.
    // Streaming the name tells which object failed, as the expected texts alone don't say.
    for (const auto& [name, methods] : objects)
        EXPECT_EQ(engine.ValueOf("Object.keys(" + std::string(name) + ").join()"), methods) << name;
    // A count of 0 also proves that the global exists, since an undeclared name would raise an
    // error instead. Several of these, such as add and point, are method names of sel or draw too;
    // the globals are looked up on their own and have no enumerable keys.
    for (const char* token :
         {"node", "elem", "face", "intface", "edge", "add", "sub", "inter", "point", "line3d", "polygon"})
        EXPECT_EQ(engine.ValueOf("Object.keys(" + std::string(token) + ").length"), "0") << token;
    // The AutoZoom accessor is on draw alone, not on the common prototype.
    EXPECT_EQ(engine.ValueOf("[typeof Object.getOwnPropertyDescriptor(draw, 'AutoZoom').get, "
                             "'AutoZoom' in Object.prototype].join()"),
              "function,false");
}

}  // namespace
