// The battle screen over recording stand-ins of its two controllers: set-up, the relays of a
// turn, victory with its report, the auto switch, defeat with the revive, the menu and the exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../Global/Manager/ActionRoad.h"
#include "Activity/ZyActivity.h"
#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/Model/ZyPetModel.h"
#include "Battle/Scene/ZyBattleMenuBar.h"
#include "Battle/UI/ZyTiledView.h"
#include "Battle/ZyBattleClear.h"
#include "Battle/ZyBattleScene.h"
#include "Battle/ZySkillReleaseEffect.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/UI/ZyTutorialLayer.h"
#include "Model/BattleFixtures.h"
#include "PvE/ZyLevel.h"
#include "Store/ZyMStoneList.h"
#include "Store/ZyMStoneStore.h"
#include "Story/ZyStoryLayer.h"
#include "Story/ZyStoryManager.h"
#include "ZyShell.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefaults.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprites/TextureCache.h"
#include "engine/test/Rig.h"

using namespace battletest;

namespace {

// Every entry ends in a semicolon, the last one too: the calls "ready" and "reset" give
// "ready;reset;", and an empty log gives an empty string. Expected strings must therefore end in
// ";" as well, and one comparison checks the calls, their number and their order at once.
std::string join(const std::vector<std::string>& calls) {
    std::string out;
    for (const std::string& c : calls) out += c + ";";
    return out;
}

// Plays the enemies' side without any rules of its own. Commands from the scene are appended to
// one log in the order they arrive, while queries return the public fields below and leave no
// entry, so an expected log holds commands only and does not change when the scene asks more
// often.
class FakeDungeon : public ZyBattleDungeonSide {
public:
    static FakeDungeon* create() { return engine::finishCreate(new FakeDungeon(), true); }
    engine::Node* getView() override { return view; }
    ZyDungeonModel* getModel() const override { return model; }
    void showNextLevelTeam() override { calls.push_back("showNextLevelTeam"); }
    int checkGoNextLevel() override { return nextLevel; }
    void finishAttackAction(bool countdown) override {
        calls.push_back(countdown ? "enemyTurn" : "enemyTurnNoCount");
    }
    void setIs_AllStoneClear(bool refresh) override {
        calls.push_back(refresh ? "refresh" : "noRefresh");
    }
    // The entry packs slot, share and target together: "defend2m0" is slot 2's main share on
    // target 0, and "defend2s1" its sub share on target 1. The damage itself is not recorded, so
    // the tests check who is hit, not how hard.
    void defendAttack(int slot, ZyDamageStruct*, int index, bool sub) override {
        calls.push_back("defend" + std::to_string(slot) + (sub ? "s" : "m") +
                        std::to_string(index));
    }
    // Reads as slot, then target: "skill3>1" is slot 3's skill landing on target 1.
    void defendSkillAttack(int slot, ZySkillEffect*, int index) override {
        calls.push_back("skill" + std::to_string(slot) + ">" + std::to_string(index));
    }
    std::vector<ZyAttackTarget> getAllMonsters(bool, ZyDamageStruct*) override { return all; }
    // The two shares have separate lists, so a test can leave one of them empty and watch how the
    // scene finds a target for that share alone. The overload for skills further down uses the
    // main list.
    std::vector<ZyAttackTarget> getDefendAttackMonsters(bool sub, ZyDamageStruct*,
                                                        ZyPetModel*) override {
        return sub ? subTargets : mainTargets;
    }
    std::vector<ZyAttackTarget> getAllMonsters(ZySkillEffect*) override { return all; }
    std::vector<ZyAttackTarget> getDefendAttackMonsters(ZySkillEffect*) override {
        return mainTargets;
    }
    bool isFightBegun() const override { return fightBegun; }
    void pauseSchedulerAndActions() override { calls.push_back("pause"); }
    void resumeSchedulerAndActions() override { calls.push_back("resume"); }
    void setColor(const engine::Color3& c) override { colour = c; }
    const engine::Color3& getColor() const override { return colour; }

    // A real node, because the scene takes it as its child and a test checks that parent.
    engine::RefPtr<engine::Node> view = engine::Node::create();
    // Null until floorOf() fills it, so tests that skip floorOf() run the scene with no model on
    // this side.
    engine::RefPtr<ZyDungeonModel> model;
    std::vector<std::string> calls;
    std::vector<ZyAttackTarget> all, mainTargets, subTargets;
    int nextLevel = 2;
    bool fightBegun = true;
    engine::Color3 colour{255, 255, 255};
};

// Plays the player's side in the same way: commands go to its own log, and the flags below are
// plain state that both the test and the scene may change. Calls to the two sides are kept apart,
// so their order relative to each other cannot be read from the logs.
class FakeTeam : public ZyBattleTeamSide {
public:
    static FakeTeam* create() { return engine::finishCreate(new FakeTeam(), true); }
    engine::Node* getNode() override { return node; }
    bool hasTeam() const override { return true; }
    int getCurrentHP() const override { return hp; }
    void atkForceDieCallback() override { calls.push_back("die"); }
    void setNoTouch(bool on) override { calls.push_back(on ? "noTouch" : "touch"); }
    void setStoneBoardReady() override { calls.push_back("ready"); }
    void skilllastEffectCalculate() override { calls.push_back("turnEffects"); }
    void startRandomAutoAttack(bool show) override {
        calls.push_back(show ? "autoStartPanel" : "autoStart");
    }
    void endRandomAutoAttack(bool remove) override {
        calls.push_back(remove ? "autoEndPanel" : "autoEnd");
    }
    // Held as real state rather than logged, because the scene both reads it (the auto switch is
    // refused while it is set) and clears it when the board is ready.
    bool isTurnInProgress() const override { return turnInProgress; }
    void setTurnInProgress(bool on) override { turnInProgress = on; }
    bool checkShouldCastSkill(ZySkillEffect*) override { return castOk; }
    bool isAtkForceDied() const override { return died; }
    void attackedByEnemy(ZyPetModel*) override { calls.push_back("hit"); }
    void reset() override { calls.push_back("reset"); }
    bool getRuinDefendisContinue() const override { return ruinContinue; }
    void setRuinDefendisContinue(bool on) override { ruinContinue = on; }
    void RuinDefendSkillEffectContinue(ZySkillEffect*) override { calls.push_back("ruinAgain"); }
    bool getIsAllStoneClear() const override { return boardRefresh; }
    void setColor(const engine::Color3&) override {}
    // Writes the guided path as column,row pairs, one leg after another: a drag from column 2, row
    // 5 to column 0 and then down to row 7 is logged as "lock 2,5>0,5 0,5>0,7".
    void lockStoneMove(const std::vector<ZySearchLine>& lines) override {
        std::string path = "lock";
        for (const ZySearchLine& l : lines)
            path += " " + std::to_string(l.from.column) + "," + std::to_string(l.from.row) + ">" +
                    std::to_string(l.to.column) + "," + std::to_string(l.to.row);
        calls.push_back(path);
    }
    // A single move is wrapped into a path of one leg, so both overloads log in the same form and
    // a test need not know which one the scene used.
    void lockStoneMove(const ZySearchUnit& a, const ZySearchUnit& b) override {
        lockStoneMove(std::vector<ZySearchLine>{ZySearchLine{a, b}});
    }
    void setTeamBarVisible(bool on) override { calls.push_back(on ? "bar" : "noBar"); }
    void setStonesVisible(bool on) override { calls.push_back(on ? "stones" : "noStones"); }
    void setPreventStoneMove(bool on) override { calls.push_back(on ? "prevent" : "free"); }
    ZyAttackForceModel* getAttackForceModel() const override { return force; }
    engine::Node* getTeamBar() const override { return bar; }
    void equipSkillNotify() override { calls.push_back("equipNotify"); }

    engine::RefPtr<engine::Node> node = engine::Node::create();
    // The force and the bar stay null until teamWithSkills() builds them; only the skill steps of
    // the tutorial need them.
    engine::RefPtr<ZyAttackForceModel> force;
    engine::RefPtr<engine::Node> bar;
    std::vector<std::string> calls;
    // Above zero by default, so the set-up opens a normal battle; the first test puts 0 here to
    // open one that is already lost.
    int hp = 1000;
    bool turnInProgress = false, castOk = true, died = false, ruinContinue = false;
    bool boardRefresh = false;
};

// Hands the scene the very objects the test holds. The references here outlive any scene, so the
// logs can still be read after the screen has gone, and a second scene in the same test goes on
// writing into the same logs unless they are cleared.
struct Sides : ZyBattleSidesFactory {
    engine::RefPtr<FakeDungeon> dungeon;
    engine::RefPtr<FakeTeam> team;
    ZyBattleDungeonSide* makeDungeonSide() override { return dungeon; }
    ZyBattleTeamSide* makeTeamSide() override { return team; }
};

// Declared first, the rig is built before the other members and destroyed after them, so the sides
// and their nodes are released while it still stands.
struct BattleSceneTest : ::testing::Test {
    engine::test::Rig rig;
    Sides sides;
    ZyBattleReward* reward = nullptr;
    ZyPlayerData* player = nullptr;
    ZyTutorialManager* guide = nullptr;

    // The order matters in places: the data path must be known before the strings are parsed, and
    // the sides' factory must be in place before a test creates the scene. The tutorial is set to
    // over here, so a test that wants it has to set a step itself.
    void SetUp() override {
        ZyShell::install();
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        CGameData::sharedInstance()->ParseDisStrFile();
        guide = ZyTutorialManager::sharedInstance();
        guide->setCurrentStep(kZyTutorialStepOver);
        sides.dungeon = FakeDungeon::create();
        sides.team = FakeTeam::create();
        ZyBattleSidesFactory::setShared(&sides);
        reward = ZyBattleReward::create();
        ZyDataManager* data = ZyDataManager::sharedInstance();
        data->setBattleReward(reward);
        player = ZyPlayerData::create();
        // The scene writes this id as the in-battle mark, which is why the tests compare the mark
        // with "1001".
        player->setRoleId(engine::String::create("1001"));
        data->setPlayerData(player);
        // A plain layer is put at the bottom first, since show() replaces the running layer and
        // does not push one.
        SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
        rig.stepFrames(1);
    }
    // The factory pointer leads to a member of this fixture and would dangle once the fixture is
    // destroyed, so it is taken back here. The tutorial step lives in a shared manager and would
    // otherwise carry over into the next test.
    void TearDown() override {
        ZyBattleSidesFactory::setShared(nullptr);
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    }

    ZyBattleScene* show() {
        ZyBattleScene* scene = ZyBattleScene::create();
        EXPECT_NE(scene, nullptr);
        SceneManager::sharedInstance()->replaceLayer(scene);
        // The frames let the replacement take effect, so the scene is running and its set-up is
        // done when the test gets it. The returned pointer is plain: a test that uses the scene
        // after leaving it must hold its own reference.
        rig.stepFrames(2);
        return scene;
    }
    // The tutorial's battle at `step` over the floor set before, its opening story playing; the
    // tutorial is over again when the test ends.
    ZyBattleScene* showTutorial(int step) {
        ZyStoryManager::sharedInstance()->init();
        // The step goes in before the scene is created, because the set-up already depends on it:
        // the auto button is left out and the opening story is chosen by the step.
        guide->setCurrentStep(step);
        return show();
    }
    // The same with the opening story ended.
    ZyBattleScene* openTutorial(int step) {
        ZyBattleScene* scene = showTutorial(step);
        // The loop runs until no story is left, so one that starts when another ends is ended too.
        endStories();
        return scene;
    }
    // Ends every story still playing (the opening one), as its last tap would.
    static void endStories() {
        while (!ZyStoryLayer::playingScenes().empty()) ZyStoryLayer::playingScenes().back()->Over();
    }
    // A floor of enemies of the given elements, each alive.
    void floorOf(const std::vector<int>& elements) {
        ZyDungeonData* dungeon = ZyDungeonData::create();
        engine::Array* floor = engine::Array::create();
        for (int element : elements) {
            Card c;
            c.element = element;
            floor->addObject(makePet(c));
        }
        dungeon->getFloors()->addObject(floor);
        ZyDataManager::sharedInstance()->setDungeonData(dungeon);
        sides.dungeon->model = ZyDungeonModel::create(dungeon);
    }
    // A team of six, each with a skill of its own and the friend in the last slot; the unit in
    // slot 3 also wears an equipment with a skill.
    void teamWithSkills() {
        // Takes the JSON by value, so the card it is given stays as it was and only the copy gains
        // the skill. The ids are kept apart by the callers: 900 to 905 for the six units and 990
        // for the equipment.
        auto withSkill = [](Json::Value json, int id) {
            json["skill"]["skill_id"] = id;
            json["skill"]["skill_name"] = "Strike";
            json["skill"]["skill_type"] = 101;
            json["skill"]["skill_down_time"] = 5;
            json["skill"]["effect"]["skill_value"] = 2;
            return json;
        };
        ZyPetData* pets[6];
        engine::Array* bag = engine::Array::create();
        for (int slot = 0; slot < 6; ++slot) {
            Card c;
            c.confId = slot + 1;
            pets[slot] = ZyPetData::create();
            pets[slot]->loadData(withSkill(cardJson(c), 900 + slot));
            // Only the first five units belong to the player; the sixth is the friend's leader and
            // reaches the team through the helper below.
            if (slot < 5) bag->addObject(pets[slot]);
        }
        player->addNewPets(bag);
        for (int slot = 0; slot < 5; ++slot) player->setTeamPetAtIndex(pets[slot], slot);
        ZyEquipData* equip = ZyEquipData::create();
        equip->loadData(withSkill(cardJson(Card()), 990));
        // The link is set from both ends, the equipment knowing its wearer and the unit its
        // equipment.
        equip->setWearer(pets[3]);
        pets[3]->addEquipData(equip, 0, false);
        ZyFriendData* helper = ZyFriendData::create();
        helper->setLeaderPet(pets[5]);
        ZyDataManager::sharedInstance()->setChosenHelper(helper);
        sides.team->force = ZyAttackForceModel::create();
        // A failed ASSERT returns from this helper only and not from the test that called it; the
        // team bar would then stay null while the test runs on.
        ASSERT_TRUE(sides.team->force->initWithData(helper));
        // The helper is chosen only while the force is being built, so the scene opens with none
        // chosen.
        ZyDataManager::sharedInstance()->setChosenHelper(nullptr);
        sides.team->bar = engine::Node::create();
        // The height counts: the text of step 508 is expected 180 above it, at 160 + 180 = 340.
        sides.team->bar->setPosition(engine::Point(0, 160));
    }
    // Looks for a whole entry in the team's log, not a part of one: "auto" does not match
    // "autoStart". The enemies' log is not searched.
    bool called(const std::string& call) const {
        const auto& calls = sides.team->calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Needs floorOf() first, as the model is null before it. It reads the floor that is current
    // now, so after a second floorOf() the same index means a new enemy.
    ZyPetModel* enemy(unsigned i) {
        return sides.dungeon->model->getCurrentLevelEnemyTeam()->objectAtIndexAs<ZyPetModel>(i);
    }
    // Counts the scene's direct children with the pop-up tag. popup() hands back just one of them,
    // so this is what shows that a dialog was left standing under another.
    static int popupCount(ZyBattleScene* scene) {
        int count = 0;
        engine::Array* children = scene->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i)
            if (children->objectAtIndexAs<engine::Node>(i)->getTag() == ZyBattleScene::kPopupTag)
                ++count;
        return count;
    }
    // The dialog's button of the given place among its buttons: what its click hands on as the
    // sender.
    static ZyButton* dialogButton(ZyBattleMenuLayer* dialog, unsigned place) {
        // Goes two levels down, through the inner layer's children to theirs, and collects the
        // buttons in child order; place 0 is the first one met. A missing dialog or a place beyond
        // the last button gives null, which the scene then receives as a click without a sender.
        std::vector<ZyButton*> buttons;
        engine::Array* items = dialog ? dialog->getInnerLayer()->getChildren() : nullptr;
        for (unsigned i = 0; items && i < items->count(); ++i) {
            engine::Array* row = items->objectAtIndexAs<engine::Node>(i)->getChildren();
            for (unsigned j = 0; row && j < row->count(); ++j)
                if (auto* button = dynamic_cast<ZyButton*>(row->objectAtIndex(j)))
                    buttons.push_back(button);
        }
        return place < buttons.size() ? buttons[place] : nullptr;
    }
    // Null both when no child has the tag and when the tagged child is some other kind of node.
    ZyBattleMenuLayer* popup(ZyBattleScene* scene) {
        return dynamic_cast<ZyBattleMenuLayer*>(scene->getChildByTag(ZyBattleScene::kPopupTag));
    }
    // Searches depth first, starting with the node itself, and returns the first match in child
    // order. Visibility plays no part, so a hidden node is found as well; a null node gives null,
    // which lets a missing popup() be passed straight in.
    template <class T>
    static T* find(engine::Node* node) {
        if (!node) return nullptr;
        if (auto* hit = dynamic_cast<T*>(node)) return hit;
        engine::Array* children = node->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i)
            if (T* hit = find<T>(children->objectAtIndexAs<engine::Node>(i))) return hit;
        return nullptr;
    }
    static std::string inBattleMark() {
        return engine::UserDefaults::getInstance()->getStringForKey(
            ZyDungeonFullDataHelper::kInBattleKey, "");
    }
    ZyLayer* root() const { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
    // The actions sent so far, in order, joined.
    std::string sentActions() {
        // Reads the action name out of each request's address, answered or not, so the string is
        // the whole history since the test began and also shows a request sent twice.
        std::string out;
        for (size_t i = 0; i < rig.http()->jobCount(); ++i)
            out += actionroad::decode(rig.http()->job(i).url).action + ";";
        return out;
    }
    void answer(const std::string& action, const std::string& body) {
        // Goes from the newest request to the oldest and skips the answered ones, so a second
        // "user.buyBack" gets the second answer. The decrement inside the condition lets the
        // unsigned index reach 0 without wrapping: with three jobs it visits 2, 1 and 0.
        for (size_t i = rig.http()->jobCount(); i-- > 0;) {
            if (rig.http()->isAnswered(i) ||
                actionroad::decode(rig.http()->job(i).url).action != action)
                continue;
            rig.http()->reply(i, 200, body);
            // The frames give the reply time to reach its handlers before the test looks at the
            // result.
            rig.stepFrames(2);
            return;
        }
        // Records a failure but does not stop the test, so the checks after it may fail as a
        // consequence.
        ADD_FAILURE() << "no " << action << " waiting";
    }
    // The team fell and the revive was asked for with too few stones: the shop is open.
    ZyMStoneStore* shortOfStonesInTheShop(ZyBattleScene* scene) {
        scene->AtkForceController_atkForceDied();
        // The revive offer comes up only after the defeat's fade, so the time has to pass before
        // the revive is asked for.
        rig.advance(0.6);
        // One below the price is the highest count that still leads to the shop; the exact price
        // already sends the request.
        player->setRoleMStone(g_zyStoneNumToRevive - 1);
        scene->rebornToBattle(nullptr);
        return find<ZyMStoneStore>(scene);
    }
};

}  // namespace

TEST_F(BattleSceneTest, SetUpAndTheLifetimeMarks) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // Set by hand so that the check after the block proves the screen clears it when it goes.
    data->setResuming(true);
    {
        ZyBattleScene* scene = show();
        EXPECT_EQ(inBattleMark(), "1001");
        ASSERT_NE(scene->getAutoButton(), nullptr);
        ASSERT_NE(scene->getMenuBar(), nullptr);
        ASSERT_NE(scene->getMenuBar()->getMenuButton(), nullptr);
        EXPECT_EQ(scene->getMenuBar()->getMenuButton()->getTarget(), scene);
        // The element chart is there from the start but scaled to nothing; only a tutorial step
        // makes it grow.
        EXPECT_FLOAT_EQ(scene->getChartButton()->getScale(), 0);
        EXPECT_EQ(sides.dungeon->view->getParent(), scene);
        EXPECT_EQ(sides.team->node->getParent(), scene);
        // The whole log is compared, so the set-up asks for the first enemies once and does
        // nothing else to that side.
        EXPECT_EQ(join(sides.dungeon->calls), "showNextLevelTeam;");
        EXPECT_TRUE(sides.team->calls.empty());
        // Points the shared cancel action at the scene, as a pending request would. The scene has
        // to unset it on its way out, or the manager would keep a pointer to a destroyed object.
        data->netErrorCancelAction.target = scene;
        SceneManager::sharedInstance()->replaceLayer(ZyLayer::create());
        rig.stepFrames(2);
    }
    EXPECT_FALSE(data->isResuming());
    EXPECT_FALSE(data->netErrorCancelAction.isSet());
    EXPECT_NE(inBattleMark(), "1001");

    // The tutorial has no auto button; a resumed battle already lost goes to the defeat.
    ZyTutorialManager::sharedInstance()->setCurrentStep(300);
    // With no HP left the set-up itself reports the fall. The team's log was still empty after the
    // first scene, so "die" is the only call both scenes made on it.
    sides.team->hp = 0;
    ZyBattleScene* tutorial = show();
    EXPECT_EQ(tutorial->getAutoButton(), nullptr);
    EXPECT_EQ(join(sides.team->calls), "die;");
}

// Traces an attack on all enemies with an empty sub list: the main share goes to targets 0 and 1,
// and the sub share, having no target of its own, takes the last one used, target 1. That gives
// "defend2m0;defend2m1;defend2s1;".
TEST_F(BattleSceneTest, SharesFlyToTheirTargetsAndFallBackToTheLast) {
    ZyBattleScene* scene = show();
    FakeDungeon& d = *sides.dungeon;
    // Drops the entry left by the set-up, so the later comparison sees the attack alone.
    d.calls.clear();
    d.all = {{0, engine::Point(100, 700)}, {1, engine::Point(300, 700)}};
    d.subTargets = {};
    engine::RefPtr<ZyDamageStruct> damage = ZyDamageStruct::create();
    damage->setMainDamage(300);
    damage->setSubDamage(100);
    damage->setAttackAllMain(true);
    scene->AtkForceController_attackEnemy(2, damage, engine::Point(50, 100), nullptr);
    EXPECT_TRUE(d.calls.empty());  // still in flight
    rig.advance(0.35);
    EXPECT_EQ(join(d.calls), "defend2m0;defend2m1;defend2s1;");
    EXPECT_EQ(scene->getLastTarget().index, 1);

    // Only a sub share: no jitter draw, the single target list is used.
    d.calls.clear();
    // Now the sub list has an entry, so the share goes to target 0 although the last target was 1:
    // the fallback is for an empty list only. No "m" entry may appear, even with the attack on all
    // still switched on.
    d.subTargets = {{0, engine::Point(100, 700)}};
    damage->setMainDamage(100);
    scene->AtkForceController_attackEnemy(1, damage, engine::Point(50, 100), nullptr);
    rig.advance(0.35);
    EXPECT_EQ(join(d.calls), "defend1s0;");
}

TEST_F(BattleSceneTest, SkillHitsLandAfterTheFlightOrAtOnceWithoutParticles) {
    ZyBattleScene* scene = show();
    FakeDungeon& d = *sides.dungeon;
    d.calls.clear();
    d.mainTargets = {{1, engine::Point(300, 700)}};
    engine::RefPtr<FakeEffect> effect = FakeEffect::create(2);
    effect->property = 1;
    // The effect's hit is held back until its flight is over; the log must be empty right after
    // the call and hold the hit 0.25 s later.
    scene->AtkForceController_attackEnemy(effect, 3, engine::Point(50, 100));
    EXPECT_TRUE(d.calls.empty());
    rig.advance(0.25);
    EXPECT_EQ(join(d.calls), "skill3>1;");

    d.calls.clear();
    // Without search paths the flight's files cannot be loaded. The hit must then land within the
    // call itself, which is why no time is advanced before the next check; otherwise the blow
    // would be lost with its picture.
    engine::FileUtils::getInstance()->setSearchPaths({});
    scene->AtkForceController_attackEnemy(effect, 3, engine::Point(50, 100));
    EXPECT_EQ(join(d.calls), "skill3>1;");
}

TEST_F(BattleSceneTest, DefenceBreaksCarryAndTheEnemyTurnFollowsTheRefreshFlag) {
    floorOf({1, 2});
    ZyBattleScene* scene = show();
    FakeDungeon& d = *sides.dungeon;
    // A defence break lasting three turns is put on the enemy directly, so the scene has something
    // to collect when the team's skills end.
    FakeEffect* lasting = FakeEffect::create(ZyBattleRules::kRuinDefendType);
    lasting->setEffectTime(3);
    enemy(0)->getSkillEffects()->addSkillEffect(lasting);
    // Held beforehand so that the check further down shows the end of the attacks releasing the
    // enemies for their turn.
    enemy(0)->setHold(true);

    scene->AtkForceController_finishAttackSkill();  // enemies remain: the board opens
    EXPECT_EQ(join(sides.team->calls), "touch;");
    ASSERT_EQ(scene->getPendingRuinDefend()->count(), 1u);

    d.calls.clear();
    // With the board refresh flag up, the enemies' side is told of it before its turn and has it
    // taken back afterwards: "refresh;enemyTurn;noRefresh;". The order is the point, as the flag
    // has to stand while the turn is started.
    sides.team->boardRefresh = true;
    scene->AtkForceController_finishAttackAction();
    EXPECT_EQ(join(d.calls), "refresh;enemyTurn;noRefresh;");
    EXPECT_FALSE(enemy(0)->isHold());
    EXPECT_FALSE(sides.team->ruinContinue);
    EXPECT_EQ(scene->getPendingRuinDefend()->count(), 1u);  // renewed with the same break

    // The floor falls with the break pending: it carries into the next floor's first turn once.
    floorOf({});
    scene->AtkForceController_finishAttackAction();
    EXPECT_TRUE(sides.team->ruinContinue);
    // When the next board is ready the order is fixed: the board opens, the lasting effects are
    // counted, and then the carried break is applied again. The turn flag must also be down by
    // then, or the auto switch would stay refused.
    sides.team->calls.clear();
    sides.team->turnInProgress = true;
    scene->DungeonController_stoneBoardReady();
    EXPECT_EQ(join(sides.team->calls), "ready;turnEffects;ruinAgain;");
    EXPECT_FALSE(sides.team->turnInProgress);
}

TEST_F(BattleSceneTest, EnemiesStrikeUntilTheTeamFallsAndCastsNeedAnElementTarget) {
    floorOf({1, 2, 0});
    ZyBattleScene* scene = show();
    scene->DungeonController_enemyAttack(enemy(0), 0);
    EXPECT_EQ(join(sides.team->calls), "hit;");
    // This enemy may not act, so its attack leaves the log at the single hit of the first one.
    enemy(1)->setmonsterIsatkAction(false);
    scene->DungeonController_enemyAttack(enemy(1), 0);
    EXPECT_EQ(join(sides.team->calls), "hit;");

    // The team is dead from here, so the third enemy's attack does nothing either. All three
    // enemies are on hold afterwards, including the one that never struck.
    sides.team->died = true;
    scene->DungeonController_enemyAttack(enemy(2), 0);
    EXPECT_EQ(join(sides.team->calls), "hit;");
    for (unsigned i = 0; i < 3; ++i) EXPECT_TRUE(enemy(i)->isHold()) << i;

    // The floor holds the elements 1, 2 and 0. A skill against element 2 finds the second enemy
    // and is allowed; one against 4 finds none and is refused with an alert on the root layer.
    FakeEffect* fixed = FakeEffect::create(ZyBattleRules::kFixedDamageType);
    fixed->property2 = 2;
    EXPECT_TRUE(scene->checkShouldCastSkill(fixed));
    fixed->property2 = 4;
    EXPECT_FALSE(scene->checkShouldCastSkill(fixed));
    EXPECT_NE(find<ZyBattleMenuLayer>(root()), nullptr);  // the refusal's alert
    // The team's own check can refuse a skill too, independently of the enemies on the floor.
    sides.team->castOk = false;
    fixed->property2 = -1;
    EXPECT_FALSE(scene->checkShouldCastSkill(fixed));
    EXPECT_FALSE(scene->checkShouldCastSkill(nullptr));
}

TEST_F(BattleSceneTest, AutoSwitchGatesAndVictoryTurnsItOff) {
    ZyBattleScene* scene = show();
    FakeTeam& t = *sides.team;
    // The two gates are tried one at a time, first a turn in progress and then a fight that has
    // not begun, each with the other condition in order. Only when both are satisfied does the
    // switch turn auto on.
    t.turnInProgress = true;
    scene->autoBattleSwitch(nullptr);
    EXPECT_FALSE(scene->isAutoBattle());
    t.turnInProgress = false;
    sides.dungeon->fightBegun = false;
    scene->autoBattleSwitch(nullptr);
    EXPECT_FALSE(scene->isAutoBattle());
    sides.dungeon->fightBegun = true;
    scene->autoBattleSwitch(nullptr);
    ASSERT_TRUE(scene->isAutoBattle());
    EXPECT_NE(t.node->getChildByTag(ZyBattleScene::kAutoCoverTag), nullptr);
    scene->DungeonController_stoneBoardReady();
    // The log has run since the scene opened, so it also proves that the two refused switches
    // started nothing. The start with the panel comes first; the one without it stands before the
    // board's "ready".
    EXPECT_EQ(join(t.calls), "autoStartPanel;autoStart;ready;turnEffects;");

    // The winning attack leaves the turn flag set; victory still turns auto off.
    t.calls.clear();
    t.turnInProgress = true;
    scene->DungeonController_dungeonComplete();
    EXPECT_FALSE(scene->isAutoBattle());
    EXPECT_EQ(t.node->getChildByTag(ZyBattleScene::kAutoCoverTag), nullptr);
    EXPECT_EQ(join(t.calls), "autoEndPanel;");
}

TEST_F(BattleSceneTest, VictoryReportsAndTheAnswerMakesTheResultScreenTheRoot) {
    ZyBattleScene* scene = show();
    // The victory dialog does not come with the call but within the following second, so it must
    // be absent at first and present after the time has passed.
    scene->DungeonController_dungeonComplete();
    EXPECT_EQ(popup(scene), nullptr);
    rig.advance(1.0);
    ASSERT_NE(popup(scene), nullptr);
    EXPECT_FALSE(scene->getShownTip().empty());
    // Confirming sends the report. From then on the manager has a callback for the answer and a
    // cancel action aimed at this scene, and both have to be gone before the scene is.
    scene->startTurnIntoBattleClear(nullptr);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    EXPECT_TRUE(data->hasCallback(ZyDataManager::kEventBattleSuccess));
    EXPECT_EQ(data->netErrorCancelAction.target, scene);

    Json::Value json;
    json["user_role_info"]["role_level"] = 2;
    ZyBattleSuccessData* answer = ZyBattleSuccessData::create();
    answer->loadData(json);
    data->runCallback(answer, ZyDataManager::kEventBattleSuccess);
    EXPECT_FALSE(data->netErrorCancelAction.isSet());  // no stale cancel once the screen goes
    rig.stepFrames(2);
    EXPECT_NE(dynamic_cast<ZyBattleClear*>(root()), nullptr);
}

TEST_F(BattleSceneTest, AFailedReportOffersExitOrRetry) {
    // Follows a report that got no answer: cancelling the network dialog clears the cancel action
    // and shows a dialog of the scene's own, and from there the player can open a retry menu with
    // both a confirm and a cancel, or leave the battle.
    ZyBattleScene* scene = show();
    scene->startTurnIntoBattleClear(nullptr);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    scene->cancelSuccessRerequestCallback(nullptr);
    EXPECT_FALSE(data->netErrorCancelAction.isSet());
    ASSERT_NE(popup(scene), nullptr);
    scene->popRerequestMenu(nullptr);
    rig.stepFrames(1);
    ZyBattleMenuLayer* retry = popup(scene);
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->hasConfirmAction());
    EXPECT_TRUE(retry->hasCancelAction());
    scene->exitBattleAndBacktoLevelMap(nullptr);
    rig.stepFrames(2);
    EXPECT_EQ(dynamic_cast<ZyBattleScene*>(root()), nullptr);
}

// The retry asked from the report-failed dialog takes that dialog away and leaves the victory
// dialog, whose confirm still reports, under the network menu.
TEST_F(BattleSceneTest, TheRetryTakesTheReportFailedDialogAway) {
    ZyBattleScene* scene = show();
    scene->DungeonController_dungeonComplete();
    rig.advance(1.0);
    // Held by reference, since the test still asks for its parent after other dialogs have come
    // and gone.
    engine::RefPtr<ZyBattleMenuLayer> victory = popup(scene);
    ASSERT_NE(victory, nullptr);
    scene->startTurnIntoBattleClear(dialogButton(victory, 0));
    scene->cancelSuccessRerequestCallback(nullptr);  // the network dialog's cancel
    ASSERT_EQ(popupCount(scene), 2);
    engine::RefPtr<ZyBattleMenuLayer> failed;
    // Two dialogs carry the same tag here and popup() would give just one of them, so the second
    // is found as the tagged child that is not the victory dialog.
    for (unsigned i = 0; i < scene->getChildren()->count(); ++i) {
        auto* child = scene->getChildren()->objectAtIndexAs<engine::Node>(i);
        if (child != victory.get() && child->getTag() == ZyBattleScene::kPopupTag)
            failed = dynamic_cast<ZyBattleMenuLayer*>(child);
    }
    ASSERT_NE(failed, nullptr);
    scene->popRerequestMenu(dialogButton(failed, 1));
    EXPECT_EQ(failed->getParent(), nullptr);
    EXPECT_EQ(victory->getParent(), scene);
    // Still two, but a different pair: the victory dialog and the retry menu that took the failed
    // one's place.
    EXPECT_EQ(popupCount(scene), 2);
}

TEST_F(BattleSceneTest, DefeatGreysTheScreenAndTheReviveFollowsTheStones) {
    ZyBattleScene* scene = show();
    FakeTeam& t = *sides.team;
    scene->AtkForceController_atkForceDied();
    // The fade needs two copies of the screen, one in colour and one in grey, laid over the scene.
    // Their shared image must not stay in the texture cache, or a later defeat could show the
    // picture of an earlier one.
    EXPECT_NE(scene->getChildByTag(ZyBattleScene::kColourCopyTag), nullptr);
    EXPECT_NE(scene->getChildByTag(ZyBattleScene::kGreyCopyTag), nullptr);
    EXPECT_EQ(
        engine::TextureCache::getInstance()->textureForKey(ZyBattleScene::kScreenShotImageKey),
        nullptr);
    // Touches are shut off while the screen fades and given back once the offer is up, so no tap
    // reaches the board in between.
    EXPECT_EQ(join(t.calls), "noTouch;");
    rig.advance(0.6);
    ASSERT_NE(popup(scene), nullptr);  // the revive offer
    EXPECT_EQ(join(t.calls), "noTouch;touch;");

    // One stone short: the shop opens and nothing is sent.
    ZyDataManager* data = ZyDataManager::sharedInstance();
    player->setRoleMStone(g_zyStoneNumToRevive - 1);
    scene->rebornToBattle(nullptr);
    EXPECT_NE(find<ZyMStoneStore>(scene), nullptr);
    EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventRevive));

    // Exactly the price: the request goes out; its answer lifts the grey and resets the team.
    player->setRoleMStone(g_zyStoneNumToRevive);
    // The shop is passed as the sender, as if it had called back, and is taken away by the revive
    // just as a dialog would be.
    scene->rebornToBattle(find<ZyMStoneStore>(scene));
    EXPECT_EQ(find<ZyMStoneStore>(scene), nullptr);
    EXPECT_TRUE(data->hasCallback(ZyDataManager::kEventRevive));
    EXPECT_EQ(data->netErrorCancelAction.target, scene);
    data->runCallback(engine::Integer::create(1), ZyDataManager::kEventRevive);
    EXPECT_FALSE(data->netErrorCancelAction.isSet());
    // The grey is faded out before the team is reset, so both copies may go and "reset" may come
    // only after some time.
    rig.advance(0.6);
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGreyCopyTag), nullptr);
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kColourCopyTag), nullptr);
    EXPECT_EQ(t.calls.back(), "reset");
}

// Giving up and coming back to the offer by the dialogs' own buttons, which hand themselves on:
// one dialog stands at a time, and the revive leaves none over the battle.
TEST_F(BattleSceneTest, GivingUpAndComingBackKeepsOneDialog) {
    ZyBattleScene* scene = show();
    scene->AtkForceController_atkForceDied();
    rig.advance(0.6);
    scene->showBattleCostAndReward(dialogButton(popup(scene), 1));  // give up
    EXPECT_EQ(popupCount(scene), 1);
    scene->popRetryDialog(dialogButton(popup(scene), 1));  // back to the revive offer
    EXPECT_EQ(popupCount(scene), 1);
    player->setRoleMStone(g_zyStoneNumToRevive);
    scene->rebornToBattle(dialogButton(popup(scene), 0));  // revive
    EXPECT_EQ(popupCount(scene), 0);
    // The whole history is one request: giving up and coming back to the offer sent nothing to the
    // server.
    EXPECT_EQ(sentActions(), "user.buyBack;");
}

// The server refusing the revive (it counts the stones otherwise) shows its message and offers the
// give-up again, instead of leaving the grey screen with no dialog; a later revive still goes.
TEST_F(BattleSceneTest, ARefusedReviveOffersTheGiveUpAgain) {
    ZyBattleScene* scene = show();
    scene->AtkForceController_atkForceDied();
    rig.advance(0.6);
    player->setRoleMStone(g_zyStoneNumToRevive);
    scene->rebornToBattle(dialogButton(popup(scene), 0));
    // The dialog leaves as soon as the request is sent, so between the sending and the answer none
    // is up. A refusal therefore has to bring one back by itself.
    EXPECT_EQ(popupCount(scene), 0);
    answer("user.buyBack", R"({"result": false, "message": "not enough stones"})");
    EXPECT_FALSE(scene->haveLoadingLayer());
    ASSERT_EQ(popupCount(scene), 1);
    EXPECT_NE(scene->getChildByTag(ZyBattleScene::kGreyCopyTag), nullptr);
    // The callback of the refused request must be dropped, or it would still be waiting when the
    // second one is answered.
    EXPECT_FALSE(ZyDataManager::sharedInstance()->hasCallback(ZyDataManager::kEventRevive));

    scene->popRetryDialog(dialogButton(popup(scene), 1));  // back to the revive offer
    scene->rebornToBattle(dialogButton(popup(scene), 0));
    answer("user.buyBack", R"({"result": true, "role_mstone": 0})");
    rig.advance(0.6);
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGreyCopyTag), nullptr);
    EXPECT_EQ(popupCount(scene), 0);
    // The handler for a refusal has to go on success too; left behind, it would point at a scene
    // that may no longer exist.
    EXPECT_FALSE(ZyDataManager::sharedInstance()->hasRefusalCallback(ZyDataManager::kEventRevive));
}

TEST_F(BattleSceneTest, APurchaseInTheShopCarriesTheReviveOn) {
    ZyBattleScene* scene = show();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ASSERT_NE(shortOfStonesInTheShop(scene), nullptr);
    // The revive is parked with the manager as an action to run after the purchase. It is what the
    // tests of this group follow: run once after buying, dropped when the player leaves or goes
    // back.
    EXPECT_TRUE(data->hasPreOrderAction());
    EXPECT_EQ(sentActions(), "user.getStoneListType;");  // the shop's products

    // The order is confirmed with the stones bought; its reward pop-up's confirm goes on.
    data->requestOrderResult("u-0-30001");
    // The answer splits the stones into those held, 2, and those ordered, 60; the player must end
    // up with their sum, 62.
    answer("booking.getOrderResult", R"({"result": true, "firstbuy": 0, "role_mstone": 2,
        "order_mstone": 60, "order": "u-0-30001"})");
    EXPECT_EQ(player->getRoleMStone(), 62);
    // Runs what the reward pop-up's confirm would run. The parked revive is used up, the shop
    // closes and "user.buyBack" follows the order's result without another tap.
    data->callback_repeatPreOrderEvent(nullptr);
    EXPECT_FALSE(data->hasPreOrderAction());
    EXPECT_EQ(find<ZyMStoneStore>(scene), nullptr);
    EXPECT_EQ(sentActions(), "user.getStoneListType;booking.getOrderResult;user.buyBack;");
    EXPECT_EQ(data->netErrorCancelAction.target, scene);

    // The count in the answer replaces the player's own, so 62 becomes 56 with no subtraction on
    // this side.
    answer("user.buyBack", R"({"result": true, "role_mstone": 56})");
    rig.advance(0.6);
    EXPECT_EQ(player->getRoleMStone(), 56);
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGreyCopyTag), nullptr);
    EXPECT_EQ(sides.team->calls.back(), "reset");  // the battle goes on
}

TEST_F(BattleSceneTest, LeavingTheBattleFromTheShopDropsTheWaitingRevive) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    {
        ZyBattleScene* scene = show();
        ASSERT_NE(shortOfStonesInTheShop(scene), nullptr);
        ASSERT_TRUE(data->hasPreOrderAction());
        scene->exitBattleAndBacktoLevelMap(nullptr);
        rig.stepFrames(2);
    }
    EXPECT_FALSE(data->hasPreOrderAction());
    EXPECT_NE(inBattleMark(), "1001");  // the screen really went, nothing kept it
    // A purchase made later elsewhere sends no revive.
    player->setRoleMStone(100);
    data->callback_repeatPreOrderEvent(nullptr);
    EXPECT_EQ(sentActions(), "user.getStoneListType;");
}

// The shop's own button over the battle goes back to the defeat dialog: the shop closes, and a
// later purchase revives nothing.
TEST_F(BattleSceneTest, TheShopsBackButtonReturnsToTheDefeatDialog) {
    ZyBattleScene* scene = show();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyMStoneStore* shop = shortOfStonesInTheShop(scene);
    ASSERT_NE(shop, nullptr);
    // The shop lies in the battle scene itself and not on a layer of its own, so its depth decides
    // that it covers the board and the dialogs.
    EXPECT_EQ(shop->getZOrder(), 10);
    // The list is looked at only after the products have arrived, since it is made from this
    // answer.
    answer("user.getStoneListType", R"({"result": true, "platform": {"1": {"price": 6,
        "num": 60}}})");
    ASSERT_NE(shop->getList(), nullptr);
    EXPECT_TRUE(shop->getList()->isOverBattle());
    // Every touch stops at the shop: it and its list claim them at -50, its buttons above that.
    for (const engine::TouchDelegate* layer :
         {static_cast<engine::TouchDelegate*>(shop),
          static_cast<engine::TouchDelegate*>(shop->getList())}) {
        const engine::TouchDispatcher::TargetedEntry entry = engine::test::Rig::touchEntryOf(layer);
        EXPECT_TRUE(entry.registered);
        EXPECT_EQ(entry.priority, -50);
        EXPECT_TRUE(entry.swallows);
    }
    auto* back =
        dynamic_cast<ZyButton*>(shop->getList()->getChildByTag(ZyMStoneList::kBackButtonTag));
    ASSERT_NE(back, nullptr);
    // A real tap at the button's place on the screen, so it passes through the touch order checked
    // above. Calling the handler directly would not show whether the shop swallows its own
    // button's touch.
    rig.tap(engine::test::Rig::centerOf(back->getCurrentImage()));
    rig.stepFrames(1);
    EXPECT_EQ(find<ZyMStoneStore>(scene), nullptr);
    EXPECT_FALSE(data->hasPreOrderAction());
    EXPECT_EQ(popupCount(scene), 1);  // the defeat dialog
}

TEST_F(BattleSceneTest, AHitOnAnEnemyRecordsTheFloorsHPOnlyWhileTheBattleRuns) {
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    floorOf({1, 2});
    enemy(0)->setCurrentHP(40);
    enemy(1)->setCurrentHP(77);
    // The same hit is made twice, once with no battle screen running and once with one. Only the
    // second may write the record, so hits outside a battle cannot overwrite a saved one.
    enemy(0)->attackTest(0, 1, 10, false, true, true);  // no battle screen runs yet
    EXPECT_NE(snapshot->getCurrentLevelEnemyHP(), (std::vector<int>{40, 77}));
    show();
    enemy(0)->attackTest(0, 1, 10, false, true, true);
    // The second enemy was not hit, yet its 77 is in the record: a hit writes the HP of the whole
    // floor, in the floor's order.
    EXPECT_EQ(snapshot->getCurrentLevelEnemyHP(), (std::vector<int>{40, 77}));
}

TEST_F(BattleSceneTest, TutorialReviveNeedsNoRequest) {
    // In the tutorial the revive is free. The offer is an alert that is looked for from the root
    // layer, and its confirm goes directly to the reset without registering a callback for an
    // answer.
    ZyTutorialManager::sharedInstance()->setCurrentStep(300);
    ZyBattleScene* scene = show();
    scene->popRetryDialog();
    ZyBattleMenuLayer* alert = find<ZyBattleMenuLayer>(root());
    ASSERT_NE(alert, nullptr);
    alert->confirmExit(nullptr);
    rig.advance(0.6);
    EXPECT_EQ(sides.team->calls.back(), "reset");
    EXPECT_FALSE(ZyDataManager::sharedInstance()->hasCallback(ZyDataManager::kEventRevive));
}

TEST_F(BattleSceneTest, RewardDialogsShowTilesAndTheExitFollowsTheStageKind) {
    ZyBattleScene* scene = show();
    scene->showBattleCostAndReward(nullptr);
    // The two reward views differ when there is nothing to show: the pets' tiles are left out
    // completely, while the egg dialog keeps an empty view with a count of 0.
    EXPECT_EQ(find<ZyTiledView>(popup(scene)), nullptr);  // no pets, no tiles
    scene->checkCallBack(nullptr);
    ZyTiledView* eggs = find<ZyTiledView>(popup(scene));
    ASSERT_NE(eggs, nullptr);  // always there
    EXPECT_EQ(eggs->getTiles()->count(), 0u);

    // Two cards must give two tiles; the objects need no content for that.
    reward->addCard(ZyCardData::create());
    reward->addCard(ZyCardData::create());
    scene->showBattleCostAndReward(nullptr);
    ZyTiledView* heads = find<ZyTiledView>(popup(scene));
    ASSERT_NE(heads, nullptr);
    EXPECT_EQ(heads->getTiles()->count(), 2u);

    scene->menuButtonClickCallback(nullptr);
    ASSERT_NE(popup(scene), nullptr);
    scene->hidePopMenu(nullptr);

    ZySecondLevel* stage = ZySecondLevel::create();
    // Stage kind 1 leads back to the activity screen, which sits on top of a navigation
    // controller. The level data is set back to null at the end because it belongs to a shared
    // manager.
    stage->setStageKind(1);
    ZyDataManager::sharedInstance()->setCurrentLevelData(stage);
    scene->exitBattleAndBacktoLevelMap(nullptr);
    rig.advance(1.0);
    auto* controller = dynamic_cast<ZyNavigationController*>(root());
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(dynamic_cast<ZyActivity*>(controller->getTopLayer()), nullptr);
    ZyDataManager::sharedInstance()->setCurrentLevelData(nullptr);
}

// The tutorial's guidance: the board steps mask the board and lock the drag, the move's start
// takes the mask away, the end of the team's attacks moves the step on, and the display follows.
TEST_F(BattleSceneTest, TutorialBoardStepsGuideTheDragAndMoveOnAtTheEndOfTheAttacks) {
    floorOf({1, 2});
    ZyBattleScene* scene = showTutorial(202);
    // The step's display waits for the opening story.
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGuideMaskTag), nullptr);
    // Exactly one story plays, and its end is what triggers the step's display; the mask must not
    // be there before it.
    ASSERT_EQ(ZyStoryLayer::playingScenes().size(), 1u);
    ZyStoryLayer::playingScenes().back()->Over();
    EXPECT_EQ(scene->getAutoButton(), nullptr);
    // The menu button may be missing or merely hidden; either keeps the player inside the
    // tutorial.
    EXPECT_FALSE(scene->getMenuBar()->getMenuButton() &&
                 scene->getMenuBar()->getMenuButton()->isVisible());
    auto* mask =
        dynamic_cast<ZyGuideMaskLayer*>(scene->getChildByTag(ZyBattleScene::kGuideMaskTag));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getZOrder(), 18);
    EXPECT_NE(join(sides.team->calls).find("lock 2,5>0,5 0,5>0,7;"), std::string::npos)
        << join(sides.team->calls);
    // The step also fixes the target on the first enemy, so the guided attack lands where the
    // tutorial needs it.
    EXPECT_EQ(sides.dungeon->model->getLockedTarget(), 0);

    scene->AtkForceController_beginClear();
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGuideMaskTag), nullptr);
    scene->AtkForceController_finishAttackAction();
    EXPECT_EQ(guide->getCurrentStep(), 203);

    // A one-cell move's mask replaces the last one; it goes when the move starts.
    guide->setCurrentStep(207);
    // Setting the step alone changes nothing on the screen; the display has to be called for it,
    // which is how the following tests jump to the step they need.
    scene->updateTutorialShow();
    EXPECT_EQ(sides.team->calls.back(), "lock 2,5>4,5");
    ASSERT_NE(scene->getChildByTag(ZyBattleScene::kGuideMaskTag), nullptr);
    scene->AtkForceController_beginClear();
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGuideMaskTag), nullptr);

    // Step 205 waits for the enemy's hit to end.
    guide->setCurrentStep(205);
    scene->DungeonController_enemyAttack(enemy(0), 0);
    // The hit has only begun here, so the step has to stay; it moves on once the hit's time has
    // run out.
    EXPECT_EQ(guide->getCurrentStep(), 205);
    rig.advance(0.5);
    EXPECT_NE(guide->getCurrentStep(), 205);
}

// Step 204 shows the element chart above its board mask for 2.3 s, then puts it away.
TEST_F(BattleSceneTest, TutorialChartOfStep204ShowsAboveItsMask) {
    floorOf({1});
    // Opens at 302, a step with no opening script, and jumps to 204 by hand afterwards, so no
    // story stands in front of the display under test.
    ZyBattleScene* scene = openTutorial(302);
    guide->setCurrentStep(204);
    scene->updateTutorialShow();
    ZyButton* chart = scene->getChartButton();
    ASSERT_NE(chart, nullptr);
    engine::Node* mask = scene->getChildByTag(ZyBattleScene::kGuideMaskTag);
    ASSERT_NE(mask, nullptr);
    // Depths can be compared only between children of the same parent, so the parent is checked
    // before the 500 is set against the mask's depth.
    EXPECT_EQ(chart->getParent(), mask->getParent());
    EXPECT_EQ(chart->getZOrder(), 500);
    EXPECT_GT(chart->getZOrder(), mask->getZOrder());
    rig.advance(0.4);
    EXPECT_FLOAT_EQ(chart->getScaleX(), 1);
    EXPECT_NE(scene->getChildByTag(ZyBattleScene::kChartDimTag), nullptr);
    rig.advance(2.3);
    EXPECT_FLOAT_EQ(chart->getScaleX(), 0);
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kChartDimTag), nullptr);
}

TEST_F(BattleSceneTest, TutorialStoryScriptsByStep) {
    struct Case {
        int step;
        std::vector<std::string> scripts;
    };
    // Pairs a step with its scripts in playing order; 206 has two of them. An unknown step such as
    // 9999 gives an empty list, as does 302, which is why other tests open there.
    const std::vector<Case> cases = {
        {206, {"plot/tutorial02o.xml", "plot/tutorial01s.xml"}},
        {100, {"plot/tutorial01s.xml"}},
        {301, {"plot/tutorial01s.xml"}},
        {302, {}},
        {505, {"plot/tutorial02s.xml"}},
        {506, {"plot/tutorial03s.xml"}},
        {510, {"plot/tutorial03o2.xml"}},
        {512, {"plot/tutorial03o1.xml"}},
        {808, {"plot/tutorial03s.xml"}},
        {307, {"plot/tutorial01o.xml"}},
        {514, {"plot/tutorial02o.xml"}},
        {813, {"plot/tutorial03o.xml"}},
        {9999, {}},
    };
    for (const Case& c : cases) {
        // Copied into strings so that the comparison goes by the text of the file names and not by
        // their addresses.
        std::vector<std::string> got;
        for (const char* file : ZyBattleRules::tutorialScripts(c.step)) got.push_back(file);
        EXPECT_EQ(got, c.scripts) << c.step;
    }
    // The banner ends every tutorial battle at 512; the other entries go by the stage.
    EXPECT_EQ(ZyBattleRules::tutorialVictoryStep(301, true), 512);
    EXPECT_EQ(ZyBattleRules::tutorialVictoryStep(812, true), 512);
    // Without the banner the closing step depends on the stage: 499 gives 307, 511 gives 514 and
    // 800 gives 813. Each of these has its own script in the table above, so the step chosen here
    // also decides which closing story plays.
    EXPECT_EQ(ZyBattleRules::tutorialVictoryStep(499, false), 307);
    EXPECT_EQ(ZyBattleRules::tutorialVictoryStep(511, false), 514);
    EXPECT_EQ(ZyBattleRules::tutorialVictoryStep(800, false), 813);
}

// A won tutorial battle reports nothing, sets its closing step and plays the closing script.
TEST_F(BattleSceneTest, TutorialVictoryPlaysTheClosingScriptWithoutAReport) {
    floorOf({1});
    ZyBattleScene* scene = openTutorial(302);
    scene->DungeonController_dungeonComplete();
    // The second covers the banner; after it the step is 512, its story is playing and the
    // enemies' side has been paused until that story ends.
    rig.advance(1.0);
    EXPECT_EQ(guide->getCurrentStep(), 512);
    EXPECT_FALSE(ZyDataManager::sharedInstance()->hasCallback(ZyDataManager::kEventBattleSuccess));
    EXPECT_EQ(ZyStoryLayer::playingScenes().size(), 1u);
    EXPECT_NE(join(sides.dungeon->calls).find("pause"), std::string::npos);
    endStories();
    EXPECT_EQ(sides.dungeon->calls.back(), "resume");
}

// The skill and equipment steps: each shows its pointer, holds or frees the board and readies
// only the skill it teaches; the blinking text of 508 goes when the move starts.
TEST_F(BattleSceneTest, TutorialSkillStepsPointAtTheirSkillAndHoldTheBoard) {
    // Comes before the scene is opened, because step 503 already reads the team's skills and the
    // bar during the opening.
    teamWithSkills();
    floorOf({1});
    ZyBattleScene* scene = openTutorial(503);
    ZyAttackForceModel* force = sides.team->force;

    // 503: the arrow over the friend's cell, the board held, only the friend's skill ready.
    engine::Node* arrow = scene->getChildByTag(ZyBattleScene::kSkillArrowTag);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getZOrder(), 11);
    EXPECT_EQ(arrow->getPosition(), engine::Point(587, 625));
    EXPECT_EQ(arrow->getChildrenCount(), 1u);  // its caption
    EXPECT_TRUE(called("prevent"));
    // The friend in slot 5 is at 0 turns and can cast, while the others still have 1 to wait, so
    // the player cannot use another skill than the one being taught.
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(force->getAttackPetModel(slot)->getAttackSkillCoolDownTime(0), slot == 5 ? 0 : 1)
            << slot;
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGuideMaskTag), nullptr);

    // 508: the blinking text above the team bar, gone when the move's clear begins.
    ZyTutorialGuide::sharedInstance()->coverTouchLayer();
    guide->setCurrentStep(508);
    scene->updateTutorialShow();
    EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getCoverLayer(), nullptr);
    engine::Node* text = sides.team->node->getChildByTag(7046);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getZOrder(), 100);
    EXPECT_EQ(text->getPosition(), engine::Point(320, 160 + 180));
    scene->AtkForceController_beginClear();
    EXPECT_EQ(sides.team->node->getChildByTag(7046), nullptr);

    // 809 and 810: a mask over the team bar, then a pulsing frame round the equipment's face.
    struct Case {
        int step;
        float width, height;
        engine::Point hole;
        bool dimmed;
    };
    const Case cases[] = {
        {809, 640, 99, ZyGetScreenPoint(0, 557, kZyAlignmentBottomLeft), true},
        {810, 90, 90, ZyGetScreenPoint(10, 560, kZyAlignmentBottom), false},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that called() sees this step alone: the board is held and the
        // equipment told at 809, but not again at 810.
        sides.team->calls.clear();
        guide->setCurrentStep(c.step);
        scene->updateTutorialShow();
        auto* mask =
            dynamic_cast<ZyGuideMaskLayer*>(scene->getChildByTag(ZyBattleScene::kGuideMaskTag));
        ASSERT_NE(mask, nullptr) << c.step;
        EXPECT_EQ(mask->getZOrder(), 18);
        ASSERT_NE(mask->getHoleLayer(), nullptr) << c.step;
        EXPECT_EQ(mask->getHoleLayer()->getPosition(), c.hole) << c.step;
        EXPECT_EQ(mask->getHoleLayer()->getContentSize(), engine::Size(c.width, c.height));
        EXPECT_EQ(mask->getMaskTexture() != nullptr, c.dimmed) << c.step;
        EXPECT_EQ(mask->getCircleSprite() != nullptr, !c.dimmed) << c.step;
        EXPECT_NE(mask->getTextLabel(), nullptr) << c.step;
        EXPECT_EQ(called("prevent"), c.step == 809);
        EXPECT_EQ(called("equipNotify"), c.step == 809);
    }
    // Slot 3's equipment skill was made ready at 809, nobody else's.
    EXPECT_EQ(force->getAttackPetModel(3)->getAttackSkillCoolDownTime(1), 0);
    // Slot 2 wears nothing, so its second skill place reads -1, which is different from the 0 of a
    // skill that is ready.
    EXPECT_EQ(force->getAttackPetModel(2)->getAttackSkillCoolDownTime(1), -1);
    guide->setCurrentStep(811);
    scene->updateTutorialShow();
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGuideMaskTag), nullptr);
}

// 509: the end of the team's attacks stages a strong blow only while the floor has enemies: a
// dark cut-in holds the enemies' side, the light attack's first target strikes with 14000, and
// the cut-in's end lets them go on.
TEST_F(BattleSceneTest, TutorialStagedBlowComesOnlyWhileEnemiesRemain) {
    // Runs the same step twice, with living enemies and with a floor whose enemies were killed
    // beforehand. The presence of the cut-in and of the pause must equal the flag in both rounds.
    for (bool alive : {true, false}) {
        sides.dungeon->calls.clear();
        floorOf({1, 2});
        if (!alive)
            for (unsigned i = 0; i < 2; ++i)
                enemy(i)->attackTest(0, kPetPropertyNone, 1000000, false, true, true);
        ZyBattleScene* scene = openTutorial(509);
        // Asks the model for the light attack's first target before the blow is staged, to know
        // which enemy's attack value has to change.
        ZyPetModel* target = sides.dungeon->model->getAttackTarget(kPetPropertyLight);
        const int before = enemy(0)->getPetData()->getAtkAtLevelOne();
        // Emptied again after the opening, so that the search for "pause" sees only what the end
        // of the attacks caused.
        sides.dungeon->calls.clear();
        scene->AtkForceController_finishAttackAction();
        EXPECT_EQ(find<ZySkillReleaseEffect>(scene) != nullptr, alive);
        EXPECT_EQ(join(sides.dungeon->calls).find("pause") != std::string::npos, alive)
            << join(sides.dungeon->calls);
        if (alive) {
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->getPetData()->getAtkAtLevelOne(), 14000);
            // Long enough for the cut-in to finish; then it must be gone and the enemies' side
            // resumed, or the battle would stand still.
            rig.advance(5.0);
            EXPECT_EQ(find<ZySkillReleaseEffect>(scene), nullptr);
            EXPECT_NE(join(sides.dungeon->calls).find("resume"), std::string::npos);
        } else {
            EXPECT_EQ(enemy(0)->getPetData()->getAtkAtLevelOne(), before);
        }
        EXPECT_EQ(guide->getCurrentStep(), 509);  // the enemies' turn completes it
    }
}

// The pet's fly-in of 303 completes its step at its end, and at once when its picture is missing,
// so the tutorial never stalls there; 304's teacher button then completes its own.
TEST_F(BattleSceneTest, TutorialFlyingPetMovesOnWithOrWithoutItsPicture) {
    floorOf({1});
    ZyBattleScene* scene = openTutorial(302);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The paths are kept so that they can be restored right after the display call; the round with
    // the picture needs them again.
    const std::vector<std::string> paths = files->getSearchPaths();
    // Goes first without the picture, where the step must already be 305 with no time advanced,
    // and then with it, where the step stays 303 until the flight of 1.3 s is over.
    for (bool picture : {false, true}) {
        if (!picture) files->setSearchPaths({});
        guide->setCurrentStep(303);
        scene->updateTutorialShow();
        files->setSearchPaths(paths);
        if (picture) {
            ASSERT_NE(scene->getChildByTag(ZyBattleScene::kTutorialPetTag), nullptr);
            EXPECT_EQ(guide->getCurrentStep(), 303);
            rig.advance(1.3);
        }
        EXPECT_EQ(guide->getCurrentStep(), 305) << picture;
    }
}

// The steps that the end of their story moves on (a floor appearing at 206 and 506, the display
// of 510, the banner's 512) move on at once when their script cannot be played, so the tutorial
// does not wait for a story that never shows.
TEST_F(BattleSceneTest, TutorialStepsOfAStoryThatCannotPlayMoveOnAtOnce) {
    floorOf({1});
    // Held by reference because the steps lead on to others that could leave the battle, and
    // isRunning() is asked of the scene after each.
    engine::RefPtr<ZyBattleScene> scene = openTutorial(302);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    struct Case {
        int step;
        const char* how;
        int next;
    };
    // Names the entry point for each step: a new floor, the step's display or the victory banner.
    // The banner starts at 302, sets 512 itself and has to end at 900 like 510 does.
    const Case cases[] = {
        {206, "floor", 502}, {506, "floor", 507}, {510, "display", 900}, {302, "banner", 900}};
    for (const Case& c : cases) {
        guide->setCurrentStep(c.step);
        files->setSearchPaths({});
        // Made into a string first, since comparing two character pointers would compare
        // addresses.
        if (std::string(c.how) == "floor")
            scene->DungeonController_NextLevelAppear();
        else if (std::string(c.how) == "display")
            scene->updateTutorialShow();
        else
            scene->showSucessBorder();  // the banner's end: 512 and its closing story
        files->setSearchPaths(paths);
        EXPECT_TRUE(ZyStoryLayer::playingScenes().empty()) << c.step;
        EXPECT_EQ(guide->getCurrentStep(), c.next) << c.step;
        // Moving on must not end the battle by itself, and a scene that had gone would make the
        // next round meaningless.
        EXPECT_TRUE(scene->isRunning()) << c.step;
    }
}

// The egg step comes a second after the team's attacks with its dialog and arrow, and the next
// step takes the arrow away; 306 sets 305 without a word, 307 shows its dialog on the next frame
// and 400 leaves the battle for home.
TEST_F(BattleSceneTest, TutorialEggStepAndTheStepsThatLeadOff) {
    floorOf({1});
    // The reference keeps the scene alive to the end, where it is compared with the new root after
    // being replaced.
    engine::RefPtr<ZyBattleScene> scene = openTutorial(209);

    scene->AtkForceController_finishAttackAction();
    // The two waits lie on either side of the one second delay: at 0.9 s the step is still 209,
    // and at 1.1 s it is 210.
    rig.advance(0.9);
    EXPECT_EQ(guide->getCurrentStep(), 209);
    rig.advance(0.2);
    EXPECT_EQ(guide->getCurrentStep(), 210);
    engine::Node* arrow = scene->getChildByTag(ZyBattleScene::kEggArrowTag);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), ZyGetScreenPoint(-110, -70, kZyAlignmentTop));
    EXPECT_FLOAT_EQ(arrow->getScaleX(), 1.5f);
    ASSERT_NE(ZyTutorialGuide::sharedInstance()->getTutorialDialog(), nullptr);
    EXPECT_NE(ZyTutorialGuide::sharedInstance()->getTutorialDialog()->getParent(), nullptr);
    guide->setCurrentStep(300);
    scene->updateTutorialShow();
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kEggArrowTag), nullptr);

    guide->setCurrentStep(306);
    scene->updateTutorialShow();
    EXPECT_EQ(guide->getCurrentStep(), 305);

    // Takes away the dialog left from the egg step, so that the parent checked next can only come
    // from the display of 307.
    ZyTutorialGuide::sharedInstance()->removeTutorialDialog();
    guide->setCurrentStep(307);
    scene->updateTutorialShow();
    // Right after the call the dialog is not attached yet; it joins the scene with a later frame,
    // so code following the display cannot count on it being there.
    EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getTutorialDialog()->getParent(), nullptr);
    rig.stepFrames(2);
    EXPECT_NE(ZyTutorialGuide::sharedInstance()->getTutorialDialog()->getParent(), nullptr);

    guide->setCurrentStep(400);
    scene->updateTutorialShow();
    rig.stepFrames(2);
    EXPECT_NE(root(), scene.get());
    // Not merely another scene object: the root is no battle screen of any kind, so step 400 did
    // not just restart the battle.
    EXPECT_EQ(dynamic_cast<ZyBattleScene*>(root()), nullptr);
}
