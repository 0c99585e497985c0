// Runs our code and a reference by turns inside one benchmark, so that the machine's noise falls
// on both alike, and keeps each side's time for the ratio a run prints at its end.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct PairTiming {
    std::string name;
    double oursSeconds = 0;       // per round
    double referenceSeconds = 0;  // per round
};

inline std::vector<PairTiming>& pairTimings() {
    static std::vector<PairTiming> timings;
    return timings;
}

// A side of a pair: `prepare(round)` runs untimed before `run(round)`, which is timed.
template <class Prepare, class Run>
struct Side {
    Prepare prepare;
    Run run;
};
template <class Prepare, class Run>
Side<Prepare, Run> side(Prepare prepare, Run run) {
    return Side<Prepare, Run>{prepare, run};
}
template <class Run>
auto side(Run run) {
    return side([](long) {}, run);
}

// Each iteration runs one round of each side, the two in turns first; the benchmark's counters
// and the closing report give each side's time per round and ours over the reference's.
template <class Ours, class Reference>
void runPaired(benchmark::State& state, const std::string& name, Ours ours, Reference reference) {
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, referenceSeconds = 0;
    long rounds = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool oursNow = (turn == 0) == (rounds % 2 == 0);
            state.PauseTiming();
            if (oursNow)
                ours.prepare(rounds);
            else
                reference.prepare(rounds);
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            if (oursNow)
                ours.run(rounds);
            else
                reference.run(rounds);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            (oursNow ? oursSeconds : referenceSeconds) += seconds;
        }
        ++rounds;
    }
    if (rounds == 0) return;
    PairTiming timing{name, oursSeconds / static_cast<double>(rounds),
                      referenceSeconds / static_cast<double>(rounds)};
    state.counters["ours_us"] = timing.oursSeconds * 1e6;
    state.counters["reference_us"] = timing.referenceSeconds * 1e6;
    state.counters["ratio"] = timing.oursSeconds / timing.referenceSeconds;
    // Google Benchmark calls a benchmark several times while it settles the iteration count:
    // the last call, the longest, stands.
    for (PairTiming& kept : pairTimings())
        if (kept.name == name) {
            kept = timing;
            return;
        }
    pairTimings().push_back(timing);
}

// A time in the unit that suits it.
inline std::string timeText(double seconds) {
    char text[32];
    if (seconds < 1e-6)
        std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
    else if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    return text;
}

// One line per pair: each side's time per round, divided by `items` (the boards of a round,
// say) when given, and ours over the reference's.
inline void printPairs(const char* perWhat = "round", double items = 1) {
    for (const PairTiming& t : pairTimings())
        std::printf("%s: ours %s per %s, reference %s, ours / reference = %.2fx\n", t.name.c_str(),
                    timeText(t.oursSeconds / items).c_str(), perWhat,
                    timeText(t.referenceSeconds / items).c_str(),
                    t.oursSeconds / t.referenceSeconds);
}

}  // namespace bench
