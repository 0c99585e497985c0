// The mail list's rows.
#include "Mail/ZyMailItem.h"

#include "Global/Data/CGameData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/StringUtil.h"
#include "Global/Utils/ZyAssert.h"
#include "Mail/ZyMailDataIndex.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "engine/base/Values.h"

namespace {
// Builds the mail list's rows out of pictures, labels and buttons, then fills and places them for
// one mail. Each kind's create runs init, which makes the parts with placeholder texts;
// parseMailData copies the mail into them, parseMailButton adds what a kind needs beyond that, and
// layout moves the parts, while the border and system picture keep the places init gave them. The
// base fill calls the virtual setReaded, so a kind's read look comes from the same pass. The
// normal, gift and friend-application rows call the base step first, because they build on its
// parts and on the title position it has just set.
const char* const kFont = "JLinXin.ttf";
// Ids of display texts, looked up through GetDisStr when a caption is set. A gift's button starts
// with 245; setReaded then puts 246 for a read mail or 247 for an unread one.
const int kClaimText = 245;
const int kClaimedText = 246;
const int kUnclaimedText = 247;
const int kAcceptText = 243;
const int kRefuseText = 244;
const int kGiftHeadLooks = 808;
const engine::Color3 kGiftTextColour(255, 214, 135);
const engine::Color3 kGiftTimeColour(26, 204, 255);
const engine::Color3 kClaimedTint(166, 166, 166);
const engine::Color3 kWhite(255, 255, 255);
// Below the title, the line a second text takes.
const float kSecondLine = 52;

// Falls back to a sprite made without a picture, so the init methods can place and add the result
// without testing for a missing image.
ZySprite* picture(const std::string& name) {
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}

ZyLabel* label(const std::string& text, float size, const engine::Point& anchor) {
    ZyLabel* l = ZyLabel::create(text, kFont, size);
    l->setAnchorPoint(anchor);
    return l;
}

// Gives null when the button cannot be made. The init methods that call this test for that and
// fail, so a finished row has its small buttons.
ZyButton* smallButton(int caption) {
    ZyButton* button = ZyButton::create(picture("zysortbutton_normal-139x36.png"),
                                        picture("zysortbutton_selected-139x36.png"), nullptr);
    if (button)
        button->setButtonBMLabelString(CGameData::sharedInstance()->GetDisStr(caption),
                                       engine::Point());
    return button;
}

engine::Size sizeOf(const engine::Node* node) {
    return node ? node->getContentSize() : engine::Size();
}

// The size of the picture a button shows.
engine::Size buttonSize(const ZyButton* button) {
    return button && button->getNormalImage() ? button->getNormalImage()->getContentSize()
                                              : engine::Size();
}
}  // namespace

// The base row

ZyMailItem::ZyMailItem() = default;
// Defined here because the header only forward-declares ZyMailDataIndex, and releasing the held
// mail needs its full type.
ZyMailItem::~ZyMailItem() = default;

bool ZyMailItem::init() {
    if (!ZyNode::init()) return false;
    m_head = ZyPetHeaderCellInList::create();
    if (!m_head) return false;
    addChild(m_head);
    m_border = picture("zyfriendBorder.png");
    // Both sizes can be read only now that the head cell and the border exist. With a 400 x 100
    // border and an 80 x 80 head, the row is 480 x 100 and the border's centre lies at x = 200 +
    // 40 + 25 = 265.
    const engine::Size b = borderSize(), p = headSize();
    setContentSize(engine::Size(b.width + p.width, b.height));
    m_border->setPosition(engine::Point(b.width / 2 + p.width / 2 + 25, b.height / 2),
                          kZyAlignmentBottomLeft);
    // The negative order draws the border behind the head, texts and buttons, which are added at
    // the default order.
    addChild(m_border, -1);
    m_head->setSortedInfoVisible(true);
    m_systemPicture = picture("system_mail.png");
    m_systemPicture->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_systemPicture->setPosition(engine::Point(p.width / 2 + 20, b.height / 2),
                                 kZyAlignmentBottomLeft);
    addChild(m_systemPicture);
    // The texts given to these labels are placeholders that stay until a mail is filled in.
    m_time = label("send time", 24, engine::Point(0, 0.5f));
    addChild(m_time);
    m_title = label("m_sendername", 26, engine::Point(0, 0.5f));
    addChild(m_title);
    m_level = label("Lv.m_senderLevel", 26, engine::Point(1, 0.5f));
    addChild(m_level);
    m_content = label("content", 20, engine::Point(0, 0.5f));
    m_content->setPosition(engine::Point(p.width / 2 + 10, b.height / 2 - 5));
    addChild(m_content);
    m_viewButton = ZyButton::create(picture("zymail_button.png"),
                                    picture("zymail_button_selected.png"), nullptr);
    if (!m_viewButton) return false;
    addChild(m_viewButton);
    return true;
}

engine::Size ZyMailItem::borderSize() const { return sizeOf(m_border); }
engine::Size ZyMailItem::headSize() const { return sizeOf(m_head); }

// A null mail drops the held one and returns, leaving the parts as the previous fill or init left
// them. Otherwise the head and the system picture take turns, so a row filled again for another
// kind of sender shows just one of them.
void ZyMailItem::parseMailData(ZyMailDataIndex* mail) {
    m_mail = mail;
    if (!mail) return;
    const bool system = mail->isSystemMail();
    m_head->setVisible(!system);
    m_level->setVisible(!system);
    m_systemPicture->setVisible(system);
    // A mail names no head or level of its sender: the head stays empty, the level blank.
    if (!system) m_level->setString("");
    // A virtual call: the normal row also switches its new mark here and the gift row its claim
    // button. An override must therefore cope with being run in the middle of the base fill.
    setReaded(mail->isRead());
    setSenderName(mail->getTitle());
    setContent(mail->getContent());
    setSendTime(compTime(mail->getTime())->getString());
}

void ZyMailItem::parseMailButton(ZyMailDataIndex* /*mail*/) {}

void ZyMailItem::setMailButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                                         engine::Object* parameter) {
    m_viewButton->setTouchEventCallBack(target, selector);
    m_viewButton->setCallbackParamater(parameter);
}

// Replaces the content position set in init, so that one counts only until the first layout. The
// positions depend on picture sizes and not on the texts, so a new text needs no new layout.
void ZyMailItem::layout() {
    const engine::Size b = borderSize(), p = headSize();
    m_time->setPosition(engine::Point(b.width - 135, b.height / 2 + 17));
    m_head->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_head->setPosition(engine::Point(p.width + 25, b.height / 2));
    m_title->setPosition(engine::Point(p.width + 35, p.height / 2 + 20));
    m_content->setPosition(engine::Point(p.width + 25, p.height / 2 - 20));
    m_level->setPosition(engine::Point(p.width + b.width - 126, b.height / 2 + 28));
    m_viewButton->setPosition(engine::Point(b.width - 85, b.height / 2 - 26),
                              kZyAlignmentBottomLeft);
}

// Tap and hold share one callback and one parameter, so the receiver cannot tell them apart by
// these arguments.
void ZyMailItem::setPetHeadButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                                            engine::Object* parameter) {
    if (!ZY_ASSERT(m_head)) return;
    m_head->setHeaderTouchEvent(target, selector, parameter);
    m_head->setHeaderHoldTouchEvent(target, selector, parameter);
}

// Overrides must call this, since isReaded answers from the flag kept here. The flag belongs to
// the row alone; the mail object is not changed.
void ZyMailItem::setReaded(bool read) { m_read = read; }

void ZyMailItem::setPetLeaderHead(int looks, int property, int subProperty, int plus) {
    if (!ZY_ASSERT(m_head)) return;
    m_head->setHeaderImage(looks, property, subProperty, plus);
}

// Writes into the head cell's own sort text, which is separate from the level label that
// setSenderLevel fills.
void ZyMailItem::setPetLeaderLevel(int level) {
    if (!ZY_ASSERT(m_head)) return;
    m_head->setSortedInfo(ZySafeFormat("Lv.%d", level));
}

void ZyMailItem::setSenderName(const std::string& name) {
    if (m_title) m_title->setString(name);
}

void ZyMailItem::setSenderLevel(int level) {
    if (!ZY_ASSERT(m_level)) return;
    m_level->setString(ZySafeFormat("Lv.%d", level));
}

void ZyMailItem::setSendTime(const std::string& text) {
    if (m_time) m_time->setString(text);
}

void ZyMailItem::setContent(const std::string& text) {
    const char* end = text.c_str();
    // Steps by whole characters so that a multi-byte one is never cut in half: 20 characters of
    // three bytes each end after 15, at byte 45. The terminator is tested before each step, so a
    // shorter or empty text stops at its end.
    for (int i = 0; i < kContentCharacters && *end; ++i) end = StringUtil::CharNext(end);
    m_shortContent.assign(text.c_str(), end);
    if (m_content) m_content->setString(m_shortContent);
}

void ZyMailItem::showSenderLevel(bool show) {
    if (!ZY_ASSERT(m_level)) return;
    m_level->setVisible(show);
}

void ZyMailItem::showSendTime(bool show) {
    if (!ZY_ASSERT(m_time)) return;
    m_time->setVisible(show);
}

void ZyMailItem::showViewBtn(bool show) {
    if (m_viewButton) m_viewButton->setVisible(show);
}

// The normal mail

ZyMailNormalItem* ZyMailNormalItem::create() {
    auto* item = new ZyMailNormalItem();
    return engine::finishCreate(item, item->init());
}

bool ZyMailNormalItem::init() {
    if (!ZyMailItem::init()) return false;
    m_newMark = picture("new.png");
    addChild(m_newMark, 2);
    return true;
}

void ZyMailNormalItem::parseMailData(ZyMailDataIndex* mail) {
    ZyMailItem::parseMailData(mail);
    if (!mail) return;
    if (mail->isRead()) {
        // A row shown earlier for an unread mail may be stopped partway through a fade, so its
        // full opacity is restored before the mark is hidden. Calling setReaded alone changes only
        // the mark's visibility and leaves the fade running.
        m_newMark->stopAllActions();
        m_newMark->setOpacity(255);
        m_newMark->setVisible(false);
    } else {
        m_newMark->setVisible(true);
        createRepeatFadeAction(m_newMark);
    }
}

void ZyMailNormalItem::layout() {
    ZyMailItem::layout();
    const engine::Size b = borderSize(), p = headSize();
    m_newMark->setPosition(engine::Point(p.width / 2, b.height / 2 + 30), kZyAlignmentBottomLeft);
    // Extra buttons line up from the right edge leftwards, ten units in. In a row 480 wide with
    // buttons 139 wide, the first centre is at 480 - 69.5 - 10 = 400.5 and the second at 261.5.
    // Captions pair with buttons by index, and a button without one is still placed. Both are only
    // positioned here; whoever fills the arrays must also add them to the row.
    for (unsigned i = 0; i < m_extraButtons->count(); ++i) {
        auto* button = m_extraButtons->objectAtIndexAs<ZyButton>(i);
        if (!button) continue;
        const engine::Size s = buttonSize(button);
        const engine::Point at(b.width + p.width - s.width * (static_cast<float>(i) + 0.5f) - 10,
                               s.height / 2 + 10);
        button->setPosition(at, kZyAlignmentBottomLeft);
        if (auto* caption = dynamic_cast<engine::Node*>(
                i < m_extraLabels->count() ? m_extraLabels->objectAtIndex(i) : nullptr))
            caption->setPosition(ZyGetScreenPoint(at.x, at.y, kZyAlignmentBottomLeft));
    }
}

void ZyMailNormalItem::setReaded(bool read) {
    ZyMailItem::setReaded(read);
    if (m_newMark) m_newMark->setVisible(!read);
}

// The gift mail

ZyMailGiftItem* ZyMailGiftItem::create() {
    auto* item = new ZyMailGiftItem();
    return engine::finishCreate(item, item->init());
}

bool ZyMailGiftItem::init() {
    if (!ZyMailItem::init()) return false;
    m_claimButton = smallButton(kClaimText);
    if (!m_claimButton) return false;
    addChild(m_claimButton);
    m_giftText = label("", 22, engine::Point(1, 0.5f));
    m_giftText->setColor(kGiftTextColour);
    addChild(m_giftText);
    // Holds until a mail is filled in: parseMailData sets the label's visibility again by the kind
    // of sender, and blanks its text when the head is shown.
    getLevelLabel()->setVisible(false);
    return true;
}

// Runs the whole base fill, so calling this alone also fills the row. The head picture and the
// hidden sort text are set afterwards, and also for a null mail, as they do not depend on it.
void ZyMailGiftItem::parseMailButton(ZyMailDataIndex* mail) {
    ZyMailItem::parseMailData(mail);
    setPetLeaderHead(kGiftHeadLooks, -1, -1, 0);
    getHeadCell()->setSortedInfoVisible(false);
}

void ZyMailGiftItem::setMailButtonTouchEvent(engine::Object* target,
                                             engine::ObjectSelector selector,
                                             engine::Object* parameter) {
    ZyMailItem::setMailButtonTouchEvent(target, selector, parameter);
    // With a parameter given, only the view button is wired and the claim button keeps whatever
    // callback it had. Without one, the view button hands over null while the claim button hands
    // over the row, from which the receiver can reach the mail.
    if (parameter) return;
    m_claimButton->setTouchEventCallBack(target, selector);
    m_claimButton->setCallbackParamater(this);
}

void ZyMailGiftItem::layout() {
    ZyMailItem::layout();
    const engine::Size b = borderSize(), p = headSize(), s = buttonSize(m_claimButton);
    m_claimButton->setPosition(
        engine::Point(b.width + p.width - s.width / 2 - 10, s.height / 2 + 10),
        kZyAlignmentBottomLeft);
    ZyLabel* time = getTimeLabel();
    time->setAnchorPoint(engine::Point(1, 0.5f));
    time->setColor(kGiftTimeColour);
    time->setFontSize(22);
    time->setPosition(engine::Point(b.width + p.width - 14, b.height - 28));
    m_giftText->setAnchorPoint(engine::Point(0, 0.5f));
    // Read after the base layout, which has just placed the title. For a head 80 high the title is
    // at y = 60, and the gift text goes to 60 - 52 = 8.
    const engine::Point title = getTitleLabel()->getPosition();
    m_giftText->setPosition(engine::Point(title.x, title.y - kSecondLine));
}

void ZyMailGiftItem::setReaded(bool read) {
    ZyMailItem::setReaded(read);
    // A row whose claim button is not made yet only records the flag.
    if (!m_claimButton) return;
    m_claimButton->setColor(read ? kClaimedTint : kWhite);
    m_claimButton->setButtonBMLabelString(
        CGameData::sharedInstance()->GetDisStr(read ? kClaimedText : kUnclaimedText),
        engine::Point());
}

// The friend application

ZyMailFriendRequestItem* ZyMailFriendRequestItem::create() {
    auto* item = new ZyMailFriendRequestItem();
    return engine::finishCreate(item, item->init());
}

bool ZyMailFriendRequestItem::init() {
    if (!ZyMailItem::init()) return false;
    m_first = smallButton(kAcceptText);
    m_second = smallButton(kRefuseText);
    if (!m_first || !m_second) return false;
    addChild(m_first);
    addChild(m_second);
    return true;
}

void ZyMailFriendRequestItem::layout() {
    ZyMailItem::layout();
    const engine::Size b = borderSize(), p = headSize();
    const engine::Size first = buttonSize(m_first), second = buttonSize(m_second);
    const float y = first.height / 2 + 10;
    m_first->setPosition(engine::Point(b.width + p.width - first.width / 2 - 10, y),
                         kZyAlignmentBottomLeft);
    // One and a half widths put this button directly left of the first, because both use the same
    // pictures: at 139 wide in a 480 wide row the centres are 400.5 and 261.5, exactly one width
    // apart.
    m_second->setPosition(engine::Point(b.width + p.width - second.width * 1.5f - 10, y),
                          kZyAlignmentBottomLeft);
    const engine::Point title = getTitleLabel()->getPosition();
    // Moves the time from the place the base layout gave it to the line under the title, clear of
    // the two buttons on the right.
    getTimeLabel()->setPosition(engine::Point(title.x, title.y - kSecondLine));
}

// The event mail

ZyMailEventItem* ZyMailEventItem::create() {
    // This kind has no init of its own, so the base parts are built, and its empty fill methods
    // never store a mail: getMail stays null.
    auto* item = new ZyMailEventItem();
    return engine::finishCreate(item, item->init());
}
