// Layers filled with one colour or a gradient.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Layer.h"

namespace engine {

class ColorLayer : public Layer, public ColorableState {
public:
    // The size defaults to the window.
    static ColorLayer* create();
    static ColorLayer* create(const Color4& color);
    static ColorLayer* create(const Color4& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4& color, float width, float height);

    // Source alpha, one minus source alpha by default.
    virtual void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    virtual const BlendFunc& getBlendFunc() const { return m_blend; }

    // One ColorLayer item covering the content rectangle.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    // Transparent black until initialised.
    ColorLayer() {
        m_color = Color3(0, 0, 0);
        m_opacity = 0;
    }

private:
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
};

// Fills its content from the start colour to the end colour along a direction, (0, -1) (top
// to bottom) by default. The colourable colour is the start colour; the colourable opacity
// (255 by default) scales both ends' own opacities, so fades act on the whole layer.
class GradientLayer : public ColorLayer {
public:
    // White to white, the size of the window.
    static GradientLayer* create();
    static GradientLayer* create(const Color4& start, const Color4& end);
    static GradientLayer* create(const Color4& start, const Color4& end, const Point& direction);
    bool init() override;
    virtual bool initWithColor(const Color4& start, const Color4& end, const Point& direction);

    virtual void setStartColor(const Color4& color);
    virtual Color4 getStartColor() const { return Color4(getColor(), m_startOpacity); }
    virtual void setEndColor(const Color4& color) { m_end = color; }
    virtual const Color4& getEndColor() const { return m_end; }
    virtual void setDirection(const Point& direction) { m_direction = direction; }
    virtual const Point& getDirection() const { return m_direction; }

    // One GradientLayer item covering the content rectangle.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    GradientLayer() = default;

private:
    using ColorLayer::initWithColor;

    uint8_t m_startOpacity = 255;
    Color4 m_end;
    Point m_direction = Point(0, -1);
};

}  // namespace engine
