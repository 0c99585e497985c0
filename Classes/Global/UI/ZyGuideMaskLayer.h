// The tutorial's highlight: a dimmed mask with a hole over the control to touch, an arrow at the
// hole and a text; touches inside the hole reach the control beneath.
#pragma once

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Colorable.h"

namespace engine {
class ColorLayer;
class RenderTexture;
class Sprite;
}  // namespace engine

// Where the arrow points from: -1 none, 0 the middle of the hole's bottom edge, 1 its top edge,
// 2 its right edge, 3 its left edge.
enum ZyArrowDirection : int {
    kZyArrowNone = -1,
    kZyArrowBottom = 0,
    kZyArrowTop = 1,
    kZyArrowRight = 2,
    kZyArrowLeft = 3,
};

// 0 a dimmed window with the hole cut out, 1 a pulsing circle round the hole and no dimming;
// other values add neither.
enum ZyMaskFrame : int {
    kZyMaskFrameDimmed = 0,
    kZyMaskFrameCircle = 1,
};

// Its own priority does not count towards the screen's most urgent one (its children's do).
class ZyGuideMaskLayer : public ZyLayer, public engine::Colorable, public ZyTopPriorityExempt {
public:
    static const int kTouchPriority = -200;
    static constexpr float kMaskOpacity = 0.6f;

    static ZyGuideMaskLayer* create();
    ~ZyGuideMaskLayer() override;
    // Swallowing, at priority -200.
    bool init() override;

    // The hole of w x h with its lower-left corner at p (window points), the arrow, the text
    // (none for null) and the frame kind.
    virtual void onSetSpriteAndPosition(float width, float height, const engine::Point& p,
                                        int arrow, const char* text, int frame);
    // A mask of this size at the point, when there is none yet.
    virtual void setMaskRect(const engine::Point& p, float width, float height);

    // On by default: the first touch in the hole completes the tutorial step. Owners that
    // complete the step themselves turn it off.
    void setHoleCompletesStep(bool on) { m_holeCompletesStep = on; }

    engine::ColorLayer* getHoleLayer() const { return m_holeLayer; }
    engine::RenderTexture* getMaskTexture() const { return m_mask; }
    engine::Sprite* getCircleSprite() const { return m_circle; }
    engine::Sprite* getArrowSprite() const { return m_arrow; }
    engine::Node* getTextLabel() const { return m_label; }

    // Enters as a plain engine layer (no place on the swallowing stack) and draws the mask.
    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;

    // The mask's sprite carries colour and opacity: white and 255 without a mask.
    void setColor(const engine::Color3&) override {}
    const engine::Color3& getColor() const override;
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    ZyGuideMaskLayer() = default;

private:
    void placeArrow(int arrow, const engine::Point& p, float width, float height);

    engine::ColorLayer* m_holeLayer = nullptr;  // retained
    float m_holeWidth = 0;
    float m_holeHeight = 0;
    engine::RenderTexture* m_mask = nullptr;
    engine::Sprite* m_circle = nullptr;
    engine::Sprite* m_arrow = nullptr;
    engine::Node* m_label = nullptr;
    bool m_holeCompletesStep = true;
    bool m_stepPending = true;  // the hole completes the step once
};
