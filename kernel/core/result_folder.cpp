#include "kernel/core/result_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "kernel/core/host_output.h"
#include "kernel/core/state.h"
#include "platform/output_file.h"

namespace {

constexpr int kMaxResultFolders = 1000;

struct TakenFolder {
    std::string path;
    int fd = -1;  // held open: its lock marks the folder as this run's
};

std::mutex Folders_Mutex;
std::map<std::string, TakenFolder> Folders;  // by absolute work folder

// Why a folder at path cannot be this run's, empty when it can: a link, a folder of another
// user, or one that others may write in without the sticky bit (they could plant links under the
// names the run writes) is never taken.
std::string Foreign_Reason(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "is a symbolic link";
    if (st.st_uid != ::geteuid()) return "belongs to another user";
    if ((st.st_mode & S_IWOTH) && !(st.st_mode & S_ISVTX)) return "can be written by other users";
    return {};
}

// Makes the folder when missing and takes it: opened without following a link, checked to be
// this user's, and locked. Returns false with why (empty when another process holds its lock)
// when it is not taken. A folder of this user's that cannot be locked (no lock support) is used
// as it is.
bool Take(const std::string& path, int& fd, std::string& why) {
    why.clear();
    fd = -1;
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return true;  // the writers report it
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) return true;
    why = Foreign_Reason(named);
    if (!why.empty()) return false;
    if (!S_ISDIR(named.st_mode)) return true;  // a file of the user's: the writers report it
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat held {};
    if (::fstat(fd, &held) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino ||
        !(why = Foreign_Reason(held)).empty()) {
        if (why.empty()) why = "changed while it was opened";
        ::close(fd);
        fd = -1;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    const bool busy = errno == EWOULDBLOCK;
    if (!busy) return true;
    ::close(fd);
    fd = -1;
    return false;
}

// True while the name still leads to the folder held open as fd.
bool Still_Held(const std::string& path, int fd) {
    struct stat named {
    }, held{};
    return fd >= 0 && ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &held) == 0 &&
           S_ISDIR(named.st_mode) && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// Takes the first free folder of "/Result", "/Result-2", ... from the one numbered first under
// key; the reason every passed-over folder was not taken goes into note.
TakenFolder Choose(const std::string& work, const std::string& key, int first, std::string& note) {
    TakenFolder taken;
    bool found = false;
    for (int n = first; n <= kMaxResultFolders && !found; ++n) {
        taken.path = n == 1 ? "/Result" : "/Result-" + std::to_string(n);
        std::string why;
        found = Take(key + taken.path, taken.fd, why);
        if (!found)
            note +=
                "The Result files in " + work + taken.path +
                (why.empty() ? " are being written by another run" : " are not taken: the folder " + why) +
                "; ";
    }
    // Every numbered folder taken or planted: a new one of a name nobody can have made first.
    if (!found) {
        std::string made = key + "/Result-XXXXXX";
        std::string why;
        if (::mkdtemp(made.data()) && Take(made, taken.fd, why)) taken.path = made.substr(key.size());
    }
    if (!note.empty()) note += "this run writes them in " + work + taken.path + ".";
    tovrix::MarkOwnFolder(key + taken.path);
    return taken;
}

std::string Work_Folder() {
    return Work_Path.empty() ? std::string(".") : Work_Path;
}

// The key of a work folder: its absolute path, since a relative one (".") names another folder
// after the working folder changes.
std::string Folder_Key(const std::string& work) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(work, ec);
    return ec ? work : absolute.lexically_normal().string();
}

}  // namespace

std::string Result_Dir() {
    const std::string work = Work_Folder();
    std::lock_guard lock(Folders_Mutex);
    auto found = Folders.find(Folder_Key(work));
    return found != Folders.end() ? work + found->second.path : work + "/Result";
}

std::string Make_Result_Dir() {
    const std::string work = Work_Folder();
    std::string note, dir;
    {
        std::lock_guard lock(Folders_Mutex);
        const std::string key = Folder_Key(work);
        auto found = Folders.find(key);
        if (found != Folders.end()) {
            TakenFolder& taken = found->second;
            if (Still_Held(key + taken.path, taken.fd)) return work + taken.path;
            // Removed since (made again) or replaced: taken anew, from the same number on.
            const int number = taken.path == "/Result" ? 1 : std::max(1, std::atoi(taken.path.c_str() + 8));
            tovrix::ForgetOwnFolder(key + taken.path);
            if (taken.fd >= 0) ::close(taken.fd);
            taken = Choose(work, key, number, note);
            dir = work + taken.path;
        } else {
            // The folder is kept relative to the work folder ("/Result", "/Result-2").
            TakenFolder taken = Choose(work, key, 1, note);
            dir = work + taken.path;
            Folders.emplace(key, std::move(taken));
        }
    }
    // Told in the output, not in a box: a run in a busy folder goes on as it was started.
    if (!note.empty()) Set_String_To_Host(note);
    return dir;
}

std::string Result_Dir_For_Writing() {
    return Make_Result_Dir();
}
