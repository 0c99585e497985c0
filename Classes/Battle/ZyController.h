// The plain node that the board and dungeon controllers extend.
#pragma once

#include "engine/scene/Node.h"

class ZyController : public engine::Node {
public:
    // The controller's view, made on first call.
    virtual engine::Node* getView() = 0;
};
