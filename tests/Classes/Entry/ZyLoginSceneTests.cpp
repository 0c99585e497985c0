// The login screen and its loader against the bundled server: the steps and what each sends, the
// tables newer than their caches, the progress texts, the refusals and network errors, the
// channel login and the routing by tutorial step with and without a battle to resume.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/Model/ZyStoneBoardModel.h"
#include "Battle/ZyBattleScene.h"
#include "Entry/ZyCartoonScene.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyRoleNameInputLayer.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "LoginFixture.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyMonsterConfHelper.h"
#include "Pets/ZyPetExpHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Platform/PackageFileSystem.h"
#include "PvE/ZyMapInfoHelper.h"
#include "Story/ZyStoryManager.h"
#include "Team/ZyPetTeamHeaderCell.h"
#include "engine/sprites/TextureCache.h"

using logintest::actionsOf;
using logintest::LoginRun;
using Actions = std::vector<std::string>;

namespace {

// The requests for the ten tables, in the order they must reach the server. The tests join this
// list into exact sequences and compare whole vectors, so a table that moves, is added or is
// dropped has to change here too. The loader's treasure box table has no entry, since no request
// is expected for it.
const Actions kTableActions = {
    "map.getList",           "map.getConf",         "pet.getpetskillconf",   "pet.getpetimagelist",
    "pet.getPetEvolve",      "pet.getPetReinforce", "pet.getPetExtraEvolve", "pet.getMonsterConf",
    "pet.getDungeonMonster", "pet.getPetExp"};

// Joins the parts in the order given. An empty part adds nothing, which lets a test put Actions{}
// in the place of the tables when no table should be fetched.
Actions concat(std::initializer_list<Actions> parts) {
    Actions all;
    for (const Actions& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Returns the first request with that action, or null when there is none. The pointer goes into
// the vector passed in, so the caller must hold that vector in a variable for as long as it uses
// the result; a temporary would leave it dangling.
const devserver::ServedRequest* servedOf(const std::vector<devserver::ServedRequest>& served,
                                         const std::string& action) {
    for (const devserver::ServedRequest& s : served)
        if (s.action == action) return &s;
    return nullptr;
}

// Looks at the screen's direct children and not deeper, and keeps child order, so index 0 is the
// dialog that comes first among them.
std::vector<ZyBattleMenuLayer*> dialogsOn(engine::Node* screen) {
    std::vector<ZyBattleMenuLayer*> dialogs;
    for (engine::Object* o : *screen->getChildren())
        if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) dialogs.push_back(d);
    return dialogs;
}

// Walks the tree depth first, a node before its children, and appends to what `out` already holds.
// This order gives the indices that press() takes: in the network error dialog 0 is retry and 1 is
// cancel.
void buttonsIn(engine::Node* node, std::vector<ZyButton*>& out) {
    if (auto* b = dynamic_cast<ZyButton*>(node)) out.push_back(b);
    for (engine::Object* o : *node->getChildren()) buttonsIn(static_cast<engine::Node*>(o), out);
}

// Taps button `index` of the dialog once it has opened.
void press(LoginRun& run, ZyBattleMenuLayer* dialog, size_t index) {
    run.rig.stepFrames(15);
    std::vector<ZyButton*> buttons;
    buttonsIn(dialog, buttons);
    // Guards the index below: with one button found, index 1 fails here instead of reading past
    // the end. A fatal assertion leaves this helper alone, so the calling test still runs on to
    // its next line.
    ASSERT_GT(buttons.size(), index);
    run.rig.tapCenterOf(buttons[index]);
    run.rig.stepFrames(2);
}

}  // namespace

// Walks the whole road once: the loader runs to its end, the login then waits for a channel token,
// the test hands one in, and the home screen replaces the login. The requests are compared as one
// exact sequence, so an extra, lost or reordered request fails as surely as a wrong screen.
TEST(ZyLoginScene, TheStarterGoesFromTheFirstStepToTheHomeScreen) {
    LoginRun run;
    ZyLoginScene* login = run.pushLogin();
    EXPECT_GT(CGameData::sharedInstance()->count(), 0u);  // read when it was made
    EXPECT_TRUE(PackageFileSystem::hasMountedPackage());
    // The progress texts as they show, one sample a frame.
    std::vector<std::string> shown;
    // Serves as the wait's predicate, so sampling and waiting share the same frames. A text is
    // stored when it differs from the last one stored, which turns many frames at "13%" into one
    // entry. A missing or hidden label is passed over, and the wait ends when the loader is done.
    auto sample = [&] {
        if (ZyLabel* label = login->getProgressLabel())
            if (label->isVisible() && (shown.empty() || shown.back() != label->getString()))
                shown.push_back(label->getString());
        return login->isLoadingFinished();
    };
    ASSERT_TRUE(run.run(sample));
    EXPECT_EQ(login->getProgressLabel(), nullptr);
    // These are the whole-number parts of k * 100 / 15 for k from 2 to 15: 2 gives 13.3 and so 13,
    // 4 gives 26.7 and so 26, and 15 gives 100. Fractions are cut, not rounded.
    const std::vector<std::string> percents = {"13", "20", "26", "33", "40", "46", "53",
                                               "60", "66", "73", "80", "86", "93", "100"};
    // Fatal, because the loop below indexes `shown` by the length of `percents`.
    ASSERT_EQ(shown.size(), percents.size());
    for (size_t i = 0; i < percents.size(); ++i)
        EXPECT_EQ(shown[i], "Loading... " + percents[i] + "%") << i;
    EXPECT_EQ(ZySoundManager::sharedInstance()->getCurrentMusic(), "login.mp3");
    EXPECT_TRUE(ZyStoryManager::sharedInstance()->isReady());
    EXPECT_NE(ResourceManager::sharedInstance()->getTeamPanel(5), nullptr);
    // Without a Java side the channel login is logged, and nothing more goes out.
    EXPECT_TRUE(run.rig.logContains("jni:login_360SDK function not exist"));
    // The count must stay the same for two seconds: with loading finished, the login sends nothing
    // by itself until a channel token arrives.
    const size_t before = run.server.served().size();
    run.rig.advance(2);
    EXPECT_EQ(run.server.served().size(), before);

    // Plays the part of the channel's answer, which cannot come without a Java side. The token
    // sets off user.qihuLogin and then user.getPlayer. The wait looks at the root screen, because
    // `login` is replaced on the way and must not be used after this.
    ZyDataManager::sharedInstance()->thirdPartyQiHuLogin("desktop-starter");
    ASSERT_TRUE(run.run([&] { return dynamic_cast<ZyHomeMap*>(run.root()) != nullptr; }));
    run.rig.stepFrames(2);
    // The team screen the road built on the six team trees is gone and has let them go, slots
    // and all, for the next one; it sent nothing (the actions below).
    for (int i = 0; i < 6; ++i) {
        engine::Node* tree = ResourceManager::sharedInstance()->getTeamPanel(i);
        ASSERT_NE(tree, nullptr) << i;
        EXPECT_EQ(tree->getParent(), nullptr) << i;
        EXPECT_NE(dynamic_cast<ZyPetTeamHeaderCell*>(tree->getChildByTag(10)), nullptr) << i;
    }
    // Taken before the wait for the notification poll further down, since a poll request in this
    // list would break the exact comparison. The pointers from servedOf() below point into this
    // copy.
    const std::vector<devserver::ServedRequest> served = run.server.served();
    EXPECT_EQ(actionsOf(served), concat({{"verify.getRequestUrl", "verify"},
                                         kTableActions,
                                         {"daily.verify", "user.qihuLogin", "user.getPlayer"}}));
    const devserver::ServedRequest* address = servedOf(served, "verify.getRequestUrl");
    ASSERT_NE(address, nullptr);
    for (const char* field : {"time", "sign", "channel", "version"})
        EXPECT_TRUE(address->request.isMember(field)) << field;
    // The token must reach the server unchanged, and the uid checked below must be carried from
    // the login into the request for the player.
    EXPECT_EQ(servedOf(served, "user.qihuLogin")->request["QiHuLogin_token"].asString(),
              "desktop-starter");
    const Json::Value& player = servedOf(served, "user.getPlayer")->request;
    EXPECT_EQ(player["uid"].asString(), "10001");
    for (const char* field : {"model", "osversion", "clientversion", "screensize", "connecttype",
                              "cpucores", "memsize", "token"})
        EXPECT_TRUE(player.isMember(field)) << field;
    // The poll starts with the player's data.
    ASSERT_TRUE(run.run([&] {
        const std::vector<std::string> seen = run.server.actionsSeen();
        return std::count(seen.begin(), seen.end(), "user.getNotification") > 0;
    }));
    // The login screen is gone, and the logo it loaded with it.
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("orvik_logo.png"), nullptr);
    EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), 9999);
}

// Puts the same state on disk for ten tables, launches, and compares what is fetched and what is
// in memory afterwards. Each case has its own LoginRun, so a cache written for one case does not
// reach the next.
TEST(ZyLoginScene, OnlyTablesNewerThanTheirCachesAreFetchedAndOnlyFiveCurrentOnesLoaded) {
    // The server's versions: the bundled world's.
    struct Table {
        const char* action;
        // The helper call that writes this table's cache. Feeding it the server's own answer gives
        // a cache with real content, so the cases differ in the version number alone.
        bool (*save)(const Json::Value&);
    };
    const Table tables[] = {
        {"map.getList",
         [](const Json::Value& a) { return ZyMapInfoHelper::sharedInstance()->saveMapInfo(a); }},
        {"map.getConf",
         [](const Json::Value& a) { return ZyMapInfoHelper::sharedInstance()->saveMapConf(a); }},
        {"pet.getpetskillconf",
         [](const Json::Value& a) {
             return ZyPetHandBookHelper::sharedInstance()->savePetSkillConf(a);
         }},
        {"pet.getpetimagelist",
         [](const Json::Value& a) {
             return ZyPetHandBookHelper::sharedInstance()->savePetHandBook(a);
         }},
        {"pet.getPetEvolve",
         [](const Json::Value& a) {
             return ZyEvolveMaterialsInfoHelper::sharedInstance()->savePetEvolveInfo(a);
         }},
        {"pet.getPetReinforce",
         [](const Json::Value& a) {
             return ZyReinforceMaterialsHelper::sharedInstance()->savePetReinforceInfo(a);
         }},
        {"pet.getPetExtraEvolve",
         [](const Json::Value& a) {
             return ZyPetExtraEvolveInfoHelper::sharedInstance()->savePetExtraEvolveInfo(a);
         }},
        {"pet.getMonsterConf",
         [](const Json::Value& a) {
             return ZyMonsterConfHelper::sharedInstance()->saveMonsterConf(a);
         }},
        {"pet.getDungeonMonster",
         [](const Json::Value& a) {
             return ZyMonsterConfHelper::sharedInstance()->saveDungeonMonster(a);
         }},
        {"pet.getPetExp",
         [](const Json::Value& a) { return ZyPetExpHelper::sharedInstance()->savePetExp(a); }},
    };
    // The state of the caches before launch: no cache, the server's version, one version behind,
    // or a cache at version 0 while the server's version entries are null. In the last case
    // nothing counts as newer, so nothing is fetched.
    enum Cache { kMissing, kEqual, kOlder, kMemberMissing };
    struct Case {
        Cache cache;
        bool fetched;
    };
    for (const Case& c : {Case{kMissing, true}, Case{kEqual, false}, Case{kOlder, true},
                          Case{kMemberMissing, false}}) {
        LoginRun run;
        if (c.cache != kMissing) {
            for (const Table& t : tables) {
                Json::Value answer = run.server.answer(t.action, Json::Value());
                const int version = answer["version"].asInt();
                // With a server version of 5, kEqual stores 5, kOlder stores 4 and kMemberMissing
                // stores 0. Only the version is altered; the rest of the answer is saved as it
                // came.
                answer["version"] = c.cache == kEqual   ? version
                                    : c.cache == kOlder ? version - 1
                                                        : 0;
                ASSERT_TRUE(t.save(answer)) << t.action;
            }
            // The caches stay on disk; what the saves loaded is forgotten.
            run.rig.relaunch();
            run.boot();
        }
        if (c.cache == kMemberMissing) {
            Json::Value none;
            for (const char* key :
                 {"map_list", "map_conf", "skill_conf", "pet_image", "pet_evolve", "pet_reinforce",
                  "pet_extra_evolve", "monster_conf", "dungeon_monster", "pet_exp"})
                none[key] = Json::Value();
            run.server.setSetting("table_versions", none);
        }
        // Marks where this launch begins in the server's list, so the comparison below leaves out
        // whatever was served earlier.
        const size_t from = run.server.served().size();
        ZyLoginScene* login = run.pushLogin();
        ASSERT_TRUE(run.run([&] { return login->isLoadingFinished(); })) << c.cache;
        EXPECT_EQ(actionsOf(run.server.served(), from),
                  concat({{"verify.getRequestUrl", "verify"},
                          c.fetched ? kTableActions : Actions{},
                          {"daily.verify"}}))
            << c.cache;
        // The loop covers the treasure box table as well, which must read as not fetched in all
        // four cases, even when the other tables were.
        for (int i = 0; i < ZyLoginScene::kTableCount; ++i)
            EXPECT_EQ(login->isTableFetched(i), c.fetched && i != ZyLoginScene::kTableTreasureBox)
                << c.cache << " table " << i;
        // In memory: the handbook, monster and experience caches load as they are saved; when
        // current, these and the evolution and reinforcement caches load at start.
        EXPECT_NE(ZyPetHandBookHelper::sharedInstance()->getPetHandBook(157), nullptr) << c.cache;
        EXPECT_NE(ZyMonsterConfHelper::sharedInstance()->getMonsterConf(158), nullptr) << c.cache;
        EXPECT_EQ(ZyPetExpHelper::sharedInstance()->getPetLevelMaxExp(1, 1), 10) << c.cache;
        // The expectation is the reverse of `fetched`: with kEqual the entry for 157 must be
        // found, while with kOlder the fresh table was saved but is not in memory, so the lookup
        // gives null. The reinforcement check below works the same way.
        EXPECT_EQ(ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo(157) != nullptr,
                  !c.fetched)
            << c.cache;
        EXPECT_EQ(ZyReinforceMaterialsHelper::sharedInstance()->isReinforceIndex(158), !c.fetched)
            << c.cache;
    }
}

namespace {
// Counts over the whole life of this run's server, not from a mark, so a refused request and its
// repeat add up to 2.
size_t servedCount(LoginRun& run, const std::string& action) {
    const std::vector<std::string> seen = run.server.actionsSeen();
    return static_cast<size_t>(std::count(seen.begin(), seen.end(), action));
}

// Counts lines that hold the text, not occurrences: a line with the text twice counts once.
size_t logCount(LoginRun& run, const std::string& text) {
    const std::vector<std::string> lines = run.rig.logLines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}
}  // namespace

// Refuses one step at a time: the first two requests, the last table and the closing daily.verify.
// The loader must stand still behind its alert, then repeat the refused step and carry on from
// there, without starting over.
TEST(ZyLoginScene, ARefusedStepRunsAgainOnlyWhenItsAlertIsPressed) {
    for (const char* action : {"verify.getRequestUrl", "verify", "pet.getPetExp", "daily.verify"}) {
        LoginRun run;
        // Set before the login screen is pushed, because the loader's first request is among the
        // refused ones.
        run.server.setFault(action, devserver::Fault::kRefuse);
        ZyLoginScene* login = run.pushLogin();
        ASSERT_TRUE(run.run([&] { return dialogsOn(login).size() == 1; })) << action;
        // Taken once the alert is up. Three seconds later both the request count and the loader's
        // step must be unchanged, which shows that no timer repeats the step.
        const size_t served = run.server.served().size();
        const int step = login->getLoaderStep();
        run.rig.advance(3);
        EXPECT_EQ(run.server.served().size(), served) << action;
        EXPECT_EQ(login->getLoaderStep(), step) << action;
        EXPECT_EQ(servedCount(run, action), 1u) << action;

        // Lifted before the press; otherwise the repeated request would be refused as well and
        // loading would not finish.
        run.server.setFault(action, devserver::Fault::kNone);
        press(run, dialogsOn(login)[0], 0);
        ASSERT_TRUE(run.run([&] { return login->isLoadingFinished(); })) << action;
        EXPECT_EQ(servedCount(run, action), 2u) << action;
        // The closing step runs once when an earlier step was refused. When daily.verify is itself
        // the refused one it is served twice, the refusal and the repeat.
        EXPECT_EQ(servedCount(run, "daily.verify"), std::string(action) == "daily.verify" ? 2u : 1u)
            << action;
    }
}

// A broken body takes another path than a refusal: it raises the network error dialog with two
// buttons. Either button must send the failed table again, giving 2 requests, and then move on to
// the next table, giving 1. Cancel therefore does not skip the table or stop the loader.
TEST(ZyLoginScene, AnUnreadableAnswerOpensTheErrorDialogWhoseRetryAndCancelBothGoOn) {
    for (size_t button : {0u, 1u}) {  // retry, cancel
        LoginRun run;
        run.server.setFault("pet.getMonsterConf", devserver::Fault::kBrokenBody);
        ZyLoginScene* login = run.pushLogin();
        ASSERT_TRUE(run.run([&] { return run.data()->isNetWorkErrorDialogShown(); })) << button;
        ASSERT_EQ(dialogsOn(login).size(), 1u) << button;
        run.server.setFault("pet.getMonsterConf", devserver::Fault::kNone);
        press(run, dialogsOn(login)[0], button);
        ASSERT_TRUE(run.run([&] { return login->isLoadingFinished(); })) << button;
        EXPECT_EQ(servedCount(run, "pet.getMonsterConf"), 2u) << button;
        EXPECT_EQ(servedCount(run, "pet.getDungeonMonster"), 1u) << button;
    }
}

// Both faults strike after loading has finished, once a token has been handed in. Pressing the
// alert does not resend the refused request; it goes back to the channel for a new token, which
// the test then supplies by hand.
TEST(ZyLoginScene, ARefusedChannelLoginOrPlayerAsksTheChannelAgainOnItsAlert) {
    for (const char* action : {"user.qihuLogin", "user.getPlayer"}) {
        LoginRun run;
        run.server.setFault(action, devserver::Fault::kRefuse);
        ZyLoginScene* login = run.pushLogin();
        ASSERT_TRUE(run.run([&] { return login->isLoadingFinished(); })) << action;
        // Without a Java side, asking the channel leaves one such log line, so the number of lines
        // stands for the number of times it was asked: 1 after loading, still 1 while the alert
        // waits, and 2 after the press.
        const size_t asked = logCount(run, "jni:login_360SDK function not exist");
        EXPECT_EQ(asked, 1u) << action;
        run.data()->thirdPartyQiHuLogin("desktop-starter");
        ASSERT_TRUE(run.run([&] { return dialogsOn(login).size() == 1; })) << action;
        run.rig.advance(2);
        EXPECT_EQ(logCount(run, "jni:login_360SDK function not exist"), asked) << action;
        run.server.setFault(action, devserver::Fault::kNone);
        press(run, dialogsOn(login)[0], 0);
        EXPECT_EQ(logCount(run, "jni:login_360SDK function not exist"), asked + 1) << action;
        run.data()->thirdPartyQiHuLogin("desktop-starter");
        EXPECT_TRUE(run.run([&] { return dynamic_cast<ZyHomeMap*>(run.root()) != nullptr; }))
            << action;
    }
}

TEST(ZyLoginScene, AServerAddressThatIsNoHostAndPortKeepsTheOldOne) {
    LoginRun run;
    // The text ends in a colon and a number, but a path stands before them, so it does not pass as
    // host:port. Loading must still finish at the address in use, which the served daily.verify
    // confirms.
    run.server.setSetting("request_url", "evil.example/../x:80");
    ZyLoginScene* login = run.pushLogin();
    ASSERT_TRUE(run.run([&] { return login->isLoadingFinished(); }));
    EXPECT_EQ(run.data()->getServerIP(), run.address());
    EXPECT_TRUE(run.rig.logContains("is no host:port"));
    EXPECT_EQ(servedCount(run, "daily.verify"), 1u);
}

namespace {

// A callback target that counts its calls and ignores the argument, so a test can wait for an
// answer to an event without a screen to receive it.
class Waiter : public engine::Object {
public:
    void onAnswer(engine::Object*) { ++answers; }
    int answers = 0;
};

// What an earlier session left on disk: nothing, a battle that can be resumed, or one whose basic
// record has been spoiled. The numeric values 0 to 2 appear in the failure messages.
enum class Resume { kNone, kOk, kNotRebuildable };

// The account's battle, interrupted as a killed process leaves it: logged in without the
// screen, a dungeon made in this server run and recorded as the battle screen records it,
// then a new launch on the same files. A battle that cannot be rebuilt has a basic record that
// reads as no snapshot.
void interruptBattle(LoginRun& run, const std::string& code, Resume resume) {
    // Returns before any login, so the run keeps its fresh state and the route is tested with no
    // earlier session at all.
    if (resume == Resume::kNone) return;
    ZyDataManager* data = run.data();
    data->requestGameInitInfo();
    // The steps wait for one another: the login token before the channel login, and the player's
    // data before the dungeon request. A timeout leaves this function alone, which is why the
    // caller checks for a fatal failure.
    ASSERT_TRUE(run.run([&] { return !data->getLoginToken().empty(); }));
    data->thirdPartyQiHuLogin(code);
    ASSERT_TRUE(run.run([&] { return data->getPlayerData() != nullptr; }));
    engine::RefPtr<Waiter> waiter = new Waiter();
    // The RefPtr holds its own reference, so this gives up the one from `new` and the waiter is
    // freed when the function ends.
    waiter->release();
    // Registered before the request goes out, so the answer cannot arrive unheard.
    data->setHttpRequetEventCallBack(waiter,
                                     engine::selector<engine::ObjectSelector>(&Waiter::onAnswer),
                                     ZyDataManager::kEventDungeon);
    data->requestDungeonData(1, 1, "");
    ASSERT_TRUE(run.run([&] { return waiter->answers > 0; }));
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    snapshot->setInBattle(true);
    // The objects made here and in the next two lines are not kept; they are made for the records
    // they leave on disk.
    ZyStoneBoardModel::create(data->getDungeonData())->initBoard();
    ZyAttackForceModel::create()->initWithData(data->getChosenHelper());
    ZyDungeonModel::create(data->getDungeonData());
    if (resume == Resume::kNotRebuildable) {
        // Comes after the models, whose records it must overwrite, and before the relaunch. The
        // temporary stream empties the file on opening and closes it at the end of the statement,
        // so the next launch reads exactly "[]".
        std::ofstream(snapshot->recordFileName(ZyDungeonFullDataHelper::kRecordBasicData)) << "[]";
    }
    // Drops the registration while the waiter is still alive; the data manager must not be left
    // with a target that is about to be freed.
    data->forgetTarget(waiter);
    run.rig.relaunch();
    run.boot();
}

}  // namespace

// Runs nine accounts with three kinds of leftover battle, 27 launches in all. The steps sit on
// both sides of the edges: 99 and 100, 899 and 900. Step 2 appears twice, since a player who
// already has a name goes on to the guide dungeon instead of the naming layer.
TEST(ZyLoginScene, ThePlayerIsRoutedByTutorialStepAndResumesOnlyFromTheRouteThatMay) {
    enum Route { kCartoon, kRoleName, kGuideDungeon, kResumeOrHome };
    struct Row {
        const char* code;
        int step;
        Route route;
    };
    const Row rows[] = {
        {"code-step-1", 1, kCartoon},
        {"code-step-2", 2, kRoleName},
        {"code-step-2-named", 2, kGuideDungeon},
        {"code-step-3", 3, kResumeOrHome},
        {"code-step-99", 99, kResumeOrHome},
        {"code-step-100", 100, kGuideDungeon},
        {"code-step-899", 899, kGuideDungeon},
        {"code-step-900", 900, kResumeOrHome},
        {"desktop-starter", 9999, kResumeOrHome},
    };
    for (const Row& row : rows) {
        for (Resume resume : {Resume::kNone, Resume::kOk, Resume::kNotRebuildable}) {
            const std::string what =
                std::string(row.code) + " resume " + std::to_string(static_cast<int>(resume));
            LoginRun run;
            interruptBattle(run, row.code, resume);
            // Ends the whole test if the setup failed, as the routes would otherwise be judged on
            // a battle that was never recorded.
            if (::testing::Test::HasFatalFailure()) return;
            // Leaves the requests of the interrupted session out of the checks below, which
            // concern this launch alone.
            const size_t from = run.server.served().size();
            ZyLoginScene* login = run.pushLogin();
            ASSERT_TRUE(run.loginWith(login, row.code)) << what;
            // Both conditions are needed. At step 100 a resumable battle is passed over for the
            // guide dungeon, and at step 900 a spoiled record leads to the home screen.
            const bool resumes = row.route == kResumeOrHome && resume == Resume::kOk;
            // The cartoon and the naming layer open on top of the login screen, so they are sought
            // among its children; the other routes replace the root. `login` is read only on the
            // two routes that keep it.
            auto routed = [&] {
                switch (row.route) {
                case kCartoon:
                    for (engine::Object* o : *login->getChildren())
                        if (dynamic_cast<ZyCartoonScene*>(o)) return true;
                    return false;
                case kRoleName:
                    return dynamic_cast<ZyRoleNameInputLayer*>(
                               login->getChildByTag(ZyLoginScene::kRoleNameTag)) != nullptr;
                case kGuideDungeon: return dynamic_cast<ZyBattleScene*>(run.root()) != nullptr;
                case kResumeOrHome:
                    return resumes ? dynamic_cast<ZyBattleScene*>(run.root()) != nullptr
                                   : dynamic_cast<ZyHomeMap*>(run.root()) != nullptr;
                }
                return false;
            };
            ASSERT_TRUE(run.run(routed)) << what;
            EXPECT_EQ(run.data()->isResuming(), resumes) << what;
            // Nothing else follows; a battle goes on with its own tutorial.
            run.rig.advance(1);
            EXPECT_TRUE(row.route == kGuideDungeon || resumes || routed()) << what;
            // The guide dungeon sets the step to 100 wherever the player stood: both 2 and 899
            // become 100. The other routes leave the step as the account had it.
            const int stepAfter = row.route == kGuideDungeon ? 100 : row.step;
            EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), stepAfter) << what;
            const Actions sent = actionsOf(run.server.served(), from);
            // The routing writes the step without reporting it.
            EXPECT_EQ(std::count(sent.begin(), sent.end(), "user.reportTutorialStep"), 0) << what;
            EXPECT_EQ(std::count(sent.begin(), sent.end(), "dungeon.createDungeonReward"),
                      resumes ? 1 : 0)
                << what;
            const std::vector<devserver::ServedRequest> all = run.server.served();
            // servedOf() returns the first match, so it is given this launch's requests alone; a
            // request of the same action from the interrupted session would otherwise be found
            // first. `reward` points into this copy.
            const std::vector<devserver::ServedRequest> late(all.begin() + from, all.end());
            const devserver::ServedRequest* reward = servedOf(late, "dungeon.createDungeonReward");
            // Without a resume this holds by itself and `reward` may be null. With one, the
            // request must exist and carry a true `resume` field, and the null check comes before
            // the field is read.
            EXPECT_TRUE(!resumes || (reward && reward->request["resume"].asBool())) << what;
        }
    }
}
