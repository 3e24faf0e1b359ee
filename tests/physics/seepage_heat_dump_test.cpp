// A consolidating, heated layer: a state dump restored and cycled on equals the run straight on,
// bit for bit on one thread, with pore seepage (Biot pass) and heat conduction both on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "block_mesh.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/modules.h"
#include "kernel/core/state_dump.h"
#include "kernel/seepage/heat_conduction.h"
#include "kernel/seepage/pore_seepage.h"
#include "kernel/solver/solve_drivers.h"
#include "kernel/solver/state_files.h"
#include "kernel/state_file_check.h"

namespace {

// Twelve doubles per node, compared exactly: 0 to 2 displacement, 3 to 5 velocity, 6 pore
// pressure, 7 and 8 from PoreData, 9 to 11 from HeatData.
struct NodeState {
    double values[12];
};

std::vector<NodeState> Nodes() {
    std::vector<NodeState> out;
    for (const BlockNode* n : Node_Vector) {
        NodeState s{};
        for (int c = 0; c < 3; ++c) {
            s.values[c] = n->Displace()[c];
            s.values[3 + c] = n->Velocity()[c];
        }
        s.values[6] = n->PoreP();
        // A node without the module's record gets -1.0, so the same twelve slots can be compared
        // when only one module is on.
        s.values[7] = n->PoreData ? n->PoreData->Sat : -1.0;
        s.values[8] = n->PoreData ? n->PoreData->FZVel : -1.0;
        s.values[9] = n->HeatData ? n->HeatData->Temp : -1.0;
        s.values[10] = n->HeatData ? n->HeatData->HZVel : -1.0;
        s.values[11] = n->HeatData ? n->HeatData->ThermStrain : -1.0;
        out.push_back(s);
    }
    return out;
}

// Six components per element in list order; two results compare meaningfully only while that order
// is unchanged.
std::vector<double> Stresses() {
    std::vector<double> out;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int c = 0; c < 6; ++c) out.push_back(e->Stress[c]);
    return out;
}

// ASSERT_EQ needs a void function; a failing cycle ends this loop, not the calling test.
void Cycles(int n) {
    for (int k = 0; k < n; ++k) ASSERT_EQ(Dyna_Solver(), 0);
}

struct Modules {
    bool pore, heat;
};

class SeepageHeatStateDump : public ::testing::TestWithParam<Modules> {};

// Cycles to 205, saves, runs 300 more for the reference, then restores and repeats those 300. The
// same file is afterwards altered twice to test how its trailer is read.
TEST_P(SeepageHeatStateDump, RestoreThenCyclesEqualsCyclesStraightOn) {
    const Modules on = GetParam();
    Kelmor_ResetToLoadState();
    // Floating-point sums depend on the order of addition, so exact equality is asked for on one
    // thread only.
    omp_set_num_threads(1);
    ASSERT_EQ(SetGlobalValue("Gravity 0 0 0"), 0);
    if (on.pore)
        for (const char* setting : {"Config_PoreSeepage 1", "PoreSeepage_Cal 1", "If_Biot_Cal 1"})
            ASSERT_EQ(SetGlobalValue(setting), 0) << setting;
    if (on.heat)
        for (const char* setting : {"Config_Heat 1", "Heat_Cal 1"})
            ASSERT_EQ(SetGlobalValue(setting), 0) << setting;
    If_Virtural_Mass = 0;
    const double h = 0.1, K = 1e-9;
    auto mesh = physmesh::Box(1, 1, 10, h);
    testmesh::MeshBuilder::Elastic(1e7, 0.25, 2e6);
    const double k3[3] = {K, K, K};
    // The layer is 10 cells of 0.1 high: "all" spans it in every direction, while "top" and "base"
    // are slabs 2e-6 thick that pick out the nodes at z = 1 and z = 0.
    const double all[2] = {-1, 2}, top[2] = {1.0 - 1e-6, 1.0 + 1e-6}, base[2] = {-1e-6, 1e-6}, grad[3] = {};
    if (on.pore) {
        Fluid_prop(1000.0, 2e9, 1.0, 0.5, k3, 1.0, -1, 2, -1, 2, -1, 2);
        Fluid_Apply("pp", 0.0, all, all, top, grad, false);
    }
    if (on.heat) {
        Temperature_prop(2000.0, 0.0, 2.0, 1000.0, 3e-5, all, all, all);
        Temperature_Apply("temp", 50.0, all, all, base, grad, false);
    }
    // Sides held laterally and base held vertically leave vertical strain only. Each top corner
    // node takes 1e5 * 0.01 / 4 = 250 downwards, 1000 over the four.
    for (BlockNode* n : Node_Vector) {
        n->IfFixVel()[0] = n->IfFixVel()[1] = 1;
        if (n->Coord0[2] < 1e-9) n->IfFixVel()[2] = 1;
        if (n->Coord0[2] > 1.0 - 1e-9) n->AppliedForce()[2] = -1e5 * h * h / 4.0;
    }
    // A quarter of the explicit diffusion limit h^2 / (2 D) with D = K * 4e9 = 4: 0.25 * 0.01 / 8
    // = 3.125e-4. The heat-only case uses it too.
    Time_Step = 0.25 * h * h / (2.0 * K * 4e9);

    Cycles(205);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("seepage_heat_dump_" + std::to_string(::getpid()) + ".sav"))
                                 .string();
    ASSERT_EQ(save(path.c_str()), 0);
    Cycles(300);
    // Copies, taken before the restore overwrites the live nodes and elements.
    const std::vector<NodeState> straight = Nodes();
    const std::vector<double> straightStress = Stresses();
    const int32_t iter = Iter_Now;
    // The run moved pressure, temperature and the skeleton.
    double pressure = 0.0, temperature = 0.0;
    // Both maxima start at 0, so the -1.0 of a module that is off never shows.
    for (const NodeState& n : straight)
        pressure = std::max(pressure, n.values[6]), temperature = std::max(temperature, n.values[9]);
    if (on.pore) ASSERT_GT(pressure, 0.0);
    if (on.heat) ASSERT_GT(temperature, 0.0);

    ASSERT_EQ(restore(path.c_str()), 0);
    EXPECT_EQ(Iter_Now, 205);
    Cycles(300);
    EXPECT_EQ(Iter_Now, iter);
    const std::vector<NodeState> again = Nodes();
    ASSERT_EQ(again.size(), straight.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        for (int c = 0; c < 12; ++c)
            ASSERT_EQ(again[i].values[c], straight[i].values[c]) << "node " << i << " value " << c;
    EXPECT_EQ(Stresses(), straightStress);
    // Without its trailer (a file of the fixed layout) the file still restores; a trailer that
    // does not fit the model is refused.
    const uint64_t trailer = kelmor::Kernel_Modules().WorkingValues(kelmor::WorkingSlot::Nodes).bytes();
    // Per node 16 bytes with pore seepage, 24 with heat, 40 with both.
    EXPECT_EQ(trailer, Node_Vector.size() * 8 * ((on.pore ? 2 : 0) + (on.heat ? 3 : 0)));
    ASSERT_TRUE(state_file_check::Strip_Check(path));
    const auto size = std::filesystem::file_size(path);
    // Besides the values, 16 bytes go: the 8-byte count and the 8-byte tag that close the trailer.
    std::filesystem::resize_file(path, size - trailer - 16);
    EXPECT_EQ(restore(path.c_str()), 0);
    EXPECT_EQ(Iter_Now, 205);
    {
        // Appends a trailer with a valid tag and a count matching its 24 bytes, but too few bytes
        // for this model's nodes.
        std::FILE* f = std::fopen(path.c_str(), "ab");
        const std::vector<unsigned char> junk(24, 0);
        const uint64_t count = 24;
        std::fwrite(junk.data(), 1, junk.size(), f);
        std::fwrite(&count, 8, 1, f);
        std::fwrite(kelmor::Working_Values_Tag, 1, 8, f);
        std::fclose(f);
    }
    // Moves the counter from 205 to 208, so the check below shows that the refused restore left it
    // alone.
    Cycles(3);
    EXPECT_EQ(restore(path.c_str()), -1);
    EXPECT_EQ(Iter_Now, 208);
    std::filesystem::remove(path);
    mesh.reset();
    Kelmor_ResetToLoadState();
    // The thread count outlasts the test, so it is raised from 1 again for whatever runs next in
    // the process.
    omp_set_num_threads(2);
}

INSTANTIATE_TEST_SUITE_P(Modules, SeepageHeatStateDump,
                         ::testing::Values(Modules{true, false}, Modules{false, true}, Modules{true, true}),
                         [](const ::testing::TestParamInfo<Modules>& info) {
                             // Gives the suffixes Pore, Heat and PoreHeat; gtest requires them to
                             // be unique and non-empty.
                             return std::string(info.param.pore ? "Pore" : "") +
                                    (info.param.heat ? "Heat" : "");
                         });

}  // namespace
