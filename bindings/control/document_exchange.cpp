// The exchange of `dyna` with the document: the document's mesh into the kernel, the kernel's
// mesh, groups, result steps and plots back, and group names.
#include <cstdint>
#include <string>

#include "bindings/control/dyna_methods.h"
#include "bindings/kit/binding_kit.h"
#include "kernel/hostlink/mesh_download.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/hostlink/plot_requests.h"
#include "kernel/hostlink/result_publication.h"

using namespace bkit;

namespace dyna {

BKIT_HANDLER(GetMesh) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.GetMesh();\n")) return nullptr;
    if (Get_Mesh_From_Host() == -1) return Fail("Fail to run dyna.GetMesh().\n");
    return nullptr;
}

BKIT_HANDLER(PutMesh) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.PutMesh();\n")) return nullptr;
    Set_Mesh_To_Host();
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
    if (!call.Enter() || !call.Count({0, 3}, "Usage: dyna.PutStep(<[istage, istep, ftime]>);\r\n"))
        return nullptr;
    if (call.Size() == 0) {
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
    return Number(Reset_Group_Name_To_Host(oldName, newName));
}

BKIT_HANDLER(Plot) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2, 3}, "Usage: dyna.Plot(PlotType,InfoType[,iflag]);\n"))
        return nullptr;
    std::string type, name;
    int32_t component = 1;
    if (!call.Read(
            {Str(0, "Invalid PlotType argument.\r\n", type), Str(1, "Invalid InfoType argument.\r\n", name)}))
        return nullptr;
    if (call.Size() == 3 && !call.Read(Int(2, "iflag", component))) return nullptr;
    Plot_Info_To_Host(type, name, component);  // refusals are the kernel's message boxes
    return nullptr;
}

}  // namespace dyna
