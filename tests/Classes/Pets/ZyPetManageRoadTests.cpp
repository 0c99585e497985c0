// Team editing and the sale against the bundled game server on loopback: what the screens send
// is what the server keeps (teams, bag and coins), as the next "user.getPlayer" shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PetFixture.h"
#include "../ServerRoad.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLabel.h"
#include "PetScreenRig.h"
#include "Pets/ZyPetSelectedPop.h"
#include "Pets/ZySellPets.h"
#include "Team/ZyPetTeamHeaderCell.h"
#include "Team/ZyTeamLayer.h"
#include "Team/ZyTeamNode.h"

namespace {

struct RoadRig : testpets::PetScreenRig {
    serverroad::Loopback loop{rig};

    // The starter logged in, the first frame's stamina report answered.
    bool logIn() {
        if (!loop.logIn()) return false;
        rig.stepFrames(1);
        return loop.settle();
    }
    static ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }
    // The player's record read again from the server.
    bool reread() {
        return loop.ask(ZyDataManager::kEventPlayerData, [] {
            ZyDataManager::sharedInstance()->requestPlayerData();
        }) && loop.settle();
    }
    static std::vector<std::string> team(int index) {
        std::vector<std::string> ids;
        for (int slot = 0; slot < 5; ++slot)
            if (ZyPetData* pet = player()->getTeamPetByTeamNo(index, slot))
                ids.push_back(pet->getPetId()->getString());
        return ids;
    }
    static engine::Node* runningChild(int tag) {
        return SceneManager::sharedInstance()->getCurrentRunningLayer()->getChildByTag(tag);
    }
};

ZyPetSelectedPop* popIn(engine::Node* node) {
    auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(node);
    if (!dialog) return nullptr;
    for (engine::Object* o : *dialog->getInnerLayer()->getChildren())
        if (auto* pop = dynamic_cast<ZyPetSelectedPop*>(o)) return pop;
    return nullptr;
}

}  // namespace

TEST(ZyPetManageRoad, ASwipeAndASlotChangeReachTheServerAsTwoTeamChanges) {
    RoadRig r;
    ASSERT_TRUE(r.logIn());
    ASSERT_EQ(RoadRig::team(1), (std::vector<std::string>{"302"}));
    ZyTeamLayer* screen = ZyTeamLayer::create();
    ZyNavigationController* controller = r.show(screen);
    ASSERT_NE(controller, nullptr);
    // The one-time team tip finishes typing; the next touch outside its bubble closes it and
    // goes on to the pages.
    r.rig.advance(3);
    r.rig.drag(engine::Point(540, 480), engine::Point(400, 480), 5);
    r.rig.advance(0.5);
    ASSERT_EQ(screen->getShownIndex(), 1);
    EXPECT_EQ(RoadRig::player()->getCurrentTeamIndex(), 1);
    EXPECT_EQ(r.loop.seen("pet.chgTeam"), 0u);  // the swipe itself sends nothing

    // Slot 1 of team 2 gets "304".
    r.tapButton(screen->getTeamNodeAtIndex(1)->getHeaderCell(1)->getButton());
    r.rig.advance(0.5);
    auto* chooser = dynamic_cast<ZyChosePetLayer*>(controller->getTopLayer());
    ASSERT_NE(chooser, nullptr);
    ZyPetHeaderCellInList* cell =
        testpets::PetScreenRig::cellOf(chooser->getPetList(), testpets::card("304"));
    ASSERT_NE(cell, nullptr);
    r.tapCell(chooser->getPetList(), cell->getIdx());
    r.rig.stepFrames(2);
    ZyPetSelectedPop* pop = popIn(RoadRig::runningChild(ZyTeamNode::kPopupTag));
    ASSERT_NE(pop, nullptr);
    r.tapButton(pop->getButton(0));
    r.rig.advance(0.5);
    // The chooser covering the screen is a leave after the swipe: the team goes first, then
    // the slot change.
    ASSERT_TRUE(r.rig.stepUntil([&] { return r.loop.seen("pet.chgTeam") == 2; }, 2000, 10.0));
    EXPECT_EQ(controller->getTopLayer(), screen);

    // Leaving now changes nothing more, and nothing else comes.
    SceneManager::sharedInstance()->goHomeMap(nullptr);
    r.rig.stepFrames(2);
    ASSERT_TRUE(r.loop.settle());
    for (int frame = 0; frame < 30; ++frame) r.rig.stepFrames(1);
    ASSERT_TRUE(r.loop.settle());
    const std::vector<Json::Value> sent = r.loop.sent("pet.chgTeam");
    ASSERT_EQ(sent.size(), 2u);
    for (const Json::Value& request : sent) EXPECT_EQ(request["current"].asInt(), 1);
    EXPECT_EQ(sent[0]["team"].size(), 1u);
    ASSERT_EQ(sent[1]["team"].size(), 2u);
    EXPECT_EQ(sent[1]["team"][1]["pet_id"].asString(), "304");
    EXPECT_EQ(sent[1]["team"][1]["index"].asInt(), 1);

    // The server kept it: the record read again has the same teams.
    ASSERT_TRUE(r.reread());
    EXPECT_EQ(RoadRig::player()->getCurrentTeamIndex(), 1);
    EXPECT_EQ(RoadRig::team(1), (std::vector<std::string>{"302", "304"}));
    EXPECT_EQ(RoadRig::team(0), (std::vector<std::string>{"301", "302"}));
}

TEST(ZyPetManageRoad, ARareCardIsSoldAfterTheConfirmationAndTheServerKeepsTheSale) {
    RoadRig r;
    ASSERT_TRUE(r.logIn());
    const int coins = RoadRig::player()->getRoleGil();
    const unsigned cards = RoadRig::player()->getPetsBag()->count();
    ZySellPets* sale = ZySellPets::create();
    ZyNavigationController* controller = r.show(sale);
    ASSERT_NE(controller, nullptr);
    // "304": level 10 x 100 + 3 plus points; "305": a 3-star pet worth 500.
    for (const char* id : {"304", "305"}) {
        ZyPetHeaderCellInList* cell =
            testpets::PetScreenRig::cellOf(sale->getPetGrid(), testpets::card(id));
        ASSERT_NE(cell, nullptr) << id;
        r.tapCell(sale->getPetGrid(), cell->getIdx());
    }
    EXPECT_EQ(r.rig.textOf(sale->getDownBar()->getCountLabel()), "2/10");
    EXPECT_EQ(r.rig.textOf(sale->getDownBar()->getPriceLabel()), "3W");
    r.tapButton(sale->getDownBar()->getSellButton());
    r.rig.stepFrames(1);
    auto* confirm = dynamic_cast<ZyBattleMenuLayer*>(ZySellPets::getConfirmation());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(r.loop.seen("pet.sale"), 0u);
    sale->sellConfirmCallback(nullptr);
    ASSERT_TRUE(r.rig.stepUntil([&] { return r.loop.seen("pet.sale") == 1; }, 2000, 10.0));
    ASSERT_TRUE(r.loop.settle());
    r.rig.stepFrames(2);

    EXPECT_EQ(testpets::card("304"), nullptr);
    EXPECT_EQ(testpets::card("305"), nullptr);
    EXPECT_EQ(RoadRig::player()->getPetsBag()->count(), cards - 2);
    EXPECT_EQ(RoadRig::player()->getRoleGil(), coins + 31500);
    EXPECT_EQ(r.rig.textOf(sale->getDownBar()->getCountLabel()), "0/10");
    EXPECT_FALSE(controller->haveLoadingLayer());
    const std::vector<Json::Value> sent = r.loop.sent("pet.sale");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["pet_id"].size(), 2u);

    ASSERT_TRUE(r.reread());
    EXPECT_EQ(RoadRig::player()->getPetsBag()->count(), cards - 2);
    EXPECT_EQ(testpets::card("305"), nullptr);
    // The server paid the same price.
    EXPECT_EQ(RoadRig::player()->getRoleGil(), coins + 31500);
}
