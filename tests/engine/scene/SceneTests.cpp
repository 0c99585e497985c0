// Scenes and the node tree: switch timing, life cycle, child order, transforms and drawing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

// Adds one because the director's count does not yet include the frame being run. In the first
// stepped frame it reads 0, so a scene entering then is logged as "@1".
uint64_t currentFrame() { return Director::getInstance()->getFrameCount() + 1; }

// Shared by every JournalScene, so one list gives the order of events across scenes. The fixture
// clears it before each test.
std::vector<std::string> g_journal;

// A scene that logs its life cycle calls. Each override writes its line before calling the base,
// so a line marks when the director made the call, ahead of whatever the base does in it.
struct JournalScene : Scene {
    static JournalScene* create(const std::string& name) {
        JournalScene* s = new JournalScene();
        s->m_name = name;
        return finishCreate(s, s->init());
    }
    void onEnter() override {
        g_journal.push_back("enter " + m_name + " @" + std::to_string(currentFrame()));
        Scene::onEnter();
    }
    void onExit() override {
        g_journal.push_back("exit " + m_name + " @" + std::to_string(currentFrame()));
        Scene::onExit();
    }
    // Logged without a frame number, so the tests pin its place among the other lines but not its
    // frame.
    void cleanup() override {
        g_journal.push_back("cleanup " + m_name);
        Scene::cleanup();
    }
    // The timer goes on firing for as long as it is scheduled, and calling an empty std::function
    // throws, so a tick with no callback does nothing.
    void tick(float) {
        if (onTick) onTick();
    }
    std::function<void()> onTick;
    std::string m_name;
};

// The rig is declared before the director pointer and so is set up first. The journal is cleared
// in SetUp, which drops lines left by an earlier test.
struct SceneFixture : ::testing::Test {
    void SetUp() override { g_journal.clear(); }
    test::Rig rig;
    Director* director = Director::getInstance();
};

// Gives the children's tags in stored order, the order the sorting tests compare. The child array
// is dereferenced unchecked, so the parent must have one.
std::vector<int> tagsOf(Node* parent) {
    std::vector<int> tags;
    for (Object* o : *parent->getChildren()) tags.push_back(static_cast<Node*>(o)->getTag());
    return tags;
}

}  // namespace

// A request changes the stack at once, but the exit and enter calls wait for the switch step of a
// frame. The frames run as 1 (a enters), 2 (b takes over), 3 (idle), 4 (b's timer starts) and 5
// (the timer pops b).
TEST_F(SceneFixture, SwitchesHappenAtStepFiveExitBeforeEnter) {
    JournalScene* a = JournalScene::create("a");
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), a);  // the stack changes at once
    EXPECT_FALSE(a->isRunning());
    rig.stepFrames(1);
    EXPECT_TRUE(a->isRunning());

    // Asked between frames: the next frame. Pushing keeps a, so it is not cleaned up.
    director->pushScene(JournalScene::create("b"));
    rig.stepFrames(2);
    // Asked from a timer: the same frame.
    auto* b = static_cast<JournalScene*>(director->getRunningScene());
    b->onTick = [&] {
        b->onTick = nullptr;
        director->popScene();
    };
    // Three frames are done by now. An interval of 0 means every frame, but the first pass, in
    // frame 4, only starts the timer, so the callback first runs in frame 5. The switch step comes
    // after the timers, so the pop takes effect in that same frame.
    b->schedule(selector<TickSelector>(&JournalScene::tick), 0);  // runs at frame 5
    rig.stepFrames(3);
    // Only b is cleaned up, because the pop drops it for good. a was kept on the stack, so it
    // enters a second time and its timers and actions would still be there.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"enter a @1", "exit a @2", "enter b @2",
                                                   "exit b @5", "cleanup b", "enter a @5"}));
    EXPECT_EQ(director->getRunningScene(), a);
}

// Two replacements before one frame: the second takes the place of the scene waiting to enter.
// That scene leaves no line at all, neither exit nor cleanup, since it never ran.
TEST_F(SceneFixture, ReplaceCleansUpTheOldSceneAndSkipsScenesThatNeverEntered) {
    director->runWithScene(JournalScene::create("a"));
    rig.stepFrames(1);
    director->replaceScene(JournalScene::create("never"));
    director->replaceScene(JournalScene::create("c"));
    rig.stepFrames(1);
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"enter a @1", "exit a @2", "cleanup a", "enter c @2"}));
    // Each replacement swaps the top of the stack instead of adding to it, so three scenes created
    // still leave one.
    EXPECT_EQ(director->getSceneCount(), 1u);
}

// An empty stack ends the program at the next switch step, not inside popScene, so the last scene
// still gets its exit and cleanup.
TEST_F(SceneFixture, PoppingTheLastSceneEndsTheProgram) {
    director->runWithScene(JournalScene::create("a"));
    rig.stepFrames(1);
    director->popScene();
    EXPECT_FALSE(director->hasEnded());
    rig.stepFrames(1);
    EXPECT_TRUE(director->hasEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"enter a @1", "exit a @2", "cleanup a"}));
    // Once the director has ended, stepping is a no-op: three more steps must leave the count as
    // it was.
    uint64_t frames = director->getFrameCount();
    rig.stepFrames(3);
    EXPECT_EQ(director->getFrameCount(), frames);
}

// Calling onEnter twice must not start a second timer or register the touch delegate again.
// Doubled ticks or touches in the counts below would show that it did.
TEST_F(SceneFixture, HandRunEnterThenTheRealOneCountsOnce) {
    struct CountingLayer : Layer {
        int began = 0, ticks = 0;
        // Counts and claims in one expression: the count is above zero after the increment, so the
        // touch is claimed.
        bool touchBegan(Touch*) override { return ++began > 0; }
        void tick(float) { ++ticks; }
    };
    Scene* scene = rig.runScene();
    CountingLayer* layer = new CountingLayer();
    layer->init();
    layer->autorelease();
    // Keeps the layer alive once the autorelease pool lets go at the end of a frame. Until it is
    // added to the scene, and again after its removal, the scene holds no reference to it.
    RefPtr<CountingLayer> hold(layer);
    layer->setTouchEnabled(true);
    layer->setTouchMode(TouchMode::OneByOne);
    layer->onEnter();  // by hand: it ticks and takes touches with no scene
    layer->schedule(selector<TickSelector>(&CountingLayer::tick), 0);
    rig.stepFrames(3);
    // Three frames give two ticks, since the first frame only starts the timer.
    EXPECT_EQ(layer->ticks, 2);
    scene->addChild(layer);  // the real enter
    rig.stepFrames(3);
    // Two earlier ticks plus one for each of three frames. A restarted timer would have lost a
    // frame and given 4, and a doubled one would have given 8.
    EXPECT_EQ(layer->ticks, 5);
    rig.tap(Point(10, 10));
    EXPECT_EQ(layer->began, 1);

    // Removal without cleanup leaves the timer registered but paused, so the layer could be added
    // again and carry on. The touch registration does not wait like that: it is dropped on exit.
    scene->removeChild(layer, false);
    EXPECT_FALSE(director->getTouchDispatcher()->isRegistered(static_cast<TouchDelegate*>(layer)));
    EXPECT_TRUE(layer->isScheduled(selector<TickSelector>(&CountingLayer::tick)));
    rig.stepFrames(3);
    // Five ticks before the tap and two from the frames the tap itself ran; the three frames after
    // the removal add none.
    EXPECT_EQ(layer->ticks, 7);  // paused since the removal
}

// Covers sorting first, then the cases where a removal or an addition must leave the tree as it
// was.
TEST_F(SceneFixture, ChildrenGoByZThenArrivalAndReorderIsANewArrival) {
    Node* parent = Node::create();
    struct Add {
        int z, tag;
    };
    // Sorted by z this gives tags 2 and 5 at -1, 3 and 4 at 0, and 1 at 2, with equal z kept in
    // order of adding.
    for (Add a : {Add{2, 1}, Add{-1, 2}, Add{0, 3}, Add{0, 4}, Add{-1, 5}})
        parent->addChild(Node::create(), a.z, a.tag);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 3, 4, 1}));
    // The z stays 0, yet the child moves behind tag 4, because a reorder counts as arriving again
    // among its equals.
    parent->reorderChild(parent->getChildByTag(3), 0);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 4, 3, 1}));
    // Setting the z of a child that has a parent re-sorts it as well. Tag 1 goes from 2 to -1 and
    // lands after 2 and 5, which were there first.
    parent->getChildByTag(1)->setZOrder(-1);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 1, 4, 3}));

    // Without a z or tag the child keeps its own.
    Node* tagged = Node::create();
    tagged->setTag(77);
    tagged->setZOrder(5);
    parent->addChild(tagged);
    EXPECT_EQ(parent->getChildByTag(77), tagged);
    EXPECT_EQ(tagged->getZOrder(), 5);

    parent->removeChildByTag(5);
    // No child has this tag, so the call changes nothing; only tag 5 is missing from the list
    // below.
    parent->removeChildByTag(999);
    parent->removeChild(Node::create());  // a stranger: nothing happens
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 1, 4, 3, 77}));
    // A child with a parent is refused elsewhere.
    Node* other = Node::create();
    // The child is refused, not moved: it stays with its first parent and the new one remains
    // empty.
    other->addChild(tagged);
    EXPECT_EQ(tagged->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    // So is the root of the node's own tree: the walks would never end.
    Node* grandchild = Node::create();
    tagged->addChild(grandchild);
    // The root has no parent, so the rule about children that already have one would let it
    // through. Accepting it would close the loop parent, tagged, grandchild, parent.
    grandchild->addChild(parent);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_EQ(grandchild->getChildrenCount(), 0u);
}

// The red component serves as each layer's name in the draw list: 1 is the root, 2 below, 3 above,
// 4 hidden and 5 the hidden layer's child.
TEST_F(SceneFixture, VisitDrawsNegativeZFirstAndSkipsHiddenBranches) {
    ColorLayer* root = ColorLayer::create(Color4(1, 0, 0, 255), 10, 10);
    ColorLayer* below = ColorLayer::create(Color4(2, 0, 0, 255), 10, 10);
    ColorLayer* above = ColorLayer::create(Color4(3, 0, 0, 255), 10, 10);
    ColorLayer* hidden = ColorLayer::create(Color4(4, 0, 0, 255), 10, 10);
    root->addChild(above, 1);
    root->addChild(below, -1);
    root->addChild(hidden, 2);
    hidden->addChild(ColorLayer::create(Color4(5, 0, 0, 255), 10, 10));
    hidden->setVisible(false);
    Renderer renderer;
    // Visits the tree directly with no scene running. The identity stands for the world transform
    // of a parent the root does not have.
    root->visit(renderer, AffineTransform::identity());
    std::vector<int> order;
    for (const DrawItem& item : renderer.items()) order.push_back(item.color.r);
    // Children with negative z come before their parent's own drawing and the others after it.
    // Layer 5 is itself visible but is missing because its parent is hidden.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST_F(SceneFixture, ConversionsUnderScaleMirrorAndRotation) {
    // The world point is (100, 50) + 2 * (position + the turned and scaled offset from the
    // anchor). For the quarter turn, the offset (5, 0) becomes (0, -5), added to (10, 10) gives
    // (10, 5), and so (120, 60) in the world. The y axis points up, so clockwise takes +x to -y.
    struct Case {
        const char* name;
        Point position, anchor;
        float scaleX, scaleY, rotation;
        Point local, world;
    };
    // The parent sits at (100, 50) scaled by 2; each child has content 40 x 20.
    const Case cases[] = {
        {"plain", {10, 10}, {0, 0}, 1, 1, 0, {5, 5}, {130, 80}},
        {"anchored centre", {10, 10}, {0.5f, 0.5f}, 1, 1, 0, {20, 10}, {120, 70}},
        {"mirrored", {10, 10}, {0, 0}, -1, 1, 0, {5, 0}, {110, 70}},
        {"a quarter turn clockwise", {10, 10}, {0, 0}, 1, 1, 90, {5, 0}, {120, 60}},
        {"scaled and turned", {0, 0}, {0, 0}, 2, 3, 180, {1, 1}, {96, 44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setPosition(100, 50);
        parent->setScale(2);
        Node* child = Node::create();
        child->setContentSize(Size(40, 20));
        child->setPosition(c.position);
        // The anchor is a fraction of the content size: (0.5, 0.5) of 40 x 20 is the local point
        // (20, 10), and that point lands on the child's position.
        child->setAnchorPoint(c.anchor);
        child->setScaleX(c.scaleX);
        child->setScaleY(c.scaleY);
        child->setRotation(c.rotation);
        // The conversions go through the parents, so the child must be attached first or the
        // parent's offset and scale would be left out.
        parent->addChild(child);
        // Each case is checked both ways, so the inverse must undo the mirror and the turn too.
        // The tolerance is for the rounding that sine and cosine bring.
        EXPECT_TRUE(child->convertToWorldSpace(c.local).equals(c.world, 1e-3f));
        EXPECT_TRUE(child->convertToNodeSpace(c.world).equals(c.local, 1e-3f));
    }
}

TEST_F(SceneFixture, BoundingBoxIsInTheParentsSpace) {
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Point(0.5f, 0.5f));
    n->setPosition(100, 100);
    n->setScale(0.5f);
    // 40 x 20 at half scale is 20 x 10, and centring it on (100, 100) puts the corner at (90, 95).
    EXPECT_TRUE(n->boundingBox().equals(Rect(90, 95, 20, 10)));
    n->setRotation(90);
    // A quarter turn about the centre swaps the sides to 10 x 20, so the corner moves to (95, 90).
    EXPECT_TRUE(n->boundingBox().equals(Rect(95, 90, 10, 20), 1e-3f));
}

TEST_F(SceneFixture, LayersAndScenesCoverTheWindowFromTheOrigin) {
    Size win = director->getWinSize();
    EXPECT_EQ(win, Size(640, 960));
    // The casts give the braced list one element type; the three create calls return different
    // pointer types.
    for (Node* n : {static_cast<Node*>(Scene::create()), static_cast<Node*>(Layer::create()),
                    static_cast<Node*>(ColorLayer::create())}) {
        EXPECT_EQ(n->getAnchorPoint(), Point(0, 0));
        EXPECT_EQ(n->boundingBox(), Rect(0, 0, 640, 960));
    }
    ColorLayer* hole = ColorLayer::create(Color4(0, 0, 0, 128));
    // The source adds nothing and the destination is kept by one minus the source alpha. At alpha
    // 128 about half of what lies beneath remains, whatever the layer's colour.
    hole->setBlendFunc(BlendFunc(blend::kZero, blend::kOneMinusSrcAlpha));
    Renderer renderer;
    hole->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.items().size(), 1u);
    const DrawItem& item = renderer.items()[0];
    EXPECT_EQ(item.kind, DrawKind::ColorLayer);
    // The opacity comes from the alpha of the colour given to create.
    EXPECT_EQ(item.opacity, 128);
    EXPECT_EQ(item.blend, BlendFunc(blend::kZero, blend::kOneMinusSrcAlpha));
    EXPECT_EQ(item.worldBox(), Rect(0, 0, 640, 960));
}
