// The home screen's tutorial against the bundled server on loopback: what the driver shows at
// each step, the starter-pet choice tapped through the touch dispatcher with its request and
// answer, a refused or failed request that brings the choice back, and the registration or the
// end of the tutorial at 1100.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ScreenFixture.h"
#include "../ServerRoad.h"
#include "../UiFixture.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyRegister.h"
#include "Entry/ZyRoleNameInputLayer.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyUserInfoData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/UI/ZyTutorialLayer.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "PvE/ZyFirstLevelList.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/Rig.h"
#include "engine/text/Label.h"

namespace {

ZyTutorialManager* tutorial() { return ZyTutorialManager::sharedInstance(); }
std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

struct TutorialRoad {
    engine::test::Rig rig;
    serverroad::Loopback loop{rig};
    ZyHomeMap* home = nullptr;

    TutorialRoad() {
        testscreen::useDesignSize();
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        CGameData::sharedInstance()->ParseDisStrFile();
        testui::loadDialogButtons(rig);
        ResourceManager::sharedInstance()->loadGloableResource();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("homemap.plist");
        EXPECT_TRUE(
            loop.ask(ZyDataManager::kEventPetHandBook, [] { data()->requestPetHandBookData(); }));
        EXPECT_TRUE(loop.logIn());
    }
    ~TutorialRoad() {
        ZyTutorialGuide::sharedInstance()->removeTouchLayer();
        tutorial()->setCurrentStep(kZyTutorialStepOver);
    }
    static ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
    static ZyLayer* running() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
    bool until(const std::function<bool()>& pred) { return rig.stepUntil(pred, 2000, 10.0); }
    // The home screen at the step, its driver run by its entry.
    ZyHomeMap* goHomeAt(int step) {
        tutorial()->setCurrentStep(step);
        SceneManager::sharedInstance()->goHomeMap(nullptr);
        rig.stepFrames(2);
        // The cached screen: a step may have opened another over it.
        home = dynamic_cast<ZyHomeMap*>(
            SceneManager::sharedInstance()->layerForKey(kZyMainPageSceneKey));
        return home;
    }
    std::vector<int> reportedSteps() const {
        std::vector<int> steps;
        for (const Json::Value& r : loop.sent("user.reportTutorialStep"))
            steps.push_back(std::stoi(r["step"].asString()));
        return steps;
    }
    static bool dialogShown() {
        ZyTutorialDialog* dialog = ZyTutorialGuide::sharedInstance()->getTutorialDialog();
        return dialog && dialog->getParent() && dialog->getParent()->getParent();
    }
};

ZyGuideMaskLayer* maskOn(engine::Node* node) {
    return node ? dynamic_cast<ZyGuideMaskLayer*>(
                      node->getChildByTag(ZyHomeMap::kTutorialOverlayTag))
                : nullptr;
}

engine::Rect holeOf(ZyGuideMaskLayer* mask) {
    engine::ColorLayer* hole = mask ? mask->getHoleLayer() : nullptr;
    return hole ? engine::Rect(hole->getPosition(), hole->getContentSize()) : engine::Rect();
}

std::string captionOf(engine::test::Rig& rig, ZyGuideMaskLayer* mask) {
    return mask && mask->getTextLabel() ? rig.textOf(mask->getTextLabel()) : std::string();
}

// The buttons of a starter layer, in child order.
std::vector<ZyButton*> buttonsOf(engine::Node* layer) {
    std::vector<ZyButton*> found;
    if (!layer) return found;
    for (engine::Object* o : *layer->getChildren())
        if (auto* b = dynamic_cast<ZyButton*>(o)) found.push_back(b);
    return found;
}

std::string captionOf(ZyButton* button) {
    return button && button->getBMLabel() ? button->getBMLabel()->getString() : std::string();
}

// Whether some label under the node reads the text.
bool showsText(const engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<const engine::Label*>(node))
        if (label->getString() == text) return true;
    for (engine::Object* o : *node->getChildren())
        if (showsText(static_cast<const engine::Node*>(o), text)) return true;
    return false;
}

}  // namespace

// Each row of the driver's table: the step, and what the home screen (or the running screen)
// then shows.
TEST(ZyHomeMapTutorial, TheDriverActsByStep) {
    TutorialRoad road;
    ZyHomeMap* home = road.goHomeAt(kZyTutorialStepOver);
    ASSERT_NE(home, nullptr);
    const float w = engine::Director::getInstance()->getWinSize().width;
    auto runAt = [&](int step) {
        tutorial()->setCurrentStep(step);
        home->updateTutorialShow(nullptr);
        road.rig.stepFrames(1);
    };
    // Speech only.
    for (int step : {-1, 4, 400, 500, 900, 1000}) {
        ZyTutorialGuide::sharedInstance()->removeTouchLayer();
        runAt(step);
        EXPECT_TRUE(TutorialRoad::dialogShown()) << step;
        EXPECT_EQ(maskOn(home), nullptr) << step;
    }
    // The bottom-menu masks: their hole, caption and place, and a step that takes them away.
    struct MaskRow {
        int step;
        float x;
        int caption;
        int removedAt;
    };
    for (const MaskRow& row :
         {MaskRow{401, w / 2 - 208, 520, 402}, MaskRow{601, w / 2 - 208, 520, 602},
          MaskRow{901, w / 2 + 4, 528, 902}}) {
        runAt(row.step);
        ZyGuideMaskLayer* mask = maskOn(home);
        ASSERT_NE(mask, nullptr) << row.step;
        EXPECT_EQ(mask->getZOrder(), ZyHomeMap::kTutorialMaskZOrder) << row.step;
        EXPECT_EQ(holeOf(mask), engine::Rect(row.x, 0, 100, 100)) << row.step;
        EXPECT_EQ(captionOf(road.rig, mask), disStr(row.caption)) << row.step;
        EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getCoverLayer(), nullptr) << row.step;
        runAt(row.removedAt);
        EXPECT_EQ(maskOn(home), nullptr) << row.step;
    }
    // 800 takes the mask away before its speech.
    runAt(401);
    runAt(800);
    EXPECT_EQ(maskOn(home), nullptr);
    EXPECT_TRUE(TutorialRoad::dialogShown());
    // The naming layer comes once.
    ZyTutorialGuide::sharedInstance()->removeTouchLayer();
    runAt(2);
    runAt(2);
    int named = 0;
    for (engine::Object* o : *home->getChildren())
        named += dynamic_cast<ZyRoleNameInputLayer*>(o) != nullptr;
    EXPECT_EQ(named, 1);
    ASSERT_NE(home->getChildByTag(ZyHomeMap::kRoleNameTag), nullptr);
    home->removeChildByTag(ZyHomeMap::kRoleNameTag, true);
    // A step of no row shows nothing.
    const unsigned children = home->getChildrenCount();
    runAt(700);
    EXPECT_EQ(home->getChildrenCount(), children);
    // 600 speaks and lends the loan pets: the first leads the team.
    tutorial()->loadTemporaryCards();
    ZyTutorialGuide::sharedInstance()->removeTouchLayer();
    runAt(600);
    EXPECT_TRUE(TutorialRoad::dialogShown());
    ZyPetData* leader = TutorialRoad::data()->getPlayerData()->getTeamLeader();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->getPetConfId(), 289);
    EXPECT_TRUE(road.reportedSteps().empty());
    // 9998 ends the tutorial with the one report of 9999.
    runAt(kZyTutorialStepLast);
    EXPECT_EQ(tutorial()->getCurrentStep(), kZyTutorialStepOver);
    EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getCoverLayer(), nullptr);
    ASSERT_TRUE(road.loop.settle());
    EXPECT_EQ(road.reportedSteps(), std::vector<int>{kZyTutorialStepOver});
}

// At 501 and 801 a one-map list opens over the home screen with its mask over the map; a tap on
// the row completes the step.
TEST(ZyHomeMapTutorial, TheGuideMapListsOpenWithTheirMaskAndTheirRowMovesOn) {
    struct Row {
        int step, name, caption, next;
    };
    for (const Row& row : {Row{501, 437, 451, 502}, Row{801, 441, 452, 802}}) {
        TutorialRoad road;
        ASSERT_NE(road.goHomeAt(row.step), nullptr);
        // Held: the step the row completes may replace it.
        engine::RefPtr<ZyLayer> screen = TutorialRoad::running();
        ASSERT_NE(screen.get(), road.home) << row.step;
        ZyGuideMaskLayer* mask = maskOn(screen.get());
        ASSERT_NE(mask, nullptr) << row.step;
        EXPECT_EQ(mask->getZOrder(), ZyHomeMap::kTutorialMaskZOrder);
        const engine::Point corner = ZyGetScreenPoint(41, -380, kZyAlignmentTopLeft);
        EXPECT_EQ(holeOf(mask), engine::Rect(corner.x, corner.y, 560, 106)) << row.step;
        EXPECT_EQ(captionOf(road.rig, mask), disStr(row.caption)) << row.step;
        EXPECT_TRUE(showsText(screen.get(), disStr(row.name))) << row.step;
        // The row beneath the hole completes the step (the list then goes on by itself), once
        // the list has slid in.
        road.rig.advance(1.0);
        road.rig.tap(holeOf(mask).origin + engine::Point(280, 53));
        EXPECT_EQ(tutorial()->getCurrentStep(), row.next) << row.step;
        EXPECT_EQ(maskOn(screen.get()), nullptr) << row.step;
    }
}

// At 1001 the three starter pets are offered from the top, 250 points apart; a pet's button opens
// its big card, whose cancel leaves the list; confirm writes 1002 without a report and asks for
// the pet, whose answer leads all six teams and brings the speech of 1002.
TEST(ZyHomeMapTutorial, TheStarterPetIsChosenFromTheListAndLeadsEveryTeam) {
    TutorialRoad road;
    ZyPlayerData* player = TutorialRoad::data()->getPlayerData();
    ASSERT_NE(player, nullptr);
    ZyHomeMap* home = road.goHomeAt(1001);
    ASSERT_NE(home, nullptr);
    engine::Node* list = home->getChildByTag(ZyHomeMap::kStarterListTag);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getZOrder(), ZyHomeMap::kStarterListZOrder);
    EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getCoverLayer(), nullptr);
    EXPECT_TRUE(showsText(list, disStr(453)));
    const std::vector<ZyButton*> buttons = buttonsOf(list);
    ASSERT_EQ(buttons.size(), 3u);
    const char* const names[] = {"Ripple Fin", "Cinder Kit", "Moss Pup"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(captionOf(buttons[i]), names[i]) << i;
        EXPECT_EQ(buttons[i]->getPosition(),
                  ZyGetScreenPoint(465, 250 - 250 * static_cast<float>(i), kZyAlignmentLeft))
            << i;
    }

    // The second pet's card, then cancel: the list stays.
    road.rig.tapCenterOf(buttons[1]->getCurrentImage());
    engine::Node* card = home->getChildByTag(ZyHomeMap::kStarterCardTag);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(showsText(card, "Cinder Kit"));
    std::vector<ZyButton*> choice = buttonsOf(card);
    ASSERT_EQ(choice.size(), 2u);
    EXPECT_EQ(captionOf(choice[0]), disStr(322));
    EXPECT_EQ(captionOf(choice[1]), disStr(324));
    road.rig.tapCenterOf(choice[1]->getCurrentImage());
    EXPECT_EQ(home->getChildByTag(ZyHomeMap::kStarterCardTag), nullptr);
    ASSERT_EQ(home->getChildByTag(ZyHomeMap::kStarterListTag), list);

    // The first pet, confirmed.
    road.rig.tapCenterOf(buttons[0]->getCurrentImage());
    card = home->getChildByTag(ZyHomeMap::kStarterCardTag);
    ASSERT_NE(card, nullptr);
    choice = buttonsOf(card);
    ASSERT_EQ(choice.size(), 2u);
    road.rig.tapCenterOf(choice[0]->getCurrentImage());
    EXPECT_EQ(tutorial()->getCurrentStep(), 1002);
    EXPECT_EQ(home->getChildByTag(ZyHomeMap::kStarterListTag), nullptr);
    EXPECT_EQ(home->getChildByTag(ZyHomeMap::kStarterCardTag), nullptr);
    EXPECT_TRUE(TutorialRoad::running()->haveLoadingLayer());
    ASSERT_TRUE(road.until([&] { return TutorialRoad::dialogShown(); }));
    EXPECT_FALSE(TutorialRoad::running()->haveLoadingLayer());
    ASSERT_TRUE(road.loop.settle());
    const std::vector<Json::Value> asked = road.loop.sent("user.getTutorialPet");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["pet_conf_id"], Json::Value("493"));
    EXPECT_TRUE(road.reportedSteps().empty());
    // The new pet leads the six teams, each saved, and the current team is the first.
    ZyPetData* leader = player->getTeamLeader();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->getPetConfId(), 493);
    EXPECT_EQ(road.loop.seen("pet.chgTeam"), 6u);
    EXPECT_EQ(player->getCurrentTeamIndex(), 0);
    for (int team = 0; team < ZyPlayerData::kTeams; ++team)
        EXPECT_EQ(player->getAtkTeam(team)->getPetDataAtIndex(0), leader) << team;
}

// A pet the handbook lacks is not offered; the others keep their places.
TEST(ZyHomeMapTutorial, AStarterPetTheHandbookLacksIsSkipped) {
    TutorialRoad road;
    Json::Value book = road.loop.server.answer("pet.getpetimagelist", Json::Value());
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& entry : book["pet_conf"])
        if (entry["pet_conf_id"].asInt() != 492) kept.append(entry);
    book["pet_conf"] = kept;
    ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(book));
    ZyHomeMap* home = road.goHomeAt(1001);
    ASSERT_NE(home, nullptr);
    const std::vector<ZyButton*> buttons =
        buttonsOf(home->getChildByTag(ZyHomeMap::kStarterListTag));
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(captionOf(buttons[0]), "Ripple Fin");
    EXPECT_EQ(buttons[1]->getPosition(), ZyGetScreenPoint(465, -250, kZyAlignmentLeft));
}

// A refused request, an answer without the pet and a network error that the player cancels each
// take the wait away and bring the list back at step 1002; the next confirm asks again.
TEST(ZyHomeMapTutorial, ARefusedOrFailedStarterPetBringsTheListBack) {
    for (devserver::Fault fault : {devserver::Fault::kRefuse, devserver::Fault::kBrokenBody}) {
        TutorialRoad road;
        ZyHomeMap* home = road.goHomeAt(1001);
        ASSERT_NE(home, nullptr);
        road.loop.server.setFault("user.getTutorialPet", fault);
        auto confirmFirst = [&] {
            std::vector<ZyButton*> buttons =
                buttonsOf(home->getChildByTag(ZyHomeMap::kStarterListTag));
            ASSERT_EQ(buttons.size(), 3u);
            road.rig.tapCenterOf(buttons[0]->getCurrentImage());
            std::vector<ZyButton*> choice =
                buttonsOf(home->getChildByTag(ZyHomeMap::kStarterCardTag));
            ASSERT_EQ(choice.size(), 2u);
            road.rig.tapCenterOf(choice[0]->getCurrentImage());
        };
        confirmFirst();
        ASSERT_EQ(tutorial()->getCurrentStep(), 1002);
        if (fault == devserver::Fault::kBrokenBody) {
            ASSERT_TRUE(
                road.until([] { return TutorialRoad::data()->isNetWorkErrorDialogShown(); }));
            ZyBattleMenuLayer* dialog = nullptr;
            for (engine::Object* o : *TutorialRoad::running()->getChildren())
                if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) dialog = d;
            ASSERT_NE(dialog, nullptr);
            road.rig.stepFrames(15);
            std::vector<ZyButton*> both;
            std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
                if (auto* b = dynamic_cast<ZyButton*>(n)) both.push_back(b);
                for (engine::Object* o : *n->getChildren()) walk(static_cast<engine::Node*>(o));
            };
            walk(dialog);
            ASSERT_EQ(both.size(), 2u);
            road.rig.tapCenterOf(both[1]->getCurrentImage());  // cancel
        }
        ASSERT_TRUE(road.until([&] { return home->getChildByTag(ZyHomeMap::kStarterListTag); }));
        EXPECT_EQ(tutorial()->getCurrentStep(), 1002);
        EXPECT_FALSE(TutorialRoad::running()->haveLoadingLayer());
        EXPECT_FALSE(TutorialRoad::data()->netErrorCancelAction.isSet());
        // Asked again, the pet comes.
        road.loop.server.setFault("user.getTutorialPet", devserver::Fault::kNone);
        road.rig.stepFrames(20);
        confirmFirst();
        ASSERT_TRUE(road.until([&] { return TutorialRoad::dialogShown(); }));
        EXPECT_EQ(TutorialRoad::data()->getPlayerData()->getTeamLeader()->getPetConfId(), 493);
        EXPECT_EQ(road.loop.seen("user.getTutorialPet"), 2u);
    }
}

// At 1100 an account with a password ends the tutorial at once; one without gets the registration
// pop-up, whose "later" ends it through 9998. Either way the online clock starts, its button
// hidden until then.
TEST(ZyHomeMapTutorial, At1100ThePasswordDecidesBetweenTheEndAndTheRegistration) {
    for (bool password : {true, false}) {
        TutorialRoad road;
        TutorialRoad::data()->getUserInfoData()->setUserPwd(
            engine::String::create(password ? "digest" : ""));
        ZyHomeMap* home = road.goHomeAt(1000);
        ASSERT_NE(home, nullptr);
        EXPECT_FALSE(home->getOnlineRewardButton()->isVisible());
        tutorial()->completeCurrentStep();  // 1000 -> 1001, the list
        tutorial()->setCurrentStep(1002);
        tutorial()->completeCurrentStep();  // 1002 -> 1100, reported
        road.rig.stepFrames(2);
        EXPECT_TRUE(home->getOnlineRewardButton()->isVisible()) << password;
        EXPECT_GT(TutorialRoad::data()->getThisOnlineBeginTime(), 0) << password;
        ZyRegister* pop = nullptr;
        for (engine::Object* o : *TutorialRoad::running()->getChildren())
            if (auto* r = dynamic_cast<ZyRegister*>(o)) pop = r;
        if (password) {
            EXPECT_EQ(pop, nullptr);
        } else {
            ASSERT_NE(pop, nullptr);
            EXPECT_EQ(tutorial()->getCurrentStep(), 1100);
            road.rig.stepFrames(2);
            road.rig.tapCenterOf(pop->getLaterButton()->getCurrentImage());
        }
        EXPECT_EQ(tutorial()->getCurrentStep(), kZyTutorialStepOver) << password;
        ASSERT_TRUE(road.loop.settle());
        EXPECT_EQ(road.reportedSteps(), (std::vector<int>{1100, 9999})) << password;
        EXPECT_FALSE(tutorial()->isTutorialRunning());
    }
}
