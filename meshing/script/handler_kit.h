// The handler conventions shared by the `geo`, `mesh` and `meshing` objects: the run-control test
// on entry, the usage test, the argument readers (number, integer, converted string, unconverted
// string, array of comma fields read as atof or atoi reads them) and the results. A refusal
// raises its text as a script exception and the handler returns undefined (nullptr).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "scripthost/engine/engine_api.h"

struct IKernelCommon;

#define MKIT_HANDLER(name) JsValueRef name(JsValueRef, bool, JsValueRef* argv, unsigned short argc, void*)

namespace mkit {

void SetCommon(IKernelCommon* common);
void OutputText(const std::string& text);

// Texts of the conventions, from the argument's name.
std::string NumberText(std::string_view name);         // "invalid NAME argument\r\n"
std::string IntegerText(std::string_view name);        // "invalid NAME argument."
std::string MustBeIntegerText(std::string_view name);  // "NAME argument must be integer.\r\n"
std::string StringText(std::string_view name);         // "invalid NAME argument.\n"
std::string RawStringText(std::string_view name);      // "Invalid NAME argument\r\n"

// The values of the comma fields of a text: fields 1..n as atof reads them (missing ones 0), and
// every field (commas + 1) as atof or atoi reads it.
void ReadFields(std::string_view text, double* out, int n);
std::vector<double> ReadAllFields(std::string_view text);
std::vector<int> ReadAllIntFields(std::string_view text);

class Call {
public:
    Call(JsValueRef* arguments, unsigned short count)
        : m_args(arguments + 1), m_count(count > 0 ? count - 1 : 0) {}

    // False when a break or skip request was served.
    bool Enter() const;
    // The count (without `this`) is one of `allowed`; else raises the usage text.
    bool Count(std::initializer_list<int> allowed, std::string_view usage) const;
    int Size() const { return m_count; }
    bool IsNumber(int i) const;

    bool Num(int i, std::string_view name, double& out) const;
    // Arguments first, first + 1, ... as numbers named in turn by `names`, into out[0], out[1], ...
    bool Nums(int first, std::initializer_list<const char*> names, double* out) const;
    bool NumT(int i, std::string_view text, double& out) const;
    bool Int(int i, std::string_view name, int& out) const;
    bool Str(int i, std::string_view text, std::string& out) const;
    bool RawStr(int i, std::string_view text, std::string& out) const;
    // Arrays: the first n fields as reals, every field as reals, every field as integers.
    bool Fields(int i, std::string_view text, double* out, int n) const;
    bool AllFields(int i, std::string_view text, std::vector<double>& out) const;
    bool Ids(int i, std::string_view text, std::vector<int>& out) const;

private:
    JsValueRef* m_args;
    int m_count;
};

// Numbers first, first + 1, ... by their names into out[0], out[1], ...; false at the first refused.
bool ReadNumbers(const Call& call, int first, std::initializer_list<const char*> names, double* out);

JsValueRef Fail(std::string_view text);
// The same with the texts of the error boxes shown since the handler entered (Call::Enter)
// appended, so that the script error says why.
JsValueRef FailWithReason(std::string_view text);
JsValueRef IntResult(int value);
JsValueRef DoubleResult(double value);

}  // namespace mkit
