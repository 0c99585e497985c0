// The rig's read-back of what is drawn: draw items, whether a node shows, and its clip.
#include <algorithm>

#include "engine/scene/Colorable.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/test/Rig.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"

namespace engine {
namespace test {

namespace {

bool isSelfOrDescendant(const Node* node, const Node* ancestor) {
    for (; node; node = node->getParent()) {
        if (node == ancestor) return true;
    }
    return false;
}

// The item's world box in frame pixels, as the scissors hold them.
Rect framePixels(const DrawItem& item) {
    Rect box = item.worldBox();
    View* view = Director::getInstance()->getView();
    if (!view) return box;
    float sx = view->getScaleX(), sy = view->getScaleY();
    const Point& origin = view->getViewOrigin();
    return Rect(box.getMinX() * sx + origin.x, box.getMinY() * sy + origin.y, box.size.width * sx,
                box.size.height * sy);
}

// True when the box shares some area with the scissor (or, for a box of no area, lies in it).
bool inside(const Rect& box, const ScissorRecord& scissor) {
    if (!scissor.enabled) return true;
    const Rect& s = scissor.pixels;
    if (box.size.width <= 0 || box.size.height <= 0) return s.intersectsRect(box);
    return box.getMinX() < s.getMaxX() && s.getMinX() < box.getMaxX() &&
           box.getMinY() < s.getMaxY() && s.getMinY() < box.getMaxY();
}

bool onScreen(const DrawItem& item, const Node* node) {
    return !item.captureTarget && isSelfOrDescendant(item.node, node);
}

// The node itself when it is a label, else the first label under it, depth first.
const Node* firstLabel(const Node* node) {
    if (dynamic_cast<const Label*>(node) || dynamic_cast<const BitmapLabel*>(node)) return node;
    for (Object* o : *node->getChildren()) {
        if (const Node* found = firstLabel(static_cast<const Node*>(o))) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<DrawItem> Rig::drawItems() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return {};
    Renderer renderer;
    scene->visit(renderer, AffineTransform::identity());
    return renderer.items();
}

std::vector<DrawItem> Rig::drawItemsOf(const Node* node) const {
    std::vector<DrawItem> out;
    for (DrawItem& item : drawItems()) {
        if (item.node == node) out.push_back(std::move(item));
    }
    return out;
}

bool Rig::isDrawn(const Node* node) const {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!node || !scene) return false;
    const Node* n = node;
    for (; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n == scene) break;
    }
    if (n != scene) return false;
    if (auto* colorable = dynamic_cast<const Colorable*>(node)) {
        if (colorable->getOpacity() == 0) return false;
    }
    // A node that draws, or has descendants that draw, shows when one of its items escapes the
    // scissors; one that draws nothing is judged by its visibility alone.
    bool anyItem = false;
    for (const DrawItem& item : drawItems()) {
        if (!onScreen(item, node)) continue;
        anyItem = true;
        Rect box = framePixels(item);
        if (inside(box, item.viewScissor) && inside(box, item.pixelScissor)) return true;
    }
    return !anyItem;
}

Clip Rig::clipOf(const Node* node) const {
    Clip clip;
    if (!node) return clip;
    for (const DrawItem& item : drawItems()) {
        if (!onScreen(item, node)) continue;
        clip.found = true;
        clip.viewScissor = item.viewScissor;
        clip.pixelScissor = item.pixelScissor;
        break;
    }
    return clip;
}

std::string Rig::textOf(const Node* node) const {
    const Node* label = node ? firstLabel(node) : nullptr;
    if (auto* ttf = dynamic_cast<const Label*>(label)) return ttf->getString();
    if (auto* bitmap = dynamic_cast<const BitmapLabel*>(label)) return bitmap->getString();
    return std::string();
}

}  // namespace test
}  // namespace engine
