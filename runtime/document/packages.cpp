/*
 * Unpacks a package stream into a folder tree and deletes such trees. ExtractPackage opens the
 * stream and Unpack walks it once from front to back, calling itself for sub-folders, so every
 * byte of an entry must be consumed before the next entry is read. DeleteDirectory recurses over
 * the file system instead and stops at the first step that fails.
 */
#include "runtime/document/packages.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/input_file.h"
#include "platform/output_file.h"
#include "runtime/model/model_host.h"

namespace {

constexpr std::int32_t kMaxNameBytes = 280;
constexpr std::uint8_t kFolderKind = 2;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool ReadInt32(std::FILE* f, std::int32_t& value) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    // Assembled byte by byte, so the host's byte order does not matter: 18 01 00 00 gives 0x118 =
    // 280.
    value = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
        static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

bool SafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// False ends the whole package: a bad entry or the end of the file.
bool Unpack(std::FILE* f, const std::string& folder) {
    // A folder that cannot be made still has its entries read: its files are skipped.
    ::mkdir(folder.c_str(), 0777);
    for (;;) {
        std::int32_t length = 0;
        if (!ReadInt32(f, length)) return false;
        if (length == 0) return true;
        if (length < 0 || length > kMaxNameBytes) return false;
        std::string name(static_cast<std::size_t>(length), '\0');
        if (std::fread(name.data(), 1, name.size(), f) != name.size()) return false;
        int kind = std::fgetc(f);
        if (kind == EOF || !SafeName(name)) return false;
        const std::string path = folder + "/" + name;
        // The sub-folder's entries come from the same stream up to its own zero length; then this
        // loop goes on with the parent's next entry.
        if (kind == kFolderKind) {
            if (!Unpack(f, path)) return false;
            continue;
        }
        std::int32_t size = 0;
        if (!ReadInt32(f, size)) return false;
        // The length is unsigned in the package: FF FF FF FF is read as -1 and becomes 4294967295
        // here.
        std::uint32_t left = static_cast<std::uint32_t>(size);
        File out(tovrix::OpenOutputStream(path, "wb"));
        char buffer[65536];
        while (left > 0) {
            const std::size_t chunk = left < sizeof buffer ? left : sizeof buffer;
            const std::size_t got = std::fread(buffer, 1, chunk, f);
            // The data is consumed even when out is null, else the next name length would be read
            // from the middle of this file's data.
            if (out && got > 0) std::fwrite(buffer, 1, got, out.get());
            if (got != chunk) return false;
            left -= static_cast<std::uint32_t>(got);
        }
    }
}

}  // namespace

int ExtractPackage(const char* packagePath, const char* folder,
                   const std::function<void(const std::string&)>& message) {
    File f(packagePath ? tovrix::OpenInputStream(packagePath, tovrix::kBinaryFileBound) : nullptr);
    if (!f) {
        const std::string text = DemV::Tr("The program file cannot be found.", "找不到程序文件。");
        if (message)
            message(text);
        else
            std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    }
    Unpack(f.get(), folder ? folder : ".");
    return 0;
}

unsigned DeleteDirectory(const std::string& path, bool recurse) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return 0;
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    bool subFolderStays = false;
    for (;;) {
        // readdir returns null both at the end and on an error; clearing errno first tells them
        // apart.
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) return static_cast<unsigned>(errno);
            break;
        }
        if (entry->d_name[0] == '.') continue;
        const std::string child = path + "/" + entry->d_name;
        struct stat st;
        // lstat does not follow links, so a link to a folder is unlinked itself and the target's
        // contents stay.
        if (::lstat(child.c_str(), &st) != 0) return static_cast<unsigned>(errno);
        if (S_ISDIR(st.st_mode)) {
            if (!recurse) {
                // Files listed after it are still deleted; just the final rmdir is left out.
                subFolderStays = true;
                continue;
            }
            if (const unsigned error = DeleteDirectory(child, true)) return error;
        } else if (::unlink(child.c_str()) != 0) {
            return static_cast<unsigned>(errno);
        }
    }
    // A skipped dot entry keeps the folder non-empty, so rmdir fails and its errno is returned,
    // which also stops the deletion of a parent folder.
    if (!subFolderStays && ::rmdir(path.c_str()) != 0) return static_cast<unsigned>(errno);
    return 0;
}
