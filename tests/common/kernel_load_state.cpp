// Linked into a test program that uses the kernel: every test begins with the kernel at its load
// state, as when it runs as a program of its own, whatever the tests before it left.
#include <gtest/gtest.h>

#include "kernel/core/kernel_reset.h"

namespace {

class KernelLoadState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Kelmor_ResetToLoadState(); }
};

const bool gRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new KernelLoadState);
    return true;
}();

}  // namespace
