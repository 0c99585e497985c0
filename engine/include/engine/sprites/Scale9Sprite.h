// A nine-slice sprite: corners keep their size, edges stretch one way, the centre both.
#pragma once

#include <string>

#include "engine/scene/Colorable.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

// The cap insets are the centre rectangle of the image, in points from the image rectangle's
// top-left corner; an empty rectangle means the centre third. The content size is the preferred
// size (default the image's). Anchor (0.5, 0.5).
class Scale9Sprite : public Node, public ColorableState {
public:
    // Empty: no image until setSpriteFrame; draws nothing (layout loaders start from it).
    static Scale9Sprite* create();
    // The whole image; null when it is missing.
    static Scale9Sprite* create(const std::string& imageFile);
    static Scale9Sprite* create(const std::string& imageFile, const Rect& rect,
                                const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    // Null when no frame has the name.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect());
    ~Scale9Sprite() override;

    virtual bool initWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    // Shows another frame, keeping the preferred size and cap insets; a sprite not sized yet
    // (made empty) takes the frame's size.
    virtual bool setSpriteFrame(SpriteFrame* frame);

    Texture* getTexture() const { return m_texture; }
    const Rect& getImageRect() const { return m_rect; }
    const Size& getOriginalSize() const { return m_rect.size; }

    virtual void setPreferredSize(const Size& size) { setContentSize(size); }
    virtual Size getPreferredSize() const { return getContentSize(); }
    virtual void setCapInsets(const Rect& capInsets);
    // The cap insets in force (the centre third when none were given).
    virtual Rect getCapInsets() const { return m_capInsets; }
    // Each inset moves one edge of the centre rectangle.
    virtual void setInsetLeft(float inset);
    virtual void setInsetTop(float inset);
    virtual void setInsetRight(float inset);
    virtual void setInsetBottom(float inset);
    virtual float getInsetLeft() const;
    virtual float getInsetTop() const;
    virtual float getInsetRight() const;
    virtual float getInsetBottom() const;

    virtual void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    virtual const BlendFunc& getBlendFunc() const { return m_blend; }

    // Nine Scale9Quad items, row by row from the top-left.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Scale9Sprite();

private:
    // Holds the texture and shows the rectangle of it; the caller sets the insets.
    void showImage(Texture* texture, const Rect& rect);
    void setInsets(float left, float top, float right, float bottom);
    Rect clampedToImage(const Rect& insets) const;

    Texture* m_texture = nullptr;
    Rect m_rect;
    Rect m_capInsets;
    bool m_capInsetsGiven = false;
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
