// Fuzzes the data manager's action answers: the first byte picks an action, the rest is the body
// the server sends back to it; the online-duration file takes the rest as its bytes. Any body is
// handled without a fault, and the player's stamina stays within its maximum. The two sign-in
// answers go on to the sign-in board: a calendar comes sorted, no longer than a month, and makes
// a board; a reward answer to a board leaves its current cell right after its signed days.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "Activity/ZyActivitySignIn.h"
#include "Activity/ZyActivitySignInData.h"
#include "FuzzRig.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLayer.h"
#include "ZyShell.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Values.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/Fixtures.h"
#include "engine/test/ScriptedTransport.h"

namespace {
// Takes what the callbacks hand over.
class Sink : public engine::Object {
public:
    void take(engine::Object*) {}
};

// The screen the sign-in boards go on, made once, with the coin cell's and the highlight's
// pictures.
ZyLayer* boardScreen() {
    SceneManager* scenes = SceneManager::sharedInstance();
    if (!scenes->getCurrentRunningLayer()) {
        engine::test::Rig& rig = fuzzRig();
        rig.addFile("signin.png", engine::test::pngHeader(90, 90));
        rig.addFile("signin.plist",
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                    "<key>SignInType_Coins.png</key><dict><key>x</key><integer>0</integer>"
                    "<key>y</key><integer>0</integer><key>w</key><integer>90</integer>"
                    "<key>h</key><integer>90</integer></dict>"
                    "<key>SignInCurDay.png</key><dict><key>x</key><integer>0</integer>"
                    "<key>y</key><integer>0</integer><key>w</key><integer>90</integer>"
                    "<key>h</key><integer>90</integer></dict></dict></dict></plist>");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("signin.plist");
        scenes->pushLayer(ZyLayer::create());
    }
    return scenes->getCurrentRunningLayer();
}

// The board a reward answer goes to, while one waits.
engine::RefPtr<ZyActivitySignIn> g_board;

// A calendar answer: sorted by key, cut to the month, and a board of its own.
class CalendarCheck : public engine::Object {
public:
    void take(engine::Object* object) {
        auto* calendar = dynamic_cast<ZyActivitySignInDataList*>(object);
        if (!calendar) return;
        engine::Array* days = calendar->getSignIndataList();
        if (days->count() > 31) abort();
        for (unsigned i = 1; i < days->count(); ++i)
            if (days->objectAtIndexAs<ZyActivitySignInData>(i - 1)->getKey() >
                days->objectAtIndexAs<ZyActivitySignInData>(i)->getKey())
                abort();
        ZyActivitySignIn* board = ZyActivitySignIn::create(calendar);
        if (!board) abort();
        boardScreen()->addChild(board);
        board->removeFromParent();
    }
};

// A board of five coin days, the first signed, waiting for its reward answer.
void askForReward(ZyDataManager*) {
    ZyLayer* screen = boardScreen();
    Json::Value answer;
    answer["count"] = 1;
    for (int d = 1; d <= 5; ++d) {
        answer["SignInConf"][std::to_string(d)]["Reward_Type"] = "Coins";
        answer["SignInConf"][std::to_string(d)]["Num"] = d;
    }
    ZyActivitySignInDataList* calendar = ZyActivitySignInDataList::create();
    calendar->loadData(answer);
    g_board = ZyActivitySignIn::create(calendar);
    screen->addChild(g_board);
    g_board->getSignInRewardRequest(nullptr);
}

// The board's current cell follows its signed days: one more after an accepted answer.
void checkBoard() {
    if (!g_board) return;
    const int signedDays = g_board->getSignedDayCount();
    if (signedDays != 1 && signedDays != 2) abort();
    for (unsigned p = 1; p <= 5; ++p) {
        ZyDoubleCallBackButton* cell = g_board->getCell(p);
        if (!cell) abort();
        const bool current = cell->getTag() == ZyActivitySignIn::kCurrentCellTag;
        if (current != (static_cast<int>(p) == signedDays + 1)) abort();
    }
    g_board = nullptr;
}

using Send = std::function<void(ZyDataManager*)>;

const Send kActions[] = {
    [](ZyDataManager* d) { d->requestDailyActInfo(); },
    [](ZyDataManager* d) { d->requestNotification(); },
    [](ZyDataManager* d) { d->requestGetNotice(); },
    [](ZyDataManager* d) { d->requestMailBox(); },
    [](ZyDataManager* d) { d->requestFriendList(); },
    [](ZyDataManager* d) { d->requestFriendApply(); },
    [](ZyDataManager* d) { d->requestSearchID("7"); },
    [](ZyDataManager* d) { d->acceptOrIgnoreFriendRequest("7", 1); },
    [](ZyDataManager* d) { d->requestReceiveMails(7); },
    [](ZyDataManager* d) { d->getMailDeleteRequest(7, 0); },
    [](ZyDataManager* d) { d->requestGetMaterialStore(); },
    [](ZyDataManager* d) {
        static engine::RefPtr<Sink> sink = new Sink();
        d->setHttpRequetEventCallBack(sink, engine::selector<engine::ObjectSelector>(&Sink::take),
                                      ZyDataManager::kEventBuyMaterial);
        d->requestBuyMaterialStore(1, 1);
    },
    [](ZyDataManager* d) { d->requestBuyBigPower(); },
    [](ZyDataManager* d) { d->requestGetStoneListType(); },
    [](ZyDataManager* d) { d->requestOrderResult("u-1-20001"); },
    [](ZyDataManager* d) { d->requestChargeStatus(); },
    [](ZyDataManager* d) { d->requestActivityData(); },
    [](ZyDataManager* d) { d->requestGetActivityGiftData(ZyDataManager::kActivityEquip); },
    [](ZyDataManager* d) { d->requestCheckCDKey("c"); },
    [](ZyDataManager* d) {
        static engine::RefPtr<CalendarCheck> check = new CalendarCheck();
        d->setHttpRequetEventCallBack(
            check, engine::selector<engine::ObjectSelector>(&CalendarCheck::take),
            ZyDataManager::kEventSignInData);
        d->requsetSignInData();
    },
    askForReward,
    [](ZyDataManager* d) { d->requestOnlineRewards(1); },
    [](ZyDataManager* d) { d->requestDailyPowerRecoveryData(); },
    [](ZyDataManager* d) { d->requestDailyRevertPower(); },
};
const size_t kActionCount = sizeof kActions / sizeof kActions[0];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    engine::test::Rig& rig = fuzzRig();
    ZyShell::install();  // the game wired as at launch
    engine::AutoreleasePool pool;
    ZyDataManager* manager = ZyDataManager::sharedInstance();
    if (!manager->getPlayerData()) {
        ZyPlayerData* player = ZyPlayerData::create();
        player->setRoleId(engine::String::create("1001"));
        player->setRolePowerMax(50);
        manager->setPlayerData(player);
    }
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t pick = data[0] % (kActionCount + 1);
    if (pick == kActionCount) {
        FILE* file = std::fopen(manager->onlineDurationPath().c_str(), "wb");
        if (!file) return 0;
        std::fwrite(body.data(), 1, body.size(), file);
        std::fclose(file);
        manager->readLastOnlineDuration();
        if (manager->getLastOnlineDuration() < 0) abort();
        manager->recordOnlineDuration(0);
        return 0;
    }
    const size_t before = rig.http()->jobCount();
    kActions[pick](manager);
    for (size_t i = before; i < rig.http()->jobCount(); ++i) rig.http()->reply(i, 200, body);
    rig.stepFrames(2);
    // A dialog opened by a broken body is closed, so the next input is handled afresh.
    if (manager->isNetWorkErrorDialogShown()) manager->defaultCancalAction(nullptr);
    checkBoard();
    // What the answer put on the screen (alerts, overlays, boards) goes with it.
    boardScreen()->removeAllChildren();
    // Polls an answer started wait no further.
    manager->stopAllActions();
    ZyPlayerData* player = manager->getPlayerData();
    if (player->getRolePower() > player->getRolePowerMax()) abort();
    return 0;
}
