// The drawing walk's output: a list of draw items instead of pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Object;
class ShaderProgram;

enum class DrawKind {
    Sprite,
    ColorLayer,
    GradientLayer,
    Label,
    BitmapLabel,
    Scale9Quad,
    ProgressTimer,
    Particles,
    MotionStreak,
    Custom,
};

struct ScissorRecord {
    bool enabled = false;
    Rect pixels;  // in frame pixels
};

struct DrawItem {
    DrawKind kind = DrawKind::Custom;
    const Node* node = nullptr;
    std::string textureKey;
    Rect textureRect;  // in points, from the texture's top-left corner
    Point quad[4];     // world corners: bottom-left, bottom-right, top-left, top-right
    Color3 color;
    unsigned char opacity = 255;
    BlendFunc blend;
    std::string shader;                      // the shader program's key, empty for the default
    const ShaderProgram* program = nullptr;  // null for the default
    bool flipX = false;                      // the texture shown mirrored
    bool flipY = false;
    bool rotated = false;                   // the texture rectangle is stored a quarter turn round
    const Object* captureTarget = nullptr;  // null for the screen, else the render texture
    ScissorRecord viewScissor;              // set through View::setScissorInPoints
    ScissorRecord pixelScissor;             // set through Renderer::setScissorPixels
    // Payload, by kind.
    std::vector<std::string> lines;  // a label's laid-out lines
    std::string text;                // a bitmap label's text
    float percentage = 0;            // a progress timer's shown part
    int count = 0;                   // live particles
    std::vector<Point> points;       // a motion streak's points; a label's line origins
    Color4 startColor, endColor;     // a gradient layer's ends, with their own opacities
    Point direction;                 // a gradient layer's direction

    Rect worldBox() const;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The newest live renderer: the walk's in progress, a capturing render texture's, or null.
    static Renderer* current();

    // Stamps the capture target and both scissor states onto the item.
    void addItem(DrawItem item);
    const std::vector<DrawItem>& items() const { return m_items; }
    void clear() { m_items.clear(); }

    void pushCaptureTarget(const Object* target);
    void popCaptureTarget();
    // Takes the target out of the stack wherever it stands.
    void removeCaptureTarget(const Object* target);
    bool isCapturing(const Object* target) const;
    const Object* currentCaptureTarget() const;

    void setScissorPixels(const Rect& pixels);
    void setViewScissor(const Rect& pixels);
    void disableScissor();
    const ScissorRecord& viewScissor() const { return m_viewScissor; }
    const ScissorRecord& pixelScissor() const { return m_pixelScissor; }

private:
    std::vector<DrawItem> m_items;
    std::vector<const Object*> m_captureTargets;
    ScissorRecord m_viewScissor;
    ScissorRecord m_pixelScissor;
};

}  // namespace engine
