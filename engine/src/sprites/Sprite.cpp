// Sprites.
#include "engine/sprites/Sprite.h"

#include "engine/sprites/ShaderProgram.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

// Shows a rectangle of a texture, optionally one trimmed from a larger image. The create methods
// run an init method that sets the texture first and the rectangle second; a sprite frame then
// adds its offset and original size through setDisplayFrame. Changes to the rectangle or the flips
// end in updateOffsetPosition, which places the trimmed image inside the content size. Drawing
// packs this state into one DrawItem for the renderer. The sprite retains its texture and shader
// program and releases them when destroyed.
Sprite::Sprite() { setAnchorPoint(Point(0.5f, 0.5f)); }

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
    if (m_program) m_program->release();
}

Sprite* Sprite::create() {
    auto* s = new Sprite();
    return finishCreate(s, s->init());
}

Sprite* Sprite::create(const std::string& imageFile) {
    auto* s = new Sprite();
    return finishCreate(s, s->initWithFile(imageFile));
}

Sprite* Sprite::create(const std::string& imageFile, const Rect& rect) {
    auto* s = new Sprite();
    return finishCreate(s, s->initWithFile(imageFile, rect));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    return finishCreate(s, s->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* s = new Sprite();
    return finishCreate(s, s->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    return finishCreate(s, s->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* s = new Sprite();
    return finishCreate(s, s->initWithSpriteFrameName(frameName));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    // No setTexture call happens on this path, so the blend for a sprite without a texture is
    // chosen here.
    updateDefaultBlend();
    setTextureRect(Rect());
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    // Also covers a failed image load, as the content size is read from the texture below.
    if (!texture) return false;
    return initWithTexture(texture, Rect(Point(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

// The other texture and file initialisers end here. The rectangle's own size serves as the
// untrimmed size.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture || !Node::init()) return false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    return initWithTexture(TextureCache::getInstance()->addImage(imageFile));
}

bool Sprite::initWithFile(const std::string& imageFile, const Rect& rect) {
    return initWithTexture(TextureCache::getInstance()->addImage(imageFile), rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated()))
        return false;
    // The step above knows nothing of trimming; this sets the rectangle again with the frame's
    // offset and original size.
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(frameName));
}

// Retains the new texture before releasing the old, then picks the default blend again, as that
// depends on the texture's alpha format.
void Sprite::setTexture(Texture* texture) {
    if (texture == m_texture) return;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    updateDefaultBlend();
}

void Sprite::updateDefaultBlend() {
    // A blend given through setBlendFunc outlasts texture changes, and m_opacityModifyRGB then
    // stays as it was too.
    if (m_blendSet) return;
    bool premultiplied = m_texture && m_texture->hasPremultipliedAlpha();
    m_blend = premultiplied ? BlendFunc::alphaPremultiplied() : BlendFunc::alphaNonPremultiplied();
    m_opacityModifyRGB = premultiplied;
}

void Sprite::setTextureRect(const Rect& rect) {
    // A plain rectangle is not trimmed. The old frame's offset is dropped before the call below,
    // which uses it to compute the position.
    m_unflippedOffset = Point();
    setTextureRect(rect, false, rect.size);
}

// The rectangle and content size must both be stored before updateOffsetPosition, which reads
// them.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateOffsetPosition();
}

// Centres the trimmed rectangle in the content size and adds the offset, negated on a flipped
// axis. With content 100x80, a rectangle of 60x40 and offset (5, -3), the position is (25, 17),
// and flipping x makes it (15, 17).
void Sprite::updateOffsetPosition() {
    Point offset(m_flipX ? -m_unflippedOffset.x : m_unflippedOffset.x,
                 m_flipY ? -m_unflippedOffset.y : m_unflippedOffset.y);
    const Size& content = getContentSize();
    m_offsetPosition = Point(offset.x + (content.width - m_rect.size.width) / 2,
                             offset.y + (content.height - m_rect.size.height) / 2);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Stored ahead of setTextureRect, whose last step reads it.
    m_unflippedOffset = frame->getOffset();
    if (frame->getTexture() != m_texture) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Compares texture and rectangle only; rotation, offset and original size do not count.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect;
}

// Builds a new frame from the current state, with the offset as it was before flipping. Gives null
// if the sprite has no texture.
SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::create(m_texture, m_rect, m_rectRotated, m_unflippedOffset,
                               getContentSize());
}

void Sprite::setFlipX(bool flip) {
    if (flip == m_flipX) return;
    m_flipX = flip;
    updateOffsetPosition();
}

void Sprite::setFlipY(bool flip) {
    if (flip == m_flipY) return;
    m_flipY = flip;
    updateOffsetPosition();
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    m_blend = blend;
    m_blendSet = true;
}

void Sprite::setShaderProgram(ShaderProgram* program) {
    // Retain comes before release so that passing the program already held cannot drop its last
    // reference.
    if (program) program->retain();
    if (m_program) m_program->release();
    m_program = program;
}

// The quad covers only the trimmed rectangle at its offset. Flips and rotation are passed on as
// flags and do not alter the rectangle given to setQuad.
DrawItem Sprite::makeDrawItem(const AffineTransform& nodeToWorld, DrawKind kind) const {
    DrawItem item;
    item.kind = kind;
    item.node = this;
    if (m_texture) item.textureKey = m_texture->getKey();
    item.textureRect = m_rect;
    setQuad(item, Rect(m_offsetPosition, m_rect.size), nodeToWorld);
    item.color = m_color;
    item.opacity = m_opacity;
    item.blend = m_blend;
    item.program = m_program;
    if (m_program) item.shader = m_program->getName();
    item.flipX = m_flipX;
    item.flipY = m_flipY;
    item.rotated = m_rectRotated;
    return item;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // A sprite without a texture still draws if its rectangle has an area.
    if (!m_texture && (m_rect.size.width <= 0 || m_rect.size.height <= 0)) return;
    renderer.addItem(makeDrawItem(nodeToWorld));
}

}  // namespace engine
