// The enemies' side of the battle: hits, the enemy turn as timed steps, floor changes.
#include "Battle/Dungeon/ZyDungeonController.h"

#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

// Runs the enemies' half of a battle between a model, which picks targets, builds the turn and
// judges the floor, and a view, which shows the enemies. The first getView call makes both.
// finishAttackAction turns the model's step list into one timed sequence on this node, and its
// closing check reports the board ready to the observer. checkGoNextLevel is asked before and
// after that turn, and once a floor has fallen it schedules the floor change or the victory
// instead.
const char* const ZyDungeonController::kBossMusic = "bossbattle.mp3";

ZyDungeonController* ZyDungeonController::create(int) {
    auto* controller = new ZyDungeonController();
    return engine::finishCreate(controller, controller->init());
}

engine::Node* ZyDungeonController::getView() {
    if (m_view) return m_view;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // When no model can be made, m_view stays null as well, so the next call tries again.
    m_model = ZyDungeonModel::create(data->getDungeonData());
    if (!m_model) return nullptr;
    m_view = ZyDungeonView::create(m_model);
    m_view->setObserver(this);
    // Runs only now because finishAttackAction returns at once without a model.
    if (data->isResuming()) finishAttackAction(false);
    return m_view;
}

void ZyDungeonController::DungeonView_nextEnemyTeamAppear() {
    if (!m_observer) return;
    // The board is reported ready before the floor's arrival is announced; the observer gets the
    // two calls in this order.
    m_observer->DungeonController_stoneBoardReady();
    m_observer->DungeonController_NextLevelAppear();
}

void ZyDungeonController::defendAttack(int slot, ZyDamageStruct* damage, int index, bool sub) {
    // Unlike the target queries below, a hit does not create the model: before the first getView
    // it is dropped.
    if (m_model) m_model->defendAttack(slot, damage, index, sub);
}

void ZyDungeonController::defendSkillAttack(int slot, ZySkillEffect* effect, int index) {
    if (m_model) m_model->defendSkillAttack(slot, effect, index);
}

// Turns floor indexes into targets with world points. An index without a node is left out, so the
// result can be shorter than the input; callers must read the target's own index, not its place in
// the list.
std::vector<ZyEnemyTarget> ZyDungeonController::withPoints(const std::vector<int>& indexes) {
    std::vector<ZyEnemyTarget> targets;
    ZyDungeonView* view = getDungeonView();
    for (int index : indexes) {
        ZyEnemyNode* node = view ? view->getBattleEnemyNode(index) : nullptr;
        if (!node) continue;
        engine::Size size = node->getContentSize();
        // The centre is taken in the node's own space, for example (100, 150) for a node of 200 by
        // 300, then goes through ZyGetScreenPoint and into world space.
        engine::Point centre = ZyGetScreenPoint(size.width / 2, size.height / 2, 0);
        targets.push_back({index, node->convertToWorldSpace(centre)});
    }
    return targets;
}

std::vector<ZyEnemyTarget> ZyDungeonController::getDefendAttackMonsters(ZySkillEffect* effect) {
    // getView creates the model on demand, so m_model can be used below once it has returned a
    // view.
    if (!getView()) return {};
    return withPoints(m_model->getBeAttackedMonters(effect));
}

std::vector<ZyEnemyTarget> ZyDungeonController::getAllMonsters(ZySkillEffect* effect) {
    if (!getView()) return {};
    return withPoints(m_model->getAllMonsters(effect));
}

std::vector<ZyEnemyTarget> ZyDungeonController::getDefendAttackMonsters(bool sub,
                                                                        ZyDamageStruct* damage,
                                                                        ZyPetModel* unit) {
    if (!getView()) return {};
    int index = m_model->getBeAttackedMonters(sub, damage, unit);
    // A negative index is the model's answer for no target.
    if (index < 0) return {};
    return withPoints({index});
}

std::vector<ZyEnemyTarget> ZyDungeonController::getAllMonsters(bool sub, ZyDamageStruct* damage) {
    if (!getView()) return {};
    return withPoints(m_model->getAllMonters(sub, damage));
}

void ZyDungeonController::finishAttackAction(bool countdown) {
    if (!m_model) return;
    // When the floor has fallen, the check has already scheduled what follows, and the enemies get
    // no turn.
    if (checkGoNextLevel() != ZyDungeonModel::kFightGoesOn) return;
    std::vector<ZyEnemyTurnStep> steps = m_model->buildEnemyTurn(countdown, m_boardRefresh);
    std::vector<engine::IntervalAction*> actions;
    for (const ZyEnemyTurnStep& step : steps) {
        switch (step.kind) {
        case ZyEnemyTurnStep::kFinishOneAction:
            actions.push_back(engine::CallFunction::create(
                this,
                static_cast<engine::ObjectSelector>(&ZyDungeonController::finishOneActionStep),
                step.unit));
            break;
        case ZyEnemyTurnStep::kStartAttack:
            actions.push_back(engine::CallFunction::create(
                this, static_cast<engine::ObjectSelector>(&ZyDungeonController::startAttackStep),
                step.unit));
            break;
        // Only these steps take time, since the callbacks are instant: a turn with three pauses
        // lasts 0.6 s.
        case ZyEnemyTurnStep::kPause: actions.push_back(engine::Delay::create(kStepPause)); break;
        case ZyEnemyTurnStep::kAttack:
            actions.push_back(
                engine::CallFunction::create(this,
                                             static_cast<engine::ObjectSelector>(
                                                 &ZyDungeonController::enemyAttackActionCallback),
                                             step.unit));
            break;
        case ZyEnemyTurnStep::kFinishCheck:
            actions.push_back(engine::CallFunction::create(
                this, static_cast<engine::VoidSelector>(
                          &ZyDungeonController::finishCheckActionCallback)));
            break;
        }
    }
    if (engine::Sequence* sequence = engine::Sequence::create(actions)) runAction(sequence);
}

void ZyDungeonController::finishOneActionStep(engine::Object* unit) {
    // The cast is unchecked, so the model must put a unit into each step that names one.
    static_cast<ZyPetModel*>(unit)->finishOneAction();
}

void ZyDungeonController::startAttackStep(engine::Object* unit) {
    static_cast<ZyPetModel*>(unit)->startAttack();
}

void ZyDungeonController::enemyAttackActionCallback(engine::Object* object) {
    auto* unit = static_cast<ZyPetModel*>(object);
    // The model answers before resetting the wait, so the strike is sent with the wait it had.
    bool strikes = unit->isAlive() && !unit->isHold();
    // Life and hold are read when the step comes up, not when the turn was built, so a unit that
    // died in between sends no strike.
    if (strikes && m_observer) m_observer->DungeonController_enemyAttack(unit, kStepPause);
    // Called for a unit that did not strike too.
    m_model->enemyAttackStep(unit);
}

void ZyDungeonController::finishCheckActionCallback() {
    // The floor check runs first: a floor cleared by poison ticks changes instead.
    if (checkGoNextLevel() != ZyDungeonModel::kFightGoesOn) return;
    if (m_observer) m_observer->DungeonController_stoneBoardReady();
    m_model->finishEnemyTurn();
}

int ZyDungeonController::checkGoNextLevel() {
    if (!m_model) return ZyDungeonModel::kFightGoesOn;
    // A second check of a won dungeon (a resumed turn, a skill, a move) must not win it again.
    if (m_complete) return ZyDungeonModel::kDungeonComplete;
    ZyFloorCheck check = m_model->checkGoNextLevel();
    if (check.result == ZyDungeonModel::kNextLevel) {
        // Raised now although the change comes only after the delay; showNextLevelTeam reads it in
        // that gap.
        m_floorChanging = true;
        runAction(engine::Sequence::create(
            {engine::Delay::create(check.delay),
             engine::CallFunction::create(this, static_cast<engine::VoidSelector>(
                                                    &ZyDungeonController::goNextLevelCallback))}));
    } else if (check.result == ZyDungeonModel::kDungeonComplete) {
        // Never lowered again, so each later check stops at the test above and the victory
        // callback is scheduled once.
        m_complete = true;
        runAction(engine::Sequence::create(
            {engine::Delay::create(check.delay),
             engine::CallFunction::create(this,
                                          static_cast<engine::VoidSelector>(
                                              &ZyDungeonController::dungeonCompleteCallback))}));
    }
    return check.result;
}

void ZyDungeonController::goNextLevelCallback() {
    m_floorChanging = false;
    // Neither this class nor the view moves the floor index, so the model must already stand on
    // the new floor here. The boss music thus starts ahead of the last floor's enemies.
    if (m_model->isLastLevel())
        ZySoundManager::sharedInstance()->playBackgroundMusic(kBossMusic, true);
    getDungeonView()->runNextEnemyTeamAnimation();
}

void ZyDungeonController::dungeonCompleteCallback() {
    if (m_observer) m_observer->DungeonController_dungeonComplete();
}

void ZyDungeonController::showNextLevelTeam() {
    // A resumed floor that had already fallen changes by itself: showing it too would bring the
    // next floor twice and start two player turns.
    if (m_floorChanging) return;
    getDungeonView()->runNextEnemyTeamAnimation();
}
