// A runtime with one current context on the test's own thread.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scripthost/engine/engine_api.h"
#include "scripthost/registration.h"

// Gives each test a fresh runtime whose context is current on the test's thread, so calls that
// need a context work at once. Scripts go through Run, or through Eval when they must succeed, and
// values come back as text. A failed script leaves its exception pending, and TakeMessage must
// clear it before the next script can run.
class EngineLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(JsCreateRuntime(JsRuntimeAttributeNone, JsRuntimeVersion11, nullptr, &m_runtime),
                  JsNoError);
        ASSERT_EQ(JsCreateContext(m_runtime, nullptr, &m_context), JsNoError);
        ASSERT_EQ(JsSetCurrentContext(m_context), JsNoError);
        ASSERT_EQ(JsGetGlobalObject(&m_global), JsNoError);
    }
    void TearDown() override {
        // The context is released first because a runtime whose context is still current refuses
        // disposal with JsErrorRuntimeInUse.
        EXPECT_EQ(JsSetCurrentContext(nullptr), JsNoError);
        EXPECT_EQ(JsDisposeRuntime(m_runtime), JsNoError);
    }

    JsErrorCode Run(const char16_t* script, JsValueRef* result = nullptr, const char16_t* url = u"") {
        return JsRunScript(script, 0, url, result);
    }
    // Runs a script that must succeed and returns its value.
    JsValueRef Eval(const char16_t* script) {
        JsValueRef result = nullptr;
        EXPECT_EQ(Run(script, &result), JsNoError) << Text(script);
        return result;
    }
    // Narrows each UTF-16 unit to one char, so only ASCII comes through intact; it serves the
    // failure messages.
    static std::string Text(std::u16string_view s) { return std::string(s.begin(), s.end()); }
    // The value as a string by the language's ToString, as UTF-16.
    static std::u16string ToText(JsValueRef value) {
        JsValueRef str = nullptr;
        const char16_t* chars = nullptr;
        std::size_t length = 0;
        if (JsConvertValueToString(value, &str) != JsNoError ||
            JsStringToPointer(str, &chars, &length) != JsNoError)
            return u"<no string>";
        return std::u16string(chars, length);
    }
    // Message of the pending exception, which is cleared.
    static std::u16string TakeMessage() {
        JsValueRef exception = nullptr, message = nullptr;
        JsPropertyIdRef id = nullptr;
        if (JsGetAndClearException(&exception) != JsNoError) return u"<none>";
        JsGetPropertyIdFromName(u"message", &id);
        // A thrown primitive such as 5 is not an object, so the read fails and the placeholder is
        // returned.
        if (JsGetProperty(exception, id, &message) != JsNoError) return u"<no message>";
        return ToText(message);
    }
    void Define(const char16_t* name, JsNativeFunction fn, void* state = nullptr) {
        ASSERT_EQ(DefineHostCallback(m_global, name, fn, state), JsNoError);
    }

    JsRuntimeHandle m_runtime = nullptr;
    JsContextRef m_context = nullptr;
    JsValueRef m_global = nullptr;
};
