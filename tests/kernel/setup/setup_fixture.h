// A bound kernel at its load state for the set-up tests, with helpers to write mesh files into
// a scratch folder and to look at the model afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/state.h"
#include "kernel/core/kernel_fixture.h"

class SetupKernel : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        dir_ = std::filesystem::temp_directory_path() /
               ("tovrix_setup_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        host.ClearRecords();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        FreshKernel::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    static BlockElement* Element(int index) {
        BlockElement* e = Elem_List.first;
        for (int i = 0; e && i < index; ++i) e = e->Next;
        return e;
    }

    static bool Model_Empty() {
        return Total_Block_Num == 0 && Total_Node_Num == 0 && !Elem_List.first && !Node_List.first &&
               Elem_Vector.empty() && Node_Vector.empty();
    }

    std::string Last_Message() const {
        const auto messages = host.Messages();
        return messages.empty() ? std::string() : messages.back().text;
    }

    std::filesystem::path dir_;
};
