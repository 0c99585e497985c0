// The team's skill pictures: icons by type, their column, the marks' turns labels, the time-stop
// dial's life and the auto battle's draws.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Battle/Model/ZyStoneBoardModel.h"
#include "Battle/Scene/ZyBattleRules.h"
#include "Battle/Scene/ZySkillViews.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyLabel.h"
#include "engine/scene/Scene.h"
#include "engine/test/Rig.h"

namespace {

// An effect of a kind with its pet-type filter.
class PetTypeEffect : public ZySkillEffect {
public:
    // No configuration is parsed: the two values are written straight into the fields, and the
    // overrides below answer from them. A test can so pair any kind with any pet type without
    // going through the factory.
    static PetTypeEffect* create(int type, int petType) {
        auto* effect = new PetTypeEffect();
        effect->m_type = type;
        effect->m_petType = petType;
        return engine::finishCreate(effect, true);
    }
    int getSkillEffectType() const override { return m_type; }
    int getSkillAttackpetType() const override { return m_petType; }

private:
    int m_type = 0;
    int m_petType = 0;
};

}  // namespace

TEST(ZySkillViews, IconsByTypeAndTheirColumn) {
    engine::test::Rig rig;
    struct Row {
        int type, petType;
        unsigned children;
    };
    // Two pet types: two pictures and two arrows; one: a picture and an arrow; 18 as one
    // with its arrow; 19, 26, 27 a picture; other kinds nothing.
    const Row rows[] = {{17, 23, 4}, {17, 4, 2}, {17, 0, 2}, {18, 0, 2},
                        {19, 0, 1},  {26, 0, 1}, {27, 0, 1}, {14, 0, 0}};
    // hasIcon has to agree with createIconNode: it is true exactly for the types whose node came
    // back with children.
    for (const Row& r : rows) {
        PetTypeEffect* effect = PetTypeEffect::create(r.type, r.petType);
        EXPECT_EQ(ZySkillViews::createIconNode(effect)->getChildrenCount(), r.children)
            << r.type << "/" << r.petType;
        EXPECT_EQ(ZySkillViews::hasIcon(r.type), r.children > 0) << r.type;
    }

    // The column skips kinds without icons and effects missing a node.
    engine::Array* effects = engine::Array::create();
    ZySkillMarks* marks = ZySkillMarks::create();
    // Type 14 has no icon, and 26 would have one but gets no mark. Only 17 and 19 can be placed,
    // so the layout returns 2.
    for (int type : {17, 14, 19, 26}) {
        PetTypeEffect* effect = PetTypeEffect::create(type, 0);
        if (type != 26)
            marks->set(effect, ZySkillViews::createIconNode(effect),
                       ZyLabel::create("2", "JLinXin.ttf", 22));
        effects->addObject(effect);
    }
    EXPECT_EQ(ZySkillViews::layoutIcons(effects, marks), 2);
    // Index 2 of the array is the effect of type 19. It lands in slot 1, not 2, because the
    // skipped 14 before it takes up no room in the column.
    auto* second = effects->objectAtIndexAs<ZySkillEffect>(2);
    EXPECT_EQ(
        marks->iconOf(second)->getPosition(),
        ZyGetScreenPoint(ZySkillViews::kIconX, ZyBattleRules::iconSlotY(1), kZyAlignmentTopLeft));
    // Only x is compared here; the label's height is left unchecked.
    EXPECT_EQ(marks->labelOf(second)->getPosition().x,
              ZyGetScreenPoint(ZySkillViews::kLabelX, 0, kZyAlignmentTopLeft).x);
}

TEST(ZySkillMarks, AnEffectsTurnsGoIntoTheLabelOfEachMarkOfIt) {
    engine::test::Rig rig;
    SceneManager::sharedInstance();  // the UI port
    PetTypeEffect* effect = PetTypeEffect::create(18, 0);
    ZySkillMarks* marks = ZySkillMarks::create();
    ZySkillMarks* other = ZySkillMarks::create();
    ZyLabel* label = ZyLabel::create("4", "JLinXin.ttf", 22);
    ZyLabel* otherLabel = ZyLabel::create("4", "JLinXin.ttf", 22);
    // A mark may come without an icon; the label alone is enough to receive the turns.
    marks->set(effect, nullptr, label);
    effect->setEffectTime(3);
    EXPECT_EQ(label->getString(), "3");
    EXPECT_EQ(otherLabel->getString(), "4") << "a label no mark holds is left alone";
    // From here two sets of marks hold the same effect, so one setEffectTime has to reach both.
    other->set(effect, nullptr, otherLabel);
    engine::Node* notALabel = engine::Node::create();
    // Setting the effect again replaces its earlier label, which is why that label stays at 3
    // while the other one goes to 2.
    marks->set(effect, nullptr, notALabel);
    effect->setEffectTime(2);  // a node that is not a label is left alone
    EXPECT_EQ(label->getString(), "3");
    EXPECT_EQ(otherLabel->getString(), "2");
    // Once forgotten, the mark gets no more updates: the label keeps 2 although the effect goes to
    // 1.
    other->forget(effect);
    effect->setEffectTime(1);
    EXPECT_EQ(otherLabel->getString(), "2");
}

TEST(ZySkillViews, TimeStopDialLeavesAfterItsHands) {
    engine::test::Rig rig;
    engine::Scene* scene = rig.runScene();
    // The dial is made for 5 seconds. It must still be there at 5.1 and be gone by 5.4, so its
    // removal comes shortly after the hands finish.
    engine::Node* dial = ZySkillViews::createTimeStopDial(5, 960);
    scene->addChild(dial);
    EXPECT_EQ(dial->getTag(), ZySkillViews::kTimeStopTag);
    rig.advance(5.1);
    EXPECT_EQ(scene->getChildByTag(ZySkillViews::kTimeStopTag), dial);
    rig.advance(0.3);
    EXPECT_EQ(scene->getChildByTag(ZySkillViews::kTimeStopTag), nullptr);
}

TEST(ZySkillViews, AutoChainsDrawTheCountFirstAndAtLeastThree) {
    engine::test::Rig rig;
    for (long seed : {1L, 7L, 42L, 1234L}) {
        // The count is worked out from the first draw after the seed. Seeding again with the same
        // value makes drawAutoChains meet that same draw, so the sizes match only if it draws the
        // count before any chain's type.
        srand48(seed);
        const int count =
            ZyStoneBoardModel::autoBattleCombosForDraw(static_cast<int>(lrand48() % 1000));
        srand48(seed);
        const std::vector<int> chains = ZySkillViews::drawAutoChains(nullptr);
        EXPECT_EQ(static_cast<int>(chains.size()), count) << seed;
        EXPECT_GE(chains.size(), 3u);
        // Each chain is a stone type from 0 to 5, both ends included.
        for (int type : chains) {
            EXPECT_GE(type, 0);
            EXPECT_LE(type, 5);
        }
    }
}
