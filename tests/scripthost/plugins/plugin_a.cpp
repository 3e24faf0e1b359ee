// Test plug-in A: global functions exercising the native-call boundary, and an object
// "testplug" that plug-in B replaces.
#include <chrono>
#include <stdexcept>
#include <thread>

#include "plugin_common.h"
#include "scripthost/native_reference.h"
#include "scripthost/run_control.h"
#include "scripthost/script_error.h"
#include "tovrix/kernel_common.h"
#include "tovrix/run_flags.h"

namespace {

// Set by InitJsInterface before it registers a function, so the callbacks use it without a check.
// It leads them to the host's run flags and output.
IKernelCommon* gCommon = nullptr;

// Its address is what testMakeRef hands to scripts. testRefDetail reads GetBref, so a script sees
// "test object", not the longer text.
class TestObject : public CQarnObject {
public:
    CGuid GetGuid() const override { return {}; }
    const char* GetTypeStr() const override { return "TestObject"; }
    int GetDetail(std::string& text) const override {
        text = "test object detail";
        return 0;
    }
    int GetBref(std::string& text) const override {
        text = "test object";
        return 0;
    }
};
TestObject gObject;

// args[0] is the this value, so two script arguments make argc 3. ThrowException only records the
// exception and returns, which is why each failure also leaves with nullptr.
JsValueRef TestAdd(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*) {
    if (JsRunControlEntryTest()) return nullptr;
    if (argc != 3) {
        ThrowException(u"Usage: testAdd(a, b);");
        return nullptr;
    }
    double a = 0, b = 0;
    if (JsNumberToDouble(args[1], &a) != JsNoError || JsNumberToDouble(args[2], &b) != JsNoError) {
        ThrowException(u"invalid number argument.");
        return nullptr;
    }
    JsValueRef result = nullptr;
    JsDoubleToNumber(a + b, &result);
    return result;
}

// testArgs(...): "count:<argc including this>,this:<typeof this>"
JsValueRef TestArgs(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*) {
    JsValueType type;
    JsGetValueType(args[0], &type);
    // The count is written as one character, so argc must stay below 10; testArgs(1, 2) gives
    // "count:3".
    std::u16string text = u"count:" + std::u16string(1, static_cast<char16_t>(u'0' + argc)) +
                          (type == JsObject ? u",this:object" : u",this:other");
    return TestString(text);
}

JsValueRef TestSetRunFlags(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*) {
    VARIANT v;
    // The argc test comes first, so args[1] is not read when it is missing.
    if (argc < 2 || JsValueToVariant(args[1], &v) != JsNoError || v.vt != VT_I4) {
        ThrowException(u"iFlags argument must be integer.");
        return nullptr;
    }
    // store replaces the whole word: pause and break bits set earlier go unless the new value
    // contains them.
    gCommon->m_pHost->RunFlags()->store(static_cast<int>(v.llVal));
    return nullptr;
}

// Sets bit 29 and lets a helper clear it after the given milliseconds, printing "resumed".
JsValueRef TestPauseFor(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*) {
    double ms = 0;
    if (argc < 2 || JsNumberToDouble(args[1], &ms) != JsNoError) return nullptr;
    // Set before the helper starts; with a short delay the clear could otherwise come first and
    // leave the script paused for good. The other bits stay as they are.
    gCommon->m_pHost->RunFlags()->fetch_or(tovrix::RUNFLAG_PAUSED);
    // ms is copied because the call returns while the thread still sleeps. The host and this
    // library must outlive the detached thread.
    std::thread([ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(ms)));
        // Printed before the flag is cleared, so it precedes whatever the resumed script prints.
        gCommon->m_pHost->OutputText("resumed\n");
        gCommon->m_pHost->RunFlags()->fetch_and(~tovrix::RUNFLAG_PAUSED);
    }).detach();
    return nullptr;
}

// Leaves through a C++ exception, without ThrowException, so the caller of the native function has
// to turn it into a script error.
JsValueRef TestThrowNative(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    throw std::runtime_error("native failure");
}

// Raises twice and keeps running: the first text wins and the side effect happens.
JsValueRef TestThrowTwice(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    ThrowException(u"first");
    ThrowException(u"second");
    JsValueRef global = nullptr, value = nullptr;
    JsPropertyIdRef id = nullptr;
    JsGetGlobalObject(&global);
    JsGetPropertyIdFromName(u"afterThrow", &id);
    JsBoolToBoolean(true, &value);
    // Property writes are refused while the exception is pending.
    const JsErrorCode refused = JsSetProperty(global, id, value, true);
    // The outcome is printed, since the function returns nothing to the script.
    gCommon->m_pHost->OutputText(refused == JsErrorInExceptionState ? "kept running\n" : "wrong state\n");
    return nullptr;
}

// A kernel-like handler: a break request found deep inside its work is raised, and the handler
// still finishes and returns a value.
JsValueRef TestBreakInside(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    // Raises the request itself, so the first pass of the loop below can find it; the code after
    // the loop runs either way.
    gCommon->m_pHost->RunFlags()->fetch_or(tovrix::RUNFLAG_BREAK);
    for (int cycle = 0; cycle < 3; ++cycle)
        if (JsRunControlEntryTest()) break;
    JsValueRef result = nullptr;
    JsIntToNumber(42, &result);
    return result;
}

JsValueRef TestMakeRef(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    // Registration comes first because JsPointerToReference refuses an unregistered object.
    // Repeated calls register the same static object.
    JsRegisterNativeObject(&gObject);
    JsValueRef ref = nullptr;
    JsPointerToReference(&gObject, &ref);
    return ref;
}

// References a script still holds are refused by testRefDetail from here on.
JsValueRef TestDropRef(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    JsUnregisterNativeObject(&gObject);
    return nullptr;
}

// testRefDetail(ref): the detail text of a live reference; a refused one raises.
JsValueRef TestRefDetail(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*) {
    CQarnObject* object = nullptr;
    if (argc < 2 || JsReferenceToPointer(args[1], &object) != JsNoError) {
        ThrowException(u"Invalid object argument.");
        return nullptr;
    }
    std::string text;
    object->GetBref(text);
    return TestString(std::u16string(text.begin(), text.end()));
}

JsValueRef WhoA(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    return TestString(u"a");
}

}  // namespace

extern "C" int InitJsInterface(IKernelCommon* common, IKernelIndividual*) {
    gCommon = common;
    auto& funcs = CJsOutputWnd::GetGlobalFuncsRef();
    AddMethod(funcs, u"testAdd", TestAdd);
    AddMethod(funcs, u"testArgs", TestArgs);
    AddMethod(funcs, u"testSetRunFlags", TestSetRunFlags);
    AddMethod(funcs, u"testPauseFor", TestPauseFor);
    AddMethod(funcs, u"testThrowNative", TestThrowNative);
    AddMethod(funcs, u"testThrowTwice", TestThrowTwice);
    AddMethod(funcs, u"testBreakInside", TestBreakInside);
    AddMethod(funcs, u"testMakeRef", TestMakeRef);
    AddMethod(funcs, u"testDropRef", TestDropRef);
    AddMethod(funcs, u"testRefDetail", TestRefDetail);
    AddMethod(funcs, u"testWho", WhoA);
    auto& objects = CJsOutputWnd::GetMemberFuncsRef();
    // obj is filled before objects can grow again, since growth may move its elements.
    CObjInfo& obj = objects.emplace_back();
    obj.m_strName = u"testplug";
    AddMethod(obj.m_arrMethods, u"who", WhoA);
    // A non-zero result keeps the plug-in; plugin_refused.cpp returns 0 and is dropped with its
    // records.
    return 1;
}
