/*
 * Turns the raw arguments of a native script callback into checked C++ values, and refusals into
 * script exceptions. A handler builds a Call, enters it, tests the count and reads a table of Arg
 * entries; Read passes each entry to ReadOne, whose flags choose the text to raise. List kinds go
 * through the value's string form, are checked for items that are not finite and are then parsed
 * piece by piece. Kernel messages shown since entry are added to an error or raised on their own.
 * The host record and the dialog callbacks are shared by the whole kit and may be null.
 */
#include "bindings/kit/binding_kit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "bindings/kit/finite_arguments.h"
#include "kernel/core/host_output.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/result_publication.h"
#include "platform/numbers.h"
#include "platform/utf.h"
#include "runtime/document/korvan_doc.h"
#include "scripthost/run_control.h"
#include "scripthost/script_error.h"
#include "tovrix/kernel_common.h"
#include "tovrix/run_flags.h"

namespace bkit {

namespace {

// Null until SetCommon is called. The functions that use it test it first, so the readers and the
// entry test also work without a host.
IKernelCommon* gCommon = nullptr;
FileDialogFn gFileDialog = nullptr;
FrameRateDialogFn gFrameRateDialog = nullptr;

// Both bits are cleared together when a request is served, so a skip leaves no break bit behind to
// stop the next call.
constexpr int kBreakBits = tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP;

// Written out instead of using the C library's tests, so the result does not depend on the locale
// and a negative char is no problem.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The script string form of any value (arrays joined by commas, nested ones flattened).
// A conversion that the engine refuses (a Symbol, a throwing toString) leaves its own
// exception pending; the argument's text replaces it.
void DropConversionError() {
    // Without this the engine's exception would still be pending when Call::Read raises the
    // argument's own text.
    bool pending = false;
    if (JsHasException(&pending) == JsNoError && pending) {
        JsValueRef ignored = nullptr;
        JsGetAndClearException(&ignored);
    }
}

// The longest string the engine makes (2^30 - 2 characters): an array whose commas alone would
// be longer cannot be joined, and is refused by its length before the engine walks it.
constexpr double kLongestJoinableArray = 1073741822.0 + 1.0;
// The longest list a command reads (a table of 2^23 pairs): a longer array given for a list is
// refused by its length, before it is joined into its text.
constexpr double kLongestReadList = 16777216.0;

// Only arrays are measured. Any other value, or an array whose length cannot be read, counts as
// not too long and is left to the conversion that follows. With the default limit 1073741823 items
// pass, as they need 1073741822 commas, and one item more is refused.
bool ArrayTooLong(JsValueRef value, double longest = kLongestJoinableArray) {
    JsValueType type;
    if (JsGetValueType(value, &type) != JsNoError || type != JsArray) return false;
    JsPropertyIdRef id = nullptr;
    JsValueRef length = nullptr;
    double n = 0.0;
    if (JsGetPropertyIdFromName(u"length", &id) != JsNoError ||
        JsGetProperty(value, id, &length) != JsNoError || JsNumberToDouble(length, &n) != JsNoError) {
        DropConversionError();
        return false;
    }
    return n > longest;
}

// Uses the engine's own string conversion, so the array [1, [2, 3]] gives "1,2,3". The length test
// has to come first, because the conversion is what walks the array. On false `out` is left as it
// was.
bool StringForm(JsValueRef value, std::string& out, double longest = kLongestJoinableArray) {
    JsValueRef text = nullptr;
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    if (ArrayTooLong(value, longest)) return false;
    if (JsConvertValueToString(value, &text) != JsNoError) {
        DropConversionError();
        return false;
    }
    if (JsStringToPointer(text, &chars, &length) != JsNoError) return false;
    out = NarrowText(chars, length);
    return true;
}

// A list item that is no finite number: the engine writes NaN and the infinities as "NaN" and
// "Infinity" (which the readers would take as 0), and a decimal beyond the largest double reads
// as an infinity.
bool PieceNotFinite(std::string_view piece) {
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    // One sign is dropped so that "-Infinity" is caught in the same way as "Infinity".
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) piece.remove_prefix(1);
    if (piece.substr(0, 3) == "NaN" || piece.substr(0, 8) == "Infinity") return true;
    // A decimal is judged by reading it: "1e999" overflows to infinity and is refused, while a
    // piece without a number reads as 0 and passes.
    return !std::isfinite(ReadLeadingNumber(piece));
}

bool ListNotFinite(std::string_view text) {
    for (;;) {
        const std::size_t comma = text.find(',');
        // For the last piece `comma` is npos and substr takes the rest, so that piece is tested
        // before the loop ends: "1,2,NaN" is refused at its third piece.
        if (PieceNotFinite(text.substr(0, comma))) return true;
        if (comma == std::string_view::npos) return false;
        text.remove_prefix(comma + 1);
    }
}

// The name a list's refusal text gives it ("invalid NAME argument"), else its position.
std::string ListName(const Arg& arg) {
    const std::string_view bad = arg.badText;
    constexpr std::string_view head = "invalid ";
    // "invalid afPos argument" yields "afPos", and other wordings yield the position, "#3" for
    // index 2. The test tail > head.size() also covers "invalid argument", where tail is 7 and
    // head 8 and the length below would wrap around.
    const std::size_t tail = bad.find(" argument");
    if (bad.substr(0, head.size()) == head && tail != std::string_view::npos && tail > head.size())
        return std::string(bad.substr(head.size(), tail - head.size()));
    return "#" + std::to_string(arg.index + 1);
}

// True when the string holds a NUL before its end: the readers of names and keywords would see
// only the text before it.
bool HoldsNul(const char16_t* chars, std::size_t length) {
    return std::u16string_view(chars, length).find(u'\0') != std::u16string_view::npos;
}

// Reads one argument; false when it is refused (the caller raises the text, nulText when a name or
// keyword holds a NUL). A list with an item that is no finite number sets notFinite.
bool ReadOne(JsValueRef value, const Arg& arg, bool& notInteger, bool& notFinite, bool& nulInside) {
    // At most one flag is set, and only together with a false result. False with no flag set means
    // the plain badText.
    notInteger = false;
    notFinite = false;
    nulInside = false;
    switch (arg.kind) {
        case Kind::String: {
            JsValueType type;
            const char16_t* chars = nullptr;
            std::size_t length = 0;
            if (JsGetValueType(value, &type) != JsNoError || type != JsString) return false;
            if (JsStringToPointer(value, &chars, &length) != JsNoError) return false;
            *static_cast<std::string*>(arg.target) = NarrowText(chars, length);
            // The text before the NUL is stored first because Call::Read quotes it in its message.
            // The assignment inside the negation sets the flag and returns false in one step.
            if (HoldsNul(chars, length)) return !(nulInside = true);
            return true;
        }
        case Kind::Text: {
            // Names, words and short lists: a NUL inside is refused as in a string argument.
            std::string& out = *static_cast<std::string*>(arg.target);
            if (!StringForm(value, out, kLongestReadList)) return false;
            JsValueType type;
            const char16_t* chars = nullptr;
            std::size_t length = 0;
            // Only a value that is itself a string is searched for a NUL; for other types the
            // converted text is accepted as it stands.
            if (JsGetValueType(value, &type) == JsNoError && type == JsString &&
                JsStringToPointer(value, &chars, &length) == JsNoError && HoldsNul(chars, length))
                return !(nulInside = true);
            return true;
        }
        case Kind::Number: {
            JsValueType type;
            if (JsGetValueType(value, &type) != JsNoError || type != JsNumber) return false;
            return JsNumberToDouble(value, static_cast<double*>(arg.target)) == JsNoError;
        }
        case Kind::Integer: {
            VARIANT v;
            if (JsValueToVariant(value, &v) != JsNoError) return false;
            // The variant type decides what counts as an integer. A value that converts to another
            // type sets notInteger, which selects the second refusal text.
            if (v.vt != VT_I4) {
                notInteger = true;
                return false;
            }
            *static_cast<int32_t*>(arg.target) = static_cast<int32_t>(v.llVal);
            return true;
        }
        case Kind::Boolean: {
            JsValueType type;
            if (JsGetValueType(value, &type) != JsNoError || type != JsBoolean) return false;
            return JsBooleanToBool(value, static_cast<bool*>(arg.target)) == JsNoError;
        }
        case Kind::List: {
            std::string text;
            if (!StringForm(value, text, kLongestReadList)) return false;
            // Tested before the parse, so a refused list leaves the caller's array unwritten.
            if (ListNotFinite(text)) {
                notFinite = true;
                return false;
            }
            ReadFixedList(text, static_cast<double*>(arg.target), arg.length);
            return true;
        }
        case Kind::IntList: {
            std::string text;
            if (!StringForm(value, text, kLongestReadList)) return false;
            if (ListNotFinite(text)) {
                notFinite = true;
                return false;
            }
            ReadFixedIntList(text, static_cast<int32_t*>(arg.target), arg.length);
            return true;
        }
        case Kind::OpenList: {
            std::string text;
            if (!StringForm(value, text, kLongestReadList)) return false;
            if (ListNotFinite(text)) {
                notFinite = true;
                return false;
            }
            *static_cast<std::vector<double>*>(arg.target) = ReadOpenList(text);
            return true;
        }
        case Kind::Id: {
            VARIANT v;
            if (JsValueToVariant(value, &v) != JsNoError) return false;
            // Unlike Integer, an unsigned variant is accepted too and its bits are kept:
            // 3000000000 held as VT_UINT is stored as -1294967296.
            if (v.vt != VT_I4 && v.vt != VT_UINT) {
                notInteger = true;
                return false;
            }
            *static_cast<int32_t*>(arg.target) = static_cast<int32_t>(static_cast<uint32_t>(v.llVal));
            return true;
        }
        case Kind::Pairs: {
            std::string text;
            if (!StringForm(value, text, kLongestReadList)) return false;
            if (ListNotFinite(text)) {
                notFinite = true;
                return false;
            }
            if (ReadPairTable(text, arg.length, *static_cast<PairTable*>(arg.target))) return true;
            notInteger = true;  // the second text: a malformed table
            return false;
        }
        case Kind::NumOrWord: {
            // For this kind the target is the WordChoice, and the result goes to the `out` inside
            // it.
            const WordChoice& choice = *static_cast<const WordChoice*>(arg.target);
            JsValueType type;
            if (JsGetValueType(value, &type) != JsNoError) return false;
            if (type == JsNumber) {
                double number = 0.0;
                if (JsNumberToDouble(value, &number) != JsNoError) return false;
                // Truncation comes before the range test: with low 0 and high 4, both 4.9 and -0.5
                // pass, as 4 and 0, while 5 is refused. The negated condition below also refuses
                // NaN, which fails every comparison.
                number = std::trunc(number);
                if (!(number >= choice.low && number <= choice.high)) return false;
                *choice.out = static_cast<int32_t>(number);
                return true;
            }
            if (type != JsString) return false;
            const char16_t* chars = nullptr;
            std::size_t length = 0;
            if (JsStringToPointer(value, &chars, &length) != JsNoError) return false;
            const std::string word = NarrowText(chars, length);
            int k = 0;
            // With low = 1 the third word gives 3. Words are not measured against `high`, so the
            // word list has to agree with the range.
            for (; k < choice.wordCount; ++k) {
                if (EqualsNoCase(word, choice.words[k])) {
                    *choice.out = choice.low + k;
                    return true;
                }
            }
            return false;
        }
        case Kind::Path: {
            const PathChoice& choice = *static_cast<const PathChoice*>(arg.target);
            JsValueType type;
            const char16_t* chars = nullptr;
            std::size_t length = 0;
            if (JsGetValueType(value, &type) != JsNoError || type != JsString) return false;
            if (JsStringToPointer(value, &chars, &length) != JsNoError) return false;
            std::string path = NarrowText(chars, length);
            if (HoldsNul(chars, length)) {
                *choice.out = path;
                return !(nulInside = true);
            }
            if (choice.cancelled) *choice.cancelled = false;
            if (path.empty()) {
                std::string chosen;
                // A cancelled dialog, or none at all, is not a refusal: the argument still reads
                // as true, with an empty path. The handler has to look at `cancelled` or at the
                // empty path before it goes on.
                if (!gFileDialog || !gFileDialog(choice, path, chosen)) {
                    if (choice.cancelled) *choice.cancelled = true;
                    chosen.clear();
                }
                path = chosen;
            }
            *choice.out = path;
            return true;
        }
    }
    return false;
}

}  // namespace

void SetFileDialog(FileDialogFn dialog) {
    gFileDialog = dialog;
}

void SetFrameRateDialog(FrameRateDialogFn dialog) {
    gFrameRateDialog = dialog;
}

bool AskFrameRate(double& fps) {
    // With no dialog set nothing is called, and `fps` keeps the preset it came with.
    return gFrameRateDialog && gFrameRateDialog(fps);
}

bool AskFilePath(const PathChoice& choice, std::string& path) {
    return AskFilePath(choice, std::string(), path);
}

bool AskFilePath(const PathChoice& choice, const std::string& initial, std::string& path) {
    // Cleared first, so that without a dialog the caller gets an empty path and not an earlier
    // one.
    path.clear();
    return gFileDialog && gFileDialog(choice, initial, path);
}

bool ReadPairTable(std::string_view text, int minimum, PairTable& out) {
    // An empty text counts as one piece and is refused as odd. "0,1,2,5" has four pieces and gives
    // times {0, 2} and values {1, 5}.
    const std::size_t pieces = static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
    // A negative minimum is raised to 0 before the cast, which would otherwise make it a huge
    // unsigned number. `out` is not touched on refusal.
    if (pieces % 2 != 0 || pieces < static_cast<std::size_t>(std::max(minimum, 0))) return false;
    // ReadOpenList splits at the same commas, so `all` holds exactly `pieces` values and the
    // indexes below stay in range.
    const std::vector<double> all = ReadOpenList(text);
    out.times.assign(pieces / 2, 0.0);
    out.values.assign(pieces / 2, 0.0);
    for (std::size_t k = 0; k < pieces / 2; ++k) {
        out.times[k] = all[2 * k];
        out.values[k] = all[2 * k + 1];
    }
    return true;
}

// ListName looks for this wording to find the name of a list, so a change here has to be matched
// there.
std::string NumberText(std::string_view name) {
    return "invalid " + std::string(name) + " argument\r\n";
}
std::string IntegerText(std::string_view name) {
    return "invalid " + std::string(name) + " argument.\r\n";
}
std::string MustBeIntegerText(std::string_view name) {
    return std::string(name) + " argument must be integer.\r\n";
}

// Finds the end of the decimal prefix by hand and converts just that part: " -2.5e3mm" gives
// -2500, "0x10" gives 0 and "abc" gives 0.
double ReadLeadingNumber(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && IsBlank(piece[i])) ++i;
    bool negative = false;
    // The sign is taken off here and put back at the end, because from_chars accepts a minus but
    // not a plus.
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    // Only a decimal form: digits, an optional point and digits, an optional exponent.
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < piece.size() && IsDigit(piece[i])) ++i, ++digits;
    if (i < piece.size() && piece[i] == '.') {
        ++i;
        while (i < piece.size() && IsDigit(piece[i])) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers and a
    // lone "." is 0.
    if (digits == 0) return 0.0;
    std::size_t end = i;
    if (i < piece.size() && (piece[i] == 'e' || piece[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < piece.size() && (piece[j] == '+' || piece[j] == '-')) ++j;
        // An exponent counts only when a digit follows, so "1e" and "1e+" both read as 1.
        if (j < piece.size() && IsDigit(piece[j])) {
            while (j < piece.size() && IsDigit(piece[j])) ++j;
            end = j;
        }
    }
    double value = 0.0;
    const auto result =
        std::from_chars(piece.data() + start, piece.data() + end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // atof gives infinity on overflow and 0 on underflow; from_chars leaves the value alone.
        const std::string_view number = piece.substr(start, end - start);
        const std::size_t e = number.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : INFINITY;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

namespace {
template <class T, class ReadPiece>
void ReadPieces(std::string_view text, T* out, int n, ReadPiece read) {
    // All n targets are zeroed first, so a short text leaves zeros at the end: "1,2" with n = 4
    // gives 1, 2, 0, 0. An empty piece is passed to the reader, which makes it 0.
    for (int k = 0; k < n; ++k) out[k] = T{};
    std::size_t pos = 0;
    for (int k = 0; k < n; ++k) {
        const std::size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) {
            out[k] = read(text.substr(pos));
            return;
        }
        out[k] = read(text.substr(pos, comma - pos));
        pos = comma + 1;
    }
}
}  // namespace

void ReadFixedList(std::string_view text, double* out, int n) {
    ReadPieces(text, out, n, ReadLeadingNumber);
}

void ReadFixedIntList(std::string_view text, int32_t* out, int n) {
    ReadPieces(text, out, n, ReadLeadingInteger);
}

// Stops at the first character that is not a digit, so "3.9" gives 3 and "1e3" gives 1.
int32_t ReadLeadingInteger(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && IsBlank(piece[i])) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    int64_t value = 0;
    // The limit is 2^31, one above INT32_MAX, so that a negative number can reach INT32_MIN:
    // "-3000000000" gives -2147483648 and "3000000000" gives 2147483647. Clamping at each digit
    // keeps the 64-bit product from overflowing however long the text is.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    for (; i < piece.size() && IsDigit(piece[i]); ++i)
        value = std::min(value * 10 + (piece[i] - '0'), kLimit);
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

// The result is never empty, and a trailing comma adds a value: "1,2," gives 1, 2, 0.
std::vector<double> ReadOpenList(std::string_view text) {
    std::vector<double> values;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) {
            values.push_back(ReadLeadingNumber(text.substr(pos)));
            return values;
        }
        values.push_back(ReadLeadingNumber(text.substr(pos, comma - pos)));
        pos = comma + 1;
    }
}

bool Call::Enter() const {
    // The run-control test comes after this, so a noted step is formed even when the call then
    // stops for a break.
    Publish_Pending_Result_Step();
    return EnterKeepingStep();
}

bool Call::EnterKeepingStep() const {
    Start_Parallel_Team();
    // Starts the collection of messages afresh, so that FailWithReason adds only texts shown after
    // this point.
    Kernel_Forget_Shown_Messages();
    tovrix::IHostServices* host = gCommon ? gCommon->m_pHost : nullptr;
    // Without a host there are no run flags, and the engine's own entry test decides.
    if (!host) return !JsRunControlEntryTest();
    // The pause is waited out before the flags are read, so a break requested while paused is
    // served by this call.
    host->WaitWhilePaused();
    std::atomic<int>* flags = host->RunFlags();
    // Loaded once, so both tests below judge the same state.
    const int word = flags->load();
    // The break bit alone decides whether a request is served; a skip bit without it lets the call
    // go on. With both bits the skip text is printed and no exception is raised here, while a
    // break alone raises one.
    if (!(word & tovrix::RUNFLAG_BREAK)) return true;
    if (word & tovrix::RUNFLAG_SKIP)
        host->OutputText("Script skipped by user.\r\n");
    else
        ThrowException(u"Script broken by user.\r\n");
    // Clears the two bits atomically, so other flags set meanwhile by another thread are kept.
    flags->fetch_and(~kBreakBits);
    return false;
}

bool Call::Count(std::initializer_list<int> allowed, std::string_view usage) const {
    for (int n : allowed)
        if (n == m_count) return true;
    Fail(usage);
    return false;
}

bool Call::AtLeast(int minimum, std::string_view usage) const {
    if (m_count >= minimum) return true;
    Fail(usage);
    return false;
}

// An argument that was not passed reports JsUndefined, so optional ones can be tested without
// looking at Size first. `i` must not be negative.
JsValueType Call::TypeOf(int i) const {
    JsValueType type = JsUndefined;
    if (i < m_count) JsGetValueType(m_args[i], &type);
    return type;
}

bool Call::Read(std::initializer_list<Arg> table) const {
    for (const Arg& arg : table) {
        bool notInteger = false, notFinite = false, nulInside = false;
        // A missing argument is refused with the same badText as one of the wrong type. Targets
        // read earlier in the table keep their new values after a refusal.
        if (arg.index < m_count && ReadOne(m_args[arg.index], arg, notInteger, notFinite, nulInside))
            continue;
        if (nulInside) {
            // Only String, Text and Path set nulInside. The first two point straight at a string,
            // but Path points at its PathChoice, so the text has to be taken from `out`.
            const std::string& text = arg.kind == Kind::Path
                                          ? *static_cast<const PathChoice*>(arg.target)->out
                                          : *static_cast<const std::string*>(arg.target);
            Fail(arg.badText +
                 tovrix::FormatC(Tr("Error! The text \"%s\" is followed by a NUL character and more "
                                    "text. Nothing was done.\r\n",
                                    "错误! 文本\"%s\"之后有NUL字符及其他内容。未执行任何操作。\r\n"),
                                 text.c_str()));
            return false;
        }
        if (notFinite)
            RefuseNotFinite(ListName(arg).c_str());
        else
            Fail(notInteger ? arg.notIntText : arg.badText);
        return false;
    }
    return true;
}

JsValueRef Fail(std::string_view text) {
    ThrowException(std::string(text));
    return nullptr;
}

JsValueRef FailWithReason(std::string_view text) {
    std::string message(text);
    const std::string reason = Kernel_Take_Shown_Messages();
    // A line break is added only when the text lacks one, so the kernel's reason starts on its own
    // line.
    if (!reason.empty() && !message.empty() && message.back() != '\n') message += "\n";
    return Fail(message + reason);
}

void ForgetShownRefusals() {
    Kernel_Forget_Shown_Messages();
}

bool RaiseShownRefusal() {
    if (!Kernel_Any_Shown_Messages()) return false;
    bool pending = false;
    // An exception already pending wins: the kernel texts are dropped, so they neither replace it
    // nor turn up in a later error.
    if (JsHasException(&pending) != JsNoError || pending) {
        Kernel_Forget_Shown_Messages();
        return false;
    }
    std::string texts = Kernel_Take_Shown_Messages();
    while (!texts.empty() && (texts.back() == '\n' || texts.back() == '\r')) texts.pop_back();
    // Messages made only of line breaks leave nothing to report and raise nothing.
    if (texts.empty()) return false;
    Fail(texts + "\r\n");
    return true;
}

// Picks the error by rank: an exception already pending stays, then come the kernel's shown texts,
// and `text` is used only when there are none.
bool Refused(int result, std::string_view text) {
    if (result >= 0) return false;
    bool pending = false;
    if (JsHasException(&pending) == JsNoError && pending) return true;
    if (!RaiseShownRefusal()) Fail(text);
    return true;
}

JsValueRef Number(double value, std::string_view convertText) {
    JsValueRef result = nullptr;
    if (JsDoubleToNumber(value, &result) != JsNoError) return Fail(convertText);
    return result;
}

JsValueRef Boolean(bool value) {
    JsValueRef result = nullptr;
    if (JsBoolToBoolean(value, &result) != JsNoError) return Fail("Failed to convert return value.\r\n");
    return result;
}

// "ab", a NUL and "cd" give "ab". The cut is silent here, which is why ReadOne asks HoldsNul about
// the full string.
std::string NarrowText(const char16_t* chars, std::size_t length) {
    std::u16string_view view(chars, length);
    const std::size_t nul = view.find(u'\0');
    if (nul != std::u16string_view::npos) view = view.substr(0, nul);
    return tovrix::Utf16ToBytes(view);
}

// Only A to Z are folded. Other bytes, such as those of UTF-8 letters outside ASCII, must match
// exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

void SetCommon(IKernelCommon* common) {
    gCommon = common;
}
IKernelCommon* Common() {
    return gCommon;
}
int Language() {
    // Without a host record the language index is 0, so Tr can be used before SetCommon.
    return gCommon ? gCommon->m_iLanguage : 0;
}
void OutputText(const std::string& text) {
    if (gCommon && gCommon->m_pHost) gCommon->m_pHost->OutputText(text);
}

void BindKernel(IKernelCommon* common, IKernelIndividual* individual) {
    CKorvanDoc* doc = common ? common->m_pDoc : nullptr;
    // Without a document the model pointer is passed as null too, since taking the address of a
    // member through a null `doc` is not allowed.
    InitKelmor(nullptr, doc, doc ? &doc->m_dem : nullptr, common, individual);
}

}  // namespace bkit

// Each plug-in holds its own copy of the kit: the host binds its dialog in every one.
extern "C" __attribute__((visibility("default"))) void Bkit_SetFileDialog(bkit::FileDialogFn dialog) {
    bkit::SetFileDialog(dialog);
}

// The C linkage keeps the name unmangled, so it can be looked up by name in a loaded plug-in, and
// the visibility attribute exports it even when the library hides its symbols by default.
extern "C" __attribute__((visibility("default"))) void Bkit_SetFrameRateDialog(
    bkit::FrameRateDialogFn dialog) {
    bkit::SetFrameRateDialog(dialog);
}
