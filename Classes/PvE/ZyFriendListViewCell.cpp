// The row of a person: its layout, its states and its buttons.
#include "PvE/ZyFriendListViewCell.h"

#include <cstdlib>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "engine/base/Log.h"

namespace {
const char* const kFriendListViewCell_ccb = "friendlistViewCell.ccbi";
const char* const kFriendCellButton_normal = "zyfriendbutton_normal.png";
const char* const kFriendCellButton_selected = "zyfriendbutton_selected.png";
const char* const kFriendPicture = "pve_friend_txt.png";
const char* const kUnionFriendPicture = "pve_unionfriend_txt.png";
const char* const kAdventurerPicture = "pve_adventurer_txt.png";
const char* const kTextFont = "JLinXin.ttf";
const char* const kNumberFont = "Magneto.ttf";
const int kMainCaption = 78;
const int kHelperCaption = 85;
const int kSentCaption = 86;
const int kAddCaption = 87;
const int kIsFriendText = 419;
const int kOwnRoleText = 422;
const int kFriend = 1;
const int kAdventurer = 2;
const int kUnionFriend = 3;
const float kCaptionFontSize = 32;
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kGrey(166, 166, 166);

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

// Lets callers pass parts the layout may lack; a null node is skipped.
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

ZySprite* picture(const std::string& file) {
    // An unreadable file gives an empty sprite instead of null, so callers can scale it or hand it
    // to a button without a check.
    if (ZySprite* s = ZySprite::create(file)) return s;
    return ZySprite::create();
}

// A picture of the button scaled on each axis.
ZySprite* scaledPicture(const std::string& file, float sx, float sy) {
    ZySprite* s = picture(file);
    s->setScaleX(sx);
    s->setScaleY(sy);
    return s;
}

// Shows the file in a sprite of the layout.
void setPicture(ZySprite* sprite, const std::string& file) {
    if (!sprite) return;
    // If the file cannot be loaded, the sprite keeps the picture it had.
    if (ZySprite* loaded = ZySprite::create(file)) {
        // Texture and rectangle have to change together: the old rectangle would cut the wrong
        // area out of the new texture.
        sprite->setTexture(loaded->getTexture());
        sprite->setTextureRect(loaded->getTextureRect());
    }
}

// Compares the role ids as text. If the player or either id is missing the answer is false, so
// such a record is treated as somebody else's.
bool isOwnRole(const ZyFriendData* record) {
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    engine::String* mine = player ? player->getRoleId() : nullptr;
    engine::String* theirs = record->getRoleId();
    return mine && theirs && mine->getString() == theirs->getString();
}
}  // namespace

ZyFriendListViewCell* ZyFriendListViewCell::create() {
    // The pet resources are loaded first, because initFromLayout builds the head cell.
    ResourceManager::sharedInstance()->loadPetsResource();
    auto* cell = new ZyFriendListViewCell();
    return engine::finishCreate(cell, cell->initFromLayout());
}

ZyFriendListViewCell::~ZyFriendListViewCell() {
    // Null when the layout could not be read, in which case there is nothing to remove.
    if (m_layout) m_layout->removeFromParent();
}

// Reads the layout, puts a real head cell in place of its placeholder and adjusts the positions of
// some parts. Only an unreadable layout makes it fail; a part with a missing tag or another type
// stays null and is passed over later.
bool ZyFriendListViewCell::initFromLayout() {
    if (!init()) return false;
    m_layout = ZyEffectManager::GET_CCBI_Node(kFriendListViewCell_ccb);
    if (!m_layout) {
        engine::log("ZyFriendListViewCell: cannot read %s", kFriendListViewCell_ccb);
        return false;
    }
    addChild(m_layout);
    setContentSize(m_layout->getContentSize());
    auto sprite = [this](int tag) { return dynamic_cast<ZySprite*>(m_layout->getChildByTag(tag)); };
    auto label = [this](int tag) { return dynamic_cast<ZyLabel*>(m_layout->getChildByTag(tag)); };
    auto button = [this](int tag) { return dynamic_cast<ZyButton*>(m_layout->getChildByTag(tag)); };

    // The placeholder only supplies a position and a drawing order. Both are read before it is
    // removed, and the head sits 2 points lower than it did. Should the head cell not be created,
    // the placeholder goes all the same and m_head stays null.
    if (engine::Node* placeholder = m_layout->getChildByTag(kHeadTag)) {
        m_head = ZyPetHeaderCellInList::create();
        if (m_head) {
            m_head->setPosition(placeholder->getPosition() - engine::Point(0, 2));
            m_head->setSortedInfoFont(kNumberFont);
            m_layout->addChild(m_head, placeholder->getZOrder());
        }
        placeholder->removeFromParent();
    }
    m_mainButton = button(kMainButtonTag);
    if (m_mainButton) {
        m_mainButton->setButtonImage(picture(kFriendCellButton_normal),
                                     picture(kFriendCellButton_selected), nullptr);
        m_mainButton->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // Shifts the button from its place in the layout, so this may run only once per row: (100,
        // 20) becomes (243, 35).
        m_mainButton->setPosition(m_mainButton->getPosition() + engine::Point(143, 15));
        setCaption(kMainCaption, kWhite);
    }
    // The accept and refuse buttons get no pictures here. setIsApply supplies them when a row
    // first shows an application, and takes a missing picture as the sign that this is still to be
    // done.
    m_acceptButton = button(kAcceptButtonTag);
    m_refuseButton = button(kRefuseButtonTag);
    m_nickName = label(kNickNameTag);
    m_level = label(kLevelTag);
    // The x coordinate is fixed at 585 whatever the layout says; only y follows the layout, 3
    // points higher.
    if (m_level) m_level->setPosition(engine::Point(585, m_level->getPosition().y + 3));
    m_lastLoginMark = sprite(kLastLoginMarkTag);
    m_lastLogin = label(kLastLoginTag);
    // The login text is placed where its mark stands. showByListKind switches the two in opposite
    // directions.
    if (m_lastLogin && m_lastLoginMark) m_lastLogin->setPosition(m_lastLoginMark->getPosition());
    m_typePicture = sprite(kTypePictureTag);
    m_strangerMark = sprite(kStrangerMarkTag);
    m_noHelpMark = sprite(kNoHelpMarkTag);
    m_helpMark = sprite(kHelpMarkTag);
    return true;
}

// Returns null for a tag outside these five, and also for a mark the layout did not contain.
ZySprite* ZyFriendListViewCell::getMark(int tag) const {
    switch (tag) {
    case kTypePictureTag: return m_typePicture;
    case kLastLoginMarkTag: return m_lastLoginMark;
    case kStrangerMarkTag: return m_strangerMark;
    case kNoHelpMarkTag: return m_noHelpMark;
    case kHelpMarkTag: return m_helpMark;
    default: return nullptr;
    }
}

void ZyFriendListViewCell::setFriendData(ZyFriendData* record) {
    // A null record is stored, but updateUI then returns at once, so the row keeps its previous
    // look.
    m_friend = record;
    updateUI();
}

// The order matters, as later steps override earlier ones. showByListKind sets the state for the
// list, then showHelpType corrects it for the person: a union friend among the helpers has the
// type picture hidden by the first and shown by the second. The tutorial's hiding comes last so
// that neither can undo it.
void ZyFriendListViewCell::updateUI() {
    if (!m_friend) return;
    showByListKind();
    showHead();
    showHelpType();
    if (m_nickName) {
        engine::String* name = m_friend->getNickName();
        m_nickName->setString(name ? name->getString() : std::string());
    }
    if (m_level) m_level->setString(ZySafeFormat("Lv. %3d", m_friend->getRoleLevel()));
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning()) {
        show(m_lastLoginMark, false);
        show(m_lastLogin, false);
        show(m_level, false);
    }
}

// Search results and applications share their marks and the login text and differ in the buttons.
// Helpers get the choose caption and no level. Any other list kind changes nothing here.
void ZyFriendListViewCell::showByListKind() {
    const int kind = m_friend->getListKind();
    if (kind == kListSearch || kind == kListApplications) {
        show(m_typePicture, false);
        show(m_strangerMark, true);
        show(m_noHelpMark, false);
        show(m_helpMark, false);
        show(m_lastLoginMark, false);
        if (m_lastLogin) {
            engine::String* login = m_friend->getLastLogin();
            // A missing login string counts as 0, and strtoll also gives 0 for text that does not
            // begin with a number.
            const int64_t seconds = login ? std::strtoll(login->getCString(), nullptr, 10) : 0;
            m_lastLogin->setString(compTime(seconds)->getString());
            m_lastLogin->setVisible(true);
        }
        // Applications are decided before friendship is looked at. In a search, the player's own
        // role takes the same path as a friend, so no request button is offered for it.
        if (kind == kListApplications)
            setIsApply();
        else if (m_friend->getHelpType() == kFriend || isOwnRole(m_friend))
            setIsFriend();
        else
            setIsNotFriend();
    } else if (kind == kListHelpers) {
        show(m_typePicture, m_friend->getHelpType() == kFriend);
        show(m_lastLoginMark, true);
        show(m_lastLogin, false);
        setCaption(kHelperCaption, kWhite);
        // updateUI still writes the level text afterwards, but that does not make the label
        // visible again.
        show(m_level, false);
    }
}

void ZyFriendListViewCell::showHead() {
    if (!m_head) return;
    ZyPetData* pet = m_friend->getLeaderPet();
    // A helper without a leader pet lends nothing: no head to show or to tap.
    m_head->setVisible(pet != nullptr);
    if (!pet) return;
    // Reached only with a pet. The cell is refilled completely each time, since a reused row still
    // has the former person's head.
    m_head->setHeaderImage(pet->getPetLooks(), pet->getPetProperty(), pet->getPetSubProperty(),
                           pet->getPlusSum());
    m_head->setSortedInfo(ZySafeFormat("Lv.%d", pet->getPetLevel()));
    if (ZyLabel* info = m_head->getSortedInfoLabel()) info->setAnchorPoint(engine::Point(0, 0));
    m_head->setSortedInfoVisible(true);
}

// Friends and union friends show their type picture and one of the two help marks; adventurers
// show the stranger mark instead. A type other than these three leaves what showByListKind chose.
void ZyFriendListViewCell::showHelpType() {
    const int type = m_friend->getHelpType();
    if (type == kFriend || type == kUnionFriend) {
        setPicture(m_typePicture, type == kFriend ? kFriendPicture : kUnionFriendPicture);
        show(m_typePicture, true);
        show(m_strangerMark, false);
        show(m_lastLoginMark, false);
        // The two marks take opposite values from the same flag, so one of them is visible at a
        // time.
        show(m_helpMark, m_friend->hasHelped());
        show(m_noHelpMark, !m_friend->hasHelped());
    } else if (type == kAdventurer) {
        // The adventurer's picture is put into the sprite although the next line hides it, so a
        // friend's picture does not remain there in a reused row.
        setPicture(m_typePicture, kAdventurerPicture);
        show(m_typePicture, false);
        show(m_lastLoginMark, true);
        show(m_strangerMark, true);
        show(m_noHelpMark, false);
        show(m_helpMark, false);
    }
}

void ZyFriendListViewCell::setCaption(int id, const engine::Color3& color) {
    if (!m_mainButton) return;
    m_mainButton->addButtonText(text(id), kTextFont, kCaptionFontSize, color, engine::Point());
    // Read back from the button after each change of text, so that setIsFriend hides the label the
    // button uses now.
    m_caption = m_mainButton->getTextLabel();
}

// The first callback serves both the main button and the accept button, as a row offers one or the
// other. The second belongs to the refuse button alone.
void ZyFriendListViewCell::setBattleButtonCallBack(engine::Object* target,
                                                   engine::ObjectSelector selector,
                                                   engine::Object* parameter,
                                                   engine::Object* secondTarget,
                                                   engine::ObjectSelector secondSelector,
                                                   engine::Object* secondParameter) {
    if (m_mainButton) {
        m_mainButton->setTouchEventCallBack(target, selector);
        m_mainButton->setCallbackParamater(parameter);
    }
    // Accept and refuse are wired only as a pair; if the layout lacks one of them, the other gets
    // no callback either.
    if (m_acceptButton && m_refuseButton) {
        m_acceptButton->setTouchEventCallBack(target, selector);
        m_acceptButton->setCallbackParamater(parameter);
        m_refuseButton->setTouchEventCallBack(secondTarget, secondSelector);
        m_refuseButton->setCallbackParamater(secondParameter);
    }
}

void ZyFriendListViewCell::setPetHeadButtonCallback(engine::Object* target,
                                                    engine::ObjectSelector selector,
                                                    engine::Object* parameter) {
    // Without a head the internal check reports it and no callback is set.
    if (!ZY_ASSERT(m_head)) return;
    // Tap and hold lead to the same callback with the same parameter.
    m_head->setHeaderTouchEvent(target, selector, parameter);
    m_head->setHeaderHoldTouchEvent(target, selector, parameter);
}

void ZyFriendListViewCell::setIsNotFriend() { showRequestButton(kAddCaption, kWhite); }

void ZyFriendListViewCell::setHasSentRequest() {
    // Only the caption and its colour change: the button stays visible and its callback is not
    // removed here. m_requestSent records that the request has gone out.
    showRequestButton(kSentCaption, kGrey);
    m_requestSent = true;
}

void ZyFriendListViewCell::showRequestButton(int caption, const engine::Color3& color) {
    // A row reused from a friend's shows its button again.
    show(m_friendLabel, false);
    // setIsFriend may have hidden the button for the person this row showed before.
    show(m_mainButton, true);
    setCaption(caption, color);
}

void ZyFriendListViewCell::setIsFriend() {
    // The caption is hidden as well as the button itself at the end, and the text label takes
    // their place.
    show(m_caption, false);
    show(m_friendLabel, true);
    // The label is made the first time a row needs it; until then it is null, which show passes
    // over. Without a record the friend text is chosen.
    if (!m_friendLabel) {
        m_friendLabel = ZyLabel::create(
            text(m_friend && isOwnRole(m_friend) ? kOwnRoleText : kIsFriendText), kTextFont, 24);
        m_friendLabel->setPosition(engine::Point(508, 36));
        m_layout->addChild(m_friendLabel, 1);
    }
    show(m_mainButton, false);
}

void ZyFriendListViewCell::setIsApply() {
    // A normal picture on the accept button means this has run before. Stopping here keeps the
    // offset below from being added twice, which would move the buttons further at each refill.
    if (!m_acceptButton || !m_refuseButton || m_acceptButton->getNormalImage()) return;
    // The pressed picture is scaled larger than the normal one, 0.95 by 0.9 against 0.7 by 0.8, so
    // the button grows under the finger.
    m_acceptButton->setButtonImage(scaledPicture("ok.png", 0.7f, 0.8f),
                                   scaledPicture("ok_selected.png", 0.95f, 0.9f), nullptr);
    m_acceptButton->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_acceptButton->setPosition(m_acceptButton->getPosition() + engine::Point(-25, -19.9f));
    m_refuseButton->setButtonImage(scaledPicture("reduce.png", 0.7f, 0.8f),
                                   scaledPicture("reduce_selected.png", 0.95f, 0.9f), nullptr);
    m_refuseButton->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // Placed from the accept button's new position, so it has to follow the move above. With
    // accept laid out at (400, 40), accept goes to (375, 20.1) and refuse to (470, 20.1), wherever
    // the layout had put refuse.
    m_refuseButton->setPosition(m_acceptButton->getPosition() + engine::Point(95, 0));
    show(m_mainButton, false);
}
