// The team bar: blink numbers, head cells hearing their unit, faces turning or shaking, and the
// cells' place as the start of the team's attacks.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../../SnapshotFixture.h"
#include "../Model/BattleFixtures.h"
#include "../TeamFixture.h"
#include "Battle/AttackForce/ZyAtkForceController.h"
#include "Battle/AttackForce/ZyAtkPetInfo.h"
#include "Battle/AttackForce/ZyAttackForceBar.h"
#include "Battle/AttackForce/ZyBlinkNumberLabel.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "engine/scene/Scene.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

using namespace battletest;

namespace {

// Runs the attack-force controller with its bar of head cells inside a live scene, moving time and
// touches through the rig and reading back numbers, faces, pop-ups, notices and colours. Units and
// their equipment are placed first, and start() then builds the controller over them. Animated
// results are read after rig.advance(), while changes that must happen at once are read with no
// time in between. The controller is held by reference count, so a test may take it off the scene
// and start another.
class ZyAttackForceBarTest : public TeamTest {
protected:
    void SetUp() override {
        TeamTest::SetUp();
        scene = rig.runScene();
    }
    ZyAtkForceController* start() {
        controller = ZyAtkForceController::create();
        scene->addChild(controller);
        // One frame runs with the controller on the scene before a test reads its cells.
        rig.stepFrames(1);
        return controller.get();
    }
    void TearDown() override {
        // A test that never calls start() leaves this null, as the blink number and pop-up row
        // tests do.
        if (controller) controller->removeFromParent();
    }

    engine::Scene* scene = nullptr;
    engine::RefPtr<ZyAtkForceController> controller;
};

}  // namespace

TEST_F(ZyAttackForceBarTest, BlinkNumbersCountBothWaysAndAMissingFontBreaksNothing) {
    EXPECT_EQ(ZyBlinkNumberLabel::fontForType(0), "bluenum.fnt");
    EXPECT_EQ(ZyBlinkNumberLabel::fontForType(4), "purplenum.fnt");
    // A negative type still yields a font name, the red one, so a caller always has something to
    // load.
    EXPECT_EQ(ZyBlinkNumberLabel::fontForType(-3), "rednum.fnt");
    ZyBlinkNumberLabel* label = ZyBlinkNumberLabel::create("no-such-font.fnt");
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    label->blinkToNumber(400, 0.4f);
    // Halfway through a 0.4 s count from 0 to 400 an even count stands near 200. The bounds of 100
    // and 300 leave room for frame rounding.
    rig.advance(0.2);
    EXPECT_GT(label->getNumber(), 100);
    EXPECT_LT(label->getNumber(), 300);
    // 0.2 + 0.25 s is past the 0.4 s count, so the number must now rest exactly on its target and
    // not overshoot.
    rig.advance(0.25);
    EXPECT_EQ(label->getNumber(), 400);
    EXPECT_EQ(label->getString(), "400");
    // The count starts from the 400 now shown and not from 0, so halfway down it stands near 250.
    label->blinkToNumber(100, 0.4f);
    rig.advance(0.2);
    EXPECT_GT(label->getNumber(), 100);
    EXPECT_LT(label->getNumber(), 400);
    rig.advance(0.25);
    EXPECT_EQ(label->getNumber(), 100);
    // No time is advanced before the check, so the number must be set inside the call itself.
    label->blinkToNumber(7, 0.0f);
    EXPECT_EQ(label->getNumber(), 7) << "a count of 0 s shows the target at once";
    label->hideAndClearToZero(0.4f);
    rig.advance(0.45);
    EXPECT_EQ(label->getNumber(), 0);
    EXPECT_FALSE(label->isVisible());
}

TEST_F(ZyAttackForceBarTest, CellsHearTheirUnitsDamageAndSubElement) {
    Card fire;
    fire.element = kPetPropertyFire;
    place(0, fire);
    // Copied from the first card so that the two units differ only in the sub element.
    Card split = fire;
    split.sub = kPetPropertyWater;
    place(1, split);
    start();
    ZyAttackForceBar* bar = controller->getAttackForceBar();
    ZyPetHeadCell* plain = bar->getPetCell(0);
    ZyPetHeadCell* withSub = bar->getPetCell(1);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(withSub, nullptr);
    // Slot 2 got no unit, so its cell is null. Code that walks the slots has to allow for gaps.
    EXPECT_EQ(bar->getPetCell(2), nullptr);
    EXPECT_EQ(plain->getSubDamageLabel(), nullptr) << "no sub element, no sub label";
    ASSERT_NE(withSub->getSubDamageLabel(), nullptr);
    EXPECT_EQ(withSub->getPetModel(), controller->getAttackForceModel()->getAttackPetModel(1));

    // The label is read 0.5 s later, the same time as the last argument here, and must have landed
    // exactly on 100 by then.
    controller->StoneBoardController_clearOneChain(std::vector<engine::Point>(3), 0, 1, 0.5f);
    rig.advance(0.5);
    EXPECT_EQ(plain->getDamageLabel()->getNumber(), 100);
    EXPECT_TRUE(plain->getDamageLabel()->isVisible());
    controller->StoneBoardController_clearOneChain(std::vector<engine::Point>(3), 0, 2, 0.5f);
    rig.advance(0.5);
    EXPECT_EQ(withSub->getSubDamageLabel()->getNumber(), 30);
    // Setting -1 takes the sub label away, so a pointer fetched earlier must not be used after
    // this call.
    withSub->setSubProperty(-1);
    EXPECT_EQ(withSub->getSubDamageLabel(), nullptr);

    // The attack starts at the cell's origin moved by (50, 50).
    engine::Point p = controller->attackStartPoint(1);
    // The cell's local origin is taken to world space because the attack start point is compared
    // in world coordinates.
    engine::Point cell = withSub->convertToWorldSpace(engine::Point(0, 0));
    EXPECT_FLOAT_EQ(p.x, cell.x + 50);
    EXPECT_FLOAT_EQ(p.y, cell.y + 50);
    // Slots 1 and 0 are neighbours, so the difference of their origins is the spacing of the
    // cells, 106.
    EXPECT_FLOAT_EQ(cell.x - bar->getPetCell(0)->convertToWorldSpace(engine::Point(0, 0)).x,
                    106.0f);
}

TEST_F(ZyAttackForceBarTest, FacesTurnWithEquipmentAndShakeWithout) {
    ZyPetData* pet = place(0, Card());
    place(1, Card());
    start();
    ZyAttackForceBar* bar = controller->getAttackForceBar();
    bar->TouchUpOutsideFlipY3D();
    // Gives the movement time to play; a shake must leave the cell on face 1.
    rig.advance(0.6);
    EXPECT_EQ(bar->getPetCell(0)->getFace(), 1) << "a team without equipment shakes";
    // start() only replaces the held reference, so the first controller has to leave the scene
    // here or both would stand in it.
    controller->removeFromParent();

    // Equipment in the second slot only still has a face to show.
    pet->addEquipData(ZyEquipData::create(), 1, false);
    // The step is set to 809 first so that the turn below can be seen to move the tutorial on.
    ZyTutorialManager::sharedInstance()->setCurrentStep(809);
    start();
    bar = controller->getAttackForceBar();
    EXPECT_EQ(bar->getPetCell(0)->getFaceCount(), 2);
    EXPECT_EQ(bar->getPetCell(1)->getFaceCount(), 1);
    // This marks the skill behind the equipment face as ready; the notice itself is brought up by
    // EquipSkillNotify().
    bar->getPetCell(0)->skillReadyNotify(1);
    bar->EquipSkillNotify();
    EXPECT_TRUE(bar->isEquipNoticeShowing());
    bar->TouchUpOutsideFlipY3D();
    // The face number changes as soon as the turn begins, before any time is advanced. The
    // portrait's own movement is checked later.
    EXPECT_EQ(bar->getPetCell(0)->getFace(), 2);
    EXPECT_EQ(bar->getPetCell(1)->getFace(), 1) << "a cell with one face does not turn";
    EXPECT_FALSE(bar->isEquipNoticeShowing());
    EXPECT_NE(ZyTutorialManager::sharedInstance()->getCurrentStep(), 809);
    rig.advance(0.6);
    // After 0.6 s the unit's portrait is squeezed to no height, which is how it is hidden while
    // the equipment face shows.
    EXPECT_FLOAT_EQ(bar->getPetCell(0)->getUnitFace()->getScaleY(), 0.0f);
    bar->RestoreFlipY3D();
    EXPECT_EQ(bar->getPetCell(0)->getFace(), 1);
    // The ready mark outlives the turn: the notice goes while the equipment faces show and returns
    // with the unit faces.
    EXPECT_TRUE(bar->isEquipNoticeShowing()) << "the ready equipment skill is announced again";
}

// Keeps each tap as a pair of slot and face, in order of arrival. Slots count from 0 and faces
// from 1.
struct RecordingReleaser : ZyHeadCellSkillReleaser {
    std::vector<std::pair<int, int>> taps;
    void tapHeadCell(int slot, int face) override { taps.emplace_back(slot, face); }
};

TEST_F(ZyAttackForceBarTest, HeadCellTouchesShowThePetReleaseTheFaceOrTurnTheCells) {
    // The picture's header gives the portrait a size of 100 by 100. Without a size there would be
    // no area to press.
    rig.addFile("petHeadUnkown.png", engine::test::pngHeader(100, 100));
    ZyPetData* pet = place(0, Card());
    place(1, Card());
    // Only slot 0 wears equipment while slot 1 is the cell pressed, so a turn shows that a touch
    // on one cell reaches the others.
    pet->addEquipData(ZyEquipData::create(), 0, false);
    start();
    controller->setNoTouch(false);  // as when the first floor has come in
    RecordingReleaser releaser;
    controller->setSkillReleaser(&releaser);
    ZyAttackForceBar* bar = controller->getAttackForceBar();
    ZyPetHeadCell* cell = bar->getPetCell(1);
    ASSERT_GT(cell->getUnitFace()->boundingBox().size.width, 0);
    // The portrait's position is relative to its cell, so the cell does the conversion to the
    // world point that touches use.
    const engine::Point face = cell->convertToWorldSpace(cell->getUnitFace()->getPosition());
    // Looked up afresh at each call because the pop-up comes and goes with the touch; a kept
    // pointer could outlive it.
    auto info = [&] {
        return dynamic_cast<ZyAtkPetInfo*>(
            controller->getChildByTag(ZyAtkForceController::kPetInfoTag));
    };

    // Held: the pop-up at the middle, 170 high without equipment; a move keeps it.
    rig.touchDown(0, face);
    ASSERT_NE(info(), nullptr);
    EXPECT_FLOAT_EQ(info()->getContentSize().height, 170);
    EXPECT_FLOAT_EQ(info()->getPosition().x, (640 - ZyAtkPetInfo::kWidth) / 2);
    EXPECT_FLOAT_EQ(info()->getPosition().y, 720);
    rig.touchMove(0, face + engine::Point(5, 5));
    EXPECT_NE(info(), nullptr);
    rig.touchUp(0, face + engine::Point(5, 5));
    EXPECT_EQ(info(), nullptr);
    ASSERT_EQ(releaser.taps.size(), 1u);
    // Slot 1 showing its first face gives (1, 1). The release was 5 points off the press but still
    // on the portrait, so it counts as a tap.
    EXPECT_EQ(releaser.taps[0], std::make_pair(1, 1));

    // Let go beside the face but above the cell's bottom: every cell with equipment turns.
    rig.touchDown(0, face);
    // Two cell sizes to the right at the same height: off the portrait, yet not below the cell.
    rig.touchUp(0, face + engine::Point(ZyPetHeadCell::kCellSize * 2, 0));
    EXPECT_EQ(info(), nullptr);
    EXPECT_EQ(bar->getPetCell(0)->getFace(), 2);
    EXPECT_EQ(releaser.taps.size(), 1u);
    // Turns the cells back so that face 1 in the next checks means that nothing turned.
    bar->RestoreFlipY3D();
    // Below the cell's bottom: no turn.
    rig.touchDown(0, face);
    rig.touchUp(0, face - engine::Point(0, ZyPetHeadCell::kCellSize));
    EXPECT_EQ(bar->getPetCell(0)->getFace(), 1);
    // A cancelled hold takes the pop-up away and turns nothing.
    rig.touchDown(0, face);
    rig.touchCancel(0);
    EXPECT_EQ(info(), nullptr);
    EXPECT_EQ(bar->getPetCell(0)->getFace(), 1);
    // A press beside every face is no cell's.
    rig.touchDown(0, face + engine::Point(0, ZyPetHeadCell::kCellSize * 3));
    EXPECT_EQ(info(), nullptr);
    // Released over the portrait, but the press began elsewhere, so no tap is recorded.
    rig.touchUp(0, face);
    EXPECT_EQ(releaser.taps.size(), 1u);

    // While the turn's cover is up no cell hears a touch.
    controller->setNoTouch(true);
    rig.touchDown(0, face);
    EXPECT_EQ(info(), nullptr);
    rig.touchUp(0, face);
    EXPECT_EQ(releaser.taps.size(), 1u);
    controller->setNoTouch(false);
    // The releaser is a local that is gone before TearDown() runs, so the controller must let go
    // of its address here.
    controller->setSkillReleaser(nullptr);
}

TEST_F(ZyAttackForceBarTest, PetInfoShowsTheRowsItsHeightHolds) {
    // The texts must be parsed before the labels are filled, since the rows below take their
    // wording from these entries.
    rig.addFile("disstr.xml",
                "<r><Str ID='313' Desp='Fire'/><Str ID='366' Desp='Ready in %d turns'/></r>");
    CGameData::sharedInstance()->ParseDisStrFile();
    ZyAtkPetInfo* info = ZyAtkPetInfo::create();
    ASSERT_NE(info, nullptr);
    scene->addChild(info);
    struct Case {
        float height;
        int rows;
    };
    // Name, element caption and element, skill caption and skill: 5; then the cool-down and
    // the two equipment rows of two.
    for (const Case& c : {Case{130, 5}, Case{170, 6}, Case{230, 8}, Case{290, 10}}) {
        info->setPetInfoSize(engine::Size(300, c.height));
        EXPECT_EQ(info->visibleRows(), c.rows) << c.height;
    }
    info->setSkillCoolDown(3);
    // Rows count from 0, so 5 is the sixth row, the cool-down, with its number put in place of %d.
    EXPECT_EQ(info->getRowLabel(5)->getString(), "Ready in 3 turns");
    info->setProperty(kPetPropertyFire);
    EXPECT_EQ(info->getRowLabel(2)->getString(), "Fire");
}

TEST_F(ZyAttackForceBarTest, TheEquipNoticeLightsItsGlowsInTurnWhileAnEquipmentSkillIsReady) {
    ZyPetData* pet = place(0, Card());
    pet->addEquipData(ZyEquipData::create(), 0, false);
    start();
    ZyAttackForceBar* bar = controller->getAttackForceBar();
    bar->EquipSkillNotify();
    EXPECT_EQ(bar->getEquipNotice(), nullptr) << "no ready equipment skill, no notice";
    bar->getPetCell(0)->skillReadyNotify(1);
    bar->EquipSkillNotify();
    bar->EquipSkillNotify();  // already showing: still one
    engine::Node* notice = bar->getEquipNotice();
    ASSERT_NE(notice, nullptr);
    // Three glows and one sign. The second call above must not add another set.
    EXPECT_EQ(notice->getChildrenCount(), 4u) << "missing pictures leave empty sprites";
    engine::Point at = ZyAttackForceBar::calcPositionWithIndex(6) + engine::Point(-50, 125);
    EXPECT_FLOAT_EQ(notice->getPositionX(), at.x);
    EXPECT_FLOAT_EQ(notice->getPositionY(), at.y);
    // Parts are told apart only by child order: 0 to 2 are the glows and 3 is the sign. Adding the
    // children in another order would break these checks.
    auto part = [&](unsigned i) {
        return notice->getChildren()->objectAtIndexAs<engine::Sprite>(i);
    };
    EXPECT_FLOAT_EQ(part(3)->getPositionY(), 55);

    // The glows light 0.3 s apart and go dark again within their round of 2 s.
    struct Moment {
        double at;
        bool lit[3];
    };
    // Glow i starts at 0.3 * i s, and each sample lies midway between two starts. At 0.45 s, glows
    // 0 and 1 have started (0 and 0.3) while glow 2 waits for 0.6.
    const Moment moments[] = {
        {0.15, {true, false, false}}, {0.45, {true, true, false}}, {0.75, {true, true, true}}};
    double now = 0;
    for (const Moment& m : moments) {
        // The table holds times since the notice appeared but the rig takes steps, so the steps
        // are 0.15, 0.3 and 0.3 s.
        rig.advance(m.at - now);
        now = m.at;
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(part(i)->isVisible() && part(i)->getOpacity() > 0, m.lit[i])
                << m.at << " s, glow " << i;
    }
    rig.advance(1.2 - now);  // the sign grows while it fades
    EXPECT_GT(part(3)->getScale(), 1.05f);
    EXPECT_LT(part(3)->getOpacity(), 255);
    // 1.2 + 0.79 = 1.99 s, just short of the round's end. The last glow is then nearly dark and
    // the sign nearly back to its own size, hence bounds and not exact values.
    rig.advance(0.79);  // the last glow's round ends at 2 s
    EXPECT_LT(part(2)->getOpacity(), 20);
    EXPECT_NEAR(part(3)->getScale(), 1.0f, 0.01f);

    bar->getPetCell(0)->skillReleasedNotify(1);
    // Releasing the skill clears the ready mark, and this call then finds no ready skill and takes
    // the notice down.
    bar->EquipSkillNotify();
    EXPECT_EQ(bar->getEquipNotice(), nullptr);
    EXPECT_FALSE(bar->isEquipNoticeShowing());
}

TEST_F(ZyAttackForceBarTest, AnEquipmentSkillReadyWhenTheBattleStartsGlowsWithItsNotice) {
    // Ready at once (no cool-down, or resumed at 0) beside one still cooling down.
    auto wearSkill = [&](int slot, int downTime) {
        Json::Value json = cardJson(Card());
        json["skill"]["skill_id"] = 7;
        json["skill"]["skill_name"] = "Ward";
        json["skill"]["skill_type"] = 1;
        json["skill"]["skill_down_time"] = downTime;
        ZyEquipData* equip = ZyEquipData::create();
        equip->loadData(json);
        ZyPetData* pet = place(slot, Card());
        equip->setWearer(pet);
        pet->addEquipData(equip, 0, false);
    };
    wearSkill(0, 0);
    wearSkill(1, 3);
    start();
    ZyAttackForceBar* bar = controller->getAttackForceBar();
    // Makes sure the equipment skill was really built, so that the ready checks below are not
    // decided by a skill that is absent.
    ASSERT_NE(controller->getAttackForceModel()->getAttackPetModel(0)->getAttackSkill(1), nullptr);
    EXPECT_TRUE(bar->getPetCell(0)->isEquipSkillReady());
    EXPECT_FALSE(bar->getPetCell(1)->isEquipSkillReady());
    // The test never calls EquipSkillNotify(), so starting the battle must bring up the notice by
    // itself.
    EXPECT_TRUE(bar->isEquipNoticeShowing());
}

TEST_F(ZyAttackForceBarTest, HeadCellTouchesShowTheTallerPopUpsOfEquipmentSkills) {
    rig.addFile("petHeadUnkown.png", engine::test::pngHeader(100, 100));
    rig.addFile("disstr.xml", "<r><Str ID='366' Desp='%d turns'/></r>");
    CGameData::sharedInstance()->ParseDisStrFile();
    // Builds equipment from a card's data, with the skill entry replaced as a whole when a name is
    // given. A null name leaves the card's entry as it is.
    auto equipWith = [](const char* skill, int downTime) {
        Json::Value json = cardJson(Card());
        if (skill) {
            Json::Value s;
            s["skill_id"] = 7;
            s["skill_name"] = skill;
            s["skill_type"] = 1;
            s["skill_down_time"] = downTime;
            json["skill"] = s;
        }
        ZyEquipData* equip = ZyEquipData::create();
        equip->loadData(json);
        return equip;
    };
    auto wear = [](ZyPetData* pet, ZyEquipData* equip, int slot) {
        equip->setWearer(pet);
        pet->addEquipData(equip, slot, false);
    };
    // Slot 0: equipment without a skill; 1: one equipment skill; 2: two.
    wear(place(0, Card()), equipWith(nullptr, 0), 0);
    wear(place(1, Card()), equipWith("Flame Ward", 4), 0);
    ZyPetData* both = place(2, Card());
    wear(both, equipWith("Tide Call", 5), 0);
    wear(both, equipWith("Stone Skin", 6), 1);
    start();
    controller->setNoTouch(false);
    ZyAttackForceBar* bar = controller->getAttackForceBar();

    struct Case {
        int slot;
        float height;
        float y;
        const char* rows[4];  // the equipment rows: skill, cool-down, skill, cool-down
    };
    // Height follows the number of equipment skills, not of pieces worn: none gives 170, one 230
    // and two 290. For the two taller panels, y drops by the 60 that the height gains, so y plus
    // height stays 940.
    const Case cases[] = {
        {0, 170, 720, {nullptr, nullptr, nullptr, nullptr}},
        {1, 230, 710, {"Flame Ward", "4 turns", nullptr, nullptr}},
        {2, 290, 650, {"Tide Call", "5 turns", "Stone Skin", "6 turns"}},
    };
    for (const Case& c : cases) {
        ZyPetHeadCell* cell = bar->getPetCell(c.slot);
        const engine::Point face = cell->convertToWorldSpace(cell->getUnitFace()->getPosition());
        rig.touchDown(0, face);
        auto* info = dynamic_cast<ZyAtkPetInfo*>(
            controller->getChildByTag(ZyAtkForceController::kPetInfoTag));
        ASSERT_NE(info, nullptr) << c.slot;
        EXPECT_FLOAT_EQ(info->getContentSize().width, ZyAtkPetInfo::kWidth);
        EXPECT_FLOAT_EQ(info->getContentSize().height, c.height) << c.slot;
        EXPECT_FLOAT_EQ(info->getPosition().x, (640 - ZyAtkPetInfo::kWidth) / 2);
        EXPECT_FLOAT_EQ(info->getPosition().y, c.y) << c.slot;
        for (int row = 0; row < 4; ++row) {
            // Rows 0 to 5 belong to the unit, so the equipment rows are 6 to 9: skill and
            // cool-down of the first piece, then of the second.
            ZyLabel* label = info->getRowLabel(6 + row);
            EXPECT_EQ(label->isVisible(), c.rows[row] != nullptr) << c.slot << " row " << row;
            if (!c.rows[row]) continue;
            EXPECT_EQ(label->getString(), c.rows[row]) << c.slot;
            // Every shown row stands inside the panel.
            EXPECT_GT(label->getPositionY(), 0) << c.slot;
            EXPECT_LT(label->getPositionY(), c.height) << c.slot;
        }
        // The release closes the pop-up before the next slot is pressed; otherwise the lookup by
        // tag could find the old one. No releaser is set in this test, so the tap must also pass
        // without one.
        rig.touchUp(0, face);
        EXPECT_EQ(controller->getChildByTag(ZyAtkForceController::kPetInfoTag), nullptr);
    }
}

TEST_F(ZyAttackForceBarTest, TintingTheTeamTintsEveryPortraitAndTheHPBar) {
    rig.addFile("petHeadUnkown.png", engine::test::pngHeader(100, 100));
    place(0, Card());
    // Slots 1 and 2 stay empty, so the tint has to get past null cells to reach slot 3.
    place(3, Card());
    start();
    const engine::Color3 grey{90, 90, 90};
    // The colour is set on the controller alone; the bar, the portraits and the HP bar must all
    // receive it from there.
    controller->setColor(grey);
    ZyAttackForceBar* bar = controller->getAttackForceBar();
    for (int slot : {0, 3}) {
        // The cast yields null if the portrait cannot take a colour, and the assertion then stops
        // the test before it is used.
        auto* face = dynamic_cast<engine::Colorable*>(bar->getPetCell(slot)->getUnitFace());
        ASSERT_NE(face, nullptr) << slot;
        EXPECT_EQ(face->getColor().r, 90) << slot;
    }
    EXPECT_EQ(bar->getColor().r, 90);
    EXPECT_EQ(controller->getBloodBar()->getColor().r, 90);
    // Tinting changes the colour only and must leave the bar fully opaque.
    EXPECT_EQ(bar->getOpacity(), 255);
}
