// The screen stack.
#include "Global/Manager/SceneManager.h"

#include <algorithm>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyScreenFactory.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "engine/actions/Animation.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

// Keeps the root screens in m_roots in step with the director's scene stack: a push, replace or
// pop changes both. replaceLayer and addNavigationLayer meet in switchRoot, which carries the
// notice strip over before the old root goes. The badge, head-bar and back-key code starts from
// the last entry of m_roots and reaches the inner screen through its navigation controller. The
// go-to operations first close the dialog that called them, and those that open a screen get it
// from the screen factory.
const char* const kZyMainPageSceneKey = "ZyMainPageScene";

namespace {
engine::Director* director() { return engine::Director::getInstance(); }

void purgeAnimations() { engine::AnimationCache::purge(); }

// The lowest priority in the tree under `node`, the node included.
void lowestPriority(const engine::Node* node, int& lowest) {
    // A node counts under the first type it matches, so a button or edit box is never also read as
    // a plain layer. `lowest` is shared by the whole recursion: starting at 0, a layer at -128 and
    // a button inside it at -130 leave -130.
    if (auto* button = dynamic_cast<const ZyButton*>(node))
        lowest = std::min(lowest, button->getTouchPriority());
    else if (auto* box = dynamic_cast<const engine::EditBox*>(node))
        lowest = std::min(lowest, box->getDefaultTouchPriority());
    else if (auto* layer = dynamic_cast<const engine::Layer*>(node)) {
        if (!dynamic_cast<const ZyTopPriorityExempt*>(node))
            lowest = std::min(lowest, layer->getTouchPriority());
    }
    for (engine::Object* child : *node->getChildren()) {
        // A null entry ends the walk of this node's children, not just that one step.
        if (!child) break;
        lowestPriority(static_cast<const engine::Node*>(child), lowest);
    }
}

// The notice strip sits lower over the battle screen.
bool isBattleScreen(const ZyLayer* screen) {
    // The screen is recognised by its ZyBattleRecorder base. A null screen gives false, since the
    // cast of null is null.
    return dynamic_cast<const ZyBattleRecorder*>(screen) != nullptr;
}
}  // namespace

SceneManager::SceneManager()
    : m_named(engine::Dictionary::create()), m_roots(engine::Array::create()) {
    // Both containers are held by plain pointers, so each needs a retain here and a release in the
    // destructor.
    m_named->retain();
    m_roots->retain();
    std::fill(m_worldMap, m_worldMap + kAllSenceCount, true);
    // Three registrations point at this object from here on: the key dispatcher, the UI port and
    // the player-data observer. The destructor takes them back in reverse order; one left behind
    // would call into a destroyed manager.
    director()->getKeyDispatcher()->addDelegate(this);
    ZyUiPort::install(&m_port);
    engine::NotificationCenter::getInstance()->addObserver(
        this, engine::selector<engine::NotificationSelector>(&SceneManager::playerDataUpdated),
        kPlayerDataUpdateNotification);
}

SceneManager::~SceneManager() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kPlayerDataUpdateNotification);
    ZyUiPort::uninstall(&m_port);
    // The director may already be gone when this singleton dies, hence the tested peekInstance in
    // place of director().
    if (engine::Director* d = engine::Director::peekInstance())
        d->getKeyDispatcher()->removeDelegate(this);
    m_named->release();
    m_roots->release();
}

// Puts the layer in a scene of its own on top of the stack; the former root stays below and
// becomes current again after popLayer.
void SceneManager::pushLayer(ZyLayer* layer) {
    if (!layer) return;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    // Recorded before the director is told, so code that runs during pushScene already gets the
    // new root from getCurrentRunningLayer.
    m_roots->addObject(layer);
    director()->pushScene(scene);
    purgeAnimations();
}

// `root` is what enters the scene, `noticeScreen` the screen that decides the strip's height. They
// differ for a navigation root, where the controller enters but the screen inside it counts.
void SceneManager::switchRoot(ZyLayer* root, ZyLayer* noticeScreen) {
    moveNoticeStrip(root, noticeScreen);
    // With no root there is no scene to replace, so the first one is pushed.
    if (m_roots->count() == 0) {
        pushLayer(root);
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    // One entry out and one in leaves the count as it was, just as replaceScene leaves the depth
    // of the scene stack: two roots stay two.
    m_roots->removeLastObject();
    m_roots->addObject(root);
    director()->replaceScene(scene);
    purgeAnimations();
}

void SceneManager::replaceLayer(ZyLayer* layer) {
    if (!layer) return;
    // The parent may hold the last reference, so the detach below could otherwise destroy the
    // layer before it is added again.
    engine::RefPtr<ZyLayer> keep(layer);
    // The strip leaves first: the cleanup of a screen replaced onto itself would stop its
    // scrolling.
    engine::RefPtr<engine::Layer> strip(m_noticeStrip);
    if (strip) strip->removeFromParent(false);
    // The layer must leave its old parent before switchRoot adds it to a new scene.
    if (layer->getParent()) layer->removeFromParent(true);
    switchRoot(layer, layer);
}

void SceneManager::addNavigationLayer(ZyLayer* layer, bool bottomBar, int animationType) {
    if (!layer) return;
    ZyNavigationController* controller =
        ZyNavigationController::create(bottomBar, animationType != kZyAnimationNone);
    // Without a controller nothing has been touched yet, and the current root stays.
    if (!controller) return;
    controller->setRootLayer(layer, animationType);
    // The link back is set before switchRoot brings the controller on stage, so the screen can
    // reach its controller from then on.
    layer->setNavigationController(controller);
    switchRoot(controller, layer);
}

void SceneManager::moveNoticeStrip(ZyLayer* into, ZyLayer* screen) {
    // A second reference for the time the strip has no parent; it also holds if m_noticeStrip is
    // reset meanwhile.
    engine::RefPtr<engine::Layer> strip(m_noticeStrip);
    if (!strip) return;
    // Detached without cleanup: its scrolling goes on in the new root.
    strip->removeFromParent(false);
    into->addChild(strip, kNoticeStripZOrder);
    const bool battle = isBattleScreen(screen);
    // Only the height depends on the screen; x is carried over. A strip at x 12 lands at (12, -50)
    // over the battle screen and at (12, 0) elsewhere.
    strip->setPosition(engine::Point(strip->getPosition().x, battle ? kNoticeStripBattleY : 0));
}

void SceneManager::removeNoticeStrip() {
    if (m_noticeStrip) m_noticeStrip->removeFromParent();
    m_noticeStrip = nullptr;
}

void SceneManager::showNoticeStrip() {
    // The old strip goes before any check, so it is gone even when there is no root or the factory
    // makes no new one.
    removeNoticeStrip();
    ZyLayer* screen = getCurrentRunningLayer();
    if (!screen) return;
    engine::Layer* strip = ZyScreenFactory::current()->createNoticeStrip();
    if (!strip) return;
    ZyNavigationController* controller = dynamic_cast<ZyNavigationController*>(screen);
    // For a navigation root the height follows its top layer, or the root itself while the
    // controller has none.
    ZyLayer* shown = controller && controller->getTopLayer() ? controller->getTopLayer() : screen;
    // The strip's parent is the navigation root itself, else the controller a plain root belongs
    // to, else that root.
    ZyLayer* holder = controller ? controller : screen->getNavigationController();
    (holder ? holder : screen)->addChild(strip, kNoticeStripZOrder);
    strip->setPositionY(isBattleScreen(shown) ? kNoticeStripBattleY : 0.0f);
    // Stored last, once the strip has a parent, so the member does not name a strip that was never
    // added.
    m_noticeStrip = strip;
}

// Takes the top root off both stacks; with no recorded root the director is left alone.
void SceneManager::popLayer() {
    if (m_roots->count() == 0) return;
    m_roots->removeLastObject();
    director()->popScene();
    purgeAnimations();
}

ZyLayer* SceneManager::getCurrentRunningLayer() const {
    // The cast holds because pushLayer and switchRoot, which fill m_roots, add only ZyLayer
    // objects.
    return static_cast<ZyLayer*>(m_roots->lastObject());
}

unsigned SceneManager::getRootCount() const { return m_roots->count(); }

void SceneManager::addSubLayer(engine::Layer* layer, int zOrder, int tag) {
    ZyLayer* root = getCurrentRunningLayer();
    if (!root || !layer) return;
    // Guards the layer between leaving its old parent and joining the root, when nothing else may
    // hold it.
    engine::RefPtr<engine::Layer> keep(layer);
    if (layer->getParent()) layer->removeFromParent(true);
    root->addChild(layer, zOrder, tag);
    if (!root->isRunning()) layer->onEnter();
}

void SceneManager::setLayer(ZyLayer* layer, const std::string& key) {
    m_named->setObject(layer, key);
}

ZyLayer* SceneManager::layerForKey(const std::string& key) const {
    return m_named->objectForKeyAs<ZyLayer>(key);
}

// Covers both shapes of root: the controller made by addNavigationLayer, and a plain screen that
// knows a controller. The result may be null, so callers test it.
ZyNavigationController* SceneManager::currentNavigationController() const {
    ZyLayer* root = getCurrentRunningLayer();
    if (!root) return nullptr;
    if (auto* controller = dynamic_cast<ZyNavigationController*>(root)) return controller;
    return root->getNavigationController();
}

// The home screen is the one kept under "ZyMainPageScene", running or not.
ZyFanOutScreen* SceneManager::homeScreen() const {
    return dynamic_cast<ZyFanOutScreen*>(layerForKey(kZyMainPageSceneKey));
}

// Reaches two places: the running navigation root, through its menu and its top screen's own
// badges, and the home screen's own menu. The home screen is updated even while another root runs,
// so its badges are right when the player returns.
void SceneManager::updateNotifications(int type) {
    if (type < 0 || type > 4) return;
    if (ZyNavigationController* controller = currentNavigationController()) {
        if (ZyGameMenu* menu = controller->getGameMenu()) menu->updateNotifications(type);
        if (auto* top = dynamic_cast<ZyFanOutScreen*>(controller->getTopLayer()))
            top->fanOutNotification(type);
    }
    if (ZyFanOutScreen* home = homeScreen()) {
        if (ZyGameMenu* menu = home->fanOutGameMenu()) menu->updateNotifications(type);
    }
}

// Walks the same targets as updateNotifications, for the player's figures instead of a badge type.
void SceneManager::updateAllHeadInfo() {
    if (ZyNavigationController* controller = currentNavigationController()) {
        if (auto* top = dynamic_cast<ZyFanOutScreen*>(controller->getTopLayer()))
            top->fanOutHeadInfo();
        if (ZyGameMenu* menu = controller->getGameMenu()) menu->updateHeadInfo();
    }
    if (ZyFanOutScreen* home = homeScreen()) {
        if (ZyGameMenu* menu = home->fanOutGameMenu()) menu->updateHeadInfo();
    }
}

void SceneManager::playerDataUpdated(engine::Object* record) {
    // The null test matters: before the player's data arrives getPlayerData is null too, and a
    // notification without a record would match it.
    if (record && record == ZyGameContext::current()->getPlayerData()) updateAllHeadInfo();
}

int SceneManager::getCurLayerTopPriority() const {
    ZyLayer* root = getCurrentRunningLayer();
    if (!root) return 0;
    // Starting at 0 keeps the result from ever being positive: priorities 5 and -3 give -3, and 5
    // alone gives 0.
    int lowest = 0;
    lowestPriority(root, lowest);
    return lowest;
}

bool SceneManager::isExitDialogShown() const {
    // Shown while it is on a running screen: a dialog gone with its screen no longer counts, so
    // the back key works again after a switch.
    return m_exitDialog && m_exitDialog->isRunning();
}

void SceneManager::keyBackClicked() {
    if (isExitDialogShown()) return;
    // A dialog that is no longer running went away with its screen; its leftover reference is
    // dropped before a new dialog is made.
    m_exitDialog = nullptr;
    ZyLayer* root = getCurrentRunningLayer();
    if (!root) return;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    if (!dialog) return;
    dialog->addChild(
        ZyLabel::create(CGameData::sharedInstance()->GetDisStr(318), "JLinXin.ttf", 32));
    // The dialog is handed over for both buttons because closeDialogSender can only close a sender
    // that is the dialog itself.
    dialog->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&SceneManager::goExitGame), this,
        engine::selector<engine::ObjectSelector>(&SceneManager::cancelExit), dialog, dialog);
    // Modal: a tap behind it must not reach the screen's own buttons, the bottom menu's included.
    dialog->takeScreenPriority();
    root->addChild(dialog, kExitDialogZOrder);
    // Held by a counted reference, so isExitDialogShown can still ask the dialog after its screen
    // has been destroyed.
    m_exitDialog = dialog;
}

// A sender of another type, or null, is left alone, so the go-to operations can be called from
// anywhere, not just from a dialog.
void SceneManager::closeDialogSender(engine::Object* sender) {
    if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(sender)) dialog->removeFromParent(true);
}

void SceneManager::goExitGame(engine::Object* sender) {
    closeDialogSender(sender);
    // Cleared after the close: until here the member keeps the dialog alive while it is being
    // removed.
    m_exitDialog = nullptr;
    director()->end();
}

void SceneManager::cancelExit(engine::Object* sender) {
    closeDialogSender(sender);
    m_exitDialog = nullptr;
}

// When the factory returns no screen, addNavigationLayer does nothing and the current root stays.
void SceneManager::openInNavigation(ZyScreenKind kind, int animationType) {
    addNavigationLayer(ZyScreenFactory::current()->createScreen(kind), true, animationType);
}

void SceneManager::goHomeMap(engine::Object* sender) {
    closeDialogSender(sender);
    // The home map becomes a root without a new navigation controller, unlike the screens opened
    // through openInNavigation.
    replaceLayer(ZyScreenFactory::current()->createScreen(kZyScreenHomeMap));
}

void SceneManager::goWorldMap(engine::Object* sender) {
    closeDialogSender(sender);
    ZyScreenFactory* screens = ZyScreenFactory::current();
    // The factory may have no world map to give; the player then lands on the home map.
    if (ZyLayer* maps = screens->createScreen(kZyScreenWorldMap))
        addNavigationLayer(maps, true, kZyAnimationVertical);
    else
        replaceLayer(screens->createScreen(kZyScreenHomeMap));
}

void SceneManager::goStoreScene(engine::Object* sender) {
    closeDialogSender(sender);
    openInNavigation(kZyScreenMStoneStore, kZyAnimationNone);
}

void SceneManager::goTreasureBox(engine::Object* sender) {
    closeDialogSender(sender);
    openInNavigation(kZyScreenTreasureBox, kZyAnimationVertical);
}

void SceneManager::goPetTeam(engine::Object* sender) {
    closeDialogSender(sender);
    openInNavigation(kZyScreenPetTeam, kZyAnimationVertical);
}

void SceneManager::goActivityScene(engine::Object* sender) {
    closeDialogSender(sender);
    openInNavigation(kZyScreenActivity, kZyAnimationVertical);
}

void SceneManager::goPetReinforceScene(engine::Object* sender) {
    closeDialogSender(sender);
    openInNavigation(kZyScreenPetList, kZyAnimationVertical);
}

void SceneManager::goPetSellScene(engine::Object* sender) {
    closeDialogSender(sender);
    openInNavigation(kZyScreenPetSell, kZyAnimationVertical);
}

// Opens no screen itself. The sender is closed first, so the offer is called with null in place of
// its pop-up.
void SceneManager::goExtendPetBarracks(engine::Object* sender) {
    closeDialogSender(sender);
    // The bag extension offer's own action: too few stones open the lack pop-up and leave it
    // pending, and the bag at its maximum grows no more.
    ZyDataManager::sharedInstance()->goExtendPackageCallback(nullptr);
}

void SceneManager::setIsCurrentLayerWorldMap(bool flag, int kind) {
    // Resetting all flags first means at most one is false at a time: after (false, 0) and then
    // (false, 2), only flag 2 is false. A kind out of range just does the reset.
    std::fill(m_worldMap, m_worldMap + kAllSenceCount, true);
    if (kind >= 0 && kind < kAllSenceCount) m_worldMap[kind] = flag;
}

void SceneManager::setALLIsCurrentLayerWorldMap(bool /*flag*/) {
    std::fill(m_worldMap, m_worldMap + kAllSenceCount, true);
}

bool SceneManager::getIsCurrentLayerWorldMap(int kind) const {
    // The range test comes first, so a bad kind gives false without reading the array.
    return kind >= 0 && kind < kAllSenceCount && m_worldMap[kind];
}
