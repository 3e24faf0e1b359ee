/*
 * Runs CDocumentLock against real files to fix when Take lets a document be opened. Take puts a
 * lock file named after the document beside it, with the process number inside, and also holds the
 * document file itself, which catches other names for it. It returns false and fills a message
 * when another holder exists or the lock name is unusable. It returns true with Held() false when
 * no lock file can be made there.
 */
#include "app/shell/document_lock.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder. The document is only a path: no file stands there until a test
// writes one, so a lock can be taken for a document that does not exist yet.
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
        // One test takes the write permission away; without it a normal user could not delete the
        // contents.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs take in a child process as the unprivileged user 65534: "taken", or "refused: <why>";
    // empty when the machine gives no second user (not root).
    static std::string TakeAsAnotherUser(const std::string& doc) {
        // Only root can switch to another user; the empty answer lets a test skip.
        if (::geteuid() != 0) return std::string();
        int out[2];
        if (::pipe(out) != 0) return std::string();
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(out[0]);
            std::string answer;
            // Groups go first and the user last, because a process that has given up root may no
            // longer change its groups. All three ids are set, so root cannot be regained.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                ::setresuid(65534, 65534, 65534) != 0) {
                answer = "no second user";
            } else {
                CDocumentLock lock;
                std::string why;
                answer = lock.Take(doc, 0, why) ? "taken" : "refused: " + why;
            }
            const ssize_t written = ::write(out[1], answer.data(), answer.size());
            ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
        }
        ::close(out[1]);
        std::string answer;
        char buffer[4096];
        // read returns 0 only once every write end is closed, so the parent has to close its own
        // copy first or the loop would wait for ever. The child is reaped after its answer has
        // been drained.
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, size_t(n));
        ::close(out[0]);
        ::waitpid(child, nullptr, 0);
        return answer == "no second user" ? std::string() : answer;
    }
    fs::path folder_;
    std::string doc_;
};

TEST_F(DocumentLock, AHeldDocumentRefusesASecondRunUntilReleased) {
    // Two locks in one process stand for two runs, so the hold must belong to the lock and not to
    // the process.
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
    // The second argument picks the language of the message: 0 English, 1 Chinese.
    EXPECT_FALSE(second.Take(doc_, 1, why));
    EXPECT_NE(why.find("已被另一个运行"), std::string::npos) << why;
    first.Release();
    EXPECT_FALSE(fs::exists(doc_ + ".lock"));
    EXPECT_TRUE(second.Take(doc_, 0, why)) << why;
}

// Every name of one document meets its lock: a symbolic link (to the file or to its folder)
// through the resolved path, a hard link through the hold on the file itself, also once a save
// has put a new file under the name.
TEST_F(DocumentLock, EveryNameOfAHeldDocumentIsRefused) {
    std::ofstream(doc_) << "model";
    fs::create_directory(folder_ / "sub");
    fs::create_directory_symlink(folder_, folder_ / "sub" / "up");
    fs::create_symlink(doc_, folder_ / "soft.qvx");
    // A hard link resolves to its own path and so to its own lock name; only the hold on the
    // document file can refuse it.
    fs::create_hard_link(doc_, folder_ / "hard.qvx");
    CDocumentLock first;
    std::string why;
    ASSERT_TRUE(first.Take(doc_, 0, why)) << why;
    const std::string names[] = {(folder_ / "soft.qvx").string(), (folder_ / "hard.qvx").string(),
                                 (folder_ / "sub" / "up" / "model.qvx").string(),
                                 (folder_ / "sub" / ".." / "model.qvx").string()};
    for (const std::string& name : names) {
        CDocumentLock second;
        EXPECT_FALSE(second.Take(name, 0, why)) << name;
        EXPECT_NE(why.find("is open in another run"), std::string::npos) << name << ": " << why;
    }
    EXPECT_FALSE(fs::exists(folder_ / "hard.qvx.lock")) << "a refusal leaves what it made";
    // A save replaces the file; a hard link made to the new one meets the hold again.
    fs::remove(folder_ / "hard.qvx");
    // Writing aside and renaming puts a different file under doc_, while the hold is still on the
    // old one. HoldDocumentAgain moves it to the new file; without that call again.qvx would not
    // be refused.
    std::ofstream(doc_ + ".new") << "saved";
    fs::rename(doc_ + ".new", doc_);
    first.HoldDocumentAgain();
    fs::create_hard_link(doc_, folder_ / "again.qvx");
    CDocumentLock third;
    EXPECT_FALSE(third.Take((folder_ / "again.qvx").string(), 0, why));
    first.Release();
    EXPECT_TRUE(third.Take((folder_ / "again.qvx").string(), 0, why)) << why;
}

TEST_F(DocumentLock, ALockFileLeftByADeadRunDoesNotBlock) {
    // No process holds this file, so its presence and number alone must not block.
    std::ofstream(doc_ + ".lock") << "999999\n";
    CDocumentLock lock;
    std::string why;
    EXPECT_TRUE(lock.Take(doc_, 0, why)) << why;
    // The whole text must be replaced: writing 4321 over the old line without truncating would
    // leave "4321\n9\n".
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
        // For the pipe, Take must also return at all: an ordinary open would wait for a process at
        // the other end.
        EXPECT_FALSE(lock.Take(doc_, 0, why)) << c.what;
        EXPECT_NE(why.find(doc_ + ".lock"), std::string::npos) << c.what << ": " << why;
        EXPECT_TRUE(fs::exists(fs::symlink_status(doc_ + ".lock"))) << c.what;
    }
    // Unchanged text shows that the link was not followed for writing.
    EXPECT_EQ(Read(target), "kept");
}

// In a folder shared by two users, a lock the other user cannot open is held by someone: the
// second user's run is refused with a message that names the lock and its holder.
TEST_F(DocumentLock, ALockAnotherUserCannotOpenIsHeld) {
    fs::permissions(folder_, fs::perms::all, fs::perm_options::replace);
    CDocumentLock first;
    std::string why;
    ASSERT_TRUE(first.Take(doc_, 0, why)) << why;
    // Mode 0640: the other user is neither owner nor in the group, having dropped its groups, so
    // it cannot open the file. The message then gives the system's reason instead of a process
    // number.
    fs::permissions(doc_ + ".lock", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    const std::string answer = TakeAsAnotherUser(doc_);
    if (answer.empty()) GTEST_SKIP() << "no second user on this machine";
    EXPECT_EQ(answer,
              "refused: Error! The model document " + doc_ +
                  " is open in another run, which holds its lock file " + doc_ +
                  ".lock (Permission denied). The document is not opened: close the other run first.");
    // Readable, the lock names its holder.
    fs::permissions(doc_ + ".lock", fs::perms::others_read, fs::perm_options::add);
    EXPECT_EQ(TakeAsAnotherUser(doc_), "refused: Error! The model document " + doc_ +
                                           " is open in another run (process " + std::to_string(::getpid()) +
                                           "), which holds its lock file " + doc_ +
                                           ".lock. The document is not opened: close the other run first.");
    EXPECT_EQ(Read(doc_ + ".lock"), std::to_string(::getpid()) + "\n");
    first.Release();
    EXPECT_EQ(TakeAsAnotherUser(doc_), "taken");
}

// A second link at the lock name (a hard link to another file) or a lock file of another owner
// is refused and never written to.
TEST_F(DocumentLock, ALockNameWithASecondLinkOrAnotherOwnerIsRefusedAndLeftAlone) {
    const std::string victim = (folder_ / "victim.txt").string();
    std::ofstream(victim) << "kept";
    // The lock name and victim.txt are now one file, so writing a process number into the lock
    // would change the victim.
    fs::create_hard_link(victim, doc_ + ".lock");
    CDocumentLock lock;
    std::string why;
    EXPECT_FALSE(lock.Take(doc_, 0, why));
    EXPECT_EQ(why, "Error! The lock file " + doc_ +
                       ".lock of the model document has more than one link. The document is not opened.");
    EXPECT_EQ(Read(victim), "kept");
    fs::remove(doc_ + ".lock");
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root";
    std::ofstream(doc_ + ".lock") << "kept";
    // Even root, which could write to the file, must be refused because of the owner.
    ASSERT_EQ(::chown((doc_ + ".lock").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(lock.Take(doc_, 0, why));
    EXPECT_EQ(why, "Error! The lock file " + doc_ +
                       ".lock of the model document has another owner. The document is not opened.");
    EXPECT_FALSE(lock.Take(doc_, 1, why));
    EXPECT_NE(why.find("属于另一个用户"), std::string::npos) << why;
    EXPECT_EQ(Read(doc_ + ".lock"), "kept");
}

TEST_F(DocumentLock, AMissingFolderLeavesTheDocumentUnlocked) {
    CDocumentLock lock;
    std::string why;
    // True although nothing is held: a lock that cannot be made does not stop the document from
    // being opened.
    EXPECT_TRUE(lock.Take((folder_ / "missing" / "model.qvx").string(), 0, why)) << why;
    EXPECT_FALSE(lock.Held());
}

TEST_F(DocumentLock, AFolderThatTakesNoNewFileLeavesTheDocumentUnlocked) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    // The folder can be read and entered but takes no new names; TearDown gives write permission
    // back.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    CDocumentLock lock;
    std::string why;
    EXPECT_TRUE(lock.Take(doc_, 0, why)) << why;
    EXPECT_FALSE(lock.Held());
}

}  // namespace
