// The data manager's reward actions: the activity list, the fixed activity gifts, gift codes,
// the monthly sign-in, the online-time rewards and the daily free stamina.
#include <cstdint>
#include <sstream>

#include "Activity/ZyActivitySignInData.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyActivityData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyRecordFields.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyRequestUrls.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyNumbers.h"
#include "Platform/RuneDashActivity.h"

namespace {
// Fetched anew on each call and not kept, so a call goes to the port that is current at that
// moment.
ZyUiPort* ui() { return ZyUiPort::current(); }
engine::Integer* one() { return engine::Integer::create(1); }
// Makes a fresh stream for each number, so a caller after a single field needs none of its own;
// the loop in answerActivityData shares one stream instead.
int intOf(const Json::Value& answer, const char* key) {
    std::stringstream ss;
    return convertValueToInt(ss, jsonMember(answer, key));
}
// A gift count one up; the count comes from the server and may be anything.
int countedOnce(int count) { return ZyClampToInt(int64_t(count) + 1); }
}  // namespace

// Hands sendBasic the method that will take the answer. That method closes the exchange by running
// or clearing the callback under kEventActivityData, so the request and its event key belong
// together.
void ZyDataManager::requestActivityData() {
    Json::Value fields;
    fields["version"] = getVersion();
    sendBasic(kActivityDataRequest, &ZyDataManager::answerActivityData, fields);
}

// The id is sent as text, while requestOnlineRewards sends its index as a number. The answer
// method doesn't remember this id: it goes by the activity_id in the answer.
void ZyDataManager::requestGetActivityGiftData(int activityId) {
    Json::Value fields;
    fields["activity_id"] = std::to_string(activityId);
    sendBasic(kGetActivityGiftRequest, &ZyDataManager::answerActivityGift, fields);
}

void ZyDataManager::requestCheckCDKey(const std::string& code) {
    Json::Value fields;
    fields["cdkey"] = code;
    sendBasic(kCheckCDKeyRequest, &ZyDataManager::answerCheckCDKey, fields);
}

void ZyDataManager::requsetSignInData() {
    sendBasic(kGetSignInDataRequest, &ZyDataManager::answerSignInData);
}

void ZyDataManager::requsetSignInReward() {
    sendBasic(kGetSignInRewardRequest, &ZyDataManager::answerSignInReward);
}

void ZyDataManager::requestOnlineRewards(int rewardIndex) {
    Json::Value fields;
    fields["reward_idx"] = rewardIndex;
    sendBasic(kGetOnlineRewardRequest, &ZyDataManager::answerOnlineRewards, fields);
}

// The same key goes out with a fixed "1" and comes back with the number that answerDailyPowerData
// stores for requestDailyRevertPower.
void ZyDataManager::requestDailyPowerRecoveryData() {
    Json::Value fields;
    fields["get_daily_powerRecovery_number"] = "1";
    sendBasic(kGetDailyRevertPowerDataRequest, &ZyDataManager::answerDailyPowerData, fields);
}

// Sends back the number stored by the last daily-power answer, so requestDailyPowerRecoveryData
// has to be answered first. After a refused answer the number sent is 0.
void ZyDataManager::requestDailyRevertPower() {
    Json::Value fields;
    fields["dailyPowerRecovery"] = m_dailyPowerRecovery;
    sendBasic(kDailyRevertPowerRequest, &ZyDataManager::answerDailyRevertPower, fields);
}

// The special-activity screen's buttons.

void ZyDataManager::requestGiftWithOverlay(int activityId) {
    // The overlay shown after this is taken down in answerActivityGift, once the answer has passed
    // checkResult.
    requestGetActivityGiftData(activityId);
    ui()->showWaitOverlay();
}
// The object argument is ignored; it is there to give the method the shape of an object selector.
void ZyDataManager::getActivityMonth(engine::Object*) {
    requestGiftWithOverlay(kActivityMonthCard);
}
void ZyDataManager::getActivityEquip(engine::Object*) { requestGiftWithOverlay(kActivityEquip); }
void ZyDataManager::getActivityMStone(engine::Object*) { requestGiftWithOverlay(kActivityMStone); }
void ZyDataManager::getActivityHelpPoint(engine::Object*) {
    requestGiftWithOverlay(kActivityHelpPoint);
}

// Runs as the selector handed to showSummonEffect, with the new card as its object. The cast gives
// null for a null or any other kind of object, and then no detail is shown.
void ZyDataManager::getActivityEquipFinish(engine::Object* card) {
    if (auto* gift = dynamic_cast<ZyCardData*>(card))
        ui()->showCardDetail(gift, gift->getPetStartLev());
}

// Answers.

void ZyDataManager::answerActivityData(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventActivityData);
    // Emptied only after the check, so a refusal keeps the old list. An accepted answer whose
    // map_info is no array leaves the list empty and still runs the callback.
    m_activityList->removeAllObjects();
    std::stringstream ss;
    const Json::Value& maps = jsonMember(*answer, "map_info");
    if (maps.isArray()) {
        for (const Json::Value& entry : maps) {
            const Json::Value& type = jsonMember(entry, "map_type");
            // The type must come as text; a number is skipped.
            if (!type.isString()) continue;
            const int kind = convertToInt(ss, type.asString());
            ZyActivityData* record = nullptr;
            // The progress comes from the player, not from the entry; with no player the record is
            // still listed, just without it. This branch adds its own record, so it must continue
            // past the shared code below.
            if (kind >= 0 && kind <= 3) {
                ZyActivityTimeData* timed = ZyActivityTimeData::create();
                timed->loadData(entry);
                if (m_playerData) timed->setActivityProgress(m_playerData->getActivityProgress());
                m_activityList->addObject(timed);
                continue;
            }
            if (kind == 101)
                record = ZyActivityListData::create();
            else if (kind >= 102 && kind <= 107)
                record = ZyActivityJumpData::create();
            // Still null for a kind with no record type, such as 4, 100 or 108, so the entry is
            // dropped. "101" makes a list record and "103" a jump record.
            if (!record) continue;
            record->loadData(entry);
            m_activityList->addObject(record);
        }
    }
    // The callback gets only a 1; the records themselves stay in m_activityList.
    runCallback(one(), kEventActivityData);
}

void ZyDataManager::answerActivityGift(const Json::Value* answer) {
    // Both are read before the check because a refusal needs them too. hasId tells a missing id
    // apart from whatever number a missing field converts to.
    const bool hasId = jsonHasMember(*answer, "activity_id");
    const int id = intOf(*answer, "activity_id");
    if (!checkResult(*answer)) {
        clearCallback(kEventActivityGift);
        if (hasId) creditRefusedGift(*answer, id);
        return;
    }
    ui()->hideWaitOverlay();
    if (hasId && id == kActivityEquip) {
        const Json::Value& equip = jsonMember(*answer, "activity_equip");
        ZyCardData* card = ZyCardData::createWithJson(equip);
        // The gift is counted only when a card was made and there is a player to hold it. The
        // effect below needs just the card.
        if (card && m_playerData) {
            m_playerData->addNewPet(card);
            m_playerData->setActivity_Equip(countedOnce(m_playerData->getActivity_Equip()));
        }
        if (card)
            ui()->showSummonEffect(
                card->getPetStartLev(), this,
                engine::selector<engine::ObjectSelector>(&ZyDataManager::getActivityEquipFinish),
                card);
        ui()->updateNotifications(2);
        runCallback(nullptr, kEventActivityGift);
        return;
    }
    if (hasId && id == kActivityMonthCard) {
        // An accepted month-card answer credits nothing. It offers the way to the store only when
        // error_code equals the month-card id itself; the stones arrive through creditRefusedGift.
        if (intOf(*answer, "error_code") == kActivityMonthCard)
            ui()->showConfirm(CGameData::sharedInstance()->GetDisStr(616), 32, kZyGoStore);
        runCallback(nullptr, kEventActivityGift);
        return;
    }
    const Json::Value& gift = jsonMember(*answer, "gift_info");
    // Reached by the other ids and by answers with no id. The amounts are only packed for the
    // callback; the player's figures aren't changed here.
    ZyTreasureData* bundle = ZyTreasureData::create();
    bundle->setCoin(intOf(gift, "coin"));
    bundle->setMStone(intOf(gift, "mstone"));
    bundle->setFriendPoint(intOf(gift, "help_point"));
    // A card only from a single card object: an answer without one adds none.
    const Json::Value& pet = jsonMember(gift, "pet_info");
    if (pet.isObject() && !pet.empty()) {
        engine::Array* cards = engine::Array::create();
        // A card that can't be made leaves the array empty, so setPets may receive an array with
        // nothing in it.
        if (ZyCardData* card = ZyCardData::createWithJson(pet)) cards->addObject(card);
        bundle->setPets(cards);
    }
    ui()->updateNotifications(2);
    runCallback(bundle, kEventActivityGift);
}

// The server answers the three daily gifts with a refusal that carries the player's new figures,
// taken or not: a false result is how these gifts are granted, so it is credited here.
void ZyDataManager::creditRefusedGift(const Json::Value& answer, int id) {
    ZyPlayerData* player = m_playerData;
    if (!player) return;
    // A figure the answer left out keeps the player's own.
    if (id == kActivityHelpPoint) {
        // The answer carries a new total, not an amount to add: a player with 120 points and an
        // answer of 150 ends at 150. The count below goes up even if the figure was left out.
        player->setRoleHelpPoint(
            zyrecord::intOr(answer, "role_help_point", player->getRoleHelpPoint()));
        player->setActivity_HelpPoint(countedOnce(player->getActivity_HelpPoint()));
    } else if (id == kActivityMStone) {
        player->setRoleMStone(zyrecord::intOr(answer, "role_mstone", player->getRoleMStone()));
        player->setActivity_Mstone(countedOnce(player->getActivity_Mstone()));
    } else if (id == kActivityMonthCard) {
        player->setRoleMStone(zyrecord::intOr(answer, "role_mstone", player->getRoleMStone()));
        // Set, not counted up, so a repeated answer leaves it at 1.
        player->setMonthCardMstoneDaily(1);
    } else {
        // Any other id, the equip gift included, changes nothing and skips the notification
        // update.
        return;
    }
    // The stones' setter refreshed the head bars; help points show on none of them.
    ui()->updateNotifications(2);
}

void ZyDataManager::answerCheckCDKey(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventGiftCode);
    ZyCDKeyRewardData* reward = ZyCDKeyRewardData::create();
    // The reward is only loaded and passed on; nothing is credited to the player here.
    reward->loadData(jsonMember(*answer, "rewards"));
    runCallback(reward, kEventGiftCode);
}

void ZyDataManager::answerSignInData(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventSignInData);
    ZyActivitySignInDataList* calendar = nullptr;
    // An answer that is JSON null yet passes the check leaves the calendar null, so the callback
    // must accept a null object.
    if (!answer->isNull()) {
        calendar = ZyActivitySignInDataList::create();
        calendar->loadData(*answer);
    }
    runCallback(calendar, kEventSignInData);
}

void ZyDataManager::answerSignInReward(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventSignInReward);
    ZyActivitySignInData* reward = ZyActivitySignInData::create();
    // Loads from the top level of the answer, unlike the gift code, whose reward sits under
    // "rewards".
    reward->loadData(*answer);
    runCallback(reward, kEventSignInReward);
}

void ZyDataManager::answerOnlineRewards(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventOnlineReward);
    if (!answer->isNull() && m_playerData) {
        // A figure the answer left out keeps the player's own.
        ZyPlayerData* player = m_playerData;
        // The server's role_coin is the player's Gil. These are new totals that replace the old
        // ones, so handling the same answer twice doesn't add the figures twice.
        player->setRoleGil(zyrecord::intOr(*answer, "role_coin", player->getRoleGil()));
        player->setRoleMStone(zyrecord::intOr(*answer, "role_mstone", player->getRoleMStone()));
        player->setRoleHelpPoint(
            zyrecord::intOr(*answer, "role_help_point", player->getRoleHelpPoint()));
        const Json::Value& pets = jsonMember(*answer, "RewardPet");
        if (pets.isArray()) {
            // Added together: the bag is sorted once, not once a card.
            engine::Array* cards = engine::Array::create();
            for (const Json::Value& json : pets)
                if (ZyCardData* card = ZyCardData::createWithJson(json)) cards->addObject(card);
            // Skipped when no card could be made, so the bag isn't touched for nothing.
            if (cards->count()) player->addNewPets(cards);
        }
        // The cards join the bag, which tells nobody: the refresh stays.
        ui()->updateAllHeadInfo();
    }
    // The payload is null because the rewards are already on the player. It runs even when there
    // was no player to credit.
    runCallback(nullptr, kEventOnlineReward);
}

void ZyDataManager::answerDailyPowerData(const Json::Value* answer) {
    // Any answer, an unreadable one too, drops the old number, so a stale one is never sent back.
    m_dailyPowerRecovery = 0;
    // A null pointer means there is no JSON to check, so this must come before the dereference
    // below.
    if (!answer) return failAnswer();
    if (!checkResult(*answer)) return clearCallback(kEventDailyPowerData);
    m_dailyPowerRecovery = intOf(*answer, "get_daily_powerRecovery_number");
    runCallback(one(), kEventDailyPowerData);
}

void ZyDataManager::answerDailyRevertPower(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventDailyPower);
    // The field's presence is tested first, since intOf on a missing one would overwrite the
    // player's power with a number the server never sent. The callback runs either way.
    if (m_playerData && jsonHasMember(*answer, "role_power")) {
        // Its notice refreshes the head bars.
        m_playerData->setRolePower(intOf(*answer, "role_power"));
    }
    runCallback(one(), kEventDailyPower);
}
