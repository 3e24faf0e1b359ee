// The odrel plug-in: registers the `dyna` object, binds the kernel and prints the banner.
#include "bindings/control/dyna_methods.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/result_publication.h"
#include "scripthost/output_pane.h"
#include "tovrix/kernel_common.h"

namespace {

// Registration order of the methods. A method joins the table when its kernel command exists.
const CFuncInfo kMethods[] = {
    {u"ImportGrid", bkit::Refusing<bkit::DynaImportGrid>},
    {u"LoadUDF", bkit::Refusing<dyna::LoadUDF>},
    {u"FreeUDF", bkit::Refusing<dyna::FreeUDF>},
    {u"SetUDFValue", bkit::Refusing<dyna::SetUDFValue>},
    {u"RunUDFCmd", bkit::Refusing<dyna::RunUDFCmd>},
    {u"RunUDFCmdAdv", bkit::Refusing<dyna::RunUDFCmdAdv>},
    {u"TimeStepCorrect", bkit::Refusing<dyna::TimeStepCorrect>},
    {u"Solve", bkit::Refusing<dyna::Solve>},
    {u"DynaCycle", bkit::Refusing<dyna::DynaCycle>},
    {u"SuperCal", bkit::Refusing<dyna::SuperCal>},
    {u"SolveFos", bkit::Refusing<dyna::SolveFos>},
    {u"SolveFosByCriDisp", bkit::Refusing<dyna::SolveFosByCriDisp>},
    {u"Set", bkit::Refusing<dyna::Set>},
    {u"GetValue", bkit::Refusing<dyna::GetValue>},
    {u"CreateTable", bkit::Refusing<dyna::CreateTable>},
    {u"CreateLocalCoordSys", bkit::Refusing<dyna::CreateLocalCoordSys>},
    {u"Clear", bkit::Refusing<dyna::Clear>},
    {u"GetMesh", bkit::Refusing<dyna::GetMesh>},
    {u"PutMesh", bkit::Refusing<dyna::PutMesh>},
    {u"PutGroup", bkit::Refusing<dyna::PutGroup>},
    {u"Save", bkit::Refusing<dyna::Save>},
    {u"Restore", bkit::Refusing<dyna::Restore>},
    {u"Monitor", bkit::Refusing<dyna::Monitor>},
    {u"MonitorBySel", bkit::Refusing<dyna::MonitorBySel>},
    {u"RegionMonitor", bkit::Refusing<dyna::RegionMonitor>},
    {u"ExportSystemEnergy", bkit::Refusing<dyna::ExportSystemEnergy>},
    {u"Plot", bkit::Refusing<dyna::Plot>},
    {u"Print", bkit::Refusing<dyna::Print>},
    {u"ExportMoitorFilePost", bkit::Refusing<dyna::ExportMoitorFilePost>},
    {u"ExportSortedDataByCoord", bkit::Refusing<dyna::ExportSortedDataByCoord>},
    {u"ExportSortedDataByGroup", bkit::Refusing<dyna::ExportSortedDataByGroup>},
    {u"GenRandomValue", bkit::Refusing<dyna::GenRandomValue>},
    {u"GenRandomLines", bkit::Refusing<dyna::GenRandomLines>},
    {u"GenRandomJoints2D", bkit::Refusing<dyna::GenRandomJoints2D>},
    {u"BeforeCal", bkit::Refusing<dyna::BeforeCal>},
    {u"Solver", bkit::Refusing<dyna::Solver>},
    {u"OutputMonitorData", bkit::Refusing<dyna::OutputMonitorData>},
    {u"OutputModelResult", bkit::Refusing<dyna::OutputModelResult>},
    {u"DrawMonitorPos", bkit::Refusing<dyna::DrawMonitorPos>},
    {u"ResetGroupName", bkit::Refusing<dyna::ResetGroupName>},
    {u"PutStep", bkit::Refusing<dyna::PutStep>},
    {u"ScaleTimeStep", bkit::Refusing<dyna::ScaleTimeStep>},
    // Beyond the table of the forty-two: the result stream rebuilt from saved states.
    {u"BuildMsrFromSavedStates", bkit::Refusing<dyna::BuildMsrFromSavedStates>},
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
