// Shake and punch waypoints, built the way the familiar tweening libraries build them so effects
// tuned with those numbers look the same here.
#include "engine/tween/detail/TweenPath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"

namespace qe {

namespace {

// Degrees to a vector in the XY plane; BuildShake tilts it afterwards to give it depth.
glm::vec3 FromAngle(float degrees, float magnitude) {
    float r = glm::radians(degrees);
    return {magnitude * std::cos(r), magnitude * std::sin(r), 0.0f};
}

// Shortens only: (3, 4, 0) limited to 2 becomes (1.2, 1.6, 0). A negative limit counts as zero,
// and a zero vector comes back as it is, never divided by its length.
glm::vec3 ClampLength(const glm::vec3& v, float maxLength) {
    float len = glm::length(v);
    if (len <= maxLength) return v;
    return len > 0.0f ? v * (std::max(0.0f, maxLength) / len) : v;
}

// The product is cut to a whole number: 10 a second over 0.25 s gives 2. The floor of two leaves
// room for one swing and the closing zero.
int SwingCount(int vibrato, float durationSeconds) {
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * durationSeconds));
}

}  // namespace

void TweenPath::SetSegmentEnds(int count, bool slowing) {
    ends.resize(static_cast<size_t>(count));
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        // Running sums first, scaled to fractions below: four slowing swings sum to 1, 3, 6, 10
        // and end at 0.1, 0.3, 0.6 and 1. Needs a count of at least one.
        sum += slowing ? static_cast<float>(i + 1) : 1.0f;
        ends[static_cast<size_t>(i)] = sum;
    }
    for (float& e : ends) e /= sum;
    ends.back() = 1.0f;
}

void TweenPath::BuildShake(RandomSource& random, float durationSeconds, const glm::vec3& strengthIn,
                           bool perAxis, int vibrato, float randomness, bool fadeOut) {
    const int count = SwingCount(vibrato, durationSeconds);
    glm::vec3 strength = strengthIn;
    // A uniform shake takes its size from x alone; y and z are not read.
    float magnitude = perAxis ? glm::length(strength) : strength.x;
    const float shrink = magnitude / static_cast<float>(count);
    SetSegmentEnds(count, fadeOut);
    offsets.assign(static_cast<size_t>(count), glm::vec4(0.0f));
    float angle = random.Range(0.0f, 360.0f);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Stops one short, so the last waypoint keeps the zero it was filled with.
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) angle = angle - 180.0f + random.Range(-randomness, randomness);
        glm::quat tilt = glm::angleAxis(glm::radians(random.Range(-randomness, randomness)), up);
        glm::vec3 to = tilt * FromAngle(angle, magnitude);
        if (perAxis) {
            // Each component comes from the swing cut to that axis's strength, so an axis of zero
            // strength stays still. The cuts shorten the swing, hence the rescaling to full
            // magnitude.
            to = glm::vec3(ClampLength(to, strength.x).x, ClampLength(to, strength.y).y,
                           ClampLength(to, strength.z).z);
            float len = glm::length(to);
            to = len > 0.0f ? to * (magnitude / len) : to;
        }
        offsets[static_cast<size_t>(i)] = glm::vec4(to, 0.0f);
        if (fadeOut) magnitude -= shrink;
        // Keeps the axis limits shrinking along with the fading magnitude.
        if (perAxis) strength = ClampLength(strength, magnitude);
    }
}

void TweenPath::BuildPunch(const glm::vec3& punch, float durationSeconds, int vibrato, float elasticity) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    const int count = SwingCount(vibrato, durationSeconds);
    float strength = glm::length(punch);
    const float shrink = strength / static_cast<float>(count);
    SetSegmentEnds(count, true);
    offsets.assign(static_cast<size_t>(count), glm::vec4(0.0f));
    // With length 1, five waypoints and elasticity 0.5, the offsets along the punch are 1, -0.4,
    // 0.6, -0.2 and the untouched 0.
    for (int i = 0; i < count - 1; ++i) {
        glm::vec3 to;
        if (i == 0)
            to = punch;
        else if (i % 2 != 0)
            to = -ClampLength(punch, strength * elasticity);
        else
            to = ClampLength(punch, strength);
        offsets[static_cast<size_t>(i)] = glm::vec4(to, 0.0f);
        strength -= shrink;
    }
}

}  // namespace qe
