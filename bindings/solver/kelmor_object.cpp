// The pellun plug-in: registers the `kelmor` object, binds the kernel and prints the banner.
#include "bindings/solver/kelmor_methods.h"
#include "kernel/hostlink/host_link.h"
#include "scripthost/output_pane.h"
#include "tovrix/kernel_common.h"

namespace {

// Registration order of the methods. A method joins the table when its kernel command exists.
const CFuncInfo kMethods[] = {
    // Grid commands.
    {u"ImportGrid", bkit::ImportGrid},
    {u"GenBrick2D", kelmor::GenBrick2D},
    {u"GenBrick3D", kelmor::GenBrick3D},
    {u"GenCircle", kelmor::GenCircle},
    {u"GenCylinder", kelmor::GenCylinder},
    // Groups and rigid elements.
    {u"SetGroupByCoord", kelmor::SetGroupByCoord},
    {u"SetGroupByCylinder", kelmor::SetGroupByCylinder},
    {u"SetGroupByID", kelmor::SetGroupByID},
    {u"SetGroupByLength", kelmor::SetGroupByLength},
    {u"SetGroupByGroup", kelmor::SetGroupByGroup},
    {u"SetGroupByPlane", kelmor::SetGroupByPlane},
    {u"SetGroupByPlaneAndGroup", kelmor::SetGroupByPlaneAndGroup},
    {u"SetGroupByTable", kelmor::SetGroupByTable},
    {u"SetGroupBySel", kelmor::SetGroupBySel},
    {u"SetGroupByLine", kelmor::SetGroupByLine},
    {u"SetGroupByCircle", kelmor::SetGroupByCircle},
    {u"SetRigidElemByCoord", kelmor::SetRigidElemByCoord},
    {u"SetRigidElemByGroup", kelmor::SetRigidElemByGroup},
    {u"UnsetRigidElemByCoord", kelmor::UnsetRigidElemByCoord},
    {u"UnsetRigidElemByGroup", kelmor::UnsetRigidElemByGroup},
    {u"RandomizeGroupByElem", kelmor::RandomizeGroupByElem},
    {u"RandomizeGroupByNode", kelmor::RandomizeGroupByNode},
    // Interface creation.
    {u"CrtBoundIFaceByCoord", kelmor::CrtBoundIFaceByCoord},
    {u"CrtBoundIFaceByGroup", kelmor::CrtBoundIFaceByGroup},
    {u"CrtBoundIFaceByPlaneAndGroup", kelmor::CrtBoundIFaceByPlaneAndGroup},
    {u"CrtIFaceByCoord", kelmor::CrtIFaceByCoord},
    {u"CrtIFaceByCylinder", kelmor::CrtIFaceByCylinder},
    {u"CrtIFaceByDirection", kelmor::CrtIFaceByDirection},
    {u"CrtIFaceByGroup", kelmor::CrtIFaceByGroup},
    {u"CrtIFaceByGroupRange", kelmor::CrtIFaceByGroupRange},
    {u"CrtIFaceByLine", kelmor::CrtIFaceByLine},
    {u"CrtIFaceByPlaneAndGroup", kelmor::CrtIFaceByPlaneAndGroup},
    {u"CrtIFace", kelmor::CrtIFace},
    {u"CrtIFaceBySel", kelmor::CrtIFaceBySel},
    {u"CrtBoundIFaceBySel", kelmor::CrtBoundIFaceBySel},
    // Interface materials.
    {u"SetIMat", kelmor::SetIMat},
    {u"SetBoundIMat", kelmor::SetBoundIMat},
    {u"SetIMatBySel", kelmor::SetIMatBySel},
    {u"SetIMatByCoord", kelmor::SetIMatByCoord},
    {u"SetIMatByCoordAndDirection", kelmor::SetIMatByCoordAndDirection},
    {u"SetIMatByCoordAndPlane", kelmor::SetIMatByCoordAndPlane},
    {u"SetIMatByCylinder", kelmor::SetIMatByCylinder},
    {u"SetIMatByDirection", kelmor::SetIMatByDirection},
    {u"SetIMatByGroupAndPlane", kelmor::SetIMatByGroupAndPlane},
    {u"SetIMatByGroupInterface", kelmor::SetIMatByGroupInterface},
    {u"SetIMatByLine", kelmor::SetIMatByLine},
    {u"SetIMatByLineFit1", kelmor::SetIMatByLineFit1},
    {u"SetIMatByLineFit2", kelmor::SetIMatByLineFit2},
    {u"SetIMatByPlane", kelmor::SetIMatByPlane},
    // Interface models.
    {u"SetIModel", kelmor::SetIModel},
    {u"SetIModelByCoord", kelmor::SetIModelByCoord},
    {u"SetIModelByGroup", kelmor::SetIModelByGroup},
    {u"SetIModelByGroupInterface", kelmor::SetIModelByGroupInterface},
    {u"SetIModelByLine", kelmor::SetIModelByLine},
    // Basic materials and element models.
    {u"SetKGMat", kelmor::SetKGMat},
    {u"SetMatByCoord", kelmor::SetMatByCoord},
    {u"SetMatByCoordAndGroup", kelmor::SetMatByCoordAndGroup},
    {u"SetMatByStratum", kelmor::SetMatByStratum},
    {u"SetMatByPorePAndGroup", kelmor::SetMatByPorePAndGroup},
    {u"SetMatByCylinder", kelmor::SetMatByCylinder},
    {u"SetMatByGroup", kelmor::SetMatByGroup},
    {u"SetMat", kelmor::SetMat},
    {u"SetMatByGroupRange", kelmor::SetMatByGroupRange},
    {u"SetModel", kelmor::SetModel},
    {u"SetModelByCoord", kelmor::SetModelByCoord},
    {u"SetModelByCylinder", kelmor::SetModelByCylinder},
    {u"SetModelByPlaneAndGroup", kelmor::SetModelByPlaneAndGroup},
    {u"SetModelByTable", kelmor::SetModelByTable},
    {u"SetModelByGroupAndCoord", kelmor::SetModelByGroupAndCoord},
    {u"RandomizeMatByCoord", kelmor::RandomizeMatByCoord},
    {u"RandomizeMatByGroup", kelmor::RandomizeMatByGroup},
    {u"AdvRandomizeMatByCoord", kelmor::AdvRandomizeMatByCoord},
    {u"AdvRandomizeMatByGroup", kelmor::AdvRandomizeMatByGroup},
    // Velocity fixing, conditions and gravity.
    {u"FreeV", kelmor::FreeV},
    {u"FreeVByCoord", kelmor::FreeVByCoord},
    {u"FreeVByCylinder", kelmor::FreeVByCylinder},
    {u"FreeVByPlane", kelmor::FreeVByPlane},
    {u"FixBoundVByCoord", kelmor::FixBoundVByCoord},
    {u"FixVAuto", kelmor::FixVAuto},
    {u"FixVByCoord", kelmor::FixVByCoord},
    {u"FixV", kelmor::FixV},
    {u"FixVBySel", kelmor::FixVBySel},
    {u"FixVByCylinder", kelmor::FixVByCylinder},
    {u"FixVByGroupInterface", kelmor::FixVByGroupInterface},
    {u"FixVByPlane", kelmor::FixVByPlane},
    {u"ApplyConditionBySel", kelmor::ApplyConditionBySel},
    {u"ApplyConditionBySphere", kelmor::ApplyConditionBySphere},
    {u"ApplyConditionByCoord", kelmor::ApplyConditionByCoord},
    {u"ApplyConditionByGroupAndCoord", kelmor::ApplyConditionByGroupAndCoord},
    {u"ApplyConditionByCylinder", kelmor::ApplyConditionByCylinder},
    {u"ApplyConditionByPlane", kelmor::ApplyConditionByPlane},
    {u"ApplyGravity", kelmor::ApplyGravity},
    {u"ApplyReactForceByCoord", kelmor::ApplyReactForceByCoord},
    {u"InitConditionByCoord", kelmor::InitConditionByCoord},
    {u"InitConditionByGroup", kelmor::InitConditionByGroup},
    {u"InitConditionBySel", kelmor::InitConditionBySel},
    // Ids and values.
    {u"GetElemID", kelmor::GetElemID},
    {u"GetNodeID", kelmor::GetNodeID},
    {u"GetSpringID", kelmor::GetSpringID},
    {u"GetFaceID", kelmor::GetFaceID},
    {u"GetElemValue", kelmor::GetElemValue},
    {u"GetElemFaceValue", kelmor::GetElemFaceValue},
    {u"GetNodeValue", kelmor::GetNodeValue},
    {u"GetSpringValue", kelmor::GetSpringValue},
    {u"SetElemValue", kelmor::SetElemValue},
    {u"SetNodeValue", kelmor::SetNodeValue},
    {u"SetSpringValue", kelmor::SetSpringValue},
};

}  // namespace

// Entry point the host calls after loading the plug-in. C linkage keeps the exported name plain,
// and default visibility keeps the symbol in the dynamic table even when the build hides symbols,
// so a lookup by the name InitJsInterface finds it. It works in two halves: first it describes the
// script object by name and method table, then it hands the host's two pointers to bkit and prints
// the banner. No handler runs here; their addresses are only stored, which is why the table can be
// filled before the kernel is bound.
extern "C" __attribute__((visibility("default"))) int InitJsInterface(IKernelCommon* common,
                                                                      IKernelIndividual* individual) {
    // emplace_back adds an empty entry to the window's own list and returns a reference to it, so
    // the name and methods below are written straight into the registered object and not into a
    // copy. The reference holds only while the list does not grow; add no second object between
    // this line and the end of the loop. No existing entry is looked for, so each call of this
    // function appends one more.
    CObjInfo& object = CJsOutputWnd::GetMemberFuncsRef().emplace_back();
    // The name under which scripts reach the methods, as in the usage texts of the handlers:
    // kelmor.SetMat and so on. It is a UTF-16 literal like the method names in the table.
    object.m_strName = u"kelmor";
    // Copies the rows in table order, from ImportGrid to SetSpringValue. The loop takes its length
    // from the array, so a new method needs only a new row and no count to keep in step. It takes
    // nothing but those rows: a handler that is declared in the header but has no row is not added
    // by this loop. Names are not compared, so two rows with one name would both be pushed.
    for (const CFuncInfo& method : kMethods) object.m_arrMethods.push_back(method);
    // Both bkit calls come before the banner, which already goes through bkit. The common
    // interface is given to SetCommon first and then again to BindKernel, together with the
    // individual one. The handlers work from argv and argc alone, so neither pointer is passed to
    // them.
    bkit::SetCommon(common);
    bkit::BindKernel(common, individual);
    // Only LANG_CHINESE selects the first text; any other language value gets the English one.
    // Unlike the names above, these are narrow literals, so the Chinese bytes follow the encoding
    // the source is compiled with. As the last step, the banner appears only after the table is
    // filled and both bkit calls have returned.
    bkit::OutputText(bkit::Language() == tovrix::LANG_CHINESE
                         ? "********  Stoneva基础模块加载成功  ********\r\n"
                         : "********  Stoneva basic module loaded successfully.  ********\r\n");
    // A constant: no step above is tested, so 1 tells the host that the function ran to its end
    // and nothing more.
    return 1;
}
