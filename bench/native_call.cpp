// Cost of one native method call from script: a loop of calls of a registered host method, and
// the same loop on a plain engine native doing the same work, timed side by side; the ratio of
// the two is printed at the end. TOVRIX_BENCH_CALLS sets the calls per loop (10^7 by default),
// TOVRIX_BENCH_ITERATIONS the loops per case (3 by default).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scripthost/engine/engine_api.h"
#include "scripthost/engine/plain_native.h"
#include "scripthost/registration.h"

namespace {

long FromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 ? value : fallback;
}

const long kCalls = FromEnvironment("TOVRIX_BENCH_CALLS", 10000000);
double gNsPerCall[2] = {0, 0};

JsValueRef Increment(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*) {
    double v = 0;
    if (argc > 1) JsNumberToDouble(args[1], &v);
    JsValueRef result = nullptr;
    JsDoubleToNumber(v + 1, &result);
    return result;
}

// Case 0 calls the host callback, case 1 the plain engine native.
void BM_NativeCalls(benchmark::State& state, int which) {
    JsRuntimeHandle runtime = nullptr;
    JsContextRef context = nullptr;
    JsValueRef global = nullptr, object = nullptr;
    JsPropertyIdRef id = nullptr;
    JsCreateRuntime(JsRuntimeAttributeNone, JsRuntimeVersion11, nullptr, &runtime);
    JsCreateContext(runtime, nullptr, &context);
    JsSetCurrentContext(context);
    JsGetGlobalObject(&global);
    JsCreateObject(&object);
    JsGetPropertyIdFromName(u"bench", &id);
    JsSetProperty(global, id, object, true);
    DefineHostCallback(object, u"inc", Increment, nullptr);
    JsDefinePlainIncrement(object, u"plain");
    const std::string count = std::to_string(kCalls);
    const std::u16string script = u"var x = 0; for (var i = 0; i < " +
                                  std::u16string(count.begin(), count.end()) + u"; i++) x = bench." +
                                  (which == 0 ? u"inc" : u"plain") + u"(x); x";
    for (auto _ : state) {
        JsHandleScope scope;
        JsValueRef result = nullptr;
        double x = 0;
        if (JsRunScript(script.c_str(), 0, u"", &result) != JsNoError ||
            JsNumberToDouble(result, &x) != JsNoError || x != static_cast<double>(kCalls))
            state.SkipWithError("script failed");
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(kCalls),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    JsSetCurrentContext(nullptr);
    JsDisposeRuntime(runtime);
}

// Keeps the median time per call of each case for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const int which = run.run_name.function_name.find("Plain") != std::string::npos ? 1 : 0;
            const auto it = run.counters.find("ns_per_call");
            if (it != run.counters.end() && !run.error_occurred) gNsPerCall[which] = it->second.value * 1e9;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    const long iterations = FromEnvironment("TOVRIX_BENCH_ITERATIONS", 3);
    benchmark::RegisterBenchmark("BM_NativeMethodCalls", BM_NativeCalls, 0)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_PlainEngineNativeCalls", BM_NativeCalls, 1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (gNsPerCall[0] > 0 && gNsPerCall[1] > 0)
        std::printf("host callback %.1f ns, plain native %.1f ns per call: ratio %.2f\n", gNsPerCall[0],
                    gNsPerCall[1], gNsPerCall[0] / gNsPerCall[1]);
    return 0;
}
