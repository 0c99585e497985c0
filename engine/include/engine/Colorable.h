// Colour and opacity of a node; fade and tint actions drive any node implementing it.
#pragma once

#include <cstdint>

#include "engine/Color.h"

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

}  // namespace engine
