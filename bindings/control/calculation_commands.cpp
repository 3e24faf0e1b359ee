// The calculation commands of `dyna`: settings by keyword, the solve drivers, single steps of
// the cycle, the time step and clearing the kernel.
#include <dlfcn.h>

#include <cmath>
#include <string>
#include <string_view>

#include "bindings/control/dyna_methods.h"
#include "bindings/kit/binding_kit.h"
#include "bindings/kit/physical_values.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/divergence.h"
#include "kernel/core/settings.h"
#include "kernel/core/state_dump.h"
#include "kernel/solver/factor_of_safety.h"
#include "kernel/solver/solve_drivers.h"
#include "kernel/solver/state_files.h"
#include "kernel/solver/time_step.h"
#include "platform/numbers.h"
#include "runtime/document/korvan_doc.h"

using namespace bkit;

namespace dyna {

namespace {

// The kernel's `step` shares its name with the C library's legacy `step`, which the process's
// global scope finds first; take the kernel's own from the kernel library.
using StepFn = int (*)(int);
// Turns script calls on `dyna` into kernel calls: a handler enters the call, checks the argument
// count, reads its arguments into locals and only then runs the kernel command, so a refused
// argument leaves that command unrun. Solve, DynaCycle, SuperCal and GetValue enter through
// EnterKeepingStep, the other handlers through Enter. After those three drivers a return of -1 is
// raised first, and Diverged then turns a run the kernel stopped into an error. Save and Restore
// take their error text from the kernel through Fail_State_File. KernelStep supplies the entry
// point for Solve with a step count.
StepFn KernelStep() {
    // The lambda runs on the first call only and its result is kept for the life of the process. A
    // failed lookup is kept as well: once null, the pointer stays null and Solve(nSteps) keeps
    // failing.
    static StepFn fn = [] {
        Dl_info info{};
        // The address of `solve` leads back to the file of the library that holds it, so no
        // library name or path has to be written here. Unlike most C calls, dladdr reports failure
        // with 0.
        if (dladdr(reinterpret_cast<void*>(&solve), &info) == 0 || !info.dli_fname) return StepFn{nullptr};
        // RTLD_NOLOAD gives a handle only to a library that is already loaded, so this can never
        // bring in a second kernel with its own state.
        void* kernel = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        if (!kernel) return StepFn{nullptr};
        // A lookup through a handle starts in that library and goes on to its dependencies, so the
        // kernel's `step` is met before the C library's.
        auto found = reinterpret_cast<StepFn>(dlsym(kernel, "step"));
        // Gives back the reference that dlopen adds even with RTLD_NOLOAD.
        dlclose(kernel);  // the kernel stays loaded: this plug-in links it
        return found;
    }();
    return fn;
}

// Raises the kernel's text of a failed save or restore, headed by the command.
JsValueRef Fail_State_File(const char* command) {
    // The loop below cuts line ends from the tail, so "dyna.Save: no file\r\n" is raised as
    // "dyna.Save: no file". Line breaks inside the text stay.
    std::string text = std::string(command) + ": " + State_File_Error();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return Fail(text);
}

// A driver that returned after the kernel stopped a diverging run (its text is shown): raises
// the command's error with the cycle; nullptr (undefined) for a run that did not diverge.
JsValueRef Diverged(const char* command) {
    // Cycle 0 stands for a run that did not diverge, so this must be asked after the driver has
    // returned.
    const int32_t cycle = Kernel_Divergence_Cycle();
    if (cycle == 0) return nullptr;
    return Fail(tovrix::FormatC(Tr("Error! %s: the calculation diverged at cycle %d and was stopped.\r\n",
                                   "错误！%s：计算在第%d步发散，已停止。\r\n"),
                                command, cycle));
}

}  // namespace

// Hands one line of setting text to the kernel, which parses it; the handler itself knows no
// keywords. Success returns undefined.
BKIT_HANDLER(Set) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: dyna.Set(<string>);\r\n")) return nullptr;
    std::string command;
    // A NUL inside the text would hide what follows it from the reader (said here as a setting's).
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    JsValueType type;
    // The text is searched by its explicit length, since a search that stops at the first NUL
    // could not see what follows it. A value that is not a string skips this block and is left to
    // the Read below.
    if (JsGetValueType(call.At(0), &type) == JsNoError && type == JsString &&
        JsStringToPointer(call.At(0), &chars, &length) == JsNoError &&
        std::u16string_view(chars, length).find(u'\0') != std::u16string_view::npos) {
        // Narrowed only to be quoted in the message: this path returns before SetGlobalValue,
        // which is why the text can say that nothing was changed.
        command = NarrowText(chars, length);
        return Fail(
            tovrix::FormatC(Tr("Error! The setting \"%s\" is followed by a NUL character and more text. "
                               "Nothing was changed.\r\n",
                               "错误! 设置\"%s\"之后有NUL字符及其他内容。未做任何修改。\r\n"),
                            command.c_str()));
    }
    if (!call.Read(Str(0, "Invalid cmd argument\r\n", command))) return nullptr;
    if (SetGlobalValue(command) == -1)
        return FailWithReason(Tr("Fail to run dyna.Set(<>);\r\n", "运行dyna.Set(<>)失败;\r\n"));
    return nullptr;
}

BKIT_HANDLER(GetValue) {
    Call call(argv, argc);
    if (!call.EnterKeepingStep() || !call.Count({1, 2}, "Usage: dyna.GetValue(string[,iflag]);\r\n"))
        return nullptr;
    std::string name;
    // Stands in for an omitted iflag, so GetValue(name) asks for the same component as
    // GetValue(name, 1).
    int32_t component = 1;
    if (!call.Read(Str(0, "Invalid cmd argument\r\n", name))) return nullptr;
    if (call.Size() == 2 && !call.Read(Int(1, "iflag", component))) return nullptr;
    double value = 0.0;
    // Any nonzero return is a failure here, whereas Set tests for -1 alone. The value is handed on
    // only after a 0.
    if (GetGlobalValue(name, component, &value) != 0) return FailWithReason("Failed to get parameter.\r\n");
    return Number(value);
}

// Without an argument the kernel's own solve driver runs; with one, the kernel's step runs for the
// given count. Both forms end in the same two checks, for -1 and for divergence.
BKIT_HANDLER(Solve) {
    Call call(argv, argc);
    if (!call.EnterKeepingStep() || !call.Count({0, 1}, "Usage: dyna.Solve();\nUsage: dyna.Solve(nSteps);\n"))
        return nullptr;
    if (call.Size() == 0) {
        // A return of -1 is raised with the kernel's reason. Any other return can still follow a
        // stopped run, so Diverged has the last word.
        if (solve() == -1) return FailWithReason("Failed to run dyna.Solve();\n");
        return Diverged("dyna.Solve()");
    }
    int32_t steps = 0;
    if (!call.Read(IntT(0, "invalid nSteps argument.", MustBeIntegerText("nSteps"), steps))) return nullptr;
    // A count below 1 runs one cycle, as the kernel's step does.
    const StepFn kernelStep = KernelStep();
    // Null when the library or its symbol was not found; calling through it would crash the
    // process, so the command fails here.
    if (!kernelStep) return Fail("Failed to run dyna.Solve(nSteps);\n");
    if (kernelStep(steps) == -1) return FailWithReason("Failed to run dyna.Solve(nSteps);\n");
    return Diverged("dyna.Solve(nSteps)");
}

// Runs the kernel's cycle driver with fTime as its end time, then applies the same -1 and
// divergence checks as Solve.
BKIT_HANDLER(DynaCycle) {
    Call call(argv, argc);
    if (!call.EnterKeepingStep() || !call.Count({1}, "Usage: dyna.DynaCycle(fTime);\n")) return nullptr;
    double endTime = 0.0;
    // A time that is no number or infinite would run no cycle to it or never end.
    if (!call.Read(Num(0, "fTime", endTime)) || !CheckPhysical({{Physical::Finite, "fTime", endTime}}))
        return nullptr;
    if (dyna_cycle(endTime) == -1) return FailWithReason("Failed to run dyna.DynaCycle(fTime);\n");
    return Diverged("dyna.DynaCycle(fTime)");
}

BKIT_HANDLER(SuperCal) {
    Call call(argv, argc);
    if (!call.EnterKeepingStep() ||
        !call.Count(
            {6},
            "Usage: dyna.SuperCal(MinIter,MaxIter,  UnBalRatio, HistNo, IfLargerThan, SettedKeyValue);\n"))
        return nullptr;
    int32_t minIter = 0, maxIter = 0, histNo = 0, ifLarger = 0;
    double ratio = 0.0, keyValue = 0.0;
    // Read in this order, not the call's.
    if (!call.Read({Int(0, "MinIter", minIter), Int(1, "MaxIter", maxIter), Int(3, "HistNo", histNo),
                    Num(2, "UnBalRatio", ratio), Num(5, "SettedKeyValue", keyValue),
                    Int(4, "IfLargerThan", ifLarger)}))
        return nullptr;
    // The flag is read as an integer and must be exactly 0 or 1: a 2 is refused here, otherwise
    // the comparison in the call below would quietly turn it into false.
    if (ifLarger != 0 && ifLarger != 1)
        return Fail("Invalid IfLargerThan argument, should be one of 0, 1\r\n");
    // The leading :: is needed: inside this namespace the plain name means the handler itself. The
    // kernel takes the values in the script's order, whatever order they were read in.
    if (::SuperCal(minIter, maxIter, ratio, histNo, ifLarger == 1, keyValue) == -1)
        return FailWithReason("Failed to run dyna.SuperCal();\n");
    return Diverged("dyna.SuperCal()");
}

BKIT_HANDLER(TimeStepCorrect) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: dyna.TimeStepCorrect(<[fCoeff]>);\n")) return nullptr;
    // The coefficient used when the script passes none.
    double coefficient = 1.0;
    if (call.Size() == 1) {
        if (!call.Read(Num(0, "fCoeff", coefficient))) return nullptr;
        // Written as a negation so that NaN is refused too, since NaN > 0.0 is false. Infinity
        // passes this test and is stopped by the finite check that follows.
        if (!(coefficient > 0.0))
            return Fail("\"fCoeff\" for time step correction should be larger than 0.\r\n");
        if (!CheckPhysical({{Physical::Finite, "fCoeff", coefficient}})) return nullptr;
    }
    Cal_TimeStep(coefficient);
    return nullptr;
}

BKIT_HANDLER(ScaleTimeStep) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({1, 2, 3}, "Usage: dyna.ScaleTimeStep( <fTimeStep [, fSafetyFactor [, nType] ]>);\n"))
        return nullptr;
    // Only fTimeStep is required. An omitted factor leaves the product unchanged, and an omitted
    // nType means 1, scaling the density.
    double timeStep = 0.0, safety = 1.0;
    int32_t type = 1;
    if (!call.Read(Num(0, "fTimeStep", timeStep))) return nullptr;
    // Negated for the same reason as in TimeStepCorrect: NaN fails the comparison and is refused.
    if (!(timeStep > 0.0)) return Fail("\"fTimeStep\" should be larger than 0.0.\r\n");
    if (!CheckPhysical({{Physical::Finite, "fTimeStep", timeStep}})) return nullptr;
    if (call.Size() >= 2) {
        if (!call.Read(Num(1, "fSafetyFactor", safety))) return nullptr;
        if (!(safety > 0.0)) return Fail("\"fSafetyFactor\" should be larger than 0.0.\r\n");
        if (!CheckPhysical({{Physical::Finite, "fSafetyFactor", safety}})) return nullptr;
    }
    if (call.Size() == 3) {
        if (!call.Read(Int1(2, "nType", type))) return nullptr;
        if (type != 1 && type != 2)
            return Fail("\"nType\" should only be 1 (scale density) or 2 (scale modulus).\r\n");
    }
    // The scaled step 1.5 x fTimeStep x fSafetyFactor must be a number: an infinite one would
    // make every density (or stiffness) infinite (or zero).
    if (!std::isfinite(1.5 * timeStep * safety))
        return Fail(
            Tr("\"fTimeStep\" and \"fSafetyFactor\" should be finite numbers whose product times 1.5 "
               "is finite.\r\n",
               "\"fTimeStep\"与\"fSafetyFactor\"应为有限数，且二者之积的1.5倍也应为有限数。\r\n"));
    ScaleTimeStepForSpecialElem(timeStep, safety, type);
    return nullptr;
}

BKIT_HANDLER(BeforeCal) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.BeforeCal(<>);\r\n")) return nullptr;
    // The kernel's return goes to the script as a number and is not turned into an error, so the
    // script has to look at it.
    return Number(Dyna_BeforeCal());
}

BKIT_HANDLER(Solver) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.Solver(<>);\r\n")) return nullptr;
    // As with BeforeCal, the script receives the kernel's number and judges it.
    return Number(Dyna_Solver());
}

BKIT_HANDLER(Clear) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.Clear();\r\n")) return nullptr;
    // Frees the kernel's data before the document's results are reset, so both sides start empty
    // for the next model.
    delete_all_dynamic_memory();
    // The next model's steps start a new result set: the cleared model's steps are dropped.
    ResetDocumentResults(Common());
    return nullptr;
}

BKIT_HANDLER(SolveFos) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5},
                    "Usage: dyna.SolveFos(typical_step,totalstage, displimit, coord[3],save_filename );\n"))
        return nullptr;
    int32_t typicalStep = 0, totalStage = 0;
    // The point has no initial value: Read fills it, and a failed Read returns before it is used.
    double dispLimit = 0.0, point[3];
    std::string file;
    if (!call.Read({Int(0, "typical_step", typicalStep), Int(1, "totalstage", totalStage),
                    Num(2, "displimit", dispLimit), List(3, "invalid afFire_Pos[3] argument.\n", point, 3),
                    Str(4, "Invalid strModelName argument.\r\n", file)}))
        return nullptr;
    // The search's return is passed on as a number. The file name is owned by this handler, so the
    // pointer holds only while the call runs.
    return Number(Solve_Fos_Dichotomy(typicalStep, totalStage, dispLimit, point, file.c_str()));
}

BKIT_HANDLER(SolveFosByCriDisp) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4},
                    "Usage: dyna.SolveFosByCriDisp(TotalStepForLoop, displimit, coord[3],save_filename );\n"))
        return nullptr;
    int32_t cycles = 0;
    double dispLimit = 0.0, point[3];
    std::string file;
    if (!call.Read({Int(0, "TotalStepForLoop", cycles), Num(1, "displimit", dispLimit),
                    List(2, "invalid afFire_Pos[3] argument.\n", point, 3),
                    Str(3, "Invalid strModelName argument.\r\n", file)}))
        return nullptr;
    // Here one cycle count replaces the step and stage counts of SolveFos; the limit, point and
    // file name are passed in the same way.
    return Number(Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(cycles, dispLimit, point, file.c_str()));
}

BKIT_HANDLER(Save) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: dyna.Save(filename);\n")) return nullptr;
    std::string file;
    if (!call.Read(Str(0, "Invalid strModelName argument.\r\n", file))) return nullptr;
    // Any nonzero return counts as failure, and the reason is fetched from the kernel straight
    // away, before another command can replace it.
    if (save(file.c_str()) != 0) return Fail_State_File("dyna.Save");
    return nullptr;
}

BKIT_HANDLER(Restore) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: dyna.Restore(filename);\n")) return nullptr;
    std::string file;
    if (!call.Read(Str(0, "Invalid filename argument.\r\n", file))) return nullptr;
    // Follows the same convention as Save: 0 is success, anything else raises the kernel's text
    // under this command's name.
    if (restore(file.c_str()) != 0) return Fail_State_File("dyna.Restore");
    return nullptr;
}

}  // namespace dyna
