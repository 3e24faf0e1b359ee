// Writes a fuzz input to a file of its own, for readers that take a path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tovrix_fuzz {

// A private folder made with mkdtemp under the temporary folder, removed at exit.
class InputFolder {
public:
    InputFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tovrix-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~InputFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A path of the process's own folder, distinct per name.
inline std::string InputPath(const char* name) {
    static const InputFolder folder;
    return (folder.Path().empty() ? std::string(".") : folder.Path()) + "/" + name;
}

inline bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace tovrix_fuzz
