// Render textures.
#include "engine/effects/RenderTexture.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Snapshot.h"
#include "engine/sprites/Sprite.h"

namespace engine {

namespace {
// Turns drawing between begin() and end() into a list of draw items that stands in for a texture's
// pixels. begin() registers this object as a capture target on the current renderer, or on one it
// makes itself, and end() copies the items tagged with this target into m_items. Each clear() or
// end() then builds a new snapshot from the clear colour and m_items and hands it to m_texture,
// which m_sprite draws in visit().
uint8_t toByte(float component) {
    // Clamping comes before scaling, so 1.7 gives 255; 0.5 gives 127.5, which rounds to 128. A NaN
    // ends as 0, because fmax returns its other operand.
    return static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, component)) * 255));
}
unsigned g_renderTextureSerial = 0;
}  // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    auto* rt = new RenderTexture();
    return finishCreate(rt, rt->initWithWidthAndHeight(width, height, format));
}

RenderTexture::~RenderTexture() {
    // An open capture is closed first: end() takes this object off the renderer's targets and
    // still needs m_texture for its snapshot.
    if (m_renderer) end();
    if (m_sprite) m_sprite->release();
    if (m_texture) m_texture->release();
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0 || !Node::init()) return false;
    float scale = Director::getInstance()->getContentScaleFactor();
    // Not in the texture cache: the key only names the texture in draw items.
    std::string key = "RenderTexture#" + std::to_string(++g_renderTextureSerial);
    Texture* texture = Texture::create(key, static_cast<int>(std::lround(width * scale)),
                                       static_cast<int>(std::lround(height * scale)));
    if (!texture) return false;
    texture->setPixelFormat(format);
    texture->retain();
    m_texture = texture;
    updateTextureSnapshot();
    m_sprite = Sprite::createWithTexture(texture);
    if (!m_sprite) return false;
    m_sprite->retain();
    return true;
}

void RenderTexture::begin() {
    if (m_renderer) return;  // already capturing
    Renderer* renderer = Renderer::current();
    m_ownRenderer = renderer == nullptr;
    if (m_ownRenderer) renderer = new Renderer();
    m_renderer = renderer;
    m_firstItem = renderer->items().size();
    renderer->pushCaptureTarget(this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    m_clearColor = Color4(toByte(r), toByte(g), toByte(b), toByte(a));
    m_items.clear();
    // In the middle of a capture the start moves past what is drawn so far, so end() leaves out
    // items from before the clear.
    if (m_renderer) m_firstItem = m_renderer->items().size();
    updateTextureSnapshot();
}

void RenderTexture::end() {
    if (!m_renderer) return;
    const std::vector<DrawItem>& items = m_renderer->items();
    // Items are appended, so several begin and end pairs add up until clear(). The copy must come
    // before the delete below, since `items` refers into the renderer.
    for (std::size_t i = m_firstItem; i < items.size(); ++i) {
        if (items[i].captureTarget == this) m_items.push_back(items[i]);
    }
    m_renderer->removeCaptureTarget(this);
    if (m_ownRenderer) delete m_renderer;
    m_renderer = nullptr;
    m_ownRenderer = false;
    updateTextureSnapshot();
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (!m_renderer) {
        log("RenderTexture: a visit outside begin and end is ignored");
        return;
    }
    // Drawn on top of what is captured already, whoever else captures meanwhile.
    m_renderer->pushCaptureTarget(this);
    node->visit(*m_renderer, AffineTransform::identity());
    m_renderer->removeCaptureTarget(this);
}

Snapshot* RenderTexture::newSnapshot() const {
    Snapshot* s = Snapshot::create(m_texture->getContentSizeInPixels(), m_clearColor, m_items);
    // The extra reference belongs to the caller, who has to release it.
    s->retain();
    return s;
}

void RenderTexture::updateTextureSnapshot() {
    Snapshot* s = Snapshot::create(m_texture->getContentSizeInPixels(), m_clearColor, m_items);
    m_texture->setSnapshot(s);
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    Node::visit(renderer, parentToWorld);
    m_sprite->visit(renderer, nodeToParentTransform().concat(parentToWorld));
}

}  // namespace engine
