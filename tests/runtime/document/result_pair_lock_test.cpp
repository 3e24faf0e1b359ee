// Result pairs written at once in one folder: each pair is locked while it is written, and a run
// that finds its name locked writes under the next free name and says so. A pair being written
// moves to a new name with its lock and its steps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_document.h"

namespace {

using Pair = UniRst::TVar<2, 1, double, 51, 1>;

constexpr std::uint64_t kElems = 4;

double Value(int run, int step, std::uint64_t e, int c) {
    return run * 100.0 + step * 10.0 + e + 0.5 * c;
}

// A document without a path (its pair is "temprslt" in the working folder) with one variable.
struct Writer {
    Writer() : doc(kElems) {
        common.m_pHost = &host;
        server = std::make_unique<UniRst::CUniResultSvr>(&doc, &common);
        doc.server = server.get();
        Pair::SetNames("Pair", {"a", "b"});
        Pair proto;
        server->GetWorkSet()->AllocElemVar(proto, UniRst::CVarSet::VarOrdinary);
    }
    void Commit(int run, int step) {
        UniRst::CVarSet& w = *server->GetWorkSet();
        for (std::uint64_t e = 0; e < kElems; ++e)
            for (int c = 0; c < 2; ++c)
                static_cast<Pair*>(w.GetRecord(0, e))->Value(c, 0) = Value(run, step, e, c);
        w.CommitBuffer(1, step, 0.0);
    }
    FakeHost host;
    FakeDocument doc;
    IKernelCommon common;
    std::unique_ptr<UniRst::CUniResultSvr> server;
};

// Reads a closed pair back and checks that it holds the steps of one run.
void ExpectPairOfRun(const std::string& uvr, int run, int steps) {
    SCOPED_TRACE(uvr);
    FakeHost host;
    FakeDocument doc(kElems);
    IKernelCommon common;
    common.m_pHost = &host;
    UniRst::CUniResultSvr server(&doc, &common);
    doc.server = &server;
    ASSERT_EQ(server.GetWorkSet()->ImportUvrFile(uvr), 0) << server.GetFileError();
    ASSERT_EQ(server.GetStepCount(), steps);
    for (int step = 0; step < steps; ++step) {
        ASSERT_EQ(server.SetCurDrawingStep(step), 0);
        std::vector<double> values(kElems * 2);
        ASSERT_TRUE(server.ReadStepValues(0, 0, kElems, values.data()));
        for (std::uint64_t e = 0; e < kElems; ++e)
            for (int c = 0; c < 2; ++c) EXPECT_EQ(values[e * 2 + c], Value(run, step, e, c));
    }
    EXPECT_TRUE(host.boxes.empty());
}

class ResultFilesInUse : public ::testing::Test {
protected:
    void SetUp() override {
        saved = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
    }
    void TearDown() override { std::filesystem::current_path(saved); }
    TempDir dir;
    std::filesystem::path saved;
};

TEST_F(ResultFilesInUse, RunsInOneFolderWriteSeparatePairs) {
    auto first = std::make_unique<Writer>();
    auto second = std::make_unique<Writer>();
    auto third = std::make_unique<Writer>();
    // The steps interleave as they do when the runs go on side by side.
    for (int step = 0; step < 3; ++step) {
        first->Commit(1, step);
        second->Commit(2, step);
        if (step < 2) third->Commit(3, step);
    }
    EXPECT_TRUE(first->host.boxes.empty());
    ASSERT_EQ(second->host.boxes.size(), 1u);
    EXPECT_EQ(
        second->host.boxes[0],
        "The result files temprslt.uvr and temprslt.uvi are being written by another run; this run writes "
        "temprslt-2.uvr and temprslt-2.uvi.\r\n");
    EXPECT_EQ(second->host.output, second->host.boxes[0]);
    ASSERT_EQ(third->host.boxes.size(), 1u);
    EXPECT_NE(third->host.boxes[0].find("this run writes temprslt-3.uvr and temprslt-3.uvi."),
              std::string::npos);
    first.reset();
    second.reset();
    third.reset();
    ExpectPairOfRun(dir.File("temprslt.uvr"), 1, 3);
    ExpectPairOfRun(dir.File("temprslt-2.uvr"), 2, 3);
    ExpectPairOfRun(dir.File("temprslt-3.uvr"), 3, 2);

    // A name free again is taken again, and emptied; the lock goes with the closed pair.
    Writer again;
    again.Commit(4, 0);
    EXPECT_TRUE(again.host.boxes.empty());
    again.server->GetWorkSet()->EndWriteFile();
    ExpectPairOfRun(dir.File("temprslt.uvr"), 4, 1);
}

// A pair opened by name under the lock of another open file of the same name.
TEST_F(ResultFilesInUse, NamedPairsGiveWayToo) {
    Writer holder, other;
    holder.server->GetWorkSet()->BeginWriteFile(dir.File("Shared.UVR").c_str());
    other.server->GetWorkSet()->BeginWriteFile(dir.File("Shared.UVR").c_str());
    ASSERT_EQ(other.host.boxes.size(), 1u);
    EXPECT_NE(other.host.boxes[0].find("this run writes " + dir.File("Shared-2.UVR") + " and " +
                                       dir.File("Shared-2.uvi") + "."),
              std::string::npos)
        << other.host.boxes[0];
    holder.Commit(5, 0);
    other.Commit(6, 0);
    holder.server->GetWorkSet()->EndWriteFile();
    other.server->GetWorkSet()->EndWriteFile();
    ExpectPairOfRun(dir.File("Shared.UVR"), 5, 1);
    ExpectPairOfRun(dir.File("Shared-2.UVR"), 6, 1);
}

// The pair being written moves to a new name with its steps, locked there, and takes the steps
// after the move; a name it cannot move to leaves it where it is, said why, and still written.
TEST_F(ResultFilesInUse, APairBeingWrittenMovesToANewNameWithItsSteps) {
    namespace fs = std::filesystem;
    Writer run;
    run.Commit(7, 0);
    run.Commit(7, 1);
    fs::create_directories(dir.path / "saved");
    const std::string moved = (dir.path / "saved" / "model.uvr").string();
    EXPECT_EQ(run.server->MovePair(moved), "");
    EXPECT_FALSE(fs::exists(dir.File("temprslt.uvr")));
    EXPECT_FALSE(fs::exists(dir.File("temprslt.uvi")));
    EXPECT_TRUE(fs::exists(dir.path / "saved" / "model.uvi"));
    // Still locked under the new name: another pair asked there gives way.
    Writer other;
    other.server->GetWorkSet()->BeginWriteFile(moved.c_str());
    EXPECT_TRUE(fs::exists(dir.path / "saved" / "model-2.uvr"));
    other.server->GetWorkSet()->EndWriteFile();
    other.host.boxes.clear();
    run.Commit(7, 2);

    const std::string missing = (dir.path / "no_folder" / "model.uvr").string();
    const std::string why = run.server->MovePair(missing);
    EXPECT_NE(why.find("could not be moved to " + missing), std::string::npos) << why;
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
    run.Commit(7, 3);
    run.server->GetWorkSet()->EndWriteFile();
    ExpectPairOfRun(moved, 7, 4);
    EXPECT_EQ(run.server->MovePair(moved), "") << "no pair open: nothing to move";
}

// Onto another file system the pair is copied whole, and the steps after the move go to the copy.
TEST_F(ResultFilesInUse, APairMovedOntoAnotherFileSystemIsCopiedAndWrittenThere) {
    namespace fs = std::filesystem;
    struct stat here {
    }, there{};
    if (::stat(dir.path.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    std::string pattern = "/dev/shm/tovrix-moved-XXXXXX";
    const fs::path other = mkdtemp(pattern.data());
    Writer run;
    run.Commit(8, 0);
    const std::string moved = (other / "model.uvr").string();
    EXPECT_EQ(run.server->MovePair(moved), "");
    EXPECT_FALSE(fs::exists(dir.File("temprslt.uvr")));
    EXPECT_FALSE(fs::exists(dir.File("temprslt.uvi")));
    run.Commit(8, 1);
    run.server->GetWorkSet()->EndWriteFile();
    ExpectPairOfRun(moved, 8, 2);
    fs::remove_all(other);
}

}  // namespace
