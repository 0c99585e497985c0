// A layer filled with one colour.
#pragma once

#include "engine/Color.h"
#include "engine/Colorable.h"
#include "engine/Layer.h"

namespace engine {

class ColorLayer : public Layer, public Colorable {
public:
    // The size defaults to the window.
    static ColorLayer* create();
    static ColorLayer* create(const Color4& color);
    static ColorLayer* create(const Color4& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4& color, float width, float height);

    void setColor(const Color3& color) override { m_color = color; }
    const Color3& getColor() const override { return m_color; }
    void setOpacity(uint8_t opacity) override { m_opacity = opacity; }
    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool modify) override { m_opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
    // Source alpha, one minus source alpha by default.
    virtual void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    virtual const BlendFunc& getBlendFunc() const { return m_blend; }

    // One ColorLayer item covering the content rectangle.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ColorLayer() = default;

private:
    Color3 m_color = Color3(0, 0, 0);
    uint8_t m_opacity = 0;
    bool m_opacityModifyRGB = false;
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
};

}  // namespace engine
