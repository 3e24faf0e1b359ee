/*
 * Turns registration records into live script objects through the engine API. Each object is
 * attached to its parent before it is filled, and nested records are handled by recursion. A
 * failing engine call ends the work at once, so what was defined up to then stays on the parent.
 */
#include "scripthost/registration.h"

#include "scripthost/script_error.h"

JsErrorCode DefineHostCallback(JsValueRef object, const char16_t* name, JsNativeFunction callback,
                               void* callbackState) {
    JsPropertyIdRef id = nullptr;
    JsValueRef function = nullptr;
    if (JsErrorCode c = JsGetPropertyIdFromName(name, &id); c != JsNoError) return c;
    if (JsErrorCode c = JsCreateFunction(callback, callbackState, &function); c != JsNoError) return c;
    // Strict rules turn a refused write, such as one to a read-only property, into an error code.
    return JsSetProperty(object, id, function, true);
}

JsErrorCode RegisterScriptObject(JsValueRef parent, CObjInfo& record) {
    JsPropertyIdRef id = nullptr;
    if (JsErrorCode c = JsGetPropertyIdFromName(record.m_strName.c_str(), &id); c != JsNoError) return c;
    if (JsErrorCode c = JsCreateObject(&record.m_hObject); c != JsNoError) return c;
    if (JsErrorCode c = JsSetProperty(parent, id, record.m_hObject, true); c != JsNoError) return c;
    for (const CFuncInfo& method : record.m_arrMethods) {
        // Only the direct owner is named: Solve on a dyna nested in another record still gives
        // "dyna.Solve".
        JsSetNativeName(method.m_pfnCallback, record.m_strName + u"." + method.m_strName);
        if (JsErrorCode c =
                DefineHostCallback(record.m_hObject, method.m_strName.c_str(), method.m_pfnCallback, nullptr);
            c != JsNoError)
            return c;
    }
    for (CVarInfo& prop : record.m_arrProps) {
        JsPropertyIdRef propId = nullptr;
        if (JsErrorCode c = JsGetPropertyIdFromName(prop.m_strName.c_str(), &propId); c != JsNoError)
            return c;
        if (JsVariantToValue(&prop.m_varInit, &prop.m_hValue) != JsNoError)
            ThrowException(u"Error setting value '" + prop.m_strName + u"'");
        if (JsErrorCode c = JsSetProperty(record.m_hObject, propId, prop.m_hValue, true); c != JsNoError)
            return c;
    }
    // Taken by reference because the call stores the new handle in the child's m_hObject.
    for (CObjInfo& child : record.m_arrChildren)
        if (JsErrorCode c = RegisterScriptObject(record.m_hObject, child); c != JsNoError) return c;
    return JsNoError;
}
