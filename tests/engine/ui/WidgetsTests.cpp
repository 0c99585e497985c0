// Widgets: menus and their items, controls, switches and edit boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/test/Rig.h"
#include "engine/text/Label.h"
#include "engine/ui/Control.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

// Keeps senders in call order, so comparing the vector checks which item fired and how often. The
// pointers are plain and are compared, never dereferenced.
struct Clicks : Object {
    void onClick(Object* sender) { senders.push_back(sender); }
    std::vector<Object*> senders;
};

// A one-by-one layer that claims every touch, counting them.
struct CatchAllLayer : Layer {
    static CatchAllLayer* create(int priority) {
        auto* layer = new CatchAllLayer();
        if (!layer->init()) return finishCreate(layer, false);
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        return finishCreate(layer, true);
    }
    bool touchBegan(Touch*) override {
        // The count rises just when the touch gets this far, so an unchanged count proves that
        // something asked earlier swallowed it.
        ++began;
        return true;
    }
    int began = 0;
};

// Puts two items side by side in a running scene. With the centre at (320, 480), left covers x
// 170..270 and right x 370..470, both over y 455..505, so the point at (320, 700) misses both.
struct MenuFixture : ::testing::Test {
    void SetUp() override {
        clicks = finishCreate(new Clicks(), true);
        ObjectSelector click = selector<ObjectSelector>(&Clicks::onClick);
        left = MenuItem::create(clicks, click);
        right = MenuItem::create(clicks, click);
        // The items have no image here, so the touch area is given by hand.
        for (MenuItem* item : {left, right}) item->setContentSize(Size(100, 50));
        left->setPosition(Point(-100, 0));  // from the window's centre
        right->setPosition(Point(100, 0));
        menu = Menu::create({left, right});
        scene = Scene::create();
        scene->addChild(menu);
        Director::getInstance()->runWithScene(scene);
        rig.stepFrames(1);
    }
    // Declared first, so the rig exists before SetUp creates engine objects and is destroyed after
    // clicks has dropped its reference.
    test::Rig rig;
    // The fixture holds its own reference to the receiver; the items, menu and scene below are
    // plain pointers.
    RefPtr<Clicks> clicks;
    MenuItem* left = nullptr;
    MenuItem* right = nullptr;
    Menu* menu = nullptr;
    Scene* scene = nullptr;
    const Point leftCentre{220, 480};
    const Point rightCentre{420, 480};
    const Point outside{320, 700};
};

}  // namespace

// Runs each gesture against the same two items and compares the exact list of senders, so a
// missing, doubled or misdirected callback all fail.
TEST_F(MenuFixture, ItemRunsItsCallbackOnlyWhenReleasedOnIt) {
    struct Case {
        const char* name;
        std::function<void(MenuFixture&)> gesture;
        // A plain function pointer is enough because these lambdas capture nothing; they reach the
        // items through the fixture argument.
        std::vector<Object*> (*expected)(MenuFixture&);
    };
    std::vector<Case> cases = {
        {"tap", [](MenuFixture& f) { f.rig.tap(f.leftCentre); },
         [](MenuFixture& f) { return std::vector<Object*>{f.left}; }},
        {"leave and lift outside",
         [](MenuFixture& f) {
             f.rig.touchDown(0, f.leftCentre);
             f.rig.touchMove(0, f.outside);
             f.rig.touchUp(0, f.outside);
         },
         [](MenuFixture&) { return std::vector<Object*>{}; }},
        {"lift elsewhere without a move",
         [](MenuFixture& f) {
             f.rig.touchDown(0, f.leftCentre);
             // The lift carries its own position, and that decides the outcome even though no move
             // announced that the finger had left.
             f.rig.touchUp(0, f.outside);
         },
         [](MenuFixture&) { return std::vector<Object*>{}; }},
        {"leave and come back",
         [](MenuFixture& f) {
             f.rig.touchDown(0, f.leftCentre);
             f.rig.touchMove(0, f.outside);
             // This is (250, 490), away from the starting point but still within the left item, so
             // coming back need not hit the same spot.
             f.rig.touchMove(0, f.leftCentre + Point(30, 10));
             f.rig.touchUp(0, f.leftCentre + Point(30, 10));
         },
         [](MenuFixture& f) { return std::vector<Object*>{f.left}; }},
        {"slide onto the other item",
         [](MenuFixture& f) { f.rig.drag(f.leftCentre, f.rightCentre, 4); },
         [](MenuFixture& f) { return std::vector<Object*>{f.right}; }},
        {"cancelled",
         [](MenuFixture& f) {
             f.rig.touchDown(0, f.leftCentre);
             f.rig.touchCancel(0);
         },
         [](MenuFixture&) { return std::vector<Object*>{}; }},
    };
    for (const Case& c : cases) {
        // The cases share one receiver, so senders from the previous gesture must go first.
        clicks->senders.clear();
        c.gesture(*this);
        EXPECT_EQ(clicks->senders, c.expected(*this)) << c.name;
        // However the gesture ended, no item may stay selected, or the next case would start from
        // a pressed state.
        EXPECT_FALSE(left->isSelected()) << c.name;
        EXPECT_FALSE(right->isSelected()) << c.name;
    }
}

TEST_F(MenuFixture, PressedItemShowsItsSelectedImage) {
    Sprite* normal = Sprite::create();
    Sprite* pressed = Sprite::create();
    left->setNormalImage(normal);
    left->setSelectedImage(pressed);
    // Sets the size again after the images, so the touch at leftCentre has a 100 by 50 area to hit
    // whatever the empty sprites did to it.
    left->setContentSize(Size(100, 50));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    rig.touchDown(0, leftCentre);
    EXPECT_TRUE(left->isSelected());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    rig.touchUp(0, leftCentre);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
}

// Follows one layer's count through four situations. A tap that runs a callback must leave the
// count alone, and a tap the menu declines must raise it by one.
TEST_F(MenuFixture, MenuAsksFirstAndSwallowsOnlyWhatHitsAnEnabledItem) {
    EXPECT_EQ(menu->getTouchPriority(), kMenuTouchPriority);
    EXPECT_EQ(kMenuTouchPriority, -128);
    // Lower priorities are asked first, so -127 places the layer one step behind the menu at -128.
    CatchAllLayer* below = CatchAllLayer::create(-127);
    scene->addChild(below);
    rig.tap(leftCentre);
    EXPECT_EQ(clicks->senders.size(), 1u);
    EXPECT_EQ(below->began, 0);

    rig.tap(outside);
    EXPECT_EQ(below->began, 1);

    right->setEnabled(false);
    // A disabled item does not hold the touch back: the menu leaves it unclaimed, the clicks stay
    // at 1 and the layer counts it.
    rig.tap(rightCentre);
    EXPECT_EQ(clicks->senders.size(), 1u);
    EXPECT_EQ(below->began, 2);

    menu->setEnabled(false);
    rig.tap(leftCentre);
    EXPECT_EQ(clicks->senders.size(), 1u);
    EXPECT_EQ(below->began, 3);

    menu->setEnabled(true);
    // The layer hangs under the same hidden scene, so just the clicks are checked after this tap.
    scene->setVisible(false);  // hidden up the tree
    rig.tap(leftCentre);
    EXPECT_EQ(clicks->senders.size(), 1u);
}

namespace {

// Makes a sprite whose size comes from its texture rectangle alone, so the switch can be measured
// without an image file.
Sprite* block(float w, float h) {
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, w, h));
    return s;
}

struct ControlEvents : Object {
    void onEvent(Object* sender, ControlEvent event) { events.push_back({sender, event}); }
    unsigned count(ControlEvent e) const {
        unsigned n = 0;
        // Compares for equality and does not test bits, so pass a single event. A combined mask
        // would match only an entry equal to that whole mask.
        for (const auto& p : events) n += p.second == e;
        return n;
    }
    std::vector<std::pair<Object*, ControlEvent>> events;
};

struct ControlFixture : ::testing::Test {
    void SetUp() override {
        events = finishCreate(new ControlEvents(), true);
        scene = rig.runScene();
    }
    // Builds the selector anew on each call, and removal still has to match what was added, so
    // selectors are matched by value.
    ControlSelector onEvent() const { return selector<ControlSelector>(&ControlEvents::onEvent); }
    test::Rig rig;
    RefPtr<ControlEvents> events;
    Scene* scene = nullptr;
};

}  // namespace

// The same target and action are registered twice for TouchUpInside, yet a tap must give two
// reports, TouchDown and TouchUpInside, not three.
TEST_F(ControlFixture, ControlReportsPressesToItsTargetsOncePerPair) {
    Control* control = Control::create();
    control->setContentSize(Size(100, 100));
    control->setPosition(Point(100, 100));
    scene->addChild(control);
    ControlEvent press =
        ControlEvent::TouchDown | ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside;
    control->addTargetWithActionForControlEvents(events, onEvent(), press);
    control->addTargetWithActionForControlEvents(events, onEvent(), ControlEvent::TouchUpInside);
    rig.tap(Point(150, 150));
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[0].second, ControlEvent::TouchDown);
    EXPECT_EQ(events->events[1].second, ControlEvent::TouchUpInside);
    EXPECT_EQ(events->events[1].first, control);

    // Adds a TouchDown and a TouchUpOutside, bringing the total to 4. Drag events are not in the
    // mask and go unrecorded.
    rig.drag(Point(150, 150), Point(400, 400), 3);
    EXPECT_EQ(events->count(ControlEvent::TouchUpOutside), 1u);
    EXPECT_FALSE(control->isHighlighted());

    control->removeTargetWithActionForControlEvents(events, onEvent(), press);
    control->setEnabled(false);
    rig.tap(Point(150, 150));
    // Still the 4 from before: two from the first tap and two from the drag.
    EXPECT_EQ(events->events.size(), 4u);
}

TEST_F(ControlFixture, ControlReportsDragsOutOfAndBackIntoItself) {
    Control* control = Control::create();
    control->setContentSize(Size(100, 100));
    control->setPosition(Point(100, 100));
    scene->addChild(control);
    ControlEvent drags = ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside |
                         ControlEvent::TouchDragEnter | ControlEvent::TouchDragExit;
    control->addTargetWithActionForControlEvents(events, onEvent(), drags);
    rig.touchDown(1, Point(150, 150));
    // The control covers x 100..200. The moves give inside at 160, exit at 300, outside at 310,
    // enter at 170 and inside at 180. A move that crosses the edge reports the crossing instead of
    // a plain inside or outside, so five moves give five events.
    for (Point p :
         {Point(160, 150), Point(300, 150), Point(310, 150), Point(170, 150), Point(180, 150)}) {
        rig.touchMove(1, p);
        rig.stepFrames(1);
    }
    rig.touchUp(1, Point(180, 150));
    std::vector<ControlEvent> seen;
    for (const auto& e : events->events) seen.push_back(e.second);
    EXPECT_EQ(seen, (std::vector<ControlEvent>{
                        ControlEvent::TouchDragInside, ControlEvent::TouchDragExit,
                        ControlEvent::TouchDragOutside, ControlEvent::TouchDragEnter,
                        ControlEvent::TouchDragInside}));
    EXPECT_FALSE(control->isHighlighted());
}

// The slider position runs from 0 for on to -60 for off, which puts the middle at -30. The switch
// starts on, and the gesture cases run in order, each beginning in the state the previous one
// left.
TEST_F(ControlFixture, SwitchReportsOnlyChangesOfItsState) {
    ControlSwitch* sw =
        ControlSwitch::create(block(100, 40), block(80, 40), block(80, 40), block(40, 40));
    ASSERT_NE(sw, nullptr);
    sw->setPosition(Point(320, 480));  // spans x 270..370
    scene->addChild(sw);
    sw->addTargetWithActionForControlEvents(events, onEvent(), ControlEvent::ValueChanged);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(sw->getOffPosition(), -60);

    // Already on, so nothing is reported.
    sw->setOn(true);
    EXPECT_EQ(events->events.size(), 0u);
    sw->setOn(false);
    // Asking for the state it already has stays silent with animation too, so the two calls
    // together give one event.
    sw->setOn(false, true);
    EXPECT_EQ(events->events.size(), 1u);
    EXPECT_EQ(sw->getSliderPosition(), -60);
    sw->setOn(true, true);
    // The change is reported at once, before the slide has had time to run; the position is read
    // only after the clock has moved on.
    EXPECT_EQ(events->events.size(), 2u);
    rig.advance(0.2);
    rig.stepFrames(1);
    EXPECT_EQ(sw->getSliderPosition(), 0);

    // The first drag moves the slider by -50, from 0 to -50, which is past -30 and turns it off.
    // The next moves it by +20, from -60 to -40, which falls short, so it settles back to -60
    // without an event.
    struct Case {
        const char* name;
        std::function<void(test::Rig&)> gesture;
        bool on;
        unsigned changes;
    } cases[] = {
        {"tap flips", [](test::Rig& r) { r.tap(Point(300, 480)); }, false, 1},
        {"tap flips back", [](test::Rig& r) { r.tap(Point(300, 480)); }, true, 1},
        {"thumb dragged past the middle",
         [](test::Rig& r) { r.drag(Point(350, 480), Point(300, 480), 5); }, false, 1},
        {"thumb dragged short of the middle",
         [](test::Rig& r) { r.drag(Point(290, 480), Point(310, 480), 5); }, false, 0},
        {"cancelled drag",
         [](test::Rig& r) {
             r.touchDown(0, Point(290, 480));
             // Moves 70 to the right, more than the full travel of 60, so a normal lift here would
             // turn the switch on. The cancel must put it back to off unreported.
             r.touchMove(0, Point(360, 480));
             r.touchCancel(0);
         },
         false, 0},
    };
    for (const Case& c : cases) {
        events->events.clear();
        c.gesture(rig);
        // Gives the slide time to finish; read earlier, the position could lie between the two
        // ends.
        rig.advance(0.2);
        rig.stepFrames(1);
        EXPECT_EQ(sw->isOn(), c.on) << c.name;
        EXPECT_EQ(events->events.size(), c.changes) << c.name;
        EXPECT_EQ(sw->getSliderPosition(), c.on ? 0.0f : -60.0f) << c.name;
    }

    sw->setEnabled(false);
    rig.tap(Point(300, 480));
    EXPECT_FALSE(sw->isOn());
}

namespace {

// Writes each delegate call as one line of text, so a single comparison checks the calls, their
// order and the text passed along.
struct BoxJournal : Object, EditBoxDelegate {
    void editBoxEditingDidBegin(EditBox*) override { lines.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { lines.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        lines.push_back("changed " + text);
    }
    void editBoxReturn(EditBox*) override { lines.push_back("return"); }
    std::vector<std::string> lines;
};

}  // namespace

// Covers opening by tap, typing, closing by return, and the ways editing ends without return. The
// layer has priority 10 and the box 0, so the box is asked first.
TEST_F(ControlFixture, EditBoxOpensTheKeyboardOnATapUnlessDisabled) {
    RefPtr<BoxJournal> journal(finishCreate(new BoxJournal(), true));
    EditBox* box = EditBox::create(Size(200, 50), Scale9Sprite::create());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getDefaultTouchPriority(), 0);
    box->setPosition(Point(320, 480));
    box->setDelegate(journal);
    scene->addChild(box);
    CatchAllLayer* below = CatchAllLayer::create(10);
    scene->addChild(below);

    rig.tap(Point(320, 480));
    EXPECT_TRUE(box->hasKeyboard());
    EXPECT_EQ(below->began, 0);  // the box swallows what it takes
    EXPECT_TRUE(rig.typeText("ab"));
    EXPECT_TRUE(rig.pressReturn());
    EXPECT_FALSE(box->hasKeyboard());
    EXPECT_EQ(box->getText(), "ab");
    // The two typed letters arrive as one change, and editing ends before the return is reported.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"began", "changed ab", "ended", "return"}));
    // With the keyboard closed nobody takes the text, which typeText signals by returning false.
    EXPECT_FALSE(rig.typeText("c"));

    // A press that slides off and lifts outside opens nothing.
    rig.drag(Point(320, 480), Point(320, 700), 3);
    EXPECT_FALSE(box->hasKeyboard());

    box->setEnabled(false);
    rig.tap(Point(320, 480));
    EXPECT_FALSE(box->hasKeyboard());
    // The count goes from 0 to 1 here, so the earlier press that slid away was still claimed by
    // the box.
    EXPECT_EQ(below->began, 1);  // a disabled box lets the touch through
    // Opening from code is refused as well while the box is disabled.
    box->openKeyboard();
    EXPECT_EQ(EditBox::getKeyboardBox(), nullptr);

    // Disabling, another box and leaving the scene each end the editing.
    box->setEnabled(true);
    EditBox* other = EditBox::create(Size(200, 50), Scale9Sprite::create());
    other->setPosition(Point(320, 200));
    scene->addChild(other);
    journal->lines.clear();
    rig.tap(Point(320, 480));
    // Ends the editing begun by the tap. Enabling the box again does not reopen the keyboard, so
    // the next tap logs a fresh start.
    box->setEnabled(false);
    box->setEnabled(true);
    rig.tap(Point(320, 480));
    // Moves the keyboard to the other box, which ends the first one's editing. The other box has
    // no delegate, so its own start adds no line.
    rig.tap(Point(320, 200));
    EXPECT_EQ(EditBox::getKeyboardBox(), other);
    // The test holds no reference to this box, so afterwards it asks the static accessor and
    // leaves the pointer alone.
    other->removeFromParent();
    EXPECT_EQ(EditBox::getKeyboardBox(), nullptr);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"began", "ended", "began", "ended"}));
}

// The limit counts characters, not bytes, and cuts the excess without splitting one. It applies to
// inserted text, to text set directly, and to text already present when the limit drops.
TEST(EditBox, KeepsItsMaximumLengthInUtf8Characters) {
    test::Rig rig;
    EditBox* box = EditBox::create(Size(200, 50), Scale9Sprite::create());
    RefPtr<BoxJournal> journal(finishCreate(new BoxJournal(), true));
    box->setDelegate(journal);
    box->setMaxLength(4);
    struct Case {
        const char* typed;
        const char* text;
    } cases[] = {
        {"ab", "ab"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
         "ab\xE6\x97\xA5\xE6\x9C\xAC"},       // two of three kanji fit
        {"z", "ab\xE6\x97\xA5\xE6\x9C\xAC"},  // full: dropped
    };
    // The inserts add up: "ab" leaves room for two more characters, so two kanji of three bytes
    // each make 4 characters in 8 bytes, and "z" finds no room.
    for (const Case& c : cases) {
        box->insertText(c.typed);
        EXPECT_EQ(box->getText(), c.text) << c.typed;
        EXPECT_EQ(EditBox::characterCount(box->getText()),
                  std::min(4, EditBox::characterCount(c.text)));
    }
    EXPECT_EQ(journal->lines.size(), 2u);  // the dropped input changed nothing

    // Seven characters are cut to four. The literals are split because a hex escape takes in as
    // many hex digits as follow, and a, b and c are hex digits.
    box->setText(
        "\xF0\x9F\x98\x80"
        "abcdef");  // a four-byte character counts once
    EXPECT_EQ(box->getText(),
              "\xF0\x9F\x98\x80"
              "abc");
    // Lowering the limit trims the present text at once, to two characters in five bytes.
    box->setMaxLength(2);
    EXPECT_EQ(box->getText(),
              "\xF0\x9F\x98\x80"
              "a");
    // Each stray byte counts as a character, so malformed text cannot slip past the limit.
    box->setText(
        "\x80\x80\x80"
        "abc");
    EXPECT_EQ(box->getText(), "\x80\x80");
    // Zero switches the limit off, so all 15 characters stay.
    box->setMaxLength(0);
    box->setText("no limit at all");
    EXPECT_EQ(box->getText(), "no limit at all");
}

// The label shows the placeholder, the text or dots depending on state, while getText is a
// separate matter. The tests read both the box's answer and what the label really holds.
TEST(EditBox, ShowsThePlaceholderWhileEmptyAndDotsInPasswordMode) {
    test::Rig rig;
    EditBox* box = EditBox::create(Size(200, 50), Scale9Sprite::create());
    box->setPlaceHolder("name");
    EXPECT_TRUE(box->isShowingPlaceHolder());
    EXPECT_EQ(box->getDisplayedText(), "name");
    box->setText("p\xC3\xA4ss");
    EXPECT_EQ(box->getDisplayedText(), "p\xC3\xA4ss");
    box->setPasswordMode(true);
    // Four dots for the four characters of a five-byte text, so the mask is counted in characters
    // too.
    EXPECT_EQ(box->getDisplayedText(), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
    EXPECT_EQ(rig.textOf(box), box->getDisplayedText());  // the label shows it
    box->setFontColor(Color3(255, 214, 135));
    EXPECT_EQ(box->getLabel()->getColor(), Color3(255, 214, 135));
    box->setText("");
    // Password mode is still on, yet the placeholder appears in plain letters and in its own
    // colour, not the font colour set above.
    EXPECT_EQ(rig.textOf(box), "name");
    EXPECT_EQ(box->getLabel()->getColor(), box->getPlaceholderFontColor());
    EXPECT_EQ(box->getBackground()->getPreferredSize(), Size(200, 50));
    // A background is required: without one, create gives null.
    EXPECT_EQ(EditBox::create(Size(1, 1), nullptr), nullptr);
}
