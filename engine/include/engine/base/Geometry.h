// Points, sizes, rectangles and affine transforms, all in floats.
#pragma once

#include <cmath>

namespace engine {

// Plain float value types for 2D geometry, passed and returned by value. Arithmetic builds new
// values; only += and -= on Point change their operand in place. Rect is a Point plus a Size and
// compares through them, while AffineTransform maps points, sizes and rectangles. Each == is
// exact; equals, where a type has it, allows a small tolerance. The inline code checks no input,
// so negative sizes, zero divisors and NaN flow through to the result.
struct Point {
    float x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator-() const { return {-x, -y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    // The tolerance is absolute, inclusive and applied to each axis alone, not to the distance.
    // Floats from 1024 upwards lie more than 1e-4 apart, so at such coordinates the default
    // behaves like ==; pass a larger eps there. NaN never compares equal.
    bool equals(const Point& o, float eps = 1e-4f) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Point& o) const { return (*this - o).length(); }
    float dot(const Point& o) const { return x * o.x + y * o.y; }
    // t is not clamped: from (0, 0) to (10, 20), 0.25 gives (2.5, 5) and 1.5 overshoots to (15,
    // 30).
    Point lerp(const Point& to, float t) const { return *this + (to - *this) * t; }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o, float eps = 1e-4f) const {
        return std::fabs(width - o.width) <= eps && std::fabs(height - o.height) <= eps;
    }
};

// The origin is the minimum corner only while width and height are not negative. With a negative
// width getMaxX falls below getMinX, and containsPoint is then false for every point.
struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }
    Point center() const { return {getMidX(), getMidY()}; }
    // Edges count as inside, as touch tests expect.
    bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the answer. The comparisons are strict, so
    // rectangles that merely touch intersect: x from 0 to 10 and x from 10 to 15 meet, as 10 < 10
    // is false.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect intersection(const Rect& r) const;
    Rect unionWith(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
    // Since eps applies to origin and size separately, the far edges may differ by about twice
    // eps.
    bool equals(const Rect& o, float eps = 1e-4f) const {
        return origin.equals(o.origin, eps) && size.equals(o.size, eps);
    }
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    // The defaults are the identity, which identity() relies on. (a, b) is where the x unit vector
    // lands and (c, d) where the y one does: 0, 1, -1, 0 sends (1, 0) to (0, 1).
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
        AffineTransform t;
        t.a = a;
        t.b = b;
        t.c = c;
        t.d = d;
        t.tx = tx;
        t.ty = ty;
        return t;
    }
    AffineTransform translated(float x, float y) const;
    AffineTransform scaled(float sx, float sy) const;
    // Positive angles turn counter-clockwise, in radians.
    AffineTransform rotated(float radians) const;
    // This transform applied first, then `other`.
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform inverted() const;
    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // A size has no position, so tx and ty are left out. Components can turn negative: a quarter
    // turn (0, 1, -1, 0) maps 10 by 4 to -4 by 10.
    Size apply(const Size& s) const {
        return {a * s.width + c * s.height, b * s.width + d * s.height};
    }
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

}  // namespace engine
