// InitJsInterface of vistal.tpq: keeps the host records and registers the globals, the objects
// with their methods and the token objects, in the fixed order of the runtime binding.
#include <mutex>
#include <vector>

#include "bindings/runtime/vistal.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/korvan_doc.h"
#include "scripthost/native_reference.h"
#include "scripthost/output_pane.h"
#include "tovrix/kernel_common.h"

namespace vistal {

namespace {

CKorvanDoc* gDoc = nullptr;
CDispCtrl* gTree = nullptr;
IKernelIndividual* gIndividual = nullptr;
// The channel addresses this plug-in registered as live native objects.
std::vector<CQarnObject*> gRegistered;

void AddObject(const char16_t* name, std::initializer_list<CFuncInfo> methods) {
    CObjInfo& object = CJsOutputWnd::GetMemberFuncsRef().emplace_back();
    object.m_strName = name;
    object.m_arrMethods.assign(methods);
}

}  // namespace

CKorvanDoc* Doc() {
    return gDoc;
}
IKernelIndividual* Individual() {
    return gIndividual;
}
UniRst::CVarSet* ResultSet() {
    return gIndividual ? gIndividual->m_pVarSet : nullptr;
}

void Notify(unsigned code, long long param) {
    if (gTree) gTree->NotifyExtCall(code, param);
}

void SyncChannels() {
    for (CQarnObject* object : gRegistered) JsUnregisterNativeObject(object);
    gRegistered.clear();
    if (!gDoc) return;
    std::lock_guard lock(gDoc->m_csSelections);
    for (CSelections& channel : gDoc->m_aSelections) {
        JsRegisterNativeObject(&channel);
        gRegistered.push_back(&channel);
    }
}

JsValueRef ChannelReference(CSelections& channel, std::string_view failText) {
    SyncChannels();
    JsValueRef reference = nullptr;
    if (JsPointerToReference(&channel, &reference) != JsNoError) return bkit::Fail(failText);
    return reference;
}

CSelections* ChannelOfReference(const CQarnObject* object) {
    if (!gDoc || !object) return nullptr;
    std::lock_guard lock(gDoc->m_csSelections);
    for (CSelections& channel : gDoc->m_aSelections)
        if (&channel == object) return &channel;
    return nullptr;
}

}  // namespace vistal

extern "C" __attribute__((visibility("default"))) int InitJsInterface(IKernelCommon* common,
                                                                      IKernelIndividual* individual) {
    using namespace vistal;
    gDoc = common ? common->m_pDoc : nullptr;
    gTree = common ? common->m_pDispCtrl : nullptr;
    gIndividual = individual;
    gRegistered.clear();
    bkit::SetCommon(common);

    std::vector<CFuncInfo>& globals = CJsOutputWnd::GetGlobalFuncsRef();
    for (const CFuncInfo& f : std::initializer_list<CFuncInfo>{
             {u"DelVar", DelVar},
             {u"DefVar2", DefVar2},
             {u"PutStep3", PutStep3},
             {u"PutStep2", PutStep2},
             {u"abort", Abort},
             {u"pause", Pause},
             {u"alert", Alert},
             {u"msg", Msg},
             {u"sleep", Sleep},
             {u"PickFile", PickFile},
             {u"SetCurDir", SetCurDir},
             {u"cd", SetCurDir},
             {u"GetCurDir", GetCurDir},
             {u"pwd", Pwd},
             {u"ActiveXObject", ActiveXObject},
             {u"refcopy", RefCopy},
             {u"Timer", Timer},
         })
        globals.push_back(f);

    AddObject(u"result", {{u"clear", ResultClear}, {u"GetStepNum", ResultGetStepNum}});
    AddObject(u"doc", {{u"CalcDone", DocCalcDone}, {u"ClearResult", ResultClear}});
    for (const char16_t* token : {u"node", u"elem", u"face", u"intface", u"edge", u"add", u"sub", u"inter"})
        AddObject(token, {});
    AddObject(u"sel", {{u"ref", sel::ref},
                       {u"dump", sel::dump},
                       {u"restore", sel::restore},
                       {u"set", sel::set},
                       {u"ren", sel::ren},
                       {u"chn", sel::chn},
                       {u"name", sel::name},
                       {u"size", sel::size},
                       {u"resize", sel::resize},
                       {u"new", sel::new_},
                       {u"add", sel::add},
                       {u"sub", sel::sub},
                       {u"inter", sel::inter},
                       {u"group", sel::group}});
    for (const char16_t* token : {u"point", u"line3d", u"polygon"}) AddObject(token, {});
    return 1;
}
