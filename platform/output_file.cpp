#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace tovrix {
namespace {

std::mutex Own_Mutex;
std::set<std::string>& Own_Folders() {
    static std::set<std::string> folders;
    return folders;
}

std::string Folder_Identity(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec) absolute = folder;
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

void MarkOwnFolder(const std::string& folder) {
    const std::string key = Folder_Identity(folder);
    std::lock_guard lock(Own_Mutex);
    Own_Folders().insert(key);
}

void ForgetOwnFolder(const std::string& folder) {
    const std::string key = Folder_Identity(folder);
    std::lock_guard lock(Own_Mutex);
    Own_Folders().erase(key);
}

bool InOwnFolder(const std::string& path) {
    {
        std::lock_guard lock(Own_Mutex);
        if (Own_Folders().empty()) return false;
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash + 1 == path.size()) return false;  // a folder itself
    const std::string key = Folder_Identity(slash == std::string::npos ? "."
                                            : slash == 0               ? "/"
                                                                       : path.substr(0, slash));
    std::lock_guard lock(Own_Mutex);
    return Own_Folders().count(key) != 0;
}

const char* FileErrorText(int errnum) {
    if (errnum == kNotRegularFile) return "Not a regular file";
    if (errnum == kLinkNotFollowed) return "A symbolic link, not followed";
    return std::strerror(errnum);
}

bool IsOutputPathUsable(const std::string& path) {
    struct stat info {};
    if (InOwnFolder(path)) {
        if (::lstat(path.c_str(), &info) != 0) return true;
        if (S_ISLNK(info.st_mode)) {
            errno = kLinkNotFollowed;
            return false;
        }
    } else if (::stat(path.c_str(), &info) != 0)
        return true;  // nothing there (or unreachable): open says
    if (S_ISREG(info.st_mode)) return true;
    errno = S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
    return false;
}

int OpenOutputFile(const std::string& path, int flags, mode_t mode) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    if (!IsOutputPathUsable(path)) return -1;
    // A pipe without a reader fails at once (ENXIO) instead of blocking; a device opens and is
    // refused by the check below before anything is written or truncated.
    const int nofollow = InOwnFolder(path) ? O_NOFOLLOW : 0;
    const int fd =
        ::open(path.c_str(), (flags & ~O_TRUNC) | nofollow | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
        if (errno == ENXIO) errno = kNotRegularFile;
        if (errno == ELOOP && nofollow) errno = kLinkNotFollowed;
        return -1;
    }
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
    else if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0)
        error = errno;
    if (!error) {
        const int now = ::fcntl(fd, F_GETFL);
        if (now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) error = errno;
    }
    if (error) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::FILE* OpenOutputStream(const std::string& path, const char* mode) {
    if (!mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags = 0;
    switch (mode[0]) {
        case 'w':
            flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
            break;
        case 'a':
            flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
            break;
        case 'r':
            if (!plus) {
                errno = EINVAL;
                return nullptr;
            }
            flags = O_RDWR;
            break;
        default:
            errno = EINVAL;
            return nullptr;
    }
    if (std::strchr(mode, 'x')) flags |= O_EXCL;
    const int fd = OpenOutputFile(path, flags);
    if (fd < 0) return nullptr;
    std::string fdMode;
    for (const char* c = mode; *c; ++c)
        if (*c != 'x' && *c != 'e') fdMode += *c;
    std::FILE* f = ::fdopen(fd, fdMode.c_str());
    if (!f) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return f;
}

std::string ReplaceTargetPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path at = path;
    for (int hops = 0; hops < 40 && fs::is_symlink(at, error); ++hops) {
        const fs::path to = fs::read_symlink(at, error);
        if (error) break;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return at.string();
}

}  // namespace tovrix
