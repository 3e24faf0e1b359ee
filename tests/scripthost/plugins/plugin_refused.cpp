// Test plug-in that registers and then refuses to load: it is unloaded and its records dropped.
#include "plugin_common.h"
#include "tovrix/kernel_common.h"

namespace {
JsValueRef Refused(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    return nullptr;
}
}  // namespace

extern "C" int InitJsInterface(IKernelCommon*, IKernelIndividual*) {
    AddMethod(CJsOutputWnd::GetGlobalFuncsRef(), u"testRefused", Refused);
    CObjInfo& obj = CJsOutputWnd::GetMemberFuncsRef().emplace_back();
    obj.m_strName = u"testplug";
    return 0;
}
