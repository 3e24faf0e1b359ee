/*
 * Exercises the opening of input files: a path must lead to a regular file no larger than the
 * caller's bound, or it is refused with a status. The fixture writes real files and a pipe into a
 * temporary folder, and the same paths go through the descriptor, string and stream forms of the
 * call. The last test feeds damaged copies of the C library to the shared object check.
 */
#include "platform/input_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using tovrix::InputFileStatus;

// A regression that blocks on a pipe ends the test program instead of hanging it.
struct HangGuard {
    // SIGALRM ends the process by default, so a blocking open costs at most 20 seconds.
    HangGuard() { alarm(20); }
    // Zero cancels the pending alarm; otherwise it would strike a later test.
    ~HangGuard() { alarm(0); }
};

class InputFile : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("tovrix_input_file_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Fifo() {
        const std::string path = (dir_ / "pipe").string();
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    fs::path dir_;
};

TEST_F(InputFile, OnlyARegularFileWithinTheBoundIsOpened) {
    HangGuard guard;
    const std::string text = Write("model.txt", "12 3.5\n");
    // The text is 7 bytes long and the bound is inclusive: 7 opens it, 6 gives TooLarge.
    const struct {
        std::string path;
        uint64_t bound;
        InputFileStatus status;
    } cases[] = {
        {text, 7, InputFileStatus::Ok},
        {text, 6, InputFileStatus::TooLarge},
        {Fifo(), tovrix::kTextFileBound, InputFileStatus::NotRegular},
        {"/dev/zero", tovrix::kTextFileBound, InputFileStatus::NotRegular},
        {dir_.string(), tovrix::kTextFileBound, InputFileStatus::NotRegular},
        {(dir_ / "missing").string(), tovrix::kTextFileBound, InputFileStatus::CannotOpen},
        {"", tovrix::kTextFileBound, InputFileStatus::CannotOpen},
    };
    for (const auto& c : cases) {
        InputFileStatus status = InputFileStatus::Ok;
        uint64_t size = 0;
        const int fd = tovrix::OpenInputFile(c.path, c.bound, &size, &status);
        EXPECT_EQ(status, c.status) << c.path;
        EXPECT_EQ(fd >= 0, c.status == InputFileStatus::Ok) << c.path;
        if (fd < 0) continue;
        EXPECT_EQ(size, 7u);
        // The descriptor is handed back blocking and close-on-exec.
        EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        close(fd);

        std::string read;
        EXPECT_TRUE(tovrix::ReadInputFile(c.path, c.bound, read));
        EXPECT_EQ(read, "12 3.5\n");
        std::FILE* stream = tovrix::OpenInputStream(c.path, c.bound);
        ASSERT_NE(stream, nullptr);
        int whole = 0;
        double part = 0;
        EXPECT_EQ(std::fscanf(stream, "%d %lf", &whole, &part), 2);
        EXPECT_EQ(whole, 12);
        std::fclose(stream);
    }
}

TEST_F(InputFile, RefusedFileLeavesTheTextUntouched) {
    HangGuard guard;
    std::string text = "kept";
    EXPECT_FALSE(tovrix::ReadInputFile(Fifo(), tovrix::kTextFileBound, text));
    EXPECT_FALSE(tovrix::ReadInputFile("/dev/zero", tovrix::kTextFileBound, text));
    EXPECT_FALSE(tovrix::ReadInputFile(dir_.string(), tovrix::kTextFileBound, text));
    EXPECT_EQ(tovrix::OpenInputStream("/dev/zero", tovrix::kTextFileBound), nullptr);
    EXPECT_EQ(text, "kept");
}

// A shared object of this machine: the C library the test is linked against.
std::string System_Library() {
    // dladdr reports which loaded object contains getpid, and that object's path is the library
    // file.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&getpid), &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

bool Loadable(const std::string& path) {
    uint64_t size = 0;
    // The size found while opening is passed on, so the check can compare the headers with the
    // real length of the file.
    const int fd = tovrix::OpenInputFile(path, tovrix::kLibraryFileBound, &size);
    if (fd < 0) return false;
    const bool ok = tovrix::IsLoadableSharedObject(fd, size);
    close(fd);
    return ok;
}

TEST_F(InputFile, SharedObjectMustBeCompleteAndOfThisMachine) {
    const std::string library = System_Library();
    ASSERT_FALSE(library.empty());
    std::ifstream in(library, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 4096u);
    EXPECT_TRUE(Loadable(Write("whole.so", bytes)));

    // Works on a copy, so each case differs from the valid library in one byte.
    auto patched = [&](std::size_t at, unsigned char value) {
        std::string b = bytes;
        b[at] = static_cast<char>(value);
        return b;
    };
    // The cuts fall inside the 64-byte ELF header, inside the first 56-byte program header (64 +
    // 28 = 92 bytes) and inside the contents. The text case replaces exactly ten bytes and keeps
    // the length. Offsets 4, 5, 16 and 18 are the header's class, byte order, file type and
    // machine fields.
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"empty", ""},
        {"header cut", bytes.substr(0, 40)},
        {"program headers cut", bytes.substr(0, 64 + 56 / 2)},
        {"segment cut", bytes.substr(0, bytes.size() / 2)},
        {"text", "#!/bin/sh\n" + bytes.substr(10)},
        {"32-bit class", patched(4, 1)},
        {"other byte order", patched(5, 2)},
        {"executable", patched(16, 2)},
        {"other machine", patched(18, 0x28)},
    };
    for (const auto& c : refused) EXPECT_FALSE(Loadable(Write("cut.so", c.bytes))) << c.name;
}

}  // namespace
