// The scrolling notice strip.
#include "Entry/ZyNoticeLayer.h"

#include "Entry/ZyNoticeData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyLabel.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"

namespace {
// Copies the notice texts once, when the strip is built, and gives each label its whole timed
// sequence straight away, so the order on screen comes from growing delays and not from one label
// starting the next. When a label's move ends, its sequence calls labelDone, which finds the
// label's index and passes it to setstr. That hides the label and, after the last one, empties the
// notice record shared through the data manager.
const char* const kFont = "JLinXin.ttf";
}  // namespace

ZyNoticeLayer* ZyNoticeLayer::create() {
    auto* strip = new ZyNoticeLayer();
    return engine::finishCreate(strip, strip->init());
}

ZyNoticeLayer::~ZyNoticeLayer() = default;

bool ZyNoticeLayer::init() {
    if (!engine::Layer::init()) return false;
    ZyNoticeData* notices = ZyDataManager::sharedInstance()->getNoticeData();
    if (!notices->getClientMessage().empty()) m_texts.push_back(notices->getClientMessage());
    for (const std::string& text : notices->getNotices()) m_texts.push_back(text);

    // Stays empty and hidden: layOut reads its position as the starting point and height of the
    // scrolling labels, so it must be placed before layOut runs.
    m_base = ZyLabel::create("", kFont, 20);
    if (!m_base) return false;
    m_base->setColor(engine::Color3(255, 253, 12));
    m_base->setAnchorPoint(engine::Point(0, 0.5f));
    m_base->setHorizontalAlignment(engine::TextAlignment::Left);
    m_base->setPosition(ZyGetScreenPoint(0, -20, kZyAlignmentTopRight));
    m_base->setVisible(false);
    addChild(m_base);
    if (!m_texts.empty()) layOut();
    return true;
}

void ZyNoticeLayer::layOut() {
    const float wd = engine::Director::getInstance()->getWinSize().width;
    const engine::Point start = m_base->getPosition();
    const float y0 = start.y;
    float s = 0;
    const size_t n = m_texts.size();
    for (size_t i = 0; i < n; ++i) {
        ZyLabel* label = ZyLabel::create(m_texts[i], kFont, 24);
        // A label that cannot be made is skipped and takes no time, so indexes into m_labels can
        // run behind those of m_texts.
        if (!label) continue;
        label->setColor(engine::Color3(253, 250, 2));
        label->setAnchorPoint(engine::Point(0, 0.5f));
        label->setHorizontalAlignment(engine::TextAlignment::Left);
        label->setPosition(start);
        addChild(label, kLabelZOrder + static_cast<int>(i));
        m_labels.push_back(label);
        const float w = label->getContentSize().width;
        const float d = (w + wd) / kSpeed;
        std::vector<engine::IntervalAction*> steps;
        if (i == 0) steps.push_back(engine::Delay::create(kEdgeWait));
        steps.push_back(engine::Delay::create(s));
        steps.push_back(engine::Place::create(engine::Point(wd, y0)));
        // With the anchor on its left edge, a 160-point label on a 640-point screen goes from x
        // 640 to -260 in 10 seconds, so its right edge stops 100 points off the screen.
        steps.push_back(engine::MoveBy::create(d, engine::Point(-(w + wd + kOvershoot), 0)));
        steps.push_back(engine::CallFunction::create(
            this, engine::selector<engine::NodeSelector>(&ZyNoticeLayer::labelDone)));
        if (i + 1 == n) steps.push_back(engine::Delay::create(kEdgeWait));
        label->runAction(engine::Sequence::create(steps));
        s += d + kGap;
    }
}

void ZyNoticeLayer::labelDone(engine::Node* label) {
    // The action hands over only the node, so its place in m_labels has to be searched for.
    for (size_t i = 0; i < m_labels.size(); ++i)
        if (m_labels[i] == label) return setstr(static_cast<int>(i));
}

void ZyNoticeLayer::setstr(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_labels.size()) return;
    m_labels[static_cast<size_t>(index)]->setVisible(false);
    // Counts labels made, not texts, so a skipped label does not keep the record from being
    // cleared.
    if (static_cast<size_t>(index) + 1 == m_labels.size())
        ZyDataManager::sharedInstance()->getNoticeData()->clearNotices();
}

void ZyNoticeLayer::onEnter() { engine::Layer::onEnter(); }

void ZyNoticeLayer::onExit() { engine::Layer::onExit(); }
