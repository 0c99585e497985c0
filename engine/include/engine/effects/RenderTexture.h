// An off-screen target: what is visited between begin and end is captured into it, and its
// sprite shows the result.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/sprites/Texture.h"

namespace engine {

class Snapshot;
class Sprite;

class RenderTexture : public Node {
public:
    // Width and height in points; the texture has them times the content scale factor in
    // pixels. Null unless both are positive.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);
    ~RenderTexture() override;
    virtual bool initWithWidthAndHeight(int width, int height, PixelFormat format);

    // Starts capturing: items drawn until end() go into this texture. Inside a drawing walk the
    // walk's renderer captures; outside one, a renderer of the texture's own does, which
    // visitNode draws into. begin and end pair within one walk or outside walks.
    virtual void begin();
    // Clears to the colour (components 0..1), then begins.
    virtual void beginWithClear(float r, float g, float b, float a);
    // Forgets what was captured and takes the clear colour.
    virtual void clear(float r, float g, float b, float a);
    virtual void end();
    bool isCapturing() const { return m_renderer != nullptr; }
    // Visits the node into the texture, in the texture's space (the node's parents play no
    // part). Only between begin and end; logged and ignored otherwise.
    void visitNode(Node* node);

    Sprite* getSprite() const { return m_sprite; }
    Texture* getTexture() const { return m_texture; }
    const Color4& getClearColor() const { return m_clearColor; }
    // What was captured since the last clear, in order.
    const std::vector<DrawItem>& getCapturedItems() const { return m_items; }
    // What the texture holds now; the caller owns it (release it when done).
    Snapshot* newSnapshot() const;

    // Draws the sprite.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    RenderTexture() = default;

private:
    void updateTextureSnapshot();

    Texture* m_texture = nullptr;
    Sprite* m_sprite = nullptr;
    Color4 m_clearColor{0, 0, 0, 0};
    std::vector<DrawItem> m_items;
    Renderer* m_renderer = nullptr;  // the renderer capturing for us, while capturing
    bool m_ownRenderer = false;
    std::size_t m_firstItem = 0;
};

}  // namespace engine
