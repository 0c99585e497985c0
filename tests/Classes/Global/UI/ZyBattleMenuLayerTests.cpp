// The modal dialog: its text block, layout, priority and z rules, the button callbacks and their
// timing, the input box, and that a dialog never shown is freed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../ScreenFixture.h"
#include "../../UiFixture.h"
#include "Global/Data/CGameData.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/test/Fixtures.h"
#include "engine/ui/EditBox.h"

using testscreen::HookScreen;

namespace {
// Builds modal dialogs over a hooked screen in a headless rig and checks where they stand, what
// they go above and when they call back. DialogRig pushes the screen and supplies pictures and
// captions; a show call then hangs the dialog on that screen, shown() finds it among the screen's
// children, and buttonsOf collects its buttons so that taps can be aimed at them. Results come
// back through Recorder, whose list tells both whether a callback ran and which object it was
// given. Button callbacks wait for the next frame, so a test steps a frame between the press and
// the look at the list.
SceneManager* scenes() { return SceneManager::sharedInstance(); }

// Plays the object a dialog reports to. It keeps the pointers it is given without owning them, so
// the tests compare addresses and do not look inside an object that may be gone once its dialog
// has closed.
struct Recorder : engine::Object {
    static Recorder* create() { return engine::finishCreate(new Recorder(), true); }
    std::vector<engine::Object*> got;
    void onDone(engine::Object* p) { got.push_back(p); }
};
const engine::ObjectSelector kDone = engine::selector<engine::ObjectSelector>(&Recorder::onDone);

struct DialogRig {
    // Declared first because members are destroyed in reverse order: the recorder is let go while
    // the rig still stands.
    engine::test::Rig rig;
    HookScreen* screen;
    engine::RefPtr<Recorder> target{Recorder::create()};
    DialogRig() {
        testscreen::useDesignSize();
        // Both button pictures are 179 x 46, and the 179 returns in the expected button positions
        // below. Another size here would shift those numbers.
        testui::loadSheet(rig, "dialog",
                          {"zysortbutton_normal-179x46.png", "zysortbutton_selected-179x46.png"},
                          179, 46);
        rig.addFile("choseborder1.png", engine::test::pngHeader(60, 60));
        // The captions come from this string table, so it has to be parsed before a dialog is
        // built. The alert test reads the "OK" of entry 322 back from its button.
        CGameData::sharedInstance()->ParseDisStrData(
            R"(<DisStr><Str ID="322" Desp="OK"/><Str ID="324" Desp="Cancel"/></DisStr>)");
        screen = HookScreen::create();
        scenes()->pushLayer(screen);
        rig.stepFrames(1);
    }
    // Looks only at the screen's direct children and gives the first dialog in child order. Null
    // means that none is attached, which is how the tests tell that a dialog has closed.
    ZyBattleMenuLayer* shown() const {
        for (engine::Object* o : *screen->getChildren())
            if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) return d;
        return nullptr;
    }
};

// The buttons of a dialog, in tree order.
void buttonsOf(engine::Node* node, std::vector<ZyButton*>& out) {
    // The node itself comes before its children, so the indices follow the tree from the top down.
    // The list is added to and not cleared, so a caller that uses it twice must empty it in
    // between.
    if (auto* b = dynamic_cast<ZyButton*>(node)) out.push_back(b);
    for (engine::Object* o : *node->getChildren()) buttonsOf(static_cast<engine::Node*>(o), out);
}
}  // namespace

TEST(ZyBattleMenuLayer, TextBlockWrapsAtTheDialogWidth) {
    engine::test::Rig rig;
    struct Case {
        float f, w;
        int width;
    };
    // Each width is a whole number of character sizes: 17 x 30 = 510, 16 x 32 = 512 and 21 x 25 =
    // 525. Size 0 has no such multiple and must give 0.
    const Case cases[] = {{30, 640, 510}, {32, 640, 512}, {25, 640, 525}, {0, 640, 0}};
    for (const Case& c : cases) EXPECT_EQ(ZyBattleMenuLayer::wrapWidth(c.f, c.w), c.width) << c.f;

    const std::string text(60, 'a');  // 60 bytes of 15 points each at 30: two lines in 510
    for (int alignment : {0, 1, 2}) {
        engine::Node* block = ZyBattleMenuLayer::textBlock(text, 30, true, alignment, 640);
        // Text that wraps comes back as a plain node holding one label for each line, so a caller
        // can't treat the result as a label without a check.
        ASSERT_EQ(dynamic_cast<ZyLabel*>(block), nullptr);
        const unsigned n = block->getChildrenCount();
        ASSERT_GE(n, 2u);
        // Each line adds 1.17 x 30 = 35.1 to the height, so two lines make 70.2.
        EXPECT_NEAR(block->getContentSize().height, 1.17f * 30 * n, 1e-3);
        auto* first = static_cast<ZyLabel*>(block->getChildren()->objectAtIndex(0));
        auto* second = static_cast<ZyLabel*>(block->getChildren()->objectAtIndex(1));
        // The lines stand 34.5 apart, which is 1.15 x 30 and a little less than the 35.1 that each
        // adds to the height. The two factors are separate and can't be derived from one another.
        EXPECT_NEAR(first->getPosition().y - second->getPosition().y, 34.5f, 1e-3);
        // Half of the 510 wrap width on either side of the block's middle. Alignment 0 puts a
        // line's left edge at -255, 1 its middle at 0 and 2 its right edge at 255, which is why
        // the anchor checked below moves in steps of 0.5.
        const float expectedX[] = {-255, 0, 255};
        EXPECT_FLOAT_EQ(first->getPosition().x, expectedX[alignment]);
        EXPECT_FLOAT_EQ(first->getAnchorPoint().x, alignment * 0.5f);
    }
    // A text that fits on one line is returned as the label itself, and so is the long one below
    // when the wrap flag is false.
    EXPECT_NE(dynamic_cast<ZyLabel*>(ZyBattleMenuLayer::textBlock("short", 30, true, 1, 640)),
              nullptr);
    EXPECT_NE(dynamic_cast<ZyLabel*>(ZyBattleMenuLayer::textBlock(text, 30, false, 1, 640)),
              nullptr);
}

TEST(ZyBattleMenuLayer, LaysItsChildrenOutTopDownOnABoard) {
    DialogRig r;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, false);
    engine::Node* a = engine::Node::create();
    a->setContentSize(engine::Size(100, 40));
    engine::Node* b = engine::Node::create();
    b->setContentSize(engine::Size(200, 60));
    // One child is anchored at its middle and the other keeps the default corner, so the layout
    // has to take the anchor into account to place both.
    b->setAnchorPoint(engine::Point(0.5f, 0.5f));
    engine::Node* behind = engine::Node::create();
    // Tall on purpose: if it were counted, the block would grow from 120 to 640 with its gap, and
    // both other children would miss their expected places.
    behind->setContentSize(engine::Size(10, 500));
    behind->setPosition(engine::Point(7, 7));
    dialog->addChild(a);
    dialog->addChild(b);
    dialog->addChild(behind, -5);  // neither counted nor moved
    // T = 40 + 20 + 60 = 120, centred on 480: the block spans 540 down to 420.
    EXPECT_TRUE(a->getPosition().equals(engine::Point(270, 500)));
    // Below a and the gap of 20, b has the row from 480 down to 420. Its anchor is its middle,
    // hence (320, 450), while a is placed by its lower left corner at 320 - 100 / 2 = 270 and 540
    // - 40 = 500.
    EXPECT_TRUE(b->getPosition().equals(engine::Point(320, 450)));
    EXPECT_TRUE(behind->getPosition().equals(engine::Point(7, 7)));
    auto* board = dynamic_cast<engine::Scale9Sprite*>(
        dialog->getInnerLayer()->getChildByTag(ZyBattleMenuLayer::kBoardTag));
    ASSERT_NE(board, nullptr);
    // The board is the 640 window less 30 on either side, and the block of 120 plus 40 above and
    // below. Its lower left corner is therefore at (30, 420 - 40).
    EXPECT_FLOAT_EQ(board->getPreferredSize().width, 580);
    EXPECT_FLOAT_EQ(board->getPreferredSize().height, 200);
    EXPECT_TRUE(board->getPosition().equals(engine::Point(30, 380)));
    // The three added children and the board, which also shows that the dialog passes its children
    // on to the inner layer.
    EXPECT_EQ(dialog->getInnerLayer()->getChildrenCount(), 4u);  // one board, not one per layout
}

TEST(ZyBattleMenuLayer, AlertGoesAboveEverythingOnTheScreen) {
    struct Case {
        int buttonOffset;  // a button on the screen, registered at -10 - offset
        int topZ;
        int priority, z;
    };
    // A lower priority is asked first. A button at -120 pushes the alert to -122, two below it;
    // one at -15 would give only -17, so -50 holds instead. The z is one above the topmost child
    // but at least 20: 40 gives 41, 19 gives 20 and 3 is raised to 20.
    const Case cases[] = {{110, 40, -122, 41}, {5, 19, -50, 20}, {5, 3, -50, 20}};
    for (const Case& c : cases) {
        DialogRig r;
        r.screen->addChild(ZyButton::create(c.buttonOffset), c.topZ);
        ZyBattleMenuLayer::showAlert("Hello", 30, nullptr, nullptr, nullptr, false, 0, 1, true);
        ZyBattleMenuLayer* dialog = r.shown();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getTouchPriority(), c.priority) << c.buttonOffset;
        EXPECT_EQ(dialog->getZOrder(), c.z) << c.topZ;
    }
}

TEST(ZyBattleMenuLayer, AlertButtonRunsTheCallbackNextFrameThenCloses) {
    struct Case {
        bool target, selector;
        bool called;
    };
    // A target without a selector counts as no callback: the dialog still closes, but nothing is
    // called.
    const Case cases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        DialogRig r;
        engine::RefPtr<Recorder> parameter(Recorder::create());
        // The alert gets the parameter as well in the cases without a callback, so a call made by
        // mistake would still show up in the recorder's list.
        ZyBattleMenuLayer::showAlert("Hi", 30, c.target ? r.target.get() : nullptr,
                                     c.selector ? kDone : nullptr, parameter, false, 0, 1, true);
        ZyBattleMenuLayer* dialog = r.shown();
        ASSERT_NE(dialog, nullptr);
        // The pop-in has to be over first, because the tap aims at the place where the button
        // stands at that moment.
        r.rig.stepFrames(15);  // popped in
        std::vector<ZyButton*> buttons;
        buttonsOf(dialog, buttons);
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(r.rig.textOf(buttons[0]), "OK");
        r.rig.tapCenterOf(buttons[0]);
        r.rig.stepFrames(1);
        EXPECT_EQ(r.shown(), nullptr) << c.target << c.selector;
        ASSERT_EQ(r.target->got.size(), c.called ? 1u : 0u);
        if (c.called) {
            EXPECT_EQ(r.target->got[0], parameter.get());
        }
    }
}

TEST(ZyBattleMenuLayer, ConfirmRunsEachSideAndFallsBackToClosing) {
    DialogRig r;
    // Only the confirm side gets an action, and the two flags checked below must tell the sides
    // apart.
    ZyBattleMenuLayer::showConfirm("Sure?", 30, r.target, kDone, nullptr, nullptr, nullptr, nullptr,
                                   false, 0, 1);
    ZyBattleMenuLayer* dialog = r.shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->hasConfirmAction());
    EXPECT_FALSE(dialog->hasCancelAction());
    // Called directly, without a touch, so the only frame that passes before the callback is the
    // one stepped below.
    dialog->confirmExit(nullptr);
    EXPECT_TRUE(r.target->got.empty());  // not yet: on the next frame
    r.rig.stepFrames(1);
    ASSERT_EQ(r.target->got.size(), 1u);
    // The dialog has closed by now, so its pointer serves only as an address to compare with.
    EXPECT_EQ(r.target->got[0], dialog);  // no parameter: the dialog
    EXPECT_EQ(r.shown(), nullptr);

    ZyBattleMenuLayer::showConfirm("Sure?", 30, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, false, 0, 1);
    ZyBattleMenuLayer* both = r.shown();
    ASSERT_NE(both, nullptr);
    r.rig.stepFrames(15);
    std::vector<ZyButton*> buttons;
    buttonsOf(both, buttons);
    ASSERT_EQ(buttons.size(), 2u);
    // Neither side has an action here, so the tap may do no more than close the dialog. The
    // recorder still holds the single entry from the first half.
    r.rig.tapCenterOf(buttons[1]);
    EXPECT_EQ(r.shown(), nullptr);  // only closed
    EXPECT_EQ(r.target->got.size(), 1u);
}

TEST(ZyBattleMenuLayer, InputBoxHandsItsEditBoxToTheCallback) {
    DialogRig r;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::showInputBox("Name", 28, 8, r.target, kDone);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), 20);
    engine::EditBox* box = nullptr;
    // The edit box is a direct child of the inner layer, so there is no need to search deeper.
    for (engine::Object* o : *dialog->getInnerLayer()->getChildren())
        if (auto* b = dynamic_cast<engine::EditBox*>(o)) box = b;
    ASSERT_NE(box, nullptr);
    // One lower than the -50 that an alert starts from in the test above, so that the text box is
    // asked for a touch before a dialog at that level.
    EXPECT_EQ(box->getDefaultTouchPriority(), -51);
    EXPECT_EQ(box->getMaxLength(), 8);
    dialog->confirmExit(nullptr);
    r.rig.stepFrames(1);
    ASSERT_EQ(r.target->got.size(), 1u);
    // Unlike a confirm dialog without a parameter, which hands over itself, the input box hands
    // over its edit box, from which the callback can read the text.
    EXPECT_EQ(r.target->got[0], box);
    EXPECT_EQ(r.shown(), nullptr);
}

TEST(ZyBattleMenuLayer, ClosingLeavesTheSwallowingStackAsItWas) {
    DialogRig r;
    // Compared with the depth before the dialog and not with a fixed number, since the rig's own
    // screen may already be on the stack.
    const unsigned depth = ZyLayout::sharedInstance()->layerCount();
    ZyBattleMenuLayer::showAlert("Hi", 30, nullptr, nullptr, nullptr, false, 0, 1, true);
    EXPECT_EQ(ZyLayout::sharedInstance()->layerCount(), depth);
    r.shown()->removeMenuLayer(nullptr);
    EXPECT_EQ(ZyLayout::sharedInstance()->layerCount(), depth);
    HookScreen* popup = HookScreen::create();
    r.screen->addChild(popup);
    // Ten below the -10 of the screen underneath, as if no dialog had been there. This checks the
    // effect on the next layer, where the counts above check only the depth.
    EXPECT_EQ(popup->getTouchPriority(), -20);
}

TEST(ZyBattleMenuLayer, ADialogNeverShownIsFreed) {
    if (!engine::test::Rig::countsLiveObjects()) GTEST_SKIP() << "no live-object count";
    // A bare rig and not a DialogRig, because the alert below needs there to be no current screen.
    engine::test::Rig rig;
    testscreen::useDesignSize();
    {
        // A first round before the count is taken: whatever is created once and then kept would
        // otherwise look like a leak of the second round.
        ZyBattleMenuLayer* warm = ZyBattleMenuLayer::create(true, 0, true, true);
        warm->setConfirmAction(
            warm, engine::selector<engine::ObjectSelector>(&ZyBattleMenuLayer::removeMenuLayer),
            warm);
        ZyBattleMenuLayer::showAlert("warm", 30, warm, nullptr, nullptr, false, 0, 1, true);
    }
    rig.stepFrames(1);
    // Read only after a frame has passed, when the first round's dialogs are gone. Any earlier
    // they would be in the count and hide a leak of the same size.
    const long before = rig.liveObjects();
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    // The dialog is its own target and its own parameter. If it retained either of them it would
    // keep itself alive, and the count at the end would stay too high.
    dialog->setConfirmAction(
        dialog, engine::selector<engine::ObjectSelector>(&ZyBattleMenuLayer::removeMenuLayer),
        dialog);
    dialog->setCancelAction(
        dialog, engine::selector<engine::ObjectSelector>(&ZyBattleMenuLayer::removeMenuLayer),
        nullptr);
    // No current screen: the alert is built and dropped.
    ZyBattleMenuLayer::showAlert("lost", 30, dialog, nullptr, nullptr, false, 0, 1, true);
    rig.stepFrames(1);
    EXPECT_EQ(rig.liveObjects(), before);
}

// A button pair sits around the window's middle, the first left of it and the second right, so a
// tap on either lands inside the window and calls its own side.
TEST(ZyBattleMenuLayer, AButtonPairSitsAroundTheMiddleOfTheWindow) {
    DialogRig r;
    engine::RefPtr<Recorder> second(Recorder::create());
    engine::RefPtr<Recorder> parameter(Recorder::create());
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, false);
    // Each side has its own recorder, so a swapped pair would be noticed, and only the first side
    // has a parameter.
    dialog->addBMFntConfirmCancelButtons(r.target, kDone, second, kDone, parameter, nullptr);
    r.screen->addChild(dialog, 20);
    r.rig.stepFrames(1);
    std::vector<ZyButton*> buttons;
    buttonsOf(dialog, buttons);
    ASSERT_EQ(buttons.size(), 2u);
    const engine::Point first = engine::test::Rig::centerOf(buttons[0]);
    const engine::Point other = engine::test::Rig::centerOf(buttons[1]);
    // 179 / 2 + 40 = 129.5, so the middles lie at 190.5 and 449.5. The pictures then span 101 to
    // 280 and 360 to 539, with 80 free between them.
    EXPECT_FLOAT_EQ(first.x, 320 - (179 / 2.0f + 40));
    EXPECT_FLOAT_EQ(other.x, 320 + (179 / 2.0f + 40));
    EXPECT_FLOAT_EQ(first.y, other.y);

    r.rig.tap(first);
    r.rig.stepFrames(1);
    ASSERT_EQ(r.target->got.size(), 1u);
    EXPECT_EQ(r.target->got[0], parameter.get());
    EXPECT_TRUE(second->got.empty());
}

namespace {
// The box of a node in window coordinates, with its parents' offsets and scales applied. The
// content rectangle starts at the node's own origin, so the anchor needs no correction here; the
// transform already contains it.
engine::Rect worldBox(const engine::Node* node) {
    return node->nodeToWorldTransform().apply(
        engine::Rect(engine::Point(), node->getContentSize()));
}
// Where a button's picture is drawn.
engine::Rect frameOf(const ZyButton* button) { return worldBox(button->getCurrentImage()); }
}  // namespace

// Every form of the dialog puts its buttons inside the window, each where its form says: centred
// in the row the layout gave it, or at the corners the form names.
TEST(ZyBattleMenuLayer, EveryFormPutsItsButtonsWhereTheyBelong) {
    const float w = 179;
    // The x is a window coordinate while the height is relative to the button's parent, so a
    // change in the text's height does not upset these numbers.
    struct Want {
        float x;        // centre
        float rowDy;    // centre above its row's middle, or
        bool fromBase;  // with rowDy the bottom above the row's bottom
    };
    struct Case {
        const char* form;
        std::function<ZyBattleMenuLayer*(DialogRig&)> show;
        std::vector<Want> buttons;
    };
    // For the forms that only build a dialog. The static show calls attach theirs themselves and
    // are looked up with shown().
    auto onScreen = [](DialogRig& r, ZyBattleMenuLayer* dialog) {
        r.screen->addChild(dialog, 20);
        return dialog;
    };
    const Case cases[] = {
        {"alert",
         [](DialogRig& r) {
             ZyBattleMenuLayer::showAlert("Hello", 30);
             return r.shown();
         },
         {{320, 0, false}}},
        {"confirm",
         [](DialogRig& r) {
             // This form spreads its buttons: the first starts at 21 and ends at 200, the second
             // starts 240 further on at 440 and ends at 619, which leaves 21 on the right as well.
             // Both stand 20 above the bottom of their row.
             ZyBattleMenuLayer::showConfirm("Sure?", 30, r.target, kDone, nullptr, nullptr, nullptr,
                                            nullptr, false, 0, 1);
             return r.shown();
         },
         {{21 + w / 2, 20, true}, {21 + w + 240 + w / 2, 20, true}}},
        {"network error",
         [&](DialogRig& r) {
             ZyBattleMenuLayer* d = ZyBattleMenuLayer::createNetWorkErrorMenu();
             d->addBMFntConfirmCancelButtons(r.target, kDone, r.target, kDone, nullptr, nullptr);
             return onScreen(r, d);
         },
         {{320 - (w / 2 + 40), 0, false}, {320 + (w / 2 + 40), 0, false}}},
        {"captions and close",
         [&](DialogRig& r) {
             ZyBattleMenuLayer* d = ZyBattleMenuLayer::create(true, 0, true, true);
             // The pair stands as in the network error form. The close button comes third, with
             // its middle at 320 + 89.5 + 145 = 554.5 and 92 above the middle of its row.
             d->addLableBMFntConfirmCancelButtons("Go", "Stay", r.target, kDone, r.target, kDone,
                                                  r.target, kDone, false);
             return onScreen(r, d);
         },
         {{320 - (w / 2 + 40), 0, false},
          {320 + (w / 2 + 40), 0, false},
          {320 + w / 2 + 145, 92, false}}},
        {"confirm button",
         [&](DialogRig& r) {
             ZyBattleMenuLayer* d = ZyBattleMenuLayer::create(true, 0, true, true);
             d->addConfirButton(r.target, kDone, nullptr);
             return onScreen(r, d);
         },
         {{320, 0, false}}},
    };
    for (const Case& c : cases) {
        DialogRig r;
        // Loaded before the dialog is built, because the form with a close button takes its
        // picture from this sheet.
        testui::loadSheet(r.rig, "close",
                          {"switch_user_frame_close0.png", "switch_user_frame_close1.png"}, 60, 60);
        ZyBattleMenuLayer* dialog = c.show(r);
        ASSERT_NE(dialog, nullptr) << c.form;
        // While the dialog is still popping in, its scale would be part of the measured boxes.
        r.rig.stepFrames(15);  // popped in
        std::vector<ZyButton*> buttons;
        buttonsOf(dialog, buttons);
        // The wants are matched by index, so they must be listed in the order in which buttonsOf
        // walks the tree.
        ASSERT_EQ(buttons.size(), c.buttons.size()) << c.form;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Want& want = c.buttons[i];
            const engine::Rect frame = frameOf(buttons[i]);
            const engine::Rect row = worldBox(buttons[i]->getParent());
            EXPECT_FLOAT_EQ(frame.getMidX(), want.x) << c.form << " " << i;
            if (want.fromBase)
                EXPECT_FLOAT_EQ(frame.getMinY(), row.getMinY() + want.rowDy) << c.form << " " << i;
            else
                EXPECT_FLOAT_EQ(frame.getMidY(), row.getMidY() + want.rowDy) << c.form << " " << i;
            EXPECT_TRUE(frame.getMinX() >= 0 && frame.getMaxX() <= 640 && frame.getMinY() >= 0 &&
                        frame.getMaxY() <= 960)
                << c.form << " " << i << " leaves the window";
        }
    }
}

// The input box places its own: the pair 80 points below the window's middle.
TEST(ZyBattleMenuLayer, InputBoxButtonsStandBelowTheTextBox) {
    DialogRig r;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::showInputBox("Name", 28, 8, r.target, kDone);
    r.rig.stepFrames(15);
    std::vector<ZyButton*> buttons;
    buttonsOf(dialog, buttons);
    ASSERT_EQ(buttons.size(), 2u);
    // The middles are 219 apart, a button and 40, so they lie at 210.5 and 429.5. The gap between
    // the pictures is 40 here and not the 80 of the other pairs.
    const float xs[] = {320 - (179 + 40) / 2.0f, 320 + (179 + 40) / 2.0f};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(frameOf(buttons[i]).getMidX(), xs[i]);
        EXPECT_FLOAT_EQ(frameOf(buttons[i]).getMidY(), 400);
    }
}

// A close button held for a board 300 high under a 296-point spacer sits at the top-right corner
// of that board, centred in the window.
TEST(ZyBattleMenuLayer, TheCloseButtonSitsAtItsBoardsTopRightCorner) {
    DialogRig r;
    testui::loadSheet(r.rig, "close",
                      {"switch_user_frame_close0.png", "switch_user_frame_close1.png"}, 60, 60);
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, false);
    engine::Layer* spacer = engine::Layer::create();
    spacer->setContentSize(engine::Size(640, 296));
    dialog->addChild(spacer);
    // The last argument is the height of the board whose corner the button takes. It is positioned
    // from that number, so it has to match the board that is drawn.
    dialog->addOnlyErrorButtn(r.target, kDone, 300);
    r.screen->addChild(dialog, 20);
    std::vector<ZyButton*> buttons;
    buttonsOf(dialog, buttons);
    ASSERT_EQ(buttons.size(), 1u);
    // The board spans 70..570 by 330..630; the button's middle lies 40 in from its right edge.
    const engine::Rect frame = frameOf(buttons[0]);
    EXPECT_FLOAT_EQ(frame.getMidX(), 530);
    // 38 below the board's top at 630, so the 60 x 60 picture spans 500 to 560 across and 562 to
    // 622 up, within the board on both sides.
    EXPECT_NEAR(frame.getMidY(), 592, 1e-3);
    EXPECT_TRUE(engine::Rect(570 - 60, 630 - 60, 60, 60).containsPoint(frame.center()));

    // No height: no button.
    ZyBattleMenuLayer* bare = ZyBattleMenuLayer::create(false, 0, true, false);
    bare->addOnlyErrorButtn(r.target, kDone, 0);
    // buttonsOf only adds to the list, so the button of the first dialog has to go before the
    // check for none.
    buttons.clear();
    buttonsOf(bare, buttons);
    EXPECT_TRUE(buttons.empty());
}
