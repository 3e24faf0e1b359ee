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

// One row describes one script object: its name, its first method entry and the number of entries.
// The count travels beside the pointer because an array passed as a pointer no longer knows its
// length, and InitJsInterface trusts it as the loop bound. A row owns nothing; it refers to tables
// that must still exist when InitJsInterface runs.
struct ObjectTable {
    const char16_t* name;
    const CFuncInfo* methods;
    std::size_t count;
};

// Method table of the `poresp` object. The literal on the left is the name registered for scripts,
// and the handler on the right is registered through the bkit::Refusing wrapper rather than
// directly. The row in kObjects takes its count from std::size, here 36, so an entry added to this
// list is registered without touching a number elsewhere.
const CFuncInfo kPoreSeepage[] = {
    {u"SetPropByCoord", bkit::Refusing<poresp::SetPropByCoord>},
    {u"SetPropByGroup", bkit::Refusing<poresp::SetPropByGroup>},
    {u"SetPropByCoordAndGroup", bkit::Refusing<poresp::SetPropByCoordAndGroup>},
    {u"SetSinglePropByCoord", bkit::Refusing<poresp::SetSinglePropByCoord>},
    {u"SetSinglePropByGroup", bkit::Refusing<poresp::SetSinglePropByGroup>},
    {u"SetSinglePropByCoordAndGroup", bkit::Refusing<poresp::SetSinglePropByCoordAndGroup>},
    {u"SetLangmuirPropByCoord", bkit::Refusing<poresp::SetLangmuirPropByCoord>},
    {u"SetLangmuirPropByGroup", bkit::Refusing<poresp::SetLangmuirPropByGroup>},
    {u"ApplyConditionBySphere", bkit::Refusing<poresp::ApplyConditionBySphere>},
    {u"ApplyConditionByCoord", bkit::Refusing<poresp::ApplyConditionByCoord>},
    {u"ApplyConditionByCoordAndGroup", bkit::Refusing<poresp::ApplyConditionByCoordAndGroup>},
    {u"ApplyConditionBySel", bkit::Refusing<poresp::ApplyConditionBySel>},
    {u"ApplyBoundCondition", bkit::Refusing<poresp::ApplyBoundCondition>},
    {u"ApplyDynaConditionByCoord", bkit::Refusing<poresp::ApplyDynaConditionByCoord>},
    {u"ApplyDynaBoundCondition", bkit::Refusing<poresp::ApplyDynaBoundCondition>},
    {u"ApplyDynaConditionByCylinder", bkit::Refusing<poresp::ApplyDynaConditionByCylinder>},
    {u"ApplyDynaConditionBySphere", bkit::Refusing<poresp::ApplyDynaConditionBySphere>},
    {u"ApplyConditionByPlane", bkit::Refusing<poresp::ApplyConditionByPlane>},
    {u"ApplyConditionByCylinder", bkit::Refusing<poresp::ApplyConditionByCylinder>},
    {u"InitConditionBySphere", bkit::Refusing<poresp::InitConditionBySphere>},
    {u"InitConditionByCoord", bkit::Refusing<poresp::InitConditionByCoord>},
    {u"InitConditionByCoordAndGroup", bkit::Refusing<poresp::InitConditionByCoordAndGroup>},
    {u"InitConditionByPlane", bkit::Refusing<poresp::InitConditionByPlane>},
    {u"InitConditionByCylinder", bkit::Refusing<poresp::InitConditionByCylinder>},
    {u"InitConditionBySel", bkit::Refusing<poresp::InitConditionBySel>},
    {u"SetNodeValue", bkit::Refusing<poresp::SetNodeValue>},
    {u"GetNodeValue", bkit::Refusing<poresp::GetNodeValue>},
    {u"Solver", bkit::Refusing<poresp::Solver>},
    {u"CalNodeSatAndPresLiquid", bkit::Refusing<poresp::CalNodeSatAndPresLiquid>},
    {u"CalNodeSatAndPresLiquidBiot", bkit::Refusing<poresp::CalNodeSatAndPresLiquidBiot>},
    {u"CalNodePressGas", bkit::Refusing<poresp::CalNodePressGas>},
    {u"CalElemFlowDarcy", bkit::Refusing<poresp::CalElemFlowDarcy>},
    {u"CalContactFlowTransfer", bkit::Refusing<poresp::CalContactFlowTransfer>},
    {u"AddBoundPresToSolid", bkit::Refusing<poresp::AddBoundPresToSolid>},
    {u"CalAbsorbanceAndErosion", bkit::Refusing<poresp::CalAbsorbanceAndErosion>},
    {u"CalDynaBound", bkit::Refusing<poresp::CalDynaBound>},
};

// Method table of the `heatcd` object, built like kPoreSeepage. Several names, such as
// SetNodeValue and Solver, also occur in other tables; they don't clash because each table goes
// into the method list of its own object. std::size yields 14 for it.
const CFuncInfo kHeat[] = {
    {u"ApplyConditionByCoord", bkit::Refusing<heatcd::ApplyConditionByCoord>},
    {u"ApplyConditionByCylinder", bkit::Refusing<heatcd::ApplyConditionByCylinder>},
    {u"ApplyConditionByPlane", bkit::Refusing<heatcd::ApplyConditionByPlane>},
    {u"SetNodeValue", bkit::Refusing<heatcd::SetNodeValue>},
    {u"GetNodeValue", bkit::Refusing<heatcd::GetNodeValue>},
    {u"SetPropByCoord", bkit::Refusing<heatcd::SetPropByCoord>},
    {u"SetPropByGroup", bkit::Refusing<heatcd::SetPropByGroup>},
    {u"InitConditionByCoord", bkit::Refusing<heatcd::InitConditionByCoord>},
    {u"InitConditionByCylinder", bkit::Refusing<heatcd::InitConditionByCylinder>},
    {u"InitConditionByPlane", bkit::Refusing<heatcd::InitConditionByPlane>},
    {u"Solver", bkit::Refusing<heatcd::Solver>},
    {u"CalNodeTemperature", bkit::Refusing<heatcd::CalNodeTemperature>},
    {u"CalElemHeatTransfer", bkit::Refusing<heatcd::CalElemHeatTransfer>},
    {u"CalContactHeatTransfer", bkit::Refusing<heatcd::CalContactHeatTransfer>},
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

// Entry point of the plug-in. C linkage keeps the symbol name unmangled and the default visibility
// keeps it exported, so changing either would stop a lookup by the plain name from finding it. It
// registers the objects, hands the two kernel interfaces to bkit, prints the banner and returns.
extern "C" __attribute__((visibility("default"))) int InitJsInterface(IKernelCommon* common,
                                                                      IKernelIndividual* individual) {
    // Objects are appended in the order of kObjects, so that array alone decides the registration
    // order. Nothing looks for an object of the same name first, so a repeated call would append
    // all of them again.
    for (const ObjectTable& table : kObjects) {
        // The reference points at the element just appended. It is filled completely before the
        // next turn appends another one, which matters because growing the list may move its
        // elements.
        CObjInfo& object = CJsOutputWnd::GetMemberFuncsRef().emplace_back();
        object.m_strName = table.name;
        // Entries go in one by one in table order. For `heatcd` the index k runs from 0 to 13, and
        // a count of 0 would leave an object with a name and no methods.
        for (std::size_t k = 0; k < table.count; ++k) object.m_arrMethods.push_back(table.methods[k]);
    }
    // Both kernel hand-overs stay ahead of the banner: the bkit::Language and bkit::OutputText
    // calls below get no interface as an argument, so whatever they need has to be in place by
    // then.
    bkit::SetCommon(common);
    bkit::BindKernel(common, individual);
    // Only LANG_CHINESE selects the Chinese text; every other language value falls through to the
    // English one.
    bkit::OutputText(bkit::Language() == tovrix::LANG_CHINESE
                         ? "********  扩展包加载成功  ********\r\n"
                         : "********  Extension pack loaded successfully.  ********\r\n");
    // The result is the constant 1; no step above feeds into it.
    return 1;
}
