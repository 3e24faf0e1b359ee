/*
 * Opens output files so that symbolic links, pipes and devices do not divert the writing. A path
 * is resolved link by link, and the open then refuses a link at the end and checks the descriptor
 * before truncating. In folders marked as own the resolving is skipped, and a link as the file
 * itself is refused outright. Refusals come back through errno, partly as special codes that
 * FileErrorText words; the details of a refused link are kept per thread, so the text must be
 * fetched on the thread that failed.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

namespace tovrix {
namespace {

std::mutex Own_Mutex;
std::set<std::string>& Own_Folders() {
    static std::set<std::string> folders;
    return folders;
}

// Works on the text alone: "/tmp/a/../b/" becomes "/tmp/b". Links are not followed, so a folder
// and a link to it have different identities. A relative folder is tied to the working directory
// at the time of the call.
std::string Folder_Identity(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec) absolute = folder;
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The last link of another user refused on this thread, as FileErrorText says it.
thread_local std::string Refused_Link_Text;

std::string User_Name(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    // A user without an entry, or one whose entry does not fit the buffer, is named by number
    // only.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")";
    return "uid " + std::to_string(uid);
}

// Joins the first count parts, and count must not exceed their number. For home and a, count 1
// gives "/home" and count 0 gives "/".
std::string Joined(const std::vector<std::string>& parts, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "/" + parts[i];
    return text.empty() ? "/" : text;
}

// Pushes the parts of text (split at '/') onto todo, the first part last.
void Push_Parts(const std::string& text, std::vector<std::string>& todo) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= text.size()) {
        // With no slash left, the end of the text closes the last part. Empty parts are dropped,
        // so "/a//b/" gives a and b.
        const std::size_t slash = std::min(text.find('/', at), text.size());
        if (slash > at) parts.push_back(text.substr(at, slash - at));
        at = slash + 1;
    }
    todo.insert(todo.end(), parts.rbegin(), parts.rend());
}

// ResolveOutputPath; kernelLinks is set when the walk stopped at a link under /proc.
bool Resolve(const std::string& path, std::string& resolved, bool& kernelLinks) {
    kernelLinks = false;
    std::vector<std::string> todo, done;
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) {
            resolved = path;
            return true;  // open says
        }
        // The working directory is pushed last and therefore walked first, ahead of the relative
        // path.
        Push_Parts(path, todo);
        Push_Parts(cwd, todo);
    } else {
        Push_Parts(path, todo);
    }
    int links = 0;
    while (!todo.empty()) {
        std::string part = std::move(todo.back());
        todo.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            // Dropping the last part is right only because links in done are already replaced by
            // their targets. At the root, ".." stays at the root.
            if (!done.empty()) done.pop_back();
            continue;
        }
        done.push_back(part);
        const std::string at = Joined(done, done.size());
        // The link itself, held open: its owner and its text are read from one inode.
        const int fd = ::open(at.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (fd >= 0) ::close(fd);
            // A folder, or anything that ends the path, stays in done as it is. A non-folder with
            // parts after it stops the walk.
            if (fd >= 0 && (S_ISDIR(st.st_mode) || todo.empty())) continue;
            break;  // missing or unreachable: the rest as it is
        }
        const std::string folder = Joined(done, done.size() - 1);
        // Links under /proc, such as those in /proc/self/fd, can show a text that is no real path,
        // so only the kernel can follow them. The link stays in the result.
        if (folder == "/proc" || folder.rfind("/proc/", 0) == 0) {
            ::close(fd);
            kernelLinks = true;
            break;
        }
        // A link is followed when it belongs to the effective user or to the owner of its folder.
        // A link that another user puts into a root-owned /tmp is refused, while root's own link
        // there is followed.
        struct stat holder {};
        const bool trusted =
            st.st_uid == ::geteuid() || (::stat(folder.c_str(), &holder) == 0 && holder.st_uid == st.st_uid);
        if (!trusted) {
            ::close(fd);
            Refused_Link_Text = "the symbolic link " + at + " belongs to " + User_Name(st.st_uid) +
                                ", neither the user running nor the owner of its folder: not followed";
            errno = kLinkOfOtherUser;
            return false;
        }
        char text[PATH_MAX];
        // The empty name makes readlinkat read the link that fd itself holds, not whatever the
        // path names by now.
        const ssize_t n = ::readlinkat(fd, "", text, sizeof text);
        ::close(fd);
        const int error = n < 0 ? errno : 0;
        // A completely filled buffer may hold a cut-off target, so it counts as too long. Up to 40
        // links are followed; the 41st gives ELOOP, which also ends circular links.
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof text) || ++links > 40) {
            errno = n < 0                                    ? error
                    : n == 0                                 ? ENOENT
                    : n >= static_cast<ssize_t>(sizeof text) ? ENAMETOOLONG
                                                             : ELOOP;
            return false;
        }
        // The target takes the link's place and is walked in turn, since it may contain links
        // itself. For /a/l pointing to ../b, done goes back to a, ".." removes that, and the
        // result is /b. An absolute target starts again from the root.
        done.pop_back();
        const std::string target(text, static_cast<std::size_t>(n));
        if (target[0] == '/') done.clear();
        Push_Parts(target, todo);
    }
    resolved = Joined(done, done.size());
    for (auto it = todo.rbegin(); it != todo.rend(); ++it) resolved += (resolved == "/" ? "" : "/") + *it;
    return true;
}

}  // namespace

bool ResolveOutputPath(const std::string& path, std::string& resolved) {
    bool kernelLinks = false;
    return Resolve(path, resolved, kernelLinks);
}

void MarkOwnFolder(const std::string& folder) {
    // Built before locking, so the mutex is not held during the path work.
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
        // Spares the path work while no folder is marked.
        if (Own_Folders().empty()) return false;
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash + 1 == path.size()) return false;  // a folder itself
    // Only the direct parent counts: with /run/x marked, /run/x/f matches and /run/x/sub/f does
    // not. A bare file name is looked up under the working directory.
    const std::string key = Folder_Identity(slash == std::string::npos ? "."
                                            : slash == 0               ? "/"
                                                                       : path.substr(0, slash));
    std::lock_guard lock(Own_Mutex);
    return Own_Folders().count(key) != 0;
}

// The pointer may lead into the thread's link text or strerror's buffer, so use or copy it before
// the next failing call.
const char* FileErrorText(int errnum) {
    if (errnum == kNotRegularFile) return "Not a regular file";
    if (errnum == kLinkNotFollowed) return "A symbolic link, not followed";
    if (errnum == kLinkOfOtherUser)
        return Refused_Link_Text.empty() ? "A symbolic link of another user, not followed"
                                         : Refused_Link_Text.c_str();
    return std::strerror(errnum);
}

std::string WithLinkReason(const std::string& text, int errnum) {
    if (errnum != kLinkOfOtherUser) return text;
    // The reason goes before trailing line ends, so a message ending in a newline still does.
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    return text.substr(0, end) + " (" + FileErrorText(errnum) + ")" + text.substr(end);
}

bool IsOutputPathUsable(const std::string& path) {
    struct stat info {};
    if (InOwnFolder(path)) {
        // lstat sees the link itself, where stat would report its target. A missing file is
        // usable, since the open may create it.
        if (::lstat(path.c_str(), &info) != 0) return true;
        if (S_ISLNK(info.st_mode)) {
            errno = kLinkNotFollowed;
            return false;
        }
    } else {
        std::string resolved;
        bool kernelLinks = false;
        if (!Resolve(path, resolved, kernelLinks)) return false;
        if (::stat(resolved.c_str(), &info) != 0) return true;  // nothing there (or unreachable): open says
    }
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
    // Elsewhere the path is resolved as IsOutputPathUsable did, and a link found at its end now
    // (planted since) is not followed.
    std::string resolved = path;
    bool kernelLinks = false;
    if (!InOwnFolder(path) && !Resolve(path, resolved, kernelLinks)) return -1;
    // A link under /proc was left for the kernel to follow, so O_NOFOLLOW would make that open
    // fail.
    const int nofollow = kernelLinks ? 0 : O_NOFOLLOW;
    const int fd =
        ::open(resolved.c_str(), (flags & ~O_TRUNC) | nofollow | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
        // ENXIO is what a pipe without a reader gives, so it is reported as a file of the wrong
        // kind.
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
        // O_NONBLOCK was needed for the open only; later writes get the usual blocking mode.
        const int now = ::fcntl(fd, F_GETFL);
        if (now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) error = errno;
    }
    if (error) {
        ::close(fd);
        // close may change errno, so the saved cause is put back after it.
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
            // Plain "r" cannot write and is refused; "r+" needs an existing file, as no O_CREAT is
            // set.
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
    std::string resolved;
    // When resolving is refused the path comes back unchanged, so the result alone does not show
    // the refusal.
    return ResolveOutputPath(path, resolved) ? resolved : path;
}

}  // namespace tovrix
