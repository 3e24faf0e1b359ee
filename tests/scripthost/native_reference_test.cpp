/*
 * Checks the string form in which a script holds a pointer to a native object.
 * JsPointerToReference turns a registered object's address into twelve UTF-16 units, and
 * JsReferenceToPointer turns such a string back into the pointer. The way back must refuse text of
 * the wrong form, and also well-formed text whose address is not registered at that moment.
 */
#include "scripthost/native_reference.h"

#include <cstring>

#include "engine_fixture.h"

namespace {

class Probe : public CQarnObject {
public:
    CGuid GetGuid() const override { return {}; }
    const char* GetTypeStr() const override { return "Probe"; }
    int GetDetail(std::string& text) const override {
        text = "probe";
        return 0;
    }
    int GetBref(std::string& text) const override {
        text = "p";
        return 0;
    }
};

using NativeReferenceTest = EngineLayerTest;

std::u16string Units(JsValueRef value) {
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    JsStringToPointer(value, &chars, &length);
    return std::u16string(chars, length);
}

TEST_F(NativeReferenceTest, LiveObjectRoundTripsThroughItsString) {
    Probe probe;
    JsRegisterNativeObject(&probe);
    JsValueRef ref = nullptr;
    ASSERT_EQ(JsPointerToReference(&probe, &ref), JsNoError);
    const std::u16string units = Units(ref);
    ASSERT_EQ(units.size(), 12u);
    EXPECT_EQ(units.substr(8), std::u16string({0x4151, 0x4E52, 0x624F, 0x2A6A}));
    for (int k = 0; k < 8; ++k)
        EXPECT_NE(units[k] & 0xFF00, 0) << "unit " << k << " carries its fixed high byte";
    CQarnObject* back = nullptr;
    ASSERT_EQ(JsReferenceToPointer(ref, &back), JsNoError);
    EXPECT_EQ(back, &probe);
    // Taken back before probe leaves the scope, so the registration does not outlive the stack
    // object.
    JsUnregisterNativeObject(&probe);
}

TEST_F(NativeReferenceTest, MalformedForgedAndStaleReferencesAreRefused) {
    Probe probe;
    JsRegisterNativeObject(&probe);
    JsValueRef ref = nullptr;
    ASSERT_EQ(JsPointerToReference(&probe, &ref), JsNoError);
    const std::u16string good = Units(ref);
    Probe other;  // never registered
    const auto address = reinterpret_cast<std::uintptr_t>(&other);
    std::u16string forged = good;
    // Only the address units change, low byte first; the last four stay as in good. With an
    // address ending in 0x1234, forged[0] is 0x0134 and forged[1] is 0x0112. The form is thus
    // right and only the lookup can refuse it, hence the other error code below.
    for (int k = 0; k < 8; ++k) forged[k] = static_cast<char16_t>(((address >> (8 * k)) & 0xFF) | 0x0100);
    struct Case {
        std::u16string text;
        JsErrorCode code;
    };
    const Case cases[] = {
        {good.substr(0, 11), JsErrorArgumentNotObject},
        {good + u"x", JsErrorArgumentNotObject},
        {good.substr(0, 11) + u"*", JsErrorArgumentNotObject},
        {u"QARNObj*QARN", JsErrorArgumentNotObject},
        {forged, JsErrorInvalidArgument},
    };
    for (const Case& c : cases) {
        JsValueRef value = nullptr;
        JsPointerToString(c.text.data(), c.text.size(), &value);
        // Starts non-null so that a failure which cleared the pointer would show.
        CQarnObject* out = &probe;
        EXPECT_EQ(JsReferenceToPointer(value, &out), c.code);
        EXPECT_EQ(out, &probe) << "pointer untouched on failure";
    }
    CQarnObject* out = nullptr;
    EXPECT_EQ(JsReferenceToPointer(Eval(u"12"), &out), JsErrorInvalidArgument);  // not a string
    EXPECT_EQ(JsPointerToReference(&other, &ref), JsErrorInvalidArgument);
    JsUnregisterNativeObject(&probe);
    // The text is unchanged and probe still exists, so the refusal rests on the registration
    // alone.
    JsValueRef stale = nullptr;
    JsPointerToString(good.data(), good.size(), &stale);
    EXPECT_EQ(JsReferenceToPointer(stale, &out), JsErrorInvalidArgument);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
