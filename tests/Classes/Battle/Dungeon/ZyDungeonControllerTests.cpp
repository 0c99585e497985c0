// The dungeon controller on the virtual clock: the enemy turn's strikes, the end of the turn,
// floor changes with their music, and the view's line, target lock, enemy looks and background.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../../SnapshotFixture.h"
#include "../Model/BattleFixtures.h"
#include "Battle/AttackForce/ZyBlinkNumberLabel.h"
#include "Battle/Dungeon/ZyDungeonController.h"
#include "Battle/Dungeon/ZyEnemyBloodBar.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"
#include "engine/text/BitmapLabel.h"

using namespace battletest;

namespace {

// An action run now starts moving on the next frame.
const double kFrame = 1.0 / 60;

// Turns each callback into a line of text in call order, with the rig's frame number after "@", so
// a test can check what was reported, in what order and when. The pointer to the rig has to be set
// before the first callback, because at() reads the frame through it.
struct RecordingDungeonObserver : ZyDungeonControllerObserver {
    engine::test::Rig* rig = nullptr;
    std::vector<std::string> events;
    std::string at() const { return " @" + std::to_string(rig->frame()); }
    void DungeonController_enemyAttack(ZyPetModel* unit, float delay) override {
        // The delay is cut to its first three characters: 0.2 prints as "0.200000" and is kept as
        // "0.2". With unit 0 at frame 12 the whole entry reads "attack 0 0.2 @12".
        events.push_back("attack " + std::to_string(unit->getIndex()) + " " +
                         std::to_string(delay).substr(0, 3) + at());
    }
    void DungeonController_stoneBoardReady() override { events.push_back("ready" + at()); }
    void DungeonController_NextLevelAppear() override { events.push_back("appear" + at()); }
    void DungeonController_dungeonComplete() override { events.push_back("complete" + at()); }
};

// Only HP, turn count and width vary between the tests; the other card fields keep the defaults of
// Card.
Card enemy(int hp, int downTime, int width = 100) {
    Card c;
    c.hp = hp;
    c.downTime = downTime;
    c.width = width;
    return c;
}

// Sets up the shared managers, an empty dungeon and a running scene. A test adds its floors first,
// then calls start(), acts on the models or the controller, and moves the clock with rig.advance()
// before it looks at the result.
class ZyDungeonControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The managers are singletons that outlive a single test, so the tutorial step, the reward
        // and the resuming flag are written anew here. A test that needs another value sets it
        // afterwards.
        ZyTutorialManager::sharedInstance()->setCurrentStep(9999);
        ZyDataManager::sharedInstance()->setBattleReward(ZyBattleReward::create());
        ZyDataManager::sharedInstance()->setResuming(false);
        dungeon = ZyDungeonData::create();
        ZyDataManager::sharedInstance()->setDungeonData(dungeon);
        snapshottest::givePlayerRole();
        SceneManager::sharedInstance();  // the UI port: the views write their effects' turns
        scene = rig.runScene();
        // The observer stamps its entries with the rig's frame, so it gets the rig before any
        // controller can call it.
        seen.rig = &rig;
    }
    // Both overloads add to the fixture's own dungeon. A braced list of enemy() results picks the
    // Card version; a floor that needs a raw field passes a spelled-out vector of Json::Value
    // instead.
    void addFloor(const std::vector<Json::Value>& cards) { battletest::addFloor(dungeon, cards); }
    void addFloor(const std::vector<Card>& cards) { battletest::addFloor(dungeon, cards); }
    // The controller is no child of the screen; the screen enters it by hand.
    ZyDungeonController* start() {
        // The observer is attached before onEnter() so that nothing reported from there on is
        // lost, and the view joins the scene before the controller enters. nextEnemyTeam() then
        // puts up the nodes of the first floor, which the tests fetch straight after this call.
        controller = ZyDungeonController::create(0);
        controller->setObserver(&seen);
        scene->addChild(controller->getView());
        controller->onEnter();
        controller->getDungeonView()->nextEnemyTeam();
        // Anything reported during the start is dropped, so a test's event counts begin at zero.
        seen.events.clear();
        return controller.get();
    }
    // Looks up the team of the current floor at every call. After a floor change unit(0) is
    // therefore the first enemy of the new floor, not the one that was killed.
    ZyPetModel* unit(unsigned i) const {
        return controller->getModel()->getCurrentLevelEnemyTeam()->objectAtIndexAs<ZyPetModel>(i);
    }
    // Takes the HP to zero and then reports the death. It does not ask for the next floor; a test
    // does that with finishAttackAction() or checkGoNextLevel().
    void kill(unsigned i) {
        unit(i)->restoreHP(0);
        unit(i)->die();
    }
    // Lists the music started since the rig was made, and nothing clears it. A size that stays at
    // 1 after a later step thus means that no further track was started.
    std::vector<std::string> music() const {
        std::vector<std::string> files;
        for (const engine::AudioEvent& e : rig.audio()->eventsOf(engine::AudioEventKind::PlayMusic))
            files.push_back(e.file);
        return files;
    }
    // The controller was entered by hand, so it has to be left by hand as well. The check is
    // needed because some tests, such as the one for the line layout, never make a controller.
    void TearDown() override {
        if (controller) controller->onExit();
    }

    // Members are destroyed in reverse order, so the order here matters: the controller lets go
    // first, while the observer it points to and the rig with its scene still exist.
    engine::test::Rig rig;
    engine::Scene* scene = nullptr;
    ZyDungeonData* dungeon = nullptr;
    RecordingDungeonObserver seen;
    engine::RefPtr<ZyDungeonController> controller;
};

}  // namespace

TEST_F(ZyDungeonControllerTest, EnemyTurnStrikesTwoTenthsApartThenTheBoardOpens) {
    addFloor({enemy(100, 3), enemy(100, 3), enemy(100, 3)});
    start();
    // A wait drops by one in the enemy turn and a strike is due when it reaches 0. Unit 0 goes
    // from 1 to 0 and strikes, unit 1 goes from 2 to 1 and does not; unit 2 would be due too, but
    // is held.
    unit(0)->setActionWait(1);
    unit(1)->setActionWait(2);
    unit(2)->setActionWait(1);
    unit(2)->setHold(true);
    uint64_t f0 = rig.frame();
    controller->finishAttackAction(true);
    rig.advance(2.0);
    // Unit 0 strikes after its start step and a pause; the held unit 2 is passed over, and the
    // board opens after the last pause.
    ASSERT_EQ(seen.events.size(), 2u);
    // Reads the number behind "@" and takes off the starting frame, which gives the frames passed
    // since the turn began.
    auto frameOf = [&](const std::string& e) {
        return std::stoull(e.substr(e.find('@') + 1)) - f0;
    };
    // The first 12 characters are the event without its frame, which is checked apart with a
    // tolerance.
    EXPECT_EQ(seen.events[0].substr(0, 12), "attack 0 0.2");
    EXPECT_EQ(seen.events[1].substr(0, 5), "ready");
    // start, 0.2 s, attack, 0.2 s, (unit 2) start, 0.2 s, attack, 0.2 s, end.
    EXPECT_NEAR(static_cast<double>(frameOf(seen.events[0])), 12.0, 1.0);
    // Four pauses of 0.2 s make 0.8 s, or 48 frames. The held unit still uses up its two pauses
    // although it does not strike; without them the board would open at frame 24. Unit 1, which is
    // not due, adds no time.
    EXPECT_NEAR(static_cast<double>(frameOf(seen.events[1])), 48.0, 1.0);
    EXPECT_EQ(unit(0)->getActionWait(), 3) << "the wait goes back after the strike";
    EXPECT_EQ(unit(1)->getActionWait(), 1);

    // With the refresh flag no wait moves, so nobody strikes.
    seen.events.clear();
    // The hold is lifted so that the flag alone can be the reason for a quiet turn. Unit 1 stands
    // at 1 and would strike if the waits moved.
    unit(2)->setHold(false);
    unit(0)->setActionWait(2);
    controller->setIs_AllStoneClear(true);
    controller->finishAttackAction(true);
    rig.advance(1.0);
    ASSERT_EQ(seen.events.size(), 1u);
    EXPECT_EQ(seen.events[0].substr(0, 5), "ready");
    EXPECT_EQ(unit(0)->getActionWait(), 2);
    EXPECT_EQ(unit(1)->getActionWait(), 1);
}

TEST_F(ZyDungeonControllerTest, TheTurnEndCompletesTheTutorialStep) {
    addFloor({enemy(100, 3)});
    start();
    // A wait of 5 keeps the enemy from striking, so the only event of this turn is the board
    // opening.
    unit(0)->setActionWait(5);
    // The step is set after start(), so that it is the end of the turn that moves it on. The test
    // asks only that step 508 is left, not which step follows.
    ZyTutorialManager::sharedInstance()->setCurrentStep(508);
    controller->finishAttackAction(true);
    rig.advance(1.0);
    EXPECT_EQ(seen.events.size(), 1u);
    EXPECT_NE(ZyTutorialManager::sharedInstance()->getCurrentStep(), 508);
}

TEST_F(ZyDungeonControllerTest, FloorChangesWaitForDropsAndTheBossMusicComesOnTheLastFloor) {
    // The drop field is not part of enemy(), so the card is turned into JSON and the field is
    // added there. It makes the first floor one with a drop, which has the longer wait before the
    // change.
    Json::Value boxed = cardJson(enemy(100, 3));
    boxed["monster_drop_coins_type"] = 1;
    addFloor(std::vector<Json::Value>{boxed});
    addFloor({enemy(100, 3)});
    addFloor({enemy(100, 3), enemy(100, 3)});
    start();
    uint64_t f0 = rig.frame();
    // The model and the view part ways here: the level index moves inside the call, while the
    // events, the music and the new nodes follow on the clock.
    kill(0);
    controller->finishAttackAction(true);
    EXPECT_EQ(controller->getModel()->getCurrentLevelIndex(), 1) << "the model moves at once";
    rig.advance(1.9);
    EXPECT_TRUE(seen.events.empty()) << "a floor with a drop waits 2 s";
    // The clock now stands at 2.1 s, just past the 2 s wait, so boss music for this change would
    // already have been started. Floor index 1 of three is not the last, so the list is still
    // empty.
    rig.advance(0.2);
    EXPECT_TRUE(music().empty()) << "the middle floor is not the boss floor";
    rig.advance(1.8);
    ASSERT_EQ(seen.events.size(), 2u);
    // The order counts: the board is reported ready before the new floor is reported as appeared.
    EXPECT_EQ(seen.events[0].substr(0, 5), "ready");
    EXPECT_EQ(seen.events[1].substr(0, 6), "appear");
    EXPECT_NEAR(static_cast<double>(rig.frame() - f0), (2.0 + 1.8) * 60, 8.0);
    // The node at index 0 must now show the model of the new floor, since unit() already reads the
    // new team.
    EXPECT_EQ(controller->getDungeonView()->getBattleEnemyNode(0)->getPetModel(), unit(0));

    seen.events.clear();
    kill(0);
    controller->finishAttackAction(true);
    // This floor had no drop, so 1.1 s is just past its 1 s wait.
    rig.advance(1.1);
    EXPECT_EQ(music(), (std::vector<std::string>{"bossbattle.mp3"}))
        << "without drops the change comes after 1 s, and the last floor plays the boss music";
    rig.advance(1.8);
    // The last floor has two enemies where the one before had one, so a node at index 1 proves
    // that the line was built anew.
    EXPECT_EQ(controller->getDungeonView()->getBattleEnemyNode(1)->getPetModel(), unit(1));

    seen.events.clear();
    kill(0);
    kill(1);
    controller->finishAttackAction(true);
    // The victory is bracketed: nothing at 0.9 s, one event at 1.1 s. It comes after the same 1 s
    // wait as a floor change without drops, and starts no further music.
    rig.advance(0.9);
    EXPECT_TRUE(seen.events.empty());
    rig.advance(0.2);
    ASSERT_EQ(seen.events.size(), 1u);
    EXPECT_EQ(seen.events[0].substr(0, 8), "complete");
    EXPECT_EQ(music().size(), 1u);
}

// The boss music belongs to the change onto the last floor. With one floor there is no such
// change, so neither the start nor the victory plays it.
TEST_F(ZyDungeonControllerTest, ASingleFloorNeverPlaysTheBossMusic) {
    addFloor({enemy(100, 3)});
    start();
    kill(0);
    controller->finishAttackAction(true);
    rig.advance(1.1);
    ASSERT_EQ(seen.events.size(), 1u);
    EXPECT_EQ(seen.events[0].substr(0, 8), "complete");
    EXPECT_TRUE(music().empty());
}

// A floor change or the victory is started once, whoever asks again while it is under way: a
// battle resumed just after its floor fell changes the floor by itself while the screen calls
// for the first floor, and a won dungeon checked again reports no second victory.
TEST_F(ZyDungeonControllerTest, AFloorChangeOrTheVictoryStartsOnce) {
    addFloor({enemy(100, 3)});
    addFloor({enemy(100, 3)});
    // The record names floor 0 and gives its only enemy 0 HP, so the restored battle begins on a
    // floor that has already fallen.
    ZyDungeonFullDataHelper::sharedInstance()->recordCurrentLevel(0);
    snapshottest::writeRecord(ZyDungeonFullDataHelper::kRecordEnemyHP, snapshottest::ints({0}));
    // The flag is up while the controller is created and entered, so that it takes up the saved
    // battle. These steps stand here rather than in start(), which would also call nextEnemyTeam()
    // and throw the first events away.
    ZyDataManager::sharedInstance()->setResuming(true);
    controller = ZyDungeonController::create(0);
    controller->setObserver(&seen);
    scene->addChild(controller->getView());
    controller->onEnter();
    ZyDataManager::sharedInstance()->setResuming(false);
    // This is the second request for a floor, made while the controller's own change is still
    // under way.
    controller->showNextLevelTeam();  // the screen's first floor
    rig.advance(5);
    std::string events;
    // The frame is cut off at the first space, so "ready @300" becomes "ready;". Two changes run
    // one after the other would read "ready;appear;ready;appear;".
    for (const std::string& e : seen.events) events += e.substr(0, e.find(' ')) + ";";
    EXPECT_EQ(events, "ready;appear;");
    EXPECT_EQ(controller->getModel()->getCurrentLevelIndex(), 1);

    seen.events.clear();
    unit(0)->restoreHP(0);
    unit(0)->die();
    // The answer stays 1 when the question is asked twice, but the victory behind it is started
    // only by the first. finishAttackAction() then asks a third time, and still a single
    // "complete" arrives.
    EXPECT_EQ(controller->checkGoNextLevel(), 1);  // the dungeon is won
    EXPECT_EQ(controller->checkGoNextLevel(), 1);  // the dungeon is won
    controller->finishAttackAction(true);
    rig.advance(3);
    ASSERT_EQ(seen.events.size(), 1u);
    EXPECT_EQ(seen.events[0].substr(0, 8), "complete");
}

TEST_F(ZyDungeonControllerTest, TargetsComeWithTheirNodesCentres) {
    // The widths differ on purpose: half of 100 is 50 and half of 200 is 100, so a centre taken
    // from the wrong node would show.
    addFloor({enemy(100, 3, 100), enemy(100, 3, 200)});
    start();
    ZyDamageStruct* damage = ZyDamageStruct::create();
    damage->setMainDamage(10);
    damage->setProperty(kPetPropertyFire);
    // Collecting the targets with a damage also plans the hit: the predicted HP falls by 10 while
    // the current HP stays. The current HP goes down only with defendAttack(), here from 100 to
    // 90.
    std::vector<ZyEnemyTarget> all = controller->getAllMonsters(false, damage);
    ASSERT_EQ(all.size(), 2u);
    ZyDungeonView* view = controller->getDungeonView();
    for (const ZyEnemyTarget& t : all) {
        ZyEnemyNode* node = view->getBattleEnemyNode(t.index);
        EXPECT_FLOAT_EQ(t.point.x, node->getPositionX() + node->getMonsterWidth() / 2.0f);
    }
    EXPECT_EQ(unit(0)->getPredictedHP(), unit(0)->getCurrentHP() - 10) << "the hit is planned";
    controller->defendAttack(0, damage, 0, false);
    EXPECT_EQ(unit(0)->getCurrentHP(), 90);
    // The floor has two enemies, so index 7 matches no unit and no node. The call must come back
    // without effect, and the view answers null for the same index.
    controller->defendAttack(0, damage, 7, false);  // beyond the floor: nothing
    EXPECT_EQ(view->getBattleEnemyNode(7), nullptr);
}

// The layout is a static function of the widths alone, so it is tested without a controller or a
// floor.
TEST_F(ZyDungeonControllerTest, LineLayout) {
    struct Case {
        std::vector<int> widths;
        std::vector<int> xs;
    };
    const Case cases[] = {
        {{200}, {220}},                     // one enemy, centred
        {{100, 100}, {174, 366}},           // g = min(440 / 32 * 24, 92) = 92
        {{200, 200, 160}, {16, 240, 464}},  // g = 80 / 32 * 24 = 48, 24 per space
        {{400, 300}, {-30, 370}},           // wider than 640: no gap, start left of 0
        {{}, {}},
    };
    // The line is centred on 640. For {100, 100} it is 200 + 92 = 292 wide, so it starts at (640 -
    // 292) / 2 = 174, and the second enemy stands at 174 + 100 + 92 = 366. The division by 32 is a
    // whole-number one: a spare width of 80 counts as 2, which gives 48 and not 60. For {400, 300}
    // the start is (640 - 700) / 2 = -30.
    for (const Case& c : cases) EXPECT_EQ(ZyDungeonView::lineOffsets(c.widths), c.xs);
}

TEST_F(ZyDungeonControllerTest, TheFloorCounterSlidesThroughAndTheLastFloorShowsTheBoss) {
    addFloor({enemy(100, 3)});
    addFloor({enemy(100, 3)});
    addFloor({enemy(100, 3)});
    start();
    ZyDungeonView* view = controller->getDungeonView();
    ZyBattleCountInfo* counter = view->getBattleCountInfo();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getBattleCount(), 3);
    EXPECT_FALSE(counter->getIsbeginFight());
    // The resting place lies left of the screen. It is kept because the slide is measured from it
    // and must end there again.
    const engine::Point rest = counter->getPosition();
    EXPECT_EQ(rest, ZyGetScreenPoint(-400, 150, 0));

    // No picture is bundled here: the counter slides all the same and the fight begins.
    view->runNextEnemyTeamAnimation();
    // The level index counts from 0 and the label from 1, so index 0 of three floors reads "1/3".
    EXPECT_EQ(counter->getLabel()->getString(), "1/3");
    rig.advance(0.3);
    // After 0.3 s the counter has come 520 to the right and stands there, fully visible. The fight
    // has not begun yet, since that waits for the end of the slide.
    EXPECT_NEAR(counter->getPosition().x, rest.x + 520, 1.0);
    EXPECT_EQ(counter->getOpacity(), 255);
    EXPECT_FALSE(counter->getIsbeginFight());
    // A story over the battle pauses the view: the counter holds with it.
    view->pauseSchedulerAndActions();
    // The 3 s are longer than what is left of the slide, which takes less than 1 s after the
    // resume. A counter that ignored the pause of its parent would have finished by now.
    rig.advance(3.0);
    EXPECT_NEAR(counter->getPosition().x, rest.x + 520, 1.0);
    EXPECT_FALSE(counter->getIsbeginFight());
    view->resumeSchedulerAndActions();
    rig.advance(1.0);
    EXPECT_TRUE(counter->getIsbeginFight());
    EXPECT_NEAR(counter->getPosition().x, rest.x, 1.0) << "back at its start for the next floor";
    EXPECT_EQ(counter->getOpacity(), 0);
    EXPECT_FALSE(counter->isBossShown());

    // The model is moved directly from index 0 to 2, the last of three floors. That skips the
    // controller's timed floor change, so only the view's own animation is under test.
    controller->getModel()->goNextLevel();
    controller->getModel()->goNextLevel();
    view->runNextEnemyTeamAnimation();
    EXPECT_TRUE(counter->isBossShown());
    EXPECT_FALSE(counter->getLabel()->isVisible());
    EXPECT_FALSE(counter->getIsbeginFight()) << "each floor's fight begins after its own slide";
    rig.advance(2.0);
    EXPECT_NEAR(counter->getPosition().x, rest.x, 1.0);
    EXPECT_TRUE(counter->getIsbeginFight());
}

TEST_F(ZyDungeonControllerTest, TapsLockAndUnlockAndADeathClearsTheLock) {
    // Taps are aimed at the picture, so the nodes need one with a real size. A PNG header of 120
    // by 150 is enough to give it.
    rig.addFile(ZyEnemyNode::kFallbackPicture, engine::test::pngHeader(120, 150));
    addFloor({enemy(100, 3), enemy(100, 3)});
    start();
    ZyDungeonView* view = controller->getDungeonView();
    ZyDungeonModel* model = controller->getModel();
    ZyEnemyNode* a = view->getBattleEnemyNode(0);
    ZyEnemyNode* b = view->getBattleEnemyNode(1);
    // Taps through the dispatcher on the middle of a node's picture.
    auto middle = [](ZyEnemyNode* node) {
        ZySprite* picture = node->getPicture();
        engine::Size size = picture->getContentSize();
        return picture->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    };
    // Press and release are separate points, which lets a test press on one enemy and let go on
    // another.
    auto tap = [&](const engine::Point& down, const engine::Point& up) {
        rig.touchDown(0, down);
        rig.touchUp(0, up);
    };
    ASSERT_NE(a->getPicture(), nullptr);
    ASSERT_GT(a->getPicture()->getContentSize().width, 0);
    tap(middle(a), middle(a));
    EXPECT_EQ(model->getLockedTarget(), -1) << "a node still fading in from 0 takes no tap";
    // The nodes have faded in by now and take touches; the same tap just before did nothing.
    rig.advance(0.3);
    tap(middle(a), middle(b));
    EXPECT_EQ(model->getLockedTarget(), -1) << "a press on one let go on another is no tap";
    tap(middle(a) + engine::Point(0, 2000), middle(a) + engine::Point(0, 2000));
    EXPECT_EQ(model->getLockedTarget(), -1);
    tap(middle(a), middle(a));
    EXPECT_EQ(model->getLockedTarget(), 0);
    EXPECT_TRUE(a->isSelected());
    // At most one target is locked: tapping b moves the lock and takes the mark off a. A second
    // tap on the locked enemy gives the lock up, and the target is -1 again.
    tap(middle(b), middle(b));
    EXPECT_EQ(model->getLockedTarget(), 1);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    tap(middle(b), middle(b));
    EXPECT_EQ(model->getLockedTarget(), -1);
    EXPECT_FALSE(b->isSelected());
    tap(middle(a), middle(a));
    kill(0);
    EXPECT_EQ(model->getLockedTarget(), -1);
    EXPECT_FALSE(a->isSelected());
    // click() skips the touch dispatcher, so this shows that the lock itself is refused for a dead
    // enemy. The tap further down goes through the dispatcher and tests the faded node.
    a->click();
    EXPECT_EQ(model->getLockedTarget(), -1) << "a dead enemy takes no lock";
    rig.advance(2.0);
    tap(middle(a), middle(a));
    EXPECT_EQ(model->getLockedTarget(), -1) << "a faded enemy takes no touch";
}

TEST_F(ZyDungeonControllerTest, EnemyNodesHitsCounterTriggerAndDeath) {
    // The third card has 0 HP on purpose; it is used below for the share that cannot be divided.
    addFloor({enemy(1000, 3), enemy(1000, 3), enemy(0, 3)});
    start();
    ZyDungeonView* view = controller->getDungeonView();
    ZyEnemyNode* node = view->getBattleEnemyNode(0);

    // The counter blinks only for 1..3 turns.
    for (int wait : {0, 1, 3, 4}) {
        // A negative delay writes the new number at once.
        node->actionWaitChangeNotify(wait, -1.0f);
        EXPECT_EQ(node->getActionText(), std::to_string(wait));
        EXPECT_EQ(node->isActionBlinking(), wait >= 1 && wait <= 3) << wait;
    }
    // The text is still "4" from the last round of the loop above, and stays so until the 0.5 s
    // are over.
    node->actionWaitChangeNotify(2, 0.5f);
    EXPECT_EQ(node->getActionText(), "4") << "a delayed notice updates later";
    rig.advance(0.55);
    EXPECT_EQ(node->getActionText(), "2");

    // A raw damage of 0 draws nothing and shows no number, but the HP and the trigger follow.
    struct Case {
        // The share is a percentage of the full HP at or below which the story fires; 255 stands
        // for a floor without one. With 1000 HP, a hit of 995 leaves 5, and 5 * 100 / 1000 is 0 in
        // whole numbers, so a share of 0 fires. A hit of 500 and one of 400 leave 10 %, which does
        // not.
        int share;
        std::vector<int> hits;
        int triggers;
    };
    const Case cases[] = {
        {0, {500, 400}, 0},   // 10 % left: not at or below 0 %
        {255, {999}, 0},      // no story on this floor
        {0, {995}, 1},        // 0.5 %: integer share 0
        {100, {1, 1, 1}, 1},  // the first surviving hit, never again
        {50, {600, 400}, 1},  // the killing hit does not fire
    };
    for (const Case& c : cases) {
        // Each case gets a new node for the same unit. The node keeps its own count of the HP it
        // shows, so every case starts from 1000 and with no trigger fired.
        ZyEnemyNode* fresh = ZyEnemyNode::create(0, unit(1));
        fresh->setTriggerShare(c.share);
        for (int hit : c.hits) fresh->attackedNotify(0, kPetPropertyFire, hit, hit);
        EXPECT_EQ(fresh->getStoryTriggers(), c.triggers) << c.share;
    }
    ZyEnemyNode* quiet = ZyEnemyNode::create(0, unit(1));
    quiet->showEnemy();
    quiet->setTriggerShare(100);
    // The first number after seed 11 is noted and the seed is set again. If the call drew
    // anything, the next number would be a later one of the series.
    srand48(11);
    long next = lrand48();
    srand48(11);
    quiet->attackedNotify(2, kPetPropertyWater, 0, 10);
    EXPECT_EQ(lrand48(), next) << "no cosmetic draw without damage";
    // The third argument is the raw damage and the fourth the HP lost. Here they are 0 and 10, so
    // the shown HP goes from 1000 to 990 although no hit is drawn.
    EXPECT_EQ(quiet->getShownHP(), 990);
    EXPECT_EQ(quiet->getStoryTriggers(), 1);
    srand48(11);
    quiet->attackedNotify(2, kPetPropertyWater, 10, 10);
    srand48(11);
    for (int i = 0; i < 4; ++i) lrand48();
    long afterFour = lrand48();
    srand48(11);
    quiet->attackedNotify(2, 7, 10, 10);
    srand48(11);
    lrand48();
    lrand48();
    EXPECT_NE(lrand48(), afterFour);

    // A card without HP has no share to divide.
    ZyEnemyNode* empty = view->getBattleEnemyNode(2);
    empty->setTriggerShare(100);
    empty->attackedNotify(0, kPetPropertyFire, 5, 5);
    EXPECT_EQ(empty->getStoryTriggers(), 0);

    // A dead enemy does not fade back in.
    kill(0);
    rig.advance(1.6);
    EXPECT_EQ(node->getOpacity(), 0);
    node->setOpacity(255);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ZyDungeonControllerTest, EnemyPartsStandByThePictureHeight) {
    addFloor({enemy(100, 3)});
    start();
    // Without any picture every part is there, so later calls find their nodes.
    ZyEnemyNode* bare = controller->getDungeonView()->getBattleEnemyNode(0);
    ASSERT_NE(bare->getBloodBar(), nullptr);
    ASSERT_NE(bare->getActionIcon(), nullptr);
    ASSERT_NE(bare->getAimMark(), nullptr);
    // Marking and hitting a node without a picture must not fail, and its bar still follows the
    // hit from 100 to 90.
    bare->setSelected(true);
    bare->attackedNotify(0, kPetPropertyFire, 10, 10);
    EXPECT_EQ(bare->getBloodBar()->getHP(), 90);

    struct Case {
        int high;
        engine::Point rest;
        // The counter stands at 0.9 of the picture's height, at most at 260: 280 gives 252, while
        // 320 would give 288 and is held at 260. The low picture of 150 gets 20 more, which makes
        // 155.
        float counterY;
    };
    // The rig's window is 960 high: a picture above 389 stands lower on it.
    const Case cases[] = {
        {150, ZyGetScreenPoint(65, -64, 0), 150 * 0.9f + 20},
        {280, ZyGetScreenPoint(65, -64, 0), 280 * 0.9f},
        {320, ZyGetScreenPoint(65, -64, 0), 260},
        {400, ZyGetScreenPoint(60, 305 - 400, 0), 260},
    };
    rig.addFile("action_count_icon.png", engine::test::pngHeader(24, 24));
    for (const Case& c : cases) {
        rig.addFile(ZyEnemyNode::kFallbackPicture, engine::test::pngHeader(120, c.high));
        // The file keeps its name while its height changes from case to case. Without emptying the
        // cache, the next node would get the texture of the case before.
        engine::TextureCache::getInstance()->removeAllTextures();
        ZyEnemyNode* node = ZyEnemyNode::create(0, unit(0));
        node->showEnemy();
        EXPECT_EQ(node->getRestingPoint(), c.rest) << c.high;
        EXPECT_EQ(node->getPicture()->getPosition(), c.rest) << c.high;
        EXPECT_EQ(node->getActionIcon()->getPosition(), engine::Point(12, c.counterY)) << c.high;
        EXPECT_EQ(node->getActionLabel()->getPosition(), engine::Point(36, c.counterY)) << c.high;
        EXPECT_EQ(node->getAimMark()->getPosition(), ZyGetScreenPoint(60, c.high / 2.0f, 0));
    }
}

TEST_F(ZyDungeonControllerTest, TheLockedTargetsAimTurnsAndAStrikerJumps) {
    rig.addFile(ZyEnemyNode::kFallbackPicture, engine::test::pngHeader(120, 150));
    addFloor({enemy(1000, 3)});
    start();
    // The node has to be fully in before the aim's opacity is checked.
    rig.advance(0.3);
    ZyEnemyNode* node = controller->getDungeonView()->getBattleEnemyNode(0);
    ZySprite* aim = node->getAimMark();
    EXPECT_EQ(aim->getOpacity(), 0);
    node->click();
    EXPECT_EQ(aim->getOpacity(), 255);
    rig.advance(0.5);
    // A turn of 360 degrees in 2 s is 3 degrees per frame, so the tolerance of 4 allows for an
    // action that starts one frame late. After 2 s more the angle is near 450, which fmod() brings
    // back to 90.
    EXPECT_NEAR(aim->getRotation(), 90, 4);
    rig.advance(2.0);
    EXPECT_NEAR(std::fmod(aim->getRotation(), 360.0f), 90, 4) << "a turn every 2 s, for ever";
    node->click();
    EXPECT_EQ(aim->getOpacity(), 0);
    // Unlocking stops the turn where it is and does not set the angle back, so the value is
    // compared with itself half a second later.
    const float still = aim->getRotation();
    rig.advance(0.5);
    EXPECT_EQ(aim->getRotation(), still);

    ZySprite* picture = node->getPicture();
    const engine::Point rest = node->getRestingPoint();
    // The steps are followed on one running clock: yellow at about 0.07 s, white again at 0.12 s,
    // enlarged and 40 lower at 0.22 s, still there at 0.32 s, and back at rest by 0.39 s. The
    // extra frame in the first step covers the late start of an action, and the later checks carry
    // it along.
    node->startAttackNotify();
    rig.advance(0.05 + kFrame);
    EXPECT_EQ(picture->getColor(), (engine::Color3{255, 255, 0}));
    rig.advance(0.05);
    EXPECT_EQ(picture->getColor(), (engine::Color3{255, 255, 255}));
    rig.advance(0.1);
    EXPECT_NEAR(picture->getScale(), 1.2f, 0.01f);
    EXPECT_NEAR(picture->getPositionY(), rest.y - 40, 0.5f);
    rig.advance(0.1);
    EXPECT_NEAR(picture->getPositionY(), rest.y - 40, 0.5f) << "it holds 0.1 s down";
    rig.advance(0.07);
    EXPECT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(picture->getPosition(), rest);
    EXPECT_EQ(picture->getColor(), (engine::Color3{255, 255, 255}));
}

TEST_F(ZyDungeonControllerTest, SkillMarksShowTheirTurnsAndGoWithTheirEffect) {
    rig.addFile(ZyEnemyNode::kFallbackPicture, engine::test::pngHeader(120, 150));
    addFloor({enemy(1000, 3)});
    start();
    ZyEnemyNode* node = controller->getDungeonView()->getBattleEnemyNode(0);
    const float w = node->getContentSize().width;
    // The storage mark is placed relative to the turn counter, not to the middle of the node, so
    // the counter's position is taken first.
    const engine::Point counter = node->getActionLabel()->getPosition();
    struct Case {
        int type;
        engine::Point icon;
        // A hidden label still exists and still follows its effect's turns. Its place is not
        // compared, so the {0, 0} in those cases has no meaning.
        bool labelShown;
        engine::Point label;
    };
    const Case cases[] = {
        {kSkillEffectTypeAddActionTime, {w / 2 - 55, 100}, false, {0, 0}},
        {kSkillEffectTypeRuinDefend, {w / 2 + 40, 80}, true, {w / 2 + 50, 80}},
        {kSkillEffectTypePoision, {w / 2 - 40, 80}, false, {0, 0}},
        {kSkillEffectTypeStorageCapacity, counter - engine::Point(40, 27), true,
         counter - engine::Point(20, 27)},
    };
    for (const Case& c : cases) {
        engine::RefPtr<FakeEffect> effect = FakeEffect::create(c.type);
        effect->setEffectTime(3);
        node->attackedNotify(effect, "Charge");
        // The reference keeps the icon alive after the mark is removed; otherwise its parent could
        // not be read any more. The label is only used before the removal, so a plain pointer will
        // do.
        engine::RefPtr<engine::Node> icon = node->getSkillMarks()->iconOf(effect);
        auto* label = dynamic_cast<ZyLabel*>(node->getSkillMarks()->labelOf(effect));
        ASSERT_NE(icon, nullptr) << c.type;
        ASSERT_NE(label, nullptr) << c.type;
        EXPECT_EQ(icon->getParent(), node);
        EXPECT_EQ(icon->getZOrder(), ZyEnemyNode::kMarkZOrder);
        EXPECT_EQ(icon->getPosition(), c.icon) << c.type;
        EXPECT_EQ(label->isVisible(), c.labelShown) << c.type;
        if (c.labelShown) {
            EXPECT_EQ(label->getPosition(), c.label) << c.type;
        }
        EXPECT_EQ(label->getString(), "3");
        // Nothing tells the node about the change: setting the effect's time writes the label by
        // itself.
        effect->setEffectTime(2);
        EXPECT_EQ(label->getString(), "2");
        if (c.type == kSkillEffectTypeAddActionTime) {
            // One second brings the icon up to nearly full opacity and the next takes it down
            // again. The limits of 240 and 15 leave room for a frame more or less.
            rig.advance(1.0);
            EXPECT_GT(static_cast<ZySprite*>(icon.get())->getOpacity(), 240);
            rig.advance(1.0);
            EXPECT_LT(static_cast<ZySprite*>(icon.get())->getOpacity(), 15) << "it blinks";
        }
        node->removeEffectNotify(effect);
        EXPECT_EQ(icon->getParent(), nullptr);
        EXPECT_EQ(node->getSkillMarks()->iconOf(effect), nullptr);
        EXPECT_EQ(node->getSkillMarks()->labelOf(effect), nullptr);
    }

    // A daze shows only the name bubble, which fades in, stays and goes; a hit kind shows nothing.
    const unsigned before = node->getChildrenCount();
    engine::RefPtr<FakeEffect> hit = FakeEffect::create(1);
    node->attackedNotify(hit, "");
    EXPECT_EQ(node->getChildrenCount(), before);
    engine::RefPtr<FakeEffect> daze = FakeEffect::create(kSkillEffectTypeStagnate);
    node->attackedNotify(daze, "Daze");
    ASSERT_EQ(node->getChildrenCount(), before + 1);
    EXPECT_EQ(node->getSkillMarks()->iconOf(daze), nullptr);
    engine::RefPtr<ZySprite> bubble =
        dynamic_cast<ZySprite*>(node->getChildren()->lastObject());  // the highest, last added
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getOpacity(), 0);
    // The bubble fades in for 0.5 s, stays and fades out for 0.5 s; the 0.02 s on top is a little
    // over one frame. It is still a child at 1.32 s and gone at 1.84 s.
    rig.advance(0.52);
    EXPECT_EQ(bubble->getOpacity(), 255);
    rig.advance(0.8);
    EXPECT_EQ(bubble->getParent(), node);
    rig.advance(0.52);
    EXPECT_EQ(bubble->getParent(), nullptr);

    // A node that goes first takes its marks along; the effect outlives it.
    engine::RefPtr<FakeEffect> lasting = FakeEffect::create(kSkillEffectTypeRuinDefend);
    // The label is held past the life of its node, so that its text can still be read at the end.
    engine::RefPtr<engine::Node> goneLabel;
    {
        engine::RefPtr<ZyEnemyNode> gone = ZyEnemyNode::create(0, unit(0));
        gone->showEnemy();
        gone->attackedNotify(lasting, "");
        goneLabel = gone->getSkillMarks()->labelOf(lasting);
        ASSERT_NE(goneLabel, nullptr);
    }
    rig.stepFrames(1);
    // The effect changes only after the node is gone. A label still tied to it would now read "1"
    // instead of "0".
    lasting->setEffectTime(1);
    EXPECT_EQ(rig.textOf(goneLabel), "0") << "no mark of the gone node is written";

    // A floor shown with a lasting effect already on a unit (a resumed battle) marks the node
    // once it is sized; the node it replaces going later leaves the new mark alone.
    engine::RefPtr<FakeEffect> poison = FakeEffect::create(kSkillEffectTypePoision);
    // The effect is on the unit before the view builds its nodes, so no notice arrives for it. The
    // new node has to find it on the model by itself.
    unit(0)->getSkillEffects()->addSkillEffect(poison);
    ZyDungeonView* view = controller->getDungeonView();
    view->nextEnemyTeam();
    // The step gives the replaced node time to go. The checks after it show that its clean-up did
    // not take the new node's mark for the same effect.
    rig.stepFrames(1);
    ZyEnemyNode* again = view->getBattleEnemyNode(0);
    EXPECT_EQ(again->getContentSize().height, 311) << "413 less half the window's spare height";
    engine::Node* poisonIcon = again->getSkillMarks()->iconOf(poison);
    ASSERT_NE(poisonIcon, nullptr);
    EXPECT_EQ(poisonIcon->getParent(), again);
    EXPECT_EQ(poisonIcon->getPosition(), engine::Point(again->getContentSize().width / 2 - 40, 80));
}

TEST_F(ZyDungeonControllerTest, ACoinBoxDropsAndOpensAndAnEggFliesToTheBag) {
    rig.addFile(ZyEnemyNode::kFallbackPicture, engine::test::pngHeader(120, 150));
    rig.addFile("summonSmallEgg5.png", engine::test::pngHeader(50, 60));
    addFloor({enemy(1000, 3), enemy(1000, 3), enemy(1000, 3)});
    start();
    rig.advance(0.3);
    ZyDungeonView* view = controller->getDungeonView();

    ZyEnemyNode* boxed = view->getBattleEnemyNode(0);
    // The three enemies have the same picture, so this point also serves for the egg on the second
    // node; it is given in each node's own space.
    const engine::Point rest = boxed->getRestingPoint();
    boxed->petDropCoinBoxNotify();
    auto* box = dynamic_cast<ZySprite*>(boxed->getChildByTag(ZyEnemyNode::kCoinBoxTag));
    ASSERT_NE(box, nullptr);
    // The box starts 134 above the resting point, unseen, and falls 50 to end at 84.
    EXPECT_EQ(box->getPosition(), rest + engine::Point(0, 134));
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_FLOAT_EQ(box->getScale(), 0.6f);
    rig.advance(1.22);
    EXPECT_EQ(box->getOpacity(), 255);
    rig.advance(0.3);
    EXPECT_NEAR(box->getPositionY(), rest.y + 84, 0.5f);
    // The opened box is added as a second, hidden sprite when the closed one has landed. After the
    // jump the two swap their visibility at the same place, and the open one fades away.
    auto* open = dynamic_cast<ZySprite*>(boxed->getChildren()->lastObject());
    ASSERT_NE(open, box);
    EXPECT_FALSE(open->isVisible());
    rig.advance(0.1);
    EXPECT_GT(box->getPositionY(), rest.y + 84) << "the box jumps";
    rig.advance(0.45);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(open->isVisible());
    EXPECT_EQ(open->getPosition(), rest + engine::Point(0, 84));
    rig.advance(1.0);
    EXPECT_EQ(open->getOpacity(), 0);

    // The egg of a level past 5 shows egg 5, with its plus badge; it drops, bobs every 5 s and,
    // picked up, rocks and flies to the bag.
    ZyEnemyNode* layer = view->getBattleEnemyNode(1);
    // The arguments are the level and the plus value: level 9 is shown with the picture of 5, and
    // a plus of 3 adds the badge. The badge carries the same tag as the egg, but is looked up
    // among the egg's children, so the two do not clash.
    layer->petDropEggNotify(9, 3);
    ZySprite* egg = layer->getEgg();
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->getContentSize(), engine::Size(50, 60));
    EXPECT_EQ(egg->getTag(), ZyEnemyNode::kEggTag);
    EXPECT_EQ(egg->getPosition(), rest + engine::Point(0, 170));
    auto* badge = dynamic_cast<ZySprite*>(egg->getChildByTag(ZyEnemyNode::kEggTag));
    ASSERT_NE(badge, nullptr);
    // Three quarters of the egg's 50 by 60 are 37.5 and 45.
    EXPECT_EQ(badge->getPosition(), engine::Point(37.5f, 45));
    rig.advance(1.52);
    EXPECT_EQ(egg->getOpacity(), 255);
    EXPECT_EQ(badge->getOpacity(), 255);
    EXPECT_NEAR(egg->getPositionY(), rest.y + 120, 0.5f);
    // This brings the time since the drop to 5.82 s: the bob starts at 5 s, goes 10 down in 0.8 s
    // and comes back up in the next 0.8 s.
    rig.advance(5.0 - 1.52 + 0.82);
    EXPECT_NEAR(egg->getPositionY(), rest.y + 110, 0.5f);
    rig.advance(0.8);
    EXPECT_NEAR(egg->getPositionY(), rest.y + 120, 0.5f);
    layer->collectEggNotify();
    rig.advance(0.05 + kFrame);
    EXPECT_NEAR(egg->getRotation(), 10, 1);
    rig.advance(0.97);
    // The bag's place is a point on the screen and the egg is a child of the node, so the point is
    // converted into the node's space before the comparison.
    const engine::Point bag = layer->convertToNodeSpace(ZyGetScreenPoint(180, -40, 6));
    EXPECT_NEAR(egg->getPositionX(), bag.x, 0.5f);
    EXPECT_NEAR(egg->getPositionY(), bag.y, 0.5f);
    EXPECT_NEAR(egg->getScale(), 0.4f, 0.01f);
    EXPECT_EQ(egg->getOpacity(), 0);
    EXPECT_EQ(badge->getOpacity(), 0);
    // Five seconds cover a full wait between two bobs. If the repeating move were still running,
    // the egg would leave the bag's place.
    rig.advance(5.0);
    EXPECT_NEAR(egg->getPositionY(), bag.y, 0.5f) << "no bob after the pick-up";

    // An egg picked up while still coming down lands first, then flies.
    ZyEnemyNode* early = view->getBattleEnemyNode(2);
    early->petDropEggNotify(5, 0);
    ZySprite* second = early->getEgg();
    EXPECT_EQ(second->getChildByTag(ZyEnemyNode::kEggTag), nullptr) << "no badge without plus";
    // The pick-up comes in the same frame as the drop. At 1.48 s the egg is visible but has not
    // started to rock, because the fall of 1.5 s is finished first; about 1 s later it is at the
    // bag.
    early->collectEggNotify();
    rig.advance(1.48);
    EXPECT_EQ(second->getRotation(), 0);
    EXPECT_EQ(second->getOpacity(), 255);
    rig.advance(1.08);
    const engine::Point bag2 = early->convertToNodeSpace(ZyGetScreenPoint(180, -40, 6));
    EXPECT_NEAR(second->getPositionX(), bag2.x, 0.5f);
    EXPECT_NEAR(second->getPositionY(), bag2.y, 0.5f);
    EXPECT_EQ(second->getOpacity(), 0);
}

TEST_F(ZyDungeonControllerTest, TheHPBarRunsToTheNewShare) {
    addFloor({enemy(1000, 3), enemy(0, 3)});
    start();
    ZyDungeonView* view = controller->getDungeonView();
    ZyEnemyNode* node = view->getBattleEnemyNode(0);
    ZyEnemyBloodBar* bar = node->getBloodBar();
    // The bar fills when the enemy appears, so the test lets it reach 100 before the hit.
    rig.advance(0.9);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 100);
    node->attackedNotify(0, kPetPropertyFire, 500, 500);
    // The run to a new share takes 0.8 s whatever the hit here: halfway from 100 to 50 it stands
    // at 75, and just past the end at exactly 50.
    rig.advance(0.4);
    EXPECT_NEAR(bar->getBar()->getPercentage(), 75, 3);
    rig.advance(0.42);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 50);
    // A card without HP shows an empty bar rather than dividing by its maximum.
    ZyEnemyBloodBar* empty = view->getBattleEnemyNode(1)->getBloodBar();
    view->getBattleEnemyNode(1)->attackedNotify(0, kPetPropertyFire, 5, 5);
    rig.advance(0.9);
    EXPECT_FLOAT_EQ(empty->getBar()->getPercentage(), 0);
    // The bar's parts and the counter's icon are drawn by sprites of their own, so the node has to
    // hand its opacity on to them.
    node->setOpacity(100);
    EXPECT_EQ(bar->getBackground()->getOpacity(), 100);
    EXPECT_EQ(bar->getFrame()->getOpacity(), 100);
    EXPECT_EQ(bar->getBar()->getOpacity(), 100);
    EXPECT_EQ(node->getActionIcon()->getOpacity(), 100);

    // Each element shows its own bar; none, or one past the bundled five, the first.
    rig.addFile("monsterblood00.png", engine::test::pngHeader(100, 10));
    rig.addFile("monsterblood02.png", engine::test::pngHeader(120, 10));
    rig.addFile("monsterblood_frame1.png", engine::test::pngHeader(40, 20));
    const std::pair<int, float> elements[] = {{-1, 100}, {2, 120}, {7, 100}};
    for (const auto& [element, width] : elements) {
        ZyEnemyBloodBar* shown = ZyEnemyBloodBar::create(10);
        shown->setProperty(element);
        // The size comes before showContent(), which centres the bar in it: half of 200 is the 100
        // expected below.
        shown->setContentSize(engine::Size(200, 150));
        shown->showContent(190);
        EXPECT_EQ(shown->getBar()->getSprite()->getContentSize().width, width) << element;
        // The picture is stretched to the wanted width: 190 / 100 = 1.9 for the first bar and 190
        // / 120, about 1.58, for the third.
        EXPECT_FLOAT_EQ(shown->getBar()->getScaleX(), 190 / width) << element;
        EXPECT_EQ(shown->getBar()->getPosition(), ZyGetScreenPoint(100, 0, 0));
        EXPECT_EQ(shown->getFrame()->getPreferredSize(), engine::Size(198, 20));
        EXPECT_EQ(shown->getFrame()->getCapInsets(), engine::Rect(13, 5, 20, 15));
    }
}

TEST_F(ZyDungeonControllerTest, TheBackgroundTextureIsHeldForTheBattleOnly) {
    rig.addFile("dungeon007.png", engine::test::pngHeader(640, 413));
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    {
        engine::RefPtr<ZyDungeonBackGround> background = ZyDungeonBackGround::create(7);
        ASSERT_NE(background, nullptr);
        EXPECT_NE(cache->textureForKey("dungeon007.png"), nullptr);
        EXPECT_EQ(background->getSprite()->getContentSize(), engine::Size(640, 413));
        EXPECT_EQ(background->getSprite()->getAnchorPoint(), engine::Point(0, 0));
        background->setColor(engine::Color3{10, 20, 30});
        EXPECT_EQ(background->getSprite()->getColor(), (engine::Color3{10, 20, 30}));
    }
    rig.stepFrames(1);
    EXPECT_EQ(cache->textureForKey("dungeon007.png"), nullptr);

    // A missing picture leaves an empty band; the view shows its dungeon's map.
    engine::RefPtr<ZyDungeonBackGround> missing = ZyDungeonBackGround::create(8);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getSprite()->getContentSize(), engine::Size(0, 0));
    addFloor({enemy(100, 3)});
    start();
    EXPECT_EQ(controller->getDungeonView()->getBackGround()->getFile(), "dungeon000.png");
}

TEST_F(ZyDungeonControllerTest, AHitPlaysItsElementAndItsNumberDriftsFromTheAttacker) {
    // The hit animations are read from the data folder rather than from files made up by the test.
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
    rig.addFile(ZyEnemyNode::kFallbackPicture, engine::test::pngHeader(120, 150));
    // Seven hits of 30 and one of 10 take 220 HP in all, so the enemy survives the whole test and
    // no death effect mixes with the hits.
    addFloor({enemy(100000, 3)});
    start();
    rig.advance(0.3);
    ZyEnemyNode* node = controller->getDungeonView()->getBattleEnemyNode(0);
    ZySprite* picture = node->getPicture();
    const engine::Size size = node->getContentSize();
    // The last child at a z order: the hit's pieces are the newest at theirs.
    auto newestAt = [&](int z) {
        engine::Node* found = nullptr;
        for (engine::Object* child : *node->getChildren())
            if (static_cast<engine::Node*>(child)->getZOrder() == z)
                found = static_cast<engine::Node*>(child);
        return engine::RefPtr<engine::Node>(found);
    };
    struct Case {
        // The slot acts like a place in two rows of three: the column decides between -30, 0 and
        // 30 across, the row between up and down. Slot 7 lies outside the six and gives no drift.
        int slot;
        engine::Point drift;
    };
    const Case cases[] = {{0, {-30, 37.5f}},  {1, {0, 37.5f}},  {2, {30, 37.5f}},
                          {3, {-30, -37.5f}}, {4, {0, -37.5f}}, {5, {30, -37.5f}},
                          {7, {0, 0}}};
    for (const Case& c : cases) {
        // The hit draws four random numbers: the flash's x and y, then the number's x and y. The
        // test draws them first from the same seed and sets the seed again, so the places can be
        // foretold. Another draw in between, or another order, would break the match.
        srand48(c.slot);
        const long dx = lrand48() % 35, dy = lrand48() % 60, nx = lrand48() % 35,
                   ny = lrand48() % 60;
        srand48(c.slot);
        // The raw damage is 40 and the HP lost 30; the number on the screen is the second.
        node->attackedNotify(c.slot, kPetPropertyFire, 40, 30);
        engine::RefPtr<engine::Node> flash = newestAt(5);
        engine::RefPtr<engine::Node> number = newestAt(6);
        ASSERT_NE(flash, nullptr);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(flash->getPosition(), engine::Point(size.width / 2 + dx, dy)) << c.slot;
        EXPECT_EQ(dynamic_cast<ZySprite*>(flash.get())->getOpacity(), 155);
        const engine::Point from =
            ZyGetScreenPoint(size.width / 2 + static_cast<float>(nx), size.height / 2 + ny, 0);
        EXPECT_EQ(number->getPosition(), from) << c.slot;
        EXPECT_EQ(static_cast<ZyBlinkNumberLabel*>(number.get())->getNumber(), 30);
        rig.advance(0.1 + kFrame);
        EXPECT_EQ(picture->getColor(), (engine::Color3{255, 0, 0}));
        // About 0.52 s after the hit the drift is complete, the red is gone and the shake is over,
        // while the number itself is still there.
        rig.advance(0.4);
        EXPECT_NEAR(number->getPositionX(), from.x + c.drift.x, 0.01f) << c.slot;
        EXPECT_NEAR(number->getPositionY(), from.y + c.drift.y, 0.01f) << c.slot;
        EXPECT_EQ(picture->getColor(), (engine::Color3{255, 255, 255}));
        EXPECT_EQ(picture->getPosition(), node->getRestingPoint()) << "the shake ends at rest";
        rig.advance(0.52);
        EXPECT_EQ(number->getParent(), nullptr) << "faded and gone after 1 s";
        // The wait also clears the node for the next case, so newestAt() cannot pick up a piece of
        // the hit before.
        rig.advance(2.0);
        EXPECT_EQ(flash->getParent(), nullptr) << "the animation goes at its end";
    }
    // Poison tints green and plays no element.
    const unsigned before = node->getChildrenCount();
    node->attackedNotify(0, -3, 10, 10);
    EXPECT_EQ(node->getChildrenCount(), before + 1) << "the number only";
    rig.advance(0.1 + kFrame);
    EXPECT_EQ(picture->getColor(), (engine::Color3{0, 255, 0}));
}
