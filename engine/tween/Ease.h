// Easing curves: pure functions from normalised time t in [0, 1] to eased progress (0 at t = 0 and,
// except for the flash family, 1 at t = 1; back and flash curves may leave [0, 1] on the way).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace qe {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    // The flash family goes back and forth between start and end `overshoot` times over the duration:
    // odd steps run start to end, even steps end to start, each with the curve its name says (linear,
    // quad in, quad out, quad in-out). A whole even count ends on the start value, a whole odd count on
    // the end value, and a fraction stops part way through the last step. `period` in [-1, 1] weighs
    // the flashes over time: 0 keeps every flash full; above 0 they weaken as the tween goes on,
    // settling on the value the count ends on (1: fully weakened by the end); below 0 they start weak
    // and gain strength towards the end.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// The customary defaults: the back curves' overshoot, which the flash curves read as their flash count
// (so a flash ease left at its defaults goes to the end and most of the way back), and no flash weighting.
inline constexpr float kDefaultEaseOvershoot = 1.70158f;
inline constexpr float kDefaultEasePeriod = 0.0f;

// The flash family, kept out of line: it is long and rarely used.
float FlashEaseValue(Ease ease, float t, float flashes, float period);

// The curve itself, for a `t` the caller keeps in [0, 1]: without the clamp, a loop over many tweens of
// one curve compiles to vector code.
inline float EaseCurve(Ease ease, float t, float overshoot, float period) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            float u = 2.0f * t - 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 1.0f - 0.5f * u * u * u * u;
        }
        case Ease::InBack:
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            float s2 = s * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashEaseValue(ease, t, overshoot, period);
    }
    return t;
}

// Eased progress for `t` (clamped to [0, 1]). `overshoot` is the back curves' overshoot and the flash
// curves' flash count; `period` is the flash weighting; the other curves ignore both. Inline, since
// tweens call it once per step.
inline float EaseValue(Ease ease, float t, float overshoot = kDefaultEaseOvershoot,
                       float period = kDefaultEasePeriod) {
    return EaseCurve(ease, std::clamp(t, 0.0f, 1.0f), overshoot, period);
}

const char* EaseName(Ease ease);

}  // namespace qe
