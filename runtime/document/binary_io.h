// Little-endian fields on stdio streams, written and read one by one. The reader knows where its
// range ends and refuses any field, count or length that would run past it.
#pragma once

#include <sys/types.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace UniRst::bin {

// Put and Get build their bytes by shifting and would work on either byte order, but Bytes and Raw
// copy memory as it stands, so blocks of values passed through them need a little-endian machine.
static_assert(std::endian::native == std::endian::little, "result values are stored as in memory");

// Collects fields in memory; nothing reaches the stream until Flush, and bytes not flushed are
// lost with the object.
class Writer {
public:
    void U8(std::uint8_t v) { m_sBytes.push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v) { Put(v); }
    void I16(std::int16_t v) { Put(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v) { Put(v); }
    void U64(std::uint64_t v) { Put(v); }
    void F64(double v) { Put(std::bit_cast<std::uint64_t>(v)); }
    void Bytes(const void* p, std::size_t n) { m_sBytes.append(static_cast<const char*>(p), n); }
    void Zeros(std::size_t n) { m_sBytes.append(n, '\0'); }
    // A text with an 8-bit length; longer texts are cut at 255 bytes so the length stays true.
    void ShortText(const std::string& s) {
        std::size_t n = s.size() < 255 ? s.size() : 255;
        U8(static_cast<std::uint8_t>(n));
        Bytes(s.data(), n);
    }
    // The buffer is emptied even when the write falls short, so a failed Flush cannot be repeated.
    // True means stdio took the bytes, which may still sit in its own buffer.
    bool Flush(std::FILE* f) {
        bool ok = std::fwrite(m_sBytes.data(), 1, m_sBytes.size(), f) == m_sBytes.size();
        m_sBytes.clear();
        return ok;
    }

private:
    template <typename T>
    void Put(T v) {
        // Lowest byte first: the 16-bit value 0x1234 is stored as 34 12.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            m_sBytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::string m_sBytes;
};

// Reads from the stream's current position up to the byte position end.
class Reader {
public:
    // The stream is borrowed, not closed here. Reads continue from its current position without
    // seeking again, so nothing else may move the stream while this reader is in use.
    Reader(std::FILE* f, std::uint64_t pos, std::uint64_t end) : m_pFile(f), m_nPos(pos), m_nEnd(end) {
        m_bOk = fseeko(f, static_cast<off_t>(pos), SEEK_SET) == 0 && pos <= end;
    }
    bool Ok() const { return m_bOk; }
    std::uint64_t Pos() const { return m_nPos; }
    std::uint64_t Left() const { return m_bOk && m_nPos <= m_nEnd ? m_nEnd - m_nPos : 0; }

    // A failure is sticky: once m_bOk is false, later reads fail too, so a caller may read several
    // fields and test Ok once. Comparing n with Left avoids the overflow that m_nPos + n could
    // have.
    bool Raw(void* p, std::size_t n) {
        if (!m_bOk || n > Left() || std::fread(p, 1, n, m_pFile) != n) return m_bOk = false;
        m_nPos += n;
        return true;
    }
    bool Skip(std::uint64_t n) {
        if (!m_bOk || n > Left() || fseeko(m_pFile, static_cast<off_t>(m_nPos + n), SEEK_SET) != 0)
            return m_bOk = false;
        m_nPos += n;
        return true;
    }
    bool U8(std::uint8_t& v) { return Raw(&v, 1); }
    bool U16(std::uint16_t& v) { return Get(v); }
    bool I16(std::int16_t& v) {
        std::uint16_t u;
        if (!Get(u)) return false;
        v = static_cast<std::int16_t>(u);
        return true;
    }
    bool U32(std::uint32_t& v) { return Get(v); }
    bool U64(std::uint64_t& v) { return Get(v); }
    bool F64(double& v) {
        std::uint64_t u;
        if (!Get(u)) return false;
        v = std::bit_cast<double>(u);
        return true;
    }
    bool ShortText(std::string& s) {
        std::uint8_t n;
        if (!U8(n) || n > Left()) return m_bOk = false;
        s.resize(n);
        return Raw(s.data(), n);
    }

private:
    template <typename T>
    bool Get(T& v) {
        // v is assigned only after the whole field was read, so it keeps its old value on failure.
        unsigned char b[sizeof(T)];
        if (!Raw(b, sizeof(T))) return false;
        v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(b[i]) << (8 * i));
        return true;
    }
    std::FILE* m_pFile;
    std::uint64_t m_nPos;
    std::uint64_t m_nEnd;
    bool m_bOk;
};

// Leaves the stream at its end; a Reader made afterwards seeks to its own start.
inline bool FileSize(std::FILE* f, std::uint64_t& size) {
    if (fseeko(f, 0, SEEK_END) != 0) return false;
    off_t end = ftello(f);
    if (end < 0) return false;
    size = static_cast<std::uint64_t>(end);
    return true;
}

}  // namespace UniRst::bin
