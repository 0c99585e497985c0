// A sprite shown in part, as a bar or a sweep, and the actions that move its percentage.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

enum class ProgressTimerType { Radial = 0, Bar = 1 };

// Shows part of any sprite (a label too), which it holds but does not take as a child; the
// content size is the sprite's. Colour and opacity are the sprite's. Defaults: radial, 0 %,
// midpoint (0.5, 0.5), bar change rate (1, 1), forward, anchor (0.5, 0.5).
//
// Bar: the shown part grows from the midpoint (fractions of the sprite) in the directions the
// change rate names: a bar from the left is midpoint (0, 0.5), rate (1, 0). Reversed, the bar
// shows what the forward bar leaves out. Radial: a sweep round the midpoint, clockwise from
// straight up (reversed: anticlockwise), a whole turn at 100 %.
class ProgressTimer : public Node, public Colorable {
public:
    // Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    virtual bool initWithSprite(Sprite* sprite);

    // A null sprite is refused.
    virtual void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }
    virtual void setType(ProgressTimerType type) { m_type = type; }
    ProgressTimerType getType() const { return m_type; }
    // Clamped to 0..100.
    virtual void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    // Clamped to the sprite, 0..1 each way.
    virtual void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return m_midpoint; }
    // Each component clamped to 0..1.
    virtual void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return m_barChangeRate; }
    virtual void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }

    // Colorable, through the sprite.
    void setColor(const Color3& color) override;
    const Color3& getColor() const override;
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override;

    // The shown part as triangles (three points each) in the node's space, over the sprite's
    // drawn rectangle.
    std::vector<Point> shownTriangles() const;

    // One ProgressTimer item in the sprite's look, its quad round the shown part, the
    // triangles in world space as its points; nothing when no part shows.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ProgressTimer();

private:
    // The shown part in fractions of the sprite.
    std::vector<Point> barTriangles() const;
    std::vector<Point> radialTriangles() const;

    Sprite* m_sprite = nullptr;  // retained
    ProgressTimerType m_type = ProgressTimerType::Radial;
    float m_percentage = 0;
    Point m_midpoint = Point(0.5f, 0.5f);
    Point m_barChangeRate = Point(1, 1);
    bool m_reverse = false;
};

// Moves a progress timer's percentage from where it stands to `percent`; others are left alone.
class ProgressTo : public IntervalAction {
public:
    static ProgressTo* create(float seconds, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;

protected:
    float m_from = 0;
    float m_to = 0;
};

// From one percentage to another, whatever the timer showed before.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float seconds, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    ProgressFromTo* clone() const override;

private:
    float m_start = 0;
};

}  // namespace engine
