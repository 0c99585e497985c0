// The tutorial's step table, network steps and speech texts.
#include "Global/Manager/ZyTutorialManager.h"

#include <climits>
#include <sstream>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDictionaryHelper.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/JsonReaders.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "PvE/ZyMapInfoHelper.h"
#include "engine/base/NotificationCenter.h"

// Moves the player through the tutorial by one step number, read from the user information file at
// construction and written back whenever a step is completed. Completing a step looks up its jump
// in a table, and the battle number and the step sent with requests are worked out from the same
// number. The loan pets need three calls in order: load makes them, add puts them into bag and
// team, and del takes out what add recorded. Player, dungeon and battle reward are held by the
// data manager.
const char* const kTutorialNextStepNotification = "TutorialNextStepNotification";

namespace {

// The role's values after a step that moves the player on.
struct RoleAt {
    // The four values must agree. Level 3 starts at total 29 and takes 28, so level 4 starts at
    // 57, and a total of 59 is 2 into it.
    int level, totalExp, levelExp, levelMaxExp;
};

void setRole(ZyPlayerData* player, const RoleAt& role) {
    player->setRoleLevel(role.level);
    player->setRoleTotoleExp(role.totalExp);
    player->setRoleCurrentLevelExp(role.levelExp);
    player->setRoleCurrentLevelMaxExp(role.levelMaxExp);
}

// No player and no leader both give kPetPropertyNone, which sends callers to their default branch.
int leaderElement() {
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    ZyPetData* leader = player ? player->getTeamLeader() : nullptr;
    return leader ? leader->getPetProperty() : kPetPropertyNone;
}

// Every step not listed moves on by one, unreported.
struct Transition {
    ZyTutorialStep before, after;
    // When true, the step sent to the server is `after`, the one reached: completing step 2
    // reports 100.
    bool report;
};
// Branches may share a target, as 510, 512 and 813 all lead to 900, but a `before` should appear
// once, since the search stops at its first match.
const Transition kTransitions[] = {
    {1, 2, true},      {2, 100, true},    {100, 102, false},  {105, 200, false},
    {206, 502, false}, {210, 300, false}, {307, 400, true},   {410, 500, true},
    {510, 900, true},  {512, 900, true},  {813, 900, true},   {514, 600, true},
    {609, 700, false}, {710, 800, true},  {802, 804, false},  {804, 807, false},
    {901, 903, false}, {905, 1000, true}, {1002, 1100, true}, {1100, kZyTutorialStepLast, false},
};

// The loan pets with their attacks, and the battle helper's pet.
const int kLoanConfIds[] = {289, 490, 170, 171, 206};
// Paired with kLoanConfIds by index, so pet 490 gets 8000. The loop counts the ids, so a new id
// needs an attack here too.
const int kLoanAttacks[] = {42000, 8000, 50000, 50000, 50000};
const int kHelperConfId = 349;
const int kHelperAttack = 50000;
const int kLoanCreateTimeOffset = 100000;
const int kTutorialMapId = 1000;

// A card of a handbook entry at level 1 with a fixed attack; null when the handbook lacks it.
ZyCardData* loanCard(int confId, int attack) {
    const Json::Value* entry = ZyPetHandBookHelper::sharedInstance()->getPetHandBook(confId);
    ZyCardData* card = entry ? ZyCardData::createForConfId(confId) : nullptr;
    if (!card) return nullptr;
    card->loadData(*entry);
    // Level and attack are set after loadData so that the fixed values have the last word over the
    // entry's.
    card->setPetLevel(1);
    card->setAtkAtLevelOne(attack);
    return card;
}

std::string text(Enum_Display_String id) { return CGameData::sharedInstance()->GetDisStr(id); }

}  // namespace

// Resumes at the step completeCurrentStep last saved; setCurrentStep by itself does not write the
// file.
ZyTutorialManager::ZyTutorialManager() {
    std::stringstream ss;
    m_step =
        convertToInt(ss, ZyUserInfoHelper::sharedInstance()->getProperty(kUserInfoTutorialStepKey));
}

void ZyTutorialManager::completeCurrentStep() {
    const int g = g_zyStoneNumToOpenBox;
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    // A stored step at the top of the range stays there rather than wrapping.
    ZyTutorialStep next = m_step < INT_MAX ? m_step + 1 : m_step;
    bool report = false;
    for (const Transition& t : kTransitions) {
        if (t.before == m_step) {
            next = t.after;
            report = t.report;
            break;
        }
    }
    // Kept because m_step moves on before the player is adjusted, and the adjustments depend on
    // the step just finished.
    ZyTutorialStep before = m_step;
    m_step = next;
    if (report) ZyDataManager::sharedInstance()->reportTutorialStep(next);
    if (player) {
        // The gift for the coming summon tops the balance up to its price; a balance the player
        // already has is never lowered to it.
        if (before == 307 || before == 514) {
            // Adds to the balance, unlike the branch below. The division truncates: with g at 5
            // the gift is 1, and below 5 there is none.
            if (g / 5 > 0) player->setRoleMStone(player->getRoleMStone() + g / 5);
            setRole(player, before == 307 ? RoleAt{3, 29, 0, 28} : RoleAt{4, 59, 2, 28});
        } else if (before == 510 || before == 512 || before == 813) {
            // Raises the balance to g instead of adding: with g at 5, a balance of 2 becomes 5 and
            // one of 8 stays 8.
            if (player->getRoleMStone() < g) player->setRoleMStone(g);
            // Level 4 starts at total 57 and takes 28, so level 5 starts at 85 and 94 is 9 into
            // it.
            setRole(player, RoleAt{5, 94, 9, 175});
        }
    }
    ZyUserInfoHelper::sharedInstance()->setProperty(kUserInfoTutorialStepKey,
                                                    std::to_string(m_step));
    // Posted last so that listeners find the new step, the player's new values and the saved
    // property already in place.
    engine::NotificationCenter::getInstance()->postNotification(kTutorialNextStepNotification);
}

// The ranges do not overlap, so the order of the tests is free. Step 710 is sent as 400 and 905 as
// 700, while 600, 800 and 1000 go out unchanged.
int ZyTutorialManager::getNetWorkStep() const {
    if (m_step >= 2 && m_step <= 515) return -1;
    if (m_step == 0 || m_step == 1) return 900;
    if (m_step >= 901 && m_step <= 906) return 700;
    if (m_step >= 701 && m_step <= 711) return 400;
    return m_step;
}

std::string ZyTutorialManager::getTutorialText(ZyTutorialStep step) const {
    const int g = g_zyStoneNumToOpenBox;
    switch (step) {
    case -1: return text(286);
    case 3: {
        ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
        engine::String* name = player ? player->getNickName() : nullptr;
        return ZyFormatDisStr(287, name ? name->getCString() : "");
    }
    case 4: return text(288);
    case 100: {
        int element = leaderElement();
        // An element other than these three, or no leader, leaves the name empty and the sentence
        // is still built.
        std::string pet = element == kPetPropertyWater  ? text(293)
                          : element == kPetPropertyFire ? text(294)
                          : element == kPetPropertyWood ? text(295)
                                                        : std::string();
        return ZyFormatDisStr(278, pet.c_str());
    }
    case 101: return text(279);
    case 201: return text(280);
    case 203: return text(281);
    case 205: return text(282);
    case 208: {
        int element = leaderElement();
        // Each element has a pair of neighbouring texts and this is the higher id: water uses 297
        // and 296, fire 299 and 298, wood 301 and 300. Zero means no pair, and both texts stay
        // empty.
        int first = element == kPetPropertyWater  ? 297
                    : element == kPetPropertyFire ? 299
                    : element == kPetPropertyWood ? 301
                                                  : 0;
        std::string a = first ? text(first) : std::string();
        std::string b = first ? text(first - 1) : std::string();
        return ZyFormatDisStr(283, a.c_str(), b.c_str(), b.c_str());
    }
    case 210: return text(434);
    case 300: return text(284);
    case 302:
    case 305: return text(499);
    case 307:
    case 514:
    case 813: {
        // Numbers the three gifts by integer division: 307 / 250 is 1, 514 / 250 is 2 and 813 /
        // 250 is 3. A case added here must fit this formula.
        int n = step / 250;
        // With g at 5 the three gifts read 1, 1 and 3, together 5. Multiplying before dividing
        // keeps more of an uneven g: 7 gives 4, not 3.
        int stones = step == 813 ? 3 * g / 5 : g / 5;
        // n + 2 gives 3, 4 and 5, the levels completeCurrentStep sets after these steps, so both
        // places must change together.
        return ZyFormatDisStr(432, n, n == 1 ? 29 : n == 2 ? 30 : 35, n + 2, stones);
    }
    case 400: return text(291);
    case 500: return text(435);
    case 502: return text(285);
    case 507: return text(283);
    case 600: return text(433);
    case 607: return text(439);
    case 700: return text(290);
    case 800: return text(440);
    case 802: return text(443);
    case 804:
    case 806: return text(445);
    case 807: return text(446);
    case 808: return text(467);
    case 900: return text(289);
    case 1000: return text(292);
    case 1002: return text(455);
    default: return std::string();
    }
}

void ZyTutorialManager::loadTemporaryCards() {
    if (!m_loanList) m_loanList = engine::Array::create();
    // Emptied first, so loading twice before an add does not double the loan pets.
    m_loanList->removeAllObjects();
    for (std::size_t i = 0; i < sizeof kLoanConfIds / sizeof kLoanConfIds[0]; ++i) {
        ZyCardData* card = loanCard(kLoanConfIds[i], kLoanAttacks[i]);
        if (!card) continue;
        // The added amount differs by pet: 100289 for pet 289, 100490 for pet 490.
        card->setCreateTime(card->getCreateTime() + kLoanCreateTimeOffset + kLoanConfIds[i]);
        card->setPetDecline(0);
        m_loanList->addObject(card);
    }
    // Null both for a missing handbook entry and for a card that is no pet. The loan list stays
    // filled either way; only the helper is left out.
    auto* pet = dynamic_cast<ZyPetData*>(loanCard(kHelperConfId, kHelperAttack));
    ZyFriendData* helper = pet ? ZyFriendData::create() : nullptr;
    if (!helper) return;
    helper->setHelpType(2);  // an adventurer
    helper->setLeaderPet(pet);
    helper->setNickName(pet->getPetName() ? pet->getPetName() : engine::String::create(""));
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->getHelperList()->addObject(helper);
    data->setChosenHelper(helper);
}

void ZyTutorialManager::addTemporaryCards() {
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    if (m_loanList && m_loanList->count() > 0 && player) {
        player->addNewPets(m_loanList);
        // Recorded before the list is dropped, because delTemporaryCards recognises loan cards by
        // this array alone.
        m_loaned->addObjectsFromArray(m_loanList);
        int slot = 0;
        for (engine::Object* card : *m_loanList) {
            auto* pet = dynamic_cast<ZyPetData*>(card);
            // The slot number moves on only when a pet is placed, so a card that is no pet leaves
            // no gap in the team.
            if (pet && slot < ZyAtkTeam::kSlots) player->setTeamPetAtIndex(pet, slot++);
        }
    }
    // Dropped even when nothing was added, so getTemporaryCards gives null after this call in any
    // case.
    m_loanList = nullptr;
}

// A slot holding one of the player's own pets keeps it; equipment the player fitted to a loan
// pet goes back to the bag unfitted.
void ZyTutorialManager::delTemporaryCards() {
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    if (!player) return;
    for (int slot = 0; slot < ZyAtkTeam::kSlots; ++slot) {
        // Holds its own reference: the bag, the team and m_loaned each let go of the pet below,
        // while it is still in use.
        engine::RefPtr<ZyPetData> pet = player->getTeamPet(slot);
        if (!pet || !m_loaned->containsObject(pet)) continue;
        for (int equip = 0; equip < 2; ++equip) {
            ZyEquipData* card = pet->getEquipData(equip);
            // Must come before the pet itself is removed, while its equipment can still be reached
            // through it.
            if (card && m_loaned->containsObject(card)) player->removePet(card);
            if (card) card->setWearer(nullptr);
            pet->removeEquipData(equip);
        }
        player->removePet(pet);
        player->setTeamPetAtIndex(nullptr, slot);
        m_loaned->removeObject(pet);
    }
    ZyAtkTeam* second = player->getAtkTeam(2);
    for (int slot = 1; slot <= 2; ++slot)
        player->setTeamPetAtIndex(second ? second->getPetDataAtIndex(slot) : nullptr, slot);
}

// Both bounds belong to the earlier battle: 307 is still battle 1, 308 to 514 are battle 2, and
// 515 starts battle 3.
int ZyTutorialManager::getTutorialBattleNumber() const {
    return m_step <= 307 ? 1 : m_step > 514 ? 3 : 2;
}

void ZyTutorialManager::loadTutorialDungeon() {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    const int element = leaderElement();
    const int position = element == kPetPropertyFire ? 3 : element == kPetPropertyWood ? 2 : 1;
    if (ZyFirstLevel* map = ZyMapInfoHelper::sharedInstance()->getFirstLevel(kTutorialMapId)) {
        // A missing map or stage leaves the current level data as it was, and the battle is
        // readied all the same.
        if (ZySecondLevel* stage = map->getSecondLevel(position)) data->setCurrentLevelData(stage);
    }
    ZyDungeonData* dungeon = ZyDungeonData::create();
    if (!dungeon) return;
    // Loaded before it is handed to the data manager and before its power cost is read below.
    dungeon->loadTutorial(getTutorialBattleNumber());
    data->setDungeonData(dungeon);
    data->setBattleReward(ZyBattleReward::create());
    ZyPlayerData* player = data->getPlayerData();
    if (player && dungeon->getPowerDecline() != 0)
        player->setRolePower(player->getRolePower() - dungeon->getPowerDecline());
    // Comes last because this call makes the battle screen, and the dungeon and reward should be
    // in place by then.
    ZyUiPort::current()->startBattle();
}
