#include "kernel/output/saved_states.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/result_folder.h"
#include "platform/numbers.h"

namespace fs = std::filesystem;

namespace {

std::string State_Path(int32_t step) {
    return tovrix::FormatC("%s/%d.sav", Result_Dir().c_str(), step);
}

}  // namespace

KeptModel::KeptModel() {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    // A new name of our own, made exclusively: a link planted in a shared folder is never followed.
    std::string pattern = ((error ? fs::path(".") : folder) / "tovrix-replay-XXXXXX").string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return;
    ::close(fd);
    path_ = pattern;
    try {
        kept_ = kelmor::Call_Hook<kelmor::Hook::Output_Save>(path_.c_str()) == 0;
    } catch (...) {
        ::unlink(path_.c_str());
        throw;
    }
}

KeptModel::~KeptModel() {
    if (kept_) kelmor::Call_Hook<kelmor::Hook::Output_Restore>(path_.c_str());
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool Load_State(int32_t initial, int32_t interval, int32_t k) {
    const int64_t step = int64_t(initial) + int64_t(k) * interval;
    const std::string path = State_Path(static_cast<int32_t>(step));
    if (step > INT32_MAX || step < INT32_MIN ||
        kelmor::Call_Hook<kelmor::Hook::Output_Restore>(path.c_str()) != 0) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Loading the save file %s failed!", "Save文件%s加载失败!"), path.c_str()));
        return false;
    }
    return true;
}
