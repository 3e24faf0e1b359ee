#include "app/shell/document_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/output_file.h"
#include "tovrix/message_text.h"

namespace {

constexpr int kAttempts = 16;

bool Open_Without_Lock = false;  // --no-lock: a file system without locks opens the document unlocked

// The process number written in a held lock file, 0 when it cannot be read.
long HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    return std::strtol(text, nullptr, 10);
}

// The refusal of a lock another run holds, naming its process when known (else the reason the
// lock could not be opened, when there is one).
std::string HeldText(int language, const std::string& docPath, const std::string& path, long holder,
                     const char* reason = "") {
    char text[4096];
    if (holder > 0) {
        std::snprintf(text, sizeof text,
                      tovrix::Pick_Text(language,
                                        "Error! The model document %s is open in another run (process %ld), "
                                        "which holds its lock file %s. The document is not opened: close "
                                        "the other run first.",
                                        "错误！模型文档%s已被另一个运行（进程%ld）打开，"
                                        "其锁文件%s被占用。文档未打开：请先关闭另一个运行。"),
                      docPath.c_str(), holder, path.c_str());
        return text;
    }
    std::string why;
    if (*reason)
        why = tovrix::Pick_Text(language, " (", "（") + std::string(reason) +
              tovrix::Pick_Text(language, ")", "）");
    std::snprintf(
        text, sizeof text,
        tovrix::Pick_Text(language,
                          "Error! The model document %s is open in another run, which holds its lock "
                          "file %s%s. The document is not opened: close the other run first.",
                          "错误！模型文档%s已被另一个运行打开，其锁文件%s被占用%s。"
                          "文档未打开：请先关闭另一个运行。"),
        docPath.c_str(), path.c_str(), why.c_str());
    return text;
}

}  // namespace

std::string CDocumentLock::LockPath(const std::string& docPath) {
    // Every name of one document meets one lock: a link at the name is followed to its end
    // (where a save writes), and the folders on the way are resolved.
    std::error_code error;
    const std::string target = tovrix::ReplaceTargetPath(docPath);
    const std::filesystem::path real = std::filesystem::weakly_canonical(target, error);
    return (error || real.empty() ? target : real.string()) + ".lock";
}

void CDocumentLock::SetOpenWithoutLock(bool open) {
    Open_Without_Lock = open;
}

bool CDocumentLock::Take(const std::string& docPath, int language, std::string& why) {
    Release();
    why.clear();
    char text[4096];
    // A link at the name (or on the way) that another user may have planted is never followed.
    std::string resolved;
    if (!tovrix::ResolveOutputPath(docPath, resolved) && errno == tovrix::kLinkOfOtherUser) {
        std::snprintf(text, sizeof text,
                      tovrix::Pick_Text(language, "Error! The model document %s is not opened: %s.",
                                        "错误！模型文档%s未打开：%s。"),
                      docPath.c_str(), tovrix::FileErrorText(errno));
        why = text;
        return false;
    }
    const std::string path = LockPath(docPath);
    // A file system without locks (ENOLCK: NFS without its lock daemon, some FUSE or SMB
    // mounts): said as such, the lock file this run made removed.
    // With --no-lock the document opens unlocked, and the note says so.
    auto noLocks = [&](int error) {
        if (Open_Without_Lock) {
            std::snprintf(
                text, sizeof text,
                tovrix::Pick_Text(language,
                                  "The model document %s is opened without its lock (--no-lock): its "
                                  "file system takes no file locks (%s), so another run may open "
                                  "and save it at the same time.",
                                  "模型文档%s在无锁状态下打开（--no-lock）：其文件系统不支持文件锁"
                                  "（%s），因此另一个运行可能同时打开并保存它。"),
                docPath.c_str(), std::strerror(error));
            why = text;
            return true;
        }
        std::snprintf(text, sizeof text,
                      tovrix::Pick_Text(language,
                                        "Error! The lock file %s of the model document cannot be locked: its "
                                        "file system takes no file locks (%s). The document is not opened; "
                                        "the option --no-lock opens it without the lock.",
                                        "错误！模型文档的锁文件%s无法加锁：其文件系统不支持文件锁（%s）。"
                                        "文档未打开；选项--no-lock可在无锁状态下打开它。"),
                      path.c_str(), std::strerror(error));
        why = text;
        return false;
    };
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Made here (O_EXCL) the file is this run's, whatever owner the file system shows for it
        // (root mapped to another user by an NFS server).
        bool made = true;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (fd < 0 && errno == ENOENT) continue;  // removed meanwhile by its holder
        }
        const int error = fd < 0 ? errno : 0;
        struct stat named = {};
        // A lock that exists and cannot be opened belongs to someone else (another user's run in
        // a shared folder): held.
        if (fd < 0 && (error == EACCES || error == EPERM) && ::lstat(path.c_str(), &named) == 0 &&
            S_ISREG(named.st_mode)) {
            const int readable = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            const long holder = readable >= 0 ? HolderOf(readable) : 0;
            if (readable >= 0) ::close(readable);
            why = HeldText(language, docPath, path, holder, std::strerror(error));
            return false;
        }
        // A folder that takes no new file (read-only, or missing): nothing can be saved there,
        // the document stays unlocked.
        if (fd < 0 &&
            (error == EACCES || error == EROFS || error == EPERM || error == ENOENT || error == ENOTDIR))
            return true;
        struct stat own = {};
        if (fd < 0 && error != ELOOP) {
            std::snprintf(
                text, sizeof text,
                tovrix::Pick_Text(language,
                                  "Error! The lock file %s of the model document cannot be used: %s. "
                                  "The document is not opened.",
                                  "错误！模型文档的锁文件%s无法使用：%s。文档未打开。"),
                path.c_str(), std::strerror(error));
            why = text;
            return false;
        }
        // Gives up the file: the one this run made is removed while it is still the one named.
        auto drop = [&] {
            struct stat now = {};
            if (made && ::lstat(path.c_str(), &now) == 0 && now.st_ino == own.st_ino &&
                now.st_dev == own.st_dev)
                ::unlink(path.c_str());
            ::close(fd);
        };
        // A link, a pipe or a folder under the name is never used.
        if (fd < 0 || ::fstat(fd, &own) != 0 || !S_ISREG(own.st_mode)) {
            if (fd >= 0) ::close(fd);
            std::snprintf(
                text, sizeof text,
                tovrix::Pick_Text(language,
                                  "Error! The lock file %s of the model document is not a regular file. "
                                  "The document is not opened.",
                                  "错误！模型文档的锁文件%s不是普通文件。文档未打开。"),
                path.c_str());
            why = text;
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int lockError = errno;
            const long holder = HolderOf(fd);
            drop();
            if (lockError != EWOULDBLOCK) return noLocks(lockError);
            why = HeldText(language, docPath, path, holder);
            return false;
        }
        // The file locked must still be the one under the name: a run that released its lock
        // removes the file, and the next run makes a new one.
        if (::lstat(path.c_str(), &named) != 0 || named.st_ino != own.st_ino || named.st_dev != own.st_dev) {
            ::close(fd);
            continue;
        }
        // A name with a second link or of another owner is another's file: never written to.
        if (own.st_nlink != 1 || (!made && own.st_uid != ::geteuid())) {
            drop();
            std::snprintf(
                text, sizeof text,
                tovrix::Pick_Text(language,
                                  "Error! The lock file %s of the model document has %s. The document is "
                                  "not opened.",
                                  "错误！模型文档的锁文件%s%s。文档未打开。"),
                path.c_str(),
                own.st_nlink != 1 ? tovrix::Pick_Text(language, "more than one link", "有不止一个链接")
                                  : tovrix::Pick_Text(language, "another owner", "属于另一个用户"));
            why = text;
            return false;
        }
        // The document itself is held too, so that its other hard links (names of the same file)
        // meet this run's hold.
        const int doc =
            ::open(path.substr(0, path.size() - 5).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        struct stat docInfo = {};
        if (doc >= 0 && (::fstat(doc, &docInfo) != 0 || !S_ISREG(docInfo.st_mode))) {
            ::close(doc);
        } else if (doc >= 0 && ::flock(doc, LOCK_EX | LOCK_NB) != 0) {
            const int lockError = errno;
            ::close(doc);
            drop();
            if (lockError != EWOULDBLOCK) return noLocks(lockError);
            std::snprintf(
                text, sizeof text,
                tovrix::Pick_Text(language,
                                  "Error! The model document %s is open in another run under another "
                                  "of its names (a link to the same file). The document is not "
                                  "opened: close the other run first.",
                                  "错误！模型文档%s已被另一个运行以其另一个名称（指向同一文件的链接）"
                                  "打开。文档未打开：请先关闭另一个运行。"),
                docPath.c_str());
            why = text;
            return false;
        } else if (doc >= 0) {
            m_iDocFd = doc;
        }
        char pid[32];
        const int length = std::snprintf(pid, sizeof pid, "%ld\n", static_cast<long>(::getpid()));
        // The lock holds without the number too; a refused run then names process 0.
        const bool written =
            ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid, static_cast<std::size_t>(length), 0) == length;
        (void)written;
        m_iFd = fd;
        m_strPath = path;
        return true;
    }
    std::snprintf(
        text, sizeof text,
        tovrix::Pick_Text(language,
                          "Error! The lock file %s of the model document keeps changing. The document "
                          "is not opened.",
                          "错误！模型文档的锁文件%s不断变化。文档未打开。"),
        path.c_str());
    why = text;
    return false;
}

void CDocumentLock::HoldDocumentAgain() {
    if (m_iFd < 0) return;
    const std::string doc = m_strPath.substr(0, m_strPath.size() - 5);
    const int fd = ::open(doc.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return;
    struct stat info = {}, held = {};
    if (m_iDocFd >= 0 && ::fstat(m_iDocFd, &held) == 0 && ::fstat(fd, &info) == 0 &&
        held.st_dev == info.st_dev && held.st_ino == info.st_ino) {
        ::close(fd);  // the same file: already held
        return;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    if (m_iDocFd >= 0) ::close(m_iDocFd);
    m_iDocFd = fd;
}

void CDocumentLock::Release() {
    if (m_iFd < 0) return;
    ::unlink(m_strPath.c_str());  // while still held: a run that opened it sees it gone
    ::close(m_iFd);
    if (m_iDocFd >= 0) ::close(m_iDocFd);
    m_iDocFd = -1;
    m_iFd = -1;
    m_strPath.clear();
}
