// Helpers the widgets share.
#include "ui/WidgetSupport.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"
#include "engine/scene/View.h"

namespace engine {
namespace widget {

// Answers visibility by walking up the parents, converts touch points, and narrows the view's
// scissor for a scope. Nested scopes must end in reverse order, since each restores the records it
// found.
bool isShownInTree(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

Point touchInNodeSpace(const Node* node, const Touch* touch) {
    return node->convertToNodeSpace(touch->getLocation());
}

ScissorScope::ScissorScope(const Rect& rect) {
    View* view = Director::getInstance()->getView();
    m_renderer = Renderer::current();
    if (!view || !m_renderer) {
        // A null renderer tells the destructor that nothing was changed.
        m_renderer = nullptr;
        return;
    }
    m_savedView = m_renderer->viewScissor();
    m_savedPixels = m_renderer->pixelScissor();
    Rect clip = rect;
    // A nested scope can only shrink the area.
    if (m_savedView.enabled) clip = clip.intersection(view->getScissorRect());
    view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
}

ScissorScope::~ScissorScope() {
    if (!m_renderer) return;
    // Disabling first leaves the scissor off when neither saved record was enabled.
    m_renderer->disableScissor();
    if (m_savedView.enabled) m_renderer->setViewScissor(m_savedView.pixels);
    if (m_savedPixels.enabled) m_renderer->setScissorPixels(m_savedPixels.pixels);
}

}  // namespace widget
}  // namespace engine
