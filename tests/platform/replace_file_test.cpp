// Replacing a whole file: the replaced file keeps its mode, owner and group, a new one takes the
// umask (never changed), and stale temporary files of dead writers go while live ones stay.
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder, so that Entries can prove that no temporary file stayed behind.
class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tovrix_replace_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why it gets the string's own
        // writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up cannot end the test
        // program.
        std::error_code error;
        fs::remove_all(dir_, error);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream truncates the file, writes and closes within the statement, so a
    // following stat or replacement sees the finished content.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    std::size_t Entries() const {
        std::size_t n = 0;
        for (auto it = fs::directory_iterator(dir_); it != fs::directory_iterator(); ++it) ++n;
        return n;
    }
    // The pid of a process that has ended.
    static pid_t Dead_Pid() {
        // The child leaves at once through _exit, without running the test program's exit
        // handlers. The parent must wait for it: an unreaped child still occupies its pid and
        // would look alive to a check for running processes.
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return pid;
    }
    fs::path dir_;
};

TEST_F(ReplaceFileTest, ReplacedFileKeepsModeOwnerAndGroup) {
    struct Case {
        mode_t mode;
        bool otherOwner;  // root only: the file belongs to another user and group
    };
    for (const Case c : {Case{0600, false}, Case{0640, false}, Case{0600, true}, Case{0640, true}}) {
        // Giving a file to another user needs root, so an ordinary run covers the two modes only.
        if (c.otherOwner && ::geteuid() != 0) continue;
        const std::string path = Path("kept");
        Write(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        std::string why;
        ASSERT_TRUE(tovrix::WriteFileReplacing(path, "new", why)) << why;
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not rewritten in place
        EXPECT_EQ(Read(path), "new");
        // One entry means that the temporary file took the target's name and none was left beside
        // it.
        EXPECT_EQ(Entries(), 1u);
        fs::remove(path);
    }
}

TEST_F(ReplaceFileTest, NewFileTakesTheUmaskWhichStaysAsItWas) {
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(027)}) {
        // The umask belongs to the whole process and can be read only by setting it. The second
        // umask call therefore does two jobs: it returns the mask as the write left it, and
        // restores the old one before an assertion can leave the test.
        const mode_t old = ::umask(mask);
        const std::string path = Path("new");
        std::string why;
        const bool written = tovrix::WriteFileReplacing(path, "x", why);
        const mode_t now = ::umask(old);
        ASSERT_TRUE(written) << why;
        EXPECT_EQ(now, mask);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // Mask 022 gives 0644, 077 gives 0600 and 027 gives 0640.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
        fs::remove(path);
    }
}

TEST_F(ReplaceFileTest, LinkIsFollowedToItsFileWhichKeepsItsMode) {
    const std::string real = Path("real"), link = Path("link");
    Write(real, "old");
    ::chmod(real.c_str(), 0640);
    // The relative target resolves against the link's own folder, so it names the file written
    // above.
    fs::create_symlink("real", link);
    std::string why;
    ASSERT_TRUE(tovrix::WriteFileReplacing(link, "new", why)) << why;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ReplaceFileTest, StaleTemporaryFilesOfDeadWritersAreRemovedOnly) {
    const std::string target = Path("k.sav");
    // Builds a name of the form target.tovrix-pid-tail, for example k.sav.tovrix-123-AbCdEf.
    // Clean-up depends on all its parts: the target must match and the pid must be a number of a
    // process that has ended.
    const auto temp = [](const std::string& of, pid_t pid, const char* tail) {
        return of + ".tovrix-" + std::to_string(pid) + "-" + tail;
    };
    const std::string dead = temp(target, Dead_Pid(), "AbCdEf");
    // The parent process is still running, so it stands for another writer in the middle of its
    // work.
    const std::string live = temp(target, ::getppid(), "AbCdEf");
    const std::string mine = temp(target, ::getpid(), "AbCdEf");
    const std::string otherTarget = temp(Path("other.sav"), Dead_Pid(), "AbCdEf");
    // Names of the user's own that merely look alike.
    const std::string plainNumber = target + "." + std::to_string(Dead_Pid()) + ".backup";
    // "12x" is not a pid, so the name does not fit the pattern and the file must survive.
    const std::string notOurs = target + ".tovrix-12x-AbCdEf";
    for (const std::string& p : {dead, live, mine, otherTarget, plainNumber, notOurs}) Write(p, "partial");
    // A link under a stale name is removed as a name, never followed.
    const std::string victim = Path("victim");
    Write(victim, "keep");
    const std::string deadLink = temp(target, Dead_Pid(), "LnKlNk");
    fs::create_symlink(victim, deadLink);

    std::string why;
    ASSERT_TRUE(tovrix::WriteFileReplacing(target, "whole", why)) << why;
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(otherTarget));
    EXPECT_TRUE(fs::exists(plainNumber));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_EQ(Read(victim), "keep");
    EXPECT_EQ(Read(target), "whole");
}

TEST_F(ReplaceFileTest, FailedWriteLeavesTargetAndNoTemporaryFile) {
    const std::string target = Path("t");
    Write(target, "old");
    {
        // The inner scope ends without a commit, so the destructor has to remove the half-written
        // temporary file.
        tovrix::ReplacingFile file;
        std::string why;
        ASSERT_TRUE(file.Open(target, why)) << why;
        ASSERT_EQ(::write(file.Fd(), "half", 4), 4);
        EXPECT_TRUE(fs::exists(file.TempPath()));
    }  // abandoned: removed
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(), 1u);
    std::string why;
    // The parent folder does not exist, so no temporary file can be created; the failure must come
    // with a reason in the text.
    EXPECT_FALSE(tovrix::WriteFileReplacing(Path("missing/t"), "x", why));
    EXPECT_FALSE(why.empty());
}

}  // namespace

namespace {

// A file the system names for itself: whatever is under the name (a link, a second link of
// another file) is replaced by a new file, the other file untouched; a file under the name that
// another descriptor holds locked is left alone and reported busy; a pipe or a folder is refused.
TEST_F(ReplaceFileTest, ANameReplacedWholeNeverWritesThroughALink) {
    Write(Path("victim"), "kept");
    fs::create_symlink(Path("victim"), Path("soft"));
    fs::create_hard_link(Path("victim"), Path("hard"));
    for (const char* name : {"soft", "hard"}) {
        std::string why;
        ASSERT_TRUE(tovrix::WriteFileReplacing(Path(name), "new", why, tovrix::ReplacingFile::Links::Replace))
            << name << ": " << why;
        EXPECT_EQ(Read(Path(name)), "new") << name;
        EXPECT_FALSE(fs::is_symlink(Path(name))) << name;
    }
    EXPECT_EQ(Read(Path("victim")), "kept");
    // The count falls from 2 to 1 because "hard" now names a new file and no longer shares the
    // victim's.
    EXPECT_EQ(fs::hard_link_count(Path("victim")), 1u);

    // Starts as true so that the check below proves that the call cleared it.
    bool busy = true;
    std::string why;
    // The returned descriptor carries the lock and belongs to the caller. While it stays open a
    // second call gets -1 with busy set; once it is closed the next call succeeds and starts with
    // an empty file.
    const int first = tovrix::ReplaceWithLockedFile(Path("pair"), busy, why);
    ASSERT_GE(first, 0) << why;
    EXPECT_FALSE(busy);
    ASSERT_EQ(::write(first, "mine", 4), 4);
    EXPECT_EQ(tovrix::ReplaceWithLockedFile(Path("pair"), busy, why), -1);
    EXPECT_TRUE(busy);
    EXPECT_EQ(Read(Path("pair")), "mine");
    ::close(first);
    const int second = tovrix::ReplaceWithLockedFile(Path("pair"), busy, why);
    ASSERT_GE(second, 0) << why;
    EXPECT_EQ(Read(Path("pair")), "");
    ::close(second);

    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directory(Path("folder"));
    for (const char* name : {"fifo", "folder"}) {
        EXPECT_EQ(tovrix::ReplaceWithLockedFile(Path(name), busy, why), -1) << name;
        // A refusal because of the kind of file must not look like a lock held by someone else, or
        // a caller might wait for it in vain.
        EXPECT_FALSE(busy) << name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(Path(name)))) << name;
    }
    // The six are victim, soft, hard, pair, fifo and folder.
    EXPECT_EQ(Entries(), 6u) << "no temporary file left";
}

}  // namespace
