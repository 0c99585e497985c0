// The typing tip bubble.
#include "Global/UI/ZyOpenTutorialTip.h"

#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/StringUtil.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Selector.h"
#include "engine/scene/Touch.h"

namespace {

// Shows a bubble that springs up and then types a text, with one label per character so that each
// can fade in at its own time. The labels hang under the bubble and are found again by tag. The
// last label's sequence ends in endTextAction, which settles all characters and clears m_typing. A
// touch during the typing only finishes the text; the next one removes the tip and reports its id.
const char* const kBubbleImage = "ZyconnectionCustomServiceBG.png";
const char* const kFont = "JLinXin.ttf";
const float kFontSize = 34;
const engine::Color3 kTypingColor(255, 210, 0);
const engine::Color3 kWhite(255, 255, 255);

}  // namespace

ZyOpenTutorialTip* ZyOpenTutorialTip::create(const std::string& text, int tipId) {
    auto* tip = new ZyOpenTutorialTip();
    if (!tip->init()) return engine::finishCreate(tip, false);
    tip->m_tipId = tipId;
    tip->setText(text);
    return engine::finishCreate(tip, true);
}

// Without a bubble picture the characters hang on the tip itself. Both setText and
// getCharacterLabel ask here, so labels are looked for where they were put.
engine::Node* ZyOpenTutorialTip::characterParent() const {
    engine::Node* bubble = getChildByTag(kBubbleTag);
    return bubble ? bubble : const_cast<ZyOpenTutorialTip*>(this);
}

ZyLabel* ZyOpenTutorialTip::getCharacterLabel(unsigned index) const {
    return dynamic_cast<ZyLabel*>(
        characterParent()->getChildByTag(kFirstCharacterTag + static_cast<int>(index)));
}

// Meant for one call per tip, since it adds a bubble and labels but takes none away.
void ZyOpenTutorialTip::setText(const std::string& text) {
    if (ZySprite* bubble = ZySprite::create(kBubbleImage)) {
        bubble->setPosition(
            ZyGetScreenPoint(0, bubble->getContentSize().height / 2 + 30, kZyAlignmentBottom));
        addChild(bubble, 0, kBubbleTag);
        bubble->setOpacity(0);
        bubble->setScale(0.35f);
        // The steps last 0.1 + 0.39 + 0.02 + 0.08 = 0.59 seconds, so the bubble has settled just
        // before the first character starts at 0.6.
        bubble->runAction(engine::Sequence::create(
            {engine::Delay::create(0.1f),
             engine::Parallel::create(
                 {engine::ScaleTo::create(0.39f, 1.2f), engine::FadeTo::create(0.39f, 230)}),
             engine::Delay::create(0.02f), engine::ScaleTo::create(0.08f, 1.0f)}));
    }

    m_text = text;
    std::vector<std::string> characters;
    // The pointers run inside m_text, which must not change during the loop. A zero byte within
    // the text ends it.
    for (const char* p = m_text.c_str(); *p;) {
        const char* next = StringUtil::CharNext(p);
        characters.emplace_back(p, next);
        p = next;
    }
    m_characterCount = static_cast<unsigned>(characters.size());
    // Rounds up: a full line counts as 1, one character more makes 2, and an empty text gives 0.
    const int lines =
        (static_cast<int>(m_characterCount) + kCharactersPerLine - 1) / kCharactersPerLine;
    // Moves short texts down by half a line for each line missing from three: 40 for one line, 20
    // for two. Four lines give -20 and move up.
    const float shift = lines != 3 ? (3 - lines) * 20.0f : 0;
    // Asked only after the bubble was added; earlier, the labels would land on the tip and not
    // grow with the bubble.
    engine::Node* parent = characterParent();
    for (unsigned i = 0; i < m_characterCount; ++i) {
        ZyLabel* label = ZyLabel::create(characters[i], kFont, kFontSize);
        if (!label) continue;
        const int column = static_cast<int>(i) % kCharactersPerLine;
        const int line = static_cast<int>(i) / kCharactersPerLine;
        engine::Point p =
            ZyGetScreenPoint(column * 35.0f + 58, 170.0f - line * 40.0f, kZyAlignmentBottomLeft);
        label->setPosition(engine::Point(p.x, p.y - shift));
        label->setOpacity(0);
        label->setColor(kTypingColor);
        parent->addChild(label, 0, kFirstCharacterTag + static_cast<int>(i));
        // Character i waits for its turn and fades in during one step, so each is complete when
        // the next begins. It then turns from the typing colour to white.
        std::vector<engine::IntervalAction*> steps = {
            engine::Delay::create(0.6f + i * kSecondsPerCharacter),
            engine::FadeTo::create(kSecondsPerCharacter, 255),
            engine::TintTo::create(0.01f, 255, 255, 255)};
        if (i + 1 == m_characterCount)
            steps.push_back(engine::CallFunction::create(
                this, engine::selector<engine::VoidSelector>(&ZyOpenTutorialTip::endTextAction)));
        label->runAction(engine::Sequence::create(steps));
    }
    // A tip without characters has nothing to type: its first touch closes it.
    m_typing = m_characterCount > 0;
}

// Reached from the last label's sequence or from a touch. Stopping the actions also drops the
// pending call to this method, and colour and opacity are set outright because a fade may have
// been cut short.
void ZyOpenTutorialTip::endTextAction() {
    for (unsigned i = 0; i < m_characterCount; ++i) {
        ZyLabel* label = getCharacterLabel(i);
        if (!label) continue;
        label->stopAllActions();
        label->setColor(kWhite);
        label->setOpacity(255);
    }
    m_typing = false;
}

void ZyOpenTutorialTip::onEnter() {
    // The touch settings come before the base call, so that they hold when the layer enters.
    setTouchEnabled(true);
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    engine::Layer::onEnter();
}

bool ZyOpenTutorialTip::touchBegan(engine::Touch* touch) {
    // While the text is typing, a touch anywhere is claimed and the tip stays.
    if (m_typing) {
        endTextAction();
        return true;
    }
    // From here the tip closes wherever the touch lands; the result only says whether the touch
    // was on the bubble, so one beside it is not claimed.
    bool claimed = false;
    if (isVisible()) {
        engine::Node* bubble = getChildByTag(kBubbleTag);
        if (bubble && bubble->getParent()) {
            engine::Rect box = bubble->boundingBox();
            // The box is in the coordinates of the bubble's parent, so both corners are converted
            // before they are compared with the touch.
            engine::Point low = bubble->getParent()->convertToWorldSpace(box.origin);
            engine::Point high = bubble->getParent()->convertToWorldSpace(
                engine::Point(box.origin.x + box.size.width, box.origin.y + box.size.height));
            engine::Point at = touch->getLocation();
            claimed = at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y;
        }
    }
    // Removal may drop the last reference to the tip, and m_tipId is still read after it.
    engine::RefPtr<ZyOpenTutorialTip> keep(this);
    removeFromParent();
    // An id of -1 closes without a report.
    if (m_tipId != -1) ZyDataManager::sharedInstance()->reportOpenTutorialTip(m_tipId);
    return claimed;
}
