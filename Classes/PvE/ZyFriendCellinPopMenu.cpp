// The compact friend card: its layout and the record it shows.
#include "PvE/ZyFriendCellinPopMenu.h"

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/Utils/SafeFormat.h"
#include "engine/base/Log.h"

namespace {
const char* const kFriendInfoinPopMenu_ccb = "friendinfoinPopMenu.ccbi";
// The head sits 7 points above its place in the layout, and 8 below that once it shows a pet.
const float kHeadRaise = 7;
// Measured from the raised place: a head laid out at y 20 rests at 27 and moves to 19 once a pet
// is shown.
const float kHeadDrop = 8;

}  // namespace

ZyFriendCellinPopMenu* ZyFriendCellinPopMenu::create() {
    auto* cell = new ZyFriendCellinPopMenu();
    return engine::finishCreate(cell, cell->initFromLayout());
}

ZyFriendCellinPopMenu::~ZyFriendCellinPopMenu() {
    // The layout is null when it could not be read, as a card whose creation failed is destroyed
    // too.
    if (m_layout) m_layout->removeFromParent();
}

bool ZyFriendCellinPopMenu::initFromLayout() {
    if (!init()) return false;
    m_layout = ZyEffectManager::GET_CCBI_Node(kFriendInfoinPopMenu_ccb);
    if (!m_layout) {
        engine::log("ZyFriendCellinPopMenu: cannot read %s", kFriendInfoinPopMenu_ccb);
        return false;
    }
    addChild(m_layout);
    // A missing tag or a node of another type gives null here and for the labels below. The card
    // is still created, and updateUI checks each part before using it.
    m_head = dynamic_cast<ZyButton*>(m_layout->getChildByTag(kHeadButtonTag));
    if (m_head) {
        // Stored once at creation as the fixed point from which updateUI works out the head's
        // position.
        m_headRest = m_head->getPosition() + engine::Point(0, kHeadRaise);
        m_head->setPosition(m_headRest);
    }
    m_nickName = dynamic_cast<ZyLabel*>(m_layout->getChildByTag(kNickNameTag));
    m_level = dynamic_cast<ZyLabel*>(m_layout->getChildByTag(kLevelTag));
    m_third = dynamic_cast<ZyLabel*>(m_layout->getChildByTag(kThirdLabelTag));
    if (engine::Node* size = m_layout->getChildByTag(kSizeTag))
        setContentSize(size->getContentSize());
    return true;
}

void ZyFriendCellinPopMenu::setFriendData(ZyFriendData* friendData) {
    // Passing null lets go of the old record, but updateUI then returns at once and the card keeps
    // its last content.
    m_friend = friendData;
    updateUI();
}

void ZyFriendCellinPopMenu::updateUI() {
    if (!m_friend) return;
    // A record without a leader pet leaves the head as it was, while the name and level are still
    // updated.
    if (ZyPetData* pet = m_friend->getLeaderPet(); pet && m_head) {
        ZyHeadCellFactory::fixButton(m_head, pet->getPetLooks(), pet->getPetProperty(),
                                     pet->getPetSubProperty(), pet->getPlusSum());
        m_head->setAnchorPoint(engine::Point(0, 0));
        // From its rest place, so that showing another record does not move it further.
        m_head->setPosition(m_headRest - engine::Point(0, kHeadDrop));
    }
    if (m_nickName) {
        engine::String* name = m_friend->getNickName();
        m_nickName->setString(name ? name->getString() : std::string());
    }
    if (m_level) m_level->setString(ZySafeFormat("Lv. %d", m_friend->getRoleLevel()));
}
