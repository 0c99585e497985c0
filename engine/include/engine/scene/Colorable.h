// Colour and opacity of a node; fade and tint actions drive any node implementing it.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

// The engine never passes colour or opacity on to children.
class Colorable {
public:
    virtual void setColor(const Color3& color) = 0;
    virtual const Color3& getColor() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual uint8_t getOpacity() const = 0;
    virtual void setOpacityModifyRGB(bool modify) = 0;
    virtual bool isOpacityModifyRGB() const = 0;

protected:
    virtual ~Colorable() = default;
};

// Colorable with its state kept here, for nodes that store colour and opacity and draw them.
class ColorableState : public Colorable {
public:
    void setColor(const Color3& color) override { m_color = color; }
    const Color3& getColor() const override { return m_color; }
    void setOpacity(uint8_t opacity) override { m_opacity = opacity; }
    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool modify) override { m_opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

protected:
    Color3 m_color;
    uint8_t m_opacity = 255;
    bool m_opacityModifyRGB = false;
};

}  // namespace engine
