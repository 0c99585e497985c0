// A fading trail of the world positions a node passes through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Each frame, in the scheduler's update: points that have lived the fade time go (a point
// added in frame k is gone in frame k + ceil(fade x 60)); then the streak's world position is
// added when it lies at least the minimum segment from the last point added (the first
// position always is). Points are kept in world space, so the streak's own transform does not
// move them.
class MotionStreak : public Node, public ColorableState {
public:
    // A missing texture is logged; the streak still draws under the file's name.
    static MotionStreak* create(float fadeSeconds, float minSegment, float stroke,
                                const Color3& color, const std::string& textureFile);
    // Null without a texture.
    static MotionStreak* create(float fadeSeconds, float minSegment, float stroke,
                                const Color3& color, Texture* texture);
    ~MotionStreak() override;
    virtual bool initWithFade(float fadeSeconds, float minSegment, float stroke,
                              const Color3& color, const std::string& textureFile);
    virtual bool initWithFade(float fadeSeconds, float minSegment, float stroke,
                              const Color3& color, Texture* texture);

    float getFadeTime() const { return m_fadeSeconds; }
    float getMinSegment() const { return m_minSegment; }
    float getStroke() const { return m_stroke; }
    virtual void setStroke(float stroke) { m_stroke = stroke; }
    const std::string& getTextureKey() const { return m_textureKey; }
    virtual void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    // Oldest first, in world space.
    std::vector<Point> getPoints() const;
    // Drops every point; the next update starts the trail afresh.
    virtual void reset();

    void update(float dt) override;
    // One MotionStreak item with the points, its quad round them widened by half the stroke;
    // nothing with fewer than two points.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    MotionStreak() = default;

private:
    bool initCommon(float fadeSeconds, float minSegment, float stroke, const Color3& color);

    struct TrailPoint {
        Point world;
        int64_t ageNanos = 0;
    };

    float m_fadeSeconds = 0;
    int64_t m_fadeNanos = 0;
    float m_minSegment = 0;
    float m_stroke = 0;
    std::string m_textureKey;
    Texture* m_texture = nullptr;  // retained
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
    std::vector<TrailPoint> m_points;
    bool m_hasLast = false;
    Point m_last;  // the last position added, even once it has faded
};

}  // namespace engine
