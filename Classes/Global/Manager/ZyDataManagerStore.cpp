// The data manager's store and payment actions: the paid offers with their detour when magic
// stones are lacking, the material and common stores, the big-power boost, the magic-stone
// products, and the confirmation of a channel payment by bounded polls of the game server.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyRecordFields.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyRequestUrls.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyNumbers.h"
#include "Store/ZyMStoneListData.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Clock.h"

namespace {
// Equal in value to kNotPaidYet but unrelated: this one is compared with a product index, the
// other with an error code. Changing one must not change the other.
const int kMonthCardProduct = 20001;
// A charge-status refusal meaning "not paid yet".
const int kNotPaidYet = 20001;
// Upper limit applied when a friend extension raises the player's maximum.
const int kFriendMaxCap = 300;
// The two tags differ so that restarting one kind of poll doesn't stop the other, as both run as
// actions on this same object.
const int kPollActionTag = 0x5a01;
const int kChargeActionTag = 0x5a02;

ZyUiPort* ui() { return ZyUiPort::current(); }
void showLoading() { ui()->showWaitOverlay(); }
void hideLoading() { ui()->hideWaitOverlay(); }
engine::Integer* one() { return engine::Integer::create(1); }
// Uses a fresh stream for each read, so no state is carried over from an earlier conversion.
int intOf(const Json::Value& answer, const char* key) {
    std::stringstream ss;
    return convertValueToInt(ss, jsonMember(answer, key));
}
// Accepts null and objects that are not nodes, and does nothing for them. An offer repeated after
// a purchase relies on this, because it is called with a null pop-up.
void removePopup(engine::Object* popup) {
    if (auto* node = dynamic_cast<engine::Node*>(popup)) node->removeFromParent();
}
// The cards of an array by the id rule, each loaded from its element.
engine::Array* cardsOf(const Json::Value& list) {
    // The array is returned even when the input is no array, so callers can count it without a
    // null check. Elements that give no card are left out.
    engine::Array* cards = engine::Array::create();
    if (!list.isArray()) return cards;
    for (const Json::Value& json : list)
        if (ZyCardData* card = ZyCardData::createWithJson(json)) cards->addObject(card);
    return cards;
}
}  // namespace

// Reads the product index from the digits after the last dash: "a-b-20001" gives 20001. Without a
// dash, or with no digit right after it, the result is 0.
int ZyDataManager::productIndexOfOrder(const std::string& order) {
    // The index ends the order: taken after the last "-", a role id holding one still reads.
    const size_t dash = order.rfind('-');
    if (dash == std::string::npos) return 0;
    const std::string rest = order.substr(dash + 1);
    int index = 0;
    for (char c : rest) {
        // Stops at the first character that is no digit, so "-12x" gives 12. The size check comes
        // before the multiplication: at most 100000000 passes, which grows to 1000000009 at the
        // highest and still fits an int.
        if (c < '0' || c > '9' || index > 100000000) break;
        index = index * 10 + (c - '0');
    }
    return index;
}

void ZyDataManager::alertText(const std::string& text, float fontSize, bool wrap) {
    ui()->showAlert(text, fontSize, wrap);
}

// Paid offers.

void ZyDataManager::setPreOrderAction(engine::Object* target, engine::ObjectSelector selector,
                                      engine::Object* parameter) {
    m_preOrder.target = target;
    // The target is kept in held only when it is another object; for the manager itself held stays
    // null, so it does not hold on to itself.
    m_preOrder.held = target == this ? nullptr : target;
    m_preOrder.selector = selector;
    m_preOrder.parameter = parameter;
}

// Returns true when the offer must wait: the store pop-up is open and the offer is remembered, to
// be run again by callback_repeatPreOrderEvent. Having exactly the price is enough: at a price of
// 50, 49 stones open the store and 50 don't. Without player data it returns false and the offer
// goes on to its request.
bool ZyDataManager::offerNeedsStones(int price, engine::ObjectSelector offer) {
    if (!m_playerData || m_playerData->getRoleMStone() >= price) return false;
    ui()->showStorePopup(kZyStoreMStoneLack);
    // The parameter is null because the pop-up has already been removed by then. The repeated
    // offer starts from its beginning and checks the stones again.
    setPreOrderAction(this, offer, nullptr);
    return true;
}

// The three offers share this course: close the pop-up, check the stones, register the success
// callback, send the request, show the wait overlay. The stones are taken off locally in the
// success callback, not here, so a refused request costs nothing on screen.
void ZyDataManager::goRecoveryPowerCallback(engine::Object* popup) {
    removePopup(popup);
    if (offerNeedsStones(g_zyStoneNumToRecoveryPower, engine::selector<engine::ObjectSelector>(
                                                          &ZyDataManager::goRecoveryPowerCallback)))
        return;
    // Registered before the request is sent, so that the answer finds its callback.
    setHttpRequetEventCallBack(
        this,
        engine::selector<engine::ObjectSelector>(&ZyDataManager::recoveryPowerSuccessCallback),
        kEventRecoverPower);
    requestRecoveryPower(false);
    showLoading();
}

void ZyDataManager::goExtendPackageCallback(engine::Object* popup) {
    removePopup(popup);
    // Checked before the stones: otherwise a player whose bag can't grow would be sent to the
    // store to buy stones for nothing.
    if (bagAtItsMaximum()) {
        alertText(CGameData::sharedInstance()->GetDisStr(kBagAtMaximumString), 30, true);
        return;
    }
    if (offerNeedsStones(g_zyStoneNumToExtendPackage, engine::selector<engine::ObjectSelector>(
                                                          &ZyDataManager::goExtendPackageCallback)))
        return;
    setHttpRequetEventCallBack(
        this,
        engine::selector<engine::ObjectSelector>(&ZyDataManager::extendPackageSuccessCallback),
        kEventExtendBag);
    requestExtendPackage();
    showLoading();
}

void ZyDataManager::goExtendFriendCallback(engine::Object* popup) {
    removePopup(popup);
    if (offerNeedsStones(g_zyStoneNumToExtendFriend, engine::selector<engine::ObjectSelector>(
                                                         &ZyDataManager::goExtendFriendCallback)))
        return;
    setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyDataManager::extendFriendSuccessCallback),
        kEventExtendFriend);
    requestExtendFriend();
    showLoading();
}

namespace {
// Null, an object of another type and the number 0 all count as failure, so the success callbacks
// change the player's data only after a real positive answer.
bool succeeded(engine::Object* result) {
    auto* number = dynamic_cast<engine::Integer*>(result);
    return number && number->getValue() != 0;
}
// The player's stones less a price; in 64 bits, since both come from the server.
void payStones(ZyPlayerData* player, int price) {
    player->setRoleMStone(ZyClampToInt(int64_t(player->getRoleMStone()) - price));
}
}  // namespace

// The overlay is hidden before the result is looked at, so a failure can't leave it on the screen.
void ZyDataManager::recoveryPowerSuccessCallback(engine::Object* result) {
    hideLoading();
    if (!succeeded(result) || !m_playerData) return;
    alertText(CGameData::sharedInstance()->GetDisStr(276), 30, false);
    // The setters' notices refresh the head bars.
    if (g_zyStoneNumToRecoveryPower) payStones(m_playerData, g_zyStoneNumToRecoveryPower);
    m_playerData->setRolePower(m_playerData->getRolePowerMax());
}

// Applies the extension locally: the answer handler passes on only success, so the new size is
// worked out here.
void ZyDataManager::extendPackageSuccessCallback(engine::Object* result) {
    hideLoading();
    if (!succeeded(result) || !m_playerData) return;
    alertText(CGameData::sharedInstance()->GetDisStr(277), 30, false);
    payStones(m_playerData, g_zyStoneNumToExtendPackage);
    // Adds 5 places, limited by the configured maximum or by the present size if that is larger.
    // With a maximum of 100, a bag of 98 becomes 100, not 103. A bag already at 110 stays at 110
    // and is not cut down.
    const int64_t more = int64_t(m_playerData->getRoleBagMax()) + 5;
    const int64_t most =
        std::max(ZyPlayerData::sm_role_bag_max_conf, m_playerData->getRoleBagMax());
    m_playerData->setRoleBagMax(ZyClampToInt(std::min(more, most)));
    // The bag's room shows in the pet list's bar and tells nobody: the refresh stays.
    ui()->updateAllHeadInfo();
}

void ZyDataManager::extendFriendSuccessCallback(engine::Object* result) {
    hideLoading();
    if (!succeeded(result) || !m_playerData) return;
    alertText(CGameData::sharedInstance()->GetDisStr(429), 30, false);
    payStones(m_playerData, g_zyStoneNumToExtendFriend);
    // Adds 5 in 64 bits before comparing with the cap: 290 becomes 295, and 298 becomes 300.
    const int64_t more = int64_t(m_playerData->getMaxFriendsNum()) + 5;
    m_playerData->setMaxFriendsNum(more > kFriendMaxCap ? kFriendMaxCap : ZyClampToInt(more));
}

// Without player data the answer is false, so the offer isn't blocked by a limit nobody can know.
bool ZyDataManager::bagAtItsMaximum() const {
    return m_playerData && m_playerData->getRoleBagMax() >= ZyPlayerData::sm_role_bag_max_conf;
}

// Requests.

void ZyDataManager::requestExtendPackage() {
    Json::Value fields;
    fields["product_number"] = "1";
    sendBasic(kExtendPackageReuqest, &ZyDataManager::answerExtendPackage, fields);
}

void ZyDataManager::requestExtendFriend() {
    sendBasic(kExtendFriendReuqest, &ZyDataManager::answerExtendFriend);
}

void ZyDataManager::requestGetMaterialStore() {
    Json::Value fields;
    fields["product_number"] = "1";
    sendBasic(kGetMaterialStoreRequest, &ZyDataManager::answerMaterialStore, fields);
}

void ZyDataManager::requestGetCommonStore() {
    Json::Value fields;
    fields["product_number"] = "2";
    sendBasic(kGetCommonStoreRequest, &ZyDataManager::answerCommonStore, fields);
}

void ZyDataManager::requestBuyMaterialStore(int productId, int storeId) {
    Json::Value fields;
    fields["store_id"] = std::to_string(storeId);
    fields["product_number"] = "1";
    fields["product_id"] = std::to_string(productId);
    sendBasic(kBuyMaterialStoreRequest, &ZyDataManager::answerBuyMaterial, fields);
}

void ZyDataManager::requestBuyBigPower() {
    sendBasic(kDailyBuyBigPowerRequest, &ZyDataManager::answerBuyBigPower);
}

// Sends its own small body without the basic values, so it does not go through sendBasic.
void ZyDataManager::requestGetStoneListType() {
    Json::Value request(Json::objectValue);
    request["time"] = std::to_string(engine::Clock::getInstance()->wallSeconds());
    request["platform"] = "QiHu";
    sendHTTPRequest(request, kGetStoneListTypeReuqest, &ZyDataManager::answerStoneListType);
}

// Answers.

void ZyDataManager::answerExtendPackage(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventExtendBag);
    runCallback(one(), kEventExtendBag);
}

void ZyDataManager::answerExtendFriend(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventExtendFriend);
    runCallback(one(), kEventExtendFriend);
}

void ZyDataManager::fillProducts(engine::Array* products, const Json::Value& list) {
    // Emptied first, so a missing or malformed list leaves an empty store and not the products of
    // the last answer.
    products->removeAllObjects();
    if (!list.isArray()) return;
    for (const Json::Value& entry : list) {
        ZyMaterialData* product = ZyMaterialData::create();
        product->loadData(entry);
        products->addObject(product);
    }
}

void ZyDataManager::answerMaterialStore(const Json::Value* answer) {
    // The two store answers use refuseCallback where the other answers use clearCallback; the
    // success path then erases this event's entry in m_refusals before the callback runs, so an
    // earlier refusal doesn't outlive a good answer.
    if (!checkResult(*answer)) return refuseCallback(kEventMaterialStore);
    m_refusals.erase(kEventMaterialStore);
    fillProducts(m_materialProducts, jsonMember(*answer, "product_list"));
    runCallback(one(), kEventMaterialStore);
}

void ZyDataManager::answerCommonStore(const Json::Value* answer) {
    if (!checkResult(*answer)) return refuseCallback(kEventCommonStore);
    m_refusals.erase(kEventCommonStore);
    fillProducts(m_commonProducts, jsonMember(*answer, "product_list"));
    runCallback(one(), kEventCommonStore);
}

// Handles two answer shapes. Without "allpets", the cards of "pet_info" are handed to the callback
// and the bag isn't touched here. With "allpets", the cards are put into the bag here and the
// callback gets null, so a callback must be ready for both.
void ZyDataManager::answerBuyMaterial(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventBuyMaterial);
    if (!hasCallback(kEventBuyMaterial)) return;
    std::stringstream ss;
    auto usable = [&ss](const Json::Value& json) {
        // Ids up to and including 19999 count as pets here; 20000 and above are left out, as are
        // elements that are not objects.
        return json.isObject() && convertValueToInt(ss, jsonMember(json, "pet_conf_id")) <= 19999;
    };
    const Json::Value& all = jsonMember(*answer, "allpets");
    if (all.isNull()) {
        engine::Array* cards = engine::Array::create();
        const Json::Value& info = jsonMember(*answer, "pet_info");
        if (info.isArray() || info.isObject())
            for (const Json::Value& json : info)
                if (usable(json))
                    if (ZyCardData* card = ZyCardData::createWithJson(json)) cards->addObject(card);
        runCallback(cards, kEventBuyMaterial);
        return;
    }
    if (all.isArray() && m_playerData) {
        // The cards join the bag together, which is sorted once, not once a card.
        engine::Array* cards = engine::Array::create();
        // Only collected during the loop: the team slots can't be set until the pets have been
        // added to the bag.
        std::vector<ZyPetData*> leaders;
        for (const Json::Value& json : all) {
            if (!usable(json)) continue;
            ZyCardData* card = ZyCardData::createWithJson(json);
            if (!card) continue;
            cards->addObject(card);
            auto* pet = dynamic_cast<ZyPetData*>(card);
            if (card->getPetConfId() == 1 && pet) leaders.push_back(pet);
        }
        if (cards->count()) m_playerData->addNewPets(cards);
        // The tutorial's first pet leads every team; it is in the bag by now, for a team slot
        // shows only a pet of the bag.
        for (ZyPetData* pet : leaders)
            for (int team = ZyPlayerData::kTeams - 1; team >= 0; --team) {
                m_playerData->setCurrentTeamIndex(team);
                m_playerData->setTeamPetAtIndex(pet, 0);
            }
    }
    runCallback(nullptr, kEventBuyMaterial);
}

// Takes the new stone total from the answer instead of subtracting a price, and keeps the present
// total when the answer leaves it out.
void ZyDataManager::answerBuyBigPower(const Json::Value* answer) {
    if (!checkResult(*answer)) {
        hideLoading();
        return clearCallback(kEventBuyBigPower);
    }
    if (m_playerData) {
        ZyPlayerData* player = m_playerData;
        const int deadline = intOf(jsonMember(*answer, "bigPowerBuffer"), "deadline");
        player->setRoleMStone(zyrecord::intOr(*answer, "role_mstone", player->getRoleMStone()));
        // Added in 64 bits and clamped, so a large value can't wrap round to a negative number.
        player->setMaxDeclineNum(
            ZyClampToInt(int64_t(player->getMaxDeclineNum()) + getBigPowerIncrease()));
        player->setBigPowerState(true);
        player->setBigPowerRemainTime(deadline);
        // Counts one more free use for a month card holder, but stops at the allowed number: with
        // a limit of 2 the count goes 0, 1, 2 and then stays.
        if (player->hasMonthCard() &&
            player->getMonthCardBigPowerFree() < getMonthCardFreeBigPowerTimes())
            player->setMonthCardBigPowerFree(player->getMonthCardBigPowerFree() + 1);
    }
    runCallback(one(), kEventBuyBigPower);
}

void ZyDataManager::answerStoneListType(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventStoneListType);
    const Json::Value& platform = jsonMember(*answer, "platform");
    // A missing "platform" keeps the products already loaded, while one that is present but no
    // object empties the list.
    if (!platform.isNull()) {
        m_stoneProducts->removeAllObjects();
        std::stringstream ss;
        if (platform.isObject()) {
            // Ordered by index, equal ones in the order read: a stable sort gives the place each
            // would take before the first greater one.
            std::vector<ZyMStoneListData*> products;
            for (auto it = platform.begin(); it != platform.end(); ++it) {
                if (!it->isObject()) continue;
                // Copied because the answer is const and the member needs its key added as "index"
                // before loading.
                Json::Value member = *it;
                member["index"] = it.name();
                ZyMStoneListData* product = ZyMStoneListData::create();
                if (product->loadData(member)) products.push_back(product);
            }
            // JSON members are walked in the order of their keys as text, where "10" comes before
            // "2", so the order read can't serve as the display order.
            std::stable_sort(products.begin(), products.end(),
                             [](const ZyMStoneListData* a, const ZyMStoneListData* b) {
                                 return a->getIndex() < b->getIndex();
                             });
            for (ZyMStoneListData* product : products) m_stoneProducts->addObject(product);
        }
    }
    runCallback(one(), kEventStoneListType);
}

// Copies the values into m_chosenStone instead of keeping the pointer, because answerStoneListType
// empties the product list and the choice has to outlast that.
void ZyDataManager::setQiHuStoneListData(ZyMStoneListData* product) {
    if (!product) return;
    m_chosenStone->setIndex(product->getIndex());
    m_chosenStone->setPrice(product->getPrice());
    m_chosenStone->setNum(product->getNum());
}

// Payment confirmation by order result.

void ZyDataManager::thirdPartyPayCallback(const std::string& order, bool retry) {
    if (order.empty()) return;
    record("thirdPartyPayCallback", {order, retry ? "true" : "false"});
    hideLoading();
    const int64_t now = engine::Clock::getInstance()->nowNanos();
    if (!retry) {
        m_orderPollCount = 0;
        m_orderPollStart = now;
    } else {
        ++m_orderPollCount;
        // Bounded: the server may confirm later; the player's next data then holds the stones.
        if (m_orderPollCount > kMaxOrderPolls ||
            now - m_orderPollStart > static_cast<int64_t>(kMaxOrderPollSeconds) * 1000000000) {
            // Clearing the order is what ends the chain: an unconfirmed answer that still arrives
            // finds it empty and asks no more.
            m_polledOrder.clear();
            alertText(CGameData::sharedInstance()->GetDisStr(kPaymentUnconfirmedString), 30, true);
            return;
        }
    }
    showLoading();
    m_polledOrder = order;
    // One poll waits at a time.
    stopActionByTag(kPollActionTag);
    engine::Action* poll = engine::Sequence::create(
        {engine::Delay::create(retry ? 1.5f : 0.05f),
         engine::CallFunction::create(
             this, engine::selector<engine::VoidSelector>(&ZyDataManager::pollOrderResult))});
    poll->setTag(kPollActionTag);
    runAction(poll);
}

void ZyDataManager::pollOrderResult() {
    // The order may have been cleared during the delay, by a confirmation for example, and then no
    // request is sent.
    if (!m_polledOrder.empty()) requestOrderResult(m_polledOrder);
}

void ZyDataManager::requestOrderResult(const std::string& order) {
    hideLoading();
    Json::Value fields;
    fields["order"] = order;
    sendBasic(kGetOrderResultRequest, &ZyDataManager::answerOrderResult, fields);
}

// Applies a confirmed purchase to the player for both ways of confirmation. The order route asks
// for the reward pop-up, the charge route does not. A month card updates its deadline, while other
// products update the first-purchase mark and prepare the reward bundle.
void ZyDataManager::creditPurchase(const Json::Value& answer, int product, bool withPopup) {
    ZyPlayerData* player = m_playerData;
    if (!player) return;
    // With 100 stones before the order and 60 bought, the player ends with 160.
    const int bought = intOf(answer, "order_mstone");
    // The stones before the order, the player's own when the answer leaves them out; summed in
    // 64 bits, since an answer's figures may be anything.
    const int before = zyrecord::intOr(answer, "role_mstone", player->getRoleMStone());
    player->setRoleMStone(ZyClampToInt(int64_t(before) + bought));
    if (product == kMonthCardProduct) {
        alertText(ZyFormatDisStr(611, bought, getMonthCardFreeBigPowerTimes()), 30, true);
        player->setMonthCardRemainTime(
            zyrecord::intOr(answer, "monthcard_deadline", player->getMonthCardRemainTime()));
    } else {
        // Stored before the pop-up is built, because the choice of its text below reads this mark.
        player->setIsFirstBuyMstone(
            zyrecord::intOr(answer, "firstbuy", player->getIsFirstBuyMstone()));
        ZyTreasureData* bundle = ZyTreasureData::create();
        bundle->setMStone(bought);
        const Json::Value& pets = jsonMember(answer, "RewardEquip_pets");
        const int promotion = intOf(answer, "spanBuyMstone_sum");
        // The bundle is kept for later only when the answer brings both pets and a non-zero
        // promotion sum. The sum is put into it only for more than one card, and
        // callback_repeatPreOrderEvent shows its message only when that sum is above 0.
        if (pets.isArray() && promotion != 0) {
            engine::Array* cards = cardsOf(pets);
            bundle->setPets(cards);
            if (cards->count() > 1) bundle->setPromotionSum(promotion);
            m_pendingBundle = bundle;
        }
        if (withPopup)
            ui()->showStorePopup(kZyStoreTreasureAttach, bundle,
                                 CGameData::sharedInstance()->GetDisStr(
                                     player->getIsFirstBuyMstone() == 1 ? 502 : 17));
    }
}

void ZyDataManager::answerOrderResult(const Json::Value* answer) {
    const Json::Value& order = jsonMember(*answer, "order");
    if (!checkResult(*answer)) {
        // Not confirmed yet: ask again, within the bound.
        if (order.isString() && !m_polledOrder.empty())
            thirdPartyPayCallback(order.asString(), true);
        return;
    }
    hideLoading();
    const std::string text = order.isString() ? order.asString() : m_polledOrder;
    // An order is credited once, however many answers confirm it.
    if (!m_creditedOrders.insert(text).second) return;
    // A late confirmation of an earlier order must not stop the polling of the present one, so the
    // order is cleared only when the two match.
    if (text == m_polledOrder) m_polledOrder.clear();
    creditPurchase(*answer, productIndexOfOrder(text), true);
}

// Payment confirmation by charge status.

void ZyDataManager::requestChargeStatus() {
    record("requestChargeStatus", {});
    // While the information block is up it already tells the player to wait, so repeat polls don't
    // lay the overlay over it.
    if (!ui()->hasInformationBlock()) ui()->showWaitOverlay();
    Json::Value fields(Json::objectValue);
    if (m_pendingOrderId) fields["order_id"] = m_pendingOrderId->getString();
    sendBasic(kGetChargeStatusRequest, &ZyDataManager::answerChargeStatus, fields);
}

void ZyDataManager::pollChargeStatus() { requestChargeStatus(); }

// Reads the result envelope itself instead of calling checkResult, since "not paid yet" has to be
// told apart from a real refusal. That code schedules another poll until the limit is reached;
// other refusals end the wait and show the server's message if there is one.
void ZyDataManager::answerChargeStatus(const Json::Value* answer) {
    ZyNetErrorCode* envelope = ZyNetErrorCode::create();
    envelope->loadData(*answer);
    if (envelope->getResult()) {
        // Reset on each way out of the polling, so that the next payment starts with its full
        // number of polls.
        m_chargePollCount = 0;
        ui()->removeInformationBlock();
        const int product = intOf(*answer, "orderIndx");
        creditPurchase(*answer, product, false);
        if (product != kMonthCardProduct)
            runCallback(engine::Integer::create(intOf(*answer, "order_mstone")),
                        kEventChargeStatus);
        return;
    }
    ui()->hideWaitOverlay();
    if (envelope->getErrorCode() == kNotPaidYet && m_chargePollCount < kMaxChargePolls) {
        ++m_chargePollCount;
        // Shown once and left up between polls; a later poll finds it there and doesn't open a
        // second one.
        if (!ui()->hasInformationBlock())
            ui()->showInformationBlock({CGameData::sharedInstance()->GetDisStr(272),
                                        CGameData::sharedInstance()->GetDisStr(273)});
        // Removes a poll still waiting, so two chains can't run side by side and use up the count
        // twice as fast.
        stopActionByTag(kChargeActionTag);
        engine::Action* poll = engine::Sequence::create(
            {engine::Delay::create(10.0f),
             engine::CallFunction::create(
                 this, engine::selector<engine::VoidSelector>(&ZyDataManager::pollChargeStatus))});
        poll->setTag(kChargeActionTag);
        runAction(poll);
        return;
    }
    // Refused, or still unpaid after the last poll.
    m_chargePollCount = 0;
    ui()->removeInformationBlock();
    if (envelope->getErrorCode() == kNotPaidYet)
        alertText(CGameData::sharedInstance()->GetDisStr(kPaymentUnconfirmedString), 30, true);
    else if (envelope->getMessage())
        showAlert(envelope->getMessage()->getString());
    clearCallback(kEventChargeStatus);
}

// After the reward pop-up.

void ZyDataManager::callback_repeatPreOrderEvent(engine::Object* popup) {
    removePopup(popup);
    if (m_pendingBundle && m_pendingBundle->getPromotionSum() > 0)
        ui()->showMessage(
            ZyFormatDisStr(550, m_pendingBundle->getPromotionSum(),
                           static_cast<int>(m_pendingBundle->getPets()->count())),
            CGameData::sharedInstance()->GetDisStr(59), this,
            engine::selector<engine::ObjectSelector>(&ZyDataManager::confirmReceivecallback));
    if (!m_preOrder.target || !m_preOrder.selector) return;
    // Copied and cleared before the call, not after. The repeated offer may still lack stones and
    // store itself again through offerNeedsStones; clearing afterwards would wipe that new entry.
    const PreOrder action = m_preOrder;
    m_preOrder = PreOrder();
    // A battle screen's action (its revive) runs only while that screen is the one shown.
    auto* battle = dynamic_cast<ZyBattleRecorder*>(action.target);
    // The stored action is already cleared here, so one belonging to a battle that is no longer
    // shown is dropped for good.
    if (battle && battle != ui()->runningBattle()) return;
    (action.target->*action.selector)(action.parameter);
}

void ZyDataManager::confirmReceivecallback(engine::Object* dialog) {
    removePopup(dialog);
    ui()->showStorePopup(kZyStoreBuyMStoneReward, m_pendingBundle);
    // Set to 0 so that the promotion message isn't offered again for the same bundle; the bundle
    // itself stays available to the pop-up.
    if (m_pendingBundle) m_pendingBundle->setPromotionSum(0);
}
