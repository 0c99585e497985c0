// What a render texture held at one moment: its size, clear colour and the items drawn into it.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/Renderer.h"

namespace engine {

class Snapshot : public Object {
public:
    // Items are copied without their node and capture-target pointers, which may not outlive
    // the snapshot.
    static Snapshot* create(const Size& pixelSize, const Color4& clearColor,
                            const std::vector<DrawItem>& items);

    const Size& getPixelSize() const { return m_pixelSize; }
    const Color4& getClearColor() const { return m_clearColor; }
    const std::vector<DrawItem>& getItems() const { return m_items; }

private:
    Size m_pixelSize;
    Color4 m_clearColor{0, 0, 0, 0};
    std::vector<DrawItem> m_items;
};

}  // namespace engine
