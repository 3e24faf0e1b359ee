/*
 * Drives the engine interface from both sides: scripts call native functions registered with
 * Define, and the test bodies call the interface directly. Natives report through the state
 * pointer given at registration, through their return value, or by leaving an exception pending,
 * and the test then compares this with what the script saw. Handles, pending exceptions and the
 * job queue belong to the fixture's runtime, so the order of calls inside a test matters. A
 * pending exception in particular has to be taken before another script is run.
 */
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <thread>

#include "engine_fixture.h"
#include "scripthost/script_error.h"

namespace {

TEST_F(EngineLayerTest, RunScriptTellsResultCodesApart) {
    struct Case {
        const char16_t* script;
        JsErrorCode code;
        const char16_t* message;
    };
    const Case cases[] = {
        {u"1 + 1", JsNoError, nullptr},
        {u"throw new Error('thrown')", JsErrorScriptException, u"thrown"},
        {u"var = ;", JsErrorScriptCompile, nullptr},
        {u"undefinedName.x", JsErrorScriptException, u"undefinedName is not defined"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script), c.code) << Text(c.script);
        // The flag is read before TakeMessage, which would clear the exception and hide whether
        // the run had left one.
        bool pending = false;
        ASSERT_EQ(JsHasException(&pending), JsNoError);
        EXPECT_EQ(pending, c.code != JsNoError);
        if (c.message) {
            EXPECT_EQ(TakeMessage(), c.message);
        } else if (c.code == JsErrorScriptCompile) {
            // The wording of a syntax error is left to the engine, so it is enough that there is
            // some text.
            EXPECT_FALSE(TakeMessage().empty());
        }
        JsHasException(&pending);
        EXPECT_FALSE(pending);
    }
}

TEST_F(EngineLayerTest, RunScriptIsRefusedWhileAnExceptionIsPending) {
    ASSERT_EQ(Run(u"throw new Error('x')"), JsErrorScriptException);
    // The refused script does not replace the pending exception; once that has been taken, the
    // same script runs.
    EXPECT_EQ(Run(u"1"), JsErrorInExceptionState);
    TakeMessage();
    EXPECT_EQ(Run(u"1"), JsNoError);
}

struct CallRecord {
    unsigned short count = 0;
    JsValueType thisType = JsUndefined;
    double firstArg = 0;
};

// args[0] holds the this value and is counted in argc, so the first real argument is args[1] and
// exists only when argc is above 1. A call rec() therefore returns 1.
JsValueRef RecordCall(JsValueRef, bool, JsValueRef* args, unsigned short argc, void* state) {
    auto* record = static_cast<CallRecord*>(state);
    record->count = argc;
    JsGetValueType(args[0], &record->thisType);
    if (argc > 1) JsNumberToDouble(args[1], &record->firstArg);
    JsValueRef result = nullptr;
    JsIntToNumber(argc, &result);
    return result;
}

TEST_F(EngineLayerTest, NativeSeesThisFirstAndACountThatIncludesIt) {
    CallRecord record;
    Define(u"rec", RecordCall, &record);
    EXPECT_EQ(ToText(Eval(u"rec()")), u"1");
    EXPECT_EQ(record.count, 1);
    // Called as a method, the native gets o as args[0], then 7 and 8, which makes a count of 3.
    Eval(u"var o = {f: rec}; o.f(7, 8)");
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(record.thisType, JsObject);
    EXPECT_EQ(record.firstArg, 7);
}

// thisType starts as JsNull, a type no case expects, so a type that was never read shows up as a
// mismatch.
struct ArgumentRecord {
    bool construct = false;
    unsigned short count = 0;
    JsValueType thisType = JsNull;
    double sum = 0;
};

// Starts a new record on each call, so nothing carries over from the case before. Arguments that
// are not numbers are left out of the sum, since JsNumberToDouble refuses them and does not
// convert.
JsValueRef SumArguments(JsValueRef, bool construct, JsValueRef* args, unsigned short argc, void* state) {
    auto* record = static_cast<ArgumentRecord*>(state);
    *record = ArgumentRecord{construct, argc};
    JsGetValueType(args[0], &record->thisType);
    for (unsigned short i = 1; i < argc; ++i) {
        double v = 0;
        if (JsNumberToDouble(args[i], &v) == JsNoError) record->sum += v;
    }
    JsValueRef result = nullptr;
    JsDoubleToNumber(record->sum, &result);
    return result;
}

TEST_F(EngineLayerTest, NativeCallsSeeEveryArgumentAndTheConstructFlag) {
    ArgumentRecord record;
    Define(u"sum", SumArguments, &record);
    Eval(u"var o = {sum: sum};");
    struct Case {
        const char16_t* script;
        const char16_t* result;
        bool construct;
        unsigned short count;
        JsValueType thisType;
    };
    // The counts include this: 15 arguments give 16 and sum to 120, one more gives 17 and 136. A
    // string passed as this by apply arrives as a string, not as a wrapper object. Under new there
    // is no this value yet, and the number the native returns does not replace the constructed
    // object, so typeof gives object.
    const Case cases[] = {
        {u"o.sum()", u"0", false, 1, JsObject},
        {u"o.sum(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)", u"120", false, 16, JsObject},
        {u"o.sum(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)", u"136", false, 17, JsObject},
        {u"o.sum.apply('s', Array(300).fill(1))", u"300", false, 301, JsString},
        {u"typeof new o.sum(1, 2)", u"object", true, 3, JsUndefined},
        {u"typeof new o.sum(...Array(40).fill(2))", u"object", true, 41, JsUndefined},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToText(Eval(c.script)), c.result) << Text(c.script);
        EXPECT_EQ(record.construct, c.construct) << Text(c.script);
        EXPECT_EQ(record.count, c.count) << Text(c.script);
        EXPECT_EQ(record.thisType, c.thisType) << Text(c.script);
    }
}

// With no argument there is no handle to return; the null result reaches the script as undefined.
JsValueRef ReturnFirstArgument(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*) {
    return argc > 1 ? args[1] : nullptr;
}
JsValueRef ReturnCallee(JsValueRef callee, bool, JsValueRef*, unsigned short, void*) {
    return callee;
}

TEST_F(EngineLayerTest, NativesMayReturnTheHandlesTheyReceive) {
    Define(u"first", ReturnFirstArgument);
    Define(u"self", ReturnCallee);
    // join writes undefined as an empty string, which is why the result of first() shows as
    // nothing between two commas.
    EXPECT_EQ(
        ToText(Eval(u"var o = {}; [first(o) === o, first('t') + first(2), first(), self() === self].join()")),
        u"true,t2,,true");
}

// Reads its text argument, calls its function argument (which collects garbage and may call
// this native again), then reads its arguments again: they must hold their values and the text
// pointer must stay the same. A nested call also reads the text of the outermost call's
// argument handle. Returns "text:k(what the call returned)".
struct HoldState {
    int faults = 0;
    // The outermost call's own argument handle, borrowed for as long as that call runs. Null means
    // that no call is active, and this is how a call recognises itself as outermost.
    JsValueRef outer = nullptr;
    std::u16string outerText;
};

// Returns a copy, so the result does not depend on the engine's buffer. It does not convert: a
// value of another type gives the marker text.
std::u16string TextOfString(JsValueRef value) {
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    if (JsStringToPointer(value, &chars, &length) != JsNoError) return u"<not a string>";
    return std::u16string(chars, length);
}

JsValueRef HoldArguments(JsValueRef, bool, JsValueRef* args, unsigned short argc, void* data) {
    auto* state = static_cast<HoldState*>(data);
    // Four means this plus the text, the object and the function.
    if (argc != 4) return nullptr;
    const char16_t* before = nullptr;
    std::size_t length = 0;
    if (JsStringToPointer(args[1], &before, &length) != JsNoError) return nullptr;
    const std::u16string text(before, length);
    const bool outermost = !state->outer;
    if (outermost) {
        state->outer = args[1];
        state->outerText = text;
    } else if (TextOfString(state->outer) != state->outerText) {
        ++state->faults;
    }
    JsValueRef called = nullptr;
    // Passes on only its own this value, with a count of 1. The callee may collect garbage and
    // enter this native again before it returns.
    if (JsCallFunction(args[3], args, 1, &called) != JsNoError) return nullptr;
    // Cleared once the nested calls are over, so that the next turn of the script's loop counts as
    // outermost again.
    if (outermost) state->outer = nullptr;
    const char16_t* after = nullptr;
    std::size_t again = 0;
    JsStringToPointer(args[1], &after, &again);
    // Checks two things: that the engine still gives the same address, and that the characters at
    // the old address are unchanged. Text that was moved or overwritten counts as a fault either
    // way.
    if (after != before || std::u16string(before, length) != text) ++state->faults;
    JsPropertyIdRef id = nullptr;
    JsValueRef k = nullptr;
    JsGetPropertyIdFromName(u"k", &id);
    JsGetProperty(args[2], id, &k);
    JsValueRef kText = nullptr;
    JsConvertValueToString(k, &kText);
    JsValueType calledType = JsUndefined;
    JsGetValueType(called, &calledType);
    // The part in brackets stays empty unless the called function returned a string; churn returns
    // undefined, so each inner call ends in "()".
    const std::u16string out = text + u":" + TextOfString(kText) + u"(" +
                               (calledType == JsString ? TextOfString(called) : u"") + u")";
    JsValueRef result = nullptr;
    JsPointerToString(out.data(), out.size(), &result);
    return result;
}

TEST_F(EngineLayerTest, ArgumentHandlesHoldThroughNestedCallsAndCollections) {
    HoldState state;
    Define(u"hold", HoldArguments, &state);
    // For n = 1 the outer call has k = 1, and its function calls hold with 'inner 2' and k = -1,
    // giving outer 1:1(inner 2:-1()). For n = 0 the inner k is -0, which prints as 0.
    EXPECT_EQ(
        ToText(Eval(u"function churn() {"
                    u"  var junk = []; for (var i = 0; i < 200000; i++) junk.push({i: i, s: 'v' + i}); }"
                    u"var out = [];"
                    u"for (var n = 0; n < 3; n++)"
                    u"  out.push(hold('outer ' + n, {k: n}, function () {"
                    u"    churn(); var r = hold('inner ' + (n + 1), {k: -n}, churn); churn(); return r; }));"
                    u"out.join('|')")),
        u"outer 0:0(inner 1:0())|outer 1:1(inner 2:-1())|outer 2:2(inner 3:-2())");
    EXPECT_EQ(state.faults, 0);
}

// Makes more handles than a block of slots holds, some in a scope of their own.
JsValueRef MakeManyHandles(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    JsValueRef value = nullptr;
    for (int i = 0; i < 1500; ++i) JsIntToNumber(i, &value);
    {
        JsHandleScope scope;
        for (int i = 0; i < 1500; ++i) JsIntToNumber(-i, &value);
    }
    // After the scope closes, value still names a handle made inside it. This loop assigns it
    // anew, so the native returns 2999 from its own scope and not a released handle.
    for (int i = 1500; i < 3000; ++i) JsIntToNumber(i, &value);
    return value;
}

TEST_F(EngineLayerTest, HandlesMadeInANativeAcrossSlotBlocksAreReleased) {
    // This handle is older than the native calls and no script variable refers to its object.
    // Reading its tag at the end shows that releasing the natives' handles left it alone.
    JsValueRef kept = Eval(u"({tag: 'kept'})");
    Define(u"many", MakeManyHandles);
    EXPECT_EQ(ToText(Eval(u"var out = []; for (var i = 0; i < 3; i++) out.push(many()); out.join()")),
              u"2999,2999,2999");
    JsPropertyIdRef id = nullptr;
    JsValueRef tag = nullptr;
    JsGetPropertyIdFromName(u"tag", &id);
    ASSERT_EQ(JsGetProperty(kept, id, &tag), JsNoError);
    EXPECT_EQ(ToText(tag), u"kept");
}

std::atomic<int> gAfterThrow{0};

// ThrowException only records the error and the native runs on. Making numbers is still possible,
// but setting a property is refused while the exception is pending, so the global named written
// never comes into being.
JsValueRef ThrowTwiceAndGoOn(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    ThrowException(u"first");
    ThrowException(u"second");
    JsValueRef global = nullptr, value = nullptr;
    JsPropertyIdRef id = nullptr;
    JsGetGlobalObject(&global);
    JsGetPropertyIdFromName(u"written", &id);
    JsIntToNumber(1, &value);
    if (JsSetProperty(global, id, value, true) == JsErrorInExceptionState) gAfterThrow = 1;
    JsIntToNumber(5, &value);
    return value;
}

TEST_F(EngineLayerTest, ExceptionTakesEffectAtReturnAndTheFirstWins) {
    Define(u"f", ThrowTwiceAndGoOn);
    gAfterThrow = 0;
    // The exception takes the place of the returned 5, so the assignment to r does not happen and
    // it stays 'unset'. The caught message is "first", not "second".
    EXPECT_EQ(ToText(Eval(
                  u"var r = 'unset', m; try { r = f(); } catch (e) { m = e.message + (e instanceof Error); }"
                  u"m + ',' + r + ',' + typeof written")),
              u"firsttrue,unset,undefined");
    EXPECT_EQ(gAfterThrow.load(), 1);
}

// The opposite of ThrowException, which keeps the first error: with JsSetException the last one
// set is the one that is pending.
TEST_F(EngineLayerTest, EnginesOwnSetterReplacesAPendingException) {
    JsValueRef m1 = nullptr, m2 = nullptr, e1 = nullptr, e2 = nullptr;
    JsPointerToString(u"one", 3, &m1);
    JsPointerToString(u"two", 3, &m2);
    ASSERT_EQ(JsCreateError(m1, &e1), JsNoError);
    ASSERT_EQ(JsCreateError(m2, &e2), JsNoError);
    JsSetException(e1);
    JsSetException(e2);
    EXPECT_EQ(TakeMessage(), u"two");
}

JsValueRef ThrowRuntimeError(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    throw std::runtime_error("boom");
}
JsValueRef ThrowBadAlloc(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    throw std::bad_alloc();
}
// An int carries no message of its own, so the script gets the general text "native function
// failed".
JsValueRef ThrowInt(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    throw 3;
}
// The script error was pending before the C++ exception left the native, and it is the one the
// script catches; "later" is dropped.
JsValueRef ThrowAfterScriptError(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    ThrowException(u"script error first");
    throw std::runtime_error("later");
}

// The state pointer is the number itself, not an address, and must not be dereferenced.
JsValueRef ReturnState(JsValueRef, bool, JsValueRef*, unsigned short, void* state) {
    JsValueRef result = nullptr;
    JsIntToNumber(static_cast<int>(reinterpret_cast<std::intptr_t>(state)), &result);
    return result;
}

TEST_F(EngineLayerTest, EveryNativeReachesItsOwnCallbackAndState) {
    // More natives than the pool of plain engine functions, so both call paths are used.
    JsValueRef array = nullptr, index = nullptr, fn = nullptr;
    JsCreateArray(0, &array);
    for (int i = 0; i < 2100; ++i) {
        ASSERT_EQ(JsCreateFunction(ReturnState, reinterpret_cast<void*>(static_cast<std::intptr_t>(i)), &fn),
                  JsNoError);
        JsIntToNumber(i, &index);
        JsSetIndexedProperty(array, index, fn);
    }
    // Storing the array as a global lets the script reach the functions, and also keeps them alive
    // during the calls.
    JsPropertyIdRef id = nullptr;
    JsGetPropertyIdFromName(u"natives", &id);
    JsSetProperty(m_global, id, array, true);
    // Function number i has to return i. Two natives that shared a callback slot would return the
    // same number, and at least one of them would be counted as bad.
    EXPECT_EQ(ToText(Eval(u"var bad = 0; natives.forEach(function (f, i) { if (f() !== i) bad++; }); bad")),
              u"0");
}

TEST_F(EngineLayerTest, CppExceptionsBecomeCatchableScriptErrors) {
    Define(u"a", ThrowRuntimeError);
    Define(u"b", ThrowBadAlloc);
    Define(u"c", ThrowInt);
    Define(u"d", ThrowAfterScriptError);
    EXPECT_EQ(
        ToText(Eval(
            u"var out = []; [a, b, c, d].forEach(function (f) {"
            u"  try { f(); } catch (e) { out.push(e instanceof Error ? e.message : 'not an Error'); } });"
            u"out.join('|')")),
        u"boom|out of memory|native function failed|script error first");
}

TEST_F(EngineLayerTest, IntegerMeansIntegralWithin32Bits) {
    struct Case {
        const char16_t* script;
        VARTYPE vt;
        long long value;
    };
    // Whole numbers take VT_I4 where they fit a signed 32-bit integer and VT_UI4 above that:
    // 2147483648 is the first to change over. 4294967296 needs 33 bits and stays a double, as does
    // -2147483649. The sign of -0 is lost, since it becomes integer 0. The value column counts
    // only in the integer rows.
    const Case cases[] = {
        {u"2.0", VT_I4, 2},
        {u"2.5", VT_R8, 0},
        {u"-2147483648", VT_I4, -2147483648LL},
        {u"2147483647", VT_I4, 2147483647LL},
        {u"2147483648", VT_UI4, 2147483648LL},
        {u"4294967296", VT_R8, 0},
        {u"-2147483649", VT_R8, 0},
        {u"-0", VT_I4, 0},
        {u"NaN", VT_R8, 0},
        {u"Infinity", VT_R8, 0},
        {u"'2'", VT_BSTR, 0},
        {u"true", VT_BOOL, 0},
        {u"null", VT_NULL, 0},
        {u"undefined", VT_EMPTY, 0},
        {u"[1]", VT_DISPATCH, 0},
    };
    for (const Case& c : cases) {
        VARIANT v;
        ASSERT_EQ(JsValueToVariant(Eval(c.script), &v), JsNoError) << Text(c.script);
        EXPECT_EQ(v.vt, c.vt) << Text(c.script);
        if (c.vt == VT_I4 || c.vt == VT_UI4) {
            // Reading the 64-bit member requires the value to be widened correctly: -2147483648
            // must arrive with its sign and 2147483648 without one.
            EXPECT_EQ(v.llVal, c.value) << Text(c.script);
        }
    }
    VARIANT s;
    JsValueToVariant(Eval(u"'text'"), &s);
    EXPECT_EQ(s.bstrVal, u"text");
}

// The state pointer carries the 64 bits of the double, so this relies on pointers of that width.
// Going through bits avoids any arithmetic that could alter the payload.
JsValueRef ReturnBitsAsDouble(JsValueRef, bool, JsValueRef*, unsigned short, void* state) {
    JsValueRef result = nullptr;
    JsDoubleToNumber(
        std::bit_cast<double>(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(state))), &result);
    return result;
}

// A NaN with a payload (read from a file or made by a user library) reaches a script as the
// language's NaN, whether a native returns it or a variant carries it; some payloads would
// otherwise read as another type's value or as a pointer.
TEST_F(EngineLayerTest, PayloadNaNsReachScriptsAsNaN) {
    const std::uint64_t payloads[] = {
        0x7FF0000000000001ull, 0x7FF8000000000001ull, 0xFFF8000000000001ull, 0xFFF8800000000005ull,
        0xFFFA000000000001ull, 0xFFFB800000000000ull, 0xFFFE000000001000ull, 0xFFFFFFFFFFFFFFFFull,
    };
    JsPropertyIdRef id = nullptr;
    ASSERT_EQ(JsGetPropertyIdFromName(u"fromVariant", &id), JsNoError);
    for (std::uint64_t bits : payloads) {
        SCOPED_TRACE(bits);
        Define(u"nanOf", ReturnBitsAsDouble, reinterpret_cast<void*>(static_cast<std::uintptr_t>(bits)));
        const VARIANT variant = VARIANT::Double(std::bit_cast<double>(bits));
        JsValueRef value = nullptr;
        ASSERT_EQ(JsVariantToValue(&variant, &value), JsNoError);
        ASSERT_EQ(JsSetProperty(m_global, id, value, true), JsNoError);
        // Both routes must give a value that behaves as NaN: it differs from itself, stays NaN
        // when doubled, and is not found by indexOf, which compares strictly and so returns -1.
        EXPECT_EQ(
            ToText(Eval(u"[nanOf(), fromVariant].map(function (v) {"
                        u"  return [typeof v, isNaN(v), v !== v, String(v * 2), [v].indexOf(v)].join(' '); })"
                        u".join('|')")),
            u"number true true NaN -1|number true true NaN -1");
        VARIANT back;
        ASSERT_EQ(JsValueToVariant(Eval(u"nanOf()"), &back), JsNoError);
        EXPECT_EQ(back.vt, VT_R8);
        EXPECT_TRUE(back.dblVal != back.dblVal);
    }
}

TEST_F(EngineLayerTest, NumberBooleanAndStringReadsDoNotCoerce) {
    double d = 0;
    bool b = false;
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    // A string that looks like a number is refused; a caller that wants conversion has to ask for
    // it, as ToText does with JsConvertValueToString.
    EXPECT_EQ(JsNumberToDouble(Eval(u"'2'"), &d), JsErrorInvalidArgument);
    EXPECT_EQ(JsBooleanToBool(Eval(u"1"), &b), JsErrorInvalidArgument);
    EXPECT_EQ(JsStringToPointer(Eval(u"12"), &chars, &length), JsErrorInvalidArgument);
    EXPECT_EQ(JsNumberToDouble(Eval(u"2.5"), &d), JsNoError);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(JsBooleanToBool(Eval(u"false"), &b), JsNoError);
    EXPECT_FALSE(b);
}

TEST_F(EngineLayerTest, StringConversionFollowsTheLanguage) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"[1, [2, [3, 4]], 5]", u"1,2,3,4,5"}, {u"[]", u""},       {u"null", u"null"},
        {u"undefined", u"undefined"},           {u"1.5", u"1.5"},   {u"1e21", u"1e+21"},
        {u"({})", u"[object Object]"},          {u"true", u"true"}, {u"-0", u"0"},
    };
    for (const auto& [script, text] : cases) EXPECT_EQ(ToText(Eval(script)), text) << Text(script);
    // A throwing toString is a script exception of the conversion.
    JsValueRef out = nullptr;
    // Converting an object runs its script code, so this call can fail like a script and leave an
    // exception pending.
    EXPECT_EQ(JsConvertValueToString(Eval(u"({toString: function () { throw new Error('no'); }})"), &out),
              JsErrorScriptException);
    EXPECT_EQ(TakeMessage(), u"no");
}

TEST_F(EngineLayerTest, StringsAreUtf16AtTheInterface) {
    const std::u16string text = u"A\u03A9\u4E2D\U0001D11E";  // 5 units, one surrogate pair
    JsValueRef value = nullptr;
    ASSERT_EQ(JsPointerToString(text.data(), text.size(), &value), JsNoError);
    JsPropertyIdRef id = nullptr;
    JsGetPropertyIdFromName(u"s", &id);
    JsSetProperty(m_global, id, value, true);
    // The length counts UTF-16 units, so the surrogate pair makes 5 out of 4 characters. Unit 1 is
    // U+03A9, which is 937 in decimal.
    EXPECT_EQ(ToText(Eval(u"s.length + ':' + s.charCodeAt(1)")), u"5:937");
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    ASSERT_EQ(JsStringToPointer(Eval(u"s + ''"), &chars, &length), JsNoError);
    EXPECT_EQ(std::u16string(chars, length), text);
}

TEST_F(EngineLayerTest, KeptHandlesSurviveCollections) {
    JsValueRef kept = Eval(u"({x: 5, tag: 'kept'})");  // outside any scope: lives with the runtime
    {
        // Releases the result handles of the 20 runs together. The kept handle was made before the
        // scope, and as no script variable holds its object, the handle alone keeps it alive
        // through the collections.
        JsHandleScope scope;
        for (int i = 0; i < 20; ++i)
            Eval(
                u"var junk = []; for (var i = 0; i < 50000; i++) junk.push({i: i, s: 'v' + i}); junk = "
                u"null;");
    }
    JsPropertyIdRef id = nullptr;
    JsValueRef x = nullptr;
    JsGetPropertyIdFromName(u"tag", &id);
    ASSERT_EQ(JsGetProperty(kept, id, &x), JsNoError);
    EXPECT_EQ(ToText(x), u"kept");
}

TEST_F(EngineLayerTest, ObjectsArraysAndProperties) {
    JsValueRef array = nullptr, index = nullptr, value = nullptr, got = nullptr;
    ASSERT_EQ(JsCreateArray(0, &array), JsNoError);
    for (int i = 0; i < 3; ++i) {
        JsIntToNumber(i, &index);
        JsIntToNumber(10 * i, &value);
        // The array starts with length 0 and grows as each index is set.
        ASSERT_EQ(JsSetIndexedProperty(array, index, value), JsNoError);
    }
    JsIntToNumber(2, &index);
    ASSERT_EQ(JsGetIndexedProperty(array, index, &got), JsNoError);
    EXPECT_EQ(ToText(got), u"20");
    EXPECT_EQ(ToText(array), u"0,10,20");
    JsValueType type;
    JsGetValueType(array, &type);
    EXPECT_EQ(type, JsArray);

    JsPropertyIdRef id = nullptr;
    bool has = true;
    JsGetPropertyIdFromName(u"missing", &id);
    EXPECT_EQ(JsHasProperty(array, id, &has), JsNoError);
    EXPECT_FALSE(has);
    JsValueRef number = Eval(u"3");
    // A number is not wrapped in an object for the lookup, as the language would do; the call
    // reports an error instead.
    EXPECT_EQ(JsGetProperty(number, id, &got), JsErrorArgumentNotObject);

    bool same = false;
    // Two evaluations of the same object: identity is asked of the engine with JsStrictEquals, not
    // read from the handles' addresses. An equal-looking new object is not the same.
    JsValueRef a = Eval(u"var shared = {}; shared"), b = Eval(u"shared");
    ASSERT_EQ(JsStrictEquals(a, b, &same), JsNoError);
    EXPECT_TRUE(same);
    JsStrictEquals(a, Eval(u"({})"), &same);
    EXPECT_FALSE(same);
}

TEST_F(EngineLayerTest, CallFunctionPassesThisAndArguments) {
    JsValueRef fn = Eval(u"(function (a, b) { return this.base + a * b; })");
    JsValueRef args[3] = {Eval(u"({base: 1})"), Eval(u"6"), Eval(u"7")};
    JsValueRef result = nullptr;
    // The count of 3 includes this, so a is 6 and b is 7, and the result is 1 + 6 * 7 = 43.
    ASSERT_EQ(JsCallFunction(fn, args, 3, &result), JsNoError);
    EXPECT_EQ(ToText(result), u"43");
    JsValueRef thrower = Eval(u"(function () { throw new Error('from call'); })");
    EXPECT_EQ(JsCallFunction(thrower, args, 1, &result), JsErrorScriptException);
    EXPECT_EQ(TakeMessage(), u"from call");
}

TEST_F(EngineLayerTest, ExternalObjectsCarryTheirData) {
    // Static, so the address stays valid until TearDown disposes of the runtime and the object
    // with it. Only the address is compared.
    static int data = 7;
    JsValueRef object = nullptr;
    ASSERT_EQ(JsCreateExternalObject(&data, nullptr, &object), JsNoError);
    void* got = nullptr;
    ASSERT_EQ(JsGetExternalData(object, &got), JsNoError);
    EXPECT_EQ(got, &data);
    EXPECT_EQ(JsGetExternalData(Eval(u"({})"), &got), JsErrorInvalidArgument);
}

TEST_F(EngineLayerTest, ExceptionLocationNamesFileAndLine) {
    std::u16string file;
    unsigned line = 0;
    ASSERT_EQ(Run(u"var a = 1;\n\nthrow new Error('x');", nullptr, u"/tmp/where.js"), JsErrorScriptException);
    TakeMessage();
    // The location can still be read after the exception itself has been cleared.
    JsGetLastExceptionLocation(&file, &line);
    EXPECT_EQ(file, u"/tmp/where.js");
    EXPECT_EQ(line, 3u);
    // A thrown number has no properties to hold a place, yet its file and line are still reported.
    ASSERT_EQ(Run(u"\nthrow 5;", nullptr, u"/tmp/number.js"), JsErrorScriptException);
    JsValueRef exception = nullptr;
    JsGetAndClearException(&exception);
    JsGetLastExceptionLocation(&file, &line);
    EXPECT_EQ(file, u"/tmp/number.js");
    EXPECT_EQ(line, 2u);
}

// The exception left pending here is what the stopped script or job reports to its caller.
bool RaiseStop(void*) {
    ThrowException(u"stopped by interrupt");
    return true;
}

TEST_F(EngineLayerTest, InterruptStopsAScriptThatCallsNoNative) {
    ASSERT_EQ(JsSetInterruptCallback(m_runtime, RaiseStop, nullptr), JsNoError);
    std::atomic<bool> done{false};
    // Asks again every 20 ms, because a single request could come before the endless loop has
    // started.
    std::thread requester([&] {
        while (!done) {
            JsRequestInterrupt(m_runtime);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const JsErrorCode code = Run(u"for (;;) {}");
    // Must be set before join, or the requester would never leave its loop and the test would
    // hang.
    done = true;
    requester.join();
    EXPECT_EQ(code, JsErrorScriptException);
    EXPECT_EQ(TakeMessage(), u"stopped by interrupt");
}

TEST_F(EngineLayerTest, PromiseJobsWaitForTheQueueAndRunInOrder) {
    Eval(
        u"var log = [];"
        u"Promise.resolve(1).then(function (v) { log.push('then ' + v); return v + 1; })"
        u"  .then(function (v) { log.push('then ' + v); });"
        u"(async function () { log.push('async'); await null; log.push('awaited'); })();"
        u"log.push('sync');");
    // Running another script does not drain the queue. Only 'async' and 'sync' are there, as an
    // async function runs at once up to its first await.
    EXPECT_EQ(ToText(Eval(u"log.join()")), u"async,sync");
    EXPECT_EQ(JsRunPendingJobs(), JsNoError);
    // The first then was queued before the await, so it runs first. The second then is queued only
    // when the first has finished, which puts it behind 'awaited'.
    EXPECT_EQ(ToText(Eval(u"log.join()")), u"async,sync,then 1,awaited,then 2");
    EXPECT_EQ(JsRunPendingJobs(), JsNoError);
    // A long chain runs to its end in one call.
    Eval(u"var n = 0; (async function () { for (var i = 0; i < 5000; i++) await i; n = i; })();");
    // Each await queues a further job, so one call has to go on with jobs added while it runs,
    // through all 5000 turns.
    EXPECT_EQ(JsRunPendingJobs(), JsNoError);
    EXPECT_EQ(ToText(Eval(u"n")), u"5000");
}

// Rejections nobody handles come out one per call, with the place of the error; handlers
// attached later, by the script or by a job, take theirs off.
TEST_F(EngineLayerTest, UnhandledRejectionsBecomePendingExceptions) {
    // The script itself succeeds: a rejection is not a failure of the run and surfaces only when
    // the jobs are run.
    ASSERT_EQ(Run(u"Promise.reject(new Error('first'));\n"
                  u"Promise.reject(new Error('caught')).catch(function () {});\n"
                  u"var late = Promise.reject(new Error('handled late'));\n"
                  u"Promise.resolve().then(function () { late.catch(function () {}); });\n"
                  u"(async function () { await null; throw new Error('second'); })();\n",
                  nullptr, u"/tmp/reject.js"),
              JsNoError);
    EXPECT_EQ(JsRunPendingJobs(), JsErrorScriptException);
    // Until the reported rejection is taken, further calls are refused, so the next one is not
    // lost.
    EXPECT_EQ(JsRunPendingJobs(), JsErrorInExceptionState);
    EXPECT_EQ(TakeMessage(), u"first");
    std::u16string file;
    unsigned line = 0;
    JsGetLastExceptionLocation(&file, &line);
    EXPECT_EQ(file, u"/tmp/reject.js");
    EXPECT_EQ(line, 1u);
    EXPECT_EQ(JsRunPendingJobs(), JsErrorScriptException);
    EXPECT_EQ(TakeMessage(), u"second");
    // Nothing is left to report: 'caught' had its handler from the start, and a job attached one
    // to 'handled late' in time.
    EXPECT_EQ(JsRunPendingJobs(), JsNoError);
    EXPECT_EQ(Run(u"Promise.reject(new Error('caught')).then(null, function () {});"), JsNoError);
    EXPECT_EQ(JsRunPendingJobs(), JsNoError);
}

TEST_F(EngineLayerTest, InterruptStopsAPromiseJob) {
    ASSERT_EQ(JsSetInterruptCallback(m_runtime, RaiseStop, nullptr), JsNoError);
    Eval(u"Promise.resolve().then(function () { for (;;) {} });");
    std::atomic<bool> done{false};
    std::thread requester([&] {
        while (!done) {
            JsRequestInterrupt(m_runtime);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const JsErrorCode code = JsRunPendingJobs();
    done = true;
    requester.join();
    EXPECT_EQ(code, JsErrorScriptException);
    EXPECT_EQ(TakeMessage(), u"stopped by interrupt");
    // The interrupted job is gone from the queue, and its stop is not reported again as an
    // unhandled rejection.
    EXPECT_EQ(JsRunPendingJobs(), JsNoError);
}

TEST_F(EngineLayerTest, CallsNeedTheOwningThreadAndAContext) {
    // Both start as JsNoError, so a call that wrongly succeeded, or never ran, fails the checks.
    // They are read after join, when the other thread has ended.
    JsErrorCode fromOtherThread = JsNoError, noContext = JsNoError;
    std::thread([&] {
        JsContextRef other = nullptr;
        JsValueRef object = nullptr;
        fromOtherThread = JsCreateContext(m_runtime, nullptr, &other);
        // The current context is set per thread: the one made current in SetUp does not count
        // here.
        noContext = JsCreateObject(&object);
    }).join();
    EXPECT_EQ(fromOtherThread, JsErrorWrongThread);
    EXPECT_EQ(noContext, JsErrorNoCurrentContext);
    // The context is still current on this thread, so disposal is refused and the runtime stays
    // usable for TearDown, which releases the context first.
    EXPECT_EQ(JsDisposeRuntime(m_runtime), JsErrorRuntimeInUse);
}

}  // namespace
