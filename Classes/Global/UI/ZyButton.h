// The program's buttons: three images, two captions, click and hold callbacks, and a touch
// registration whose priority follows the layer holding the button.
#pragma once

#include <string>

#include "Global/UI/ZyNode.h"
#include "engine/base/Color.h"
#include "engine/base/Selector.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Touch.h"

namespace engine {
class Sprite;
}
class ZyLabel;

enum ZyButtonState : int {
    kZyButtonStateNormal = 0,
    kZyButtonStatePressed = 1,
    kZyButtonStateDisabled = 2,
};

// A click target that, while the tutorial runs, lets only some of its selectors take a touch
// (the home screen during the tutorial pet choice). Asked, never called through.
class ZyTutorialClickFilter {
public:
    virtual bool isTutorialClickAllowed(engine::ObjectSelector selector) const = 0;

protected:
    virtual ~ZyTutorialClickFilter() = default;
};

class ZyButton : public ZyNode, public engine::TouchDelegate, public engine::Colorable {
public:
    static constexpr int kBMLabelZOrder = 10;
    // A finger this far from where it went down, on either axis, is no click and ends a hold.
    static constexpr float kClickSlop = 20;
    // The hold callback runs on this frame of holding.
    static constexpr int kHoldFrames = 12;

    static ZyButton* create();
    static ZyButton* create(int priorityOffset);
    static ZyButton* create(engine::Sprite* normal, engine::Sprite* pressed,
                            engine::Sprite* disabled);
    static ZyButton* create(engine::Sprite* normal, engine::Sprite* pressed, engine::Object* target,
                            engine::ObjectSelector selector);
    static ZyButton* create(engine::Sprite* normal, engine::Sprite* pressed, engine::Object* target,
                            engine::ObjectSelector selector, int priorityOffset);
    static ZyButton* create(engine::Sprite* normal, engine::Sprite* pressed,
                            engine::Sprite* disabled, engine::Object* target,
                            engine::ObjectSelector selector);
    ~ZyButton() override;

    // Nothing when the state is the current one (the grey flag then stays as it was).
    void setButtonState(ZyButtonState state, bool grey = true);
    ZyButtonState getButtonState() const { return m_state; }
    bool isGrey() const { return m_grey; }
    // Replaces the images (each optional); the new ones become hidden children.
    void setButtonImage(engine::Sprite* normal, engine::Sprite* pressed, engine::Sprite* disabled);
    engine::Sprite* getNormalImage() const { return m_normal; }
    engine::Sprite* getPressedImage() const { return m_pressed; }
    engine::Sprite* getDisabledImage() const { return m_disabled; }
    // The image on show, which gives the touch area; null when none.
    engine::Sprite* getCurrentImage() const { return m_current; }

    // Clears the parameter.
    void setTouchEventCallBack(engine::Object* target, engine::ObjectSelector selector);
    // Passed to the click callback instead of the button; not retained: its owner keeps it
    // alive while the button can be clicked.
    void setCallbackParamater(engine::Object* parameter) { m_parameter = parameter; }
    engine::Object* getTarget() const { return m_target; }
    engine::ObjectSelector getSelector() const { return m_selector; }
    // Runs on the 12th frame of holding once the tutorial is over; then no click follows.
    void setHoldCallback(engine::Object* target, engine::ObjectSelector selector,
                         engine::Object* parameter);

    // Replaces the text caption: a label at the centre of the content size plus the offset.
    void addButtonText(const std::string& text, const std::string& fontName, float fontSize,
                       const engine::Color3& color, const engine::Point& offset);
    // Makes the image caption ("JLinXin.ttf", 30 pt, z 10) or, once made, only changes its text.
    void setButtonBMLabelString(const std::string& text, const engine::Point& offset);
    ZyLabel* getTextLabel() const { return m_textLabel; }
    ZyLabel* getBMLabel() const { return m_bmLabel; }

    // The touch area is the content rectangle from (0, 0) instead of the current image's box.
    void setTouchWholeArea(bool on) { m_wholeArea = on; }
    void setPriorityOffset(int offset) { m_priorityOffset = offset; }
    int getPriorityOffset() const { return m_priorityOffset; }
    // The priority registered on the last entry.
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    // World coordinates; while narrower than 0.000001 the button takes touches anywhere.
    void setClipRect(const engine::Rect& rect) { m_clipRect = rect; }
    const engine::Rect& getClipRect() const { return m_clipRect; }

    void setAnchorPoint(const engine::Point& anchor) override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    // The colour given to the normal image in the normal state.
    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override;
    uint8_t getOpacity() const override;
    // Opacity 0 also hides the button.
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool /*modify*/) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    ZyButton() = default;
    bool initWithImages(engine::Sprite* normal, engine::Sprite* pressed, engine::Sprite* disabled,
                        engine::Object* target, engine::ObjectSelector selector,
                        int priorityOffset);

    bool hitTest(engine::Touch* touch) const;
    bool insideClip(engine::Touch* touch) const;
    bool movedTooFar(engine::Touch* touch) const;
    // Runs (target->*selector)(parameter or the button).
    void fire(engine::Object* target, engine::ObjectSelector selector);
    void startHold();
    void cancelHold();
    void refreshLook();
    void playClickSound() const;

    engine::Point m_touchStart;
    engine::Object* m_target = nullptr;

private:
    // The hold tick, every frame while a hold runs.
    void update(float dt) override;
    void placeCaptions(float dy);

    engine::Sprite* m_normal = nullptr;
    engine::Sprite* m_pressed = nullptr;
    engine::Sprite* m_disabled = nullptr;
    engine::Sprite* m_current = nullptr;
    engine::ObjectSelector m_selector = nullptr;
    engine::Object* m_parameter = nullptr;
    engine::Color3 m_color;
    ZyButtonState m_state = kZyButtonStateNormal;
    bool m_wholeArea = false;
    bool m_grey = true;
    ZyLabel* m_bmLabel = nullptr;
    engine::Color3 m_bmColor;
    engine::Point m_bmPosition;
    ZyLabel* m_textLabel = nullptr;
    engine::Color3 m_textColor;
    engine::Point m_textPosition;
    int m_priorityOffset = 5;
    int m_touchPriority = 0;
    bool m_swallow = true;
    bool m_held = false;
    int m_holdTicks = 0;
    engine::Object* m_holdTarget = nullptr;
    engine::ObjectSelector m_holdSelector = nullptr;
    engine::Object* m_holdParameter = nullptr;
    engine::Rect m_clipRect;
};

// A button whose first selector runs when the finger goes down and whose second once a touch:
// at the first move of 20 points or more, or else when the finger lifts, wherever that is.
class ZyDoubleCallBackButton : public ZyButton {
public:
    static ZyDoubleCallBackButton* create(engine::Sprite* normal, engine::Sprite* pressed,
                                          engine::Sprite* disabled);
    // The target and selector become the plain click callback, which this button never runs.
    static ZyDoubleCallBackButton* create(engine::Sprite* normal, engine::Sprite* pressed,
                                          engine::Object* target, engine::ObjectSelector selector,
                                          int priorityOffset);

    // Clears the parameter; the release selector may be none.
    void setTouchEventCallBack(engine::Object* target, engine::ObjectSelector downSelector,
                               engine::ObjectSelector releaseSelector = nullptr);

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

protected:
    ZyDoubleCallBackButton() = default;

private:
    engine::ObjectSelector m_downSelector = nullptr;
    engine::ObjectSelector m_releaseSelector = nullptr;
    // The release selector has run for the touch in progress.
    bool m_released = false;
};

// A menu-style button with a caption.
class ZyStoreButton : public ZyNode {
public:
    static ZyStoreButton* create();
    bool init() override;

    void setButtonCallback(engine::Object* target, engine::ObjectSelector selector,
                           engine::Object* parameter);
    // "JLinXin.ttf", 32 pt, white, 6 points above the centre.
    void setButtonLabel(const std::string& text);
    // With the grey flag on.
    void setButtonState(ZyButtonState state);
    ZyButton* getButton() const { return m_button; }

protected:
    ZyStoreButton() = default;

private:
    ZyButton* m_button = nullptr;
};
