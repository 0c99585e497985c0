// The navigation controller: push and pop slides, the touch switch during them, the back button's
// hooks, and the bar.
#include <gtest/gtest.h>

#include "../../ScreenFixture.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/test/Fixtures.h"

using testscreen::HookScreen;

namespace {
// Pushes and pops screens on one navigation controller in simulated time, checking after each step
// which screen is attached, where it stands and whether touches are still delivered. Every test
// builds its own NavRig, a scene holding a controller with one root screen. A push without
// animation is settled when the call returns, while a slide needs frames stepped before its end
// state can be read. The touch switch belongs to the director's shared dispatcher, not to the
// controller, so it is read there.
bool dispatching() {
    return engine::Director::getInstance()->getTouchDispatcher()->isDispatchEvents();
}

struct NavRig {
    engine::test::Rig rig;
    ZyNavigationController* nav;
    HookScreen* first;
    // The flag is handed to the controller as its second create argument; the bar test passes true
    // to have the bar start below the screen.
    NavRig(bool slideIn = false) {
        testscreen::useDesignSize();
        engine::Scene* scene = rig.runScene();
        nav = ZyNavigationController::create(true, slideIn);
        first = HookScreen::create();
        // A position other than the origin lets the tests tell a screen put back where it stood
        // from one simply reset to (0, 0).
        first->setPosition(engine::Point(3, 4));
        nav->setRootLayer(first, kZyAnimationNone);
        scene->addChild(nav);
    }
};
}  // namespace

TEST(ZyNavigationController, HorizontalPushHoldsTouchesForItsSlide) {
    NavRig r;
    EXPECT_EQ(r.nav->getChildrenCount() > 0, true);
    EXPECT_EQ(r.nav->getGameMenu()->getZOrder(), ZyNavigationController::kGameMenuZOrder);
    EXPECT_EQ(r.nav->getBottomBorder()->getZOrder(), ZyNavigationController::kBottomBorderZOrder);
    EXPECT_EQ(r.nav->getTipsLayer()->getZOrder(), ZyNavigationController::kTipsZOrder);
    HookScreen* second = HookScreen::create();
    r.nav->pushLayer(second, kZyAnimationHorizontal);
    EXPECT_FALSE(dispatching());
    // The new screen starts one window width to the right and ends at x = 0.
    EXPECT_FLOAT_EQ(second->getPosition().x, 640);
    EXPECT_EQ(second->getNavigationController(), r.nav);
    // The first step only starts the slide's clock, so 18 steps make 17 intervals of 1/60 s, about
    // 0.283 s, just short of the end.
    r.rig.stepFrames(18);
    EXPECT_FALSE(dispatching());
    // Both screens have to stay attached during the slide, as the old one is still in view.
    EXPECT_EQ(r.first->getParent(), r.nav);
    r.rig.stepFrames(1);  // 0.3 s after the first step
    EXPECT_TRUE(dispatching());
    EXPECT_EQ(r.first->getParent(), nullptr);  // detached but kept
    EXPECT_TRUE(r.first->getPosition().equals(engine::Point(3, 4)));
    EXPECT_TRUE(second->getPosition().equals(engine::Point(0, 0)));
    EXPECT_EQ(r.nav->getLayerCount(), 2u);
}

TEST(ZyNavigationController, RemovedMidSlideGivesTouchesBack) {
    NavRig r;
    r.nav->pushLayer(HookScreen::create(), kZyAnimationHorizontal);
    r.rig.stepFrames(5);
    ASSERT_FALSE(dispatching());
    // With the controller gone the slide's end step cannot run, so leaving the scene has to switch
    // the shared dispatcher on again, or the next screen would get no touches.
    r.nav->removeFromParent(true);  // the screen is replaced before the slide's end step
    EXPECT_TRUE(dispatching());
}

TEST(ZyNavigationController, VerticalPushAndPlainPush) {
    NavRig r;
    HookScreen* second = HookScreen::create();
    r.nav->pushLayer(second, kZyAnimationVertical);
    // The new screen starts at 300 - 960 = -660 and rises to 0.
    EXPECT_FLOAT_EQ(second->getPosition().y, 300 - 960);
    r.rig.stepFrames(2);
    EXPECT_LT(r.first->getPosition().y, 4);  // on its way down by 500 - H
    r.rig.advance(0.5);
    EXPECT_TRUE(dispatching());
    EXPECT_FLOAT_EQ(second->getPosition().y, 0);
    // The slide moved the old screen, so its end has to restore the position for a later pop to
    // find.
    EXPECT_TRUE(r.first->getPosition().equals(engine::Point(3, 4)));
    HookScreen* third = HookScreen::create();
    r.nav->pushLayer(third, kZyAnimationNone);
    EXPECT_EQ(second->getParent(), nullptr);  // at once
    EXPECT_TRUE(dispatching());
}

TEST(ZyNavigationController, PopsAskTheTopScreenAndIgnoreASecondPressDuringTheSlide) {
    NavRig r;
    r.nav->popLayerButtonCallback(nullptr);  // the only screen: only told
    EXPECT_EQ(r.first->calls, (std::vector<std::string>{"back", "root"}));
    EXPECT_EQ(r.nav->getLayerCount(), 1u);

    HookScreen* second = HookScreen::create();
    r.nav->pushLayer(second, kZyAnimationNone);
    // A nonzero answer from the hook means the screen dealt with the press itself, and the pop
    // stops there; 0 lets it go on.
    second->popAnswer = 1;
    r.nav->popLayerButtonCallback(nullptr);
    EXPECT_EQ(r.nav->getLayerCount(), 2u);  // the screen handled it
    second->popAnswer = 0;
    // The root has entered before, so only the difference counts.
    const int entersBefore = r.first->enters;
    r.nav->popLayerButtonCallback(nullptr);
    EXPECT_TRUE(r.nav->isBusy());
    // The leaving screen loses its controller when the pop starts, not when the slide ends.
    EXPECT_EQ(second->getNavigationController(), nullptr);
    EXPECT_EQ(r.first->getParent(), r.nav);  // back already, sliding in
    EXPECT_EQ(r.first->enters, entersBefore + 1);
    r.nav->popLayerButtonCallback(nullptr);  // ignored while busy
    r.rig.advance(0.35);
    EXPECT_FALSE(r.nav->isBusy());
    EXPECT_EQ(r.nav->getLayerCount(), 1u);
    EXPECT_EQ(second->getParent(), nullptr);
    // The second press asked the hook again, then found the pop busy.
    EXPECT_EQ(second->calls, (std::vector<std::string>{"back", "back", "poped", "back"}));
    EXPECT_TRUE(r.first->getPosition().equals(engine::Point(3, 4)));

    HookScreen* third = HookScreen::create();
    r.nav->pushLayer(third, kZyAnimationNone);
    r.nav->setAnimatedPop(false);
    r.nav->popLayerButtonCallback(nullptr);
    EXPECT_EQ(r.nav->getLayerCount(), 1u);  // at once
    EXPECT_EQ(third->getParent(), nullptr);
    EXPECT_FALSE(r.nav->isBusy());
}

TEST(ZyNavigationController, RootOnAFullStackIsReportedAndPushed) {
    NavRig r;
    r.nav->setRootLayer(HookScreen::create(), kZyAnimationNone);
    EXPECT_EQ(r.rig.messageBoxes().size(), 1u);
    EXPECT_EQ(r.nav->getLayerCount(), 2u);
}

TEST(ZyNavigationController, BarSlidesInAndShowsItsTexts) {
    NavRig r(true);
    ZyBottomBorder* bar = r.nav->getBottomBorder();
    // The bar starts at 500 - 960 = -460. It is still below 0 after 0.45 s and has arrived by 0.55
    // s.
    EXPECT_FLOAT_EQ(bar->getPosition().y, 500 - 960);
    r.rig.advance(0.45);
    EXPECT_LT(bar->getPosition().y, 0);
    r.rig.advance(0.1);
    EXPECT_FLOAT_EQ(bar->getPosition().y, 0);
    bar->setFuncButtonTeamIndex(3);
    // The text is set even while the caption is hidden; showing it is a separate switch.
    EXPECT_EQ(bar->getCaptionLabel()->getString(), "3/6");
    EXPECT_FALSE(bar->getCaptionLabel()->isVisible());
    bar->setFuncButtonTitleVisible(true);
    EXPECT_TRUE(bar->getCaptionLabel()->isVisible());
    // The title is set on the screen and reaches the bar through the screen's controller.
    r.first->setNavigationTitle("Pets");
    EXPECT_EQ(bar->getTitleLabel()->getString(), "Pets");
    bar->setFuncButtonState(kZyButtonStateDisabled);
    EXPECT_EQ(bar->getFunctionButton()->getButtonState(), kZyButtonStateDisabled);
    EXPECT_EQ(bar->getBackButton()->getPriorityOffset(), 6);
    r.rig.addFile("mainBG001.png", engine::test::pngHeader(64, 32));
    r.nav->setmainBorderTexture("mainBG001.png");
    EXPECT_FLOAT_EQ(r.nav->getBackground()->getContentSize().width, 64);
    // A texture that cannot be found leaves the former background, and so its width of 64, in
    // place.
    r.nav->setmainBorderTexture("missing.png");
    EXPECT_FLOAT_EQ(r.nav->getBackground()->getContentSize().width, 64);
}
