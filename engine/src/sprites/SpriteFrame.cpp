// Sprite frames.
#include "engine/sprites/SpriteFrame.h"

#include "engine/scene/Director.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

// Describes a piece of a texture: its rectangle, rotation, offset and untrimmed size. The create
// overloads lead to the one with all the fields, which returns null without a texture, so a failed
// image load gives null as well. The frame retains its texture until it is destroyed or given
// another.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated,
                                 const Point& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    f->setTexture(texture);
    f->m_rect = rect;
    f->m_rotated = rotated;
    f->m_offset = offset;
    f->m_originalSize = originalSize;
    return finishCreate(f, true);
}

SpriteFrame* SpriteFrame::create(const std::string& imageFile, const Rect& rect) {
    return create(TextureCache::getInstance()->addImage(imageFile), rect);
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    if (!texture) return nullptr;
    return create(texture, Rect(Point(), texture->getContentSize()));
}

SpriteFrame::~SpriteFrame() {
    if (m_texture) m_texture->release();
}

void SpriteFrame::setTexture(Texture* texture) {
    // Retained first, so setting the same texture again does not release its last reference.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

// Multiplies points by the content scale: at scale 2, a 32x16 rectangle is 64x32 pixels.
Rect SpriteFrame::getRectInPixels() const {
    float s = Director::getInstance()->getContentScaleFactor();
    return Rect(m_rect.origin * s, m_rect.size * s);
}

// Textures are compared by pointer, so equal images held in two textures differ.
bool SpriteFrame::isEqual(const SpriteFrame* other) const {
    return other && other->m_texture == m_texture && other->m_rect == m_rect &&
           other->m_rotated == m_rotated && other->m_offset == m_offset &&
           other->m_originalSize == m_originalSize;
}

}  // namespace engine
