// The modal dialog of the whole program.
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyAutoCut.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyHttpLoadingLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Array.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/ui/EditBox.h"

namespace {
// textBlock passes this name both to the line cutter and to the labels; with two different fonts,
// lines would be measured at one width and drawn at another.
const char* const kFont = "JLinXin.ttf";
const char* const kButtonNormal = "zysortbutton_normal-179x46.png";
const char* const kButtonSelected = "zysortbutton_selected-179x46.png";
const char* const kBoardImage = "choseborder1.png";
const char* const kTextBoxImage = "rolename_textbox.png";
const char* const kEditBoxImage = "editbox_bg.png";
const float kLabelSize = 32;

std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

ZyButton* sortButton(engine::Object* target, engine::ObjectSelector selector) {
    return ZyButton::create(ZySprite::createWithSpriteFrameName(kButtonNormal),
                            ZySprite::createWithSpriteFrameName(kButtonSelected), target, selector);
}

// Measured from a throwaway sprite of the normal image, so rows can be sized before a button
// exists. Without that image the size is zero, and the row widths shrink to their fixed gaps.
engine::Size buttonSize() {
    ZySprite* normal = ZySprite::createWithSpriteFrameName(kButtonNormal);
    return normal ? normal->getContentSize() : engine::Size();
}

ZyLayer* rowLayer(float width, float height) {
    ZyLayer* row = ZyLayer::create();
    row->setContentSize(engine::Size(width, height));
    return row;
}

// The dialog lays a row out by its lower-left corner, so what a row holds is placed from the
// row's middle: measured from the corner, a pair's first button sat half off the screen and an
// alert's button left of the middle, each half below its row.
engine::Point fromRowMiddle(engine::Node* row, float x, float y) {
    // showAlert's 200 by 50 row with offset (0, 0) gives (100, 25).
    const engine::Size& size = row->getContentSize();
    return engine::Point(size.width / 2 + x, size.height / 2 + y);
}

// Selectors of the dialog's own methods. Buttons bound to them go through the dialog, which then
// decides what to call and when to close.
const engine::ObjectSelector kRemove =
    engine::selector<engine::ObjectSelector>(&ZyBattleMenuLayer::removeMenuLayer);
const engine::ObjectSelector kConfirm =
    engine::selector<engine::ObjectSelector>(&ZyBattleMenuLayer::confirmExit);
const engine::ObjectSelector kCancel =
    engine::selector<engine::ObjectSelector>(&ZyBattleMenuLayer::cancelExit);
}  // namespace

ZyBattleMenuLayer::ZyBattleMenuLayer() {
    // A dialog made while the network wait holds touches back must stay usable.
    if (ZyHttpLoadingLayer::isLoading())
        engine::Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
}

ZyBattleMenuLayer::~ZyBattleMenuLayer() = default;

// The board and dim flags are set after initWithOffset has run, so nothing in there may depend on
// them; they are first read when a child is added or the dialog enters. The size has to be set
// here too, since the layout centres content within it.
ZyBattleMenuLayer* ZyBattleMenuLayer::create(bool board, int offsetY, bool fullDim, bool animate) {
    auto* dialog = new ZyBattleMenuLayer();
    dialog = engine::finishCreate(dialog, dialog->initWithOffset(offsetY, animate));
    if (!dialog) return nullptr;
    dialog->setContentSize(ZyLayout::sharedInstance()->getDesignSize());
    dialog->m_board = board;
    dialog->m_fullDim = fullDim;
    return dialog;
}

// Qualified calls to ZyNewLayer::addChild put a node on the dialog itself, while this class's
// shorter forms forward to m_inner, which therefore has to exist before content is added. The
// offset moves only the inner layer: with 50, content and board sit 50 points higher while the dim
// stays in place.
bool ZyBattleMenuLayer::initWithOffset(int offsetY, bool animate) {
    if (!ZyLayer::init()) return false;
    setSwallowEvent(true);
    setTouchPriority(kDialogPriority);
    m_inner = engine::Layer::create();
    ZyNewLayer::addChild(m_inner, kInnerLayerZOrder, kInnerLayerTag);
    m_animate = animate;
    if (offsetY != 0) m_inner->setPosition(engine::Point(0, static_cast<float>(offsetY)));
    return true;
}

// Null is ignored, so the result of a create call can be passed straight in. Each addition lays
// the whole stack out again, which overwrites a position the caller gave to a child at z 0 or
// more.
void ZyBattleMenuLayer::addChild(engine::Node* child) {
    if (!child) return;
    m_inner->addChild(child);
    alignItemsVerticallyWithPadding(kLayoutGap);
}

// A negative z keeps the child out of the stack, so its position stays as the caller set it;
// showInputBox relies on this for all its parts.
void ZyBattleMenuLayer::addChild(engine::Node* child, int zOrder) {
    if (!child) return;
    m_inner->addChild(child, zOrder);
    alignItemsVerticallyWithPadding(kLayoutGap);
}

void ZyBattleMenuLayer::removeMenuLayer(engine::Object* /*sender*/) { removeFromParent(true); }

void ZyBattleMenuLayer::store(StoredCall& call, engine::Object* target,
                              engine::ObjectSelector selector, engine::Object* parameter) {
    // A later call replaces the earlier one, so there is one confirm and one cancel action per
    // dialog. The target is kept as a plain pointer, unlike the parameter, so the caller must keep
    // it alive while the dialog can still use it.
    call.target = target;
    call.selector = selector;
    call.parameter = parameter;
    // The dialog as its own parameter is not held: a dialog that never shows must still be freed.
    call.held = parameter != this ? parameter : nullptr;
}

void ZyBattleMenuLayer::setConfirmAction(engine::Object* target, engine::ObjectSelector selector,
                                         engine::Object* parameter) {
    store(m_confirm, target, selector, parameter);
}

void ZyBattleMenuLayer::setCancelAction(engine::Object* target, engine::ObjectSelector selector,
                                        engine::Object* parameter) {
    store(m_cancel, target, selector, parameter);
}

// The callback has to come before the removal: leaving the screen runs onExit, which empties both
// stored calls and lets go of the held parameter. With no target or no selector nothing happens
// and the dialog stays open, which is why actionButton binds such a button to kRemove instead.
void ZyBattleMenuLayer::runStored(StoredCall& call) {
    if (!call.target || !call.selector) return;
    // The call, then closing: both on the next frame, in one step.
    runAction(engine::Sequence::create(
        {engine::CallFunction::create(call.target, call.selector, call.parameter),
         engine::CallFunction::create(this, kRemove, nullptr)}));
}

void ZyBattleMenuLayer::confirmExit(engine::Object* /*sender*/) { runStored(m_confirm); }

void ZyBattleMenuLayer::cancelExit(engine::Object* /*sender*/) { runStored(m_cancel); }

// The button calls the target directly and not through the stored confirm action, so pressing it
// does not close the dialog; the callback has to do that, for instance through removeMenuLayer.
ZyButton* ZyBattleMenuLayer::addConfirButton(engine::Object* target,
                                             engine::ObjectSelector selector,
                                             engine::Object* parameter) {
    ZyButton* button = sortButton(target, selector);
    if (parameter) button->setCallbackParamater(parameter);
    // The size must be set before the label is placed, because the label is centred at half of it.
    // The layout adds the anchor back in, so the zero anchor makes the button's position its
    // lower-left corner.
    button->setContentSize(buttonSize());
    button->setAnchorPoint(engine::Point());
    if (ZyLabel* label = ZyLabel::create(disStr(323), kFont, kLabelSize)) {
        const engine::Size& size = button->getContentSize();
        label->setPosition(engine::Point(size.width / 2, size.height / 2));
        button->ZyNode::addChild(label);
    }
    addChild(button);
    return button;
}

// As in addConfirButton, the targets are called directly and closing is left to them. The button
// middles lie w / 2 + 40 either side of the row's middle: for buttons 100 wide the row is 240
// wide, the middles are at 30 and 210, and 80 points stay free between the buttons. The row's size
// matters to the stack layout, not to where the buttons sit inside it.
engine::Node* ZyBattleMenuLayer::addBMFntConfirmCancelButtons(
    engine::Object* target1, engine::ObjectSelector selector1, engine::Object* target2,
    engine::ObjectSelector selector2, engine::Object* parameter1, engine::Object* parameter2) {
    const engine::Size size = buttonSize();
    ZyLayer* row = rowLayer(2 * size.width + 40, size.height);
    ZyButton* first = sortButton(target1, selector1);
    if (parameter1) first->setCallbackParamater(parameter1);
    first->setButtonBMLabelString(disStr(325), engine::Point());
    first->setPosition(fromRowMiddle(row, -(size.width / 2 + 40), 0), kZyAlignmentBottomLeft);
    row->engine::Layer::addChild(first);
    ZyButton* second = sortButton(target2, selector2);
    if (parameter2) second->setCallbackParamater(parameter2);
    second->setButtonBMLabelString(disStr(326), engine::Point());
    second->setPosition(fromRowMiddle(row, size.width / 2 + 40, 0), kZyAlignmentBottomLeft);
    row->engine::Layer::addChild(second);
    addChild(row);
    return row;
}

// Same button spacing as addBMFntConfirmCancelButtons, but with the caller's captions and a second
// button that can be disabled. Its caption is yellow when enabled and white when not, so colour
// and state must be changed together.
engine::Node* ZyBattleMenuLayer::addLableBMFntConfirmCancelButtons(
    const std::string& caption1, const std::string& caption2, engine::Object* target1,
    engine::ObjectSelector selector1, engine::Object* target2, engine::ObjectSelector selector2,
    engine::Object* closeTarget, engine::ObjectSelector closeSelector, bool enabled) {
    const engine::Size size = buttonSize();
    ZyLayer* row = rowLayer(2 * size.width + 40, size.height);
    ZyButton* first = sortButton(target1, selector1);
    first->setButtonBMLabelString(caption1, engine::Point());
    first->setPosition(fromRowMiddle(row, -(size.width / 2 + 40), 0), kZyAlignmentBottomLeft);
    row->engine::Layer::addChild(first);
    ZyButton* second = sortButton(target2, selector2);
    second->addButtonText(caption2, kFont, 30,
                          enabled ? engine::Color3(255, 255, 0) : engine::Color3(255, 255, 255),
                          engine::Point());
    if (!enabled) second->setButtonState(kZyButtonStateDisabled, true);
    second->setPosition(fromRowMiddle(row, size.width / 2 + 40, 0), kZyAlignmentBottomLeft);
    row->engine::Layer::addChild(second);
    // Added only when both target and selector are given. It sits 92 above the row's middle, and
    // since the row keeps the height of one button, the stack and the board are sized without it.
    if (closeTarget && closeSelector) {
        ZyButton* close =
            ZyButton::create(ZySprite::createWithSpriteFrameName("switch_user_frame_close0.png"),
                             ZySprite::createWithSpriteFrameName("switch_user_frame_close1.png"),
                             closeTarget, closeSelector);
        close->setPosition(fromRowMiddle(row, size.width / 2 + 145, 92));
        row->engine::Layer::addChild(close);
    }
    addChild(row);
    return row;
}

// The holder is as large as the inner layer and is added at the default z, so it takes part in the
// stack with that full height, even when `height` is 0 or less and it stays empty.
engine::Node* ZyBattleMenuLayer::addOnlyErrorButtn(engine::Object* target,
                                                   engine::ObjectSelector selector, float height) {
    const engine::Size inner = m_inner->getContentSize();
    ZyLayer* holder = rowLayer(inner.width, inner.height);
    if (height > 0) {
        ZyButton* close = ZyButton::create(
            ZySprite::createWithSpriteFrameName("switch_user_frame_close0.png"),
            ZySprite::createWithSpriteFrameName("switch_user_frame_close1.png"), target, selector);
        // For an inner layer 960 wide at x 0 this is 370, measured from the holder's middle at
        // 480: the button's x becomes 850, 110 short of the right edge. A `height` of 100 puts it
        // 70 above the middle.
        const int x = static_cast<int>(m_inner->getPosition().x + inner.width / 2 - 110);
        close->setPosition(fromRowMiddle(holder, static_cast<float>(x), height - 30),
                           kZyAlignmentBottomLeft);
        holder->engine::Layer::addChild(close);
    }
    addChild(holder);
    return holder;
}

// Runs after each addition and again on entering, so it must give the same result when repeated.
// Children below z 0, the board among them, are neither counted nor moved.
void ZyBattleMenuLayer::alignItemsVerticallyWithPadding(float gap) {
    std::vector<engine::Node*> counted;
    for (engine::Object* o : *m_inner->getChildren()) {
        auto* child = static_cast<engine::Node*>(o);
        if (child->getZOrder() >= 0) counted.push_back(child);
    }
    // Starting one gap short leaves gaps only between children: two children 50 high with a gap of
    // 20 give -20 + 70 + 70 = 120.
    float total = -gap;
    for (engine::Node* child : counted)
        total += child->getContentSize().height * child->getScaleY() + gap;

    const engine::Size size = getContentSize();
    if (m_board) {
        // The board is rebuilt each time because its height follows the content. The old one must
        // go first, or boards would pile up under the same tag.
        if (m_inner->getChildByTag(kBoardTag)) m_inner->removeChildByTag(kBoardTag, true);
        if (engine::Scale9Sprite* board = engine::Scale9Sprite::create(kBoardImage)) {
            // 40 points of margin above and below the content: a total of 120 gives a board 200
            // high.
            board->setPreferredSize(engine::Size(size.width - 60, total + 80));
            board->setAnchorPoint(engine::Point());
            const engine::Size b = board->getContentSize();
            board->setPosition(ZyGetScreenPoint(-b.width / 2, -b.height / 2, kZyAlignmentCenter));
            m_inner->addChild(board, kBoardZOrder, kBoardTag);
        }
    }

    // `e` is the top edge of the next child. With a height of 640 and a total of 120 it starts at
    // 380; two children 50 high then cover 330 to 380 and 260 to 310, centred on 320.
    float e = size.height - (size.height - total) / 2;
    const float x = getPosition().x;
    for (engine::Node* child : counted) {
        const engine::Size& c = child->getContentSize();
        const float s = child->getScaleY();
        const engine::Point& a = child->getAnchorPoint();
        // The anchor terms make the result independent of a child's anchor. In a width of 960, a
        // child 100 wide gets x 480 with a middle anchor and 430 with a left one, and covers 430
        // to 530 both ways.
        child->setPosition(ZyGetScreenPoint(x + size.width / 2 - c.width / 2 + a.x * c.width,
                                            e - c.height * s + a.y * c.height,
                                            kZyAlignmentBottomLeft));
        e -= c.height * s + gap;
    }
}

// The dim is removed and made anew so that entering twice does not darken the screen twice. It
// goes on the dialog itself at z -2, behind the inner layer, so neither the offset nor the opening
// animation moves it. Without the full dim, an animated dialog gets a strip 520 high and one
// without animation gets none.
void ZyBattleMenuLayer::onEnter() {
    ZyNewLayer::onEnter();
    if (getChildByTag(kDimTag)) removeChildByTag(kDimTag, true);
    const engine::Size size = getContentSize();
    engine::ColorLayer* dim = nullptr;
    if (m_fullDim)
        dim = engine::ColorLayer::create(engine::Color4(0, 0, 0, kDimOpacity), size.width,
                                         size.height);
    else if (m_animate)
        dim = engine::ColorLayer::create(engine::Color4(0, 0, 0, kDimOpacity), size.width, 520);
    if (dim) ZyNewLayer::addChild(dim, kDimZOrder, kDimTag);
    // Laid out once more because children may have changed size since they were added.
    alignItemsVerticallyWithPadding(kLayoutGap);
    if (m_animate) {
        m_inner->setScale(0.4f);
        m_inner->runAction(
            engine::Ease::create(engine::EaseKind::In, engine::ScaleTo::create(0.2f, 1.0f), 3));
    }
}

// Drops the plain target pointers and the held parameters as soon as the dialog leaves the screen.
// A dialog put back on a screen has therefore lost its actions, and they must be set again.
void ZyBattleMenuLayer::onExit() {
    ZyNewLayer::onExit();
    m_confirm = StoredCall();
    m_cancel = StoredCall();
}

// The caller's target goes into the stored action and the button is bound to the dialog, so that
// the callback is followed by closing. Without a parameter the callback receives the dialog
// itself, which `store` does not hold.
ZyButton* ZyBattleMenuLayer::actionButton(int caption, bool confirm, engine::Object* target,
                                          engine::ObjectSelector selector,
                                          engine::Object* parameter) {
    ZyButton* button = nullptr;
    if (target && selector) {
        if (confirm)
            setConfirmAction(target, selector, parameter ? parameter : this);
        else
            setCancelAction(target, selector, parameter ? parameter : this);
        button = sortButton(this, confirm ? kConfirm : kCancel);
    } else {
        button = sortButton(this, kRemove);  // no target, or no selector: it only closes
    }
    button->setButtonBMLabelString(disStr(caption), engine::Point());
    return button;
}

// Rounds the usable width down to whole font sizes: size 32 in a width of 960 gives 855 / 32 = 26,
// so 832. A size below 1 gives 0, and a width too small for the margins gives 0 or less; ZyAutoCut
// then returns no lines and textBlock falls back to a single label.
int ZyBattleMenuLayer::wrapWidth(float fontSize, float width) {
    const int f = static_cast<int>(fontSize);
    if (f <= 0) return 0;
    return f * (static_cast<int>(width - 60 - 45) / f);
}

// The text is cut even without the wrap flag, but the lines are then dropped and the uncut text
// goes into one label. The alignment has an effect only in the block of several lines: 0 is left,
// 2 is right, and other values are centred.
engine::Node* ZyBattleMenuLayer::textBlock(const std::string& text, float fontSize, bool wrap,
                                           int alignment, float width) {
    const int wrapped = wrapWidth(fontSize, width);
    std::vector<std::string> lines;
    ZyAutoCut(text, kFont, static_cast<int>(fontSize), wrapped, lines);
    if (!wrap || lines.size() < 2) return ZyLabel::create(text, kFont, fontSize);
    // The block allows 1.17 font sizes per line while the lines step by 1.15. Three lines at size
    // 32 make it 112.32 high, with line tops at 56.16, 19.36 and -17.44. This height is what the
    // stack and the board are sized by.
    const float height = 1.17f * fontSize * static_cast<float>(lines.size());
    ZyLayer* block = rowLayer(static_cast<float>(wrapped), height);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ZyLabel* label = ZyLabel::create(lines[i], kFont, fontSize);
        // A line without a label still uses up its index, so the lines after it keep their places.
        if (!label) continue;
        const float y = height / 2 - 1.15f * fontSize * static_cast<float>(i);
        if (alignment == 0) {
            label->setAnchorPoint(engine::Point(0, 1));
            label->setPosition(engine::Point(-static_cast<float>(wrapped) / 2, y));
        } else if (alignment == 2) {
            label->setAnchorPoint(engine::Point(1, 1));
            label->setPosition(engine::Point(static_cast<float>(wrapped) / 2, y));
        } else {
            label->setAnchorPoint(engine::Point(0.5f, 1));
            label->setPosition(engine::Point(0, y));
        }
        block->engine::Layer::addChild(label);
    }
    return block;
}

// A lower number is more urgent. If the screen's most urgent priority is -60, a dialog at -50
// moves to -62; if it is -50 or higher, the dialog keeps -50.
void ZyBattleMenuLayer::takeScreenPriority() {
    const int most = SceneManager::sharedInstance()->getCurLayerTopPriority();
    if (most < getTouchPriority()) setTouchPriority(most - 2);
}

// The priority is settled before addChild, because that is what makes the dialog enter.
void ZyBattleMenuLayer::placeAndShow(ZyBattleMenuLayer* dialog) {
    dialog->takeScreenPriority();
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    if (!screen) return;  // nothing holds the dialog: it is freed with the pool
    // Starting at 19 makes 20 the lowest z a dialog can get. On a screen whose highest child is at
    // 25 it gets 26, so a dialog opened later lies above an earlier one.
    int z = kMinimumZOrder - 1;
    for (engine::Object* o : *screen->getChildren())
        z = std::max(z, static_cast<engine::Node*>(o)->getZOrder());
    screen->addChild(dialog, z + 1);
}

// Returns a dialog with its two text lines, but with no button and on no screen. The caller adds
// the buttons, calls takeScreenPriority if it is needed, and adds the dialog to a screen before
// the pool frees it.
ZyBattleMenuLayer* ZyBattleMenuLayer::createNetWorkErrorMenu() {
    ZyBattleMenuLayer* dialog = create(true, 0, true, true);
    if (!dialog) return nullptr;
    dialog->addChild(ZyLabel::create(disStr(320), kFont, kLabelSize));
    dialog->addChild(ZyLabel::create(disStr(321), kFont, kLabelSize));
    return dialog;
}

// Children stack from the top in the order they are added, so the text must go in before the
// button row. Without a target or a selector the button just closes the dialog.
void ZyBattleMenuLayer::showAlert(const std::string& text, float fontSize, engine::Object* target,
                                  engine::ObjectSelector selector, engine::Object* parameter,
                                  bool wrap, int offsetY, int alignment, bool fullDim) {
    ZyBattleMenuLayer* dialog = create(true, offsetY, fullDim, true);
    if (!dialog) return;
    dialog->addChild(textBlock(text, fontSize, wrap, alignment, dialog->getContentSize().width));
    ZyLayer* row = rowLayer(200, 50);
    ZyButton* button = dialog->actionButton(322, true, target, selector, parameter);
    button->setPosition(fromRowMiddle(row, 0, 0));
    row->engine::Layer::addChild(button);
    dialog->addChild(row);
    placeAndShow(dialog);
}

// The two buttons use separate stored actions, so either may lack a target and then only closes
// the dialog. The one with caption 322 runs the first target, the one with 324 the second.
void ZyBattleMenuLayer::showConfirm(const std::string& text, float fontSize,
                                    engine::Object* target1, engine::ObjectSelector selector1,
                                    engine::Object* parameter1, engine::Object* target2,
                                    engine::ObjectSelector selector2, engine::Object* parameter2,
                                    bool wrap, int offsetY, int alignment) {
    ZyBattleMenuLayer* dialog = create(true, offsetY, true, true);
    if (!dialog) return;
    dialog->addChild(textBlock(text, fontSize, wrap, alignment, dialog->getContentSize().width));
    // An empty row that keeps text and buttons apart: 50 points plus a gap of 20 on each side
    // leave 90 between them.
    dialog->addChild(rowLayer(200, 50));
    ZyButton* first = dialog->actionButton(322, true, target1, selector1, parameter1);
    ZyButton* second = dialog->actionButton(324, false, target2, selector2, parameter2);
    const engine::Size size = buttonSize();
    ZyNode* row = ZyNode::create();
    // The extra 240 is the space between the buttons: for a width of 100 the row is 440 wide, and
    // the buttons cover 0 to 100 and 340 to 440.
    row->setContentSize(engine::Size(2 * size.width + 240, size.height));
    // (0, 20) and (w + 240, 20) are the buttons' lower-left corners; a button is placed by its
    // middle.
    const engine::Point half(size.width / 2, size.height / 2);
    first->setPosition(engine::Point(half.x, 20 + half.y), kZyAlignmentBottomLeft);
    second->setPosition(engine::Point(size.width + 240 + half.x, 20 + half.y),
                        kZyAlignmentBottomLeft);
    row->addChild(first);
    row->addChild(second);
    dialog->addChild(row);
    placeAndShow(dialog);
}

ZyBattleMenuLayer* ZyBattleMenuLayer::showInputBox(const std::string& title, float titleFontSize,
                                                   int maxLength, engine::Object* target,
                                                   engine::ObjectSelector selector,
                                                   const std::string& boardImage,
                                                   const std::string& textBoxImage) {
    // Created without the automatic board, because this dialog brings its own at a fixed size. Its
    // parts go in at negative z, which keeps them out of the stack and also sets the drawing
    // order: board, title, frame, edit box, buttons.
    ZyBattleMenuLayer* dialog = create(false, 0, true, true);
    if (!dialog) return nullptr;
    const engine::Size d = ZyLayout::sharedInstance()->getDesignSize();
    const engine::Point centre(d.width / 2, d.height / 2);
    const engine::Color3 kTitleColour(255, 214, 135);
    if (engine::Scale9Sprite* board =
            engine::Scale9Sprite::create(boardImage.empty() ? kBoardImage : boardImage)) {
        board->setPreferredSize(engine::Size(580, 300));
        board->setPosition(centre);
        dialog->addChild(board, -10);
    }
    if (ZyLabel* label = ZyLabel::create(title, kFont, titleFontSize)) {
        label->setColor(kTitleColour);
        label->setPosition(engine::Point(centre.x, centre.y + 90));
        dialog->addChild(label, -5);
    }
    if (engine::Scale9Sprite* frame =
            engine::Scale9Sprite::create(textBoxImage.empty() ? kTextBoxImage : textBoxImage)) {
        frame->setPreferredSize(engine::Size(444, 65));
        frame->setPosition(engine::Point(centre.x, centre.y + 10));
        dialog->addChild(frame, -4);
    }
    engine::Scale9Sprite* background = engine::Scale9Sprite::create(kEditBoxImage);
    // A blank sprite stands in when the image cannot be loaded, so the box can still be made.
    if (!background) background = engine::Scale9Sprite::create();
    engine::EditBox* box = engine::EditBox::create(engine::Size(410, 80), background);
    if (box) {
        // The box has to be more urgent than the dialog, which swallows touches. The value is
        // worked out once, from the dialog's priority at this moment.
        box->setDefaultTouchPriority(dialog->getTouchPriority() - kZyInputBoxPriorityOffset);
        box->setFontColor(kTitleColour);
        box->setMaxLength(maxLength);
        box->setPosition(engine::Point(centre.x, centre.y + 10));
        dialog->addChild(box, -3);
    }
    const engine::Size size = buttonSize();
    ZyLayer* row = rowLayer(2 * size.width + 40, size.height);
    row->setPosition(engine::Point(centre.x, centre.y - 80));
    ZyButton* confirm = nullptr;
    // The edit box is the callback's parameter, so the stored action holds it until the dialog
    // exits, right after the callback. A callback that needs the text later must copy it out then.
    if (target && selector) {
        dialog->setConfirmAction(target, selector, box);
        confirm = sortButton(dialog, kConfirm);
    } else {
        confirm = sortButton(dialog, kRemove);
    }
    confirm->setButtonBMLabelString(disStr(224), engine::Point());
    // This row is placed by hand at the screen's centre, so its buttons are measured from the
    // row's own origin and not through fromRowMiddle. For a width of 100 the middles are at -70
    // and 70, leaving 40 between the buttons.
    confirm->setPosition(engine::Point(-(size.width + 40) / 2, 0));
    row->engine::Layer::addChild(confirm);
    // Cancel only closes: no cancel action is stored, so the caller is not told.
    ZyButton* cancel = sortButton(dialog, kRemove);
    cancel->setButtonBMLabelString(disStr(225), engine::Point());
    cancel->setPosition(engine::Point((size.width + 40) / 2, 0));
    row->engine::Layer::addChild(cancel);
    dialog->addChild(row, -1);
    // Unlike placeAndShow, this uses a fixed z of 20 and leaves the priority as it is. With no
    // running screen the dialog is still returned but nothing holds it, so the caller must add or
    // retain it before the pool is emptied.
    if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
        screen->addChild(dialog, kMinimumZOrder);
    return dialog;
}
