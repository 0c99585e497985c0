// The host's battle road: the first stage of the world through its helper list, dungeon, battle,
// victory report and result screen, each action printed with its result.
#include "BattleRoad.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "Battle/Board/ZyStoneBoardController.h"
#include "Battle/Board/ZyStoneBoardView.h"
#include "Battle/Board/ZyStoneMatrix.h"
#include "Battle/Model/ZyStoneBoardModel.h"
#include "Battle/Scene/ZyBattleControllerSides.h"
#include "Battle/ZyBattleClear.h"
#include "Battle/ZyBattleScene.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyNavigationController.h"
#include "HostTouch.h"
#include "RoadFailure.h"

namespace {
const float kTapEvery = 0.5f;  // a tap that changed nothing is tried again after this long

std::string className(const engine::Object* object) {
    if (!object) return "nothing";
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*object).name();
    std::free(demangled);
    return name;
}

ZyLayer* rootLayer() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }

// The first visible button under the node, depth first, that calls the target (and, when given,
// that selector); null when none.
ZyButton* buttonFor(engine::Node* node, const engine::Object* target,
                    engine::ObjectSelector selector = nullptr) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto* button = dynamic_cast<ZyButton*>(node))
        if (button->getTarget() == target && (!selector || button->getSelector() == selector))
            return button;
    for (engine::Object* child : *node->getChildren())
        if (ZyButton* found = buttonFor(static_cast<engine::Node*>(child), target, selector))
            return found;
    return nullptr;
}

// The victory dialog's confirmation, which sends the report.
ZyButton* reportButton(ZyBattleScene* battle) {
    return buttonFor(
        battle->getChildByTag(ZyBattleScene::kPopupTag), battle,
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::startTurnIntoBattleClear));
}
}  // namespace

BattleRoad* BattleRoad::createAtBattle(ZyBattleScene* battle, std::vector<Move> moves,
                                       uint64_t failuresAtStart) {
    auto* road = new BattleRoad();
    road->m_battle = battle;
    road->m_moves = std::move(moves);
    road->m_failuresBefore = ZyDataManager::sharedInstance()->getLastFailure().count;
    road->m_networkBefore = failuresAtStart;
    road->m_action = "battle";
    road->enter(kFight, kFightSeconds);
    road = engine::finishCreate(road, true);
    road->onEnter();  // a node in no scene, entered by hand so that it ticks
    road->scheduleUpdate();
    return road;
}

BattleRoad::~BattleRoad() {
    unscheduleAllSelectors();
    if (ZyDataManager* data = engine::Singleton<ZyDataManager>::peek()) data->forgetTarget(this);
}

void BattleRoad::enter(Leg leg, float bound) {
    m_leg = leg;
    m_elapsed = 0;
    m_bound = bound;
    m_sinceTap = kTapEvery;
}

void BattleRoad::update(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    m_sinceTap += dt;
    if (stopsOnNetworkFailure()) return;
    if (m_elapsed > m_bound) return fail(step("stalled"));
    switch (m_leg) {
    case kFight: fight(); break;
    case kReport: report(); break;
    case kResult: leaveResult(); break;
    default: break;
    }
}

// A network failure anywhere since the road began, ours or a poll's, stops the road at its
// dialog; each line names the action that failed. Checked first in each frame and answer.
bool BattleRoad::stopsOnNetworkFailure() {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    const ZyDataManager::RequestFailure& failure = data->getLastFailure();
    if (!data->isNetWorkErrorDialogShown() && (failure.count <= m_networkBefore || failure.refused))
        return false;
    fail(failureSince(std::min(m_failuresBefore, m_networkBefore), m_action));
    return true;
}

void BattleRoad::fight() {
    if (rootLayer() != m_battle) return fail(step("left the battle screen"));
    ZyBattleTeamSide* team = m_battle->getTeamSide();
    ZyBattleDungeonSide* dungeon = m_battle->getDungeonSide();
    if (!team || !dungeon) return fail(step("no team or dungeon"));
    if (team->isAtkForceDied()) return fail(step("the team fell"));
    if (ZyButton* confirm = reportButton(m_battle)) {
        auto* side = dynamic_cast<ZyAtkForceControllerSide*>(team);
        std::printf("battle road: victory after %d turns\n", side ? side->getTurnCount() : 0);
        enter(kReport, kAnswerSeconds);
        m_action = "dungeon.dungeonSuccess";
        m_failuresBefore = ZyDataManager::sharedInstance()->getLastFailure().count;
        tap(confirm);
        m_sinceTap = 0;
        return;
    }
    if (m_battle->isAutoBattle()) {
        if (!m_autoOn) std::printf("battle road: auto battle on\n");
        m_autoOn = true;
        return;
    }
    if (dragOn()) return;
    // The next move once the first floor has come in, the fight begun and the board is open;
    // then the auto switch.
    auto* side = dynamic_cast<ZyAtkForceControllerSide*>(team);
    if (!dungeon->isFightBegun() || team->isTurnInProgress() || m_sinceTap < kTapEvery) return;
    if (side && side->getController()->isNoTouch()) return;
    if (m_nextMove < m_moves.size()) {
        m_dragPhase = 0;
        dragOn();
        return;
    }
    if (!m_moves.empty() && m_nextMove == m_moves.size()) {
        std::printf("battle road: the move script ran out before victory\n");
        ++m_nextMove;
    }
    tap(m_battle->getAutoButton());
    m_sinceTap = 0;
}

bool BattleRoad::dragOn() {
    if (m_dragPhase < 0) return false;
    auto* side = dynamic_cast<ZyAtkForceControllerSide*>(m_battle->getTeamSide());
    ZyStoneMatrix* matrix =
        side ? side->getController()->getStoneBoardController()->getBoardView()->getMatrix()
             : nullptr;
    const Move& move = m_moves[m_nextMove];
    if (!matrix || m_dragPhase >= static_cast<int>(move.cells.size())) {
        // Let go where the finger is; the move is made.
        if (matrix) {
            const auto& last = move.cells.back();
            hosttouch::post(hosttouch::kEnd, matrix->convertToWorldSpace(matrix->convertIndexToPos(
                                                 last.first, last.second)));
        }
        ++m_nextMove;
        std::printf("battle road: move %zu of %zu made\n", m_nextMove, m_moves.size());
        m_dragPhase = -1;
        m_sinceTap = 0;
        return true;
    }
    const auto& cell = move.cells[static_cast<size_t>(m_dragPhase)];
    hosttouch::post(
        m_dragPhase == 0 ? hosttouch::kBegin : hosttouch::kMove,
        matrix->convertToWorldSpace(matrix->convertIndexToPos(cell.first, cell.second)));
    ++m_dragPhase;
    return true;
}

void BattleRoad::report() {
    ZyLayer* root = rootLayer();
    if (dynamic_cast<ZyBattleClear*>(root)) {
        std::printf("battle road: dungeon.dungeonSuccess ok, result screen shown\n");
        m_action = "result screen";
        enter(kResult, kScreenSeconds);
        return;
    }
    if (root != m_battle) return fail(step("left the battle screen"));
    // A refusal drops the screen's registration without calling back.
    const bool out =
        ZyDataManager::sharedInstance()->hasCallback(ZyDataManager::kEventBattleSuccess);
    if (m_reportSent && !out) return fail(failureSince(m_failuresBefore, m_action));
    m_reportSent = out;
    // Tapped again only while the dialog stands and no report is out.
    if (out || m_sinceTap < kTapEvery) return;
    if (ZyButton* confirm = reportButton(m_battle)) {
        tap(confirm);
        m_sinceTap = 0;
    }
}

void BattleRoad::leaveResult() {
    ZyLayer* root = rootLayer();
    auto* clear = dynamic_cast<ZyBattleClear*>(root);
    if (!clear) {
        // A navigation root names the screen on top of it.
        auto* navigation = dynamic_cast<ZyNavigationController*>(root);
        ZyLayer* shown = navigation && navigation->getTopLayer() ? navigation->getTopLayer() : root;
        ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
        std::printf("battle road: result screen left for %s, %+d coins\n", className(shown).c_str(),
                    player ? player->getRoleGil() - m_coinsBefore : 0);
        return finish(true, "");
    }
    if (m_sinceTap < kTapEvery) return;
    m_sinceTap = 0;
    // The helper's dialog after the OK (its first button leads out), or the full friend list's
    // notice, else the OK itself once it has slid in.
    for (int tag : {ZyBattleClear::kHelperDialogTag, ZyBattleClear::kFriendsFullDialogTag})
        if (engine::Node* dialog = clear->getChildByTag(tag)) return tap(buttonFor(dialog, clear));
    tap(clear->getOkButton());
}

std::string BattleRoad::step(const char* how) const {
    return *m_action ? std::string(m_action) + " " + how : std::string(how);
}

void BattleRoad::fail(const std::string& line) { finish(false, line); }

void BattleRoad::finish(bool ok, const std::string& how) {
    if (m_done) return;
    m_done = true;
    m_succeeded = ok;
    unscheduleUpdate();
    ZyDataManager::sharedInstance()->forgetTarget(this);
    if (!ok) std::printf("battle road: %s\n", how.c_str());
}

void BattleRoad::tap(const engine::Node* node) { hosttouch::tap(node); }
