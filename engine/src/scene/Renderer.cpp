// Draw-item recording.
#include "engine/scene/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
// Live renderers, oldest first; the newest is the current one. A renderer may end out of order
// (a render texture's own one), so this is a list rather than a chain.
std::vector<Renderer*>& liveRenderers() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

// The smallest upright box round the four corners. Starting from the first corner instead of zero
// keeps the origin out of a box that does not contain it. A unit square turned by 45 degrees gives
// a box about 1.41 wide and high.
Rect DrawItem::worldBox() const {
    float x0 = quad[0].x, x1 = quad[0].x, y0 = quad[0].y, y1 = quad[0].y;
    for (const Point& p : quad) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Renderer::Renderer() { liveRenderers().push_back(this); }

Renderer::~Renderer() {
    auto& list = liveRenderers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Renderer* Renderer::current() { return liveRenderers().empty() ? nullptr : liveRenderers().back(); }

// Stamps the item with the capture target and scissors in force now, so later changes affect only
// items added after them. Whatever the caller put in these three fields is overwritten.
void Renderer::addItem(DrawItem item) {
    item.captureTarget = currentCaptureTarget();
    item.viewScissor = m_viewScissor;
    item.pixelScissor = m_pixelScissor;
    m_items.push_back(std::move(item));
}

void Renderer::pushCaptureTarget(const Object* target) { m_captureTargets.push_back(target); }

// A pop without a matching push is ignored.
void Renderer::popCaptureTarget() {
    if (!m_captureTargets.empty()) m_captureTargets.pop_back();
}

// Removes the newest entry for this target, wherever it sits. If the target was pushed twice, the
// older entry stays and isCapturing remains true.
void Renderer::removeCaptureTarget(const Object* target) {
    for (auto it = m_captureTargets.end(); it != m_captureTargets.begin();) {
        --it;
        if (*it == target) {
            m_captureTargets.erase(it);
            return;
        }
    }
}

bool Renderer::isCapturing(const Object* target) const {
    return std::find(m_captureTargets.begin(), m_captureTargets.end(), target) !=
           m_captureTargets.end();
}

const Object* Renderer::currentCaptureTarget() const {
    return m_captureTargets.empty() ? nullptr : m_captureTargets.back();
}

void Renderer::setScissorPixels(const Rect& pixels) { m_pixelScissor = {true, pixels}; }

void Renderer::setViewScissor(const Rect& pixels) { m_viewScissor = {true, pixels}; }

// Clears both scissors, although each is set on its own.
void Renderer::disableScissor() {
    m_viewScissor = ScissorRecord();
    m_pixelScissor = ScissorRecord();
}

}  // namespace engine
