// The login screen: package and texts, the cover and title, the loader's steps and answers, the
// update notice, the channel login and the routing after it.
#include "Entry/ZyLoginScene.h"

#include <sstream>

#include "Entry/ZyCartoonScene.h"
#include "Entry/ZyRandNameHelper.h"
#include "Entry/ZyRoleNameInputLayer.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyShake.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/SafeFormat.h"
#include "Network/ZyHttpDownloadLayer.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyMonsterConfHelper.h"
#include "Pets/ZyPetExpHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Platform/PackageFileSystem.h"
#include "Platform/RuneDashActivity.h"
#include "PvE/ZyMapInfoHelper.h"
#include "Story/ZyStoryManager.h"
#include "Team/ZyTeamLayer.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace {
const char* const kFont = "JLinXin.ttf";
const char* const kMusic = "login.mp3";
const char* const kBackground = "gamestart_bg.png";
const char* const kTitle = "gamestart_edp.png";
const char* const kLogo = "orvik_logo.png";
const char* const kSwitchUserTexture = "switch_user.png";
const char* const kSwitchUserSheet = "switch_user.plist";
const engine::Color3 kLabelColour(255, 214, 135);
// The title sits this far above the window's centre, both while it shrinks and at rest.
const float kTitleRise = 350;
// Starting scale of the title; startInit1 shrinks it from here to 1.
const float kTitleScale = 2.5f;
const float kShakeSeconds = 0.2f;
const int kShakeRange = 10;
// Seconds of the short move that puts the title back in place after its shake.
const float kTitleMove = 0.03f;

// One table of steps 5 to 15: its member of "verify"."version", its request, its answer, the
// version of its cache and the read that loads the cache when it is current (none for the
// tables read later, where they are used).
struct TableStep {
    // Null marks a table the game-init answer can't ask for, so its step makes no request.
    const char* version;
    void (ZyDataManager::*request)();
    int caller;
    // Called only for a row that has a version name, so it may be null when version is null.
    int (*cached)();
    // Runs only when the cache is current. With null here, the step just waits its short delay and
    // goes on.
    void (*readCurrent)();
};

// The row index is the step minus kFirstTableStep, so the rows must keep the order of LoaderTable.
// Step 9 gives index 4, the treasure boxes, and step 15 gives index 10, the last row.
const TableStep kTables[ZyLoginScene::kTableCount] = {
    {"map_list", &ZyDataManager::getMapInfoRequest, ZyDataManager::kEventMapList,
     [] { return ZyMapInfoHelper::sharedInstance()->getMapInfoVersion(); }, nullptr},
    {"map_conf", &ZyDataManager::getMapConfRequest, ZyDataManager::kEventMapConf,
     [] { return ZyMapInfoHelper::sharedInstance()->getMapConfVersion(); }, nullptr},
    {"skill_conf", &ZyDataManager::requestPetSkillConfData, ZyDataManager::kEventSkillConf,
     [] { return ZyPetHandBookHelper::sharedInstance()->getSkillConfInfoVersion(); }, nullptr},
    {"pet_image", &ZyDataManager::requestPetHandBookData, ZyDataManager::kEventPetHandBook,
     [] { return ZyPetHandBookHelper::sharedInstance()->getHandBookInfoVersion(); },
     [] { ZyPetHandBookHelper::sharedInstance()->readPetHandBook(); }},
    // The map treasure boxes are never fetched at start.
    {nullptr, &ZyDataManager::getTreasureBoxInfoRequest, ZyDataManager::kEventTreasureBoxList,
     nullptr, nullptr},
    {"pet_evolve", &ZyDataManager::getPetEvolveMaterialsInfoRequest,
     ZyDataManager::kEventPetEvolveConf,
     [] { return ZyEvolveMaterialsInfoHelper::sharedInstance()->getPetEvolveInfoVersion(); },
     [] { ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo(); }},
    {"pet_reinforce", &ZyDataManager::getPetReinforceMaterialsInfoRequest,
     ZyDataManager::kEventPetReinforceConf,
     [] { return ZyReinforceMaterialsHelper::sharedInstance()->getPetReinforceVersion(); },
     [] { ZyReinforceMaterialsHelper::sharedInstance()->readPetReinforceInfo(); }},
    {"pet_extra_evolve", &ZyDataManager::getPetExtraEvolveInfoRequest,
     ZyDataManager::kEventPetExtraEvolveConf,
     [] { return ZyPetExtraEvolveInfoHelper::sharedInstance()->getPetExtraEvolveInfoVersion(); },
     nullptr},
    {"monster_conf", &ZyDataManager::getMonsterConfInfoRequest, ZyDataManager::kEventMonsterConf,
     [] { return ZyMonsterConfHelper::sharedInstance()->getMonsterConfVersion(); },
     [] { ZyMonsterConfHelper::sharedInstance()->readMonsterConf(); }},
    {"dungeon_monster", &ZyDataManager::getDungeonMonsterInfoRequest,
     ZyDataManager::kEventDungeonMonster,
     [] { return ZyMonsterConfHelper::sharedInstance()->getDungeonMonsterVersion(); }, nullptr},
    {"pet_exp", &ZyDataManager::getPetExpRequest, ZyDataManager::kEventPetExp,
     [] { return ZyPetExpHelper::sharedInstance()->getPetExpFileVersion(); },
     [] { ZyPetExpHelper::sharedInstance()->readPetExp(); }},
};

// Gives usable texts only once init has parsed the display strings, so nothing may ask for one
// earlier.
const char* text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

engine::Point windowCentre() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Point(win.width / 2, win.height / 2);
}

ZyLayer* runningScreen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }

// The wait display belongs to whichever screen is running, which need not be this one. With no
// running screen there is nothing to hide.
void hideRunningWait() {
    if (ZyLayer* screen = runningScreen()) screen->hideNetWorkLoading();
}

// The parameter type also picks the overload: createRole and requestGuideDungeon each have a form
// without an argument, chosen here for call-function actions, and one taking an object, chosen by
// objectForm for notifications.
engine::VoidSelector voidForm(void (ZyLoginScene::*member)()) {
    return engine::selector<engine::VoidSelector>(member);
}

engine::ObjectSelector objectForm(void (ZyLoginScene::*member)(engine::Object*)) {
    return engine::selector<engine::ObjectSelector>(member);
}
}  // namespace

ZyLoginScene* ZyLoginScene::create() {
    auto* layer = new ZyLoginScene();
    return engine::finishCreate(layer, layer->init());
}

// The title's texture is not among those dropped here; the launch notice board draws the same
// image.
ZyLoginScene::~ZyLoginScene() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const char* name : {kBackground, kLogo, kSwitchUserTexture})
        textures->removeTextureForKey(name);
}

bool ZyLoginScene::init() {
    // The package first, so every later read can come from it; a missing one is no failure.
    PackageFileSystem::sharedFileSystem()->AddPackage(
        engine::FileUtils::getInstance()->fullPathForFilename(kPackageFile));
    if (!ZyLayer::init()) return false;
    // Swallowing from the start rather than from the title's end: the stack of swallowing
    // screens must hold it for all of its time on screen.
    setSwallowEvent(true);
    // Has to come before anything built from text() or ZyFormatDisStr, such as the progress label
    // and the update notice.
    CGameData::sharedInstance()->ParseDisStrFile();
    ZyRandNameHelper::sharedInstance()->ParseDisStrFile();

    engine::TextureCache::getInstance()->addImage(kBackground);
    ResourceManager::sharedInstance()->loadGloableResource();
    engine::TextureCache::getInstance()->addImage(kSwitchUserTexture);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSwitchUserSheet);

    // The opaque white cover hides the screen until the game-init answer arrives. The logo goes
    // one z-order above it, and both are tagged so that gameInitInfoCallback can find and fade
    // them.
    addChild(engine::ColorLayer::create(engine::Color4(255, 255, 255, 255)), kCoverZOrder,
             kCoverTag);
    if (ZySprite* logo = ZySprite::create(kLogo)) {
        logo->setPosition(windowCentre());
        addChild(logo, kLogoZOrder, kLogoTag);
    }
    // Queued as an action instead of called, so init returns before step 0 runs.
    runAction(engine::CallFunction::create(this, voidForm(&ZyLoginScene::loadingResources)));
    return true;
}

// Can run more than once in the scene's life, so it restores what a return to the screen needs
// from the current state.
void ZyLoginScene::onEnter() {
    ZyLayer::onEnter();
    if (m_updateRequired) popUpdateGame();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->clearRepeatActionAndSchedule();
    // The cancel of the network-error dialog is taken while the loader still runs or the player's
    // data is still awaited. After a successful login neither holds, and the dialog is left to
    // others.
    if (!m_loadingFinished || data->hasCallback(ZyDataManager::kEventPlayerData))
        data->netErrorCancelAction =
            ZyDataManager::TargetAction{this, objectForm(&ZyLoginScene::networkErrorCancelled)};
}

void ZyLoginScene::onExit() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kTutorialNextStepNotification);
    // Uses peek and checks for null, so leaving the screen doesn't depend on a data manager being
    // there. The cancel action is cleared only if it still points at this scene, because another
    // screen may have set its own by then.
    if (ZyDataManager* data = engine::Singleton<ZyDataManager>::peek())
        if (data->netErrorCancelAction.target == this)
            data->netErrorCancelAction = ZyDataManager::TargetAction();
    ZyLayer::onExit();
}

// Deliberately empty: a touch on the screen itself does nothing, and the children handle their
// own.
void ZyLoginScene::touchEnded(engine::Touch*) {}

// An index outside the table range answers false instead of reading past the array.
bool ZyLoginScene::isTableFetched(int table) const {
    return table >= 0 && table < kTableCount && m_tableFetched[table];
}

// The loader.

void ZyLoginScene::loadingResources() {
    if (m_loadingFinished) return;
    const int step = m_step;
    runStep(step);
    if (step != kLoginStep) showProgress(step);
    // Moved on only after runStep, because waitFor notes m_step as the step to repeat on failure.
    // Incrementing first would make a retry skip the failed step.
    ++m_step;
}

void ZyLoginScene::showProgress(int step) {
    if (!m_progressLabel) return;
    // Step 5 shows 2 / 15, cut to 13 percent, and step 18 shows 15 / 15, which is 100. Earlier
    // steps normally have no label yet, as startInit2 makes it after step 4.
    const int percent = static_cast<int>(static_cast<float>(step - 3) / 15.0f * 100.0f);
    m_progressLabel->setString(ZyFormatDisStr(404, percent));
}

// The action defers the call until loadingResources has incremented m_step. A direct call from
// runStep would find the old number and run the same step again without end.
void ZyLoginScene::nextStep() {
    runAction(engine::CallFunction::create(this, voidForm(&ZyLoginScene::loadingResources)));
}

// Like nextStep, but the pause leaves time to draw the new percentage between two steps.
void ZyLoginScene::nextStepAfterDelay() {
    runAction(engine::Sequence::create(
        {engine::Delay::create(kStepDelay),
         engine::CallFunction::create(this, voidForm(&ZyLoginScene::loadingResources))}));
}

// Must be called from within the step's own run, while m_step still names it. An answer goes to
// the callback; a refusal leads to runFailedStepAgain when the player presses the alert's button.
void ZyLoginScene::waitFor(int caller, engine::ObjectSelector callback) {
    m_waitingStep = m_step;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(this, callback, caller);
    data->setRefusalCallBack(this, objectForm(&ZyLoginScene::runFailedStepAgain), caller,
                             ZyDataManager::kRefusalOnAlertButton);
}

// Each branch but the last must either queue the next step or register for an answer that does so;
// a branch that did neither would leave the loader standing still.
void ZyLoginScene::runStep(int step) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    if (step == 0) {
        ZySoundManager::sharedInstance()->playBackgroundMusic(kMusic, true);
        nextStep();
    } else if (step == 1 || step == 2) {
        nextStep();
    } else if (step == 3) {
        data->requestServerIP();
        waitFor(ZyDataManager::kEventServerAddress, objectForm(&ZyLoginScene::getServerIPCallback));
    } else if (step == 4) {
        // The next step waits for the resource update as well.
        data->requestGameInitInfo();
        waitFor(ZyDataManager::kEventGameInit, objectForm(&ZyLoginScene::gameInitInfoCallback));
    } else if (step >= kFirstTableStep && step < kFirstTableStep + kTableCount) {
        // Shown at the first table step. showProgress replaces its starting text in the same call,
        // so the label first appears with a percentage.
        if (step == kFirstTableStep && m_progressLabel) m_progressLabel->setVisible(true);
        runTableStep(step - kFirstTableStep);
    } else if (step == 16) {
        data->requestDailyActInfo();
        waitFor(ZyDataManager::kEventDailyConf, objectForm(&ZyLoginScene::loadingResourceCallback));
    } else if (step == 17) {
        ResourceManager::sharedInstance()->loadTeamCCBI();
        nextStepAfterDelay();
    } else if (step == 18) {
        nextStepAfterDelay();
    } else if (step == kLoginStep) {
        // Set before the login starts, so that any late call of loadingResources returns at once.
        // From here a retry goes straight to startChannelLogin.
        m_loadingFinished = true;
        if (m_progressLabel) m_progressLabel->removeFromParent(true);
        // Cleared with the removal, because the label may be gone after it and showProgress and
        // getProgressLabel rely on null for that.
        m_progressLabel = nullptr;
        startChannelLogin();
    }
}

// A table marked by gameInitInfoCallback is requested, and the loader waits for the answer. One
// not marked is read from its cache if its row has a reader, and the loader goes on by itself.
void ZyLoginScene::runTableStep(int table) {
    const TableStep& t = kTables[table];
    if (m_tableFetched[table]) {
        (ZyDataManager::sharedInstance()->*t.request)();
        waitFor(t.caller, objectForm(&ZyLoginScene::loadingResourceCallback));
        return;
    }
    if (t.readCurrent) t.readCurrent();
    nextStepAfterDelay();
}

void ZyLoginScene::getServerIPCallback(engine::Object*) { nextStep(); }

void ZyLoginScene::loadingResourceCallback(engine::Object*) { nextStepAfterDelay(); }

// Decides which tables to fetch and then starts the opening animation. An answer that is no
// ZyJsonResponse marks no table, so the loader goes on with the caches alone.
void ZyLoginScene::gameInitInfoCallback(engine::Object* answer) {
    if (auto* response = dynamic_cast<ZyJsonResponse*>(answer)) {
        const Json::Value& versions = jsonMember(response->getValue(), "version");
        const Json::Value& client = jsonMember(versions, "client");
        if (client.isString()) {
            m_serverClientVersion = client.asString();
            // Checked before any table is compared, since a client that must be updated goes no
            // further.
            if (checkVersionUpdate(getVersion().c_str(), m_serverClientVersion.c_str())) {
                m_updateRequired = true;
                popUpdateGame();
                // Returning here skips the fade and startInit1, so nothing calls loadingResources
                // for step 5. The loader stays there under the cover, with the notice above it.
                return;
            }
        }
        std::stringstream ss;
        for (int i = 0; i < kTableCount; ++i) {
            // A cache at version 3 is fetched when the answer says 4 and kept when it says 3. A
            // table missing from both sides compares -1 with 0 and is fetched too. The test of
            // t.version comes first because the treasure box row has no cached function to call.
            const TableStep& t = kTables[i];
            // A version the answer leaves out reads as 0; a cache without its file is at -1.
            m_tableFetched[i] =
                t.version && t.cached() < convertValueToInt(ss, jsonMember(versions, t.version));
        }
    }
    // The animation waits for the cover to fade. Without a cover it starts directly, as the loader
    // would otherwise never reach step 5.
    if (engine::Node* cover = getChildByTag(kCoverTag))
        cover->runAction(engine::Sequence::create(
            {engine::FadeOut::create(kFadeSeconds),
             engine::CallFunction::create(this, voidForm(&ZyLoginScene::startInit1))}));
    else
        startInit1();
    // Fades alongside the cover; nothing waits for it.
    if (engine::Node* logo = getChildByTag(kLogoTag))
        logo->runAction(engine::FadeOut::create(kFadeSeconds));
}

// The title animation and the resource update.

void ZyLoginScene::startInit1() {
    const engine::Point centre = windowCentre();
    if (ZySprite* background = ZySprite::create(kBackground)) {
        background->setPosition(centre);
        addChild(background);
        // The final Place puts the background back at the exact centre, whatever offset the shake
        // ended on.
        background->runAction(engine::Sequence::create({engine::Delay::create(kFadeSeconds),
                                                        ZyShake::create(kShakeSeconds, kShakeRange),
                                                        engine::Place::create(centre)}));
    }
    ZySprite* title = ZySprite::create(kTitle);
    if (!title) {
        // The title's sequence is what leads to startInit2, so without a title it must be called
        // here to keep the loader going.
        startInit2();
        return;
    }
    const engine::Point at(centre.x, centre.y + kTitleRise);
    title->setPosition(at);
    // Hidden until the sequence's Show runs, so the large title doesn't appear before its
    // animation starts.
    title->setVisible(false);
    title->setScale(kTitleScale);
    addChild(title);
    title->runAction(engine::Sequence::create(
        {engine::Show::create(),
         engine::Ease::create(engine::EaseKind::SineIn, engine::ScaleTo::create(kFadeSeconds, 1)),
         ZyShake::create(kShakeSeconds, kShakeRange), engine::MoveTo::create(kTitleMove, at),
         engine::CallFunction::create(this, voidForm(&ZyLoginScene::startInit2))}));
}

void ZyLoginScene::startInit2() {
    ZyStoryManager::sharedInstance()->init();
    m_progressLabel = ZyLabel::create(text(402), kFont, 32);
    if (m_progressLabel) {
        m_progressLabel->setColor(kLabelColour);
        m_progressLabel->setAnchorPoint(engine::Point(0.5f, 0.5f));
        m_progressLabel->setPosition(engine::Point(320, 100));
        // Stays hidden through the resource update; step 5 shows it.
        m_progressLabel->setVisible(false);
        addChild(m_progressLabel);
    }
    m_versionLabel =
        ZyLabel::create(ZySafeFormat("V%s", getVersion()), kFont, 32, engine::Size(),
                        engine::TextAlignment::Left, engine::VerticalTextAlignment::Center);
    if (m_versionLabel) {
        m_versionLabel->setAnchorPoint(engine::Point(0, 0.5f));
        m_versionLabel->setPosition(engine::Point(12, 26));
        addChild(m_versionLabel);
    }
    runAction(engine::Sequence::create(
        {engine::Delay::create(kStepDelay),
         engine::CallFunction::create(this, voidForm(&ZyLoginScene::checkUpdate))}));
}

// Last link between step 4 and step 5. The update layer reports its end through the callback; if
// the layer can't be made, the update counts as finished and loading goes on.
void ZyLoginScene::checkUpdate() {
    ZyHttpDownloadLayer* update = ZyHttpDownloadLayer::create();
    if (!update) {
        finishUpdateAndContinueLoadingResources(nullptr);
        return;
    }
    addChild(update, 0, kUpdateLayerTag);
    update->setUpdateFinishedCallback(
        this, objectForm(&ZyLoginScene::finishUpdateAndContinueLoadingResources));
}

// Also called without an update layer, in which case there is none to remove.
void ZyLoginScene::finishUpdateAndContinueLoadingResources(engine::Object*) {
    removeChildByTag(kUpdateLayerTag, true);
    loadingResources();
}

// Shows one notice at a time: an earlier one is removed first, since both the game-init answer and
// each later onEnter can call this.
void ZyLoginScene::popUpdateGame() {
    if (m_updateNotice) m_updateNotice->removeFromParent(true);
    m_updateNotice = ZyBattleMenuLayer::create(true, 0, true, true);
    if (!m_updateNotice) return;
    m_updateNotice->addChild(ZyLabel::create(text(405), kFont, 30));
    m_updateNotice->addChild(ZyLabel::create(ZyFormatDisStr(406, getVersion()), kFont, 30));
    m_updateNotice->addChild(
        ZyLabel::create(ZyFormatDisStr(407, m_serverClientVersion), kFont, 30));
    // Above the cover and the logo, which have not faded when an update is required.
    addChild(m_updateNotice, kUpdateNoticeZOrder);
}

// Refusals and network errors: the failed step runs again, once the player asks.

void ZyLoginScene::runFailedStepAgain(engine::Object*) {
    // Nothing has been waited for yet, or the login has already succeeded, so there is no step to
    // repeat.
    if (m_waitingStep < 0) return;
    // The login can't be repeated through loadingResources, which returns at once when the loader
    // has finished.
    if (m_waitingStep == kLoginStep) {
        startChannelLogin();
        return;
    }
    // m_step has already moved past the failed step. If step 7 fails, m_step is 8; it goes back to
    // 7, the request is sent again, and the increment brings it to 8 once more.
    m_step = m_waitingStep;
    loadingResources();
}

// Closes the dialog if the sender is a node, then repeats the step exactly as a refusal does.
void ZyLoginScene::networkErrorCancelled(engine::Object* dialog) {
    if (auto* node = dynamic_cast<engine::Node*>(dialog)) node->removeFromParent(true);
    runFailedStepAgain(nullptr);
}

// The channel login and the routing.

void ZyLoginScene::startChannelLogin() {
    // Set directly instead of through waitFor, because m_step is 19 on the first login but 20 on a
    // retry. Recording 20 would send the next retry into the finished loader, where nothing
    // happens.
    m_waitingStep = kLoginStep;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(this, objectForm(&ZyLoginScene::loginSuccessCallback),
                                     ZyDataManager::kEventPlayerData);
    // The channel's login and the player's data can each be refused. Either refusal starts again
    // from the channel login, and the handlers are in place before that login is asked for.
    for (int caller : {ZyDataManager::kEventQiHuLogin, ZyDataManager::kEventPlayerData})
        data->setRefusalCallBack(this, objectForm(&ZyLoginScene::runFailedStepAgain), caller,
                                 ZyDataManager::kRefusalOnAlertButton);
    thirdParty_360_Login();
}

void ZyLoginScene::thirdParty_360_Login() { SDK_LOGIN_360(); }

// A value of 0, or an answer that is no Integer, is ignored. The handlers and m_waitingStep then
// stay as they are, so a refusal can still offer the retry.
void ZyLoginScene::loginSuccessCallback(engine::Object* answer) {
    auto* value = dynamic_cast<engine::Integer*>(answer);
    if (!value || value->getValue() == 0) return;
    // The loader is over: what fails from here has handlers of its own.
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->forgetTarget(this);
    // With no waiting step, a cancel that still arrives closes its dialog and repeats nothing.
    m_waitingStep = -1;
    finishDataInit(nullptr);
}

// The old observer is removed first, so one notification reaches just the latest of createRole and
// requestGuideDungeon, not both.
void ZyLoginScene::observeSteps(engine::ObjectSelector observer) {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->removeObserver(this, kTutorialNextStepNotification);
    centre->addObserver(this, observer, kTutorialNextStepNotification);
}

// Step 1 plays the cartoon; step 2 without a nickname asks for one; step 2 with a nickname, and
// steps 100 to 899, start the guide dungeon. Any other step resumes an interrupted battle if it
// can and otherwise goes to the home map.
void ZyLoginScene::finishDataInit(engine::Object*) {
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    const ZyTutorialStep step = tutorial->getCurrentStep();
    if (step == 1) {
        // Observed before the cartoon is added, so its step notification can't be missed.
        observeSteps(objectForm(&ZyLoginScene::createRole));
        hideRunningWait();
        if (ZyCartoonScene* cartoon = ZyCartoonScene::create())
            SceneManager::sharedInstance()->addSubLayer(cartoon, 0, -1);
        return;
    }
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    engine::String* nickname = player ? player->getNickName() : nullptr;
    // Missing player data counts as a missing nickname.
    if (step == 2 && (!nickname || nickname->getString().empty())) {
        runAction(engine::CallFunction::create(this, voidForm(&ZyLoginScene::createRole)));
        return;
    }
    // A player who left at step 350, say, is put back to 100 and starts the guide dungeon over,
    // because requestGuideDungeon goes on at exactly 100. Step 900 falls through to the normal
    // start.
    if (step == 2 || (step >= 100 && step <= 899)) {
        // Written directly: no report, no notification.
        tutorial->setCurrentStep(100);
        runAction(engine::CallFunction::create(this, voidForm(&ZyLoginScene::requestGuideDungeon)));
        return;
    }
    // If resuming fails, the player still goes on to the home map below.
    if (ZyDungeonFullDataHelper::sharedInstance()->wasInBattle() &&
        ZyDataManager::sharedInstance()->resumeBattle())
        return;
    hideRunningWait();
    // Built once and dropped: the team panels it takes are read before any team screen shows.
    ZyTeamLayer::create();
    SceneManager::sharedInstance()->goHomeMap(nullptr);
    SceneManager::sharedInstance()->updateAllHeadInfo();
}

void ZyLoginScene::createRole(engine::Object*) { createRole(); }

// Reached from the cartoon's notification or directly from finishDataInit. The next notification
// is handed to requestGuideDungeon before the step is checked, so that hand-over happens even when
// no name is asked for.
void ZyLoginScene::createRole() {
    observeSteps(objectForm(&ZyLoginScene::requestGuideDungeon));
    hideRunningWait();
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->getCurrentStep() != 2) return;
    ZyTutorialGuide::sharedInstance()->removeTouchLayer();
    // A repeated call keeps the name input already on screen instead of stacking a second one.
    if (getChildByTag(kRoleNameTag)) return;
    if (ZyRoleNameInputLayer* name = ZyRoleNameInputLayer::create())
        addChild(name, kRoleNameZOrder, kRoleNameTag);
}

void ZyLoginScene::requestGuideDungeon(engine::Object*) { requestGuideDungeon(); }

// Since other steps return here, the observer may stay registered until onExit without starting
// the dungeon at a wrong moment.
void ZyLoginScene::requestGuideDungeon() {
    // Only the step the role name leads to starts the guide dungeon.
    if (ZyTutorialManager::sharedInstance()->getCurrentStep() != 100) return;
    // Does nothing when the player came straight from finishDataInit and no name input was opened.
    removeChildByTag(kRoleNameTag, true);
    ZyTutorialManager::sharedInstance()->loadTutorialDungeon();
}
