// The exchange of `dyna` with the document: the document's mesh into the kernel, the kernel's
// mesh, groups, result steps and plots back, and group names.
#include <cstdint>
#include <string>

#include "bindings/control/dyna_methods.h"
#include "bindings/kit/binding_kit.h"
#include "kernel/hostlink/mesh_download.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/hostlink/print_requests.h"
#include "kernel/hostlink/result_publication.h"
#include "kernel/solver/plot_requests.h"

using namespace bkit;

namespace dyna {

// Carries meshes, groups, result steps, plots and printed information between the kernel and the
// host's document when a script asks. Arguments are read into locals first, so a failed read ends
// the handler before the kernel is called. Outcomes come back in three ways: GetMesh and PutMesh
// raise an error on -1, ResetGroupName and DrawMonitorPos return the kernel's number, and
// PutGroup, PutStep, Plot and Print return undefined.
BKIT_HANDLER(GetMesh) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.GetMesh();\n")) return nullptr;
    if (Get_Mesh_From_Host() == -1) return FailWithReason("Fail to run dyna.GetMesh().\n");
    return nullptr;
}

BKIT_HANDLER(PutMesh) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.PutMesh();\n")) return nullptr;
    if (Set_Mesh_To_Host() == -1) return FailWithReason("Fail to run dyna.PutMesh().\n");
    return nullptr;
}

BKIT_HANDLER(PutGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.PutGroup();\n")) return nullptr;
    Set_Group_To_Host();
    return nullptr;
}

BKIT_HANDLER(PutStep) {
    Call call(argv, argc);
    // The braces list the accepted counts and are not a range: one or two arguments are refused,
    // because stage, step and time only make sense together.
    if (!call.Enter() || !call.Count({0, 3}, "Usage: dyna.PutStep(<[istage, istep, ftime]>);\r\n"))
        return nullptr;
    if (call.Size() == 0) {
        // This overload receives no stage, step or time, so their choice is left to the kernel.
        Set_ResultData_To_Host();
        return nullptr;
    }
    int32_t stage = 0, step = 0;
    double time = 0.0;
    if (!call.Read({Int(0, "istage", stage), Int(1, "istep", step), Num(2, "ftime", time)})) return nullptr;
    Set_ResultData_To_Host(static_cast<uint32_t>(stage), static_cast<uint32_t>(step), time);
    return nullptr;
}

BKIT_HANDLER(ResetGroupName) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: dyna.ResetGroupName(<sOldName, sNewName>);\r\n"))
        return nullptr;
    std::string oldName, newName;
    if (!call.Read({Str(0, "Invalid sOldName argument\r\n", oldName),
                    Str(1, "Invalid sNewName argument\r\n", newName)}))
        return nullptr;
    // The kernel's number is returned as it is, so a rename that did not succeed raises no error
    // here.
    return Number(Reset_Group_Name_To_Host(oldName, newName));
}

BKIT_HANDLER(Plot) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2, 3}, "Usage: dyna.Plot(PlotType,InfoType[,iflag]);\n"))
        return nullptr;
    std::string type, name;
    // Component 1 is plotted when iflag is left out.
    int32_t component = 1;
    if (!call.Read(
            {Str(0, "Invalid PlotType argument.\r\n", type), Str(1, "Invalid InfoType argument.\r\n", name)}))
        return nullptr;
    if (call.Size() == 3 && !call.Read(Int(2, "iflag", component))) return nullptr;
    Plot_Info_To_Host(type, name, component);  // refusals are the kernel's message boxes
    return nullptr;
}

BKIT_HANDLER(Print) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2, 3}, "Usage: dyna.Print(PrintType [, iTag [jTag]]);\n"))
        return nullptr;
    std::string type;
    // With PrintType alone the tags run from -100000000 to 100000000; a tag outside these bounds
    // has to be asked for explicitly.
    int32_t low = -100000000, high = 100000000;
    if (!call.Read(Str(0, "Invalid PrintType argument.\r\n", type))) return nullptr;
    if (call.Size() >= 2) {
        if (!call.Read(Int(1, "iTag", low))) return nullptr;
        // A single tag means just that one: iTag 5 gives the range 5 to 5. This must come before
        // jTag is read, which then replaces the upper end, so 5 and 9 give 5 to 9.
        high = low;
    }
    if (call.Size() == 3 && !call.Read(Int(2, "jTag", high))) return nullptr;
    Print_Info_To_Host(type, low, high);  // refusals are the kernel's message boxes
    return nullptr;
}

BKIT_HANDLER(DrawMonitorPos) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.DrawMonitorPos(<>);\r\n")) return nullptr;
    return Number(Draw_Monitor_Pos());
}

}  // namespace dyna
