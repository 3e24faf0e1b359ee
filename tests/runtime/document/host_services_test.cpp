// The child-process runner, package files, folder deletion and the documents' temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/document/output_window.h"
#include "runtime/document/packages.h"
#include "runtime/document/qarn_process.h"
#include "runtime/document/temp_folders.h"

namespace fs = std::filesystem;

namespace {

// Collects what reaches the output window while it lives.
class OutputCapture {
public:
    // Keeps the sink that was installed before, for the destructor to put back. The text may
    // arrive on the process reader threads, hence the lock here and in Text(). The sink holds a
    // pointer to this object, so output must have stopped before the object goes.
    OutputCapture() {
        m_previous = SetOutputTextSink([this](const std::string& text) {
            std::lock_guard lock(m_lock);
            m_text += text;
        });
    }
    ~OutputCapture() { SetOutputTextSink(m_previous); }
    std::string Text() {
        std::lock_guard lock(m_lock);
        return m_text;
    }

private:
    std::mutex m_lock;
    std::string m_text;
    std::function<void(const std::string&)> m_previous;
};

// The process id keeps test programs running at the same time apart, and removing the folder first
// keeps files of an earlier run out of the checks.
fs::path Scratch(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tovrix_host_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(QarnProcess, BothStreamsReachTheOutputWindowAndTheChildEnds) {
    OutputCapture output;
    ASSERT_EQ(CQarnProcess::Launch("echo out-line; echo err-line 1>&2; exit 3", nullptr), 1);
    EXPECT_GT(CQarnProcess::GetProcHandle(), 0);
    // The child's end does not mean its output has been handled, so the text is examined only
    // after Shutdown has joined the readers.
    ASSERT_TRUE(CQarnProcess::WaitChild(-1));
    CQarnProcess::Shutdown();  // joins the readers, which have read everything
    EXPECT_EQ(CQarnProcess::IsChildRunning(), 0);
    // The stored value is the raw wait status, so the exit code 3 has to be extracted from it. The
    // line ends sent by the child as a bare newline arrive in the window as CR LF.
    EXPECT_EQ(WEXITSTATUS(CQarnProcess::GetExitStatus()), 3);
    EXPECT_NE(output.Text().find("out-line\r\n"), std::string::npos) << output.Text();
    EXPECT_NE(output.Text().find("err-line\r\n"), std::string::npos) << output.Text();
}

TEST(QarnProcess, StandardInputReachesTheChild) {
    OutputCapture output;
    ASSERT_EQ(CQarnProcess::Launch("read line; echo got-$line", nullptr), 1);
    // The shell blocks in read until a full line arrives, so writing after the launch is in time,
    // and the newline is what lets it go on.
    CQarnProcess::PutStdIn("abc\n");
    ASSERT_TRUE(CQarnProcess::WaitChild(-1));
    CQarnProcess::Shutdown();
    EXPECT_NE(output.Text().find("got-abc\r\n"), std::string::npos) << output.Text();
}

TEST(QarnProcess, AMissingProgramIsReportedAndNothingRuns) {
    struct Case {
        std::string command;
    };
    // 613 characters in all, to show that the message carries the whole command and does not cut
    // it to a fixed buffer.
    const std::string longName = "/no/such/dir/" + std::string(600, 'p');
    for (const Case& c : {Case{"tovrix-no-such-program --flag"}, Case{longName}, Case{""}}) {
        OutputCapture output;
        EXPECT_EQ(CQarnProcess::Launch(c.command.c_str(), nullptr), 0) << c.command;
        EXPECT_EQ(CQarnProcess::IsChildRunning(), 0);
        // An exact comparison: nothing else may be written, and an empty command still leaves the
        // space before the line end.
        EXPECT_EQ(output.Text(), "Unable to start " + c.command + "\r\n");
    }
}

TEST(QarnProcess, ALaunchReplacesARunningChild) {
    ASSERT_EQ(CQarnProcess::Launch("sleep 30", nullptr), 1);
    // Saved now, because after the second launch GetProcHandle returns the new child.
    const pid_t first = CQarnProcess::GetProcHandle();
    EXPECT_EQ(CQarnProcess::IsChildRunning(), 1);
    ASSERT_EQ(CQarnProcess::Launch("true", nullptr), 1);
    EXPECT_NE(CQarnProcess::GetProcHandle(), first);
    // Signal 0 delivers nothing and only asks whether the process exists. A child that had ended
    // without being reaped would still answer as a zombie, so a failure here proves both steps.
    EXPECT_NE(::kill(first, 0), 0);  // the first child was ended and reaped
    ASSERT_TRUE(CQarnProcess::WaitChild(-1));
    CQarnProcess::Shutdown();
}

namespace {

// Package bytes: entries of name, kind and content.
struct Package {
    std::string bytes;
    // Writes four bytes, lowest first, so 281 becomes 19 01 00 00 in hex. The cast to unsigned
    // makes the shifts well defined for negative lengths too: -5 becomes FB FF FF FF.
    void Int(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    }
    // Layout of a file entry: name length, name, kind byte 1, data length, data. Returning the
    // package lets a case chain its entries in the order they are stored.
    Package& File(const std::string& name, const std::string& data) {
        Int(static_cast<std::int32_t>(name.size()));
        bytes += name;
        bytes += '\1';
        Int(static_cast<std::int32_t>(data.size()));
        bytes += data;
        return *this;
    }
    // A folder entry has no length of its own. The entries after it belong to it until the
    // matching End.
    Package& Folder(const std::string& name) {
        Int(static_cast<std::int32_t>(name.size()));
        bytes += name;
        bytes += '\2';
        return *this;
    }
    // A name length of 0 closes the innermost open folder, or the package itself at the top level,
    // so a package with one folder needs two of them.
    Package& End() {
        Int(0);
        return *this;
    }
};

// A file that cannot be opened reads as an empty string, which fails the comparison because every
// expected content has at least one character.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Packages, EntriesUnpackIntoTheFolderAndUnsafeNamesAreRefused) {
    struct Case {
        const char* name;
        Package package;
        std::vector<std::pair<std::string, std::string>> files;  // path under the target, content
    };
    Package negative;
    // A bare length with no name after it; the reader must stop there and not use it as a size.
    negative.Int(-5);
    const std::string longName(281, 'n');
    std::vector<Case> cases = {
        {"empty", Package().End(), {}},
        {"nested folder then file",
         Package().Folder("d").File("x", "inner").End().File("y", "outer").End(),
         {{"d/x", "inner"}, {"y", "outer"}}},
        // A folder that cannot be made (a file has its name): its files are skipped, the rest unpacked.
        {"folder over a file",
         Package()
             .File("d", "file")
             .Folder("d")
             .Folder("e")
             .File("x", "inner")
             .End()
             .End()
             .File("y", "outer")
             .End(),
         {{"d", "file"}, {"y", "outer"}}},
        {"parent component", Package().File("ok", "1").File("..", "2").File("z", "3").End(), {{"ok", "1"}}},
        {"separator", Package().File("../x", "escaped").End(), {}},
        {"absolute path", Package().File("/tmp/tovrix-package-abs", "escaped").End(), {}},
        {"name over 280 bytes", Package().File(longName, "long").End(), {}},
        {"negative length", negative, {}},
        {"cut data", Package().File("cut", "abcdef"), {}},
    };
    // Removes half of "abcdef", so the entry promises six bytes and three follow. This relies on
    // the cut case being the last in the table.
    cases.back().package.bytes.resize(cases.back().package.bytes.size() - 3);
    for (const Case& c : cases) {
        const fs::path root = Scratch("pkg");
        const fs::path file = root / "package.bin";
        std::ofstream(file, std::ios::binary) << c.package.bytes;
        const fs::path target = root / "out";
        // A refused name is not an error for the caller: the result is still 0 and the target
        // folder exists. Unpacking stops at that entry, as the parent component case shows, where
        // "ok" stays and "z" after it is not written.
        EXPECT_EQ(ExtractPackage(file.c_str(), target.c_str()), 0) << c.name;
        EXPECT_TRUE(fs::is_directory(target)) << c.name;
        std::size_t count = 0;
        for (auto it = fs::recursive_directory_iterator(target); it != fs::recursive_directory_iterator();
             ++it)
            if (it->is_regular_file()) ++count;
        for (const auto& [path, content] : c.files)
            EXPECT_EQ(Read(target / path), content) << c.name << " " << path;
        // Counting the regular files catches extra ones that the table does not list. The cut case
        // is left out, so whether a partial file remains is not laid down here.
        if (std::string(c.name) != "cut data") {
            EXPECT_EQ(count, c.files.size()) << c.name;
        }
        // Nothing lands beside the target folder or at the absolute path.
        EXPECT_FALSE(fs::exists(root / "x")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/tovrix-package-abs")) << c.name;
        fs::remove_all(root);
    }
}

TEST(Packages, AMissingPackageShowsTheMessage) {
    std::string shown;
    // The message goes to the callback given as the third argument, so the text can be checked
    // without a window.
    EXPECT_EQ(ExtractPackage("/no/such/package", "/tmp", [&](const std::string& t) { shown = t; }), 1);
    EXPECT_EQ(shown, "The program file cannot be found.");
}

TEST(DeleteDirectory, WithoutRecurseKeepsTheFolderAndItsSubFolders) {
    const fs::path root = Scratch("del");
    fs::create_directories(root / "sub");
    std::ofstream(root / "a.txt") << "a";
    std::ofstream(root / "sub" / "b.txt") << "b";
    // Without recursion, only the files directly in the folder go; the subfolder and its content
    // stay, and that still counts as success, 0.
    EXPECT_EQ(DeleteDirectory(root.string(), false), 0u);
    EXPECT_FALSE(fs::exists(root / "a.txt"));
    EXPECT_TRUE(fs::exists(root / "sub" / "b.txt"));
    EXPECT_EQ(DeleteDirectory(root.string(), true), 0u);
    EXPECT_FALSE(fs::exists(root));
}

TEST(TempFolders, RunningInstancesKeepTheirFoldersAndAStaleOneGoes) {
    CTempFolder first, second;
    ASSERT_TRUE(first.Create("QVXtest"));
    ASSERT_TRUE(second.Create("QVXtest"));
    // Both ask for the same prefix, so the folder name needs a part of its own for each instance.
    EXPECT_NE(first.Path(), second.Path());
    struct stat st;
    ASSERT_EQ(::stat(TempFolderBase().c_str(), &st), 0);
    // The mask drops the file type bits; what remains must give access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A folder left by an instance that ended: its lock file is there but nobody holds it.
    const fs::path stale = fs::path(TempFolderBase()) / "QVXteststale";
    fs::create_directories(stale / "inner");
    std::ofstream(stale / "null");
    std::ofstream(stale / "inner" / "data") << "x";
    // Only the abandoned folder counts. The folders of first and second match the prefix too, but
    // their lock files are still held.
    EXPECT_EQ(RemoveStaleTempFolders("QVXtest"), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::is_directory(first.Path()));
    EXPECT_TRUE(fs::is_directory(second.Path()));
    // Copied before Release, since the check afterwards needs the path of a folder the object has
    // given up.
    const std::string path = first.Path();
    first.Release();
    EXPECT_FALSE(fs::exists(path));
}
