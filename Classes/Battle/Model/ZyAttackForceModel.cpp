// The attacking team: one HP pool, one recovery, six units and the turn's damage and heal.
#include "Battle/Model/ZyAttackForceModel.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Battle/Skill/ZySkill.h"
#include "Battle/Skill/ZySkillEnemyEffects.h"
#include "Battle/Skill/ZySkillLeaderEffects.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Utils/ZyAssert.h"
#include "Global/Utils/ZyNumbers.h"

namespace {
// Effect types this file tells apart by number. handleBuffEffect multiplies HP for 34, recovery
// for 35, and for 44 whichever of the two the effect's own flags name. 41 makes manyPropertyMulti
// leave the effect's two attack properties out of its count.
const int kEffectMultiHP = 34;
const int kEffectMultiRecovery = 35;
const int kEffectPropertyAttackMulti = 41;
const int kEffectMultiAll = 44;

// Adds in 64 bits before clamping, since two large ints could overflow as a signed sum before any
// limit was applied.
int addClamped(int a, int b) { return ZyClampToInt(static_cast<int64_t>(a) + b); }
}  // namespace

ZyAttackForceModel* ZyAttackForceModel::create() {
    return engine::finishCreate(new ZyAttackForceModel(), true);
}

// Fails without a team leader, the one unit that must exist. Other slots may stay empty, so code
// walking m_units has to test for null.
bool ZyAttackForceModel::initWithData(ZyFriendData* helper) {
    ZyGameContext* game = ZyGameContext::current();
    ZyPlayerData* player = game->getPlayerData();
    ZyPetData* leader = player ? player->getTeamLeader() : nullptr;
    if (!ZY_ASSERT(leader)) return false;
    m_maxHP = player->getTeamHP();
    m_recovery = player->getTeamRecover();
    // Slots are cleared first because only those with a pet are filled below; an empty one keeps a
    // null unit and zero HP and recovery.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        m_units[slot] = nullptr;
        m_slotHP[slot] = m_slotRecovery[slot] = 0;
    }
    auto place = [this](int slot, ZyPetData* pet) {
        m_units[slot] = ZyPetModel::createWithCard(-1, pet);
        m_slotHP[slot] = pet->getTotalHP();
        m_slotRecovery[slot] = pet->getPetRecovery();
    };
    place(0, leader);
    for (int slot = 1; slot < ZyPlayerData::kTeamSlots; ++slot)
        if (ZyPetData* pet = player->getTeamPet(slot)) place(slot, pet);
    // The player's totals do not include the helper, so its HP and recovery are added here.
    // Recovery is held at 0 or more, as a negative share could otherwise turn healing into loss.
    if (ZyPetData* pet = helper ? helper->getLeaderPet() : nullptr) {
        place(kHelperSlot, pet);
        m_maxHP += pet->getTotalHP();
        m_recovery = std::max(0, m_recovery + pet->getTotalRecovery());
    }
    // HP starts full even when a battle is resumed; a saved value has to be set afterwards through
    // setAttackForceCurrentHP, which needs m_maxHP to be final for its clamp.
    m_currentHP = m_maxHP;
    m_heal = m_healStep = 0;
    if (game->isResuming())
        restoreCoolDowns(ZyDungeonFullDataHelper::sharedInstance()->getAttackSkillCoolDownTime());
    else
        recordCoolDowns();
    return true;
}

// An index out of range asserts and gives null; a valid index of an empty slot gives null without
// the assert.
ZyPetModel* ZyAttackForceModel::getAttackPetModel(int slot) const {
    if (!ZY_ASSERT(slot >= 0 && slot < kSlotCount)) return nullptr;
    return m_units[slot];
}

int ZyAttackForceModel::getIndexOfPetModel(const ZyPetModel* unit) const {
    if (!unit) return -1;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (m_units[slot].get() == unit) return slot;
    return -1;
}

// The slot's share as handleBuffEffect has left it, so it can differ from the pet card's own
// figure.
int ZyAttackForceModel::getSlotHP(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_slotHP[slot] : 0;
}

int ZyAttackForceModel::getSlotRecovery(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_slotRecovery[slot] : 0;
}

// Passes one match of orbs to every unit present, whatever its element. Above 4 orbs the hit is
// also marked as striking all enemies, for main and sub element separately, so a unit may get one
// mark, both or neither.
void ZyAttackForceModel::accumulateDamage(int count, int plus, int element) {
    for (const auto& unit : m_units) {
        if (!unit) continue;
        unit->calcAndAddDamage(count, plus, element);
        if (count <= 4) continue;
        if (unit->getProperty() == element) unit->getDamage()->setAttackAllMain(true);
        if (unit->getSubProperty() == element) unit->getDamage()->setAttackAllSub(true);
    }
}

// Three orbs heal the full recovery and each further one adds a quarter; one or two give only a
// quarter each. With recovery 1000, 4 orbs and plus 2, the share is 1.25, so 1250 + 120 = 1370 is
// added.
void ZyAttackForceModel::accumulateHP(int count, int plus) {
    float share = 0.0f;
    if (count >= 3)
        share = (count - 3) * 0.25f + 1.0f;
    else if (count >= 1)
        share = count * 0.25f;
    float recovery = static_cast<float>(m_recovery);
    m_heal += static_cast<int>(static_cast<float>(static_cast<int>(share * recovery)) +
                               plus * 0.06f * recovery);
    // The combo step is a quarter of all healing gathered so far, recomputed at each match: a heal
    // of 1370 gives 342. Matches should therefore be gathered before combos are counted, or the
    // combo bonus would feed into the step.
    m_healStep = static_cast<int>(m_heal * 0.25f);
}

// Call once per combo. The heal grows by the same fixed step each time and does not compound: 1000
// with a step of 250 becomes 1500 after two combos. Units without damage get no combo bonus.
void ZyAttackForceModel::caculateOneCombo() {
    for (const auto& unit : m_units)
        if (unit && unit->getDamage()->getMainDamage() > 0) unit->calcComboAndAddDamage();
    m_heal += m_healStep;
}

// Ends the turn's healing: what exceeds the maximum is lost, and both heal figures are cleared so
// that the next turn starts from nothing.
void ZyAttackForceModel::restoreHP() {
    m_currentHP = std::min(m_maxHP, addClamped(m_currentHP, m_heal));
    m_heal = m_healStep = 0;
    ZyDungeonFullDataHelper::sharedInstance()->recordPlayerHP(m_currentHP);
}

void ZyAttackForceModel::setAttackForceCurrentHP(int hp) {
    // Between none and the maximum: a resumed record may hold any number.
    m_currentHP = std::max(0, std::min(m_maxHP, hp));
    ZyDungeonFullDataHelper::sharedInstance()->recordPlayerHP(m_currentHP);
}

// A unit qualifies through its main or its sub property, with the same pet type tested both times.
// Neither pointer is checked here, so callers must rule out null.
bool ZyAttackForceModel::matches(ZySkillEffect* effect, const ZyPetModel* unit) const {
    ZyPetType type = static_cast<ZyPetType>(unit->getPetData()->getPetType());
    if (effect->isEffectAble(static_cast<ZyPetProperty>(unit->getProperty()), type)) return true;
    int sub = unit->getSubProperty();
    return sub != kPetPropertyNone && effect->isEffectAble(static_cast<ZyPetProperty>(sub), type);
}

void ZyAttackForceModel::multiplyDamage(float factor) {
    for (const auto& unit : m_units) {
        if (!unit) continue;
        ZyDamageStruct* damage = unit->getDamage();
        if (damage->getMainDamage() <= 0) continue;
        // The main figure contains the sub part, as manyPropertyMulti's subtraction shows, so both
        // are scaled by the same factor to keep the split between the elements.
        damage->setSubDamage(ZyTruncateToInt(damage->getSubDamage() * factor));
        unit->setDamage(ZyTruncateToInt(damage->getMainDamage() * factor), true);
    }
}

bool ZyAttackForceModel::handleAttackDamageEffects(ZySkillEffect* effect) {
    if (!effect) return false;
    float factor = effect->getSkillValue();
    bool changed = false;
    for (const auto& unit : m_units) {
        if (!unit) continue;
        ZyDamageStruct* damage = unit->getDamage();
        if (damage->getMainDamage() <= 0 || !matches(effect, unit)) continue;
        damage->setSubDamage(ZyTruncateToInt(damage->getSubDamage() * factor));
        unit->setDamage(ZyTruncateToInt(damage->getMainDamage() * factor), true);
        changed = true;
    }
    return changed;
}

// Tests whether enough different elements attack this turn. With apply false it changes nothing,
// so it can serve as a plain query.
bool ZyAttackForceModel::manyPropertyMulti(ZySkillEffect* effect, bool apply) {
    if (!effect) return false;
    int needed = static_cast<int>(effect->getSkillValue2());
    bool excludeAttackProperties = effect->getSkillEffectType() == kEffectPropertyAttackMulti;
    auto counts = [&](int element) {
        return !excludeAttackProperties || (element != effect->getSkillAttackProperty() &&
                                            element != effect->getSkillAttackProperty2());
    };
    std::set<int> elements;
    bool holds = false;
    for (const auto& unit : m_units) {
        if (!unit) continue;
        ZyDamageStruct* damage = unit->getDamage();
        // Main damage less the sub part is what the main element deals alone. The set counts an
        // element once however many units share it: mains 0 and 1 with a sub of 2 meet a need of
        // 3.
        if (damage->getMainDamage() - damage->getSubDamage() > 0 && counts(unit->getProperty()))
            elements.insert(unit->getProperty());
        if (damage->getSubDamage() > 0 && counts(unit->getSubProperty()))
            elements.insert(unit->getSubProperty());
        if (static_cast<int>(elements.size()) >= needed) {
            holds = true;
            break;
        }
    }
    // The bonus goes to each unit with damage, including those whose element was not counted.
    if (holds && apply) multiplyDamage(effect->getSkillValue());
    return holds;
}

// Returns the multiplier, or 0 when the combo is too short, in which case damage stays untouched.
// A caller must not multiply by that 0.
float ZyAttackForceModel::countComboskillDamage(int combo, ZySkillEffect* effect, bool apply) {
    if (!effect) return 0.0f;
    int low = static_cast<int>(effect->getSkillValue());
    int cap = static_cast<int>(effect->getSkillValue2());
    if (combo < low) return 0.0f;
    float multi = effect->getComboMulti();
    // A cap of -1 means a flat multiplier. Otherwise each combo above the low bound adds 0.5 up to
    // the cap: from 2.0 with low 4 and cap 7, a combo of 6 gives 3.0 and one of 9 gives 3.5.
    if (cap != -1) multi = multi + static_cast<float>(std::min(combo, cap) - low) * 0.5f;
    if (apply) multiplyDamage(multi);
    return multi;
}

void ZyAttackForceModel::handleBuffEffect(ZySkillEffect* effect) {
    if (!effect) return;
    int type = effect->getSkillEffectType();
    bool onHP = type == kEffectMultiHP || (type == kEffectMultiAll && effect->isEffectHP());
    bool onRecovery =
        type == kEffectMultiRecovery || (type == kEffectMultiAll && effect->isEffectReturn());
    if (!onHP && !onRecovery) return;
    float value = effect->getSkillValue();
    int hpSum = 0;
    int recoverySum = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!m_units[slot] || !matches(effect, m_units[slot])) continue;
        if (onHP) {
            // Only the increase is summed, before the slot itself is overwritten: 1000 at 1.5 adds
            // 500 to the team and leaves 1500 in the slot. A later buff works on the 1500, so
            // buffs compound.
            hpSum = addClamped(hpSum, ZyTruncateToInt(m_slotHP[slot] * (value - 1.0f)));
            m_slotHP[slot] = ZyTruncateToInt(m_slotHP[slot] * value);
        }
        if (onRecovery) {
            recoverySum =
                addClamped(recoverySum, ZyTruncateToInt(m_slotRecovery[slot] * (value - 1.0f)));
            m_slotRecovery[slot] = ZyTruncateToInt(m_slotRecovery[slot] * value);
        }
    }
    if (onHP) {
        m_maxHP = addClamped(m_maxHP, hpSum);
        // An HP buff also refills the team to the new maximum, so applying one after damage has
        // been taken heals it fully.
        m_currentHP = m_maxHP;
    }
    if (onRecovery) m_recovery = addClamped(m_recovery, recoverySum);
}

void ZyAttackForceModel::reduceAttackSkillCoolDownTime() {
    for (const auto& unit : m_units)
        if (unit) unit->reduceAttackSkillCoolDownTime();
    recordCoolDowns();
}

// A flat list in slot order, then skill order, with empty slots and missing skills left out. It
// carries no slot numbers, so restoreCoolDowns must walk the same team in the same order; changing
// one loop means changing the other.
std::vector<int> ZyAttackForceModel::getAttackSkillCoolDownTimes() const {
    std::vector<int> turns;
    for (const auto& unit : m_units) {
        if (!unit) continue;
        for (int skill = 0; skill < ZyPetModel::kAttackSkillCount; ++skill)
            if (unit->getAttackSkill(skill))
                turns.push_back(unit->getAttackSkillCoolDownTime(skill));
    }
    return turns;
}

void ZyAttackForceModel::recordCoolDowns() const {
    ZyDungeonFullDataHelper::sharedInstance()->recordAttackSkillCoolDownTime(
        getAttackSkillCoolDownTimes());
}

void ZyAttackForceModel::restoreCoolDowns(const std::vector<int>& turns) {
    std::size_t next = 0;
    for (const auto& unit : m_units) {
        if (!unit) continue;
        // A list that is too short leaves the remaining skills at their present turns, and surplus
        // entries are ignored.
        for (int skill = 0; skill < ZyPetModel::kAttackSkillCount && next < turns.size(); ++skill)
            if (unit->getAttackSkill(skill)) unit->setAttackSkillCoolDownTime(skill, turns[next++]);
    }
}

namespace {
// The charge the enemy holds, one turn of it used; none when it holds none.
engine::RefPtr<ZySkillEffect> useCharge(ZyPetModel* enemy, ZyEnemyHit& hit) {
    ZySkillEffects* own = enemy->getSkillEffects();
    for (unsigned i = 0; own && i < own->count(); ++i) {
        // The counted reference keeps the effect alive once it is removed from the list below, as
        // the caller still tests it.
        engine::RefPtr<ZySkillEffect> effect = own->effectAtIndex(i);
        if (effect->getSkillEffectType() != kSkillEffectTypeStorageCapacity) continue;
        // The stored damage replaces the card's attack. Only the first charge found is used: with
        // one turn left it drops to 0, leaves the enemy's list and is reported as spent.
        hit.damage = static_cast<int>(effect->getSkillValue2());
        effect->setEffectTime(effect->getEffectTime() - 1);
        if (effect->getEffectTime() <= 0) {
            hit.spentCharge = effect;
            own->getEffects()->removeObject(effect);
        }
        return effect;
    }
    return nullptr;
}

// The rage skills whose HP share holds and whose chance fires; the last one's damage stands.
void fireRages(ZyPetModel* enemy, ZyPetData* card, ZyEnemyHit& hit) {
    engine::Array* skills = card->getMonsterSkillList();
    for (unsigned i = 0; skills && i < skills->count(); ++i) {
        auto* skill = dynamic_cast<ZySkill*>(skills->objectAtIndex(i));
        ZySkillEffect* effect = skill ? skill->createSkillEffect() : nullptr;
        if (!effect || effect->getSkillEffectType() != kSkillEffectTypeHPAttackUp) continue;
        // The share in floating point, and no draw unless the HP test holds.
        const int total = card->getTotalHP();
        // Skips a card without HP before dividing by its total.
        if (total <= 0) continue;
        const float share = static_cast<float>(enemy->getCurrentHP()) / static_cast<float>(total);
        // The skill fires at or below its percentage: 2500 of 10000 HP is 0.25, which passes a
        // limit of 30.
        if (share > effect->getSkillValue2() / 100.0f) continue;
        if (!ZySkillChanceFires(effect->getSkillValue())) continue;
        hit.damage = effect->getSkillDamage();
        hit.rages.emplace_back(effect,
                               skill->getSkillName() ? skill->getSkillName()->getCString() : "");
    }
}

// One type counters at every hit, the other by chance. As asking may use up a random draw,
// takeEnemyHit asks once per effect for each hit.
bool drawsCounter(ZySkillEffect* effect) {
    const int type = effect->getSkillEffectType();
    if (type == kSkillEffectTypeCounterMultiAttack) return true;
    if (type != kSkillEffectTypeCounterRandAttack) return false;
    auto* random = dynamic_cast<ZySkillCounterRandAttackEffect*>(effect);
    return random ? random->drawsCounter()
                  : lrand48() % 100 <= static_cast<long>(effect->getSkillValue2());
}
}  // namespace

// Works out one enemy strike and takes it from the team's HP. Without an enemy or its card, an
// untouched hit is returned and HP stays as it was.
ZyEnemyHit ZyAttackForceModel::takeEnemyHit(ZyPetModel* enemy, ZySkillEffects* teamEffects) {
    ZyEnemyHit hit;
    ZyPetData* card = enemy ? enemy->getPetData() : nullptr;
    if (!card) return hit;
    hit.damage = card->getTotalAtk();
    // A charge takes precedence: while the enemy holds one, its rage skills are not tried and draw
    // no chance.
    if (!useCharge(enemy, hit)) fireRages(enemy, card, hit);

    const int maxHP = m_maxHP;
    const int curHP = m_currentHP;
    // Effects work in list order, each on the damage the previous one left. The revive test
    // therefore sees only the reductions listed before it.
    for (unsigned i = 0; teamEffects && i < teamEffects->count(); ++i) {
        ZySkillEffect* effect = teamEffects->effectAtIndex(i);
        switch (effect->getSkillEffectType()) {
        case kSkillEffectTypeReduceHurtDamage:
        case kSkillEffectTypeMultiHurtDamage:
            if (effect->isEffectAble(static_cast<ZyPetProperty>(enemy->getProperty()),
                                     static_cast<ZyPetType>(card->getPetType())))
                hit.damage = effect->handleHurtDamage(hit.damage);
            break;
        case kSkillEffectTypeHPMultiHurtDamage:
            // Applies only while the team is at full HP, judged by the value from before this
            // strike.
            if (curHP == maxHP) hit.damage = effect->handleHurtDamage(hit.damage);
            break;
        case kSkillEffectTypeRevive:
            if (effect->handleHurtDamage(hit.damage, maxHP, curHP) == 1) hit.revive = effect;
            break;
        default: break;
        }
    }
    // A second pass, because counters are based on the damage after all reductions, which is not
    // known until the first loop ends.
    for (unsigned i = 0; teamEffects && i < teamEffects->count(); ++i) {
        ZySkillEffect* effect = teamEffects->effectAtIndex(i);
        if (!drawsCounter(effect)) continue;
        effect->setBaseNum(hit.damage);
        hit.counters.emplace_back(effect);
    }
    // With a revive HP goes to 0 here and the effect is handed back in the hit; no HP is restored
    // in this method. Otherwise damage beyond the remaining HP stops at 0, while hit.damage keeps
    // the full figure.
    setAttackForceCurrentHP(hit.revive ? 0 : std::max(0, curHP - hit.damage));
    return hit;
}
