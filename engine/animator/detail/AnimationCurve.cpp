// Keyframe interpolation.
#include "engine/animator/detail/AnimationCurve.h"

#include <algorithm>

namespace qe {

float AnimationCurve::Evaluate(float timeSeconds) const {
    if (keys_.empty()) return 0.0f;
    // The last key at or before the time: among keys sharing a time the later one is the one in force.
    auto after = std::upper_bound(keys_.begin(), keys_.end(), timeSeconds,
                                  [](float t, const Keyframe& k) { return t < k.timeSeconds; });
    if (after == keys_.begin()) return keys_.front().value;
    const Keyframe& from = *(after - 1);
    if (after == keys_.end() || from.stepped) return from.value;
    const Keyframe& to = *after;  // strictly later than `from`, so the span is never zero
    float u = (timeSeconds - from.timeSeconds) / (to.timeSeconds - from.timeSeconds);
    return from.value + (to.value - from.value) * u;
}

}  // namespace qe
