/*
 * Reads the link /proc/self/exe and drops the file name; a failed read gives an empty string.
 */
#include "platform/program_path.h"

#include <filesystem>
#include <system_error>

namespace tovrix {

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path().string();
}

}  // namespace tovrix
