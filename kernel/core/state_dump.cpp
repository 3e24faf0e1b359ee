/*
 * Moves the fields of a state dump between memory and a FILE through a 64 KiB buffer on either
 * side. On the way out the typed writers encode to bytes and meet in Put, which also keeps the
 * length and running checksum. On the way in Begin starts a pass and Take hands out the bytes,
 * enforcing the end of the file. Both sides hold on to their first failure, so a caller can run
 * through many fields and test once at the end.
 */
#include "kernel/core/state_dump.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kernel/core/host_output.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "platform/content_check.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "runtime/document/output_loss.h"

namespace kelmor {

namespace {

constexpr std::size_t Buffer_Size = 1 << 16;

}  // namespace

uint64_t Crc64(uint64_t crc, const unsigned char* bytes, std::size_t n) {
    return tovrix::ContentCrc64(crc, bytes, n);  // one table for every file's check
}

// ---- writer ----------------------------------------------------------------------------------

StateWriter::StateWriter(std::FILE* file) : file_(file) {
    buffer_.reserve(Buffer_Size);
}

// The result of this last flush is lost, so a caller that needs to know whether the save worked
// calls Flush itself first. The file must still be open here, and it is not closed.
StateWriter::~StateWriter() {
    Flush();
}

void StateWriter::Put(const unsigned char* bytes, std::size_t n) {
    if (failed_) return;
    // With 65,530 bytes buffered, an 8-byte field would make 65,538, over the limit of 65,536, so
    // the buffer goes out first. A piece larger than the whole buffer also passes through this
    // flush, which keeps the file in order when it is then written directly.
    if (buffer_.size() + n > Buffer_Size && !Flush()) return;
    if (n > Buffer_Size) {
        if (std::fwrite(bytes, 1, n, file_) != n) {
            Fail(tovrix::FileErrorText(errno ? errno : EIO));
            return;
        }
    } else {
        buffer_.insert(buffer_.end(), bytes, bytes + n);
    }
    // Both figures include bytes still in the buffer, so the checksum can be taken and appended
    // without flushing first.
    written_ += n;
    crc_ = Crc64(crc_, bytes, n);
}

void StateWriter::I8(int8_t v) {
    const unsigned char b = static_cast<unsigned char>(v);
    Put(&b, 1);
}

void StateWriter::I32(int32_t v) {
    unsigned char b[4];
    Encode_LE(static_cast<uint32_t>(v), b);
    Put(b, 4);
}

void StateWriter::I64(int64_t v) {
    unsigned char b[8];
    Encode_LE(static_cast<uint64_t>(v), b);
    Put(b, 8);
}

void StateWriter::F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    unsigned char b[8];
    Encode_LE(bits, b);
    Put(b, 8);
}

void StateWriter::F64s(const double* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) F64(v[i]);
}

void StateWriter::Bytes(const void* data, std::size_t n) {
    Put(static_cast<const unsigned char*>(data), n);
}

int StateWriter::Fail(const std::string& reason) {
    if (!failed_) {
        failed_ = true;
        reason_ = reason;
    }
    return -1;
}

// Success means that stdio took the bytes; it may still hold them itself, so a full disk can show
// up as late as fflush or fclose.
bool StateWriter::Flush() {
    if (failed_) return false;
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        Fail(tovrix::FileErrorText(errno ? errno : EIO));
        return false;
    }
    buffer_.clear();
    return true;
}

// ---- reader ----------------------------------------------------------------------------------

StateReader::StateReader(std::FILE* file, uint64_t size)
    : file_(file), fileSize_(size), size_(size), buffer_(Buffer_Size) {}

void StateReader::Begin(bool applying) {
    applying_ = applying;
    pos_ = 0;
    // Bytes left from the previous pass are dropped, or the first reads would return them instead
    // of the start of the file. An end set by SetEnd stays in force across passes.
    bufPos_ = bufLen_ = 0;
    failed_ = false;
    reason_.clear();
    if (std::fseek(file_, 0, SEEK_SET) != 0) Refuse("the file cannot be read");
}

// The length is tested before anything is consumed, so a field that does not fit leaves the
// position where it was. A null out discards the bytes but still advances.
bool StateReader::Take(unsigned char* out, std::size_t n) {
    if (failed_) return false;
    if (n > Remaining()) {
        Refuse("the file ends early");
        return false;
    }
    while (n > 0) {
        if (bufPos_ == bufLen_) {
            // This may read beyond an end set by SetEnd; the test against Remaining above is what
            // keeps such bytes from being handed out.
            bufLen_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
            bufPos_ = 0;
            if (bufLen_ == 0) {
                Refuse("the file cannot be read");
                return false;
            }
        }
        const std::size_t k = std::min(n, bufLen_ - bufPos_);
        if (out) {
            std::memcpy(out, buffer_.data() + bufPos_, k);
            out += k;
        }
        bufPos_ += k;
        pos_ += k;
        n -= k;
    }
    return true;
}

int8_t StateReader::I8() {
    unsigned char b = 0;
    return Take(&b, 1) ? static_cast<int8_t>(b) : 0;
}

int32_t StateReader::I32() {
    unsigned char b[4];
    return Take(b, 4) ? static_cast<int32_t>(Decode_LE<uint32_t>(b)) : 0;
}

int64_t StateReader::I64() {
    unsigned char b[8];
    return Take(b, 8) ? static_cast<int64_t>(Decode_LE<uint64_t>(b)) : 0;
}

double StateReader::F64() {
    unsigned char b[8];
    if (!Take(b, 8)) return 0.0;
    const uint64_t bits = Decode_LE<uint64_t>(b);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

void StateReader::F64s(double* dst, std::size_t n) {
    if (!applying_) {
        // The check pass advances as far as the apply pass would, 24 bytes for three doubles, so
        // the fields after it line up in both.
        Skip(8 * static_cast<uint64_t>(n));
        return;
    }
    for (std::size_t i = 0; i < n; ++i) dst[i] = F64();
}

void StateReader::Bytes(void* dst, std::size_t n) {
    Take(applying_ ? static_cast<unsigned char*>(dst) : nullptr, n);
}

void StateReader::Skip(uint64_t n) {
    if (n > Remaining()) {
        Refuse("the file ends early");
        return;
    }
    while (n > 0 && !failed_) {
        // Skipping reads instead of seeking, so the buffer and pos_ stay in step and read errors
        // surface. 150,000 bytes go as 65,536, 65,536 and 18,928.
        const std::size_t k = static_cast<std::size_t>(std::min<uint64_t>(n, Buffer_Size));
        Take(nullptr, k);
        n -= k;
    }
}

// Consumes nothing, so a block can test the size that a count implies before it allocates or
// loops.
bool StateReader::Need(uint64_t n, const char* what) {
    if (failed_) return false;
    if (n <= Remaining()) return true;
    Refuse(std::string("the file ends early in ") + what);
    return false;
}

int StateReader::Refuse(const std::string& reason) {
    if (!failed_) {
        failed_ = true;
        reason_ = reason;
    }
    return -1;
}

}  // namespace kelmor
