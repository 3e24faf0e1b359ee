/*
 * Turns raw script arguments into C++ values and kernel results back into script values for the
 * method handlers. A handler calls Enter, then Count, then the readers; each reader either fills
 * its output or raises an exception through Fail and returns false. List arguments are converted
 * to script text, split at commas and scanned field by field. The host pointer set by SetCommon is
 * shared state: it supplies the output window and the run flags. Error texts gathered after Enter
 * are collected by FailWithReason.
 */
#include "meshing/script/handler_kit.h"

#include "meshing/geometry/geo_support.h"
#include "platform/numbers.h"
#include "platform/utf.h"
#include "scripthost/run_control.h"
#include "scripthost/script_error.h"
#include "tovrix/kernel_common.h"
#include "tovrix/run_flags.h"

namespace mkit {

namespace {

// Borrowed, not owned: nothing here deletes it. While it is null, OutputText drops its text and
// Enter falls back to the engine's own run-control test.
IKernelCommon* gCommon = nullptr;

std::string Narrow(const char16_t* chars, std::size_t length) {
    // The text ends at the first NUL, as a C string would, so "ab\0cd" is read as "ab".
    std::u16string_view view(chars, length);
    const std::size_t nul = view.find(u'\0');
    if (nul != std::u16string_view::npos) view = view.substr(0, nul);
    return tovrix::Utf16ToBytes(view);
}

// The script text of any value (arrays joined by commas, nested ones flattened).
bool StringForm(JsValueRef value, std::string& out) {
    JsValueRef text = nullptr;
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    if (JsConvertValueToString(value, &text) != JsNoError) {
        // Conversion can run script code, such as an object's own toString, and that code may
        // throw. The pending exception is cleared so that the caller can raise its own argument
        // text instead.
        bool pending = false;
        if (JsHasException(&pending) == JsNoError && pending) {
            JsValueRef ignored = nullptr;
            JsGetAndClearException(&ignored);
        }
        return false;
    }
    if (JsStringToPointer(text, &chars, &length) != JsNoError) return false;
    out = Narrow(chars, length);
    return true;
}

double Atof(std::string_view field) {
    std::size_t pos = 0;
    double value = 0.0;
    // The end position is not examined, so text after the number causes no refusal. A field that
    // cannot be scanned counts as 0.
    return tovrix::ScanDouble(field, pos, value) ? value : 0.0;
}

int Atoi(std::string_view field) {
    std::size_t pos = 0;
    int32_t value = 0;
    return tovrix::ScanInt32(field, pos, value) ? value : 0;
}

// Every comma field of the text, in order.
std::vector<std::string_view> Split(std::string_view text) {
    // There is always one field more than there are commas: "1,,3" gives "1", "" and "3", and an
    // empty text gives one empty field. The views point into `text`, which must outlive them.
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) {
            fields.push_back(text.substr(pos));
            return fields;
        }
        fields.push_back(text.substr(pos, comma - pos));
        pos = comma + 1;
    }
}

}  // namespace

void SetCommon(IKernelCommon* common) {
    gCommon = common;
}

void OutputText(const std::string& text) {
    if (gCommon && gCommon->m_pHost) gCommon->m_pHost->OutputText(text);
}

std::string NumberText(std::string_view name) {
    return "invalid " + std::string(name) + " argument\r\n";
}
std::string IntegerText(std::string_view name) {
    return "invalid " + std::string(name) + " argument.";
}
std::string MustBeIntegerText(std::string_view name) {
    return std::string(name) + " argument must be integer.\r\n";
}
std::string StringText(std::string_view name) {
    return "invalid " + std::string(name) + " argument.\n";
}
std::string RawStringText(std::string_view name) {
    return "Invalid " + std::string(name) + " argument\r\n";
}

void ReadFields(std::string_view text, double* out, int n) {
    // Zeroing first covers short input. With n = 3, "1,2" gives 1, 2, 0, while "1,2,3,4" gives 1,
    // 2, 3 and the fourth field is dropped.
    for (int k = 0; k < n; ++k) out[k] = 0.0;
    const auto fields = Split(text);
    for (int k = 0; k < n && k < static_cast<int>(fields.size()); ++k) out[k] = Atof(fields[k]);
}

std::vector<double> ReadAllFields(std::string_view text) {
    std::vector<double> values;
    for (std::string_view f : Split(text)) values.push_back(Atof(f));
    return values;
}

std::vector<int> ReadAllIntFields(std::string_view text) {
    std::vector<int> values;
    for (std::string_view f : Split(text)) values.push_back(Atoi(f));
    return values;
}

// Starts each handler call with no remembered error texts and a reset stop state, then deals with
// pause, break and skip. On false the handler must return at once without doing its work.
bool Call::Enter() const {
    ForgetShownErrors();
    GeoStopReset();
    tovrix::IHostServices* host = gCommon ? gCommon->m_pHost : nullptr;
    if (!host) return !JsRunControlEntryTest();
    host->WaitWhilePaused();
    // The flags are read after the wait, so a break requested during a pause is noticed as soon as
    // the pause ends.
    std::atomic<int>* flags = host->RunFlags();
    const int word = flags->load();
    // Skip matters only together with break: a skip bit alone lets the call proceed and stays set.
    // With both bits set a message is printed and no exception is raised; with break alone the
    // script gets an exception.
    if (!(word & tovrix::RUNFLAG_BREAK)) return true;
    if (word & tovrix::RUNFLAG_SKIP)
        host->OutputText("Script skipped by user.\r\n");
    else
        ThrowException(u"Script broken by user.\r\n");
    // Clears just these two bits in one atomic step, so one request stops one call and changes
    // made to other flags meanwhile are kept.
    flags->fetch_and(~(tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP));
    return false;
}

bool Call::Count(std::initializer_list<int> allowed, std::string_view usage) const {
    for (int n : allowed)
        if (n == m_count) return true;
    Fail(usage);
    return false;
}

bool Call::IsNumber(int i) const {
    JsValueType type;
    // The bound is tested before the argument array is touched. The type must already be a number;
    // the string "5" is not converted.
    return i < m_count && JsGetValueType(m_args[i], &type) == JsNoError && type == JsNumber;
}

bool Call::Nums(int first, std::initializer_list<const char*> names, double* out) const {
    int k = 0;
    for (const char* name : names) {
        // Stops at the first refusal, whose exception is already raised; elements read before it
        // have been written to `out`.
        if (!Num(first + k, name, out[k])) return false;
        ++k;
    }
    return true;
}

bool Call::Num(int i, std::string_view name, double& out) const {
    return NumT(i, NumberText(name), out);
}

bool Call::NumT(int i, std::string_view text, double& out) const {
    if (IsNumber(i) && JsNumberToDouble(m_args[i], &out) == JsNoError) return true;
    Fail(text);
    return false;
}

bool Call::Int(int i, std::string_view name, int& out) const {
    // The engine's VARIANT type shows whether the number is an integer: 3 arrives as VT_I4,
    // whereas 2.5 arrives as a double and is refused. A missing argument gets the other text,
    // since there is no value to judge.
    VARIANT v;
    if (i >= m_count || JsValueToVariant(m_args[i], &v) != JsNoError) {
        Fail(IntegerText(name));
        return false;
    }
    if (v.vt != VT_I4 && v.vt != VT_INT) {
        Fail(MustBeIntegerText(name));
        return false;
    }
    out = static_cast<int>(v.llVal);
    return true;
}

bool Call::Str(int i, std::string_view text, std::string& out) const {
    // Accepts any value with a script text, so the number 12 reads as "12" and the array [1,2] as
    // "1,2". RawStr is the strict counterpart.
    if (i < m_count && StringForm(m_args[i], out)) return true;
    Fail(text);
    return false;
}

bool Call::RawStr(int i, std::string_view text, std::string& out) const {
    JsValueType type;
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    // Only a real string passes, so a number given where a keyword or file name belongs is
    // refused. `out` is unchanged on refusal.
    if (i < m_count && JsGetValueType(m_args[i], &type) == JsNoError && type == JsString &&
        JsStringToPointer(m_args[i], &chars, &length) == JsNoError) {
        out = Narrow(chars, length);
        return true;
    }
    Fail(text);
    return false;
}

bool Call::Fields(int i, std::string_view text, double* out, int n) const {
    std::string s;
    if (!Str(i, text, s)) return false;
    ReadFields(s, out, n);
    return true;
}

bool Call::AllFields(int i, std::string_view text, std::vector<double>& out) const {
    std::string s;
    if (!Str(i, text, s)) return false;
    out = ReadAllFields(s);
    return true;
}

bool Call::Ids(int i, std::string_view text, std::vector<int>& out) const {
    std::string s;
    if (!Str(i, text, s)) return false;
    out = ReadAllIntFields(s);
    return true;
}

// Returns nullptr so that a handler can raise and leave in one statement. Execution continues
// after a bare call, so the caller still has to return.
JsValueRef Fail(std::string_view text) {
    ThrowException(std::string(text));
    return nullptr;
}

JsValueRef FailWithReason(std::string_view text) {
    std::string message(text);
    const std::string reason = TakeShownErrors();
    // Separates the two texts only when both exist and the first lacks a line end. A message
    // ending in "\r\n" is joined to the reason directly.
    if (!reason.empty() && !message.empty() && message.back() != '\n') message += "\n";
    return Fail(message + reason);
}

// A null return means that an exception has been raised, so callers can pass it straight back to
// the engine.
JsValueRef IntResult(int value) {
    JsValueRef result = nullptr;
    if (JsCreateObject(&result) != JsNoError) return Fail("Failed to create return value.\r\n");
    if (JsIntToNumber(value, &result) != JsNoError) return Fail("Failed to convert return value.\r\n");
    return result;
}

JsValueRef DoubleResult(double value) {
    JsValueRef result = nullptr;
    if (JsCreateObject(&result) != JsNoError) return Fail("Failed to create return value.\r\n");
    if (JsDoubleToNumber(value, &result) != JsNoError) return Fail("Failed to convert return value.\r\n");
    return result;
}

bool ReadNumbers(const Call& call, int first, std::initializer_list<const char*> names, double* out) {
    int k = 0;
    for (const char* name : names) {
        if (!call.Num(first + k, name, out[k])) return false;
        ++k;
    }
    return true;
}

}  // namespace mkit
