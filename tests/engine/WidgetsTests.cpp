// Widgets: menus and their items.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

// Sends simulated touches to a menu of two items and checks which callbacks run and which touches
// go on to a layer below. The fixture builds the items, the menu and a running scene before each
// test, with both items reporting to one recorder of senders. Tests then touch fixed points in
// window coordinates and compare the recorded senders, the items' selected state or the layer's
// count of touches.
struct Clicks : Object {
    void onClick(Object* sender) { senders.push_back(sender); }
    // Plain pointers, kept for comparison; they hold no reference to the items.
    std::vector<Object*> senders;
};

// A one-by-one layer that claims every touch, counting them.
struct CatchAllLayer : Layer {
    static CatchAllLayer* create(int priority) {
        auto* layer = new CatchAllLayer();
        if (!layer->init()) return finishCreate(layer, false);
        // Mode and priority are in place before touch is turned on.
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        return finishCreate(layer, true);
    }
    bool touchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// The rig is the first member, so it exists before SetUp builds the scene and is destroyed after
// the other members.
struct MenuFixture : ::testing::Test {
    void SetUp() override {
        clicks = finishCreate(new Clicks(), true);
        ObjectSelector click = selector<ObjectSelector>(&Clicks::onClick);
        left = MenuItem::create(clicks, click);
        right = MenuItem::create(clicks, click);
        // The items have no image to take a size from, so they get a touch area by hand.
        for (MenuItem* item : {left, right}) item->setContentSize(Size(100, 50));
        left->setPosition(Point(-100, 0));  // from the window's centre
        right->setPosition(Point(100, 0));
        menu = Menu::create({left, right});
        scene = Scene::create();
        scene->addChild(menu);
        Director::getInstance()->runWithScene(scene);
        rig.stepFrames(1);
    }
    test::Rig rig;
    RefPtr<Clicks> clicks;
    MenuItem* left = nullptr;
    MenuItem* right = nullptr;
    Menu* menu = nullptr;
    Scene* scene = nullptr;
    // The window's centre is (320, 480), and the items sit 100 to either side: 320 - 100 = 220 and
    // 320 + 100 = 420.
    const Point leftCentre{220, 480};
    const Point rightCentre{420, 480};
    // 220 away from the items' row, far beyond their half height of 25.
    const Point outside{320, 700};
};

}  // namespace

TEST_F(MenuFixture, ItemRunsItsCallbackOnlyWhenReleasedOnIt) {
    struct Case {
        const char* name;
        std::function<void(MenuFixture&)> gesture;
        // A plain function pointer: the lambdas capture nothing and get the items through the
        // fixture.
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
             // The lift point alone decides here, as no move has told the menu that the finger
             // left.
             f.rig.touchUp(0, f.outside);
         },
         [](MenuFixture&) { return std::vector<Object*>{}; }},
        {"leave and come back",
         [](MenuFixture& f) {
             f.rig.touchDown(0, f.leftCentre);
             f.rig.touchMove(0, f.outside);
             // (30, 10) from the centre is still inside the half size of 50 by 25.
             f.rig.touchMove(0, f.leftCentre + Point(30, 10));
             f.rig.touchUp(0, f.leftCentre + Point(30, 10));
         },
         [](MenuFixture& f) { return std::vector<Object*>{f.left}; }},
        {"slide onto the other item",
         [](MenuFixture& f) { f.rig.drag(f.leftCentre, f.rightCentre, 4); },
         [](MenuFixture& f) { return std::vector<Object*>{f.right}; }},
        {"cancelled", [](MenuFixture& f) {
             f.rig.touchDown(0, f.leftCentre);
             f.rig.touchCancel(0);
         },
         [](MenuFixture&) { return std::vector<Object*>{}; }},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so clicks from the case before must go.
        clicks->senders.clear();
        c.gesture(*this);
        EXPECT_EQ(clicks->senders, c.expected(*this)) << c.name;
        // However the gesture ended, neither item may stay pressed.
        EXPECT_FALSE(left->isSelected()) << c.name;
        EXPECT_FALSE(right->isSelected()) << c.name;
    }
}

TEST_F(MenuFixture, PressedItemShowsItsSelectedImage) {
    Sprite* normal = Sprite::create();
    Sprite* pressed = Sprite::create();
    left->setNormalImage(normal);
    left->setSelectedImage(pressed);
    // Set again after the images, so the touch area is 100 by 50 whatever the empty sprites did to
    // it.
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

TEST_F(MenuFixture, MenuAsksFirstAndSwallowsOnlyWhatHitsAnEnabledItem) {
    EXPECT_EQ(menu->getTouchPriority(), kMenuTouchPriority);
    EXPECT_EQ(kMenuTouchPriority, -128);
    // One step behind the menu: the lower number is asked first, so this layer sees what the menu
    // lets through.
    CatchAllLayer* below = CatchAllLayer::create(-127);
    scene->addChild(below);
    rig.tap(leftCentre);
    EXPECT_EQ(clicks->senders.size(), 1u);
    EXPECT_EQ(below->began, 0);

    rig.tap(outside);
    EXPECT_EQ(below->began, 1);

    // A disabled item does not claim the touch, so it falls through to the layer: its count goes
    // to 2 and the clicks stay at 1.
    right->setEnabled(false);
    rig.tap(rightCentre);
    EXPECT_EQ(clicks->senders.size(), 1u);
    EXPECT_EQ(below->began, 2);

    menu->setEnabled(false);
    rig.tap(leftCentre);
    EXPECT_EQ(clicks->senders.size(), 1u);
    EXPECT_EQ(below->began, 3);

    menu->setEnabled(true);
    scene->setVisible(false);  // hidden up the tree
    rig.tap(leftCentre);
    // The layer's own count is not checked, since it sits in the same hidden scene.
    EXPECT_EQ(clicks->senders.size(), 1u);
}
