// Small helpers the widgets share: visibility up the tree, touch points and scissor clipping.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Renderer.h"

namespace engine {

class Node;
class Touch;

namespace widget {

// The node and every ancestor visible: a widget in a hidden panel takes no touches.
bool isShownInTree(const Node* node);

// The touch's location in the node's space.
Point touchInNodeSpace(const Node* node, const Touch* touch);

// Clips drawing to a world rectangle (in points) through the view's scissor, inside any view
// scissor already in force, for as long as it lives; the scissors in force before come back.
class ScissorScope {
public:
    explicit ScissorScope(const Rect& worldRect);
    ~ScissorScope();
    ScissorScope(const ScissorScope&) = delete;
    ScissorScope& operator=(const ScissorScope&) = delete;

private:
    Renderer* m_renderer = nullptr;
    ScissorRecord m_savedView;
    ScissorRecord m_savedPixels;
};

}  // namespace widget
}  // namespace engine
