// The help topics and their pages, and the launch notice board, without the Java side (its
// web-view calls are checked on a real JVM in JniHelpPagesTests).
#include <gtest/gtest.h>

#include <string>

#include "Entry/ZyGameHelp.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyLunchInfoBoard.h"
#include "Entry/ZyNoticeData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "HomeFixture.h"
#include "Platform/ZyWebView.h"
#include "engine/platform/UserDefaults.h"

using testhome::Road;

namespace {
// Puts the help list on screen as the root layer of a navigation controller, so the tests can
// press topics and go back through the real controller. The sheet comes first, so that the button
// pictures exist before the list is created. Its 300-wide pictures are what the first test centres
// on a 640-wide screen.
struct HelpRoad : Road {
    ZyGameHelp* help = nullptr;
    ZyNavigationController* controller = nullptr;
    HelpRoad() {
        testui::loadSheet(rig, "zymenu", {"zymenubutton_normal.png", "zymenubutton_selected.png"},
                          300, 80);
        help = ZyGameHelp::create();
        SceneManager::sharedInstance()->addNavigationLayer(help, true, kZyAnimationVertical);
        controller = dynamic_cast<ZyNavigationController*>(running());
        rig.stepFrames(40);  // risen into place
    }
};

// Counts the board's close callbacks.
struct Closer : engine::Object {
    // The test holds the result in a RefPtr, so the counter can still be read after the board has
    // gone.
    static Closer* create() { return engine::finishCreate(new Closer(), true); }
    int calls = 0;
    // Starts at a made-up, non-null address that is only compared, never followed. A later nullptr
    // therefore proves that the callback passed null, not that the field was left untouched.
    engine::Object* got = reinterpret_cast<engine::Object*>(1);
    void closed(engine::Object* object) {
        ++calls;
        got = object;
    }
};
}  // namespace

TEST(ZyGameHelp, FiveTopicsOnTheWebHost) {
    HelpRoad r;
    ASSERT_EQ(r.help->getItems()->count(), 5u);
    // Topic i pairs text 248 + i with page i + 1: the first has text 248 and 1.htm, the last text
    // 252 and 5.htm.
    for (unsigned i = 0; i < 5; ++i) {
        auto* item = r.help->getItems()->objectAtIndexAs<ZyGameHelpItem>(i);
        EXPECT_EQ(item->getTitle(), Road::disStr(248 + static_cast<int>(i)));
        EXPECT_EQ(item->getUrl(), "http://127.0.0.1:8080/help/" + std::to_string(i + 1) + ".htm");
    }
    // The heights are gathered in child order, so this checks the order of the buttons as well as
    // their places: the first topic is at the top and each next one is 112 lower.
    std::vector<float> ys;
    for (engine::Object* o : *r.help->getChildren())
        if (auto* button = dynamic_cast<ZyStoreButton*>(o)) {
            EXPECT_FLOAT_EQ(button->getPosition().x, (640 - 300) / 2.0f);
            ys.push_back(button->getPosition().y);
        }
    EXPECT_EQ(ys, (std::vector<float>{560, 448, 336, 224, 112}));
    // Entering set the bar's title and the strip's text.
    EXPECT_EQ(r.controller->getBottomBorder()->getTitleLabel()->getString(), Road::disStr(254));
    EXPECT_EQ(r.data->getNoticeData()->getClientMessage(), Road::disStr(817));
}

TEST(ZyGameHelp, TheWebHostIsASettingThatMustNameAHost) {
    // A bare rig is enough here, since the address is worked out by a static call without a help
    // screen.
    engine::test::Rig rig;
    engine::UserDefaults* defaults = engine::UserDefaults::getInstance();
    struct Case {
        const char* host;
        const char* address;
    };
    // The first two rows are accepted, with and without a port. A path or query, a user part, a
    // colon without a port and a port without a host each give the default host as a whole; no
    // part of the bad setting is kept.
    const Case cases[] = {
        {"pages.example.org", "http://pages.example.org/board.html"},
        {"10.0.0.2:8081", "http://10.0.0.2:8081/board.html"},
        {"evil.example/x?", "http://127.0.0.1:8080/board.html"},
        {"user@host", "http://127.0.0.1:8080/board.html"},
        {"host:", "http://127.0.0.1:8080/board.html"},
        {":80", "http://127.0.0.1:8080/board.html"},
        {"", "http://127.0.0.1:8080/board.html"},
    };
    for (const Case& c : cases) {
        // The setting is written again for each row and takes effect on the very next call, so the
        // address must not be remembered between calls.
        defaults->setStringForKey(ZyWebView::kWebHostKey, c.host);
        EXPECT_EQ(ZyWebView::pageAddress("board.html"), c.address) << c.host;
    }
}

TEST(ZyGameHelp, ATopicOpensItsPageAndBackAtTheRootGoesHome) {
    HelpRoad r;
    auto* first = dynamic_cast<ZyStoreButton*>(r.help->getChildren()->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    r.rig.tapCenterOf(first->getButton()->getCurrentImage());
    auto* page = dynamic_cast<ZyGameHelpDetail*>(r.controller->getTopLayer());
    ASSERT_NE(page, nullptr);
    // Compares pointers: the page refers to the list's own item, not to a copy.
    EXPECT_EQ(page->getItem(), r.help->getItems()->objectAtIndex(0));
    r.rig.stepFrames(1);
    EXPECT_EQ(page->getTitleLabel()->getString(), Road::disStr(248));
    EXPECT_TRUE(page->isWebViewShown());
    // Lets the opening slide finish before the way back starts a new one.
    r.rig.stepFrames(30);
    // The web view is checked before another frame runs. Once the slide is over the page may be
    // released, so it is not touched after that.
    r.controller->popLayer(true);
    EXPECT_FALSE(page->isWebViewShown());  // taken away as the slide starts
    r.rig.stepFrames(30);
    // The list is the root again: back there opens the home screen.
    r.controller->popLayerButtonCallback(nullptr);
    r.rig.stepFrames(2);
    EXPECT_NE(dynamic_cast<ZyHomeMap*>(Road::running()), nullptr);
}

TEST(ZyLunchInfoBoard, ConfirmClosesOnlyOnceThePageHasOpened) {
    Road r;
    engine::RefPtr<Closer> closer(Closer::create());
    ZyLunchInfoBoard* board = ZyLunchInfoBoard::create();
    board->setCloseCallback(closer, engine::selector<engine::ObjectSelector>(&Closer::closed));
    // No frame has run since the board was added, so the presses below arrive before it has opened
    // its page.
    r.screen0->addChild(board, 11);
    // The first frame's press: the page is not up yet.
    board->confirmButtonCallback(nullptr);
    EXPECT_EQ(board->getParent(), r.screen0);
    EXPECT_EQ(board->getShownCount(), 0);
    board->confirmButtonCallback(nullptr);  // nor does a second press count
    r.rig.stepFrames(1);
    EXPECT_EQ(board->getShownCount(), 1);
    EXPECT_EQ(board->getParent(), r.screen0);
    r.rig.stepFrames(3);
    EXPECT_EQ(board->getShownCount(), 1);  // opened once
    // The confirm button, more urgent than the board, closes it: the board is gone with the
    // screen's last reference before the close callback runs.
    EXPECT_EQ(board->getConfirmButton()->getTouchPriority(), -120 - 130);
    r.rig.tapCenterOf(board->getConfirmButton()->getCurrentImage());
    // The board was the only child, so an empty list means it has been removed.
    EXPECT_EQ(r.screen0->getChildren()->count(), 0u);
    EXPECT_EQ(closer->calls, 1);
    EXPECT_EQ(closer->got, nullptr);
}

TEST(ZyLunchInfoBoard, TheBoardSwallowsEveryTouchBelowIt) {
    Road r;
    auto* beneath = testscreen::Beneath::create();
    r.screen0->addChild(beneath);
    r.rig.stepFrames(1);
    ZyLunchInfoBoard* board = ZyLunchInfoBoard::create();
    r.screen0->addChild(board, 11);
    r.rig.stepFrames(2);
    // One touch is near a corner and the other near the opposite one, so the board must take
    // touches well outside its own controls.
    r.rig.tap(engine::Point(50, 50));
    r.rig.tap(engine::Point(600, 900));
    EXPECT_EQ(beneath->touches, 0);
    // The dispatcher's own entry is read too, because an untouched layer below would not show with
    // what priority the board is registered.
    const engine::TouchDispatcher::TargetedEntry entry = engine::test::Rig::touchEntryOf(board);
    EXPECT_EQ(entry.priority, ZyLunchInfoBoard::kTouchPriority);
    EXPECT_TRUE(entry.swallows);
}
