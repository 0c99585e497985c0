// Motion streaks.
#include "engine/effects/MotionStreak.h"

#include <algorithm>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

// Records a node's world positions as a fading trail and draws them as one item. Initialisation
// stores clamped settings, retains the texture and schedules updates. Each update ages the points,
// drops the expired ones and records the current position if the node has moved far enough; draw
// then submits the survivors, oldest first.
MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float stroke,
                                   const Color3& color, const std::string& textureFile) {
    auto* m = new MotionStreak();
    return finishCreate(m, m->initWithFade(fadeSeconds, minSegment, stroke, color, textureFile));
}

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float stroke,
                                   const Color3& color, Texture* texture) {
    auto* m = new MotionStreak();
    return finishCreate(m, m->initWithFade(fadeSeconds, minSegment, stroke, color, texture));
}

MotionStreak::~MotionStreak() {
    // Balances the retain made in initWithFade; the pointer is null if the image did not load.
    if (m_texture) m_texture->release();
}

bool MotionStreak::initCommon(float fadeSeconds, float minSegment, float stroke,
                              const Color3& color) {
    if (!Node::init()) return false;
    m_fadeSeconds = std::max(0.0f, fadeSeconds);
    // Ages are compared with this in whole nanoseconds, so adding up frames brings no rounding
    // drift.
    m_fadeNanos = Clock::nanosFromSeconds(m_fadeSeconds);
    m_minSegment = std::max(0.0f, minSegment);
    m_stroke = std::max(0.0f, stroke);
    m_color = color;
    scheduleUpdate();
    return true;
}

bool MotionStreak::initWithFade(float fadeSeconds, float minSegment, float stroke,
                                const Color3& color, const std::string& textureFile) {
    if (!initCommon(fadeSeconds, minSegment, stroke, color)) return false;
    m_textureKey = textureFile;
    // A texture that cannot be loaded does not fail the initialisation: the key is kept and the
    // trail still runs.
    if (Texture* texture = TextureCache::getInstance()->addImage(textureFile)) {  // logs a miss
        texture->retain();
        m_texture = texture;
    }
    return true;
}

bool MotionStreak::initWithFade(float fadeSeconds, float minSegment, float stroke,
                                const Color3& color, Texture* texture) {
    // The null test comes first, so a streak without a texture is never scheduled.
    if (!texture || !initCommon(fadeSeconds, minSegment, stroke, color)) return false;
    texture->retain();
    m_texture = texture;
    m_textureKey = texture->getKey();
    return true;
}

std::vector<Point> MotionStreak::getPoints() const {
    std::vector<Point> out;
    for (const TrailPoint& p : m_points) out.push_back(p.world);
    return out;
}

void MotionStreak::reset() {
    m_points.clear();
    // Without a last position, the next update records a point however short the move.
    m_hasLast = false;
}

void MotionStreak::update(float dt) {
    const int64_t frame = Director::getInstance()->nanosForDelta(dt);
    for (TrailPoint& p : m_points) p.ageNanos += frame;
    // Ageing runs before the new point is added, so a point starts at age 0. The tolerance lets a
    // point that is a rounding error short of its fade time expire now instead of a frame later.
    // With a fade of 0, a point lasts only until the next update, so there are never two to draw.
    m_points.erase(std::remove_if(m_points.begin(), m_points.end(),
                                  [&](const TrailPoint& p) {
                                      return p.ageNanos + kActionToleranceNanos >= m_fadeNanos;
                                  }),
                   m_points.end());
    // Stored in world space, so points already laid down stay put when the node or its parent
    // moves.
    Point here = convertToWorldSpace(getAnchorPointInPoints());
    // Distance counts from the last recorded point, not the last frame, so slow movement adds up:
    // with a minimum of 5 and steps of 2, every third frame records a point.
    if (m_hasLast && here.distance(m_last) < m_minSegment) return;
    m_points.push_back({here, 0});
    m_last = here;
    m_hasLast = true;
}

void MotionStreak::draw(Renderer& renderer, const AffineTransform&) {
    // A single point has no extent to draw a trail along.
    if (m_points.size() < 2) return;
    DrawItem item;
    item.kind = DrawKind::MotionStreak;
    item.node = this;
    item.textureKey = m_textureKey;
    item.color = m_color;
    item.opacity = m_opacity;
    item.blend = m_blend;
    const float r = m_stroke / 2;
    float x0 = m_points[0].world.x, x1 = x0, y0 = m_points[0].world.y, y1 = y0;
    for (const TrailPoint& p : m_points) {
        x0 = std::min(x0, p.world.x);
        x1 = std::max(x1, p.world.x);
        y0 = std::min(y0, p.world.y);
        y1 = std::max(y1, p.world.y);
        item.points.push_back(p.world);
    }
    // The box grows by half the stroke on each side: points from x = 10 to 30 with stroke 4 cover
    // 8 to 32. They are already in world space, hence the identity transform.
    setQuad(item, Rect(x0 - r, y0 - r, x1 - x0 + 2 * r, y1 - y0 + 2 * r),
            AffineTransform::identity());
    renderer.addItem(std::move(item));
}

}  // namespace engine
