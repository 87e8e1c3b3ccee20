// The signed angle between two 2D vectors, which turns the motion of a drag into a rotation.
#pragma once

#include <glm/glm.hpp>

struct CustomVector {
    // Degrees in [-180, 180]: negative when vt2 lies counterclockwise of vt1, so with y up a positive
    // result is a clockwise turn. Parallel vectors give 0 (same way) or +-180 (opposite ways, the
    // sign fixed by the side vt1 points to); a zero vector gives 0.
    static float Angle(glm::vec2 vt1, glm::vec2 vt2);
};
