// Locale-independent number parsing and printing: a German desktop never reads or writes "1,5".
#pragma once

#include <string>
#include <string_view>

namespace tovrix {

// Whole text must be a number (leading and trailing blanks allowed). Returns false otherwise.
bool ParseDouble(std::string_view text, double& out);
bool ParseInt(std::string_view text, long long& out);

// printf-style formatting in the "C" locale, whatever the process locale is.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tovrix
