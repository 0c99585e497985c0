// Progress timers: the shown part of a bar or a sweep, and the progress actions.
#include "engine/effects/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Renderer.h"
#include "engine/sprites/Sprite.h"

namespace engine {

namespace {

// Works out which part of a sprite a percentage reveals and draws it as triangles. The bar and
// radial methods describe that part in fractions of a unit square, shownTriangles scales it to the
// sprite's drawn rectangle and draw converts it to world space. The sprite is retained and
// supplies size, colour, opacity and the basis of the draw item. The progress actions change the
// percentage through setPercentage, so its clamp to 0 to 100 covers them too.
constexpr double kTwoPi = 6.283185307179586;
constexpr float kTiny = 1e-6f;

float clampTo(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

void addRect(std::vector<Point>& out, float x0, float y0, float x1, float y1) {
    // Empty, inverted or hairline rectangles add nothing, so a bar at 0 percent along a changing
    // axis yields no triangles.
    if (x1 - x0 <= kTiny || y1 - y0 <= kTiny) return;
    out.insert(out.end(), {Point(x0, y0), Point(x1, y0), Point(x1, y1), Point(x0, y0),
                           Point(x1, y1), Point(x0, y1)});
}

}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint(Point(0.5f, 0.5f)); }

ProgressTimer::~ProgressTimer() {
    if (m_sprite) m_sprite->release();
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    return finishCreate(p, p->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    // A timer without a sprite fails here; the colour methods and draw use m_sprite without
    // testing it.
    if (!sprite || !Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The old sprite stays in place, which keeps m_sprite non-null.
    if (!sprite) {
        log("ProgressTimer: no sprite");
        return;
    }
    // Retained before the old one is released, so that setting the same sprite again cannot delete
    // it in between.
    sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) { m_percentage = clampTo(percentage, 0, 100); }

void ProgressTimer::setMidpoint(const Point& midpoint) {
    m_midpoint = Point(clampTo(midpoint.x, 0, 1), clampTo(midpoint.y, 0, 1));
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    m_barChangeRate = Point(clampTo(rate.x, 0, 1), clampTo(rate.y, 0, 1));
}

void ProgressTimer::setColor(const Color3& color) { m_sprite->setColor(color); }
const Color3& ProgressTimer::getColor() const { return m_sprite->getColor(); }
void ProgressTimer::setOpacity(uint8_t opacity) { m_sprite->setOpacity(opacity); }
uint8_t ProgressTimer::getOpacity() const { return m_sprite->getOpacity(); }
void ProgressTimer::setOpacityModifyRGB(bool modify) { m_sprite->setOpacityModifyRGB(modify); }
bool ProgressTimer::isOpacityModifyRGB() const { return m_sprite->isOpacityModifyRGB(); }

std::vector<Point> ProgressTimer::barTriangles() const {
    std::vector<Point> out;
    float alpha = m_percentage / 100;
    // Half the shown extent each way; an axis the rate leaves out shows whole.
    Point half((1 - m_barChangeRate.x + alpha * m_barChangeRate.x) / 2,
               (1 - m_barChangeRate.y + alpha * m_barChangeRate.y) / 2);
    // With midpoint (0, 0.5), rate (1, 0) and 40 percent, half is (0.2, 0.5), so x runs from -0.2
    // to 0.2. The shift below moves that to 0 to 0.4, while y spans the full height.
    Point lo = m_midpoint - half, hi = m_midpoint + half;
    // A midpoint at an edge grows the bar from that edge.
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    // The extent is at most 1 on each axis, so the shifts already fit it inside the square; this
    // trims rounding.
    lo = Point(clampTo(lo.x, 0, 1), clampTo(lo.y, 0, 1));
    hi = Point(clampTo(hi.x, 0, 1), clampTo(hi.y, 0, 1));
    if (!m_reverse) {
        addRect(out, lo.x, lo.y, hi.x, hi.y);
    } else {
        // The reverse shows what lies outside the box: two full-height strips at the sides, then
        // the pieces between them, so no area is covered twice.
        addRect(out, 0, 0, lo.x, 1);
        addRect(out, hi.x, 0, 1, 1);
        addRect(out, lo.x, 0, hi.x, lo.y);
        addRect(out, lo.x, hi.y, hi.x, 1);
    }
    return out;
}

std::vector<Point> ProgressTimer::radialTriangles() const {
    std::vector<Point> out;
    const double sweep = static_cast<double>(m_percentage) / 100 * kTwoPi;
    if (sweep <= 0) return out;
    const double mx = m_midpoint.x, my = m_midpoint.y;
    const double turn = m_reverse ? -1 : 1;  // mirrors x: anticlockwise
    // Angle from straight up, in the sweep's sense, in [0, 2 pi).
    auto angleOf = [&](double x, double y) {
        // With x as the first argument, zero points straight up and angles grow clockwise: the
        // right side is at a quarter turn. atan2 gives negative angles for the other half, which
        // are lifted by a full turn.
        double a = std::atan2(turn * (x - mx), y - my);
        return a < 0 ? a + kTwoPi : a;
    };
    // Where the ray at `a` leaves the unit square.
    auto hit = [&](double a) {
        double dx = turn * std::sin(a), dy = std::cos(a);
        double t = std::numeric_limits<double>::infinity();
        // The nearest side in the ray's direction wins. A side almost parallel to the ray is
        // skipped, which avoids dividing by a near-zero number.
        if (dx > 1e-12) t = std::min(t, (1 - mx) / dx);
        if (dx < -1e-12) t = std::min(t, -mx / dx);
        if (dy > 1e-12) t = std::min(t, (1 - my) / dy);
        if (dy < -1e-12) t = std::min(t, -my / dy);
        return Point(static_cast<float>(mx + dx * t), static_cast<float>(my + dy * t));
    };
    std::vector<std::pair<double, Point>> corners;
    for (Point c : {Point(0, 0), Point(1, 0), Point(0, 1), Point(1, 1)}) {
        double a = angleOf(c.x, c.y);
        // Only corners the sweep has passed bend the outline. One at angle 0 is left out because
        // hit(0) already covers it.
        if (a > 1e-9 && a < sweep) corners.emplace_back(a, c);
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    // At 25 percent from the centre the outline is (0.5, 1), (1, 1), (1, 0.5). The loop below
    // joins each neighbouring pair to the midpoint, which gives two triangles.
    std::vector<Point> outline{hit(0)};
    for (const auto& c : corners) outline.push_back(c.second);
    outline.push_back(hit(sweep));
    const Point centre(static_cast<float>(mx), static_cast<float>(my));
    for (std::size_t i = 0; i + 1 < outline.size(); ++i)
        out.insert(out.end(), {centre, outline[i], outline[i + 1]});
    return out;
}

std::vector<Point> ProgressTimer::shownTriangles() const {
    std::vector<Point> fractions =
        m_type == ProgressTimerType::Bar ? barTriangles() : radialTriangles();
    // Fractions apply to the rectangle the texture covers within the sprite, which may be offset
    // from its origin, not to the content size.
    const Rect drawn(m_sprite->getOffsetPosition(), m_sprite->getTextureRect().size);
    for (Point& p : fractions)
        p = Point(drawn.getMinX() + p.x * drawn.size.width,
                  drawn.getMinY() + p.y * drawn.size.height);
    return fractions;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    std::vector<Point> triangles = shownTriangles();
    if (triangles.empty()) return;
    DrawItem item = m_sprite->makeDrawItem(nodeToWorld, DrawKind::ProgressTimer);
    // The item was made by the sprite, so its node is set to the timer here.
    item.node = this;
    float x0 = triangles[0].x, x1 = x0, y0 = triangles[0].y, y1 = y0;
    for (const Point& p : triangles) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
        item.points.push_back(nodeToWorld.apply(p));
    }
    setQuad(item, Rect(x0, y0, x1 - x0, y1 - y0), nodeToWorld);
    item.percentage = m_percentage;
    renderer.addItem(std::move(item));
}

// ProgressTo, ProgressFromTo

ProgressTo* ProgressTo::create(float seconds, float percent) {
    auto* p = new ProgressTo();
    p->m_to = percent;
    return finishCreate(p, p->initWithDuration(seconds));
}

void ProgressTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Read at each start, so the action goes on from whatever the timer shows then. For a node
    // that is not a ProgressTimer, update does nothing.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) m_from = timer->getPercentage();
}

void ProgressTo::update(float t) {
    auto* timer = dynamic_cast<ProgressTimer*>(m_target);
    if (!timer) return;
    // The end value is set directly at t >= 1, so rounding cannot leave it short. From 20 to 80, t
    // = 0.25 gives 35.
    timer->setPercentage(t >= 1 ? m_to : m_from + (m_to - m_from) * t);
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), m_to); }

ProgressFromTo* ProgressFromTo::create(float seconds, float fromPercent, float toPercent) {
    auto* p = new ProgressFromTo();
    p->m_start = fromPercent;
    p->m_to = toPercent;
    return finishCreate(p, p->initWithDuration(seconds));
}

void ProgressFromTo::startWithTarget(Node* target) {
    // Calls IntervalAction directly, passing over ProgressTo's version, because the start is the
    // stored m_start and not the timer's current percentage.
    IntervalAction::startWithTarget(target);
    m_from = m_start;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), m_start, m_to); }

}  // namespace engine
