// The game's sprite: anchored positions, clip insets drawn under a scissor, and a grey look.
#pragma once

#include <string>

#include "Global/Manager/ZyLayout.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class ShaderProgram;
}

class ZySprite : public engine::Sprite {
public:
    // Null when the texture, image or frame is missing.
    static ZySprite* create();
    static ZySprite* create(const std::string& imageFile);
    static ZySprite* createWithTexture(engine::Texture* texture);
    static ZySprite* createWithSpriteFrameName(const std::string& frameName);

    using engine::Sprite::setPosition;
    // At ZyGetScreenPoint(p.x, p.y, alignment).
    virtual void setPosition(const engine::Point& p, int alignment);

    // Insets in points. While all four are 0 the sprite draws as any sprite; otherwise it and its
    // children draw under a scissor that leaves the insets of its bounding box out.
    void setClipInsets(float left, float top, float right, float bottom) {
        m_clipLeft = left;
        m_clipTop = top;
        m_clipRight = right;
        m_clipBottom = bottom;
    }
    void setClipTop(float top) { m_clipTop = top; }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;

    // The scissor rectangle the insets give, in pixels when the content scale factor is exactly 2
    // (truncated), else in points for the view.
    engine::Rect clipRect() const;

    // Draws in grey (0.299 R + 0.587 G + 0.114 B), alpha kept. The program is made once per
    // sprite and kept: calling again changes nothing.
    void setSpriteGrayMode();
    bool isSpriteGrayMode() const;

    // The grey fragment applied to one pixel: the vertex colour times the texel, then grey.
    static engine::Color4 grayPixel(const engine::Color4& vertexColor, const engine::Color4& texel);

protected:
    ZySprite() = default;

private:
    float m_clipLeft = 0;
    float m_clipTop = 0;
    float m_clipRight = 0;
    float m_clipBottom = 0;

    bool hasClip() const {
        return m_clipLeft != 0 || m_clipTop != 0 || m_clipRight != 0 || m_clipBottom != 0;
    }
};
