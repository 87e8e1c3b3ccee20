// CustomVector::Angle: the unsigned angle, signed by the side vt2 lies on.
#include "game/lesson/CustomVector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Keeps a zero vector at exact zero instead of dividing by its length, so Angle can test for it.
glm::dvec2 Normalised(glm::vec2 v) {
    glm::dvec2 d(v);
    double len = glm::length(d);
    return len > 0.0 ? d / len : glm::dvec2(0.0);
}
}  // namespace

float CustomVector::Angle(glm::vec2 vt1, glm::vec2 vt2) {
    glm::dvec2 a = Normalised(vt1), b = Normalised(vt2);
    if (a == glm::dvec2(0.0) || b == glm::dvec2(0.0)) return 0.0f;
    // Rounding can carry the dot product just past 1, where acos gives NaN.
    double degrees = std::acos(std::clamp(glm::dot(a, b), -1.0, 1.0)) * 180.0 / std::numbers::pi;
    double cross = a.x * b.y - a.y * b.x;
    // From (1, 0) to (0, 1) the cross product is 1, giving -90.
    if (cross > 0.0) return static_cast<float>(-degrees);
    if (cross < 0.0) return static_cast<float>(degrees);
    if (degrees < 90.0) return 0.0f;  // parallel, the same way
    // Opposite vectors: (-1, 0) gives 180, (1, 0) gives -180.
    bool positive = (a.x >= 0.0 && a.y > 0.0) || (a.x < 0.0 && a.y <= 0.0);
    return positive ? 180.0f : -180.0f;
}
