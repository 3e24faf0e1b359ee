// The handlers of the `dyna` object.
#pragma once

#include "bindings/kit/binding_kit.h"

namespace dyna {
BKIT_HANDLER(Set);
BKIT_HANDLER(GetValue);
BKIT_HANDLER(Solve);
BKIT_HANDLER(DynaCycle);
BKIT_HANDLER(SuperCal);
BKIT_HANDLER(TimeStepCorrect);
BKIT_HANDLER(ScaleTimeStep);
BKIT_HANDLER(BeforeCal);
BKIT_HANDLER(Solver);
BKIT_HANDLER(Clear);
BKIT_HANDLER(SolveFos);
BKIT_HANDLER(SolveFosByCriDisp);
BKIT_HANDLER(Save);
BKIT_HANDLER(Restore);

// User-law library.
BKIT_HANDLER(LoadUDF);
BKIT_HANDLER(FreeUDF);
BKIT_HANDLER(SetUDFValue);
BKIT_HANDLER(RunUDFCmd);
BKIT_HANDLER(RunUDFCmdAdv);

// Tables, local coordinate systems and random values.
BKIT_HANDLER(CreateTable);
BKIT_HANDLER(CreateLocalCoordSys);
BKIT_HANDLER(GenRandomValue);
BKIT_HANDLER(GenRandomLines);
BKIT_HANDLER(GenRandomJoints2D);

// Monitors and their output.
BKIT_HANDLER(Monitor);
BKIT_HANDLER(MonitorBySel);
BKIT_HANDLER(RegionMonitor);
BKIT_HANDLER(OutputMonitorData);
BKIT_HANDLER(OutputModelResult);

// Post-processing over saved states.
BKIT_HANDLER(ExportSystemEnergy);
BKIT_HANDLER(ExportMoitorFilePost);
BKIT_HANDLER(ExportSortedDataByCoord);
BKIT_HANDLER(ExportSortedDataByGroup);
BKIT_HANDLER(BuildMsrFromSavedStates);
// Exchange with the document.
BKIT_HANDLER(GetMesh);
BKIT_HANDLER(PutMesh);
BKIT_HANDLER(PutGroup);
BKIT_HANDLER(PutStep);
BKIT_HANDLER(Plot);
BKIT_HANDLER(ResetGroupName);
BKIT_HANDLER(Print);
BKIT_HANDLER(DrawMonitorPos);
}  // namespace dyna
