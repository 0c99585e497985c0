// Colour layers.
#include "engine/ColorLayer.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

// Makes a layer that draws its content rectangle in one colour. The create functions all end in
// initWithColor, which splits the colour into m_color and m_opacity; draw gives both to the
// renderer with a quad. When no size is given, the window's size at creation is used.
ColorLayer* ColorLayer::create() {
    ColorLayer* layer = new ColorLayer();
    return finishCreate(layer, layer->init());
}

ColorLayer* ColorLayer::create(const Color4& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4& color, float width, float height) {
    ColorLayer* layer = new ColorLayer();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

bool ColorLayer::init() {
    Size win = Director::getInstance()->getWinSize();
    // Alpha 0 keeps a default layer invisible until an opacity is set.
    return initWithColor(Color4(0, 0, 0, 0), win.width, win.height);
}

bool ColorLayer::initWithColor(const Color4& color, float width, float height) {
    if (!Layer::init()) return false;
    m_color = color.rgb();
    m_opacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    DrawItem item;
    item.kind = DrawKind::ColorLayer;
    item.node = this;
    // The rectangle starts at the node's own origin; nodeToWorld carries its place.
    setQuad(item, Rect(Point(), getContentSize()), nodeToWorld);
    item.color = m_color;
    item.opacity = m_opacity;
    item.blend = m_blend;
    renderer.addItem(std::move(item));
}

}  // namespace engine
