// The mail pop-up.
#include "Mail/ZyMailContent.h"

#include "Global/Data/CGameData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Mail/ZyMailDataIndex.h"
#include "engine/sprites/Scale9Sprite.h"

namespace {
const char* const kFont = "JLinXin.ttf";
const int kConfirmText = 224;
const int kDeleteText = 213;
const engine::Color3 kCaptionColour(250, 200, 150);

// A picture that cannot be loaded becomes an empty sprite, so the button is still built from two
// sprites.
ZySprite* picture(const std::string& name) {
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}
}  // namespace

ZyMailContent* ZyMailContent::create() {
    auto* content = new ZyMailContent();
    return engine::finishCreate(content, content->init());
}

ZyButton* ZyMailContent::boardButton(int caption) {
    ZyButton* button = ZyButton::create(picture("zysortbutton_normal-179x46.png"),
                                        picture("zysortbutton_selected-179x46.png"), nullptr);
    // A caption of -1 leaves the button blank; zero and above are text ids for GetDisStr.
    if (button && caption >= 0)
        button->setButtonBMLabelString(CGameData::sharedInstance()->GetDisStr(caption),
                                       engine::Point());
    return button;
}

bool ZyMailContent::init() {
    if (!ZyLayer::init()) return false;
    m_board = engine::Scale9Sprite::create("choseborder1.png");
    // The fallback keeps m_board non-null, since the buttons below become its children and layout
    // reads its size.
    if (!m_board) m_board = engine::Scale9Sprite::create();
    m_board->setPreferredSize(engine::Size(kBoardWidth, kBoardHeight));
    m_board->setPosition(engine::Point());
    // The negative order draws the board behind the title and text, which are its siblings in this
    // layer.
    addChild(m_board, -1);
    m_title = ZyLabel::create("", kFont, 30);
    m_title->setAnchorPoint(engine::Point(0.5f, 0.5f));
    addChild(m_title);
    m_text = ZyLabel::create("", kFont, 22, engine::Size(480, 620), engine::TextAlignment::Left,
                             engine::VerticalTextAlignment::Top);
    m_text->setAnchorPoint(engine::Point(0, 0.5f));
    addChild(m_text);
    m_confirm = boardButton(kConfirmText);
    m_delete = boardButton(kDeleteText);
    m_third = boardButton(-1);
    // A missing button fails the whole pop-up, so layout and the callback setters can use the
    // buttons without testing them.
    if (!m_confirm || !m_delete || !m_third) return false;
    // The third button exists but stays hidden; layout gives it no position.
    m_third->setVisible(false);
    m_board->addChild(m_confirm);
    m_board->addChild(m_delete);
    m_board->addChild(m_third);
    return true;
}

// Sets the texts only, and a null mail leaves the old ones. The caller runs layout afterwards, as
// ZyMailBox::showMailPopup does.
void ZyMailContent::parseMailData(ZyMailDataIndex* mail) {
    if (!mail) return;
    m_title->setString(mail->getTitle());
    m_text->setString(mail->getContent());
}

void ZyMailContent::layout() {
    const engine::Size s = m_board->getContentSize();
    m_title->setPosition(engine::Point(-20, 160));
    // With the 560 by 400 board this is (50 - 280, 10 - 200) = (-230, -190). The label is 620 high
    // and anchored at half its height, so its first line starts at -190 + 310 = 120, below the
    // title at 160.
    m_text->setPosition(engine::Point(50 - s.width / 2, 10 - s.height / 2));
    // The buttons are children of the board, so these are board coordinates from its lower left
    // corner, unlike the two labels above: 280 + 120 = 400 for confirm and 280 - 120 = 160 for
    // delete.
    m_confirm->setPosition(engine::Point(s.width / 2 + 120, 50), kZyAlignmentBottomLeft);
    m_delete->setPosition(engine::Point(s.width / 2 - 120, 50), kZyAlignmentBottomLeft);
}

void ZyMailContent::ConfirmButtonTouchCallBack(engine::Object* target,
                                               engine::ObjectSelector selector) {
    m_confirm->setTouchEventCallBack(target, selector);
}

void ZyMailContent::DeleteButtonTouchCallBack(engine::Object* target,
                                              engine::ObjectSelector selector,
                                              engine::Object* parameter) {
    m_delete->setTouchEventCallBack(target, selector);
    // Whoever sets the parameter must keep it alive while the button can be pressed; ZyMailBox
    // does so with m_popupMailId.
    m_delete->setCallbackParamater(parameter);
}

// The normal mail's pop-up

ZyMailNormalContent* ZyMailNormalContent::create() {
    auto* content = new ZyMailNormalContent();
    return engine::finishCreate(content, content->init());
}

bool ZyMailNormalContent::init() {
    // The base builds the board and its three buttons first; the two extra buttons are added to
    // the layer itself and not to the board.
    if (!ZyMailContent::init()) return false;
    for (int i = 0; i < 2; ++i) {
        m_buttons[i] = boardButton(-1);
        if (!m_buttons[i]) return false;
        addChild(m_buttons[i]);
        m_labels[i] = ZyLabel::create("", kFont, 28);
        m_labels[i]->setAnchorPoint(engine::Point(0.5f, 0.5f));
        m_labels[i]->setColor(kCaptionColour);
        addChild(m_labels[i], 1);
    }
    return true;
}

void ZyMailNormalContent::layout() {
    ZyMailContent::layout();
    const float w = getContentSize().width;
    // Index 0 is the right button: a layer 640 wide puts it at x = 480 and index 1 at x = 160.
    const engine::Point at[2] = {engine::Point(w * 3 / 4, 62), engine::Point(w / 4, 62)};
    for (int i = 0; i < 2; ++i) {
        m_buttons[i]->setPosition(at[i], kZyAlignmentBottomLeft);
        // Read after the button has been placed, so the caption lands on the position that the
        // alignment produced.
        m_labels[i]->setPosition(m_buttons[i]->getPosition());
    }
}

// The event mail's pop-up

ZyMailEventContent* ZyMailEventContent::create() {
    // The class has no init of its own, so this runs the base one and gives the same board, labels
    // and buttons.
    auto* content = new ZyMailEventContent();
    return engine::finishCreate(content, content->init());
}
