// The ranges a physical value must lie in, and the refusal of a value outside its range: the
// texts of the material setters, shared by every setter of a value.
#pragma once

#include <string>

#include "tovrix/message_text.h"

enum class ValueRange : unsigned char {
    Finite,       // any finite number
    Positive,     // finite and > 0
    NonNegative,  // finite and >= 0
    Poisson,      // -1 < v < 0.5
    Angle,        // 0 <= v < 90 (degrees)
    Fraction,     // 0 <= v <= 1
};

// True when v lies in r (not-a-number and the infinities lie in none).
bool In_Value_Range(ValueRange r, double v);

// The words of a range in the host's language ("larger than 0").
const char* Value_Range_Words(ValueRange r);

// "Error! <name> should be <range>; now it is <v>. Nothing was changed.\r\n" in the host's
// language, with the range given in words.
std::string Value_Refusal_Text(const char* name, const char* rangeWords, double v);

// Empty when v lies in r; else the refusal text.
std::string Value_Range_Refusal(ValueRange r, const char* name, double v);

// Shows the refusal in a message box and returns false when v lies outside r.
bool Check_Value_Range(ValueRange r, const char* name, double v);

// The same for an integer code, stored truncated: true when v is finite and truncates into
// lo..hi; else shows the refusal with the range in words (both languages given) and returns false.
bool Check_Code_Range(const char* name, double v, int lo, int hi, const tovrix::TextPair& rangeWords);
