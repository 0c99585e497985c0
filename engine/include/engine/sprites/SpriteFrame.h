// A rectangle of a texture that a sprite shows, with the trimming data of a frame list.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Texture;

class SpriteFrame : public Object {
public:
    // The rectangle is in points from the texture's top-left corner; the original size is the
    // rectangle's size. Null without a texture.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    // For frame lists: a frame stored rotated a quarter turn, offset from the centre of its
    // untrimmed original size.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated,
                               const Point& offset, const Size& originalSize);
    // Loads the image through the texture cache; null when it is missing.
    static SpriteFrame* create(const std::string& imageFile, const Rect& rect);
    // The whole image.
    static SpriteFrame* create(Texture* texture);
    ~SpriteFrame() override;

    Texture* getTexture() const { return m_texture; }
    void setTexture(Texture* texture);
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    Rect getRectInPixels() const;
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    const Point& getOffset() const { return m_offset; }
    void setOffset(const Point& offset) { m_offset = offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }

    // Same texture, rectangle and trimming.
    bool isEqual(const SpriteFrame* other) const;

private:
    Texture* m_texture = nullptr;
    Rect m_rect;
    bool m_rotated = false;
    Point m_offset;
    Size m_originalSize;
};

}  // namespace engine
