// The Java bridge's call beside raw JNI, the two by turns: a static ()I and a static (II)I call.
// The run ends with the ratios (goal: at most 1.3 of raw JNI).
#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Paired.h"
#include "engine/jni/JniBridge.h"

namespace {

const char* const kClass = "org/runedash/bench/BenchCalls";

// The process's VM, booted once without -Xcheck:jni, which would time its own checks.
bool vm() {
    static const bool ok =
        engine::JniBridge::bootDesktopVm({std::string("-Djava.class.path=") + BENCH_JAVA_JAR});
    return ok;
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

const int kCalls = 10000;  // a round of each side

void BM_StaticIntCall(benchmark::State& state) {
    const Methods& m = methods();
    if (!m.ok) return state.SkipWithError("no VM");
    JNIEnv* env = engine::JniBridge::env();
    bench::runPaired(
        state, "static ()I, bridge against raw JNI", bench::side([&](long) {
            for (int i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(engine::JniBridge::callInt(m.zero, nullptr));
        }),
        bench::side([&](long) {
            for (int i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(env->CallStaticIntMethod(m.zero.classRef, m.zero.id));
        }));
}
BENCHMARK(BM_StaticIntCall);

void BM_StaticTwoIntCall(benchmark::State& state) {
    const Methods& m = methods();
    if (!m.ok) return state.SkipWithError("no VM");
    JNIEnv* env = engine::JniBridge::env();
    bench::runPaired(
        state, "static (II)I, bridge against raw JNI", bench::side([&](long) {
            for (int a = 0; a < kCalls; ++a)
                benchmark::DoNotOptimize(engine::JniBridge::callInt(m.add, nullptr, {a, 2}));
        }),
        bench::side([&](long) {
            for (jint a = 0; a < kCalls; ++a)
                benchmark::DoNotOptimize(env->CallStaticIntMethod(m.add.classRef, m.add.id, a, 2));
        }));
}
BENCHMARK(BM_StaticTwoIntCall);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::printPairs("call", kCalls);  // goal: at most 1.30x
    return 0;
}
