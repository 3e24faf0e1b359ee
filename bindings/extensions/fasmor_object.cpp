// The fasmor plug-in: registers the extension objects with the methods built so far, in the
// registration order of the plug-in, binds the kernel and prints the banner.
#include "bindings/extensions/bar_methods.h"
#include "bindings/extensions/fasmor_methods.h"
#include "bindings/extensions/frac_seepage_methods.h"
#include "bindings/extensions/link_methods.h"
#include "bindings/extensions/mpm_methods.h"
#include "bindings/extensions/pfly_methods.h"
#include "bindings/extensions/rdface_methods.h"
#include "bindings/extensions/trff_methods.h"
#include "scripthost/output_pane.h"
#include "tovrix/kernel_common.h"

namespace {

struct ObjectTable {
    const char16_t* name;
    const CFuncInfo* methods;
    std::size_t count;
};

const CFuncInfo kPoreSeepage[] = {
    {u"SetPropByCoord", poresp::SetPropByCoord},
    {u"SetPropByGroup", poresp::SetPropByGroup},
    {u"SetPropByCoordAndGroup", poresp::SetPropByCoordAndGroup},
    {u"SetSinglePropByCoord", poresp::SetSinglePropByCoord},
    {u"SetSinglePropByGroup", poresp::SetSinglePropByGroup},
    {u"SetSinglePropByCoordAndGroup", poresp::SetSinglePropByCoordAndGroup},
    {u"SetLangmuirPropByCoord", poresp::SetLangmuirPropByCoord},
    {u"SetLangmuirPropByGroup", poresp::SetLangmuirPropByGroup},
    {u"ApplyConditionBySphere", poresp::ApplyConditionBySphere},
    {u"ApplyConditionByCoord", poresp::ApplyConditionByCoord},
    {u"ApplyConditionByCoordAndGroup", poresp::ApplyConditionByCoordAndGroup},
    {u"ApplyConditionBySel", poresp::ApplyConditionBySel},
    {u"ApplyBoundCondition", poresp::ApplyBoundCondition},
    {u"ApplyDynaConditionByCoord", poresp::ApplyDynaConditionByCoord},
    {u"ApplyDynaBoundCondition", poresp::ApplyDynaBoundCondition},
    {u"ApplyDynaConditionByCylinder", poresp::ApplyDynaConditionByCylinder},
    {u"ApplyDynaConditionBySphere", poresp::ApplyDynaConditionBySphere},
    {u"ApplyConditionByPlane", poresp::ApplyConditionByPlane},
    {u"ApplyConditionByCylinder", poresp::ApplyConditionByCylinder},
    {u"InitConditionBySphere", poresp::InitConditionBySphere},
    {u"InitConditionByCoord", poresp::InitConditionByCoord},
    {u"InitConditionByCoordAndGroup", poresp::InitConditionByCoordAndGroup},
    {u"InitConditionByPlane", poresp::InitConditionByPlane},
    {u"InitConditionByCylinder", poresp::InitConditionByCylinder},
    {u"InitConditionBySel", poresp::InitConditionBySel},
    {u"SetNodeValue", poresp::SetNodeValue},
    {u"GetNodeValue", poresp::GetNodeValue},
    {u"Solver", poresp::Solver},
    {u"CalNodeSatAndPresLiquid", poresp::CalNodeSatAndPresLiquid},
    {u"CalNodeSatAndPresLiquidBiot", poresp::CalNodeSatAndPresLiquidBiot},
    {u"CalNodePressGas", poresp::CalNodePressGas},
    {u"CalElemFlowDarcy", poresp::CalElemFlowDarcy},
    {u"CalContactFlowTransfer", poresp::CalContactFlowTransfer},
    {u"AddBoundPresToSolid", poresp::AddBoundPresToSolid},
    {u"CalAbsorbanceAndErosion", poresp::CalAbsorbanceAndErosion},
    {u"CalDynaBound", poresp::CalDynaBound},
};

const CFuncInfo kHeat[] = {
    {u"ApplyConditionByCoord", heatcd::ApplyConditionByCoord},
    {u"ApplyConditionByCylinder", heatcd::ApplyConditionByCylinder},
    {u"ApplyConditionByPlane", heatcd::ApplyConditionByPlane},
    {u"SetNodeValue", heatcd::SetNodeValue},
    {u"GetNodeValue", heatcd::GetNodeValue},
    {u"SetPropByCoord", heatcd::SetPropByCoord},
    {u"SetPropByGroup", heatcd::SetPropByGroup},
    {u"InitConditionByCoord", heatcd::InitConditionByCoord},
    {u"InitConditionByCylinder", heatcd::InitConditionByCylinder},
    {u"InitConditionByPlane", heatcd::InitConditionByPlane},
    {u"Solver", heatcd::Solver},
    {u"CalNodeTemperature", heatcd::CalNodeTemperature},
    {u"CalElemHeatTransfer", heatcd::CalElemHeatTransfer},
    {u"CalContactHeatTransfer", heatcd::CalContactHeatTransfer},
};

// The plug-in's objects in their registration order (pfly, mpm, pcmm, rdface, link, bar,
// poresp, fracsp, heatcd, trff); an object joins when its methods are built.
const ObjectTable kObjects[] = {
    {u"pfly", kPflyMethods, kPflyMethodCount},
    {u"mpm", kMpmMethods, kMpmMethodCount},
    {u"pcmm", kPcmmMethods, kPcmmMethodCount},
    {u"rdface", kRdfaceMethods, kRdfaceMethodCount},
    {u"link", kLinkMethods, kLinkMethodCount},
    {u"bar", kBarMethods, kBarMethodCount},
    {u"poresp", kPoreSeepage, std::size(kPoreSeepage)},
    {u"fracsp", kFracSeepageMethods, kFracSeepageMethodCount},
    {u"heatcd", kHeat, std::size(kHeat)},
    {u"trff", kTrffMethods, kTrffMethodCount},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int InitJsInterface(IKernelCommon* common,
                                                                      IKernelIndividual* individual) {
    for (const ObjectTable& table : kObjects) {
        CObjInfo& object = CJsOutputWnd::GetMemberFuncsRef().emplace_back();
        object.m_strName = table.name;
        for (std::size_t k = 0; k < table.count; ++k) object.m_arrMethods.push_back(table.methods[k]);
    }
    bkit::SetCommon(common);
    bkit::BindKernel(common, individual);
    bkit::OutputText(bkit::Language() == tovrix::LANG_CHINESE
                         ? "********  扩展包加载成功  ********\r\n"
                         : "********  Extension pack loaded successfully.  ********\r\n");
    return 1;
}
