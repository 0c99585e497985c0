// The team's side over the real controller on the virtual clock: the skill confirmation with its
// description, the tutorial's skill steps, and the auto battle's opening, energy and attack.
#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../../SnapshotFixture.h"
#include "../../UiFixture.h"
#include "../Model/BattleFixtures.h"
#include "../TeamFixture.h"
#include "Battle/AttackForce/ZyPetHeadCell.h"
#include "Battle/Board/ZyStoneBoardView.h"
#include "Battle/Board/ZyStoneMatrix.h"
#include "Battle/Scene/ZyBattleControllerSides.h"
#include "Battle/Scene/ZySkillViews.h"
#include "Battle/Skill/ZySkill.h"
#include "Battle/Skill/ZySkillEffectFactory.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/test/Rig.h"

using namespace battletest;

namespace {

struct TeamEvents : ZyAtkForceControllerObserver {
    std::vector<std::string> events;
    void AtkForceController_beginClear() override { events.push_back("begin"); }
    void AtkForceController_attackEnemy(int slot, ZyDamageStruct*, const engine::Point&,
                                        ZyPetModel*) override {
        events.push_back("attack " + std::to_string(slot));
    }
    void AtkForceController_attackEnemy(ZySkillEffect*, int slot,
                                        const engine::Point& start) override {
        events.push_back("cast " + std::to_string(slot));
        castStarts.push_back(start);
    }
    std::vector<engine::Point> castStarts;
    void AtkForceController_finishAttackAction() override { events.push_back("finish"); }
    void AtkForceController_finishAttackSkill() override {}
    void AtkForceController_atkForceDied() override {}
    void AtkForceController_requestMonstersSkillEffects(std::set<int>&) override {}
    bool checkShouldCastSkill(ZySkillEffect*) override { return true; }
};

// An attack of three times the unit's attack on one enemy, ready at once.
Json::Value strikeSkill(const Json::Value& shortTags) {
    Json::Value skill;
    skill["skill_id"] = 901;
    skill["skill_name"] = "Strike";
    skill["skill_type"] = 101;
    skill["skill_down_time"] = 4;
    skill["effect"]["skill_value"] = 3;
    if (!shortTags.isNull()) skill["shorttags"] = shortTags;
    return skill;
}

class ControllerSidesTest : public TeamTest {
protected:
    void SetUp() override {
        TeamTest::SetUp();
        screen = ZyLayer::create();
        SceneManager::sharedInstance()->replaceLayer(screen);
        rig.stepFrames(2);
    }
    void TearDown() override {
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
        if (side) side->getNode()->removeFromParent();
    }
    ZyAtkForceControllerSide* start() {
        side = ZyAtkForceControllerSide::create(&seen);
        screen->addChild(side->getNode());
        rig.stepFrames(1);
        return side.get();
    }
    // One unit in slot 0 whose own skill strikes, then the team started.
    void startWithAStriker() {
        Card c;
        Json::Value card = cardJson(c);
        card["skill"] = strikeSkill(Json::Value());
        place(0, card);
        start();
    }
    // That unit's strike ready and the player's turn open.
    void readyTheStrikeAndOpenTheBoard() {
        ZyAtkForceController* controller = side->getController();
        controller->getAttackForceModel()->getAttackPetModel(0)->getAttackSkill(0)->setCurDownTime(
            0);
        controller->setStoneBoardReady();
    }
    // A unit of each element in slots 0..4, so every colour chain has one unit to fly to.
    void placeFiveElements() {
        const int elements[] = {kPetPropertyFire, kPetPropertyWater, kPetPropertyWood,
                                kPetPropertyLight, kPetPropertyDark};
        for (int slot = 0; slot < 5; ++slot) {
            Card c;
            c.element = elements[slot];
            place(slot, cardJson(c));
        }
    }
    ZyBattleMenuLayer* dialog() const {
        return dynamic_cast<ZyBattleMenuLayer*>(screen->getChildByTag(12));
    }

    ZyLayer* screen = nullptr;
    TeamEvents seen;
    engine::RefPtr<ZyAtkForceControllerSide> side;
};

// The holder of the description's lines in the dialog's rows, and the skill's name.
engine::Node* descriptionOf(ZyBattleMenuLayer* dialog) {
    for (engine::Object* o : *dialog->getInnerLayer()->getChildren())
        for (engine::Object* c : *static_cast<engine::Node*>(o)->getChildren()) {
            engine::Array* lines = static_cast<engine::Node*>(c)->getChildren();
            if (!dynamic_cast<ZyButton*>(c) && lines && lines->count() > 0 &&
                dynamic_cast<ZyLabel*>(lines->objectAtIndex(0)))
                return static_cast<engine::Node*>(c);
        }
    return nullptr;
}

ZyLabel* nameOf(ZyBattleMenuLayer* dialog) {
    for (engine::Object* o : *dialog->getInnerLayer()->getChildren())
        if (auto* label = dynamic_cast<ZyLabel*>(o)) return label;
    return nullptr;
}

engine::Point worldOf(engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace

TEST_F(ControllerSidesTest, TheConfirmationShowsTheDescriptionLineByLine) {
    struct Case {
        Json::Value shortTags;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Strikes one enemy\nwith three times\\nthe attack",
         {"Strikes one enemy", "with three times", "the attack"}},
        {"One line", {"One line"}},
        {"", {}},
        {Json::Value(), {}},
    };
    Card c;
    Json::Value card = cardJson(c);
    ZyPetData* leader = place(0, card);
    start();
    ZyPetModel* unit = side->getController()->getAttackForceModel()->getAttackPetModel(0);
    ASSERT_NE(unit, nullptr);
    for (const Case& k : cases) {
        card["skill"] = strikeSkill(k.shortTags);
        leader->loadData(card);
        ZySkill* skill = unit->getAttackSkill(0);
        ASSERT_NE(skill, nullptr);
        skill->setCurDownTime(0);
        side->tapHeadCell(0, 1);
        ZyBattleMenuLayer* shown = dialog();
        ASSERT_NE(shown, nullptr) << k.lines.size();
        rig.advance(1.0);  // the dialog has popped in
        engine::Node* middle = descriptionOf(shown);
        if (k.lines.empty()) {
            EXPECT_EQ(middle, nullptr);
        } else {
            ASSERT_NE(middle, nullptr);
            const float height = 36.0f * static_cast<float>(k.lines.size());
            EXPECT_EQ(middle->getParent()->getContentSize(), engine::Size(520, height));
            EXPECT_EQ(middle->getPosition(), engine::Point(260, height / 2));
            ASSERT_EQ(middle->getChildren()->count(), k.lines.size());
            // The block stands centred under the name, not half off the screen.
            ZyLabel* first = middle->getChildren()->objectAtIndexAs<ZyLabel>(0);
            ASSERT_NE(nameOf(shown), nullptr);
            EXPECT_NEAR(worldOf(first).x + 260, worldOf(nameOf(shown)).x, 1.0);
            for (size_t i = 0; i < k.lines.size(); ++i) {
                auto* line =
                    middle->getChildren()->objectAtIndexAs<ZyLabel>(static_cast<unsigned>(i));
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->getString(), k.lines[i]);
                EXPECT_EQ(line->getAnchorPoint(), engine::Point(0, 1));
                EXPECT_EQ(line->getPosition(),
                          engine::Point(-260, height / 2 - 34.5f * static_cast<float>(i)));
                EXPECT_EQ(line->getHorizontalAlignment(), engine::TextAlignment::Left);
                EXPECT_EQ(line->getVerticalAlignment(), engine::VerticalTextAlignment::Center);
            }
        }
        side->hidePopMenu(nullptr);
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(ControllerSidesTest, TheTutorialsSkillStepsMoveOnAtTheTapAndAtTheRelease) {
    Card c;
    Json::Value card = cardJson(c);
    card["skill"] = strikeSkill("Strikes");
    place(0, card);
    place(1, card);
    start();
    ZyAttackForceModel* team = side->getController()->getAttackForceModel();
    team->getAttackPetModel(0)->getAttackSkill(0)->setCurDownTime(0);
    team->getAttackPetModel(1)->getAttackSkill(0)->setCurDownTime(2);
    ZyTutorialManager* guide = ZyTutorialManager::sharedInstance();

    // A tap on a cell whose skill is not ready moves nothing on.
    guide->setCurrentStep(503);
    screen->addChild(engine::Node::create(), 11, 102);
    side->tapHeadCell(1, 1);
    EXPECT_EQ(guide->getCurrentStep(), 503);
    EXPECT_EQ(dialog(), nullptr);

    // The ready one opens its confirmation; the arrow goes and the yes is masked.
    side->getController()->setPreventStoneMove(true);
    side->tapHeadCell(0, 1);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(guide->getCurrentStep(), 504);
    EXPECT_EQ(screen->getChildByTag(102), nullptr);
    auto* mask = dynamic_cast<ZyGuideMaskLayer*>(screen->getChildByTag(100));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getZOrder(), 180);
    ASSERT_NE(mask->getHoleLayer(), nullptr);
    EXPECT_EQ(mask->getHoleLayer()->getContentSize(), engine::Size(150, 60));

    // The yes at step 504 moves the step on once more.
    side->startAttackSkill(team->getAttackPetModel(0));
    EXPECT_EQ(guide->getCurrentStep(), 505);
    EXPECT_EQ(dialog(), nullptr);

    // A confirmation opened at step 811 masks its yes with the lower hole, in place of the mask
    // already up.
    guide->setCurrentStep(811);
    team->getAttackPetModel(0)->getAttackSkill(0)->setCurDownTime(0);
    side->tapHeadCell(0, 1);
    mask = dynamic_cast<ZyGuideMaskLayer*>(screen->getChildByTag(100));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getHoleLayer()->getContentSize(), engine::Size(150, 50));
    int masks = 0;
    for (engine::Object* o : *screen->getChildren())
        masks += static_cast<engine::Node*>(o)->getTag() == 100;
    EXPECT_EQ(masks, 1);
    EXPECT_EQ(guide->getCurrentStep(), 811);
}

namespace {

int childrenAtZ(engine::Node* node, int z) {
    int n = 0;
    for (engine::Object* o : *node->getChildren())
        if (static_cast<engine::Node*>(o)->getZOrder() == z) ++n;
    return n;
}

int count(const std::vector<std::string>& events, const std::string& prefix) {
    int n = 0;
    for (const std::string& e : events) n += e.compare(0, prefix.size(), prefix) == 0;
    return n;
}

}  // namespace

TEST_F(ControllerSidesTest, AnAutoTurnOpensWithItsAnimationAndAttacksWhenItsEnergyHasLanded) {
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
    placeFiveElements();
    start();
    ZyAtkForceController* controller = side->getController();
    srand48(21);
    const std::vector<int> chains =
        ZySkillViews::drawAutoChains(ZyDataManager::sharedInstance()->getDungeonData());
    srand48(21);
    ASSERT_GE(chains.size(), 3u);
    side->startRandomAutoAttack(true);
    engine::Node* panel = controller->getChildByTag(16);
    ASSERT_NE(panel, nullptr);
    const int flyersBefore = childrenAtZ(controller, ZyAtkForceController::kFlyerZOrder);

    // One second on, the opening animation plays over the panel; nothing is drawn yet.
    rig.advance(1.1);
    engine::Node* opening = controller->getChildByTag(ZyAtkForceControllerSide::kAutoAnimationTag);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->getZOrder(), 12);
    EXPECT_EQ(opening->getPosition(),
              ZyGetScreenPoint(0, 280, kZyAlignmentBottom) + engine::Point(60, 8));
    EXPECT_TRUE(side->isTurnInProgress());
    EXPECT_EQ(count(seen.events, "begin"), 0);

    // At its end (12 frames of 0.035 s) it goes and the chains are drawn: one flight each (a unit
    // per element, the heart to the HP bar), the lamps of the drawn stones run, nothing counts yet.
    rig.advance(0.4);
    EXPECT_EQ(controller->getChildByTag(ZyAtkForceControllerSide::kAutoAnimationTag), nullptr);
    EXPECT_EQ(count(seen.events, "begin"), 1);
    EXPECT_EQ(controller->getStoneBoardController()->getComboCount(),
              static_cast<int>(chains.size()));
    EXPECT_EQ(childrenAtZ(controller, ZyAtkForceController::kFlyerZOrder) - flyersBefore,
              static_cast<int>(chains.size()));
    const int lampTags[] = {10008, 10013, 10012, 10009, 10011, 10010};
    for (int type = 0; type < 6; ++type) {
        engine::Node* lamp = panel->getChildByTag(lampTags[type]);
        ASSERT_NE(lamp, nullptr) << type;
        const bool drawn = std::find(chains.begin(), chains.end(), type) != chains.end();
        EXPECT_EQ(lamp->numberOfRunningActions() > 0, drawn) << type;
    }
    EXPECT_EQ(count(seen.events, "attack"), 0);
    ZyAttackForceModel* team = controller->getAttackForceModel();
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(team->getAttackPetModel(slot)->getDamage()->getMainDamage(), 0) << slot;

    // The flights land after 0.4 s: the energy counts and the drawn elements' units attack.
    rig.advance(0.4);
    std::set<int> attackers;
    for (int type : chains)
        if (type != 0) attackers.insert(type - 1);  // stone types 1..5 sit in slots 0..4
    rig.advance(1.0);
    EXPECT_EQ(count(seen.events, "attack"), static_cast<int>(attackers.size()));
    for (int slot : attackers)
        EXPECT_EQ(count(seen.events, "attack " + std::to_string(slot)), 1) << slot;
}

TEST_F(ControllerSidesTest, AnAutoTurnWithoutItsPicturesOrPanelStillAttacks) {
    placeFiveElements();
    start();
    ZyAtkForceController* controller = side->getController();
    srand48(21);
    side->startRandomAutoAttack(true);
    EXPECT_EQ(controller->getChildByTag(16), nullptr);
    rig.advance(1.05);
    EXPECT_EQ(controller->getChildByTag(ZyAtkForceControllerSide::kAutoAnimationTag), nullptr);
    EXPECT_EQ(count(seen.events, "begin"), 1);
    EXPECT_GE(controller->getStoneBoardController()->getComboCount(), 3);
    EXPECT_EQ(count(seen.events, "attack"), 0);
    rig.advance(1.5);
    EXPECT_GT(count(seen.events, "attack"), 0);
}

TEST_F(ControllerSidesTest, AnAutoTurnTicksTheCoolDownsAsAMoveDoes) {
    startWithAStriker();
    ZySkill* skill =
        side->getController()->getAttackForceModel()->getAttackPetModel(0)->getAttackSkill(0);
    ASSERT_NE(skill, nullptr);
    const int before = skill->getCurDownTime();
    ASSERT_GT(before, 0);
    srand48(5);
    // Twice: the first auto turn of a battle and one after it.
    for (int turn = 1; turn <= 2; ++turn) {
        side->startRandomAutoAttack(true);
        ASSERT_TRUE(rig.stepUntil([&] { return count(seen.events, "finish") == turn; }, 600));
        EXPECT_EQ(skill->getCurDownTime(), before - turn) << turn;
        side->getController()->setTurnInProgress(false);
    }
}

TEST_F(ControllerSidesTest, NoSkillIsOfferedWhileAStoneIsHeldOrTheTurnRuns) {
    startWithAStriker();
    ZyAtkForceController* controller = side->getController();
    readyTheStrikeAndOpenTheBoard();
    ZyStoneMatrix* matrix = controller->getStoneBoardController()->getBoardView()->getMatrix();
    ASSERT_NE(matrix, nullptr);
    const engine::Point stone = matrix->convertToWorldSpace(matrix->convertIndexToPos(2, 6));
    // A second finger on the cell while the first holds a stone: the move owns the turn.
    rig.touchDown(0, stone);
    ASSERT_TRUE(matrix->isDragging());
    side->tapHeadCell(0, 1);
    EXPECT_EQ(dialog(), nullptr);
    rig.touchUp(0, stone);
    side->setTurnInProgress(true);
    side->tapHeadCell(0, 1);
    EXPECT_EQ(dialog(), nullptr);
    side->setTurnInProgress(false);
    side->tapHeadCell(0, 1);
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(ControllerSidesTest, ABoardRedrawnByASkillClearsAndAttacksUnderTheCover) {
    startWithAStriker();
    ZyAtkForceController* controller = side->getController();
    readyTheStrikeAndOpenTheBoard();
    ZyStoneBoardController* board = controller->getStoneBoardController();
    // A skill redraws every stone; its release ends and the screen takes the cover away while
    // the new board clears itself.
    board->changeStoneBoard(kStoneTypeAll, kStoneTypeEmpty);
    controller->setNoTouch(false);
    ASSERT_TRUE(board->isClearing());
    side->tapHeadCell(0, 1);
    EXPECT_EQ(dialog(), nullptr) << "no skill while the board clears";
    // The redrawn board's attack and the enemies' turn after it run covered, as a turn.
    ASSERT_TRUE(rig.stepUntil([&] { return !board->isClearing(); }, 1200));
    EXPECT_TRUE(controller->isNoTouch());
    EXPECT_TRUE(side->isTurnInProgress());
}

TEST_F(ControllerSidesTest, AnAutoTurnDueDuringTheMovesOwnTurnIsSkipped) {
    placeFiveElements();
    start();
    ZyAtkForceController* controller = side->getController();
    controller->setStoneBoardReady();
    ZyStoneMatrix* matrix = controller->getStoneBoardController()->getBoardView()->getMatrix();
    ASSERT_NE(matrix, nullptr);
    const engine::Point stone = matrix->convertToWorldSpace(matrix->convertIndexToPos(2, 6));
    // Auto battle switched on with a second finger while a stone is held, then while the
    // move's own turn runs: neither turn gets a second, auto one over it.
    rig.touchDown(0, stone);
    ASSERT_TRUE(matrix->isDragging());
    side->startRandomAutoAttack(true);
    rig.advance(1.5);
    EXPECT_EQ(count(seen.events, "begin"), 0);
    EXPECT_FALSE(side->isTurnInProgress());
    rig.touchUp(0, stone);
    side->setTurnInProgress(true);
    side->startRandomAutoAttack(false);
    rig.advance(1.5);
    EXPECT_EQ(count(seen.events, "begin"), 0);
    // The next turn start plays it.
    side->setTurnInProgress(false);
    side->startRandomAutoAttack(false);
    rig.advance(1.5);
    EXPECT_EQ(count(seen.events, "begin"), 1);
}

namespace {

class HealEffect : public FakeEffect {
public:
    static HealEffect* create(int kind, int heal) {
        auto* effect = new HealEffect();
        effect->type = kind;
        effect->amount = heal;
        return engine::finishCreate(effect, true);
    }
    using ZySkillEffect::getSkillRecovery;
    int getSkillRecovery() const override { return amount; }
    int amount = 0;
};

}  // namespace

TEST_F(ControllerSidesTest, SelfCastsShowOnTheHPBarAndLastingIconsKeepTheirHeight) {
    Card c;
    c.hp = 1000;
    place(0, cardJson(c));
    std::vector<std::string> frames;
    for (const char* name : {"Xuetiao_001.png", "Xuetiao_002.png"}) frames.push_back(name);
    testui::addSheet(rig, "addBlood", frames);
    start();
    ZyAtkForceController* controller = side->getController();
    ZyAttackForceBloodBar* bar = controller->getBloodBar();
    controller->getAttackForceModel()->setAttackForceCurrentHP(500);
    bar->cutHP(500);

    // A heal: its amount shows as the preview, then the bar counts up to the new HP.
    side->castToSelfSkill(HealEffect::create(14, 300));
    EXPECT_EQ(bar->getShownHP(), 800);
    EXPECT_TRUE(bar->getHealEffect()->isVisible());
    EXPECT_EQ(bar->getHPPlusLabel()->getNumber(), 300);
    EXPECT_EQ(bar->getHPPlusLabel()->getOpacity(), 255);
    rig.advance(0.8);
    EXPECT_EQ(bar->getHPPlusLabel()->getOpacity(), 0);
    EXPECT_EQ(bar->getHPLabel()->getString(), "800/1000");
    // Paying HP for a skill moves the bar without the heal animation, and only that once.
    side->castToSelfSkill(HealEffect::create(11, 0));
    EXPECT_EQ(bar->getShownHP(), 1);
    EXPECT_FALSE(bar->getHealEffect()->isVisible());
    side->castToSelfSkill(HealEffect::create(16, 0));
    EXPECT_EQ(bar->getShownHP(), 1000);
    EXPECT_TRUE(bar->getHealEffect()->isVisible());

    // A lasting icon takes a step of the column; it gives it back in its last turn.
    EXPECT_EQ(skilliconHeight, kSkillIconTop);
    FakeEffect* lasting = FakeEffect::create(26);
    lasting->setEffectTime(2);
    side->addLastSkillEffect(lasting, false);
    EXPECT_EQ(skilliconHeight, kSkillIconTop - kSkillIconStep);
    side->skilllastEffectCalculate();
    EXPECT_EQ(skilliconHeight, kSkillIconTop - kSkillIconStep);
    side->skilllastEffectCalculate();
    EXPECT_EQ(skilliconHeight, kSkillIconTop);
}

TEST_F(ControllerSidesTest, AResumedLastingEffectKeepsItsIconAndItsHoldOnTheRecovery) {
    Card c;
    c.recovery = 100;
    place(0, cardJson(c));
    snapshottest::makeResumable();
    // An added-recovery effect of x2 with two turns left when the battle was left.
    const int kAddRecoveryStatusId = 136;
    engine::RefPtr<ZySkillEffect> saved =
        ZySkillEffectFactory::sharedInstance()->createSkillEffect(kAddRecoveryStatusId);
    ASSERT_NE(saved, nullptr);
    saved->setFactoryTypeId(kAddRecoveryStatusId);
    Json::Value config;
    config["skill_value"] = 2;
    config["skill_affect_time"] = 3;
    ASSERT_TRUE(saved->initWithData(config));
    saved->setEffectTime(2);
    engine::RefPtr<ZySkillEffects> kept = ZySkillEffects::create();
    kept->addSkillEffect(saved);
    ZyDungeonFullDataHelper::sharedInstance()->recordPlayerBuffEffectTime(kept);
    // A damaged file's records with no turns left are dropped: they would never run out.
    snapshottest::writeRecord(ZyDungeonFullDataHelper::kRecordPlayerBuff,
                              snapshottest::ints({kAddRecoveryStatusId, 2, kAddRecoveryStatusId, 0,
                                                  kAddRecoveryStatusId, -3}));
    ZyDataManager::sharedInstance()->setResuming(true);

    start();
    ZyAtkForceController* controller = side->getController();
    ZyAttackForceModel* team = controller->getAttackForceModel();
    ZySkillEffect* restored = nullptr;
    int restoredCount = 0;
    for (unsigned i = 0; i < controller->getSkillEffects()->count(); ++i)
        if (controller->getSkillEffects()->effectAtIndex(i)->getSkillEffectType() == 18) {
            restored = controller->getSkillEffects()->effectAtIndex(i);
            ++restoredCount;
        }
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restoredCount, 1);
    EXPECT_EQ(restored->getEffectTime(), 2);
    EXPECT_EQ(team->getRecovery(), 200);
    engine::Node* restoredIcon = controller->getSkillMarks()->iconOf(restored);
    ASSERT_NE(restoredIcon, nullptr);
    EXPECT_EQ(restoredIcon->getParent(), controller);
    EXPECT_EQ(skilliconHeight, kSkillIconTop - kSkillIconStep);

    // The first turn start after the resume counts nothing; the effect ends two turns later and
    // gives the recovery and its place back.
    for (int turn = 0; turn < 3; ++turn) side->skilllastEffectCalculate();
    EXPECT_EQ(team->getRecovery(), 100);
    EXPECT_EQ(skilliconHeight, kSkillIconTop);
    ZyDataManager::sharedInstance()->setResuming(false);
    ZyDungeonFullDataHelper::sharedInstance()->setInBattle(false);
}

TEST_F(ControllerSidesTest, EquipmentSkillsAreCastFromTheEquipmentFace) {
    enum Held { kBoth, kSecondOnly, kNone };
    struct Case {
        const char* what;
        Held held;         // the equipment the unit wears; kNone: a helper's carried skills
        int firstTurns;    // the first equipment skill's cool-down left
        int secondTurns;   // the second's
        const char* cast;  // the skill the dialog offers
        bool released;
    };
    const Case cases[] = {
        {"the first when ready", kBoth, 0, 0, "First", true},
        {"the second while the first cools down", kBoth, 2, 0, "Second", true},
        {"nothing while both cool down", kBoth, 2, 1, nullptr, false},
        {"the second slot's, its own skill beside it", kSecondOnly, 0, 0, "Second", true},
        // A helper's skills come without the equipment: offered, but nothing is released.
        {"a helper's carried skill", kNone, 0, 0, "First", false},
    };
    for (const Case& k : cases) {
        Card c;
        Json::Value card = cardJson(c);
        Json::Value first = strikeSkill("one");
        first["skill_name"] = "First";
        Json::Value second = strikeSkill("two");
        second["skill_name"] = "Second";
        if (k.held == kNone) {
            card["pet_host"] = "someone else";
            card["skill"].append(Json::Value());
            card["skill"].append(first);
            card["skill"].append(second);
        } else if (k.held == kSecondOnly) {
            card["skill"] = strikeSkill("own");
        }
        ZyPetData* pet = place(0, card);
        for (int slot = k.held == kBoth ? 0 : 1; k.held != kNone && slot < 2; ++slot) {
            Json::Value worn = cardJson(c);
            worn["monster_id"] = 10001 + slot;
            worn["skill"] = slot == 0 ? first : second;
            ZyEquipData* equip = ZyEquipData::create();
            equip->loadData(worn);
            pet->addEquipData(equip, slot, false);
            equip->setWearer(pet);
        }
        start();
        ZyAtkForceController* controller = side->getController();
        ZyPetModel* unit = controller->getAttackForceModel()->getAttackPetModel(0);
        ZySkill* offered[] = {unit->getAttackSkill(1), unit->getAttackSkill(2)};
        ASSERT_NE(offered[0], nullptr) << k.what;
        offered[0]->setCurDownTime(k.firstTurns);
        if (offered[1]) offered[1]->setCurDownTime(k.secondTurns);
        controller->setStoneBoardReady();
        side->tapHeadCell(0, 2);
        if (!k.cast) {
            EXPECT_EQ(dialog(), nullptr) << k.what;
        } else {
            ASSERT_NE(dialog(), nullptr) << k.what;
            EXPECT_EQ(nameOf(dialog())->getString(), k.cast) << k.what;
            ZySkill* chosen = unit->getAttackSkill(ZyAtkForceControllerSide::sm_skillIndex);
            const int before = chosen->getCurDownTime();
            side->startAttackSkill(unit);
            EXPECT_EQ(dialog(), nullptr) << k.what;
            if (k.released) {
                EXPECT_TRUE(rig.stepUntil(
                    [&] { return chosen->getCurDownTime() == chosen->getSkillDownTime(); }, 600))
                    << k.what;
            } else {
                rig.advance(3.0);
                EXPECT_EQ(chosen->getCurDownTime(), before) << k.what;
                EXPECT_FALSE(controller->isNoTouch()) << k.what << ": the board stays open";
                EXPECT_EQ(childrenAtZ(controller, 10), 0) << k.what << ": no cut-in";
            }
        }
        screen->removeAllChildren();
        side = nullptr;
        player->setTeamPetAtIndex(nullptr, 0);
    }
}

// A cast skill's hit flies in from the caster's head cell: it names the caster's team slot, never
// the index a team unit lacks, so the particle starts on the screen and the numbers leave the cell.
TEST_F(ControllerSidesTest, ACastHitStartsFromTheCastersHeadCell) {
    Card c;
    place(0, cardJson(c));
    Json::Value card = cardJson(c);
    card["skill"] = strikeSkill(Json::Value());
    place(2, card);
    start();
    ZyAtkForceController* controller = side->getController();
    ZyPetModel* unit = controller->getAttackForceModel()->getAttackPetModel(2);
    ASSERT_NE(unit, nullptr);
    unit->getAttackSkill(0)->setCurDownTime(0);
    controller->setStoneBoardReady();
    side->tapHeadCell(2, 1);
    ASSERT_NE(dialog(), nullptr);
    side->startAttackSkill(unit);
    ASSERT_TRUE(rig.stepUntil([&] { return !seen.castStarts.empty(); }, 600));
    ZyPetHeadCell* cell = controller->getAttackForceBar()->getPetCell(2);
    ASSERT_NE(cell, nullptr);
    const engine::Point from = cell->convertToWorldSpace(engine::Point(50, 50));
    EXPECT_EQ(count(seen.events, "cast 2"), 1);
    EXPECT_TRUE(seen.castStarts[0].equals(from));
    EXPECT_GT(from.x, 0);

    // A defence break going on next turn flies from the same cell.
    engine::RefPtr<ZySkillEffect> lasting = unit->getAttackSkill(0)->createSkillEffect();
    lasting->setOwner(unit);
    side->RuinDefendSkillEffectContinue(lasting);
    EXPECT_EQ(count(seen.events, "cast 2"), 2);
    EXPECT_TRUE(seen.castStarts.back().equals(from));
}

// A recovery-multiple heal counts from the caster's recovery at its level: plus points and
// equipment bonuses do not count.
TEST_F(ControllerSidesTest, AHealSkillHealsByTheCastersOwnRecovery) {
    Card c;
    c.recovery = 100;
    Json::Value card = cardJson(c);
    Json::Value heal;
    heal["skill_id"] = 902;
    heal["skill_name"] = "Mend";
    heal["skill_type"] = 108;
    heal["skill_down_time"] = 3;
    heal["effect"]["skill_value"] = 2;
    card["skill"] = heal;
    ZyPetData* pet = place(0, card);
    raiseTotalRecovery(pet, 5, 50);
    ASSERT_EQ(pet->getTotalRecovery(), 172);  // (100 + 5 x 3) x 1.5
    start();
    ZyAtkForceController* controller = side->getController();
    ZyAttackForceModel* team = controller->getAttackForceModel();
    ZyPetModel* unit = team->getAttackPetModel(0);
    unit->getAttackSkill(0)->setCurDownTime(0);
    team->setAttackForceCurrentHP(1);
    controller->setStoneBoardReady();
    side->tapHeadCell(0, 1);
    ASSERT_NE(dialog(), nullptr);
    side->startAttackSkill(unit);
    ASSERT_TRUE(rig.stepUntil([&] { return team->getCurrentHP() > 1; }, 600));
    EXPECT_EQ(team->getCurrentHP(), 1 + 200);
}
