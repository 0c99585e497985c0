// Colour and gradient layers.
#include "engine/scene/ColorLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

// Builds plain and gradient colour layers and, on each draw, hands the renderer one DrawItem
// describing the layer's quad. The create functions allocate a layer and pass the result of its
// init to finishCreate. Both kinds go through ColorLayer::initWithColor, which sets colour,
// opacity and size; the gradient then adds its own start opacity, end colour and direction.
ColorLayer* ColorLayer::create() {
    ColorLayer* layer = new ColorLayer();
    return finishCreate(layer, layer->init());
}

// The window size is read once, here, so the layer does not follow a later change of it.
ColorLayer* ColorLayer::create(const Color4& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4& color, float width, float height) {
    ColorLayer* layer = new ColorLayer();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

// Starts fully transparent, so nothing shows until an opacity is set.
bool ColorLayer::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4(0, 0, 0, 0), win.width, win.height);
}

// The colour is split: Color4(255, 0, 0, 128) leaves pure red in m_color and 128 in m_opacity.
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
    // The rectangle is in the layer's own space, starting at its origin; nodeToWorld places it.
    setQuad(item, Rect(Point(), getContentSize()), nodeToWorld);
    item.color = m_color;
    item.opacity = m_opacity;
    item.blend = m_blend;
    renderer.addItem(std::move(item));
}

GradientLayer* GradientLayer::create() {
    auto* layer = new GradientLayer();
    return finishCreate(layer, layer->init());
}

GradientLayer* GradientLayer::create(const Color4& start, const Color4& end) {
    return create(start, end, Point(0, -1));
}

GradientLayer* GradientLayer::create(const Color4& start, const Color4& end,
                                     const Point& direction) {
    auto* layer = new GradientLayer();
    return finishCreate(layer, layer->initWithColor(start, end, direction));
}

bool GradientLayer::init() { return initWithColor(Color4(), Color4(), Point(0, -1)); }

// The base receives the start colour with alpha 255, so the layer's opacity stays independent of
// the gradient's alphas. A start of (10, 20, 30, 100) gives colour (10, 20, 30), opacity 255 and
// m_startOpacity 100.
bool GradientLayer::initWithColor(const Color4& start, const Color4& end, const Point& direction) {
    Size win = Director::getInstance()->getWinSize();
    if (!ColorLayer::initWithColor(Color4(start.rgb(), 255), win.width, win.height)) return false;
    m_startOpacity = start.a;
    m_end = end;
    m_direction = direction;
    return true;
}

// The rgb part is shared with the layer's colour, while the alpha goes to m_startOpacity and not
// to the layer's opacity.
void GradientLayer::setStartColor(const Color4& color) {
    setColor(color.rgb());
    m_startOpacity = color.a;
}

void GradientLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    DrawItem item;
    item.kind = DrawKind::GradientLayer;
    item.node = this;
    setQuad(item, Rect(Point(), getContentSize()), nodeToWorld);
    item.color = getColor();
    // Layer opacity travels beside the start and end colours without being multiplied into them
    // here.
    item.opacity = getOpacity();
    item.blend = getBlendFunc();
    item.startColor = getStartColor();
    item.endColor = m_end;
    item.direction = m_direction;
    renderer.addItem(std::move(item));
}

}  // namespace engine
