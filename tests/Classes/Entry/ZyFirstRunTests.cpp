// A new player's first run against the bundled server, played as a player would through the
// touch dispatcher on the virtual clock: the login, the intro cartoon, the role name, the first
// guide battle, then every step of the home screen's tutorial (speech, masks, the summoning
// box's steps, the starter pets, the registration pop-up) until 9999 is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../Battle/TutorialBattle.h"
#include "Battle/Scene/ZyBattleSides.h"
#include "Battle/ZyBattleScene.h"
#include "Entry/ZyCartoonScene.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyRegister.h"
#include "Entry/ZyRoleNameInputLayer.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/UI/ZyTutorialLayer.h"
#include "LoginFixture.h"
#include "Pets/ZyPetInfoDetail.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

namespace {

ZyTutorialManager* tutorial() { return ZyTutorialManager::sharedInstance(); }

// The first visible node of the class under `node`, depth first.
template <class T>
T* findUnder(engine::Node* node) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Object* o : *node->getChildren())
        if (T* found = findUnder<T>(static_cast<engine::Node*>(o))) return found;
    return nullptr;
}

engine::Node* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// The middle of a guide mask's hole, where the player touches.
engine::Point holeCentre(ZyGuideMaskLayer* mask) {
    engine::ColorLayer* hole = mask->getHoleLayer();
    const engine::Size size = hole->getContentSize();
    return hole->getPosition() + engine::Point(size.width / 2, size.height / 2);
}

std::vector<ZyButton*> buttonsOf(engine::Node* layer) {
    std::vector<ZyButton*> found;
    if (!layer) return found;
    for (engine::Object* o : *layer->getChildren())
        if (auto* b = dynamic_cast<ZyButton*>(o)) found.push_back(b);
    return found;
}

}  // namespace

TEST(ZyFirstRun, ANewPlayerGoesFromTheCartoonToTheEndOfTheTutorial) {
    logintest::LoginRun run;
    engine::test::Rig& rig = run.rig;
    ZyBattleSidesFactory::setShared(nullptr);
    engine::RefPtr<tutorialbattle::StepLog> steps = new tutorialbattle::StepLog();
    ZyLoginScene* login = run.pushLogin();
    ASSERT_TRUE(run.loginWith(login, "code-first-run"));
    ASSERT_EQ(tutorial()->getCurrentStep(), 1);

    // The cartoon, ended by a touch in its last step.
    ZyCartoonScene* cartoon = nullptr;
    ASSERT_TRUE(run.run([&] {
        cartoon = findUnder<ZyCartoonScene>(runningScene());
        return cartoon != nullptr;
    }));
    engine::RefPtr<ZyCartoonScene> keepCartoon = cartoon;
    ASSERT_TRUE(rig.stepUntil([&] { return cartoon->getStep() == 10; }, 60 * 120));
    rig.tap(engine::Point(320, 480));
    EXPECT_TRUE(cartoon->hasEnded());

    // The role's name, then the first guide battle.
    ZyRoleNameInputLayer* naming = nullptr;
    ASSERT_TRUE(run.run([&] {
        naming =
            dynamic_cast<ZyRoleNameInputLayer*>(login->getChildByTag(ZyLoginScene::kRoleNameTag));
        return naming && naming->getEditBox();
    }));
    naming->getEditBox()->setText("First Runner");
    rig.stepFrames(3);
    rig.tapCenterOf(naming->getConfirmButton());
    ZyBattleScene* battle = nullptr;
    ASSERT_TRUE(run.run([&] {
        battle = dynamic_cast<ZyBattleScene*>(run.root());
        return battle != nullptr;
    }));
    rig.stepFrames(3);
    auto* team = dynamic_cast<ZyAtkForceControllerSide*>(battle->getTeamSide());
    ASSERT_NE(team, nullptr);
    tutorialbattle::TutorialPlay play(rig, battle, team);
    play.run([&](int step) { tutorialbattle::firstBattleMove(play, step); });
    ASSERT_EQ(tutorial()->getCurrentStep(), 900);
    ASSERT_NE(dynamic_cast<ZyHomeMap*>(run.root()), nullptr);

    // The home screen's steps, each settled moment answered as a player would.
    auto* home = dynamic_cast<ZyHomeMap*>(run.root());
    std::vector<int> starterLooks;  // the cards opened, in order
    int lastStep = tutorial()->getCurrentStep();
    int stalled = 0;
    bool registered = false;
    bool homeAt1000 = false;  // 905's hole, over the home button, leads there
    for (int moment = 0; moment < 600 && tutorial()->isTutorialRunning(); ++moment) {
        run.run([] { return false; }, 30);
        const int step = tutorial()->getCurrentStep();
        stalled = step == lastStep ? stalled + 1 : 0;
        lastStep = step;
        if (step == 1000 && stalled == 0)
            homeAt1000 = dynamic_cast<ZyHomeMap*>(run.root()) != nullptr;
        // Ten seconds on one step, a mask whose hole leads nowhere included, is a stall.
        if (stalled >= 20) {
            ADD_FAILURE() << "the tutorial stalled at step " << step;
            break;
        }
        if (run.data()->isNetWorkErrorDialogShown()) {
            ADD_FAILURE() << "a network error at step " << step;
            break;
        }
        // The summoned card's detail, closed by a tap anywhere.
        if (findUnder<ZyPetInfoDetail>(runningScene())) {
            rig.tap(engine::Point(320, 480));
            continue;
        }
        ZyTutorialLayer* cover = ZyTutorialGuide::sharedInstance()->getCoverLayer();
        if (cover && cover->getParent() && cover->isTouchCompletesStep()) {
            rig.tap(engine::Point(320, 300));
            continue;
        }
        if (ZyGuideMaskLayer* mask = findUnder<ZyGuideMaskLayer>(runningScene());
            mask && mask->getHoleLayer()) {
            rig.tap(holeCentre(mask));
            continue;
        }
        if (engine::Node* card = home->getChildByTag(ZyHomeMap::kStarterCardTag)) {
            // The first two cards are looked at and put back; the third is taken.
            const std::vector<ZyButton*> choice = buttonsOf(card);
            ASSERT_EQ(choice.size(), 2u);
            rig.tapCenterOf(choice[starterLooks.size() < 3 ? 1 : 0]->getCurrentImage());
            continue;
        }
        if (engine::Node* list = home->getChildByTag(ZyHomeMap::kStarterListTag)) {
            const std::vector<ZyButton*> buttons = buttonsOf(list);
            ASSERT_EQ(buttons.size(), 3u);
            const size_t pick = std::min<size_t>(starterLooks.size(), 2);
            starterLooks.push_back(static_cast<int>(pick));
            rig.tapCenterOf(buttons[pick]->getCurrentImage());
            continue;
        }
        if (ZyRegister* pop = findUnder<ZyRegister>(runningScene())) {
            registered = true;
            EXPECT_TRUE(home->getOnlineRewardButton()->isVisible());
            rig.tapCenterOf(pop->getLaterButton()->getCurrentImage());
            continue;
        }
    }
    ASSERT_EQ(tutorial()->getCurrentStep(), kZyTutorialStepOver);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(homeAt1000);
    EXPECT_EQ(starterLooks, (std::vector<int>{0, 1, 2}));
    // The steps announced from the home screen on, in order.
    const std::vector<int>& seen = steps->steps;
    const auto from = std::find(seen.begin(), seen.end(), 900);
    ASSERT_NE(from, seen.end());
    EXPECT_EQ(std::vector<int>(from, seen.end()),
              (std::vector<int>{900, 901, 903, 904, 905, 1000, 1001, 1100, kZyTutorialStepLast}));
    // The chosen starter leads every team, the online clock runs and the server has the end.
    ZyPlayerData* player = run.data()->getPlayerData();
    ASSERT_NE(player->getTeamLeader(), nullptr);
    EXPECT_EQ(player->getTeamLeader()->getPetConfId(), 491);
    EXPECT_GT(run.data()->getThisOnlineBeginTime(), 0);
    EXPECT_TRUE(home->getOnlineRewardButton()->isVisible());
    ASSERT_TRUE(run.run([&] {
        return run.server.player("10041")["user_role_info"]["role_freshman_step"].asInt() ==
               kZyTutorialStepOver;
    }));
    std::vector<int> reported;
    for (const devserver::ServedRequest& s : run.server.served())
        if (s.action == "user.reportTutorialStep")
            reported.push_back(std::stoi(s.request["step"].asString()));
    ASSERT_GE(reported.size(), 3u);
    EXPECT_EQ(std::vector<int>(reported.end() - 3, reported.end()),
              (std::vector<int>{1000, 1100, kZyTutorialStepOver}));
    EXPECT_EQ(run.server.player("10041")["user_role_info"]["role_nickname"].asString(),
              "First Runner");
    // The home screen's buttons react again.
    EXPECT_FALSE(tutorial()->isTutorialRunning());
}

// An account that logs in with a password at step 1100 ends the tutorial as the home screen comes:
// no registration pop-up, 9999 reported at once, the online clock started.
TEST(ZyFirstRun, AnAccountWithAPasswordEndsTheTutorialAt1100WithoutRegistering) {
    logintest::LoginRun run;
    ZyLoginScene* login = run.pushLogin();
    ASSERT_TRUE(run.loginWith(login, "code-step-1100-pwd"));
    ASSERT_TRUE(run.run([&] { return !tutorial()->isTutorialRunning(); }));
    EXPECT_EQ(tutorial()->getCurrentStep(), kZyTutorialStepOver);
    auto* home = dynamic_cast<ZyHomeMap*>(run.root());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(findUnder<ZyRegister>(runningScene()), nullptr);
    EXPECT_TRUE(home->getOnlineRewardButton()->isVisible());
    ASSERT_TRUE(run.run([&] {
        return run.server.player("10042")["user_role_info"]["role_freshman_step"].asInt() ==
               kZyTutorialStepOver;
    }));
}
