/*
 * Turns particle text into records and back. Reading loads the whole file into a string and hands
 * it to the parser, which pulls tokens strictly in order through one cursor, so each step relies
 * on the one before having consumed its exact share. Writing formats the complete text in memory
 * first, then puts it on disk in one call. Failures return false with a reason.
 */
#include "runtime/model/particle_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/blank_words.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "platform/output_file.h"

namespace tovrix {

namespace {

// Whitespace-separated tokens of a text, one at a time.
class Tokens : public BlankWords {
public:
    using BlankWords::BlankWords;
    bool Int(int32_t& out) {
        std::string_view t;
        long long v = 0;
        // The range test comes before the cast, so 2147483648 is refused instead of wrapping; on
        // failure out keeps its old value.
        if (!Next(t) || !ParseInt(t, v) || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    bool Real(double& out) {
        std::string_view t;
        return Next(t) && ParseDouble(t, out);
    }
    bool Skip(int n) {
        std::string_view t;
        for (int k = 0; k < n; ++k)
            if (!Next(t)) return false;
        return true;
    }
};

}  // namespace

bool ParseParticleFile(std::string_view text, std::vector<ParticleFileRecord>& records, std::string& reason,
                       int32_t* failedRecord) {
    Tokens in(text);
    int32_t count = 0;
    int32_t failed = -1;
    // A null pointer is redirected to the local, so the later writes need no test.
    if (!failedRecord) failedRecord = &failed;
    *failedRecord = -1;
    // Passes over the three title words without comparing them: in "Total Ball No 2" the count
    // read is 2.
    if (!in.Skip(3) || !in.Int(count)) {
        reason = "the particle count cannot be read";
        return false;
    }
    // Each record takes at least 8 tokens and 15 characters.
    if (count < 0 || static_cast<uint64_t>(count) * 15 > in.Remaining()) {
        if (count >= 0) *failedRecord = 0;
        reason = FormatC("the file cannot hold %d particles", count);
        return false;
    }
    if (!in.Skip(8)) {
        *failedRecord = 0;
        reason = "the column header is cut";
        return false;
    }
    // Records are built aside and swapped in only at the end, so a failure midway leaves the
    // caller's vector unchanged.
    std::vector<ParticleFileRecord> read(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ParticleFileRecord& r = read[i];
        int32_t& number = r.Number;
        // The short-circuit chain sets the column order of the file, which differs from the member
        // order of the record.
        if (!in.Int(number) || !in.Int(r.Type) || !in.Int(r.Group) || !in.Int(r.Model) || !in.Real(r.Rad) ||
            !in.Real(r.Centre[0]) || !in.Real(r.Centre[1]) || !in.Real(r.Centre[2])) {
            reason = FormatC("particle %d of %d cannot be read", i + 1, count);
            *failedRecord = i;
            return false;
        }
    }
    records.swap(read);
    return true;
}

bool ReadParticleFile(const std::string& path, std::vector<ParticleFileRecord>& records,
                      std::string& reason) {
    std::string text;
    if (!ReadInputFile(path, kMeshFileBound, text)) {
        reason = "the file cannot be opened";
        return false;
    }
    return ParseParticleFile(text, records, reason);
}

std::string FormatParticleFile(const std::vector<ParticleFileRecord>& records) {
    std::string text = FormatC("Total Ball No %d\n", static_cast<int>(records.size()));
    // The parser skips exactly eight tokens here, so a name containing a space would shift every
    // value after it.
    text += "Number\tType\tGroup\tModel\tRad\tXcoord\tYcoord\tZcoord\n";
    // Numbers are assigned afresh by position: records numbered 7 and 9 come out as 1 and 2.
    int number = 0;
    for (const ParticleFileRecord& r : records)
        text += FormatC("%d\t%d\t%d\t%d\t%15.6e\t%15.6e\t%15.6e\t%15.6e\n", ++number, r.Type, r.Group,
                        r.Model, r.Rad, r.Centre[0], r.Centre[1], r.Centre[2]);
    return text;
}

bool WriteParticleFile(const std::string& path, const std::vector<ParticleFileRecord>& records,
                       std::string& reason) {
    std::FILE* f = tovrix::OpenOutputStream(path, "wb");
    if (!f) {
        reason = tovrix::FileErrorText(errno);
        return false;
    }
    const std::string text = FormatParticleFile(records);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Saved at once, because fclose may overwrite errno.
    const int error = errno;
    // Closing flushes buffered data, so a full disk may show up only here, after a complete
    // fwrite.
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return true;
    reason = tovrix::FileErrorText(written ? errno : error);
    std::remove(path.c_str());  // never left cut
    return false;
}

}  // namespace tovrix
