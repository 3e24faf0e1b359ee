// The check that ends every state file written now: tests that lay out or alter a file's blocks
// by hand take it off first, leaving the file as one written before files carried it.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "kernel/core/state_dump.h"

namespace state_file_check {

constexpr std::size_t Section_Bytes = 8 + 8 + sizeof kelmor::Checksum_Tag;

// True when the bytes end with the check section (the tag, the count 8) and its CRC-64 is that of
// every byte before it.
inline bool Has_Valid_Check(const std::vector<char>& bytes) {
    if (bytes.size() < Section_Bytes) return false;
    const unsigned char* tail =
        reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size() - Section_Bytes);
    if (std::memcmp(tail + 16, kelmor::Checksum_Tag, 8) != 0) return false;
    if (kelmor::Decode_LE<uint64_t>(tail + 8) != 8) return false;
    const uint64_t crc =
        kelmor::Crc64(0, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size() - Section_Bytes);
    return kelmor::Decode_LE<uint64_t>(tail) == crc;
}

// The bytes without their check section; empty when they have no valid one.
inline std::vector<char> Without_Check(const std::vector<char>& bytes) {
    if (!Has_Valid_Check(bytes)) return {};
    return std::vector<char>(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(Section_Bytes));
}

// Takes the check section off the file; false when it has no valid one.
inline bool Strip_Check(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Has_Valid_Check(bytes)) return false;
    std::filesystem::resize_file(path, bytes.size() - Section_Bytes);
    return true;
}

}  // namespace state_file_check
