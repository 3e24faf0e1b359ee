// The check that ends every state file written now: tests that lay out or alter a file's blocks
// by hand take it off first, leaving the file as one written before files carried it.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "kernel/core/state.h"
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

// The mark of a build that writes the check, before the check.
constexpr std::size_t Mark_Bytes = 8 + sizeof kelmor::Checked_Build_Tag;

// The bytes without their check section and the mark before it, and with the version of the
// earlier builds; empty when they have no valid check.
inline std::vector<char> Without_Check(const std::vector<char>& bytes) {
    if (!Has_Valid_Check(bytes)) return {};
    std::vector<char> out(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(Section_Bytes));
    if (out.size() >= Mark_Bytes &&
        std::memcmp(out.data() + out.size() - 8, kelmor::Checked_Build_Tag, 8) == 0)
        out.resize(out.size() - Mark_Bytes);
    if (out.size() >= 8 && kelmor::Decode_LE<uint64_t>(reinterpret_cast<const unsigned char*>(out.data())) ==
                               static_cast<uint64_t>(kelmor::Checked_Version))
        kelmor::Encode_LE<uint64_t>(static_cast<uint64_t>(::Version),
                                    reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

// The bytes of an earlier build (without the mark): the sections' tags of files written with their check (the
// pending node forces, then the working values before them) put back to those of files without.
inline void Unmark_Sections(std::vector<char>& bytes) {
    std::size_t end = bytes.size();
    const struct {
        const char* checked;
        const char* plain;
    } tags[] = {{kelmor::Pending_Node_Forces_Tag_Checked, kelmor::Pending_Node_Forces_Tag},
                {kelmor::Working_Values_Tag_Checked, kelmor::Working_Values_Tag}};
    for (const auto& tag : tags) {
        if (end < 16 || std::memcmp(bytes.data() + end - 8, tag.checked, 8) != 0) continue;
        std::memcpy(bytes.data() + end - 8, tag.plain, 8);
        const uint64_t count =
            kelmor::Decode_LE<uint64_t>(reinterpret_cast<const unsigned char*>(bytes.data() + end - 16));
        if (count > end - 16) return;
        end -= 16 + static_cast<std::size_t>(count);
    }
}

// Takes the check section off the file, leaving it as an earlier build wrote it (its sections'
// tags unmarked); false when it has no valid one.
inline bool Strip_Check(const std::filesystem::path& path) {
    std::vector<char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    if (!Has_Valid_Check(bytes)) return false;
    bytes = Without_Check(bytes);
    Unmark_Sections(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return true;
}

}  // namespace state_file_check
