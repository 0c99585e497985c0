// The game's plain node.
#include "Global/UI/ZyNode.h"

// Converts an aligned point first, then places the node through the engine's own setter.
ZyNode* ZyNode::create() {
    auto* node = new ZyNode();
    return engine::finishCreate(node, node->init());
}

void ZyNode::setPosition(const engine::Point& p, int alignment) {
    engine::Node::setPosition(ZyGetScreenPoint(p.x, p.y, alignment));
}
