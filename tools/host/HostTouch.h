// The host's touches: taps and drags through the view, as the platform delivers them between
// frames, and the screens' controls found where a player would look for them.
#pragma once

#include "Global/UI/ZyButton.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/sprites/Sprite.h"

namespace hosttouch {

// The middle of what takes a node's touches, in design points: a button's shown image, else the
// node's box.
inline engine::Point centreOf(const engine::Node* node) {
    engine::Rect box(engine::Point(), node->getContentSize());
    if (auto* button = dynamic_cast<const ZyButton*>(node))
        if (engine::Sprite* image = button->getCurrentImage()) box = image->boundingBox();
    return node->convertToWorldSpace(box.center());
}

enum Phase { kBegin, kMove, kEnd };

// One finger's touch phase at a point, posted to the main thread so that it lands between
// frames, as the platform's touches come.
inline void post(Phase phase, const engine::Point& at) {
    engine::Director::getInstance()->postToMainThread([phase, at] {
        engine::View* view = engine::Director::getInstance()->getView();
        if (!view) return;
        const engine::Point pixel = view->framePixelFromPoint(at);
        int id = 0;
        float x = pixel.x, y = pixel.y;
        if (phase == kBegin) view->handleTouchesBegin(1, &id, &x, &y);
        if (phase == kMove) view->handleTouchesMove(1, &id, &x, &y);
        if (phase == kEnd) view->handleTouchesEnd(1, &id, &x, &y);
    });
}

inline void tap(const engine::Node* node) {
    if (!node) return;
    post(kBegin, centreOf(node));
    post(kEnd, centreOf(node));
}

}  // namespace hosttouch
