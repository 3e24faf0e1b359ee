// Opening a file that a writer creates, appends to or replaces: a path that exists and is not a
// regular file once symbolic links are followed (a named pipe, a device, a directory, a socket)
// is refused at once, never opened for writing, blocked on or renamed over.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace tovrix {

// The errno value of a refused path that is no regular file (its text: FileErrorText).
inline constexpr int kNotRegularFile = 0x7E0001;

// The errno value of a link refused in a folder of the run's own (see MarkOwnFolder).
inline constexpr int kLinkNotFollowed = 0x7E0002;

// The errno value of a symbolic link of another user: its owner is neither the user running nor
// the owner of the folder that holds it, so that it may have been planted in a folder others can
// write. FileErrorText then names the last such link refused on this thread and its owner.
inline constexpr int kLinkOfOtherUser = 0x7E0003;

// The text of an errno value: strerror, "Not a regular file" for kNotRegularFile, "A symbolic
// link, not followed" for kLinkNotFollowed and the link and its owner for kLinkOfOtherUser.
const char* FileErrorText(int errnum);

// A refusal text as it is, or, for errnum kLinkOfOtherUser, with the link and its owner added
// in brackets before its line ends.
std::string WithLinkReason(const std::string& text, int errnum);

// The path an output at path is written to: absolute, with every symbolic link on the way (the
// folders' and the name's own, dangling ones included) followed only when its owner is the user
// running or the owner of the folder holding it. False with errno kLinkOfOtherUser for any other
// link (ELOOP past 40 links); nothing is created. A missing or unreadable part ends the walk, the
// rest kept as it is (open then says why). Links under /proc are left to the kernel.
bool ResolveOutputPath(const std::string& path, std::string& resolved);

// True when path does not exist or is a regular file once links are followed (see
// ResolveOutputPath); otherwise false with errno kNotRegularFile (EISDIR for a directory) or
// kLinkOfOtherUser. Never blocks.
bool IsOutputPathUsable(const std::string& path);

// As open(2) for writing (flags with O_WRONLY or O_RDWR, O_CREAT, O_TRUNC, O_APPEND, O_EXCL) but
// without blocking and only onto a regular file: -1 with errno set otherwise. Truncation takes
// place only after the check; the descriptor is close-on-exec and in blocking mode. The file
// opened is the one ResolveOutputPath names, opened without following a link there.
int OpenOutputFile(const std::string& path, int flags, mode_t mode = 0666);

// As std::fopen(path, mode) for the modes "w", "a", "w+", "a+", "r+" (with "b", "x" or "t"),
// through OpenOutputFile: null with errno set when refused.
std::FILE* OpenOutputStream(const std::string& path, const char* mode);

// Folders of the run's own (its Result folder): a name the run writes in one is opened and
// replaced without following a link there (O_NOFOLLOW; a replacing writer renames over the link
// itself). The folder is named as a path, relative ones taken from the current folder.
void MarkOwnFolder(const std::string& folder);
void ForgetOwnFolder(const std::string& folder);
// True when path names an entry right inside a folder marked as the run's own.
bool InOwnFolder(const std::string& path);

// The path a replacing writer renames its temporary file onto: ResolveOutputPath's, else (a link
// refused) path itself.
std::string ReplaceTargetPath(const std::string& path);

}  // namespace tovrix
