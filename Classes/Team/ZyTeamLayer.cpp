// The team screen.
#include "Team/ZyTeamLayer.h"

#include <cmath>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyOpenTutorialTip.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Team/ZyTeamNode.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchDispatcher.h"

namespace {
// Lays the six team pages in a row, one window width apart, and lets a finger drag them. Touches
// move the whole row; when the finger lifts, glideLogic asks glideTarget for the page to settle
// on, starts the glide and stores that page as the player's current team. m_shownIndex holds that
// page, and onExit compares it with m_entryIndex, set in onEnter, to decide whether the server
// must be told. While the tutorial runs, its step notifications place or remove a guide mask on
// the navigation controller.
const int kTitleText = 151;
const int kMapListCaption = 600;
const int kSortCaption = 2;
const int kNoticeText = 803;
const int kTipText = 293;
const int kTipId = 4;
const int kSlotGuideText = 526;
const int kHomeGuideText = 524;
const int kLastPage = ZyTeamLayer::kTeams - 1;
const char* const kBackground = "mainBG001.png";

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }

ZyTutorialStep step() { return ZyTutorialManager::sharedInstance()->getCurrentStep(); }

// Tries a sprite frame first, then an image file, then falls back to a blank sprite, so a missing
// picture does not by itself stop the button from being made.
ZySprite* picture(const std::string& name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}
}  // namespace

// Works on numbers alone and changes no state. The snap is worked out first, and a long enough
// drag then overrides it. In the examples here w is 640, so page k is on screen when d is -640 *
// k.
ZyTeamLayer::Glide ZyTeamLayer::glideTarget(int d, int drag, int w, int shown) {
    Glide g{shown, false, false};
    // Snap: the page nearest to x 0; half-way goes to the higher page; at 0 nothing moves.
    if (d > 0 || (d < 0 && d > -w / 2)) {
        // d = -300 snaps back to page 0, while d = -320, exactly half-way, goes to page 1 in the
        // loop below.
        g = Glide{0, false, true};
    } else if (d <= -kLastPage * w) {
        // At -3200 or beyond, the last page is the target.
        g = Glide{kLastPage, false, true};
    } else {
        for (int k = 1; k <= kLastPage; ++k)
            if (-k * w - w / 2 < d && d <= -k * w + w / 2) {
                g = Glide{k, false, true};
                break;
            }
    }
    // Turn: the page after (finger to the left) or before (to the right) the one under x 0.
    if (drag <= -kTurnDistance && d <= 0) {
        // The first k whose resting place lies left of d: from page 0 dragged to d = -100, the
        // snap alone would give page 0, but k = 1 fits (-640 < -100) and page 1 comes in. Past the
        // last page no k fits and the snap result stands.
        for (int k = 1; k <= kLastPage; ++k)
            if (-k * w < d) {
                g = Glide{k, true, true};
                break;
            }
    } else if (drag >= kTurnDistance) {
        if (d >= 0) {
            g = Glide{0, true, true};
        } else {
            // Page 2 rests at -1280; dragged right by 100 it gives d = -1180, which lies between
            // -1280 and -640, so k = 1 and page 1 comes in.
            for (int k = 0; k < kLastPage; ++k)
                if (-(k + 1) * w <= d && d < -k * w) {
                    g = Glide{k, true, true};
                    break;
                }
        }
    }
    return g;
}

ZyTeamLayer* ZyTeamLayer::create() {
    auto* screen = new ZyTeamLayer();
    return engine::finishCreate(screen, screen->init());
}

ZyTeamLayer::~ZyTeamLayer() {
    // The observer stays registered after onExit, so it has to be removed here, before the object
    // goes. peek may give null, and then there is nothing to remove from.
    if (m_observing) {
        if (engine::NotificationCenter* center =
                engine::Singleton<engine::NotificationCenter>::peek())
            center->removeObserver(this, kTutorialNextStepNotification);
    }
    // m_pages still holds a reference to each page, so taking one out of its parent does not free
    // it during the loop.
    for (engine::Object* o : *m_pages) static_cast<engine::Node*>(o)->removeFromParent();
}

int ZyTeamLayer::windowWidth() const {
    return static_cast<int>(engine::Director::getInstance()->getWinSize().width);
}

bool ZyTeamLayer::init() {
    if (!ZyLayer::init()) return false;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    ZyPlayerData* p = player();
    // Without player data the row starts at the first team.
    m_shownIndex = p ? p->getCurrentTeamIndex() : 0;
    m_entryIndex = m_shownIndex;
    ResourceManager* resources = ResourceManager::sharedInstance();
    resources->loadPetsResource();
    // Read at login; a screen opened before that reads the trees itself.
    resources->loadTeamCCBI();
    for (int i = 0; i < kTeams; ++i) {
        ZyTeamNode* page = ZyTeamNode::create(i);
        if (!page) return false;
        // The shown page is left out because onEnter updates it.
        if (i != m_shownIndex) page->updateUI();
        m_pages->addObject(page);
        addChild(page, kPageZOrder);
    }

    m_mapListButton = ZyButton::create(
        picture("zysortbutton_normal-179x46.png"), picture("zysortbutton_selected-179x46.png"),
        this, engine::selector<engine::ObjectSelector>(&ZyTeamLayer::gotoTeamBattle));
    if (!m_mapListButton) return false;
    m_mapListButton->setButtonBMLabelString(text(kMapListCaption), engine::Point());
    const bool tall = engine::Director::getInstance()->getWinSize().height > 1000;
    m_mapListButton->setPosition(engine::Point(0, tall ? 180.0f : 140.0f), kZyAlignmentBottom);
    // One above the pages, so that they do not cover the button.
    addChild(m_mapListButton, kPageZOrder + 1);

    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning()) {
        // Completed before the first mask is chosen, so that the mask fits the step that follows.
        if (step() == 701) tutorial->completeCurrentStep();
        // updateTutorialShow gives up without a navigation controller, so the first mask is left
        // to an action instead of being tried during init.
        runAction(engine::CallFunction::create(
            this, engine::selector<engine::VoidSelector>(&ZyTeamLayer::tutorialOnNextFrame)));
    }
    return true;
}

// Null outside 0..5. The loops over kTeams stay inside that range and use the result unchecked,
// which relies on init having added all six pages.
ZyTeamNode* ZyTeamLayer::getTeamNodeAtIndex(int i) const {
    return i >= 0 && i < kTeams ? m_pages->objectAtIndexAs<ZyTeamNode>(static_cast<unsigned>(i))
                                : nullptr;
}

// The row of pages.

void ZyTeamLayer::placePages(int firstX, int y) {
    // A firstX of -640 in a window 640 wide puts page 1 at 0.
    const int w = windowWidth();
    for (int i = 0; i < kTeams; ++i)
        getTeamNodeAtIndex(i)->setPosition(
            engine::Point(static_cast<float>(firstX + i * w), static_cast<float>(y)));
}

void ZyTeamLayer::movePages(int page, float seconds) {
    const int w = windowWidth();
    for (int i = 0; i < kTeams; ++i) {
        ZyTeamNode* node = getTeamNodeAtIndex(i);
        // A glide still running would pull against the new one.
        node->stopAllActions();
        // Gliding to page 2 with w = 640 sends page 0 to -1280 and page 3 to 640; each page keeps
        // its own y.
        node->runAction(engine::MoveTo::create(
            seconds, engine::Point(static_cast<float>((i - page) * w), node->getPositionY())));
    }
}

void ZyTeamLayer::glideLogic() {
    // Page 0 stands for the whole row, as the pages keep one window width between them.
    const int d = static_cast<int>(getTeamNodeAtIndex(0)->getPositionX());
    const Glide g = glideTarget(d, m_dragDistance, windowWidth(), m_shownIndex);
    if (g.moves) movePages(g.page, g.turned ? kTurnSeconds : kSnapSeconds);
    // Spent once it has turned a page, so that another call without a new drag does not turn a
    // further one.
    if (g.turned) m_dragDistance = 0;
    // The team used is always the page on screen.
    const bool changed = g.page != m_shownIndex;
    // Set after the comparison above, which needs the old page.
    m_shownIndex = g.page;
    if (ZyPlayerData* p = player()) p->setCurrentTeamIndex(m_shownIndex);
    // Left out when the row only snaps back to the same page.
    if (changed) SceneManager::sharedInstance()->updateAllHeadInfo();
}

void ZyTeamLayer::showTeamNumber() {
    // Teams count from 0 here and from 1 on the bar.
    if (ZyNavigationController* controller = getNavigationController())
        controller->getBottomBorder()->setFuncButtonTeamIndex(m_shownIndex + 1);
}

// Touches.

void ZyTeamLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                               true);
}

bool ZyTeamLayer::touchBegan(engine::Touch* touch) {
    m_touchBegin = touch->getLocation();
    m_touchNow = m_touchBegin;
    // A row still gliding stops where it is and follows the finger from there.
    for (int i = 0; i < kTeams; ++i) getTeamNodeAtIndex(i)->stopAllActions();
    const ZyTeamNode* first = getTeamNodeAtIndex(0);
    // Drags are measured from this place, not from the last move, so rounding does not add up over
    // a long drag.
    m_beginX = static_cast<int>(first->getPositionX());
    m_beginY = static_cast<int>(first->getPositionY());
    // Puts the pages back at exact window widths from page 0, in whole points, after a glide was
    // cut short.
    placePages(m_beginX, m_beginY);
    m_dragDistance = 0;
    m_hasTrans = false;
    return true;
}

void ZyTeamLayer::touchMoved(engine::Touch* touch) {
    m_touchNow = touch->getLocation();
    const int w = windowWidth();
    // Outside the window's width the row stays put and the last drag distance is kept for the
    // glide.
    if (m_touchNow.x < 0 || m_touchNow.x > static_cast<float>(w)) return;
    m_dragDistance = static_cast<int>(m_touchNow.x - m_touchBegin.x);
    // Stays set until the next touch begins: a finger that returns to its starting point does not
    // become a tap again.
    if (std::abs(m_dragDistance) >= kDragDistance) m_hasTrans = true;
    // This is where the previous move left the row. From page 0, a first move of 30 therefore
    // shifts it by 30; the next, at 90 in all, finds it past the edge and places it at 90 / 3 =
    // 30.
    const int x0 = static_cast<int>(getTeamNodeAtIndex(0)->getPositionX());
    // Past its first or last page the row follows a third of the finger.
    const bool past = x0 > 0 || x0 <= -kLastPage * w;
    placePages(m_beginX + (past ? m_dragDistance / 3 : m_dragDistance), m_beginY);
}

void ZyTeamLayer::touchEnded(engine::Touch* touch) {
    // Keeps the screen alive to the end of the call, even if something called below drops the last
    // other reference to it.
    engine::RefPtr<ZyTeamLayer> keep(this);
    // View coordinates, unlike the getLocation used for dragging, because the skill area bounds
    // are given in them.
    const engine::Point view = touch->getLocationInView();
    const bool inSkillArea = view.x > kSkillAreaLeft && view.x < kSkillAreaRight &&
                             view.y > kSkillAreaTop && view.y < kSkillAreaBottom;
    ZyTeamNode* shown = getTeamNodeAtIndex(m_shownIndex);
    // Only a tap counts; a drag that ends in the area leaves the page as it is.
    if (inSkillArea && !m_hasTrans && shown) shown->clickChange();
    // Must come before glideLogic, which changes m_shownIndex: the page about to glide in is still
    // among the others here.
    for (int i = 0; i < kTeams; ++i)
        if (i != m_shownIndex) getTeamNodeAtIndex(i)->showLeaderSkill();
    glideLogic();
    showTeamNumber();
}

void ZyTeamLayer::touchCancelled(engine::Touch* /*touch*/) {
    // Settles the row as a lifted finger would, but a cancelled touch is not taken as a tap.
    glideLogic();
    showTeamNumber();
}

// The map list.

void ZyTeamLayer::gotoTeamBattle(engine::Object* /*sender*/) {
    SceneManager::sharedInstance()->goWorldMap(nullptr);
}

// The tutorial.

void ZyTeamLayer::addGuide(float w, float h, const engine::Point& at, int arrow, int textId,
                           bool holeCompletesStep) {
    ZyNavigationController* controller = getNavigationController();
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    // Leaves a mask already on the controller in place.
    if (!controller || !mask) return;
    mask->setHoleCompletesStep(holeCompletesStep);
    // A named string, because the pointer from c_str() has to stay valid during the call below. A
    // textId of 0 passes null, not an empty text.
    const std::string words = textId > 0 ? text(textId) : std::string();
    mask->onSetSpriteAndPosition(w, h, at, arrow, textId > 0 ? words.c_str() : nullptr,
                                 kZyMaskFrameCircle);
    // Removed first, so that masks do not pile up under the same tag when steps follow each other.
    controller->removeChildByTag(kGuideTag);
    controller->addChild(mask, kGuideZOrder, kGuideTag);
}

void ZyTeamLayer::updateTutorialShow(engine::Object* /*notification*/) {
    if (!ZyTutorialManager::sharedInstance()->isTutorialRunning()) return;
    ZyNavigationController* controller = getNavigationController();
    if (!controller) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float H = win.height;
    switch (step()) {
    case 702:
    case 706:
        // At H = 960 the correction is zero and y is -375. At H = 1136 it is 0.3 * 1136 * 0.183,
        // about 62.5, so y is about -437.5.
        addGuide(100, 100,
                 ZyGetScreenPoint(step() == 702 ? 406.0f : 507.0f, -375 - 0.3f * H * (H / 960 - 1),
                                  kZyAlignmentTopLeft),
                 kZyArrowTop, kSlotGuideText, false);
        break;
    case 703:
    case 704:
    case 707:
    case 708:
        // The chooser puts its own mask on the grid after this.
        controller->removeChildByTag(kGuideTag);
        break;
    case 705:
    case 709:
        addGuide(150, 60, ZyGetScreenPoint(240, -62, kZyAlignmentLeft), kZyArrowRight, 0, false);
        break;
    case 710:
        // The one guide here that passes true for holeCompletesStep; the others leave the step to
        // be completed elsewhere.
        addGuide(100, 100, engine::Point(win.width / 2 - 315, 0), kZyArrowTop, kHomeGuideText,
                 true);
        break;
    default: break;
    }
}

void ZyTeamLayer::tutorialOnNextFrame() { updateTutorialShow(nullptr); }

// Life.

void ZyTeamLayer::onEnter() {
    ZyLayer::onEnter();
    SceneManager::sharedInstance()->setIsCurrentLayerWorldMap(false, 0);
    ZyPlayerData* p = player();
    // Read again, as the current team may have changed since init. This is also the value onExit
    // compares with.
    m_entryIndex = p ? p->getCurrentTeamIndex() : 0;
    m_shownIndex = m_entryIndex;
    const float w = static_cast<float>(windowWidth());
    // With team 2 current and w = 640, page 0 stands at -1280 and page 2 at 0.
    for (int i = 0; i < kTeams; ++i)
        getTeamNodeAtIndex(i)->setPosition(
            ZyGetScreenPoint(static_cast<float>(i - m_entryIndex) * w, -950, kZyAlignmentTopLeft));
    getTeamNodeAtIndex(m_shownIndex)->updateUI();
    setNavigationTitle(text(kTitleText));
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        bar->setFuncButtonTitleVisible(true);
        bar->setFuncButtonState(kZyButtonStateDisabled);
        controller->setmainBorderTexture(kBackground);
    }
    showTeamNumber();
    if (p && p->getTeamLeader())
        for (int i = 0; i < kTeams; ++i) getTeamNodeAtIndex(i)->setSkillViewMode(1);
    // onEnter can run more than once for the same screen; the flag keeps it from registering a
    // second time.
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning() && !m_observing) {
        // Kept while the chooser covers the screen: its steps move the masks too.
        engine::NotificationCenter::getInstance()->addObserver(
            this, engine::selector<engine::NotificationSelector>(&ZyTeamLayer::updateTutorialShow),
            kTutorialNextStepNotification);
        m_observing = true;
    }
    if (p && p->getFreshmanToTeam()) {
        if (ZyOpenTutorialTip* tip = ZyOpenTutorialTip::create(text(kTipText), kTipId))
            SceneManager::sharedInstance()->addSubLayer(tip, kTipZOrder, -1);
        // Cleared even when the tip could not be made, so it is tried once only.
        p->setFreshmanToTeam(false);
    }
    ZyDataManager::sharedInstance()->setClientNoticeData(text(kNoticeText));
}

void ZyTeamLayer::onExit() {
    if (m_shownIndex != m_entryIndex) {
        // Brought up to date before the request, so that leaving again without another turn sends
        // nothing.
        m_entryIndex = m_shownIndex;
        ZyDataManager::sharedInstance()->requestChangePetTeam();
    }
    if (ZyNavigationController* controller = getNavigationController())
        controller->getBottomBorder()->setFuncButtonTitle(text(kSortCaption));
    ZyLayer::onExit();
}

void ZyTeamLayer::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}
