// Keyframe easing; the Bézier is solved for its parameter by Newton steps with a bisection fallback.
#include "engine/skeleton/detail/Curve.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {
// One coordinate of the cubic from 0 to 1 with handles p1 and p2.
float Cubic(float t, float p1, float p2) {
    float u = 1.0f - t;
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}
float CubicSlope(float t, float p1, float p2) {
    float u = 1.0f - t;
    return 3.0f * u * u * p1 + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (1.0f - p2);
}
}  // namespace

Curve Curve::Bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve c;
    c.kind_ = Kind::Bezier;
    c.cx1_ = std::clamp(cx1, 0.0f, 1.0f);
    c.cy1_ = cy1;
    c.cx2_ = std::clamp(cx2, 0.0f, 1.0f);
    c.cy2_ = cy2;
    return c;
}

float Curve::Evaluate(float fraction) const {
    float x = std::clamp(fraction, 0.0f, 1.0f);
    switch (kind_) {
        case Kind::Linear:
            return x;
        case Kind::Stepped:
            return x >= 1.0f ? 1.0f : 0.0f;
        case Kind::Bezier:
            break;
    }
    // With both x handles in [0, 1] the x coordinate rises monotonically, so one parameter fits.
    float t = x;
    for (int i = 0; i < 8; ++i) {
        float err = Cubic(t, cx1_, cx2_) - x;
        if (std::fabs(err) < 1e-6f) return Cubic(t, cy1_, cy2_);
        float slope = CubicSlope(t, cx1_, cx2_);
        if (std::fabs(slope) < 1e-6f) break;
        t = std::clamp(t - err / slope, 0.0f, 1.0f);
    }
    float lo = 0.0f, hi = 1.0f;
    t = x;
    for (int i = 0; i < 40; ++i) {
        float v = Cubic(t, cx1_, cx2_);
        if (std::fabs(v - x) < 1e-6f) break;
        (v < x ? lo : hi) = t;
        t = 0.5f * (lo + hi);
    }
    return Cubic(t, cy1_, cy2_);
}

}  // namespace qe
