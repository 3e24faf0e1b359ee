// The script engine hosting interface: the operations, handles and result codes the host and
// every binding use. Strings are UTF-16 at this interface. Every call but JsRequestInterrupt
// runs on the thread that created the runtime, with one of its contexts current.
//
// Value handles (JsValueRef) are slots rooted by the runtime; the handles a native callback
// receives (arguments, `this`, callee) are the call's own values, rooted by the engine. A handle
// a native callback receives or makes lives until that callback returns; one made outside any
// callback lives until the enclosing JsHandleScope ends, or until the runtime is disposed of
// when there is none (so the handles that registration records keep stay valid for the life of
// the context). Two handles of one object are different pointers: compare values with
// JsStrictEquals. Property ids live as long as their runtime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "scripthost/engine/variant.h"

typedef void* JsRuntimeHandle;
typedef void* JsContextRef;
typedef void* JsValueRef;
typedef void* JsPropertyIdRef;
typedef std::uint32_t JsSourceContext;

#define JS_INVALID_REFERENCE nullptr

enum JsErrorCode : unsigned int {
    JsNoError = 0,

    JsErrorCategoryUsage = 0x10000,
    JsErrorInvalidArgument = 0x10001,
    JsErrorNullArgument = 0x10002,
    JsErrorNoCurrentContext = 0x10003,
    JsErrorInExceptionState = 0x10004,
    JsErrorNotImplemented = 0x10005,
    JsErrorWrongThread = 0x10006,
    JsErrorRuntimeInUse = 0x10007,
    JsErrorInDisabledState = 0x10009,
    JsErrorArgumentNotObject = 0x1000C,
    JsErrorIdleNotEnabled = 0x10012,

    JsErrorCategoryEngine = 0x20000,
    JsErrorOutOfMemory = 0x20001,

    JsErrorCategoryScript = 0x30000,
    JsErrorScriptException = 0x30001,
    JsErrorScriptCompile = 0x30002,
    JsErrorScriptTerminated = 0x30003,

    JsErrorCategoryFatal = 0x40000,
    JsErrorFatal = 0x40001,
};

enum JsRuntimeAttributes : unsigned int { JsRuntimeAttributeNone = 0 };
enum JsRuntimeVersion : int { JsRuntimeVersion10 = 0, JsRuntimeVersion11 = 1, JsRuntimeVersionEdge = -1 };

enum JsValueType : int {
    JsUndefined = 0,
    JsNull = 1,
    JsNumber = 2,
    JsString = 3,
    JsBoolean = 4,
    JsObject = 5,
    JsFunction = 6,
    JsError = 7,
    JsArray = 8,
    JsSymbol = 9,
    JsBigInt = 10,
};

// A native function: arguments[0] is `this`, argumentCount includes it. Returning null gives
// undefined. An exception raised inside (JsSetException, ThrowException) takes effect when the
// function returns; a C++ exception leaving it becomes a script Error with its what() text.
typedef JsValueRef (*JsNativeFunction)(JsValueRef callee, bool isConstructCall, JsValueRef* arguments,
                                       unsigned short argumentCount, void* callbackState);
typedef void (*JsFinalizeCallback)(void* data);

// Called on the engine thread at the script's next interrupt check after JsRequestInterrupt.
// Return true to go on; an exception raised inside is thrown into the script.
typedef bool (*JsInterruptCallback)(void* callbackState);

// Runtime and contexts.
JsErrorCode JsCreateRuntime(JsRuntimeAttributes attributes, JsRuntimeVersion version, void* threadService,
                            JsRuntimeHandle* runtime);
// JsCreateRuntime that calls threadsStarted(state) on this thread once the engine's helper threads
// run, before it compiles its built-in code (the longer part). A thread that loads libraries
// meanwhile may wait for it: a library load holds the loader's lock that every new thread needs.
JsErrorCode JsCreateRuntimeWithThreadsHook(JsRuntimeAttributes attributes, JsRuntimeVersion version,
                                           void (*threadsStarted)(void* state), void* state,
                                           JsRuntimeHandle* runtime);
JsErrorCode JsDisposeRuntime(JsRuntimeHandle runtime);
JsErrorCode JsCreateContext(JsRuntimeHandle runtime, void* debugApplication, JsContextRef* newContext);
JsErrorCode JsSetCurrentContext(JsContextRef context);
JsErrorCode JsGetCurrentContext(JsContextRef* currentContext);
JsErrorCode JsIdle(unsigned int* nextIdleTick);
JsErrorCode JsStartDebugging(void* debugApplication);

// Break requests: the callback runs on the engine thread; JsRequestInterrupt may be called from
// any thread while the runtime exists.
JsErrorCode JsSetInterruptCallback(JsRuntimeHandle runtime, JsInterruptCallback callback,
                                   void* callbackState);
JsErrorCode JsRequestInterrupt(JsRuntimeHandle runtime);

// Scripts. 0 done; JsErrorScriptException and JsErrorScriptCompile leave the error pending.
JsErrorCode JsRunScript(const char16_t* script, JsSourceContext sourceContext, const char16_t* sourceUrl,
                        JsValueRef* result);
JsErrorCode JsCallFunction(JsValueRef function, JsValueRef* arguments, unsigned short argumentCount,
                           JsValueRef* result);

// Promise jobs. Promise reactions and await continuations wait in the runtime's queue until this
// runs it, with the jobs they queue in turn, to its end. Then a rejected promise that still has no
// handler becomes the pending exception (its reason), one per call: JsErrorScriptException, as
// for a script that threw. JsNoError when the queue is empty and no rejection is left;
// JsErrorScriptTerminated when a job was stopped, which empties the queue.
JsErrorCode JsRunPendingJobs();

// Exceptions. JsSetException replaces a pending exception; ThrowException keeps the first.
JsErrorCode JsHasException(bool* hasException);
JsErrorCode JsGetAndClearException(JsValueRef* exception);
JsErrorCode JsSetException(JsValueRef exception);
JsErrorCode JsCreateError(JsValueRef message, JsValueRef* error);
// Where the exception last taken by JsGetAndClearException was thrown (file URL, line from 1);
// an empty file and line 0 when unknown.
JsErrorCode JsGetLastExceptionLocation(std::u16string* file, unsigned int* line);

// Objects, functions, properties.
JsErrorCode JsGetGlobalObject(JsValueRef* globalObject);
JsErrorCode JsCreateObject(JsValueRef* object);
JsErrorCode JsCreateArray(unsigned int length, JsValueRef* result);
JsErrorCode JsCreateFunction(JsNativeFunction nativeFunction, void* callbackState, JsValueRef* function);
// Names the script command of a native (as "kelmor.GenBrick3D"): memory running out in it is
// raised as "<name>: out of memory" (unnamed: "out of memory"). The text is made here, so that
// raising it makes no C++ allocation.
void JsSetNativeName(JsNativeFunction nativeFunction, const std::u16string& name);
JsErrorCode JsCreateExternalObject(void* data, JsFinalizeCallback finalizeCallback, JsValueRef* object);
JsErrorCode JsGetExternalData(JsValueRef object, void** externalData);
JsErrorCode JsGetPropertyIdFromName(const char16_t* name, JsPropertyIdRef* propertyId);
JsErrorCode JsGetProperty(JsValueRef object, JsPropertyIdRef propertyId, JsValueRef* value);
JsErrorCode JsSetProperty(JsValueRef object, JsPropertyIdRef propertyId, JsValueRef value,
                          bool useStrictRules);
JsErrorCode JsHasProperty(JsValueRef object, JsPropertyIdRef propertyId, bool* hasProperty);
JsErrorCode JsGetIndexedProperty(JsValueRef object, JsValueRef index, JsValueRef* result);
JsErrorCode JsSetIndexedProperty(JsValueRef object, JsValueRef index, JsValueRef value);

// Values.
JsErrorCode JsGetUndefinedValue(JsValueRef* undefinedValue);
JsErrorCode JsGetNullValue(JsValueRef* nullValue);
JsErrorCode JsGetTrueValue(JsValueRef* trueValue);
JsErrorCode JsGetFalseValue(JsValueRef* falseValue);
JsErrorCode JsGetValueType(JsValueRef value, JsValueType* type);
JsErrorCode JsStrictEquals(JsValueRef object1, JsValueRef object2, bool* result);
JsErrorCode JsBoolToBoolean(bool value, JsValueRef* booleanValue);
JsErrorCode JsBooleanToBool(JsValueRef value, bool* boolValue);  // a script boolean only
JsErrorCode JsDoubleToNumber(double doubleValue, JsValueRef* value);
JsErrorCode JsIntToNumber(int intValue, JsValueRef* value);
JsErrorCode JsNumberToDouble(JsValueRef value, double* doubleValue);  // a script number only
JsErrorCode JsPointerToString(const char16_t* stringValue, std::size_t stringLength, JsValueRef* value);
// A script string only; the characters stay valid while the handle lives.
JsErrorCode JsStringToPointer(JsValueRef value, const char16_t** stringValue, std::size_t* stringLength);
JsErrorCode JsConvertValueToString(JsValueRef value, JsValueRef* stringValue);  // the language's ToString
JsErrorCode JsConvertValueToNumber(JsValueRef value, JsValueRef* numberValue);
// Integral numbers within int32 become VT_I4, integral ones up to 2^32-1 VT_UI4, other numbers
// VT_R8; strings VT_BSTR, booleans VT_BOOL, null VT_NULL, undefined VT_EMPTY, objects VT_DISPATCH.
JsErrorCode JsValueToVariant(JsValueRef value, VARIANT* variant);
JsErrorCode JsVariantToValue(const VARIANT* variant, JsValueRef* value);

// Releases, at its end, every handle made on this thread's runtime since its start.
class JsHandleScope {
public:
    JsHandleScope();
    ~JsHandleScope();
    JsHandleScope(const JsHandleScope&) = delete;
    JsHandleScope& operator=(const JsHandleScope&) = delete;

private:
    void* m_pRuntime;
    std::size_t m_nMark;
};
