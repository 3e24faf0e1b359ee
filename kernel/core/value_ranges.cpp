/*
 * Tests a value against a range and words the refusal of one outside it, either returned as a
 * string or shown in a message box. The limits and their wording sit in two separate switches, so
 * a changed or added range needs both edited together.
 */
#include "kernel/core/value_ranges.h"

#include <cmath>

#include "kernel/core/host_output.h"
#include "platform/numbers.h"

bool In_Value_Range(ValueRange r, double v) {
    // Must precede the switch: positive infinity would otherwise pass v > 0.0, and Finite tests
    // nothing further.
    if (!std::isfinite(v)) return false;
    switch (r) {
        case ValueRange::Finite:
            return true;
        case ValueRange::Positive:
            return v > 0.0;
        case ValueRange::NonNegative:
            return v >= 0.0;
        case ValueRange::Poisson:
            return v > -1.0 && v < 0.5;
        case ValueRange::Angle:
            return v >= 0.0 && v < 90.0;
        case ValueRange::Fraction:
            return v >= 0.0 && v <= 1.0;
    }
    return false;
}

const char* Value_Range_Words(ValueRange r) {
    switch (r) {
        case ValueRange::Finite:
            return Kernel_Tr("a finite number", "为有限的数");
        case ValueRange::Positive:
            return Kernel_Tr("larger than 0", "大于0");
        case ValueRange::NonNegative:
            return Kernel_Tr("at least 0", "不小于0");
        case ValueRange::Poisson:
            return Kernel_Tr("between -1 and 0.5 (both excluded)", "介于-1与0.5之间（不含两端）");
        case ValueRange::Angle:
            return Kernel_Tr("at least 0 and below 90 degrees", "不小于0且小于90度");
        case ValueRange::Fraction:
            return Kernel_Tr("between 0 and 1", "介于0与1之间");
    }
    return "";
}

std::string Value_Refusal_Text(const char* name, const char* rangeWords, double v) {
    // The text promises that nothing was changed, so callers must check before they store. %g
    // prints six significant digits: a refused Fraction of 1.0000001 reads "now it is 1".
    return tovrix::FormatC(Kernel_Tr("Error! %s should be %s; now it is %g. Nothing was changed.\r\n",
                                     "错误! %s应%s；现在为%g。未做任何修改。\r\n"),
                           name, rangeWords, v);
}

std::string Value_Range_Refusal(ValueRange r, const char* name, double v) {
    if (In_Value_Range(r, v)) return {};
    return Value_Refusal_Text(name, Value_Range_Words(r), v);
}

bool Check_Value_Range(ValueRange r, const char* name, double v) {
    if (In_Value_Range(r, v)) return true;
    Kernel_MessageBox(Value_Refusal_Text(name, Value_Range_Words(r), v));
    return false;
}

bool Check_Code_Range(const char* name, double v, int lo, int hi, const tovrix::TextPair& rangeWords) {
    // Truncation is towards zero, so with lo = 0 and hi = 3 both -0.7 and 3.9 pass, as 0 and 3,
    // while -1 and 4 are refused.
    if (std::isfinite(v) && std::trunc(v) >= lo && std::trunc(v) <= hi) return true;
    Kernel_MessageBox(Value_Refusal_Text(name, Kernel_Tr(rangeWords), v));
    return false;
}
