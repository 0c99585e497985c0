// Each line marked with a number reads the real time; the rest must pass.
// clang-format off
#include <chrono>
#include <ctime>
void reads() {
    time_t a = time(nullptr);                                    // 1
    auto b = std::time(0);                                       // 2
    timespec c; clock_gettime(CLOCK_MONOTONIC, &c);              // 3
    auto d = std::chrono::steady_clock::now();                   // 4
    auto e = std::chrono::high_resolution_clock::now();          // 5
    auto f = std::chrono::system_clock::now();                   // 6
    timeval g; gettimeofday(&g, nullptr);                        // 7
    return time (nullptr);                                       // 8
}
