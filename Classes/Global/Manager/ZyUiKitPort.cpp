// The UI kit's side of the UI port.
#include "Global/Manager/ZyUiKitPort.h"

#include <algorithm>

#include "Battle/Skill/ZySkillEffect.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyScreenFactory.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZySprite.h"
#include "engine/base/NotificationCenter.h"

// Answers the game's UI requests by building dialogs, overlays and effects and hanging them on the
// running screen. Calls that add something there look the screen up through runningScreen() at
// that moment, and without one they show nothing. Going to another screen, the notice strip and
// the head information are passed to the scene manager. Feature screens and pop-ups come from the
// current screen factory, which may make nothing.
const char* const kZySkillEffectTimeNotification = "ZySkillEffectTimeNotification";

namespace {
// A higher z lies on top: the summon effect at 100 covers a card detail at 99, and both cover a
// message at 20.
const int kCardDetailZOrder = 99;
const int kSummonEffectZOrder = 100;
const int kMessageZOrder = 20;

// The go-to operation a dialog's button runs; none for nowhere.
engine::ObjectSelector goToSelector(ZyUiGoTo then) {
    switch (then) {
    case kZyGoHomeMap: return engine::selector<engine::ObjectSelector>(&SceneManager::goHomeMap);
    case kZyGoWorldMap: return engine::selector<engine::ObjectSelector>(&SceneManager::goWorldMap);
    case kZyGoStore: return engine::selector<engine::ObjectSelector>(&SceneManager::goStoreScene);
    // Null tells both goToTarget and goTo that there is nothing to run.
    default: return nullptr;
    }
}

// Null exactly when the selector is null, so a dialog gets either a full target and operation or
// neither.
engine::Object* goToTarget(ZyUiGoTo then) {
    return goToSelector(then) ? SceneManager::sharedInstance() : nullptr;
}
}  // namespace

ZyLayer* ZyUiKitPort::runningScreen() {
    // Uses peek and accepts null, so a question asked while there is no scene manager simply
    // counts as no running screen.
    SceneManager* scenes = engine::Singleton<SceneManager>::peek();
    return scenes ? scenes->getCurrentRunningLayer() : nullptr;
}

void ZyUiKitPort::showAlert(const std::string& text, float fontSize, bool wrap, ZyUiGoTo then,
                            int offsetY) {
    ZyBattleMenuLayer::showAlert(text, fontSize, goToTarget(then), goToSelector(then), nullptr,
                                 wrap, offsetY, 1, true);
}

void ZyUiKitPort::showConfirm(const std::string& text, float fontSize, ZyUiGoTo then) {
    ZyBattleMenuLayer::showConfirm(text, fontSize, goToTarget(then), goToSelector(then), nullptr,
                                   nullptr, nullptr, nullptr, false, 0, 1);
}

engine::Object* ZyUiKitPort::showMessage(const std::string& text, const std::string& caption,
                                         engine::Object* target, engine::ObjectSelector selector) {
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, false);
    if (!dialog) return nullptr;
    dialog->addChild(ZyLabel::create(text, "JLinXin.ttf", 32, engine::Size(520, 120),
                                     engine::TextAlignment::Center));
    ZyButton* button = ZyButton::create(
        ZySprite::createWithSpriteFrameName("zysortbutton_normal-179x46.png"),
        ZySprite::createWithSpriteFrameName("zysortbutton_selected-179x46.png"), target, selector);
    // If the button cannot be made, the dialog is still shown with its text alone.
    if (button) {
        button->setButtonBMLabelString(caption, engine::Point());
        // Gives the callback the dialog its button belongs to, so the target need not look it up.
        button->setCallbackParamater(dialog);
        dialog->addChild(button);
    }
    dialog->takeScreenPriority();
    ZyLayer* screen = runningScreen();
    // Without a running screen the finished dialog goes unused and the caller gets null, the same
    // answer as for a failed creation.
    if (!screen) return nullptr;
    screen->addChild(dialog, kMessageZOrder);
    return dialog;
}

engine::Object* ZyUiKitPort::showNetworkErrorDialog(engine::Object* target,
                                                    engine::ObjectSelector retry,
                                                    engine::ObjectSelector cancel) {
    ZyLayer* screen = runningScreen();
    if (!screen) return nullptr;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::createNetWorkErrorMenu();
    if (!dialog) return nullptr;
    dialog->addBMFntConfirmCancelButtons(target, retry, target, cancel, dialog, dialog);
    // Over everything on the screen, whatever its own z.
    int z = ZyBattleMenuLayer::kMinimumZOrder - 1;
    // z starts one below the minimum, so z + 1 is kMinimumZOrder itself when no child reaches
    // that. A highest child of 150, if above the minimum, puts the dialog at 151.
    for (engine::Object* child : *screen->getChildren())
        z = std::max(z, static_cast<engine::Node*>(child)->getZOrder());
    // Modal: a tap behind it must not reach the screen's own buttons, the bottom menu's included.
    dialog->takeScreenPriority();
    screen->addChild(dialog, z + 1);
    return dialog;
}

void ZyUiKitPort::showWaitOverlay() {
    if (ZyLayer* screen = runningScreen()) screen->showNetWorkLoading();
}

void ZyUiKitPort::hideWaitOverlay() {
    // Asks the screen running now, so after a change of screen this does not reach an overlay
    // shown on the former one.
    if (ZyLayer* screen = runningScreen()) screen->hideNetWorkLoading();
}

bool ZyUiKitPort::isWaitOverlayShown() const {
    ZyLayer* screen = runningScreen();
    return screen && screen->haveLoadingLayer();
}

void ZyUiKitPort::showInformationBlock(const std::vector<std::string>& lines) {
    ZyLayer* screen = runningScreen();
    // Nothing is created without a screen, so the one null check below covers both a missing
    // screen and a failed creation.
    ZyBattleMenuLayer* block = screen ? ZyBattleMenuLayer::create(true, 0, true, false) : nullptr;
    if (!block) return;
    for (const std::string& line : lines) block->addChild(ZyLabel::create(line, "JLinXin.ttf", 32));
    // The screen keeps the block; the two methods below ask it and hold no pointer of their own.
    screen->addInformationBlock(block);
}

bool ZyUiKitPort::hasInformationBlock() const {
    ZyLayer* screen = runningScreen();
    return screen && screen->haveInformationBlock();
}

void ZyUiKitPort::removeInformationBlock() {
    if (ZyLayer* screen = runningScreen()) screen->removeInformationBlock();
}

void ZyUiKitPort::showStorePopup(ZyStorePopup popup, ZyTreasureData* bundle,
                                 const std::string& title) {
    ZyScreenFactory::current()->showStorePopup(popup, bundle, title);
}

void ZyUiKitPort::showCardDetail(ZyCardData* card, int stars) {
    ZyLayer* screen = runningScreen();
    if (!card || !screen) return;
    // Null is a normal answer here, since the neutral factory makes no detail.
    if (engine::Node* detail = ZyScreenFactory::current()->createCardDetail(card, stars))
        screen->addChild(detail, kCardDetailZOrder);
}

void ZyUiKitPort::showSummonEffect(int stars, engine::Object* target,
                                   engine::ObjectSelector selector, engine::Object* object) {
    // With no screen, or a factory that makes no effect, this method does not call the selector
    // itself, so a caller cannot count on the callback.
    ZyLayer* screen = runningScreen();
    if (!screen) return;
    if (engine::Node* effect =
            ZyScreenFactory::current()->createSummonEffect(stars, target, selector, object))
        screen->addChild(effect, kSummonEffectZOrder);
}

void ZyUiKitPort::showNoticeStrip() { SceneManager::sharedInstance()->showNoticeStrip(); }

void ZyUiKitPort::removeNoticeStrip() { SceneManager::sharedInstance()->removeNoticeStrip(); }

void ZyUiKitPort::updateAllHeadInfo() { SceneManager::sharedInstance()->updateAllHeadInfo(); }

void ZyUiKitPort::updateNotifications(int type) {
    SceneManager::sharedInstance()->updateNotifications(type);
}

bool ZyUiKitPort::hasRunningScreen() const { return runningScreen() != nullptr; }

ZyBattleRecorder* ZyUiKitPort::runningBattle() const {
    // Null both without a running screen and when that screen is not a battle recorder, so callers
    // need one test for either case.
    return dynamic_cast<ZyBattleRecorder*>(runningScreen());
}

void ZyUiKitPort::goTo(ZyUiGoTo screen) {
    // Calls the same operations the dialog buttons run, but with a null sender, so each of them
    // must accept null.
    if (engine::ObjectSelector go = goToSelector(screen))
        (SceneManager::sharedInstance()->*go)(nullptr);
}

void ZyUiKitPort::startBattle() {
    // The running screen is replaced only once the battle screen exists; if the factory makes
    // none, the present screen stays.
    if (ZyLayer* battle = ZyScreenFactory::current()->createScreen(kZyScreenBattle))
        SceneManager::sharedInstance()->replaceLayer(battle);
}

void ZyUiKitPort::setLabelShadowEnabled(bool on) { ZyLabel::setShadowEnable(on); }

void ZyUiKitPort::skillEffectTimeChanged(ZySkillEffect* effect) {
    // The effect travels as the notification's object, so a listener can tell which one changed.
    engine::NotificationCenter::getInstance()->postNotification(kZySkillEffectTimeNotification,
                                                                effect);
}
