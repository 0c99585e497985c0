// The player's half of a battle: set-up, the clear cycle's energy, the attack sequence and the
// enemies' hits on the team.
#include "Battle/AttackForce/ZyAtkForceController.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Battle/AttackForce/ZyAtkPetInfo.h"
#include "Battle/Board/ZyStoneBoardView.h"
#include "Battle/Board/ZyStoneMatrix.h"
#include "Battle/Skill/ZySkill.h"
#include "Battle/Skill/ZySkillEffectFactory.h"
#include "Battle/Skill/ZySkillEnemyEffects.h"
#include "Battle/Skill/ZySkillLeaderEffects.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyParticleSystem.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"

namespace {

// Runs the team's side of a battle as a chain of callbacks. Set-up builds the model and its
// effects, then the bars that read them, then the board, and leaves the touch cover on. Once the
// board is opened, a move reports back step by step: chains gather damage and heal in the model,
// the end of clearing applies the multipliers, and one queued sequence sends the attacks and
// closes the turn. Enemy hits enter separately and end in survival, a revive or a delayed defeat.
// The effects list is walked again at each of these stages.
const float kBarY = 521.0f;
const float kBloodBarY = 525.0f;

// Adds just a factory to ZyNewLayer; the priority and the swallowing that turn it into a cover are
// set by setNoTouch.
class ZyNoTouchLayer : public ZyNewLayer {
public:
    static ZyNoTouchLayer* create() {
        auto* layer = new ZyNoTouchLayer();
        return engine::finishCreate(layer, layer->init());
    }
};

}  // namespace

float ZyGetCenterX() { return engine::Director::getInstance()->getWinSize().width / 2; }

int skilliconHeight = kSkillIconTop;

// The icon height is a global that outlives the controller, so it is reset here; otherwise a new
// battle's icons would start from wherever the last battle left it.
ZyAtkForceController::ZyAtkForceController() { skilliconHeight = kSkillIconTop; }

// Both objects are reference-counted and can outlive the controller, so they must stop reporting
// to it. The null checks cover an init that failed before creating them.
ZyAtkForceController::~ZyAtkForceController() {
    if (m_effects) m_effects->setObserver(nullptr);
    if (m_board) m_board->setObserver(nullptr);
}

ZyAtkForceController* ZyAtkForceController::create() {
    auto* controller = new ZyAtkForceController();
    return engine::finishCreate(controller, controller->init());
}

bool ZyAtkForceController::init() {
    if (!ZyLayer::init()) return false;
    // Comes first because the head cells need the units and the blood bar needs the maximum HP
    // with the leader skills already applied.
    initAttackForceModel();
    m_bar = ZyAttackForceBar::create();
    m_bar->setPosition(ZyGetScreenPoint(0, kBarY, 0));
    // Set before the cells are shown, because the bar gets its cells through
    // AttackForceBar_CellForIndex.
    m_bar->setObserver(this);
    addChild(m_bar);
    m_bar->initAndShowPetCells();
    m_bar->EquipSkillNotify();
    // Needs the cells built just above. The same threshold decides in initAttackForceModel whether
    // the team gets fixed values.
    if (ZyTutorialManager::sharedInstance()->getCurrentStep() > 9998) playTutorialPetHeadShow();
    m_bloodBar = ZyAttackForceBloodBar::create(m_team->getMaxHP());
    m_bloodBar->setPosition(ZyGetScreenPoint(0, kBloodBarY, 0));
    addChild(m_bloodBar);
    // A resumed battle reads its HP from the snapshot, while a new one writes its starting HP
    // there. The blood bar must exist by now, since restoring also updates it.
    if (ZyDataManager::sharedInstance()->isResuming())
        restoreFromSnapshot();
    else
        ZyDungeonFullDataHelper::sharedInstance()->recordPlayerHP(m_team->getCurrentHP());
    m_board = ZyStoneBoardController::create();
    m_board->setObserver(this);
    // Given after the restore, so the board starts with effects that already include those brought
    // back from the snapshot.
    m_board->setAttackForce(m_effects, m_team);
    addChild(m_board);
    addChild(m_board->getView());
    // The battle starts covered; setStoneBoardReady takes the cover away when the first move may
    // begin.
    setNoTouch(true);
    return true;
}

// Gathers up to three leader skills: the card's own and one from each of two equipment slots. Each
// effect gets the unit as its owner, because the later attack and heal steps work from the owner's
// values. A missing skill, or one that gives no effect, is passed over.
void ZyAtkForceController::addLeaderSkills(ZyPetModel* unit) {
    ZyPetData* card = unit ? unit->getPetData() : nullptr;
    if (!card) return;
    ZySkill* skills[] = {card->getLeaderSkill(), card->getEquipLeaderSkill(0, false),
                         card->getEquipLeaderSkill(1, false)};
    for (ZySkill* skill : skills) {
        ZySkillEffect* effect = skill ? skill->createSkillEffect() : nullptr;
        if (!effect) continue;
        effect->setOwner(unit);
        m_effects->addSkillEffect(effect);
    }
}

void ZyAtkForceController::initAttackForceModel() {
    m_team = ZyAttackForceModel::create();
    m_team->initWithData(ZyDataManager::sharedInstance()->getChosenHelper());
    m_effects = ZySkillEffects::create();
    m_effects->setObserver(this);
    ZyPetModel* leader = m_team->getAttackPetModel(0);
    if (ZY_ASSERT(leader)) addLeaderSkills(leader);
    // A helper who is no friend (type 2) lends its pet but not its leader skills.
    ZyFriendData* helper = ZyDataManager::sharedInstance()->getChosenHelper();
    if (helper && (helper->getHelpType() == 1 || helper->getHelpType() == 3))
        addLeaderSkills(m_team->getAttackPetModel(ZyAttackForceModel::kHelperSlot));

    // Bonuses of several effects add up, so 1 and 2 give 3.
    float bonus = 0.0f;
    for (unsigned i = 0; i < m_effects->count(); ++i) {
        ZySkillEffect* effect = m_effects->effectAtIndex(i);
        int type = effect->getSkillEffectType();
        if (type == kSkillEffectTypeAddOperateTime) {
            bonus += effect->getPlusOperatinTime();
        } else if (type == kSkillEffectTypeMultiHP || type == kSkillEffectTypeMultiRecPower ||
                   (type == kSkillEffectTypeMultiAll &&
                    (effect->isEffectHP() || effect->isEffectReturn()))) {
            // HP and recovery effects act once, here at set-up. Attack multipliers wait for
            // checkAttackDamageSkill in each turn, and a MultiAll effect can take part in both
            // places.
            m_team->handleBuffEffect(effect);
        }
    }
    // Written even when it is 0, so a bonus from an earlier battle does not carry over.
    ZyDataManager::sharedInstance()->getUserSettingData()->setMoveTimeBonus(bonus);

    // Comes after the leader skills, so their multipliers do not change the fixed values.
    if (ZyTutorialManager::sharedInstance()->getCurrentStep() <= 9998) {
        m_team->setMaxHP(kTutorialTeamValue);
        m_team->setAttackForceCurrentHP(kTutorialTeamValue);
        m_team->setRecovery(kTutorialTeamValue);
    }
}

// The id alone could fit several units, so the whole configuration is compared too. If two units
// carry identical skills, the lower slot wins; null means that nobody in the team has the skill.
ZyPetModel* ZyAtkForceController::casterOf(int id, const Json::Value& config) const {
    for (int slot = 0; slot < ZyAttackForceModel::kSlotCount; ++slot) {
        ZyPetModel* unit = m_team->getAttackPetModel(slot);
        for (int i = 0; unit && i < ZyPetModel::kAttackSkillCount; ++i) {
            ZySkill* skill = unit->getAttackSkill(i);
            if (skill && skill->getSkillType() == id && skill->getEffectConfig() == config)
                return unit;
        }
    }
    return nullptr;
}

// Restores HP and effects independently of each other. A malformed or unknown effect record is
// skipped and the remaining ones are still read, so one bad entry costs just that effect.
void ZyAtkForceController::restoreFromSnapshot() {
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    int hp = snapshot->getPlayerHP();
    // A value of -1 leaves the HP from the set-up in place, whereas 0 is restored like any other
    // number.
    if (hp != -1) {
        m_team->setAttackForceCurrentHP(hp);
        // The bar takes the model's value rather than the number read, so the two cannot disagree.
        m_bloodBar->cutHP(m_team->getCurrentHP());
    }
    Json::Value records;
    Json::Value configs;
    // Each record is a pair of effect id and turns left, and the configurations are keyed by the
    // id as text. The record [5, 3] looks up the key "5" and comes back with three turns left;
    // records with the same id share one configuration.
    snapshot->getPlayerBuffEffectTime(records, configs);
    for (unsigned i = 0; records.isArray() && i < records.size(); ++i) {
        const Json::Value& record = records[i];
        if (!record.isArray() || record.size() < 2 || !record[0].isInt() || !record[1].isInt())
            continue;
        int id = record[0].asInt();
        // Only effects with turns left are written; any other would never run out.
        if (record[1].asInt() < 1) continue;
        const Json::Value& config =
            configs.isObject() ? configs[std::to_string(id)] : Json::Value::nullSingleton();
        if (config.isNull()) continue;
        engine::RefPtr<ZySkillEffect> effect =
            ZySkillEffectFactory::sharedInstance()->createSkillEffect(id);
        if (!effect) continue;
        effect->setFactoryTypeId(id);
        if (!effect->initWithData(config)) continue;
        // The snapshot keeps no caster; a counter strikes from the unit whose skill it is.
        effect->setOwner(casterOf(id, config));
        // Set after initWithData, so that nothing taken from the configuration overrides the turns
        // left.
        effect->setEffectTime(record[1].asInt());
        m_effects->addSkillEffect(effect);
        // The effect already works from the team's list; this second list lets the skill side find
        // those that still lack an icon.
        m_restoredEffects.push_back(effect);
    }
}

// The tagged child is itself the state, which isNoTouch looks up. Repeated calls do no harm in
// either direction: a second cover is not stacked on the first, so one call with false is enough
// to uncover the board.
void ZyAtkForceController::setNoTouch(bool on) {
    if (!on) {
        removeChildByTag(kNoTouchTag);
        return;
    }
    if (getChildByTag(kNoTouchTag)) return;
    ZyNoTouchLayer* cover = ZyNoTouchLayer::create();
    cover->setTouchPriority(kNoTouchPriority);
    cover->setSwallowEvent(true);
    addChild(cover, kNoTouchZOrder, kNoTouchTag);
}

bool ZyAtkForceController::isNoTouch() const { return getChildByTag(kNoTouchTag) != nullptr; }

void ZyAtkForceController::setPreventStoneMove(bool prevent) {
    m_board->setPreventStoneMove(prevent);
}

// Reads the HP afresh at each call, so a revive or a reset ends the dead state without a flag to
// clear.
bool ZyAtkForceController::isAtkForceDied() const { return m_team->getCurrentHP() <= 0; }

void ZyAtkForceController::atkForceDieCallback() {
    if (m_observer) m_observer->AtkForceController_atkForceDied();
}

// A call for a dead team is not lost: it is remembered, and reopenAfterRevive repeats it once the
// HP is above 0.
void ZyAtkForceController::setStoneBoardReady() {
    // A dead team's board stays shut: the enemy turn that follows the fatal hit would otherwise
    // open it before the defeat arrives.
    if (isAtkForceDied()) {
        m_readyWhileDead = true;
        return;
    }
    m_readyWhileDead = false;
    setNoTouch(false);
    m_board->setStoneBoardReady();
}

void ZyAtkForceController::reset() {
    // The HP must be full before the last step, because reopenAfterRevive refuses to open the
    // board for a team at 0.
    m_team->setAttackForceCurrentHP(m_team->getMaxHP());
    m_bloodBar->restoreHP(m_team->getCurrentHP());
    // The defeat stopped the stones; a revive that lands before the next turn frees them here.
    if (m_stonesStoppedByDefeat) {
        m_stonesStoppedByDefeat = false;
        m_board->setPreventStoneMove(false);
    }
    reopenAfterRevive();
}

// A next turn that came while the team lay at 0 HP opens once the team stands again.
void ZyAtkForceController::reopenAfterRevive() {
    // Needs both a remembered turn and a living team. The repeated setStoneBoardReady clears the
    // memory, so a later revive does not open the board a second time for the same turn.
    if (!m_readyWhileDead || isAtkForceDied()) return;
    m_board->setPreventStoneMove(false);
    setStoneBoardReady();
}

// Needs init to have run, since the bars and the board are used without a check.
void ZyAtkForceController::setColor(const engine::Color3& color) {
    m_color = color;
    m_bar->setColor(color);
    m_bloodBar->setColor(color);
    m_board->setColor(color);
}

// With a cell the point follows wherever that cell stands now, even in the middle of a hop.
// Without one it is worked out from the bar's origin and the slot's place in the row, so an attack
// still has a starting point.
engine::Point ZyAtkForceController::attackStartPoint(int slot) const {
    ZyPetHeadCell* cell = m_bar ? m_bar->getPetCell(slot) : nullptr;
    if (cell) return cell->convertToWorldSpace(engine::Point(50, 50));
    engine::Point origin =
        ZyGetScreenPoint(0, kBarY, 0) + ZyAttackForceBar::calcPositionWithIndex(slot);
    return convertToWorldSpace(origin + engine::Point(50, 50));
}

ZyPetHeadCell* ZyAtkForceController::AttackForceBar_CellForIndex(int slot) {
    ZyPetModel* unit = m_team->getAttackPetModel(slot);
    return unit ? ZyPetHeadCell::create(unit) : nullptr;
}

void ZyAtkForceController::AttackForceBar_CellTouchDown(int slot, const engine::Point&) {
    ZyPetModel* unit = m_team->getAttackPetModel(slot);
    ZyPetData* card = unit ? unit->getPetData() : nullptr;
    if (!card) return;
    // An earlier pop-up goes first, so that no two share the tag and a single removal on release
    // is enough.
    removeChildByTag(kPetInfoTag);
    ZyAtkPetInfo* info = ZyAtkPetInfo::create();
    if (!info) return;
    info->setName(card->getPetName() ? card->getPetName()->getCString() : "");
    info->setProperty(card->getPetProperty());
    if (ZySkill* own = unit->getAttackSkill(0)) {
        info->setSkillName(own->getSkillName() ? own->getSkillName()->getCString() : "");
        info->setSkillCoolDown(own->getCurDownTime());
    }
    // The pop-up grows with the equipment skills shown: 170 high at y 720 with none, 230 at 710
    // with one, 290 at 650 with two.
    engine::Size size(ZyAtkPetInfo::kWidth, 170);
    float y = 720;
    if (card->getEquipData(0) || card->getEquipData(1)) {
        ZySkill* first = card->getEquipSkill(0, true);
        // Asked for only when there is a first skill, so the second row is never filled above an
        // empty first one.
        ZySkill* second = first ? card->getEquipSkill(1, true) : nullptr;
        auto name = [](ZySkill* skill) {
            return skill->getSkillName() ? skill->getSkillName()->getCString() : "";
        };
        // The cool-downs shown are the battle's, as the unit counts them.
        if (first) {
            size.height = 230;
            y = 710;
            info->setEquip1_Skill(name(first));
            // Attack skill 0 is the unit's own, and 1 and 2 stand for its equipment. The card's
            // count is used only when the unit has no such skill.
            ZySkill* live = unit->getAttackSkill(1);
            info->setEquip1_SkillCoolDown(live ? live->getCurDownTime() : first->getCurDownTime());
        }
        if (second) {
            size.height = 290;
            y = 650;
            info->setEquip2_Skill(name(second));
            ZySkill* live = unit->getAttackSkill(2);
            info->setEquip2_SkillCoolDown(live ? live->getCurDownTime() : second->getCurDownTime());
        }
    }
    info->setPetInfoSize(size);
    // Centres the pop-up on the 640-wide design, so a width of 600 gives x 20. The size must be
    // set before this line reads it back.
    info->setPosition(engine::Point((640 - info->getContentSize().width) / 2, y));
    addChild(info, kPetInfoZOrder, kPetInfoTag);
}

void ZyAtkForceController::AttackForceBar_CellTouchUpInside(int slot, int face) {
    removeChildByTag(kPetInfoTag);
    if (m_releaser) m_releaser->tapHeadCell(slot, face);
}

void ZyAtkForceController::AttackForceBar_CellTouchUpOutside(int, const engine::Point& point) {
    removeChildByTag(kPetInfoTag);
    if (point.y > 0 && m_bar) m_bar->TouchUpOutsideFlipY3D();
}

// The chain flag is cleared before the board reports its first chain, so the cool-downs at the end
// of the turn depend on this move alone.
void ZyAtkForceController::StoneBoardController_beginClear() {
    m_chainCleared = false;
    setNoTouch(true);
    if (m_observer) m_observer->AtkForceController_beginClear();
}

// Handles one chain twice: sparks show where the energy goes, and the model gathers the amount.
// Type 0 heals the whole team, while other types are converted to an element and count as damage.
void ZyAtkForceController::StoneBoardController_clearOneChain(
    const std::vector<engine::Point>& centres, int plus, int type, float) {
    // Set before the element check, so a chain of stones without an element still lets the
    // cool-downs tick.
    m_chainCleared = true;
    int count = static_cast<int>(centres.size());
    // A kind of stone without an element feeds nobody: as element -1 it would match every unit
    // without a sub element.
    if (type != 0 && convertStoneTypeToPetProp(type) < 0) return;
    // Sparks start from the first stone's centre alone, one for each matching unit: three matching
    // units get three sparks, however long the chain is. An empty list shows none.
    if (count > 0) {
        if (type == 0) {
            addEnergyEffect(centres[0], engine::Point(ZyGetCenterX(), m_bloodBar->getPositionY()),
                            type, kFlightTime, false);
        } else {
            int element = convertStoneTypeToPetProp(type);
            for (int slot = 0; slot < ZyAttackForceModel::kSlotCount; ++slot) {
                ZyPetModel* unit = m_team->getAttackPetModel(slot);
                if (!unit || !unit->getPetData()) continue;
                // The main or the sub element is enough, and a unit that matches with both still
                // gets a single spark.
                if (unit->getProperty() == element ||
                    unit->getPetData()->getPetSubProperty() == element)
                    addEnergyEffect(centres[0], attackStartPoint(slot), type, kFlightTime, false);
            }
        }
    }
    if (type == 0) {
        // The heal is only gathered here and previewed on the bar; the HP itself rises in
        // healBeforeAttack.
        m_team->accumulateHP(count, plus);
        if (m_team->getHeal() > 0) m_bloodBar->setHPPlus(m_team->getHeal());
    } else {
        m_team->accumulateDamage(count, plus, convertStoneTypeToPetProp(type));
    }
}

// The combo can change the gathered heal as well as the damage, so the preview is refreshed.
void ZyAtkForceController::StoneBoardController_calculateOneCombo(float) {
    m_team->caculateOneCombo();
    if (m_team->getHeal() > 0) m_bloodBar->setHPPlus(m_team->getHeal());
}

void ZyAtkForceController::StoneBoardController_finishClear(float) {
    // A board a skill redrew clears itself without a beginning of its own, after the release
    // has reopened the board: its attack and the enemies' turn after it are a turn all the same.
    setNoTouch(true);
    m_turnInProgress = true;
    checkAttackDamageSkill();
}

void ZyAtkForceController::checkAttackDamageSkill() {
    // A fallen team does not attack, whatever started the turn (an auto attack included).
    if (isAtkForceDied()) return;
    // Read once, before the gathered heal is added, so HP conditions judge the team as it stood
    // when the clearing ended.
    int maxHP = m_team->getMaxHP();
    int curHP = m_team->getCurrentHP();
    bool changed = false;
    for (unsigned i = 0; i < m_effects->count(); ++i) {
        ZySkillEffect* effect = m_effects->effectAtIndex(i);
        switch (effect->getSkillEffectType()) {
        case kSkillEffectTypeMultiAckDamage:
        case kSkillEffectTypeMultiAttackDamage:
            // The |= form still makes the call when an earlier effect has already set the flag, so
            // each multiplier gets applied.
            changed |= m_team->handleAttackDamageEffects(effect);
            break;
        case kSkillEffectTypeAllAttack:
            for (int slot = 0; slot < ZyAttackForceModel::kSlotCount; ++slot)
                if (ZyPetModel* unit = m_team->getAttackPetModel(slot)) {
                    // Changes whom the attack reaches, not how much it does, so it does not set
                    // the flag and earns no pause.
                    unit->getDamage()->setAttackAllMain(true);
                    unit->getDamage()->setAttackAllSub(true);
                }
            break;
        // This kind needs both its HP condition and an attack part, while the HPBUL case below
        // asks for the HP condition alone.
        case kSkillEffectTypeHPAULAttackMulti:
            if (effect->isHPEffectAble(maxHP, curHP) && effect->isEffectAttack())
                changed |= m_team->handleAttackDamageEffects(effect);
            break;
        case kSkillEffectTypeMultiAll:
            // Only the attack part counts each turn; the HP and recovery parts were applied once
            // at set-up.
            if (effect->isEffectAttack()) changed |= m_team->handleAttackDamageEffects(effect);
            break;
        case kSkillEffectTypeHPBULAttackMulti:
            if (effect->isHPEffectAble(maxHP, curHP))
                changed |= m_team->handleAttackDamageEffects(effect);
            break;
        case kSkillEffectTypePropertyAttackMulti:
        case kSkillEffectTypeRandProAtkMulti:
            changed |= m_team->manyPropertyMulti(effect, true);
            break;
        case kSkillEffectTypeComboAttackMulti:
            // Uses the turn's full combo count, which must therefore stay untouched until
            // finishAttackActionCall sets it to 0.
            changed |= m_team->countComboskillDamage(m_board->getComboCount(), effect, true) > 0;
            break;
        default: break;
        }
    }
    // Without an effective multiplier the attack starts within this same call, with no pause.
    if (!changed) {
        beginAttackAction();
        return;
    }
    runAction(engine::Sequence::create(
        {engine::Delay::create(kMultiplierPause),
         engine::CallFunction::create(this, static_cast<engine::VoidSelector>(
                                                &ZyAtkForceController::beginAttackActionCall))}));
}

// The action takes a method that returns nothing, while beginAttackAction gives back a float.
void ZyAtkForceController::beginAttackActionCall() { beginAttackAction(); }

// The model changes first and the bar then shows its new HP. With no heal gathered, neither is
// touched.
void ZyAtkForceController::healBeforeAttack() {
    if (m_team->getHeal() <= 0) return;
    m_team->restoreHP();
    m_bloodBar->restoreHP(m_team->getCurrentHP());
    m_bloodBar->hideHPPlus();
}

// Puts the whole attack into one sequence, so the order is fixed here: normal attacks, then extra
// attacks and heals in the order of the effects list, then the closing step. The waits add up
// alongside and become the final delay. Two attackers without extras give a wait of 0.7 s after
// 0.2 s of attacks, so the turn closes after 0.9 s.
float ZyAtkForceController::beginAttackAction() {
    std::vector<engine::IntervalAction*> actions;
    float wait = kBaseWait;
    for (int slot = 0; slot < ZyAttackForceModel::kSlotCount; ++slot) {
        ZyPetModel* unit = m_team->getAttackPetModel(slot);
        // The main damage decides, so a unit with sub damage alone takes no place in the sequence.
        if (!unit || unit->getDamage()->getMainDamage() <= 0) continue;
        actions.push_back(engine::CallFunction::create(
            this, static_cast<engine::ObjectSelector>(&ZyAtkForceController::attackOfUnit), unit));
        actions.push_back(engine::Delay::create(kAttackerWait));
        wait += kAttackerWait;
    }
    // Done while the sequence is being built, because the recovery effects below are queued only
    // if the team is still short of full HP after this heal.
    healBeforeAttack();
    // A turn without a combo gets neither extra attacks nor extra heals.
    if (m_board->getComboCount() > 0) {
        for (unsigned i = 0; i < m_effects->count(); ++i) {
            ZySkillEffect* effect = m_effects->effectAtIndex(i);
            int type = effect->getSkillEffectType();
            if (type == kSkillEffectTypeAddAttack) {
                // An extra attack takes 0.5 s of the sequence and lengthens the final wait by 0.4
                // s.
                actions.push_back(engine::Delay::create(0.2f));
                actions.push_back(engine::CallFunction::create(
                    this,
                    static_cast<engine::ObjectSelector>(
                        &ZyAtkForceController::addAttackSkillEffectCallback),
                    effect));
                actions.push_back(engine::Delay::create(0.3f));
                wait += 0.4f;
            } else if (type == kSkillEffectTypeAddRecovery &&
                       m_team->getCurrentHP() < m_team->getMaxHP()) {
                // The HP was tested when this step was queued, not when it runs. Several heals can
                // therefore be queued for a small gap, and the callback caps what they restore.
                actions.push_back(engine::Delay::create(0.2f));
                actions.push_back(engine::CallFunction::create(
                    this,
                    static_cast<engine::ObjectSelector>(
                        &ZyAtkForceController::addRecoverySkillEffectCallback),
                    effect));
                actions.push_back(engine::Delay::create(0.4f));
                wait += 0.5f;
            }
        }
    }
    actions.push_back(engine::Delay::create(wait));
    // Queued even when nobody attacks: with no extras either, the turn is just the 0.5 s wait and
    // this step.
    actions.push_back(engine::CallFunction::create(
        this, static_cast<engine::VoidSelector>(&ZyAtkForceController::finishAttackActionCall)));
    runAction(engine::Sequence::create(actions));
    return wait;
}

// Hands over the unit's own damage record and clears it straight afterwards, so the observer must
// take what it needs during the call. A unit outside the team sends nothing.
void ZyAtkForceController::sendAttack(ZyPetModel* unit, ZyPetModel* target) {
    int slot = m_team->getIndexOfPetModel(unit);
    if (!ZY_ASSERT(slot >= 0)) return;
    if (m_observer)
        m_observer->AtkForceController_attackEnemy(slot, unit->getDamage(), attackStartPoint(slot),
                                                   target);
    unit->clearDamage();
}

void ZyAtkForceController::attackOfUnit(engine::Object* object) {
    auto* unit = dynamic_cast<ZyPetModel*>(object);
    if (!ZY_ASSERT(unit)) return;
    sendAttack(unit, nullptr);
}

// Reached from the attack sequence for extra attacks and directly from enemyCommonAttack for
// counters. It fills the owner's damage record with the effect's values and sends it like a normal
// attack. An effect without an owner in the team does nothing, not even the hop.
void ZyAtkForceController::addAttackSkillEffectCallback(engine::Object* object) {
    auto* effect = dynamic_cast<ZySkillEffect*>(object);
    ZyPetModel* unit = effect ? effect->getOwner() : nullptr;
    if (!unit || m_team->getIndexOfPetModel(unit) < 0) return;
    int slot = m_team->getIndexOfPetModel(unit);
    // This is the record that normal attacks use too. The sequence runs extras after those, so a
    // damage still waiting to be sent is not overwritten.
    ZyDamageStruct* damage = unit->getDamage();
    damage->setCanDefend(effect->canDefend());
    damage->setIgnoreProperty(effect->canProperty());
    damage->setAttackAllMain(effect->isAllTargets());
    damage->setMinimumOne(false);
    int type = effect->getSkillEffectType();
    if (type == kSkillEffectTypeCounterMultiAttack || type == kSkillEffectTypeCounterRandAttack) {
        // A counter brings its own damage and element and aims at the enemy that struck last.
        damage->setMainDamage(effect->getSkillDamage());
        damage->setProperty(effect->getSkillAttackProperty());
        sendAttack(unit, m_attackingEnemy);
    } else if (type == kSkillEffectTypeAddAttack) {
        // An extra attack scales with the owner's total attack and uses its element; a null target
        // leaves the choice to the observer.
        int attack = unit->getPetData() ? unit->getPetData()->getTotalAtk() : 0;
        damage->setMainDamage(effect->getSkillDamage(attack));
        damage->setProperty(unit->getProperty());
        sendAttack(unit, nullptr);
    } else {
        // Any other type sends nothing, so the options set above are wiped before they can colour
        // the unit's next attack.
        unit->clearDamage();
    }
    // The owner's head cell hops.
    if (ZyPetHeadCell* cell = m_bar->getPetCell(slot))
        cell->runAction(engine::Sequence::create(
            {engine::MoveBy::create(0.3f, {0, 15}), engine::MoveBy::create(0.3f, {0, -15})}));
}

void ZyAtkForceController::addRecoverySkillEffectCallback(engine::Object* object) {
    auto* effect = dynamic_cast<ZySkillEffect*>(object);
    if (!effect) return;
    // A revive sets the HP to 1 outright and needs no owner, unlike the heal below, which adds to
    // the present HP.
    if (effect->getSkillEffectType() == kSkillEffectTypeRevive) {
        m_bloodBar->showHPPlus(1);
        m_team->setAttackForceCurrentHP(1);
        m_bloodBar->restoreHP(1);
        m_bloodBar->hideHPPlus();
        return;
    }
    ZyPetModel* owner = effect->getOwner();
    // The owner's recovery at its level, without plus points or equipment bonuses.
    int recovery = owner && owner->getPetData() ? owner->getPetData()->getPetRecovery() : 0;
    int amount = effect->getSkillRecovery(recovery);
    m_bloodBar->showHPPlus(amount);
    // Capped at the maximum: 950 of 1000 with a heal of 80 gives 1000, although the bar announces
    // the full 80.
    m_team->setAttackForceCurrentHP(std::min(m_team->getMaxHP(), m_team->getCurrentHP() + amount));
    m_bloodBar->restoreHP(m_team->getCurrentHP());
    m_bloodBar->hideHPPlus();
}

void ZyAtkForceController::finishAttackActionCall() {
    // The observer hears first, while the combo count and the refresh marks still hold this turn's
    // values.
    if (m_observer) m_observer->AtkForceController_finishAttackAction();
    if (m_board->getComboCount() > 0) m_board->setComboCount(0);
    bool refresh = m_board->isBoardRefresh();
    // On an ordinary board, one cleared chain is enough for the cool-downs to drop by a turn.
    if (!refresh && m_chainCleared) {
        m_team->reduceAttackSkillCoolDownTime();
        if (!m_bar->isEquipNoticeShowing()) m_bar->EquipSkillNotify();
    } else if (refresh) {
        // A refreshed board lowers the cool-downs only when its search count is above 1. The count
        // and the mark are reset either way, so the next turn is judged as an ordinary one.
        if (m_board->getRefreshSearchCount() > 1) {
            m_team->reduceAttackSkillCoolDownTime();
            if (!m_bar->isEquipNoticeShowing()) m_bar->EquipSkillNotify();
        }
        m_board->setRefreshSearchCount(0);
        m_board->setBoardRefresh(false);
    }
}

// The enemy is kept in a member because counters raised by this hit look there for their target.
void ZyAtkForceController::attackedByEnemy(ZyPetModel* enemy) {
    m_attackingEnemy = enemy;
    enemyCommonAttack();
}

// The model works out the entire hit in one call, and its HP is already reduced when that returns.
// The rest shows the result in order: spent charge, rages, counters, the blood bar, and then a
// revive or a defeat if there is one.
void ZyAtkForceController::enemyCommonAttack() {
    ZyPetModel* enemy = m_attackingEnemy;
    if (!enemy || !enemy->getPetData()) return;
    const ZyEnemyHit hit = m_team->takeEnemyHit(enemy, m_effects);
    if (hit.spentCharge) {
        // The enemy's node takes its charge mark away with the charge.
        enemy->removeSkillEffectNotify(hit.spentCharge);
        removeSkillEffectNotify(hit.spentCharge);
    }
    if (enemy->getObserver())
        for (const auto& rage : hit.rages)
            enemy->getObserver()->attackedNotify(rage.first, rage.second.c_str());

    // Each counter pushes the defeat back by 0.5 s, so two of them make it arrive after 1.5 s.
    float deathDelay = kDeathDelay;
    for (const auto& counter : hit.counters) {
        deathDelay += kCounterDelay;
        // Counters are sent at once, even when the hit took the team's last HP.
        addAttackSkillEffectCallback(counter);
    }
    // Held in a member across the pause, so the effect stays alive even if it leaves the effects
    // list meanwhile.
    m_revive = hit.revive;
    m_bloodBar->cutHP(m_team->getCurrentHP());
    if (m_revive) {
        // A revive replaces the defeat entirely: the function returns before the board is shut or
        // the death is scheduled.
        runAction(engine::Sequence::create(
            {engine::Delay::create(kRevivePause),
             engine::CallFunction::create(
                 this, static_cast<engine::VoidSelector>(&ZyAtkForceController::reviveCallback))}));
        return;
    }
    if (m_team->getCurrentHP() > 0) return;
    // The board is shut at once; the defeat comes after the counters have been shown.
    setNoTouch(true);
    m_board->setPreventStoneMove(true);
    // Lets reset know that the stones were stopped by a defeat, so it frees them only in that
    // case.
    m_stonesStoppedByDefeat = true;
    runAction(engine::Sequence::create(
        {engine::Delay::create(deathDelay),
         engine::CallFunction::create(this, static_cast<engine::VoidSelector>(
                                                &ZyAtkForceController::atkForceDieCallback))}));
}

// The member is emptied before the effect is applied, and the local reference keeps the effect
// alive until the end. The HP must rise first, because reopenAfterRevive opens a turn that came
// during the pause only for a living team.
void ZyAtkForceController::reviveCallback() {
    engine::RefPtr<ZySkillEffect> revive = m_revive;
    m_revive = nullptr;
    if (revive) addRecoverySkillEffectCallback(revive);
    reopenAfterRevive();
}

void ZyAtkForceController::StoneBoardController_touchBegan() {
    if (m_bar) m_bar->RestoreFlipY3D();
}

void ZyAtkForceController::removeSkillEffectNotify(ZySkillEffect* effect) {
    if (!effect) return;
    // Copied before the record is forgotten, since the icon and the label are still needed to take
    // them off the screen.
    const ZySkillMarks::Mark mark = m_marks->find(effect);
    m_marks->forget(effect);
    if (mark.icon) {
        mark.icon->stopAllActions();
        mark.icon->removeFromParent();
    }
    if (mark.label) mark.label->removeFromParent();
}

const char* ZyAtkForceController::energyParticleFile(int type) {
    switch (type) {
    case 1: return "energyTypeRed.plist";
    case 2: return "energyTypeBlue.plist";
    case 3: return "energyTypeGreen.plist";
    case 4: return "energyTypeYellow.plist";
    case 5: return "energyTypePurple.plist";
    default: return "energyTypeHP.plist";
    }
}

engine::Node* ZyAtkForceController::addEnergyEffect(const engine::Point& start,
                                                    const engine::Point& target, int type,
                                                    float duration, bool particles) {
    engine::Point end = convertToNodeSpace(target);
    // A missing picture or particle file flies an empty node: the turn never waits on looks.
    engine::Node* flyer = nullptr;
    // Collected in a list because the fade belongs only to the white spark. With the usual 0.3 s
    // flight, that spark lasts 0.5 s in all.
    std::vector<engine::IntervalAction*> flight{
        engine::BezierTo::create(duration, start, end, end)};
    if (particles) {
        if (ZyParticleSystem* system = ZyParticleSystem::create(energyParticleFile(type))) {
            system->setAutoRemoveOnFinish(true);
            flyer = system;
        }
    } else {
        flyer = ZySprite::create("attackEnergy_white.png");
        flight.push_back(engine::FadeOut::create(kFlyerFadeTime));
    }
    if (!flyer) flyer = ZySprite::create();
    // Closes the list for both kinds and for the empty node, so no flyer stays behind as a child.
    flight.push_back(engine::RemoveSelf::create());
    flyer->setPosition(start);
    // One step above the touch cover, so the sparks are drawn over it while the turn runs.
    addChild(flyer, kFlyerZOrder);
    flyer->runAction(engine::Sequence::create(flight));
    return flyer;
}

// Gives each present cell two sequences with the same delay, one for the cell and one for its
// name, so both move together. A cell needs 0.45 s and the next starts 0.25 s after it, so
// neighbours overlap.
void ZyAtkForceController::playTutorialPetHeadShow() {
    int shown = 0;
    for (int slot = 0; slot < ZyAttackForceModel::kSlotCount; ++slot) {
        ZyPetHeadCell* cell = m_bar->getPetCell(slot);
        if (!cell) continue;
        // Back to the cell's place in the row, not where it stands: a show started while
        // another runs (the tutorial replays it) would otherwise leave the cell off its place.
        engine::Point rest = ZyAttackForceBar::calcPositionWithIndex(slot);
        float width = cell->getContentSize().width;
        // Counts the cells shown, not the slots, so a gap in the team causes no pause: cells in
        // slots 0 and 2 start at 0 and 0.25 s.
        float delay = kShowStagger * static_cast<float>(shown);
        // Takes away a name left by a show that is still running, so two labels do not lie over
        // each other.
        cell->removeChildByTag(kShowNameTag);
        cell->runAction(engine::Sequence::create(
            {engine::Delay::create(delay),
             engine::Parallel::create({engine::MoveBy::create(0.2f, {-width / 4, 0}),
                                       engine::ScaleTo::create(0.2f, 1.5f)}),
             engine::Parallel::create(
                 {engine::MoveTo::create(0.25f, rest), engine::ScaleTo::create(0.25f, 1.0f)})}));

        ZyPetData* card = cell->getPetModel() ? cell->getPetModel()->getPetData() : nullptr;
        std::string name = card && card->getPetName() ? card->getPetName()->getCString() : "";
        ZyLabel* label = ZyLabel::create(name, "JLinXin.ttf", 30);
        // If the label cannot be made from the name and font, an empty one takes its place and the
        // steps below need no test.
        if (!label) label = ZyLabel::create();
        label->setPosition(engine::Point(width / 2, 12));
        // Starts invisible and tiny, so nothing shows during the cell's delay.
        label->setOpacity(0);
        label->setScale(0.1f);
        cell->addChild(label, kShowNameZOrder, kShowNameTag);
        // The name goes once it has faded, so a second show leaves no label behind.
        label->runAction(engine::Sequence::create(
            {engine::Delay::create(delay),
             engine::Parallel::create({engine::FadeIn::create(0.25f),
                                       engine::ScaleTo::create(0.3f, 1.55f),
                                       engine::MoveTo::create(0.3f, {width / 2, 22})}),
             engine::ScaleTo::create(0.05f, 1.0f), engine::Delay::create(2.0f),
             engine::Parallel::create(
                 {engine::FadeOut::create(0.35f), engine::ScaleTo::create(0.35f, 1.5f)}),
             engine::RemoveSelf::create()}));
        ++shown;
    }
}
