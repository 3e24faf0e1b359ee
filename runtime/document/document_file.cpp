#include "runtime/document/document_file.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>

#include "platform/content_check.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "platform/replace_file.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/output_loss.h"
#include "runtime/document/result_server.h"
#include "tovrix/message_text.h"

namespace {

// The refusal of a document that cannot be read, in the document's language.
void ShowUnreadable(CKorvanDoc& doc, const std::string& path) {
    doc.ShowMessage(tovrix::FormatC(tovrix::Pick_Text(doc.m_oCommon.m_iLanguage,
                                                      "Error! The model document %s cannot be read.",
                                                      "错误！模型文档 %s 无法读取。"),
                                    path.c_str()),
                    "", tovrix::MB_OK);
}

}  // namespace

namespace {

// The tag of the check section a document ends with (written since documents carry it).
constexpr char kDocumentCheckTag[8] = {'T', 'V', 'X', 'D', 'O', 'C', 'K', '1'};

// The mark of a build that always ends its documents with the check: the stream's third int,
// which every reader ignores and earlier builds write as 0. A marked document without a check
// that fits has been cut or damaged.
constexpr std::size_t kMarkAt = 8;
constexpr char kCheckedMark[4] = {'T', 'V', 'X', 'K'};

enum class DocumentMark { Older, Checked, Damaged };

DocumentMark MarkOf(const std::string& bytes) {
    // Only a file that starts as a document (version 2, then 0) has the mark's place.
    static constexpr char kStart[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    if (bytes.size() < kMarkAt + 4 || std::memcmp(bytes.data(), kStart, 8) != 0) return DocumentMark::Older;
    const char* at = bytes.data() + kMarkAt;
    if (std::memcmp(at, kCheckedMark, 4) == 0) return DocumentMark::Checked;
    return std::all_of(at, at + 4, [](char c) { return c == 0; }) ? DocumentMark::Older
                                                                  : DocumentMark::Damaged;
}

// True when the file ends with a tag one bit away from the check's tag.
bool EndsNearTag(const std::string& bytes) {
    if (bytes.size() < tovrix::kContentCheckBytes) return false;
    const char* tag = bytes.data() + bytes.size() - 8;
    int bits = 0;
    for (int i = 0; i < 8; ++i)
        bits += std::popcount(static_cast<unsigned char>(tag[i] ^ kDocumentCheckTag[i]));
    return bits == 1;
}

// What follows the runtime's stream: the UI-module records as every build writes them (16 and
// the id, or the name length first; name, description, 64-bit size, data), the end byte 0 and the
// version byte, and nothing after them (Whole); the records cut short (Cut); or bytes after the
// version byte (Extra), which no build writes.
enum class RecordList { Whole, Cut, Extra };

RecordList RecordsOf(std::string_view tail) {
    std::size_t p = 0;
    auto take = [&](std::uint64_t n) {
        if (n > tail.size() - p) return false;
        p += static_cast<std::size_t>(n);
        return true;
    };
    auto byte = [&](std::uint8_t& b) {
        if (p >= tail.size()) return false;
        b = static_cast<std::uint8_t>(tail[p++]);
        return true;
    };
    for (;;) {
        std::uint8_t first = 0, name = 0, desc = 0;
        if (!byte(first)) return RecordList::Cut;
        name = first;
        if (first == 16 && (!take(16) || !byte(name))) return RecordList::Cut;
        if (name == 0) break;
        if (!take(name) || !byte(desc) || !take(desc) || tail.size() - p < 8) return RecordList::Cut;
        std::uint64_t size = 0;
        for (int i = 7; i >= 0; --i)
            size = size << 8 | static_cast<unsigned char>(tail[p + static_cast<std::size_t>(i)]);
        p += 8;
        if (!take(size)) return RecordList::Cut;
    }
    std::uint8_t version = 0;
    if (!byte(version)) return RecordList::Cut;
    return p == tail.size() ? RecordList::Whole : RecordList::Extra;
}

void ShowDamaged(CKorvanDoc& doc, const std::string& path, bool cut) {
    const int language = doc.m_oCommon.m_iLanguage;
    doc.ShowMessage(
        tovrix::FormatC(
            cut ? tovrix::Pick_Text(
                      language,
                      "Error! The model document %s is damaged: it ends before the check "
                      "saved with its contents. The document is not opened.",
                      "错误！模型文档 %s 已损坏：它在随内容保存的校验之前就结束了。文档未打开。")
                : tovrix::Pick_Text(language,
                                    "Error! The model document %s is damaged: its contents do not match "
                                    "the check saved with them. The document is not opened.",
                                    "错误！模型文档 %s 已损坏：其内容与随之保存的校验不符。文档未打开。"),
            path.c_str()),
        "", tovrix::MB_OK);
}

}  // namespace

int OpenDocumentFile(CKorvanDoc& doc, const std::string& path, std::string& tail) {
    std::string bytes;
    if (!tovrix::ReadInputFile(path, tovrix::kBinaryFileBound, bytes)) {
        ShowUnreadable(doc, path);
        return 1;
    }
    // A document of a build that writes the check is read only when its bytes still give it. One
    // without the mark of such a build is read as the older format it is only when it is that
    // format in every other respect: the records after the stream end the file, or a check
    // section follows them (as an earlier build that saved the document again carried it along
    // among the records; it no longer fits the bytes that build changed).
    std::size_t contentSize = bytes.size();
    const DocumentMark mark = MarkOf(bytes);
    tovrix::ContentCheckState check = tovrix::CheckContents(bytes, kDocumentCheckTag, contentSize);
    if (check == tovrix::ContentCheckState::Absent && EndsNearTag(bytes)) {
        check = tovrix::ContentCheckState::Fails;
        contentSize = bytes.size() - tovrix::kContentCheckBytes;
    }
    if (mark == DocumentMark::Damaged ||
        (mark == DocumentMark::Checked && check != tovrix::ContentCheckState::Fits)) {
        ShowDamaged(doc, path, mark == DocumentMark::Checked && check == tovrix::ContentCheckState::Absent);
        return 1;
    }
    const bool carried = check == tovrix::ContentCheckState::Fails;
    if (carried && EndsNearTag(bytes)) {
        ShowDamaged(doc, path, false);
        return 1;
    }
    // A file read as the older format is known to be one only once its stream is read: the
    // document as it was comes back when it is not.
    std::ostringstream was;
    if (check != tovrix::ContentCheckState::Fits) doc.SaveDoc(was);
    auto refuseRead = [&](bool cut) {
        tail.clear();
        std::istringstream back(was.str());
        doc.LoadDoc(back);
        ShowDamaged(doc, path, cut);
        return 1;
    };
    bytes.resize(contentSize);
    std::istringstream in(std::move(bytes));
    const int result = doc.LoadDoc(in);
    if (result != 0) {
        // The loader's own message (a wrong version, a damaged model) does not name the file.
        if (carried)
            ShowDamaged(doc, path, false);
        else
            ShowUnreadable(doc, path);
        return result;
    }
    const std::string& all = in.str();
    const std::streamoff at = in.tellg();
    tail = at >= 0 && static_cast<std::size_t>(at) <= all.size() ? all.substr(static_cast<std::size_t>(at))
                                                                 : std::string();
    // Records cut short open as an earlier build's document did (the shell says so); bytes after
    // them are a cut or damaged check.
    if (check != tovrix::ContentCheckState::Fits && RecordsOf(tail) == RecordList::Extra)
        return refuseRead(!carried);
    return 0;
}

namespace {

bool WriteAll(int fd, const std::string& bytes, std::string& why) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = tovrix::FileErrorText(n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) == 0) return true;
    why = tovrix::FileErrorText(errno);
    return false;
}

}  // namespace

bool SaveDocumentFile(CKorvanDoc& doc, const std::string& path, const std::string& tail) {
    std::ostringstream out;
    doc.SaveDoc(out);
    if (tail.empty())
        out.write("\0\0", 2);
    else
        out << tail;
    std::string why = out ? std::string() : std::string("the document could not be written to memory");
    std::string bytes = out.str();
    if (bytes.size() >= kMarkAt + 4) bytes.replace(kMarkAt, 4, kCheckedMark, 4);
    tovrix::AppendContentCheck(bytes, kDocumentCheckTag);
    // The document and its result pair go in place together: the pair is made ready beside the
    // document (what must be copied is copied first), the document written whole, then both are
    // renamed over their names, the pair first.
    UniRst::CUniResultSvr* results = doc.m_pResultSvr;
    tovrix::ReplacingFile file;
    bool ok = why.empty() && file.Open(path, why) && WriteAll(file.Fd(), bytes, why);
    std::string pairWhy;
    if (ok && results && !(results->StagePair(path, pairWhy) && results->PlacePair(pairWhy))) {
        ok = false;
        why = "its result files could not be put beside it: " + pairWhy;
    }
    if (ok && file.Commit(why)) return true;
    if (results) results->DropStagedPair();
    file.Discard();
    tovrix::NoteLostOutput(path);
    doc.ShowMessage("Error! The model document " + path + " could not be saved: " + why + ".", "",
                    tovrix::MB_OK);
    return false;
}
