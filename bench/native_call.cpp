// Cost of one native method call from script: a loop of 10^7 calls of a registered method.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "scripthost/engine/engine_api.h"
#include "scripthost/registration.h"

namespace {

JsValueRef Increment(JsValueRef, bool, JsValueRef* args, unsigned short argc, void* state) {
    double v = 0;
    if (argc > 1) JsNumberToDouble(args[1], &v);
    JsValueRef result = nullptr;
    JsDoubleToNumber(v + 1, &result);
    return result;
}

void BM_NativeMethodCalls(benchmark::State& state) {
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
    const long calls = 10000000;
    for (auto _ : state) {
        JsHandleScope scope;
        JsValueRef result = nullptr;
        if (JsRunScript(u"var x = 0; for (var i = 0; i < 10000000; i++) x = bench.inc(x); x", 0, u"",
                        &result) != JsNoError)
            state.SkipWithError("script failed");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * calls);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(calls),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    JsSetCurrentContext(nullptr);
    JsDisposeRuntime(runtime);
}
BENCHMARK(BM_NativeMethodCalls)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
