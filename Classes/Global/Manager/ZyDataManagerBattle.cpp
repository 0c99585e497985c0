// The data manager's battle, pet, team and summoning actions, the resume of an interrupted
// battle, and the game context it gives the records.
#include <sstream>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyRecordFields.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyNetErrorCode.h"
#include "Global/Manager/ZyRequestUrls.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"

namespace {
// This code and the next are looked for in answers that checkResult has already accepted, so a
// handler must test them after that check and before it reads the payload.
const int kBattleGone = 4019;
const int kBattleOutOfDate = 7046;
// requestChangePetTeam compares the current tutorial step with this: at 999 a team change stays on
// the device, at 1000 it is sent.
const int kTeamSavedFromStep = 1000;
const int kMaxReinforceMaterials = 5;
const int kTutorialHelperConfId = 157;
const float kHomeAfterDungeonFailure = 3.0f;
const char kUnsupportedOperation[] = "The server does not support this operation.";

engine::Integer* integer(int value) { return engine::Integer::create(value); }

// The width getWindowWidth gives when there is no director to ask.
const float kDesignWidth = 640;

ZyUiPort* ui() { return ZyUiPort::current(); }

void hideRunningLoading() { ui()->hideWaitOverlay(); }

void updateHeads() { ui()->updateAllHeadInfo(); }

// checkResult keeps its envelope to itself and returns just a yes or no, so the code has to be
// read from the answer a second time.
int errorCodeOf(const Json::Value& answer) {
    ZyNetErrorCode* envelope = ZyNetErrorCode::create();
    envelope->loadData(answer);
    return envelope->getErrorCode();
}

// Gives an empty text for a null card and for a card without an id, so callers can treat both as
// an empty place with one test.
std::string idText(const ZyCardData* card) {
    return card && card->getPetId() ? card->getPetId()->getString() : std::string();
}

// Keeps the order of the cards. A null array gives an empty JSON array, and objects that are not
// cards are skipped. A card without an id still adds an empty text, so three cards of which the
// second has no id give three entries.
Json::Value cardIds(engine::Array* cards) {
    Json::Value ids(Json::arrayValue);
    if (cards)
        for (engine::Object* object : *cards)
            if (auto* card = dynamic_cast<ZyCardData*>(object)) ids.append(idText(card));
    return ids;
}

// Outside the tutorial the member is left out altogether rather than sent as zero.
void addTutorialStep(Json::Value& request) {
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning()) request["step"] = tutorial->getNetWorkStep();
}
}  // namespace

// The game context.

ZyTutorialStep ZyDataManager::getTutorialStep() const {
    return ZyTutorialManager::sharedInstance()->getCurrentStep();
}

void ZyDataManager::setTutorialStep(ZyTutorialStep step) {
    ZyTutorialManager::sharedInstance()->setCurrentStep(step);
}

void ZyDataManager::completeTutorialStep() {
    ZyTutorialManager::sharedInstance()->completeCurrentStep();
}

// The cards must be loaded before they can be added. answerTutorialPet takes them away again once
// the player owns a starter pet.
void ZyDataManager::lendTutorialPets() {
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    tutorial->loadTemporaryCards();
    tutorial->addTemporaryCards();
}

float ZyDataManager::getWindowWidth() const {
    engine::Director* director = engine::Director::peekInstance();
    return director ? director->getWinSize().width : kDesignWidth;
}

// The resume of an interrupted battle.

bool ZyDataManager::resumeBattle() {
    engine::RefPtr<ZyDungeonData> dungeon = ZyDungeonData::create();
    engine::RefPtr<ZyFriendData> helper;
    // Until the saved data has been read nothing on the manager is touched, so a false return
    // leaves its dungeon, reward and helper as they were.
    if (!ZyDungeonFullDataHelper::sharedInstance()->readBasicData(dungeon, helper)) return false;
    setDungeonData(dungeon);
    setBattleReward(ZyBattleReward::create());
    // A battle may have been saved without a helper. The list is then left alone, while the chosen
    // helper is still set to null so that an earlier choice does not stay.
    if (helper) m_helperList->addObject(helper);
    setChosenHelper(helper);
    // Registered before the request goes out, because answerDungeonReward reports through this
    // event and an event without a callback is dropped silently.
    setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyDataManager::answerResumedDungeon),
        kEventDungeon);
    requestDungeonRewardData(true);
    // With this set, a refused or cancelled rewards request leads home through abandonResume
    // instead of going back to a screen that asked. abandonResume and requestDungeonData clear it.
    m_resuming = true;
    return true;
}

// The rewards' answer while resuming: a non-zero integer puts a new battle screen in as the root,
// which restores itself from the records.
void ZyDataManager::answerResumedDungeon(engine::Object* answer) {
    // answerDungeonReward passes an integer 1 when the rewards are loaded. Null, another type or
    // zero starts nothing.
    auto* value = dynamic_cast<engine::Integer*>(answer);
    if (!value || value->getValue() == 0) return;
    ui()->startBattle();
}

// The shared way out for a handler that cannot use its answer. It makes the request being answered
// the one a retry sends again, unless an open dialog already holds another. The event's callback
// is left set, so the retried answer can still reach the screen.
void ZyDataManager::failAnswer(bool readable) {
    // An unreadable answer was recorded as it came, with the transport's reason.
    if (readable) recordFailure(m_answering, "an answer without what it needs", false);
    if (!m_netErrorDialogShown) m_failedRequest = m_answering;
    handleNetWorkError();
}

// Requests.

void ZyDataManager::requestHelpersData(int mapId, int battleId) {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["map_id"] = mapId;
    request["battle_id"] = battleId;
    sendHTTPRequest(request, kGetHelpListRequest, &ZyDataManager::answerHelpers);
}

// First of two chained requests. answerDungeon fills the record made here and then asks for the
// rewards, and answerDungeonReward finally runs the kEventDungeon callback. The screen therefore
// hears of success once, after both answers.
void ZyDataManager::requestDungeonData(int mapId, int positionId, const std::string& helperId) {
    setDungeonData(ZyDungeonData::create());
    setBattleReward(ZyBattleReward::create());
    // A new dungeon is never a resume, even when an earlier resume was left half done.
    m_resuming = false;
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["help_id"] = helperId;
    request["map_id"] = mapId;
    request["position_id"] = positionId;
    addTutorialStep(request);
    sendHTTPRequest(request, kGetDungeonDataRequest, &ZyDataManager::answerDungeon);
}

// Both ways in must have filled the dungeon record first: a new fight from the dungeon answer, a
// resume from the saved data. Without a record the request still goes out, with fight id 0 and an
// empty monster list.
void ZyDataManager::requestDungeonRewardData(bool resume) {
    ZyDungeonData* dungeon = getDungeonData();
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["fight_id"] = static_cast<Json::UInt>(dungeon ? dungeon->getFightId() : 0);
    request["selected_monsters"] =
        dungeon ? dungeon->getSelectedMonsterIds() : Json::Value(Json::arrayValue);
    request["resume"] = resume;
    sendHTTPRequest(request, kGetDungeonRewardDataRequest, &ZyDataManager::answerDungeonReward);
}

// During the tutorial nothing is sent and the callback runs at once with null instead of a
// ZyBattleSuccessData, so its receiver must cope with null.
void ZyDataManager::requestBattleSuccess() {
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning()) {
        runCallback(nullptr, kEventBattleSuccess);
        return;
    }
    ZyDungeonData* dungeon = getDungeonData();
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["fight_id"] = static_cast<Json::UInt>(dungeon ? dungeon->getFightId() : 0);
    sendHTTPRequest(request, kBattleSuccessRequest, &ZyDataManager::answerBattleSuccess);
}

void ZyDataManager::requestReviveInBattle() {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["product_number"] = "1";
    sendHTTPRequest(request, kReviveRequest, &ZyDataManager::answerRevive);
}

// Returns whether a request was sent, not whether the server took the change. Callers that get
// false must not wait for kEventChangeTeam.
bool ZyDataManager::requestChangePetTeam() {
    if (ZyTutorialManager::sharedInstance()->getCurrentStep() < kTeamSavedFromStep) return false;
    if (!m_playerData) return false;
    Json::Value team(Json::arrayValue);
    for (int slot = 0; slot < ZyPlayerData::kTeamSlots; ++slot) {
        const std::string id = idText(m_playerData->getTeamPet(slot));
        // Empty slots are left out, but the others keep their slot number: pets in slots 0 and 2
        // give two entries whose index members are 0 and 2.
        if (id.empty()) continue;
        Json::Value entry;
        entry["index"] = slot;
        entry["pet_id"] = id;
        team.append(entry);
    }
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["team"] = team;
    request["current"] = m_playerData->getCurrentTeamIndex();
    addTutorialStep(request);
    sendHTTPRequest(request, kChangePetTeamRequest, &ZyDataManager::answerChangeTeam);
    return true;
}

// Sends the whole equipment of the pet, not a change to it. With both slots empty the list goes
// out empty, which differs from sending no request.
void ZyDataManager::requestPetEquip(ZyPetData* pet) {
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning() || !pet) return;
    Json::Value equips(Json::arrayValue);
    for (int slot = 0; slot < 2; ++slot) {
        engine::String* id = pet->getEquipID(slot);
        if (!id || id->length() == 0) continue;
        Json::Value entry;
        entry["index"] = slot;
        entry["equip_id"] = id->getString();
        equips.append(entry);
    }
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["pet_id"] = idText(pet);
    request["equip_info"] = equips;
    // The slot goes out one higher than the pet holds it: 0 is sent as 1, and 1 as 2.
    request["using_prop_as_subprop"] = pet->getSubPropertySlot() + 1;
    sendHTTPRequest(request, kPetEquipRequest, &ZyDataManager::answerPetEquip);
}

// The pet to be reinforced goes as p_id and the cards spent on it as s_id.
void ZyDataManager::requestPetReinforceData(const std::string& petId, engine::Array* materials) {
    // The screens never offer more than five; the server judges what it is sent.
    ZY_ASSERT(materials && materials->count() <= static_cast<unsigned>(kMaxReinforceMaterials));
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["p_id"] = petId;
    request["s_id"] = cardIds(materials);
    addTutorialStep(request);
    sendHTTPRequest(request, kPetReinforceRequest, &ZyDataManager::answerReinforcePet);
}

void ZyDataManager::requestPetEvolveData(const std::string& petId, engine::Array* materials,
                                         int extraEvolve) {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["p_id"] = petId;
    request["isExtraEvolve"] = extraEvolve;
    // Null materials leave s_id out of the request, whereas an empty array sends it as an empty
    // list.
    if (materials) request["s_id"] = cardIds(materials);
    sendHTTPRequest(request, kPetEvolveRequest, &ZyDataManager::answerEvolvePet);
}

void ZyDataManager::requestSellPetData(engine::Array* cards) {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    // Despite its singular name the member holds an array, even for one card.
    request["pet_id"] = cardIds(cards);
    sendHTTPRequest(request, kSellPetRequest, &ZyDataManager::answerSellPet);
}

void ZyDataManager::requestOpenTreasureBox(int payType, int times) {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["pay_type"] = payType;
    request["times"] = times;
    addTutorialStep(request);
    sendHTTPRequest(request, kOpenTreasureBoxRequest, &ZyDataManager::answerOpenBox);
}

void ZyDataManager::requestTreasureRelatedData() {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    sendHTTPRequest(request, kGetHelpPointRequest, &ZyDataManager::answerBoxData);
}

void ZyDataManager::requestTutorialPet(int confId) {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["pet_conf_id"] = std::to_string(confId);
    sendHTTPRequest(request, kTutorialPetRequest, &ZyDataManager::answerTutorialPet);
}

// Replaces the helper list with a single helper built from the handbook, without asking the
// server. The list is emptied before the lookup, so a missing handbook entry leaves it empty.
void ZyDataManager::createTutorialHelpers() {
    if (!ZyTutorialManager::sharedInstance()->isTutorialRunning() || !m_helperList) return;
    m_helperList->removeAllObjects();
    const Json::Value* entry =
        ZyPetHandBookHelper::sharedInstance()->getPetHandBook(kTutorialHelperConfId);
    if (!entry) return;
    ZyPetData* pet = ZyPetData::create();
    pet->loadData(*entry);
    ZyFriendData* helper = ZyFriendData::create();
    helper->setHelpType(2);
    helper->setLeaderPet(pet);
    helper->setNickName(pet->getPetName());
    m_helperList->addObject(helper);
}

// Answers.

void ZyDataManager::answerHelpers(const Json::Value* answer) {
    if (!checkResult(*answer)) {
        // The mere presence of this member, whatever its value, marks a refusal for lack of power
        // and brings up the store. The 0 that follows tells the screen no list came.
        if (jsonHasMember(*answer, "cost_power")) ui()->showStorePopup(kZyStoreRecoverPower);
        runCallback(integer(0), kEventHelpers);
        return;
    }
    m_helperList->removeAllObjects();
    const Json::Value& list = jsonMember(*answer, "help_list");
    // The helper takes the list as raw JSON, while the records built below go into m_helperList
    // for the screens.
    ZyDungeonFullDataHelper::sharedInstance()->setHelpList(list);
    // An answer whose help_list is missing or no array counts as an empty list, and the callback
    // still gets 1.
    for (unsigned i = 0; list.isArray() && i < list.size(); ++i) {
        ZyFriendData* helper = ZyFriendData::create();
        helper->loadData(list[i]);
        helper->setListKind(0);
        m_helperList->addObject(helper);
    }
    runCallback(integer(1), kEventHelpers);
}

void ZyDataManager::answerDungeon(const Json::Value* answer) {
    // onHttpAnswer hands unreadable answers to this handler as null, so the pointer must be tested
    // before anything reads it.
    if (!answer) {
        failAnswer(false);
        // Whatever the dialog's outcome, the fight cannot start from here.
        runAction(engine::Sequence::create(
            {engine::Delay::create(kHomeAfterDungeonFailure),
             engine::CallFunction::create(this, engine::selector<engine::VoidSelector>(
                                                    &ZyDataManager::goHomeAfterFailure))}));
        return;
    }
    if (!checkResult(*answer)) {
        if (jsonHasMember(*answer, "cost_power")) ui()->showStorePopup(kZyStoreRecoverPower);
        runCallback(integer(0), kEventDungeon);
        return;
    }
    ZyDungeonData* dungeon = getDungeonData();
    if (!dungeon || !dungeon->loadData(*answer, nullptr, nullptr)) return failAnswer();
    // The callback is not run here: the fight can start only when the rewards have come too.
    requestDungeonRewardData(false);
}

void ZyDataManager::goHomeAfterFailure() { ui()->goTo(kZyGoHomeMap); }

void ZyDataManager::answerDungeonReward(const Json::Value* answer) {
    // A refused resume leaves the login screen for the home screen, as a battle that cannot be
    // rebuilt does; a refused fight start tells the screen that asked.
    if (!checkResult(*answer)) return m_resuming ? abandonResume() : refuseCallback(kEventDungeon);
    if (errorCodeOf(*answer) == kBattleGone) {
        // The battle mark is dropped before leaving, as the server no longer knows this battle.
        // This also applies when no resume is under way.
        ZyDungeonFullDataHelper::sharedInstance()->setInBattle(false);
        abandonResume();
        return;
    }
    ZyDungeonData* dungeon = getDungeonData();
    if (!dungeon || !dungeon->loadReward(*answer)) return failAnswer();
    runCallback(integer(1), kEventDungeon);
}

// The flag and the callback go before the screen changes, so a late rewards answer finds no
// callback through which answerResumedDungeon could open a battle over the home screen.
void ZyDataManager::abandonResume() {
    m_resuming = false;
    clearCallback(kEventDungeon);
    hideRunningLoading();
    ui()->goTo(kZyGoHomeMap);
    updateHeads();
}

void ZyDataManager::answerBattleSuccess(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventBattleSuccess);
    // An accepted envelope can still say the battle is out of date. The result callback is then
    // dropped, and the alert carries the way to the world map instead. A missing message leaves
    // its text empty.
    if (errorCodeOf(*answer) == kBattleOutOfDate) {
        clearCallback(kEventBattleSuccess);
        hideRunningLoading();
        std::stringstream ss;
        engine::String* message = convertValueToStr(ss, jsonMember(*answer, "msg"));
        const std::string text = message ? message->getString() : std::string();
        ui()->showAlert(text, 30, true, kZyGoWorldMap, 180);
        return;
    }
    std::stringstream ss;
    // An answer without the state keeps the player's (and the cost limit that goes with it).
    if (m_playerData) {
        bool bigPower = m_playerData->getBigPowerState();
        zyrecord::readBool(ss, *answer, "isBigPowerBufferOn", bigPower);
        m_playerData->setBigPowerState(bigPower);
    }
    // The result screen applies the answer to the player, whose notices refresh the head bars.
    ZyBattleSuccessData* result = ZyBattleSuccessData::create();
    result->loadData(*answer);
    runCallback(result, kEventBattleSuccess);
}

void ZyDataManager::answerRevive(const Json::Value* answer) {
    if (!checkResult(*answer)) return refuseCallback(kEventRevive);
    m_refusals.erase(kEventRevive);
    if (m_playerData) {
        std::stringstream ss;
        // The stones are replaced only when the answer names them, so an answer without them does
        // not set the player's to zero.
        if (jsonHasMember(*answer, "role_mstone"))
            m_playerData->setRoleMStone(convertValueToInt(ss, jsonMember(*answer, "role_mstone")));
        // Counts one more free revive used, up to the card's limit: with a limit of 3, a count of
        // 2 becomes 3 and a count of 3 stays.
        if (m_playerData->hasMonthCard() &&
            m_playerData->getMonthCardRebornFree() < getMonthCardFreeRebornTimes())
            m_playerData->setMonthCardRebornFree(m_playerData->getMonthCardRebornFree() + 1);
    }
    runCallback(integer(1), kEventRevive);
}

void ZyDataManager::answerChangeTeam(const Json::Value* answer) {
    if (!checkResult(*answer)) return refuseCallback(kEventChangeTeam);
    m_refusals.erase(kEventChangeTeam);
    runCallback(integer(1), kEventChangeTeam);
}

void ZyDataManager::answerPetEquip(const Json::Value* answer) {
    // checkResult has already shown the refusal, so dropping the callback is enough. The screen
    // gets no call for this event and must not rely on one.
    if (!checkResult(*answer)) return clearCallback(kEventPetEquip);
    runCallback(integer(1), kEventPetEquip);
}

void ZyDataManager::answerReinforcePet(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventPetReinforce);
    // Without the reinforced card the screen has nothing to put in place of the old one.
    ZyReinforceSuccessData* result = ZyReinforceSuccessData::create();
    // Tested before the coins are touched, so an unusable answer leaves the player unchanged and
    // the request can be sent again.
    if (!result->loadData(*answer)) return failAnswer(true);
    if (m_playerData && jsonHasMember(*answer, "role_coin")) {
        std::stringstream ss;
        m_playerData->setRoleGil(convertValueToInt(ss, jsonMember(*answer, "role_coin")));
    }
    runCallback(result, kEventPetReinforce);
}

void ZyDataManager::answerEvolvePet(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventPetEvolve);
    const Json::Value& card = jsonMember(*answer, "pet_info");
    // An empty object is turned away like a missing one, since it would give the screen a card
    // without data.
    if (!card.isObject() || card.empty()) return failAnswer(true);
    runCallback(ZyCardData::createWithJson(card), kEventPetEvolve);
}

void ZyDataManager::answerSellPet(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventSellPet);
    // Asked before runCallback, which empties the entry. With nobody waiting, the refresh of the
    // head bars is skipped as well.
    if (!hasCallback(kEventSellPet)) return;
    runCallback(integer(1), kEventSellPet);
    // The sale empties bag places, which tell nobody: the refresh stays.
    updateHeads();
}

void ZyDataManager::answerOpenBox(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventOpenBox);
    const Json::Value& pets = jsonMember(*answer, "pet_info");
    // A missing or wrongly typed list means the server does not know the action. An empty array is
    // a valid answer and gives a bundle without cards.
    if (!pets.isArray()) {
        ui()->showAlert(kUnsupportedOperation, 30, false);
        hideRunningLoading();
        clearCallback(kEventOpenBox);
        return;
    }
    std::stringstream ss;
    ZyTreasureData* bundle = ZyTreasureData::create();
    bundle->setCardDropIndex(convertValueToInt(ss, jsonMember(*answer, "card_drop_index")));
    bundle->setTimes(convertValueToInt(ss, jsonMember(*answer, "times")));
    engine::Array* cards = engine::Array::create();
    // Entries that make no card are skipped, so the bundle can hold fewer cards than the answer
    // lists.
    for (unsigned i = 0; i < pets.size(); ++i)
        if (ZyCardData* card = ZyCardData::createWithJson(pets[i])) cards->addObject(card);
    bundle->setPets(cards);
    runCallback(bundle, kEventOpenBox);
}

void ZyDataManager::answerBoxData(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventBoxData);
    std::stringstream ss;
    if (ZyPlayerData* player = m_playerData) {
        // A figure the answer left out keeps the player's own.
        player->setRoleHelpPoint(
            zyrecord::intOr(*answer, "role_help_point", player->getRoleHelpPoint()));
        player->setRoleMStone(zyrecord::intOr(*answer, "role_mstone", player->getRoleMStone()));
    }
    // A text the answer left out becomes empty and replaces the old one, unlike the two figures
    // above, which keep theirs.
    auto text = [&](const char* key) {
        engine::String* value = convertValueToStr(ss, jsonMember(*answer, key));
        return value ? value->getString() : std::string();
    };
    m_summonTexts[0] = text("normal_helpPointer");
    m_summonTexts[1] = text("normal_magicMstone");
    m_summonTexts[2] = text("activity");
    runCallback(integer(1), kEventBoxData);
}

// A refusal, or an answer without its pet, runs the screen's refusal call: the starter choice
// must not be lost with it.
void ZyDataManager::answerTutorialPet(const Json::Value* answer) {
    if (!checkResult(*answer)) return refuseCallback(kEventTutorialPet);
    ZyPetData* pet = ZyPetData::create();
    // An answer without its pet is taken as a refusal: an empty pet would lead every team.
    if (!pet->loadData(jsonMember(*answer, "tutorial_pet"))) {
        hideRunningLoading();
        return refuseCallback(kEventTutorialPet);
    }
    // The pet joins the player before the callback runs, so the screen can already find it there.
    if (m_playerData) m_playerData->addNewPet(pet);
    runCallback(integer(1), kEventTutorialPet);
    // The lent cards go before the teams are filled, so that each team is led by the pet the
    // player owns.
    ZyTutorialManager::sharedInstance()->delTemporaryCards();
    if (!m_playerData) return;
    // Setting the leader and sending both work on the current team, so each team is made current
    // in turn. Going down to 0 makes team 0 the last one changed and sent. Before step 1000 the
    // leaders are set here but no request goes out.
    for (int team = ZyPlayerData::kTeams - 1; team >= 0; --team) {
        m_playerData->setCurrentTeamIndex(team);
        m_playerData->setTeamPetAtIndex(pet, 0);
        requestChangePetTeam();
    }
    m_playerData->setCurrentTeamIndex(0);
    // The new leader of every team tells nobody: the refresh stays.
    updateHeads();
}
