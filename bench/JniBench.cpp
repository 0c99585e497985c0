// The Java bridge's call beside raw JNI in the same run: a static ()I and a static (II)I call.
// The run ends with the ratios (goal: at most 1.3 of raw JNI).
#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/jni/JniBridge.h"

namespace {

const char* const kClass = "org/runedash/bench/BenchCalls";

// The process's VM, booted once without -Xcheck:jni, which would time its own checks.
bool vm() {
    static const bool ok =
        engine::JniBridge::bootDesktopVm({std::string("-Djava.class.path=") + BENCH_JAVA_JAR});
    return ok;
}

double g_nanos[4];  // a call of: raw ()I, bridge ()I, raw (II)I, bridge (II)I

void finish(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

struct Methods {
    engine::JniMethod zero, add;
    bool ok = false;
};

const Methods& methods() {
    static Methods m = [] {
        Methods out;
        out.ok = vm() && engine::JniBridge::findStatic(out.zero, kClass, "zero", "()I") &&
                 engine::JniBridge::findStatic(out.add, kClass, "add", "(II)I");
        return out;
    }();
    return m;
}

void BM_RawStaticIntCall(benchmark::State& state) {
    const Methods& m = methods();
    if (!m.ok) return state.SkipWithError("no VM");
    JNIEnv* env = engine::JniBridge::env();
    for (auto _ : state)
        benchmark::DoNotOptimize(env->CallStaticIntMethod(m.zero.classRef, m.zero.id));
    finish(state);
}
BENCHMARK(BM_RawStaticIntCall);

void BM_BridgeStaticIntCall(benchmark::State& state) {
    const Methods& m = methods();
    if (!m.ok) return state.SkipWithError("no VM");
    for (auto _ : state) benchmark::DoNotOptimize(engine::JniBridge::callInt(m.zero, nullptr));
    finish(state);
}
BENCHMARK(BM_BridgeStaticIntCall);

void BM_RawStaticTwoIntCall(benchmark::State& state) {
    const Methods& m = methods();
    if (!m.ok) return state.SkipWithError("no VM");
    JNIEnv* env = engine::JniBridge::env();
    jint a = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(env->CallStaticIntMethod(m.add.classRef, m.add.id, a, 2));
        ++a;
    }
    finish(state);
}
BENCHMARK(BM_RawStaticTwoIntCall);

void BM_BridgeStaticTwoIntCall(benchmark::State& state) {
    const Methods& m = methods();
    if (!m.ok) return state.SkipWithError("no VM");
    int a = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::JniBridge::callInt(m.add, nullptr, {a, 2}));
        ++a;
    }
    finish(state);
}
BENCHMARK(BM_BridgeStaticTwoIntCall);

// Keeps each run's time a call, for the ratios at the end.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        const char* names[] = {"BM_RawStaticIntCall", "BM_BridgeStaticIntCall",
                               "BM_RawStaticTwoIntCall", "BM_BridgeStaticTwoIntCall"};
        for (const Run& r : runs)
            for (int i = 0; i < 4; ++i)
                if (r.benchmark_name() == names[i] && r.iterations > 0)
                    g_nanos[i] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    if (g_nanos[0] > 0 && g_nanos[1] > 0)
        std::printf("static ()I: bridge %.1f ns, raw JNI %.1f ns, ratio %.2f (goal <= 1.30)\n",
                    g_nanos[1], g_nanos[0], g_nanos[1] / g_nanos[0]);
    if (g_nanos[2] > 0 && g_nanos[3] > 0)
        std::printf("static (II)I: bridge %.1f ns, raw JNI %.1f ns, ratio %.2f (goal <= 1.30)\n",
                    g_nanos[3], g_nanos[2], g_nanos[3] / g_nanos[2]);
    return 0;
}
