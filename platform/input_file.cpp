/*
 * Opens input files under a size bound and checks whether an open file is a complete ELF shared
 * object. The stream and whole-file readers both go through OpenInputFile, so the same refusals
 * apply to them. File type and size are taken from the open descriptor and not from the path, so
 * they describe the very file that is read afterwards, even if the path is replaced meanwhile.
 */
#include "platform/input_file.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tovrix {

namespace {

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#elif defined(__riscv)
constexpr uint16_t kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr uint16_t kMachine = EM_PPC64;
#else
#error "unknown machine for the shared-object check"
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif

// Fills the whole range or fails. pread takes its own offset, so the descriptor's file position
// stays where the caller left it.
bool Read_At(int fd, void* to, size_t count, uint64_t offset) {
    char* p = static_cast<char*>(to);
    while (count > 0) {
        const ssize_t got = pread(fd, p, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // 0 means the file ended before count bytes were read, which counts as failure like an
        // error does.
        if (got <= 0) return false;
        p += got;
        count -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

bool Inside(uint64_t offset, uint64_t length, uint64_t size) {
    // Subtracting instead of adding keeps huge values from a damaged header from wrapping round.
    // With size 100 and offset 90, length 10 passes and 11 fails.
    return offset <= size && length <= size - offset;
}

}  // namespace

int OpenInputFile(const std::string& path, uint64_t maxBytes, uint64_t* size, InputFileStatus* status) {
    InputFileStatus local = InputFileStatus::Ok;
    InputFileStatus& result = status ? *status : local;
    // Set in advance, so that the early returns which name no other reason report CannotOpen.
    result = InputFileStatus::CannotOpen;
    if (path.empty()) return -1;
    // O_NONBLOCK lets the open of a pipe without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        result = InputFileStatus::NotRegular;
        ::close(fd);
        return -1;
    }
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > maxBytes) {
        result = InputFileStatus::TooLarge;
        ::close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    // Only the open needed O_NONBLOCK; the other status flags are kept as they are.
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    if (size) *size = static_cast<uint64_t>(info.st_size);
    result = InputFileStatus::Ok;
    return fd;
}

std::FILE* OpenInputStream(const std::string& path, uint64_t maxBytes, uint64_t* size,
                           InputFileStatus* status) {
    const int fd = OpenInputFile(path, maxBytes, size, status);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    // fdopen takes over the descriptor only when it succeeds, so on failure it is closed here.
    if (!file) {
        ::close(fd);
        if (status) *status = InputFileStatus::CannotOpen;
    }
    return file;
}

bool ReadInputFile(const std::string& path, uint64_t maxBytes, std::string& text, InputFileStatus* status) {
    uint64_t size = 0;
    const int fd = OpenInputFile(path, maxBytes, &size, status);
    if (fd < 0) return false;
    // The size is only a hint: a file that grows while it is read still stops at the bound.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(size));
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        // Tested before the append, so the kept bytes never exceed the bound: with maxBytes 10, a
        // file of 10 bytes passes and one of 11 is refused.
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            ok = false;
            if (status) *status = InputFileStatus::TooLarge;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (!ok) return false;
    // The caller's text is replaced only after a complete read; on failure it keeps its old
    // contents.
    text = std::move(bytes);
    return true;
}

bool IsLoadableSharedObject(int fd, uint64_t size) {
    Elf64_Ehdr header{};
    if (fd < 0 || size < sizeof header || !Read_At(fd, &header, sizeof header, 0)) return false;
    if (header.e_ident[EI_MAG0] != ELFMAG0 || header.e_ident[EI_MAG1] != ELFMAG1 ||
        header.e_ident[EI_MAG2] != ELFMAG2 || header.e_ident[EI_MAG3] != ELFMAG3)
        return false;
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != kByteOrder ||
        header.e_ident[EI_VERSION] != EV_CURRENT)
        return false;
    if (header.e_type != ET_DYN || header.e_machine != kMachine) return false;
    // The table is read straight into Elf64_Phdr records, so the entry size must match exactly.
    // PN_XNUM means that the real count is stored elsewhere, and such files are refused.
    if (header.e_ehsize < sizeof header || header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM)
        return false;
    // Ten headers of 56 bytes give 560, which must lie inside the file before the table is read.
    const uint64_t tableBytes = uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
    if (!Inside(header.e_phoff, tableBytes, size)) return false;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!Read_At(fd, segments.data(), static_cast<size_t>(tableBytes), header.e_phoff)) return false;
    bool loadable = false;
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type != PT_LOAD) continue;
        // A segment may take more memory than file bytes, the rest being zero-filled, but never
        // fewer.
        if (!Inside(segment.p_offset, segment.p_filesz, size) || segment.p_filesz > segment.p_memsz)
            return false;
        loadable = true;
    }
    // Stays false when the table holds no PT_LOAD segment at all.
    return loadable;
}

}  // namespace tovrix
