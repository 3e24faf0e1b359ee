// The granel plug-in: registers the `sabulo` object, binds the kernel and prints the banner.
#include "bindings/particles/sabulo_methods.h"
#include "scripthost/output_pane.h"
#include "tovrix/kernel_common.h"

namespace {

// Registration order of the methods. A method joins the table when its kernel command exists.
const CFuncInfo kMethods[] = {
    {u"Import", sabulo::Import},
    {u"CreateFromBlock", sabulo::CreateFromBlock},
    {u"CreateByCoord", sabulo::CreateByCoord},
    {u"CreateByCylinder", sabulo::CreateByCylinder},
    {u"AdvCreateByCoord", sabulo::AdvCreateByCoord},
    {u"RegularCreateByCoord", sabulo::RegularCreateByCoord},
    {u"RegularCreateByCylinder", sabulo::RegularCreateByCylinder},
    {u"CrossCreateByCoord", sabulo::CrossCreateByCoord},
    {u"CrossCreateByCylinder", sabulo::CrossCreateByCylinder},
    {u"SingleCreate", sabulo::SingleCreate},
    {u"LineCreate", sabulo::LineCreate},
    {u"CircleCreate", sabulo::CircleCreate},
    {u"SetModel", sabulo::SetModel},
    {u"SetModelByCoord", sabulo::SetModelByCoord},
    {u"SetMatByCoord", sabulo::SetMatByCoord},
    {u"SetMat", sabulo::SetMat},
    {u"RandomizeMat", sabulo::RandomizeMat},
    {u"SetICMat", sabulo::SetICMat},
    {u"SetICMatByCoord", sabulo::SetICMatByCoord},
    {u"SetICMatByLine", sabulo::SetICMatByLine},
    {u"SetICMatByPlane", sabulo::SetICMatByPlane},
    {u"SetICMatByTable", sabulo::SetICMatByTable},
    {u"SetGroupByCoord", sabulo::SetGroupByCoord},
    {u"SetGroupByLine", sabulo::SetGroupByLine},
    {u"SetGroupByPlane", sabulo::SetGroupByPlane},
    {u"SetGroupByCylinder", sabulo::SetGroupByCylinder},
    {u"SetGroupByTable", sabulo::SetGroupByTable},
    {u"SetGroupByCircle", sabulo::SetGroupByCircle},
    {u"SetGroupByID", sabulo::SetGroupByID},
    {u"RandomizeGroup", sabulo::RandomizeGroup},
    {u"InitCondByGroup", sabulo::InitCondByGroup},
    {u"InitState", sabulo::InitState},
    {u"FixV", sabulo::FixV},
    {u"FixVByGroup", sabulo::FixVByGroup},
    {u"FixVByCoord", sabulo::FixVByCoord},
    {u"FixVByPlane", sabulo::FixVByPlane},
    {u"FixVByCylinder", sabulo::FixVByCylinder},
    {u"FixRotaV", sabulo::FixRotaV},
    {u"AdvFixV", sabulo::AdvFixV},
    {u"AdvFixVByCoord", sabulo::AdvFixVByCoord},
    {u"AdvFixVByPlane", sabulo::AdvFixVByPlane},
    {u"AdvFixVByCylinder", sabulo::AdvFixVByCylinder},
    {u"FreeV", sabulo::FreeV},
    {u"FreeVByGroup", sabulo::FreeVByGroup},
    {u"FreeVByCoord", sabulo::FreeVByCoord},
    {u"FreeVByPlane", sabulo::FreeVByPlane},
    {u"FreeVByCylinder", sabulo::FreeVByCylinder},
    {u"FreeRotaV", sabulo::FreeRotaV},
    {u"ApplyGravity", sabulo::ApplyGravity},
    {u"ApplyForce", sabulo::ApplyForce},
    {u"ApplyFaceForce", sabulo::ApplyFaceForce},
    {u"ApplyMoment", sabulo::ApplyMoment},
    {u"ApplyQuietBoundByCoord", sabulo::ApplyQuietBoundByCoord},
    {u"GenElemFromParticle", sabulo::GenElemFromParticle},
    {u"Export", sabulo::Export},
    {u"RotaByGroup", sabulo::RotaByGroup},
    {u"RotaByCoord", sabulo::RotaByCoord},
    {u"MoveByCoord", sabulo::MoveByCoord},
    {u"MoveByGroup", sabulo::MoveByGroup},
    {u"ZoomByCoord", sabulo::ZoomByCoord},
    {u"ZoomByGroup", sabulo::ZoomByGroup},
    {u"ExportGradationCurveByGroup", sabulo::ExportGradationCurveByGroup},
    {u"GetParticleID", sabulo::GetParticleID},
    {u"GetParticleValue", sabulo::GetParticleValue},
    {u"SetParticleValue", sabulo::SetParticleValue},
    {u"GetPPContactValue", sabulo::GetPPContactValue},
    {u"SetPPContactValue", sabulo::SetPPContactValue},
    {u"Solver", sabulo::Solver},
    {u"CellMapping", sabulo::CellMapping},
    {u"PostProcess", sabulo::PostProcess},
    {u"CalMovement", sabulo::CalMovement},
    {u"DetectContactAll", sabulo::DetectContactAll},
    {u"DetectPPContact", sabulo::DetectPPContact},
    {u"CalPPContact", sabulo::CalPPContact},
    {u"CalRotaSpring", sabulo::CalRotaSpring},
    {u"CalQuietBound", sabulo::CalQuietBound},
    {u"GetParStatiStress", sabulo::GetParStatiStress},
    {u"SearchParInCell", sabulo::SearchParInCell},
    {u"GetParIdInCell", sabulo::GetParIdInCell},
    {u"SetJWLSource", sabulo::SetJWLSource},
    {u"SetJWLGasLeakMat", sabulo::SetJWLGasLeakMat},
    {u"BindJWLSource", sabulo::BindJWLSource},
    {u"SetLandauSource", sabulo::SetLandauSource},
    {u"SetLandauGasLeakMat", sabulo::SetLandauGasLeakMat},
    {u"BindLandauSource", sabulo::BindLandauSource},
    {u"SetAirMat", sabulo::SetAirMat},
    {u"BindAirMat", sabulo::BindAirMat},
    {u"SetJCMat", sabulo::SetJCMat},
    {u"BindJCMat", sabulo::BindJCMat},
    {u"SetMGMat", sabulo::SetMGMat},
    {u"BindMGMat", sabulo::BindMGMat},
    {u"SetJH2Mat", sabulo::SetJH2Mat},
    {u"BindJH2Mat", sabulo::BindJH2Mat},
    {u"SetHJCMat", sabulo::SetHJCMat},
    {u"BindHJCMat", sabulo::BindHJCMat},
    {u"SetTCKUSMat", sabulo::SetTCKUSMat},
    {u"BindTCKUSMat", sabulo::BindTCKUSMat},
};

}  // namespace

// Entry point of the plug-in. C linkage and default visibility keep the plain name InitJsInterface
// in the symbol table, so a loader can look it up without knowing the C++ mangling. It first
// describes the script object, then hands the two interface pointers to the kit, then prints the
// banner.
extern "C" __attribute__((visibility("default"))) int InitJsInterface(IKernelCommon* common,
                                                                      IKernelIndividual* individual) {
    // The call appends an empty entry to the shared list and fills it in place through the
    // reference. The reference is last used in the loop below, before the calls into the kit, so a
    // later growth of the list cannot disturb it. Keep that order when adding steps here.
    CObjInfo& object = CJsOutputWnd::GetMemberFuncsRef().emplace_back();
    // Scripts reach the methods under this name. The usage texts in the handlers spell it out, as
    // in "sabulo.Solver();", so a rename has to cover those texts as well.
    object.m_strName = u"sabulo";
    // Entries are copied in table order. The string on the left of a row is the name a script
    // calls and the function on the right is what runs, so a handler without a row in kMethods is
    // not reachable through this object.
    for (const CFuncInfo& method : kMethods) object.m_arrMethods.push_back(method);
    // Only the common interface is stored here; the individual one is used solely by BindKernel on
    // the next line.
    bkit::SetCommon(common);
    bkit::BindKernel(common, individual);
    // The banner comes after both interfaces were handed over, because Language and OutputText
    // take neither of them as an argument. A language other than Chinese gets the English text.
    // The Chinese text is a narrow literal, so its bytes depend on the encoding the source is
    // saved and compiled in.
    bkit::OutputText(bkit::Language() == tovrix::LANG_CHINESE
                         ? "********  Sabulo基础模块加载成功  ********\r\n"
                         : "********  Sabulo basic module loaded successfully.  ********\r\n");
    // The result is the constant 1; no path through the function returns another value.
    return 1;
}
