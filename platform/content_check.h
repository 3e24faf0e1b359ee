// The check of a file's contents, as a section after the file's last byte: the CRC-64 (ECMA-182,
// reflected) of every byte before the section (64-bit little-endian), the byte count 8 (64-bit)
// and an 8-byte tag naming the kind of file. Readers that know the section take it off and check
// it; a file without it is read as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovrix {

inline constexpr std::size_t kContentCheckBytes = 8 + 8 + 8;

uint64_t ContentCrc64(uint64_t crc, const unsigned char* bytes, std::size_t n);

// Appends the section over the bytes to them.
void AppendContentCheck(std::string& bytes, const char (&tag)[8]);

enum class ContentCheckState { Absent, Fits, Fails };

// Whether bytes end with a section of the tag and, when they do, whether the bytes before it give
// its CRC. With a section (fitting or not), contentSize is the size before it, else bytes.size().
ContentCheckState CheckContents(std::string_view bytes, const char (&tag)[8], std::size_t& contentSize);

}  // namespace tovrix
