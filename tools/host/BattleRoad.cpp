// The host's battle road: the first stage of the world through its helper list, dungeon, battle,
// victory report and result screen, each action printed with its result.
#include "BattleRoad.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "Battle/Scene/ZyBattleControllerSides.h"
#include "Battle/ZyBattleClear.h"
#include "Battle/ZyBattleScene.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyNavigationController.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZyMapInfoHelper.h"
#include "RoadFailure.h"
#include "engine/base/Values.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/sprites/Sprite.h"

namespace {
const float kTapEvery = 0.5f;  // a tap that changed nothing is tried again after this long

const char* text(engine::String* s) { return s ? s->getCString() : ""; }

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

BattleRoad* BattleRoad::create(float answerSeconds) {
    auto* road = new BattleRoad();
    road->m_answerBound = answerSeconds;
    road->m_bound = answerSeconds;
    return engine::finishCreate(road, true);
}

BattleRoad::~BattleRoad() {
    unscheduleAllSelectors();
    if (ZyDataManager* data = engine::Singleton<ZyDataManager>::peek()) data->forgetTarget(this);
}

void BattleRoad::begin() {
    onEnter();  // a node in no scene, entered by hand so that it ticks
    scheduleUpdate();
    // The first stage of the first map of the first chapter, as the map cache lists them.
    const ZyMapInfoHelper::ChapterMap* chapters =
        ZyMapInfoHelper::sharedInstance()->readAllMapInfo();
    ZyLevelData* chapter =
        chapters && !chapters->empty() ? chapters->begin()->second.get() : nullptr;
    engine::Array* maps = chapter ? chapter->getMaps() : nullptr;
    auto* map =
        maps && maps->count() ? dynamic_cast<ZyFirstLevel*>(maps->objectAtIndex(0)) : nullptr;
    engine::Array* stages = map ? map->getStages() : nullptr;
    auto* stage = stages && stages->count() ? dynamic_cast<ZySecondLevel*>(stages->objectAtIndex(0))
                                            : nullptr;
    if (!stage) return fail(step("no stage in the map cache"));
    m_mapId = map->getLevelId();
    m_positionId = stage->getPositionId();
    std::printf("battle road: stage %s / %s (map %d, position %d)\n", text(map->getLevelName()),
                text(stage->getLevelName()), m_mapId, m_positionId);
    expect(ZyDataManager::kEventHelpers, "help.getList",
           engine::selector<engine::ObjectSelector>(&BattleRoad::onHelpers));
    ZyDataManager::sharedInstance()->requestHelpersData(m_mapId, m_positionId);
}

void BattleRoad::expect(int caller, const char* action, engine::ObjectSelector selector) {
    m_caller = caller;
    m_action = action;
    m_waiting = true;
    m_failuresBefore = ZyDataManager::sharedInstance()->getLastFailure().count;
    ZyDataManager::sharedInstance()->setHttpRequetEventCallBack(this, selector, caller);
}

void BattleRoad::enter(Leg leg, float bound) {
    m_leg = leg;
    m_elapsed = 0;
    m_bound = bound;
    m_sinceTap = kTapEvery;
}

void BattleRoad::onHelpers(engine::Object* answer) {
    m_waiting = false;
    auto* ok = dynamic_cast<engine::Integer*>(answer);
    if (!ok || ok->getValue() == 0) return fail(failureSince(m_failuresBefore, m_action));
    ZyDataManager* data = ZyDataManager::sharedInstance();
    engine::Array* helpers = data->getHelperList();
    std::printf("battle road: help.getList ok, %u helpers\n", helpers ? helpers->count() : 0u);
    // The first helper offered, as a player who takes the top of the list.
    ZyFriendData* helper = helpers && helpers->count()
                               ? dynamic_cast<ZyFriendData*>(helpers->objectAtIndex(0))
                               : nullptr;
    const std::string roleId =
        helper && helper->getRoleId() ? helper->getRoleId()->getString() : "";
    data->setChosenHelper(helper);
    if (helper) {
        ZyDungeonFullDataHelper::sharedInstance()->selectHelper(roleId);
        std::printf("battle road: helper %s (role %s)\n", text(helper->getNickName()),
                    roleId.c_str());
    }
    enter(kDungeon, m_answerBound);
    expect(ZyDataManager::kEventDungeon, "dungeon.createDungeon",
           engine::selector<engine::ObjectSelector>(&BattleRoad::onDungeon));
    data->requestDungeonData(m_mapId, m_positionId, roleId);
}

void BattleRoad::onDungeon(engine::Object* answer) {
    m_waiting = false;
    auto* ok = dynamic_cast<engine::Integer*>(answer);
    if (!ok || ok->getValue() == 0) return fail(failureSince(m_failuresBefore, m_action));
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyDungeonData* dungeon = data->getDungeonData();
    std::printf("battle road: dungeon.createDungeon ok, %u floors\n",
                dungeon ? dungeon->getFloorCount() : 0u);
    std::printf("battle road: dungeon.createDungeonReward ok\n");
    m_battle = ZyBattleScene::create();
    if (!m_battle) return fail(step("no battle screen"));
    SceneManager::sharedInstance()->replaceLayer(m_battle);
    std::printf("battle road: battle screen shown\n");
    if (ZyPlayerData* player = data->getPlayerData()) m_coinsBefore = player->getRoleGil();
    m_action = "battle";
    enter(kFight, kFightSeconds);
}

void BattleRoad::update(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    m_sinceTap += dt;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    const ZyDataManager::RequestFailure& failure = data->getLastFailure();
    // A network failure anywhere, ours or a poll's, stops the road at its dialog; each line
    // names the action that failed.
    if (data->isNetWorkErrorDialogShown() || (failure.count > m_failuresBefore && !failure.refused))
        return fail(failureSince(m_failuresBefore, m_action));
    // A refusal drops the registration without calling back.
    if (m_waiting && !data->hasCallback(m_caller))
        return fail(failureSince(m_failuresBefore, m_action));
    if (m_elapsed > m_bound) return fail(step("stalled"));
    switch (m_leg) {
    case kFight: fight(); break;
    case kReport: report(); break;
    case kResult: leaveResult(); break;
    default: break;
    }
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
        enter(kReport, m_answerBound);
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
    // The auto switch, once the first floor has come in and the fight begun.
    if (!dungeon->isFightBegun() || team->isTurnInProgress() || m_sinceTap < kTapEvery) return;
    tap(m_battle->getAutoButton());
    m_sinceTap = 0;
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
    if (!ok) {
        std::printf("battle road: %s\n", how.c_str());
        return;
    }
    std::printf("battle road: done\n");
}

void BattleRoad::tap(const engine::Node* node) {
    if (!node) return;
    // A button takes touches on the image it shows.
    engine::Rect box(engine::Point(), node->getContentSize());
    if (auto* button = dynamic_cast<const ZyButton*>(node))
        if (engine::Sprite* image = button->getCurrentImage()) box = image->boundingBox();
    const engine::Point at = node->convertToWorldSpace(box.center());
    // Between frames, as the platform's touches come.
    engine::Director::getInstance()->postToMainThread([at] {
        engine::View* view = engine::Director::getInstance()->getView();
        if (!view) return;
        const engine::Point pixel = view->framePixelFromPoint(at);
        int id = 0;
        float x = pixel.x, y = pixel.y;
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    });
}
