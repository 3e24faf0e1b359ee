// A kernel bound to a model document: the document's model, host records and run-control word,
// its output window captured, its message boxes and script errors recorded, result files in a
// fresh folder. The kernel returns to its load state before and after each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/mesh_builder.h"
#include "kernel/solver/solve_drivers.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/output_window.h"
#include "runtime/document/result_server.h"

// SetUp leaves a current document whose model the kernel is attached to, and a test then calls
// Quads or Hexes to fill the kernel's mesh. Neither builder uploads that mesh; the test calls
// Set_Mesh_To_Host when the document should hold it. Text, message boxes and script errors collect
// in output, boxes and errors for later comparison. A derived fixture that overrides SetUp or
// TearDown must call these versions too.
class BoundDocument : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        ResetSettingsToLoad();
        // Tests swap hooks in this process-wide registry, so TearDown needs a copy taken before
        // they do.
        savedModules = kelmor::Kernel_Modules();
        // The process id and test name keep parallel runs apart. A parameterised test's name
        // contains a slash, which makes this a nested path and needs create_directories.
        folder = std::filesystem::temp_directory_path() /
                 ("hostlink_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Work_Path = folder.string();
        SetOutputTextSink([this](const std::string& text) { output += text; });
        doc = std::make_unique<CKorvanDoc>();
        doc->SetPathName((folder / "model.qvx").string());
        // Answering ID_OK at once lets the kernel carry on without a user.
        doc->m_fnMessageBox = [this](const std::string& text, const std::string&, int) {
            boxes.push_back(text);
            return tovrix::ID_OK;
        };
        doc->m_fnRaiseScriptError = [this](const std::string& text) { errors.push_back(text); };
        doc->MakeCurrent();
        InitKelmor(nullptr, nullptr, &doc->m_dem, &doc->m_oCommon, &doc->m_oIndividual);
        ResetSettingsToLoad();
        // Repeated after InitKelmor and the second settings reset, so a test starts with this
        // folder whatever those two wrote.
        Work_Path = folder.string();
        // Drops text printed during binding; boxes and errors are kept.
        output.clear();
    }
    void TearDown() override {
        kelmor::Kernel_Modules() = savedModules;
        mesh.reset();
        Kelmor_ResetToLoadState();
        ResetSettingsToLoad();
        // The document outlives the kernel reset because InitKelmor was given the addresses of its
        // members.
        doc.reset();
        // The sink captures this fixture, so it must be detached before the fixture is destroyed.
        SetOutputTextSink(nullptr);
        std::filesystem::remove_all(folder);
    }

    UniRst::CVarSet* WorkSet() { return doc->m_pResultSvr->GetWorkSet(); }
    std::vector<std::string> VarNames() {
        std::vector<std::string> names;
        for (std::uint64_t i = 0; i < WorkSet()->GetSize(); ++i)
            names.push_back(WorkSet()->GetVar(i)->GetName());
        return names;
    }

    // nx x ny unit quadrilaterals (2-D) of the given groups (row-major; empty: group 0).
    void Quads(int nx, int ny, const std::vector<int>& groups = {}) {
        mesh = std::make_unique<testmesh::MeshBuilder>();
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) mesh->Node(i, j, 0);
        // Node numbers start at 1 and run along x first: with nx = 3, id(0, 1) is 5 and the first
        // element is 1, 2, 6, 5.
        auto id = [nx](int i, int j) { return 1 + i + (nx + 1) * j; };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                mesh->Element(4, {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
        mesh->Finish();
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
        std::size_t k = 0;
        for (BlockElement* e = Elem_List.first; e; e = e->Next, ++k) {
            // Elements past the end of a short list get group 0: {1, 2} on four elements gives 1,
            // 2, 0, 0.
            e->Group = k < groups.size() ? groups[k] : 0;
            e->Cohesion = e->Tension = 1e6;
            e->FrictionAngle = 30.0;
            e->DilationAngle = 0.0;
        }
    }

    // nx x ny unit hexahedra in one layer, elastic and strong.
    void Hexes(int nx, int ny) {
        mesh = std::make_unique<testmesh::MeshBuilder>();
        for (int k = 0; k <= 1; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) mesh->Node(i, j, k);
        // The upper layer follows the whole lower one: for 2 x 2, id(0, 0, 1) is 1 + 3 * 3 = 10.
        auto id = [nx, ny](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                mesh->Element(8, {id(i, j, 0), id(i + 1, j, 0), id(i + 1, j + 1, 0), id(i, j + 1, 0),
                                  id(i, j, 1), id(i + 1, j, 1), id(i + 1, j + 1, 1), id(i, j + 1, 1)});
        mesh->Finish();
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
        // Unlike Quads, this loop assigns no Group; a test that depends on one sets it itself.
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            e->Cohesion = e->Tension = 1e6;
            e->FrictionAngle = 30.0;
            e->DilationAngle = 0.0;
        }
    }

    std::unique_ptr<testmesh::MeshBuilder> mesh;
    std::unique_ptr<CKorvanDoc> doc;
    std::filesystem::path folder;
    kelmor::ModuleRegistry savedModules;
    std::string output;
    std::vector<std::string> boxes;
    std::vector<std::string> errors;
};
