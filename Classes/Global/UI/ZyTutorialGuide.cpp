// The tutorial's cover and speech dialog.
#include "Global/UI/ZyTutorialGuide.h"

#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTutorialLayer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"

namespace {
const int kCoverZOrder = 180;
const int kDimTag = 105;
const int kDimZOrder = -2;
const uint8_t kDimOpacity = 150;
const float kDialogHeight = 265;
// Where the pet screens' guide masks go too.
const int kLastMapGuideZOrder = 18;
}  // namespace

ZyTutorialGuide::ZyTutorialGuide() = default;
ZyTutorialGuide::~ZyTutorialGuide() = default;

// The speech is read before anything changes, so a step without speech leaves the present cover
// and dialog as they are. The dialog is made once and reused, while its cover is new on each
// showing.
void ZyTutorialGuide::showTutorialDialog() {
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    const std::string speech = tutorial->getTutorialText(tutorial->getCurrentStep());
    if (speech.empty()) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!m_dialog) {
        m_dialog = ZyTutorialDialog::create();
        if (!m_dialog) return;
        // Centred vertically: a window 1136 high gives (1136 - 265) * 0.5 = 435.5.
        m_dialog->setPosition(engine::Point(0, (win.height - kDialogHeight) * 0.5f));
    }
    // A node has one parent at a time, so the dialog must leave the old cover before it joins the
    // new one.
    m_dialog->removeFromParent(false);
    m_dialog->setContentText(speech);
    // This replaces m_cover, so the dimming and the dialog must be added after it.
    coverTouchLayer();
    if (engine::ColorLayer* dim =
            engine::ColorLayer::create(engine::Color4(0, 0, 0, kDimOpacity), win.width, win.height))
        m_cover->addChild(dim, kDimZOrder, kDimTag);
    m_cover->addChild(m_dialog);
}

// A new cover starts with its step flag on, so setCoverLayerNext(false) has to follow this call;
// the old cover's setting is lost.
void ZyTutorialGuide::coverTouchLayer() {
    if (m_cover && m_cover->getParent()) m_cover->removeFromParent();
    m_cover = ZyTutorialLayer::create();
    if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
        screen->addChild(m_cover, kCoverZOrder);
}

void ZyTutorialGuide::setCoverLayerNext(bool on) {
    if (m_cover) m_cover->setTouchCompletesStep(on);
}

void ZyTutorialGuide::removeTouchLayer() {
    if (!m_cover || !m_cover->getParent()) return;
    m_cover->removeFromParent();
    m_cover = nullptr;
}

void ZyTutorialGuide::removeTutorialDialog() {
    // Detached, not released: m_dialog keeps it for the next showing.
    if (m_dialog) m_dialog->removeFromParent(false);
    if (m_cover) m_cover->removeChildByTag(kDimTag);
}

void ZyTutorialGuide::showLastMapGuide() {
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    if (!screen) return;
    // The old mask goes first, so the tag still finds a single child.
    if (screen->getChildByTag(kLastMapGuideTag)) screen->removeChildByTag(kLastMapGuideTag);
    if (ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create())
        screen->addChild(mask, kLastMapGuideZOrder, kLastMapGuideTag);
}
