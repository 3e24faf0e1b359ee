// Opening a file that a reader takes from outside: only a regular file within the reader's bound
// is opened, so a named pipe, a device or a directory is refused at once instead of blocking the
// reader or growing its memory without end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tovrix {

// Bounds of the files the readers accept, far beyond any real model.
inline constexpr uint64_t kTextFileBound = uint64_t{256} << 20;    // scripts, lists, time histories
inline constexpr uint64_t kMeshFileBound = uint64_t{4} << 30;      // mesh and rigid-face files
inline constexpr uint64_t kLibraryFileBound = uint64_t{1} << 30;   // user-law libraries
inline constexpr uint64_t kBinaryFileBound = uint64_t{256} << 30;  // state dumps and result files

enum class InputFileStatus { Ok, CannotOpen, NotRegular, TooLarge };

// Opens path read-only, close-on-exec and without blocking, then checks the open descriptor: a
// regular file of at most maxBytes keeps it (blocking mode restored, size in *size); anything
// else closes it. Returns the descriptor, or -1 with the reason in *status.
int OpenInputFile(const std::string& path, uint64_t maxBytes, uint64_t* size = nullptr,
                  InputFileStatus* status = nullptr);

// As OpenInputFile, as a stream opened "rb"; null when refused.
std::FILE* OpenInputStream(const std::string& path, uint64_t maxBytes, uint64_t* size = nullptr,
                           InputFileStatus* status = nullptr);

// The whole file as bytes; false when it is refused or cannot be read.
bool ReadInputFile(const std::string& path, uint64_t maxBytes, std::string& text,
                   InputFileStatus* status = nullptr);

// Removes the UTF-8 byte order mark that some editors put before a text file's first line.
inline void DropUtf8Mark(std::string& text) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
}

// True when the size bytes read from the descriptor's start form a complete ELF shared object of
// this machine: magic, class, byte order and machine, ET_DYN, the program header table and every
// loadable segment's file range inside the file.
bool IsLoadableSharedObject(int fd, uint64_t size);

}  // namespace tovrix
