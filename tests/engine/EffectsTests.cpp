// Effects: gradient layers, progress timers, particle systems and motion streaks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ActionInterval.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

Scene* runScene(test::Rig& rig) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    rig.stepFrames(1);
    return scene;
}

std::vector<DrawItem> itemsOf(const test::Rig& rig, const Node* node) {
    std::vector<DrawItem> out;
    for (const DrawItem& item : rig.drawItems()) {
        if (item.node == node) out.push_back(item);
    }
    return out;
}

}  // namespace

TEST(GradientLayers, DrawBothEndsAlongTheirDirection) {
    test::Rig rig;
    Scene* scene = runScene(rig);
    GradientLayer* plain = GradientLayer::create(Color4(255, 0, 0, 255), Color4(0, 0, 255, 128));
    scene->addChild(plain);
    GradientLayer* sideways = GradientLayer::create(Color4(0, 0, 0, 0), Color4(255, 255, 255, 255), Point(1, 0));
    sideways->setContentSize(Size(100, 50));
    sideways->setPosition(Point(10, 20));
    scene->addChild(sideways);

    std::vector<DrawItem> items = itemsOf(rig, plain);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawKind::GradientLayer);
    EXPECT_EQ(items[0].worldBox(), Rect(0, 0, 640, 960));  // the window by default
    EXPECT_EQ(items[0].startColor, Color4(255, 0, 0, 255));
    EXPECT_EQ(items[0].endColor, Color4(0, 0, 255, 128));
    EXPECT_EQ(items[0].direction, Point(0, -1));
    EXPECT_EQ(items[0].opacity, 255);
    items = itemsOf(rig, sideways);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].worldBox(), Rect(10, 20, 100, 50));
    EXPECT_EQ(items[0].direction, Point(1, 0));

    // The colourable colour is the start's; a fade scales the whole layer, ends untouched.
    plain->setColor(Color3(0, 255, 0));
    EXPECT_EQ(plain->getStartColor(), Color4(0, 255, 0, 255));
    plain->runAction(FadeOut::create(0.1f));
    rig.stepFrames(8);
    items = itemsOf(rig, plain);
    EXPECT_EQ(items[0].opacity, 0);
    EXPECT_EQ(items[0].startColor, Color4(0, 255, 0, 255));
    EXPECT_EQ(items[0].endColor, Color4(0, 0, 255, 128));
}
