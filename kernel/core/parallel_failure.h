// An exception thrown on an OpenMP worker must not leave the parallel region (the runtime then
// ends the process). A loop body catches it into a ParallelFailure, the other iterations are
// skipped, and the thread that started the region throws it again after the region.
#pragma once

#include <atomic>
#include <exception>

namespace kelmor {

class ParallelFailure {
public:
    // Keeps the exception being handled (the first of all threads); call inside catch (...).
    void Capture() noexcept {
        if (failed_.exchange(true, std::memory_order_acq_rel)) return;
        error_ = std::current_exception();
    }
    bool Failed() const noexcept { return failed_.load(std::memory_order_relaxed); }
    // One iteration of a loop body: skipped once a thread has failed, its exception kept.
    template <class Body>
    void Guard(Body&& body) noexcept {
        if (Failed()) return;
        try {
            body();
        } catch (...) {
            Capture();
        }
    }
    // After the region: throws the kept exception, if any.
    void Rethrow() const {
        if (failed_.load(std::memory_order_acquire) && error_) std::rethrow_exception(error_);
    }

private:
    std::atomic<bool> failed_{false};
    std::exception_ptr error_;
};

}  // namespace kelmor
