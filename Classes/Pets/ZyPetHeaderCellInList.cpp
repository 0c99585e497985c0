// The pet cell of the card lists.
#include "Pets/ZyPetHeaderCellInList.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/actions/ActionInterval.h"

namespace {
// Draws one card in a scrolling grid and lets the grid use the same cell again for another card.
// init builds the head button, borders, labels and marks once and hides all but the head; later
// calls mostly switch visibility, text and colour. A grid usually calls showCardHead and
// showSortedInfo for the card and then sets the state marks. The cell remembers its card, so that
// penetrate can refresh it in place when that card changes elsewhere. Setters touch just their own
// part, so whatever a previous card left on must be switched off by its own setter.
const char* const kNumberFont = "Magneto.ttf";
const char* const kTextFont = "JLinXin.ttf";
const char* const kSortInfoFont = "Magneto.ttf";
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kGreyed(100, 100, 100);
const engine::Color3 kBadgeRed(255, 0, 0);
const int kUsingText = 133;
const int kLevelLackText = 134;
const int kCommandLackText = 135;
const uint8_t kHandBookSeenOpacity = 125;

// A frame of the team-information sheet, or an empty sprite, so that a cell is always whole.
ZySprite* picture(const std::string& name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    return ZySprite::create();
}

// The label starts hidden and belongs to the parent node; the cell keeps a plain pointer to it.
ZyLabel* stateText(int id, const engine::Point& at, engine::Node* parent) {
    ZyLabel* label = ZyLabel::create(CGameData::sharedInstance()->GetDisStr(id), kTextFont, 20);
    label->setPosition(at);
    label->setVisible(false);
    parent->addChild(label, 2);
    return label;
}

// Accepts null, because a type icon looked up by tag may not exist.
void show(engine::Node* node, bool visible) {
    if (node && node->isVisible() != visible) node->setVisible(visible);
}
}  // namespace

ZyPetHeaderCellInList* ZyPetHeaderCellInList::create() {
    auto* cell = new ZyPetHeaderCellInList();
    return engine::finishCreate(cell, cell->init());
}

bool ZyPetHeaderCellInList::init() {
    if (!engine::TableViewCell::init()) return false;
    // Has to come before the pictures below: they are looked up by frame name, and a frame not yet
    // loaded would give an empty sprite.
    ResourceManager::sharedInstance()->loadPetsManageSceneResource();
    m_head = ZyHeadCellFactory::createButton(ZyHeadCellFactory::kLooksEmpty, -1, -1, 0);
    // The head is the one part whose absence fails init. The other methods use it without a check.
    if (!m_head) return false;
    // A drag that starts on a cell scrolls the grid.
    m_head->setSwallowTouches(false);
    const engine::Size button = m_head->getContentSize();
    // The head gets a margin of 2.5 on each side. A head 113 high, for example, gives h = 118 and
    // a middle at 59.
    const float w = button.width + 5, h = button.height + 5;
    const engine::Point middle(w / 2, h / 2);
    m_head->setPosition(middle);
    addChild(m_head, 0);

    m_selectedBorder = picture("pets_selected_border.png");
    m_selectedBorder->setPosition(middle);
    m_selectedBorder->setVisible(false);
    addChild(m_selectedBorder, 1);

    m_sortedInfo = ZyLabel::create("Lv.0", kNumberFont, 22);
    m_sortedInfo->setPosition(engine::Point(w / 2, 3));
    m_sortedInfo->setVisible(false);
    addChild(m_sortedInfo, 1);

    // The three state texts share this spot, 22 below the middle; with h = 118 that is y = 37.
    const engine::Point textAt(w / 2, h / 2 - 22);
    m_usingLabel = stateText(kUsingText, textAt, this);
    m_levelLackLabel = stateText(kLevelLackText, textAt, this);
    m_commandLackLabel = stateText(kCommandLackText, textAt, this);

    m_equipedMark = picture("equiped.png");
    m_equipedMark->setPosition(engine::Point(w / 2 + 35, h / 2 + 35));
    m_equipedMark->setVisible(false);
    addChild(m_equipedMark, 3);

    // The layers rise from the head at 0 through borders and sort text at 1, state texts at 2 and
    // the equipped mark at 3 to this badge at 4 and its number at 5. Type icons lie above them
    // all.
    m_mulSelectedBg = picture("mulSelectedBg.png");
    m_mulSelectedBg->setPosition(middle);
    m_mulSelectedBg->setVisible(false);
    addChild(m_mulSelectedBg, 4);
    m_mulSelectedLabel = ZyLabel::create("", kNumberFont, 20);
    m_mulSelectedLabel->setColor(kBadgeRed);
    m_mulSelectedLabel->setPosition(middle);
    m_mulSelectedLabel->setVisible(false);
    addChild(m_mulSelectedLabel, 5);

    m_goodCardBorder = picture("goodcardborder.png");
    m_goodCardBorder->setAnchorPoint(engine::Point(0, 0));
    // Anchored at its lower left corner, the border starts 2 outside the cell on the left and at
    // the bottom.
    m_goodCardBorder->setPosition(engine::Point(-2, -2));
    m_goodCardBorder->setVisible(false);
    addChild(m_goodCardBorder, 1);

    // The cell takes its size from the choice border, not from the head, so the border must exist
    // by now.
    setContentSize(m_selectedBorder->getContentSize());
    return true;
}

void ZyPetHeaderCellInList::setHeaderImage(int looks, int mainProperty, int subProperty, int plus) {
    ZyHeadCellFactory::fixButton(m_head, looks, mainProperty, subProperty, plus);
}

void ZyPetHeaderCellInList::setHeaderTouchValidRectInWorldSpace(const engine::Rect& rect) {
    m_head->setClipRect(rect);
}

void ZyPetHeaderCellInList::setHeaderTouchEvent(engine::Object* target,
                                                engine::ObjectSelector selector,
                                                engine::Object* object) {
    m_head->setTouchEventCallBack(target, selector);
    m_head->setCallbackParamater(object);
}

void ZyPetHeaderCellInList::setHeaderHoldTouchEvent(engine::Object* target,
                                                    engine::ObjectSelector selector,
                                                    engine::Object* object) {
    // Without a target the selector and object are dropped too, so nothing of the previous card
    // stays behind.
    if (!target) {
        m_head->setHoldCallback(nullptr, nullptr, nullptr);
        return;
    }
    m_head->setHoldCallback(target, selector, object);
}

// Draws nothing. A type of -1 makes setHeaderType leave that icon out, so call this first and
// setHeaderType after it.
void ZyPetHeaderCellInList::setPetType(ZyCardData* card) {
    m_petTypes[0] = card ? card->getPetType() : -1;
    m_petTypes[1] = card ? card->getPetType2() : -1;
}

void ZyPetHeaderCellInList::setHeaderType() {
    const float half = m_head->getContentSize().height / 2;
    const int tags[2] = {kFirstTypeIconTag, kSecondTypeIconTag};
    const float heights[2] = {half + 37, half + 7};
    for (int i = 0; i < 2; ++i) {
        // The old icon goes before the type is checked. A card with one type thus loses the second
        // icon left by the card shown before it.
        if (getChildByTag(tags[i])) removeChildByTag(tags[i], true);
        if (m_petTypes[i] < 0) continue;
        // Type 3 gives "petType03.png". A missing picture is replaced by an empty sprite, so the
        // tag can still be found.
        ZySprite* icon = ZySprite::create(ZySafeFormat("petType%02d.png", m_petTypes[i]));
        if (!icon) icon = ZySprite::create();
        icon->setAnchorPoint(engine::Point(0, 0.5f));
        icon->setPosition(engine::Point(3, heights[i]));
        addChild(icon, kTypeIconZOrder, tags[i]);
    }
}

void ZyPetHeaderCellInList::setSortedIconvisible(bool visible) {
    for (int tag : {kFirstTypeIconTag, kSecondTypeIconTag}) show(getChildByTag(tag), visible);
}

void ZyPetHeaderCellInList::setSortedInfo(const std::string& text) {
    // The label is touched only when the text differs, which spares work when a cell is redrawn
    // unchanged.
    if (m_sortedInfo->getString() != text) m_sortedInfo->setString(text);
}

void ZyPetHeaderCellInList::setSortedInfoFont(const std::string& fontFile) {
    if (m_sortedInfo->getFontName() != fontFile) m_sortedInfo->setFontName(fontFile);
}

void ZyPetHeaderCellInList::setSortedInfoColor(const engine::Color3& color) {
    m_sortedInfo->setColor(color);
}

void ZyPetHeaderCellInList::setSortedInfoVisible(bool visible) { show(m_sortedInfo, visible); }

// The card must not be null. The sort line and state marks are left alone and have to be set
// separately.
void ZyPetHeaderCellInList::showCardHead(ZyCardData* card) {
    setCardData(card);
    setHeaderImage(card->getPetLooks(), card->getPetProperty(), card->getPetSubProperty(),
                   card->getPlusSum());
    setGoodCardVisible(ZyPetHandBookHelper::sharedInstance()->checkGoodCard(card->getPetConfId()));
}

void ZyPetHeaderCellInList::showSortedInfo(ZyCardData* card, bool typeIcon,
                                           const std::string& info) {
    setSortedInfoFont(kSortInfoFont);
    // The types are remembered in both branches, so getPetType answers for this card even when no
    // icon is drawn.
    setPetType(card);
    if (typeIcon) {
        // The icons are made anew for this card before they are shown; in the other branch, older
        // icons are merely hidden.
        setHeaderType();
        setSortedIconvisible(true);
        setSortedInfoVisible(false);
    } else {
        setSortedInfo(info);
        setSortedInfoVisible(true);
        setSortedIconvisible(false);
    }
}

// This records the flag and tints the head. It does not change the touch callbacks, so a tap
// handler has to ask isDisabled itself.
void ZyPetHeaderCellInList::setDisabled(bool disabled) {
    m_disabled = disabled;
    m_head->setColor(disabled ? kGreyed : kWhite);
}

void ZyPetHeaderCellInList::setSelected(bool selected) {
    // A real change hides the badge in both directions, so call setSelected first and show the
    // badge and its number afterwards. Repeating the same value leaves a shown badge in place.
    if (m_selected == selected) return;
    m_selected = selected;
    show(m_selectedBorder, selected);
    setMulSelectedBgVisible(false);
    setMulSelectedNumVisible(false);
}

// The card held, the type icons, the equipped mark and the good-card border are not part of this;
// they have their own setters.
void ZyPetHeaderCellInList::clearPet() {
    setHeaderImage(ZyHeadCellFactory::kLooksEmpty, -1, -1, 0);
    setSortedInfoVisible(false);
    setUsing(false);
    setLevelLack(false);
    setCommandLack(false);
    setSelected(false);
}

void ZyPetHeaderCellInList::setUsing(bool on) {
    m_using = on;
    show(m_usingLabel, on);
}

void ZyPetHeaderCellInList::setLevelLack(bool on) {
    m_levelLack = on;
    show(m_levelLackLabel, on);
}

void ZyPetHeaderCellInList::setCommandLack(bool on) {
    m_commandLack = on;
    show(m_commandLackLabel, on);
}

void ZyPetHeaderCellInList::setEquiped(bool on) {
    // A redraw of an equipped cell keeps its blink going rather than starting it again.
    if (on == m_equiped && (!on || m_equipedMark->getActionByTag(kEquipedBlinkTag))) return;
    m_equiped = on;
    m_equipedMark->stopActionByTag(kEquipedBlinkTag);
    // The blink may have been stopped halfway, say at opacity 120, so full opacity is restored
    // first.
    m_equipedMark->setOpacity(255);
    show(m_equipedMark, on);
    if (!on) return;
    // One round takes 3 seconds: 1.5 down to opacity 50 and 1.5 back to 255.
    engine::Action* blink = engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeTo::create(1.5f, 50), engine::FadeTo::create(1.5f, 255)}));
    // The tag is what lets the test at the top find a running blink and stopActionByTag end it.
    blink->setTag(kEquipedBlinkTag);
    m_equipedMark->runAction(blink);
}

void ZyPetHeaderCellInList::setGoodCardVisible(bool visible) { show(m_goodCardBorder, visible); }

bool ZyPetHeaderCellInList::isGoodCardVisible() const { return m_goodCardBorder->isVisible(); }

// Any other type, kZyHandBookNone included, changes neither the opacity nor the remembered type,
// so a reused cell keeps its last look.
void ZyPetHeaderCellInList::setHandBookType(int type) {
    if (type == kZyHandBookOwned)
        m_head->setOpacity(255);
    else if (type == kZyHandBookSeen)
        m_head->setOpacity(kHandBookSeenOpacity);
    else
        return;
    m_handBookType = type;
}

void ZyPetHeaderCellInList::setMulSelectedBgVisible(bool visible) {
    show(m_mulSelectedBg, visible);
}

void ZyPetHeaderCellInList::setMulSelectedNumVisible(bool visible) {
    show(m_mulSelectedLabel, visible);
}

// Sets the text but does not show it; the badge and its number have separate visibility switches.
void ZyPetHeaderCellInList::setMulSelectedNum(int n) {
    m_mulSelectedNum = n;
    m_mulSelectedLabel->setString(ZySafeFormat("%d", n));
}

// Holding the card keeps its address from being reused while the cell shows it, so the pointer
// comparison in penetrate is reliable.
void ZyPetHeaderCellInList::setCardData(ZyCardData* card) { m_card = card; }

void ZyPetHeaderCellInList::penetrate(ZyCardData* card, int kind) {
    // Cells are matched by object and not by configuration id: two pets of the same kind are
    // different cards, and only the cell with this very object is redrawn.
    if (!card || card != m_card) return;
    if (kind == ZyPenetrateCellMgr::CELL_MGR_EQUIP) {
        auto* equip = dynamic_cast<ZyEquipData*>(card);
        // For the equipment kind, "using" means that the piece has a wearer. A card that is not
        // equipment turns the text off.
        setUsing(equip && equip->getWearer());
    } else if (auto* pet = dynamic_cast<ZyPetData*>(card)) {
        // The head is drawn again because its plus sum may have changed. The sort text is not
        // refreshed here.
        setHeaderImage(pet->getPetLooks(), pet->getPetProperty(), pet->getPetSubProperty(),
                       pet->getPlusSum());
        // The pet may have put on its first piece or taken off its last.
        setEquiped(pet->hasEquip(0) || pet->hasEquip(1));
    }
}
