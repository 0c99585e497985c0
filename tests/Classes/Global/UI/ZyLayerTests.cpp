// The base screen: the swallowing rule, the overlays and their touch switch, and typed getters.
#include <gtest/gtest.h>

#include "../../ScreenFixture.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyHttpLoadingLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"

using testscreen::HookScreen;

namespace {
// Reads the director's touch switch, which the overlays turn off while they wait. It is one switch
// for the whole program, not one for each screen.
bool dispatching() {
    return engine::Director::getInstance()->getTouchDispatcher()->isDispatchEvents();
}

// A plain dialog layer at -50 that keeps out of the stack.
class Panel : public ZyNewLayer {
public:
    static Panel* create() {
        auto* p = new Panel();
        bool ok = p->init();
        // Both settings are made before the panel is added to a parent, so the test can see
        // whether entering the scene leaves -50 as it is.
        if (ok) {
            p->setSwallowEvent(true);
            p->setTouchPriority(-50);
        }
        return engine::finishCreate(p, ok);
    }
};
}  // namespace

TEST(ZyLayer, SwallowingScreensTakeTenBelowTheTopAndGiveItBack) {
    engine::test::Rig rig;
    engine::Scene* scene = rig.runScene();
    HookScreen* screen = HookScreen::create();
    scene->addChild(screen);
    // The first swallowing screen gets -10, and the next one ten less than the lowest, so -20.
    // When the popup leaves, its place is free again and the next screen gets -20, not -30.
    EXPECT_EQ(screen->getTouchPriority(), -10);
    HookScreen* popup = HookScreen::create();
    screen->addChild(popup);
    EXPECT_EQ(popup->getTouchPriority(), -20);
    popup->removeFromParent();
    HookScreen* next = HookScreen::create();
    screen->addChild(next);
    EXPECT_EQ(next->getTouchPriority(), -20);
    next->removeFromParent();

    // A plain dialog and a layer without the flag leave the stack alone.
    Panel* panel = Panel::create();
    screen->addChild(panel);
    EXPECT_EQ(panel->getTouchPriority(), -50);
    // Only the first screen is counted. The panel swallows touches too, but it is not a stacked
    // screen and keeps its own priority.
    EXPECT_EQ(ZyLayout::sharedInstance()->layerCount(), 1u);
    HookScreen* plain = HookScreen::create(false);
    screen->addChild(plain);
    EXPECT_EQ(ZyLayout::sharedInstance()->layerCount(), 1u);
    // Leaving must not touch the stack either. If one of these two removed an entry that it had
    // never added, the screen made next would get -10 and not -20.
    panel->removeFromParent();
    plain->removeFromParent();
    HookScreen* after = HookScreen::create();
    screen->addChild(after);
    EXPECT_EQ(after->getTouchPriority(), -20);
    // A null touch is enough here, because the screen claims the touch without looking at where it
    // is.
    EXPECT_TRUE(after->touchBegan(nullptr));  // claims every touch
}

TEST(ZyLayer, OverlayHoldsTouchesBackUntilTheLastOneLeaves) {
    engine::test::Rig rig;
    engine::Scene* scene = rig.runScene();
    HookScreen* screen = HookScreen::create();
    scene->addChild(screen);
    screen->showNetWorkLoading();
    EXPECT_TRUE(screen->haveLoadingLayer());
    EXPECT_FALSE(dispatching());
    EXPECT_TRUE(ZyHttpLoadingLayer::isLoading());
    // Overlays add up: two calls to show need two calls to hide. If the first hide turned touches
    // back on, the player could press buttons while the second request is still running.
    screen->showNetWorkLoading();
    screen->hideNetWorkLoading();
    // The second overlay is still shown: touches stay off.
    EXPECT_TRUE(screen->haveLoadingLayer());
    EXPECT_FALSE(dispatching());
    EXPECT_TRUE(ZyHttpLoadingLayer::isLoading());
    screen->hideNetWorkLoading();
    EXPECT_FALSE(screen->haveLoadingLayer());
    EXPECT_TRUE(dispatching());
    EXPECT_FALSE(ZyHttpLoadingLayer::isLoading());
    screen->hideNetWorkLoading();  // none left: nothing happens
    // The other two removals are called with nothing shown as well, and must leave the touch
    // switch on.
    screen->hideNetWorkDownload();
    screen->removeInformationBlock();
    EXPECT_TRUE(dispatching());
}

TEST(ZyLayer, ADialogMadeDuringTheWaitIsUsable) {
    engine::test::Rig rig;
    engine::Scene* scene = rig.runScene();
    HookScreen* screen = HookScreen::create();
    scene->addChild(screen);
    screen->showNetWorkLoading();
    ASSERT_FALSE(dispatching());
    // Creating the dialog turns touches back on although the loading overlay is still up. Without
    // this the player could not answer a dialog that appears during a wait.
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, false);
    EXPECT_TRUE(dispatching());
    screen->addInformationBlock(dialog);
    EXPECT_TRUE(screen->haveInformationBlock());
    // The order comes from addInformationBlock, as the caller passes only the dialog.
    EXPECT_EQ(dialog->getZOrder(), kZyInformationBlockZOrder);
    screen->removeInformationBlock();
    EXPECT_FALSE(screen->haveInformationBlock());
    // A null dialog is ignored, so the screen does not report a block that is not there.
    screen->addInformationBlock(nullptr);
    EXPECT_FALSE(screen->haveInformationBlock());
    screen->hideNetWorkLoading();
}

TEST(ZyLayer, DownloadOverlayAndTypedGetters) {
    engine::test::Rig rig;
    ZyLayer* screen = ZyLayer::create();
    screen->showNetWorkDownload();
    EXPECT_NE(screen->getChildByTag(kZyDownloadLayerTag), nullptr);
    EXPECT_EQ(screen->getChildByTag(kZyDownloadLayerTag)->getZOrder(), kZyDownloadLayerZOrder);
    screen->hideNetWorkDownload();
    EXPECT_EQ(screen->getChildByTag(kZyDownloadLayerTag), nullptr);

    // Three children of different types under tags 1 to 3. Each getter is asked for its own type
    // and for a wrong one: a child of another type gives null, and so does the unused tag 99.
    screen->addChild(ZyLabel::create("a", "JLinXin.ttf", 20), 0, 1);
    screen->addChild(ZySprite::create(), 0, 2);
    screen->addChild(engine::ColorLayer::create(), 0, 3);
    EXPECT_NE(screen->getChildLabel(1), nullptr);
    EXPECT_EQ(screen->getChildLabel(2), nullptr);
    EXPECT_NE(screen->getChildSprite(2), nullptr);
    EXPECT_EQ(screen->getChildSprite(3), nullptr);
    EXPECT_NE(screen->getChildLayerColor(3), nullptr);
    EXPECT_EQ(screen->getChildLayerColor(1), nullptr);
    EXPECT_EQ(screen->getChildLabel(99), nullptr);
}

TEST(ZyLayer, OnlyAScreenInAControllerTitlesItsBar) {
    engine::test::Rig rig;
    testscreen::useDesignSize();
    engine::Scene* scene = rig.runScene();
    ZyNavigationController* nav = ZyNavigationController::create(true, false);
    HookScreen* first = HookScreen::create();
    nav->setRootLayer(first, kZyAnimationNone);
    scene->addChild(nav);
    // The label is fetched once and stays valid while screens come and go, because the bar belongs
    // to the controller and not to the screen on top.
    ZyLabel* title = nav->getBottomBorder()->getTitleLabel();
    first->setNavigationTitle("Pets");
    EXPECT_EQ(title->getString(), "Pets");

    // This screen is in the same scene but not inside a controller, so its title has no bar to go
    // to and the other screen's title stays.
    HookScreen* loose = HookScreen::create();
    scene->addChild(loose);
    loose->setNavigationTitle("Loose");
    EXPECT_EQ(title->getString(), "Pets");

    HookScreen* second = HookScreen::create();
    // Taken before the push, so the screen stays alive after the controller lets go of it. Without
    // this reference the call after the pop could reach a deleted object.
    engine::RefPtr<HookScreen> keep(second);
    nav->pushLayer(second, kZyAnimationNone);
    second->setNavigationTitle("Team");
    EXPECT_EQ(title->getString(), "Team");
    nav->popLayer(false);
    rig.stepFrames(1);
    ASSERT_EQ(nav->getTopLayer(), first);
    second->setNavigationTitle("Gone");  // popped: its controller is no longer its own
    // The bar still says "Team" and not "Pets": the popped screen can no longer write to it, and
    // popping does not bring the earlier title back.
    EXPECT_EQ(title->getString(), "Team");
}
