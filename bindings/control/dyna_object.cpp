// The odrel plug-in: registers the `dyna` object, binds the kernel and prints the banner.
#include "bindings/control/dyna_methods.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/result_publication.h"
#include "scripthost/output_pane.h"
#include "tovrix/kernel_common.h"

namespace {

// Registration order of the methods. A method joins the table when its kernel command exists.
const CFuncInfo kMethods[] = {
    {u"ImportGrid", bkit::DynaImportGrid},
    {u"LoadUDF", dyna::LoadUDF},
    {u"FreeUDF", dyna::FreeUDF},
    {u"SetUDFValue", dyna::SetUDFValue},
    {u"RunUDFCmd", dyna::RunUDFCmd},
    {u"RunUDFCmdAdv", dyna::RunUDFCmdAdv},
    {u"TimeStepCorrect", dyna::TimeStepCorrect},
    {u"Solve", dyna::Solve},
    {u"DynaCycle", dyna::DynaCycle},
    {u"SuperCal", dyna::SuperCal},
    {u"SolveFos", dyna::SolveFos},
    {u"SolveFosByCriDisp", dyna::SolveFosByCriDisp},
    {u"Set", dyna::Set},
    {u"GetValue", dyna::GetValue},
    {u"CreateTable", dyna::CreateTable},
    {u"CreateLocalCoordSys", dyna::CreateLocalCoordSys},
    {u"Clear", dyna::Clear},
    {u"GetMesh", dyna::GetMesh},
    {u"PutMesh", dyna::PutMesh},
    {u"PutGroup", dyna::PutGroup},
    {u"Save", dyna::Save},
    {u"Restore", dyna::Restore},
    {u"Monitor", dyna::Monitor},
    {u"MonitorBySel", dyna::MonitorBySel},
    {u"RegionMonitor", dyna::RegionMonitor},
    {u"ExportSystemEnergy", dyna::ExportSystemEnergy},
    {u"Plot", dyna::Plot},
    {u"Print", dyna::Print},
    {u"ExportMoitorFilePost", dyna::ExportMoitorFilePost},
    {u"ExportSortedDataByCoord", dyna::ExportSortedDataByCoord},
    {u"ExportSortedDataByGroup", dyna::ExportSortedDataByGroup},
    {u"BuildMsrFromSavedStates", dyna::BuildMsrFromSavedStates},
    {u"GenRandomValue", dyna::GenRandomValue},
    {u"GenRandomLines", dyna::GenRandomLines},
    {u"GenRandomJoints2D", dyna::GenRandomJoints2D},
    {u"BeforeCal", dyna::BeforeCal},
    {u"Solver", dyna::Solver},
    {u"OutputMonitorData", dyna::OutputMonitorData},
    {u"OutputModelResult", dyna::OutputModelResult},
    {u"DrawMonitorPos", dyna::DrawMonitorPos},
    {u"ResetGroupName", dyna::ResetGroupName},
    {u"PutStep", dyna::PutStep},
    {u"ScaleTimeStep", dyna::ScaleTimeStep},
};

// The result step noted at the end of the command's last solve is formed when the command ends,
// so that the host shows it and the result pair holds it.
void* PublishStepAtCommandEnd() {
    Publish_Pending_Result_Step();
    return nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int InitJsInterface(IKernelCommon* common,
                                                                      IKernelIndividual* individual) {
    CObjInfo& object = CJsOutputWnd::GetMemberFuncsRef().emplace_back();
    object.m_strName = u"dyna";
    for (const CFuncInfo& method : kMethods) object.m_arrMethods.push_back(method);
    bkit::SetCommon(common);
    bkit::BindKernel(common, individual);
    CJsOutputWnd::GetCommandEndFuncsRef().push_back(&PublishStepAtCommandEnd);
    bkit::OutputText(bkit::Language() == tovrix::LANG_CHINESE
                         ? "********  公用库加载成功  ********\r\n"
                         : "********  Common lib loaded successfully.  ********\r\n");
    return 1;
}
