// The program's buttons.
#include "Global/UI/ZyButton.h"

#include <cmath>

#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture.h"

namespace {
// Turns touches on a node with sprite images into click, hold and press callbacks, and keeps its
// images and captions in step with its state. Entering the scene registers the button with the
// touch dispatcher; touchBegan then claims a touch, touchMoved follows it, and touchEnded or
// touchCancelled closes it. These handlers change m_state through setButtonState, and refreshLook
// derives m_current from it, which in turn is the default touch area. Holding is counted by the
// per-frame update between startHold and cancelHold. The double-callback button replaces the
// handlers, and the store button wraps a plain button.
const char* const kClickSound = "BtnClick.wav";
const char* const kCaptionFont = "JLinXin.ttf";
const float kBMLabelFontSize = 30;
const float kStoreLabelFontSize = 32;
const float kPressedCaptionDrop = 2;
const uint8_t kPressedTintDrop = 30;
const engine::Color3 kDisabledGrey(166, 166, 166);
const engine::Color3 kWhite(255, 255, 255);

bool sameColor(const engine::Color3& a, const engine::Color3& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool sameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.origin.equals(b.origin) && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

// Accepts null because each of the three images is optional, which spares refreshLook a check per
// image.
void show(engine::Sprite* s, bool visible) {
    if (s) s->setVisible(visible);
}

engine::TouchDispatcher* dispatcher() {
    return engine::Director::getInstance()->getTouchDispatcher();
}
}  // namespace

// ZyButton

ZyButton* ZyButton::create() { return create(nullptr, nullptr, nullptr, nullptr, nullptr); }

// Makes a button without images. Until setButtonImage supplies one, m_current is null and hitTest
// fails, unless setTouchWholeArea makes the content rectangle the touch area.
ZyButton* ZyButton::create(int priorityOffset) {
    auto* b = new ZyButton();
    return engine::finishCreate(
        b, b->initWithImages(nullptr, nullptr, nullptr, nullptr, nullptr, priorityOffset));
}

ZyButton* ZyButton::create(engine::Sprite* normal, engine::Sprite* pressed,
                           engine::Sprite* disabled) {
    return create(normal, pressed, disabled, nullptr, nullptr);
}

ZyButton* ZyButton::create(engine::Sprite* normal, engine::Sprite* pressed, engine::Object* target,
                           engine::ObjectSelector selector) {
    return create(normal, pressed, nullptr, target, selector);
}

ZyButton* ZyButton::create(engine::Sprite* normal, engine::Sprite* pressed, engine::Object* target,
                           engine::ObjectSelector selector, int priorityOffset) {
    auto* b = new ZyButton();
    return engine::finishCreate(
        b, b->initWithImages(normal, pressed, nullptr, target, selector, priorityOffset));
}

ZyButton* ZyButton::create(engine::Sprite* normal, engine::Sprite* pressed,
                           engine::Sprite* disabled, engine::Object* target,
                           engine::ObjectSelector selector) {
    auto* b = new ZyButton();
    return engine::finishCreate(
        b, b->initWithImages(normal, pressed, disabled, target, selector, kZyButtonPriorityOffset));
}

ZyButton::~ZyButton() {
    // At the end of a run the director may already be gone.
    if (engine::Director* d = engine::Director::peekInstance())
        d->getTouchDispatcher()->removeDelegate(this);
}

bool ZyButton::initWithImages(engine::Sprite* normal, engine::Sprite* pressed,
                              engine::Sprite* disabled, engine::Object* target,
                              engine::ObjectSelector selector, int priorityOffset) {
    if (!init()) return false;
    m_priorityOffset = priorityOffset;
    m_target = target;
    m_selector = selector;
    // setButtonImage refreshes the look itself. A setButtonState call would not do here, as the
    // state already is normal and it would return early.
    setButtonImage(normal, pressed, disabled);
    return true;
}

void ZyButton::setButtonImage(engine::Sprite* normal, engine::Sprite* pressed,
                              engine::Sprite* disabled) {
    engine::Sprite* const old[] = {m_normal, m_pressed, m_disabled};
    for (engine::Sprite* s : old) {
        // An old image that is passed in again, even for another role, stays a child, so a caller
        // can swap one image and hand back the others.
        if (s && s != normal && s != pressed && s != disabled) removeChild(s, true);
    }
    m_normal = normal;
    m_pressed = pressed;
    m_disabled = disabled;
    // The old current image may just have been removed, so the pointer is dropped before
    // refreshLook chooses again from the new set.
    m_current = nullptr;
    for (engine::Sprite* s : {normal, pressed, disabled}) {
        if (!s) continue;
        s->setVisible(false);
        if (s->getParent() != this) {
            // Detaches the sprite from any other parent before it is added here. The false
            // argument leaves out the cleanup, as the sprite goes on being used.
            s->removeFromParent(false);
            addChild(s);
        }
    }
    refreshLook();
}

void ZyButton::setButtonState(ZyButtonState state, bool grey) {
    // touchMoved asks for the same state on each move, so this return keeps a resting finger from
    // redoing the whole look.
    if (state == m_state) return;
    m_state = state;
    m_grey = grey;
    refreshLook();
}

void ZyButton::setTouchEventCallBack(engine::Object* target, engine::ObjectSelector selector) {
    m_target = target;
    m_selector = selector;
    // A parameter belongs to the callback it was set with, so setCallbackParamater has to be
    // called after this method, not before.
    m_parameter = nullptr;
}

void ZyButton::setHoldCallback(engine::Object* target, engine::ObjectSelector selector,
                               engine::Object* parameter) {
    m_holdTarget = target;
    m_holdSelector = selector;
    m_holdParameter = parameter;
}

void ZyButton::addButtonText(const std::string& text, const std::string& fontName, float fontSize,
                             const engine::Color3& color, const engine::Point& offset) {
    if (m_textLabel) removeChild(m_textLabel, true);
    m_textLabel = ZyLabel::create(text, fontName, fontSize);
    if (!m_textLabel) return;
    const engine::Size& size = getContentSize();
    // The resting position is worked out once from the content size of this moment, so set the
    // size first; a later resize does not move the caption. placeCaptions shifts the label from
    // this stored point.
    m_textPosition = engine::Point(size.width / 2 + offset.x, size.height / 2 + offset.y);
    m_textColor = color;
    m_textLabel->setColor(color);
    m_textLabel->setPosition(m_textPosition);
    addChild(m_textLabel);
}

void ZyButton::setButtonBMLabelString(const std::string& text, const engine::Point& offset) {
    // Once the label exists only its text changes: the offset of a later call is ignored and the
    // first position stays.
    if (m_bmLabel) {
        m_bmLabel->setString(text);
        return;
    }
    m_bmLabel = ZyLabel::create(text, kCaptionFont, kBMLabelFontSize);
    if (!m_bmLabel) return;
    const engine::Size& size = getContentSize();
    m_bmPosition = engine::Point(size.width / 2 + offset.x, size.height / 2 + offset.y);
    m_bmColor = kWhite;
    m_bmLabel->setPosition(m_bmPosition);
    addChild(m_bmLabel, kBMLabelZOrder);
}

// Passes the anchor on to the images held at the time. setButtonImage does not apply it, so images
// set later keep their own anchor.
void ZyButton::setAnchorPoint(const engine::Point& anchor) {
    ZyNode::setAnchorPoint(anchor);
    for (engine::Sprite* s : {m_normal, m_pressed, m_disabled})
        if (s) s->setAnchorPoint(anchor);
}

void ZyButton::onEnter() {
    ZyNode::onEnter();
    // Worked out on entry because it depends on the layer that holds the button by then. A layer
    // priority of -100 with an offset of 5 gives -105. Changes to the offset or the swallow flag
    // take effect only at the next entry.
    m_touchPriority =
        ZyLayout::sharedInstance()->getParentSwallowEventLayerPriority(this) - m_priorityOffset;
    dispatcher()->addTargetedDelegate(this, m_touchPriority, m_swallow);
    refreshLook();
}

void ZyButton::onExit() {
    dispatcher()->removeDelegate(this);
    // Once the delegate is removed, no touch end can be counted on to stop a running hold, so it
    // is stopped here.
    cancelHold();
    ZyNode::onExit();
}

// The image is a child of the button, so its bounding box and the converted point share the
// button's space. The default area follows the image on show and can change size between the
// normal and pressed pictures.
bool ZyButton::hitTest(engine::Touch* touch) const {
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    if (m_wholeArea) return engine::Rect(engine::Point(), getContentSize()).containsPoint(p);
    return m_current && m_current->boundingBox().containsPoint(p);
}

// Compares in world coordinates, unlike hitTest. Only the start of a touch is checked against the
// clip; moves and the lift are not.
bool ZyButton::insideClip(engine::Touch* touch) const {
    if (m_clipRect.size.width <= 0.000001f) return true;
    return m_clipRect.containsPoint(touch->getLocation());
}

// Each axis is judged alone and exactly 20 counts as too far: from (100, 100), a finger at (119,
// 119) is still near, one at (120, 100) is not. Only the present position matters, not the path
// taken to it.
bool ZyButton::movedTooFar(engine::Touch* touch) const {
    const engine::Point p = touch->getLocation();
    return std::fabs(p.x - m_touchStart.x) >= kClickSlop ||
           std::fabs(p.y - m_touchStart.y) >= kClickSlop;
}

void ZyButton::fire(engine::Object* target, engine::ObjectSelector selector) {
    // Does nothing without a target or selector, so callers need not check for an unset callback.
    if (target && selector) (target->*selector)(m_parameter ? m_parameter : this);
}

void ZyButton::playClickSound() const { ZySoundManager::sharedInstance()->playEffect(kClickSound); }

bool ZyButton::touchBegan(engine::Touch* touch) {
    // While the tutorial runs, a home-screen target takes only its tutorial selectors.
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning()) {
        auto* filter = dynamic_cast<ZyTutorialClickFilter*>(m_target);
        // A target that does not implement the filter, or a null one, gives a null cast and the
        // touch goes on to the ordinary checks.
        if (filter && !filter->isTutorialClickAllowed(m_selector)) return false;
    }
    if (!isVisible() || m_state == kZyButtonStateDisabled) return false;
    if (!hitTest(touch) || !insideClip(touch)) return false;
    setButtonState(kZyButtonStatePressed, true);
    m_touchStart = touch->getLocation();
    startHold();
    return true;
}

// Leaving the touch area releases the look and coming back presses it again, but the hold is not
// started anew: only touchBegan does that.
void ZyButton::touchMoved(engine::Touch* touch) {
    if (hitTest(touch)) {
        setButtonState(kZyButtonStatePressed, true);
        if (movedTooFar(touch)) cancelHold();
    } else {
        setButtonState(kZyButtonStateNormal, true);
        cancelHold();
    }
}

void ZyButton::touchEnded(engine::Touch* touch) {
    setButtonState(kZyButtonStateNormal, true);
    // Must be read before cancelHold, which clears m_held. The state is already normal here, so
    // the lift is tested against the normal image's box if there is one.
    const bool click = hitTest(touch) && !m_held && !movedTooFar(touch);
    cancelHold();
    if (!click) return;
    playClickSound();
    // The callback comes last, after the look and the hold are reset, so a state it sets, such as
    // disabled, is not overwritten by this handler.
    fire(m_target, m_selector);
}

void ZyButton::touchCancelled(engine::Touch* /*touch*/) {
    setButtonState(kZyButtonStateNormal, true);
    cancelHold();
}

void ZyButton::startHold() {
    // Without a hold callback no update is scheduled, so m_held stays false and a long press still
    // ends as a click.
    if (!m_holdTarget || !m_holdSelector) return;
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning()) return;
    m_holdTicks = 0;
    // A per-frame update rather than a timer: a timer's first tick only starts its count, which
    // would put the hold a frame late.
    scheduleUpdate();
}

// Also called when no hold was started, so the touch handlers can use it without asking.
void ZyButton::cancelHold() {
    unscheduleUpdate();
    m_held = false;
    m_holdTicks = 0;
}

void ZyButton::update(float /*dt*/) {
    // With kHoldFrames at 12, the first 11 updates return here and the 12th runs the callback.
    if (++m_holdTicks < kHoldFrames) return;
    // The update stops and m_held is set before the callback runs, so the hold fires once for its
    // start and the lift that follows can tell it from a click.
    unscheduleUpdate();
    m_held = true;
    m_holdTicks = 0;
    if (m_holdTarget && m_holdSelector)
        (m_holdTarget->*m_holdSelector)(m_holdParameter ? m_holdParameter : this);
}

// Positions are set from the stored resting points rather than moved by dy, so repeated presses do
// not make the captions drift.
void ZyButton::placeCaptions(float dy) {
    if (m_textLabel)
        m_textLabel->setPosition(engine::Point(m_textPosition.x, m_textPosition.y + dy));
    if (m_bmLabel) m_bmLabel->setPosition(engine::Point(m_bmPosition.x, m_bmPosition.y + dy));
}

void ZyButton::refreshLook() {
    switch (m_state) {
    case kZyButtonStateNormal:
        if (m_normal) {
            show(m_normal, true);
            show(m_pressed, false);
            show(m_disabled, false);
            m_current = m_normal;
            // Undoes the darkening of a press or the grey of the disabled state, both of which may
            // have been put on this same sprite.
            if (!sameColor(m_normal->getColor(), m_color)) m_normal->setColor(m_color);
        }
        if (m_textLabel) m_textLabel->setColor(m_textColor);
        if (m_bmLabel) m_bmLabel->setColor(m_bmColor);
        placeCaptions(0);
        break;
    case kZyButtonStatePressed: {
        // The pressed look is built on the normal image; without one, images and captions stay as
        // they are.
        if (!m_normal) break;
        show(m_disabled, false);
        if (m_pressed) {
            show(m_pressed, true);
            show(m_normal, false);
            m_current = m_pressed;
        } else {
            show(m_normal, true);
            m_current = m_normal;
        }
        // Two sprites cut from the same rectangle of the same texture look alike, so showing the
        // pressed one would give no sign of the press.
        const bool samePicture = m_pressed && m_pressed->getTexture() == m_normal->getTexture() &&
                                 sameRect(m_pressed->getTextureRect(), m_normal->getTextureRect());
        if (!m_pressed || samePicture) {
            // Darkens the image when no distinct pressed picture exists: a white m_color of 255
            // becomes 225 in each channel.
            m_current->setColor(engine::Color3(static_cast<uint8_t>(m_color.r - kPressedTintDrop),
                                               static_cast<uint8_t>(m_color.g - kPressedTintDrop),
                                               static_cast<uint8_t>(m_color.b - kPressedTintDrop)));
        }
        placeCaptions(-kPressedCaptionDrop);
        break;
    }
    case kZyButtonStateDisabled:
        if (m_disabled) {
            show(m_disabled, true);
            show(m_normal, false);
            show(m_pressed, false);
            m_current = m_disabled;
        } else if (m_normal) {
            show(m_normal, true);
            show(m_pressed, false);
            m_current = m_normal;
            // With no disabled image the normal one stands in, greyed only if the flag asks for
            // it. With the flag off, it keeps the colour it has.
            if (m_grey) m_normal->setColor(kDisabledGrey);
        }
        if (m_grey) {
            if (m_textLabel) m_textLabel->setColor(kDisabledGrey);
            if (m_bmLabel) m_bmLabel->setColor(kDisabledGrey);
        }
        placeCaptions(0);
        break;
    }
}

void ZyButton::setColor(const engine::Color3& color) {
    // Kept as well as applied, because refreshLook restores the normal image to it and derives the
    // pressed tint from it.
    m_color = color;
    if (m_current) m_current->setColor(color);
}

const engine::Color3& ZyButton::getColor() const {
    // Gives the colour of the image on show, which may be a press tint or the disabled grey rather
    // than the colour set with setColor.
    return m_current ? m_current->getColor() : m_color;
}

uint8_t ZyButton::getOpacity() const { return m_current ? m_current->getOpacity() : 255; }

void ZyButton::setOpacity(uint8_t opacity) {
    for (engine::Sprite* s : {m_current, m_pressed, m_disabled})
        if (s) s->setOpacity(opacity);
    // Works both ways: a non-zero opacity also makes the button visible again, even if the caller
    // had hidden it with setVisible.
    setVisible(opacity != 0);
}

// ZyDoubleCallBackButton

ZyDoubleCallBackButton* ZyDoubleCallBackButton::create(engine::Sprite* normal,
                                                       engine::Sprite* pressed,
                                                       engine::Sprite* disabled) {
    auto* b = new ZyDoubleCallBackButton();
    return engine::finishCreate(
        b, b->initWithImages(normal, pressed, disabled, nullptr, nullptr, kZyButtonPriorityOffset));
}

ZyDoubleCallBackButton* ZyDoubleCallBackButton::create(engine::Sprite* normal,
                                                       engine::Sprite* pressed,
                                                       engine::Object* target,
                                                       engine::ObjectSelector selector,
                                                       int priorityOffset) {
    auto* b = new ZyDoubleCallBackButton();
    return engine::finishCreate(
        b, b->initWithImages(normal, pressed, nullptr, target, selector, priorityOffset));
}

// Not an override: a call through a ZyButton pointer reaches the two-argument base method, which
// changes the target and the plain click selector but leaves the down and release selectors alone.
void ZyDoubleCallBackButton::setTouchEventCallBack(engine::Object* target,
                                                   engine::ObjectSelector downSelector,
                                                   engine::ObjectSelector releaseSelector) {
    m_target = target;
    m_downSelector = downSelector;
    m_releaseSelector = releaseSelector;
    setCallbackParamater(nullptr);
}

bool ZyDoubleCallBackButton::touchBegan(engine::Touch* touch) {
    if (!isVisible() || getButtonState() == kZyButtonStateDisabled) return false;
    if (!hitTest(touch) || !insideClip(touch)) return false;
    // Cleared before the down selector runs, so each claimed touch starts with its release still
    // owed.
    m_released = false;
    fire(m_target, m_downSelector);
    setButtonState(kZyButtonStatePressed, true);
    m_touchStart = touch->getLocation();
    startHold();
    return true;
}

void ZyDoubleCallBackButton::touchMoved(engine::Touch* touch) {
    // A move outside the area returns before the release check. The release then waits for the
    // lift, or for a move back inside that is 20 points or more from the start.
    if (!hitTest(touch)) {
        setButtonState(kZyButtonStateNormal, true);
        cancelHold();
        return;
    }
    setButtonState(kZyButtonStatePressed, true);
    if (movedTooFar(touch)) {
        cancelHold();
        // Once a touch: a drag must not ask twice for what a release asks once (a claim).
        if (m_released) return;
        m_released = true;
        fire(m_target, m_releaseSelector);
    }
}

void ZyDoubleCallBackButton::touchEnded(engine::Touch* /*touch*/) {
    setButtonState(kZyButtonStateNormal, true);
    playClickSound();
    cancelHold();
    // Down at (50, 50), a move to (75, 50) inside the area runs the release, and the lift then
    // only plays the sound.
    if (m_released) return;
    m_released = true;
    fire(m_target, m_releaseSelector);
}

// ZyStoreButton

ZyStoreButton* ZyStoreButton::create() {
    auto* b = new ZyStoreButton();
    return engine::finishCreate(b, b->init());
}

bool ZyStoreButton::init() {
    if (!ZyNode::init()) return false;
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("zymenubutton_normal.png");
    engine::Sprite* pressed =
        engine::Sprite::createWithSpriteFrameName("zymenubutton_selected.png");
    if (!normal) return true;  // the frames are not loaded: the callers' checks report it
    m_button = ZyButton::create(normal, pressed, nullptr, nullptr);
    const engine::Size size = normal->getContentSize();
    // The button sits at the middle of a node as large as the normal image: for 200 by 80 points
    // that is (100, 40).
    m_button->setPosition(engine::Point(size.width / 2, size.height / 2), kZyAlignmentBottomLeft);
    setContentSize(size);
    addChild(m_button);
    return true;
}

void ZyStoreButton::setButtonCallback(engine::Object* target, engine::ObjectSelector selector,
                                      engine::Object* parameter) {
    if (!ZY_ASSERT(m_button)) return;
    m_button->setTouchEventCallBack(target, selector);
    // Has to follow setTouchEventCallBack, which clears the parameter.
    m_button->setCallbackParamater(parameter);
}

void ZyStoreButton::setButtonLabel(const std::string& text) {
    if (!ZY_ASSERT(m_button)) return;
    m_button->addButtonText(text, kCaptionFont, kStoreLabelFontSize, kWhite, engine::Point(0, 6));
}

void ZyStoreButton::setButtonState(ZyButtonState state) {
    // Unlike the two setters above, this passes over a missing button without an assert.
    if (m_button) m_button->setButtonState(state, true);
}
