// The player's role as the client keeps it between server answers, and its attack teams.
#include "Global/Data/ZyPlayerData.h"

#include <sstream>
#include <string>
#include <unordered_map>

#include "Global/Data/ZyActivityData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyPetSort.h"
#include "Global/Data/ZyRecordFields.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Data/ZyStonePrices.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/Clock.h"

// Holds the role, its bag of cards and its attack teams, and tells observers when a value changes.
// loadData fills everything from one server answer in a fixed order: role fields, tutorial step,
// map boxes, bag, teams, equipment links and finally the tutorial's own values. Teams point at
// pets of the bag, so most team queries go through getPetDataAtIndex, which hides a pet the player
// no longer owns. Setters that notify end in noticeChange, which stays silent during a load and
// gathers changes while notices are held.
const char* const kPlayerDataUpdateNotification = "PlayerDataUpdateNotification";

// Static, so it is shared by all player records and outlives each of them; loadData reads it from
// the role.
int ZyPlayerData::sm_role_bag_max_conf = 1000;

namespace {
// The pets the tutorial's second half puts first, in the order they are moved to the front.
const int kTutorialFrontPets[] = {10015, 253, 199};
}  // namespace

ZyAtkTeam* ZyAtkTeam::create() { return engine::finishCreate(new ZyAtkTeam(), true); }

bool ZyAtkTeam::setPetDataAtIndex(int slot, ZyPetData* pet) {
    if (slot < 0 || slot >= kSlots) {
        ZY_ASSERT_FAIL();
        return true;
    }
    // False tells the caller that nothing changed because the pet was already there. A null pet
    // empties the slot.
    if (m_slots[slot].get() == pet) return false;
    m_slots[slot] = pet;
    return true;
}

ZyPetData* ZyAtkTeam::getPetDataAtIndex(int slot) const {
    if (slot < 0 || slot >= kSlots) return nullptr;
    ZyPetData* pet = m_slots[slot];
    ZyPlayerData* player = ZyGameContext::current()->getPlayerData();
    if (!pet || !player) return pet;
    // A pet taken out of the bag stays in its slot but reads as null from here on, which spares
    // removePet a walk through the teams. The bag asked is that of the context's player; without a
    // player the slot is returned as it is.
    return player->getPetsBag()->containsObject(pet) ? pet : nullptr;
}

bool ZyAtkTeam::isPetInAttackTeam(const ZyCardData* pet) const {
    if (!pet) return false;
    // Compares the raw slots by identity, without the bag test of getPetDataAtIndex, so a removed
    // pet still counts as a member until its slot is overwritten.
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_slots[slot].get() == pet) return true;
    return false;
}

int ZyAtkTeam::petIndexNumInAttackTeam(int confId) const {
    int count = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        ZyPetData* pet = getPetDataAtIndex(slot);
        if (pet && pet->getPetConfId() == confId) ++count;
    }
    return count;
}

int ZyAtkTeam::getTeamCost() const {
    // Summed in 64 bits and clamped at the end, so large values cannot wrap around; the HP,
    // recovery and attack sums do the same.
    int64_t sum = 0;
    for (int slot = 0; slot < kSlots; ++slot)
        if (ZyPetData* pet = getPetDataAtIndex(slot)) sum += pet->getPetDecline();
    return ZyClampToInt(sum);
}

int ZyAtkTeam::getTeamHP() const {
    int64_t sum = 0;
    for (int slot = 0; slot < kSlots; ++slot)
        if (ZyPetData* pet = getPetDataAtIndex(slot)) sum += pet->getTotalHP();
    return ZyClampToInt(sum);
}

int ZyAtkTeam::getTeamRecover() const {
    int64_t sum = 0;
    for (int slot = 0; slot < kSlots; ++slot)
        if (ZyPetData* pet = getPetDataAtIndex(slot)) sum += pet->getTotalRecovery();
    return ZyClampToInt(sum);
}

int ZyAtkTeam::getTeamPropertyAttack(int element) const {
    // Each step is taken in double precision and truncated toward zero.
    int64_t sum = 0;
    // A pet of the element adds its full attack, 1.1 times it when the secondary element matches
    // too, and 0.3 times it when only the secondary one does. The fraction is lost at each pet:
    // two pets of attack 105 matching by secondary element add 31.5 each, and the sum goes 31,
    // then 62, not 63.
    for (int slot = 0; slot < kSlots; ++slot) {
        ZyPetData* pet = getPetDataAtIndex(slot);
        if (!pet) continue;
        const double attack = pet->getTotalAtk();
        const bool sub = pet->getPetSubProperty() == element;
        if (pet->getPetProperty() == element)
            sum = sub ? static_cast<int64_t>(static_cast<double>(sum) + attack * 1.1)
                      : sum + pet->getTotalAtk();
        else if (sub)
            sum = static_cast<int64_t>(static_cast<double>(sum) + attack * 0.3);
    }
    return ZyClampToInt(sum);
}

ZyPlayerData* ZyPlayerData::create() {
    ZyPlayerData* player = new ZyPlayerData();
    return engine::finishCreate(player, player->init());
}

bool ZyPlayerData::init() {
    m_activityProgress = engine::Array::create();
    m_mapBoxes = engine::Array::create();
    m_bag = engine::Array::create();
    m_teams = engine::Array::create();
    m_nickName = engine::String::create("");
    // The teams exist, empty, from the start, so that team queries work before the first answer is
    // loaded.
    for (int i = 0; i < kTeams; ++i) m_teams->addObject(ZyAtkTeam::create());
    return m_activityProgress && m_mapBoxes && m_bag && m_teams && m_nickName;
}

void ZyPlayerData::noticeChange() {
    // A record half loaded tells nobody; its loader's caller says when it is whole.
    if (m_loading) return;
    // While notices are held, however many changes come in leave one mark, which releaseNotices
    // turns into a single notice.
    if (m_noticeHolds > 0) {
        m_noticeWaiting = true;
        return;
    }
    engine::NotificationCenter::getInstance()->postNotification(kPlayerDataUpdateNotification,
                                                                this);
}

void ZyPlayerData::releaseNotices() {
    // Holds nest: only the release that ends the last one posts, and only if something changed
    // meanwhile. The test for 0 comes first so that a release without a hold cannot push the count
    // below zero.
    if (m_noticeHolds == 0 || --m_noticeHolds > 0 || !m_noticeWaiting) return;
    // Cleared before posting, so that a change an observer makes under a new hold is marked afresh
    // and not wiped out.
    m_noticeWaiting = false;
    // An observer may drop the last other reference to this record; this one keeps it alive until
    // the post returns.
    engine::RefPtr<ZyPlayerData> keep(this);
    noticeChange();
}

void ZyPlayerData::setNotifying(int& field, int value) {
    if (field == value) return;
    field = value;
    noticeChange();
}

void ZyPlayerData::setNickName(engine::String* name) {
    // Null is refused so that the name, set in init, never becomes null. Unlike the number
    // setters, this one posts even when the name is the same.
    if (!name) return;
    m_nickName = name;
    noticeChange();
}

void ZyPlayerData::setRolePower(int v) {
    if (v == m_power) return;
    // Power is capped at the maximum: with a maximum of 50, setting 60 keeps 50, and a record
    // already at 50 posts nothing.
    const int kept = v < m_powerMax ? v : m_powerMax;
    // Only the step down from a full value stamps the time: 50 to 45 of 50 does, 45 to 40 does
    // not, so the moment it stopped being full is kept. The stamp precedes the notice, so
    // observers see both new values.
    if (m_power == m_powerMax && kept < m_powerMax)
        updatePowerTime(static_cast<int>(engine::Clock::getInstance()->wallSeconds()));
    setNotifying(m_power, kept);
}

bool ZyPlayerData::saveData(Json::Value&) const { return true; }

bool ZyPlayerData::loadData(const Json::Value& answer) {
    const Json::Value& role = jsonMember(answer, "user_role_info");
    // Without a role object the load ends before any field is touched.
    if (!role.isObject()) return false;
    // Raises m_loading for the whole load and lowers it on every way out. Changes made in between
    // are dropped by noticeChange, not saved up, so the caller has to announce the finished
    // record.
    struct Loading {
        bool& flag;
        explicit Loading(bool& f) : flag(f) { flag = true; }
        ~Loading() { flag = false; }
    } loading(m_loading);
    loadRole(role, jsonMember(answer, "role_purchase_act"));

    std::stringstream ss;
    const int step = convertValueToInt(ss, jsonMember(role, "role_freshman_step"));
    // Handed on before the rest is loaded, so the context already knows the step when
    // applyTutorialStep asks it to lend pets.
    ZyGameContext::current()->setTutorialStep(step);

    loadMapBoxes(jsonMember(role, "role_map_box"));
    zyrecord::readInt(ss, role, "role_bag_max", m_bagMax);
    zyrecord::readInt(ss, role, "role_bag_max_conf", sm_role_bag_max_conf);

    // The bag and the teams belong to the role; an answer that sends them beside it is read too.
    const char* const kBagKey = "bag_info";
    const char* const kTeamsKey = "pet_team_info";
    // The bag has to come before the teams and the equipment links, since both look up their cards
    // in it.
    loadBag(jsonMember(jsonHasMember(role, kBagKey) ? role : answer, kBagKey));
    const Json::Value& teams =
        jsonMember(jsonHasMember(role, kTeamsKey) ? role : answer, kTeamsKey);
    zyrecord::readInt(ss, teams, "current", m_currentTeam);
    loadTeams(jsonMember(teams, "teams"));
    linkEquipment();
    // Last, because during the tutorial it overwrites stones, level and experience that loadRole
    // has just read.
    applyTutorialStep(step);
    return true;
}

void ZyPlayerData::loadRole(const Json::Value& role, const Json::Value& purchase) {
    using namespace zyrecord;
    std::stringstream ss;
    // A step is an array [principal, branch] or the principal step alone.
    auto readSteps = [&ss](const Json::Value& value, int& principal, int& branch) {
        // [5, 2] sets principal 5 and branch 2; a bare 7 sets the principal step and leaves the
        // branch as it was; null changes neither.
        if (value.isArray()) {
            readElementInt(ss, value, 0, principal);
            readElementInt(ss, value, 1, branch);
        } else if (!value.isNull()) {
            principal = convertValueToInt(ss, value);
        }
    };
    readSteps(jsonMember(role, "role_dung_map_step"), m_principalMapStep, m_branchMapStep);
    readSteps(jsonMember(role, "role_dung_position_step"), m_principalPositionStep,
              m_branchPositionStep);

    readInt(ss, purchase, "monthCard_deadline", m_monthCardDeadline);
    readInt(ss, role, "monthCard_gift_Mstone", m_monthCardMstoneDaily);
    readInt(ss, role, "monthCard_reborn_free", m_monthCardRebornFree);
    readInt(ss, role, "monthCard_bigPower_free", m_monthCardBigPowerFree);
    readInt(ss, purchase, "onlineRewards_count", m_onlineRewardsCount);
    const Json::Value& bigPower = jsonMember(purchase, "bigPowerBuffer");
    if (!bigPower.isNull()) {
        readInt(ss, bigPower, "buffer", m_bigPowerBuffer);
        readInt(ss, bigPower, "deadline", m_bigPowerDeadline);
        m_bigPowerOn = m_bigPowerBuffer == 1;
        // Worked out once, at load, against the server's time; it is negative when the deadline
        // has passed. The 64-bit difference is clamped rather than wrapped.
        m_bigPowerSecondsLeft = ZyClampToInt(static_cast<int64_t>(m_bigPowerDeadline) -
                                             ZyGameContext::current()->getServerTime());
    }
    readInt(ss, role, "role_activity_Mstone", m_activityMstone);
    readInt(ss, role, "role_activity_HelpPoint", m_activityHelpPoint);
    readInt(ss, role, "role_activity_Equip", m_activityEquip);
    readBool(ss, role, "role_activity_SignIn", m_activitySignIn);
    readStr(ss, role, "role_id", m_roleId);
    readStr(ss, role, "user_id", m_userId);

    const Json::Value& progress = jsonMember(role, "role_time_limit_dung");
    // Tested here first, so an answer without the list keeps the progress loaded earlier.
    if (progress.isArray())
        loadRecordArray<ZyActivityProgressData>(m_activityProgress, role, "role_time_limit_dung");

    readStr(ss, role, "role_nickname", m_nickName);
    if (!m_nickName) m_nickName = engine::String::create("");
    readInt(ss, role, "role_level", m_level);
    readInt(ss, role, "role_experience", m_totalExp);
    readInt(ss, role, "level_has_experience", m_levelExp);
    readInt(ss, role, "level_experience", m_levelMaxExp);
    // Read straight into the field, so neither the cap nor the time stamp of setRolePower applies:
    // a power above the maximum stays as sent.
    readInt(ss, role, "role_power", m_power);
    readInt(ss, role, "max_power_num", m_powerMax);
    readInt(ss, role, "role_coin", m_coins);
    readInt(ss, role, "role_mstone", m_mstone);
    readInt(ss, role, "role_union_contr", m_unionContribution);
    readInt(ss, role, "role_union_id", m_unionId);
    readInt(ss, role, "role_defense_id", m_defenseId);
    readInt(ss, role, "role_register_time", m_registerTime);
    readInt(ss, role, "role_last_login", m_lastLogin);
    readInt(ss, role, "role_help_point", m_helpPoints);
    readInt(ss, role, "max_friends_num", m_friendMax);
    readInt(ss, role, "has_friends_num", m_friendCount);
    readInt(ss, role, "role_gold_soul", m_goldSouls);
    readInt(ss, role, "role_silver_soul", m_silverSouls);
    readInt(ss, role, "max_decline_num", m_teamCostLimit);
    readInt(ss, purchase, "isFirstBuyMstone", m_firstBuyMstone);
    readInt(ss, role, "has_first_charge_pet", m_firstChargePet);
    readInt(ss, role, "has_freshman_gift", m_freshmanGift);
    readInt(ss, role, "role_power_date", m_powerDate);

    // The order is a contract: the place in this list is the index into m_tips, and clearTip
    // reports that index plus one, "petlist" as 1 and "equip" as 6.
    static const char* const kTipKeys[kTips] = {"petlist", "reinforce",  "evolve",
                                                "team",    "infodetail", "equip"};
    const Json::Value& tips = jsonMember(purchase, "freshman_tips");
    for (int i = 0; i < kTips; ++i) readBool(ss, tips, kTipKeys[i], m_tips[i]);
}

void ZyPlayerData::loadMapBoxes(const Json::Value& boxes) {
    // An answer without a box list keeps the old records, whereas loadBag empties the bag in the
    // same case.
    if (!boxes.isArray()) return;
    m_mapBoxes->removeAllObjects();
    std::stringstream ss;
    for (const Json::Value& box : boxes) {
        const int mapId = convertValueToInt(ss, jsonMember(box, "box_map_id"));
        const Json::Value& positions = jsonMember(box, "box_position_id");
        if (!positions.isArray()) continue;
        for (unsigned j = 0; j < positions.size(); ++j) {
            ZyTreasureBoxData* record = ZyTreasureBoxData::create();
            if (!record) continue;
            const Json::Value& opened = positions[j];
            record->setMapId(mapId);
            // Positions count from 1 in the order of the list: for map 3, ["1", "0"] gives
            // position 1 opened and position 2 closed.
            record->setPositionId(static_cast<int>(j) + 1);
            // Only a text counts: a bare number is a closed box.
            record->setOpened(opened.isString() && convertValueToInt(ss, opened) > 0);
            m_mapBoxes->addObject(record);
        }
    }
}

void ZyPlayerData::loadBag(const Json::Value& bag) {
    // Emptied before the type test, so an answer without a bag leaves an empty one.
    m_bag->removeAllObjects();
    if (!bag.isArray()) return;
    std::stringstream ss;
    for (const Json::Value& entry : bag) {
        if (!entry.isObject()) continue;
        const int confId = convertValueToInt(ss, jsonMember(entry, "pet_conf_id"));
        // The configuration id alone decides the class: ids above the threshold are equipment, all
        // others pets. Both are ZyCardData, which the static casts over the bag elsewhere depend
        // on.
        ZyCardData* card = confId > kEquipConfIdThreshold
                               ? static_cast<ZyCardData*>(ZyEquipData::create())
                               : ZyPetData::create();
        if (!card) continue;
        card->loadData(entry);
        m_bag->addObject(card);
    }
}

void ZyPlayerData::loadTeams(const Json::Value& teams) {
    // Maps card ids to pets for the slots below; if an id occurs twice, the first pet in bag order
    // is kept.
    std::unordered_map<std::string, ZyPetData*> petsById;
    for (engine::Object* object : *m_bag) {
        auto* pet = dynamic_cast<ZyPetData*>(object);
        if (pet && pet->getPetId()) petsById.emplace(pet->getPetId()->getString(), pet);
    }
    m_teams->removeAllObjects();
    std::stringstream ss;
    for (int t = 0; t < kTeams; ++t) {
        ZyAtkTeam* team = ZyAtkTeam::create();
        // Added before its slots are examined, so there are always kTeams teams and a missing
        // entry leaves an empty team without shifting the later ones.
        m_teams->addObject(team);
        const Json::Value& slots = jsonElement(teams, static_cast<unsigned>(t));
        if (!slots.isArray()) continue;
        std::unordered_map<const ZyPetData*, bool> placed;
        for (const Json::Value& slot : slots) {
            engine::String* id = convertValueToStr(ss, jsonMember(slot, "pet_id"));
            const int index = convertValueToInt(ss, jsonMember(slot, "index"));
            if (!id || index < 0 || index >= ZyAtkTeam::kSlots) continue;
            auto found = petsById.find(id->getString());
            // A pet may stand only once in a team and its first listed slot wins. The map is made
            // anew for each team, so the same pet can serve in several teams.
            if (found == petsById.end() || placed[found->second]) continue;
            placed[found->second] = true;
            team->setPetDataAtIndex(index, found->second);
        }
    }
}

void ZyPlayerData::linkEquipment() {
    // Each equipment id once, the first card in bag order keeping it: one pass over the bag
    // rather than one per pet and slot.
    std::unordered_map<std::string, ZyEquipData*> equipmentById;
    for (engine::Object* object : *m_bag) {
        auto* equip = dynamic_cast<ZyEquipData*>(object);
        if (equip && equip->getPetId())
            equipmentById.emplace(equip->getPetId()->getString(), equip);
    }
    if (equipmentById.empty()) return;
    for (engine::Object* object : *m_bag) {
        auto* pet = dynamic_cast<ZyPetData*>(object);
        if (!pet) continue;
        for (int slot = 0; slot < 2; ++slot) {
            engine::String* wanted = pet->getEquipID(slot);
            if (!wanted || wanted->length() == 0) continue;
            auto found = equipmentById.find(wanted->getString());
            if (found == equipmentById.end()) continue;
            ZyEquipData* equip = found->second;
            // Remembered and written back around the fitting, which could otherwise replace the
            // slot the pet's card names.
            const int subSlot = pet->getSubPropertySlot();
            pet->addEquipData(equip, slot, false);
            pet->setSubPropertySlot(subSlot);
            equip->setWearer(pet);
        }
    }
}

void ZyPlayerData::applyTutorialStep(int step) {
    // From step 900 on the server's values stand. Below it, the fields are set directly to fixed
    // values for the stage reached.
    if (step >= 900) return;
    if (step >= 600) {
        // Multiplied before dividing, which loses less to truncation: 13 would give 26 / 5 = 5,
        // where 2 * (13 / 5) gives 4.
        m_mstone = 2 * g_zyStoneNumToOpenBox / 5;
        m_level = 4;
        m_totalExp = 59;
        m_levelExp = 2;
        m_levelMaxExp = 28;
    } else if (step >= 400) {
        m_mstone = g_zyStoneNumToOpenBox / 5;
        m_level = 3;
        m_totalExp = 29;
        m_levelExp = 0;
        m_levelMaxExp = 28;
    } else {
        // Reached by every step below 400, the unknown step -1 included.
        m_mstone = 0;
        m_level = 1;
        m_totalExp = 0;
        m_levelExp = 0;
        m_levelMaxExp = 12;
    }
    // The loan pets of the tutorial's battles join the data manager's record, which this is
    // while the player answer loads.
    ZyGameContext::current()->lendTutorialPets();
}

void ZyPlayerData::setActivityProgress(engine::Array* progress) {
    if (!progress) return;
    if (!m_activityProgress) m_activityProgress = engine::Array::create();
    // Copied first because `progress` may be this record's own array, which the clearing below
    // would empty before it is read.
    engine::RefPtr<engine::Array> copy = engine::Array::createWithArray(progress);
    m_activityProgress->removeAllObjects();
    m_activityProgress->addObjectsFromArray(copy);
}

ZyCardData* ZyPlayerData::getPet(int index) const {
    if (index < 0 || static_cast<unsigned>(index) >= m_bag->count()) return nullptr;
    return dynamic_cast<ZyCardData*>(m_bag->objectAtIndex(static_cast<unsigned>(index)));
}

ZyCardData* ZyPlayerData::getPetData(int confId) const {
    // The first match in bag order wins, so with several cards of one configuration the answer
    // depends on the latest sort.
    for (engine::Object* object : *m_bag) {
        auto* card = static_cast<ZyCardData*>(object);
        if (card->getPetConfId() == confId) return card;
    }
    return nullptr;
}

ZyCardData* ZyPlayerData::getPetData(const engine::String* cardId) const {
    if (!cardId) return nullptr;
    for (engine::Object* object : *m_bag) {
        auto* card = static_cast<ZyCardData*>(object);
        if (cardId->isEqual(card->getPetId())) return card;
    }
    return nullptr;
}

int ZyPlayerData::getSameIDPetNum(int confId) const {
    int count = 0;
    for (engine::Object* object : *m_bag)
        if (static_cast<ZyCardData*>(object)->getPetConfId() == confId) ++count;
    return count;
}

ZyCardData* ZyPlayerData::getDifferentPetData(int confId, const engine::Array* excluded) const {
    for (engine::Object* object : *m_bag) {
        auto* card = static_cast<ZyCardData*>(object);
        // Only the current team rules a card out here; members of the other teams can still be
        // returned.
        if (card->getPetConfId() != confId || isPetInAttackTeam(card)) continue;
        bool taken = false;
        if (excluded) {
            for (engine::Object* other : *excluded) {
                auto* chosen = dynamic_cast<ZyCardData*>(other);
                // Matched by card id, not by identity, so another object for the same card
                // excludes it as well. An entry without an id excludes nothing.
                if (chosen && chosen->getPetId() && chosen->getPetId()->isEqual(card->getPetId()))
                    taken = true;
            }
        }
        if (!taken) return card;
    }
    return nullptr;
}

void ZyPlayerData::addNewPet(ZyCardData* card) {
    if (!card) return;
    m_bag->addObject(card);
    // Sorted at once so the bag keeps the player's chosen order; no change notice is posted.
    sortAllPetsData(false, false);
}

void ZyPlayerData::addNewPets(engine::Array* cards) {
    if (!cards) return;
    // Anything that is not a card is left out, since readers of the bag cast without checking. The
    // sort runs once, after the last card.
    for (engine::Object* object : *cards)
        if (dynamic_cast<ZyCardData*>(object)) m_bag->addObject(object);
    sortAllPetsData(false, false);
}

void ZyPlayerData::setReinforceTarget(ZyCardData* card) { m_reinforceTarget = card; }

void ZyPlayerData::removePet(engine::Object* card) {
    // The teams are not touched; getPetDataAtIndex hides the removed pet there.
    if (card) m_bag->removeObject(card);
}

void ZyPlayerData::removePets(engine::Array* cards) {
    if (!cards) return;
    // The list may be the bag itself, which must not shrink while it is being walked.
    engine::RefPtr<engine::Array> copy = engine::Array::createWithArray(cards);
    for (engine::Object* card : *copy) removePet(card);
}

void ZyPlayerData::moveToFront(bool (ZyPlayerData::*inTeam)(const ZyCardData*) const) {
    // Walks a copy, because the bag is rearranged in the loop. Each member goes behind the ones
    // already moved, so the sorted order survives in both groups: A B C D with B and D in the team
    // becomes B D A C.
    engine::RefPtr<engine::Array> sorted = engine::Array::createWithArray(m_bag);
    unsigned front = 0;
    for (engine::Object* object : *sorted) {
        if (!(this->*inTeam)(static_cast<ZyCardData*>(object))) continue;
        const int at = m_bag->indexOfObject(object);
        if (at < 0) continue;
        engine::RefPtr<engine::Object> keep = object;
        m_bag->removeObjectAtIndex(static_cast<unsigned>(at));
        m_bag->insertObject(object, front++);
    }
}

void ZyPlayerData::sortAllPetsData(bool currentTeamFirst, bool allTeamsFirst) {
    ZyPetSort::heapSortData(m_bag, ZyGameContext::current()->getPetSortType());
    // With both flags set, the second pass keeps the order the first one made: the current team
    // leads, then the members of other teams, then the rest.
    if (currentTeamFirst) moveToFront(&ZyPlayerData::isPetInAttackTeam);
    if (allTeamsFirst) moveToFront(&ZyPlayerData::isPetInAllAttackTeam);
    const int step = ZyGameContext::current()->getTutorialStep();
    // The tutorial pets are put forward only from step 600 to 9998.
    if (step < 600 || step > kZyTutorialStepLast) return;
    // Each pet found is put at index 0, so the last one listed ends up first: 199, 253, 10015.
    for (int confId : kTutorialFrontPets) {
        ZyCardData* card = getPetData(confId);
        if (!card) continue;
        // The bag may hold the only reference, and the card must survive between removal and
        // insertion.
        engine::RefPtr<ZyCardData> keep = card;
        m_bag->removeObject(card);
        m_bag->insertObject(card, 0);
    }
}

ZyAtkTeam* ZyPlayerData::getAtkTeam(int index) const {
    if (index < 0 || static_cast<unsigned>(index) >= m_teams->count()) return nullptr;
    return static_cast<ZyAtkTeam*>(m_teams->objectAtIndex(static_cast<unsigned>(index)));
}

bool ZyPlayerData::setTeamPetAtIndex(ZyPetData* pet, int slot) {
    ZyAtkTeam* team = getCurrentTeam();
    // False both when the slot already held the pet and when there is no current team.
    return team && team->setPetDataAtIndex(slot, pet);
}

bool ZyPlayerData::isPetInAttackTeam(const ZyCardData* pet) const {
    ZyAtkTeam* team = getCurrentTeam();
    return team && team->isPetInAttackTeam(pet);
}

int ZyPlayerData::petIndexNumInAttackTeam(int confId) const {
    ZyAtkTeam* team = getCurrentTeam();
    return team ? team->petIndexNumInAttackTeam(confId) : 0;
}

bool ZyPlayerData::isPetInAllAttackTeam(const ZyCardData* pet) const {
    // One team is enough: true as soon as any of them holds the pet.
    for (engine::Object* team : *m_teams)
        if (static_cast<ZyAtkTeam*>(team)->isPetInAttackTeam(pet)) return true;
    return false;
}

void ZyPlayerData::replacePetInAllAttackTeams(const ZyCardData* old, ZyPetData* pet) {
    // A null replacement is refused, so this cannot be used to empty slots. The slots are then
    // read through getPetDataAtIndex, so `old` must still be in the bag: replace first, remove
    // afterwards.
    if (!pet || !isPetInAllAttackTeam(old)) return;
    for (int t = 0; t < kTeams; ++t) {
        ZyAtkTeam* team = getAtkTeam(t);
        if (!team) continue;
        for (int slot = 0; slot < kTeamSlots; ++slot)
            if (team->getPetDataAtIndex(slot) == old) team->setPetDataAtIndex(slot, pet);
    }
}

// Generates one getter by team index for each figure below; an index without a team yields 0.
#define ZY_TEAM_QUERY(name, call)             \
    int ZyPlayerData::name(int index) const { \
        ZyAtkTeam* team = getAtkTeam(index);  \
        return team ? team->call() : 0;       \
    }
ZY_TEAM_QUERY(getTeamCostByTeamIndex, getTeamCost)
ZY_TEAM_QUERY(getTeamHPByTeamIndex, getTeamHP)
ZY_TEAM_QUERY(getTeamRecoverByTeamIndex, getTeamRecover)
ZY_TEAM_QUERY(getTeamWaterAttackByTeamIndex, getTeamWaterAttack)
ZY_TEAM_QUERY(getTeamFireAttackByTeamIndex, getTeamFireAttack)
ZY_TEAM_QUERY(getTeamWoodAttackByTeamIndex, getTeamWoodAttack)
ZY_TEAM_QUERY(getTeamLightAttackByTeamIndex, getTeamLightAttack)
ZY_TEAM_QUERY(getTeamDarkAttackByTeamIndex, getTeamDarkAttack)
#undef ZY_TEAM_QUERY

ZyPetData* ZyPlayerData::getTeamLeaderByTeamIndex(int index) const {
    // The leader is whoever stands in slot 0; null when that slot is empty or the team does not
    // exist.
    return getTeamPetByTeamNo(index, 0);
}

ZyPetData* ZyPlayerData::getTeamPetByTeamNo(int index, int slot) const {
    ZyAtkTeam* team = getAtkTeam(index);
    return team ? team->getPetDataAtIndex(slot) : nullptr;
}

bool ZyPlayerData::hasMonthCard() const {
    // The deadline second itself no longer counts, and a deadline of 0 means no card.
    return ZyGameContext::current()->getServerTime() < m_monthCardDeadline;
}

void ZyPlayerData::clearTip(int tip, bool value) {
    // Tips only go from set to cleared here, so a tip is reported once until a load sets it again.
    // `tip` must lie within 0..kTips-1.
    if (!m_tips[tip] || value) return;
    m_tips[tip] = false;
    // The server counts tips from 1, the array from 0.
    ZyGameContext::current()->reportOpenTutorialTip(tip + 1);
}
