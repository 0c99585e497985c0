// The one data manager (stand-in: the player record, the user settings, the channel logins and
// payment notices the Java side reports, and the records the battle reads).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Data/ZyUserSettingData.h"
#include "Global/Utils/ZySingleton.h"
#include "PvE/ZyLevel.h"
#include "engine/base/Array.h"

namespace engine {
class Array;
}

// The orders of the pet grids.
enum DataSortType : int {
    kDataSortCost = 0,
    kDataSortLevel = 1,
    kDataSortNewest = 2,
    kDataSortProperty = 3,
    kDataSortPetType = 4,
    kDataSortAttack = 5,
    kDataSortHP = 6,
    kDataSortRecovery = 7,
    kDataSortNone = 8,
    kDataSortConfId = 9,
    kDataSortCardId = 10,
};

// Magic-stone prices the server sets at start: a summon, a revive, a stamina refill, a bag
// extension and a friend-list extension; 30, then 6 each, until replaced.
// FIXME: set by the game-start answer once the request road lands.
extern int g_zyStoneNumToOpenBox;
extern int g_zyStoneNumToRevive;
extern int g_zyStoneNumToRecoveryPower;
extern int g_zyStoneNumToExtendPackage;
extern int g_zyStoneNumToExtendFriend;

class ZyDungeonData;

// The channels whose payment notice names no order: the data manager keeps each one's pending
// order text, set by the shop before it starts the payment.
enum ZyPayChannel : int {
    kZyPayChannelQiHu = 0,
    kZyPayChannelWDJ = 1,
    kZyPayChannelOPPO = 2,
    kZyPayChannelXiaoMi = 3,
    kZyPayChannelCount = 4,
};

// FIXME: replaced by the data manager of the server request road (requests, answer handlers,
// timers, the login identity). Until then the channel logins, the order
// poll and the charge-status request only record that they were asked, with their arguments,
// for the Java side's tests; secrets among those arguments are never logged. The battle reads the
// reward, the chosen helper and the resuming flag; the sound manager the user settings.
class ZyDataManager : public engine::Object, public ZySingleton<ZyDataManager> {
public:
    // Null until the player's data has arrived.
    ZyPlayerData* getPlayerData() const { return m_playerData; }
    void setPlayerData(ZyPlayerData* player) { m_playerData = player; }

    // Local time plus the server's offset, in seconds.
    int64_t getServerTime() const;
    // FIXME: set by the game-start answer once the request road lands.
    void setServerTimeOffset(int64_t seconds) { m_serverTimeOffset = seconds; }

    // The bag order the grids show; setting it re-sorts the player's bag. Always true.
    bool setPlayerAllPetsDataSortType(int sortType, bool currentTeamFirst, bool allTeamsFirst);
    int getPlayerAllPetsDataSortType() const { return m_sortType; }
    // The sort key of an entry of a card array, or of a friend's leader pet in a list of
    // friends; -1 for a missing entry or card and for an unknown sort type.
    int64_t getValueOfIndex(const engine::Array* array, int index, int sortType) const;
    // The rank of a pet type in the pet-type order (8 first, 0 last); -1 outside 0..9.
    static int resortType(int petType);
    // Orders the array ascending by (key, configuration id, card id number).
    void heapSortData(engine::Array* array, int sortType) const;
    void percolateDown(engine::Array* array, int index, int size, int sortType) const;

    // The channel logins: user.qihuLogin (code), user.wandoujiaLogin (token, uid, nick),
    // user.oppoLogin (token, secret), user.xiaomiLogin (token, uid, signature).
    void thirdPartyQiHuLogin(const std::string& code) { record("thirdPartyQiHuLogin", {code}); }
    void requestWDJLogin(const std::string& token, const std::string& uid,
                         const std::string& nick) {
        record("requestWDJLogin", {token, uid, nick});
    }
    void requestOPPOLogin(const std::string& token, const std::string& secret) {
        record("requestOPPOLogin", {token, secret});
    }
    void requestXiaoMiLogin(const std::string& token, const std::string& uid,
                            const std::string& signature) {
        record("requestXiaoMiLogin", {token, uid, signature});
    }

    // The tutorial's milestone steps and closed tips ("open_tip").
    void reportTutorialStep(int step) { record("reportTutorialStep", {std::to_string(step)}); }
    void reportOpenTutorialTip(int tipId) {
        record("reportOpenTutorialTip", {std::to_string(tipId)});
    }

    // The order a payment result text names: with a ":" in it, the part before its last "-";
    // otherwise the whole text.
    static std::string extractOrder(const std::string& payResult);
    // Polls the order's result; nothing without a text.
    void thirdPartyPayCallback(const std::string& order, bool retry);
    void requestChargeStatus() { record("requestChargeStatus", {}); }

    const std::string& getPendingOrderText(ZyPayChannel channel) const;
    void setPendingOrderText(ZyPayChannel channel, const std::string& text);

    // The one call kept for when loading has finished; a new one replaces the old.
    void setAfterLoadCall(std::function<void()> call) { m_afterLoadCall = std::move(call); }
    const std::function<void()>& getAfterLoadCall() const { return m_afterLoadCall; }

    // FIXME: goes with the stand-in: every call above, as "name(arg,arg)", oldest first.
    const std::vector<std::string>& standInCalls() const { return m_standInCalls; }
    void clearStandInCalls() { m_standInCalls.clear(); }
    // The stage of the next battle; null before one is chosen.
    ZySecondLevel* getCurrentLevelData() const { return m_currentLevel; }
    void setCurrentLevelData(ZySecondLevel* stage) { m_currentLevel = stage; }
    // The dungeon of the next or running battle; null before one is made.
    ZyDungeonData* getDungeonData() const;
    void setDungeonData(ZyDungeonData* dungeon);
    // The coins and cards dropped in the running battle; null before a battle.
    ZyBattleReward* getBattleReward() const { return m_battleReward; }
    void setBattleReward(ZyBattleReward* reward) { m_battleReward = reward; }
    // The helpers offered for the next battle (ZyFriendData).
    engine::Array* getHelperList() const { return m_helperList; }
    // The friend whose pet helps in the next battle; null for none.
    ZyFriendData* getChosenHelper() const { return m_chosenHelper; }
    void setChosenHelper(ZyFriendData* helper) { m_chosenHelper = helper; }
    // Set while an interrupted battle is restored from the resume snapshot.
    bool isResuming() const { return m_resuming; }
    void setResuming(bool resuming) { m_resuming = resuming; }

    // The user's switches, read from "UserSetting" on first use.
    ZyUserSettingData* getUserSettingData() {
        if (!m_userSetting) m_userSetting = ZyUserSettingData::create();
        return m_userSetting;
    }

private:
    void record(const char* name, const std::vector<std::string>& args);

    // True when entry a sorts before entry b.
    bool sortsBefore(const engine::Array* array, int a, int b, int sortType) const;

    engine::RefPtr<ZyPlayerData> m_playerData;
    int64_t m_serverTimeOffset = 0;
    int m_sortType = kDataSortCost;
    std::string m_pendingOrderTexts[kZyPayChannelCount];
    std::function<void()> m_afterLoadCall;
    std::vector<std::string> m_standInCalls;
    engine::RefPtr<engine::Object> m_dungeon;
    engine::RefPtr<ZyBattleReward> m_battleReward;
    engine::RefPtr<ZyFriendData> m_chosenHelper;
    engine::RefPtr<engine::Array> m_helperList = engine::Array::create();
    engine::RefPtr<ZySecondLevel> m_currentLevel;
    bool m_resuming = false;
    engine::RefPtr<ZyUserSettingData> m_userSetting;
};
