// The enemies of a battle as floors of units: targets, the enemy turn's steps and the floors.
#include "Battle/Model/ZyDungeonModel.h"

#include <cstdlib>
#include <string>

#include "Battle/Skill/ZySkill.h"
#include "Battle/Skill/ZySkillEffectFactory.h"
#include "Battle/Skill/ZySkillEnemyEffects.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Utils/ZyAssert.h"

namespace {
const int kEffectDaze = 46;
const int kEffectCharge = 47;
// Compared in `getAllMonsters`, where this type limits the targets to one element.
const int kEffectAttackSpecific = 4;

// Types for which `getBeAttackedMonters` picks a target by element and plans the hit with
// `attackTest`. Types 1 to 6 and 11 are in the all-target list as well, 8 and 9 here alone; any
// other type still gets a target there, but no planned hit.
bool isPlannedSingleSkill(int type) {
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 11: return true;
    default: return false;
    }
}

// Types whose hit `getAllMonsters` plans on each target. Type 10 is in this list and not in the
// single one; a type outside it still returns its targets, without a call to `attackTest`.
bool isPlannedAllSkill(int type) { return (type >= 1 && type <= 6) || type == 10 || type == 11; }

bool hasEffectOfType(const ZyPetModel* unit, int type) {
    ZySkillEffects* effects = unit->getSkillEffects();
    for (unsigned i = 0; i < effects->count(); ++i)
        if (effects->effectAtIndex(i)->getSkillEffectType() == type) return true;
    return false;
}
}  // namespace

ZyDungeonModel* ZyDungeonModel::create(ZyDungeonData* dungeon) {
    ZyDungeonModel* model = new ZyDungeonModel();
    return engine::finishCreate(model, model->initWithDungeonData(dungeon));
}

// Returns true on every path: a null dungeon leaves an empty floor list, which
// `checkCanGoNextLevel` later reads as a completed dungeon. The floors must be built before the
// resume part, because the saved index is checked against their count and the saved lists are laid
// over their units.
bool ZyDungeonModel::initWithDungeonData(ZyDungeonData* dungeon) {
    m_floors = engine::Array::create();
    if (dungeon) {
        m_imageId = dungeon->getMapId();
        for (engine::Object* object : *dungeon->getFloors()) {
            engine::Array* cards = static_cast<engine::Array*>(object);
            engine::Array* floor = engine::Array::create();
            for (unsigned i = 0; i < cards->count(); ++i) {
                ZyPetModel* unit = ZyPetModel::createWithCard(static_cast<int>(i),
                                                              cards->objectAtIndexAs<ZyPetData>(i));
                // A card that gives no unit is left out, so a floor can hold fewer units than its
                // card list.
                if (unit) floor->addObject(unit);
            }
            m_floors->addObject(floor);
        }
    }
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    ZyGameContext* game = ZyGameContext::current();
    // A fresh battle writes floor 0 into the snapshot at once and leaves the saved floor, HP,
    // waits and effects unread.
    if (!game->isResuming()) {
        m_current = 0;
        snapshot->recordCurrentLevel(0);
        return true;
    }
    m_current = snapshot->getCurrentLevel();
    snapshot->revertDeadMonters(dungeon, game->getBattleReward());
    // A saved floor the dungeon does not have would read as a cleared dungeon: start at the
    // first floor instead, without the lists that belonged to the missing one.
    if (m_current < 0 || m_current >= static_cast<int>(m_floors->count())) {
        m_current = 0;
        snapshot->recordCurrentLevel(0);
        return true;
    }
    restoreCurrentLevel();
    return true;
}

// Lays the saved HP, waits and effects over the freshly built units of the current floor, matching
// HP and waits by position. `m_current` must already be set and in range, since the floor is
// looked up through it.
void ZyDungeonModel::restoreCurrentLevel() {
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    std::vector<int> hp = snapshot->getCurrentLevelEnemyHP();
    std::vector<int> waits = snapshot->getCurrentLevelEnemyActionWait();
    engine::Array* floor = getCurrentLevelEnemyTeam();
    // With neither HP nor waits saved there is nothing to match, and the saved effects are not
    // read either. One list alone is enough to go on.
    if ((hp.empty() && waits.empty()) || !floor) return;
    Json::Value records;
    Json::Value configs;
    snapshot->getEnemyBuffEffectTime(records, configs);
    // Shared by all units and never reset, so the records are walked once in step with the floor.
    // With records for units 0, 0 and 2, unit 0 takes two, unit 1 stops at once on the 2, and unit
    // 2 takes the last.
    unsigned next = 0;
    for (unsigned i = 0; i < floor->count(); ++i) {
        auto* unit = floor->objectAtIndexAs<ZyPetModel>(i);
        // A saved list shorter than the floor leaves the remaining units with the values they were
        // created with.
        if (i < hp.size()) unit->restoreHP(hp[i]);
        if (i < waits.size()) {
            unit->setActionWait(waits[i]);
            if (unit->getObserver()) unit->getObserver()->actionWaitChangeNotify(waits[i], -1.0f);
        }
        // Must come after `restoreHP`, as it tests the restored HP: a unit saved as dead gets no
        // effects back.
        if (unit->getCurrentHP() <= 0) continue;
        // The unit's saved effects are the entries with its index that follow one another.
        for (; records.isArray() && next < records.size(); ++next) {
            const Json::Value& record = records[next];
            if (!record.isArray() || record.size() < 4 || !record[0].isInt() ||
                record[0].asInt() != static_cast<int>(i))
                break;
            int typeId = record[1].isInt() ? record[1].asInt() : -1;
            std::string key = std::to_string(typeId);
            // Configs are keyed by the type id written as text, so id 12 is looked up as "12". A
            // type field that is not an integer becomes -1 and is looked up as "-1".
            const Json::Value* config =
                configs.isObject() ? configs.find(key.data(), key.data() + key.size()) : nullptr;
            ZySkillEffect* effect =
                ZySkillEffectFactory::sharedInstance()->createSkillEffect(typeId);
            // `continue` still advances `next`, so a record that can't be rebuilt is dropped and
            // the unit's following records are read.
            if (!config || !effect) continue;
            // The snapshot writes the effect under this id again on the next save.
            effect->setFactoryTypeId(typeId);
            if (!effect->initWithData(*config)) continue;
            effect->setEffectTime(record[2].isInt() ? record[2].asInt() : 0);
            // An effect saved without a multiplier keeps its base number; a saved damage
            // beyond the int range divides into the largest base.
            effect->restoreBaseNum(record[3].isInt() ? record[3].asInt() : 0);
            unit->getSkillEffects()->addSkillEffect(effect);
        }
    }
}

engine::Array* ZyDungeonModel::getCurrentLevelEnemyTeam() const {
    if (m_floors->count() == 0) return nullptr;
    if (!ZY_ASSERT(m_current >= 0 && m_current < static_cast<int>(m_floors->count())))
        return nullptr;
    return m_floors->objectAtIndexAs<engine::Array>(static_cast<unsigned>(m_current));
}

// Judged by predicted HP, not current HP: a unit whose planned hits already bring it to 0 is left
// out before those hits land. Without a floor the result is an empty array, not null, so callers
// can count it directly.
engine::Array* ZyDungeonModel::getCurrentAliveEnemies() const {
    engine::Array* alive = engine::Array::create();
    if (engine::Array* floor = getCurrentLevelEnemyTeam()) {
        for (engine::Object* object : *floor)
            if (static_cast<ZyPetModel*>(object)->getPredictedHP() > 0) alive->addObject(object);
    }
    return alive;
}

// Gives -1 for a null unit or when there is no floor; `defendAttack` and `defendSkillAttack`
// ignore a negative index.
int ZyDungeonModel::indexInCurrentLevel(const ZyPetModel* unit) const {
    engine::Array* floor = getCurrentLevelEnemyTeam();
    return floor && unit ? floor->indexOfObject(unit) : -1;
}

// Reads `m_floors` directly instead of through `getCurrentLevelEnemyTeam`, so an index just past
// the last floor records empty lists without setting off the assertion.
void ZyDungeonModel::recordCurrentLevel() const {
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    snapshot->recordCurrentLevel(m_current);
    // The new floor's HP and waits go with its index: a resume in the floor change's window would
    // otherwise match the old floor's lists to the new enemies.
    engine::Array* floor =
        m_current < static_cast<int>(m_floors->count())
            ? m_floors->objectAtIndexAs<engine::Array>(static_cast<unsigned>(m_current))
            : nullptr;
    engine::RefPtr<engine::Array> none = engine::Array::create();
    snapshot->recordCurrentLevelEnemyHP(floor ? floor : none.get());
    snapshot->recordCurrentLevelEnemyActionWait(floor ? floor : none.get(), false);
}

void ZyDungeonModel::goNextLevel() {
    ++m_current;
    // The lock is an index within a floor, so keeping it would point at an unrelated enemy on the
    // new one.
    m_locked = -1;
    recordCurrentLevel();
}

// Counts units by predicted HP, so the floor can be cleared while hits are still to be shown. With
// no floors at all, `isLastLevel` is true (0 + 1 >= 0) and the answer is complete.
int ZyDungeonModel::checkCanGoNextLevel() const {
    if (getCurrentAliveEnemies()->count() > 0) return kFightGoesOn;
    return isLastLevel() ? kDungeonComplete : kNextLevel;
}

bool ZyDungeonModel::collectPetDrops() {
    bool dropped = false;
    if (engine::Array* floor = getCurrentLevelEnemyTeam()) {
        for (engine::Object* object : *floor) {
            auto* unit = static_cast<ZyPetModel*>(object);
            int state = unit->getDeathState();
            if (state != kPetDiedWithCoinBox && state != kPetDiedWithPet) continue;
            unit->collectDrop();
            dropped = true;
        }
    }
    return dropped;
}

void ZyDungeonModel::gatherAllSkillEffects(std::set<int>& types) const {
    engine::RefPtr<engine::Array> alive = getCurrentAliveEnemies();
    for (engine::Object* object : *alive)
        static_cast<ZyPetModel*>(object)->getSkillEffects()->gatherSkillEffectType(types);
}

// Splits the living units into three groups by the element wheel, then joins them. For water, fire
// enemies (factor 2.0) come first, wood enemies (0.5) last and the rest between.
engine::Array* ZyDungeonModel::sortedAtkPrioEnemy(int element) const {
    const int weak = weaknessProperty(element);
    const int strong = strengthProperty(element);
    std::vector<ZyPetModel*> segments[3];
    engine::RefPtr<engine::Array> alive = getCurrentAliveEnemies();
    for (engine::Object* object : *alive) {
        auto* unit = static_cast<ZyPetModel*>(object);
        int property = unit->getProperty();
        // Weakness is tested before strength, as in `getDamagePlus`. Light and dark have each
        // other as both, so for a light attack a dark enemy lands in group 0, matching its 2.0
        // factor.
        std::vector<ZyPetModel*>& segment = segments[property == weak     ? 0
                                                     : property == strong ? 2
                                                                          : 1];
        // Insertion sort by rising predicted HP. The `<=` puts a unit behind those with equal HP,
        // so ties keep floor order: 300, 100, 300 becomes 100, first 300, second 300.
        auto at = segment.begin();
        while (at != segment.end() && (*at)->getPredictedHP() <= unit->getPredictedHP()) ++at;
        segment.insert(at, unit);
    }
    engine::Array* order = engine::Array::createWithCapacity(alive->count());
    for (const auto& segment : segments)
        for (ZyPetModel* unit : segment) order->addObject(unit);
    return order;
}

ZyPetModel* ZyDungeonModel::getAttackTarget(int element) const {
    engine::Array* floor = getCurrentLevelEnemyTeam();
    // The lock wins over the element order, even against a resisting enemy. A locked unit
    // predicted dead is passed over, but `m_locked` itself is left unchanged.
    if (floor && m_locked >= 0) {
        auto* locked = floor->objectAtIndexAs<ZyPetModel>(static_cast<unsigned>(m_locked));
        if (locked && locked->getPredictedHP() > 0) return locked;
    }
    engine::Array* order = sortedAtkPrioEnemy(element);
    return order->count() ? order->objectAtIndexAs<ZyPetModel>(0) : nullptr;
}

std::vector<int> ZyDungeonModel::getBeAttackedMonters(ZySkillEffect* effect) {
    std::vector<int> targets;
    if (!effect) return targets;
    if (isPlannedSingleSkill(effect->getSkillEffectType())) {
        ZyPetModel* target = getAttackTarget(effect->getSkillAttackProperty());
        if (!target) return targets;
        target->attackTest(effect, 0);
        targets.push_back(indexInCurrentLevel(target));
        return targets;
    }
    // Other types get the first living unit in floor order; neither the lock nor the element is
    // considered.
    engine::Array* alive = getCurrentAliveEnemies();
    if (alive->count())
        targets.push_back(indexInCurrentLevel(alive->objectAtIndexAs<ZyPetModel>(0)));
    return targets;
}

std::vector<int> ZyDungeonModel::getAllMonsters(ZySkillEffect* effect) {
    std::vector<int> targets;
    if (!ZY_ASSERT(effect)) return targets;
    int type = effect->getSkillEffectType();
    // -1 means no filter. It also results when the effect's own second property is -1, in which
    // case all living units are taken.
    int only = type == kEffectAttackSpecific ? effect->getSkillAttackProperty2() : -1;
    // The list is fixed before planning starts, so a unit predicted dead during the loop doesn't
    // disturb the walk.
    engine::RefPtr<engine::Array> alive = getCurrentAliveEnemies();
    for (engine::Object* object : *alive) {
        auto* unit = static_cast<ZyPetModel*>(object);
        if (only != -1 && unit->getProperty() != only) continue;
        if (isPlannedAllSkill(type)) unit->attackTest(effect, 0);
        targets.push_back(indexInCurrentLevel(unit));
    }
    return targets;
}

int ZyDungeonModel::getBeAttackedMonters(bool sub, ZyDamageStruct* damage, ZyPetModel* unit) {
    if (!damage) return -1;
    // Without a given unit, the main and sub passes each choose by their own element, so the two
    // parts of one attack can go to different enemies.
    ZyPetModel* target =
        unit ? unit : getAttackTarget(sub ? damage->getSubProperty() : damage->getProperty());
    if (!target) return -1;
    // The main pass takes what the sub pass doesn't: with main 500 and sub 100, the passes plan
    // 400 and 100, together 500. `defendAttack` uses the same split and must stay in line with it,
    // or the landed damage would differ from the plan.
    int amount = sub ? damage->getSubDamage() : damage->getMainDamage() - damage->getSubDamage();
    target->attackTest(0, sub ? damage->getSubProperty() : damage->getProperty(), amount,
                       damage->canDefend(), damage->isIgnoreProperty(), damage->isMinimumOne());
    return indexInCurrentLevel(target);
}

std::vector<int> ZyDungeonModel::getAllMonters(bool sub, ZyDamageStruct* damage) {
    std::vector<int> targets;
    if (!damage) return targets;
    engine::RefPtr<engine::Array> alive = getCurrentAliveEnemies();
    for (engine::Object* object : *alive)
        targets.push_back(getBeAttackedMonters(sub, damage, static_cast<ZyPetModel*>(object)));
    return targets;
}

// `index` comes from the planning call, so it must be used before the floor changes. The target
// isn't chosen again here, since by now predicted HP could point to another enemy.
void ZyDungeonModel::defendAttack(int slot, ZyDamageStruct* damage, int index, bool sub) {
    engine::Array* floor = getCurrentLevelEnemyTeam();
    if (!floor || !damage || index < 0 || index >= static_cast<int>(floor->count())) return;
    auto* unit = floor->objectAtIndexAs<ZyPetModel>(static_cast<unsigned>(index));
    int amount = sub ? damage->getSubDamage() : damage->getMainDamage() - damage->getSubDamage();
    unit->beAttacked(slot, sub ? damage->getSubProperty() : damage->getProperty(), amount,
                     damage->canDefend(), damage->isIgnoreProperty(), damage->isMinimumOne());
}

void ZyDungeonModel::defendSkillAttack(int slot, ZySkillEffect* effect, int index) {
    engine::Array* floor = getCurrentLevelEnemyTeam();
    if (!floor || index < 0 || index >= static_cast<int>(floor->count())) return;
    floor->objectAtIndexAs<ZyPetModel>(static_cast<unsigned>(index))->beAttacked(effect, slot);
}

// Tries the unit's skills in list order and stops at the first that fires, so at most one fires
// per call.
bool ZyDungeonModel::checkpetModelskill(ZyPetModel* unit) {
    bool fired = false;
    engine::Array* skills =
        unit->getPetData() ? unit->getPetData()->getMonsterSkillList() : nullptr;
    for (engine::Object* object : skills ? *skills : *engine::Array::create()) {
        auto* skill = static_cast<ZySkill*>(object);
        ZySkillEffect* effect = skill->createSkillEffect();
        if (!effect) continue;
        int type = effect->getSkillEffectType();
        if (type != kEffectDaze && type != kEffectCharge) continue;
        // Checked before the chance roll: a unit already charging never stacks a second charge,
        // but its later skills still get their try.
        if (type == kEffectCharge && hasEffectOfType(unit, kEffectCharge)) continue;
        if (!ZySkillChanceFires(effect->getSkillValue())) continue;
        const char* name = skill->getSkillName() ? skill->getSkillName()->getCString() : "";
        if (type == kEffectCharge) {
            // The unit holds its own copy, and the observer is handed that same copy rather than
            // the skill's effect.
            engine::RefPtr<ZySkillEffect> copy = effect->copy();
            unit->getSkillEffects()->addSkillEffect(copy);
            effect = copy;
        }
        if (unit->getObserver()) unit->getObserver()->attackedNotify(effect, name);
        fired = true;
        break;
    }
    // Written on both outcomes, so a flag left from an earlier turn can't carry over.
    unit->setmonsterIsatkAction(!fired);
    return fired;
}

// Example with countdown, no board refresh, and waits A 1 and B 2: both get a `kFinishOneAction`,
// A drops to 0 and gets `kStartAttack`, pause, `kAttack`, pause, B drops to 1 and is skipped, then
// `kFinishCheck`. Without countdown the waits stay, and units already at 0 or below still act.
std::vector<ZyEnemyTurnStep> ZyDungeonModel::buildEnemyTurn(bool countdown, bool boardRefresh) {
    std::vector<ZyEnemyTurnStep> steps;
    if (checkCanGoNextLevel() != kFightGoesOn) return steps;
    engine::RefPtr<engine::Array> alive = getCurrentAliveEnemies();
    // A separate loop, so that every unit's ageing step comes before the first attack step.
    if (countdown)
        for (engine::Object* object : *alive)
            steps.push_back({ZyEnemyTurnStep::kFinishOneAction, static_cast<ZyPetModel*>(object)});
    for (engine::Object* object : *alive) {
        auto* unit = static_cast<ZyPetModel*>(object);
        if (countdown && !boardRefresh) {
            unit->setActionWait(unit->getActionWait() - 1);
            if (unit->getObserver())
                unit->getObserver()->actionWaitChangeNotify(unit->getActionWait(), -1.0f);
        }
        if (unit->getActionWait() > 0) continue;
        if (!checkpetModelskill(unit)) {
            steps.push_back({ZyEnemyTurnStep::kStartAttack, unit});
            steps.push_back({ZyEnemyTurnStep::kPause, nullptr});
        }
        // Added even when a skill fired, because running this step is what resets the unit's wait;
        // without it the unit would stay at 0 or below and act again next turn.
        steps.push_back({ZyEnemyTurnStep::kAttack, unit});
        steps.push_back({ZyEnemyTurnStep::kPause, nullptr});
    }
    if (countdown) steps.push_back({ZyEnemyTurnStep::kFinishCheck, nullptr});
    return steps;
}

bool ZyDungeonModel::enemyAttackStep(ZyPetModel* unit) {
    // The list was built before the ageing steps ran, so a unit may have died since; it then
    // neither strikes nor has its wait reset.
    if (!unit || !unit->isAlive()) return false;
    // A held unit loses the strike but still starts a new wait below.
    bool strike = !unit->isHold();
    unit->resetActionWait();
    ZyDungeonFullDataHelper::sharedInstance()->recordCurrentLevelEnemyActionWait(
        getCurrentLevelEnemyTeam(), false);
    return strike;
}

bool ZyDungeonModel::finishEnemyTurn() {
    // Checked again because the floor may have been cleared during the turn; the tutorial step is
    // then left uncompleted.
    if (checkCanGoNextLevel() != kFightGoesOn) return false;
    ZyGameContext* game = ZyGameContext::current();
    int step = game->getTutorialStep();
    if (step == 200 || step == 508 || step == 509) game->completeTutorialStep();
    return true;
}

ZyFloorCheck ZyDungeonModel::checkGoNextLevel() {
    int result = checkCanGoNextLevel();
    if (result == kFightGoesOn) return {result, 0.0f};
    // Drops must be collected before `goNextLevel`, which moves `m_current` on; afterwards the
    // lookup would search the new floor. After the last floor the index stays put, so it remains
    // valid.
    float delay = collectPetDrops() ? 2.0f : 1.0f;
    if (result == kNextLevel) goNextLevel();
    return {result, delay};
}
