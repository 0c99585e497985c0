// A list header with two texts.
#include "Global/UI/ZyListHeader.h"

#include "Global/UI/ZyLabel.h"

namespace {
// Puts two left-aligned labels, held by their left middle, at heights 0 and 28. They start empty
// and get their texts later through the setters. A label that could not be made stays null, so
// each use checks for it and the header still works with the other one.
ZyLabel* headerLabel(float fontSize, float y) {
    ZyLabel* label =
        ZyLabel::create("", "JLinXin.ttf", fontSize, engine::Size(), engine::TextAlignment::Left);
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(engine::Point(0, y));
    return label;
}
}  // namespace

ZyListHeader* ZyListHeader::create() {
    auto* header = new ZyListHeader();
    return engine::finishCreate(header, header->init());
}

bool ZyListHeader::init() {
    if (!ZyNode::init()) return false;
    m_barLabel = headerLabel(25, 0);
    m_countLabel = headerLabel(20, 28);
    if (m_barLabel) addChild(m_barLabel);
    if (m_countLabel) addChild(m_countLabel);
    return true;
}

void ZyListHeader::setBarLabel(const std::string& text) {
    if (m_barLabel) m_barLabel->setString(text);
}

void ZyListHeader::setCountLabel(const std::string& text) {
    if (m_countLabel) m_countLabel->setString(text);
}
