// The host's main road: the login screen's road, then the screens from the home screen into a
// battle and back to the map list, each step printed with its screen and the actions it sent.
#include "MainRoad.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "Battle/ZyBattleScene.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyLunchInfoBoard.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyTableView.h"
#include "HostTouch.h"
#include "PvE/ZyFightInfo.h"
#include "PvE/ZyFirstLevelList.h"
#include "PvE/ZyFriendListViewCell.h"
#include "PvE/ZyFriendPicker.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZySecondLevelList.h"
#include "RoadFailure.h"
#include "engine/network/HttpClient.h"

namespace {
// A step taps again after this long when its tap led nowhere; the first tap waits for a
// screen's slide to end.
const float kTapAgain = 2.0f;
const float kFirstTap = 1.0f;

// The actions the client sent, as the host's transport saw them.
std::vector<std::string>& sentActions() {
    static std::vector<std::string> actions;
    return actions;
}

// The timers' and the poll's actions, which go out at their own times, are not a step's.
bool isBackground(const std::string& action) {
    return action == "user.revertPower" || action == "user.getNotification" ||
           action == "activity.getNotice" || action == "email.getList";
}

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

// The screen a player sees: the top of a navigation root, else the root.
ZyLayer* shownScreen() {
    ZyLayer* root = rootLayer();
    auto* navigation = dynamic_cast<ZyNavigationController*>(root);
    return navigation && navigation->getTopLayer() ? navigation->getTopLayer() : root;
}

// The visible table cell at the index, as its class; null when there is none.
template <class Cell>
Cell* cellAt(ZyTableView* table, unsigned index) {
    return table ? dynamic_cast<Cell*>(table->cellAtIndex(index)) : nullptr;
}

const char* const kLegNames[] = {"login",         "home screen",       "map list", "stage list",
                                 "helper choice", "team confirmation", "battle",   "done"};
}  // namespace

MainRoad* MainRoad::create(const std::string& server, float loginBound,
                           std::vector<BattleRoad::Move> moves) {
    auto* road = new MainRoad();
    road->m_login = LoginRoad::create(server, loginBound);
    road->m_moves = std::move(moves);
    return engine::finishCreate(road, road->m_login != nullptr);
}

MainRoad::~MainRoad() { unscheduleAllSelectors(); }

void MainRoad::onExit() {
    if (m_battle) m_battle->onExit();
    m_login->onExit();
    engine::Node::onExit();
}

void MainRoad::recordAction(const std::string& action) { sentActions().push_back(action); }

void MainRoad::begin() {
    onEnter();  // a node in no scene, entered by hand so that it ticks
    scheduleUpdate();
    // From the start: a poll's failure in the frame the login ends is the road's too.
    m_failuresAtStart = ZyDataManager::sharedInstance()->getLastFailure().count;
    m_failuresAtStep = m_failuresAtStart;
    m_login->begin();
}

std::string MainRoad::currentAction() const {
    if (m_leg == kLogin) return m_login->currentAction();
    if (m_leg == kBattle && m_battle) return m_battle->currentAction();
    return kLegNames[m_leg];
}

bool MainRoad::awaitsAnotherThread() const {
    return m_leg == kLogin && m_login->awaitsAnotherThread();
}

void MainRoad::stall() {
    if (m_done) return;
    if (m_leg == kLogin) {
        m_login->stall();
        return finish(false);
    }
    // The answer it waits for is the last one its step sent.
    std::string waited;
    const std::vector<std::string>& sent = sentActions();
    for (size_t i = sent.size(); i-- > 0 && waited.empty();)
        if (!isBackground(sent[i])) waited = sent[i];
    fail(currentAction() + " stalled" + (waited.empty() ? "" : ", waiting for " + waited));
}

void MainRoad::enter(Leg leg) {
    m_leg = leg;
    m_elapsed = 0;
    m_sinceTap = 0;
    m_tapped = false;
    m_failuresAtStep = ZyDataManager::sharedInstance()->getLastFailure().count;
}

void MainRoad::stepDone(const std::string& what, const engine::Object* screen) {
    std::string actions;
    const std::vector<std::string>& sent = sentActions();
    for (; m_actionsShown < sent.size(); ++m_actionsShown) {
        if (isBackground(sent[m_actionsShown])) continue;
        actions += (actions.empty() ? "" : ", ") + sent[m_actionsShown];
    }
    std::printf("road: %s, on %s, sent %s\n", what.c_str(), className(screen).c_str(),
                actions.empty() ? "nothing" : actions.c_str());
}

void MainRoad::tapWhenReady(const engine::Node* node) {
    if (!node || engine::HttpClient::getInstance()->pendingCount()) return;
    if (m_sinceTap < (m_tapped ? kTapAgain : kFirstTap)) return;
    hosttouch::tap(node);
    m_tapped = true;
    m_sinceTap = 0;
}

// A network failure since the road began, ours or a poll's, or a refusal since the step began
// stops the road; it is checked first in each frame, and against the road's start for network
// failures, so that one that came just before a step began is not missed.
bool MainRoad::stopsOnNetworkFailure() {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    const ZyDataManager::RequestFailure& failure = data->getLastFailure();
    const bool refusal = failure.count > m_failuresAtStep && failure.refused;
    if (!data->isNetWorkErrorDialogShown() && !refusal &&
        (failure.count <= m_failuresAtStart || failure.refused))
        return false;
    fail(failureSince(m_failuresAtStart, currentAction().c_str()));
    return true;
}

void MainRoad::update(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    m_sinceTap += dt;
    if (m_leg == kLogin) {
        if (!m_login->isDone()) return;
        if (!m_login->succeeded()) return finish(false);
        // The road's account has finished the tutorial: any other route ends the road here.
        if (!dynamic_cast<ZyHomeMap*>(rootLayer()))
            return fail("the login did not lead to the home screen");
        stepDone("login", rootLayer());
        return enter(kHome);
    }
    if (m_leg == kBattle) return battle();
    if (stopsOnNetworkFailure()) return;
    if (m_elapsed > kStepSeconds) return fail(currentAction() + " stalled");
    switch (m_leg) {
    case kHome: home(); break;
    case kMaps: maps(); break;
    case kStages: stages(); break;
    case kHelpers: helpers(); break;
    case kTeam: team(); break;
    default: break;
    }
}

void MainRoad::home() {
    auto* home = dynamic_cast<ZyHomeMap*>(rootLayer());
    ZyLayer* shown = shownScreen();
    if (auto* maps = dynamic_cast<ZyFirstLevelList*>(shown)) {
        stepDone("fight", maps);
        return enter(kMaps);
    }
    if (!home) return fail("home screen missing: " + className(shown));
    // The launch board stands over the screen until its confirm closes it.
    for (engine::Object* child : *home->getChildren())
        if (auto* board = dynamic_cast<ZyLunchInfoBoard*>(child))
            return tapWhenReady(board->getConfirmButton());
    tapWhenReady(home->getFightButton());
}

void MainRoad::maps() {
    ZyLayer* shown = shownScreen();
    if (auto* stages = dynamic_cast<ZySecondLevelList*>(shown)) {
        stepDone("map " + m_picked, stages);
        return enter(kStages);
    }
    auto* list = dynamic_cast<ZyFirstLevelList*>(shown);
    if (!list) return fail("map list missing: " + className(shown));
    // The first map the list shows.
    auto* row = cellAt<ZyFirstLevelListCell>(list->getTableView(), 0);
    auto* map = row ? row->getFirstLevelData() : nullptr;
    if (!map) return fail("map list empty");
    m_picked = text(map->getLevelName());
    tapWhenReady(row->getRow().button);
}

void MainRoad::stages() {
    ZyLayer* shown = shownScreen();
    if (auto* picker = dynamic_cast<ZyFriendPicker*>(shown)) {
        if (!picker->getHelpers() || picker->getHelpers()->count() == 0) return;
        ZySecondLevel* stage = ZyDataManager::sharedInstance()->getCurrentLevelData();
        stepDone(std::string("stage ") + text(stage ? stage->getLevelName() : nullptr) + ", " +
                     std::to_string(picker->getHelpers()->count()) + " helpers",
                 picker);
        return enter(kHelpers);
    }
    auto* list = dynamic_cast<ZySecondLevelList*>(shown);
    if (!list) return fail("stage list missing: " + className(shown));
    // The map's first stage (the list shows the newest first).
    engine::Array* all = list->getStages();
    const unsigned count = all ? all->count() : 0;
    for (unsigned i = 0; i < count; ++i) {
        auto* row = cellAt<ZySecondLevelListCell>(list->getTableView(), i);
        if (row && row->getBattleData() && row->getBattleData()->getPositionId() == 1)
            return tapWhenReady(row->getRow().button);
    }
    fail("stage list without its first stage");
}

void MainRoad::helpers() {
    ZyLayer* shown = shownScreen();
    if (auto* confirmation = dynamic_cast<ZyFightInfo*>(shown)) {
        ZyFriendData* helper = ZyDataManager::sharedInstance()->getChosenHelper();
        stepDone(std::string("helper ") + text(helper ? helper->getNickName() : nullptr),
                 confirmation);
        return enter(kTeam);
    }
    auto* picker = dynamic_cast<ZyFriendPicker*>(shown);
    if (!picker) return fail("helper choice missing: " + className(shown));
    // The first helper offered, as a player who takes the top of the list.
    engine::TableViewCell* cell = picker->getTableView()->cellAtIndex(0);
    auto* row =
        cell ? dynamic_cast<ZyFriendListViewCell*>(cell->getChildByTag(ZyFriendPicker::kRowTag))
             : nullptr;
    if (!row) return fail("helper list empty");
    tapWhenReady(row->getMainButton());
}

void MainRoad::team() {
    if (auto* scene = dynamic_cast<ZyBattleScene*>(rootLayer())) {
        stepDone("fight with the team", scene);
        m_battle = BattleRoad::createAtBattle(scene, m_moves, m_failuresAtStart);
        return enter(kBattle);
    }
    auto* confirmation = dynamic_cast<ZyFightInfo*>(shownScreen());
    if (!confirmation) return fail("team confirmation missing: " + className(shownScreen()));
    tapWhenReady(confirmation->getFightButton());
}

void MainRoad::battle() {
    if (!m_battle || !m_battle->isDone()) return;
    if (!m_battle->succeeded()) return finish(false);
    ZyLayer* shown = shownScreen();
    stepDone("battle won and its result left", shown);
    if (!dynamic_cast<ZyFirstLevelList*>(shown)) return fail("back at " + className(shown));
    finish(true);
}

void MainRoad::fail(const std::string& line) {
    if (m_done) return;
    std::printf("road: %s\n", line.c_str());
    finish(false);
}

void MainRoad::finish(bool ok) {
    if (m_done) return;
    m_done = true;
    m_succeeded = ok;
    unscheduleUpdate();
    if (ok) std::printf("road: done at the map list\n");
}
