// The binding kit shared by the kernel's script bindings: the run-control test on entry, the
// argument-count test with its usage line, one table-driven reader for the argument kinds and
// the script results. Every function runs on the engine thread inside a native callback; a
// refusal raises its text as a script exception and the handler returns undefined (nullptr).
//
//   JsValueRef GenBrick2D(JsValueRef, bool, JsValueRef* argv, unsigned short argc, void*) {
//       bkit::Call call(argv, argc);
//       if (!call.Enter() || !call.Count({5}, kUsage)) return nullptr;
//       double lx, ly; int32_t nx, ny, group;
//       if (!call.Read({bkit::Num(0, "fLengthX", lx), bkit::Num(1, "fLengthY", ly),
//                       bkit::Int1(2, "iNoX", nx), ...})) return nullptr;
//       ...
//   }
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "scripthost/engine/engine_api.h"
#include "tovrix/message_text.h"

struct IKernelCommon;
struct IKernelIndividual;

// The native signature of every handler.
#define BKIT_HANDLER(name) JsValueRef name(JsValueRef, bool, JsValueRef* argv, unsigned short argc, void*)

namespace bkit {

// The kinds of script arguments.
enum class Kind {
    String,     // a script string only
    Number,     // a script number only
    Integer,    // a whole number in the signed 32-bit range; two refusal texts
    Boolean,    // a script boolean only
    List,       // fixed length: any value's string form, comma-separated pieces read as atof does
    IntList,    // as List, the pieces read as atoi does
    OpenList,   // as List, one value per piece
    Text,       // any value's string form, as text
    Id,         // a whole number of a signed (or unsigned int) 32-bit variant, its 32 bits
    Pairs,      // a (time, value) table: any value's string form, an even count of pieces
    NumOrWord,  // a number truncated toward zero within a range, or one of a list of words
    Path,       // a script string; an empty one asks the host's file dialog
};

// The rows of a pair table: piece 2k is times[k], piece 2k + 1 values[k].
struct PairTable {
    std::vector<double> times;
    std::vector<double> values;
};

// A number-or-word argument: a number must lie in [low, high]; word k (compared without regard
// to case) stands for low + k.
struct WordChoice {
    const char* const* words = nullptr;
    int wordCount = 0;
    int low = 0;
    int high = 0;
    int32_t* out = nullptr;
};

// A file-path argument: the dialog's filter, default extension and kind; the chosen path.
struct PathChoice {
    const char* filter = "";
    const char* extension = "";
    bool save = false;
    std::string* out = nullptr;
    bool* cancelled = nullptr;  // set when the dialog was cancelled
};

// One argument to read: its position (0-based, `this` excluded), kind, refusal texts and target.
struct Arg {
    Kind kind;
    int index;
    std::string badText;     // the value does not convert
    std::string notIntText;  // Integer only: converts, but not to a 32-bit integer
    void* target;            // std::string*, double*, int32_t*, bool*, double[n], std::vector<double>*
    int length = 0;          // List and IntList: the count; Pairs: the least count of pieces
};

// Texts of the message rule, built from the name in the usage line.
std::string NumberText(std::string_view name);         // "invalid NAME argument\r\n"
std::string IntegerText(std::string_view name);        // "invalid NAME argument.\r\n"
std::string MustBeIntegerText(std::string_view name);  // "NAME argument must be integer.\r\n"

// Constructors for the argument table.
inline Arg Str(int i, std::string bad, std::string& out) {
    return {Kind::String, i, std::move(bad), {}, &out};
}
inline Arg Txt(int i, std::string bad, std::string& out) {
    return {Kind::Text, i, std::move(bad), {}, &out};
}
inline Arg Bool(int i, std::string bad, bool& out) {
    return {Kind::Boolean, i, std::move(bad), {}, &out};
}
// A number with the rule's text for its name.
inline Arg Num(int i, std::string_view name, double& out) {
    return {Kind::Number, i, NumberText(name), {}, &out};
}
inline Arg NumT(int i, std::string bad, double& out) {
    return {Kind::Number, i, std::move(bad), {}, &out};
}
// An integer with both texts of the rule (unreadable, must be integer).
inline Arg Int(int i, std::string_view name, int32_t& out) {
    return {Kind::Integer, i, IntegerText(name), MustBeIntegerText(name), &out};
}
// An integer with one text for every refusal.
inline Arg Int1(int i, std::string_view name, int32_t& out) {
    std::string t = IntegerText(name);
    return {Kind::Integer, i, t, t, &out};
}
inline Arg IntT(int i, std::string bad, std::string notInt, int32_t& out) {
    return {Kind::Integer, i, std::move(bad), std::move(notInt), &out};
}
inline Arg List(int i, std::string bad, double* out, int length) {
    return {Kind::List, i, std::move(bad), {}, out, length};
}
inline Arg IntList(int i, std::string bad, int32_t* out, int length) {
    return {Kind::IntList, i, std::move(bad), {}, out, length};
}
inline Arg Open(int i, std::string bad, std::vector<double>& out) {
    return {Kind::OpenList, i, std::move(bad), {}, &out};
}
// A group-like integer (group numbers): both texts of the rule.
inline Arg Grp(int i, std::string_view name, int32_t& out) {
    return Int(i, name, out);
}
// An identifier (node, element, bar and face numbers): one text for every refusal.
inline Arg Id(int i, std::string_view name, int32_t& out) {
    std::string t = IntegerText(name);
    return {Kind::Id, i, t, t, &out};
}
// A pair table of at least `minimum` pieces: `bad` when the text does not convert, `shortText`
// when the count of pieces is odd or below the minimum.
inline Arg Pairs(int i, std::string bad, std::string shortText, PairTable& out, int minimum) {
    return {Kind::Pairs, i, std::move(bad), std::move(shortText), &out, minimum};
}
inline Arg Word(int i, std::string bad, WordChoice& choice) {
    return {Kind::NumOrWord, i, std::move(bad), {}, &choice};
}
inline Arg FilePath(int i, std::string bad, PathChoice& choice) {
    return {Kind::Path, i, std::move(bad), {}, &choice};
}

// The file dialog of the host: the chosen full path, or nothing when cancelled. Without a GUI
// (the default) every dialog answers cancelled.
using FileDialogFn = bool (*)(const PathChoice& choice, const std::string& initial, std::string& path);
void SetFileDialog(FileDialogFn dialog);
// Asks the host's file dialog for a path; false when it was cancelled (or there is no GUI).
bool AskFilePath(const PathChoice& choice, std::string& path);
// The same with an initial file name.
bool AskFilePath(const PathChoice& choice, const std::string& initial, std::string& path);

// The host's "Video Settings" dialog for a frame rate: true with the rate chosen (fps holds the
// preset on entry), false when cancelled. Without a GUI it always answers cancelled.
using FrameRateDialogFn = bool (*)(double& fps);
void SetFrameRateDialog(FrameRateDialogFn dialog);
bool AskFrameRate(double& fps);

// List reading: n values from comma-separated pieces, missing ones 0, further ones ignored.
void ReadFixedList(std::string_view text, double* out, int n);
// As ReadFixedList, each piece read as ReadLeadingInteger reads it.
void ReadFixedIntList(std::string_view text, int32_t* out, int n);
// What atoi reads: leading blanks, a sign and the digits after it (beyond 32 bits the nearest
// 32-bit value); 0 without digits.
int32_t ReadLeadingInteger(std::string_view piece);
// One value per piece (commas + 1 values; an empty text gives one 0).
std::vector<double> ReadOpenList(std::string_view text);
// The pair rule: false when the count of pieces is odd or below `minimum`.
bool ReadPairTable(std::string_view text, int minimum, PairTable& out);
// What atof reads: leading blanks, the longest decimal prefix; 0 without one.
double ReadLeadingNumber(std::string_view piece);

// The calls of one handler invocation.
class Call {
public:
    Call(JsValueRef* arguments, unsigned short argumentCount)
        : m_args(arguments + 1), m_count(argumentCount > 0 ? argumentCount - 1 : 0) {}

    // The run-control test: false when a break or skip request was served (the handler then
    // returns undefined at once). A result step noted at the end of the last solve is formed
    // first, before the method reads or changes the model.
    bool Enter() const;
    // The same for the solve commands, which form that step as they begin, and for readers of
    // kernel values that the step does not hold: the step stays noted.
    bool EnterKeepingStep() const;
    // The count (without `this`) is one of `allowed`; else raises the usage text.
    bool Count(std::initializer_list<int> allowed, std::string_view usage) const;
    // At least `minimum` arguments; else raises the usage text.
    bool AtLeast(int minimum, std::string_view usage) const;
    int Size() const { return m_count; }
    JsValueRef At(int i) const { return m_args[i]; }
    JsValueType TypeOf(int i) const;

    // Reads the arguments in table order; the first refusal raises its text and returns false.
    bool Read(std::initializer_list<Arg> table) const;
    bool Read(const Arg& arg) const { return Read({arg}); }

private:
    JsValueRef* m_args;
    int m_count;
};

// Raises a text (UTF-8) as a script Error; always returns nullptr for `return bkit::Fail(...)`.
JsValueRef Fail(std::string_view text);
// The same with the kernel's refusal texts shown since the handler entered (Call::Enter)
// appended, so that the script error says why.
JsValueRef FailWithReason(std::string_view text);

// A kernel refusal (a message box of Kernel_MessageBox) shown during a call that returns without
// a script error is raised as the call's error, with the texts shown, so that a script never goes
// on past a refusal as if the call had been done. True when it raised.
bool RaiseShownRefusal();
void ForgetShownRefusals();

// A kernel call's int result, for a method that returns no value: a result below 0 (a refusal)
// raises the refusal texts shown during the call, or `text` when the kernel showed none. True
// when it raised.
bool Refused(int result, std::string_view text);

// The method F with that rule: every kernel binding registers its methods through it. A method
// that returns a value (a -1 or false of a refusal, say) lets the script see the refusal by it.
template <JsNativeFunction F>
JsValueRef Refusing(JsValueRef callee, bool construct, JsValueRef* argv, unsigned short argc, void* state) {
    ForgetShownRefusals();
    JsValueRef result = F(callee, construct, argv, argc, state);
    if (result) {
        ForgetShownRefusals();
        return result;
    }
    RaiseShownRefusal();
    return nullptr;
}
// Script results; on failure raise the given texts.
JsValueRef Number(double value, std::string_view convertText = "Failed to convert return value.\r\n");
JsValueRef Boolean(bool value);

// The 8-bit text of a script string: UTF-16 up to the first NUL, as UTF-8.
std::string NarrowText(const char16_t* chars, std::size_t length);
// Case-insensitive ASCII comparison.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Host record of the loaded binding: language index and output text.
void SetCommon(IKernelCommon* common);
// Binds the kernel to the document that the common record names (its shared model receives
// the kernel's mesh and results); only the first binding of a kernel load has an effect.
void BindKernel(IKernelCommon* common, IKernelIndividual* individual);
IKernelCommon* Common();
void OutputText(const std::string& text);
int Language();
// The English or the Chinese text of a pair, by the host's language.
__attribute__((format_arg(1), format_arg(2))) inline const char* Tr(const char* english,
                                                                    const char* chinese) {
    return tovrix::Pick_Text(Language(), english, chinese);
}

}  // namespace bkit

namespace bkit {
// The grid import command, registered on both `dyna` and `kelmor`.
JsValueRef ImportGrid(JsValueRef callee, bool construct, JsValueRef* arguments, unsigned short argumentCount,
                      void* state);
// The same command as `dyna.ImportGrid`, whose usage line names it.
JsValueRef DynaImportGrid(JsValueRef callee, bool construct, JsValueRef* arguments,
                          unsigned short argumentCount, void* state);
}  // namespace bkit
