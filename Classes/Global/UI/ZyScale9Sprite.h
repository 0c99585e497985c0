// The game's nine-slice sprite: insets given in points, and anchored positions.
#pragma once

#include <string>

#include "Global/Manager/ZyLayout.h"
#include "engine/sprites/Scale9Sprite.h"

class ZyScale9Sprite : public engine::Scale9Sprite {
public:
    // Empty, for the layout loader, which then sets its image, size and insets.
    static ZyScale9Sprite* create();
    // The whole image; null when it is missing.
    static ZyScale9Sprite* create(const std::string& imageFile);

    // Each inset is given in points and passed on divided by the content scale factor.
    void setInsetLeft(float inset) override;
    void setInsetTop(float inset) override;
    void setInsetRight(float inset) override;
    void setInsetBottom(float inset) override;

    using engine::Scale9Sprite::setPosition;
    // At ZyGetScreenPoint(p.x, p.y, alignment).
    virtual void setPosition(const engine::Point& p, int alignment);

protected:
    ZyScale9Sprite() = default;
};
