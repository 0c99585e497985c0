// Layout maths and the swallowing-layer stack.
#include "Global/Manager/ZyLayout.h"

#include "Global/Manager/ZyScreenFactory.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyNodeLoaders.h"
#include "engine/base/Array.h"
#include "engine/layout/NodeLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/View.h"

namespace {
// Truncates toward zero, but a value within 1/1000 below a whole number counts as that number: a
// float scale such as 2048 / 960 (2.1333334) puts 1536 / scale at 719.99994 instead of 720.
int truncateWhole(double v) {
    const double kTolerance = 1e-3;
    // The tolerance follows the sign, so -239.9999 becomes -240 just as 239.9999 becomes 240.
    return static_cast<int>(v >= 0 ? v + kTolerance : v - kTolerance);
}
}  // namespace

ZyLayout::ZyLayout() : m_layers(engine::Array::create()) { m_layers->retain(); }

ZyLayout::~ZyLayout() {
    if (m_loaderLibrary) m_loaderLibrary->release();
    m_layers->release();
}

// Built on the first call and kept until the destructor. The general loaders are registered before
// the screen factory adds its own.
engine::NodeLoaderLibrary* ZyLayout::getLoaderLibrary() {
    if (!m_loaderLibrary) {
        m_loaderLibrary = engine::NodeLoaderLibrary::createDefault();
        m_loaderLibrary->retain();
        ZyRegisterNodeLoaders(m_loaderLibrary);
        ZyScreenFactory::current()->addNodeLoaders(m_loaderLibrary);
    }
    return m_loaderLibrary;
}

void ZyLayout::pushLayer(ZyLayer* layer) {
    if (layer) m_layers->addObject(layer);
}

// Removes whichever layer is last, so layers must be popped in the reverse order of their pushes.
void ZyLayout::popLayer() {
    if (m_layers->count()) m_layers->removeLastObject();
}

ZyLayer* ZyLayout::topLayer() const { return static_cast<ZyLayer*>(m_layers->lastObject()); }

unsigned ZyLayout::layerCount() const { return m_layers->count(); }

// One step below the top layer, or below 0 when the stack is empty.
int ZyLayout::getNextTopLayerEventPriority() const {
    engine::Layer* top = topLayer();
    return (top ? top->getTouchPriority() : 0) - kZyLayerPriorityStep;
}

// The search starts at the parent, so the node's own priority is never returned. The nearest
// enabled one-by-one layer wins.
int ZyLayout::getParentSwallowEventLayerPriority(const engine::Node* node) const {
    for (const engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent()) {
        auto* layer = dynamic_cast<const engine::Layer*>(n);
        if (layer && layer->isTouchEnabled() &&
            layer->getTouchMode() == engine::TouchMode::OneByOne)
            return layer->getTouchPriority();
    }
    return 0;
}

// Scales by width alone, heights included: with 640 designed and 768 real, 10 becomes 12.
float ZyLayout::convertDesignToReal(float length) const {
    if (m_designSize.width <= 0) return length;
    return length * m_realUISize.width / m_designSize.width;
}

// Half the space left over around the design area, in design units. A 2048 x 1536 frame at scale
// 2048 / 960 with a 960 x 640 design gives (0, 40).
engine::Point ZyLayout::getGameViewOriginal() const {
    engine::View* view = engine::Director::getInstance()->getView();
    if (!view || view->getScaleX() <= 0 || view->getScaleY() <= 0) return engine::Point();
    const engine::Size& frame = view->getFrameSize();
    int x = truncateWhole(double(frame.width) / view->getScaleX() - m_designSize.width) / 2;
    int y = truncateWhole(double(frame.height) / view->getScaleY() - m_designSize.height) / 2;
    return engine::Point(static_cast<float>(x), static_cast<float>(y));
}

float ZyGetScaleX() {
    float design = ZyLayout::sharedInstance()->getDesignSize().width;
    return design > 0 ? engine::Director::getInstance()->getWinSize().width / design : 1.0f;
}

float ZyGetScaleY() {
    float design = ZyLayout::sharedInstance()->getDesignSize().height;
    return design > 0 ? engine::Director::getInstance()->getWinSize().height / design : 1.0f;
}

// Alignments 0 to 8 form a grid of three columns, rows from bottom to top, and x and y are scaled
// offsets from that anchor. At scale 2 in a 960 x 640 window, alignment 8 with (-10, -10) gives
// (940, 620).
engine::Point ZyGetScreenPoint(float x, float y, int alignment) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float sx = ZyGetScaleX(), sy = ZyGetScaleY();
    const int column = alignment % 3;  // negative for a negative alignment: the centre column
    float px = column == 0 ? x * sx : column == 2 ? win.width + x * sx : win.width / 2 + x * sx;
    float py;
    // -1 and -2 land in the bottom row too; other values outside the grid use the middle.
    if (alignment >= -2 && alignment <= 2)
        py = y * sy;
    else if (alignment >= 6 && alignment <= 8)
        py = win.height + y * sy;
    else
        py = win.height / 2 + y * sy;
    return engine::Point(px, py);
}
