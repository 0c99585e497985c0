// The data manager: order texts, the record of what was asked, the server clock and the bag sort.
#include "Global/Manager/ZyDataManager.h"

#include <cstdlib>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyFriendData.h"
#include "engine/base/Array.h"
#include "engine/platform/Clock.h"

int g_zyStoneNumToOpenBox = 30;
int g_zyStoneNumToRevive = 6;
int g_zyStoneNumToRecoveryPower = 6;
int g_zyStoneNumToExtendPackage = 6;
int g_zyStoneNumToExtendFriend = 6;

std::string ZyDataManager::extractOrder(const std::string& payResult) {
    if (payResult.find(':') == std::string::npos) return payResult;
    std::size_t dash = payResult.rfind('-');
    return dash == std::string::npos ? payResult : payResult.substr(0, dash);
}

const std::string& ZyDataManager::getPendingOrderText(ZyPayChannel channel) const {
    static const std::string kNone;
    return channel >= 0 && channel < kZyPayChannelCount ? m_pendingOrderTexts[channel] : kNone;
}

void ZyDataManager::setPendingOrderText(ZyPayChannel channel, const std::string& text) {
    if (channel >= 0 && channel < kZyPayChannelCount) m_pendingOrderTexts[channel] = text;
}

void ZyDataManager::record(const char* name, const std::vector<std::string>& args) {
    std::string line = std::string(name) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i];
    // Bounded: a long session reports every tutorial step and order poll.
    if (m_askedCalls.size() >= kAskedCallsKept) m_askedCalls.erase(m_askedCalls.begin());
    m_askedCalls.push_back(line + ")");
}

int64_t ZyDataManager::getServerTime() const {
    return engine::Clock::getInstance()->wallSeconds() + m_serverTimeOffset;
}

bool ZyDataManager::setPlayerAllPetsDataSortType(int sortType, bool currentTeamFirst,
                                                 bool allTeamsFirst) {
    m_sortType = sortType;
    if (m_playerData) m_playerData->sortAllPetsData(currentTeamFirst, allTeamsFirst);
    return true;
}

int ZyDataManager::resortType(int petType) {
    static const int kRanks[] = {9, 3, 4, 6, 5, 7, 8, 2, 0, 1};
    return petType >= 0 && petType <= 9 ? kRanks[petType] : -1;
}

namespace {
// The card an entry stands for: itself, or a friend's leader pet.
ZyCardData* cardOf(const engine::Array* array, int index) {
    if (!array || index < 0 || static_cast<unsigned>(index) >= array->count()) return nullptr;
    engine::Object* entry = array->objectAtIndex(static_cast<unsigned>(index));
    if (auto* card = dynamic_cast<ZyCardData*>(entry)) return card;
    if (auto* person = dynamic_cast<ZyFriendData*>(entry)) return person->getLeaderPet();
    return nullptr;
}

int propertyRank(int property) {
    // Fire, water, wood, light, dark; none (and anything else) first.
    switch (property) {
    case kPetPropertyFire: return 1;
    case kPetPropertyWater: return 2;
    case kPetPropertyWood: return 3;
    case kPetPropertyLight: return 4;
    case kPetPropertyDark: return 5;
    default: return 0;
    }
}

int64_t cardIdNumber(const ZyCardData* card) {
    const engine::String* id = card ? card->getPetId() : nullptr;
    return id ? std::strtoll(id->getCString(), nullptr, 10) : 0;
}
}  // namespace

int64_t ZyDataManager::getValueOfIndex(const engine::Array* array, int index, int sortType) const {
    const ZyCardData* card = cardOf(array, index);
    if (!card) return -1;
    switch (sortType) {
    case kDataSortCost: return -static_cast<int64_t>(card->getPetDecline());
    case kDataSortLevel: return -static_cast<int64_t>(card->getPetLevel());
    case kDataSortNewest: return -static_cast<int64_t>(card->getCreateTime());
    case kDataSortProperty: return propertyRank(card->getPetProperty());
    case kDataSortPetType: return resortType(card->getPetType());
    case kDataSortAttack: return -static_cast<int64_t>(card->getPetAtk());
    case kDataSortHP: return -static_cast<int64_t>(card->getPetHP());
    case kDataSortRecovery: return -static_cast<int64_t>(card->getPetRecovery());
    case kDataSortConfId: return card->getPetConfId();
    case kDataSortCardId: return cardIdNumber(card);
    default: return -1;
    }
}

bool ZyDataManager::sortsBefore(const engine::Array* array, int a, int b, int sortType) const {
    const int64_t keyA = getValueOfIndex(array, a, sortType);
    const int64_t keyB = getValueOfIndex(array, b, sortType);
    if (keyA != keyB) return keyA < keyB;
    const ZyCardData* cardA = cardOf(array, a);
    const ZyCardData* cardB = cardOf(array, b);
    const int confA = cardA ? cardA->getPetConfId() : 0;
    const int confB = cardB ? cardB->getPetConfId() : 0;
    if (confA != confB) return confA < confB;
    return cardIdNumber(cardA) < cardIdNumber(cardB);
}

void ZyDataManager::percolateDown(engine::Array* array, int index, int size, int sortType) const {
    for (int child = 2 * index + 1; child < size; child = 2 * index + 1) {
        if (child + 1 < size && sortsBefore(array, child, child + 1, sortType)) ++child;
        if (sortsBefore(array, index, child, sortType))
            array->exchangeObjectAtIndex(static_cast<unsigned>(index),
                                         static_cast<unsigned>(child));
        index = child;
    }
}

void ZyDataManager::heapSortData(engine::Array* array, int sortType) const {
    if (!array) return;
    const int n = static_cast<int>(array->count());
    for (int i = n / 2 - 1; i >= 0; --i) percolateDown(array, i, n, sortType);
    for (int last = n - 1; last > 0; --last) {
        array->exchangeObjectAtIndex(0, static_cast<unsigned>(last));
        percolateDown(array, 0, last, sortType);
    }
}

ZyDungeonData* ZyDataManager::getDungeonData() const {
    return static_cast<ZyDungeonData*>(m_dungeon.get());
}

void ZyDataManager::setDungeonData(ZyDungeonData* dungeon) { m_dungeon = dungeon; }
