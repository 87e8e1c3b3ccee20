// A colour as four floats from 0 to 1.
#pragma once

#include <glm/glm.hpp>

namespace qe {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Each channel, alpha included, moves by the fraction t from x towards y: 0.2 to 0.6 at t =
    // 0.25 gives 0.3. t is not clamped, so values outside 0 to 1 overshoot the ends.
    static Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

}  // namespace qe
