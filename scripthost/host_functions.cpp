// The host's own script functions: print, run, debug, GetSrcDir.
#include "platform/utf.h"
#include "scripthost/js_engine.h"
#include "scripthost/native_reference.h"
#include "scripthost/script_error.h"

// Units are gathered into one line and sent to the pane by a single call at the end, so an
// argument that fails prints nothing at all. On a break or skip the entry test has already thrown
// or printed, and the null return gives the script undefined.
JsValueRef HostPrint(JsValueRef, bool, JsValueRef* arguments, unsigned short argumentCount, void*) {
    CJsEngine& engine = CJsEngine::Instance();
    if (engine.RunControlEntryTest()) return nullptr;
    std::u16string line;
    // Index 0 is the this value, so the script's own arguments start at 1.
    for (unsigned short i = 1; i < argumentCount; ++i) {
        if (i > 1) line += u' ';
        JsValueRef text = nullptr;
        const char16_t* chars = nullptr;
        std::size_t length = 0;
        if (JsConvertValueToString(arguments[i], &text) != JsNoError ||
            JsStringToPointer(text, &chars, &length) != JsNoError) {
            // The conversion's own error (a symbol, a throwing toString) gives way to ours.
            JsValueRef discarded = nullptr;
            // ThrowException does not replace an error that is already pending, so this one has to
            // go first.
            JsGetAndClearException(&discarded);
            ThrowException(u"invalid argument");
            return nullptr;
        }
        const void* address = nullptr;
        // This tests only the string's form; ordinary text fails it and is appended as it is. A
        // well-formed reference to an object no longer registered throws instead of printing its
        // raw units.
        if (DecodeNativeReference(chars, length, &address) == JsNoError) {
            CQarnObject* object = nullptr;
            if (JsReferenceToPointer(text, &object) != JsNoError) {
                ThrowException(u"invalid object reference");
                return nullptr;
            }
            std::string detail;
            object->GetDetail(detail);
            line += tovrix::Utf8ToUtf16(detail);
        } else {
            line.append(chars, length);
        }
    }
    line += u"\r\n";
    engine.Print(line);
    return nullptr;
}

JsValueRef HostRun(JsValueRef, bool, JsValueRef* arguments, unsigned short argumentCount, void*) {
    // RunFile makes the run-control test itself, so none is made here.
    return CJsEngine::Instance().RunFile(arguments, argumentCount, false);
}

JsValueRef HostDebug(JsValueRef, bool, JsValueRef* arguments, unsigned short argumentCount, void*) {
    return CJsEngine::Instance().RunFile(arguments, argumentCount, true);
}

JsValueRef HostGetSrcDir(JsValueRef, bool, JsValueRef*, unsigned short argumentCount, void*) {
    CJsEngine& engine = CJsEngine::Instance();
    if (engine.RunControlEntryTest()) return nullptr;
    // The count includes the this value, so a call without arguments arrives as 1.
    if (argumentCount > 1) {
        ThrowException(u"Usage: GetSrcDir();");
        return nullptr;
    }
    // RunFile sets this folder while a file runs and then restores the outer one, so a nested
    // script gets its own folder.
    const std::u16string dir = tovrix::BytesToUtf16(engine.m_strScriptDir);
    JsValueRef value = nullptr;
    if (JsPointerToString(dir.data(), dir.size(), &value) != JsNoError) {
        ThrowException(u"Invalid return value.");
        return nullptr;
    }
    return value;
}
