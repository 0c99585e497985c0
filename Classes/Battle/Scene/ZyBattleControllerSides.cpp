// The battle screen's sides over the real controllers.
#include "Battle/Scene/ZyBattleControllerSides.h"

#include <set>
#include <string>

#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Scene/ZyBattleRules.h"
#include "Battle/Scene/ZySkillViews.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

namespace {

const int kAutoActionTag = 0x5a17;
const int kHeart = 0;

std::vector<ZyAttackTarget> converted(const std::vector<ZyEnemyTarget>& targets) {
    std::vector<ZyAttackTarget> out;
    out.reserve(targets.size());
    for (const ZyEnemyTarget& t : targets) out.push_back({t.index, t.point});
    return out;
}

}  // namespace

// ZyDungeonControllerSide

ZyDungeonControllerSide* ZyDungeonControllerSide::create(ZyDungeonControllerObserver* observer) {
    auto* side = new ZyDungeonControllerSide();
    side->m_controller = ZyDungeonController::create(0);
    if (side->m_controller) {
        side->m_controller->setObserver(observer);
        side->m_controller->getView();
        // Never in the scene graph, so its entering is run by hand for its timed actions.
        side->m_controller->onEnter();
    }
    return engine::finishCreate(side, side->m_controller != nullptr);
}

ZyDungeonControllerSide::~ZyDungeonControllerSide() {
    if (!m_controller) return;
    m_controller->setObserver(nullptr);
    m_controller->stopAllActions();
    m_controller->onExit();
}

std::vector<ZyAttackTarget> ZyDungeonControllerSide::getAllMonsters(bool sub,
                                                                    ZyDamageStruct* damage) {
    return converted(m_controller->getAllMonsters(sub, damage));
}

std::vector<ZyAttackTarget> ZyDungeonControllerSide::getDefendAttackMonsters(bool sub,
                                                                             ZyDamageStruct* damage,
                                                                             ZyPetModel* target) {
    return converted(m_controller->getDefendAttackMonsters(sub, damage, target));
}

std::vector<ZyAttackTarget> ZyDungeonControllerSide::getAllMonsters(ZySkillEffect* effect) {
    return converted(m_controller->getAllMonsters(effect));
}

std::vector<ZyAttackTarget> ZyDungeonControllerSide::getDefendAttackMonsters(
    ZySkillEffect* effect) {
    return converted(m_controller->getDefendAttackMonsters(effect));
}

void ZyDungeonControllerSide::pauseSchedulerAndActions() {
    m_controller->pauseSchedulerAndActions();
    if (engine::Node* view = m_controller->getView()) view->pauseSchedulerAndActions();
}

void ZyDungeonControllerSide::resumeSchedulerAndActions() {
    m_controller->resumeSchedulerAndActions();
    if (engine::Node* view = m_controller->getView()) view->resumeSchedulerAndActions();
}

// ZyAtkForceControllerSide

ZyAtkForceControllerSide* ZyAtkForceControllerSide::create(ZyAtkForceControllerObserver* observer) {
    auto* side = new ZyAtkForceControllerSide();
    side->m_controller = ZyAtkForceController::create();
    side->m_observer = observer;
    if (side->m_controller) side->m_controller->setObserver(observer);
    return engine::finishCreate(side, side->m_controller != nullptr);
}

int ZyAtkForceControllerSide::getCurrentHP() const {
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    return team ? team->getCurrentHP() : 0;
}

bool ZyAtkForceControllerSide::getIsAllStoneClear() const {
    ZyStoneBoardController* board = m_controller->getStoneBoardController();
    return board && board->isBoardRefresh();
}

void ZyAtkForceControllerSide::skilllastEffectCalculate() {
    ZySkillEffects* effects = m_controller->getSkillEffects();
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    // The snapshot already holds the first decrease after a resume.
    const bool resumedFirst = ZyDataManager::sharedInstance()->isResuming() && m_turns == 0;
    if (effects && !resumedFirst) {
        for (unsigned i = 0; team && i < effects->count(); ++i) {
            ZySkillEffect* effect = effects->effectAtIndex(i);
            if (effect && effect->getSkillEffectType() == ZyBattleRules::kAddRecoveryType &&
                effect->getEffectTime() == 1)
                team->setRecovery(
                    ZyBattleRules::restoredRecovery(team->getRecovery(), effect->getSkillValue()));
        }
        effects->reduceSkillEffectTime();
        ZyDungeonFullDataHelper::sharedInstance()->recordPlayerBuffEffectTime(effects);
    }
    ++m_turns;
    if (effects) ZySkillViews::layoutIcons(effects->getEffects());
}

bool ZyAtkForceControllerSide::checkShouldCastSkill(ZySkillEffect* effect) {
    if (!effect) return false;
    ZyCastState state;
    if (ZySkillEffects* effects = m_controller->getSkillEffects())
        effects->gatherSkillEffectType(state.teamEffectTypes);
    if (m_observer)
        m_observer->AtkForceController_requestMonstersSkillEffects(state.enemyEffectTypes);
    if (ZyAttackForceModel* team = m_controller->getAttackForceModel()) {
        state.currentHP = team->getCurrentHP();
        state.maxHP = team->getMaxHP();
    }
    if (ZyStoneBoardController* board = m_controller->getStoneBoardController()) {
        state.hasOriginalStone = board->haveStone(effect->getOriginalStoneType());
        state.hasOriginalStone2 = board->haveStone(effect->getOriginalStoneType2());
    }
    const int refusal = ZyBattleRules::castRefusal(effect->getSkillEffectType(), state);
    if (refusal == kCastAllowed) return true;
    ZyBattleMenuLayer::showAlert(CGameData::sharedInstance()->GetDisStr(refusal), 30);
    return false;
}

void ZyAtkForceControllerSide::RuinDefendSkillEffectContinue(ZySkillEffect* effect) {
    if (effect && effect->getOwner() && m_observer) {
        const int slot = effect->getOwner()->getIndex();
        m_observer->AtkForceController_attackEnemy(effect, slot,
                                                   m_controller->attackStartPoint(slot));
    }
    m_controller->setRuinDefendisContinue(false);
}

void ZyAtkForceControllerSide::startRandomAutoAttack(bool /*show*/) {
    m_controller->stopActionByTag(kAutoActionTag);
    engine::Action* wait = engine::Sequence::create(
        {engine::Delay::create(kAutoDelay),
         engine::CallFunction::create(this, engine::selector<engine::VoidSelector>(
                                                &ZyAtkForceControllerSide::polymerizeEffect))});
    wait->setTag(kAutoActionTag);
    m_controller->runAction(wait);
}

void ZyAtkForceControllerSide::endRandomAutoAttack(bool /*remove*/) {
    m_controller->stopActionByTag(kAutoActionTag);
}

void ZyAtkForceControllerSide::polymerizeEffect() {
    m_controller->setTurnInProgress(true);
    makeRandomAutoAttack();
}

void ZyAtkForceControllerSide::makeRandomAutoAttack() {
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    ZyStoneBoardController* board = m_controller->getStoneBoardController();
    const std::vector<int> chains = ZySkillViews::drawAutoChains();
    if (board) board->setComboCount(static_cast<int>(chains.size()));
    if (!team) return;
    for (int type : chains) {
        if (type == kHeart)
            team->accumulateHP(3, 0);
        else
            team->accumulateDamage(3, 0, convertStoneTypeToPetProp(type));
    }
    m_controller->setNoTouch(true);
    m_controller->checkAttackDamageSkill();
}
