// The refresh of a countdown.
#include "Global/UI/ZyRemainTime.h"

#include "engine/scene/Node.h"

namespace {
const int kMinute = 60;
const int kHour = 3600;
const int kDay = 86400;
}  // namespace

int remainTimeInterval(int seconds) {
    if (seconds < kMinute) return 1;
    // The extra second carries the tick past the change: 150 seconds give 150 % 60 + 1 = 31, and
    // 119 are then left, one whole minute instead of two.
    if (seconds < kHour) return seconds % kMinute + 1;
    if (seconds < kDay) return seconds % kHour + 1;
    return seconds % kDay + 1;
}

void scheduleRemainTime(int seconds, engine::Node* node, engine::TickSelector selector) {
    if (!node || !selector) return;
    node->schedule(selector, static_cast<float>(remainTimeInterval(seconds)));
}
