// Layout files: trees, properties in file order, position and size types, bad files, loaders.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EngineData.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture.h"
#include "engine/test/Rig.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

// dynamic_cast of a null pointer is null, so a null parent and a child of another class both come
// out as null. One ASSERT_NE on the result thus checks that the node is there and has the expected
// type.
template <class T>
T* childAs(Node* parent, int tag) {
    return dynamic_cast<T*>(parent ? parent->getChildByTag(tag) : nullptr);
}

// An owner that binds members and answers one callback.
struct PanelOwner : Object, LayoutOwner {
    // The map holds plain pointers and retains nothing, so an entry is usable only while its tree
    // lives. A second node bound under the same name replaces the first.
    void bindMember(const std::string& name, Node* node) override { members[name] = node; }
    LayoutCallback resolveCallback(const std::string& name) override {
        if (name != "onPlay") return LayoutCallback();
        return LayoutCallback{this, selector<ObjectSelector>(&PanelOwner::onPlay)};
    }
    void onPlay(Object* sender) {
        ++plays;
        lastSender = sender;
    }
    std::map<std::string, Node*> members;
    int plays = 0;
    Object* lastSender = nullptr;
};

// The recording node and its loader both append here, which puts creation, properties and loaded
// calls into one sequence. It is global, so a test clears it before it reads a layout.
std::vector<std::string> g_journal;

// Records its load and how many children it had by then.
struct RecordingNode : Node, NodeLoadedListener {
    static RecordingNode* create() { return finishCreate(new RecordingNode(), true); }
    // Tag and child count are read at the moment of the call, so the numbers show whether the tag
    // was set and the children attached before the listener ran.
    void onNodeLoaded(Node* node, NodeLoader*) override {
        g_journal.push_back("loaded " + std::to_string(node->getTag()) + " with " +
                            std::to_string(node->getChildrenCount()) + " children");
    }
};

// Journals every property it is handed, then lets the node loader apply it.
struct RecordingLoader : NodeLoader {
    static RecordingLoader* create() { return finishCreate(new RecordingLoader(), true); }
    // The line is written before the node exists, so it comes ahead of the lines for the node's
    // own properties. It names the parent's tag, which is right only if a node gets its tag before
    // its children are created.
    Node* createNode(Node* parent, LayoutContext*) override {
        g_journal.push_back(std::string("create under ") +
                            (parent ? std::to_string(parent->getTag()) : "none"));
        return RecordingNode::create();
    }
    // Notes the container size handed in with the property, cut to whole numbers. That size tells
    // which node the value was measured against.
    void note(const LayoutProperty& p) {
        g_journal.push_back(p.name + " in " + std::to_string(int(p.containerSize.width)) + "x" +
                            std::to_string(int(p.containerSize.height)));
    }
    void onPosition(Node* n, const LayoutProperty& p, const Point& v, int t) override {
        note(p);
        NodeLoader::onPosition(n, p, v, t);
    }
    void onSize(Node* n, const LayoutProperty& p, const Size& v, int t) override {
        note(p);
        NodeLoader::onSize(n, p, v, t);
    }
    void onDegrees(Node* n, const LayoutProperty& p, float v) override {
        note(p);
        NodeLoader::onDegrees(n, p, v);
    }
};

// A game's sprite with its own loader that applies the position rule twice.
struct GameSprite : Sprite {
    static GameSprite* create() {
        auto* s = new GameSprite();
        return finishCreate(s, s->init());
    }
};

struct GameSpriteLoader : SpriteLoader {
    static GameSpriteLoader* create() { return finishCreate(new GameSpriteLoader(), true); }
    Node* createNode(Node*, LayoutContext*) override { return GameSprite::create(); }
    // Takes over one property and passes other names to the base loader, which handles what it
    // knows and logs the rest as unexpected.
    void onPosition(Node* node, const LayoutProperty& p, const Point& v, int type) override {
        if (p.name != "position") {
            SpriteLoader::onPosition(node, p, v, type);
            return;
        }
        // Under type 1 the rule turns y into the height minus y, so a second pass undoes the
        // first: in a container 300 high, 20 becomes 280 and then 20 again. Both passes must use
        // the same container size for this to hold.
        Point once = LayoutReader::absolutePosition(v, type, p.containerSize);
        node->setPosition(LayoutReader::absolutePosition(once, type, p.containerSize));
    }
};

// Counts its renderings, as a label keeping a shadow in step sees them.
struct CountingLabel : Label {
    // init runs after the constructor has finished, so a virtual setTexture call made in it
    // reaches the override below and is counted.
    static CountingLabel* create() {
        auto* l = new CountingLabel();
        return finishCreate(l, l->init());
    }
    void setTexture(Texture* texture) override {
        ++renderings;
        Label::setTexture(texture);
    }
    int renderings = 0;
};

struct CountingLabelLoader : LabelLoader {
    static CountingLabelLoader* create() { return finishCreate(new CountingLabelLoader(), true); }
    Node* createNode(Node*, LayoutContext*) override { return CountingLabel::create(); }
};

}  // namespace

TEST(LayoutReader, BuildsTheTreeWithItsTagsAndProperties) {
    test::Rig rig;
    useEngineData();
    Node* root = LayoutReader::create()->read("layouts/panel.ccbi");
    ASSERT_NE(dynamic_cast<Layer*>(root), nullptr);
    EXPECT_EQ(root->getTag(), 5);
    EXPECT_EQ(root->getContentSize(), Size(640, 182));
    EXPECT_EQ(root->getPosition(), Point(0, 960 - 182));  // from the window's top-left

    auto* head = childAs<Sprite>(root, 22);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getTextureRect(), Rect(10, 12, 32, 30));
    EXPECT_EQ(head->getAnchorPoint(), Point(0, 1));
    EXPECT_EQ(head->getPosition(), Point(320, 91));
    EXPECT_EQ(head->getScaleX(), 2);
    EXPECT_EQ(head->getScaleY(), -1);
    EXPECT_EQ(head->getRotation(), 90);
    EXPECT_EQ(head->getColor(), Color3(255, 248, 129));
    EXPECT_EQ(head->getOpacity(), 128);
    EXPECT_TRUE(head->isFlipX());
    EXPECT_EQ(head->getBlendFunc(), BlendFunc(blend::kSrcAlpha, blend::kOne));

    auto* score = childAs<BitmapLabel>(root, 10);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "10");
    EXPECT_EQ(score->getFntFile(), "fonts/score.fnt");
    EXPECT_EQ(score->getContentSize(), Size(26, 30));
    // A y of 20 down from the top of the 182 high parent gives 162; measured in the window it
    // would be 940.
    EXPECT_EQ(score->getPosition(), Point(150, 182 - 20));  // measured in the parent

    auto* name = childAs<Label>(root, 15);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Hero");
    EXPECT_EQ(name->getFontName(), "Serif.ttf");
    EXPECT_EQ(name->getFontSize(), 28);
    EXPECT_EQ(name->getDimensions(), Size(200, 40));
    EXPECT_EQ(name->getHorizontalAlignment(), TextAlignment::Left);
    EXPECT_EQ(name->getVerticalAlignment(), VerticalTextAlignment::Top);  // 7 is no alignment
    EXPECT_EQ(name->getPosition(), Point(150, 182 - 120));
    EXPECT_EQ(rig.textOf(name), "Hero");

    auto* shade = childAs<ColorLayer>(root, 11);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getContentSize(), Size(320, 182));
    EXPECT_EQ(shade->getColor(), Color3(10, 20, 30));
    EXPECT_EQ(shade->getOpacity(), 200);
    EXPECT_EQ(shade->getBlendFunc(), BlendFunc(blend::kZero, blend::kOneMinusSrcAlpha));

    auto* board = childAs<Scale9Sprite>(root, 12);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPreferredSize(), Size(100, 50));  // set before the image, kept
    EXPECT_EQ(board->getImageRect(), Rect(50, 0, 40, 40));
    EXPECT_EQ(board->getInsetLeft(), 5);
    EXPECT_EQ(board->getInsetTop(), 10);

    auto* menu = childAs<Menu>(root, 13);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), Point(0, 0));
    auto* item = childAs<MenuItem>(menu, 14);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 40));
    EXPECT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getSelector(), nullptr);  // no owner to resolve "onPlay"

    EXPECT_FALSE(rig.logContains("Unexpected property"));
    EXPECT_TRUE(rig.logContains("'verticalAlignment' has no alignment 7"));
    EXPECT_TRUE(rig.logContains("no owner callback \"onPlay\""));
}

TEST(LayoutReader, AnimatedPropertiesKeepTheirRawBaseValues) {
    test::Rig rig;
    useEngineData();
    LayoutReader* reader = LayoutReader::create();
    Node* root = reader->read("layouts/panel.ccbi");
    ASSERT_NE(root, nullptr);
    Node* head = root->getChildByTag(22);
    LayoutContext* context = reader->getContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->getRootContainerSize(), Size(640, 960));
    // Base values are looked up by node and property name together. They come back as JSON in the
    // file's own terms, with the type still beside x and y, not as the converted point.
    const Json::Value* position = context->getBaseValue(head, "position");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ((*position)["x"].asInt(), 320);
    EXPECT_EQ((*position)["y"].asInt(), 91);
    EXPECT_EQ((*position)["type"].asInt(), 0);
    const Json::Value* opacity = context->getBaseValue(head, "opacity");
    ASSERT_NE(opacity, nullptr);
    EXPECT_EQ(opacity->asInt(), 128);
    // The head does have a rotation of 90, but no base value is kept for a property that is not
    // animated. A caller has to expect null here.
    EXPECT_EQ(context->getBaseValue(head, "rotation"), nullptr);
    EXPECT_EQ(context->getBaseValue(root, "position"), nullptr);
}

TEST(LayoutReader, OwnerBindsMembersAndResolvesCallbacks) {
    test::Rig rig;
    useEngineData();
    RefPtr<PanelOwner> owner(finishCreate(new PanelOwner(), true));
    Node* root = LayoutReader::create()->read("layouts/panel.ccbi", owner);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(owner->members["head"], root->getChildByTag(22));
    Node* item = root->getChildByTag(13)->getChildByTag(14);
    EXPECT_EQ(owner->members["play"], item);

    // The tap goes through the running scene instead of calling the callback by hand, so the tree
    // is put into a scene and one frame is stepped first.
    Scene* scene = Scene::create();
    scene->addChild(root);
    Director::getInstance()->runWithScene(scene);
    rig.stepFrames(1);
    rig.tapCenterOf(item);
    EXPECT_EQ(owner->plays, 1);
    EXPECT_EQ(owner->lastSender, item);
}

TEST(LayoutReader, UnknownAndMalformedPropertiesAreLoggedAndIgnored) {
    test::Rig rig;
    useEngineData();
    Node* node = LayoutReader::create()->read("layouts/odd_props.ccbi");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getPosition(), Point(3, 4));  // the last of several, in file order
    EXPECT_EQ(node->getAnchorPoint(), Point(0.25f, 0.75f));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getZOrder(), 0);
    // The lines cover four ways to fail: a name no handler takes, an unknown type, a value of the
    // wrong shape, and an entry that is no property at all. Opacity is among the unknown names
    // because this node's loader has no handler for it.
    for (const char* line :
         {"Unexpected property: 'bogus'!", "'position' has the unknown type 'gradient'",
          "'position' has a malformed position value", "'contentSize' has a malformed size value",
          "'visible' has a malformed bool value", "malformed property entry",
          "Unexpected property: 'opacity'!", "'zOrder' has a malformed integer value"})
        EXPECT_TRUE(rig.logContains(line)) << line;
}

TEST(LayoutReader, BadFilesGiveNoTreeAndOneLogLine) {
    test::Rig rig;
    useEngineData();
    // 2000 brackets are opened and none is closed. The text is broken as well as deep, and the
    // expected message shows that the depth is noticed before the missing end.
    std::string deep =
        "{\"layout\": 1, \"root\": {\"class\": \"Node\", \"props\": [[\"p\", \"point\", ";
    for (int i = 0; i < 2000; ++i) deep += "[";
    rig.addFile("mem/deep.ccbi", deep);
    // These 100 nodes are closed properly, so the JSON is well formed and the depth is all there
    // is to refuse. Each node adds two levels, an object and its children array.
    std::string deepNodes = "{\"layout\": 1, \"root\": ";
    for (int i = 0; i < 100; ++i) deepNodes += "{\"class\": \"Node\", \"children\": [";
    for (int i = 0; i < 100; ++i) deepNodes += "]}";
    rig.addFile("mem/deep_nodes.ccbi", deepNodes + "}");
    rig.addFile("mem/version.ccbi", R"({"layout": 2, "root": {"class": "Node"}})");
    rig.addFile("mem/no_root.ccbi", R"({"layout": 1})");
    rig.addFile("mem/array_root.ccbi", R"({"layout": 1, "root": [1, 2]})");
    rig.addFile("mem/class_number.ccbi", R"({"layout": 1, "root": {"class": 7}})");
    rig.addFile("mem/tag_text.ccbi", R"({"layout": 1, "root": {"class": "Node", "tag": "3"}})");
    rig.addFile("mem/children_object.ccbi",
                R"({"layout": 1, "root": {"class": "Node", "children": {}}})");
    rig.addFile("mem/props_object.ccbi",
                R"({"layout": 1, "root": {"class": "Node", "props": {}}})");
    // An array has no layout field, so it is reported like a wrong version.
    rig.addFile("mem/top_array.ccbi", R"([1])");
    struct Case {
        const char* file;
        const char* logged;
    } cases[] = {
        {"layouts/missing.ccbi", "cannot read \"layouts/missing.ccbi\""},
        {"layouts/not_json.ccbi", "\"layouts/not_json.ccbi\" is no readable layout"},
        {"layouts/unknown_class.ccbi", "unknown class \"Spaceship\""},
        {"mem/deep.ccbi", "nested too deeply"},
        {"mem/deep_nodes.ccbi", "nodes nested too deeply"},
        {"mem/version.ccbi", "no layout version 1"},
        {"mem/no_root.ccbi", "no root"},
        {"mem/array_root.ccbi", "no object"},
        {"mem/class_number.ccbi", "has no class"},
        {"mem/tag_text.ccbi", "malformed tag"},
        {"mem/children_object.ccbi", "malformed children"},
        {"mem/props_object.ccbi", "malformed props"},
        {"mem/top_array.ccbi", "no layout version 1"},
    };
    // One reader serves all the files in turn, which also checks that a failed read does not
    // disturb the next one.
    LayoutReader* reader = LayoutReader::create();
    for (const Case& c : cases) {
        clearLog();
        EXPECT_EQ(reader->read(c.file), nullptr) << c.file;
        std::vector<std::string> lines = rig.logLines();
        // Stops the test on any other count, since the next line indexes the first entry and would
        // be out of range on an empty log.
        ASSERT_EQ(lines.size(), 1u) << c.file;
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
}

TEST(LayoutReader, PropertiesApplyInFileOrderBeforeChildrenAndTheListenerAfterThem) {
    test::Rig rig;
    g_journal.clear();
    NodeLoaderLibrary* library = NodeLoaderLibrary::createDefault();
    library->registerLoader("Recorder", RecordingLoader::create());
    // The root's properties stand in an order that sorting by name would change, and the nodes
    // nest three deep with a later sibling. The journal can then show file order and depth-first
    // order at once.
    rig.addFile("mem/order.ccbi", R"({"layout": 1, "root": {"class": "Recorder", "tag": 1,
        "props": [["rotation", "degrees", 5], ["contentSize", "size", {"w": 300, "h": 200}],
                  ["position", "position", {"x": 1, "y": 2}]],
        "children": [{"class": "Recorder", "tag": 2,
                      "props": [["position", "position", {"x": 50, "y": 50, "type": 4}],
                                ["rotation", "degrees", 1]],
                      "children": [{"class": "Recorder", "tag": 3}]},
                     {"class": "Recorder", "tag": 4}]}})");
    Node* root = LayoutReader::create(library)->read("mem/order.ccbi", nullptr, Size(100, 80));
    ASSERT_NE(root, nullptr);
    // The root's position still sees 100x80 after its contentSize is set, because a node is
    // measured against its container and not against itself. Node 2 sees 300x200, so the root's
    // size must be in place before its children are read. The listeners run 3, 2, 4, 1: each node
    // after its own children, which are attached by then.
    EXPECT_EQ(g_journal, (std::vector<std::string>{
                             "create under none", "rotation in 100x80", "contentSize in 100x80",
                             "position in 100x80", "create under 1", "position in 300x200",
                             "rotation in 300x200", "create under 2", "loaded 3 with 0 children",
                             "loaded 2 with 1 children", "create under 1",
                             "loaded 4 with 0 children", "loaded 1 with 2 children"}));
    // Type 4 is a percentage of the container: 50% of 300 is 150 and 50% of 200 is 100.
    EXPECT_EQ(root->getChildByTag(2)->getPosition(), Point(150, 100));
}

TEST(LayoutReader, ALabelRendersOnceAfterAllItsProperties) {
    test::Rig rig;
    NodeLoaderLibrary* library = NodeLoaderLibrary::createDefault();
    library->registerLoader("Counted", CountingLabelLoader::create());
    // Several of these properties change how the text looks, and the font size comes twice.
    // Rendering on each change would take the count well past two.
    rig.addFile("mem/label.ccbi", R"({"layout": 1, "root": {"class": "Counted", "props": [
        ["string", "text", "a long text wrapped in its box"], ["fontSize", "float", 30],
        ["fontSize", "float", 20], ["fontName", "font", "Magneto.ttf"],
        ["dimensions", "size", {"w": 90, "h": 0}], ["horizontalAlignment", "integer", 2],
        ["position", "position", {"x": 5, "y": 6}]]}})");
    auto* label = dynamic_cast<CountingLabel*>(
        LayoutReader::create(library)->read("mem/label.ccbi", nullptr, Size(100, 80)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->renderings, 2);  // made, then loaded
    EXPECT_EQ(label->getFontSize(), 20);
    // Compares with a wrap at size 20 and width 90, the final values. Lines kept from an earlier
    // size could be wrong even while the getters are right.
    EXPECT_EQ(label->getLines().size(), Label::wrap(label->getString(), 20, 90).size());
    EXPECT_EQ(label->getContentSize().width, 90);
    EXPECT_EQ(label->getPosition(), Point(5, 6));
    label->setString("after");
    EXPECT_EQ(label->renderings, 3);  // no hold left behind
}

TEST(LayoutReader, PositionAndSizeTypesMeasureAgainstTheContainer) {
    const Size c(400, 300);
    // In a container of 400 by 300, type 1 gives 300 - 20 = 280 for y, type 3 gives 400 - 10 = 390
    // for x, and type 2 does both. Type 4 takes 10% of 400 and 20% of 300. Types 0, 5 and 7 leave
    // the point as it is.
    struct PositionCase {
        int type;
        Point expected;
    } positions[] = {
        {0, Point(10, 20)}, {1, Point(10, 280)}, {2, Point(390, 280)}, {3, Point(390, 20)},
        {4, Point(40, 60)}, {5, Point(10, 20)},  {7, Point(10, 20)},
    };
    for (const PositionCase& p : positions)
        EXPECT_EQ(LayoutReader::absolutePosition(Point(10, 20), p.type, c), p.expected) << p.type;
    // Type 1 subtracts from the container: 400 - 50 = 350 and 300 - 10 = 290. Type 2 takes both
    // sides as percentages, 200 and 30, type 3 just the width and type 4 just the height. The
    // other numbers, a negative one among them, leave the size unchanged.
    struct SizeCase {
        int type;
        Size expected;
    } sizes[] = {
        {0, Size(50, 10)}, {1, Size(350, 290)}, {2, Size(200, 30)}, {3, Size(200, 10)},
        {4, Size(50, 30)}, {5, Size(50, 10)},   {-1, Size(50, 10)},
    };
    for (const SizeCase& s : sizes)
        EXPECT_EQ(LayoutReader::absoluteSize(Size(50, 10), s.type, c), s.expected) << s.type;

    // In a file: the root measures against the read's container, a child against its parent.
    test::Rig rig;
    useEngineData();
    Node* root = LayoutReader::create()->read("layouts/containers.ccbi", nullptr, Size(100, 50));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(90, 30));
    // The expected numbers are those the tables give for types 2 and 3 in a 400 by 300 container,
    // so the 100 by 50 given to the read does not reach this far down.
    Node* inner = root->getChildByTag(1)->getChildByTag(2);
    EXPECT_EQ(inner->getPosition(), Point(390, 280));
    EXPECT_EQ(inner->getContentSize(), Size(200, 10));
}

TEST(LayoutReader, SixReadsGiveSixSeparateTreesThatFreeCompletely) {
    test::Rig rig;
    useEngineData();
    LayoutReader::create()->read("layouts/panel.ccbi");  // fills the image and frame caches
    // Lets go of the tree and reader from the warm-up read. If they were still alive, they would
    // be part of the figure below and could hide a leak of the same size.
    AutoreleasePool::current()->drain();
    long before = rig.liveObjects();
    {
        // Declared before the reader, so leaving the block releases the reader first and the trees
        // after it.
        std::vector<RefPtr<Node>> trees;
        RefPtr<LayoutReader> reader(LayoutReader::create());
        for (int i = 0; i < 6; ++i) trees.emplace_back(reader->read("layouts/panel.ccbi"));
        for (int i = 0; i < 6; ++i) {
            ASSERT_NE(trees[i].get(), nullptr);
            // Compares each pair once. The head nodes are compared as well, since two different
            // roots could still share a child.
            for (int j = 0; j < i; ++j) {
                EXPECT_NE(trees[i].get(), trees[j].get());
                EXPECT_NE(trees[i]->getChildByTag(22), trees[j]->getChildByTag(22));
            }
            EXPECT_EQ(trees[i]->getChildrenCount(), 6u);
        }
        trees[0]->getChildByTag(22)->setPosition(Point(1, 1));
        EXPECT_EQ(trees[5]->getChildByTag(22)->getPosition(), Point(320, 91));
        // Drains while the references above still hold the trees, so that those are the last
        // owners and leaving the block frees everything.
        AutoreleasePool::current()->drain();
    }
    AutoreleasePool::current()->drain();
    EXPECT_EQ(rig.liveObjects(), before);
}

TEST(LayoutReader, GameLoaderReplacesTheNodeAndAppliesThePositionRuleTwice) {
    test::Rig rig;
    useEngineData();
    NodeLoaderLibrary* library = NodeLoaderLibrary::createDefault();
    library->registerLoader("GameSprite", GameSpriteLoader::create());
    rig.addFile("mem/game.ccbi", R"({"layout": 1, "root": {"class": "Node",
        "props": [["position", "position", {"x": 30, "y": 40, "type": 1}]],
        "children": [{"class": "GameSprite", "tag": 1,
                      "props": [["displayFrame", "spriteFrame", {"sheet": "sheets/icons.plist", "name": "icon_coin.png"}],
                                ["position", "position", {"x": 30, "y": 40, "type": 1}],
                                ["offset", "position", {"x": 1, "y": 1}]]}]}})");
    Node* root = LayoutReader::create(library)->read("mem/game.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), Point(30, 920));  // the base loader converts once
    auto* sprite = childAs<GameSprite>(root, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureRect(), Rect(10, 12, 32, 30));  // the base handler still serves
    EXPECT_EQ(sprite->getPosition(), Point(30, 40));  // twice from the top: back to (x, y)
    // The game loader does not take this name over, so it went on to the base handler, which knows
    // no offset.
    EXPECT_TRUE(rig.logContains("Unexpected property: 'offset'!"));

    // A loader registered under a base name replaces the base loader.
    library->registerLoader("Sprite", GameSpriteLoader::create());
    // The file names just the base class, so getting the game's sprite shows that the later
    // registration won.
    rig.addFile("mem/sprite.ccbi", R"({"layout": 1, "root": {"class": "Sprite"}})");
    EXPECT_NE(dynamic_cast<GameSprite*>(LayoutReader::create(library)->read("mem/sprite.ccbi")),
              nullptr);
}
