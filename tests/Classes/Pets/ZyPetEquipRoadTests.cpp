// The equipment change of the pet list's detail against the bundled game server on loopback:
// taking a piece off and closing the detail reaches the server as one "pet.equip".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../PetFixture.h"
#include "../ServerRoad.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "PetScreenRig.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetList.h"
#include "engine/network/HttpClient.h"

TEST(ZyPetEquipRoad, TakingAPieceOffReachesTheServerOnce) {
    testpets::PetScreenRig r;
    serverroad::Loopback loop(r.rig);
    ASSERT_TRUE(loop.logIn());
    // The stamina report of the first frame lands before the pet list takes its touches: its
    // answer refreshes the head bars, and with them the pet grid.
    r.rig.stepFrames(1);
    ASSERT_TRUE(loop.settle());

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
    ASSERT_TRUE(r.rig.stepUntil([&] { return loop.seen("pet.equip") == 1; }, 2000, 10.0));
    // Thirty more frames, each request answered before the next: a second one would come.
    for (int frame = 0; frame < 30; ++frame) {
        r.rig.stepFrames(1);
        ASSERT_TRUE(loop.settle());
    }
    EXPECT_EQ(loop.seen("pet.equip"), 1);
    EXPECT_TRUE(r.port.alerts.empty());
}
