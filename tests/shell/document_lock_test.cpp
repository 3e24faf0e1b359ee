#include "app/shell/document_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class DocumentLock : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("document_lock_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        doc_ = (folder_ / "model.qvx").string();
    }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path folder_;
    std::string doc_;
};

TEST_F(DocumentLock, AHeldDocumentRefusesASecondRunUntilReleased) {
    CDocumentLock first, second;
    std::string why;
    ASSERT_TRUE(first.Take(doc_, 0, why)) << why;
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(Read(doc_ + ".lock"), std::to_string(::getpid()) + "\n");
    EXPECT_FALSE(second.Take(doc_, 0, why));
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(why, "Error! The model document " + doc_ + " is open in another run (process " +
                       std::to_string(::getpid()) + "), which holds its lock file " + doc_ +
                       ".lock. The document is not opened: close the other run first.");
    EXPECT_FALSE(second.Take(doc_, 1, why));
    EXPECT_NE(why.find("已被另一个运行"), std::string::npos) << why;
    first.Release();
    EXPECT_FALSE(fs::exists(doc_ + ".lock"));
    EXPECT_TRUE(second.Take(doc_, 0, why)) << why;
}

TEST_F(DocumentLock, ALockFileLeftByADeadRunDoesNotBlock) {
    std::ofstream(doc_ + ".lock") << "999999\n";
    CDocumentLock lock;
    std::string why;
    EXPECT_TRUE(lock.Take(doc_, 0, why)) << why;
    EXPECT_EQ(Read(doc_ + ".lock"), std::to_string(::getpid()) + "\n");
}

TEST_F(DocumentLock, ALinkAPipeOrAFolderUnderTheLockNameIsRefusedAndLeftAlone) {
    const std::string target = (folder_ / "target.txt").string();
    std::ofstream(target) << "kept";
    struct Case {
        const char* what;
        void (*make)(const std::string& path, const std::string& target);
    };
    const Case cases[] = {
        {"link", [](const std::string& p, const std::string& t) { fs::create_symlink(t, p); }},
        {"pipe", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        fs::remove_all(doc_ + ".lock");
        c.make(doc_ + ".lock", target);
        CDocumentLock lock;
        std::string why;
        EXPECT_FALSE(lock.Take(doc_, 0, why)) << c.what;
        EXPECT_NE(why.find(doc_ + ".lock"), std::string::npos) << c.what << ": " << why;
        EXPECT_TRUE(fs::exists(fs::symlink_status(doc_ + ".lock"))) << c.what;
    }
    EXPECT_EQ(Read(target), "kept");
}

TEST_F(DocumentLock, AMissingFolderLeavesTheDocumentUnlocked) {
    CDocumentLock lock;
    std::string why;
    EXPECT_TRUE(lock.Take((folder_ / "missing" / "model.qvx").string(), 0, why)) << why;
    EXPECT_FALSE(lock.Held());
}

TEST_F(DocumentLock, AFolderThatTakesNoNewFileLeavesTheDocumentUnlocked) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    CDocumentLock lock;
    std::string why;
    EXPECT_TRUE(lock.Take(doc_, 0, why)) << why;
    EXPECT_FALSE(lock.Held());
}

}  // namespace
