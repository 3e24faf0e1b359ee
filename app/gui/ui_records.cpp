#include "app/gui/ui_records.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

namespace gui {

namespace {

// Records without id of three older modules and the ids they take.
struct LegacyName {
    const char* name;
    std::uint8_t last;
};
constexpr LegacyName kLegacyNames[] = {{"uDrovel", 0x88}, {"uKlimsade", 0x89}, {"uVostrane", 0x8A}};
constexpr std::uint8_t kLegacyIdHead[15] = {0x31, 0xEC, 0xB7, 0xFF, 0x47, 0x8B, 0xCB, 0x42,
                                            0x9B, 0x9C, 0xE0, 0xBF, 0x8C, 0x22, 0x2E};

bool ReadBytes(std::istream& in, void* to, std::size_t n) {
    in.read(static_cast<char*>(to), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n;
}

bool ReadText(std::istream& in, std::size_t n, std::string& text) {
    text.assign(n, '\0');
    return n == 0 || ReadBytes(in, text.data(), n);
}

void WriteU64(std::ostream& out, std::uint64_t v) {
    char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<char>(v >> (8 * i) & 0xFF);
    out.write(b, 8);
}

void WriteText(std::ostream& out, const std::string& text) {
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    out.put(static_cast<char>(n));
    out.write(text.data(), static_cast<std::streamsize>(n));
}

}  // namespace

UiRecordsRead ReadUiRecords(std::istream& in, const CUiModules& modules, void* document,
                            std::vector<UiModuleRecord>& kept) {
    UiRecordsRead result;
    const auto& registered = modules.Modules();
    for (;;) {
        UiModuleRecord record;
        std::uint8_t first = 0, nameLength = 0, descLength = 0;
        if (!ReadBytes(in, &first, 1)) {
            result.m_bShortRead = true;
            break;
        }
        if (first == 16) {
            record.m_bHasId = true;
            if (!ReadBytes(in, record.m_id.m_aBytes.data(), 16) || !ReadBytes(in, &nameLength, 1)) {
                result.m_bShortRead = true;
                break;
            }
        } else {
            nameLength = first;
        }
        if (nameLength == 0) break;  // the end byte
        std::uint8_t size[8];
        if (!ReadText(in, nameLength, record.m_strName) || !ReadBytes(in, &descLength, 1) ||
            !ReadText(in, descLength, record.m_strDescription) || !ReadBytes(in, size, 8)) {
            result.m_bShortRead = true;
            break;
        }
        std::uint64_t dataSize = 0;
        for (int i = 7; i >= 0; --i) dataSize = dataSize << 8 | size[i];
        if (!record.m_bHasId)
            for (const LegacyName& legacy : kLegacyNames)
                if (record.m_strName == legacy.name) {
                    std::memcpy(record.m_id.m_aBytes.data(), kLegacyIdHead, 15);
                    record.m_id.m_aBytes[15] = legacy.last;
                    record.m_bHasId = true;
                }
        const auto module = record.m_bHasId ? registered.find(record.m_id) : registered.end();
        if (module != registered.end() && module->second.m_pfnNotify) {
            // The module reads its data itself; the stream goes on at the record's end.
            const std::streampos start = in.tellg();
            module->second.m_pfnNotify(UIN_LOAD_DATA, document, &in);
            in.clear();
            in.seekg(start + static_cast<std::streamoff>(dataSize));
            if (!in || in.tellg() != start + static_cast<std::streamoff>(dataSize)) {
                result.m_bShortRead = true;
                break;
            }
            continue;
        }
        // Read in pieces, so a size larger than the file allocates no more than the file holds.
        std::string data;
        char piece[65536];
        std::uint64_t left = dataSize;
        while (left > 0) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof piece));
            if (!ReadBytes(in, piece, n)) break;
            data.append(piece, n);
            left -= n;
        }
        if (left > 0) {
            result.m_bShortRead = true;
            break;
        }
        record.m_strData = std::move(data);
        kept.push_back(std::move(record));
    }
    if (result.m_bShortRead) {
        result.m_iVersion = -1;
        return result;
    }
    std::uint8_t version = 0;
    result.m_iVersion = ReadBytes(in, &version, 1) ? version : -1;
    return result;
}

void WriteUiRecords(std::ostream& out, const std::vector<UiModuleRecord>& kept, const CUiModules& modules,
                    void* document) {
    for (const UiModuleRecord& record : kept) {
        if (record.m_bHasId) {
            out.put(16);
            out.write(reinterpret_cast<const char*>(record.m_id.m_aBytes.data()), 16);
        }
        WriteText(out, record.m_strName);
        WriteText(out, record.m_strDescription);
        WriteU64(out, record.m_strData.size());
        out.write(record.m_strData.data(), static_cast<std::streamsize>(record.m_strData.size()));
    }
    for (const auto& [id, info] : modules.Modules()) {
        if (!info.m_pfnNotify || info.m_pfnNotify(UIN_HAS_DATA, document, &out) == 0) continue;
        if (info.m_strName.empty()) continue;  // a record needs a name of one byte at least
        out.put(16);
        out.write(reinterpret_cast<const char*>(id.m_aBytes.data()), 16);
        WriteText(out, info.m_strName);
        WriteText(out, info.m_strDescription);
        const std::streampos sizeAt = out.tellp();
        WriteU64(out, 0);
        const std::streampos dataAt = out.tellp();
        info.m_pfnNotify(UIN_SAVE_DATA, document, &out);
        const std::streampos end = out.tellp();
        out.seekp(sizeAt);
        WriteU64(out, static_cast<std::uint64_t>(end - dataAt));
        out.seekp(end);
    }
    out.put(0);
    out.put(0);
}

}  // namespace gui
