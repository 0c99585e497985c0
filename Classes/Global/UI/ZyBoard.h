// A panel with a nine-slice background.
#pragma once

#include <string>

#include "Global/UI/ZyNode.h"

namespace engine {
class Scale9Sprite;
}

class ZyBoard : public ZyNode {
public:
    static constexpr int kBackgroundZOrder = -3;

    // The background is a nine-slice of the image at the given size, anchored at (0, 0) on the
    // board's origin; the board's own content size is left as it is. Null when the image is
    // missing.
    static ZyBoard* createWithBackground(const std::string& imageFile, const engine::Size& size);
    engine::Scale9Sprite* getBackground() const { return m_background; }

protected:
    ZyBoard() = default;

private:
    engine::Scale9Sprite* m_background = nullptr;
};
