// Registration records through which plug-ins publish script functions and objects.
// A plug-in appends records from its InitJsInterface (GUI thread, before the engine starts);
// the engine defines them in each new context and empties the arrays at shut-down. The arrays
// own their records; growing an array may move them, so plug-ins keep indexes, not pointers.
//
//   extern "C" int InitJsInterface(IKernelCommon* common, IKernelIndividual* individual) {
//       CObjInfo& obj = CJsOutputWnd::GetMemberFuncsRef().emplace_back();
//       obj.m_strName = u"dyna";
//       obj.m_arrMethods.push_back({u"Solve", DynaSolve});
//       return 1;  // 0 makes the shell unload the plug-in and drop what it appended
//   }
#pragma once

#include <string>
#include <vector>

#include "scripthost/engine/engine_api.h"

// One function or method.
struct CFuncInfo {
    std::u16string m_strName;
    JsNativeFunction m_pfnCallback = nullptr;
};

// One data property; m_hValue is filled by the engine from m_varInit at definition.
struct CVarInfo {
    std::u16string m_strName;
    JsValueRef m_hValue = nullptr;
    VARIANT m_varInit;
};

// One script object published under m_strName on its parent (the global object for top-level
// records). m_hObject is filled by the engine and stays valid (rooted) until the engine stops;
// compare script values with it through JsStrictEquals.
struct CObjInfo {
    std::u16string m_strName;
    JsValueRef m_hObject = nullptr;
    std::vector<CFuncInfo> m_arrMethods;
    std::vector<CObjInfo> m_arrChildren;
    std::vector<CVarInfo> m_arrProps;
};

// Pre and post callbacks: functions of no arguments returning a pointer (ignored).
typedef void* (*JsHostCallback)();

// Creates a script function for the callback and sets it as the named property of the object.
// Returns the first failing engine code, else 0.
JsErrorCode DefineHostCallback(JsValueRef object, const char16_t* name, JsNativeFunction callback,
                               void* callbackState);

// Defines an object record (methods, properties, children, in array order) on a parent object.
JsErrorCode RegisterScriptObject(JsValueRef parent, CObjInfo& record);
