// The home screen: its set-up, entry and exit, buttons, badges, sign-in and stamina feast.
#include "Entry/ZyHomeMap.h"

#include <vector>

#include "Activity/ZyActivity.h"
#include "Activity/ZyActivitySignIn.h"
#include "Activity/ZyActivitySignInData.h"
#include "Activity/ZyActivitySpecial.h"
#include "Entry/ZyGameHelp.h"
#include "Entry/ZyLunchInfoBoard.h"
#include "Entry/ZyUserSetting.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Pets/ZyEvolvePet.h"
#include "Pets/ZyPetHandBook.h"
#include "Pets/ZyReinforcePet.h"
#include "Pets/ZySellPets.h"
#include "PvE/ZyFirstLevelList.h"
#include "Store/ZyMStoneStore.h"
#include "Store/ZyMaterialStore.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace {
const char* const kMusic = "normal.mp3";
const char* const kSignInSheet = "ZyActivitySignIn.plist";
const char* const kSignInTexture = "ZyActivitySignIn.png";
const float kAlertFontSize = 30;
const float kFeastFontSize = 32;
const int kLeftAligned = 0;
const int kLightFrames = 3;
const float kLightFrameSeconds = 0.1f;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

engine::ObjectSelector objectSelector(void (ZyHomeMap::*f)(engine::Object*)) {
    return engine::selector<engine::ObjectSelector>(f);
}

ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }

// Without player data the level counts as 0, so callers need no null check of their own.
int roleLevel() {
    ZyPlayerData* p = player();
    return p ? p->getRoleLevel() : 0;
}

// The limit itself is high enough: with a limit of 10, level 9 is below it and level 10 is not.
bool belowActivityLevel() {
    return roleLevel() < ZyDataManager::sharedInstance()->getActivityMapLimitLevel();
}

ZyLayer* runningScreen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }

// Each request of this screen ends with showWait, and the callback that takes its answer begins
// with hideWait. A new request has to keep that pair, or the wait display stays up.
void showWait() {
    if (ZyLayer* screen = runningScreen()) screen->showNetWorkLoading();
}

void hideWait() {
    if (ZyLayer* screen = runningScreen()) screen->hideNetWorkLoading();
}

void alert(const std::string& text) { ZyBattleMenuLayer::showAlert(text, kAlertFontSize); }

// A sword of the fight or activity group.
ZySprite* addSword(engine::Node* parent, float x, float rotation, int tag) {
    ZySprite* sword = ZySprite::create("fight_sword.png");
    if (!sword) return nullptr;
    // The sword turns about a point 30 percent up its height, not its middle, and its position is
    // that of this point.
    sword->setAnchorPoint(engine::Point(0.5f, 0.3f));
    sword->setPosition(engine::Point(x, 350));
    sword->setRotation(rotation);
    // The tag is the only handle kept on the sword: restartSword and removeTag find it again by
    // it.
    parent->addChild(sword, 1, tag);
    return sword;
}

ZySprite* addLight(engine::Node* parent, float x, int tag) {
    ZySprite* light = ZySprite::create("fight_light01.png");
    if (!light) return nullptr;
    light->setPosition(engine::Point(x, 410));
    // At z-order 2 the light is drawn above the swords and the button, which are added at 1.
    parent->addChild(light, 2, tag);
    return light;
}

// Swing A turns the left sword out and back; swing B is its mirror.
engine::Action* swordSwing(float sign) {
    using engine::MoveBy;
    using engine::RotateBy;
    // One round takes 0.08 + 0.3 + 0.3 = 0.68 seconds, as each parallel part lasts as long as its
    // longer action. The turns of 75 degrees and the moves of 15 points cancel out, so the sword
    // does not drift however long it repeats. With sign 1 a sword at -30 degrees swings to 45 and
    // back; with -1 one at 30 swings to -45.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::Parallel::create({RotateBy::create(0.04f, 75 * sign),
                                   MoveBy::create(0.08f, engine::Point(15 * sign, 0))}),
         engine::Delay::create(0.3f),
         engine::Parallel::create({RotateBy::create(0.15f, -75 * sign),
                                   MoveBy::create(0.3f, engine::Point(-15 * sign, 0))})}));
}

// The light's flash: shown, its three frames as whole images, hidden, a wait.
engine::Action* lightFlash() {
    // The first 0.08 seconds cover the sword's move out, so the light appears as the swing ends.
    // With three frames a round lasts 0.08 + 3 * 0.1 + 0.3 = 0.68 seconds, the same as swordSwing;
    // a change to one timing needs the same change in the other or the two run apart. Show is
    // needed in each round because the round before ended with Hide.
    std::vector<engine::IntervalAction*> steps = {engine::Delay::create(0.08f),
                                                  engine::Show::create()};
    engine::Animation* frames = engine::Animation::create();
    for (int i = 1; i <= kLightFrames; ++i)
        frames->addSpriteFrameWithFileName(ZySafeFormat("fight_light%02d.png", i));
    frames->setDelayPerUnit(kLightFrameSeconds);
    // If the animation cannot be made the other steps still form a valid sequence, only without
    // the pictures.
    if (engine::Animate* animate = engine::Animate::create(frames, false)) steps.push_back(animate);
    steps.push_back(engine::Hide::create());
    steps.push_back(engine::Delay::create(0.3f));
    return engine::RepeatForever::create(engine::Sequence::create(steps));
}

void restartSword(engine::Node* parent, int tag, float x, float rotation, float sign) {
    engine::Node* sword = parent->getChildByTag(tag);
    // The activity swords do not exist while the player is below the activity level, so a missing
    // tag is a normal case.
    if (!sword) return;
    // The swing is made of relative turns and moves. Stopped halfway it leaves the sword off its
    // place, so angle and x are set anew before the next swing; otherwise the error would grow
    // with each entry.
    sword->stopAllActions();
    sword->setRotation(rotation);
    // The x is cut to a whole point, 120.5 becoming 120, while the y stays as addSword set it.
    sword->setPosition(
        engine::Point(static_cast<float>(static_cast<int>(x)), sword->getPosition().y));
    sword->runAction(swordSwing(sign));
}

void restartLight(engine::Node* parent, int tag) {
    engine::Node* light = parent->getChildByTag(tag);
    if (!light) return;
    light->stopAllActions();
    light->runAction(lightFlash());
}

void removeTag(engine::Node* parent, int tag) {
    if (parent->getChildByTag(tag)) parent->removeChildByTag(tag, true);
}

// One row of the button table in init. The picture is the frame name without its "_normal.png" or
// "_selected.png" ending and also the key for getFeatureButton. The member is the field that
// receives the button, or null when no field keeps it.
struct FeatureButton {
    const char* picture;
    float x;
    float fromTop;  // the y below the window's top, or 0 for a y from the bottom
    float y;
    int tag;
    void (ZyHomeMap::*action)(engine::Object*);
    ZyButton* ZyHomeMap::*member;
};
}  // namespace

// There is one home map at a time: the layer registered under the main page key is handed out
// again, with its state, and init does not run a second time. A new one is registered only after
// its init succeeded, so a failed map is never found here later.
ZyHomeMap* ZyHomeMap::create() {
    SceneManager* scenes = SceneManager::sharedInstance();
    if (auto* home = dynamic_cast<ZyHomeMap*>(scenes->layerForKey(kZyMainPageSceneKey)))
        return home;
    auto* home = new ZyHomeMap();
    home = engine::finishCreate(home, home->init());
    if (home) scenes->setLayer(home, kZyMainPageSceneKey);
    return home;
}

// onExit leaves the background music playing; it stops here, when the home map itself goes.
ZyHomeMap::~ZyHomeMap() {
    if (ZySoundManager* sound = engine::Singleton<ZySoundManager>::peek())
        sound->stopBackgroundMusic();
}

// Compares the selector with the three pet handlers of the tutorial and refuses any other, so a
// further tutorial button on this screen has to be added here to be allowed.
bool ZyHomeMap::isTutorialClickAllowed(engine::ObjectSelector selector) const {
    return selector == objectSelector(&ZyHomeMap::selectTutorialPet) ||
           selector == objectSelector(&ZyHomeMap::confirmTutorialPet) ||
           selector == objectSelector(&ZyHomeMap::cancelTutorialPet);
}

void ZyHomeMap::setGameMenu(ZyGameMenu* menu) {
    // The old menu is taken off first, so two never lie on top of each other. Passing null just
    // removes it.
    if (m_gameMenu) removeChild(m_gameMenu, true);
    m_gameMenu = menu;
    if (menu) addChild(menu, kGameMenuZOrder);
}

ZyButton* ZyHomeMap::addFeatureButton(const char* picture, float x, float y, int tag,
                                      engine::ObjectSelector action) {
    const std::string name(picture);
    ZyButton* button =
        ZyButton::create(ZySprite::createWithSpriteFrameName(name + "_normal.png"),
                         ZySprite::createWithSpriteFrameName(name + "_selected.png"), this, action);
    button->setAnchorPoint(engine::Point(0.5f, 0));
    button->setPosition(engine::Point(x, y), kZyAlignmentBottomLeft);
    addChild(button, 1, tag);
    // Keyed by the plain picture name: a second button with the same picture would replace the
    // first in the map, though both would stay on the screen.
    m_featureButtons[name] = button;
    return button;
}

bool ZyHomeMap::init() {
    if (!ZyLayer::init()) return false;
    const engine::Size win = winSize();
    const float h = win.height;
    // Sprites made by frame name need their sheets in the frame cache, so the loading stands
    // before the menu and the buttons are made.
    ResourceManager::sharedInstance()->loadGloableResource();
    ResourceManager::sharedInstance()->loadPvEWorldMapSceneResource();
    ZySoundManager::sharedInstance()->preloadBackgroundMusic(kMusic);

    m_background = ZySprite::create("home_worldmap.png");
    if (m_background) {
        m_background->setAnchorPoint(engine::Point(0, 0.5f));
        // Anchored at its left edge and middle height, the map sits 40 points below the centre: on
        // a window 960 high its middle is at y 440.
        m_background->setPosition(engine::Point(0, h / 2 - 40));
        addChild(m_background, -1);
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSignInSheet);
    setGameMenu(ZyGameMenu::create());

    // The upper rows are measured from the window's top and the lower row from its bottom, so they
    // move apart on a taller window. At height 960 the sign-in button is at 960 - 280 = 680 and
    // the feast button at 560, while the lower row stays at 195 or 200. Tag -1 marks buttons that
    // are not looked up by tag.
    const FeatureButton buttons[] = {
        {"qiandao_button", 54, 280, 0, kSignInButtonTag, &ZyHomeMap::callbackSigninRequest,
         &ZyHomeMap::m_signInButton},
        {"pay_button", 160, 280, 0, -1, &ZyHomeMap::paycallback, &ZyHomeMap::m_payButton},
        {"mmstore_button", 266, 280, 0, -1, &ZyHomeMap::mmstorecallback, nullptr},
        {"gift_button", 372, 280, 0, -1, &ZyHomeMap::giftcallback, &ZyHomeMap::m_giftButton},
        {"gonglue_button", 478, 280, 0, -1, &ZyHomeMap::gongluecallback, &ZyHomeMap::m_helpButton},
        {"setting_button", 584, 280, 0, -1, &ZyHomeMap::settingcallback,
         &ZyHomeMap::m_settingButton},
        {"jiuchi_button", 54, 400, 0, kFeastButtonTag, &ZyHomeMap::getDailyRevertPowerRequest,
         &ZyHomeMap::m_feastButton},
        {"qianghua_button", 80, 0, 200, -1, &ZyHomeMap::qianghuacallback,
         &ZyHomeMap::m_reinforceButton},
        {"jinhua_button", 200, 0, 200, -1, &ZyHomeMap::jinhuacallback, &ZyHomeMap::m_evolveButton},
        {"chushou_button", 320, 0, 195, -1, &ZyHomeMap::chushoucallback, &ZyHomeMap::m_sellButton},
        {"gonggao_button", 440, 0, 200, -1, &ZyHomeMap::gonggaocallback,
         &ZyHomeMap::m_noticeButton},
        {"tujian_button", 560, 0, 200, -1, &ZyHomeMap::tujiancallback,
         &ZyHomeMap::m_handbookButton},
    };
    for (const FeatureButton& b : buttons) {
        ZyButton* button = addFeatureButton(b.picture, b.x, b.fromTop > 0 ? h - b.fromTop : b.y,
                                            b.tag, objectSelector(b.action));
        // Writes through the pointer to member, so the table alone decides which field gets which
        // button; the store button has none and is reachable by name.
        if (b.member) this->*b.member = button;
    }

    initOnlineRewards();
    initfightbutton();
    // Z-order 0 puts this picture above the background at -1 and under the swords and buttons at
    // 1.
    if (engine::Sprite* effect = ZySprite::createWithSpriteFrameName("battle_effect_bg.png")) {
        effect->setAnchorPoint(engine::Point());
        effect->setPosition(engine::Point(0, 200));
        addChild(effect, 0);
    }
    SceneManager::sharedInstance()->setALLIsCurrentLayerWorldMap(true);
    return true;
}

// A name that was never added gives null, so the caller has to check the result.
ZyButton* ZyHomeMap::getFeatureButton(const std::string& picture) const {
    auto it = m_featureButtons.find(picture);
    return it == m_featureButtons.end() ? nullptr : it->second;
}

void ZyHomeMap::initfightbutton() {
    // On a window 640 wide x0 is 120: the swords stand at 120 and 220, with the light and the
    // button between them at 170. createfightAni works out the same x0 to put the swords back, so
    // both places must change together.
    const float x0 = winSize().width / 2 - 200;
    addSword(this, x0, -30, kFightSwordLeftTag);
    addSword(this, x0 + 100, 30, kFightSwordRightTag);
    addLight(this, x0 + 50, kFightLightTag);
    m_fightButton = ZyButton::create(ZySprite::create("battle_button.png"), nullptr, this,
                                     objectSelector(&ZyHomeMap::enterBattleWorldMap));
    m_fightButton->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_fightButton->setPosition(engine::Point(x0 + 50, 350));
    addChild(m_fightButton, 1);
}

// Runs at each entry. It builds the activity group if onExit has removed it, then restarts the
// swords and lights of both groups in one pass, which keeps their rounds of equal length in step.
void ZyHomeMap::createfightAni() {
    const float x0 = winSize().width / 2 - 200;
    const float x1 = winSize().width / 2 + 80;
    if (!m_activityButton) {
        ZySprite* picture = nullptr;
        engine::Point at(x1 + 50, 350);
        // The level is judged when the group is built, and the group is rebuilt at each entry, so
        // a player who has reached the limit sees the full button on the next return. Below the
        // limit there is only the grey picture, 20 points higher and without swords or light.
        if (belowActivityLevel()) {
            picture = ZySprite::create("activityMap_btnhui.png");
            at = engine::Point(x1 + 50, 370);
        } else {
            addSword(this, x1, -30, kActivitySwordLeftTag);
            addSword(this, x1 + 100, 30, kActivitySwordRightTag);
            addLight(this, x1 + 50, kActivityLightTag);
            picture = ZySprite::create("activityMap_btn.png");
            if (picture) {
                picture->setScaleY(0.98f);
                picture->setPositionY(picture->getPosition().y + 10);
            }
        }
        m_activityButton =
            ZyButton::create(picture, nullptr, this, objectSelector(&ZyHomeMap::enterActivityMap));
        m_activityButton->setAnchorPoint(engine::Point(0.5f, 0.5f));
        m_activityButton->setPosition(at);
        addChild(m_activityButton, 1);
    }
    restartSword(this, kFightSwordLeftTag, x0, -30, 1);
    restartSword(this, kActivitySwordLeftTag, x1, -30, 1);
    restartSword(this, kFightSwordRightTag, x0 + 100, 30, -1);
    restartSword(this, kActivitySwordRightTag, x1 + 100, 30, -1);
    restartLight(this, kFightLightTag);
    restartLight(this, kActivityLightTag);
}

void ZyHomeMap::removeActivityGroup() {
    removeTag(this, kActivitySwordLeftTag);
    removeTag(this, kActivitySwordRightTag);
    removeTag(this, kActivityLightTag);
    if (m_activityButton) removeChild(m_activityButton, true);
    // The null pointer is what makes createfightAni build the group again; left set, it would
    // point to a removed button.
    m_activityButton = nullptr;
}

void ZyHomeMap::onEnter() {
    ZyLayer::onEnter();
    createfightAni();
    startCountdowns();
    // init sets this too, but the map is kept between visits and init runs only once, so each
    // entry has to set it again.
    SceneManager::sharedInstance()->setALLIsCurrentLayerWorldMap(true);
    ZySoundManager::sharedInstance()->playBackgroundMusic(kMusic, true);
    // onExit drops these frames, so what init loaded is gone on every later entry and is loaded
    // again here.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSignInSheet);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // While the tutorial runs the board is held back and its flag stays false, so the board comes
    // up on the first entry after the tutorial. After that it does not open by itself again for
    // this map.
    if (!m_noticeBoardShown && !tutorial->isTutorialRunning()) showNoticeBoard();
    if (tutorial->isTutorialRunning()) {
        if (ZyLayer* screen = runningScreen()) removeTag(screen, kTutorialOverlayTag);
        // The notification brings the later tutorial steps; the action below shows the current
        // one, for which no notification may come.
        engine::NotificationCenter::getInstance()->addObserver(
            this, engine::selector<engine::NotificationSelector>(&ZyHomeMap::updateTutorialShow),
            kTutorialNextStepNotification);
        runAction(engine::CallFunction::create(this, objectSelector(&ZyHomeMap::updateTutorialShow),
                                               nullptr));
    }
    // The player's counts can have changed on another screen, so the badges are worked out again
    // at each entry.
    updateNotification();
    ZyDataManager::sharedInstance()->setClientNoticeData(disStr(800));
}

void ZyHomeMap::onExit() {
    stopCountdowns();
    removeTag(this, kLastMapGuideTag);
    // Done whether or not a tutorial is running now, since it may have ended after onEnter
    // registered. A registration left behind would call a map that is off the screen and be
    // doubled by the next entry.
    engine::NotificationCenter::getInstance()->removeObserver(this, kTutorialNextStepNotification);
    // The frames go together with their texture, which frees the picture's memory while other
    // screens are open.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSignInSheet);
    engine::TextureCache::getInstance()->removeTextureForKey(kSignInTexture);
    removeActivityGroup();
    ZyLayer::onExit();
    if (auto* board = dynamic_cast<ZyActivitySignIn*>(getChildByTag(kSignInBoardTag)))
        board->removeZyActivitySignIn(nullptr);
}

void ZyHomeMap::showNoticeBoard() {
    // Set before the board is made, so a board that fails to build is not tried again at the next
    // entry.
    m_noticeBoardShown = true;
    ZyLunchInfoBoard* board = ZyLunchInfoBoard::create();
    if (!board) return;
    board->setCloseCallback(this, objectSelector(&ZyHomeMap::lunchInfoDisappear));
    addChild(board, kLaunchBoardZOrder);
}

void ZyHomeMap::lunchInfoDisappear(engine::Object* /*sender*/) {}

// Badges.

void ZyHomeMap::updateBadge(ZyButton* button, bool shown) {
    // Shows or hides the dot on one button. Hiding removes the node; showing reuses a fitting dot
    // and otherwise builds a new one, so calling it repeatedly leaves at most one.
    if (!button) return;
    engine::Node* badge = button->getChildByTag(kBadgeTag);
    if (!shown) {
        if (badge) button->removeChildByTag(kBadgeTag, true);
        return;
    }
    // The badge is a blank dot: its text is one space, never the number.
    const std::string text(" ");
    // The badge node and the label inside it carry the same tag, each under its own parent: the
    // first lookup is on the button, this one on the badge.
    auto* label = badge ? dynamic_cast<ZyLabel*>(badge->getChildByTag(kBadgeTag)) : nullptr;
    if (label && label->getString().size() == text.size()) {
        label->setString(text);
        // A reused dot gets its fading started again on both the label and the node around it.
        createRepeatFadeAction(label);
        createRepeatFadeAction(badge);
        return;
    }
    if (badge) button->removeChildByTag(kBadgeTag, true);
    engine::Node* fresh = createNotification(text.c_str(), kBadgeTag, true);
    if (!fresh) return;
    fresh->setAnchorPoint(engine::Point(1, 0.5f));
    fresh->setScale(0.37f);
    // The place depends on the size of the normal picture: for one of 80 by 80 the dot is at (55,
    // 65), right of and above its middle. Without a picture the size is zero and the dot lands at
    // (15, 25).
    const engine::Size picture =
        button->getNormalImage() ? button->getNormalImage()->getContentSize() : engine::Size();
    fresh->setPosition(engine::Point(picture.width / 2 + 15, picture.height / 2 + 25));
    button->addChild(fresh, 10, kBadgeTag);
}

void ZyHomeMap::updateNotification() {
    ZyPlayerData* p = player();
    // Before the player data exists the badges stay as they are.
    if (!p) return;
    const int taken = p->getActivity_HelpPoint() + p->getActivity_Mstone() + p->getActivity_Equip();
    // The gift dot shows while the three counts add up to less than 3: 1 + 0 + 1 leaves 1 and
    // shows it, 1 + 1 + 1 leaves 0 and removes it.
    updateBadge(m_giftButton, 3 - taken > 0);
    // Always made afresh.
    updateBadge(m_signInButton, false);
    updateBadge(m_signInButton, !p->getActivity_SignIn());
}

// The buttons that open screens.

void ZyHomeMap::openInNavigation(ZyLayer* screen) {
    // Null is accepted, so the callbacks can pass the result of create straight on, and a screen
    // that could not be built leaves the home map in place.
    if (screen)
        SceneManager::sharedInstance()->addNavigationLayer(screen, true, kZyAnimationVertical);
}

void ZyHomeMap::enterBattleWorldMap(engine::Object* /*sender*/) {
    openInNavigation(ZyFirstLevelList::create());
}

void ZyHomeMap::enterActivityMap(engine::Object* /*sender*/) {
    // The grey button has this same handler, so the level is checked at the touch as well; below
    // the limit the player is told the level needed.
    if (belowActivityLevel()) {
        alert(ZyFormatDisStr(607, ZyDataManager::sharedInstance()->getActivityMapLimitLevel()));
        return;
    }
    openInNavigation(ZyActivity::create());
}

void ZyHomeMap::paycallback(engine::Object* /*sender*/) {
    ZyMStoneStore* store = ZyMStoneStore::create();
    // Set before the store is handed over, so it already knows how it was opened when it enters.
    if (store) store->setInNavigation(true);
    openInNavigation(store);
}

void ZyHomeMap::mmstorecallback(engine::Object* /*sender*/) {
    openInNavigation(ZyMaterialStore::create());
}

void ZyHomeMap::giftcallback(engine::Object* /*sender*/) {
    openInNavigation(ZyActivitySpecial::create());
}

void ZyHomeMap::gongluecallback(engine::Object* /*sender*/) {
    openInNavigation(ZyGameHelp::create());
}

void ZyHomeMap::settingcallback(engine::Object* /*sender*/) {
    openInNavigation(ZyUserSetting::create());
}

void ZyHomeMap::qianghuacallback(engine::Object* /*sender*/) {
    openInNavigation(ZyReinforcePet::create());
}

void ZyHomeMap::jinhuacallback(engine::Object* /*sender*/) {
    openInNavigation(ZyEvolvePet::create());
}

void ZyHomeMap::chushoucallback(engine::Object* /*sender*/) {
    ZySellPets* sale = ZySellPets::create();
    if (sale) sale->setOpenedFromHome(true);
    openInNavigation(sale);
}

void ZyHomeMap::tujiancallback(engine::Object* /*sender*/) {
    openInNavigation(ZyPetHandBook::create());
}

void ZyHomeMap::gonggaocallback(engine::Object* /*sender*/) {
    // Opened by the player's touch, so it neither looks at nor sets m_noticeBoardShown, and it may
    // be opened any number of times.
    if (ZyLunchInfoBoard* board = ZyLunchInfoBoard::create()) addChild(board, kLaunchBoardZOrder);
}

// The monthly sign-in.

void ZyHomeMap::callbackSigninRequest(engine::Object* /*sender*/) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The callback is registered before the request goes out, so that an answer cannot arrive with
    // no one to take it. The board itself is built in callbackCreateSignin.
    data->setHttpRequetEventCallBack(this, objectSelector(&ZyHomeMap::callbackCreateSignin),
                                     ZyDataManager::kEventSignInData);
    data->requsetSignInData();
    showWait();
}

void ZyHomeMap::callbackCreateSignin(engine::Object* object) {
    // Comes before the checks, so the wait ends even when the answer holds no calendar.
    hideWait();
    auto* calendar = dynamic_cast<ZyActivitySignInDataList*>(object);
    if (!calendar) return;
    ZyActivitySignIn* board = ZyActivitySignIn::create(calendar);
    if (!board) return;
    // The old board goes only once the new one exists. Two quick touches bring two answers but
    // still leave a single board, and a failed one leaves the old board standing.
    removeTag(this, kSignInBoardTag);
    const engine::Size win = winSize();
    board->setPosition(engine::Point(win.width / 2, win.height / 2));
    addChild(board, kSignInBoardZOrder, kSignInBoardTag);
}

// The daily stamina feast.

void ZyHomeMap::getDailyRevertPowerRequest(engine::Object* /*sender*/) {
    // First of two requests: this one fetches the feast's times and amount, the text is then shown
    // for confirmation, and callbackConfirmButton sends the second, which claims the stamina.
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(this,
                                     objectSelector(&ZyHomeMap::callbackGetDailyRevertPowerRequest),
                                     ZyDataManager::kEventDailyPowerData);
    data->requestDailyPowerRecoveryData();
    showWait();
}

void ZyHomeMap::callbackGetDailyRevertPowerRequest(engine::Object* /*answer*/) {
    hideWait();
    // The answer object is not needed: feastText reads the times and the amount from the data
    // manager.
    activityWineAndMeatLayer();
}

std::string ZyHomeMap::feastText() const {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // Texts without a number go through the checked formatter as well: a "%" in one is shown as
    // it stands.
    std::string text = ZyFormatDisStr(540) + "\n";
    const std::vector<std::vector<int>> windows = data->getTimeBucket();
    for (const std::vector<int>& w : windows) {
        // Start and end are hour, minute and second each; the seconds are not shown.
        auto at = [&w](size_t i) { return i < w.size() ? w[i] : 0; };
        text += ZySafeFormat("  %02d:%02d-%02d:%02d\n", at(0), at(1), at(3), at(4));
    }
    text += ZyFormatDisStr(543) + "\n";
    text += ZyFormatDisStr(544, data->getDailyPowerRecovery()) + "\n";
    text += ZyFormatDisStr(545) + "\n";
    // The number of windows is passed as int, because a size_t would not match an int in the
    // format.
    text += ZyFormatDisStr(546, static_cast<int>(windows.size())) + "\n";
    text += ZyFormatDisStr(547) + "\n";
    text += ZyFormatDisStr(548) + "\n";
    return text;
}

void ZyHomeMap::activityWineAndMeatLayer() {
    // Only the confirm side has a handler; the arguments for the other choice are null, so
    // declining sends nothing.
    ZyBattleMenuLayer::showConfirm(feastText(), kFeastFontSize, this,
                                   objectSelector(&ZyHomeMap::callbackConfirmButton), nullptr,
                                   nullptr, nullptr, nullptr, true, 0, kLeftAligned);
}

void ZyHomeMap::callbackConfirmButton(engine::Object* /*sender*/) {
    ZyPlayerData* p = player();
    // A player whose stamina is at or above the maximum gets a message and no request goes out: 50
    // of 50 is refused, 49 of 50 goes on. Without player data the request is sent.
    if (p && p->getRolePower() >= p->getRolePowerMax()) {
        alert(disStr(274));
        return;
    }
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(this,
                                     objectSelector(&ZyHomeMap::callbackDailyRevertPowerRequest),
                                     ZyDataManager::kEventDailyPower);
    data->requestDailyRevertPower();
    showWait();
}

void ZyHomeMap::callbackDailyRevertPowerRequest(engine::Object* /*answer*/) {
    // The wait is taken off before the message appears, so the message is not left under it.
    hideWait();
    alert(disStr(276));
}
