// The pop-up over a picked card.
#include "Pets/ZyPetSelectedPop.h"

#include "Battle/Skill/ZySkill.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyStarRarity.h"
#include "Global/Utils/SafeFormat.h"
#include "Pets/ZyPetList.h"
#include "engine/base/Log.h"

namespace {
const char* const kLayoutFile = "pet_selected_pop.ccbi";
const char* const kButtonNormal = "zysortbutton_normal-179x46.png";
const char* const kButtonPressed = "zysortbutton_selected-179x46.png";
// The position is in m_root's coordinates, since init adds the stars as a child of that node.
const engine::Point kStarsAt(258, 484);

// Per action type 1..8: its caption and the pet list's handler (none for type 7).
struct Action {
    int caption;
    // A member of ZyPetList, so it can only be bound with a ZyPetList as target; setButtonCallBack
    // therefore needs both a handler and a list.
    void (ZyPetList::*handler)(engine::Object*);
};
// Indexed directly by the action type, so the rows must stay in the order of SEL_BTN_TYPE, with
// row 0 as a filler that the range check never lets through. Types 4 and 5 differ in caption but
// share popButton5Callback.
const Action kActions[] = {
    {0, nullptr},
    {168, &ZyPetList::popButton1Callback},
    {415, &ZyPetList::popButton2Callback},
    {416, &ZyPetList::popButton3Callback},
    {462, &ZyPetList::popButton5Callback},
    {466, &ZyPetList::popButton5Callback},
    {529, &ZyPetList::RemoveEquip},
    {530, nullptr},
    {169, &ZyPetList::popButton4Callback},
};

// Tries a sprite frame, then an image file of the same name, and falls back to a blank sprite, so
// a missing picture does not keep the button from being set up.
ZySprite* picture(const std::string& name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}

// Only equality counts as the maximum: 30 of 30 gives "Lv.Max", 29 of 30 gives "Lv.29".
std::string levelText(int level, int maxLevel) {
    return level == maxLevel ? std::string("Lv.Max") : ZySafeFormat("Lv.%d", level);
}
}  // namespace

ZyPetSelectedPop* ZyPetSelectedPop::create() {
    auto* pop = new ZyPetSelectedPop();
    return engine::finishCreate(pop, pop->init());
}

ZyPetSelectedPop::~ZyPetSelectedPop() = default;

// Gives null when the tag is absent or belongs to another kind of node, which is why each use of
// these labels is checked first.
ZyLabel* ZyPetSelectedPop::label(int tag) const {
    return m_root ? dynamic_cast<ZyLabel*>(m_root->getChildByTag(tag)) : nullptr;
}

bool ZyPetSelectedPop::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    m_root = ZyEffectManager::GET_CCBI_Node(kLayoutFile);
    if (!m_root) {
        // Without its layout the pop-up still offers its buttons.
        engine::log("ZyPetSelectedPop: cannot read %s", kLayoutFile);
        // An empty node keeps the lookups below valid: they find no labels or head, and the loop
        // makes all six buttons itself.
        m_root = engine::Node::create();
    }
    addChild(m_root);
    m_name = label(kTagName);
    m_head = dynamic_cast<ZySprite*>(m_root->getChildByTag(kTagHead));
    m_headLevel = label(kTagHeadLevel);
    m_hp = label(kTagHP);
    m_attack = label(kTagAttack);
    m_recovery = label(kTagRecovery);
    m_level = label(kTagLevel);
    m_skillLevel = label(kTagSkillLevel);
    m_cost = label(kTagCost);

    // The column hangs from the layout's first button, or from the centre of the pop-up, (280,
    // 305), when the layout has none.
    engine::Point first(kWidth / 2, kHeight / 2);
    if (engine::Node* laid = m_root->getChildByTag(kTagFirstButton)) first = laid->getPosition();
    for (int i = 0; i < kButtons; ++i) {
        const int tag = kTagFirstButton + i;
        // Only tags 24 to 26 are looked up in the layout. Index 3 gives tag 27, past
        // kTagLastButton, so the last three buttons are always made here.
        auto* button = i + kTagFirstButton <= kTagLastButton
                           ? dynamic_cast<ZyButton*>(m_root->getChildByTag(tag))
                           : nullptr;
        if (!button) {
            button = ZyButton::create();
            // Failing here means that after a successful init every entry of m_buttons is set;
            // hideButtonsFrom relies on that and does not check for null.
            if (!button) return false;
            m_root->addChild(button, 1, tag);
        }
        button->setButtonImage(picture(kButtonNormal), picture(kButtonPressed), nullptr);
        button->setButtonBMLabelString("", engine::Point());
        button->setTouchEventCallBack(
            this, engine::selector<engine::ObjectSelector>(&ZyPetSelectedPop::doNothing));
        // Layout buttons are moved too, so all six are evenly spaced: index 2 stands 160 below the
        // first, index 5 stands 400 below.
        button->setPosition(engine::Point(first.x, first.y - kButtonGap * static_cast<float>(i)));
        m_buttons[i] = button;
    }
    m_stars = ZyStarRarity::create(kZyStarTypeSmall);
    if (m_stars) {
        m_stars->setPosition(kStarsAt);
        m_root->addChild(m_stars, 2);
    }
    return true;
}

ZyButton* ZyPetSelectedPop::getButton(int index) const {
    return index >= 0 && index < kButtons ? m_buttons[index] : nullptr;
}

int ZyPetSelectedPop::getButtonType(int index) const {
    return index >= 0 && index < kButtons ? m_types[index] : 0;
}

void ZyPetSelectedPop::setButtonLabel(int index, const std::string& text) {
    if (ZyButton* button = getButton(index)) button->setButtonBMLabelString(text, engine::Point());
}

// Unlike setButtonCallBack, whose name differs only in one capital, this changes neither the
// caption, the visibility nor the recorded type.
void ZyPetSelectedPop::setButtonCallback(int index, engine::Object* target,
                                         engine::ObjectSelector selector, engine::Object* object) {
    ZyButton* button = getButton(index);
    if (!button) return;
    button->setTouchEventCallBack(target, selector);
    button->setCallbackParamater(object);
}

// Turns an action type into a working button: type 2, for example, shows caption 415 and calls
// popButton2Callback on the list. An index or type out of range leaves everything as it was; the
// type check also keeps the table access in bounds.
void ZyPetSelectedPop::setButtonCallBack(int index, int type, ZyPetList* list) {
    ZyButton* button = getButton(index);
    if (!button || type < kSelButtonDetail || type > kSelButtonClose) return;
    const Action& action = kActions[type];
    m_types[index] = type;
    // Undoes an earlier hideButtonsFrom, so a button can be bound again after it was hidden.
    button->setVisible(true);
    setButtonLabel(index, CGameData::sharedInstance()->GetDisStr(action.caption));
    // Type 7 has no handler and a caller may pass no list; the button then gets doNothing, which
    // also replaces whatever an earlier binding left on it.
    if (action.handler && list)
        setButtonCallback(index, list, engine::selector<engine::ObjectSelector>(action.handler),
                          nullptr);
    else
        setButtonCallback(index, this,
                          engine::selector<engine::ObjectSelector>(&ZyPetSelectedPop::doNothing),
                          nullptr);
}

// With actions on buttons 0 to 3, a call with 4 hides the last two. A negative index hides all
// six, and 6 or more hides none. Captions and callbacks stay in place; only the visibility and the
// recorded type are reset.
void ZyPetSelectedPop::hideButtonsFrom(int index) {
    for (int i = index < 0 ? 0 : index; i < kButtons; ++i) {
        m_buttons[i]->setVisible(false);
        m_types[i] = 0;
    }
}

// Null keeps the card already shown. Otherwise the card is held through m_card and drawn into
// whichever widgets the layout supplied.
void ZyPetSelectedPop::setCurrentPetData(ZyCardData* card) {
    if (!card) return;
    m_card = card;
    const std::string name = card->getPetName() ? card->getPetName()->getString() : std::string();
    if (m_name) m_name->setString(name);
    if (m_stars) m_stars->setRarity(card->getPetConfId(), card->getPetStartLev());
    if (m_head)
        ZyHeadCellFactory::fixSprite(m_head, card->getPetLooks(), card->getPetProperty(),
                                     card->getPetSubProperty(), card->getPlusSum());
    const std::string level = levelText(card->getPetLevel(), card->getPetMaxLevel());
    if (m_headLevel) m_headLevel->setString(level);
    if (m_level) m_level->setString(level);
    // Equipment shows its bonuses as percentages, so an increase of 15 reads "+15%", while a pet
    // shows its plain totals. A card of neither kind leaves the three stat labels untouched.
    if (auto* equip = dynamic_cast<ZyEquipData*>(card)) {
        if (m_hp) m_hp->setString(ZySafeFormat("+%d%%", equip->getHpIncrease()));
        if (m_attack) m_attack->setString(ZySafeFormat("+%d%%", equip->getAtkIncrease()));
        if (m_recovery) m_recovery->setString(ZySafeFormat("+%d%%", equip->getRecoveryIncrease()));
    } else if (auto* pet = dynamic_cast<ZyPetData*>(card)) {
        if (m_hp) m_hp->setString(ZySafeFormat("%d", pet->getTotalHP()));
        if (m_attack) m_attack->setString(ZySafeFormat("%d", pet->getTotalAtk()));
        if (m_recovery) m_recovery->setString(ZySafeFormat("%d", pet->getTotalRecovery()));
    }
    // The skill has its own maximum, separate from the card's, so "Lv.Max" can appear here while
    // the card's level is still a number.
    if (ZySkill* skill = card->getSkill()) {
        m_skillMaxLevel = skill->getSkillLevelMax();
        if (m_skillLevel)
            m_skillLevel->setString(levelText(skill->getSkillLevel(), m_skillMaxLevel));
    }
    if (m_cost) m_cost->setString(ZySafeFormat("%d", card->getPetDecline()));
}
