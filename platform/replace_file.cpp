#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/output_file.h"

namespace tovrix {
namespace {

std::string Folder_Of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name_Of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The pid of a temporary name "<stem><pid>-XXXXXX", or 0 when name is none of stem's. With
// tail, a name that goes on after the six letters with ".tovrix-" counts too (a replacing
// writer's own temporary file of such a file).
pid_t Temp_Pid(const std::string& name, const std::string& stem, bool tail = false) {
    if (name.size() < stem.size() + 8 || name.compare(0, stem.size(), stem) != 0) return 0;
    std::string rest = name.substr(stem.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9) return 0;
    if (tail && rest.size() > dash + 7 && rest.compare(dash + 7, 8, ".tovrix-") == 0) rest.resize(dash + 7);
    if (rest.size() - dash - 1 != 6) return 0;
    long long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Creates "<stem><pid>-XXXXXX" exclusively with mode (less the umask); -1 with errno.
int Create_Temp(const std::string& stemBase, mode_t mode, std::string& temp) {
    const std::string stem = stemBase + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            for (unsigned char& r : random) r = static_cast<unsigned char>(std::rand());
        }
        temp = stem;
        for (unsigned char r : random) temp += kLetters[r % (sizeof kLetters - 1)];
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    temp.clear();
    errno = error;
    return -1;
}

}  // namespace

void RemoveIfUnheld(int dirFd, const char* name) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // A writer holds its file locked, whatever pid namespace it runs in.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat now {};
        if (::fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == st.st_ino &&
            now.st_dev == st.st_dev)
            ::unlinkat(dirFd, name, 0);
    }
    ::close(fd);
}

namespace {

// Removes the files of folder whose names Temp_Pid gives a pid for that names no live process,
// that are regular files of this user and that no writer holds locked.
void Remove_Stale(const std::string& folder, const std::string& stem, bool tail) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = Temp_Pid(entry->d_name, stem, tail);
        if (pid == 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // its writer may still run
        RemoveIfUnheld(dirFd, entry->d_name);
    }
    ::closedir(dir);
}

}  // namespace

void RemoveStaleReplaceTemps(const std::string& target) {
    Remove_Stale(Folder_Of(target), Name_Of(target) + ".tovrix-", false);
}

int CreateOwnTempFile(const std::string& stem, std::string& path) {
    RemoveStaleOwnTempFiles(stem);
    const int fd = Create_Temp(stem, 0600, path);
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

void RemoveStaleOwnTempFiles(const std::string& stem) {
    Remove_Stale(Folder_Of(stem), Name_Of(stem), true);
}

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Open(const std::string& path, std::string& why, Links links) {
    Discard();
    if (path.empty()) {
        why = "no file name";
        return false;
    }
    struct stat old {};
    bool replacing = false;
    if (links == Links::Follow && InOwnFolder(path)) links = Links::Replace;
    if (links == Links::Follow) {
        if (!IsOutputPathUsable(path)) {
            why = FileErrorText(errno);
            return false;
        }
        if (!ResolveOutputPath(path, target_)) {
            why = FileErrorText(errno);
            target_.clear();
            return false;
        }
        replacing = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    } else {
        // The name itself is replaced: a link there is replaced, never its target. The links
        // on the way to its folder are followed as ResolveOutputPath says.
        std::string folder;
        if (!ResolveOutputPath(Folder_Of(path), folder)) {
            why = FileErrorText(errno);
            return false;
        }
        const std::string name = Name_Of(path);
        const std::string named = name.empty() ? path : (folder == "/" ? "" : folder) + "/" + name;
        if (::lstat(named.c_str(), &old) == 0 && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
            errno = S_ISDIR(old.st_mode) ? EISDIR : kNotRegularFile;
            why = FileErrorText(errno);
            return false;
        }
        target_ = named;
        replacing = S_ISREG(old.st_mode) && old.st_nlink == 1;
    }
    RemoveStaleReplaceTemps(target_);
    // A new file takes 0666 less the umask from open(2); a replaced one is private until it
    // has the old file's owner, group and mode.
    fd_ = Create_Temp(target_ + ".tovrix-", replacing ? 0600 : 0666, temp_);
    if (fd_ < 0) {
        why = FileErrorText(errno);
        return false;
    }
    ::flock(fd_, LOCK_EX | LOCK_NB);
    if (replacing) {
        struct stat mine {};
        ::fstat(fd_, &mine);
        mode_t mode = old.st_mode & 07777;
        if (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) {
            // The owner changes only for root; a group of the user's may be kept otherwise.
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0 &&
                ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0)
                mode &= ~mode_t(S_ISUID | S_ISGID);
            else if (::fstat(fd_, &mine) == 0 && mine.st_uid != old.st_uid)
                mode &= ~mode_t(S_ISUID);
        }
        ::fchmod(fd_, mode);
    }
    return true;
}

int ReplacingFile::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool ReplacingFile::Commit(std::string& why) {
    int error = 0;
    if (fd_ >= 0) {
        if (::fsync(fd_) != 0) error = errno;
        if (::close(fd_) != 0 && !error) error = errno;
        fd_ = -1;
    }
    if (temp_.empty() && !error) error = ENOENT;
    if (!error && std::rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
    if (error) {
        Discard();
        why = FileErrorText(error);
        return false;
    }
    temp_.clear();
    return true;
}

void ReplacingFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& why,
                        ReplacingFile::Links links) {
    ReplacingFile file;
    if (!file.Open(path, why, links)) return false;
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && !error;) {
        const ssize_t n = write(file.Fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n == 0)
            error = EIO;
        else if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    if (error) {
        why = FileErrorText(error);
        return false;
    }
    return file.Commit(why);
}

}  // namespace tovrix

namespace tovrix {

int ReplaceWithLockedFile(const std::string& path, bool& busy, std::string& why) {
    busy = false;
    ReplacingFile file;
    if (!file.Open(path, why, ReplacingFile::Links::Replace)) return -1;
    // A file under the name that another open descriptor holds locked belongs to another run.
    const int old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old >= 0) {
        struct stat st {};
        busy = ::fstat(old, &st) == 0 && S_ISREG(st.st_mode) && ::flock(old, LOCK_EX | LOCK_NB) != 0 &&
               errno == EWOULDBLOCK;
        ::close(old);
        if (busy) return -1;
    }
    const int fd = file.Release();
    if (!file.Commit(why)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace tovrix
