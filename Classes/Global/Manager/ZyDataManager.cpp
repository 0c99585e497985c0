// The data manager: order texts, the record of what was asked, the server clock and the bag
// order.
#include "Global/Manager/ZyDataManager.h"

#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyPetSort.h"
#include "engine/base/Array.h"
#include "engine/platform/Clock.h"

// Holds the data manager's plain state and small computations: order texts per payment channel, a
// bounded log of calls, the server clock, the bag order and the current dungeon. The sort helpers
// pass straight on to ZyPetSort. In extractOrder the colon decides: "a:b-12-3" becomes "a:b-12",
// while "b-12-3" comes back whole.
std::string ZyDataManager::extractOrder(const std::string& payResult) {
    if (payResult.find(':') == std::string::npos) return payResult;
    std::size_t dash = payResult.rfind('-');
    return dash == std::string::npos ? payResult : payResult.substr(0, dash);
}

const std::string& ZyDataManager::getPendingOrderText(ZyPayChannel channel) const {
    // Static, so the returned reference stays valid when the channel is out of range.
    static const std::string kNone;
    return channel >= 0 && channel < kZyPayChannelCount ? m_pendingOrderTexts[channel] : kNone;
}

void ZyDataManager::setPendingOrderText(ZyPayChannel channel, const std::string& text) {
    if (channel >= 0 && channel < kZyPayChannelCount) m_pendingOrderTexts[channel] = text;
}

void ZyDataManager::record(const char* name, const std::vector<std::string>& args) {
    std::string line = std::string(name) + "(";
    // No comma before the first argument: "f" with "1" and "2" ends up as "f(1,2)".
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i];
    // Bounded: a long session reports every tutorial step and order poll.
    if (m_askedCalls.size() >= kAskedCallsKept) m_askedCalls.erase(m_askedCalls.begin());
    // The oldest entry has already made room, so the log never passes 64.
    m_askedCalls.push_back(line + ")");
}

int64_t ZyDataManager::getServerTime() const {
    return engine::Clock::getInstance()->wallSeconds() + m_serverTimeOffset;
}

bool ZyDataManager::setPlayerAllPetsDataSortType(int sortType, bool currentTeamFirst,
                                                 bool allTeamsFirst) {
    // Stored before the sort because sortAllPetsData is not given the type. Without a player the
    // choice is still kept.
    m_sortType = sortType;
    if (m_playerData) m_playerData->sortAllPetsData(currentTeamFirst, allTeamsFirst);
    return true;
}

int ZyDataManager::resortType(int petType) { return ZyPetSort::resortType(petType); }

int64_t ZyDataManager::getValueOfIndex(const engine::Array* array, int index, int sortType) const {
    return ZyPetSort::getValueOfIndex(array, index, sortType);
}

void ZyDataManager::percolateDown(engine::Array* array, int index, int size, int sortType) const {
    ZyPetSort::percolateDown(array, index, size, sortType);
}

void ZyDataManager::heapSortData(engine::Array* array, int sortType) const {
    ZyPetSort::heapSortData(array, sortType);
}

ZyDungeonData* ZyDataManager::getDungeonData() const {
    // The cast holds for what setDungeonData stores; null stays null.
    return static_cast<ZyDungeonData*>(m_dungeon.get());
}

void ZyDataManager::setDungeonData(ZyDungeonData* dungeon) { m_dungeon = dungeon; }
