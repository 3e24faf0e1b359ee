// The state dump: a binary file with the evolving state of a model at one moment (clock,
// node, element and spring state, and the blocks of the other modules), read back into a model
// built the same way. The file is the concatenation of little-endian fields with no framing;
// each module writes and reads its own blocks (kelmor::DumpSlot, in file order), through the
// streams below.
//
// Restore reads the file twice. The check pass runs every block's reader with a StateReader
// that checks and discards: each block tests its counts, lengths and ids against the file and
// the current model and must change nothing. Only when the whole file fits, ending exactly at
// its last block, does the apply pass read it again into the model. A block reader therefore
// writes to the model only when Applying() is true; the Read calls with a destination leave
// the destination alone in the check pass.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kelmor {

// Little-endian bytes of an unsigned integer, and back.
template <class U>
void Encode_LE(U value, unsigned char* out) {
    for (std::size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}
template <class U>
U Decode_LE(const unsigned char* in) {
    U value = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(in[i]) << (8 * i);
    return value;
}

// CRC-64 (ECMA-182 polynomial, reflected, initial and final value all ones) of n bytes, continued
// from the value of the bytes before them (0 for none).
uint64_t Crc64(uint64_t crc, const unsigned char* bytes, std::size_t n);

// Buffered little-endian field writer. A failed write is remembered; later writes are dropped.
class StateWriter {
public:
    explicit StateWriter(std::FILE* file);
    StateWriter(const StateWriter&) = delete;
    StateWriter& operator=(const StateWriter&) = delete;
    ~StateWriter();

    void I8(int8_t v);
    void I32(int32_t v);
    void I64(int64_t v);
    void F64(double v);
    void F64s(const double* v, std::size_t n);
    void Vec3(const double* v) { F64s(v, 3); }
    void Tensor6(const double* v) { F64s(v, 6); }
    void Bytes(const void* data, std::size_t n);

    // A block that cannot be written: the save fails with this reason. Returns -1.
    int Fail(const std::string& reason);
    // Writes what is buffered; false when any write failed.
    bool Flush();
    bool Failed() const { return failed_; }
    const std::string& Reason() const { return reason_; }
    uint64_t Written() const { return written_; }
    // The CRC-64 of every byte written so far.
    uint64_t Checksum() const { return crc_; }

private:
    void Put(const unsigned char* bytes, std::size_t n);
    std::FILE* file_;
    std::vector<unsigned char> buffer_;
    uint64_t written_ = 0;
    uint64_t crc_ = 0;
    bool failed_ = false;
    std::string reason_;
};

// Buffered little-endian field reader over a file of known length, in the check or the apply
// pass. A read past the end, or a refusal by a block, fails the reader: later reads give zeros
// and the restore is refused with the first reason.
class StateReader {
public:
    StateReader(std::FILE* file, uint64_t size);
    StateReader(const StateReader&) = delete;
    StateReader& operator=(const StateReader&) = delete;

    // Back to the start of the file for a pass.
    void Begin(bool applying);
    bool Applying() const { return applying_; }

    int8_t I8();
    int32_t I32();
    int64_t I64();
    double F64();
    // Reads n doubles into dst in the apply pass; in the check pass dst is left alone.
    void F64s(double* dst, std::size_t n);
    void Vec3(double* dst) { F64s(dst, 3); }
    void Tensor6(double* dst) { F64s(dst, 6); }
    // Reads n bytes into dst in the apply pass; in the check pass dst is left alone.
    void Bytes(void* dst, std::size_t n);
    void Skip(uint64_t n);

    // Reads end at this offset (at most the file's length) until it is moved again.
    void SetEnd(uint64_t end) { size_ = std::min(end, fileSize_); }
    uint64_t Position() const { return pos_; }
    uint64_t Remaining() const { return size_ - pos_; }
    // True when n more bytes are in the file; otherwise fails the reader ("ends early").
    bool Need(uint64_t n, const char* what);
    // Fails the reader with a reason (the first one is kept). Returns -1.
    int Refuse(const std::string& reason);
    bool Failed() const { return failed_; }
    const std::string& Reason() const { return reason_; }

private:
    bool Take(unsigned char* out, std::size_t n);  // n bytes, or false at the end of the file
    std::FILE* file_;
    uint64_t fileSize_;
    uint64_t size_;
    uint64_t pos_ = 0;
    std::vector<unsigned char> buffer_;
    std::size_t bufPos_ = 0;
    std::size_t bufLen_ = 0;
    bool applying_ = false;
    bool failed_ = false;
    std::string reason_;
};

// After the last block, a model whose modules keep working values between cycles (the averaged
// increments of pore seepage and heat) appends them as a trailer: the values, their byte count
// (64-bit) and the 8 bytes of Working_Values_Tag. A file without the trailer restores as
// before, without them.
inline constexpr char Working_Values_Tag[8] = {'T', 'V', 'X', 'W', 'O', 'R', 'K', '1'};

// After them, a model whose block nodes hold forces for the next cycle's motion (added by the
// modules that run after it: the grout and pre-tension of embedded bars, ...) appends those,
// three per node in the order of the node list, their byte count (64-bit) and the 8 bytes of
// Pending_Node_Forces_Tag. A file without them restores with no such forces on the nodes.
inline constexpr char Pending_Node_Forces_Tag[8] = {'T', 'V', 'X', 'F', 'O', 'R', 'C', '1'};

// Files written since state files carry their check mark both sections with these tags in place
// of the ones above (the sections are the same otherwise): such a file without its check has been
// cut and is refused.
inline constexpr char Working_Values_Tag_Checked[8] = {'T', 'V', 'X', 'W', 'O', 'R', 'K', '2'};
inline constexpr char Pending_Node_Forces_Tag_Checked[8] = {'T', 'V', 'X', 'F', 'O', 'R', 'C', '2'};

// After them, a model whose particles carry values that the particle block leaves out (what a
// particle made from a block was: its mark and the rest overlap of each of its block face
// contacts) appends those (Save_Particle_Extras), their byte count (64-bit) and the 8 bytes of
// Particle_Extras_Tag. A file without them restores its particles without such values, as before.
inline constexpr char Particle_Extras_Tag[8] = {'T', 'V', 'X', 'P', 'A', 'R', 'T', '1'};

// After them, a model with bars appends the values of its bars that the bar block leaves out (the
// model of each bar, which the cycle switches off, the plastic elongation of the segments, the
// widening of blast holes; Save_Bar_Extras): the extras rows of the bar tables, bar by bar (the
// bar, its segments, its nodes), their byte count (64-bit) and the 8 bytes of Bar_Extras_Tag. A
// file without them restores the segments' and nodes' at zero, and the bars keep their models.
inline constexpr char Bar_Extras_Tag[8] = {'T', 'V', 'X', 'B', 'A', 'R', 'X', '1'};

// Then, in every file written since state files carry their check, the mark of such a build: the
// byte count 0 (64-bit) and the 8 bytes of Checked_Build_Tag, so that a file cut by its check is
// known as cut even when it has neither section above.
inline constexpr char Checked_Build_Tag[8] = {'T', 'V', 'X', 'M', 'A', 'R', 'K', '1'};

// A file written since every file carries its check starts with Checked_Version in place of the
// kernel's Version (the rest of the header and the blocks are as before): such a file restores
// only with a check that fits, so one cut anywhere, its check, its mark and its sections
// included, is refused. A file that starts with Version is read as the earlier formats are.
inline constexpr int64_t Checked_Version = 2019040300002LL;

// Last of all, every file written now ends with the check of its contents: the CRC-64 of every
// byte before it (64-bit), the byte count 8 (64-bit) and the 8 bytes of Checksum_Tag. A file
// whose check fails is refused before anything is read into the model; a file without the check
// restores as before.
inline constexpr char Checksum_Tag[8] = {'T', 'V', 'X', 'C', 'H', 'E', 'K', '1'};

// Steps of restore owned by other modules, run in the apply pass only, are hooks:
// Restore_Clear_Monitor_Values clears the value history of every monitor (before the blocks);
// Restore_After_Particles, after the particle block, renews the element stresses from their
// sub-cells and the nodal averages, then removes failed elements.

}  // namespace kelmor
