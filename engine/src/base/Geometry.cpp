// Rectangle and transform arithmetic.
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// Computes overlaps and bounds of rectangles, and builds, combines and inverts affine transforms
// in which x becomes a*x + c*y + tx and y becomes b*x + d*y + ty. Rectangles are worked on as
// minimum and maximum corners, and results come back as new values.
Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(getMinX(), r.getMinX()), y0 = std::max(getMinY(), r.getMinY());
    float x1 = std::min(getMaxX(), r.getMaxX()), y1 = std::min(getMaxY(), r.getMaxY());
    // The tests are strict, so rectangles that only touch give a zero-width or zero-height result
    // at the shared edge.
    if (x1 < x0 || y1 < y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// An empty rectangle still counts by its position: (0, 0, 0, 0) with (10, 10, 5, 5) gives (0, 0,
// 15, 15).
Rect Rect::unionWith(const Rect& r) const {
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::translated(float x, float y) const {
    AffineTransform t = *this;
    // The offset is in local units: with a = 2, moving by x = 3 adds 6 to tx.
    t.tx += a * x + c * y;
    t.ty += b * x + d * y;
    return t;
}

AffineTransform AffineTransform::scaled(float sx, float sy) const {
    return make(a * sx, b * sx, c * sy, d * sy, tx, ty);
}

AffineTransform AffineTransform::rotated(float radians) const {
    float s = std::sin(radians), co = std::cos(radians);
    return make(a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty);
}

// The result applies this transform first and `o` second.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return make(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty);
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A zero determinant, as after scaling an axis by 0, has no inverse; the transform comes back
    // unchanged.
    if (det == 0) return *this;
    float inv = 1.0f / det;
    return make(inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx),
                inv * (b * tx - a * ty));
}

Rect AffineTransform::apply(const Rect& r) const {
    Point p[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                  apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine
