// Locale-independent number parsing and printing: a German desktop never reads or writes "1,5".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovrix {

// Whole text must be a number (leading and trailing blanks allowed). Returns false otherwise.
bool ParseDouble(std::string_view text, double& out);
bool ParseInt(std::string_view text, long long& out);

// Reads one number at `pos` the way a "%d" or "%lf" input conversion does: white space is
// skipped, then the longest prefix that forms a number is taken and `pos` moves past it.
// Returns false (pos unchanged) when no number starts there or it does not fit the type.
bool ScanInt32(std::string_view text, size_t& pos, int32_t& out);
bool ScanDouble(std::string_view text, size_t& pos, double& out);

// printf-style formatting in the "C" locale, whatever the process locale is.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tovrix
