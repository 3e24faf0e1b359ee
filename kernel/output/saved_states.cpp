/*
 * Reads saved model states back one by one while the model of the call waits in a temporary dump.
 * A KeptModel is made first and writes that dump, Load_State then overwrites the live model once
 * per state, and PutBack restores the dump at the end. Because each load replaces the whole model,
 * the KeptModel has to outlive the last load.
 */
#include "kernel/output/saved_states.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/result_folder.h"
#include "kernel/core/state.h"
#include "platform/numbers.h"
#include "platform/replace_file.h"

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
    const std::string stem = ((error ? fs::path(".") : folder) / "tovrix-replay-").string();
    fd_ = tovrix::CreateOwnTempFile(stem, path_);
    if (fd_ < 0) {
        // With an empty path and a negative descriptor the destructor has nothing to remove or
        // close, and Kept() stays false.
        path_.clear();
        return;
    }
    // A constructor that throws never gets its destructor run, so the dump and the descriptor are
    // released here before the exception goes on.
    try {
        kept_ = kelmor::Call_Hook<kelmor::Hook::Output_Save>(path_.c_str()) == 0;
    } catch (...) {
        ::unlink(path_.c_str());
        ::close(fd_);
        throw;
    }
    // The save replaced the file under the name: the lock moves to the dump itself.
    const int dump = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // If the reopening fails, the first descriptor stays in fd_ and the destructor still closes
    // it.
    if (dump >= 0) {
        ::close(fd_);
        fd_ = dump;
        ::flock(fd_, LOCK_EX | LOCK_NB);
    }
}

bool KeptModel::PutBack() {
    if (!kept_) return true;
    // Cleared before the restore, so the destructor neither repeats a failed attempt nor shows its
    // message twice.
    kept_ = false;
    if (kelmor::Call_Hook<kelmor::Hook::Output_Restore>(path_.c_str()) == 0) return true;
    Kernel_MessageBox(tovrix::FormatC(
        Kernel_Tr("Error! The model could not be put back after the saved states were read: it stays at the "
                  "state of step %d (time %g) read last, not the state before the call.",
                  "错误! 读取保存状态后模型无法恢复：模型停留在最后读取的时步%d（时间%g）的状态，"
                  "而非调用前的状态。"),
        Iter_Now, Time_Now));
    return false;
}

KeptModel::~KeptModel() {
    // The restore reads the dump by its name, so it must come before the unlink.
    PutBack();
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
}

bool Load_State(int32_t initial, int32_t interval, int32_t k) {
    // Summed in 64 bits, since the series can leave the 32-bit range: 1000 + 3 * 500 gives
    // 2500.sav, while 2000000000 + 2 * 100000000 exceeds INT32_MAX and is refused below before the
    // restore hook is called.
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
