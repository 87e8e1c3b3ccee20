// A 2D affine transform (a b x / c d y): the world transform of a bone, kept as the six numbers
// that posing a chain multiplies, without the wasted row of a 3 × 3 matrix.
#pragma once

#include <cmath>
#include <glm/glm.hpp>

namespace qe {

struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;  // columns (a, c) and (b, d) are the local x and y axes
    float x = 0.0f, y = 0.0f;

    // Translation, then rotation (degrees, counterclockwise), then scale along the rotated axes.
    static Affine2 FromLocal(float tx, float ty, float rotationDegrees, float scaleX, float scaleY) {
        float r = glm::radians(rotationDegrees);
        float cs = std::cos(r), sn = std::sin(r);
        return Affine2{cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, tx, ty};
    }
    // This transform applied after `local`: parent * local.
    Affine2 operator*(const Affine2& l) const {
        return Affine2{a * l.a + b * l.c, a * l.b + b * l.d,     c * l.a + d * l.c,
                       c * l.b + d * l.d, a * l.x + b * l.y + x, c * l.x + d * l.y + y};
    }
    glm::vec2 Apply(const glm::vec2& p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
    // As a matrix of world space (z kept), for handing to code that works with glm matrices.
    glm::mat4 ToMat4() const {
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(a, c, 0.0f, 0.0f);
        m[1] = glm::vec4(b, d, 0.0f, 0.0f);
        m[3] = glm::vec4(x, y, 0.0f, 1.0f);
        return m;
    }
};

}  // namespace qe
