// What the host's roads print of a failure: the action that failed, and why.
#pragma once

#include <cstdint>
#include <string>

#include "Global/Manager/ZyDataManager.h"

// The data manager's last failure when one came after `countBefore` ("ACTION refused: MESSAGE"
// or "ACTION network error: REASON"), else the action the road waits for, refused without a
// word. Long server messages are cut to a line.
inline std::string failureSince(uint64_t countBefore, const char* waitingFor) {
    const ZyDataManager::RequestFailure& failure =
        ZyDataManager::sharedInstance()->getLastFailure();
    if (failure.count <= countBefore) return std::string(waitingFor) + " refused";
    const std::size_t kMaxReason = 120;
    std::string reason = failure.reason.substr(0, kMaxReason);
    if (failure.reason.size() > kMaxReason) reason += "...";
    return failure.action + (failure.refused ? " refused: " : " network error: ") + reason;
}
