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

    // Follow: a link at the path is followed and its target replaced (a file the user named).
    // Replace: the name itself is replaced, a link there included (a file the system names for
    // itself beside the user's); a file with more than one link there keeps none of its mode.
    enum class Links { Follow, Replace };
    // Opens the temporary file for path; false with the reason in why.
    bool Open(const std::string& path, std::string& why, Links links = Links::Follow);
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
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& why,
                        ReplacingFile::Links links = ReplacingFile::Links::Follow);

// Removes the temporary files "<target>.tovrix-<pid>-XXXXXX" beside target that are regular files of
// this user, whose pid names no live process and that no writer holds locked.
void RemoveStaleReplaceTemps(const std::string& target);

// Puts a new, empty file under path in place of whatever file or link was there (its target
// untouched) and returns its descriptor, held locked (flock) while open; -1 with the reason in
// why, and busy set when another open descriptor holds the file under the name locked (it is
// then left alone).
int ReplaceWithLockedFile(const std::string& path, bool& busy, std::string& why);

// Creates "<stem><pid>-XXXXXX" exclusively (mode 0600, never through a link), held locked while
// open, and returns its descriptor; -1 with errno. The stale files of the stem are removed first.
int CreateOwnTempFile(const std::string& stem, std::string& path);

// Removes the file name of the folder dirFd when it is a regular file of this user (never through
// a link) that no open descriptor holds locked (flock), and still the file that was checked.
void RemoveIfUnheld(int dirFd, const char* name);

// Removes the files "<stem><pid>-XXXXXX" (and a replacing writer's temporary files of them)
// that are regular files of this user, whose pid names no live process and that nobody holds
// locked.
void RemoveStaleOwnTempFiles(const std::string& stem);

}  // namespace tovrix
