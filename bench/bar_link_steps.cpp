// The bar step on grouted bolts embedded in a hexahedral block (segment forces, grout coupling
// with the hosts, node motion) and the link step, for 10^4 to 10^6 segments or links, and the
// push of particles out of the piles they rest on (coupling type 2) for 10^4 to 10^6 spheres,
// on one thread and on eight. Reports the time per segment-cycle or link-cycle (counter
// "s_per_item_cycle") and the thread count. "--cycles=N [items]" runs each step N times outside
// the benchmark loop on one thread, for valgrind --tool=callgrind (instructions per item-cycle).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "box_mesh.h"
#include "kernel/bars/bar_contact.h"
#include "kernel/bars/bars.h"
#include "kernel/bars/links.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"

namespace {

constexpr int kBoxCells = 20;  // the host block: 20 x 20 x 20 unit hexahedra
constexpr int kSegmentsPerBolt = 10;

long g_items = -1;
long g_spheres = -1;

// Bolts of 10 segments along x through the block, spread over the y-z section.
void Prepare_Bolts(long segments) {
    if (g_items == segments && !BarList.empty()) return;
    Bar_Reset_To_Load();
    Link_Clear();
    Balls.clear();
    g_spheres = -1;
    benchmesh::Ensure_Box(ElemType_Hex, long(kBoxCells) * kBoxCells * kBoxCells, Model_Linear);
    // The cell lengths and the grid from the elements with their model, as a mesh import sets
    // them; with the lengths still unset the grid is a single cell holding every element.
    Cal_Min_Max_Block_Length();
    CellGrid_Release();
    ResetElemCellKernel();
    Bar_Couple_Type = 1;
    If_Cal_Bar = 1;
    const long bolts = segments / kSegmentsPerBolt;
    const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(bolts))));
    BarList.reserve(static_cast<std::size_t>(bolts));
    for (long b = 0; b < bolts; ++b) {
        const double y = 0.5 + (kBoxCells - 1.0) * ((b % side) + 0.5) / side;
        const double z = 0.5 + (kBoxCells - 1.0) * ((b / side) + 0.5) / side;
        const double x0 = 0.3 + 0.01 * (b % 7);
        const double p0[3] = {x0, y, z}, p1[3] = {x0 + 10.0, y, z};
        AnchorCreatByTwoCoords("blot", p0, p1, kSegmentsPerBolt);
    }
    const double props[11] = {0.025, 7800, 2e11, 0.3, 1e15, 1e15, 1e6, 30, 1e9, 0.8, 0};
    const int32_t ids[2] = {1, 1 << 30}, segs[2] = {1, kSegmentsPerBolt};
    Anchor_Prop_Set(props, ids, segs);
    const double f[3] = {-1e4, 0, 0};
    const int32_t heads[2] = {1, 1};
    Anchor_apply_force(f, ids, heads);
    g_items = segments;
}

// Links between neighbouring block nodes of the box, in node order.
void Prepare_Links(long links) {
    if (g_items == -links && !Link_Model.Links.empty()) return;
    Bar_Reset_To_Load();
    Link_Clear();
    Balls.clear();
    g_spheres = -1;
    benchmesh::Ensure_Box(ElemType_Hex, long(kBoxCells) * kBoxCells * kBoxCells, Model_Linear);
    const std::size_t nodes = Node_Vector.size();
    Link_Model.Links.reserve(static_cast<std::size_t>(links));
    for (long k = 0; k < links; ++k) {
        LinkElement l;
        l.Node1 = static_cast<uint64_t>(k) % nodes;
        l.Node2 = (l.Node1 + 1 + static_cast<uint64_t>(k / nodes)) % nodes;
        if (l.Node2 == l.Node1) l.Node2 = (l.Node1 + 1) % nodes;
        l.Model = 2;
        l.Group = 1;
        l.Young = 1e9;
        l.Shear = 4e8;
        l.SectionArea = 0.01;
        l.Tension = 1e20;
        l.Length = 1.0;
        double axis[3] = {1, 0, 0};
        Make_Local_Frame(axis, l.LocalDir);
        Link_Model.Links.push_back(l);
    }
    g_items = -links;
}

// Spheres (r 0.04) along piles of 10 segments (10 m along x), a hundred on each, touching it
// from above; the piles 2 m apart in y and z, so the work per sphere does not grow with the
// count.

void Prepare_Spheres_On_Piles(long spheres) {
    if (g_spheres == spheres && !BarList.empty()) return;
    Bar_Reset_To_Load();
    Link_Clear();
    g_items = -1;
    benchmesh::Ensure_Box(ElemType_Hex, long(kBoxCells) * kBoxCells * kBoxCells, Model_Linear);
    Bar_Couple_Type = 2;
    If_Cal_Bar = 1;
    Contact_Search_Method = 1;
    const long piles = (spheres + 99) / 100;
    const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(piles))));
    const double r = 0.04;
    Balls.clear();
    Balls.reserve(static_cast<std::size_t>(spheres));
    BarList.reserve(static_cast<std::size_t>(piles));
    for (long p = 0; p < piles; ++p) {
        const double y = 2.0 * static_cast<double>(p % side), z = 2.0 * static_cast<double>(p / side);
        const double p0[3] = {0.0, y, z}, p1[3] = {10.0, y, z};
        AnchorCreatByTwoCoords("pile", p0, p1, kSegmentsPerBolt);
        for (long k = 0; k < 100 && static_cast<long>(Balls.size()) < spheres; ++k) {
            const double c[3] = {0.05 + 0.1 * k, y, z + r + Contact_Detect_Tol - 1e-4};
            Ball b = Ball_Make(c, r, 2, 1);
            b.Kn = 1e6;
            Balls.push_back(b);
        }
    }
    Bar_CellMapping();
    g_spheres = spheres;
}

void Sphere_Pile_Contact() {
    Bar_Particle_Contact();
}

void Bar_Step() {
    Bar_Cal_Step();
}

void Link_Step() {
    Link_Model.CalStep();
}

template <void (*PrepareItems)(long), void (*Step)(), bool Bars>
void BM_Step(benchmark::State& state) {
    const long items = state.range(0);
    const int threads = static_cast<int>(state.range(1));
    PrepareItems(items);
    omp_set_num_threads(threads);
    Step();
    for (auto _ : state) {
        Step();
        benchmark::ClobberMemory();
    }
    double count = 0;
    if (Bars)
        for (const BarElement& b : BarList) count += b.TotalSeg;
    else if (Step == &Sphere_Pile_Contact)
        count = static_cast<double>(Balls.size());
    else
        count = static_cast<double>(Link_Model.Links.size());
    state.counters["items"] = count;
    state.counters["threads"] = threads;
    state.counters["s_per_item_cycle"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(Bars ? "bolt segments" : Step == &Sphere_Pile_Contact ? "spheres on piles" : "links");
}

void Arguments(benchmark::internal::Benchmark* b) {
    for (long n : {10000L, 100000L, 1000000L})
        for (int threads : {1, 8}) b->Args({n, threads});
}

// Frees the model before main returns. The box mesh is a static of this program made before the
// kernel's record pools, so left to static destruction it would free its records into pools
// that are already gone.
void Release_Model() {
    Bar_Reset_To_Load();
    Link_Clear();
    Balls.clear();
    benchmesh::Mesh().reset();
}

int Fixed_Cycles(int cycles, long items) {
    omp_set_num_threads(1);
    Prepare_Bolts(items);
    for (int k = 0; k < cycles; ++k) Bar_Step();
    Prepare_Links(items);
    for (int k = 0; k < cycles; ++k) Link_Step();
    Prepare_Spheres_On_Piles(items);
    for (int k = 0; k < cycles; ++k) Sphere_Pile_Contact();
    std::printf("%d cycles of each step on %ld items\n", cycles, items);
    Release_Model();
    return 0;
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Step, Prepare_Bolts, Bar_Step, true)
    ->Name("BM_BarStep")
    ->Apply(Arguments)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Step, Prepare_Links, Link_Step, false)
    ->Name("BM_LinkStep")
    ->Apply(Arguments)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->UseRealTime();

BENCHMARK_TEMPLATE(BM_Step, Prepare_Spheres_On_Piles, Sphere_Pile_Contact, false)
    ->Name("BM_SpherePileContact")
    ->Apply(Arguments)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->UseRealTime();

int main(int argc, char** argv) {
    std::printf("bar and link steps: %d processors\n", omp_get_num_procs());
    if (argc >= 2 && std::string_view(argv[1]).starts_with("--cycles="))
        return Fixed_Cycles(std::atoi(argv[1] + 9), argc >= 3 ? std::atol(argv[2]) : 10000L);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Release_Model();
    return 0;
}
