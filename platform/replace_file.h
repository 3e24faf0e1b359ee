// Writing a whole file so that a failure never costs the earlier file: the bytes go to a new
// temporary file beside the target, which is flushed to disk, closed and then renamed over the
// target. On any failure the temporary file is removed and the target is untouched.
//
// The temporary file is made with O_CREAT | O_EXCL (never through a link) and named
// "<target>.tovrix-<pid>-XXXXXX"; opening one removes the stale ones of the same target whose writer
// process is gone. A replaced file keeps its mode, owner and group; a new one gets 0666 less the
// process's umask, which is never changed.
#pragma once

#include <sys/types.h>

#include <string>

namespace tovrix {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Opens the temporary file for path (a link's own target); false with the reason in why.
    bool Open(const std::string& path, std::string& why);
    // The descriptor to write to, -1 before Open; Release hands it over (the caller closes it).
    int Fd() const { return fd_; }
    int Release();
    // Flushes and closes the descriptor unless released, then renames the temporary file over
    // the target; false with the reason in why (the temporary file is then removed).
    bool Commit(std::string& why);
    // Removes the temporary file (also done by the destructor when not committed).
    void Discard();
    const std::string& TempPath() const { return temp_; }

private:
    int fd_ = -1;
    std::string target_, temp_;
};

// True when path now holds bytes; otherwise false with the reason in why.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& why);

// Removes the temporary files "<target>.tovrix-<pid>-XXXXXX" beside target that are regular files of
// this user, whose pid names no live process and that no writer holds locked.
void RemoveStaleReplaceTemps(const std::string& target);

}  // namespace tovrix
