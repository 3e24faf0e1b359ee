#include "kernel/core/result_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"

namespace {

constexpr int kMaxResultFolders = 1000;

struct TakenFolder {
    std::string path;
    int fd = -1;  // held open: its lock marks the folder as this run's
};

std::mutex Folders_Mutex;
std::map<std::string, TakenFolder> Folders;  // by work folder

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

}  // namespace

std::string Result_Dir() {
    const std::string work = Work_Folder();
    std::lock_guard lock(Folders_Mutex);
    auto found = Folders.find(work);
    return found != Folders.end() ? found->second.path : work + "/Result";
}

void Make_Result_Dir() {
    const std::string work = Work_Folder();
    std::string note;
    {
        std::lock_guard lock(Folders_Mutex);
        auto found = Folders.find(work);
        if (found != Folders.end()) {
            std::error_code ec;
            std::filesystem::create_directory(found->second.path, ec);  // removed since: made again
            return;
        }
        const std::string first = work + "/Result";
        TakenFolder taken;
        taken.path = first;
        for (int n = 2; !Take(taken.path, taken.fd) && n <= kMaxResultFolders; ++n)
            taken.path = work + "/Result-" + std::to_string(n);
        if (taken.path != first)
            note = "The Result files in " + first +
                   " are being written by another run; this run writes them in " + taken.path + ".";
        Folders.emplace(work, std::move(taken));
    }
    // Told in the output, not in a box: a run in a busy folder goes on as it was started.
    if (!note.empty()) Set_String_To_Host(note);
}
