#include "kernel/core/result_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

#include "kernel/core/host_output.h"
#include "kernel/core/state.h"

namespace {

constexpr int kMaxResultFolders = 1000;

struct TakenFolder {
    std::string path;
    int fd = -1;  // held open: its lock marks the folder as this run's
};

std::mutex Folders_Mutex;
std::map<std::string, TakenFolder> Folders;  // by absolute work folder

// Makes the folder when missing and takes its lock: false when another process holds it. A
// folder that cannot be opened or locked (no lock support) is used as it is.
bool Take(const std::string& path, int& fd) {
    std::error_code ec;
    std::filesystem::create_directory(path, ec);
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    fd = -1;
    return !busy;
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
            std::error_code ec;
            std::filesystem::create_directory(key + found->second.path, ec);  // removed since: made again
            return work + found->second.path;
        }
        // The folder is kept relative to the work folder ("/Result", "/Result-2").
        TakenFolder taken;
        taken.path = "/Result";
        for (int n = 2; !Take(key + taken.path, taken.fd) && n <= kMaxResultFolders; ++n)
            taken.path = "/Result-" + std::to_string(n);
        if (taken.path != "/Result")
            note = "The Result files in " + work +
                   "/Result are being written by another run; this run writes them in " + work + taken.path +
                   ".";
        dir = work + taken.path;
        Folders.emplace(key, std::move(taken));
    }
    // Told in the output, not in a box: a run in a busy folder goes on as it was started.
    if (!note.empty()) Set_String_To_Host(note);
    return dir;
}

std::string Result_Dir_For_Writing() {
    return Make_Result_Dir();
}
