/*
 * Ties the life of a scratch folder to a file lock. Create makes a uniquely named folder and holds
 * an flock on its null file, and Release deletes the folder before letting go.
 * RemoveStaleTempFolders tries the same lock to learn whether a folder still has an owner. The
 * system drops an flock when its process ends, so folders left by a crash can be swept later.
 */
#include "runtime/document/temp_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "runtime/document/packages.h"

std::string TempFolderBase() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    base += "/tovrix-" + std::to_string(::getuid());
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st;
    // The path may have existed already, so its kind and owner are tested; lstat does not follow a
    // link.
    if (::lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    return base;
}

bool CTempFolder::Create(const std::string& prefix) {
    Release();
    const std::string base = TempFolderBase();
    if (base.empty() || prefix.find('/') != std::string::npos) return false;
    std::string pattern = base + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X in place, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data())) return false;
    const std::string nullPath = pattern + "/null";
    const int fd = ::open(nullPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0) ::close(fd);
        DeleteDirectory(pattern, true);
        return false;
    }
    m_strTempDir = pattern;
    m_iNullFile = fd;
    return true;
}

void CTempFolder::Release() {
    if (m_strTempDir.empty()) return;
    DeleteDirectory(m_strTempDir, true);  // the lock is held until the folder is gone
    ::close(m_iNullFile);
    m_iNullFile = -1;
    m_strTempDir.clear();
}

int RemoveStaleTempFolders(const std::string& prefix) {
    const std::string base = TempFolderBase();
    if (base.empty()) return 0;
    // Names are gathered first, so that no folder is deleted while the directory is being read.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(base.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name.compare(0, prefix.size(), prefix) == 0)
                names.push_back(name);
        }
        ::closedir(dir);
    }
    int removed = 0;
    for (const std::string& name : names) {
        const std::string path = base + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        const int fd = ::open((path + "/null").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // An flock belongs to the open file, not the process, so folders held by this same process
        // are refused here too.
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // a running instance holds it
            continue;
        }
        if (DeleteDirectory(path, true) == 0) ++removed;
        if (fd >= 0) ::close(fd);
    }
    return removed;
}
