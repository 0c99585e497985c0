// Fuzzes the store screens with the answers they wait for: the first byte picks the shop's
// product list, a store's list, a card purchase or an order's credit with its reward list, the
// rest is the body. Nothing may fault; once an answer is handled no wait is left on the screen
// unless the network-error dialog stands in for it; and the reward list's button runs once.
// Seeds: fuzz/corpus/action_answers
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Store/ZyBuyPetDetail.h"
#include "Store/ZyCommonStore.h"
#include "Store/ZyMStoneStore.h"
#include "Store/ZyMaterialStore.h"
#include "ZyShell.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Values.h"
#include "engine/test/ScriptedTransport.h"

namespace {
ZyDataManager* data() { return ZyDataManager::sharedInstance(); }

// Answers every request sent since `from` with the body, then lets the answers land.
void answer(engine::test::Rig& rig, size_t from, const std::string& body) {
    for (size_t i = from; i < rig.http()->jobCount(); ++i)
        if (!rig.http()->isAnswered(i)) rig.http()->reply(i, 200, body);
    rig.stepFrames(3);
}

ZyNavigationController* showInNavigation(ZyLayer* screen) {
    SceneManager::sharedInstance()->addNavigationLayer(screen, true, kZyAnimationNone);
    return dynamic_cast<ZyNavigationController*>(
        SceneManager::sharedInstance()->getCurrentRunningLayer());
}

bool waitLeft(ZyLayer* screen) {
    return screen && screen->haveLoadingLayer() && !data()->isNetWorkErrorDialogShown();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    engine::test::Rig& rig = fuzzRig();
    ZyShell::install();
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    engine::AutoreleasePool pool;
    ZyDataManager* manager = data();
    ZyPlayerData* player = ZyPlayerData::create();
    player->setRoleId(engine::String::create("1001"));
    player->setRoleMStone(1000);
    player->setRoleBagMax(100);
    manager->setPlayerData(player);
    SceneManager::sharedInstance()->replaceLayer(ZyLayer::create());
    rig.stepFrames(1);
    const std::string body(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    const size_t before = rig.http()->jobCount();
    switch (bytes[0] % 5) {
    case 0: {
        ZyMStoneStore* shop = ZyMStoneStore::create();
        shop->setInNavigation(true);
        ZyNavigationController* controller = showInNavigation(shop);
        rig.stepFrames(2);
        answer(rig, before, body);
        if (waitLeft(controller)) abort();
        break;
    }
    case 1:
    case 2: {
        ZyProductStore* store = bytes[0] % 5 == 1
                                    ? static_cast<ZyProductStore*>(ZyMaterialStore::create())
                                    : ZyCommonStore::create();
        ZyNavigationController* controller = showInNavigation(store);
        rig.stepFrames(2);
        answer(rig, before, body);
        if (waitLeft(controller)) abort();
        if (!store->isLoading() && store->getTable() &&
            store->getTable()->getCellCount() != store->getProducts()->count())
            abort();
        break;
    }
    case 3: {
        ZyMaterialData* product = ZyMaterialData::create();
        Json::Value json;
        json["product_id"] = 5;
        json["product_mstone"] = 9;
        json["pet_info"]["pet_conf_id"] = 158;
        product->loadData(json);
        ZyBuyPetDetail* detail = ZyBuyPetDetail::create(product);
        ZyNavigationController* controller = showInNavigation(ZyLayer::create());
        controller->pushLayer(detail, kZyAnimationNone);
        rig.stepFrames(1);
        detail->buyCallback(nullptr);
        answer(rig, before, body);
        if (waitLeft(controller)) abort();
        break;
    }
    default: {
        manager->requestOrderResult("1767603600-1001-2");
        answer(rig, before, body);
        // The reward list's button, pressed twice, runs one pending action once.
        for (int press = 0; press < 2; ++press) manager->callback_repeatPreOrderEvent(nullptr);
        if (manager->hasPreOrderAction()) abort();
        if (manager->getPendingRewardBundle() &&
            manager->getPendingRewardBundle()->getPromotionSum() > 0)
            manager->confirmReceivecallback(nullptr);
        rig.stepFrames(2);
        break;
    }
    }
    if (manager->isNetWorkErrorDialogShown()) manager->defaultCancalAction(nullptr);
    manager->stopAllActions();
    manager->forgetPreOrderAction(manager);
    SceneManager::sharedInstance()->replaceLayer(ZyLayer::create());
    rig.stepFrames(1);
    return 0;
}
