// Virtual time: integer nanoseconds since boot plus a wall-clock base in epoch seconds.
#pragma once

#include <sys/time.h>

#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
public:
    static Clock* getInstance();
    static void purge();

    int64_t nowNanos() const { return m_nanos; }
    double nowSeconds() const { return static_cast<double>(m_nanos) / 1e9; }
    void advance(int64_t nanos) { m_nanos += nanos; }

    // The wall clock at boot, in epoch seconds; the host sets it from the real time.
    void setWallBase(int64_t epochSeconds) { m_wallBase = epochSeconds; }
    // Moves the wall clock so that it reads `epochSeconds` now.
    void setWallNow(int64_t epochSeconds) { m_wallBase = epochSeconds - m_nanos / 1000000000; }
    int64_t wallSeconds() const { return m_wallBase + m_nanos / 1000000000; }
    int64_t wallMillis() const { return m_wallBase * 1000 + m_nanos / 1000000; }
    timeval wallTimeval() const;
    // Local time of the wall clock, by the process's TZ.
    std::tm localTime() const;
    // Real epoch seconds, for the host's start.
    static int64_t realEpochSeconds();
    // Real monotonic milliseconds, for time-outs and rates of real I/O on worker threads (the
    // downloader); nothing the game shows or decides may depend on it.
    static int64_t realMonotonicMillis();
    // Seconds as whole nanoseconds, to the nearest: 0 for no positive time, and held below
    // 4e18 (over a century), so that a duration read from a file cannot overflow a sum.
    static int64_t nanosFromSeconds(double seconds);

private:
    int64_t m_nanos = 0;
    int64_t m_wallBase = 0;
};

}  // namespace engine
