// A bound kernel with its settings at the load values and the work folder in a fresh scratch
// folder (with its Result folder), plus small mesh and file helpers for the output tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

class OutputKernel : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        // What Bind prints is caught and dropped, so it stays out of the test's own output.
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        // The settings are globals shared by all tests of the process, so they are reset here and
        // once more in TearDown; a test may change them freely.
        ResetSettingsToLoad();
        // The process id keeps test programs running side by side apart, the test name the tests
        // within one program.
        folder = std::filesystem::temp_directory_path() /
                 ("output_test_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier process with the same id would otherwise pass for output of
        // this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Result");
        Work_Path = folder.string();
        host.ClearRecords();
    }
    void TearDown() override {
        // The kernel goes down while Work_Path still names an existing folder; the folder is
        // removed last.
        FreshKernel::TearDown();
        ResetSettingsToLoad();
        Work_Path = ".";
        std::filesystem::remove_all(folder);
    }

    static std::string Read(const std::filesystem::path& path) {
        // Binary mode keeps the bytes of a result stream as they are. A file that cannot be opened
        // gives an empty string, not an error.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A newline at the end of the text adds no empty last entry, so the size is the number of
    // rows.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream s(text);
        for (std::string line; std::getline(s, line);) lines.push_back(line);
        return lines;
    }
    // Joins the printed output and the message boxes; the bars keep a search from matching across
    // two neighbouring texts.
    std::string Messages() const {
        std::string all = host.Output() + "|";
        for (const auto& m : host.Messages()) all += m.text + "|";
        return all;
    }

    // A tetrahedron on nodes 1-4 and a hexahedron on nodes 5-12 (unit cube at x = 2).
    void Tet_And_Hex() {
        for (const auto& p : std::vector<std::vector<double>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}})
            mesh.Node(p[0], p[1], p[2]);
        const double x[8][3] = {{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0},
                                {2, 0, 1}, {3, 0, 1}, {3, 1, 1}, {2, 1, 1}};
        for (const auto& p : x) mesh.Node(p[0], p[1], p[2]);
        mesh.Element(ElemType_Tet, {1, 2, 3, 4});
        mesh.Element(ElemType_Hex, {5, 6, 7, 8, 9, 10, 11, 12});
        mesh.Finish();
        Elastic_Material();
    }
    // A unit hexahedron with an elastic material and strengths.
    void One_Hex() {
        const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (const auto& p : x) mesh.Node(p[0], p[1], p[2]);
        mesh.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
        mesh.Finish();
        Elastic_Material();
    }
    static void Elastic_Material() {
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            // Current and assigned strengths start out equal, so the elements begin without
            // damage.
            e->Cohesion = e->MatCold().Cohesion0 = e->Tension = e->MatCold().Tension0 = 1e6;
            e->FrictionAngle = 30.0;
            e->DilationAngle = 0.0;
        }
    }
    // Distinct node values: displacement, stress and strain from the node id.
    static void Mark_Nodes() {
        // Node 2, for example, gets the displacement 2.0, 2.1, 2.2 and stresses from -2000 to
        // -2005, so a mixed-up node or component shows in a file.
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            for (int i = 0; i < 6; ++i) {
                // The displacement has three components, while stress and strain have six.
                if (i < 3) n->Displace()[i] = n->Id + 0.1 * i;
                Node_Averages_For_Store(n).Stress[i] = -1000.0 * n->Id - i;
                Node_Averages_For_Store(n).Strain[i] = 1e-4 * n->Id + 1e-6 * i;
            }
    }

    testmesh::MeshBuilder mesh;
    std::filesystem::path folder;
};
