// Fuzzes the data manager's action answers: the first byte picks an action, the rest is the body
// the server sends back to it; the online-duration file takes the rest as its bytes. Any body is
// handled without a fault, and the player's stamina stays within its maximum.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "FuzzRig.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "ZyShell.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Values.h"
#include "engine/test/ScriptedTransport.h"

namespace {
// Takes what the callbacks hand over.
class Sink : public engine::Object {
public:
    void take(engine::Object*) {}
};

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
    [](ZyDataManager* d) { d->requsetSignInData(); },
    [](ZyDataManager* d) { d->requsetSignInReward(); },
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
    // Polls an answer started wait no further.
    manager->stopAllActions();
    ZyPlayerData* player = manager->getPlayerData();
    if (player->getRolePower() > player->getRolePowerMax()) abort();
    return 0;
}
