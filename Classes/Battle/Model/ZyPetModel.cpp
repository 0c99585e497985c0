// One battle unit (a team pet or an enemy), its damage of the turn and its observer.
#include "Battle/Model/ZyPetModel.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "Battle/Skill/ZySkill.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Utils/ZyNumbers.h"
#include "engine/base/NotificationCenter.h"

// Keeps one unit's battle state and tells an optional observer about its changes. Damage to deal
// is gathered in the last record of the damage list: chains add to it first, then combos add a
// fixed step. Damage to take uses one calculation twice: attackTest plans the hit on the predicted
// HP and queues it, and beAttacked later takes it from the real HP and drops the oldest plan, so
// plans and hits must come in the same order. A hit that empties the HP leads to die(), which
// credits the drops, announces the death and updates the saved dungeon state.
const char* const kMonsterDiedNotification = "MonsterDiedNotification";

namespace {
const int kLastTutorialStep = 9998;
const int kEffectDefenceBreak = 8;
const int kEffectPoison = 9;
const int kEffectAddActionTime = 7;
const int kEffectHPMulti = 5;
// The attacker slot a poison tick is dealt from.
const int kPoisonSlot = 1;

// Damage grows from card numbers and skill factors; beyond the int range it stays at the top.
int truncateToInt(double value) {
    // A value that is not a number is unequal to itself. Without this line the negated test below
    // would turn it into INT_MIN instead of 0.
    if (value != value) return 0;
    if (!(value > static_cast<double>(INT_MIN))) return INT_MIN;
    // The limits are tested before the cast because converting a double outside the int range is
    // undefined. 3e9, for example, gives INT_MAX.
    if (!(value < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(value);
}

// The sum is made in 64 bits, so two large ints cannot overflow before the clamp.
int addClamped(int a, int b) { return ZyClampToInt(static_cast<int64_t>(a) + b); }
}  // namespace

ZyDamageStruct* ZyDamageStruct::create() {
    return engine::finishCreate(new ZyDamageStruct(), true);
}

ZyPetModel::ZyPetModel(int index) : m_index(index) {}

ZyPetModel::~ZyPetModel() {
    // The effect list is reference counted and may outlive the unit, so it must not keep pointing
    // at it.
    if (m_effects) m_effects->setObserver(nullptr);
}

ZyPetModel* ZyPetModel::create(int index) {
    ZyPetModel* unit = new ZyPetModel(index);
    return engine::finishCreate(unit, unit->init());
}

ZyPetModel* ZyPetModel::createWithCard(int index, ZyPetData* card) {
    ZyPetModel* unit = new ZyPetModel(index);
    // init() has to come first, because initWithCard() empties the damage and effect lists that
    // init() makes.
    return engine::finishCreate(unit, unit->init() && unit->initWithCard(card));
}

bool ZyPetModel::init() {
    m_damageList = engine::Array::create();
    m_effects = ZySkillEffects::create();
    // An effect that ends comes back through removeSkillEffectNotify(), which passes it on to the
    // unit's own observer.
    m_effects->setObserver(this);
    return true;
}

bool ZyPetModel::initWithCard(ZyPetData* card) {
    // Tested before anything is changed, so a failed call leaves the unit as it was.
    if (!card) return false;
    m_card = card;
    m_hp = m_predictedHP = card->getPetHP();
    m_plannedHits.clear();
    drawFirstActionWait();
    m_damageList->removeAllObjects();
    m_effects->removeAllEffects();
    // Every skill the pet brings starts a battle at its full cool-down.
    ZySkill* skills[] = {card->getSkill(), card->getEquipSkill(0, true),
                         card->getEquipSkill(1, true), card->getEquipLeaderSkill(0, true),
                         card->getEquipLeaderSkill(1, true)};
    for (ZySkill* skill : skills)
        if (skill) skill->setCurDownTime(skill->getSkillDownTime());
    return true;
}

// Past the tutorial the first wait is drawn at random from the card's down time; during it the
// wait is fixed by the pet's configuration id, so the fight runs the same each time. m_card must
// be set before the call.
void ZyPetModel::drawFirstActionWait() {
    if (ZyGameContext::current()->getTutorialStep() > kLastTutorialStep) {
        int cd = m_card->getMonsterDownTime();
        // A down time up to 3 gives any wait from 1 to that number. A longer one gives only its
        // upper part: 10 gives 5 + 1 + (0..4), so 6 to 10, and 5 gives 3 to 5.
        if (cd <= 0)
            m_actionWait = 0;
        else if (cd <= 3)
            m_actionWait = static_cast<int>(lrand48() % cd) + 1;
        else
            m_actionWait = static_cast<int>(lrand48() % (cd - cd / 2)) + cd / 2 + 1;
        return;
    }
    switch (m_card->getPetConfId()) {
    case 90001: m_actionWait = 1; break;
    case 55: m_actionWait = 0; break;
    default: m_actionWait = 10; break;
    }
}

void ZyPetModel::removeSkillEffectNotify(ZySkillEffect* effect) {
    if (m_observer) m_observer->removeEffectNotify(effect);
}

int ZyPetModel::getProperty() const { return m_card ? m_card->getPetProperty() : kPetPropertyNone; }

int ZyPetModel::getSubProperty() const {
    return m_card ? m_card->getPetSubProperty() : kPetPropertyNone;
}

void ZyPetModel::restoreHP(int hp) {
    m_hp = m_predictedHP = hp;
    // Old plans would otherwise be subtracted from the restored HP at the next landing.
    m_plannedHits.clear();
}

void ZyPetModel::setObserver(ZyPetDataObserver* observer) {
    m_observer = observer;
    if (!observer) return;
    // An observer attached in mid-battle has missed the earlier notices, so the active effects are
    // told again.
    for (unsigned i = 0; i < m_effects->count(); ++i)
        observer->attackedNotify(m_effects->effectAtIndex(i), "");
    // A missing skill reports -1 and so is not announced as ready.
    if (getAttackSkillCoolDownTime(0) == 0) observer->skillReadyNotify(0);
}

ZySkill* ZyPetModel::getAttackSkill(int skill) const {
    if (!m_card) return nullptr;
    switch (skill) {
    case 0: return m_card->getSkill();
    case 1:
    // Skills 1 and 2 are equipment slots 0 and 1.
    case 2: return m_card->getEquipSkill(skill - 1, true);
    default: return nullptr;
    }
}

int ZyPetModel::getAttackSkillCoolDownTime(int skill) const {
    ZySkill* record = getAttackSkill(skill);
    // -1 keeps a missing skill apart from a ready one, which is at 0.
    return record ? record->getCurDownTime() : -1;
}

void ZyPetModel::setAttackSkillCoolDownTime(int skill, int turns) {
    ZySkill* record = getAttackSkill(skill);
    if (!record) return;
    record->setCurDownTime(turns);
    if (turns == 0 && m_observer) m_observer->skillReadyNotify(skill);
}

void ZyPetModel::reduceAttackSkillCoolDownTime() {
    for (int i = 0; i < kAttackSkillCount; ++i) {
        ZySkill* record = getAttackSkill(i);
        if (!record) continue;
        record->setCurDownTime(std::max(0, record->getCurDownTime() - 1));
        // A skill already at 0 stays there and is announced again on each call, so the observer
        // must accept repeated notices.
        if (record->getCurDownTime() == 0 && m_observer) m_observer->skillReadyNotify(i);
    }
}

void ZyPetModel::releaseAttackSkill(int skill) {
    if (m_observer) m_observer->skillReleasedNotify(skill);
}

ZyDamageStruct* ZyPetModel::getDamage() {
    if (m_damageList->count() == 0) {
        ZyDamageStruct* damage = ZyDamageStruct::create();
        damage->setProperty(getProperty());
        damage->setSubProperty(getSubProperty());
        m_damageList->addObject(damage);
    }
    // Setters called on this pointer act on the current turn only until clearDamage() appends a
    // newer record.
    return static_cast<ZyDamageStruct*>(m_damageList->lastObject());
}

// Appends a record rather than resetting the old one, so earlier turns stay in the damage list.
// The new record's combo steps are 0 until a chain sets them.
void ZyPetModel::clearDamage() {
    ZyDamageStruct* damage = ZyDamageStruct::create();
    damage->setProperty(getProperty());
    damage->setSubProperty(getSubProperty());
    m_damageList->addObject(damage);
    if (m_observer) m_observer->clearDamageNotify();
}

void ZyPetModel::setDamage(int amount, bool show) {
    ZyDamageStruct* damage = getDamage();
    // The amount replaces the main damage; callers that want to add must pass the sum.
    damage->setMainDamage(amount);
    if (!show || !m_observer) return;
    int sub = damage->getSubDamage();
    if (sub == 0) {
        m_observer->accumulateDamageNotify(amount);
        return;
    }
    // The main damage includes the sub-element share, so the two are announced apart: 130 with a
    // sub share of 30 is told as 100 and 30. If the sub share is the whole amount, only the sub
    // notice goes out.
    if (amount - sub > 0) m_observer->accumulateDamageNotify(amount - sub);
    m_observer->accumulateSubDamageNotify(sub);
}

void ZyPetModel::addDamageWithShare(int count, int plus, float share) {
    int attack = m_card ? m_card->getTotalAtk() : 0;
    int base = 0;
    // With attack 200 and a full share, 3 stones give 200 and each further stone adds a quarter,
    // so 5 give 300. Below 3 each stone is worth a quarter: 2 give 100. A count of 0 or less
    // leaves the base at 0.
    if (count >= 3)
        base = ZyTruncateToInt(((count - 3) * 0.25f + 1.0f) * static_cast<float>(attack) * share);
    else if (count >= 1)
        base = static_cast<int>(count * 0.25 * attack * static_cast<double>(share));
    // Each marked stone adds 6 percent, scaled by the share: a base of 300 with one mark and a
    // full share becomes 318.
    int boosted = truncateToInt(base * (1.0 + plus * 0.06 * static_cast<double>(share)));
    ZyDamageStruct* damage = getDamage();
    // A share below 1 means the sub element. It is added to the sub damage here and to the main
    // damage below, and this must come first because setDamage() reads the sub damage to split its
    // notice.
    if (share < 1.0f) damage->setSubDamage(addClamped(damage->getSubDamage(), boosted));
    setDamage(addClamped(damage->getMainDamage(), boosted), true);
    // Taken anew from the running total after each chain and cut to a whole number: 318 gives a
    // step of 79.
    damage->setMainComboStep(static_cast<int>(damage->getMainDamage() * 0.25));
    damage->setSubComboStep(static_cast<int>(damage->getSubDamage() * 0.25));
}

// Both tests can pass. A unit whose two elements are equal gets the full share and a further
// tenth, so 3 stones with attack 100 give 100 + 10; with different elements the sub element counts
// for 0.3.
void ZyPetModel::calcAndAddDamage(int count, int plus, int element) {
    int own = getProperty();
    int sub = getSubProperty();
    if (element == own) addDamageWithShare(count, plus, 1.0f);
    if (element == sub) addDamageWithShare(count, plus, sub == own ? 0.1f : 0.3f);
}

// The steps stay as the last chain left them, so combos add up evenly: 318 with a step of 79
// becomes 397, then 476. The sub damage goes first for setDamage() to read.
void ZyPetModel::calcComboAndAddDamage() {
    ZyDamageStruct* damage = getDamage();
    damage->setSubDamage(addClamped(damage->getSubDamage(), damage->getSubComboStep()));
    setDamage(addClamped(damage->getMainDamage(), damage->getMainComboStep()), true);
}

int ZyPetModel::calculateAttackedDamage(int property, int damage, bool canDefend,
                                        bool ignoreProperty, bool minimumOne) const {
    if (damage < 0) damage = 0;
    int taken = 0;
    if (damage != 0)
        taken = ZyTruncateToInt(
            damage * getDamagePlus(ignoreProperty ? kPetPropertyNone : property, getProperty()));
    if (canDefend) {
        float breakShare = 0.0f;
        // Defence breaks do not add up; the strongest one counts. Breaks of 0.3 and 0.5 leave half
        // of the defence, so 200 damage against a defence of 100 takes 150.
        for (unsigned i = 0; i < m_effects->count(); ++i) {
            ZySkillEffect* effect = m_effects->effectAtIndex(i);
            if (effect->getSkillEffectType() == kEffectDefenceBreak)
                breakShare = std::max(breakShare, effect->getSkillValue());
        }
        int defence = m_card ? m_card->getPetDefense() : 0;
        if (damage != 0)
            taken = ZyTruncateToInt(static_cast<float>(taken) -
                                    static_cast<float>(defence) * (1.0f - breakShare));
    }
    // A real hit that defence swallowed whole still takes 1 if the caller asks for it, otherwise
    // 0. An attack of 0 stays 0 and skips both the wheel and the defence.
    if (taken <= 0 && damage > 0) return minimumOne ? 1 : 0;
    return taken;
}

void ZyPetModel::planHit(int taken) {
    m_plannedHits.push_back(taken);
    // The prediction stops at 0, but the queue keeps the full hit. With 100 HP and two plans of 70
    // the prediction is 0 while 140 stays queued.
    m_predictedHP = std::max(0, m_predictedHP - taken);
}

// Must run after m_hp has been lowered, as the prediction is rebuilt from it. With 100 HP and
// plans of 30 and 20, a first hit that really takes 35 leaves 65 HP and a prediction of 45. A hit
// without a plan sets the prediction to the HP less what is still queued.
void ZyPetModel::landHit() {
    if (!m_plannedHits.empty()) m_plannedHits.pop_front();
    int pending = std::accumulate(m_plannedHits.begin(), m_plannedHits.end(), 0);
    m_predictedHP = std::max(0, m_hp - pending);
}

void ZyPetModel::beAttacked(int slot, int property, int damage, bool canDefend, bool ignoreProperty,
                            bool minimumOne) {
    if (damage < 0) damage = 0;
    int taken = calculateAttackedDamage(property, damage, canDefend, ignoreProperty, minimumOne);
    m_hp -= taken;
    if (m_hp <= 0) {
        // Set to 0 before die(), which records the enemies' HP.
        m_hp = 0;
        die();
    }
    landHit();
    // Recorded after the landing too: the plan's record is 0.3 s older and misses this hit.
    if (m_index >= 0) ZyDungeonFullDataHelper::sharedInstance()->recordCurrentLevelEnemyHP();
    if (m_observer) m_observer->attackedNotify(slot, property, damage, taken);
}

void ZyPetModel::attackTest(int, int property, int damage, bool canDefend, bool ignoreProperty,
                            bool minimumOne) {
    planHit(calculateAttackedDamage(property, damage, canDefend, ignoreProperty, minimumOne));
    ZyDungeonFullDataHelper::sharedInstance()->recordCurrentLevelEnemyHP();
}

// The effect types that deal their own skill damage with their own attack element. Both effect
// overloads use this list, so a type added here is planned and landed alike.
bool ZyPetModel::isSkillHit(int type) const {
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 11: return true;
    default: return false;
    }
}

void ZyPetModel::beAttacked(ZySkillEffect* effect, int slot) {
    if (!effect) return;
    int type = effect->getSkillEffectType();
    if (isSkillHit(type)) {
        if (m_observer) m_observer->attackedNotify(effect, "");
        beAttacked(slot, effect->getSkillAttackProperty(), effect->getSkillDamage(),
                   effect->canDefend(), effect->canProperty(), true);
    } else if (type == kEffectHPMulti) {
        if (m_observer) m_observer->attackedNotify(effect, "");
        // The damage is worked out from this base, so it has to be set before getSkillDamage() is
        // read. The test path also uses the real HP, not the predicted one.
        effect->setBaseNum(m_hp);
        beAttacked(slot, kPetPropertyNone, effect->getSkillDamage(), effect->canDefend(),
                   effect->canProperty(), true);
    } else if (type == kEffectAddActionTime) {
        // The list keeps a copy because its time is set from this unit's wait, and the caller's
        // effect must not change with it.
        engine::RefPtr<ZySkillEffect> copy = effect->copy();
        if (m_observer) m_observer->attackedNotify(copy, "");
        m_actionWait += effect->getAddActionTime();
        if (m_observer) m_observer->actionWaitChangeNotify(m_actionWait, -1.0f);
        // The effect lasts for the whole new wait, not just the added turns: a wait of 2 with 3
        // added gives 5 for both.
        copy->setEffectTime(m_actionWait);
        m_effects->addSkillEffect(copy);
    } else if (type == kEffectDefenceBreak || type == kEffectPoison) {
        engine::RefPtr<ZySkillEffect> copy = effect->copy();
        if (m_observer) m_observer->attackedNotify(copy, "");
        m_effects->addSkillEffect(copy);
    } else if (m_observer) {
        // The remaining types change nothing in the unit and are only passed on to the observer.
        m_observer->attackedNotify(effect, "");
    }
}

// Plans just the types that beAttacked() turns into a hit. The two must stay in step: a plan
// without its hit, or a hit without its plan, would make landHit() drop the wrong entry.
void ZyPetModel::attackTest(ZySkillEffect* effect, int slot) {
    if (!effect) return;
    int type = effect->getSkillEffectType();
    if (isSkillHit(type)) {
        attackTest(slot, effect->getSkillAttackProperty(), effect->getSkillDamage(),
                   effect->canDefend(), effect->canProperty(), true);
    } else if (type == kEffectHPMulti) {
        effect->setBaseNum(m_hp);
        attackTest(slot, kPetPropertyNone, effect->getSkillDamage(), effect->canDefend(),
                   effect->canProperty(), true);
    }
}

void ZyPetModel::finishOneAction() {
    // The team's hits have all landed by the enemy turn; a plan left over was never dealt.
    m_plannedHits.clear();
    m_predictedHP = m_hp;
    // The walk goes over a copy, since a deadly tick calls die(), which empties the effect list in
    // the middle of the loop.
    engine::RefPtr<engine::Array> walk = engine::Array::createWithArray(m_effects->getEffects());
    for (engine::Object* object : *walk) {
        auto* effect = static_cast<ZySkillEffect*>(object);
        if (effect->getSkillEffectType() != kEffectPoison) continue;
        if (!isAlive()) break;
        int damage = effect->getSkillDamage();
        // The tick is planned and landed back to back on a queue emptied above, so the landing
        // drops just this plan. The damage was read once for both.
        attackTest(kPoisonSlot, effect->getSkillAttackProperty(), damage, effect->canDefend(),
                   effect->canProperty(), true);
        beAttacked(kPoisonSlot, effect->getSkillAttackProperty(), damage, effect->canDefend(),
                   effect->canProperty(), true);
    }
    // Ageing comes after the ticks, so a poison in its last turn still deals its damage.
    m_effects->reduceSkillEffectTime();
}

void ZyPetModel::die() {
    // Hits on a dead unit come here again; this keeps the rewards and the notification to one
    // time.
    if (m_deathState != kPetAlive) return;
    m_effects->removeAllEffects();
    // Set before the notices go out, so listeners already find the unit dead.
    m_deathState = kPetDied;
    ZyBattleReward* reward = ZyGameContext::current()->getBattleReward();
    if (m_card && reward) reward->addCoins(m_card->getDropCoinsNum());
    ZyCardData* dropped = m_card ? m_card->getDropPet() : nullptr;
    // The coin box goes before the pet: a card that has both credits the box and not the pet. The
    // plain coins above are credited in either case.
    if (m_card && m_card->getDropCoinsType() != 0) {
        m_deathState = kPetDiedWithCoinBox;
        if (reward) reward->addCoins(m_card->getDropCoinsBox());
        if (m_observer) m_observer->petDropCoinBoxNotify();
    } else if (dropped) {
        m_deathState = kPetDiedWithPet;
        if (reward) reward->addCard(dropped);
        if (m_observer)
            m_observer->petDropEggNotify(dropped->getPetStartLev(), dropped->getPlusSum());
    } else if (m_observer) {
        m_observer->petDiedNotify();
    }
    // Posted once the death state is final and the rewards are credited, so listeners can read
    // both.
    engine::NotificationCenter::getInstance()->postNotification(kMonsterDiedNotification, this);
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    snapshot->addDeadMonter(m_index);
    snapshot->recordCurrentLevelEnemyHP();
}

void ZyPetModel::collectDrop() {
    if (m_deathState == kPetDiedWithPet && m_observer) m_observer->collectEggNotify();
}

void ZyPetModel::resetActionWait() {
    // Later waits use the full down time; only the first one is drawn at random.
    m_actionWait = m_card ? m_card->getMonsterDownTime() : 0;
    if (m_observer) m_observer->actionWaitChangeNotify(m_actionWait, 0.3f);
}

void ZyPetModel::startAttack() {
    // A dead or held unit stays silent. The will-attack flag is not tested here, so the caller has
    // to look at it.
    if (isAlive() && !m_hold && m_observer) m_observer->startAttackNotify();
}
