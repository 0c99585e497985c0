// The summoning box against the bundled game server on loopback: each box's single pull and the
// ten-pulls, the prices the server takes agreeing with the client's, the activity box's unpaid
// summon, a bag at capacity, the tutorial's pull and the handbook's record of what was drawn.
#include <gtest/gtest.h>

#include <string>

#include "../ServerRoad.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZySummonPetEffect.h"
#include "TreasureBox/ZyTreasureBoxList.h"
#include "TreasureBoxRig.h"

namespace {

struct SummonRoad : testbox::TreasureBoxRig {
    serverroad::Loopback loop{rig};
    std::string uid;

    // The account of a channel code, logged in with its player, the handbook and the box texts.
    explicit SummonRoad(const std::string& code) {
        ZyDataManager* data = ZyDataManager::sharedInstance();
        EXPECT_TRUE(loop.ask(ZyDataManager::kEventGameInit, [=] { data->requestGameInitInfo(); }));
        EXPECT_TRUE(
            loop.ask(ZyDataManager::kEventPetHandBook, [=] { data->requestPetHandBookData(); }));
        EXPECT_TRUE(
            loop.ask(ZyDataManager::kEventQiHuLogin, [=] { data->thirdPartyQiHuLogin(code); }));
        EXPECT_TRUE(rig.stepUntil([=] { return data->getPlayerData() != nullptr; }, 2000, 10.0));
        EXPECT_TRUE(loop.settle());
        uid = data->getUserInfoData()->getUserId()->getString();
        EXPECT_TRUE(
            loop.ask(ZyDataManager::kEventBoxData, [=] { data->requestTreasureRelatedData(); }));
    }
    ZyPlayerData* player() const { return ZyDataManager::sharedInstance()->getPlayerData(); }
    Json::Value role() { return loop.server.player(uid)["user_role_info"]; }

    // Presses the box, picks one or ten in its dialog and confirms; true once its answer is in.
    bool pull(ZyTreasureBox* box, int payType, const char* choice) {
        ZyTreasureBoxListCellData* data = nullptr;
        for (engine::Object* o : *box->getCarousel()->getBoxes())
            if (static_cast<ZyTreasureBoxListCellData*>(o)->getPayType() == payType)
                data = static_cast<ZyTreasureBoxListCellData*>(o);
        if (!data) return false;
        box->buttonCallback(data);
        if (choice) {
            auto* dialog =
                dynamic_cast<ZyBattleMenuLayer*>(box->getChildByTag(ZyTreasureBox::kPayDialogTag));
            ZyButton* button = dialog ? teststore::buttonCaptioned(dialog, choice) : nullptr;
            if (!button || button->getButtonState() == kZyButtonStateDisabled) return false;
            tapButton(button);
            rig.stepFrames(2);
        }
        if (ZyBattleMenuLayer* confirm = lastDialog()) {
            tapButton(teststore::buttonCaptioned(confirm, "Ds322"));
            rig.stepFrames(2);
        }
        return loop.settle() && rig.stepUntil([&] { return summon() != nullptr; }, 10, 1.0);
    }
    ZyBattleMenuLayer* lastDialog() {
        std::vector<ZyBattleMenuLayer*> dialogs = teststore::dialogsOnScreen();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    ZySummonPetEffect* summon() {
        for (engine::Object* o : *navigation()->getChildren())
            if (auto* effect = dynamic_cast<ZySummonPetEffect*>(o)) return effect;
        return nullptr;
    }
    ZyPetInfoDetail* detail() {
        for (engine::Object* o : *navigation()->getChildren())
            if (auto* found = dynamic_cast<ZyPetInfoDetail*>(o)) return found;
        return nullptr;
    }
    // Plays the summon to its end and, after a single pull, dismisses the card's detail.
    void finish(bool single) {
        ASSERT_TRUE(rig.stepUntil([&] { return summon() == nullptr; }, 900));
        if (!single) return;
        ASSERT_NE(detail(), nullptr);
        rig.tap(engine::Point(320, 480));
        rig.stepFrames(2);
    }
};

}  // namespace

TEST(ZySummonRoad, EachBoxPullsAndTheServerTakesWhatTheClientTakes) {
    SummonRoad road("code-summoner");
    ZyPlayerData* player = road.player();
    ASSERT_EQ(player->getRoleHelpPoint(), 2400);
    ASSERT_EQ(player->getRoleMStone(), 330);
    const unsigned bag = player->getPetsBag()->count();
    ZyTreasureBox* box = road.showBox();
    ASSERT_EQ(box->getCarousel()->getBoxCount(), 3u);
    struct Pull {
        int payType;
        const char* choice;  // the pay dialog's button; none for the activity box
        unsigned cards;
        int helpPoints, stones;  // after the pull
    };
    const Pull pulls[] = {
        {1, "Ds485", 1, 2200, 330},
        {1, "Ds485", 1, 2000, 330},
        {1, "Ds484", 10, 0, 330},  // ten at exactly ten times the price
        {2, "Ds484", 10, 0, 30},
        {3, nullptr, 1, 0, 30},  // the activity box's summon is not paid for
        {2, "Ds485", 1, 0, 0},
    };
    unsigned drawn = 0;
    for (const Pull& p : pulls) {
        const std::string what = std::to_string(p.payType) + " " + (p.choice ? p.choice : "");
        ASSERT_TRUE(road.pull(box, p.payType, p.choice)) << what;
        drawn += p.cards;
        EXPECT_EQ(player->getPetsBag()->count(), bag + drawn) << what;
        EXPECT_EQ(player->getRoleHelpPoint(), p.helpPoints) << what;
        EXPECT_EQ(player->getRoleMStone(), p.stones) << what;
        EXPECT_EQ(road.role()["role_help_point"].asInt(), p.helpPoints) << what;
        EXPECT_EQ(road.role()["role_mstone"].asInt(), p.stones) << what;
        EXPECT_EQ(road.role()["bag_info"].size(), bag + drawn) << what;
        EXPECT_EQ(box->isTengacha(), p.cards == 10) << what;
        road.finish(p.cards == 1);
    }
    const std::vector<Json::Value> sent = road.loop.sent("box.open");
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[2]["times"], 10);
    EXPECT_EQ(sent[4]["pay_type"], 3);
    EXPECT_EQ(sent[4]["times"], 1);
    // What was drawn reads as owned in the handbook.
    ZyPetHandBookHelper* handbook = ZyPetHandBookHelper::sharedInstance();
    EXPECT_EQ((*handbook->getPetHandBook(31))["is_own"], "1");
    EXPECT_EQ((*handbook->getPetHandBook(32))["is_own"], "1");
    EXPECT_EQ((*handbook->getPetHandBook(157))["is_own"], "0");
    // With no stones left, the stone box offers the shop and sends nothing.
    box->buttonCallback(box->getCarousel()->getBoxes()->objectAtIndex(0));
    EXPECT_NE(teststore::dialogShowing("Ds53"), nullptr);
    EXPECT_EQ(road.loop.seen("box.open"), 6u);
}

TEST(ZySummonRoad, ABagAtCapacityPullsAndIsThenOfferedRoom) {
    SummonRoad road("code-full-bag");
    ZyPlayerData* player = road.player();
    ASSERT_EQ(static_cast<int>(player->getPetsBag()->count()), player->getRoleBagMax());
    ZyTreasureBox* box = road.showBox();
    ASSERT_TRUE(road.pull(box, 1, "Ds485"));
    ASSERT_TRUE(road.rig.stepUntil([&] { return road.detail() != nullptr; }, 900));
    EXPECT_NE(teststore::dialogShowing("Ds45"), nullptr);
    EXPECT_EQ(static_cast<int>(player->getPetsBag()->count()), player->getRoleBagMax() + 1);
}

TEST(ZySummonRoad, TheTutorialsSinglePullGoesOutWithItsStep) {
    SummonRoad road("code-step-902");
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    ASSERT_EQ(tutorial->getCurrentStep(), 902);
    ZyPlayerData* player = road.player();
    ZyTreasureBox* box = road.showBox();
    EXPECT_EQ(tutorial->getCurrentStep(), 903);
    ASSERT_TRUE(road.pull(box, 2, nullptr));
    const std::vector<Json::Value> sent = road.loop.sent("box.open");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["times"], 1);
    EXPECT_EQ(sent[0]["step"], tutorial->getNetWorkStep());
    EXPECT_EQ(player->getRoleMStone(), 0);
    EXPECT_EQ(road.role()["role_mstone"].asInt(), 0);
    road.finish(true);
    EXPECT_EQ(tutorial->getCurrentStep(), 905);
}
