// The base of every screen.
#include "Global/UI/ZyLayer.h"

#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyHttpLoadingLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Network/ZyHttpDownloadLayer.h"
#include "engine/scene/ColorLayer.h"

// Gives screens their shared behaviour: overlays and dialogs as children under fixed tags, a link
// to the navigation controller, typed child lookup and touch swallowing. The show and add calls
// attach a child, and the hide, remove and have calls find it again by tag alone, so no pointers
// to them are kept. A swallowing layer takes its touch priority and a place on the shared ZyLayout
// stack when it enters and gives the place back when it leaves, so the flag must not change in
// between.
ZyLayer* ZyLayer::create() {
    auto* layer = new ZyLayer();
    return engine::finishCreate(layer, layer->init());
}

ZyLayer::~ZyLayer() {
    // The null test covers a layer destroyed while no data manager exists.
    if (ZyDataManager* data = engine::Singleton<ZyDataManager>::peek()) data->forgetTarget(this);
}

void ZyLayer::setNavigationController(ZyNavigationController* controller) {
    m_navigationController = controller;
}

ZyNavigationController* ZyLayer::getNavigationController() const { return m_navigationController; }

void ZyLayer::showNetWorkLoading() {
    if (ZyHttpLoadingLayer* overlay = ZyHttpLoadingLayer::create())
        addChild(overlay, kZyLoadingLayerZOrder, kZyLoadingLayerTag);
}

void ZyLayer::hideNetWorkLoading() {
    // Removing a shown overlay runs its onExit, which is where touches may be given back.
    if (getChildByTag(kZyLoadingLayerTag)) removeChildByTag(kZyLoadingLayerTag, true);
}

bool ZyLayer::haveLoadingLayer() const { return getChildByTag(kZyLoadingLayerTag) != nullptr; }

void ZyLayer::showNetWorkDownload() {
    if (ZyHttpDownloadLayer* overlay = ZyHttpDownloadLayer::create())
        addChild(overlay, kZyDownloadLayerZOrder, kZyDownloadLayerTag);
}

void ZyLayer::hideNetWorkDownload() {
    if (getChildByTag(kZyDownloadLayerTag)) removeChildByTag(kZyDownloadLayerTag, true);
}

void ZyLayer::addInformationBlock(ZyBattleMenuLayer* dialog) {
    if (dialog) addChild(dialog, kZyInformationBlockZOrder, kZyInformationBlockTag);
}

void ZyLayer::removeInformationBlock() {
    if (getChildByTag(kZyInformationBlockTag)) removeChildByTag(kZyInformationBlockTag, true);
}

bool ZyLayer::haveInformationBlock() const {
    return getChildByTag(kZyInformationBlockTag) != nullptr;
}

// One flag drives two things: touch handling, set at once, and the stack, which is used only at
// enter and exit. Setting it after entering would therefore bring no push.
void ZyLayer::setSwallowEvent(bool swallow) {
    m_swallow = swallow;
    if (swallow) setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(swallow);
}

void ZyLayer::setNavigationTitle(const std::string& title) {
    // Screens without a controller may call this freely; the title is then dropped.
    if (m_navigationController) m_navigationController->setTitle(title);
}

ZyLabel* ZyLayer::getChildLabel(int tag) const {
    return dynamic_cast<ZyLabel*>(getChildByTag(tag));
}

ZySprite* ZyLayer::getChildSprite(int tag) const {
    return dynamic_cast<ZySprite*>(getChildByTag(tag));
}

engine::ColorLayer* ZyLayer::getChildLayerColor(int tag) const {
    return dynamic_cast<engine::ColorLayer*>(getChildByTag(tag));
}

void ZyLayer::onEnter() {
    if (m_swallow) {
        ZyLayout* layout = ZyLayout::sharedInstance();
        // A fixed priority replaces only the number; the layer is pushed either way, so onExit can
        // pop without asking which case it was.
        setTouchPriority(m_fixedPriority ? m_swallowPriority
                                         : layout->getNextTopLayerEventPriority());
        layout->pushLayer(this);
    }
    // Must come last: the handler is registered here with the priority set above.
    engine::Layer::onEnter();
}

void ZyLayer::onExit() {
    engine::Layer::onExit();
    // The pop names no layer, so swallowing layers have to leave in the reverse order of entering.
    if (m_swallow) ZyLayout::sharedInstance()->popLayer();
}

// Claiming the touch is what makes the swallowing take effect; a subclass that returns false lets
// it pass on.
bool ZyLayer::touchBegan(engine::Touch* /*touch*/) { return true; }

// Calls the engine's version directly and so skips ZyLayer's priority choice and push, even when
// swallowing is on.
void ZyNewLayer::onEnter() { engine::Layer::onEnter(); }

// Has to skip ZyLayer's exit as well: its pop would take away the place of another layer.
void ZyNewLayer::onExit() { engine::Layer::onExit(); }
