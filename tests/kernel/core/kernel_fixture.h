// A kernel returned to its load state before and after each test, and a console host to bind.
#pragma once

#include <gtest/gtest.h>

#include "kernel/core/kernel_reset.h"
#include "kernel/hostlink/host_link.h"
#include "platform/console_host.h"
#include "tovrix/kernel_common.h"

class FreshKernel : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        common.m_pHost = &host;
    }
    void TearDown() override { Kelmor_ResetToLoadState(); }

    void Bind() { Bind(bindLanguage); }
    void Bind(int language) {
        common.m_iLanguage = language;
        InitKelmor(nullptr, nullptr, nullptr, &common, &individual);
    }

    // The language Bind() binds in: a suite that checks the Chinese texts sets it when constructed.
    int bindLanguage = tovrix::LANG_ENGLISH;

    tovrix::ConsoleHost host;
    IKernelCommon common;
    IKernelIndividual individual;
};
