// One animated value over a clip's time: keyframes in time order, each saying how the value moves on
// to the next key (straight line or held until the next key).
#pragma once

#include <vector>

namespace qe {

struct Keyframe {
    float timeSeconds = 0.0f;
    float value = 0.0f;
    bool stepped = false;  // hold `value` until the next key instead of moving towards it
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // `keys` must be in non-decreasing time order (the loader guarantees it); two keys at the same
    // time make a jump, the later one wins from that time on.
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

    // The first key's value before it, the last key's after it; zero when there are no keys.
    float Evaluate(float timeSeconds) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace qe
