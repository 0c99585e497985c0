// The screen stack: root switching, the notice strip, the exit dialog, the fan-outs, the most
// urgent priority and the go-to operations.
#include <gtest/gtest.h>

#include <fstream>

#include "../../ScreenFixture.h"
#include "../../UiFixture.h"
#include "Activity/ZyActivity.h"
#include "Activity/ZyActivitySpecial.h"
#include "Battle/ZyBattleScene.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyNoticeLayer.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/CommonFunctions.h"
#include "Mail/ZyMail.h"
#include "Pets/ZyPetList.h"
#include "PvE/ZyFirstLevelList.h"
#include "Store/ZyMStoneStore.h"
#include "TreasureBox/ZyTreasureBox.h"
#include "ZyShell.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/test/Fixtures.h"
#include "engine/test/ScriptedTransport.h"
#include "engine/ui/EditBox.h"

using testscreen::HookScreen;

namespace {
SceneManager* scenes() { return SceneManager::sharedInstance(); }

// A rig whose first root is a plain screen, entered.
struct StackRig {
    engine::test::Rig rig;
    HookScreen* first;
    StackRig() {
        ZyShell::install();
        testscreen::useDesignSize();
        first = HookScreen::create();
        scenes()->pushLayer(first);
        rig.stepFrames(1);
    }
};

bool runningRootIs(engine::Node* layer) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getChildrenCount() == 1 &&
           scene->getChildren()->objectAtIndex(0) == layer;
}

ZyBattleMenuLayer* exitDialogOn(ZyLayer* screen) {
    for (engine::Object* o : *screen->getChildren())
        if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) return d;
    return nullptr;
}
}  // namespace

TEST(SceneManager, ReplacingAndWrappingKeepOneRootAndFreeTheOld) {
    if (!engine::test::Rig::countsLiveObjects()) GTEST_SKIP() << "no live-object count";
    StackRig r;
    // One round first, so that what is made once per run exists before the count.
    scenes()->addNavigationLayer(HookScreen::create(), true, kZyAnimationVertical);
    r.rig.stepFrames(40);
    scenes()->replaceLayer(HookScreen::create());
    r.rig.stepFrames(2);
    const long before = r.rig.liveObjects();
    scenes()->replaceLayer(HookScreen::create());
    r.rig.stepFrames(2);
    EXPECT_EQ(scenes()->getRootCount(), 1u);
    HookScreen* wrapped = HookScreen::create();
    scenes()->addNavigationLayer(wrapped, true, kZyAnimationNone);
    r.rig.stepFrames(2);
    EXPECT_EQ(scenes()->getRootCount(), 1u);
    auto* controller = dynamic_cast<ZyNavigationController*>(scenes()->getCurrentRunningLayer());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getTopLayer(), wrapped);
    EXPECT_EQ(wrapped->getNavigationController(), controller);
    EXPECT_TRUE(runningRootIs(controller));
    // Back to a plain screen: the controller and its screens go.
    scenes()->replaceLayer(HookScreen::create());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.rig.liveObjects(), before);
}

TEST(SceneManager, TheCachedHomeScreenSurvivesAndComesBackOntoItself) {
    StackRig r;
    // Server notices wait, so the home screen's own client text leaves the strip alone.
    Json::Value answer;
    answer["notices"][0]["notice_detail"] = "Welcome";
    ZyDataManager::sharedInstance()->getNoticeData()->loadData(answer);
    engine::RefPtr<ZyNoticeLayer> strip(ZyNoticeLayer::create());
    scenes()->setNoticeStrip(strip);
    scenes()->goHomeMap(nullptr);
    r.rig.stepFrames(1);
    ZyHomeMap* home = ZyHomeMap::create();
    EXPECT_EQ(scenes()->getCurrentRunningLayer(), home);
    EXPECT_EQ(strip->getParent(), home);
    strip->runAction(engine::MoveBy::create(10, engine::Point(-100, 0)));
    scenes()->goTreasureBox(nullptr);
    r.rig.stepFrames(1);
    EXPECT_NE(strip->getParent(), home);
    scenes()->replaceLayer(home);  // from the named layers, back as the root
    r.rig.stepFrames(1);
    scenes()->replaceLayer(home);  // onto itself: detached and shown in a new scene
    r.rig.stepFrames(1);
    EXPECT_TRUE(runningRootIs(home));
    EXPECT_TRUE(home->isRunning());
    EXPECT_EQ(strip->getParent(), home);
    EXPECT_EQ(strip->getZOrder(), SceneManager::kNoticeStripZOrder);
    EXPECT_EQ(strip->numberOfRunningActions(), 1u);  // still scrolling
    EXPECT_EQ(ZyHomeMap::create(), home);
}

TEST(SceneManager, NoticeStripSitsLowerOverTheBattleScreen) {
    StackRig r;
    engine::RefPtr<ZyNoticeLayer> strip(ZyNoticeLayer::create());
    scenes()->setNoticeStrip(strip);
    scenes()->replaceLayer(ZyBattleScene::create());
    EXPECT_FLOAT_EQ(strip->getPosition().y, -50);
    scenes()->replaceLayer(HookScreen::create());
    EXPECT_FLOAT_EQ(strip->getPosition().y, 0);
    scenes()->addNavigationLayer(ZyBattleScene::create(), false, kZyAnimationNone);
    EXPECT_FLOAT_EQ(strip->getPosition().y, -50);
    EXPECT_NE(dynamic_cast<ZyNavigationController*>(strip->getParent()), nullptr);
}

TEST(SceneManager, BackShowsOneExitDialogAndWorksAgainAfterItsScreenWent) {
    StackRig r;
    r.rig.back();
    r.rig.back();
    ZyBattleMenuLayer* dialog = exitDialogOn(r.first);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(scenes()->isExitDialogShown());
    int dialogs = 0;
    for (engine::Object* o : *r.first->getChildren())
        dialogs += dynamic_cast<ZyBattleMenuLayer*>(o) != nullptr;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(dialog->getZOrder(), SceneManager::kExitDialogZOrder);

    scenes()->cancelExit(dialog);
    EXPECT_EQ(exitDialogOn(r.first), nullptr);
    EXPECT_FALSE(scenes()->isExitDialogShown());
    r.rig.back();
    ASSERT_NE(exitDialogOn(r.first), nullptr);

    // The screen goes while the dialog is open: the back key must not stay dead.
    HookScreen* next = HookScreen::create();
    scenes()->replaceLayer(next);
    r.rig.stepFrames(2);
    EXPECT_FALSE(scenes()->isExitDialogShown());
    r.rig.back();
    EXPECT_NE(exitDialogOn(next), nullptr);
}

// The exit dialog takes every tap: one on the bottom menu behind it switches no screen, and the
// dialog's own buttons still work.
TEST(SceneManager, TheExitDialogTakesTheTapsMeantForTheMenuBehindIt) {
    StackRig r;
    testui::loadDialogButtons(r.rig);
    engine::RefPtr<testui::Presses> presses(testui::Presses::create());
    r.first->addChild(testui::menuButton(r.rig, presses, engine::Point(57, 40)));
    r.rig.stepFrames(1);
    r.rig.tap(engine::Point(57, 40));
    ASSERT_EQ(presses->count, 1);

    r.rig.back();
    ZyBattleMenuLayer* dialog = exitDialogOn(r.first);
    ASSERT_NE(dialog, nullptr);
    r.rig.stepFrames(15);  // popped in
    r.rig.tap(engine::Point(57, 40));
    EXPECT_EQ(presses->count, 1);
    EXPECT_NE(exitDialogOn(r.first), nullptr);
    std::vector<ZyButton*> buttons;
    for (engine::Object* row : *dialog->getInnerLayer()->getChildren())
        for (engine::Object* o : *static_cast<engine::Node*>(row)->getChildren())
            if (auto* b = dynamic_cast<ZyButton*>(o)) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 2u);
    r.rig.tapCenterOf(buttons[1]->getCurrentImage());  // cancel
    EXPECT_EQ(exitDialogOn(r.first), nullptr);
    EXPECT_FALSE(scenes()->isExitDialogShown());
}

TEST(SceneManager, BackKeyWorksWhileTheOverlayHoldsTouches) {
    StackRig r;
    r.first->showNetWorkLoading();
    r.rig.back();
    EXPECT_NE(exitDialogOn(r.first), nullptr);
}

TEST(SceneManager, BadgeAndHeadBarFanOutsReachOnlyTheMatchingScreens) {
    StackRig r;
    r.rig.addFile("com_redcircle.png", engine::test::pngHeader(60, 40));
    // Nothing to reach: no controller, no home screen.
    scenes()->updateNotifications(0);
    scenes()->updateAllHeadInfo();

    ZyHomeMap* home = ZyHomeMap::create();
    home->setGameMenu(ZyGameMenu::create());
    ZyMail* mail = ZyMail::create();
    scenes()->addNavigationLayer(mail, true, kZyAnimationNone);
    auto* controller = static_cast<ZyNavigationController*>(scenes()->getCurrentRunningLayer());
    ZyGameMenu* menu = controller->getGameMenu();
    auto badgeOf = [](ZyGameMenu* m) {
        return m->getButton(kGameMenuFriend)->getChildByTag(ZyGameMenu::kBadgeTag);
    };
    ZyDataManager::sharedInstance()->setFriendApplyCount(2);
    auto hubBadge = [&] { return mail->getApplyButton()->getChildByTag(ZyMail::kApplyBadgeTag); };

    scenes()->updateNotifications(5);
    scenes()->updateNotifications(3);  // the menus take it but show no badge for it
    EXPECT_EQ(badgeOf(menu), nullptr);
    EXPECT_EQ(badgeOf(home->getGameMenu()), nullptr);
    EXPECT_EQ(hubBadge(), nullptr);
    scenes()->updateNotifications(1);  // the summoning box's type: the hub is not told
    EXPECT_EQ(hubBadge(), nullptr);
    scenes()->updateNotifications(0);
    EXPECT_NE(hubBadge(), nullptr);
    EXPECT_NE(badgeOf(menu), nullptr);
    EXPECT_NE(badgeOf(home->getGameMenu()), nullptr);

    ZyPlayerData* player = ZyPlayerData::create();
    player->setRolePowerMax(50);
    player->setRolePower(20);
    ZyDataManager::sharedInstance()->setPlayerData(player);
    // The summoning box counts the help-point pulls, the welfare page the gifts still to take:
    // each screen redraws its own badges when its type is fanned out.
    ZyTreasureBox* box = ZyTreasureBox::create();
    controller->pushLayer(box, kZyAnimationNone);
    engine::Node* carousel = box->getCarousel();
    EXPECT_EQ(carousel->getChildByTag(ZyTreasureBox::kBadgeTag), nullptr);
    player->setRoleHelpPoint(400);
    scenes()->updateNotifications(2);
    EXPECT_EQ(carousel->getChildByTag(ZyTreasureBox::kBadgeTag), nullptr);
    scenes()->updateNotifications(1);
    EXPECT_NE(carousel->getChildByTag(ZyTreasureBox::kBadgeTag), nullptr);
    ZyActivitySpecial* welfare = ZyActivitySpecial::create();
    controller->pushLayer(welfare, kZyAnimationNone);
    r.rig.stepFrames(1);
    engine::Node* helpPoints = welfare->getHelpPointButton();
    EXPECT_NE(helpPoints->getChildByTag(ZyActivitySpecial::kHelpPointBadgeTag), nullptr);
    player->setActivity_HelpPoint(1);
    scenes()->updateNotifications(1);
    EXPECT_NE(helpPoints->getChildByTag(ZyActivitySpecial::kHelpPointBadgeTag), nullptr);
    scenes()->updateNotifications(2);
    EXPECT_EQ(helpPoints->getChildByTag(ZyActivitySpecial::kHelpPointBadgeTag), nullptr);

    ZyPetList* pets = ZyPetList::create();
    controller->pushLayer(pets, kZyAnimationNone);
    // A card that joined the bag shows once the fan-out has reloaded the pet grid.
    player->getPetsBag()->addObject(ZyPetData::create());
    EXPECT_EQ(pets->getPetGrid()->getTableView()->getCellCount(), 0u);
    scenes()->updateAllHeadInfo();
    EXPECT_EQ(pets->getPetGrid()->getTableView()->getCellCount(), 1u);
    EXPECT_EQ(menu->getStaminaLabel()->getString(), "20/50");
    EXPECT_EQ(home->getGameMenu()->getStaminaLabel()->getString(), "20/50");
}

TEST(SceneManager, MostUrgentPriorityWalksTheWholeScreen) {
    StackRig r;
    r.rig.addFile("b.png", "");
    EXPECT_EQ(scenes()->getCurLayerTopPriority(), -10);  // the screen itself
    ZyButton* button = ZyButton::create();
    r.first->addChild(button);
    EXPECT_EQ(scenes()->getCurLayerTopPriority(), -15);

    // The tutorial mask's own -200 is skipped; what it holds still counts.
    struct Mask : ZyNewLayer, ZyTopPriorityExempt {
        static Mask* create() {
            auto* m = new Mask();
            return engine::finishCreate(m, m->init());
        }
    };
    Mask* mask = Mask::create();
    mask->setTouchPriority(-200);
    r.first->addChild(mask);
    EXPECT_EQ(scenes()->getCurLayerTopPriority(), -15);
    engine::EditBox* box =
        engine::EditBox::create(engine::Size(100, 40), engine::Scale9Sprite::create());
    box->setDefaultTouchPriority(-60);
    mask->addChild(box);
    EXPECT_EQ(scenes()->getCurLayerTopPriority(), -60);

    scenes()->popLayer();
    EXPECT_EQ(scenes()->getCurLayerTopPriority(), 0);  // no root
    EXPECT_EQ(scenes()->getCurrentRunningLayer(), nullptr);
}

TEST(SceneManager, GoToOperationsCloseADialogSenderAndOpenTheirScreens) {
    StackRig r;
    // Without a map list the world map falls back to the home screen.
    scenes()->goWorldMap(nullptr);
    EXPECT_NE(dynamic_cast<ZyHomeMap*>(scenes()->getCurrentRunningLayer()), nullptr);

    std::ofstream(getDocumentPath() + "MapInfo") << R"({"version": 1, "map_info": [
        {"chapter_id": 1, "maps": [{"map_id": 1001}]}]})";
    if (ZyFirstLevelList::create()) {
        scenes()->goWorldMap(nullptr);
        auto* c = dynamic_cast<ZyNavigationController*>(scenes()->getCurrentRunningLayer());
        ASSERT_NE(c, nullptr);
        EXPECT_NE(dynamic_cast<ZyFirstLevelList*>(c->getTopLayer()), nullptr);
    }

    // A dialog sender is closed first; any other sender is left alone.
    ZyLayer* screen = scenes()->getCurrentRunningLayer();
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, false);
    screen->addChild(dialog, 20);
    ZyButton* plain = ZyButton::create();
    screen->addChild(plain);
    scenes()->goStoreScene(plain);
    EXPECT_EQ(plain->getParent(), screen);
    auto* controller = static_cast<ZyNavigationController*>(scenes()->getCurrentRunningLayer());
    auto* store = dynamic_cast<ZyMStoneStore*>(controller->getTopLayer());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->isInNavigation());
    EXPECT_EQ(store->handlePopMenuEvent(), 0);

    ZyLayer* storeRoot = scenes()->getCurrentRunningLayer();
    ZyBattleMenuLayer* second = ZyBattleMenuLayer::create(false, 0, true, false);
    storeRoot->addChild(second, 20);
    scenes()->goActivityScene(second);
    EXPECT_EQ(second->getParent(), nullptr);
    controller = static_cast<ZyNavigationController*>(scenes()->getCurrentRunningLayer());
    EXPECT_NE(dynamic_cast<ZyActivity*>(controller->getTopLayer()), nullptr);
    EXPECT_TRUE(controller->getBottomBorder()->isVisible());

    // The bag extension's own action: with no player to count stones for, the request goes.
    const size_t sent = r.rig.http()->jobCount();
    scenes()->goExtendPetBarracks(nullptr);
    ASSERT_EQ(r.rig.http()->jobCount(), sent + 1);
    EXPECT_NE(r.rig.http()->job(sent).url.find("do=user.buyBag"), std::string::npos);
    EXPECT_TRUE(scenes()->getCurrentRunningLayer()->haveLoadingLayer());
    scenes()->getCurrentRunningLayer()->hideNetWorkLoading();
}

TEST(SceneManager, SubLayersAndNamedLayers) {
    engine::test::Rig rig;
    engine::Layer* loose = engine::Layer::create();
    scenes()->addSubLayer(loose, 3, 7);  // no root: nothing
    EXPECT_EQ(loose->getParent(), nullptr);
    HookScreen* root = HookScreen::create();
    scenes()->pushLayer(root);  // not running yet
    scenes()->addSubLayer(loose, 3, 7);
    EXPECT_EQ(root->getChildByTag(7), loose);
    EXPECT_TRUE(loose->isRunning());  // entered by hand
    EXPECT_EQ(scenes()->layerForKey("none"), nullptr);
    scenes()->setLayer(root, "a");
    EXPECT_EQ(scenes()->layerForKey("a"), root);
    scenes()->setIsCurrentLayerWorldMap(false, kAllSenceStore);
    EXPECT_FALSE(scenes()->getIsCurrentLayerWorldMap(kAllSenceStore));
    EXPECT_TRUE(scenes()->getIsCurrentLayerWorldMap(kAllSenceMail));
    scenes()->setALLIsCurrentLayerWorldMap(false);
    EXPECT_TRUE(scenes()->getIsCurrentLayerWorldMap(kAllSenceStore));
}

// The head bars follow the current player's record on their own: its setters refresh them, a
// hold shows its change once it ends, and another record's changes show nowhere.
TEST(SceneManager, HeadBarsFollowTheCurrentPlayersRecord) {
    StackRig r;
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/Global/UI");
    scenes()->addNavigationLayer(ZyMail::create(), true, kZyAnimationNone);
    r.rig.stepFrames(1);
    auto* controller = static_cast<ZyNavigationController*>(scenes()->getCurrentRunningLayer());
    ZyGameMenu* menu = controller->getGameMenu();
    ASSERT_NE(menu, nullptr);
    ZyLabel* coins = menu->getHeadLabel(12);
    ASSERT_NE(coins, nullptr);
    ZyPlayerData* player = ZyPlayerData::create();
    ZyDataManager::sharedInstance()->setPlayerData(player);

    player->setRoleGil(120);
    EXPECT_EQ(coins->getString(), "120");
    {
        ZyPlayerNoticeHold hold(player);
        player->setRoleGil(130);
        player->setRoleGil(140);
        EXPECT_EQ(coins->getString(), "120");
    }
    EXPECT_EQ(coins->getString(), "140");
    ZyPlayerData::create()->setRoleGil(999);
    EXPECT_EQ(coins->getString(), "140");
}
