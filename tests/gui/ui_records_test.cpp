// The UI-module records after the document stream: kept records written back byte for byte, a
// registered module handed its data and asked for it, cut-off records read as far as they go.
#include "app/gui/ui_records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string U64(std::uint64_t v) {
    std::string b(8, '\0');
    for (int i = 0; i < 8; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
    return b;
}

// A record in the id form (id given) or without id.
std::string Record(const std::string& id, const std::string& name, const std::string& desc,
                   const std::string& data) {
    std::string r;
    if (!id.empty()) r += '\x10' + id;
    r += static_cast<char>(name.size()) + name + static_cast<char>(desc.size()) + desc + U64(data.size()) +
         data;
    return r;
}

const std::string kUnknownId = "0123456789ABCDEF";
const std::string kRecorderId("\x31\xEC\xB7\xFF\x47\x8B\xCB\x42\x9B\x9C\xE0\xBF\x8C\x22\x2E\x99", 16);
const std::string kEnd("\0\0", 2);

TEST(UiRecords, RecordsOfModulesNotInstalledAreWrittenBackByteForByte) {
    // An id record, a record without id and a legacy name without its module: the legacy record
    // takes its module's id when read and is written back in the id form.
    const std::string kept3 = Record("", "uKlimsade", "v2", "");
    const std::string records =
        Record(kUnknownId, "uOther", "1.0", std::string("a\0b", 3)) + Record("", "uPlain", "", "plain data");
    const std::string klimsadeId("\x31\xEC\xB7\xFF\x47\x8B\xCB\x42\x9B\x9C\xE0\xBF\x8C\x22\x2E\x89", 16);
    gui::CUiModules none;
    std::vector<gui::UiModuleRecord> kept;
    std::istringstream in(records + kept3 + kEnd);
    const gui::UiRecordsRead read = gui::ReadUiRecords(in, none, nullptr, kept);
    EXPECT_FALSE(read.m_bShortRead);
    EXPECT_EQ(read.m_iVersion, 0);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(kept[0].m_bHasId);
    EXPECT_FALSE(kept[1].m_bHasId);
    EXPECT_TRUE(kept[2].m_bHasId);
    std::ostringstream out;
    gui::WriteUiRecords(out, kept, none, nullptr);
    EXPECT_EQ(out.str(), records + Record(klimsadeId, "uKlimsade", "v2", "") + kEnd);
}

TEST(UiRecords, CutOffRecordsKeepWhatWasReadAndSayShortRead) {
    const std::string first = Record(kUnknownId, "uOther", "1.0", "abcdef");
    const std::string second = Record("", "uPlain", "d", "0123456789");
    const std::string whole = first + second + kEnd;
    struct Case {
        std::size_t length;  // bytes of the file's records
        std::size_t kept;
        bool shortRead;
    };
    for (const Case& c :
         {Case{0, 0, true}, Case{1, 0, true}, Case{10, 0, true}, Case{first.size() - 1, 0, true},
          Case{first.size(), 1, true}, Case{first.size() + 5, 1, true}, Case{whole.size() - 1, 2, false},
          Case{whole.size(), 2, false}}) {
        std::vector<gui::UiModuleRecord> kept;
        gui::CUiModules none;
        std::istringstream in(whole.substr(0, c.length));
        const gui::UiRecordsRead read = gui::ReadUiRecords(in, none, nullptr, kept);
        EXPECT_EQ(kept.size(), c.kept) << c.length;
        EXPECT_EQ(read.m_bShortRead, c.shortRead) << c.length;
        // Only the missing version byte of a complete list is no short read.
        EXPECT_EQ(read.m_iVersion, c.length == whole.size() ? 0 : -1) << c.length;
    }
    // A data size beyond the file is refused without reading past it.
    std::vector<gui::UiModuleRecord> kept;
    gui::CUiModules none;
    std::istringstream huge(std::string("\x04uBig\x00", 6) + U64(~0ull) + "xy");
    EXPECT_TRUE(gui::ReadUiRecords(huge, none, nullptr, kept).m_bShortRead);
    EXPECT_TRUE(kept.empty());
}

TEST(UiRecords, AnInstalledModuleGetsItsDataAndWritesItsOwnRecord) {
    const fs::path folder = fs::temp_directory_path() / ("tovrix_records_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(TOVRIX_UI_MODULE, folder / "recording.qxk");
    gui::CUiModules modules;
    ASSERT_EQ(modules.Load(folder.string(), [](const std::string&) {}), 1);
    const fs::path data = folder / "data.txt";
    ::setenv("TOVRIX_UI_DATA", data.c_str(), 1);
    // Its record, a longer one than it reads (the stream goes on at the record's end), then a
    // kept one.
    const std::string records = Record(kRecorderId, "recording", "", "from filetail") +
                                Record(kUnknownId, "uOther", "", "kept") + kEnd;
    std::vector<gui::UiModuleRecord> kept;
    std::istringstream in(records);
    const gui::UiRecordsRead read = gui::ReadUiRecords(in, modules, nullptr, kept);
    ::unsetenv("TOVRIX_UI_DATA");
    EXPECT_FALSE(read.m_bShortRead);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].m_strData, "kept");
    std::ifstream loaded(data);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(loaded), {}), "from fil");
    // Written: the kept record first, then the module's own with the size of what it wrote.
    std::ostringstream out;
    gui::WriteUiRecords(out, kept, modules, nullptr);
    EXPECT_EQ(out.str(), Record(kUnknownId, "uOther", "", "kept") +
                             Record(kRecorderId, "recording",
                                    modules.Modules().begin()->second.m_strDescription, "recorded") +
                             kEnd);
    fs::remove_all(folder);
}

}  // namespace
