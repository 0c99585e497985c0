// The home screen: one instance, its buttons and the screens they open, the tutorial gate, the
// activity-map button, the badges, the launch board, the monthly sign-in and the stamina feast.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Activity/ZyActivity.h"
#include "Activity/ZyActivitySignIn.h"
#include "Activity/ZyActivitySpecial.h"
#include "Entry/ZyGameHelp.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyLunchInfoBoard.h"
#include "Entry/ZyUserSetting.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "HomeFixture.h"
#include "Pets/ZyEvolvePet.h"
#include "Pets/ZyPetHandBook.h"
#include "Pets/ZyReinforcePet.h"
#include "Pets/ZySellPets.h"
#include "PvE/ZyFirstLevelList.h"
#include "Store/ZyMStoneStore.h"
#include "Store/ZyMaterialStore.h"
#include "TreasureBox/ZyTreasureBox.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture.h"

namespace {
// Logs a player in, answers the daily request, sets the tutorial step and only then shows the home
// screen. The order matters, because the screen decides on entry whether to show the launch board
// and which activity button to build. By default the tutorial is over.
struct HomeRoad : testhome::Road {
    ZyHomeMap* home = nullptr;
    explicit HomeRoad(const Json::Value& role = Json::Value(Json::objectValue),
                      int step = kZyTutorialStepOver)
        : testhome::Road(false) {
        login(role);
        // The limit level of 10 decides between the grey and the active activity button. The two
        // windows carry odd seconds on purpose: 12:05:30 to 14:00:59 must still read 12:05-14:00
        // in the feast text.
        daily(R"({"result": true, "activityMapLimitLevel": 10,
            "daily_revert_power": {"time": [
              {"start_time": {"hour": 12, "minute": 5, "second": 30},
               "end_time": {"hour": 14, "minute": 0, "second": 59}},
              {"start_time": {"hour": 18, "minute": 0, "second": 0},
               "end_time": {"hour": 20, "minute": 30, "second": 0}}]}})");
        ZyTutorialManager::sharedInstance()->setCurrentStep(step);
        SceneManager::sharedInstance()->goHomeMap(nullptr);
        rig.stepFrames(1);
        // Gives back the instance already on screen, not a second one; the first test holds it to
        // that.
        home = ZyHomeMap::create();
    }
    // The request has to go out first, so that there is something for the reply to answer.
    void daily(const std::string& answer) {
        data->requestDailyActInfo();
        reply("daily.verify", answer);
    }
    ZyPlayerData* player() const { return data->getPlayerData(); }
    // The board the screen showed by itself, when there is one.
    ZyLunchInfoBoard* launchBoard() const {
        // Looks at direct children only and gives the first board found, or null when there is
        // none.
        for (engine::Object* o : *home->getChildren())
            if (auto* board = dynamic_cast<ZyLunchInfoBoard*>(o)) return board;
        return nullptr;
    }
    unsigned launchBoards() const {
        unsigned n = 0;
        // Each comparison adds 0 or 1. Counting, rather than just finding one, lets a test notice
        // a board shown twice.
        for (engine::Object* o : *home->getChildren())
            n += dynamic_cast<ZyLunchInfoBoard*>(o) != nullptr;
        return n;
    }
    // Searches afresh after each removal instead of removing inside one walk, as removal changes
    // the child list. Tests call this before they tap, since a board swallows the touches meant
    // for the buttons below it.
    void closeBoards() {
        while (ZyLunchInfoBoard* board = launchBoard()) board->removeFromParent();
    }
    void tap(ZyButton* button) { rig.tapCenterOf(button->getCurrentImage()); }
    // Leaves for another root and comes back.
    void leaveAndReturn() {
        // The frames after each change let the leaving and entering take place. Going away and
        // back is what makes the home screen rebuild what it only decides on entry.
        SceneManager::sharedInstance()->goTreasureBox(nullptr);
        rig.stepFrames(2);
        SceneManager::sharedInstance()->goHomeMap(nullptr);
        rig.stepFrames(2);
    }
    // Screens opened from home sit inside a navigation controller, so its top layer is the one
    // wanted. The home screen runs without one and is returned itself.
    ZyLayer* shownScreen() const {
        auto* controller = dynamic_cast<ZyNavigationController*>(running());
        return controller ? controller->getTopLayer() : running();
    }
    // Gives the picture's texture key, or an empty string when the button has no image or the
    // image no texture, so that a comparison fails instead of crashing.
    std::string textureOf(const ZyButton* button) const {
        const engine::Sprite* image = button->getNormalImage();
        return image && image->getTexture() ? image->getTexture()->getKey() : "";
    }
};

// Makes a role with a single field, for example {"role_level": 5}, for tests that care about one
// value.
Json::Value roleWith(const char* key, const Json::Value& value) {
    Json::Value role(Json::objectValue);
    role[key] = value;
    return role;
}
}  // namespace

TEST(ZyHomeMap, OneInstanceShowsTheLaunchBoardOnce) {
    HomeRoad r;
    EXPECT_EQ(ZyHomeMap::create(), r.home);
    EXPECT_EQ(r.running(), r.home);
    EXPECT_TRUE(r.home->isNoticeBoardShown());
    EXPECT_EQ(r.launchBoards(), 1u);
    EXPECT_EQ(r.launchBoard()->getZOrder(), ZyHomeMap::kLaunchBoardZOrder);
    // The first board is taken away before leaving, so a count of 0 after the return means that
    // the entry added none.
    r.closeBoards();
    r.leaveAndReturn();
    EXPECT_EQ(r.running(), r.home);
    EXPECT_EQ(ZyHomeMap::create(), r.home);
    EXPECT_EQ(r.launchBoards(), 0u);  // not a second time by the same instance
    // The notice button shows one whenever it is pressed.
    r.tap(r.home->getNoticeButton());
    EXPECT_EQ(r.launchBoards(), 1u);
    // The game menu sits just above the buttons.
    EXPECT_EQ(r.home->getGameMenu()->getZOrder(), ZyHomeMap::kGameMenuZOrder);
    EXPECT_EQ(r.home->getGameMenu()->getParent(), r.home);
}

TEST(ZyHomeMap, DuringTheTutorialNoBoardAndTheButtonsDoNotReact) {
    // Step 600 is set before the screen is entered, so the entry itself has to hold the board
    // back. With no board on top, the taps below do reach the buttons.
    HomeRoad r(Json::Value(Json::objectValue), 600);
    EXPECT_FALSE(r.home->isNoticeBoardShown());
    EXPECT_EQ(r.launchBoards(), 0u);
    EXPECT_FALSE(r.home->getOnlineRewardButton()->isVisible());
    for (ZyButton* button : {r.home->getFeatureButton("pay_button"), r.home->getFightButton(),
                             r.home->getFeastButton(), r.home->getSignInButton()}) {
        // The count of requests is taken anew for each button. An unchanged count and the same
        // running layer together show that the tap neither asked the server for anything nor
        // opened a screen.
        const size_t jobs = r.jobs();
        r.tap(button);
        r.rig.stepFrames(2);
        EXPECT_EQ(r.running(), r.home);
        EXPECT_EQ(r.jobs(), jobs);
    }
    // Once it is over, the next entry shows the board.
    ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    // The board was held back, not used up: the same instance shows it on its first entry after
    // the tutorial.
    r.leaveAndReturn();
    EXPECT_EQ(r.launchBoards(), 1u);
}

TEST(ZyHomeMap, EachFeatureButtonOpensItsScreenAsANewRoot) {
    // Each row names a button by its picture, gives its place and holds a test for the screen it
    // should open. The dynamic casts make a wrong or missing screen come out as false.
    struct Case {
        const char* picture;
        float x, y;
        std::function<bool(ZyLayer*)> opened;
    };
    // The places are those of the bottom centre of each button, as the anchor check of (0.5, 0)
    // requires. The stone store and the pet sale are also asked how they were opened, because
    // those screens can tell whether they were reached this way.
    const Case cases[] = {
        {"pay_button", 160, 680,
         [](ZyLayer* s) {
             auto* store = dynamic_cast<ZyMStoneStore*>(s);
             return store && store->isInNavigation();
         }},
        {"mmstore_button", 266, 680,
         [](ZyLayer* s) { return dynamic_cast<ZyMaterialStore*>(s) != nullptr; }},
        {"gift_button", 372, 680,
         [](ZyLayer* s) { return dynamic_cast<ZyActivitySpecial*>(s) != nullptr; }},
        {"gonglue_button", 478, 680,
         [](ZyLayer* s) { return dynamic_cast<ZyGameHelp*>(s) != nullptr; }},
        {"setting_button", 584, 680,
         [](ZyLayer* s) { return dynamic_cast<ZyUserSetting*>(s) != nullptr; }},
        {"qianghua_button", 80, 200,
         [](ZyLayer* s) { return dynamic_cast<ZyReinforcePet*>(s) != nullptr; }},
        {"jinhua_button", 200, 200,
         [](ZyLayer* s) { return dynamic_cast<ZyEvolvePet*>(s) != nullptr; }},
        {"chushou_button", 320, 195,
         [](ZyLayer* s) {
             auto* sale = dynamic_cast<ZySellPets*>(s);
             return sale && sale->isOpenedFromHome();
         }},
        {"tujian_button", 560, 200,
         [](ZyLayer* s) { return dynamic_cast<ZyPetHandBook*>(s) != nullptr; }},
    };
    HomeRoad r;
    // Without this the launch board would swallow the first tap.
    r.closeBoards();
    for (const Case& c : cases) {
        ZyButton* button = r.home->getFeatureButton(c.picture);
        ASSERT_NE(button, nullptr) << c.picture;
        EXPECT_TRUE(button->getPosition().equals(engine::Point(c.x, c.y))) << c.picture;
        EXPECT_TRUE(button->getAnchorPoint().equals(engine::Point(0.5f, 0))) << c.picture;
        ASSERT_NE(button->getNormalImage(), nullptr) << c.picture;
        r.tap(button);
        r.rig.stepFrames(1);
        EXPECT_TRUE(c.opened(r.shownScreen())) << c.picture;
        auto* controller = dynamic_cast<ZyNavigationController*>(r.running());
        ASSERT_NE(controller, nullptr) << c.picture;
        EXPECT_NE(controller->getBottomBorder(), nullptr) << c.picture;
        // Back to the home screen, so that the next row starts from there and not from the screen
        // just opened. Any board found on return is cleared for the same reason as before the
        // loop.
        SceneManager::sharedInstance()->goHomeMap(nullptr);
        r.rig.stepFrames(2);
        r.closeBoards();
    }
    // Fight opens the map list when there is one to build, and nothing otherwise.
    r.tap(r.home->getFightButton());
    r.rig.stepFrames(1);
    EXPECT_EQ(r.running(), r.home);
}

TEST(ZyHomeMap, TheActivityButtonIsGreyBelowTheLimitLevelUntilTheNextEntry) {
    // Level 5 is below the limit of 10 in the daily answer.
    HomeRoad r(roleWith("role_level", 5));
    r.closeBoards();
    ZyButton* grey = r.home->getActivityButton();
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(r.textureOf(grey), "activityMap_btnhui.png");
    EXPECT_TRUE(grey->getPosition().equals(engine::Point(400 + 50, 370)));
    // The grey button comes without the moving swords and light, so a child left under one of
    // these tags would mean that the active decoration was built too early.
    EXPECT_EQ(r.home->getChildByTag(ZyHomeMap::kActivitySwordLeftTag), nullptr);
    EXPECT_EQ(r.home->getChildByTag(ZyHomeMap::kActivityLightTag), nullptr);
    r.tap(grey);
    std::vector<ZyBattleMenuLayer*> alerts = testhome::dialogsOn(r.home);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(testhome::showsText(alerts[0], "The activity map opens at level 10."));
    alerts[0]->removeFromParent();
    EXPECT_EQ(r.running(), r.home);

    // The new level equals the limit, so this also checks that level 10 itself is enough. The
    // button is fetched again after the return, because leaving drops the old one and the pointer
    // in grey must not be used any more.
    r.player()->setRoleLevel(10);
    r.leaveAndReturn();
    ZyButton* active = r.home->getActivityButton();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(r.textureOf(active), "activityMap_btn.png");
    EXPECT_TRUE(active->getPosition().equals(engine::Point(450, 350)));
    for (int tag : {ZyHomeMap::kActivitySwordLeftTag, ZyHomeMap::kActivitySwordRightTag,
                    ZyHomeMap::kActivityLightTag, ZyHomeMap::kFightSwordLeftTag,
                    ZyHomeMap::kFightSwordRightTag, ZyHomeMap::kFightLightTag}) {
        engine::Node* node = r.home->getChildByTag(tag);
        ASSERT_NE(node, nullptr) << tag;
        // Exactly one action each: none would mean a still picture, two that the animation had
        // been started twice.
        EXPECT_EQ(node->numberOfRunningActions(), 1u) << tag;
    }
    // The swords swing out and back for ever, each from its place, the right one mirrored.
    engine::Node* left = r.home->getChildByTag(ZyHomeMap::kActivitySwordLeftTag);
    engine::Node* right = r.home->getChildByTag(ZyHomeMap::kActivitySwordRightTag);
    // The swords start at -30 and 30 degrees and end the swing at 45 and -45. Their end places,
    // 415 and 485, both lie 35 from the button's centre at 450, which is the mirroring in numbers.
    EXPECT_FLOAT_EQ(left->getRotation(), -30);
    EXPECT_FLOAT_EQ(right->getRotation(), 30);
    r.rig.advance(0.2);  // out, in the wait
    EXPECT_NEAR(left->getRotation(), 45, 0.01);
    EXPECT_NEAR(left->getPosition().x, 415, 0.01);
    EXPECT_NEAR(right->getRotation(), -45, 0.01);
    EXPECT_NEAR(right->getPosition().x, 485, 0.01);
    r.tap(active);
    r.rig.stepFrames(1);
    EXPECT_NE(dynamic_cast<ZyActivity*>(r.shownScreen()), nullptr);
}

TEST(ZyHomeMap, BadgesAreBlankDotsWhileGiftsRemainAndUntilTheSignIn) {
    struct Case {
        int helpPoint, stone, equip;
        bool signedIn;
        bool giftBadge, signInBadge;
    };
    // The gift badge stays while one of the three counts is still 0, so {1, 1, 0} keeps it and {1,
    // 1, 1} drops it. {2, 1, 1} shows that a count above 1 does not bring it back. The sign-in
    // badge depends on its flag alone.
    const Case cases[] = {
        {0, 0, 0, false, true, true},
        {1, 1, 0, true, true, false},
        {1, 1, 1, true, false, false},
        {2, 1, 1, false, false, true},
    };
    // One screen serves all rows, so the update has to take badges away as well as add them: the
    // sign-in badge is there, goes, stays away and comes back.
    HomeRoad r;
    for (const Case& c : cases) {
        ZyPlayerData* p = r.player();
        p->setActivity_HelpPoint(c.helpPoint);
        p->setActivity_Mstone(c.stone);
        p->setActivity_Equip(c.equip);
        p->setActivity_SignIn(c.signedIn);
        r.home->updateNotification();
        // Looked up after each update, because the update may have removed the badge that an
        // earlier row found.
        engine::Node* gift = r.home->getGiftButton()->getChildByTag(ZyHomeMap::kBadgeTag);
        engine::Node* signIn = r.home->getSignInButton()->getChildByTag(ZyHomeMap::kBadgeTag);
        // The plus binds tighter than the stream operator, so a failure prints the sum of the
        // three counts.
        EXPECT_EQ(gift != nullptr, c.giftBadge) << c.helpPoint + c.stone + c.equip;
        EXPECT_EQ(signIn != nullptr, c.signInBadge) << c.signedIn;
        for (engine::Node* badge : {gift, signIn}) {
            // A row that wants no badge has nothing further to check.
            if (!badge) continue;
            EXPECT_EQ(r.rig.textOf(badge), " ");  // never the number
            EXPECT_FLOAT_EQ(badge->getScale(), 0.37f);
            EXPECT_TRUE(badge->getPosition().equals(engine::Point(48 + 15, 48 + 25)));
            EXPECT_EQ(badge->getZOrder(), 10);
            EXPECT_EQ(badge->numberOfRunningActions(), 1u);  // blinking
        }
    }
}

TEST(ZyHomeMap, TheSignInButtonOpensTheBoardThatLeavingCloses) {
    HomeRoad r;
    r.closeBoards();
    r.tap(r.home->getSignInButton());
    // The tap only sends the request. The loading layer covers the wait and the board appears when
    // the answer is in, so the reply has to come before the board is looked up.
    EXPECT_EQ(r.last().action, "signin.getSignInData");
    EXPECT_TRUE(r.home->haveLoadingLayer());
    // The count of 2 means two days are already signed, which makes the third of the three days
    // the next one to claim.
    r.reply("signin.getSignInData", R"({"result": true, "count": 2, "SignInConf": {
        "1": {"Reward_Type": "Coins", "Num": 5}, "2": {"Reward_Type": "Coins", "Num": 5},
        "3": {"Reward_Type": "M_Stone", "Num": 5}}})");
    EXPECT_FALSE(r.home->haveLoadingLayer());
    auto* board =
        dynamic_cast<ZyActivitySignIn*>(r.home->getChildByTag(ZyHomeMap::kSignInBoardTag));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getZOrder(), ZyHomeMap::kSignInBoardZOrder);
    EXPECT_TRUE(board->getPosition().equals(engine::Point(320, 480)));
    EXPECT_EQ(board->getSignedDayCount(), 2);

    // A sign-in from the board sets the flag and refreshes the home screen's badge.
    EXPECT_NE(r.home->getSignInButton()->getChildByTag(ZyHomeMap::kBadgeTag), nullptr);
    // Cell 3 is the next day due. Its answer names the same reward as day 3 in the sign-in data
    // above.
    r.rig.tapCenterOf(board->getCell(3)->getCurrentImage());
    r.reply("signin.getSignInReward",
            R"({"result": true, "RewardType": "M_Stone", "RewardNum": 5})");
    EXPECT_TRUE(r.player()->getActivity_SignIn());
    EXPECT_EQ(r.home->getSignInButton()->getChildByTag(ZyHomeMap::kBadgeTag), nullptr);

    // Leaving takes the board, the last-map guide and the board's pictures away.
    ZyTutorialGuide::sharedInstance()->showLastMapGuide();
    EXPECT_NE(dynamic_cast<ZyGuideMaskLayer*>(r.home->getChildByTag(ZyHomeMap::kLastMapGuideTag)),
              nullptr);
    SceneManager::sharedInstance()->goTreasureBox(nullptr);
    r.rig.stepFrames(2);
    // The home instance outlives its time on screen, so its children can still be examined after
    // another root has taken over.
    EXPECT_EQ(r.home->getChildByTag(ZyHomeMap::kSignInBoardTag), nullptr);
    EXPECT_EQ(r.home->getChildByTag(ZyHomeMap::kLastMapGuideTag), nullptr);
    // The board's picture can no longer be found by name, so its frames were dropped from the
    // shared cache and do not stay loaded while other screens run.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->spriteFrameByName("SignInBg.png"), nullptr);
    EXPECT_EQ(r.home->getActivityButton(), nullptr);  // built afresh on the next entry
}

TEST(ZyHomeMap, TheFeastIsRefusedLocallyAtFullStamina) {
    HomeRoad r;  // 50 of 50
    r.closeBoards();
    r.tap(r.home->getFeastButton());
    EXPECT_EQ(r.last().action, "daily.getRevertPowerData");
    // This first request sends its flag as the text "1", while the second request below sends the
    // amount as a number.
    EXPECT_EQ(r.last().request["get_daily_powerRecovery_number"], "1");
    EXPECT_TRUE(r.home->haveLoadingLayer());
    r.reply("daily.getRevertPowerData",
            R"({"result": true, "get_daily_powerRecovery_number": 60})");
    EXPECT_FALSE(r.home->haveLoadingLayer());
    std::vector<ZyBattleMenuLayer*> dialogs = testhome::dialogsOn(r.home);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(testhome::showsText(dialogs[0], "  12:05-14:00"));
    // Counted after the first request has been answered, so the confirm press must leave it
    // exactly as it is.
    const size_t jobs = r.jobs();
    // The dialog grows into place. Its buttons are tapped by position, so the movement has to end
    // first.
    r.rig.stepFrames(15);  // popped in
    std::vector<ZyButton*> buttons = testhome::buttonsUnder(dialogs[0]);
    ASSERT_EQ(buttons.size(), 2u);
    r.tap(buttons[0]);  // confirm
    r.rig.stepFrames(2);
    EXPECT_EQ(r.jobs(), jobs);
    dialogs = testhome::dialogsOn(r.home);
    // Still one dialog: the refusal has taken the place of the question and is not stacked on top
    // of it.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(testhome::showsText(dialogs[0], testhome::Road::disStr(274)));

    // Below the maximum: the second request, then its alert.
    r.player()->setRolePower(10);
    // Calls the confirm step directly, since the dialog with its button is gone. The 60 sent is
    // the amount kept from the first answer.
    r.home->callbackConfirmButton(nullptr);
    EXPECT_EQ(r.last().action, "daily.revertPower");
    EXPECT_EQ(r.last().request["dailyPowerRecovery"], 60);
    r.reply("daily.revertPower", R"({"result": true, "role_power": 40})");
    // The stamina comes from the answer, not from adding 60 to 10 locally.
    EXPECT_EQ(r.player()->getRolePower(), 40);
    dialogs = testhome::dialogsOn(r.home);
    // The test has not removed the refusal alert, so the newest dialog is the one to read.
    EXPECT_TRUE(testhome::showsText(dialogs.back(), testhome::Road::disStr(276)));
}

TEST(ZyHomeMap, TheFeastTextListsEachWindowByHourAndMinute) {
    HomeRoad r;
    // A "%" in a text given no number stands as it is; the formats take their numbers.
    ASSERT_TRUE(CGameData::sharedInstance()->ParseDisStrData(
        R"(<DisStr><Str ID="540" Desp="100% free:"/><Str ID="543" Desp="a"/>
           <Str ID="544" Desp="+%d each"/><Str ID="545" Desp="b"/>
           <Str ID="546" Desp="%d a day"/><Str ID="547" Desp="c"/>
           <Str ID="548" Desp="%s?"/></DisStr>)"));
    // Asks for the amount without pressing the button; the text is then built by a direct call,
    // with no dialog needed.
    r.data->requestDailyPowerRecoveryData();
    r.reply("daily.getRevertPowerData", R"({"result": true, "get_daily_powerRecovery_number": 8})");
    // The amount 8 fills text 544 and gives "+8 each". The 2 in "2 a day" agrees with the two
    // windows in the daily answer. "100% free:" and "%s?" must come through unchanged, so those
    // texts must not be run through a formatter.
    EXPECT_EQ(r.home->feastText(),
              "100% free:\n  12:05-14:00\n  18:00-20:30\na\n+8 each\nb\n2 a day\nc\n%s?\n");
}
