// The game menu: button places, the tutorial gates, the head bar and countdown, the friend
// badge, the red badge and the tips.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "../../MailFixture.h"
#include "../../ScreenFixture.h"
#include "../../UiFixture.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBoard.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyPetList.h"
#include "Team/ZyTeamLayer.h"
#include "TreasureBox/ZyTreasureBox.h"
#include "ZyShell.h"
#include "engine/base/Values.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/test/Fixtures.h"

namespace {
// Holds one test's engine, screen and menu. The engine rig is the first member, so it is built
// before the screens and destroyed after the other members. The two raw pointers are handed to the
// running scene and to the root screen, and the tests do not delete them.
struct MenuRig {
    engine::test::Rig rig;
    testscreen::HookScreen* root;
    ZyGameMenu* menu;
    MenuRig() {
        ZyShell::install();
        testscreen::useDesignSize();
        // The search path, pictures and sprite sheet are registered before the menu is created, so
        // that they are there when it builds its bars and badges.
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/Global/UI");
        rig.addFile("com_redcircle.png", engine::test::pngHeader(60, 40));
        rig.addFile("tips.png", engine::test::pngHeader(40, 40));
        testui::loadSheet(rig, "head_bars", {"experience_bar_color.png", "power_button_ball.png"},
                          300, 16);
        // Starts with the tutorial over, which lets the package and team buttons work without
        // further setup. A test about the gates has to set its own step after building the rig,
        // because this line would overwrite an earlier one.
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
        root = testscreen::HookScreen::create();
        SceneManager::sharedInstance()->pushLayer(root);
        rig.stepFrames(1);
        menu = ZyGameMenu::create();
        root->addChild(menu);
    }
    // Installs an empty record and returns the same object the data manager holds, so a test can
    // go on changing fields and see them after the next refresh. Until this is called the menu has
    // no record to read.
    ZyPlayerData* player() {
        ZyPlayerData* p = ZyPlayerData::create();
        ZyDataManager::sharedInstance()->setPlayerData(p);
        return p;
    }
    // The root screen is pushed without a navigation controller, while the screens the buttons
    // open come inside one. A null result therefore means that nothing has been opened yet.
    ZyLayer* top() const {
        auto* c = dynamic_cast<ZyNavigationController*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer());
        return c ? c->getTopLayer() : nullptr;
    }
};
}  // namespace

TEST(ZyGameMenu, ButtonsSitInSixColumnsAboveTheLayer) {
    MenuRig r;
    // The columns are 106 points apart, starting at 57. Types 3 and 4 are swapped on screen: type
    // 3 stands in the fifth column (57 + 4 * 106 = 481) and type 4 in the fourth (375). The table
    // has six entries, so a new button type needs a new entry or the loop reads past its end.
    const float xs[] = {57, 163, 269, 481, 375, 587};  // by type: home .. friend
    for (int type = 0; type < kGameMenuButtonCount; ++type) {
        ZyButton* b = r.menu->getButton(type);
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->getPosition().x, xs[type]) << type;
        EXPECT_EQ(b->getPriorityOffset(), 100);
    }
}

TEST(ZyGameMenu, EachButtonIsGatedByTheTutorialStep) {
    struct Case {
        int step, type;
        bool opens;
    };
    // A gate is not a simple "open from step N on": the package opens at 401 but is shut at 500,
    // and the team opens at 711 but is shut at 800. Both rows are needed for each of these buttons
    // to pin that down.
    const Case cases[] = {
        {500, kGameMenuPackage, false},      {401, kGameMenuPackage, true},
        {800, kGameMenuTeam, false},         {711, kGameMenuTeam, true},
        {1000, kGameMenuTreasureBox, false}, {500, kGameMenuStore, false},
        {500, kGameMenuFriend, false},       {9999, kGameMenuFriend, true},
        {9999, kGameMenuStore, true},
    };
    for (const Case& c : cases) {
        // A new rig for each row, since a screen opened by one row would still be on top when the
        // next one is checked.
        MenuRig r;
        ZyTutorialManager::sharedInstance()->setCurrentStep(c.step);
        r.menu->gameMenuButtonCallBack(r.menu->getButton(c.type));
        EXPECT_EQ(r.top() != nullptr, c.opens) << c.step << " " << c.type;
    }
}

TEST(ZyGameMenu, ThePackageAndTeamButtonsOpenThePetListAndTheTeamScreen) {
    // Each button is paired with a type check on the screen it opens. A dynamic_cast of a null
    // pointer gives null, so a button that opens nothing fails the check instead of crashing the
    // test.
    const std::pair<int, std::function<bool(ZyLayer*)>> cases[] = {
        {kGameMenuPackage, [](ZyLayer* s) { return dynamic_cast<ZyPetList*>(s) != nullptr; }},
        {kGameMenuTeam, [](ZyLayer* s) { return dynamic_cast<ZyTeamLayer*>(s) != nullptr; }},
    };
    for (const auto& c : cases) {
        MenuRig r;
        r.player();
        r.menu->gameMenuButtonCallBack(r.menu->getButton(c.first));
        r.rig.stepFrames(2);
        EXPECT_TRUE(c.second(r.top())) << c.first;
    }
}

TEST(ZyGameMenu, TreasureBoxCompletesStep901ThenAsksAndOpensOnTheAnswer) {
    MenuRig r;
    ZyTutorialManager::sharedInstance()->setCurrentStep(901);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->clearAskedCalls();
    // The press only starts a request: the step moves on, the loading overlay goes up and a
    // callback is registered for the box data. No screen opens until the answer comes, which the
    // test delivers by calling showTreasureBoxWnd itself.
    r.menu->gameMenuButtonCallBack(r.menu->getButton(kGameMenuTreasureBox));
    EXPECT_GT(ZyTutorialManager::sharedInstance()->getCurrentStep(), 901);  // completed first
    EXPECT_TRUE(r.menu->haveLoadingLayer());
    EXPECT_TRUE(data->hasCallback(ZyDataManager::kEventBoxData));
    // An answer of 0 takes the overlay down and opens nothing, so the player gets the menu back
    // after a refusal.
    r.menu->showTreasureBoxWnd(engine::Integer::create(0));
    EXPECT_FALSE(r.menu->haveLoadingLayer());
    EXPECT_EQ(r.top(), nullptr);
    // The overlay is already gone here, so opening the screen depends on the answer alone and not
    // on a wait still being shown.
    r.menu->showTreasureBoxWnd(engine::Integer::create(1));
    EXPECT_NE(dynamic_cast<ZyTreasureBox*>(r.top()), nullptr);
}

TEST(ZyGameMenu, HeadBarShowsTheRecordAndGuardsZeroMaxima) {
    MenuRig r;
    r.menu->updateHeadInfo();  // no record: the texts stay
    EXPECT_EQ(r.menu->getStaminaLabel()->getString(), "");
    ZyPlayerData* p = r.player();
    p->setRoleLevel(12);
    p->setRoleGil(3400);
    p->setRoleMStone(25);
    p->setNickName(engine::String::create("Aki"));
    r.menu->updateHeadInfo();
    EXPECT_EQ(r.menu->getHeadLabel(10)->getString(), "Aki");
    EXPECT_EQ(r.menu->getHeadLabel(11)->getString(), "12");
    EXPECT_EQ(r.menu->getHeadLabel(12)->getString(), "3400");
    EXPECT_EQ(r.menu->getHeadLabel(13)->getString(), "25");
    EXPECT_EQ(r.menu->getHeadLabel(12)->getColor().b, 129);
    // The maxima have not been set yet. The texts still show both numbers, and the bars must read
    // 0, where a plain 0 / 0 in floating point would give NaN.
    EXPECT_EQ(r.menu->getStaminaLabel()->getString(), "0/0");  // maxima 0: no division
    EXPECT_EQ(r.menu->getExperienceLabel()->getString(), "0/0");
    engine::ProgressTimer* experience = r.menu->getExperienceBar();
    engine::ProgressTimer* stamina = r.menu->getStaminaGauge();
    ASSERT_NE(experience, nullptr);
    ASSERT_NE(stamina, nullptr);
    EXPECT_FLOAT_EQ(experience->getPercentage(), 0);
    EXPECT_FLOAT_EQ(stamina->getPercentage(), 0);
    // 50 of 200 experience is 25 percent, and 20 of 50 stamina is 40 percent. The bars are fetched
    // once above and must be the same objects after the refresh.
    p->setRoleCurrentLevelMaxExp(200);
    p->setRoleCurrentLevelExp(50);
    p->setRolePowerMax(50);
    p->setRolePower(20);
    r.menu->updateHeadInfo();
    EXPECT_FLOAT_EQ(experience->getPercentage(), 25);
    EXPECT_FLOAT_EQ(stamina->getPercentage(), 40);
    // Both grow from the left, on their places in the head bar.
    for (engine::ProgressTimer* bar : {experience, stamina}) {
        EXPECT_EQ(bar->getType(), engine::ProgressTimerType::Bar);
        EXPECT_TRUE(bar->getMidpoint().equals(engine::Point(0, 0.5f)));
        EXPECT_TRUE(bar->getBarChangeRate().equals(engine::Point(1, 0)));
    }
    // The heights are counted down from the top of a 960 point screen: 960 - 157 = 803 for
    // experience and 960 - 132 = 828 for stamina, so stamina is the upper bar.
    EXPECT_TRUE(experience->getPosition().equals(engine::Point(99, 960 - 157)));
    EXPECT_TRUE(stamina->getPosition().equals(engine::Point(99, 960 - 132)));
    EXPECT_NE(r.menu->getChildByTag(ZyGameMenu::kLeaderHeadTag), nullptr);
}

TEST(ZyGameMenu, CountdownShowsTheTimeToTheNextPointOnceASecond) {
    MenuRig r;
    ZyPlayerData* p = r.player();
    p->setRolePowerMax(50);
    p->setRolePower(50);
    const int now = static_cast<int>(engine::Clock::getInstance()->wallSeconds());
    p->setRolePower(10);
    // A point takes 600 seconds. With 100 of them gone, 500 are left, which is 08:20, and one
    // second later 499, which is 08:19.
    p->updatePowerTime(now - 100);
    // A second menu on the same screen shows that the once-a-second limit is shared between menus
    // and not kept by each one.
    ZyGameMenu* other = ZyGameMenu::create();
    r.root->addChild(other);
    r.rig.stepFrames(1);
    ZyLabel* a = r.menu->getCountdownLabel();
    ZyLabel* b = other->getCountdownLabel();
    ASSERT_NE(a, nullptr);
    // One second, one redraw: whichever menu ticks first draws it.
    EXPECT_TRUE(a->getString() == "08:20" || b->getString() == "08:20");
    // Exactly one of the two labels has the text. If both had it, each menu would be redrawing on
    // its own.
    EXPECT_NE(a->getString() == "08:20", b->getString() == "08:20");
    r.rig.advance(1.0);
    EXPECT_TRUE(a->getString() == "08:19" || b->getString() == "08:19");

    // 600 - 900 is -300 seconds, which has to come out as 00:00.
    p->updatePowerTime(now - 900);  // regeneration lags: no negative time
    r.rig.advance(1.0);
    EXPECT_TRUE(a->getString() == "00:00" || b->getString() == "00:00");

    // At full stamina there is no next point to wait for. Visibility is checked as well, because a
    // hidden label could pass the check for an empty text.
    p->setRolePower(50);  // full: empty but still visible
    r.rig.stepFrames(1);
    EXPECT_EQ(a->getString(), "");
    EXPECT_TRUE(a->isVisible());
}

TEST(ZyGameMenu, FriendBadgeIsRebuiltOnlyWhenItsWidthChanges) {
    MenuRig r;
    r.player()->setRoleId(engine::String::create("1001"));
    ZyButton* friendButton = r.menu->getButton(kGameMenuFriend);
    // Looks the badge up afresh on each call, because an update may replace the node or remove it.
    auto badge = [&] { return friendButton->getChildByTag(ZyGameMenu::kBadgeTag); };
    // The applications the data manager counts and the unread mails of the role's mail file.
    auto show = [&](int applications, int unreadMails, int type) {
        ZyDataManager::sharedInstance()->setFriendApplyCount(applications);
        testmail::writeMailFile("1001", testmail::mailList(unreadMails, 2));
        r.menu->updateNotifications(type);
    };
    EXPECT_EQ(badge(), nullptr);
    // The badge shows the sum of both sources: 4 + 5 = 9, then 4 + 8 = 12 and 4 + 11 = 15. Going
    // from 9 to 12 adds a character and gives a new node, while going from 12 to 15 keeps it.
    show(4, 5, kGameMenuNotifyAll);
    engine::Node* nine = badge();
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(r.rig.textOf(nine), "9");
    show(4, 8, kGameMenuNotifyFriendAndMail);
    engine::Node* twelve = badge();
    EXPECT_NE(twelve, nine);  // two characters now
    EXPECT_EQ(r.rig.textOf(twelve), "12");
    show(4, 11, kGameMenuNotifyFriendAndMail);
    EXPECT_EQ(badge(), twelve);  // same width: the text only
    EXPECT_EQ(r.rig.textOf(twelve), "15");
    // Both sources are already 0 here, but a treasure box notification does not make the menu read
    // them. The next call, for all types, does, and a sum of 0 removes the badge.
    show(0, 0, kGameMenuNotifyTreasureBox);  // not the menu's type
    EXPECT_EQ(r.rig.textOf(badge()), "15");
    r.menu->updateNotifications(kGameMenuNotifyAll);
    EXPECT_EQ(badge(), nullptr);
}

TEST(ZyGameMenu, RedBadgeWidthFollowsItsText) {
    engine::test::Rig rig;
    rig.addFile("com_redcircle.png", engine::test::pngHeader(60, 40));
    auto* one = dynamic_cast<engine::Scale9Sprite*>(createNotification("7", 9, false));
    auto* three = dynamic_cast<engine::Scale9Sprite*>(createNotification("123", 9, true));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(three, nullptr);
    // One character gives a width of 42, and three give 42 + 34 = 76, which is 17 points for each
    // further character.
    EXPECT_FLOAT_EQ(one->getPreferredSize().width, 42);
    EXPECT_FLOAT_EQ(three->getPreferredSize().width, 42 + 34);
    // The last argument decides whether the badge gets a running action. The tag 9 goes to a child
    // inside the badge, not to the badge itself.
    EXPECT_EQ(one->numberOfRunningActions(), 0u);
    EXPECT_EQ(three->numberOfRunningActions(), 1u);
    EXPECT_NE(one->getChildByTag(9), nullptr);
    EXPECT_EQ(createNotification(nullptr, 9, true), nullptr);
    // There is no result to check: the line passes if a null node is ignored without a crash.
    createRepeatFadeAction(nullptr);
}

TEST(ZyTipsLayer, BoardFollowsATouchOnTheHeadBar) {
    MenuRig r;
    ZyTipsLayer* tips = ZyTipsLayer::create();
    r.root->addChild(tips);
    ZyBoard* board = tips->getBoard();
    ASSERT_NE(board, nullptr);
    struct Case {
        float x, y;
        bool claimed;
        float boardX;
    };
    // At height 900 the x axis has four zones with their own board places, 150, 290, 0 and 100,
    // and gaps at 320 and 600 that claim nothing. Heights 850 and 960 lie outside the bar. In the
    // rows that are not claimed boardX is unused, but for x = 350 the 0 is a real expected place.
    const Case cases[] = {
        {100, 900, true, 150}, {300, 900, true, 290}, {320, 900, false, 0}, {350, 900, true, 0},
        {500, 900, true, 100}, {600, 900, false, 0},  {100, 850, false, 0}, {100, 960, false, 0},
    };
    for (const Case& c : cases) {
        r.rig.touchDown(0, engine::Point(c.x, c.y));
        EXPECT_EQ(board->isVisible(), c.claimed) << c.x << "," << c.y;
        if (c.claimed) {
            EXPECT_FLOAT_EQ(board->getPosition().x, c.boardX) << c.x;
            EXPECT_FLOAT_EQ(board->getPosition().y, 860);
        }
        r.rig.touchUp(0, engine::Point(c.x, c.y));
        // Checked after unclaimed touches too, so a release never leaves the board showing.
        EXPECT_FALSE(board->isVisible());
    }
}

TEST(ZyGameMenu, HomeRefreshesTheHomeScreensHeadBarThenShowsIt) {
    MenuRig r;
    ZyHomeMap* home = ZyHomeMap::create();
    // The home screen has a menu of its own, apart from the one whose button is pressed. It is
    // made before the player record exists, so the 30/30 at the end can only come from the refresh
    // done by the home button.
    home->setGameMenu(ZyGameMenu::create());
    ZyPlayerData* p = r.player();
    p->setRolePowerMax(30);
    p->setRolePower(30);
    // The home button has a gate as well: step 500 keeps the current screen, while step 950 lets
    // the press through.
    ZyTutorialManager::sharedInstance()->setCurrentStep(500);
    r.menu->gameMenuButtonCallBack(r.menu->getButton(kGameMenuHome));  // gated
    EXPECT_NE(SceneManager::sharedInstance()->getCurrentRunningLayer(), home);
    ZyTutorialManager::sharedInstance()->setCurrentStep(950);
    r.menu->gameMenuButtonCallBack(r.menu->getButton(kGameMenuHome));
    EXPECT_EQ(SceneManager::sharedInstance()->getCurrentRunningLayer(), home);
    EXPECT_EQ(home->getGameMenu()->getStaminaLabel()->getString(), "30/30");
}

TEST(ZyGameMenu, WithoutBottomItHasTheNavigationBarInsteadOfTheStrip) {
    MenuRig r;
    ZyGameMenu* bare = ZyGameMenu::createWithoutBottom();
    for (int type = 0; type < kGameMenuButtonCount; ++type)
        EXPECT_EQ(bare->getButton(type), nullptr);
    int bars = 0;
    // The navigation bar is found by its type, and counting shows that there is exactly one and
    // not just at least one.
    for (engine::Object* o : *bare->getChildren())
        bars += dynamic_cast<ZyBottomBorder*>(o) != nullptr;
    EXPECT_EQ(bars, 1);
    r.root->addChild(bare);
    bare->updateNotifications(kGameMenuNotifyAll);  // no friend button: nothing
}
