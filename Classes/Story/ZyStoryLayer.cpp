// Playing one story scene: pages, automatic turns, skip, the end and its callback.
#include "Story/ZyStoryLayer.h"

#include <algorithm>
#include <cstdint>

#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/Utils/StringUtil.h"
#include "Story/ZyStoryManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"

namespace {
// Plays a scene as a list of pages laid over the running screen. Start attaches the layer and
// shows the first page; after that, taps and timed callbacks both lead to SetWnd, which rebuilds
// the windows' action chains and flushes them. A turn past the last page leads to Over, which
// removes the layer and calls the target back. m_currentPage holds the index of the next page to
// show, which is how a late timed callback is recognised. The script has to be opened or set
// before Start, because Start shows the first page at once.
const char* const kZeroTag = "DEFAULT_ZERO_TAG";
const Enum_Display_String kSkipText = 414;
// The tutorial steps that the end of their scene completes.
const ZyTutorialStep kStepsDoneByStory[] = {206, 506, 510, 512};
}  // namespace

// Holds plain pointers that keep no layer alive, so a layer has to take itself out through drop
// before it is destroyed.
std::vector<ZyStoryLayer*> ZyStoryLayer::sm_playing;
int ZyStoryLayer::sm_nextTag = 0x5A0000;

ZyStoryLayer* ZyStoryLayer::create() {
    auto* layer = new ZyStoryLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Not yet autoreleased at this point, so a layer whose init failed is deleted directly.
    delete layer;
    return nullptr;
}

ZyStoryLayer::~ZyStoryLayer() { drop(); }

bool ZyStoryLayer::init() {
    if (!ZyNewLayer::init()) return false;
    setContentSize(engine::Director::getInstance()->getWinSize());
    setSwallowEvent(true);
    setTouchPriority(kTouchPriority);
    m_uniqueTag = sm_nextTag++;
    return true;
}

// Runs from both Over and the destructor; when the layer is no longer in the list, the erase
// removes nothing.
void ZyStoryLayer::drop() {
    sm_playing.erase(std::remove(sm_playing.begin(), sm_playing.end(), this), sm_playing.end());
}

bool ZyStoryLayer::OpenFile(const std::string& file) {
    m_file = file;
    std::string bytes;
    if (!engine::FileUtils::getInstance()->getFileData(file, bytes)) return false;
    return ZyStoryScript::ParseScript(bytes, ZyStoryManager::sharedInstance()->GetEffectXml(),
                                      m_scene);
}

bool ZyStoryLayer::ExplainEffect(const std::string& name, const XMLEffect& step,
                                 std::vector<XMLEffect>& out) const {
    return ZyStoryScript::ExplainEffect(ZyStoryManager::sharedInstance()->GetEffectXml(), name,
                                        step, out);
}

bool ZyStoryLayer::Start(bool skippable, engine::Object* target, engine::VoidSelector selector) {
    SceneManager* scenes = SceneManager::sharedInstance();
    // A layer plays once: a second Start is refused, as is one with no root screen to attach to.
    if (!scenes->getCurrentRunningLayer() || m_started) return false;
    m_started = true;
    m_skippable = skippable;
    // Kept as a plain pointer, so the target must outlive the scene or the callback in Over would
    // reach a dead object.
    m_target = target;
    m_selector = selector;
    scenes->addSubLayer(this, kZOrder, m_uniqueTag);
    sm_playing.push_back(this);
    const engine::Size& size = getContentSize();
    if (m_scene.backdrop != kZyStoryBackdropNone) {
        const uint8_t alpha = m_scene.backdrop == kZyStoryBackdropBlack ? 255 : 150;
        engine::ColorLayer* backdrop =
            engine::ColorLayer::create(engine::Color4(0, 0, 0, alpha), size.width, size.height);
        addChild(backdrop, kBackdropTag, kBackdropTag);
    }
    SetWnd();
    if (skippable && !m_over) {
        m_skipLabel =
            ZyLabel::create(CGameData::sharedInstance()->GetDisStr(kSkipText), "JLinXin.ttf", 32);
        if (m_skipLabel) {
            const engine::Size& label = m_skipLabel->getContentSize();
            m_skipLabel->setAnchorPoint(engine::Point(0, 0));
            // With the anchor at (0, 0) this point is the label's corner. An 80 x 32 label on a
            // 640 x 960 layer rests at (528, 864).
            m_skipRest =
                engine::Point(size.width - label.width - 32, size.height - label.height - 64);
            m_skipLabel->setPosition(m_skipRest);
            addChild(m_skipLabel, kSkipLabelZ, kSkipLabelTag);
        }
    }
    return true;
}

ZyAdvActionWnd* ZyStoryLayer::findWndWithString(
    const std::vector<engine::RefPtr<ZyAdvActionWnd>>& wnds, const std::string& imgId) {
    // An id that reads as the number 0 also matches a window carrying the zero tag, besides one
    // with exactly the same id.
    const bool zero = StringUtil::toInt(imgId.c_str()) == 0;
    for (const auto& wnd : wnds) {
        if (wnd->getImgId() == imgId || (zero && wnd->getImgId() == kZeroTag)) return wnd;
    }
    return nullptr;
}

// A window is reused when a later step names the same id in the same list, so a picture can change
// across pages without a second window being made.
void ZyStoryLayer::SetEffect(const XMLEffect& step) {
    const bool talk = step.wndKind == "TalkWnd";
    if (!talk && step.wndKind != "FeatureWnd") return;  // a "BackWnd" is shown by no window
    auto& wnds = talk ? m_talkWnds : m_pictureWnds;
    ZyAdvActionWnd* wnd = findWndWithString(wnds, step.imgId);
    if (!wnd) {
        wnd = talk ? ZyAdvTalkWnd::create() : ZyAdvActionWnd::create();
        if (!wnd) return;
        wnds.emplace_back(wnd);
    }
    // The list's reference keeps a window alive even when it has no parent, so a reused one may
    // need attaching again.
    if (!wnd->getParent()) addChild(wnd, talk ? kTalkWndZ : kPictureWndZ);
    wnd->Set(step);
}

ZyAdvActionWnd* ZyStoryLayer::findLongestActionWnd() const {
    ZyAdvActionWnd* longest = nullptr;
    // Starting below zero lets a window with an empty chain, duration 0, still be chosen. On a tie
    // the earlier window stays, with pictures searched before talk windows.
    float best = -1;
    for (const auto* list : {&m_pictureWnds, &m_talkWnds}) {
        for (const auto& wnd : *list) {
            // A window without a picture runs nothing, so a turn put on it would never come.
            if (!wnd->handler().getTarget()) continue;
            const float d = wnd->handler().getActionDuration();
            if (d > best) {
                best = d;
                longest = wnd;
            }
        }
    }
    return longest;
}

void ZyStoryLayer::SetWnd() {
    if (m_over || m_scene.pages.empty()) return;
    if (m_currentPage >= m_scene.pages.size()) {
        Over();
        return;
    }
    // Clears every window, including those this page does not mention, or the flush below would
    // run the previous page's chains again.
    for (const auto* list : {&m_pictureWnds, &m_talkWnds})
        for (const auto& wnd : *list) wnd->handler().clear();
    const AdvAction& page = m_scene.pages[m_currentPage];
    for (const XMLEffect& step : page.steps) SetEffect(step);

    // Carries the value m_currentPage will have once this page is up. Page 0 passes 1; if a tap
    // has already moved the count to 2, the callback finds no match and does nothing.
    void* shown = reinterpret_cast<void*>(static_cast<uintptr_t>(m_currentPage + 1));
    engine::IntervalAction* turn = nullptr;
    if (page.autoPageTime > 0) {
        // The time is in milliseconds and counts from the end of the longest chain: 1500 after a 2
        // second chain turns the page at 3.5 seconds, plus any delay of that window.
        turn = engine::Sequence::create(
            {engine::Delay::create(page.autoPageTime * 0.001f),
             engine::CallFunction::create(
                 this, engine::selector<engine::NodeDataSelector>(&ZyStoryLayer::autoTurn),
                 shown)});
    } else if (page.autoPageTime == -1 && m_currentPage + 1 == m_scene.pages.size()) {
        // On the last page, -1 ends the scene as soon as the longest chain finishes, with no extra
        // wait.
        turn = engine::CallFunction::create(
            this, engine::selector<engine::NodeDataSelector>(&ZyStoryLayer::autoOver), shown);
    }
    if (turn) {
        // The turn has to join the chain before the flush below, which is what starts it. With no
        // window able to run it, the layer runs it itself.
        if (ZyAdvActionWnd* wnd = findLongestActionWnd())
            wnd->handler().sequenceAction(turn, /*prepend=*/false);
        else
            runAction(turn);
    }
    for (const auto* list : {&m_pictureWnds, &m_talkWnds})
        for (const auto& wnd : *list) wnd->FlushAction();
    ++m_currentPage;
}

void ZyStoryLayer::autoTurn(engine::Node* /*node*/, void* page) {
    if (m_currentPage == reinterpret_cast<uintptr_t>(page)) SetWnd();
}

void ZyStoryLayer::autoOver(engine::Node* /*node*/, void* page) {
    if (m_currentPage == reinterpret_cast<uintptr_t>(page)) Over();
}

// Sets m_over first, so a repeated call, or a SetWnd reached while ending, returns early and the
// callback cannot run twice.
void ZyStoryLayer::Over() {
    if (m_over || !m_started) return;
    m_over = true;
    // removeFromParent may release the last other reference, so this one keeps the layer alive
    // until the function returns.
    engine::RefPtr<ZyStoryLayer> keep(this);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (endCompletesStep(tutorial->getCurrentStep())) tutorial->completeCurrentStep();
    for (const auto* list : {&m_pictureWnds, &m_talkWnds})
        for (const auto& wnd : *list) wnd->Exit();
    removeChildByTag(kBackdropTag);
    drop();
    // The callback is copied out and cleared, then called last, when the layer is already off the
    // screen and out of sm_playing; the target can therefore start another scene from it.
    engine::Object* target = m_target;
    engine::VoidSelector selector = m_selector;
    m_target = nullptr;
    m_selector = nullptr;
    removeFromParent();
    if (target && selector) (target->*selector)();
}

bool ZyStoryLayer::endCompletesStep(int step) {
    return std::find(std::begin(kStepsDoneByStory), std::end(kStepsDoneByStory), step) !=
           std::end(kStepsDoneByStory);
}

void ZyStoryLayer::End() {
    if (sm_playing.empty()) return;
    ZyStoryLayer* newest = sm_playing.back();
    ZyLayer* root = SceneManager::sharedInstance()->getCurrentRunningLayer();
    // The newest scene may sit on a screen that is no longer the running one; looking it up by its
    // unique tag under the current root leaves such a scene alone.
    if (root && root->getChildByTag(newest->m_uniqueTag) == newest) newest->Over();
}

bool ZyStoryLayer::checkSkip(engine::Touch* touch) {
    if (!m_skipLabel || !touch) return false;
    const engine::Size& size = m_skipLabel->getContentSize();
    // Built from the resting position, not the label's current one, so the 3 unit shift of the
    // highlight does not move the touch area. The margin is added after the change to world
    // coordinates: 80 x 32 unscaled becomes 150 x 102.
    engine::Rect area = nodeToWorldTransform().apply(engine::Rect(m_skipRest, size));
    area.origin.x -= kSkipMargin;
    area.origin.y -= kSkipMargin;
    area.size.width += 2 * kSkipMargin;
    area.size.height += 2 * kSkipMargin;
    const bool inside = area.containsPoint(touch->getLocation());
    if (inside && !m_skipHighlighted) {
        m_skipHighlighted = true;
        m_skipLabel->setColor(engine::Color3(255, 214, 135));
        m_skipLabel->setPosition(m_skipRest.x, m_skipRest.y - 3);
    } else if (!inside) {
        restSkipLabel();
    }
    return inside;
}

void ZyStoryLayer::restSkipLabel() {
    if (!m_skipLabel) return;
    m_skipHighlighted = false;
    m_skipLabel->setColor(engine::Color3(255, 255, 255));
    m_skipLabel->setPosition(m_skipRest);
}

bool ZyStoryLayer::touchBegan(engine::Touch* touch) {
    checkSkip(touch);
    return ZyNewLayer::touchBegan(touch);
}

void ZyStoryLayer::touchMoved(engine::Touch* touch) { checkSkip(touch); }

void ZyStoryLayer::touchEnded(engine::Touch* touch) {
    engine::RefPtr<ZyStoryLayer> keep(this);
    // Only the release acts: on the label it ends the newest scene, anywhere else it turns the
    // page. Sliding off the label before letting go therefore avoids the skip.
    if (checkSkip(touch))
        End();
    else
        SetWnd();
}

void ZyStoryLayer::touchCancelled(engine::Touch* /*touch*/) { restSkipLabel(); }
