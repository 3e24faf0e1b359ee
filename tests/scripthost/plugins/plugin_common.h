// Helpers shared by the test plug-ins.
#pragma once

#include <string>

#include "scripthost/engine/engine_api.h"
#include "scripthost/output_pane.h"
#include "scripthost/registration.h"

inline JsValueRef TestString(const std::u16string& text) {
    JsValueRef value = nullptr;
    JsPointerToString(text.data(), text.size(), &value);
    return value;
}

// The returned reference is good only until methods grows again, so further fields must be set
// before the next call on the same list.
inline CFuncInfo& AddMethod(std::vector<CFuncInfo>& methods, const char16_t* name, JsNativeFunction fn) {
    CFuncInfo& info = methods.emplace_back();
    info.m_strName = name;
    info.m_pfnCallback = fn;
    return info;
}
