// The answer to a refused setting keyword: the nearest-name search over the settings table for
// a keyword of 1 KB, 1 MB and 16 MB, in ms per refusal (it stays flat past the compared length).
#include <benchmark/benchmark.h>

#include <string>

#include "kernel/core/accepted_names.h"
#include "kernel/core/settings_table.h"

namespace {

void BM_RefusedKeyword(benchmark::State& state) {
    const std::string keyword(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) benchmark::DoNotOptimize(Accepted_Setting_Keywords(keyword));
    state.SetLabel(std::to_string(state.range(0)) + " bytes");
}

}  // namespace

BENCHMARK(BM_RefusedKeyword)->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
