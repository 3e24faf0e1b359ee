// Little-endian fields of the model stream and the document stream on std::streams, written and
// read one by one. CStreamIn knows where its stream ends and refuses any field, count or text
// that would run past it, so a damaged count never makes the reader allocate or index beyond
// what the stream holds. Both are short-lived views over a stream that the caller owns.
#pragma once

#include <bit>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace DemV {

class CStreamOut {
public:
    explicit CStreamOut(std::ostream& out) : m_out(out) {}

    void U8(std::uint8_t v) { m_out.put(static_cast<char>(v)); }
    void U16(std::uint16_t v) { Put(v, 2); }
    void I32(std::int32_t v) { Put(static_cast<std::uint32_t>(v), 4); }
    void U32(std::uint32_t v) { Put(v, 4); }
    void U64(std::uint64_t v) { Put(v, 8); }
    void F64(double v) { Put(std::bit_cast<std::uint64_t>(v), 8); }
    void F64s(const double* v, int n) {
        for (int i = 0; i < n; ++i) F64(v[i]);
    }
    void Zeros(int n) {
        for (int i = 0; i < n; ++i) m_out.put('\0');
    }
    void Bytes(const void* p, std::size_t n) { m_out.write(static_cast<const char*>(p), std::streamsize(n)); }
    // A count field: the size as uint32.
    void Count(std::size_t n) { U32(static_cast<std::uint32_t>(n)); }
    // A text: uint32 length, then the bytes.
    void Text(const std::string& s) {
        Count(s.size());
        Bytes(s.data(), s.size());
    }
    std::ostream& Stream() { return m_out; }

private:
    void Put(std::uint64_t v, int n) {
        char b[8];
        for (int i = 0; i < n; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        m_out.write(b, n);
    }
    std::ostream& m_out;
};

class CStreamIn {
public:
    // The stream must be seekable; its end is taken once here.
    explicit CStreamIn(std::istream& in) : m_in(in) {
        const std::istream::pos_type here = in.tellg();
        in.seekg(0, std::ios::end);
        const std::istream::pos_type end = in.tellg();
        in.seekg(here);
        m_bOk = in.good() && here != std::istream::pos_type(-1) && end >= here;
        m_nLeft = m_bOk ? static_cast<std::uint64_t>(end - here) : 0;
    }

    bool Ok() const { return m_bOk; }
    std::uint64_t Left() const { return m_bOk ? m_nLeft : 0; }

    bool Bytes(void* p, std::size_t n) {
        if (!m_bOk || n > m_nLeft || !m_in.read(static_cast<char*>(p), std::streamsize(n)))
            return m_bOk = false;
        m_nLeft -= n;
        return true;
    }
    bool Skip(std::size_t n) {
        if (!m_bOk || n > m_nLeft || !m_in.ignore(std::streamsize(n))) return m_bOk = false;
        m_nLeft -= n;
        return true;
    }
    bool U8(std::uint8_t& v) { return Bytes(&v, 1); }
    bool I8(std::int8_t& v) { return Bytes(&v, 1); }
    bool U16(std::uint16_t& v) { return Get(v, 2); }
    bool U32(std::uint32_t& v) { return Get(v, 4); }
    bool I32(std::int32_t& v) {
        std::uint32_t u = 0;
        if (!Get(u, 4)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool U64(std::uint64_t& v) { return Get(v, 8); }
    bool I64(std::int64_t& v) {
        std::uint64_t u = 0;
        if (!Get(u, 8)) return false;
        v = static_cast<std::int64_t>(u);
        return true;
    }
    bool F64(double& v) {
        std::uint64_t u = 0;
        if (!Get(u, 8)) return false;
        v = std::bit_cast<double>(u);
        return true;
    }
    bool F64s(double* v, int n) {
        for (int i = 0; i < n; ++i)
            if (!F64(v[i])) return false;
        return true;
    }
    // A uint32 count of entries that take at least entryBytes each: refused when the stream
    // cannot hold that many.
    bool Count(std::uint32_t& n, std::uint64_t entryBytes) {
        if (!U32(n)) return false;
        if (entryBytes && std::uint64_t(n) * entryBytes > m_nLeft) return m_bOk = false;
        return true;
    }
    // A text of a uint32 length; a length beyond the stream is refused, any other is read in full.
    bool Text(std::string& s) {
        std::uint32_t n = 0;
        if (!Count(n, 1)) return false;
        s.resize(n);
        return Bytes(s.data(), n);
    }
    // An end byte: true when it is 0.
    bool End() {
        std::uint8_t b = 1;
        return U8(b) && b == 0;
    }
    std::istream& Stream() { return m_in; }
    // After a record read directly from the stream (the selection records): the bytes it took.
    bool Resync() {
        const std::uint64_t before = m_nLeft;
        CStreamIn now(m_in);
        if (!now.m_bOk || now.m_nLeft > before) return m_bOk = false;
        m_nLeft = now.m_nLeft;
        return true;
    }

private:
    template <typename T>
    bool Get(T& v, int n) {
        unsigned char b[8];
        if (!Bytes(b, std::size_t(n))) return false;
        std::uint64_t u = 0;
        for (int i = 0; i < n; ++i) u |= std::uint64_t(b[i]) << (8 * i);
        v = static_cast<T>(u);
        return true;
    }
    std::istream& m_in;
    std::uint64_t m_nLeft = 0;
    bool m_bOk = false;
};

}  // namespace DemV
