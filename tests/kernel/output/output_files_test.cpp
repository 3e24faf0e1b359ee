#include "kernel/output/output_files.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "kernel/hostlink/host_link.h"
#include "kernel/output/output_fixture.h"
#include "runtime/document/output_loss.h"
#include "tests/common/file_size_limit.h"

namespace {

class OutputFiles : public OutputKernel {
protected:
    std::size_t Count(const std::string& text) const {
        const std::string all = Messages();
        std::size_t n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
};

// A full disk (a file size limit) on close and a folder that does not exist on open: each file is named with
// its reason once, however often the writer tries, and the process counts its output as lost.
TEST_F(OutputFiles, ALostFileIsReportedOnceWithItsReason) {
    const std::string full = (folder / "full.dat").string();
    const std::string missing = (folder / "no" / "such.dat").string();
    FileSizeLimit limit(0);
    for (int i = 0; i < 3; ++i) {
        OutputFile out(full, "w");
        ASSERT_TRUE(out);
        Out(out.get(), "%d\n", i);
        EXPECT_EQ(out.Close(), -1);
        EXPECT_FALSE(OutputFile(missing, "w"));
    }
    EXPECT_EQ(Count("Error! The file \"" + full + "\" could not be written completely: File too large"), 1u)
        << Messages();
    EXPECT_EQ(Count("Error! The file \"" + missing + "\" cannot be opened: No such file or directory"), 1u)
        << Messages();
    EXPECT_TRUE(tovrix::OutputWasLost());
}

// A file written anew that the disk cannot hold is removed, not left empty or cut; a file
// appended to keeps what it had.
TEST_F(OutputFiles, AFileThatCouldNotBeWrittenWholeIsRemoved) {
    const std::string fresh = (folder / "tec_5.dat").string(), kept = (folder / "history.dat").string();
    std::ofstream(kept) << "row\n";
    {
        FileSizeLimit limit(4);
        OutputFile out(fresh, "w");
        ASSERT_TRUE(out);
        Out(out.get(), "%s\n", std::string(5000, 'x').c_str());
        EXPECT_EQ(out.Close(), -1);
        OutputFile more(kept, "a");
        Out(more.get(), "%s\n", std::string(5000, 'y').c_str());
        EXPECT_EQ(more.Close(), -1);
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(kept));
}

// A file under a folder that cannot be made in a read-only folder names that reason, not the
// missing folder.
TEST_F(OutputFiles, AReadOnlyFolderIsReportedAsSuch) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::filesystem::path ro = folder / "ro";
    std::filesystem::create_directory(ro);
    std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string path = (ro / "Result" / "x.dat").string();
    EXPECT_FALSE(OutputFile(path, "w"));
    EXPECT_EQ(Count("Error! The file \"" + path + "\" cannot be opened: Permission denied"), 1u)
        << Messages();
    std::filesystem::permissions(ro, std::filesystem::perms::owner_all);
}

// A device, a pipe, a folder and a link to a pipe are refused on open, at once, and reported.
TEST_F(OutputFiles, APathThatIsNoRegularFileIsRefusedOnOpen) {
    const std::string fifo = (folder / "pipe").string(), link = (folder / "to_pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, link);
    for (const std::string& path : {std::string("/dev/full"), fifo, link, folder.string()}) {
        EXPECT_FALSE(OutputFile(path, "w")) << path;
        EXPECT_FALSE(OutputFile(path, "a")) << path;
    }
    EXPECT_EQ(Count("Error! The file \"" + fifo + "\" cannot be opened: Not a regular file"), 1u)
        << Messages();
    EXPECT_EQ(Count("Error! The file \"" + folder.string() + "\" cannot be opened: Is a directory"), 1u)
        << Messages();
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// From OpenMP workers the report is queued as a message box and shown after the loop.
TEST_F(OutputFiles, AReportFromWorkersIsQueued) {
    const std::string base = (folder / "worker_").string();
    int threads = 1;
#pragma omp parallel num_threads(2)
    {
#pragma omp single
        threads = omp_get_num_threads();
        Report_Lost_Output(base + std::to_string(omp_get_thread_num()), "Error! The file \"%s\" lost: %s",
                           EFBIG);
    }
    Kernel_Flush_Queued_Messages();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(Count("Error! The file \"" + base + std::to_string(t) + "\" lost: File too large"), 1u)
            << Messages();
}

}  // namespace
