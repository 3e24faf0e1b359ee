// Every kernel reader of an outside file refuses a named pipe, a device and a directory with its
// own "cannot open" message, at once and without an exception; a cut user-law library never
// reaches the loader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "kernel/conditions/time_history_loads.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/user_law.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_import.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_readers.h"
#include "kernel/setup/token_reader.h"
#include "kernel/solver/state_files.h"
#include "kernel_fixture.h"

namespace {

namespace fs = std::filesystem;

// A regression that blocks on a pipe ends the test program instead of hanging it.
struct HangGuard {
    // Opening a pipe for reading waits until a writer appears, and no test here opens one for
    // writing. After 20 seconds SIGALRM's default action ends the process; the destructor cancels
    // the alarm.
    HangGuard() { alarm(20); }
    ~HangGuard() { alarm(0); }
};

// Each test gets a fresh kernel that answers in Chinese and a private directory holding one named
// pipe. Shown runs a reader and returns the last message box it raised.
class OutsideFileReaders : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        testing::internal::GetCapturedStdout();
        // The process id keeps test programs running side by side out of each other's directories.
        // Tests in one process reuse the name, and mkfifo fails on a path that exists, so TearDown
        // has to remove the directory each time.
        dir_ = fs::temp_directory_path() / ("tovrix_outside_files_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        fifo_ = (dir_ / "pipe").string();
        EXPECT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        FreshKernel::TearDown();
    }
    // The last message box shown by one call, its console echo swallowed.
    std::string Shown(const std::function<void()>& call) {
        // Earlier records are dropped first, so a message left by a previous call cannot stand for
        // this one. A call that shows nothing yields an empty string, which equals no expected
        // refusal.
        host.ClearRecords();
        testing::internal::CaptureStdout();
        call();
        testing::internal::GetCapturedStdout();
        const auto messages = host.Messages();
        return messages.empty() ? std::string() : messages.back().text;
    }
    // Each would trouble a plain read differently: the pipe blocks, /dev/zero never reaches an
    // end, and a directory opens on Linux but fails when read.
    std::vector<std::string> NotRegularFiles() const { return {fifo_, "/dev/zero", dir_.string()}; }
    fs::path dir_;
    std::string fifo_;
};

TEST_F(OutsideFileReaders, EveryReaderRefusesPipeDeviceAndDirectoryWithItsMessage) {
    HangGuard guard;
    // Each row pairs the exact text expected for a path with a call that yields the text received.
    // Where a reader reports failure by its result, the run entry checks that too, inside the call
    // given to Shown.
    const struct {
        const char* reader;
        std::function<std::string(const std::string&)> message;  // of a refused path
        std::function<std::string(const std::string&)> run;      // the message the reader gives
    } readers[] = {
        {"state dump",
         [](const std::string& p) { return "错误!!!!!  状态文件" + p + "无法打开：Not a regular file。\n"; },
         [&](const std::string& p) { return Shown([&] { EXPECT_EQ(restore(p.c_str()), -1); }); }},
        {"user law", [](const std::string& p) { return "动态链接库   " + p + "   加载失败!"; },
         [&](const std::string& p) { return Shown([&] { EXPECT_EQ(UserDefFunctionLoad(p.c_str()), -1); }); }},
        {"time history",
         [](const std::string& p) {
             return "无法打开文件" + p + "，请检查文件是否存在，或文件名是否正确!\n";
         },
         [](const std::string& p) {
             // This reader hands its message back as the return value, so it runs without Shown;
             // an empty string means success, as the next test checks.
             std::vector<TimeSample> samples;
             return Read_Time_History_File(p, samples);
         }},
        {"rigid face",
         [](const std::string& p) { return "Couldn't open file \"" + p + "\", please check!\n"; },
         [&](const std::string& p) {
             return Shown([&] { EXPECT_EQ(RigidFace_Import_Ansys(Rigid_Face_Set, p), -1); });
         }},
        {"mesh", [](const std::string& p) { return "Couldn't open file \"" + p + "\", please check!\n"; },
         [&](const std::string& p) { return Shown([&] { EXPECT_FALSE(Import_Mesh_File(1, p.c_str())); }); }},
        {"stratum", [](const std::string& p) { return "Couldn't open file \"" + p + "\", please check!\n"; },
         [&](const std::string& p) { return Shown([&] { prop_byStratum(p.c_str(), 0, 0, 1); }); }},
    };
    for (const auto& r : readers) {
        for (const std::string& path : NotRegularFiles()) {
            std::string shown;
            EXPECT_NO_THROW(shown = r.run(path)) << r.reader << " " << path;
            EXPECT_EQ(shown, r.message(path)) << r.reader << " " << path;
        }
    }
    EXPECT_FALSE(UserLaw_Loaded());
    EXPECT_TRUE(Rigid_Face_Set.Faces.empty());
}

TEST_F(OutsideFileReaders, TextReadersStillReadARegularFile) {
    const std::string path = (dir_ / "history.txt").string();
    // The temporary stream closes at the end of the statement, so the text is written before the
    // reader opens the file. The three lines give two samples: the leading 2 is not one of them,
    // and the pair 1 3 becomes samples[1].
    std::ofstream(path) << "2\n0 1\n1 3\n";
    std::vector<TimeSample> samples;
    EXPECT_EQ(Read_Time_History_File(path, samples), "");
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].Value, 3.0);
    std::string text = "kept";
    EXPECT_TRUE(kelmor_files::Read_Whole_File(path, text));
    EXPECT_EQ(text, "2\n0 1\n1 3\n");
    for (const std::string& odd : NotRegularFiles()) {
        text = "kept";
        EXPECT_FALSE(kelmor_files::Read_Whole_File(odd, text)) << odd;
        EXPECT_EQ(text, "kept");
    }
}

TEST_F(OutsideFileReaders, CutUserLawLibraryIsRefusedBeforeTheLoader) {
    const std::string whole = std::string(TOVRIX_USERLAW_DIR) + "/userlaw_elastic.so";
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A library that could not be read gives an empty string and stops here. Above 1024 bytes, the
    // cuts at 64, at 200 and at half the size all differ and all fall short of the whole file.
    ASSERT_GT(bytes.size(), 1024u);
    for (const std::size_t keep : {std::size_t{0}, std::size_t{64}, std::size_t{200}, bytes.size() / 2}) {
        const std::string cut = (dir_ / "cut_law.so").string();
        std::ofstream(cut, std::ios::binary | std::ios::trunc) << bytes.substr(0, keep);
        EXPECT_EQ(Shown([&] { EXPECT_EQ(UserDefFunctionLoad(cut.c_str()), -1); }),
                  "动态链接库   " + cut + "   加载失败!")
            << keep;
        EXPECT_FALSE(UserLaw_Loaded()) << keep;
    }
    // The whole library still loads.
    Shown([&] { EXPECT_EQ(UserDefFunctionLoad(whole.c_str()), 0); });
    EXPECT_TRUE(UserLaw_Loaded());
    Shown([&] { EXPECT_EQ(UserDefFunctionFree(whole.c_str()), 0); });
}

// The file offset of a section of a little-endian ELF64 file, 0 when it has none.
std::size_t SectionOffset(const std::string& elf, const std::string& name) {
    // Bytes go through uint8_t because a plain char may be signed, and a byte such as 0x90 would
    // otherwise spread its sign over the higher bits.
    auto u16 = [&](std::size_t at) {
        return std::size_t(std::uint8_t(elf[at])) | std::size_t(std::uint8_t(elf[at + 1])) << 8;
    };
    auto u64 = [&](std::size_t at) {
        std::size_t v = 0;
        for (int i = 7; i >= 0; --i) v = v << 8 | std::uint8_t(elf[at + i]);
        return v;
    };
    // From the ELF64 header: offset of the section header table, size of one entry, number of
    // entries, and index of the section holding the section names. The values are used as read, so
    // the input must be a complete ELF64 file.
    const std::size_t table = u64(0x28), entry = u16(0x3A), count = u16(0x3C), names = u16(0x3E);
    const std::size_t strings = u64(table + names * entry + 0x18);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = table + i * entry;
        const std::size_t nameAt = strings + (std::uint8_t(elf[at]) | std::uint8_t(elf[at + 1]) << 8 |
                                              std::uint8_t(elf[at + 2]) << 16);
        // The compared length takes in the terminating zero, so .gnu.version is not taken for
        // .gnu.version_r. At 0x18 a section header holds the section's file offset.
        if (elf.compare(nameAt, name.size() + 1, name.c_str(), name.size() + 1) == 0) return u64(at + 0x18);
    }
    return 0;
}

// One byte of the version-needs section changed: a complete shared object that crashes the
// loader. It is loaded in a child process first, refused with the load failure, and the process
// goes on to load the whole library.
TEST_F(OutsideFileReaders, UserLawLibraryThatCrashesTheLoaderIsRefused) {
    const std::string whole = std::string(TOVRIX_USERLAW_DIR) + "/userlaw_elastic.so";
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t section = SectionOffset(bytes, ".gnu.version_r");
    // Offset 0 means not found, and the change below would then land in the ELF header.
    ASSERT_GT(section, 0u);
    // XOR with 0xFF flips every bit of the byte, so the file surely differs from the whole library
    // while its length stays the same.
    bytes[section + 7] = static_cast<char>(bytes[section + 7] ^ 0xFF);  // the first entry's aux offset
    const std::string flipped = (dir_ / "flipped_law.so").string();
    std::ofstream(flipped, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(Shown([&] { EXPECT_EQ(UserDefFunctionLoad(flipped.c_str()), -1); }),
              "动态链接库   " + flipped + "   加载失败!");
    EXPECT_FALSE(UserLaw_Loaded());
    Shown([&] { EXPECT_EQ(UserDefFunctionLoad(whole.c_str()), 0); });
    EXPECT_TRUE(UserLaw_Loaded());
    Shown([&] { EXPECT_EQ(UserDefFunctionFree(whole.c_str()), 0); });
}

}  // namespace
