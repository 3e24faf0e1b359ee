// The display builders on hexahedral blocks of 10^4 to 10^6 elements in two groups: the model
// build (GenPrim with recount) and the rebuild of one result step (GenPrimRst, nodal field, the
// buffers of their present size). Reports the time per element (counter "s_per_elem") and the
// thread count; the builders run on the calling thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "runtime/display/display_fixture.h"
#include "runtime/document/result_server.h"

namespace {

using NodeField = UniRst::TVar<1, 8, float, 341, 1>;

// The one model the cases share. `elements` holds the count that was asked for and is the key for
// reuse; `dd` is empty until the first build.
struct Scene {
    long elements = 0;
    std::unique_ptr<displaytest::DisplayDoc> dd;
};

// Returns the static scene, rebuilt when another size is asked for. The library may call a
// benchmark function several times while it settles the iteration count, so reuse keeps the set-up
// from being repeated.
Scene& TheScene(long elements, bool withResult) {
    static Scene scene;
    if (scene.elements == elements && scene.dd) return scene;
    // Frees the old document first; assigning straight away would construct the new one while the
    // old still holds its memory.
    scene.dd.reset();
    scene.dd = std::make_unique<displaytest::DisplayDoc>();
    // Rounding keeps a cube root that falls just under a whole number from losing a layer: 103823
    // gives n = 47. With n / 2 = 23, layers 0 to 22 go to group 0 and the other 24 to group 1.
    const int n = static_cast<int>(std::lround(std::cbrt(static_cast<double>(elements))));
    displaytest::AddHexBlock(scene.dd->model(), n, n, n, [n](int i, int, int) { return i < n / 2 ? 0 : 1; });
    scene.dd->display.OnModelChanged();
    scene.elements = elements;
    if (withResult) {
        const std::string base = (std::filesystem::temp_directory_path() / "tovrix_bench_display").string();
        // Clears leftovers of an earlier run before the document takes this path; remove just
        // returns false when there is no such file.
        std::filesystem::remove(base + ".uvr");
        std::filesystem::remove(base + ".uvi");
        scene.dd->doc.SetPathName(base + ".qvx");
        NodeField::SetNames("Field", {"u"});
        UniRst::CVarSet& work = *scene.dd->doc.m_pResultSvr->GetWorkSet();
        work.AllocElemVar(NodeField(), UniRst::CVarSet::VarOrdinary);
        DemV::ZOzi& model = scene.dd->model();
        for (std::uint64_t e = 0; e < model.m_aElems.size(); ++e) {
            // The cast relies on variable 0 being the NodeField allocated above. Each of the eight
            // values is the x coordinate of that node.
            auto* rec = static_cast<NodeField*>(work.GetRecord(0, e));
            for (int k = 0; k < 8; ++k)
                rec->Value(0, k) = static_cast<float>(model.m_aNodes[model.m_aElems[e]->GetNode(k)].x);
        }
        work.CommitBuffer(0, 1, 0.0);
        CDispDocState& s = scene.dd->doc.DispState();
        s.m_iShowMode = 1;
        s.m_iShownVar = 0;
        // Asked for after the commit, so that the newly written step can be the one shown.
        s.m_nShownStep = scene.dd->doc.m_pResultSvr->GetNewestStep();
        // Sizes the buffers once, untimed, for the timed calls that pass false.
        scene.dd->display.GenPrimRst(true);
    }
    return scene;
}

void Report(benchmark::State& state, const Scene& scene) {
    const double count = static_cast<double>(scene.dd->model().m_aElems.size());
    state.counters["elements"] = count;
    state.counters["threads"] = 1;
    // Elapsed time / (count x iterations): 10 iterations over 10^6 elements in 2 s give 200 ns.
    state.counters["s_per_elem"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GenPrim(benchmark::State& state) {
    Scene& scene = TheScene(state.range(0), false);
    for (auto _ : state) {
        scene.dd->display.GenPrim(true);
        benchmark::ClobberMemory();
    }
    Report(state, scene);
}

void BM_GenPrimRst(benchmark::State& state) {
    Scene& scene = TheScene(state.range(0), true);
    for (auto _ : state) {
        scene.dd->display.GenPrimRst(false);
        benchmark::ClobberMemory();
    }
    Report(state, scene);
}

}  // namespace

// The sizes are exact cubes, 22^3, 47^3 and 100^3, so the block has just the number of elements
// asked for.
BENCHMARK(BM_GenPrim)->Arg(10648)->Arg(103823)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenPrimRst)->Arg(10648)->Arg(103823)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    std::printf("display builders: one thread\n");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
