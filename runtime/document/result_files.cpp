// The result file pair: ".uvr" holds one step record per committed step, ".uvi" the position of
// each record, then, once the pair is closed, the step count and the header again. A pair that
// was never closed reads back from the index entries written so far.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/replace_file.h"
#include "runtime/document/binary_io.h"
#include "runtime/document/disp_document.h"
#include "runtime/document/output_loss.h"
#include "runtime/document/result_server.h"
#include "runtime/model/model_host.h"

namespace UniRst {
namespace {

// Bytes of a step record before its variable descriptors, in the order LayOutStep writes them:
// length, stage, step, time, variable count, element count, two variable numbers and 32 zero
// bytes, 74 in total. A change to those writes has to change this sum and the reads in ParseStep
// as well.
constexpr std::uint64_t kStepHeadSize = 8 + 4 + 8 + 8 + 2 + 8 + 2 + 2 + 32;
// The smallest descriptor: an empty name (its length byte alone), data length, type, value size,
// component count and values per element, 15 bytes. ParseStep uses it to bound the variable count.
constexpr std::uint64_t kMinDescSize = 1 + 8 + 2 + 1 + 1 + 2;
// What CloseIndex and EndWriteFile append after the last offset: an 8-byte step count and a second
// copy of the header.
constexpr std::uint64_t kIndexTailSize = 8 + kUvrHeaderSize;

// Only s is folded to lower case, so ext has to be given in lower case.
bool EndsWithNoCase(const std::string& s, const char* ext) {
    std::size_t n = std::char_traits<char>::length(ext);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != ext[i]) return false;
    return true;
}

// Leaves the file position after the header; a file shorter than the header counts as having none.
bool HasHeader(std::FILE* f) {
    char head[kUvrHeaderSize];
    if (fseeko(f, 0, SEEK_SET) != 0 || std::fread(head, 1, kUvrHeaderSize, f) != kUvrHeaderSize) return false;
    return std::memcmp(head, kUvrHeader, kUvrHeaderSize) == 0;
}

// E x C x P x S without overflow.
bool BlockLength(std::uint64_t elems, std::uint64_t c, std::uint64_t p, std::uint64_t s, std::uint64_t& out) {
    // The product of the three maxima is 4,261,413,375, far inside 64 bits, so only the
    // multiplication by elems needs the check. A zero factor gives length 0 for whatever element
    // count.
    std::uint64_t perElem = c * p * s;  // at most 255 x 65535 x 255
    if (perElem != 0 && elems > std::numeric_limits<std::uint64_t>::max() / perElem) return false;
    out = elems * perElem;
    return true;
}

// The value size a known type must have. 0 stands for a type not listed here, for which ParseStep
// accepts the nonzero size given in the descriptor.
int ValueSizeOfType(std::uint16_t type) {
    switch (type) {
        case VT_R4:
            return 4;
        case VT_R8:
            return 8;
        case VT_I1:
        case VT_UI1:
            return 1;
        default:
            return 0;
    }
}

// The result of ParseStep, kept apart from the server so that ReadStepInfo can still reject the
// step without having changed its state. After a failed parse some fields may already be filled
// and are not to be used.
struct ParsedStep {
    std::uint32_t stage = 0;
    std::uint64_t step = 0;
    double time = 0.0;
    std::uint64_t elems = 0;
    std::int16_t usedVar = -1;
    std::int16_t dispVar = -1;
    std::vector<StepVarDesc> vars;
    // Position in the data file of the first variable's values; the nDataOffset of each descriptor
    // counts from here.
    std::uint64_t dataStart = 0;
};

// Reads step record s of a pair whose index holds `entries` offsets. Checks every field against
// the record and the files before anything is allocated; the server is not touched.
bool ParseStep(std::FILE* uvr, std::FILE* uvi, std::uint64_t entries, std::int64_t s, ParsedStep& out,
               std::string& why) {
    // The sign is tested before the cast, which would turn -1 into a huge step number.
    if (s < 0 || static_cast<std::uint64_t>(s) >= entries) {
        why = "the index records no step " + std::to_string(s);
        return false;
    }
    std::uint64_t uvrSize, uviSize;
    if (!bin::FileSize(uvr, uvrSize) || !bin::FileSize(uvi, uviSize)) {
        why = "the files cannot be read";
        return false;
    }
    // Offsets are 8 bytes each and start right after the header, so step 3 has its offset 24 bytes
    // past the header.
    std::uint64_t slot = kUvrHeaderSize + 8 * static_cast<std::uint64_t>(s);
    bin::Reader index(uvi, slot, uviSize);
    std::uint64_t offset = 0;
    if (!index.U64(offset)) {
        why = "the index file is truncated";
        return false;
    }
    // The second test keeps the subtraction in the third from wrapping below zero.
    if (offset < kUvrHeaderSize || offset > uvrSize || uvrSize - offset < kStepHeadSize) {
        why = "step " + std::to_string(s) + " lies outside the data file";
        return false;
    }
    bin::Reader head(uvr, offset, uvrSize);
    std::uint64_t length = 0;
    head.U64(length);
    // A record that was laid out but not closed still has length 0 and is refused here. The upper
    // bound is the space left in the file, so offset + length below cannot overflow.
    if (length < kStepHeadSize || length > uvrSize - offset) {
        why = "step " + std::to_string(s) + " has a bad record length";
        return false;
    }
    // The reader starts after the length field and ends with the record, so Left() counts bytes of
    // this record and a bad field cannot lead into the next one.
    bin::Reader r(uvr, offset + 8, offset + length);
    std::uint16_t varCount = 0;
    r.U32(out.stage);
    r.U64(out.step);
    r.F64(out.time);
    r.U16(varCount);
    r.U64(out.elems);
    r.I16(out.usedVar);
    r.I16(out.dispVar);
    // The zero bytes that LayOutStep puts at the end of the head.
    r.Skip(32);
    // This bounds varCount before the reserve below: 100 variables need at least 1500 bytes of
    // descriptors, so a record with fewer left is refused without allocating for them.
    if (!r.Ok() || varCount * kMinDescSize > r.Left()) {
        why = "step " + std::to_string(s) + " is truncated";
        return false;
    }
    // Both numbers are indexes into the record's variables; -1 is accepted as well.
    if (out.usedVar < -1 || out.usedVar >= varCount || out.dispVar < -1 || out.dispVar >= varCount) {
        why = "step " + std::to_string(s) + " names a variable it does not hold";
        return false;
    }
    out.vars.clear();
    out.vars.reserve(varCount);
    // Value bytes claimed by the descriptors read so far, which is also the offset of the next
    // variable's values.
    std::uint64_t dataTotal = 0;
    for (std::uint16_t i = 0; i < varCount; ++i) {
        StepVarDesc d;
        r.ShortText(d.sName);
        r.U64(d.nDataLength);
        r.U16(d.nValueType);
        r.U8(d.nValueSize);
        r.U8(d.nCompCount);
        r.U16(d.nPerElem);
        // A component name takes at least its length byte, so a count above the bytes left cannot
        // be true. Testing it here keeps the resize below in bounds.
        if (!r.Ok() || d.nCompCount > r.Left()) {
            why = "a variable descriptor of step " + std::to_string(s) + " is truncated";
            return false;
        }
        d.vCompNames.resize(d.nCompCount);
        for (std::string& name : d.vCompNames) r.ShortText(name);
        std::uint64_t expect = 0;
        int typeSize = ValueSizeOfType(d.nValueType);
        // The stored length must equal the one worked out from the shape: 1000 elements of 6
        // components, 1 value each, 4 bytes wide, must give 24000. Later reads compute positions
        // from the shape and rely on this.
        if (!r.Ok() || (typeSize != 0 && typeSize != d.nValueSize) || d.nValueSize == 0 ||
            !BlockLength(out.elems, d.nCompCount, d.nPerElem, d.nValueSize, expect) ||
            expect != d.nDataLength) {
            why = "variable " + std::to_string(i) + " of step " + std::to_string(s) + " has a bad descriptor";
            return false;
        }
        d.nDataOffset = static_cast<std::int64_t>(dataTotal);
        // Left() shrinks with each descriptor and can drop below dataTotal. With 90 bytes claimed
        // and 85 left, min makes the remainder 0 instead of letting it wrap, so a variable with
        // data is refused.
        if (d.nDataLength > r.Left() - std::min(r.Left(), dataTotal)) {
            why = "the data of step " + std::to_string(s) + " is truncated";
            return false;
        }
        dataTotal += d.nDataLength;
        out.vars.push_back(std::move(d));
    }
    // After the last descriptor just the values remain. Equality catches both missing and surplus
    // bytes, including a shortfall that the test in the loop let pass for a variable without data.
    if (dataTotal != r.Left()) {
        why = "the data of step " + std::to_string(s) + " does not fill its record";
        return false;
    }
    // No value has been read yet, so the reader stands on the first one.
    out.dataStart = r.Pos();
    return true;
}

// Offsets a pair's index holds: for a closed pair its count field, checked against the size. A
// pair that was never closed (its run ended before the close) has no count: it holds the offsets
// written so far, of which the last ones may name records that never reached the data file.
bool IndexEntries(std::FILE* uvr, std::FILE* uvi, std::uint64_t& entries, std::string& why) {
    std::uint64_t size;
    if (!bin::FileSize(uvi, size) || size < kUvrHeaderSize) {
        why = "the index file has a wrong length";
        return false;
    }
    char trailer[kUvrHeaderSize];
    bool closed = false;
    std::uint64_t count = 0;
    // A smaller file cannot hold header, count and trailer, so it is treated as not closed.
    if (size >= kUvrHeaderSize + kIndexTailSize) {
        bin::Reader r(uvi, size - kIndexTailSize, size);
        r.U64(count);
        r.Raw(trailer, kUvrHeaderSize);
        // The repeated header at the very end is what marks a pair as closed; the count is
        // believed only together with it.
        closed = r.Ok() && std::memcmp(trailer, kUvrHeader, kUvrHeaderSize) == 0;
    }
    if (closed) {
        // For 5 steps the bytes between the header and the tail must be 40. A count that disagrees
        // is an error and does not fall back to the reading for an unclosed pair.
        if ((size - kUvrHeaderSize - kIndexTailSize) % 8 != 0 ||
            count != (size - kUvrHeaderSize - kIndexTailSize) / 8) {
            why = "the step count does not match the index";
            return false;
        }
        entries = count;
        return true;
    }
    // Without the trailer the rest of the file is taken as whole 8-byte offsets; a partial one at
    // the end refuses the pair.
    if ((size - kUvrHeaderSize) % 8 != 0) {
        why = "the index file was not closed and ends inside an entry";
        return false;
    }
    entries = (size - kUvrHeaderSize) / 8;
    ParsedStep last;
    std::string ignored;
    // Drops offsets from the end until one names a record that parses. With 10 offsets whose last
    // two records are incomplete, 8 remain. Earlier records are not checked here but when they are
    // read, and the result can be 0, which ImportUvrFile refuses.
    while (entries > 0 &&
           !ParseStep(uvr, uvi, entries, static_cast<std::int64_t>(entries) - 1, last, ignored))
        --entries;
    return true;
}

// Puts a new file of a pair under name (a link or a file there is replaced, never written
// through) and opens it, holding its lock while it stays open. Null with the reason when it
// cannot be made; busy when another open file holds the lock on the file under the name, which
// is then left alone. Where the file system has no locks the file is used unlocked.
std::FILE* OpenLocked(const std::string& name, bool& busy, std::string& why) {
    const int fd = tovrix::ReplaceWithLockedFile(name, busy, why);
    if (fd < 0) return nullptr;
    // On an existing descriptor fdopen does not truncate, whatever the mode says. OpenPair and
    // CopyLocked therefore cut the file to length 0 themselves.
    std::FILE* f = ::fdopen(fd, "w+b");
    if (!f) {
        // The reason is taken before close, which may change errno.
        why = tovrix::FileErrorText(errno);
        ::close(fd);
    }
    return f;
}

// "temprslt.uvr" gives "temprslt-2.uvr" for n = 2.
std::string NumberedName(const std::string& data, int n) {
    return data.substr(0, data.size() - 4) + "-" + std::to_string(n) + data.substr(data.size() - 4);
}

// The highest number OpenPair tries; number 1 is the plain name.
constexpr int kMaxPairNames = 1000;

// Records lost output to a file of the pair: the text to show the first time, else empty.
std::string LostWrite(const std::string& name, const std::string& why) {
    if (!tovrix::NoteLostOutput(name)) return std::string();
    return "Error! The file \"" + name + "\" could not be written completely: " + why + "\r\n";
}

std::string LostWrite(const std::string& name, int errnum) {
    // An errno of 0 would give a message without a cause, so it is reported as an I/O error.
    return LostWrite(name, std::string(tovrix::FileErrorText(errnum ? errnum : EIO)));
}

// Rows of each variable written at a time.
constexpr std::uint64_t kStepBlockRows = 4096;

// Writes the head and the variable descriptors of w's step at the end of the data file, its
// length field 0 until CloseStepRecord.
bool LayOutStep(std::FILE* uvr, const CVarSet& w, std::uint64_t elems, StepPlacement& out) {
    // New records go to the end of the file, so one left unfinished by an earlier failure is
    // passed over, not overwritten.
    if (fseeko(uvr, 0, SEEK_END) != 0) return false;
    const off_t start = ftello(uvr);
    if (start < 0) return false;
    out.start = start;
    bin::Writer head;
    // While this is 0 the record is shorter than its own head, which ParseStep refuses.
    // CloseStepRecord fills it in.
    head.U64(0);
    head.U32(w.GetStage());
    head.U64(w.GetStep());
    head.F64(w.GetTime());
    head.U16(static_cast<std::uint16_t>(w.GetSize()));
    head.U64(elems);
    head.I16(static_cast<std::int16_t>(w.GetUsedVar()));
    head.I16(static_cast<std::int16_t>(w.GetDispVar()));
    head.Zeros(32);
    // Counts the bytes queued in the writer, since nothing reaches the file before Flush. Each
    // write in the loop below needs its share added here, or the value regions would start at the
    // wrong place.
    std::uint64_t headBytes = kStepHeadSize;
    for (std::uint64_t i = 0; i < w.GetSize(); ++i) {
        const CBaseVar* v = w.GetVar(i);
        std::uint64_t c = static_cast<std::uint64_t>(v->GetCompCount());
        std::uint64_t per = static_cast<std::uint64_t>(v->GetPerElemCount());
        std::uint64_t size = static_cast<std::uint64_t>(v->GetValueSize());
        head.ShortText(v->GetName());
        head.U64(elems * c * per * size);
        head.U16(v->GetValueType());
        head.U8(static_cast<std::uint8_t>(size));
        head.U8(static_cast<std::uint8_t>(c));
        head.U16(static_cast<std::uint16_t>(per));
        // A name is counted with one length byte and at most 255 bytes of text. A variable "S"
        // takes 16 bytes here, and six component names of three letters add 24 more.
        headBytes += 1 + std::min<std::size_t>(v->GetName().size(), 255) + 8 + 2 + 1 + 1 + 2;
        for (std::uint64_t k = 0; k < c; ++k) {
            head.ShortText(v->GetCompName(static_cast<int>(k)));
            headBytes += 1 + std::min<std::size_t>(v->GetCompName(static_cast<int>(k)).size(), 255);
        }
    }
    std::uint64_t at = static_cast<std::uint64_t>(out.start) + headBytes;
    out.region.clear();
    out.bytes.clear();
    for (std::uint64_t i = 0; i < w.GetSize(); ++i) {
        // The stored size per element is the in-memory record without its head of kHeadSize bytes.
        const std::size_t bytes =
            static_cast<std::size_t>(w.GetVar(i)->GetRecordSize() - CBaseVar::kHeadSize);
        out.region.push_back(at);
        out.bytes.push_back(bytes);
        // Regions follow each other without gaps. With values starting at 500, 1000 elements and
        // variables of 24 and 4 bytes, the regions start at 500 and 24500 and the record ends at
        // 28500.
        at += elems * bytes;
    }
    out.end = at;
    // Only head and descriptors are written here; the values are put at the computed positions by
    // WriteStepRows.
    return head.Flush(uvr);
}

// Writes rows [first, first + rows) of every variable of w at their place in the step.
bool WriteStepRows(std::FILE* uvr, const StepPlacement& layout, const CVarSet& w, std::uint64_t first,
                   std::uint64_t rows) {
    for (std::uint64_t i = 0; i < w.GetSize(); ++i) {
        const std::size_t bytes = layout.bytes[i];
        // The file keeps the values of one variable together for all elements, so a block of rows
        // goes to a separate place for each variable. Row 4096 of a 24-byte variable lies 98304
        // bytes into its region.
        if (fseeko(uvr, static_cast<off_t>(layout.region[i] + first * bytes), SEEK_SET) != 0) return false;
        // Rows are written one at a time because each in-memory record has a head before its data
        // that does not belong in the file.
        for (std::uint64_t e = first; e < first + rows; ++e)
            if (std::fwrite(w.RecordInMemory(i, e)->GetData(), 1, bytes, uvr) != bytes) return false;
    }
    return true;
}

// The step's length field, once every value is in place; leaves the file at the record's end.
bool CloseStepRecord(std::FILE* uvr, const StepPlacement& layout) {
    bin::Writer len;
    // The length covers the whole record, including this field itself.
    len.U64(layout.end - static_cast<std::uint64_t>(layout.start));
    bool ok = fseeko(uvr, static_cast<off_t>(layout.start), SEEK_SET) == 0 && len.Flush(uvr);
    // The seek stands before "&& ok" so that it is done even when writing the length failed.
    ok = fseeko(uvr, static_cast<off_t>(layout.end), SEEK_SET) == 0 && ok;
    return std::fflush(uvr) == 0 && ok;
}

// The index entry goes last, so an index never points at a step that was not written whole.
bool WriteIndexEntry(std::FILE* uvi, const StepPlacement& layout) {
    bin::Writer entry;
    entry.U64(static_cast<std::uint64_t>(layout.start));
    return fseeko(uvi, 0, SEEK_END) == 0 && entry.Flush(uvi) && std::fflush(uvi) == 0;
}

}  // namespace

// Takes no lock for the whole of its work: OpenPair and EndWriteFile call it with m_csFile held.
// It is also the common reset, so the fields below return to the state of having no pair.
void CUniResultSvr::CloseFiles() {
    // Rows that went to the pair in blocks come back into memory before the pair goes.
    if (m_bNewestWhole && m_pWorkSet) m_pWorkSet->EnsureResident();
    // LoadNewestRows refuses once this is false, so it is cleared only after the rows have been
    // brought back.
    m_bNewestWhole = false;
    // This has to come before the files are closed, since undoing a staged move cuts the open
    // index back to its offsets.
    DropStagedPair();
    // Steps of a document that it never saved go with the pair; removed while still locked.
    if (m_bPairUnsaved) {
        if (m_pUvrFile) ::unlink(m_sUvrName.c_str());
        if (m_pUviFile) ::unlink(m_sUviName.c_str());
    }
    if (m_pUvrFile) std::fclose(m_pUvrFile);
    if (m_pUviFile) std::fclose(m_pUviFile);
    m_pUvrFile = nullptr;
    m_pUviFile = nullptr;
    m_bPairReadOnly = false;
    m_nPairSteps = 0;
    m_bStepRead = false;
    m_nReadIndex = -1;
    // The recorded failure and the first lost step belong to this pair and must not be applied to
    // the next one.
    m_iStoreError = 0;
    m_nLostFrom = 0;
    m_bPairUnsaved = false;
    m_bPairSaved = false;
}

// For "a.uvr" this gives "a.uvr.unsaved" for n = 1 and "a.uvr.unsaved-2" for n = 2.
// RemoveStaleUnsavedPairs recognises these forms, so the two have to change together.
std::string UnsavedPairName(const std::string& pairName, int n) {
    return pairName + ".unsaved" + (n > 1 ? "-" + std::to_string(n) : std::string());
}

// Clears away the files that runs which did not reach CloseFiles left beside a document, for both
// the data and the index file.
void RemoveStaleUnsavedPairs(const std::string& docPath) {
    const std::string data = ResultPairPath(docPath);
    // Covers an empty path and one that consists of the extension alone, neither of which leaves a
    // name to search for.
    if (data.size() <= 4) return;
    const std::size_t slash = data.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : data.substr(0, slash);
    const std::string name = slash == std::string::npos ? data : data.substr(slash + 1);
    const std::string stems[] = {name + ".unsaved", name.substr(0, name.size() - 4) + ".uvi.unsaved"};
    // Accepts a stem itself or a stem followed by "-" and digits: "a.uvr.unsaved-2" matches, while
    // "a.uvr.unsaved-" and "a.uvr.unsaved-2x" do not and are left alone.
    auto isUnsaved = [&](const std::string& entry) {
        for (const std::string& stem : stems) {
            if (entry == stem) return true;
            if (entry.size() <= stem.size() + 1 || entry.compare(0, stem.size(), stem) != 0 ||
                entry[stem.size()] != '-')
                continue;
            if (entry.find_first_not_of("0123456789", stem.size() + 1) == std::string::npos) return true;
        }
        return false;
    };
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    // The descriptor belongs to dir and goes with closedir; it must not be closed separately. The
    // entry names are relative to it.
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isUnsaved(entry->d_name)) continue;
        // A run that writes its pair holds each file locked while it is open.
        tovrix::RemoveIfUnheld(dirFd, entry->d_name);
    }
    ::closedir(dir);
}

// "m.qvx" gives "m.uvr", and a name with another ending keeps it: "m.inp" gives "m.inp.uvr". The
// result is empty or ends in ".uvr", which lets callers cut four characters to form the index
// name.
std::string ResultPairPath(const std::string& docPath) {
    if (docPath.empty()) return {};
    const bool qvx = EndsWithNoCase(docPath, ".qvx");
    return docPath.substr(0, docPath.size() - (qvx ? 4 : 0)) + ".uvr";
}

// OpenPair has released m_csFile by the time the message is shown.
void CUniResultSvr::BeginWriteFile(const char* name) {
    const std::string note = OpenPair(name);
    if (!note.empty()) ShowMessage(note, true);
}

// Starts a fresh, empty pair and returns a text to show, or an empty string. An explicit name is
// used as given, a document with a path gets the unsaved names beside it, and a document without
// one gets "temprslt.uvr" in the current folder.
std::string CUniResultSvr::OpenPair(const char* name) {
    std::string data;
    // A named document's steps go apart from its saved pair until it is saved (PlacePair).
    bool unsaved = false;
    if (name) {
        data = name;
        if (!EndsWithNoCase(data, ".uvr")) data += ".uvr";
    } else {
        std::string path = m_pDoc ? m_pDoc->GetDocPath() : std::string();
        data = ResultPairPath(path);
        unsaved = !data.empty();
        if (data.empty()) data = "temprslt.uvr";
    }
    auto indexOf = [](const std::string& d) { return d.substr(0, d.size() - 4) + ".uvi"; };
    auto namesOf = [&](int n) -> std::pair<std::string, std::string> {
        // The data and the index file get the same number, so a pair stays recognisable by its
        // names.
        if (unsaved) return {UnsavedPairName(data, n), UnsavedPairName(indexOf(data), n)};
        const std::string d = n <= 1 ? data : NumberedName(data, n);
        return {d, indexOf(d)};
    };
    std::lock_guard lock(m_csFile);
    // The previous pair goes first, so that its own locks do not make the names look busy.
    CloseFiles();
    // A pair that another run writes (its files locked) is left alone: the next free name is taken.
    std::pair<std::string, std::string> chosen = namesOf(1);
    // n is the number to try next. It moves on only when a lock was the obstacle; for another
    // failure a new name is not tried.
    for (int n = 2;; ++n) {
        bool busy = false;
        std::string reason;
        m_pUvrFile = OpenLocked(chosen.first, busy, reason);
        if (m_pUvrFile) m_pUviFile = OpenLocked(chosen.second, busy, reason);
        if (m_pUvrFile && m_pUviFile) break;
        // The data file was obtained but its index was not, so the half pair is removed before
        // another name is tried.
        if (m_pUvrFile) ::unlink(chosen.first.c_str());
        // Has to be worked out before CloseFiles, which sets m_pUvrFile to null.
        const std::string failed = m_pUvrFile ? chosen.second : chosen.first;
        CloseFiles();
        // When the names up to the limit are all busy, the run goes on without a pair and without
        // a message.
        if (!busy || n > kMaxPairNames) return busy ? std::string() : LostWrite(failed, reason);
        chosen = namesOf(n);
    }
    m_sUvrName = chosen.first;
    m_sUviName = chosen.second;
    // Set only now that both names are those of the new pair, because CloseFiles deletes the files
    // under these names when the flag is set.
    m_bPairUnsaved = unsaved;
    if (::ftruncate(::fileno(m_pUvrFile), 0) != 0 || ::ftruncate(::fileno(m_pUviFile), 0) != 0) {
        const int reason = errno;
        CloseFiles();
        return LostWrite(chosen.first, reason);
    }
    // Both files get the header at once, so a pair without steps already has the size that the
    // index arithmetic expects.
    for (std::FILE* f : {m_pUvrFile, m_pUviFile}) {
        if (std::fwrite(kUvrHeader, 1, kUvrHeaderSize, f) == kUvrHeaderSize && std::fflush(f) == 0) continue;
        const int reason = errno;
        const std::string failed = f == m_pUvrFile ? m_sUvrName : m_sUviName;
        CloseFiles();
        return LostWrite(failed, reason);
    }
    // Only a pair that took another name than the one expected is announced; numbered unsaved
    // names pass silently.
    if (unsaved || chosen.first == data) return std::string();
    return "The result files " + data + " and " + indexOf(data) +
           " are being written by another run; this run writes " + chosen.first + " and " + chosen.second +
           ".\r\n";
}

// Closes a pair that is being written under its own name by appending the count and trailer that
// IndexEntries looks for, then releases the files.
void CUniResultSvr::EndWriteFile() {
    std::string lost;
    {
        std::lock_guard lock(m_csFile);
        // A saved pair was closed whole when it was placed; an unsaved one goes.
        if (m_pUviFile && !m_bPairReadOnly && !m_bPairSaved && !m_bPairUnsaved) {
            // The count written is the number of offsets the index holds, so count and index agree.
            std::uint64_t size = 0;
            if (bin::FileSize(m_pUviFile, size) && size >= kUvrHeaderSize) {
                bin::Writer w;
                w.U64((size - kUvrHeaderSize) / 8);
                w.Bytes(kUvrHeader, kUvrHeaderSize);
                if (!w.Flush(m_pUviFile) || std::fflush(m_pUviFile) != 0) lost = LostWrite(m_sUviName, errno);
            }
            if (std::fflush(m_pUvrFile) != 0) lost += LostWrite(m_sUvrName, errno);
        }
        CloseFiles();
    }
    // Shown after the block has released the lock.
    if (!lost.empty()) ShowMessage(lost, false);
}

namespace {

// A copy of the open file from at path, opened and locked as a file of a pair is and left at its
// end; null when it cannot be made whole (errno says why, and no file is left at path).
std::FILE* CopyLocked(std::FILE* from, const std::string& path) {
    // The caller has to flush from first. Since the copy is byte for byte, positions held for the
    // old file, such as those in m_oNewest, are valid in the new one.
    bool busy = false;
    std::string why;
    std::FILE* to = OpenLocked(path, busy, why);
    if (!to) {
        if (busy)
            errno = EWOULDBLOCK;
        else if (errno == 0)
            errno = EIO;
        return nullptr;
    }
    // OpenLocked does not empty the file, so it is cut here before the first byte is copied.
    bool ok = ::ftruncate(::fileno(to), 0) == 0 && fseeko(from, 0, SEEK_SET) == 0;
    char buffer[1 << 16];
    for (std::size_t n = 0; ok && (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;)
        ok = std::fwrite(buffer, 1, n, to) == n;
    ok = ok && !std::ferror(from) && std::fflush(to) == 0;
    // Kept before the seek below, which may overwrite errno.
    const int reason = errno;
    // The source is put back at its end, where writing goes on if it stays in use.
    fseeko(from, 0, SEEK_END);
    if (ok) return to;
    std::fclose(to);
    ::unlink(path.c_str());
    errno = reason ? reason : EIO;
    return nullptr;
}

}  // namespace

// Gives the open pair a new name and goes on writing to it. An empty result means that it was
// moved or that there was nothing to do; on failure the pair stays open under its old name.
std::string CUniResultSvr::MovePair(const std::string& uvrPath) {
    std::lock_guard lock(m_csFile);
    if (!m_pUvrFile || !m_pUviFile || m_bPairReadOnly || uvrPath.size() <= 4 || uvrPath == m_sUvrName)
        return std::string();
    const std::string uviPath = uvrPath.substr(0, uvrPath.size() - 4) + ".uvi";
    // The open files keep their locks and their places: only their names change. Onto another
    // file system the files are copied and the copies written from then on.
    int reason = 0;
    // Buffered bytes must be in the files before a copy reads them, and a failed flush stops the
    // move before a name has changed.
    if (std::fflush(m_pUvrFile) != 0 || std::fflush(m_pUviFile) != 0) {
        reason = errno;
    } else if (::rename(m_sUvrName.c_str(), uvrPath.c_str()) != 0) {
        reason = errno;
        // rename works only within one file system; EXDEV is its answer across two. Other errors
        // are reported without an attempt to copy.
        if (reason == EXDEV) {
            std::FILE* uvr = CopyLocked(m_pUvrFile, uvrPath);
            std::FILE* uvi = uvr ? CopyLocked(m_pUviFile, uviPath) : nullptr;
            reason = uvi ? 0 : errno;
            // Without a copied index the copied data file is of no use, so it is removed and the
            // old pair stays in place.
            if (!uvi && uvr) {
                std::fclose(uvr);
                ::unlink(uvrPath.c_str());
            }
            // The old files are closed and deleted only once both copies exist.
            if (uvi) {
                std::fclose(m_pUvrFile);
                std::fclose(m_pUviFile);
                ::unlink(m_sUvrName.c_str());
                ::unlink(m_sUviName.c_str());
                m_pUvrFile = uvr;
                m_pUviFile = uvi;
            }
        }
    } else if (::rename(m_sUviName.c_str(), uviPath.c_str()) != 0) {
        // The data file already has its new name here, so it is renamed back to keep both files
        // under matching names.
        reason = errno;
        ::rename(uvrPath.c_str(), m_sUvrName.c_str());
    }
    if (reason != 0)
        return "The result files " + m_sUvrName + " and " + m_sUviName + " could not be moved to " + uvrPath +
               " and " + uviPath + ": " + tovrix::FileErrorText(reason) + "; the results stay in them.\r\n";
    m_sUvrName = uvrPath;
    m_sUviName = uviPath;
    m_bPairUnsaved = false;  // the steps have the name they were moved to
    return std::string();
}

// Goes on in a copy under the new name and leaves the files so far as they are, unless they held
// unsaved steps, which are deleted once copied.
std::string CUniResultSvr::CopyPair(const std::string& uvrPath) {
    std::lock_guard lock(m_csFile);
    if (!m_pUvrFile || !m_pUviFile || m_bPairReadOnly || uvrPath.size() <= 4 || uvrPath == m_sUvrName)
        return std::string();
    const std::string uviPath = uvrPath.substr(0, uvrPath.size() - 4) + ".uvi";
    int reason = 0;
    std::FILE* uvr = nullptr;
    std::FILE* uvi = nullptr;
    if (std::fflush(m_pUvrFile) != 0 || std::fflush(m_pUviFile) != 0) {
        reason = errno;
    } else {
        uvr = CopyLocked(m_pUvrFile, uvrPath);
        uvi = uvr ? CopyLocked(m_pUviFile, uviPath) : nullptr;
        reason = uvi ? 0 : errno;
        if (!uvi && uvr) {
            std::fclose(uvr);
            ::unlink(uvrPath.c_str());
        }
    }
    // Unsaved steps go with the files that held them once they are copied.
    if (reason == 0 && m_bPairUnsaved) {
        ::unlink(m_sUvrName.c_str());
        ::unlink(m_sUviName.c_str());
        m_bPairUnsaved = false;
    }
    // The old streams are closed on success and on failure: either the copies replace them, or
    // they are opened again for reading.
    std::fclose(m_pUvrFile);
    std::fclose(m_pUviFile);
    m_pUvrFile = m_pUviFile = nullptr;
    if (reason != 0) {
        // Nothing more goes to the old pair: its steps read back until the next step starts over.
        m_pUvrFile = tovrix::OpenInputStream(m_sUvrName, tovrix::kBinaryFileBound);
        m_pUviFile = m_pUvrFile ? tovrix::OpenInputStream(m_sUviName, tovrix::kBinaryFileBound) : nullptr;
        // Either both files are open or neither is; the other methods test the two pointers
        // together.
        if (!m_pUviFile && m_pUvrFile) std::fclose(m_pUvrFile), m_pUvrFile = nullptr;
        m_bPairReadOnly = true;
        // For a read-only pair ReadStepInfo takes the number of steps from here instead of the
        // size of the index.
        m_nPairSteps = m_nStepCount;
        return "The result files " + m_sUvrName + " and " + m_sUviName + " could not be copied to " +
               uvrPath + " and " + uviPath + ": " + tovrix::FileErrorText(reason) +
               "; they keep the steps so far, and the next step starts the results of the document anew.\r\n";
    }
    m_pUvrFile = uvr;
    m_pUviFile = uvi;
    m_sUvrName = uvrPath;
    m_sUviName = uviPath;
    return std::string();
}

namespace {

// Two spellings of a path, or a link and its target, count as the same file when device and inode
// agree. A path that cannot be examined makes the answer false unless the strings are equal.
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The device of the folder path lies in.
bool FolderDevice(const std::string& path, dev_t& dev) {
    // The folder is examined and not the path itself, since the file need not exist yet.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    dev = st.st_dev;
    return true;
}

bool FlushToDisk(std::FILE* f) {
    // fflush hands the buffered bytes to the system and fsync then waits for the device, so the
    // order matters.
    return std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
}

// Appends the count of the offsets the index holds and the trailer; size is its size before.
bool CloseIndex(std::FILE* uvi, std::uint64_t& size) {
    if (!bin::FileSize(uvi, size) || size < kUvrHeaderSize) {
        // Callers build their message from errno, which a short file would not set.
        errno = EIO;
        return false;
    }
    bin::Writer w;
    w.U64((size - kUvrHeaderSize) / 8);
    w.Bytes(kUvrHeader, kUvrHeaderSize);
    return fseeko(uvi, 0, SEEK_END) == 0 && w.Flush(uvi) && std::fflush(uvi) == 0;
}

}  // namespace

// Undoes StagePair: copies are closed and deleted, and an index closed in place is opened up
// again. With nothing staged it has no effect, so it can be called freely. Callers such as
// StagePair and OpenPair already hold m_csFile when they get here, so that mutex has to allow
// locking again by the same thread.
void CUniResultSvr::DropStagedPair() {
    std::lock_guard lock(m_csFile);
    StagedPair& st = m_oStaged;
    if (st.copyUvr) std::fclose(st.copyUvr), ::unlink(st.fromUvr.c_str());
    if (st.copyUvi) std::fclose(st.copyUvi), ::unlink(st.fromUvi.c_str());
    if (st.closedIndex && st.closedIndex == m_pUviFile) {
        // The open index goes on from its last offset.
        std::fflush(m_pUviFile);
        // openIndexSize is the size before count and trailer were added, so the next offset again
        // follows the last one.
        if (::ftruncate(::fileno(m_pUviFile), static_cast<off_t>(st.openIndexSize)) == 0)
            fseeko(m_pUviFile, 0, SEEK_END);
    }
    st = StagedPair();
}

// First half of saving the pair with a document: the files are brought to a complete state on disk
// under temporary or current names, and PlacePair then gives them their final ones. Until then
// DropStagedPair can take it back. True with nothing staged means that PlacePair has nothing to
// do.
bool CUniResultSvr::StagePair(const std::string& docPath, std::string& why) {
    std::lock_guard lock(m_csFile);
    DropStagedPair();
    const std::string toUvr = ResultPairPath(docPath);
    if (!m_pUvrFile || !m_pUviFile || toUvr.size() <= 4) return true;
    const std::string toUvi = toUvr.substr(0, toUvr.size() - 4) + ".uvi";
    // Already the pair of this document: an imported one, or one saved with it.
    if ((m_bPairReadOnly || m_bPairSaved) && SameFile(m_sUvrName, toUvr) && SameFile(m_sUviName, toUvi))
        return true;
    StagedPair st;
    st.toUvr = toUvr;
    st.toUvi = toUvi;
    if (std::fflush(m_pUvrFile) != 0 || std::fflush(m_pUviFile) != 0) {
        why = tovrix::FileErrorText(errno);
        return false;
    }
    dev_t folder = 0;
    struct stat open {};
    // If the folder cannot be examined this is false, and the pair is copied instead of renamed.
    const bool sameDevice =
        FolderDevice(toUvr, folder) && ::fstat(::fileno(m_pUvrFile), &open) == 0 && open.st_dev == folder;
    // The steps being written move with the document; a pair that belongs to another file (an
    // imported one, one saved with another document) or lies on another file system is copied.
    if (!m_bPairReadOnly && !m_bPairSaved && sameDevice) {
        st.fromUvr = m_sUvrName;
        st.fromUvi = m_sUviName;
        // Marks the open index as the one that gets a trailer, which tells DropStagedPair to cut
        // it off again.
        st.closedIndex = m_pUviFile;
        st.active = true;
        // The size has to be taken before CloseIndex appends to the file.
        if (!bin::FileSize(m_pUviFile, st.openIndexSize) || st.openIndexSize < kUvrHeaderSize) {
            why = tovrix::FileErrorText(EIO);
            return false;
        }
        // Stored before the index is changed, so that the DropStagedPair below can undo a partly
        // written trailer.
        m_oStaged = st;
        std::uint64_t size = 0;
        // The data reaches the disk before the index that refers to it is closed.
        if (FlushToDisk(m_pUvrFile) && CloseIndex(m_pUviFile, size) && FlushToDisk(m_pUviFile)) return true;
        why = tovrix::FileErrorText(errno ? errno : EIO);
        DropStagedPair();
        return false;
    }
    // The copies lie in the target's folder, so PlacePair can rename them without crossing a file
    // system.
    st.fromUvr = UnsavedPairName(toUvr, 1);
    st.fromUvi = UnsavedPairName(toUvi, 1);
    st.copyUvr = CopyLocked(m_pUvrFile, st.fromUvr);
    st.copyUvi = st.copyUvr ? CopyLocked(m_pUviFile, st.fromUvi) : nullptr;
    st.active = true;
    m_oStaged = st;
    bool ok = st.copyUvr && st.copyUvi;
    // Only an index that was still being written needs closing; the index of a saved pair already
    // ends in count and trailer, and an imported one is copied as it is.
    if (ok && !m_bPairReadOnly && !m_bPairSaved) {
        ok = CloseIndex(st.copyUvi, st.openIndexSize);
    }
    ok = ok && FlushToDisk(st.copyUvr) && FlushToDisk(st.copyUvi);
    if (ok) return true;
    why = tovrix::FileErrorText(errno ? errno : EIO);
    if (!st.copyUvi) m_oStaged.fromUvi.clear();
    DropStagedPair();
    return false;
}

// Second half of the save: renames the staged files to their final names and makes them the open
// pair. On failure the staging is undone and the pair stays under its previous names.
bool CUniResultSvr::PlacePair(std::string& why) {
    std::lock_guard lock(m_csFile);
    StagedPair& st = m_oStaged;
    if (!st.active) return true;
    if (std::rename(st.fromUvi.c_str(), st.toUvi.c_str()) != 0) {
        why = tovrix::FileErrorText(errno);
        DropStagedPair();
        return false;
    }
    if (std::rename(st.fromUvr.c_str(), st.toUvr.c_str()) != 0) {
        why = tovrix::FileErrorText(errno);
        // The index had already been renamed. It gets its staged name back so that DropStagedPair
        // finds it there.
        std::rename(st.toUvi.c_str(), st.fromUvi.c_str());
        DropStagedPair();
        return false;
    }
    if (st.copyUvr) {
        // Unsaved steps that were copied (onto another file system) go from where they were.
        if (m_bPairUnsaved) {
            ::unlink(m_sUvrName.c_str());
            ::unlink(m_sUviName.c_str());
        }
        // The old streams are closed only after both renames succeeded; from here the copies are
        // the pair.
        std::fclose(m_pUvrFile);
        std::fclose(m_pUviFile);
        m_pUvrFile = st.copyUvr;
        m_pUviFile = st.copyUvi;
    }
    m_sUvrName = st.toUvr;
    m_sUviName = st.toUvi;
    m_bPairUnsaved = false;
    if (!m_bPairReadOnly && !m_bPairSaved) {
        // From now on WriteStep and BeginBlockedWrite leave the pair alone, until LeaveSavedPair
        // moves on to a copy.
        m_bPairSaved = true;
        // The size without the tail gives the step count: 40 bytes of offsets after the header are
        // 5 steps. ReadStepInfo needs it because the index now also holds count and trailer.
        m_nPairSteps = static_cast<std::int64_t>((st.openIndexSize - kUvrHeaderSize) / 8);
    }
    st = StagedPair();
    return true;
}

// Lets further steps be written after a save without changing the saved files: the pair is copied
// to the unsaved names and the copy is opened up for appending. False leaves the saved pair open
// as it was.
bool CUniResultSvr::LeaveSavedPair() {
    std::lock_guard lock(m_csFile);
    if (!m_bPairSaved || !m_pUvrFile || !m_pUviFile) return false;
    const std::string uvr = UnsavedPairName(m_sUvrName, 1), uvi = UnsavedPairName(m_sUviName, 1);
    std::FILE* r = CopyLocked(m_pUvrFile, uvr);
    std::FILE* i = r ? CopyLocked(m_pUviFile, uvi) : nullptr;
    // The copy's index goes on from its last offset: its count and trailer come off.
    std::uint64_t size = 0;
    char trailer[kUvrHeaderSize];
    bool ok = i && bin::FileSize(i, size) && size >= kUvrHeaderSize + kIndexTailSize;
    if (ok) {
        bin::Reader tail(i, size - kUvrHeaderSize, size);
        // The trailer is compared before the cut, so that only a count and trailer are removed and
        // not offsets.
        ok = tail.Raw(trailer, kUvrHeaderSize) && std::memcmp(trailer, kUvrHeader, kUvrHeaderSize) == 0 &&
             ::ftruncate(::fileno(i), static_cast<off_t>(size - kIndexTailSize)) == 0 &&
             fseeko(i, 0, SEEK_END) == 0;
    }
    if (!ok) {
        if (r) std::fclose(r), ::unlink(uvr.c_str());
        if (i) std::fclose(i), ::unlink(uvi.c_str());
        return false;
    }
    // Closing does not delete: the saved files stay on disk with their count and trailer.
    std::fclose(m_pUvrFile);
    std::fclose(m_pUviFile);
    m_pUvrFile = r;
    m_pUviFile = i;
    m_sUvrName = uvr;
    m_sUviName = uvi;
    m_bPairSaved = false;
    m_bPairUnsaved = true;
    return true;
}

std::string CUniResultSvr::StoreFailed(const std::string& name, int errnum) {
    // Only the first failure sets the error and the step number. With 12 offsets in the index,
    // steps 0 to 11 are stored and m_nLostFrom becomes 12, from which ReadStepInfo tells a lost
    // step from a damaged file.
    if (m_iStoreError == 0) {
        m_iStoreError = errnum ? errnum : EIO;
        std::uint64_t size = 0;
        m_nLostFrom = m_pUviFile && bin::FileSize(m_pUviFile, size) && size >= kUvrHeaderSize
                          ? static_cast<std::int64_t>((size - kUvrHeaderSize) / 8)
                          : 0;
    }
    return LostWrite(name, errnum);
}

// Writes the newest snapshot in one go: head, values, length field, then index entry. A failure on
// the way leaves the index without an entry for the step.
void CUniResultSvr::WriteStep() {
    const std::string lost = [this]() -> std::string {
        // m_csResult is taken before m_csFile, as in ReadStepInfo and ImportUvrFile; the reverse
        // order could deadlock. The lambda releases both before the message is shown.
        std::lock_guard result(m_csResult);
        std::lock_guard file(m_csFile);
        CVarSet* w = GetNewestSnapshot();
        if (!w || !m_pUvrFile || !m_pUviFile || m_bPairReadOnly || m_bPairSaved) return std::string();
        // The variable count has a 16-bit field in the record; a larger set is not stored.
        if (w->GetSize() > 0xFFFF) return std::string();
        m_bNewestWhole = false;
        const std::uint64_t elems = w->m_nElemCount;
        StepPlacement layout;
        if (!LayOutStep(m_pUvrFile, *w, elems, layout)) return StoreFailed(m_sUvrName, errno);
        // 10000 elements go out as two blocks of 4096 rows and one of 1808.
        for (std::uint64_t first = 0; first < elems; first += kStepBlockRows)
            if (!WriteStepRows(m_pUvrFile, layout, *w, first, std::min(kStepBlockRows, elems - first)))
                return StoreFailed(m_sUvrName, errno);
        if (!CloseStepRecord(m_pUvrFile, layout)) return StoreFailed(m_sUvrName, errno);
        if (!WriteIndexEntry(m_pUviFile, layout)) return StoreFailed(m_sUviName, errno);
        // Kept so that LoadNewestRows can find the values of this step without parsing the record.
        m_oNewest = std::move(layout);
        m_bNewestWhole = true;
        return std::string();
    }();
    if (!lost.empty()) ShowMessage(lost, false);
}

// Starts a step that is written in blocks: WriteBlockedRows follows for the ranges of rows, then
// EndBlockedWrite. False means that nothing was begun.
bool CUniResultSvr::BeginBlockedWrite(const CVarSet& set, std::uint64_t elems) {
    std::lock_guard file(m_csFile);
    if (!m_pUvrFile || !m_pUviFile || m_bPairReadOnly || m_bPairSaved) return false;
    // The rows of the newest step are read back from the pair while the next is written.
    bool needsNewest = false;
    for (std::size_t i = 0; i < set.m_vVars.size(); ++i)
        needsNewest = needsNewest || (set.m_vStepIndex[i] >= 0 && !set.m_vResident[i]);
    // A variable that has a step but is not in memory has to come from the newest record, which is
    // possible only if that one was written whole.
    if (needsNewest && !m_bNewestWhole) return false;
    // Separate from m_oNewest, which must keep describing the previous step while its rows are
    // still being read.
    m_oBlocked = StepPlacement();
    if (LayOutStep(m_pUvrFile, set, elems, m_oBlocked)) return true;
    const std::string lost = StoreFailed(m_sUvrName, errno);
    if (!lost.empty()) ShowMessage(lost, false);
    return false;
}

bool CUniResultSvr::WriteBlockedRows(const CVarSet& set, std::uint64_t first, std::uint64_t rows) {
    std::string lost;
    {
        std::lock_guard file(m_csFile);
        if (m_pUvrFile && WriteStepRows(m_pUvrFile, m_oBlocked, set, first, rows)) return true;
        lost = StoreFailed(m_sUvrName, errno);
    }
    if (!lost.empty()) ShowMessage(lost, false);
    return false;
}

// Completes the step begun by BeginBlockedWrite. With whole false the record keeps length 0 and
// gets no index entry, so it is not counted as a step.
bool CUniResultSvr::EndBlockedWrite(const CVarSet& /*set*/, bool whole) {
    std::string lost;
    {
        std::lock_guard file(m_csFile);
        // Cleared first, so that every failing way out leaves LoadNewestRows refusing.
        m_bNewestWhole = false;
        if (!whole || !m_pUvrFile || !m_pUviFile) return false;
        if (!CloseStepRecord(m_pUvrFile, m_oBlocked)) {
            lost = StoreFailed(m_sUvrName, errno);
        } else if (!WriteIndexEntry(m_pUviFile, m_oBlocked)) {
            lost = StoreFailed(m_sUviName, errno);
        } else {
            m_oNewest = std::move(m_oBlocked);
            m_bNewestWhole = true;
            return true;
        }
    }
    if (!lost.empty()) ShowMessage(lost, false);
    return false;
}

// Reads rows of one variable of the newest step back into in-memory records. Only the value part
// is filled; the head of each record is left as it is.
bool CUniResultSvr::LoadNewestRows(std::int32_t var, std::uint64_t first, std::uint64_t rows,
                                   unsigned char* records, std::size_t recordSize) {
    std::lock_guard file(m_csFile);
    if (!m_bNewestWhole || !m_pUvrFile || var < 0 || static_cast<std::size_t>(var) >= m_oNewest.region.size())
        return false;
    const std::size_t bytes = m_oNewest.bytes[static_cast<std::size_t>(var)];
    // Guards against a variable whose shape no longer matches the one that was written.
    if (bytes + CBaseVar::kHeadSize != recordSize) return false;
    const off_t saved = ftello(m_pUvrFile);
    bool ok = fseeko(m_pUvrFile,
                     static_cast<off_t>(m_oNewest.region[static_cast<std::size_t>(var)] + first * bytes),
                     SEEK_SET) == 0;
    // e counts from element 0, so records has to point to the record of element 0 and not to that
    // of row first.
    for (std::uint64_t e = first; e < first + rows && ok; ++e)
        ok = std::fread(records + e * recordSize + CBaseVar::kHeadSize, 1, bytes, m_pUvrFile) == bytes;
    // The position is restored even after a failed read.
    fseeko(m_pUvrFile, saved, SEEK_SET);
    return ok;
}

// Reads the head and descriptors of a step and makes it the current one for ReadStepValues.
// Returns 0, 1 for a step that cannot be read, or kResultMismatch when its element count differs
// from the model's.
int CUniResultSvr::ReadStepInfo(std::int64_t step) {
    std::string message;
    int rc = 0;
    {
        std::lock_guard result(m_csResult);
        std::lock_guard file(m_csFile);
        if (!m_pUvrFile || !m_pUviFile) {
            m_sFileError = "no result file is open";
            return 1;
        }
        off_t uvrPos = ftello(m_pUvrFile);
        off_t uviPos = ftello(m_pUviFile);
        std::uint64_t entries = static_cast<std::uint64_t>(m_nPairSteps);
        // While the pair is being written the index has no tail, so its size gives the count;
        // otherwise the count kept in m_nPairSteps holds.
        if (!m_bPairReadOnly && !m_bPairSaved) {
            std::uint64_t size = 0;
            entries =
                bin::FileSize(m_pUviFile, size) && size >= kUvrHeaderSize ? (size - kUvrHeaderSize) / 8 : 0;
        }
        ParsedStep parsed;
        std::string why;
        bool ok = ParseStep(m_pUvrFile, m_pUviFile, entries, step, parsed, why);
        fseeko(m_pUvrFile, uvrPos, SEEK_SET);
        fseeko(m_pUviFile, uviPos, SEEK_SET);
        if (!ok && m_iStoreError != 0 && !m_bPairReadOnly && step >= m_nLostFrom) {
            // The step never reached the file (a full disk, a size limit): said as such.
            m_sFileError = "the step was not stored";
            message = "The result step " + std::to_string(step) + " was not stored: the result file " +
                      m_sUvrName + " could not be written (" + tovrix::FileErrorText(m_iStoreError) + ").";
            rc = 1;
        } else if (!ok) {
            m_sFileError = why;
            message = "The result file is damaged: " + why + ".";
            rc = 1;
        } else if (parsed.elems != (m_pDoc ? m_pDoc->GetModelElemCount() : 0)) {
            m_sFileError = kResultMismatchText;
            message = DemV::Tr(kResultMismatchText, kResultMismatchTextZh);
            rc = kResultMismatch;
        } else {
            // The server's fields change only here, after the checks have passed; a refused step
            // leaves the previous one readable.
            m_nStage = parsed.stage;
            m_nStep = parsed.step;
            m_dTime = parsed.time;
            m_sUsedVar = parsed.usedVar;
            m_sDispVar = parsed.dispVar;
            m_nReadElemCount = parsed.elems;
            m_vColumnVar.clear();
            m_vColumnComp.clear();
            if (m_vRangeMin.size() != parsed.vars.size()) ResizeRangeTables(parsed.vars.size());
            // Lists one column per component. Variables with 6 and 1 components give 7 columns:
            // m_vColumnVar holds 0 six times and then 1, m_vColumnComp holds 0 to 5 and then 0.
            for (std::size_t i = 0; i < parsed.vars.size(); ++i) {
                ResizeRangeEntry(i, parsed.vars[i].nCompCount);
                for (int c = 0; c < parsed.vars[i].nCompCount; ++c) {
                    m_vColumnVar.push_back(static_cast<std::int16_t>(i));
                    m_vColumnComp.push_back(static_cast<std::int16_t>(c));
                }
            }
            m_vStepVars = std::move(parsed.vars);
            m_nDataStart = static_cast<std::int64_t>(parsed.dataStart);
            m_bStepRead = true;
            m_nReadIndex = step;
            m_sFileError.clear();
        }
    }
    // Shown once both locks are released.
    if (rc != 0) ShowMessage(message, false);
    return rc;
}

// Reads the values of count elements from the step last accepted by ReadStepInfo. The buffer out
// must hold count times the bytes per element.
bool CUniResultSvr::ReadStepValues(int var, std::uint64_t firstElem, std::uint64_t count, void* out) {
    std::lock_guard file(m_csFile);
    if (!m_bStepRead || !m_pUvrFile || var < 0 || static_cast<std::size_t>(var) >= m_vStepVars.size())
        return false;
    const StepVarDesc& d = m_vStepVars[static_cast<std::size_t>(var)];
    // Written as a subtraction so that a large count cannot overflow: with 100 elements, first 90
    // and count 11, 11 exceeds the 10 left and is refused.
    if (firstElem > m_nReadElemCount || count > m_nReadElemCount - firstElem) return false;
    std::uint64_t perElem = static_cast<std::uint64_t>(d.nCompCount) * d.nPerElem * d.nValueSize;
    // With 6 components of one 4-byte value, an element takes 24 bytes and element 10 starts 240
    // bytes into the variable's data.
    std::uint64_t start = static_cast<std::uint64_t>(m_nDataStart + d.nDataOffset) + firstElem * perElem;
    off_t saved = ftello(m_pUvrFile);
    bin::Reader r(m_pUvrFile, start, start + count * perElem);
    bool ok = r.Raw(out, static_cast<std::size_t>(count * perElem));
    fseeko(m_pUvrFile, saved, SEEK_SET);
    return ok;
}

// Opens an existing pair for reading in place of the current one; either of the two file names
// will do. On a refusal the current pair and its steps stay as they were.
int CUniResultSvr::ImportUvrFile(const std::string& name) {
    std::string data, index;
    if (EndsWithNoCase(name, ".uvr")) {
        data = name;
        index = name.substr(0, name.size() - 4) + ".uvi";
    } else if (EndsWithNoCase(name, ".uvi")) {
        index = name;
        data = name.substr(0, name.size() - 4) + ".uvr";
    } else {
        m_sFileError = "not a result file name";
        return 1;
    }
    // Everything is checked before the store lets go of what it holds.
    std::FILE* uvr = tovrix::OpenInputStream(data, tovrix::kBinaryFileBound);
    std::FILE* uvi = tovrix::OpenInputStream(index, tovrix::kBinaryFileBound);
    // Closes whichever of the two files was opened and records the reason. It serves only the
    // checks, before the streams are handed to the server.
    auto refuse = [&](const std::string& why, int code) {
        if (uvr) std::fclose(uvr);
        if (uvi) std::fclose(uvi);
        m_sFileError = why;
        return code;
    };
    if (!uvr || !uvi) return refuse("the result files cannot be opened", 1);
    if (!HasHeader(uvr) || !HasHeader(uvi)) return refuse("the result files lack the header", 1);
    std::uint64_t entries = 0;
    std::string why;
    if (!IndexEntries(uvr, uvi, entries, why)) return refuse(why, 1);
    if (entries == 0) return refuse("the result files hold no step", 1);
    ParsedStep first;
    // Step 0 stands for the pair in these checks; other steps are parsed when they are shown.
    if (!ParseStep(uvr, uvi, entries, 0, first, why)) return refuse(why, 1);
    if (first.elems != (m_pDoc ? m_pDoc->GetModelElemCount() : 0)) {
        ShowMessage(DemV::Tr(kResultMismatchText, kResultMismatchTextZh), false);
        return refuse(kResultMismatchText, kResultMismatch);
    }

    m_pWorkSet->Reset();
    // Finishes and closes the pair held so far. It must come before the new streams are stored,
    // because CloseFiles closes and clears the members that receive them.
    EndWriteFile();
    {
        std::lock_guard result(m_csResult);
        ClearSnapshots();
        std::lock_guard file(m_csFile);
        m_pUvrFile = uvr;
        m_pUviFile = uvi;
        m_sUvrName = data;
        m_sUviName = index;
        // Keeps WriteStep, MovePair and EndWriteFile from changing files that the server did not
        // write.
        m_bPairReadOnly = true;
        m_nPairSteps = static_cast<std::int64_t>(entries);
        m_nStepCount = static_cast<std::int64_t>(entries);
        // Steps are numbered from 0, so 8 entries make step 7 the newest.
        m_nNewestStep = m_nStepCount - 1;
    }
    m_sFileError.clear();
    if (m_pDoc) m_pDoc->DispState().m_nShownStep = -1;
    return SetCurDrawingStep(0);
}

}  // namespace UniRst
