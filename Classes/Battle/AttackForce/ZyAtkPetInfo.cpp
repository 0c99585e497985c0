// The team unit's information pop-up.
#include "Battle/AttackForce/ZyAtkPetInfo.h"

#include "Global/Data/CGameData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyScale9Sprite.h"
#include "Global/Utils/SafeFormat.h"

namespace {

// Builds a pop-up of text rows on one panel and lets the owner fill them in one by one. init
// creates the labels once, in the order of the Row enum, and the setters then only replace strings
// in m_labels. setPetInfoSize lays the rows out from the top and decides which ones fit, so the
// height alone controls how much is shown. Hidden rows still take new text, which appears if a
// later size makes room for them.
const char* const kFont = "JLinXin.ttf";
const engine::Color3 kCaptionColour{255, 248, 129};
// A row shows only while its centre stands this far above the panel's bottom edge.
const float kRowMargin = 30.0f;

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

}  // namespace

ZyAtkPetInfo* ZyAtkPetInfo::create() {
    auto* info = new ZyAtkPetInfo();
    return engine::finishCreate(info, info->init());
}

ZyLabel* ZyAtkPetInfo::addLabel(const std::string& value, float size, bool coloured) {
    ZyLabel* label = ZyLabel::create(value, kFont, size);
    // A label that could not be made with the font is replaced by a plain one, so the row still
    // has an object for the setters; its text, font and size are not carried over.
    if (!label) label = ZyLabel::create();
    label->setAnchorPoint(engine::Point(0, 0.5f));
    if (coloured) label->setColor(kCaptionColour);
    m_panel->addChild(label);
    return label;
}

bool ZyAtkPetInfo::init() {
    if (!engine::Node::init()) return false;
    ZyScale9Sprite* panel = ZyScale9Sprite::create("choseborder1.png");
    if (panel) {
        panel->setInsetLeft(30);
        panel->setInsetTop(30);
        panel->setInsetRight(30);
        panel->setInsetBottom(30);
        m_panel = panel;
    } else {
        // Without the border picture a bare node carries the rows; the panel must exist before the
        // first addLabel, which adds to it.
        m_panel = engine::Node::create();
    }
    m_panel->setAnchorPoint(engine::Point(0, 0));
    addChild(m_panel, 0, kPanelTag);
    m_labels[kName] = addLabel("", 20, false);
    m_labels[kElementCaption] = addLabel(text(361), 20, true);
    m_labels[kElementCaption]->setTag(99);
    m_labels[kElement] = addLabel("", 20, true);
    m_labels[kSkillCaption] = addLabel(text(363), 20, true);
    m_labels[kSkillCaption]->setTag(101);
    m_labels[kSkill] = addLabel(text(364), 20, true);
    m_labels[kSkillCoolDown] = addLabel(text(365), 18, false);
    m_labels[kEquip1] = addLabel(text(364), 20, false);
    m_labels[kEquip1CoolDown] = addLabel(text(365), 18, false);
    m_labels[kEquip2] = addLabel(text(364), 20, false);
    m_labels[kEquip2CoolDown] = addLabel(text(365), 18, true);
    // Comes after all the labels exist, because the layout dereferences each entry of m_labels.
    setPetInfoSize(engine::Size(kWidth, 170));
    return true;
}

void ZyAtkPetInfo::setPetInfoSize(const engine::Size& size) {
    m_panel->setContentSize(size);
    setContentSize(size);
    float top = size.height;
    float ys[kRowCount];
    // At the starting height of 170 the name stands at 142, the element at 110, the skill at 82
    // and its cool-down at 50. The first equipment row falls to 18, below the margin of 30, and is
    // hidden. The last row stands 248 under the top, so all rows need a height of at least 278.
    ys[kName] = top - 28;
    ys[kElementCaption] = ys[kElement] = ys[kName] - 32;
    ys[kSkillCaption] = ys[kSkill] = ys[kElement] - 28;
    for (int row = kSkillCoolDown; row < kRowCount; ++row)
        ys[row] = (row == kSkillCoolDown ? ys[kSkill] : ys[row - 1]) - 32;
    for (int row = 0; row < kRowCount; ++row) {
        bool second = row == kElement || row == kSkill;
        m_labels[row]->setPosition(engine::Point(second ? 75.0f : 16.0f, ys[row]));
        m_labels[row]->setVisible(ys[row] >= kRowMargin);
    }
    m_labels[kName]->setPosition(engine::Point(16, ys[kName]));
}

int ZyAtkPetInfo::visibleRows() const {
    int rows = 0;
    // Captions and values count separately: a height of 170 gives 6, not 4.
    for (ZyLabel* label : m_labels) rows += label->isVisible() ? 1 : 0;
    return rows;
}

ZyLabel* ZyAtkPetInfo::getRowLabel(int row) const {
    return row >= 0 && row < kRowCount ? m_labels[row] : nullptr;
}

void ZyAtkPetInfo::setName(const std::string& name) { m_labels[kName]->setString(name); }

void ZyAtkPetInfo::setProperty(int property) {
    engine::String* name = ResourceManager::sharedInstance()->getPetProperty(property);
    // An unknown property clears the row instead of leaving the previous unit's element there.
    m_labels[kElement]->setString(name ? name->getCString() : "");
}

void ZyAtkPetInfo::setSkillName(const std::string& name) { m_labels[kSkill]->setString(name); }

void ZyAtkPetInfo::setSkillCoolDown(int turns) {
    m_labels[kSkillCoolDown]->setString(ZyFormatDisStr(366, turns));
}

void ZyAtkPetInfo::setEquip1_Skill(const std::string& name) { m_labels[kEquip1]->setString(name); }

void ZyAtkPetInfo::setEquip1_SkillCoolDown(int turns) {
    m_labels[kEquip1CoolDown]->setString(ZyFormatDisStr(366, turns));
}

void ZyAtkPetInfo::setEquip2_Skill(const std::string& name) { m_labels[kEquip2]->setString(name); }

void ZyAtkPetInfo::setEquip2_SkillCoolDown(int turns) {
    m_labels[kEquip2CoolDown]->setString(ZyFormatDisStr(366, turns));
}
