// The summon animation: the pearl and egg of a star, where the eggs of many cards stand, its end
// with and without the callback, the touch switch it holds, and how it ends when it cannot play.
#include "Pets/ZySummonPetEffect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../PetFixture.h"
#include "../ScreenFixture.h"
#include "../UiFixture.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyHttpLoadingLayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture.h"
#include "engine/test/Rig.h"

namespace {

// Records the end calls and what they carried.
struct Ends : engine::Object {
    // There is nothing to initialise, so finishCreate is simply told that it succeeded.
    static Ends* create() { return engine::finishCreate(new Ends(), true); }
    void onEnd(engine::Object* reward) {
        ++calls;
        got = reward;
    }
    int calls = 0;
    engine::Object* got = nullptr;
};

// The end receiver is held by the rig, so it outlives an effect that calls it on the way out.
struct SummonRig {
    engine::test::Rig rig;
    ZyLayer* screen = nullptr;
    engine::RefPtr<Ends> ends = Ends::create();

    // Without the sheets the data folder is not on the search path, and the summon finds none of
    // its pictures. The screen is pushed and stepped once, so that it is on stage before an effect
    // is added to it.
    explicit SummonRig(bool withSheets = true) {
        testscreen::useDesignSize();
        if (withSheets)
            engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        screen = ZyLayer::create();
        SceneManager::sharedInstance()->pushLayer(screen);
        rig.stepFrames(1);
    }
    // Held, so that the test can look at it after it has gone.
    engine::RefPtr<ZySummonPetEffect> play(int star, bool many, engine::Object* reward = nullptr) {
        engine::RefPtr<ZySummonPetEffect> effect = ZySummonPetEffect::create(star, many);
        // The end action is set before the effect is added, because an effect that cannot play
        // ends on its first frame and would otherwise have nobody to call.
        effect->setEndAction(ends, engine::selector<engine::ObjectSelector>(&Ends::onEnd), reward);
        screen->addChild(effect, 100);
        rig.stepFrames(1);
        return effect;
    }
    static bool touchesOn() {
        return engine::Director::getInstance()->getTouchDispatcher()->isDispatchEvents();
    }
    // The parent tells whether the effect is still there. The pointer stays good after it has left
    // because play returns a held reference.
    bool onStage(ZySummonPetEffect* effect) const { return effect->getParent() == screen; }
    // Steps until the effect has left; false when it is still there after `seconds`.
    bool leaves(ZySummonPetEffect* effect, double seconds) {
        // Turns seconds into frames at 60 a second, so 10 s are 600 steps.
        return rig.stepUntil([&] { return !onStage(effect); }, static_cast<int>(seconds * 60));
    }
};

// The ids run from "1", so each card in the bundle is distinct. With cards = 0 the bundle has an
// empty list, the case that raises the internal check.
ZyTreasureData* bundleOf(int cards, int star = 3) {
    ZyTreasureData* bundle = ZyTreasureData::create();
    engine::Array* pets = engine::Array::create();
    for (int i = 0; i < cards; ++i)
        pets->addObject(testpets::Card::pet(std::to_string(i + 1), 157).star(star).make());
    bundle->setPets(pets);
    return bundle;
}

}  // namespace

TEST(ZySummonPetEffect, TheStarPicksThePearlAndTheEgg) {
    struct Case {
        int star;
        const char* pearlFrame;
        const char* egg;
    };
    // Stars above 5 are treated as 5 and a star of 0 as 1. Stars 1 and 2 share the green pearl and
    // differ only in their eggs.
    const Case cases[] = {
        {7, "goldenPearl_01.png", "summonEgg5.png"}, {5, "goldenPearl_01.png", "summonEgg5.png"},
        {4, "silverPearl_01.png", "summonEgg4.png"}, {3, "bluePearl_01.png", "summonEgg3.png"},
        {2, "greenPearl_01.png", "summonEgg2.png"},  {1, "greenPearl_01.png", "summonEgg1.png"},
        {0, "greenPearl_01.png", "summonEgg1.png"},
    };
    for (const Case& c : cases) {
        SummonRig r;
        engine::RefPtr<ZySummonPetEffect> effect = r.play(c.star, false);
        ASSERT_TRUE(effect->hasFirstStage()) << c.star;
        auto* pearl =
            dynamic_cast<engine::Sprite*>(effect->getChildByTag(ZySummonPetEffect::kPearlTag));
        ASSERT_NE(pearl, nullptr);
        // The pearl sprite exists before its animation has given it a picture. Stopping on the
        // first tick that has one catches frame 01, which is the frame compared below.
        ASSERT_TRUE(r.rig.stepUntil([&] { return pearl->displayFrame() != nullptr; }, 200));
        EXPECT_TRUE(pearl->displayFrame()->isEqual(
            engine::SpriteFrameCache::getInstance()->spriteFrameByName(c.pearlFrame)))
            << c.star;
        // The egg is added only later in the animation, so its tag finds nothing at first.
        ASSERT_TRUE(r.rig.stepUntil(
            [&] { return effect->getChildByTag(ZySummonPetEffect::kEggTag) != nullptr; }, 300));
        auto* egg =
            dynamic_cast<engine::Sprite*>(effect->getChildByTag(ZySummonPetEffect::kEggTag));
        EXPECT_EQ(egg->getTexture()->getKey(), c.egg) << c.star;
    }
}

TEST(ZySummonPetEffect, EggsOfManyCardsStandInRowsFromTheBottomCentre) {
    struct Case {
        unsigned n;
        std::vector<engine::Point> at;
    };
    // Eggs in a row are 115 apart, five to a row, and the next row is 200 lower. With ten cards
    // the row runs from -220 to -220 + 4 x 115 = 240, and card 5 starts again at -220 with y 400.
    // Where a row starts depends on the number of cards: -80 for two, -120 for three.
    const Case cases[] = {
        {1, {{-220, 600}}},
        {2, {{-80, 600}, {35, 600}}},
        {3, {{-120, 600}, {-5, 600}, {110, 600}}},
        {10,
         {{-220, 600},
          {-105, 600},
          {10, 600},
          {125, 600},
          {240, 600},
          {-220, 400},
          {-105, 400},
          {10, 400},
          {125, 400},
          {240, 400}}},
    };
    for (const Case& c : cases)
        for (unsigned i = 0; i < c.n; ++i) {
            // The offset depends only on the index and the count, so it can be checked without
            // playing a summon.
            const engine::Point p = ZySummonPetEffect::eggOffset(i, c.n);
            EXPECT_FLOAT_EQ(p.x, c.at[i].x) << c.n << " cards, card " << i;
            EXPECT_FLOAT_EQ(p.y, c.at[i].y) << c.n << " cards, card " << i;
        }

    // On screen: two cards' eggs from the bottom centre, their heads 100 lower, then it leaves
    // without a call.
    SummonRig r;
    engine::RefPtr<ZyTreasureData> bundle = bundleOf(2);
    engine::RefPtr<ZySummonPetEffect> effect = r.play(3, true, bundle);
    ASSERT_TRUE(effect->hasFirstStage());
    // Each egg carries the base tag plus its index. Waiting for the last one means that the loop
    // below finds both.
    ASSERT_TRUE(r.rig.stepUntil(
        [&] { return effect->getChildByTag(ZySummonPetEffect::kEggTag + 1) != nullptr; }, 400));
    for (unsigned i = 0; i < 2; ++i) {
        const engine::Point egg =
            effect->getChildByTag(ZySummonPetEffect::kEggTag + static_cast<int>(i))->getPosition();
        // 320 is half the width of the stage. The two eggs stand at 320 - 80 = 240 and 320 + 35 =
        // 355.
        EXPECT_FLOAT_EQ(egg.x, 320 + ZySummonPetEffect::eggOffset(i, 2).x);
        EXPECT_FLOAT_EQ(egg.y, 600);
        const engine::Point head =
            effect->getChildByTag(ZySummonPetEffect::kHeadTag + static_cast<int>(i))->getPosition();
        EXPECT_FLOAT_EQ(head.y, 500);
    }
    EXPECT_TRUE(r.leaves(effect, 10));
    // An end action was set here as well, but the form for many cards leaves without calling it.
    EXPECT_EQ(r.ends->calls, 0);
    EXPECT_TRUE(SummonRig::touchesOn());
}

// The one-card form hands its end the object it was given, once, and touches come back only
// when it has left.
TEST(ZySummonPetEffect, TheOneCardFormCallsBackOnceWithItsReward) {
    SummonRig r;
    engine::RefPtr<ZyTreasureData> bundle = bundleOf(1);
    engine::RefPtr<ZySummonPetEffect> effect = r.play(4, false, bundle);
    // One frame on stage is enough for the effect to have turned touches off.
    EXPECT_FALSE(SummonRig::touchesOn());
    // A look at the middle of the animation: the effect is still there and touches are still off.
    r.rig.advance(3.0);
    EXPECT_TRUE(r.onStage(effect));
    EXPECT_FALSE(SummonRig::touchesOn());
    EXPECT_TRUE(r.leaves(effect, 8));
    EXPECT_EQ(r.ends->calls, 1);
    // The receiver gets the very object that was handed in, not a copy of it.
    EXPECT_EQ(r.ends->got, bundle.get());
    EXPECT_TRUE(SummonRig::touchesOn());
    // Five more seconds would show a late second call from anything still scheduled.
    r.rig.advance(5.0);
    EXPECT_EQ(r.ends->calls, 1);
}

// A wait overlay that goes while the summon plays lets no tap through; the summon's end does.
TEST(ZySummonPetEffect, TouchesStayOffUntilBothTheOverlayAndTheSummonHaveGone) {
    SummonRig r;
    engine::RefPtr<testui::Presses> presses = testui::Presses::create();
    ZyButton* button = testui::menuButton(r.rig, presses, engine::Point(320, 100));
    r.screen->addChild(button);
    // The overlay is up before the summon starts and goes while it plays, so the two holds on the
    // touches overlap. If hiding the overlay simply turned touches on, the first tap would press
    // the button.
    r.screen->showNetWorkLoading();
    engine::RefPtr<ZySummonPetEffect> effect = r.play(5, false);
    r.screen->hideNetWorkLoading();
    r.rig.stepFrames(1);
    r.rig.tap(engine::Point(320, 100));
    EXPECT_EQ(presses->count, 0);
    ASSERT_TRUE(r.leaves(effect, 10));
    r.rig.tap(engine::Point(320, 100));
    // The count is 1, so the tap made during the summon was dropped and not kept for later.
    EXPECT_EQ(presses->count, 1);
}

// A summon that cannot play ends on its first frame on stage: the one-card form still calls
// back, an empty bundle raises the internal check first, and a button works right after.
TEST(ZySummonPetEffect, WhatCannotPlayEndsAtOnceAndLeavesTouchesOn) {
    // The last two fields are what is expected: calls to the end action, and message boxes raised
    // by the internal check.
    struct Case {
        const char* what;
        bool sheets;
        bool many;
        int cards;
        int calls;
        size_t checks;
    };
    // The three rows fail in different ways: a missing pearl, no pictures at all, and no cards.
    // Only the one-card form calls back, and only the empty bundle raises the check.
    const Case cases[] = {
        {"no pearl sheet, one card", true, false, 1, 1, 0},
        {"no pictures at all, many cards", false, true, 3, 0, 0},
        {"an empty bundle", true, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SummonRig r(c.sheets);
        // A pearl sheet without frames: the scroll is there, the pearl is not.
        if (c.sheets && !c.many)
            r.rig.addFile("Gacha_PearlEffect.plist",
                          "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key>"
                          "<dict/></dict></plist>");
        engine::RefPtr<testui::Presses> presses = testui::Presses::create();
        ZyButton* button = testui::menuButton(r.rig, presses, engine::Point(320, 100));
        r.screen->addChild(button);
        engine::RefPtr<ZyTreasureData> bundle = bundleOf(c.cards);
        engine::RefPtr<ZySummonPetEffect> effect = r.play(3, c.many, bundle);
        // play has already stepped once, so the effect has had two frames in which to end and
        // leave.
        r.rig.stepFrames(1);
        EXPECT_FALSE(r.onStage(effect)) << c.what;
        EXPECT_EQ(r.ends->calls, c.calls) << c.what;
        // Other message boxes may be recorded too, so only those with the title of the internal
        // check are counted.
        size_t checks = 0;
        for (const engine::MessageBoxRecord& box : r.rig.messageBoxes())
            checks += box.title == "Assert error";
        EXPECT_EQ(checks, c.checks) << c.what;
        // Proves that touches are back on without waiting: the tap reaches the button straight
        // after the failed summon.
        r.rig.tap(engine::Point(320, 100));
        EXPECT_EQ(presses->count, 1) << c.what;
    }
}

TEST(ZySoulItem, BadgesForOneAndThreeOnTheBackdrop) {
    // The item is only built and looked at, never put on a screen, so the bare rig and the search
    // path are enough.
    engine::test::Rig rig;
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
    struct Case {
        ZySoulItemType type;
        int count;
        const char* icon;
        const char* badge;  // null: none
    };
    // The badge differs by type as well as by count: the names end in 2 for gold and in 1 for
    // silver. A count of 2 has no badge, yet the item is still made with its icon.
    const Case cases[] = {
        {kZySoulGold, 1, "goldSoul_icon.png", "x1_2.png"},
        {kZySoulGold, 3, "goldSoul_icon.png", "x3_2.png"},
        {kZySoulSilver, 1, "sliverSoul_icon.png", "x1_1.png"},
        {kZySoulSilver, 3, "sliverSoul_icon.png", "x3_1.png"},
        {kZySoulSilver, 2, "sliverSoul_icon.png", nullptr},
    };
    for (const Case& c : cases) {
        ZySoulItem* item = ZySoulItem::create(c.type, c.count);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getContentSize().width, 120);  // the backdrop's
        auto* icon = dynamic_cast<engine::Sprite*>(item->getChildByTag(ZySoulItem::kIconTag));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getTexture()->getKey(), c.icon);
        auto* badge = dynamic_cast<engine::Sprite*>(item->getChildByTag(ZySoulItem::kBadgeTag));
        // The cast of a missing child is null as well, so this checks that no badge was added. The
        // row ends here because there is no picture to read.
        if (!c.badge) {
            EXPECT_EQ(badge, nullptr) << c.count;
            continue;
        }
        ASSERT_NE(badge, nullptr) << c.count;
        EXPECT_EQ(badge->getTexture()->getKey(), c.badge);
        // On an item 120 wide this puts the badge in the right-hand part.
        EXPECT_FLOAT_EQ(badge->getPosition().x, 96);
    }
}
