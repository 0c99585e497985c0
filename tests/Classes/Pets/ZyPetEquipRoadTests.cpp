// The equipment change of the pet list's detail against the bundled game server on loopback:
// taking a piece off and closing the detail reaches the server as one "pet.equip".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../PetFixture.h"
#include "DevServer.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "PetScreenRig.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetList.h"
#include "engine/network/HttpClient.h"

namespace {
class Waiter : public engine::Object {
public:
    void onAnswer(engine::Object*) { ++calls; }
    int calls = 0;
};
}  // namespace

TEST(ZyPetEquipRoad, TakingAPieceOffReachesTheServerOnce) {
    testpets::PetScreenRig r;
    devserver::DevServer server{devserver::DevServer::Options{RUNEDASH_DEVSERVER_WORLD}};
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    r.rig.useCurlTransport();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setServerIP("127.0.0.1:" + std::to_string(server.port()));
    engine::RefPtr<Waiter> waiter = new Waiter();
    waiter->release();
    auto ask = [&](int caller, const std::function<void()>& send) {
        const int before = waiter->calls;
        data->setHttpRequetEventCallBack(
            waiter, engine::selector<engine::ObjectSelector>(&Waiter::onAnswer), caller);
        send();
        return r.rig.stepUntil([&] { return waiter->calls > before; }, 2000, 10.0);
    };
    ASSERT_TRUE(ask(ZyDataManager::kEventGameInit, [&] { data->requestGameInitInfo(); }));
    engine::RefPtr<engine::String> pwd = encodePwd("starter-pass", "starter");
    ASSERT_TRUE(ask(ZyDataManager::kEventLogin,
                    [&] { data->requestUserInfoData(1, "starter", pwd->getString(), 0); }));
    ASSERT_TRUE(r.rig.stepUntil([&] { return data->getPlayerData() != nullptr; }, 2000, 10.0));
    auto seen = [&server](const std::string& action) {
        const std::vector<std::string> all = server.actionsSeen();
        return std::count(all.begin(), all.end(), action);
    };

    // Pet 301 wears 303 in its first slot: the chooser's empty-choice cell takes it off.
    ZyPetList* list = ZyPetList::create();
    ZyNavigationController* controller = r.show(list);
    // The pet list's one-time tip finishes typing; the hold closes it and goes on to the cell.
    r.rig.advance(3);
    ZyPetHeaderCellInList* cell =
        testpets::PetScreenRig::cellOf(list->getPetGrid(), testpets::card("301"));
    ASSERT_NE(cell, nullptr);
    r.holdCell(list->getPetGrid(), cell->getIdx());
    ZyPetInfoDetail* detail = nullptr;
    for (engine::Object* child : *controller->getChildren())
        if (auto* d = dynamic_cast<ZyPetInfoDetail*>(child)) detail = d;
    ASSERT_NE(detail, nullptr);
    // The starter has not seen the detail's and the chooser's one-time tips: each finishes
    // typing, and the next touch outside its bubble closes it and goes on.
    r.rig.advance(3);
    r.tapButton(detail->getSlotButton(0));
    ASSERT_NE(detail->getChooser(), nullptr);
    r.rig.advance(3);
    r.tapCell(detail->getChooser(), 0);
    EXPECT_FALSE(testpets::pet("301")->hasEquip(0));
    EXPECT_EQ(testpets::equip("303")->getWearer(), nullptr);
    r.rig.tap(engine::Point(320, 700));
    ASSERT_TRUE(r.rig.stepUntil([&] { return seen("pet.equip") == 1; }, 2000, 10.0));
    for (int i = 0; i < 10; ++i) r.rig.stepUntil([] { return false; }, 3, 0.05);
    EXPECT_EQ(seen("pet.equip"), 1);
    EXPECT_TRUE(r.port.alerts.empty());

    data->clearRepeatActionAndSchedule();
    engine::HttpClient::purge();
    server.stop();
}
