// Single phases of the particle step.
#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_conditions.h"
#include "kernel/particles/particle_dyna_conditions.h"
#include "kernel/particles/particle_step.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/rigidfaces/pf_contacts.h"

using namespace bkit;

namespace sabulo {

namespace {

// A phase without arguments; `run` gives the number result, or none for undefined.
template <class Run>
JsValueRef Phase(JsValueRef* argv, unsigned short argc, const char* usage, Run run, bool numberResult) {
    // The handlers of this file all run through here, so the argument check and the treatment of
    // the result are the same for each phase.
    Call call(argv, argc);
    // The checks run left to right and stop at the first that fails, so a call with an argument,
    // such as Solver(1), returns before the kernel phase has started.
    if (!call.Enter() || !call.Count({0}, usage)) return nullptr;
    // The phase runs exactly once, whether or not its result is wanted. Integer results are
    // widened to double so that one variable serves each kind of phase.
    const double value = run();
    // Without numberResult the value is dropped: what the kernel returned does not reach the
    // script.
    return numberResult ? Number(value, "invalid value argument when converting.\r\n") : nullptr;
}

}  // namespace

// Together with CalMovement this is the phase that gives its number back to the script; the others
// pass false and yield undefined.
BKIT_HANDLER(Solver) {
    return Phase(
        argv, argc, "Usage: sabulo.Solver();\r\n", [] { return API_ParticleSolver(); }, true);
}
BKIT_HANDLER(CellMapping) {
    return Phase(
        argv, argc, "Usage: sabulo.CellMapping();\r\n", [] { return double(API_DEM_CellMapping()); }, false);
}
BKIT_HANDLER(PostProcess) {
    return Phase(
        argv, argc, "Usage: sabulo.PostProcess();\r\n", [] { return double(API_DEM_PostProcess()); }, false);
}
BKIT_HANDLER(CalMovement) {
    return Phase(
        argv, argc, "Usage: sabulo.CalMovement();\r\n", [] { return API_DEM_Cal_Movement(); }, true);
}
// This makes one kernel call of its own; it does not chain the PP, PB and PF handlers below.
BKIT_HANDLER(DetectContactAll) {
    return Phase(
        argv, argc, "Usage: sabulo.DetectContactAll();\r\n", [] { return double(API_DEM_Find_ContactAll()); },
        false);
}
BKIT_HANDLER(DetectPPContact) {
    return Phase(
        argv, argc, "Usage: sabulo.DetectPPContact();\r\n", [] { return double(API_DEM_Find_PP_Contact()); },
        false);
}
BKIT_HANDLER(DetectPBContact) {
    return Phase(
        argv, argc, "Usage: sabulo.DetectPBContact();\r\n", [] { return double(API_DEM_Find_PB_Contact()); },
        false);
}
BKIT_HANDLER(CalPBContact) {
    return Phase(
        argv, argc, "Usage: sabulo.CalPBContact();\r\n", [] { return double(API_DEM_Cal_PB_Contact()); },
        false);
}
BKIT_HANDLER(DetectPFContact) {
    return Phase(
        argv, argc, "Usage: sabulo.DetectPFContact();\r\n", [] { return double(API_DEM_Find_PF_Contact()); },
        false);
}
BKIT_HANDLER(CalPFContact) {
    return Phase(
        argv, argc, "Usage: sabulo.CalPFContact();\r\n", [] { return double(API_DEM_Cal_PF_Contact()); },
        false);
}
BKIT_HANDLER(CalPPContact) {
    return Phase(
        argv, argc, "Usage: sabulo.CalPPContact();\r\n", [] { return double(API_DEM_Cal_PP_Contact()); },
        false);
}
// As with the other phases that pass false, a script cannot tell from the return value what the
// kernel reported.
BKIT_HANDLER(CalRotaSpring) {
    return Phase(
        argv, argc, "Usage: sabulo.CalRotaSpring();\r\n",
        [] { return double(API_DEM_Cal_Rotation_Spring()); }, false);
}
BKIT_HANDLER(CalDynaBound) {
    return Phase(
        argv, argc, "Usage: sabulo.CalDynaBound();\r\n", [] { return double(API_DEM_Cal_DynaBound()); },
        false);
}
BKIT_HANDLER(CalQuietBound) {
    return Phase(
        argv, argc, "Usage: sabulo.CalQuietBound();\r\n", [] { return double(API_DEM_Cal_Quiet_Bound()); },
        false);
}

}  // namespace sabulo
