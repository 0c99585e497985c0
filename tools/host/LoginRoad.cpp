// The host's login road: follows the login screen's loader and channel login, printing each
// action as its answer lets the loader on (never a secret), up to where the screen routes the
// player.
#include "LoginRoad.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "Entry/ZyCartoonScene.h"
#include "Entry/ZyLoginScene.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Network/ZyHttpDownloadLayer.h"
#include "RoadFailure.h"
#include "engine/base/Values.h"

namespace {
// The actions of the loader's steps that send one; none for the others.
const char* const kTableActions[ZyLoginScene::kTableCount] = {"map.getList",
                                                              "map.getConf",
                                                              "pet.getpetskillconf",
                                                              "pet.getpetimagelist",
                                                              nullptr,
                                                              "pet.getPetEvolve",
                                                              "pet.getPetReinforce",
                                                              "pet.getPetExtraEvolve",
                                                              "pet.getMonsterConf",
                                                              "pet.getDungeonMonster",
                                                              "pet.getPetExp"};

// Null means the step sends no action, either because no case matches or because its table entry
// is null; callers must skip such steps. The range test keeps the index within kTableActions.
const char* stepAction(int step) {
    if (step == 3) return "verify.getRequestUrl";
    if (step == 4) return "verify";
    if (step >= ZyLoginScene::kFirstTableStep &&
        step < ZyLoginScene::kFirstTableStep + ZyLoginScene::kTableCount)
        return kTableActions[step - ZyLoginScene::kFirstTableStep];
    if (step == 16) return "daily.verify";
    if (step == ZyLoginScene::kLoginStep) return "login_360SDK";
    return nullptr;
}

// The object must not be null, since typeid on a null dereference throws. The demangled text is
// allocated with malloc and belongs to the caller, so it is copied and freed; when demangling
// fails the raw type name is used.
std::string className(const engine::Object* object) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*object).name();
    std::free(demangled);
    return name;
}
}  // namespace

// Both settings belong to the whole process and not to the road, so this has to run before the
// requests that should reach this server.
LoginRoad* LoginRoad::create(const std::string& server, float boundSeconds) {
    ZyDataManager::sharedInstance()->setServerIP(server);
    kUpdateServer = "http://" + server + "/update/";
    auto* road = new LoginRoad();
    road->m_bound = boundSeconds;
    return engine::finishCreate(road, true);
}

// The data manager holds this road as a callback target, so the registration must go before the
// memory does. The manager may already be gone, hence the null check.
LoginRoad::~LoginRoad() {
    unscheduleAllSelectors();
    if (ZyDataManager* data = engine::Singleton<ZyDataManager>::peek()) data->forgetTarget(this);
}

// Call this once the login screen is the running layer. The failure count taken here is the
// baseline: failures from before it do not stop the road.
void LoginRoad::begin() {
    onEnter();  // a node in no scene, entered by hand so that it ticks
    scheduleUpdate();
    m_login = dynamic_cast<ZyLoginScene*>(SceneManager::sharedInstance()->getCurrentRunningLayer());
    // finish() also takes back the scheduling done above, so update() never works with a null
    // m_login.
    if (!m_login) return finish(false, "login screen missing");
    ZyDataManager* data = ZyDataManager::sharedInstance();
    m_failuresBefore = data->getLastFailure().count;
    // The login screen registers nothing for the channel's answer: the road hears it here.
    data->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&LoginRoad::onChannelLogin),
        ZyDataManager::kEventQiHuLogin);
}

// Only notes that the answer came; the road's success hangs on the player data and the routing
// that update() looks for.
void LoginRoad::onChannelLogin(engine::Object*) {
    m_channelAnswered = true;
    std::printf("login road: user.qihuLogin ok\n");
}

// True while the update layer is on the login screen, or between the loader's end and the
// channel's answer. After finish() it is false.
bool LoginRoad::awaitsAnotherThread() const {
    if (m_done || !m_login) return false;
    if (m_login->getChildByTag(ZyLoginScene::kUpdateLayerTag)) return true;
    return m_login->isLoadingFinished() && !m_channelAnswered;
}

// Starts at the first step not yet reported and passes over those that send nothing, so during a
// silent step it names the next action to come. With m_reported at 4 it gives "verify". The loop
// ends at the login step at the latest, which has a name; past that step only the channel's answer
// and the player are left.
const char* LoginRoad::waitingFor() const {
    if (m_reported <= ZyLoginScene::kLoginStep) {
        for (int step = m_reported; step <= ZyLoginScene::kLoginStep; ++step)
            if (const char* action = stepAction(step)) return action;
    }
    return m_channelAnswered ? "user.getPlayer" : "user.qihuLogin";
}

void LoginRoad::reportSteps(ZyLoginScene* login) {
    // A step is over once the next has run; the last, once the loader has finished.
    const int over =
        login->isLoadingFinished() ? ZyLoginScene::kLoginStep + 1 : login->getLoaderStep() - 1;
    // m_reported keeps its place between frames, so a step is printed once, and several may be
    // printed in one frame. With the loader at step 6, over is 5 and step 4 is the last one
    // reported.
    for (; m_reported < over; ++m_reported) {
        const char* action = stepAction(m_reported);
        if (!action) continue;
        const int table = m_reported - ZyLoginScene::kFirstTableStep;
        const bool isTable = table >= 0 && table < ZyLoginScene::kTableCount;
        // Only "asked", because the channel answers later, through onChannelLogin. For the tables,
        // the range test has to come before isTableFetched so that it gets a valid index.
        if (m_reported == ZyLoginScene::kLoginStep)
            std::printf("login road: %s asked\n", action);
        else if (isTable && !login->isTableFetched(table))
            std::printf("login road: %s cached\n", action);
        else
            std::printf("login road: %s ok\n", action);
    }
}

// A changed root wins and the login screen's children are not looked at; while the login screen is
// still the root, the role name is tried before the cartoon.
engine::Object* LoginRoad::routedTo(ZyLoginScene* login) const {
    ZyLayer* root = SceneManager::sharedInstance()->getCurrentRunningLayer();
    if (root != login) return root;
    if (engine::Node* name = login->getChildByTag(ZyLoginScene::kRoleNameTag)) return name;
    for (engine::Object* child : *login->getChildren())
        if (dynamic_cast<ZyCartoonScene*>(child)) return child;
    return nullptr;
}

// The order matters: steps are reported first so that waitingFor() names the current action in a
// failure line, and arrival is tested before failure, so a road that gets there in the same frame
// as a failure or past its bound still succeeds.
void LoginRoad::update(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    reportSteps(m_login);
    if (!m_playerReported && data->getPlayerData()) {
        m_playerReported = true;
        std::printf("login road: user.getPlayer ok\n");
    }
    // Routing counts only once the player data has been seen, since the closing line reads the
    // role and the card count from it.
    engine::Object* screen = m_playerReported ? routedTo(m_login) : nullptr;
    if (screen) {
        ZyPlayerData* player = data->getPlayerData();
        std::printf("login road: done, role %s with %u cards, routed to %s\n",
                    player->getRoleId() ? player->getRoleId()->getCString() : "?",
                    player->getPetsBag()->count(), className(screen).c_str());
        return finish(true, "");
    }
    // A failure of any request, the loader's or a poll's, stops the road: a refusal waits for
    // its button, a network failure for its dialog.
    if (data->isNetWorkErrorDialogShown() || data->getLastFailure().count > m_failuresBefore)
        return finish(false, failureSince(m_failuresBefore, waitingFor()));
    if (m_login->isUpdateRequired())
        return finish(false, std::string(waitingFor()) + " stopped: the client is out of date");
    // Tested last and on summed frame times: with a bound of 30, the first frame that takes the
    // sum above 30 without a routed screen fails the road.
    if (m_elapsed > m_bound) return finish(false, std::string(waitingFor()) + " stalled");
}

// The first result stands: a later stall() or second call changes nothing. Dropping m_login gives
// up the road's hold on the screen, and forgetTarget keeps a late channel answer from reaching a
// finished road. Success prints nothing here, as update() has already printed its line.
void LoginRoad::finish(bool ok, const std::string& how) {
    if (m_done) return;
    m_done = true;
    m_succeeded = ok;
    m_login = nullptr;
    unscheduleUpdate();
    if (ZyDataManager* data = engine::Singleton<ZyDataManager>::peek()) data->forgetTarget(this);
    if (!ok) std::printf("login road: %s\n", how.c_str());
}
