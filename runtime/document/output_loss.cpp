/*
 * Sets one process-wide flag on a lost output and keeps the reported paths in a set, whose insert
 * tells first from repeat.
 */
#include "runtime/document/output_loss.h"

#include <atomic>
#include <mutex>
#include <set>

namespace tovrix {
namespace {

std::atomic<bool> gLost{false};
std::mutex gMutex;
std::set<std::string> gReported;

}  // namespace

bool NoteLostOutput(const std::string& path) {
    gLost.store(true);
    std::lock_guard lock(gMutex);
    return gReported.insert(path).second;
}

bool OutputWasLost() {
    return gLost.load();
}

}  // namespace tovrix
