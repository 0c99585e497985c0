// Render-texture snapshots.
#include "engine/sprites/Snapshot.h"

namespace engine {

// Stores a copy of the draw items with a size and clear colour, clearing each copy's node and
// capture target so that the snapshot keeps no pointers to them.
Snapshot* Snapshot::create(const Size& pixelSize, const Color4& clearColor,
                           const std::vector<DrawItem>& items) {
    auto* s = new Snapshot();
    s->m_pixelSize = pixelSize;
    s->m_clearColor = clearColor;
    s->m_items = items;
    for (DrawItem& item : s->m_items) {
        item.node = nullptr;
        item.captureTarget = nullptr;
    }
    return finishCreate(s, true);
}

}  // namespace engine
