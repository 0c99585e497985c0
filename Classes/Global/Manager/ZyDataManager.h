// The one data manager: every request to the game server and its answer, the login identity,
// the player's records, the user settings, the timers and what the Java side reports.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Entry/ZyNoticeData.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyPetSort.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Data/ZyStonePrices.h"
#include "Global/Data/ZyUserInfoData.h"
#include "Global/Data/ZyUserSettingData.h"
#include "Global/Manager/ZyNetErrorCode.h"
#include "Global/Utils/ZySingleton.h"
#include "Pets/ZyPenetrateCellMgr.h"
#include "PvE/ZyLevel.h"
#include "Store/ZyMStoneListData.h"
#include "engine/base/Array.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace engine {
class Array;
}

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

// The game's one data manager: requests, answer handlers, timers and the login identity; it is the
// game context of the records while it lives. What it shows goes through the UI port. The
// channel logins, tutorial reports, the order poll and the charge-status request also keep a short
// log of their calls with their arguments, so the Java side's tests can check what each native
// passes on; the log is never written out or logged.
class ZyDataManager : public engine::Node, public ZySingleton<ZyDataManager>, public ZyGameContext {
public:
    // The answers a screen can wait for, one registration each.
    enum EventCaller : int {
        kEventPlayerData = 0,
        kEventServerAddress,
        kEventGameInit,
        kEventLogin,
        kEventPPLogin,
        kEventQiHuLogin,
        kEventQiHuRefreshToken,
        kEventMapList,
        kEventMapConf,
        kEventSkillConf,
        kEventPetHandBook,
        kEventTreasureBoxList,
        kEventPetEvolveConf,
        kEventPetReinforceConf,
        kEventPetExtraEvolveConf,
        kEventMonsterConf,
        kEventDungeonMonster,
        kEventPetExp,
        kEventDailyConf,
        kEventRegister,
        kEventCoreGamerVerify,
        kEventActivityData,
        kEventHelpers,
        kEventActivityGift,
        kEventGiftCode,
        kEventOpenBox,
        kEventBattleSuccess,
        kEventRevive,
        kEventRecoverPower,
        kEventExtendBag,
        kEventExtendFriend,
        kEventSearchRole,
        kEventRecommendFriend,
        kEventAddFriend,
        kEventProcessFriendRequest,
        kEventDeleteFriend,
        kEventFriendApply,
        kEventFriendList,
        kEventSearchID,
        kEventMailBox,
        kEventReceiveMail,
        kEventDeleteMail,
        kEventPetEvolve,
        kEventEvolveMaterial,
        kEventPetReinforce,
        kEventSellPet,
        kEventOpenMapBox,
        kEventNickname,
        kEventResetGame,
        kEventTutorialPet,
        kEventDailyPowerData,
        kEventDailyPower,
        kEventSignInData,
        kEventSignInReward,
        kEventActivityNotice,
        kEventMaterialStore,
        kEventCommonStore,
        kEventBuyMaterial,
        kEventDungeon,
        kEventStoneListType,
        kEventChargeStatus,
        kEventBoxData,
        kEventBuyBigPower,
        kEventChangeTeam,
        kEventPetEquip,
        kEventReceiptVerify,
        kEventKuaiYongLogin,
        kEventWDJLogin,
        kEventOPPOLogin,
        kEventUCLogin,
        kEventXiaoMiLogin,
        kEventOnlineReward,
    };

    // A (target, selector) pair; the registry neither retains nor releases the target, so a
    // target going away must forget its registrations (forgetTarget).
    struct TargetAction {
        engine::Object* target = nullptr;
        engine::ObjectSelector selector = nullptr;
        bool isSet() const { return target && selector; }
    };
    // When a refusal call runs: at once, after the server's message is shown; or when the one
    // button of a message showing the server's text is pressed, so that nothing is sent again
    // before the player asks (without a text, display string kRefusedWithoutMessageString).
    enum RefusalTiming : int { kRefusalAtOnce = 0, kRefusalOnAlertButton = 1 };
    static constexpr int kRefusedWithoutMessageString = 9002;
    struct RefusalAction {
        TargetAction action;
        RefusalTiming timing = kRefusalAtOnce;
    };

    // An answer handler: the parsed answer, or null when the answer could not be read.
    typedef void (ZyDataManager::*AnswerHandler)(const Json::Value* answer);

    // The one-shot callback registry: registering replaces; running clears the entry first, so a
    // callback may register again from inside itself.
    void setHttpRequetEventCallBack(engine::Object* target, engine::ObjectSelector selector,
                                    int caller);
    bool hasCallback(int caller) const;
    void clearCallback(int caller);
    void runCallback(engine::Object* object, int caller);
    // A one-shot call for when the server refuses the request of `caller` (after its message is
    // shown), for a screen that must not be left waiting; an answer of either kind drops it.
    // Only the requests that say so in their answer handler use it: the start-up and login
    // actions, the player's data, the fight start's team change and rewards, and the revive.
    void setRefusalCallBack(engine::Object* target, engine::ObjectSelector selector, int caller,
                            RefusalTiming timing = kRefusalAtOnce);
    bool hasRefusalCallback(int caller) const;
    // Drops the callback of `caller` and runs its refusal call.
    void refuseCallback(int caller);
    // Drops every registration of `target` (a screen being destroyed), so that no answer ever
    // calls it.
    void forgetTarget(engine::Object* target);

    // The request road: basic fields, the compact write, URL encoding, the masked log line and
    // the GET; each answer goes to its handler, which checks the envelope and runs its callback.
    void addBasicRequestValue(Json::Value& request);
    void sendHTTPRequest(const Json::Value& request, const char* urlFormat, AnswerHandler handler);
    // Parses the body (comments allowed, never throwing); false for an empty or broken body.
    static bool getValueFromResponse(const engine::HttpResponse* response, Json::Value& value);
    // The envelope's result; a refusal shows the server's message. With the caller whose answer
    // it is, a refusal call that waits for its alert's button shows the message itself.
    bool checkResult(const Json::Value& answer);
    bool checkResult(const Json::Value& answer, int caller);
    // The network-error dialog for the request that failed; at most one is open.
    void handleNetWorkError();
    // The dialog's retry: sends the failed request again with a fresh "time".
    void reRequest(engine::Object* dialog);
    // The dialog's cancel when no netErrorCancelAction is set: closes it and drops callback 0.
    void defaultCancalAction(engine::Object* dialog);
    // The cancel action a screen sets to handle the dialog's cancel itself.
    TargetAction netErrorCancelAction;
    // The "host:port" every URL starts with.
    void setServerIP(const std::string& address) { m_serverAddress = address; }
    // A game-server address the server may name: a host name or an IPv4 address, with an
    // optional port from 1 to 65535. Nothing else may become the address of every request.
    static bool isServerAddress(const std::string& address);
    const std::string& getServerIP() const { return m_serverAddress; }
    const std::string& getLoginToken() const { return m_loginToken; }
    ZyUserInfoData* getUserInfoData() const { return m_userInfo; }
    // The request log line of a request: its URL with every secret masked.
    std::string maskedRequestUrl(const Json::Value& request, const char* urlFormat) const;

    // Whether a network failure waits for its retry (with its dialog on the running screen when
    // there is one).
    bool isNetWorkErrorDialogShown() const { return m_netErrorDialogShown; }
    // The last request that failed: its action and why, in words a log line can take (the
    // server's message for a refusal, the transport's error for a failed transfer). The count
    // grows with each failure, so that a caller can tell a new one.
    struct RequestFailure {
        std::string action;
        std::string reason;
        bool refused = false;
        uint64_t count = 0;
    };
    const RequestFailure& getLastFailure() const { return m_lastFailure; }

    // Start-up and login actions.
    void requestServerIP();
    void requestGameInitInfo();
    void requestDailyActInfo();
    void getMapInfoRequest();
    void getMapConfRequest();
    void requestPetSkillConfData();
    void requestPetHandBookData();
    void getTreasureBoxInfoRequest();
    void getPetEvolveMaterialsInfoRequest();
    void getPetReinforceMaterialsInfoRequest();
    void getPetExtraEvolveInfoRequest();
    void getMonsterConfInfoRequest();
    void getDungeonMonsterInfoRequest();
    void getPetExpRequest();
    void requestUserInfoData(int loginType, const std::string& account,
                             const std::string& passwordDigest, int creatable);
    void requestRegister(const std::string& account, const std::string& passwordDigest);
    void requestCoreGamerVerify(const std::string& cellphone, const std::string& weixin,
                                const std::string& qq);
    void requestPlayerData();
    void requestRecoveryPower(bool byTime);
    void requestModifyNickName(const std::string& nickname);
    void requestResetGame();

    // Battle, pet, team and summoning actions. The dungeon request makes a new dungeon and
    // battle reward and asks for the rewards by itself once the floors are drawn.
    void requestHelpersData(int mapId, int battleId);
    void requestDungeonData(int mapId, int positionId, const std::string& helperId);
    void requestDungeonRewardData(bool resume);
    void requestBattleSuccess();
    void requestReviveInBattle();
    // Sends nothing before tutorial step 1000 (or without a player): false then. A refusal runs
    // the refusal call of kEventChangeTeam, so a screen waiting for the team is not left waiting.
    bool requestChangePetTeam();
    // Sends nothing during the tutorial or without a pet.
    void requestPetEquip(ZyPetData* pet);
    void requestPetReinforceData(const std::string& petId, engine::Array* materials);
    // "s_id" only with a material list. "isExtraEvolve" is 0 for an evolution, the target's
    // configuration id for an extra evolution, 9999 to turn an extra result back into its origin.
    void requestPetEvolveData(const std::string& petId, engine::Array* materials, int extraEvolve);
    void requestSellPetData(engine::Array* cards);
    void requestOpenTreasureBox(int payType, int times);
    void requestTreasureRelatedData();
    void requestTutorialPet(int confId);
    // During the tutorial the helper list holds only the handbook's pet 157, lent by a stranger.
    void createTutorialHelpers();
    // The summoning box's texts: help-point summon, magic-stone summon, activity.
    const std::string& getSummonText(int n) const { return m_summonTexts[n < 0 || n > 2 ? 0 : n]; }

    // What the start-up answers set.
    int getServerToLocalTimeInterval() const { return static_cast<int>(m_serverTimeOffset); }
    int getMonthCardPrice() const { return m_monthCard[0]; }
    int getMonthCardMstoneFirstTime() const { return m_monthCard[1]; }
    int getMonthCardMstoneEveryday() const { return m_monthCard[2]; }
    int getMonthCardFreeRebornTimes() const { return m_monthCard[3]; }
    int getMonthCardFreeBigPowerTimes() const { return m_monthCard[4]; }
    int getActivityMapLimitLevel() const { return m_activityMapLimitLevel; }
    // The daily free-power windows: start hour, minute, second, end hour, minute, second.
    std::vector<std::vector<int>> getTimeBucket() const { return m_timeBuckets; }
    bool getBigPowerOn() const { return m_bigPowerOn; }
    int getBigPowerMStone() const { return m_bigPower[0]; }
    int getBigPowerDuration() const { return m_bigPower[1]; }
    int getBigPowerIncrease() const { return m_bigPower[2]; }

    // Null until the player's data has arrived.
    ZyPlayerData* getPlayerData() const override { return m_playerData; }
    void setPlayerData(ZyPlayerData* player) { m_playerData = player; }

    // Local time plus the server's offset, in seconds.
    int64_t getServerTime() const override;
    // The game-start answer sets the offset from its "server_time"; set here it is replaced then.
    void setServerTimeOffset(int64_t seconds) { m_serverTimeOffset = seconds; }

    // The bag order the grids show; setting it re-sorts the player's bag. Always true.
    bool setPlayerAllPetsDataSortType(int sortType, bool currentTeamFirst, bool allTeamsFirst);
    int getPlayerAllPetsDataSortType() const { return m_sortType; }
    int getPetSortType() const override { return m_sortType; }
    // The orders of ZyPetSort.
    int64_t getValueOfIndex(const engine::Array* array, int index, int sortType) const;
    static int resortType(int petType);
    void heapSortData(engine::Array* array, int sortType) const;
    void percolateDown(engine::Array* array, int index, int size, int sortType) const;

    // The channel logins: user.qihuLogin (code), user.wandoujiaLogin (token, uid, nick),
    // user.oppoLogin (token, secret), user.xiaomiLogin (token, uid, signature).
    // Each is also kept in the call record (for the Java side's tests); secrets stay out of the
    // log. An accepted login asks for the player's data at once.
    void thirdPartyQiHuLogin(const std::string& code);
    void thirdPartyQiHuRefToken(const std::string& token);
    void requestWDJLogin(const std::string& token, const std::string& uid, const std::string& nick);
    void requestOPPOLogin(const std::string& token, const std::string& secret);
    void requestXiaoMiLogin(const std::string& token, const std::string& uid,
                            const std::string& signature);

    // The tutorial's milestone steps and closed tips ("open_tip").
    // Sent without an answer handler; the calls are also kept in the call record.
    void reportTutorialStep(int step);
    void reportOpenTutorialTip(int tipId) override;

    // The order a payment result text names: with a ":" in it, the part before its last "-";
    // otherwise the whole text.
    static std::string extractOrder(const std::string& payResult);
    // Polls the order's result; nothing without a text.
    void thirdPartyPayCallback(const std::string& order, bool retry);
    void requestChargeStatus();
    // Pending friend applications, for the friend badges.
    int getFriendApplyCount() const { return m_friendApplyCount; }
    void setFriendApplyCount(int count) { m_friendApplyCount = count; }

    const std::string& getPendingOrderText(ZyPayChannel channel) const;
    void setPendingOrderText(ZyPayChannel channel, const std::string& text);

    // The one call kept for when loading has finished; a new one replaces the old.
    void setAfterLoadCall(std::function<void()> call) { m_afterLoadCall = std::move(call); }
    const std::function<void()>& getAfterLoadCall() const { return m_afterLoadCall; }

    // The logged calls, as "name(arg,arg)", oldest first; only the last kAskedCallsKept stay.
    static constexpr std::size_t kAskedCallsKept = 64;
    const std::vector<std::string>& askedCalls() const { return m_askedCalls; }
    void clearAskedCalls() { m_askedCalls.clear(); }
    // The stage of the next battle; null before one is chosen.
    ZySecondLevel* getCurrentLevelData() const { return m_currentLevel; }
    void setCurrentLevelData(ZySecondLevel* stage) { m_currentLevel = stage; }
    // The dungeon of the next or running battle; null before one is made.
    ZyDungeonData* getDungeonData() const;
    void setDungeonData(ZyDungeonData* dungeon);
    // The coins and cards dropped in the running battle; null before a battle.
    ZyBattleReward* getBattleReward() const override { return m_battleReward; }
    void setBattleReward(ZyBattleReward* reward) { m_battleReward = reward; }
    // The helpers offered for the next battle (ZyFriendData).
    engine::Array* getHelperList() const { return m_helperList; }
    // The friend whose pet helps in the next battle; null for none.
    ZyFriendData* getChosenHelper() const { return m_chosenHelper; }
    void setChosenHelper(ZyFriendData* helper) { m_chosenHelper = helper; }
    // Set while an interrupted battle is restored from the resume snapshot.
    bool isResuming() const override { return m_resuming; }
    void setResuming(bool resuming) { m_resuming = resuming; }

    // The user's switches, read from "UserSetting" on first use.
    ZyUserSettingData* getUserSettingData() {
        if (!m_userSetting) m_userSetting = ZyUserSettingData::create();
        return m_userSetting;
    }

    // The rest of the game context: the tutorial manager's step and loan pets, and the window.
    ZyTutorialStep getTutorialStep() const override;
    void setTutorialStep(ZyTutorialStep step) override;
    void completeTutorialStep() override;
    void lendTutorialPets() override;
    float getWindowWidth() const override;

    // Starts the resumed battle of the snapshot: the dungeon, rewards and helper it saved, the
    // rewards asked for again, then the battle screen. False when the snapshot has no dungeon.
    bool resumeBattle();
    // The pet lists' cell registry.
    ZyPenetrateCellMgr& getPenetrateCellMgr() { return m_penetrateCells; }

    // The player timers, started by the player's data: stamina every frame, the big-power end
    // every second, the online record every 30 s, and the endless poll of notifications,
    // notices and mail.
    void updatePlayerData(float dt);
    void updateBigPowerRecoverTime(float dt);
    void recordOnlineDuration(float dt);
    void readLastOnlineDuration();
    // The online time now: the last duration plus the running stretch.
    int getOnlineDuration() const;
    // The daily answer's "online_rewards": one step per member, sorted by key, with total waits.
    void loadOnlineRewards(const Json::Value& rewards);
    void repeatRequestNotification();
    void clearRepeatActionAndSchedule();
    int getLastOnlineDuration() const { return m_lastOnlineDuration; }
    void setLastOnlineDuration(int seconds) { m_lastOnlineDuration = seconds; }
    // -1 paused (a reward waits), 0 no stretch, else the server second the stretch began.
    int getThisOnlineBeginTime() const { return m_onlineBeginTime; }
    void setThisOnlineBeginTime(int seconds) { m_onlineBeginTime = seconds; }
    // ZyOnlineRewardData steps; null before the daily data.
    engine::Array* getOnlineRewardList() const { return m_onlineRewards; }
    // The online-duration file of the role: none while the role id is not plain digits.
    std::string onlineDurationPath() const;
    // Whether the poll runs.
    bool isPollRunning() const { return m_pollAction != nullptr; }

    // Rewards, sign-in and activities; the fixed activity gifts.
    static constexpr int kActivityHelpPoint = 20140324;
    static constexpr int kActivityMStone = 20140325;
    static constexpr int kActivityEquip = 20140326;
    static constexpr int kActivityMonthCard = 20140601;
    void requestActivityData();
    void requestGetActivityGiftData(int activityId);
    void requestCheckCDKey(const std::string& code);
    void requsetSignInData();
    void requsetSignInReward();
    void requestOnlineRewards(int rewardIndex);
    void requestDailyPowerRecoveryData();
    void requestDailyRevertPower();
    // The special-activity screen's buttons, each asking for its gift over the wait overlay.
    void getActivityMonth(engine::Object* sender);
    void getActivityEquip(engine::Object* sender);
    void getActivityMStone(engine::Object* sender);
    void getActivityHelpPoint(engine::Object* sender);
    // The end of the equipment gift's summon: the card's detail with its rarity.
    void getActivityEquipFinish(engine::Object* card);
    // ZyActivityTimeData, ZyActivityListData and ZyActivityJumpData records.
    engine::Array* getActivityList() const { return m_activityList; }
    int getDailyPowerRecovery() const { return m_dailyPowerRecovery; }

    // Store and payment. The paid offers (each given its pop-up) open the lack-of-stones pop-up
    // and keep themselves as the pending pre-order action when stones are lacking, else send
    // their request under their success callback.
    void goRecoveryPowerCallback(engine::Object* popup);
    // At the configured bag maximum the bag extension offers nothing: it alerts instead.
    void goExtendPackageCallback(engine::Object* popup);
    bool bagAtItsMaximum() const;
    void goExtendFriendCallback(engine::Object* popup);
    void recoveryPowerSuccessCallback(engine::Object* result);
    void extendPackageSuccessCallback(engine::Object* result);
    void extendFriendSuccessCallback(engine::Object* result);
    void requestExtendPackage();
    void requestExtendFriend();
    void requestGetMaterialStore();
    void requestGetCommonStore();
    void requestBuyMaterialStore(int productId, int storeId);
    void requestBuyBigPower();
    void requestGetStoneListType();
    void requestOrderResult(const std::string& order);
    // The product an order text names: the number after its last "-".
    static int productIndexOfOrder(const std::string& order);
    // The reward pop-up's confirm: the promotion dialog, then the pending pre-order action once.
    void callback_repeatPreOrderEvent(engine::Object* popup);
    void confirmReceivecallback(engine::Object* dialog);
    // An action to run after the next purchase's reward pop-up; target and parameter are held.
    void setPreOrderAction(engine::Object* target, engine::ObjectSelector selector,
                           engine::Object* parameter);
    bool hasPreOrderAction() const { return m_preOrder.target && m_preOrder.selector; }
    // Drops the pending pre-order action when it belongs to `target` (a screen leaving).
    void forgetPreOrderAction(engine::Object* target) {
        if (m_preOrder.target == target) m_preOrder = PreOrder();
    }
    void setOrderID(engine::String* orderId) { m_pendingOrderId = orderId; }
    engine::String* getOrderID() const { return m_pendingOrderId; }
    void setQiHuStoneListData(ZyMStoneListData* product);
    ZyMStoneListData* getQiHuStoneListData() const { return m_chosenStone; }
    engine::Array* getMaterialStoreList() const { return m_materialProducts; }
    engine::Array* getCommonStoreList() const { return m_commonProducts; }
    // ZyMStoneListData, ascending by index.
    engine::Array* getStoneList() const { return m_stoneProducts; }
    ZyTreasureData* getPendingRewardBundle() const { return m_pendingBundle; }
    int getOrderPollCount() const { return m_orderPollCount; }
    // The polls of one payment stop after this many or this long, with a notice that the
    // stones come once the server confirms the payment.
    static constexpr int kMaxOrderPolls = 40;
    static constexpr int kMaxOrderPollSeconds = 120;
    static constexpr int kMaxChargePolls = 30;
    static constexpr int kPaymentUnconfirmedString = 9001;
    static constexpr int kBagAtMaximumString = 9380;

    // Social, mail and notices. Each friend answer refills the social list (ZyFriendData of list
    // kind 1 search or recommendation, 2 friend, 3 applicant).
    void requestFriendList();
    void requestFriendApply();
    void requestRecommendFriend();
    // The given id, or the last searched id without one.
    void requestAddFriend(const std::string* friendId = nullptr);
    // result 1 accepts, 2 ignores.
    void acceptOrIgnoreFriendRequest(const std::string& requestId, int result);
    void deleteFriendRequest(const std::string& friendId);
    // The last searched id answers at once, without a request.
    void requestSearchID(const std::string& roleId);
    void requestSearchRole(const std::string& searchType, const std::string& keyword);
    void requestNotification();
    // Sent only once the tutorial is over.
    void requestGetNotice();
    void requestMailBox();
    void requestReceiveMails(int mailId);
    void getMailDeleteRequest(int mailId, int all);
    engine::Array* getSocialList() const { return m_socialList; }
    const std::string& getLastSearchedId() const { return m_lastSearchedId; }
    ZyNoticeData* getNoticeData() const { return m_noticeData; }
    // Shows a client-side message in the notice strip; empty removes the strip unless server
    // notices are waiting.
    void setClientNoticeData(const std::string& text);

private:
    friend class engine::Singleton<ZyDataManager>;
    ZyDataManager();
    ~ZyDataManager() override;

    // One request on its way: what to send again and who handles its answer.
    struct SentRequest {
        Json::Value request;
        const char* urlFormat = nullptr;
        AnswerHandler handler = nullptr;
    };

    void send(const SentRequest& sent);
    void onHttpAnswer(engine::HttpClient* client, engine::HttpResponse* response);
    void showAlert(const std::string& text);
    void recordFailure(const SentRequest& sent, const std::string& reason, bool refused);
    // The dialog's cancel: the screen's netErrorCancelAction when set, else the default.
    void cancelNetWorkError(engine::Object* dialog);
    void startPlayerTimers() { startTimersAfterPlayerData(); }

    void answerServerIP(const Json::Value* answer);
    void answerGameInit(const Json::Value* answer);
    void answerDailyActInfo(const Json::Value* answer);
    void answerLogin(const Json::Value* answer);
    void answerChannelLogin(const Json::Value* answer);
    void answerQiHuRefToken(const Json::Value* answer);
    // A login answer: the identity, the kept password digest, the callback, then the player.
    void loginAccepted(const Json::Value& answer, int caller);
    void answerRegister(const Json::Value* answer);
    void answerCoreGamerVerify(const Json::Value* answer);
    void answerPlayerData(const Json::Value* answer);
    void answerRecoveryPower(const Json::Value* answer);
    void answerModifyNickName(const Json::Value* answer);
    void answerResetGame(const Json::Value* answer);
    void answerHelpers(const Json::Value* answer);
    void answerDungeon(const Json::Value* answer);
    void answerDungeonReward(const Json::Value* answer);
    void answerBattleSuccess(const Json::Value* answer);
    void answerRevive(const Json::Value* answer);
    void answerChangeTeam(const Json::Value* answer);
    void answerPetEquip(const Json::Value* answer);
    void answerReinforcePet(const Json::Value* answer);
    void answerEvolvePet(const Json::Value* answer);
    void answerSellPet(const Json::Value* answer);
    void answerOpenBox(const Json::Value* answer);
    void answerBoxData(const Json::Value* answer);
    void answerTutorialPet(const Json::Value* answer);
    // An answer that cannot be used: the network-error dialog, whose retry sends it again.
    void failAnswer(bool readable = true);
    void goHomeAfterFailure();
    void answerResumedDungeon(engine::Object* answer);
    // A configuration table: its request, and its answer saved through its cache before its
    // callback runs.
    void requestTable(int event);
    void answerTable(const Json::Value* answer);

    std::map<int, TargetAction> m_callbacks;
    std::map<int, RefusalAction> m_refusals;
    // The server's message of the refusal being handled, when its refusal call shows it.
    std::string m_refusalMessage;
    // The refusal calls waiting for the button of their message.
    struct AlertRefusal {
        engine::Object* dialog;
        TargetAction action;
    };
    std::vector<AlertRefusal> m_alertRefusals;
    void runAlertRefusal(engine::Object* dialog);
    // Gives up a resume the server refused or the player cancelled: the home screen.
    void abandonResume();
    std::map<uint64_t, SentRequest> m_inFlight;
    // Step reports go one at a time, in order: two out at once may reach the server the wrong
    // way round and leave it at the earlier step.
    void sendNextTutorialStepReport();
    void tutorialStepReportAnswered();
    std::deque<int> m_stepReportsWaiting;
    bool m_stepReportOut = false;
    SentRequest m_failedRequest;
    // The request whose answer is being handled.
    SentRequest m_answering;
    bool m_netErrorDialogShown = false;
    bool m_loadingWasShown = false;
    engine::RefPtr<engine::Node> m_netErrorDialog;
    RequestFailure m_lastFailure;
    std::string m_serverAddress;
    std::string m_loginToken;
    std::string m_channelId;
    engine::RefPtr<ZyUserInfoData> m_userInfo;
    int m_monthCard[5] = {};
    int m_activityMapLimitLevel = 0;
    std::vector<std::vector<int>> m_timeBuckets;
    bool m_bigPowerOn = false;
    // The daily answer's branch-line switch: it comes before the player's data, so the record
    // that answer makes takes it from here.
    bool m_branchLineMapOpen = true;
    int m_bigPower[3] = {};
    void record(const char* name, const std::vector<std::string>& args);

    engine::RefPtr<ZyPlayerData> m_playerData;
    int64_t m_serverTimeOffset = 0;
    int m_sortType = kDataSortCost;
    std::string m_pendingOrderTexts[kZyPayChannelCount];
    std::function<void()> m_afterLoadCall;
    std::vector<std::string> m_askedCalls;
    engine::RefPtr<engine::Object> m_dungeon;
    engine::RefPtr<ZyBattleReward> m_battleReward;
    engine::RefPtr<ZyFriendData> m_chosenHelper;
    engine::RefPtr<engine::Array> m_helperList = engine::Array::create();
    engine::RefPtr<ZySecondLevel> m_currentLevel;
    bool m_resuming = false;
    std::string m_summonTexts[3];
    ZyPenetrateCellMgr m_penetrateCells;
    int m_friendApplyCount = 0;
    engine::RefPtr<ZyUserSettingData> m_userSetting;

    // Player timers and the online clock.
    void startTimersAfterPlayerData();
    void pollNotification();
    void pollNotice();
    void pollMailBox();
    void answerNotification(const Json::Value* answer);
    void answerGetNotice(const Json::Value* answer);
    void answerMailBox(const Json::Value* answer);
    void answerFriendList(const Json::Value* answer);
    void answerFriendApply(const Json::Value* answer);
    void answerRecommendFriend(const Json::Value* answer);
    void answerSearchID(const Json::Value* answer);
    void answerSearchRole(const Json::Value* answer);
    void answerAddFriend(const Json::Value* answer);
    void answerDeleteFriend(const Json::Value* answer);
    void answerProcessFriendRequest(const Json::Value* answer);
    void answerReceiveMails(const Json::Value* answer);
    void answerDeleteMail(const Json::Value* answer);
    // Sends the basic fields and `fields` to the action.
    void sendBasic(const char* urlFormat, AnswerHandler handler,
                   const Json::Value& fields = Json::Value());
    void fillSocialList(const Json::Value& list, int kind);
    // Merges a mail answer into the mail store, which keeps the unread count.
    void mergeMails(const Json::Value& answer);
    // Rewards.
    void requestGiftWithOverlay(int activityId);
    void answerActivityData(const Json::Value* answer);
    void answerActivityGift(const Json::Value* answer);
    // A refused daily gift's figures, credited: see the definition.
    void creditRefusedGift(const Json::Value& answer, int id);
    void answerCheckCDKey(const Json::Value* answer);
    void answerSignInData(const Json::Value* answer);
    void answerSignInReward(const Json::Value* answer);
    void answerOnlineRewards(const Json::Value* answer);
    void answerDailyPowerData(const Json::Value* answer);
    void answerDailyRevertPower(const Json::Value* answer);
    engine::RefPtr<engine::Array> m_activityList = engine::Array::create();
    int m_dailyPowerRecovery = 0;

    // Store and payment.
    // The target is held (unless it is the data manager itself), so it cannot dangle.
    struct PreOrder {
        engine::Object* target = nullptr;
        engine::RefPtr<engine::Object> held;
        engine::ObjectSelector selector = nullptr;
        engine::RefPtr<engine::Object> parameter;
    };
    bool offerNeedsStones(int price, engine::ObjectSelector offer);
    void alertText(const std::string& text, float fontSize, bool wrap);
    void fillProducts(engine::Array* products, const Json::Value& list);
    void creditPurchase(const Json::Value& answer, int product, bool withPopup);
    void pollOrderResult();
    void pollChargeStatus();
    void answerExtendPackage(const Json::Value* answer);
    void answerExtendFriend(const Json::Value* answer);
    void answerMaterialStore(const Json::Value* answer);
    void answerCommonStore(const Json::Value* answer);
    void answerBuyMaterial(const Json::Value* answer);
    void answerBuyBigPower(const Json::Value* answer);
    void answerStoneListType(const Json::Value* answer);
    void answerOrderResult(const Json::Value* answer);
    void answerChargeStatus(const Json::Value* answer);
    engine::RefPtr<engine::Array> m_materialProducts = engine::Array::create();
    engine::RefPtr<engine::Array> m_commonProducts = engine::Array::create();
    engine::RefPtr<engine::Array> m_stoneProducts = engine::Array::create();
    engine::RefPtr<ZyMStoneListData> m_chosenStone = ZyMStoneListData::create();
    engine::RefPtr<engine::String> m_pendingOrderId;
    engine::RefPtr<ZyTreasureData> m_pendingBundle;
    PreOrder m_preOrder;
    int m_orderPollCount = 0;
    int64_t m_orderPollStart = 0;
    std::string m_polledOrder;
    std::set<std::string> m_creditedOrders;
    int m_chargePollCount = 0;
    engine::RefPtr<engine::Array> m_socialList = engine::Array::create();
    // Nothing sets it: the id search screen searches anew every time.
    std::string m_lastSearchedId;
    int m_lastOnlineDuration = 0;
    int m_onlineBeginTime = 0;
    engine::RefPtr<engine::Array> m_onlineRewards;
    engine::RefPtr<engine::Action> m_pollAction;
    engine::RefPtr<ZyNoticeData> m_noticeData = ZyNoticeData::create();
};
