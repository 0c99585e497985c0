// The virtual clock; the only place that reads the real time.
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>

#include "engine/base/Object.h"

namespace engine {

// Converts a nanosecond count and a wall-clock base into calendar forms, and seconds into
// nanoseconds, beside separate reads of the real clocks.
Clock* Clock::getInstance() { return Singleton<Clock>::instance(); }

void Clock::purge() { Singleton<Clock>::purge(); }

timeval Clock::wallTimeval() const {
    timeval tv;
    tv.tv_sec = static_cast<time_t>(m_wallBase + m_nanos / 1000000000);
    // With m_nanos at 1234567890, one second goes to tv_sec and the remaining 234567890 ns become
    // 234567 us.
    tv.tv_usec = static_cast<suseconds_t>((m_nanos % 1000000000) / 1000);
    return tv;
}

std::tm Clock::localTime() const {
    time_t t = static_cast<time_t>(wallSeconds());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

int64_t Clock::realEpochSeconds() { return static_cast<int64_t>(::time(nullptr)); }

int64_t Clock::realMonotonicMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t Clock::nanosFromSeconds(double seconds) {
    constexpr double kMaxNanos = 4e18;
    // Written as a negated test so that NaN, like zero and negatives, gives 0.
    if (!(seconds > 0)) return 0;
    double nanos = seconds * 1e9;
    // Capped before rounding, since llround has no defined result past the int64_t range; infinity
    // ends here too.
    return nanos >= kMaxNanos ? static_cast<int64_t>(kMaxNanos)
                              : static_cast<int64_t>(std::llround(nanos));
}

}  // namespace engine
