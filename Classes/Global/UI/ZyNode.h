// The game's plain node: an engine node that also takes a position anchored to the window.
#pragma once

#include "Global/Manager/ZyLayout.h"
#include "engine/scene/Node.h"

class ZyNode : public engine::Node {
public:
    static ZyNode* create();

    using engine::Node::setPosition;
    // At ZyGetScreenPoint(p.x, p.y, alignment).
    virtual void setPosition(const engine::Point& p, int alignment);

protected:
    ZyNode() = default;
};
