// Buttons through the real touch dispatcher: priorities, swallowing, clicks, holds, the tutorial
// gate, refusals and the look of each state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../UiFixture.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

namespace {

// Sends touches through a rigged scene to buttons on a layer and checks which callbacks run, in
// what order and with which object. ButtonRig sets up the layer, the pictures and a Recorder as
// target; button() adds a button at the centre of the window, and the rig then presses, moves and
// lifts a finger there. Recorder writes down the name of each callback and the last object passed,
// while clickSounds() counts the sounds played since the rig was made. The tutorial step sits in a
// shared manager and starts as finished, so a test that needs the tutorial sets the step after its
// rig is built.
struct Recorder : engine::Object {
    static Recorder* create() { return engine::finishCreate(new Recorder(), true); }
    std::vector<std::string> calls;
    // Not retained, only compared by address. It holds the object of the latest call and is not
    // reset when a test clears the list.
    engine::Object* last = nullptr;
    void onClick(engine::Object* p) { record("click", p); }
    void onOther(engine::Object* p) { record("other", p); }
    void onHold(engine::Object* p) { record("hold", p); }
    void onDown(engine::Object* p) { record("down", p); }
    void onRelease(engine::Object* p) { record("release", p); }
    void record(const char* what, engine::Object* p) {
        calls.push_back(what);
        last = p;
    }
};

// Lets only onClick through while the tutorial runs, as the home screen does with its three.
struct FakeHome : Recorder, ZyTutorialClickFilter {
    static FakeHome* create() { return engine::finishCreate(new FakeHome(), true); }
    // Selectors are compared as member pointers. The ones used here are taken from Recorder, so
    // that the same constants fit both a plain recorder and this home screen.
    bool isTutorialClickAllowed(engine::ObjectSelector s) const override {
        return s == engine::selector<engine::ObjectSelector>(&Recorder::onClick);
    }
};

const engine::ObjectSelector kClick = engine::selector<engine::ObjectSelector>(&Recorder::onClick);
const engine::ObjectSelector kOther = engine::selector<engine::ObjectSelector>(&Recorder::onOther);

struct ButtonRig {
    engine::test::Rig rig;
    engine::Scene* scene;
    engine::Layer* layer;
    Recorder* target;

    ButtonRig() {
        // The two pictures have the same size and differ only by file name, which is what the test
        // of the looks goes by when it asks for the same or another picture.
        rig.addFile("btn.png", engine::test::pngHeader(100, 40));
        rig.addFile("btn_on.png", engine::test::pngHeader(100, 40));
        scene = rig.runScene();
        layer = engine::Layer::create();
        layer->setTouchMode(engine::TouchMode::OneByOne);
        layer->setTouchEnabled(true);
        // The buttons' expected priorities are counted from this -10: the default offset of 5
        // gives -15, and an offset of 3 gives -13.
        layer->setTouchPriority(-10);
        scene->addChild(layer);
        target = Recorder::create();
        // Keeps the recorder alive across the stepped frames. The destructor's release matches it
        // and runs before the rig itself is torn down.
        target->retain();
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    }
    ~ButtonRig() { target->release(); }

    // A 100 x 40 button centred on (320, 480) in the layer.
    ZyButton* button(engine::Object* t = nullptr, engine::ObjectSelector s = kClick) {
        // Without a target of its own the button reports to the rig's recorder. Centred on (320,
        // 480), it covers 270 to 370 across and 460 to 500 up, which decides which of the touches
        // below fall outside it.
        ZyButton* b =
            ZyButton::create(engine::Sprite::create("btn.png"), nullptr, t ? t : target, s);
        b->setPosition(engine::Point(320, 480));
        layer->addChild(b);
        return b;
    }
    // Counts from the whole audio log, so a test with several touches sees their sum.
    unsigned clickSounds() const {
        unsigned n = 0;
        for (const auto& e : rig.audio()->eventsOf(engine::AudioEventKind::PlayEffect))
            n += e.file == "BtnClick.wav";
        return n;
    }
};

const engine::Point kCentre(320, 480);

}  // namespace

TEST(ZyButton, RegistersBelowItsLayerByItsOffset) {
    ButtonRig r;
    ZyButton* plain = r.button();
    ZyButton* three =
        ZyButton::create(engine::Sprite::create("btn.png"), nullptr, r.target, kClick, 3);
    r.layer->addChild(three);
    ZyButton* loose = ZyButton::create();
    r.scene->addChild(loose);
    // The offset is taken from the parent's priority: -10 - 5 and -10 - 3 on the layer, and 0 - 5
    // directly on the scene. A lower number is asked first, so a button comes before the layer it
    // stands on.
    EXPECT_EQ(plain->getTouchPriority(), -15);
    EXPECT_EQ(three->getTouchPriority(), -13);
    EXPECT_EQ(loose->getTouchPriority(), -5);
    engine::TouchDispatcher* d = engine::Director::getInstance()->getTouchDispatcher();
    EXPECT_TRUE(d->isRegistered(plain));
    // Leaving the tree is enough to end the registration; no separate call is needed.
    plain->removeFromParent();
    EXPECT_FALSE(d->isRegistered(plain));
}

TEST(ZyButton, ClicksOnALiftInsideNearWhereTheFingerWentDown) {
    struct Case {
        const char* name;
        std::vector<engine::Point> moves;
        engine::Point lift;
        bool clicks;
    };
    // The place of the lift decides, not the path. About 18 points away, at (15, 10), still
    // clicks, and so does a finger that went 25 away and came back to 10. Exactly 20 no longer
    // does, although (340, 480) is still inside the button.
    const Case cases[] = {
        {"still", {}, kCentre, true},
        {"small move", {{335, 490}}, {335, 490}, true},
        {"away and back", {{345, 480}}, {330, 480}, true},
        {"lifted 20 away", {}, {340, 480}, false},
        {"lifted outside", {}, {500, 480}, false},
    };
    for (const Case& c : cases) {
        ButtonRig r;
        ZyButton* b = r.button();
        r.rig.touchDown(0, kCentre);
        // The pressed look comes with the touch itself, before any frame has been stepped.
        EXPECT_EQ(b->getButtonState(), kZyButtonStatePressed) << c.name;
        for (const engine::Point& p : c.moves) {
            r.rig.stepFrames(1);
            r.rig.touchMove(0, p);
        }
        r.rig.touchUp(0, c.lift);
        r.rig.stepFrames(1);
        EXPECT_EQ(r.target->calls.size(), c.clicks ? 1u : 0u) << c.name;
        EXPECT_EQ(r.clickSounds(), c.clicks ? 1u : 0u) << c.name;
        // The button goes back to normal after a refused lift as well, and does not stay pressed.
        EXPECT_EQ(b->getButtonState(), kZyButtonStateNormal) << c.name;
        if (c.clicks) {
            EXPECT_EQ(r.target->last, b) << c.name;  // no parameter: the button
        }
    }
}

TEST(ZyButton, ParameterGoesToTheCallbackAndANewCallbackClearsIt) {
    ButtonRig r;
    ZyButton* b = r.button();
    engine::RefPtr<Recorder> parameter(Recorder::create());
    b->setCallbackParamater(parameter.get());
    r.rig.tap(kCentre);
    EXPECT_EQ(r.target->last, parameter.get());
    // Setting a callback drops the parameter set earlier, so the second tap passes the button
    // again. Whoever needs both must set the callback first and the parameter after it.
    b->setTouchEventCallBack(r.target, kOther);
    r.rig.tap(kCentre);
    EXPECT_EQ(r.target->calls, (std::vector<std::string>{"click", "other"}));
    EXPECT_EQ(r.target->last, b);
}

TEST(ZyButton, SwallowingButtonHidesTheTouchFromTheOneBelow) {
    for (bool swallow : {true, false}) {
        ButtonRig r;
        ZyButton* top = r.button();
        top->setSwallowTouches(swallow);
        // Changing the flag on a button already in the tree is not enough for this test; the
        // button has to leave the layer and come back.
        top->removeFromParent();
        r.layer->addChild(top);  // re-registers with the new flag
        engine::RefPtr<Recorder> other(Recorder::create());
        ZyButton* below = ZyButton::create(engine::Sprite::create("btn.png"), nullptr, other.get(),
                                           kClick, 3);  // -13: asked after -15
        below->setPosition(kCentre);
        r.layer->addChild(below);
        r.rig.tap(kCentre);
        EXPECT_EQ(r.target->calls.size(), 1u);
        // The lower button covers the same spot, so it gets the touch only if the one above it
        // lets it through.
        EXPECT_EQ(other->calls.size(), swallow ? 0u : 1u) << swallow;
    }
}

TEST(ZyButton, HoldRunsOnTheTwelfthFrameAndThenNoClickFollows) {
    ButtonRig r;
    ZyButton* b = r.button();
    b->setHoldCallback(r.target, engine::selector<engine::ObjectSelector>(&Recorder::onHold),
                       nullptr);
    r.rig.touchDown(0, kCentre);
    // One frame short of the hold, so an early call would be caught here and a late one by the
    // next check.
    r.rig.stepFrames(ZyButton::kHoldFrames - 1);
    EXPECT_TRUE(r.target->calls.empty());
    r.rig.stepFrames(1);
    EXPECT_EQ(r.target->calls, std::vector<std::string>{"hold"});
    // The finger stays down for many more frames to show that the hold does not repeat, and its
    // lift in the same spot must not count as a click.
    r.rig.stepFrames(30);
    r.rig.touchUp(0, kCentre);
    r.rig.stepFrames(1);
    EXPECT_EQ(r.target->calls, std::vector<std::string>{"hold"});

    // A finger that moves 20 away cancels the hold; lifting back near the start then clicks.
    r.target->calls.clear();
    r.rig.touchDown(0, kCentre);
    r.rig.stepFrames(3);
    // 25 away after 3 frames. The 20 frames that follow would be enough for a hold if the count
    // went on, but the list must contain only the click from the lift at the start point.
    r.rig.touchMove(0, engine::Point(345, 480));
    r.rig.stepFrames(20);
    r.rig.touchUp(0, kCentre);
    EXPECT_EQ(r.target->calls, std::vector<std::string>{"click"});
}

TEST(ZyButton, NoHoldWhileTheTutorialRuns) {
    ButtonRig r;
    ZyTutorialManager::sharedInstance()->setCurrentStep(500);
    ZyButton* b = r.button();
    b->setHoldCallback(r.target, engine::selector<engine::ObjectSelector>(&Recorder::onHold),
                       nullptr);
    // A long press, but with the hold switched off by the tutorial its lift is an ordinary click.
    // The target here is no click filter, so the tutorial does not stop that click.
    r.rig.hold(kCentre, 1.0);
    EXPECT_EQ(r.target->calls, std::vector<std::string>{"click"});
}

TEST(ZyButton, TutorialGateLetsOnlyTheHomeScreensTutorialSelectorsThrough) {
    struct Case {
        int step;
        bool home;
        engine::ObjectSelector selector;
        bool clicks;
    };
    // Only a target that is a click filter is held back, and only for selectors it does not allow:
    // the plain recorder gets kOther even at step 500. Step 9998 still counts as running and 9999
    // does not, which fixes the end of the range.
    const Case cases[] = {
        {500, true, kOther, false},  {500, true, kClick, true},  {500, false, kOther, true},
        {9998, true, kOther, false}, {9999, true, kOther, true},
    };
    for (const Case& c : cases) {
        ButtonRig r;
        ZyTutorialManager::sharedInstance()->setCurrentStep(c.step);
        engine::RefPtr<FakeHome> home(FakeHome::create());
        // The pointer has the base type, but the object is still a FakeHome, so the button can
        // find the filter behind it.
        Recorder* target = c.home ? home.get() : r.target;
        r.button(target, c.selector);
        r.rig.tap(kCentre);
        EXPECT_EQ(target->calls.size(), c.clicks ? 1u : 0u) << c.step << " " << c.home;
    }
}

TEST(ZyButton, RefusesTouchesWhenDisabledHiddenTransparentOrOutsideItsClip) {
    struct Case {
        const char* name;
        void (*prepare)(ZyButton*);
        bool clicks;
    };
    // The clip is tested against the touched point and not the button's box. The second rectangle
    // starts at 330 and still overlaps the button's right part, yet refuses the touch at 320.
    const Case cases[] = {
        {"plain", [](ZyButton*) {}, true},
        {"disabled", [](ZyButton* b) { b->setButtonState(kZyButtonStateDisabled); }, false},
        {"invisible", [](ZyButton* b) { b->setVisible(false); }, false},
        {"opacity 0", [](ZyButton* b) { b->setOpacity(0); }, false},
        {"inside clip", [](ZyButton* b) { b->setClipRect(engine::Rect(300, 400, 100, 100)); },
         true},
        {"outside clip", [](ZyButton* b) { b->setClipRect(engine::Rect(330, 400, 100, 100)); },
         false},
    };
    for (const Case& c : cases) {
        ButtonRig r;
        ZyButton* b = r.button();
        // Applied after the button is on the layer, so each condition has to work on a button that
        // is already registered.
        c.prepare(b);
        r.rig.tap(kCentre);
        EXPECT_EQ(r.target->calls.size(), c.clicks ? 1u : 0u) << c.name;
    }
}

TEST(ZyButton, EachStateHasItsLook) {
    ButtonRig r;
    engine::Sprite* normal = engine::Sprite::create("btn.png");
    ZyButton* b = ZyButton::create(normal, nullptr, nullptr);
    r.layer->addChild(b);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(b->getCurrentImage(), normal);

    // No pressed image: the normal one tinted 30 darker; back to white when released.
    b->setButtonState(kZyButtonStatePressed);
    // 255 - 30 = 225; the tint starts from white.
    EXPECT_EQ(normal->getColor().r, 225);
    b->setButtonState(kZyButtonStateNormal);
    EXPECT_EQ(normal->getColor().r, 255);

    // A pressed image of the same picture is tinted too; another picture is only shown.
    engine::Sprite* same = engine::Sprite::create("btn.png");
    engine::Sprite* other = engine::Sprite::create("btn_on.png");
    b->setButtonImage(normal, same, nullptr);
    b->setButtonState(kZyButtonStatePressed);
    EXPECT_EQ(b->getCurrentImage(), same);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(same->getColor().r, 225);
    // Images are exchanged in the normal state. Setting a state the button already has does
    // nothing, so the next press has to be a real change for the new image to appear.
    b->setButtonState(kZyButtonStateNormal);
    b->setButtonImage(normal, other, nullptr);
    EXPECT_EQ(same->getParent(), nullptr);  // replaced images leave the button
    b->setButtonState(kZyButtonStatePressed);
    // A different picture already shows the press, so it keeps its full 255.
    EXPECT_EQ(other->getColor().r, 255);

    // Disabled without a disabled image: grey only with the grey flag, captions likewise.
    b->setButtonState(kZyButtonStateNormal);
    b->setButtonImage(normal, nullptr, nullptr);
    // The caption has to exist before the button is disabled, since the checks below read its
    // colour in that state.
    b->setButtonBMLabelString("OK", engine::Point());
    b->setButtonState(kZyButtonStateDisabled, false);
    EXPECT_EQ(normal->getColor().r, 255);
    EXPECT_EQ(b->getBMLabel()->getColor().r, 255);
    b->setButtonState(kZyButtonStateDisabled, true);  // the same state: nothing changes
    EXPECT_FALSE(b->isGrey());
    // The grey flag is only taken in along with a change of state, so the way from disabled to
    // disabled and grey leads through normal.
    b->setButtonState(kZyButtonStateNormal);
    b->setButtonState(kZyButtonStateDisabled, true);
    EXPECT_EQ(normal->getColor().r, 166);
    EXPECT_EQ(b->getBMLabel()->getColor().g, 166);

    // With a disabled image it is shown instead.
    engine::Sprite* off = engine::Sprite::create("btn_on.png");
    b->setButtonState(kZyButtonStateNormal);
    b->setButtonImage(normal, nullptr, off);
    // No grey flag is given here: the disabled image is shown by the state alone, and the normal
    // one is hidden.
    b->setButtonState(kZyButtonStateDisabled);
    EXPECT_EQ(b->getCurrentImage(), off);
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(normal->isVisible());
}

TEST(ZyButton, CaptionsDropTwoPointsWhilePressed) {
    ButtonRig r;
    ZyButton* b = r.button();
    b->addButtonText("Go", "JLinXin.ttf", 20, engine::Color3(10, 200, 10), engine::Point(0, 4));
    b->setButtonBMLabelString("1", engine::Point(3, 0));
    // Only the new text is taken. The point (50, 50) is ignored, which the y of -2 while pressed
    // and the x of 3 at the end confirm.
    b->setButtonBMLabelString("2", engine::Point(50, 50));  // made once: only the text changes
    EXPECT_EQ(b->getBMLabel()->getString(), "2");
    EXPECT_EQ(b->getBMLabel()->getZOrder(), ZyButton::kBMLabelZOrder);
    r.rig.touchDown(0, kCentre);
    // Each caption moves from its own place: 4 - 2 = 2 for the text and 0 - 2 = -2 for the other
    // label.
    EXPECT_FLOAT_EQ(b->getTextLabel()->getPosition().y, 2);
    EXPECT_FLOAT_EQ(b->getBMLabel()->getPosition().y, -2);
    // The pressed tint is for the image only; the caption keeps the colour it was given.
    EXPECT_EQ(b->getTextLabel()->getColor().g, 200);
    r.rig.touchUp(0, kCentre);
    EXPECT_FLOAT_EQ(b->getTextLabel()->getPosition().y, 4);
    EXPECT_FLOAT_EQ(b->getBMLabel()->getPosition().x, 3);
}

TEST(ZyButton, WithEffectsOffAClickPlaysNoSound) {
    ButtonRig r;
    // Set on the shared settings before the tap. Only the sound depends on it; the callback still
    // runs.
    ZyDataManager::sharedInstance()->getUserSettingData()->setEffectEnable(false);
    r.button();
    r.rig.tap(kCentre);
    EXPECT_EQ(r.target->calls.size(), 1u);
    EXPECT_EQ(r.clickSounds(), 0u);
}

TEST(ZyDoubleCallBackButton, DownAtOnceAndReleaseWhereverTheFingerLifts) {
    ButtonRig r;
    ZyDoubleCallBackButton* b = ZyDoubleCallBackButton::create(engine::Sprite::create("btn.png"),
                                                               nullptr, r.target, kClick, 5);
    // This replaces the selector given to create: one callback for the finger going down and
    // another for the release.
    b->setTouchEventCallBack(r.target, engine::selector<engine::ObjectSelector>(&Recorder::onDown),
                             engine::selector<engine::ObjectSelector>(&Recorder::onRelease));
    b->setPosition(kCentre);
    r.layer->addChild(b);
    r.rig.touchDown(0, kCentre);
    EXPECT_EQ(r.target->calls, std::vector<std::string>{"down"});
    r.rig.touchMove(0, engine::Point(345, 480));  // 25 away, still inside: release runs
    r.rig.touchMove(0, engine::Point(350, 480));  // once a touch: not again at a later move
    r.rig.touchMove(0, engine::Point(600, 480));  // outside: nothing
    r.rig.touchUp(0, engine::Point(600, 480));    // nor at the lift
    EXPECT_EQ(r.target->calls, (std::vector<std::string>{"down", "release"}));
    // One sound for the whole touch, although two callbacks ran.
    EXPECT_EQ(r.clickSounds(), 1u);
    // The next touch runs it again, at the lift when the finger stayed put.
    r.rig.touchDown(0, kCentre);
    r.rig.touchUp(0, kCentre);
    EXPECT_EQ(r.target->calls, (std::vector<std::string>{"down", "release", "down", "release"}));

    // Without a release selector, lifting only plays the sound.
    b->setTouchEventCallBack(r.target, engine::selector<engine::ObjectSelector>(&Recorder::onDown));
    r.target->calls.clear();
    r.rig.tap(kCentre);
    EXPECT_EQ(r.target->calls, std::vector<std::string>{"down"});
}

TEST(ZyStoreButton, WrapsAMenuButtonWithACaption) {
    ButtonRig r;
    // Loaded before create, which builds the inner button from these frames.
    testui::loadSheet(r.rig, "zymenu", {"zymenubutton_normal.png", "zymenubutton_selected.png"},
                      120, 50);
    ZyStoreButton* store = ZyStoreButton::create();
    ASSERT_NE(store->getButton(), nullptr);
    EXPECT_FLOAT_EQ(store->getContentSize().width, 120);
    // Half of 120 x 50: the wrapper takes the size of the picture, and the button sits in its
    // middle.
    EXPECT_TRUE(store->getButton()->getPosition().equals(engine::Point(60, 25)));
    store->setButtonLabel("Buy");
    EXPECT_EQ(store->getButton()->getTextLabel()->getString(), "Buy");
    EXPECT_FLOAT_EQ(store->getButton()->getTextLabel()->getFontSize(), 32);
    engine::RefPtr<Recorder> parameter(Recorder::create());
    store->setButtonCallback(r.target, kClick, parameter.get());
    // Placed by its lower left corner: 260 + 60 = 320 and 455 + 25 = 480 bring the button's middle
    // under the tap.
    store->setPosition(engine::Point(260, 455));
    r.layer->addChild(store);
    r.rig.tap(kCentre);
    EXPECT_EQ(r.target->last, parameter.get());
    // The state goes through to the inner button, which turns grey here without the caller asking
    // for it.
    store->setButtonState(kZyButtonStateDisabled);
    EXPECT_TRUE(store->getButton()->isGrey());
}
