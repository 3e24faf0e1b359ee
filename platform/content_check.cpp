/*
 * Seals a byte string with a trailing CRC section and later tells whether such a section is
 * present and still fits. Writer and checker share one table-driven CRC and store integers byte by
 * byte, so the result does not depend on the machine's byte order.
 */
#include "platform/content_check.h"

#include <cstring>

namespace tovrix {
namespace {

struct CrcTable {
    uint64_t entry[256];
    constexpr CrcTable() : entry() {
        constexpr uint64_t poly = 0xC96C5795D7870F42ULL;  // ECMA-182, reflected
        for (uint64_t i = 0; i < 256; ++i) {
            uint64_t c = i;
            // Eight one-bit steps give the CRC of the single byte i. For i = 128, seven shifts
            // leave 1 and the eighth yields poly itself.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ poly : c >> 1;
            entry[i] = c;
        }
    }
};
constexpr CrcTable kCrcTable;

void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t GetU64(const char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

}  // namespace

uint64_t ContentCrc64(uint64_t crc, const unsigned char* bytes, std::size_t n) {
    // Undoes the inversion of the return value, so an earlier result passed as crc continues over
    // the next bytes; 0 starts anew.
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = kCrcTable.entry[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void AppendContentCheck(std::string& bytes, const char (&tag)[8]) {
    const uint64_t crc = ContentCrc64(0, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    PutU64(bytes, crc);
    PutU64(bytes, 8);
    bytes.append(tag, 8);
}

ContentCheckState CheckContents(std::string_view bytes, const char (&tag)[8], std::size_t& contentSize) {
    contentSize = bytes.size();
    if (bytes.size() < kContentCheckBytes) return ContentCheckState::Absent;
    const char* tail = bytes.data() + bytes.size() - kContentCheckBytes;
    // The tag decides first: without it the bytes are plain contents and contentSize stays the
    // full size.
    if (std::memcmp(tail + 16, tag, 8) != 0) return ContentCheckState::Absent;
    contentSize = bytes.size() - kContentCheckBytes;
    if (GetU64(tail + 8) != 8) return ContentCheckState::Fails;
    const uint64_t crc = ContentCrc64(0, reinterpret_cast<const unsigned char*>(bytes.data()), contentSize);
    return crc == GetU64(tail) ? ContentCheckState::Fits : ContentCheckState::Fails;
}

}  // namespace tovrix
