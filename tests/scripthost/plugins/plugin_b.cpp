// Test plug-in B, loaded after A: its "testplug" object and "testWho" function replace A's.
#include "plugin_common.h"
#include "tovrix/kernel_common.h"

namespace {

JsValueRef WhoB(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    return TestString(u"b");
}
JsValueRef ChildName(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    return TestString(u"child of b");
}

// testplug.isMe(value): whether the value is this record's own object.
JsValueRef IsMe(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*);
// Position of B's record in the shared list. An index stays right when later additions make the
// vector move its elements, where a pointer would not.
std::size_t gIndex = 0;

JsValueRef IsMe(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*) {
    bool same = false;
    // m_hObject is read at call time, as this plug-in never sets it. Without an argument the
    // answer is false.
    if (argc > 1) JsStrictEquals(args[1], CJsOutputWnd::GetMemberFuncsRef()[gIndex].m_hObject, &same);
    JsValueRef result = nullptr;
    JsBoolToBoolean(same, &result);
    return result;
}

}  // namespace

extern "C" int InitJsInterface(IKernelCommon*, IKernelIndividual*) {
    AddMethod(CJsOutputWnd::GetGlobalFuncsRef(), u"testWho", WhoB);
    auto& objects = CJsOutputWnd::GetMemberFuncsRef();
    // Taken before the new record is added, so the old size is its index: 1 when A's record is the
    // only one there.
    gIndex = objects.size();
    CObjInfo& obj = objects.emplace_back();
    obj.m_strName = u"testplug";
    AddMethod(obj.m_arrMethods, u"who", WhoB);
    AddMethod(obj.m_arrMethods, u"isMe", IsMe);
    CVarInfo& version = obj.m_arrProps.emplace_back();
    version.m_strName = u"version";
    version.m_varInit = VARIANT::Int(7);
    // version is complete by now; adding label may move the elements and leave that reference
    // dangling.
    CVarInfo& label = obj.m_arrProps.emplace_back();
    label.m_strName = u"label";
    label.m_varInit = VARIANT::String(u"beta");
    CObjInfo& child = obj.m_arrChildren.emplace_back();
    child.m_strName = u"child";
    AddMethod(child.m_arrMethods, u"name", ChildName);
    return 1;
}
