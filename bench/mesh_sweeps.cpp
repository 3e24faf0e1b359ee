// Sweeps and copies of the selected mesh on bases of 10^3 to 10^5 quadrilaterals (a square grid
// in z = 0, all selected): RotaExtrude by 90 degrees in 4 steps about the y axis, and CopyMesh of
// 3 copies side by side with IfMerge on (each copy shares a row of nodes with the one before).
// The operations run on one thread; counters give ns per base element. The store is restored
// outside the timing before every call.
//
// TOVRIX_BENCH_ITERATIONS=N runs every case exactly N calls (for instruction counting under
// callgrind, e.g. --toggle-collect='GeoMesh::CMeshing::RotaExtrudeMesh*'); the usual
// --benchmark_filter selects cases.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "meshing/mesh/mesh_store.h"
#include "runtime/document/korvan_doc.h"

namespace {

using GeoMesh::CMeshing;
using GeoMesh::MeshStore;

struct Base {
    std::vector<GeoMesh::MeshNode> nodes;
    std::vector<GeoMesh::MeshElem> elems;
};

// A k x k grid of unit quadrilaterals from (1, 0, 0), about n of them, every element selected.
Base Prepare(CMeshing& m, CKorvanDoc& doc, long n, bool merge) {
    m = CMeshing();
    m.IfMeshShowAuto = false;
    m.IfMerge = merge;
    const int k = static_cast<int>(std::lround(std::sqrt(static_cast<double>(n))));
    const double origin[2] = {1, 0};
    m.GenBrick2D("base", k, k, k, k, origin);
    m.m_pDoc = &doc;
    CSelections sel(CSelections::SEL_ELEMS);
    for (std::size_t e = 0; e < m.m_vElems.size(); ++e)
        sel.push_back(CNodePos(static_cast<std::uint32_t>(e), -1));
    doc.m_aSelections.Add(sel);
    doc.m_iCurSel = static_cast<int>(doc.m_aSelections.size() - 1);
    return {m.m_vNodes, m.m_vElems};
}

void Restore(CMeshing& m, const Base& base) {
    m.m_vNodes = base.nodes;
    m.m_vElems = base.elems;
}

void RotaExtrude(benchmark::State& state) {
    CKorvanDoc doc;
    CMeshing& m = MeshStore();
    const Base base = Prepare(m, doc, state.range(0), false);
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 1, 0};
    for (auto _ : state) {
        state.PauseTiming();
        Restore(m, base);
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.RotaExtrudeMesh(p1, p2, 90, 4, false));
    }
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(base.elems.size()) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["elements"] = static_cast<double>(base.elems.size());
    m = CMeshing();
}

void CopySideBySide(benchmark::State& state) {
    CKorvanDoc doc;
    CMeshing& m = MeshStore();
    const Base base = Prepare(m, doc, state.range(0), true);
    const double width = std::sqrt(static_cast<double>(base.elems.size()));
    for (auto _ : state) {
        state.PauseTiming();
        Restore(m, base);
        m.FormNodeArrayForSearch();
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.CopyMesh(width, 0, 0, 3));
    }
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(base.elems.size()) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    m = CMeshing();
}

void Register() {
    const char* fixedText = std::getenv("TOVRIX_BENCH_ITERATIONS");
    const long fixed = fixedText ? std::atol(fixedText) : 0;
    for (long n : {1000L, 10000L, 100000L})
        for (auto* b : {benchmark::RegisterBenchmark("RotaExtrude", RotaExtrude)->Arg(n),
                        benchmark::RegisterBenchmark("CopySideBySide", CopySideBySide)->Arg(n)}) {
            b->Unit(benchmark::kMillisecond);
            if (fixed > 0) b->Iterations(fixed);
        }
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("mesh sweeps: one thread\n");
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
