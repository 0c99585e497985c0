// A team slot.
#include "Team/ZyPetTeamHeaderCell.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/Utils/SafeFormat.h"

namespace {
// Fills one team slot from a card. Loading the layout picks the button and the two labels by tag;
// setHeadCellData then sets them from the card or switches the slot to its empty look. The
// callback setters pass straight to the button, so they have an effect only once the layout is
// loaded.
const char* const kLevelFont = "Magneto.ttf";
const int kCostText = 165;
}  // namespace

ZyPetTeamHeaderCell* ZyPetTeamHeaderCell::create() {
    auto* cell = new ZyPetTeamHeaderCell();
    return engine::finishCreate(cell, cell->init());
}

void ZyPetTeamHeaderCell::onNodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/) {
    // The cast gives null for a missing child or one of another type, so the later uses check the
    // pointers.
    m_button = dynamic_cast<ZyButton*>(getChildByTag(kButtonTag));
    if (m_button) {
        m_button->setPriorityOffset(kButtonPriorityOffset);
        // A drag that starts on a slot also moves the pages.
        m_button->setSwallowTouches(false);
    }
    m_level = dynamic_cast<ZyLabel*>(getChildByTag(kLevelTag));
    if (m_level) {
        m_level->setFontName(kLevelFont);
        // Lowers the label from where it stands now, so a second run would lower it again.
        m_level->setPosition(m_level->getPosition() - engine::Point(0, kLevelDrop));
    }
    m_cost = dynamic_cast<ZyLabel*>(getChildByTag(kCostTag));
}

void ZyPetTeamHeaderCell::setHeadCellData(ZyCardData* card) {
    // The RefPtr member keeps the card alive while the slot shows it.
    m_card = card;
    if (!card) {
        ZyHeadCellFactory::fixButton(m_button, ZyHeadCellFactory::kLooksEmpty, -1, -1, 0);
        // Hidden here, so the card path below has to make both labels visible again when a slot is
        // refilled.
        if (m_level) m_level->setVisible(false);
        if (m_cost) m_cost->setVisible(false);
        return;
    }
    ZyHeadCellFactory::fixButton(m_button, card->getPetLooks(), card->getPetProperty(),
                                 card->getPetSubProperty(), card->getPlusSum());
    if (m_level) {
        // A card at its top level shows "Lv.Max"; one at level 12 of 50 shows "Lv. 12".
        m_level->setString(card->getPetLevel() == card->getPetMaxLevel()
                               ? std::string("Lv.Max")
                               : ZySafeFormat("Lv. %d", card->getPetLevel()));
        m_level->setVisible(true);
    }
    if (m_cost) {
        m_cost->setString(ZyFormatDisStr(kCostText, card->getPetDecline()));
        m_cost->setVisible(true);
    }
}

void ZyPetTeamHeaderCell::setTouchEventCallBack(engine::Object* target,
                                                engine::ObjectSelector selector) {
    if (m_button) m_button->setTouchEventCallBack(target, selector);
}

void ZyPetTeamHeaderCell::setHoldTouchEventCallBack(engine::Object* target,
                                                    engine::ObjectSelector selector,
                                                    engine::Object* object) {
    if (m_button) m_button->setHoldCallback(target, selector, object);
}
