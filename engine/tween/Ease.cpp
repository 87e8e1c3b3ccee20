// The flash curves and the names of all curves; the simple curves are inline in the header.
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {

enum class FlashShape { Linear, In, Out, InOut };

// Weights one flash step by `period`, the way the flash curves have always been weighted: the step
// index picks how far the flash is pulled towards one end, and whole-versus-fractional step counts
// decide which end the last step lands on.
float WeightedFlash(float steps, float period, int stepIndex, float dir, float res) {
    float easedRes = 0.0f;
    float finalDecimals = 0.0f;
    // Odd and even counts use the neighbouring step so the return stroke is not cut short.
    const bool even = static_cast<int>(steps) % 2 == 0;
    if ((dir > 0 && even) || (dir < 0 && !even)) ++stepIndex;
    if (period > 0) {
        float truncated = std::trunc(steps);
        finalDecimals = steps - truncated;
        if (std::fmod(truncated, 2.0f) > 0) finalDecimals = 1.0f - finalDecimals;
        finalDecimals = (finalDecimals * static_cast<float>(stepIndex)) / steps;
        easedRes = (res * (steps - static_cast<float>(stepIndex))) / steps;
    } else if (period < 0) {
        period = -period;
        easedRes = (res * static_cast<float>(stepIndex)) / steps;
    }
    res += (easedRes - res) * period + finalDecimals;
    return std::min(res, 1.0f);
}

float FlashCurve(FlashShape shape, float t, float steps, float period) {
    if (steps <= 0.0f) steps = 1.0f;  // no flash count means one plain stroke, never a division by zero
    int stepIndex = static_cast<int>(std::ceil(t * steps));
    float stepDuration = 1.0f / steps;
    float time = t - stepDuration * static_cast<float>(stepIndex - 1);
    float dir = (stepIndex % 2 != 0) ? 1.0f : -1.0f;
    if (dir < 0) time -= stepDuration;
    time *= dir;  // now runs 0 -> stepDuration on odd steps and stepDuration -> 0 on even ones
    float u = time / stepDuration;
    float res = 0.0f;
    switch (shape) {
        case FlashShape::Linear:
            res = u;
            break;
        case FlashShape::In:
            res = u * u;
            break;
        case FlashShape::Out:
            res = -u * (u - 2.0f);
            break;
        case FlashShape::InOut: {
            float h = time / (stepDuration * 0.5f);
            if (h < 1.0f) {
                res = 0.5f * h * h;
            } else {
                h -= 1.0f;
                res = -0.5f * (h * (h - 2.0f) - 1.0f);
            }
            break;
        }
    }
    return WeightedFlash(steps, period, stepIndex, dir, res);
}

}  // namespace

float FlashEaseValue(Ease ease, float t, float flashes, float period) {
    FlashShape shape = ease == Ease::InFlash      ? FlashShape::In
                       : ease == Ease::OutFlash   ? FlashShape::Out
                       : ease == Ease::InOutFlash ? FlashShape::InOut
                                                  : FlashShape::Linear;
    return FlashCurve(shape, std::clamp(t, 0.0f, 1.0f), flashes, period);
}

const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::Flash:
            return "Flash";
        case Ease::InFlash:
            return "InFlash";
        case Ease::OutFlash:
            return "OutFlash";
        case Ease::InOutFlash:
            return "InOutFlash";
    }
    return "?";
}

}  // namespace qe
