// The model document file: the runtime's stream, the UI-module records after it and the check
// that ends it. A document this build wrote is read only whole; the older formats open as before.
#include "runtime/document/document_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/content_check.h"
#include "runtime/document/korvan_doc.h"

namespace {

namespace fs = std::filesystem;

constexpr char kTag[8] = {'T', 'V', 'X', 'D', 'O', 'C', 'K', '1'};
constexpr std::size_t kCheck = tovrix::kContentCheckBytes;

struct QuietDoc : CKorvanDoc {
    std::string m_strLast;
    int m_nMessages = 0;
    QuietDoc() {
        m_fnMessageBox = [this](const std::string& text, const std::string&, int) {
            m_strLast = text;
            ++m_nMessages;
            return 0;
        };
    }
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Stream(CKorvanDoc& doc) {
    std::ostringstream out;
    doc.SaveDoc(out);
    return out.str();
}

class DocumentFile : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tovrix_document_file_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        QuietDoc doc;
        for (int i = 0; i < 4; ++i) doc.m_dem.m_aNodes.push_back({1.0 * i, 2.0, -0.5 * i});
        doc.m_strDocNote = "small";
        doc.m_oDisp.m_iShowMode = 1;
        ASSERT_TRUE(SaveDocumentFile(doc, (dir / "good.qvx").string(), std::string()));
        good = ReadFile(dir / "good.qvx");
        body = good.substr(0, good.size() - kCheck);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The bytes opened into a document that holds another model: 0 with what it read, or the
    // refusal, which must leave that document as it was.
    int Open(const std::string& bytes, std::string& tail, std::string& message, std::string* note = nullptr) {
        WriteFile(dir / "case.qvx", bytes);
        QuietDoc target;
        target.m_dem.m_aNodes.push_back({9.0, 9.0, 9.0});
        target.m_strDocNote = "the open one";
        const std::string before = Stream(target);
        tail.clear();
        const int rc = OpenDocumentFile(target, (dir / "case.qvx").string(), tail);
        message = target.m_strLast;
        if (note) *note = target.m_strDocNote;
        if (rc != 0) EXPECT_EQ(Stream(target), before) << "the refused document changed the open one";
        return rc;
    }

    // The same bytes with the stream's third int as earlier builds wrote it (0).
    static std::string Unmarked(std::string bytes) {
        bytes.replace(8, 4, 4, '\0');
        return bytes;
    }
    static std::string WithCheck(std::string bytes) {
        tovrix::AppendContentCheck(bytes, kTag);
        return bytes;
    }

    fs::path dir;
    std::string good, body;
};

TEST_F(DocumentFile, SavedDocumentOpensWithItsRecordsAndSavesToTheSameBytes) {
    std::string tail, message, note;
    ASSERT_EQ(Open(good, tail, message, &note), 0) << message;
    EXPECT_EQ(note, "small");
    EXPECT_EQ(tail, std::string("\0\0", 2));
    EXPECT_EQ(good.compare(8, 4, "TVXK"), 0) << "the mark of a build that writes the check";
    // Opened and saved (the show mode back to the model, no result stream being open), then
    // opened and saved again: the same bytes.
    std::string saved[2];
    for (int k = 0; k < 2; ++k) {
        QuietDoc again;
        ASSERT_EQ(OpenDocumentFile(again, (dir / (k == 0 ? "good.qvx" : "again0.qvx")).string(), tail), 0);
        ASSERT_TRUE(SaveDocumentFile(again, (dir / ("again" + std::to_string(k) + ".qvx")).string(), tail));
        saved[k] = ReadFile(dir / ("again" + std::to_string(k) + ".qvx"));
    }
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_EQ(saved[0].substr(17, saved[0].size() - 17 - kCheck), good.substr(17, good.size() - 17 - kCheck));
}

// Every cut (by its check, within it, into the records or the stream) and every single-bit flip
// of the check section and of the mark is refused as damaged.
TEST_F(DocumentFile, EveryCutAndEveryFlipOfTheCheckOrTheMarkIsRefused) {
    std::vector<std::pair<std::string, std::string>> cases;
    for (std::size_t n = 0; n < good.size(); ++n)
        cases.emplace_back("cut to " + std::to_string(n) + " bytes", good.substr(0, n));
    auto flips = [&](std::size_t from, std::size_t to, const char* what) {
        for (std::size_t at = from; at < to; ++at)
            for (int bit = 0; bit < 8; ++bit) {
                std::string b = good;
                b[at] = static_cast<char>(static_cast<unsigned char>(b[at]) ^ (1u << bit));
                cases.emplace_back(
                    std::string(what) + " byte " + std::to_string(at) + " bit " + std::to_string(bit), b);
            }
    };
    flips(good.size() - kCheck, good.size(), "check");
    flips(8, 12, "mark");
    for (const auto& [what, bytes] : cases) {
        std::string tail, message;
        ASSERT_NE(Open(bytes, tail, message), 0) << what;
        if (bytes.size() >= 12)  // shorter ones are no document at all
            EXPECT_NE(message.find("is damaged"), std::string::npos) << what << ": " << message;
    }
}

// Documents of the earlier formats: with the check and without the mark (the build before this
// one), without either (the builds before that), and one of this build that an earlier build
// saved again: it cleared the mark, changed the show mode (no result stream is open) and kept the
// check among the records, where it no longer fits. Each opens as the older format it is, and one
// cut inside its records opens as such documents always did (the shell reports the cut records);
// bytes after the records, or a tag one bit away from the check's, are damage.
TEST_F(DocumentFile, OlderFormatsOpenAndOnlyWhole) {
    const std::string checkedBefore = WithCheck(Unmarked(body));
    const std::string unchecked = Unmarked(body);
    std::string resaved = Unmarked(good);
    resaved[16] = 0;
    const struct {
        const char* name;
        std::string bytes;
        bool opens;
    } cases[] = {
        {"checked, no mark", checkedBefore, true},
        {"no check, no mark", unchecked, true},
        {"saved again by an earlier build", resaved, true},
        {"checked, no mark, cut by its check", checkedBefore.substr(0, checkedBefore.size() - kCheck), true},
        {"checked, no mark, cut in its check", checkedBefore.substr(0, checkedBefore.size() - 5), false},
        {"checked, no mark, cut into its records (the shell says so)",
         checkedBefore.substr(0, checkedBefore.size() - kCheck - 1), true},
        {"checked, no mark, tag flipped",
         [&] {
             std::string b = checkedBefore;
             b[b.size() - 3] ^= 0x04;
             return b;
         }(),
         false},
        {"no check, a byte after the records", unchecked + std::string(1, '\0'), false},
        {"no check, cut into the records", unchecked.substr(0, unchecked.size() - 1), true},
        {"saved again, the carried check's tag flipped",
         [&] {
             std::string b = resaved;
             b[b.size() - 1] ^= 0x01;
             return b;
         }(),
         false},
    };
    for (const auto& c : cases) {
        std::string tail, message, note;
        const int rc = Open(c.bytes, tail, message, &note);
        if (c.opens) {
            EXPECT_EQ(rc, 0) << c.name << ": " << message;
            EXPECT_EQ(note, "small") << c.name;
            // The records as they are (cut ones too, for the shell to report), the carried check
            // never among them.
            EXPECT_TRUE(tail == std::string("\0\0", 2) || tail == std::string(1, '\0')) << c.name;
        } else {
            EXPECT_NE(rc, 0) << c.name;
            EXPECT_NE(message.find("is damaged"), std::string::npos) << c.name << ": " << message;
        }
    }
}

}  // namespace
