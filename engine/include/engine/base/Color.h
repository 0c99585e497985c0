// Colours and blend functions.
#pragma once

#include <cstdint>

namespace engine {

// Plain value types for colours and for the pair of factors that mixes a drawn pixel with the one
// already there. Channels are bytes that start at 255, so a default colour is opaque white, and
// comparisons are exact.
struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3() = default;
    constexpr Color3(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3& o) const { return !(*this == o); }
};

struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4() = default;
    constexpr Color4(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4(const Color3& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    // Drops the alpha without scaling the channels by it.
    Color3 rgb() const { return {r, g, b}; }
    bool operator==(const Color4& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4& o) const { return !(*this == o); }
};

// Blend factors keep the values of the graphics library they stand for.
namespace blend {
constexpr unsigned kZero = 0;
constexpr unsigned kOne = 1;
constexpr unsigned kSrcColor = 0x0300;
constexpr unsigned kOneMinusSrcColor = 0x0301;
constexpr unsigned kSrcAlpha = 0x0302;
constexpr unsigned kOneMinusSrcAlpha = 0x0303;
constexpr unsigned kDstAlpha = 0x0304;
constexpr unsigned kOneMinusDstAlpha = 0x0305;
constexpr unsigned kDstColor = 0x0306;
constexpr unsigned kOneMinusDstColor = 0x0307;
}  // namespace blend

// The defaults match alphaPremultiplied(), so a change to one needs the same change to the other.
struct BlendFunc {
    unsigned src = blend::kOne;
    unsigned dst = blend::kOneMinusSrcAlpha;
    constexpr BlendFunc() = default;
    constexpr BlendFunc(unsigned s, unsigned d) : src(s), dst(d) {}
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // For colours already multiplied by their alpha: white at half alpha is stored as 0.5 and
    // added as it is.
    static constexpr BlendFunc alphaPremultiplied() {
        return {blend::kOne, blend::kOneMinusSrcAlpha};
    }
    // For colours stored unmultiplied: white at half alpha stays 1.0 and the blend makes it 0.5.
    // Premultiplied input would be scaled twice, to 0.25.
    static constexpr BlendFunc alphaNonPremultiplied() {
        return {blend::kSrcAlpha, blend::kOneMinusSrcAlpha};
    }
    // The destination keeps its full weight, so drawing never darkens it.
    static constexpr BlendFunc additive() { return {blend::kSrcAlpha, blend::kOne}; }
};

}  // namespace engine
