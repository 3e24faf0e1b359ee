// Element force pass by constitutive model on a box of 10^5 tetrahedra in sub-cell mode on one
// thread: the stress updates of the explosive, equation-of-state, damage, creep, anisotropic and
// statistical rock-mass models next to Mohr-Coulomb. Reports the time per element-cycle
// (counter "s_per_elem_cycle") of the whole pass, whose other work is the same for every model.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cstdio>

#include "box_mesh.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/law_table.h"
#include "kernel/blocks/statistical_rock_mass.h"
#include "kernel/setup/material_tables.h"

namespace {

// Entry 1 of every table the models read, bound to every element.
void Define_Materials() {
    Reset_Material_Tables_To_Load();
    const double origin[3] = {0, 0, 0};
    Set_JWL_Blast_Source(1, 1630, 7e9, 3.712e11, 3.231e9, 4.15, 0.95, 0.30, 2.1e10, 6930, origin, 1, 0.0,
                         1e30);
    Set_LangDao_Blast_Source(1, 1000, 4000, 4e6, 3.0, 1.4, 1e10, origin, 1, 0.0, 1e30);
    Set_Air_State_Prop(1, 1.29, 1e5, 1.4);
    Set_Johnson_Cook_Prop(1, 90e6, 292e6, 0.31, 0.025, 1.09, 298, 1356, 383, 0.9, 1);
    Set_Mie_Grueisen_Prop(1, 8930, 3940, 1.49, 2.02, 0.47);
    // The count passed with this array and the two below is the array's length (18, 17, 11), so
    // adding or dropping a value means changing both.
    const double hjc[18] = {48e6, 0.79, 1.6,   0.61, 0.007,  7.0,   14.86e9, 0.04, 1.0,
                            0.01, 16e6, 0.001, 85e9, -171e9, 208e9, 0.8e9,   0.1,  4e6};
    Set_HJC_Prop(1, hjc, 18);
    const double jh2[17] = {300e9, 0.22, -160e9, 2774e9, 2e9, 1.46e9, 0.93, 0.6, 0.31,
                            0.6,   0.0,  0.2e9,  0.005,  1.0, 1.0,    0.2,  1.0};
    Set_JH2_Prop(1, jh2, 17);
    Set_TCK_KUS_Prop(1, 1e6, 1.0, 1e20, 6.0, 1.0);
    const double mr[11] = {1e-3, 5e-4, 0, 0, 0, 0, 0, 0, 0, 1e-2, 0.1};
    Set_MR_Prop(1, mr, 11);
    Set_Creep_Prop(1, 1e15, 4e9, 1e16, 4e9);
    Set_Block_TransIso_Prop(1, 1e10, 0.25, 5e9, 0.2, 0.2, 0.3, 0.9);
    // Each element gets the table numbers of every model at once, so a benchmark case switches law
    // by changing Model alone.
    for (BlockElement* e : Elem_Vector) {
        e->JWLMatNo = e->LandauMatNo = e->AirMatNo = e->JCMatNo = e->MGMatNo = 1;
        e->HJCMatNo = e->JH2MatNo = e->TCKUSMatNo = e->MRMatNo = e->CreepMatNo = e->TransIsoMatNo = 1;
    }
    // Twelve values for a count of 2: six per joint set, the second starting at 120.
    const double joints[12] = {30, 60, 0.5, 1.0, 1e5, 30, 120, 45, 0.2, 2.0, 0.0, 25};
    SetStaRockJointProperty_Vey(joints, 2, -1000000, 1000000);
}

// The library may call this several times per model while it looks for an iteration count, so the
// setup must be repeatable and leave the same starting state each time.
void BM_StressUpdate(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    ResetSettingsToLoad();
    Solid_Cal_Mode = 1;
    Creep_Cal = 1;
    Time_Now = 1.0;  // every detonation front has arrived
    // Built with Model_MC whatever the case; the loop below sets the model under test. The
    // elements must exist before Define_Materials, which writes table numbers into them.
    benchmesh::Ensure_Box(ElemType_Tet, 100000, Model_MC);
    static bool defined = false;
    if (!defined) Define_Materials();
    defined = true;
    // Clears what the previous model left in the shared mesh, so results don't depend on the order
    // of cases. Model is set before the sub-cell state is queried and cleared.
    for (BlockElement* e : Elem_Vector) {
        e->Model = model;
        for (double& s : e->Stress) s = 0.0;
        for (int32_t c = 0; c < e->TotalSubCell; ++c) {
            for (double& s : e->SubCells[c].Stress) s = 0.0;
            for (double& s : e->SubCells[c].Strain) s = 0.0;
            if (Has_SubCell_States(e)) std::fill_n(Ensure_SubCell_Model_State(e, c), 6, 0.0);
        }
    }
    omp_set_num_threads(1);
    // One untimed pass, so that first-use work stays out of the measurement.
    Cal_Block_Force();
    for (auto _ : state) {
        Cal_Block_Force();
        benchmark::ClobberMemory();
    }
    const double count = static_cast<double>(Elem_Vector.size());
    state.counters["elements"] = count;
    state.counters["threads"] = 1;
    // The rate multiplies the count by the iterations and divides by the time; inverting gives
    // seconds per element. For example, 100000 elements and 50 passes in 1 s give 1 / 5e6 = 2e-7
    // s.
    state.counters["s_per_elem_cycle"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The case name holds only the model number, so the label adds the law's name.
    state.SetLabel(Constitutive_Law(model).Name);
}

}  // namespace

BENCHMARK(BM_StressUpdate)
    ->ArgName("model")
    ->Arg(Model_MC)
    ->Arg(Model_Landau)
    ->Arg(Model_JWL)
    ->Arg(Model_Air)
    ->Arg(Model_FEP)
    ->Arg(Model_HJC)
    ->Arg(Model_JH2)
    ->Arg(Model_TCK)
    ->Arg(Model_KUS)
    ->Arg(Model_Young)
    ->Arg(Model_MR)
    ->Arg(Model_Burger)
    ->Arg(Model_TransIso)
    ->Arg(Model_SJRock)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->UseRealTime();

int main(int argc, char** argv) {
    std::printf("stress updates: 1 thread of %d processors\n", omp_get_num_procs());
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; anything left ends the run before a mesh is
    // built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Releases the mesh before static destruction begins.
    benchmesh::Mesh().reset();
    return 0;
}
