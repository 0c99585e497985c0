// The team's skill pictures: icons by type, their column, the time-stop dial's life and the auto
// battle's draws.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Battle/Model/ZyStoneBoardModel.h"
#include "Battle/Scene/ZyBattleRules.h"
#include "Battle/Scene/ZySkillViews.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyLabel.h"
#include "engine/scene/Scene.h"
#include "engine/test/Rig.h"

namespace {

// An effect of a kind with its pet-type filter.
class PetTypeEffect : public ZySkillEffect {
public:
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
    for (const Row& r : rows) {
        PetTypeEffect* effect = PetTypeEffect::create(r.type, r.petType);
        EXPECT_EQ(ZySkillViews::createIconNode(effect)->getChildrenCount(), r.children)
            << r.type << "/" << r.petType;
        EXPECT_EQ(ZySkillViews::hasIcon(r.type), r.children > 0) << r.type;
    }

    // The column skips kinds without icons and effects missing a node.
    engine::Array* effects = engine::Array::create();
    for (int type : {17, 14, 19, 26}) {
        PetTypeEffect* effect = PetTypeEffect::create(type, 0);
        if (type != 26) {
            effect->setIconNode(ZySkillViews::createIconNode(effect));
            effect->setTurnsLabel(ZyLabel::create("2", "JLinXin.ttf", 22));
        }
        effects->addObject(effect);
    }
    EXPECT_EQ(ZySkillViews::layoutIcons(effects), 2);
    auto* second = effects->objectAtIndexAs<ZySkillEffect>(2);
    EXPECT_EQ(
        second->getIconNode()->getPosition(),
        ZyGetScreenPoint(ZySkillViews::kIconX, ZyBattleRules::iconSlotY(1), kZyAlignmentTopLeft));
    EXPECT_EQ(second->getTurnsLabel()->getPosition().x,
              ZyGetScreenPoint(ZySkillViews::kLabelX, 0, kZyAlignmentTopLeft).x);
}

TEST(ZySkillViews, TimeStopDialLeavesAfterItsHands) {
    engine::test::Rig rig;
    engine::Scene* scene = rig.runScene();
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
        srand48(seed);
        const int count =
            ZyStoneBoardModel::autoBattleCombosForDraw(static_cast<int>(lrand48() % 1000));
        srand48(seed);
        const std::vector<int> chains = ZySkillViews::drawAutoChains();
        EXPECT_EQ(static_cast<int>(chains.size()), count) << seed;
        EXPECT_GE(chains.size(), 3u);
        for (int type : chains) {
            EXPECT_GE(type, 0);
            EXPECT_LE(type, 5);
        }
    }
}
