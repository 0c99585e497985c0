// A node that shows a rectangle of a texture: from a file, a texture, a sprite frame, or empty.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

class ShaderProgram;
class SpriteFrame;
class Texture;

// Anchor (0.5, 0.5); the content size follows the texture rectangle (a trimmed frame's original
// size). Subclasses may override setTexture and setTextureRect: every texture change, from a
// factory, a frame or a re-rendering, goes through the virtual setTexture, and only when the
// texture really changes.
class Sprite : public Node, public ColorableState {
public:
    // Empty: no texture and an empty rectangle; a rectangle set later draws untextured.
    static Sprite* create();
    // Null when the image is missing or unreadable.
    static Sprite* create(const std::string& imageFile);
    static Sprite* create(const std::string& imageFile, const Rect& rect);
    // Null without a texture.
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    // Null without a frame, or when no frame has the name.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    virtual bool initWithFile(const std::string& imageFile);
    virtual bool initWithFile(const std::string& imageFile, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    // Does not touch the rectangle. Null is allowed (untextured).
    virtual void setTexture(Texture* texture);
    virtual Texture* getTexture() const { return m_texture; }
    // Shows the rectangle (points, from the texture's top-left) whole and unrotated.
    virtual void setTextureRect(const Rect& rect);
    // A trimmed or rotated rectangle inside an untrimmed size, which becomes the content size.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Where the drawn rectangle's bottom-left corner sits in the content, after trimming and flips.
    const Point& getOffsetPosition() const { return m_offsetPosition; }

    // Shows the frame's texture and rectangle; null is ignored.
    virtual void setDisplayFrame(SpriteFrame* frame);
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new frame of what is shown now, so that another sprite can show the same; null when
    // nothing is shown.
    virtual SpriteFrame* displayFrame() const;

    virtual void setFlipX(bool flip);
    bool isFlipX() const { return m_flipX; }
    virtual void setFlipY(bool flip);
    bool isFlipY() const { return m_flipY; }

    // Until set, the blend follows the texture: (one, one minus source alpha) for premultiplied
    // images, (source alpha, one minus source alpha) otherwise. Once set it stays.
    virtual void setBlendFunc(const BlendFunc& blend);
    virtual const BlendFunc& getBlendFunc() const { return m_blend; }
    // Null restores the default program.
    virtual void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return m_program; }

    // One item of `kind` for what the sprite shows, as drawn with the transform; effects that
    // draw a sprite their own way start from it.
    DrawItem makeDrawItem(const AffineTransform& nodeToWorld,
                          DrawKind kind = DrawKind::Sprite) const;
    // A Sprite item unless the sprite shows nothing (no texture and an empty rectangle).
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite();

private:
    void updateOffsetPosition();
    void updateDefaultBlend();

    Texture* m_texture = nullptr;
    ShaderProgram* m_program = nullptr;
    Rect m_rect;
    bool m_rectRotated = false;
    Point m_unflippedOffset;  // a frame's offset of its centre, before flips
    Point m_offsetPosition;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
    bool m_blendSet = false;
};

}  // namespace engine
