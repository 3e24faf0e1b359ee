// Fixtures of the model set-up tests: a bound kernel at its load state (message boxes are
// recorded), with a scratch folder for mesh files (SetupKernel) or the test mesh builder for
// small meshes (SetupTest).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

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

class SetupTest : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        host.ClearRecords();
        mesh.emplace();
    }
    void TearDown() override {
        mesh.reset();
        FreshKernel::TearDown();
    }

    // A row of unit-section hexahedra along x between the given x positions; cube k (from 0)
    // has group k + 1. Node (layer i, y, z) has id 4 i + 2 y + z + 1.
    std::vector<BlockElement*> Hex_Row(const std::vector<double>& xs) {
        for (double x : xs)
            for (int y = 0; y < 2; ++y)
                for (int z = 0; z < 2; ++z) mesh->Node(x, y, z);
        auto id = [](int i, int y, int z) { return 4 * i + 2 * y + z + 1; };
        std::vector<BlockElement*> elems;
        for (int i = 0; i + 1 < static_cast<int>(xs.size()); ++i) {
            BlockElement* e =
                mesh->Element(ElemType_Hex, {id(i, 0, 0), id(i + 1, 0, 0), id(i + 1, 1, 0), id(i, 1, 0),
                                             id(i, 0, 1), id(i + 1, 0, 1), id(i + 1, 1, 1), id(i, 1, 1)});
            e->Group = i + 1;
            elems.push_back(e);
        }
        mesh->Finish();
        return elems;
    }

    // n unit cubes at x = 0 .. n.
    std::vector<BlockElement*> Unit_Row(int n) {
        std::vector<double> xs;
        for (int i = 0; i <= n; ++i) xs.push_back(i);
        return Hex_Row(xs);
    }

    std::vector<std::string> Message_Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : host.Messages()) texts.push_back(m.text);
        return texts;
    }

    std::optional<testmesh::MeshBuilder> mesh;
};
