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
}  // namespace dyna
